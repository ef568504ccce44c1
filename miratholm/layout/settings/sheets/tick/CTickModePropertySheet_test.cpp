// The tick pane's settings sheet on its settings object: the general page shows the working copy,
// writes it at once or on commit, keeps the free slot's list to what the layout leaves, refuses to
// be left on a symbol text that names nothing, and restores and saves mode 1's defaults.
#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"

namespace {

// A sheet that runs steps while its modal loop idles and answers its questions.
class CStepSheet : public TStepSheet<CTickModePropertySheet, CStepSheet> {
 public:
  // The parent owns the sheet only as a window; each test makes a fresh sheet and fills its m_data
  // before DoModal.
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  // Stands in for a user's click. A BN_CLICKED sent by hand does not change the button, so the
  // check is flipped first and the page's handler then reads the new state. It flips one button
  // only: clicking a radio button this way leaves the others of its group as they were.
  void Click(int id) {
    CWnd* c = m_pageGeneral.GetDlgItem(id);
    // A missing control ends Click alone, not the test that called it, because ASSERT returns from
    // the function it stands in.
    ASSERT_NE(nullptr, c);
    auto* b = static_cast<CButton*>(c);
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(c->m_hWnd));
  }
  int Checked(int id) { return static_cast<CButton*>(m_pageGeneral.GetDlgItem(id))->GetCheck(); }
};

// The defaults of a tick pane, which is mode 1; the tests preset the tick member and then look at
// what restore and save did to it.
class CDefaults : public CTestDefaultModeSet {
 public:
  CDefaults() { modes[1] = &tick; }
  CTickModeData tick;
};

// A stock manager that knows symbols by type; the symbol lists are not loaded.
class CFakeStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  // One symbol resolves: field 110 of "2330.TW" gives 1. Any other text, such as "nothing",
  // returns 0 and leaves *out untouched.
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString&, int* out) override {
    if (field != 110 || symbol != "2330.TW") return 0;
    *out = 1;
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  // Without a list manager no watch list can be read here; the test that needs one brings up its
  // own rig.
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

// Puts the fake stock manager behind the global pointer for one test. TearDown restores the saved
// pointer before the base class tears down, so the global never outlives stocks_.
class TickSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    saved_ = g_pStockMgr;
    g_pStockMgr = &stocks_;
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
  }
  void TearDown() override {
    g_pStockMgr = saved_;
    ModeSheetTest::TearDown();
  }
  CFakeStockMgr stocks_;
  IStockMgr* saved_ = nullptr;
  CDefaults defaults_;
};

// Joins the first count kinds, each followed by a blank, so {1, 2, 3} with count 2 gives "1 2 ".
// The expected strings must therefore end in a blank as well.
std::string Kinds(const std::vector<int>& kinds, size_t count) {
  std::string s;
  for (size_t i = 0; i < kinds.size() && i < count; ++i) s += std::to_string(kinds[i]) + " ";
  return s;
}

// Kinds start at 1, so 0 can stand for "nothing selected".
int SelectedKind(CComboBox& box) {
  const int at = box.GetCurSel();
  return at == CB_ERR ? 0 : static_cast<int>(box.GetItemData(at));
}

