// PHP's built-in server on a free loopback port, with several workers so that requests overlap.
import { spawn } from 'node:child_process';
import { UNPRIVILEGED_ID, runsAsRoot } from './site_root.mjs';

const STARTED = /Development Server \(http:\/\/127\.0\.0\.1:(\d+)\) started/;
const START_TIMEOUT_MS = 10000;

// As root the server runs as an unprivileged user, so that folder permissions bind it as on a host.
function command(args) {
  if (!runsAsRoot) {
    return ['php', args];
  }
  const drop = [`--reuid=${UNPRIVILEGED_ID}`, `--regid=${UNPRIVILEGED_ID}`, '--clear-groups', 'php'];
  return ['setpriv', [...drop, ...args]];
}

// Warnings are shown in the reply, so that any of them breaks an exact comparison of replies.
export async function startPhp(root, { router, workers = 4 } = {}) {
  const args = [
    '-S', '127.0.0.1:0', '-t', root.www,
    '-d', `session.save_path=${root.sessions}`,
    '-d', 'display_errors=1',
    '-d', 'error_reporting=-1',
    ...(router ? [router] : []),
  ];
  const [program, programArgs] = command(args);
  const child = spawn(program, programArgs, {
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
    url: `http://127.0.0.1:${port}`,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        process.kill(-child.pid, 'SIGTERM');
      }
      await exited;
    },
  };
}
