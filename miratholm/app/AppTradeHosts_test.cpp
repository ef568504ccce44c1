/*
 * Exercises the two trade hosts the way a plug-in reaches them, with a simulated brokerage server
 * behind orders and accounts and a test quote source behind prices and symbols. Two fixture
 * families carry this: TradeHostTest starts the server, a frame window and the trade service, and
 * QuickTradeQuoteTest puts the stock manager over the quote library. Derived fixtures change the
 * data by overriding ServiceInfo (the service file) or Adjust (the quote's symbols, books and
 * tables). The managers are process-wide, so whatever a test attaches to them (symbol lists,
 * callbacks, information tables) is detached again before the test's locals go.
 */
#include "miratholm/app/AppTradeHosts.h"
#include "miratholm/trade/quick/QTProductPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ctime>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/dialog_user_testutil.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/app/AppPluginHost.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "platform/user/user_testutil.h"

namespace {

// These checks call static members, so they need neither a broker nor a quote. The same condition
// lets the end of the test see what StepPrice, GetFieldText and GetDecimalBase answer when a
// symbol has no quote.
TEST(QuickTradeHost, NumbersTicksAndLogLevelsReadAsPluginsExpect) {
  EXPECT_EQ(CQuickTradeHost::FormatNumber(12.5), "12.5");
  EXPECT_EQ(CQuickTradeHost::FormatNumber(3), "3");
  // The text is judged by counting, not by parsing: "12a" passes because it has a digit and other
  // characters do not matter, "-.5" passes with one sign and one point, "--1" and "1.2.3" have one
  // too many, and "" and "abc" have no digit.
  const struct {
    const char* text;
    BOOL number;
  } texts[] = {{"12a", TRUE}, {"--1", FALSE}, {"1.2.3", FALSE}, {"", FALSE}, {"-.5", TRUE}, {"abc", FALSE}};
  for (const auto& t : texts) EXPECT_EQ(CQuickTradeHost::IsNumberText(t.text), t.number) << t.text;
  // 0.1 + 0.2 is slightly more than 0.3 in binary floating point, so a plain == or >= would say no
  // here. The comparisons take a tolerance, yet 0.31 against 0.3 still counts as greater.
  EXPECT_TRUE(CQuickTradeHost::IsEqual(0.1 + 0.2, 0.3));
  EXPECT_TRUE(CQuickTradeHost::IsGreaterOrEqual(0.3, 0.1 + 0.2));
  EXPECT_FALSE(CQuickTradeHost::IsLessOrEqual(0.31, 0.3));

  // The age limit lies between 29 and 30 seconds. Server 93000 is 9:30:00, or 34200 seconds: tick
  // 34170 is 30 seconds old and dropped, tick 34171 is 29 and kept. Server 10 is 00:00:10; a day
  // on that is 86410, and less the tick's 86390 it leaves 20, so the tick is kept. A time of seven
  // digits is refused before any comparison, and the tick is dropped.
  const struct {
    int server, tick;
    BOOL keep;
    const char* message;
  } ticks[] = {
      {10, 23 * 3600 + 59 * 60 + 50, TRUE, ""},  // past midnight: 20 seconds old
      {93000, 9 * 3600 + 29 * 60 + 30, FALSE, "Drop tick - ServerTime:9:30:0 : TickTime:9:29:30"},
      {93000, 9 * 3600 + 29 * 60 + 31, TRUE, ""},
      {93000, 9 * 3600 + 30 * 60 + 5, TRUE, "Future tick - ServerTime:9:30:0 < TickTime:9:30:5"},
      {1234567, 0, FALSE, "HalpGetServerTime GetLength != 6 - 1234567"},
  };
  for (const auto& t : ticks) {
    // The message starts non-empty so that the rows expecting "" prove that CheckTickTime clears
    // it when it has nothing to say.
    CString message = "stale";
    EXPECT_EQ(CQuickTradeHost::CheckTickTime(t.server, t.tick, &message), t.keep) << t.server;
    EXPECT_EQ(message, t.message) << t.server;
  }
  // A plug-in's level is translated, not passed through: 1 becomes 128 and 3 becomes 8, so the
  // numbers do not keep the order of the levels. 9 stands here for any level outside 1 to 3.
  EXPECT_EQ(CQuickTradeHost::LogLevelOf(1), 128);
  EXPECT_EQ(CQuickTradeHost::LogLevelOf(3), 8);
  EXPECT_EQ(CQuickTradeHost::LogLevelOf(9), 256);
  // With a text given the step is a flat 1 and the quote is not needed, which is why this gives
  // 581 while the next call, with an empty text, gives 0.
  EXPECT_DOUBLE_EQ(CQuickTradeHost::StepPrice("2330.TW", "x", TRUE, 580), 581) << "a typed text steps by one";
  // Without the quote library nothing is known of a symbol.
  EXPECT_DOUBLE_EQ(CQuickTradeHost::StepPrice("2330.TW", "", TRUE, 580), 0);
  EXPECT_EQ(CQuickTradeHost::GetFieldText("2330.TW", 48), "--");
  // The cast turns the unsigned literal into the int the method returns, which is the lowest int.
  // The plug-in interfaces use the same value for a number that is not there, so callers have to
  // test for it before they calculate.
  EXPECT_EQ(CQuickTradeHost::GetDecimalBase("2330.TW"), static_cast<int>(0x80000000));
}

class TradeHostTest : public ::testing::Test {
 protected:
  // ServiceInfo() is virtual and is called from SetUp, not from a constructor, so a derived
  // fixture's service file is the one the server starts with. ASSERT_NO_FATAL_FAILURE is needed
  // around the helpers because an ASSERT inside a helper leaves just that helper; without it SetUp
  // would go on with a half-started broker.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 1000000, ServiceInfo()));
    // The frame is held by a plain pointer and never deleted here: an MFC frame window deletes
    // itself when its window is destroyed, so TearDown calls DestroyWindow instead.
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
  }
  // GoogleTest runs TearDown even after SetUp stopped at an ASSERT, so the frame may still be null
  // or without a window. The window goes first and the message queue is pumped while the trade
  // library and the trade manager still run; the server they talk to stops last.
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    DealMgrStop();
    server_->Stop();
  }
  virtual std::string ServiceInfo() const { return ""; }
  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
};

// The trade host as a plug-in reaches it: the service object's operation 23.
class PluginTradeHostTest : public TradeHostTest {
 protected:
  // The order matters. The language is set before anything loads a string, because tests compare
  // English texts. The plug-in host is installed before Bind, since binding the service object is
  // what makes the trade hosts, and Bind needs the frame window that the base SetUp creates.
  void SetUp() override {
    SetResourceLanguage("en");
    TradeHostTest::SetUp();
    pluginHost_.Install();
    service_ = std::make_unique<CPluginAppService>();
    service_->Bind(frame_);
    // The host hands itself out as a void* made from an ITradeHost*, so it must be cast back to
    // exactly that type. ITradeHost is the second base of CTradeHost, and a cast from void*
    // adjusts no address, so casting straight to CTradeHost* would give a wrong pointer.
    trade_ = static_cast<ITradeHost*>(service_->GetOrderService());
    ASSERT_NE(trade_, nullptr);
    // Replaces the order form, which would otherwise wait for a user: the form's text is kept in
    // forms_ and the answer is yes. The number of entries in forms_ therefore tells how often the
    // user would have been asked.
    DealMgr()->SetOrderConfirm([this](CWnd*, const CString& form) {
      forms_.push_back(form);
      return IDYES;
    });
  }
  // The callback holds this fixture's address, so it is taken out before the fixture goes; the
  // manager may be absent if SetUp failed early. The service object, and with it the hosts, goes
  // before the plug-in host is uninstalled, and the base TearDown then stops the managers they
  // use.
  void TearDown() override {
    if (DealMgr() != nullptr) DealMgr()->SetOrderConfirm(nullptr);
    service_.reset();
    pluginHost_.Uninstall();
    TradeHostTest::TearDown();
  }
  // The rows are read from the server's own ledger, so they show what arrived there and not what
  // the client believes it sent. Sorting by oid gives a fixed order, which the tests rely on when
  // they index the rows.
  sim::LedgerRows Orders() { return server_->Ledger().Query("SELECT * FROM orders ORDER BY oid", {}); }

  CAppPluginHost pluginHost_{nullptr, CAppPaths(), CAppIdentity()};
  std::unique_ptr<CPluginAppService> service_;
  ITradeHost* trade_ = nullptr;
  std::vector<CString> forms_;
};

