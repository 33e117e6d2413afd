// Changing a site's count file while the site runs: under the endpoint's own
// lock, through a fresh temporary file renamed over it, so no vote is lost
// and no visitor reads half a file.
#pragma once

#include <functional>
#include <string>

namespace host {

// Resets (to 0) the records `reset` picks and drops those `keep` refuses in
// the count file of the publish folder; the file keeps its mode, owner and
// group, so the endpoint can still replace it. Returns false, changing
// nothing, when there is no count file or nothing would change. Throws
// std::runtime_error.
bool UpdateCountFile(const std::string& folder, const std::function<bool(const std::string&)>& reset,
                     const std::function<bool(const std::string&)>& keep);

}  // namespace host
