// At most N likes of one button from one network address an hour, for both stores: php-fpm behind
// an nginx that takes the sender's address from X-Forwarded-For (as behind a load balancer), and
// PHP's built-in server reached from two loopback addresses of its own.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHmac } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { isIPv4 } from 'node:net';
import { join } from 'node:path';
import { makeSiteRoot, ownedByServer, readCountFile } from './support/site_root.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { startPhp } from './support/php_server.mjs';
import { startRedis } from './support/redis_server.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { Visitor } from './support/visitor.mjs';

const REFUSED = 'Please vote only once';
const LIMIT = 2;
const SECRET = 'a1b2c3d4e5f60718293a4b5c6d7e8f90';
const HOUR_MS = 3600 * 1000;
const SENDER_ADDRESS = `    set_real_ip_from 127.0.0.1;
    real_ip_header X-Forwarded-For;`;

// A case: the limit (none: the option is off) and its votes in turn, each from an address, by a
// fresh cookie-less client unless it names a visitor (who keeps a session), with the reply expected.
const cases = [
  {
    name: 'N likes from one address count, the next is refused',
    votes: [['198.51.100.7', '1'], ['198.51.100.7', '2'], ['198.51.100.7', REFUSED]],
    counts: 'Adorio1,2\r\n',
  },
  {
    name: 'off by default: every cookie-less like counts',
    limit: null,
    votes: [['198.51.100.8', '1'], ['198.51.100.8', '2'], ['198.51.100.8', '3']],
    counts: 'Adorio1,3\r\n',
  },
  {
    name: 'two addresses are separate',
    votes: [['198.51.100.9', '1'], ['198.51.100.9', '2'], ['198.51.100.10', '3'], ['198.51.100.10', '4'],
      ['198.51.100.9', REFUSED], ['198.51.100.10', REFUSED]],
    counts: 'Adorio1,4\r\n',
  },
  {
    name: 'each button has a limit of its own',
    votes: [['198.51.100.11', '1'], ['198.51.100.11', '2'], ['198.51.100.11', '1', { id: 'Adorio2' }],
      ['198.51.100.11', REFUSED]],
    counts: 'Adorio1,2\r\nAdorio2,1\r\n',
  },
  {
    name: 'IPv6 addresses in one /64 share the limit; the next /64 is another sender',
    votes: [['2001:db8:5:6::1', '1'], ['2001:db8:5:6:ffff:ffff:ffff:ffff', '2'], ['2001:db8:5:6::2', REFUSED],
      ['2001:db8:5:7::1', '3']],
    counts: 'Adorio1,3\r\n',
  },
  {
    name: 'an IPv4 address written as IPv6 is that address',
    votes: [['192.0.2.9', '1'], ['::ffff:192.0.2.9', '2'], ['192.0.2.9', REFUSED]],
    counts: 'Adorio1,2\r\n',
  },
  {
    name: 'undos are not limited',
    votes: [['198.51.100.12', '1'], ['198.51.100.12', '2'], ['198.51.100.12', '1', { undo: true }],
      ['198.51.100.12', '0', { undo: true }], ['198.51.100.12', REFUSED]],
    counts: 'Adorio1,0\r\n',
  },
  {
    name: 'a like the session refuses takes none of the address\'s likes',
    votes: [['198.51.100.13', '1', { visitor: 'a' }], ['198.51.100.13', REFUSED, { visitor: 'a' }],
      ['198.51.100.13', '2'], ['198.51.100.13', REFUSED]],
    counts: 'Adorio1,2\r\n',
  },
];

// The key a site keeps for a sender's network and a button, to plant likes of long ago.
function keyOf(address, id) {
  const network = isIPv4(address)
    ? Buffer.from(address.split('.').map(Number))
    : Buffer.from(address.split(':').slice(0, 4).map((group) => group.padStart(4, '0')).join(''), 'hex');
  return createHmac('sha256', SECRET).update(Buffer.concat([network, Buffer.from(`\n${id}`)])).digest('hex').slice(0, 32);
}

