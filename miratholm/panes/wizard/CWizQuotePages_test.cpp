// The quote pane's wizard pages over a stock manager with the test market: what each page shows
// of the stored settings, the range refusals of the grid and the cycle time, what Finish writes
// and what reaches the settings object before it.
#include "miratholm/panes/wizard/CWizQuotePages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTitle/CGoxTitle.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
// The pane mode whose wizard has five pages: index 0, then the list page at 1, the title page at
// 2, the display page at 3 and the alert page at 4. The cases switch pages by these indexes.
constexpr int kQuote = 4;

// Keeps the stock manager alive for the whole of a case, since the pages look up symbol lists,
// groups and title sets in it while the wizard runs.
class WizQuotePagesTest : public ModeSheetTest {
 protected:
  // A fatal failure here keeps the test body from running, so the cases can use rig_ and the list
  // L9 without checking them again.
  void SetUp() override {
    ModeSheetTest::SetUp();
    rig_ = std::make_unique<stockmgr_test::Rig>();
    ASSERT_TRUE(rig_->ok);
    // The user list the cases store: a list the manager does not hold gives way to the default.
    ASSERT_TRUE(rig_->mgr->GetSymbolListMgr()->AddSymbolList("L9", LISTID_USER, "mine", "2330.TW,2317.TW", FALSE));
  }
  // The rig goes first, in the reverse order of SetUp, so the manager is gone before the base
  // fixture takes down what it set up earlier.
  void TearDown() override {
    rig_.reset();
    ModeSheetTest::TearDown();
  }
  std::unique_ptr<stockmgr_test::Rig> rig_;
};

// Returns null, with a failure recorded, when another page is showing. The steps follow it with
// ASSERT_NE, which leaves only the step's lambda and not the test, so the page is not touched
// after a mismatch.
template <class Page>
Page* Active(Wizard* w) {
  auto* page = dynamic_cast<Page*>(w->GetActivePage());
  EXPECT_NE(nullptr, page);
  return page;
}

// Each case: the stored list, locks, title set, sub-title count and flags; what the list and
// title pages show; then what Finish writes.
TEST_F(WizQuotePagesTest, ListAndTitlePagesShowTheStoredValuesAndFinishWritesThem) {
  // The three list types take different paths. With "1,L9" and two sub-titles, the edit button,
  // the sub-title box and the sort choice are all enabled; with "5,X" and "2,IND" all three are
  // disabled, the latter although it also has two sub-titles.
  const struct {
    const char* list;
    int subTitles;
    const char* titleID;
    bool toggleLockGroup, toggleHeader;
    bool editListOn, subTitleOn, sortOn;
    const char* wantList;
    int wantLockGroup, wantHeader;
  } cases[] = {
      // Only a symbol list can be edited.
      {"5,X", 0, "no such set", true, false, false, false, false, "5,X", 1, 1},
      {"1,L9", 2, "no such set", false, true, true, true, true, "1,L9", 0, 0},
      // Sub-titles only for the default list or a symbol list.
      {"2,IND", 2, "", false, false, false, false, false, "2,IND", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    CQuoteModeData pane;
    pane.GetListID(TRUE)->FromString(c.list);
    pane.SetSubTitleCnt(c.subTitles);
    pane.SetTitleListID(c.titleID);
    pane.SetShowSubTitle(1);
    // The wizard edits a settings object of its own, reached through GetChosenData, so pane can
    // serve as the stored state. The pointer is fetched before DoModal so that the steps can
    // compare it with what the pages show.
    Wizard wizard(&owner_, nullptr, kQuote, &pane, true);
    ASSERT_EQ(5, wizard.GetPageCount());
    auto* data = dynamic_cast<CQuoteModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = Active<CWizQuoteListPage>(w);
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.editListOn, Wizard::Enabled(page, CWizQuoteListPage::kEditList));
      EXPECT_FALSE(Wizard::Enabled(page, CWizQuoteListPage::kListName));
      if (c.toggleLockGroup) Wizard::Toggle(page, CWizQuoteListPage::kLockGroup);
      // In the "5,X" case the lock has just been ticked on the page, yet the settings object must
      // still be unlocked. The same tick is expected as 1 in the result after Finish.
      EXPECT_FALSE(data->IsGroupLocked()) << "nothing before Finish";
      w->Press(ID_WIZNEXT);
    });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = Active<CWizQuoteTitlePage>(w);
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.subTitleOn, Wizard::Enabled(page, CWizQuoteTitlePage::kSubTitle));
      // The tick shows the stored flag whether or not the box is enabled: "5,X" has no sub-titles,
      // so its box is disabled and still ticked from SetShowSubTitle(1).
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, CWizQuoteTitlePage::kSubTitle));
      EXPECT_EQ(c.sortOn, Wizard::Enabled(page, CWizQuoteTitlePage::kPartialSort));
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, CWizQuoteTitlePage::kPartialSort));
      EXPECT_NE(CB_ERR, page->m_cbTitle.GetCurSel()) << "an unknown set shows the default";
      EXPECT_TRUE(Wizard::Enabled(page, CWizQuoteTitlePage::kEditTitle));
      if (c.toggleHeader) Wizard::Toggle(page, CWizQuoteTitlePage::kShowHeader);
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CQuoteModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_STREQ(c.wantList, out->GetListID(TRUE)->ToString());
    EXPECT_EQ(c.wantLockGroup, out->IsGroupLocked() ? 1 : 0);
    EXPECT_EQ(c.wantHeader, out->GetShowHeader());
    CString def;
    // Neither "no such set" nor an empty id names a set of the manager, so the page falls back to
    // the default one. Finish then writes the default's id over the stored text, even though
    // nobody touched the combo.
    ASSERT_TRUE(rig_->mgr->GetDefaultTitleID(&def));
    EXPECT_STREQ(def, out->GetTitleListID()) << "the set shown is the one written";
  }
}

