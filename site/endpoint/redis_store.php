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
