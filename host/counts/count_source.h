// Where the owner reads a site's like counts from: the publish folder, or
// the site's address, fetched like a visitor's browser fetches it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

// An http:// or https:// address rather than a folder.
bool IsSiteAddress(const std::string& source);

// The count file's address for a page's or a folder's address: beside the
// page, as the client script fetches it.
std::string CountFileAddress(const std::string& site);

// Hands the count file's bytes to `take` block by block as they come; false
// when the site has no count file yet (no vote so far). Throws
// std::runtime_error for a file that cannot be read, an address that does
// not answer in time or a file beyond the size bound.
bool ReadCountSource(const std::string& source, const std::function<void(std::string_view)>& take);

}  // namespace host
