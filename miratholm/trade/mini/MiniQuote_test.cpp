// The mini quote windows over a real stock manager and the quote library's test market: the mini
// chart window stacks the chart above the quote table, follows a symbol (once) and an order's
// symbol, its symbol bar colours the last price; a double-clicked price cell hands a filled-in
// order to the window holding it; the symbol popup's caption and fading.
#include "miratholm/trade/mini/MiniQuoteWnd.h"
#include "miratholm/trade/mini/MiniSymbolPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/tick/CCompareSymbolList.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/pathmap.h"

namespace {

// The window holding a mini chart window: it keeps the orders it is handed.
class OrderHolder : public CWnd {
 public:
  std::vector<COrder> orders;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgMiniOrder && static_cast<int>(w) == -11) {
      orders.push_back(*reinterpret_cast<const COrder*>(l));
      return 1;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

class MiniQuoteTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    other_ = src_.AddSymbol("2317.TW", "HONHAI", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 20000);
    src_.Info(src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 6250)).lotSize = 400;
    src_.AddSymbol("6999.EM", "EMERGE", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, 1, 3500);
    // Options of combination orders: one whose underlying is a listed stock, two whose underlying
    // code names a futures product (with or without a spot for its contract), one whose product
    // is unknown.
    src_.AddSymbol("CDO1.TF", "CDO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 500, "2330.TW");
    src_.AddSymbol("TXO1.TF", "TXO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 500, "TXF");
    src_.Info(src_.AddSymbol("TXF.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000)).extAttrs[17] =
        "V1=TXF03.TF;V2=TXF04.TF";
    src_.AddSymbol("TXF03.TF", "TXF03", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000, "2317.TW");
    src_.AddSymbol("TEO1.TF", "TEO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 500, "TEF");
    src_.Info(src_.AddSymbol("TEF.TF", "TEF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 80000)).extAttrs[17] = "V1=TEF03.TF";
    src_.AddSymbol("TEF03.TF", "TEF03", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 80000);
    src_.AddSymbol("TGO1.TF", "TGO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 500, "TGF");
    // The trade library is there and the quote connection stands, as after a login.
    DealMgrStart();
    halp_.SetConnState(HALPCONN_ALIVE);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("miniquote", 600, 600));
    ASSERT_NO_FATAL_FAILURE(StartTradeService());
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    ASSERT_TRUE(holder_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 400,
                                 parent_.GetSafeHwnd(), nullptr));
    chart_ = new CMiniKelvoChartWnd;
    ASSERT_TRUE(chart_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 380, 380),
                               &holder_, 1009));
    Pump();
  }
  void TearDown() override {
    if (chart_->GetSafeHwnd()) chart_->DestroyWindow();
    delete chart_;
    holder_.DestroyWindow();
    StopAll(nullptr);
    YorvPFini();
    DealMgrStop();
  }
  // The active service BRK trades stocks and Hong Kong stocks (its accounts) on the markets of
  // its file: Taiwan's stock, emerging-board, futures and Hong Kong markets.
  void StartTradeService() {
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
           "<Market Code='TW' Market1='0' Exchange='1'/><Market Code='EM' Market1='0' Exchange='1'/>"
           "<Market Code='TF' Market1='1' Market2='2' Exchange='3'/><Market Code='HK' Market1='100' Exchange='100'/>"
           "</ServiceInfo></Service></TradeServices>";
    ASSERT_TRUE(YorvPInit(parent_.GetSafeHwnd(), "TradeSvc.xml", 1));
    DealMgr()->SetActServiceTSID("BRK");
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    for (int type : {1, 3}) {
      YorvP_ACCOUNT_INFO a{};
      a.Type = type;
      YorvCopyField(a.TradeID, sizeof a.TradeID, type == 1 ? "B01-A123" : "H01-A123");
      YorvCopyField(a.UID, sizeof a.UID, "C01");
      ts->AddAccount(&a);
    }
    ts->Release();
  }
  CMgrHalp halp_;
  CHalpTestSource src_;
  int sym_ = 0, other_ = 0;
  OrderHolder holder_;
  CMiniKelvoChartWnd* chart_ = nullptr;
};

TEST_F(MiniQuoteTest, TheChartStandsAboveTheQuoteTableOfTheShownSymbol) {
  CMQTabContainerWnd* box = chart_->GetContainer();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(chart_->GetStockKey(), nullptr);
  EXPECT_EQ(box->GetChild(1)->GetPreferredHeight(nullptr), 5) << "no symbol: no rows";
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  Pump();
  CStockKey* key = chart_->GetStockKey();
  ASSERT_NE(key, nullptr);
  CString id;
  key->GetID(id);
  EXPECT_EQ(id, "2330.TW");
  // The children find the symbol through the container, as tick windows do through their pane.
  auto* top = dynamic_cast<CMiniKelvoTickChartWnd*>(box->GetChild(0));
  auto* table = dynamic_cast<CMiniKelvoQuoteWnd*>(box->GetChild(1));
  ASSERT_TRUE(top && table);
  EXPECT_EQ(top->GetStockKey(), key);
  EXPECT_EQ(table->GetTickModeData(), chart_->GetTickModeData());
  EXPECT_FALSE(box->IsChildHidden(0));
  EXPECT_FALSE(box->IsChildHidden(1));
  CRect rcTop, rcTable, rcBox;
  top->GetWindowRect(&rcTop);
  table->GetWindowRect(&rcTable);
  box->GetWindowRect(&rcBox);
  EXPECT_EQ(rcTable.bottom, rcBox.bottom - 1) << "the table keeps the bottom";
  EXPECT_EQ(rcTop.bottom, rcTable.top - 10) << "a 10-pixel gap above it";
  EXPECT_GT(rcTable.Height(), 5);
  // The same symbol again keeps its key; an order shows its own symbol, an unknown one nothing.
  EXPECT_TRUE(chart_->SetSymbol("2330.TW"));
  EXPECT_EQ(chart_->GetStockKey(), key);
  COrder order;
  order.ProdID = "9999.TW";
  EXPECT_EQ(chart_->SendMessage(kMsgOrderSymbol, 0, reinterpret_cast<LPARAM>(&order)), 0);
  order.ProdID = "2317.TW";
  EXPECT_EQ(chart_->SendMessage(kMsgOrderSymbol, 0, reinterpret_cast<LPARAM>(&order)), 1);
  chart_->GetStockKey()->GetID(id);
  EXPECT_EQ(id, "2317.TW");
  // A futures combination without its second leg is its first leg's product alone.
  order.DealType = 6;
  order.ProdID = "2330.TW";
  EXPECT_EQ(chart_->SendMessage(kMsgOrderSymbol, 0, reinterpret_cast<LPARAM>(&order)), 1);
  chart_->GetStockKey()->GetID(id);
  EXPECT_EQ(id, "2330.TW");
  // The container's selection: an index outside 0..3 changes nothing.
  EXPECT_FALSE(box->SelectChild(-1));
  EXPECT_FALSE(box->SelectChild(4));
  EXPECT_FALSE(box->IsChildHidden(1));
  EXPECT_TRUE(box->SelectChild(1));
  EXPECT_TRUE(box->IsChildHidden(1)) << "layout 2: tab 1 shows child 2 below child 0";
  EXPECT_FALSE(box->IsChildHidden(0));
}

// The popup's chart and quote table lie on the popup's gradient; the table shows only the
// symbol's field table, even with room for the rest of a full quote table (the in/out bar and
// the depth rows).
TEST_F(MiniQuoteTest, TheChartAndTheQuoteTableLieOnThePopupsGradient) {
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  src_.Deal(sym_, 32460, 100500, 7);
  Pump();
  auto* table = dynamic_cast<CMiniKelvoQuoteWnd*>(chart_->GetContainer()->GetChild(1));
  ASSERT_NE(table, nullptr);
  CColorScheme* scheme = table->GetColorScheme();
  ASSERT_NE(scheme, nullptr);
  ASSERT_NE(scheme->GetColor(435), scheme->GetColor(20));
  // The chart above it lies on the same gradient, its areas too.
  auto* chart = dynamic_cast<CMiniKelvoTickChartWnd*>(chart_->GetContainer()->GetChild(0));
  ASSERT_NE(chart, nullptr);
  RECT area;
  chart->GetClientRect(&area);
  ASSERT_GT(area.bottom, 20);
  {
    CMemDCCache charts;
    CDC* dc = charts.GetMemDC(area.right, area.bottom, TRUE);
    chart->OnDraw(dc);
    EXPECT_EQ(dc->GetPixel(0, area.bottom / 2), scheme->GetColor(435)) << "the gradient's left end";
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    int region = 0;
    for (int x = l.chart.left; x < l.chart.right; ++x) region += dc->GetPixel(x, (l.chart.top + l.chart.bottom) / 2) == scheme->GetColor(41);
    EXPECT_EQ(region, 0) << "no fill of the areas";
  }
  table->MoveWindow(0, 0, 360, 360);
  Pump();
  RECT client;
  table->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  table->OnDraw(dc);
  EXPECT_EQ(dc->GetPixel(0, client.bottom - 1), scheme->GetColor(435)) << "the gradient's left end";
  const std::vector<int> upper = TickQuoteLayout(1, QUOTE_SUB_COMMON).upper;
  ASSERT_FALSE(table->GetItems().empty());
  for (const auto& item : table->GetItems())
    EXPECT_TRUE(std::find(upper.begin(), upper.end(), item.field) != upper.end()) << item.field;
}

// A crowded field table shares its width by the mini table's rule: the labels (even columns)
// keep their measured widths, the values (odd) take the rest in equal parts; a table with room
// to spare, or none, is left as it is.
TEST_F(MiniQuoteTest, TheQuoteTableGivesItsSpareWidthToTheValueColumns) {
  auto* table = dynamic_cast<CMiniKelvoQuoteWnd*>(chart_->GetContainer()->GetChild(1));
  ASSERT_NE(table, nullptr);
  const struct {
    int total;
    std::vector<int> in, out;
  } kCases[] = {
      {100, {10, 20, 10, 20}, {10, 40, 10, 40}},
      {101, {10, 20, 10, 20}, {10, 40, 10, 40}},  // the odd pixel is left over
      {60, {10, 20, 10, 20}, {10, 20, 10, 20}},   // no room to spare
      {50, {10, 20, 10, 20}, {10, 20, 10, 20}},   // less than the measured widths
      {90, {30, 5, 8, 7, 4, 6}, {30, 15, 8, 17, 4, 16}},
      {40, {25}, {25}},  // a lone label
  };
  for (const auto& c : kCases) {
    std::vector<int> w = c.in;
    EXPECT_TRUE(table->FitColumnWidths(c.total, w.data(), static_cast<int>(w.size()))) << c.total;
    EXPECT_EQ(w, c.out) << c.total;
  }
  // Painted twice, crowded both times (the widest column four times over does not fit): the
  // wider table's 6 pixels go to the two value columns.
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  src_.Deal(sym_, 32460, 100500, 7);
  Pump();
  auto firstRow = [&](int width) {
    table->MoveWindow(0, 0, width, 200);
    Pump();
    CMemDCCache cache;
    table->OnDraw(cache.GetMemDC(width, 200, TRUE));
    std::vector<RECT> cells;
    for (const auto& item : table->GetItems())
      if (cells.size() < 4) cells.push_back(item.rc);
    return cells;
  };
  const std::vector<RECT> narrow = firstRow(258), wide = firstRow(264);
  ASSERT_EQ(narrow.size(), 4u);
  ASSERT_EQ(wide.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const int grown = (wide[i].right - wide[i].left) - (narrow[i].right - narrow[i].left);
    EXPECT_EQ(grown, i % 2 == 0 ? 0 : 3) << "column " << i;
    if (i > 0) EXPECT_EQ(wide[i].left - wide[i - 1].right, 5) << "the gap before column " << i;
  }
  EXPECT_LT(narrow[0].right - narrow[0].left, narrow[1].right - narrow[1].left) << "crowded, not spread evenly";
}

// With no tick pane to do it, the chart keeps the symbol's compare lists in step on a symbol
// change: the stock manager's benchmark symbols in its order, with the flags the symbol keeps,
// written back; the stored related list is chosen only while that list has symbols.
TEST_F(MiniQuoteTest, TheChartBringsTheSymbolsCompareListsUpToDate) {
  src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.AddSymbol("OTC.TW", "OTC index", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "OTC.TW", "OTC", {sym_}}, QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  CCompareSymbolList kept(0);
  kept.Add("OTC.TW", 1);
  kept.Add("TSE.TW", 0);
  kept.Add("GONE.TW", 1);
  kept.SaveToStockKey(&key);
  CString indexName;
  indexName.LoadString(39114);
  ASSERT_TRUE(CStockKey::fnStockDataSetInt(&key, indexName, 1));
  CMQTabContainerWnd* box = chart_->GetContainer();
  box->SetCompareIndex(1);
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  Pump();
  using Items = std::vector<std::pair<CString, BYTE>>;
  const Items merged = {{"TSE.TW", 0}, {"OTC.TW", 1}};
  EXPECT_EQ(box->GetCompareList(0).GetItems(), merged);
  CCompareSymbolList stored(0);
  stored.LoadFromStockKey(&key);
  EXPECT_EQ(stored.GetItems(), merged) << "the merged list is what the symbol keeps now";
  EXPECT_EQ(box->GetCompareList(1).GetCount(), 0);
  EXPECT_EQ(box->GetCompareIndex(), 0) << "the related list is empty";
  // The benchmark list's shown symbols are the chart's compare lines, while the settings show them.
  auto ids = [](const std::vector<CStockKey*>& keys) {
    std::vector<CString> out;
    for (CStockKey* k : keys) {
      CString id;
      if (k != nullptr) k->GetID(id);
      out.push_back(id);
    }
    return out;
  };
  auto* shown = dynamic_cast<CMQTickChartWnd*>(box->GetChild(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(ids(shown->GetCompareKeys()), std::vector<CString>{"OTC.TW"});
  shown->GetTickModeData()->SetShowBenchmark(0);
  EXPECT_FALSE(shown->LoadContainerCompareKeys());
  EXPECT_TRUE(shown->GetCompareKeys().empty()) << "compare symbols switched off";
  shown->GetTickModeData()->SetShowBenchmark(1);
  box->SetCompareIndex(1);
  EXPECT_FALSE(shown->LoadContainerCompareKeys());
  EXPECT_TRUE(shown->GetCompareKeys().empty()) << "the related list draws no lines here";
  box->SetCompareIndex(0);
  EXPECT_TRUE(shown->LoadContainerCompareKeys());
  shown->OnShowChanged(FALSE);
  EXPECT_TRUE(shown->GetCompareKeys().empty());
  shown->OnShowChanged(TRUE);
  EXPECT_EQ(ids(shown->GetCompareKeys()), std::vector<CString>{"OTC.TW"}) << "shown again, the lines come back";
  // Not forced, the list's own flags win over the stored ones; without a key both lists empty.
  auto* chart = dynamic_cast<CMQTickChartWnd*>(box->GetChild(0));
  ASSERT_NE(chart, nullptr);
  box->GetCompareList(0).SetShown(0, 1);
  EXPECT_TRUE(chart->RefreshCompareList(chart->GetStockKey(), FALSE, 0));
  EXPECT_EQ(box->GetCompareList(0).GetItems(), (Items{{"TSE.TW", 1}, {"OTC.TW", 1}}));
  stored.LoadFromStockKey(&key);
  EXPECT_EQ(stored.GetItems(), box->GetCompareList(0).GetItems());
  EXPECT_TRUE(chart->RefreshCompareList(chart->GetStockKey(), TRUE, 0));
  EXPECT_EQ(box->GetCompareList(0).GetItems(), (Items{{"TSE.TW", 1}, {"OTC.TW", 1}})) << "what the symbol keeps now";
  EXPECT_FALSE(chart->SyncCompareLists(nullptr, TRUE));
  EXPECT_EQ(box->GetCompareList(0).GetCount(), 0);
}

// A refresh (0x605) of either child reads the symbol afresh: the days kept from an earlier read
// are dropped, so the next read sees what the source holds now, even before its notice comes.
TEST_F(MiniQuoteTest, ARefreshOfEitherChildDropsTheDaysKeptFromBefore) {
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  Pump();
  CStockKey* key = chart_->GetStockKey();
  ASSERT_NE(key, nullptr);
  auto days = [](int32_t middle) {
    std::vector<QuoteBar> bars(3);
    for (int i = 0; i < 3; ++i) {
      bars[i].date = 20250305 + i;
      bars[i].open = bars[i].high = bars[i].low = bars[i].close = i == 1 ? middle : 100000;
    }
    return bars;
  };
  for (int child : {0, 1}) {
    SCOPED_TRACE(child);
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, days(100000));
    Pump();
    chart_->GetContainer()->GetChild(1)->SendMessage(kMsgMiniRefresh, 0, 0);
    EXPECT_DOUBLE_EQ(key->GetHistoricalVolatility(2), 0.0) << "three equal closes";
    // The source changes; its notice is not yet drained, so only the refresh can show it.
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, days(110000));
    EXPECT_DOUBLE_EQ(key->GetHistoricalVolatility(2), 0.0) << "still the days read before";
    EXPECT_EQ(chart_->GetContainer()->GetChild(child)->SendMessage(kMsgMiniRefresh, 0, 0), 1);
    EXPECT_GT(key->GetHistoricalVolatility(2), 0.0) << "the days the source holds now";
    Pump();
  }
}

// The time-and-sales list inside a mini window takes the window's symbol, settings and colours,
// and turns one page a wheel message whatever its notches; a delta of no whole notch does nothing.
TEST_F(MiniQuoteTest, TheMiniTimeAndSalesListFindsItsMiniWindowAndPagesByTheWheel) {
  auto* list = dynamic_cast<CMQTickTSWnd*>(RUNTIME_CLASS(CMQTickTSWnd)->CreateObject());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), chart_, 77));
  EXPECT_EQ(list->GetStockKey(), nullptr);
  EXPECT_TRUE(list->IsPaneReady());
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  list->OnSymbolChanged();
  Pump();
  EXPECT_EQ(list->GetStockKey(), chart_->GetStockKey());
  EXPECT_EQ(list->GetTickModeData(), chart_->GetTickModeData());
  EXPECT_EQ(list->GetHostScheme(), chart_->GetMiniColorScheme());
  const struct {
    short delta;
    int code;
  } wheel[] = {{60, -1}, {0, -1}, {120, SB_PAGEUP}, {240, SB_PAGEUP}, {-120, SB_PAGEDOWN}, {-360, SB_PAGEDOWN}, {-90, -1}};
  for (const auto& w : wheel) EXPECT_EQ(CMQTickTSWnd::WheelScrollCode(w.delta), w.code) << w.delta;
  EXPECT_EQ(list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0), FALSE);
  EXPECT_EQ(list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0), TRUE);
  list->DestroyWindow();
  delete list;
}

