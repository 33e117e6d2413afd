<?php
// The scripts each vote runs on Redis, the same for one Redis and for a cluster but for the
// keys they are given.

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