// Follows one stock account (B01-A123) through the interface: what a plug-in may learn about it,
// then which orders it can send with it. The service names no futures account, so the futures
// answers are expected to be refusals.
TEST_F(PluginTradeHostTest, PluginsGetTheAccountsWithoutTheirSecretsAndSendOnlyRealOrders) {
  ITradeHost& host = *trade_;
  EXPECT_TRUE(host.HasTradeAccount(0));
  EXPECT_FALSE(host.HasTradeAccount(1)) << "no futures account";
  EXPECT_FALSE(host.HasTradeAccount(4));
  // 0xA1 is 0x80 + 0x20 + 0x01, one bit for each of the three kinds named in the message. Bit 0x10
  // is off, as the logged-in account does not trade that kind.
  EXPECT_EQ(host.GetSupportTrade(), 0xA1u) << "a stock account trades stocks, emerging-board stocks and odd lots";
  CPtrArray copies, own, again;
  ASSERT_TRUE(host.GetAccounts(&copies, 0, TRUE));
  ASSERT_EQ(copies.GetSize(), 1);
  auto* copy = static_cast<YorvP_ACCOUNT_INFO*>(copies[0]);
  EXPECT_STREQ(copy->TradeID, "B01-A123");
  EXPECT_STREQ(copy->Password, "") << "a plug-in never gets the password";
  // CPtrArray holds bare void pointers and deletes nothing, so a copy has to be deleted by the
  // caller through its real type. The records of the calls with bCopy FALSE below stay the host's
  // and must not be deleted.
  delete copy;
  ASSERT_TRUE(host.GetAccounts(&own, 0, FALSE));
  ASSERT_TRUE(host.GetAccounts(&again, 0, FALSE));
  ASSERT_EQ(own.GetSize(), 1);
  EXPECT_EQ(own[0], again[0]) << "the host's own record stays where the plug-in saw it";
  EXPECT_STREQ(static_cast<YorvP_ACCOUNT_INFO*>(own[0])->Password, "");
  EXPECT_FALSE(host.GetAccounts(nullptr, 0, TRUE));
  EXPECT_TRUE(host.CheckStockAccount());
  EXPECT_EQ(host.GetHostCode(0), '5');
  EXPECT_EQ(host.Reserved19("a", "b", "c"), 1);
  CString text = "x";
  EXPECT_EQ(host.GetEmptyText(text, 1, 2), "");
  EXPECT_EQ(host.ConvertNumber(text, "1234567", 0), "1,234,567");
  CString symbol;
  EXPECT_TRUE(host.GetDefaultSymbol(0, symbol));
  EXPECT_EQ(symbol, "2330.TW");
  EXPECT_FALSE(host.GetDefaultSymbol(1, symbol)) << "no symbol table";
  EXPECT_FALSE(host.GetDefaultSymbol(3, symbol));

  EXPECT_EQ(host.NewOrder(1), nullptr);
  // NewOrder gives the order away, so the unique_ptr deletes it at the end of the test. The array
  // below just borrows the pointer, which is also why the order on the stack can be put in it.
  std::unique_ptr<COrder> order(host.NewOrder(0));
  ASSERT_NE(order, nullptr);
  order->ProdID = "2330";
  order->BS = 'B';
  order->Price = 575;
  order->Vol = 1000;
  order->AccDeal = "B01-A123";
  COrder empty;
  CPtrArray list;
  list.Add(order.get());
  list.Add(&empty);
  // One bad entry holds back the whole list: the first order is complete, but the second has no
  // ProdID. The check comes before the order form, so nobody is asked to confirm a list that
  // cannot go, and nothing reaches the ledger.
  EXPECT_EQ(host.SendOrders(&list, AUTH_NEW, nullptr, 1), 0) << "an order without a symbol keeps the list back";
  EXPECT_TRUE(forms_.empty());
  EXPECT_TRUE(Orders().empty());
  list.RemoveAt(1);
  EXPECT_NE(host.SendOrders(&list, AUTH_NEW, nullptr, 1), 0);
  EXPECT_EQ(forms_.size(), 1u) << "asked to confirm";
  // The same order is sent a second time with nConfirm 0. That makes two rows in the ledger but
  // leaves one form, so rows[1] is the order that went without being confirmed. Its volume of 1000
  // is in shares, unlike the lots of the special orders in the next test.
  EXPECT_NE(host.SendOrders(&list, AUTH_NEW, nullptr, 0), 0);
  EXPECT_EQ(forms_.size(), 1u) << "sent without the order form";
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]["stock"], "2330");
  EXPECT_EQ(rows[1]["qoriginal"], "1000");
}

// The records are elements of a local array and the list holds their addresses, so the host may
// delete the orders it makes from them but not the records. An nKind left at its zero initial
// value means a stock order here.
TEST_F(PluginTradeHostTest, SpecialOrdersReachTheBrokerageAsTheirRecordsLayThemOut) {
  PluginOrderRecord records[3]{};
  for (auto& r : records) {
    r.nSide = 'B';
    r.nTimeInForce = 'R';
    r.strAccount = "B01-A123";
    r.strSymbol = "2330";
    r.dPrice = 578;
  }
  records[0].nQuantity = 2;  // lots
  // The skipped record sits between two good ones, so the two ledger rows (2 lots at 578 and 3
  // lots at 577) show that it is passed over without stopping the list. Lots are turned into
  // shares on the way: 2 x 1000 = 2000 and 3 x 1000 = 3000.
  records[1].nKind = 4;      // a kind that makes no order
  records[1].nQuantity = 5;
  records[2].nQuantity = 3;
  records[2].dPrice = 577;
  CPtrArray list;
  for (auto& r : records) list.Add(&r);
  EXPECT_TRUE(trade_->SendSpecialOrders(&list));
  ASSERT_EQ(forms_.size(), 1u) << "the two orders go together";
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["qoriginal"], "2000") << "lots times the board lot";
  EXPECT_EQ(rows[0]["bs"], "B");
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 578.0);
  EXPECT_EQ(rows[1]["qoriginal"], "3000");
  EXPECT_DOUBLE_EQ(std::atof(rows[1]["price"].c_str()), 577.0);
  EXPECT_FALSE(trade_->SendSpecialOrders(nullptr));
}

TEST_F(PluginTradeHostTest, OrderChecksDatesSettingsAndTheTradeBarComeFromTheTradeApi) {
  ITradeHost& host = *trade_;
  COrder order;
  // An order without a symbol gets the neutral answer from each of the three checks: volume 0,
  // date 0 and an empty text, even for code -11, which has a text once the symbol is set below.
  EXPECT_EQ(host.CheckOrderVolume(&order), 0) << "no symbol: no order";
  EXPECT_EQ(host.GetOrderTradeDate(&order), 0);
  CString text = "x";
  EXPECT_EQ(host.GetOrderErrorText(text, &order, -11, 0, 999), "");
  order.ProdID = "2330";
  // With DealType 0 and TT 0 the volume must be whole lots of 1000: 2000 passes, 1500 and 0 do
  // not, and 500000 is whole lots but above the 499 that GetMaxVolume gives. TT 1 takes 25, so the
  // lot rule does not hold there. DealType 1 counts contracts and stops at 100, hence 101 fails.
  const struct {
    int dealType, tt, vol, valid;
  } volumes[] = {{0, 0, 2000, 1}, {0, 0, 1500, 0}, {0, 0, 0, 0}, {0, 0, 500000, 0}, {0, 1, 25, 1}, {1, 0, 100, 1},
                 {1, 0, 101, 0}};
  for (const auto& v : volumes) {
    order.DealType = v.dealType;
    order.TT = v.tt;
    order.Vol = v.vol;
    EXPECT_EQ(host.CheckOrderVolume(&order), v.valid) << v.dealType << "/" << v.tt << " " << v.vol;
  }
  // The text depends on the code passed in; the order adds just its symbol, and that only when
  // nWithSymbol is set. Code 1, the answer of a passed check, has no text, and then the symbol is
  // left out too, so the result is empty rather than "2330: ".
  EXPECT_EQ(host.GetOrderErrorText(text, &order, -11, 0, 999), "The quantity is more than one order may carry");
  EXPECT_EQ(host.GetOrderErrorText(text, &order, -12, 1, 999), "2330: The quantity must be whole units");
  EXPECT_EQ(host.GetOrderErrorText(text, &order, 1, 1, 999), "");

  // The trade date is the market's day as the server's clock gives it (here the login's), not
  // the machine's.
  std::tm at{};
  // std::tm counts years from 1900 and months from 0, so 127 and 2 mean March 2027, which must
  // come back as 20270301. A tm_isdst of -1 lets mktime work out daylight saving itself, so the
  // hour stays 10 local time wherever the test runs.
  at.tm_year = 2027 - 1900;
  at.tm_mon = 2;
  at.tm_mday = 1;
  at.tm_hour = 10;
  at.tm_isdst = -1;
  ASSERT_TRUE(HalpSetServerTime(static_cast<long long>(std::mktime(&at)), 0));
  // The server's clock is state of the quote library, shared by the process. A destructor resets
  // it, so that this also happens when one of the later ASSERT lines leaves the test early.
  struct Forget {
    ~Forget() { HalpFini(); }
  } forget;
  EXPECT_EQ(host.GetOrderTradeDate(&order), 20270301);
  EXPECT_EQ(order.Flags & ORDER_FLAG_STOPPED, 0u) << "the service trades";
  // GetOrderTradeDate has a side effect: besides returning the date it marks the order itself. For
  // a service that is not logged in the date is still the market's day, and ORDER_FLAG_STOPPED in
  // the order's Flags is what tells the caller that it does not trade.
  order.TSID = "NONE";
  EXPECT_EQ(host.GetOrderTradeDate(&order), 20270301);
  EXPECT_NE(order.Flags & ORDER_FLAG_STOPPED, 0u) << "a service that is not logged in does not trade";

  // The offset setting answers for futures and options kinds only, from the after-order word.
  CTradePriceSetting* settings = DealMgr()->GetTradeSetting();
  // The output starts at 7, so a 7 afterwards means it was not written. In the third row (word
  // 0x04) the call answers TRUE and still leaves the 7: the name and kind are known but neither
  // bit is set. A caller must therefore give the variable a sensible value first and not rely on
  // TRUE alone.
  const struct {
    int word, kind;
    const char* name;
    BOOL answered;
    int offset;
  } offsets[] = {{0x01, 1, "Yorv_OFFSET", TRUE, 2}, {0x02, 6, "Yorv_OFFSET", TRUE, 3}, {0x04, 2, "Yorv_OFFSET", TRUE, 7},
                 {0x01, 0, "Yorv_OFFSET", FALSE, 7}, {0x01, 4, "Yorv_OFFSET", FALSE, 7}, {0x01, 1, "Other", FALSE, 7}};
  for (const auto& o : offsets) {
    settings->nFutAfter = o.word;
    LPCSTR name = o.name;
    int value = 7;
    EXPECT_EQ(host.GetSetting(o.kind, &name, &value), o.answered) << o.kind << " " << o.name;
    EXPECT_EQ(value, o.offset) << o.kind << " " << o.name;
  }
  // Both the kind and the bit have to fit: kind 0 with 0x400 and kind 5 with 0x01 give TRUE, kind
  // 0 with 0x02 has the wrong bit, and kind 1 is refused although 0x400 is set.
  const struct {
    int word, kind;
    BOOL flag;
  } flags[] = {{0x400, 0, TRUE}, {0x01, 5, TRUE}, {0x02, 0, FALSE}, {0x400, 1, FALSE}};
  for (const auto& f : flags) {
    settings->nStockAfter = f.word;
    EXPECT_EQ(host.GetPriceSettingFlag(f.kind), f.flag) << f.word << " kind " << f.kind;
  }

  // An empty service id means the active service, as "" and "BRK" both answer. The refused rows
  // (kind 0 and the unknown service) leave Mask at 15, the same value a good answer for kind 1
  // gives, so the return value and not the mask tells whether the setting was found.
  const struct {
    const char* tsid;
    int kind, result, mask;
  } bars[] = {{"", 1, 1, 15}, {"BRK", 3, 1, 7}, {"", 0, 0, 15}, {"NONE", 1, 0, 15}};
  for (const auto& b : bars) {
    TradeBarSetting setting;
    EXPECT_EQ(host.GetTradeBarSetting(b.tsid, b.kind, setting), b.result) << b.tsid << " kind " << b.kind;
    EXPECT_EQ(setting.Mask, b.mask) << b.tsid << " kind " << b.kind;
  }
  TradeDefaultSetting defaults;
  EXPECT_NE(host.GetTradeDefaultSetting("", &defaults), 0);
  EXPECT_EQ(host.GetTradeDefaultSetting("", nullptr), 0);
  CString cipher, plain;
  // The test fixes no cipher text: it wants the result to differ from the input and DecryptText to
  // bring the input back.
  ASSERT_TRUE(host.EncryptText("secret", &cipher));
  EXPECT_NE(cipher, "secret");
  ASSERT_TRUE(host.DecryptText(cipher, &plain));
  EXPECT_EQ(plain, "secret");
}

