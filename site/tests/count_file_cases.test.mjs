// The endpoint (through PHP, voting and bringing the file into Redis) and the client script (in
// headless Chromium) read every count file of the shared cases as the host does.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, writeCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { Visitor } from './support/visitor.mjs';
import { builtClientScript } from './support/scripts.mjs';
import { launchChromium } from './support/browser.mjs';
import { countFileCases } from './support/count_file_cases.mjs';
import { redisCommand, startRedis, writeStoreConfig } from './support/redis_server.mjs';

const cases = countFileCases();

let root;
let server;
let newSite;
let browser;
let clientScript;
let redis;
let pages = 0;

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  server = await startPhp(root);
  browser = await launchChromium();
  clientScript = builtClientScript();
  redis = await startRedis(root.serverFolder('redis'));
});

after(async () => {
  await redis.stop();
  await browser.close();
  await server.stop();
  root.remove();
  clientScript.remove();
});

// Every byte percent-encoded, so that it reaches the endpoint as it stands in the file.
const formValue = (bytes) => [...bytes].map((byte) => `%${byte.charCodeAt(0).toString(16).padStart(2, '0')}`).join('');

// A like replies the count read plus one, an undo the count less one; an id without a record is
// counted anew by a like, and an undo takes nothing back.
function replies(count) {
  return count === null
    ? { like: '1', undo: '0' }
    : { like: String(BigInt(count) + 1n), undo: String(BigInt(count) - 1n) };
}

for (const { name, bytes, readings } of cases) {
  test(`the endpoint reads ${name}`, async () => {
    for (const [id, count] of readings) {
      for (const [vote, body] of [['like', `id=${formValue(id)}`], ['undo', `id=${formValue(id)}&undo=1`]]) {
        const { endpoint } = newSite(bytes);
        const answer = await new Visitor(server.url).post(endpoint, body);
        assert.deepEqual(answer, { status: 200, body: replies(count)[vote] }, `${vote} of ${JSON.stringify(id)}`);
      }
    }
  });
}

// The first request on an empty store brings the count file in; the store answers with the
// records it took, in the file's order.
for (const { name, bytes, readings } of cases) {
  test(`the endpoint brings into the shared store ${name}`, async () => {
    assert.equal(await redisCommand(redis.port, 'FLUSHDB'), '+OK');
    const { folder, endpoint } = newSite(bytes);
    writeStoreConfig(folder, redis.port, 0);
    const answer = await new Visitor(server.url).get(`${endpoint}?counts`);
    assert.equal(answer.status, 200);
    const stored = new Map(answer.body.split('\r\n').filter((line) => line !== '').map((line) => line.split(',')));
    assert.deepEqual(readings.map(([id]) => stored.get(id) ?? null), readings.map(([, count]) => count));
  });
}

const utf8 = (bytes) => Buffer.from(bytes, 'latin1').toString('utf8');
const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
const script = (text) => JSON.stringify(text).replace(/</g, '\\u003c');

// A page of one button for each id, in the markup the host publishes, with the count file beside it.
function newPage(bytes, ids) {
  pages += 1;
  const name = `page${pages}`;
  const folder = root.site(name);
  const buttons = ids.map((id) => `<div id="${attribute(id)}"><span class="icon"><svg viewBox="0 0 1024 1024"></svg></span>`
    + `<span class="count">0</span><span class="text">&nbsp;Likes</span></div>\n`
    + `<script>document.addEventListener('DOMContentLoaded', function () { adorio({ id: ${script(id)}, `
    + `likesText: 'Likes', thankyouText: 'Thank you!', votingText: 'Voting...', unlikedText: 'Unliked' }); });</script>\n`);
  writeFileSync(join(folder, 'index.html'), `<!DOCTYPE html>\n<html><head><meta charset="utf-8">\n`
    + `<script src="adorio.min.js"></script></head><body>\n${buttons.join('')}</body></html>\n`);
  copyFileSync(clientScript.path, join(folder, 'adorio.min.js'));
  writeCountFile(folder, bytes);
  return `/${name}/index.html`;
}

for (const { name, bytes, readings } of cases) {
  test(`the client script reads ${name}`, async () => {
    const ids = readings.map(([id]) => utf8(id));
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(server.url + newPage(bytes, ids));
      // Runs after every button has shown what it read.
      await page.evaluate(() => adorio.counts.then(() => null));
      const shown = await page.evaluate((all) => all.map((id) => document.getElementById(id).querySelector('.count').textContent), ids);
      assert.deepEqual(shown, readings.map(([, count]) => count ?? '0'));
    } finally {
      await context.close();
    }
  });
}
