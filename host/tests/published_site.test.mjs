// A site published by the stand-in host, served by PHP and used in headless Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot, readCountFile } from '../../site/tests/support/site_root.mjs';
import { startPhp } from '../../site/tests/support/php_server.mjs';
import { launchChromium } from '../../site/tests/support/browser.mjs';

const HOST = process.env.ADORIO_HOST;
const WAIT_STEP_MS = 25;
const WAIT_STEPS = 400;

let root;
let server;
let browser;
let site;

function host(...args) {
  return execFileSync(HOST, args, { encoding: 'utf8' });
}

before(async () => {
  root = makeSiteRoot();
  const project = join(root.www, '..', 'shop.prj');
  host('new', project);
  host('add', project);
  host('add', project, "LikesText=Don't", "ThankyouText=It's <b>done</b>", 'IconName=thumbs-up');
  host('add', project, 'LikesText=Second', 'IconLibrary=Material Icons', 'IconName=favorite');
  site = root.site('shop');
  host('publish', project, site, '--folders', 'js|js');
  server = await startPhp(root);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  root?.remove();
});

async function waitFor(read, expected, what) {
  let seen;
  for (let step = 0; step < WAIT_STEPS; step += 1) {
    seen = await read();
    if (seen === expected) return;
    await sleep(WAIT_STEP_MS);
  }
  assert.equal(seen, expected, what);
}

const count = (page, id) => () => page.textContent(`#${id} .count`);
const label = (page, id) => () => page.innerHTML(`#${id} .text`);

test('the published page holds the scripts where its head names them', () => {
  assert.ok(existsSync(join(site, 'js', 'adorio.min.js')));
  assert.ok(existsSync(join(site, 'adorio_update.php')));
  assert.equal(readCountFile(site), null);
});

test('a visitor likes, takes the like back, and a reload keeps the counts', async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}/shop/index.html`);
  await waitFor(count(page, 'Adorio1'), '0', 'no likes yet');

  await page.click('#Adorio1');
  await waitFor(label(page, 'Adorio1'), '&nbsp;Voting...', 'voting');
  await waitFor(count(page, 'Adorio1'), '1', 'the like counted');
  await waitFor(label(page, 'Adorio1'), '&nbsp;Thank you!', 'thanked');
  await waitFor(label(page, 'Adorio1'), '&nbsp;Likes', 'resting again');

  await page.click('#Adorio1');
  await waitFor(count(page, 'Adorio1'), '0', 'the like taken back');
  await waitFor(label(page, 'Adorio1'), '&nbsp;Unliked', 'unliked');

  // The label with an apostrophe still starts its button, and markup in a label stays markup.
  await page.click('#Adorio2');
  await waitFor(count(page, 'Adorio2'), '1', 'the second button counts on its own');
  await waitFor(label(page, 'Adorio2'), "&nbsp;It's <b>done</b>", 'its own thank-you');
  await waitFor(label(page, 'Adorio2'), '&nbsp;Don\'t', 'its own resting label');
  assert.equal(await page.textContent('#Adorio3 .count'), '0');

  await page.reload();
  await waitFor(count(page, 'Adorio2'), '1', 'kept after a reload');
  await waitFor(count(page, 'Adorio1'), '0', 'kept after a reload');
  assert.equal(readCountFile(site), 'Adorio1,0\r\nAdorio2,1\r\n');
  assert.deepEqual(errors, []);
  await page.close();
});