TEST_F(PluginTradeHostTest, TheSymbolDialogsKeepOnlyASymbolOfTheirKind) {
  std::vector<SymbolInfo> answers;
  std::vector<int> asked;
  // Takes the place of the search dialog. It records the symbol type asked for and hands out the
  // prepared answers from the front; with none left it returns 0, which the host treats as a
  // cancelled dialog. It captures locals by reference, so it has to be removed before the test
  // returns.
  DealMgr()->SetSymbolSearch([&](CWnd*, int type, SymbolInfo* answer) {
    asked.push_back(type);
    if (answers.empty()) return 0;
    *answer = answers.front();
    answers.erase(answers.begin());
    return 1;
  });
  auto info = [](const char* id, const char* name, int type) {
    SymbolInfo i{};
    // Copying at most size - 1 characters into a zeroed structure keeps the last byte 0, so the
    // text stays terminated even if it is cut.
    std::strncpy(i.szSymbol, id, sizeof i.szSymbol - 1);
    std::strncpy(i.szName, name, sizeof i.szName - 1);
    i.nCode = static_cast<int16_t>(type);
    return i;
  };
  CPtrArray found;
  CString id, name;
  answers = {info("2330.TW", "TSMC", 1)};
  EXPECT_EQ(trade_->SearchStock(frame_, &found, id, name), IDOK);
  EXPECT_EQ(id, "2330.TW");
  EXPECT_EQ(name, "TSMC");
  ASSERT_EQ(found.GetSize(), 1);
  EXPECT_STREQ(static_cast<SymbolInfo*>(found[0])->szSymbol, "2330.TW");
  // The found SymbolInfo belongs to the caller and must be deleted through its own type, since the
  // array holds void pointers. RemoveAll forgets the pointers without freeing them, so the delete
  // comes first.
  delete static_cast<SymbolInfo*>(found[0]);
  found.RemoveAll();
  answers = {info("2330.TW", "TSMC", 1)};
  // The search itself succeeds here; the host then compares the symbol's type with the kind it
  // asked for and turns a mismatch into a cancel. The result array stays empty, so there is
  // nothing to delete.
  EXPECT_EQ(trade_->SearchFuture(frame_, &found, id, name), IDCANCEL) << "a stock is no futures contract";
  EXPECT_EQ(found.GetSize(), 0);
  EXPECT_EQ(trade_->SearchStock(frame_, &found, id, name), IDCANCEL) << "the user cancelled";
  answers = {info("TXO18000C5.TF", "TXO", 9)};
  int callPut = 0;
  // The array is optional: with NULL the caller just gets the id, the name and the side. The side
  // is 1 for this call option and 2 for the puts further down.
  EXPECT_EQ(trade_->SearchOption(frame_, nullptr, id, name, &callPut), IDOK);
  EXPECT_EQ(callPut, 1);
  answers = {info("FITX*1.TF", "TX1", 6), info("FITX*2.TF", "TX2", 6)};
  SymbolInfo *first = nullptr, *second = nullptr;
  int firstCount = 0, secondCount = 0;
  // A two-leg search runs the one-symbol search twice, once for each leg, and returns each leg in
  // an array of its own. These come from new[], so they need delete[], unlike the single records
  // above.
  EXPECT_EQ(trade_->SearchFutureM(frame_, &first, &firstCount, &second, &secondCount), IDOK);
  ASSERT_EQ(firstCount, 1);
  ASSERT_EQ(secondCount, 1);
  EXPECT_STREQ(first->szSymbol, "FITX*1.TF");
  EXPECT_STREQ(second->szSymbol, "FITX*2.TF");
  delete[] first;
  delete[] second;
  answers = {info("TXO18000P5.TF", "TXO P", 9), info("TXO18100P5.TF", "TXO P2", 9)};
  // The pointer is deliberately set to something that is not a CObject. It is never followed; it
  // shows that SearchOptionM writes NULL to the output instead of leaving it as it was.
  CObject* combo = reinterpret_cast<CObject*>(&answers);
  EXPECT_EQ(trade_->SearchOptionM(frame_, &first, &firstCount, &second, &secondCount, name, &callPut, &combo), IDOK);
  EXPECT_EQ(combo, nullptr);
  EXPECT_EQ(callPut, 2);
  EXPECT_EQ(name, "TXO P");
  delete[] first;
  delete[] second;
  // One entry for each dialog opened: 1, 6, 1 and 9 for the single searches (the cancelled one
  // counts too), then 6, 6 and 9, 9 for the legs of the two combinations.
  EXPECT_EQ(asked, (std::vector<int>{1, 6, 1, 9, 6, 6, 9, 9}));
  DealMgr()->SetSymbolSearch(nullptr);
  // Without the callback the host uses the real dialog, which needs symbol lists. -1 sets "cannot
  // search" apart from IDCANCEL, "the user chose nothing".
  EXPECT_EQ(trade_->SearchStock(frame_, &found, id, name), -1) << "no symbol table to search";
}

// A service file that lists the contracts' margins.
class MarginTradeHostTest : public PluginTradeHostTest {
 protected:
  // The symbols are chosen to overlap: "FI" and "FITX" both begin the id FITX*1.TF, so the test
  // can tell a longest match from a first match. TXO carries a multiplier as well, which turns a
  // premium in points into money.
  std::string ServiceInfo() const override {
    return "<ServiceInfo><Margin Symbol='FI' Initial='100000'/><Margin Symbol='FITX' Initial='184000'/>"
           "<Margin Symbol='FIMTX' Initial='46000'/><Margin Symbol='TXO' Initial='42000' Multiplier='50'/>"
           "</ServiceInfo>";
  }
};

TEST_F(MarginTradeHostTest, MarginsComeFromTheServicesContractsAndOnlyASellerOfAnOptionHoldsOne) {
  ITradeHost& host = *trade_;
  // The margin methods take CString& and not a const reference, so literals cannot be passed and
  // each id needs a variable.
  CString tx = "FITX*1.TF", mtx = "FIMTX*1.TF", other = "FIXYZ.TF", none = "2330";
  // FITX wins over FI, so 2 x 184000 = 368000; the price of 22450 does not enter. FIXYZ matches
  // nothing longer than FI and gets 100000, and a stock id matches no entry and gives 0.
  EXPECT_DOUBLE_EQ(host.CalcMarginFutures(tx, 2, 22450), 368000) << "the longest symbol wins";
  EXPECT_DOUBLE_EQ(host.CalcMarginFutures(other, 1, 0), 100000);
  EXPECT_DOUBLE_EQ(host.CalcMarginFutures(none, 1, 580), 0);
  EXPECT_DOUBLE_EQ(host.CalcMarginFutures(tx, 0, 22450), 0);
  CString empty;
  // The legs need 46000 and 184000. The combination holds the larger one, not their sum of 230000.
  // When both leg ids are empty the combined id is used instead: 2 x 184000 = 368000.
  EXPECT_DOUBLE_EQ(host.CalcMarginFuturesM(mtx, tx, empty, 1, 0), 184000) << "the larger leg";
  CString combined = COrderUtil::MakeFutureMProdID(tx, mtx);
  EXPECT_DOUBLE_EQ(host.CalcMarginFuturesM(empty, empty, combined, 2, 0), 368000);
  CString option = "TXO18000C5.TF", option2 = "TXO18100C5.TF";
  EXPECT_DOUBLE_EQ(host.CalcMarginOption(option, 'B', 0, 3, 18000, 120), 0) << "a buyer pays the premium only";
  // For each contract sold: premium 120 x 50 = 6000, plus 42000, makes 48000; two contracts make
  // 96000. In the two-leg calls below, a bought leg adds nothing, so one sold leg is 100 x 50 +
  // 42000 = 47000 and two sold legs are 94000.
  EXPECT_DOUBLE_EQ(host.CalcMarginOption(option, 'S', 0, 2, 18000, 120), 2 * (120 * 50 + 42000));
  EXPECT_DOUBLE_EQ(host.CalcMarginOptionM(nullptr, option, 'S', option2, 'B', 100, 1, 0), 100 * 50 + 42000);
  EXPECT_DOUBLE_EQ(host.CalcMarginOptionM(nullptr, option, 'S', option2, 'S', 100, 1, 0), 2 * (100 * 50 + 42000));
}

