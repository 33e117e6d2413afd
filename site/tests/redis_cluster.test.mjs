// The shared store on a Redis Cluster of three masters: each vote is one script in its button's
// slot, the sessions live in slots of their own, and ?counts gathers every master's buttons.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot } from './support/site_root.mjs';
import { redisCli } from './support/redis_sentinel.mjs';
import { startCluster } from './support/redis_cluster.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { silentServer } from './support/silent_server.mjs';
import { endpointLog } from './support/php_log.mjs';
import { freePort, startFpmNginx } from './support/fpm_nginx.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { stopAll } from './support/stop_all.mjs';

const REFUSED = 'Please vote only once';
const NOT_UPDATED = 'Failed to update the database.';
const CLIENT_GIVES_UP_MS = 10000;
const VISITORS = 600;
const BUTTONS = 30;
const AT_ONCE = 32;
// A session's lifetime short enough for a test to outlive it.
const LIFETIME_S = 2;

let root;
let cluster;
let servers;
let newSite;

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  cluster = await startCluster(root);
  servers = await startFpmNginx(root, { workers: 16 });
});

after(() => stopAll(() => servers?.stop(), () => cluster?.stop(), () => root.remove()));

// A cluster has one database: each test starts on an empty one.
beforeEach(() => cluster.flush());

// A site counting on the cluster, with the count file it had before (null: none); entries: more
// of the configuration, as PHP text.
function clusterSite(countFile = null, { ports = cluster.ports(), entries = '' } = {}) {
  const site = newSite(countFile);
  const seeds = ports.map((port) => `array('127.0.0.1', ${port})`).join(', ');
  writeFileSync(join(site.folder, 'adorio_config.php'),
    `<?php\nreturn array('store' => 'redis', 'cluster' => array(${seeds})${entries});\n`);
  return site;
}

async function post(visitor, path, body) {
  const answer = await visitor.post(path, body, { signal: AbortSignal.timeout(CLIENT_GIVES_UP_MS) });
  assert.equal(answer.status, 200);
  return answer.body;
}

async function countsText(endpoint) {
  const response = await fetch(`${servers.url}${endpoint}?counts`, { signal: AbortSignal.timeout(CLIENT_GIVES_UP_MS) });
  assert.equal(response.status, 200);
  assert.equal(response.headers.get('cache-control'), 'no-store');
  return Buffer.from(await response.arrayBuffer()).toString('latin1');
}

// The port of the master holding each id's count, read from the masters themselves.
function holders() {
  const held = new Map();
  for (const { key, port } of cluster.keys()) {
    if (redisCli(port, 'TYPE', key) !== 'hash') {
      continue;
    }
    for (const field of redisCli(port, 'HKEYS', key).split('\n')) {
      if (field !== '' && !field.startsWith('|') && /^[0-9-]+$/.test(redisCli(port, 'HGET', key, field))) {
        held.set(field, { key, port });
      }
    }
  }
  return held;
}

test('the count file comes into the cluster once, and new ids follow it in the order first counted', async () => {
  const { endpoint } = clusterSite('\xEF\xBB\xBFb,3\nbox1,4\r\nb,9\rc,007\r\nd');
  const firsts = await Promise.all(Array.from({ length: 20 }, () => post(new Visitor(servers.url), endpoint, 'id=box1')));
  assert.deepEqual(firsts.map(Number).sort((a, b) => a - b), Array.from({ length: 20 }, (_, index) => 5 + index));
  for (const id of ['z', 'e']) {
    assert.equal(await post(new Visitor(servers.url), endpoint, `id=${id}`), '1');
  }
  assert.equal(await countsText(endpoint), 'b,3\r\nbox1,24\r\nc,7\r\nd,0\r\nz,1\r\ne,1\r\n');
});

