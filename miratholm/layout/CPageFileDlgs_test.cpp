#include "miratholm/layout/CPageFileDlgs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/UserRegistry.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/display/display.h"
#include "platform/user/backend.h"
#include "platform/win32/pathmap.h"

namespace {

struct AnswerHost : ICommonHost {
  std::vector<UINT> asked;
  int answer = IDYES;
  CString GetUserRegistryPath() override { return "Software\\Miratholm\\Tests"; }
  int AppMessageBoxId(CWnd*, UINT id, UINT) override {
    asked.push_back(id);
    return answer;
  }
  std::vector<std::string> texts;
  int AppMessageBoxText(CWnd*, LPCSTR text, UINT) override {
    texts.push_back(text);
    return answer;
  }
};

class PageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "layout_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    savedRoot = GetDataRoot();
    root = savedRoot + "/caseXXXXXX";
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    ASSERT_EQ(setenv("MIRATHOLM_HOME", root.c_str(), 1), 0);
    SetCommonHost(&host);
    CPageFileDlg::ResetProcessState();
    pages = PosixPathFromWin(GetUserPageFolder());
    ::mkdir((pages + "/Sub").c_str(), 0700);
    for (const char* f : {"/Quote.goxp", "/Sub/Chart.goxp"}) std::ofstream(pages + f) << "x";
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  }
  void TearDown() override {
    top.DestroyWindow();
    SetCommonHost(nullptr);
    setenv("MIRATHOLM_HOME", savedRoot.c_str(), 1);
    DisplayShutdown();
  }
  CString Win(const std::string& posix) { return CString(WinPathFromPosix(posix).c_str()); }
  AnswerHost host;
  std::string savedRoot, root, pages;
  CWnd top;
};

TEST_F(PageFiles, TypedNamesAreTrimmedCheckedAndAnExistingFileIsAskedAbout) {
  struct Case {
    const char* typed;
    int answer;
    const char* result;  // empty: the dialog stays
    std::vector<UINT> asked;
    bool askedExists;  // the question about the existing file, naming it
  };
  for (const Case& c : {Case{"  Week  ", IDYES, "/Week.goxp", {}, false}, Case{"a.b", IDYES, "", {35071}, false},
                        Case{"a|b", IDYES, "", {35071}, false}, Case{"   ", IDYES, "", {35071}, false},
                        Case{"Quote", IDNO, "", {}, true}, Case{"Quote", IDYES, "/Quote.goxp", {}, true}}) {
    host.asked.clear();
    host.texts.clear();
    host.answer = c.answer;
    CSavePageAsDlg dlg(&top, "");
    ASSERT_TRUE(dlg.Create(203, &top));
    dlg.SetDlgItemText(CPageFileDlg::kName, c.typed);
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dlg.GetResult(), *c.result ? Win(pages + c.result) : CString()) << c.typed;
    EXPECT_EQ(host.asked, c.asked) << c.typed;
    ASSERT_EQ(host.texts.size(), c.askedExists ? 1u : 0u) << c.typed;
    if (c.askedExists) {
      EXPECT_NE(host.texts[0].find("Quote"), std::string::npos) << host.texts[0];
    }
    dlg.DestroyWindow();
  }
}

TEST_F(PageFiles, SavePageStartsWhereTheLastPageWasSavedAndOffersTheCurrentName) {
  {
    CSavePageAsDlg dlg(&top, Win(pages + "/Sub/Chart.goxp"));
    ASSERT_TRUE(dlg.Create(203, &top));
    CString name;
    dlg.GetDlgItemText(CPageFileDlg::kName, name);
    EXPECT_EQ(name, CString("Chart"));
    // A folder selected: OK opens it instead.
    dlg.GetList().SetSelectedIndex(dlg.GetList().GetSpecifiedIndex(Win(pages + "/Sub")));
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dlg.GetList().GetCurrentFolderName(), Win(pages + "/Sub"));
    dlg.SetDlgItemText(CPageFileDlg::kName, "Next");
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dlg.GetResult(), Win(pages + "/Sub/Next.goxp"));
    dlg.DestroyWindow();
  }
  CSavePageAsDlg again(&top, Win(pages + "/Missing.goxp"));
  ASSERT_TRUE(again.Create(203, &top));
  EXPECT_EQ(again.GetList().GetCurrentFolderName(), Win(pages + "/Sub"));
  CString name;
  again.GetDlgItemText(CPageFileDlg::kName, name);
  EXPECT_TRUE(name.IsEmpty()) << "a missing current file offers no name";
  again.DestroyWindow();
}

