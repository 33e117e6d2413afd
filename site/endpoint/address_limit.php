<?php
// At most a set number of likes of one button from one network address in an hour (the
// configuration's 'per_address'), so that a client that drops its cookie cannot add likes without
// end. Only keyed hashes of the addresses are kept (HMAC with the configuration's
// 'address_secret'), and each like's trace for an hour only.

const ADORIO_ADDRESS_WINDOW_SECONDS = 3600;
// An IPv6 host is given a /64 of its own, and may take any address in it.
const ADORIO_IPV6_NETWORK_BYTES = 8;
const ADORIO_IPV4_MAPPED = "\0\0\0\0\0\0\0\0\0\0\xFF\xFF";
const ADORIO_ADDRESS_KEY_HEX = 32;
const ADORIO_ADDRESS_SECRET_MIN_BYTES = 16;
// Beside the count file: one line a key, its likes' times ("key time time ...").
const ADORIO_LIMITS_SUFFIX = '.limits';
// Every limited like reads and rewrites the file: past this size likes go unlimited, as only a crowd
// of addresses fills it, and no limit per address holds a crowd back.
const ADORIO_LIMITS_MAX_BYTES = 1048576;

// The reply when the like must not be counted; null when the vote goes on to the store.
function adorio_address_refusal($store, $config, $id, $undo)
{
    $limit = isset($config['per_address']) ? (int) $config['per_address'] : 0;
    $network = isset($_SERVER['REMOTE_ADDR']) ? adorio_network((string) $_SERVER['REMOTE_ADDR']) : null;
    if ($undo || $limit <= 0 || $network === null) {
        return null;
    }
    $secret = isset($config['address_secret']) ? (string) $config['address_secret'] : '';
    if (strlen($secret) < ADORIO_ADDRESS_SECRET_MIN_BYTES) {
        error_log('adorio: per_address needs an address_secret of at least ' . ADORIO_ADDRESS_SECRET_MIN_BYTES . ' bytes');
        return ADORIO_NOT_UPDATED;
    }
    $key = substr(hash_hmac('sha256', $network . "\n" . $id, $secret), 0, ADORIO_ADDRESS_KEY_HEX);
    $allowed = $store->withinAddressLimit($id, $key, $limit);
    if ($allowed === null) {
        return ADORIO_NOT_UPDATED;
    }
    return $allowed ? null : ADORIO_REFUSED;
}

// The sender's network as bytes: an IPv4 address whole (also when written as IPv6), an IPv6 address
// by its first 64 bits; null for what is no address.
function adorio_network($address)
{
    $zone = strpos($address, '%');
    $packed = @inet_pton($zone === false ? $address : substr($address, 0, $zone));
    if ($packed === false) {
        return null;
    }
    if (strlen($packed) === 4) {
        return $packed;
    }
    if (strncmp($packed, ADORIO_IPV4_MAPPED, strlen(ADORIO_IPV4_MAPPED)) === 0) {
        return substr($packed, strlen(ADORIO_IPV4_MAPPED));
    }
    return substr($packed, 0, ADORIO_IPV6_NETWORK_BYTES);
}

// The count file's side: true when the key had fewer than $limit likes in the last hour (this one is
// then noted), false when it had as many, null when the file cannot say.
function adorio_file_address_slot($key, $limit)
{
    $files = adorio_store_files();
    $limits = array('folder' => $files['folder'], 'base' => $files['base'] . ADORIO_LIMITS_SUFFIX);
    $path = $limits['folder'] . '/' . $limits['base'];
    $lock = adorio_open_lock($path . ADORIO_LOCK_SUFFIX);
    if ($lock === false) {
        return null;
    }
    if (!adorio_lock_until($lock, LOCK_EX, microtime(true) + ADORIO_LOCK_WAIT_SECONDS)) {
        fclose($lock);
        return null;
    }
    adorio_remove_leftovers($limits);
    $now = time();
    $likes = adorio_recent_likes($path, $now);
    $allowed = !isset($likes[$key]) || count($likes[$key]) < $limit;
    if ($allowed) {
        $likes[$key][] = $now;
        $text = adorio_likes_text($likes);
        $writer = function ($file) use ($text) {
            return adorio_write($file, $text);
        };
        if (strlen($text) <= ADORIO_LIMITS_MAX_BYTES && !adorio_replace_file($path, $writer, $limits, null)) {
            $allowed = null;
        }
    }
    flock($lock, LOCK_UN);
    fclose($lock);
    return $allowed;
}

// Key to the times of its likes within the hour before $now. A planted link or anything but a
// file reads as no likes, and is replaced by the next write.
function adorio_recent_likes($path, $now)
{
    $text = is_file($path) && !is_link($path) ? @file_get_contents($path, false, null, 0, ADORIO_LIMITS_MAX_BYTES) : false;
    $likes = array();
    foreach (explode("\n", $text === false ? '' : $text) as $line) {
        $fields = explode(' ', $line);
        $key = array_shift($fields);
        foreach ($fields as $time) {
            if ((int) $time > $now - ADORIO_ADDRESS_WINDOW_SECONDS) {
                $likes[$key][] = (int) $time;
            }
        }
    }
    return $likes;
}

function adorio_likes_text($likes)
{
    $text = '';
    foreach ($likes as $key => $times) {
        $text .= $key . ' ' . implode(' ', $times) . "\n";
    }
    return $text;
}

// The shared store's side, with the same answers: a sorted set of like times for each key, on
// Redis's clock so that every web server of the site agrees, gone an hour after its last like. A
// like the session refuses anyway takes nothing.
function adorio_redis_address_script()
{
    return <<<'LUA'
if (redis.call('HGET', KEYS[2], ARGV[1]) or ARGV[2]) == 'unliked' then return 1 end
local now = redis.call('TIME')
local milliseconds = now[1] * 1000 + math.floor(now[2] / 1000)
redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', milliseconds - tonumber(ARGV[4]))
if redis.call('ZCARD', KEYS[1]) >= tonumber(ARGV[3]) then return 0 end
redis.call('ZADD', KEYS[1], milliseconds, ARGV[5])
redis.call('PEXPIRE', KEYS[1], ARGV[4])
return 1
LUA;
}

// $keys: the key's like times and the session's votes.
function adorio_redis_address_slot($redis, $keys, $id, $limit)
{
    $window = (string) (ADORIO_ADDRESS_WINDOW_SECONDS * 1000);
    try {
        $arguments = array($id, adorio_session_vote($id), (string) $limit, $window, bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES)));
        $allowed = $redis->eval(adorio_redis_address_script(), array_merge($keys, $arguments), count($keys));
    } catch (Exception $lost) {
        adorio_redis_drop($redis, $lost);
        return null;
    }
    if ($allowed !== 0 && $allowed !== 1) {
        error_log('adorio: the shared store did not check the sender\'s likes: ' . $redis->getLastError());
        return null;
    }
    return $allowed === 1;
}
