// Overlapping votes of many visitors: no like is lost, and a reader never sees a damaged file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, readCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { UPDATE_PHP } from './support/scripts.mjs';

const VISITORS = 60;
const OWN = 'own';
const REFUSED = 'Please vote only once';
const MAX_POLLS = 100000;

// What every visitor does, in order, and whether its session lets it through.
// OWN stands for an id that only this visitor votes on.
const SCRIPT = [
  ['like', 'shared1', true],
  ['like', OWN, true],
  ['like', 'shared2', true],
  ['undo', 'shared1', true],
  ['like', 'shared1', true],
  ['like', 'shared1', false],
  ['undo', OWN, true],
  ['like', OWN, true],
  ['undo', 'shared2', true],
  ['undo', 'shared2', false],
  ['like', 'shared3', true],
];

const WELL_FORMED = /^(?:[^,\r\n]+,-?(?:0|[1-9][0-9]*)\r\n)*$/;

let root;
let server;

before(async () => {
  root = makeSiteRoot();
  server = await startPhp(root, { workers: 8 });
});

after(async () => {
  await server.stop();
  root.remove();
});

function recordIds(file) {
  return file.split('\r\n').slice(0, -1).map((line) => line.split(',')[0]);
}

function countsOf(file) {
  return Object.fromEntries(file.split('\r\n').slice(0, -1).map((line) => {
    const [id, count] = line.split(',');
    return [id, Number(count)];
  }));
}

// Runs one visitor's script; returns the accepted likes minus the accepted undos per id.
async function vote(visitor, own) {
  const tally = {};
  for (const [action, name, accepted] of SCRIPT) {
    const id = name === OWN ? own : name;
    const answer = await visitor.post('/shop/adorio_update.php', `id=${id}${action === 'undo' ? '&undo=1' : ''}`);
    assert.equal(answer.status, 200);
    if (!accepted) {
      assert.equal(answer.body, REFUSED, `${own}: ${action} ${id}`);
      continue;
    }
    assert.match(answer.body, /^-?[0-9]+$/, `${own}: ${action} ${id}`);
    tally[id] = (tally[id] ?? 0) + (action === 'like' ? 1 : -1);
  }
  return tally;
}

// Polls the count file until told to stop; every version it sees must be whole, and records
// only ever join at the end.
async function poll(reader, done) {
  let seen = [];
  let whole = 0;
  for (let polls = 0; polls < MAX_POLLS && !done.value; polls += 1) {
    const { status, body } = await reader.get('/shop/adorio_db.txt');
    if (status === 404 && seen.length === 0) {
      continue;
    }
    assert.equal(status, 200);
    assert.match(body, WELL_FORMED);
    const ids = recordIds(body);
    assert.equal(new Set(ids).size, ids.length, 'an id stands in one record only');
    assert.deepEqual(ids.slice(0, seen.length), seen, 'records keep their places');
    seen = ids;
    whole += 1;
  }
  return whole;
}

test('overlapping likes and undos of many visitors are all counted', async () => {
  const folder = root.site('shop');
  copyFileSync(UPDATE_PHP, join(folder, 'adorio_update.php'));
  const done = { value: false };
  const reading = poll(new Visitor(server.url), done);
  const tallies = await Promise.all(Array.from({ length: VISITORS }, (_, index) =>
    vote(new Visitor(server.url), `${OWN}${index}`)));
  done.value = true;
  assert.ok(await reading > 0, 'the reader saw the file while votes went on');

  const file = readCountFile(folder);
  assert.match(file, WELL_FORMED);
  const counts = countsOf(file);
  // Each script nets +1 on shared1, shared3 and the visitor's own id, and 0 on shared2.
  const expected = { shared1: VISITORS, shared2: 0, shared3: VISITORS };
  for (let index = 0; index < VISITORS; index += 1) {
    expected[`${OWN}${index}`] = 1;
  }
  assert.deepEqual(counts, expected);

  const accepted = {};
  for (const tally of tallies) {
    for (const [id, net] of Object.entries(tally)) {
      accepted[id] = (accepted[id] ?? 0) + net;
    }
  }
  assert.deepEqual(counts, accepted);
});
