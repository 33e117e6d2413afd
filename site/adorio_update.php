<?php
// Keeps the like counts of the site's buttons in adorio_db.txt, one "id,count" record a line,
// and answers a like or an undo with the button's new count or with a message.

const ADORIO_COUNT_FILE = 'adorio_db.txt';
// Held from the read to the end of the write, so that overlapping votes never lose a change.
const ADORIO_LOCK_FILE = 'adorio_db.lock';
// A stopped or stuck lock holder must not hold every vote, and with them the server's workers.
const ADORIO_LOCK_WAIT_SECONDS = 5;
const ADORIO_LOCK_RETRY_MICROSECONDS = array(1000, 3000);
// New contents go into a fresh file of a name nobody can foresee, renamed over the count file,
// so that a reader never sees half a file and a planted file or link is never written through.
const ADORIO_TEMP_PREFIX = 'adorio_db.';
const ADORIO_TEMP_RANDOM_BYTES = 8;
const ADORIO_TEMP_SUFFIX = '.tmp';
const ADORIO_TEMP_NAME = '/^adorio_db\.[0-9a-f]{16}\.tmp$/';
// Bounds what one visitor can add to the file with one vote.
const ADORIO_MAX_ID_BYTES = 255;
// The session's own format separates a key from its value by "|": such a key loses the session.
const ADORIO_ID_FORBIDDEN = ",\r\n|";
// Desktop editors put it before the first record; it is kept, but is not part of the first id.
const ADORIO_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Room for everything but the file and its changed copy.
const ADORIO_MEMORY_MARGIN = 1048576;

// Beside the endpoint, a PHP file returning an array that names a shared store; without one the
// counts live in the count file and the sessions where PHP keeps them.
const ADORIO_CONFIG_FILE = 'adorio_config.php';
// An unreachable store must fail the vote quickly, not hold the worker.
const ADORIO_REDIS_TIMEOUT_SECONDS = 0.4;
const ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS = 30000;
const ADORIO_REDIS_BATCH = 1000;
// A reply may take this long once connected; past it the vote is looked up on a new connection.
const ADORIO_REDIS_REPLY_SECONDS = 1;

// Each id's last accepted vote, 'unliked' after a like and 'liked' after an undo, under one key of
// the session: the id and the word side by side could name another id's key ("a" + "unliked" is
// "aun" + "liked").
const ADORIO_SESSION_VOTES = 'adorio_votes';
// What PHP itself takes for a session id; anything else is a forged cookie.
const ADORIO_SESSION_ID = '/^[A-Za-z0-9,-]{1,256}$/';
const ADORIO_SESSION_FILE_PREFIX = 'sess_';
const ADORIO_SESSION_RANDOM_BYTES = 16;

const ADORIO_INVALID = 'Invalid request';
const ADORIO_REFUSED = 'Please vote only once';
const ADORIO_NOT_CREATED = 'Unable to create database!';
const ADORIO_NOT_UPDATED = 'Failed to update the database.';

// The reply is the whole body: no warning or notice may ever stand before it.
ini_set('display_errors', '0');
echo adorio_reply(adorio_config());

function adorio_reply($config)
{
    if (!isset($config['store']) || $config['store'] !== 'redis') {
        return adorio_vote(null);
    }
    $asksCounts = $_SERVER['REQUEST_METHOD'] === 'GET' && isset($_GET['counts']);
    $redis = null;
    try {
        $redis = adorio_redis_connect($config);
        if (!adorio_redis_import($redis)) {
            throw new RedisException('the count file was not imported');
        }
        if ($asksCounts) {
            $counts = adorio_redis_counts($redis);
            header('Content-Type: text/plain');
            header('Cache-Control: no-store');
            return $counts;
        }
        adorio_redis_sessions($redis);
        $reply = adorio_vote($redis);
        session_write_close();
        return $reply;
    } catch (Exception $unreachable) {
        if ($redis === null) {
            adorio_log_store_failure($unreachable);
        } else {
            adorio_redis_drop($redis, $unreachable);
        }
        // A failed count read must not be kept by a cache as an empty count file.
        if ($asksCounts) {
            http_response_code(503);
            header('Cache-Control: no-store');
            return '';
        }
        return ADORIO_NOT_UPDATED;
    }
}

// The configuration array; empty when there is none or it cannot be read.
function adorio_config()
{
    $path = adorio_path(ADORIO_CONFIG_FILE);
    if (!is_file($path) || !is_readable($path)) {
        return array();
    }
    try {
        $config = include $path;
    } catch (Throwable $broken) {
        return array();
    }
    return is_array($config) ? $config : array();
}

