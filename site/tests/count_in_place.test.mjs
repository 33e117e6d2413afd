// Counts changed where they stand: whatever the endpoint keeps beside the count file to find
// records quickly, the file itself stays the truth. A hand edit between two votes is seen by the
// next one, records no vote changed keep their bytes, and a browser reading the file while votes
// land, workers killed among them, only ever sees whole records.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, closeSync, openSync, readdirSync, readFileSync, statSync, writeFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { readCountFile } from './support/site_root.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { stopHolderOfLock } from './support/stopped_holder.mjs';
import { waitFor } from './support/wait_for.mjs';

const WORKERS = 8;
const WELL_FORMED = /^(?:[^,\r\n]+,-?(?:0|[1-9][0-9]*)\r\n)*$/;
const COUNTED = /^-?[0-9]+$/;

const served = servedSites((root) => startFpmNginx(root, { workers: WORKERS }));

async function vote(endpoint, body) {
  const answer = await new Visitor(served.server.url).post(endpoint, body);
  assert.equal(answer.status, 200);
  return answer.body;
}

// Overwrites the file's bytes in place, as an editor that saves into the same file does: the
// inode and, here, the size stay.
function editInPlace(folder, bytes) {
  const path = join(folder, 'adorio_db.txt');
  const before = statSync(path);
  const file = openSync(path, 'r+');
  writeSync(file, Buffer.from(bytes, 'latin1'), 0, bytes.length, 0);
  closeSync(file);
  const after = statSync(path);
  assert.deepEqual([after.ino, after.size], [before.ino, before.size]);
}

// Each: the file, a vote, the edit made at once after its reply, the next vote, its reply and
// the file then.
const HAND_EDITS = [
  { name: 'a count changed by hand', file: 'a,1\r\nb,5\r\n', first: 'id=b', edited: 'a,1\r\nb,8\r\n', next: 'id=b', reply: '9', after: 'a,1\r\nb,9\r\n' },
  { name: 'two records swapped', file: 'a,1\r\nb,5\r\n', first: 'id=b', edited: 'b,6\r\na,1\r\n', next: 'id=a', reply: '2', after: 'b,6\r\na,2\r\n' },
  { name: 'an earlier record of the same id', file: 'x,1\r\nb,5\r\n', first: 'id=b', edited: 'b,3\r\nb,6\r\n', next: 'id=b', reply: '4', after: 'b,4\r\nb,6\r\n' },
  { name: 'a record cut in two', file: 'ab,10\r\nc,5\r\n', first: 'id=c', edited: 'a\r\nb,10\r\nc,6', next: 'id=b', reply: '11', after: 'a\r\nb,11\r\nc,6' },
  { name: 'a new id appended, then its record edited', file: 'a,1\r\n', first: 'id=new', edited: 'a,1\r\nnew,7\r\n', next: 'id=new', reply: '8', after: 'a,1\r\nnew,8\r\n' },
];

for (const edit of HAND_EDITS) {
  test(`a hand edit in place between two votes, keeping inode and size, is seen: ${edit.name}`, async () => {
    const { folder, endpoint } = served.newSite(edit.file);
    assert.match(await vote(endpoint, edit.first), COUNTED);
    editInPlace(folder, edit.edited);
    assert.equal(await vote(endpoint, edit.next), edit.reply);
    assert.equal(readCountFile(folder), edit.after);
  });
}

// Lines as hand edits leave them; each vote below changes one record, and only that record's
// bytes change: a rewritten record ends in CR LF.
test('records that no vote changed keep their bytes, votes of every kind among them', async () => {
  const { folder, endpoint } = served.newSite('\xEF\xBB\xBFa, 7 ,x\r\nb,2\nc,+3\rd,9\r\ne,10\r\nf,4');
  const steps = [
    ['id=e&undo=1', '9', '\xEF\xBB\xBFa, 7 ,x\r\nb,2\nc,+3\rd,9\r\ne,9\r\nf,4'],
    ['id=d', '10', '\xEF\xBB\xBFa, 7 ,x\r\nb,2\nc,+3\rd,10\r\ne,9\r\nf,4'],
    ['id=e', '10', '\xEF\xBB\xBFa, 7 ,x\r\nb,2\nc,+3\rd,10\r\ne,10\r\nf,4'],
    ['id=a', '8', '\xEF\xBB\xBFa,8\r\nb,2\nc,+3\rd,10\r\ne,10\r\nf,4'],
    ['id=d&undo=1', '9', '\xEF\xBB\xBFa,8\r\nb,2\nc,+3\rd,9\r\ne,10\r\nf,4'],
    ['id=g', '1', '\xEF\xBB\xBFa,8\r\nb,2\nc,+3\rd,9\r\ne,10\r\nf,4\r\ng,1\r\n'],
    ['id=g', '2', '\xEF\xBB\xBFa,8\r\nb,2\nc,+3\rd,9\r\ne,10\r\nf,4\r\ng,2\r\n'],
    ['id=b', '3', '\xEF\xBB\xBFa,8\r\nb,3\r\nc,+3\rd,9\r\ne,10\r\nf,4\r\ng,2\r\n'],
    ['id=e', '11', '\xEF\xBB\xBFa,8\r\nb,3\r\nc,+3\rd,9\r\ne,11\r\nf,4\r\ng,2\r\n'],
  ];
  for (const [body, reply, file] of steps) {
    assert.equal(await vote(endpoint, body), reply, body);
    assert.equal(readCountFile(folder), file, body);
  }
});

