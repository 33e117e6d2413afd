#include "host/counts/site_status.h"

#include <stdexcept>

#include "host/counts/endpoint_reply.h"
#include "host/project/site_files.h"

namespace host {
namespace {

constexpr std::size_t kLargestStatus = 4096;

// A value the endpoint gives, and the owner's remedy when the site has it.
struct Problem {
  std::string_view key;
  std::string_view value;
  std::string told;
};

const Problem kProblems[] = {
    {"folder writable", "no",
     std::string("the web server cannot write the folder of ") + kCountFileName + ": give it to the user PHP runs as"},
    {"count file", "not writable",
     std::string("the web server cannot write ") + kCountFileName +
         ": votes fail until the user PHP runs as may write it"},
    {"store reachable", "no", "the endpoint cannot reach its Redis store: check adorio_config.php and that Redis runs"},
};

}  // namespace

std::string SiteStatus::Value(std::string_view key) const {
  for (const auto& [name, value] : lines) {
    if (name == key) return value;
  }
  return "";
}

SiteStatus ReadSiteStatus(std::string_view text) {
  SiteStatus status;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos || colon == 0) return {};
    status.lines.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    start = end + 1;
  }
  return status;
}

SiteStatus FetchSiteStatus(const std::string& site) {
  SiteStatus status = ReadSiteStatus(FetchEndpointReply(site, "status", kLargestStatus));
  if (status.Value("store").empty()) {
    throw std::runtime_error(EndpointAddress(site) + " tells no status: publish the site again");
  }
  return status;
}

std::optional<std::string> CountingProblem(const SiteStatus& status) {
  for (const Problem& problem : kProblems) {
    if (status.Value(problem.key) == problem.value) return problem.told;
  }
  return std::nullopt;
}

}  // namespace host
