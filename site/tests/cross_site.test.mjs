// A page of another site that makes the visitor's browser vote, in headless Chromium: two PHP
// servers on the same folders, the site on 127.0.0.1 and the other site on 127.0.0.2.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot, readCountFile, writeCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { builtClientScript } from './support/scripts.mjs';
import { publishPage } from './support/page.mjs';
import { launchChromium } from './support/browser.mjs';

const HIDDEN_VOTES = 10;
const WAIT_STEP_MS = 25;
const WAIT_STEPS = 200;

let root;
let site;
let otherSite;
let browser;
let clientScript;

before(async () => {
  root = makeSiteRoot();
  site = await startPhp(root);
  otherSite = await startPhp(root, { host: '127.0.0.2' });
  browser = await launchChromium();
  clientScript = builtClientScript();
});

after(async () => {
  await browser.close();
  await Promise.all([site.stop(), otherSite.stop()]);
  root.remove();
  clientScript.remove();
});

// Posts as a form would, so that no preflight stops the request before the server sees it.
function sendHiddenVotes(page, endpoint, count) {
  return page.evaluate(({ target, times }) => Promise.all(Array.from({ length: times }, () => fetch(target, {
    method: 'POST',
    mode: 'no-cors',
    credentials: 'include',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: 'id=box10',
  }))).then(() => times), { target: endpoint, times: count });
}

async function countFileBecomes(folder, expected) {
  for (let step = 0; step < WAIT_STEPS && readCountFile(folder) !== expected; step += 1) {
    await sleep(WAIT_STEP_MS);
  }
  assert.equal(readCountFile(folder), expected);
}

test('another site\'s page cannot vote in the visitor\'s name; the visitor\'s own click still counts', async () => {
  const folder = root.site('shop');
  publishPage(folder, clientScript.path);
  writeCountFile(folder, 'box1,5\r\n');
  writeFileSync(join(root.site('elsewhere'), 'index.html'), '<!DOCTYPE html><title>Elsewhere</title>');
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`${site.url}/shop/index.html`);
    await page.click('#box1');
    await countFileBecomes(folder, 'box1,6\r\n');

    await page.goto(`${otherSite.url}/elsewhere/index.html`);
    assert.equal(await sendHiddenVotes(page, `${site.url}/shop/adorio_update.php`, HIDDEN_VOTES), HIDDEN_VOTES);
    assert.equal(readCountFile(folder), 'box1,6\r\n');
    await page.goto(`${site.url}/shop/index.html`);
    await page.click('#box10');
    await countFileBecomes(folder, 'box1,6\r\nbox10,1\r\n');
    assert.equal(await page.evaluate(() => document.cookie), '', 'the session cookie is not for scripts');
  } finally {
    await context.close();
  }
});
