<?php
// Votes committed where their records stand, found through the index: a count that keeps its
// number of digits is overwritten with one write of its digits, new ids are appended with one
// write, and only a count whose number of digits changes (or a record as a hand edit left it)
// has the file rewritten whole, every such change of the commit in one rewrite.

// The commit of the votes through the index, in the shape adorio_commit gives it, or null when
// the index does not serve the file as it is now: the caller then reads the file whole.
function adorio_commit_indexed($files, $path, $votes, $mark)
{
    clearstatcache(true, $path);
    $stat = @stat($path);
    // A folder where the file cannot be replaced fails every vote, as a rewrite would: the site
    // answers alike whatever a vote does to a count's digits.
    $writable = $stat !== false && is_file($path) && adorio_may_replace($path, $stat) && is_writable($files['folder']);
    $index = $writable ? adorio_index_open($files, $stat) : null;
    if ($index === null) {
        return null;
    }
    $count = @fopen($path, 'c+b');
    $applied = $count === false ? null : adorio_apply_indexed($index, $count, $votes);
    $commit = $applied === null ? null : adorio_write_indexed($files, $path, $index, $count, $stat, $applied, $mark);
    if ($commit !== null && $commit['records']) {
        adorio_tally_days($files, $votes, $applied['changed']);
    }
    if ($count !== false) {
        fclose($count);
    }
    return $commit;
}

// adorio_apply_votes with the records found through the index; null when one cannot be.
function adorio_apply_indexed($index, $count, $votes)
{
    $found = array();
    foreach ($votes as $vote) {
        if (!array_key_exists($vote['id'], $found)) {
            $record = adorio_index_find($index, $count, $vote['id']);
            if ($record === false) {
                return null;
            }
            $found[$vote['id']] = $record;
        }
    }
    return adorio_apply_found($found, $votes);
}

// Writes the changed records in place and appends the new ones when every changed count keeps
// its number of digits, else rewrites the file; then brings the index up to date. The journal is
// told first ($mark), in the form each way needs.
function adorio_write_indexed($files, $path, $index, $count, $stat, $applied, $mark)
{
    $committed = array('replies' => $applied['replies'], 'content' => null, 'records' => $applied['records'], 'rewritten' => false);
    if (!$applied['records']) {
        return $committed;
    }
    $writes = adorio_writes_in_place($index, $count, $stat, $applied['records']);
    if ($writes !== null) {
        $kept = $mark === null ? null : adorio_index_keep_writes($index, $writes['writes']);
        $done = ($mark === null || ($kept !== null && $mark(null, $kept))) && adorio_make_writes($count, $writes['writes'], $stat['size']);
        $stamp = $done ? adorio_index_stamp($path) : null;
        if ($stamp !== null && !adorio_index_update($index, $writes['added'], array(), $stamp)) {
            adorio_index_build($files, (string) file_get_contents($path), $stamp);
        }
    } else {
        $writer = function ($file) use ($index, $count, $stat, $applied) {
            return adorio_copy_counts($file, $index, $count, $stat['size'], $applied['records']);
        };
        $done = adorio_replace_file($path, $writer, $files, $mark);
        $stamp = $done ? adorio_index_stamp($path) : null;
        if ($stamp !== null && !adorio_index_update($index, adorio_appended_starts($applied['records'], $stamp['size']), adorio_rewrite_shifts($applied['records']), $stamp)) {
            adorio_index_build($files, (string) file_get_contents($path), $stamp);
        }
    }
    if ($done) {
        return array('rewritten' => $writes === null) + $committed;
    }
    $failure = array_fill_keys($applied['changed'], ADORIO_NOT_UPDATED);
    return array('replies' => array_replace($applied['replies'], $failure), 'content' => null, 'records' => array(), 'rewritten' => false);
}

// The writes (array('at', 'old', 'new') each: the bytes expected there and those to write) and
// the records appended (id => offset), or null when a count changes its number of digits or a
// changed record is not as the endpoint writes it.
function adorio_writes_in_place($index, $count, $stat, $records)
{
    $writes = array();
    $appended = '';
    $added = array();
    foreach ($records as $id => $record) {
        if ($record['start'] === null) {
            $added[$id] = strlen($appended);
            $appended .= adorio_record($id, $record['count']);
        } elseif ($record['text'] === adorio_record($id, $record['was']) && strlen($record['count']) === strlen($record['was'])) {
            $writes[] = array('at' => $record['start'] + strlen($id) + 1, 'old' => $record['was'], 'new' => $record['count']);
        } else {
            return null;
        }
    }
    if ($appended !== '') {
        $joint = adorio_joint_at_end($index, $count, $stat['size']);
        foreach ($added as $id => $at) {
            $added[$id] = $stat['size'] + strlen($joint) + $at;
        }
        $writes[] = array('at' => $stat['size'], 'old' => '', 'new' => $joint . $appended);
    }
    return array('writes' => $writes, 'added' => $added);
}

