// The page's head as the buttons give it, and, for a page under a strict
// Content-Security-Policy, their options as data instead of inline scripts.
#pragma once

#include <set>
#include <string>

#include "host/project/record_fields.h"

namespace host {

// The script that starts every button of a page published with csp, written
// beside adorio.min.js.
inline constexpr const char* kStartScriptName = "adorio_start.js";
extern const char* const kStartScript;

class PageHead {
 public:
  explicit PageHead(bool csp) : csp_(csp) {}

  // One button's head block, its element id already in place. A line that
  // is a whole element of its own (the include of the client script) is
  // written once per page, however many buttons name it. With csp the inline
  // script is left out and the options go into a JSON script element.
  void Add(const std::string& block, const std::string& element_id, const Record& record);

  const std::string& Text() const { return text_; }
  // With csp, the folder of the client script as the page names it ("" or
  // ending in "/"), where kStartScript belongs; empty without.
  const std::string& ScriptFolder() const { return script_folder_; }

 private:
  void AddOnce(const std::string& line);

  bool csp_;
  std::string text_;
  std::set<std::string> written_;
  std::string script_folder_;
};

}  // namespace host
