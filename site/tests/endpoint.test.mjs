// The update endpoint over HTTP: replies, session rules and the count file's bytes after each step.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, chmodSync } from 'node:fs';
import { join } from 'node:path';
import { makeSiteRoot, readCountFile, writeCountFile, countFileMode } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { UPDATE_PHP } from './support/scripts.mjs';

const SAME = Symbol('count file unchanged');
const REFUSED = 'Please vote only once';
const INVALID = 'Invalid request';

// A case: the count file before (null: none), then steps of
// [visitor, POST body, reply, count file after]. Every visitor keeps its own session.
const cases = [
  {
    name: 'the first like creates the file with one record',
    file: null,
    steps: [['a', 'id=box1', '1', 'box1,1\r\n']],
  },
  {
    name: 'an empty file receives the one record',
    file: '',
    steps: [['a', 'id=box1', '1', 'box1,1\r\n']],
  },
  {
    name: 'a new id is appended after the last record',
    file: 'box10,7\r\nab,2\n',
    steps: [
      ['a', 'id=box1', '1', 'box10,7\r\nab,2\nbox1,1\r\n'],
      ['a', 'id=b', '1', 'box10,7\r\nab,2\nbox1,1\r\nb,1\r\n'],
    ],
  },
  {
    name: 'a last line without a line end gets one before an appended record',
    file: 'box10,7',
    steps: [['a', 'id=box1', '1', 'box10,7\r\nbox1,1\r\n']],
  },
  {
    name: 'ids that contain one another are counted apart, each record rewritten in its place',
    file: 'box10,3\r\nxbox1,8\nbox1,4\r\nab,2\r\nb,5',
    steps: [
      ['a', 'id=box1', '5', 'box10,3\r\nxbox1,8\nbox1,5\r\nab,2\r\nb,5'],
      ['a', 'id=b', '6', 'box10,3\r\nxbox1,8\nbox1,5\r\nab,2\r\nb,6\r\n'],
      ['a', 'id=xbox1', '9', 'box10,3\r\nxbox1,9\r\nbox1,5\r\nab,2\r\nb,6\r\n'],
      ['a', 'id=box10', '4', 'box10,4\r\nxbox1,9\r\nbox1,5\r\nab,2\r\nb,6\r\n'],
      ['a', 'id=box', '1', 'box10,4\r\nxbox1,9\r\nbox1,5\r\nab,2\r\nb,6\r\nbox,1\r\n'],
      ['a', 'id=a', '1', 'box10,4\r\nxbox1,9\r\nbox1,5\r\nab,2\r\nb,6\r\nbox,1\r\na,1\r\n'],
    ],
  },
  {
    name: 'each session allows a like and an undo in turn',
    file: 'box1,4\r\n',
    steps: [
      ['a', 'id=box1', '5', 'box1,5\r\n'],
      ['a', 'id=box1', REFUSED, SAME],
      ['a', 'id=box1&undo=1', '4', 'box1,4\r\n'],
      ['a', 'id=box1&undo=1', REFUSED, SAME],
      ['a', 'id=box1', '5', 'box1,5\r\n'],
      ['b', 'id=box1&undo=1', '4', 'box1,4\r\n'],
      ['b', 'id=box1&undo=1', REFUSED, SAME],
      ['b', 'id=box1', '5', 'box1,5\r\n'],
      ['c', 'id=box1', '6', 'box1,6\r\n'],
    ],
  },
  {
    name: 'a session key of one id never refuses another',
    file: 'box1,1\r\nbox10,1\r\n',
    steps: [
      ['a', 'id=box1', '2', 'box1,2\r\nbox10,1\r\n'],
      ['a', 'id=box10', '2', 'box1,2\r\nbox10,2\r\n'],
      ['a', 'id=box10&undo=1', '1', 'box1,2\r\nbox10,1\r\n'],
      ['a', 'id=box1', REFUSED, SAME],
    ],
  },
  {
    name: 'any field undo makes an undo, down below zero',
    file: 'box1,0\r\n',
    steps: [
      ['a', 'id=box1&undo=1', '-1', 'box1,-1\r\n'],
      ['b', 'id=box1&undo=0', '-2', 'box1,-2\r\n'],
      ['c', 'id=box1&undo=', '-3', 'box1,-3\r\n'],
      ['d', 'undo&id=box1', '-4', 'box1,-4\r\n'],
      ['e', 'id=box1', '-3', 'box1,-3\r\n'],
    ],
  },
  {
    name: 'an undo without a record takes nothing back',
    file: 'box10,3\r\n',
    steps: [
      ['a', 'id=box1&undo=1', '0', SAME],
      ['a', 'id=box1', '1', 'box10,3\r\nbox1,1\r\n'],
    ],
  },
  {
    name: 'an undo without a count file creates none',
    file: null,
    steps: [
      ['a', 'id=box1&undo=1', '0', null],
      ['a', 'id=box1', '1', 'box1,1\r\n'],
    ],
  },
  {
    name: 'the id is trimmed of white space and otherwise kept byte for byte',
    file: 'box1,4\r\n',
    steps: [
      ['a', 'id=%20box1%09', '5', 'box1,5\r\n'],
      ['b', 'id=%00%0Bbox1%0D%0A', '6', 'box1,6\r\n'],
      ['a', 'id=Box1', '1', 'box1,6\r\nBox1,1\r\n'],
      ['a', 'id=caf%C3%A9+%FF', '1', 'box1,6\r\nBox1,1\r\ncaf\xC3\xA9 \xFF,1\r\n'],
    ],
  },
  {
    name: 'only the first record of a repeated id counts',
    file: 'box1,1\r\nbox1,9\r\n',
    steps: [['a', 'id=box1', '2', 'box1,2\r\nbox1,9\r\n']],
  },
];

