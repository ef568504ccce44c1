#include "miratholm/app/AppSettingsHosts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "miratholm/app/AppCommandLine.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/settings/sheets/CSysparamDlg.h"
#include "platform/display/display.h"
#include "platform/mfc/afxwin.h"

namespace {

// A delivered configuration with the start-page list (function 1700) of two pages.
constexpr char kStartPages[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Configuration><Module>"
    "<Map ID=\"1700\" Name=\"Start\"><Node Name=\"A\" Url=\"page://start/a\" Desc=\"Start A\"/>"
    "<Node Name=\"B\" Url=\"page://start/b\" Desc=\"Start B\"/></Map></Module></Configuration>";

CString ItemText(CWnd& page, int id) {
  CString s;
  page.GetDlgItemText(id, s);
  return s;
}

// What the dialog showed, read while it runs inside the frame's command.
struct Seen {
  bool found = false;
  int hotKey0 = -1, hotKey1 = -1;
  CString defaultTitle[2], ownTitle[2], activeTitle;
};
Seen g_seen;

BOOL CALLBACK FindSheet(HWND hWnd, LPARAM out) {
  auto* sheet = dynamic_cast<CSysparamDlg*>(CWnd::FromHandlePermanent(hWnd));
  if (sheet == nullptr || !sheet->IsWindowVisible()) return TRUE;
  *reinterpret_cast<CSysparamDlg**>(out) = sheet;
  return FALSE;
}

void CALLBACK ReadSheet(HWND, UINT, UINT_PTR id, DWORD) {
  CSysparamDlg* sheet = nullptr;
  ::EnumWindows(FindSheet, reinterpret_cast<LPARAM>(&sheet));
  if (sheet == nullptr) return;
  ::KillTimer(nullptr, id);
  g_seen.found = true;
  g_seen.hotKey0 = (int)sheet->m_tab1.SendDlgItemMessage(1245, CB_GETCURSEL);
  g_seen.hotKey1 = (int)sheet->m_tab1.SendDlgItemMessage(1246, CB_GETCURSEL);
  sheet->SetActivePage(1);
  CPropertyPage& tab2 = sheet->m_tab2;
  for (int k = 0; k < 2; ++k) {
    tab2.SendDlgItemMessage(1242, CB_SETCURSEL, k);
    tab2.SendMessage(WM_COMMAND, MAKEWPARAM(1242, CBN_SELCHANGE), (LPARAM)tab2.GetDlgItem(1242)->GetSafeHwnd());
    g_seen.defaultTitle[k] = ItemText(tab2, 1121);
    g_seen.ownTitle[k] = ItemText(tab2, 1122);
  }
  // The frame's active document taken as entry 1's page.
  tab2.SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), (LPARAM)tab2.GetDlgItem(1101)->GetSafeHwnd());
  g_seen.activeTitle = ItemText(tab2, 1122);
  sheet->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

class SettingsHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    static char arg0[] = "app_test", arg1[] = "--headless";
    static char* argv[] = {arg0, arg1, nullptr};
    DisplayInit(2, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "mira_settings_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_run = pattern;
  }
  void TearDown() override {
    DisplayShutdown();
    std::filesystem::remove_all(m_run);
  }
  std::string m_run;
};

TEST_F(SettingsHosts, SystemParameterDialogOfTheMainFrameShowsItsHotKeysAndHomePages) {
  const char* args[] = {"miratholm", "--headless"};
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(ParseAppCommandLine(2, args)));
  ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
  HWND first = app.GetFrameMgr()->MainFrames().front();
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(first));
  ASSERT_NE(frame, nullptr);
  CMainFrame::RememberDeliveredConfiguration(kStartPages);
  app.GetFrameMgr()->ViewStates().SetHotKey(0, 112 + 3);
  GetSysParam().SetHomePageUrl(0, "");
  GetSysParam().SetHomePageUrl(1, "");

  // The start-page list: entry 0 past the end, nothing without an entry.
  struct Case {
    int index;
    const char *title, *url;
  } cases[] = {{0, "Start A", "page://start/a"}, {1, "Start B", "page://start/b"}, {5, "Start A", "page://start/a"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    CString title = "x", url = "x";
    EXPECT_TRUE(GetConfiguredHomePage(c.index, title, url));
    EXPECT_EQ(title, CString(c.title));
    EXPECT_EQ(url, CString(c.url));
  }
  CString title, url, error;
  EXPECT_FALSE(GetFrameActivePageLink(nullptr, title, url, error));
  EXPECT_EQ(error, CString("Unknown"));
  // The frame's home document, the system quote page, is a page with an address.
  ASSERT_TRUE(GetFrameActivePageLink(frame, title, url, error)) << (LPCSTR)error;
  EXPECT_TRUE(error.IsEmpty());
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(title, doc->GetTitle());
  EXPECT_EQ(url, doc->GetUrlInfo().GetUrl());

  // Command 6418 runs the dialog over the running program's parameters.
  g_seen = Seen();
  ASSERT_NE(::SetTimer(nullptr, 0, 10, ReadSheet), 0u);
  ::SendMessageA(first, WM_COMMAND, MAKEWPARAM(kCmdSystemParameters, 0), 0);
  ASSERT_TRUE(g_seen.found);
  EXPECT_EQ(g_seen.hotKey0, 3);  // F4, the frame manager's key
  EXPECT_EQ(g_seen.hotKey1, 1);  // F2
  EXPECT_EQ(g_seen.defaultTitle[0], CString("Start A"));
  EXPECT_EQ(g_seen.defaultTitle[1], CString("Start B"));
  EXPECT_EQ(g_seen.ownTitle[0], CString("Start A"));  // an empty page takes the frame's home page
  EXPECT_EQ(g_seen.ownTitle[1], CString("Start B"));
  EXPECT_EQ(g_seen.activeTitle, title);
  // Cancel kept the parameters.
  EXPECT_EQ(GetSysParam().GetHomePageUrl(0), CString());
  EXPECT_EQ(GetSysParam().GetHomePageUrl(1), CString());

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The program's reload after an import reads every store again to its end: the frame manager
// takes its hot keys from the user's mini-mode file again.
TEST_F(SettingsHosts, ImportedSettingsReloadRunsToItsEndInTheProgram) {
  const char* args[] = {"miratholm", "--headless"};
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(ParseAppCommandLine(2, args)));
  ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  app.GetFrameMgr()->SetHotKey(0, 112 + 5);          // kept in minimode.xml
  app.GetFrameMgr()->ViewStates().SetHotKey(0, 112);  // the session's key only

  EXPECT_TRUE(frame->ReloadImportedSettings());
  EXPECT_EQ(app.GetFrameMgr()->ViewStates().GetHotKey(0), 112 + 5);

  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

}  // namespace
