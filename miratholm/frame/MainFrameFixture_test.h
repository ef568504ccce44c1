// What the main frame's tests share: a private temporary folder, whole-file reads and writes, a
// menu item's text, and the fixture that makes main frames with the frames' paint host.
#pragma once
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <functional>
#include <set>
#include <vector>
#include <cstdlib>
#include <memory>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/docview/CAutoPlayList.h"
#include "miratholm/docview/CAutoPlayListDlg.h"
#include "miratholm/layout/ExplorerHelpPages.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/frame/CommonPages.h"
#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/frame/MainFrameServices.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/bookmark/CBMAddDlg.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/AboutBoxDlg.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/frame/BarsMgr.h"
#include "miratholm/marquee/NewsMarquee.h"
#include "miratholm/frame/PluginColorService.h"
#include "miratholm/bookmark/BookmarkFile.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/panes/signals/CHtmlMessageDlg.h"
#include "platform/win32/pathmap.h"
#include <sys/stat.h>
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/display/display.h"
#include "platform/controls/controls.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/killwrite_testutil.h"


// Creates a new folder on each call. mkdtemp writes the final name over the six X's in place, so
// it is given the string's own writable buffer. A failure gives an empty string, which a caller
// must check before appending a file name, or the path would start at the root.
inline std::string TempDir() {
  // Inside the private data root, which goes with the test run.
  std::string tmpl = GetDataRoot() + "/frame_test.XXXXXX";
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

// Binary mode keeps line ends and code page bytes as they are on disk. A file that can't be opened
// gives an empty string, just as an empty file does.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces what the file held. The folder must already exist: a failed open or write isn't
// reported. The stream closes on return, so ReadAll can follow at once.
inline void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string MenuText(HMENU m, int pos) {
  char buf[256] = {};
  // The position counts from 0 and is no command id. The zeroed buffer makes a failed lookup an
  // empty string, and a text over 255 bytes is cut.
  GetMenuStringA(m, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
  return buf;
}

class MainFrameTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    // The host must be in place before a test makes its first frame.
    SetPaintHost(&paint_);
  }
  void TearDown() override {
    // The base teardown runs while the paint host is still set, so painting during it still finds
    // one. The pointer is cleared afterwards, before paint_ goes with the fixture.
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost paint_;
  CMainFrame* Make(const std::string& config, int index = 3) {
    CMainFrameInit init;
    init.frameIndex = index;
    init.userConfigXml = config;
    init.connectionState = 2;
    HWND h = CreateMiratMainFrame(init);
    // EXPECT rather than ASSERT, as ASSERT can't be used in a function that returns a value. The
    // test therefore runs on after a failure and has to check for null itself.
    EXPECT_NE(h, nullptr);
    // The permanent map gives the object already attached to the window, not a temporary wrapper,
    // which the unchecked cast relies on.
    return h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
  }
  // The frame's current document recorded in its recent files as "Quote" (its link file first).
  static void RecordCurrentDocument(CMainFrame* frame) {
    CgoxDoc* doc = frame->GetCurrentDoc();
    // A failure leaves only this helper; the calling test goes on.
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("Quote");
    doc->AddToRecentList();
  }
  // Gives an empty string both when GOX_SOURCE_DIR is unset and when the file can't be read, so a
  // test that needs the menus should check for it.
  static std::string DemoConfig() {
    const char* src = std::getenv("GOX_SOURCE_DIR");
    return src ? ReadAll(std::string(src) + "/resources/login/UserConfig.xml") : std::string();
  }
};
