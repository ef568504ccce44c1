/*
 * Drives the layout dialogs through real windows and checks both their controls and what they
 * report. Most dialogs are created modeless and sent WM_COMMAND, so each effect can be checked as
 * soon as the call returns. Dialogs that open modally are answered by a thread hook set up
 * beforehand, and the link picker's loop is fed by messages posted before it starts. Other picker
 * tests call Start and pass messages to Handle one at a time. Tests that create a modeless dialog
 * also destroy its window.
 */
#include "miratholm/layout/LayoutDialogs.h"

#include <gtest/gtest.h>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CRotateIntervalDlg.h"
#include "miratholm/layout/PageTestFixture.h"
#include "miratholm/layout/settings/CModeData.h"

namespace pagetest {
namespace {

class Dialogs : public PageFixture {
 protected:
  // Types text into a control of a modeless dialog and presses OK.
  static void TypeAndOk(CDialog& dlg, int control, const char* text) {
    dlg.SetDlgItemText(control, text);
    // The zero high word stands for BN_CLICKED. SendMessage returns after the dialog has handled
    // OK, so the caller can check the outcome on the next line.
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
  }
};

// The order dialog's name dialog, answered as the user would: the text typed over what it
// offered, then OK, then (should the name be refused) Cancel.
class EntryNameAnswer {
 public:
  // The hook callback is static and finds its object through s_self, so that is set before the
  // hook goes in. Only one answer can be alive at a time. WH_CALLWNDPROCRET runs after the window
  // procedure, so the edit already holds the offered name when it is read.
  EntryNameAnswer() {
    s_self = this;
    m_hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, ::GetCurrentThreadId());
  }
  ~EntryNameAnswer() {
    ::UnhookWindowsHookEx(m_hook);
    s_self = nullptr;
  }
  // A copy would remove the same hook twice and clear s_self under the other object, so copying is
  // ruled out.
  EntryNameAnswer(const EntryNameAnswer&) = delete;
  EntryNameAnswer& operator=(const EntryNameAnswer&) = delete;
  CString typed, offered;
  int opened = 0;

