// The tables of cases under fixtures/: one case a line, its fields separated by tabs; lines
// starting with "#" explain the table.
import { readFileSync } from 'node:fs';

const ESCAPE = /\\(x[0-9A-Fa-f]{2}|[rnt\\])/g;
const BYTES = { r: '\r', n: '\n', t: '\t', '\\': '\\' };

// The bytes a field stands for, as a latin1 string: \r, \n, \t, \\ and \xHH stand for those bytes.
export function unescaped(text) {
  return text.replace(ESCAPE, (_, code) => (code[0] === 'x' ? String.fromCharCode(parseInt(code.slice(1), 16)) : BYTES[code]));
}

// The fields of each case of fixtures/NAME.
export function fixtureRows(name) {
  return readFileSync(new URL(`../fixtures/${name}`, import.meta.url), 'latin1').split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => line.split('\t'));
}
