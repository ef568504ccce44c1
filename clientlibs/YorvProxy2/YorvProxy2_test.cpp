/*
 * Runs the trade API against a simulated brokerage server in the same process, so orders, queries,
 * logins, signatures and pushed notices are checked through the public calls. The fixture starts
 * the server, writes a service file holding its addresses, opens the API on a hidden window and
 * keeps a counted service object. Requests run away from the test's thread and report by window
 * message, so a test must pump messages until the expected one is in the shared list of seen
 * messages. Tests place orders and fills either through the API or straight on the server's books,
 * then compare what the API tells. Results, requests, parameters and typed sets are counted and
 * must be released by whoever got them. The last tests need no server and feed kept XML or plain
 * values to the API.
 */
#include "clientlibs/YorvProxy2/YorvProxy2.h"

#include <chrono>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/YorvProxy2/TSEngine.h"
#include "platform/user/message.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/push/PushServer.h"

namespace {

// Message number that Run puts into its notify. It comes back with the notify's context pointer as
// LPARAM, which is how Run tells its own request's end from others.
constexpr UINT kDone = 0x539;

// Gives the key file's path below GOX_SOURCE_DIR, or below the parent of the working directory
// when that variable is not set. The simulated server and the service file both use this path, so
// both sides of the connection work from the same keys.
std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
}

// A window message as it arrived, not yet decoded. For a trade notice w is the notice kind and l
// is what YorvGetNotify takes, and that can be read once, so whoever decodes an entry has to keep
// the copy.
struct Seen {
  UINT msg;
  WPARAM w;
  LPARAM l;
};
// Global because a window procedure has no way to reach the fixture. It needs no lock: the
// procedure runs on the thread that created the window, which is the thread that pumps and reads
// the list. SetUp empties it so that no test sees the messages of the one before.
std::vector<Seen> g_seen;

// Records the two kinds of message the tests wait for and does nothing else with them. Decoding is
// left to the tests, since some check the raw order of messages or a second read of the same
// notice.
LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kDone || m == WM_YORV_TRADE_NOTIFY) {
    g_seen.push_back({m, w, l});
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class TradeApi : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "TradeApiTestWnd";
    // The return value is not looked at: the class name stays registered in the process after the
    // first test, so later calls find it taken. Whether the class is usable shows in the window
    // check below.
    RegisterClassA(&wc);
    wnd_ = CreateWindowExA(0, "TradeApiTestWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd_, nullptr);
    g_seen.clear();
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    // The server has to run before WriteServices, which asks it for the query and trade addresses
    // it puts into the service file.
    ASSERT_TRUE(server_->Start());
    // The server's login accounts and the ledger's accounts are separate. This entry lets A123 log
    // in with its password, branch and customer number, while the ledger entry below gives it
    // cash, and the later holding gives it stock.
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    sim::BrokerageLedger& books = server_->Ledger();
    books.AddAccount("A123", "Wang", 1000000, "BANK-1");
    books.AddStock("2330", "TSMC", 580.0);
    // These 2000 shares are the single record the holding query expects, and the stock that a
    // later test sells one lot of.
    books.SetHolding("A123", "2330", 0, 2000, 500.0);
    // An interval of 50 ms lets the tests that wait for timed pushes finish quickly. Tests that
    // must prove a push did not wait for the timer reopen the API with a far longer one.
    WriteServices("TradeSvc.xml", 50);
    ASSERT_TRUE(YorvPInit(wnd_, "TradeSvc.xml", 1));
    ts_ = YorvPGetTSObject("BRK");
    ASSERT_NE(ts_, nullptr);
  }
  // Closes in the reverse order of SetUp: the API goes while the server can still answer it, and
  // the window goes last because it is where notices are delivered. ts_ is null here when a test
  // released it itself.
  void TearDown() override {
    if (ts_) ts_->Release();
    YorvPFini();
    server_->Stop();
    DestroyWindow(wnd_);
  }
  // Writes two services: BRK with full settings and the given push interval, and SEC with empty
  // settings, which shows that a service without addresses is still listed. The stream closes when
  // the function returns, so the file is complete before YorvPInit reads it by its bare name from
  // the data root.
  void WriteServices(const char* name, int pushMs) {
    std::ofstream out(GetDataRoot() + "/" + name);
    out << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='" << pushMs
        << "'><TSInitData><StockServer>" << server_->ServerUrl("query") << "</StockServer><StockServerForTrade>"
        << server_->ServerUrl("trade") << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << KeyFile()
        << "</KeyFile></TSInitData></Service><Service TSID='SEC' Name='Second'><TSInitData/></Service>"
        << "</TradeServices>";
  }
  // Serves messages until pred holds (bounded, so a lost message fails the test; the bound is a
  // safeguard far above what a loaded machine takes).
  template <class P>
  bool PumpUntil(P pred) {
    // The predicate is asked again after it first held, once more for the return value, so it must
    // stay true. Predicates that take messages out of g_seen therefore add them to a list of their
    // own and count that, instead of counting what is new.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60); std::chrono::steady_clock::now() < end && !pred();) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      // Asking straight after the dispatch spares the sleep when the awaited message was in this
      // batch. The sleep otherwise keeps the loop from using a whole processor while the workers
      // run.
      if (pred()) break;
      Sleep(1);
    }
    return pred();
  }
  // Describes the fixture's stock account as a caller would after a login. The trade id is the
  // branch and the account joined by a hyphen, B01-A123, and notices name the account in that
  // form. Tests for futures or Hong Kong accounts take this record and change Type to 2 or 3, some
  // the trade id as well.
  YorvP_ACCOUNT_INFO Account(const char* password = "pw1") {
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
    YorvCopyField(a.UID, sizeof a.UID, "C01");
    YorvCopyField(a.Password, sizeof a.Password, password);
    return a;
  }
  // Runs a request to its end through 0x539; its result (counted) or null.
  ITSResult* Run(ITSRequest* request) {
    // Only the address of this variable matters, as a token that comes back in the LPARAM. It is a
    // local, so the function has to stay here until the message came or the wait ran out.
    int context = 0;
    YorvP_NOTIFY notify{wnd_, kDone, &context};
    // Two calls of Run may well have their context at the same stack address. Looking only at
    // messages from this position on keeps the end of an earlier request from being taken for this
    // one. The list must not be cleared while the wait lasts.
    size_t before = g_seen.size();
    EXPECT_GE(request->Start(&notify), 0);
    bool done = PumpUntil([&] {
      for (size_t i = before; i < g_seen.size(); ++i)
        if (g_seen[i].msg == kDone && g_seen[i].l == reinterpret_cast<LPARAM>(&context)) return true;
      return false;
    });
    EXPECT_TRUE(done);
    ITSResult* result = nullptr;
    // GetResult says no when the request ended without a result, and the caller then gets null.
    // The request itself is not released here, so callers still release both the request and the
    // result.
    if (!request->GetResult(&result)) return nullptr;
    return result;
  }
  // Logs in by the second way of running a request: Call with a tracker, whose Wait replaces the
  // message pump of Run. The typed login is returned with its own count, so it stays valid after
  // the plain result and the request are released below, and the caller releases it. It is null
  // when there was no result to read.
  ITSResultLogin* Login(const char* id, const char* password) {
    YorvP_LOGIN_INFO info{};
    info.SessionFlag = 1;
    YorvCopyField(info.BranchID, sizeof info.BranchID, "B01");
    YorvCopyField(info.LoginID, sizeof info.LoginID, id);
    YorvCopyField(info.Password, sizeof info.Password, password);
    ITSRequest* request = nullptr;
    EXPECT_TRUE(YorvPRequest_Login(ts_, &request, &info));
    CRequestTracker tracker;
    EXPECT_TRUE(tracker.Init(wnd_, 1));
    EXPECT_GE(request->Call(tracker.GetNotify()), 0);
    int status = 99;
    EXPECT_TRUE(tracker.Wait(request, 120, &status));
    EXPECT_EQ(status, REQUEST_COMPLETED);
    ITSResult* result = nullptr;
    ITSResultLogin* login = nullptr;
    if (request->GetResult(&result)) {
      EXPECT_TRUE(YorvPResult_Login(result, &login));
      result->Release();
    }
    request->Release();
    tracker.Fini();
    return login;
  }

  HWND wnd_ = nullptr;
  std::unique_ptr<sim::BrokerageServer> server_;
  // A counted reference. A test that releases it must also set it to null, or TearDown would
  // release it a second time.
  ITSObject* ts_ = nullptr;
};

TEST_F(TradeApi, ServicesOfTheServiceFile) {
  ASSERT_EQ(YorvPGetTSCount(), 2);
  YorvP_TSINFO info{};
  // Services are counted from zero in the order of the file, so index 1 is SEC and both 2 and -1
  // are outside the list.
  ASSERT_TRUE(YorvPGetTSInfo(1, &info));
  EXPECT_STREQ(info.TSID, "SEC");
  EXPECT_STREQ(info.Name, "Second");
  EXPECT_FALSE(YorvPGetTSInfo(2, &info));
  EXPECT_FALSE(YorvPGetTSInfo(-1, &info));
  YorvP_TSCONFIG config{};
  ASSERT_TRUE(ts_->GetConfig(&config));
  EXPECT_STREQ(config.ServerHost, server_->BaseUrl().substr(7).c_str());
  // The path comes from the query address of the service file, not from the trade address beside
  // it.
  EXPECT_STREQ(config.ServerPath, "/query/");
  EXPECT_EQ(YorvPGetTSObject("NONE"), nullptr);
  // A missing or empty file fails and leaves no service.
  YorvPFini();
  EXPECT_FALSE(YorvPInit(wnd_, "Missing.xml", 1));
  // The stream is a temporary and closes at the end of this statement, so the file is on disk
  // before the next line tries to load it. Its root element is valid but holds no service, which
  // must count as a failure too.
  std::ofstream(GetDataRoot() + "/Empty.xml") << "<TradeServices/>";
  EXPECT_FALSE(YorvPInit(wnd_, "Empty.xml", 1));
  EXPECT_EQ(YorvPGetTSCount(), 0);
  // The object is released only now, after the API was closed: a counted reference outlives the
  // list it came from. TearDown will call YorvPFini once more on the closed API.
  ts_->Release();
  ts_ = nullptr;
}

