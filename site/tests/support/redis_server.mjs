// redis-server on a free loopback port, its data in a folder of its own, with append-only
// persistence synced as asked; it can be restarted on the same port and data.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { freePort } from './fpm_nginx.mjs';

const READY_TRIES = 100;
const READY_STEP_MS = 50;

// Commands in Redis's inline form, each a list of words, sent in turn on one connection; the first
// line of each reply (replies of one line each).
export function redisCommands(port, commands) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1');
    let reply = '';
    socket.setEncoding('latin1');
    socket.on('error', reject);
    socket.on('data', (chunk) => {
      reply += chunk;
      const lines = reply.split('\r\n');
      if (lines.length > commands.length) {
        socket.destroy();
        resolve(lines.slice(0, commands.length));
      }
    });
    socket.write(commands.map((words) => `${words.join(' ')}\r\n`).join(''));
  });
}

export async function redisCommand(port, ...words) {
  return (await redisCommands(port, [words]))[0];
}

// Points the endpoint in a site folder at a database of the Redis on the port; credentials: the
// user and password entries of the configuration, as PHP text.
export function writeStoreConfig(folder, port, database, credentials = '') {
  writeFileSync(join(folder, 'adorio_config.php'),
    `<?php\nreturn array('store' => 'redis', 'host' => '127.0.0.1', 'port' => ${port}, 'database' => ${database}${credentials});\n`);
}

// A server that asks for a password answers a PING without one with NOAUTH: it is up all the same.
const isUp = (reply) => reply === '+PONG' || reply.startsWith('-NOAUTH');

// settings: further command line settings, such as --requirepass.
export async function startRedis(folder, { appendfsync = 'always', settings = [] } = {}) {
  const port = await freePort();
  const args = ['--port', String(port), '--bind', '127.0.0.1', '--dir', folder, '--save', '',
    '--appendonly', 'yes', '--appendfsync', appendfsync, '--daemonize', 'no', '--logfile', '',
    // A database for each site of a test file.
    '--databases', '64', ...settings];
  let child;
  const server = {
    port,
    async start() {
      child = spawn('redis-server', args, { stdio: ['ignore', 'ignore', 'inherit'] });
      server.exited = new Promise((resolve) => child.once('exit', resolve));
      for (let attempt = 0; attempt < READY_TRIES; attempt += 1) {
        if (isUp(await redisCommand(port, 'PING').catch(() => ''))) {
          return;
        }
        await sleep(READY_STEP_MS);
      }
      throw new Error(`redis-server did not start on ${port}`);
    },
    // SIGSTOP and SIGCONT pause it and let it go on, as a machine that stalls would.
    signal(name) {
      child.kill(name);
    },
    // As a crash would: no chance to write anything more.
    async kill() {
      child.kill('SIGKILL');
      await server.exited;
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
      }
      await server.exited;
    },
  };
  await server.start();
  return server;
}
