// The client script in headless Chromium, on the hand-made test page served by PHP.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { isDeepStrictEqual } from 'node:util';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeSiteRoot, readCountFile, writeCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { builtClientScript } from './support/scripts.mjs';
import { publishPage } from './support/page.mjs';
import { launchChromium } from './support/browser.mjs';

// The server lets browsers cache the count file, as many do; a reload must still show new counts.
const ROUTER = fileURLToPath(new URL('./support/cacheable_router.php', import.meta.url));
// "1box" and "a.b&c" are ids that no CSS selector can name as they stand.
const BUTTONS = ['box1', 'box10', 'quote', 'markup', '1box', 'a.b&c'];
const INSTALLED_AT = Date.parse('2026-01-01T00:00:00Z');
const PAUSED_AT = INSTALLED_AT + 60000;
const WAIT_STEP_MS = 25;
const WAIT_STEPS = 200;
const SCROLL_SETTLE_MS = 300;

const LIKES = '&nbsp;Likes';
const VOTING = '&nbsp;Voting...';
const THANKS = '&nbsp;Thank you!';
const UNLIKED = '&nbsp;Unliked';

let root;
let server;
let browser;
let clientScript;
let sites = 0;

before(async () => {
  root = makeSiteRoot();
  server = await startPhp(root, { router: ROUTER });
  browser = await launchChromium();
  clientScript = builtClientScript();
});

after(async () => {
  await browser.close();
  await server.stop();
  root.remove();
  clientScript.remove();
});

function newSite(countFile) {
  sites += 1;
  const name = `page${sites}`;
  const folder = root.site(name);
  publishPage(folder, clientScript.path);
  writeCountFile(folder, countFile);
  return { folder, path: `/${name}/index.html` };
}

async function waitFor(read, expected, what) {
  for (let step = 0; step < WAIT_STEPS && !isDeepStrictEqual(await read(), expected); step += 1) {
    await sleep(WAIT_STEP_MS);
  }
  assert.deepEqual(await read(), expected, what);
}

// Opens the page in a fresh browser context (its own storage and cookies) and pauses its clock
// once the count file has been read.
// `prepare` runs in the page before its own scripts.
async function openPage(url, { viewport, prepare } = {}) {
  const context = await browser.newContext({ viewport });
  if (prepare) {
    await context.addInitScript(prepare);
  }
  await context.clock.install({ time: INSTALLED_AT });
  const page = await context.newPage();
  const view = { page, votes: [], reads: 0, errors: [] };
  page.on('pageerror', (error) => view.errors.push(error.message));
  page.on('request', (request) => {
    if (request.url().endsWith('/adorio_update.php')) {
      view.votes.push({ body: request.postData(), type: request.headers()['content-type'] });
    }
  });
  // A read whose body the script leaves unread may end as failed; either way it is over.
  const settled = (request) => {
    view.reads += request.url().endsWith('/adorio_db.txt') ? 1 : 0;
  };
  page.on('requestfinished', settled);
  page.on('requestfailed', settled);
  view.load = async (reload) => {
    const before = view.reads;
    await (reload ? page.reload() : page.goto(url));
    await waitFor(() => view.reads > before, true, 'the count file read');
  };
  view.close = async () => {
    await context.close();
    assert.deepEqual(view.errors, [], 'no script error on the page');
  };
  await view.load(false);
  await page.clock.pauseAt(PAUSED_AT);
  return view;
}

// What a visitor sees of one button: label and count as markup, the busy class, the storage key.
function state(page, id) {
  return page.evaluate((buttonId) => {
    const button = document.getElementById(buttonId);
    return {
      label: button.querySelector('.text').innerHTML,
      count: button.querySelector('.count').innerHTML,
      busy: button.classList.contains('busy'),
      stored: localStorage.getItem(buttonId + '-adorio'),
    };
  }, id);
}