 private:
  // The commands are posted, not sent, because the dialog is still inside WM_INITDIALOG; they wait
  // until its modal loop runs. Cancel is queued behind OK and matters when the name was refused
  // and the dialog is still open. A dialog without the edit gets only the Cancel, so it cannot
  // hold up the test.
  static LRESULT CALLBACK AfterInit(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code >= 0 && s_self != nullptr && m->message == WM_INITDIALOG) {
      HWND edit = ::GetDlgItem(m->hwnd, CEntryNameDlg::kEdit);
      if (edit != nullptr) {
        ++s_self->opened;
        char text[64] = "";
        ::GetWindowTextA(edit, text, sizeof text);
        s_self->offered = text;
        ::SetWindowTextA(edit, s_self->typed);
        ::PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
      ::PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    // Passes the call on so that other hooks of the thread still see it.
    return ::CallNextHookEx(s_self != nullptr ? s_self->m_hook : nullptr, code, wp, lp);
  }
  static inline EntryNameAnswer* s_self = nullptr;
  HHOOK m_hook = nullptr;
};

TEST_F(Dialogs, TheOrderDialogMovesAndRenamesAndReportsTheOldIndexes) {
  // Index 1 makes B both the active and the selected entry.
  COrderDlg dlg({"A", "B", "C"}, 1, &top);
  ASSERT_TRUE(dlg.Create(kOrderDialog, &top));
  dlg.SendMessage(WM_COMMAND, COrderDlg::kUp, 0);  // B up
  // Each position holds the old index of its entry: B, once at 1, now stands first.
  EXPECT_EQ(dlg.GetOrder(), (std::vector<int>{1, 0, 2}));
  // A has moved to position 1, and is taken down from there to the end, which leaves B, C, A.
  dlg.Select(1);
  dlg.SendMessage(WM_COMMAND, COrderDlg::kDown, 0);  // A down
  dlg.SendMessage(WM_COMMAND, COrderDlg::kDown, 0);  // at the end: nothing
  EXPECT_EQ(dlg.GetOrder(), (std::vector<int>{1, 2, 0}));
  // Up is impossible on the first entry, down on the last.
  const struct {
    int select;
    BOOL up, down;
  } ends[] = {{0, FALSE, TRUE}, {1, TRUE, TRUE}, {2, TRUE, FALSE}};
  for (const auto& e : ends) {
    dlg.Select(e.select);
    // The control numbers are written out here, so a change to the enum values in the dialog makes
    // these lookups fail.
    ASSERT_NE(dlg.GetDlgItem(1202), nullptr) << "the list";
    EXPECT_EQ(dlg.GetDlgItem(1101)->IsWindowEnabled(), e.up) << e.select;
    EXPECT_EQ(dlg.GetDlgItem(1102)->IsWindowEnabled(), e.down) << e.select;
  }
  // Position 2 holds A, the entry that the renames below act on.
  dlg.Select(2);
  // The rename button opens a name dialog on the selected entry's name. A new name is taken; an
  // empty one, or one another entry has, is refused with its message and changes nothing. The
  // entry's own name again is no duplicate.
  struct Messages : ICommonHost {
    // Records the message ids and returns at once, where a real message box would wait for an
    // answer.
    std::vector<UINT> shown;
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      shown.push_back(id);
      return IDOK;
    }
  } messages;
  // Kept so that it can be put back below, before the local messages object goes out of scope.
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
  // All rows act on the same dialog, so their order matters: "Z" in the sixth row is the entry's
  // own name only because the first row set it.
  for (const auto& r : renames) {
    messages.shown.clear();
    // Made anew for each row, so the hook is installed before the rename button is pressed and
    // removed before the next row.
    EntryNameAnswer answer;
    answer.typed = r.typed;
    const CString before = dlg.GetNames()[2];
    // Returns only when the modal name dialog has closed, so the checks below see the finished
    // rename.
    dlg.SendMessage(WM_COMMAND, COrderDlg::kRename, 0);
    EXPECT_EQ(answer.opened, 1) << r.typed;
    EXPECT_EQ(answer.offered, before) << r.typed;
    EXPECT_EQ(dlg.GetNames(), r.names) << r.typed;
    EXPECT_EQ(messages.shown, r.taken ? std::vector<UINT>{} : std::vector<UINT>{59325}) << r.typed;
  }
  SetCommonHost(before);
  // B was index 1 and the order is {1, 2, 0}, so its position is 0. The renames did not touch the
  // order.
  EXPECT_EQ(dlg.GetCurrent(), 0) << "B was active";
  dlg.DestroyWindow();
}

// The paste choice starts on the first choice unless told, and a checked box is the choice.
TEST_F(Dialogs, ThePasteChoiceStartsWhereToldAndTakesTheCheckedBox) {
  const struct {
    int start;
    bool told;
    UINT check;
    int choice;
  } cases[] = {{0, false, 1163, 2}, {3, true, 1161, 0}, {1, true, 1164, 3}};
  // The first row leaves the choice out and so tests the default argument. The expected choice is
  // the checked id less 1161, as in 1163 - 1161 = 2.
  for (const auto& c : cases) {
    CPasteCellDlg dlg = c.told ? CPasteCellDlg(&top, c.start) : CPasteCellDlg(&top);
    ASSERT_TRUE(dlg.Create(kPasteDialog, &top));
    // Exactly one button may be checked at the start, so all four are compared.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.IsDlgButtonChecked(1161 + i) == BST_CHECKED, i == c.start) << c.start << " " << i;
    dlg.CheckRadioButton(1161, 1164, static_cast<int>(c.check));
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dlg.GetChoice(), c.choice) << c.start;
    // The window is destroyed only if it still exists after OK.
    if (::IsWindow(dlg.GetSafeHwnd())) dlg.DestroyWindow();
  }
}

