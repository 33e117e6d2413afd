// The load of the endpoint benchmarks: visitors, each with its own session, voting as fast as
// their replies come, on random ids of a count file seeded with like1, like2, ...
import { Voter } from './voter.mjs';

const MAX_MEASURED_MS = 15000;

const idName = (index) => `like${index}`;

// The count file the load starts from: every id at 0.
export const seededRecords = (ids) => Array.from({ length: ids }, (_, index) => `${idName(index + 1)},0\r\n`).join('');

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

async function load(voters, path, ids, requests, maxMs) {
  const budget = { left: requests, deadline: performance.now() + maxMs };
  const latencies = [];
  const started = performance.now();
  await Promise.all(voters.map((voter) => visit(voter, path, ids, budget, latencies)));
  const seconds = (performance.now() - started) / 1000;
  latencies.sort((a, b) => a - b);
  const percentile = (share) => latencies[Math.min(latencies.length - 1, Math.floor(latencies.length * share))];
  return { votes: latencies.length, likesPerSecond: latencies.length / seconds, p50: percentile(0.5), p99: percentile(0.99) };
}

// Likes per second and the median and 99th-percentile latency in ms of the measured requests,
// after the warm-up ones; each part stops at its count of requests or after maxMs.
export async function votingLoad(url, path, { ids, clients, warmup, measured, maxMs = MAX_MEASURED_MS }) {
  const voters = Array.from({ length: clients }, () => ({ voter: new Voter(url), liked: new Set() }));
  await load(voters, path, ids, warmup, maxMs);
  return load(voters, path, ids, measured, maxMs);
}
