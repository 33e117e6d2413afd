<?php
// The endpoint's own log lines: at most one a second from each worker, so that an outage under
// load leaves a readable log.

// Workers whose numbers meet share a file of the last second logged.
const ADORIO_LOG_WORKER_FILES = 1024;

// A folder only this server's user may change, for what a worker keeps between requests; null
// where there is none.
function adorio_private_folder()
{
    static $folder = null;
    if ($folder === null) {
        $user = function_exists('posix_geteuid') ? posix_geteuid() : substr(hash('sha256', __FILE__), 0, 16);
        $folder = sys_get_temp_dir() . '/adorio-' . $user;
        if (!@is_dir($folder)) {
            @mkdir($folder, 0700);
        }
    }
    // Quietly: open_basedir may keep the temporary folder out of reach.
    $kept = @is_dir($folder) && !@is_link($folder) && (@fileperms($folder) & 0077) === 0 && @is_writable($folder);
    return $kept ? $folder : null;
}

// Whether this worker has logged nothing yet in this second. The last second is kept in the
// modification time of a file of the worker's own; without the folder every failure is logged.
function adorio_log_now()
{
    $folder = adorio_private_folder();
    if ($folder === null) {
        return true;
    }
    $now = time();
    // Workers whose numbers meet here share a second: fewer lines, and no file left per worker.
    $file = $folder . '/log-' . (getmypid() % ADORIO_LOG_WORKER_FILES);
    clearstatcache(true, $file);
    if (@filemtime($file) === $now) {
        return false;
    }
    @touch($file, $now);
    return true;
}
