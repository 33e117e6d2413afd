// The endpoint under php-fpm behind nginx, where workers live on between requests and may be
// stopped or killed in the middle of a vote.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, readlinkSync, renameSync, symlinkSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { readCountFile, writeCountFile } from './support/site_root.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { stopHolderOfLock } from './support/stopped_holder.mjs';

const NOT_UPDATED = 'Failed to update the database.';
const WORKERS = 4;
// Far beyond the endpoint's own wait for the lock: a vote that waits this long waits for ever.
const GIVE_UP_MS = 30000;
const KILL_EVERY_MS = 40;
const KILLS = 40;
const WELL_FORMED = /^(?:[^,\r\n]+,-?(?:0|[1-9][0-9]*)\r\n)*$/;

const served = servedSites((root) => startFpmNginx(root, { workers: WORKERS }));

async function likes(endpoint, ids) {
  return Promise.all(ids.map(async (id) => {
    const answer = await new Visitor(served.server.url).post(endpoint, `id=${id}`, { signal: AbortSignal.timeout(GIVE_UP_MS) });
    assert.equal(answer.status, 200);
    return answer.body;
  }));
}

test('a worker stopped with the lock held fails the votes for a while, not the site', async () => {
  const site = served.newSite('box1,4\r\n');
  const { folder, endpoint } = site;
  const holder = await stopHolderOfLock(served.server.url, site);
  try {
    // More votes than the pool has workers left: each must give its worker back.
    assert.deepEqual(await likes(endpoint, Array(WORKERS).fill('box1')), Array(WORKERS).fill(NOT_UPDATED));
    assert.equal((await new Visitor(served.server.url).get('/adorio-ready.php')).body, 'ready');
    assert.equal(readCountFile(folder), 'box1,4\r\n');
  } finally {
    process.kill(holder, 'SIGKILL');
  }
  assert.deepEqual(await likes(endpoint, ['box1']), ['5']);
});

test('votes that wait in the journal past the deadline fail and are never counted', async () => {
  const site = served.newSite('box1,4\r\n');
  const { folder, endpoint } = site;
  assert.deepEqual(await likes(endpoint, ['box2']), ['1']);
  const holder = await stopHolderOfLock(served.server.url, site);
  try {
    assert.deepEqual(await likes(endpoint, Array(WORKERS).fill('box1')), Array(WORKERS).fill(NOT_UPDATED));
  } finally {
    process.kill(holder, 'SIGKILL');
  }
  assert.deepEqual(await likes(endpoint, ['box1']), ['5']);
  assert.equal(readCountFile(folder), 'box1,5\r\nbox2,1\r\n');
});

test('a count file that is a link the site owner points elsewhere between votes', async () => {
  const { folder, name, endpoint } = served.newSite(null);
  const data = served.root.site(`${name}-data`);
  writeCountFile(data, 'box1,0\r\n', 0o644, 'a.txt');
  const link = join(folder, 'adorio_db.txt');
  symlinkSync(join(data, 'a.txt'), link);
  // Enough votes at once that every worker resolves the link.
  assert.equal((await likes(endpoint, Array(5 * WORKERS).fill('box1'))).length, 5 * WORKERS);
  assert.equal(readFileSync(join(data, 'a.txt'), 'latin1'), `box1,${5 * WORKERS}\r\n`);

  writeCountFile(data, readFileSync(join(data, 'a.txt'), 'latin1'), 0o644, 'b.txt');
  symlinkSync(join(data, 'b.txt'), `${link}.new`);
  renameSync(`${link}.new`, link);
  await likes(endpoint, Array(5 * WORKERS).fill('box1'));
  assert.equal(readFileSync(join(data, 'a.txt'), 'latin1'), `box1,${5 * WORKERS}\r\n`);
  assert.equal(readFileSync(join(data, 'b.txt'), 'latin1'), `box1,${10 * WORKERS}\r\n`);
  assert.equal(readlinkSync(link), join(data, 'b.txt'));
  assert.deepEqual(readdirSync(data).sort(), ['a.days', 'a.index', 'a.journal', 'a.lock', 'a.txt', 'b.days', 'b.index', 'b.journal', 'b.lock', 'b.txt']);
});

// Visitors, each with a session of its own, like every id once until enough workers died; a vote
// whose worker was killed has no reply and may or may not have been counted.
test('workers killed in the middle of votes lose no answered like and leave a whole file', async () => {
  const { folder, endpoint } = served.newSite(null);
  const ids = Array.from({ length: 12 }, (_, index) => `box${index}`);
  const killed = { count: 0 };
  const killing = (async () => {
    while (killed.count < KILLS) {
      const workers = served.server.pools[0].workers();
      if (workers.length > 0) {
        process.kill(workers[Math.floor(Math.random() * workers.length)], 'SIGKILL');
        killed.count += 1;
      }
      await sleep(KILL_EVERY_MS);
    }
  })();
  const answered = Object.fromEntries(ids.map((id) => [id, 0]));
  const unanswered = Object.fromEntries(ids.map((id) => [id, 0]));
  await Promise.all(Array.from({ length: 20 }, async () => {
    while (killed.count < KILLS) {
      const visitor = new Visitor(served.server.url);
      for (const id of ids) {
        const answer = await visitor.post(endpoint, `id=${id}`).catch(() => ({ status: 0, body: '' }));
        const counted = answer.status === 200 && /^[0-9]+$/.test(answer.body);
        (counted ? answered : unanswered)[id] += 1;
      }
    }
  }));
  await killing;

  // One more vote clears what the killed workers left behind.
  assert.deepEqual(await likes(endpoint, ['last']), ['1']);
  const file = readCountFile(folder);
  assert.match(file, WELL_FORMED);
  const counts = Object.fromEntries(file.split('\r\n').slice(0, -1).map((line) => line.split(',')).map(([id, count]) => [id, Number(count)]));
  assert.equal(Object.keys(counts).length, ids.length + 1);
  for (const id of ids) {
    assert.ok(counts[id] >= answered[id] && counts[id] <= answered[id] + unanswered[id], `${id}: ${counts[id]} counted, ${answered[id]} answered, ${unanswered[id]} unanswered`);
  }
  assert.deepEqual(readdirSync(folder).sort(), ['adorio_db.days', 'adorio_db.index', 'adorio_db.journal', 'adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
});
