<?php
// The reply is the whole body: no warning or notice may ever stand before it. Last, so that every
// constant, function and class above is there.
ini_set('display_errors', '0');
echo adorio_reply(adorio_config());
// What a vote leaves for after the count file's lock (closing the file a rewrite replaced, the
// tally per day) waits for no visitor where the server can send the reply first.
if (function_exists('fastcgi_finish_request')) {
    fastcgi_finish_request();
    adorio_keep_leading();
}
adorio_after_lock();
