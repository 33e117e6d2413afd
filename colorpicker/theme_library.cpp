#include "colorpicker/theme_library.h"

#include "platform/text.h"

namespace colorpicker {
namespace {

constexpr std::size_t kMaxClassName = 260;

// The list matches when the cached one starts with it, case aside.
bool SameClassList(const std::u16string& cached, const std::u16string& wanted) {
  return cached.size() >= wanted.size() &&
         platform::EqualsNoCase(std::u16string_view(cached).substr(0, wanted.size()), wanted);
}

std::u16string ClassNameOf(wxWindow* window) {
  if (!window) return {};
  return platform::FromUtf8(wxString(window->GetClassInfo()->GetClassName()).utf8_string()).substr(0, kMaxClassName);
}

}  // namespace

platform::HTHEME CThemeLibrary::Open(wxWindow* window, std::u16string class_list) {
  if (class_list.empty()) class_list = ClassNameOf(window);
  // No window (no main window yet) is a key like any other, so that its
  // handle too is opened once and not leaked on every draw.
  const bool window_alive = window_ == nullptr || window_alive_;
  if (theme_ && SameClassList(class_list_, class_list) && window == window_ && window_alive) return theme_;
  Close();
  if (platform::HTHEME theme = platform::OpenThemeData(window, class_list)) {
    theme_ = theme;
    class_list_ = class_list.substr(0, kMaxClassName);
    window_ = window;
    window_alive_ = window;
  }
  return theme_;
}

void CThemeLibrary::Close() {
  // Our theme data outlives its window, so it is freed in every case.
  platform::CloseThemeData(theme_);
  theme_ = nullptr;
  class_list_.clear();
  window_ = nullptr;
  window_alive_ = nullptr;
}

bool CThemeLibrary::DrawBackground(wxDC& dc, int part, int state, const wxRect& rect, const wxRect& clip) {
  return platform::DrawThemeBackground(theme_, dc, part, state, rect, &clip);
}

}  // namespace colorpicker
