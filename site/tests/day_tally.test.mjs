// The owner's reads on real servers, for both stores: each button's likes and undos per day
// (?days=N), and whether the site can count (?status).
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, chownSync, lstatSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, ownedByServer, runsAsRoot } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { freePort, startFpmNginx } from './support/fpm_nginx.mjs';
import { writeStoreConfig } from './support/redis_server.mjs';
import { sharedRedis } from './support/shared_redis.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { endpointLog } from './support/php_log.mjs';
import { Visitor } from './support/visitor.mjs';
import { waitFor } from './support/wait_for.mjs';

const INVALID = 'Invalid request';
const DAY_MS = 86400000;
const day = (back = 0) => new Date(Date.now() - back * DAY_MS).toISOString().slice(0, 10);

const servers = [
  ['PHP\'s built-in server', (root) => startPhp(root, { workers: 8 })],
  ['nginx and php-fpm', (root) => startFpmNginx(root, { workers: 8 })],
];

const redis = sharedRedis();

async function read(server, path) {
  const response = await fetch(server.url + path);
  return { status: response.status, type: response.headers.get('content-type'), body: await response.text() };
}

// Each vote from a visitor of its own, so that every one is accepted; in turn, so that the replies
// can be told in advance.
async function votes(server, endpoint, list) {
  const replies = [];
  for (const [id, undo] of list) {
    replies.push((await new Visitor(server.url).post(endpoint, `id=${id}${undo ? '&undo=1' : ''}`)).body);
  }
  return replies;
}

