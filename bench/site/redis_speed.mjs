// Likes per second of the endpoint on one Redis against the endpoint as it stood before its
// Redis store was made faster (revision BASELINE, put together by endpoint_at.sh), and of the endpoint on a primary
// watched by sentinels (each like waits for the replica), taken in turn, with Redis's own CPU
// time per vote (INFO's used_cpu_sys and used_cpu_user over each run, on the primary).
// Usage: node bench/site/redis_speed.mjs [ENDPOINT]
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { seededRecords, votingLoad } from './voting_load.mjs';
import { makeSiteRoot, writeCountFile } from '../../site/tests/support/site_root.mjs';
import { startFpmNginx } from '../../site/tests/support/fpm_nginx.mjs';
import { startRedis, writeStoreConfig } from '../../site/tests/support/redis_server.mjs';
import { UPDATE_PHP } from '../../site/tests/support/scripts.mjs';
import { MASTER, startSentinelGroup } from '../../site/tests/support/redis_sentinel.mjs';

const HERE = fileURLToPath(new URL('./', import.meta.url));
const NOW = process.argv[2] ?? UPDATE_PHP;
// The last revision whose Redis store sent the whole script and the session's commands one by one.
const BASELINE = 'cf89786';
const BEFORE = join(mkdtempSync(join(tmpdir(), 'adorio-baseline-')), 'adorio_update.php');
execFileSync(join(HERE, 'endpoint_at.sh'), [BASELINE, BEFORE], { cwd: HERE });
const ENDPOINTS = [
  { name: 'before', script: BEFORE },
  { name: 'now', script: NOW },
  { name: 'sentinel', script: NOW, sentinels: true },
];
const IDS = 10000;
const FPM_WORKERS = 32;
const CLIENTS = [8, 32];
const REPEATS = 5;
const LOAD = { ids: IDS, warmup: 500, measured: 1000000, maxMs: 3000 };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Seconds of CPU Redis has used so far, in the kernel and in itself.
function redisCpuSeconds(port) {
  const info = execFileSync('redis-cli', ['-h', '127.0.0.1', '-p', String(port), 'INFO', 'cpu'], { encoding: 'latin1' });
  const field = (name) => Number(new RegExp(`^${name}:([0-9.]+)`, 'm').exec(info)[1]);
  return field('used_cpu_sys') + field('used_cpu_user');
}

async function measure(url, { path, port }, clients) {
  const before = redisCpuSeconds(port);
  const run = await votingLoad(url, path, { ...LOAD, clients });
  // The warm-up's CPU is counted with its votes.
  const votes = run.votes + LOAD.warmup;
  return { ...run, cpuPerVote: (redisCpuSeconds(port) - before) / votes };
}

const root = makeSiteRoot();
const redis = await startRedis(root.serverFolder('redis'), { appendfsync: 'everysec' });
const group = await startSentinelGroup(root, { settings: ['--appendfsync', 'everysec'] });
const servers = await startFpmNginx(root, { workers: FPM_WORKERS, ini: { display_errors: 0 } });
try {
  const sites = ENDPOINTS.map((endpoint, index) => {
    const folder = root.site(endpoint.name);
    copyFileSync(endpoint.script, join(folder, 'adorio_update.php'));
    writeCountFile(folder, seededRecords(IDS));
    if (endpoint.sentinels) {
      const sentinels = group.sentinels.map(({ port }) => `array('127.0.0.1', ${port})`).join(', ');
      writeFileSync(join(folder, 'adorio_config.php'),
        `<?php\nreturn array('store' => 'redis', 'sentinels' => array(${sentinels}), 'master' => '${MASTER}', 'database' => 1);\n`);
    } else {
      writeStoreConfig(folder, redis.port, index + 1);
    }
    return { ...endpoint, path: `/${endpoint.name}/adorio_update.php`, port: endpoint.sentinels ? group.primary.port : redis.port };
  });
  console.log(`${IDS} ids, php-fpm ${FPM_WORKERS} workers, Redis appendfsync everysec, medians of ${REPEATS} runs of ${LOAD.maxMs / 1000} s\n`);
  console.log('clients endpoint likes/s  p50 ms  p99 ms  Redis CPU µs/vote  likes/s per Redis core');
  for (const clients of CLIENTS) {
    const results = sites.map(() => []);
    for (let repeat = 0; repeat < REPEATS; repeat += 1) {
      for (let step = 0; step < sites.length; step += 1) {
        const index = (step + repeat) % sites.length;
        results[index].push(await measure(servers.url, sites[index], clients));
      }
    }
    for (const [index, runs] of results.entries()) {
      const cpu = median(runs.map((run) => run.cpuPerVote));
      const columns = [median(runs.map((run) => run.likesPerSecond)).toFixed(0).padStart(8),
        median(runs.map((run) => run.p50)).toFixed(2).padStart(8), median(runs.map((run) => run.p99)).toFixed(2).padStart(8),
        (cpu * 1e6).toFixed(1).padStart(19), (1 / cpu).toFixed(0).padStart(24)];
      console.log(`${String(clients).padEnd(8)}${sites[index].name.padEnd(9)}${columns.join('')}`);
    }
  }
} finally {
  await servers.stop();
  await group.stop();
  await redis.stop();
  root.remove();
}
