<?php
// Reaching the shared store: the server itself or the primary the sentinels name, its
// credentials, its scripts called by digest, and its failures logged without the secret.

// An outage fails every vote: one line a second from each worker, and never the secret.
function adorio_redis_log($config, $reason)
{
    if (isset($config['password']) && (string) $config['password'] !== '') {
        $reason = str_replace((string) $config['password'], '(the password)', $reason);
    }
    if (adorio_log_now()) {
        error_log('adorio: the shared store failed: ' . ($reason === '' ? 'no reason given' : $reason));
    }
}

// For a step beside the store's own: the failure logged, and the connection, which may still
// receive the failed command's reply, closed.
function adorio_redis_drop($redis, $failure)
{
    adorio_redis_log(adorio_config(), $failure->getMessage());
    try {
        $redis->close();
    } catch (Exception $closed) {
        // Gone already.
    }
}


function adorio_redis_key($name)
{
    return 'adorio:' . $name;
}

// $persistent: kept open by the worker between requests, as connecting costs more than a vote.
// $afresh: the sentinels are asked for the primary again, as they are when the one this server
// found last cannot be reached.
function adorio_redis_connect($config, $persistent = true, $replySeconds = ADORIO_REDIS_REPLY_SECONDS, $afresh = false)
{
    if (!class_exists('Redis')) {
        throw new RedisException('phpredis is not installed');
    }
    $address = adorio_redis_address($config, $afresh);
    try {
        return adorio_redis_connect_to($config, $address, $persistent, $replySeconds);
    } catch (RedisException $gone) {
        if (!$address['kept']) {
            throw $gone;
        }
    }
    return adorio_redis_connect_to($config, adorio_redis_address($config, true), $persistent, $replySeconds);
}

// $address: host and port.
function adorio_redis_connect_to($config, $address, $persistent, $replySeconds)
{
    // A kept connection is taken as it is: a dead one fails its first command, which is told apart.
    ini_set('redis.pconnect.echo_check_liveness', '0');
    adorio_redis_sends_or_throws();
    $redis = new Redis();
    $host = $address['host'];
    $port = $address['port'];
    $tls = !empty($config['tls']);
    $target = $tls ? 'tls://' . (strpos($host, ':') === false ? $host : '[' . $host . ']') : $host;
    $context = $tls ? array('stream' => array('verify_peer' => true, 'verify_peer_name' => true)) : array();
    // A kept connection stays signed in: one kept for other credentials must never serve these.
    $credentials = adorio_redis_credentials($config);
    if ($credentials !== null) {
        $context['auth'] = is_array($credentials) ? $credentials : array($credentials);
    }
    $kept = 'adorio-' . hash('sha256', serialize($credentials));
    // A failed TLS handshake is also told as warnings: its reason goes into the exception instead.
    error_clear_last();
    try {
        $connected = $persistent
            ? @$redis->pconnect($target, $port, ADORIO_REDIS_TIMEOUT_SECONDS, $kept, 0, $replySeconds, $context)
            : @$redis->connect($target, $port, ADORIO_REDIS_TIMEOUT_SECONDS, null, 0, $replySeconds, $context);
    } catch (RedisException $refused) {
        throw new RedisException('no connection to ' . $host . ':' . $port . ': ' . $refused->getMessage());
    }
    if (!$connected) {
        $warning = error_get_last();
        throw new RedisException('no connection to ' . $host . ':' . $port . ($warning === null ? '' : ': ' . $warning['message']));
    }
    return $redis;
}

// phpredis answers a command it could not send (the store reset the connection) with false, as it
// answers a key not set, and PHP's stream says why in a notice; a reply lost on the way throws.
// Both are a lost connection, and are told as one: the notice throws.
function adorio_redis_sends_or_throws()
{
    static $set = false;
    if (!$set) {
        set_error_handler(function ($level, $message) {
            if (preg_match('/^Redis(?:Cluster)?::[A-Za-z]+\(\): Send of [0-9]+ bytes failed/', $message) === 1) {
                throw new RedisException($message);
            }
            return false;
        }, E_NOTICE);
        $set = true;
    }
}

