// Many votes at once under php-fpm behind nginx with as many workers as visitors: votes that
// wait for the lock are committed together, each still answered with its own count.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, symlinkSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { readCountFile, writeCountFile } from './support/site_root.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';

const WORKERS = 32;
const KILL_EVERY_MS = 50;
const KILLS = 30;
const KILLED_POOL_WORKERS = 8;
const FILLER_IDS = 100000;
const SEEDED = 9;
const WELL_FORMED = /^(?:[^,\r\n]+,-?(?:0|[1-9][0-9]*)\r\n)*$/;
const COUNTED = /^-?[0-9]+$/;

const served = servedSites((root) => startFpmNginx(root, { workers: WORKERS }));

function countsOf(file) {
  return Object.fromEntries(file.split('\r\n').slice(0, -1).map((line) => line.split(',')).map(([id, count]) => [id, Number(count)]));
}

async function vote(endpoint, body, visitor = new Visitor(served.server.url)) {
  const answer = await visitor.post(endpoint, body);
  assert.equal(answer.status, 200);
  return answer.body;
}

test('simultaneous likes of one id from as many sessions get the counts 1 to 32, each once', async () => {
  const { folder, endpoint } = served.newSite('box0,7\r\nbox1,0\r\nbox2,-3\r\n');
  const replies = await Promise.all(Array.from({ length: WORKERS }, () => vote(endpoint, 'id=box1')));
  assert.deepEqual(replies.map(Number).sort((a, b) => a - b), Array.from({ length: WORKERS }, (_, index) => index + 1));
  assert.equal(readCountFile(folder), `box0,7\r\nbox1,${WORKERS}\r\nbox2,-3\r\n`);
  // Votes that found the lock taken were answered through the journal: a reply line for each.
  assert.match(readFileSync(join(folder, 'adorio_db.journal'), 'latin1'), /\n=[0-9a-f]{32}[0-9]+[0-9a-f]{32}\n/);
});

// Every visitor at once, each with a fresh session: likes of box1 (holding 10), undos of box2
// (holding 0, on the last line without a line end), likes of the new box3 and undos of box4, which
// has no record. Each id's replies are the counts it passes through, each once.
test('likes and undos of several ids at once: each reply is its own step of its id', async () => {
  const { folder, endpoint } = served.newSite('box1,10\r\nbox2,0');
  const kinds = [['box1', '', (n) => 10 + n], ['box2', '&undo=1', (n) => -n], ['box3', '', (n) => n], ['box4', '&undo=1', () => 0]];
  const votes = Array.from({ length: WORKERS }, (_, index) => kinds[index % kinds.length]);
  const replies = await Promise.all(votes.map(([id, undo]) => vote(endpoint, `id=${id}${undo}`)));
  const each = WORKERS / kinds.length;
  for (const [id, , count] of kinds) {
    const mine = replies.filter((_, index) => votes[index][0] === id).sort((a, b) => Number(a) - Number(b));
    const expected = Array.from({ length: each }, (_, index) => String(count(index + 1))).sort((a, b) => Number(a) - Number(b));
    assert.deepEqual(mine, expected, id);
  }
  assert.equal(readCountFile(folder), `box1,${10 + each}\r\nbox2,${-each}\r\nbox3,${each}\r\n`);
});

// Ids that would mean more in a pattern, or begin one another, each voted on by several visitors
// at once: each counts only its own record; ids without one join the end.
test('ids that are prefixes of one another or hold pattern characters, voted on together', async () => {
  const start = [['a*b', 1], ['ab', 2], ['a', 3], ['a.b', 4], ['(a', 5], ['x\\y', 6], ['a+', 7], ['box10', 8], ['box1', 9]];
  const { folder, endpoint } = served.newSite(start.map(([id, count]) => `${id},${count}\r\n`).join(''));
  const voted = [...start.map(([id]) => id), 'a.', 'a?', 'box', '[a]'];
  const votes = Array.from({ length: WORKERS }, (_, index) => voted[index % voted.length]);
  const replies = await Promise.all(votes.map((id) => vote(endpoint, `id=${encodeURIComponent(id)}`)));
  assert.ok(replies.every((reply) => COUNTED.test(reply)), replies.join(' '));
  const likes = (id) => votes.filter((votedId) => votedId === id).length;
  const lines = readCountFile(folder).split('\r\n');
  assert.deepEqual(lines.slice(0, start.length), start.map(([id, count]) => `${id},${count + likes(id)}`));
  // The new ones in the order their first likes came in.
  assert.deepEqual(lines.slice(start.length).sort(), [...voted.slice(start.length).map((id) => `${id},${likes(id)}`), ''].sort());
});

