#include "textparse/xml_document.h"

#include <gtest/gtest.h>

namespace textparse {
namespace {

using Doc = CXmlDocument;

// The root has the children a, b and c; b has x and y.
class XmlDocumentTest : public testing::Test {
 protected:
  XmlDocumentTest() {
    root().AppendChild().SetName(u"a");
    // Children are held by value, so appending c to the root may move b; this reference is used
    // only before that.
    CXmlElement& b = root().AppendChild();
    b.SetName(u"b");
    b.AppendChild().SetName(u"x");
    b.AppendChild().SetName(u"y");
    root().AppendChild().SetName(u"c");
  }

  CXmlElement& root() { return document_.GetRoot(); }

  static platform::Text NameOf(const CXmlElement* element) { return element ? element->GetName() : u"(none)"; }

  CXmlDocument document_;
};

TEST(XmlElementTest, StartsEmpty) {
  CXmlElement element;
  EXPECT_EQ(element.GetName(), u"");
  EXPECT_EQ(element.GetValue(), u"");
  EXPECT_EQ(Doc::GetFirstChild(element), nullptr);
}

TEST(XmlElementTest, GivesItsValueDecoded) {
  CXmlElement element;
  element.SetValue(u"Tom &amp; Jerry");
  EXPECT_EQ(element.GetValue(), u"Tom & Jerry");
}

// Handing out c, the last of three, already sets the cursor to kNoCursor. The appended d is
// therefore not reached until GetFirstChild starts again.
TEST_F(XmlDocumentTest, WalksChildrenInOrderAndStaysAtTheEnd) {
  EXPECT_EQ(NameOf(Doc::GetFirstChild(root())), u"a");
  EXPECT_EQ(NameOf(Doc::GetNextChild(root())), u"b");
  EXPECT_EQ(NameOf(Doc::GetNextChild(root())), u"c");
  EXPECT_EQ(NameOf(Doc::GetNextChild(root())), u"(none)");
  root().AppendChild().SetName(u"d");
  EXPECT_EQ(NameOf(Doc::GetNextChild(root())), u"(none)");
}

TEST_F(XmlDocumentTest, NextChildBeforeFirstIsNone) { EXPECT_EQ(Doc::GetNextChild(root()), nullptr); }

TEST_F(XmlDocumentTest, FirstChildOfAChildlessElementClearsTheCursor) {
  CXmlElement& a = *Doc::GetFirstChild(root());
  EXPECT_EQ(Doc::GetFirstChild(a), nullptr);
  EXPECT_EQ(Doc::GetNextChild(a), nullptr);
}

TEST_F(XmlDocumentTest, NestedWalksOverDifferentParentsAreIndependent) {
  EXPECT_EQ(NameOf(Doc::GetFirstChild(root())), u"a");
  CXmlElement& b = *Doc::GetNextChild(root());
  EXPECT_EQ(NameOf(Doc::GetFirstChild(b)), u"x");
  EXPECT_EQ(NameOf(Doc::GetNextChild(b)), u"y");
  EXPECT_EQ(NameOf(Doc::GetNextChild(b)), u"(none)");
  EXPECT_EQ(NameOf(Doc::GetNextChild(root())), u"c");
}

// The second GetFirstChild rewinds the cursor to 0 and leaves it at 1, so the first walk gets b
// and the second then goes straight to c.
TEST_F(XmlDocumentTest, InterleavedWalksOverOneParentShareTheCursor) {
  EXPECT_EQ(NameOf(Doc::GetFirstChild(root())), u"a");  // first walk
  EXPECT_EQ(NameOf(Doc::GetFirstChild(root())), u"a");  // second walk
  EXPECT_EQ(NameOf(Doc::GetNextChild(root())), u"b");   // first walk
  EXPECT_EQ(NameOf(Doc::GetNextChild(root())), u"c");   // second walk
}

TEST_F(XmlDocumentTest, ClearEmptiesTheSameRoot) {
  const CXmlElement* before = &root();
  root().SetName(u"JSON");
  root().SetValue(u"v");
  Doc::GetFirstChild(root());
  document_.Clear();
  EXPECT_EQ(&document_.GetRoot(), before);
  EXPECT_EQ(root().GetName(), u"");
  EXPECT_EQ(root().GetValue(), u"");
  EXPECT_EQ(Doc::GetNextChild(root()), nullptr);
  EXPECT_EQ(Doc::GetFirstChild(root()), nullptr);
}

void AppendChain(CXmlElement& top, int depth) {
  // One child per level: no list grows after the pointer into it is taken, so the pointer stays
  // valid.
  CXmlElement* element = &top;
  for (int level = 0; level < depth; ++level) element = &element->AppendChild();
}

TEST(XmlDocumentDepthTest, ClearsAndDestroysAVeryDeepTree) {
  // Deep enough that a destructor recursing once per level would be likely to overflow the stack.
  constexpr int kDepth = 200000;
  CXmlDocument document;
  AppendChain(document.GetRoot(), kDepth);
  document.Clear();
  EXPECT_EQ(Doc::GetFirstChild(document.GetRoot()), nullptr);
  AppendChain(document.GetRoot(), kDepth);  // left for the destructor
}

}  // namespace
}  // namespace textparse
