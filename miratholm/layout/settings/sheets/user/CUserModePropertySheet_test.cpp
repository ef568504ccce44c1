// The user pane's settings sheet on its settings object: the address and scroll bars shown and
// written back, the main-page address kept from editing, Cancel, and restore and save of
// mode 13's defaults.
#include "miratholm/layout/settings/sheets/user/CUserModePropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

class CStepSheet : public TStepSheet<CUserModePropertySheet, CStepSheet> {
 public:
  // The steps are pushed between construction and DoModal, so a test can still change m_data
  // before the page first reads it.
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  void ClickScroll() { Toggle(&m_page, 1181); }
};

class CDefaults : public CTestDefaultModeSet {
 public:
  // The slot holds the address of this object's own member, so a copy of the set would still point
  // into the original.
  CDefaults() { modes[13] = &user; }
  CUserPaneModeData user;
};

class UserSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
  }
  // SetDefaultModeSet gets this member's address, so the set has to live as long as a sheet may
  // use it.
  CDefaults defaults_;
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
    // The typed address stays in the edit box until OK, unlike the scroll flag, which the click
    // has already stored.
    EXPECT_STREQ("about:blank", d.GetLinkAddr());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_STREQ("https://example.com/a?b=1", d.GetLinkAddr());

  // A second sheet starts from its own working copy, so the address accepted above does not show
  // up here.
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
  // Set before DoModal, so the page's first fill already meets the main-page prefix and hides the
  // edit box.
  sheet.m_data.SetLinkAddr("[WEB.MAINPAGE]/news.htm");
  sheet.steps.push_back([](CStepSheet* s) {
    EXPECT_FALSE(s->m_page.m_edAddr.IsWindowVisible());
    s->ClickScroll();
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  // OK must not write the hidden box back, or the prefixed address would be lost.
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
    // Changing the object leaves the controls alone; ResetControls reads it again and brings the
    // edit box back.
    d.SetLinkAddr("about:blank");
    page.ResetControls();
    EXPECT_TRUE(page.m_edAddr.IsWindowVisible());
    page.m_edAddr.SetWindowText("https://example.com/");
    s->answer = FALSE;
    s->Press(5051);
    // Even a declined save has committed the page to the working copy; only the default set is
    // left as it was.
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
  // Two presses of 5052 and two of 5051 ask once each, whatever the answer.
  EXPECT_EQ(4, sheet.questions);
}

}  // namespace
