/*
 * Empties a document in place and steps through an element's children with a cursor kept in that
 * element.
 */
#include "textparse/xml_document.h"

namespace textparse {

void CXmlDocument::Clear() {
  root_.DestroyChildren();
  root_.cursor_ = CXmlElement::kNoCursor;
  root_.SetName({});
  root_.value_.clear();
}

CXmlElement* CXmlDocument::GetFirstChild(CXmlElement& element) {
  element.cursor_ = 0;
  return GetNextChild(element);
}

CXmlElement* CXmlDocument::GetNextChild(CXmlElement& element) {
  if (element.cursor_ >= element.children_.size()) {
    element.cursor_ = CXmlElement::kNoCursor;
    return nullptr;
  }
  CXmlElement* child = &element.children_[element.cursor_];
  ++element.cursor_;
  // Ends the walk with the last child, so one appended later is not picked up by the next call.
  if (element.cursor_ == element.children_.size()) element.cursor_ = CXmlElement::kNoCursor;
  return child;
}

}  // namespace textparse