function adorio_log_store_failure($failure)
{
    error_log('adorio: the shared store failed: ' . $failure->getMessage());
}

// A kept connection whose command failed may still receive that command's reply, which the next
// command on it would take for its own.
function adorio_redis_drop($redis, $failure)
{
    adorio_log_store_failure($failure);
    try {
        $redis->close();
    } catch (Exception $closed) {
        // Gone already.
    }
}

function adorio_session_lifetime()
{
    return max(1, (int) ini_get('session.gc_maxlifetime'));
}

// $redis: the connection to the shared store, or null for the count file.
function adorio_vote($redis)
{
    if (!adorio_same_origin() || !adorio_start_session()) {
        return ADORIO_INVALID;
    }
    $id = adorio_posted_id();
    if ($id === null) {
        return ADORIO_INVALID;
    }
    $undo = array_key_exists('undo', $_POST);
    if ($redis !== null) {
        return adorio_redis_vote($redis, $id, $undo);
    }
    if (adorio_session_busy()) {
        return ADORIO_NOT_UPDATED;
    }
    $allowed = adorio_session_allows($id, $undo);
    // Saved and let go before the count file's lock is waited for: other votes of this visitor
    // wait for the session, and must not wait for the count file too.
    session_write_close();
    return $allowed ? adorio_store_vote($id, $undo ? -1 : 1) : ADORIO_REFUSED;
}

// A visitor's own click always comes from the page beside the endpoint; browsers that do not
// send the header (and other clients) are taken at their word.
function adorio_same_origin()
{
    $site = isset($_SERVER['HTTP_SEC_FETCH_SITE']) ? $_SERVER['HTTP_SEC_FETCH_SITE'] : 'none';
    return $site === 'same-origin' || $site === 'none';
}

// Without an active session nothing would stop a visitor from voting again and again. Only ids
// the server gave out are taken, so that nobody can hand a visitor a session chosen beforehand.
function adorio_start_session()
{
    $name = session_name();
    if (isset($_COOKIE[$name]) && (!is_string($_COOKIE[$name]) || !preg_match(ADORIO_SESSION_ID, $_COOKIE[$name]))) {
        return false;
    }
    ini_set('session.use_strict_mode', '1');
    ini_set('session.cookie_httponly', '1');
    ini_set('session.cookie_samesite', 'Lax');
    if (adorio_over_https()) {
        ini_set('session.cookie_secure', '1');
    }
    if (session_module_name() === 'files') {
        adorio_file_sessions();
    }
    return session_start() && session_status() === PHP_SESSION_ACTIVE;
}

// PHP's own file sessions wait for a session's lock as long as its holder keeps it (another page
// of the site may hold it for minutes): the same files in the same folder, locked with a deadline.
// A folder given in PHP's "depth;folder" form is left to PHP.
function adorio_file_sessions()
{
    $folder = ini_get('session.save_path');
    $folder = $folder === '' ? sys_get_temp_dir() : $folder;
    if (strpos($folder, ';') !== false) {
        return;
    }
    $held = null;
    $path = function ($id) use ($folder) {
        return $folder . '/' . ADORIO_SESSION_FILE_PREFIX . $id;
    };
    session_set_save_handler(
        function () {
            return true;
        },
        function () use (&$held) {
            if ($held !== null) {
                fclose($held);
                $held = null;
            }
            return true;
        },
        // A session that stays locked past the deadline reads as empty and is never written.
        function ($id) use (&$held, $path) {
            $file = adorio_open_session($path($id));
            if ($file === false || !adorio_wait_for_lock($file)) {
                adorio_session_busy(true);
                return '';
            }
            $held = $file;
            $data = stream_get_contents($file);
            return $data === false ? '' : $data;
        },
        function ($id, $data) use (&$held) {
            return $held === null
                || (ftruncate($held, 0) && rewind($held) && fwrite($held, $data) === strlen($data) && fflush($held));
        },
        function ($id) use ($path) {
            return !is_file($path($id)) || @unlink($path($id));
        },
        function ($lifetime) use ($folder) {
            return adorio_remove_old_sessions($folder, $lifetime);
        },
        'adorio_new_session_id',
        function ($id) use ($path) {
            return is_file($path($id)) && !is_link($path($id));
        },
        function ($id, $data) use ($path) {
            return @touch($path($id));
        }
    );
}

