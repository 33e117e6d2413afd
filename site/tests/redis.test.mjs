// The shared store: two php-fpm pools standing for two web servers behind one nginx upstream,
// counting on one redis-server, with the sessions there too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot, readCountFile } from './support/site_root.mjs';
import { freePort, startFpmNginx } from './support/fpm_nginx.mjs';
import { redisCommands, startRedis, writeStoreConfig } from './support/redis_server.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { silentServer } from './support/silent_server.mjs';
import { endpointLog } from './support/php_log.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { builtClientScript } from './support/scripts.mjs';
import { publishPage } from './support/page.mjs';
import { launchChromium } from './support/browser.mjs';
import { stopAll } from './support/stop_all.mjs';

const REFUSED = 'Please vote only once';
const NOT_UPDATED = 'Failed to update the database.';
const GIVE_UP_MS = 5000;
// The count file's address served from the store, as the README tells nginx to do.
const COUNTS_LOCATION = `    location ~ ^(.*/)adorio_db\\.txt$ {
      rewrite ^(.*/)adorio_db\\.txt$ $1adorio_update.php?counts last;
    }`;

let root;
let redis;
let servers;
let newSite;
let databases = 0;
let browser;
let clientScript;

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  redis = await startRedis(root.serverFolder('redis'));
  servers = await startFpmNginx(root, { pools: 2, workers: 8, locations: COUNTS_LOCATION });
  browser = await launchChromium();
  clientScript = builtClientScript();
});

// Whatever of it started, should starting have failed half way.
after(() => stopAll(() => browser?.close(), () => servers?.stop(), () => redis?.stop(), () => clientScript?.remove(), () => root.remove()));

// A site on its own Redis database, with the count file it had before (null: none).
function storeSite(countFile, port = redis.port) {
  databases += 1;
  const site = newSite(countFile);
  writeStoreConfig(site.folder, port, databases);
  return { ...site, counts: `/${site.name}/adorio_db.txt` };
}

async function post(visitor, path, body) {
  const answer = await visitor.post(path, body, { signal: AbortSignal.timeout(GIVE_UP_MS) });
  assert.equal(answer.status, 200);
  return answer.body;
}

async function countsText(url, path) {
  const response = await fetch(url + path);
  assert.equal(response.status, 200);
  assert.match(response.headers.get('content-type'), /^text\/plain/);
  assert.equal(response.headers.get('cache-control'), 'no-store');
  return Buffer.from(await response.arrayBuffer()).toString('latin1');
}

test('the count file comes into the store once, on the first requests, read as a vote reads it', async () => {
  const file = '\xEF\xBB\xBFb,3\nbox1,4\r\nb,9\rc,007\r\nd';
  const { folder, endpoint, counts } = storeSite(file);
  const firsts = await Promise.all(Array.from({ length: 20 }, (_, index) =>
    post(new Visitor(servers.pools[index % 2].url), endpoint, 'id=box1')));
  assert.deepEqual(firsts.map(Number).sort((a, b) => a - b), Array.from({ length: 20 }, (_, index) => 5 + index));
  assert.equal(await countsText(servers.url, counts), 'b,3\r\nbox1,24\r\nc,7\r\nd,0\r\n');
  assert.equal(readCountFile(folder), file, 'the file itself stays as it was');
});

test('two web servers count as one site, and a visitor is known on both', async () => {
  const { endpoint, counts } = storeSite('box1,4\r\n');
  const [one, two] = servers.pools.map((pool) => pool.url);
  const visitor = new Visitor(one);
  assert.equal(await post(visitor, endpoint, 'id=box1'), '5');
  visitor.baseUrl = two;
  assert.equal(await post(visitor, endpoint, 'id=box1'), REFUSED);
  assert.equal(await post(visitor, endpoint, 'id=box1&undo=1'), '4');
  visitor.baseUrl = one;
  assert.equal(await post(visitor, endpoint, 'id=box1&undo=1'), REFUSED);
  assert.equal(await post(visitor, endpoint, 'id=box2'), '1');
  assert.equal(await post(new Visitor(two), endpoint, 'id=box2&undo=1'), '0');
  assert.equal(await post(new Visitor(two), endpoint, 'id=box3&undo=1'), '0');
  assert.equal(await countsText(servers.url, counts), 'box1,4\r\nbox2,0\r\n');
});

