<?php
// The shared store on a Redis Cluster, through phpredis's RedisCluster. A vote is one script in
// one slot: each button's keys share a hash tag made from a digest of its id (so that no brace in
// an id can move them), and hold its count, the time it was first counted (the order of ?counts)
// and each session's vote on it. A session's data has a tag of its own. ?counts gathers every
// master's buttons.

// How often a vote on a slot that is moving between masters is tried again before it fails.
const ADORIO_REDIS_CLUSTER_RETRY_MICROSECONDS = 50000;
const ADORIO_REDIS_CLUSTER_TAG_HEX = 16;
const ADORIO_REDIS_CLUSTER_TAG = '/^adorio:\{b:[0-9a-f]{16}\}$/';

final class AdorioRedisClusterStore implements AdorioStore
{
    use AdorioRedisRequest;

    // Connected, the count file brought in on first use, and the visitor's session read; throws
    // when the store cannot serve. A kept connection that a master closed meanwhile is given one
    // more try on a new one: reading changes nothing.
    public function open()
    {
        $id = adorio_cookie_session();
        try {
            $this->redis = adorio_redis_cluster_connect($this->config, true);
            $imported = $this->call(function ($redis) {
                return $redis->exists(adorio_redis_key('imported'));
            });
        } catch (RedisException $closed) {
            if ($this->redis === null) {
                throw $closed;
            }
            $this->close();
            $this->redis = adorio_redis_cluster_connect($this->config, false);
            $imported = $this->call(function ($redis) {
                return $redis->exists(adorio_redis_key('imported'));
            });
        }
        if (!$imported && !$this->call(function ($redis) {
            return adorio_redis_import($redis, 'adorio_redis_cluster_import_file');
        })) {
            throw new RedisException('the count file was not imported');
        }
        if ($id !== null) {
            $this->read($id);
        }
    }

    // The command's reply; a failure, of the cluster or of the command, throws RedisException.
    private function call($command)
    {
        return adorio_redis_cluster_call($this->redis, $command);
    }

    private function read($id)
    {
        $data = $this->call(function ($redis) use ($id) {
            return $redis->get(adorio_redis_cluster_session_key($id));
        });
        $this->session = array('id' => $id, 'known' => is_string($data), 'data' => is_string($data) ? $data : '');
    }

    public function sendCounts()
    {
        $redis = $this->redis;
        $counts = $this->call(function () use ($redis) {
            return adorio_redis_cluster_counts($redis);
        });
        header('Content-Type: text/plain');
        header('Cache-Control: no-store');
        $text = '';
        foreach ($counts as $record) {
            $text .= adorio_record($record[0], $record[1]);
        }
        echo $text;
    }

    // The votes live in their buttons' slots, and in the session's data, which is written each time
    // so that the session stays known and its votes with it.
    public function renewed()
    {
        return false;
    }

    public function unchanged($id, $data)
    {
        return false;
    }

    public function sessionKeys($id)
    {
        return array(adorio_redis_cluster_session_key($id));
    }

    // The connection, for the session's commands; null once dropped.
    public function selected()
    {
        return $this->redis;
    }

    // As on one Redis, a vote whose reply is lost is looked up by its token in the votes beside
    // its count. One refused while its slot moves between masters is tried again: it was not
    // carried out.
    public function vote($id, $undo)
    {
        $keys = adorio_redis_cluster_vote_keys($id, session_id());
        $token = bin2hex(random_bytes(ADORIO_TEMP_RANDOM_BYTES));
        $lifetime = (string) adorio_session_lifetime();
        $arguments = array('0', $id, $undo ? '-1' : '1', adorio_session_vote($id), $lifetime, $token);
        $deadline = $_SERVER['REQUEST_TIME_FLOAT'] + ADORIO_REDIS_LOOKUP_SECONDS;
        while (true) {
            try {
                $reply = $this->call(function ($redis) use ($keys, $arguments) {
                    return adorio_redis_script($redis, adorio_redis_cluster_vote_script(), $keys, $arguments);
                });
                break;
            } catch (RedisException $failed) {
                $moving = strpos($failed->getMessage(), 'TRYAGAIN') === 0 || strpos($failed->getMessage(), 'ASK') === 0;
                if ($moving && microtime(true) + ADORIO_REDIS_REPLY_SECONDS < $deadline) {
                    usleep(ADORIO_REDIS_CLUSTER_RETRY_MICROSECONDS);
                    continue;
                }
                if ($this->redis !== null && adorio_redis_refused($this->redis)) {
                    throw $failed;
                }
                $this->drop($failed);
                $reply = $this->lostReply($keys[1], $id, $token, $lifetime, $deadline);
                break;
            }
        }
        // The vote beside its count lives a session's lifetime after it was cast; the session's
        // data, renewed on every request, keeps it beyond that.
        if ($reply !== null && $reply !== ADORIO_REDIS_WITHDRAWN) {
            adorio_session_record($id, adorio_vote_word($undo));
        }
        if ($reply === ADORIO_REDIS_REFUSED) {
            return ADORIO_REFUSED;
        }
        return is_string($reply) ? $reply : ADORIO_NOT_UPDATED;
    }

