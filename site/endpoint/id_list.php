<?php
// The ids of the site's buttons, written beside the endpoint at publishing (a PHP file returning an
// array of id to true), so that nobody can fill the count file with ids no button has. An endpoint
// without the list (copied by hand) takes every id.

const ADORIO_ID_LIST_FILE = 'adorio_ids.php';

// Whether the id may be counted. A list that is there but cannot be read takes no id: its owner
// asked for one.
function adorio_id_listed($id)
{
    $path = adorio_path(ADORIO_ID_LIST_FILE);
    if (!file_exists($path) && !is_link($path)) {
        return true;
    }
    if (!is_file($path) || !is_readable($path)) {
        return false;
    }
    try {
        $ids = include $path;
    } catch (Throwable $broken) {
        return false;
    }
    return is_array($ids) && isset($ids[$id]);
}
