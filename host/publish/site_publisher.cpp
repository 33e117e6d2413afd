#include "host/publish/site_publisher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "host/publish/htaccess.h"
#include "host/publish/id_list.h"
#include "host/publish/page_head.h"
#include "host/system/file_fingerprint.h"
#include "host/system/safe_files.h"
#include "output/publish_sub_folder.h"
#include "output/runtime_files.h"
#include "output/style_sheet.h"
#include "platform/files.h"
#include "resources/resources.h"

namespace host {
namespace {

struct PageParts {
  explicit PageParts(bool csp) : head(csp) {}
  PageHead head;
  std::string style;
  std::string body;
  platform::CStringArray fonts;
};

platform::CStringArray SubFolderTable(const std::vector<std::string>& entries) {
  platform::CStringArray table;
  for (const std::string& entry : entries) table.Add(platform::FromUtf8(entry));
  return table;
}

// The host places each button's markup in a box at its rectangle.
std::string PlacedMarkup(const PlacedButton& button, const std::string& markup) {
  const platform::RECT& r = button.bounds;
  const std::int64_t width = std::int64_t{r.right} - r.left, height = std::int64_t{r.bottom} - r.top;
  return "<div style=\"position:absolute;left:" + std::to_string(r.left) + "px;top:" + std::to_string(r.top) +
         "px;width:" + std::to_string(width) + "px;height:" + std::to_string(height) + "px\">\r\n" + markup +
         "</div>\r\n";
}

// Opens each button's object once; returns the first one's, which copies the runtime files for all.
std::optional<ExtensionLibrary::Object> Collect(const HostSession& session, const Project& project,
                                                const PublishOptions& options, PageParts& parts) {
  platform::CStringArray table = SubFolderTable(options.sub_folders);
  std::optional<ExtensionLibrary::Object> first;
  for (const PlacedButton& button : project.buttons) {
    auto object = session.Open(button, table);
    parts.head.Add(WithElementId(object->GetHeaderHtml(), button.element_id), button.element_id, ReadRecord(button));
    parts.style += WithElementId(object->GetCSS(), button.element_id);
    parts.body += PlacedMarkup(button, WithElementId(object->GetHtml(u""), button.element_id));
    object->IncludeFonts(parts.fonts);
    if (!first) first = std::move(object);
  }
  return first;
}

using output::RuntimeFile;

// Where CopyFiles puts the file inside the publish folder, "\\" separating folders.
platform::Text RuntimeFileName(const RuntimeFile& file, const PublishOptions& options) {
  platform::CStringArray table = SubFolderTable(options.sub_folders);
  const platform::Text sub = output::RuntimeFileFolder(file, table);
  return sub.empty() ? platform::Text(file.name) : sub + u"\\" + file.name;
}

// Where CopyFiles puts the file, as the operating system spells it.
std::string RuntimeFilePath(const RuntimeFile& file, const PublishOptions& options) {
  return platform::NativePath(output::WithOneTrailingSeparator(platform::FromUtf8(options.folder)) +
                              RuntimeFileName(file, options));
}

// What is wrong with the runtime file CopyFiles should have written whole; none when it is whole.
std::optional<std::string> RuntimeFileFault(const RuntimeFile& file, const PublishOptions& options) {
  const std::string path = RuntimeFilePath(file, options);
  const std::string_view whole = resources::FindResource(file.resource, file.type).value_or("");
  std::optional<std::string> written;
  try {
    written = ReadFile(path, 2 * whole.size() + 1, true);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  if (!written) return "cannot write " + path + ": it was not written";
  if (written->size() < whole.size()) {
    return "cannot write " + path + " whole: it holds " + std::to_string(written->size()) + " of its " +
           std::to_string(whole.size()) + " bytes";
  }
  if (*written != whole) return path + " holds other bytes than the extension's runtime file";
  return std::nullopt;
}

// CopyFiles reports nothing, by design: what it left is checked instead.
void CheckRuntimeFiles(const PublishOptions& options) {
  std::string faults;
  for (const RuntimeFile& file : output::kRuntimeFiles) {
    if (std::optional<std::string> fault = RuntimeFileFault(file, options))
      faults += (faults.empty() ? "" : "; ") + *fault;
  }
  if (!faults.empty()) throw std::runtime_error("the site's runtime files are not whole: " + faults);
}

// The page names its text fonts as the visitor's own, installed fonts.
std::string FontFaces(const platform::CStringArray& fonts) {
  std::string css;
  for (const platform::Text& font : fonts) {
    std::string name = platform::ToUtf8(output::CssString(font));
    css += "@font-face { font-family: " + name + "; src: local(" + name + "); }\r\n";
  }
  return css;
}

// A heart drawn inline, so that browsers find the page's icon without asking the server for one.
constexpr const char* kIcon =
    "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'%3E%3Cpath fill='%23D0104C' "
    "d='M8 15L1.5 8.5C-0.5 6.5 0.5 1.5 4.5 1.5C6 1.5 7.3 2.5 8 3.6C8.7 2.5 10 1.5 11.5 1.5C15.5 1.5 16.5 6.5 "
    "14.5 8.5Z'/%3E%3C/svg%3E";

// The page's own rules: dark text on a light ground whatever the browser's defaults, and the
// heading kept for screen readers only, so that no button's rectangle is covered.
constexpr const char* kPageStyle =
    "body { margin: 0; font-family: sans-serif; color: #000000; background: #FFFFFF; }\r\n"
    "main > h1 { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; overflow: hidden; "
    "clip-path: inset(50%); white-space: nowrap; }\r\n";

std::string EscapedText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Read by the client script instead of the count file, which only the endpoint can build from the
// store: no rewrite rule of the web server is needed.
constexpr const char* kStoreCounts = "<meta name=\"adorio-counts\" content=\"adorio_update.php?counts\">\r\n";

// Every button's markup stays in its box at its rectangle, measured from the top left of the page.
std::string Page(const PageParts& parts, const PublishOptions& options) {
  const std::string heading = EscapedText(options.title);
  return "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n<title>" +
         heading + "</title>\r\n<link rel=\"icon\" href=\"" + kIcon +
         "\">\r\n<link rel=\"stylesheet\" href=\"fonts.css\">\r\n"
         "<style>\r\n" +
         kPageStyle + parts.style + "</style>\r\n" + (options.store ? kStoreCounts : "") + parts.head.Text() +
         "</head>\r\n<body>\r\n<main style=\"position:relative\">\r\n<h1>" + heading + "</h1>\r\n" + parts.body +
         "</main>\r\n</body>\r\n</html>\r\n";
}

// Through a temporary file and a rename, so that a failed write leaves the old file whole and says why.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::optional<struct stat> status = StatusOf(path.string());
  if (status && !S_ISREG(status->st_mode)) status.reset();  // a link or other name is replaced, never followed
  ReplaceFile(path.string(), text, Kept{status});
}

constexpr std::size_t kLargestWrittenList = std::size_t{1} << 20;
// Beyond any page or script publishing writes; a larger file is not one of its own.
constexpr std::size_t kLargestPublished = std::size_t{256} << 20;

// Enough to tell a file publishing wrote from one changed since.
std::string Fingerprint(const std::string& bytes) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(ContentDigest(bytes)));
  return text;
}

