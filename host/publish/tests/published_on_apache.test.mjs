// Sites published by the stand-in host on Apache 2.4 as Debian ships it (no mod_rewrite), in
// headless Chromium: with the count file, with a shared store behind a password, under a strict
// Content-Security-Policy, and with a font name that tries to leave its style sheet.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot, ownedByServer, readCountFile } from '../../../site/tests/support/site_root.mjs';
import { APACHE_VARIANTS, startApache } from '../../../site/tests/support/apache.mjs';
import { startRedis } from '../../../site/tests/support/redis_server.mjs';
import { launchChromium } from '../../../site/tests/support/browser.mjs';
import { waitFor } from '../../../site/tests/support/wait_for.mjs';

const HOST = process.env.ADORIO_HOST;
const PASSWORD = 'n0t-in-the-page';
const HOSTILE_FONT = 'Arial;}</style><script>alert(5)</script><style>{';
// Only the site's own script files run on the strict sites.
const STRICT_POLICY = `<If "%{REQUEST_URI} =~ m#^/strict#">
    Header set Content-Security-Policy "script-src 'self'"
  </If>`;

let root;
let redis;
let browser;
let project;
const servers = {};

function host(...args) {
  return execFileSync(HOST, args, { encoding: 'utf8' });
}

// Published into a fresh site folder, owned by the server as an uploaded site would be.
function publish(name, ...options) {
  const folder = root.site(name);
  host('publish', project, folder, ...options, '--folders', 'js|js');
  execFileSync('chown', ['-R', '--reference', folder, folder]);
  return folder;
}

before(async () => {
  root = makeSiteRoot();
  project = join(root.www, '..', 'shop.prj');
  host('new', project);
  host('add', project);
  host('add', project, `FontName=${HOSTILE_FONT}`, 'LikesText=Second');
  redis = await startRedis(root.serverFolder('redis'), { settings: ['--requirepass', PASSWORD] });
  // prefork reads each folder's .htaccess; event, as Debian's default site, ignores them.
  for (const [variant, allowOverride] of [[APACHE_VARIANTS[0], 'All'], [APACHE_VARIANTS[1], 'None']]) {
    servers[variant] = await startApache(root, variant, { allowOverride, directives: [STRICT_POLICY] });
  }
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  for (const server of Object.values(servers)) {
    await server.stop();
  }
  await redis?.stop();
  root?.remove();
});


// A fresh browser on the page, noting script errors, refused scripts, dialogs and the page's status.
async function visit(url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const seen = { problems: [] };
  page.on('pageerror', (error) => seen.problems.push(error.message));
  page.on('dialog', (dialog) => {
    seen.problems.push(`dialog: ${dialog.message()}`);
    dialog.dismiss();
  });
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().includes('404')) seen.problems.push(message.text());
  });
  seen.status = (await page.goto(url)).status();
  return { context, page, seen };
}

const count = (page, id) => () => page.textContent(`#${id} .count`);

async function likeAndReload(page, id, before, after) {
  await waitFor(count(page, id), before, `${id} shows its count`);
  await page.click(`#${id}`);
  await waitFor(count(page, id), after, `${id} counted`);
  await page.reload();
  await waitFor(count(page, id), after, `${id} after a reload`);
}

for (const variant of APACHE_VARIANTS) {
  test(`${variant}: a site with a shared store behind a password shows the store's counts`, async () => {
    const name = `shared-${variant.replace(/[^a-z]/g, '')}`;
    const folder = publish(name, '--store', `redis://:${PASSWORD}@127.0.0.1:${redis.port}/${variant === APACHE_VARIANTS[0] ? 1 : 2}`);
    // A count file from before the store, brought into it on the first request, then frozen.
    writeFileSync(join(folder, 'adorio_db.txt'), 'Adorio1,4\r\n');
    ownedByServer(join(folder, 'adorio_db.txt'));
    const { context, page, seen } = await visit(`${servers[variant].url}/${name}/index.html`);
    assert.equal(seen.status, 200);
    await likeAndReload(page, 'Adorio1', '4', '5');
    await likeAndReload(page, 'Adorio2', '0', '1');
    assert.equal(readCountFile(folder), 'Adorio1,4\r\n', 'the old file is left as it was');
    assert.deepEqual(seen.problems, []);
    await context.close();
    for (const file of ['index.html', 'adorio_config.php', '.htaccess']) {
      const served = await (await fetch(`${servers[variant].url}/${name}/${file}`)).text();
      assert.ok(!served.includes(PASSWORD), `${file} as served`);
    }
    for (const file of ['index.html', '.htaccess']) {
      assert.ok(!readFileSync(join(folder, file), 'latin1').includes(PASSWORD), file);
    }
  });

  test(`${variant}: a site with the count file, and one under script-src 'self', count; a hostile font name runs nothing`, async () => {
    for (const [name, options] of [[`file-${variant.replace(/[^a-z]/g, '')}`, []], [`strict-${variant.replace(/[^a-z]/g, '')}`, ['--csp']]]) {
      const folder = publish(name, ...options);
      const { context, page, seen } = await visit(`${servers[variant].url}/${name}/index.html`);
      await likeAndReload(page, 'Adorio2', '0', '1');
      assert.equal(readCountFile(folder), 'Adorio2,1\r\n', name);
      const font = await page.evaluate(() => getComputedStyle(document.getElementById('Adorio2')).fontFamily);
      assert.equal(font, `"${HOSTILE_FONT}"`, `${name}: the name is one font family`);
      assert.deepEqual(seen.problems, [], name);
      await context.close();
    }
  });
}

