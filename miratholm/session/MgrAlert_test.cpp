/*
 * Checks the alert module against a simulated quote source and a recording session host. The
 * fixture adds four symbols, makes a temporary folder and creates two windows, one serving as
 * session window and one as main frame. One test takes the module from start to close with an
 * alert that fires. The other compares order fields with a table, then checks when an order
 * reaches the host at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/session/MgrAlert.h"
#include "miratholm/session/session_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

class COrderHost : public sessiontest::CRecordingHost {
 public:
  // Owns the order last handed over; a null pointer tells the tests that nothing arrived.
  std::unique_ptr<COrder> taken;
  CWnd* frame = nullptr;
  CWnd* GetFirstMainFrame() override { return frame; }
  CString GetTradePaneAccount() override { return "9A95-0000001"; }
  BOOL PostOrderToFrame(COrder* order) override {
    // Returning TRUE means the host has taken the order, so PlaceAlertOrder does not delete it as
    // well.
    taken.reset(order);
    return TRUE;
  }
};

class MgrAlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stock_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, 1, 0, 58500);
    future_ = src_.AddSymbol("TXF1.TF", "TX", QUOTE_EXCH_TAIFEX, 6, 0, 1700000);
    option_ = src_.AddSymbol("TXO1.TF", "TXO", QUOTE_EXCH_TAIFEX, 6, 1, 10000);
    foreign_ = src_.AddSymbol("AAPL.US", "Apple", QUOTE_EXCH_TSE, 9, 0, 20000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mgralert.XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable string and
    // holds the real folder afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(session_.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(frame_.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    host_.session = session_.GetSafeHwnd();
    host_.frame = &frame_;
    // The windows are created first because the host gives out the session handle and the frame
    // pointer from here on.
    SetSessionHost(&host_);
  }
  void TearDown() override {
    // The host and the quote source are members of this fixture, so both are withdrawn while they
    // still exist.
    SetSessionHost(nullptr);
    HalpFini();
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  CHalpTestSource src_;
  int stock_ = 0, future_ = 0, option_ = 0, foreign_ = 0;
  std::string dir_;
  CWnd session_, frame_;
  COrderHost host_;
};

TEST_F(MgrAlertTest, TheModuleStartsTheAlertManagerAndRelaysQuoteNotifications) {
  MgrAlert alert;
  EXPECT_EQ(GetMgrAlert(), &alert);
  EXPECT_EQ(alert.GetName(), "MgrAlert");
  // Points the module's folders below the temporary folder, so the test leaves the user's own data
  // alone.
  alert.SetProgramFolder(WinPathFromPosix(dir_).c_str());
  BOOL cont = TRUE;
  ASSERT_TRUE(alert.InitPre(&cont));
  ASSERT_TRUE(alert.InitPos(&session_));
  EXPECT_EQ(alert.GetSafeHwnd(), nullptr);  // no window of its own
  EXPECT_EQ(alert.GetOwner(), &session_);
  EXPECT_TRUE(alert.IsStarted());
  GoxAlertItem a;
  a.strSymbol = "2330.TW";
  a.strPrice = "590";
  ASSERT_GT(alert.AddAlert(a), 0);
  // The alert waits for 590 and the deal is given as 59000, which is the same price in hundredths.
  src_.Deal(stock_, 32400, 59000, 1);
  HalpNotifyRecord rec{};
  std::strcpy(reinterpret_cast<char*>(rec.data), "2330.TW");
  // The notification carries a pointer to the record's bytes, with the symbol id at their start.
  alert.OnDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(rec.data));
  EXPECT_EQ(alert.GetHistory().size(), 1u);
  alert.IdleProc();
  // The module appended "user\data\" to the program folder, so the alert file must be found there
  // by now.
  EXPECT_EQ(access((dir_ + "/user/data/Alert.xml").c_str(), F_OK), 0);
  EXPECT_TRUE(alert.TermPre());
  EXPECT_FALSE(alert.IsStarted());
  EXPECT_TRUE(alert.TermPos());
  EXPECT_TRUE(alert.IsClosing());
}

TEST_F(MgrAlertTest, AlertOrdersTakeTheirMarketPriceAndSide) {
  struct Case {
    // An index into ids below, so 0 is the stock and 3 the foreign symbol.
    int sym;
    int priceFlag;
    double price;
    int side;
    int dealType, tradeType, priceType, cond, bs;
    double orderPrice;
  } cases[] = {
      {0, '0', 590.0, 0, 0, 0, 0, 'R', 'B', 590.0},               // stock, priced
      {0, '1', 590.0, 1, 0, 0, 0, 'R', 'S', 0.0},                 // a flag other than '0': price 0
      {0, '0', MgrAlert::kNoPrice, 0, 0, 0, 0, 'R', 'B', 0.0},    // no price, other type: type 0
      {1, '0', MgrAlert::kNoPrice, 1, 1, 5, 4, 'I', 'S', 0.0},    // future without a price
      {2, '0', 100.0, 0, 2, 10, 0, 'R', 'B', 100.0},              // option
      {3, '0', MgrAlert::kNoPrice, 0, 4, 6, 4, 'I', 'B', 0.0},    // foreign without a price
  };
  const char* ids[] = {"2330.TW", "TXF1.TF", "TXO1.TF", "AAPL.US"};
  for (const Case& c : cases) {
    CStockKey key;
    ASSERT_NE(key.Setup(ids[c.sym], 0, nullptr, "", 0, false), 0) << ids[c.sym];
    // BuildAlertOrder leaves ownership with its caller, hence the unique_ptr.
    std::unique_ptr<COrder> o(MgrAlert::BuildAlertOrder(key, c.priceFlag, c.price, c.side, "acc"));
    ASSERT_TRUE(o) << ids[c.sym];
    EXPECT_EQ(o->DealType, c.dealType) << ids[c.sym];
    EXPECT_EQ(o->TT, c.tradeType) << ids[c.sym];
    EXPECT_EQ(o->PT, c.priceType) << ids[c.sym];
    EXPECT_EQ(o->Cond, c.cond) << ids[c.sym];
    EXPECT_EQ(o->BS, c.bs) << ids[c.sym];
    EXPECT_DOUBLE_EQ(o->Price, c.orderPrice) << ids[c.sym];
    EXPECT_EQ(std::string(o->ProdID), ids[c.sym]);
    EXPECT_EQ(std::string(o->AccDeal), "acc");
  }
  // Type 6 is the only one split by its sub type, and type 3 stands for the types without a case,
  // which give 0.
  for (auto [type, sub, kind] : {std::tuple{1, 0, 0}, {6, 1, 10}, {6, 0, 5}, {9, 0, 6}, {12, 0, 9}, {16, 0, 199}, {3, 0, 0}})
    EXPECT_EQ(MgrAlert::MarketKindOf(type, sub), kind) << type;

  // Placed through the module: only with the session window as its owner and a main frame.
  MgrAlert alert;
  alert.SetProgramFolder(WinPathFromPosix(dir_).c_str());
  CStockKey key;
  ASSERT_NE(key.Setup("2330.TW", 0, nullptr, "", 0, false), 0);
  // InitPos has not run, so m_pOwner is still null and the call returns before an order is built.
  alert.PlaceAlertOrder(&key, '0', 600.0, 1);
  EXPECT_FALSE(host_.taken);  // no owner yet
  ASSERT_TRUE(alert.InitPos(&session_));
  alert.PlaceAlertOrder(&key, '0', 600.0, 1);
  ASSERT_TRUE(host_.taken);
  EXPECT_EQ(std::string(host_.taken->AccDeal), "9A95-0000001");
  EXPECT_EQ(host_.taken->BS, 'S');
  host_.taken.reset();
  // The owner still matches here, so the missing main frame alone must stop the order.
  host_.frame = nullptr;
  alert.PlaceAlertOrder(&key, '0', 600.0, 1);
  EXPECT_FALSE(host_.taken);
  // InitPos started the manager, so it is stopped before the fixture withdraws the host and the
  // quote source.
  alert.TermPre();
}

}  // namespace
