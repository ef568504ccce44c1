// The time-and-sales pane's wizard field page: the fields offered and chosen for each screen
// layout, the edits that reach the settings object at once, the symbol columns and the name form
// written on Finish, and the refusal without a symbol column.
#include "miratholm/panes/wizard/CWizTSFieldPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using Page = CWizTSFieldPage;
constexpr int kTS = 5;

class WizTSFieldPageTest : public ModeSheetTest {
 protected:
  static void Fill(CStringArray& a, std::initializer_list<const char*> items) {
    a.RemoveAll();
    for (const char* s : items) a.Add(s);
  }
  static std::string Join(const CStringArray& a) {
    std::string s;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::string(a[i].GetString()) + ",";
    return s;
  }
  // The ids of a list, "*" before the selected one, "+" after a checked one.
  static std::string Ids(CListBox& box, CCheckListBox* checks = nullptr) {
    std::string s;
    for (int i = 0; i < box.GetCount(); ++i) {
      s += std::string(i == box.GetCurSel() ? "*" : "") + std::to_string(Page::FieldId(box.GetItemData(i))) +
           (checks && checks->GetCheck(i) ? "+" : "") + " ";
    }
    return s;
  }
  static Page* FieldPage(Wizard* w) { return dynamic_cast<Page*>(w->GetActivePage()); }
};

// Each case: the layout, its stored chosen and checked fields; the lists shown, and the pair
// Finish writes.
TEST_F(WizTSFieldPageTest, ListsFollowTheLayoutsPair) {
  const struct {
    int uiType;
    std::initializer_list<const char*> select, check;
    const char *available, *chosen, *wantSelect, *wantCheck;
  } cases[] = {
      // Field 10 is never shown and is dropped; a checked field not chosen is ignored.
      {0, {"2", "10", "5"}, {"5", "7"}, "*3 4 6 7 8 9 11 ", "2 *5+ ", "2,5,", "5,"},
      // Layout 1 also offers the alert fields, up to the first without a name.
      {1, {"-1", "3"}, {"-1"}, "*2 4 5 6 7 8 9 11 -2 -3 -4 -5 -6 -7 -8 ", "-1+ *3 ", "-1,3,", "-1,"},
      {1, {}, {}, "*2 3 4 5 6 7 8 9 11 -1 -2 -3 -4 -5 -6 -7 -8 ", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uiType * 10 + static_cast<int>(c.select.size()));
    VURModeData pane;
    pane.SetUIType(c.uiType);
    CStringArray select, check, other;
    Fill(select, c.select);
    Fill(check, c.check);
    Fill(other, {"9"});
    if (c.uiType == 1) {
      pane.SetAlertSelectField(select);
      pane.SetAlertCheckField(check);
      pane.SetSelectField(other);
    } else {
      pane.SetSelectField(select);
      pane.SetCheckField(check);
      pane.SetAlertSelectField(other);
    }
    Wizard wizard(&owner_, nullptr, kTS, &pane, true);
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(2);
      Page* p = FieldPage(w);
      ASSERT_NE(nullptr, p);
      EXPECT_EQ(c.available, Ids(p->m_lbAvailable));
      EXPECT_EQ(c.chosen, Ids(p->m_lbChosen, &p->m_lbChosen));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<VURModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantSelect, Join(c.uiType == 1 ? *out->GetAlertSelectField() : *out->GetSelectField()));
    EXPECT_EQ(c.wantCheck, Join(c.uiType == 1 ? *out->GetAlertCheckField() : *out->GetCheckField()));
    EXPECT_EQ("9,", Join(c.uiType == 1 ? *out->GetSelectField() : *out->GetAlertSelectField()));  // the other pair
  }
}

