// The Hong Kong account views against the brokerage double's foreign books after a day of
// trading: the balance row is the books' money, the positions and their value per currency are
// the books' holdings at the reference price, and the unrealised gains are the value less the
// books' cost.
#include <gtest/gtest.h>

#include "platform/display/display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/trade/hk/HolmHKFills.h"
#include "miratholm/trade/hk/HolmHKReport.h"
#include "miratholm/trade/hk/HolmHKSell.h"
#include "miratholm/trade/hk/HolmHKViews.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/records/HKRecords.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/clock/SimCalendar.h"

namespace {

TEST(HolmHKSetting, TheCurrencySettingNamesEachCurrencyWithItsExchanges) {
  using List = std::vector<std::pair<CString, std::vector<CString>>>;
  const List parsed = CViewHolmHKAccBalance2::ParseCurrencySetting("HKD-SEHK=0;USD-US,NYSE=0;bad;JPY-=1;HKD-X=2");
  const List expected = {{"HKD", {"X"}}, {"USD", {"US", "NYSE"}}, {"JPY", {""}}, {"HKD", {"X"}}};
  EXPECT_EQ(parsed, expected) << "a later entry of a currency replaces its exchanges and lists it again; one without '-' "
                                 "is skipped";
  EXPECT_TRUE(CViewHolmHKAccBalance2::ParseCurrencySetting("").empty());
}

TEST(HolmHKFills, MergedFillsSumPerTradeOrderTypeSideSymbolAndCurrency) {
  auto fill = [](const char* symbol, char side, const char* currency, int qty, double price, double fee) {
    HKFill f;
    f.tradeType = 100;
    f.symbol = symbol;
    f.side = side;
    f.currency = currency;
    f.qty = qty;
    f.price = price;
    f.amount = qty * price;
    f.fee = fee;
    f.matchNo = symbol;
    return f;
  };
  const std::vector<HKFill> merged = MergeHKFills({fill("0005", 'B', "HKD", 400, 60.0, 10), fill("0700", 'B', "HKD", 100, 320, 5),
                                                   fill("0005", 'B', "HKD", 600, 59.0, 12), fill("0005", 'S', "HKD", 100, 61, 1),
                                                   fill("0005", 'B', "USD", 100, 7.5, 1)});
  ASSERT_EQ(merged.size(), 4u) << "another side or another currency stays apart";
  EXPECT_EQ(merged[0].qty, 1000);
  EXPECT_DOUBLE_EQ(merged[0].amount, 400 * 60.0 + 600 * 59.0);
  EXPECT_DOUBLE_EQ(merged[0].price, (400 * 60.0 + 600 * 59.0) / 1000);
  EXPECT_DOUBLE_EQ(merged[0].fee, 22);
  EXPECT_EQ(merged[1].symbol, "0700") << "in the order of their first fills";
  EXPECT_EQ(merged[3].currency, "USD");
  // A merged trade without shares has no average price rather than a division by zero.
  EXPECT_DOUBLE_EQ(MergeHKFills({fill("1", 'B', "HKD", 0, 1, 0), fill("1", 'B', "HKD", 0, 1, 0)})[0].price, 0.0);
  // The day's fills list takes the merged rows in descending order of their keys.
  const std::vector<HKFill> byKey = MergeHKFills({fill("0005", 'B', "HKD", 400, 60.0, 10), fill("0700", 'B', "HKD", 100, 320, 5),
                                                  fill("0005", 'B', "HKD", 600, 59.0, 12), fill("0005", 'S', "HKD", 100, 61, 1)},
                                                 true);
  ASSERT_EQ(byKey.size(), 3u);
  EXPECT_EQ(byKey[0].side, 'S');  // ..._83_... (the side 'S') above ..._66_...
  EXPECT_EQ(byKey[1].symbol, "0700");
  EXPECT_EQ(byKey[2].qty, 1000);

  // The day's fills merge by the key of their typed rows (account, market number, side, order
  // type, symbol), which names no currency, and stand in its descending order.
  auto keyed = [&](const char* key, const char* currency, int qty, double price) {
    HKFill f = fill("0005", 'B', currency, qty, price, 0);
    f.mergeKey = key;
    return f;
  };
  const std::vector<HKFill> rows = MergeHKFills({keyed("A1_0_1_0_0005", "HKD", 400, 60.0), keyed("A1_0_2_0_0005", "HKD", 100, 61),
                                                 keyed("A1_0_1_0_0005", "USD", 600, 59.0)},
                                                true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].mergeKey, "A1_0_2_0_0005");
  EXPECT_EQ(rows[1].qty, 1000);
  EXPECT_DOUBLE_EQ(rows[1].price, (400 * 60.0 + 600 * 59.0) / 1000);
}

// A past order's texts keep to the bytes of their fields in the trade API's order record, a
// character never split; the reduced shares are the ordered less the current ones.
TEST(HolmHKFills, APastOrderReadsItsRowWithinTheRecordsFieldSizes) {
  holm::Fields f(19);
  f[4] = "0";
  f[5] = "2";
  f[6] = "0700";
  f[7] = "100";
  f[10] = "60";
  const std::string wide = "\xe5\xa7\x94";  // one character of three bytes
  const struct {
    size_t field;
    std::string text;
    CString CViewHolmHKHisOrder::Order::*member;
    std::string kept;
  } cases[] = {
      {13, std::string(300, 'm'), &CViewHolmHKHisOrder::Order::stateMsg, std::string(255, 'm')},
      {13, std::string(254, 'm') + wide, &CViewHolmHKHisOrder::Order::stateMsg, std::string(254, 'm')},
      {16, std::string(40, '7'), &CViewHolmHKHisOrder::Order::orderNo, std::string(31, '7')},
      {15, std::string(256, 'c'), &CViewHolmHKHisOrder::Order::codeMsg, std::string(255, 'c')},
      {14, "ABCDEFGHIJKLMNOPQ", &CViewHolmHKHisOrder::Order::code, "ABCDEFGHIJKLMNO"},
      {18, std::string(31, 's'), &CViewHolmHKHisOrder::Order::source, std::string(31, 's')},
      {9, "HKDXYZ", &CViewHolmHKHisOrder::Order::currency, "HKDXY"},
  };
  for (const auto& c : cases) {
    holm::Fields row = f;
    row[c.field] = c.text.c_str();
    CViewHolmHKHisOrder::Order o;
    ASSERT_TRUE(CViewHolmHKHisOrder::ReadOrder(row, &o));
    EXPECT_EQ(std::string((o.*c.member).GetString()), c.kept) << c.field << " " << c.text.size();
    EXPECT_EQ(o.reduced, 40);
    EXPECT_EQ(o.orderType, 12);
  }
}

TEST(HolmHKReport, TheMonthsAreTheSixBeforeTheCurrentOneNewestFirst) {
  EXPECT_EQ(HKReportMonths(20100115), (std::vector<int>{200912, 200911, 200910, 200909, 200908, 200907}));
  EXPECT_EQ(HKReportMonths(20260731), (std::vector<int>{202606, 202605, 202604, 202603, 202602, 202601}));
}

TEST(HolmHKGain, TheGainAndRateFollowFromQuantityPriceAndCost) {
  struct Case {
    int qty;
    double price, cost, value, gain;
    bool hasRate;
    double rate;
  } cases[] = {{1000, 320.0, 280000.0, 320000.0, 40000.0, true, 14.285714},
               {500, 0.0, 1000.0, 0.0, -1000.0, true, -100.0},
               {100, 10.0, 0.0, 1000.0, 1000.0, false, -200.0}};
  for (const Case& c : cases) {
    const auto g = CViewHolmHKUnRealize::GainOf(c.qty, c.price, c.cost);
    EXPECT_DOUBLE_EQ(g.value, c.value);
    EXPECT_DOUBLE_EQ(g.gain, c.gain);
    EXPECT_EQ(g.hasRate, c.hasRate);
    EXPECT_NEAR(g.rate, c.rate, 1e-5);
  }
}

// The setting id of the views with a market combo, and the service's markets: the listed
// stocks and the Hong Kong exchange, every market and the Hong Kong one in the combos.
constexpr DWORD kMarketsConfig = 1;
constexpr const char* kHKServiceInfo =
    "<ServiceInfo><Market Code='TW' Name='Listed' Market1='0' Exchange='1'/>"
    "<Market Code='HK' Name='Hong Kong' Market1='100' Exchange='100'/><View Id='1' F1='120' F4='ALL,HK'/>"
    "<View Id='2' F1='3' F4='ALL,HK'/><Currency Code='HKD' Name='HK dollar'/><Currency Code='USD' Name='US dollar'/>"
    "<Currency Code='JPY' Name='Yen'/><Exchange Code='SEHK' Name='HK exchange'/></ServiceInfo>";

class HolmHKViews : public accounttest::AccountViewTest {
 protected:
  void SetUp() override {
    if (serviceInfo_.empty()) serviceInfo_ = kHKServiceInfo;
    ASSERT_NO_FATAL_FAILURE(StartDesk(10000000, 1200));
    // The customer's Hong Kong account (kind 3) beside the stock account: the Hong Kong views
    // list it and not the stock one.
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    tradetest::AddCustomerAccount(ts, 3, "B01-A123");
    ts->Release();
  }
  void SeedBooks() override {
    sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
    hk.AddAccount("A123", 500000.0, "HK-1");
    hk.AddStock("0700", "Tencent", 320.0, 100);
    hk.AddStock("0005", "HSBC", 60.0, 400);
    hk.SetHolding("A123", "0700", 1000, 280.0);
  }
  // A past list asked for the market's day, when the books' trades of these tests were made (the
  // list itself opens on the day before).
  template <class V>
  V* MakePastView(DWORD dwFooterId) {
    V* view = MakeView<V>(dwFooterId);
    if (view != nullptr) {
      EXPECT_TRUE(view->SetDateRange(GetMarketToday(), GetMarketToday()));
    }
    return view;
  }
  // An amount as the grid shows it: thousands separated, two decimals.
  static CString Money(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::fabs(v));
    std::string digits = text, out;
    const size_t dot = digits.find('.');
    for (size_t i = 0; i < dot; ++i) {
      if (i > 0 && (dot - i) % 3 == 0) out += ',';
      out += digits[i];
    }
    return CString(((v < 0 ? "-" : "") + out + digits.substr(dot)).c_str());
  }
  // The day: HSBC bought and filled (400 at 60), a working Tencent sale of 300, a working
  // HSBC purchase of 800 at 59.
  // The record a grid row shows (a grid of virtual rows shows each row when it hands it out).
  static CXTPReportRecord* Shown(CLombReportCtrl* grid, int row) {
    CXTPReportRow* shown = grid->IsVirtualMode() ? grid->GetRows()->GetAt(row) : nullptr;
    return shown != nullptr ? shown->GetRecord() : grid->GetRecords()->GetAt(row);
  }
  // A row's cell of that item as the grid lays it out, found the way a click finds it; empty
  // when the row is not on screen.
  static CRect CellRect(CLombReportCtrl* grid, int row, int item) {
    CRect client;
    grid->GetClientRect(&client);
    for (int y = client.top; y < client.bottom; ++y) {
      CXTPReportRow* shown = grid->HitTest(CPoint(client.left + 1, y));
      if (shown == nullptr || shown->GetIndex() != row) continue;
      const int mid = shown->GetRect().CenterPoint().y;
      for (int x = client.left; x < client.right; ++x) {
        CRect cell;
        CXTPReportColumn* col = nullptr;
        shown->HitTest(CPoint(x, mid), &cell, &col);
        if (col != nullptr && col->GetItemIndex() == item) return cell;
      }
    }
    return CRect();
  }
  // The middle of the first button of a button cell.
  static CPoint FirstButton(const CRect& cell) { return CPoint(cell.left + 19, cell.CenterPoint().y); }
  static void Click(CLombReportCtrl* grid, CPoint at) {
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  void TradeTheDay() {
    sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
    auto place = [&](const char* stock, const char* bs, const char* qty, const char* price) {
      sim::LedgerResult r = hk.PlaceOrder({"A123", "0", stock, "0", bs, qty, price, "L", ""});
      EXPECT_TRUE(r.ok()) << r.message;
      return hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(r.id)})[0]["order_no"];
    };
    ASSERT_TRUE(hk.Fill(place("0005", "B", "400", "60"), 400, 60.0).ok());
    place("0700", "S", "300", "330");
    place("0005", "B", "800", "59");
  }

};