// The K-line chart in a mini tab container takes the container's symbol and settings and takes
// no drawing tool.
TEST_F(MiniQuoteTest, TheMiniKLineChartFindsItsContainerAndTakesNoTools) {
  CMQTabContainerWnd* box = chart_->GetContainer();
  ASSERT_NE(box, nullptr);
  auto* k = dynamic_cast<CMQTickKWnd*>(RUNTIME_CLASS(CMQTickKWnd)->CreateObject());
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), box, 78));
  EXPECT_EQ(k->GetStockKey(), nullptr);
  k->OnSymbolChanged();  // no symbol: nothing to load
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  k->OnSymbolChanged();
  Pump();
  EXPECT_EQ(k->GetStockKey(), chart_->GetStockKey());
  EXPECT_EQ(k->GetTickModeData(), chart_->GetTickModeData());
  EXPECT_FALSE(k->AcceptsDrawingTools());
  EXPECT_FALSE(k->IsDrawingToolWindow());
  for (int tool : {0, 1, 5}) EXPECT_FALSE(k->CanUseTool(tool)) << tool;
  // Nor does the mini chart's intraday chart, shown with its symbol.
  auto* intraday = dynamic_cast<CMQTickChartWnd*>(box->GetChild(0));
  ASSERT_NE(intraday, nullptr);
  EXPECT_FALSE(intraday->AcceptsDrawingTools());
  EXPECT_FALSE(intraday->IsDrawingToolWindow());
  for (int tool : {0, 1, 5}) EXPECT_FALSE(intraday->CanUseTool(tool)) << tool;
  // Its time and value labels go with it when it is hidden.
  src_.Deal(sym_, 32460, 100500, 7);
  Pump();
  intraday->UpdateWindow();
  RECT rc;
  intraday->GetClientRect(&rc);
  const BOOL shown = intraday->ShowValueTips(POINT{rc.right / 2, rc.bottom / 2}, TRUE);
  const auto tipShown = [&] {
    for (int i : {0, 1})
      // The label's own state, whether or not the chart around it shows.
      if (CWnd* tip = intraday->GetValueTip(i); tip != nullptr && tip->GetSafeHwnd() != nullptr && (tip->GetStyle() & WS_VISIBLE) != 0)
        return true;
    return false;
  };
  ASSERT_TRUE(shown && tipShown()) << "the chart shows a label at its middle";
  intraday->ShowWindow(SW_HIDE);
  EXPECT_FALSE(tipShown());
  intraday->ShowWindow(SW_SHOW);
  EXPECT_FALSE(tipShown()) << "shown again, the chart has no stale label";
  k->DestroyWindow();
  delete k;
}

