<?php
// The index beside the count file: where each id's first record starts, so that a vote reads a
// few bytes instead of the whole file. An open-addressing table of offsets (crc32 of the id, linear
// probing, at most half full), and a list of the shifts that rewrites which moved the records after
// a changed one have left, so that such a rewrite does not rebuild the table. It is stamped
// with the count file's inode, size and modification time, which the endpoint sets to two seconds
// before its own write ended: any other write to the file afterwards, a hand edit in place among
// them, leaves a later time, and the table is then rebuilt from the file. It is only ever a guide:
// every record it leads to is checked against the file's own bytes.

// The header: a mark, the stamp (inode, size, modification time), the table's slots and ids, the
// start of the first record (after a byte-order mark), then the shifts in the order of the records
// (where the record stood when the table was built, and how far it and every record after it have
// moved since), then the table, then the writes in place of the last commit.
const ADORIO_INDEX_MARK = "AdorioIndex1";
const ADORIO_INDEX_HEADER = 'a12mark/Pinode/Psize/Pmtime/Vslots/Vused/Vfirst/Vshifts';
const ADORIO_INDEX_HEADER_BYTES = 52;
const ADORIO_INDEX_SHIFT_BYTES = 8;
const ADORIO_INDEX_SLOT_BYTES = 4;

// The index of the count file when its stamp is the file's now, else null. One this worker's last
// commit left open under the lock it still holds serves as it is.
function adorio_index_open($files, $stat)
{
    $kept = adorio_index_kept();
    if ($kept !== null && $kept['path'] === $files['index'] && adorio_index_stamped($kept['header'], $stat)) {
        return $kept;
    }
    adorio_index_forget();
    $kind = @filetype($files['index']);
    $handle = $kind === 'file' ? @fopen($files['index'], 'r+b') : false;
    if ($handle === false) {
        return null;
    }
    $head = fread($handle, ADORIO_INDEX_HEADER_BYTES);
    $header = is_string($head) && strlen($head) === ADORIO_INDEX_HEADER_BYTES ? unpack(ADORIO_INDEX_HEADER, $head) : false;
    if ($header === false || $header['mark'] !== ADORIO_INDEX_MARK || !adorio_index_stamped($header, $stat)
        || $header['slots'] < ADORIO_INDEX_MIN_SLOTS || ($header['slots'] & ($header['slots'] - 1)) !== 0
        || $header['shifts'] > ADORIO_INDEX_MAX_SHIFTS) {
        fclose($handle);
        return null;
    }
    $count = $header['shifts'];
    $bytes = $count === 0 ? '' : fread($handle, $count * ADORIO_INDEX_SHIFT_BYTES);
    if (!is_string($bytes) || strlen($bytes) !== $count * ADORIO_INDEX_SHIFT_BYTES) {
        fclose($handle);
        return null;
    }
    // Read once: every record looked for searches them.
    $shifts = $count === 0 ? array() : array_values(unpack('l*', $bytes));
    return adorio_index_keep(array('path' => $files['index'], 'handle' => $handle, 'header' => $header, 'shifts' => $shifts));
}

// The index open, as the last commit left it, kept while the lock is held: a holder that commits
// again before it lets the lock go (it leads on) reads it once.
function adorio_index_kept($change = false, $index = null)
{
    static $kept = null;
    if ($change) {
        $kept = $index;
    }
    return $kept;
}

function adorio_index_keep($index)
{
    return adorio_index_kept(true, $index);
}

// Closes the index kept; before the lock is let go, and before the index is replaced.
function adorio_index_forget()
{
    $kept = adorio_index_kept();
    if ($kept !== null) {
        fclose($kept['handle']);
        adorio_index_kept(true, null);
    }
}

function adorio_index_stamped($header, $stat)
{
    return $header['inode'] === $stat['ino'] && $header['size'] === $stat['size'] && $header['mtime'] === $stat['mtime'];
}

