<?php
// The shared store: Redis, through phpredis. The counts are a hash of id to count text and a
// list of the ids in the order they were first counted.

final class AdorioRedisStore implements AdorioStore
{
    private $config;
    // Null until connected.
    private $redis = null;

    public function __construct($config)
    {
        $this->config = $config;
    }

    // Connected, with the count file brought in on first use; throws when the store cannot serve.
    public function open()
    {
        $this->redis = adorio_redis_connect($this->config);
        if (!adorio_redis_import($this->redis)) {
            throw new RedisException('the count file was not imported');
        }
    }

    public function sendCounts()
    {
        adorio_redis_send_counts($this->redis);
    }

    public function keepSessions()
    {
        adorio_redis_sessions($this->redis);
    }

    public function vote($id, $undo)
    {
        return adorio_redis_vote($this->redis, $this->config, $id, $undo);
    }

    public function drop($failure)
    {
        if ($this->redis === null) {
            adorio_log_store_failure($failure);
        } else {
            adorio_redis_drop($this->redis, $failure);
        }
    }
}

function adorio_redis_key($name)
{
    return 'adorio:' . $name;
}

function adorio_log_store_failure($failure)
{
    error_log('adorio: the shared store failed: ' . $failure->getMessage());
}

// A kept connection whose command failed may still receive that command's reply, which the next
// command on it would take for its own.
function adorio_redis_drop($redis, $failure)
{
    adorio_log_store_failure($failure);
    try {
        $redis->close();
    } catch (Exception $closed) {
        // Gone already.
    }
}

