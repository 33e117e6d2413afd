#include "host/publish/htaccess.h"

#include <cstddef>
#include <string_view>

#include "host/project/site_files.h"
#include "output/runtime_files.h"
#include "platform/text.h"

namespace host {
namespace {

// A file name as a pattern that matches only that name.
std::string Pattern(std::string_view name) {
  std::string pattern;
  for (char c : name) pattern += c == '.' ? std::string("\\.") : std::string(1, c);
  return pattern;
}

// Every file named after the count file without its ending, but the count file itself, and every
// PHP file of the endpoint's (its configuration, the id list), but the endpoint: one rule. mod_alias
// (on in Apache as Debian ships it) needs only AllowOverride FileInfo, as the rewrite rule does;
// an access rule would need AuthConfig, and a directive a folder may not use fails every request
// there.
std::string RefusedFiles() {
  const std::string_view count(kCountFileName);
  const std::string endpoint = platform::ToUtf8(output::kEndpoint.name);
  const std::size_t ending = count.rfind('.') + 1;
  const std::size_t common = count.find('_') + 1;  // "adorio_", which both names begin with
  return "# Written by adorio-host publish: the endpoint's own files beside the count file are not served.\n"
         "<IfModule mod_alias.c>\n"
         "RedirectMatch 403 /" +
         Pattern(count.substr(0, common)) + "(?!" + Pattern(endpoint.substr(common)) +
         "$)(?:" + Pattern(count.substr(common, ending - common)) + "(?!" + Pattern(count.substr(ending)) +
         "$)[^/]*|[^/]*\\.php)$\n"
         "</IfModule>\n";
}

// The page reads its counts from the endpoint itself; the rule only serves the count file's own
// address where mod_rewrite is on, and is skipped, not an error, where it is not.
std::string CountsFromTheStore() {
  return "# The count file is read from the shared store.\n"
         "<IfModule mod_rewrite.c>\n"
         "RewriteEngine On\n"
         "RewriteRule ^" +
         Pattern(kCountFileName) +
         "$ adorio_update.php?counts [L]\n"
         "</IfModule>\n";
}

}  // namespace

std::string Htaccess(bool shared_store) { return RefusedFiles() + (shared_store ? CountsFromTheStore() : ""); }

}  // namespace host
