/*
 * Drives the dialog without a user: a fake browser records what would be opened, a fake login host
 * supplies the headers and the id, and a WM_COMMAND stands in for the click. Each case gets its
 * own dialog, while the browser and its counter are shared by all of them.
 */
#include "miratholm/layout/CSysMsgLinkDlg.h"

#include <gtest/gtest.h>

#include "miratholm/common/system/CommonHost.h"
#include "platform/display/display.h"

namespace {

// Holds the arguments of the latest call only; the counter runs on across cases.
struct Browser : ICommonHost {
  CString url, headers, title;
  int opened = 0;
  BOOL OpenUrlInExplorer(const CString& u, const CString& h, const CString& t, const CString&) override {
    url = u;
    headers = h;
    title = t;
    ++opened;
    return TRUE;
  }
};

struct Login : ISysMsgLinkHost {
  CString tsid;
  CString BuildPageRequestHeaders() override { return "X-Gox: 1\r\n"; }
  CString GetServiceTSID() override { return tsid; }
};

TEST(SysMsgLink, TheLinkOpensTheAnnouncedPageWithTheTradeServiceIdAndCloses) {
  char arg0[] = "layout_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  Browser browser;
  Login login;
  SetCommonHost(&browser);
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  struct Case {
    const char* address;
    const char* tsid;
    bool host;
    const char* opened;
  };
  // The cases cover a marker that occurs twice, an address without one, and no registered host,
  // where the marker is replaced by nothing.
  for (const Case& c : {Case{"http://h/a?id=@TSID&b=@TSID", "T9", true, "http://h/a?id=T9&b=T9"}, Case{"http://h/plain", "T9", true, "http://h/plain"},
                        Case{"http://h/a?id=@TSID", "", false, "http://h/a?id="}}) {
    login.tsid = c.tsid;
    SetSysMsgLinkHost(c.host ? &login : nullptr);
    CSysMsgLinkDlg dlg(&top);
    dlg.SetLinkAddress(c.address);
    ASSERT_TRUE(dlg.Create(kSysMsgLinkDialog, &top));
    // SendMessage returns after OnCommand has run, so the results can be checked at once.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CSysMsgLinkDlg::kLink, STN_CLICKED), 0);
    EXPECT_EQ(browser.url, CString(c.opened)) << c.address;
    EXPECT_EQ(browser.headers, CString(c.host ? "X-Gox: 1\r\n" : "")) << c.address;
    EXPECT_EQ(dlg.GetEndCode(), IDOK);
    dlg.DestroyWindow();
  }
  EXPECT_EQ(browser.opened, 3);
  // The fakes are locals, so the global pointers to them are cleared before they go out of scope.
  SetSysMsgLinkHost(nullptr);
  top.DestroyWindow();
  SetCommonHost(nullptr);
  DisplayShutdown();
}

}  // namespace
