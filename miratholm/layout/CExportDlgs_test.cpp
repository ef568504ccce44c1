/*
 * Drives both export dialogs without a user: they are created modeless under a headless display,
 * get their commands through SendMessage, and are then asked for their results. The Export fixture
 * gives each test a data root of its own with a few page files, and puts a scripted Chooser in
 * place of the save-file dialog. The path check is tested directly, because the scripted chooser
 * does not go through it.
 */
#include "miratholm/layout/CExportDlgs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/UserRegistry.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/display/display.h"
#include "platform/win32/pathmap.h"

namespace {

// The save step as the user answers it: cancelled, or the given path.
struct Chooser : IExportFileChooser {
  BOOL answer = TRUE;
  CString path;
  CString folderAsked, extAsked;
  int asked = 0;
  // Hands out the path even when the answer is FALSE, as a cancelled dialog might leave something
  // behind; the dialog under test must look at the answer first.
  BOOL Choose(CWnd*, const CString& folder, const CString& ext, UINT, CString& out) override {
    ++asked;
    folderAsked = folder;
    extAsked = ext;
    out = path;
    return answer;
  }
};

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writable arrays, since argv takes char* and not string literals.
    char arg0[] = "layout_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    SetExportFileChooser(&chooser);
    // A data root of this test's own, inside the program's.
    savedRoot = GetDataRoot();
    // mkdtemp replaces the six X in place, so it needs this writable copy; the result is a new,
    // empty folder.
    std::string root = savedRoot + "/caseXXXXXX";
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    // Must come before the first GetUserPageFolder below, so that the folder is resolved under the
    // new root.
    ASSERT_EQ(setenv("MIRATHOLM_HOME", root.c_str(), 1), 0);
    // The page dialog's source and last folders are statics, so an earlier test in the same
    // process would otherwise decide where this one opens.
    CExportPageDlg::ResetProcessState();
    folder = PosixPathFromWin(GetUserPageFolder());
    ::mkdir((folder + "/Sub").c_str(), 0700);
    // The text file is there to be filtered out: the root should show Sub and three pages, four
    // items in all. D lies in Sub and must not be counted.
    for (const char* f : {"/A.goxp", "/B.goxp", "/C.goxp", "/Sub/D.goxp", "/notes.txt"}) std::ofstream(folder + f) << f;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  }
  void TearDown() override {
    top.DestroyWindow();
    // The chooser is a member of the fixture and is about to be destroyed, so the global pointer
    // must let go of it.
    SetExportFileChooser(nullptr);
    setenv("MIRATHOLM_HOME", savedRoot.c_str(), 1);
    DisplayShutdown();
  }
  CString Win(const std::string& rel) { return CString(WinPathFromPosix(folder + rel).c_str()); }
  Chooser chooser;
  std::string folder, savedRoot;
  CWnd top;
};

TEST(ExportPath, OnlyAPlainNameOfTheExtensionInTheShownFolderIsTaken) {
  struct Case {
    const char* path;
    BOOL ok;
  };
  // The refusals take different branches: a folder part that differs, a wrong extension, a name
  // that is nothing but the suffix, two dots in the name, and no separator at all. The second case
  // differs from the shown folder in case alone and passes.
  for (const Case& c : {Case{"C:\\Out\\pages.goxo", TRUE}, Case{"C:\\OUT\\Pages.GOXO", TRUE}, Case{"C:\\Out\\Sub\\pages.goxo", FALSE},
                        Case{"C:\\pages.goxo", FALSE}, Case{"C:\\Out\\pages.txt", FALSE}, Case{"C:\\Out\\.goxo", FALSE},
                        Case{"C:\\Out\\..pages.goxo", FALSE}, Case{"pages.goxo", FALSE}})
    EXPECT_EQ(IsExportPathInFolder("C:\\Out\\", c.path, "goxo"), c.ok) << c.path;
}

