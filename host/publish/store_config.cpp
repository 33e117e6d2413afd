#include "host/publish/store_config.h"

#include <stdexcept>

#include "host/project/record_fields.h"

namespace host {
namespace {

constexpr std::string_view kScheme = "redis://";
constexpr std::string_view kTlsScheme = "rediss://";
constexpr std::string_view kForm = "redis[s]://[USER:PASSWORD@]HOST:PORT[/DB]";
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

// A PHP single-quoted string: only the quote and the backslash need escaping.
std::string PhpString(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string Credentials(const RedisStore& store) {
  std::string entries;
  if (store.user) entries += ", 'user' => " + PhpString(*store.user);
  if (store.password) entries += ", 'password' => " + PhpString(*store.password);
  if (store.tls) entries += ", 'tls' => true";
  return entries;
}

std::string ConfigFile(const RedisStore& store) {
  return "<?php\n"
         "// Written by adorio-host publish --store: the like counts and the visitors' sessions are kept in Redis.\n"
         "return array('store' => 'redis', 'host' => '" +
         store.host + "', 'port' => " + std::to_string(store.port) + ", 'database' => " +
         std::to_string(store.database) + Credentials(store) + ");\n";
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

}  // namespace

RedisStore ParseStoreAddress(const std::string& address) {
  std::string_view rest(address);
  RedisStore store;
  store.tls = rest.substr(0, kTlsScheme.size()) == kTlsScheme;
  if (!store.tls && rest.substr(0, kScheme.size()) != kScheme) {
    throw std::invalid_argument("--store needs " + std::string(kForm) + ", not \"" + address + "\"");
  }
  rest.remove_prefix(store.tls ? kTlsScheme.size() : kScheme.size());
  TakeCredentials(rest, store, address);
  std::string_view path;
  if (auto slash = rest.find('/'); slash != std::string_view::npos) {
    path = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
  }
  auto colon = rest.rfind(':');
  if (colon == std::string_view::npos || (rest.front() == '[' && rest[colon - 1] != ']')) {
    throw std::invalid_argument("--store needs a port: " + std::string(kForm) + ", not \"" + address + "\"");
  }
  std::string_view host = rest.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!IsHostName(host)) throw std::invalid_argument("--store has no usable host in \"" + address + "\"");
  store.host = std::string(host);
  store.port = ParseNumberInRange("the port", std::string(rest.substr(colon + 1)), 1, kMaxPort);
  if (!path.empty()) store.database = ParseNumberInRange("the database", std::string(path), 0, kMaxDatabase);
  return store;
}

std::vector<std::pair<std::string, std::string>> StoreConfigFiles(const RedisStore& store) {
  return {{"adorio_config.php", ConfigFile(store)}};
}

}  // namespace host
