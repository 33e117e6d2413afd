// One redis-server for a whole test file, started before its first test and stopped after its
// last; each site takes a database of its own.
import { before, after } from 'node:test';
import { makeSiteRoot } from './site_root.mjs';
import { startRedis } from './redis_server.mjs';

export function sharedRedis() {
  const shared = { databases: 0 };
  let root;
  before(async () => {
    root = makeSiteRoot();
    shared.server = await startRedis(root.serverFolder('redis'));
  });
  after(async () => {
    await shared.server?.stop();
    root?.remove();
  });
  shared.nextDatabase = () => {
    shared.databases += 1;
    return shared.databases;
  };
  return shared;
}