TEST_F(TickSheetTest, GeneralPageShowsTheWorkingCopyAndWritesItBack) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  // The values are set before DoModal because the page reads the working copy when its dialog
  // opens.
  d.SetSymbolID("2330.TW", TRUE, FALSE);
  d.SetLayout(2);
  d.SetSubchart(21);
  d.SetLockSymbol(1);
  d.SetShowTab(0);
  d.SetTabAlignType(1);
  d.SetShowGroupInfo(1);
  d.SetRotate(1);
  d.SetCycleTime(10);
  d.SetSymbolCycleTime(20);
  d.m_nUseUserFont = 1;
  CTickGeneralPage& page = sheet.m_pageGeneral;
  // The step runs inside DoModal, the only time the page's controls have windows; the checks after
  // DoModal read nothing but the settings.
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(BST_CHECKED, s->Checked(1161));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(1181));
    EXPECT_FALSE(page.m_rdAlignTop.IsWindowEnabled());  // no tab strip, no alignment
    EXPECT_EQ(BST_CHECKED, s->Checked(1163));
    EXPECT_EQ(BST_CHECKED, s->Checked(1186));
    EXPECT_EQ(BST_CHECKED, s->Checked(1185));
    EXPECT_EQ(2, page.CheckedLayout());
    EXPECT_EQ(21, SelectedKind(page.m_cbSubchart));
    int v = 0;
    EXPECT_TRUE(page.m_spCycleTime.GetValue(v));
    EXPECT_EQ(10, v);
    EXPECT_TRUE(page.m_spCycleTime.IsWindowEnabled());
    // Symbol rotation has not been switched on yet, so its cycle time stays disabled although it
    // holds 20; the click on 1184 below enables it.
    EXPECT_FALSE(page.m_spSymbolCycleTime.IsWindowEnabled());
    EXPECT_NE(CB_ERR, page.m_cbTextFace.GetCurSel());
    EXPECT_NE(CB_ERR, page.m_cbDigitFace.GetCurSel());
    Shot(s, "tick_sheet_general.png");
    // Written at once.
    s->Click(1185);
    EXPECT_EQ(0, d.GetShowSymbolID());
    s->Click(1184);
    EXPECT_EQ(1, d.GetSymbolRotate());
    EXPECT_TRUE(page.m_spSymbolCycleTime.IsWindowEnabled());
    // Only on commit.
    s->Click(1181);
    EXPECT_TRUE(page.m_rdAlignTop.IsWindowEnabled());
    EXPECT_EQ(0, d.GetShowTab());
    // Layout n has button 1102 + n, so 1106 is layout 4 and 1104 is layout 2.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1106, BN_CLICKED), 0);  // layout 4
    EXPECT_EQ(4, page.CheckedLayout());
    EXPECT_EQ(2, d.GetLayout());
    // Click checks the unlocked button without clearing its partner, so 1161 is cleared by hand;
    // otherwise both radio buttons would be checked when the page commits.
    s->Click(1162);
    static_cast<CButton*>(page.GetDlgItem(1161))->SetCheck(BST_UNCHECKED);
    // Both rotations are on by now, so both times are range-checked on commit; 30 and 40 lie
    // within 3..180.
    page.m_spCycleTime.SetWindowText("30");
    page.m_spSymbolCycleTime.SetWindowText("40");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(4, d.GetLayout());
  EXPECT_EQ(21, d.GetSubchart());  // still offered by layout 4
  EXPECT_EQ(1, d.GetShowTab());
  EXPECT_EQ(1, d.GetTabAlignType());
  EXPECT_EQ(0, d.GetLockSymbol());
  EXPECT_EQ(30, d.GetCycleTime());
  EXPECT_EQ(40, d.GetSymbolCycleTime());
  EXPECT_EQ(1, d.GetShowGroupInfo());
  CString symbol;
  d.GetSymbolID(&symbol);
  EXPECT_STREQ("2330.TW", symbol);
  EXPECT_EQ(1, d.m_nUseUserFont);
}

TEST_F(TickSheetTest, APaneWithoutASymbolShowsItsWatchListsFirstSymbol) {
  // The rig is declared before the sheet and so is destroyed after it, which keeps the watch list
  // available for as long as the page may use it.
  stockmgr_test::Rig rig;
  ASSERT_TRUE(rig.ok);
  ASSERT_TRUE(rig.mgr->GetSymbolListMgr()->AddSymbolList("ID_9", LISTID_USER, "mine", "2317.TW,2330.TW", FALSE));
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  d.SetSymbolID("", TRUE, FALSE);
  CListID mine(LISTID_USER, "ID_9");
  d.SetListID(&mine);
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(CString("2317.TW"), s->m_pageGeneral.m_strSymbol);
    // Cancelling means no commit writes the symbol, so the one found afterwards was put there when
    // the page opened.
    s->Press(IDCANCEL);
  });
  sheet.DoModal();
  CString symbol;
  d.GetSymbolID(&symbol);
  EXPECT_EQ(CString("2317.TW"), symbol);  // offered to the working copy at once
}