// Rewrites move the records after a count whose number of digits changed; the index follows them
// through counts that grow and shrink across powers of ten, back and forth: a vote that keeps
// its count's digits afterwards still finds its record there and writes it in place (the count
// file keeps its inode).
test('after rewrites moved records, votes that keep a count\'s digits are still written in place', async () => {
  const { folder, endpoint } = served.newSite('a,9\r\nb,99\r\nc,5\r\nd,10\r\ne,7\r\nf,100\r\ng,3\r\n');
  const moving = [['id=a', '10'], ['id=d&undo=1', '9'], ['id=b', '100'], ['id=a&undo=1', '9'], ['id=f&undo=1', '99'], ['id=d', '10']];
  for (const [body, reply] of moving) {
    assert.equal(await vote(endpoint, body), reply, body);
  }
  assert.equal(readCountFile(folder), 'a,9\r\nb,100\r\nc,5\r\nd,10\r\ne,7\r\nf,99\r\ng,3\r\n');
  const inode = () => statSync(join(folder, 'adorio_db.txt')).ino;
  const before = inode();
  for (const [body, reply] of [['id=c', '6'], ['id=e', '8'], ['id=g', '4'], ['id=b', '101'], ['id=f&undo=1', '98']]) {
    assert.equal(await vote(endpoint, body), reply, body);
    assert.equal(inode(), before, body);
  }
  assert.equal(readCountFile(folder), 'a,9\r\nb,101\r\nc,6\r\nd,10\r\ne,8\r\nf,98\r\ng,4\r\n');
});

// Votes that wait together behind a holder of the lock are one commit: a count that changes its
// number of digits makes it a rewrite, which also appends the new id after a last line that has
// no line end, and leaves every other record's bytes.
test('one rewrite for votes that waited together: a count changing its digits and a new id after a last line without its end', async () => {
  const site = served.newSite('a,9\r\nb,5');
  const { folder, endpoint } = site;
  // The first vote builds what the endpoint keeps beside the file; the last line stays as it was.
  assert.equal(await vote(endpoint, 'id=a'), '10');
  const holder = await stopHolderOfLock(served.server.url, site);
  let replies;
  try {
    replies = Promise.all([vote(endpoint, 'id=a&undo=1'), vote(endpoint, 'id=c')]);
    const waiting = () => readFileSync(join(folder, 'adorio_db.journal'), 'latin1').split('\nv').length - 1;
    await waitFor(waiting, 2, 'votes waiting in the journal');
  } finally {
    process.kill(holder, 'SIGKILL');
  }
  assert.deepEqual(await replies, ['9', '1']);
  assert.equal(readCountFile(folder), 'a,9\r\nb,5\r\nc,1\r\n');
});

// Readers fetch the file over HTTP without pause while visitors vote and workers are killed; each
// read holds whole records only. Counts at 9 and 99 so that votes both keep and change a count's
// number of digits.
test('a browser reading the count file while votes land and workers die sees whole records only', async () => {
  const KILLS = 20;
  const ids = Array.from({ length: 8 }, (_, index) => `box${index}`);
  const filler = Array.from({ length: 20000 }, (_, index) => `filler${index},${index % 2 ? 9 : 99}\r\n`).join('');
  const { folder, name, endpoint } = served.newSite(`${ids.map((id, index) => `${id},${index % 2 ? 9 : 99}\r\n`).join('')}${filler}`);
  const killed = { count: 0 };
  const killing = (async () => {
    while (killed.count < KILLS) {
      await sleep(50);
      const workers = served.server.pools[0].workers();
      if (workers.length > 0) {
        process.kill(workers[Math.floor(Math.random() * workers.length)], 'SIGKILL');
        killed.count += 1;
      }
    }
  })();
  const torn = [];
  let reads = 0;
  const reading = (async () => {
    while (killed.count < KILLS) {
      const answer = await fetch(`${served.server.url}/${name}/adorio_db.txt`).then((response) => response.text()).catch(() => null);
      if (answer !== null) {
        reads += 1;
        if (!WELL_FORMED.test(answer)) {
          torn.push(answer.length);
        }
      }
    }
  })();
  await Promise.all(Array.from({ length: 16 }, async () => {
    while (killed.count < KILLS) {
      const visitor = new Visitor(served.server.url);
      for (const id of ids) {
        await visitor.post(endpoint, `id=${id}`).catch(() => null);
      }
    }
  }));
  await Promise.all([killing, reading]);
  assert.ok(reads > 0);
  assert.deepEqual(torn, []);
  assert.match(await vote(endpoint, 'id=last'), /^1$/);
  assert.match(readCountFile(folder), WELL_FORMED);
});

