// A holder of the lock killed while it started a new generation of the journal leaves the
// journals as a killed worker would: the next vote commits every waiting vote once, and only once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { linkSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ownedByServer, readCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';

const served = servedSites((root) => startPhp(root));

const header = (inode, earlier, later) => `J ${inode} ${earlier} ${later}`.padEnd(79) + '\n';
const token = (index) => index.toString(16).padStart(32, '0');
const likeLine = (index, id) => `\nv${token(index)}+${id}${token(index)}\n`;
const likes = (first, count, id) => Array.from({ length: count }, (_, index) => likeLine(first + index, id)).join('');

function plant(path, text) {
  writeFileSync(path, text, 'latin1');
  ownedByServer(path);
}

// [what the holder had done when it was killed, plant(folder), box1 after a like of box2]
const killed = [
  ['named the old generation, not yet renamed a fresh one in', (folder) => {
    plant(join(folder, 'adorio_db.journal'), header(0, 80, 80) + likes(1, 3, 'box1'));
    linkSync(join(folder, 'adorio_db.journal'), join(folder, 'adorio_db.journal.old'));
  }, 7],
  ['renamed a fresh one in, not yet committed the old one', (folder) => {
    plant(join(folder, 'adorio_db.journal.old'), header(0, 80, 80) + likes(1, 2, 'box1'));
    plant(join(folder, 'adorio_db.journal'), header(0, 80, 80) + likes(3, 1, 'box1'));
  }, 7],
  ['renamed the count file holding the old one\'s votes, not yet answered them', (folder) => {
    const inode = statSync(join(folder, 'adorio_db.txt')).ino;
    const old = likes(1, 2, 'box1');
    plant(join(folder, 'adorio_db.journal.old'), header(inode, 80, 80 + old.length) + old);
    const current = likes(3, 1, 'box1');
    plant(join(folder, 'adorio_db.journal'), header(inode, 80, 80 + current.length) + current + likes(4, 1, 'box1'));
  }, 5],
];

for (const [what, plantJournals, box1] of killed) {
  test(`a holder killed once it had ${what}: each waiting vote counts once`, async () => {
    const { folder, endpoint } = served.newSite('box1,4\r\n');
    plantJournals(folder);
    assert.equal((await new Visitor(served.server.url).post(endpoint, 'id=box2')).body, '1');
    assert.equal(readCountFile(folder), `box1,${box1}\r\nbox2,1\r\n`);
    assert.equal((await new Visitor(served.server.url).post(endpoint, 'id=box3')).body, '1');
    assert.equal(readCountFile(folder), `box1,${box1}\r\nbox2,1\r\nbox3,1\r\n`);
    assert.deepEqual(readdirSync(folder).sort(), ['adorio_db.index', 'adorio_db.journal', 'adorio_db.lock', 'adorio_db.txt', 'adorio_update.php']);
  });
}
