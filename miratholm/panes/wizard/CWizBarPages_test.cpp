// The bar pane's wizard pages: what the list page shows of the stored bars, where Add, Remove and
// the move buttons put them, the refusals of Finish, and what Finish writes from both pages.
#include "miratholm/panes/wizard/CWizBarPages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kBar = 2;

class WizBarPagesTest : public ModeSheetTest {};

// "id[x] " for each entry of the chosen list, x when checked.
std::string Chosen(CWizBarListPage* p) {
  std::string s;
  for (int i = 0; i < p->m_lbChosen.GetCount(); ++i) {
    s += std::to_string(p->m_lbChosen.GetItemData(i)) + (p->m_lbChosen.GetCheck(i) ? "x " : " ");
  }
  return s;
}

std::string Ids(const CUIntArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::to_string(a[i]) + " ";
  return s;
}

void SetIds(CUIntArray& a, std::initializer_list<UINT> ids) {
  a.RemoveAll();
  for (UINT id : ids) a.Add(id);
}

// Each case: the stored bars and checked bars; what the list page shows (chosen list, its
// selection, the available count of group 1); what the user then does and the chosen list and
// available count after it; the messages; what Finish writes.
TEST_F(WizBarPagesTest, ListPageShowsMovesAndWritesTheBars) {
  using P = CWizBarListPage;
  const struct {
    std::initializer_list<UINT> bars, checked;
    const char* shown;
    int shownSel, available;
    std::function<void(P*)> act;
    const char* after;
    int availableAfter;
    const char* told;
    const char *wantBars, *wantChecked;
  } cases[] = {
      // A fresh pane's bar 3, checked and selected; the first group without it.
      {{3}, {3}, "3x ", 0, 12, [](P*) {}, "3x ", 12, "", "3 ", "3 "},
      // Ids outside the catalogue and checked ids not listed are dropped.
      {{3, 999, 5}, {5, 7}, "3 5x ", 1, 11, [](P*) {}, "3 5x ", 11, "", "3 5 ", "5 "},
      // Without a chosen selection a bar goes last; below the selected one otherwise.
      {{2, 5}, {5}, "2 5x ", 1, 11,
       [](P* p) {
         p->m_lbChosen.SetCurSel(-1);
         p->m_lbAvailable.SetCurSel(0);
         p->AddBar();
       },
       "2 5x 1x ", 10, "", "2 5 1 ", "5 1 "},
      {{2, 5}, {5}, "2 5x ", 1, 11,
       [](P* p) {
         p->m_lbChosen.SetCurSel(0);
         p->m_lbAvailable.SetCurSel(0);
         Wizard::Notify(p, P::kAvailable, LBN_DBLCLK);
       },
       "2 1x 5x ", 10, "", "2 1 5 ", "1 5 "},
      // A bar of another group leaves the list shown alone; switching to its group shows it.
      {{101, 3}, {3}, "101 3x ", 1, 12,
       [](P* p) {
         p->m_lbChosen.SetCurSel(0);
         p->RemoveBar();
         EXPECT_EQ(12, p->m_lbAvailable.GetCount());
         p->m_cbGroup.SetCurSel(1);
         Wizard::Notify(p, P::kGroup, CBN_SELENDOK);
       },
       "3x ", 13, "", "3 ", "3 "},
      // A bar of the group shown goes back into it.
      {{1, 3}, {3}, "1 3x ", 1, 11,
       [](P* p) {
         p->m_lbChosen.SetCurSel(0);
         Wizard::Click(*p, P::kRemove);
       },
       "3x ", 12, "", "3 ", "3 "},
      // The top bar does not go up; moving keeps the checks.
      {{1, 2, 3}, {1}, "1x 2 3 ", 2, 10,
       [](P* p) {
         p->m_lbChosen.SetCurSel(0);
         Wizard::Click(*p, P::kUp);
         EXPECT_EQ("1x 2 3 ", Chosen(p));
         Wizard::Click(*p, P::kDown);
         EXPECT_EQ(1, p->m_lbChosen.GetCurSel());
         EXPECT_TRUE(p->m_btnUp.IsWindowEnabled());
         p->m_lbChosen.SetCurSel(2);
         p->MoveBar(false);
       },
       "2 1x 3 ", 10, "", "2 1 3 ", "1 "},
      // Nothing selected: told, nothing changes.
      {{1, 3}, {3}, "1 3x ", 1, 11,
       [](P* p) {
         p->m_lbChosen.SetCurSel(-1);
         p->m_lbAvailable.SetCurSel(-1);
         p->MoveBar(true);
         p->RemoveBar();
         p->AddBar();
       },
       "1 3x ", 11, "43500 43500 43500 ", "1 3 ", "3 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    CBarModeData pane;
    SetIds(pane.GetBarIDs(), c.bars);
    SetIds(pane.GetSelectIDs(), c.checked);
    const std::string before = Ids(pane.GetBarIDs());
    Wizard wizard(&owner_, nullptr, kBar, &pane, true);
    ASSERT_EQ(3, wizard.GetPageCount());
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<P*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.shown, Chosen(page));
      EXPECT_EQ(c.shownSel, page->m_lbChosen.GetCurSel());
      EXPECT_EQ(c.available, page->m_lbAvailable.GetCount());
      c.act(page);
      EXPECT_EQ(c.after, Chosen(page));
      EXPECT_EQ(c.availableAfter, page->m_lbAvailable.GetCount());
      EXPECT_EQ(c.told, messages_.Take());
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CBarModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantBars, Ids(out->GetBarIDs()));
    EXPECT_EQ(c.wantChecked, Ids(out->GetSelectIDs()));
    EXPECT_EQ(before, Ids(pane.GetBarIDs())) << "the pane's own object is left alone";
  }
}

