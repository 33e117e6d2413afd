// Likes per second and latency of the update endpoint's count file under php-fpm behind nginx,
// side by side in one run with SQLite in WAL mode (a fresh connection per request, and one kept
// by each worker) and with the endpoint on Redis; taken in turn, several times, medians shown.
// Beside them, the physical limit of the count file: a loop that writes a file of the same size
// and renames it over the last one.
// Usage: node bench/site/run.mjs [ENDPOINT]  (another version of adorio_update.php to compare)
import { execFileSync } from 'node:child_process';
import { copyFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { seededRecords, votingLoad } from './voting_load.mjs';
import { makeSiteRoot, ownedByServer, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startFpmNginx } from '../../site/tests/support/fpm_nginx.mjs';
import { startRedis, writeStoreConfig } from '../../site/tests/support/redis_server.mjs';
import { UPDATE_PHP } from '../../site/tests/support/scripts.mjs';

const FPM_WORKERS = 32;
const HERE = fileURLToPath(new URL('./', import.meta.url));
const ENDPOINT = process.argv[2] ?? UPDATE_PHP;
const SIZES = [10, 1000, 10000, 100000];
const CLIENTS = [1, 8, 32];
const REPEATS = 5;
// Each measurement: warm-up requests, then as many as fit in the time.
const LOAD = { warmup: 100, measured: 1000000, maxMs: 1500 };
const LOOP_SECONDS = 1;
const LOOP_REPEATS = 3;

function seedSqlite(folder, ids) {
  const database = join(folder, 'adorio_db.sqlite');
  execFileSync('php', [join(HERE, 'seed_sqlite.php'), database, String(ids), 'wal']);
  ownedByServer(database);
}

// All start with the same ids, each with count 0.
const STORES = [
  { name: 'file', script: ENDPOINT, seed: (folder, ids) => writeCountFile(folder, seededRecords(ids)) },
  { name: 'sqlite-wal', script: join(HERE, 'sqlite_update.php'), seed: seedSqlite },
  {
    name: 'sqlite-wal-kept',
    script: join(HERE, 'sqlite_update.php'),
    seed(folder, ids) {
      seedSqlite(folder, ids);
      writeFileSync(join(folder, 'persistent'), '');
    },
  },
  {
    name: 'redis',
    script: ENDPOINT,
    seed(folder, ids, redis, database) {
      writeCountFile(folder, seededRecords(ids));
      writeStoreConfig(folder, redis.port, database);
    },
  },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function renameLoop(folder, bytes, sync) {
  const rates = Array.from({ length: LOOP_REPEATS }, () =>
    Number(execFileSync('php', [join(HERE, 'rename_loop.php'), folder, String(bytes), String(LOOP_SECONDS), sync ? '1' : '0'])));
  return median(rates);
}

function makeSites(root, redis, ids, database) {
  return STORES.map((store) => {
    const name = `${store.name}${ids}`;
    const folder = root.site(name);
    copyFileSync(store.script, join(folder, 'adorio_update.php'));
    store.seed(folder, ids, redis, database);
    return { store, folder, path: `/${name}/adorio_update.php` };
  });
}

// Every store once per repeat, the order turned by one each time.
async function measureAll(url, sites, ids, clients) {
  const results = sites.map(() => []);
  for (let repeat = 0; repeat < REPEATS; repeat += 1) {
    for (let step = 0; step < sites.length; step += 1) {
      const index = (step + repeat) % sites.length;
      results[index].push(await votingLoad(url, sites[index].path, { ids, clients, ...LOAD }));
    }
  }
  return results.map((runs) => ({
    likesPerSecond: median(runs.map((run) => run.likesPerSecond)),
    p50: median(runs.map((run) => run.p50)),
    p99: median(runs.map((run) => run.p99)),
  }));
}

const root = makeSiteRoot();
const redis = await startRedis(root.serverFolder('redis'), { appendfsync: 'everysec' });
const servers = await startFpmNginx(root, { workers: FPM_WORKERS, ini: { display_errors: 0 } });
try {
  console.log(`php-fpm ${FPM_WORKERS} workers, medians of ${REPEATS} runs of ${LOAD.maxMs / 1000} s each, Redis appendfsync everysec\n`);
  console.log('ids      clients store             likes/s  p50 ms  p99 ms');
  for (const [index, ids] of SIZES.entries()) {
    const sites = makeSites(root, redis, ids, index + 1);
    const bytes = statSync(join(sites[0].folder, 'adorio_db.txt')).size;
    const loop = renameLoop(sites[0].folder, bytes, false);
    const syncedLoop = renameLoop(sites[0].folder, bytes, true);
    for (const clients of CLIENTS) {
      const results = await measureAll(servers.url, sites, ids, clients);
      for (const [at, { likesPerSecond, p50, p99 }] of results.entries()) {
        console.log(`${String(ids).padEnd(9)}${String(clients).padEnd(8)}${sites[at].store.name.padEnd(16)}${likesPerSecond.toFixed(0).padStart(9)}${p50.toFixed(2).padStart(8)}${p99.toFixed(2).padStart(8)}`);
      }
      const file = results[0].likesPerSecond;
      const ratios = results.slice(1).map(({ likesPerSecond }, at) => `${sites[at + 1].store.name} ${(file / likesPerSecond).toFixed(2)}`);
      console.log(`${' '.repeat(17)}file ×: ${ratios.join(', ')}, rename loop ${(file / loop).toFixed(2)}`);
    }
    console.log(`${' '.repeat(17)}rename loop of ${bytes} bytes: ${loop.toFixed(0)}/s, synced ${syncedLoop.toFixed(0)}/s\n`);
  }
} finally {
  await servers.stop();
  await redis.stop();
  root.remove();
}
