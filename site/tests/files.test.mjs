// What else stands beside the endpoint: links, planted and squatting files, a count file too
// large for PHP's memory, and a write that fails half way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, lstatSync, mkdirSync, readdirSync, readFileSync, readlinkSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { readCountFile, writeCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';

const NOT_UPDATED = 'Failed to update the database.';
const NOT_CREATED = 'Unable to create database!';
// Far beyond any wait of the endpoint's own: a vote that waits this long waits for ever.
const GIVE_UP_MS = 20000;
const LEFT_OVER = 'adorio_db.0123456789abcdef.tmp';

const served = servedSites((root) => startPhp(root));

async function like(url, endpoint, id = 'box1') {
  const answer = await new Visitor(url).post(endpoint, `id=${id}`, { signal: AbortSignal.timeout(GIVE_UP_MS) });
  assert.equal(answer.status, 200);
  return answer.body;
}

// A file the server did not make: as root the tests own it and the server runs as nobody; either
// way its mode is what binds the served.server.
function plantFile(path, mode, bytes = 'planted\n') {
  writeFileSync(path, bytes);
  chmodSync(path, mode);
}

function folderNames(folder) {
  return readdirSync(folder).sort();
}

const makeFolder = (path) => mkdirSync(path);
const makeReadOnly = (path) => plantFile(path, 0o444);
const makeUnreadable = (path) => plantFile(path, 0o000);
const linkToVictim = (path) => symlinkSync('victim.txt', path);
const makePipe = (path) => execFileSync('mkfifo', [path]);

// Squatters: [name, plant(path), reply to a like of box1 holding 4, reply with no count file].
const squatters = [
  ['adorio_db.lock', makeFolder, '5', '1'],
  ['adorio_db.lock', makeReadOnly, '5', '1'],
  ['adorio_db.lock', makeUnreadable, NOT_UPDATED, NOT_CREATED],
  ['adorio_db.lock', makePipe, NOT_UPDATED, NOT_CREATED],
  ['adorio_db.lock', linkToVictim, NOT_UPDATED, NOT_CREATED],
  ['adorio_db.tmp', makeFolder, '5', '1'],
  ['adorio_db.tmp', makeReadOnly, '5', '1'],
  ['adorio_db.tmp', linkToVictim, '5', '1'],
  ['adorio_db.fedcba9876543210.tmp', makeFolder, '5', '1'],
  ['adorio_db.journal', makeFolder, '5', '1'],
  ['adorio_db.journal', makeReadOnly, '5', '1'],
  ['adorio_db.journal', makeUnreadable, '5', '1'],
  ['adorio_db.journal', makePipe, '5', '1'],
  ['adorio_db.journal', linkToVictim, '5', '1'],
  ['adorio_db.index', makeFolder, '5', '1'],
  ['adorio_db.index', makeReadOnly, '5', '1'],
  ['adorio_db.index', makeUnreadable, '5', '1'],
  ['adorio_db.index', makePipe, '5', '1'],
  ['adorio_db.index', linkToVictim, '5', '1'],
];

for (const [name, plant, replyWithFile, replyWithout] of squatters) {
  test(`${plant.name} at ${name}: a like gives "${replyWithFile}", the squatter stays`, async () => {
    for (const [countFile, reply] of [['box1,4\r\n', replyWithFile], [null, replyWithout]]) {
      const { folder, endpoint } = served.newSite(countFile);
      plantFile(join(folder, 'victim.txt'), 0o666, 'victim\n');
      plant(join(folder, name));
      const squatBefore = lstatSync(join(folder, name));
      const counted = /^[0-9]+$/.test(reply);
      // Votes beside an existing count file keep a journal there; a counted one, an index.
      const journal = counted && countFile !== null ? ['adorio_db.journal'] : [];
      const names = new Set([...folderNames(folder), 'adorio_db.lock', ...journal, ...(counted ? ['adorio_db.days', 'adorio_db.txt', 'adorio_db.index'] : [])]);
      assert.equal(await like(served.server.url, endpoint), reply);
      assert.equal(readCountFile(folder), counted ? `box1,${reply}\r\n` : countFile);
      assert.equal(readFileSync(join(folder, 'victim.txt'), 'latin1'), 'victim\n');
      const squatAfter = lstatSync(join(folder, name));
      assert.deepEqual([squatAfter.ino, squatAfter.mode, squatAfter.size], [squatBefore.ino, squatBefore.mode, squatBefore.size]);
      assert.deepEqual(folderNames(folder), [...names].sort());
    }
  });
}