// Where a record of the table stands now: its offset when the table was built, moved as far as
// the last record before it that a rewrite changed the length of (a search of the shifts: base,
// moved, base, moved...).
function adorio_index_offset($index, $base)
{
    $shifts = $index['shifts'];
    $moved = 0;
    for ($low = 0, $high = count($shifts) / 2; $low < $high;) {
        $middle = intdiv($low + $high, 2);
        if (($shifts[2 * $middle] & 0xFFFFFFFF) < $base) {
            $moved = $shifts[2 * $middle + 1];
            $low = $middle + 1;
        } else {
            $high = $middle;
        }
    }
    return $base + $moved;
}

// The first record of the id in the count file (array('start', 'base', 'length', 'count', 'text')),
// null when it has none, or false when the index and the file disagree.
function adorio_index_find($index, $count, $id)
{
    $slots = $index['header']['slots'];
    for ($slot = crc32($id) & ($slots - 1), $probes = 0; $probes < $slots; $slot = ($slot + 1) & ($slots - 1), $probes++) {
        $base = adorio_index_slot($index, $slot);
        if ($base === null) {
            return null;
        }
        $record = adorio_index_record($index, $count, $base);
        if ($record === null) {
            return false;
        }
        if ($record['id'] === $id) {
            return $record;
        }
    }
    return false;
}

// The offset a slot holds when the table was built, null for an empty one.
function adorio_index_slot($index, $slot)
{
    fseek($index['handle'], adorio_index_slots_at() + $slot * ADORIO_INDEX_SLOT_BYTES);
    $bytes = fread($index['handle'], ADORIO_INDEX_SLOT_BYTES);
    $entry = is_string($bytes) && strlen($bytes) === ADORIO_INDEX_SLOT_BYTES ? unpack('V', $bytes)[1] : 0;
    return $entry === 0 ? null : $entry - 1;
}

// The record that starts at the offset, read from the count file: it must begin a line and end
// within the bytes read, else null.
function adorio_index_record($index, $count, $base)
{
    $start = adorio_index_offset($index, $base);
    $first = $index['header']['first'];
    if ($start < $first || $start >= $index['header']['size']) {
        return null;
    }
    $before = $start === $first ? 0 : 1;
    fseek($count, $start - $before);
    $bytes = fread($count, $before + ADORIO_MAX_ID_BYTES + ADORIO_INDEX_RECORD_READ);
    if (!is_string($bytes) || strlen($bytes) <= $before || ($before === 1 && strpos("\r\n", $bytes[0]) === false)) {
        return null;
    }
    $line = substr($bytes, $before);
    $end = strcspn($line, "\r\n");
    // The line end must be read whole: a CR last may have its LF after it.
    if ($end + 1 >= strlen($line) && $start + strlen($line) < $index['header']['size']) {
        return null;
    }
    $lineEnd = substr($line, $end, 2) === "\r\n" ? 2 : ($end < strlen($line) ? 1 : 0);
    $idLength = strcspn($line, ",\r\n");
    $record = array('start' => $start, 'base' => $base, 'id' => substr($line, 0, $idLength), 'text' => substr($line, 0, $end + $lineEnd));
    return $record + adorio_record_at($line, 0, $idLength);
}

// A fresh index of the count file's content, renamed over the old one; whether it was.
function adorio_index_build($files, $content, $stat)
{
    $first = adorio_records_start($content);
    // A lone CR ends a line too; such files are rare enough to be read whole.
    if (strpos($content, "\r") !== false && preg_match('/\r(?!\n)/', $content)) {
        return false;
    }
    $limit = adorio_memory_limit();
    if ($limit >= 0 && substr_count($content, "\n") * ADORIO_INDEX_RECORD_MEMORY + ADORIO_MEMORY_MARGIN > $limit - memory_get_usage()) {
        return false;
    }
    $starts = array();
    $at = $first;
    foreach (explode("\n", substr($content, $first)) as $line) {
        $id = substr($line, 0, strcspn($line, ",\r"));
        if ($id !== '' && !isset($starts[$id])) {
            $starts[$id] = $at;
        }
        $at += strlen($line) + 1;
    }
    $slots = ADORIO_INDEX_MIN_SLOTS;
    while ($slots < 2 * (count($starts) + ADORIO_INDEX_ROOM)) {
        $slots *= 2;
    }
    $table = array_fill(0, $slots, 0);
    foreach ($starts as $id => $start) {
        for ($slot = crc32((string) $id) & ($slots - 1); $table[$slot] !== 0; $slot = ($slot + 1) & ($slots - 1)) {
        }
        $table[$slot] = $start + 1;
    }
    $header = array('inode' => $stat['ino'], 'size' => $stat['size'], 'mtime' => $stat['mtime'], 'slots' => $slots, 'used' => count($starts), 'first' => $first);
    $bytes = adorio_index_header($header + array('shifts' => 0)) . str_repeat("\0", ADORIO_INDEX_MAX_SHIFTS * ADORIO_INDEX_SHIFT_BYTES) . pack('V*', ...$table);
    return adorio_index_replace($files, $bytes);
}

