// Votes that never pause, as on a busy site, under php-fpm behind nginx: the files kept beside
// the count file stay small however long it lasts, and every answered vote is in the file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { readCountFile } from './support/site_root.mjs';
import { Visitor } from './support/visitor.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { fillerId, seededRecords, sustainedLoad } from './support/sustained_load.mjs';

const WORKERS = 32;
const IDS = 10000;
const SECONDS = 60;
const MIB = 1 << 20;
const KILL_EVERY_MS = 50;
const KILLED_SECONDS = 15;
const KILLED_POOL_WORKERS = 8;
// A session file stays small: one cut short by a kill is another matter.
const VOTES_PER_SESSION = 12;
const WELL_FORMED = /^(?:[^,\r\n]+,-?(?:0|[1-9][0-9]*)\r\n)*$/;

const served = servedSites((root) => startFpmNginx(root, { workers: WORKERS }));

test('a minute of votes from 32 visitors: no file beside the count file passes 1 MiB, every answered vote counts', async () => {
  const { folder, endpoint } = served.newSite(seededRecords(IDS));
  const load = await sustainedLoad({
    url: served.server.url + endpoint,
    folder,
    ids: IDS,
    visitors: WORKERS,
    seconds: SECONDS,
    // A file past the bound shows the fault; the rest of the minute would show nothing more.
    stop: (largest) => Object.values(largest).some((size) => size > MIB),
  });
  const tooLarge = Object.entries(load.largest).filter(([, size]) => size > MIB);
  assert.deepEqual(tooLarge, [], `after ${load.seconds.toFixed(1)} s`);
  assert.deepEqual(load.others, []);
  const file = readCountFile(folder);
  const records = file.split('\r\n');
  assert.equal(records.pop(), '');
  assert.equal(records.length, IDS);
  records.forEach((record, index) => {
    const id = fillerId(index);
    assert.equal(record, `${id},${load.answered.get(id) ?? 0}`);
  });
});

// Workers killed while the journal keeps starting new generations: a vote whose worker was
// killed has no reply and may or may not have been counted; every answered one counts once.
test('votes without a pause while workers are killed every 50 ms: answered votes stay exact', async () => {
  const busy = await startFpmNginx(served.root, { workers: KILLED_POOL_WORKERS });
  try {
    const { folder, endpoint } = served.newSite(seededRecords(IDS));
    let killing = true;
    const kills = (async () => {
      while (killing) {
        await sleep(KILL_EVERY_MS);
        const workers = busy.pools[0].workers();
        if (workers.length > 0) process.kill(workers[Math.floor(Math.random() * workers.length)], 'SIGKILL');
      }
    })();
    const load = await sustainedLoad({ url: busy.url + endpoint, folder, ids: IDS, visitors: WORKERS, seconds: KILLED_SECONDS, votesPerSession: VOTES_PER_SESSION });
    killing = false;
    await kills;
    assert.ok(load.unanswered.size > 0, 'kills landed in the middle of votes');
    assert.deepEqual(Object.entries(load.largest).filter(([, size]) => size > MIB), []);
    // One more vote clears what the killed workers left behind.
    assert.equal((await new Visitor(busy.url).post(endpoint, 'id=last')).body, '1');
    const file = readCountFile(folder);
    assert.match(file, WELL_FORMED);
    const off = file.split('\r\n').slice(0, IDS).map((record) => record.split(',')).filter(([id, count]) =>
      Math.abs(Number(count) - (load.answered.get(id) ?? 0)) > (load.unanswered.get(id) ?? 0));
    assert.deepEqual(off, []);
    assert.deepEqual(readdirSync(folder).sort(), ['adorio_db.index', 'adorio_db.journal', 'adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
  } finally {
    await busy.stop();
  }
});