TEST_F(Dialogs, TabsAndPagesTakeANewOrderAndRefuseABadOne) {
  CPageData* page = AddPage("One");
  AddPage("Two");
  AddPage("Three");
  // The pane entry already has one tab, so these two bring it to the three that are checked after
  // Open.
  for (int mode : {1, 11}) {
    auto* set = new CPaneModeSet;
    set->SetMode(mode);
    page->GetPaneEntry(0)->tabs.push_back(set);
  }
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  ASSERT_EQ(frame->GetTabCount(), 3);
  // The first tab's set and pane window are remembered, to show later that the same objects moved
  // and were not made again.
  CPaneModeSet* first = frame->GetModeSet(0);
  CPaneWnd* firstPane = frame->GetPaneWnd(0);
  // Refused orders: the first repeats index 0 and lacks 2, the second has two entries for three
  // tabs.
  EXPECT_FALSE(frame->ReorderTabs({0, 0, 1}, {}));
  EXPECT_FALSE(frame->ReorderTabs({1, 0}, {}));
  // Each position names the old tab that goes there, so tab 0 ends up last. The names follow the
  // new positions, and "Mine" therefore goes to that same tab.
  ASSERT_TRUE(frame->ReorderTabs({2, 1, 0}, {"", "", "Mine"}));
  EXPECT_EQ(frame->GetModeSet(2), first);
  EXPECT_EQ(frame->GetPaneWnd(2), firstPane);
  // The page data must follow the same order as the frame.
  EXPECT_EQ(page->GetPaneEntry(0)->tabs[2], first);
  EXPECT_EQ(frame->GetActiveTabIndex(), 2) << "the active tab moved with its pane";
  EXPECT_EQ(first->GetPaneName(), "Mine");
  EXPECT_EQ(host.modified, 2);

  CPageSplitWnd* shown = view.GetActiveSplitWnd();
  // Two entries for three pages are refused, as with the tabs.
  EXPECT_FALSE(view.ReorderPages({0, 1}, {}));
  // The first page goes to the end and the others move up one, so the current page changes from 0
  // to 2 along with the page it shows.
  ASSERT_TRUE(view.ReorderPages({1, 2, 0}, {"", "", "First"}));
  EXPECT_EQ(view.GetCurrentPage(), 2);
  EXPECT_EQ(model.Active, 2);
  // The same window is still active: reordering changes the current index, not the page on
  // display.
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
  // The second tab's name is the one that the "Used" row runs into.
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
    // Shown explicitly because the check below reads acceptance from visibility: an accepted name
    // hides the window, a refused one leaves it open.
    dlg.ShowWindow(SW_SHOW);
    TypeAndOk(dlg, 1121, c.text);
    EXPECT_EQ(dlg.IsWindowVisible() == FALSE, c.taken) << c.text;
    CString left;
    dlg.GetDlgItemText(1121, left);
    if (c.taken) {
      EXPECT_EQ(dlg.GetName(), "Fresh");
    } else {
      EXPECT_TRUE(left.IsEmpty()) << "a refused name is cleared for another try";
      // A refusal must leave the dialog's own name as it was, even though the edit has been
      // cleared.
      EXPECT_EQ(dlg.GetName(), "Old");
    }
    dlg.DestroyWindow();
  }
}

