// The edition's multi-row stock order view against the brokerage double: how the send of the
// checked rows refuses, what it says, what it logs and which row it points at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

class EditionTradeMView : public accounttest::AccountViewTest {
 protected:
  struct Shown {
    std::string text;
    bool topmost;
  };
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400));
    CViewTrade::SetMessageSink([this](CWnd*, const CString& text, UINT type) {
      shown_.push_back({text.GetString(), (type & MB_TOPMOST) != 0});
      return IDOK;
    });
    const char* tmp = std::getenv("TMPDIR");
    dir_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/brevlog.XXXXXX";
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
    ASSERT_TRUE(log_.Open(dir_.c_str(), "Gox", "Test", FALSE, TRUE));
    CGoxLogMgr::Init(&log_);
  }
  void TearDown() override {
    CGoxLogMgr::Init(nullptr);
    CViewTrade::SetMessageSink(nullptr);
    AccountViewTest::TearDown();
  }
  std::string LogText() {
    std::stringstream text;
    text << std::ifstream(log_.GetFilePath()).rdbuf();
    return text.str();
  }
  static COrder Stock(int side) {
    COrder o;
    o.ProdID = "2330";
    o.BS = side;
    o.Price = 580;
    o.Vol = 1000;
    o.AccDeal = "B01-A123";
    o.Selected = true;
    return o;
  }
  std::vector<Shown> shown_;
  std::string dir_;
  CGoxLog log_;
};

// An empty grid and a grid with nothing checked both refuse with "nothing to send" (the first in
// a plain box, the second topmost); a refused row stops the send and is focused; while the
// service does not trade, no row goes and the refusal is the stopped one.
TEST_F(EditionTradeMView, TheSendOfTheCheckedRowsRefusesOnItsRoadAndLogsTheCheck) {
  auto* view = MakeView<CViewBrevTradeM>();
  const std::string nothing = OrderEntryString(37462).GetString();
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, nothing);
  EXPECT_FALSE(shown_[0].topmost) << "an empty grid";

  // Each order goes to the top: row 0 has no side, row 1 is a buy.
  ASSERT_TRUE(view->AddOrder(new COrder(Stock('B'))));
  ASSERT_TRUE(view->AddOrder(new COrder(Stock('N'))));
  view->GetGrid()->Populate();
  for (int i = 0; i < view->GetRowCount(); ++i) view->GetRow(i)->GetItem(COrderEntryRec::kCheck)->SetChecked(FALSE);
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].text, nothing);
  EXPECT_TRUE(shown_[1].topmost) << "rows, none checked";

  // Both checked: the row without a side stops the send and is focused.
  for (int i = 0; i < view->GetRowCount(); ++i) view->GetRow(i)->GetItem(COrderEntryRec::kCheck)->SetChecked(TRUE);
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[2].text, OrderEntryString(37453).GetString());
  ASSERT_NE(view->GetGrid()->GetFocusedRow(), nullptr);
  EXPECT_EQ(view->GetGrid()->GetFocusedRow()->GetRecord(), view->GetRow(0));
  EXPECT_EQ(view->GetRow(0)->GetStatus().GetString(), shown_[2].text);
  // The row's own send button says the same and logs nothing.
  EXPECT_FALSE(view->RunRowCommand(view->GetRow(0), COrderEntryRec::kCmdSendRow));
  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_EQ(shown_[3].text, shown_[2].text);
  shown_.pop_back();

  // The service stops trading: the first row refuses as stopped, before its side is looked at.
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  ts->SetState(0);
  ts->Release();
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(shown_.size(), 4u);
  const std::string stopped = OrderEntryString(kStrTradingStopped).GetString();
  EXPECT_EQ(shown_[3].text, stopped);
  EXPECT_TRUE(shown_[3].topmost);
  EXPECT_EQ(view->GetRow(0)->GetStatus().GetString(), stopped);
  EXPECT_TRUE(server_->Ledger().Query("SELECT oid FROM orders", {}).empty()) << "nothing went out";

  CGoxLogMgr::Init(nullptr);
  const std::string s = LogText();
  const struct {
    std::string line;
    int times;
  } lines[] = {{"[CViewBrevTradeM] CHECK_SEL: " + nothing, 2},
               {"[CViewBrevTradeM] CHECK_BS: " + std::string(OrderEntryString(37453).GetString()), 1},
               {"[CViewBrevTradeM] CHECK_STOP: " + stopped, 1}};
  for (const auto& l : lines) {
    int times = 0;
    for (size_t at = s.find(l.line); at != std::string::npos; at = s.find(l.line, at + 1)) ++times;
    EXPECT_EQ(times, l.times) << l.line;
  }
}

}  // namespace

