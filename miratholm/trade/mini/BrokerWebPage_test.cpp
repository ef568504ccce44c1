// The broker's web pages of the quick report: which page a service names for the user's login,
// what the address carries, and which addresses are never opened.
#include <gtest/gtest.h>

#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/trade/mini/CBrokerWebPageDlg.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

TEST(BrokerWebPage, TheAddressCarriesTheSignOnFieldsAndThePagesItem) {
  CBrokerWebPageDlg::SignOn s{"wang", "B01", "c%2B1", "202612301200", "e%3D"};
  EXPECT_EQ(CBrokerWebPageDlg::AppendUserParameters("http://w/orders", 3, s),
            "http://w/orders?a=wang&b=B01&c=c%2B1&d=202612301200&e=e%3D&item=1");
  EXPECT_EQ(CBrokerWebPageDlg::AppendUserParameters("http://w/fills", 4, s).Right(7), "&item=2");
  // A value cannot bring a field of its own.
  s.user = "x&item=9";
  const CString url = CBrokerWebPageDlg::AppendUserParameters("http://w/orders", 3, s);
  EXPECT_EQ(url.Find("&item=9"), -1) << url.GetString();
  EXPECT_EQ(url.Left(21), "http://w/orders?a=x%2") << url.GetString();
}

TEST(BrokerWebPage, OnlyWebAddressesOfTheBrokersHostsOpen) {
  const std::vector<CString> hosts = {"web.example:8080"};
  const struct {
    const char* url;
    bool open;
  } cases[] = {
      {"http://web.example:8080/webtrade/orders", true},
      {"HTTPS://Web.Example:8080/orders", true},
      {"http://web.example/orders", false},          // another port is another host
      {"http://evil.example:8080/orders", false},
      {"http://web.example:8080@evil.example/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"http://web.example:8080/orders?x=1", false},  // the page brings no fields of its own
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CBrokerWebPageDlg::IsBrokerAddress(c.url, hosts), c.open) << c.url;
}

class WebHost : public ICommonHost {
 public:
  CString ExpandMacros(const CString& text, LPCSTR) override {
    CString out = text;
    out.Replace("[Mirat.HTMLSERVER]", "web.example");
    return out;
  }
};

class BrokerWebPageWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = GetCommonHost();
    SetCommonHost(&host_);
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(
        server_, 1000000,
        "<ServiceInfo><Config Name='QueryOrder'>http://[Mirat.HTMLSERVER]/webtrade/orders</Config>"
        "<Config Name='MatchOrder'>http://elsewhere.example/fills</Config>"
        "<Config Name='Logout'>http://[Mirat.HTMLSERVER]/webtrade/logout</Config></ServiceInfo>"));
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Web", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    DealMgrStop();
    if (server_) server_->Stop();
    SetCommonHost(old_);
  }
  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
  WebHost host_;
  ICommonHost* old_ = nullptr;
};

TEST_F(BrokerWebPageWindow, ShowsThePageOfTheLoginOrNothingElsewhere) {
  CBrokerWebPageDlg orders(3), fills(4);
  ASSERT_TRUE(orders.Create(frame_, 1));
  ASSERT_TRUE(fills.Create(frame_, 2));
  orders.LoadPage("BRK", TRUE);
  EXPECT_EQ(orders.GetShownUrl().Find("http://web.example/webtrade/orders?a="), 0) << orders.GetShownUrl().GetString();
  EXPECT_EQ(orders.GetShownUrl().Right(7), "&item=1");
  // Logged out: the logout page, with no field at all.
  orders.LoadPage("BRK", FALSE);
  EXPECT_EQ(orders.GetShownUrl(), "http://web.example/webtrade/logout");
  // The fill page the service names lies on another host: the window keeps what it showed.
  fills.LoadPage("BRK", FALSE);
  fills.LoadPage("BRK", TRUE);
  EXPECT_EQ(fills.GetShownUrl(), "http://web.example/webtrade/logout");
  // The service's notice: connected brings its page, disconnected its logout page; other
  // notices change nothing.
  CBrokerWebPageDlg::ServiceNotice notice{"BRK", 1};
  EXPECT_EQ(orders.SendMessage(0x46e, 8, reinterpret_cast<LPARAM>(&notice)), 1);
  EXPECT_EQ(orders.GetShownUrl().Right(7), "&item=1");
  notice.nState = 0;
  orders.SendMessage(0x46e, 8, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(orders.GetShownUrl(), "http://web.example/webtrade/logout");
  EXPECT_EQ(orders.SendMessage(0x46e, 3, reinterpret_cast<LPARAM>(&notice)), 0);
  // A service without broker information: the fixed text.
  orders.LoadPage("NONE", TRUE);
  EXPECT_TRUE(orders.ShowsFallback());
  EXPECT_TRUE(orders.GetShownUrl().IsEmpty());
  orders.DestroyWindow();
  fills.DestroyWindow();
}

class KeyParent : public CWnd {
 public:
  int refreshes = 0, zooms = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x605) ++refreshes;
    if (message == WM_COMMAND && LOWORD(wParam) == 6206) ++zooms;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(BrokerWebPageWindow, FiveRefreshesTheParentAndTenIsItsZoom) {
  KeyParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "", WS_CHILD, CRect(0, 0, 300, 200), frame_, 3));
  CBrokerWebPageDlg page(3);
  ASSERT_TRUE(page.Create(&parent, 1));
  const struct {
    UINT message;
    WPARAM key;
    BOOL consumed;
    int refreshes, zooms;
  } keys[] = {{WM_KEYDOWN, VK_F5, FALSE, 1, 0},
              {WM_SYSKEYDOWN, VK_F10, TRUE, 1, 1},
              // Another key reaches the parent and then the page, untranslated.
              {WM_KEYDOWN, 'A', TRUE, 1, 1},
              {WM_LBUTTONDOWN, 0, FALSE, 1, 1},
              {WM_RBUTTONUP, 0, TRUE, 1, 1}};
  for (const auto& k : keys) {
    MSG msg{};
    msg.hwnd = page.GetSafeHwnd();
    msg.message = k.message;
    msg.wParam = k.key;
    EXPECT_EQ(page.PreTranslateMessage(&msg), k.consumed) << k.key;
    EXPECT_EQ(parent.refreshes, k.refreshes);
    EXPECT_EQ(parent.zooms, k.zooms);
  }
  page.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