// What keyboard and screen reader users, and a site's own style sheet, get of one button.
function semantics(page, id) {
  return page.evaluate((buttonId) => {
    const button = document.getElementById(buttonId);
    const live = (element) => [element.getAttribute('aria-live'), element.getAttribute('aria-atomic')];
    return {
      role: button.getAttribute('role'),
      tabindex: button.getAttribute('tabindex'),
      pressed: button.getAttribute('aria-pressed'),
      liked: button.classList.contains('liked'),
      ariaBusy: button.getAttribute('aria-busy'),
      iconHidden: button.querySelector('svg').getAttribute('aria-hidden'),
      label: live(button.querySelector('.text')),
      count: live(button.querySelector('.count')),
    };
  }, id);
}

// A selector for any id, also one that is not a CSS identifier.
const byId = (id) => `[id="${id}"]`;

function shows(page, id, expected, what) {
  return waitFor(() => state(page, id), expected, what);
}

// Clicks, lets the delay before the request pass, and waits until the reply is shown.
async function vote(page, id, expected) {
  await page.click(byId(id));
  await page.clock.runFor(1000);
  await shows(page, id, expected, `reply shown on ${id}`);
}

test('each button shows its own count from the count file', async () => {
  const { path } = newSite('box10,12\r\nbox1, 3 \nquote,<i>5</i>,x\r\n');
  const view = await openPage(server.url + path);
  const expected = {
    box1: { label: LIKES, count: '3', busy: false, stored: null },
    box10: { label: LIKES, count: '12', busy: false, stored: null },
    quote: { label: "&nbsp;Don't", count: '&lt;i&gt;5&lt;/i&gt;', busy: false, stored: null },
    markup: { label: '&nbsp;<b>Likes</b>', count: '0', busy: false, stored: null },
    '1box': { label: LIKES, count: '0', busy: false, stored: null },
    'a.b&c': { label: LIKES, count: '0', busy: false, stored: null },
  };
  for (const id of BUTTONS) {
    assert.deepEqual(await state(view.page, id), expected[id], id);
  }
  await view.page.waitForLoadState('networkidle');
  assert.equal(view.reads, 1, 'the buttons share one read of the count file');
  await view.load(true);
  await view.page.waitForLoadState('networkidle');
  assert.equal(view.reads, 2, 'one more for the reloaded page');
  await view.close();
});

test('a button started after the count file was read still shows its count, from its first line', async () => {
  const { path } = newSite('box1,3\r\nlate,7\r\nlate,9\r\n');
  const view = await openPage(server.url + path);
  const late = await view.page.evaluate(async () => {
    const button = document.getElementById('box1').cloneNode(true);
    button.id = 'late';
    document.body.append(button);
    adorio({ id: 'late', likesText: 'Likes', thankyouText: 'Thanks', votingText: 'Voting', unlikedText: 'Unliked' });
    await adorio.counts;
    return button.querySelector('.count').textContent;
  });
  assert.equal(late, '7');
  assert.equal((await state(view.page, 'box1')).count, '3');
  await view.close();
});

// The endpoint takes a lone CR as a line end, as some editors write them.
test('each button shows its count from a count file whose lines end in a lone CR', async () => {
  const { path } = newSite('box10,12\rbox1,3\rquote,5\r');
  const view = await openPage(server.url + path);
  for (const [id, count] of [['box1', '3'], ['box10', '12'], ['quote', '5']]) {
    assert.equal((await state(view.page, id)).count, count, id);
  }
  await view.close();
});

test('ids that are no CSS identifier show their counts and vote, sent percent-encoded', async () => {
  const { folder, path } = newSite('a.b&c,5\r\n1box,2\r\n');
  const view = await openPage(server.url + path);
  const { page } = view;
  await shows(page, '1box', { label: LIKES, count: '2', busy: false, stored: null });
  await shows(page, 'a.b&c', { label: LIKES, count: '5', busy: false, stored: null });
  await vote(page, '1box', { label: THANKS, count: '3', busy: true, stored: 'true' });
  await vote(page, 'a.b&c', { label: THANKS, count: '6', busy: true, stored: 'true' });
  await page.clock.runFor(1500);
  await vote(page, 'a.b&c', { label: UNLIKED, count: '5', busy: true, stored: null });
  assert.deepEqual(view.votes.map((sent) => sent.body), ['id=1box', 'id=a.b%26c', 'id=a.b%26c&undo=1']);
  assert.equal(readCountFile(folder), 'a.b&c,5\r\n1box,3\r\n');
  await view.close();
});

