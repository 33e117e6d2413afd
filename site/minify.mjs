// Produces adorio.min.js from adorio.js: the banner line, then the minified function from line 2.
// Usage: node minify.mjs OUTPUT_PATH
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { minify } from 'terser';

const BANNER = '/* Adorio button (c) 2026 https://www.adorio.example/like-button */';

const output = process.argv[2];
if (!output) {
  console.error('usage: node minify.mjs OUTPUT_PATH');
  process.exit(2);
}

const source = await readFile(join(dirname(fileURLToPath(import.meta.url)), 'adorio.js'), 'utf8');
const result = await minify(source, {
  compress: true,
  mangle: true,
  // The published file is plain ASCII, whatever a later edit of the source holds.
  format: { ascii_only: true, preamble: BANNER, comments: false },
});
await mkdir(dirname(output), { recursive: true });
await writeFile(output, result.code + '\n', 'ascii');
