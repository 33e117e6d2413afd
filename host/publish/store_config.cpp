#include "host/publish/store_config.h"

#include <stdexcept>

#include "host/project/record_fields.h"
#include "host/publish/php_text.h"

namespace host {
namespace {

constexpr std::string_view kScheme = "redis://";
constexpr std::string_view kTlsScheme = "rediss://";
constexpr std::string_view kSentinelScheme = "redis-sentinel://";
constexpr std::string_view kTlsSentinelScheme = "rediss-sentinel://";
constexpr std::string_view kClusterScheme = "redis-cluster://";
constexpr std::string_view kForm =
    "redis[s]://[USER:PASSWORD@]HOST:PORT[/DB], "
    "redis-sentinel://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]/MASTER[/DB] or "
    "redis-cluster://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]";
constexpr int kMaxPort = 65535;
constexpr int kMaxDatabase = 1 << 20;

// The host name goes into a PHP string: only characters that need no quoting.
bool IsHostName(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
    if (!plain) return false;
  }
  return true;
}

std::string Credentials(const RedisStore& store) {
  std::string entries;
  if (store.user) entries += ", 'user' => " + PhpString(*store.user);
  if (store.password) entries += ", 'password' => " + PhpString(*store.password);
  if (store.tls) entries += ", 'tls' => true";
  return entries;
}

std::string ServerList(const std::vector<RedisServer>& servers) {
  std::string list;
  for (const RedisServer& server : servers) {
    list +=
        (list.empty() ? "" : ", ") + std::string("array('") + server.host + "', " + std::to_string(server.port) + ")";
  }
  return "array(" + list + ")";
}

// Where the endpoint finds the store: the server itself, or the sentinels and the primary's name.
std::string Servers(const RedisStore& store) {
  if (store.sentinels.empty()) return "'host' => '" + store.host + "', 'port' => " + std::to_string(store.port);
  return "'sentinels' => " + ServerList(store.sentinels) + ", 'master' => " + PhpString(store.master);
}

// A cluster has only the database 0.
std::string StoreEntries(const RedisStore& store) {
  if (!store.cluster.empty())
    return "'store' => 'redis', 'cluster' => " + ServerList(store.cluster) + Credentials(store);
  return "'store' => 'redis', " + Servers(store) + ", 'database' => " + std::to_string(store.database) +
         Credentials(store);
}

std::string ConfigFile(const std::optional<RedisStore>& store, const std::optional<AddressLimit>& limit) {
  const std::string entries = store && limit ? StoreEntries(*store) + ", " + AddressLimitEntries(*limit)
                              : store        ? StoreEntries(*store)
                                             : AddressLimitEntries(*limit);
  const std::string why =
      store ? "--store: the like counts and the visitors' sessions are kept in Redis."
            : "--per-address: at most " + std::to_string(limit->likes) + " likes of a button from one address an hour.";
  return "<?php\n// Written by adorio-host publish " + why + "\nreturn array(" + entries + ");\n";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The %XX escapes of an address part decoded.
std::string Unescaped(std::string_view text, const std::string& address) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1, low = high < 0 ? -1 : HexDigit(text[i + 2]);
    if (low < 0) throw std::invalid_argument("--store has a broken %XX escape in \"" + address + "\"");
    plain += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return plain;
}

// USER:PASSWORD before the last "@", taken off the front of rest.
void TakeCredentials(std::string_view& rest, RedisStore& store, const std::string& address) {
  auto at = rest.rfind('@');
  if (at == std::string_view::npos) return;
  std::string_view credentials = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  auto colon = credentials.find(':');
  if (colon == std::string_view::npos) {
    throw std::invalid_argument("--store needs USER:PASSWORD@ (USER may be empty) in \"" + address + "\"");
  }
  if (colon > 0) store.user = Unescaped(credentials.substr(0, colon), address);
  store.password = Unescaped(credentials.substr(colon + 1), address);
}

// HOST:PORT, the host a name, an IPv4 address or an IPv6 address in brackets.
RedisServer ParseServer(std::string_view text, const std::string& address) {
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || (text.front() == '[' && text[colon - 1] != ']')) {
    throw std::invalid_argument("--store needs a port: " + std::string(kForm) + ", not \"" + address + "\"");
  }
  std::string_view host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!IsHostName(host)) throw std::invalid_argument("--store has no usable host in \"" + address + "\"");
  return {std::string(host), ParseNumberInRange("the port", std::string(text.substr(colon + 1)), 1, kMaxPort)};
}

// HOST:PORT[,HOST:PORT...].
std::vector<RedisServer> ParseServers(std::string_view list, const std::string& address) {
  std::vector<RedisServer> servers;
  for (;;) {
    auto comma = list.find(',');
    servers.push_back(ParseServer(list.substr(0, comma), address));
    if (comma == std::string_view::npos) return servers;
    list.remove_prefix(comma + 1);
  }
}

// The sentinels' name of the primary: it goes into a PHP string and a Redis command.
bool IsMasterName(std::string_view name) {
  return !name.empty() && IsHostName(name) && name.find(':') == std::string_view::npos;
}

// The text before the first "/" of rest, taken off its front.
std::string_view TakeSegment(std::string_view& rest) {
  auto slash = rest.find('/');
  std::string_view segment = rest.substr(0, slash);
  rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  return segment;
}

}  // namespace

RedisStore ParseStoreAddress(const std::string& address) {
  std::string_view rest(address);
  auto starts = [&rest](std::string_view scheme) { return rest.substr(0, scheme.size()) == scheme; };
  if (starts(kTlsSentinelScheme)) {
    throw std::invalid_argument("--store cannot reach sentinels over TLS (phpredis's RedisSentinel has no TLS): \"" +
                                address + "\"");
  }
  RedisStore store;
  bool sentinel = starts(kSentinelScheme);
  bool cluster = starts(kClusterScheme);
  store.tls = starts(kTlsScheme);
  if (!sentinel && !cluster && !store.tls && !starts(kScheme)) {
    throw std::invalid_argument("--store needs " + std::string(kForm) + ", not \"" + address + "\"");
  }
  rest.remove_prefix(sentinel    ? kSentinelScheme.size()
                     : cluster   ? kClusterScheme.size()
                     : store.tls ? kTlsScheme.size()
                                 : kScheme.size());
  TakeCredentials(rest, store, address);
  if (cluster) {
    if (rest.find('/') != std::string_view::npos) {
      throw std::invalid_argument("--store names no database in a cluster, which has only one: \"" + address + "\"");
    }
    store.cluster = ParseServers(rest, address);
    return store;
  }
  std::string_view servers = TakeSegment(rest);
  if (sentinel) {
    store.sentinels = ParseServers(servers, address);
    store.master = std::string(TakeSegment(rest));
    if (!IsMasterName(store.master)) {
      throw std::invalid_argument("--store needs the sentinels' name of the primary: " + std::string(kForm) +
                                  ", not \"" + address + "\"");
    }
  } else {
    RedisServer server = ParseServer(servers, address);
    store.host = server.host;
    store.port = server.port;
  }
  if (!rest.empty()) store.database = ParseNumberInRange("the database", std::string(rest), 0, kMaxDatabase);
  return store;
}

std::vector<std::pair<std::string, std::string>> StoreConfigFiles(const std::optional<RedisStore>& store,
                                                                  const std::optional<AddressLimit>& limit) {
  std::vector<std::pair<std::string, std::string>> files;
  if (store || limit) files.push_back({kConfigName, ConfigFile(store, limit)});
  return files;
}

}  // namespace host