test('every button shows 0 before the first like', async () => {
  const { path } = newSite(null);
  const view = await openPage(server.url + path);
  for (const id of BUTTONS) {
    assert.equal((await state(view.page, id)).count, '0', id);
  }
  await view.close();
});

test('a double click runs one vote through its labels and delays', async () => {
  const { folder, path } = newSite(null);
  const view = await openPage(server.url + path);
  const { page } = view;
  await page.dblclick('#box1');
  assert.deepEqual(await state(page, 'box1'), { label: VOTING, count: '0', busy: true, stored: null });
  assert.equal(await page.isVisible('#box1 .count'), false, 'the count is hidden while busy');
  await page.clock.runFor(999);
  await sleep(200);
  assert.deepEqual(view.votes, [], 'no request before 1000 ms');
  await page.clock.runFor(1);
  await shows(page, 'box1', { label: THANKS, count: '1', busy: true, stored: 'true' });
  await page.click('#box1');
  await page.clock.runFor(1499);
  assert.deepEqual(await state(page, 'box1'), { label: THANKS, count: '1', busy: true, stored: 'true' });
  await page.clock.runFor(1);
  assert.deepEqual(await state(page, 'box1'), { label: LIKES, count: '1', busy: false, stored: 'true' });
  assert.deepEqual(view.votes, [{ body: 'id=box1', type: 'application/x-www-form-urlencoded' }]);
  assert.equal(readCountFile(folder), 'box1,1\r\n');
  await view.close();
});

test('the next click takes the like back, also after a reload', async () => {
  const { folder, path } = newSite('box1,4\r\n');
  const view = await openPage(server.url + path);
  const { page } = view;
  await vote(page, 'box1', { label: THANKS, count: '5', busy: true, stored: 'true' });
  await page.clock.runFor(1500);
  await view.load(true);
  assert.deepEqual(await state(page, 'box1'), { label: LIKES, count: '5', busy: false, stored: 'true' });
  await vote(page, 'box1', { label: UNLIKED, count: '4', busy: true, stored: null });
  await page.clock.runFor(1500);
  assert.deepEqual(await state(page, 'box1'), { label: LIKES, count: '4', busy: false, stored: null });
  assert.deepEqual(view.votes.map((sent) => sent.body), ['id=box1', 'id=box1&undo=1']);
  assert.equal(readCountFile(folder), 'box1,4\r\n');
  await view.close();
});

test('an undo remembered from an earlier visit can take the count below zero', async () => {
  const { folder, path } = newSite('box1,0\r\n');
  const view = await openPage(server.url + path);
  await view.page.evaluate(() => localStorage.setItem('box1-adorio', 'true'));
  await vote(view.page, 'box1', { label: UNLIKED, count: '-1', busy: true, stored: null });
  assert.equal(readCountFile(folder), 'box1,-1\r\n');
  await view.close();
});

test('a like that storage forgot but the session remembers is refused', async () => {
  const { folder, path } = newSite(null);
  const view = await openPage(server.url + path);
  const { page } = view;
  await vote(page, 'box1', { label: THANKS, count: '1', busy: true, stored: 'true' });
  await page.clock.runFor(1500);
  await page.evaluate(() => localStorage.removeItem('box1-adorio'));
  const refused = { label: 'Please vote only once', count: '1', busy: true, stored: null };
  await vote(page, 'box1', refused);
  await page.clock.runFor(999);
  assert.deepEqual(await state(page, 'box1'), refused);
  await page.clock.runFor(1);
  assert.deepEqual(await state(page, 'box1'), { label: LIKES, count: '1', busy: false, stored: null });
  assert.equal(readCountFile(folder), 'box1,1\r\n');
  await view.close();
});

