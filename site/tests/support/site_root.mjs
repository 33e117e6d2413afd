// A temporary web root with one folder per site, and a session folder outside it.
import { mkdtempSync, mkdirSync, chownSync, chmodSync, rmSync, readFileSync, writeFileSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const UNPRIVILEGED_ID = 65534;
export const runsAsRoot = process.getuid() === 0;
const COUNT_FILE = 'adorio_db.txt';

export function makeSiteRoot() {
  const base = mkdtempSync(join(tmpdir(), 'adorio-site-'));
  chmodSync(base, 0o755);
  const www = mkdirAndOwn(join(base, 'www'));
  return {
    www,
    sessions: mkdirAndOwn(join(base, 'sessions')),
    // A fresh folder below the web root, writable by the server; its address is /name.
    site(name) {
      return mkdirAndOwn(join(www, name));
    },
    // A fresh folder outside the web root for the servers' own files.
    serverFolder(name) {
      const folder = join(base, name);
      mkdirSync(folder, { recursive: true });
      return folder;
    },
    remove() {
      rmSync(base, { recursive: true, force: true });
    },
  };
}

// Owned by the server's user, so that the server may write there.
export function ownedByServer(path) {
  if (runsAsRoot) {
    chownSync(path, UNPRIVILEGED_ID, UNPRIVILEGED_ID);
  }
  return path;
}

function mkdirAndOwn(path) {
  mkdirSync(path, { recursive: true });
  return ownedByServer(path);
}

// The count file's bytes, or null when there is none.
export function readCountFile(folder) {
  const path = join(folder, COUNT_FILE);
  return existsSync(path) ? readFileSync(path, 'latin1') : null;
}

// Owned by the server, as a count file the endpoint created is.
export function writeCountFile(folder, bytes, mode = 0o644, name = COUNT_FILE) {
  if (bytes !== null) {
    const path = join(folder, name);
    writeFileSync(path, bytes, 'latin1');
    chmodSync(path, mode);
    ownedByServer(path);
  }
}

export function countFileMode(folder) {
  return statSync(join(folder, COUNT_FILE)).mode & 0o777;
}