// As PHP's own ids: 128 random bits in hexadecimal.
function adorio_new_session_id()
{
    return bin2hex(random_bytes(ADORIO_SESSION_RANDOM_BYTES));
}

// Only the visitor may read a session file; a planted link is never opened.
function adorio_open_session($path)
{
    if (is_link($path)) {
        return false;
    }
    $mask = umask(077);
    $file = @fopen($path, 'c+');
    umask($mask);
    return $file;
}

// The number of session files unchanged for longer than the lifetime, which are removed.
function adorio_remove_old_sessions($folder, $lifetime)
{
    $removed = 0;
    $names = @scandir($folder);
    foreach ($names === false ? array() : $names as $name) {
        $path = $folder . '/' . $name;
        if (strncmp($name, ADORIO_SESSION_FILE_PREFIX, strlen(ADORIO_SESSION_FILE_PREFIX)) === 0
            && @filemtime($path) < time() - $lifetime && @unlink($path)) {
            ++$removed;
        }
    }
    return $removed;
}

// Whether the visitor's session stayed locked past the deadline; $busy: it did.
function adorio_session_busy($busy = false)
{
    static $seen = false;
    $seen = $seen || $busy;
    return $seen;
}

function adorio_over_https()
{
    return isset($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== '' && strtolower($_SERVER['HTTPS']) !== 'off';
}

// The trimmed id, or null when the request carries none that a record and the session can hold.
function adorio_posted_id()
{
    if (!isset($_POST['id']) || !is_string($_POST['id'])) {
        return null;
    }
    $id = trim($_POST['id'], " \t\n\r\0\x0B");
    if ($id === '' || strlen($id) > ADORIO_MAX_ID_BYTES || strpbrk($id, ADORIO_ID_FORBIDDEN) !== false) {
        return null;
    }
    return $id;
}

// Records the vote in the session first; it stays recorded whatever happens to the file.
function adorio_session_allows($id, $undo)
{
    $vote = adorio_vote_word($undo);
    if (adorio_session_vote($id) === $vote) {
        return false;
    }
    if (!isset($_SESSION[ADORIO_SESSION_VOTES]) || !is_array($_SESSION[ADORIO_SESSION_VOTES])) {
        $_SESSION[ADORIO_SESSION_VOTES] = array();
    }
    $_SESSION[ADORIO_SESSION_VOTES][$id] = $vote;
    return true;
}

function adorio_vote_word($undo)
{
    return $undo ? 'liked' : 'unliked';
}

// The id's last accepted vote, or ''. Sessions saved before votes were kept apart hold a key of
// the id followed by the word, still honoured until the id is voted on again.
function adorio_session_vote($id)
{
    if (isset($_SESSION[ADORIO_SESSION_VOTES][$id]) && is_array($_SESSION[ADORIO_SESSION_VOTES])) {
        return $_SESSION[ADORIO_SESSION_VOTES][$id];
    }
    foreach (array('unliked', 'liked') as $word) {
        if (isset($_SESSION[$id . $word])) {
            return $word;
        }
    }
    return '';
}

// A lock that cannot be opened leaves the write paths to report their failure; one that stays
// taken past the deadline fails the vote.
function adorio_store_vote($id, $step)
{
    $lock = adorio_open_lock();
    if ($lock === false) {
        return adorio_update_counts($id, $step, false);
    }
    $reply = adorio_wait_for_lock($lock) ? adorio_update_counts($id, $step, true) : ADORIO_NOT_UPDATED;
    fclose($lock);
    return $reply;
}

// flock needs no write access: a lock file the server may only read (or a folder of that name)
// serves as well. Opening anything else of that name (a pipe, a planted link) could wait for ever.
function adorio_open_lock()
{
    $path = adorio_path(ADORIO_LOCK_FILE);
    $kind = @filetype($path);
    if ($kind !== false && $kind !== 'file' && $kind !== 'dir') {
        return false;
    }
    $lock = @fopen($path, 'c');
    return $lock !== false ? $lock : @fopen($path, 'r');
}

// Non-blocking tries, so that the wait has an end.
function adorio_wait_for_lock($lock)
{
    $deadline = microtime(true) + ADORIO_LOCK_WAIT_SECONDS;
    while (!flock($lock, LOCK_EX | LOCK_NB, $busy)) {
        if (!$busy || microtime(true) >= $deadline) {
            return false;
        }
        usleep(mt_rand(ADORIO_LOCK_RETRY_MICROSECONDS[0], ADORIO_LOCK_RETRY_MICROSECONDS[1]));
    }
    return true;
}

// Without the lock nothing is written: the write paths then report their failure.
function adorio_update_counts($id, $step, $locked)
{
    $path = adorio_count_path();
    if ($path === null) {
        if ($step < 0) {
            return '0';
        }
        return $locked && adorio_replace_file(adorio_path(ADORIO_COUNT_FILE), adorio_record($id, '1')) ? '1' : ADORIO_NOT_CREATED;
    }
    $content = adorio_read_counts($path);
    if ($content === null) {
        return ADORIO_NOT_UPDATED;
    }
    $first = adorio_records_start($content);
    $start = adorio_find_record($content, $first, $id);
    if ($start === null) {
        if ($step < 0) {
            return '0';
        }
        return $locked && adorio_replace_file($path, adorio_appended($content, $first, $id)) ? '1' : ADORIO_NOT_UPDATED;
    }
    $record = adorio_record_at($content, $start, $start + strlen($id));
    $count = adorio_stepped($record['count'], $step);
    $changed = substr_replace($content, adorio_record($id, $count), $start, $record['length']);
    return $locked && adorio_replace_file($path, $changed) ? $count : ADORIO_NOT_UPDATED;
}

function adorio_path($name)
{
    return __DIR__ . '/' . $name;
}

// Where the counts really are, looked up afresh: the count file may be a link that the site
// owner points elsewhere, and each worker caches resolved paths. Null when there is no count
// file yet; a link to nothing is left to the site owner rather than replaced.
function adorio_count_path()
{
    clearstatcache(true);
    $named = adorio_path(ADORIO_COUNT_FILE);
    $real = realpath($named);
    if ($real !== false) {
        return $real;
    }
    return is_link($named) ? $named : null;
}

// The whole file, or null when it is no plain file or too large for the memory this script has.
function adorio_read_counts($path)
{
    $size = is_file($path) ? filesize($path) : false;
    if ($size === false || !adorio_fits_in_memory($size)) {
        return null;
    }
    $content = @file_get_contents($path);
    return $content === false ? null : $content;
}

// The file and its changed copy are both held at once.
function adorio_fits_in_memory($size)
{
    $limit = adorio_memory_limit();
    return $limit < 0 || 2 * $size + ADORIO_MEMORY_MARGIN <= $limit - memory_get_usage();
}

// The memory_limit setting in bytes; negative when there is no limit.
function adorio_memory_limit()
{
    $setting = trim(ini_get('memory_limit'));
    $units = array('k' => 1024, 'm' => 1048576, 'g' => 1073741824);
    $unit = strtolower(substr($setting, -1));
    return (int) $setting * (isset($units[$unit]) ? $units[$unit] : 1);
}

// Past a leading byte-order mark.
function adorio_records_start($content)
{
    return strncmp($content, ADORIO_BYTE_ORDER_MARK, strlen(ADORIO_BYTE_ORDER_MARK)) === 0 ? strlen(ADORIO_BYTE_ORDER_MARK) : 0;
}

function adorio_record($id, $count)
{
    return $id . ',' . $count . "\r\n";
}

// A last line without a line end gets one, so that the new record starts a line of its own.
function adorio_appended($content, $first, $id)
{
    $last = substr($content, -1);
    $end = strlen($content) === $first || $last === "\n" || $last === "\r" ? '' : "\r\n";
    return $content . $end . adorio_record($id, '1');
}

// The offset of the first line whose id field (the text before its first comma) is the id, or
// null. A line ends in CR LF, LF or a lone CR. Plain searches: a pattern built from each id would
// be compiled anew on every request.
function adorio_find_record($content, $first, $id)
{
    $after = $first + strlen($id);
    if (substr($content, $first, strlen($id)) === $id && adorio_ends_id($content, $after)) {
        return $first;
    }
    $next = array();
    foreach (array("\n", "\r") as $end) {
        $next[$end] = strpos($content, $end . $id, $first);
    }
    $next = array_filter($next, 'is_int');
    while ($next) {
        $end = array_search(min($next), $next, true);
        $start = $next[$end] + 1;
        if (adorio_ends_id($content, $start + strlen($id))) {
            return $start;
        }
        $next[$end] = strpos($content, $end . $id, $start);
        $next = array_filter($next, 'is_int');
    }
    return null;
}

function adorio_ends_id($content, $offset)
{
    return $offset === strlen($content) || strpos(",\r\n", $content[$offset]) !== false;
}

// The record's length with its line end, and its count field (up to a second comma or the
// line end) read as a count.
function adorio_record_at($content, $start, $after)
{
    $end = $after + strcspn($content, "\r\n", $after);
    $lineEnd = substr($content, $end, 2) === "\r\n" ? 2 : ($end < strlen($content) ? 1 : 0);
    $hasCount = $after < $end && $content[$after] === ',';
    return array(
        'length' => $end + $lineEnd - $start,
        'count' => $hasCount ? adorio_read_count($content, $after + 1) : '0',
    );
}

// Lenient towards hand-edited files: leading white space, an optional sign, then digits; no
// digits read as 0. The count comes back as plain decimal text, of whatever length.
function adorio_read_count($content, $offset)
{
    if (!preg_match('/\G[ \t\v\f]*([+-]?)0*([0-9]+)/', $content, $number, 0, $offset)) {
        return '0';
    }
    return ($number[1] === '-' && $number[2] !== '0' ? '-' : '') . $number[2];
}

// A step of one on the decimal text: counts have no bounds.
function adorio_stepped($count, $step)
{
    $negative = $count[0] === '-';
    $digits = ltrim($count, '-');
    if ($negative === ($step < 0)) {
        return ($negative ? '-' : '') . adorio_digits_plus_one($digits);
    }
    if ($digits === '0') {
        return $step < 0 ? '-1' : '1';
    }
    $smaller = adorio_digits_minus_one($digits);
    return ($negative && $smaller !== '0' ? '-' : '') . $smaller;
}

function adorio_digits_plus_one($digits)
{
    $nines = strspn(strrev($digits), '9');
    $kept = strlen($digits) - $nines;
    $raised = $kept === 0 ? '1' : substr($digits, 0, $kept - 1) . chr(ord($digits[$kept - 1]) + 1);
    return $raised . str_repeat('0', $nines);
}

// Of a positive number.
function adorio_digits_minus_one($digits)
{
    $zeros = strspn(strrev($digits), '0');
    $kept = strlen($digits) - $zeros;
    $lowered = substr($digits, 0, $kept - 1) . chr(ord($digits[$kept - 1]) - 1) . str_repeat('9', $zeros);
    $trimmed = ltrim($lowered, '0');
    return $trimmed === '' ? '0' : $trimmed;
}

// A count file the site owner made read-only stays as it is; a replaced one keeps its
// permissions. The new file is written beside the real one, so that the rename stays on one
// file system and a link to the count file stays a link.
function adorio_replace_file($path, $content)
{
    $exists = file_exists($path);
    if ($exists && !is_writable($path)) {
        return false;
    }
    $folder = dirname($path);
    adorio_remove_leftovers($folder);
    $temp = adorio_temp_path($folder);
    $file = $temp === null ? false : @fopen($temp, 'x');
    if ($file === false) {
        return false;
    }
    $written = fwrite($file, $content) === strlen($content);
    $replaced = fclose($file) && $written
        && (!$exists || @chmod($temp, fileperms($path) & 0777))
        && @rename($temp, $path);
    if (!$replaced) {
        @unlink($temp);
    }
    return $replaced;
}

// A worker killed while it wrote leaves its new file behind. Only the holder of the lock writes,
// so every such file standing there now is left over.
function adorio_remove_leftovers($folder)
{
    $names = @scandir($folder);
    foreach ($names === false ? array() : $names as $name) {
        if (preg_match(ADORIO_TEMP_NAME, $name)) {
            @unlink($folder . '/' . $name);
        }
    }
}

function adorio_temp_path($folder)
{
    try {
        return $folder . '/' . ADORIO_TEMP_PREFIX . bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES)) . ADORIO_TEMP_SUFFIX;
    } catch (Exception $noRandomness) {
        return null;
    }
}