// $persistent: kept open by the worker between requests, as connecting costs more than a vote.
function adorio_redis_connect($config, $persistent = true, $replySeconds = ADORIO_REDIS_REPLY_SECONDS)
{
    if (!class_exists('Redis')) {
        throw new Exception('phpredis is not installed');
    }
    $redis = new Redis();
    $host = adorio_redis_host($config);
    $tls = !empty($config['tls']);
    $address = $tls ? 'tls://' . (strpos($host, ':') === false ? $host : '[' . $host . ']') : $host;
    $context = $tls ? array('stream' => array('verify_peer' => true, 'verify_peer_name' => true)) : array();
    $port = adorio_redis_port($config);
    // A kept connection stays signed in: one kept for other credentials must never serve these.
    $credentials = adorio_redis_credentials($config);
    $kept = 'adorio-' . hash('sha256', serialize($credentials));
    // A failed TLS handshake is also told as warnings: its reason goes into the exception instead.
    error_clear_last();
    $connected = $persistent
        ? @$redis->pconnect($address, $port, ADORIO_REDIS_TIMEOUT_SECONDS, $kept, 0, $replySeconds, $context)
        : @$redis->connect($address, $port, ADORIO_REDIS_TIMEOUT_SECONDS, null, 0, $replySeconds, $context);
    if (!$connected) {
        $warning = error_get_last();
        throw new RedisException('no connection to ' . $host . ':' . $port . ($warning === null ? '' : ': ' . $warning['message']));
    }
    if ($credentials !== null && !$redis->auth($credentials)) {
        throw new RedisException('the store refused the user or password');
    }
    if (!$redis->select(adorio_redis_database($config))) {
        throw new RedisException('no such database');
    }
    return $redis;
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

function adorio_redis_host($config)
{
    return isset($config['host']) ? (string) $config['host'] : '127.0.0.1';
}

function adorio_redis_port($config)
{
    return isset($config['port']) ? (int) $config['port'] : 6379;
}

function adorio_redis_database($config)
{
    return isset($config['database']) ? (int) $config['database'] : 0;
}

// One like or undo as one step on the server: the session's check and record of the vote, and the
// count with the count file's rules (a new id joins the end with 1, an undo of an id without a
// count takes nothing back, a count is a step of one on its decimal text, of any length). Replies
// the count, or 0 when the session refuses. The session's hash also keeps this request's
// token and reply, so that a reply lost on the way can be looked up.
function adorio_redis_vote_script()
{
    return <<<'LUA'
local vote = ARGV[2] == '-1' and 'liked' or 'unliked'
local last = redis.call('HGET', KEYS[3], ARGV[1]) or ARGV[3]
if last == vote then return 0 end
local function tally()
  redis.call('HINCRBY', KEYS[4], (ARGV[2] == '-1' and '-' or '+') .. ARGV[1], 1)
  redis.call('EXPIRE', KEYS[4], ARGV[6])
end
local function answer(reply)
  redis.call('HSET', KEYS[3], ARGV[1], vote, '', ARGV[5] .. ':' .. reply)
  redis.call('EXPIRE', KEYS[3], ARGV[4])
  return reply
end
local count = redis.call('HGET', KEYS[1], ARGV[1])
if not count then
  if ARGV[2] == '-1' then return answer('0') end
  redis.call('HSET', KEYS[1], ARGV[1], '1')
  redis.call('RPUSH', KEYS[2], ARGV[1])
  tally()
  return answer('1')
end
local function raised(digits)
  local kept = #digits
  while kept > 0 and digits:sub(kept, kept) == '9' do kept = kept - 1 end
  if kept == 0 then return '1' .. string.rep('0', #digits) end
  return digits:sub(1, kept - 1) .. string.char(digits:byte(kept) + 1) .. string.rep('0', #digits - kept)
end
local function lowered(digits)
  local kept = #digits
  while digits:sub(kept, kept) == '0' do kept = kept - 1 end
  local result = (digits:sub(1, kept - 1) .. string.char(digits:byte(kept) - 1) .. string.rep('9', #digits - kept)):gsub('^0+', '')
  if result == '' then return '0' end
  return result
end
local negative = count:sub(1, 1) == '-'
local digits = negative and count:sub(2) or count
local down = ARGV[2] == '-1'
local new
if negative == down then
  new = (negative and '-' or '') .. raised(digits)
elseif digits == '0' then
  new = down and '-1' or '1'
else
  local smaller = lowered(digits)
  new = (negative and smaller ~= '0') and ('-' .. smaller) or smaller
end
redis.call('HSET', KEYS[1], ARGV[1], new)
tally()
return answer(new)
LUA;
}

// A vote whose reply is lost on the way may have been counted: a new connection asks the
// session's hash whether this request's token is the last one it holds.
function adorio_redis_vote($redis, $config, $id, $undo)
{
    $session = session_id();
    $keys = array(adorio_redis_key('counts'), adorio_redis_key('order'), adorio_redis_votes_key($session), adorio_redis_day_key(adorio_today()));
    $token = bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES));
    $lifetime = (string) adorio_session_lifetime();
    $arguments = array($id, $undo ? '-1' : '1', adorio_session_vote($id), $lifetime, $token, adorio_redis_day_seconds());
    try {
        $reply = $redis->eval(adorio_redis_vote_script(), array_merge($keys, $arguments), count($keys));
    } catch (Exception $lost) {
        adorio_redis_drop($redis, $lost);
        $reply = adorio_redis_lost_reply($config, $keys[2], $token);
    }
    if ($reply === 0) {
        return ADORIO_REFUSED;
    }
    if (!is_string($reply)) {
        error_log('adorio: the shared store did not count the vote: ' . $redis->getLastError());
        return ADORIO_NOT_UPDATED;
    }
    return $reply;
}

// The reply of the vote with this token, when it was counted; null when it was not, or when the
// store cannot say.
function adorio_redis_lost_reply($config, $votes, $token)
{
    try {
        $redis = adorio_redis_connect($config, false, ADORIO_REDIS_TIMEOUT_SECONDS);
        $last = $redis->hGet($votes, '');
        $redis->close();
    } catch (Exception $lost) {
        adorio_log_store_failure($lost);
        return null;
    }
    $prefix = $token . ':';
    return is_string($last) && strncmp($last, $prefix, strlen($prefix)) === 0 ? substr($last, strlen($prefix)) : null;
}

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
// store, so that changing stores keeps the counts. False when it could not be done.
function adorio_redis_import($redis)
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
    $done = $redis->exists($imported) || adorio_redis_import_file($redis, $lock, $token);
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

// Reads the count file as a vote reads it, a line at a time, and sends it in batches, so that
// no more than the file itself is held in memory. False when the file cannot be read or the
// lock was lost.
function adorio_redis_import_file($redis, $lock, $token)
{
    $path = adorio_count_path();
    $content = $path === null ? '' : adorio_read_counts($path);
    if ($content === null) {
        return false;
    }
    $keys = array(adorio_redis_key('import:counts'), adorio_redis_key('import:order'));
    $lease = array('lock' => $lock, 'token' => $token, 'milliseconds' => (string) ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS);
    $redis->del($keys);
    $batch = array();
    $first = adorio_records_start($content);
    // Empty lines hold no record, so any run of line ends may split the lines.
    for ($line = strtok($content, "\r\n"); $line !== false; $line = strtok("\r\n")) {
        $line = $first > 0 ? substr($line, $first) : $line;
        $first = 0;
        $comma = strpos($line, ',');
        $id = $comma === false ? $line : substr($line, 0, $comma);
        if ($id === '') {
            continue;
        }
        array_push($batch, $id, $comma === false ? '0' : adorio_read_count($line, $comma + 1));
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
