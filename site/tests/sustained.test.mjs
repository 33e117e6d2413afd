// Votes that never pause, as on a busy site, under php-fpm behind nginx: the files kept beside
// the count file stay small however long it lasts, and every answered vote is in the file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readCountFile } from './support/site_root.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { fillerId, seededRecords, sustainedLoad } from './support/sustained_load.mjs';

const WORKERS = 32;
const IDS = 10000;
const SECONDS = 60;
const MIB = 1 << 20;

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
