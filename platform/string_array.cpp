/*
 * Every indexed read or write passes one bounds check that throws before the vector is touched, so
 * a bad index leaves the list unchanged.
 */
#include "platform/string_array.h"

#include "platform/errors.h"

namespace platform {
namespace {

void CheckIndex(std::ptrdiff_t index, std::ptrdiff_t size) {
  if (index < 0 || index >= size) throw InvalidArgumentError("string array index out of range");
}

}  // namespace

const Text& CStringArray::GetAt(std::ptrdiff_t index) const {
  CheckIndex(index, GetSize());
  return items_[static_cast<std::size_t>(index)];
}

Text& CStringArray::ElementAt(std::ptrdiff_t index) {
  CheckIndex(index, GetSize());
  return items_[static_cast<std::size_t>(index)];
}

void CStringArray::SetAt(std::ptrdiff_t index, Text value) { ElementAt(index) = std::move(value); }

std::ptrdiff_t CStringArray::Add(Text value) {
  items_.push_back(std::move(value));
  // The new text's index: the first one added to an empty list gets 0.
  return GetSize() - 1;
}

}  // namespace platform
