// Emitted HTML, style sheet and script text: lines joined by CR LF.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace output {

class TextLines {
 public:
  TextLines& Add(std::u16string_view line);
  TextLines& Add(std::string_view ascii_line);
  const platform::Text& Text() const { return text_; }

 private:
  platform::Text text_;
};

}  // namespace output
