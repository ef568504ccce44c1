#include "miratholm/layout/LayoutDialogs.h"

#include <gtest/gtest.h>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/PageTestFixture.h"

namespace pagetest {
namespace {

class Dialogs : public PageFixture {
 protected:
  // Types text into a control of a modeless dialog and presses OK.
  static void TypeAndOk(CDialog& dlg, int control, const char* text) {
    dlg.SetDlgItemText(control, text);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
  }
};

TEST_F(Dialogs, RotationTakesWholeSecondsFromOneToAnHourAndRefusesTheRest) {
  const struct {
    const char* text;
    bool taken;
  } cases[] = {{"5", true}, {"3600", true}, {"", false}, {"0", false}, {"3601", false}, {"abc", false}, {"5s", false}};
  for (const auto& c : cases) {
    CRotationDlg dlg(FALSE, 3, &top);
    ASSERT_TRUE(dlg.Create(kRotationDialog, &top));
    dlg.ShowWindow(SW_SHOW);
    dlg.CheckDlgButton(CRotationDlg::kCheck, BST_CHECKED);
    TypeAndOk(dlg, CRotationDlg::kSeconds, c.text);
    EXPECT_EQ(dlg.IsWindowVisible() == FALSE, c.taken) << c.text << ": a refused value keeps the dialog open";
    EXPECT_EQ(dlg.GetRotate(), c.taken ? TRUE : FALSE) << c.text;
    EXPECT_EQ(dlg.GetSeconds(), c.taken ? std::atoi(c.text) : 3) << c.text;
    dlg.DestroyWindow();
  }
}

TEST_F(Dialogs, TheOrderDialogMovesAndRenamesAndReportsTheOldIndexes) {
  COrderDlg dlg({"A", "B", "C"}, 1, &top);
  ASSERT_TRUE(dlg.Create(kOrderDialog, &top));
  dlg.SendMessage(WM_COMMAND, COrderDlg::kUp, 0);  // B up
  EXPECT_EQ(dlg.GetOrder(), (std::vector<int>{1, 0, 2}));
  dlg.Select(1);
  dlg.SendMessage(WM_COMMAND, COrderDlg::kDown, 0);  // A down
  dlg.SendMessage(WM_COMMAND, COrderDlg::kDown, 0);  // at the end: nothing
  EXPECT_EQ(dlg.GetOrder(), (std::vector<int>{1, 2, 0}));
  // A new name is taken; an empty one, or one another entry has, is refused with its message and
  // changes nothing. The entry's own name again is no duplicate.
  struct Messages : ICommonHost {
    std::vector<UINT> shown;
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      shown.push_back(id);
      return IDOK;
    }
  } messages;
  ICommonHost* before = GetCommonHost();
  SetCommonHost(&messages);
  const struct {
    const char* typed;
    bool taken;
    std::vector<CString> names;
  } renames[] = {
      {"  Z ", true, {"B", "C", "Z"}},
      {"   ", false, {"B", "C", "Z"}},
      {"", false, {"B", "C", "Z"}},
      {"B", false, {"B", "C", "Z"}},
      {" C", false, {"B", "C", "Z"}},
      {"Z", true, {"B", "C", "Z"}},
      {"Y", true, {"B", "C", "Y"}},
  };
  for (const auto& r : renames) {
    messages.shown.clear();
    dlg.SetDlgItemText(COrderDlg::kName, r.typed);
    dlg.SendMessage(WM_COMMAND, COrderDlg::kRename, 0);
    EXPECT_EQ(dlg.GetNames(), r.names) << r.typed;
    EXPECT_EQ(messages.shown, r.taken ? std::vector<UINT>{} : std::vector<UINT>{59325}) << r.typed;
  }
  SetCommonHost(before);
  EXPECT_EQ(dlg.GetCurrent(), 0) << "B was active";
  dlg.DestroyWindow();
}

TEST_F(Dialogs, TabsAndPagesTakeANewOrderAndRefuseABadOne) {
  CPageData* page = AddPage("One");
  AddPage("Two");
  AddPage("Three");
  for (int mode : {1, 11}) {
    auto* set = new CPaneModeSet;
    set->SetMode(mode);
    page->GetPaneEntry(0)->tabs.push_back(set);
  }
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  ASSERT_EQ(frame->GetTabCount(), 3);
  CPaneModeSet* first = frame->GetModeSet(0);
  CPaneWnd* firstPane = frame->GetPaneWnd(0);
  EXPECT_FALSE(frame->ReorderTabs({0, 0, 1}, {}));
  EXPECT_FALSE(frame->ReorderTabs({1, 0}, {}));
  ASSERT_TRUE(frame->ReorderTabs({2, 1, 0}, {"", "", "Mine"}));
  EXPECT_EQ(frame->GetModeSet(2), first);
  EXPECT_EQ(frame->GetPaneWnd(2), firstPane);
  EXPECT_EQ(page->GetPaneEntry(0)->tabs[2], first);
  EXPECT_EQ(frame->GetActiveTabIndex(), 2) << "the active tab moved with its pane";
  EXPECT_EQ(first->GetPaneName(), "Mine");
  EXPECT_EQ(host.modified, 2);

  CPageSplitWnd* shown = view.GetActiveSplitWnd();
  EXPECT_FALSE(view.ReorderPages({0, 1}, {}));
  ASSERT_TRUE(view.ReorderPages({1, 2, 0}, {"", "", "First"}));
  EXPECT_EQ(view.GetCurrentPage(), 2);
  EXPECT_EQ(model.Active, 2);
  EXPECT_EQ(view.GetActiveSplitWnd(), shown);
  EXPECT_EQ(model.GetPage(0)->GetName(), "Two");
  EXPECT_EQ(model.GetPage(2)->GetName(), "First");
  CString text;
  view.GetPageTabBar()->GetItemText(2, text);
  EXPECT_EQ(text, "First");
  EXPECT_EQ(view.GetPageTabBar()->GetCurSel(), 2);
}

TEST_F(Dialogs, RenameRefusesEmptyAndUsedNamesAndKeepsTheTrimmedOne) {
  CPageData* page = AddPage("One");
  auto* set = new CPaneModeSet;
  set->SetPaneName("Used");
  page->GetPaneEntry(0)->tabs.push_back(set);
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  const struct {
    const char* text;
    bool taken;
  } cases[] = {{"   ", false}, {"Used", false}, {"  Fresh  ", true}};
  for (const auto& c : cases) {
    CRenameDlg dlg("Old", frame, &top);
    ASSERT_TRUE(dlg.Create(221, &top));
    dlg.ShowWindow(SW_SHOW);
    TypeAndOk(dlg, 1121, c.text);
    EXPECT_EQ(dlg.IsWindowVisible() == FALSE, c.taken) << c.text;
    CString left;
    dlg.GetDlgItemText(1121, left);
    if (c.taken) {
      EXPECT_EQ(dlg.GetName(), "Fresh");
    } else {
      EXPECT_TRUE(left.IsEmpty()) << "a refused name is cleared for another try";
      EXPECT_EQ(dlg.GetName(), "Old");
    }
    dlg.DestroyWindow();
  }
}

TEST_F(Dialogs, ThePageRotationSetUpStartsAndStopsThePages) {
  AddPage("One");
  AddPage("Two");
  Open();
  view.SetPageRotation(TRUE, 7);
  EXPECT_TRUE(model.Rotate);
  EXPECT_EQ(model.RotateTimer, 7);
  view.SendMessage(WM_TIMER, kPageRotateTimer, 0);
  EXPECT_EQ(view.GetCurrentPage(), 1);
  view.SetPageRotation(FALSE, 7);
  EXPECT_FALSE(model.Rotate);
  CPaneFrame* frame = view.GetPaneFrame(0);
  frame->SetTabRotation(TRUE, 4);
  EXPECT_TRUE(frame->IsRotating());
  EXPECT_EQ(frame->GetRotateTime(), 4);
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

class LinkSetup : public PageFixture {};

TEST_F(LinkSetup, ClicksInThePicturePutCellsIntoTheChosenGroupAndCancelPutsThemBack) {
  CPageData* page = AddPage("One");
  page->GetActiveTabSet(3)->SetSyncID(0);
  Open();
  view.ActivatePaneFrame(1, FALSE);
  auto group = [&](int cell) { return view.GetPaneFrame(cell)->GetActiveModeSet()->GetSyncID(); };
  {
    CLinkSetupDlg dlg(&view, view.GetActivePaneFrame());
    EXPECT_EQ(group(1), 1) << "the unlinked active cell joins the first free group";
    EXPECT_EQ(dlg.GetGroup(), 1);
    ASSERT_TRUE(dlg.Create(kLinkDialog, &top));
    dlg.ShowWindow(SW_SHOW);
    CWnd* picture = dlg.GetDlgItem(CLinkSetupDlg::kPreview + 100);
    ASSERT_NE(picture, nullptr);
    CRect rc;
    picture->GetClientRect(&rc);
    const std::vector<CRect> cells = dlg.CellRects(rc.Width(), rc.Height());
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(dlg.CellAt(cells[2].CenterPoint()), 2);
    // A click on the bottom-left cell in the picture puts it into the chosen group.
    CPoint at = cells[2].CenterPoint();
    picture->ClientToScreen(&at);
    HeadlessClick(at.x, at.y);
    Pump();
    EXPECT_EQ(group(2), 1);
    // Clicked again it leaves the group; another group is chosen from the list.
    HeadlessClick(at.x, at.y);
    Pump();
    EXPECT_EQ(group(2), -1);
    dlg.SetGroup(0);
    dlg.ToggleCell(2);
    EXPECT_EQ(group(2), 0);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(group(1), -1) << "cancel puts every group back";
    EXPECT_EQ(group(2), -1);
    EXPECT_EQ(group(3), 0);
    dlg.DestroyWindow();
  }
  // Confirmed links keep their groups; a group of one cell is dropped.
  CLinkSetupDlg dlg(&view, view.GetActivePaneFrame());
  dlg.SetGroup(0);
  dlg.ToggleCell(0);
  view.FinishLinkSetup();
  EXPECT_EQ(group(0), 0);
  EXPECT_EQ(group(3), 0);
  EXPECT_EQ(group(1), -1) << "alone in its group";
  EXPECT_EQ(host.modified, 2);
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

class UserSettings : public PageFixture {};

TEST_F(UserSettings, OnlyTheBoxesOfThePanesModeCanBeTicked) {
  const struct {
    int mode;
    std::vector<bool> enabled;
  } cases[] = {{4, {true, true, true, false, false, false}},
               {1, {true, true, true, true, false, true}},
               {10, {true, true, true, false, true, true}}};
  for (const auto& c : cases) {
    CPaneUserSettingsDlg dlg(&top, c.mode);
    for (int i = 0; i < CPaneUserSettingsDlg::kBoxCount; ++i) dlg.SetValue(i, TRUE);
    ASSERT_TRUE(dlg.Create(kPaneUserDialog, &top));
    for (int i = 0; i < CPaneUserSettingsDlg::kBoxCount; ++i) {
      const bool on = c.enabled[static_cast<size_t>(i)];
      EXPECT_EQ(dlg.GetDlgItem(CPaneUserSettingsDlg::kFirstBox + i)->IsWindowEnabled() != FALSE, on) << c.mode << " box " << i;
      EXPECT_EQ(dlg.IsDlgButtonChecked(CPaneUserSettingsDlg::kFirstBox + i) == BST_CHECKED, on) << c.mode << " box " << i;
    }
    dlg.CheckDlgButton(CPaneUserSettingsDlg::kFirstBox + 1, BST_UNCHECKED);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(dlg.GetValue(0));
    EXPECT_FALSE(dlg.GetValue(1));
    EXPECT_EQ(dlg.GetValue(5) != FALSE, c.enabled[5]);
    dlg.DestroyWindow();
  }
}

}  // namespace
}  // namespace pagetest