TEST_F(Export, SeveralPagesAreChosenInListOrderAndACancelledSaveKeepsTheDialog) {
  CExportPageDlg dlg(&top, "");
  // Create and not DoModal: the call returns at once, so the test can send commands and look at
  // the state between them.
  ASSERT_TRUE(dlg.Create(kExportPageDialog, &top));
  CPlainFolderListCtrl& list = dlg.GetList();
  ASSERT_EQ(list.GetItemCount(), 4) << "the sub-folder and the three pages";
  const int a = list.GetSpecifiedIndex(Win("/A.goxp")), c = list.GetSpecifiedIndex(Win("/C.goxp"));
  EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  // Given in reverse on purpose; the paths are expected in list order further down, A before C.
  list.SetSelectedIndexes({c, a});
  EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  chooser.answer = FALSE;
  dlg.SendMessage(WM_COMMAND, IDOK);
  // The end code starts at 0 and is set just before the dialog closes, so 0 means that OnOK
  // returned early.
  EXPECT_EQ(dlg.GetEndCode(), 0) << "cancelled: the dialog stays";
  EXPECT_EQ(list.GetSelectedIndexes().size(), 2u) << "with its selection";
  EXPECT_EQ(chooser.extAsked, CString("goxo"));
  // The dialog was built with an empty export folder, so the save step falls back to the user page
  // folder.
  EXPECT_EQ(chooser.folderAsked, GetUserPageFolder());
  chooser.answer = TRUE;
  // Outside the shown folder, which the real save dialog would refuse; the scripted chooser skips
  // that check.
  chooser.path = "C:\\Out\\week.goxo";
  dlg.SendMessage(WM_COMMAND, IDOK);
  ASSERT_EQ(dlg.GetEndCode(), IDOK);
  EXPECT_EQ(dlg.GetSelectedPaths(), (std::vector<CString>{Win("/A.goxp"), Win("/C.goxp")}));
  EXPECT_EQ(dlg.GetTargetPath(), CString("C:\\Out\\week.goxo"));
  EXPECT_EQ(dlg.GetExportFolder(), CString("C:\\Out\\"));
  dlg.DestroyWindow();
  struct stat st{};
  EXPECT_EQ(::stat(PosixPathFromWin(GetUserPageFolder()).c_str(), &st), 0);
}

TEST_F(Export, TheFavouritesSourceListsLinksAndTheFolderShownIsKept) {
  const std::string favorites = PosixPathFromWin(GetUserFavoriteFolder());
  std::ofstream(favorites + "/Mine.goxl") << "link";
  {
    CExportPageDlg dlg(&top, "");
    ASSERT_TRUE(dlg.Create(kExportPageDialog, &top));
    dlg.GetList().MoveTo(Win("/Sub"));
    // Leaving the page source stores Sub as its last folder, which the switch back below then
    // reopens. The button is hidden, but its command still works.
    dlg.SendMessage(WM_COMMAND, CExportPageDlg::kFavorites);
    EXPECT_EQ(dlg.GetSource(), 1);
    ASSERT_EQ(dlg.GetList().GetItemCount(), 1);
    dlg.SendMessage(WM_COMMAND, CExportPageDlg::kPages);
    EXPECT_EQ(dlg.GetList().GetCurrentFolderName(), Win("/Sub")) << "each source keeps its last folder";
    dlg.DestroyWindow();
  }
}

TEST_F(Export, TheListOpensInTheStoredViewAndAViewChoiceIsNotStored) {
  struct Host : ICommonHost {
    CString GetUserRegistryPath() override { return "Software\\Miratholm\\Tests"; }
  } host;
  // The host lives on this test's stack, so it is taken out again at the end, after the dialog's
  // window is gone.
  SetCommonHost(&host);
  ASSERT_TRUE(WriteUserRegistryDword("DisplayStyle", 1, "Settings"));
  CExportPageDlg dlg(&top, "");
  ASSERT_TRUE(dlg.Create(kExportPageDialog, &top));
  EXPECT_EQ(dlg.GetList().GetDispStyle(), 4) << "details, as the file dialogs show it";
  ASSERT_NE(dlg.GetDlgItem(CExportPageDlg::kView), nullptr);
  // FromHandlePermanent finds just the C++ objects attached to a window, so the cast shows that
  // the template's plain button was really subclassed.
  EXPECT_NE(dynamic_cast<CDropDownIconButton*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(CExportPageDlg::kView)->m_hWnd)), nullptr);
  for (int id : {CExportPageDlg::kUp, CExportPageDlg::kDelete, CExportPageDlg::kNewFolder, CExportPageDlg::kRename})
    EXPECT_NE(dynamic_cast<CGoxIconButton*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(id)->m_hWnd)), nullptr) << id;
  dlg.SendMessage(WM_COMMAND, CPageFileDlg::kViewLines);
  EXPECT_EQ(dlg.GetList().GetDispStyle(), 1);
  EXPECT_EQ(CPageFileDlg::GetDisplayStyle(), 1) << "the stored style is left alone";
  // kPages + 1 is the favourites button. ShowSource sets the display style again on each switch,
  // from the dialog's own member and not from the stored setting.
  dlg.SendMessage(WM_COMMAND, CExportPageDlg::kPages + 1);
  EXPECT_EQ(dlg.GetList().GetDispStyle(), 1) << "another source keeps the choice";
  dlg.DestroyWindow();
  SetCommonHost(nullptr);
}

