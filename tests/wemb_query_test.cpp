#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "sim/brokerage/BrokerageHttp.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/login/LoginServer.h"
#include "sim/peers/SimPeers.h"
#include "sim/push/PushServer.h"
#include "tests/login_testutil.h"

namespace {

using logintest::PumpUntil;
using logintest::Seen;
using logintest::WaitNotice;

std::vector<std::pair<WPARAM, LPARAM>>& Answers() {
  static std::vector<std::pair<WPARAM, LPARAM>> seen;
  return seen;
}

LRESULT CALLBACK QueryProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_MSG_QUERY) Answers().push_back({w, l});
  return DefWindowProcA(h, msg, w, l);
}

HWND QueryWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = QueryProc;
    wc.lpszClassName = "WembQueryWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "WembQueryWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The result announced for the handle; -1 when none came.
int WaitAnswer(unsigned long h) {
  int result = -1;
  PumpUntil([&] {
    for (const auto& [w, l] : Answers())
      if (static_cast<unsigned long>(l) == h) result = static_cast<int>(w);
    return result >= 0;
  });
  return result;
}

MSGParamQuery Param(const char* id, const char* key, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
  MSGParamQuery p;
  std::memset(&p, 0, sizeof p);
  std::memcpy(p.szMsgID, id, std::min<size_t>(std::strlen(id), 8));
  std::memcpy(p.szMsgKey, key, std::min<size_t>(std::strlen(key), 16));
  p.nStatus[0] = a;
  p.nStatus[1] = b;
  p.nStatus[2] = c;
  return p;
}

class WembQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peers_.Start()) << peers_.error();
    books_ = &peers_.Brokerage().Ledger();
    books_->AddAccount("9801-1", "demo", 1000000, "B1");
    books_->AddAccount("9801-2", "demo", 1000000, "B1");
    books_->AddStock("2330", "two", 500.0);
    wnd_ = logintest::NotifyWindow();
    Seen().clear();
    Answers().clear();
    ASSERT_TRUE(VornLogin(wnd_, "demo", "demo1234", peers_.LoginHost().c_str(), "vornsvr", "", ""));
    ASSERT_EQ(WaitNotice(0), 0);
    qwnd_ = QueryWindow();
    ASSERT_TRUE(YorvMInit(qwnd_, nullptr));
    std::string push = peers_.PushHost();
    port_ = std::atoi(push.substr(push.rfind(':') + 1).c_str());
  }
  void TearDown() override {
    YorvMFini();
    VornFini();
    DestroyWindow(qwnd_);
    DestroyWindow(wnd_);
  }
  void Order(const char* account, const char* qty) {
    sim::LedgerOrderRequest o;
    o.aid = account;
    o.tt = "0";
    o.ot = "0";
    o.bs = "B";
    o.stock = "2330";
    o.quantity = qty;
    o.priceType = "L";
    o.price = "500";
    ASSERT_TRUE(books_->PlaceOrder(o).ok());
  }
  // This login's push key.
  static std::string PushKey() {
    char key[64] = "";
    VornGetLoginInfo(4, key, sizeof key);
    return key;
  }
  // Runs a query to its answer; the answer stays until released.
  IMSGData* Ask(const MSGParamQuery& p, unsigned long* h) {
    if (!HalpMQuery(&p, h) || WaitAnswer(*h) != 0) return nullptr;
    IMSGData* d = nullptr;
    return HalpMGetInterfaceQuery(*h, &d) ? d : nullptr;
  }

  sim::SimPeers peers_;
  sim::BrokerageLedger* books_ = nullptr;
  HWND wnd_ = nullptr, qwnd_ = nullptr;
  int port_ = 0;
};