function adorio_index_header($header)
{
    return pack('a12PPPVVVV', ADORIO_INDEX_MARK, $header['inode'], $header['size'], $header['mtime'], $header['slots'], $header['used'], $header['first'], $header['shifts']);
}

// Only over an index of its own: whatever else stands under its name (a folder, a file this
// server may not write, a link) stays.
function adorio_index_replace($files, $bytes)
{
    adorio_index_forget();
    $kind = @filetype($files['index']);
    if ($kind !== false && ($kind !== 'file' || !is_writable($files['index']))) {
        return false;
    }
    $temp = adorio_temp_path($files);
    $file = $temp === null ? false : @fopen($temp, 'x');
    if ($file === false) {
        return false;
    }
    $replaced = adorio_write($file, $bytes) && fclose($file) && adorio_rename_retiring($temp, $files['index']);
    if (!$replaced) {
        @unlink($temp);
    }
    return $replaced;
}

// After a commit that kept the index's records where the index puts them: the records appended
// (id => offset), the shifts the commit's rewrite left (array('base', 'delta') each), and the
// count file's stamp now. The header goes last, so that the index reads as current only once
// the rest is in; false when the table or the list of shifts would be too full.
function adorio_index_update($index, $added, $shifts, $stat)
{
    $header = $index['header'];
    if (2 * ($header['used'] + count($added)) > $header['slots']) {
        return false;
    }
    $numbers = $shifts ? adorio_index_merged_shifts($index, $shifts) : $index['shifts'];
    if ($numbers === null) {
        return false;
    }
    if ($shifts && $numbers && !(fseek($index['handle'], ADORIO_INDEX_HEADER_BYTES) === 0 && adorio_write($index['handle'], pack('l*', ...$numbers)))) {
        return false;
    }
    $moved = $numbers ? end($numbers) : 0;
    $slots = $header['slots'];
    foreach ($added as $id => $start) {
        // Past every shift: an added record stands after every record the table had.
        $base = $start - $moved;
        for ($slot = crc32((string) $id) & ($slots - 1); adorio_index_slot($index, $slot) !== null; $slot = ($slot + 1) & ($slots - 1)) {
        }
        fseek($index['handle'], adorio_index_slots_at() + $slot * ADORIO_INDEX_SLOT_BYTES);
        if (!adorio_write($index['handle'], pack('V', $base + 1))) {
            return false;
        }
    }
    $header = array('inode' => $stat['ino'], 'size' => $stat['size'], 'mtime' => $stat['mtime'], 'used' => $header['used'] + count($added), 'shifts' => count($numbers) / 2) + $header;
    fseek($index['handle'], 0);
    if (!(adorio_write($index['handle'], adorio_index_header($header)) && fflush($index['handle']))) {
        return false;
    }
    adorio_index_keep(array('header' => $header, 'shifts' => $numbers) + $index);
    return true;
}

