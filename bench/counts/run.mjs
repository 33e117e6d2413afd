// Memory and time of `adorio-host counts` on a large count file: a project of 1,000 buttons and a
// count file of 6.1 million records (63 MiB), the page's ids among them, read from the publish
// folder as a table and as CSV. Peak resident memory and wall time, medians of three runs.
// Usage: node bench/counts/run.mjs [ADORIO_HOST]  (another build of adorio-host to compare)
import { execFileSync, spawnSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, rmSync, statSync, writeSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const HOST = process.argv[2] ?? fileURLToPath(new URL('../../build/adorio-host', import.meta.url));
const BUTTONS = 1000;
const RECORDS = 6_100_000;
const REPEATS = 3;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function makeProject(folder) {
  const project = join(folder, 'page.adorio');
  execFileSync(HOST, ['new', project]);
  for (let n = 0; n < BUTTONS; n += 1) execFileSync(HOST, ['add', project]);
  return project;
}

// Short ids as visitors' pages leave them, a page's button every 6,100 records, counts of 1 to 3 digits:
// 63 MiB, just under the bound the owner's side reads.
function writeCountFile(site) {
  const file = openSync(join(site, 'adorio_db.txt'), 'w');
  const lines = [];
  for (let n = 0; n < RECORDS; n += 1) {
    const id = n % (RECORDS / BUTTONS) === 0 ? `Adorio${n / (RECORDS / BUTTONS) + 1}` : `x${n.toString(36)}`;
    lines.push(`${id},${(n * 7919) % 120}\r\n`);
    if (lines.length === 100000) writeSync(file, lines.splice(0).join(''));
  }
  writeSync(file, lines.join(''));
  closeSync(file);
  return statSync(join(site, 'adorio_db.txt')).size;
}

// Peak resident kilobytes and seconds, from time(1).
function measure(project, site, extra) {
  const run = spawnSync('/usr/bin/time', ['-f', '%M %e', HOST, 'counts', project, site, ...extra], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  if (run.status !== 0) throw new Error(`counts failed: ${run.stderr}`);
  const report = run.stderr.toString().trim().split('\n').at(-1).split(' ');
  return { megabytes: Number(report[0]) / 1024, seconds: Number(report[1]) };
}

const folder = mkdtempSync(join(tmpdir(), 'adorio-counts-bench-'));
try {
  const project = makeProject(folder);
  const site = join(folder, 'site');
  mkdirSync(site);
  const bytes = writeCountFile(site);
  console.log(`${HOST}\n${BUTTONS} buttons, ${RECORDS} records (${(bytes / 2 ** 20).toFixed(1)} MiB), medians of ${REPEATS}\n`);
  console.log('output  peak MB  × file  seconds');
  for (const [name, extra] of [['table', []], ['csv', ['--csv']]]) {
    const runs = Array.from({ length: REPEATS }, () => measure(project, site, extra));
    const megabytes = median(runs.map((run) => run.megabytes));
    console.log(`${name.padEnd(8)}${megabytes.toFixed(0).padStart(7)}${(megabytes / (bytes / 2 ** 20)).toFixed(1).padStart(8)}${median(runs.map((run) => run.seconds)).toFixed(2).padStart(9)}`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