test('two page folders whose count files link to one file: every answered like is stored', async () => {
  const data = served.root.site('shared-data');
  writeCountFile(data, '', 0o644, 'counts.txt');
  const sites = [served.newSite(null), served.newSite(null)];
  for (const { folder } of sites) {
    symlinkSync(join(data, 'counts.txt'), join(folder, 'adorio_db.txt'));
  }
  const ids = ['box1', 'box2', 'box3'];
  const answered = Object.fromEntries(ids.map((id) => [id, 0]));
  await Promise.all(Array.from({ length: WORKERS }, async (_, index) => {
    const visitor = new Visitor(served.server.url);
    for (const id of ids) {
      const reply = await vote(sites[index % 2].endpoint, `id=${id}`, visitor);
      assert.match(reply, COUNTED, id);
      answered[id] += 1;
    }
  }));
  assert.deepEqual(countsOf(readFileSync(join(data, 'counts.txt'), 'latin1')), answered);
  assert.deepEqual(readdirSync(data).sort(), ['counts.index', 'counts.journal', 'counts.lock', 'counts.txt']);
});

// Visitors like and undo while workers are killed; a vote whose worker was killed has no reply
// and may or may not have been counted, every answered one is counted exactly once.
// Fewer workers than visitors, and a count file long enough that writing it keeps them busy, so
// that a worker killed is in the middle of a vote: the counts stand at 9, where a like and its
// undo change the number of digits and the file is rewritten.
test('workers killed every 50 ms while votes are committed together: answered votes stay exact', async () => {
  const busy = await startFpmNginx(served.root, { workers: KILLED_POOL_WORKERS });
  try {
    await killWhileVoting(busy);
  } finally {
    await busy.stop();
  }
});

async function killWhileVoting(busy) {
  const filler = Array.from({ length: FILLER_IDS }, (_, index) => `filler${index},0\r\n`).join('');
  const ids = Array.from({ length: 6 }, (_, index) => `box${index}`);
  const { folder, endpoint } = served.newSite(`${ids.map((id) => `${id},${SEEDED}\r\n`).join('')}${filler}`);
  const killed = { count: 0 };
  const killing = (async () => {
    while (killed.count < KILLS) {
      await sleep(KILL_EVERY_MS);
      const workers = busy.pools[0].workers();
      if (workers.length > 0) {
        process.kill(workers[Math.floor(Math.random() * workers.length)], 'SIGKILL');
        killed.count += 1;
      }
    }
  })();
  const answered = Object.fromEntries(ids.map((id) => [id, 0]));
  const unanswered = Object.fromEntries(ids.map((id) => [id, 0]));
  const failed = [];
  await Promise.all(Array.from({ length: WORKERS }, async () => {
    while (killed.count < KILLS) {
      const visitor = new Visitor(busy.url);
      for (const id of ids) {
        for (const undo of [false, true]) {
          const answer = await visitor.post(endpoint, `id=${id}${undo ? '&undo=1' : ''}`).catch(() => ({ status: 0, body: '' }));
          // A worker killed once the web server had the reply's headers leaves it without a body.
          if (answer.status !== 200 || answer.body === '') {
            unanswered[id] += 1;
          } else if (COUNTED.test(answer.body)) {
            answered[id] += undo ? -1 : 1;
          } else {
            failed.push(answer.body);
          }
        }
      }
    }
  }));
  await killing;
  assert.deepEqual(failed, []);
  assert.ok(Object.values(unanswered).some((count) => count > 0), 'kills landed in the middle of votes');

  // One more vote clears what the killed workers left behind.
  assert.equal((await new Visitor(busy.url).post(endpoint, 'id=last')).body, '1');
  const file = readCountFile(folder);
  assert.match(file, WELL_FORMED);
  const counts = countsOf(file);
  for (const id of ids) {
    const off = counts[id] - SEEDED - answered[id];
    assert.ok(Math.abs(off) <= unanswered[id], `${id}: ${counts[id]} counted, ${answered[id]} answered, ${unanswered[id]} unanswered`);
  }
  assert.deepEqual(readdirSync(folder).sort(), ['adorio_db.index', 'adorio_db.journal', 'adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
}