// The shared store: Redis, through phpredis. The counts are a hash of id to count text and a
// list of the ids in the order they were first counted.
function adorio_redis_key($name)
{
    return 'adorio:' . $name;
}

// $persistent: kept open by the worker between requests, as connecting costs more than a vote.
function adorio_redis_connect($config, $persistent = true, $replySeconds = ADORIO_REDIS_REPLY_SECONDS)
{
    if (!class_exists('Redis')) {
        throw new Exception('phpredis is not installed');
    }
    $redis = new Redis();
    $host = adorio_redis_host($config);
    $tls = !empty($config['tls']);
    $address = $tls ? 'tls://' . (strpos($host, ':') === false ? $host : '[' . $host . ']') : $host;
    $context = $tls ? array('stream' => array('verify_peer' => true, 'verify_peer_name' => true)) : array();
    $port = adorio_redis_port($config);
    // A kept connection stays signed in: one kept for other credentials must never serve these.
    $credentials = adorio_redis_credentials($config);
    $kept = 'adorio-' . hash('sha256', serialize($credentials));
    // A failed TLS handshake is also told as warnings: its reason goes into the exception instead.
    error_clear_last();
    $connected = $persistent
        ? @$redis->pconnect($address, $port, ADORIO_REDIS_TIMEOUT_SECONDS, $kept, 0, $replySeconds, $context)
        : @$redis->connect($address, $port, ADORIO_REDIS_TIMEOUT_SECONDS, null, 0, $replySeconds, $context);
    if (!$connected) {
        $warning = error_get_last();
        throw new RedisException('no connection to ' . $host . ':' . $port . ($warning === null ? '' : ': ' . $warning['message']));
    }
    if ($credentials !== null && !$redis->auth($credentials)) {
        throw new RedisException('the store refused the user or password');
    }
    if (!$redis->select(adorio_redis_database($config))) {
        throw new RedisException('no such database');
    }
    return $redis;
}

