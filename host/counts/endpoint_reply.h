// The owner's reads from the site's update endpoint (?days=N, ?status):
// small plain-text replies, fetched with a bound on their size and time.
#pragma once

#include <string>

namespace host {

// The endpoint's address beside the page or folder the site's address names.
std::string EndpointAddress(const std::string& site);

// The body of the endpoint's answer to `query` (such as "days=30"). Throws
// std::runtime_error for an address that does not answer in time, a status
// other than 200, or an answer beyond `limit` bytes.
std::string FetchEndpointReply(const std::string& site, const std::string& query, std::size_t limit);

}  // namespace host
