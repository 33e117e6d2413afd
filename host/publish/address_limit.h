// publish --per-address: at most a number of likes of one button from one
// network address in an hour, which the endpoint checks with keyed hashes of
// the addresses (HMAC with the site's secret), never the addresses.
#pragma once

#include <filesystem>
#include <string>

namespace host {

inline constexpr int kMostLikesPerAddress = 1000000;

struct AddressLimit {
  int likes = 0;
  std::string secret;  // 64 hexadecimal digits
};

// The limit with the secret the folder's configuration holds already, so
// that publishing again keeps what the site knows of the last hour, or else
// a new one. Throws std::runtime_error when no secret can be made.
AddressLimit AddressLimitFor(int likes, const std::filesystem::path& folder);

// The limit's entries of the endpoint's configuration array.
std::string AddressLimitEntries(const AddressLimit& limit);

}  // namespace host
