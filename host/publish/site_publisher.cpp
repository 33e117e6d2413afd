#include "host/publish/site_publisher.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "host/system/safe_files.h"
#include "platform/files.h"

namespace host {
namespace {

struct PageParts {
  std::string head;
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
  return "<div style=\"position:absolute;left:" + std::to_string(r.left) + "px;top:" + std::to_string(r.top) +
         "px;width:" + std::to_string(r.right - r.left) + "px;height:" + std::to_string(r.bottom - r.top) +
         "px\">\r\n" + markup + "</div>\r\n";
}

void Collect(const HostSession& session, const Project& project, const PublishOptions& options, PageParts& parts) {
  platform::CStringArray table = SubFolderTable(options.sub_folders);
  for (const PlacedButton& button : project.buttons) {
    auto object = session.Open(button, table);
    parts.head += WithElementId(object->GetHeaderHtml(), button.element_id);
    parts.style += WithElementId(object->GetCSS(), button.element_id);
    parts.body += PlacedMarkup(button, WithElementId(object->GetHtml(u""), button.element_id));
    object->IncludeFonts(parts.fonts);
    object->CopyFiles(platform::FromUtf8(options.folder).c_str(), u"");
  }
}

// The page names its text fonts as the visitor's own, installed fonts.
std::string FontFaces(const platform::CStringArray& fonts) {
  std::string css;
  for (const platform::Text& font : fonts) {
    std::string name = platform::ToUtf8(font);
    css += "@font-face { font-family: \"" + name + "\"; src: local(\"" + name + "\"); }\r\n";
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
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Every button's markup stays in its box at its rectangle, measured from the top left of the page.
std::string Page(const PageParts& parts, const std::string& title) {
  const std::string heading = EscapedText(title);
  return "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n<title>" + heading +
         "</title>\r\n<link rel=\"icon\" href=\"" + kIcon + "\">\r\n<link rel=\"stylesheet\" href=\"fonts.css\">\r\n"
         "<style>\r\n" + kPageStyle + parts.style + "</style>\r\n" + parts.head +
         "</head>\r\n<body>\r\n<main style=\"position:relative\">\r\n<h1>" + heading + "</h1>\r\n" + parts.body +
         "</main>\r\n</body>\r\n</html>\r\n";
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

constexpr std::size_t kLargestWrittenList = std::size_t{1} << 20;
// Beyond any page or script publishing writes; a larger file is not one of its own.
constexpr std::size_t kLargestPublished = std::size_t{256} << 20;

// FNV-1a: enough to tell a file publishing wrote from one changed since.
std::string Fingerprint(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::optional<std::string> FingerprintOf(const std::filesystem::path& path) {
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

void WriteInto(const HostSession& session, const Project& project, const PublishOptions& options) {
  const std::filesystem::path folder = NativeFolder(options);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("cannot create the publish folder " + options.folder);
  }
  PageParts parts;
  Collect(session, project, options, parts);
  WriteText(folder / "index.html", Page(parts, options.title));
  WriteText(folder / "fonts.css", FontFaces(parts.fonts));
  if (options.store) {
    for (const auto& [name, text] : StoreConfigFiles(*options.store)) WriteText(folder / name, text);
  }
}

// The names publishing writes, found by publishing into a folder of its own.
std::vector<std::string> NamesWritten(const HostSession& session, const Project& project, const PublishOptions& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "adorio-publish-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder to publish into");
  const std::filesystem::path staging = pattern;
  std::vector<std::string> names;
  try {
    PublishOptions into = options;
    into.folder = staging.string();
    WriteInto(session, project, into);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(staging)) {
      if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), staging).string());
    }
  } catch (...) {
    std::filesystem::remove_all(staging);
    throw;
  }
  std::filesystem::remove_all(staging);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Foreign(const std::filesystem::path& folder, const std::vector<std::string>& names) {
  const std::map<std::string, std::string> written = WrittenBefore(folder);
  std::vector<std::string> foreign;
  for (const std::string& name : names) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, error))) continue;
    auto before = written.find(name);
    if (before == written.end() || FingerprintOf(folder / name) != before->second) foreign.push_back(name);
  }
  return foreign;
}


}  // namespace

std::vector<std::string> ForeignFiles(const HostSession& session, const Project& project, const PublishOptions& options) {
  return Foreign(NativeFolder(options), NamesWritten(session, project, options));
}

std::string ProjectTitle(const std::string& project_path) {
  return std::filesystem::path(project_path).stem().string();
}

void PublishProject(const HostSession& session, const Project& project, const PublishOptions& options) {
  const std::filesystem::path folder = NativeFolder(options);
  const std::vector<std::string> names = NamesWritten(session, project, options);
  if (!options.replace_foreign) {
    std::vector<std::string> foreign = Foreign(folder, names);
    if (!foreign.empty()) {
      std::string list;
      for (const std::string& name : foreign) list += (list.empty() ? "" : ", ") + name;
      throw ForeignFilesError("publishing would replace files it did not write in " + options.folder + ": " + list,
                              std::move(foreign));
    }
  }
  WriteInto(session, project, options);
  std::string written;
  for (const std::string& name : names) {
    if (std::optional<std::string> fingerprint = FingerprintOf(folder / name)) written += *fingerprint + " " + name + "\n";
  }
  const std::filesystem::path list = WrittenList(folder);
  std::error_code error;
  std::filesystem::create_directories(list.parent_path(), error);
  try {
    ReplaceFile(list.string(), written, Kept{});
  } catch (const std::runtime_error&) {
    // Without the list the next publishing asks before it replaces these files; nothing is lost.
  }
}

}  // namespace host
