<?php
// The visitors' sessions on the same store, so that every web server of the site knows them. The
// votes are not in the session data but beside it, in a hash that each vote's script checks and
// changes with the count: nothing to lock, and a vote is taken whole or not at all. The data keeps
// what the site's own scripts, and sessions saved before, put there. The session is read when the
// store is opened and renewed by the vote's script, so that a vote costs no command of its own.
function adorio_redis_sessions($store)
{
    $lifetime = adorio_session_lifetime();
    // A connection dropped by the vote is not asked again: the vote's script keeps the session.
    $quietly = function ($step) use ($store) {
        try {
            $redis = $store->selected();
            if ($redis !== null) {
                $step($redis);
            }
        } catch (RedisException $lost) {
            $store->drop($lost);
        }
    };
    session_set_save_handler(
        function () {
            return true;
        },
        function () {
            return true;
        },
        // A session the store cannot give is busy: the vote fails, and nothing is written over it.
        function ($id) use ($store) {
            $session = $store->session($id);
            if ($session === null) {
                adorio_session_busy(true);
                return '';
            }
            return $session['data'];
        },
        // A lost write loses no vote: the vote's own script keeps it, and keeps the session known.
        function ($id, $data) use ($store, $quietly, $lifetime) {
            if (!adorio_session_busy() && !$store->unchanged($id, $data)) {
                $quietly(function ($redis) use ($store, $id, $data, $lifetime) {
                    $keys = $store->sessionKeys($id);
                    $redis->setEx(array_shift($keys), $lifetime, $data);
                    foreach ($keys as $key) {
                        $redis->expire($key, $lifetime);
                    }
                });
            }
            return true;
        },
        function ($id) use ($store, $quietly) {
            $quietly(function ($redis) use ($store, $id) {
                foreach ($store->sessionKeys($id) as $key) {
                    $redis->del($key);
                }
            });
            return true;
        },
        // Every key of a session expires by itself.
        function () {
            return 0;
        },
        function () use ($store) {
            $id = adorio_new_session_id();
            $store->created($id);
            return $id;
        },
        // When the store cannot say, the visitor keeps the session: a new one would forget its votes.
        function ($id) use ($store) {
            $session = $store->session($id);
            if ($session === null) {
                adorio_session_busy(true);
            }
            return $session === null || $session['known'];
        },
        function ($id, $data) use ($store, $quietly, $lifetime) {
            if (!$store->renewed()) {
                $quietly(function ($redis) use ($store, $id, $lifetime) {
                    foreach ($store->sessionKeys($id) as $key) {
                        $redis->expire($key, $lifetime);
                    }
                });
            }
            return true;
        }
    );
}

function adorio_redis_session_key($id)
{
    return adorio_redis_key('session:' . $id);
}

function adorio_redis_votes_key($id)
{
    return adorio_redis_key('votes:' . $id);
}
