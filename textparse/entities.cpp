#include "textparse/entities.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "textparse/white_space.h"

namespace textparse {
namespace {

struct NamedEntity {
  std::u16string_view name;  // with its semicolon
  char16_t character;
};

// Compared in this order; the first match wins.
constexpr NamedEntity kNamedEntities[] = {
    {u"amp;", u'&'}, {u"lt;", u'<'}, {u"gt;", u'>'}, {u"quot;", u'"'}, {u"apos;", u'\''}, {u"nbsp;", u' '},
};

constexpr char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
    if (FoldAscii(text[i]) != lower_prefix[i]) return false;
  }
  return true;
}

const NamedEntity* FindNamedEntity(std::u16string_view text) {
  for (const NamedEntity& entity : kNamedEntities) {
    if (StartsWithNoCase(text, entity.name)) return &entity;
  }
  return nullptr;
}

// An unsigned 32-bit decimal number read as the C library's strtoul reads it:
// white space, an optional sign (minus negates modulo 2^32), digits; too large
// a number gives the largest value.
std::optional<std::uint32_t> ReadDecimal(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  const std::size_t first_digit = i;
  constexpr std::uint64_t kLargest = UINT32_MAX;
  std::uint64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min(value * 10 + (text[i] - u'0'), kLargest + 1);
  }
  if (i == first_digit) return std::nullopt;
  if (value > kLargest) return static_cast<std::uint32_t>(kLargest);
  const auto number = static_cast<std::uint32_t>(value);
  return negative ? 0u - number : number;
}

// Decodes "&#..." given the text after "#"; tells how many of those
// characters it took, or nothing when the rest of the text is dropped.
std::optional<std::size_t> DecodeReference(std::u16string_view reference, platform::Text& out) {
  if (reference.empty()) return std::nullopt;
  if (const std::optional<std::uint32_t> code = ReadDecimal(reference)) {
    out += static_cast<char16_t>(*code & 0xFFFF);
  }
  const std::size_t semicolon = reference.find(u';');
  if (semicolon == std::u16string_view::npos) return std::nullopt;
  return semicolon + 1;
}

}  // namespace

platform::Text DecodeEntities(std::u16string_view text) {
  platform::Text out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t ampersand = text.find(u'&', i);
    out.append(text.substr(i, ampersand - i));
    if (ampersand == std::u16string_view::npos) break;
    const std::u16string_view rest = text.substr(ampersand + 1);
    if (rest.empty()) break;
    if (const NamedEntity* entity = FindNamedEntity(rest)) {
      out += entity->character;
      i = ampersand + 1 + entity->name.size();
    } else if (rest.front() == u'#') {
      const std::optional<std::size_t> taken = DecodeReference(rest.substr(1), out);
      if (!taken) break;
      i = ampersand + 2 + *taken;
    } else {
      out += u'&';
      i = ampersand + 1;
    }
  }
  return out;
}

}  // namespace textparse