TEST_F(HolmHKViews, TheBalanceRowIsTheBooksMoneyOfTheHongKongExchange) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKAccBalance2>();
  ASSERT_TRUE(RunQuery(view));
  const sim::ForeignMoney m = server_->ForeignLedger().Money("A123");
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_EQ(Cell(grid, 0, 0), "HK exchange") << "the service's name of the exchange";
  EXPECT_EQ(Cell(grid, 0, 1), "HK dollar") << "the service's name of the currency";
  EXPECT_EQ(Cell(grid, 0, 2), "HK-1");
  EXPECT_EQ(Cell(grid, 0, 3), Money(m.balance));
  EXPECT_EQ(Cell(grid, 0, 7), Money(m.held));
  EXPECT_EQ(Cell(grid, 0, 7), Money(800 * 59.0)) << "the working purchase is held";
  EXPECT_EQ(Cell(grid, 0, 10), Money(m.buyingPower));
  EXPECT_EQ(server_->Requests().back().page, "eHKBankBalance");
  EXPECT_TRUE(messages_.empty());
  // A view made anew starts empty.
  EXPECT_EQ(Rows(MakeView<CViewHolmHKAccBalance2>()->GetGrid()), 0);
}

// The broker names the balance view's currencies and their exchanges in field 4 of its setting
// for the view; a view it gives no setting keeps the default.
class HolmHKBrokerSetting : public HolmHKViews {
 protected:
  void SetUp() override {
    serviceInfo_ =
        "<ServiceInfo><View Id='5931' F4='USD-US=0;HKD-HKEX,SEHK=0'/><View Id='5932' F4=''/>"
        "<View Id='5933' F4='EUR-X=0;HKD-SEHK=0'/><Currency Code='HKD' Name='HK dollar'/>"
        "<Currency Code='USD' Name='US dollar'/><Currency Code='JPY' Name='Yen'/></ServiceInfo>";
    HolmHKViews::SetUp();
  }
  CViewHolmHKAccBalance2* MakeBalance(DWORD configId) {
    auto* view = new CViewHolmHKAccBalance2;
    views_.emplace_back(view);
    view->SetFooterId(configId);
    view->SetOwner(frame_);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width_ - 20, 460), frame_, 59648));
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    return view;
  }
};

TEST_F(HolmHKBrokerSetting, TheBalanceViewTakesItsCurrenciesFromTheBrokersSetting) {
  const struct {
    DWORD id;
    std::vector<std::string> currencies;
  } cases[] = {{5931, {"US dollar", "HK dollar"}},
               {5932, {"HK dollar", "US dollar"}},
               {0, {"HK dollar", "US dollar"}},
               {5933, {"HK dollar"}}};  // a currency the service does not trade gets no item, nor one the setting leaves out
  for (const auto& c : cases) {
    CViewHolmHKAccBalance2* view = MakeBalance(c.id);
    std::vector<std::string> listed;
    for (int i = 0; i < view->GetKindCombo().GetCount(); ++i) {
      CString text;
      view->GetKindCombo().GetLBText(i, text);
      listed.emplace_back(text.GetString());
    }
    EXPECT_EQ(listed, c.currencies) << c.id;
  }
  // The broker's exchanges of a currency are the ones asked.
  TradeTheDay();
  CViewHolmHKAccBalance2* view = MakeBalance(5931);
  ASSERT_TRUE(view->SelectCurrency("HKD"));
  ASSERT_TRUE(RunQuery(view));
  std::vector<std::string> asked;
  ASSERT_TRUE(PumpUntil([&] {
    asked.clear();
    for (const auto& r : server_->Requests())
      if (r.page == "eHKBankBalance") asked.push_back(r.Param("p0").value_or(""));
    return asked.size() == 2 && view->GetPendingCount() == 0;
  }));
  EXPECT_EQ(asked, (std::vector<std::string>{"HKEX", "SEHK"}));
}

// The balance of the chosen currency asks each of its exchanges in turn and shows the rows of
// all their answers together; the header groups the bank's and the cross-currency figures.
TEST_F(HolmHKViews, TheBalanceAsksEveryExchangeOfTheChosenCurrencyInTurn) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKAccBalance2>();
  view->SetCurrencySetting("USD-US=0;HKD-HKEX,SEHK=0");
  ASSERT_EQ(view->GetKindCombo().GetCount(), 2);
  auto asked = [&] {
    std::vector<std::string> markets;
    for (const auto& r : server_->Requests())
      if (r.page == "eHKBankBalance") markets.push_back(r.Param("p0").value_or("") + "/" + r.Param("p1").value_or(""));
    return markets;
  };
  ASSERT_TRUE(view->SelectCurrency("HKD"));
  ASSERT_TRUE(RunQuery(view));
  ASSERT_TRUE(PumpUntil([&] { return asked().size() == 2 && view->GetPendingCount() == 0; }));
  EXPECT_EQ(asked(), (std::vector<std::string>{"HKEX/HKD", "SEHK/HKD"}));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1) << "the books keep Hong Kong dollars on the Hong Kong exchange only";
  EXPECT_EQ(Cell(grid, 0, 3), Money(server_->ForeignLedger().Money("A123").balance));
  auto* header = dynamic_cast<CTreeReportHeader*>(grid->GetReportHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetDepth(), 2);
  EXPECT_EQ(header->GetColumnFullCaption(2).Find(TradeString(61257)), 0) << "the bank account under the bank's group";
  EXPECT_TRUE(messages_.empty());

  // Another account (the same one chosen again) empties the rows and offers the first currency
  // again, asking nothing.
  ASSERT_TRUE(view->SelectCurrency("HKD"));
  const size_t before = asked().size();
  CComboBox& accounts = view->GetAccountCombo();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(accounts.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(accounts.GetSafeHwnd()));
  usertest::Pump();
  EXPECT_EQ(Rows(grid), 0);
  EXPECT_EQ(view->GetKindCombo().GetCurSel(), 0);
  EXPECT_EQ(asked().size(), before);

  // Another currency: its one exchange, and no rows.
  ASSERT_TRUE(view->SelectCurrency("USD"));
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(asked().back(), "US/USD");
  EXPECT_EQ(Rows(grid), 0);
  EXPECT_TRUE(messages_.empty()) << "an empty balance is an empty grid, never a message";

  // A currency bound to no exchange of its own asks one empty exchange.
  view->SetCurrencySetting("JPY-=0");
  ASSERT_TRUE(view->SelectCurrency("JPY"));
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(asked().back(), "/JPY");
}

TEST_F(HolmHKViews, ThePositionsAndUnrealisedGainsAreTheBooksHoldings) {
  TradeTheDay();
  auto* positions = MakeView<CViewHolmHKPostion>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(positions));
  CLombReportCtrl* grid = positions->GetGrid();
  ASSERT_EQ(Rows(grid), 2) << "HSBC bought today and Tencent held";
  EXPECT_NE(Cell(grid, 0, 1).Find("0005"), -1);
  EXPECT_EQ(Cell(grid, 0, 3), "400");
  EXPECT_NE(Cell(grid, 1, 1).Find("0700"), -1);
  EXPECT_EQ(Cell(grid, 1, 3), "1,000");
  EXPECT_EQ(Cell(grid, 1, 8), "700") << "less the working sale";
  EXPECT_EQ(Cell(grid, 1, 9), "320,000.000") << "the value in the price's format";
  EXPECT_EQ(grid->GetColumns()->Find(8)->GetCaption(), TradeString(61251));
  EXPECT_EQ(Cell(grid, 1, 5), "300") << "the shares held back for the working sale, under their caption";
  // Quantities of 0 leave their cells empty.
  int blank = 0;
  for (int row = 0; row < Rows(grid); ++row)
    for (int item = 3; item <= 7; ++item) {
      EXPECT_NE(Cell(grid, row, item), CString("0")) << row << " " << item;
      blank += Cell(grid, row, item).IsEmpty() ? 1 : 0;
    }
  EXPECT_GT(blank, 0);
  ASSERT_EQ(positions->GetCurrencyValues().size(), 1u);
  EXPECT_DOUBLE_EQ(positions->GetCurrencyValues().at("HKD"), 400 * 60.0 + 1000 * 320.0);
  // The summary row of the currency: its name and the sum with three decimals.
  CListCtrl* summary = positions->GetSummaryList();
  ASSERT_NE(summary, nullptr);
  ASSERT_EQ(summary->GetItemCount(), 1);
  const std::vector<CString> summaryRow = {summary->GetItemText(0, 0), summary->GetItemText(0, 1),
                                           summary->GetItemText(0, 2), summary->GetItemText(0, 3)};
  EXPECT_EQ(summaryRow, (std::vector<CString>{TradeString(61036), "HK dollar", TradeString(61188), "344,000.000"}));

  auto* gains = MakeView<CViewHolmHKUnRealize>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(gains));
  grid = gains->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  EXPECT_EQ(server_->Requests().back().page, "eHKRtPosition");
  // Tencent: 700 usable at 320 against the cost the books keep for the whole holding.
  const double cost = 1000 * 280.0;
  EXPECT_EQ(Cell(grid, 1, 3), "700");
  // The symbol as the trade library names the row's symbol id on its market.
  CString tencentCode, tencentName;
  COrderUtil::ConvertSymbol(CTradeViewParser::GetKelvoID("0700", 100), 4, &tencentCode, &tencentName);
  EXPECT_EQ(Cell(grid, 1, 1), COrderUtil::FormatSymbolString(tencentCode, tencentName, 1));
  EXPECT_NE(Cell(grid, 1, 1).Find("0700"), -1);
  // The amounts in the price's three decimals.
  EXPECT_EQ(Cell(grid, 1, 4), Money(cost) + "0");
  EXPECT_EQ(Cell(grid, 1, 5), Money(700 * 320.0) + "0");
  EXPECT_EQ(Cell(grid, 1, 6), Money(700 * 320.0 - cost) + "0");
  EXPECT_EQ(Cell(grid, 1, 8), "HK dollar") << "the service's name of the currency";
  EXPECT_TRUE(messages_.empty());
}

// The positions name each holding's exchange and currency as the service names them.
TEST_F(HolmHKViews, ThePositionsNameTheExchangeAndCurrencyAsTheServiceDoes) {
  TradeTheDay();
  auto* positions = MakeView<CViewHolmHKPostion>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(positions));
  CLombReportCtrl* grid = positions->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  for (int row = 0; row < Rows(grid); ++row) {
    EXPECT_EQ(Cell(grid, row, 10), "HK dollar") << row;
    EXPECT_EQ(Cell(grid, row, 0), "Hong Kong") << "the market of the holding's trade type";
  }
}

