// One visitor trying to count more than once: an id the readers would see under another name,
// and likes and undos of one session sent all at once, on Apache event with php-fpm and on PHP's
// built-in server, both with PHP's file sessions.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, readCountFile } from './support/site_root.mjs';
import { startApache } from './support/apache.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { seededRecords } from './support/sustained_load.mjs';

const INVALID = 'Invalid request';
const REFUSED = 'Please vote only once';
const ROUNDS = 40;
const AT_ONCE = 8;
const WORKERS = 8;
// Long enough that a vote takes a while between its session and its write.
const FILLER_IDS = 10000;

let root;
let newSite;
const servers = {};
const SERVERS = ['event+php-fpm', 'built-in'];

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  servers['event+php-fpm'] = await startApache(root, 'event+php-fpm', { workers: WORKERS });
  servers['built-in'] = await startPhp(root, { workers: WORKERS });
});

after(async () => {
  for (const server of Object.values(servers)) {
    await server.stop();
  }
  root?.remove();
});

// [posted id, what it is] of ids that begin with a byte-order mark, which every reader skips.
const marked = [
  ['%EF%BB%BFAdorio1', 'the mark before an id'],
  ['%20%EF%BB%BFAdorio1', 'the mark after white space'],
  ['%EF%BB%BF', 'the mark alone'],
];

for (const [posted, what] of marked) {
  test(`${what} is refused, whether the count file is new or not`, async () => {
    for (const countFile of [null, 'Adorio1,4\r\n']) {
      const { folder, endpoint } = newSite(countFile);
      const visitor = new Visitor(servers['built-in'].url);
      assert.equal((await visitor.post(endpoint, `id=${posted}`)).body, INVALID);
      assert.equal(readCountFile(folder), countFile);
      assert.equal((await visitor.post(endpoint, 'id=Adorio1')).body, countFile === null ? '1' : '5');
    }
  });
}

// The id's last vote in the visitor's session file: 'unliked' after a like, 'liked' after an undo.
function sessionVote(visitor, id) {
  const data = readFileSync(join(root.sessions, `sess_${visitor.cookies.get('PHPSESSID')}`), 'latin1');
  const vote = new RegExp(`s:${id.length}:"${id}";s:[0-9]+:"(unliked|liked)";`).exec(data);
  return vote ? vote[1] : '';
}

for (const server of SERVERS) {
  test(`${server}: one visitor's likes and undos of one button at once leave the file as the session says`, async () => {
    const { folder, endpoint } = newSite(seededRecords(FILLER_IDS));
    const disagree = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      const visitor = new Visitor(servers[server].url);
      assert.equal((await visitor.post(endpoint, `id=warm${round}`)).body, '1');
      const id = `race${round}`;
      const replies = await Promise.all(Array.from({ length: AT_ONCE }, (_, index) => visitor.post(endpoint, `id=${id}${index % 2 ? '&undo=1' : ''}`)));
      assert.deepEqual(replies.filter(({ body }) => !/^-?[0-9]+$/.test(body) && body !== REFUSED), []);
      const record = new RegExp(`\r\n${id},(-?[0-9]+)\r\n`).exec(readCountFile(folder));
      const count = record ? record[1] : '0';
      const expected = sessionVote(visitor, id) === 'unliked' ? '1' : '0';
      if (count !== expected) disagree.push(`${id}: ${count} counted, the session says ${sessionVote(visitor, id)}`);
    }
    assert.deepEqual(disagree, []);
  });
}