TEST_F(PageFiles, TheOpenDialogCyclesItsSourcesAndKeepsAFolderForEach) {
  const std::string favorites = PosixPathFromWin(GetUserFavoriteFolder());
  std::ofstream(favorites + "/Mine.goxl") << "link";
  COpenPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(202, &top));
  EXPECT_EQ(dlg.GetSource(), 1);
  CFolderListCtrl& list = dlg.GetList();
  list.MoveTo(Win(pages + "/Sub"));
  MSG alt{dlg.m_hWnd, WM_SYSKEYDOWN, 'I', 0, 0, {0, 0}};
  EXPECT_TRUE(dlg.PreTranslateMessage(&alt));
  EXPECT_EQ(dlg.GetSource(), 2);
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_TRUE(dlg.PreTranslateMessage(&alt));
  EXPECT_TRUE(dlg.PreTranslateMessage(&alt));
  EXPECT_EQ(dlg.GetSource(), 1);
  EXPECT_EQ(list.GetCurrentFolderName(), Win(pages + "/Sub")) << "the page source kept its folder";
  // The sources' commands: 1107 the favourites, 1106 the pages again (their folder kept).
  dlg.SendMessage(WM_COMMAND, COpenPageDlg::kSource2);
  EXPECT_EQ(dlg.GetSource(), 2);
  EXPECT_EQ(list.GetItemCount(), 1);
  dlg.SendMessage(WM_COMMAND, COpenPageDlg::kSource1);
  EXPECT_EQ(dlg.GetSource(), 1);
  EXPECT_EQ(list.GetCurrentFolderName(), Win(pages + "/Sub"));
  list.SetSelectedIndex(0);
  dlg.SendMessage(WM_COMMAND, IDOK);
  ASSERT_EQ(dlg.GetEndCode(), IDOK);
  EXPECT_EQ(dlg.GetResult(), Win(pages + "/Sub/Chart.goxp"));
  dlg.DestroyWindow();
}

// A larger dialog gives the list the room and keeps OK/Cancel and the buttons at their corners.
TEST_F(PageFiles, ResizingMovesTheButtonsAndGrowsTheList) {
  CSavePageAsDlg dlg(&top, "");
  ASSERT_TRUE(dlg.Create(203, &top));
  auto place = [&dlg](int id) {
    CRect rc;
    dlg.GetDlgItem(id)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc;
  };
  const CRect ok = place(IDOK), list = place(CPageFileDlg::kList), up = place(CPageFileDlg::kUp), name = place(CPageFileDlg::kName);
  CRect win;
  dlg.GetWindowRect(&win);
  dlg.SetWindowPos(nullptr, 0, 0, win.Width() + 100, win.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(place(IDOK).TopLeft(), ok.TopLeft() + CPoint(100, 80));
  EXPECT_EQ(place(CPageFileDlg::kUp).TopLeft(), up.TopLeft() + CPoint(100, 0));
  EXPECT_EQ(place(CPageFileDlg::kName).top, name.top + 80);
  EXPECT_EQ(place(CPageFileDlg::kList).Size(), list.Size() + CSize(100, 80));
  dlg.DestroyWindow();
}

// A page deleted from the list is gone for good, so the user is asked first; a rename stays in
// the item's folder, keeps a file's extension and never takes another item's name.
TEST_F(PageFiles, DeletingAsksFirstAndRenamingStaysInTheFolder) {
  std::ofstream(pages + "/Week.goxp") << "w";
  COpenPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(202, &top));
  CFolderListCtrl& list = dlg.GetList();
  auto exists = [](const std::string& p) { return ::access(p.c_str(), F_OK) == 0; };
  for (int answer : {IDNO, IDYES}) {
    host.answer = answer;
    host.asked.clear();
    list.SetSelectedIndex(list.GetSpecifiedIndex(Win(pages + "/Week.goxp")));
    dlg.SendMessage(WM_COMMAND, CPageFileDlg::kDelete);
    EXPECT_EQ(host.asked, std::vector<UINT>{43710});
    EXPECT_EQ(exists(pages + "/Week.goxp"), answer == IDNO);
  }
  std::ofstream(pages + "/Week.goxp") << "w";
  list.Refresh(0);
  struct Case {
    const char* item;
    const char* typed;
    UINT why;
    const char* after;  // the item's file afterwards
  };
  for (const Case& c : {Case{"/Quote.goxp", "../Evil", 35071, "/Quote.goxp"}, Case{"/Quote.goxp", "a|b", 35071, "/Quote.goxp"},
                        Case{"/Quote.goxp", "", 35071, "/Quote.goxp"}, Case{"/Quote.goxp", "WEEK", 59325, "/Quote.goxp"},
                        Case{"/Quote.goxp", "  Month ", 0, "/Month.goxp"}, Case{"/Sub", "Charts", 0, "/Charts"}}) {
    const int index = list.GetSpecifiedIndex(Win(pages + c.item));
    ASSERT_GE(index, 0) << c.item;
    EXPECT_EQ(list.RenameItem(index, c.typed), c.why) << c.typed;
    EXPECT_TRUE(exists(pages + c.after)) << c.typed;
    if (c.why == 0) {
      EXPECT_FALSE(exists(pages + c.item)) << c.typed;
      EXPECT_EQ(list.GetSelectedIndex(), list.GetSpecifiedIndex(Win(pages + c.after))) << c.typed;
    }
  }
  EXPECT_FALSE(exists(PosixPathFromWin(GetUserPageFolder()) + "/../Evil.goxp"));
  EXPECT_TRUE(exists(pages + "/Week.goxp"));
  dlg.DestroyWindow();
}

