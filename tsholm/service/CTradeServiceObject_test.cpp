// The trade-service object end to end, against the brokerage double on loopback. Each test
// starts its own double and stops it.
#include "tsholm/service/CTradeServiceObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <zlib.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/net/TSLog.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "platform/win32/codepage.h"
#include "tsholm/service/TSConfigTexts.h"
#include "tsholm/xml/AnswerXml.h"

namespace {

// The double and the object under test are both given this path, so they work from the same keys.
// Without GOX_SOURCE_DIR the path is relative, and it resolves only when the working directory
// lies two levels below the source root.
std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "../..") + "/resources/tsholm/TSKeys.ini";
}

// A copy of one call of the log sink. It holds its own strings, so a line can still be read after
// the sink has returned.
struct LogLine {
  TSLogId log;
  int level;
  std::string line, content;
};

// Every test gets a fresh double, object and account, so sessions, settings and log lines do not
// carry over from one test to the next. The object is a member of its own and not the one that
// Instance() hands out.
class TradeService : public ::testing::Test {
 protected:
  // The double has to be running before Init, because InitXml asks it for its addresses. The sink
  // goes in before Init too, so nothing logged from then on is lost.
  void SetUp() override {
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    // Longer than the one second of HttpTimeout in InitXml, so that the Delay fault runs into the
    // time-out. Raising that time-out to two seconds would let the delayed answer arrive.
    config.delayMs = 1500;
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    // Known to the double but not on the account list; only the session test adds it there.
    server_->AddAccount({"B456", "pw2", "B02", "C02", "name"});
    TSLogSetSink([this](TSLogId log, int level, const std::string& line, const std::string& content) {
      logs_.push_back({log, level, line, content});
    });
    ASSERT_EQ(object_.Init(InitXml("").c_str()), 1);
    // Opens the markets. With the flags at 0 an order in market 2 is refused with code 8003 before
    // anything is sent.
    object_.SetMarketFlags(31);
    account_.u0 = "A123";
    account_.password = "pw1";
    account_.u1 = "B01";
    account_.u3 = "C01";
    account_.kind = 1;
    // The list stores the address and no copy, so account_ must outlive every call that is given
    // accounts_. A change to account_ shows in the next request.
    accounts_.Add(&account_);
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be removed before logs_ is destroyed; a line
    // logged later would be written into freed memory.
    TSLogSetSink(nullptr);
    server_->Stop();
  }

  // Each address key gets a server name of its own, so the server field of a recorded request
  // tells which setting the object chose. The extra text lands inside the root element, after the
  // fixed keys.
  std::string InitXml(const std::string& extra) const {
    return "<TSInitData><StockServer>" + server_->ServerUrl("query") + "</StockServer><StockServerForTrade>" +
           server_->ServerUrl("trade") + "</StockServerForTrade><HKStockServer>" + server_->ServerUrl("hk") +
           "</HKStockServer><HKStockServerForTrade>" + server_->ServerUrl("hktrade") +
           "</HKStockServerForTrade><StockServerSim>" + server_->ServerUrl("sim") +
           "</StockServerSim><HttpTimeout>1</HttpTimeout><KeyFile>" + KeyFile() + "</KeyFile>" + extra +
           "</TSInitData>";
  }

  // One query or order through the page path; the result XML comes back in xml_.
  int Page(int market, int command, CPtrArray* rows = nullptr) {
    // The result is copied into xml_ even when the call fails, since the error checks read it
    // there and the failure messages print it.
    CString result;
    int r = object_.ExecutePage(market, command, &accounts_, &ca_, rows, nullptr, &result, &status_);
    xml_ = TSString(result);
    return r;
  }
  // Here the caller names the page. This entry point takes no signature, so ca_ is not passed on
  // as it is in Page.
  int Page2(int market, int command, const char* page, CPtrArray* rows = nullptr) {
    CString result;
    int r = object_.ExecutePage2(market, command, page, &accounts_, rows, nullptr, &result, &status_);
    xml_ = TSString(result);
    return r;
  }
  // A plain substring search in the result of the last Page or Page2 call. Results of the
  // ExecuteApi calls are not kept here.
  bool Has(const std::string& text) const { return xml_.find(text) != std::string::npos; }

  // Members are destroyed in reverse order, so the double, declared first, outlives the object
  // that holds connections to it.
  std::unique_ptr<sim::BrokerageServer> server_;
  CTradeServiceObject object_;
  TSAccount account_;
  CPtrArray accounts_;
  TSCASign ca_;
  TSStatusBlock status_;
  std::string xml_;
  std::vector<LogLine> logs_;
};

