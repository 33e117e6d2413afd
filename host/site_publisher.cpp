#include "host/site_publisher.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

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

std::string Page(const PageParts& parts, const std::string& title) {
  return "<!doctype html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>" + title +
         "</title>\r\n<link rel=\"stylesheet\" href=\"fonts.css\">\r\n<style>\r\nbody { margin: 0; "
         "font-family: sans-serif; }\r\n" + parts.style + "</style>\r\n" + parts.head +
         "</head>\r\n<body>\r\n<div style=\"position:relative\">\r\n" + parts.body + "</div>\r\n</body>\r\n</html>\r\n";
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void PublishProject(const HostSession& session, const Project& project, const PublishOptions& options,
                    const std::optional<RedisStore>& store) {
  // The folder as the buttons see it, "\" separating folders as in every host path.
  std::filesystem::path folder = platform::NativePath(platform::FromUtf8(options.folder));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("cannot create the publish folder " + options.folder);
  }
  PageParts parts;
  Collect(session, project, options, parts);
  WriteText(folder / "index.html", Page(parts, options.title));
  WriteText(folder / "fonts.css", FontFaces(parts.fonts));
  if (store) WriteStoreConfig(folder, *store);
}

}  // namespace host
