// The update endpoint over HTTP: replies, session rules and the count file's bytes after each step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync } from 'node:fs';
import { readCountFile, countFileMode } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { Visitor } from './support/visitor.mjs';
import { servedSites } from './support/endpoint_sites.mjs';
import { aSecondSinceTheLastLine, endpointLog } from './support/php_log.mjs';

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
  {
    name: 'counts past 64 bits stay exact decimal integers',
    file: 'a,9223372036854775807\r\nb,-9223372036854775808\r\nc,99999999999999999999999999\r\nd,-100000000000000000000\r\n',
    steps: [
      ['a', 'id=a', '9223372036854775808', 'a,9223372036854775808\r\nb,-9223372036854775808\r\nc,99999999999999999999999999\r\nd,-100000000000000000000\r\n'],
      ['b', 'id=a', '9223372036854775809', 'a,9223372036854775809\r\nb,-9223372036854775808\r\nc,99999999999999999999999999\r\nd,-100000000000000000000\r\n'],
      ['a', 'id=b&undo=1', '-9223372036854775809', 'a,9223372036854775809\r\nb,-9223372036854775809\r\nc,99999999999999999999999999\r\nd,-100000000000000000000\r\n'],
      ['a', 'id=c', '100000000000000000000000000', 'a,9223372036854775809\r\nb,-9223372036854775809\r\nc,100000000000000000000000000\r\nd,-100000000000000000000\r\n'],
      ['b', 'id=c&undo=1', '99999999999999999999999999', 'a,9223372036854775809\r\nb,-9223372036854775809\r\nc,99999999999999999999999999\r\nd,-100000000000000000000\r\n'],
      ['a', 'id=d', '-99999999999999999999', 'a,9223372036854775809\r\nb,-9223372036854775809\r\nc,99999999999999999999999999\r\nd,-99999999999999999999\r\n'],
    ],
  },
  {
    name: 'counts step through zero in both directions',
    file: 'a,1\r\nb,-1\r\n',
    steps: [
      ['a', 'id=a&undo=1', '0', 'a,0\r\nb,-1\r\n'],
      ['b', 'id=a&undo=1', '-1', 'a,-1\r\nb,-1\r\n'],
      ['a', 'id=b', '0', 'a,-1\r\nb,0\r\n'],
      ['b', 'id=b', '1', 'a,-1\r\nb,1\r\n'],
    ],
  },
  {
    name: 'a leading byte order mark is kept and is not part of the first id',
    file: '\xEF\xBB\xBFbox1,4\r\nb,2\r\n',
    steps: [
      ['a', 'id=box1', '5', '\xEF\xBB\xBFbox1,5\r\nb,2\r\n'],
      ['a', 'id=b', '3', '\xEF\xBB\xBFbox1,5\r\nb,3\r\n'],
      ['a', 'id=c', '1', '\xEF\xBB\xBFbox1,5\r\nb,3\r\nc,1\r\n'],
    ],
  },
  {
    name: 'a file of only a byte order mark receives the first record after it',
    file: '\xEF\xBB\xBF',
    steps: [['a', 'id=box1', '1', '\xEF\xBB\xBFbox1,1\r\n']],
  },
  {
    name: 'a lone carriage return ends a line',
    file: 'a,1\rbox1,4\rb,2\r\nc,3\r',
    steps: [
      ['a', 'id=box1', '5', 'a,1\rbox1,5\r\nb,2\r\nc,3\r'],
      ['a', 'id=a', '2', 'a,2\r\nbox1,5\r\nb,2\r\nc,3\r'],
      ['a', 'id=d', '1', 'a,2\r\nbox1,5\r\nb,2\r\nc,3\rd,1\r\n'],
      ['a', 'id=c', '4', 'a,2\r\nbox1,5\r\nb,2\r\nc,4\r\nd,1\r\n'],
    ],
  },
  {
    name: 'a last line ending in a lone carriage return gets no second line end before an appended record',
    file: 'a,1\rb,2',
    steps: [
      ['a', 'id=b', '3', 'a,1\rb,3\r\n'],
      ['a', 'id=c', '1', 'a,1\rb,3\r\nc,1\r\n'],
    ],
  },
  {
    name: 'an id of 255 bytes after trimming is counted',
    file: null,
    steps: [['a', `id=%20${'x'.repeat(253)}%C3%A9%20`, '1', `${'x'.repeat(253)}\xC3\xA9,1\r\n`]],
  },
  {
    name: 'an id that would break the session is refused and the session keeps its votes',
    file: 'box1,4\r\n',
    steps: [
      ['a', 'id=box1', '5', 'box1,5\r\n'],
      ['a', 'id=x%7Cy', INVALID, SAME],
      ['a', 'id=%7C', INVALID, SAME],
      ['a', 'id=box1', REFUSED, SAME],
    ],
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
  ['box1,-0\r\n', '1', 'box1,1\r\n'],
  ['box1,000\r\n', '1', 'box1,1\r\n'],
  ['box1,-0009\r\n', '-8', 'box1,-8\r\n'],
  ['box1,\v\f18446744073709551616x\r\n', '18446744073709551617', 'box1,18446744073709551617\r\n'],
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
  ['an id of 256 bytes', 'POST', `id=${'x'.repeat(256)}`],
  ['an id of 128 two-byte characters', 'POST', `id=${'%C3%A9'.repeat(128)}`],
  ['an id holding a bar', 'POST', 'id=box%7C1'],
];

