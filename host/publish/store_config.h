// The shared store a published site may count on instead of its count file:
// the address given to publish --store, and the files that name it beside
// the endpoint.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct RedisStore {
  std::string host;
  int port = 6379;
  int database = 0;
  std::optional<std::string> user;      // an ACL user; none is Redis's default user
  std::optional<std::string> password;  // none: the store asks for none
  bool tls = false;                     // rediss://: the connection is TLS, the server's certificate checked
};

// Reads "redis://[USER:PASSWORD@]HOST:PORT[/DB]", or "rediss://" for TLS.
// HOST is a name or an IPv4 address, or an IPv6 address in brackets; USER
// may be empty, and both may hold %XX escapes. Throws std::invalid_argument
// saying what is wrong.
RedisStore ParseStoreAddress(const std::string& address);

// The files for the publish folder, as name and content: adorio_config.php
// (read by the endpoint; the only file that holds the password).
std::vector<std::pair<std::string, std::string>> StoreConfigFiles(const RedisStore& store);

}  // namespace host