TEST_F(WizTSFieldPageTest, EditsReachTheSettingsAtOnceAndFinishNeedsASymbolColumn) {
  VURModeData pane;
  pane.SetUIType(0);
  CStringArray fields;
  Fill(fields, {"2", "5"});
  pane.SetSelectField(fields);
  pane.SetCheckField(fields);
  pane.SetNameField(3);
  pane.SetShowSymbolIDField(1);
  pane.SetShowSymbolnNameField(1);
  Wizard wizard(&owner_, nullptr, kTS, &pane, true);
  VURModeData* data = dynamic_cast<VURModeData*>(wizard.GetChosenData());
  ASSERT_NE(nullptr, data);
  wizard.steps.push_back([&](Wizard* w) {
    w->Press(ID_WIZNEXT);
    Page* p = FieldPage(w);
    ASSERT_NE(nullptr, p);
    EXPECT_FALSE(w->GetDlgItem(ID_WIZNEXT)->IsWindowVisible());  // the last page
    EXPECT_EQ(3, p->m_cbNameForm.GetCurSel());
    // With none chosen selected: at the end, checked, selected.
    p->m_lbChosen.SetCurSel(LB_ERR);
    p->AddField();
    EXPECT_EQ("2+ 5+ *3+ ", Ids(p->m_lbChosen, &p->m_lbChosen));
    EXPECT_EQ("2,5,3,", Join(*data->GetSelectField()));
    EXPECT_EQ("2,5,3,", Join(*data->GetCheckField()));
    // With one selected: right after it.
    p->m_lbChosen.SetCurSel(0);
    p->m_lbAvailable.SetCurSel(p->m_lbAvailable.GetCount() - 1);  // 11
    p->AddField();
    EXPECT_EQ("2+ *11+ 5+ 3+ ", Ids(p->m_lbChosen, &p->m_lbChosen));
    EXPECT_EQ("*9 ", Ids(p->m_lbAvailable).substr(Ids(p->m_lbAvailable).size() - 3));
    p->m_lbChosen.SetCheck(0, 0);
    p->m_lbChosen.SetCurSel(2);
    p->MoveField(true);  // its check mark goes with it
    EXPECT_EQ("2 *5+ 11+ 3+ ", Ids(p->m_lbChosen, &p->m_lbChosen));
    // Removing offers the field again at its place.
    p->m_lbChosen.SetCurSel(1);
    p->RemoveField();
    EXPECT_EQ("2,11,3,", Join(*data->GetSelectField()));
    EXPECT_EQ("5,11,3,", Join(*data->GetCheckField()));  // the marks as they were; leaving rewrites them
    EXPECT_EQ("*4 5 6 7 8 9 ", Ids(p->m_lbAvailable));
    p->m_lbAvailable.SetCurSel(LB_ERR);
    p->AddField();
    EXPECT_EQ("43500 ", messages_.Take());
    // The name column off: its form is kept; with no symbol column Finish is refused.
    Wizard::Toggle(p, Page::kSymbolName);
    EXPECT_FALSE(p->m_cbNameForm.IsWindowEnabled());
    Wizard::Pick(p, Page::kNameForm, 1);
    Wizard::Notify(p, Page::kNameForm, CBN_SELCHANGE);
    Wizard::Toggle(p, Page::kSymbolID);
    w->Press(ID_WIZFINISH);
  });
  wizard.steps.push_back([&](Wizard* w) {
    EXPECT_EQ("43521 ", messages_.Take());
    Page* p = FieldPage(w);
    ASSERT_NE(nullptr, p);
    Wizard::Toggle(p, Page::kSymbolID);
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CModeData> result = wizard.TakeResult();
  auto* out = dynamic_cast<VURModeData*>(result.get());
  ASSERT_NE(nullptr, out);
  EXPECT_EQ("2,11,3,", Join(*out->GetSelectField()));
  EXPECT_EQ("11,3,", Join(*out->GetCheckField()));
  EXPECT_EQ(1, out->GetShowSymbolIDField());
  EXPECT_EQ(0, out->GetShowSymbolnNameField());
  EXPECT_EQ(3, out->GetNameField());
  EXPECT_EQ("2,5,", Join(*pane.GetSelectField()));  // the pane's own object is untouched
}

}  // namespace