test('counts of any length step exactly on the store', async () => {
  const { endpoint, counts } = storeSite('a,99999999999999999999\r\nb,-1\r\nc,1\r\nd,-100\r\n');
  const votes = [['id=a', '100000000000000000000'], ['id=b', '0'], ['id=c&undo=1', '0'], ['id=d', '-99']];
  for (const [body, reply] of votes) {
    assert.equal(await post(new Visitor(servers.url), endpoint, body), reply, body);
  }
  assert.equal(await post(new Visitor(servers.url), endpoint, 'id=b'), '1');
  assert.equal(await countsText(servers.url, counts), 'a,100000000000000000000\r\nb,1\r\nc,0\r\nd,-99\r\n');
});

// 250,000 ids in 3 MB: the file fits PHP's 16 MB, its ids as one list of strings would not.
test('the counts of a store with more ids than PHP could hold at once as a list are served whole', async () => {
  const limited = await startPhp(root, { ini: { memory_limit: '16M' } });
  try {
    const file = Array.from({ length: 250000 }, (_, index) => `r${index},${index % 7}\r\n`).join('');
    const { endpoint } = storeSite(file);
    assert.equal(await countsText(limited.url, `${endpoint}?counts`), file);
  } finally {
    await limited.stop();
  }
});

// Votes add ids to the store without end: 20 MB of count text, read where PHP has 16 MB.
test('the counts of a store larger than PHP\'s memory are served whole', async () => {
  const file = Array.from({ length: 80000 }, (_, index) => `${`r${index}`.padEnd(250, 'x')},${index % 7}\r\n`).join('');
  const { endpoint } = storeSite(file);
  assert.equal(await countsText(servers.url, `${endpoint}?counts`), file);
  const limited = await startPhp(root, { ini: { memory_limit: '16M' } });
  try {
    assert.equal(await countsText(limited.url, `${endpoint}?counts`), file);
  } finally {
    await limited.stop();
  }
});

test('a store that cannot be reached fails the vote, and the count read, without a word of PHP', async () => {
  const silent = await silentServer();
  try {
    for (const port of [await freePort(), silent.port]) {
      const { endpoint, counts } = storeSite('box1,4\r\n', port);
      assert.equal(await post(new Visitor(servers.url), endpoint, 'id=box1'), NOT_UPDATED, `port ${port}`);
      const response = await fetch(servers.url + counts, { signal: AbortSignal.timeout(GIVE_UP_MS) });
      assert.deepEqual([response.status, await response.text()], [503, '']);
    }
  } finally {
    silent.close();
  }
});

// Passes connections on to the store. delay(number), asked of the n-th connection when it opens
// and before each chunk it sends: null drops it, else the milliseconds that chunk waits, as for
// a store far away or busy. replyDelay(number, sent): the milliseconds the store's reply waits,
// given the last chunk sent. forwarded[number]: the chunks passed on so far.
function storeProxy(delay, replyDelay = () => 0) {
  let connections = 0;
  const forwarded = [];
  const sockets = [];
  const server = createServer((socket) => {
    sockets.push(socket);
    connections += 1;
    const number = connections;
    if (delay(number) === null) {
      socket.destroy();
      return;
    }
    forwarded[number] = 0;
    const store = connect(redis.port, '127.0.0.1');
    sockets.push(store);
    let sent = '';
    socket.on('data', (chunk) => {
      socket.pause();
      setTimeout(() => {
        sent = chunk.toString('latin1');
        store.write(chunk);
        forwarded[number] += 1;
        socket.resume();
      }, delay(number));
    });
    store.on('data', (chunk) => {
      const wait = replyDelay(number, sent);
      store.pause();
      setTimeout(() => {
        socket.write(chunk);
        store.resume();
      }, wait);
    });
    store.on('error', () => socket.destroy());
    socket.on('error', () => store.destroy());
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    port: server.address().port,
    forwarded,
    close: () => {
      sockets.forEach((socket) => socket.destroy());
      server.close();
    },
  })));
}

// As a store that refuses more clients: the vote, its session and the check of the session all
// go over the one connection the worker keeps.
const oneClientStore = () => storeProxy((number) => (number > 1 ? null : 0));

test('a store that takes one client serves the vote and the session that refuses it again', async () => {
  const store = await oneClientStore();
  const php = await startPhp(root, { workers: 1 });
  try {
    const { endpoint } = storeSite('box1,4\r\n', store.port);
    const visitor = new Visitor(php.url);
    assert.equal(await post(visitor, endpoint, 'id=box1'), '5');
    assert.equal(await post(visitor, endpoint, 'id=box1'), REFUSED);
  } finally {
    store.close();
    await php.stop();
  }
});

