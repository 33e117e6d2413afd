// The load of the endpoint benchmarks: visitors, each with its own session, voting as fast as
// their replies come, on ids of a count file seeded with like1, like2, ...
import { Voter } from './voter.mjs';

const MAX_MEASURED_MS = 15000;

const idName = (index) => `like${index}`;

// The count file the load starts from: every id at `count`.
export const seededRecords = (ids, count = 0) =>
  Array.from({ length: ids }, (_, index) => `${idName(index + 1)},${count}\r\n`).join('');

// Which id a visitor votes on next; none ends the load.
// Random ids: each visitor likes where its session holds no like, else takes it back.
export const randomIds = (ids) => () => idName(1 + Math.floor(Math.random() * ids));
// Every id once, in a random order, shared by all visitors: each vote a like of a count nobody
// has voted on, so on counts seeded at 9 every vote changes a count's number of digits.
export function freshIds(ids) {
  const order = Array.from({ length: ids }, (_, index) => index + 1);
  for (let at = order.length - 1; at > 0; at -= 1) {
    const other = Math.floor(Math.random() * (at + 1));
    [order[at], order[other]] = [order[other], order[at]];
  }
  let next = 0;
  return () => (next < order.length ? idName(order[next++]) : null);
}
// One id: a lone visitor likes it and takes the like back in turn (9 and 10 when seeded at 9).
export const oneId = () => () => idName(1);

// A visitor voting in turn: a like where its session holds none of the id, else the undo, so that
// every request is accepted and changes a count. liked mirrors the session's likes.
async function visit({ voter, liked }, path, pick, budget, latencies) {
  while (budget.left > 0 && performance.now() < budget.deadline) {
    const id = pick();
    if (id === null) {
      return;
    }
    budget.left -= 1;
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

async function load(voters, path, pick, requests, maxMs) {
  const budget = { left: requests, deadline: performance.now() + maxMs };
  const latencies = [];
  const started = performance.now();
  await Promise.all(voters.map((voter) => visit(voter, path, pick, budget, latencies)));
  const seconds = (performance.now() - started) / 1000;
  latencies.sort((a, b) => a - b);
  const percentile = (share) => latencies[Math.min(latencies.length - 1, Math.floor(latencies.length * share))];
  return { votes: latencies.length, likesPerSecond: latencies.length / seconds, p50: percentile(0.5), p99: percentile(0.99) };
}

// Likes per second and the median and 99th-percentile latency in ms of the measured requests,
// after the warm-up ones; each part stops at its count of requests, after maxMs or when `pick`
// has no id left. `pick` defaults to random ids among `ids`.
export async function votingLoad(url, path, { ids, clients, warmup, measured, maxMs = MAX_MEASURED_MS, pick = randomIds(ids) }) {
  const voters = Array.from({ length: clients }, () => ({ voter: new Voter(url), liked: new Set() }));
  await load(voters, path, pick, warmup, maxMs);
  return load(voters, path, pick, measured, maxMs);
}