test('600 fresh visitors liking 30 buttons are each answered with a count, and every like is stored', async () => {
  const { endpoint } = clusterSite();
  const replies = [];
  let next = 0;
  await Promise.all(Array.from({ length: AT_ONCE }, async () => {
    for (let visitor = next++; visitor < VISITORS; visitor = next++) {
      replies.push(await post(new Visitor(servers.url), endpoint, `id=like${1 + (visitor % BUTTONS)}`));
    }
  }));
  assert.deepEqual(replies.filter((reply) => !/^[0-9]+$/.test(reply)), [], 'every like is answered with a count');
  const stored = new Map((await countsText(endpoint)).split('\r\n').slice(0, -1).map((line) => line.split(',')));
  for (let button = 1; button <= BUTTONS; button += 1) {
    assert.equal(stored.get(`like${button}`), String(VISITORS / BUTTONS), `like${button}`);
  }
  assert.equal(stored.size, BUTTONS);
  const held = holders();
  assert.equal(held.size, BUTTONS, 'each button\'s count is on a master');
  for (const { key, port } of held.values()) {
    assert.equal(cluster.owner(Number(redisCli(port, 'CLUSTER', 'KEYSLOT', key))), port, `${key} is where its slot is served`);
  }
  assert.ok(new Set([...held.values()].map(({ port }) => port)).size >= 2, 'the counts spread over two masters or more');
});

test('a visitor\'s second like is refused and an undo takes it back, whatever braces the id holds', async () => {
  const { endpoint } = clusterSite();
  const ids = ['box1', 'a{b}c', '{x}', '}{', '{}'];
  for (const id of ids) {
    const visitor = new Visitor(servers.url);
    const posted = `id=${encodeURIComponent(id)}`;
    assert.equal(await post(visitor, endpoint, posted), '1', id);
    assert.equal(await post(visitor, endpoint, posted), REFUSED, id);
    assert.equal(await post(visitor, endpoint, `${posted}&undo=1`), '0', id);
    assert.equal(await post(visitor, endpoint, `${posted}&undo=1`), REFUSED, id);
    assert.equal(await post(visitor, endpoint, posted), '1', id);
  }
  const text = await countsText(endpoint);
  assert.equal(text, ids.map((id) => `${id},1\r\n`).join(''));
  const held = holders();
  assert.equal(new Set(ids.map((id) => held.get(id).key)).size, ids.length, 'each id has its own keys');
});

test('votes while their button\'s slot moves to another master are answered and counted once', async () => {
  const { endpoint } = clusterSite();
  const first = new Visitor(servers.url);
  assert.equal(await post(first, endpoint, 'id=moving'), '1');
  const { key, port: source } = holders().get('moving');
  const slot = Number(redisCli(source, 'CLUSTER', 'KEYSLOT', key));
  const target = cluster.ports().find((port) => port !== source);
  const id = (port) => redisCli(port, 'CLUSTER', 'MYID');
  assert.equal(redisCli(target, 'CLUSTER', 'SETSLOT', slot, 'IMPORTING', id(source)), 'OK');
  assert.equal(redisCli(source, 'CLUSTER', 'SETSLOT', slot, 'MIGRATING', id(target)), 'OK');
  // A new visitor's votes are not where the button's hash is until the slot has moved: the
  // masters ask to try again meanwhile, first the source, then the target.
  const beforeMoving = post(new Visitor(servers.url), endpoint, 'id=moving');
  await sleep(300);
  const keys = redisCli(source, 'CLUSTER', 'GETKEYSINSLOT', slot, 100).split('\n').filter(Boolean);
  assert.equal(redisCli(source, 'MIGRATE', '127.0.0.1', target, '', 0, 5000, 'KEYS', ...keys), 'OK');
  const whileMoving = post(new Visitor(servers.url), endpoint, 'id=moving');
  // Every key of the first visitor's vote is on the target now: the source sends it there (ASK).
  assert.equal(await post(first, endpoint, 'id=moving'), REFUSED);
  await sleep(300);
  for (const port of cluster.ports()) {
    assert.equal(redisCli(port, 'CLUSTER', 'SETSLOT', slot, 'NODE', id(target)), 'OK');
  }
  assert.deepEqual([await beforeMoving, await whileMoving].sort(), ['2', '3']);
  // The slot has moved: the source sends votes to the target (MOVED).
  assert.equal(await post(new Visitor(servers.url), endpoint, 'id=moving'), '4');
  assert.equal(await post(first, endpoint, 'id=moving&undo=1'), '3');
  assert.equal(cluster.owner(slot), target);
  assert.equal(await countsText(endpoint), 'moving,3\r\n');
});

