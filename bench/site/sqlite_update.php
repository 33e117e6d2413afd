<?php
// The comparison endpoint: the same requests, session rules and replies as adorio_update.php,
// with the counts in an SQLite table (created by seed_sqlite.php) instead of a text file.

session_start();
echo bench_vote();

function bench_vote()
{
    if (!isset($_POST['id']) || !is_string($_POST['id'])) {
        return 'Invalid request';
    }
    $id = trim($_POST['id'], " \t\n\r\0\x0B");
    if ($id === '' || strpbrk($id, ",\r\n") !== false) {
        return 'Invalid request';
    }
    $undo = array_key_exists('undo', $_POST);
    $tested = $id . ($undo ? 'liked' : 'unliked');
    if (isset($_SESSION[$tested])) {
        return 'Please vote only once';
    }
    unset($_SESSION[$id . ($undo ? 'unliked' : 'liked')]);
    $_SESSION[$tested] = 'true';
    try {
        return bench_store($id, $undo);
    } catch (PDOException $error) {
        return 'Failed to update the database.';
    }
}

// A file named "persistent" beside the script keeps each worker's connection open between requests.
function bench_store($id, $undo)
{
    $db = new PDO('sqlite:' . __DIR__ . '/adorio_db.sqlite', null, null,
        array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_PERSISTENT => is_file(__DIR__ . '/persistent')));
    // Commits without a sync of their own in WAL mode, as the file endpoint does; a rollback
    // journal still syncs on every commit.
    $db->exec('PRAGMA synchronous = NORMAL');
    $sql = $undo
        ? 'UPDATE likes SET count = count - 1 WHERE id = ? RETURNING count'
        : 'INSERT INTO likes (id, count) VALUES (?, 1) ON CONFLICT (id) DO UPDATE SET count = count + 1 RETURNING count';
    $statement = $db->prepare($sql);
    $statement->execute(array($id));
    $count = $statement->fetchColumn();
    return $count === false ? '0' : (string) $count;
}
?>