// Every PHP server of the tests writes its errors into a log of its own; a warning, notice or
// deprecation there fails the test run, whatever display_errors hides from the replies.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ownedByServer } from './site_root.mjs';

const PROBLEM = /PHP (?:Warning|Notice|Deprecated|Strict Standards|Fatal error|Parse error|Recoverable fatal error)/;

// A fresh log in the folder, writable by the server's user, and the settings that fill it. Each
// server has a temporary folder of its own too: there the endpoint keeps the second each worker
// last logged in, which the servers of other tests running at once must not share.
export function phpErrorLog(folder, name) {
  const path = join(folder, `${name}-php-errors.log`);
  writeFileSync(path, '');
  ownedByServer(path);
  const temporary = join(folder, `${name}-tmp`);
  mkdirSync(temporary, { recursive: true });
  ownedByServer(temporary);
  return { path, ini: { log_errors: 1, error_log: path, error_reporting: -1, sys_temp_dir: temporary } };
}

// Throws with the lines that report a problem.
export function assertNoPhpProblems(path) {
  const lines = existsSync(path) ? readFileSync(path, 'latin1').split('\n') : [];
  const problems = lines.filter((line) => PROBLEM.test(line));
  if (problems.length > 0) {
    throw new Error(`PHP reported problems in ${path}:\n${problems.join('\n')}`);
  }
}

// The lines the endpoint itself logged.
export function endpointLog(path) {
  return readFileSync(path, 'latin1').split('\n').filter((line) => line.includes('adorio: '));
}

// A worker logs once a second at most: a test that looks for a line waits this long first, so
// that a line logged by the test before it cannot hold its own back.
export function aSecondSinceTheLastLine() {
  return new Promise((resolve) => setTimeout(resolve, 1100));
}
