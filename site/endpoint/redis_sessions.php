<?php
// The visitors' sessions on the same store, so that every web server of the site knows them. The
// votes are not in the session data but beside it, in a hash that each vote's script checks and
// changes with the count: nothing to lock, and a vote is taken whole or not at all. The data keeps
// what the site's own scripts, and sessions saved before, put there.
function adorio_redis_sessions($redis)
{
    $lifetime = adorio_session_lifetime();
    $quietly = function ($step, $otherwise) use ($redis) {
        try {
            return $step();
        } catch (Exception $lost) {
            adorio_redis_drop($redis, $lost);
            return $otherwise;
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
        function ($id) use ($redis, $quietly) {
            $data = $quietly(function () use ($redis, $id) {
                $data = $redis->get(adorio_redis_session_key($id));
                return is_string($data) ? $data : '';
            }, null);
            if ($data === null) {
                adorio_session_busy(true);
            }
            return (string) $data;
        },
        // A lost write loses no vote: the vote's own script keeps it, and keeps the session known.
        function ($id, $data) use ($redis, $quietly, $lifetime) {
            if (adorio_session_busy()) {
                return true;
            }
            $quietly(function () use ($redis, $id, $data, $lifetime) {
                $redis->setEx(adorio_redis_session_key($id), $lifetime, $data);
                $redis->expire(adorio_redis_votes_key($id), $lifetime);
            }, false);
            return true;
        },
        function ($id) use ($redis, $quietly) {
            $quietly(function () use ($redis, $id) {
                $redis->del(adorio_redis_session_key($id), adorio_redis_votes_key($id));
            }, false);
            return true;
        },
        // Every key of a session expires by itself.
        function () {
            return 0;
        },
        'adorio_new_session_id',
        // When the store cannot say, the visitor keeps the session: a new one would forget its votes.
        function ($id) use ($redis, $quietly) {
            $known = $quietly(function () use ($redis, $id) {
                return $redis->exists(adorio_redis_session_key($id), adorio_redis_votes_key($id)) > 0;
            }, null);
            if ($known === null) {
                adorio_session_busy(true);
            }
            return $known !== false;
        },
        function ($id, $data) use ($redis, $quietly, $lifetime) {
            $quietly(function () use ($redis, $id, $lifetime) {
                $redis->expire(adorio_redis_session_key($id), $lifetime);
                $redis->expire(adorio_redis_votes_key($id), $lifetime);
            }, false);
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
