// The match report's wizard pages: what the display page shows of the wizard's settings object,
// that its controls change only the page's working copy, and what Finish writes from each page.
#include "miratholm/panes/wizard/CWizMatchReportPages.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kMatchReport = 14;
constexpr int kList = 1161, kTicker = 1162, kTitle = 1181, kKind1 = 1182, kKind2 = 1183;

class WizMatchReportPagesTest : public ModeSheetTest {};

std::vector<UINT> Stored(const CMatchReportModeData& d) {
  const CUIntArray& kinds = d.StoredShowTypes();
  std::vector<UINT> out;
  for (INT_PTR i = 0; i < kinds.GetSize(); ++i) out.push_back(kinds[i]);
  return out;
}

// Each case: the pane's display kind, speed, title line and stored report kinds; the radio the
// user clicks (0: none), the speed entry picked (-1: none), the check boxes toggled; how the
// wizard ends; then what the result holds.
TEST_F(WizMatchReportPagesTest, DisplayPageShowsThePanesValuesAndFinishWritesTheChoice) {
  const struct {
    int showType, speed, title;
    std::vector<UINT> kinds;
    int radio, pick;
    std::vector<int> toggle;
    int end;
    bool speedEnabled;
    int wantType, wantSpeed, wantTitle;
    std::vector<UINT> wantKinds;
  } cases[] = {
      {0, 2, 1, {1}, kTicker, 0, {kTitle}, ID_WIZFINISH, false, 1, 1, 0, {1}},
      // The list disables the speed but keeps it.
      {1, 3, 0, {1, 2}, kList, -1, {}, ID_WIZFINISH, true, 0, 3, 0, {1, 2}},
      // Neither kind checked stores none.
      {1, 1, 1, {2}, 0, -1, {kKind2}, ID_WIZFINISH, true, 1, 1, 1, {}},
      {0, 1, 1, {}, 0, 1, {kKind1}, ID_WIZFINISH, false, 0, 2, 1, {2}},
      {0, 2, 1, {1}, kTicker, 2, {kKind2}, IDCANCEL, false, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showType << "/" << c.speed << "/" << c.radio << "/" << c.pick);
    CMatchReportModeData pane;
    pane.SetShowType(c.showType);
    pane.m_nSpeed = c.speed;
    pane.SetShowTitle(c.title);
    CUIntArray kinds;
    for (UINT k : c.kinds) kinds.Add(k);
    pane.SetShowTypes(&kinds);
    Wizard wizard(&owner_, nullptr, kMatchReport, &pane, true);
    auto* data = dynamic_cast<CMatchReportModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizMatchReportDisplayPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      // The step list names both pages by their own titles.
      auto* list = static_cast<CListBox*>(w->GetDlgItem(CWizardPropertySheet::kStepList));
      ASSERT_NE(nullptr, list);
      for (int i = 0; i < list->GetCount(); ++i) {
        CString entry;
        list->GetText(i, entry);
        entry.Trim();
        EXPECT_FALSE(entry.IsEmpty()) << i;
      }
      EXPECT_EQ(c.showType == 0, Wizard::Checked(page, kList));
      EXPECT_EQ(c.showType == 1, Wizard::Checked(page, kTicker));
      EXPECT_EQ(c.speedEnabled, page->m_cbSpeed.IsWindowEnabled() != FALSE);
      EXPECT_EQ(c.speed - 1, page->m_cbSpeed.GetCurSel());
      EXPECT_EQ(c.title != 0, Wizard::Checked(page, kTitle));
      const bool both = c.kinds.empty();
      EXPECT_EQ(both || c.kinds[0] == 1, Wizard::Checked(page, kKind1));
      EXPECT_EQ(both || c.kinds.back() == 2, Wizard::Checked(page, kKind2));
      if (c.radio) {
        Wizard::Toggle(page, c.radio);
        EXPECT_EQ(c.radio == kTicker, page->m_cbSpeed.IsWindowEnabled() != FALSE);
      }
      if (c.pick >= 0) page->m_cbSpeed.SetCurSel(c.pick);
      for (int id : c.toggle) Wizard::Toggle(page, id);
      w->Press(c.end);
    });
    ASSERT_EQ(c.end, wizard.DoModal());
    // Nothing reaches the settings object before Finish, nor the pane's object at all.
    EXPECT_EQ(c.showType, pane.GetShowType());
    EXPECT_EQ(c.speed, pane.m_nSpeed);
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    if (c.end != ID_WIZFINISH) continue;
    auto* out = dynamic_cast<CMatchReportModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantType, out->GetShowType());
    EXPECT_EQ(c.wantSpeed, out->m_nSpeed);
    EXPECT_EQ(c.wantTitle, out->GetShowTitle());
    EXPECT_EQ(c.wantKinds, Stored(*out));
  }
}

// Each page writes only its own settings: the display page never the accounts, the account page
// never the display values; a settings object of another class is left alone.
TEST_F(WizMatchReportPagesTest, EachPageSavesOnlyItsOwnSettings) {
  CMatchReportModeData from;
  from.SetShowType(1);
  from.m_nSpeed = 3;
  from.m_strBID = "B1";
  CStringArray accounts;
  accounts.Add("0012345");
  accounts.Add("A7");
  from.SetAccounts(&accounts);

  CWizMatchReportDisplayPage display;
  CWizMatchReportAccountPage account;
  display.LoadFromModeData(&from);
  account.LoadFromModeData(&from);
  CModeData plain;
  display.LoadFromModeData(&plain);
  account.LoadFromModeData(&plain);
  display.SaveToModeData(&plain);
  account.SaveToModeData(&plain);

  CMatchReportModeData shown;
  display.SaveToModeData(&shown);
  EXPECT_EQ(1, shown.GetShowType());
  EXPECT_EQ(3, shown.m_nSpeed);
  CStringArray got;
  shown.GetAccounts(&got, nullptr);
  EXPECT_EQ(0, got.GetSize());

  CMatchReportModeData listed;
  account.SaveToModeData(&listed);
  EXPECT_EQ(0, listed.GetShowType());
  EXPECT_STREQ("B1", listed.m_strBID);
  listed.GetAccounts(&got, nullptr);
  ASSERT_EQ(2, got.GetSize());
  EXPECT_STREQ("0012345", got[0]);
  EXPECT_STREQ("A7", got[1]);
}

}  // namespace