std::optional<std::string> PublishedFingerprint(const std::filesystem::path& path) {
  try {
    std::optional<std::string> bytes = ReadFile(path.string(), kLargestPublished, false);
    if (bytes) return Fingerprint(*bytes);
  } catch (const std::runtime_error&) {
  }
  return std::nullopt;
}

// What publishing wrote into a folder, and the fingerprint of each file as
// it wrote it: kept in the user's state folder, not on the site.
std::filesystem::path WrittenList(const std::filesystem::path& folder) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = state && *state ? std::filesystem::path(state)
                               : home && *home ? std::filesystem::path(home) / ".local" / "state"
                                               : std::filesystem::temp_directory_path();
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
  return base / "adorio" / "published" / (Fingerprint((error ? folder : canonical).string()) + ".list");
}

std::map<std::string, std::string> WrittenBefore(const std::filesystem::path& folder) {
  std::map<std::string, std::string> written;
  std::optional<std::string> list;
  try {
    list = ReadFile(WrittenList(folder).string(), kLargestWrittenList, false);
  } catch (const std::runtime_error&) {
  }
  std::istringstream lines(list.value_or(""));
  std::string fingerprint, name;
  while (lines >> fingerprint && std::getline(lines >> std::ws, name)) written[name] = fingerprint;
  return written;
}

std::filesystem::path NativeFolder(const PublishOptions& options) {
  // The folder as the buttons see it, "\" separating folders as in every host path.
  return platform::NativePath(platform::FromUtf8(options.folder));
}