// A poll that brings the same answer again (the server's clock aside) is logged once; the next
// different answer is logged with the number of repeats it follows.
TEST_F(TradeService, ARepeatedAnswerIsLoggedOnceAndCountedByTheNextNewOne) {
  // Collects afresh at each call the exchange lines that name the polled page; lines of other logs
  // and pages do not count.
  auto exchanges = [this] {
    std::vector<std::string> lines;
    for (const LogLine& l : logs_)
      if (l.log == TSLOG_TS && l.line.find("eQueryAll2") != std::string::npos) lines.push_back(l.line);
    return lines;
  };
  // The account's first page proves it with the password (another request than the polls).
  server_->SetPageAnswer("eQueryAll2", "<Result ServerTime='20240315 092959'><Data></Data></Result>");
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  // Drops the line of the password page, so that the count below covers the four polls alone.
  logs_.clear();
  // The first three differ only in ServerTime and the fourth brings a row. So 093000 is logged,
  // 093001 and 093002 are counted as its repeats, and 093003 is logged with Repeated=[2].
  const char* answers[] = {
      "<Result ServerTime='20240315 093000'><Data></Data></Result>",
      "<Result ServerTime='20240315 093001'><Data></Data></Result>",
      "<Result ServerTime='20240315 093002'><Data></Data></Result>",
      "<Result ServerTime='20240315 093003'><Data><Row a='1'/></Data></Result>",
  };
  for (const char* answer : answers) {
    server_->SetPageAnswer("eQueryAll2", answer);
    ASSERT_EQ(Page(2, 3), 1) << xml_;
  }
  const std::vector<std::string> lines = exchanges();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].find("Repeated="), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Repeated=[2]"), std::string::npos) << lines[1];
}

// A query's answer is logged whole while it is short; a long one (the day's whole order list,
// read again after every change) as its size, rows and digest, so the log no longer grows by the
// whole day on each read.
TEST_F(TradeService, ALongQueryAnswerIsLoggedAsItsSizeRowsAndDigest) {
  server_->SetPageAnswer("eQueryAll2", "<Result ServerTime='20240315 092959'><Data></Data></Result>");
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  // Each row adds 53 bytes to a frame of 59, so 3 rows make 218 bytes and 400 rows make 21259. The
  // limit between a short and a long answer lies somewhere between the two.
  auto answer = [](int rows) {
    std::string text = "<Result ServerTime='20240315 093000'><Data>";
    for (int i = 0; i < rows; ++i) text += "<Row OrderNo='" + std::to_string(100000 + i) + "' StockID='2330' Price='580.00'/>";
    return text + "</Data></Result>";
  };
  struct Case {
    int rows;
    bool whole;
  };
  for (const Case c : {Case{3, true}, Case{400, false}}) {
    const std::string text = answer(c.rows);
    server_->SetPageAnswer("eQueryAll2", text);
    // Cleared in each round, so that the search below cannot pick up the line of the round before.
    logs_.clear();
    ASSERT_EQ(Page(2, 3), 1) << xml_;
    // Points into logs_ and is valid only until the next line is added or the list is cleared; no
    // page may be run between the search and the checks.
    const LogLine* logged = nullptr;
    for (const LogLine& l : logs_)
      if (l.log == TSLOG_TS && l.line.find("eQueryAll2") != std::string::npos) logged = &l;
    ASSERT_NE(logged, nullptr) << c.rows;
    if (c.whole) {
      EXPECT_EQ(logged->content, text) << c.rows;
      EXPECT_EQ(logged->line.find("Answer=["), std::string::npos) << logged->line;
    } else {
      // The size must be that of the whole answer text. The digest's value is left open, since the
      // match ends just before it.
      EXPECT_TRUE(logged->content.empty()) << c.rows;
      EXPECT_NE(logged->line.find("Answer=[" + std::to_string(text.size()) + " bytes, 400 rows, digest "),
                std::string::npos)
          << logged->line;
    }
  }
}

TEST_F(TradeService, RequestGoesOutInOrderEncryptedAndChecked) {
  server_->SetPageAnswer("eQueryAll2", "<Result ServerTime='20240315 093000'><Data><Row a='1'/></Data></Result>");
  // The account's first page carries its password, which opens the trade session (its cookie).
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  EXPECT_TRUE(server_->LastRequest()->hasPassword);
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  auto request = server_->LastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->server, "query");
  EXPECT_EQ(request->page, "eQueryAll2");
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->version, "HTTP/1.1");
  // Host is left out of the comparison, so its place among the headers is not fixed. The three
  // headers refused in the loop are ones an HTTP library may add by itself.
  std::vector<std::string> ours;
  for (const auto& h : request->headers) {
    EXPECT_NE(h.first, "User-Agent");
    EXPECT_NE(h.first, "Accept");
    EXPECT_NE(h.first, "Expect");
    if (h.first != "Host") ours.push_back(h.first);
  }
  // The vectors are compared element by element, so a changed order fails as surely as a missing
  // header. Cookie is there because this is the second page, sent after the first one opened the
  // session.
  EXPECT_EQ(ours, (std::vector<std::string>{"Accept-Encoding", "X-Zoph-EncMethod", "X-Zoph-EncKey", "Content-Type",
                                            "Content-Length", "Cookie"}));
  EXPECT_NE(request->Header("Cookie")->find(server_->SessionCookieName() + "="), std::string::npos);
  // InitXml has no Encrypt key, so encryption is on without being asked for.
  EXPECT_TRUE(request->encrypted);
  EXPECT_TRUE(request->t0Ok && request->t1Ok);
  EXPECT_EQ(request->Param("u0"), "A123");
  EXPECT_EQ(request->Param("u6"), "5");
  EXPECT_EQ(request->Param("u7"), "0");
  EXPECT_FALSE(request->hasPassword);  // a query at password level 0
  EXPECT_TRUE(Has("<ServerTime>20240315 093000</ServerTime>"));
  // The server's Row elements come back to the caller as Record elements inside Records.
  EXPECT_TRUE(Has("<Records><Record ")) << xml_;
  EXPECT_STREQ(status_.Code, "");  // success writes no code into the status block
}