test('a folder where the count file should be is left alone', async () => {
  const { folder, endpoint } = served.newSite(null);
  mkdirSync(join(folder, 'adorio_db.txt'));
  assert.equal(await like(served.server.url, endpoint), NOT_UPDATED);
  assert.ok(statSync(join(folder, 'adorio_db.txt')).isDirectory());
});

test('a count file that is a link: the counts go where it points, and it stays a link', async () => {
  const { folder, name, endpoint } = served.newSite(null);
  const data = served.root.site(`${name}-data`);
  writeCountFile(data, 'box1,4\r\n', 0o644, 'counts.txt');
  const link = join(folder, 'adorio_db.txt');
  symlinkSync(join(data, 'counts.txt'), link);
  assert.equal(await like(served.server.url, endpoint), '5');
  assert.equal(await like(served.server.url, endpoint, 'box2'), '1');
  assert.equal(readlinkSync(link), join(data, 'counts.txt'));
  assert.equal(readFileSync(join(data, 'counts.txt'), 'latin1'), 'box1,5\r\nbox2,1\r\n');
  assert.deepEqual(folderNames(data), ['counts.days', 'counts.index', 'counts.journal', 'counts.lock', 'counts.txt']);
});

test('leftovers beside a linked count file: only those of that file go', async () => {
  const { folder, name, endpoint } = served.newSite(null);
  const data = served.root.site(`${name}-data`);
  writeCountFile(data, 'box1,4\r\n', 0o644, 'a.txt');
  writeCountFile(data, 'box1,9\r\n', 0o644, 'b.txt');
  symlinkSync(join(data, 'a.txt'), join(folder, 'adorio_db.txt'));
  plantFile(join(data, 'a.0123456789abcdef.tmp'), 0o644, 'box1,3\r\n');
  plantFile(join(data, 'b.0123456789abcdef.tmp'), 0o644, 'box1,8\r\n');
  assert.equal(await like(served.server.url, endpoint), '5');
  assert.deepEqual(folderNames(data), ['a.days', 'a.index', 'a.journal', 'a.lock', 'a.txt', 'b.0123456789abcdef.tmp', 'b.txt']);
  assert.deepEqual(folderNames(folder), ['adorio_db.txt', 'adorio_update.php']);
});

