/*
 * Sends orders through the deal manager to a brokerage simulated in the same process and checks
 * both ends: the order's own fields after the send, and the rows booked in the stock, futures and
 * foreign ledgers. The fixture's Start has to run first in a test, since it brings up the server,
 * writes the service file that points to it, starts the trade API and the manager, and logs one
 * account in; TearDown undoes this. Confirmation forms are answered by a handler that records
 * their text, so no user is needed. Other tests read the day's orders, fills and holdings back
 * through queries, or check what the manager takes from the service file. A few tests at the level
 * of one class run without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/CTradeCenter.h"
#include "clientlibs/goxTrade/CTradeViewParser.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/message.h"
#include "platform/user/passquit.h"
#include "platform/user/window.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

// Falls back to ".." when GOX_SOURCE_DIR is not set, so the path then depends on the working
// directory being one level below the source tree. Start uses the result twice, for the server's
// configuration and for the KeyFile element of the service file, so that both sides read the same
// keys.
std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
}

// Global because a window procedure is a plain function with no object to count in. Two window
// classes share the procedure, so a test that reads the counter sets it to zero first.
int g_trades = 0;
LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_STOCKMGR2_TRADE) {
    ++g_trades;
    return 0;
  }
  // Messages other than the counted one must get the default handling: window creation itself
  // sends messages here, and it fails when they are answered wrongly.
  return DefWindowProcA(h, m, w, l);
}

// A service at the brokerage double with one logged-in stock account; with ca, account type 1
// needs its orders signed by the trade API's test plug-in.
class SendOrderTest : public ::testing::Test {
 protected:
  // The steps depend on each other: the server must be up before its URLs are written into the
  // service file, the file must be complete before YorvPInit reads it, and the account can be
  // added only once the service object exists. The ASSERT macros require a void function, and a
  // failed one leaves Start only; the body of the calling test still runs on.
  void Start(bool ca) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "SendOrderTestWnd";
    RegisterClassA(&wc);
    wnd_ = CreateWindowExA(0, "SendOrderTestWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    // The login account and the ledger account are separate entries for the same number. Orders
    // name it with the branch in front, B01-A123, while the stock ledger knows it as A123. The
    // foreign ledger gets no account here, so tests that trade there add one themselves.
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    server_->Ledger().AddAccount("A123", "Wang", 1000000, "BANK-1");
    server_->Ledger().AddStock("2330", "TSMC", 580.0);
    // The third argument is the kind of holding: 0 comes back from the queries as the cash
    // position of 5000 shares, and a later test adds a second holding of kind 1 that comes back as
    // credit.
    server_->Ledger().SetHolding("A123", "2330", 0, 5000, 500.0);
    std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
    // Beside the usual entries the file holds ones that the readers have to skip or correct: a
    // report kind of 70000, a Config without a name, a two-letter source code, an "x" among the
    // trade defaults and a height of -3. The service file tests count on these, so a change here
    // changes their expected numbers.
    out << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='50'>"
        << (ca ? "<CA Type='1' Require='1' CLSID='TestCA' Signer='CN=Wang'/>" : "")
        << "<ServiceInfo><Market Code='TW' Name='上市' Market1='1' Market2='2' Market3='3' Exchange='9'/>"
           "<Market Code='HK' Name='Hong Kong' Exchange='100'/><Currency Code='TWD' Name='NT'/>"
           "<Exchange Code='SEHK' Name='HKEX'/><Footer Id='5830' Height='24' Url='http://b/f'>"
           "<![CDATA[<b>risk</b>]]></Footer><Footer Id='7' Url='http://b/7'/>"
           "<ActReport Kind='1' Code='0' Flags='1' Text='New'/><ActReport Kind='1' Code='7' Flags='4' Option='0' "
           "Text='Filled' Text2='F'/><ActReport Kind='2' Code='3' Flags='32' Text='Cancelled'/>"
           "<ActReport Kind='70000' Code='1'/><View Id='12' F0='1' F1='6' F2='Orders' F3='4' F4='HKD-SEHK=0' F5='3'/>"
           "<Message Id='10018' Name='WilmIntall' Text='http://b/wilm' Width='400' Height='-3'><![CDATA[<p>請先安裝交易外掛</p>]]></Message>"
           "<Message Id='10001' Name='StartMessage' Text='plain'/>"
           "<Config Name='LoginDB'>http://b/login</Config><Config>unnamed</Config>"
           "<Source Group='1' Code='W' Text='Web'/><Source Group='1' Code='A' Text='App'/>"
           "<Source Group='3' Code='WW' Text='two letters'/><Broker Name='Phone'>0800</Broker>"
           "<TradeDefault Values='78,0,1,x'/><Password Min='6' Max='12'/><MsgSpecialRef Name='BRKALL' Width='2'/>"
           "<Version Product='10123' Number='2.5' Force='Y'/>"
           "<HomeLayout><GroupDoc><ID>1</ID><Description>Home</Description></GroupDoc></HomeLayout></ServiceInfo>"
        << "<TSInitData><StockServer>"
        << server_->ServerUrl("query") << "</StockServer><StockServerForTrade>" << server_->ServerUrl("trade")
        << "</StockServerForTrade><HKStockServer>" << server_->ServerUrl("hk") << "</HKStockServer><HKStockServerForTrade>"
        << server_->ServerUrl("hktrade") << "</HKStockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << KeyFile()
        << "</KeyFile></TSInitData></Service></TradeServices>";
    // Closing writes out what the stream still buffers. Without it YorvPInit could read a cut-off
    // file, because the stream itself lives until Start returns.
    out.close();
    ASSERT_TRUE(YorvPInit(wnd_, "TradeSvc.xml", 1));
    mgr_ = DealMgrStart();
    // Makes BRK the active service. Tests that pass a null service id, and orders that leave their
    // TSID empty, end up at BRK through this call.
    mgr_->SetActServiceTSID("BRK");
    // Stands in for the message box. The handler reads answer_ at the moment of the question, so a
    // test can switch from Yes to No between two sends. It captures the fixture, which is why
    // TearDown stops the manager while the fixture still exists.
    mgr_->SetOrderConfirm([this](CWnd*, const CString& form) {
      forms_.push_back(form.GetString());
      return answer_;
    });
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    // The braces zero the whole structure, so text fields not filled in below, the trade key among
    // them, are empty strings.
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    // The three values have to agree with the account given to the server above: branch B01 and
    // number A123 joined by a dash, login id C01 and its password.
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
    YorvCopyField(a.UID, sizeof a.UID, "C01");
    YorvCopyField(a.Password, sizeof a.Password, "pw1");
    ts->AddAccount(&a);
    // YorvPGetTSObject hands out a reference that the caller gives back. The service keeps the
    // account afterwards: later lookups through the manager find it.
    ts->Release();
  }
  // Takes things down from the user side inwards: the manager that sends, the trade API below it,
  // then the server they talk to, and the window last because YorvPInit was given it. The two
  // checks are needed because googletest calls TearDown even when Start stopped half way.
  void TearDown() override {
    DealMgrStop();
    YorvPFini();
    if (server_) server_->Stop();
    if (wnd_) DestroyWindow(wnd_);
  }
  // A plain limit buy that the tests then bend to their case. The volume is in the market's
  // smallest unit, so 1000 is one board lot of stock, while for a futures order 1 is one contract.
  // Tests for other markets replace ProdID and set DealType, and some clear ProdName, which would
  // otherwise keep the stock's name.
  static COrder Buy(int vol, double price) {
    COrder o;
    o.AccDeal = "B01-A123";
    o.ProdID = "2330";
    o.ProdName = "TSMC";
    o.BS = 'B';
    o.Vol = vol;
    o.Price = price;
    return o;
  }
  // The answer to one of the day's queries of the account B01-A123 (the caller releases it); null
  // when there is none.
  ITSResult* Answer(ITSObject* ts, BOOL (*make)(ITSObject*, ITSRequest**, ITSParam*)) {
    ITSRequest* request = nullptr;
    // EXPECT is used in place of ASSERT because this function returns a value, and ASSERT only
    // compiles in a void one. The null check after it does the stopping.
    EXPECT_TRUE(make(ts, &request, nullptr));
    if (!request) return nullptr;
    YorvP_ACCOUNT_INFO a{};
    // The empty key means that the account is asked for by its id alone; BuildRequestAccInfo then
    // fills in the account's own key.
    EXPECT_NE(mgr_->BuildRequestAccInfo(ts, &a, "B01-A123", "", '5'), 0);
    EXPECT_GE(request->SetAccountInfo(&a), 0);
    ITSResult* result = nullptr;
    EXPECT_TRUE(mgr_->HandleRequest(request, &result, 10));
    // The request can go as soon as it has been handled, since the result is a separate object. If
    // handling failed, result is still null, and callers check for that.
    request->Release();
    return result;
  }
  // That answer as the orders its records import into
  // (records that do not import are left out).
  std::vector<COrder> QueryOrders(ITSObject* ts, BOOL (*make)(ITSObject*, ITSRequest**, ITSParam*),
                                  BOOL (*read)(ITSResult*, CPtrArray*), bool (*import)(COrder&, const YorvP_RECORD*)) {
    // An empty list can mean no answer, no records or no record that imported. The first two steps
    // also record a test failure when they go wrong, so callers need only compare the size.
    std::vector<COrder> out;
    ITSResult* result = Answer(ts, make);
    if (!result) return out;
    CPtrArray records;
    EXPECT_TRUE(read(result, &records)) << result->GetXml();
    for (int i = 0; i < records.GetSize(); ++i) {
      // A fresh order for each record, so that a field the import leaves alone cannot carry a
      // value over from the record before.
      COrder x;
      if (import(x, static_cast<const YorvP_RECORD*>(records[i]))) out.push_back(x);
    }
    // The array holds pointers to records that belong to the result, so the release has to wait
    // until the loop is through. The orders in out have their own copies of the values and stay
    // valid.
    result->Release();
    return out;
  }
  // The day's futures and options orders.
  std::vector<COrder> FutOptOrders(ITSObject* ts) {
    // The comparison with FALSE turns the BOOL into the bool that the parameter type asks for. The
    // lambda captures nothing, which is what lets it be passed as a plain function pointer.
    return QueryOrders(ts, YorvPRequest_TFXQueryAll, YorvPResult_TFXQueryAll,
                       [](COrder& x, const YorvP_RECORD* r) { return x.ImportQueryFutOptData(r) != FALSE; });
  }
  // Sorting by oid lets the tests take rows.back() as the order sent last.
  sim::LedgerRows Orders() { return server_->Ledger().Query("SELECT * FROM orders ORDER BY oid", {}); }
  std::string Logs() {
    // The log may still hold lines in memory, so they are written out before the files are read.
    // Directory order is unspecified, which means that callers can search the joined text for a
    // line but cannot rely on which file comes first.
    GoxLogFlushAll();
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(GetDataRoot() + "/LOG")) {
      std::ifstream in(entry.path());
      text += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
  }

  HWND wnd_ = nullptr;
  std::unique_ptr<sim::BrokerageServer> server_;
  // Not owned: the pointer comes from DealMgrStart and is invalid after DealMgrStop in TearDown.
  CDealMgr* mgr_ = nullptr;
  // One entry for each time the sender asked, in order, so the size tells how often the user was
  // asked and the index picks out a certain send's form.
  std::vector<std::string> forms_;
  int answer_ = IDYES;
};

TEST_F(SendOrderTest, TheConfirmationQuestionCarriesTheProgramsTitle) {
  Start(false);
  // An empty handler takes out the one Start installed, so the question falls through to the
  // program's message box, whose text can be caught on stderr.
  mgr_->SetOrderConfirm({});
  // The first round runs without a CWinApp and expects the caption 委託; the second creates an
  // application with a title, and the caption must be that title. The application lives for one
  // round only.
  for (const char* name : {"", "Miratholm Trader"}) {
    std::unique_ptr<CWinApp> app;
    if (*name) app = std::make_unique<CWinApp>(name);
    COrder o = Buy(1000, 580);
    int out = -1;
    testing::internal::CaptureStderr();
    // The return value is not looked at: the test is about the question's text, and what the box
    // answers here makes no difference to it.
    mgr_->SendOrder(&o, AUTH_NEW, &out, nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    // The box's text reaches the terminal in UTF-8.
    std::string caption = std::string("message box [") + (*name ? name : "委託") + "]: ";
    // The expected text is compared as UTF-8, unlike the forms caught by the handler, which are in
    // the program's code page and need Utf8ToAcp on the expected side.
    EXPECT_NE(said.find(caption + "請確認下列委託："), std::string::npos) << said;
    EXPECT_NE(said.find("B01-A123 買進 2330 TSMC 1 張 @ 580"), std::string::npos) << said;
  }
}

// The confirmation speaks the user's language from the string tables and counts as the market
// does: board lots for the lot trade types, shares for odd lots, contracts for futures.
TEST_F(SendOrderTest, TheConfirmationFormReadsInTheMarketsUnits) {
  Start(false);
  // Board lots are 1000 shares, so 2000 reads as 2 張. A volume of 1500 in the same trade type is
  // no whole number of lots and is shown in shares instead of being rounded. PT 4 prints 市價 in
  // place of the price, DealType 1 counts in 口, and cancels and changes name the order number and
  // leave out the side.
  struct Case { int dealType; int tt; int pt; int vol; int option; const char* orderNo; const char* want; } cases[] = {
      {0, 0, 0, 2000, AUTH_NEW, "", "B01-A123 買進 2330 TSMC 2 張 @ 580"},
      {0, 2, 0, 1000, AUTH_NEW, "", "B01-A123 買進 2330 TSMC 1 張 @ 580"},
      {0, 1, 0, 300, AUTH_NEW, "", "B01-A123 買進 2330 TSMC 300 股 @ 580"},
      {0, 0, 0, 1500, AUTH_NEW, "", "B01-A123 買進 2330 TSMC 1500 股 @ 580"},
      {0, 0, 4, 1000, AUTH_NEW, "", "B01-A123 買進 2330 TSMC 1 張 @ 市價"},
      {1, 0, 0, 3, AUTH_NEW, "", "B01-A123 買進 2330 TSMC 3 口 @ 580"},
      {0, 0, 0, 1000, AUTH_CANCEL, "A0001", "刪單 B01-A123 A0001 2330 TSMC"},
      {0, 0, 0, 1000, AUTH_MODIFY, "A0001", "改單 B01-A123 A0001 2330 TSMC 580"},
  };
  for (const Case& c : cases) {
    COrder o = Buy(c.vol, 580);
    o.DealType = c.dealType;
    o.TT = c.tt;
    o.PT = c.pt;
    o.OrderNo = c.orderNo;
    // FormatOrderForm takes a list of order pointers, even for a single order. It is static and
    // only builds text, so nothing is sent here and the local order may go at the end of the
    // round.
    CPtrArray one;
    one.Add(&o);
    // Each order's line ends in a newline, which is added after the conversion to the code page.
    EXPECT_EQ(std::string(CDealMgr::FormatOrderForm(one, c.option)), Utf8ToAcp(c.want) + "\n") << c.want;
  }
  // A cut (no new price) names what it takes off.
  const struct { int dealType; int tt; int vol; const char* want; } cuts[] = {
      {0, 0, 2000, "改單 B01-A123 A0001 2330 TSMC 減 2 張"},
      {0, 1, 300, "改單 B01-A123 A0001 2330 TSMC 減 300 股"},
      {1, 0, 1, "改單 B01-A123 A0001 2330 TSMC 減 1 口"},
  };
  for (const auto& c : cuts) {
    // The price of 0 is what turns this change into a cut: with 580 in the table above,
    // AUTH_MODIFY printed the new price, and with 0 it prints Vol as the amount to take off, so
    // 2000 shares read as 減 2 張.
    COrder o = Buy(c.vol, 0);
    o.DealType = c.dealType;
    o.TT = c.tt;
    o.OrderNo = "A0001";
    CPtrArray one;
    one.Add(&o);
    EXPECT_EQ(std::string(CDealMgr::FormatOrderForm(one, AUTH_MODIFY)), Utf8ToAcp(c.want) + "\n") << c.want;
  }
}

TEST_F(SendOrderTest, AConfirmedOrderReachesTheLedgerAndCanBeCancelled) {
  Start(false);
  COrder o = Buy(2000, 580);
  int out = -1;
  // The order is both input and output: a successful send writes the flag, the order number and
  // the service id into it, and the cancel further down finds the booked order by that number.
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, &out, nullptr)) << o.StatusText;
  EXPECT_EQ(out, 1);
  EXPECT_TRUE(o.Flags & ORDER_FLAG_SENT);
  EXPECT_FALSE(o.OrderNo.IsEmpty());
  // Buy leaves TSID empty, so this value was filled in by the send from the active service.
  EXPECT_STREQ(o.TSID, "BRK");
  ASSERT_EQ(forms_.size(), 1u);
  EXPECT_NE(forms_[0].find(Utf8ToAcp("買進 2330 TSMC 2 張 @ 580")), std::string::npos) << forms_[0];
  sim::LedgerRows rows = Orders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["stock"], "2330");
  EXPECT_EQ(rows[0]["qoriginal"], "2000");  // two lots of 1000 shares
  EXPECT_EQ(rows[0]["order_no"], std::string(o.OrderNo));

  // Filling 1000 of the 2000 shares first makes the cancel a partial one: 2000 - 1000 leaves 1000
  // to cancel, and qcancel must show that and not the full quantity.
  ASSERT_TRUE(server_->Ledger().Fill(static_cast<LPCSTR>(o.OrderNo), 1000, 580.0).ok());
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_CANCEL, &out, nullptr)) << o.StatusText;
  EXPECT_EQ(out, 1) << "a sent cancel is followed up as a sent order is";
  rows = Orders();
  EXPECT_EQ(rows[0]["qcancel"], "1000") << "the filled lot stays, the rest is cancelled";
  // A row's own cancel of its one order (option 5) cancels it as a cancel does.
  COrder second = Buy(1000, 580);
  ASSERT_TRUE(mgr_->SendOrder(&second, AUTH_NEW, &out, nullptr)) << second.StatusText;
  ASSERT_TRUE(mgr_->SendOrder(&second, AUTH_CANCEL_ONE, &out, nullptr)) << second.StatusText;
  rows = Orders();
  ASSERT_EQ(rows.size(), 2u);
  // Two orders are in the book by now, so the row is picked by its order number; the first order's
  // qcancel of 1000 would otherwise be mistaken for this one's.
  for (const auto& row : rows)
    if (row.at("order_no") == std::string(second.OrderNo)) EXPECT_EQ(row.at("qcancel"), "1000") << "the whole order cancelled";
  std::string logs = Logs();
  // The log line gives the volume in shares as sent, not in lots as the form shows it. The
  // password must not turn up in any of the log files.
  EXPECT_NE(logs.find("SendOrder new BRK B01-A123 B 2330 vol 2000 price 580 -> sent"), std::string::npos) << logs;
  EXPECT_EQ(logs.find("pw1"), std::string::npos);
}

// The grids list margin and short as 5 and 6 where the service has no credit mode 2; they go to
// the brokerage as its margin (3) and short (4) codes, the other codes as they are.
TEST_F(SendOrderTest, MarginAndShortGoAsTheBrokerageCodesThem) {
  Start(false);
  // The code sent depends on the order's OT: 5 on a buy is booked as 3 and 6 on a sale as 4, while
  // 3 and 0 pass through unchanged. The ledger stores the code as text, hence the string in the
  // last column.
  const struct {
    int credit;
    char side;
    const char* sent;
  } cases[] = {{5, 'B', "3"}, {6, 'S', "4"}, {3, 'B', "3"}, {0, 'B', "0"}};
  size_t n = 0;
  for (const auto& c : cases) {
    COrder o = Buy(1000, 580);
    o.OT = c.credit;
    o.BS = c.side;
    int out = -1;
    ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, &out, nullptr)) << c.credit << " " << o.StatusText;
    const sim::LedgerRows rows = Orders();
    // The count goes up by one with each round, which shows that the send booked exactly one row
    // and that rows.back() is the order of this case.
    ASSERT_EQ(rows.size(), ++n) << c.credit;
    EXPECT_EQ(rows.back().at("ot"), c.sent) << c.credit;
  }
}

// A cancel or a change of an order filled (or cancelled) since is refused by the service, which
// still names the order in its answer: the sender reports the refusal with its reason, not a
// sent order, for stock and futures alike.
TEST_F(SendOrderTest, ACancelOrChangeOfAnOrderNoLongerWorkingIsReportedRefused) {
  Start(false);
  // The futures ledger starts without the contract, so it is added before the order names it. The
  // "0" is the product type that the two-leg test reads back for futures.
  server_->FuturesLedger().AddContract("TXF", "index", "0", 18000, 200, 100000);
  COrder stock = Buy(1000, 580);
  COrder futures = Buy(1, 18000);
  futures.DealType = 1;
  futures.ProdID = "TXF";
  futures.ProdName = "";
  ASSERT_TRUE(mgr_->SendOrder(&stock, AUTH_NEW, nullptr, nullptr)) << stock.StatusText;
  ASSERT_TRUE(mgr_->SendOrder(&futures, AUTH_NEW, nullptr, nullptr)) << futures.StatusText;
  // Both orders are filled to the last unit, 1000 of 1000 shares and 1 of 1 contract, so nothing
  // is left that a cancel or change could act on.
  ASSERT_TRUE(server_->Ledger().Fill(static_cast<LPCSTR>(stock.OrderNo), 1000, 580.0).ok());
  ASSERT_TRUE(server_->FuturesLedger().Fill(static_cast<LPCSTR>(futures.OrderNo), 1, 18000).ok());
  const struct {
    COrder* order;
    int option;
    const char* reason;
  } cases[] = {{&stock, AUTH_CANCEL, "委託已全部成交或已刪單(E202)"},
               {&stock, AUTH_MODIFY, "委託已全部成交或已刪單(E202)"},
               {&futures, AUTH_CANCEL, "委託已全部成交或已刪單(F202)"}};
  for (const auto& c : cases) {
    // The copy arrives with the sent flag still set from its successful first send. That makes the
    // flag check below meaningful: a refused send has to clear the flag and not merely leave it
    // unset.
    COrder o = *c.order;
    if (c.option == AUTH_MODIFY) o.Price = 579;
    EXPECT_FALSE(mgr_->SendOrder(&o, c.option, nullptr, nullptr)) << o.OrderNo.GetString();
    EXPECT_FALSE(o.Flags & ORDER_FLAG_SENT);
    // The stock and futures books give the same words with codes of their own, E202 and F202, so
    // the code also shows which book answered.
    EXPECT_STREQ(o.StatusText, Utf8ToAcp(c.reason).c_str());
  }
  EXPECT_EQ(Orders()[0]["qcancel"], "0");
  EXPECT_EQ(server_->FuturesLedger().Query("SELECT qcancel FROM fut_orders", {})[0]["qcancel"], "0");
}

// The second text of an account's request is its trade key: a service whose account carries one
// takes the key, or no key, and refuses the login id or another key.
TEST_F(SendOrderTest, AnAccountIsNamedByItsIdAndItsTradeKey) {
  Start(false);
  ITSObject* ts = mgr_->GetTSObject();
  ASSERT_NE(ts, nullptr);
  YorvP_ACCOUNT_INFO a{};
  // The account is read out, given a key and put back. ClearAccounts comes in between so that the
  // keyed entry replaces the one Start added and no entry without a key is left to match.
  ASSERT_TRUE(ts->FindAccount("B01-A123", &a));
  YorvCopyField(a.TradeKey, sizeof a.TradeKey, "K-77");
  ts->ClearAccounts();
  ts->AddAccount(&a);
  struct Case { const char* id; const char* key; bool ok; } cases[] = {
      {"B01-A123", "K-77", true}, {"B01-A123", "", true}, {"B01-A123", nullptr, true},
      {"B01-A123", "C01", false},  // the login id the account belongs to
      {"B01-A123", "K-7", false},  {"B01-A999", "K-77", false}, {"", "K-77", false},
  };
  for (const Case& c : cases) {
    YorvP_ACCOUNT_INFO out{};
    // The builder returns a number that is not zero on success. A null key and an empty key both
    // count as not given; a key that is given has to match in full, so "K-7" does not pass for
    // "K-77".
    EXPECT_EQ(mgr_->BuildRequestAccInfo(ts, &out, c.id, c.key, '5') != 0, c.ok) << c.id << " " << (c.key ? c.key : "null");
    if (c.ok) {
      // The key comes from the stored account, so it is there even when the caller named none.
      EXPECT_STREQ(out.TradeKey, "K-77");
    }
  }
  ts->Release();
  COrder keyed = Buy(1000, 580);
  // SendOrder passes the order's AccKey on as the second text. The order with the login id in that
  // place is refused before it reaches the ledger, which is why one row is booked and not two.
  keyed.AccKey = "K-77";
  ASSERT_TRUE(mgr_->SendOrder(&keyed, AUTH_NEW, nullptr, nullptr)) << keyed.StatusText;
  COrder byLogin = Buy(1000, 580);
  byLogin.AccKey = "C01";
  EXPECT_FALSE(mgr_->SendOrder(&byLogin, AUTH_NEW, nullptr, nullptr));
  EXPECT_EQ(Orders().size(), 1u);
}

// The reports handed to the trade API reach its listeners in the order they were added, until
// they are removed; a listener may remove itself while it hears one.
TEST(DealMgrReports, HandedReportsReachEveryListenerUntilRemoved) {
  // No server or service file is needed: ActReportNotify hands its order straight to the
  // listeners.
  CDealMgr* mgr = DealMgrStart();
  std::vector<std::string> heard;
  int self = 0;
  const int first = mgr->AddActReportListener([&](const COrder& o) { heard.push_back("1:" + std::string(o.OrderNo)); });
  // The listener captures self by reference because its id is known only after the call returns;
  // the variable is filled in before the first report is handed out.
  self = mgr->AddActReportListener([&](const COrder& o) {
    heard.push_back("2:" + std::string(o.OrderNo));
    mgr->RemoveActReportListener(self);
  });
  EXPECT_GT(first, 0);
  EXPECT_NE(first, self);
  // A null listener is not stored and gets 0, a value that a valid id does not take.
  EXPECT_EQ(mgr->AddActReportListener(nullptr), 0);
  COrder o;
  o.OrderNo = "A0001";
  // Four calls give three entries. A0001 reaches both listeners, and the second removes itself
  // while hearing it; the null report is ignored; A0002 reaches the first listener only; the last
  // report finds nobody because that one was removed just before.
  mgr->ActReportNotify(&o);
  mgr->ActReportNotify(nullptr);
  o.OrderNo = "A0002";
  mgr->ActReportNotify(&o);
  mgr->RemoveActReportListener(first);
  mgr->ActReportNotify(&o);
  EXPECT_EQ(heard, (std::vector<std::string>{"1:A0001", "2:A0001", "1:A0002"}));
  DealMgrStop();
}

TEST_F(SendOrderTest, RefusedOrdersSayWhyAndNothingLeaves) {
  Start(false);
  struct Case {
    const char* what;
    COrder order;
    const char* reason;  // "" : the service's own answer
  };
  // One order for each place where a send can stop: the account lookup, the volume, the market,
  // the price and at last the brokerage itself. The order for 9999 is well formed and passes the
  // sender's own checks; only the ledger knows that there is no such symbol.
  COrder stranger = Buy(1000, 580);
  stranger.AccDeal = "B01-X999";
  COrder odd = Buy(1500, 580);
  COrder bond = Buy(1000, 18);
  bond.DealType = 5;
  COrder noPrice = Buy(1000, 0);
  COrder unknown = Buy(1000, 580);
  unknown.ProdID = "9999";
  Case cases[] = {
      {"account not logged in", stranger, "帳號未登入交易服務"},
      {"odd volume", odd, "The volume is not a whole number of trading units"},
      {"market without orders", bond, "The trade service takes no orders of this market"},
      {"limit without price", noPrice, "No price"},
      {"the brokerage refuses", unknown, ""},
  };
  for (Case& c : cases) {
    int out = -1;
    const size_t asked = forms_.size();
    EXPECT_FALSE(mgr_->SendOrder(&c.order, AUTH_NEW, &out, nullptr)) << c.what;
    // Compared as a std::string because comparing two char pointers would compare addresses. Only
    // the account case promises that the user was not asked; for the other cases the test leaves
    // it open.
    if (std::string(c.what) == "account not logged in") {
      EXPECT_EQ(forms_.size(), asked) << "refused before the form asks";
    }
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(c.order.Flags & ORDER_FLAG_SENT);
    // An empty reason in the table selects the branch for the brokerage's own words. For the
    // others the high bit of the first byte tells Chinese text, which is converted to the code
    // page, from plain English, which is compared as it stands.
    if (*c.reason) {
      // The reasons the sender gives speak the user's language as its form does.
      const std::string reason = std::string(c.reason).front() & 0x80 ? Utf8ToAcp(c.reason) : std::string(c.reason);
      EXPECT_STREQ(c.order.StatusText, reason.c_str()) << c.what;
    } else {
      EXPECT_STREQ(c.order.StatusText, Utf8ToAcp("無此股票代號(E101)").c_str()) << c.what;  // the brokerage's own words
    }
  }
  EXPECT_TRUE(Orders().empty());

  // The order is a good one, so the empty ledger after it is due to the No alone.
  answer_ = IDNO;
  COrder declined = Buy(1000, 580);
  EXPECT_FALSE(mgr_->SendOrder(&declined, AUTH_NEW, nullptr, nullptr));
  EXPECT_TRUE(Orders().empty()) << "a declined form sends nothing";
}

TEST_F(SendOrderTest, ABatchIsOneFormAndEachOrderKeepsItsOwnResult) {
  Start(false);
  COrder good = Buy(1000, 580), bad = Buy(1000, 580), sell = Buy(3000, 590);
  bad.AccDeal = "B01-X999";
  sell.BS = 'S';
  // The batch holds addresses, so flags and status texts land in the three local orders and can be
  // read from them after the send.
  CPtrArray batch;
  batch.Add(&good);
  batch.Add(&bad);
  batch.Add(&sell);
  int out = 0;
  // The batch succeeds although one of its orders is refused. The number written to out is 1 while
  // two orders were booked, so it does not count orders; the flag on each order tells which ones
  // went.
  EXPECT_TRUE(mgr_->SendOrder(&batch, AUTH_NEW, &out, nullptr));
  EXPECT_EQ(out, 1);
  // Three orders lead to one question. The sale's volume is formatted on its own line, 3000 shares
  // as 3 張.
  ASSERT_EQ(forms_.size(), 1u);
  EXPECT_NE(forms_[0].find(Utf8ToAcp("賣出 2330 TSMC 3 張 @ 590")), std::string::npos) << forms_[0];
  EXPECT_TRUE(good.Flags & ORDER_FLAG_SENT);
  EXPECT_FALSE(bad.Flags & ORDER_FLAG_SENT);
  EXPECT_TRUE(sell.Flags & ORDER_FLAG_SENT);
  EXPECT_EQ(Orders().size(), 2u);
}

TEST_F(SendOrderTest, FuturesOrdersGoToTheFuturesBook) {
  Start(false);
  server_->FuturesLedger().AddContract("TXF", "index", "0", 18000, 200, 100000);
  COrder o = Buy(2, 18000);
  // DealType 1 sends the order to the futures book, where the volume of 2 is contracts and is
  // booked as it is, with no lot rounding.
  o.DealType = 1;
  o.ProdID = "TXF";
  o.ProdName = "";
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
  EXPECT_FALSE(o.OrderNo.IsEmpty());
  sim::LedgerRows rows = server_->FuturesLedger().Query("SELECT * FROM fut_orders", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["comm"], "TXF");
  EXPECT_EQ(rows[0]["bs"], "B");
  EXPECT_EQ(rows[0]["qoriginal"], "2");
  {
    // The day's futures orders import with the book's values.
    ITSObject* ts = mgr_->GetTSObject();
    ASSERT_NE(ts, nullptr);
    const std::vector<COrder> orders = FutOptOrders(ts);
    ts->Release();
    ASSERT_EQ(orders.size(), 1u);
    const COrder& x = orders[0];
    EXPECT_EQ(x.DealType, 1);
    EXPECT_STREQ(x.ProdID, "TXF");
    EXPECT_STREQ(x.OrderNo, o.OrderNo);
    EXPECT_EQ(x.BS, 'B');
    EXPECT_EQ(x.Vol, 2);
    EXPECT_EQ(x.RemainVol, 2);
    EXPECT_DOUBLE_EQ(x.Price, 18000);
    // The comparison with the whole mask requires all three bits; testing for a non-zero result
    // would pass with one of them.
    const unsigned actions = ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE | ORDER_FLAG_PRICE_MODIFIABLE;
    EXPECT_EQ(x.Flags & actions, actions) << "the service lets a working order be cancelled and changed";
    COrder none;
    EXPECT_FALSE(none.ImportQueryFutOptData(nullptr));
  }
  // Nothing has been filled, so the cancel takes the full 2 contracts.
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_CANCEL, nullptr, nullptr)) << o.StatusText;
  EXPECT_EQ(server_->FuturesLedger().Query("SELECT qcancel FROM fut_orders", {})[0]["qcancel"], "2");
  // The copy keeps the order number and flags of the sent order, but AUTH_NEW makes it a new
  // order, and the book refuses the contract with F101.
  COrder unknown = o;
  unknown.ProdID = "ZZZ";
  EXPECT_FALSE(mgr_->SendOrder(&unknown, AUTH_NEW, nullptr, nullptr));
  EXPECT_STREQ(unknown.StatusText, Utf8ToAcp("無此商品代號(F101)").c_str());
}

// A two-leg order goes to the books as the market of its legs, and the day's orders read it back
// so: an options spread is an options pair (trade type 8), a futures spread a futures one (10).
TEST_F(SendOrderTest, ATwoLegOrderIsBookedAndReadBackAsItsLegsMarket) {
  Start(false);
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  // The third argument becomes the product type in the book, "0" for futures and "1" for options.
  // The pair's expected product type below is the one its legs were added with.
  books.AddContract("TXFA7", "index", "0", 18000, 200, 100000);
  books.AddContract("TXFB7", "index", "0", 18050, 200, 100000);
  books.AddContract("TXO18000A7", "call", "1", 120, 50, 10000);
  books.AddContract("TXO18100A7", "call", "1", 80, 50, 10000);
  struct Case {
    int dealType;
    const char *first, *second, *productType;
    double price;  // a pair's price is the difference of its legs: zero or below too
    // The price of a pair is one leg's price minus the other's: 120 - 80 = 40 for the options, and
    // 18000 - 18050 = -50 for the futures. The zero case is there because 0 marks a cut or a price
    // not given on a single-contract order, and must not do so here.
    int tt;        // the pair's trade type the answer gives
  } cases[] = {{3, "TXO18000A7", "TXO18100A7", "1", 40, 8},
               {6, "TXFA7", "TXFB7", "0", -50, 10},
               {6, "TXFA7", "TXFB7", "0", 0, 10}};
  ITSObject* ts = mgr_->GetTSObject();
  ASSERT_NE(ts, nullptr);
  for (const Case& c : cases) {
    COrder o = Buy(1, 40);
    o.DealType = c.dealType;
    o.ProdID = c.first;
    o.ProdName = "";
    o.ProdID2 = c.second;
    // QtyAry is a general store whose slots depend on the kind of order. Here slot 5 takes a side
    // letter opposite to BS, while in an imported foreign holding the same slot is the position.
    o.QtyAry[5] = 'S';
    o.Price = c.price;
    ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
    sim::LedgerRows rows = books.Query("SELECT * FROM fut_orders WHERE order_no = ?1", {std::string(o.OrderNo)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["product_type"], c.productType) << c.first;
    // Ledger columns come back as text, so the price is turned into a number first; that keeps the
    // check free of how the book writes -50 or 0.
    EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), c.price) << c.first;
    EXPECT_EQ(rows[0]["comm2"], c.second);
    bool found = false;
    // Orders of earlier rounds may be in the answer too, so others are skipped by number. Without
    // the found flag an answer that lacks the order would run no check at all and still pass.
    for (const COrder& x : FutOptOrders(ts)) {
      if (x.OrderNo != o.OrderNo) continue;
      found = true;
      EXPECT_EQ(x.DealType, c.dealType) << c.first;
      EXPECT_EQ(x.TT, c.tt) << c.first;
      EXPECT_STREQ(x.ProdID2, c.second);
    }
    EXPECT_TRUE(found) << c.first;
  }
  ts->Release();
}

// A change says what it changes: a spread's new price of zero or below still goes out as a price
// (the books reprice the order, the form shows the price), and a cut as a cut.
TEST_F(SendOrderTest, ASpreadsChangeGoesOutAsTheKindItNames) {
  Start(false);
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "index", "0", 18000, 200, 100000);
  books.AddContract("TXFB7", "index", "0", 18050, 200, 100000);
  COrder o = Buy(3, 40);
  o.DealType = 6;
  o.ProdID = "TXFA7";
  o.ProdName = "";
  o.ProdID2 = "TXFB7";
  o.QtyAry[5] = 'S';
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
  // Reads one column of this test's order as it stands in the book now. The column name goes into
  // the SQL text because a placeholder can only stand for a value, and the order number is bound
  // to ?1. It takes row 0 without looking, so the order must have been booked.
  auto book = [&](const char* column) {
    return books.Query(std::string("SELECT ") + column + " AS v FROM fut_orders WHERE order_no = ?1",
                       {std::string(o.OrderNo)})[0]["v"];
  };
  // The rows build on each other, since they change the same booked order of 3 contracts. The
  // price goes from 40 to 0 and then to -5; the cut takes 1 contract off and leaves the price at
  // -5; the last change sets 12 and leaves the cancelled quantity at 1. Reordering them changes
  // the expected values.
  const struct {
    int kind;
    double price;
    int vol;
    double bookPrice;
    const char *cancelled, *form;
  } cases[] = {
      {ORDER_CHANGE_PRICE, 0, 3, 0, "0", " 0\n"},
      {ORDER_CHANGE_PRICE, -5, 3, -5, "0", " -5\n"},
      {ORDER_CHANGE_VOLUME, 0, 1, -5, "1", " 1 "},
      {ORDER_CHANGE_PRICE, 12, 2, 12, "1", " 12\n"},
  };
  for (const auto& c : cases) {
    // Each change starts from the order as it was first sent, so kind, price and volume of the
    // round before do not leak in.
    COrder change = o;
    change.ChangeKind = c.kind;
    change.Price = c.price;
    change.Vol = c.vol;
    CPtrArray one;
    one.Add(&change);
    const std::string form(CDealMgr::FormatOrderForm(one, AUTH_MODIFY));
    // The table's form text shows how the line ends: a price change closes with the price and a
    // newline, a cut has its unit after the number and so a blank.
    EXPECT_NE(form.find(c.form), std::string::npos) << form;
    ASSERT_TRUE(mgr_->SendOrder(&change, AUTH_MODIFY, nullptr, nullptr)) << change.StatusText;
    EXPECT_DOUBLE_EQ(std::atof(book("price").c_str()), c.bookPrice) << c.price;
    EXPECT_EQ(book("qcancel"), c.cancelled) << c.price;
  }
  // A new price a single contract cannot have is refused before anything leaves.
  COrder single = o;
  // Without its second leg the order is an ordinary contract, for which a price of 0 is not valid.
  // The cancelled quantity is still 1 from the cut above, which shows that the change was not
  // carried out as a cut either.
  single.DealType = 1;
  single.ProdID2 = "";
  single.ChangeKind = ORDER_CHANGE_PRICE;
  single.Price = 0;
  EXPECT_FALSE(mgr_->SendOrder(&single, AUTH_MODIFY, nullptr, nullptr));
  EXPECT_EQ(book("qcancel"), "1");
}

// A price change sends the order's price as its new price even when the order was last set to
// take a volume off; the simulated service's option changes it alike.
TEST_F(SendOrderTest, APriceChangeOptionSendsTheNewPrice) {
  Start(false);
  const struct {
    int option;
    double price;
  } cases[] = {{AUTH_MODIFY_PRICE, 579}, {AUTH_MODIFY_PRICE_SIM, 578}};
  for (const auto& c : cases) {
    COrder o = Buy(2000, 580);
    ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
    // The order is set up to contradict the option. If ChangeKind won, the book would show 1000
    // cancelled and the price still at 580; the option wins, so the price is 579 or 578 and
    // nothing is cancelled.
    o.ChangeKind = ORDER_CHANGE_VOLUME;
    o.Vol = 1000;
    o.Price = c.price;
    ASSERT_TRUE(mgr_->SendOrder(&o, c.option, nullptr, nullptr)) << o.StatusText;
    const sim::LedgerRows rows = Orders();
    ASSERT_FALSE(rows.empty());
    EXPECT_DOUBLE_EQ(std::atof(rows.back().at("price").c_str()), c.price) << c.option;
    EXPECT_EQ(rows.back().at("qcancel"), "0") << c.option;
  }
  COrder none = Buy(1000, 580);
  // An option number that the sender does not know is refused, although the order itself is a good
  // one.
  EXPECT_FALSE(mgr_->SendOrder(&none, 3, nullptr, nullptr)) << "no such option";
}

TEST_F(SendOrderTest, ForeignOrdersGoToTheForeignBook) {
  Start(false);
  // The foreign book keeps its own accounts and symbols, so both are added before the order. The
  // last two numbers of AddStock are the price and the lot size of 100 shares.
  server_->ForeignLedger().AddAccount("A123", 1000000, "BANK-HK");
  server_->ForeignLedger().AddStock("00700", "Tencent", 300, 100);
  COrder o = Buy(200, 300);
  // 200 shares are two lots of 100. The 150 shares tried further down are no multiple of 100 and
  // come back with the brokerage's code H103.
  o.DealType = 4;
  o.ProdID = "00700";
  o.ProdName = "";
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
  EXPECT_FALSE(o.OrderNo.IsEmpty());
  sim::LedgerRows rows = server_->ForeignLedger().Query("SELECT * FROM hk_orders", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["stock"], "00700");
  EXPECT_EQ(rows[0]["order_no"], std::string(o.OrderNo));
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_CANCEL, nullptr, nullptr)) << o.StatusText;
  COrder odd = Buy(150, 300);
  odd.DealType = 4;
  odd.ProdID = "00700";
  EXPECT_FALSE(mgr_->SendOrder(&odd, AUTH_NEW, nullptr, nullptr)) << "not a whole lot of 100";
  EXPECT_NE(std::string(odd.StatusText).find("H103"), std::string::npos) << odd.StatusText;
}

// A foreign pre-order's deletion goes to the brokerage's pre-order page under the order's number,
// and its answer is the order's result; only a foreign order is deleted so.
TEST_F(SendOrderTest, APreOrderDeletionReachesTheForeignBrokerage) {
  Start(false);
  server_->ForeignLedger().AddAccount("A123", 1000000, "BANK-HK");
  server_->ForeignLedger().AddStock("00700", "Tencent", 300, 100);
  COrder o = Buy(200, 300);
  o.DealType = 4;
  o.ProdID = "00700";
  o.ProdName = "";
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
  // The order is in the book but still working, so the pre-order page finds nothing to delete and
  // answers H501. That the code comes from the brokerage shows that the request did go out.
  EXPECT_FALSE(mgr_->SendOrder(&o, AUTH_CANCEL_PRE, nullptr, nullptr)) << "a working order is no pre-order";
  EXPECT_NE(std::string(o.StatusText).find("H501"), std::string::npos) << o.StatusText;
  // Turns the working order into one held for the next session, the state in which it counts as a
  // pre-order. The status text is emptied after it so that the old H501 cannot be taken for the
  // next answer.
  server_->ForeignLedger().HoldForNextSession(std::string(o.OrderNo));
  o.StatusText.Empty();
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_CANCEL_PRE, nullptr, nullptr)) << o.StatusText;
  const sim::LedgerRows rows =
      server_->ForeignLedger().Query("SELECT qcancel FROM hk_orders WHERE order_no = ?1", {std::string(o.OrderNo)});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("qcancel"), "200");
  EXPECT_FALSE(mgr_->SendOrder(&o, AUTH_CANCEL_PRE, nullptr, nullptr)) << "deleted once";
  // The stock order gets a number so that the lack of one cannot be the reason for the refusal;
  // its market is. The English text is the sender's own and carries no brokerage code.
  COrder stock = Buy(1000, 575);
  stock.OrderNo = "A0001";
  EXPECT_FALSE(mgr_->SendOrder(&stock, AUTH_CANCEL_PRE, nullptr, nullptr));
  EXPECT_EQ(std::string(stock.StatusText), "Only a foreign order is deleted as a pre-order");
}

TEST_F(SendOrderTest, AnAccountThatNeedsACertificateSignsEveryOrder) {
  Start(true);
  COrder o = Buy(1000, 580);
  // A send fills in an empty TSID. It is set by hand here because the text to be signed is built
  // before the send and should come from an order that already names its service.
  o.TSID = "BRK";
  // Taken before the send, since the send writes the order number and flags into the order and the
  // text is meant to be that of the order as it was handed in.
  CString signedText = CDealMgr::OrderSignText(o, AUTH_NEW);
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
  std::optional<sim::BrokerageRequest> last;
  // The loop overwrites last at each match and so ends with the latest order request; other pages
  // the service called are passed over.
  for (const sim::BrokerageRequest& r : server_->Requests())
    if (r.page == "eOrder") last = r;
  ASSERT_TRUE(last);
  EXPECT_FALSE(last->Param("ca0").value_or("").empty()) << "the signature went with the order";
  ICAPlugin* plugin = nullptr;
  ASSERT_TRUE(YorvPGetCAObject("TestCA", &plugin));
  char* signed_ = nullptr;
  // Signs the same text with the signer named in the service file to get a signature to search the
  // logs for. It is copied into a string before the plug-in's buffer is freed, and the buffer goes
  // back through std::free.
  ASSERT_TRUE(plugin->SignData("CN=Wang", "", "", signedText, &signed_));
  std::string signature = signed_;
  std::free(signed_);
  plugin->Release();
  std::string logs = Logs();
  EXPECT_NE(logs.find("price 580 signed -> sent"), std::string::npos);
  EXPECT_EQ(logs.find(signature), std::string::npos) << "no signature in any log";
  EXPECT_EQ(logs.find("pw1"), std::string::npos);
}

TEST(StockMgr2, NotifyWindowsGetWhatTheManagersWindowReceivesOnce) {
  CStockMgr2* mgr = StockMgrStart();
  ASSERT_TRUE(mgr->Create(nullptr, TRUE));
  // The manager has at most one window, so the second Create is refused and the first window stays
  // in use.
  EXPECT_FALSE(mgr->Create(nullptr, TRUE)) << "one window";
  ASSERT_TRUE(mgr->Init("test", "", "", TRUE, nullptr));
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "StockMgr2TestWnd";
  RegisterClassA(&wc);
  HWND a = CreateWindowExA(0, "StockMgr2TestWnd", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExA(0, "StockMgr2TestWnd", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  mgr->AddNotifyWnd(a);
  // Adding a window twice must not make it hear everything twice: the count stays at 2, and one
  // message gives two trades and not three.
  mgr->AddNotifyWnd(a);
  mgr->AddNotifyWnd(b);
  EXPECT_EQ(mgr->GetNotifyWndCount(), 2);
  g_trades = 0;
  // SendMessage returns only after the message has been handled, so the counter can be read at
  // once without pumping messages.
  SendMessageA(mgr->GetSafeHwnd(), WM_STOCKMGR2_TRADE, 1, 0);
  EXPECT_EQ(g_trades, 2);
  // The window is destroyed without being taken off the list, so Broadcast has to notice by
  // itself. It returns the number of windows reached: 1 here, and 0 after the other one is
  // removed. Removing a null handle changes nothing.
  DestroyWindow(b);
  mgr->RemoveNotifyWnd(nullptr);
  EXPECT_EQ(mgr->Broadcast(WM_STOCKMGR2_TRADE, 1, 0), 1) << "a destroyed window is skipped";
  mgr->RemoveNotifyWnd(a);
  EXPECT_EQ(mgr->Broadcast(WM_STOCKMGR2_TRADE, 1, 0), 0);
  EXPECT_EQ(mgr->GetPoolStockKey("2330"), nullptr);
  // The start values differ from the expected ones, which shows that a failed lookup still writes
  // its outputs: a lot of 1, by which a caller can divide, and a flag of 0.
  int lot = 0, flag = 9;
  EXPECT_FALSE(mgr->GetProdLotSize("2330", &lot, &flag));
  EXPECT_EQ(lot, 1);
  EXPECT_EQ(flag, 0);
  DestroyWindow(a);
  StockMgrStop();
  EXPECT_EQ(StockMgr(), nullptr);
}

// A placed order, its partial fill and the account's holding come back through the trade API's
// queries and import into orders with the ledger's values.
TEST_F(SendOrderTest, QueriedOrdersFillsAndHoldingsImport) {
  Start(false);
  COrder o = Buy(3000, 575);
  ASSERT_TRUE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
  // The fill leaves 3000 - 1000 = 2000 shares working. These three figures come back in Vol,
  // MatchVol and RemainVol, and the last two appear again in the holding.
  ASSERT_TRUE(server_->Ledger().Fill(static_cast<LPCSTR>(o.OrderNo), 1000, 575.0).ok());
  ITSObject* ts = mgr_->GetTSObject();
  ASSERT_NE(ts, nullptr);
  // The lambda spares the calls the service object; its auto parameters take both the API's
  // functions and the lambdas, which turn into function pointers when QueryOrders is called.
  auto run = [&](auto make, auto read, auto import) { return QueryOrders(ts, make, read, import); };
  auto orders = run(YorvPRequest_QueryAll, YorvPResult_QueryAll,
                    [](COrder& x, const YorvP_RECORD* r) { return x.ImportQueryResData(r) != FALSE; });
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_STREQ(orders[0].OrderNo, o.OrderNo);
  EXPECT_STREQ(orders[0].ProdID, "2330");
  // The ledger's answer names the account without its branch, so this is A123 although the order
  // was sent for B01-A123.
  EXPECT_STREQ(orders[0].AccDeal, "A123");
  EXPECT_EQ(orders[0].BS, 'B');
  EXPECT_DOUBLE_EQ(orders[0].Price, 575);
  EXPECT_EQ(orders[0].Vol, 3000);
  EXPECT_EQ(orders[0].Vol2, 3000) << "the quantity as it stands: nothing taken off";
  EXPECT_EQ(orders[0].MatchVol, 1000);
  EXPECT_EQ(orders[0].RemainVol, 2000);
  EXPECT_NE(orders[0].OrderTime, 0);
  EXPECT_EQ(orders[0].Cond, 'R');
  const unsigned actions = ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE | ORDER_FLAG_PRICE_MODIFIABLE;
  EXPECT_EQ(orders[0].Flags & actions, actions) << "a working order can be cancelled and changed";

  auto fills = run(YorvPRequest_QueryMatch, YorvPResult_QueryMatch,
                   [](COrder& x, const YorvP_RECORD* r) { return x.ImportMatchResData(r) != FALSE; });
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_STREQ(fills[0].OrderNo, o.OrderNo);
  EXPECT_EQ(fills[0].MatchVol, 1000);
  EXPECT_DOUBLE_EQ(fills[0].Price, 575);
  EXPECT_EQ(fills[0].BS, 'B');
  EXPECT_NE(fills[0].OrderTime, 0);

  auto holdings = run(YorvPRequest_QueryHolding, YorvPResult_QueryHolding,
                      [](COrder& x, const YorvP_RECORD* r) { return x.ImportStockHoldingRec(r) != FALSE; });
  ASSERT_EQ(holdings.size(), 1u);
  const COrder& h = holdings[0];
  EXPECT_STREQ(h.ProdID, "2330");
  EXPECT_STREQ(h.ProdName, "TSMC");
  // The holding adds up as 5000 at the start of the day plus 1000 bought today, which gives the
  // position of 6000. The 2000 shares still on order are shown in their own slot and not counted.
  EXPECT_EQ(h.QtyAry[0], 5000);  // cash: at the day's start
  EXPECT_EQ(h.QtyAry[2], 2000);  // working buys
  EXPECT_EQ(h.QtyAry[3], 1000);  // bought today
  EXPECT_EQ(h.Vol, 6000);        // the cash position
  EXPECT_DOUBLE_EQ(h.RTPrice, 580);
  ts->Release();

  // A record without a symbol (or none) imports nothing and leaves the order as it was.
  YorvP_RECORD empty;
  // Forty empty fields give the imports something to read at the usual positions, so the refusal
  // is due to the empty symbol and not to a short record.
  empty.fields.assign(40, "");
  COrder kept = Buy(1, 1);
  const YorvP_RECORD* bad[] = {nullptr, &empty};
  for (const YorvP_RECORD* r : bad) {
    EXPECT_FALSE(kept.ImportStockHoldingRec(r));
    EXPECT_FALSE(kept.ImportQueryResData(r));
    EXPECT_FALSE(kept.ImportMatchResData(r));
  }
  EXPECT_STREQ(kept.ProdID, "2330");
  EXPECT_EQ(kept.Vol, 1);
}

TEST_F(SendOrderTest, TheServiceFileGivesReportsViewsSourcesAndRules) {
  Start(false);
  CMapWordToPtr reports;
  // The file has four reports, and the one of kind 70000 is dropped because the map's keys are 16
  // bits wide. Cut down to 16 bits it would be 70000 - 65536 = 4464 and show up under a kind that
  // nobody defined.
  ASSERT_EQ(mgr_->GetActReportInfoList(nullptr, &reports), 3) << "a kind outside 16 bits is skipped";
  void* p = nullptr;
  ASSERT_TRUE(reports.Lookup(1, p));
  auto* stock = static_cast<CPtrArray*>(p);
  ASSERT_EQ(stock->GetSize(), 2);
  auto* filled = static_cast<CActReportInfo*>(stock->GetAt(1));
  EXPECT_EQ(filled->Code, 7);
  EXPECT_EQ(filled->Flags, 4);
  EXPECT_EQ(filled->Option, 0);
  EXPECT_STREQ(filled->Text2, "F");
  // The first entry has no Option attribute and gets 1; the second says 0. An attribute that is
  // left out is therefore not the same as a zero.
  EXPECT_EQ(static_cast<CActReportInfo*>(stock->GetAt(0))->Option, 1) << "shown unless the broker says";
  ASSERT_TRUE(reports.Lookup(2, p));
  EXPECT_EQ(static_cast<CActReportInfo*>(static_cast<CPtrArray*>(p)->GetAt(0))->Flags, 32);
  // The lists and the entries in them were allocated for the caller, so the entries are deleted
  // first and then the list. The map itself holds only the pointers.
  for (WORD kind : {1, 2}) {
    reports.Lookup(kind, p);
    auto* list = static_cast<CPtrArray*>(p);
    for (int i = 0; i < list->GetSize(); ++i) delete static_cast<CActReportInfo*>(list->GetAt(i));
    delete list;
  }

  CMapWordToPtr views;
  ASSERT_EQ(mgr_->GetViewSetting("BRK", &views), 1);
  ASSERT_TRUE(views.Lookup(12, p));
  auto* view = static_cast<ViewSetting*>(p);
  EXPECT_EQ(view->Field1, 6);
  EXPECT_STREQ(view->Field2, "Orders");
  EXPECT_STREQ(view->Field4, "HKD-SEHK=0");
  EXPECT_EQ(view->Field5, 3);
  delete view;

  CMapStringToString config, broker;
  EXPECT_EQ(mgr_->GetExtraConfig(nullptr, &config), 1) << "an entry without a name is skipped";
  CString text;
  EXPECT_TRUE(config.Lookup("LoginDB", text));
  EXPECT_STREQ(text, "http://b/login");
  EXPECT_TRUE(mgr_->GetBrokerInfo("BRK", &broker));
  EXPECT_TRUE(broker.Lookup("Phone", text));
  EXPECT_STREQ(text, "0800");
  // Two different outcomes: a null map is a failed call, while an unknown service further down
  // succeeds and leaves the map empty. Callers have to look at the count to tell whether there was
  // anything.
  EXPECT_FALSE(mgr_->GetBrokerInfo("BRK", nullptr));
  EXPECT_STREQ(mgr_->GetHomeLayout("BRK"), "<GroupDoc><ID>1</ID><Description>Home</Description></GroupDoc>");
  EXPECT_TRUE(mgr_->GetHomeLayout("NONE").IsEmpty()) << "no home of an unknown service";
  CMapStringToString none;
  EXPECT_TRUE(mgr_->GetBrokerInfo("NONE", &none));
  EXPECT_EQ(none.GetCount(), 0);

  CMapWordToPtr sources;
  // Codes W and A of group 1 are kept and WW is skipped. As WW was the only source of group 3,
  // that group gets no entry in the map at all.
  EXPECT_EQ(mgr_->GetSourceList(nullptr, &sources), 2) << "a code is one character";
  ASSERT_TRUE(sources.Lookup(1, p));
  auto* web = static_cast<CMapStringToPtr*>(p);
  void* q = nullptr;
  ASSERT_TRUE(web->Lookup("W", q));
  EXPECT_STREQ(static_cast<CSourceInfo*>(q)->Text, "Web");
  EXPECT_FALSE(sources.Lookup(3, p));
  POSITION pos = web->GetStartPosition();
  while (pos) {
    CString code;
    // GetNextAssoc moves pos on before the value is deleted. Only the object pointed to goes here;
    // the map's own entries stay until the map is deleted after the loop.
    web->GetNextAssoc(pos, code, q);
    delete static_cast<CSourceInfo*>(q);
  }
  delete web;

  TradeDefaultSetting defaults;
  ASSERT_TRUE(mgr_->GetTradeDefaultSetting(nullptr, &defaults));
  // The file's "78,0,1,x" sets the first three values. The fourth is not a number and the rest are
  // not given, so these keep the setting's start values, among them 31 and 1 in places 9 and 10.
  int expected[12] = {78, 0, 1, 0, 0, 0, 0, 0, 0, 31, 1, 0};  // "x" keeps its start value
  for (int k = 0; k < 12; ++k) EXPECT_EQ(defaults.Value[k], expected[k]) << k;
  EXPECT_FALSE(mgr_->GetTradeDefaultSetting("NONE", &defaults));
  int lo = -1, hi = -1;
  EXPECT_TRUE(mgr_->GetPwdSetting("BRK", &lo, &hi));
  EXPECT_EQ(lo, 6);
  EXPECT_EQ(hi, 12);
  // An unknown service is no failure here: the call succeeds and writes 0 to both limits,
  // overwriting the 6 and 12 of the call before.
  EXPECT_TRUE(mgr_->GetPwdSetting("NONE", &lo, &hi));
  EXPECT_EQ(lo + hi, 0);
  CString special;
  int width = 0;
  EXPECT_TRUE(mgr_->GetMsgSpecialRefSetting("BRK", special, width));
  EXPECT_STREQ(special, "BRKALL");
  EXPECT_EQ(width, 2);
  EXPECT_FALSE(mgr_->GetMsgSpecialRefSetting("NONE", special, width)) << "a service without a special channel";
  // Versions are looked up by product number alone. A product the file does not list gives 0 and
  // an empty text, so a caller comparing versions sees nothing newer.
  EXPECT_DOUBLE_EQ(mgr_->GetVersion(10123), 2.5);
  EXPECT_STREQ(mgr_->GetForceUpdate(10123), "Y");
  EXPECT_DOUBLE_EQ(mgr_->GetVersion(1), 0);
  EXPECT_STREQ(mgr_->GetForceUpdate(1), "");
}

TEST_F(SendOrderTest, TheServiceFileGivesTheBrokerInformation) {
  Start(false);
  CPtrArray markets, currencies, exchanges;
  // The list is filled with objects allocated for the caller, who deletes them after use, and the
  // return value is the number added by this call.
  ASSERT_EQ(mgr_->GetSupportMarket(nullptr, &markets), 2);
  auto* tw = static_cast<CMarketInfo*>(markets[0]);
  EXPECT_STREQ(tw->Code, "TW");
  EXPECT_STREQ(tw->Name, Utf8ToAcp("上市").c_str()) << "the file's UTF-8 in the program's code page";
  EXPECT_EQ(tw->Market[2], 3);
  EXPECT_EQ(tw->ExchangeID, 9);
  EXPECT_EQ(static_cast<CMarketInfo*>(markets[1])->ExchangeID, 100);
  // Two markets are added to the two already there, so the return value is 2 while the list holds
  // 4. A caller that reuses a list has to start from its former size.
  EXPECT_EQ(mgr_->GetSupportMarket("BRK", &markets), 2) << "appends";
  EXPECT_EQ(markets.GetSize(), 4);
  for (int i = 0; i < markets.GetSize(); ++i) delete static_cast<CMarketInfo*>(markets[i]);
  ASSERT_EQ(mgr_->GetSupportCurrency("BRK", &currencies), 1);
  EXPECT_STREQ(static_cast<CCurrencyInfo*>(currencies[0])->Name, "NT");
  delete static_cast<CCurrencyInfo*>(currencies[0]);
  ASSERT_EQ(mgr_->GetSupportExchange("BRK", &exchanges), 1);
  EXPECT_STREQ(static_cast<CExchangeInfo*>(exchanges[0])->Code, "SEHK");
  delete static_cast<CExchangeInfo*>(exchanges[0]);
  EXPECT_EQ(mgr_->GetSupportMarket("NONE", &markets), 0);
  // A null list is answered with 0 and nothing is written.
  EXPECT_EQ(mgr_->GetSupportMarket(nullptr, nullptr), 0);

  // The footer's text and its height are looked up differently: GetFooter is told the service,
  // GetFooterHeight only the id. Footer 7 has no Height and no text in the file and yields 0 and
  // an empty string, yet it counts as found.
  struct Case { const char* tsid; int id; BOOL found; const char* url; const char* html; int height; } cases[] = {
      {"BRK", 5830, TRUE, "http://b/f", "<b>risk</b>", 24},
      {nullptr, 7, TRUE, "http://b/7", "", 0},
      {"BRK", 8, FALSE, "", "", 0},
      {"NONE", 5830, FALSE, "", "", 24},  // the height is the active service's
  };
  // A message is found by its number and name together.
  struct Message { const char* tsid; int id; const char* name; BOOL found; const char* html, *text; int cx, cy; } messages[] = {
      {"BRK", 10018, "WilmIntall", TRUE, "<p>請先安裝交易外掛</p>", "http://b/wilm", 400, 0},
      {nullptr, 10001, "StartMessage", TRUE, "", "plain", 0, 0},
      {"BRK", 10018, "StartMessage", FALSE, "", "", 0, 0},
      {"BRK", 10001, "startmessage", FALSE, "", "", 0, 0},
      {"NONE", 10018, "WilmIntall", FALSE, "", "", 0, 0},
      {"BRK", 10018, nullptr, FALSE, "", "", 0, 0},
  };
  for (const Message& m : messages) {
    SCOPED_TRACE(m.id);
    // The outputs start with values that no case expects, which shows that a miss clears them and
    // does not leave a former message on display. The file's height of -3 comes back as 0, and the
    // name is matched with regard to case.
    CString html = "stale", text = "stale";
    int cx = 7, cy = 7;
    EXPECT_EQ(mgr_->GetHtmlTextMessage(m.tsid, m.id, m.name, html, text, &cx, &cy), m.found);
    EXPECT_STREQ(html, Utf8ToAcp(m.html).c_str());
    EXPECT_STREQ(text, m.text);
    EXPECT_EQ(cx, m.cx);
    EXPECT_EQ(cy, m.cy);
  }
  for (const Case& c : cases) {
    CString url = "stale", html = "stale";
    EXPECT_EQ(mgr_->GetFooter(c.tsid, c.id, url, html), c.found) << c.id;
    EXPECT_STREQ(url, c.url);
    EXPECT_STREQ(html, c.html);
    // GetFooterInfo has no return value for found or not; it gives the same text as GetFooter and
    // an empty one on a miss.
    EXPECT_STREQ(mgr_->GetFooterInfo(c.tsid, c.id), c.html);
    EXPECT_EQ(mgr_->GetFooterHeight(c.id), c.height) << c.id;
  }
}

}  // namespace
namespace {

// Futures, foreign and stock books: positions, fills, day's orders with their events,
// statements and credit positions come back through the trade API and import with the books'
// values. Each query runs once: the trade service answers a repeated day's query with what
// changed since.
TEST_F(SendOrderTest, EveryBookImportsIntoOrders) {
  Start(false);
  server_->FuturesLedger().AddContract("TXF", "index", "0", 18000, 200, 100000);
  server_->ForeignLedger().AddAccount("A123", 1000000, "BANK-HK");
  server_->ForeignLedger().AddStock("00700", "Tencent", 300, 100);
  server_->ForeignLedger().SetHolding("A123", "00700", 500, 280);
  // A second holding of the same symbol, of kind 1. The credit query at the end must return these
  // 2000 shares alone, while the cash shares bought below stay out of it.
  server_->Ledger().SetHolding("A123", "2330", 1, 2000, 500.0);
  COrder s = Buy(3000, 575);
  ASSERT_TRUE(mgr_->SendOrder(&s, AUTH_NEW, nullptr, nullptr)) << s.StatusText;
  // The three orders are filled only in part, 1000 of 3000, 2 of 3 and 100 of 200, so that filled
  // and remaining quantities differ from the ordered ones and cannot be mixed up unnoticed, save
  // in the foreign order, whose halves are equal.
  ASSERT_TRUE(server_->Ledger().Fill(static_cast<LPCSTR>(s.OrderNo), 1000, 575.0).ok());
  COrder f = Buy(3, 18000);
  f.DealType = 1;
  f.ProdID = "TXF";
  ASSERT_TRUE(mgr_->SendOrder(&f, AUTH_NEW, nullptr, nullptr)) << f.StatusText;
  ASSERT_TRUE(server_->FuturesLedger().Fill(static_cast<LPCSTR>(f.OrderNo), 2, 18000).ok());
  COrder h = Buy(200, 300);
  h.DealType = 4;
  h.ProdID = "00700";
  ASSERT_TRUE(mgr_->SendOrder(&h, AUTH_NEW, nullptr, nullptr)) << h.StatusText;
  ASSERT_TRUE(server_->ForeignLedger().Fill(static_cast<LPCSTR>(h.OrderNo), 100, 300).ok());

  ITSObject* ts = mgr_->GetTSObject();
  ASSERT_NE(ts, nullptr);
  // The records of one query, kept in the result while the test reads them.
  std::vector<ITSResult*> results;
  auto run = [&](BOOL (*make)(ITSObject*, ITSRequest**, ITSParam*)) {
    std::vector<const YorvP_RECORD*> out;
    ITSResult* result = Answer(ts, make);
    if (!result) return out;
    // The returned pointers lead into the result, so it is kept in the list and released at the
    // end of the test. The list is captured by reference.
    results.push_back(result);
    for (int i = 0; i < result->GetRecordCount(); ++i) out.push_back(result->GetRecord(i));
    return out;
  };

  auto hkOrders = run(YorvPRequest_HKQueryMergeOrder);
  ASSERT_EQ(hkOrders.size(), 1u);
  COrder o;
  // The same order object takes one import after another from here on, so each import has to
  // overwrite the fields checked after it.
  ASSERT_TRUE(o.ImportHKQueryResData(hkOrders[0]));
  EXPECT_EQ(o.DealType, 4);
  EXPECT_STREQ(o.ProdID, "00700");
  EXPECT_STREQ(o.OrderNo, h.OrderNo);
  EXPECT_EQ(o.BS, 'B');
  EXPECT_EQ(o.Vol, 200);
  EXPECT_EQ(o.MatchVol, 100);
  EXPECT_EQ(o.RemainVol, 100);
  EXPECT_EQ(o.CancelVol, 0);
  EXPECT_DOUBLE_EQ(o.Price, 300);
  EXPECT_DOUBLE_EQ(o.Price2, 300) << "the average fill price";
  EXPECT_STREQ(o.Currency, "HKD");
  EXPECT_EQ(o.OrderState, 40) << "the book's state number: partly filled";
  EXPECT_EQ(o.Flags & (ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE), ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE);
  EXPECT_NE(o.OrderTime, 0);

  auto hkFills = run(YorvPRequest_HKQueryMatch);
  ASSERT_EQ(hkFills.size(), 1u);
  ASSERT_TRUE(o.ImportHKMatchResData(hkFills[0]));
  EXPECT_EQ(o.MatchVol, 100);
  EXPECT_DOUBLE_EQ(o.Price, 300);
  EXPECT_STREQ(o.OrderNo, h.OrderNo);
  EXPECT_STREQ(o.AccDeal, "A123");
  EXPECT_NE(o.OrderTime, 0);

  auto hkHoldings = run(YorvPRequest_HKQueryHolding);
  ASSERT_EQ(hkHoldings.size(), 1u);
  ASSERT_TRUE(o.ImportHKHoldingRec(hkHoldings[0]));
  EXPECT_STREQ(o.ProdName, "Tencent");
  // 500 held before plus 100 bought today make 600. Sellable is the start plus the day's buys less
  // what is already on sale, here 500 + 100 - 0.
  EXPECT_EQ(o.QtyAry[5], 600) << "the position";
  EXPECT_EQ(o.Vol, 600);
  EXPECT_EQ(o.QtyAry[0] + o.QtyAry[3] - o.QtyAry[2], 600) << "sellable";
  EXPECT_DOUBLE_EQ(o.RTPrice, 300);

  auto positions = run(YorvPRequest_TFXQueryOI);
  ASSERT_EQ(positions.size(), 1u);
  ASSERT_TRUE(o.ImportFutOptQueryOIData(positions[0]));
  EXPECT_EQ(o.DealType, 1);
  EXPECT_EQ(o.TT, 5) << "a futures position's trade type";
  EXPECT_STREQ(o.ProdID, "TXF");
  EXPECT_EQ(o.BS, 'B');
  EXPECT_EQ(o.Vol, 2);
  EXPECT_DOUBLE_EQ(o.Price, 18000);
  EXPECT_STREQ(o.Currency, "TWD");

  auto futFills = run(YorvPRequest_TFXQueryMatch);
  ASSERT_EQ(futFills.size(), 1u);
  ASSERT_TRUE(o.ImportFutOptQueryMatchData(futFills[0]));
  EXPECT_EQ(o.MatchVol, 2);
  EXPECT_STREQ(o.OrderNo, f.OrderNo);
  EXPECT_EQ(o.Cond, 'R');
  // The fee for the 2 filled contracts together.
  EXPECT_EQ(o.IntAmt[0], 100) << "fee";

  auto stockOrders = run(YorvPRequest_QueryAll);
  ASSERT_EQ(stockOrders.size(), 1u);
  // The details are in the order they happened: index 0 is the order itself with nothing filled,
  // index 1 the fill of 1000. The index is checked, so asking for 2 is refused further down.
  ASSERT_EQ(stockOrders[0]->details.size(), 2u) << "the order and its fill";
  struct Event { int kind, cancelled, filled; } events[] = {{0, 0, 0}, {1, 0, 1000}};
  for (int i = 0; i < 2; ++i) {
    // A detail record carries only the event, so the import starts from a copy of the order, whose
    // number and symbol it leaves in place.
    COrder e = s;
    ASSERT_TRUE(e.ImportQueryDetailData(stockOrders[0], i));
    EXPECT_EQ(e.EventKind, events[i].kind);
    EXPECT_EQ(e.CancelVol, events[i].cancelled);
    EXPECT_EQ(e.MatchVol, events[i].filled);
    EXPECT_DOUBLE_EQ(e.Price, 575);
    EXPECT_NE(e.OrderTime, 0);
    EXPECT_STREQ(e.OrderNo, s.OrderNo) << "the order's own values stay";
  }
  COrder kept = s;
  EXPECT_FALSE(kept.ImportQueryDetailData(stockOrders[0], 2));
  EXPECT_FALSE(kept.ImportFutOptQueryDetailData(nullptr, 0));

  auto futOrders = run(YorvPRequest_TFXQueryAll);
  ASSERT_EQ(futOrders.size(), 1u);
  ASSERT_GE(futOrders[0]->details.size(), 2u);
  COrder fe = f;
  // The fill is the latest event and therefore the last detail; the size is used because more than
  // two details are allowed for here.
  ASSERT_TRUE(fe.ImportFutOptQueryDetailData(futOrders[0], static_cast<int>(futOrders[0]->details.size()) - 1));
  EXPECT_EQ(fe.EventKind, 1);
  EXPECT_EQ(fe.MatchVol, 2);

  auto statements = run(YorvPRequest_QueryTrans);
  ASSERT_EQ(statements.size(), 1u);
  ASSERT_TRUE(o.ImportBookStockResData(statements[0]));
  EXPECT_EQ(o.DealType, 0);
  EXPECT_STREQ(o.ProdID, "2330");
  EXPECT_EQ(o.BS, 'B');
  EXPECT_EQ(o.Vol, 1000);
  // 1000 shares at 575 make 575,000. With the fee of 819 the buyer owes 575,819, and the net
  // amount is negative because it is money to pay.
  EXPECT_DOUBLE_EQ(o.Amt[0], 575000);
  EXPECT_EQ(o.IntAmt[0], 819) << "fee";
  EXPECT_EQ(o.NetAmt, -575819) << "payable";

  // The credit positions: the margin holding alone (the cash shares bought are no credit).
  auto credit = run(YorvPRequest_QueryCredit);
  ASSERT_EQ(credit.size(), 1u);
  ASSERT_TRUE(o.ImportBookCreditResData(credit[0]));
  EXPECT_EQ(o.OT, 1);
  EXPECT_EQ(o.Vol, 2000);
  EXPECT_STREQ(o.ProdName, "TSMC");
  EXPECT_DOUBLE_EQ(o.RTPrice, 580);

  // A record without a symbol imports nothing and leaves the order as it was.
  YorvP_RECORD empty;
  empty.fields.assign(40, "");
  using Import = BOOL (COrder::*)(const YorvP_RECORD*);
  // A pointer to member lets one loop try the seven imports on the same order. If one of them
  // wrote anything before refusing, the symbol and volume checked after the loop would show it.
  for (Import import : {&COrder::ImportHKHoldingRec, &COrder::ImportHKQueryResData, &COrder::ImportHKMatchResData,
                        &COrder::ImportFutOptQueryOIData, &COrder::ImportFutOptQueryMatchData,
                        &COrder::ImportBookStockResData, &COrder::ImportBookCreditResData}) {
    EXPECT_FALSE((kept.*import)(&empty));
    EXPECT_FALSE((kept.*import)(nullptr));
  }
  EXPECT_STREQ(kept.ProdID, "2330");
  EXPECT_EQ(kept.Vol, 3000);

  COrder copy;
  EXPECT_TRUE(copy.ImportOrder(&s));
  EXPECT_STREQ(copy.OrderNo, s.OrderNo);
  EXPECT_FALSE(copy.ImportOrder(nullptr));
  // An order that was never filled in is refused like a null one, and the values copied before
  // stay.
  COrder blank;
  EXPECT_FALSE(copy.ImportOrder(&blank));
  EXPECT_STREQ(copy.OrderNo, s.OrderNo);

  for (ITSResult* r : results) r->Release();
  ts->Release();
}

}  // namespace

// The user's guards: an order above a limit goes only after a confirmation that names the
// limit; a blocked product, or one missing from the allowed list, never leaves; changes and
// cancels are not weighed.
TEST_F(SendOrderTest, TheTradeSafetySettingsWarnOrRefuseNewOrders) {
  Start(false);
  // The settings object belongs to the manager, so what is set here also governs the sends further
  // down.
  CTradeSafeSetting* safe = mgr_->GetTradeSafeSetting();
  ASSERT_NE(safe, nullptr);
  struct Case {
    // The verdicts are 0 for pass, 1 for ask first and 2 for refuse. Limit A counts in units of
    // 10,000, so 100 stands for 1,000,000; limit B counts in lots. The product lists hold symbols
    // with their market suffix, while the order has the bare 2330, and the match ignores case.
    int stockSwitches, limitA, limitB;
    const char* blocked;
    const char* allowed;
    int vol;
    int dealType;
    int verdict;
    const char* says;
  } cases[] = {
      {0x01, 100, 0, "", "", 2000, 0, 1, "1160000"},   // 2 lots at 580: NT$1,160,000 > 1,000,000
      {0x01, 100, 0, "", "", 1000, 0, 0, ""},          // 580,000 passes
      {0x00, 1, 0, "", "", 2000, 0, 0, ""},            // the switch is off: the limit is kept, not used
      {0x02, 0, 1, "", "", 2000, 0, 1, "2"},           // 2 lots > 1
      {0x03, 50, 1, "", "", 2000, 0, 1, "1160000"},    // both warnings
      {0x10, 0, 0, "2330.TW", "", 1000, 0, 2, "2330"},
      {0x20, 0, 0, "", "2317.TW", 1000, 0, 2, "2330"},
      {0x20, 0, 0, "", "2330.tw", 1000, 0, 0, ""},
      {0x01, 1, 0, "", "", 2000, 1, 0, ""},            // a futures order is weighed by contracts only
  };
  for (const Case& c : cases) {
    // Clears what the round before has set, so that only the switches and limits of this case
    // count.
    safe->Reset();
    safe->nStockSwitches = c.stockSwitches;
    safe->nStockLimitA = c.limitA;
    safe->nStockLimitB = c.limitB;
    CStringArray blocked, allowed;
    if (*c.blocked) blocked.Add(c.blocked);
    if (*c.allowed) allowed.Add(c.allowed);
    safe->SetArNoProd(blocked);
    safe->SetArUseProd(allowed);
    COrder o = Buy(c.vol, 580);
    o.DealType = c.dealType;
    CString text;
    EXPECT_EQ(safe->CheckOrder(o, &text), c.verdict) << c.stockSwitches << " " << c.vol;
    // A case without a text has an empty string here, which find locates in any text, so such a
    // case checks the verdict alone.
    EXPECT_NE(std::string(text).find(c.says), std::string::npos) << std::string(text);
  }

  // The kinds of order a switch (and its sub-options) asks about.
  struct Kind {
    // A sub-option narrows its switch down. With switch 0x04, sub-option 0x01 asks about OT 3 and
    // 0x02 about OT 4, so OT 3 with only 0x02 set passes. The side matters as well: OT 9 is asked
    // about on a sale and not on a buy.
    int stock, fut, subStock, subFut, dealType, ot, pt, offset, bs, verdict;
  } kinds[] = {
      {0x40, 0, 0, 0, 0, 0, 4, 0, 'B', 1},     {0x40, 0, 0, 0, 0, 0, 0, 0, 'B', 0},
      {0x04, 0, 0x01, 0, 0, 3, 0, 0, 'B', 1},  {0x04, 0, 0x02, 0, 0, 3, 0, 0, 'B', 0},
      {0x04, 0, 0x02, 0, 0, 4, 0, 0, 'S', 1},  {0x08, 0, 0x08, 0, 0, 9, 0, 0, 'S', 1},
      {0x08, 0, 0x08, 0, 0, 9, 0, 0, 'B', 0},  {0, 0x02, 0, 0, 1, 0, 4, 0, 'B', 1},
      {0, 0x04, 0, 0x01, 6, 0, 0, 0, 'B', 1},  {0, 0x04, 0, 0x01, 3, 0, 0, 0, 'B', 0},
      {0, 0x08, 0, 0, 2, 0, 0, 1, 'S', 1},     {0, 0x08, 0, 0, 2, 0, 0, 0, 'S', 0},
  };
  for (const Kind& k : kinds) {
    safe->Reset();
    safe->nStockSwitches = k.stock;
    safe->nFutSwitches = k.fut;
    safe->nStockSubOptions = k.subStock;
    safe->nFutSubOptions = k.subFut;
    COrder o = Buy(1000, 580);
    o.DealType = k.dealType;
    o.OT = k.ot;
    o.PT = k.pt;
    o.Offset = k.offset;
    o.BS = k.bs;
    CString text;
    EXPECT_EQ(safe->CheckOrder(o, &text), k.verdict) << k.stock << " " << k.fut << " " << k.dealType << " " << k.ot;
    // The text is empty exactly when the order passes, so a caller can use it as the warning
    // without further checks.
    EXPECT_EQ(text.IsEmpty(), k.verdict == 0);
  }

  // Above the amount: the form opens with the warning; No sends nothing.
  safe->Reset();
  // 0x11 joins 0x01, the limit on the amount, and 0x10, the blocked list. Both are needed: the
  // first for the big order, the second for the one sent beside it.
  safe->nStockSwitches = 0x11;
  safe->nStockLimitA = 100;
  CStringArray blocked;
  blocked.Add("2317.TW");
  safe->SetArNoProd(blocked);
  answer_ = IDNO;
  COrder big = Buy(2000, 580);
  int out = -1;
  EXPECT_FALSE(mgr_->SendOrder(&big, AUTH_NEW, &out, nullptr));
  ASSERT_EQ(forms_.size(), 1u);
  // A form without the warning fails this check too, since find then returns npos, which is larger
  // than any position.
  EXPECT_LT(forms_[0].find("1160000"), forms_[0].find("2330")) << "the warning comes before the order: " << forms_[0];
  EXPECT_TRUE(Orders().empty());
  // Yes sends it; a blocked product beside it is left out of the form and says why.
  answer_ = IDYES;
  COrder blockedOrder = Buy(1000, 100);
  blockedOrder.ProdID = "2317";
  CPtrArray both;
  both.Add(&big);
  both.Add(&blockedOrder);
  // The batch counts as sent because the big order went; the blocked one is refused on its own and
  // keeps its reason. The ledger ends with one row.
  EXPECT_TRUE(mgr_->SendOrder(&both, AUTH_NEW, &out, nullptr)) << big.StatusText;
  ASSERT_EQ(forms_.size(), 2u);
  EXPECT_EQ(forms_[1].find("2317"), std::string::npos) << forms_[1];
  EXPECT_TRUE(big.Flags & ORDER_FLAG_SENT);
  EXPECT_FALSE(blockedOrder.Flags & ORDER_FLAG_SENT);
  EXPECT_NE(std::string(blockedOrder.StatusText).find("2317"), std::string::npos);
  EXPECT_EQ(Orders().size(), 1u);
  // A cancel of the big order is not weighed.
  ASSERT_TRUE(mgr_->SendOrder(&big, AUTH_CANCEL, &out, nullptr)) << big.StatusText;
  // The third form belongs to the cancel. It shows the same order of 1,160,000 but no amount, as
  // cancels are not measured against the limits.
  EXPECT_EQ(forms_[2].find("1160000"), std::string::npos);
  // The settings come back from the registry as they were saved.
  {
    // The application object supplies the registry key that Save and Load work under, so it has to
    // exist around both. Reading into a second object shows that the values come from the registry
    // and not from memory.
    CWinApp app("SafeTest");
    app.SetRegistryKey("MiratholmTest");
    safe->nStockLimitB = 7;
    safe->Save();
    CTradeSafeSetting loaded;
    loaded.Load();
    EXPECT_EQ(loaded.nStockSwitches, 0x11);
    EXPECT_EQ(loaded.nStockLimitA, 100);
    EXPECT_EQ(loaded.nStockLimitB, 7);
    CStringArray back;
    loaded.GetArNoProd(back);
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_STREQ(back[0], "2317.TW");
  }
}

TEST_F(SendOrderTest, AnAnswersSymbolCodeTakesTheSuffixOfItsTradeTypesMarket) {
  Start(false);
  struct Case {
    const char* code;
    int tradeType;
    const char* id;
  } cases[] = {
      {"2330", 1, "2330.TW"},   {"2330", 3, "2330.TW"},  {" 2330 ", 2, "2330.TW"},
      {"0700", 100, "0700.HK"}, {"0700", 109, "0700.HK"}, {"2330", 50, "2330"},
      {"0700.HK", 1, "0700.HK"}, {"", 100, ""},
  };
  // Types 1 to 3 give .TW and 100 and 109 give .HK, while 50 adds nothing. Blanks around the code
  // are trimmed, a code that already has a suffix keeps it whatever the type says, and an empty
  // code stays empty and does not become a bare suffix.
  for (const Case& c : cases) EXPECT_STREQ(CTradeViewParser::GetKelvoID(c.code, c.tradeType), c.id) << c.code << " " << c.tradeType;
}

namespace {

// Pumps messages until done() holds or the guard runs out (a hang guard, not a timing check).
template <typename F>
bool PumpFor(F done) {
  // 5000 rounds with a pause of 2 ms give up after about ten seconds at the least. The queue is
  // emptied before done is asked, because it is the handling of the messages that makes the
  // condition true.
  for (int round = 0; round < 5000; ++round) {
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace

// The trade centre asks the books for the day's orders of the logged-in accounts once a window
// listens, tells it when the answer came and hands out deal records of one symbol of the books
// the deal type names, with their time, price, decimals, order kind and price kind.
TEST_F(SendOrderTest, TheTradeCenterHandsItsListenersTheDaysDealsOfASymbol) {
  Start(false);
  // Sent before the trade centre is asked for, so the order can only reach the listener through a
  // query of the books.
  COrder limit = Buy(1000, 575);
  ASSERT_TRUE(mgr_->SendOrder(&limit, AUTH_NEW, nullptr, nullptr)) << limit.StatusText;
  CTradeCenter* center = mgr_->GetTradeCenter();
  ASSERT_NE(center, nullptr);
  CPtrArray none;
  // A return of FALSE means that there is no answer to give yet, which is different from TRUE with
  // an empty list.
  EXPECT_FALSE(center->GetQueryData(&none, "", 0, 0, "2330")) << "nobody listened: nothing asked yet";
  struct Listener : CWnd {
    int heard = 0;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      // Counts the message and still passes it on, so the base class handles it as usual.
      if (m == WM_TRADECENTER_DEAL_CHANGED) ++heard;
      return CWnd::WindowProc(m, w, l);
    }
  } listener;
  ASSERT_TRUE(listener.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, 0));
  center->AddNotifyWnd(listener.m_hWnd);
  // The answer arrives through the message queue, so the test has to pump; without it the listener
  // would hear nothing.
  ASSERT_TRUE(PumpFor([&] { return listener.heard > 0; }));
  // Which books, which kind, which symbol.
  const struct {
    int dealType, kind;
    const char* symbol;
    BOOL answered;
    int count;
  } cases[] = {{0, 0, "2330", TRUE, 1}, {1, 0, "2330", TRUE, 0}, {0, 1, "2330", TRUE, 0},
               {0, 0, "2317", TRUE, 0}, {0, 2, "2330", FALSE, 0}};
  for (const auto& c : cases) {
    CPtrArray deals;
    EXPECT_EQ(center->GetQueryData(&deals, "", c.dealType, c.kind, c.symbol), c.answered) << c.dealType << c.kind;
    ASSERT_EQ(deals.GetSize(), c.count) << c.dealType << c.kind << c.symbol;
    for (INT_PTR i = 0; i < deals.GetSize(); ++i) {
      // The records are allocated for the caller; the unique_ptr deletes each at the end of its
      // round, even when a check fails.
      std::unique_ptr<CDealRecord> deal(static_cast<CDealRecord*>(deals.GetAt(i)));
      EXPECT_STREQ(deal->order.OrderNo, limit.OrderNo);
      EXPECT_DOUBLE_EQ(deal->price, 575);
      EXPECT_EQ(deal->time.GetTime(), deal->order.OrderTime);
      EXPECT_NE(deal->time.GetTime(), 0);
      EXPECT_EQ(deal->priceKind, 0) << "its own price";
      EXPECT_EQ(deal->orderKind, 0) << "not at the market";
    }
  }
  CPtrArray other;
  EXPECT_TRUE(center->GetQueryData(&other, "B01-OTHER", 0, 0, "2330"));
  EXPECT_EQ(other.GetSize(), 0) << "another account's";
  // The window is taken off the list while it still exists, and the centre is let go before the
  // fixture stops the manager and the server it queries.
  center->RemoveNotifyWnd(listener.m_hWnd);
  listener.DestroyWindow();
  CDealMgr::ReleaseTradeCenter();
  EXPECT_FALSE(CDealMgr::HasTradeCenter());
}

// The kinds a deal record takes from its price type, and the books a quote symbol's deals are in.
TEST(TradeCenter, RecordsTakeTheirKindsFromThePriceTypeAndSymbolsTheirBooks) {
  // PT 1, 2 and 3 become price kinds 3, 1 and 2, so the numbers cannot simply be passed through.
  // PT 4 changes the order kind instead, and a type that is not in the table, 24, counts as an
  // ordinary price.
  const struct {
    int pt, priceKind, orderKind;
  } kinds[] = {{0, 0, 0}, {1, 3, 0}, {2, 1, 0}, {3, 2, 0}, {4, 0, 2}, {24, 0, 0}};
  for (const auto& k : kinds) {
    COrder o;
    o.PT = k.pt;
    o.PriceDecimals = 2;
    const CDealRecord deal(o);
    EXPECT_EQ(deal.priceKind, k.priceKind) << k.pt;
    EXPECT_EQ(deal.orderKind, k.orderKind) << k.pt;
    EXPECT_EQ(deal.decimals, 2);
  }
  const struct {
    const char* symbol;
    int dealType;
  } books[] = {{"2330.TW", 0}, {"6488.TWO", 0}, {"FITXA7.TF", 1}, {"TXO22000A7.tf", 1}, {"0005.HK", 4}, {"2330", 0}};
  // The suffix alone decides, in either case of letters: .TF means the futures books, .HK the
  // foreign ones, and anything else tried here, a symbol without a suffix included, the stock
  // books.
  for (const auto& b : books) EXPECT_EQ(CTradeCenter::GetDealType(b.symbol), b.dealType) << b.symbol;
}
