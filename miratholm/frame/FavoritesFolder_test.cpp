// The main frame follows what changes under it: when the user part changes (a login, the
// per-account switch) its favourites watcher moves to the new favourites folder, and when the
// display settings change the explorer pane takes the new fonts.
#include <gtest/gtest.h>

#include <string>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/UserFolders.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"

namespace {

// Each test gets a real main frame, built in SetUp with the user part empty and destroyed in
// TearDown, so the frame starts out on the shared favourites folder. The tests change a
// process-wide setting, prompt the frame by a timer message or a direct call, then compare what
// its parts hold with what the global getters return.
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
    // Null when SetUp stopped at its assertion. The frame goes before the paint host is cleared,
    // since paint_ is a member of this fixture.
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
  // Sent straight to the window, the timer message is handled before SendMessage returns, so no
  // real timer has to elapse.
  frame_->SendMessage(WM_TIMER, kIdIdleTimer, 0);
  EXPECT_EQ(menus.GetFavoriteFolder(), shared) << "no change: nothing restarts";
  ASSERT_TRUE(SetUserFolderPart("demo"));
  const std::string own = GetUserFavoriteFolder().GetString();
  // Were both folders the same, the last comparison would pass without any move.
  ASSERT_NE(own, shared);
  frame_->SendMessage(WM_TIMER, kIdIdleTimer, 0);
  EXPECT_EQ(menus.GetFavoriteFolder(), own);
  EXPECT_TRUE(menus.IsFavoritesWatcherRunning());
}

TEST_F(FavoritesFolderTest, NewDefaultFacesReachTheExplorersTabs) {
  CMainDockingPaneManager* panes = frame_->GetHelpPaneManager();
  ASSERT_NE(panes, nullptr);
  ASSERT_NE(panes->GetExplorer().GetSafeHwnd(), nullptr);
  CFontMgr2* fonts = GetFontMgr();
  ASSERT_NE(fonts, nullptr);
  CString text, digit;
  GetSysParam().GetDefaultFontFaces(text, digit);
  const CString before = fonts->GetDefaultTextFace();
  // Picks whichever face is not current, so the setting really changes; the digit face is passed
  // back as it was.
  GetSysParam().SetDefaultFontFaces(before == "DejaVu Serif" ? "DejaVu Sans" : "DejaVu Serif", digit);
  frame_->ApplyDisplaySettings();
  CFontRef* tab = nullptr;
  ASSERT_TRUE(fonts->GetTextFont(15, &tab) && tab != nullptr && tab->GetFont() != nullptr);
  const LRESULT shown = panes->GetExplorer().GetTabs().SendMessage(WM_GETFONT, 0, 0);
  // Equal handles mean the tabs hold the font manager's current font itself, not merely one with
  // the same face.
  EXPECT_EQ(reinterpret_cast<HFONT>(shown), static_cast<HFONT>(tab->GetFont()->m_hObject));
  GetSysParam().SetDefaultFontFaces(text, digit);
  fonts->SetDefaultTextFace(before);
}

}  // namespace