test('a count file that is a link to nothing stays as it is', async () => {
  const { folder, endpoint } = served.newSite(null);
  const link = join(folder, 'adorio_db.txt');
  symlinkSync('gone.txt', link);
  assert.equal(await like(served.server.url, endpoint), NOT_UPDATED);
  assert.equal(readlinkSync(link), 'gone.txt');
  assert.deepEqual(folderNames(folder), ['adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
});

test('a journal left damaged is started afresh, and no vote is read from it', async () => {
  const { folder, endpoint } = served.newSite('box1,4\r\n');
  const vote = 'v0123456789abcdef0123456789abcdef+box10123456789abcdef0123456789abcdef';
  plantFile(join(folder, 'adorio_db.journal'), 0o666, `damaged\n${vote}\n`);
  assert.equal(await like(served.server.url, endpoint), '5');
  assert.equal(await like(served.server.url, endpoint, 'box2'), '1');
  assert.equal(readCountFile(folder), 'box1,5\r\nbox2,1\r\n');
  assert.doesNotMatch(readFileSync(join(folder, 'adorio_db.journal'), 'latin1'), /damaged/);
});

// The journal as a holder killed right after its rename leaves it: the count file holds the vote,
// and the first line still names that file as the one holding it.
test('a vote committed by a holder killed after its rename is applied once, whatever comes next', async () => {
  const { folder, endpoint } = served.newSite('box1,5\r\n');
  const inode = statSync(join(folder, 'adorio_db.txt'), { bigint: true }).ino.toString();
  const token = '0123456789abcdef0123456789abcdef';
  const vote = `\nv${token}+box1${token}\n`;
  const header = `J ${inode} 80 ${80 + vote.length}`.padEnd(79) + '\n';
  plantFile(join(folder, 'adorio_db.journal'), 0o666, header + vote);
  assert.equal(await like(served.server.url, endpoint, 'box2'), '1');
  assert.equal(await like(served.server.url, endpoint, 'box3'), '1');
  assert.equal(readCountFile(folder), 'box1,5\r\nbox2,1\r\nbox3,1\r\n');
});

// A vote whose append to the journal fell one byte short (a full disk) committed itself; the next
// vote's line, appended once there was room, must not make the cut line whole.
test('a vote line cut short before its line end is never applied, even once a line follows it', async () => {
  const { folder, endpoint } = served.newSite('box1,1\r\n');
  const [cut, next] = ['0123456789abcdef0123456789abcdef', 'fedcba9876543210fedcba9876543210'];
  const lines = `\nv${cut}+box1${cut}\nv${next}+box2${next}\n`;
  plantFile(join(folder, 'adorio_db.journal'), 0o666, 'J 0 80 80'.padEnd(79) + '\n' + lines);
  assert.equal(await like(served.server.url, endpoint, 'box3'), '1');
  assert.equal(readCountFile(folder), 'box1,1\r\nbox2,1\r\nbox3,1\r\n');
});

test('a temporary file that a killed worker left behind goes with the next vote', async () => {
  const { folder, endpoint } = served.newSite('box1,4\r\n');
  plantFile(join(folder, LEFT_OVER), 0o644, 'box1,3\r\n');
  assert.equal(await like(served.server.url, endpoint), '5');
  assert.deepEqual(folderNames(folder), ['adorio_db.days', 'adorio_db.index', 'adorio_db.journal', 'adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
});

// Records of 16 bytes; [MB of records, reply to a like of the first] under a memory limit of 16 MB.
const largeFiles = [
  [5, '1'],
  [12, NOT_UPDATED],
];

test('a count file too large for PHP\'s memory fails the vote, never the request', async () => {
  const limited = await startPhp(served.root, { ini: { memory_limit: '16M' } });
  try {
    for (const [megabytes, reply] of largeFiles) {
      const records = 'x'.repeat(9) + ',1234\r\n';
      const bytes = `box1,0\r\n${records.repeat((megabytes << 20) / records.length)}`;
      const { folder, endpoint } = served.newSite(bytes);
      assert.equal(await like(limited.url, endpoint), reply, `${megabytes} MB`);
      const after = readCountFile(folder);
      assert.equal(after.length, bytes.length);
      assert.equal(after.slice(0, 8), reply === NOT_UPDATED ? 'box1,0\r\n' : 'box1,1\r\n');
    }
  } finally {
    await limited.stop();
  }
});

// The index beside the file lets a vote find its record without reading the file; a count that
// then changes its number of digits still has the file rewritten when it no longer fits in
// memory (the index was built under a larger limit).
test('a count file beyond PHP\'s memory, with its index, is rewritten when a count changes its digits', async () => {
  const roomy = await startPhp(served.root, { ini: { memory_limit: '512M' } });
  const limited = await startPhp(served.root, { ini: { memory_limit: '16M' } });
  try {
    const records = ('x'.repeat(9) + ',1234\r\n').repeat((9 << 20) / 16);
    const { folder, endpoint } = served.newSite(`box1,9\r\n${records}`);
    assert.equal(await like(roomy.url, endpoint), '10');
    assert.equal(await like(limited.url, endpoint, 'box2'), '1');
    const undo = await new Visitor(limited.url).post(endpoint, 'id=box1&undo=1', { signal: AbortSignal.timeout(GIVE_UP_MS) });
    assert.equal(undo.body, '9');
    assert.equal(readCountFile(folder), `box1,9\r\n${records}box2,1\r\n`);
  } finally {
    await Promise.all([roomy.stop(), limited.stop()]);
  }
});

test('a write that fails half way keeps the old file and leaves no new one', async () => {
  const limited = await startPhp(served.root, { fileSizeLimit: 64 * 1024 });
  try {
    const bytes = 'box1,4\r\n' + 'x'.repeat(1000).concat(',1\r\n').repeat(100);
    const { folder, endpoint } = served.newSite(bytes);
    assert.equal(await like(limited.url, endpoint), NOT_UPDATED);
    assert.equal(readCountFile(folder), bytes);
    assert.deepEqual(folderNames(folder), ['adorio_db.journal', 'adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
  } finally {
    await limited.stop();
  }
});