// The password, or the user and the password; null when the store asks for none.
function adorio_redis_credentials($config)
{
    if (!isset($config['password'])) {
        return null;
    }
    $password = (string) $config['password'];
    return isset($config['user']) ? array((string) $config['user'], $password) : $password;
}

function adorio_redis_host($config)
{
    return isset($config['host']) ? (string) $config['host'] : '127.0.0.1';
}

function adorio_redis_port($config)
{
    return isset($config['port']) ? (int) $config['port'] : 6379;
}

function adorio_redis_database($config)
{
    return isset($config['database']) ? (int) $config['database'] : 0;
}

// The visitors' sessions on the same store, so that every web server of the site knows them. The
// votes are not in the session data but beside it, in a hash that each vote's script checks and
// changes with the count: nothing to lock, and a vote is taken whole or not at all. The data keeps
// what the site's own scripts, and sessions saved before, put there.
function adorio_redis_sessions($redis)
{
    $lifetime = adorio_session_lifetime();
    $quietly = function ($step, $otherwise) use ($redis) {
        try {
            return $step();
        } catch (Exception $lost) {
            adorio_redis_drop($redis, $lost);
            return $otherwise;
        }
    };
    session_set_save_handler(
        function () {
            return true;
        },
        function () {
            return true;
        },
        function ($id) use ($redis, $quietly) {
            return $quietly(function () use ($redis, $id) {
                $data = $redis->get(adorio_redis_session_key($id));
                return is_string($data) ? $data : '';
            }, '');
        },
        // A lost write loses no vote: the vote's own script keeps it, and keeps the session known.
        function ($id, $data) use ($redis, $quietly, $lifetime) {
            $quietly(function () use ($redis, $id, $data, $lifetime) {
                $redis->setEx(adorio_redis_session_key($id), $lifetime, $data);
                $redis->expire(adorio_redis_votes_key($id), $lifetime);
            }, false);
            return true;
        },
        function ($id) use ($redis, $quietly) {
            $quietly(function () use ($redis, $id) {
                $redis->del(adorio_redis_session_key($id), adorio_redis_votes_key($id));
            }, false);
            return true;
        },
        // Every key of a session expires by itself.
        function () {
            return 0;
        },
        'adorio_new_session_id',
        function ($id) use ($redis, $quietly) {
            return $quietly(function () use ($redis, $id) {
                return $redis->exists(adorio_redis_session_key($id), adorio_redis_votes_key($id)) > 0;
            }, false);
        },
        function ($id, $data) use ($redis, $quietly, $lifetime) {
            $quietly(function () use ($redis, $id, $lifetime) {
                $redis->expire(adorio_redis_session_key($id), $lifetime);
                $redis->expire(adorio_redis_votes_key($id), $lifetime);
            }, false);
            return true;
        }
    );
}