// The list of shifts with the rewrite's in, as the numbers the index keeps (base, moved, base,
// moved...); null when it would be too long. One entry per record, so
// that a count that goes back and forth across a power of ten leaves none. One pass over the
// numbers, with no array per entry: every rewrite makes it under the lock.
function adorio_index_merged_shifts($index, $shifts)
{
    $old = $index['shifts'];
    $count = count($old) / 2;
    $deltas = array();
    foreach ($shifts as $shift) {
        $deltas[$shift['base']] = (isset($deltas[$shift['base']]) ? $deltas[$shift['base']] : 0) + $shift['delta'];
    }
    ksort($deltas);
    // An entry's moved sums the deltas of its record and those before.
    $merged = array();
    $at = 0;
    $oldMoved = 0;
    $added = 0;
    foreach ($deltas as $base => $delta) {
        for (; $at < 2 * $count && ($old[$at] & 0xFFFFFFFF) < $base; $at += 2) {
            $oldMoved = $old[$at + 1];
            array_push($merged, $old[$at], $oldMoved + $added);
        }
        $own = 0;
        if ($at < 2 * $count && ($old[$at] & 0xFFFFFFFF) === $base) {
            $own = $old[$at + 1] - $oldMoved;
            $oldMoved = $old[$at + 1];
            $at += 2;
        }
        $added += $delta;
        if ($own + $delta !== 0) {
            array_push($merged, $base, $oldMoved + $added);
        }
    }
    for (; $at < 2 * $count; $at += 2) {
        array_push($merged, $old[$at], $old[$at + 1] + $added);
    }
    if (count($merged) > 2 * ADORIO_INDEX_MAX_SHIFTS) {
        return null;
    }
    return $merged;
}

// Keeps the writes about to be made in place after the table, under a fresh number that the
// journal's first lines then name; the number, or null when they could not be kept.
function adorio_index_keep_writes($index, $writes)
{
    try {
        $number = random_int(1, PHP_INT_MAX);
    } catch (Exception $noRandomness) {
        return null;
    }
    $listed = array();
    foreach ($writes as $write) {
        $listed[] = $write['at'] . ':' . bin2hex($write['old']) . ':' . bin2hex($write['new']);
    }
    $text = implode(';', $listed);
    $at = adorio_index_writes_at($index['header']);
    $kept = fseek($index['handle'], $at) === 0 && adorio_write($index['handle'], pack('PV', $number, strlen($text)) . $text)
        && ftruncate($index['handle'], $at + 12 + strlen($text)) && fflush($index['handle']);
    return $kept ? $number : null;
}

function adorio_index_slots_at()
{
    return ADORIO_INDEX_HEADER_BYTES + ADORIO_INDEX_MAX_SHIFTS * ADORIO_INDEX_SHIFT_BYTES;
}

function adorio_index_writes_at($header)
{
    return adorio_index_slots_at() + $header['slots'] * ADORIO_INDEX_SLOT_BYTES;
}

// Makes the writes the index keeps under the number whole again; false when it keeps none of
// that number (then they were never named).
function adorio_index_redo($files, $number)
{
    $kind = @filetype($files['index']);
    $handle = $kind === 'file' && $files['count'] !== null ? @fopen($files['index'], 'rb') : false;
    if ($handle === false) {
        return false;
    }
    $head = fread($handle, ADORIO_INDEX_HEADER_BYTES);
    $header = is_string($head) && strlen($head) === ADORIO_INDEX_HEADER_BYTES ? unpack(ADORIO_INDEX_HEADER, $head) : false;
    $kept = $header !== false && $header['mark'] === ADORIO_INDEX_MARK && fseek($handle, adorio_index_writes_at($header)) === 0 ? fread($handle, 12) : false;
    $listed = is_string($kept) && strlen($kept) === 12 ? unpack('Pnumber/Vlength', $kept) : false;
    $text = $listed !== false && $listed['number'] === $number ? fread($handle, $listed['length']) : false;
    fclose($handle);
    if (!is_string($text) || strlen($text) !== $listed['length']) {
        return false;
    }
    $writes = array();
    foreach (explode(';', $text) as $write) {
        $parts = explode(':', $write);
        if (count($parts) !== 3 || !ctype_digit($parts[0])) {
            return false;
        }
        $writes[] = array('at' => (int) $parts[0], 'old' => (string) hex2bin($parts[1]), 'new' => (string) hex2bin($parts[2]));
    }
    adorio_redo_writes($files['count'], $writes);
    return true;
}

// Sets the count file's modification time to two seconds before now, so that a later write by
// anyone leaves a later one even by the file system's coarser clock, and gives the stamp the index
// keeps; null when the time cannot be set (a file of another owner).
function adorio_index_stamp($path)
{
    if (!@touch($path, time() - 2)) {
        return null;
    }
    clearstatcache(true, $path);
    $stat = @stat($path);
    return $stat === false ? null : $stat;
}
