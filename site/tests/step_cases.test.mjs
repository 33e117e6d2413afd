// Both stores step every count of the shared step cases alike: the count file under PHP's built-in
// server, and Redis, which brings the same count file in on the first request and steps the count
// in its own script. Each answers with the new count and keeps it as the count file would.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { makeSiteRoot, readCountFile } from './support/site_root.mjs';
import { startPhp } from './support/php_server.mjs';
import { endpointSites } from './support/endpoint_sites.mjs';
import { Visitor } from './support/visitor.mjs';
import { fixtureRows, unescaped } from './support/fixtures.mjs';
import { redisCommand, startRedis, writeStoreConfig } from './support/redis_server.mjs';

const OTHER_RECORD = 'b,5\r\n';
const cases = fixtureRows('step_cases.tsv').map(([name, field, like, undo]) => (
  { name, record: field === 'none' ? null : `a,${unescaped(field)}\r\n`, replies: { like, undo } }));

let root;
let server;
let newSite;
let redis;

before(async () => {
  root = makeSiteRoot();
  newSite = endpointSites(root);
  server = await startPhp(root);
  redis = await startRedis(root.serverFolder('redis'));
});

after(async () => {
  await redis.stop();
  await server.stop();
  root.remove();
});

// How each store is set up on a fresh site, and what it then holds as the count file's text.
const STORES = {
  'count file': {
    async prepare() {},
    async held({ folder }) {
      return readCountFile(folder);
    },
  },
  'shared store': {
    async prepare({ folder }) {
      assert.equal(await redisCommand(redis.port, 'FLUSHDB'), '+OK');
      writeStoreConfig(folder, redis.port, 0);
    },
    async held({ endpoint }) {
      const answer = await new Visitor(server.url).get(`${endpoint}?counts`);
      assert.equal(answer.status, 200);
      return answer.body;
    },
  },
};

const BODIES = { like: 'id=a', undo: 'id=a&undo=1' };

for (const [storeName, store] of Object.entries(STORES)) {
  for (const { name, record, replies } of cases) {
    test(`the ${storeName} steps ${name}`, async () => {
      for (const vote of ['like', 'undo']) {
        const site = newSite(OTHER_RECORD + (record ?? ''));
        await store.prepare(site);
        const answer = await new Visitor(server.url).post(site.endpoint, BODIES[vote]);
        assert.deepEqual(answer, { status: 200, body: replies[vote] }, vote);
        // An undo of an id without a record leaves it without one.
        const kept = record === null && vote === 'undo' ? '' : `a,${replies[vote]}\r\n`;
        assert.equal(await store.held(site), OTHER_RECORD + kept, `${vote}: what the store keeps`);
      }
    });
  }
}
