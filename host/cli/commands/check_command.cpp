#include <iostream>
#include <memory>
#include <stdexcept>

#include "host/cli/command.h"
#include "host/cli/failed_check.h"
#include "host/cli/usage_error.h"
#include "host/counts/count_source.h"
#include "host/counts/site_status.h"

namespace host {
namespace {

// Only the web server can tell whether it may write its folder, so only an
// address is checked.
void RunCheck(const std::string& site) {
  if (!IsSiteAddress(site)) throw UsageError("check takes the site's address (http:// or https://), not a folder");
  SiteStatus status;
  try {
    status = FetchSiteStatus(site);
  } catch (const std::runtime_error& unanswered) {
    throw FailedCheck(unanswered.what());
  }
  for (const auto& [key, value] : status.lines) std::cout << key << ": " << value << "\n";
  std::cout.flush();
  if (std::optional<std::string> problem = CountingProblem(status)) throw FailedCheck(*problem);
}

}  // namespace

CommandRun SetUpCheckCommand(CLI::App& command) {
  auto site = std::make_shared<std::string>();
  command.add_option("ADDRESS", *site, "the site's address (http://...), as visitors open it")->required();
  command.footer(
      "Asks the endpoint (adorio_update.php?status) without counting anything; exits 1 when the site "
      "cannot count, with one line saying why.");
  return [site](CommandContext&) { RunCheck(*site); };
}

}  // namespace host
