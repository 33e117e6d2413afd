// The two published scripts as built. Outside CTest the endpoint is the default build's
// (ADORIO_UPDATE_PHP unset) and the client script is minified into a temporary folder
// (ADORIO_MIN_JS unset).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const SITE = fileURLToPath(new URL('../../', import.meta.url));

export const UPDATE_PHP = process.env.ADORIO_UPDATE_PHP ?? join(SITE, '../build/site/adorio_update.php');

export function builtClientScript() {
  if (process.env.ADORIO_MIN_JS) {
    return { path: process.env.ADORIO_MIN_JS, remove() {} };
  }
  const folder = mkdtempSync(join(tmpdir(), 'adorio-min-'));
  const path = join(folder, 'adorio.min.js');
  execFileSync(process.execPath, [join(SITE, 'minify.mjs'), path]);
  return { path, remove: () => rmSync(folder, { recursive: true, force: true }) };
}