function adorio_redis_session_key($id)
{
    return adorio_redis_key('session:' . $id);
}

function adorio_redis_votes_key($id)
{
    return adorio_redis_key('votes:' . $id);
}

// One like or undo as one step on the server: the session's check and record of the vote, and the
// count with the count file's rules (a new id joins the end with 1, an undo of an id without a
// count takes nothing back, a count is a step of one on its decimal text, of any length). Replies
// the count, or 0 when the session refuses. The session's hash also keeps this request's
// token and reply, so that a reply lost on the way can be looked up.
function adorio_redis_vote_script()
{
    return <<<'LUA'
local vote = ARGV[2] == '-1' and 'liked' or 'unliked'
local last = redis.call('HGET', KEYS[3], ARGV[1]) or ARGV[3]
if last == vote then return 0 end
local function answer(reply)
  redis.call('HSET', KEYS[3], ARGV[1], vote, '', ARGV[5] .. ':' .. reply)
  redis.call('EXPIRE', KEYS[3], ARGV[4])
  return reply
end
local count = redis.call('HGET', KEYS[1], ARGV[1])
if not count then
  if ARGV[2] == '-1' then return answer('0') end
  redis.call('HSET', KEYS[1], ARGV[1], '1')
  redis.call('RPUSH', KEYS[2], ARGV[1])
  return answer('1')
end
local function raised(digits)
  local kept = #digits
  while kept > 0 and digits:sub(kept, kept) == '9' do kept = kept - 1 end
  if kept == 0 then return '1' .. string.rep('0', #digits) end
  return digits:sub(1, kept - 1) .. string.char(digits:byte(kept) + 1) .. string.rep('0', #digits - kept)
end
local function lowered(digits)
  local kept = #digits
  while digits:sub(kept, kept) == '0' do kept = kept - 1 end
  local result = (digits:sub(1, kept - 1) .. string.char(digits:byte(kept) - 1) .. string.rep('9', #digits - kept)):gsub('^0+', '')
  if result == '' then return '0' end
  return result
end
local negative = count:sub(1, 1) == '-'
local digits = negative and count:sub(2) or count
local down = ARGV[2] == '-1'
local new
if negative == down then
  new = (negative and '-' or '') .. raised(digits)
elseif digits == '0' then
  new = down and '-1' or '1'
else
  local smaller = lowered(digits)
  new = (negative and smaller ~= '0') and ('-' .. smaller) or smaller
end
redis.call('HSET', KEYS[1], ARGV[1], new)
return answer(new)
LUA;
}

// A vote whose reply is lost on the way may have been counted: a new connection asks the
// session's hash whether this request's token is the last one it holds.
function adorio_redis_vote($redis, $id, $undo)
{
    $session = session_id();
    $keys = array(adorio_redis_key('counts'), adorio_redis_key('order'), adorio_redis_votes_key($session));
    $token = bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES));
    $lifetime = (string) adorio_session_lifetime();
    $arguments = array($id, $undo ? '-1' : '1', adorio_session_vote($id), $lifetime, $token);
    try {
        $reply = $redis->eval(adorio_redis_vote_script(), array_merge($keys, $arguments), count($keys));
    } catch (Exception $lost) {
        adorio_redis_drop($redis, $lost);
        $reply = adorio_redis_lost_reply($keys[2], $token);
    }
    if ($reply === 0) {
        return ADORIO_REFUSED;
    }
    if (!is_string($reply)) {
        error_log('adorio: the shared store did not count the vote: ' . $redis->getLastError());
        return ADORIO_NOT_UPDATED;
    }
    return $reply;
}

// The reply of the vote with this token, when it was counted; null when it was not, or when the
// store cannot say.
function adorio_redis_lost_reply($votes, $token)
{
    try {
        $redis = adorio_redis_connect(adorio_config(), false, ADORIO_REDIS_TIMEOUT_SECONDS);
        $last = $redis->hGet($votes, '');
        $redis->close();
    } catch (Exception $lost) {
        adorio_log_store_failure($lost);
        return null;
    }
    $prefix = $token . ':';
    return is_string($last) && strncmp($last, $prefix, strlen($prefix)) === 0 ? substr($last, strlen($prefix)) : null;
}

// The counts as the count file would hold them, read a batch of ids at a time: the list of all
// ids would take many times the memory of the text, and one reply of it Redis's time.
function adorio_redis_counts($redis)
{
    $text = '';
    for ($first = 0; ; $first += ADORIO_REDIS_BATCH) {
        $batch = $redis->lRange(adorio_redis_key('order'), $first, $first + ADORIO_REDIS_BATCH - 1);
        if (!$batch) {
            return $text;
        }
        $counts = $redis->hMGet(adorio_redis_key('counts'), $batch);
        foreach ($batch as $id) {
            $text .= adorio_record($id, $counts[$id]);
        }
    }
}

// The first request on an empty store brings in the count file once, under a lock on the
// store, so that changing stores keeps the counts. False when it could not be done.
function adorio_redis_import($redis)
{
    $imported = adorio_redis_key('imported');
    if ($redis->exists($imported)) {
        return true;
    }
    $lock = adorio_redis_key('import-lock');
    $token = bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES));
    $deadline = microtime(true) + ADORIO_LOCK_WAIT_SECONDS;
    while (!$redis->set($lock, $token, array('nx', 'px' => ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS))) {
        if ($redis->exists($imported)) {
            return true;
        }
        if (microtime(true) >= $deadline) {
            return false;
        }
        usleep(mt_rand(ADORIO_LOCK_RETRY_MICROSECONDS[0], ADORIO_LOCK_RETRY_MICROSECONDS[1]));
    }
    $done = $redis->exists($imported) || adorio_redis_import_file($redis, $lock, $token);
    $redis->eval("if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end", array($lock, $token), 1);
    return $done;
}

