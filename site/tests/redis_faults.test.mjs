// The shared store under faults of Redis itself: paused, killed or restarted while fresh visitors
// like, the store must hold exactly the likes answered with a count; an outage is logged a line
// per worker and second at most, each with its reason and never the secret.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { makeSiteRoot } from './support/site_root.mjs';
import { freePort, startFpmNginx } from './support/fpm_nginx.mjs';
import { redisCommand, startRedis, writeStoreConfig } from './support/redis_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { endpointLog } from './support/php_log.mjs';
import { assertStoredAsAnswered, freshLikes } from './support/fresh_likes.mjs';
import { UPDATE_PHP } from './support/scripts.mjs';
import { stopAll } from './support/stop_all.mjs';

const NOT_UPDATED = 'Failed to update the database.';
const WORKERS = 16;
const run = promisify(execFile);

let root;
let redis;
let servers;
let newSite;
let databases = 0;

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  redis = await startRedis(root.serverFolder('redis'));
  servers = await startFpmNginx(root, { workers: WORKERS });
});

after(() => stopAll(() => servers?.stop(), () => redis?.stop(), () => root.remove()));

function storeSite(port = redis.port, credentials = '') {
  databases += 1;
  const site = newSite(null);
  writeStoreConfig(site.folder, port, databases, credentials);
  return site;
}

// [what happens to Redis while the visitors like]
const faults = [
  ['paused for 2 s', async () => {
    redis.signal('SIGSTOP');
    await sleep(2000);
    redis.signal('SIGCONT');
  }],
  ['killed and started again', async () => {
    await redis.kill();
    await sleep(300);
    await redis.start();
  }],
  ['stopped and started again', async () => {
    await redis.stop();
    await sleep(300);
    await redis.start();
  }],
];

for (const [what, fault] of faults) {
  test(`a Redis ${what} holds exactly the likes answered with a count`, async () => {
    const { endpoint } = storeSite();
    const stop = { value: false };
    const voting = freshLikes(servers.url, endpoint, stop);
    await sleep(500);
    await fault();
    await sleep(1000);
    stop.value = true;
    await assertStoredAsAnswered(servers.url, endpoint, await voting);
  });
}

// A store that resets the connection (as one killed with commands unread does) once a command
// starts to arrive: a script too large for the socket's buffers cannot be sent whole.
const SEND_A_LARGE_SCRIPT = `
$_SERVER['REQUEST_METHOD'] = 'GET';
ob_start();
include $argv[1];
ob_end_clean();
ini_set('display_errors', 'stderr');
$redis = adorio_redis_connect(array('host' => '127.0.0.1', 'port' => (int) $argv[2]), false);
try {
    $arguments = array('0', str_repeat('x', 8 << 20));
    echo var_export(adorio_redis_script($redis, adorio_redis_open_script(), array(adorio_redis_key('imported')), $arguments), true);
} catch (RedisException $lost) {
    echo 'lost';
}`;

test('a script that cannot be sent, the store having reset the connection, throws as a lost connection, without a word of PHP', async () => {
  const store = createServer((connection) => connection.once('data', () => connection.resetAndDestroy()));
  await new Promise((resolve) => store.listen(0, '127.0.0.1', resolve));
  try {
    const { stdout, stderr } = await run('php', ['-d', 'error_reporting=-1', '-r', SEND_A_LARGE_SCRIPT, '--', UPDATE_PHP, String(store.address().port)]);
    assert.equal(stderr, '');
    assert.equal(stdout, 'lost');
  } finally {
    await new Promise((resolve) => store.close(resolve));
  }
});

test('an outage is logged a line per worker and second at most, each with its reason and without the secret', async () => {
  const SECRET = 'n0t-for-the-log';
  const guarded = await startRedis(root.serverFolder('guarded'), { settings: ['--requirepass', 'another'] });
  try {
    const sites = [storeSite(await freePort(), `, 'password' => '${SECRET}'`), storeSite(guarded.port, `, 'password' => '${SECRET}'`)];
    const logged = readFileSync(servers.errorLog, 'latin1').length;
    const started = performance.now();
    const stop = { value: false };
    const voting = Promise.all(sites.map(({ endpoint }) => freshLikes(servers.url, endpoint, stop)));
    await sleep(3000);
    stop.value = true;
    const results = await voting;
    const seconds = (performance.now() - started) / 1000;
    const lines = readFileSync(servers.errorLog, 'latin1').slice(logged).split('\n').filter((line) => line.includes('adorio: '));
    assert.ok(results.every(({ others }) => others.length > 0 && others.every((body) => body === NOT_UPDATED)), 'every vote failed');
    assert.ok(lines.length > 0, 'the outage is logged');
    assert.ok(lines.length <= WORKERS * Math.ceil(seconds + 1), `${lines.length} lines in ${seconds.toFixed(1)} s`);
    for (const line of lines) {
      assert.match(line, /adorio: [^:]+: \S/, 'the reason is given');
      assert.ok(!line.includes(SECRET), line);
    }
  } finally {
    await guarded.stop();
  }
});

// [what, the user's ACL rules, the reply to a like, what the log then says]
const aclUsers = [
  ['a user who may not call scripts by their digest', '+@all -evalsha', '1', null],
  ['a user who may call no script', '+@all -@scripting', NOT_UPDATED, /NOPERM/],
];

for (const [what, rules, reply, logged] of aclUsers) {
  test(`${what}: the like is answered ${reply === NOT_UPDATED ? 'with the failure, and the reason logged' : 'with its count'}`, async () => {
    const user = `voter${databases + 1}`;
    assert.equal(await redisCommand(redis.port, 'ACL', 'SETUSER', user, 'on', '>v0ter', '~adorio:*', ...rules.split(' ')), '+OK');
    const { endpoint } = storeSite(redis.port, `, 'user' => '${user}', 'password' => 'v0ter'`);
    // Each worker logs a line a second at most: the failures of the tests before have had theirs.
    await sleep(1000);
    const visitor = new Visitor(servers.url);
    assert.equal((await visitor.post(endpoint, 'id=box1')).body, reply);
    if (logged) {
      assert.ok(endpointLog(servers.errorLog).some((line) => logged.test(line)), endpointLog(servers.errorLog).slice(-3).join('\n'));
    } else {
      assert.equal((await visitor.post(endpoint, 'id=box1')).body, 'Please vote only once');
    }
  });
}