// A fill push leaves the positions as they are; an order push asks again.
TEST_F(HolmHKViews, ThePositionsAskAgainOnAnOrderPushOnly) {
  TradeTheDay();
  auto* positions = MakeView<CViewHolmHKPostion>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(positions));
  usertest::Pump();
  YorvNotifyRecord record{};
  const size_t before = server_->Requests().size();
  EXPECT_TRUE(positions->OnMatchReport(&record));
  EXPECT_TRUE(positions->OnOrderMatchReport(&record));
  usertest::Pump();
  EXPECT_EQ(server_->Requests().size(), before) << "a fill";
  EXPECT_TRUE(positions->OnOrderReport());
  ASSERT_TRUE(PumpUntil([&] { return server_->Requests().size() > before && positions->GetPendingCount() == 0; }));
}

// The positions with their hand-off to the order form kept here.
class CPositionsProbe : public CViewHolmHKPostion {
 public:
  std::vector<COrder> handed;

 protected:
  BOOL HandToOrderForm(const COrder& order) override {
    handed.push_back(order);
    return TRUE;
  }
};

// A click on a holding's symbol or its sellable quantity offers its sale at the current price:
// of the sellable quantity from that cell; other cells offer nothing.
TEST_F(HolmHKViews, APositionsLinkOffersTheHoldingsSaleAtItsCurrentPrice) {
  TradeTheDay();
  auto* view = MakeView<CPositionsProbe>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  auto click = [&](int row, int item) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = static_cast<UINT>(NM_CLICK);
    nm.pRow = grid->GetRows()->GetAt(row);
    nm.pColumn = grid->GetColumns()->Find(item);
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  };
  click(1, 3);
  click(1, 9);
  EXPECT_TRUE(view->handed.empty()) << "not links";
  click(1, 8);
  ASSERT_EQ(view->handed.size(), 1u);
  const COrder& sale = view->handed[0];
  EXPECT_EQ(sale.ProdID, "0700");
  EXPECT_EQ(sale.BS, 'S');
  EXPECT_EQ(sale.PT, 0);
  EXPECT_EQ(sale.Vol, 700) << "what the working sale leaves";
  EXPECT_DOUBLE_EQ(sale.Price, 320.0);
  EXPECT_EQ(sale.AccDeal, view->GetSelectedAccount()->strId);
  click(0, 1);
  ASSERT_EQ(view->handed.size(), 2u);
  EXPECT_EQ(view->handed[1].ProdID, "0005");
  EXPECT_DOUBLE_EQ(view->handed[1].Price, 60.0);
  EXPECT_TRUE(messages_.empty());
}

// A cancel reads the orders again and takes each from that answer under its own number: a row's
// stale copy goes out as the answer gives it, and an order that is filled, cancelled or no
// longer listed is not sent.
TEST_F(HolmHKViews, ACancelNamesTheOrderByItsNumberAndTakesItFromTheAnswer) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKQueryOrder>(kMarketsConfig);
  usertest::Pump();
  view->SetUserQuery(TRUE);
  ASSERT_TRUE(view->Query());
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::chrono::steady_clock::now() < end && view->GetPendingCount() != 0;) {
    usertest::Pump();
    Sleep(1);
  }
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3) << "the filled purchase and the two working orders";
  // The market and the currency sort by their codes, not by the names shown.
  for (int i = 0; i < Rows(grid); ++i) {
    CStockTradeRec* stored = view->StoredRow(view->StoredIndexOf(i));
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetOrder(), nullptr);
    const auto* market = dynamic_cast<const CHolmCodedTextCell*>(stored->GetItem(5));
    const auto* currency = dynamic_cast<const CHolmCodedTextCell*>(stored->GetItem(9));
    ASSERT_NE(market, nullptr);
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(market->GetCode(), stored->GetOrder()->MarketCode);
    EXPECT_EQ(currency->GetCode(), stored->GetOrder()->Currency);
  }
  std::vector<COrder> working, filled;
  for (int i = 0; i < Rows(grid); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(Shown(grid, i));
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(rec->GetOrder(), nullptr);
    (rec->GetOrder()->RemainVol > 0 ? working : filled).push_back(*rec->GetOrder());
  }
  ASSERT_EQ(working.size(), 2u);
  ASSERT_EQ(filled.size(), 1u);

  struct Case {
    const char* what;
    std::vector<COrder> orders;
    int result;
  };
  COrder stale = working[0];
  stale.Vol = 1;
  stale.Price = 1.0;
  COrder unknown = working[1];
  unknown.OrderNo = "NOSUCH";
  const Case cases[] = {{"a stale copy", {stale}, 8},
                        {"both working orders", working, 8},
                        {"a filled order", {filled[0]}, 6},
                        {"a number the answer does not hold", {working[0], unknown}, 6}};
  for (const Case& c : cases) {
    std::vector<COrder> in = c.orders, out;
    EXPECT_EQ(view->PrepareOrders(out, 6901, in), c.result) << c.what;
    if (c.result != 8) {
      EXPECT_TRUE(out.empty()) << c.what;
      EXPECT_FALSE(view->GetLastRefusal().IsEmpty()) << c.what;
      continue;
    }
    ASSERT_EQ(out.size(), c.orders.size()) << c.what;
    for (size_t i = 0; i < out.size(); ++i) {
      const COrder& answer = c.orders[i].OrderNo == working[0].OrderNo ? working[0] : working[1];
      EXPECT_EQ(out[i].OrderNo, c.orders[i].OrderNo) << c.what;
      EXPECT_EQ(out[i].Vol, answer.Vol) << c.what << ": the answer's order, not the row's copy";
      EXPECT_DOUBLE_EQ(out[i].Price, answer.Price) << c.what;
    }
  }
  EXPECT_EQ(view->ConfirmCommand(6902, working), 6) << "no change of a Hong Kong order from here";
  std::vector<COrder> none;
  messages_.clear();
  EXPECT_EQ(view->ConfirmCommand(6901, none), 10) << "nothing marked";
  EXPECT_EQ(view->GetLastRefusal(), TradeString(37462));
  EXPECT_FALSE(messages_.empty());
  EXPECT_EQ(view->OnOrdersSent(6901, none, TRUE, 0), 2);
  EXPECT_EQ(view->OnOrdersSent(6901, working, FALSE, 0), 3) << "a failed send keeps the rows";

  // Filled and cancelled at the brokerage after the view's last answer: the rows still show
  // both working, but the cancel reads the orders again first, sends nothing and says why.
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  const std::string filledNo = working[0].OrderNo.GetString(), cancelledNo = working[1].OrderNo.GetString();
  ASSERT_TRUE(hk.Fill(filledNo, working[0].Vol, working[0].Price).ok());
  ASSERT_TRUE(hk.ChangeOrder("A123", cancelledNo, "", 0, "", "").ok());
  const struct {
    const COrder* order;
    UINT reason;
  } since[] = {{&working[0], 62274}, {&working[1], 62275}};
  const size_t asked = server_->Requests().size();
  for (const auto& c : since) {
    std::vector<COrder> in = {*c.order}, out;
    EXPECT_EQ(view->PrepareOrders(out, 6901, in), 6) << c.order->OrderNo.GetString();
    EXPECT_TRUE(out.empty());
    CString reason;
    reason.Format(BrokerString(c.reason), c.order->OrderNo.GetString());
    EXPECT_EQ(view->GetLastRefusal(), reason);
  }
  ASSERT_GT(server_->Requests().size(), asked);
  EXPECT_EQ(server_->Requests().back().page, "eHKQueryAll") << "the service was asked, not the rows";
  EXPECT_EQ(hk.Query("SELECT qcancel FROM hk_orders WHERE order_no = ?1", {filledNo})[0]["qcancel"], "0")
      << "no cancel went out for the filled order";
}

// A sale's realised gain is its amount less the fee and the part of the holding's cost its
// shares took.
TEST_F(HolmHKViews, TheRealisedGainOfASaleIsItsNetAmountLessItsSharesCost) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  const std::string no =
      hk.Query("SELECT order_no FROM hk_orders WHERE stock = '0700' AND bs = 'S'", {})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(no, 300, 330.0).ok());
  auto* view = MakeView<CViewHolmHKRealizeGain>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1) << "the one sale; purchases realise nothing";
  const double amount = 300 * 330.0, fee = sim::BrokerageForeignLedger::FeeOf(amount), cost = 280000.0 * 300 / 1000;
  EXPECT_NE(Cell(grid, 0, 2).Find("0700"), -1);
  EXPECT_EQ(Cell(grid, 0, 4), "300");
  EXPECT_EQ(Cell(grid, 0, 7), Money(amount - fee));
  EXPECT_EQ(Cell(grid, 0, 8), "--") << "nothing to pay on a sale";
  EXPECT_EQ(Cell(grid, 0, 9), Money(amount - fee - cost) + "0") << "the gain in the price's three decimals";
  EXPECT_EQ(Cell(grid, 0, 3), TradeString(37144)) << "a sale";
  EXPECT_EQ(Cell(grid, 0, 6), "HK dollar") << "the service's name of the currency";
  // Both currencies sort by their codes, not by the names shown.
  CHolmAccountRec* stored = view->StoredRowRecord(view->StoredIndexOf(0));
  ASSERT_NE(stored, nullptr);
  for (int item : {6, 11}) {
    const auto* currency = dynamic_cast<const CHolmCodedTextCell*>(stored->GetItem(item));
    ASSERT_NE(currency, nullptr) << item;
    EXPECT_EQ(currency->GetCode(), "HKD") << item;
  }
  EXPECT_EQ(server_->Requests().back().page, "eHKGains");
  EXPECT_TRUE(messages_.empty());
}

// The past lists name each row's market as the service does: the fills and orders by the
// service's market name, the realised gains by the exchange of the market's code (the code where
// the service lists no such exchange); the market columns sort by the code.
TEST_F(HolmHKViews, ThePastListsNameTheMarketAsTheServiceDoes) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  const std::string no =
      hk.Query("SELECT order_no FROM hk_orders WHERE stock = '0700' AND bs = 'S'", {})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(no, 300, 330.0).ok());
  auto* fills = MakePastView<CViewHolmHKHisMatch>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(fills));
  ASSERT_GT(Rows(fills->GetGrid()), 0);
  for (int row = 0; row < Rows(fills->GetGrid()); ++row) EXPECT_EQ(Cell(fills->GetGrid(), row, 5), "Hong Kong") << row;
  auto* orders = MakePastView<CViewHolmHKHisOrder>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(orders));
  ASSERT_GT(Rows(orders->GetGrid()), 0);
  for (int row = 0; row < Rows(orders->GetGrid()); ++row) EXPECT_EQ(Cell(orders->GetGrid(), row, 2), "Hong Kong") << row;
  auto* gains = MakeView<CViewHolmHKRealizeGain>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(gains));
  ASSERT_EQ(Rows(gains->GetGrid()), 1);
  EXPECT_EQ(Cell(gains->GetGrid(), 0, 1), "HK") << "the service lists no exchange of the code";
  auto* unrealised = MakeView<CViewHolmHKUnRealize>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(unrealised));
  ASSERT_GT(Rows(unrealised->GetGrid()), 0);
  for (int row = 0; row < Rows(unrealised->GetGrid()); ++row) EXPECT_EQ(Cell(unrealised->GetGrid(), row, 0), "HK") << row;

  // A coded cell sorts by its code, not by the name it shows.
  std::vector<std::unique_ptr<CXTPReportRecord>> rows;
  for (const auto& [name, code] : {std::pair<const char*, const char*>{"Alpha", "ZZ"}, {"Beta", "AA"}}) {
    rows.emplace_back(new CXTPReportRecord);
    rows.back()->AddItem(new CHolmCodedTextCell(name, code));
  }
  EXPECT_EQ(HolmSortOrder(2, [&](int i) { return rows[static_cast<size_t>(i)].get(); }, 0, 1), (std::vector<int>{1, 0}));
  // The past fills' currency column is such a cell: it sorts by the currency's code.
  struct PastFillRows : CViewHolmHKHisMatch {
    using CViewHolmHKHisMatch::MakeRow;
  } past;
  HKFill fill;
  fill.currency = "USD";
  std::unique_ptr<CHolmAccountRec> row(past.MakeRow(fill));
  const auto* currency = dynamic_cast<const CHolmCodedTextCell*>(row->GetItem(13));
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->GetCode(), "USD");
}

