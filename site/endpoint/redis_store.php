<?php
// The shared store: Redis, through phpredis. The counts are a hash of id to count text and a
// list of the ids in the order they were first counted; each vote is one script on the server,
// called by its digest, and the session is read with the check of the store in one more.

// A reply lost on the way is looked up, on fresh connections, until this long after the request
// began: a store restarted or paused for a few seconds still tells whether it counted the vote,
// and the visitor still has the answer before the client gives up at 10 s.
const ADORIO_REDIS_LOOKUP_SECONDS = 6;
const ADORIO_REDIS_LOOKUP_RETRY_MICROSECONDS = 100000;
// Replies of scripts that are not counts.
const ADORIO_REDIS_REFUSED = 0;
const ADORIO_REDIS_WITHDRAWN = -1;
const ADORIO_LOG_WORKER_FILES = 1024;
// The longest a vote waits for a replica to have it.
const ADORIO_REDIS_WAIT_MILLISECONDS = 500;

// What each Redis store keeps of a request: its configuration, its connection and the visitor's
// session; the store reads a session with read($id) and closes with close().
trait AdorioRedisRequest
{
    private $config;
    // Null until connected.
    private $redis = null;
    // The visitor's session as the store held it when opened, or read since: id, whether known, its
    // data.
    private $session = null;

    public function __construct($config)
    {
        $this->config = $config;
    }

    public function keepSessions()
    {
        adorio_redis_sessions($this);
    }

    // The session as read when the store was opened, or on a new read; null when the store cannot
    // say.
    public function session($id)
    {
        if ($this->session === null || $this->session['id'] !== $id) {
            try {
                $this->read($id);
            } catch (RedisException $lost) {
                $this->drop($lost);
                return null;
            }
        }
        return $this->session;
    }

    // A session the server has just made up: nothing to read.
    public function created($id)
    {
        $this->session = array('id' => $id, 'known' => false, 'data' => '');
    }

    public function drop($failure)
    {
        adorio_redis_log($this->config, $failure->getMessage());
        $this->close();
    }

    // A kept connection whose command failed may still receive that command's reply, which the
    // next command on it would take for its own.
    private function closeConnection()
    {
        if ($this->redis === null) {
            return;
        }
        try {
            $this->redis->close();
        } catch (Exception $closed) {
            // Gone already.
        }
        $this->redis = null;
    }
}

// The session id of the visitor's cookie; null without one that PHP would take.
function adorio_cookie_session()
{
    $cookie = session_name();
    return isset($_COOKIE[$cookie]) && is_string($_COOKIE[$cookie]) && preg_match(ADORIO_SESSION_ID, $_COOKIE[$cookie]) ? $_COOKIE[$cookie] : null;
}

final class AdorioRedisStore implements AdorioStore
{
    use AdorioRedisRequest;

    // The session's keys were given a new lifetime by the vote's script.
    private $renewed = false;
    private $selected = false;

    // Connected, the count file brought in on first use, and the visitor's session read; throws
    // when the store cannot serve. A kept connection that the store closed meanwhile (a restart)
    // is given one more try on a new one: the script that reads changes nothing.
    public function open()
    {
        $id = adorio_cookie_session();
        try {
            $this->redis = adorio_redis_connect($this->config);
            $opened = $this->openScript($id);
        } catch (RedisException $closed) {
            if ($this->redis === null || adorio_redis_refused($this->redis)) {
                throw $closed;
            }
            $this->close();
            $this->redis = adorio_redis_connect($this->config, true, ADORIO_REDIS_REPLY_SECONDS, true);
            $opened = $this->openScript($id);
        }
        if ($opened[0] !== 1 && !adorio_redis_import($this->selected())) {
            throw new RedisException('the count file was not imported');
        }
        if ($id !== null) {
            $this->remember($id, $opened);
        }
    }

    // The session of the open script's reply.
    private function remember($id, $opened)
    {
        $this->session = array('id' => $id, 'known' => $opened[1] === 1, 'data' => is_string($opened[2]) ? $opened[2] : '');
    }

    private function openScript($id)
    {
        $keys = array(adorio_redis_key('imported'));
        if ($id !== null) {
            array_push($keys, adorio_redis_session_key($id), adorio_redis_votes_key($id));
        }
        return adorio_redis_script($this->redis, adorio_redis_open_script(), $keys, array(adorio_redis_database($this->config)));
    }

    private function read($id)
    {
        $this->remember($id, $this->openScript($id));
    }

    public function sendCounts()
    {
        adorio_redis_send_counts($this->selected());
    }

    public function renewed()
    {
        return $this->renewed;
    }

    // The session's data key first, then the keys that live as long as it does.
    public function sessionKeys($id)
    {
        return array(adorio_redis_session_key($id), adorio_redis_votes_key($id));
    }

    // Whether writing the session's data would change nothing: PHP writes an empty session
    // every time, which the vote's script has already kept alive.
    public function unchanged($id, $data)
    {
        return $this->renewed && $this->session !== null && $this->session['id'] === $id && $this->session['data'] === $data;
    }

