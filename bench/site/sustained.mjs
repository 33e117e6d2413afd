// A minute of votes without a pause: 64 visitors, each with its own session, on a count file of
// 100,000 ids under php-fpm (64 workers) behind nginx. Prints the likes per second in each 5 s
// window and the largest size each file beside the count file reached.
// Usage: node bench/site/sustained.mjs [ENDPOINT]  (another version of adorio_update.php)
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { UPDATE_PHP } from '../../site/tests/support/scripts.mjs';
import { makeSiteRoot, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startFpmNginx } from '../../site/tests/support/fpm_nginx.mjs';
import { seededRecords, sustainedLoad } from '../../site/tests/support/sustained_load.mjs';

const ENDPOINT = process.argv[2] ?? UPDATE_PHP;
const VISITORS = 64;
const IDS = 100000;
const SECONDS = 60;
const WINDOW_SECONDS = 5;

const root = makeSiteRoot();
const server = await startFpmNginx(root, { workers: VISITORS });
try {
  const folder = root.site('sustained');
  copyFileSync(ENDPOINT, join(folder, 'adorio_update.php'));
  writeCountFile(folder, seededRecords(IDS));
  const load = await sustainedLoad({
    url: `${server.url}/sustained/adorio_update.php`,
    folder,
    ids: IDS,
    visitors: VISITORS,
    seconds: SECONDS,
    windowSeconds: WINDOW_SECONDS,
  });
  console.log(`${VISITORS} visitors, ${IDS} ids, ${SECONDS} s: ${ENDPOINT}`);
  console.log('| window (s) | likes/s |');
  console.log('|---|---|');
  load.windows.forEach((likes, index) => {
    console.log(`| ${index * WINDOW_SECONDS}-${(index + 1) * WINDOW_SECONDS} | ${Math.round(likes / WINDOW_SECONDS)} |`);
  });
  console.log('| file beside the count file | largest size (bytes) |');
  console.log('|---|---|');
  for (const [name, size] of Object.entries(load.largest).sort()) {
    console.log(`| ${name} | ${size} |`);
  }
  console.log(`replies that were not counts: ${load.others.length}`);
} finally {
  await server.stop();
  root.remove();
}