// The first page draws no stray line at its left: the divider it paints has no length.
TEST_F(WizQuotePagesTest, TheListPagePaintsNoDividerUnderItsCheckBoxes) {
  CQuoteModeData pane;
  Wizard wizard(&owner_, nullptr, kQuote, &pane, true);
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = Active<CWizQuoteListPage>(w);
    ASSERT_NE(nullptr, page);
    CWnd* divider = page->GetDlgItem(8500);
    ASSERT_NE(nullptr, divider);
    CRect line;
    // The rectangle is reported for a hidden control too, so the check does not depend on whether
    // the divider is visible.
    divider->GetWindowRect(&line);
    EXPECT_EQ(0, line.Height());
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
}

// Rows and columns (1..5) and, while cycling, the cycle time (3..180) refuse Finish from their
// page; cycling off keeps the stored cycle time whatever the box shows.
TEST_F(WizQuotePagesTest, RangeRefusalsKeepTheWizardOpen) {
  // For refused cases the two wanted values are placeholders that are not read, since the loop
  // moves on first. The stored cycle time is 9: "30" with cycling on replaces it, while "200" with
  // cycling off is neither refused nor written, so 9 stays.
  const struct {
    int page;  // 2 title, 3 display
    const char* row;
    int cycle;
    const char* cycleTime;
    bool refused;
    int wantRow, wantCycleTime;
  } cases[] = {
      {2, "6", 0, "3", true, 0, 0},
      {2, "4", 0, "3", false, 4, 9},
      {3, "2", 1, "200", true, 0, 0},
      {3, "2", 1, "30", false, 2, 30},
      {3, "2", 0, "200", false, 2, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " " << c.row << " " << c.cycle << " " << c.cycleTime);
    CQuoteModeData pane;
    pane.SetRow(2);
    pane.SetCycleMode(c.cycle);
    pane.SetCycleTime(9);
    Wizard wizard(&owner_, nullptr, kQuote, &pane, true);
    // The page change has a step to itself because a property page's controls exist only once it
    // has been activated; the next step can then reach the spin boxes.
    wizard.steps.push_back([&](Wizard* w) { w->SetActivePage(c.page); });
    wizard.steps.push_back([&](Wizard* w) {
      if (c.page == 2) {
        auto* page = Active<CWizQuoteTitlePage>(w);
        ASSERT_NE(nullptr, page);
        // The text goes straight into the box as typed input would, so a value such as 6 is there
        // for the page's own check to refuse on Finish.
        page->m_spRow.SetWindowText(c.row);
      } else {
        auto* page = Active<CWizQuoteDisplayPage>(w);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.cycle != 0, page->m_spCycleTime.IsWindowEnabled() != FALSE);
        page->m_spCycleTime.SetWindowText(c.cycleTime);
      }
      // Set up before the press, because a refusal puts up a message box that has to be closed for
      // the run to go on. The count is checked at the end: one box for a refused case, none for an
      // accepted one.
      w->CloseBoxes(true);
      w->Press(ID_WIZFINISH);
    });
    // Reached only after a refusal, as an accepted Finish has already ended the modal loop. The
    // wizard must still be on the page that refused, and Cancel then closes it, which gives
    // IDCANCEL as the result.
    wizard.steps.push_back([&](Wizard* w) {
      w->CloseBoxes(false);
      EXPECT_EQ(c.page, w->GetActiveIndex());
      w->Press(IDCANCEL);
    });
    const INT_PTR end = wizard.DoModal();
    EXPECT_EQ(c.refused ? IDCANCEL : ID_WIZFINISH, end);
    EXPECT_EQ(c.refused ? 1 : 0, wizard.boxes);
    if (c.refused) continue;
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CQuoteModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantRow, out->GetRow());
    EXPECT_EQ(c.wantCycleTime, out->GetCycleTime());
    EXPECT_EQ(9, pane.GetCycleTime()) << "the pane's own object is left alone";
  }
}

