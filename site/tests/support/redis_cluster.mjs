// A Redis Cluster of three masters and no replicas, each on a free loopback port with its files in
// a folder of its own, its slots shared out by redis-cli --cluster create.
import { execFileSync } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { startRedis } from './redis_server.mjs';
import { redisCli } from './redis_sentinel.mjs';

const MASTERS = 3;
const READY_TRIES = 100;
const READY_STEP_MS = 100;

// root: a site root (site_root.mjs) for the servers' folders.
export async function startCluster(root) {
  const masters = [];
  const cluster = {
    masters,
    ports: () => masters.map(({ port }) => port),
    // The port of the master that serves the slot now.
    owner(slot) {
      for (const line of redisCli(masters[0].port, 'CLUSTER', 'NODES').split('\n')) {
        const [, address, , , , , , , ...ranges] = line.split(' ');
        if (ranges.some((range) => {
          const [low, high = low] = range.split('-').map(Number);
          return slot >= low && slot <= high;
        })) {
          return Number(address.split('@')[0].split(':')[1]);
        }
      }
      return undefined;
    },
    // Every key the masters hold, each with the port of the master holding it.
    keys() {
      return masters.flatMap(({ port }) => redisCli(port, '--scan').split('\n').filter(Boolean).map((key) => ({ key, port })));
    },
    flush() {
      for (const { port } of masters) {
        redisCli(port, 'FLUSHALL');
      }
    },
    async stop() {
      await Promise.all(masters.map((server) => server.stop()));
    },
  };
  try {
    for (let index = 0; index < MASTERS; index += 1) {
      masters.push(await startRedis(root.serverFolder(`cluster${index}`), {
        settings: ['--cluster-enabled', 'yes', '--cluster-config-file', 'nodes.conf', '--cluster-node-timeout', '5000'],
      }));
    }
    execFileSync('redis-cli', ['--cluster', 'create', ...masters.map(({ port }) => `127.0.0.1:${port}`),
      '--cluster-replicas', '0', '--cluster-yes'], { stdio: 'ignore', timeout: 30000 });
    for (let attempt = 0; ; attempt += 1) {
      if (masters.every(({ port }) => /cluster_state:ok/.test(redisCli(port, 'CLUSTER', 'INFO')))) {
        break;
      }
      if (attempt === READY_TRIES) {
        throw new Error('the cluster did not come up');
      }
      await sleep(READY_STEP_MS);
    }
  } catch (error) {
    await cluster.stop();
    throw error;
  }
  return cluster;
}