// The brokerage proves an account by its password or by the trade session that password opened:
// the account's first page carries the password, the pages after it ride the session's cookie,
// and when the brokerage has lost the session the page goes once more with the password. An
// account list proves the accounts before its last on the keep-alive page, each with its own.
TEST_F(TradeService, PagesWithoutThePasswordRideTheTradeSession) {
  server_->SetPageAnswer("eQueryAll2", "<Result ServerTime='20240315 093000'><Data><Row a='1'/></Data></Result>");
  // Turns each request into a short text: the page, the accounts, then u4 if it carried a password
  // and session if it carried the session cookie. A page with both reads "eQueryAll2 A123 u4
  // session".
  auto shown = [this] {
    std::vector<std::string> out;
    for (const sim::BrokerageRequest& r : server_->Requests())
      out.push_back(r.page + " " + r.Param("u0").value_or("-") + (r.hasPassword ? " u4" : "") +
                    (r.Header("Cookie") && r.Header("Cookie")->find(server_->SessionCookieName() + "=") != std::string::npos
                         ? " session"
                         : ""));
    // Emptying the list makes each call of shown() report only what was sent since the call
    // before.
    server_->ClearRequests();
    return out;
  };
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  std::vector<std::string> seen = shown();
  ASSERT_GE(seen.size(), 2u);
  // Only the start is compared, so it stays open whether the first page already carries a cookie.
  EXPECT_EQ(seen[seen.size() - 2].rfind("eQueryAll2 A123 u4", 0), 0u) << seen[seen.size() - 2];
  EXPECT_EQ(seen.back(), "eQueryAll2 A123 session");
  // The brokerage forgets its sessions (its accounts are set up anew).
  server_->ClearAccounts();
  server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
  server_->AddAccount({"B456", "pw2", "B02", "C02", "name"});
  // One call makes two requests here: the first rides the lost session and is turned down, the
  // second adds the password. The caller sees only the success.
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  EXPECT_EQ(shown(), (std::vector<std::string>{"eQueryAll2 A123 session", "eQueryAll2 A123 u4 session"}));
  // A list of two accounts, neither proven in the session yet.
  server_->ClearAccounts();
  server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
  server_->AddAccount({"B456", "pw2", "B02", "C02", "name"});
  // A local whose address goes into the fixture's list. It is gone when the test body ends, so
  // nothing after that, TearDown included, may read accounts_.
  TSAccount other;
  other.u0 = "B456";
  other.password = "pw2";
  other.kind = 1;
  accounts_.Add(&other);
  // The first call proves both accounts and the second rides the session. A123 is proven on the
  // check page, while B456, the last of the list, is proven by the password the list page itself
  // carries.
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  seen = shown();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.back(), "eQueryAll2 A123,B456 session");
  // Searched for anywhere in the list, because requests turned down for want of a proof may stand
  // in between.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "check A123 u4 session"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "eQueryAll2 A123,B456 u4 session"), seen.end());
}

TEST_F(TradeService, OrderSendsThePasswordToTheTradeServer) {
  CStringArray row;
  // Fields travel by position: the first becomes p0 and the second p1.
  row.Add("2330");
  row.Add("1");
  CPtrArray rows;
  rows.Add(&row);
  ca_.CA1 = "sig1";
  ca_.CA0 = "sig0";
  // An order carries the password at each sending, even at password level 0, where a query in an
  // open session goes without it.
  ASSERT_EQ(Page(2, 1, &rows), 1) << xml_;
  auto request = server_->LastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->server, "trade");
  EXPECT_EQ(request->page, "eOrder");
  EXPECT_TRUE(request->hasPassword);
  EXPECT_TRUE(request->passwordOk);
  EXPECT_EQ(request->Param("p0"), "2330");
  EXPECT_EQ(request->Param("p1"), "1");
  EXPECT_TRUE(request->Param("ca1").has_value());
  // The exchange line names the page and masks every secret.
  bool found = false;
  // The masking is checked on every exchange line, whichever page it names. The flag found makes
  // sure that the order's line was among them, as a loop over no lines would pass too.
  for (const LogLine& l : logs_) {
    if (l.log != TSLOG_TS) continue;
    found = found || l.line.find("eOrder.aspx?") != std::string::npos;
    EXPECT_EQ(l.line.find("sig1"), std::string::npos);
    EXPECT_NE(l.line.find("u4=***"), std::string::npos) << l.line;
  }
  EXPECT_TRUE(found);
}