// The rotation command's dialog, answered as the user would: "on" with the given seconds, OK.
class RotationAnswer {
 public:
  // Only the pointer to the text is kept, so the string must outlive this object, as a literal
  // does. As in EntryNameAnswer, s_self is set before the hook can run.
  explicit RotationAnswer(const char* seconds) : m_seconds(seconds) {
    s_self = this;
    m_hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, ::GetCurrentThreadId());
  }
  ~RotationAnswer() {
    ::UnhookWindowsHookEx(m_hook);
    s_self = nullptr;
  }
  RotationAnswer(const RotationAnswer&) = delete;
  RotationAnswer& operator=(const RotationAnswer&) = delete;
  int opened = 0;

 private:
  static LRESULT CALLBACK AfterInit(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    // A dialog without the rotation controls is cancelled, since its modal loop would otherwise
    // keep the test waiting.
    if (code >= 0 && s_self != nullptr && m->message == WM_INITDIALOG && !::GetDlgItem(m->hwnd, IDC_ROTATE_ON)) {
      ::PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // another dialog
    } else if (code >= 0 && s_self != nullptr && m->message == WM_INITDIALOG) {
      // BM_SETCHECK changes just the one button it is sent to, so "off" is unchecked by hand
      // before "on" is checked. OK is posted and is read after the dialog has finished its setup.
      ++s_self->opened;
      ::SendMessageA(::GetDlgItem(m->hwnd, IDC_ROTATE_OFF), BM_SETCHECK, BST_UNCHECKED, 0);
      ::SendMessageA(::GetDlgItem(m->hwnd, IDC_ROTATE_ON), BM_SETCHECK, BST_CHECKED, 0);
      ::SetWindowTextA(::GetDlgItem(m->hwnd, IDC_ROTATE_SECONDS), s_self->m_seconds);
      ::PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    return ::CallNextHookEx(s_self != nullptr ? s_self->m_hook : nullptr, code, wp, lp);
  }
  static inline RotationAnswer* s_self = nullptr;
  const char* m_seconds;
  HHOOK m_hook = nullptr;
};

TEST_F(Dialogs, ThePageRotationCommandTakesTheIntervalDialogsChoice) {
  AddPage("One");
  AddPage("Two");
  Open();
  // Has to exist before the command is sent, since the hook must be in place when the dialog
  // opens.
  RotationAnswer answer("3");
  view.SendMessage(WM_COMMAND, 6148, 0);
  Pump();
  EXPECT_EQ(answer.opened, 1);
  EXPECT_TRUE(model.Rotate);
  EXPECT_EQ(model.RotateTimer, 3) << "the shortest interval the dialog allows";
}