const served = servedSites((root) => startPhp(root));

// Runs the steps; from step readOnlyFrom on, the server may no longer write into the folder.
// visitors holds visitors prepared by the case, by name.
async function runSteps({ file, mode, steps, readOnlyFrom, visitors: prepared = {} }) {
  const { folder, endpoint } = served.newSite(file, mode);
  const visitors = new Map(Object.entries(prepared));
  let expected = file;
  try {
    for (const [index, [who, body, reply, fileAfter]] of steps.entries()) {
      if (index === readOnlyFrom) {
        chmodSync(folder, 0o555);
      }
      if (!visitors.has(who)) {
        visitors.set(who, new Visitor(served.server.url));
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
    const { folder, endpoint } = served.newSite(file);
    const visitor = new Visitor(served.server.url);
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

// The reply tells the visitor only that it failed; the owner reads why in the server's log.
test('a vote the folder cannot take is logged with its reason', async () => {
  const before = endpointLog(served.server.errorLog).length;
  await aSecondSinceTheLastLine();
  await runSteps({ file: null, readOnlyFrom: 0, steps: [['a', 'id=box1', 'Unable to create database!', null]] });
  await aSecondSinceTheLastLine();
  await runSteps({ file: 'box1,4\r\n', readOnlyFrom: 0, steps: [['a', 'id=box1', 'Failed to update the database.', SAME]] });
  const told = endpointLog(served.server.errorLog).slice(before);
  for (const reply of ['Unable to create database!', 'Failed to update the database.']) {
    assert.ok(told.some((line) => line.includes(`"${reply}"`) && /the user PHP runs as \([^)]+\) cannot write the folder \//.test(line)),
      `${reply} logged with its reason:\n${told.join('\n')}`);
  }
});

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

test('every byte an id may hold survives in the session', async () => {
  const { endpoint } = served.newSite(null);
  const visitor = new Visitor(served.server.url);
  const held = Array.from({ length: 256 }, (_, byte) => byte).filter((byte) => !',\r\n|'.includes(String.fromCharCode(byte)));
  const ids = held.map((byte) => `id=x%${byte.toString(16).padStart(2, '0')}y`);
  for (const id of ids) {
    assert.equal((await visitor.post(endpoint, id)).body, '1', id);
  }
  for (const id of ids) {
    assert.equal((await visitor.post(endpoint, id)).body, REFUSED, id);
  }
});

test('a session that cannot start refuses the vote without a word of PHP', () => {
  const forged = new Visitor(served.server.url);
  forged.cookies.set('PHPSESSID', 'x.y');
  return runSteps({
    file: 'box1,4\r\n',
    visitors: { f: forged },
    steps: [
      ['f', 'id=box1', INVALID, SAME],
      ['f', 'id=box1', INVALID, SAME],
      ['a', 'id=box1', '5', 'box1,5\r\n'],
    ],
  });
});

// Sec-Fetch-Site as browsers send it: [value, the reply to a like of box1 holding 4].
const fetchSites = [
  ['same-origin', '5'],
  ['none', '5'],
  ['same-site', INVALID],
  ['cross-site', INVALID],
  ['', INVALID],
];

test('votes that a page of another site sends are refused', async () => {
  for (const [site, reply] of fetchSites) {
    const { folder, endpoint } = served.newSite('box1,4\r\n');
    const answer = await new Visitor(served.server.url).post(endpoint, 'id=box1', { headers: { 'Sec-Fetch-Site': site } });
    assert.deepEqual(answer, { status: 200, body: reply }, site);
    assert.equal(readCountFile(folder), reply === INVALID ? 'box1,4\r\n' : 'box1,5\r\n', site);
  }
});

test('the session cookie is out of reach of scripts and of other sites\' posts', async () => {
  const { endpoint } = served.newSite(null);
  const visitor = new Visitor(served.server.url);
  await visitor.post(endpoint, 'id=box1');
  const [cookie] = visitor.setCookieLines;
  const attributes = cookie.split(';').slice(1).map((attribute) => attribute.trim().toLowerCase());
  assert.ok(attributes.includes('httponly'), cookie);
  assert.ok(attributes.includes('samesite=lax'), cookie);
});
