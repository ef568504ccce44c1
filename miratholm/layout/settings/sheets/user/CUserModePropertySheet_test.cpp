// The user pane's settings sheet on its settings object: the address and scroll bars shown and
// written back, the main-page address kept from editing, Cancel, and restore and save of
// mode 13's defaults.
#include "miratholm/layout/settings/sheets/user/CUserModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "miratholm/common/style/CFontMgr2.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

class CStepSheet : public CUserModePropertySheet {
 public:
  explicit CStepSheet(CWnd* parent) : CUserModePropertySheet(parent) {}
  std::deque<std::function<void(CStepSheet*)>> steps;
  BOOL answer = TRUE;
  int questions = 0;
  BOOL AskYesNo(UINT) override {
    ++questions;
    return answer;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KICKIDLE && !steps.empty() && IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(this);
      PostMessage(WM_NULL);
      return 0;
    }
    return CUserModePropertySheet::WindowProc(message, wParam, lParam);
  }
  void ClickScroll() {
    m_page.m_chkScroll.SetCheck(m_page.m_chkScroll.GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(1181, BN_CLICKED), reinterpret_cast<LPARAM>(m_page.m_chkScroll.m_hWnd));
  }
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

class CDefaults : public IDefaultModeSet {
 public:
  CModeData* GetDefaultModeData(int mode) override { return mode == 13 ? &user : nullptr; }
  BOOL SaveDefaultModeSet() override {
    ++saves;
    return TRUE;
  }
  CUserPaneModeData user;
  int saves = 0;
};

class UserSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "user_sheet_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    GetFontMgr()->Init();
    CModePropertySheet::SetDefaultModeSet(&defaults_);
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    CModePropertySheet::SetDefaultModeSet(nullptr);
    HeadlessPump();
    DisplayShutdown();
  }
  void Shot(CWnd* w, const char* name) {
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep == nullptr || *keep == '\0') return;
    EXPECT_TRUE(DisplayScreenshot(w->m_hWnd, (std::string(keep) + "/" + name).c_str()));
  }
  CDefaults defaults_;
  CWnd owner_;
};

TEST_F(UserSheetTest, ShowsTheAddressAndWritesItOnOk) {
  CStepSheet sheet(&owner_);
  CUserPaneModeData& d = sheet.m_data;
  CUserGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    CString text;
    page.m_edAddr.GetWindowText(text);
    EXPECT_STREQ("about:blank", text);  // a fresh pane
    EXPECT_TRUE(page.m_edAddr.IsWindowVisible());
    EXPECT_EQ(BST_CHECKED, page.m_chkScroll.GetCheck());
    Shot(s, "user_sheet_general.png");
    s->ClickScroll();
    EXPECT_EQ(0, d.GetShowScroll());  // at once
    page.m_edAddr.SetWindowText("https://example.com/a?b=1");
    EXPECT_STREQ("about:blank", d.GetLinkAddr());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_STREQ("https://example.com/a?b=1", d.GetLinkAddr());

  CStepSheet cancelled(&owner_);
  cancelled.steps.push_back([](CStepSheet* s) {
    s->m_page.m_edAddr.SetWindowText("x");
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, cancelled.DoModal());
  EXPECT_STREQ("about:blank", cancelled.m_data.GetLinkAddr());
}

TEST_F(UserSheetTest, TheMainPageAddressIsNotOfferedAndSurvivesOk) {
  CStepSheet sheet(&owner_);
  sheet.m_data.SetLinkAddr("[WEB.MAINPAGE]/news.htm");
  sheet.steps.push_back([](CStepSheet* s) {
    EXPECT_FALSE(s->m_page.m_edAddr.IsWindowVisible());
    s->ClickScroll();
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_STREQ("[WEB.MAINPAGE]/news.htm", sheet.m_data.GetLinkAddr());
  EXPECT_EQ(0, sheet.m_data.GetShowScroll());
}

TEST_F(UserSheetTest, RestoresAndSavesTheDefaultsInOrder) {
  defaults_.user.SetLinkAddr("[WEB.MAINPAGE]/home.htm");
  CStepSheet sheet(&owner_);
  CUserPaneModeData& d = sheet.m_data;
  CUserGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->answer = FALSE;
    s->Press(5052);
    EXPECT_STREQ("about:blank", d.GetLinkAddr());
    s->answer = TRUE;
    s->Press(5052);
    EXPECT_STREQ("[WEB.MAINPAGE]/home.htm", d.GetLinkAddr());
    EXPECT_FALSE(page.m_edAddr.IsWindowVisible());
    d.SetLinkAddr("about:blank");
    page.ResetControls();
    EXPECT_TRUE(page.m_edAddr.IsWindowVisible());
    page.m_edAddr.SetWindowText("https://example.com/");
    s->answer = FALSE;
    s->Press(5051);
    EXPECT_STREQ("https://example.com/", d.GetLinkAddr());
    EXPECT_STREQ("[WEB.MAINPAGE]/home.htm", defaults_.user.GetLinkAddr());
    s->answer = TRUE;
    s->Press(5051);
    EXPECT_STREQ("https://example.com/", defaults_.user.GetLinkAddr());
    EXPECT_EQ(1, defaults_.user.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(4, sheet.questions);
}

}  // namespace