// The rename button opens a box over the item: Enter renames, a refused name is explained and
// stays in the box, Escape keeps the old name.
TEST_F(PageFiles, RenamingHappensInPlaceOverTheItem) {
  std::ofstream(pages + "/Week.goxp") << "w";
  COpenPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(202, &top));
  CFolderListCtrl& list = dlg.GetList();
  auto exists = [](const std::string& p) { return ::access(p.c_str(), F_OK) == 0; };
  auto pump = [] {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
  };
  auto type = [&](const char* name, UINT key) {
    CWnd* edit = list.GetRenameEdit();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(name);
    edit->SendMessage(WM_KEYDOWN, key, 0);
    pump();
  };
  list.SetSelectedIndex(list.GetSpecifiedIndex(Win(pages + "/Quote.goxp")));
  dlg.SendMessage(WM_COMMAND, CPageFileDlg::kRename);
  CWnd* edit = list.GetRenameEdit();
  ASSERT_NE(edit, nullptr);
  CString shown;
  edit->GetWindowText(shown);
  EXPECT_EQ(shown, CString("Quote"));
  CRect box, item = list.GetItemRect(list.GetSelectedIndex());
  edit->GetWindowRect(&box);
  list.ScreenToClient(&box);
  EXPECT_EQ(box.top, item.top) << "the box lies over the item";
  host.asked.clear();
  type("week", VK_RETURN);  // taken (in any case): explained, the box stays
  EXPECT_EQ(host.asked, std::vector<UINT>{59325});
  ASSERT_NE(list.GetRenameEdit(), nullptr);
  type("Month", VK_RETURN);
  EXPECT_EQ(list.GetRenameEdit(), nullptr);
  EXPECT_TRUE(exists(pages + "/Month.goxp"));
  EXPECT_FALSE(exists(pages + "/Quote.goxp"));
  EXPECT_EQ(list.GetSelectedIndex(), list.GetSpecifiedIndex(Win(pages + "/Month.goxp")));
  ASSERT_TRUE(list.DoUIRenameItem(list.GetSpecifiedIndex(Win(pages + "/Month.goxp"))));
  type("Year", VK_ESCAPE);
  EXPECT_EQ(list.GetRenameEdit(), nullptr);
  EXPECT_TRUE(exists(pages + "/Month.goxp"));
  EXPECT_FALSE(exists(pages + "/Year.goxp"));
  // A new folder opens the same box on itself: a bad name is explained, a good one names it.
  dlg.SendMessage(WM_COMMAND, CPageFileDlg::kNewFolder);
  ASSERT_NE(list.GetRenameEdit(), nullptr);
  list.GetRenameEdit()->GetWindowText(shown);
  EXPECT_EQ(shown, CString("New Folder"));
  EXPECT_EQ(list.GetSelectedIndex(), list.GetSpecifiedIndex(Win(pages + "/New Folder")));
  host.asked.clear();
  type("a/b", VK_RETURN);
  EXPECT_EQ(host.asked, std::vector<UINT>{35071});
  ASSERT_NE(list.GetRenameEdit(), nullptr);
  type("Charts", VK_RETURN);
  EXPECT_EQ(list.GetRenameEdit(), nullptr);
  EXPECT_TRUE(exists(pages + "/Charts"));
  EXPECT_FALSE(exists(pages + "/New Folder"));
  dlg.DestroyWindow();
}

