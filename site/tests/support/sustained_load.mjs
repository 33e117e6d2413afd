// Visitors voting without a pause for a given time, each with its own session, on the ids of a
// count file: a like where its session holds none, else the undo. Meanwhile the files beside the
// count file are measured. Node's fetch would cost more per request than the endpoint; kept-alive
// connections of node:http keep the load on the server.
import { Agent, request } from 'node:http';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const COUNTED = /^-?[0-9]+$/;
const SAMPLE_EVERY_MS = 20;
// The endpoint's own files: the count file, its new copy while written, and the script.
const NOT_BESIDE = /^(?:adorio_db\.txt|adorio_db\.[0-9a-f]{16}\.tmp|adorio_update\.php)$/;

export const fillerId = (index) => `like${index}`;

// Every id at 0.
export const seededRecords = (ids) => Array.from({ length: ids }, (_, index) => `${fillerId(index)},0\r\n`).join('');

function post(agent, url, body, cookie) {
  const headers = {
    'Content-Type': 'application/x-www-form-urlencoded',
    'Content-Length': Buffer.byteLength(body),
    ...(cookie ? { Cookie: cookie } : {}),
  };
  return new Promise((resolve, reject) => {
    const sent = request(url, { method: 'POST', agent, headers }, (response) => {
      const setCookie = response.headers['set-cookie'];
      let text = '';
      response.setEncoding('latin1');
      response.on('data', (chunk) => {
        text += chunk;
      });
      response.on('end', () => resolve({ text, cookie: setCookie ? setCookie[0].split(';')[0] : cookie }));
    });
    sent.on('error', reject);
    sent.end(body);
  });
}

// The largest size seen of each file beside the count file (name => bytes), sampled until done().
async function measureFiles(folder, largest, done) {
  while (!done()) {
    let names = [];
    try {
      names = readdirSync(folder);
    } catch {
      // between renames
    }
    for (const name of names.filter((entry) => !NOT_BESIDE.test(entry))) {
      try {
        largest[name] = Math.max(largest[name] ?? 0, statSync(join(folder, name)).size);
      } catch {
        // gone meanwhile
      }
    }
    await sleep(SAMPLE_EVERY_MS);
  }
}

// url: the endpoint's address; folder: where its count file is. Stops after seconds, or as soon
// as stop(largest) says so. The answered steps of each id (id => sum), the replies that were not
// counts and how many each id had (a request that failed on the way, as when its worker is
// killed, has the reply ''), the likes answered in each window of windowSeconds, and the largest
// sizes.
// votesPerSession: a visitor starts a fresh session after that many votes.
export async function sustainedLoad({ url, folder, ids, visitors, seconds, windowSeconds = 5, votesPerSession = Infinity, stop = () => false }) {
  const agent = new Agent({ keepAlive: true, maxSockets: visitors });
  const started = performance.now();
  const windows = Array(Math.ceil(seconds / windowSeconds)).fill(0);
  const largest = {};
  const answered = new Map();
  const others = [];
  const unanswered = new Map();
  const over = () => performance.now() - started >= seconds * 1000 || stop(largest);
  const measuring = measureFiles(folder, largest, over);
  await Promise.all(Array.from({ length: visitors }, async () => {
    let liked = new Set();
    let cookie = '';
    for (let votes = 1; !over(); votes += 1) {
      if (votes % votesPerSession === 0) {
        liked = new Set();
        cookie = '';
      }
      const id = fillerId(Math.floor(Math.random() * ids));
      const undo = liked.has(id);
      const reply = await post(agent, url, `id=${id}${undo ? '&undo=1' : ''}`, cookie).catch(() => ({ text: '', cookie }));
      cookie = reply.cookie;
      // The session holds the vote whatever became of it in the file.
      if (undo) liked.delete(id);
      else liked.add(id);
      if (COUNTED.test(reply.text)) {
        answered.set(id, (answered.get(id) ?? 0) + (undo ? -1 : 1));
        const window = Math.floor((performance.now() - started) / (windowSeconds * 1000));
        if (window < windows.length) windows[window] += 1;
      } else {
        others.push(reply.text);
        unanswered.set(id, (unanswered.get(id) ?? 0) + 1);
      }
    }
  }));
  await measuring;
  agent.destroy();
  return { answered, others, unanswered, windows, largest, seconds: (performance.now() - started) / 1000 };
}