// A symbol's list change is the window's own for its shown symbol, and, while the window shows
// benchmarks, for each symbol of the active compare list, whatever the letters' case.
TEST_F(MiniQuoteTest, AListChangeOfAComparedSymbolIsTheWindowsOwnWhileItShowsBenchmarks) {
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  CMQTabContainerWnd* box = chart_->GetContainer();
  ASSERT_NE(box, nullptr);
  box->GetCompareList(0).Clear();
  box->GetCompareList(0).Add("2317.TW", 1);
  box->GetCompareList(1).Clear();
  const struct {
    BYTE benchmarks;
    int list;
    const char* symbol;
    BOOL mine;
  } cases[] = {
      {0, 0, "2330.tw", TRUE},  {0, 0, "2317.TW", FALSE}, {1, 0, "2317.tw", TRUE},
      {1, 0, "1101.TW", FALSE}, {1, 1, "2317.TW", FALSE}, {1, 1, "2330.TW", TRUE},
  };
  for (const auto& c : cases) {
    chart_->GetTickModeData()->SetShowBenchmark(c.benchmarks);
    box->SetCompareIndex(c.list);
    EXPECT_EQ(chart_->IsOwnListChange(c.symbol), c.mine) << int(c.benchmarks) << " " << c.list << " " << c.symbol;
  }
  box->SetCompareIndex(0);
}

