<?php
// Usage: php rename_loop.php FOLDER BYTES SECONDS SYNC
// The physical limit of the count file: how many times a second a file of BYTES bytes is written
// under a fresh name in FOLDER and renamed over the last one, for SECONDS; with SYNC 1 each is
// synced before its rename.
$folder = $argv[1];
$content = str_repeat("like0,0\r\n", max(1, intdiv((int) $argv[2], 9)));
$until = microtime(true) + (float) $argv[3];
$sync = $argv[4] === '1';
$started = microtime(true);
for ($done = 0; microtime(true) < $until; $done++) {
    $temp = $folder . '/loop.' . $done . '.tmp';
    $file = fopen($temp, 'x');
    fwrite($file, $content);
    if ($sync) {
        fsync($file);
    }
    fclose($file);
    rename($temp, $folder . '/loop.txt');
}
unlink($folder . '/loop.txt');
echo $done / (microtime(true) - $started);
