// The endpoint on Apache 2.4 as Debian ships it: prefork with mod_php, and event with php-fpm,
// with the count file and with the shared store.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, readCountFile } from './support/site_root.mjs';
import { APACHE_VARIANTS, startApache } from './support/apache.mjs';
import { startRedis, writeStoreConfig } from './support/redis_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { UPDATE_PHP } from './support/scripts.mjs';
import { stopAll } from './support/stop_all.mjs';

const REFUSED = 'Please vote only once';
const NOT_UPDATED = 'Failed to update the database.';
const INVALID = 'Invalid request';
// Past the endpoint's 5 s wait for the count file's lock, with room for a busy machine.
const GIVE_UP_MS = 8000;
const HOLD_SECONDS = 7;
// Requests to sites whose name begins so come, as far as PHP can tell, over HTTPS.
const HTTPS_SITES = 'SetEnvIf Request_URI "^/https" HTTPS=on';

let root;
let redis;
let newSite;
let databases = 0;
const servers = {};

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  redis = await startRedis(root.serverFolder('redis'));
  for (const variant of APACHE_VARIANTS) {
    servers[variant] = await startApache(root, variant, { directives: [HTTPS_SITES] });
  }
});

after(() => stopAll(...Object.values(servers).map((server) => () => server.stop()), () => redis?.stop(), () => root.remove()));

const stores = {
  file: (site) => site,
  redis: (site) => {
    databases += 1;
    writeStoreConfig(site.folder, redis.port, databases);
    return site;
  },
};

async function post(visitor, path, body) {
  const answer = await visitor.post(path, body, { signal: AbortSignal.timeout(GIVE_UP_MS) });
  assert.equal(answer.status, 200);
  return answer.body;
}

// [visitor, POST body, reply]
const votes = [
  ['a', 'id=box1', '5'],
  ['a', 'id=box1', REFUSED],
  ['a', 'id=box1&undo=1', '4'],
  ['a', 'id=box1&undo=1', REFUSED],
  ['b', 'id=box1&undo=1', '3'],
  ['b', 'id=box2', '1'],
  ['b', 'id=%20box2%09', REFUSED],
  ['b', 'id=box%7C2', INVALID],
  ['b', 'id=', INVALID],
];

for (const variant of APACHE_VARIANTS) {
  for (const [store, made] of Object.entries(stores)) {
    test(`${variant}, ${store}: the described replies and session rules`, async () => {
      const { folder, endpoint } = made(newSite('box1,4\r\n'));
      const visitors = { a: new Visitor(servers[variant].url), b: new Visitor(servers[variant].url) };
      for (const [who, body, reply] of votes) {
        assert.equal(await post(visitors[who], endpoint, body), reply, body);
      }
      assert.equal(readCountFile(folder), store === 'file' ? 'box1,3\r\nbox2,1\r\n' : 'box1,4\r\n');
    });

    // "a" followed by "unliked" is also "aun" followed by "liked".
    test(`${variant}, ${store}: the votes of ids that end like the words of the session are kept apart`, async () => {
      const { endpoint } = made(newSite('a,0\r\naun,0\r\n'));
      const visitor = new Visitor(servers[variant].url);
      assert.equal(await post(visitor, endpoint, 'id=a'), '1');
      assert.equal(await post(visitor, endpoint, 'id=aun&undo=1'), '-1');
      assert.equal(await post(visitor, endpoint, 'id=aun'), '0');
      assert.equal(await post(visitor, endpoint, 'id=aun'), REFUSED);
      assert.equal(await post(visitor, endpoint, 'id=a'), REFUSED);
    });

    test(`${variant}, ${store}: a session id the visitor chose is replaced by one of the server's`, async () => {
      const { endpoint } = made(newSite('box1,4\r\n'));
      const chosen = 'chosen0by0another0visitor0000001';
      const visitor = new Visitor(servers[variant].url);
      visitor.cookies.set('PHPSESSID', chosen);
      assert.equal(await post(visitor, endpoint, 'id=box1'), '5');
      const given = visitor.cookies.get('PHPSESSID');
      assert.notEqual(given, chosen);
      assert.match(given, /^[0-9a-zA-Z,-]{22,}$/);
      assert.equal(await post(visitor, endpoint, 'id=box1'), REFUSED, 'the given session is kept');
      const cookie = visitor.setCookieLines.join('\n');
      assert.doesNotMatch(cookie, /secure/i, 'over plain HTTP the cookie is not Secure');
    });
  }

  test(`${variant}: over HTTPS the session cookie is Secure`, async () => {
    const name = `https-${variant.replace(/[^a-z]/g, '')}`;
    copyFileSync(UPDATE_PHP, join(root.site(name), 'adorio_update.php'));
    const visitor = new Visitor(servers[variant].url);
    assert.equal(await post(visitor, `/${name}/adorio_update.php`, 'id=box1'), '1');
    const attributes = visitor.setCookieLines[0].split(';').map((attribute) => attribute.trim().toLowerCase());
    assert.ok(attributes.includes('secure'), visitor.setCookieLines[0]);
    assert.ok(attributes.includes('httponly'));
  });

  // Another page of the site holds the visitor's session (a slow report, say).
  test(`${variant}: a vote waits for the visitor's session no longer than for the count file`, async () => {
    const { folder, name, endpoint } = newSite('box1,4\r\n');
    writeFileSync(join(folder, 'hold_session.php'), `<?php
session_start();
$_SESSION['report'] = 'done';
sleep(${HOLD_SECONDS});
`);
    const visitor = new Visitor(servers[variant].url);
    assert.equal(await post(visitor, endpoint, 'id=box2&undo=1'), '0', 'a session to share');
    const holding = visitor.get(`/${name}/hold_session.php`);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const started = Date.now();
    assert.equal(await post(visitor, endpoint, 'id=box1'), NOT_UPDATED);
    const waited = Date.now() - started;
    assert.ok(waited >= 4500 && waited < GIVE_UP_MS, `${waited} ms`);
    await holding;
    assert.equal(await post(visitor, endpoint, 'id=box1'), '5', 'the vote that was not taken is taken now');
    assert.equal(await post(visitor, endpoint, 'id=box2&undo=1'), REFUSED, 'the session kept its votes');
    assert.equal(readCountFile(folder), 'box1,5\r\n');
  });

  // One visitor's likes of several buttons at once while another request holds the count file's
  // lock: each waits for the session only as long as another takes to check it, never for the
  // count file behind it.
  test(`${variant}: a visitor's votes at once wait no longer than the count file's lock`, async () => {
    const { folder, name, endpoint } = newSite('box1,4\r\n');
    writeFileSync(join(folder, 'hold.php'), `<?php
$lock = fopen(__DIR__ . '/adorio_db.lock', 'c');
flock($lock, LOCK_EX);
echo 'held';
flush();
sleep(${HOLD_SECONDS});
`);
    const visitor = new Visitor(servers[variant].url);
    assert.equal(await post(visitor, endpoint, 'id=box2&undo=1'), '0', 'a session to share');
    const holding = fetch(`${servers[variant].url}/${name}/hold.php`).then((response) => response.text());
    await new Promise((resolve) => setTimeout(resolve, 300));
    const started = Date.now();
    const replies = await Promise.all(Array.from({ length: 6 }, (_, index) => post(visitor, endpoint, `id=box${index + 3}`)));
    const waited = Date.now() - started;
    assert.deepEqual(replies, Array(6).fill(NOT_UPDATED));
    assert.ok(waited < GIVE_UP_MS, `${waited} ms`);
    assert.equal(await holding, 'held');
    assert.equal(readCountFile(folder), 'box1,4\r\n');
  });
}
