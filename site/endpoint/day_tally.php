<?php
// Each button's likes and undos per day (UTC), for the owner's ?days: a day, an id and two numbers
// a record, nothing of the visitors. Beside the real count file (adorio_db.days), appended to once
// per commit, once the count file's lock is let go, under a lock of its own; now and then
// rewritten as one record per day and id.

const ADORIO_DAYS_SUFFIX = '.days';
const ADORIO_DAYS_KEPT = 400;
// The first line: the file's size when it was last rewritten, so that it is rewritten again once
// it has grown by as much again (and at least this much), at a cost that stays a share of the
// appends'.
const ADORIO_DAYS_HEADER = 'adorio-days ';
const ADORIO_DAYS_GROWTH_BYTES = 65536;
// Past this, the oldest days go first (400 days of some 200 buttons voted on each day), and the
// file is rewritten once twice as long whatever its first line says: bounds what a rewrite reads
// and holds.
const ADORIO_DAYS_MAX_BYTES = 2097152;
// Read and summed per day and id, a file takes some eight times its size in memory; room for
// twice this factor times its size is asked for.
const ADORIO_DAYS_MEMORY_FACTOR = 5;
// Appends wait for each other, and for a rewrite, at most this long.
const ADORIO_DAYS_LOCK_SECONDS = 2;
const ADORIO_DAY_SECONDS = 86400;
const ADORIO_DATE = '/^[0-9]{4}-[0-9]{2}-[0-9]{2}$/';
// What ?days=N takes: 1 to 400, in plain digits.
const ADORIO_DAYS_ASKED = '/^[1-9][0-9]{0,2}$/';

function adorio_days_path($files)
{
    return $files['folder'] . '/' . $files['base'] . ADORIO_DAYS_SUFFIX;
}

function adorio_today()
{
    return gmdate('Y-m-d');
}

// The first day of the last $days days, today being the last.
function adorio_first_day($days)
{
    return gmdate('Y-m-d', time() - ($days - 1) * ADORIO_DAY_SECONDS);
}

// The number of days ?days asks for, or null when it is no number from 1 to 400.
function adorio_days_asked()
{
    $days = isset($_GET['days']) ? $_GET['days'] : null;
    if (!is_string($days) || !preg_match(ADORIO_DAYS_ASKED, $days) || (int) $days > ADORIO_DAYS_KEPT) {
        return null;
    }
    return (int) $days;
}

// The votes (token => vote) of the tokens, as today's lines: likes and undos of each id.
function adorio_day_lines($votes, $tokens)
{
    $tally = array();
    foreach ($tokens as $token) {
        $id = $votes[$token]['id'];
        if (!isset($tally[$id])) {
            $tally[$id] = array(0, 0);
        }
        ++$tally[$id][$votes[$token]['step'] < 0 ? 1 : 0];
    }
    $today = adorio_today();
    $lines = '';
    foreach ($tally as $id => $steps) {
        $lines .= adorio_day_record($today, $id, $steps[0], $steps[1]);
    }
    return $lines;
}

function adorio_day_record($day, $id, $likes, $undos)
{
    return $day . ',' . $id . ',' . $likes . ',' . $undos . "\n";
}

// After a commit is in the count file, under its lock: the votes of the tokens that changed it,
// added to today's tally once the lock is let go, so that no other vote waits for the tally. A
// tally that cannot be kept never touches the vote; it is logged when lost.
function adorio_tally_days($files, $votes, $tokens)
{
    if ($tokens) {
        $lines = adorio_day_lines($votes, $tokens);
        adorio_after_lock(function () use ($files, $lines) {
            adorio_add_days($files, $lines);
        });
    }
}

function adorio_add_days($files, $lines)
{
    $path = adorio_days_path($files);
    $deadline = microtime(true) + ADORIO_DAYS_LOCK_SECONDS;
    do {
        $file = adorio_lock_days($path, $deadline);
        if ($file === null) {
            adorio_days_lost($path, 'it stayed locked');
            return;
        }
        if ($file === false) {
            adorio_rewrite_days($files, $path, '', $lines, 'it is no plain file of its own');
            return;
        }
        clearstatcache(true, $path);
        $named = @lstat($path);
        // Rewritten since it was opened: the new one is the file.
        $current = $named !== false && $named['ino'] === fstat($file)['ino'];
        if ($current) {
            adorio_append_days($files, $path, $file, $lines);
        }
        fclose($file);
    } while (!$current && microtime(true) < $deadline);
    if (!$current) {
        adorio_days_lost($path, 'it was rewritten again and again');
    }
}

