/*
 * Checks the list's index limits and the map's rule for repeated keys through their public
 * methods.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/string_array.h"
#include "platform/string_map.h"

namespace platform {
namespace {

TEST(StringArray, IndexesOutsideTheListRaiseInvalidArgument) {
  CStringArray list;
  EXPECT_EQ(list.Add(u"a"), 0);
  EXPECT_EQ(list.Add(u"b"), 1);
  list.SetAt(1, u"c");
  EXPECT_EQ(list.GetAt(1), u"c");
  // With two texts held, 2 is the first index past the end; SetAt must refuse it too and not grow
  // the list.
  EXPECT_THROW(list.GetAt(2), InvalidArgumentError);
  EXPECT_THROW(list.GetAt(-1), InvalidArgumentError);
  EXPECT_THROW(list.SetAt(2, u"x"), InvalidArgumentError);
}

TEST(StringMap, LaterValueReplacesEarlier) {
  CMapStringToString map;
  map.SetAt(u"k", u"1");
  map.SetAt(u"k", u"2");
  Text value;
  ASSERT_TRUE(map.Lookup(u"k", value));
  EXPECT_EQ(value, u"2");
  EXPECT_EQ(map.GetCount(), 1);
  // Keys are compared exactly, so case matters.
  EXPECT_FALSE(map.Lookup(u"K", value));
}

}  // namespace
}  // namespace platform
