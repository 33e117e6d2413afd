// Waits for what a page shows to become what a test expects, and fails naming it when it never does.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';

const WAIT_STEP_MS = 25;
const WAIT_STEPS = 400;

export async function waitFor(read, expected, what) {
  let seen;
  for (let step = 0; step < WAIT_STEPS; step += 1) {
    seen = await read();
    if (seen === expected) return;
    await sleep(WAIT_STEP_MS);
  }
  assert.equal(seen, expected, what);
}
