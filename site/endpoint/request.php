<?php
// The request: its checks, and the reply that is its whole body.

// Where the counts and the visitors' votes are kept: the count file beside the endpoint, or the
// shared store the configuration names.
interface AdorioStore
{
    // The reply to the visitor's like or undo of the id, once the session is started and free.
    public function vote($id, $undo);

    // Whether a like of the id is within the limit of likes from the sender's network, whose key
    // it is: true (and the like is noted), false, or null when the store cannot say. A like the
    // session refuses anyway is within it and noted nowhere.
    public function withinAddressLimit($id, $key, $limit);
}

function adorio_reply($config)
{
    if ($_SERVER['REQUEST_METHOD'] === 'GET' && (isset($_GET['days']) || isset($_GET['status']))) {
        return adorio_owner_reply($config);
    }
    if (!isset($config['store']) || $config['store'] !== 'redis') {
        return adorio_vote(new AdorioFileStore(), $config);
    }
    $asksCounts = $_SERVER['REQUEST_METHOD'] === 'GET' && isset($_GET['counts']);
    $store = isset($config['cluster']) ? new AdorioRedisClusterStore($config) : new AdorioRedisStore($config);
    try {
        $store->open();
        if ($asksCounts) {
            $store->sendCounts();
            return '';
        }
        $store->keepSessions();
        $reply = adorio_vote($store, $config);
        session_write_close();
        return $reply;
    } catch (Exception $unreachable) {
        $store->drop($unreachable);
        // A failed count read must not be kept by a cache as an empty count file. One that fails
        // once records are sent ends after the last whole batch of them.
        if ($asksCounts) {
            if (headers_sent()) {
                return '';
            }
            http_response_code(503);
            header('Cache-Control: no-store');
            return '';
        }
        return ADORIO_NOT_UPDATED;
    }
}

function adorio_vote($store, $config)
{
    if (!adorio_same_origin() || !adorio_start_session()) {
        return ADORIO_INVALID;
    }
    $id = adorio_posted_id();
    if ($id === null || !adorio_id_listed($id)) {
        return ADORIO_INVALID;
    }
    $undo = array_key_exists('undo', $_POST);
    if (adorio_session_busy()) {
        return ADORIO_NOT_UPDATED;
    }
    $refusal = adorio_address_refusal($store, $config, $id, $undo);
    return $refusal === null ? $store->vote($id, $undo) : $refusal;
}

// A visitor's own click always comes from the page beside the endpoint; browsers that do not
// send the header (and other clients) are taken at their word.
function adorio_same_origin()
{
    $site = isset($_SERVER['HTTP_SEC_FETCH_SITE']) ? $_SERVER['HTTP_SEC_FETCH_SITE'] : 'none';
    return $site === 'same-origin' || $site === 'none';
}

function adorio_over_https()
{
    return isset($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== '' && strtolower($_SERVER['HTTPS']) !== 'off';
}

// The trimmed id, or null when the request carries none that a record and the session can hold.
function adorio_posted_id()
{
    if (!isset($_POST['id']) || !is_string($_POST['id'])) {
        return null;
    }
    $id = trim($_POST['id'], " \t\n\r\0\x0B");
    return adorio_usable_id($id) ? $id : null;
}

// Whether a record and the session can hold the id as posted: the readers of the count file skip
// a byte-order mark before the first record, so an id that begins with one would be read as
// another id.
function adorio_usable_id($id)
{
    return $id !== '' && strlen($id) <= ADORIO_MAX_ID_BYTES && strpbrk($id, ADORIO_ID_FORBIDDEN) === false
        && strncmp($id, ADORIO_BYTE_ORDER_MARK, strlen(ADORIO_BYTE_ORDER_MARK)) !== 0;
}