// The alert page works on the wizard's settings: the stored groups shown, the message column at
// once, the groups and condition written on Finish only.
TEST_F(WizQuotePagesTest, AlertPageWritesGroupsAndConditionOnFinish) {
  // Ids and types are parallel arrays, and the selection holds indexes into them: here one group,
  // "1" of type 2, ticked through index 0.
  CQuoteModeData pane;
  CStringArray ids;
  ids.Add("1");
  CUIntArray types, selected;
  types.Add(2);
  selected.Add(0);
  pane.SetGroupID(ids);
  pane.SetGroupType(types);
  pane.SetSelectedGroup(selected);
  Wizard wizard(&owner_, nullptr, kQuote, &pane, true);
  auto* data = dynamic_cast<CQuoteModeData*>(wizard.GetChosenData());
  ASSERT_NE(nullptr, data);
  wizard.steps.push_back([&](Wizard* w) { w->SetActivePage(4); });
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = Active<CWizQuoteAlertPage>(w);
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, page->m_lbChosen.GetCount());
    EXPECT_EQ(BST_CHECKED, page->m_lbChosen.GetCheck(0));
    ASSERT_GE(page->m_lbAvailable.GetCount(), 1);
    // The added group comes in ticked, so the ticks go from {0} to {0, 1} and, once the first is
    // cleared, to {1}. That is why the result holds two groups but a single selected index, 1.
    page->m_lbAvailable.SetCurSel(0);
    page->AddGroup();
    page->m_lbChosen.SetCheck(0, BST_UNCHECKED);
    Wizard::Toggle(page, CWizQuoteAlertPage::kMessageField);
    EXPECT_EQ(1, data->GetShowMessageField()) << "the message column at once";
    page->m_condChecks[0].SetCheck(BST_CHECKED);
    page->m_condSpins[0].SetWindowText("2500");
    EXPECT_EQ(1, data->GetGroupID()->GetSize()) << "the groups wait for Finish";
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CModeData> result = wizard.TakeResult();
  auto* out = dynamic_cast<CQuoteModeData*>(result.get());
  ASSERT_NE(nullptr, out);
  ASSERT_EQ(2, out->GetGroupID()->GetSize());
  EXPECT_STREQ("1", (*out->GetGroupID())[0]);
  ASSERT_EQ(1, out->GetSelectedGroup()->GetSize());
  EXPECT_EQ(1u, (*out->GetSelectedGroup())[0]);
  EXPECT_EQ(1, out->GetShowMessageField());
  // The third member follows the condition's tick and the list holds the value from the box:
  // ticked with 2500 gives 1 and {2500}.
  const std::vector<CAlertCondition> want = {{1, 0, 1, {2500}, -1}};
  EXPECT_EQ(want, *out->GetAlertConditions());
  EXPECT_EQ(1, pane.GetGroupID()->GetSize()) << "the pane's own object is left alone";
}