// Records of the count file into the import keys: the first record of an id counts. The lock is
// a lease that each batch renews; an import that lost it (it took longer than the lease, and
// another import took over and cleared the import keys) stops rather than add to the other's.
function adorio_redis_import_batch_script()
{
    return <<<'LUA'
if redis.call('GET', KEYS[3]) ~= ARGV[1] then return 0 end
redis.call('PEXPIRE', KEYS[3], ARGV[2])
for index = 3, #ARGV, 2 do
  if redis.call('HSETNX', KEYS[1], ARGV[index], ARGV[index + 1]) == 1 then
    redis.call('RPUSH', KEYS[2], ARGV[index])
  end
end
return 1
LUA;
}

// $lease: the lock, its token and its length; false when the lock is no longer this import's.
function adorio_redis_import_batch($redis, $keys, $lease, $batch)
{
    $arguments = array_merge($keys, array($lease['lock'], $lease['token'], $lease['milliseconds']), $batch);
    return $redis->eval(adorio_redis_import_batch_script(), $arguments, count($keys) + 1) === 1;
}

// The import keys become the counts in one step, so that an import cut short is never seen and
// is done again whole; a store that holds counts already keeps them. Only while the lock is
// still this import's.
function adorio_redis_import_done_script()
{
    return <<<'LUA'
if redis.call('GET', KEYS[6]) ~= ARGV[1] then return 0 end
if redis.call('EXISTS', KEYS[3]) == 0 and redis.call('EXISTS', KEYS[1]) == 1 then
  redis.call('RENAME', KEYS[1], KEYS[3])
  redis.call('RENAME', KEYS[2], KEYS[4])
end
redis.call('DEL', KEYS[1], KEYS[2])
redis.call('SET', KEYS[5], '1')
return 1
LUA;
}