    // The connection with the site's database chosen, for commands outside the scripts (which
    // choose it themselves); null once dropped.
    public function selected()
    {
        if ($this->redis !== null && !$this->selected) {
            if (!$this->redis->select(adorio_redis_database($this->config))) {
                throw new RedisException('no such database');
            }
            $this->selected = true;
        }
        return $this->redis;
    }

    // A vote whose reply is lost on the way may have been counted or may still be: the session's
    // hash tells, and a vote looked up before it ran is withdrawn there, so that it never counts.
    public function vote($id, $undo)
    {
        $session = session_id();
        $keys = array(adorio_redis_key('counts'), adorio_redis_key('order'), adorio_redis_votes_key($session), adorio_redis_session_key($session), adorio_redis_day_key(adorio_today()));
        $token = bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES));
        $lifetime = (string) adorio_session_lifetime();
        $arguments = array(adorio_redis_database($this->config), $id, $undo ? '-1' : '1', adorio_session_vote($id), $lifetime, $token, adorio_redis_day_seconds());
        try {
            $reply = $this->voteScript($keys, $arguments);
            $this->renewed = true;
        } catch (RedisException $lost) {
            if ($this->redis !== null && adorio_redis_refused($this->redis)) {
                throw $lost;
            }
            $this->drop($lost);
            $reply = $this->lostReply($keys[2], $id, $token, $lifetime);
        }
        if (is_string($reply)) {
            $this->replicated();
        }
        if ($reply === ADORIO_REDIS_REFUSED) {
            return ADORIO_REFUSED;
        }
        return is_string($reply) ? $reply : ADORIO_NOT_UPDATED;
    }

    // A primary that has become a replica refuses the vote, which is then taken to the primary the
    // sentinels name now.
    private function voteScript($keys, $arguments)
    {
        try {
            return adorio_redis_script($this->redis, adorio_redis_vote_script(), $keys, $arguments);
        } catch (RedisException $refused) {
            if (!isset($this->config['sentinels']) || strpos($refused->getMessage(), 'READONLY') !== 0) {
                throw $refused;
            }
            $this->close();
            $this->redis = adorio_redis_connect($this->config, true, ADORIO_REDIS_REPLY_SECONDS, true);
            return adorio_redis_script($this->redis, adorio_redis_vote_script(), $keys, $arguments);
        }
    }

    // Under sentinels, a counted vote is answered once a replica has it too, so that a failover
    // keeps it; one that no replica confirms in time is counted all the same, and answered so.
    private function replicated()
    {
        if (!isset($this->config['sentinels']) || $this->redis === null) {
            return;
        }
        try {
            $replicas = $this->redis->rawCommand('WAIT', '1', (string) ADORIO_REDIS_WAIT_MILLISECONDS);
            if ($replicas === 0) {
                $this->log('no replica had the vote within ' . ADORIO_REDIS_WAIT_MILLISECONDS . ' ms');
            }
        } catch (RedisException $lost) {
            $this->drop($lost);
        }
    }

    // The reply of the vote with this token when it was counted, else ADORIO_REDIS_WITHDRAWN; null
    // when the store could not be asked in time.
    private function lostReply($votes, $id, $token, $lifetime)
    {
        $deadline = $_SERVER['REQUEST_TIME_FLOAT'] + ADORIO_REDIS_LOOKUP_SECONDS;
        $arguments = array(adorio_redis_database($this->config), $id, $token, $lifetime);
        while (true) {
            try {
                $redis = adorio_redis_connect($this->config, false, ADORIO_REDIS_TIMEOUT_SECONDS, true);
                $reply = adorio_redis_script($redis, adorio_redis_lookup_script(), array($votes), $arguments);
                $redis->close();
                if ($reply === ADORIO_REDIS_WITHDRAWN) {
                    $this->log('the vote was not counted, its reply lost: withdrawn');
                }
                return $reply;
            } catch (RedisException $lost) {
                if (microtime(true) + ADORIO_REDIS_TIMEOUT_SECONDS >= $deadline) {
                    $this->log('whether the vote was counted is not known: ' . $lost->getMessage());
                    return null;
                }
            }
            usleep(ADORIO_REDIS_LOOKUP_RETRY_MICROSECONDS);
        }
    }

    public function withinAddressLimit($id, $key, $limit)
    {
        try {
            $redis = $this->selected();
        } catch (RedisException $lost) {
            $this->drop($lost);
            return null;
        }
        $keys = array(adorio_redis_key('limit:' . $key), adorio_redis_votes_key(session_id()));
        return adorio_redis_address_slot($redis, $keys, $id, $limit);
    }

    private function close()
    {
        $this->closeConnection();
        $this->selected = false;
    }

    private function log($reason)
    {
        adorio_redis_log($this->config, $reason);
    }
}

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

