// The shared store watched by Redis Sentinel: a primary, its replica and three sentinels. The
// endpoint asks the sentinels for the primary and answers a like once the replica has it, so
// that a primary killed under load loses no answered like and counts none twice.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot } from './support/site_root.mjs';
import { freePort, startFpmNginx } from './support/fpm_nginx.mjs';
import { aSecondSinceTheLastLine, endpointLog } from './support/php_log.mjs';
import { MASTER, redisCli, startSentinelGroup } from './support/redis_sentinel.mjs';
import { Visitor } from './support/visitor.mjs';
import { silentServer } from './support/silent_server.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { assertStoredAsAnswered, freshLikes } from './support/fresh_likes.mjs';
import { stopAll } from './support/stop_all.mjs';

const REFUSED = 'Please vote only once';
const NOT_UPDATED = 'Failed to update the database.';
const CLIENT_GIVES_UP_MS = 10000;

let root;
let group;
let servers;
let newSite;
let databases = 0;

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  group = await startSentinelGroup(root);
  servers = await startFpmNginx(root, { workers: 16 });
});

after(() => stopAll(() => servers?.stop(), () => group?.stop(), () => root.remove()));

// A site on its own database, reaching the store through the sentinels on these ports.
function sentinelSite(ports = group.sentinels.map(({ port }) => port)) {
  databases += 1;
  const site = newSite(null);
  const sentinels = ports.map((port) => `array('127.0.0.1', ${port})`).join(', ');
  writeFileSync(join(site.folder, 'adorio_config.php'),
    `<?php\nreturn array('store' => 'redis', 'sentinels' => array(${sentinels}), 'master' => '${MASTER}', 'database' => ${databases});\n`);
  return { ...site, database: databases };
}

async function post(visitor, path, body) {
  const answer = await visitor.post(path, body, { signal: AbortSignal.timeout(CLIENT_GIVES_UP_MS) });
  assert.equal(answer.status, 200);
  return answer.body;
}

test('a like is answered once the replica has it, and the visitor\'s session is on the primary', async () => {
  const { endpoint, database } = sentinelSite();
  const visitor = new Visitor(servers.url);
  assert.equal(await post(visitor, endpoint, 'id=box1'), '1');
  assert.equal(redisCli(group.replica.port, '-n', database, 'HGET', 'adorio:counts', 'box1'), '1');
  assert.equal(await post(visitor, endpoint, 'id=box1'), REFUSED);
  assert.equal(await post(visitor, endpoint, 'id=box1&undo=1'), '0');
});

test('a sentinel that is down or silent is passed over for one that answers', async () => {
  const silent = await silentServer();
  try {
    const { endpoint } = sentinelSite([await freePort(), silent.port, group.sentinels[2].port]);
    assert.equal(await post(new Visitor(servers.url), endpoint, 'id=box1'), '1');
  } finally {
    silent.close();
  }
});

test('with no sentinel answering a vote fails before the client gives up, and the counts are not served', async () => {
  const silent = await silentServer();
  try {
    const { endpoint } = sentinelSite([await freePort(), silent.port, silent.port]);
    assert.equal(await post(new Visitor(servers.url), endpoint, 'id=box1'), NOT_UPDATED);
    const counts = await fetch(`${servers.url}${endpoint}?counts`, { signal: AbortSignal.timeout(CLIENT_GIVES_UP_MS) });
    assert.equal(counts.status, 503);
    assert.ok(endpointLog(servers.errorLog).some((line) => /no sentinel named the primary: 127.0.0.1:[0-9]+: /.test(line)), 'the reason is logged');
  } finally {
    silent.close();
  }
});

test('a like that no replica has within the wait is answered with its count, and the lag is logged', async () => {
  const { endpoint, database } = sentinelSite();
  await aSecondSinceTheLastLine();
  group.replica.signal('SIGSTOP');
  try {
    assert.equal(await post(new Visitor(servers.url), endpoint, 'id=box1'), '1');
  } finally {
    group.replica.signal('SIGCONT');
  }
  assert.equal(redisCli(group.primaryPort(), '-n', database, 'HGET', 'adorio:counts', 'box1'), '1');
  assert.ok(endpointLog(servers.errorLog).some((line) => line.includes('no replica had the vote within 500 ms')), 'the lag is logged');
});

test('the primary killed under load: the promoted replica holds exactly the likes answered with a count', async (t) => {
  const { endpoint } = sentinelSite();
  let killedAt = null;
  let backAt = null;
  const stop = { value: false };
  const voting = freshLikes(servers.url, endpoint, stop, {
    counted(started) {
      if (killedAt !== null && started > killedAt) {
        backAt ??= performance.now();
      }
    },
  });
  await sleep(500);
  const killedPort = group.primary.port;
  killedAt = performance.now();
  await group.primary.kill();
  for (let waited = 0; backAt === null && waited < 15000; waited += 100) {
    await sleep(100);
  }
  await sleep(1000);
  stop.value = true;
  const likes = await voting;
  assert.ok(backAt !== null, 'votes are answered again');
  t.diagnostic(`votes answered again ${((backAt - killedAt) / 1000).toFixed(1)} s after the primary was killed`);
  assert.notEqual(group.primaryPort(), killedPort, 'the replica was promoted');
  await assertStoredAsAnswered(servers.url, endpoint, likes);
});
