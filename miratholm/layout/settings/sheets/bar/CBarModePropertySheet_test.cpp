// The bar pane's settings sheet on its settings object: the chosen items from the catalogue, their
// order and marks, the refusals of OK, and restore and save of mode 2's defaults.
#include "miratholm/layout/settings/sheets/bar/CBarModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

class CStepSheet : public TStepSheet<CBarModePropertySheet, CStepSheet> {
 public:
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  BOOL AskYesNo(UINT) override { return TRUE; }
  CBarItemsPage& P() { return m_pageItems; }
  // "id[check]" of the chosen items.
  std::string Chosen() {
    std::string s;
    for (int i = 0; i < P().m_lbChosen.GetCount(); ++i) {
      s += std::to_string(P().m_lbChosen.GetItemData(i)) + (P().m_lbChosen.GetCheck(i) ? "x " : " ");
    }
    return s;
  }
  std::string Available() {
    std::string s;
    for (int i = 0; i < P().m_lbAvailable.GetCount(); ++i) s += std::to_string(P().m_lbAvailable.GetItemData(i)) + " ";
    return s;
  }
};

class CDefaults : public CTestDefaultModeSet {
 public:
  CDefaults() { modes[2] = &bar; }
  CBarModeData bar;
};

class BarSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
  }
  void TearDown() override {
    ModeSheetTest::TearDown();
  }
  CDefaults defaults_;
};

TEST(BarCatalogue, LabelsByIdRun) {
  struct Case {
    UINT id, label;
  };
  for (const Case& c : {Case{1, 43001}, Case{13, 43013}, Case{14, 0}, Case{101, 43021}, Case{211, 43051},
                        Case{309, 43069}, Case{401, 43081}, Case{605, 43125}, Case{606, 0}, Case{0, 0}, Case{501, 0}}) {
    EXPECT_EQ(c.label, BarItemLabel(c.id)) << c.id;
  }
}

// A new bar's lists hold item 3; the cases start from empty lists.
void EmptyLists(CBarModeData& d) {
  d.GetBarIDs().RemoveAll();
  d.GetSelectIDs().RemoveAll();
}

TEST_F(BarSheetTest, ChoosesOrdersAndMarksTheItems) {
  CStepSheet sheet(&owner_);
  CBarModeData& d = sheet.m_data;
  EmptyLists(d);
  for (UINT id : {2u, 999u, 101u, 5u}) d.GetBarIDs().Add(id);
  for (UINT id : {5u, 999u}) d.GetSelectIDs().Add(id);
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ("2 101 5x ", s->Chosen());  // an id off the catalogue is not shown
    EXPECT_EQ("1 3 4 6 7 8 9 10 11 12 13 ", s->Available());
    EXPECT_EQ(2, s->P().m_lbChosen.GetCurSel());  // the last chosen item
    Shot(s, "bar_sheet_items.png");
    s->P().m_lbChosen.SetCurSel(0);
    s->P().m_lbAvailable.SetCurSel(1);  // item 3, added below the selection, checked
    s->P().AddItem();
    EXPECT_EQ("2 3x 101 5x ", s->Chosen());
    EXPECT_EQ("1 4 6 7 8 9 10 11 12 13 ", s->Available());
    EXPECT_EQ(1, s->P().m_lbAvailable.GetCurSel());
    s->P().MoveItem(true);
    EXPECT_EQ("3x 2 101 5x ", s->Chosen());
    s->P().MoveItem(true);  // the first item up: nothing
    EXPECT_EQ("3x 2 101 5x ", s->Chosen());
    EXPECT_FALSE(s->P().m_btnUp.IsWindowEnabled());
    s->P().m_lbChosen.SetCurSel(2);
    s->P().RemoveItem();  // 101 is of another category: the available list stays
    EXPECT_EQ("3x 2 5x ", s->Chosen());
    EXPECT_EQ("1 4 6 7 8 9 10 11 12 13 ", s->Available());
    EXPECT_EQ(2, s->P().m_lbChosen.GetCurSel());
    s->P().RemoveItem();  // the last one: the one before is selected, 5 comes back
    EXPECT_EQ("3x 2 ", s->Chosen());
    EXPECT_EQ(1, s->P().m_lbChosen.GetCurSel());
    EXPECT_EQ("1 4 5 6 7 8 9 10 11 12 13 ", s->Available());
    s->P().m_cbCategory.SetCurSel(5);
    s->P().SendMessage(WM_COMMAND, MAKEWPARAM(1242, CBN_SELENDOK), reinterpret_cast<LPARAM>(s->P().m_cbCategory.m_hWnd));
    EXPECT_EQ("601 602 603 604 605 ", s->Available());
    // Every item of the category chosen: nothing to add, and the focus goes to the remove button.
    for (int i = 0; i < 5; ++i) {
      s->P().m_lbAvailable.SetCurSel(0);
      s->P().AddItem();
    }
    EXPECT_EQ("", s->Available());
    s->P().m_cbCategory.SetFocus();
    s->P().SendMessage(WM_COMMAND, MAKEWPARAM(1242, CBN_SELENDOK), reinterpret_cast<LPARAM>(s->P().m_cbCategory.m_hWnd));
    EXPECT_FALSE(s->P().m_btnAdd.IsWindowEnabled());
    EXPECT_EQ(CWnd::GetFocus(), &s->P().m_btnRemove);
    for (int i = s->P().m_lbChosen.GetCount() - 1; i >= 0; --i) {
      if (s->P().m_lbChosen.GetItemData(i) < 601) continue;
      s->P().m_lbChosen.SetCurSel(i);
      s->P().RemoveItem();
    }
    EXPECT_EQ("3x 2 ", s->Chosen());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  std::string ids, marked;
  for (INT_PTR i = 0; i < d.GetBarIDs().GetSize(); ++i) ids += std::to_string(d.GetBarIDs()[i]) + " ";
  for (INT_PTR i = 0; i < d.GetSelectIDs().GetSize(); ++i) marked += std::to_string(d.GetSelectIDs()[i]) + " ";
  EXPECT_EQ("3 2 ", ids);
  EXPECT_EQ("3 ", marked);
}