async function until(condition, what) {
  for (let step = 0; step < 400 && !condition(); step += 1) {
    await sleep(10);
  }
  assert.ok(condition(), what);
}

// The first import is slowed down until the second has begun, its lock is taken from it as its
// expiry would, then the second is slowed down: the first must not make its half of the records,
// mixed with the second's, the counts.
test('an import that outlived its lock leaves the counts to the import that took the lock over', async () => {
  const IMPORT_DELAY_MS = 40;
  const records = Array.from({ length: 40000 }, (_, index) => `r${index},${index % 7}\r\n`);
  const slow = new Set([1]);
  const store = await storeProxy((number) => (slow.has(number) ? IMPORT_DELAY_MS : 0));
  try {
    const { endpoint, counts } = storeSite(records.join(''), store.port);
    const first = post(new Visitor(servers.pools[0].url), endpoint, 'id=r0');
    await until(() => store.forwarded[1] >= 10, 'the first import under way');
    assert.deepEqual(await redisCommands(redis.port, [['SELECT', databases], ['DEL', 'adorio:import-lock']]), ['+OK', ':1']);
    slow.add(2);
    const second = post(new Visitor(servers.pools[1].url), endpoint, 'id=r1');
    await until(() => store.forwarded[2] >= 5, 'the second import under way');
    slow.delete(1);
    const [firstReply, secondReply] = await Promise.all([first, second]);
    assert.equal(secondReply, '2');
    assert.ok(firstReply === '1' || firstReply === NOT_UPDATED, firstReply);
    const expected = records.map((record, index) => (index === 0 && firstReply === '1' ? 'r0,1\r\n' : index === 1 ? 'r1,2\r\n' : record));
    slow.clear();
    assert.equal(await countsText(servers.url, counts), expected.join(''));
  } finally {
    store.close();
  }
});

// One visitor's likes of one id at once, on both web servers: the session's check and the count
// are one step on the store, so exactly one is taken, with no lock to wait for or to lose.
test('parallel likes of one visitor count once', async () => {
  const { endpoint, counts } = storeSite('box1,4\r\n');
  const visitor = new Visitor(servers.pools[0].url);
  assert.equal(await post(visitor, endpoint, 'id=box2'), '1');
  const cookie = visitor.cookies.get('PHPSESSID');
  const replies = await Promise.all(Array.from({ length: 16 }, (_, index) => {
    const same = new Visitor(servers.pools[index % 2].url);
    same.cookies.set('PHPSESSID', cookie);
    return post(same, endpoint, 'id=box1');
  }));
  assert.deepEqual(replies.sort(), ['5', ...Array(15).fill(REFUSED)]);
  assert.equal(await countsText(servers.url, counts), 'box1,5\r\nbox2,1\r\n');
});

// Sessions of the store before votes were kept in a hash of their own: PHP's session data.
test('a session saved with the votes as keys of its data still refuses what it holds', async () => {
  const { endpoint } = storeSite('box1,4\r\nbox2,4\r\n');
  const id = 'a'.repeat(32);
  assert.deepEqual(await redisCommands(redis.port, [['SELECT', databases],
    ['SET', `adorio:session:${id}`, '"box1unliked|s:4:\\"true\\";box2liked|s:4:\\"true\\";"']]), ['+OK', '+OK']);
  const visitor = new Visitor(servers.url);
  visitor.cookies.set('PHPSESSID', id);
  assert.equal(await post(visitor, endpoint, 'id=box1'), REFUSED);
  assert.equal(await post(visitor, endpoint, 'id=box2&undo=1'), REFUSED);
  assert.equal(await post(visitor, endpoint, 'id=box1&undo=1'), '3');
  assert.equal(await post(visitor, endpoint, 'id=box1'), '4');
  assert.equal(visitor.cookies.get('PHPSESSID'), id, 'the session is the one saved');
});