// With mod_rewrite on and the folder's .htaccess allowed, the count file's own address is the store's.
test('with mod_rewrite, adorio_db.txt of a shared store\'s site is served from the store', async () => {
  const rewriting = await startApache(root, APACHE_VARIANTS[0], { allowOverride: 'FileInfo', modules: ['rewrite'] });
  try {
    const name = 'rewritten';
    const folder = publish(name, '--store', `redis://:${PASSWORD}@127.0.0.1:${redis.port}/3`);
    writeFileSync(join(folder, 'adorio_db.txt'), 'Adorio1,4\r\n');
    ownedByServer(join(folder, 'adorio_db.txt'));
    const vote = await fetch(`${rewriting.url}/${name}/adorio_update.php`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: 'id=Adorio1',
    });
    assert.equal(await vote.text(), '5');
    const counts = await fetch(`${rewriting.url}/${name}/adorio_db.txt`);
    assert.deepEqual([counts.status, await counts.text()], [200, 'Adorio1,5\r\n']);
    assert.equal(readCountFile(folder), 'Adorio1,4\r\n');
  } finally {
    await rewriting.stop();
  }
});

// The endpoint's lock and journals, and a new count file while it is written, show who voted on
// what when: the published .htaccess refuses them wherever Apache reads it (AllowOverride
// FileInfo is enough), and the count file is served as before.
test('a published site refuses the files the endpoint keeps beside the count file', async () => {
  const fileInfo = await startApache(root, APACHE_VARIANTS[0], { allowOverride: 'FileInfo' });
  try {
    for (const [name, url] of [['refusing-all', servers[APACHE_VARIANTS[0]].url], ['refusing-fileinfo', fileInfo.url]]) {
      const folder = publish(name);
      const votes = await Promise.all(Array.from({ length: 8 }, () => fetch(`${url}/${name}/adorio_update.php`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
        body: 'id=Adorio1',
      }).then((response) => response.text())));
      assert.deepEqual(votes.map(Number).sort((a, b) => a - b), [1, 2, 3, 4, 5, 6, 7, 8]);
      // As a holder killed while it wrote, or while it started a new journal, leaves them.
      const kept = ['adorio_db.journal', 'adorio_db.lock', 'adorio_db.journal.old', 'adorio_db.0123456789abcdef.tmp'];
      for (const file of kept.slice(2)) writeFileSync(join(folder, file), 'Adorio1,3\r\n');
      const statuses = await Promise.all(kept.map(async (file) => [file, (await fetch(`${url}/${name}/${file}`)).status]));
      assert.deepEqual(statuses, kept.map((file) => [file, 403]), name);
      const counts = await fetch(`${url}/${name}/adorio_db.txt`);
      assert.deepEqual([counts.status, await counts.text()], [200, 'Adorio1,8\r\n'], name);
    }
  } finally {
    await fileInfo.stop();
  }
});

test('the described inline head block is refused under script-src \'self\', so the option is needed', async () => {
  const name = 'strict-described';
  publish(name);
  const { context, page, seen } = await visit(`${servers[APACHE_VARIANTS[0]].url}/${name}/index.html`);
  await page.waitForLoadState('networkidle');
  assert.ok(seen.problems.some((problem) => problem.includes('Content Security Policy')), seen.problems.join('\n'));
  await page.click('#Adorio1');
  await sleep(300);
  assert.equal(await page.innerHTML('#Adorio1 .text'), '&nbsp;Likes', 'the button does not start');
  await context.close();
});