// A service whose Hong Kong market prices in one decimal: the amounts take the market's
// decimals in place of the foreign default of three.
class HolmHKOneDecimalMarket : public HolmHKViews {
 protected:
  void SetUp() override {
    serviceInfo_ = kHKServiceInfo;
    const std::string plain = "Market1='100' Exchange='100'/>";
    serviceInfo_.replace(serviceInfo_.find(plain), plain.size(), "Market1='100' Exchange='100' PriceDecimals='1'/>");
    HolmHKViews::SetUp();
  }
};

TEST_F(HolmHKOneDecimalMarket, TheUnrealisedGainsShowTheMarketsDecimals) {
  TradeTheDay();
  auto* gains = MakeView<CViewHolmHKUnRealize>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(gains));
  CLombReportCtrl* grid = gains->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  const double cost = 1000 * 280.0;
  const CString money = Money(cost);
  EXPECT_EQ(Cell(grid, 1, 4), money.Left(money.GetLength() - 1));
  EXPECT_EQ(Cell(grid, 1, 2), "320.0") << "the price in the market's one decimal";
}

// The market words of the Hong Kong lists against a service that lists odd-lot and block
// markets and an exchange of its own code.
class HolmHKLotMarkets : public HolmHKViews {
 protected:
  void SetUp() override {
    serviceInfo_ =
        "<ServiceInfo><Market Code='HK' Name='Hong Kong' Market1='100' Exchange='100'/>"
        "<Market Code='OL' Name='Odd board' Market1='1' Exchange='1'/><Market Code='BK' Name='Block board' Market1='11' "
        "Exchange='11'/><Exchange Code='HK' Name='HK exchange'/></ServiceInfo>";
    HolmHKViews::SetUp();
  }
};

TEST_F(HolmHKLotMarkets, TheMarketTextsFollowTheServicesLists) {
  const CBrokerServiceInfo* info = HKActiveBrokerInfo();
  ASSERT_NE(info, nullptr);
  const struct {
    const char* code;
    int number;
    bool lotWords;
    CString text;
  } cases[] = {{"HK", 0, true, "Hong Kong"},      {"", 100, true, "Hong Kong"},     {"OL", 0, true, TradeString(38082)},
               {"", 11, true, TradeString(38080)}, {"OL", 0, false, "Odd board"},    {"US", 107, true, "US"},
               {"US", 11, true, TradeString(38080)}};
  for (const auto& c : cases) EXPECT_EQ(HKMarketText(info, c.code, c.number, c.lotWords), c.text) << c.code << " " << c.number;
  EXPECT_EQ(HKExchangeText(info, "HK"), "HK exchange");
  EXPECT_EQ(HKExchangeText(info, "SEHK"), "SEHK") << "the code where the service lists no such exchange";
  EXPECT_EQ(HKZeroPriceText(100), TradeString(39118));
  EXPECT_EQ(HKZeroPriceText(2), TradeString(37231)) << "an after-hours order names the deal price";
}

// The market combo of the positions, unrealised and realised gains views narrows the kept rows;
// the realised gains also ask the books for the chosen market only.
// The broker's setting of a view names its markets in order; "ALL" is the every-market item
// and stands only where the service trades some market; an entry the service does not trade
// adds nothing. A row passes a market by its code or by its market number.
TEST_F(HolmHKViews, TheMarketComboListsTheSettingsMarketsOfTheService) {
  auto* view = MakeView<CViewHolmHKPostion>(kMarketsConfig);
  CComboBox& combo = view->GetKindCombo();
  ASSERT_EQ(combo.GetCount(), 2) << "the service's setting: every market, then Hong Kong";
  const std::vector<CMarketInfo> markets = {{"TW", "Listed", {0, 0, 0}, 1}, {"HK", "Hong Kong", {100, 0, 0}, 100}};
  const struct {
    const char* setting;
    std::vector<CString> items;
  } settings[] = {{"", {"<all>"}},
                  {"HK,ALL", {"Hong Kong", "<all>"}},
                  {"US,,TW,HK", {"Listed", "Hong Kong"}},
                  {"HK,HK", {"Hong Kong", "Hong Kong"}},
                  {"all", {}}};
  for (const auto& c : settings) {
    CHKMarketChoice choice;
    choice.Fill(combo, c.setting, markets);
    std::vector<CString> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      items.push_back(combo.GetItemData(i) == kHKAllMarkets ? CString("<all>") : text);
    }
    EXPECT_EQ(items, c.items) << c.setting;
  }
  CHKMarketChoice none;
  none.Fill(combo, "ALL,HK", {});
  EXPECT_EQ(combo.GetCount(), 0) << "a service without markets leaves the combo empty";

  CHKMarketChoice choice;
  choice.Fill(combo, "ALL,HK,TW", markets);
  EXPECT_EQ(combo.GetCurSel(), 0) << "a combo without a selection selects its first item";
  combo.SetCurSel(2);
  choice.Fill(combo, "HK", markets);
  EXPECT_EQ(combo.GetCurSel(), -1) << "the kept index is past the items: none";
  const int hk = choice.ItemOf("HK"), tw = choice.ItemOf("TW");
  const struct {
    int item;
    const char* code;
    int number;
    bool shown;
  } rows[] = {{kHKAllMarkets, "US", 107, true}, {hk, "HK", 0, true},  {hk, "", 100, true},  {hk, "US", 107, false},
              {tw, "HK", 100, false},         {tw, "TW", 5, true},  {-1, "HK", 100, false}, {9, "HK", 100, false}};
  for (const auto& r : rows)
    EXPECT_EQ(choice.Accepts(r.item, r.code, r.number), r.shown) << r.item << " " << r.code << " " << r.number;
  ASSERT_NE(choice.MarketOf(hk), nullptr);
  EXPECT_EQ(choice.MarketOf(hk)->Market[0], 100);
  EXPECT_EQ(choice.MarketOf(kHKAllMarkets), nullptr);
}

// The past views' dates reach back the months the broker's setting of the view gives (one month
// for a view it gives no setting), to the market's day; the past fills and orders open on the day
// before it.
TEST_F(HolmHKViews, TheDatesReachBackTheMonthsOfTheBrokersSetting) {
  const struct {
    DWORD config;
    int months;
  } cases[] = {{kMarketsConfig, 120}, {2, 3}, {9, 1}};
  auto ymd = [](const COleDateTime& t) { return static_cast<long>(t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay()); };
  const long today = GetMarketToday();
  for (const auto& c : cases) {
    const std::pair<CHolmHKMarketView*, long> views[] = {
        {MakeView<CViewHolmHKHisMatch>(c.config), AddDaysToDate(today, -1)},
        {MakeView<CViewHolmHKHisOrder>(c.config), AddDaysToDate(today, -1)},
        {MakeView<CViewHolmHKRealizeGain>(c.config), today}};
    for (const auto& [view, opened] : views) {
      EXPECT_EQ(view->GetMonthsBack(), c.months) << c.config;
      EXPECT_EQ(view->GetStartDate(), opened) << c.config;
      EXPECT_EQ(view->GetEndDate(), opened) << c.config;
      const COleDateTime day(static_cast<int>(today / 10000), static_cast<int>(today / 100 % 100), static_cast<int>(today % 100),
                             0, 0, 0);
      COleDateTime first;
      ASSERT_TRUE(GetDateMonthsBefore(day, c.months, &first));
      EXPECT_TRUE(view->SetDateRange(ymd(first), today)) << c.config;
      EXPECT_FALSE(view->SetDateRange(ymd(first - COleDateTimeSpan(1, 0, 0, 0)), today)) << c.config << " a day before";
      EXPECT_FALSE(view->SetDateRange(today, ymd(day + COleDateTimeSpan(1, 0, 0, 0)))) << c.config << " after the day";
    }
  }
}

TEST_F(HolmHKViews, TheMarketComboNarrowsTheRowsAndTheRealisedQueryNamesTheMarket) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  const std::string no =
      hk.Query("SELECT order_no FROM hk_orders WHERE stock = '0700' AND bs = 'S'", {})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(no, 300, 330.0).ok());
  struct Case {
    const char* what;
    CHolmHKMarketView* view;
    int rows;
  } cases[] = {{"positions", MakeView<CViewHolmHKPostion>(kMarketsConfig), 2},
               {"unrealised", MakeView<CViewHolmHKUnRealize>(kMarketsConfig), 2},
               {"realised", MakeView<CViewHolmHKRealizeGain>(kMarketsConfig), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.view->GetKindCombo().GetCount(), 2) << "every market and the Hong Kong exchange";
    EXPECT_EQ(c.view->GetKindItem(), kHKAllMarkets);
    ASSERT_TRUE(RunQuery(c.view));
    EXPECT_EQ(Rows(c.view->GetGrid()), c.rows);
    ASSERT_TRUE(c.view->SelectKindItem(c.view->GetMarkets().ItemOf("HK")));
    c.view->SendMessage(WM_COMMAND, MAKEWPARAM(kKindComboId, CBN_SELCHANGE), (LPARAM)c.view->GetKindCombo().GetSafeHwnd());
    EXPECT_EQ(Rows(c.view->GetGrid()), c.rows) << "the books' rows are all of the Hong Kong exchange";
  }
  // The realised gains' query names the market by the books' number, every market by nothing.
  CHolmHKMarketView* realised = cases[2].view;
  ASSERT_TRUE(RunQuery(realised));
  EXPECT_EQ(server_->Requests().back().Param("p0").value_or("?"), "0");
  EXPECT_EQ(Rows(realised->GetGrid()), 1);
  ASSERT_TRUE(realised->SelectKindItem(kHKAllMarkets));
  ASSERT_TRUE(RunQuery(realised));
  EXPECT_EQ(server_->Requests().back().Param("p0").value_or("?"), "");
  EXPECT_TRUE(messages_.empty());
}

