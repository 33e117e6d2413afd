// Apache 2.4 as Debian ships it, started by the test with a ServerRoot of its own on a free
// loopback port: prefork with mod_php, or event with php-fpm through proxy_fcgi. mod_rewrite is
// not loaded unless asked for, as on a stock install.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { runsAsRoot } from './site_root.mjs';
import { freePort, findFpm, Pool } from './fpm_nginx.mjs';
import { phpErrorLog, assertNoPhpProblems } from './php_log.mjs';
import { SERVER_START_FOLDER } from './server_start.mjs';

const MODULES = '/usr/lib/apache2/modules';
const COMMON_MODULES = ['authz_core', 'authz_host', 'alias', 'mime', 'dir', 'env', 'headers', 'setenvif'];
const READY_TRIES = 300;
const READY_STEP_MS = 50;
const READY_SCRIPT = 'adorio-apache-ready.php';

const loadModule = (name, file = `mod_${name}.so`) => `LoadModule ${name}_module ${MODULES}/${file}`;

// How PHP runs: its modules and handler lines, given the PHP settings.
const variants = {
  'prefork+mod_php': (ini) => [
    loadModule('mpm_prefork'),
    loadModule('php', 'libphp8.2.so'),
    'StartServers 4',
    'MaxRequestWorkers 32',
    '<FilesMatch "\\.php$">',
    '  SetHandler application/x-httpd-php',
    '</FilesMatch>',
    ...Object.entries(ini).map(([name, value]) => `php_admin_value ${name} "${value}"`),
  ],
  'event+php-fpm': (ini, pool) => [
    loadModule('mpm_event'),
    loadModule('proxy'),
    loadModule('proxy_fcgi'),
    '<FilesMatch "\\.php$">',
    `  SetHandler "proxy:unix:${pool.socket}|fcgi://localhost"`,
    '</FilesMatch>',
  ],
};

// allowOverride: what the site folder's .htaccess may say (Debian's default is None).
// directives: further lines inside the web root's Directory block; modules: further modules.
function apacheConfig({ folder, www, port, variant, ini, pool, allowOverride, directives, modules }) {
  return [
    `ServerRoot "${folder}"`,
    `PidFile ${folder}/apache.pid`,
    `DefaultRuntimeDir ${folder}`,
    `Mutex file:${folder} default`,
    `Listen 127.0.0.1:${port}`,
    'ServerName 127.0.0.1',
    ...(runsAsRoot ? ['User nobody', 'Group nogroup'] : []),
    ...COMMON_MODULES.concat(modules).map((name) => loadModule(name)),
    ...variants[variant](ini, pool),
    `ErrorLog ${folder}/apache-error.log`,
    'LogLevel warn',
    'TypesConfig /etc/mime.types',
    'DirectoryIndex index.html',
    `DocumentRoot "${www}"`,
    '<Directory />',
    '  AllowOverride None',
    '  Require all denied',
    '</Directory>',
    `<Directory "${www}">`,
    `  AllowOverride ${allowOverride}`,
    '  Options FollowSymLinks',
    '  Require all granted',
    ...directives,
    '</Directory>',
    '',
  ].join('\n');
}

function run(command, args) {
  const child = spawn(command, args, { cwd: SERVER_START_FOLDER, stdio: ['ignore', 'ignore', 'inherit'], detached: true });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return async () => {
    if (child.exitCode === null && child.signalCode === null) {
      process.kill(-child.pid, 'SIGTERM');
    }
    await exited;
  };
}

// root: a site root (site_root.mjs), whose www is served and whose sessions hold PHP's sessions.
export async function startApache(root, variant, { ini = {}, allowOverride = 'None', directives = [], modules = [], workers = 8 } = {}) {
  const port = await freePort();
  const folder = root.serverFolder(`apache${port}`);
  const log = phpErrorLog(folder, 'apache');
  const settings = { 'session.save_path': root.sessions, display_errors: 1, ...log.ini, ...ini };
  const pool = variant === 'event+php-fpm' ? new Pool(findFpm(), folder, 'pool', workers, settings) : null;
  const config = join(folder, 'apache.conf');
  writeFileSync(config, apacheConfig({ folder, www: root.www, port, variant, ini: settings, pool, allowOverride, directives, modules }));
  const stopApache = run('apache2', ['-f', config, '-DFOREGROUND']);
  const url = `http://127.0.0.1:${port}`;
  const stop = async () => {
    await stopApache();
    await pool?.stop();
    assertNoPhpProblems(log.path);
  };
  writeFileSync(join(root.www, READY_SCRIPT), "<?php echo 'ready';");
  for (let attempt = 0; ; attempt += 1) {
    const answer = await fetch(`${url}/${READY_SCRIPT}`).then((response) => response.text()).catch(() => '');
    if (answer === 'ready') {
      break;
    }
    if (attempt === READY_TRIES) {
      await stop();
      throw new Error(`Apache (${variant}) does not serve ${url}; see ${folder}/apache-error.log`);
    }
    await sleep(READY_STEP_MS);
  }
  return { url, variant, errorLog: log.path, stop };
}

export const APACHE_VARIANTS = Object.keys(variants);
