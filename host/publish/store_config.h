// The shared store a published site may count on instead of its count file:
// the address given to publish --store, and the files that name it beside
// the endpoint.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/publish/address_limit.h"

namespace host {

// Beside the endpoint, which reads it when it is there.
inline constexpr const char* kConfigName = "adorio_config.php";

struct RedisServer {
  std::string host;
  int port = 6379;
};

struct RedisStore {
  std::string host;  // unused with sentinels or a cluster
  int port = 6379;
  int database = 0;
  std::optional<std::string> user;      // an ACL user; none is Redis's default user
  std::optional<std::string> password;  // none: the store asks for none
  bool tls = false;                     // rediss://: the connection is TLS, the server's certificate checked
  std::vector<RedisServer> sentinels;   // redis-sentinel://: asked for the primary, in turn
  std::string master;                   // the name the sentinels know the primary by
  std::vector<RedisServer> cluster;     // redis-cluster://: the seeds the cluster's map is asked from
};

// Reads "redis://[USER:PASSWORD@]HOST:PORT[/DB]", "rediss://" for TLS, or
// "redis-sentinel://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]/MASTER[/DB]", or
// "redis-cluster://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]".
// HOST is a name or an IPv4 address, or an IPv6 address in brackets; USER
// may be empty, and both may hold %XX escapes. Throws std::invalid_argument
// saying what is wrong.
RedisStore ParseStoreAddress(const std::string& address);

// The files for the publish folder, as name and content: adorio_config.php
// with the store or the limit (read by the endpoint; the only file that
// holds the password and the secret).
std::vector<std::pair<std::string, std::string>> StoreConfigFiles(const std::optional<RedisStore>& store,
                                                                  const std::optional<AddressLimit>& limit);

}  // namespace host
