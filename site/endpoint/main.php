<?php
// The reply is the whole body: no warning or notice may ever stand before it. Last, so that every
// constant, function and class above is there.
ini_set('display_errors', '0');
echo adorio_reply(adorio_config());