    // The reply of the vote with this token when it was counted, else ADORIO_REDIS_WITHDRAWN; null
    // when the store could not be asked in time.
    private function lostReply($votes, $id, $token, $lifetime, $deadline)
    {
        $arguments = array('0', $id, $token, $lifetime);
        while (true) {
            try {
                $redis = adorio_redis_cluster_connect($this->config, false);
                $reply = adorio_redis_cluster_call($redis, function ($redis) use ($votes, $arguments) {
                    return adorio_redis_script($redis, adorio_redis_lookup_script(), array($votes), $arguments);
                });
                $redis->close();
                if ($reply === ADORIO_REDIS_WITHDRAWN) {
                    adorio_redis_log($this->config, 'the vote was not counted, its reply lost: withdrawn');
                }
                return $reply;
            } catch (RedisException $lost) {
                if (microtime(true) + ADORIO_REDIS_TIMEOUT_SECONDS >= $deadline) {
                    adorio_redis_log($this->config, 'whether the vote was counted is not known: ' . $lost->getMessage());
                    return null;
                }
            }
            usleep(ADORIO_REDIS_LOOKUP_RETRY_MICROSECONDS);
        }
    }

    public function withinAddressLimit($id, $key, $limit)
    {
        if ($this->redis === null) {
            return null;
        }
        $votes = adorio_redis_cluster_vote_keys($id, session_id());
        $keys = array(adorio_redis_cluster_tag($id) . ':limit:' . $key, $votes[1]);
        return adorio_redis_address_slot($this->redis, $keys, $id, $limit);
    }

    private function close()
    {
        $this->closeConnection();
    }
}

// The seeds are asked for the cluster's map of slots, which a worker keeps between requests;
// a master that moved a slot tells so (MOVED, ASK), and phpredis follows.
function adorio_redis_cluster_connect($config, $persistent)
{
    if (!class_exists('RedisCluster')) {
        throw new RedisException('phpredis has no RedisCluster');
    }
    ini_set('redis.clusters.cache_slots', '1');
    // As on one Redis: a dead kept connection fails its command, and a lost reply is looked up.
    ini_set('redis.pconnect.echo_check_liveness', '0');
    adorio_redis_sends_or_throws();
    $seeds = array();
    foreach ($config['cluster'] as $seed) {
        list($host, $port) = $seed;
        $seeds[] = (strpos($host, ':') === false ? $host : '[' . $host . ']') . ':' . (int) $port;
    }
    try {
        $redis = new RedisCluster(null, $seeds, ADORIO_REDIS_TIMEOUT_SECONDS, ADORIO_REDIS_REPLY_SECONDS, $persistent, adorio_redis_credentials($config));
    } catch (RedisClusterException $unreachable) {
        throw new RedisException('no connection to the cluster: ' . $unreachable->getMessage());
    }
    $redis->setOption(RedisCluster::OPT_SLAVE_FAILOVER, RedisCluster::FAILOVER_NONE);
    $redis->setOption(RedisCluster::OPT_SCAN, RedisCluster::SCAN_RETRY);
    return $redis;
}

// $command($redis)'s reply; the cluster's own failures throw as RedisException, as a single
// Redis's do.
function adorio_redis_cluster_call($redis, $command)
{
    try {
        return $command($redis);
    } catch (RedisClusterException $failed) {
        throw new RedisException($failed->getMessage());
    }
}

