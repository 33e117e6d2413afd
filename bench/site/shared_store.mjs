// Likes per second and 99th-percentile latency of the endpoint on the shared store (Redis) with
// 1, 2 and 4 php-fpm pools behind one nginx upstream, against the count file on one pool.
// Usage: node bench/site/shared_store.mjs
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { seededRecords, votingLoad } from './voting_load.mjs';
import { makeSiteRoot, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startFpmNginx } from '../../site/tests/support/fpm_nginx.mjs';
import { startRedis, writeStoreConfig } from '../../site/tests/support/redis_server.mjs';
import { UPDATE_PHP } from '../../site/tests/support/scripts.mjs';

const IDS = 10000;
const LOAD = { ids: IDS, clients: 32, warmup: 1000, measured: 5000 };
// Each pool stands for one web server of its own.
const WORKERS_PER_POOL = 8;
const ROWS = [
  { store: 'file', pools: 1 },
  { store: 'redis', pools: 1 },
  { store: 'redis', pools: 2 },
  { store: 'redis', pools: 4 },
];

async function measure(root, redis, { store, pools }, database) {
  const servers = await startFpmNginx(root, { pools, workers: WORKERS_PER_POOL, ini: { display_errors: 0 } });
  try {
    const name = `${store}${pools}`;
    const folder = root.site(name);
    copyFileSync(UPDATE_PHP, join(folder, 'adorio_update.php'));
    writeCountFile(folder, seededRecords(IDS));
    if (store === 'redis') {
      writeStoreConfig(folder, redis.port, database);
    }
    return await votingLoad(servers.url, `/${name}/adorio_update.php`, LOAD);
  } finally {
    await servers.stop();
  }
}

const root = makeSiteRoot();
const appendfsync = process.argv[2] ?? 'everysec';
const redis = await startRedis(root.serverFolder('redis'), { appendfsync });
try {
  console.log(`${IDS} ids, ${LOAD.clients} clients, ${WORKERS_PER_POOL} workers a pool, Redis appendfsync ${appendfsync}\n`);
  console.log('store  pools  likes/s   p99 ms  × file');
  let file;
  for (const [index, row] of ROWS.entries()) {
    const { likesPerSecond, p99 } = await measure(root, redis, row, index + 1);
    file ??= likesPerSecond;
    console.log(`${row.store.padEnd(7)}${String(row.pools).padEnd(5)}${likesPerSecond.toFixed(0).padStart(9)}${p99.toFixed(1).padStart(9)}${(likesPerSecond / file).toFixed(2).padStart(8)}`);
  }
} finally {
  await redis.stop();
  root.remove();
}
