<?php
// The count file as the store: a vote takes the count file's lock, or waits in the journal for the
// holder of the lock to commit it.

final class AdorioFileStore implements AdorioStore
{
    public function vote($id, $undo)
    {
        $allowed = adorio_session_allows($id, $undo);
        // Saved before the count file is touched, so that the vote stays cast whatever happens to
        // the file. The session stays locked until the vote holds the count file's lock or stands
        // in the journal: this visitor's next vote comes after it there, and the file takes them
        // in the session's order; it waits for the file no longer than that.
        $saved = adorio_session_keeps_lock() && session_write_close();
        $placed = function () use ($saved) {
            if (!$saved) {
                session_write_close();
            }
            adorio_session_let_go();
        };
        $reply = $allowed ? adorio_store_vote($id, $undo ? -1 : 1, $placed) : ADORIO_REFUSED;
        $placed();
        adorio_log_file_failure($reply);
        return $reply;
    }

    public function withinAddressLimit($id, $key, $limit)
    {
        return adorio_session_vote($id) === adorio_vote_word(false) ? true : adorio_file_address_slot($key, $limit);
    }
}

// The visitor is told only that the vote failed: the site's owner reads why in the server's log,
// at most once a second from each worker.
function adorio_log_file_failure($reply)
{
    if (($reply === ADORIO_NOT_CREATED || $reply === ADORIO_NOT_UPDATED) && adorio_log_now()) {
        $files = adorio_store_files();
        error_log('adorio: a vote was answered "' . $reply . '" for ' . $files['path'] . ': ' . adorio_file_failure_reason($files));
    }
}

function adorio_file_failure_reason($files)
{
    clearstatcache();
    if (!is_writable($files['folder'])) {
        return 'the user PHP runs as (' . adorio_server_user() . ') cannot write the folder ' . $files['folder'];
    }
    if ($files['count'] !== null && !is_writable($files['count'])) {
        return 'the count file is read-only';
    }
    // Too little room for the next count file beside the old one.
    $size = $files['count'] === null ? 0 : (int) @filesize($files['count']);
    $free = @disk_free_space($files['folder']);
    if ($free !== false && $free < $size + ADORIO_JOURNAL_SPARE_BYTES) {
        return 'the disk holding it is full';
    }
    return 'it could not be written, or its lock was not had in time';
}

function adorio_server_user()
{
    if (function_exists('posix_geteuid') && function_exists('posix_getpwuid')) {
        $user = posix_getpwuid(posix_geteuid());
        if (is_array($user)) {
            return $user['name'];
        }
    }
    return 'the web server\'s user';
}

// A vote that finds the lock taken is appended to the journal where it can be, then waits for the
// lock or for its reply: the holder of the lock commits every vote waiting there in one rewrite of
// the count file. A lock that cannot be opened leaves the write paths to report their failure.
// $placed() is called once the vote's place in the order of commits is taken.
function adorio_store_vote($id, $step, $placed)
{
    $files = adorio_store_files();
    $vote = array('token' => adorio_token(), 'id' => $id, 'step' => $step, 'position' => null);
    if ($vote['token'] === null) {
        return ADORIO_NOT_UPDATED;
    }
    $lock = adorio_open_lock($files['lock']);
    if ($lock === false) {
        $commit = adorio_commit($files, array($vote['token'] => $vote), false, null);
        return $commit['replies'][$vote['token']];
    }
    $deadline = microtime(true) + ADORIO_LOCK_WAIT_SECONDS;
    $journal = new AdorioJournal($files, $deadline);
    $held = flock($lock, LOCK_EX | LOCK_NB);
    if ($held) {
        $vote['position'] = adorio_journal_position($files);
    } else {
        $journal->enter($vote, $deadline);
    }
    if ($held || $journal->entered()) {
        $placed();
    }
    $led = null;
    $reply = adorio_await($files, $lock, $held, $journal, $vote, $deadline, $placed, $led);
    $journal->close();
    if ($led !== null && $led['rewritten'] && function_exists('fastcgi_finish_request')) {
        adorio_lead_on($files, $lock);
    } else {
        adorio_index_forget();
        fclose($lock);
    }
    return $reply;
}

