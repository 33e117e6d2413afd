#include "host/publish/store_config.h"

#include <stdexcept>

#include "host/project/record_fields.h"
#include "host/project/site_files.h"

namespace host {
namespace {

constexpr std::string_view kScheme = "redis://";
constexpr int kMaxPort = 65535;
constexpr int kMaxDatabase = 1 << 20;

// The host name goes into a PHP string: only characters that need no quoting.
bool IsHostName(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
    if (!plain) return false;
  }
  return true;
}

std::string ConfigFile(const RedisStore& store) {
  return "<?php\n"
         "// Written by adorio-host publish --store: the like counts and the visitors' sessions are kept in Redis.\n"
         "return array('store' => 'redis', 'host' => '" + store.host + "', 'port' => " + std::to_string(store.port) +
         ", 'database' => " + std::to_string(store.database) + ");\n";
}

// A file name as a pattern that matches only that name.
std::string Pattern(std::string_view name) {
  std::string pattern;
  for (char c : name) pattern += c == '.' ? std::string("\\.") : std::string(1, c);
  return pattern;
}

std::string Htaccess() {
  return "# Written by adorio-host publish --store: the count file is read from the shared store.\n"
         "RewriteEngine On\n"
         "RewriteRule ^" + Pattern(kCountFileName) + "$ adorio_update.php?counts [L]\n";
}

}  // namespace

RedisStore ParseStoreAddress(const std::string& address) {
  std::string_view rest(address);
  if (rest.substr(0, kScheme.size()) != kScheme) {
    throw std::invalid_argument("--store needs redis://HOST:PORT[/DB], not \"" + address + "\"");
  }
  rest.remove_prefix(kScheme.size());
  std::string_view path;
  if (auto slash = rest.find('/'); slash != std::string_view::npos) {
    path = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
  }
  auto colon = rest.rfind(':');
  if (colon == std::string_view::npos || (rest.front() == '[' && rest[colon - 1] != ']')) {
    throw std::invalid_argument("--store needs a port: redis://HOST:PORT[/DB], not \"" + address + "\"");
  }
  std::string_view host = rest.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!IsHostName(host)) throw std::invalid_argument("--store has no usable host in \"" + address + "\"");
  RedisStore store;
  store.host = std::string(host);
  store.port = ParseNumberInRange("the port", std::string(rest.substr(colon + 1)), 1, kMaxPort);
  if (!path.empty()) store.database = ParseNumberInRange("the database", std::string(path), 0, kMaxDatabase);
  return store;
}

std::vector<std::pair<std::string, std::string>> StoreConfigFiles(const RedisStore& store) {
  return {{"adorio_config.php", ConfigFile(store)}, {".htaccess", Htaccess()}};
}

}  // namespace host