// A bar added while no chosen bar is selected goes first, whether or not the sheet runs as a
// wizard (the settings wizard has its own bar pages).
TEST_F(BarSheetTest, AnItemAddedWithoutAChosenSelectionGoesFirst) {
  for (const auto& kase : {std::pair{false, "1x 2 5x "}, std::pair{true, "1x 2 5x "}}) {
    // Named copies: a lambda below cannot capture a structured binding.
    const auto wizard = kase.first;
    const auto want = kase.second;
    SCOPED_TRACE(wizard);
    CStepSheet sheet(&owner_);
    CBarModeData& d = sheet.m_data;
    EmptyLists(d);
    for (UINT id : {2u, 5u}) d.GetBarIDs().Add(id);
    d.GetSelectIDs().Add(5);
    if (wizard) sheet.m_psh.dwFlags |= PSH_WIZARD;
    sheet.steps.push_back([&](CStepSheet* s) {
      s->P().m_lbChosen.SetCurSel(-1);
      s->P().m_lbAvailable.SetCurSel(0);
      s->P().AddItem();
      EXPECT_EQ(want, s->Chosen());
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
}

TEST_F(BarSheetTest, OkNeedsAChosenAndACheckedItem) {
  CStepSheet sheet(&owner_);
  CBarModeData& d = sheet.m_data;
  EmptyLists(d);
  d.GetBarIDs().Add(7);
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_FALSE(s->P().Commit());  // nothing checked; BarID is written all the same
    EXPECT_EQ(1, d.GetBarIDs().GetSize());
    s->P().RemoveItem();
    EXPECT_FALSE(s->P().Commit());
    EXPECT_FALSE(s->P().m_btnRemove.IsWindowEnabled());
    s->Press(IDOK);  // refused: the sheet stays
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    s->P().m_lbAvailable.SetCurSel(0);
    s->P().AddItem();
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  ASSERT_EQ(1, d.GetSelectIDs().GetSize());
  EXPECT_EQ(1u, d.GetSelectIDs()[0]);
}

TEST_F(BarSheetTest, RestoresAndSavesTheDefaults) {
  EmptyLists(defaults_.bar);
  for (UINT id : {401u, 402u}) defaults_.bar.GetBarIDs().Add(id);
  defaults_.bar.GetSelectIDs().Add(402);
  CStepSheet sheet(&owner_);
  EmptyLists(sheet.m_data);
  sheet.m_data.GetBarIDs().Add(1);
  sheet.m_data.GetSelectIDs().Add(1);
  sheet.steps.push_back([&](CStepSheet* s) {
    s->P().m_cbCategory.SetCurSel(3);
    s->Press(5052);
    EXPECT_EQ(0, s->P().m_cbCategory.GetCurSel());
    EXPECT_EQ("401 402x ", s->Chosen());
    s->P().m_lbChosen.SetCheck(0, 1);
    s->Press(5051);
    EXPECT_EQ(2, defaults_.bar.GetSelectIDs().GetSize());
    EXPECT_EQ(1, defaults_.bar.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