// The real count file ('count', null when there is none yet), the one to write ('path': the real
// one, or the one the first like creates) and the files kept beside it for it.
function adorio_store_files()
{
    $count = adorio_count_path();
    $path = $count === null ? adorio_path(ADORIO_COUNT_FILE) : $count;
    $name = basename($path);
    $base = substr($name, -strlen(ADORIO_COUNT_SUFFIX)) === ADORIO_COUNT_SUFFIX ? substr($name, 0, -strlen(ADORIO_COUNT_SUFFIX)) : $name;
    $folder = dirname($path);
    return array(
        'count' => $count,
        'path' => $path,
        'folder' => $folder,
        'base' => $base,
        'lock' => $folder . '/' . $base . ADORIO_LOCK_SUFFIX,
        'journal' => $folder . '/' . $base . ADORIO_JOURNAL_SUFFIX,
        'old journal' => $folder . '/' . $base . ADORIO_OLD_JOURNAL_SUFFIX,
        'index' => $folder . '/' . $base . ADORIO_INDEX_SUFFIX,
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

// What a commit leaves for once the count file's lock is let go, so that no other vote waits for
// it: with a task, keeps it; else does those kept, in turn, and forgets them.
function adorio_after_lock($task = null)
{
    static $tasks = array();
    if ($task !== null) {
        $tasks[] = $task;
        return;
    }
    $due = $tasks;
    $tasks = array();
    foreach ($due as $task) {
        $task();
    }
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

// Until its reply stands in the journal or the lock is free ($held: it is this vote's already);
// then the vote commits what waits, and still holds the lock ($led: that commit). Non-blocking
// tries, so that the wait has an end; a vote that gives up withdraws itself.
function adorio_await($files, $lock, $held, $journal, $vote, $deadline, $placed, &$led)
{
    $quickUntil = microtime(true) + ADORIO_VOTE_QUICK_POLL_SECONDS;
    while (true) {
        $reply = $journal->reply($vote['token']);
        if ($reply !== null) {
            return $reply;
        }
        if ($held || flock($lock, LOCK_EX | LOCK_NB, $busy)) {
            if (!$held && !$journal->entered()) {
                $vote['position'] = adorio_journal_position($files);
                $placed();
            }
            $reply = $journal->reply($vote['token']);
            $led = array('rewritten' => false);
            return $reply === null ? adorio_lead($files, $journal, $vote, $led) : $reply;
        }
        $now = microtime(true);
        if (!$busy || $now >= $deadline) {
            return $journal->withdraw($vote['token']);
        }
        $pause = $now < $quickUntil ? ADORIO_VOTE_QUICK_POLL_MICROSECONDS : ADORIO_VOTE_POLL_MICROSECONDS;
        usleep(mt_rand($pause[0], $pause[1]));
    }
}

// Holding the lock: commits the votes waiting in the journal's generations, and this one, in one
// rewrite, and answers each. A vote of this worker's that is no longer waiting was committed by a
// holder killed before it could answer, or failed. $commit: the commit made.
function adorio_lead($files, $journal, $vote, &$commit)
{
    // What a worker killed while it wrote left goes with the first commit of each hold of the lock.
    adorio_remove_leftovers($files);
    $waiting = adorio_journal_waiting(adorio_journal_generations($files), $files);
    $votes = $journal->entered() ? $waiting['votes'] : adorio_journal_with($waiting, $vote);
    $commit = adorio_commit_waiting($files, $waiting, $votes);
    if (isset($commit['replies'][$vote['token']])) {
        return $commit['replies'][$vote['token']];
    }
    return $journal->fate($files, $vote, $commit);
}

// Commits the votes read from the journal's generations in one commit and answers them there;
// the commit. Every new count file is named in the first
// lines before it replaces the old one, votes or none: a line left naming the old file would have
// its votes applied again.
function adorio_commit_waiting($files, $waiting, $votes)
{
    $mark = !$waiting['generations'] ? null : function ($inode, $writes = null) use ($waiting) {
        return adorio_journal_mark($waiting['generations'], $writes === null ? $inode : ADORIO_JOURNAL_WRITES . $writes);
    };
    $commit = adorio_commit($files, $votes, true, $mark);
    adorio_journal_settle($waiting, $commit['replies']);
    return $commit;
}

// Under php-fpm a holder whose commit rewrote the file answers its visitor before it lets the lock
// go (adorio_keep_leading), and meanwhile commits the votes that came while it wrote, a round at a
// time, while each round is such a rewrite, for a short while: they need not wait for another
// worker to find the lock free and start afresh. After a commit in place the lock is let go at
// once: such commits are short, and a vote that finds the lock free needs no journal.
function adorio_lead_on($files, $lock)
{
    adorio_kept_lock(array('files' => $files, 'lock' => $lock));
}

function adorio_kept_lock($kept = null)
{
    static $held = null;
    if ($kept !== null) {
        $held = $kept;
        return null;
    }
    $was = $held;
    $held = null;
    return $was;
}

// Once the reply is out: the rounds of a holder that kept the lock, then the lock let go.
function adorio_keep_leading()
{
    $kept = adorio_kept_lock();
    if ($kept === null) {
        return;
    }
    $until = microtime(true) + ADORIO_LEAD_ON_SECONDS;
    while (microtime(true) < $until && adorio_lead_waiting($kept['files'])) {
    }
    adorio_index_forget();
    fclose($kept['lock']);
}

// One round: the votes waiting in the journal committed and answered; whether there were any and
// their commit rewrote the file.
function adorio_lead_waiting($files)
{
    $waiting = adorio_journal_waiting(adorio_journal_generations($files), $files);
    if (!$waiting['votes']) {
        foreach ($waiting['generations'] as $generation) {
            fclose($generation['handle']);
        }
        return false;
    }
    return adorio_commit_waiting($files, $waiting, $waiting['votes'])['rewritten'];
}
