<?php
// Usage: php seed_sqlite.php DATABASE_PATH IDS JOURNAL_MODE [COUNT]
// Gives the comparison endpoint's table the ids like1 .. likeIDS, each with count COUNT (0 when
// not given), in a database with the given journal mode (delete, SQLite's default, or wal). A
// table already there is seeded afresh in place, so that connections workers keep stay valid.
$db = new PDO('sqlite:' . $argv[1], null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
$db->exec('PRAGMA journal_mode = ' . $argv[3]);
$db->exec('CREATE TABLE IF NOT EXISTS likes (id TEXT PRIMARY KEY, count INTEGER NOT NULL)');
$count = isset($argv[4]) ? (int) $argv[4] : 0;
$db->beginTransaction();
$db->exec('DELETE FROM likes');
$insert = $db->prepare('INSERT INTO likes (id, count) VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET count = excluded.count');
for ($index = 1; $index <= (int) $argv[2]; $index++) {
    $insert->execute(array('like' . $index, $count));
}
$db->commit();
