// Publishing a project: one page holding every button, and the runtime files
// the buttons write beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host_session.h"
#include "host/store_config.h"

namespace host {

struct PublishOptions {
  std::string folder;                        // the publish folder; created when missing
  std::vector<std::string> sub_folders;      // the publish sub-folder table, "ext|folder" entries
  std::string title = "Adorio";              // the page's title and heading
  std::optional<RedisStore> store;           // the shared store; none keeps the count file
  bool csp = false;                          // no inline script: the buttons' options as data
};

// A project's name as a page title: its file name without the extension.
std::string ProjectTitle(const std::string& project_path);

// Writes index.html (and fonts.css) into the folder and lets every button
// copy its files; with a store, the files that name it too. Throws
// std::runtime_error when the page cannot be written.
void PublishProject(const HostSession& session, const Project& project, const PublishOptions& options);

}  // namespace host
