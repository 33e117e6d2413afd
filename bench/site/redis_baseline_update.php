<?php
// Keeps the like counts of the site's buttons in adorio_db.txt, one "id,count" record a line,
// and answers a like or an undo with the button's new count or with a message.

const ADORIO_COUNT_FILE = 'adorio_db.txt';
// The files kept for a count file stand beside the real file, named after it without this ending,
// so that every endpoint whose count file links to it shares them.
const ADORIO_COUNT_SUFFIX = '.txt';
// Held from the read to the end of the write, so that overlapping votes never lose a change.
const ADORIO_LOCK_SUFFIX = '.lock';
// A stopped or stuck lock holder must not hold every vote, and with them the server's workers.
const ADORIO_LOCK_WAIT_SECONDS = 5;
const ADORIO_LOCK_RETRY_MICROSECONDS = array(1000, 3000);
// New contents go into a fresh file of a name nobody can foresee, renamed over the count file,
// so that a reader never sees half a file and a planted file or link is never written through.
const ADORIO_TEMP_RANDOM_BYTES = 8;
const ADORIO_TEMP_SUFFIX = '.tmp';
// Votes that wait for the lock append themselves here; the holder commits them all in one
// rewrite and appends each one's reply. A line is its kind, a token, its body and the token
// again, so that a line cut short by a killed worker never passes for one whole.
const ADORIO_JOURNAL_SUFFIX = '.journal';
const ADORIO_JOURNAL_VOTE = 'v';
const ADORIO_JOURNAL_WITHDRAWN = 'x';
const ADORIO_JOURNAL_REPLY = '=';
const ADORIO_TOKEN_BYTES = 16;
// The first line: the offsets up to which the votes are in the count file, the earlier one
// holding until the count file is the one of the inode named ("J inode earlier later").
const ADORIO_JOURNAL_HEADER_BYTES = 80;
// Started afresh once this long, when no vote is using it; votes beyond the largest size are
// committed one by one.
const ADORIO_JOURNAL_RESET_BYTES = 65536;
const ADORIO_JOURNAL_MAX_BYTES = 16777216;
// Ids looked for in one pass over the count file: bounds the size of the pattern.
const ADORIO_SEARCH_BATCH = 32;
// How often a waiting vote looks for its reply or a free lock.
const ADORIO_VOTE_POLL_MICROSECONDS = array(200, 400);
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
            adorio_redis_send_counts($redis);
            return '';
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
        // A failed count read must not be kept by a cache as an empty count file. One that fails
        // once records are sent ends after the last whole batch of them.
        if ($asksCounts) {
            if (headers_sent()) {
                return '';
            }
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
    if (adorio_session_busy()) {
        return ADORIO_NOT_UPDATED;
    }
    if ($redis !== null) {
        return adorio_redis_vote($redis, $id, $undo);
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
            if ($file === false || !adorio_lock_until($file, LOCK_EX, microtime(true) + ADORIO_LOCK_WAIT_SECONDS)) {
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

// Whether the visitor's session stayed locked past the deadline, or the store could not give it;
// $busy: it did.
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

// A vote that finds the lock taken is appended to the journal where it can be, then waits for the
// lock or for its reply: the holder of the lock commits every vote waiting there in one rewrite of
// the count file. A lock that cannot be opened leaves the write paths to report their failure.
function adorio_store_vote($id, $step)
{
    $files = adorio_store_files();
    $vote = array('token' => adorio_token(), 'id' => $id, 'step' => $step, 'journaled' => false);
    if ($vote['token'] === null) {
        return ADORIO_NOT_UPDATED;
    }
    $lock = adorio_open_lock($files['lock']);
    if ($lock === false) {
        $commit = adorio_commit($files, array($vote['token'] => $vote), false, null);
        return $commit['replies'][$vote['token']];
    }
    $deadline = microtime(true) + ADORIO_LOCK_WAIT_SECONDS;
    $journal = adorio_open_journal($files, $deadline);
    $held = flock($lock, LOCK_EX | LOCK_NB);
    $scan = $held || $journal === null ? null : adorio_journal_append($journal, adorio_journal_line(ADORIO_JOURNAL_VOTE, $vote['token'], adorio_vote_body($id, $step)));
    $vote['journaled'] = $scan !== null;
    if (!$held && !$vote['journaled'] && $journal !== null) {
        // Holding it would keep a journal without its first line from being started afresh.
        fclose($journal);
        $journal = null;
    }
    $reply = adorio_await($files, $lock, $held, $journal, $vote, $scan, $deadline);
    if ($journal !== null) {
        fclose($journal);
    }
    fclose($lock);
    return $reply;
}

// The real count file and the names of the files kept beside it for it. With no count file yet,
// the one the first like creates.
function adorio_store_files()
{
    $count = adorio_count_path();
    $path = $count === null ? adorio_path(ADORIO_COUNT_FILE) : $count;
    $name = basename($path);
    $base = substr($name, -strlen(ADORIO_COUNT_SUFFIX)) === ADORIO_COUNT_SUFFIX ? substr($name, 0, -strlen(ADORIO_COUNT_SUFFIX)) : $name;
    $folder = dirname($path);
    return array(
        'count' => $count,
        'folder' => $folder,
        'base' => $base,
        'lock' => $folder . '/' . $base . ADORIO_LOCK_SUFFIX,
        'journal' => $folder . '/' . $base . ADORIO_JOURNAL_SUFFIX,
    );
}

function adorio_token()
{
    try {
        return bin2hex(random_bytes(ADORIO_TOKEN_BYTES));
    } catch (Exception $noRandomness) {
        return null;
    }
}

// flock needs no write access: a lock file the server may only read (or a folder of that name)
// serves as well. Opening anything else of that name (a pipe, a planted link) could wait for ever.
function adorio_open_lock($path)
{
    $kind = @filetype($path);
    if ($kind !== false && $kind !== 'file' && $kind !== 'dir') {
        return false;
    }
    $lock = @fopen($path, 'c');
    return $lock !== false ? $lock : @fopen($path, 'r');
}

// Until its reply stands in the journal or the lock is free ($held: it is this vote's already);
// then the vote commits what waits. Non-blocking tries, so that the wait has an end; a vote that
// gives up withdraws itself.
function adorio_await($files, $lock, $held, $journal, $vote, $scan, $deadline)
{
    while (true) {
        $reply = $vote['journaled'] ? adorio_journal_reply($journal, $vote['token'], $scan) : null;
        if ($reply !== null) {
            return $reply;
        }
        if ($held || flock($lock, LOCK_EX | LOCK_NB, $busy)) {
            $reply = $vote['journaled'] ? adorio_journal_reply($journal, $vote['token'], $scan) : null;
            if ($reply === null) {
                $reply = adorio_lead($files, $journal, $vote);
            }
            flock($lock, LOCK_UN);
            return $reply;
        }
        if (!$busy || microtime(true) >= $deadline) {
            return $vote['journaled'] ? adorio_withdraw($journal, $vote['token'], $scan) : ADORIO_NOT_UPDATED;
        }
        usleep(mt_rand(ADORIO_VOTE_POLL_MICROSECONDS[0], ADORIO_VOTE_POLL_MICROSECONDS[1]));
    }
}

// A holder that took the vote up just before it gave up has answered it after all.
function adorio_withdraw($journal, $token, &$scan)
{
    fwrite($journal, adorio_journal_line(ADORIO_JOURNAL_WITHDRAWN, $token, ''));
    $reply = adorio_journal_reply($journal, $token, $scan);
    return $reply === null ? ADORIO_NOT_UPDATED : $reply;
}

// Holding the lock: commits the votes waiting in the journal, and this one, in one rewrite, and
// answers each. A vote of this worker's that is no longer waiting was committed by a holder killed
// before it could answer: its id's count as it now stands is the answer.
function adorio_lead($files, $journal, $vote)
{
    $waiting = $journal === null ? null : adorio_journal_waiting($journal, $files);
    $votes = $waiting === null ? array() : $waiting['votes'];
    if (!$vote['journaled']) {
        $votes[$vote['token']] = $vote;
    }
    // Every new count file is named in the first line before it replaces the old one, votes or
    // none: a line left naming the old file would have its votes applied again.
    $mark = $waiting === null ? null : function ($inode) use ($files, $journal, $waiting) {
        return adorio_journal_mark($files, $journal, $inode, $waiting['applied'], $waiting['end']);
    };
    $commit = adorio_commit($files, $votes, true, $mark);
    if ($waiting !== null) {
        adorio_journal_settle($files, $journal, $waiting, $commit['replies']);
    } elseif ($journal !== null) {
        adorio_journal_start($files, $journal);
    } else {
        adorio_journal_repair($files);
    }
    if (isset($commit['replies'][$vote['token']])) {
        return $commit['replies'][$vote['token']];
    }
    return adorio_count_after($commit, $vote['id']);
}

// Applies the votes (token => vote) in their order to the count file in one rewrite and gives
// each one's reply, and the id's count as it then stands. $mark(inode) is told the inode of the
// new file before it replaces the old one, and may stop it. Without $write nothing is written and
// the votes that would change the file get its failure.
function adorio_commit($files, $votes, $write, $mark)
{
    $path = $files['count'] === null ? adorio_count_path() : $files['count'];
    $content = $path === null ? '' : adorio_read_counts($path);
    if ($content === null) {
        return array('replies' => array_fill_keys(array_keys($votes), ADORIO_NOT_UPDATED), 'content' => '', 'records' => array());
    }
    $applied = adorio_apply_votes($content, $votes);
    $committed = array('replies' => $applied['replies'], 'content' => $content, 'records' => $applied['records']);
    if (!$applied['records']) {
        return $committed;
    }
    $target = $path === null ? adorio_path(ADORIO_COUNT_FILE) : $path;
    $writer = function ($file) use ($content, $applied) {
        return adorio_write_counts($file, $content, $applied['records']);
    };
    if ($write && adorio_replace_file($target, $writer, $files, $mark)) {
        return $committed;
    }
    $failure = array_fill_keys($applied['changed'], $path === null ? ADORIO_NOT_CREATED : ADORIO_NOT_UPDATED);
    return array('replies' => array_replace($applied['replies'], $failure), 'content' => $content, 'records' => array());
}

// Each vote in turn on the text, as if each were written alone: a changed record keeps its place
// (array('start' => offset or null for a new one, 'length', 'count') an id), an undo of an id
// without a record changes nothing. The replies, the records changed and the tokens of the votes
// that changed them.
function adorio_apply_votes($content, $votes)
{
    $first = adorio_records_start($content);
    $ids = array();
    foreach ($votes as $vote) {
        $ids[$vote['id']] = $vote['id'];
    }
    $found = adorio_find_records($content, $first, array_values($ids));
    $records = array();
    $replies = array();
    $changed = array();
    foreach ($votes as $token => $vote) {
        $id = $vote['id'];
        if (!isset($records[$id])) {
            $start = isset($found[$id]) ? $found[$id] : null;
            if ($start === null && $vote['step'] < 0) {
                $replies[$token] = '0';
                continue;
            }
            $records[$id] = $start === null
                ? array('start' => null, 'length' => 0, 'count' => '0')
                : array('start' => $start) + adorio_record_at($content, $start, $start + strlen($id));
        }
        $records[$id]['count'] = adorio_stepped($records[$id]['count'], $vote['step']);
        $replies[$token] = $records[$id]['count'];
        $changed[] = $token;
    }
    return array('replies' => $replies, 'changed' => $changed, 'records' => $records);
}

// The id's count after the commit: 0 without a record.
function adorio_count_after($commit, $id)
{
    if (isset($commit['records'][$id])) {
        return $commit['records'][$id]['count'];
    }
    $content = $commit['content'];
    $start = adorio_find_record($content, adorio_records_start($content), $id);
    if ($start === null) {
        return '0';
    }
    $record = adorio_record_at($content, $start, $start + strlen($id));
    return $record['count'];
}

// Writes the text with the changed records in their places and the new ones at the end, a piece
// at a time: the text and one piece of it is all that is held.
function adorio_write_counts($file, $content, $records)
{
    $placed = array();
    $added = '';
    foreach ($records as $id => $record) {
        if ($record['start'] === null) {
            $added .= adorio_record($id, $record['count']);
        } else {
            $placed[$record['start']] = array(adorio_record($id, $record['count']), $record['length']);
        }
    }
    ksort($placed);
    $at = 0;
    $last = '';
    $written = true;
    foreach ($placed as $start => $place) {
        $written = $written && adorio_write($file, substr($content, $at, $start - $at)) && adorio_write($file, $place[0]);
        $at = $start + $place[1];
        $last = "\n";
    }
    if ($at < strlen($content)) {
        $last = substr($content, -1);
        $written = $written && adorio_write($file, substr($content, $at));
    }
    if ($added === '') {
        return $written;
    }
    $joint = strlen($content) === adorio_records_start($content) || $last === "\n" || $last === "\r" ? '' : "\r\n";
    return $written && adorio_write($file, $joint . $added);
}

// A full disk is told by the short count and the vote's reply, not by a notice in the server's log.
function adorio_write($file, $text)
{
    return @fwrite($file, $text) === strlen($text);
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

// The offsets of the first records of the ids (id => offset; an id without a record is left out),
// found in one pass over the text for up to a batch of ids: a pattern that branches as the ids do
// looks at each line start once. Should the pattern fail, each id is looked for on its own.
function adorio_find_records($content, $first, $ids)
{
    $found = array();
    foreach (array_chunk($ids, ADORIO_SEARCH_BATCH) as $batch) {
        $pattern = '/(?<=[\r\n])' . adorio_branches($batch) . '(?=[,\r\n]|\z)/';
        if (preg_match_all($pattern, $content, $matches, PREG_OFFSET_CAPTURE) === false) {
            foreach ($batch as $id) {
                $found[$id] = adorio_find_record($content, $first, $id);
            }
            continue;
        }
        foreach (array_reverse($matches[0]) as $match) {
            $found[$match[0]] = $match[1];
        }
    }
    $firstId = substr($content, $first, strcspn($content, ",\r\n", $first));
    if (in_array($firstId, $ids, true)) {
        $found[$firstId] = $first;
    }
    return array_filter($found, 'is_int');
}

// A pattern that matches exactly the texts given (none of them empty), as a tree of their bytes.
function adorio_branches($texts)
{
    $rests = array();
    $ends = false;
    foreach ($texts as $text) {
        if ($text === '') {
            $ends = true;
        } else {
            $rests[$text[0]][] = (string) substr($text, 1);
        }
    }
    $branches = array();
    foreach ($rests as $byte => $after) {
        $branches[] = preg_quote((string) $byte, '/') . adorio_branches($after);
    }
    if ($ends) {
        $branches[] = '';
    }
    return count($branches) === 1 ? $branches[0] : '(?:' . implode('|', $branches) . ')';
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
// file system and a link to the count file stays a link. $mark, when given, is told the new
// file's inode before the rename and may stop it.
function adorio_replace_file($path, $writer, $files, $mark)
{
    $exists = file_exists($path);
    if ($exists && !is_writable($path)) {
        return false;
    }
    adorio_remove_leftovers($files);
    $temp = adorio_temp_path($files);
    $file = $temp === null ? false : @fopen($temp, 'x');
    if ($file === false) {
        return false;
    }
    $written = $writer($file);
    $inode = fstat($file)['ino'];
    $replaced = fclose($file) && $written
        && (!$exists || @chmod($temp, fileperms($path) & 0777))
        && ($mark === null || $mark($inode))
        && @rename($temp, $path);
    if (!$replaced) {
        @unlink($temp);
    }
    return $replaced;
}

// A worker killed while it wrote leaves its new file behind. Only the holder of the lock writes,
// so every such file of this count file standing there now is left over.
function adorio_remove_leftovers($files)
{
    $pattern = '/^' . preg_quote($files['base'], '/') . '\.[0-9a-f]{' . (2 * ADORIO_TEMP_RANDOM_BYTES) . '}' . preg_quote(ADORIO_TEMP_SUFFIX, '/') . '$/';
    $names = @scandir($files['folder']);
    foreach ($names === false ? array() : $names as $name) {
        if (preg_match($pattern, $name)) {
            @unlink($files['folder'] . '/' . $name);
        }
    }
}

function adorio_temp_path($files)
{
    try {
        return $files['folder'] . '/' . $files['base'] . '.' . bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES)) . ADORIO_TEMP_SUFFIX;
    } catch (Exception $noRandomness) {
        return null;
    }
}

// The journal, share-locked while this vote uses it, or null where there is none to use: only
// beside a count file, and only a plain file of its own (never through a planted link).
function adorio_open_journal($files, $deadline)
{
    if ($files['count'] === null || !is_file($files['count'])) {
        return null;
    }
    do {
        $kind = @filetype($files['journal']);
        $journal = $kind === false || $kind === 'file' ? @fopen($files['journal'], 'a+') : false;
        if ($journal === false) {
            return null;
        }
        if (!adorio_lock_until($journal, LOCK_SH, $deadline)) {
            fclose($journal);
            return null;
        }
        $opened = fstat($journal);
        clearstatcache(true, $files['journal']);
        $named = @lstat($files['journal']);
        if ($named !== false && $named['ino'] === $opened['ino'] && ($named['mode'] & 0170000) === 0100000) {
            return $journal;
        }
        // Started afresh under this name since it was opened.
        fclose($journal);
    } while (microtime(true) < $deadline);
    return null;
}

function adorio_lock_until($handle, $operation, $deadline)
{
    while (!flock($handle, $operation | LOCK_NB, $busy)) {
        if (!$busy || microtime(true) >= $deadline) {
            return false;
        }
        usleep(mt_rand(ADORIO_VOTE_POLL_MICROSECONDS[0], ADORIO_VOTE_POLL_MICROSECONDS[1]));
    }
    return true;
}

// Begins with a line end of its own, so that a line left unfinished by a killed worker never runs
// into it.
function adorio_journal_line($kind, $token, $body)
{
    return "\n" . $kind . $token . $body . $token . "\n";
}

function adorio_vote_body($id, $step)
{
    return ($step < 0 ? '-' : '+') . $id;
}

// Appends the line to a journal that has its first line and room; the offset from which its reply
// is looked for, or null when it was not appended.
function adorio_journal_append($journal, $line)
{
    $size = fstat($journal)['size'];
    if ($size > ADORIO_JOURNAL_MAX_BYTES || adorio_journal_header($journal) === null) {
        return null;
    }
    return fwrite($journal, $line) === strlen($line) ? $size - 1 : null;
}

// array('inode' => ..., 'earlier' => ..., 'later' => ...), or null when the journal has no such
// first line.
function adorio_journal_header($journal)
{
    $line = stream_get_contents($journal, ADORIO_JOURNAL_HEADER_BYTES, 0);
    if (!is_string($line) || strlen($line) !== ADORIO_JOURNAL_HEADER_BYTES || !preg_match('/^J ([0-9]{1,19}) ([0-9]{1,19}) ([0-9]{1,19}) *\n$/', $line, $fields)) {
        return null;
    }
    $earlier = (int) $fields[2];
    $later = (int) $fields[3];
    if ($earlier < ADORIO_JOURNAL_HEADER_BYTES || $later < $earlier) {
        return null;
    }
    return array('inode' => (int) $fields[1], 'earlier' => $earlier, 'later' => $later);
}

function adorio_journal_header_line($inode, $earlier, $later)
{
    return str_pad('J ' . $inode . ' ' . $earlier . ' ' . $later, ADORIO_JOURNAL_HEADER_BYTES - 1) . "\n";
}

// The journal's whole lines from the offset: array(kind, token, body) each, and the offset after
// the last whole line.
function adorio_journal_lines($journal, $offset)
{
    $text = stream_get_contents($journal, -1, $offset);
    $whole = is_string($text) ? strrpos($text, "\n") : false;
    if ($whole === false) {
        return array('lines' => array(), 'end' => $offset);
    }
    $lines = array();
    $pieces = explode("\n", substr($text, 0, $whole));
    foreach ($pieces as $index => $line) {
        // A whole line is followed by the next one's own leading line end; a line whose append fell
        // short of its line end (a full disk) runs straight into the next, and was never taken.
        $ended = $index + 1 === count($pieces) || $pieces[$index + 1] === '';
        $parsed = $ended ? adorio_journal_parsed($line) : null;
        if ($parsed !== null) {
            $lines[] = $parsed;
        }
    }
    return array('lines' => $lines, 'end' => $offset + $whole + 1);
}

// array(kind, token, body) of a line (without its line end) that begins and ends with the same
// token, or null.
function adorio_journal_parsed($line)
{
    $length = strlen($line);
    $tokenLength = 2 * ADORIO_TOKEN_BYTES;
    $token = substr($line, 1, $tokenLength);
    if ($length < 1 + 2 * $tokenLength || substr($line, -$tokenLength) !== $token || !ctype_xdigit($token)) {
        return null;
    }
    return array($line[0], $token, substr($line, 1 + $tokenLength, $length - 1 - 2 * $tokenLength));
}

// The reply to the vote of the token, or null while there is none; $scan moves on past the whole
// lines read. Only the lock holder writes replies, so any that reads as one is one.
function adorio_journal_reply($journal, $token, &$scan)
{
    $text = stream_get_contents($journal, -1, $scan);
    $whole = is_string($text) ? strrpos($text, "\n") : false;
    if ($whole === false) {
        return null;
    }
    $needle = "\n" . ADORIO_JOURNAL_REPLY . $token;
    for ($at = strpos($text, $needle); $at !== false && $at < $whole; $at = strpos($text, $needle, $at + 1)) {
        $line = adorio_journal_parsed(substr($text, $at + 1, strpos($text, "\n", $at + 1) - $at - 1));
        if ($line !== null && adorio_is_reply($line[2])) {
            return $line[2];
        }
    }
    $scan += $whole;
    return null;
}

function adorio_is_reply($text)
{
    return preg_match('/^-?[0-9]+$/', $text) === 1 || $text === ADORIO_NOT_UPDATED || $text === ADORIO_NOT_CREATED;
}

// The votes (token => vote) in the journal that are not yet in the count file, in order, without
// those withdrawn; where they start and end. The count file holds the votes up to the later
// offset of the first line if it is the file of the inode named there, else up to the earlier.
function adorio_journal_waiting($journal, $files)
{
    $header = adorio_journal_header($journal);
    if ($header === null) {
        return null;
    }
    clearstatcache(true);
    $count = $files['count'] === null ? false : @stat($files['count']);
    $inCount = $header['inode'] !== 0 && $count !== false && $count['ino'] === $header['inode'];
    $applied = $inCount ? $header['later'] : $header['earlier'];
    $read = adorio_journal_lines($journal, $applied);
    $votes = array();
    foreach ($read['lines'] as $line) {
        if ($line[0] === ADORIO_JOURNAL_VOTE) {
            $vote = adorio_journal_vote($line[1], $line[2]);
            if ($vote !== null) {
                $votes[$line[1]] = $vote;
            }
        } elseif ($line[0] === ADORIO_JOURNAL_WITHDRAWN) {
            unset($votes[$line[1]]);
        }
    }
    return array('votes' => $votes, 'applied' => $applied, 'end' => $read['end']);
}

// The vote of a journal line, held to the rules of a posted one; null when it breaks them.
function adorio_journal_vote($token, $body)
{
    $id = substr($body, 1);
    $step = $body[0] === '-' ? -1 : ($body[0] === '+' ? 1 : 0);
    if ($step === 0 || $id === '' || strlen($id) > ADORIO_MAX_ID_BYTES || strpbrk($id, ADORIO_ID_FORBIDDEN) !== false) {
        return null;
    }
    return array('token' => $token, 'id' => $id, 'step' => $step, 'journaled' => true);
}

// Rewrites the first line in place: one write of a few bytes, whole or not at all.
// Opened again by name to write at its start (the held handle only appends): only when the name
// still leads to the journal held, never to a file planted there meanwhile.
function adorio_journal_mark($files, $held, $inode, $earlier, $later)
{
    $journal = @fopen($files['journal'], 'r+');
    if ($journal === false) {
        return false;
    }
    if (fstat($journal)['ino'] !== fstat($held)['ino']) {
        fclose($journal);
        return false;
    }
    $line = adorio_journal_header_line($inode, $earlier, $later);
    $written = fwrite($journal, $line) === strlen($line);
    return fclose($journal) && $written;
}

// After the commit: the votes read are taken as done (committed, or failed and answered so), their
// replies are appended, and a long journal that no vote is using starts afresh.
function adorio_journal_settle($files, $journal, $waiting, $replies)
{
    if ($waiting['votes']) {
        adorio_journal_mark($files, $journal, 0, $waiting['end'], $waiting['end']);
        $lines = '';
        foreach ($waiting['votes'] as $token => $vote) {
            $lines .= adorio_journal_line(ADORIO_JOURNAL_REPLY, $token, $replies[$token]);
        }
        fwrite($journal, $lines);
    }
    if (fstat($journal)['size'] > ADORIO_JOURNAL_RESET_BYTES) {
        adorio_journal_start($files, $journal);
    }
}

// A journal without its first line (new, or damaged) starts afresh, unless a vote is using it.
function adorio_journal_repair($files)
{
    $journal = adorio_open_journal($files, microtime(true));
    if ($journal !== null) {
        if (adorio_journal_header($journal) === null) {
            adorio_journal_start($files, $journal);
        }
        fclose($journal);
    }
}

// A fresh journal renamed over the old one, when this vote alone holds it: every vote of the old
// one has been answered, or its worker is gone.
function adorio_journal_start($files, $journal)
{
    if (!flock($journal, LOCK_EX | LOCK_NB)) {
        return;
    }
    $temp = adorio_temp_path($files);
    $line = adorio_journal_header_line(0, ADORIO_JOURNAL_HEADER_BYTES, ADORIO_JOURNAL_HEADER_BYTES);
    $file = $temp === null ? false : @fopen($temp, 'x');
    if ($file === false) {
        return;
    }
    $written = fwrite($file, $line) === strlen($line);
    if (!(fclose($file) && $written && @rename($temp, $files['journal']))) {
        @unlink($temp);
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
        // A session the store cannot give is busy: the vote fails, and nothing is written over it.
        function ($id) use ($redis, $quietly) {
            $data = $quietly(function () use ($redis, $id) {
                $data = $redis->get(adorio_redis_session_key($id));
                return is_string($data) ? $data : '';
            }, null);
            if ($data === null) {
                adorio_session_busy(true);
            }
            return (string) $data;
        },
        // A lost write loses no vote: the vote's own script keeps it, and keeps the session known.
        function ($id, $data) use ($redis, $quietly, $lifetime) {
            if (adorio_session_busy()) {
                return true;
            }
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
        // When the store cannot say, the visitor keeps the session: a new one would forget its votes.
        function ($id) use ($redis, $quietly) {
            $known = $quietly(function () use ($redis, $id) {
                return $redis->exists(adorio_redis_session_key($id), adorio_redis_votes_key($id)) > 0;
            }, null);
            if ($known === null) {
                adorio_session_busy(true);
            }
            return $known !== false;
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

// The counts as the count file would hold them, read and sent a batch of ids at a time: neither
// the list of all ids nor their text need fit in the memory this script has (votes add ids without
// end), and no one reply takes Redis's time.
function adorio_redis_send_counts($redis)
{
    for ($first = 0; ; $first += ADORIO_REDIS_BATCH) {
        $batch = $redis->lRange(adorio_redis_key('order'), $first, $first + ADORIO_REDIS_BATCH - 1);
        if ($first === 0) {
            header('Content-Type: text/plain');
            header('Cache-Control: no-store');
        }
        if (!$batch) {
            return;
        }
        $counts = $redis->hMGet(adorio_redis_key('counts'), $batch);
        $text = '';
        foreach ($batch as $id) {
            $text .= adorio_record($id, $counts[$id]);
        }
        echo $text;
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