// The day's fills of every Hong Kong account at once; a user's query of them has the other
// Hong Kong list of the selected tab query again, and nothing else does.
TEST_F(HolmHKViews, TheDaysFillsOfEveryAccountAndTheirQueryAsksTheSelectedListAgain) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  server_->AddAccount({"A124", "pw1", "B01", "C01", "Lee"});
  hk.AddAccount("A124", 500000.0, "HK-2");
  sim::LedgerResult placed = hk.PlaceOrder({"A124", "0", "0005", "0", "B", "800", "60", "L", ""});
  ASSERT_TRUE(placed.ok()) << placed.message;
  ASSERT_TRUE(hk.Fill(hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"],
                      800, 60.0)
                  .ok());
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 3, "B01-A124");
  ts->Release();

  auto* fills = MakeView<CViewHolmHKQueryMatch>(kMarketsConfig);
  auto* other = MakeView<CViewHolmHKQueryMatch>(kMarketsConfig);
  ASSERT_EQ(fills->GetAccountCombo().GetCount(), 3) << "every account and the two accounts";
  ASSERT_TRUE(fills->IsAllAccountsSelected());
  usertest::Pump();
  frame_->active = other;
  // The fills pages asked for (the proofs of the accounts' holders go to another page).
  auto pages = [&] {
    size_t n = 0;
    for (const auto& r : server_->Requests()) n += r.page == "eHKMatch";
    return n;
  };
  const size_t asked = pages();
  ASSERT_TRUE(RunQuery(fills));
  CLombReportCtrl* grid = fills->GetGrid();
  ASSERT_EQ(Rows(grid), 2) << "the HSBC fill of each account";
  EXPECT_NE(Cell(grid, 0, 0), Cell(grid, 1, 0)) << "each row names its account";
  EXPECT_TRUE(grid->GetColumns()->Find(0)->IsVisible()) << "the accounts of detail rows";
  ASSERT_TRUE(fills->SelectModeItem(kHKModeMerged));
  EXPECT_FALSE(grid->GetColumns()->Find(0)->IsVisible()) << "merged rows name no account";
  EXPECT_EQ(Rows(grid), 2) << "the fill rows' accounts keep their trades apart";
  ASSERT_TRUE(fills->SelectModeItem(kHKModeDetail));
  for (const auto& r : server_->Requests()) {
    if (r.page != "eHKMatch") continue;
    EXPECT_EQ(r.Param("u0").value_or(""), "A123,A124") << "one request names both accounts";
  }

  // The broadcast reaches the selected tab's list, which asks again.
  ASSERT_TRUE(PumpUntil([&] { return Rows(other->GetGrid()) == 2 && other->GetPendingCount() == 0; }));
  EXPECT_EQ(pages(), asked + 2);
  usertest::Pump();
  EXPECT_EQ(Rows(grid), 2) << "the sender does not ask itself again";
  EXPECT_EQ(pages(), asked + 2);
  // A broadcast of another kind asks nothing.
  other->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(fills->GetSafeHwnd()), 2);
  usertest::Pump();
  EXPECT_EQ(pages(), asked + 2);
  frame_->active = nullptr;
  EXPECT_TRUE(messages_.empty());
}

// The books date a sale by the market's day; the view's dates open on that day as the quotes'
// clock gives it, not on the machine's date (which a weekend, a holiday or another time zone
// moves off the market's), so a sale of the market's day shows without a date picked.
TEST_F(HolmHKViews, TheDatesOpenOnTheMarketsDaySoTheDaysSaleShows) {
  CHalpTestSource src;
  src.SetDate(20240603);  // a Monday long before the machine's date
  src.AddSymbol("0700.hk", "Tencent", QUOTE_EXCH_HK, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 32000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  struct Unset {
    ~Unset() {
      HalpSetDataSource(nullptr);
      HalpFini();
    }
  } unset;
  ASSERT_EQ(HalpGetServerDate(), 20240603);
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  // The books read their clock in the machine's time zone: 2024-06-03 10:00 there, the market's
  // day and hour in Taipei, whatever zone the machine keeps.
  hk.SetClock([] { return sim::LedgerSecondsOfMarketMs(SimMsFromDate(20240603, 10 * 3600)); });
  const std::string day = hk.Today();
  ASSERT_EQ(day.substr(0, 6), "202406") << day;
  sim::LedgerResult r = hk.PlaceOrder({"A123", "0", "0700", "0", "S", "300", "330", "L", ""});
  ASSERT_TRUE(r.ok()) << r.message;
  const std::string no = hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(r.id)})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(no, 300, 330.0).ok());
  auto* view = MakeView<CViewHolmHKRealizeGain>(kMarketsConfig);
  EXPECT_EQ(view->GetStartDate(), 20240603);
  EXPECT_EQ(view->GetEndDate(), 20240603);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1) << "the market's day's sale";
  EXPECT_NE(Cell(grid, 0, 2).Find("0700"), -1);
}

// The past fills are the books' fills of the dates asked for, one row each or one per trade;
// the mode and the market narrow the kept answer without a new request.
TEST_F(HolmHKViews, ThePastFillsAreTheBooksFillsPerFillOrMergedPerTrade) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  const std::string no = hk.Query("SELECT order_no FROM hk_orders WHERE stock = '0005' AND qoriginal = 800", {})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(no, 300, 59.0).ok());
  ASSERT_TRUE(hk.Fill(no, 500, 58.5).ok());
  auto* view = MakePastView<CViewHolmHKHisMatch>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(server_->Requests().back().page, "eHKHisMatch");
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3) << "each of the day's three fills";
  const double amount = 400 * 60.0 + 300 * 59.0 + 500 * 58.5;
  double shown = 0;
  for (const HKFill& f : view->GetShownFills()) {
    shown += f.amount;
    // The answer's bare code with the suffix of the market its trade type belongs to.
    EXPECT_EQ(f.symbolId, f.symbol + ".HK");
    EXPECT_EQ(f.market, "HK");
  }
  EXPECT_DOUBLE_EQ(shown, amount);
  EXPECT_FALSE(Cell(grid, 0, 3).IsEmpty()) << "the settlement date";
  EXPECT_EQ(Cell(grid, 0, 4), TradeString(kStrBuy));
  EXPECT_EQ(Cell(grid, 0, 13), "HK dollar") << "the service's name of the currency";

  const size_t asked = Requests();
  ASSERT_TRUE(view->SelectModeItem(kHKModeMerged));
  ASSERT_EQ(Rows(grid), 1) << "one purchase of HSBC";
  EXPECT_EQ(Cell(grid, 0, 7), "1,200");
  CString average;
  average.Format("%.2f", amount / 1200);
  EXPECT_EQ(Cell(grid, 0, 8), average) << "the average price";
  EXPECT_EQ(Cell(grid, 0, 9), Money(amount));
  EXPECT_FALSE(grid->GetColumns()->Find(1)->IsVisible()) << "no fill time for a merged row";
  EXPECT_EQ(CString(grid->GetColumns()->Find(8)->GetCaption()), BrokerString(61111));
  ASSERT_TRUE(view->SelectModeItem(kHKModeDetail));
  EXPECT_EQ(Rows(grid), 3);
  EXPECT_TRUE(grid->GetColumns()->Find(1)->IsVisible());
  EXPECT_EQ(Requests(), asked) << "the mode shows the kept answer";

  // Fills that the market choice hides are no empty answer: nothing to be told.
  const size_t told = messages_.size();
  view->GetKindCombo().SetCurSel(-1);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(grid), 0) << "no market chosen passes no fill";
  EXPECT_EQ(messages_.size(), told);
  view->GetKindCombo().SetCurSel(0);

  // Dates before today's hold none of the books' fills.
  ASSERT_TRUE(view->SetDateRange(20200101, 20200131));
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(grid), 0);
}

// The fill lists keep their rows themselves: the grid holds one record for all of them, a header
// click orders them by their keys (up, down, then back to the answer's order), the export
// follows the shown order, and a new answer shows its own order again.
TEST_F(HolmHKViews, ThePastFillsAreVirtualRowsSortedByTheirKeys) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  const std::string no = hk.Query("SELECT order_no FROM hk_orders WHERE stock = '0005' AND qoriginal = 800", {})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(no, 300, 59.0).ok());
  ASSERT_TRUE(hk.Fill(no, 500, 58.5).ok());
  auto* view = MakePastView<CViewHolmHKHisMatch>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3);
  EXPECT_TRUE(grid->IsVirtualMode());
  EXPECT_EQ(grid->GetRecords()->GetAt(0), grid->GetRecords()->GetAt(2)) << "one record for every row";
  auto column = [&](int item) {
    std::vector<CString> out;
    for (int r = 0; r < Rows(grid); ++r) out.push_back(Cell(grid, r, item));
    return out;
  };
  const std::vector<CString> stored = column(7);
  ASSERT_EQ(stored.size(), 3u);
  {
    // The columns fit the rows' texts, not only their captions.
    CClientDC dc(grid);
    CFont* old = dc.SelectObject(&grid->GetPaintManager()->m_fontCaption);
    EXPECT_GE(grid->GetColumns()->Find(0)->GetWidth(), dc.GetTextExtent(Cell(grid, 0, 0)).cx) << Cell(grid, 0, 0).GetString();
    dc.SelectObject(old);
  }
  auto sortBy = [&](int item, int direction) {
    CXTPReportColumn* col = grid->GetColumns()->Find(item);
    if (direction == 0) grid->GetColumns()->GetSortOrder()->Clear();
    else grid->GetColumns()->SetSortColumn(col, direction > 0);
    NMHDR nm{grid->GetSafeHwnd(), kReportGridId, static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)};
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  };
  const struct {
    int item, direction;
    std::vector<CString> quantities;
  } sorts[] = {
      {7, 1, {"300", "400", "500"}},   // by quantity, as numbers
      {7, -1, {"500", "400", "300"}},
      {8, 1, {"500", "300", "400"}},   // by price: 58.5, 59, 60
      {8, 0, stored},                  // no sort: the answer's order
  };
  for (const auto& c : sorts) {
    sortBy(c.item, c.direction);
    EXPECT_EQ(column(7), c.quantities) << "item " << c.item << " direction " << c.direction;
  }
  sortBy(7, -1);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    view->ShowWindow(SW_SHOW);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(view->GetSafeHwnd(), (std::string(keep) + "/hk-hismatch.png").c_str()));
  }
  CString csv;
  ASSERT_TRUE(view->BuildCsv(csv));
  const int first = csv.Find("\n") + 1;
  EXPECT_NE(csv.Mid(first, csv.Find("\n", first) - first).Find("500"), -1) << "the export in the shown order";
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(column(7), stored) << "a new answer in its own order, the header's mark notwithstanding";
}

// The export writes a fill without shares as 0 where the grid shows "--".
class HisMatchProbe : public CViewHolmHKHisMatch {
 protected:
  CHolmAccountRec* MakeRow(const HKFill& fill) override {
    HKFill none = fill;
    none.qty = 0;
    none.fee = 0;
    return CViewHolmHKHisMatch::MakeRow(none);
  }
};

TEST_F(HolmHKViews, ThePastFillsExportCountsAFillWithoutSharesAsZero) {
  TradeTheDay();
  auto* view = MakePastView<HisMatchProbe>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_GE(Rows(grid), 1);
  EXPECT_EQ(Cell(grid, 0, 7), "--");
  CString csv;
  ASSERT_TRUE(view->BuildCsv(csv));
  const int first = csv.Find("\n") + 1;
  const CString line = csv.Mid(first, csv.Find("\n", first) - first);
  EXPECT_NE(line.Find(",0,"), -1) << line.GetString();
  EXPECT_NE(line.Find("--"), -1) << "a zero fee stays \"--\": " << line.GetString();
}

