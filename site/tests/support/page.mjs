// Publishes the hand-made test page into a site folder the way the host would: its lines end in
// CR LF, every button's style rules have $ID$ replaced, and the two scripts stand beside it.
import { readFileSync, writeFileSync, copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { UPDATE_PHP } from './scripts.mjs';

const PAGE = fileURLToPath(new URL('../page/', import.meta.url));

const withCrLf = (text) => text.replace(/\n/g, '\r\n');

export function publishPage(folder, clientScript) {
  const page = readFileSync(join(PAGE, 'index.html'), 'utf8');
  const rules = readFileSync(join(PAGE, 'button.css'), 'utf8');
  const ids = [...page.matchAll(/<div id="([^"]+)">/g)].map((match) => match[1]);
  writeFileSync(join(folder, 'index.html'), withCrLf(page));
  writeFileSync(join(folder, 'style.css'), withCrLf(ids.map((id) => rules.replaceAll('$ID$', id)).join('')));
  copyFileSync(clientScript, join(folder, 'adorio.min.js'));
  copyFileSync(UPDATE_PHP, join(folder, 'adorio_update.php'));
}