TEST_F(TradeHostTest, TheServiceObjectHandsOutTheProgramsTradeHosts) {
  CAppPluginHost host(nullptr, CAppPaths(), CAppIdentity());
  host.Install();
  {
    // The inner block ends the service object's life, and with it the hosts', before Uninstall is
    // called.
    CPluginAppService service;
    service.Bind(frame_);
    EXPECT_NE(dynamic_cast<CTradeHost*>(static_cast<ITradeHost*>(service.GetOrderService())), nullptr);
    EXPECT_EQ(dynamic_cast<CTradeHost*>(service.GetOrderObject()), static_cast<ITradeHost*>(service.GetOrderService()));
    auto* quick = dynamic_cast<CQuickTradeHost*>(service.GetQuickTradeObject());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(service.GetPluginUpdateGuard(), quick);
    EXPECT_EQ(quick->GetPartCount(), 4);
    // CheckForceUpdate has two overloads. nullptr converts to CWnd* directly but to std::function
    // just through its constructor, so this calls the one with a parent window. With no version
    // set it returns before any dialog is opened.
    EXPECT_FALSE(quick->CheckForceUpdate(nullptr)) << "no version of the program: nothing to compare";
  }
  host.Uninstall();
}

}  // namespace

namespace {

// TSMC at a reference of 585.00 (limits 643.50 and 526.50) in the quote library, the trade
// API's stock manager over it.
class QuickTradeQuoteTest : public mira::test::QuoteTest {
 protected:
  // The stock manager works on the quote library, so the library starts first and, in TearDown,
  // stops last. The last argument of Init is the symbol list manager. It is NULL here, so tests
  // that need lists call Init again with their own.
  void SetUp() override {
    QuoteTest::SetUp();
    CStockMgr2* mgr = StockMgrStart();
    ASSERT_TRUE(mgr->Create(nullptr, TRUE));
    ASSERT_TRUE(mgr->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  }
  void TearDown() override {
    StockMgrStop();
    QuoteTest::TearDown();
  }
};

TEST_F(QuickTradeQuoteTest, APriceStepsOnTheSymbolsLadderAndStopsAtTheDaysLimits) {
  // The day's limits also pull in a price that lies outside them: one step up from 99.9 does not
  // give 100 but the lower limit of 526.5. At 643.5 and 526.5 the price stays where it is.
  const struct {
    double from;
    BOOL up;
    double to;
  } steps[] = {{580, TRUE, 581}, {580, FALSE, 579}, {643.5, TRUE, 643.5}, {526.5, FALSE, 526.5}, {99.9, TRUE, 526.5}};
  for (const auto& s : steps)
    EXPECT_DOUBLE_EQ(CQuickTradeHost::StepPrice("2330.TW", "", s.up, s.from), s.to) << s.from << (s.up ? " up" : " down");
  EXPECT_EQ(CQuickTradeHost::GetDecimalBase("2330.TW"), 100);
  EXPECT_EQ(CQuickTradeHost::GetFieldText("NOSUCH.TW", 48), "--");
}

}  // namespace

namespace {

TEST_F(QuickTradeQuoteTest, TheTradeHostReadsSymbolsKindsAndTableValuesFromTheQuote) {
  DealMgrStart();
  CGoxSymbolListMgr lists;
  ASSERT_TRUE(lists.Init(GetDataRoot().c_str()));
  ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, &lists));
  CTradeHost host(nullptr);
  ITradeHost& plugin = host;
  // A known symbol that cannot be traded, the index TSE.TW, answers TRUE with kind 99. An unknown
  // one answers FALSE and leaves the output alone, which the starting value of -1 shows.
  const struct {
    const char* id;
    BOOL known;
    int kind;
  } kinds[] = {{"2330.TW", TRUE, 0}, {"FITX*1.TF", TRUE, 1}, {"TSE.TW", TRUE, 99}, {"NOSUCH.TW", FALSE, -1}};
  for (const auto& k : kinds) {
    LPCSTR id = k.id;
    int kind = -1;
    EXPECT_EQ(plugin.GetOrderKindOfSymbol(&id, &kind), k.known) << k.id;
    EXPECT_EQ(kind, k.kind) << k.id;
    // The look-up pools the symbol's key for a moment. If it did not give the key back, the pool
    // would keep a symbol for which nobody is responsible.
    EXPECT_EQ(StockMgr()->GetPoolStockKey(k.id), nullptr) << k.id << ": taken out of the pool again";
  }
  PluginTableParam param{"2330.TW", "", {0, 0, 0, 0, 0}, 0};
  EXPECT_DOUBLE_EQ(plugin.GetTableValue(SEL_TABLE_PRICE_NOW, &param), 585);
  param.strSymbol2 = "6488.TW";
  // The spread is the second symbol less the first: 500 - 585 = -85. The amount below is nValue[0]
  // x dValue, 3 x 580 = 1740, and does not depend on the quoted prices.
  EXPECT_DOUBLE_EQ(plugin.GetTableValue(SEL_TABLE_SPREAD, &param), 500 - 585);
  param.nValue[0] = 3;
  param.dValue = 580;
  EXPECT_DOUBLE_EQ(plugin.GetTableValue(SEL_TABLE_AMOUNT, &param), 1740);
  param.strSymbol2 = "NOSUCH.TW";
  // The first symbol is still 2330.TW, whose price was 585 above, yet the answer is 0: once a
  // second symbol is given, this table goes by it.
  EXPECT_DOUBLE_EQ(plugin.GetTableValue(SEL_TABLE_PRICE_NOW, &param), 0) << "a symbol the quote does not know";
  // An unknown table gives 0 without looking at the parameters, so NULL is accepted here.
  EXPECT_DOUBLE_EQ(plugin.GetTableValue(99, nullptr), 0);

  COrder futures;
  futures.DealType = 1;
  futures.ProdID = "FITX*1.TF";
  futures.Vol = 5;
  EXPECT_EQ(plugin.CheckOrderVolume(&futures), 1);
  EXPECT_EQ(StockMgr()->GetPoolStockKey("FITX*1.TF"), nullptr);
  CString symbol;
  EXPECT_TRUE(plugin.GetDefaultSymbol(1, symbol));
  EXPECT_EQ(symbol, "FITX*1.TF") << "the first futures contract of the symbol table";
  EXPECT_FALSE(plugin.GetDefaultSymbol(2, symbol));
  // The list manager is a local of this test while the stock manager lives until TearDown. Init
  // with NULL detaches the lists before they are destroyed; otherwise the manager would keep a
  // dangling pointer.
  StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, nullptr);
  DealMgrStop();
}

}  // namespace

namespace {

// A plug-in's formatter, quote source, series, tick source and list item.
struct FakeFormatter : IQTValueFormatter {
  // The result simply shows the three arguments, so a test can read from the text which value,
  // precision and number of decimals the host passed.
  CString Format(int value, int precision, int decimals) override {
    CString text;
    text.Format("%d/%d/%d", value, precision, decimals);
    return text;
  }
};
// Counts Prepare and Release instead of freeing anything, as the object lives on the test's stack.
// The values are read with at(), so a wrong index throws rather than reading past the end, and
// GetValue2 adds its two indexes, so (1, 0) reads the same value as index 1.
struct FakeSeries : IQTSeries {
  std::vector<int> values;
  int prepared = 0, released = 0;
  void Prepare() override { ++prepared; }
  int GetValue(int index) override { return values.at(static_cast<size_t>(index)); }
  int GetValue2(int a, int b) override { return values.at(static_cast<size_t>(a + b)); }
  void Release() override { ++released; }
};
struct FakeSource : IQTSource {
  int type = 1, sub = 0;
  FakeSeries* series = nullptr;
  int GetSymbolType() override { return type; }
  int GetSubType() override { return sub; }
  int GetDecimals() override { return 2; }
  IQTSeries* GetSeries() override { return series; }
};
// Remembers which field and tick were asked for and always answers 9:00:00 in seconds, so the test
// can check the request apart from the result.
struct FakeTicks : IQTTickSource {
  int field = -1, index = -1;
  int GetTickField(int f, int i) override {
    field = f;
    index = i;
    return 9 * 3600;
  }
};
struct FakeItem : IQTItem {
  CString text;
  CString GetText() override { return text; }
};

TEST_F(QuickTradeQuoteTest, PluginsReachTheQuoteAndOrderUtilitiesThroughTheirInterfaces) {
  DealMgrStart();
  CAppPluginHost pluginHost(nullptr, CAppPaths(), CAppIdentity());
  pluginHost.Install();
  auto service = std::make_unique<CPluginAppService>();
  service->Bind(nullptr);
  auto* host = static_cast<IQuickTradeHost*>(service->GetQuickTradeService());
  ASSERT_NE(host, nullptr);
  // The plug-in's interface cannot replace the message dialog. The test therefore also takes the
  // concrete host from the same service object; both refer to one host, as the GetApi comparison
  // confirms.
  auto* own = dynamic_cast<CQuickTradeHost*>(service->GetQuickTradeObject());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetApi(), host);
  ASSERT_NE(host->GetOrderUtil(), nullptr);
  ASSERT_NE(host->GetStockUtil(), nullptr);
  ASSERT_NE(host->GetLog1(), nullptr);
  EXPECT_NE(host->GetLog1(), host->GetLog2());
  // The line contains %s with no argument to go with it, so it checks that a plug-in's text is
  // written as it stands and not used as a format.
  EXPECT_TRUE(host->GetLog2()->Write(2, "a plug-in's line with %s in it"));