// Hand-edited records: [record line, the reply to a like of box1, the line afterwards].
const lenientRecords = [
  ['box1,4\n', '5', 'box1,5\r\n'],
  ['box1,4', '5', 'box1,5\r\n'],
  ['box1, \t12\r\n', '13', 'box1,13\r\n'],
  ['box1,+3\r\n', '4', 'box1,4\r\n'],
  ['box1,-5\r\n', '-4', 'box1,-4\r\n'],
  ['box1,007\r\n', '8', 'box1,8\r\n'],
  ['box1,7 likes\r\n', '8', 'box1,8\r\n'],
  ['box1,1e3\r\n', '2', 'box1,2\r\n'],
  ['box1,7,extra\r\n', '8', 'box1,8\r\n'],
  ['box1,,7\r\n', '1', 'box1,1\r\n'],
  ['box1,abc\r\n', '1', 'box1,1\r\n'],
  ['box1,\r\n', '1', 'box1,1\r\n'],
  ['box1\r\n', '1', 'box1,1\r\n'],
  ['box1\n', '1', 'box1,1\r\n'],
  ['box1', '1', 'box1,1\r\n'],
  ['box1,', '1', 'box1,1\r\n'],
];

// Each stands after a record, and before one where it has a line end.
for (const [line, reply, rewritten] of lenientRecords) {
  const next = line.endsWith('\n') ? 'b,2\n' : '';
  cases.push({
    name: `the hand-edited record ${JSON.stringify(line)} is read leniently`,
    file: `ab,1\r\n${line}${next}`,
    steps: [['a', 'id=box1', reply, `ab,1\r\n${rewritten}${next}`]],
  });
}

// Requests without a usable id: [what, method, body or query].
const invalidRequests = [
  ['no field id', 'POST', ''],
  ['only the field undo', 'POST', 'undo=1'],
  ['an empty id', 'POST', 'id='],
  ['an id of white space only', 'POST', 'id=%20%09%0A%0D%00%0B'],
  ['an id holding a comma', 'POST', 'id=box1,2'],
  ['an id holding a carriage return', 'POST', 'id=box%0D1'],
  ['an id holding a line feed', 'POST', 'id=box%0A1'],
  ['an id given as a list', 'POST', 'id[]=box1'],
  ['a GET with an id', 'GET', '?id=box1'],
];