// The reply to the vote's script is held up past the endpoint's wait for it: the vote was
// counted, and a new connection finds out.
test('a vote whose reply comes too late is answered with its count, and the next vote is taken', async () => {
  const LATE_MS = 1500;
  const store = await storeProxy(() => 0, (number, sent) => (number === 1 && sent.includes('adorio:counts') && sent.includes('adorio:votes:') ? LATE_MS : 0));
  // One worker, so that the next vote goes over the connection the late reply arrives on.
  const php = await startPhp(root, { workers: 1 });
  try {
    // The store knows the vote's script already, as it does after the first vote anywhere.
    assert.equal(await post(new Visitor(servers.url), storeSite(null).endpoint, 'id=box1'), '1');
    const { endpoint, counts } = storeSite('box1,4\r\n', store.port);
    const visitor = new Visitor(php.url);
    assert.equal(await post(visitor, endpoint, 'id=box1'), '5');
    await sleep(LATE_MS);
    assert.equal(await post(visitor, endpoint, 'id=box1&undo=1'), '4');
    assert.equal(await post(visitor, endpoint, 'id=box2'), '1');
    assert.equal(await countsText(servers.url, counts), 'box1,4\r\nbox2,1\r\n');
    assert.ok(endpointLog(php.errorLog).some((line) => /the shared store failed: .*(read|timed out)/i.test(line)), 'the lost reply is logged');
  } finally {
    store.close();
    await php.stop();
  }
});

// [what, the credentials the store is given, those in the configuration, the reply to a like]
const guardedStores = [
  ['the password', [], ", 'password' => 'se\\'cr\\\\et'", '5'],
  ['an ACL user', [['ACL', 'SETUSER', 'voter', 'on', '>v0ter', '~adorio:*', '+@all']], ", 'user' => 'voter', 'password' => 'v0ter'", '5'],
  ['a wrong password', [], ", 'password' => 'guess'", NOT_UPDATED],
  ['no password', [], '', NOT_UPDATED],
];

test('a store that asks for a password or an ACL user counts and keeps the sessions', async () => {
  const PASSWORD = "se'cr\\et";
  const guarded = await startRedis(root.serverFolder('guarded'), { settings: ['--requirepass', PASSWORD] });
  try {
    for (const [what, commands, credentials, reply] of guardedStores) {
      await redisCommands(guarded.port, [['AUTH', `"se'cr\\\\et"`], ...commands]);
      databases += 1;
      const { folder, endpoint, name } = newSite('box1,4\r\n');
      writeStoreConfig(folder, guarded.port, databases, credentials);
      const visitor = new Visitor(servers.url);
      assert.equal(await post(visitor, endpoint, 'id=box1'), reply, what);
      if (reply === NOT_UPDATED) {
        continue;
      }
      assert.equal(await post(visitor, endpoint, 'id=box1'), REFUSED, what);
      assert.equal(await countsText(servers.url, `${endpoint}?counts`), 'box1,5\r\n', what);
      const config = await fetch(`${servers.url}/${name}/adorio_config.php`);
      // nginx, told as the README says, refuses it; PHP would run it rather than serve it.
      assert.equal(config.status, 403, `${what}: the configuration is not served`);
      assert.ok(!(await config.text()).includes(PASSWORD), `${what}: the configuration is not served`);
    }
    assert.ok(endpointLog(servers.errorLog).some((line) => /WRONGPASS|NOAUTH/.test(line)), 'the refusal is logged');
  } finally {
    await guarded.stop();
  }
});

// A certificate authority of the test's own and a certificate for 127.0.0.1 that it signed.
function testCertificates(folder) {
  const openssl = (...args) => execFileSync('openssl', args, { cwd: folder, stdio: 'ignore' });
  openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'ca.key', '-out', 'ca.crt', '-days', '1', '-subj', '/CN=Adorio test authority');
  openssl('req', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=127.0.0.1');
  writeFileSync(join(folder, 'names.cnf'), 'subjectAltName=IP:127.0.0.1\n');
  openssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.crt', '-CAkey', 'ca.key', '-CAcreateserial', '-out', 'server.crt', '-days', '1', '-extfile', 'names.cnf');
  return { authority: join(folder, 'ca.crt'), certificate: join(folder, 'server.crt'), key: join(folder, 'server.key') };
}

// [what, whether PHP trusts the test's authority, the reply to a like]
const tlsClients = [
  ['a server whose certificate PHP can check', true, '5'],
  ['a server whose certificate PHP cannot check', false, NOT_UPDATED],
];