// The lot-size interface handed to the trade API is what the loaded library's provider asks,
// with the library's context passed through; without one, and once the trade API is closed
// (its owner may end then), the library counts 1000 shares a lot.
TEST_F(TradeApi, TheLibraryAsksTheLotSizeInterfaceItWasHanded) {
  // Keeps what it was asked with, so the test can tell that the symbol and the context pointer
  // came through unchanged. Its answer of 2000 differs from the default of 1000, which shows who
  // answered.
  struct Lots : IYorvLotSize {
    std::string symbol;
    void* context = nullptr;
    int GetLotSize(const char* s, void* c) override {
      symbol = s ? s : "";
      context = c;
      return 2000;
    }
  } lots;
  int context = 0;
  EXPECT_EQ(TSEngine::LotSize("2317", &context), 1000);
  SetIYorvLotSize(&lots);
  EXPECT_EQ(TSEngine::LotSize("2317", &context), 2000);
  EXPECT_EQ(lots.symbol, "2317");
  EXPECT_EQ(lots.context, &context);
  // A new service file keeps it; closing the trade API drops it.
  ASSERT_TRUE(YorvPInit(wnd_, "TradeSvc.xml", 1));
  EXPECT_EQ(TSEngine::LotSize("2317", &context), 2000);
  SetIYorvLotSize(nullptr);
  EXPECT_EQ(TSEngine::LotSize("2317", &context), 1000);
  SetIYorvLotSize(&lots);
  YorvPFini();
  EXPECT_EQ(TSEngine::LotSize("2317", &context), 1000);
  // Opens the API again without handing the interface over, so it no longer points at the local
  // object when the test ends, and TearDown finds an open API to close.
  ASSERT_TRUE(YorvPInit(wnd_, "TradeSvc.xml", 1));
}

// An order in whole lots reaches the library's lot conversion for its symbol: the library builds
// its records only into the record list each call is given. The call frees them again (the
// sanitized run fails on a record left behind).
TEST_F(TradeApi, AnOrderInLotsAsksTheLotSizeOfItsSymbol) {
  // Keeps a list instead of the last symbol, because the test has to see both that it was asked
  // exactly once and that a later order did not ask again.
  struct Lots : IYorvLotSize {
    std::vector<std::string> asked;
    int GetLotSize(const char* s, void* c) override {
      asked.push_back(s ? s : "");
      EXPECT_NE(c, nullptr);
      return 2000;
    }
  } lots;
  SetIYorvLotSize(&lots);
  YorvP_ACCOUNT_INFO a = Account();
  auto order = [&](const char* tradeKind) {
    ITSParam* row = YorvPCreateTSParam();
    // The values are read by position: 1 is the trade kind, 3 the side, where "1" comes back as B
    // in a notice, 4 the symbol, 5 the quantity, 6 the price type and 7 the price. Empty places
    // still have to be added, or the later ones would move.
    for (const char* v : {"", tradeKind, "0", "1", "2330", "3", "L", "580", "", "", "", "", "0"}) row->AddText(v);
    ITSRequest* request = nullptr;
    EXPECT_TRUE(YorvPRequest_Order(ts_, &request, row));
    // The row can go as soon as the request exists; the request does not need the caller's count
    // on it.
    row->Release();
    // The check above does not stop the test when it fails, and an assertion that returns would
    // leave only this lambda. Without this return a failed creation would be followed by calls on
    // a null pointer.
    if (!request) return;
    request->AddAccount(&a);
    request->SetCASign("c1", "c2", "c5", "SIGNATURE-TEXT", "c3");
    ITSResult* result = Run(request);
    EXPECT_NE(result, nullptr);
    if (result) result->Release();
    request->Release();
  };
  order("0");  // cash in lots
  EXPECT_EQ(lots.asked, (std::vector<std::string>{"2330"}));
  order("4");  // odd lots: counted in shares already
  // The size is still the one entry from the first order, so the odd-lot order added no question.
  EXPECT_EQ(lots.asked.size(), 1u);
  // The interface is a local and the API stays open until TearDown, so the pointer must be taken
  // back before the function ends.
  SetIYorvLotSize(nullptr);
}

TEST_F(TradeApi, LoginChecksIdAndPasswordWithTheBrokerage) {
  // Code only separates accepted (0) from refused (not 0), as the check below compares just that.
  // The exact reason is in the error text: 9005 for a wrong password and 9004 for an id the
  // brokerage does not know.
  struct Case {
    const char* id;
    const char* password;
    int code;
    const char* errCode;
  } cases[] = {{"A123", "pw1", 0, ""}, {"A123", "wrong", 1, "9005"}, {"Z999", "pw1", 1, "9004"}};
  // Sets the message channel that the brokerage's login answers name. The server, port, id and
  // name come back as given, while the key is the account itself, A123.
  server_->SetMessageChannel({"127.0.0.1", 4567, "SIMPUSH", "Push"});
  for (const Case& c : cases) {
    ITSResultLogin* login = Login(c.id, c.password);
    // A refused login is still an answer: it gives a typed login with a code and no accounts, not
    // a null pointer.
    ASSERT_NE(login, nullptr) << c.id;
    EXPECT_EQ(login->GetLoginCode() != 0, c.code != 0) << c.id;
    EXPECT_STREQ(login->GetErrCode(), c.errCode) << c.id;
    if (c.code == 0) {
      // The login's own trade id is the bare account id, while the account inside it carries the
      // branch as well, B01-A123.
      EXPECT_STREQ(login->GetTradeID(), "A123");
      ASSERT_EQ(login->GetAccCount(), 1);
      YorvP_ACCOUNT_INFO a{};
      ASSERT_TRUE(login->GetAccount(0, &a));
      EXPECT_STREQ(a.TradeID, "B01-A123");
      EXPECT_STREQ(a.Password, "");  // the answer never carries the password back
      // The account's message channel, as the brokerage names it.
      EXPECT_STREQ(a.MsgSvr, "127.0.0.1");
      EXPECT_EQ(a.MsgPort, 4567);
      EXPECT_STREQ(a.MsgID, "SIMPUSH");
      EXPECT_STREQ(a.MsgKey, "A123");
      EXPECT_STREQ(a.MsgSvrName, "Push");
      EXPECT_GT(login->GetServerTime(), 0);
    } else {
      EXPECT_EQ(login->GetAccCount(), 0);
    }
    login->Release();
  }
}

// The holder's futures and Hong Kong accounts that the brokerage names come with the login as
// accounts of their own kinds (2 and 3), after the stock account.
TEST_F(TradeApi, TheLoginGivesTheHoldersFuturesAndHongKongAccounts) {
  // This is the id SetUp already added. The later entry is the one the login sees, so the same id
  // and password now bring three accounts instead of one.
  sim::BrokerageAccount holder{"A123", "pw1", "B01", "C01", "name"};
  holder.futuresAccount = "F01-A123";
  holder.foreignAccount = "H01-A123";
  server_->AddAccount(holder);
  ITSResultLogin* login = Login("A123", "pw1");
  ASSERT_NE(login, nullptr);
  ASSERT_EQ(login->GetLoginCode(), 0);
  // Both the kinds and their order are checked: the stock account stays at index 0, where a caller
  // that knows only stock accounts finds it.
  const std::pair<int, const char*> want[] = {{1, "B01-A123"}, {2, "F01-A123"}, {3, "H01-A123"}};
  ASSERT_EQ(login->GetAccCount(), 3);
  for (int i = 0; i < 3; ++i) {
    YorvP_ACCOUNT_INFO a{};
    ASSERT_TRUE(login->GetAccount(i, &a));
    EXPECT_EQ(a.Type, want[i].first) << i;
    EXPECT_STREQ(a.TradeID, want[i].second) << i;
    EXPECT_STREQ(a.UID, "A123") << i;
  }
  // The login brings the service's trade dates of both sessions, as the trade-date request does.
  YorvP_TDATE_ANSWER dates;
  ASSERT_TRUE(login->GetTDates(&dates));
  EXPECT_GT(dates.serverTime, 0);
  // One entry for each session. The key stands both beside the record and inside it, and the loop
  // checks that the two agree.
  ASSERT_EQ(dates.dates.size(), 2u);
  EXPECT_EQ(dates.accDates.size(), 2u);
  for (const auto& [key, t] : dates.dates) {
    EXPECT_EQ(t.reqKey, key);
    EXPECT_GT(t.dateNext, t.date);
  }
  EXPECT_FALSE(login->GetTDates(nullptr));
  login->Release();
}

// A Hong Kong account's query by its page name runs that page and its result is named as the
// Hong Kong form; a name the brokerage's pages cannot have is refused before it goes.
TEST_F(TradeApi, AHongKongQueryByItsPageName) {
  ITSRequest* request = nullptr;
  // These fail when the request is made, so no request object comes back that would have to be
  // released.
  EXPECT_FALSE(YorvPRequest_MIXHKQueryData(ts_, &request, "e HK", nullptr));
  EXPECT_FALSE(YorvPRequest_MIXHKQueryData(ts_, &request, "", nullptr));
  ITSParam* param = YorvPCreateTSParam();
  param->AddText("SEHK");
  param->AddText("HKD");
  ASSERT_TRUE(YorvPRequest_MIXHKQueryData(ts_, &request, "eHKBankBalance", param));
  param->Release();
  YorvP_ACCOUNT_INFO a = Account();
  // The kind of the account has to fit the query. Only Type changes here; the trade id stays that
  // of the fixture's stock account.
  a.Type = 3;
  ASSERT_GE(request->AddAccount(&a), 0);
  ITSResult* result = Run(request);
  request->Release();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetResultCode(), 0) << result->GetCodeMessage();
  // The name is that of the general Hong Kong query and not of the page. Which page really ran can
  // be seen only in what the server received, which is checked below.
  EXPECT_EQ(result->GetRequestName(), "MIXHKQueryData");
  EXPECT_NE(std::string(result->GetXml()).find("<Result"), std::string::npos) << result->GetXml();
  const std::optional<sim::BrokerageRequest> last = server_->LastRequest();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->page, "eHKBankBalance");
  result->Release();
}

