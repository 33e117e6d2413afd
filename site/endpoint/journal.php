<?php
// The journal of the group commit: where votes that find the lock taken wait for its holder.
// Votes go into the journal of the current generation; the holder of the lock starts a new one
// while votes keep coming, and removes the old one once it has answered every vote in it.

// A vote's place in the journal: the journal it may enter (null where there is none to use), the
// offset of its line once it is in, and the offset from which its reply is looked for.
final class AdorioJournal
{
    public $handle;
    private $files;
    private $at = null;
    private $scan = null;

    public function __construct($files, $deadline)
    {
        $this->files = $files;
        $this->handle = adorio_open_journal($files, $deadline);
    }

    // Appends the vote, where the journal has its first line and room and the disk keeps room for
    // the next count file; whether it did. Appends take the journal's lock, so that the holder of
    // the count file's lock knows when no more can come into a journal it has made the old one.
    public function enter($vote, $deadline)
    {
        $line = adorio_journal_line(ADORIO_JOURNAL_VOTE, $vote['token'], adorio_vote_body($vote['id'], $vote['step']));
        while ($this->handle !== null && adorio_lock_until($this->handle, LOCK_EX, $deadline)) {
            if (adorio_journal_named($this->files['journal'], $this->handle)) {
                $this->at = adorio_journal_has_room($this->files, $this->handle, $line) ? adorio_journal_append($this->handle, $line) : null;
                $this->scan = $this->at;
                flock($this->handle, LOCK_UN);
                return $this->entered();
            }
            // A new generation was started since it was opened.
            $this->close();
            $this->handle = adorio_open_journal($this->files, $deadline);
        }
        return false;
    }

    public function entered()
    {
        return $this->at !== null;
    }

    // The reply to the vote of the token, or null while there is none; the scan moves on past the
    // whole lines read, a piece at a time. Only the lock holder writes replies, so any that reads
    // as one is one.
    public function reply($token)
    {
        if ($this->scan === null) {
            return null;
        }
        $needle = "\n" . ADORIO_JOURNAL_REPLY . $token;
        while (true) {
            $text = stream_get_contents($this->handle, ADORIO_JOURNAL_PIECE_BYTES, $this->scan);
            $whole = is_string($text) ? strrpos($text, "\n") : false;
            if ($whole === false || $whole === 0) {
                return null;
            }
            for ($at = strpos($text, $needle); $at !== false && $at < $whole; $at = strpos($text, $needle, $at + 1)) {
                $line = adorio_journal_parsed(substr($text, $at + 1, strpos($text, "\n", $at + 1) - $at - 1));
                if ($line !== null && adorio_is_reply($line[2])) {
                    return $line[2];
                }
            }
            $this->scan += $whole;
        }
    }

    // A holder that took the vote up just before it gave up has answered it after all. The vote's
    // own line is marked withdrawn in place, which needs no room on the disk.
    public function withdraw($token)
    {
        if (!$this->entered()) {
            return ADORIO_NOT_UPDATED;
        }
        adorio_journal_withdraw($this->handle, $this->at);
        $reply = $this->reply($token);
        return $reply === null ? ADORIO_NOT_UPDATED : $reply;
    }

    // For a vote that holds the lock with no reply, and that the holder's reading left out: its
    // count once its change is known to be in the count file; else it is withdrawn and fails.
    public function fate($files, $vote, $commit)
    {
        if ($this->entered() && !adorio_journal_withdrawn($this->handle, $this->at)) {
            $header = adorio_journal_header($this->handle);
            if ($header !== null && $this->at + 1 < adorio_journal_applied($header, $files)) {
                return adorio_count_after($commit, $vote['id']);
            }
        }
        return $this->withdraw($vote['token']);
    }

    public function close()
    {
        if ($this->handle !== null) {
            fclose($this->handle);
            $this->handle = null;
        }
    }
}

// The journal of the current generation, or null where there is none to use: only beside a count
// file, and only a plain file of its own (never through a planted link). Opened to read and write
// in place: appends seek to its end under its lock.
function adorio_open_journal($files, $deadline)
{
    if ($files['count'] === null || !is_file($files['count'])) {
        return null;
    }
    do {
        $kind = @filetype($files['journal']);
        $journal = $kind === false || $kind === 'file' ? @fopen($files['journal'], 'c+') : false;
        if ($journal === false) {
            return null;
        }
        if (adorio_journal_named($files['journal'], $journal)) {
            return $journal;
        }
        fclose($journal);
    } while (microtime(true) < $deadline);
    return null;
}

