// One token of a JSON text. Positions count the text's wide characters.
#pragma once

#include <cstdint>

namespace textparse {

struct CJsonToken {
  enum Kind : std::int32_t { kUnfilled = 0, kObject = 1, kArray = 2, kString = 3, kPrimitive = 4 };

  std::int32_t kind = kUnfilled;
  // First character; for a string the one after the opening quote, for an
  // object or array its opening bracket.
  std::int32_t start = -1;
  // One past the last character; for a string its closing quote; -1 while an
  // object or array is open.
  std::int32_t end = -1;
  // Keys of an object, items of an array, values that followed a key.
  std::int32_t size = 0;
  // The enclosing token: a value's key, a key's object, an item's array.
  std::int32_t parent = -1;

  bool operator==(const CJsonToken&) const = default;
};

}  // namespace textparse