// Cut and paste moves an item, copy and paste copies it under a free name; a folder never goes
// into itself; a move never overwrites; nothing cut in an earlier dialog is pasted in a new one.
TEST_F(PageFiles, ItemsAreCutCopiedPastedAndMoved) {
  auto exists = [](const std::string& p) { return ::access(p.c_str(), F_OK) == 0; };
  COpenPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(202, &top));
  CFolderListCtrl& list = dlg.GetList();
  auto at = [&](const char* item) { return list.GetSpecifiedIndex(Win(pages + item)); };
  // Copied into its own folder: a numbered copy.
  ASSERT_TRUE(list.DoCopyItemToCB(at("/Quote.goxp"), FALSE));
  ASSERT_TRUE(list.DoPasteFromCB());
  EXPECT_TRUE(exists(pages + "/Quote (2).goxp"));
  EXPECT_TRUE(exists(pages + "/Quote.goxp"));
  EXPECT_TRUE(list.IsCBAvailable()) << "a copy can be pasted again";
  // Cut and pasted in the sub-folder: moved.
  ASSERT_TRUE(list.DoCopyItemToCB(at("/Quote (2).goxp"), TRUE));
  ASSERT_TRUE(list.MoveTo(Win(pages + "/Sub")));
  ASSERT_TRUE(list.DoPasteFromCB());
  EXPECT_TRUE(exists(pages + "/Sub/Quote (2).goxp"));
  EXPECT_FALSE(exists(pages + "/Quote (2).goxp"));
  EXPECT_FALSE(list.IsCBAvailable()) << "what was cut is pasted once";
  ASSERT_TRUE(list.MoveUp());
  // A folder is not pasted into itself.
  ASSERT_TRUE(list.DoCopyItemToCB(at("/Sub"), TRUE));
  ASSERT_TRUE(list.MoveTo(Win(pages + "/Sub")));
  EXPECT_FALSE(list.DoPasteFromCB());
  EXPECT_TRUE(exists(pages + "/Sub/Chart.goxp"));
  ASSERT_TRUE(list.MoveUp());
  // Moves: into a folder; never over a name taken there, never out of the root.
  std::ofstream(pages + "/Chart.goxp") << "c";
  list.Refresh(0);
  EXPECT_EQ(list.DoMoveItem(at("/Chart.goxp"), Win(pages + "/Sub")), 59325u);
  EXPECT_EQ(list.DoMoveItem(at("/Chart.goxp"), Win(pages + "/..")), 0x7fffffffu);
  EXPECT_EQ(list.DoMoveItem(at("/Chart.goxp"), Win(pages + "/Sub/..")), 0x7fffffffu);
  EXPECT_FALSE(list.MoveTo("..")) << "the list never shows what lies above its root";
  EXPECT_EQ(list.GetCurrentFolderName().CompareNoCase(Win(pages)), 0);
  EXPECT_EQ(list.DoMoveItem(at("/Sub"), Win(pages + "/Sub")), 0x7fffffffu);
  EXPECT_EQ(list.DoMoveItem(at("/Quote.goxp"), Win(pages + "/Sub")), 0u);
  EXPECT_TRUE(exists(pages + "/Sub/Quote.goxp"));
  EXPECT_TRUE(exists(pages + "/Chart.goxp"));
  ASSERT_TRUE(list.DoCopyItemToCB(at("/Chart.goxp"), FALSE));
  dlg.DestroyWindow();
  COpenPageDlg again(&top);
  ASSERT_TRUE(again.Create(202, &top));
  EXPECT_FALSE(again.GetList().IsCBAvailable());
  again.DestroyWindow();
}

