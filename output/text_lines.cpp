/*
 * Ends every added line, the last included, with CR LF.
 */
#include "output/text_lines.h"

namespace output {

TextLines& TextLines::Add(std::u16string_view line) {
  text_.append(line);
  text_.append(u"\r\n");
  return *this;
}

// Widens byte by byte, which is correct only for ASCII.
TextLines& TextLines::Add(std::string_view ascii_line) {
  text_.append(ascii_line.begin(), ascii_line.end());
  text_.append(u"\r\n");
  return *this;
}

}  // namespace output
