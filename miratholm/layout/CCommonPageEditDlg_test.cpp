/*
 * Drives the dialog without a user: each test creates it modeless over a small page folder on
 * disk, calls its methods or sends it messages, and reads back the labels, the result or the
 * recorded message ids. The fixture builds that folder under a temporary data root, which must be
 * in place before a dialog fills its left tree. A replaced common host records message boxes, so a
 * refusal can be checked by its id.
 */
#include "miratholm/layout/CCommonPageEditDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/mfc/CEdit.h"
#include "platform/display/display.h"
#include "platform/win32/pathmap.h"

namespace {

struct MessageHost : ICommonHost {
  std::vector<UINT> shown;
  // Answers at once, so no test waits on a box, and keeps the id for the assertions.
  int AppMessageBoxId(CWnd*, UINT id, UINT) override {
    shown.push_back(id);
    return IDOK;
  }
};

class CommonPages : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "layout_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    // The host is a member of the fixture, so TearDown takes it out again before it dies.
    SetCommonHost(&messages);
    // A data root of this test's own, inside the program's.
    savedRoot = GetDataRoot();
    std::string root = savedRoot + "/caseXXXXXX";
    // mkdtemp writes the real name over the six X characters in place, which is why it gets
    // root.data() and root is used afterwards.
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    ASSERT_EQ(setenv("MIRATHOLM_HOME", root.c_str(), 1), 0);
    // Asked for only after the environment variable is set, so that it lies in the new root.
    folder = PosixPathFromWin(GetUserPageFolder());
    ::mkdir((folder + "/Sub").c_str(), 0700);
    ::mkdir((folder + "/Empty").c_str(), 0700);
    ::mkdir((folder + "/Empty/Deeper").c_str(), 0700);
    // Two pages, one of them in a sub-folder, and two text files. Empty holds only Deeper with a
    // text file, so both folders have to vanish from the tree.
    for (const char* f : {"/Quote.goxp", "/Sub/Chart.goxp", "/Empty/Deeper/notes.txt", "/readme.txt"}) std::ofstream(folder + f) << "x";
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  }
  void TearDown() override {
    // The window goes before DisplayShutdown ends the display it lives on.
    top.DestroyWindow();
    SetCommonHost(nullptr);
    setenv("MIRATHOLM_HOME", savedRoot.c_str(), 1);
    DisplayShutdown();
  }
  // Turns a path relative to the page folder into the Windows form the tree's nodes hold.
  CString Win(const std::string& rel) { return CString(WinPathFromPosix(folder + rel).c_str()); }
  MessageHost messages;
  std::string folder, savedRoot;
  CWnd top;
};