// Walks the library's own table, so a pair added there is tested without a change here. Requests
// are made by name with no parameters, which means each pair has to cope with missing ones, and
// the brokerage has to answer its page without a failure.
TEST_F(TradeApi, EveryPairOfTheTableRoundTrips) {
  YorvP_ACCOUNT_INFO a = Account();
  int count = 0;
  const YorvPPair* table = YorvPPairTable(&count);
  // Guards against an empty or cut table, with which the loop below would pass without testing
  // much.
  ASSERT_GT(count, 20);
  for (int i = 0; i < count; ++i) {
    ITSRequest* request = nullptr;
    ASSERT_TRUE(YorvPRequestByName(table[i].name, ts_, &request, nullptr)) << table[i].name;
    EXPECT_STREQ(request->GetName(), table[i].name);
    // AddAccount answers the position of the account, so the first one gives 0. A refused account
    // gives -1.
    ASSERT_EQ(request->AddAccount(&a), 0);
    int id1 = 0, id2 = 0;
    request->GetIds(&id1, &id2);
    // The second id packs the market and the command into one number: market 2 with command 21 is
    // 2021. This works as long as commands stay below 1000. The first id is not fixed by the pair
    // and is not checked here.
    EXPECT_EQ(id2, table[i].market * 1000 + table[i].command);
    ITSResult* result = Run(request);
    ASSERT_NE(result, nullptr) << table[i].name;
    EXPECT_GE(result->GetResultCode(), 0) << table[i].name << " " << result->GetXml();
    EXPECT_STREQ(result->GetRequestName(), table[i].name);
    // The request reached the service command of its line.
    auto last = server_->LastRequest();
    ASSERT_TRUE(last.has_value());
    // Pages that carry the account in u0 must carry this one. A page without that parameter passes
    // through the default value.
    EXPECT_EQ(last->Param("u0").value_or("A123"), "A123") << table[i].name;
    result->Release();
    request->Release();
  }
  // A result is read only by the function of its own pair.
  ITSRequest* request = nullptr;
  ASSERT_TRUE(YorvPRequest_QueryHolding(ts_, &request));
  request->AddAccount(&a);
  ITSResult* result = Run(request);
  ASSERT_NE(result, nullptr);
  // The array holds plain pointers to records that belong to the result, so they are read before
  // the result is released.
  CPtrArray records;
  EXPECT_FALSE(YorvPResult_QueryAll(result, &records));
  ASSERT_TRUE(YorvPResult_QueryHolding(result, &records)) << result->GetXml();
  ASSERT_EQ(records.GetSize(), 1);
  EXPECT_STREQ(static_cast<YorvP_RECORD*>(records[0])->Field(1), "2330");
  result->Release();
  request->Release();
}

TEST_F(TradeApi, TradeDatesOfANodeKeyComeWithTheServerTime) {
  YorvP_ACCOUNT_INFO a = Account();
  // Key 1 or 2 asks for the dates of one session and gives one entry. Key 0 asks for both and
  // gives two.
  struct Case {
    int key;
    size_t dates;
  } cases[] = {{1, 1}, {2, 1}, {0, 2}};
  for (const Case& c : cases) {
    YorvP_TDATE_Param param;
    param.nKey = c.key;
    ITSRequest* request = nullptr;
    ASSERT_TRUE(YorvPRequest_TDate(ts_, &request, &param));
    request->AddAccount(&a);
    ITSResult* result = Run(request);
    ASSERT_NE(result, nullptr);
    YorvP_TDATE_ANSWER answer;
    ASSERT_TRUE(YorvPResult_TDate(result, &answer)) << result->GetXml();
    EXPECT_GT(answer.serverTime, 0);
    ASSERT_EQ(answer.dates.size(), c.dates) << c.key;
    ASSERT_EQ(answer.accDates.size(), c.dates) << c.key;
    for (const auto& [key, t] : answer.dates) {
      if (c.key) {
        EXPECT_EQ(key, c.key);
      }
      EXPECT_EQ(t.reqKey, key);
      EXPECT_GT(t.dateNext, t.date);
      EXPECT_LT(t.dateLast, t.date);
      // The next date takes effect after the server's now, within a few days.
      EXPECT_GT(t.timeNext, answer.serverTime);
      // The bound is four days, 345600 seconds, which leaves room for a weekend between two trade
      // dates while still catching a date in the wrong year or a time in the wrong unit.
      EXPECT_LT(t.timeNext - answer.serverTime, 4 * 86400);
    }
    // The account dates run parallel to the service dates, entry by entry, and here they name the
    // same day.
    EXPECT_EQ(answer.accDates[0].second.date, answer.dates[0].second.date);
    CPtrArray records;
    EXPECT_FALSE(YorvPResult_QueryAll(result, &records)) << "read only as trade dates";
    result->Release();
    request->Release();
  }
}