std::vector<std::string> Foreign(const std::filesystem::path& folder, const std::vector<std::string>& names) {
  const std::map<std::string, std::string> written = WrittenBefore(folder);
  std::vector<std::string> foreign;
  for (const std::string& name : names) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, error))) continue;
    auto before = written.find(name);
    if (before == written.end() || PublishedFingerprint(folder / name) != before->second) foreign.push_back(name);
  }
  return foreign;
}

// A configuration publishing wrote there with a limit per address and no store: publishing without
// the limit takes it off. A store's stays, as its counts are in the store, not in the count file.
bool LimitWrittenBefore(const std::filesystem::path& folder) {
  const std::map<std::string, std::string> written = WrittenBefore(folder);
  const auto before = written.find(kConfigName);
  std::optional<std::string> config;
  try {
    config = ReadFile((folder / kConfigName).string(), kLargestPublished, false);
  } catch (const std::runtime_error&) {
    return false;
  }
  return before != written.end() && config && Fingerprint(*config) == before->second &&
         config->find("'store' =>") == std::string::npos;
}

std::vector<std::string> ElementIds(const Project& project) {
  std::vector<std::string> ids;
  for (const PlacedButton& button : project.buttons) ids.push_back(button.element_id);
  return ids;
}

}  // namespace

ComposedSite::ComposedSite(const HostSession& session, const Project& project, PublishOptions options)
    : options_(std::move(options)) {
  PageParts parts(options_.csp);
  copier_ = Collect(session, project, options_, parts);
  own_.push_back({"index.html", Page(parts, options_)});
  if (options_.csp) own_.push_back({std::filesystem::path(parts.head.ScriptFolder()) / kStartScriptName, kStartScript});
  own_.push_back({"fonts.css", FontFaces(parts.fonts)});
  const std::filesystem::path folder = NativeFolder(options_);
  if (copier_) own_.push_back({kIdListName, IdListText(MergedIds(folder, ElementIds(project)))});
  std::optional<AddressLimit> limit;
  if (options_.per_address) limit = AddressLimitFor(*options_.per_address, folder);
  for (auto& [name, text] : StoreConfigFiles(options_.store, limit)) own_.push_back({name, std::move(text)});
  drops_limit_ = !options_.store && !limit && LimitWrittenBefore(folder);
  if (options_.store || copier_) own_.push_back({".htaccess", Htaccess(options_.store.has_value())});
  for (const OwnFile& file : own_) names_.push_back(file.name.lexically_normal().string());
  if (copier_) {
    for (const RuntimeFile& file : output::kRuntimeFiles)
      names_.push_back(platform::NativePath(RuntimeFileName(file, options_)));
  }
  std::sort(names_.begin(), names_.end());
}

std::vector<std::string> ComposedSite::ForeignFiles() const { return Foreign(NativeFolder(options_), names_); }

void ComposedSite::Write() const {
  const std::filesystem::path folder = NativeFolder(options_);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("cannot create the publish folder " + options_.folder);
  }
  if (copier_) {
    (*copier_)->CopyFiles(platform::FromUtf8(options_.folder).c_str(), u"");
    CheckRuntimeFiles(options_);
  }
  for (const OwnFile& file : own_) WriteText(folder / file.name, file.text);
  if (drops_limit_ && !std::filesystem::remove(folder / kConfigName, error) && error) {
    throw std::runtime_error("cannot take the limit per address off " + options_.folder + ": " + error.message());
  }
  std::string written;
  for (const std::string& name : names_) {
    if (std::optional<std::string> fingerprint = PublishedFingerprint(folder / name))
      written += *fingerprint + " " + name + "\n";
  }
  const std::filesystem::path list = WrittenList(folder);
  std::filesystem::create_directories(list.parent_path(), error);
  try {
    ReplaceFile(list.string(), written, Kept{});
  } catch (const std::runtime_error&) {
    // Without the list the next publishing asks before it replaces these files; nothing is lost.
  }
}

std::string ProjectTitle(const std::string& project_path) {
  return std::filesystem::path(project_path).stem().string();
}

void PublishProject(const HostSession& session, const Project& project, const PublishOptions& options) {
  const ComposedSite site(session, project, options);
  if (!options.replace_foreign) {
    std::vector<std::string> foreign = site.ForeignFiles();
    if (!foreign.empty()) {
      std::string list;
      for (const std::string& name : foreign) list += (list.empty() ? "" : ", ") + name;
      throw ForeignFilesError("publishing would replace files it did not write in " + options.folder + ": " + list,
                              std::move(foreign));
    }
  }
  site.Write();
}

}  // namespace host