TEST_F(Dialogs, ThePageRotationSetUpStartsAndStopsThePages) {
  AddPage("One");
  AddPage("Two");
  Open();
  view.SetPageRotation(TRUE, 7);
  EXPECT_TRUE(model.Rotate);
  EXPECT_EQ(model.RotateTimer, 7);
  // The timer message is sent by hand, so the page turns at once and the test does not wait seven
  // seconds.
  view.SendMessage(WM_TIMER, kPageRotateTimer, 0);
  EXPECT_EQ(view.GetCurrentPage(), 1);
  view.SetPageRotation(FALSE, 7);
  EXPECT_FALSE(model.Rotate);
  CPaneFrame* frame = view.GetPaneFrame(0);
  // Page rotation has just been switched off, so what follows concerns only the rotation of the
  // cell's tabs.
  frame->SetTabRotation(TRUE, 4);
  EXPECT_TRUE(frame->IsRotating());
  EXPECT_EQ(frame->GetRotateTime(), 4);
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// Settings that keep a symbol and a list, for the cells the picker links.
class CPickerData : public CModeData {
  // The runtime class lets SetUp register this type for a mode by RUNTIME_CLASS.
  DECLARE_DYNCREATE(CPickerData)

 public:
  CString symbol;
  CListID list;  // none while its id is empty
  // HasListID uses the same test, so the two answers agree. The picker asks HasListID first and
  // fetches the list only when that is true.
  CListID* GetListID(BOOL) override { return list.GetID().IsEmpty() ? nullptr : &list; }
  BOOL HasListID() override { return !list.GetID().IsEmpty(); }
  BOOL GetSymbolID(CString* out) override {
    *out = symbol;
    return !symbol.IsEmpty();
  }
  BOOL SetSymbolID(const CString& s, BOOL, BOOL) override {
    symbol = s;
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(CPickerData, CModeData)

class LinkPicker : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // Registered before a test adds any mode data, so that the cells of mode 4 get CPickerData.
    SetModeDataClass(4, RUNTIME_CLASS(CPickerData));
  }
  void TearDown() override {
    // Takes the class back out before the base fixture is torn down, so that later tests do not
    // get it.
    SetModeDataClass(4, nullptr);
    PageFixture::TearDown();
  }
  // Four quote cells in the given groups; cell 1 is active and shows 2330 from list "1,A".
  void OpenLinkedPage(const std::vector<int>& groups) {
    // The groups, the symbol and the list are written to the page data first, and the windows are
    // built from it by Open. Activating cell 1 must come after that, because its frame does not
    // exist earlier.
    CPageData* page = AddPage("One", {4, 4, 4, 4});
    for (int i = 0; i < 4; ++i) {
      CPaneModeSet* set = page->GetActiveTabSet(i);
      set->AddNewModeData(4);
      set->SetSyncID(groups[static_cast<size_t>(i)]);
    }
    auto* source = dynamic_cast<CPickerData*>(page->GetActiveTabSet(1)->GetActiveModeData());
    // The cast fails if the class registered in SetUp was not used. An ASSERT in a helper leaves
    // only the helper, and the test itself goes on.
    ASSERT_NE(source, nullptr);
    source->symbol = "2330";
    source->list.SetData(1, "A", FALSE);
    Open();
    view.ActivatePaneFrame(1, FALSE);
  }
  int Group(int cell) { return view.GetPaneFrame(cell)->GetActiveModeSet()->GetSyncID(); }
  // Gives the pane of the cell's first tab, or null if it is not a CCountingPane. Its lists and
  // symbols show what it was sent.
  CCountingPane* Pane(int cell) { return dynamic_cast<CCountingPane*>(view.GetPaneFrame(cell)->GetPaneWnd(0)); }
  // A press and release in the middle of a cell, as the captured loop will read them.
  void PostClick(int cell) {
    // The messages go to the cell's own window in its client coordinates. The picker's Handle
    // converts them to the screen through msg.hwnd, so they need not be addressed to the picker.
    CPaneFrame* frame = view.GetPaneFrame(cell);
    CRect rc;
    frame->GetClientRect(&rc);
    const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    frame->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    frame->PostMessage(WM_LBUTTONUP, 0, at);
  }
  // A mouse message to the picker at a screen point, in its client coordinates as under capture.
  static MSG Mouse(CWnd& dlg, UINT message, CPoint screen) {
    dlg.ScreenToClient(&screen);
    MSG msg{};
    msg.hwnd = dlg.m_hWnd;
    msg.message = message;
    msg.wParam = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
    // Points left of or above the picker are negative here; the packed words keep their sign bits,
    // and Handle reads them back as signed.
    msg.lParam = MAKELPARAM(screen.x, screen.y);
    return msg;
  }
  static MSG Key(CWnd& dlg, UINT message, WPARAM key) {
    MSG msg{};
    msg.hwnd = dlg.m_hWnd;
    msg.message = message;
    msg.wParam = key;
    return msg;
  }
  // A screen point of the picker where the frame answers the given hit code.
  static CPoint HitPoint(CWnd& dlg, LRESULT code) {
    // Scans pixel by pixel, from the top down and from right to left, and asks the window itself,
    // so no caption height or button size is assumed. For the caption this yields the rightmost
    // point of its topmost matching row.
    CRect rc;
    dlg.GetWindowRect(&rc);
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.right - 1; x >= rc.left; --x)
        if (dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)) == code) return CPoint(x, y);
    // Marks the test as failed but does not stop it, so a point still has to be returned.
    ADD_FAILURE() << "no point answers " << code;
    return rc.CenterPoint();
  }
};