test('a browser that refuses storage still likes and returns to rest', async () => {
  const { folder, path } = newSite(null);
  const context = await browser.newContext();
  await context.addInitScript(() => {
    for (const name of ['getItem', 'setItem', 'removeItem']) {
      Storage.prototype[name] = () => {
        throw new DOMException('storage refused', 'SecurityError');
      };
    }
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + path);
  const button = () => page.evaluate(() => {
    const box = document.getElementById('box1');
    const label = box.querySelector('.text').innerHTML;
    return { label, count: box.querySelector('.count').textContent, busy: box.classList.contains('busy') };
  });
  await page.click('#box1');
  await waitFor(button, { label: THANKS, count: '1', busy: true }, 'the like is thanked');
  await waitFor(button, { label: LIKES, count: '1', busy: false }, 'back at rest');
  assert.equal(readCountFile(folder), 'box1,1\r\n');
  assert.deepEqual(errors, []);
  await context.close();
});

// Endpoints that do not count: [what, their script, the label shown for 1000 ms].
const failingEndpoints = [
  ['an endpoint answering 500', "<?php http_response_code(500); echo '7';", 'AJAX failed'],
  ['a reply holding markup', "<?php echo '<b>Closed</b>';", '&lt;b&gt;Closed&lt;/b&gt;'],
];

async function showsFailure(view, label) {
  const { page } = view;
  const failed = { label, count: '0', busy: true, stored: null };
  await vote(page, 'box1', failed);
  const { pressed, liked, ariaBusy } = await semantics(page, 'box1');
  assert.deepEqual({ pressed, liked, ariaBusy }, { pressed: 'false', liked: false, ariaBusy: null }, 'not pending, not liked');
  await page.clock.runFor(999);
  assert.deepEqual(await state(page, 'box1'), failed);
  await page.clock.runFor(1);
  assert.deepEqual(await state(page, 'box1'), { label: LIKES, count: '0', busy: false, stored: null });
}

for (const [what, script, label] of failingEndpoints) {
  test(`${what} shows ${label} and then the resting label`, async () => {
    const { folder, path } = newSite(null);
    writeFileSync(join(folder, 'adorio_update.php'), script);
    const view = await openPage(server.url + path);
    await showsFailure(view, label);
    await view.close();
  });
}

// Holds the vote far beyond the client's wait for a reply.
const SILENT_ENDPOINT = '<?php sleep(30);';

test('an endpoint that never answers shows AJAX failed after 10 s, and then the resting label', async () => {
  const { folder, path } = newSite(null);
  writeFileSync(join(folder, 'adorio_update.php'), SILENT_ENDPOINT);
  const view = await openPage(server.url + path);
  const { page } = view;
  await page.click('#box1');
  await page.clock.runFor(1000);
  await waitFor(() => view.votes.length, 1, 'the vote is sent');
  await page.clock.runFor(9999);
  await sleep(200);
  assert.deepEqual(await state(page, 'box1'), { label: VOTING, count: '0', busy: true, stored: null });
  await page.clock.runFor(1);
  await shows(page, 'box1', { label: 'AJAX failed', count: '0', busy: true, stored: null });
  await page.clock.runFor(1000);
  assert.deepEqual(await state(page, 'box1'), { label: LIKES, count: '0', busy: false, stored: null });
  await view.close();
});

test('a server that is gone shows AJAX failed and then the resting label', async () => {
  const { path } = newSite(null);
  const doomed = await startPhp(root);
  const view = await openPage(doomed.url + path);
  await doomed.stop();
  await showsFailure(view, 'AJAX failed');
  await view.close();
});

test('several buttons vote independently, with the labels the head script wrote', async () => {
  const { folder, path } = newSite('box1,2\r\nbox10,7\r\n');
  const view = await openPage(server.url + path);
  const { page } = view;
  for (const id of ['box1', 'quote', 'markup']) {
    await page.click(`#${id}`);
  }
  await page.clock.runFor(1000);
  await shows(page, 'box1', { label: THANKS, count: '3', busy: true, stored: 'true' });
  await shows(page, 'quote', { label: THANKS, count: '1', busy: true, stored: 'true' });
  await shows(page, 'markup', { label: '&nbsp;<i>Thanks</i>', count: '1', busy: true, stored: 'true' });
  assert.deepEqual(await state(page, 'box10'), { label: LIKES, count: '7', busy: false, stored: null });
  await page.clock.runFor(1500);
  assert.deepEqual(await state(page, 'quote'), { label: "&nbsp;Don't", count: '1', busy: false, stored: 'true' });
  assert.deepEqual(await state(page, 'markup'), { label: '&nbsp;<b>Likes</b>', count: '1', busy: false, stored: 'true' });
  await vote(page, 'box1', { label: UNLIKED, count: '2', busy: true, stored: null });
  assert.deepEqual(await state(page, 'quote'), { label: "&nbsp;Don't", count: '1', busy: false, stored: 'true' });
  const file = readCountFile(folder);
  assert.ok(file === 'box1,2\r\nbox10,7\r\nquote,1\r\nmarkup,1\r\n' || file === 'box1,2\r\nbox10,7\r\nmarkup,1\r\nquote,1\r\n', file);
  await view.close();
});

const RESTING = {
  role: 'button', tabindex: '0', pressed: 'false', liked: false, ariaBusy: null, iconHidden: 'true',
  label: ['polite', 'true'], count: ['polite', 'true'],
};
const LIKED = { ...RESTING, pressed: 'true', liked: true };

test('a button is a toggle button whose pressed state and class follow the stored like', async () => {
  const { path } = newSite('box1,4\r\n');
  // A like kept from an earlier visit, and a site that gave one button a place in the tab order itself.
  const prepare = () => {
    localStorage.setItem('box10-adorio', 'true');
    document.addEventListener('DOMContentLoaded', () => document.getElementById('quote').setAttribute('tabindex', '3'));
  };
  const view = await openPage(server.url + path, { prepare });
  const { page } = view;
  assert.deepEqual(await semantics(page, 'box1'), RESTING);
  assert.deepEqual(await semantics(page, 'box10'), LIKED);
  assert.deepEqual(await semantics(page, 'quote'), { ...RESTING, tabindex: '3' });

  // [the label that answers the vote, the button while the vote is pending, and after the reply]
  const steps = [
    [THANKS, RESTING, LIKED],
    [UNLIKED, LIKED, RESTING],
  ];
  for (const [label, pending, after] of steps) {
    await page.click('#box1');
    assert.deepEqual(await semantics(page, 'box1'), { ...pending, ariaBusy: 'true' }, `pending before ${label}`);
    await page.clock.runFor(1000);
    await waitFor(() => state(page, 'box1').then((shown) => shown.label), label, label);
    assert.deepEqual(await semantics(page, 'box1'), after, `after ${label}`);
    await page.clock.runFor(1500);
  }
  await view.close();
});

test('Enter clicks when pressed, Space when released, and Space does not scroll the page', async () => {
  const { path } = newSite(null);
  const view = await openPage(server.url + path, { viewport: { width: 400, height: 100 } });
  const { page } = view;
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'box1');
  await page.keyboard.press('a');
  assert.equal((await state(page, 'box1')).label, LIKES, 'another key does nothing');
  await page.keyboard.down(' ');
  assert.equal((await state(page, 'box1')).label, LIKES, 'nothing until Space is released');
  await page.keyboard.up(' ');
  assert.equal((await state(page, 'box1')).label, VOTING);
  // The browser scrolls smoothly, in its own time: long enough to see a scroll that began.
  await sleep(SCROLL_SETTLE_MS);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
  await page.clock.runFor(1000);
  await shows(page, 'box1', { label: THANKS, count: '1', busy: true, stored: 'true' });
  await page.clock.runFor(1500);
  await page.keyboard.down('Enter');
  assert.equal((await state(page, 'box1')).label, VOTING, 'Enter clicks at once');
  await page.keyboard.up('Enter');
  await page.clock.runFor(1000);
  await shows(page, 'box1', { label: UNLIKED, count: '0', busy: true, stored: null });
  assert.deepEqual(view.votes.map((sent) => sent.body), ['id=box1', 'id=box1&undo=1']);
  await view.close();
});
