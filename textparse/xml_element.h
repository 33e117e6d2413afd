// One element of the tree: a name, a raw value and owned children in order.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace textparse {

class CXmlElement {
 public:
  CXmlElement() = default;
  // Takes the subtree apart without recursing, so any depth is safe.
  ~CXmlElement();
  CXmlElement(CXmlElement&&) noexcept = default;
  CXmlElement& operator=(CXmlElement&&) noexcept = default;

  const platform::Text& GetName() const { return shared_name_ ? *shared_name_ : name_; }
  void SetName(platform::Text name) {
    name_ = std::move(name);
    shared_name_.reset();
  }
  // A name held once for many elements (the items of an array all carry
  // their key's), so that a long name costs its length only once.
  void ShareName(std::shared_ptr<const platform::Text> name) {
    shared_name_ = std::move(name);
    name_.clear();
  }

  // The value with XML character entities decoded.
  platform::Text GetValue() const;
  void SetValue(platform::Text value) { value_ = std::move(value); }

  // A new empty element after the last child. Children are held by value:
  // the reference, like those the child walk gives, lasts until the next
  // child is appended to this element.
  CXmlElement& AppendChild();
  // Room for `count` more children, so that long child lists grow only once.
  void ReserveChildren(std::size_t count) { children_.reserve(children_.size() + count); }

 private:
  friend class CXmlDocument;
  static constexpr std::size_t kNoCursor = static_cast<std::size_t>(-1);

  bool ChildrenAreLeaves() const;
  void DestroyChildren();

  platform::Text name_;
  std::shared_ptr<const platform::Text> shared_name_;  // when set, the name
  std::vector<CXmlElement> children_;
  std::size_t cursor_ = kNoCursor;  // index of the child GetNextChild gives
  platform::Text value_;
};

}  // namespace textparse