// A container with tabs lays its strip at the edge its settings name; a tab chooses the child
// shown; too low for the strip, a shown container lets its strip and children go. The mini
// chart's container has no strip.
TEST_F(MiniQuoteTest, TheTabContainerShowsOneChildUnderItsTabStrip) {
  EXPECT_EQ(chart_->GetContainer()->GetTabCtrl()->GetSafeHwnd(), nullptr) << "the chart's strip is off";
  CMiniTradeQuoteWnd mini;
  ASSERT_TRUE(mini.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 240), &parent_, 1010));
  ASSERT_NE(mini.GetContainer()->GetTabCtrl()->GetSafeHwnd(), nullptr) << "no children, still a strip";
  EXPECT_EQ(mini.GetContainer()->GetTabCtrl()->GetTabCount(), 0);

  CMQTabContainerWnd box;
  CRuntimeClass* const classes[4] = {RUNTIME_CLASS(CMQTickChartWnd), RUNTIME_CLASS(CMQTickQuoteWnd), nullptr, nullptr};
  const int titles[4] = {39051, 39051, -1, -1};
  box.SetChildClasses(classes);
  box.SetTabTitleIds(titles);
  ASSERT_TRUE(box.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &mini, 1003));
  box.MoveWindow(0, 0, 300, 200);
  CToolTipTabCtrl* tabs = box.GetTabCtrl();
  ASSERT_NE(tabs->GetSafeHwnd(), nullptr);
  EXPECT_EQ(tabs->GetTabCount(), 2);
  CRect strip, shown;
  tabs->GetWindowRect(&strip);
  box.ScreenToClient(&strip);
  EXPECT_EQ(strip, CRect(1, 199 - 18, 299, 199)) << "tab alignment 2: the strip at the bottom";
  ASSERT_NE(box.GetChild(1), nullptr);
  EXPECT_TRUE(box.GetChild(1)->IsWindowVisible());
  box.GetChild(1)->GetWindowRect(&shown);
  box.ScreenToClient(&shown);
  EXPECT_EQ(shown, CRect(1, 1, 299, 199 - 18));
  // A click on the strip's first tab: the strip tells its command notice, which chooses the child.
  int x0 = 0;
  while (x0 < 298 && tabs->HitTestTab(CPoint(x0, 9)) != 0) ++x0;
  ASSERT_EQ(tabs->HitTestTab(CPoint(x0, 9)), 0);
  tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, 9));
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_EQ(box.GetCurrentIndex(), 0);
  EXPECT_TRUE(box.GetChild(0)->IsWindowVisible());
  EXPECT_FALSE(box.GetChild(1)->IsWindowVisible());
  // The strip's own command word, notification 1 of its id, chooses the child the same way.
  tabs->SetCurSel(1);
  box.SendMessage(WM_COMMAND, MAKEWPARAM(CMQTabContainerWnd::kIdTabs, 1), reinterpret_cast<LPARAM>(tabs->GetSafeHwnd()));
  EXPECT_EQ(box.GetCurrentIndex(), 1);
  EXPECT_TRUE(box.GetChild(1)->IsWindowVisible());
  EXPECT_FALSE(box.GetChild(0)->IsWindowVisible());
  box.MoveWindow(0, 0, 300, 15);
  EXPECT_EQ(tabs->GetSafeHwnd(), nullptr);
  EXPECT_EQ(box.GetChild(0), nullptr);
  EXPECT_EQ(box.GetChild(1), nullptr);
  box.DestroyWindow();
  mini.DestroyWindow();
}