// The file opened and locked, created when there is none; false when the name leads to no plain
// file, null when it stayed locked past the deadline.
function adorio_lock_days($path, $deadline)
{
    clearstatcache(true, $path);
    $named = @lstat($path);
    if ($named === false) {
        $file = @fopen($path, 'x+');
        if ($file === false) {
            // Created meanwhile, or the folder cannot take it.
            return @lstat($path) === false ? false : adorio_lock_days($path, $deadline);
        }
        stream_set_read_buffer($file, 0);
    } else {
        $file = adorio_open_plain($path, 'a+', $named);
        if ($file === false) {
            // A rewrite may have renamed its new file in between the look and the open.
            clearstatcache(true, $path);
            $now = @lstat($path);
            $replaced = $now !== false && $now['ino'] !== $named['ino'] && ($now['mode'] & 0170000) === 0100000;
            return $replaced && microtime(true) < $deadline ? adorio_lock_days($path, $deadline) : false;
        }
    }
    if (!adorio_lock_until($file, LOCK_EX, $deadline)) {
        fclose($file);
        return null;
    }
    return $file;
}

// Holding the file's lock: the lines appended in one write, or the file rewritten when it is due,
// or damaged.
function adorio_append_days($files, $path, $file, $lines)
{
    $size = fstat($file)['size'];
    if ($size === 0) {
        if (!adorio_write($file, adorio_days_header_line(0) . $lines)) {
            adorio_days_lost($path, 'it cannot be written');
        }
        return;
    }
    $header = adorio_days_header(stream_get_contents($file, 64, 0));
    $whole = stream_get_contents($file, 1, $size - 1) === "\n";
    if ($header !== null && $whole && $size <= min(2 * $header + ADORIO_DAYS_GROWTH_BYTES, 2 * ADORIO_DAYS_MAX_BYTES)) {
        if (!adorio_write($file, $lines)) {
            adorio_days_lost($path, 'it cannot be written');
        }
        return;
    }
    $readable = $size <= 2 * ADORIO_DAYS_MAX_BYTES + ADORIO_DAYS_GROWTH_BYTES && adorio_fits_in_memory(ADORIO_DAYS_MEMORY_FACTOR * $size);
    $content = $readable ? stream_get_contents($file, -1, 0) : false;
    $damage = $header === null || !$whole ? 'it was damaged' : null;
    $damage = is_string($content) ? $damage : 'it is too large to read';
    adorio_rewrite_days($files, $path, is_string($content) ? $content : '', $lines, $damage);
}

// Opened only when the name ($named: as lstat saw it) leads to a plain file and the one opened is
// that file, never one a link planted meanwhile leads to. Unbuffered: the few bytes read are all
// that is read.
function adorio_open_plain($path, $mode, $named)
{
    $file = ($named['mode'] & 0170000) === 0100000 ? @fopen($path, $mode) : false;
    if ($file === false) {
        return false;
    }
    $opened = fstat($file);
    if ($opened['ino'] !== $named['ino'] || $opened['dev'] !== $named['dev']) {
        fclose($file);
        return false;
    }
    stream_set_read_buffer($file, 0);
    return $file;
}

function adorio_days_header_line($size)
{
    return ADORIO_DAYS_HEADER . $size . "\n";
}

// The size the first line names, or null when it is no such line.
function adorio_days_header($start)
{
    if (!is_string($start) || !preg_match('/^' . ADORIO_DAYS_HEADER . '([0-9]{1,19})\n/', $start, $size)) {
        return null;
    }
    return (int) $size[1];
}

