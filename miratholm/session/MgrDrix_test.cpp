/*
 * Tests the address split from a table, then drives the order-routing module end to end against a
 * simulated login and report service. The session rig supplies the host and the login module, and
 * a message-only window takes the stock manager's place and records the notices relayed to it. The
 * long test follows one session in order: start, login, a verification, logout and close.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "miratholm/session/MgrDrix.h"
#include "miratholm/session/session_testutil.h"
#include "sim/login/ReportService.h"

namespace {

using sessiontest::PumpUntil;
using sessiontest::SessionRig;

// A function-local static, because the window procedure is a plain function with no test object to
// reach.
std::vector<std::pair<WPARAM, LPARAM>>& Relayed() {
  static std::vector<std::pair<WPARAM, LPARAM>> seen;
  return seen;
}

LRESULT CALLBACK StockProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_DRIX_NOTIFY) Relayed().push_back({w, l});
  return DefWindowProcA(h, msg, w, l);
}

HWND StockWindow() {
  static bool registered = false;
  // A class name can be registered only once per process, so later calls just create another
  // window.
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = StockProc;
    wc.lpszClassName = "DrixStockWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  // A message-only window is never shown, yet it receives what is sent to its handle, which is all
  // the relay needs.
  return CreateWindowExA(0, "DrixStockWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

TEST(MgrDrixAddress, TheServerAddressSplitsIntoHostAndPath) {
  struct Case { const char* address; const char* host; const char* path; } cases[] = {
      {"10.0.0.1:8080\\TDS2", "10.0.0.1:8080", "TDS2"}, {"host/rpt", "host", "rpt"},
      {"a\\b/c", "a", "b/c"},                            {"a/b\\c", "a/b", "c"},
      {"\\lead", "\\lead", "TDS"},                       {"/lead", "/lead", "TDS"},
      {"plain", "plain", "TDS"},                         {"", "", "TDS"},
  };
  for (const Case& c : cases) {
    CString host, path;
    MgrDrix::SplitServerAddress(c.address, host, path);
    EXPECT_EQ(std::string(host), c.host) << c.address;
    EXPECT_EQ(std::string(path), c.path) << c.address;
  }
}

TEST(MgrDrixRoad, TheLoginConnectsTheReportServiceAndItsNoticesReachTheStockManager) {
  SessionRig rig(900);
  ASSERT_TRUE(rig.Start());
  HWND stocks = StockWindow();
  rig.host.stockWnd = stocks;
  sessiontest::CQuoteStandIn msg;
  // Records the Connect calls that the login module makes on its push module, for the comparisons
  // below.
  rig.vorn->SetMsgModule(&msg);
  // Has to exist before the login, because the login module finds it through GetMgrDrix and skips
  // order routing when there is none.
  MgrDrix drix;
  EXPECT_EQ(GetMgrDrix(), &drix);
  BOOL cont = TRUE;
  ASSERT_TRUE(drix.InitPre(&cont));
  ASSERT_TRUE(drix.InitPos(&rig.session));
  EXPECT_FALSE(DrixIsConnected());

  GetUserSettings().m_strUserName = "demo";
  GetUserSettings().m_strPassword = "demo1234";
  // A non-zero mode logs in with the stored name and password and no dialog. The result arrives
  // later as a message, so the test pumps until it is handled.
  ASSERT_TRUE(rig.vorn->Connect(TRUE, 1));
  ASSERT_TRUE(PumpUntil([&] { return rig.host.routed > 0; }));
  EXPECT_TRUE(IsDrixConfigured());
  EXPECT_TRUE(DrixIsConnected());
  ASSERT_FALSE(msg.calls.empty());
  // ConnectOrderRouting passes -1 as the mode, which tells these calls apart from the quote
  // connects with 3.
  EXPECT_EQ(msg.calls.back(), (std::pair<int, int>(TRUE, -1)));
  EXPECT_EQ(std::string(drix.GetFeeSpec()), "<FeeRate>0.001425</FeeRate>");
  EXPECT_EQ(std::string(drix.GetTaxSpec()), "<TaxRate>0.003</TaxRate>");

  // A verification through the connected client: its notice goes on to the stock manager.
  DrixParamVerify p;
  std::memset(&p, 0, sizeof p);
  std::memcpy(p.szBranch, "9A95", 4);
  std::memcpy(p.szAccount, "0000001", 7);
  std::memcpy(p.szCode, "1234", 4);
  unsigned long handle = 0;
  ASSERT_TRUE(DrixVerify(&p, &handle));
  ASSERT_TRUE(PumpUntil([&] { return !Relayed().empty(); }));
  EXPECT_EQ(Relayed().back(), (std::pair<WPARAM, LPARAM>(DRIX_NOTICE_ANSWER, static_cast<LPARAM>(handle))));
  IDrixVerify* v = nullptr;
  ASSERT_TRUE(DrixGetInterfaceVerify(handle, &v));
  EXPECT_EQ(static_cast<int>(v->GetResult()->nStatus), DRIX_STATUS_OK);  // a packed field: compared by value
  DrixRelease(handle);

  // The logout disconnects the client and the push module's order-routing channels.
  ASSERT_TRUE(rig.vorn->Connect(FALSE, 1));
  // No pumping is needed: Connect(FALSE) disconnects order routing before it returns.
  EXPECT_FALSE(DrixIsConnected());
  EXPECT_EQ(rig.host.routed, 0);  // the program heard the end of the order-routing road
  EXPECT_EQ(msg.calls.back(), (std::pair<int, int>(FALSE, -1)));

  // A closing module relays nothing.
  drix.TermPre();
  drix.TermPos();
  // Cleared so that the verification's notice from earlier cannot be mistaken for one relayed
  // after closing.
  Relayed().clear();
  ::SendMessage(drix.GetSafeHwnd(), WM_DRIX_NOTIFY, 0, 1);
  EXPECT_TRUE(Relayed().empty());
  // msg is destroyed before the rig, so the login module must let go of it first.
  rig.vorn->SetMsgModule(nullptr);
  DestroyWindow(stocks);
}

}  // namespace