// The font size commands step through the font size table and back to the program's default.
TEST_F(MiniQuoteTest, TheContainersFontCommandsStepTheSizeTable) {
  CMQTabContainerWnd* box = chart_->GetContainer();
  ASSERT_NE(box, nullptr);
  CTickModeData* md = chart_->GetTickModeData();
  md->SetFontSize(16);
  box->SendMessage(WM_COMMAND, 6105);
  EXPECT_EQ(md->GetFontSize(), 18);
  box->SendMessage(WM_COMMAND, 6106);
  box->SendMessage(WM_COMMAND, 6106);
  EXPECT_EQ(md->GetFontSize(), 15);
  md->SetFontSize(10);
  box->SendMessage(WM_COMMAND, 6106);
  EXPECT_EQ(md->GetFontSize(), 10) << "the table's smallest size";
  box->SendMessage(WM_COMMAND, 6107);
  EXPECT_EQ(md->GetFontSize(), GetSysParam().GetDefaultFont());
}

TEST_F(MiniQuoteTest, AnOptionCombinationOrderShowsTheOptionsUnderlying) {
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  // The related spot first; else the underlying code's futures contract and its spot, or the
  // contract itself without one; an unknown product keeps what is shown.
  const struct {
    const char *option, *shown;
    LRESULT result;
  } cases[] = {{"CDO1.TF", "2330.TW", 1}, {"TXO1.TF", "2317.TW", 1}, {"TEO1.TF", "TEF03.TF", 1},
               {"TGO1.TF", "TEF03.TF", 1}, {"TXO1.TF", "2317.TW", 1}};
  for (const auto& c : cases) {
    COrder order;
    order.DealType = 3;
    order.ProdID = c.option;
    EXPECT_EQ(chart_->SendMessage(kMsgOrderSymbol, 0, reinterpret_cast<LPARAM>(&order)), c.result) << c.option;
    Pump();
    ASSERT_NE(chart_->GetStockKey(), nullptr);
    CString id;
    chart_->GetStockKey()->GetID(id);
    EXPECT_EQ(std::string(id), c.shown) << c.option;
  }
  EXPECT_FALSE(chart_->ShowUnderlyingOf("TGO1.TF"));
  // The symbol bar stands 2 pixels above its text height, never below 18.
  CRect bar;
  chart_->GetSymbolBar()->GetWindowRect(&bar);
  EXPECT_EQ(bar.Height(), chart_->GetSymbolBarHeight() + 2);
  EXPECT_GE(bar.Height(), 18);
}

