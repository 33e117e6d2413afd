// The id list publishing writes beside the endpoint, read back to merge the
// ids of every page published into the folder.
#include "host/publish/id_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace host {
namespace {

namespace fs = std::filesystem;

TEST(IdList, IsAPhpArrayOfIdToTrue) {
  EXPECT_EQ(IdListText({"Adorio1", "it's", "a\\b"}),
            "<?php\n"
            "// Written by adorio-host publish: the ids of the buttons published into this folder, the only ids\n"
            "// the endpoint counts.\n"
            "return array(\n"
            "'Adorio1' => true,\n"
            "'it\\'s' => true,\n"
            "'a\\\\b' => true,\n"
            ");\n");
}

TEST(IdList, ReadsBackWhatItWrote) {
  const std::vector<std::string> ids = {"Adorio1", "it's", "a\\b", "", "x' => true, 'y"};
  EXPECT_EQ(ListedIds(IdListText(ids)), ids);
}

TEST(IdList, LeavesOutIdsWithLineEndsAndSkipsLinesOfOtherForms) {
  EXPECT_EQ(ListedIds(IdListText({"a\nb", "c\rd", "Adorio2"})), std::vector<std::string>{"Adorio2"});
  EXPECT_EQ(
      ListedIds("<?php\nreturn array('Adorio1' => true);\n'Adorio2' => false,\n'Adorio3 => true,\n'Adorio4' => true,"),
      std::vector<std::string>{"Adorio4"});
}

class MergedIdList : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/adorio-ids-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(MergedIdList, AddsThePageIdsAfterThoseOfOtherPages) {
  EXPECT_EQ(MergedIds(dir_, {"Adorio1", "Adorio2"}), (std::vector<std::string>{"Adorio1", "Adorio2"}));
  std::ofstream(dir_ / kIdListName) << IdListText({"Adorio3", "Adorio1"});
  EXPECT_EQ(MergedIds(dir_, {"Adorio1", "Adorio2"}), (std::vector<std::string>{"Adorio3", "Adorio1", "Adorio2"}));
}

TEST_F(MergedIdList, AListThatCannotBeReadIsAnError) {
  fs::create_directory(dir_ / kIdListName);
  EXPECT_THROW(MergedIds(dir_, {"Adorio1"}), std::runtime_error);
}

}  // namespace
}  // namespace host
