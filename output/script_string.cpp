#include "output/script_string.h"

namespace output {
namespace {

const char16_t* Escape(char16_t c) {
  switch (c) {
    case u'\\':
      return u"\\\\";
    case u'\'':
      return u"\\'";
    case u'\r':
      return u"\\r";
    case u'\n':
      return u"\\n";
    case u'\u2028':
      return u"\\u2028";
    case u'\u2029':
      return u"\\u2029";
    default:
      return nullptr;
  }
}

}  // namespace

platform::Text ScriptStringContent(std::u16string_view text) {
  platform::Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const char16_t* escaped = Escape(text[i])) {
      out += escaped;
    } else if (text.substr(i, 2) == u"</" || text.substr(i, 4) == u"<!--") {
      // Either would let the label end or hide the end of the script element.
      out += u"<\\";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace output