// The desktop's layout keeps the rows and the keep-orders box: the last row is written first, and
// a new view reads the rows back top to bottom with the box as it was.
TEST_F(EditionTradeMView, TheLayoutKeepsTheRowsInTheirOrderAndTheKeepBox) {
  // Rows read back name symbols the quotes know.
  StockMgrStop();
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  src.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  auto* view = MakeView<CViewBrevTradeM>();
  COrder bottom = Stock('B'), top = Stock('S');
  top.ProdID = "2317";
  top.Vol = 3000;
  ASSERT_TRUE(view->AddOrder(new COrder(bottom)));
  ASSERT_TRUE(view->AddOrder(new COrder(top)));
  view->SetKeepRows(TRUE);
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "View-3");
  view->DoPropExchange(&store);
  const std::string xml = store.GetXML().GetString();
  EXPECT_NE(xml.find("KeepOrder"), std::string::npos) << xml;
  ASSERT_NE(xml.find("2330"), std::string::npos) << xml;
  EXPECT_LT(xml.find("2330"), xml.find("2317")) << "the last row first";

  CXTPPropExchangeXMLNode load(TRUE, nullptr, "View-3");
  ASSERT_TRUE(load.LoadFromString(store.GetXML()));
  auto* again = MakeView<CViewBrevTradeM>();
  ASSERT_EQ(again->IsDlgButtonChecked(kMultiKeepId), 0u);
  again->DoPropExchange(&load);
  ASSERT_EQ(again->GetRowCount(), 2);
  EXPECT_EQ(again->GetRow(0)->GetOrder()->ProdID, "2317");
  EXPECT_EQ(again->GetRow(0)->GetOrder()->Vol, 3000);
  EXPECT_EQ(again->GetRow(1)->GetOrder()->ProdID, "2330");
  EXPECT_EQ(again->IsDlgButtonChecked(kMultiKeepId), 1u);
  view->DestroyWindow();
  again->DestroyWindow();
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

// The grid's notice of a cell typed in.
void TypeInto(CViewBrevTradeM* view, int item, const char* text) {
  view->GetRow(0)->GetItem(item)->OnEditChanged(nullptr, text);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = view->GetGrid()->GetSafeHwnd();
  nm.hdr.idFrom = kMultiGridId;
  nm.hdr.code = XTP_NM_REPORT_VALUECHANGED;
  view->GetGrid()->Populate();
  nm.pRow = view->GetGrid()->GetRows()->GetAt(0);
  nm.pColumn = view->GetGrid()->GetColumns()->Find(item);
  view->SendMessage(WM_NOTIFY, kMultiGridId, reinterpret_cast<LPARAM>(&nm));
}

// A price typed as the market mark puts the row at the market; any other is a limit price.
TEST_F(EditionTradeMView, TheMarketMarkTypedAsAPriceIsTheMarket) {
  auto* view = MakeView<CViewBrevTradeM>();
  ASSERT_TRUE(view->AddOrder(new COrder(Stock('B'))));
  const COrder& o = *view->GetRow(0)->GetOrder();
  const int item = CBrevStockTradeRec::kPrice;
  TypeInto(view, item, "999999999");
  EXPECT_EQ(o.PT, 4);
  EXPECT_DOUBLE_EQ(o.Price, 0.0);
  TypeInto(view, item, "575");
  EXPECT_EQ(o.PT, 0);
  EXPECT_DOUBLE_EQ(o.Price, 575.0);
}