// Reads the count file as a vote reads it, a line at a time, and sends it in batches, so that
// no more than the file itself is held in memory. False when the file cannot be read or the
// lock was lost.
function adorio_redis_import_file($redis, $lock, $token)
{
    $path = adorio_count_path();
    $content = $path === null ? '' : adorio_read_counts($path);
    if ($content === null) {
        return false;
    }
    $keys = array(adorio_redis_key('import:counts'), adorio_redis_key('import:order'));
    $lease = array('lock' => $lock, 'token' => $token, 'milliseconds' => (string) ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS);
    $redis->del($keys);
    $batch = array();
    $first = adorio_records_start($content);
    // Empty lines hold no record, so any run of line ends may split the lines.
    for ($line = strtok($content, "\r\n"); $line !== false; $line = strtok("\r\n")) {
        $line = $first > 0 ? substr($line, $first) : $line;
        $first = 0;
        $comma = strpos($line, ',');
        $id = $comma === false ? $line : substr($line, 0, $comma);
        if ($id === '') {
            continue;
        }
        array_push($batch, $id, $comma === false ? '0' : adorio_read_count($line, $comma + 1));
        if (count($batch) >= 2 * ADORIO_REDIS_BATCH) {
            if (!adorio_redis_import_batch($redis, $keys, $lease, $batch)) {
                return false;
            }
            $batch = array();
        }
    }
    if ($batch && !adorio_redis_import_batch($redis, $keys, $lease, $batch)) {
        return false;
    }
    $live = array(adorio_redis_key('counts'), adorio_redis_key('order'), adorio_redis_key('imported'));
    return $redis->eval(adorio_redis_import_done_script(), array_merge($keys, $live, array($lock, $token)), count($keys) + count($live) + 1) === 1;
}
?>