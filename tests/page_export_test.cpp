// Pages chosen in the export dialog, written as a page package by the main frame's package
// writer and imported again, come back byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "miratholm/frame/PagePackage.h"
#include "miratholm/layout/CExportDlgs.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/display/display.h"
#include "platform/win32/pathmap.h"

namespace {

struct Chooser : IExportFileChooser {
  CString path;
  BOOL Choose(CWnd*, const CString&, const CString&, UINT, CString& out) override {
    out = path;
    return TRUE;
  }
};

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
  const std::string binary("\x01\x00\xff<Page>\r\n", 11);
  std::ofstream(pages + "/Quote.goxp", std::ios::binary) << quote;
  std::ofstream(pages + "/Sub/Chart.goxp", std::ios::binary) << binary;
  std::ofstream(pages + "/Left.goxp", std::ios::binary) << "not chosen";
  const char* tmp = getenv("TMPDIR");
  std::string out = std::string(tmp && *tmp ? tmp : "/tmp") + "/exportXXXXXX";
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
    dlg.SendMessage(WM_COMMAND, IDOK);
    ASSERT_EQ(dlg.GetEndCode(), IDOK);
    chosen = dlg.GetSelectedPaths();
    target = dlg.GetTargetPath();
    dlg.DestroyWindow();
  }
  chosen.push_back(CString(WinPathFromPosix(pages + "/Sub/Chart.goxp").c_str()));
  CPagePackage package(GetUserPackageFolders());
  std::vector<UINT> messages;
  package.SetMessageSink([&](UINT id, const CString&) { messages.push_back(id); });
  ASSERT_TRUE(package.Export(target, chosen));
  const std::string into = pages + "/Imported";
  ::mkdir(into.c_str(), 0700);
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

}  // namespace