TEST_F(CommonPages, PagesAreAddedUniquelyOrderedRenamedRemovedAndHandedBack) {
  CCommonPageEditDlg dlg({"C:\\Old.goxp", "", "page://[Mirat.INSTALLFOLDER]\\System\\Page\\Tick"}, {"Old", "Dropped", "Tick"}, &top,
                         "C:\\Install");
  // Create instead of a modal run returns at once and lets the test act on the open dialog.
  ASSERT_TRUE(dlg.Create(kCommonPageDialog, &top));
  EXPECT_EQ(dlg.GetChosenNames(), (std::vector<CString>{"Old", "Tick"})) << "a pair without a path is dropped";
  // Both trees are shown (a template control is hidden unless its style says visible).
  for (UINT id : {CCommonPageEditDlg::kPages, CCommonPageEditDlg::kChosen}) EXPECT_TRUE(dlg.GetDlgItem(id)->GetStyle() & WS_VISIBLE) << id;
  {
    // A larger dialog: OK keeps to the corner, the trees share the width.
    CRect ok, chosen, win;
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dlg.GetDlgItem(CCommonPageEditDlg::kChosen)->GetWindowRect(&chosen);
    dlg.GetWindowRect(&win);
    dlg.SetWindowPos(nullptr, 0, 0, win.Width() + 100, win.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    CRect ok2, chosen2;
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok2);
    dlg.GetDlgItem(CCommonPageEditDlg::kChosen)->GetWindowRect(&chosen2);
    // OK is anchored bottom right, so it moves by the whole growth of 100 and 40.
    EXPECT_EQ(ok2.TopLeft(), ok.TopLeft() + CPoint(100, 40));
    // The right tree spans from the middle to the right edge: half of 100 in width, all of 40 in
    // height.
    EXPECT_EQ(chosen2.Size(), chosen.Size() + CSize(50, 40));
  }
  // The left tree holds page files only, and no folder without one.
  EXPECT_NE(dlg.FindPage(Win("/Quote.goxp")), nullptr);
  EXPECT_NE(dlg.FindPage(Win("/Sub/Chart.goxp")), nullptr);
  EXPECT_EQ(dlg.FindPage(Win("/Empty")), nullptr);
  EXPECT_EQ(dlg.FindPage(Win("/readme.txt")), nullptr);
  dlg.GetPageTree().SelectItem(dlg.FindPage(Win("/Quote.goxp")));
  dlg.AddSelected();
  // The same page a second time is allowed and gets a numbered name.
  dlg.AddSelected();
  EXPECT_EQ(dlg.GetChosenNames(), (std::vector<CString>{"Old", "Tick", "Quote", "Quote(1)"}));
  // A double click adds only on an item's label or icon, not beside the items.
  {
    CRect label;
    ASSERT_TRUE(dlg.GetPageTree().GetItemRect(dlg.FindPage(Win("/Quote.goxp")), &label, TRUE));
    CRect client;
    dlg.GetPageTree().GetClientRect(&client);
    // Two pixels inside the bottom right corner, away from the few items at the top left.
    dlg.AddDoubleClicked(CPoint(client.right - 2, client.bottom - 2));
    EXPECT_EQ(dlg.GetChosenNames().size(), 4u);
    dlg.AddDoubleClicked(label.CenterPoint());
    EXPECT_EQ(dlg.GetChosenNames(), (std::vector<CString>{"Old", "Tick", "Quote", "Quote(1)", "Quote(2)"}));
    CTreeCtrl& right = dlg.GetChosenTree();
    HTREEITEM last = right.GetRootItem();
    while (right.GetNextSiblingItem(last)) last = right.GetNextSiblingItem(last);
    right.SelectItem(last);
    // Takes Quote(2) away again, so the following steps start from four pages.
    dlg.RemoveSelected();
    EXPECT_EQ(dlg.GetChosenNames().size(), 4u);
  }
  // A folder is not added.
  dlg.GetPageTree().SelectItem(dlg.FindPage(Win("/Sub")));
  dlg.AddSelected();
  EXPECT_EQ(dlg.GetChosenNames().size(), 4u);
  CTreeCtrl& chosen = dlg.GetChosenTree();
  chosen.SelectItem(chosen.GetNextSiblingItem(chosen.GetNextSiblingItem(chosen.GetRootItem())));  // "Quote"
  // Quote changes places with Tick and stays selected, so the renames below apply to it.
  dlg.MoveSelected(-1);
  EXPECT_EQ(dlg.GetChosenNames(), (std::vector<CString>{"Old", "Quote", "Tick", "Quote(1)"}));
  // Renames: refused when empty or used (its own name in other letter case too).
  struct Case {
    const char* text;
    BOOL ok;
    UINT message;
  };
  // The selected label is Quote: blanks are empty after trimming, quote matches the label itself,
  // TICK matches another page, and Main is accepted without its blanks.
  for (const Case& c : {Case{"  ", FALSE, 63514}, Case{"quote", FALSE, 63515}, Case{"TICK", FALSE, 63515}, Case{" Main ", TRUE, 0}}) {
    messages.shown.clear();
    EXPECT_EQ(dlg.RenameSelected(c.text), c.ok) << c.text;
    EXPECT_EQ(messages.shown, c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{}) << c.text;
  }
  chosen.SelectItem(chosen.GetRootItem());
  dlg.RemoveSelected();
  // Goes through OnCommand's default branch to OnOK. EndDialog doesn't destroy a modeless dialog,
  // so the test does that itself at its end.
  dlg.SendMessage(WM_COMMAND, IDOK);
  const auto result = dlg.GetResult();
  ASSERT_EQ(result.size(), 3u);
  // The renamed page still has its path, found under the new name.
  EXPECT_EQ(result[0], std::make_pair(Win("/Quote.goxp"), CString("Main")));
  // The macro was replaced by C:\Install in the constructor.
  EXPECT_EQ(result[1], std::make_pair(CString("C:\\Install\\System\\Page\\Tick"), CString("Tick")));
  EXPECT_EQ(result[2], std::make_pair(Win("/Quote.goxp"), CString("Quote(1)")));
  dlg.DestroyWindow();
}