TEST_F(HolmHKViews, TheDaysFillsAndThePastOrdersAreTheBooks) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  const std::string sale = hk.Query("SELECT order_no, oid FROM hk_orders WHERE stock = '0700'", {})[0]["order_no"];
  const std::string saleOid = hk.Query("SELECT oid FROM hk_orders WHERE stock = '0700'", {})[0]["oid"];
  ASSERT_TRUE(hk.Fill(sale, 100, 330.0).ok());
  ASSERT_TRUE(hk.ChangeOrder("A123", sale, saleOid, 0, "", "").ok()) << "the rest of the sale cancelled";

  auto* fills = MakeView<CViewHolmHKQueryMatch>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(fills));
  CLombReportCtrl* grid = fills->GetGrid();
  ASSERT_EQ(Rows(grid), 2) << "HSBC bought and part of Tencent sold";
  for (int i = 0; i < Rows(grid); ++i) EXPECT_EQ(Cell(grid, i, 8), "HK dollar") << "the service's name of the currency";
  double amount = 0;
  for (const HKFill& f : fills->GetShownFills()) amount += f.amount;
  EXPECT_DOUBLE_EQ(amount, 400 * 60.0 + 100 * 330.0);
  ASSERT_TRUE(fills->SelectKindItem(fills->GetMarkets().ItemOf("HK")));
  EXPECT_EQ(fills->RebuildRows(), 2) << "the books' fills are the Hong Kong exchange's";

  auto* orders = MakePastView<CViewHolmHKHisOrder>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(orders));
  grid = orders->GetGrid();
  ASSERT_EQ(Rows(grid), 3);
  EXPECT_EQ(server_->Requests().back().page, "eHKQueryHisOrder");
  int cancelled = -1;
  for (size_t i = 0; i < orders->GetShownOrders().size(); ++i)
    if (orders->GetShownOrders()[i].symbol == "0700") cancelled = static_cast<int>(i);
  ASSERT_GE(cancelled, 0);
  const auto& o = orders->GetShownOrders()[cancelled];
  EXPECT_EQ(o.ordered, 300);
  EXPECT_EQ(o.reduced, 200) << "ordered less what stayed in force";
  EXPECT_EQ(o.matched, 100);
  EXPECT_FALSE(o.accepted);
  CString text;
  int row = -1;
  for (int i = 0; i < grid->GetRows()->GetCount(); ++i)
    if (Cell(grid, i, 3).Find("0700") != -1) row = i;
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(grid, row, 6), "HK dollar") << "the service's name of the currency";
  EXPECT_TRUE(orders->GetStateMessage(row, &text)) << "a cancelled order's state opens its message";
  EXPECT_NE(text.Find(BrokerString(37438)), -1);
  EXPECT_FALSE(orders->GetStateMessage(row == 0 ? 1 : 0, &text)) << "an order that went through has no message";

  // The export counts a quantity the grid shows as "--" as 0.
  int whole = -1;
  for (int i = 0; i < Rows(grid); ++i)
    if (Cell(grid, i, 7) == CString("--")) whole = i;
  ASSERT_GE(whole, 0) << "an order without reduction";
  CString csv;
  ASSERT_TRUE(orders->BuildCsv(csv));
  int at = 0;
  for (int i = 0; i <= whole; ++i) at = csv.Find("\n", at) + 1;
  CStringArray fields;
  SplitStringKeepEmpty(csv.Mid(at, csv.Find("\n", at) - at), &fields, ',');
  ASSERT_EQ(fields.GetSize(), 12);
  EXPECT_EQ(fields[7], "0");
  EXPECT_EQ(csv.Find("--"), -1) << csv.GetString();
}

// One press asks the month's products and then its trades; the products are the books'
// holdings at cost and at the reference price, the trades the books' fills of that month. A
// hidden grid is not asked for, and the last shown grid cannot be hidden.
TEST_F(HolmHKViews, TheMonthlyReportShowsTheMonthsProductsAndTrades) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  auto* view = MakeView<CViewHolmHKBSReport>();
  CComboBox& month = view->GetMonthCombo();
  ASSERT_EQ(month.GetCount(), 6);
  const int asked = static_cast<int>(month.GetItemData(0));
  hk.Query("UPDATE hk_fills SET tdate = ?1", {std::to_string(asked) + "15"});
  auto press = [&](size_t expected) {
    const size_t before = Requests();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
    return PumpUntil([&] { return Requests() >= before + expected && view->GetPendingCount() == 0; });
  };
  const size_t first = Requests();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
  EXPECT_FALSE(view->GetAccountCombo().IsWindowEnabled()) << "the account stays while the query runs";
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= first + 2 && view->GetPendingCount() == 0; }));
  EXPECT_TRUE(view->GetAccountCombo().IsWindowEnabled());
  const auto& requests = server_->Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 2].page, "eHKTrans");
  EXPECT_EQ(requests.back().page, "eHKTrans2");
  CLombReportCtrl* products = view->GetGrid();
  ASSERT_EQ(Rows(products), 2) << "HSBC bought and Tencent held";
  EXPECT_EQ(Cell(products, 1, 0), "0700");
  EXPECT_EQ(Cell(products, 1, 7), Money(1000 * 280.0));
  EXPECT_EQ(Cell(products, 1, 8), Money(1000 * 320.0));
  EXPECT_EQ(Cell(products, 1, 9), "14.29%");
  CLombReportCtrl* trades = view->GetSecondGrid();
  ASSERT_EQ(Rows(trades), 1) << "the month's one fill";
  EXPECT_EQ(Cell(trades, 0, 2), "0005");
  EXPECT_EQ(Cell(trades, 0, 5), BrokerString(37201));
  EXPECT_EQ(Cell(products, 1, 2), "HK dollar") << "the service's name of the currency";
  EXPECT_EQ(Cell(trades, 0, 6), "HK dollar");
  EXPECT_EQ(Cell(trades, 0, 9), "24,000.0000");
  EXPECT_EQ(Cell(trades, 0, 13), "1.00");
  const CString csv = view->BuildReportCsv();
  EXPECT_NE(csv.Find("\n\n"), -1) << "an empty line between the grids";
  EXPECT_EQ(csv.Find(BrokerString(61208)), -1) << "the hidden rate column is not written";
  // A column dragged elsewhere keeps its place in the file: the grid's table orders it.
  products->GetColumns()->ChangeColumnOrder(10, 0);
  EXPECT_EQ(view->BuildReportCsv(), csv);
  // A grid without rows still writes its header, after the empty line.
  hk.Query("UPDATE hk_fills SET tdate = ?1", {"19990115"});
  ASSERT_TRUE(press(2));
  ASSERT_EQ(Rows(trades), 0);
  const CString header = view->BuildReportCsv();
  EXPECT_NE(header.Find("\n\n"), -1);
  EXPECT_NE(header.Find(BrokerString(61203)), -1) << "the trades' pay date caption";
  {
    // A dropped service takes both grids' rows with it.
    hk.Query("UPDATE hk_fills SET tdate = ?1", {std::to_string(asked) + "15"});
    ASSERT_TRUE(press(2));
    ASSERT_EQ(Rows(trades), 1);
    view->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
    EXPECT_EQ(Rows(products), 0);
    EXPECT_EQ(Rows(trades), 0);
    view->SetTradeService(DealMgr()->GetActServiceTSID(), TRUE);
    EXPECT_EQ(Rows(trades), 0) << "nothing kept to show again";
  }

  ASSERT_TRUE(view->GetGridMenu().RunCommand(62056));
  EXPECT_FALSE(view->IsSecondShown());
  EXPECT_FALSE(view->GetGridMenu().IsItemChecked(62056));
  EXPECT_FALSE(view->ToggleFirstGrid()) << "the only shown grid stays";
  EXPECT_FALSE(messages_.empty());
  ASSERT_TRUE(press(1));
  EXPECT_EQ(server_->Requests().back().page, "eHKTrans");
  EXPECT_FALSE(view->GetGridMenu().RunCommand(1)) << "a command without an item runs nothing";
}

// Each holding with shares to sell is a row selling all it allows; a typed quantity above that
// is cut to it; nothing checked sends nothing and says so; the checked rows go out together and
// reach the books.
TEST_F(HolmHKViews, TheHoldingsForSaleSellWhatEachHoldingAllows) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKHoldingSell>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  int tencent = -1;
  for (int i = 0; i < Rows(grid); ++i)
    if (Cell(grid, i, 3).Find("0700") != -1) tencent = i;
  ASSERT_GE(tencent, 0);
  EXPECT_EQ(Cell(grid, tencent, 5), "700") << "less the working sale";
  EXPECT_EQ(Cell(grid, tencent, 8), "HK dollar") << "the service's name of the currency";
  EXPECT_EQ(Cell(grid, tencent, 2), "Hong Kong") << "the service's name of the holding's market";
  EXPECT_EQ(Cell(grid, tencent, 4), "320.000") << "the price in the market's decimals";
  CXTPReportRecord* rec = grid->GetRecords()->GetAt(tencent);
  auto* qty = dynamic_cast<CLombRecItemComboSpin*>(rec->GetItem(6));
  ASSERT_NE(qty, nullptr);
  qty->SetValue(900);
  ASSERT_TRUE(view->ApplyCellValue(rec, 6));
  auto* row = dynamic_cast<CStockTradeRec*>(rec);
  EXPECT_EQ(row->GetOrder()->Vol, 700) << "never more than the holding allows";
  qty->SetValue(200);
  ASSERT_TRUE(view->ApplyCellValue(rec, 6));
  EXPECT_EQ(row->GetOrder()->Vol, 200);

  messages_.clear();
  EXPECT_EQ(view->SendChecked(), 10) << "nothing checked";
  EXPECT_FALSE(messages_.empty());
  DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDOK; });
  ASSERT_TRUE(view->GetSelectMenu().RunCommand(58232));
  const size_t before = server_->ForeignLedger().Query("SELECT oid FROM hk_orders WHERE bs = 'S'", {}).size();
  view->SendChecked();
  ASSERT_TRUE(PumpUntil([&] { return server_->ForeignLedger().Query("SELECT oid FROM hk_orders WHERE bs = 'S'", {}).size() >= before + 2; }));
  const auto sold = server_->ForeignLedger().Query("SELECT qoriginal FROM hk_orders WHERE bs = 'S' AND stock = '0700' ORDER BY oid DESC", {});
  ASSERT_FALSE(sold.empty());
  EXPECT_EQ(sold[0].at("qoriginal"), "200");
  DealMgr()->SetOrderConfirm(nullptr);
}

// A user's query of the holdings for sale asks the selected Hong Kong list again; the positions
// answer that broadcast, not one of another kind, and the sender does not ask itself again.
TEST_F(HolmHKViews, AUsersHoldingsQueryAsksTheSelectedPositionsAgain) {
  TradeTheDay();
  auto* sell = MakeView<CViewHolmHKHoldingSell>(kMarketsConfig);
  auto* positions = MakeView<CViewHolmHKPostion>(kMarketsConfig);
  usertest::Pump();
  ASSERT_TRUE(PumpUntil([&] { return sell->GetPendingCount() == 0 && positions->GetPendingCount() == 0; }));
  frame_->active = positions;
  const size_t before = server_->Requests().size();
  ASSERT_TRUE(RunQuery(sell));
  ASSERT_TRUE(PumpUntil([&] { return server_->Requests().size() == before + 2 && positions->GetPendingCount() == 0; }));
  EXPECT_EQ(Rows(positions->GetGrid()), 2);
  usertest::Pump();
  EXPECT_EQ(server_->Requests().size(), before + 2);
  positions->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(sell->GetSafeHwnd()), 2);
  usertest::Pump();
  EXPECT_EQ(server_->Requests().size(), before + 2) << "a broadcast of another kind";
  frame_->active = nullptr;
}

