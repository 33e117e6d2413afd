// What the tally per day costs: the endpoint as built against another one without it (the same
// sources before the tally), on the count file and on Redis, at 10,000 ids and 32 visitors under
// php-fpm behind nginx; taken in turn, several times, medians shown.
// Usage: node bench/site/day_tally_cost.mjs ENDPOINT_WITHOUT_TALLY
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { seededRecords, votingLoad } from './voting_load.mjs';
import { makeSiteRoot, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startFpmNginx } from '../../site/tests/support/fpm_nginx.mjs';
import { startRedis, writeStoreConfig } from '../../site/tests/support/redis_server.mjs';
import { UPDATE_PHP } from '../../site/tests/support/scripts.mjs';

const WITHOUT = process.argv[2];
if (!WITHOUT) {
  console.error('usage: node bench/site/day_tally_cost.mjs ENDPOINT_WITHOUT_TALLY');
  process.exit(2);
}
const FPM_WORKERS = 32;
const IDS = 10000;
const CLIENTS = 32;
const REPEATS = 9;
const LOAD = { ids: IDS, clients: CLIENTS, warmup: 200, measured: 1000000, maxMs: 2000 };
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const root = makeSiteRoot();
const redis = await startRedis(root.serverFolder('redis'), { appendfsync: 'everysec' });
const servers = await startFpmNginx(root, { workers: FPM_WORKERS, ini: { display_errors: 0 } });
try {
  let databases = 0;
  const sites = [];
  for (const store of ['file', 'redis']) {
    for (const [kind, script] of [['with tally', UPDATE_PHP], ['without', WITHOUT]]) {
      const name = `${store}-${kind.replace(' ', '-')}`;
      const folder = root.site(name);
      copyFileSync(script, join(folder, 'adorio_update.php'));
      writeCountFile(folder, seededRecords(IDS));
      if (store === 'redis') {
        databases += 1;
        writeStoreConfig(folder, redis.port, databases);
      }
      sites.push({ store, kind, path: `/${name}/adorio_update.php`, runs: [] });
    }
  }
  for (let repeat = 0; repeat < REPEATS; repeat += 1) {
    for (let step = 0; step < sites.length; step += 1) {
      const site = sites[(step + repeat) % sites.length];
      site.runs.push(await votingLoad(servers.url, site.path, LOAD));
    }
  }
  console.log(`${IDS} ids, ${CLIENTS} visitors, php-fpm ${FPM_WORKERS} workers, medians of ${REPEATS} runs of ${LOAD.maxMs / 1000} s`);
  console.log('store  endpoint     likes/s  p50 ms  p99 ms');
  for (const site of sites) {
    site.likes = median(site.runs.map((run) => run.likesPerSecond));
    const p50 = median(site.runs.map((run) => run.p50));
    const p99 = median(site.runs.map((run) => run.p99));
    console.log(`${site.store.padEnd(7)}${site.kind.padEnd(11)}${site.likes.toFixed(0).padStart(9)}${p50.toFixed(2).padStart(8)}${p99.toFixed(2).padStart(8)}`);
  }
  // Each repeat's pair was measured close together, so the median of their ratios shakes off more
  // of a shared machine's swings than the ratio of the medians.
  for (const store of ['file', 'redis']) {
    const [withTally, without] = sites.filter((site) => site.store === store);
    const ratios = withTally.runs.map((run, repeat) => run.likesPerSecond / without.runs[repeat].likesPerSecond);
    const cost = (ratio) => ((1 - ratio) * 100).toFixed(1);
    console.log(`${store}: the tally costs ${cost(withTally.likes / without.likes)} % of the likes per second `
      + `(median of the repeats' own ratios: ${cost(median(ratios))} %)`);
  }
} finally {
  await servers.stop();
  await redis.stop();
  root.remove();
}