TEST_F(PageFiles, TheViewChoiceIsEveryLaterDialogsAndAFavouriteGetsAFreeNumber) {
  {
    COpenPageDlg dlg(&top);
    ASSERT_TRUE(dlg.Create(202, &top));
    EXPECT_NE(dynamic_cast<CDropDownIconButton*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(CPageFileDlg::kViewOpen)->m_hWnd)), nullptr)
        << "the View button draws its drop-down arrow";
    dlg.SendMessage(WM_COMMAND, CPageFileDlg::kViewDetails);
    EXPECT_EQ(dlg.GetList().GetDispStyle(), 4);
    dlg.DestroyWindow();
  }
  EXPECT_EQ(CPageFileDlg::GetDisplayStyle(), 1);
  CPageNoMap map;
  map.Load(root.c_str());
  map.SetUserPage(500, "C:\\Used.goxl");
  struct Case {
    int answer;
    int end;
    int recorded;
  };
  for (const Case& c : {Case{IDNO, 0, 0}, Case{IDCANCEL, IDOK, 0}, Case{IDYES, IDOK, 500}}) {
    host.answer = c.answer;
    host.asked.clear();
    CAddFavoriteDlg dlg("Quote", &top, &map);
    ASSERT_TRUE(dlg.Create(205, &top));
    EXPECT_EQ(dlg.GetList().GetDispStyle(), 4) << "the stored style";
    EXPECT_EQ(dlg.GetDlgItemInt(CPageFileDlg::kNumber), 501u) << "the first free number";
    dlg.CheckDlgButton(CPageFileDlg::kUseNumber, BST_CHECKED);
    dlg.SetDlgItemInt(CPageFileDlg::kNumber, 500);
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(host.asked, std::vector<UINT>{43507});
    EXPECT_EQ(dlg.GetEndCode(), c.end);
    EXPECT_EQ(dlg.GetRecordedNumber(), c.recorded);
    dlg.DestroyWindow();
  }
  // A number outside the user numbers is refused as a number, and the dialog stays.
  for (const char* typed : {"12", "1000", ""}) {
    host.asked.clear();
    CAddFavoriteDlg dlg("Quote", &top, &map);
    ASSERT_TRUE(dlg.Create(205, &top));
    dlg.CheckDlgButton(CPageFileDlg::kUseNumber, BST_CHECKED);
    dlg.SetDlgItemText(CPageFileDlg::kNumber, typed);
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(host.asked, std::vector<UINT>{43711}) << typed;
    EXPECT_EQ(dlg.GetEndCode(), 0) << typed;
    dlg.DestroyWindow();
  }
  EXPECT_EQ(map.GetFreeNumber(), 501);
  CPageNoMap saved;
  ASSERT_TRUE(saved.Load(root.c_str())) << "the map's file is in its own folder";
  CString url, name;
  ASSERT_TRUE(saved.Lookup(500, url, name));
  EXPECT_STREQ(name.GetString(), "Quote");
}

// Every small button of the dialogs shows a picture: up, delete, new folder, rename and View take
// cells 0 to 4 of one strip, and a cell that is all mask colour leaves its button blank.
// How many pixels of a strip's cell are not the mask colour; -1 when the strip has no such cell.
int DrawnPixels(UINT bitmap, int size, int cell) {
  CBitmap strip;
  BITMAP info{};
  if (!strip.LoadBitmap(bitmap) || !strip.GetBitmap(&info) || info.bmWidth < (cell + 1) * size || info.bmHeight < size)
    return -1;
  CClientDC screen(nullptr);
  CDC mem;
  if (!mem.CreateCompatibleDC(&screen)) return -1;
  CBitmap* old = mem.SelectObject(&strip);
  int drawn = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) drawn += (mem.GetPixel(cell * size + x, y) & 0xFFFFFF) != RGB(192, 192, 192);
  mem.SelectObject(old);
  return drawn;
}

TEST_F(PageFiles, EverySmallButtonHasAPictureInTheStrip) {
  for (int cell = 0; cell < 5; ++cell) EXPECT_GT(DrawnPixels(51, 16, cell), 0) << "cell " << cell;
}