// The whole records of the text summed per day and id (see adorio_add_steps), of the days from
// $first on; lines that are no record are left out, and told by $damaged.
function adorio_read_days($content, $first, &$damaged)
{
    $sums = array(array(), array());
    $at = adorio_days_header($content) === null ? 0 : strpos($content, "\n") + 1;
    $damaged = false;
    // A line at a time, so that no more than the text is held.
    for ($end = strpos($content, "\n", $at); $end !== false; $at = $end + 1, $end = strpos($content, "\n", $at)) {
        $fields = explode(',', substr($content, $at, $end - $at));
        if (count($fields) !== 4 || !preg_match(ADORIO_DATE, $fields[0]) || $fields[1] === ''
            || !ctype_digit($fields[2]) || !ctype_digit($fields[3])) {
            $damaged = true;
            continue;
        }
        if (strcmp($fields[0], $first) < 0) {
            continue;
        }
        adorio_add_steps($sums, $fields[0] . ',' . $fields[1], (int) $fields[2], (int) $fields[3]);
    }
    $damaged = $damaged || $at !== strlen($content);
    return $sums;
}

// One record per day and id of the days kept, the oldest dropped first past the largest size,
// through a fresh file renamed over the old one (or over whatever was planted there). $damage: why
// what the file held is lost, or null; told once, as the file is whole again after.
function adorio_rewrite_days($files, $path, $content, $lines, $damage)
{
    // A last line cut short must not run into the new ones.
    $joint = $content === '' || substr($content, -1) === "\n" ? '' : "\n";
    $sums = adorio_read_days($content . $joint . $lines, adorio_first_day(ADORIO_DAYS_KEPT), $damaged);
    if ($damage === null && $damaged) {
        $damage = 'it was damaged';
    }
    ksort($sums[0], SORT_STRING);
    $records = adorio_sums_text($sums);
    while (strlen($records) > ADORIO_DAYS_MAX_BYTES) {
        $records = substr($records, strpos($records, "\n", strlen($records) - ADORIO_DAYS_MAX_BYTES) + 1);
    }
    $text = adorio_days_header_line(strlen($records) + strlen(adorio_days_header_line(strlen($records)))) . $records;
    $temp = adorio_days_temp_path($files);
    $file = $temp === null ? false : @fopen($temp, 'x');
    $written = $file !== false && adorio_write($file, $text);
    if (!($file !== false && fclose($file) && $written && @rename($temp, $path))) {
        if ($temp !== null) {
            @unlink($temp);
        }
        $damage = 'it cannot be rewritten';
    }
    if ($damage !== null) {
        adorio_days_lost($path, $damage);
    }
}

// Named apart from the count file's new files: a holder of the count file's lock removes those as
// a killed worker's leftovers, and the tally is rewritten without that lock.
function adorio_days_temp_path($files)
{
    $temp = adorio_temp_path($files);
    return $temp === null ? null : $files['folder'] . '/' . $files['base'] . ADORIO_DAYS_SUFFIX . substr(basename($temp), strlen($files['base']));
}

function adorio_days_lost($path, $why)
{
    error_log('adorio: the tally per day of ' . basename($path) . ' lost what it held: ' . $why);
}

// The records summed per day and id, as ?days answers them.
function adorio_days_text($sums)
{
    uksort($sums[0], function ($a, $b) {
        $day = strcmp(substr($b, 0, 10), substr($a, 0, 10));
        return $day !== 0 ? $day : strcmp($a, $b);
    });
    return adorio_sums_text($sums);
}

// A record a line, in the order of the likes.
function adorio_sums_text($sums)
{
    $text = '';
    foreach ($sums[0] as $key => $likes) {
        $text .= $key . ',' . $likes . ',' . $sums[1][$key] . "\n";
    }
    return $text;
}

// Sums kept as two flat arrays keyed by "day,id", the likes and the undos: an array for each
// record would take several times the memory.
function adorio_add_steps(&$sums, $key, $likes, $undos)
{
    $sums[0][$key] = (isset($sums[0][$key]) ? $sums[0][$key] : 0) + $likes;
    $sums[1][$key] = (isset($sums[1][$key]) ? $sums[1][$key] : 0) + $undos;
}

// The file store's tally of the last $days days.
function adorio_file_days($days)
{
    $path = adorio_days_path(adorio_store_files());
    clearstatcache(true, $path);
    $named = @lstat($path);
    $file = $named === false ? false : adorio_open_plain($path, 'r', $named);
    if ($file === false) {
        return '';
    }
    $size = fstat($file)['size'];
    $content = adorio_fits_in_memory(ADORIO_DAYS_MEMORY_FACTOR * $size) ? stream_get_contents($file) : '';
    fclose($file);
    return adorio_days_text(adorio_read_days(is_string($content) ? $content : '', adorio_first_day($days), $damaged));
}
