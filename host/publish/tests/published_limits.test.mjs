// What publishing tells the endpoint: the ids of the buttons of every page published into the
// folder, and --per-address; on PHP's built-in server and on Apache with the published .htaccess.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, readCountFile } from '../../../site/tests/support/site_root.mjs';
import { startPhp } from '../../../site/tests/support/php_server.mjs';
import { APACHE_VARIANTS, startApache } from '../../../site/tests/support/apache.mjs';
import { startRedis } from '../../../site/tests/support/redis_server.mjs';
import { Visitor } from '../../../site/tests/support/visitor.mjs';

const HOST = process.env.ADORIO_HOST;
const INVALID = 'Invalid request';
const REFUSED = 'Please vote only once';

let root;
let php;
let apache;
let redis;
// Two projects whose buttons have ids of their own: Adorio2 on the shop's page, Adorio1 on the blog's.
let shop;
let blog;

function host(...args) {
  return execFileSync(HOST, args, { encoding: 'utf8' });
}

// Published into the site folder, owned by the server as an uploaded site would be.
function publish(project, name, ...options) {
  const folder = join(root.www, name);
  host('publish', project, folder, ...options);
  execFileSync('chown', ['-R', '--reference', root.www, folder]);
  return folder;
}

// Each like from a new client without a cookie, as a script that drops it sends them.
async function likes(url, folder, ids) {
  const replies = [];
  for (const id of ids) {
    replies.push((await new Visitor(url).post(`/${folder}/adorio_update.php`, `id=${id}`)).body);
  }
  return replies;
}

before(async () => {
  root = makeSiteRoot();
  shop = join(root.www, '..', 'shop.prj');
  blog = join(root.www, '..', 'blog.prj');
  host('new', shop);
  host('add', shop);
  host('add', shop);
  host('remove', shop, 'Adorio1');
  host('new', blog);
  host('add', blog);
  php = await startPhp(root);
  redis = await startRedis(root.serverFolder('redis'));
  apache = await startApache(root, APACHE_VARIANTS[0], { allowOverride: 'All' });
});

after(async () => {
  await apache?.stop();
  await redis?.stop();
  await php?.stop();
  root?.remove();
});

test('two pages published into one folder both count, and no id of neither', async () => {
  const folder = publish(shop, 'both');
  publish(blog, 'both');
  assert.deepEqual(await likes(php.url, 'both', ['Adorio2', 'Adorio1', 'Adorio7', 'adorio1']), ['1', '1', INVALID, INVALID]);
  assert.equal(readCountFile(folder), 'Adorio2,1\r\nAdorio1,1\r\n');
});

test('the endpoint alone, copied by hand, counts any id', async () => {
  const folder = publish(shop, 'published');
  const copied = root.site('copied');
  copyFileSync(join(folder, 'adorio_update.php'), join(copied, 'adorio_update.php'));
  assert.deepEqual(await likes(php.url, 'copied', ['Adorio7', 'Anything']), ['1', '1']);
});

test('--per-address 2: two likes of a button from one address count, the third is refused', async () => {
  const folder = publish(shop, 'limited', '--per-address', '2');
  assert.deepEqual(await likes(php.url, 'limited', ['Adorio2', 'Adorio2', 'Adorio2']), ['1', '2', REFUSED]);
  assert.equal(readCountFile(folder), 'Adorio2,2\r\n');
  for (const name of readdirSync(folder).filter((file) => file.startsWith('adorio_db.'))) {
    assert.ok(!readFileSync(join(folder, name), 'latin1').includes('127.0.0.1'), `${name} holds the address`);
  }
});

test('--per-address with a shared store', async () => {
  publish(shop, 'shared', '--per-address', '2', '--store', `redis://127.0.0.1:${redis.port}/3`);
  assert.deepEqual(await likes(apache.url, 'shared', ['Adorio2', 'Adorio2', 'Adorio2']), ['1', '2', REFUSED]);
});

test('Apache refuses what the endpoint keeps and reads beside the page, and serves the counts', async () => {
  publish(shop, 'guarded', '--per-address', '2');
  assert.deepEqual(await likes(apache.url, 'guarded', ['Adorio2']), ['1']);
  const kept = ['adorio_db.limits', 'adorio_db.limits.lock', 'adorio_db.lock', 'adorio_ids.php', 'adorio_config.php'];
  const statuses = await Promise.all(kept.map(async (name) => [name, (await fetch(`${apache.url}/guarded/${name}`)).status]));
  assert.deepEqual(statuses, kept.map((name) => [name, 403]));
  const counts = await fetch(`${apache.url}/guarded/adorio_db.txt`);
  assert.deepEqual([counts.status, await counts.text()], [200, 'Adorio2,1\r\n']);
});