// Whether the name still leads to the open journal, a plain file.
function adorio_journal_named($path, $journal)
{
    clearstatcache(true, $path);
    $named = @lstat($path);
    return $named !== false && $named['ino'] === fstat($journal)['ino'] && ($named['mode'] & 0170000) === 0100000;
}

// A journal line must leave room for the next count file, and the journal stays below its bound.
function adorio_journal_has_room($files, $journal, $line)
{
    $size = fstat($journal)['size'];
    if ($size + strlen($line) > ADORIO_JOURNAL_MAX_BYTES || adorio_journal_header($journal) === null) {
        return false;
    }
    $free = function_exists('disk_free_space') ? @disk_free_space($files['folder']) : false;
    clearstatcache(true, $files['count']);
    $count = @filesize($files['count']);
    return $free === false || $count === false || $free >= $count + strlen($line) + ADORIO_JOURNAL_SPARE_BYTES;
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

// Appends the text at the end of a journal whose lock is held; the offset where it begins, or
// null when it was not written whole (then nothing of it stays).
function adorio_journal_append($journal, $text)
{
    $size = fstat($journal)['size'];
    if (fseek($journal, 0, SEEK_END) === 0 && adorio_write($journal, $text)) {
        return $size;
    }
    ftruncate($journal, $size);
    return null;
}

// Marks the vote whose line begins at the offset as withdrawn: its kind, one byte in place.
function adorio_journal_withdraw($journal, $at)
{
    return fseek($journal, $at + 1) === 0 && adorio_write($journal, ADORIO_JOURNAL_WITHDRAWN);
}

function adorio_journal_withdrawn($journal, $at)
{
    return stream_get_contents($journal, 1, $at + 1) === ADORIO_JOURNAL_WITHDRAWN;
}

// array('inode' => ..., 'writes' => the number of writes in place or null, 'earlier' => ...,
// 'later' => ...), or null when the journal has no such first line.
function adorio_journal_header($journal)
{
    $line = stream_get_contents($journal, ADORIO_JOURNAL_HEADER_BYTES, 0);
    if (!is_string($line) || strlen($line) !== ADORIO_JOURNAL_HEADER_BYTES || !preg_match('/^J (' . ADORIO_JOURNAL_WRITES . '?)([0-9]{1,19}) ([0-9]{1,19}) ([0-9]{1,19}) *\n$/', $line, $fields)) {
        return null;
    }
    $earlier = (int) $fields[3];
    $later = (int) $fields[4];
    if ($earlier < ADORIO_JOURNAL_HEADER_BYTES || $later < $earlier) {
        return null;
    }
    $writes = $fields[1] === '' ? null : (int) $fields[2];
    return array('inode' => $writes === null ? (int) $fields[2] : 0, 'writes' => $writes, 'earlier' => $earlier, 'later' => $later);
}

function adorio_journal_header_line($inode, $earlier, $later)
{
    return str_pad('J ' . $inode . ' ' . $earlier . ' ' . $later, ADORIO_JOURNAL_HEADER_BYTES - 1) . "\n";
}

// The offset up to which the journal's votes are in the count file: the later one of the first
// line while the count file is the file of the inode named there, else the earlier. A first line
// naming writes in place has them made whole first (a holder killed among them); they reach the
// later offset then.
function adorio_journal_applied($header, $files)
{
    if ($header['writes'] !== null) {
        return adorio_index_redo($files, $header['writes']) ? $header['later'] : $header['earlier'];
    }
    $count = false;
    if ($files['count'] !== null) {
        clearstatcache(true, $files['count']);
        $count = @stat($files['count']);
    }
    $inCount = $header['inode'] !== 0 && $count !== false && $count['ino'] === $header['inode'];
    return $inCount ? $header['later'] : $header['earlier'];
}

// The journal's whole lines from the offset, up to a bounded length of it: array(kind, token,
// body, offset of the line) each, the offset after the last whole line, and whether that is the
// journal's end.
function adorio_journal_lines($journal, $offset)
{
    $text = stream_get_contents($journal, ADORIO_JOURNAL_BATCH_BYTES + 1, $offset);
    $whole = is_string($text) ? strrpos(substr($text, 0, ADORIO_JOURNAL_BATCH_BYTES), "\n") : false;
    if ($whole === false) {
        return array('lines' => array(), 'end' => $offset, 'all' => !is_string($text) || strlen($text) <= ADORIO_JOURNAL_BATCH_BYTES);
    }
    $lines = array();
    $pieces = explode("\n", substr($text, 0, $whole));
    $at = $offset;
    foreach ($pieces as $index => $line) {
        // A whole line is followed by the next one's own leading line end; a line cut short by a
        // killed worker runs straight into the next, and was never taken.
        $ended = $index + 1 === count($pieces) || $pieces[$index + 1] === '';
        $parsed = $ended ? adorio_journal_parsed($line) : null;
        if ($parsed !== null) {
            $parsed[] = $at - 1;
            $lines[] = $parsed;
        }
        $at += strlen($line) + 1;
    }
    return array('lines' => $lines, 'end' => $offset + $whole + 1, 'all' => strlen($text) <= ADORIO_JOURNAL_BATCH_BYTES);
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

function adorio_is_reply($text)
{
    return preg_match('/^-?[0-9]+$/', $text) === 1 || $text === ADORIO_NOT_UPDATED || $text === ADORIO_NOT_CREATED;
}

// The generations the holder of the lock commits from, the old one first: array('handle',
// 'path', 'old', 'final') each, 'final' once no vote can still come into it. A long current one
// becomes the old one here, when there is none, and a fresh one takes its name: a hard link
// gives the old one its name before the fresh one is renamed in, so that a killed holder leaves
// both findable.
function adorio_journal_generations($files)
{
    $generations = array();
    $current = adorio_open_journal($files, microtime(true));
    $old = adorio_open_old_journal($files);
    if ($current !== null && $old !== null && fstat($current)['ino'] === fstat($old)['ino']) {
        // A holder killed between the two names of a new generation: the journal is the old one.
        fclose($current);
        $current = null;
    }
    if ($current !== null && adorio_journal_header($current) === null) {
        // New or damaged: no vote could enter it.
        fclose($current);
        adorio_journal_start($files);
        $current = null;
    }
    if ($old === null && $current !== null && fstat($current)['size'] > ADORIO_JOURNAL_RESET_BYTES && adorio_journal_rotate($files)) {
        $old = $current;
        $current = null;
    }
    if ($old !== null) {
        $final = adorio_lock_until($old, LOCK_EX, microtime(true) + ADORIO_JOURNAL_BARRIER_SECONDS);
        $generations[] = array('handle' => $old, 'path' => $files['old journal'], 'old' => true, 'final' => $final, 'inode' => fstat($old)['ino']);
    }
    if ($current !== null) {
        $generations[] = array('handle' => $current, 'path' => $files['journal'], 'old' => false, 'final' => false, 'inode' => fstat($current)['ino']);
    }
    return $generations;
}

function adorio_open_old_journal($files)
{
    $stat = @lstat($files['old journal']);
    if ($stat === false || ($stat['mode'] & 0170000) !== 0100000) {
        return null;
    }
    $journal = @fopen($files['old journal'], 'r+');
    if ($journal === false) {
        return null;
    }
    if (!adorio_journal_named($files['old journal'], $journal) || adorio_journal_header($journal) === null) {
        fclose($journal);
        return null;
    }
    return $journal;
}

function adorio_journal_rotate($files)
{
    if (!@link($files['journal'], $files['old journal'])) {
        return false;
    }
    if (adorio_journal_start($files)) {
        return true;
    }
    @unlink($files['old journal']);
    return false;
}

// A fresh journal renamed over the current one.
function adorio_journal_start($files)
{
    $temp = adorio_temp_path($files);
    $line = adorio_journal_header_line(0, ADORIO_JOURNAL_HEADER_BYTES, ADORIO_JOURNAL_HEADER_BYTES);
    $file = $temp === null ? false : @fopen($temp, 'x');
    if ($file === false) {
        return false;
    }
    $written = adorio_write($file, $line);
    $started = fclose($file) && $written && @rename($temp, $files['journal']);
    if (!$started) {
        @unlink($temp);
    }
    return $started;
}

// The votes (token => vote) in the generations that are not yet in the count file, in order,
// without those withdrawn or answered; each generation with where its votes start and end.
function adorio_journal_waiting($generations, $files)
{
    $votes = array();
    foreach ($generations as $index => $generation) {
        $header = adorio_journal_header($generation['handle']);
        $applied = adorio_journal_applied($header, $files);
        $read = adorio_journal_lines($generation['handle'], $applied);
        foreach ($read['lines'] as $line) {
            list($kind, $token, $body, $at) = $line;
            if ($kind === ADORIO_JOURNAL_VOTE) {
                $vote = adorio_journal_vote($token, $body);
                if ($vote !== null) {
                    $votes[$token] = $vote + array('generation' => $index, 'at' => $at);
                }
            } else {
                unset($votes[$token]);
            }
        }
        $generations[$index] += array('applied' => $applied, 'end' => $read['end'], 'all' => $read['all']);
    }
    return array('votes' => $votes, 'generations' => $generations);
}

// Where the current journal ends: array('inode', 'size'), or null without one. Taken by a vote
// that holds the lock without standing in the journal, as its place among the votes there.
function adorio_journal_position($files)
{
    clearstatcache(true, $files['journal']);
    $named = @lstat($files['journal']);
    return $named === false ? null : array('inode' => $named['ino'], 'size' => $named['size']);
}

// The waiting votes with the holder's own among them at its place: after the votes that stood in
// the journal when it took the lock, before those that came after (a later vote of its visitor
// among them).
function adorio_journal_with($waiting, $vote)
{
    $votes = array();
    foreach ($waiting['votes'] as $token => $waitingVote) {
        $generation = $waiting['generations'][$waitingVote['generation']];
        $later = $vote['position'] !== null && $generation['inode'] === $vote['position']['inode'] && $waitingVote['at'] >= $vote['position']['size'];
        if ($later && !isset($votes[$vote['token']])) {
            $votes[$vote['token']] = $vote;
        }
        $votes[$token] = $waitingVote;
    }
    return $votes + array($vote['token'] => $vote);
}

// The vote of a journal line, held to the rules of a posted one; null when it breaks them.
function adorio_journal_vote($token, $body)
{
    $id = substr($body, 1);
    $step = $body[0] === '-' ? -1 : ($body[0] === '+' ? 1 : 0);
    if ($step === 0 || !adorio_usable_id($id)) {
        return null;
    }
    return array('token' => $token, 'id' => $id, 'step' => $step);
}

// Before the new count file of the inode replaces the old one, or before writes in place (the
// inode then "w" and the number under which the index keeps them), every generation's first line
// names it with the offset its votes then reach: one write of a few bytes in place each.
function adorio_journal_mark($generations, $inode)
{
    foreach ($generations as $generation) {
        if (!adorio_journal_rewrite_header($generation['handle'], $inode, $generation['applied'], $generation['end'])) {
            return false;
        }
    }
    return true;
}

function adorio_journal_rewrite_header($journal, $inode, $earlier, $later)
{
    return fseek($journal, 0) === 0 && adorio_write($journal, adorio_journal_header_line($inode, $earlier, $later));
}

// After the commit: a vote that failed is marked withdrawn in place, so that no later holder
// counts it; then the votes read are taken as done, and their replies are appended where the disk
// has room. An old generation read to its end once no vote could come into it is removed.
function adorio_journal_settle($waiting, $replies)
{
    foreach ($waiting['votes'] as $token => $vote) {
        if (!preg_match('/^-?[0-9]+$/', $replies[$token])) {
            adorio_journal_withdraw($waiting['generations'][$vote['generation']]['handle'], $vote['at']);
        }
    }
    foreach ($waiting['generations'] as $index => $generation) {
        $journal = $generation['handle'];
        $settled = adorio_journal_rewrite_header($journal, 0, $generation['end'], $generation['end']);
        $lines = '';
        foreach ($waiting['votes'] as $token => $vote) {
            if ($vote['generation'] === $index) {
                $lines .= adorio_journal_line(ADORIO_JOURNAL_REPLY, $token, $replies[$token]);
            }
        }
        $room = fstat($journal)['size'] + strlen($lines) <= ADORIO_JOURNAL_MAX_BYTES;
        // Appends to a journal that votes may still enter take its lock, as theirs do.
        if ($lines !== '' && $room && ($generation['final'] || adorio_lock_until($journal, LOCK_EX, microtime(true) + ADORIO_JOURNAL_BARRIER_SECONDS))) {
            adorio_journal_append($journal, $lines);
        }
        if ($generation['old'] && $generation['final'] && $generation['all'] && $settled && adorio_journal_named($generation['path'], $journal)) {
            @unlink($generation['path']);
        }
        fclose($journal);
    }
}
