// The quote pane's settings sheet over a stock manager with the test market: its pages show the
// working copy, write it at once or on commit, refuse values out of range, and restore and save
// the defaults of mode 4; with pictures of both pages.
#include "miratholm/quotepane/grid/sheet/CQuoteModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTitle/CGoxTitle.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// A sheet that runs steps while its modal loop idles, answers its questions and closes the
// message boxes it raises, counting them.
class CStepSheet : public TStepSheet<CQuoteModePropertySheet, CStepSheet> {
 public:
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  // Flips the check state first and then sends the page the BN_CLICKED command, because the
  // command alone does not change the button and the page's handler would read the old state. An
  // id the page lacks ends the call with a failure, before anything is sent.
  void Click(CWnd* page, int id) {
    CWnd* c = page->GetDlgItem(id);
    ASSERT_NE(nullptr, c);
    static_cast<CButton*>(c)->SetCheck(static_cast<CButton*>(c)->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(c->m_hWnd));
  }
  // The id must name a button that exists on the page, since the result of GetDlgItem is used
  // unchecked; the page has to be shown first.
  int Checked(CWnd* page, int id) { return static_cast<CButton*>(page->GetDlgItem(id))->GetCheck(); }
};

// Puts its own quote member into slot 4, so a restore or save of mode 4 works on an object the
// tests can inspect. The slot points into this same object, so a copy would still refer to the
// first one's settings.
class CDefaults : public CTestDefaultModeSet {
 public:
  CDefaults() { modes[4] = &quote; }
  CQuoteModeData quote;
};

class QuoteSheetTest : public ModeSheetTest {
 protected:
  // The base set-up comes first because the default mode set installed here replaces the one it
  // provides. Row 3, four column widths and the message flag 1 are the values the restore test
  // expects to see taken over or left out. If the rig fails, the fatal assertion keeps the test
  // body from running.
  void SetUp() override {
    ModeSheetTest::SetUp();
    rig_ = std::make_unique<stockmgr_test::Rig>();
    ASSERT_TRUE(rig_->ok);
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
    defaults_.quote.SetRow(3);
    defaults_.quote.ResetColumnWidths(4);
    defaults_.quote.SetShowMessageField(1);
  }
  // Takes down in reverse order of set-up: the rig goes while what the base fixture set up is
  // still there.
  void TearDown() override {
    rig_.reset();
    ModeSheetTest::TearDown();
  }
  std::unique_ptr<stockmgr_test::Rig> rig_;
  CDefaults defaults_;
};

