// A site published by the stand-in host, served by PHP and used in headless Chromium.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot, readCountFile } from '../../../site/tests/support/site_root.mjs';
import { startPhp } from '../../../site/tests/support/php_server.mjs';
import { launchChromium } from '../../../site/tests/support/browser.mjs';
import { waitFor } from '../../../site/tests/support/wait_for.mjs';

const HOST = process.env.ADORIO_HOST;
const DEMO_START_MS = 10000;
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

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

// A loopback port that nothing listens on just now.
async function freePort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// `adorio-host demo` in a fresh folder, in its own process group so that its PHP workers stop with it.
async function startDemo(dir) {
  const port = await freePort();
  const child = spawn(HOST, ['demo', '--port', String(port), '--dir', dir], { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stdout.setEncoding('utf8').on('data', (chunk) => { log += chunk; });
  child.stderr.setEncoding('utf8').on('data', (chunk) => { log += chunk; });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) process.kill(-child.pid, 'SIGTERM');
    await exited;
  };
  const url = `http://127.0.0.1:${port}/`;
  const deadline = Date.now() + DEMO_START_MS;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`the demo exited:\n${log}`);
    const reply = await fetch(url + 'index.html').catch(() => null);
    if (reply?.status === 200) break;
    if (Date.now() > deadline) {
      await stop();
      throw new Error(`the demo did not start:\n${log}`);
    }
    await sleep(100);
  }
  return { url, folder: join(dir, 'site'), stop };
}

// The page's buttons as the browser exposes them to assistive technology.
async function accessibleButtons(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const property = (node, name) => node.properties?.find((each) => each.name === name)?.value.value;
  return nodes
    .filter((node) => !node.ignored && node.role?.value === 'button')
    .map((node) => ({ name: node.name.value.replace(/\s+/g, ' '), pressed: property(node, 'pressed') }));
}

const DEMO_IDS = ['Adorio1', 'Adorio2', 'Adorio3', 'Adorio4', 'Adorio5'];
const DEMO_BUTTONS = ['0 Likes', '0 Thumbs up', "0 Don't miss it", '0 Stars', '0 Ionic likes'];

describe('the demo site', () => {
  let demo;
  let demoRoot;

  before(async () => {
    demoRoot = makeSiteRoot();
    demo = await startDemo(join(demoRoot.www, 'demo'));
  });

  after(async () => {
    await demo?.stop();
    demoRoot?.remove();
  });

  // A fresh browser on the demo page, noting its console errors and its reads of the count file.
  async function visit() {
    const context = await browser.newContext();
    const page = await context.newPage();
    const seen = { errors: [], reads: 0 };
    page.on('pageerror', (error) => seen.errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') seen.errors.push(`${message.text()} ${message.location().url}`);
    });
    page.on('request', (request) => {
      seen.reads += request.url().endsWith('/adorio_db.txt') ? 1 : 0;
    });
    await page.goto(demo.url);
    await page.waitForLoadState('networkidle');
    return { context, page, seen };
  }

  test('a fresh site: one read of the count file, and no console error but its 404', async () => {
    const { context, page, seen } = await visit();
    assert.equal(seen.reads, 1, 'five buttons, one read');
    assert.deepEqual(seen.errors, [`Failed to load resource: the server responded with a status of 404 (Not Found) ${demo.url}adorio_db.txt`]);
    const head = await page.evaluate(() => ({
      doctype: document.doctype?.name,
      lang: document.documentElement.lang,
      title: document.title,
      viewport: document.querySelector('meta[name="viewport"]')?.content,
      icon: document.querySelector('link[rel="icon"]')?.href.slice(0, 19),
      heading: document.querySelector('main h1')?.textContent,
      inMain: [...document.querySelectorAll('main [id^="Adorio"]')].map((button) => button.id),
    }));
    assert.deepEqual(head, {
      doctype: 'html', lang: 'en', title: 'Adorio demo', viewport: 'width=device-width, initial-scale=1',
      icon: 'data:image/svg+xml,', heading: 'Adorio demo', inMain: DEMO_IDS,
    });
    // Each button fills the box the demo project gives it: left, top, right, bottom.
    const rectangles = [[40, 100, 240, 140], [40, 170, 290, 220], [40, 250, 340, 300], [40, 330, 290, 370], [40, 400, 290, 440]];
    for (const [index, id] of DEMO_IDS.entries()) {
      const box = await page.locator(`#${id}`).boundingBox();
      assert.deepEqual([box.x, box.y, box.x + box.width, box.y + box.height], rectangles[index], id);
    }
    await context.close();
  });

  test('axe finds no serious or critical violation on the demo page', async () => {
    const { context, page } = await visit();
    await page.addScriptTag({ path: AXE });
    const { violations } = await page.evaluate(() => window.axe.run());
    const grave = violations
      .filter((violation) => ['serious', 'critical'].includes(violation.impact))
      .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
    assert.deepEqual(grave, []);
    assert.deepEqual(await accessibleButtons(page), DEMO_BUTTONS.map((name) => ({ name, pressed: 'false' })));
    await context.close();
  });

  test('Tab reaches every button in page order, with the browser\'s focus ring', async () => {
    const { context, page } = await visit();
    for (const id of DEMO_IDS) {
      await page.keyboard.press('Tab');
      const focus = await page.evaluate(() => ({
        id: document.activeElement.id,
        ring: document.activeElement.matches(':focus-visible') && getComputedStyle(document.activeElement).outlineStyle,
      }));
      assert.deepEqual(focus, { id, ring: 'auto' });
    }
    await context.close();
  });

  test('Enter likes and Space takes back, each outcome in the live label; pressed and liked survive a reload', async () => {
    const { context, page, seen } = await visit();
    // Every text the live label takes, in turn, while one key press runs a vote.
    const voteWithKey = async (key, outcome) => {
      await page.evaluate(() => {
        window.spoken = [];
        const label = document.querySelector('#Adorio2 .text');
        new MutationObserver(() => window.spoken.push(label.textContent.replace(/\s+/g, ' ').trim()))
          .observe(label, { childList: true, characterData: true, subtree: true });
      });
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.press(key);
      await waitFor(() => page.evaluate(() => window.spoken.length), 3, `${key}: voting, ${outcome}, resting`);
      assert.deepEqual(await page.evaluate(() => window.spoken), ['Voting...', outcome, 'Thumbs up']);
    };
    const marked = () => page.evaluate(() => {
      const button = document.getElementById('Adorio2');
      return [button.getAttribute('aria-pressed'), button.classList.contains('liked')];
    });

    await voteWithKey('Enter', 'Thanks, friend!');
    assert.deepEqual(await marked(), ['true', true]);
    assert.deepEqual((await accessibleButtons(page))[1], { name: '1 Thumbs up', pressed: 'true' });

    await page.reload();
    await page.waitForLoadState('networkidle');
    assert.deepEqual(await marked(), ['true', true], 'kept after a reload');
    assert.deepEqual((await accessibleButtons(page))[1], { name: '1 Thumbs up', pressed: 'true' });

    await voteWithKey(' ', 'Unliked');
    assert.deepEqual(await marked(), ['false', false]);
    assert.deepEqual((await accessibleButtons(page))[1], { name: '0 Thumbs up', pressed: 'false' });
    assert.equal(readCountFile(demo.folder), 'Adorio2,0\r\n');
    assert.deepEqual(seen.errors.filter((error) => !error.includes('404')), []);
    await context.close();
  });
});
