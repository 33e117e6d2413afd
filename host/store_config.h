// The shared store a published site may count on instead of its count file:
// the address given to publish --store, and the files that name it beside
// the endpoint.
#pragma once

#include <filesystem>
#include <string>

namespace host {

struct RedisStore {
  std::string host;
  int port = 6379;
  int database = 0;
};

// Reads "redis://HOST:PORT[/DB]". HOST is a name or an IPv4 address, or an
// IPv6 address in brackets. Throws std::invalid_argument saying what is wrong.
RedisStore ParseStoreAddress(const std::string& address);

// Writes adorio_config.php (read by the endpoint) and .htaccess (which lets
// Apache serve adorio_db.txt from the store) into the publish folder.
// Throws std::runtime_error when a file cannot be written.
void WriteStoreConfig(const std::filesystem::path& folder, const RedisStore& store);

}  // namespace host