  // Values of a plug-in's series: valid above 0 (or any value of a type 6 sub-type 1 source).
  FakeFormatter formatter;
  FakeSeries series;
  // One value for each case: 0 and -5 are not above 0, 1234 is valid, and 0x80000000 is the mark
  // for no value. For a source of type 6 and sub-type 1 the -5 becomes valid as well.
  series.values = {0, 1234, static_cast<int>(0x80000000), -5};
  FakeSource source;
  CString out;
  EXPECT_EQ(host->FormatValue(out, &formatter, 1, &source, &series), "1234/10/2");
  EXPECT_EQ(host->FormatValue(out, &formatter, 0, &source, &series), "--");
  EXPECT_EQ(host->FormatValue(out, &formatter, 2, &source, &series), "--");
  EXPECT_EQ(host->FormatValue(out, &formatter, 3, &source, &series), "--");
  source.type = 6;
  source.sub = 1;
  EXPECT_EQ(host->FormatValue(out, &formatter, 3, &source, &series), "-5/10/2");
  EXPECT_EQ(host->FormatValue(out, &formatter, 3, &source, nullptr), "--") << "no series of its own";
  source.series = &series;
  // With no series passed, the host takes the source's own and must release it afterwards. The
  // count of exactly 1 also shows that the series passed in by the caller in the earlier calls
  // were not released; those stay the caller's.
  EXPECT_EQ(host->FormatValue(out, &formatter, 1, &source, nullptr), "1234/10/2");
  EXPECT_EQ(series.released, 1) << "the source's own series is given back";
  EXPECT_EQ(host->FormatValue(out, nullptr, 1, &source, &series), "--");
  EXPECT_EQ(host->FormatValue2(out, &formatter, 1, 0, &source, &series), "1234/10/2");
  // FormatValue2 does not fall back to the source's series, although one is set by now, and its
  // answer without a series is an empty text, not "--".
  EXPECT_EQ(host->FormatValue2(out, &formatter, 1, 0, &source, nullptr), "");

  // Prices, fields and numbers of the quote.
  EXPECT_DOUBLE_EQ(host->GetPriceNow("2330.TW", out), 585);
  EXPECT_EQ(out, "585.00");
  EXPECT_DOUBLE_EQ(host->GetPriceNow("NOSUCH.TW", out), 0);
  EXPECT_DOUBLE_EQ(host->StepPrice("2330.TW", "", TRUE, 580), 581);
  EXPECT_EQ(host->GetFieldText(out, "NOSUCH.TW", 48), "--");
  EXPECT_EQ(host->GetDecimalBase("2330.TW"), 100);
  EXPECT_EQ(host->FormatNumber(out, 12.5), "12.5");
  EXPECT_TRUE(host->IsNumberText("12a"));
  EXPECT_FALSE(host->IsNumberText("--1"));
  EXPECT_TRUE(host->IsGreaterOrEqual(0.3, 0.1 + 0.2));
  EXPECT_EQ(host->GetTradeID(out, "2330.TW"), "2330");
  EXPECT_DOUBLE_EQ(host->GetCurrencyRate("2330.TW"), 1.0) << "no currency table";
  EXPECT_TRUE(host->IsValidPrice(58500, 1, 0));
  EXPECT_FALSE(host->IsValidPrice(static_cast<int>(0x80000000), 1, 0));
  CString first, second;
  ASSERT_TRUE(host->MakeFutureMProdID("FITX*1.TF", "FITX*2.TF", out));
  ASSERT_TRUE(host->FutureMID2TwoID(out, first, second));
  EXPECT_EQ(first, "FITX*1.TF");
  EXPECT_EQ(second, "FITX*2.TF");
  FakeItem item;
  // The symbol starts after two leading characters of the item's text, so "xx2330.TW" names
  // 2330.TW. The one-character text further down is too short to hold a symbol and gives 0.
  item.text = "xx2330.TW";
  int decimals = -1;
  DealMgr()->GetTradeSetting()->GetTPSettingType(0)->SetBarPriceType(0);
  CString deal;
  // The expected price is read directly from the quote, so the test does not repeat a number from
  // the source. The key is pooled for this one reading and given back at once.
  const long last = StockMgr()->AddPoolStockKey("2330.TW")->GetFieldString('0', deal);
  StockMgr()->DelPoolStockKey("2330.TW");
  EXPECT_EQ(host->GetBarPrice(&item, 'B', &decimals, 0), static_cast<int>(last));
  EXPECT_EQ(decimals, 2);
  DealMgr()->GetTradeSetting()->GetTPSettingType(0)->SetBarPriceType(3);
  EXPECT_EQ(host->GetBarPrice(&item, 'B', &decimals, 0), 0) << "a bar price type that reads nothing";
  item.text = "x";
  EXPECT_EQ(host->GetBarPrice(&item, 'B', &decimals, 0), 0);
  FakeTicks ticks;
  CString message;
  EXPECT_FALSE(host->CheckTickTime(nullptr, 3, message));
  // The result is not checked because it depends on the server's time, which this test does not
  // set. What counts is the request: field 47 of the tick that was named.
  host->CheckTickTime(&ticks, 3, message);
  EXPECT_EQ(ticks.field, 47);
  EXPECT_EQ(ticks.index, 3);

  // The broker's message dialog: the labels and sizes each operation asks for.
  std::vector<CString> shown;
  own->SetMessageDialog([&](CWnd*, const CString& html, const CString& text, UINT ok, UINT cancel, int cx, int cy,
                            const CString&) {
    CString line;
    line.Format("%s|%s|%u|%u|%d|%d", html.GetString(), text.GetString(), ok, cancel, cx, cy);
    shown.push_back(line);
    return 1;
  });
  EXPECT_TRUE(host->ShowMessage("<b>x</b>", "x", nullptr));
  EXPECT_EQ(host->ShowMessageEx("", "plain", nullptr, 300, 200), 1);
  EXPECT_EQ(host->ShowQuickTradeMessage(7, nullptr), 0);
  EXPECT_FALSE(host->SendWarning(1, nullptr)) << "no trade service, no message";
  // Two entries for four calls: message 7 and warning 1 are not known to any service, so they
  // return without opening a dialog. ShowMessage brings its own button labels and leaves the size
  // at 0, 0; ShowMessageEx passes the size on and leaves the labels to the dialog.
  EXPECT_EQ(shown, (std::vector<CString>{"<b>x</b>|x|43706|43707|0|0", "|plain|0|0|300|200"}));

  // The stock utility works on the keys the plug-in pooled.
  IQuickTradeStockUtil& stock = *host->GetStockUtil();
  EXPECT_FALSE(stock.HasStockKey("2330.TW"));
  // The stock utility does not pool keys by itself. Until the plug-in adds the key, a field reads
  // as 0x80000000, and after DelPoolStockKey the decimals read as 0 again. Prices are whole
  // numbers scaled by 100 here: 64350 is 643.50, and one step up from 58000 (580.00) is 58100.
  EXPECT_EQ(stock.GetField("2330.TW", SF_UPLIMIT), static_cast<int>(0x80000000));
  EXPECT_EQ(stock.AddPoolStockKey("2330.TW"), 1);
  EXPECT_TRUE(stock.HasStockKey("2330.TW"));
  EXPECT_EQ(stock.GetField("2330.TW", SF_UPLIMIT), 64350);
  EXPECT_EQ(stock.FindUpperPrice("2330.TW", 58000), 58100);
  EXPECT_EQ(stock.FindLowerPrice1("2330.TW", 58000), 57900);
  EXPECT_EQ(stock.GetDecimalPt("2330.TW"), 2);
  EXPECT_EQ(stock.GetPriceString("2330.TW", 58000, out, 0), 1);
  EXPECT_EQ(out, "580.00");
  EXPECT_EQ(stock.DelPoolStockKey("2330.TW"), 1);
  EXPECT_EQ(stock.GetDecimalPt("2330.TW"), 0);
  EXPECT_EQ(stock.GetTickCurrentIndex("2330.TW", 1), 0);

  IQuickTradeOrderUtil& orders = *host->GetOrderUtil();
  DealMgr()->SetVolUnit(0, 0, 1000);
  EXPECT_EQ(orders.GetVolUnit(0, 0, "2330"), 1000);
  // The maximum is in units, not shares: 499 x 1000 = 499000, which agrees with CheckOrderVolume
  // refusing 500000. A contract needs its quote key for this, so an unknown one gets 0.
  EXPECT_EQ(orders.GetMaxVolume(0, 0, "2330", ""), 499);
  EXPECT_EQ(orders.GetMaxVolume(1, 0, "FITX*1.TF", ""), 100);
  EXPECT_EQ(orders.GetMaxVolume(1, 0, "NOSUCH.TF", ""), 0) << "a symbol without its key";
  orders.GetVolUnitTypeString(out, 1, 0, "FITX*1.TF", 0);
  EXPECT_FALSE(out.IsEmpty());
  CString lots;
  orders.GetVolUnitTypeString(lots, 0, 0, "2330", 0);
  // The two unit names are compared with each other and not with fixed words, because this fixture
  // does not choose a language.
  EXPECT_NE(out, lots) << "contracts are no lots";
  orders.GetSymbolFullID(out, "2330", "TW", 1);
  // The market is appended when the symbol has none and left alone when it is already there, so an
  // id can be passed through this call twice without harm.
  EXPECT_EQ(out, "2330.TW");
  orders.GetSymbolFullID(out, "2330.TW", "TW", 1);
  EXPECT_EQ(out, "2330.TW");
  orders.GetTradeSymbolName(out, "2330.TW", 1);
  EXPECT_EQ(out, "TSMC");
  EXPECT_EQ(orders.GetReadID(out, "NOSUCH.TW"), "NOSUCH.TW");
  EXPECT_EQ(orders.LookUpSymbol(0, "2330", "", out), 0) << "no symbol table";
  EXPECT_EQ(orders.CheckDisposal(1, "2330", nullptr, out, 0), 0);
  EXPECT_EQ(orders.CheckDisposal(0, "2330", nullptr, out, 0), 0) << "no service lists it";

  // The service object is released before the plug-in host is uninstalled, and the trade manager
  // stops after both, because the hosts use it.
  service.reset();
  pluginHost.Uninstall();
  DealMgrStop();
}

}  // namespace