// A plug-in that cannot sign, with its reason.
class RefusingPlugin final : public ICAPlugin {
 public:
  // Sets the out pointer to null along with the error, as COM asks, so a caller that ignores the
  // return value does not use a stray pointer.
  HRESULT QueryInterface(const GUID&, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts, because the object lives on the test's stack and must not delete itself when a
  // caller releases it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  // Starting succeeds, so the failure the test sees comes from the signing itself and not from a
  // plug-in that could not be opened.
  BOOL Init(LPCSTR) override { return TRUE; }
  BOOL SignWithCallback(LPCSTR, LPCSTR, LPCSTR, ISignSource*, CString*, char**) override { return FALSE; }
  BOOL Invoke(LPCSTR, LPCSTR) override { return FALSE; }
  BOOL SignData(LPCSTR, LPCSTR, LPCSTR, LPCSTR, char**) override { return FALSE; }
  // Has an error to tell only while reason holds text: then it answers TRUE with the code -4. With
  // an empty reason it answers FALSE and 0, which makes the request fall back to its own words.
  BOOL GetLastError(CString* text, int* code) override {
    if (text) *text = reason;
    if (code) *code = reason.IsEmpty() ? 0 : -4;
    return !reason.IsEmpty();
  }
  void ResetStrings() override {}
  BOOL WebCAInfo(WebCAInfoRequest*) override { return FALSE; }
  CString reason;
};

TEST_F(TradeApi, ASignatureThePlugInRefusesKeepsThePlugInsReason) {
  ITSParam* row = YorvPCreateTSParam();
  row->AddText("D0001");
  row->AddText("login D0001");
  ITSRequest* request = nullptr;
  ASSERT_TRUE(YorvPRequest_CASignCheck(ts_, &request, row));
  row->Release();
  RefusingPlugin plugin;
  plugin.reason = "wrong password(5071)";
  EXPECT_FALSE(request->SignWith(&plugin, "D0001", "bad", "login D0001"));
  EXPECT_EQ(request->GetErrorText(), "wrong password(5071)");
  // The same request is tried again without a reason. The new text must replace the first one; the
  // old reason must not stay behind.
  plugin.reason.Empty();
  EXPECT_FALSE(request->SignWith(&plugin, "D0001", "bad", "login D0001"));
  EXPECT_EQ(request->GetErrorText(), "the plug-in did not sign") << "no reason given";
  request->Release();
}

TEST_F(TradeApi, RequestsThatCannotRunOrWereCancelled) {
  ITSRequest* request = nullptr;
  // None of these three gives a request: there is no service, no pair of that name, or no query
  // named.
  EXPECT_FALSE(YorvPRequest_QueryAll(nullptr, &request));
  EXPECT_FALSE(YorvPRequestByName("NoSuchPair", ts_, &request, nullptr));
  EXPECT_FALSE(YorvPRequest_MIXQueryData(ts_, &request, 0, nullptr));
  YorvP_ACCOUNT_INFO unfilled{};
  unfilled.Type = -1;
  ASSERT_TRUE(YorvPRequest_QueryAll(ts_, &request));
  // An account whose Type was left at -1 counts as not filled in and is refused like a null
  // pointer. The request stays usable, and a proper account is added to it afterwards.
  EXPECT_EQ(request->AddAccount(&unfilled), -1);
  EXPECT_EQ(request->AddAccount(nullptr), -1);
  YorvP_ACCOUNT_INFO a = Account();
  request->AddAccount(&a);
  // Cancelled before it ran: nobody is told and there is no result.
  request->Cancel();
  CRequestTracker tracker;
  ASSERT_TRUE(tracker.Init(wnd_, 1));
  // Starting a cancelled request is accepted; the cancel shows only in that it never gives a
  // result. A second start is refused whatever became of the first.
  ASSERT_GE(request->Call(tracker.GetNotify()), 0);
  EXPECT_EQ(request->Call(tracker.GetNotify()), -1);  // started once only
  // Serves as a marker in the worker's queue. There is no message to wait for from a cancelled
  // request, so the test runs a later one to its end and knows from that the cancelled one was
  // dealt with.
  ITSRequest* probe = nullptr;
  ASSERT_TRUE(YorvPRequest_Quota(ts_, &probe));
  probe->AddAccount(&a);
  ITSResult* after = Run(probe);  // the worker runs in order: the cancelled one is over
  ASSERT_NE(after, nullptr);
  after->Release();
  ITSResult* result = nullptr;
  EXPECT_FALSE(request->GetResult(&result));
  probe->Release();
  request->Release();
  tracker.Fini();
}

// Orders are placed straight on the books, so their numbers are known without going through the
// API. Two of them are needed to show that asking for one does not bring the other.
TEST_F(TradeApi, OneOrderIsAskedByItsNumber) {
  YorvP_ACCOUNT_INFO a = Account();
  std::vector<std::string> numbers;
  for (const char* price : {"579", "578"}) {
    sim::LedgerOrderRequest o;
    o.aid = "A123";
    o.tt = "0";
    o.ot = "0";
    o.bs = "B";
    o.stock = "2330";
    o.quantity = "1";
    o.priceType = "L";
    o.price = price;
    sim::LedgerResult placed = server_->Ledger().PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.message;
    // Placing an order gives the row's id, while the number that users see is a column of that
    // row, so it is looked up by the id.
    numbers.push_back(server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"]);
  }
  // Fills the second order completely, 1 lot being 1000 shares, and leaves the first one working.
  // Both states must be found by number.
  ASSERT_TRUE(server_->Ledger().Fill(numbers[1], 1000, 578.0).ok());
  const struct {
    std::string number;
    BOOL answered;
    int records;
  } cases[] = {{numbers[1], TRUE, 1}, {numbers[0], TRUE, 1}, {"Z9999", TRUE, 0}, {"", FALSE, 0}};
  // An unknown number is a good question with an empty answer: the call succeeds and there are no
  // records. An empty number is refused before there is any result, so that case has nothing to
  // release.
  for (const auto& c : cases) {
    YorvP_QUERYORDERNO_INFO info{};
    info.Flag = 1;
    YorvCopyField(info.OrderNo, sizeof info.OrderNo, c.number.c_str());
    ITSResult* result = nullptr;
    // This form waits for the answer and returns it directly, with no window message, so no
    // pumping is needed.
    ASSERT_EQ(YorvPGet_QueryOrderMatch2(ts_, &a, &info, &result), c.answered) << c.number;
    if (!c.answered) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    CPtrArray records;
    ASSERT_TRUE(YorvPResult_QueryAll(result, &records)) << result->GetXml();
    ASSERT_EQ(records.GetSize(), c.records) << c.number;
    if (c.records == 1) {
      const auto* rec = static_cast<const YorvP_RECORD*>(records[0]);
      // In the records of the stock order list the order number is field 8. The futures list has
      // it in field 3 and the answer to a new order in field 1.
      EXPECT_EQ(std::string(rec->Field(8).GetString()), c.number);
    }
    result->Release();
  }
}

// An entry of a notice that names several orders: each order asked by its key, the service's
// id of it; an unknown key answers no record, an empty one is no question.
TEST_F(TradeApi, OneOrderIsAskedByItsKey) {
  YorvP_ACCOUNT_INFO a = Account();
  std::vector<std::string> keys, numbers;
  for (const char* price : {"579", "578"}) {
    sim::LedgerOrderRequest o;
    o.aid = "A123";
    o.tt = "0";
    o.ot = "0";
    o.bs = "B";
    o.stock = "2330";
    o.quantity = "1";
    o.priceType = "L";
    o.price = price;
    sim::LedgerResult placed = server_->Ledger().PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.message;
    // The key is the row id of the order as text, which is a different value from the order number
    // checked in the answer.
    keys.push_back(std::to_string(placed.id));
    numbers.push_back(server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {keys.back()})[0]["order_no"]);
  }
  const struct {
    std::string key, number;
    BOOL answered;
    // The key 99999 is far above the ids of the two orders placed here, so it stands for an order
    // that does not exist.
    int records;
  } cases[] = {{keys[1], numbers[1], TRUE, 1}, {keys[0], numbers[0], TRUE, 1}, {"99999", "", TRUE, 0}, {"", "", FALSE, 0}};
  for (const auto& c : cases) {
    YorvP_QUERYOID_INFO info{};
    info.Flag = 1;
    YorvCopyField(info.OrderKey, sizeof info.OrderKey, c.key.c_str());
    ITSResult* result = nullptr;
    ASSERT_EQ(YorvPGet_QueryOrderMatch(ts_, &a, &info, &result), c.answered) << c.key;
    if (!c.answered) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    CPtrArray records;
    ASSERT_TRUE(YorvPResult_QueryAll(result, &records)) << result->GetXml();
    ASSERT_EQ(records.GetSize(), c.records) << c.key;
    if (c.records == 1) {
      EXPECT_EQ(std::string(static_cast<const YorvP_RECORD*>(records[0])->Field(8).GetString()), c.number);
    }
    result->Release();
  }
}

// A futures order asked alone, by its number or by its key: the other order of the day stays out,
// an unknown one answers no record, an empty one is no question.
TEST_F(TradeApi, OneFuturesOrderIsAskedByItsNumberOrItsKey) {
  YorvP_ACCOUNT_INFO futures = Account();
  futures.Type = 2;
  YorvCopyField(futures.TradeID, sizeof futures.TradeID, "F01-A123");
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  // The futures books are separate from the stock books: they need their own contract and their
  // own entry for A123 before an order can be placed.
  books.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  books.AddAccount("A123", 5000000, "");
  std::vector<std::string> keys, numbers;
  for (const char* price : {"22010", "22020"}) {
    sim::FuturesOrderRequest o;
    o.aid = "A123";
    o.productType = "0";
    o.comm = "TXFA7";
    o.bs = "S";
    o.priceType = "L";
    o.price = price;
    o.quantity = "1";
    o.offset = "0";
    const sim::LedgerResult placed = books.PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.message;
    keys.push_back(std::to_string(placed.id));
    numbers.push_back(books.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {keys.back()})[0]["order_no"]);
  }
  // byKey chooses the call and the record type, asked is what is sent and number is the order
  // expected in the answer. Keeping both ways in one table holds them to the same rules for an
  // empty question.
  const struct {
    bool byKey;
    std::string asked, number;
    BOOL answered;
    int records;
  } cases[] = {{true, keys[1], numbers[1], TRUE, 1}, {true, keys[0], numbers[0], TRUE, 1}, {true, "99999", "", TRUE, 0},
               {true, "", "", FALSE, 0},           {false, numbers[1], numbers[1], TRUE, 1}, {false, "", "", FALSE, 0}};
  for (const auto& c : cases) {
    // Names the case in the messages of the checks below, which do not print it themselves.
    SCOPED_TRACE((c.byKey ? "key " : "number ") + c.asked);
    ITSResult* result = nullptr;
    BOOL answered = FALSE;
    if (c.byKey) {
      YorvP_TFX_QUERYOID_INFO info{};
      info.Flag = 1;
      YorvCopyField(info.OrderKey, sizeof info.OrderKey, c.asked.c_str());
      answered = YorvPGet_TFXQueryOrderMatch(ts_, &futures, &info, &result);
    } else {
      YorvP_TFX_QUERYORDERNO_INFO info{};
      info.Flag = 1;
      YorvCopyField(info.OrderNo, sizeof info.OrderNo, c.asked.c_str());
      answered = YorvPGet_TFXQueryOrderMatch2(ts_, &futures, &info, &result);
    }
    ASSERT_EQ(answered, c.answered);
    if (!c.answered) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    CPtrArray records;
    ASSERT_TRUE(YorvPResult_TFXQueryAll(result, &records)) << result->GetXml();
    ASSERT_EQ(records.GetSize(), c.records);
    if (c.records == 1) EXPECT_EQ(std::string(static_cast<const YorvP_RECORD*>(records[0])->Field(3).GetString()), c.number);
    result->Release();
  }
}

// A futures and options account is pushed from its own day on the futures pages: the holder's
// stock order is news of the stock account only, a futures order and its fill news of the
// futures account, each fill once.
TEST_F(TradeApi, AFuturesAccountsOrdersAndFillsArePushedAsItsOwn) {
  YorvP_ACCOUNT_INFO stock = Account();
  YorvP_ACCOUNT_INFO futures = Account();
  futures.Type = 2;
  YorvCopyField(futures.TradeID, sizeof futures.TradeID, "F01-A123");
  // Adding an account to the service object is what makes the API push its orders and fills. Both
  // accounts belong to the same holder, so a mix-up between them would show.
  ts_->AddAccount(&stock);
  ts_->AddAccount(&futures);
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  books.AddAccount("A123", 5000000, "");
  // The pushes' first look, which learns the day, ran before any request that came after it.
  ITSRequest* query = nullptr;
  ASSERT_TRUE(YorvPRequest_QueryAll(ts_, &query, nullptr));
  query->AddAccount(&stock);
  ITSResult* answered = Run(query);
  ASSERT_NE(answered, nullptr);
  answered->Release();
  query->Release();
  // Drops the message that ended the query, so that from here on only news of the orders below is
  // counted.
  g_seen.clear();
  std::vector<std::pair<int, YorvNotifyRecord>> got;
  // Moves the notices out of g_seen into got. They have to be kept because a notice can be read
  // once, and clearing the list keeps the next call from trying the same ones again.
  auto collect = [&] {
    for (const Seen& s : g_seen) {
      YorvNotifyRecord n{};
      int kind = 0;
      if (s.msg == WM_YORV_TRADE_NOTIFY && YorvGetNotify(s.l, &n, &kind)) got.emplace_back(kind, n);
    }
    g_seen.clear();
  };
  // Counts over all notices gathered so far, not only the latest batch. The totals below therefore
  // grow from step to step: the stock account's order notices go from 1 to 2 with the second order
  // and to 3 with the price change.
  auto seenOf = [&](const char* account, int kind) {
    int n = 0;
    for (const auto& g : got) n += g.first == kind && std::string(g.second.Account) == account;
    return n;
  };
  sim::LedgerOrderRequest buy;
  buy.aid = "A123";
  buy.tt = "0";
  buy.ot = "0";
  buy.bs = "B";
  buy.stock = "2330";
  buy.quantity = "1";
  buy.priceType = "L";
  buy.price = "580";
  const sim::LedgerResult bought = server_->Ledger().PlaceOrder(buy);
  ASSERT_TRUE(bought.ok());
  ASSERT_TRUE(PumpUntil([&] {
    collect();
    return seenOf("B01-A123", YORV_NOTIFY_ORDER) == 1;
  }));
  sim::FuturesOrderRequest o;
  o.aid = "A123";
  o.productType = "0";
  o.comm = "TXFA7";
  o.bs = "S";
  o.priceType = "L";
  o.price = "22010";
  // Two contracts, filled one at a time below. Both fills have the same price and quantity, so
  // they can be told apart only as separate fills, and merging equal ones would leave the count at
  // 1.
  o.quantity = "2";
  o.offset = "0";
  const sim::LedgerResult placed = books.PlaceOrder(o);
  ASSERT_TRUE(placed.ok()) << placed.message;
  const std::string no = books.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
  ASSERT_TRUE(PumpUntil([&] {
    collect();
    // Asks for at least one notice and leaves room for more, because only the fills of the futures
    // order must be counted exactly.
    return seenOf("F01-A123", YORV_NOTIFY_ORDER) >= 1;
  }));
  ASSERT_TRUE(books.Fill(no, 1, 22010).ok());
  ASSERT_TRUE(books.Fill(no, 1, 22010).ok());
  ASSERT_TRUE(PumpUntil([&] {
    collect();
    return seenOf("F01-A123", YORV_NOTIFY_FILL) >= 2;
  }));
  // Later looks bring no fill again: once another stock order's notice came, they have run.
  ASSERT_TRUE(server_->Ledger().PlaceOrder(buy).ok());
  ASSERT_TRUE(PumpUntil([&] {
    collect();
    return seenOf("B01-A123", YORV_NOTIFY_ORDER) == 2;
  }));
  EXPECT_EQ(seenOf("F01-A123", YORV_NOTIFY_FILL), 2) << "each fill told once";
  EXPECT_EQ(seenOf("B01-A123", YORV_NOTIFY_FILL), 0);
  // A working order's new price alone is told, with that price.
  ASSERT_TRUE(server_->Ledger().ChangeOrder("A123", "", std::to_string(bought.id), 2, "", "585", "", "").ok());
  ASSERT_TRUE(PumpUntil([&] {
    collect();
    return seenOf("B01-A123", YORV_NOTIFY_ORDER) == 3;
  })) << "a price change is pushed";
  double told = 0;
  // Goes through to the end, so the value left is that of the latest notice: 580 from the orders
  // placed first, then 585 from the change.
  for (const auto& g : got)
    if (g.first == YORV_NOTIFY_ORDER && std::string(g.second.Account) == "B01-A123") told = std::atof(g.second.Price);
  EXPECT_EQ(told, 585.0);
  for (const auto& g : got) {
    if (std::string(g.second.Account) == "F01-A123") {
      EXPECT_STREQ(g.second.Stock, "TXFA7");
      EXPECT_STREQ(g.second.BS, "S");
      EXPECT_STREQ(g.second.OrderNo, no.c_str());
    } else {
      EXPECT_STREQ(g.second.Stock, "2330") << "the stock account hears only its own orders";
    }
  }
}

