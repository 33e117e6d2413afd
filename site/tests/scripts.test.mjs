// The published texts themselves, as built: plain ASCII with line feeds, and nothing that runs or
// prints before its time.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { UPDATE_PHP, builtClientScript } from './support/scripts.mjs';

const ASCII_WITH_LINE_FEEDS = /^[\n\x20-\x7E]*$/;

const clientScript = builtClientScript();
after(() => clientScript.remove());

test('the endpoint text starts with the opening tag and ends with the closing tag', () => {
  const text = readFileSync(UPDATE_PHP, 'latin1');
  assert.match(text, ASCII_WITH_LINE_FEEDS);
  assert.ok(text.startsWith('<?php\n'), 'opening tag at byte 0');
  assert.ok(text.endsWith('\n?>'), 'closing tag with no line end after it');
});

test('the endpoint as published passes the PHP linter', () => {
  assert.match(execFileSync('php', ['-l', UPDATE_PHP], { encoding: 'utf8' }), /^No syntax errors detected/);
});

test('the client text is a banner line, then the function', () => {
  const text = readFileSync(clientScript.path, 'latin1');
  assert.match(text, ASCII_WITH_LINE_FEEDS);
  const [banner, code] = text.split('\n');
  assert.match(banner, /^\/\* Adorio button .*\b20\d\d\b.* https:\/\/[^ ]+\/[^ ]* \*\/$/);
  assert.ok(code.startsWith('function adorio('), code.slice(0, 40));
});

test('loading the client defines the function adorio and runs nothing', () => {
  const sandbox = {};
  vm.runInNewContext(readFileSync(clientScript.path, 'latin1'), sandbox);
  assert.deepEqual(Object.keys(sandbox), ['adorio']);
  assert.equal(typeof sandbox.adorio, 'function');
});

test('built without terser, the client is the source as written under the same banner', (t) => {
  const site = fileURLToPath(new URL('../', import.meta.url));
  const folder = mkdtempSync(join(tmpdir(), 'adorio-unminified-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const path = join(folder, 'adorio.min.js');
  execFileSync(process.env.ADORIO_CMAKE ?? 'cmake', [`-DSOURCE=${join(site, 'adorio.js')}`,
    `-DMINIFY=${join(site, 'minify.mjs')}`, `-DOUTPUT=${path}`, '-P', join(site, 'unminified.cmake')]);
  const text = readFileSync(path, 'latin1');
  const [banner] = readFileSync(clientScript.path, 'latin1').split('\n');
  assert.equal(text, `${banner}\n${readFileSync(join(site, 'adorio.js'), 'latin1')}`);
  const sandbox = {};
  vm.runInNewContext(text, sandbox);
  assert.deepEqual(Object.keys(sandbox), ['adorio']);
});
