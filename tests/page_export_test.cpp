// Pages chosen in the export dialog, written as a page package by the main frame's package
// writer and imported again, come back byte for byte; symbol lists ticked in their export dialog
// come back on another data root with their names and symbols.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/frame/PagePackage.h"
#include "miratholm/layout/CExportDlgs.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/display/display.h"
#include "platform/win32/pathmap.h"

namespace {

// Takes the place of the file dialog: whatever path the test stored beforehand is handed back with
// TRUE, as if a user had accepted it, and the owner, strings and flags are ignored. The tests keep
// it on the stack and register its address, so each one resets the chooser to nullptr before
// returning.
struct Chooser : IExportFileChooser {
  CString path;
  BOOL Choose(CWnd*, const CString&, const CString&, UINT, CString& out) override {
    out = path;
    return TRUE;
  }
};

// Opens in binary mode so that CR LF, zero and 0xff bytes arrive untouched. A file that cannot be
// opened gives an empty string, which then fails the comparison with non-empty content.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PageExport, ChosenPagesImportBackIdentical) {
  char arg0[] = "page_export_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  const std::string pages = PosixPathFromWin(GetUserPageFolder());
  ::mkdir((pages + "/Sub").c_str(), 0700);
  const std::string quote = "<?xml version=\"1.0\" encoding=\"big5\"?><Page Version=\"109\" PageNo=\"1\"/>\n";
  // The length is explicit because the second byte is zero and would otherwise end the string
  // after one byte: 3 escaped bytes, 6 for <Page> and 2 for the line end make 11.
  const std::string binary("\x01\x00\xff<Page>\r\n", 11);
  std::ofstream(pages + "/Quote.goxp", std::ios::binary) << quote;
  std::ofstream(pages + "/Sub/Chart.goxp", std::ios::binary) << binary;
  std::ofstream(pages + "/Left.goxp", std::ios::binary) << "not chosen";
  const char* tmp = getenv("TMPDIR");
  std::string out = std::string(tmp && *tmp ? tmp : "/tmp") + "/exportXXXXXX";
  // mkdtemp overwrites the six X characters in place, so out holds the real folder name only from
  // here on.
  ASSERT_NE(mkdtemp(out.data()), nullptr);
  Chooser chooser;
  chooser.path = CString(WinPathFromPosix(out + "/week.goxo").c_str());
  SetExportFileChooser(&chooser);
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  std::vector<CString> chosen;
  CString target;
  {
    CExportPageDlg dlg(&top, "");
    ASSERT_TRUE(dlg.Create(kExportPageDialog, &top));
    CPlainFolderListCtrl& list = dlg.GetList();
    const int q = list.GetSpecifiedIndex(CString(WinPathFromPosix(pages + "/Quote.goxp").c_str()));
    ASSERT_GE(q, 0);
    list.SetSelectedIndexes({q});
    // SendMessage returns after the dialog has handled the command, so the end code and the
    // results can be read at once; they are copied out before the window is destroyed.
    dlg.SendMessage(WM_COMMAND, IDOK);
    ASSERT_EQ(dlg.GetEndCode(), IDOK);
    chosen = dlg.GetSelectedPaths();
    target = dlg.GetTargetPath();
    dlg.DestroyWindow();
  }
  // This page skips the dialog and joins the list by hand, so the package also has to carry a page
  // from a subfolder and recreate Sub on import.
  chosen.push_back(CString(WinPathFromPosix(pages + "/Sub/Chart.goxp").c_str()));
  CPagePackage package(GetUserPackageFolders());
  std::vector<UINT> messages;
  package.SetMessageSink([&](UINT id, const CString&) { messages.push_back(id); });
  ASSERT_TRUE(package.Export(target, chosen));
  const std::string into = pages + "/Imported";
  ::mkdir(into.c_str(), 0700);
  // Importing into a new folder keeps the originals from standing in for the copies: the reads
  // below find only what the import wrote.
  ASSERT_TRUE(package.Import(target, CString(WinPathFromPosix(into).c_str())));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Read(into + "/Quote.goxp"), quote);
  EXPECT_EQ(Read(into + "/Sub/Chart.goxp"), binary);
  struct stat st{};
  EXPECT_NE(::stat((into + "/Left.goxp").c_str(), &st), 0) << "what was not chosen stays out";
  top.DestroyWindow();
  SetExportFileChooser(nullptr);
  DisplayShutdown();
}

