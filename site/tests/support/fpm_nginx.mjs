// php-fpm behind nginx on a free loopback port: one or more pools, each a php-fpm of its own
// standing for one web server, behind one nginx upstream that takes them in turn.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { delimiter, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { runsAsRoot } from './site_root.mjs';
import { phpErrorLog, assertNoPhpProblems } from './php_log.mjs';
import { SERVER_START_FOLDER } from './server_start.mjs';

const FPM_NAME = /^php-fpm[0-9.]*$/;
const READY_TRIES = 300;
const READY_STEP_MS = 100;
const READY_SCRIPT = 'adorio-ready.php';

export function findFpm() {
  for (const folder of (process.env.PATH ?? '').split(delimiter).concat(['/usr/sbin'])) {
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

export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Settings in ini may be changed by the script itself (php_value), as on a shared host. As root
// the workers run as nobody, so that folder permissions bind them.
function fpmConfig(folder, name, workers, ini) {
  // A setting of the system's (the temporary folder) only as the administrator's.
  const values = Object.entries(ini).map(([setting, value]) =>
    setting === 'sys_temp_dir' ? `php_admin_value[${setting}] = ${value}` : `php_value[${setting}] = ${value}`);
  return [
    '[global]',
    `pid = ${folder}/${name}.pid`,
    `error_log = ${folder}/${name}.log`,
    'daemonize = no',
    `[${name}]`,
    `listen = ${folder}/${name}.sock`,
    'listen.mode = 0666',
    ...(runsAsRoot ? ['user = nobody', 'group = nogroup'] : []),
    'pm = static',
    `pm.max_children = ${workers}`,
    ...values,
    '',
  ].join('\n');
}

// The endpoint's own files beside the count file are refused, as the README says.
function serverBlock(port, www, upstream, locations) {
  return `  server {
    listen 127.0.0.1:${port};
    root ${www};
    location ~ /adorio_(?!update\\.php$)(?:db\\.(?!txt$)[^/]*|[^/]*\\.php)$ {
      return 403;
    }
    location ~ \\.php$ {
      include /etc/nginx/fastcgi_params;
      fastcgi_param SCRIPT_FILENAME $document_root$fastcgi_script_name;
      fastcgi_pass ${upstream};
    }
${locations}
  }
`;
}

// One server for the balanced upstream, and one more per pool that reaches only that pool.
// locations: further nginx location blocks of every server.
function nginxConfig(folder, www, port, pools, locations) {
  const temp = ['client_body', 'fastcgi', 'proxy', 'uwsgi', 'scgi']
    .map((kind) => `  ${kind}_temp_path ${folder}/nginx/${kind};`).join('\n');
  return `${runsAsRoot ? 'user root;' : ''}
worker_processes 4;
pid ${folder}/nginx.pid;
error_log ${folder}/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  include /etc/nginx/mime.types;
${temp}
  upstream adorio_pools {
${pools.map((pool) => `    server unix:${pool.socket};`).join('\n')}
  }
${serverBlock(port, www, 'adorio_pools', locations)}
${pools.map((pool) => serverBlock(pool.port, www, `unix:${pool.socket}`, locations)).join('\n')}
}
`;
}

function run(command, args) {
  const child = spawn(command, args, { cwd: SERVER_START_FOLDER, stdio: ['ignore', 'ignore', 'inherit'], detached: true });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    pid: child.pid,
    async signal(name) {
      if (child.exitCode === null && child.signalCode === null) {
        process.kill(-child.pid, name);
      }
      await exited;
    },
  };
}

// The worker processes of a php-fpm master.
function childrenOf(pid) {
  return readdirSync('/proc').filter((entry) => /^[0-9]+$/.test(entry)).filter((entry) => {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === pid;
    } catch {
      return false;
    }
  }).map(Number);
}

export class Pool {
  constructor(fpm, folder, name, workers, ini) {
    this.fpm = fpm;
    this.config = join(folder, `${name}.conf`);
    this.socket = join(folder, `${name}.sock`);
    writeFileSync(this.config, fpmConfig(folder, name, workers, ini));
    this.start();
  }

  start() {
    this.process = run(this.fpm, ['-F', '-y', this.config]);
  }

  workers() {
    return childrenOf(this.process.pid);
  }

  // The whole pool at once, as when its server goes down.
  kill() {
    return this.process.signal('SIGKILL');
  }

  stop() {
    return this.process.signal('SIGTERM');
  }
}

// Ready when a PHP script answers through nginx from every pool.
async function waitUntilServing(url, pools) {
  for (let attempt = 0; attempt < READY_TRIES; attempt += 1) {
    try {
      const answers = await Promise.all(pools.map(() => fetch(url).then((response) => response.text())));
      if (answers.every((text) => text === 'ready') && pools.every((pool) => pool.workers().length > 0)) {
        return;
      }
    } catch {
      // not listening yet
    }
    await sleep(READY_STEP_MS);
  }
  throw new Error(`nothing serves ${url}`);
}

// root: a site root (site_root.mjs), whose www is served and whose sessions hold PHP's sessions.
export async function startFpmNginx(root, { pools = 1, workers = 4, ini = {}, locations = '' } = {}) {
  const folder = root.serverFolder(`servers${await freePort()}`);
  mkdirSync(join(folder, 'nginx'));
  const fpm = findFpm();
  const log = phpErrorLog(folder, 'pools');
  const settings = { 'session.save_path': root.sessions, display_errors: 1, ...log.ini, ...ini };
  const started = Array.from({ length: pools }, (_, index) => new Pool(fpm, folder, `pool${index + 1}`, workers, settings));
  for (const pool of started) {
    pool.port = await freePort();
    pool.url = `http://127.0.0.1:${pool.port}`;
  }
  const port = await freePort();
  const config = join(folder, 'nginx.conf');
  writeFileSync(config, nginxConfig(folder, root.www, port, started, locations));
  const nginx = run('nginx', ['-p', folder, '-c', config, '-e', join(folder, 'nginx-error.log'), '-g', 'daemon off;']);
  const url = `http://127.0.0.1:${port}`;
  const stop = async () => {
    await nginx.signal('SIGTERM');
    await Promise.all(started.map((pool) => pool.stop()));
    assertNoPhpProblems(log.path);
  };
  writeFileSync(join(root.www, READY_SCRIPT), "<?php echo 'ready';");
  // Servers that never became ready are not left running.
  await waitUntilServing(`${url}/${READY_SCRIPT}`, started).catch(async (error) => {
    await stop();
    throw error;
  });
  return {
    url,
    errorLog: log.path,
    pools: started,
    async restart(pool) {
      pool.start();
      await waitUntilServing(`${url}/${READY_SCRIPT}`, [pool]);
    },
    stop,
  };
}
