// How long the client script takes to show every button's count from a large count file, for a
// page of 1 and of 200 buttons, in headless Chromium. With ADORIO_MIN_JS another build of the
// client (an older one, say) is measured instead of the current one.
// Usage: node bench/site/client_counts.mjs
import { writeFileSync, copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startPhp } from '../../site/tests/support/php_server.mjs';
import { builtClientScript } from '../../site/tests/support/scripts.mjs';
import { launchChromium } from '../../site/tests/support/browser.mjs';

const LINES = 100000;
const PAGES = [1, 200];
const RUNS = 7;

// Buttons whose records stand at the end of the file, each started as the head block starts it.
function page(buttons) {
  const ids = Array.from({ length: buttons }, (_, index) => `b${LINES - buttons + index}`);
  const starts = ids.map((id) => `adorio({ id: '${id}', likesText: 'Likes', thankyouText: 'Thanks', votingText: 'Voting', unlikedText: 'Unliked' });`);
  const markup = ids.map((id) => `<div id="${id}"><span class="icon"><svg></svg></span><span class="count">0</span><span class="text">&nbsp;Likes</span></div>`);
  return `<!DOCTYPE html><html><head><script src="adorio.min.js"></script>
<script>document.addEventListener('DOMContentLoaded', function () { window.started = performance.now(); ${starts.join('\n')} });</script>
</head><body>${markup.join('\n')}</body></html>`;
}

const root = makeSiteRoot();
const client = builtClientScript();
const server = await startPhp(root);
const browser = await launchChromium();
try {
  const folder = root.site('bench');
  writeCountFile(folder, Array.from({ length: LINES }, (_, index) => `b${index},${index}\r\n`).join(''));
  copyFileSync(client.path, join(folder, 'adorio.min.js'));
  for (const buttons of PAGES) {
    writeFileSync(join(folder, `page${buttons}.html`), page(buttons));
    const times = [];
    for (let run = 0; run < RUNS; run += 1) {
      const view = await browser.newPage();
      await view.goto(`${server.url}/bench/page${buttons}.html`);
      const last = `b${LINES - 1}`;
      await view.waitForFunction((id) => document.getElementById(id).querySelector('.count').textContent !== '0', last);
      // From the first button's start until every count shows, the read of the file included.
      times.push(await view.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => resolve(performance.now() - window.started));
      })));
      await view.close();
    }
    times.sort((a, b) => a - b);
    console.log(`${buttons} button(s), ${LINES} lines: median ${times[RUNS >> 1].toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  await server.stop();
  client.remove();
  root.remove();
}