// The condition is stored ticked or not: switched off it keeps the value stored before, whatever
// its box shows.
TEST_F(WizQuotePagesTest, AnUntickedAlertConditionKeepsItsStoredValue) {
  CQuoteModeData pane;
  // Stored ticked with 700, so the page has to start with the box checked and 700 shown. Only then
  // does the later change to 2500 prove that the value was ignored and not simply missing.
  pane.SetAlertConditions({{1, 0, 1, {700}, -1}});
  Wizard wizard(&owner_, nullptr, kQuote, &pane, true);
  wizard.steps.push_back([&](Wizard* w) { w->SetActivePage(4); });
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = Active<CWizQuoteAlertPage>(w);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(BST_CHECKED, page->m_condChecks[0].GetCheck());
    int shown = 0;
    page->m_condSpins[0].GetValue(shown);
    EXPECT_EQ(700, shown);
    page->m_condChecks[0].SetCheck(BST_UNCHECKED);
    page->m_condSpins[0].SetWindowText("2500");
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CModeData> result = wizard.TakeResult();
  auto* out = dynamic_cast<CQuoteModeData*>(result.get());
  ASSERT_NE(nullptr, out);
  const std::vector<CAlertCondition> want = {{1, 0, 0, {700}, -1}};
  EXPECT_EQ(want, *out->GetAlertConditions());
}

