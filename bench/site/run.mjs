// Likes per second and 99th-percentile latency of the update endpoint under php-fpm behind nginx,
// side by side with an endpoint of the same shape on SQLite (rollback journal and WAL).
// Usage: node bench/site/run.mjs
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Voter } from './voter.mjs';
import { startServers } from './servers.mjs';

const CLIENTS = 32;
const ID_COUNTS = [10, 1000, 10000];
const WARMUP_REQUESTS = 500;
const MEASURED_REQUESTS = 2000;
const MAX_MEASURED_MS = 15000;
const HERE = fileURLToPath(new URL('./', import.meta.url));

const idName = (index) => `like${index}`;

function seedSqlite(journalMode) {
  return (folder, ids) => {
    const database = join(folder, 'adorio_db.sqlite');
    execFileSync('php', [join(HERE, 'seed_sqlite.php'), database, String(ids), journalMode]);
  };
}

// All start with the same ids, each with count 0.
const ENDPOINTS = [
  {
    name: 'file',
    script: join(HERE, '../../site/adorio_update.php'),
    seed(folder, ids) {
      const records = Array.from({ length: ids }, (_, index) => `${idName(index + 1)},0\r\n`);
      writeFileSync(join(folder, 'adorio_db.txt'), records.join(''));
    },
  },
  { name: 'sqlite', script: join(HERE, 'sqlite_update.php'), seed: seedSqlite('delete') },
  { name: 'sqlite-wal', script: join(HERE, 'sqlite_update.php'), seed: seedSqlite('wal') },
];

// One visitor voting in turn on random ids: a like where its session holds none, else the undo,
// so that every request is accepted and changes a count. liked mirrors the session's likes.
async function visit({ voter, liked }, path, ids, budget, latencies) {
  while (budget.left > 0 && performance.now() < budget.deadline) {
    budget.left -= 1;
    const id = idName(1 + Math.floor(Math.random() * ids));
    const undo = liked.has(id);
    const started = performance.now();
    const body = await voter.post(path, `id=${id}${undo ? '&undo=1' : ''}`);
    latencies.push(performance.now() - started);
    if (!/^-?[0-9]+$/.test(body)) {
      throw new Error(`${path}: unexpected reply ${JSON.stringify(body)}`);
    }
    if (undo) {
      liked.delete(id);
    } else {
      liked.add(id);
    }
  }
}

async function load(voters, path, ids, requests) {
  const budget = { left: requests, deadline: performance.now() + MAX_MEASURED_MS };
  const latencies = [];
  const started = performance.now();
  await Promise.all(voters.map((voter) => visit(voter, path, ids, budget, latencies)));
  const seconds = (performance.now() - started) / 1000;
  latencies.sort((a, b) => a - b);
  return {
    likesPerSecond: latencies.length / seconds,
    p99: latencies[Math.min(latencies.length - 1, Math.floor(latencies.length * 0.99))],
  };
}

async function measure(servers, endpoint, ids) {
  const name = `${endpoint.name}${ids}`;
  const folder = join(servers.www, name);
  mkdirSync(folder);
  copyFileSync(endpoint.script, join(folder, 'adorio_update.php'));
  endpoint.seed(folder, ids);
  const path = `/${name}/adorio_update.php`;
  const voters = Array.from({ length: CLIENTS }, () => ({ voter: new Voter(servers.url), liked: new Set() }));
  await load(voters, path, ids, WARMUP_REQUESTS);
  return load(voters, path, ids, MEASURED_REQUESTS);
}

const prefix = mkdtempSync(join(tmpdir(), 'adorio-bench-'));
const servers = await startServers(prefix);
try {
  console.log(`${CLIENTS} clients, ${MEASURED_REQUESTS} measured requests per row\n`);
  console.log('ids     endpoint    likes/s   p99 ms');
  for (const ids of ID_COUNTS) {
    const rates = {};
    for (const endpoint of ENDPOINTS) {
      const { likesPerSecond, p99 } = await measure(servers, endpoint, ids);
      rates[endpoint.name] = likesPerSecond;
      console.log(`${String(ids).padEnd(8)}${endpoint.name.padEnd(12)}${likesPerSecond.toFixed(0).padStart(7)}${p99.toFixed(1).padStart(9)}`);
    }
    const ratios = ENDPOINTS.slice(1).map(({ name }) => `file / ${name} ${(rates.file / rates[name]).toFixed(2)}`);
    console.log(`        ${ratios.join(', ')}`);
  }
} finally {
  await servers.stop();
  rmSync(prefix, { recursive: true, force: true });
}