// Starts with a full list of 20, so the first add must be refused with one message and leave the
// list alone.
TEST_F(CommonPages, TwentyChosenPagesAreTheLimit) {
  std::vector<CString> paths, names;
  for (int i = 0; i < kMaxCommonPages; ++i) {
    CString n;
    n.Format("P%d", i);
    names.push_back(n);
    paths.push_back("C:\\" + n + ".goxp");
  }
  CCommonPageEditDlg dlg(paths, names, &top);
  ASSERT_TRUE(dlg.Create(kCommonPageDialog, &top));
  dlg.GetPageTree().SelectItem(dlg.FindPage(Win("/Quote.goxp")));
  dlg.AddSelected();
  EXPECT_EQ(messages.shown, std::vector<UINT>{63513});
  EXPECT_EQ(dlg.GetChosenNames().size(), 20u);
  dlg.DestroyWindow();
}

TEST_F(CommonPages, TheChosenTreeTakesItsClicksAndTheEditedLabelItsKeys) {
  CCommonPageEditDlg dlg({"C:\\A.goxp", "C:\\B.goxp"}, {"A", "B"}, &top);
  ASSERT_TRUE(dlg.Create(kCommonPageDialog, &top));
  // The permanent map knows only windows attached to a C++ object, so the cast succeeds only if
  // OnInitDialog subclassed the button.
  for (UINT id : {CCommonPageEditDlg::kUp, CCommonPageEditDlg::kDown, CCommonPageEditDlg::kRename, CCommonPageEditDlg::kRemove})
    EXPECT_NE(dynamic_cast<CGoxIconButton*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(static_cast<int>(id))->m_hWnd)), nullptr) << id;
  CTreeCtrl& chosen = dlg.GetChosenTree();
  CImageList* pictures = chosen.GetImageList(TVSIL_NORMAL);
  ASSERT_NE(pictures, nullptr) << "the chosen pages show their pictures";
  EXPECT_EQ(pictures->GetImageCount(), 5);
  CRect label;
  ASSERT_TRUE(chosen.GetItemRect(chosen.GetRootItem(), &label, TRUE));
  dlg.ChosenClicked(label.CenterPoint());
  EXPECT_EQ(chosen.GetSelectedItem(), chosen.GetRootItem());
  CRect client;
  chosen.GetClientRect(&client);
  dlg.ChosenClicked(CPoint(client.right - 2, client.bottom - 2));
  EXPECT_EQ(chosen.GetSelectedItem(), nullptr) << "a click beside the items clears the selection";
  // Clearing the selection must also have run UpdateButtons.
  EXPECT_FALSE(dlg.GetDlgItem(CCommonPageEditDlg::kRemove)->IsWindowEnabled());

  // Enter while a label is edited ends the editing, not the dialog.
  chosen.SelectItem(chosen.GetRootItem());
  dlg.SendMessage(WM_COMMAND, CCommonPageEditDlg::kRename);
  CEdit* edit = chosen.GetEditControl();
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText("Main");
  MSG msg{edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  // Takes the message through PreTranslateMessage as a message loop would; sending it straight to
  // the edit control would bypass the code under test.
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(dlg.m_hWnd, &msg));
  // The result names are filled only by OnOK, so an empty list proves the point.
  EXPECT_TRUE(dlg.GetResultNames().empty()) << "OK did not run";
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_EQ(dlg.GetChosenNames(), (std::vector<CString>{"Main", "B"}));
  dlg.DestroyWindow();
}

}  // namespace