TEST_F(TickSheetTest, TheListButtonPicksTheWatchListTheCommitKeeps) {
  const struct {
    bool choose;     // the user picks list "2,3" in the picker
    int button;      // IDOK or IDCANCEL of the sheet
    const char* kept;
  } cases[] = {{true, IDOK, "2,3"}, {false, IDOK, "1,ID_1"}, {true, IDCANCEL, "1,ID_1"}};
  for (const auto& c : cases) {
    std::vector<std::string> asked;
    // The replacement picker records what it was called with, as "type,id/flag", plus " page" when
    // it got a parent window. Returning FALSE leaves type and id alone, like a user who cancels
    // the picker.
    SetSymbolListPicker([&](CWnd* page, int& type, CString& id, int flag) -> BOOL {
      asked.push_back(std::to_string(type) + "," + std::string(id) + "/" + std::to_string(flag) +
                      (page != nullptr ? " page" : ""));
      if (!c.choose) return FALSE;
      type = 2;
      id = "3";
      return TRUE;
    });
    CStepSheet sheet(&owner_);
    CTickModeData& d = sheet.m_data;
    d.SetSymbolID("2330.TW", TRUE, FALSE);
    // GetListID(TRUE) gives access to the working copy's own list, so SetData changes the settings
    // directly and the later checks read the same object.
    d.GetListID(TRUE)->SetData(1, "ID_1", FALSE);
    CTickGeneralPage& page = sheet.m_pageGeneral;
    sheet.steps.push_back([&](CStepSheet* s) {
      EXPECT_TRUE(page.m_btnList.IsWindowEnabled());
      page.SendMessage(WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), reinterpret_cast<LPARAM>(page.m_btnList.m_hWnd));
      EXPECT_EQ(std::string(d.GetListID(TRUE)->ToString()), "1,ID_1") << "only the commit writes it";
      s->Press(c.button);
    });
    sheet.DoModal();
    // One entry proves that the button asked exactly once and started the picker on the current
    // list, type 1 and "ID_1".
    EXPECT_EQ(asked, std::vector<std::string>{"1,ID_1/0 page"});
    EXPECT_EQ(std::string(d.GetListID(TRUE)->ToString()), c.kept) << c.choose << " " << c.button;
  }
  // The last picker holds references to asked and c, which ended with the loop, so it must not
  // stay installed for later tests.
  SetSymbolListPicker(nullptr);
}

