// What the endpoint keeps beside the count file is its own: nginx, configured as the README says,
// refuses it, and serves the count file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ownedByServer } from './support/site_root.mjs';
import { startFpmNginx } from './support/fpm_nginx.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';

const WORKERS = 8;
const KEPT = ['adorio_db.journal', 'adorio_db.lock', 'adorio_db.index', 'adorio_db.0123456789abcdef.tmp'];

const served = servedSites((root) => startFpmNginx(root, { workers: WORKERS }));

test('nginx refuses the journal, the lock, the index and a new count file, and serves the count file', async () => {
  const { folder, name, endpoint } = served.newSite('box1,4\r\n');
  const replies = await Promise.all(Array.from({ length: WORKERS }, () => new Visitor(served.server.url).post(endpoint, 'id=box1')));
  assert.deepEqual(replies.map(({ body }) => Number(body)).sort((a, b) => a - b), [5, 6, 7, 8, 9, 10, 11, 12]);
  // As a worker killed while writing leaves it.
  writeFileSync(join(folder, KEPT[3]), 'box1,3\r\n');
  ownedByServer(join(folder, KEPT[3]));
  const statuses = await Promise.all(KEPT.map(async (file) => [file, (await fetch(`${served.server.url}/${name}/${file}`)).status]));
  assert.deepEqual(statuses, KEPT.map((file) => [file, 403]));
  const counts = await fetch(`${served.server.url}/${name}/adorio_db.txt`);
  assert.deepEqual([counts.status, await counts.text()], [200, 'box1,12\r\n']);
});
