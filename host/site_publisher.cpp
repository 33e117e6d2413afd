#include "host/site_publisher.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/page_head.h"
#include "output/style_sheet.h"
#include "platform/files.h"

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
  return "<div style=\"position:absolute;left:" + std::to_string(r.left) + "px;top:" + std::to_string(r.top) +
         "px;width:" + std::to_string(r.right - r.left) + "px;height:" + std::to_string(r.bottom - r.top) +
         "px\">\r\n" + markup + "</div>\r\n";
}

void Collect(const HostSession& session, const Project& project, const PublishOptions& options, PageParts& parts) {
  platform::CStringArray table = SubFolderTable(options.sub_folders);
  for (const PlacedButton& button : project.buttons) {
    auto object = session.Open(button, table);
    parts.head.Add(WithElementId(object->GetHeaderHtml(), button.element_id), button.element_id, ReadRecord(button));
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
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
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
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n<title>" + heading +
         "</title>\r\n<link rel=\"icon\" href=\"" + kIcon + "\">\r\n<link rel=\"stylesheet\" href=\"fonts.css\">\r\n"
         "<style>\r\n" + kPageStyle + parts.style + "</style>\r\n" + (options.store ? kStoreCounts : "") +
         parts.head.Text() +
         "</head>\r\n<body>\r\n<main style=\"position:relative\">\r\n<h1>" + heading + "</h1>\r\n" + parts.body +
         "</main>\r\n</body>\r\n</html>\r\n";
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string ProjectTitle(const std::string& project_path) {
  return std::filesystem::path(project_path).stem().string();
}

void PublishProject(const HostSession& session, const Project& project, const PublishOptions& options) {
  // The folder as the buttons see it, "\" separating folders as in every host path.
  std::filesystem::path folder = platform::NativePath(platform::FromUtf8(options.folder));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("cannot create the publish folder " + options.folder);
  }
  PageParts parts(options.csp);
  Collect(session, project, options, parts);
  WriteText(folder / "index.html", Page(parts, options));
  if (options.csp) WriteText(folder / parts.head.ScriptFolder() / kStartScriptName, kStartScript);
  WriteText(folder / "fonts.css", FontFaces(parts.fonts));
  if (options.store) {
    for (const auto& [name, text] : StoreConfigFiles(*options.store)) WriteText(folder / name, text);
  }
}

}  // namespace host