TEST_F(MiniQuoteTest, TheSymbolBarColoursTheLastPrice) {
  const struct {
    long price, reference, up, down;
    int text, back;
  } cases[] = {
      {1005, 1000, 1100, 900, 28, -1}, {995, 1000, 1100, 900, 29, -1}, {1000, 1000, 1100, 900, 27, -1},
      {1100, 1000, 1100, 900, 347, 31}, {900, 1000, 1100, 900, 348, 33}, {0, 1000, 1100, 900, 27, -1},
      {1005, 0, 1100, 900, 27, -1},  // no reference to compare with
  };
  for (const auto& c : cases) {
    int text = 0, back = 0;
    CMiniQuoteSearchWnd::PriceColors(c.price, c.reference, c.up, c.down, &text, &back);
    EXPECT_EQ(text, c.text) << c.price;
    EXPECT_EQ(back, c.back) << c.price;
  }
  // The mark after the price: the exchange's rights first, while the quote is trading.
  // A simulated quote is marked '#' in its state '9', '*' in the others.
  const struct {
    int right, code;
    const char* mark;
    int colour;
    BOOL special;
  } marks[] = {{EXCH_RIGHT_EOD, '0', "e", 546, FALSE}, {EXCH_RIGHT_DELAY, '0', "d", 545, FALSE},
               {EXCH_RIGHT_DELAY, '1', "s", 27, FALSE},  {EXCH_RIGHT_RT, '2', "!", 447, FALSE},
               {EXCH_RIGHT_RT, '5', "#", 451, FALSE},    {EXCH_RIGHT_RT, '0', "", 27, FALSE},
               {EXCH_RIGHT_RT, '9', "#", 451, TRUE},     {EXCH_RIGHT_RT, '7', "*", 451, TRUE},
               {EXCH_RIGHT_RT, '9', "", 27, FALSE}};
  for (const auto& m : marks) {
    CExchAuthUtil::SetRight(77, m.right);
    int colour = 27;
    EXPECT_EQ(CMiniQuoteSearchWnd::StatusMark(77, 0, m.code, &colour, m.special), m.mark) << m.right << " " << m.code;
    EXPECT_EQ(colour, m.colour) << m.right << " " << m.code;
  }
  CExchAuthUtil::ClearRights();
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  CString text;
  EXPECT_EQ(chart_->GetSymbolBar()->GetFieldText(48, text), static_cast<long>(INT32_MIN));
  EXPECT_EQ(text, "--") << "nothing dealt yet";
  src_.Deal(sym_, 32460, 100500, 7);
  Pump();
  EXPECT_EQ(chart_->GetSymbolBar()->GetFieldText(48, text), 100500);
  EXPECT_EQ(text, "1005.00");
  chart_->GetSymbolBar()->GetFieldText(78, text);
  EXPECT_EQ(text, "+5.00");

  // The change's arrow takes a square cell a little larger than the font, and its room, before
  // the text; the next item starts after both.
  CMiniQuoteSearchWnd* bar = chart_->GetSymbolBar();
  CTickModeData* md = chart_->GetTickModeData();
  CClientDC dc(bar);
  CFontSelector fs(&dc, md->GetFont(1)->GetFont());
  const int textWidth = static_cast<int>(md->GetFont(1)->CalcTextSizeCached(&dc, "+5.00").cx);
  EXPECT_EQ(bar->DrawItem(&dc, chart_->GetStockKey(), chart_->GetMiniColorScheme(), 78, 2, md->GetFont(0), md->GetFont(1)),
            textWidth + md->GetFontSize() + 2 + 2 + 8);
}

