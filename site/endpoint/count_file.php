<?php
// The count file: finding its records, stepping their counts and rewriting it whole.

// Applies the votes (token => vote) in their order to the count file in one commit and gives
// each one's reply, the id's count as it then stands, and whether a new file replaced it. Through the index where it serves the
// file as it is (count_in_place.php), else by reading the file whole and rewriting it, after which
// the index is built afresh. $mark(inode) is told the inode of a new file before it replaces the
// old one, $mark(null, writes) the writes in place before they are made, and either may stop the
// commit. Without $write nothing is written and the votes that would change the file get its
// failure.
function adorio_commit($files, $votes, $write, $mark)
{
    $path = $files['count'] === null ? adorio_count_path() : $files['count'];
    $indexed = $write && $path !== null ? adorio_commit_indexed($files, $path, $votes, $mark) : null;
    if ($indexed !== null) {
        return $indexed;
    }
    $content = $path === null ? '' : adorio_read_counts($path);
    if ($content === null) {
        return array('replies' => array_fill_keys(array_keys($votes), ADORIO_NOT_UPDATED), 'content' => '', 'records' => array(), 'rewritten' => false);
    }
    $applied = adorio_apply_votes($content, $votes);
    $committed = array('replies' => $applied['replies'], 'content' => $content, 'records' => $applied['records'], 'rewritten' => false);
    if (!$applied['records']) {
        return $committed;
    }
    $target = $path === null ? $files['path'] : $path;
    $writer = function ($file) use ($content, $applied) {
        return adorio_write_counts_of_text($file, $content, $applied['records']);
    };
    if ($write && adorio_replace_file($target, $writer, $files, $mark)) {
        $stamp = adorio_index_stamp($target);
        if ($stamp !== null) {
            adorio_index_build($files, (string) @file_get_contents($target), $stamp);
        }
        adorio_tally_days($files, $votes, $applied['changed']);
        return array('rewritten' => true) + $committed;
    }
    $failure = array_fill_keys($applied['changed'], $path === null ? ADORIO_NOT_CREATED : ADORIO_NOT_UPDATED);
    return array('replies' => array_replace($applied['replies'], $failure), 'content' => $content, 'records' => array(), 'rewritten' => false);
}

// The votes applied to the text, the records found by searching it.
function adorio_apply_votes($content, $votes)
{
    $ids = array();
    foreach ($votes as $vote) {
        $ids[$vote['id']] = $vote['id'];
    }
    $starts = adorio_find_records($content, adorio_records_start($content), array_values($ids));
    $found = array();
    foreach ($ids as $id) {
        $found[$id] = isset($starts[$id]) ? array('start' => $starts[$id]) + adorio_record_at($content, $starts[$id], $starts[$id] + strlen($id)) : null;
    }
    return adorio_apply_found($found, $votes);
}

// Each vote in turn on the records found (id => array('start' => offset, 'length', 'count', ...)
// or null), as if each were written alone: a changed record keeps its place, a new one has the
// start null, and 'was' is the count before the commit; an undo of an id without a record changes
// nothing. The replies, the records changed and the tokens of the votes that changed them.
function adorio_apply_found($found, $votes)
{
    $records = array();
    $replies = array();
    $changed = array();
    foreach ($votes as $token => $vote) {
        $id = $vote['id'];
        if (!isset($records[$id])) {
            if ($found[$id] === null && $vote['step'] < 0) {
                $replies[$token] = '0';
                continue;
            }
            $records[$id] = $found[$id] === null ? array('start' => null, 'length' => 0, 'count' => '0') : $found[$id];
            $records[$id]['was'] = $records[$id]['count'];
        }
        $records[$id]['count'] = adorio_stepped($records[$id]['count'], $vote['step']);
        $replies[$token] = $records[$id]['count'];
        $changed[] = $token;
    }
    return array('replies' => $replies, 'changed' => $changed, 'records' => $records);
}

// The id's count after the commit: 0 without a record. A commit through the index read no text:
// the file as it now stands is read.
function adorio_count_after($commit, $id)
{
    if (isset($commit['records'][$id])) {
        return $commit['records'][$id]['count'];
    }
    $content = $commit['content'];
    if ($content === null) {
        $path = adorio_count_path();
        $content = $path === null ? '' : (string) adorio_read_counts($path);
    }
    $start = adorio_find_record($content, adorio_records_start($content), $id);
    if ($start === null) {
        return '0';
    }
    $record = adorio_record_at($content, $start, $start + strlen($id));
    return $record['count'];
}