// The caller's lot-size provider, installed on the object, turns an order's lots into the
// shares of the order kept in the caller's record list; the object asks it with the caller's
// status block as the context.
TEST_F(TradeService, TheCallersLotSizeTurnsAnOrdersLotsIntoShares) {
  // Its lot sizes, 500 and 2000, both differ from the library's own 1000, so the share count alone
  // shows whether the provider's answer was used.
  struct Lots : ITSLotSizeProvider {
    std::vector<std::pair<std::string, void*>> asked;
    int GetLotSize(const char* symbol, void* context) override {
      asked.emplace_back(symbol ? symbol : "", context);
      return std::string(symbol ? symbol : "") == "2330" ? 500 : 2000;
    }
  } lots;
  // Each order is for 3 units: 3 x 500 = 1500, 3 x 2000 = 6000, 3 odd-lot shares stay 3, and 3 x
  // 1000 = 3000 without a provider.
  const struct {
    bool provider;
    const char* symbol;
    const char* tt;
    const char* shares;
  } cases[] = {
      {true, "2330", "0", "1500"},   // board lots: the provider's lot
      {true, "2317", "2", "6000"},   // after-hours fixed price: lots as well
      {true, "2330", "1", "3"},      // odd lots are shares already: nobody is asked
      {false, "2330", "0", "3000"},  // no provider: the library's 1000
  };
  for (const auto& c : cases) {
    lots.asked.clear();
    // The object keeps only the pointer and does not own the provider. The last case installs
    // none, so object_ does not leave this test pointing at a local.
    object_.SetLotSizeProvider(c.provider ? &lots : nullptr);
    CStringArray row;
    // The order is read by position: the second field is the TT value, the fifth the symbol and
    // the sixth the quantity.
    for (const char* v : {"", c.tt, "0", "1", c.symbol, "3", "L", "580", "", "", "", "", "0"}) row.Add(v);
    CPtrArray rows;
    rows.Add(&row);
    CPtrArray records;
    status_.RecordList = &records;
    EXPECT_EQ(Page(2, 1, &rows), 1) << xml_;
    // Reset before the ASSERT below, which may leave the test at once; otherwise status_ would
    // keep pointing at the local record list.
    status_.RecordList = nullptr;
    ASSERT_EQ(records.GetSize(), 1) << c.symbol;
    // The list holds void pointers, so the element is first turned back into a TSRecord. The
    // dynamic_cast then checks that this record really is an order.
    auto* order = dynamic_cast<TSOrderRecord*>(static_cast<TSRecord*>(records[0]));
    ASSERT_NE(order, nullptr);
    EXPECT_STREQ(order->Qoriginal, c.shares) << c.symbol << " TT " << c.tt;
    // Records put into the caller's list belong to the caller, who has to delete them.
    delete order;
    if (c.provider && std::string(c.tt) != "1") {
      ASSERT_EQ(lots.asked.size(), 1u);
      EXPECT_EQ(lots.asked[0].first, c.symbol);
      EXPECT_EQ(lots.asked[0].second, &status_);
    } else {
      EXPECT_TRUE(lots.asked.empty());
    }
  }
}

TEST_F(TradeService, FaultsGiveTheirClientErrors) {
  // All of these give code 8200, so the E number in the text tells them apart. Delay and Refuse
  // share E001 and differ only in the number in brackets. ClientError is 0 where an answer arrived
  // whole but its content could not be used.
  struct Case { sim::BrokerageFault fault; const char* text; const char* detail; int clientError; } cases[] = {
      {sim::BrokerageFault::Status500, "(E002)", "[500]", 1},
      {sim::BrokerageFault::NotXml, "(E003)", "", 0},
      {sim::BrokerageFault::BadShape, "(E003)", "", 0},
      {sim::BrokerageFault::CorruptGzip, "(E007)", "", 1},
      {sim::BrokerageFault::BadEncKey, "(E008)", "", 1},
      {sim::BrokerageFault::Delay, "(E001)", "[12002]", 1},
      {sim::BrokerageFault::Refuse, "(E001)", "[12029]", 1},
  };
  for (const Case& c : cases) {
    server_->SetFault(c.fault);
    EXPECT_EQ(Page(2, 3), 0);
    EXPECT_TRUE(Has("<Result Code='8200'>")) << xml_;
    EXPECT_TRUE(Has(c.text) && Has(c.detail)) << static_cast<int>(c.fault) << xml_;
    EXPECT_TRUE(Has("<ClientError>" + std::to_string(c.clientError) + "</ClientError>")) << xml_;
    // A fault stays set until it is cleared, so without this it would still be in force when the
    // page with the big headers is run.
    server_->ClearFaults();
  }
  // Headers past 1024 bytes: the answer is taken as it came, so a plain answer still reads.
  server_->SetPageAnswer("eQueryAll2", "<Result ServerTime='B'/>");
  server_->SetFault(sim::BrokerageFault::BigHeaders);
  EXPECT_EQ(Page(2, 3), 1) << xml_;
  EXPECT_TRUE(Has("<ServerTime>B</ServerTime>"));
}

TEST_F(TradeService, HttpsAddressesAreNeverSentInTheClear) {
  // The double speaks plain HTTP: an https address on its (non-443) port must fail the TLS
  // handshake rather than fall back to a clear-text request.
  std::string https = server_->ServerUrl("query");
  // Replaces the four letters of "http" and leaves host, port and path as they were, so the
  // request still reaches the double's plain port.
  https.replace(0, 4, "https");
  // A second Init on the same object replaces the address that SetUp gave it.
  ASSERT_EQ(object_.Init(("<TSInitData><StockServer>" + https + "</StockServer></TSInitData>").c_str()), 1);
  size_t before = server_->Requests().size();
  EXPECT_EQ(Page(2, 3), 0);
  EXPECT_TRUE(Has("(E001)")) << xml_;
  EXPECT_EQ(server_->Requests().size(), before);
}

