// Fresh site folders below a site root, each holding the endpoint and the given count file.
import { before, after } from 'node:test';
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { UPDATE_PHP } from './scripts.mjs';
import { makeSiteRoot, writeCountFile } from './site_root.mjs';

// A function that makes the next site: its folder, its name and the endpoint's address.
export function endpointSites(root) {
  let sites = 0;
  return (countFile, mode) => {
    sites += 1;
    const name = `site${sites}`;
    const folder = root.site(name);
    copyFileSync(UPDATE_PHP, join(folder, 'adorio_update.php'));
    writeCountFile(folder, countFile, mode);
    return { folder, name, endpoint: `/${name}/adorio_update.php` };
  };
}

// A site root and its server for a whole test file, made before its first test and gone after its
// last: its root, its server (what start(root) started) and newSite.
export function servedSites(start) {
  const sites = {};
  before(async () => {
    sites.root = makeSiteRoot();
    sites.newSite = endpointSites(sites.root);
    sites.server = await start(sites.root);
  });
  after(async () => {
    await sites.server?.stop();
    sites.root?.remove();
  });
  return sites;
}
