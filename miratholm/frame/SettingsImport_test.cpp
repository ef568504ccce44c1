// The reload after a settings import: its steps in order with their announcements, the stop at
// the first missing store, the frame manager's parts, and the exchange file's name.
#include "miratholm/frame/SettingsImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Records what the reload announces and asks of the frame manager.
class RecordingReload : public CSettingsReload {
 public:
  std::vector<std::pair<int, std::string>> said;
  CString hotKeyFile;
  HWND frameMgr = nullptr;
  BOOL autoPlay = TRUE;

 protected:
  void Announce(int code, LPCSTR text) override { said.emplace_back(code, text); }
  // Saving the system parameters announces 12 itself: the reload only notes that it saved.
  void OnSysParamsSaved() override { said.emplace_back(-12, "saved"); }
  BOOL ReloadHotKeys(const CString& file) override {
    hotKeyFile = file;
    return TRUE;
  }
  HWND GetFrameMgrWnd() override { return frameMgr; }
  BOOL ReloadAutoPlayList() override { return autoPlay; }
};

// The frame manager's window: counts the settings-changed command.
class FrameMgrWnd : public CWnd {
 public:
  int changed = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    if (LOWORD(wParam) == 9253) ++changed;
    return TRUE;
  }
};

class SettingsReloadTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    dir_ = gox::test::MakeTempDir("settings_reload");
    ASSERT_TRUE(mgrWnd_.CreateEx(0, nullptr, "mgr", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    g_pStockMgr = nullptr;
    if (stocks_) {
      stocks_->Term();
      delete stocks_;
    }
    mgrWnd_.DestroyWindow();
    GetSysParam().ResetToDefaults();
    std::filesystem::remove_all(dir_);
    UserTest::TearDown();
  }
  void MakeStockMgr() {
    stocks_ = new CStockMgr;
    stocks_->SetUserFolder(dir_.c_str());
    ASSERT_TRUE(stocks_->CreateWnd(mgrWnd_.m_hWnd) && stocks_->Init());
    g_pStockMgr = stocks_;
  }
  std::string dir_;
  FrameMgrWnd mgrWnd_;
  CStockMgr* stocks_ = nullptr;
};

TEST_F(SettingsReloadTest, WithoutAStockManagerOnlyTheSystemParametersAreReadAgain) {
  CSysParam& params = GetSysParam();
  params.Load(GetUserDataFolderPath());
  params.SetDefaultFont(16);
  ASSERT_TRUE(params.Save());
  params.SetDefaultFont(9);
  RecordingReload reload;
  EXPECT_FALSE(reload.Run());
  EXPECT_EQ(params.GetDefaultFont(), 16);
  EXPECT_TRUE(reload.said.empty());
  EXPECT_TRUE(reload.hotKeyFile.IsEmpty());
}

TEST_F(SettingsReloadTest, EveryStoreIsReadAgainInOrderAndAnnouncedOnce) {
  MakeStockMgr();
  for (const BOOL autoPlay : {TRUE, FALSE}) {
    RecordingReload reload;
    reload.frameMgr = mgrWnd_.m_hWnd;
    reload.autoPlay = autoPlay;
    mgrWnd_.changed = 0;
    EXPECT_EQ(reload.Run(), autoPlay);  // the auto-play list decides the last step
    const std::vector<std::pair<int, std::string>> expected = {
        {4, "ListCntChange"}, {5, ""}, {13, ""}, {37, ""}, {25, ""}, {25, ""}, {24, ""},
        {27, ""},             {28, ""}, {29, ""}, {26, ""}, {-12, "saved"}};
    EXPECT_EQ(reload.said, expected);
    EXPECT_EQ(std::string((LPCSTR)reload.hotKeyFile), std::string((LPCSTR)GetUserDataFolderPath()) + "\\minimode.xml");
    EXPECT_EQ(mgrWnd_.changed, 1);
  }
  // The application names the mini-mode file (its user's own folder); the reload hands that one on.
  SettingsReloadHooks hooks;
  hooks.miniModeFile = [] { return CString("Z:\\data\\User\\ann\\Data\\minimode.xml"); };
  SetSettingsReloadHooks(hooks);
  RecordingReload named;
  named.frameMgr = mgrWnd_.m_hWnd;
  named.Run();
  SetSettingsReloadHooks({});
  EXPECT_EQ(std::string((LPCSTR)named.hotKeyFile), "Z:\\data\\User\\ann\\Data\\minimode.xml");
  // The program's reload is the installed one, else the plain one.
  RecordingReload installed;
  SetSettingsReload(&installed);
  EXPECT_EQ(GetSettingsReload(), &installed);
  SetSettingsReload(nullptr);
  EXPECT_NE(GetSettingsReload(), nullptr);
  EXPECT_NE(GetSettingsReload(), &installed);
}

// Names the user with the application's macros.
class UserHost : public ICommonHost {
 public:
  CString user;
  CString ExpandMacros(const CString& text, LPCSTR) override {
    if (text == "[Gox.USERID]") return user;
    if (text == "[Gox.MiratAPPID]") return "MIRATHOLM";
    return text;
  }
};

TEST(UserFilesName, IsTheUserIdWithNothingThatLeadsElsewhere) {
  EXPECT_EQ(std::string((LPCSTR)CMainFrame::GetUserFilesName()), "user.goxs");  // no application
  EXPECT_TRUE(CMainFrame::GetUserFilesAppID().IsEmpty());
  UserHost host;
  SetCommonHost(&host);
  const struct {
    const char *user, *name;
  } cases[] = {{"U9", "U9.goxs"}, {"..\\..\\a:b/c", "abc.goxs"}, {"...", "user.goxs"}};
  for (const auto& c : cases) {
    host.user = c.user;
    EXPECT_EQ(std::string((LPCSTR)CMainFrame::GetUserFilesName()), c.name) << c.user;
  }
  EXPECT_EQ(std::string((LPCSTR)CMainFrame::GetUserFilesAppID()), "MIRATHOLM");
  SetCommonHost(nullptr);
}

}  // namespace
