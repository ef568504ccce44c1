// The user pane's wizard page: what it shows of the wizard's settings object, that its controls
// change only its working values, and what Finish writes.
#include "miratholm/panes/wizard/CWizUserLinkPage.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kUser = 13;

class WizUserLinkPageTest : public ModeSheetTest {};

// Each case: what the pane holds, what the user types (NULL: nothing) and whether the check box is
// clicked, then how the wizard ends; the pane's object must stay and the result carry the page.
TEST_F(WizUserLinkPageTest, ShowsThePanesValuesAndFinishWritesWhatThePageHolds) {
  const struct {
    const char* addr;
    int scroll;
    const char* typed;
    bool click;
    int end;
    const char* wantAddr;
    int wantScroll;
  } cases[] = {
      {"https://pane.example/", 1, "https://new.example/", true, ID_WIZFINISH, "https://new.example/", 0},
      {"https://pane.example/", 0, nullptr, true, ID_WIZFINISH, "https://pane.example/", 1},
      {"https://pane.example/", 1, "", false, ID_WIZFINISH, "", 1},  // an empty address stays empty
      {"https://pane.example/", 1, "x", true, IDCANCEL, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "(none)");
    CUserPaneModeData pane;
    pane.SetLinkAddr(c.addr);
    pane.SetShowScroll(c.scroll);
    Wizard wizard(&owner_, nullptr, kUser, &pane, true);
    auto* data = dynamic_cast<CUserPaneModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizUserLinkPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      CString text;
      page->m_edAddr.GetWindowText(text);
      EXPECT_STREQ(c.addr, text);
      EXPECT_EQ(c.scroll, Wizard::Checked(page, CWizUserLinkPage::kScroll));
      if (c.typed) page->m_edAddr.SetWindowText(c.typed);
      if (c.click) Wizard::Toggle(page, CWizUserLinkPage::kScroll);
      // The check box moves the page's working value, never the settings object.
      EXPECT_EQ(c.click ? !c.scroll : c.scroll, page->WorkingShowScroll());
      EXPECT_EQ(c.scroll, data->GetShowScroll());
      w->Press(c.end);
    });
    ASSERT_EQ(c.end, wizard.DoModal());
    EXPECT_STREQ(c.addr, pane.GetLinkAddr());
    EXPECT_EQ(c.scroll, pane.GetShowScroll());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    if (!c.wantAddr) continue;
    auto* out = dynamic_cast<CUserPaneModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_STREQ(c.wantAddr, out->GetLinkAddr());
    EXPECT_EQ(c.wantScroll, out->GetShowScroll());
  }
}

// The page takes its values only from the user pane's settings class.
TEST_F(WizUserLinkPageTest, LoadAndSaveLeaveOtherClassesAlone) {
  CWizUserLinkPage page;
  CUserPaneModeData user;
  user.SetLinkAddr("file:///home/a.html");
  user.SetShowScroll(0);
  page.LoadFromModeData(&user);
  CModeData plain;
  page.LoadFromModeData(&plain);
  page.SaveToModeData(&plain);
  EXPECT_STREQ("file:///home/a.html", page.WorkingAddr());
  EXPECT_EQ(0, page.WorkingShowScroll());
  CUserPaneModeData other;
  page.SaveToModeData(&other);
  EXPECT_STREQ("file:///home/a.html", other.GetLinkAddr());
  EXPECT_EQ(0, other.GetShowScroll());
}

}  // namespace
