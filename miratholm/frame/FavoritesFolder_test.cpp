// The main frame's favourites follow the user folder: when the user part changes (a login, the
// per-account switch), the frame's watcher moves to the new favourites folder.
#include <gtest/gtest.h>

#include <string>

#include "miratholm/common/system/UserFolders.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"

namespace {

class FavoritesFolderTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetUserFolderPart("");
    CMainFrameInit init;
    init.frameIndex = 5;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->DestroyWindow();
    usertest::Pump();
    SetUserFolderPart("");
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost paint_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(FavoritesFolderTest, TheWatcherMovesToTheNewUserFolder) {
  CFunctionMenus& menus = frame_->GetFunctionMenus();
  const std::string shared = GetUserFavoriteFolder().GetString();
  ASSERT_EQ(menus.GetFavoriteFolder(), shared);
  frame_->SendMessage(WM_TIMER, kIdIdleTimer, 0);
  EXPECT_EQ(menus.GetFavoriteFolder(), shared) << "no change: nothing restarts";
  ASSERT_TRUE(SetUserFolderPart("demo"));
  const std::string own = GetUserFavoriteFolder().GetString();
  ASSERT_NE(own, shared);
  frame_->SendMessage(WM_TIMER, kIdIdleTimer, 0);
  EXPECT_EQ(menus.GetFavoriteFolder(), own);
  EXPECT_TRUE(menus.IsFavoritesWatcherRunning());
}

}  // namespace
