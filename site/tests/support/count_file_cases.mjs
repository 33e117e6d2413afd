// The count file cases every reader shares (fixtures/count_file_cases.tsv): the file's bytes and
// the count each id reads as, as latin1 strings, one character a byte.
import { fixtureRows, unescaped } from './fixtures.mjs';

// [{ name, bytes, readings: [[id, count or null]] }]; null: the file holds no record of the id.
export function countFileCases() {
  return fixtureRows('count_file_cases.tsv').map(([name, bytes, ...pairs]) => {
    const readings = [];
    for (let i = 0; i + 1 < pairs.length; i += 2) {
      readings.push([unescaped(pairs[i]), pairs[i + 1] === 'none' ? null : pairs[i + 1]]);
    }
    return { name, bytes: unescaped(bytes), readings };
  });
}
