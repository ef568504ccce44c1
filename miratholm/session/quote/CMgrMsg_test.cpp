// The push-message module against the simulated peers: trade-service channels opened from the
// accounts, order, fill and text pushes reaching the windows and the listeners, a disconnect closing
// only that service's channels, and counted subscriptions.
#include "miratholm/session/quote/CMgrMsg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/session/session_testutil.h"
#include "platform/win32/pathmap.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/login/LoginServer.h"
#include "sim/peers/SimPeers.h"
#include "sim/push/PushServer.h"

namespace {

using sessiontest::PumpUntil;

struct Account {
  int ts;
  const char* tradeId;
  const char* uid;
  const char* msgId;
};

class CAccounts : public ITradeAccountSource {
 public:
  std::vector<Account> accounts;
  std::string host, key;
  int port = 0;
  BOOL HasService(int n) override { return n == 0 || n == 1; }
  CString GetTSID(int n) override { return n == 0 ? "TS1" : "TS2"; }
  int GetAccountCount(int n) override {
    int c = 0;
    for (const Account& a : accounts) c += a.ts == n;
    return c;
  }
  BOOL FillAccount(int n, int i, BYTE* rec) override {
    for (const Account& a : accounts) {
      if (a.ts != n || i-- != 0) continue;
      int32_t no = 7;
      std::memcpy(rec, &no, 4);
      std::strcpy(reinterpret_cast<char*>(rec + 4), a.tradeId);
      std::strcpy(reinterpret_cast<char*>(rec + 0x24), key.c_str());
      std::strcpy(reinterpret_cast<char*>(rec + 0x224), "Account");
      std::strcpy(reinterpret_cast<char*>(rec + 0x344), a.uid);
      std::strcpy(reinterpret_cast<char*>(rec + 0x64c), host.c_str());
      std::memcpy(rec + 0x84c, &port, 4);
      std::strcpy(reinterpret_cast<char*>(rec + 0x850), a.msgId);
      return TRUE;
    }
    return FALSE;
  }
};

// What the registered window is told (kind, MsgID, status, item count).
class CMsgRecorder : public CWnd {
 public:
  struct Seen {
    int kind;
    std::string id;
    int status;
    int items;
    int first = 0, count = 0;
  };
  std::vector<Seen> seen;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_MSG_NOTIFY) {
      if (wp == 7 || lp == 0) {
        seen.push_back({static_cast<int>(wp), "", static_cast<int>(lp), 0});
      } else {
        const CMsgSymbol* s = reinterpret_cast<const CMsgSymbol*>(lp);
        seen.push_back({static_cast<int>(wp), std::string(s->m_strMsgID), s->m_nStatus, static_cast<int>(s->m_items.GetSize()),
                        s->m_nFirst, s->m_nCount});
      }
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
  bool Has(int kind, const std::string& id, int status = -1) const {
    for (const Seen& s : seen)
      if (s.kind == kind && s.id == id && (status < 0 || s.status == status)) return true;
    return false;
  }
};

class CSink : public ITradeMsgSink {
 public:
  std::mutex mu;
  std::vector<std::string> texts;
  BOOL OnTradeMsg(int kind, CMsgSymbol* s) override {
    std::lock_guard<std::mutex> lk(mu);
    if (kind == 10) texts.push_back(std::string(s->m_strInstData));
    return TRUE;
  }
  size_t Count() {
    std::lock_guard<std::mutex> lk(mu);
    return texts.size();
  }
};

// The module with its pushes handed to its window instead, while toWindow is set: the road a
// push record takes when the library posts it (kind 10) rather than calling the module.
class CWindowPushMgrMsg : public CMgrMsg {
 public:
  std::atomic<bool> toWindow{false};
  bool TradeMsgNotify(int kind, unsigned handle) override {
    if (!toWindow || kind != 10) return CMgrMsg::TradeMsgNotify(kind, handle);
    return ::PostMessageA(m_hWnd, WM_MSG_NOTIFY, 10, static_cast<LPARAM>(handle)) != FALSE;
  }
};

TEST(MgrMsg, PushesReachTheWindowsAndListenersAndADisconnectClosesOnlyItsService) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  books.AddAccount("9801-1", "demo", 1000000, "B1");
  books.AddStock("2330", "two", 500.0);
  CWnd session, notify;
  ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(notify.CreateEx(0, nullptr, "vorn", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(VornLogin(notify.GetSafeHwnd(), "demo", "demo1234", peers.LoginHost().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(PumpUntil([] { return VornIsLogin() != FALSE; }));

  CAccounts accounts;
  std::string push = peers.PushHost();
  accounts.host = push.substr(0, push.rfind(':'));
  accounts.port = std::atoi(push.substr(push.rfind(':') + 1).c_str());
  char key[128] = "";
  VornGetLoginInfo(4, key, sizeof key);
  accounts.key = key;
  // Two accounts of one user on one channel, and a second service with its own channel.
  accounts.accounts = {{0, "9801-1", "U1", "TSMSG"}, {0, "9801-9", "U1", "TSMSG"}, {1, "9802-1", "U2", "TSMSG2"}};

  auto msg = std::make_unique<CWindowPushMgrMsg>();
  msg->SetAccountSource(&accounts);
  BOOL cont = TRUE;
  ASSERT_TRUE(msg->InitPre(&cont));
  ASSERT_TRUE(msg->InitPos(&session));
  CMsgRecorder windows;
  ASSERT_TRUE(windows.CreateEx(0, nullptr, "rec", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  msg->RegisterWnd(WM_MSG_NOTIFY, windows.GetSafeHwnd());
  CSink sink;
  msg->AddListener(&sink);

  ASSERT_TRUE(msg->Connect(1, 0));
  ASSERT_TRUE(msg->Connect(1, 1));
  EXPECT_EQ(msg->GetChannelCount(), 2) << "one channel per name";
  EXPECT_TRUE(msg->IsSubscribed("TSMSG", "9801-1"));
  EXPECT_TRUE(msg->IsSubscribed("TSMSG", "9801-9"));
  ASSERT_TRUE(PumpUntil([&] { return windows.Has(0, "TSMSG", 100) && windows.Has(0, "TSMSG2", 100); }));

  sim::LedgerOrderRequest o;
  o.aid = "9801-1";
  o.tt = "0";
  o.ot = "0";
  o.bs = "B";
  o.stock = "2330";
  o.quantity = "2";
  o.priceType = "L";
  o.price = "500";
  sim::LedgerResult placed = books.PlaceOrder(o);
  ASSERT_TRUE(placed.ok()) << placed.code;
  ASSERT_TRUE(PumpUntil([&] { return windows.Has(2, "TSMSG") && sink.Count() > 0; }));
  {
    std::lock_guard<std::mutex> lk(sink.mu);
    EXPECT_EQ(sink.texts.front().rfind("1\x06" "2\x07", 0), 0u) << "an order report";
    EXPECT_NE(sink.texts.front().find("\x07" "9\x06" "2330"), std::string::npos);
  }

  // A push record posted to the module's window reaches the windows as kind 10 with its text.
  msg->toWindow = true;
  o.quantity = "3";
  placed = books.PlaceOrder(o);
  ASSERT_TRUE(placed.ok()) << placed.code;
  ASSERT_TRUE(PumpUntil([&] { return windows.Has(10, "TSMSG"); }));
  msg->toWindow = false;

  // The login server's text to the user reaches the listeners as a text push.
  peers.Login().SendText("demo", "market closes early");
  auto textPush = [&] {
    std::lock_guard<std::mutex> lk(sink.mu);
    for (const std::string& t : sink.texts)
      if (t.find(std::string("5\x06") + "text") != std::string::npos) return t;
    return std::string();
  };
  ASSERT_TRUE(PumpUntil([&] { return !textPush().empty(); }));
  EXPECT_NE(textPush().find("13\x06market closes early"), std::string::npos) << textPush();

  // A window that subscribes later gets the whole message at once.
  size_t before = windows.seen.size();
  ASSERT_TRUE(msg->AddRef("TSMSG", "9801-1", 0));
  EXPECT_EQ(msg->GetRefCount("TSMSG", "9801-1"), 2);
  ASSERT_GT(windows.seen.size(), before);
  EXPECT_EQ(windows.seen.back().kind, 3);
  EXPECT_GE(windows.seen.back().items, 1);
  msg->RemoveRef("TSMSG", "9801-1");
  EXPECT_EQ(msg->GetRefCount("TSMSG", "9801-1"), 1);
  EXPECT_FALSE(msg->AddRef("", "x", 0));

  // A message asked for again after its data was forgotten: the windows hear the server's answer
  // as one update of every slot; the listeners, which announce pushes as they come, hear nothing.
  {
    const size_t sinkBefore = sink.Count();
    const size_t from = windows.seen.size();
    ASSERT_TRUE(HalpMsgClearBuffer("TSMSG", "9801-1"));
    ASSERT_TRUE(msg->ClearMessageData("TSMSG", "9801-1"));
    ASSERT_TRUE(msg->RedeliverMessage("TSMSG", "9801-1"));
    EXPECT_FALSE(msg->RedeliverMessage("TSMSG", "9801-7")) << "a message the module does not hold";
    auto again = [&]() -> const CMsgRecorder::Seen* {
      for (size_t i = from; i < windows.seen.size(); i++)
        if (windows.seen[i].kind == 3 && windows.seen[i].id == "TSMSG") return &windows.seen[i];
      return nullptr;
    };
    ASSERT_TRUE(PumpUntil([&] { return again() != nullptr; }));
    EXPECT_EQ(again()->first, 0);
    EXPECT_GE(again()->count, 2) << "both orders";
    EXPECT_EQ(again()->count, again()->items);
    EXPECT_EQ(sink.Count(), sinkBefore) << "the answer is handed out where it arrives, to the windows only";
  }

  // A login again of the second service: its messages are let go and its channel closed before,
  // and opened and counted once after; an unknown service changes nothing.
  const size_t beforeRefresh = windows.seen.size();
  ASSERT_TRUE(msg->RefreshTradeService("TS2", "", TRUE));
  EXPECT_EQ(msg->GetChannelCount(), 1);
  EXPECT_FALSE(msg->IsSubscribed("TSMSG2", "9802-1"));
  EXPECT_TRUE(msg->IsSubscribed("TSMSG", "9801-1"));
  ASSERT_TRUE(msg->RefreshTradeService("TS2", "", FALSE));
  EXPECT_EQ(msg->GetChannelCount(), 2);
  EXPECT_EQ(msg->GetRefCount("TSMSG2", "9802-1"), 1);
  // The closed status of the channel the login let go of is no news: the windows are not told
  // the channel dropped (the frames would ask the user to query orders again) and the channel,
  // open again, is not marked closed by it. Its status was posted before the channel reopened.
  auto seenSince = [&](size_t from, int kind, const std::string& id, int status) {
    for (size_t i = from; i < windows.seen.size(); i++)
      if (windows.seen[i].kind == kind && windows.seen[i].id == id && windows.seen[i].status == status) return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil([&] { return seenSince(beforeRefresh, 0, "TSMSG2", 100); }));
  for (size_t i = beforeRefresh; i < windows.seen.size(); i++) {
    const CMsgRecorder::Seen& seen = windows.seen[i];
    if (seen.kind == 0 && seen.id == "TSMSG2") {
      EXPECT_EQ(seen.status, 100) << "a close asked for, or its cut poll";
    }
    if (seen.kind == 7) {
      EXPECT_TRUE(seen.status == 0 || seen.status == 100) << seen.status;
    }
  }
  EXPECT_FALSE(msg->RefreshTradeService("TS9", "", TRUE));
  EXPECT_FALSE(msg->AttachTradeService("TS9"));
  EXPECT_EQ(msg->GetChannelCount(), 2);

  // The second service disconnects: its channel closes, the first one's stays.
  ASSERT_TRUE(msg->Connect(0, 1));
  EXPECT_EQ(msg->GetChannelCount(), 1);
  EXPECT_TRUE(YorvIsMsgConnected("TSMSG"));
  EXPECT_FALSE(YorvIsMsgConnected("TSMSG2"));
  EXPECT_FALSE(msg->IsSubscribed("TSMSG2", "9802-1"));
  EXPECT_TRUE(msg->IsSubscribed("TSMSG", "9801-1"));
  EXPECT_FALSE(msg->Connect(1, -2));

  // A channel the server drops is news.
  const size_t beforeDrop = windows.seen.size();
  peers.Push().SetKeyCheck([](const std::string&) { return std::string(); });
  ASSERT_TRUE(PumpUntil([&] { return seenSince(beforeDrop, 7, "", 201); }));
  EXPECT_TRUE(seenSince(beforeDrop, 0, "TSMSG", 201));

  ASSERT_TRUE(msg->Connect(0, 0));
  EXPECT_EQ(msg->GetChannelCount(), 0);
  EXPECT_FALSE(msg->IsSubscribed("TSMSG", "9801-1"));
  msg->RemoveListener(&sink);
  msg->TermPre();
  msg->TermPos();
  YorvMFini();
  msg.reset();
  VornLogout(nullptr);
  VornFini();
  windows.DestroyWindow();
  notify.DestroyWindow();
  session.DestroyWindow();
}

// A service that names a special channel gets it after its accounts' channels, opened with its
// last account, when the service connects; taking the service up again after a login of another
// program (AttachTradeService) opens the accounts' channels only.
TEST(MgrMsg, TheServicesSpecialChannelOpensOnAConnectButNotOnAnAttach) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  CWnd session, notify;
  ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(notify.CreateEx(0, nullptr, "vorn", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(VornLogin(notify.GetSafeHwnd(), "demo", "demo1234", peers.LoginHost().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(PumpUntil([] { return VornIsLogin() != FALSE; }));
  {
    std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
    out << "<TradeServices><Service TSID='TS1' Name='One'><ServiceInfo>"
           "<MsgSpecialRef Name='TSALL' Width='2'/></ServiceInfo></Service>"
           "<Service TSID='TS2' Name='Two'><ServiceInfo><MsgSpecialRef Name='TSNONE' Width='0'/>"
           "</ServiceInfo></Service></TradeServices>";
  }
  ASSERT_TRUE(YorvPInit(session.GetSafeHwnd(), "TradeSvc.xml", 1));
  ASSERT_NE(DealMgrStart(), nullptr);

  CAccounts accounts;
  std::string push = peers.PushHost();
  accounts.host = push.substr(0, push.rfind(':'));
  accounts.port = std::atoi(push.substr(push.rfind(':') + 1).c_str());
  char key[128] = "";
  VornGetLoginInfo(4, key, sizeof key);
  accounts.key = key;
  accounts.accounts = {{0, "9801-1", "U1", "TSMSG"}, {0, "9801-2", "U1", "TSMSG"}, {1, "9802-1", "U2", "TSMSG2"}};

  auto msg = std::make_unique<CMgrMsg>();
  msg->SetAccountSource(&accounts);
  BOOL cont = TRUE;
  ASSERT_TRUE(msg->InitPre(&cont));
  ASSERT_TRUE(msg->InitPos(&session));
  auto names = [&] {
    std::vector<std::string> out;
    for (const CMgrMsg::Connection& c : msg->GetConnections()) out.emplace_back(c.name.GetString());
    return out;
  };
  using Names = std::vector<std::string>;

  ASSERT_TRUE(msg->Connect(1, 0));
  EXPECT_EQ(names(), (Names{"TSALL", "TSMSG"}));
  EXPECT_TRUE(msg->IsSubscribed("TSMSG", "9801-2"));
  EXPECT_FALSE(msg->IsSubscribed("TSALL", "9801-2")) << "the special channel has no message of its own";
  ASSERT_TRUE(msg->Connect(1, 1));
  EXPECT_EQ(names(), (Names{"TSALL", "TSMSG", "TSMSG2"})) << "a width of 0 names no special channel";
  ASSERT_TRUE(msg->Connect(0, 0));
  EXPECT_EQ(names(), (Names{"TSMSG2"}));

  ASSERT_TRUE(msg->AttachTradeService("TS1"));
  EXPECT_EQ(names(), (Names{"TSMSG", "TSMSG2"}));
  EXPECT_EQ(msg->GetRefCount("TSMSG", "9801-1"), 1);
  ASSERT_TRUE(msg->Connect(0, 0));
  ASSERT_TRUE(msg->Connect(0, 1));
  EXPECT_EQ(msg->GetChannelCount(), 0);

  msg->TermPre();
  msg->TermPos();
  YorvMFini();
  msg.reset();
  DealMgrStop();
  YorvPFini();
  VornLogout(nullptr);
  VornFini();
  notify.DestroyWindow();
  session.DestroyWindow();
}

}  // namespace
