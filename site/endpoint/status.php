<?php
// ?status: whether the site can count, as "key: value" lines, without counting anything. Nothing
// secret: no path, address or password, only the store's kind and what the endpoint can reach.

function adorio_status_text($config, $redis)
{
    $lines = array('store' => $redis ? 'redis' : 'file');
    if ($redis) {
        $lines['store reachable'] = adorio_yes(adorio_redis_reachable($config));
    } else {
        $files = adorio_store_files();
        $lines['folder writable'] = adorio_yes(is_dir($files['folder']) && is_writable($files['folder']));
        $lines['count file'] = $files['count'] === null ? 'none yet' : (is_writable($files['count']) ? 'writable' : 'not writable');
    }
    $listed = adorio_path(ADORIO_ID_LIST_FILE);
    $lines['version'] = ADORIO_ENDPOINT_VERSION;
    $lines['id list'] = file_exists($listed) || is_link($listed) ? 'on' : 'off';
    $lines['address limit'] = isset($config['per_address']) && (int) $config['per_address'] > 0 ? 'on' : 'off';
    $text = '';
    foreach ($lines as $key => $value) {
        $text .= $key . ': ' . $value . "\n";
    }
    return $text;
}

function adorio_yes($yes)
{
    return $yes ? 'yes' : 'no';
}

// Connected and answering, on a connection of its own; why not is logged.
function adorio_redis_reachable($config)
{
    try {
        if (isset($config['cluster'])) {
            $cluster = adorio_redis_cluster_connect($config, false);
            foreach ($cluster->_masters() as $master) {
                adorio_redis_cluster_call($cluster, function ($redis) use ($master) {
                    return $redis->ping($master);
                });
            }
            $cluster->close();
            return true;
        }
        $redis = adorio_redis_connect_selected($config, false, ADORIO_REDIS_TIMEOUT_SECONDS);
        $redis->ping();
        $redis->close();
        return true;
    } catch (Exception $unreachable) {
        adorio_redis_log($config, $unreachable->getMessage());
        return false;
    }
}
