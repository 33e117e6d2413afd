// The publish dialog driven through its controls' own events on the virtual
// display: the folder, and the limit of likes from one network address.
#include "host/designer/publish_dialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/spinctrl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/designer/tests/answer_dialogs.h"

namespace host {
namespace {

void Settle() {
  for (int i = 0; i < 8; ++i) {
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

class PublishDialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    dialog_->Destroy();
    Settle();
  }
  PublishDialog* dialog_ = nullptr;
};

TEST_F(PublishDialogTest, OffByDefaultAndTheLimitOnlyWhenTicked) {
  dialog_ = new PublishDialog(nullptr, "/srv/www/shop");
  dialog_->Show();
  Settle();
  EXPECT_EQ(dialog_->Folder(), "/srv/www/shop");
  EXPECT_EQ(dialog_->PerAddress(), std::nullopt);
  EXPECT_FALSE(dialog_->LimitCount()->IsEnabled());

  Tick(dialog_->LimitBox(), true);
  EXPECT_TRUE(dialog_->LimitCount()->IsEnabled());
  EXPECT_EQ(dialog_->PerAddress(), PublishDialog::kDefaultPerAddress);
  dialog_->LimitCount()->SetValue(5);
  EXPECT_EQ(dialog_->PerAddress(), 5);
  if (const char* folder = std::getenv("ADORIO_SCREENSHOTS")) {
    Settle();
    const std::string command = "import -window root '" + std::string(folder) + "/publish-dialog.png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  Tick(dialog_->LimitBox(), false);
  EXPECT_EQ(dialog_->PerAddress(), std::nullopt);
  EXPECT_FALSE(dialog_->LimitCount()->IsEnabled());
}

TEST_F(PublishDialogTest, PublishesOnlyIntoAFolder) {
  dialog_ = new PublishDialog(nullptr, "");
  dialog_->Show();
  Settle();
  wxWindow* publish = dialog_->FindWindow(wxID_OK);
  ASSERT_NE(publish, nullptr);
  EXPECT_EQ(publish->GetLabel(), "&Publish");
  EXPECT_FALSE(publish->IsEnabled());
  ChooseFolder(dialog_->FolderPicker(), "/srv/www/blog");
  EXPECT_TRUE(publish->IsEnabled());
  EXPECT_EQ(dialog_->Folder(), "/srv/www/blog");
}

}  // namespace
}  // namespace host
