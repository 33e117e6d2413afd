<?php
// Keeps the like counts of the site's buttons in adorio_db.txt, one "id,count" record a line,
// and answers a like or an undo with the button's new count or with a message.

const ADORIO_COUNT_FILE = 'adorio_db.txt';
// Held from the read to the end of the write, so that overlapping votes never lose a change.
const ADORIO_LOCK_FILE = 'adorio_db.lock';
// Written whole and renamed over the count file, so that a reader never sees half a file.
const ADORIO_TEMP_FILE = 'adorio_db.tmp';

const ADORIO_INVALID = 'Invalid request';
const ADORIO_REFUSED = 'Please vote only once';
const ADORIO_NOT_CREATED = 'Unable to create database!';
const ADORIO_NOT_UPDATED = 'Failed to update the database.';

session_start();
echo adorio_vote();

function adorio_vote()
{
    $id = adorio_posted_id();
    if ($id === null) {
        return ADORIO_INVALID;
    }
    $undo = array_key_exists('undo', $_POST);
    if (!adorio_session_allows($id, $undo)) {
        return ADORIO_REFUSED;
    }
    return adorio_store_vote($id, $undo ? -1 : 1);
}

// The trimmed id, or null when the request carries none that a record can hold.
function adorio_posted_id()
{
    if (!isset($_POST['id']) || !is_string($_POST['id'])) {
        return null;
    }
    $id = trim($_POST['id'], " \t\n\r\0\x0B");
    if ($id === '' || strpbrk($id, ",\r\n") !== false) {
        return null;
    }
    return $id;
}

// Records the vote in the session first; it stays recorded whatever happens to the file.
function adorio_session_allows($id, $undo)
{
    $tested = $id . ($undo ? 'liked' : 'unliked');
    $other = $id . ($undo ? 'unliked' : 'liked');
    if (isset($_SESSION[$tested])) {
        return false;
    }
    unset($_SESSION[$other]);
    $_SESSION[$tested] = 'true';
    return true;
}

function adorio_store_vote($id, $step)
{
    $lock = @fopen(adorio_path(ADORIO_LOCK_FILE), 'c');
    $locked = $lock !== false && flock($lock, LOCK_EX);
    $reply = adorio_update_counts($id, $step, $locked);
    if ($lock !== false) {
        fclose($lock);
    }
    return $reply;
}

// Without the lock nothing is written: the write paths then report their failure.
function adorio_update_counts($id, $step, $locked)
{
    $path = adorio_path(ADORIO_COUNT_FILE);
    if (!file_exists($path)) {
        if ($step < 0) {
            return '0';
        }
        return $locked && adorio_replace_file(adorio_record($id, 1)) ? '1' : ADORIO_NOT_CREATED;
    }
    $content = @file_get_contents($path);
    if ($content === false) {
        return ADORIO_NOT_UPDATED;
    }
    $found = adorio_find_record($content, $id);
    if ($found === null) {
        if ($step < 0) {
            return '0';
        }
        return $locked && adorio_replace_file(adorio_appended($content, $id)) ? '1' : ADORIO_NOT_UPDATED;
    }
    $count = adorio_read_count($found['count']) + $step;
    $changed = substr_replace($content, adorio_record($id, $count), $found['offset'], $found['length']);
    return $locked && adorio_replace_file($changed) ? (string) $count : ADORIO_NOT_UPDATED;
}

function adorio_path($name)
{
    return __DIR__ . '/' . $name;
}

function adorio_record($id, $count)
{
    return $id . ',' . $count . "\r\n";
}

// A last line without a line end gets one, so that the new record starts a line of its own.
function adorio_appended($content, $id)
{
    $end = $content === '' || substr($content, -1) === "\n" ? '' : "\r\n";
    return $content . $end . adorio_record($id, 1);
}

// The first line whose id field (the text before its first comma) is the id: its offset,
// its length with its line end, and its count field (up to a second comma or the line end).
// A plain search: a pattern built from each id would be compiled anew on every request.
function adorio_find_record($content, $id)
{
    $start = strncmp($content, $id, strlen($id)) === 0 ? 0 : adorio_line_starting($content, $id, 0);
    while ($start !== null) {
        $after = $start + strlen($id);
        // What follows the id; older PHP gives false instead of an empty text at the end.
        $rest = substr($content, $after, 2);
        if ($rest === '' || $rest === false || $rest[0] === ',' || $rest[0] === "\n" || $rest === "\r\n") {
            return adorio_record_at($content, $start, $after);
        }
        $start = adorio_line_starting($content, $id, $after);
    }
    return null;
}

// The start of the next line after the offset that begins with the id, or null.
function adorio_line_starting($content, $id, $offset)
{
    $found = strpos($content, "\n" . $id, $offset);
    return $found === false ? null : $found + 1;
}

function adorio_record_at($content, $start, $after)
{
    $end = strpos($content, "\n", $after);
    $hasCount = $after < strlen($content) && $content[$after] === ',';
    return array(
        'offset' => $start,
        'length' => ($end === false ? strlen($content) : $end + 1) - $start,
        'count' => $hasCount ? (string) substr($content, $after + 1, strcspn($content, ",\n", $after + 1)) : '',
    );
}

// Lenient towards hand-edited files: leading white space, an optional sign, then digits; no digits read as 0.
function adorio_read_count($field)
{
    return preg_match('/^[ \t\n\r\v\f]*([+-]?[0-9]+)/', $field, $number) ? (int) $number[1] : 0;
}

// A count file the site owner made read-only stays as it is; a replaced one keeps its permissions.
function adorio_replace_file($content)
{
    $path = adorio_path(ADORIO_COUNT_FILE);
    $exists = file_exists($path);
    if ($exists && !is_writable($path)) {
        return false;
    }
    $temp = adorio_path(ADORIO_TEMP_FILE);
    if (@file_put_contents($temp, $content) !== strlen($content)) {
        return false;
    }
    if ($exists) {
        @chmod($temp, fileperms($path) & 0777);
    }
    return @rename($temp, $path);
}
?>