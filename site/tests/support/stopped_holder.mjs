// A worker that takes the endpoint's lock, sends its reply and stops itself with the lock held:
// votes meanwhile wait in the journal, as behind a holder that is slow or stopped.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Visitor } from './visitor.mjs';

const HOLD_LOCK_PHP = `<?php
$lock = fopen(__DIR__ . '/adorio_db.lock', 'c');
flock($lock, LOCK_EX);
echo getmypid();
fastcgi_finish_request();
posix_kill(getmypid(), 19);
`;

// The process id of the stopped worker, which holds the lock of the site in the folder until
// it is killed.
export async function stopHolderOfLock(serverUrl, { folder, name }) {
  writeFileSync(join(folder, 'hold.php'), HOLD_LOCK_PHP);
  return Number((await new Visitor(serverUrl).get(`/${name}/hold.php`)).body);
}