TEST_F(TickSheetTest, FreeSlotListFollowsTheLayout) {
  CStepSheet sheet(&owner_);
  CTickGeneralPage& page = sheet.m_pageGeneral;
  // A keep of 0 names no kind, so those rows show the layout's default. In the last row layout 9
  // is none of the five: kind 1 is still left out, but nothing gets selected.
  struct Case {
    int layout, keep;
    BOOL interactive;
    const char* first;  // the first entries, in order
    int selected;
  };
  // The order is the pane's and not numeric: 21 follows 4 and 30 follows 5. The first row spells
  // out 33 of the 45 kinds; the other rows check just the start of the list.
  const Case cases[] = {
      {1, 0, FALSE, "1 2 3 4 21 5 30 6 31 7 22 8 9 10 11 12 13 20 14 15 16 35 34 33 32 23 24 25 17 18 19 26 27 ", 1},
      {2, 0, FALSE, "2 3 4 21 5 30 ", 2},
      {3, 0, FALSE, "2 3 4 21 5 30 ", 2},
      {4, 0, FALSE, "3 4 21 5 30 ", 3},
      {5, 0, FALSE, "3 4 21 5 30 ", 3},
      {4, 2, TRUE, "3 4 21 ", 3},   // the quote table is the layout's own: its default instead
      {1, 5, TRUE, "1 2 3 ", 5},    // a kept kind stays
      {3, 1, TRUE, "2 3 4 ", 2},
      {2, 45, TRUE, "2 3 4 ", 45},
      {9, 0, FALSE, "2 3 4 ", 0},
  };
  sheet.steps.push_back([&](CStepSheet* s) {
    for (const Case& c : cases) {
      // Names the failing row in one number: layout 4 with keep 2 shows as 402.
      SCOPED_TRACE(c.layout * 100 + c.keep);
      page.FillSubchartList(c.layout, c.keep, c.interactive);
      const std::vector<int> kinds = page.OfferedKinds();
      const std::string first(c.first);
      // Each expected entry ends in a blank, so counting the blanks tells how many kinds to
      // compare: "3 4 21 " compares three.
      EXPECT_EQ(Kinds(kinds, std::count(first.begin(), first.end(), ' ')), first);
      // Layout 1 offers all 45 kinds, layouts 4 and 5 leave out kinds 1 and 2, and the rest leave
      // out kind 1 only.
      EXPECT_EQ(kinds.size(), c.layout == 1 ? 45u : (c.layout == 4 || c.layout == 5) ? 43u : 44u);
      EXPECT_EQ(c.selected, SelectedKind(page.m_cbSubchart));
    }
    CString name;
    page.FillSubchartList(1, 0, FALSE);
    page.m_cbSubchart.GetLBText(0, name);
    EXPECT_FALSE(name.IsEmpty());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(TickSheetTest, ValidatesOnlyWhatRotatesAndCancelKeepsThePaneSettings) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  d.SetRotate(1);
  d.SetCycleTime(10);
  CTickGeneralPage& page = sheet.m_pageGeneral;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->Click(1183);  // rotation off: its spin is disabled and no longer checked
    EXPECT_EQ(0, d.GetRotate());
    EXPECT_FALSE(page.m_spCycleTime.IsWindowEnabled());
    // 999 is far above the limit of 180 and would keep the sheet open if the page still checked
    // it.
    page.m_spCycleTime.SetWindowText("999");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  // The text of the disabled spin is neither checked nor written, so the earlier 10 survives an
  // OK.
  EXPECT_EQ(10, d.GetCycleTime());

  CStepSheet cancelled(&owner_);
  cancelled.m_data.SetLayout(3);
  cancelled.steps.push_back([&](CStepSheet* s) {
    // Picks layout 1 on the page, which reaches the settings on commit only; the cancel therefore
    // leaves layout 3.
    s->m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(1103, BN_CLICKED), 0);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, cancelled.DoModal());
  EXPECT_EQ(3, cancelled.m_data.GetLayout());
}

TEST_F(TickSheetTest, AnUnresolvedSymbolTextKeepsThePageAndAnEmptyOneShowsTheSymbolAgain) {
  CStepSheet sheet(&owner_);
  sheet.m_data.SetSymbolID("2330.TW", TRUE, FALSE);
  CTickGeneralPage& page = sheet.m_pageGeneral;
  sheet.steps.push_back([&](CStepSheet* s) {
    page.m_edSymbol.SetWindowText("nothing");
    s->Press(IDOK);  // refused: the sheet stays
  });
  // A second step is needed because the first OK must leave the modal loop running; this one
  // confirms that the sheet is still up before it tries again.
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    page.m_edSymbol.SetWindowText("");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  CString symbol;
  sheet.m_data.GetSymbolID(&symbol);
  EXPECT_STREQ("2330.TW", symbol);
}

TEST_F(TickSheetTest, RestoresAndSavesTheDefaultsInOrder) {
  // All three values differ from those of a new settings object, so the checks can tell a restored
  // value from an untouched one.
  defaults_.tick.SetLayout(5);
  defaults_.tick.SetSubchart(9);
  defaults_.tick.m_nUseUserList = 1;
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  CTickGeneralPage& page = sheet.m_pageGeneral;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->answer = FALSE;
    // Button 5052 restores the defaults and 5051 saves them; both ask first, and answer is the
    // reply they get.
    s->Press(5052);
    EXPECT_EQ(4, d.GetLayout());  // No: nothing happens
    s->answer = TRUE;
    s->Press(5052);
    EXPECT_EQ(5, d.GetLayout());
    EXPECT_EQ(0, d.m_nUseUserList);  // the flag words stay the pane's
    EXPECT_EQ(5, page.CheckedLayout());
    EXPECT_EQ(9, SelectedKind(page.m_cbSubchart));
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);  // layout 2
    s->answer = FALSE;
    // The page is committed before the question is asked, so a No still leaves layout 2 in the
    // working copy.
    s->Press(5051);  // committed into the working copy, the default untouched
    EXPECT_EQ(2, d.GetLayout());
    EXPECT_EQ(5, defaults_.tick.GetLayout());
    EXPECT_EQ(0, defaults_.saves);
    s->answer = TRUE;
    s->Press(5051);
    EXPECT_EQ(2, defaults_.tick.GetLayout());
    EXPECT_EQ(1, defaults_.tick.IsInitialized());
    // The default's own flag stays 1 although the pane's is 0: saving leaves the flag words alone,
    // just as restoring does.
    EXPECT_EQ(1, defaults_.tick.m_nUseUserList);
    EXPECT_EQ(1, defaults_.saves);
    s->Press(1115);  // Alt+D: the general page
    EXPECT_EQ(0, s->GetActiveIndex());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  // Two presses of restore and two of save, each asking once.
  EXPECT_EQ(4, sheet.questions);
}

}  // namespace
