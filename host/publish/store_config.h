// The shared store a published site may count on instead of its count file:
// the address given to publish --store, and the files that name it beside
// the endpoint.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

struct RedisStore {
  std::string host;
  int port = 6379;
  int database = 0;
};

// Reads "redis://HOST:PORT[/DB]". HOST is a name or an IPv4 address, or an
// IPv6 address in brackets. Throws std::invalid_argument saying what is wrong.
RedisStore ParseStoreAddress(const std::string& address);

// The files for the publish folder, as name and content: adorio_config.php
// (read by the endpoint) and .htaccess (which lets Apache serve adorio_db.txt
// from the store).
std::vector<std::pair<std::string, std::string>> StoreConfigFiles(const RedisStore& store);

}  // namespace host