TEST_F(TradeService, ServerErrorsAndCompressedOrEncipheredAnswers) {
  // A well-formed answer that reports an error of the server's own. Its ErrCode is passed on, and
  // ClientError 0 marks the failure as not the client's.
  server_->SetFault(sim::BrokerageFault::ResultError);
  EXPECT_EQ(Page(2, 3), 0);
  EXPECT_TRUE(Has("<ErrCode>E999</ErrCode>")) << xml_;
  EXPECT_TRUE(Has("<ClientError>0</ClientError>"));
  EXPECT_STREQ(status_.Code, "8200");
  server_->ClearFaults();

  // ResetTime is split at the dash: 240315-020000 gives the ResetDate 240315 and the ResetClock
  // 020000.
  server_->SetPageAnswer("eQueryAll2", "<Result ServerTime='T1'><Data ResetTime='240315-020000'><Row x='1'/></Data></Result>");
  sim::BrokerageConfig config = server_->GetConfig();
  // Mode 0 is gzip alone, mode 1 encryption alone and mode 2 both together, which also checks that
  // the two are undone in the right order.
  for (int mode = 0; mode < 3; ++mode) {
    config.gzipAnswers = mode != 1;
    config.encryptAnswers = mode != 0;
    server_->SetConfig(config);
    EXPECT_EQ(Page(2, 3), 1) << mode << xml_;
    EXPECT_TRUE(Has("<ServerTime>T1</ServerTime>")) << xml_;
    EXPECT_STREQ(status_.ResetDate, "240315");
    EXPECT_STREQ(status_.ResetClock, "020000");
  }
}

TEST_F(TradeService, AnyPageReturnsTheDataAsInfo) {
  server_->SetPageAnswer("eAnything", "<Result ServerTime='S'><Data k='v'><Row a='1'/></Data></Result>");
  CStringArray row;
  row.Add("q");
  CPtrArray rows;
  rows.Add(&row);
  // On this path the server's Data element is handed back whole inside Info and is not turned into
  // Records.
  ASSERT_EQ(Page2(6, 5, "eAnything", &rows), 1) << xml_;
  EXPECT_TRUE(Has("<Info><Data k=")) << xml_;
  auto request = server_->LastRequest();
  EXPECT_EQ(request->server, "query");
  EXPECT_EQ(request->Param("p0"), "q");
  ASSERT_EQ(Page2(6, 6, "eAnything"), 1) << xml_;
  EXPECT_EQ(server_->LastRequest()->server, "hk");  // command 6 of the block path: foreign servers
  size_t before = server_->Requests().size();
  // The first name holds path and query characters; the second holds only letters but is 3000
  // long. So both the characters and the length of a name are checked.
  for (const std::string& name : {std::string("../eAnything?x=1"), std::string(3000, 'e')}) {
    EXPECT_EQ(Page2(6, 5, name.c_str()), 0);  // not a page name: refused before sending
    EXPECT_TRUE(Has("<Result Code='8001'>")) << xml_;
  }
  EXPECT_EQ(server_->Requests().size(), before);
}

TEST_F(TradeService, OneConnectionServesManyRequests) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Page(2, 3), 1) << xml_;
  // The connection is kept open between requests, so five pages need only one.
  EXPECT_EQ(server_->Connections(), 1);
  // The double closes the connection after this answer: the next request opens a new one.
  server_->SetPageScript("eQueryAll2", [](const sim::BrokerageRequest&) {
    sim::BrokerageAnswer answer;
    answer.body = "<Result ServerTime='C'/>";
    answer.close = true;
    return answer;
  });
  ASSERT_EQ(Page(2, 3), 1) << xml_;
  // Takes the closing script away again, so that the second connection stays open for the three
  // pages that follow.
  server_->ClearPageAnswers();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Page(2, 3), 1) << xml_;
  EXPECT_EQ(server_->Connections(), 2);
  // 5 + 1 + 3 pages make exactly 9 requests: the closed connection is replaced without failing a
  // page or sending one twice.
  EXPECT_EQ(server_->Requests().size(), 9u);
}

