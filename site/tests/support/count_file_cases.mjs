// The count file cases every reader shares (fixtures/count_file_cases.tsv): the file's bytes and
// the count each id reads as, as latin1 strings, one character a byte.
import { readFileSync } from 'node:fs';

const CASES = new URL('../fixtures/count_file_cases.tsv', import.meta.url);
const ESCAPE = /\\(x[0-9A-Fa-f]{2}|[rnt\\])/g;
const BYTES = { r: '\r', n: '\n', t: '\t', '\\': '\\' };

function unescaped(text) {
  return text.replace(ESCAPE, (_, code) => (code[0] === 'x' ? String.fromCharCode(parseInt(code.slice(1), 16)) : BYTES[code]));
}

// [{ name, bytes, readings: [[id, count or null]] }]; null: the file holds no record of the id.
export function countFileCases() {
  return readFileSync(CASES, 'latin1').split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
      const [name, bytes, ...pairs] = line.split('\t');
      const readings = [];
      for (let i = 0; i + 1 < pairs.length; i += 2) {
        readings.push([unescaped(pairs[i]), pairs[i + 1] === 'none' ? null : pairs[i + 1]]);
      }
      return { name, bytes: unescaped(bytes), readings };
    });
}
