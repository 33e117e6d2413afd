// The owner's view of running sites, on PHP's built-in server and on nginx with php-fpm, for
// both stores: the likes gained per day (counts --days), and whether the site can count (check).
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { chmodSync, chownSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { makeSiteRoot, runsAsRoot } from '../../../site/tests/support/site_root.mjs';
import { startPhp } from '../../../site/tests/support/php_server.mjs';
import { freePort, startFpmNginx } from '../../../site/tests/support/fpm_nginx.mjs';
import { sharedRedis } from '../../../site/tests/support/shared_redis.mjs';
import { Visitor } from '../../../site/tests/support/visitor.mjs';

const HOST = process.env.ADORIO_HOST;
const DAY_MS = 86400000;
const day = (back = 0) => new Date(Date.now() - back * DAY_MS).toISOString().slice(0, 10);
const CANNOT_WRITE = 'the web server cannot write the folder of adorio_db.txt: give it to the user PHP runs as\n';

// The exit status, and what it wrote.
async function host(...args) {
  try {
    const { stdout, stderr } = await promisify(execFile)(HOST, args);
    return { status: 0, stdout, stderr };
  } catch (failed) {
    return { status: failed.code, stdout: failed.stdout, stderr: failed.stderr };
  }
}

const redis = sharedRedis();

const servers = [
  ['PHP\'s built-in server', (root) => startPhp(root, { workers: 4 })],
  ['nginx and php-fpm', (root) => startFpmNginx(root, { workers: 4 })],
];

for (const [serverName, start] of servers) {
  describe(serverName, () => {
    let root;
    let server;
    let sites = 0;
    before(async () => {
      root = makeSiteRoot();
      server = await start(root);
    });
    after(async () => {
      await server?.stop();
      root?.remove();
    });

    // A project of two buttons published into a fresh folder of the site; store: publish's --store.
    async function publishedSite(store = []) {
      sites += 1;
      const name = `shop${sites}`;
      const folder = root.site(name);
      const project = join(root.serverFolder('projects'), `${name}.prj`);
      for (const args of [['new', project], ['add', project], ['add', project], ['publish', project, folder, ...store]]) {
        const run = await host(...args);
        assert.equal(run.status, 0, `${args.join(' ')}: ${run.stderr}`);
      }
      return { folder, project, address: `${server.url}/${name}/index.html`, endpoint: `/${name}/adorio_update.php` };
    }

    const stores = [
      ['the count file', () => []],
      ['Redis', () => {
        return ['--store', `redis://127.0.0.1:${redis.server.port}/${redis.nextDatabase()}`];
      }],
    ];

    for (const [storeName, store] of stores) {
      test(`${storeName}: counts --days tells fresh visitors' likes and undos under today's date`, async () => {
        const site = await publishedSite(store());
        const taker = new Visitor(server.url);
        const votes = [
          [new Visitor(server.url), 'id=Adorio1', '1'],
          [new Visitor(server.url), 'id=Adorio1', '2'],
          [taker, 'id=Adorio2', '1'],
          [taker, 'id=Adorio2&undo=1', '0'],
          [new Visitor(server.url), 'id=Adorio2&undo=1', '-1'],
          // Publishing listed the page's ids: no other is counted, or told.
          [new Visitor(server.url), 'id=Gone', 'Invalid request'],
        ];
        for (const [visitor, body, reply] of votes) {
          assert.equal((await visitor.post(site.endpoint, body)).body, reply, body);
        }
        const table = await host('counts', site.project, site.address, '--days', '2');
        assert.equal(table.status, 0, table.stderr);
        assert.equal(table.stdout, [
          'DATE        ELEMENT  LABEL  LIKES',
          `${day()}  Adorio1  Likes  2`,
          `${day()}  Adorio2  Likes  -1`,
          `${day(1)}  Adorio1  Likes  0`,
          `${day(1)}  Adorio2  Likes  0`,
          ''].join('\n'));
        const csv = await host('counts', site.project, site.address, '--days', '1', '--csv');
        assert.equal(csv.stdout, `date,element,label,likes\r\n${day()},Adorio1,Likes,2\r\n${day()},Adorio2,Likes,-1\r\n`);
        const png = join(root.serverFolder('charts'), `${sites}.png`);
        const chart = await host('counts', site.project, site.address, '--days', '7', '--chart', png);
        assert.equal(chart.status, 0, chart.stderr);
        assert.equal(readFileSync(png).subarray(1, 4).toString(), 'PNG');
        if (storeName === 'the count file') {
          // Read from the publish folder as well, where the endpoint keeps the days.
          const local = await host('counts', site.project, site.folder, '--days', '1', '--csv');
          assert.equal(local.stdout, csv.stdout);
        }
      });

      test(`${storeName}: check tells a site that can count`, async () => {
        const site = await publishedSite(store());
        const checked = await host('check', site.address);
        assert.equal(checked.status, 0, checked.stderr);
        const reach = storeName === 'Redis' ? 'store: redis\nstore reachable: yes\n'
          : 'store: file\nfolder writable: yes\ncount file: none yet\n';
        assert.equal(checked.stdout, `${reach}version: 1.0.0\nid list: on\naddress limit: off\n`);
      });
    }

    test('check tells what keeps a site from counting, in one line', { skip: !runsAsRoot && 'needs a server of another user' }, async () => {
      const locked = await publishedSite();
      chownSync(locked.folder, 0, 0);
      chmodSync(locked.folder, 0o755);
      const away = await publishedSite(['--store', `redis://127.0.0.1:${await freePort()}/1`]);
      const cases = [
        [locked.address, CANNOT_WRITE],
        [away.address, 'the endpoint cannot reach its Redis store: check adorio_config.php and that Redis runs\n'],
      ];
      for (const [address, told] of cases) {
        const checked = await host('check', address);
        assert.equal(checked.status, 1, address);
        assert.equal(checked.stderr, `adorio-host: ${told}`);
      }
      const nobody = await host('check', `http://127.0.0.1:${await freePort()}/`);
      assert.equal(nobody.status, 1);
      assert.match(nobody.stderr, /^adorio-host: cannot read http:\/\/127\.0\.0\.1:\d+\/adorio_update\.php\?status: .*\n$/);
      assert.equal((await host('check', locked.folder)).status, 2);
    });
  });
}

test('counts --days takes 1 to 400 days, and not with the changes', async () => {
  const root = makeSiteRoot();
  try {
    const project = join(root.www, 'shop.prj');
    await host('new', project);
    for (const days of ['0', '401', 'x']) {
      assert.equal((await host('counts', project, root.www, '--days', days)).status, 2, days);
    }
    assert.equal((await host('counts', project, root.www, '--days', '3', '--prune')).status, 2);
    assert.equal((await host('counts', project, root.www, '--days', '400')).status, 0);
  } finally {
    root.remove();
  }
});