TEST_F(TradeApi, AnOrderIsBookedPartlyFilledAndItsPushesComeInOrder) {
  YorvP_ACCOUNT_INFO a = Account();
  ts_->AddAccount(&a);  // a logged-in account: its orders and fills are pushed

  ITSParam* row = YorvPCreateTSParam();
  for (const char* v : {"", "0", "0", "1", "2330", "3", "L", "580", "", "", "", "", "0"}) row->AddText(v);
  ITSRequest* request = nullptr;
  ASSERT_TRUE(YorvPRequest_Order(ts_, &request, row));
  row->Release();
  request->AddAccount(&a);
  request->SetCASign("c1", "c2", "c5", "SIGNATURE-TEXT", "c3");
  // The order's push may be served in the same turn of the message loop as the request's own
  // end (a busy machine queues both): what came since before the request is kept.
  g_seen.clear();
  ITSResult* result = Run(request);
  ASSERT_NE(result, nullptr);
  CPtrArray records;
  ASSERT_TRUE(YorvPResult_Order(result, &records)) << result->GetXml();
  ASSERT_EQ(records.GetSize(), 1);
  // Copied into a string of its own, because the record belongs to the result that is released
  // next.
  CString orderNo = static_cast<YorvP_RECORD*>(records[0])->Field(1);
  ASSERT_FALSE(orderNo.IsEmpty());
  result->Release();
  request->Release();
  // Removes the message that ended the request and keeps any notice that already came with it. The
  // wait below can then simply look for a list that is not empty.
  std::erase_if(g_seen, [](const Seen& s) { return s.msg != WM_YORV_TRADE_NOTIFY; });

  // Decodes the notices now in g_seen but does not clear it. A second call on the same entries
  // would fail its kind check, since they can be read once, so callers clear the list in between.
  auto notices = [] {
    std::vector<std::pair<int, YorvNotifyRecord>> out;
    for (const Seen& s : g_seen) {
      if (s.msg != WM_YORV_TRADE_NOTIFY) continue;
      YorvNotifyRecord n{};
      int kind = 0;
      if (YorvGetNotify(s.l, &n, &kind)) out.emplace_back(kind, n);
      EXPECT_EQ(kind, static_cast<int>(s.w));
    }
    return out;
  };
  ASSERT_TRUE(PumpUntil([] { return !g_seen.empty(); }));
  // The raw message is kept beside the decoded record so that the test can try to read it a second
  // time.
  Seen firstSeen = g_seen[0];
  auto first = notices();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].first, YORV_NOTIFY_ORDER);
  EXPECT_STREQ(first[0].second.OrderNo, orderNo);
  EXPECT_STREQ(first[0].second.Stock, "2330");
  EXPECT_STREQ(first[0].second.TSID, "BRK");
  EXPECT_STREQ(first[0].second.BS, "B");
  EXPECT_STREQ(first[0].second.QtyDone, first[0].second.Qty) << "nothing cancelled";
  EXPECT_FALSE(YorvGetNotify(firstSeen.l, &first[0].second, &first[0].first));  // read once

  g_seen.clear();
  // Two fills of 1000 shares each against an order for 3 lots leave 1000 shares open, so the order
  // is partly filled. The prices differ so that their order can be checked.
  ASSERT_TRUE(server_->Ledger().Fill(static_cast<LPCSTR>(orderNo), 1000, 580.0).ok());
  ASSERT_TRUE(server_->Ledger().Fill(static_cast<LPCSTR>(orderNo), 1000, 579.5).ok());
  std::vector<std::pair<int, YorvNotifyRecord>> got;
  ASSERT_TRUE(PumpUntil([&] {
    auto more = notices();
    g_seen.clear();
    got.insert(got.end(), more.begin(), more.end());
    int fills = 0;
    for (auto& g : got) fills += g.first == YORV_NOTIFY_FILL;
    return fills >= 2;
  }));
  std::vector<std::string> fillPrices;
  long long lastSeq = 0;
  for (auto& g : got) {
    long long seq = std::atoll(g.second.Seq);
    // The sequence numbers start above 0 and rise across order and fill notices together, so a
    // receiver can put both kinds into one order by this number.
    EXPECT_GT(seq, lastSeq);
    lastSeq = seq;
    if (g.first == YORV_NOTIFY_FILL) {
      EXPECT_STREQ(g.second.OrderNo, orderNo);
      EXPECT_STREQ(g.second.Qty, "1000");
      EXPECT_STREQ(g.second.BS, "B");
      // Fifteen characters are a full date, a blank and a time, as in 20270104 093000.
      EXPECT_EQ(std::strlen(g.second.Time), 15u) << g.second.Time;
      fillPrices.push_back(g.second.Price);
    }
  }
  ASSERT_EQ(fillPrices.size(), 2u);
  EXPECT_EQ(std::atof(fillPrices[0].c_str()), 580.0);
  EXPECT_EQ(std::atof(fillPrices[1].c_str()), 579.5);

  // The log names the order but holds neither the password nor the signature.
  GoxLogFlushAll();
  std::string logText;
  for (const auto& entry : std::filesystem::directory_iterator(GetDataRoot() + "/LOG")) {
    // Takes only the log files whose names begin with this word; rfind with position 0 can match
    // nowhere else.
    if (entry.path().filename().string().rfind("Yorv", 0) != 0) continue;
    std::ifstream in(entry.path());
    logText += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The order must be found first. Without that, an empty or missing log would also pass the two
  // checks that follow for the password and the signature.
  EXPECT_NE(logText.find("Order #"), std::string::npos);
  EXPECT_NE(logText.find("2330"), std::string::npos);
  EXPECT_EQ(logText.find("pw1"), std::string::npos);
  EXPECT_EQ(logText.find("SIGNATURE-TEXT"), std::string::npos);
}

// An order placed through the library is pushed as the brokerage answered it, not up to an
// interval later: with pushes a quarter of an hour apart, the order's push still comes, and after
// the order's own answer.
TEST_F(TradeApi, AnOrderOfTheLibraryIsPushedWithoutWaitingForTheInterval) {
  // The interval is read from the service file, so the API is closed and opened again on another
  // file. The old object belongs to the closed API and is exchanged for a new one.
  ts_->Release();
  ts_ = nullptr;
  YorvPFini();
  // This is 900000 ms, while PumpUntil gives up after one minute. A push that arrives in time
  // therefore cannot come from the timer.
  WriteServices("TradeSvcSlow.xml", 15 * 60 * 1000);
  ASSERT_TRUE(YorvPInit(wnd_, "TradeSvcSlow.xml", 1));
  ts_ = YorvPGetTSObject("BRK");
  ASSERT_NE(ts_, nullptr);
  YorvP_ACCOUNT_INFO a = Account();
  ts_->AddAccount(&a);
  ITSParam* row = YorvPCreateTSParam();
  for (const char* v : {"", "0", "0", "1", "2330", "1", "L", "580", "", "", "", "", "0"}) row->AddText(v);
  ITSRequest* request = nullptr;
  ASSERT_TRUE(YorvPRequest_Order(ts_, &request, row));
  row->Release();
  request->AddAccount(&a);
  request->SetCASign("c1", "c2", "c5", "SIGNATURE-TEXT", "c3");
  g_seen.clear();
  ITSResult* result = Run(request);
  ASSERT_NE(result, nullptr);
  CPtrArray records;
  ASSERT_TRUE(YorvPResult_Order(result, &records)) << result->GetXml();
  ASSERT_EQ(records.GetSize(), 1);
  const CString orderNo = static_cast<YorvP_RECORD*>(records[0])->Field(1);
  result->Release();
  request->Release();
  // Gives the position of the first notice or -1, and leaves the list as it is, because the order
  // of the messages is what the test is about.
  auto pushAt = [] {
    for (size_t i = 0; i < g_seen.size(); ++i)
      if (g_seen[i].msg == WM_YORV_TRADE_NOTIFY) return static_cast<int>(i);
    return -1;
  };
  ASSERT_TRUE(PumpUntil([&] { return pushAt() >= 0; })) << "no push within the interval";
  const Seen push = g_seen[static_cast<size_t>(pushAt())];
  // The list was emptied before the request was started and nothing was removed since, so its
  // first entry is the first message that came.
  EXPECT_EQ(g_seen[0].msg, kDone) << "the order's answer comes before its push";
  YorvNotifyRecord n{};
  int kind = 0;
  ASSERT_TRUE(YorvGetNotify(push.l, &n, &kind));
  EXPECT_EQ(kind, YORV_NOTIFY_ORDER);
  EXPECT_STREQ(n.OrderNo, orderNo);
}

}  // namespace

