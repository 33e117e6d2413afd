// Fresh site folders below a site root, each holding the endpoint and the given count file.
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { UPDATE_PHP } from './scripts.mjs';
import { writeCountFile } from './site_root.mjs';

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