namespace {

// The market's index futures group and its index options group, with the index option's
// quote at 18,150 points.
class DefaultFuturesListTest : public QuickTradeQuoteTest {
 protected:
  // Quote prices are scaled by 100, so 1815000 is 18,150.00, the level from which the nearest
  // strike is sought. The last group has no options and must not disturb the search.
  void Adjust(CHalpTestSource& src) override {
    const int te = src.AddSymbol("FITE*1.TF", "TE", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 150000);
    src.AddSymbol("TXO00.TF", "TXO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 1815000);
    std::vector<int> options;
    for (const char* id : {"TXO18000C5.TF", "TXO18100C5.TF", "TXO18200C5.TF"})
      options.push_back(src.AddSymbol(id, "TXO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 10000));
    src.SetGroups({{1, "G01010,G11010010", "Index futures", {future_, te}},
                   {1, "G01010,G11010110", "Index options", options},
                   {1, "G01010,G11010120", "No options", {}}});
  }
};

// 18,150 lies 50 points from both 18100 and 18200, and the expected 18100 shows that the lower
// strike wins a tie. The "stale" entry proves that the list is emptied first; the second call,
// without symbol lists, empties it too.
TEST_F(DefaultFuturesListTest, TheListNamesTheIndexFuturesThenTheOptionNearestTheMoney) {
  CGoxSymbolListMgr lists;
  ASSERT_TRUE(lists.Init(GetDataRoot().c_str()));
  ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, &lists));
  CTradeHost host(nullptr);
  CStringArray out;
  out.Add("stale");
  static_cast<ITradeHost&>(host).GetDefaultFuturesList(out);
  std::vector<CString> ids;
  for (INT_PTR i = 0; i < out.GetSize(); ++i) ids.push_back(out[i]);
  // The futures the quote does not know (FITF, FIMTX) are left out.
  EXPECT_EQ(ids, (std::vector<CString>{"FITX*1.TF", "FITE*1.TF", "TXO18100C5.TF"}));
  StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, nullptr);
  static_cast<ITradeHost&>(host).GetDefaultFuturesList(out);
  EXPECT_EQ(out.GetSize(), 0) << "no symbol lists";
}

}  // namespace

namespace {

// Two option months on the index (22,453.67): the first lists no strikes, the second three.
class OptionMonthsTest : public QuickTradeQuoteTest {
 protected:
  // The first month has one option and no strike for it, so it counts as a month with nothing to
  // choose from. Strikes are scaled by 100 like prices, and both months name TSE.TW as their
  // underlying.
  void Adjust(CHalpTestSource& src) override {
    const int bare = src.AddSymbol("TXO00C6.TF", "TXO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 100, "TSE.TW");
    std::vector<int> second;
    for (int strike : {22300, 22400, 22500}) {
      const std::string id = "TXO" + std::to_string(strike) + "C7.TF";
      const int sym = src.AddSymbol(id, "TXO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 10000, "TSE.TW");
      src.Info(sym).strike = strike * 100;
      second.push_back(sym);
    }
    src.SetGroups({{3, "TXO202606", "TXO 06", {bare}}, {3, "TXO202607", "TXO 07", second}});
  }
};

TEST_F(OptionMonthsTest, TheDefaultOptionIsTheFirstMonthsStrikeNearestTheUnderlying) {
  CGoxSymbolListMgr lists;
  ASSERT_TRUE(lists.Init(GetDataRoot().c_str()));
  ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, &lists));
  const std::vector<CStrikeMonth> months = StockMgr()->GetOptionMonths();
  ASSERT_EQ(months.size(), 2u);
  EXPECT_TRUE(months[0].options.empty());
  EXPECT_EQ(months[1].strUnderlying, "TSE.TW");
  // 22450 is 50 points from both 22400 and 22500, so this shows the tie. The default symbol below
  // starts from the index itself at 22,453.67: 22500 is 46.33 away and 22400 is 53.67, hence the
  // other strike.
  EXPECT_EQ(months[1].GetNearestStrikeList(22450), (std::vector<CString>{"TXO22400C7.TF"})) << "of two as near, the lower";
  CTradeHost host(nullptr);
  CString symbol;
  ASSERT_TRUE(static_cast<ITradeHost&>(host).GetDefaultSymbol(2, symbol));
  EXPECT_EQ(symbol, "TXO22500C7.TF") << "the month without strikes is passed over";
  StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, nullptr);
  EXPECT_FALSE(static_cast<ITradeHost&>(host).GetDefaultSymbol(2, symbol));
}

}  // namespace

namespace {

// The service offers version 3.2 of the trading plug-in, forced or not.
template <bool kForced>
class UpdateNoticeTest : public PluginTradeHostTest {
 protected:
  // The forced case is written with a small "y", so the flag must be read without regard to case.
  // The footer contains "]]>", which the notices expected below no longer have.
  std::string ServiceInfo() const override {
    return std::string("<ServiceInfo><Version Product='10123' Number='3.2' Force='") + (kForced ? "y" : "N") +
           "'/><Footer Id='10123'>Version 3.2 ]]>is out</Footer></ServiceInfo>";
  }
  void SetUp() override {
    PluginTradeHostTest::SetUp();
    quick_ = dynamic_cast<CQuickTradeHost*>(service_->GetQuickTradeObject());
    ASSERT_NE(quick_, nullptr);
    // Keeps the title, the HTML text and the OK label of each notice. The label is the visible
    // difference between the two cases: 43704 for a forced update and 43705 for an optional one.
    quick_->SetMessageDialog([this](CWnd*, const CString& html, const CString&, UINT ok, UINT, int, int,
                                    const CString& title) {
      CString line;
      line.Format("%s|%s|%u", title.GetString(), html.GetString(), ok);
      notices_.push_back(line);
      return IDOK;
    });
  }
  CQuickTradeHost* quick_ = nullptr;
  std::vector<CString> notices_;
};
using OptionalUpdateTest = UpdateNoticeTest<false>;
using ForcedUpdateTest = UpdateNoticeTest<true>;

TEST_F(OptionalUpdateTest, ANewerVersionIsNoticedOnceAndDoesNotBlockThePlugin) {
  CPluginUpdateGuard* guard = service_->GetPluginUpdateGuard();
  ASSERT_NE(guard, nullptr);
  // Without a plug-in version there is nothing to compare with 3.2, so nothing is shown or
  // blocked. After version 3 is set, the first check shows the notice and remembers it, and the
  // second stays silent; neither blocks.
  EXPECT_FALSE(guard->CheckBlocked(frame_->GetSafeHwnd())) << "no version of the plug-in yet";
  EXPECT_TRUE(notices_.empty());
  guard->SetPluginVersion(3);
  EXPECT_FALSE(guard->CheckBlocked(frame_->GetSafeHwnd()));
  EXPECT_FALSE(guard->CheckBlocked(frame_->GetSafeHwnd()));
  EXPECT_EQ(notices_, (std::vector<CString>{"Program update|Version 3.2 is out|43705"}));
}

TEST_F(ForcedUpdateTest, AForcedUpdateBlocksThePluginEachTime) {
  CPluginUpdateGuard* guard = service_->GetPluginUpdateGuard();
  guard->SetPluginVersion(3);
  // Closing the notice with OK does not lift the block. A forced update also ignores the
  // once-per-run rule, so two checks give two notices.
  EXPECT_TRUE(guard->CheckBlocked(frame_->GetSafeHwnd()));
  EXPECT_TRUE(guard->CheckBlocked(frame_->GetSafeHwnd()));
  EXPECT_EQ(notices_.size(), 2u);
  EXPECT_EQ(notices_.front(), "Program update|Version 3.2 is out|43704");
}

}  // namespace