// Needs neither server nor object: it reads the layout text 3001 directly and checks its
// structure.
TEST(TradeLayout, SixGroupsOfViewsWithTheAccountViews) {
  MSXML2::IXMLDOMElement root;
  ASSERT_TRUE(LoadXmlText(std::string(TSConfigText(3001)).c_str(), &root));
  struct GroupCase {
    const char* id;
    const char* type;
  } groups[] = {{"500", "1"}, {"501", "2"}, {"502", "4"}, {"511", "32"}, {"509", "64"}, {"505", "128"}};
  // Groups are compared by position, so the table has to follow the order of the document, which
  // is not sorted by ID.
  MSXML2::IXMLDOMNodeList docs = root.selectNodes("GroupDocs/GroupDoc");
  ASSERT_TRUE(docs);
  ASSERT_EQ(docs.Getlength(), 6);
  for (long i = 0; i < 6; ++i) {
    MSXML2::IXMLDOMElement doc(docs.Getitem(i));
    EXPECT_EQ(GetAttributeOr(doc, "ID", ""), groups[i].id);
    EXPECT_EQ(GetAttributeOr(doc, "type", ""), groups[i].type);
    // Every view the group counts is there and names its class.
    int count = std::atoi(GetAttributeOr(doc, "ViewCount", "0").c_str());
    ASSERT_GT(count, 0) << groups[i].id;
    for (int v = 0; v < count; ++v) {
      std::string path = "View-" + std::to_string(v);
      MSXML2::IXMLDOMElement view(doc.selectSingleNode(path.c_str()));
      ASSERT_TRUE(view) << groups[i].id << " " << path;
      EXPECT_EQ(GetAttributeOr(view, "Class", "").rfind("CView", 0), 0u);
    }
  }
  // The account views, where the trade desktop looks for them.
  struct ViewCase {
    // An XPath relative to GroupDocs. The group is found by its ID, so these cases do not depend
    // on the order of the groups.
    const char* path;
    const char* cls;
    const char* viewData;
    const char* footer;
    const char* caption;
  } views[] = {
      {"GroupDoc[@ID='500']/View-9", "CViewTabContainer", "11", "0", "帳務查詢"},
      {"GroupDoc[@ID='500']/View-9/View-0", "CViewHolmStockHisMatch", "5", "5910", "歷史交易查詢"},
      {"GroupDoc[@ID='500']/View-9/View-3", "CViewHolmStockRealized", "", "5911", "已實現損益"},
      {"GroupDoc[@ID='500']/View-9/View-4", "CViewHolmStockDayTradeQuery", "", "5911", "當沖查詢"},
      {"GroupDoc[@ID='500']/View-9/View-5", "CViewHolmStockQueryCredit", "", "5912", "信用維持率"},
      {"GroupDoc[@ID='500']/View-9/View-7", "CViewHolmStockPersonalInfo", "", "5914", "改帳資料查詢"},
      {"GroupDoc[@ID='500']/View-9/View-8", "CViewHolmStockQueryQuota", "", "5915", "個股資券狀況"},
      {"GroupDoc[@ID='500']/View-9/View-10", "CViewHolmStockMarginDetail", "", "5917", "資券明細"},
      {"GroupDoc[@ID='511']/View-6", "CViewTabContainer", "3", "0", "帳務查詢"},
      {"GroupDoc[@ID='511']/View-6/View-0", "CViewHolmStockHisMatch", "5", "5910", "歷史交易查詢"},
      {"GroupDoc[@ID='505']/View-5", "CViewTabContainer", "1", "0", "帳務查詢"},
      {"GroupDoc[@ID='505']/View-5/View-0", "CViewHolmStockHisMatch", "4", "5021", "歷史交易查詢"},
  };
  for (const ViewCase& c : views) {
    MSXML2::IXMLDOMElement view(root.selectSingleNode((std::string("GroupDocs/") + c.path).c_str()));
    ASSERT_TRUE(view) << c.path;
    EXPECT_EQ(GetAttributeOr(view, "Class", ""), c.cls) << c.path;
    // A missing ViewData would read as "-", which no case expects, so the attribute has to be
    // present on every view listed.
    EXPECT_EQ(GetAttributeOr(view, "ViewData", "-"), c.viewData) << c.path;
    EXPECT_EQ(GetAttributeOr(view, "Footer", ""), c.footer) << c.path;
    // The captions are written in this source's encoding, and ACP converts them to the code page
    // before they are compared with the layout's text.
    EXPECT_EQ(GetAttributeOr(view, "Description", ""), std::string(ACP(c.caption))) << c.path;
    EXPECT_EQ(GetAttributeOr(view, "NoTitle", ""), "1") << c.path;
  }
  EXPECT_TRUE(root.selectSingleNode("GroupDocs/TradeBar/TradeStock/Order"));
}

TEST_F(TradeService, FirstFailureStopsTheRequest) {
  server_->SetPageFault("eCredit", sim::BrokerageFault::Status500);
  // This command runs more than one handler, eCredit first. When that one fails, the pages after
  // it are not requested.
  EXPECT_EQ(Page(2, 7), 0);
  auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].page, "eCredit");
  int tsLines = 0, errorLines = 0;
  for (const LogLine& l : logs_) {
    if (l.log != TSLOG_TS) continue;
    ++tsLines;
    if (l.level == TSLOG_ERROR) ++errorLines;
  }
  EXPECT_EQ(tsLines, 1);
  EXPECT_EQ(errorLines, 1);

  // The second exchange fails: the one error line is still the line of exchange 0, with the
  // failure's code and message.
  server_->ClearFaults();
  server_->SetFault(sim::BrokerageFault::Status500);
  // The setting for a single page overrides the general fault, so eCredit succeeds and the
  // exchange after it fails.
  server_->SetPageFault("eCredit", sim::BrokerageFault::None);
  logs_.clear();
  EXPECT_EQ(Page(2, 7), 0);
  // The request list was not cleared, unlike the logs: one request from the first run and two from
  // this one. That is why index 1 is the second run's eCredit.
  ASSERT_EQ(server_->Requests().size(), 3u);
  EXPECT_EQ(server_->Requests()[1].page, "eCredit");
  std::vector<LogLine> ts;
  for (const LogLine& l : logs_)
    if (l.log == TSLOG_TS) ts.push_back(l);
  ASSERT_EQ(ts.size(), 1u);
  EXPECT_EQ(ts[0].level, TSLOG_ERROR);
  EXPECT_NE(ts[0].line.find("eCredit.aspx?"), std::string::npos) << ts[0].line;
  EXPECT_NE(ts[0].line.find("Code=[8200]"), std::string::npos) << ts[0].line;
}