test('a store reached over TLS counts, and only with a certificate that checks out', async () => {
  const folder = root.serverFolder('tls');
  const files = testCertificates(folder);
  const tlsPort = await freePort();
  const secured = await startRedis(folder, {
    settings: ['--tls-port', String(tlsPort), '--tls-cert-file', files.certificate, '--tls-key-file', files.key,
      '--tls-ca-cert-file', files.authority, '--tls-auth-clients', 'no'],
  });
  try {
    for (const [what, trusted, reply] of tlsClients) {
      const php = await startPhp(root, { ini: trusted ? { 'openssl.cafile': files.authority } : {} });
      try {
        databases += 1;
        const { folder: site, endpoint } = newSite('box1,4\r\n');
        writeStoreConfig(site, tlsPort, databases, ", 'tls' => true");
        assert.equal(await post(new Visitor(php.url), endpoint, 'id=box1'), reply, what);
        if (!trusted) {
          assert.ok(endpointLog(php.errorLog).some((line) => /certificate|crypto|SSL/i.test(line)), endpointLog(php.errorLog).join('\n'));
        }
      } finally {
        await php.stop();
      }
    }
  } finally {
    await secured.stop();
  }
});

// Each of the visitors likes random ids once, then comes back as a new visitor, until the web
// server and the store are back; a vote without a numeric reply may or may not have been
// counted, an answered one must be.
test('200 visitors on 10,000 ids while a web server and the store go down and come back', async () => {
  const { endpoint, counts } = storeSite(null);
  const VISITORS = 200;
  const LIKES = 8;
  const IDS = 10000;
  const DOWN_MS = 300;
  const answered = new Map();
  const unanswered = new Map();
  const remembered = [];
  const add = (map, id) => map.set(id, (map.get(id) ?? 0) + 1);
  const back = { value: false };
  const voting = Promise.all(Array.from({ length: VISITORS }, async () => {
    while (!back.value) {
      const visitor = new Visitor(servers.url);
      const ids = new Set();
      while (ids.size < LIKES) {
        ids.add(`like${1 + Math.floor(Math.random() * IDS)}`);
      }
      for (const id of ids) {
        const answer = await visitor.post(endpoint, `id=${id}`).catch(() => ({ status: 0, body: '' }));
        const counted = answer.status === 200 && /^[0-9]+$/.test(answer.body);
        add(counted ? answered : unanswered, id);
        if (counted) {
          remembered.push([visitor, id]);
        }
      }
    }
  }));
  await sleep(DOWN_MS);
  await servers.pools[1].kill();
  await sleep(DOWN_MS);
  await redis.kill();
  await sleep(DOWN_MS);
  await redis.start();
  await servers.restart(servers.pools[1]);
  await sleep(DOWN_MS);
  back.value = true;
  await voting;

  const text = await countsText(servers.url, counts);
  const stored = new Map(text.split('\r\n').slice(0, -1).map((line) => line.split(',')).map(([id, count]) => [id, Number(count)]));
  assert.ok(unanswered.size > 0, 'some votes met a server or the store down');
  for (const [id, count] of answered) {
    assert.ok(stored.get(id) >= count && stored.get(id) <= count + (unanswered.get(id) ?? 0), `${id}: ${stored.get(id)} stored, ${count} answered`);
  }
  for (const [id, count] of stored) {
    assert.ok(count <= (answered.get(id) ?? 0) + (unanswered.get(id) ?? 0), `${id}: ${count} stored`);
  }
  // Every answered like is in its visitor's session too: a second one is refused.
  const again = remembered.filter((_, index) => index % Math.ceil(remembered.length / 100) === 0);
  for (const [visitor, id] of again) {
    assert.equal((await visitor.post(endpoint, `id=${id}`)).body, REFUSED, id);
  }
});

async function shownCount(page, id, expected) {
  const count = page.locator(`#${id} .count`);
  await count.filter({ hasText: new RegExp(`^${expected}$`) }).waitFor({ timeout: GIVE_UP_MS });
  return count.textContent();
}

test('in the browser, the page shows the store\'s counts and counts a click; without the store it shows none', async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const { folder, name } = storeSite('box10,7\r\nbox1,4\r\n');
    publishPage(folder, clientScript.path);
    await page.goto(`${servers.url}/${name}/index.html`);
    assert.equal(await shownCount(page, 'box10', '7'), '7');
    assert.equal(await shownCount(page, 'box1', '4'), '4');
    await page.click('#box1');
    assert.equal(await shownCount(page, 'box1', '5'), '5');
    await page.reload();
    assert.equal(await shownCount(page, 'box1', '5'), '5');

    const away = storeSite('box1,4\r\n', await freePort());
    publishPage(away.folder, clientScript.path);
    await page.goto(`${servers.url}/${away.name}/index.html`);
    await page.click('#box1');
    await page.locator('#box1 .text').filter({ hasText: NOT_UPDATED }).waitFor({ timeout: GIVE_UP_MS });
    assert.equal(await page.locator('#box1 .count').textContent(), '0');
  } finally {
    await context.close();
  }
});