namespace {

// Books on TSMC (580.00 / 581.00) and the index future (22,440.00 / 22,450.00), and a future
// on the index.
class QuickTradeBookTest : public QuickTradeQuoteTest {
 protected:
  // Each book is bid price, bid volume, ask price, ask volume, with prices scaled by 100. The two
  // deals on 6488.TW, at 9:00:00 (32400 seconds) and 9:01:00, are the ticks read by position later
  // on.
  void Adjust(CHalpTestSource& src) override {
    src.Book(stock_, 58000, 10, 58100, 20);
    src.Book(future_, 2244000, 3, 2245000, 4);
    src.Deal(otc_, 32400, 50000, 5);
    src.Deal(otc_, 32460, 50100, 7);
    src.AddSymbol("FIMTX*1.TF", "MTX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2245000, "TSE.TW");
  }
};

TEST_F(QuickTradeBookTest, SpreadsTakeEachLegsSideOfTheBookAndItemsNameTheirSpot) {
  CQuickTradeHost quick;
  ASSERT_TRUE(quick.Init());
  IQuickTradeHost& host = *quick.GetApi();
  CString text;
  // A leg with side B is priced at the ask and one with side S at the bid. With opposite sides the
  // result is the second leg less the first: 22440 - 581 = 21859, and turned round 581 - 22440 =
  // -21859. With equal sides it is the sum, 22450 + 581 = 23031. If either symbol is unknown the
  // result is 0.
  const struct {
    const char *first, *second;
    int side1, side2;
    double spread;
  } spreads[] = {
      {"2330.TW", "FITX*1.TF", 'B', 'S', 22440 - 581},  // the ask of the first, the bid of the second
      {"2330.TW", "FITX*1.TF", 'B', 'B', 22450 + 581},  // same sides add up
      {"FITX*1.TF", "2330.TW", 'S', 'B', 581 - 22440},
      {"2330.TW", "NOSUCH.TW", 'B', 'S', 0},
  };
  for (const auto& s : spreads) {
    EXPECT_DOUBLE_EQ(host.GetSpreadPrice(s.first, s.second, s.side1, s.side2, 0, text), s.spread)
        << s.first << " " << s.second;
    EXPECT_EQ(StockMgr()->GetPoolStockKey(s.first), nullptr) << "both legs leave the pool";
  }
  EXPECT_EQ(host.GetSpreadPrice("2330.TW", "FITX*1.TF", 'B', 'S', 0, text), 21859);
  EXPECT_EQ(text, "21859.000000");
  FakeItem item;
  item.text = "01FIMTX*1.TF";
  EXPECT_EQ(host.GetSpotID(text, &item), "TSE.TW");
  item.text = "01NOSUCH.TF";
  EXPECT_EQ(host.GetSpotID(text, &item), "");
  // The underlying an option's margin is named by: the quote's relation of the trade API's kind 3.
  CStringArray related;
  CStockKey* mtx = StockMgr()->AddThreadUseStockkey("FIMTX*1.TF");
  ASSERT_NE(mtx, nullptr);
  // The count is returned as well as the ids. A relation kind that is not known and a NULL key
  // both give 0 rather than failing.
  EXPECT_EQ(CStockMgr2::GetRelationIDs(mtx, 3, related), 1);
  ASSERT_EQ(related.GetSize(), 1);
  EXPECT_EQ(related[0], "TSE.TW");
  EXPECT_EQ(CStockMgr2::GetRelationIDs(mtx, 9, related), 0);
  StockMgr()->DelThreadUseStockkey("FIMTX*1.TF");
  EXPECT_EQ(CStockMgr2::GetRelationIDs(nullptr, 3, related), 0);

  // The ticks of a symbol the plug-in pooled, by position (1 the first).
  IQuickTradeStockUtil& stock = *host.GetStockUtil();
  ASSERT_EQ(stock.AddPoolStockKey("6488.TW"), 1);
  const int current = stock.GetTickCurrentIndex("6488.TW", 1);
  EXPECT_GE(current, 1);
  CString price;
  EXPECT_EQ(stock.GetTickFieldString("6488.TW", 1, 1, SF_PRICE, price, 0), 50000);
  EXPECT_EQ(stock.GetTickFieldString("6488.TW", 1, 2, SF_PRICE, price, 0), 50100);
  EXPECT_EQ(stock.DelPoolStockKey("6488.TW"), 1);
  // Positions are valid while the plug-in holds the symbol in the pool. After the key is given
  // back the same request yields the mark for no value.
  EXPECT_EQ(stock.GetTickFieldString("6488.TW", 1, 1, SF_PRICE, price, 0), static_cast<int>(0x80000000));
  EXPECT_EQ(host.GetSpotID(text, nullptr), "");
  // Shutdown deletes the interfaces, so the references host and stock taken from them above must
  // not be used after this line.
  quick.Shutdown();
  EXPECT_EQ(quick.GetApi(), nullptr) << "the interfaces go with Shutdown";
}

}  // namespace

namespace {

// The service's own messages for the quick-trade window and the send warnings.
class BrokerMessageTest : public PluginTradeHostTest {
 protected:
  // A message brings its text either as the element's content, which reaches the dialog as HTML,
  // or in the Text attribute, which reaches it as plain text. Width and Height may be left out;
  // the size is then 0, 0 and the dialog uses its own.
  std::string ServiceInfo() const override {
    return "<ServiceInfo><Message Id='10004' Name='QuickTradeMsg' Width='400' Height='300'>risk</Message>"
           "<Message Id='10009' Name='QuickTradeMsg' Text='plain notice'></Message>"
           "<Message Id='10008' Name='QTHelpMsg'>help</Message>"
           "<Message Id='7' Name='SendWarning' Width='200' Height='100'>warn</Message>"
           "<Disposal Symbol='2330' Text='Paid in advance only'/></ServiceInfo>";
  }
};

TEST_F(BrokerMessageTest, TheQuickTradeMessagesAndWarningsShowTheServicesTextsAtTheirSizes) {
  auto* quick = dynamic_cast<CQuickTradeHost*>(service_->GetQuickTradeObject());
  ASSERT_NE(quick, nullptr);
  IQuickTradeHost& host = *static_cast<IQuickTradeHost*>(service_->GetQuickTradeService());
  std::vector<CString> shown;
  int answer = 1;
  quick->SetMessageDialog([&](CWnd*, const CString& html, const CString& text, UINT ok, UINT, int cx, int cy,
                              const CString& title) {
    CString line;
    line.Format("%s|%s|%s|%u|%dx%d", title.GetString(), html.GetString(), text.GetString(), ok, cx, cy);
    shown.push_back(line);
    return answer;
  });
  EXPECT_EQ(host.ShowQuickTradeMessage(1, frame_), 1);
  EXPECT_EQ(host.ShowQuickTradeMessage(0, frame_), 1);
  EXPECT_EQ(host.ShowQuickTradeMessage(2, frame_), 1);
  EXPECT_TRUE(host.SendWarning(7, frame_));
  answer = 2;
  EXPECT_FALSE(host.SendWarning(7, frame_)) << "the user did not go on";
  EXPECT_FALSE(host.SendWarning(8, frame_)) << "no such warning: nothing shown";
  // The number passed in is not the message's id: 1 shows message 10004, 0 shows 10009 and 2 shows
  // the help message 10008, which alone has a title. Warnings do go by id. Warning 7 appears twice
  // because it was shown for both answers, and an answer of 2 is what makes SendWarning return
  // FALSE.
  EXPECT_EQ(shown, (std::vector<CString>{"|risk||0|400x300", "||plain notice|0|0x0", "Quick trade help|help||0|0x0",
                                         "|warn||0|200x100", "|warn||0|200x100"}));

  // The service's list of stocks under disposal.
  CString notice;
  IQuickTradeOrderUtil& orders = *host.GetOrderUtil();
  // The service lists the stock as "2330", and the call finds it from "2330.TW". A stock that is
  // not listed gives 0 and also clears the notice left by an earlier call.
  EXPECT_EQ(orders.CheckDisposal(0, "2330.TW", nullptr, notice, 0), 4);
  EXPECT_EQ(notice, "Paid in advance only");
  EXPECT_EQ(orders.CheckDisposal(1, "2330.TW", nullptr, notice, 0), 0) << "the caller asked for no check";
  EXPECT_EQ(orders.CheckDisposal(0, "2317", nullptr, notice, 0), 0);
  EXPECT_EQ(notice, "");

  CString uid = "x";
  EXPECT_EQ(host.GetPrimaryUID(uid), "") << "no identity of the service";
  TradeUidStore().AddEntry("BRK")->MainUID("C01");
  EXPECT_EQ(host.GetPrimaryUID(uid), "C01");
  // The store of user ids is shared by the whole program, so the entry is removed again and later
  // tests start without one.
  TradeUidStore().Clear();
  EXPECT_EQ(host.GetMainFrame(), nullptr) << "no main frame in this program";
  // A plug-in's window owns message boxes while it is in the filter; taking it out leaves the
  // others there.
  const HWND window = frame_->GetSafeHwnd();
  EXPECT_EQ(host.SetFilterHwnd(window, 1), 1);
  EXPECT_EQ(host.RemoveFilterHwnd(window), 1);
  EXPECT_EQ(host.RemoveFilterHwnd(window), 0) << "no longer in it";
  EXPECT_EQ(host.SetFilterHwnd(nullptr, 1), 0);
}

}  // namespace

namespace {

TEST_F(QuickTradeQuoteTest, SymbolListsAndLookUpsComeFromTheStockManagersSymbolLists) {
  CQuickTradeHost quick;
  ASSERT_TRUE(quick.Init());
  IQuickTradeHost& host = *quick.GetApi();
  IQuickTradeOrderUtil& orders = *host.GetOrderUtil();
  CStringArray list;
  CString out;
  EXPECT_FALSE(host.GetSymbolList(FALSE, "ID_1", list)) << "no symbol lists";
  EXPECT_EQ(orders.LookUpSymbol(SF_NAME, "2330.TW", "", out), 0);
  CGoxSymbolListMgr lists;
  ASSERT_TRUE(lists.Init(GetDataRoot().c_str()));
  ASSERT_TRUE(lists.AddSymbolList("ID_7", 1, "Mine", "2330.TW,6488.TW", FALSE));
  ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, &lists));
  list.Add("stale");
  ASSERT_TRUE(host.GetSymbolList(FALSE, "ID_7", list));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0], "2330.TW");
  EXPECT_EQ(list[1], "6488.TW");
  // A list that cannot be found gives FALSE and an empty array, so nothing from the previous call
  // is left for a plug-in to take as the answer.
  EXPECT_FALSE(host.GetSymbolList(FALSE, "", list)) << "the system list is not there";
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_FALSE(host.GetSymbolList(TRUE, "1", list)) << "no account lists";
  // By service: the argument is an account type, the lists those of the active service's accounts.
  ASSERT_NE(DealMgrStart(), nullptr);
  // Two services have a list for account type 1. With BRK active just its two symbols come back,
  // and 6488.TW of the other service stays out.
  DealMgr()->SetActServiceTSID("BRK");
  ASSERT_TRUE(lists.SetTSAccountList("BRK", 1, "B01-A1", "2330.TW,2317.TW"));
  ASSERT_TRUE(lists.SetTSAccountList("OTHER", 1, "B01-A9", "6488.TW"));
  ASSERT_TRUE(host.GetSymbolList(TRUE, "1", list));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0], "2330.TW");
  EXPECT_EQ(list[1], "2317.TW");
  EXPECT_FALSE(host.GetSymbolList(TRUE, "2", list)) << "no futures account list";
  EXPECT_EQ(list.GetSize(), 0);
  DealMgrStop();
  // The trade manager is already stopped: looking up a symbol needs the stock manager and its
  // lists, but not the trade manager.
  EXPECT_NE(orders.LookUpSymbol(SF_NAME, "2330.TW", "", out), 0);
  EXPECT_EQ(out, "TSMC");
  StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, nullptr);
}

}  // namespace

