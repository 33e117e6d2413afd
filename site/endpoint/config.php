<?php
// Keeps the like counts of the site's buttons in adorio_db.txt, one "id,count" record a line,
// and answers a like or an undo with the button's new count or with a message.

const ADORIO_COUNT_FILE = 'adorio_db.txt';
// The files kept for a count file stand beside the real file, named after it without this ending,
// so that every endpoint whose count file links to it shares them.
const ADORIO_COUNT_SUFFIX = '.txt';
// Held from the read to the end of the write, so that overlapping votes never lose a change.
const ADORIO_LOCK_SUFFIX = '.lock';
// A stopped or stuck lock holder must not hold every vote, and with them the server's workers.
const ADORIO_LOCK_WAIT_SECONDS = 5;
const ADORIO_LOCK_RETRY_MICROSECONDS = array(1000, 3000);
// New contents go into a fresh file of a name nobody can foresee, renamed over the count file,
// so that a reader never sees half a file and a planted file or link is never written through.
const ADORIO_TEMP_RANDOM_BYTES = 8;
const ADORIO_TEMP_SUFFIX = '.tmp';
// Votes that wait for the lock append themselves here; the holder commits them all in one
// rewrite and appends each one's reply. A line is its kind, a token, its body and the token
// again, so that a line cut short by a killed worker never passes for one whole.
const ADORIO_JOURNAL_SUFFIX = '.journal';
const ADORIO_JOURNAL_VOTE = 'v';
const ADORIO_JOURNAL_WITHDRAWN = 'x';
const ADORIO_JOURNAL_REPLY = '=';
const ADORIO_TOKEN_BYTES = 16;
// The first line: the offsets up to which the votes are in the count file, the earlier one
// holding until the count file is the one of the inode named ("J inode earlier later").
const ADORIO_JOURNAL_HEADER_BYTES = 80;
// The holder of the lock starts a new generation once the journal is this long; votes beyond the
// largest size (a holder stalled under heavy traffic) are committed one by one.
const ADORIO_JOURNAL_RESET_BYTES = 65536;
const ADORIO_JOURNAL_MAX_BYTES = 1048576;
// The journal of the generation before, until its holder has answered every vote in it.
const ADORIO_OLD_JOURNAL_SUFFIX = '.journal.old';
// How long a holder waits for votes still being appended to the old generation.
const ADORIO_JOURNAL_BARRIER_SECONDS = 0.05;
// The journal is read a piece at a time, and a holder takes up at most a batch of it at once, so
// that a journal of any size is never read whole.
const ADORIO_JOURNAL_PIECE_BYTES = 65536;
const ADORIO_JOURNAL_BATCH_BYTES = 262144;
// Room a vote leaves free on the disk beyond the next count file.
const ADORIO_JOURNAL_SPARE_BYTES = 65536;
// Ids looked for in one pass over the count file: bounds the size of the pattern.
const ADORIO_SEARCH_BATCH = 32;
// How often a waiting vote looks for its reply or a free lock: quickly at first, for a reply is due
// within a commit or two; slower once the holder is slow or stopped, so that the waiting workers
// do not spin.
const ADORIO_VOTE_QUICK_POLL_MICROSECONDS = array(50, 100);
const ADORIO_VOTE_QUICK_POLL_SECONDS = 0.01;
const ADORIO_VOTE_POLL_MICROSECONDS = array(200, 400);
// How long a holder that has answered its visitor goes on committing the votes that keep coming.
const ADORIO_LEAD_ON_SECONDS = 0.02;
// Bounds what one visitor can add to the file with one vote.
const ADORIO_MAX_ID_BYTES = 255;
// The session's own format separates a key from its value by "|": such a key loses the session.
const ADORIO_ID_FORBIDDEN = ",\r\n|";
// Desktop editors put it before the first record; it is kept, but is not part of the first id.
const ADORIO_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Room for everything but the file and its changed copy.
const ADORIO_MEMORY_MARGIN = 1048576;
// The index of where each id's record starts, beside the count file: votes that keep a count's
// number of digits change it in place and new ids are appended, each with one write. Its table
// starts with room for more ids, and is rebuilt once the shifts that rewrites left fill its list.
// A record is read in one piece: its id and this much of its count field.
const ADORIO_INDEX_SUFFIX = '.index';
const ADORIO_INDEX_MIN_SLOTS = 1024;
const ADORIO_INDEX_ROOM = 1024;
const ADORIO_INDEX_MAX_SHIFTS = 2048;
const ADORIO_INDEX_RECORD_READ = 64;
// What building the table holds per record, beside the file itself.
const ADORIO_INDEX_RECORD_MEMORY = 200;
// Writes in place are kept in the index and named in the journal's first lines before they are
// made, so that a holder killed among them has them made whole by the next one ("J w<number>
// earlier later").
const ADORIO_JOURNAL_WRITES = 'w';

// Beside the endpoint, a PHP file returning an array that names a shared store; without one the
// counts live in the count file and the sessions where PHP keeps them.
const ADORIO_CONFIG_FILE = 'adorio_config.php';
// An unreachable store must fail the vote quickly, not hold the worker.
const ADORIO_REDIS_TIMEOUT_SECONDS = 0.4;
const ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS = 30000;
const ADORIO_REDIS_BATCH = 1000;
// A reply may take this long once connected; past it the vote is looked up on a new connection.
const ADORIO_REDIS_REPLY_SECONDS = 1;

// Each id's last accepted vote, 'unliked' after a like and 'liked' after an undo, under one key of
// the session: the id and the word side by side could name another id's key ("a" + "unliked" is
// "aun" + "liked").
const ADORIO_SESSION_VOTES = 'adorio_votes';
// What PHP itself takes for a session id; anything else is a forged cookie.
const ADORIO_SESSION_ID = '/^[A-Za-z0-9,-]{1,256}$/';
const ADORIO_SESSION_FILE_PREFIX = 'sess_';
const ADORIO_SESSION_RANDOM_BYTES = 16;

const ADORIO_INVALID = 'Invalid request';
const ADORIO_REFUSED = 'Please vote only once';
const ADORIO_NOT_CREATED = 'Unable to create database!';
const ADORIO_NOT_UPDATED = 'Failed to update the database.';

// The configuration array; empty when there is none or it cannot be read.
function adorio_config()
{
    $path = adorio_path(ADORIO_CONFIG_FILE);
    if (!is_file($path) || !is_readable($path)) {
        return array();
    }
    try {
        $config = include $path;
    } catch (Throwable $broken) {
        return array();
    }
    return is_array($config) ? $config : array();
}

function adorio_path($name)
{
    return __DIR__ . '/' . $name;
}
