// The effect pane's settings sheet on its settings object: typed dates and their ranges by
// frequency, repeated symbols, what the page shows and stores, and restore and save of mode 16's
// defaults.
#include "miratholm/layout/settings/sheets/effect/CEffectModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "miratholm/common/style/CFontMgr2.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "platform/win32/codepage.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// A CTime that was never set holds 0 and prints as "none", so one string comparison covers both
// the parsed day and a refused text that left the output alone.
CString Day(const CTime& t) { return t.GetTime() ? CEffectModeData::FormatDate(t) : CString("none"); }

TEST(EffectDates, TypedDatesParseRollOverAndReportTheirRange) {
  struct Case {
    const char* typed;
    BOOL ok;
    int outOfRange;  // -1: untouched
    const char* day;
  };
  // Blanks and '@' are dropped before the length test: " 2024 / 1 / 5 " is 14 characters typed but
  // counts as 8, the shortest accepted. "24/1/5" counts as 6 and is refused before any range is
  // judged. February 2024 has 29 days, so the 30th rolls over to 1 March, while day 32 is out of
  // range and does not roll.
  const Case cases[] = {
      {"2024/02/30", TRUE, 0, "20240301"}, {" 2024 / 1 / 5 ", TRUE, 0, "20240105"}, {"2024/1/5", TRUE, 0, "20240105"},
      {"1969/12/31", FALSE, 1, "none"},    {"3001/01/01", FALSE, 1, "none"},       {"2024/13/01", FALSE, 1, "none"},
      {"2024/01/32", FALSE, 1, "none"},    {"20240105", FALSE, -1, "none"},        {"2024/0105", FALSE, -1, "none"},
      {"24/1/5", FALSE, -1, "none"},       {"2024@/01/05", TRUE, 0, "20240105"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CTime t;
    // Starts at a value the parser never writes, so a flag left untouched can be told from one set
    // to 0.
    int outOfRange = -1;
    EXPECT_EQ(c.ok, ParseEffectDate(c.typed, &t, &outOfRange));
    EXPECT_EQ(c.outOfRange, outOfRange);
    EXPECT_STREQ(c.day, Day(t));
  }
}

// 4 March 2024 is a Monday; the 9th is the Saturday of the same week and the 10th, a Sunday, opens
// the next one.
TEST(EffectDates, RangesAreComparedAtTheFrequencysStep) {
  const CTime mon(2024, 3, 4, 15, 0, 0), sat(2024, 3, 9, 0, 0, 0), sun(2024, 3, 10, 0, 0, 0),
      monLater(2024, 3, 4, 18, 0, 0), nextMonth(2024, 4, 1, 0, 0, 0);
  struct Case {
    int freq;
    CTime start, end;
    UINT why;
  };
  // At the day step 15:00 and 18:00 on one Monday count as equal, so the time of day cannot make a
  // range valid. Monday to Saturday passes by days but is refused by weeks (60052), and Monday to
  // the following Sunday passes by weeks but is refused by months (60053). Frequency 9 has no
  // step, so even a reversed range passes.
  const Case cases[] = {
      {0, mon, monLater, 60051}, {3, mon, sat, 0},    {0, sat, mon, 60051},     {1, mon, sat, 60052},
      {4, mon, sun, 0},          {2, mon, sun, 60053}, {5, sun, nextMonth, 0},   {9, sat, mon, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.why, CheckEffectDateRange(c.freq, c.start, c.end)) << c.freq << " " << Day(c.start) << " " << Day(c.end);
  }
}

TEST(EffectDates, RepeatedSymbolsAreEmptiedAndCounted) {
  struct Case {
    const char* main;
    std::vector<const char*> others, kept;
    int removed;
  };
  // The first occurrence stays in its slot and nothing moves up. In the second row slots 0 and 5
  // repeat the main symbol and slot 4 repeats slot 1, which makes 3; the slot that was blank
  // already is not counted. The third row shows that case matters, and that several blank slots
  // are no repeats.
  const Case cases[] = {
      {"M", {"A", "A", "A", "A", "A", "A"}, {"A", "", "", "", "", ""}, 5},
      {"M", {"M", "A", "", "B", "A", "M"}, {"", "A", "", "B", "", ""}, 3},
      {"M", {"a", "A", "", "", "", ""}, {"a", "A", "", "", "", ""}, 0},
  };
  for (const Case& c : cases) {
    CStringArray others;
    for (const char* s : c.others) others.Add(s);
    EXPECT_EQ(c.removed, RemoveDuplicateSymbols(c.main, others));
    for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_STREQ(c.kept[i], others[static_cast<INT_PTR>(i)]) << i;
  }
}

// Drives the page as a user would: each helper changes a control and then sends the page the
// notification that real input would have produced.
class CStepSheet : public TStepSheet<CEffectModePropertySheet, CStepSheet> {
 public:
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  CEffectGeneralPage& P() { return m_pageGeneral; }
  void Click(int id) {
    auto* b = static_cast<CButton*>(P().GetDlgItem(id));
    // SetCheck raises no BN_CLICKED, so the new state is set first and the message sent by hand; a
    // handler that reads the button then sees the toggled state.
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    P().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
  }
  void Pick(int id, int index) {
    CWnd* box = P().GetDlgItem(id);
    // SetCurSel sends no CBN_SELCHANGE either, so without the message below the page would not
    // learn of the choice.
    static_cast<CComboBox*>(box)->SetCurSel(index);
    P().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
  }
};

class CDefaults : public CTestDefaultModeSet {
 public:
  // The slot for pane mode 16 points into this same object, so tests can edit the default and read
  // it back through the effect member directly.
  CDefaults() { modes[16] = &effect; }
  CEffectModeData effect;
};

class EffectSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    // Comes after the base set-up so that this set is the one in force when the test body starts.
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
  }
  void TearDown() override {
    ModeSheetTest::TearDown();
  }
  CDefaults defaults_;
};