// A list the edition delivers shows the system-list mark after its name; its id comes back
// without it.
TEST_F(Export, ASystemListIsMarkedAfterItsName) {
  CGoxSymbolListMgr lists;
  const std::string data = PosixPathFromWin(GetUserPageFolder()) + "/../Data";
  ::mkdir(data.c_str(), 0700);
  ASSERT_TRUE(lists.Init(WinPathFromPosix(data).c_str()));
  // The two lists differ in the id prefix, and the first is the one expected to carry the mark.
  ASSERT_TRUE(lists.SetUserLists({{"SYS_1", "Market", {"2330.TW"}}, {"ID_1", "Mine", {"2317.TW"}}}));
  CExportSymbolListDlg dlg("", &top, &lists);
  ASSERT_TRUE(dlg.Create(kExportSymbolListDialog, &top));
  CListCtrl& list = dlg.GetList();
  ASSERT_EQ(list.GetItemCount(), 2);
  CString mark;
  ASSERT_TRUE(mark.LoadString(59382));
  EXPECT_EQ(list.GetItemText(0, 0), CString("Market") + mark);
  EXPECT_EQ(list.GetItemText(1, 0), CString("Mine"));
  list.SetCheck(0);
  chooser.path = "C:\\User\\Data\\Goxs\\mine.goxs";
  dlg.SendMessage(WM_COMMAND, IDOK);
  ASSERT_EQ(dlg.GetEndCode(), IDOK);
  // The id is read from the record, where the mark was never added.
  EXPECT_EQ(dlg.GetTickedLists(), (std::vector<CString>{"SYS_1"}));
  dlg.DestroyWindow();
}

TEST_F(Export, SymbolListsAreTickedAllOrNoneAndTheTickedIdsComeBack) {
  CGoxSymbolListMgr lists;
  const std::string data = PosixPathFromWin(GetUserPageFolder()) + "/../Data";
  ::mkdir(data.c_str(), 0700);
  ASSERT_TRUE(lists.Init(WinPathFromPosix(data).c_str()));
  ASSERT_TRUE(lists.AddSymbolList("", 1, "Second", "2330.TW", FALSE));
  ASSERT_TRUE(lists.AddSymbolList("", 1, "Third", "2317.TW", FALSE));
  CExportSymbolListDlg dlg("", &top, &lists);
  ASSERT_TRUE(dlg.Create(kExportSymbolListDialog, &top));
  CListCtrl& list = dlg.GetList();
  EXPECT_TRUE(list.GetStyle() & WS_VISIBLE) << "the lists are shown";
  // Two lists were added above, yet three are expected: the manager already holds one after Init.
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(1, 0), CString("Second"));
  EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  dlg.SendMessage(WM_COMMAND, CExportSymbolListDlg::kAll);
  EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  dlg.SendMessage(WM_COMMAND, CExportSymbolListDlg::kNone);
  EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  // Rows 0 and 2 leave a gap, so the result shows that the unticked row between them is skipped.
  // No button is pressed here: OK comes on through the list's change notifications.
  list.SetCheck(0);
  list.SetCheck(2);
  EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
  chooser.path = "C:\\User\\Data\\Goxs\\mine.goxs";
  dlg.SendMessage(WM_COMMAND, IDOK);
  ASSERT_EQ(dlg.GetEndCode(), IDOK);
  EXPECT_EQ(chooser.extAsked, CString("goxs"));
  // The ids are read back from the manager rather than written out, since the test did not choose
  // them.
  GoxSymbolListInfo first{}, third{};
  lists.GetGoxSymbolListInfo(0, &first, 1);
  lists.GetGoxSymbolListInfo(2, &third, 1);
  EXPECT_EQ(dlg.GetTickedLists(), (std::vector<CString>{first.szID, third.szID}));
  EXPECT_EQ(dlg.GetExportFolder(), CString("C:\\User\\Data\\Goxs\\"));
  EXPECT_EQ(dlg.GetExportFileName(), CString("mine.goxs"));
  dlg.DestroyWindow();
  // Without a list manager the list is empty and OK stays off.
  CExportSymbolListDlg empty("", &top, nullptr);
  // A null argument makes the constructor turn to g_pStockMgr, so the empty list expected here
  // depends on that giving no lists in the test program.
  ASSERT_TRUE(empty.Create(kExportSymbolListDialog, &top));
  EXPECT_EQ(empty.GetList().GetItemCount(), 0);
  EXPECT_FALSE(empty.GetDlgItem(IDOK)->IsWindowEnabled());
  empty.DestroyWindow();
}

}  // namespace