// The files as a holder killed among its writes in place leaves them: the index keeps the writes
// (box1 5 to 6, box2 7 to 8, new appended) under a number, the journal's first line names that
// number for the votes before it, and the count file holds none, some or all of them. The next
// vote makes them whole, once; a record edited by hand since keeps the edit.
const TOKENS = ['0123456789abcdef0123456789abcdef', '1123456789abcdef0123456789abcdef', '2123456789abcdef0123456789abcdef'];
const VOTES = ['+box1', '+box2', '+new'].map((body, index) => `\nv${TOKENS[index]}${body}${TOKENS[index]}\n`).join('');
const WRITES_NUMBER = 1234567;
const WRITES = '5:35:36;13:37:38;16::6e65772c310d0a';
const KILLED_AMONG_WRITES = [
  { name: 'none made', file: 'box1,5\r\nbox2,7\r\n', after: 'box1,6\r\nbox2,8\r\nnew,1\r\nbox3,1\r\n' },
  { name: 'the append cut short', file: 'box1,5\r\nbox2,7\r\nne', after: 'box1,6\r\nbox2,8\r\nnew,1\r\nbox3,1\r\n' },
  { name: 'the append and one count made', file: 'box1,5\r\nbox2,8\r\nnew,1\r\n', after: 'box1,6\r\nbox2,8\r\nnew,1\r\nbox3,1\r\n' },
  { name: 'all made', file: 'box1,6\r\nbox2,8\r\nnew,1\r\n', after: 'box1,6\r\nbox2,8\r\nnew,1\r\nbox3,1\r\n' },
  { name: 'a count edited by hand since', file: 'box1,9\r\nbox2,7\r\n', after: 'box1,9\r\nbox2,8\r\nnew,1\r\nbox3,1\r\n' },
];

// An index of an empty table (its stamp no file's) that keeps the writes: a header of 52 bytes,
// room for 2,048 shifts of 8 bytes, 1,024 slots of 4, then the number, the length and the list.
function indexKeeping(number, writes) {
  const header = Buffer.alloc(52);
  header.write('AdorioIndex1', 0, 'latin1');
  header.writeUInt32LE(1024, 36);
  const kept = Buffer.alloc(12);
  kept.writeBigUInt64LE(BigInt(number), 0);
  kept.writeUInt32LE(writes.length, 8);
  return Buffer.concat([header, Buffer.alloc(2048 * 8 + 1024 * 4), kept, Buffer.from(writes, 'latin1')]);
}

for (const state of KILLED_AMONG_WRITES) {
  test(`writes in place of a holder killed among them are made whole by the next vote, once: ${state.name}`, async () => {
    const { folder, endpoint } = served.newSite(state.file);
    const later = 80 + VOTES.length;
    writeFileSync(join(folder, 'adorio_db.journal'), `J w${WRITES_NUMBER} 80 ${later}`.padEnd(79) + '\n' + VOTES);
    writeFileSync(join(folder, 'adorio_db.index'), indexKeeping(WRITES_NUMBER, WRITES));
    chmodSync(join(folder, 'adorio_db.journal'), 0o666);
    chmodSync(join(folder, 'adorio_db.index'), 0o666);
    assert.equal(await vote(endpoint, 'id=box3'), '1');
    assert.equal(readCountFile(folder), state.after);
    assert.equal(await vote(endpoint, 'id=box1&undo=1'), state.name.includes('hand') ? '8' : '5');
  });
}

test('a new count file a killed worker left goes with the next vote, a vote in place among them', async () => {
  const { folder, endpoint } = served.newSite('box1,4\r\n');
  assert.equal(await vote(endpoint, 'id=box1'), '5');
  writeFileSync(join(folder, 'adorio_db.0123456789abcdef.tmp'), 'box1,3\r\n');
  assert.equal(await vote(endpoint, 'id=box1'), '6');
  assert.deepEqual(readdirSync(folder).sort(), ['adorio_db.days', 'adorio_db.index', 'adorio_db.journal', 'adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
});
