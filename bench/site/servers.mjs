// php-fpm behind nginx on a loopback port, configured and run inside one temporary folder.
import { spawn } from 'node:child_process';
import { readdirSync, writeFileSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { delimiter, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const FPM_NAME = /^php-fpm[0-9.]*$/;
const READY_TRIES = 100;
const READY_STEP_MS = 100;
export const FPM_WORKERS = 32;

function findFpm() {
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    let names = [];
    try {
      names = readdirSync(folder);
    } catch {
      continue;
    }
    const name = names.find((candidate) => FPM_NAME.test(candidate));
    if (name) {
      return join(folder, name);
    }
  }
  throw new Error('php-fpm not found on PATH');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function fpmConfig(prefix) {
  return `[global]
pid = ${prefix}/php-fpm.pid
error_log = ${prefix}/php-fpm.log
daemonize = no

[bench]
listen = ${prefix}/php-fpm.sock
listen.mode = 0666
pm = static
pm.max_children = ${FPM_WORKERS}
php_admin_value[session.save_path] = ${prefix}/sessions
php_admin_flag[log_errors] = on
php_admin_value[error_log] = ${prefix}/php-errors.log
`;
}

// As root the workers run as root too: the benchmark's folders are its own.
function nginxConfig(prefix, port) {
  const temp = ['client_body', 'fastcgi', 'proxy', 'uwsgi', 'scgi']
    .map((kind) => `  ${kind}_temp_path ${prefix}/nginx/${kind};`).join('\n');
  return `${process.getuid() === 0 ? 'user root;' : ''}
worker_processes 4;
pid ${prefix}/nginx.pid;
error_log ${prefix}/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
${temp}
  server {
    listen 127.0.0.1:${port};
    root ${prefix}/www;
    location ~ \\.php$ {
      include /etc/nginx/fastcgi_params;
      fastcgi_param SCRIPT_FILENAME $document_root$fastcgi_script_name;
      fastcgi_pass unix:${prefix}/php-fpm.sock;
    }
  }
}
`;
}

function run(command, args) {
  const child = spawn(command, args, { stdio: ['ignore', 'inherit', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
      }
      await exited;
    },
  };
}

// Ready when a PHP script answers through nginx, that is when both servers listen.
async function waitUntilServing(url) {
  for (let attempt = 0; attempt < READY_TRIES; attempt += 1) {
    try {
      const response = await fetch(url);
      if ((await response.text()) === 'ready') {
        return;
      }
    } catch {
      // not listening yet
    }
    await sleep(READY_STEP_MS);
  }
  throw new Error(`nothing serves ${url}`);
}

export async function startServers(prefix) {
  for (const folder of ['www', 'sessions', 'nginx']) {
    mkdirSync(join(prefix, folder), { recursive: true });
  }
  const port = await freePort();
  writeFileSync(join(prefix, 'php-fpm.conf'), fpmConfig(prefix));
  writeFileSync(join(prefix, 'nginx.conf'), nginxConfig(prefix, port));
  const fpmArgs = ['-F', '-y', join(prefix, 'php-fpm.conf'), ...(process.getuid() === 0 ? ['-R'] : [])];
  const fpm = run(findFpm(), fpmArgs);
  const nginx = run('nginx', ['-p', prefix, '-c', join(prefix, 'nginx.conf'), '-e', join(prefix, 'nginx-error.log'), '-g', 'daemon off;']);
  const url = `http://127.0.0.1:${port}`;
  writeFileSync(join(prefix, 'www', 'ready.php'), "<?php echo 'ready';");
  await waitUntilServing(`${url}/ready.php`);
  return {
    url,
    www: join(prefix, 'www'),
    async stop() {
      await nginx.stop();
      await fpm.stop();
    },
  };
}
