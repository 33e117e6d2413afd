// Publishing a project: one page holding every button, and the runtime files
// the buttons write beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/project/host_session.h"
#include "host/publish/store_config.h"

namespace host {

struct PublishOptions {
  std::string folder;                    // the publish folder; created when missing
  std::vector<std::string> sub_folders;  // the publish sub-folder table, "ext|folder" entries
  std::string title = "Adorio";          // the page's title and heading
  std::optional<RedisStore> store;       // the shared store; none keeps the count file
  std::optional<int> per_address;        // at most this many likes of a button from one network address an hour
  bool csp = false;                      // no inline script: the buttons' options as data
  // Replace files that publishing did not write there (a page of the user's own).
  bool replace_foreign = true;
};

// Thrown instead of replacing foreign files; what() names them.
struct ForeignFilesError : std::runtime_error {
  ForeignFilesError(const std::string& what, std::vector<std::string> names)
      : std::runtime_error(what), files(std::move(names)) {}
  std::vector<std::string> files;
};

// A project's name as a page title: its file name without the extension.
std::string ProjectTitle(const std::string& project_path);

// A project's site, composed once: each button's object is opened once, and
// the first one's is kept to copy the runtime files (the same for every
// button) when the site is written, so the session's library outlives it.
class ComposedSite {
 public:
  // Throws std::runtime_error when a button's record does not load.
  ComposedSite(const HostSession& session, const Project& project, PublishOptions options);

  // Files in the folder that Write would replace and that an earlier
  // publishing did not write (or that were changed since), by their names
  // inside the folder.
  std::vector<std::string> ForeignFiles() const;

  // Lets the first button copy the runtime files and checks that each is
  // there whole, then writes index.html, fonts.css, the list of the ids of
  // the buttons published into the folder (adorio_ids.php) and, with a store
  // or a limit per address, the endpoint's configuration, each through a
  // temporary file; a limit that publishing wrote before and that is no
  // longer asked for is taken off. Keeps a list of what it wrote in the
  // user's state folder (XDG_STATE_HOME), so that a later publishing knows
  // its own files. Throws std::runtime_error with the reason when any of
  // them is not written.
  void Write() const;

 private:
  // A file publishing writes itself: its path inside the publish folder, and its text.
  struct OwnFile {
    std::filesystem::path name;
    std::string text;
  };

  PublishOptions options_;
  std::vector<OwnFile> own_;
  std::vector<std::string> names_;                  // of these and of the runtime files, sorted
  std::optional<ExtensionLibrary::Object> copier_;  // none without buttons
  bool drops_limit_ = false;                        // removes a configuration that only held a limit
};

// Composes the site and writes it; throws ForeignFilesError instead when
// foreign files are there and not to be replaced.
void PublishProject(const HostSession& session, const Project& project, const PublishOptions& options);

}  // namespace host