// The title row's controls never cover one another: the send, select and market controls follow
// the update time, which gives way on a row too narrow for both.
TEST_F(HolmHKViews, TheHoldingsForSaleTitleRowControlsDoNotOverlap) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKHoldingSell>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CRect gridRect;
  view->GetGrid()->GetWindowRect(&gridRect);
  view->ScreenToClient(&gridRect);
  const struct {
    int width;
    bool timeShown;
  } cases[] = {{width_ - 20, true}, {960, false}};
  for (const auto& c : cases) {
    view->MoveWindow(0, 0, c.width, 460);
    std::vector<CRect> row;
    for (HWND h = ::GetWindow(view->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
      CRect rc;
      ::GetWindowRect(h, &rc);
      view->ScreenToClient(&rc);
      if ((::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) != 0 && rc.top < gridRect.top && rc.Width() > 0) row.push_back(rc);
    }
    for (size_t i = 0; i < row.size(); ++i)
      for (size_t j = i + 1; j < row.size(); ++j) {
        CRect both;
        EXPECT_FALSE(both.IntersectRect(&row[i], &row[j])) << c.width << ": controls " << i << " and " << j;
      }
    CRect client, market, status;
    view->GetStatusLabel().GetWindowRect(&status);
    ASSERT_GT(status.Width(), 0) << "the update time is shown";
    EXPECT_EQ((view->GetStatusLabel().GetStyle() & WS_VISIBLE) != 0, c.timeShown) << c.width;
    view->GetClientRect(&client);
    view->GetMarketCombo().GetWindowRect(&market);
    view->ScreenToClient(&market);
    EXPECT_LE(market.right, client.right) << c.width << ": the market filter stays on the row";
  }
  // Minimised, the row stays as it was.
  CRect before, after;
  view->GetMarketCombo().GetWindowRect(&before);
  view->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  view->GetMarketCombo().GetWindowRect(&after);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(view->GetStatusLabel().GetStyle() & WS_VISIBLE) << "as the narrow row left it";
}

// The shares to sell are a volume cell bounded by what the holding allows, and both edited
// columns open the foreign market's pickers.
TEST_F(HolmHKViews, TheHoldingsForSaleQuantityCellIsBoundedAndThePickersAreForeign) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKHoldingSell>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_GT(Rows(grid), 0);
  for (int i = 0; i < Rows(grid); ++i) {
    CXTPReportRecord* rec = grid->GetRecords()->GetAt(i);
    auto* qty = dynamic_cast<CLombRecItemComboSpinVol*>(rec->GetItem(6));
    ASSERT_NE(qty, nullptr);
    const COrder* order = dynamic_cast<CStockTradeRec*>(rec)->GetOrder();
    EXPECT_DOUBLE_EQ(qty->GetMaximum(), order->Vol) << "the sellable shares are the most";
    qty->SetValue(-5);
    ASSERT_TRUE(view->ApplyCellValue(rec, 6));
    EXPECT_DOUBLE_EQ(qty->GetValue(), qty->GetMaximum()) << "a value outside the range becomes the most";
  }
  for (int item : {6, 7}) {
    auto* col = dynamic_cast<CLombReportCol*>(grid->GetColumns()->Find(item));
    ASSERT_NE(col, nullptr);
    ASSERT_NE(col->GetPicker(), nullptr) << item;
    EXPECT_EQ(col->GetPicker()->GetPickerType(), 6) << item;
  }
  EXPECT_NE(dynamic_cast<CLombVolPicker*>(dynamic_cast<CLombReportCol*>(grid->GetColumns()->Find(6))->GetPicker()), nullptr);
  EXPECT_NE(dynamic_cast<CLombPricePicker2*>(dynamic_cast<CLombReportCol*>(grid->GetColumns()->Find(7))->GetPicker()), nullptr);
}

// The checks before a sale: a quantity always, a price unless the price type names none.
TEST_F(HolmHKViews, TheHoldingsForSaleChecksStopAtTheFirstFailingOrderAndFocusIt) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKHoldingSell>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  CXTPReportRecord* last = grid->GetRecords()->GetAt(1);
  const COrder base = *dynamic_cast<CStockTradeRec*>(last)->GetOrder();
  struct Case {
    int vol, tt, pt;
    double price;
    int status;
  };
  for (const Case& c : {Case{0, base.TT, 0, 1.0, 11}, Case{100, base.TT, 0, 0.0, 13}, Case{100, base.TT, 1, 0.0, 7},
                        Case{100, base.TT, 2, 0.0, 7}, Case{100, 2, 0, 0.0, 7}, Case{100, base.TT, 0, 1.0, 7}}) {
    COrder o = base;
    o.Vol = c.vol;
    o.TT = c.tt;
    o.PT = c.pt;
    o.Price = c.price;
    std::vector<COrder> orders{o};
    messages_.clear();
    EXPECT_EQ(view->ConfirmCommand(6904, orders), c.status) << c.vol << " " << c.pt << " " << c.price;
    EXPECT_EQ(messages_.empty(), c.status == 7);
    if (c.status != 7) {
      ASSERT_NE(grid->GetFocusedRow(), nullptr);
      EXPECT_EQ(grid->GetFocusedRow()->GetRecord(), last);
    }
  }
  std::vector<COrder> none;
  EXPECT_EQ(view->ConfirmCommand(6904, none), 10);
  std::vector<COrder> one{base};
  EXPECT_EQ(view->ConfirmCommand(6905, one), 0) << "only the sale is this view's";
}

}  // namespace

namespace {

// The orders view shows the books' orders in the Hong Kong order rows: the side coloured, the
// currency as the kind, the shares (not lots) and the prices with three decimals.
// Each holding's sell order is of the brokerage's order type 10 at the stock's current price;
// the market combo shows the kept holdings of one market without asking again.
TEST_F(HolmHKViews, TheHoldingsForSaleOrdersAreAtTheCurrentPriceAndTheMarketComboNarrowsThem) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmHKHoldingSell>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  for (int i = 0; i < Rows(grid); ++i) {
    const COrder* o = dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(i))->GetOrder();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->OT, 10);
    EXPECT_EQ(o->BS, 'S');
    EXPECT_GT(o->RTPrice, 0);
    EXPECT_DOUBLE_EQ(o->Price, o->RTPrice) << o->ProdID.GetString();
  }
  CComboBox& market = view->GetMarketCombo();
  ASSERT_EQ(market.GetCount(), 2);
  const size_t asked = Requests();
  for (int item : {1, 0}) {
    market.SetCurSel(item);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(671, CBN_SELCHANGE), (LPARAM)market.GetSafeHwnd());
    EXPECT_EQ(Rows(grid), 2) << "the books hold Hong Kong stocks only";
  }
  EXPECT_EQ(Requests(), asked);
}

TEST_F(HolmHKViews, TheOrdersViewShowsEachOrderInItsHongKongRow) {
  auto* view = MakeView<CViewHolmHKQueryOrder>(kMarketsConfig);
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(grid), 0);
  EXPECT_TRUE(messages_.empty()) << "an empty day is an empty list: " << messages_[0];
  TradeTheDay();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(grid), 3);
  ASSERT_EQ(grid->GetColumns()->GetCount(), 17) << "a column per cell of the row";
  // The answer's columns fill the grid's width.
  int shownWidth = 0;
  for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
    if (grid->GetColumns()->GetAt(i)->IsVisible()) shownWidth += grid->GetColumns()->GetAt(i)->GetWidth();
  CRect client;
  grid->GetClientRect(&client);
  EXPECT_EQ(shownWidth, client.Width());
  EXPECT_FALSE(grid->GetColumns()->Find(16)->IsVisible()) << "the order date starts hidden";
  EXPECT_FALSE(grid->GetColumns()->Find(2)->IsVisible()) << "one account: no account column";
  int sale = -1, bought = -1;
  for (int i = 0; i < Rows(grid); ++i) {
    if (Cell(grid, i, 6).Find("0700") != -1) sale = i;
    if (Cell(grid, i, 6).Find("0005") != -1 && Cell(grid, i, 11) == "400") bought = i;
  }
  ASSERT_NE(sale, -1);
  ASSERT_NE(bought, -1);
  const auto booked = server_->ForeignLedger().Query("SELECT order_no FROM hk_orders WHERE stock = '0700'", {});
  ASSERT_EQ(booked.size(), 1u);
  const struct {
    int row, item;
    CString text;
  } cells[] = {{sale, 4, TradeString(kStrSell)},   {sale, 5, TradeString(62646)},  {sale, 7, "300"},
               {sale, 8, "330.000"},               {sale, 10, "0"},                {sale, 11, "0"},
               {sale, 12, "--"},                   {sale, 13, booked[0].at("order_no").c_str()},
               {bought, 4, TradeString(kStrBuy)},  {bought, 8, "60.000"},          {bought, 12, "60.000"}};
  for (const auto& c : cells) EXPECT_EQ(Cell(grid, c.row, c.item), c.text) << "row " << c.row << " item " << c.item;
  EXPECT_EQ(Cell(grid, sale, 3).Left(4), Cell(grid, sale, 16).Left(4)) << "the order time and its date";
  EXPECT_EQ(Cell(grid, sale, 16).GetLength(), 10) << Cell(grid, sale, 16).GetString();
  // A status the brokerage gave without a failure code: plain and black.
  EXPECT_EQ(Shown(grid, sale)->GetItem(14)->GetHyperlinksCount(), 0);
  EXPECT_EQ(Shown(grid, sale)->GetItem(14)->GetTextColor(), RGB(0, 0, 0));
  auto* buttons = dynamic_cast<CLombButtonsItem*>(Shown(grid, sale)->GetItem(1));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->GetButtonCount(), 1) << "the working sale's cancel button";
  // The sell orders marked alone.
  view->CheckBySide(FALSE);
  for (int i = 0; i < Rows(grid); ++i)
    EXPECT_EQ(Shown(grid, i)->GetItem(0)->IsChecked() != FALSE, i == sale) << i;
}