function writeConfig(folder, entries) {
  const path = join(folder, 'adorio_config.php');
  writeFileSync(path, `<?php\nreturn array(${entries.join(', ')});\n`);
  ownedByServer(path);
}

const limitEntries = (limit) => (limit === null ? [] : [`'per_address' => ${limit}`, `'address_secret' => '${SECRET}'`]);

// The sender's address is the one nginx is told; a client without a visitor sends no cookie.
async function vote(url, endpoint, [address, , { id = 'Adorio1', undo = false, visitor } = {}], visitors) {
  const body = `id=${id}${undo ? '&undo=1' : ''}`;
  const headers = { 'X-Forwarded-For': address };
  const client = visitor ? (visitors[visitor] ??= new Visitor(url)) : new Visitor(url);
  const answer = await client.post(endpoint, body, { headers, signal: AbortSignal.timeout(5000) });
  assert.equal(answer.status, 200);
  return answer.body;
}

// The reply's lines, as redis-cli prints them raw.
function redisCli(port, database, ...words) {
  return execFileSync('redis-cli', ['-p', String(port), '-n', String(database), '--raw', ...words], { encoding: 'latin1' })
    .split('\n').filter(Boolean);
}

// Every key of the database, and every member of its sorted sets, as text.
function redisContent(port, database) {
  return redisCli(port, database, '--scan').map((key) => [key,
    ...(redisCli(port, database, 'TYPE', key)[0] === 'zset' ? redisCli(port, database, 'ZRANGE', key, '0', '-1') : [])]
    .join('\n')).join('\n');
}

const addressesOf = (votes) => [...new Set(votes.map(([address]) => address))];

