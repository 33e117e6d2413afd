<?php
// Serves count files the way many web servers serve static files: cacheable for an hour.
// Everything else is served by the built-in server as usual.
$path = parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH);
if (basename($path) !== 'adorio_db.txt') {
    return false;
}
$file = $_SERVER['DOCUMENT_ROOT'] . $path;
if (!is_file($file)) {
    http_response_code(404);
    return true;
}
header('Content-Type: text/plain');
header('Cache-Control: max-age=3600');
readfile($file);
