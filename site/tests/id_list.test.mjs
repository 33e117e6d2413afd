// The ids publishing lists beside the endpoint: any other id is "Invalid request" and nothing is
// written; an endpoint without the list counts any id.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ownedByServer, readCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { Visitor } from './support/visitor.mjs';

const INVALID = 'Invalid request';

// As publishing writes it: a PHP file returning an array of id to true.
function writeIdList(folder, ids, mode = 0o644) {
  const path = join(folder, 'adorio_ids.php');
  writeFileSync(path, `<?php\nreturn array(\n${ids.map((id) => `'${id.replace(/[\\']/g, '\\$&')}' => true,\n`).join('')});\n`);
  chmodSync(path, mode);
  ownedByServer(path);
}

// A case: the listed ids (null: no list), the bodies posted in turn by one visitor, their replies
// and the count file after them (null: none).
const cases = [
  {
    name: 'an id of the list counts',
    ids: ['Adorio1', 'Adorio2'],
    posts: [['id=Adorio2', '1']],
    file: 'Adorio2,1\r\n',
  },
  {
    name: 'an id of no button is refused and nothing is written',
    ids: ['Adorio1'],
    posts: [['id=Adorio9', INVALID], ['id=adorio1', INVALID], ['id=Adorio1x', INVALID], ['id=Adorio9&undo=1', INVALID]],
    file: null,
  },
  {
    name: 'the refused id leaves the listed ones counting',
    ids: ['Adorio1'],
    posts: [['id=Adorio1', '1'], ['id=Junk', INVALID], ['id=Adorio1&undo=1', '0']],
    file: 'Adorio1,0\r\n',
  },
  {
    name: 'an id posted with spaces around a listed one is that one',
    ids: ['Adorio1'],
    posts: [['id=%20Adorio1%20', '1']],
    file: 'Adorio1,1\r\n',
  },
  {
    name: 'ids that read as numbers are kept apart by their text',
    ids: ['12', 'it\'s', 'a\\b'],
    posts: [['id=012', INVALID], ['id=12', '1'], ['id=it\'s', '1'], ['id=a%5Cb', '1'], ['id=ab', INVALID]],
    file: '12,1\r\nit\'s,1\r\na\\b,1\r\n',
  },
  {
    name: 'without the list every id counts, as before',
    ids: null,
    posts: [['id=Adorio9', '1'], ['id=Anything', '1']],
    file: 'Adorio9,1\r\nAnything,1\r\n',
  },
];

const sites = servedSites((root) => startPhp(root));

for (const { name, ids, posts, file } of cases) {
  test(name, async () => {
    const site = sites.newSite(null);
    if (ids !== null) {
      writeIdList(site.folder, ids);
    }
    const visitor = new Visitor(sites.server.url);
    const replies = [];
    for (const [body] of posts) {
      replies.push((await visitor.post(site.endpoint, body)).body);
    }
    assert.deepEqual(replies, posts.map(([, reply]) => reply));
    assert.equal(readCountFile(site.folder), file);
  });
}

test('a list the server cannot read takes no id', async () => {
  const site = sites.newSite(null);
  writeIdList(site.folder, ['Adorio1'], 0o000);
  assert.equal((await new Visitor(sites.server.url).post(site.endpoint, 'id=Adorio1')).body, INVALID);
  assert.equal(readCountFile(site.folder), null);
});
