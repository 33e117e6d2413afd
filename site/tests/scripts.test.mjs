// The published texts themselves: plain ASCII with line feeds, and nothing that runs or prints
// before its time.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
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