TEST_F(TradeService, NoHandlerAndGatedMarkets) {
  // A command without a handler and a closed market give the same code, 8003, and neither reaches
  // the server.
  EXPECT_EQ(Page(2, 16), 0);
  EXPECT_TRUE(Has("<Result Code='8003'>") && Has("<ClientError>1</ClientError>")) << xml_;
  object_.SetMarketFlags(0);
  EXPECT_EQ(Page(2, 1), 0);
  EXPECT_TRUE(Has("<Result Code='8003'>"));
  EXPECT_EQ(Page(1, 10), 1) << xml_;  // general commands are never gated
  // The single request is the general command's; the two refused calls sent nothing.
  EXPECT_TRUE(server_->Requests().size() == 1u);
}

TEST_F(TradeService, SimulationModeAndServers) {
  // The mode takes effect on the next request and needs no new Init. Only the chosen server
  // matters here, so the return values are not checked.
  object_.SetSimulationMode(1);
  Page(2, 3);
  EXPECT_EQ(server_->LastRequest()->server, "sim");
  object_.SetSimulationMode(0);
  Page(2, 3);
  EXPECT_EQ(server_->LastRequest()->server, "query");
}

TEST_F(TradeService, ApiPathPreparesAndReadsAnswers) {
  CStringArray row;
  row.Add("2330");
  CPtrArray rows;
  rows.Add(&row);
  TSApiBlock block;
  // A marker text: preparing a request must leave the caller's result alone when it succeeds.
  CString result = "untouched";
  // ExecuteApi only builds the request into the block, and the caller sends it over its own
  // connection. ExecuteApi3 later reads the answer from the same block. A null status block is
  // accepted by both.
  ASSERT_EQ(object_.ExecuteApi(2, 1, &accounts_, &ca_, &rows, nullptr, &block, &result, nullptr), 1);
  EXPECT_STREQ(block.apiName, "eOrder");
  EXPECT_STREQ(result, "untouched");
  // The block's socket time-out is a setting apart from HttpTimeout, which InitXml sets to 1.
  EXPECT_EQ(block.socketTimeout, 120);
  ASSERT_GE(block.headers.GetSize(), 2);
  // Headers lie flat in the array, name then value, so the last name stands two places before the
  // end.
  EXPECT_STREQ(block.headers.GetAt(block.headers.GetSize() - 2), "Accept-Encoding");
  EXPECT_GT(block.byteLength, 0);
  EXPECT_NE(TSString(block.parametersLog).find("u4=***"), std::string::npos);

  // The caller's connection brought back a gzip answer.
  std::string answer = "<Result ServerTime='X'><Data><Row a='1'/></Data></Result>";
  // compressBound reckons with the smaller zlib wrapper. The 32 extra bytes leave room for the
  // gzip one, so a single deflate call can finish.
  uLongf size = compressBound(answer.size()) + 32;
  std::string gz(size, '\0');
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip wrapper in place of its own.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  zs.next_in = reinterpret_cast<Bytef*>(answer.data());
  zs.avail_in = answer.size();
  zs.next_out = reinterpret_cast<Bytef*>(gz.data());
  zs.avail_out = gz.size();
  deflate(&zs, Z_FINISH);
  // Only total_out bytes are compressed data; the zeros behind them must not go into the block.
  gz.resize(zs.total_out);
  deflateEnd(&zs);
  // The block still holds the request's headers. They have to make way for those of the answer,
  // which tell ExecuteApi3 how the bytes are packed.
  block.headers.RemoveAll();
  block.headers.Add("Content-Encoding");
  block.headers.Add("GZIP");
  block.SetBytes(gz.data(), static_cast<int>(gz.size()));
  EXPECT_EQ(object_.ExecuteApi3(2, 1, &block, &result, nullptr), 1);
  EXPECT_NE(TSString(result).find("<ServerTime>X</ServerTime>"), std::string::npos) << TSString(result);

  // The headers still announce gzip, so these seven bytes cannot be unpacked and the call fails
  // with 8000.
  block.SetBytes("garbage", 7);
  EXPECT_EQ(object_.ExecuteApi3(2, 1, &block, &result, nullptr), 0);
  EXPECT_NE(TSString(result).find("<Result Code='8000'>"), std::string::npos);

  // The block holds one request, so a command that needs two cannot be prepared, and queries are
  // refused as well. Both give 8001.
  struct Refused { int market, command; } refused[] = {{2, 3}, {2, 7}};  // a query; two handlers
  for (const Refused& r : refused) {
    EXPECT_EQ(object_.ExecuteApi(r.market, r.command, &accounts_, &ca_, &rows, nullptr, &block, &result, nullptr), 0);
    EXPECT_NE(TSString(result).find("<Result Code='8001'>"), std::string::npos);
  }
}