// With two accounts the list opens on every account's orders, each row naming its account in
// a column of its own; one account's list has no account column.
TEST_F(HolmHKViews, TheOrdersOfEveryAccountNameTheirAccounts) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  server_->AddAccount({"A124", "pw1", "B01", "C01", "Lee"});
  hk.AddAccount("A124", 500000.0, "HK-2");
  ASSERT_TRUE(hk.PlaceOrder({"A124", "0", "0005", "0", "B", "1200", "57", "L", ""}).ok());
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 1, "B01-A125");  // a stock account: not on the list
  tradetest::AddCustomerAccount(ts, 3, "B01-A124");
  ts->Release();
  auto* view = MakeView<CViewHolmHKQueryOrder>(kMarketsConfig);
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 3) << "every account and the two accounts";
  ASSERT_EQ(view->GetAccountCombo().GetCurSel(), 0) << "every account's orders";
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 4);
  EXPECT_TRUE(grid->GetColumns()->Find(2)->IsVisible());
  std::vector<CString> accounts;
  for (int i = 0; i < Rows(grid); ++i) accounts.push_back(Cell(grid, i, 2) + " " + Cell(grid, i, 7));
  std::sort(accounts.begin(), accounts.end());
  EXPECT_EQ(accounts, (std::vector<CString>{"B01-A123 300", "B01-A123 400", "B01-A123 800", "B01-A124 1,200"}));
  for (const auto& r : server_->Requests()) {
    if (r.page == "eHKQueryAll") {
      EXPECT_EQ(r.Param("u0").value_or(""), "A123,A124") << "one request names both accounts";
    }
  }
  // Cancelled from the list of every account: each order under its own account.
  DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDOK; });
  ASSERT_TRUE(view->GetSelectMenu().RunCommand(CViewHolmHKQueryOrder::kCmdCheckAll));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(754, BN_CLICKED), 0);
  auto cancelled = [&](const char* aid) {
    return hk.Query("SELECT SUM(qcancel) AS n FROM hk_orders WHERE aid = ?1", {aid})[0]["n"];
  };
  EXPECT_TRUE(PumpUntil([&] { return cancelled("A124") == "1200" && cancelled("A123") == "1100"; }))
      << cancelled("A124") << " " << cancelled("A123");
  DealMgr()->SetOrderConfirm(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  CComboBox& combo = view->GetAccountCombo();
  combo.SetCurSel(2);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && Rows(grid) == 1; })) << Rows(grid);
  EXPECT_FALSE(grid->GetColumns()->Find(2)->IsVisible()) << "one account's orders";
}

// The market combo and the order filter narrow the kept answer without a new query, each change
// clearing the marks; the selection menu marks only orders that can still be cancelled.
TEST_F(HolmHKViews, TheOrderFiltersNarrowTheAnswerAndTheSelectionMenuMarksWhatCanBeCancelled) {
  TradeTheDay();
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  sim::LedgerResult r = hk.PlaceOrder({"A123", "0", "0005", "0", "B", "400", "58", "L", ""});
  ASSERT_TRUE(r.ok()) << r.message;
  const std::string gone = hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(r.id)})[0]["order_no"];
  ASSERT_TRUE(hk.ChangeOrder("A123", gone, "", 0, "", "").ok());
  auto* view = MakeView<CViewHolmHKQueryOrder>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 4);
  auto ordered = [&] {
    std::vector<CString> out;
    for (int i = 0; i < Rows(grid); ++i) out.push_back(Cell(grid, i, 7) + (Shown(grid, i)->GetItem(0)->IsChecked() ? "*" : ""));
    std::sort(out.begin(), out.end());
    return out;
  };
  for (int i = 0; i < Rows(grid); ++i) {
    if (Cell(grid, i, 13) == gone.c_str()) {
      EXPECT_EQ(Cell(grid, i, 10), "400") << "the cancelled order's reduced shares";
    }
  }
  // The menu's four items in order; marks go only to the two working orders.
  CMenu& menu = view->GetSelectMenu().GetMenu();
  ASSERT_EQ(menu.GetMenuItemCount(), 4u);
  const UINT commands[] = {CViewHolmHKQueryOrder::kCmdCheckBuys, CViewHolmHKQueryOrder::kCmdCheckSells,
                           CViewHolmHKQueryOrder::kCmdCheckAll, CViewHolmHKQueryOrder::kCmdUncheckAll};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(menu.GetMenuItemID(i), commands[i]) << i;
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    EXPECT_FALSE(text.IsEmpty()) << i;
  }
  const struct {
    UINT command;
    std::vector<CString> shown;
  } marks[] = {{CViewHolmHKQueryOrder::kCmdCheckAll, {"300*", "400", "400", "800*"}},
               {CViewHolmHKQueryOrder::kCmdCheckBuys, {"300", "400", "400", "800*"}},
               {CViewHolmHKQueryOrder::kCmdCheckSells, {"300*", "400", "400", "800"}},
               {CViewHolmHKQueryOrder::kCmdUncheckAll, {"300", "400", "400", "800"}}};
  for (const auto& m : marks) {
    ASSERT_TRUE(view->GetSelectMenu().RunCommand(m.command));
    EXPECT_EQ(ordered(), m.shown) << m.command;
  }
  // Two clicks on the check column's header mark and then clear every cancellable row.
  for (const std::vector<CString>& shown : {std::vector<CString>{"300*", "400", "400", "800*"},
                                            std::vector<CString>{"300", "400", "400", "800"}}) {
    view->SendMessage(WM_LOMB_HEADER_CLICK, reinterpret_cast<WPARAM>(grid->GetColumns()->Find(0)), 0);
    EXPECT_EQ(ordered(), shown);
  }
  // The open orders alone, then the Hong Kong market, then all again: no query, no marks kept.
  const size_t asked = Requests();
  ASSERT_TRUE(view->GetSelectMenu().RunCommand(CViewHolmHKQueryOrder::kCmdCheckAll));
  CComboBox& filter = view->GetOrderFilterCombo();
  CComboBox& market = view->GetMarketCombo();
  ASSERT_EQ(filter.GetCount(), 2);
  ASSERT_EQ(market.GetCount(), 2);
  const struct {
    CComboBox* combo;
    UINT id;
    int item;
    std::vector<CString> shown;
  } filters[] = {{&filter, 672, 1, {"300", "800"}}, {&market, 671, 1, {"300", "800"}},
                 {&filter, 672, 0, {"300", "400", "400", "800"}}, {&market, 671, 0, {"300", "400", "400", "800"}}};
  for (const auto& f : filters) {
    f.combo->SetCurSel(f.item);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(f.id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(f.combo->GetSafeHwnd()));
    EXPECT_EQ(ordered(), f.shown) << f.id << " " << f.item;
  }
  EXPECT_EQ(Requests(), asked);
  // A mark on the open list is what a batch cancel collects; a hidden order never is.
  filter.SetCurSel(1);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(672, CBN_SELCHANGE), reinterpret_cast<LPARAM>(filter.GetSafeHwnd()));
  ASSERT_TRUE(view->GetSelectMenu().RunCommand(CViewHolmHKQueryOrder::kCmdCheckBuys));
  std::vector<COrder> checked;
  ASSERT_TRUE(view->CollectCheckedOrdersEx(grid, checked, 0));
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].Vol, 800);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    filter.SetCurSel(0);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(672, CBN_SELCHANGE), reinterpret_cast<LPARAM>(filter.GetSafeHwnd()));
    view->GetSelectMenu().RunCommand(CViewHolmHKQueryOrder::kCmdCheckAll);
    view->ShowWindow(SW_SHOW);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(view->GetSafeHwnd(), (std::string(keep) + "/hkorders-filters.png").c_str()));
  }
}


// An orders view that tells which orders a cancel would confirm, and sends none.
class CCancelProbe : public CViewHolmHKQueryOrder {
 public:
  int ConfirmCommand(UINT, std::vector<COrder>& orders) override {
    asked.push_back(orders);
    return 6;
  }
  std::vector<std::vector<COrder>> asked;
};

TEST_F(HolmHKViews, TheOrdersAreVirtualRowsWhoseButtonsMarksAndLinksStayWithTheirOrders) {
  TradeTheDay();
  auto* view = MakeView<CCancelProbe>(kMarketsConfig);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_TRUE(grid->IsVirtualMode());
  ASSERT_EQ(Rows(grid), 3);
  std::vector<CString> answerOrder;
  for (int r = 0; r < 3; ++r) answerOrder.push_back(Cell(grid, r, 13));
  auto sortBy = [&](int item, bool up) {
    grid->GetColumns()->SetSortColumn(grid->GetColumns()->Find(item), up);
    NMHDR nm{grid->GetSafeHwnd(), kReportGridId, static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)};
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  };
  auto rowOf = [&](const char* ordered) {
    for (int r = 0; r < Rows(grid); ++r)
      if (Cell(grid, r, 7) == ordered) return r;
    return -1;
  };
  // The ordered shares up and down.
  const struct {
    bool up;
    std::vector<CString> shares;
  } sorts[] = {{true, {"300", "400", "800"}}, {false, {"800", "400", "300"}}};
  for (const auto& s : sorts) {
    sortBy(7, s.up);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Cell(grid, r, 7), s.shares[static_cast<size_t>(r)]) << s.up << " row " << r;
  }
  // Sorted down, each working order's own cancel button names that order; the filled one has none.
  for (const char* ordered : {"300", "800"}) {
    const int row = rowOf(ordered);
    ASSERT_GE(row, 0);
    const CString number = Cell(grid, row, 13);
    const CRect cell = CellRect(grid, row, 1);
    ASSERT_FALSE(cell.IsRectEmpty());
    Click(grid, FirstButton(cell));
    ASSERT_FALSE(view->asked.empty()) << ordered;
    ASSERT_EQ(view->asked.back().size(), 1u);
    EXPECT_EQ(view->asked.back()[0].OrderNo, number) << ordered;
  }
  const size_t asked = view->asked.size();
  Click(grid, FirstButton(CellRect(grid, rowOf("400"), 1)));
  EXPECT_EQ(view->asked.size(), asked) << "the filled order has no cancel button";
  // A status link opens its own order's message (the rows' statuses differ: working, filled).
  for (int r = 0; r < 3; ++r) {
    CXTPReportRecordItem* status = view->StoredRow(r)->GetItem(14);
    status->AddHyperlink(new CXTPReportHyperlink(0, status->GetCaption(nullptr).GetLength()));
  }
  for (const char* ordered : {"400", "300"}) {
    const int row = rowOf(ordered);
    const CString status = Cell(grid, row, 14);
    messages_.clear();
    Click(grid, CellRect(grid, row, 14).CenterPoint());
    ASSERT_EQ(messages_.size(), 1u) << ordered;
    EXPECT_EQ(messages_[0].rfind(status.GetString(), 0), 0u) << ordered << ": " << messages_[0];
  }
  // A check mark is its order's: the sale checked by the sell button, the 800-share purchase by a
  // click on its box; sorted the other way, both stay with their orders and are what is cancelled.
  ASSERT_TRUE(view->GetSelectMenu().RunCommand(CViewHolmHKQueryOrder::kCmdCheckSells));  // the menu's sell orders
  Click(grid, CellRect(grid, rowOf("800"), 0).CenterPoint());
  sortBy(7, true);
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(Shown(grid, r)->GetItem(0)->IsChecked() != FALSE, Cell(grid, r, 7) != "400") << "row " << r;
  std::vector<COrder> checked;
  ASSERT_TRUE(view->CollectCheckedOrdersEx(grid, checked, 0));
  ASSERT_EQ(checked.size(), 2u);
  EXPECT_EQ(checked[0].Vol, 300);
  EXPECT_EQ(checked[1].Vol, 800);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(754, BN_CLICKED), 0);  // cancel the checked
  ASSERT_EQ(view->asked.back().size(), 2u);
  EXPECT_EQ(view->asked.back()[0].OrderNo, checked[0].OrderNo);
  EXPECT_EQ(view->asked.back()[1].OrderNo, checked[1].OrderNo);
  // A new answer shows the answer's order again, its marks gone.
  ASSERT_TRUE(RunQuery(view));
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Cell(grid, r, 13), answerOrder[static_cast<size_t>(r)]) << r;
    EXPECT_FALSE(Shown(grid, r)->GetItem(0)->IsChecked()) << r;
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    sortBy(7, false);
    view->CheckBySide(TRUE);
    view->ShowWindow(SW_SHOW);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(view->GetSafeHwnd(), (std::string(keep) + "/hkorders.png").c_str()));
  }
}

}  // namespace