// The hash tag of a button's keys: a digest of the id, so that the id's own bytes never choose it.
function adorio_redis_cluster_tag($id)
{
    return adorio_redis_key('{b:' . substr(hash('sha256', $id), 0, ADORIO_REDIS_CLUSTER_TAG_HEX) . '}');
}

// The button's hash (each id's count, and under "|" and the id the time it was first counted), and
// the session's votes on it.
function adorio_redis_cluster_vote_keys($id, $session)
{
    $tag = adorio_redis_cluster_tag($id);
    return array($tag, $tag . ':votes:' . $session);
}

// Session ids hold no brace: the id is its own tag.
function adorio_redis_cluster_session_key($id)
{
    return adorio_redis_key('{s:' . $id . '}:session');
}

// The vote of one Redis on the button's hash, its first count stamped with the master's clock.
function adorio_redis_cluster_vote_script()
{
    return <<<'LUA'
local counts, votes = KEYS[1], KEYS[2]
local function renew()
  redis.call('EXPIRE', KEYS[2], ARGV[5])
end
local function first()
  local now = redis.call('TIME')
  redis.call('HSET', KEYS[1], ARGV[2], '1', '|' .. ARGV[2], now[1] .. string.rep('0', 6 - #now[2]) .. now[2])
end
-- No tally per day on a cluster: a day's hash holds every button, in no one button's slot.
local function tally() end
LUA . "\n" . adorio_redis_vote_steps();
}

// Every master's buttons: id, count text, in the order they were first counted (ids first
// counted in the same microsecond by their bytes), each once. A button whose slot moves to a
// master already scanned is missed by this read.
function adorio_redis_cluster_counts($redis)
{
    $records = array();
    $seen = array();
    foreach ($redis->_masters() as $master) {
        $iterator = null;
        while (($keys = $redis->scan($iterator, $master, adorio_redis_key('{b:*}'), ADORIO_REDIS_BATCH)) !== false) {
            foreach ($keys as $key) {
                if (!preg_match(ADORIO_REDIS_CLUSTER_TAG, $key) || isset($seen[$key])) {
                    continue;
                }
                $seen[$key] = true;
                $fields = $redis->hGetAll($key);
                if (!is_array($fields)) {
                    throw new RedisException('the counts of ' . $key . ' were not read');
                }
                foreach ($fields as $field => $count) {
                    $field = (string) $field;
                    if ($field[0] !== '|' && isset($fields['|' . $field])) {
                        $records[] = array((int) $fields['|' . $field], $field, $count);
                    }
                }
            }
        }
    }
    usort($records, function ($one, $other) {
        return $one[0] === $other[0] ? strcmp($one[1], $other[1]) : ($one[0] < $other[0] ? -1 : 1);
    });
    return array_map(function ($record) {
        return array($record[1], $record[2]);
    }, $records);
}

// One record into its button's hash; its stamp is its place in the file, before every vote's.
function adorio_redis_cluster_import_script()
{
    return <<<'LUA'
if redis.call('HSETNX', KEYS[1], ARGV[1], ARGV[2]) == 1 then
  redis.call('HSET', KEYS[1], '|' .. ARGV[1], ARGV[3])
end
return 1
LUA;
}

// The lease on the import's lock renewed while it is still this import's.
function adorio_redis_renew_lock_script()
{
    return "if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end\nredis.call('PEXPIRE', KEYS[1], ARGV[2])\nreturn 1";
}

// The records one by one, as each button lives in a slot of its own; the first record of an id
// counts, so that an import cut short is done again without harm. False when the file cannot be
// read or the lock was lost.
function adorio_redis_cluster_import_file($redis, $lock, $token)
{
    $records = adorio_redis_records();
    if ($records === null) {
        return false;
    }
    $place = 0;
    foreach ($records as $id => $count) {
        $id = (string) $id;
        if ($place % ADORIO_REDIS_BATCH === 0
            && $redis->eval(adorio_redis_renew_lock_script(), array($lock, $token, (string) ADORIO_REDIS_IMPORT_LOCK_MILLISECONDS), 1) !== 1) {
            return false;
        }
        if ($redis->eval(adorio_redis_cluster_import_script(), array(adorio_redis_cluster_tag($id), $id, $count, (string) $place), 1) !== 1) {
            return false;
        }
        $place += 1;
    }
    return $redis->set(adorio_redis_key('imported'), '1') === true;
}
