// PHP's built-in server on a free loopback port, with several workers so that requests overlap.
import { spawn } from 'node:child_process';
import { copyFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { UNPRIVILEGED_ID, runsAsRoot } from './site_root.mjs';
import { phpErrorLog, assertNoPhpProblems } from './php_log.mjs';
import { SERVER_START_FOLDER } from './server_start.mjs';

const STARTED = /Development Server \(http:\/\/[0-9.]+:(\d+)\) started/;
const START_TIMEOUT_MS = 10000;

// As root the server runs as an unprivileged user, so that folder permissions bind it as on a host.
// A limit on the size of the files it writes makes a write fail as on a full disk: the signal
// that would end the server is ignored, so that the write itself reports the failure.
function command(args, fileSizeLimit) {
  const drop = runsAsRoot
    ? ['setpriv', `--reuid=${UNPRIVILEGED_ID}`, `--regid=${UNPRIVILEGED_ID}`, '--clear-groups']
    : [];
  const limit = fileSizeLimit === undefined
    ? []
    : ['sh', '-c', 'trap "" XFSZ; exec "$@"', 'sh', 'prlimit', `--fsize=${fileSizeLimit}`, '--'];
  const [program, ...programArgs] = [...limit, ...drop, 'php', ...args];
  return [program, programArgs];
}

// Warnings are shown in the reply, so that any of them breaks an exact comparison of replies, and
// logged, so that stopping the server fails on any of them.
// ini holds further settings; host is a loopback address other than 127.0.0.1 when a test needs
// a second site.
export async function startPhp(root, { router, workers = 4, ini = {}, host = '127.0.0.1', fileSizeLimit } = {}) {
  const log = phpErrorLog(root.serverFolder('logs'), `php-${process.hrtime.bigint()}`);
  const settings = { 'session.save_path': root.sessions, display_errors: 1, ...log.ini, ...ini };
  // A router of the tests' own is read by the server's user, which may not enter the checkout.
  const routerCopy = router && join(root.serverFolder('routers'), basename(router));
  if (routerCopy) {
    copyFileSync(router, routerCopy);
  }
  const args = [
    '-S', `${host}:0`, '-t', root.www,
    ...Object.entries(settings).flatMap(([name, value]) => ['-d', `${name}=${value}`]),
    ...(routerCopy ? [routerCopy] : []),
  ];
  const [program, programArgs] = command(args, fileSizeLimit);
  const child = spawn(program, programArgs, {
    cwd: SERVER_START_FOLDER,
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, PHP_CLI_SERVER_WORKERS: String(workers) },
  });
  const port = await new Promise((resolve, reject) => {
    let log = '';
    const timer = setTimeout(() => reject(new Error(`PHP server did not start:\n${log}`)), START_TIMEOUT_MS);
    const read = (chunk) => {
      log += chunk;
      const started = STARTED.exec(log);
      if (started) {
        clearTimeout(timer);
        resolve(Number(started[1]));
      }
    };
    // Both pipes are drained for the server's whole life; a full pipe would stall it.
    child.stdout.setEncoding('utf8').on('data', read);
    child.stderr.setEncoding('utf8').on('data', read);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`PHP server exited with ${code}:\n${log}`));
    });
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    url: `http://${host}:${port}`,
    errorLog: log.path,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        process.kill(-child.pid, 'SIGTERM');
      }
      await exited;
      assertNoPhpProblems(log.path);
    },
  };
}
