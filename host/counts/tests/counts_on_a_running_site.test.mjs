// The owner resets and prunes the count file of a site that takes votes
// meanwhile: no vote is lost, and the endpoint can still replace the file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { promisify } from 'node:util';
import { join } from 'node:path';
import { makeSiteRoot, readCountFile, writeCountFile } from '../../../site/tests/support/site_root.mjs';
import { startPhp } from '../../../site/tests/support/php_server.mjs';
import { Visitor } from '../../../site/tests/support/visitor.mjs';

const HOST = process.env.ADORIO_HOST;
const VOTES = 200;
const run = promisify(execFile);

let root;
let server;
let site;
let project;

before(async () => {
  root = makeSiteRoot();
  project = join(root.www, '..', 'shop.prj');
  execFileSync(HOST, ['new', project]);
  execFileSync(HOST, ['add', project]);
  execFileSync(HOST, ['add', project]);
  site = root.site('shop');
  execFileSync(HOST, ['publish', project, site]);
  // Without the published id list the endpoint counts any id, so that votes for a removed button
  // keep giving every prune something to change.
  rmSync(join(site, 'adorio_ids.php'));
  writeCountFile(site, 'Adorio2,50\r\nGone,3\r\n');
  server = await startPhp(root, { workers: 8 });
});

after(async () => {
  await server?.stop();
  root?.remove();
});

const vote = (id) => new Visitor(server.url).post('/shop/adorio_update.php', `id=${id}`);

test('votes taken while the owner tidies the count file are all kept', async () => {
  // Every visitor has a session of their own, so every vote is accepted. The
  // votes for Adorio2 and for a removed button give every tidying something to change.
  const votes = [];
  for (let i = 0; i < VOTES; i += 1) votes.push(vote('Adorio1'), vote('Adorio2'), vote('Gone'));
  let voting = true;
  const replies = Promise.all(votes).finally(() => { voting = false; });
  let edits = 0;
  while (voting) {
    await run(HOST, ['counts', project, site, ...(edits % 2 === 0 ? ['--reset', 'Adorio2'] : ['--prune'])]);
    edits += 1;
  }
  for (const reply of await replies) assert.match(reply.body, /^\d+$/);
  assert.ok(edits >= 4, `only ${edits} edits while the votes came in`);
  await run(HOST, ['counts', project, site, '--prune']);
  await run(HOST, ['counts', project, site, '--reset', 'Adorio2']);
  assert.equal(readCountFile(site), `Adorio2,0\r\nAdorio1,${VOTES}\r\n`);

  // The file the owner wrote is still the endpoint's to replace.
  assert.equal((await vote('Adorio2')).body, '1');

  const { stdout } = await run(HOST, ['counts', project, `${server.url}/shop/index.html`, '--csv']);
  assert.equal(stdout, `element,label,icon,count,on page\r\nAdorio1,Likes,Font Awesome/heart,${VOTES},yes\r\n`
    + 'Adorio2,Likes,Font Awesome/heart,1,yes\r\n');
});
