#include "host/publish/address_limit.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "host/publish/php_text.h"
#include "host/publish/store_config.h"
#include "host/system/safe_files.h"

namespace host {
namespace {

constexpr std::size_t kSecretBytes = 32;
constexpr std::string_view kSecretEntry = "'address_secret' => ";
constexpr std::size_t kLargestConfig = std::size_t{1} << 20;

bool IsSecret(const std::string& text) {
  if (text.size() != 2 * kSecretBytes) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::string> KeptSecret(const std::filesystem::path& folder) {
  std::optional<std::string> config;
  try {
    config = ReadFile((folder / kConfigName).string(), kLargestConfig, false);
  } catch (const std::runtime_error&) {
    return std::nullopt;  // a new secret serves as well
  }
  const std::size_t entry = config ? config->find(kSecretEntry) : std::string::npos;
  if (entry == std::string::npos) return std::nullopt;
  std::optional<PhpStringRead> secret = ReadPhpString(*config, entry + kSecretEntry.size());
  if (!secret || !IsSecret(secret->text)) return std::nullopt;
  return secret->text;
}

std::string NewSecret() {
  unsigned char bytes[kSecretBytes];
  for (std::size_t got = 0; got < sizeof bytes;) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "cannot make the site's secret");
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  std::string hex;
  for (unsigned char byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

}  // namespace

AddressLimit AddressLimitFor(int likes, const std::filesystem::path& folder) {
  std::optional<std::string> kept = KeptSecret(folder);
  return {likes, kept ? *kept : NewSecret()};
}

std::string AddressLimitEntries(const AddressLimit& limit) {
  return "'per_address' => " + std::to_string(limit.likes) + ", " + std::string(kSecretEntry) + PhpString(limit.secret);
}

}  // namespace host
