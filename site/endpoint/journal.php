<?php
// The journal of the group commit: where votes that find the lock taken wait for its holder.

// A vote's place in the journal: the journal share-locked while the vote uses it (null where there
// is none to use), and the offset from which its reply is looked for (null while the vote is not in
// it).
final class AdorioJournal
{
    public $handle;
    private $scan = null;

    public function __construct($handle)
    {
        $this->handle = $handle;
    }

    // Appends the vote, where the journal has its first line and room; whether it did.
    public function enter($vote)
    {
        if ($this->handle !== null) {
            $line = adorio_journal_line(ADORIO_JOURNAL_VOTE, $vote['token'], adorio_vote_body($vote['id'], $vote['step']));
            $this->scan = adorio_journal_append($this->handle, $line);
        }
        return $this->entered();
    }

    public function entered()
    {
        return $this->scan !== null;
    }

    // The reply to the vote of the token, or null while there is none; the scan moves on past the
    // whole lines read. Only the lock holder writes replies, so any that reads as one is one.
    public function reply($token)
    {
        if ($this->scan === null) {
            return null;
        }
        $text = stream_get_contents($this->handle, -1, $this->scan);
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
        $this->scan += $whole;
        return null;
    }

    // A holder that took the vote up just before it gave up has answered it after all.
    public function withdraw($token)
    {
        if ($this->scan === null) {
            return ADORIO_NOT_UPDATED;
        }
        fwrite($this->handle, adorio_journal_line(ADORIO_JOURNAL_WITHDRAWN, $token, ''));
        $reply = $this->reply($token);
        return $reply === null ? ADORIO_NOT_UPDATED : $reply;
    }

    public function close()
    {
        if ($this->handle !== null) {
            fclose($this->handle);
            $this->handle = null;
        }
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

// array('inode' => ..., 'writes' => offset of the line of writes in place or null, 'earlier' => ...,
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
    if ($header['writes'] !== null) {
        $inCount = adorio_journal_redo($journal, $files, $header['writes']);
    }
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
    return array('votes' => $votes, 'applied' => $applied, 'end' => $read['end'], 'redone' => $header['writes'] !== null);
}

// The vote of a journal line, held to the rules of a posted one; null when it breaks them.
function adorio_journal_vote($token, $body)
{
    $id = substr($body, 1);
    $step = $body[0] === '-' ? -1 : ($body[0] === '+' ? 1 : 0);
    if ($step === 0 || $id === '' || strlen($id) > ADORIO_MAX_ID_BYTES || strpbrk($id, ADORIO_ID_FORBIDDEN) !== false) {
        return null;
    }
    return array('token' => $token, 'id' => $id, 'step' => $step);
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

// Before writes in place: a line that lists them, then the first line naming it. Once the first
// line names it, the votes up to the later offset are in the count file as soon as its writes are.
function adorio_journal_mark_writes($files, $held, $writes, $earlier, $later)
{
    $token = adorio_token();
    $listed = array();
    foreach ($writes as $write) {
        $listed[] = $write['at'] . ':' . bin2hex($write['old']) . ':' . bin2hex($write['new']);
    }
    $line = adorio_journal_line(ADORIO_JOURNAL_WRITES, (string) $token, implode(';', $listed));
    $at = fstat($held)['size'];
    return $token !== null && adorio_write($held, $line) && fflush($held)
        && adorio_journal_mark($files, $held, ADORIO_JOURNAL_WRITES . $at, $earlier, $later);
}

// The writes in place named by the first line made whole again; whether the votes they carry are
// in the count file. A line that cannot be read (the journal cut short) was never named whole,
// and its votes are not.
function adorio_journal_redo($journal, $files, $at)
{
    $read = adorio_journal_lines($journal, $at);
    $line = $read['lines'] ? $read['lines'][0] : null;
    if ($line === null || $line[0] !== ADORIO_JOURNAL_WRITES || $files['count'] === null) {
        return false;
    }
    $writes = array();
    foreach (explode(';', $line[2]) as $listed) {
        $parts = explode(':', $listed);
        if (count($parts) !== 3 || !ctype_digit($parts[0])) {
            return false;
        }
        $writes[] = array('at' => (int) $parts[0], 'old' => (string) hex2bin($parts[1]), 'new' => (string) hex2bin($parts[2]));
    }
    adorio_redo_writes($files['count'], $writes);
    return true;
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
