// Likes per second and 99th-percentile latency of the update endpoint under php-fpm behind nginx,
// side by side with an endpoint of the same shape on SQLite (rollback journal and WAL).
// Usage: node bench/site/run.mjs
import { execFileSync } from 'node:child_process';
import { copyFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { seededRecords, votingLoad } from './voting_load.mjs';
import { makeSiteRoot, ownedByServer, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startFpmNginx } from '../../site/tests/support/fpm_nginx.mjs';

const FPM_WORKERS = 32;
const HERE = fileURLToPath(new URL('./', import.meta.url));
// Count files of 10, 1,000 and 10,000 ids, then of about 10 MB and 50 MB; the large ones take
// far longer per vote, so they get fewer requests, and fewer clients, so that the queue for the
// lock stays within the endpoint's wait for it.
const ROWS = [
  { ids: 10, clients: 32, warmup: 500, measured: 2000 },
  { ids: 1000, clients: 32, warmup: 500, measured: 2000 },
  { ids: 10000, clients: 32, warmup: 500, measured: 2000 },
  { ids: 720000, clients: 4, warmup: 8, measured: 200 },
  { ids: 3400000, clients: 4, warmup: 8, measured: 60 },
];

function seedSqlite(journalMode) {
  return (folder, ids) => {
    const database = join(folder, 'adorio_db.sqlite');
    execFileSync('php', [join(HERE, 'seed_sqlite.php'), database, String(ids), journalMode]);
    ownedByServer(database);
    return statSync(database).size;
  };
}

// All start with the same ids, each with count 0.
const ENDPOINTS = [
  {
    name: 'file',
    script: join(HERE, '../../site/adorio_update.php'),
    seed(folder, ids) {
      const records = seededRecords(ids);
      writeCountFile(folder, records);
      return records.length;
    },
  },
  { name: 'sqlite', script: join(HERE, 'sqlite_update.php'), seed: seedSqlite('delete') },
  { name: 'sqlite-wal', script: join(HERE, 'sqlite_update.php'), seed: seedSqlite('wal') },
];

async function measure(servers, root, endpoint, { ids, clients, warmup, measured }) {
  const name = `${endpoint.name}${ids}`;
  const folder = root.site(name);
  copyFileSync(endpoint.script, join(folder, 'adorio_update.php'));
  const bytes = endpoint.seed(folder, ids);
  const path = `/${name}/adorio_update.php`;
  return { bytes, ...(await votingLoad(servers.url, path, { ids, clients, warmup, measured })) };
}

const size = (bytes) => (bytes < 1e6 ? `${(bytes / 1e3).toFixed(1)} kB` : `${(bytes / 1e6).toFixed(1)} MB`);

const root = makeSiteRoot();
const servers = await startFpmNginx(root, { workers: FPM_WORKERS, ini: { display_errors: 0 } });
try {
  console.log('ids      clients endpoint    store size  likes/s   p99 ms');
  for (const row of ROWS) {
    const rates = {};
    for (const endpoint of ENDPOINTS) {
      const { bytes, likesPerSecond, p99 } = await measure(servers, root, endpoint, row);
      rates[endpoint.name] = likesPerSecond;
      console.log(`${String(row.ids).padEnd(9)}${String(row.clients).padEnd(8)}${endpoint.name.padEnd(12)}${size(bytes).padStart(10)}${likesPerSecond.toFixed(0).padStart(9)}${p99.toFixed(1).padStart(9)}`);
    }
    const ratios = ENDPOINTS.slice(1).map(({ name }) => `file / ${name} ${(rates.file / rates[name]).toFixed(2)}`);
    console.log(`${' '.repeat(17)}${ratios.join(', ')}`);
  }
} finally {
  await servers.stop();
  root.remove();
}