// A volume typed in a stock row's cell: beyond what one order carries it is refused and both cell
// and order take the most; not a whole lot, refused and put back; a whole number goes in.
TEST_F(EditionTradeMView, AVolumeTypedInARowIsCappedRefusedOrTaken) {
  auto* view = MakeView<CViewBrevTradeM>();
  ASSERT_TRUE(view->AddOrder(new COrder(Stock('B'))));
  COrderEntryRec* row = view->GetRow(0);
  const int item = CBrevStockTradeRec::kVolume;
  const int most = row->GetOrder()->GetMaxVol(nullptr);
  const std::string over = COrderUtil::OrderCheckErrorString(-11, "", 999).GetString();
  const std::string part = COrderUtil::OrderCheckErrorString(-12, "", 999).GetString();
  const struct {
    const char* typed;
    int vol;
    const char* message;
  } cases[] = {{"3", 3000, nullptr},       {"600", most * 1000, over.c_str()}, {"2.5", most * 1000, part.c_str()},
               {"-4", most * 1000, over.c_str()}, {"7", 7000, nullptr}};
  for (const auto& c : cases) {
    shown_.clear();
    TypeInto(view, item, c.typed);
    EXPECT_EQ(row->GetOrder()->Vol, c.vol) << c.typed;
    EXPECT_EQ(row->GetCellText(item).GetString(), std::to_string(c.vol / 1000)) << c.typed;
    ASSERT_EQ(shown_.size(), c.message != nullptr ? 1u : 0u) << c.typed;
    if (c.message != nullptr) {
      EXPECT_EQ(shown_[0].text, c.message) << c.typed;
    }
  }
}

// Simulated trading takes stock orders as ROD limit orders: a market order comes in at the price
// now, and the price-for-all button puts a buy at price button 1 and a sale at 2 instead of the
// market.
TEST_F(EditionTradeMView, SimulatedTradingTakesStockRowsAsLimitOrders) {
  StockMgrStop();
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  auto* view = MakeView<CViewBrevTradeM>();
  for (const int sim : {0, -1}) {
    DealMgr()->SetTradeSimType(sim);
    COrder market = Stock('B'), sale = Stock('S');
    market.PT = 4;
    market.Price = 0;
    market.Cond = 'I';
    sale.Cond = 'F';
    ASSERT_TRUE(view->AddOrder(new COrder(sale)));
    ASSERT_TRUE(view->AddOrder(new COrder(market)));
    const COrder& buy = *view->GetRow(0)->GetOrder();
    const COrder& sell = *view->GetRow(1)->GetOrder();
    EXPECT_EQ(buy.PT, sim == 0 ? 0 : 4) << sim;
    EXPECT_DOUBLE_EQ(buy.Price, sim == 0 ? 580.0 : 0.0) << sim;
    EXPECT_EQ(buy.Cond, sim == 0 ? 'R' : 'I') << sim;
    EXPECT_EQ(sell.Cond, sim == 0 ? 'R' : 'F') << sim;
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kBrevMarketAllId, BN_CLICKED), 0);
    EXPECT_EQ(buy.PT, sim == 0 ? 1 : 4) << sim;
    EXPECT_EQ(sell.PT, sim == 0 ? 2 : 4) << sim;
    EXPECT_DOUBLE_EQ(sell.Price, 0.0) << sim;
  }
  view->DestroyWindow();
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

// The market-for-all grids (stock, futures) send from 755 and put the rows at the market from
// 753; the Hong Kong grid keeps its send at 753 and its limit-for-all at 752.
TEST_F(EditionTradeMView, TheGridsButtonsCarryTheirOwnIds) {
  struct Case {
    CViewBrevTradeM* view;
    UINT send, priceAll;
  } cases[] = {{MakeView<CViewBrevTradeM>(), kBrevSendId, kBrevMarketAllId},
               {MakeView<CViewBrevTradeMFutOpt>(), kBrevSendId, kBrevMarketAllId},
               {MakeView<CViewBrevHKTradeM>(), kMultiSendId, CViewBrevHKTradeM::kLimitAllCommand}};
  for (const Case& c : cases) {
    CWnd* send = c.view->GetDlgItem(c.send);
    ASSERT_NE(send, nullptr) << c.send;
    CString text;
    send->GetWindowText(text);
    EXPECT_EQ(text, OrderEntryString(kStrSendChecked)) << c.send;
    EXPECT_NE(c.view->GetDlgItem(c.priceAll), nullptr) << c.priceAll;
    c.view->DestroyWindow();
  }
}