TEST_F(LinkPicker, ClickedCellsJoinTheSourceGroupAndSeeItsListAndSymbol) {
  // Group 0 is in use by cell 3, so the first free group for the source is 1.
  OpenLinkedPage({-1, -1, -1, 0});
  // Cell 2 clicked twice and cell 3 (another group) once; Escape ends the picking.
  PostClick(2);
  PostClick(2);
  PostClick(3);
  // Posted last, so the loop reads it after the clicks. It can go to the view, because Handle acts
  // on keys whatever window they were meant for.
  view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  // Runs the whole picking: the call returns once the loop has met the Escape.
  view.SendMessage(WM_COMMAND, 6103, 0);
  EXPECT_EQ(Group(1), 1) << "the unlinked source took the first free group";
  EXPECT_EQ(Group(2), 1);
  EXPECT_EQ(Group(3), 1) << "a cell of another group moves into this one";
  EXPECT_EQ(Group(0), -1) << "never clicked";
  EXPECT_EQ(Pane(2)->lists, std::vector<CString>{"1,A"}) << "a second click on a linked cell sends nothing";
  EXPECT_EQ(Pane(2)->symbols, std::vector<CString>{"2330"});
  EXPECT_EQ(Pane(3)->symbols, std::vector<CString>{"2330"});
  EXPECT_TRUE(Pane(1)->symbols.empty()) << "the active pane is not told its own symbol";
  EXPECT_EQ(host.modified, 2);
  EXPECT_EQ(::GetCapture(), nullptr) << "the mouse is given back";
}

TEST_F(LinkPicker, EndingAtOnceLeavesNoGroupOfOne) {
  // Cells 2 and 3 hold group 0, so the picker first gives the source group 1. Ending the picker
  // does not undo that, so the -1 expected below comes from what the command does once the picking
  // is over.
  OpenLinkedPage({-1, -1, 0, 0});
  view.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
  view.SendMessage(WM_COMMAND, 6103, 0);
  EXPECT_EQ(Group(1), -1) << "the source's new group had no other member";
  EXPECT_EQ(Group(2), 0);
  EXPECT_EQ(Group(3), 0);
}

TEST_F(LinkPicker, TheCaptionDragsAndOnlyTheLeftButtonPicks) {
  OpenLinkedPage({-1, 2, -1, -1});
  CPaneLinkPickerDlg dlg(&view, view.GetPaneFrame(1));
  EXPECT_EQ(dlg.GetGroup(), 2) << "a linked source keeps its group";
  // Start leaves out the loop, so the test can pass single messages to Handle and look at the
  // state between them.
  ASSERT_TRUE(dlg.Start());
  EXPECT_EQ(::GetCapture(), dlg.m_hWnd);
  CRect before;
  dlg.GetWindowRect(&before);
  const CPoint caption = HitPoint(dlg, HTCAPTION);
  EXPECT_EQ(dlg.SpotAt(caption), CPaneLinkPickerDlg::kCaption);
  dlg.Handle(Mouse(dlg, WM_LBUTTONDOWN, caption));
  // Mouse converts from the picker's present position each time, so the screen points stay right
  // while the window moves.
  dlg.Handle(Mouse(dlg, WM_MOUSEMOVE, caption + CPoint(40, 30)));
  dlg.Handle(Mouse(dlg, WM_LBUTTONUP, caption + CPoint(40, 30)));
  // This move comes after the release and must not shift the window any further, which is why the
  // check below expects 40, 30 and not 90, 90.
  dlg.Handle(Mouse(dlg, WM_MOUSEMOVE, caption + CPoint(90, 90)));
  CRect after;
  dlg.GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(40, 30)) << "follows the mouse until the button is up";

  // Cursors: the link cursor over a cell, the arrow over the caption and the button, no entry
  // over the rest of the picker.
  CRect cell;
  view.GetPaneFrame(0)->GetWindowRect(&cell);
  CRect button;
  dlg.GetDlgItem(IDOK)->GetWindowRect(&button);
  CRect text;
  dlg.GetDlgItem(CPaneLinkPickerDlg::kText)->GetWindowRect(&text);
  // If the dragged picker now covers the chosen point of cell 0, the rectangle is shifted by its
  // width less 4. Adding 2 then gives a point 2 pixels inside the cell's right edge.
  if (after.PtInRect(cell.TopLeft() + CPoint(2, 2))) cell.OffsetRect(cell.Width() - 4, 0);
  const struct {
    CPoint at;
    HCURSOR cursor;
  } cursors[] = {{cell.TopLeft() + CPoint(2, 2), CPaneLinkPickerDlg::FrameCursor(&view)},
                 {HitPoint(dlg, HTCAPTION), ::LoadCursorA(nullptr, IDC_ARROW)},
                 {button.CenterPoint(), ::LoadCursorA(nullptr, IDC_ARROW)},
                 {text.CenterPoint(), ::LoadCursorA(nullptr, IDC_NO)}};
  for (const auto& c : cursors) {
    // Handle sets the cursor before it returns, so GetCursor can be compared straight away.
    dlg.Handle(Mouse(dlg, WM_MOUSEMOVE, c.at));
    EXPECT_EQ(::GetCursor(), c.cursor) << c.at.x << "," << c.at.y;
  }

  // Right and middle presses and typed characters are swallowed; the left button links.
  CPoint inCell = cell.TopLeft() + CPoint(2, 2);
  // Makes sure the point really lies in cell 0 before the presses below are judged by that cell's
  // group.
  ASSERT_EQ(dlg.FrameAt(inCell), view.GetPaneFrame(0));
  dlg.Handle(Mouse(dlg, WM_RBUTTONDOWN, inCell));
  dlg.Handle(Mouse(dlg, WM_MBUTTONDOWN, inCell));
  dlg.Handle(Key(dlg, WM_CHAR, 'a'));
  EXPECT_EQ(Group(0), -1);
  EXPECT_TRUE(dlg.IsRunning());
  dlg.Handle(Mouse(dlg, WM_LBUTTONDOWN, inCell));
  EXPECT_EQ(Group(0), 2);
  EXPECT_TRUE(dlg.IsRunning());
  dlg.DestroyWindow();
}