// The places (bitmap 52, 32 x 32) and the chosen common pages (bitmap 1001, 16 x 16) have a
// picture in each of their five cells, and the places a dialog offers are picture buttons.
TEST_F(PageFiles, ThePlacesAndTheChosenPagesHaveTheirPictures) {
  for (const auto& [bitmap, size] : {std::pair{52u, 32}, std::pair{1001u, 16}})
    for (int cell = 0; cell < 5; ++cell) EXPECT_GT(DrawnPixels(bitmap, size, cell), 0) << bitmap << " cell " << cell;
  COpenPageDlg open(&top);
  ASSERT_TRUE(open.Create(202, &top));
  CSaveLayoutAsDlg layout(&top);
  ASSERT_TRUE(layout.Create(204, &top));
  const struct {
    CPageFileDlg* dlg;
    UINT id;
  } places[] = {{&open, CPageFileDlg::kSource0}, {&open, CPageFileDlg::kSource1}, {&open, CPageFileDlg::kSource2},
                {&layout, CPageFileDlg::kSource0}};
  for (const auto& p : places)
    EXPECT_NE(dynamic_cast<CGoxIconButton*>(CWnd::FromHandlePermanent(p.dlg->GetDlgItem(static_cast<int>(p.id))->m_hWnd)), nullptr)
        << p.id;
  // The layout dialog's place stands beside its list in a sunken frame down to the list's bottom;
  // the open dialog frames the spot of its first (hidden) place the same way.
  for (CPageFileDlg* dlg : {static_cast<CPageFileDlg*>(&layout), static_cast<CPageFileDlg*>(&open)}) {
    CRect place, list;
    dlg->GetDlgItem(CPageFileDlg::kSource0)->GetWindowRect(&place);
    dlg->GetDlgItem(CPageFileDlg::kList)->GetWindowRect(&list);
    dlg->ScreenToClient(&place);
    dlg->ScreenToClient(&list);
    if (dlg == &layout) EXPECT_LT(place.right, list.left) << "the place is not under the list";
    EXPECT_EQ(dlg->GetPlacesFrame(), CRect(place.left - 1, place.top - 1, place.right + 1, list.bottom + 1));
  }
  layout.DestroyWindow();
  open.DestroyWindow();
}

// The View button drops its menu under itself; the item chosen by the keys sets the list's
// style (lines or details) and stores it.
// An open dialog that notes which View item is ticked when the menu opens (0 lines, 1 details).
class CTickWatchingOpenDlg : public COpenPageDlg {
 public:
  using COpenPageDlg::COpenPageDlg;
  std::vector<int> ticked;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITMENUPOPUP) {
      const HMENU menu = reinterpret_cast<HMENU>(wParam);
      const bool lines = ::GetMenuState(menu, CPageFileDlg::kViewLines, MF_BYCOMMAND) & MF_CHECKED;
      const bool details = ::GetMenuState(menu, CPageFileDlg::kViewDetails, MF_BYCOMMAND) & MF_CHECKED;
      ticked.push_back(lines && !details ? 0 : details && !lines ? 1 : -1);
    }
    return COpenPageDlg::WindowProc(message, wParam, lParam);
  }
};

TEST_F(PageFiles, TheViewButtonsMenuSetsTheStyle) {
  ASSERT_TRUE(WriteUserRegistryDword("DisplayStyle", 0, "Settings"));
  CTickWatchingOpenDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(202, &top));
  CWnd* view = dlg.GetDlgItem(CPageFileDlg::kViewOpen);
  ASSERT_NE(view, nullptr);
  DWORD time = 1000;
  const struct {
    int downs;
    int dispStyle, stored;
  } cases[] = {{2, 4, 1}, {1, 1, 0}};
  for (const auto& c : cases) {
    for (int i = 0; i < c.downs; ++i) {
      UserInjectKey(VK_DOWN, TRUE, nullptr, 0, time += 10);
      UserInjectKey(VK_DOWN, FALSE, nullptr, 0, time += 10);
    }
    UserInjectKey(VK_RETURN, TRUE, nullptr, 0, time += 10);
    UserInjectKey(VK_RETURN, FALSE, nullptr, 0, time += 10);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPageFileDlg::kViewOpen, BN_CLICKED), reinterpret_cast<LPARAM>(view->m_hWnd));
    EXPECT_EQ(dlg.GetList().GetDispStyle(), c.dispStyle) << c.downs;
    EXPECT_EQ(CPageFileDlg::GetDisplayStyle(), c.stored) << c.downs;
  }
  EXPECT_EQ(dlg.ticked, (std::vector<int>{0, 1})) << "the menu ticks the style shown";
  dlg.DestroyWindow();
}

}  // namespace
