// The endpoint on a file system that runs full, and beside a journal larger than PHP's memory:
// a vote is answered with a count only when its change is in the count file, and no write
// failure reaches the server's log.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, statfsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { ownedByServer, readCountFile, runsAsRoot, writeCountFile } from './support/site_root.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { UPDATE_PHP } from './support/scripts.mjs';
import { fillerId, seededRecords, sustainedLoad } from './support/sustained_load.mjs';

const NOT_UPDATED = 'Failed to update the database.';
const WORKERS = 32;
const IDS = 10000;
const SECONDS = 6;
// What stays free once the count file is there: room for a new count file and a little more.
const SPARE_BYTES = 32 * 1024;
const DISK_BYTES = 1 << 20;

const served = servedSites((root) => startFpmNginx(root, { workers: WORKERS }));

// A small file system of its own for the site, mounted for the test and gone after it. A worker
// that has answered may still hold a file there for a moment (the file a rewrite replaced is
// closed after the reply): the unmount waits for that.
const UNMOUNT_WAIT_MS = 5000;
const UNMOUNT_STEP_MS = 50;

function mountSmallDisk(folder) {
  execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${DISK_BYTES},mode=0755`, 'tmpfs', folder]);
  ownedByServer(folder);
  return async () => {
    for (let waited = 0; ; waited += UNMOUNT_STEP_MS) {
      try {
        execFileSync('umount', [folder], { stdio: 'pipe' });
        return;
      } catch (busy) {
        if (waited >= UNMOUNT_WAIT_MS) {
          throw busy;
        }
      }
      await sleep(UNMOUNT_STEP_MS);
    }
  };
}

// Fills the file system until only the given bytes are free.
function fillUntil(folder, free) {
  const { bavail, bsize } = statfsSync(folder);
  writeFileSync(join(folder, 'filler.bin'), Buffer.alloc(Math.max(0, Math.floor(bavail * bsize - free))));
}

const COUNT_FILE_BYTES = Buffer.byteLength(seededRecords(IDS));
// [what is left free once the count file is there, bytes, whether votes must fail]
const disks = [
  ['room for the next count file and a little more', COUNT_FILE_BYTES + SPARE_BYTES, false],
  ['no room for a new count file', COUNT_FILE_BYTES / 2, true],
];

test('votes on a disk that runs full: each answered count is in the file, the rest fail', { skip: !runsAsRoot && 'mounts need root' }, async () => {
  for (const [what, free, failing] of disks) {
    const folder = served.root.site(`full${free}`);
    const unmount = mountSmallDisk(folder);
    try {
      copyFileSync(UPDATE_PHP, join(folder, 'adorio_update.php'));
      writeCountFile(folder, seededRecords(IDS));
      fillUntil(folder, free);
      const url = `${served.server.url}/full${free}/adorio_update.php`;
      const load = await sustainedLoad({ url, folder, ids: IDS, visitors: WORKERS, seconds: SECONDS });
      assert.deepEqual(load.others.filter((reply) => reply !== NOT_UPDATED), [], what);
      if (failing) assert.ok(load.others.length > 0, `${what}: votes failed`);
      const records = readCountFile(folder).split('\r\n');
      assert.equal(records.pop(), '');
      assert.equal(records.length, IDS);
      const wrong = records.filter((record, index) => record !== `${fillerId(index)},${load.answered.get(fillerId(index)) ?? 0}`);
      assert.deepEqual(wrong, [], `${what}: ${load.others.length} failed`);
    } finally {
      await unmount();
    }
  }
  // Every write was checked by the endpoint itself: none told the log it fell short.
  const limited = served.server;
  served.server = null;
  await limited.stop();
});

// Files may grow to 64 kB only, as on a disk with that much room: the count file is larger, so
// every commit fails, while the journal fills up to the limit and its reply lines are cut short.
test('a file size limit the count file is past: every vote fails and the file stays as it was', async () => {
  const limited = await startPhp(served.root, { workers: 8, fileSizeLimit: 64 * 1024 });
  try {
    const { folder, endpoint } = served.newSite(seededRecords(IDS));
    const load = await sustainedLoad({ url: limited.url + endpoint, folder, ids: IDS, visitors: 8, seconds: SECONDS });
    assert.deepEqual(load.others.filter((reply) => reply !== NOT_UPDATED), []);
    assert.deepEqual([...load.answered.values()].filter((count) => count !== 0), []);
    assert.equal(readCountFile(folder), seededRecords(IDS));
  } finally {
    await limited.stop();
  }
});

test('a journal larger than PHP\'s memory is never read whole: the vote counts', async () => {
  const limited = await startPhp(served.root, { ini: { memory_limit: '16M' } });
  try {
    const { folder, endpoint } = served.newSite('box1,4\r\n');
    // Withdrawals of votes long gone, as a journal that grew without bound would hold.
    const line = (index) => {
      const token = index.toString(16).padStart(32, '0');
      return `\nx${token}${token}\n`;
    };
    const lines = Array.from({ length: 1000 }, (_, index) => line(index)).join('');
    const journal = join(folder, 'adorio_db.journal');
    writeFileSync(journal, 'J 0 80 80'.padEnd(79) + '\n');
    for (let piece = 0; piece < 350; piece += 1) {
      writeFileSync(journal, lines, { flag: 'a' });
    }
    ownedByServer(journal);
    const answer = await new Visitor(limited.url).post(endpoint, 'id=box1');
    assert.deepEqual([answer.status, answer.body], [200, '5']);
    assert.equal(readCountFile(folder), 'box1,5\r\n');
  } finally {
    await limited.stop();
  }
});