// A stored group no longer offered is left out; the others keep their ticks by stored position
// and by index.
TEST_F(WizQuotePagesTest, AlertPageRestoresTheTicksOfTheGroupsStillOffered) {
  // After "GONE" is dropped, "1" moves from stored position 1 to index 0 in the list shown. A
  // stored tick of 1 matches its old position and a tick of 0 its new index, so both give "x";
  // with no ticks stored it stays "-".
  const struct {
    std::vector<const char*> ids;
    std::vector<UINT> ticked;
    const char* want;
  } cases[] = {
      {{"GONE", "1"}, {1}, "x"},  // by its stored position
      {{"GONE", "1"}, {0}, "x"},  // by its index
      {{"GONE", "1"}, {}, "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticked.empty() ? -1 : static_cast<int>(c.ticked[0]));
    CQuoteModeData pane;
    CStringArray ids;
    CUIntArray types, selected;
    for (const char* id : c.ids) {
      ids.Add(id);
      types.Add(2);
    }
    for (UINT t : c.ticked) selected.Add(t);
    pane.SetGroupID(ids);
    pane.SetGroupType(types);
    pane.SetSelectedGroup(selected);
    Wizard wizard(&owner_, nullptr, kQuote, &pane, true);
    wizard.steps.push_back([&](Wizard* w) { w->SetActivePage(4); });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = Active<CWizQuoteAlertPage>(w);
      ASSERT_NE(nullptr, page);
      // One character for each group shown, so comparing with a one-character string checks the
      // number of entries as well as their ticks.
      std::string shown;
      for (int i = 0; i < page->m_lbChosen.GetCount(); ++i) shown += page->m_lbChosen.GetCheck(i) ? "x" : "-";
      EXPECT_EQ(c.want, shown);
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
  }
}

// The symbol and title libraries' dialogs, answered at once and recorded.
class CFakeDialogs : public IQuoteSheetDialogs {
 public:
  // Records the type the page passes in, then overwrites type and id as a user's choice of a
  // symbol list would. TRUE stands for a dialog closed with OK, so the page must take both values.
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
  // No set is added to the manager here, so the page's choice after this call falls on the last
  // set that was already there.
  BOOL NewTitle(CWnd*) override {
    calls += "new ";
    return TRUE;
  }
  BOOL EditTitle(CWnd*, const CString& id) override {
    calls += std::string("title(") + id.GetString() + ") ";
    return TRUE;
  }
  CString pick;
  // Each call appends its name, its argument if it has one and a space, so one string comparison
  // checks the calls, their order and what was passed.
  std::string calls;
};

// The list picker and the title set dialogs change only the pages until Finish writes the list
// and the set chosen.
TEST_F(WizQuotePagesTest, ListAndTitleDialogsChangeThePagesUntilFinish) {
  CGoxSymbolListMgr* lists = rig_->mgr->GetSymbolListMgr();
  ASSERT_NE(nullptr, lists);
  GoxSymbolListInfo info{};
  ASSERT_TRUE(lists->GetGoxSymbolListInfo(lists->GetDefaultListIdx(), &info, 1));
  CGoxTitleMgr* titles = rig_->mgr->GetTitleMgr();
  ASSERT_NE(nullptr, titles);
  // With a single set, the last one would also be the one shown at the start, and the change made
  // by the new-title button could not be seen.
  ASSERT_GE(titles->GetCount(), 2);
  CGoxTitle* last = nullptr;
  ASSERT_TRUE(titles->GetTitle(titles->GetCount() - 1, &last));
  // The id is copied out before the object is deleted; GetTitle hands over an object that the
  // caller has to free.
  const CString lastID = last->GetID();
  delete last;
  CFakeDialogs dialogs;
  dialogs.pick = info.szID;
  // Installed before the wizard runs, so that the pages' buttons reach the fake and no real dialog
  // opens.
  SetQuoteSheetDialogs(&dialogs);
  CQuoteModeData pane;
  pane.GetListID(TRUE)->FromString("2,1,24");
  Wizard wizard(&owner_, nullptr, kQuote, &pane, true);
  auto* data = dynamic_cast<CQuoteModeData*>(wizard.GetChosenData());
  ASSERT_NE(nullptr, data);
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = Active<CWizQuoteListPage>(w);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(Wizard::Enabled(page, CWizQuoteListPage::kEditList));
    // The handler must do nothing for type 2. The proof comes at the end, where the recorded calls
    // begin with "select(2)" and hold no edit before it.
    Wizard::Click(*page, CWizQuoteListPage::kEditList);  // a group has no list to edit
    Wizard::Click(*page, CWizQuoteListPage::kPickList);
    EXPECT_TRUE(Wizard::Enabled(page, CWizQuoteListPage::kEditList));
    CString shown, name;
    page->m_edList.GetWindowText(shown);
    lists->GetGoxSymbolListName(info.szID, name, 1);
    EXPECT_STREQ(name, shown);
    Wizard::Click(*page, CWizQuoteListPage::kEditList);
    EXPECT_STREQ("2,1,24", data->GetListID(TRUE)->ToString()) << "the list waits for Finish";
    w->Press(ID_WIZNEXT);
  });
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = Active<CWizQuoteTitlePage>(w);
    ASSERT_NE(nullptr, page);
    Wizard::Click(*page, CWizQuoteTitlePage::kNewTitle);  // the manager's last set is chosen
    EXPECT_EQ(page->m_cbTitle.GetCount() - 1, page->m_cbTitle.GetCurSel());
    Wizard::Click(*page, CWizQuoteTitlePage::kEditTitle);
    EXPECT_STRNE(lastID, data->GetTitleListID()) << "the set waits for Finish";
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  SetQuoteSheetDialogs(nullptr);
  // The edit carries the picked list's id and the title edit the last set's id, which shows that
  // both handlers use the page's current choice and not the stored one.
  EXPECT_EQ(std::string("select(2) edit(") + info.szID + ") new title(" + lastID.GetString() + ") ", dialogs.calls);
  std::unique_ptr<CModeData> result = wizard.TakeResult();
  auto* out = dynamic_cast<CQuoteModeData*>(result.get());
  ASSERT_NE(nullptr, out);
  // The fake set type 1 and the picked id, and the list is written in the form "type,id", so the
  // stored "2,1,24" is replaced as a whole.
  EXPECT_EQ(CString("1,") + info.szID, out->GetListID(TRUE)->ToString());
  EXPECT_STREQ(lastID, out->GetTitleListID());
}

}  // namespace
