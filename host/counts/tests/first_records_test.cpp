// The records of the ids no button has, kept once each in file order.
#include "host/counts/first_records.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> Listed(const host::FirstRecords& records) {
  std::vector<std::pair<std::string, std::string>> listed;
  records.ForEach([&](std::string_view id, std::string_view count) { listed.emplace_back(id, count); });
  return listed;
}

TEST(FirstRecords, KeepsTheFirstRecordOfEachIdInFileOrder) {
  host::FirstRecords records;
  EXPECT_TRUE(records.Add("b", "2"));
  EXPECT_TRUE(records.Add("a", "-1"));
  EXPECT_FALSE(records.Add("b", "9"));
  EXPECT_TRUE(records.Add("ab", "0"));
  EXPECT_TRUE(records.Add("a b", "99999999999999999999999"));
  EXPECT_EQ(Listed(records), (std::vector<std::pair<std::string, std::string>>{
                                 {"b", "2"}, {"a", "-1"}, {"ab", "0"}, {"a b", "99999999999999999999999"}}));
  EXPECT_EQ(records.size(), 4u);
}

// Past the first table's size every id is still found once.
TEST(FirstRecords, ManyIdsEachOnce) {
  host::FirstRecords records;
  constexpr int kIds = 5000;
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < kIds; ++n) EXPECT_EQ(records.Add("x" + std::to_string(n), std::to_string(round)), round == 0);
  }
  const auto listed = Listed(records);
  ASSERT_EQ(listed.size(), std::size_t{kIds});
  EXPECT_EQ(listed.front(), (std::pair<std::string, std::string>{"x0", "0"}));
  EXPECT_EQ(listed.back(), (std::pair<std::string, std::string>{"x4999", "0"}));
}

}  // namespace
