// A Redis primary, its replica and three sentinels watching them, each on a free loopback port
// with its files in a folder of its own; the sentinels fail over a second after the primary stops
// answering.
import { execFileSync, spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { freePort } from './fpm_nginx.mjs';
import { startRedis } from './redis_server.mjs';

export const MASTER = 'adorio';
const SENTINELS = 3;
const QUORUM = 2;
const DOWN_AFTER_MS = 1000;
const READY_TRIES = 300;
const READY_STEP_MS = 100;

// The reply of redis-cli to the command, '' when nothing answers.
export function redisCli(port, ...words) {
  try {
    return execFileSync('redis-cli', ['-h', '127.0.0.1', '-p', String(port), ...words.map(String)], { encoding: 'latin1', timeout: 2000 }).trim();
  } catch {
    return '';
  }
}

async function until(condition, what) {
  for (let attempt = 0; attempt < READY_TRIES; attempt += 1) {
    if (condition()) {
      return;
    }
    await sleep(READY_STEP_MS);
  }
  throw new Error(`not ready: ${what}`);
}

function sentinelConfig(folder, port, primaryPort) {
  return [
    `port ${port}`,
    'bind 127.0.0.1',
    `dir ${folder}`,
    `sentinel monitor ${MASTER} 127.0.0.1 ${primaryPort} ${QUORUM}`,
    `sentinel down-after-milliseconds ${MASTER} ${DOWN_AFTER_MS}`,
    `sentinel failover-timeout ${MASTER} 10000`,
    `sentinel parallel-syncs ${MASTER} 1`,
    '',
  ].join('\n');
}

async function startSentinel(folder, primaryPort) {
  const port = await freePort();
  const config = join(folder, `sentinel-${port}.conf`);
  writeFileSync(config, sentinelConfig(folder, port, primaryPort));
  const child = spawn('redis-sentinel', [config], { stdio: ['ignore', 'ignore', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    port,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
      }
      await exited;
    },
  };
}

// root: a site root (site_root.mjs) for the servers' folders. settings: further settings of both
// Redis servers.
export async function startSentinelGroup(root, { settings = [] } = {}) {
  const primary = await startRedis(root.serverFolder('primary'), { settings });
  const replica = await startRedis(root.serverFolder('replica'), { settings: [...settings, '--replicaof', '127.0.0.1', String(primary.port)] });
  const sentinels = [];
  const group = {
    primary,
    replica,
    sentinels,
    // The port of the primary the sentinels name now.
    primaryPort: () => Number(redisCli(sentinels[0].port, 'SENTINEL', 'get-master-addr-by-name', MASTER).split('\n')[1]),
    async stop() {
      await Promise.all([...sentinels, primary, replica].map((server) => server.stop()));
    },
  };
  try {
    await until(() => /master_link_status:up/.test(redisCli(replica.port, 'INFO', 'replication')), 'the replica in step');
    const folder = root.serverFolder('sentinels');
    for (let index = 0; index < SENTINELS; index += 1) {
      sentinels.push(await startSentinel(folder, primary.port));
    }
    await until(() => sentinels.every(({ port }) => {
      const master = redisCli(port, 'SENTINEL', 'master', MASTER).split('\n');
      const field = (name) => master[master.indexOf(name) + 1];
      return field('num-other-sentinels') === String(SENTINELS - 1) && field('num-slaves') === '1';
    }), 'every sentinel knows the others and the replica');
  } catch (error) {
    await group.stop();
    throw error;
  }
  return group;
}