TEST_F(TradeService, KeepAliveAndResetTimes) {
  time_t now = 1710468000;  // a fixed moment
  // The lambda reads the local by reference, so changing now moves the object's clock without
  // waiting. It is installed before the second Init, so that whatever Init works out from the
  // clock starts at the fixed moment.
  object_.SetClockForTest([&] { return now; });
  ASSERT_EQ(object_.Init(InitXml("<StockTradeCheckPeriod>60</StockTradeCheckPeriod><StockResetTime>0</StockResetTime>")
                             .c_str()),
            1);
  // Counts over all requests so far, so the expected values are running totals.
  auto checks = [&] {
    int n = 0;
    for (const auto& r : server_->Requests()) n += r.page == "check";
    return n;
  };
  object_.CheckTradeConnection(2);  // never stamped: due
  EXPECT_EQ(checks(), 1);
  EXPECT_EQ(server_->LastRequest()->server, "trade");
  now += 10;
  object_.CheckTradeConnection(4);  // shares the stock group: stamped 10 s ago
  object_.CheckTradeConnection(1);  // no group
  EXPECT_EQ(checks(), 1);
  // 10 + 51 makes 61 seconds since the stamp, just past the period of 60, so the next call sends a
  // check.
  now += 51;
  object_.CheckTradeConnection(2);
  EXPECT_EQ(checks(), 2);

  // Midnight reset: not before tomorrow 00:00, once after it.
  time_t reset = object_.GetNextResetTime(2);
  EXPECT_GT(reset, now);
  EXPECT_EQ(object_.IsResetTimeDue(2), 0);
  // The reset moment itself already counts as due. The first call that gets a 1 uses it up, so two
  // callers asking about the same market would not both be told.
  now = reset;
  EXPECT_EQ(object_.IsResetTimeDue(2), 1);
  EXPECT_EQ(object_.IsResetTimeDue(2), 0);
  // These markets have no reset time of their own and answer 0 even though the stock reset has
  // passed.
  for (int market : {1, 3, 5, 6}) EXPECT_EQ(object_.IsResetTimeDue(market), 0);
}

TEST_F(TradeService, InitDocumentValues) {
  // A second object, because the fixture's has already been through Init and the refusals before
  // Init are wanted here.
  CTradeServiceObject fresh;
  EXPECT_EQ(fresh.ExecutePage(2, 3, &accounts_, &ca_, nullptr, nullptr, nullptr, nullptr), 0);  // before Init
  EXPECT_EQ(fresh.SetClientStrings("p", "b", "", ""), 0);
  EXPECT_EQ(fresh.Init(""), 0);
  EXPECT_EQ(fresh.Init("<TSInitData>"), 0);
  // A minus sign or a leading space makes a level read as 0 and not as -1 or 2; such a value does
  // not make Init fail.
  ASSERT_EQ(fresh.Init("<TSInitData><StockPwdLevel>-1</StockPwdLevel><FuturePwdLevel> 2</FuturePwdLevel>"
                       "<HKPwdLevel></HKPwdLevel><HttpTimeout>30</HttpTimeout><StockServer>q/</StockServer></TSInitData>"),
            1);
  EXPECT_EQ(fresh.StockPwdLevel, 0);
  EXPECT_EQ(fresh.FuturePwdLevel, 0);
  EXPECT_EQ(fresh.HKPwdLevel, 0);
  // HttpTimeout also serves the order command when no time-out for trades is given. The socket
  // time-out does not follow it and keeps its default of 120.
  EXPECT_EQ(fresh.HttpTimeoutFor(2, 1, true), 30);
  EXPECT_EQ(fresh.SocketTimeoutFor(2, 1, true), 120);
  // Without an address of its own, the trade server takes that of the query server.
  EXPECT_EQ(fresh.StockServerForTrade, "q/");
  EXPECT_EQ(fresh.GetTransport()->GetMethod(), "M1");
  EXPECT_EQ(fresh.SetClientStrings("proxy:8080", "local", "", ""), 1);
  EXPECT_EQ(fresh.GetTransport()->GetProxyServer(), "proxy:8080");
  // Release drops the transport, but the object itself lives on: the names, texts and banner below
  // still work without it.
  fresh.Release();
  EXPECT_EQ(fresh.GetTransport(), nullptr);

  char name[8] = "xxxxxxx";
  EXPECT_EQ(fresh.GetBrokerName(nullptr, 8), 0);
  // A buffer that is too short gets an empty string and not a cut-off name, so the caller can
  // print it even after a return of 0.
  EXPECT_EQ(fresh.GetBrokerName(name, 4), 0);  // "Holm" and its zero need 5
  EXPECT_EQ(name[0], '\0');
  EXPECT_EQ(fresh.GetBrokerCode(name, 8), 1);
  EXPECT_STREQ(name, "Holm");
  // The texts are there only after LoadConfigTexts; until then the caller gets null and has to
  // allow for it.
  EXPECT_EQ(fresh.GetConfigText(0), nullptr);
  fresh.LoadConfigTexts();
  EXPECT_NE(std::string(fresh.GetConfigText(0)).find("<ZophConfig>"), std::string::npos);
  EXPECT_NE(std::string(fresh.GetConfigText(1)).find("ID='45' Name='PickerBackNow'"), std::string::npos);
  // Valid kinds are 0 to 2, the three slots the object keeps; beyond them the answer is null.
  EXPECT_EQ(fresh.GetConfigText(3), nullptr);
  EXPECT_STREQ(fresh.GetResourceTextA(), "4");
  EXPECT_STREQ(fresh.GetResourceTextB(), "200");
  HBITMAP banner = fresh.LoadBannerBitmap();
  ASSERT_NE(banner, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(banner, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 360);
  EXPECT_EQ(info.bmHeight, 48);
  // The caller owns the bitmap it was handed and has to delete it.
  DeleteObject(banner);
}

}  // namespace