namespace {

// A fill the brokerage writes reaches the trade window as the push channel brings it, not at the
// next interval: with pushes a quarter of an hour apart, both fills of an order are pushed, each
// once, in the order they were filled and as they are on the books.
TEST_F(TradeApi, AFillOnThePushChannelIsPushedWithoutWaitingForTheInterval) {
  ts_->Release();
  ts_ = nullptr;
  YorvPFini();
  WriteServices("TradeSvcSlow.xml", 15 * 60 * 1000);
  ASSERT_TRUE(YorvPInit(wnd_, "TradeSvcSlow.xml", 1));
  ts_ = YorvPGetTSObject("BRK");
  ASSERT_NE(ts_, nullptr);
  // The push server watches the same ledger the brokerage serves, so what is written on the books
  // below is also news on the channel.
  sim::PushServer channel(&server_->Ledger());
  // Turns a key into the user it belongs to; an empty answer means that the key is not known. The
  // check after it lets that user listen to its own account alone.
  channel.SetKeyCheck([](const std::string& key) { return key == "KEY-C01" ? std::string("C01") : std::string(); });
  channel.SetAccountCheck([](const std::string& user, const std::string& account) { return user == "C01" && account == "A123"; });
  ASSERT_TRUE(channel.Start());
  // Closes the channels on each way out of the test, including an assertion that returns early. It
  // is declared after the push server, so it is destroyed first and the connection ends before the
  // server does.
  struct ChannelsClosed {
    ~ChannelsClosed() { YorvMFini(); }
  } closed;
  ASSERT_TRUE(YorvMInit(wnd_, nullptr));
  ASSERT_EQ(YorvAddMsg("SIMPUSH", "A123", 1), 1);
  // The port is asked from the running push server. The user and key are those its key check
  // accepts, and BRK ties the channel to the service whose pushes it should wake.
  ASSERT_EQ(YorvMsgConnect(0, "SIMPUSH", "127.0.0.1", channel.Port(), 0, "C01", "KEY-C01", "", "BRK", 0), 0);
  YorvP_ACCOUNT_INFO a = Account();
  ts_->AddAccount(&a);
  // The pushes' first look, which learns the day, ran before any request that came after it.
  ITSRequest* query = nullptr;
  ASSERT_TRUE(YorvPRequest_QueryAll(ts_, &query, nullptr));
  query->AddAccount(&a);
  ITSResult* answered = Run(query);
  ASSERT_NE(answered, nullptr);
  answered->Release();
  query->Release();

  sim::LedgerOrderRequest buy;
  buy.aid = "A123";
  buy.tt = "0";
  buy.ot = "0";
  buy.bs = "B";
  buy.stock = "2330";
  buy.quantity = "2";
  buy.priceType = "L";
  buy.price = "580";
  // The order and its fills are written on the books without the library, so the library has no
  // answer of its own to learn them from. With the timer far away, the channel is what can bring
  // them.
  const sim::LedgerResult placed = server_->Ledger().PlaceOrder(buy);
  ASSERT_TRUE(placed.ok()) << placed.message;
  const std::string no =
      server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
  ASSERT_TRUE(server_->Ledger().Fill(no, 1000, 580.0).ok());
  ASSERT_TRUE(server_->Ledger().Fill(no, 1000, 579.5).ok());
  std::vector<std::pair<int, YorvNotifyRecord>> got;
  // Gathers new notices into got and answers how many fills it holds in total, so the answer stays
  // true when the wait asks again.
  auto fills = [&] {
    for (const Seen& s : g_seen) {
      YorvNotifyRecord n{};
      int kind = 0;
      if (s.msg == WM_YORV_TRADE_NOTIFY && YorvGetNotify(s.l, &n, &kind)) got.emplace_back(kind, n);
    }
    g_seen.clear();
    int n = 0;
    for (const auto& g : got) n += g.first == YORV_NOTIFY_FILL;
    return n;
  };
  ASSERT_TRUE(PumpUntil([&] { return fills() >= 2; })) << "the fills waited for the interval";
  // Both fills may be on the books before the library reads anything, and the order must still be
  // announced first.
  EXPECT_EQ(got[0].first, YORV_NOTIFY_ORDER) << "the order is told before its fills";
  std::vector<double> prices;
  for (const auto& [kind, n] : got) {
    EXPECT_STREQ(n.OrderNo, no.c_str());
    if (kind != YORV_NOTIFY_FILL) continue;
    EXPECT_STREQ(n.Account, "B01-A123");
    EXPECT_STREQ(n.Stock, "2330");
    EXPECT_STREQ(n.Qty, "1000");
    EXPECT_STREQ(n.BS, "B");
    prices.push_back(std::atof(n.Price));
  }
  // Compares the whole list, which settles the number of fills, their prices and their order
  // together.
  EXPECT_EQ(prices, (std::vector<double>{580.0, 579.5}));
}

}  // namespace

namespace {

// Between the timed reads a push reads only what changed: an order placed through the library and
// the push channel's order are each read alone by number, and the day's fill list only for a fill
// the channel brings. A fill of another order, written by the brokerage, is still pushed as the
// channel brings it and not at the next interval (a quarter of an hour away).
TEST_F(TradeApi, APushReadsOnlyTheOrderThatChangedAndStillTellsAnotherOrdersFill) {
  ts_->Release();
  ts_ = nullptr;
  YorvPFini();
  WriteServices("TradeSvcSlow.xml", 15 * 60 * 1000);
  ASSERT_TRUE(YorvPInit(wnd_, "TradeSvcSlow.xml", 1));
  ts_ = YorvPGetTSObject("BRK");
  ASSERT_NE(ts_, nullptr);
  sim::PushServer channel(&server_->Ledger());
  channel.SetKeyCheck([](const std::string& key) { return key == "KEY-C01" ? std::string("C01") : std::string(); });
  channel.SetAccountCheck([](const std::string& user, const std::string& account) { return user == "C01" && account == "A123"; });
  ASSERT_TRUE(channel.Start());
  struct ChannelsClosed {
    ~ChannelsClosed() { YorvMFini(); }
  } closed;
  ASSERT_TRUE(YorvMInit(wnd_, nullptr));
  ASSERT_EQ(YorvAddMsg("SIMPUSH", "A123", 1), 1);
  ASSERT_EQ(YorvMsgConnect(0, "SIMPUSH", "127.0.0.1", channel.Port(), 0, "C01", "KEY-C01", "", "BRK", 0), 0);

  YorvP_ACCOUNT_INFO a = Account();
  ts_->AddAccount(&a);
  // The pushes' first look, which learns the day, ran before any request that came after it.
  ITSRequest* query = nullptr;
  ASSERT_TRUE(YorvPRequest_QueryAll(ts_, &query, nullptr));
  query->AddAccount(&a);
  ITSResult* answered = Run(query);
  ASSERT_NE(answered, nullptr);
  answered->Release();
  query->Release();

  std::vector<std::pair<int, YorvNotifyRecord>> got;
  // Empties g_seen into got, which grows through the whole test, so a notice that arrives while
  // another is awaited is not lost.
  auto take = [&] {
    for (const Seen& s : g_seen) {
      YorvNotifyRecord n{};
      int kind = 0;
      if (s.msg == WM_YORV_TRADE_NOTIFY && YorvGetNotify(s.l, &n, &kind)) got.emplace_back(kind, n);
    }
    g_seen.clear();
  };
  auto told = [&](int kind, const std::string& no) {
    take();
    for (const auto& g : got)
      if (g.first == kind && no == g.second.OrderNo) return true;
    return false;
  };
  // What the pushes asked the brokerage for since the last look: every order list named one of
  // the orders that changed (the channel's notice of an order may come after its push).
  std::set<std::string> changed;
  // Goes through what the server was asked since the last call and then clears it, so each step is
  // judged by its own requests. An order list without a number in p1 counts as a read of the whole
  // day and fails, because the empty text is not among the changed orders. A fill list is allowed
  // only where fills is true, but it is not demanded.
  auto listsRead = [&](const std::string& no, bool fills) {
    changed.insert(no);
    for (const sim::BrokerageRequest& r : server_->Requests()) {
      if (r.page == "eMatch2") {
        EXPECT_TRUE(fills) << "the day's fill list read for an order";
      }
      if (r.page != "eQueryAll2") continue;
      EXPECT_TRUE(changed.count(r.Param("p1").value_or(""))) << "the day's whole order list read";
    }
    server_->ClearRequests();
  };
  // Another session's order, which the channel brings.
  sim::LedgerOrderRequest other;
  other.aid = "A123";
  other.tt = "0";
  other.ot = "0";
  other.bs = "S";
  other.stock = "2330";
  other.quantity = "1";
  other.priceType = "L";
  other.price = "585";
  // Forgets the first look, which reads the whole day and would otherwise be counted against this
  // step.
  server_->ClearRequests();
  const sim::LedgerResult placed = server_->Ledger().PlaceOrder(other);
  ASSERT_TRUE(placed.ok()) << placed.message;
  const std::string otherNo =
      server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
  ASSERT_TRUE(PumpUntil([&] { return told(YORV_NOTIFY_ORDER, otherNo); })) << "the order waited for the interval";
  listsRead(otherNo, false);

  ITSParam* row = YorvPCreateTSParam();
  for (const char* v : {"", "0", "0", "1", "2330", "1", "L", "580", "", "", "", "", "0"}) row->AddText(v);
  ITSRequest* request = nullptr;
  ASSERT_TRUE(YorvPRequest_Order(ts_, &request, row));
  row->Release();
  request->AddAccount(&a);
  request->SetCASign("c1", "c2", "c5", "SIGNATURE-TEXT", "c3");
  ITSResult* result = Run(request);
  ASSERT_NE(result, nullptr);
  CPtrArray records;
  ASSERT_TRUE(YorvPResult_Order(result, &records)) << result->GetXml();
  ASSERT_EQ(records.GetSize(), 1);
  // Makes a string of its own from the field before the result that owns the record is released.
  const std::string no = static_cast<LPCSTR>(static_cast<YorvP_RECORD*>(records[0])->Field(1));
  result->Release();
  request->Release();
  ASSERT_TRUE(PumpUntil([&] { return told(YORV_NOTIFY_ORDER, no); })) << "the order waited for the interval";
  listsRead(no, false);

  // Fills the order that was not placed through the library, after the library's own order was the
  // last one read. A push that looked again only at the latest order would miss it.
  ASSERT_TRUE(server_->Ledger().Fill(otherNo, 1000, 585.0).ok());
  ASSERT_TRUE(PumpUntil([&] { return told(YORV_NOTIFY_FILL, otherNo); })) << "the fill waited for the interval";
  listsRead(otherNo, true);
  for (const auto& [kind, n] : got) {
    if (kind != YORV_NOTIFY_FILL) continue;
    // The library's own order was never filled, so a fill under its number would be wrong.
    EXPECT_STREQ(n.OrderNo, otherNo.c_str());
    EXPECT_STREQ(n.Qty, "1000");
    EXPECT_STREQ(n.BS, "S");
  }
}

}  // namespace