for (const [serverName, start] of servers) {
  describe(serverName, () => {
    let root;
    let server;
    let newSite;
    before(async () => {
      root = makeSiteRoot();
      newSite = endpointSites(root);
      server = await start(root);
    });
    after(async () => {
      await server?.stop();
      root?.remove();
    });

    const stores = [
      ['the count file', (countFile) => newSite(countFile)],
      ['Redis', (countFile) => {
        const site = newSite(countFile);
        writeStoreConfig(site.folder, redis.server.port, redis.nextDatabase());
        return site;
      }],
    ];

    for (const [storeName, makeSite] of stores) {
      test(`${storeName}: fresh visitors' likes and undos are told under today's date`, async () => {
        const { endpoint } = makeSite('b,7\r\n');
        const replies = await votes(server, endpoint, [
          ['a', false], ['b', false], ['a', false], ['a', true], ['a', false], ['b', true], ['c', true],
        ]);
        assert.deepEqual(replies, ['1', '8', '2', '1', '2', '7', '0']);
        // The undo of c took nothing back, so is no undo of the day.
        const expected = `${day()},a,3,1\n${day()},b,1,1\n`;
        for (const days of ['1', '2', '400']) {
          const answer = await read(server, `${endpoint}?days=${days}`);
          assert.equal(answer.status, 200);
          assert.match(answer.type, /^text\/plain/);
          assert.equal(answer.body, expected);
        }
      });

      test(`${storeName}: likes committed together are each told`, async () => {
        const { endpoint } = makeSite(null);
        const replies = await Promise.all(Array.from({ length: 32 }, () => new Visitor(server.url).post(endpoint, 'id=a')));
        assert.deepEqual(replies.map((reply) => Number(reply.body)).sort((x, y) => x - y), Array.from({ length: 32 }, (_, i) => i + 1));
        // The holder appends the tally once it lets the count file go, maybe after the replies.
        await waitFor(async () => (await read(server, `${endpoint}?days=1`)).body, `${day()},a,32,0\n`, 'all 32 told');
      });

      test(`${storeName}: ?days with anything but a number from 1 to 400 is refused`, async () => {
        const { endpoint } = makeSite('b,7\r\n');
        await votes(server, endpoint, [['b', false]]);
        const asked = ['days', 'days=', 'days=0', 'days=401', 'days=99999999999999999999', 'days=-1', 'days=1.5',
          'days=01', 'days=%201', 'days=1x', 'days=abc', 'days[]=1', 'days[a]=2'];
        for (const query of asked) {
          assert.equal((await read(server, `${endpoint}?${query}`)).body, INVALID, query);
        }
      });

      test(`${storeName}: ?status tells the store and that the site can count`, async () => {
        const { endpoint } = makeSite(null);
        const answer = await read(server, `${endpoint}?status`);
        assert.equal(answer.status, 200);
        assert.match(answer.type, /^text\/plain/);
        const reach = storeName === 'Redis' ? 'store: redis\nstore reachable: yes\n'
          : 'store: file\nfolder writable: yes\ncount file: none yet\n';
        assert.equal(answer.body, `${reach}version: 1.0.0\nid list: off\naddress limit: off\n`);
      });
    }

    test('a folder the server cannot write, a read-only count file and a store out of reach are told', async () => {
      const locked = newSite(null);
      chownSync(locked.folder, 0, 0);
      chmodSync(locked.folder, 0o755);
      const readOnly = newSite('a,1\r\n', 0o444);
      const away = newSite(null);
      writeStoreConfig(away.folder, await freePort(), 1);
      const listed = newSite(null);
      writeFileSync(join(listed.folder, 'adorio_ids.php'), "<?php\nreturn array('a' => true);\n");
      writeFileSync(join(listed.folder, 'adorio_config.php'), "<?php\nreturn array('per_address' => 3);\n");
      const cases = [
        [locked, runsAsRoot ? 'no' : 'yes', 'none yet'],
        [readOnly, 'yes', 'not writable'],
        [listed, 'yes', 'none yet'],
      ];
      for (const [site, writable, countFile] of cases) {
        const toggles = site === listed ? 'id list: on\naddress limit: on\n' : 'id list: off\naddress limit: off\n';
        assert.equal((await read(server, `${site.endpoint}?status`)).body,
          `store: file\nfolder writable: ${writable}\ncount file: ${countFile}\nversion: 1.0.0\n${toggles}`);
      }
      assert.equal((await read(server, `${away.endpoint}?status`)).body,
        'store: redis\nstore reachable: no\nversion: 1.0.0\nid list: off\naddress limit: off\n');
    });

    test('a damaged tally or one planted as a link never breaks a vote, and is told once', async () => {
      const damaged = newSite('a,4\r\n');
      writeFileSync(join(damaged.folder, 'adorio_db.days'), `\x00\xff junk\n${day()},a,5,0\n${day()},a,`, 'latin1');
      ownedByServer(join(damaged.folder, 'adorio_db.days'));
      const linked = newSite('a,4\r\n');
      const victim = join(linked.folder, 'other.txt');
      writeFileSync(victim, 'not the tally\n');
      ownedByServer(victim);
      symlinkSync('other.txt', join(linked.folder, 'adorio_db.days'));
      for (const site of [damaged, linked]) {
        const before = endpointLog(server.errorLog).length;
        assert.deepEqual(await votes(server, site.endpoint, [['a', false], ['a', false], ['a', true]]), ['5', '6', '5']);
        const told = endpointLog(server.errorLog).slice(before);
        assert.equal(told.length, 1, told.join('\n'));
        assert.match(told[0], /adorio: the tally per day of adorio_db\.days lost what it held/);
        assert.ok(lstatSync(join(site.folder, 'adorio_db.days')).isFile());
        // What the damaged file held whole is kept; the votes after are all told.
        const kept = site === damaged ? 5 : 0;
        assert.equal((await read(server, `${site.endpoint}?days=1`)).body, `${day()},a,${kept + 2},1\n`);
      }
      assert.equal(readFileSync(victim, 'latin1'), 'not the tally\n');
    });

    test('tallies appended at once while the file is rewritten are each kept', async () => {
      const site = newSite(null);
      const path = join(site.folder, 'adorio_db.days');
      // Just short of its first rewrite, so that one of the appends below rewrites it.
      const old = `${day(1)},z,1,0\n`.repeat(Math.floor((64 * 1024 - 100) / `${day(1)},z,1,0\n`.length));
      writeFileSync(path, `adorio-days 0\n${old}`);
      ownedByServer(path);
      const ids = ['a', 'b', 'c', 'd'];
      const replies = await Promise.all(Array.from({ length: 200 }, (_, index) =>
        new Visitor(server.url).post(site.endpoint, `id=${ids[index % 4]}`)));
      assert.ok(replies.every((reply) => /^[0-9]+$/.test(reply.body)));
      // A holder appends the tally of the votes it committed once it lets the count file go,
      // which may be after those votes had their replies.
      await waitFor(async () => (await read(server, `${site.endpoint}?days=2`)).body,
        `${day()},a,50,0\n${day()},b,50,0\n${day()},c,50,0\n${day()},d,50,0\n${day(1)},z,${old.length / `${day(1)},z,1,0\n`.length},0\n`,
        `every tally kept; the endpoint logged: ${endpointLog(server.errorLog).slice(-3).join(' | ')}`);
      assert.ok(readFileSync(path, 'latin1').length < old.length, 'rewritten');
    });

    test('a tally past its largest size drops its oldest days first', async () => {
      const site = newSite('a,1\r\n');
      const path = join(site.folder, 'adorio_db.days');
      // Just over twice the largest size (4 MiB), of records that no rewrite can merge, 500 a day,
      // under a first line that would put off the rewrite for ever.
      const records = [];
      for (let index = 0, bytes = 0; bytes <= 4 * 1024 * 1024 + 1000; index += 1) {
        records.push(`${day(Math.floor(index / 500))},b${index},1,0\n`);
        bytes += records.at(-1).length;
      }
      writeFileSync(path, `adorio-days 999999999\n${records.reverse().join('')}`);
      ownedByServer(path);
      assert.deepEqual(await votes(server, site.endpoint, [['a', false]]), ['2']);
      // Kept once the reply is out, where the server can send it first.
      await waitFor(async () => readFileSync(path, 'latin1').includes(`\n${day()},a,1,0\n`), true, 'the vote in the tally');
      const kept = readFileSync(path, 'latin1');
      const lines = kept.split('\n').slice(1, -1);
      assert.ok(kept.length <= 2 * 1024 * 1024 + 'adorio-days 2097152\n'.length, `${kept.length} bytes`);
      assert.equal(kept.slice(0, kept.indexOf('\n') + 1), `adorio-days ${kept.length}\n`);
      // The newest days whole, the oldest gone.
      assert.ok(lines.includes(`${day()},a,1,0`));
      assert.equal(lines.filter((line) => line.startsWith(`${day(1)},`)).length, 500);
      assert.ok(!lines.some((line) => line.startsWith(`${day(339)},`)));
    });

    test('the tally keeps 400 days, one record per day and id once rewritten', async () => {
      const site = newSite('a,1\r\n');
      const path = join(site.folder, 'adorio_db.days');
      // Far past the size at which it is rewritten.
      const repeated = `${day(1)},a,1,0\n`.repeat(6000);
      writeFileSync(path, `adorio-days 0\n${day(400)},a,9,9\n${day(399)},b,2,1\n${repeated}${day(1)},b,0,3\n`);
      ownedByServer(path);
      assert.equal((await read(server, `${site.endpoint}?days=2`)).body, `${day(1)},a,6000,0\n${day(1)},b,0,3\n`);
      assert.deepEqual(await votes(server, site.endpoint, [['a', false]]), ['2']);
      const records = `${day(399)},b,2,1\n${day(1)},a,6000,0\n${day(1)},b,0,3\n${day()},a,1,0\n`;
      const header = `adorio-days ${records.length + `adorio-days ${records.length}\n`.length}\n`;
      await waitFor(async () => readFileSync(path, 'latin1'), header + records, 'the tally rewritten');
      assert.equal((await read(server, `${site.endpoint}?days=400`)).body,
        `${day()},a,1,0\n${day(1)},a,6000,0\n${day(1)},b,0,3\n${day(399)},b,2,1\n`);
    });
  });
}
