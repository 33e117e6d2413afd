// Fresh visitors liking random ids, each once, while a store is made to fail; and the check that
// the store then holds exactly the likes answered with a count.
import assert from 'node:assert/strict';
import { Visitor } from './visitor.mjs';

const NOT_UPDATED = 'Failed to update the database.';
// The client gives a vote up after 10 s.
const CLIENT_GIVES_UP_MS = 10000;

// Until stop.value: the likes answered with a count per id, and the other replies. counted(started)
// is told of each like answered with a count, with the time its request was sent.
export async function freshLikes(url, endpoint, stop, { visitors = 32, ids = 40, counted = () => {} } = {}) {
  const answered = new Map();
  const others = [];
  await Promise.all(Array.from({ length: visitors }, async () => {
    while (!stop.value) {
      const id = `like${1 + Math.floor(Math.random() * ids)}`;
      const started = performance.now();
      const answer = await new Visitor(url).post(endpoint, `id=${id}`, { signal: AbortSignal.timeout(CLIENT_GIVES_UP_MS) })
        .catch((error) => ({ status: 0, body: String(error) }));
      if (answer.status === 200 && /^[0-9]+$/.test(answer.body)) {
        answered.set(id, (answered.get(id) ?? 0) + 1);
        counted(started);
      } else {
        others.push(answer.body);
      }
    }
  }));
  return { answered, others };
}

// Every reply that is no count is the failure, and the counts read from the endpoint are those
// answered.
export async function assertStoredAsAnswered(url, endpoint, { answered, others }) {
  assert.deepEqual(others.filter((body) => body !== NOT_UPDATED), [], 'every other reply is the failure');
  const response = await fetch(`${url}${endpoint}?counts`);
  assert.equal(response.status, 200);
  const text = await response.text();
  const stored = new Map(text.split('\r\n').slice(0, -1).map((line) => line.split(',')).map(([id, count]) => [id, Number(count)]));
  for (const id of new Set([...answered.keys(), ...stored.keys()])) {
    assert.equal(stored.get(id) ?? 0, answered.get(id) ?? 0, `${id}: stored against answered`);
  }
}