test('the likes of one address are limited per button on the cluster', async () => {
  const { endpoint } = clusterSite(null, { entries: ", 'per_address' => 2, 'address_secret' => 'a1b2c3d4e5f60718293a4b5c6d7e8f90'" });
  const replies = [];
  for (const id of ['box1', 'box1', 'box1', 'box2']) {
    replies.push(await post(new Visitor(servers.url), endpoint, `id=${id}`));
  }
  assert.deepEqual(replies, ['1', '2', REFUSED, '1']);
  assert.equal(await countsText(endpoint), 'box1,2\r\nbox2,1\r\n');
});

test('with no master answering a vote fails before the client gives up, and the counts are not served', async () => {
  const silent = await silentServer();
  try {
    const { endpoint } = clusterSite(null, { ports: [await freePort(), silent.port] });
    assert.equal(await post(new Visitor(servers.url), endpoint, 'id=box1'), NOT_UPDATED);
    const counts = await fetch(`${servers.url}${endpoint}?counts`, { signal: AbortSignal.timeout(CLIENT_GIVES_UP_MS) });
    assert.equal(counts.status, 503);
    assert.ok(endpointLog(servers.errorLog).some((line) => line.includes('no connection to the cluster')), 'the reason is logged');
  } finally {
    silent.close();
  }
});

test('a vote lives as long as its session, kept alive by votes on other buttons', async () => {
  const php = await startPhp(root, { ini: { 'session.gc_maxlifetime': LIFETIME_S } });
  try {
    const { endpoint } = clusterSite();
    const visitor = new Visitor(php.url);
    assert.equal(await post(visitor, endpoint, 'id=box1'), '1');
    for (let step = 0; step < 3 * LIFETIME_S; step += 1) {
      await sleep(700);
      assert.equal(await post(visitor, endpoint, step % 2 === 0 ? 'id=box2' : 'id=box2&undo=1'), step % 2 === 0 ? '1' : '0');
    }
    assert.equal(await post(visitor, endpoint, 'id=box1'), REFUSED);
    await sleep(LIFETIME_S * 1000 + 1500);
    assert.equal(await post(visitor, endpoint, 'id=box1'), '2', 'a session that has ended has no votes');
  } finally {
    await php.stop();
  }
});

test('a vote whose master stalls past the reply\'s deadline is looked up, and counted exactly when answered with a count', async () => {
  const { endpoint } = clusterSite();
  const ids = ['box1', 'box2', 'box3', 'box4', 'box5', 'box6'];
  for (const id of ids) {
    assert.equal(await post(new Visitor(servers.url), endpoint, `id=${id}`), '1');
  }
  // A button on a master other than the one that tells every request whether the count file was
  // brought in.
  const importCheck = cluster.owner(Number(redisCli(cluster.ports()[0], 'CLUSTER', 'KEYSLOT', 'adorio:imported')));
  const held = holders();
  const id = ids.find((button) => held.get(button).port !== importCheck);
  const master = cluster.masters.find((server) => server.port === held.get(id).port);
  master.signal('SIGSTOP');
  const stalled = post(new Visitor(servers.url), endpoint, `id=${id}`);
  await sleep(2000);
  master.signal('SIGCONT');
  // The lookup may reach the master before the vote does, and withdraw it: then it is not counted.
  const reply = await stalled;
  assert.ok(reply === '2' || reply === NOT_UPDATED, reply);
  const counted = reply === '2' ? 2 : 1;
  assert.ok(endpointLog(servers.errorLog).some((line) => line.includes('the shared store failed: ')), 'the lost reply is logged');
  assert.equal(await countsText(endpoint), ids.map((button) => `${button},${button === id ? counted : 1}\r\n`).join(''));
});