TEST_F(MiniQuoteTest, ADoubleClickedPriceBecomesAnOrderForTheHolder) {
  const struct {
    int field;
    bool tradable;
    char side;
  } fields[] = {{6, true, 'B'}, {48, true, 'B'}, {27, true, 'S'}, {227, true, 'S'}, {12, false, 'N'},
                {52, false, 'N'}};
  for (const auto& f : fields) {
    EXPECT_EQ(CMQTickQuoteWnd::IsTradableField(f.field), f.tradable) << f.field;
    EXPECT_EQ(CMQTickQuoteWnd::SideForField(f.field), f.side) << f.field;
  }
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  src_.Deal(sym_, 32460, 100500, 7);
  Pump();
  auto* table = dynamic_cast<CMQTickQuoteWnd*>(chart_->GetContainer()->GetChild(1));
  ASSERT_NE(table, nullptr);
  table->UpdateWindow();
  Pump();
  // The table's price cell, double-clicked.
  POINT at = {-1, -1};
  for (const auto& item : table->GetItems())
    if (item.value && item.field == 48) at = POINT{(item.rc.left + item.rc.right) / 2, (item.rc.top + item.rc.bottom) / 2};
  ASSERT_GE(at.x, 0) << "the table shows the last price";
  table->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
  ASSERT_EQ(holder_.orders.size(), 1u);
  const COrder& o = holder_.orders[0];
  EXPECT_EQ(o.ProdID, "2330");
  EXPECT_EQ(o.DealType, 0);
  EXPECT_EQ(o.BS, 'B');
  EXPECT_EQ(o.Price, 1005.0);
  EXPECT_EQ(o.Vol, 1000) << "one board lot";
  EXPECT_EQ(o.Cond, 'R') << "for the day";
  // An odd-lot field orders one share; a field that is no price orders nothing.
  COrder odd;
  EXPECT_TRUE(table->OrderFromField(227, &odd));
  EXPECT_EQ(odd.TT, 1);
  EXPECT_EQ(odd.Vol, 1);
  EXPECT_EQ(odd.BS, 'S');
  COrder none;
  EXPECT_FALSE(table->OrderFromField(12, &none));
  // A Hong Kong stock's price goes to the Hong Kong form, its quantity left to the user.
  ASSERT_TRUE(chart_->SetSymbol("0005.hk"));
  Pump();
  COrder hk;
  ASSERT_TRUE(table->OrderFromField(48, &hk));
  EXPECT_EQ(hk.ProdID, "0005");
  EXPECT_EQ(hk.DealType, 4);
  EXPECT_EQ(hk.OT, 12);
  EXPECT_EQ(hk.Vol, 0);
  // An emerging-board stock's price goes to the emerging-board form, for one share.
  ASSERT_TRUE(chart_->SetSymbol("6999.EM"));
  Pump();
  COrder emerging;
  ASSERT_TRUE(table->OrderFromField(48, &emerging));
  EXPECT_EQ(emerging.ProdID, "6999") << "the trade id";
  EXPECT_EQ(emerging.DealType, 5);
  EXPECT_EQ(emerging.Vol, 1);
  // A symbol is named to the service by its trade id, a spread by its legs'.
  CString tradeId;
  EXPECT_TRUE(CMQTickQuoteWnd::TradeIdOf("2330.TW", &tradeId));
  EXPECT_EQ(tradeId, "2330");
  EXPECT_FALSE(CMQTickQuoteWnd::TradeIdOf("9999.TW", &tradeId)) << "unknown to the quotes";
  // Only a market the active service lists, and a kind of symbol its accounts trade, is ordered.
  src_.AddSymbol("600000.SH", "PUFA", QUOTE_EXCH_CHINA, QUOTE_TYPE_STOCK, 1, 1000);
  const struct {
    const char* symbol;
    bool orders;
  } services[] = {
      {"2330.TW", true},
      {"0005.hk", true},     // the service's "HK", whatever the case of the quotes' suffix
      {"600000.SH", false},  // a market the service does not list
      {"TXF03.TF", false},   // a listed market, but no futures account
  };
  for (const auto& c : services) {
    ASSERT_TRUE(chart_->SetSymbol(c.symbol)) << c.symbol;
    Pump();
    COrder o;
    EXPECT_EQ(table->OrderFromField(48, &o) != FALSE, c.orders) << c.symbol;
  }
  EXPECT_FALSE(CMQTickQuoteWnd::IsServiceMarket(DealMgr(), "BRK", "2330.OT"));
  EXPECT_TRUE(CMQTickQuoteWnd::IsServiceMarket(DealMgr(), "BRK", "EM")) << "an id without a dot is its market";
}

TEST_F(MiniQuoteTest, TheCursorOffersAnOrderOnlyWhereADoubleClickWouldSendOne) {
  src_.AddSymbol("IX0001.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  struct Case {
    const char* symbol;
    bool orders;
  };
  for (const Case& c : {Case{"2330.TW", true}, Case{"IX0001.TW", false}}) {
    SCOPED_TRACE(c.symbol);
    ASSERT_TRUE(chart_->SetSymbol(c.symbol));
    Pump();
    auto* table = dynamic_cast<CMQTickQuoteWnd*>(chart_->GetContainer()->GetChild(1));
    ASSERT_NE(table, nullptr);
    table->UpdateWindow();
    Pump();
    POINT price = {-1, -1}, other = {-1, -1};
    for (const auto& item : table->GetItems()) {
      const POINT mid = {(item.rc.left + item.rc.right) / 2, (item.rc.top + item.rc.bottom) / 2};
      if (item.value && CMQTickQuoteWnd::IsTradableField(item.field) && price.x < 0) price = mid;
      if (item.value && !CMQTickQuoteWnd::IsTradableField(item.field) && other.x < 0) other = mid;
    }
    ASSERT_GE(price.x, 0) << "the table shows a price";
    EXPECT_EQ(table->CanOrderAt(price) != FALSE, c.orders);
    if (other.x >= 0) {
      EXPECT_FALSE(table->CanOrderAt(other));
    }
    holder_.orders.clear();
    table->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(price.x, price.y));
    EXPECT_EQ(holder_.orders.size(), c.orders ? 1u : 0u) << "the click does what the cursor offered";
  }
}

// Orders come from the table only while the quote connection stands (states 2 and 3): connecting
// or down, neither the cursor nor a double-click offers one. The cursor also needs the trade
// library; a double-click without it still hands the holder its order.
TEST_F(MiniQuoteTest, TheTableOrdersOnlyOverAStandingQuoteConnection) {
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  src_.Deal(sym_, 32460, 100500, 7);
  Pump();
  auto* table = dynamic_cast<CMQTickQuoteWnd*>(chart_->GetContainer()->GetChild(1));
  ASSERT_NE(table, nullptr);
  table->UpdateWindow();
  Pump();
  POINT at = {-1, -1};
  for (const auto& item : table->GetItems())
    if (item.value && item.field == 48) at = POINT{(item.rc.left + item.rc.right) / 2, (item.rc.top + item.rc.bottom) / 2};
  ASSERT_GE(at.x, 0);
  const struct {
    int state;
    bool library, cursor, click;
  } cases[] = {{2, true, true, true},          {HALPCONN_ALIVE, true, true, true}, {HALPCONN_CONNECTING, true, false, false},
               {HALPCONN_DOWN, true, false, false}, {0, true, false, false},        {HALPCONN_ALIVE, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.library);
    halp_.SetConnState(c.state);
    if (!c.library) DealMgrStop();
    holder_.orders.clear();
    EXPECT_EQ(table->CanOrderAt(at) != FALSE, c.cursor);
    table->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(holder_.orders.size(), c.click ? 1u : 0u);
    if (!c.library) DealMgrStart();
  }
}