// Finish with no bar, or none checked, is refused with its message from the display page too, the
// list page brought to the front.
TEST_F(WizBarPagesTest, FinishNeedsAChosenAndACheckedBar) {
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty);
    CBarModeData pane;
    SetIds(pane.GetBarIDs(), {1, 3});
    SetIds(pane.GetSelectIDs(), {3});
    Wizard wizard(&owner_, nullptr, kBar, &pane, true);
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizBarListPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      if (empty) {
        page->m_lbChosen.ResetContent();
      } else {
        page->m_lbChosen.SetCheck(1, 0);
      }
      w->Press(ID_WIZNEXT);
    });
    wizard.steps.push_back([&](Wizard* w) {
      ASSERT_NE(nullptr, dynamic_cast<CWizBarDisplayPage*>(w->GetActivePage()));
      w->Press(ID_WIZFINISH);
    });
    wizard.steps.push_back([&](Wizard* w) {
      EXPECT_EQ(empty ? "43502 " : "43503 ", messages_.Take());
      EXPECT_NE(nullptr, dynamic_cast<CWizBarListPage*>(w->GetActivePage()));
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
  }
}

// The display page: the stored title and faces shown (a face not installed replaced), its
// controls change only the page, and Finish writes them.
TEST_F(WizBarPagesTest, DisplayPageShowsAndWritesTheTitleAndFonts) {
  const struct {
    int title;
    const char* face;
    bool toggle;
    int wantTitle;
  } cases[] = {{1, "", true, 0}, {0, "NoSuchFace", false, 0}, {0, "", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title * 10 + c.toggle);
    CBarModeData pane;
    pane.SetShowTitle(c.title);
    pane.SetTextFontFace(c.face);
    Wizard wizard(&owner_, nullptr, kBar, &pane, true);
    auto* data = dynamic_cast<CBarModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    CString shownFace;
    wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizBarDisplayPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.title != 0, Wizard::Checked(page, CWizBarDisplayPage::kShowTitle) == BST_CHECKED);
      shownFace = page->m_strTextFace;
      EXPECT_STRNE("NoSuchFace", shownFace);
      if (c.toggle) Wizard::Toggle(page, CWizBarDisplayPage::kShowTitle);
      EXPECT_EQ(c.title, data->GetShowTitle()) << "nothing before Finish";
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CBarModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantTitle, out->GetShowTitle());
    EXPECT_STREQ(shownFace, out->GetTextFontFace());
  }
}

}  // namespace