// A folder only this server's user may change, for what a worker keeps between requests; null
// where there is none.
function adorio_private_folder()
{
    static $folder = null;
    if ($folder === null) {
        $user = function_exists('posix_geteuid') ? posix_geteuid() : substr(hash('sha256', __FILE__), 0, 16);
        $folder = sys_get_temp_dir() . '/adorio-' . $user;
        if (!@is_dir($folder)) {
            @mkdir($folder, 0700);
        }
    }
    // Quietly: open_basedir may keep the temporary folder out of reach.
    $kept = @is_dir($folder) && !@is_link($folder) && (@fileperms($folder) & 0077) === 0 && @is_writable($folder);
    return $kept ? $folder : null;
}

// Whether this worker has logged nothing yet in this second. The last second is kept in the
// modification time of a file of the worker's own; without the folder every failure is logged.
function adorio_log_now()
{
    $folder = adorio_private_folder();
    if ($folder === null) {
        return true;
    }
    $now = time();
    // Workers whose numbers meet here share a second: fewer lines, and no file left per worker.
    $file = $folder . '/log-' . (getmypid() % ADORIO_LOG_WORKER_FILES);
    clearstatcache(true, $file);
    if (@filemtime($file) === $now) {
        return false;
    }
    @touch($file, $now);
    return true;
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

// Each script chooses the site's database itself, so that a kept connection needs no SELECT of
// its own (a script's choice does not outlast it).
const ADORIO_REDIS_SELECT = "if ARGV[1] ~= '0' then redis.call('SELECT', ARGV[1]) end\n";

// Whether the count file was brought in, and, for the visitor's session, whether the store knows
// it and its data: {imported, known, data}.
function adorio_redis_open_script()
{
    return ADORIO_REDIS_SELECT . <<<'LUA'
local imported = redis.call('EXISTS', KEYS[1])
if not KEYS[2] then return {imported, 0, ''} end
local data = redis.call('GET', KEYS[2])
local known = (data or redis.call('EXISTS', KEYS[3]) == 1) and 1 or 0
return {imported, known, data or ''}
LUA;
}

// One like or undo as one step on the server: the session's check and record of the vote, and the
// count with the count file's rules (a new id joins the end with 1, an undo of an id without a
// count takes nothing back, a count is a step of one on its decimal text, of any length). Replies
// the count, 0 when the session refuses, -1 when the vote was withdrawn before it ran. The
// session's hash keeps, beside each id's last vote, that vote's token and reply under "|" and the
// id (which no id holds), so that a reply lost on the way can be looked up; the session's keys
// live on from here. Here the counts' hash, the order's list, the session's votes and its data are
// KEYS[1] to KEYS[4].
function adorio_redis_vote_script()
{
    return ADORIO_REDIS_SELECT . <<<'LUA'
local counts, votes = KEYS[1], KEYS[3]
local function renew()
  redis.call('EXPIRE', KEYS[3], ARGV[5])
  redis.call('EXPIRE', KEYS[4], ARGV[5])
end
local function first()
  redis.call('HSET', KEYS[1], ARGV[2], '1')
  redis.call('RPUSH', KEYS[2], ARGV[2])
end
local function tally()
  if redis.call('HINCRBY', KEYS[5], (ARGV[3] == '-1' and '-' or '+') .. ARGV[2], 1) == 1 then
    redis.call('EXPIRE', KEYS[5], ARGV[7])
  end
end
LUA . "\n" . adorio_redis_vote_steps();
}

// The vote on the names counts and votes, renew(), first() and tally() of the script before it.
function adorio_redis_vote_steps()
{
    return <<<'LUA'
if redis.call('HEXISTS', votes, '||' .. ARGV[6]) == 1 then return -1 end
local vote = ARGV[3] == '-1' and 'liked' or 'unliked'
local last = redis.call('HGET', votes, ARGV[2]) or ARGV[4]
if last == vote then
  renew()
  return 0
end
local function answer(reply)
  redis.call('HSET', votes, ARGV[2], vote, '|' .. ARGV[2], ARGV[6] .. ':' .. reply)
  renew()
  return reply
end
local count = redis.call('HGET', counts, ARGV[2])
if not count then
  if ARGV[3] == '-1' then return answer('0') end
  first()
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
local down = ARGV[3] == '-1'
local new
if negative == down then
  new = (negative and '-' or '') .. raised(digits)
elseif digits == '0' then
  new = down and '-1' or '1'
else
  local smaller = lowered(digits)
  new = (negative and smaller ~= '0') and ('-' .. smaller) or smaller
end
redis.call('HSET', counts, ARGV[2], new)
tally()
return answer(new)
LUA;
}

// The reply of the id's last vote in the session when it holds this token; else the token is
// withdrawn (-1), so that the vote, should it still reach the store, is never counted.
function adorio_redis_lookup_script()
{
    return ADORIO_REDIS_SELECT . <<<'LUA'
local last = redis.call('HGET', KEYS[1], '|' .. ARGV[2])
local prefix = ARGV[3] .. ':'
if last and last:sub(1, #prefix) == prefix then return last:sub(#prefix + 1) end
redis.call('HSET', KEYS[1], '||' .. ARGV[3], '1')
redis.call('EXPIRE', KEYS[1], ARGV[4])
return -1
LUA;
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