TEST_F(WembQuery, AQueryAsksOnlyForWhatTheCallerDoesNotHold) {
  ASSERT_TRUE(HalpMsgSetAuth(PushKey().c_str()));
  ASSERT_TRUE(HalpMsgAddConnectInfo("TDSMSG", "127.0.0.1", "127.0.0.1", port_));
  ASSERT_GT(YorvAddMsg("TDSMSG", "9801-1", 0), 0);
  Order("9801-1", "1");
  Order("9801-2", "1");
  Order("9801-1", "2");

  unsigned long h = 0;
  IMSGData* first = Ask(Param("TDSMSG", "9801-1"), &h);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetResult(), 0);
  EXPECT_EQ(first->GetMark(), '1');  // it held nothing: the answer is everything
  ASSERT_EQ(first->GetCount(), 2);   // the other account's order is not its
  // The item is the order's report record: quantity A (key 22) is the order's shares.
  EXPECT_NE(std::string(first->GetItem(1)).find("\x07" "22\x06" "2000\x07"), std::string::npos) << first->GetItem(1);
  EXPECT_EQ(first->GetItem(2), nullptr);
  int32_t last = 0, count = 0;
  ASSERT_TRUE(first->GetStatus(&last, &count));
  EXPECT_EQ(count, 2);
  int32_t run = first->GetThirdStatus();
  void* sym = YorvGetMsgSymbol("TDSMSG", "9801-1");
  ASSERT_NE(sym, nullptr);
  EXPECT_EQ(YorvGetMsgSymbolCount(sym), 2);  // the registered message took the answer
  YorvReleaseMsgSymbol(sym);
  EXPECT_TRUE(HalpMRelease(h));
  EXPECT_FALSE(HalpMGetInterfaceQuery(h, &first));

  // With the status it holds, only the newer message comes, after what it has.
  Order("9801-1", "3");
  IMSGData* next = Ask(Param("TDSMSG", "9801-1", last, count, run), &h);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetMark(), '0');
  ASSERT_EQ(next->GetCount(), 1);
  HalpMRelease(h);
  sym = YorvGetMsgSymbol("TDSMSG", "9801-1");
  EXPECT_EQ(YorvGetMsgSymbolCount(sym), 3);
  YorvReleaseMsgSymbol(sym);

  // A status of another server run gets everything again; a cleared buffer holds nothing.
  IMSGData* again = Ask(Param("TDSMSG", "9801-1", last, count, run + 1), &h);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetMark(), '1');
  EXPECT_EQ(again->GetCount(), 3);
  HalpMRelease(h);
  EXPECT_TRUE(HalpMsgClearBuffer("TDSMSG", "9801-1"));
  sym = YorvGetMsgSymbol("TDSMSG", "9801-1");
  EXPECT_EQ(YorvGetMsgSymbolCount(sym), 0);
  YorvReleaseMsgSymbol(sym);
  EXPECT_FALSE(HalpMsgClearBuffer("TDSMSG", "9801-9"));
}

TEST_F(WembQuery, RefusalsAndCancelledQueries) {
  ASSERT_TRUE(HalpMsgAddConnectInfo("TDSMSG", "127.0.0.1", "127.0.0.1", port_));
  unsigned long h = 0;
  MSGParamQuery p = Param("TDSMSG", "9801-1");
  EXPECT_FALSE(HalpMQuery(nullptr, &h));
  EXPECT_FALSE(HalpMQuery(&p, nullptr));
  MSGParamQuery unknown = Param("NOSUCH", "9801-1");
  EXPECT_FALSE(HalpMQuery(&unknown, &h));  // no channel of that name
  MSGParamQuery noKey = Param("TDSMSG", "");
  EXPECT_FALSE(HalpMQuery(&noKey, &h));

  // Without the session's message key the server refuses: result 2 and no messages.
  ASSERT_TRUE(HalpMQuery(&p, &h));
  EXPECT_EQ(WaitAnswer(h), 2);
  IMSGData* d = nullptr;
  ASSERT_TRUE(HalpMGetInterfaceQuery(h, &d));
  EXPECT_EQ(d->GetResult(), 2);
  EXPECT_EQ(d->GetCount(), 0);
  EXPECT_FALSE(d->GetStatus(nullptr, nullptr));
  HalpMRelease(h);

  // A cancelled query is never announced; the next one is. The server holds its answers until
  // the cancel is made, so the cancel always comes first.
  ASSERT_TRUE(HalpMsgSetAuth(PushKey().c_str()));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  sim::BrokerageHttp held;
  ASSERT_TRUE(held.Start(0, [&](const sim::HttpRequest&) {
    released.wait();
    sim::HttpResponse resp;
    resp.body = "<Query Mark=\"1\" Last=\"0\" Count=\"0\" Run=\"1\"/>";
    return resp;
  }));
  ASSERT_TRUE(HalpMsgAddConnectInfo("HELD", "127.0.0.1", "127.0.0.1", held.Port()));
  MSGParamQuery h1 = Param("HELD", "9801-1");
  unsigned long cancelled = 0, later = 0;
  ASSERT_TRUE(HalpMQuery(&h1, &cancelled));
  EXPECT_TRUE(HalpMCancel(cancelled));
  release.set_value();
  ASSERT_TRUE(HalpMQuery(&h1, &later));
  EXPECT_EQ(WaitAnswer(later), 0);
  EXPECT_TRUE(HalpMRelease(cancelled));
  EXPECT_TRUE(HalpMRelease(later));
  YorvMFini();  // waits for every query thread: a stray announcement would be posted by now
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  for (const auto& [w, l] : Answers()) EXPECT_NE(static_cast<unsigned long>(l), cancelled);
  held.Stop();
  ASSERT_TRUE(YorvMInit(qwnd_, nullptr));
  ASSERT_TRUE(HalpMsgAddConnectInfo("TDSMSG", "127.0.0.1", "127.0.0.1", port_));

  // The push server gone: unreachable.
  peers_.Push().Stop();
  ASSERT_TRUE(HalpMQuery(&p, &h));
  EXPECT_EQ(WaitAnswer(h), 1);
  HalpMRelease(h);
}

}  // namespace