// Whether the last command's failure was the store's own reply (the command was not carried out)
// rather than a connection lost (it may have been).
function adorio_redis_refused($redis)
{
    return $redis->getLastError() !== null;
}

// The script's reply. Called by its digest, sent whole only where the store does not hold it yet
// (or refuses to be asked by digest). An error reply throws, as a lost connection does.
function adorio_redis_script($redis, $script, $keys, $arguments)
{
    $redis->clearLastError();
    try {
        $reply = $redis->evalSha(sha1($script), array_merge($keys, $arguments), count($keys));
    } catch (RedisException $refused) {
        // phpredis throws on an error reply it does not know, such as NOPERM.
        if (!adorio_redis_refused($redis)) {
            throw $refused;
        }
        $reply = false;
    }
    $error = $redis->getLastError();
    if ($reply === false && $error !== null && (strpos($error, 'NOSCRIPT') === 0 || strpos($error, 'NOPERM') === 0)) {
        $redis->clearLastError();
        $reply = $redis->eval($script, array_merge($keys, $arguments), count($keys));
        $error = $redis->getLastError();
    }
    if ($reply === false && $error !== null) {
        throw new RedisException($error);
    }
    return $reply;
}

// The password, or the user and the password; null when the store asks for none.
function adorio_redis_credentials($config)
{
    if (!isset($config['password'])) {
        return null;
    }
    $password = (string) $config['password'];
    return isset($config['user']) ? array((string) $config['user'], $password) : $password;
}

// The host and port of the store, or of the primary the sentinels name, and whether that is the
// one this server found last ('kept'); $afresh: the sentinels are asked.
function adorio_redis_address($config, $afresh)
{
    if (!isset($config['sentinels'])) {
        $host = isset($config['host']) ? (string) $config['host'] : '127.0.0.1';
        return array('host' => $host, 'port' => isset($config['port']) ? (int) $config['port'] : 6379, 'kept' => false);
    }
    $folder = adorio_private_folder();
    $file = $folder === null ? null : $folder . '/primary-' . substr(hash('sha256', serialize(array($config['sentinels'], $config['master']))), 0, 16);
    $known = $afresh || $file === null ? false : @file_get_contents($file);
    if (is_string($known) && preg_match('/^(\S+) ([0-9]+)$/', $known, $address)) {
        return array('host' => $address[1], 'port' => (int) $address[2], 'kept' => true);
    }
    $primary = adorio_redis_sentinels_primary($config);
    if ($file !== null) {
        $temporary = $file . '.' . bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES));
        if (@file_put_contents($temporary, $primary['host'] . ' ' . $primary['port']) !== false) {
            @rename($temporary, $file);
        }
        @unlink($temporary);
    }
    return $primary;
}

// The primary as the first sentinel that answers names it.
function adorio_redis_sentinels_primary($config)
{
    if (!class_exists('RedisSentinel')) {
        throw new RedisException('phpredis has no RedisSentinel');
    }
    $reasons = array();
    foreach ($config['sentinels'] as $sentinel) {
        list($host, $port) = $sentinel;
        try {
            // A sentinel answers at once: one that is slow must not hold the others back.
            $asked = new RedisSentinel($host, (int) $port, ADORIO_REDIS_TIMEOUT_SECONDS, null, 0, ADORIO_REDIS_TIMEOUT_SECONDS);
            $primary = $asked->getMasterAddrByName($config['master']);
            if (is_array($primary) && count($primary) === 2) {
                return array('host' => (string) $primary[0], 'port' => (int) $primary[1], 'kept' => false);
            }
            $reasons[] = $host . ':' . $port . ' knows no primary ' . $config['master'];
        } catch (RedisException $silent) {
            $reasons[] = $host . ':' . $port . ': ' . $silent->getMessage();
        }
    }
    throw new RedisException('no sentinel named the primary: ' . implode('; ', $reasons));
}

function adorio_redis_database($config)
{
    return (string) (isset($config['database']) ? (int) $config['database'] : 0);
}
