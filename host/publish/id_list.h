// The ids of a site's buttons beside its endpoint, which counts no other id:
// adorio_ids.php, a PHP file returning an array of id to true, so that the
// web server runs it instead of serving it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr const char* kIdListName = "adorio_ids.php";

// The file's text for the ids, in their order. An id holding a line end is
// left out: the endpoint never counts one.
std::string IdListText(const std::vector<std::string>& ids);

// The ids a text of IdListText's form holds, in order; other lines are skipped.
std::vector<std::string> ListedIds(std::string_view text);

// The ids of the folder's list (other pages published there) followed by
// those of `ids` not among them. Throws std::runtime_error when the list is
// there but cannot be read.
std::vector<std::string> MergedIds(const std::filesystem::path& folder, const std::vector<std::string>& ids);

}  // namespace host