let root;
let server;
let folders = 0;

before(async () => {
  root = makeSiteRoot();
  server = await startPhp(root);
});

after(async () => {
  await server.stop();
  root.remove();
});

function newSite(file, mode) {
  folders += 1;
  const name = `site${folders}`;
  const folder = root.site(name);
  copyFileSync(UPDATE_PHP, join(folder, 'adorio_update.php'));
  writeCountFile(folder, file, mode);
  return { folder, endpoint: `/${name}/adorio_update.php` };
}

// Runs the steps; from step readOnlyFrom on, the server may no longer write into the folder.
async function runSteps({ file, mode, steps, readOnlyFrom }) {
  const { folder, endpoint } = newSite(file, mode);
  const visitors = new Map();
  let expected = file;
  try {
    for (const [index, [who, body, reply, fileAfter]] of steps.entries()) {
      if (index === readOnlyFrom) {
        chmodSync(folder, 0o555);
      }
      if (!visitors.has(who)) {
        visitors.set(who, new Visitor(server.url));
      }
      const answer = await visitors.get(who).post(endpoint, body);
      const step = `step ${index + 1} (${body})`;
      assert.equal(answer.status, 200, step);
      assert.equal(answer.body, reply, step);
      expected = fileAfter === SAME ? expected : fileAfter;
      assert.equal(readCountFile(folder), expected, `count file after ${step}`);
    }
  } finally {
    chmodSync(folder, 0o755);
  }
  return folder;
}

for (const kase of cases) {
  test(kase.name, () => runSteps(kase));
}

test('requests without a usable id change nothing', async () => {
  for (const file of [null, 'box1,4\r\n']) {
    const { folder, endpoint } = newSite(file);
    const visitor = new Visitor(server.url);
    for (const [what, method, data] of invalidRequests) {
      const answer = method === 'GET' ? await visitor.get(endpoint + data) : await visitor.post(endpoint, data);
      assert.deepEqual(answer, { status: 200, body: INVALID }, what);
      assert.equal(readCountFile(folder), file, what);
    }
  }
});

test('a folder where the count file cannot be created', () => runSteps({
  file: null,
  readOnlyFrom: 0,
  steps: [
    ['a', 'id=box1', 'Unable to create database!', null],
    ['a', 'id=box1', REFUSED, null],
    ['b', 'id=box1&undo=1', '0', null],
  ],
}));

test('a folder where the count file cannot be rewritten keeps the old file', () => runSteps({
  file: 'box1,4\r\n',
  readOnlyFrom: 0,
  steps: [
    ['a', 'id=box1', 'Failed to update the database.', SAME],
    ['a', 'id=box1', REFUSED, SAME],
    ['a', 'id=box1&undo=1', 'Failed to update the database.', SAME],
    ['a', 'id=box2', 'Failed to update the database.', SAME],
  ],
}));

test('a count file made read-only is not rewritten', () => runSteps({
  file: 'box1,4\r\n',
  mode: 0o444,
  steps: [
    ['a', 'id=box1', 'Failed to update the database.', SAME],
    ['a', 'id=box2', 'Failed to update the database.', SAME],
  ],
}));

test('a rewritten count file keeps its permissions', async () => {
  const folder = await runSteps({ file: 'box1,4\r\n', mode: 0o664, steps: [['a', 'id=box1', '5', 'box1,5\r\n']] });
  assert.equal(countFileMode(folder), 0o664);
});

test('a folder that turns read-only after the first like keeps its file', () => runSteps({
  file: null,
  readOnlyFrom: 1,
  steps: [
    ['a', 'id=box1', '1', 'box1,1\r\n'],
    ['b', 'id=box1', 'Failed to update the database.', SAME],
    ['b', 'id=box2', 'Failed to update the database.', SAME],
  ],
}));