// The step runs while DoModal is showing the sheet; the checks after DoModal read the same working
// copy through d once OK has stored the page.
TEST_F(EffectSheetTest, ShowsTheWorkingCopyAndStoresItOnOk) {
  CStepSheet sheet(&owner_);
  CEffectModeData& d = sheet.m_data;
  d.SetSymbolID("2330.TW", FALSE, FALSE);
  d.m_nRangeMode = 2;
  d.m_nFreqType = 1;
  d.m_nRangeType = 4;
  d.m_tmStartDate = CTime(2023, 1, 2, 0, 0, 0);
  d.m_tmEndDate = CTime(2023, 6, 30, 0, 0, 0);
  d.m_nLineWidth = 2;
  d.m_nCycleTime = 10;
  sheet.steps.push_back([&](CStepSheet* s) {
    CString text;
    s->P().GetDlgItemText(1130, text);
    EXPECT_STREQ("2023/01/02", text);
    // Range mode 2 opens the start date and closes the single date and the period list, which
    // belong to the other modes.
    EXPECT_TRUE(s->P().m_edDates[1].IsWindowEnabled());
    EXPECT_FALSE(s->P().m_edDates[0].IsWindowEnabled());
    EXPECT_FALSE(s->P().m_cbRange.IsWindowEnabled());
    EXPECT_EQ(1, s->P().m_cbFreq.GetCurSel());
    EXPECT_EQ(4, s->P().m_cbRange.GetCurSel());
    // The width list starts at 1, so width 2 sits at index 1; picking index 4 further down
    // therefore stores width 5.
    EXPECT_EQ(1, s->P().m_cbLineWidth.GetCurSel());
    EXPECT_FALSE(s->P().m_spCycleTime.IsWindowEnabled());
    Shot(s, "effect_sheet_general.png");
    s->Click(1183);
    s->Click(25003);
    s->Pick(1247, 4);
    s->P().SetDlgItemText(1131, "2023/02/30");
    s->P().m_spCycleTime.SetWindowText("999");  // rotation is off: neither checked nor stored
    EXPECT_EQ(1, d.m_nDrawGrid);                // nothing reaches the working copy before OK
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(0, d.m_nDrawGrid);
  EXPECT_EQ(1, d.m_nHidePrice);
  EXPECT_EQ(5, d.m_nLineWidth);
  EXPECT_EQ(10, d.m_nCycleTime);
  // February 2023 has 28 days, so the typed 30th is stored as 2 March.
  EXPECT_STREQ("20230302", CEffectModeData::FormatDate(d.m_tmEndDate));
  CString symbol;
  d.GetSymbolID(&symbol);
  EXPECT_STREQ("2330.TW", symbol);
}

// The rig supplies the symbol list manager and is declared before the sheet, so it outlives it.
// The page takes the first entry of ID_9, and OK writes that symbol into the working copy.
TEST_F(EffectSheetTest, APaneWithoutASymbolShowsItsWatchListsFirstSymbol) {
  stockmgr_test::Rig rig;
  ASSERT_TRUE(rig.ok);
  ASSERT_TRUE(rig.mgr->GetSymbolListMgr()->AddSymbolList("ID_9", LISTID_USER, "mine", "2317.TW,2330.TW", FALSE));
  CStepSheet sheet(&owner_);
  CEffectModeData& d = sheet.m_data;
  d.SetSymbolID("", TRUE, FALSE);
  CListID mine(LISTID_USER, "ID_9");
  d.SetListID(&mine);
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(CString("2317.TW"), s->P().m_symbol);
    CString shown;
    s->P().GetDlgItemText(1121, shown);
    EXPECT_EQ(0, shown.Find("2317")) << shown.GetString();
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  CString symbol;
  d.GetSymbolID(&symbol);
  EXPECT_EQ(CString("2317.TW"), symbol);
}

// Each step presses OK once. A refusal leaves the sheet open, which is what lets the next step
// run, so the order of the steps is the order of the checks being met.
TEST_F(EffectSheetTest, BadDatesAndRepeatedSymbolsKeepTheSheetOpen) {
  CStepSheet sheet(&owner_);
  CEffectModeData& d = sheet.m_data;
  d.m_nRangeMode = 2;
  d.m_nFreqType = 0;
  d.m_arOthersID.SetAt(0, "2317.TW");
  d.m_arOthersID.SetAt(3, "2317.TW");
  sheet.steps.push_back([&](CStepSheet* s) {
    s->P().SetDlgItemText(1130, "2023-01-02");
    s->Press(IDOK);  // no slashes: refused
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    s->P().SetDlgItemText(1130, "1900/01/02");
    s->Press(IDOK);  // out of range: refused
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    // Drops anything the earlier refusals recorded, so the comparison in the next step proves that
    // exactly one message was shown.
    messages_.texts.clear();
    s->P().SetDlgItemText(1130, "2023/05/01");
    s->P().SetDlgItemText(1131, "2023/01/02");
    s->Press(IDOK);  // the start after the end: refused in the program's own message box
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    CString format, why, want;
    format.LoadString(60050);
    why.LoadString(60051);
    // Message 60050 is a frame with a place for the reason; 60051 fills it because 1 May comes
    // after 2 January.
    want.Format(format, why.GetString());
    EXPECT_EQ(messages_.texts, std::vector<std::string>{want.GetString()});
    s->P().SetDlgItemText(1130, "2023/01/02");
    s->P().SetDlgItemText(1131, "2023/05/01");
    s->Press(IDOK);  // the repeated symbol is removed and the user confirms again
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    // Slot 0 held the symbol first, so slot 3 is the one emptied, so far only in the page's own
    // copy.
    EXPECT_STREQ("", s->P().m_others[3]);
    EXPECT_STREQ("2317.TW", d.m_arOthersID[3]);  // not yet stored
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_STREQ("2317.TW", d.m_arOthersID[0]);
  EXPECT_STREQ("", d.m_arOthersID[3]);
  EXPECT_STREQ("20230501", CEffectModeData::FormatDate(d.m_tmEndDate));
}

// A save that did not go through the page's check (the sheet's commit) still stores no symbol
// twice and goes on.
TEST_F(EffectSheetTest, ACommitOutsideThePagesCheckStillDropsARepeatedSymbol) {
  CStepSheet sheet(&owner_);
  CEffectModeData& d = sheet.m_data;
  d.m_arOthersID.SetAt(0, "2317.TW");
  d.m_arOthersID.SetAt(3, "2317.TW");
  sheet.steps.push_back([&](CStepSheet* s) {
    // Called directly, Commit writes the cleaned list to the working copy at once and succeeds,
    // with no second confirmation as after OK.
    EXPECT_TRUE(s->P().Commit());
    EXPECT_STREQ("2317.TW", d.m_arOthersID[0]);
    EXPECT_STREQ("", d.m_arOthersID[3]);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(EffectSheetTest, RestoresAndSavesTheDefaults) {
  defaults_.effect.m_nFreqType = 5;
  defaults_.effect.m_nRangeMode = 1;
  CStepSheet sheet(&owner_);
  CEffectModeData& d = sheet.m_data;
  sheet.steps.push_back([&](CStepSheet* s) {
    // Restoring twice reloads the page twice; lists that were filled without being cleared first
    // would show double counts below.
    for (int i = 0; i < 2; ++i) s->Press(5052);
    EXPECT_EQ(5, d.m_nFreqType);
    EXPECT_EQ(6, s->P().m_cbFreq.GetCount());  // one entry each, however often restored
    EXPECT_EQ(10, s->P().m_cbRange.GetCount());
    // The entries name the periods the pane charts: 1, 2, 3, 6 months, the year to date, years.
    CString range;
    s->P().m_cbRange.GetLBText(3, range);
    EXPECT_EQ(range, ACP("近半年"));
    s->P().m_cbRange.GetLBText(5, range);
    EXPECT_EQ(range, ACP("近一年"));
    EXPECT_EQ(5, s->P().m_cbFreq.GetCurSel());
    // The restored range mode 1 opens the single date field.
    EXPECT_TRUE(s->P().m_edDates[0].IsWindowEnabled());
    s->Pick(1242, 2);
    // Declines the save question: the page has already been committed, so the working copy moves
    // to 2 while the default stays at 5.
    s->answer = FALSE;
    s->Press(5051);  // committed without the date tests; the default untouched
    EXPECT_EQ(2, d.m_nFreqType);
    EXPECT_EQ(5, defaults_.effect.m_nFreqType);
    s->answer = TRUE;
    s->Press(5051);
    EXPECT_EQ(2, defaults_.effect.m_nFreqType);
    EXPECT_EQ(1, defaults_.effect.IsInitialized());
    // Only the accepted save reached the set; the declined one did not count.
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