namespace {

// A user's request goes before the pushes' reads waiting for the trade-service library: with a
// push read in progress and another waiting, a request that came after that one still goes first.
TEST_F(TradeApi, AUsersRequestGoesBeforeThePushesReadsWaitingForTheLibrary) {
  // Guards the two flags and the list, which are shared between the test's thread and the threads
  // on which the server answers its pages.
  std::mutex mu;
  std::condition_variable cv;
  bool holding = false, release = false;
  std::vector<std::string> asked;
  auto empty = [] {
    sim::BrokerageAnswer a;
    a.body = "<Result><Data></Data></Result>";
    return a;
  };
  // Holds back the answer of this page until the test lets go, which keeps the library busy with
  // the first read for as long as the two others need to line up.
  server_->SetPageScript("eMatch2", [&](const sim::BrokerageRequest&) {
    std::unique_lock lk(mu);
    holding = true;
    cv.notify_all();
    cv.wait(lk, [&] { return release; });
    return empty();
  });
  // Notes the tag of each call in the order in which the calls reach the server. That order is
  // what the test is about.
  server_->SetPageScript("eQueryAll2", [&](const sim::BrokerageRequest& r) {
    std::lock_guard lk(mu);
    asked.push_back(r.Param("p1").value_or(""));
    return empty();
  });
  const std::string init = "<TSInitData><StockServer>" + server_->ServerUrl("query") + "</StockServer><StockServerForTrade>" +
                           server_->ServerUrl("trade") + "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" +
                           KeyFile() + "</KeyFile></TSInitData>";
  // Builds a call as the API would. Command 4 reads the page that is held back and command 3 the
  // page that notes its tag; the tag is the second value of the row and reaches the server as p1.
  auto call = [](int command, const char* tag) {
    TSEngineCall c;
    c.market = 2;
    c.command = command;
    TSEngineAccount a;
    a.id = a.u0 = "A123";
    a.u1 = "B01";
    a.u3 = "C01";
    a.password = "pw1";
    c.accounts.push_back(a);
    if (tag) c.rows = {{"0", tag}};
    return c;
  };
  auto waitFor = [](auto pred) {
    // Sleeps 1 ms up to 60000 times, so a state that never comes ends the wait after a minute or
    // somewhat more. The outcome is kept and checked later, when the threads are over.
    for (int i = 0; i < 60000 && !pred(); ++i) Sleep(1);
    return pred();
  };
  // The last argument says whether the call is a push's read (true) or a user's (false). All three
  // calls use the same settings and the same first number, so they compete for the same library.
  std::thread reading([&] { TSEngine::Execute(init, 31, call(4, nullptr), true); });
  const bool held = waitFor([&] {
    std::lock_guard lk(mu);
    return holding;
  });
  std::thread push([&] { TSEngine::Execute(init, 31, call(3, "PUSH"), true); });
  // The push must be seen waiting before the user's call starts. Otherwise the user's call could
  // win simply by being there first, and the test would prove nothing.
  const bool pushWaits = waitFor([] { return TSEngine::Waiting(true) == 1; });
  std::thread user([&] { TSEngine::Execute(init, 31, call(3, "USER"), false); });
  const bool userWaits = waitFor([] { return TSEngine::Waiting(false) == 1; });
  {
    // The flag is set whether or not the waits succeeded, because the held page and the joins
    // below would otherwise never end. The block gives the lock back before the waiting thread is
    // woken.
    std::lock_guard lk(mu);
    release = true;
  }
  cv.notify_all();
  reading.join();
  push.join();
  user.join();
  // Checked after the joins and not with an assertion at each wait: returning from the test while
  // a thread can still be joined would end the whole program.
  EXPECT_TRUE(held && pushWaits && userWaits);
  // The push was waiting first, yet the user's call reached the server before it. Arrival order
  // would have given PUSH, USER.
  EXPECT_EQ(asked, (std::vector<std::string>{"USER", "PUSH"}));
}

// The server clock the program hands the trade API: a pair that names no moment is refused and
// the last good one stays.
TEST(TradeApiClock, KeepsTheLastValidServerTime) {
  // A good time is set first, so the refused pairs have a known value to leave in place.
  ASSERT_TRUE(YorvSetServerTime(20270103, 102030));
  // The cases sit on the edges of the calendar: 29 February exists in 2024 but not in 2023, month
  // 13, day 0 and 31 April do not exist, hour 24 and minute 60 are too large, a time below 0 is
  // refused, and so is the last day before 1970. The time 0 is midnight and is valid.
  const struct {
    int date, time;
    BOOL ok;
  } cases[] = {
      {20240229, 235959, TRUE},  {20230229, 120000, FALSE}, {20271301, 0, FALSE}, {20270100, 0, FALSE},
      {20270131, 240000, FALSE}, {20270131, 126000, FALSE}, {20270131, -1, FALSE}, {19691231, 0, FALSE},
      {20270430, 0, TRUE},       {20270431, 0, FALSE},
  };
  int keptDate = 20270103, keptTime = 102030;
  for (const auto& c : cases) {
    EXPECT_EQ(c.ok, YorvSetServerTime(c.date, c.time)) << c.date << " " << c.time;
    // The expected value moves only with an accepted pair. After the row 20240229, the six refused
    // rows that follow must all still read back 20240229 and 235959.
    if (c.ok) keptDate = c.date, keptTime = c.time;
    int date = 0, time = 0;
    ASSERT_TRUE(YorvGetServerTime(&date, &time));
    EXPECT_EQ(keptDate, date) << c.date;
    EXPECT_EQ(keptTime, time) << c.time;
  }
}

}  // namespace

// The dedicated requests take their records: none gives no request; each is its pair's request,
// and the past futures fills send their days and kind.
TEST_F(TradeApi, TheDedicatedRequestsTakeTheirRecords) {
  ITSRequest* request = nullptr;
  EXPECT_FALSE(YorvPRequest_Caveator(ts_, &request, static_cast<const YorvP_CAVEATOR_INFO*>(nullptr)));
  EXPECT_FALSE(YorvPRequest_HKQueryHolding(ts_, &request, static_cast<const YorvP_QUERY_INFO2*>(nullptr)));
  EXPECT_FALSE(YorvPRequest_HKQueryMatch(ts_, &request, static_cast<const YorvP_QUERY_INFO*>(nullptr)));
  EXPECT_FALSE(YorvPRequest_HKQueryMergeOrder(ts_, &request, static_cast<const YorvP_QUERY_INFO*>(nullptr)));
  EXPECT_FALSE(YorvPRequest_TFXQueryHisMatch(ts_, &request, static_cast<const YorvP_TFX_QUERYHISORDER_INFO*>(nullptr)));
  // The refused calls left the caller's pointer alone, so it is still null and there is nothing to
  // release.
  EXPECT_EQ(request, nullptr);
  const YorvP_CAVEATOR_INFO caveat{0, "2330", 0};
  const YorvP_QUERY_INFO2 day{20270104, 1, {}};
  const YorvP_QUERY_INFO all{0, 199, 1, "", "", {-1, 0}};
  const YorvP_TFX_QUERYHISORDER_INFO past{20261228, 20270104, 8, "", "", {}};
  // The five calls take different record types, so each is wrapped in a function of one shape and
  // the loop can treat them alike. The records above are captured by reference and live as long as
  // the table.
  const struct {
    const char* name;
    std::function<BOOL(ITSRequest**)> make;
    int market, command;
  } cases[] = {
      {"Caveator", [&](ITSRequest** r) { return YorvPRequest_Caveator(ts_, r, &caveat); }, 2, 21},
      {"HKQueryHolding", [&](ITSRequest** r) { return YorvPRequest_HKQueryHolding(ts_, r, &day); }, 5, 7},
      {"HKQueryMatch", [&](ITSRequest** r) { return YorvPRequest_HKQueryMatch(ts_, r, &all); }, 5, 5},
      {"HKQueryMergeOrder", [&](ITSRequest** r) { return YorvPRequest_HKQueryMergeOrder(ts_, r, &all); }, 5, 24},
      {"TFXQueryHisMatch", [&](ITSRequest** r) { return YorvPRequest_TFXQueryHisMatch(ts_, r, &past); }, 4, 6},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.make(&request)) << c.name;
    EXPECT_STREQ(request->GetName(), c.name);
    int id1 = 0, id2 = 0;
    request->GetIds(&id1, &id2);
    EXPECT_EQ(id2, c.market * 1000 + c.command) << c.name;
    request->Release();
    // Reset so that a call which fails in the next round cannot leave the released request in the
    // variable.
    request = nullptr;
  }
  YorvP_ACCOUNT_INFO a = Account();
  ASSERT_TRUE(YorvPRequest_TFXQueryHisMatch(ts_, &request, &past));
  a.Type = 2;
  ASSERT_GE(request->AddAccount(&a), 0);
  ITSResult* result = Run(request);
  request->Release();
  ASSERT_NE(result, nullptr);
  const std::optional<sim::BrokerageRequest> last = server_->LastRequest();
  ASSERT_TRUE(last);
  // Gathers the values without their parameter names: the test wants both days to be sent and does
  // not fix which parameter carries them.
  std::set<std::string> values;
  for (const auto& [name, value] : last->params) values.insert(value);
  EXPECT_TRUE(values.count("20261228") && values.count("20270104")) << last->plainBody;
  result->Release();
}

