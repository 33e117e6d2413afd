<?php
// The count file brought into the store once, and the store's counts served as a count file.

// The counts as the count file would hold them, read and sent a batch of ids at a time: neither
// the list of all ids nor their text need fit in the memory this script has (votes add ids without
// end), and no one reply takes Redis's time.
function adorio_redis_send_counts($redis)
{
    for ($first = 0; ; $first += ADORIO_REDIS_BATCH) {
        $batch = $redis->lRange(adorio_redis_key('order'), $first, $first + ADORIO_REDIS_BATCH - 1);
        if ($first === 0) {
            header('Content-Type: text/plain');
            header('Cache-Control: no-store');
        }
        if (!$batch) {
            return;
        }
        $counts = $redis->hMGet(adorio_redis_key('counts'), $batch);
        $text = '';
        foreach ($batch as $id) {
            $text .= adorio_record($id, $counts[$id]);
        }
        echo $text;
    }
}

// The first request on an empty store brings in the count file once, under a lock on the
// store, so that changing stores keeps the counts. False when it could not be done. $importFile:
// the step that brings the file in under the lock, given the connection, the lock and its token.
function adorio_redis_import($redis, $importFile = 'adorio_redis_import_file')
{
    $imported = adorio_redis_key('imported');
    if ($redis->exists($imported)) {
        return true;
    }
    $lock = adorio_redis_key('import-lock');
    $token = bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES));
    $deadline = microtime(true) + ADORIO_LOCK_WAIT_SECONDS;
    while (!$redis->set($lock, $token, array('nx', 'px' => ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS))) {
        if ($redis->exists($imported)) {
            return true;
        }
        if (microtime(true) >= $deadline) {
            return false;
        }
        usleep(mt_rand(ADORIO_LOCK_RETRY_MICROSECONDS[0], ADORIO_LOCK_RETRY_MICROSECONDS[1]));
    }
    $done = $redis->exists($imported) || $importFile($redis, $lock, $token);
    $redis->eval("if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end", array($lock, $token), 1);
    return $done;
}

// Records of the count file into the import keys: the first record of an id counts. The lock is
// a lease that each batch renews; an import that lost it (it took longer than the lease, and
// another import took over and cleared the import keys) stops rather than add to the other's.
function adorio_redis_import_batch_script()
{
    return <<<'LUA'
if redis.call('GET', KEYS[3]) ~= ARGV[1] then return 0 end
redis.call('PEXPIRE', KEYS[3], ARGV[2])
for index = 3, #ARGV, 2 do
  if redis.call('HSETNX', KEYS[1], ARGV[index], ARGV[index + 1]) == 1 then
    redis.call('RPUSH', KEYS[2], ARGV[index])
  end
end
return 1
LUA;
}

// $lease: the lock, its token and its length; false when the lock is no longer this import's.
function adorio_redis_import_batch($redis, $keys, $lease, $batch)
{
    $arguments = array_merge($keys, array($lease['lock'], $lease['token'], $lease['milliseconds']), $batch);
    return $redis->eval(adorio_redis_import_batch_script(), $arguments, count($keys) + 1) === 1;
}

// The import keys become the counts in one step, so that an import cut short is never seen and
// is done again whole; a store that holds counts already keeps them. Only while the lock is
// still this import's.
function adorio_redis_import_done_script()
{
    return <<<'LUA'
if redis.call('GET', KEYS[6]) ~= ARGV[1] then return 0 end
if redis.call('EXISTS', KEYS[3]) == 0 and redis.call('EXISTS', KEYS[1]) == 1 then
  redis.call('RENAME', KEYS[1], KEYS[3])
  redis.call('RENAME', KEYS[2], KEYS[4])
end
redis.call('DEL', KEYS[1], KEYS[2])
redis.call('SET', KEYS[5], '1')
return 1
LUA;
}

// The count file's records as a vote reads them, a line at a time (id => count text; an id may
// come again, and its first record counts), so that no more than the file itself is held in
// memory; null when the file cannot be read.
function adorio_redis_records()
{
    $path = adorio_count_path();
    $content = $path === null ? '' : adorio_read_counts($path);
    if ($content === null) {
        return null;
    }
    return (function () use ($content) {
        $first = adorio_records_start($content);
        // Empty lines hold no record, so any run of line ends may split the lines.
        for ($line = strtok($content, "\r\n"); $line !== false; $line = strtok("\r\n")) {
            $line = $first > 0 ? substr($line, $first) : $line;
            $first = 0;
            $comma = strpos($line, ',');
            $id = $comma === false ? $line : substr($line, 0, $comma);
            if ($id !== '') {
                yield $id => ($comma === false ? '0' : adorio_read_count($line, $comma + 1));
            }
        }
    })();
}

// Sends the count file in batches. False when the file cannot be read or the lock was lost.
function adorio_redis_import_file($redis, $lock, $token)
{
    $records = adorio_redis_records();
    if ($records === null) {
        return false;
    }
    $keys = array(adorio_redis_key('import:counts'), adorio_redis_key('import:order'));
    $lease = array('lock' => $lock, 'token' => $token, 'milliseconds' => (string) ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS);
    $redis->del($keys);
    $batch = array();
    foreach ($records as $id => $count) {
        array_push($batch, (string) $id, $count);
        if (count($batch) >= 2 * ADORIO_REDIS_BATCH) {
            if (!adorio_redis_import_batch($redis, $keys, $lease, $batch)) {
                return false;
            }
            $batch = array();
        }
    }
    if ($batch && !adorio_redis_import_batch($redis, $keys, $lease, $batch)) {
        return false;
    }
    $live = array(adorio_redis_key('counts'), adorio_redis_key('order'), adorio_redis_key('imported'));
    return $redis->eval(adorio_redis_import_done_script(), array_merge($keys, $live, array($lock, $token)), count($keys) + count($live) + 1) === 1;
}
