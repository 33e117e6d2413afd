// Likes per second and latency of the update endpoint's count file under php-fpm behind nginx,
// side by side in one run with SQLite in WAL mode (a fresh connection per request, and one kept
// by each worker) and with the endpoint on Redis; taken in turn, several times, medians shown.
// Beside them, the physical limit of the count file: a loop that writes a file of the same size
// and renames it over the last one. Then the worst case at the largest size: every count at 9,
// so that every like changes a count's number of digits.
// Usage: node bench/site/run.mjs [--ids N,...] [ENDPOINT]  (sizes to measure; another version of
// adorio_update.php to compare)
import { execFileSync } from 'node:child_process';
import { copyFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { freshIds, oneId, randomIds, seededRecords, votingLoad } from './voting_load.mjs';
import { makeSiteRoot, ownedByServer, runsAsRoot, UNPRIVILEGED_ID, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startFpmNginx } from '../../site/tests/support/fpm_nginx.mjs';
import { redisCommands, startRedis, writeStoreConfig } from '../../site/tests/support/redis_server.mjs';
import { UPDATE_PHP } from '../../site/tests/support/scripts.mjs';

const FPM_WORKERS = 32;
const HERE = fileURLToPath(new URL('./', import.meta.url));
const { values: options, positionals } = parseArgs({ options: { ids: { type: 'string' } }, allowPositionals: true });
const ENDPOINT = positionals[0] ?? UPDATE_PHP;
const SIZES = options.ids ? options.ids.split(',').map(Number) : [10, 1000, 10000, 100000];
const CLIENTS = [1, 8, 32, 64];
const REPEATS = 5;
// Each measurement: warm-up requests, then as many as fit in the time.
const LOAD = { warmup: 100, measured: 1000000, maxMs: 1500 };
const LOOP_SECONDS = 1;
const LOOP_REPEATS = 3;
// Every count at 9 at the largest size, seeded afresh before each measurement: visitors liking
// ids nobody has voted on yet, and one visitor liking one id and taking the like back in turn.
const WORST_COUNT = 9;
const WORST = [
  { name: 'every count at 9, likes', clients: CLIENTS, pick: freshIds },
  { name: 'one id toggled 9/10', clients: [1], pick: oneId },
];

// As the server's user, so that the files SQLite keeps beside the database (its write-ahead log
// and shared memory) stay the workers' own while their kept connections hold them.
function seedSqlite(folder, ids, count) {
  const database = join(folder, 'adorio_db.sqlite');
  const asServer = runsAsRoot ? { uid: UNPRIVILEGED_ID, gid: UNPRIVILEGED_ID } : {};
  execFileSync('php', [join(HERE, 'seed_sqlite.php'), database, String(ids), 'wal', String(count)], asServer);
  ownedByServer(database);
}

// All start with the same ids, each with the same count.
const STORES = [
  { name: 'file', script: ENDPOINT, seed: (site, ids, count) => writeCountFile(site.folder, seededRecords(ids, count)) },
  { name: 'sqlite-wal', script: join(HERE, 'sqlite_update.php'), seed: (site, ids, count) => seedSqlite(site.folder, ids, count) },
  {
    name: 'sqlite-wal-kept',
    script: join(HERE, 'sqlite_update.php'),
    async seed(site, ids, count) {
      seedSqlite(site.folder, ids, count);
      writeFileSync(join(site.folder, 'persistent'), '');
    },
  },
  {
    name: 'redis',
    script: ENDPOINT,
    // The endpoint imports the count file into an empty database.
    async seed(site, ids, count) {
      writeCountFile(site.folder, seededRecords(ids, count));
      writeStoreConfig(site.folder, site.redis.port, site.database);
      await redisCommands(site.redis.port, [['SELECT', String(site.database)], ['FLUSHDB']]);
    },
  },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function renameLoop(folder, bytes, sync) {
  const rates = Array.from({ length: LOOP_REPEATS }, () =>
    Number(execFileSync('php', [join(HERE, 'rename_loop.php'), folder, String(bytes), String(LOOP_SECONDS), sync ? '1' : '0'])));
  return median(rates);
}

async function makeSites(root, redis, ids, database, count) {
  const sites = [];
  for (const store of STORES) {
    const name = `${store.name}${ids}-${count}`;
    const site = { store, redis, database, folder: root.site(name), path: `/${name}/adorio_update.php` };
    copyFileSync(store.script, join(site.folder, 'adorio_update.php'));
    await store.seed(site, ids, count);
    sites.push(site);
  }
  return sites;
}

// Every store once per repeat, the order turned by one each time; `reseed` starts each
// measurement from the seeded counts.
async function measureAll(url, sites, { ids, clients, pick = randomIds, reseed = null }) {
  const results = sites.map(() => []);
  for (let repeat = 0; repeat < REPEATS; repeat += 1) {
    for (let step = 0; step < sites.length; step += 1) {
      const index = (step + repeat) % sites.length;
      if (reseed !== null) {
        await sites[index].store.seed(sites[index], ids, reseed);
      }
      results[index].push(await votingLoad(url, sites[index].path, { ids, clients, pick: pick(ids), ...LOAD }));
    }
  }
  return results.map((runs) => ({
    likesPerSecond: median(runs.map((run) => run.likesPerSecond)),
    p50: median(runs.map((run) => run.p50)),
    p99: median(runs.map((run) => run.p99)),
  }));
}

function printRows(label, clients, sites, results, loop) {
  for (const [at, { likesPerSecond, p50, p99 }] of results.entries()) {
    console.log(`${label.padEnd(9)}${String(clients).padEnd(8)}${sites[at].store.name.padEnd(16)}${likesPerSecond.toFixed(0).padStart(9)}${p50.toFixed(2).padStart(8)}${p99.toFixed(2).padStart(8)}`);
  }
  const file = results[0].likesPerSecond;
  const ratios = results.slice(1).map(({ likesPerSecond }, at) => `${sites[at + 1].store.name} ${(file / likesPerSecond).toFixed(2)}`);
  console.log(`${' '.repeat(17)}file ×: ${ratios.join(', ')}, rename loop ${(file / loop).toFixed(2)}`);
}

const root = makeSiteRoot();
const redis = await startRedis(root.serverFolder('redis'), { appendfsync: 'everysec' });
const servers = await startFpmNginx(root, { workers: FPM_WORKERS, ini: { display_errors: 0 } });
try {
  console.log(`php-fpm ${FPM_WORKERS} workers, medians of ${REPEATS} runs of ${LOAD.maxMs / 1000} s each, Redis appendfsync everysec\n`);
  console.log('ids      clients store             likes/s  p50 ms  p99 ms');
  for (const [index, ids] of SIZES.entries()) {
    const sites = await makeSites(root, redis, ids, index + 1, 0);
    const bytes = statSync(join(sites[0].folder, 'adorio_db.txt')).size;
    const loop = renameLoop(sites[0].folder, bytes, false);
    const syncedLoop = renameLoop(sites[0].folder, bytes, true);
    for (const clients of CLIENTS) {
      printRows(String(ids), clients, sites, await measureAll(servers.url, sites, { ids, clients }), loop);
    }
    console.log(`${' '.repeat(17)}rename loop of ${bytes} bytes: ${loop.toFixed(0)}/s, synced ${syncedLoop.toFixed(0)}/s\n`);
  }
  const ids = SIZES.at(-1);
  const sites = await makeSites(root, redis, ids, SIZES.length + 1, WORST_COUNT);
  const bytes = statSync(join(sites[0].folder, 'adorio_db.txt')).size;
  const worstLoop = renameLoop(sites[0].folder, bytes, false);
  for (const worst of WORST) {
    console.log(`worst case at ${ids} ids: ${worst.name}`);
    for (const clients of worst.clients) {
      printRows(String(ids), clients, sites, await measureAll(servers.url, sites, { ids, clients, pick: worst.pick, reseed: WORST_COUNT }), worstLoop);
    }
  }
  console.log(`${' '.repeat(17)}rename loop of ${bytes} bytes: ${worstLoop.toFixed(0)}/s`);
} finally {
  await servers.stop();
  await redis.stop();
  root.remove();
}