TEST_F(LinkPicker, TheCloseBoxTheButtonEnterAndEscapeEndIt) {
  OpenLinkedPage({-1, 2, -1, -1});
  // An ended picker takes no more messages, so each way of ending gets a picker of its own.
  for (int way = 0; way < 4; ++way) {
    CPaneLinkPickerDlg dlg(&view, view.GetPaneFrame(1));
    ASSERT_TRUE(dlg.Start());
    CRect button;
    dlg.GetDlgItem(IDOK)->GetWindowRect(&button);
    // All four messages are built in every pass, because the close box and the button are found
    // from the window just created. Only the one for this pass is used.
    const MSG end[] = {Mouse(dlg, WM_LBUTTONDOWN, HitPoint(dlg, HTCLOSE)), Mouse(dlg, WM_LBUTTONDOWN, button.CenterPoint()),
                       Key(dlg, WM_KEYDOWN, VK_RETURN), Key(dlg, WM_KEYDOWN, VK_ESCAPE)};
    // An ordinary key must not end the picking.
    dlg.Handle(Key(dlg, WM_KEYDOWN, 'A'));
    EXPECT_TRUE(dlg.IsRunning()) << way;
    dlg.Handle(end[way]);
    EXPECT_FALSE(dlg.IsRunning()) << way;
    // Once ended, the picker answers FALSE even to a key that would have ended it.
    EXPECT_FALSE(dlg.Handle(Key(dlg, WM_KEYDOWN, VK_RETURN))) << way;
    dlg.DestroyWindow();
  }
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
    // Asks for all six ticks, so a box that is unchecked afterwards was held back by the mode
    // alone.
    for (int i = 0; i < CPaneUserSettingsDlg::kBoxCount; ++i) dlg.SetValue(i, TRUE);
    ASSERT_TRUE(dlg.Create(kPaneUserDialog, &top));
    for (int i = 0; i < CPaneUserSettingsDlg::kBoxCount; ++i) {
      const bool on = c.enabled[static_cast<size_t>(i)];
      EXPECT_EQ(dlg.GetDlgItem(CPaneUserSettingsDlg::kFirstBox + i)->IsWindowEnabled() != FALSE, on) << c.mode << " box " << i;
      EXPECT_EQ(dlg.IsDlgButtonChecked(CPaneUserSettingsDlg::kFirstBox + i) == BST_CHECKED, on) << c.mode << " box " << i;
    }
    // Box 1 is enabled in every mode listed, so clearing it shows that OK reads the controls and
    // does not just keep the values set before.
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