describe('behind nginx', () => {
  let root;
  let servers;
  let redis;
  let newSite;
  let databases = 0;

  before(async () => {
    root = makeSiteRoot();
    newSite = endpointSites(root);
    redis = await startRedis(root.serverFolder('redis'));
    servers = await startFpmNginx(root, { locations: SENDER_ADDRESS });
  });

  after(async () => {
    await servers?.stop();
    await redis?.stop();
    root?.remove();
  });

  const stores = {
    'the count file': {
      site(limit) {
        const site = newSite(null);
        writeConfig(site.folder, limitEntries(limit));
        return site;
      },
      counts: (site) => readCountFile(site.folder),
      // Every file the endpoint keeps beside the count file.
      kept: (site) => readdirSync(site.folder).filter((name) => name.startsWith('adorio_db.') && name !== 'adorio_db.txt')
        .map((name) => readFileSync(join(site.folder, name), 'latin1')).join('\n'),
      plant(site, key, times) {
        const path = join(site.folder, 'adorio_db.limits');
        writeFileSync(path, `${key} ${times.map((time) => Math.floor(time / 1000)).join(' ')}\n`);
        ownedByServer(path);
      },
      planted: (site, key) => readFileSync(join(site.folder, 'adorio_db.limits'), 'latin1').split('\n')
        .filter((line) => line.startsWith(key)).map((line) => line.split(' ').length - 1),
    },
    'Redis': {
      site(limit) {
        databases += 1;
        const site = newSite(null);
        writeConfig(site.folder, [`'store' => 'redis'`, `'host' => '127.0.0.1'`, `'port' => ${redis.port}`,
          `'database' => ${databases}`, ...limitEntries(limit)]);
        return { ...site, database: databases };
      },
      // As the count file would hold them.
      counts: (site) => redisCli(redis.port, site.database, 'LRANGE', 'adorio:order', '0', '-1')
        .map((id) => `${id},${redisCli(redis.port, site.database, 'HGET', 'adorio:counts', id)[0]}\r\n`).join(''),
      kept: (site) => redisContent(redis.port, site.database),
      plant(site, key, times) {
        times.forEach((time, index) => redisCli(redis.port, site.database, 'ZADD', `adorio:limit:${key}`, String(time), `old${index}`));
      },
      planted: (site, key) => [Number(redisCli(redis.port, site.database, 'ZCARD', `adorio:limit:${key}`)[0])],
    },
  };

  for (const [storeName, store] of Object.entries(stores)) {
    describe(storeName, () => {
      for (const { name, limit = LIMIT, votes, counts } of cases) {
        test(name, async () => {
          const site = store.site(limit);
          const visitors = {};
          const replies = [];
          for (const each of votes) {
            replies.push(await vote(servers.url, site.endpoint, each, visitors));
          }
          assert.deepEqual(replies, votes.map(([, reply]) => reply));
          assert.equal(store.counts(site), counts);
          // Only keyed hashes: no address in any form the tests sent it.
          const kept = store.kept(site);
          if (limit !== null) {
            assert.match(kept, /[0-9a-f]{32}/, 'the senders\' keys are kept');
          }
          for (const address of addressesOf(votes)) {
            assert.ok(!kept.includes(address), `${address} is kept`);
          }
        });
      }

      test('likes sent at once from one address: N count, the rest are refused', async () => {
        const site = store.site(LIMIT);
        const replies = await Promise.all(Array.from({ length: 8 }, () => vote(servers.url, site.endpoint, ['198.51.100.22'], {})));
        assert.deepEqual(replies.sort(), ['1', '2', ...Array(6).fill(REFUSED)]);
        assert.equal(store.counts(site), 'Adorio1,2\r\n');
      });

      test('likes older than an hour no longer count, and are let go', async () => {
        const site = store.site(LIMIT);
        const address = '198.51.100.20';
        const key = keyOf(address, 'Adorio1');
        store.plant(site, key, [Date.now() - HOUR_MS - 60000, Date.now() - HOUR_MS - 1000]);
        assert.equal(await vote(servers.url, site.endpoint, [address], {}), '1');
        assert.deepEqual(store.planted(site, key), [1]);
        assert.equal(await vote(servers.url, site.endpoint, [address], {}), '2');
        assert.equal(await vote(servers.url, site.endpoint, [address], {}), REFUSED);
      });
    });
  }

  test('nginx, told as the README says, refuses the senders\' hashes and the configuration with the secret', async () => {
    const site = stores['the count file'].site(LIMIT);
    assert.equal(await vote(servers.url, site.endpoint, ['198.51.100.23'], {}), '1');
    const kept = ['adorio_db.limits', 'adorio_db.limits.lock', 'adorio_config.php'];
    const statuses = await Promise.all(kept.map(async (name) => [name, (await fetch(`${servers.url}/${site.name}/${name}`)).status]));
    assert.deepEqual(statuses, kept.map((name) => [name, 403]));
  });

  test('the store forgets a sender an hour after its last like', async () => {
    const site = stores.Redis.site(LIMIT);
    const address = '198.51.100.21';
    assert.equal(await vote(servers.url, site.endpoint, [address], {}), '1');
    const ttl = Number(redisCli(redis.port, site.database, 'PTTL', `adorio:limit:${keyOf(address, 'Adorio1')}`)[0]);
    assert.ok(ttl > HOUR_MS - 60000 && ttl <= HOUR_MS, `expires in ${ttl} ms`);
  });
});

// A like sent from a loopback address of the test's choosing, without a cookie.
function likeFrom(url, localAddress, id) {
  return new Promise((resolve, reject) => {
    const body = `id=${id}`;
    const sent = request(url, {
      method: 'POST',
      localAddress,
      headers: { 'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': body.length },
    }, (response) => {
      let text = '';
      response.setEncoding('latin1').on('data', (chunk) => { text += chunk; }).on('end', () => resolve(text));
    });
    sent.on('error', reject);
    sent.end(body);
  });
}

test('PHP\'s own server tells two loopback senders apart', async () => {
  const root = makeSiteRoot();
  const server = await startPhp(root);
  try {
    const site = endpointSites(root)(null);
    writeConfig(site.folder, limitEntries(LIMIT));
    const replies = [];
    for (const from of ['127.0.0.2', '127.0.0.2', '127.0.0.2', '127.0.0.3']) {
      replies.push(await likeFrom(server.url + site.endpoint, from, 'Adorio1'));
    }
    assert.deepEqual(replies, ['1', '2', REFUSED, '3']);
  } finally {
    await server.stop();
    root.remove();
  }
});
