<?php
// The visitor's session: PHP's own, or file sessions locked with a deadline, and the votes it
// has accepted.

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
    if (session_module_name() === 'files' && adorio_file_sessions()) {
        adorio_session_keeps_lock(true);
    }
    return session_start() && session_status() === PHP_SESSION_ACTIVE;
}

// PHP's own file sessions wait for a session's lock as long as its holder keeps it (another page
// of the site may hold it for minutes): the same files in the same folder, locked with a deadline.
// A folder given in PHP's "depth;folder" form is left to PHP. Whether the handler is this one.
function adorio_file_sessions()
{
    $folder = ini_get('session.save_path');
    $folder = $folder === '' ? sys_get_temp_dir() : $folder;
    if (strpos($folder, ';') !== false) {
        return false;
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
                adorio_session_lock_kept($held);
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
        // Written over the old data, then cut to its length: a file cut to nothing has ext4 send it
        // to the disk as it is closed, and the visitor's next vote, cutting it again, waits for that.
        function ($id, $data) use (&$held) {
            return $held === null
                || (rewind($held) && fwrite($held, $data) === strlen($data) && fflush($held) && ftruncate($held, strlen($data)));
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
    return true;
}

// Whether the session, once written, stays locked until the vote has its place among the count
// file's commits; $kept: it does.
function adorio_session_keeps_lock($kept = false)
{
    static $keeps = false;
    $keeps = $keeps || $kept;
    return $keeps;
}

// The locked session file, kept from the session's close until the vote has its place; false lets
// it go.
function adorio_session_lock_kept($file)
{
    static $kept = null;
    if ($kept !== null && $file !== $kept) {
        fclose($kept);
    }
    $kept = $file === false ? null : $file;
}

function adorio_session_let_go()
{
    adorio_session_lock_kept(false);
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

function adorio_session_lifetime()
{
    return max(1, (int) ini_get('session.gc_maxlifetime'));
}

// Records the vote in the session first; it stays recorded whatever happens to the file.
function adorio_session_allows($id, $undo)
{
    $vote = adorio_vote_word($undo);
    if (adorio_session_vote($id) === $vote) {
        return false;
    }
    adorio_session_record($id, $vote);
    return true;
}

function adorio_session_record($id, $vote)
{
    if (!isset($_SESSION[ADORIO_SESSION_VOTES]) || !is_array($_SESSION[ADORIO_SESSION_VOTES])) {
        $_SESSION[ADORIO_SESSION_VOTES] = array();
    }
    $_SESSION[ADORIO_SESSION_VOTES][$id] = $vote;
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
