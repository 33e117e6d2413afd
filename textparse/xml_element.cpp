#include "textparse/xml_element.h"

#include <algorithm>
#include <utility>

#include "textparse/entities.h"

namespace textparse {

CXmlElement::~CXmlElement() { DestroyChildren(); }

platform::Text CXmlElement::GetValue() const { return DecodeEntities(value_); }

CXmlElement& CXmlElement::AppendChild() { return children_.emplace_back(); }

namespace {

// Last first: the allocator then hands the memory out again in ascending
// order, which keeps the next tree built here compact.
void DestroyFromTheBack(std::vector<CXmlElement>& elements) {
  while (!elements.empty()) elements.pop_back();
}

}  // namespace

bool CXmlElement::ChildrenAreLeaves() const {
  return std::all_of(children_.begin(), children_.end(),
                     [](const CXmlElement& child) { return child.children_.empty(); });
}

void CXmlElement::DestroyChildren() {
  if (ChildrenAreLeaves()) {
    DestroyFromTheBack(children_);
    return;
  }
  // Lists that hold grandchildren are taken out of their elements before the
  // elements die, so that no destructor reaches more than two levels down.
  std::vector<std::vector<CXmlElement>> pending;
  pending.push_back(std::exchange(children_, {}));
  while (!pending.empty()) {
    std::vector<CXmlElement> children = std::move(pending.back());
    pending.pop_back();
    for (CXmlElement& child : children) {
      if (!child.ChildrenAreLeaves()) pending.push_back(std::exchange(child.children_, {}));
    }
    DestroyFromTheBack(children);
  }
}

}  // namespace textparse