TEST_F(QuoteSheetTest, GeneralPageShowsTheWorkingCopyAndWritesItBack) {
  CStepSheet sheet(&owner_);
  CQuoteModeData& d = sheet.m_data;
  d.SetRow(2);
  d.SetColumn(3);
  d.SetCycleMode(1);
  d.SetCycleTime(10);
  d.SetShowTitle(1);
  // An id no title set has, to show that the page selects some set for display without writing
  // that choice into the settings.
  d.SetTitleListID("no such set");
  CString defaultTitle;
  ASSERT_TRUE(rig_->mgr->GetDefaultTitleID(&defaultTitle));
  CQuoteGeneralPage& page = sheet.m_pageGeneral;
  // The steps run inside DoModal, where the page's controls exist, so the lambdas may hold
  // references to locals of the test: these outlive the modal loop.
  sheet.steps.push_back([&](CStepSheet* s) {
    int v = 0;
    EXPECT_TRUE(page.m_spRow.GetValue(v));
    EXPECT_EQ(2, v);
    EXPECT_TRUE(page.m_spColumn.GetValue(v));
    EXPECT_EQ(3, v);
    EXPECT_TRUE(page.m_spCycleTime.IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1182));
    EXPECT_NE(CB_ERR, page.m_cbTitle.GetCurSel());  // the default set, shown for an unknown id
    CString fields;
    page.m_edFields.GetWindowText(fields);
    EXPECT_FALSE(fields.IsEmpty());
    Shot(s, "quote_sheet_general.png");
    s->Click(&page, 1182);  // written at once
    EXPECT_EQ(0, d.GetShowTitle());
    // Text set in a spin box is taken over on OK, unlike the click above; row 2 therefore becomes
    // 4 and the cycle time 10 becomes 30, while the column, not edited, must come back as 3.
    page.m_spRow.SetWindowText("4");
    page.m_spCycleTime.SetWindowText("30");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(4, d.GetRow());
  EXPECT_EQ(3, d.GetColumn());
  EXPECT_EQ(30, d.GetCycleTime());
  EXPECT_EQ(CString("no such set"), d.GetTitleListID());  // untouched until a set is picked
  EXPECT_EQ(0, sheet.boxes);
}

// Button 1189 depends on there being sub-titles, and the two sort buttons depend on both that
// count and the box's state. Each case gives the starting state and what must then be enabled.
TEST_F(QuoteSheetTest, TheSortPairFollowsTheSubTitleBoxAndItsCount) {
  struct Case {
    int subTitles, showSubTitle, partial;
    bool boxEnabled, pairEnabled;
  } cases[] = {
      {0, 1, 0, false, false},  // no sub-titles: the pair stays off even while they are to show
      {2, 0, 1, true, false},
      {2, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    CStepSheet sheet(&owner_);
    sheet.m_data.SetSubTitleCnt(c.subTitles);
    sheet.m_data.SetShowSubTitle(c.showSubTitle);
    sheet.m_data.SetPartialSort(c.partial);
    CQuoteGeneralPage& page = sheet.m_pageGeneral;
    // Capturing the loop's case by reference is sound because DoModal runs the step before the
    // iteration ends.
    sheet.steps.push_back([&](CStepSheet* s) {
      EXPECT_EQ(c.boxEnabled, page.m_chkShowSubTitle.IsWindowEnabled() != FALSE) << c.subTitles;
      EXPECT_EQ(c.pairEnabled, page.m_rdAllSort.IsWindowEnabled() != FALSE) << c.subTitles << c.showSubTitle;
      EXPECT_EQ(c.pairEnabled, page.m_rdPartialSort.IsWindowEnabled() != FALSE);
      // The stored sort shows in the pair even while it is disabled: with partial 1, button 1162
      // is checked and 1161 is not.
      EXPECT_EQ(c.partial ? BST_CHECKED : BST_UNCHECKED, s->Checked(&page, 1162));
      EXPECT_EQ(c.partial ? BST_UNCHECKED : BST_CHECKED, s->Checked(&page, 1161));
      // The first case stops here, its box being disabled. In the second the click turns 0 into 1
      // and enables the pair; in the third it turns 1 into 0 and disables it.
      if (c.boxEnabled) {
        // A click on the box enables the pair with the box's new state and writes it at once.
        s->Click(&page, 1189);
        EXPECT_EQ(c.showSubTitle ? 0 : 1, sheet.m_data.GetShowSubTitle());
        EXPECT_EQ(c.showSubTitle == 0, page.m_rdAllSort.IsWindowEnabled() != FALSE);
        EXPECT_EQ(c.showSubTitle == 0, page.m_rdPartialSort.IsWindowEnabled() != FALSE);
      }
      s->Press(IDCANCEL);
    });
    sheet.DoModal();
  }
}

// Each case types a row and a cycle time and presses OK. A refusal must raise one message box,
// leave the sheet open and change neither value.
TEST_F(QuoteSheetTest, ValuesOutOfRangeKeepTheSheetOpen) {
  struct Case {
    const char* row;
    int cycle;
    const char* cycleTime;
    bool refused;
  } cases[] = {
      {"6", 0, "3", true},
      {"0", 0, "3", true},
      {"5", 1, "200", true},
      {"5", 0, "200", false},  // the cycle time is not checked while cycling is off
  };
  for (const Case& c : cases) {
    CStepSheet sheet(&owner_);
    // Row 2 and cycle time 9 differ from every typed value, so afterwards they tell whether
    // anything was written.
    sheet.m_data.SetRow(2);
    sheet.m_data.SetCycleMode(c.cycle);
    sheet.m_data.SetCycleTime(9);
    CQuoteGeneralPage& page = sheet.m_pageGeneral;
    sheet.steps.push_back([&](CStepSheet* s) {
      page.m_spRow.SetWindowText(c.row);
      page.m_spCycleTime.SetWindowText(c.cycleTime);
      // Has to be started before OK is pressed: a refusal brings up a modal message box inside
      // Press, which would not return until the box is closed.
      s->SetTimer(CStepSheet::kCloseBoxTimer, 20);
      s->Press(IDOK);
    });
    // Matters when OK was refused and the sheet is still open. Cancelling then makes DoModal
    // return IDCANCEL, which tells a refusal from an accepted OK.
    sheet.steps.push_back([&](CStepSheet* s) {
      s->KillTimer(CStepSheet::kCloseBoxTimer);
      s->Press(IDCANCEL);
    });
    const INT_PTR result = sheet.DoModal();
    EXPECT_EQ(c.refused ? IDCANCEL : IDOK, result) << c.row << " " << c.cycleTime;
    EXPECT_EQ(c.refused ? 1 : 0, sheet.boxes) << c.row << " " << c.cycleTime;
    // The cycle time stays 9 in the accepted case too: with cycling off the typed 200 is neither
    // checked nor stored, though row 5 is.
    EXPECT_EQ(9, sheet.m_data.GetCycleTime());
    // In the third case row 5 is valid by itself, yet the row stays 2, because a bad cycle time
    // must stop the whole commit and not just its own field.
    EXPECT_EQ(c.refused ? 2 : 5, sheet.m_data.GetRow());
  }
}

TEST_F(QuoteSheetTest, RestoreAndSaveTheDefaultsOfTheQuotePane) {
  CStepSheet sheet(&owner_);
  CQuoteModeData& d = sheet.m_data;
  // Gives the working copy values that differ from the default's, so the checks after the restore
  // can tell which side each one came from.
  d.m_nUseUserFont = 1;
  d.ResetColumnWidths(6);
  d.SetFirstCol(3);
  sheet.steps.push_back([&](CStepSheet* s) {
    // Button 5052 restores the default: row 3 comes from the default set, while its four column
    // widths must not arrive and the copy's own six are dropped as well.
    s->Press(5052);
    EXPECT_EQ(3, d.GetRow());
    EXPECT_EQ(0, d.GetColumnWidthCount());  // never the default's widths
    EXPECT_EQ(1, d.m_nUseUserFont);         // the working copy's own flags stay
    // The general page is already on screen, so the restore has to refresh its controls too, not
    // just the data behind them.
    int v = 0;
    sheet.m_pageGeneral.m_spRow.GetValue(v);
    EXPECT_EQ(3, v);
    s->SetActivePage(1);  // shown after the restore: fills itself from it
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    // Button 1184 is checked because the default's message flag of 1 came in with the restore
    // before this page was first shown.
    EXPECT_EQ(BST_CHECKED, s->Checked(&sheet.m_pageGroups, 1184));
    Shot(s, "quote_sheet_groups.png");
    d.ResetColumnWidths(5);
    d.SetFirstCol(2);
    // Typed on the page that is now hidden and not yet committed; saving must still collect it,
    // which is why the stored default ends with row 5.
    sheet.m_pageGeneral.m_spRow.SetWindowText("5");
    // The sheet asks before it stores a default, and this is the reply it gets. FALSE must leave
    // the save count at 0; the second press, answered TRUE, makes it 1.
    s->answer = FALSE;
    s->Press(5051);  // No: nothing stored
    EXPECT_EQ(0, defaults_.saves);
    s->answer = TRUE;
    s->Press(5051);
    s->Press(IDCANCEL);
  });
  // Cancelling ends the sheet but does not take back the default saved a moment earlier.
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(1, defaults_.saves);
  EXPECT_EQ(5, defaults_.quote.GetRow());
  EXPECT_EQ(0, defaults_.quote.GetColumnWidthCount());
  // The working copy scrolled to column 2, but the default is stored with first column 0.
  EXPECT_EQ(0, defaults_.quote.GetFirstCol());
  EXPECT_EQ(1, defaults_.quote.IsInitialized());
  EXPECT_EQ(5, d.GetColumnWidthCount());  // the working copy keeps its own
  EXPECT_EQ(2, d.GetFirstCol());
}

// Starts with one ticked group, adds a second, moves it to the top and commits, so that ids, types
// and ticked positions must all follow the new order.
TEST_F(QuoteSheetTest, GroupsAreChosenTickedAndReordered) {
  CStepSheet sheet(&owner_);
  CQuoteModeData& d = sheet.m_data;
  CStringArray ids;
  ids.Add("1");  // the industry groups
  CUIntArray types, selected;
  types.Add(2);
  selected.Add(0);
  d.SetGroupID(ids);
  d.SetGroupType(types);
  d.SetSelectedGroup(selected);
  CQuoteGroupAlertPage& page = sheet.m_pageGroups;
  // Showing the page gets a step of its own, so that its lists are filled before the next step
  // reads them.
  sheet.steps.push_back([&](CStepSheet* s) { s->SetActivePage(1); });
  sheet.steps.push_back([&](CStepSheet* s) {
    // Both pairs of move buttons, the groups' and the alerts', have their tips.
    EXPECT_EQ(4, page.m_tip.GetToolCount());
    CString up, down, alertUp, alertDown;
    page.m_tip.GetText(up, &page.m_btnUp);
    page.m_tip.GetText(down, &page.m_btnDown);
    page.m_tip.GetText(alertUp, &page.m_btnAlertUp);
    page.m_tip.GetText(alertDown, &page.m_btnAlertDown);
    EXPECT_FALSE(up.IsEmpty());
    EXPECT_NE(up, down);
    EXPECT_EQ(up, alertUp);
    EXPECT_EQ(down, alertDown);
    ASSERT_EQ(1, page.m_lbChosen.GetCount());
    EXPECT_EQ(BST_CHECKED, page.m_lbChosen.GetCheck(0));
    const int available = page.m_lbAvailable.GetCount();
    CString chosen;
    page.m_lbChosen.GetText(0, chosen);
    EXPECT_EQ(LB_ERR, page.m_lbAvailable.FindStringExact(-1, chosen));  // a chosen group is not offered
    // At least two must be on offer, so that the list is not empty once one has been added.
    ASSERT_GE(available, 2);
    CString first;
    page.m_lbAvailable.GetText(0, first);
    page.m_lbAvailable.SetCurSel(0);
    page.AddGroup();  // after the selected chosen group
    ASSERT_EQ(2, page.m_lbChosen.GetCount());
    EXPECT_EQ(available - 1, page.m_lbAvailable.GetCount());
    EXPECT_EQ(1, page.m_lbChosen.GetCurSel());
    page.MoveGroup(false);  // the last one: nothing
    EXPECT_EQ(1, page.m_lbChosen.GetCurSel());
    // Moves the added group from 1 to 0 and so pushes group "1" down to position 1.
    page.MoveGroup(true);
    CString text;
    page.m_lbChosen.GetText(0, text);
    EXPECT_EQ(first, text);
    // Ticks are set outright on both rows, so the commit has to store exactly position 1 as
    // selected.
    page.m_lbChosen.SetCheck(0, BST_UNCHECKED);
    page.m_lbChosen.SetCheck(1, BST_CHECKED);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  ASSERT_EQ(2, d.GetGroupID()->GetSize());
  EXPECT_EQ(CString("1"), (*d.GetGroupID())[1]);  // the ticked group moved: its position follows
  // The added group is a user list, type 1, and now comes first: types must be reordered together
  // with the ids, as the two arrays are matched by position.
  EXPECT_EQ(1u, (*d.GetGroupType())[0]);
  ASSERT_EQ(1, d.GetSelectedGroup()->GetSize());
  EXPECT_EQ(1u, (*d.GetSelectedGroup())[0]);
}

// Two groups are stored and the first is no longer offered, so the ticked one moves from stored
// position 1 to row 0. Taking position 1 as a row index would tick nothing, the list having one
// row; the tick must follow the stored position instead.
TEST_F(QuoteSheetTest, AStoredGroupNoLongerOfferedLeavesTheTickedOneTicked) {
  CStepSheet sheet(&owner_);
  CQuoteModeData& d = sheet.m_data;
  CStringArray ids;
  ids.Add("no such group");
  ids.Add("1");  // the industry groups, ticked at stored position 1
  CUIntArray types, selected;
  types.Add(2);
  types.Add(2);
  selected.Add(1);
  d.SetGroupID(ids);
  d.SetGroupType(types);
  d.SetSelectedGroup(selected);
  CQuoteGroupAlertPage& page = sheet.m_pageGroups;
  sheet.steps.push_back([&](CStepSheet* s) { s->SetActivePage(1); });
  sheet.steps.push_back([&](CStepSheet* s) {
    ASSERT_EQ(1, page.m_lbChosen.GetCount());
    EXPECT_EQ(BST_CHECKED, page.m_lbChosen.GetCheck(0));
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  ASSERT_EQ(1, d.GetGroupID()->GetSize());  // the group that is gone is dropped
  EXPECT_EQ(CString("1"), (*d.GetGroupID())[0]);
  ASSERT_EQ(1, d.GetSelectedGroup()->GetSize());
  // The commit writes positions in the new, shorter list, so the stored 1 becomes 0.
  EXPECT_EQ(0u, (*d.GetSelectedGroup())[0]);
}

// The stored conditions hold market, condition, an on flag and the numbers. Each case sets the
// tick and the spin box, presses OK and compares what was stored.
TEST_F(QuoteSheetTest, TheVolumeConditionIsStoredWithItsNumber) {
  struct Case {
    const char* name;
    std::vector<CAlertCondition> stored;
    bool tick;
    const char* value;
    bool refused;
    std::vector<CAlertCondition> want;
  } cases[] = {
      {"ticked", {}, true, "2500", false, {{1, 0, 1, {2500}, -1}}},
      {"below the range while ticked", {}, true, "50", true, {}},
      {"switched off keeps its numbers", {{1, 0, 1, {700, 5}, -1}}, false, "50", false, {{1, 0, 0, {700, 5}, -1}}},
  };
  for (const Case& c : cases) {
    CStepSheet sheet(&owner_);
    sheet.m_data.SetAlertConditions(c.stored);
    CQuoteGroupAlertPage& page = sheet.m_pageGroups;
    sheet.steps.push_back([](CStepSheet* s) { s->SetActivePage(1); });
    sheet.steps.push_back([&](CStepSheet* s) {
      int v = 0;
      page.m_condSpins[0].GetValue(v);
      // With nothing stored the spin box starts at 100 and the box is clear; otherwise it shows
      // the first stored number, 700.
      EXPECT_EQ(c.stored.empty() ? 100 : 700, v) << c.name;
      EXPECT_EQ(c.stored.empty() ? BST_UNCHECKED : BST_CHECKED, page.m_condChecks[0].GetCheck()) << c.name;
      // SetCheck sends no click to the page, so the commit has to read the state from the box
      // itself.
      page.m_condChecks[0].SetCheck(c.tick ? BST_CHECKED : BST_UNCHECKED);
      // The same 50 is refused while the box is ticked and ignored while it is clear; in the last
      // case 700 and 5 stay stored and the on flag alone turns to 0.
      page.m_condSpins[0].SetWindowText(c.value);
      s->SetTimer(CStepSheet::kCloseBoxTimer, 20);
      s->Press(IDOK);
    });
    sheet.steps.push_back([](CStepSheet* s) {
      s->KillTimer(CStepSheet::kCloseBoxTimer);
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(c.refused ? IDCANCEL : IDOK, sheet.DoModal()) << c.name;
    if (!c.refused) {
      EXPECT_EQ(c.want, *sheet.m_data.GetAlertConditions()) << c.name;
    }
  }
}

// Alert categories of group type 21 with their definitions, by market.
class CQuoteAlerts : public IAlertCatalogue {
 public:
  // The record is zeroed first and at most size minus one characters are copied, so an id or name
  // that is too long is cut but still ends in a zero.
  static CAlertDefRecord Alert(short market, const char* id, const char* name, short cls) {
    CAlertDefRecord r{};
    r.nMarket = market;
    std::strncpy(r.szID, id, sizeof(r.szID) - 1);
    std::strncpy(r.szName, name, sizeof(r.szName) - 1);
    r.nDisplayClass = cls;
    return r;
  }
  std::vector<CAlertGroup> GetAlertGroups(int type) override { return type == 21 ? groups : std::vector<CAlertGroup>(); }
  // Hands out a new array that the caller owns and must free with delete[]. A market without
  // definitions gives a null pointer, count 0 and FALSE; the copy then has an empty range and does
  // not touch the pointer.
  BOOL GetBaseAttrs(int market, int, CAlertDefRecord** records, int* count, int) override {
    std::vector<CAlertDefRecord> found;
    for (const CAlertDefRecord& r : all) {
      if (r.nMarket == market) found.push_back(r);
    }
    *records = found.empty() ? nullptr : new CAlertDefRecord[found.size()];
    std::copy(found.begin(), found.end(), *records);
    *count = static_cast<int>(found.size());
    return !found.empty();
  }
  std::vector<CAlertGroup> groups;
  std::vector<CAlertDefRecord> all;
};

// Spells a list box as text, one id per row, with an x after each ticked one when a tick list is
// given. It reads the records through the rows' item data, so it must run while the page's alert
// tables exist.
std::string AlertIds(CListBox& box, CCheckListBox* ticks = nullptr) {
  std::string s;
  for (int i = 0; i < box.GetCount(); ++i) {
    s += reinterpret_cast<const CAlertDefRecord*>(box.GetItemData(i))->szID;
    s += ticks && ticks->GetCheck(i) ? "x " : " ";
  }
  return s;
}

TEST_F(QuoteSheetTest, AlertsAreChosenByCategoryOrderedAndTicked) {
  CQuoteAlerts alerts;
  CString tw, hk;
  tw.LoadString(47343);
  hk.LoadString(47344);
  // The data covers the awkward cases: "Up" names Q1 twice, and Q2 belongs to both "Up" and
  // "Down".
  alerts.groups = {{tw, {{"Up", {"Q3", "Q1", "Q2", "Q1"}}, {"Down", {"Q4", "Q2"}}}}, {hk, {{"All", {"Q5"}}}}};
  alerts.all = {CQuoteAlerts::Alert(1, "Q1", "One", 2), CQuoteAlerts::Alert(1, "Q2", "Two", 0),
                CQuoteAlerts::Alert(1, "Q3", "Three", 1), CQuoteAlerts::Alert(1, "Q4", "Four", 0),
                CQuoteAlerts::Alert(7, "Q5", "Five", 0)};
  SetAlertCatalogue(&alerts);
  CStepSheet sheet(&owner_);
  CQuoteModeData& d = sheet.m_data;
  CStringArray ids;
  ids.Add("Q5");
  ids.Add("Q9");  // in no category: dropped
  d.SetSelectAlertID(ids);
  // Both arrays get the same two ids, so Q5 is chosen and ticked, and Q9 tests an id no category
  // knows in both places.
  d.SetCheckedAlertID(ids);
  CQuoteGroupAlertPage& page = sheet.m_pageGroups;
  sheet.steps.push_back([&](CStepSheet* s) { s->SetActivePage(1); });
  sheet.steps.push_back([&](CStepSheet* s) {
    Shot(s, "quote_sheet_groups.png");
    EXPECT_EQ("Q5x ", AlertIds(page.m_lbChosenAlerts, &page.m_lbChosenAlerts));
    EXPECT_EQ("Q2 Q3 Q1 Q1 ", AlertIds(page.m_lbAlerts));  // class 0, 1, then 2; a repeated member twice
    page.m_lbAlerts.SetCurSel(0);
    page.AddAlert();  // after the selected chosen alert, ticked, with the category's suffix
    EXPECT_EQ("Q5x Q2x ", AlertIds(page.m_lbChosenAlerts, &page.m_lbChosenAlerts));
    CString text;
    page.m_lbChosenAlerts.GetText(1, text);
    CString suffix;
    suffix.LoadString(47340);
    EXPECT_EQ(CString("Two") + suffix, text);
    EXPECT_EQ("Q3 Q1 Q1 ", AlertIds(page.m_lbAlerts));
    page.m_cbAlertSub.SetCurSel(1);
    // SetCurSel does not notify the parent, so the message is sent by hand; without it the list
    // would still show the former sub-category.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1243, CBN_SELENDOK), reinterpret_cast<LPARAM>(page.m_cbAlertSub.m_hWnd));
    EXPECT_EQ("Q4 ", AlertIds(page.m_lbAlerts));  // Q2 is chosen
    // Acts on the chosen alert that is selected, which is Q2 since it was just added, and takes it
    // from row 1 to row 0.
    page.MoveAlert(true);
    EXPECT_EQ("Q2x Q5x ", AlertIds(page.m_lbChosenAlerts, &page.m_lbChosenAlerts));
    page.m_lbChosenAlerts.SetCheck(1, 0);  // a tick reaches the working copy only on commit
    EXPECT_EQ(2, d.GetCheckedAlertID()->GetSize());
    page.m_lbChosenAlerts.SetCurSel(0);
    page.RemoveAlert();
    // Q2 returns to the offered list because the "Down" sub-category contains it. Both alerts have
    // class 0, and Q2 is expected first although the group names Q4 first.
    EXPECT_EQ("Q2 Q4 ", AlertIds(page.m_lbAlerts));
    page.m_cbAlertCategory.SetCurSel(1);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1242, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(page.m_cbAlertCategory.m_hWnd));
    EXPECT_EQ("", AlertIds(page.m_lbAlerts));  // Q5 is chosen: nothing left to add
    EXPECT_FALSE(page.m_btnAlertAdd.IsWindowEnabled());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  // The catalogue is a local of this test, so the global pointer must be cleared before it goes
  // out of scope.
  SetAlertCatalogue(nullptr);
  ASSERT_EQ(1, d.GetSelectAlertID()->GetSize());
  EXPECT_EQ(CString("Q5"), (*d.GetSelectAlertID())[0]);
  // Q5 was unticked, so it stays chosen but not checked; Q9 has gone from both arrays.
  EXPECT_EQ(0, d.GetCheckedAlertID()->GetSize());
}

// Stands in for the dialogs and logs each call in order with its argument. SelectList logs the
// type it was given before overwriting it, then reports the list in pick as a user list, type 1;
// every call answers TRUE.
class CFakeDialogs : public IQuoteSheetDialogs {
 public:
  BOOL SelectList(CWnd*, int& type, CString& id) override {
    calls += "select(" + std::to_string(type) + ") ";
    type = 1;
    id = pick;
    return TRUE;
  }
  BOOL EditList(CWnd*, const CString& id) override {
    calls += std::string("edit(") + id.GetString() + ") ";
    return TRUE;
  }
  BOOL NewTitle(CWnd*) override {
    calls += "new ";
    return TRUE;
  }
  BOOL EditTitle(CWnd*, const CString& id) override {
    calls += std::string("title(") + id.GetString() + ") ";
    return TRUE;
  }
  CString pick;
  std::string calls;
};

TEST_F(QuoteSheetTest, ListAndTitleButtonsOpenTheLibrariesDialogs) {
  CGoxSymbolListMgr* lists = rig_->mgr->GetSymbolListMgr();
  ASSERT_NE(nullptr, lists);
  GoxSymbolListInfo info{};
  ASSERT_TRUE(lists->GetGoxSymbolListInfo(lists->GetDefaultListIdx(), &info, 1));
  CGoxTitleMgr* titles = rig_->mgr->GetTitleMgr();
  ASSERT_NE(nullptr, titles);
  // Two sets are needed so that the last one, expected to be chosen later, differs from the first.
  ASSERT_GE(titles->GetCount(), 2);
  CGoxTitle* last = nullptr;
  ASSERT_TRUE(titles->GetTitle(titles->GetCount() - 1, &last));
  const CString lastID = last->GetID();
  // The test deletes the title object it was given, so the id is copied out first.
  delete last;
  // One pass without dialogs, where the three buttons must be disabled, and one with the fake,
  // where each button is pressed.
  for (bool installed : {false, true}) {
    CFakeDialogs dialogs;
    dialogs.pick = info.szID;
    // Has to come before the sheet is run, since the page enables its buttons by what is
    // installed.
    SetQuoteSheetDialogs(installed ? &dialogs : nullptr);
    CStepSheet sheet(&owner_);
    CQuoteModeData& d = sheet.m_data;
    CListID group(2, "1,24");
    d.SetListID(&group);
    CQuoteGeneralPage& page = sheet.m_pageGeneral;
    sheet.steps.push_back([&](CStepSheet* s) {
      for (int id : {1101, 1102, 1103}) EXPECT_EQ(installed, page.GetDlgItem(id)->IsWindowEnabled() != FALSE) << id;
      EXPECT_FALSE(page.GetDlgItem(1104)->IsWindowEnabled());  // a group, not a user list
      if (!installed) {
        s->Press(IDCANCEL);
        return;
      }
      page.SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), 0);
      // The text form is the type, a comma and the id, so the group "1,24" has been replaced by
      // the user list that was picked; that also enables button 1104.
      EXPECT_EQ(CString("1,") + info.szID, d.GetListID(TRUE)->ToString());
      EXPECT_TRUE(page.GetDlgItem(1104)->IsWindowEnabled());
      CString shown, name;
      page.m_edList.GetWindowText(shown);
      lists->GetGoxSymbolListName(info.szID, name, 1);
      EXPECT_EQ(name, shown);
      page.SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
      // The fake creates nothing, so the page selects whichever set is last in the manager, and
      // that is why lastID is expected.
      page.SendMessage(WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), 0);  // the new set, the manager's last, is chosen
      EXPECT_EQ(page.m_cbTitle.GetCount() - 1, page.m_cbTitle.GetCurSel());
      EXPECT_EQ(lastID, d.GetTitleListID());
      page.SendMessage(WM_COMMAND, MAKEWPARAM(1103, BN_CLICKED), 0);
      EXPECT_EQ(page.m_cbTitle.GetCount() - 1, page.m_cbTitle.GetCurSel());
      // The log proves both order and arguments: type 2 was the group stored before, and the edits
      // receive the list and the title set chosen just now.
      EXPECT_EQ(std::string("select(2) edit(") + info.szID + ") new title(" + lastID.GetString() + ") ",
                dialogs.calls);
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
  // The fake lives inside the loop body, so the pointer left from the last pass must not remain
  // installed.
  SetQuoteSheetDialogs(nullptr);
}

}  // namespace
