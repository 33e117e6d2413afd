#include "platform/text.h"

#include <array>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendCodePoint(Text& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
    return;
  }
  // Beyond 16 bits the code becomes a surrogate pair of ten bits each: 0x1F600 leaves 0xF600,
  // which gives 0xD83D and 0xDE00. The code must not exceed 0x10FFFF.
  code -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// Length of the sequence a lead byte starts, and the bits it carries.
bool DecodeLead(unsigned char lead, int& length, char32_t& code) {
  if (lead < 0x80) {
    length = 1;
    code = lead;
    return true;
  }
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    code = lead & 0x1F;
    return true;
  }
  if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    code = lead & 0x0F;
    return true;
  }
  if (lead >= 0xF0 && lead < 0xF5) {
    length = 4;
    code = lead & 0x07;
    return true;
  }
  return false;
}

bool IsValidScalar(char32_t code, int length) {
  // The smallest code that needs each length, indexed by that length. It rejects overlong forms
  // the lead byte does not reveal: E0 80 AF decodes to 0x2F, below the 0x800 for three bytes.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// Six bits go into each continuation byte and the rest into the lead: 0x20AC becomes E2 82 AC.
// Surrogates are not checked here, so the caller has to replace them first.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

char16_t LowerCase(char16_t c) {
  bool upper_ascii = c >= u'A' && c <= u'Z';
  // In both ranges the lower-case letter lies 32 higher; 0xD7 is the multiplication sign and
  // stays.
  bool upper_latin1 = c >= 0xC0 && c <= 0xDE && c != 0xD7;
  return upper_ascii || upper_latin1 ? static_cast<char16_t>(c + 32) : c;
}

char16_t UpperCase(char16_t c) {
  bool lower_ascii = c >= u'a' && c <= u'z';
  // 0xF7 is the division sign. 0xFF is left out because its capital, U+0178, is not 32 below it.
  bool lower_latin1 = c >= 0xE0 && c <= 0xFE && c != 0xF7;
  return lower_ascii || lower_latin1 ? static_cast<char16_t>(c - 32) : c;
}

}  // namespace

Text FromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    int length = 0;
    char32_t code = 0;
    if (!DecodeLead(static_cast<unsigned char>(utf8[i]), length, code)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    int taken = 1;
    while (taken < length && i + taken < utf8.size() && (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
      ++taken;
    }
    if (taken == length && IsValidScalar(code, length)) {
      AppendCodePoint(out, code);
    } else {
      out.push_back(kReplacement);
    }
    i += taken;
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    bool high = code >= 0xD800 && code < 0xDC00;
    bool low_follows = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (high && low_follows) {
      // The increment also consumes the low half, which would otherwise be met again as a lone
      // surrogate.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

Text FromWindows1252(std::string_view bytes) {
  Text out(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    // Only 0x80 to 0x9F need the table; other bytes equal their code points. Each byte gives one
    // unit, so the output size is known beforehand.
    out[i] = b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t{b};
  }
  return out;
}

Text ToLower(std::u16string_view text) {
  Text out(text);
  for (char16_t& c : out) c = LowerCase(c);
  return out;
}

Text ToUpper(std::u16string_view text) {
  Text out(text);
  for (char16_t& c : out) c = UpperCase(c);
  return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // Case folding never changes the length, so texts of different lengths cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerCase(a[i]) != LowerCase(b[i])) return false;
  }
  return true;
}

// Constructing a string from a null pointer is undefined, hence the test.
Text FromPointer(const char16_t* text) { return text ? Text(text) : Text(); }

}  // namespace platform