namespace {

// The symbol-list library's search dialog, as the user works it.
class SymbolSearchDialogTest : public QuickTradeQuoteTest {
 protected:
  void SetUp() override {
    QuickTradeQuoteTest::SetUp();
    DealMgrStart();
    ASSERT_TRUE(lists_.Init(GetDataRoot().c_str()));
    ASSERT_TRUE(StockMgr()->Init(nullptr, nullptr, nullptr, FALSE, &lists_));
    // The search dialog is modal, so the test cannot act after opening it. A hook on this thread
    // calls g_user with the dialog once it is set up, and g_user plays the user from inside the
    // call.
    dlguser::g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, dlguser::AfterInit, nullptr, GetCurrentThreadId());
  }
  // The hook and the callback are removed first, so that no window closed by the later steps can
  // run the user's part of a finished test.
  void TearDown() override {
    UnhookWindowsHookEx(dlguser::g_hook);
    dlguser::g_user = nullptr;
    DealMgrStop();
    QuickTradeQuoteTest::TearDown();
  }
  // The user types the text and takes what the list offers.
  static void TypeAndTake(const char* text) {
    // SendMessage returns after the message has been handled, so the dialog has dealt with the
    // changed text before OK is pressed. The lambda keeps just the pointer to the text, which must
    // outlive the dialog; the callers pass literals.
    dlguser::g_user = [text](HWND dlg) {
      constexpr int kText = 1301;
      SetWindowTextA(GetDlgItem(dlg, kText), text);
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kText, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, kText)));
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
  }
  CGoxSymbolListMgr lists_;
};

TEST_F(SymbolSearchDialogTest, TheStockSearchTakesTheChosenStockAndTheFuturesSearchRefusesIt) {
  CTradeHost host(nullptr);
  ITradeHost& plugin = host;
  CPtrArray found;
  CString id, name;
  TypeAndTake("2330");
  ASSERT_EQ(plugin.SearchStock(nullptr, &found, id, name), IDOK);
  EXPECT_EQ(id, "2330.TW");
  EXPECT_EQ(name, "TSMC");
  ASSERT_EQ(found.GetSize(), 1);
  delete static_cast<SymbolInfo*>(found[0]);
  found.RemoveAll();
  TypeAndTake("2330");
  // The user takes the stock and presses OK, as in the first search, yet the futures search
  // reports a cancel: the kind is checked after the dialog has closed, and nothing is added to the
  // array.
  EXPECT_EQ(plugin.SearchFuture(nullptr, &found, id, name), IDCANCEL);
  EXPECT_EQ(found.GetSize(), 0);
  TypeAndTake("FITX");
  EXPECT_EQ(plugin.SearchFuture(nullptr, &found, id, name), IDOK);
  EXPECT_EQ(id, "FITX*1.TF");
  delete static_cast<SymbolInfo*>(found[0]);
}

// The program's stock manager as the symbol look-ups see it: the symbol lists of the test.
class ListsStockMgr : public IStockMgr {
 public:
  // Keeps a reference to the lists and owns nothing, so it must not outlive them. The look-ups go
  // straight to the lists' symbol table.
  explicit ListsStockMgr(CGoxSymbolListMgr& lists) : m_lists(lists) {}
  int LookUpSymbolGetValue(int f, const CString& s, const CString& m, long* out) override {
    return m_lists.m_symbolTable.LookUpSymbolGetValue(f, s, m, out);
  }
  int LookUpSymbolGetInt(int f, const CString& s, const CString& m, int* out) override {
    return m_lists.m_symbolTable.LookUpSymbolGetInt(f, s, m, out);
  }
  int LookUpSymbolGetString(int f, const CString& s, const CString& m, CString& out) override {
    return m_lists.m_symbolTable.LookUpSymbolGetString(f, s, m, out);
  }
  // Gives the symbol back as it came, without adding a default market, so resolving "2330" to
  // "2330.TW" is left to the symbol table.
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &m_lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return &m_lists.m_symbolTable; }

 private:
  CGoxSymbolListMgr& m_lists;
};

// Plug-ins resolve a typed symbol into its id and its code-and-name text; a text that names no
// single symbol goes to the search dialog, and one the user leaves there changes nothing.
TEST_F(SymbolSearchDialogTest, PluginsResolveATypedSymbolToItsIdAndItsText) {
  ListsStockMgr stocks(lists_);
  // The global pointer now refers to a local object, so it has to be set back to null before the
  // test ends. Doing so also sets up the last check, where there are no lists to search.
  g_pStockMgr = &stocks;
  CQuickTradeHost quick;
  ASSERT_TRUE(quick.Init());
  IQuickTradeHost& host = *quick.GetApi();
  CString symbol = "old", group = "old";
  ASSERT_TRUE(host.ResolveSymbol(nullptr, "2330", symbol, group));
  EXPECT_EQ(symbol, "2330.TW");
  EXPECT_EQ(group, "2330 TSMC");
  int asked = 0;
  dlguser::g_user = [&asked](HWND dlg) {
    ++asked;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  symbol = group = "old";
  // "ZZ" is no known market, so the text cannot be resolved and the dialog opens once. The user
  // cancels it, and both outputs keep "old": a caller can pass its current values and lose nothing
  // on FALSE.
  EXPECT_FALSE(host.ResolveSymbol(nullptr, "2330.ZZ TSMC", symbol, group));
  EXPECT_EQ(asked, 1) << "an unknown market: the user is asked";
  EXPECT_EQ(symbol, "old");
  EXPECT_EQ(group, "old");
  g_pStockMgr = nullptr;
  EXPECT_FALSE(host.ResolveSymbol(nullptr, "2330", symbol, group)) << "no symbol lists";
  quick.Shutdown();
}

}  // namespace

namespace {

// The quote's product table (information table 12): a contract's point value is the last row of
// its product's code (field 184 of its quote).
class PointValueTest : public QuickTradeQuoteTest {
 protected:
  void Adjust(CHalpTestSource& src) override {
    src.Info(future_).currency = "FITX";
    // The rows are separated by tabs and the value is the third column: the last FITX row has 200
    // in the second and 250 in the third, and 250 is expected. The rows before it include one
    // without a third column and one with a leading space, so the reader has to get past uneven
    // rows.
    src.SetInfo(12, "FITX\t200\t200\tTX\nFIMTX\t50\t50\tMTX\nFITX\t200\n FITX\t200\t100\tTX\nFITX\t200\t250\tTX\n");
  }
};

TEST_F(PointValueTest, APointIsWorthTheProductTablesLastValueOfTheContractsProduct) {
  // An unloaded table, an unknown product, an unknown symbol and an empty one all give 1.0, so a
  // caller can multiply by the result without a special case.
  EXPECT_DOUBLE_EQ(QuickPointValue("FITX*1.TF"), 1.0) << "the table is not loaded";
  ASSERT_TRUE(CStockKey::AddInfoData(12));
  EXPECT_DOUBLE_EQ(QuickPointValue("FITX*1.TF"), 250.0);
  EXPECT_DOUBLE_EQ(QuickPointValue("2330.TW"), 1.0) << "no product of that code";
  EXPECT_DOUBLE_EQ(QuickPointValue("NOSUCH.TF"), 1.0);
  EXPECT_DOUBLE_EQ(QuickPointValue(""), 1.0);
  EXPECT_EQ(StockMgr()->GetPoolStockKey("FITX*1.TF"), nullptr) << "the key is given back";
  // The information table is held by the class and not by the fixture. It must be removed because
  // the currency test below loads different data under the same number 12.
  CStockKey::RemoveInfoData(12);
}

// The quote's currency table (information table 12) with two rows of the Hong Kong dollar.
class CurrencyRateTest : public QuickTradeQuoteTest {
 protected:
  void Adjust(CHalpTestSource& src) override {
    src.Info(hk_).currency = "HKD";
    // HKD appears three times, at 4.1, 4.15 (after a leading space) and 4.2. The last row decides,
    // so 4.2 is expected for the Hong Kong stock. The USD row has no rate and must not stop the
    // reading.
    src.SetInfo(12, "TWD\tNT dollar\t1\nHKD\tHK dollar\t4.1\nUSD\n HKD\tHK dollar\t4.15\nHKD\tHK dollar\t4.2\n");
  }
};

TEST_F(CurrencyRateTest, ARateIsTheCurrencyTablesLastRowOfTheSymbolsCurrency) {
  CQuickTradeHost quick;
  ASSERT_TRUE(quick.Init());
  IQuickTradeHost& host = *quick.GetApi();
  EXPECT_DOUBLE_EQ(host.GetCurrencyRate("0005.hk"), 1.0) << "the table is not loaded";
  ASSERT_TRUE(CStockKey::AddInfoData(12));
  EXPECT_DOUBLE_EQ(host.GetCurrencyRate("0005.hk"), 4.2);
  EXPECT_DOUBLE_EQ(host.GetCurrencyRate("2330.TW"), 1.0);
  EXPECT_DOUBLE_EQ(host.GetCurrencyRate("NOSUCH.TW"), 1.0);
  EXPECT_EQ(StockMgr()->GetPoolStockKey("0005.hk"), nullptr);
  CStockKey::RemoveInfoData(12);
}

}  // namespace

namespace {

// The active service's trade switch as the panes read it: the service file's Switch, on (1) for
// a service that names none, without a configuration or a trade manager.
TEST(TradeConfigSwitch, IsTheActiveServicesSwitchAndOnWithoutOne) {
  // The stream is a temporary, so it is closed at the end of this statement and the file is
  // complete on disk before YorvPInit reads it.
  std::ofstream(GetDataRoot() + "/TradeSvc.xml")
      << "<TradeServices><Service TSID='OFF' Name='Off'><ServiceInfo><TradeConfig Switch='0'/></ServiceInfo></Service>"
         "<Service TSID='PLAIN' Name='Plain'/></TradeServices>";
  EXPECT_EQ(QueryTradeConfigSwitch(), 1) << "no trade manager";
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  ASSERT_NE(DealMgrStart(), nullptr);
  const struct {
    const char* service;
    int value;
  } cases[] = {{"OFF", 0}, {"PLAIN", 1}, {"NONE", 1}};
  // Only a service that says 0 is switched off. PLAIN has no setting and NONE is not in the file,
  // and both count as on. The same holds before the managers start and after they stop, so a pane
  // may ask at any time.
  for (const auto& c : cases) {
    DealMgr()->SetActServiceTSID(c.service);
    EXPECT_EQ(QueryTradeConfigSwitch(), c.value) << c.service;
  }
  DealMgrStop();
  YorvPFini();
  EXPECT_EQ(QueryTradeConfigSwitch(), 1);
}

}  // namespace
