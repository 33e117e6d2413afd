<?php
// The count file as the store: a vote takes the count file's lock, or waits in the journal for the
// holder of the lock to commit it.

final class AdorioFileStore implements AdorioStore
{
    public function vote($id, $undo)
    {
        $allowed = adorio_session_allows($id, $undo);
        // Saved and let go before the count file's lock is waited for: other votes of this visitor
        // wait for the session, and must not wait for the count file too.
        session_write_close();
        return $allowed ? adorio_store_vote($id, $undo ? -1 : 1) : ADORIO_REFUSED;
    }
}

// A vote that finds the lock taken is appended to the journal where it can be, then waits for the
// lock or for its reply: the holder of the lock commits every vote waiting there in one rewrite of
// the count file. A lock that cannot be opened leaves the write paths to report their failure.
function adorio_store_vote($id, $step)
{
    $files = adorio_store_files();
    $vote = array('token' => adorio_token(), 'id' => $id, 'step' => $step);
    if ($vote['token'] === null) {
        return ADORIO_NOT_UPDATED;
    }
    $lock = adorio_open_lock($files['lock']);
    if ($lock === false) {
        $commit = adorio_commit($files, array($vote['token'] => $vote), false, null);
        return $commit['replies'][$vote['token']];
    }
    $deadline = microtime(true) + ADORIO_LOCK_WAIT_SECONDS;
    $journal = new AdorioJournal(adorio_open_journal($files, $deadline));
    $held = flock($lock, LOCK_EX | LOCK_NB);
    if (!$held && !$journal->enter($vote)) {
        // Holding it would keep a journal without its first line from being started afresh.
        $journal->close();
    }
    $reply = adorio_await($files, $lock, $held, $journal, $vote, $deadline);
    $journal->close();
    fclose($lock);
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
// then the vote commits what waits. Non-blocking tries, so that the wait has an end; a vote that
// gives up withdraws itself.
function adorio_await($files, $lock, $held, $journal, $vote, $deadline)
{
    while (true) {
        $reply = $journal->reply($vote['token']);
        if ($reply !== null) {
            return $reply;
        }
        if ($held || flock($lock, LOCK_EX | LOCK_NB, $busy)) {
            $reply = $journal->reply($vote['token']);
            if ($reply === null) {
                $reply = adorio_lead($files, $journal, $vote);
            }
            flock($lock, LOCK_UN);
            return $reply;
        }
        if (!$busy || microtime(true) >= $deadline) {
            return $journal->withdraw($vote['token']);
        }
        usleep(mt_rand(ADORIO_VOTE_POLL_MICROSECONDS[0], ADORIO_VOTE_POLL_MICROSECONDS[1]));
    }
}

// Holding the lock: commits the votes waiting in the journal, and this one, in one rewrite, and
// answers each. A vote of this worker's that is no longer waiting was committed by a holder killed
// before it could answer: its id's count as it now stands is the answer.
function adorio_lead($files, $journal, $vote)
{
    $handle = $journal->handle;
    $waiting = $handle === null ? null : adorio_journal_waiting($handle, $files);
    $votes = $waiting === null ? array() : $waiting['votes'];
    if (!$journal->entered()) {
        $votes[$vote['token']] = $vote;
    }
    // Every new count file is named in the first line before it replaces the old one, votes or
    // none: a line left naming the old file would have its votes applied again.
    // Writes in place carrying no vote of the journal leave it as it is, but for a first line
    // naming earlier writes: those are in now, and must not be made again over later counts.
    $mark = $waiting === null ? null : function ($inode, $writes = null) use ($files, $handle, $waiting) {
        if ($writes === null) {
            return adorio_journal_mark($files, $handle, $inode, $waiting['applied'], $waiting['end']);
        }
        if ($waiting['votes']) {
            return adorio_journal_mark_writes($files, $handle, $writes, $waiting['applied'], $waiting['end']);
        }
        return !$waiting['redone'] || adorio_journal_mark($files, $handle, 0, $waiting['end'], $waiting['end']);
    };
    $commit = adorio_commit($files, $votes, true, $mark);
    if ($waiting !== null) {
        adorio_journal_settle($files, $handle, $waiting, $commit['replies']);
    } elseif ($handle !== null) {
        adorio_journal_start($files, $handle);
    } else {
        adorio_journal_repair($files);
    }
    if (isset($commit['replies'][$vote['token']])) {
        return $commit['replies'][$vote['token']];
    }
    return adorio_count_after($commit, $vote['id']);
}