// A line end before appended records, where the last line has none.
function adorio_joint_at_end($index, $count, $size)
{
    if ($size <= $index['header']['first']) {
        return '';
    }
    fseek($count, $size - 1);
    return adorio_joint_after(fread($count, 1));
}

// Each in one write. A failed append is cut off again, and then nothing was changed: the appends
// come first, and writes over bytes that are there need no room.
function adorio_make_writes($count, $writes, $size)
{
    foreach (array_reverse($writes) as $write) {
        if (!(fseek($count, $write['at']) === 0 && adorio_write($count, $write['new']) && fflush($count))) {
            ftruncate($count, $size);
            return false;
        }
    }
    return true;
}

// adorio_write_counts from the open old file. Where it fits in memory it is read in one read and
// written in large pieces, which the kernel takes in large pages: a copy from file to file goes a
// page at a time, and under load costs more than the read. Else the bytes that stay are copied
// from file to file (in the kernel, where PHP can), never held.
function adorio_copy_counts($file, $index, $count, $size, $records)
{
    $text = adorio_fits_in_memory($size) ? adorio_read_open($count, $size) : null;
    if ($text !== null) {
        return adorio_write_counts_of_text($file, $text, $records);
    }
    $copy = function ($at, $length) use ($count, $file) {
        return adorio_copy_bytes($count, $file, $at, $length);
    };
    $joint = function () use ($index, $count, $size) {
        return adorio_joint_at_end($index, $count, $size);
    };
    return adorio_write_counts($file, $size, $records, $copy, $joint);
}

// The open file's $size bytes in one read, past PHP's read buffer (which would take them 8 kB at a
// time); null when they cannot be read whole.
function adorio_read_open($handle, $size)
{
    stream_set_read_buffer($handle, 0);
    $text = $size > 0 && fseek($handle, 0) === 0 ? fread($handle, $size) : false;
    return is_string($text) && strlen($text) === $size ? $text : null;
}

function adorio_copy_bytes($from, $to, $at, $length)
{
    return $length === 0 || (fseek($from, $at) === 0 && stream_copy_to_stream($from, $to, $length) === $length);
}

// What a rewrite moved: a record of another length moves every record after it.
function adorio_rewrite_shifts($records)
{
    $shifts = array();
    foreach ($records as $id => $record) {
        if ($record['start'] !== null) {
            $shifts[] = array('base' => $record['base'], 'delta' => strlen(adorio_record($id, $record['count'])) - $record['length']);
        }
    }
    return $shifts;
}

// Where a rewrite put the new records (id => offset), as adorio_write_counts appends them.
function adorio_appended_starts($records, $size)
{
    $added = array();
    $length = 0;
    foreach ($records as $id => $record) {
        if ($record['start'] === null) {
            $added[$id] = $length;
            $length += strlen(adorio_record($id, $record['count']));
        }
    }
    foreach ($added as $id => $at) {
        $added[$id] = $size - $length + $at;
    }
    return $added;
}

// Makes the writes in place that a holder killed among them left in the index, where the file
// still holds what it expected or what it wrote: writing them again changes nothing. A record
// that holds neither was edited by hand since, and the edit stands.
function adorio_redo_writes($path, $writes)
{
    $count = @fopen($path, 'c+b');
    if ($count === false) {
        return false;
    }
    $size = fstat($count)['size'];
    $redone = true;
    foreach ($writes as $write) {
        fseek($count, $write['at']);
        $there = $write['at'] < $size ? (string) fread($count, strlen($write['new'])) : '';
        $due = $write['old'] === '' ? $there !== $write['new'] && strncmp($write['new'], $there, strlen($there)) === 0 && $write['at'] <= $size
            : $there === $write['old'];
        if ($due) {
            $redone = fseek($count, $write['at']) === 0 && adorio_write($count, $write['new']) && $redone;
        }
    }
    return fclose($count) && $redone;
}
