// A site owner makes the count file read-only and then writable again while visitors vote: the
// file stays as the owner left it last.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { countFileMode, readCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { seededRecords } from './support/sustained_load.mjs';

const NOT_UPDATED = 'Failed to update the database.';
const ROUNDS = 8;
const VISITORS = 4;
// Long enough that a commit takes a while, so that the owner's change falls inside one.
const IDS = 100000;
const WRITABLE_AFTER_MS = 150;
const VOTING_MS = 400;

const served = servedSites((root) => startPhp(root, { workers: VISITORS }));

test('a count file made writable again while votes are committed stays writable', async () => {
  const { folder, endpoint } = served.newSite(seededRecords(IDS));
  const path = join(folder, 'adorio_db.txt');
  const modes = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    chmodSync(path, 0o444);
    const end = performance.now() + VOTING_MS;
    const voting = Array.from({ length: VISITORS }, async (_, visitor) => {
      const voter = new Visitor(served.server.url);
      for (let vote = 0; performance.now() < end; vote += 1) {
        const reply = (await voter.post(endpoint, `id=r${round}v${visitor}n${vote}`)).body;
        assert.ok(reply === '1' || reply === NOT_UPDATED, reply);
      }
    });
    await sleep(WRITABLE_AFTER_MS);
    chmodSync(path, 0o644);
    await Promise.all(voting);
    assert.equal((await new Visitor(served.server.url).post(endpoint, `id=after${round}`)).body, '1', `round ${round}`);
    modes.push(countFileMode(folder).toString(8));
  }
  assert.deepEqual(modes, Array(ROUNDS).fill('644'));
  assert.match(readCountFile(folder), /after7,1\r\n$/);
});