TEST_F(MiniQuoteTest, ThePopupNamesItsSymbolAndFadesToItsLimit) {
  CMiniSymbolPopup popup;
  ASSERT_TRUE(popup.CreateUnder(&parent_));
  popup.SetSymbol("2330.TW");
  EXPECT_EQ(popup.GetCaptionText(), "TSMC(2330)");
  // Its outline: two pixels in from every side, the corners cut.
  popup.SetWindowPos(nullptr, 0, 0, 200, 190, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HRGN outline = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(popup.GetSafeHwnd(), outline), ERROR);
  const struct {
    int x, y;
    BOOL inside;
  } points[] = {{100, 95, TRUE}, {4, 4, TRUE},    {195, 185, TRUE},  {1, 95, FALSE},
                {100, 1, FALSE}, {198, 95, FALSE}, {100, 188, FALSE}, {2, 2, FALSE}};
  for (const auto& p : points) EXPECT_EQ(::PtInRegion(outline, p.x, p.y) != FALSE, p.inside != FALSE) << p.x << "," << p.y;
  ::DeleteObject(outline);
  EXPECT_EQ(popup.GetSymbol(), "2330.TW");
  std::vector<COrder> handed;
  popup.onOrder = [&](const COrder& o) { handed.push_back(o); };
  COrder o;
  o.ProdID = "2330";
  EXPECT_EQ(popup.SendMessage(kMsgMiniOrder, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&o)), 1);
  EXPECT_EQ(popup.SendMessage(kMsgMiniOrder, static_cast<WPARAM>(-11), 0), 0);
  ASSERT_EQ(handed.size(), 1u) << "the order dialog gets each order once";

  // A quote notice of the shown symbol draws the caption again only when its status or limit
  // prices changed.
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2330.TW");
  const auto notify = [&](WPARAM kind) { return popup.SendMessage(kMsgQuoteDataNotify, kind, reinterpret_cast<LPARAM>(&rec)); };
  EXPECT_EQ(notify(HALPS_SYMBOLTICK), 1);
  EXPECT_EQ(notify(HALPS_SYMBOLTICK), 0) << "nothing changed";
  EXPECT_EQ(notify(HALPS_SYMBOLTICKLISTCHANGE), 0);
  rec.SetSymbol("2317.TW");
  EXPECT_EQ(notify(HALPS_TICKRESET), 0) << "another symbol";
  // The caption's badge: a trading mark's, else the quote status's own.
  const struct {
    int state, sub;
    BOOL badge;
  } badges[] = {{'2', '0', TRUE}, {'0', '1', TRUE}, {10, '0', TRUE}, {'0', '0', FALSE}, {'4', '0', FALSE}};
  for (const auto& b : badges) {
    CString label;
    COLORREF back = 0, ink = 0;
    EXPECT_EQ(CMiniSymbolPopup::CaptionBadge(b.state, b.sub, &label, &back, &ink, chart_->GetMiniColorScheme()), b.badge)
        << b.state << " " << b.sub;
    if (b.badge) {
      EXPECT_FALSE(label.IsEmpty()) << b.state;
    }
  }

  EXPECT_EQ(CMiniSymbolPopup::AlphaOfStep(0), 255);
  EXPECT_EQ(CMiniSymbolPopup::AlphaOfStep(10), 0);
  popup.SetFadeLimit(3);
  popup.SetFadeStep(0);
  for (int i = 0; i < 5; ++i) popup.FadeStep(FALSE, FALSE);
  EXPECT_EQ(popup.GetFadeStep(), 3) << "the limit caps the fading";
  EXPECT_EQ(popup.GetAlpha(), CMiniSymbolPopup::AlphaOfStep(3));
  popup.FadeStep(FALSE, TRUE);
  EXPECT_EQ(popup.GetFadeStep(), 3) << "over the mini window nothing changes";
  for (int i = 0; i < 5; ++i) popup.FadeStep(TRUE, FALSE);
  EXPECT_EQ(popup.GetFadeStep(), 0);
  EXPECT_EQ(popup.GetAlpha(), 255);
  popup.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(MiniQuoteTest, TheSymbolBarShowsTheMarksBadgeBeforeTheNameWithItsTip) {
  ASSERT_TRUE(chart_->SetSymbol("2330.TW"));
  CMiniQuoteSearchWnd* bar = chart_->GetSymbolBar();
  ASSERT_NE(bar->GetSafeHwnd(), nullptr);
  bar->SetHiddenFields(CUIntArray());  // the chart window hides the name; show it here
  auto repaint = [&] {
    Pump();
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  };
  repaint();
  EXPECT_TRUE(bar->GetBadgeRect().IsRectEmpty()) << "no mark: no badge";
  EXPECT_TRUE(bar->GetBadgeTipText().IsEmpty());
  TOOLINFOA info{};
  EXPECT_EQ(-1, bar->OnToolHitTest(CPoint(8, 8), &info));

  src_.Notice(sym_, '1');  // under attention
  repaint();
  const CRect badge = bar->GetBadgeRect();
  ASSERT_FALSE(badge.IsRectEmpty());
  EXPECT_EQ(badge.Width(), badge.Height()) << "a square";
  CString tip;
  ASSERT_TRUE(GetSymbolMarkTipText('0', '1', &tip));
  EXPECT_EQ(tip, bar->GetBadgeTipText());
  EXPECT_EQ(1, bar->OnToolHitTest(badge.CenterPoint(), &info));
  EXPECT_EQ(1u, info.uId);
  EXPECT_EQ(badge, CRect(info.rect));
  EXPECT_EQ(-1, bar->OnToolHitTest(CPoint(badge.right + 40, badge.top), &info)) << "only the badge has a tip";
  NMTTDISPINFOA need{};
  need.hdr.hwndFrom = bar->GetSafeHwnd();
  need.hdr.code = TTN_NEEDTEXTA;
  need.hdr.idFrom = 1;
  bar->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&need));
  EXPECT_STREQ(tip.Left(79), need.szText);

  CUIntArray hidden;
  hidden.Add(2);
  bar->SetHiddenFields(hidden);
  repaint();
  EXPECT_TRUE(bar->GetBadgeRect().IsRectEmpty()) << "no name: no badge";
}

}  // namespace