// Writes the count file anew from the old one of $size bytes: the old bytes between the changed
// records through $copy(offset, length), each changed record in its place, the new ones at the
// end, after $joint() where the old bytes end the file: the line end its last line lacks. One
// piece at a time, so that no more than the old file (or nothing of it) is held.
function adorio_write_counts($file, $size, $records, $copy, $joint)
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
    $written = true;
    foreach ($placed as $start => $place) {
        $written = $written && $copy($at, $start - $at) && adorio_write($file, $place[0]);
        $at = $start + $place[1];
    }
    $written = $written && $copy($at, $size - $at);
    if ($added === '') {
        return $written;
    }
    // A rewritten record ends its line.
    return $written && adorio_write($file, ($at === $size ? '' : $joint()) . $added);
}

// adorio_write_counts from the old file's text.
function adorio_write_counts_of_text($file, $content, $records)
{
    $copy = function ($at, $length) use ($file, $content) {
        return $length === 0 || adorio_write($file, substr($content, $at, $length));
    };
    $joint = function () use ($content) {
        return strlen($content) === adorio_records_start($content) ? '' : adorio_joint_after(substr($content, -1));
    };
    return adorio_write_counts($file, strlen($content), $records, $copy, $joint);
}

// What goes between a last line that ends in the byte and a record appended after it.
function adorio_joint_after($last)
{
    return $last === "\n" || $last === "\r" ? '' : "\r\n";
}

// A full disk is told by the short count and the vote's reply, not by a notice in the server's log.
function adorio_write($file, $text)
{
    return @fwrite($file, $text) === strlen($text);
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
// permissions. Both are taken from one look at the file just before the rename, so that an owner
// who changes them meanwhile is never undone. The new file is written beside the real one, so
// that the rename stays on one file system and a link to the count file stays a link. $mark, when
// given, is told the new file's inode before the rename and may stop it.
function adorio_replace_file($path, $writer, $files, $mark)
{
    $temp = adorio_temp_path($files);
    $file = $temp === null ? false : @fopen($temp, 'x');
    if ($file === false) {
        return false;
    }
    $written = $writer($file);
    $inode = fstat($file)['ino'];
    clearstatcache(true, $path);
    $look = @stat($path);
    $replaced = fclose($file) && $written
        && ($look === false || (adorio_may_replace($path, $look) && @chmod($temp, $look['mode'] & 0777)))
        && ($mark === null || $mark($inode))
        && adorio_rename_retiring($temp, $path);
    if (!$replaced) {
        @unlink($temp);
    }
    return $replaced;
}

// Renames the new file over the old one, which stays open until the lock is let go: the last
// close of a file this size waits for the disk to take the data, and no vote should wait for that
// under the lock.
function adorio_rename_retiring($temp, $path)
{
    $old = is_file($path) ? @fopen($path, 'rb') : false;
    $renamed = @rename($temp, $path);
    if ($old !== false) {
        adorio_after_lock(function () use ($old) {
            fclose($old);
        });
    }
    return $renamed;
}

// Whether the mode of the file's look lets this process write it. Without the POSIX functions,
// as PHP itself tells.
function adorio_may_replace($path, $look)
{
    if (!function_exists('posix_geteuid')) {
        return is_writable($path);
    }
    $user = posix_geteuid();
    if ($user === 0) {
        return true;
    }
    if ($look['uid'] === $user) {
        return ($look['mode'] & 0200) !== 0;
    }
    $groups = function_exists('posix_getgroups') ? posix_getgroups() : array();
    if ($look['gid'] === posix_getegid() || in_array($look['gid'], is_array($groups) ? $groups : array(), true)) {
        return ($look['mode'] & 0020) !== 0;
    }
    return ($look['mode'] & 0002) !== 0;
}

// A worker killed while it wrote leaves its new file behind. Only the holder of the lock writes,
// so every such file of this count file standing there when the lock is taken is left over.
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