TEST(SymbolListExport, TickedListsImportBackWithTheirNamesAndSymbols) {
  char arg0[] = "page_export_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  const char* tmp = getenv("TMPDIR");
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/listsXXXXXX";
  ASSERT_NE(mkdtemp(base.data()), nullptr);
  for (const char* sub : {"/one", "/two", "/out"}) ::mkdir((base + sub).c_str(), 0700);
  CGoxSymbolListMgr from;
  ASSERT_TRUE(from.Init(WinPathFromPosix(base + "/one").c_str()));
  ASSERT_TRUE(from.AddSymbolList("ID_1", 1, "Chips", "2330.TW,2303.TW", FALSE));
  ASSERT_TRUE(from.AddSymbolList("ID_2", 1, "Left out", "1101.TW", FALSE));
  ASSERT_TRUE(from.AddSymbolList("ID_3", 1, "Banks & more", "2882.TW,2891.TW,2884.TW", FALSE));
  Chooser chooser;
  chooser.path = CString(WinPathFromPosix(base + "/out/week.goxs").c_str());
  SetExportFileChooser(&chooser);
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  CString folder, name;
  std::vector<CString> ticked;
  {
    CExportSymbolListDlg dlg("", &top, &from);
    ASSERT_TRUE(dlg.Create(kExportSymbolListDialog, &top));
    CListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    // Sets every row's tick explicitly, so the result does not depend on how the dialog ticks rows
    // at the start.
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetCheck(i, list.GetItemText(i, 0) != "Left out");
    dlg.SendMessage(WM_COMMAND, IDOK);
    ASSERT_EQ(dlg.GetEndCode(), IDOK);
    folder = dlg.GetExportFolder();
    name = dlg.GetExportFileName();
    ticked = dlg.GetTickedLists();
    dlg.DestroyWindow();
  }
  // The dialog reports list ids, not the names shown in its rows.
  EXPECT_EQ(ticked, (std::vector<CString>{"ID_1", "ID_3"}));
  ASSERT_TRUE(ExportSymbolListPackage(folder, name, ticked, &from));

  CGoxSymbolListMgr into;
  ASSERT_TRUE(into.Init(WinPathFromPosix(base + "/two").c_str()));
  // The lists there before stay; the imported ones follow them.
  const int before = into.GetGoxSymbolListCount(1);
  // The parts are joined without adding a separator, so the exported folder and name must already
  // supply it.
  ASSERT_TRUE(ImportSymbolListPackage(folder + name, &into));
  std::vector<std::pair<std::string, std::string>> lists;
  // Starting at the earlier count skips lists already present: with 2 there before, the imported
  // ones are read at 2 and 3.
  for (int i = before; i < into.GetGoxSymbolListCount(1); ++i) {
    GoxSymbolListInfo info{};
    ASSERT_TRUE(into.GetGoxSymbolListInfo(i, &info, 1));
    CString symbols;
    // Symbols are looked up by the id this manager reports; ids are not compared with the source,
    // only names, symbols and order.
    into.GetSymoblIDList(info.szID, symbols, 1);
    lists.emplace_back(info.szName, (LPCSTR)symbols);
  }
  EXPECT_EQ(lists, (std::vector<std::pair<std::string, std::string>>{{"Chips", "2330.TW,2303.TW"},
                                                                      {"Banks & more", "2882.TW,2891.TW,2884.TW"}}));
  top.DestroyWindow();
  SetExportFileChooser(nullptr);
  DisplayShutdown();
}

}  // namespace
