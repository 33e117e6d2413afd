// Whether a site can count, as its endpoint tells it (?status): "key: value"
// lines naming the store and what the endpoint can reach.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct SiteStatus {
  std::vector<std::pair<std::string, std::string>> lines;  // in the endpoint's order

  // The value of the key, or empty.
  std::string Value(std::string_view key) const;
};

// The "key: value" lines of the text; a line of another form leaves it
// without any (an endpoint from before ?status answers "Invalid request").
SiteStatus ReadSiteStatus(std::string_view text);

// The endpoint's status at the site's address. Throws std::runtime_error
// when it does not answer, or answers with no status.
SiteStatus FetchSiteStatus(const std::string& site);

// What keeps the site from counting, in one line for its owner; none when it can.
std::optional<std::string> CountingProblem(const SiteStatus& status);

}  // namespace host
