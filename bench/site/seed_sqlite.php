<?php
// Usage: php seed_sqlite.php DATABASE_PATH IDS JOURNAL_MODE
// Creates the comparison endpoint's table holding the ids like1 .. likeIDS, each with count 0,
// in a database with the given journal mode (delete, SQLite's default, or wal).
$db = new PDO('sqlite:' . $argv[1], null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
$db->exec('PRAGMA journal_mode = ' . $argv[3]);
$db->exec('CREATE TABLE likes (id TEXT PRIMARY KEY, count INTEGER NOT NULL)');
$db->beginTransaction();
$insert = $db->prepare('INSERT INTO likes (id, count) VALUES (?, 0)');
for ($index = 1; $index <= (int) $argv[2]; $index++) {
    $insert->execute(array('like' . $index));
}
$db->commit();