// The typed sets read a kept answer's rows into their fixed places; each row knows the record it
// came from, a set holds its result, and a result of another pair or a failed one gives none.
TEST(TradeApiSets, EachTypedSetReadsItsPairsRowsIntoTheirPlaces) {
  // Builds a result from XML alone, with no server or service object, by the name of its pair. The
  // code 0 marks it as a success, which the typed sets require.
  auto kept = [](const char* name, const char* rows) {
    const std::string xml = std::string("<Result Code='0'><Data><ServerTime>20270104 093000</ServerTime>") + rows + "</Data></Result>";
    return YorvPCreateResult(name, xml.c_str());
  };
  ITSResult* fills = kept("HKQueryMatch",
                          "<Records><Record F0='20270104' F1='0' F2='0700.HK' F3='2' F4='1' F5='320.5' F6='400' F8='H001' "
                          "F13='K9' F15='HKD' F22='B01-A123' F26='128200'/><Record F2='0005'/></Records>");
  ASSERT_NE(fills, nullptr);
  ITSResultHKQueryMatch* fillSet = nullptr;
  ASSERT_TRUE(YorvPResult_HKQueryMatch(fills, &fillSet));
  // The second row holds a symbol and nothing else and still counts as a record: missing fields do
  // not drop a row.
  ASSERT_EQ(fillSet->GetCount(), 2);
  const YorvP_QUERYMATCH_RECORD_HK* fill = fillSet->GetAt(0);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->TDate, 20270104);
  EXPECT_STREQ(fill->ProdID, "0700.HK");
  EXPECT_EQ(fill->BS, 2) << "a sale";
  EXPECT_DOUBLE_EQ(fill->Price, 320.5);
  EXPECT_EQ(fill->MatchQty, 400);
  // The amount is read from its own field. It agrees with 320.5 times 400, but that product is not
  // what is tested.
  EXPECT_DOUBLE_EQ(fill->Amount, 128200);
  // The market is taken from the ending of the symbol: 0700.HK gives HK. The holding further down
  // has the plain symbol 0700 and gives an empty market.
  EXPECT_STREQ(fill->Market, "HK");
  EXPECT_STREQ(fill->AccDeal, "B01-A123");
  EXPECT_EQ(fillSet->GetSource(0), fills->GetRecord(0)) << "the trade library imports the answer's record";
  // Positions outside the rows give null and not an error; with two rows, 2 is the first one past
  // the end.
  EXPECT_EQ(fillSet->GetAt(2), nullptr);
  EXPECT_EQ(fillSet->GetSource(-1), nullptr);
  ITSResultHKQueryOrder* wrongSet = nullptr;
  EXPECT_FALSE(YorvPResult_HKQueryOrder(fills, &wrongSet)) << "another pair's result";
  EXPECT_EQ(wrongSet, nullptr);
  fills->Release();  // the set keeps its result
  // The test's own count on the result is gone here, so this read works only because the set holds
  // one of its own.
  EXPECT_EQ(fillSet->GetResult()->GetRecordCount(), 2);
  fillSet->Release();

  ITSResult* orders = kept("HKQueryMergeOrder",
                           "<Records><Record F0='20270104' F1='0' F2='0700' F3='1' F4='0' F5='L' F6='321' F7='1000' F8='H002' "
                           "F9='400' F10='100' F11='3' F15='Partly filled' F16='K10' F21='HKD' F22='1'/></Records>");
  ITSResultHKQueryOrder* orderSet = nullptr;
  ASSERT_TRUE(YorvPResult_HKQueryOrder(orders, &orderSet));
  const YorvP_QUERYORDER_RECORD_HK* order = orderSet->GetAt(0);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->BS, 1);
  EXPECT_EQ(order->Qty, 1000);
  EXPECT_EQ(order->MatchQty, 400);
  EXPECT_EQ(order->CancelQty, 100);
  // Only the lowest bit is looked at, so other flags may be set beside it.
  EXPECT_EQ(order->Flags & 1, 1) << "cancellable";
  EXPECT_EQ(order->State, 1);
  EXPECT_DOUBLE_EQ(order->Price, 321);
  orderSet->Release();
  orders->Release();

  ITSResult* holdings = kept("HKQueryHolding", "<Records><Record F0='0700' F2='1000' F7='HKD' F8='Tencent' F9='0' F12='280000' F14='320'/></Records>");
  ITSResultHKHolding* holdingSet = nullptr;
  ASSERT_TRUE(YorvPResult_HKQueryHolding(holdings, &holdingSet));
  const YorvP_HOLDING* holding = holdingSet->GetAt(0);
  ASSERT_NE(holding, nullptr);
  EXPECT_EQ(holding->Qty, 1000);
  EXPECT_STREQ(holding->Currency, "HKD");
  EXPECT_DOUBLE_EQ(holding->Price, 320);
  EXPECT_STREQ(holding->Market, "") << "a symbol without a market suffix";
  holdingSet->Release();
  holdings->Release();

  ITSResult* past = kept("TFXQueryHisMatch",
                         "<Records><Record F0='20270104' F1='5' F2='TXFA7' F3='TAIEX' F4='B' F5='18000' F6='2' F7='TXFB7' "
                         "F26='202701' F27='0'/><Record F2='TXO' F4='2'/></Records>");
  ITSResultTFXHisMatch* pastSet = nullptr;
  ASSERT_TRUE(YorvPResult_TFXQueryHisMatch(past, &pastSet));
  ASSERT_EQ(pastSet->GetCount(), 2);
  // The side comes in two spellings: the letter B in the first row reads as 1, and the digit 2 in
  // the second row reads as 2.
  EXPECT_EQ(pastSet->GetAt(0)->BS, 1);
  EXPECT_EQ(pastSet->GetAt(1)->BS, 2);
  EXPECT_STREQ(pastSet->GetAt(0)->ProdID2, "TXFB7");
  EXPECT_STREQ(pastSet->GetAt(0)->Month, "202701");
  EXPECT_EQ(pastSet->GetAt(0)->Qty, 2);
  pastSet->Release();
  past->Release();

  // The warning stocks come as the page's rows in the answer's information element.
  ITSResult* caveats = kept("Caveator",
                            "<Info><Data><Row TDate='20270104' StockID='2330' StockName='TSMC' Interval='5' Kind='Notice' "
                            "Close='590.5' FromDate='20270104' Reason='Attention' Category='2' Code='A' Amount='59000' "
                            "GroupID='A1'/></Data></Info>");
  ITSResultCaveator* caveatSet = nullptr;
  ASSERT_TRUE(YorvPResult_Caveator(caveats, &caveatSet));
  ASSERT_EQ(caveatSet->GetCount(), 1);
  EXPECT_STREQ(caveatSet->GetAt(0)->StockID, "2330");
  EXPECT_STREQ(caveatSet->GetAt(0)->Reason, "Attention");
  EXPECT_STREQ(caveatSet->GetAt(0)->StockName, "TSMC");
  EXPECT_EQ(caveatSet->GetAt(0)->Interval, 5);
  EXPECT_STREQ(caveatSet->GetAt(0)->Kind, "Notice");
  EXPECT_DOUBLE_EQ(caveatSet->GetAt(0)->Close, 590.5);
  EXPECT_STREQ(caveatSet->GetAt(0)->FromDate, "20270104");
  EXPECT_EQ(caveatSet->GetAt(0)->Category, 2);
  // A single character and not a text, so it is compared with a character.
  EXPECT_EQ(caveatSet->GetAt(0)->Code, 'A');
  EXPECT_DOUBLE_EQ(caveatSet->GetAt(0)->Amount, 59000);
  EXPECT_STREQ(caveatSet->GetAt(0)->GroupID, "A1");
  // The rows of this set come from the information element and not from the answer's records, so
  // there is no record to name as their source.
  EXPECT_EQ(caveatSet->GetSource(0), nullptr);
  caveatSet->Release();

  // A kept result comes back from its numbers and store text, reading as before.
  ITSResult* again = nullptr;
  // The store text begins with the name of the pair, and a text without it cannot say what kind of
  // result it was, so it is refused.
  EXPECT_FALSE(YorvPCreateResult(7, 2021, "no name line", &again));
  ASSERT_TRUE(YorvPCreateResult(7, 2021, caveats->GetStoreText(), &again));
  int id1 = 0, id2 = 0;
  again->GetIds(&id1, &id2);
  // Both numbers are taken from the call. The second one follows the rule for pairs, market 2 and
  // command 21, while the first is whatever the caller kept.
  EXPECT_EQ(id1, 7);
  EXPECT_EQ(id2, 2021);
  EXPECT_EQ(again->GetServerTime(), CString("20270104 093000"));
  EXPECT_EQ(again->GetErrorCode(), 0);
  ASSERT_TRUE(YorvPResult_Caveator(again, &caveatSet));
  EXPECT_EQ(caveatSet->GetCount(), 1);
  caveatSet->Release();
  again->Release();
  caveats->Release();

  // A failed answer can still be made into a result, so that its code can be read. It is the typed
  // read that refuses it.
  ITSResult* failed = YorvPCreateResult("HKQueryMatch", "<Result Code='-1'><Data/></Result>");
  ASSERT_NE(failed, nullptr);
  EXPECT_FALSE(YorvPResult_HKQueryMatch(failed, &fillSet));
  EXPECT_FALSE(YorvPResult_HKQueryMatch(failed, static_cast<ITSResultHKQueryMatch**>(nullptr)));
  failed->Release();
}

// The positional values of a request can be sized and set by index.
TEST(TradeApiSets, ParametersAreSetByTheirIndex) {
  ITSParam* param = nullptr;
  EXPECT_FALSE(YorvPCreateTSParam(nullptr));
  ASSERT_TRUE(YorvPCreateTSParam(&param));
  // Sizing makes three empty places, which can then be filled in whatever order suits. Position 1
  // is left out on purpose and reads as empty text.
  param->SetCount(3);
  EXPECT_TRUE(param->SetText(0, "2330"));
  EXPECT_TRUE(param->SetInt(2, 20270104));
  // Setting a value does not make the list longer: with three places, index 3 is refused and the
  // count stays as it was.
  EXPECT_FALSE(param->SetInt(3, 1));
  EXPECT_FALSE(param->SetText(-1, "x"));
  ASSERT_EQ(param->GetCount(), 3);
  EXPECT_EQ(param->GetText(0), CString("2330"));
  EXPECT_EQ(param->GetText(1), CString(""));
  EXPECT_EQ(param->GetInt(2), 20270104);
  // A smaller count cuts places off at the end.
  param->SetCount(1);
  EXPECT_EQ(param->GetCount(), 1);
  param->Release();
}
