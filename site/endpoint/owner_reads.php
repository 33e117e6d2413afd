<?php
// What the site's owner reads from the endpoint, for either store: ?days=N, the likes and undos of
// each button on each of the last N days, and ?status, whether the site can count.

function adorio_owner_reply($config)
{
    $redis = isset($config['store']) && $config['store'] === 'redis';
    if (isset($_GET['status'])) {
        return adorio_plain_text(adorio_status_text($config, $redis));
    }
    $days = adorio_days_asked();
    if ($days === null) {
        return ADORIO_INVALID;
    }
    if (!$redis) {
        return adorio_plain_text(adorio_file_days($days));
    }
    if (isset($config['cluster'])) {
        return adorio_plain_text('');  // a cluster keeps no tally per day
    }
    try {
        $text = adorio_redis_days(adorio_redis_connect_selected($config), $days);
    } catch (Exception $unreachable) {
        adorio_redis_log($config, $unreachable->getMessage());
        http_response_code(503);
        header('Cache-Control: no-store');
        return '';
    }
    return adorio_plain_text($text);
}

// A connection with the site's database chosen, for the owner's reads.
function adorio_redis_connect_selected($config, $persistent = true, $replySeconds = ADORIO_REDIS_REPLY_SECONDS)
{
    $redis = adorio_redis_connect($config, $persistent, $replySeconds);
    if (!$redis->select(adorio_redis_database($config))) {
        throw new RedisException('no such database');
    }
    return $redis;
}

function adorio_plain_text($text)
{
    header('Content-Type: text/plain');
    header('Cache-Control: no-store');
    return $text;
}

// The key of a day's tally on Redis: a hash of "+id" to its likes and "-id" to its undos, expiring
// once the day is no longer kept.
function adorio_redis_day_key($day)
{
    return adorio_redis_key('days:' . $day);
}

function adorio_redis_day_seconds()
{
    return (string) ((ADORIO_DAYS_KEPT + 1) * ADORIO_DAY_SECONDS);
}

// The last $days days' tallies, newest first, a day at a time: as the file, no more than its
// largest size of records, the oldest days left out past it.
function adorio_redis_days($redis, $days)
{
    $sums = array(array(), array());
    $bytes = 0;
    for ($back = 0; $back < $days && $bytes <= ADORIO_DAYS_MAX_BYTES; ++$back) {
        $day = gmdate('Y-m-d', time() - $back * ADORIO_DAY_SECONDS);
        $tally = $redis->hGetAll(adorio_redis_day_key($day));
        if (!is_array($tally)) {
            throw new RedisException('the tally of ' . $day . ' could not be read');
        }
        foreach ($tally as $field => $steps) {
            // A field such as "-1" comes back as an integer key.
            $field = (string) $field;
            $undo = $field[0] === '-';
            adorio_add_steps($sums, $day . ',' . substr($field, 1), $undo ? 0 : (int) $steps, $undo ? (int) $steps : 0);
            // The record's text as the file would hold it: the date, the commas and the numbers.
            $bytes += strlen($field) + 16;
        }
    }
    return adorio_days_text($sums);
}
