// The deal chart's minute buckets and its filter text, and the module view over the quote
// library's test market: the view's chart reads the buckets of the deals its filter lets through.
#include "miratholm/tick/child/ChequeRateBuckets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/web/CHtmlViewWnd.h"
#include "platform/display/display.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

constexpr int kNV = static_cast<int>(0x80000000u);

ChequeDealRecord Deal(int hh, int mm, int ss, int rate, int volume, int id, int kind = 0, int paper = 1, int side = 1,
                      int days = 10) {
  return ChequeDealRecord{hh * 3600 + mm * 60 + ss, rate, volume, id, paper, side, days, kind};
}

struct Bucket {
  unsigned time, volume, rate;
  bool operator==(const Bucket&) const = default;
};
std::vector<Bucket> Of(const ChequeRateBuckets& b) {
  std::vector<Bucket> out;
  for (int i = 0; i < b.Count(); ++i) out.push_back({b.time[i], b.volume[i], b.rate[i]});
  return out;
}
std::ostream& operator<<(std::ostream& o, const Bucket& b) { return o << "{" << b.time << "," << b.volume << "," << b.rate << "}"; }

TEST(ChequeRateBuckets, DealsMinuteByMinuteWithCorrectionsCancellationsAndFilter) {
  const ChequeDealFilter all;
  ChequeDealFilter upTo4;
  ASSERT_TRUE(upTo4.Apply("10,1,30-1,2,3,4-1,2"));
  const unsigned m0901 = 9 * 3600 + 60, m0902 = m0901 + 60, m0905 = 9 * 3600 + 300;
  struct Case {
    const char* what;
    std::vector<ChequeDealRecord> records;
    const ChequeDealFilter* filter;
    std::vector<Bucket> want;
  } cases[] = {
      {"volume-weighted rate of a minute, the first deal included",
       {Deal(9, 1, 10, 100, 3, 1), Deal(9, 1, 50, 200, 1, 2)}, &all, {{m0901, 4, 125}}},
      {"a correction record restates its deal and is not charted itself",
       {Deal(9, 5, 0, 100, 5, 7), Deal(9, 20, 0, 110, 6, 7, 1)}, &all, {{m0905, 6, 110}}},
      {"the later of two corrections wins",
       {Deal(9, 5, 0, 100, 5, 7), Deal(9, 6, 0, 110, 6, 7, 1), Deal(9, 7, 0, 120, 2, 7, 1)}, &all, {{m0905, 2, 120}}},
      {"a cancelled deal and its records are never charted",
       {Deal(9, 5, 0, 100, 5, 8), Deal(9, 6, 0, 100, 5, 8, 2), Deal(9, 5, 30, 90, 1, 9)}, &all, {{m0905, 1, 90}}},
      {"a minute that comes back opens a bucket of its own",
       {Deal(9, 1, 0, 100, 1, 1), Deal(9, 2, 0, 100, 1, 2), Deal(9, 1, 59, 100, 1, 3)}, &all,
       {{m0901, 1, 100}, {m0902, 1, 100}, {m0901, 1, 100}}},
      {"paper class 5, 0 and 6 refused while 1 to 4 pass",
       {Deal(9, 1, 0, 100, 1, 1, 0, 5), Deal(9, 1, 0, 100, 1, 2, 0, 0), Deal(9, 1, 0, 100, 1, 3, 0, 6),
        Deal(9, 1, 0, 100, 2, 4, 0, 4)},
       &upTo4, {{m0901, 2, 100}}},
      {"a tenor past the upper bound refused",
       {Deal(9, 1, 0, 100, 1, 1, 0, 1, 1, 31), Deal(9, 1, 0, 100, 3, 2, 0, 1, 1, 30)}, &upTo4, {{m0901, 3, 100}}},
      {"missing id, time, rate or volume skipped",
       {Deal(9, 1, 0, 100, 1, 0), Deal(9, 1, 0, 100, 1, kNV), Deal(0, 0, 0, 100, 1, 3), Deal(9, 1, 0, 0, 1, 4),
        Deal(9, 1, 0, 100, 0, 5), Deal(9, 1, 0, kNV, 1, 6)},
       &all, {}},
  };
  for (const Case& c : cases) {
    ChequeRateBuckets b;
    b.Build(c.records, *c.filter);
    EXPECT_EQ(Of(b), c.want) << c.what;
  }
}

TEST(ChequeRateBuckets, TurnoverPast32BitsKeepsTheAverageRight) {
  // 3 x 2e6 at rate 1500 and 1e6 at 1600: rate x volume passes 2^31 on every deal.
  ChequeRateBuckets b;
  b.Build({Deal(10, 0, 1, 1500, 2000000, 1), Deal(10, 0, 2, 1500, 2000000, 2), Deal(10, 0, 3, 1500, 2000000, 3),
           Deal(10, 0, 4, 1600, 1000000, 4)},
          ChequeDealFilter());
  ASSERT_EQ(b.Count(), 1);
  EXPECT_EQ(b.rate[0], 1514u);  // (9e9 + 1.6e9) / 7e6, truncated
  EXPECT_EQ(b.volume[0], 7000000u);
  EXPECT_EQ(b.total[0], 7e6);
  int lo = 0, hi = 0;
  ASSERT_TRUE(b.Range(&lo, &hi));
  EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(1514, 1514));
  EXPECT_EQ(std::make_tuple(b.firstRate, b.lowRate, b.highRate), std::make_tuple(1500, 1500, 1600));
}

TEST(ChequeDealFilter, FilterTexts) {
  struct Case {
    const char* text;
    bool taken;
    int low, high;
    int paper[5], side[2];
  } cases[] = {
      {"10,1,30-1,2,3,4-1,2", true, 1, 30, {1, 1, 1, 1, 0}, {1, 1}},
      {"5-1-2", true, -1, -1, {1, 0, 0, 0, 0}, {0, 1}},
      {"10,1,180-1,3,9-7", true, 1, 180, {1, 0, 1, 0, 0}, {0, 0}},
      {"1,2,3", false, 1, 30, {1, 1, 1, 1, 1}, {1, 1}},
      {"10,1,30--1,2", false, 1, 30, {1, 1, 1, 1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    ChequeDealFilter f;
    EXPECT_EQ(f.Apply(c.text), c.taken) << c.text;
    EXPECT_EQ(std::make_pair(f.low, f.high), std::make_pair(c.low, c.high)) << c.text;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.paper[i], c.paper[i]) << c.text << " paper " << i;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(f.side[i], c.side[i]) << c.text << " side " << i;
  }
  ChequeDealFilter open;
  ASSERT_TRUE(open.Apply("0,5-1-1"));  // no upper bound: every tenor from the lower one up
  EXPECT_TRUE(open.DaysInRange(INT_MAX));
  EXPECT_FALSE(open.DaysInRange(4));
}

// The bytes of a one-page print file drawn by draw on the printer's DC; empty without a printer.
std::string PrintPage(const std::string& path, const std::function<void(CDC&)>& draw) {
  CPrintDialog pd(FALSE);
  if (!pd.CreatePrinterDC()) return std::string();
  CDC dc;
  dc.Attach(pd.GetPrinterDC());
  DOCINFO di = {};
  di.cbSize = sizeof di;
  di.lpszDocName = "D";
  di.lpszOutput = path.c_str();
  dc.StartDoc(&di);
  dc.StartPage();
  draw(dc);
  dc.EndPage();
  dc.EndDoc();
  dc.Detach();
  CGdiObject::DeleteTempMap();
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

class DealViewTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("SIRQ.TW", "CP", QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 1, 15000);
    src_.Info(sym_).decimalPt = 4;
    src_.Info(sym_).tradeTime[0] = 9001330;
    for (const char* id : {"ri01.TW", "ri03.TW"})
      src_.Info(src_.AddSymbol(id, id, QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 2, 15000)).decimalPt = 4;
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("dealview", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (view_) view_->DestroyWindow();
    StopAll(nullptr);
  }
  CTickChartChequeRateModuleWnd* Chart() {
    return dynamic_cast<CTickChartChequeRateModuleWnd*>(view_->GetPane().GetModuleChart());
  }
  CHalpTestSource src_;
  int sym_ = 0;
  CTickChartChequeRateBaseModuleWnd* view_ = nullptr;
};

TEST_F(DealViewTest, TheViewsChartDrawsTheBucketsOfTheDealsItsFilterPasses) {
  // Paper 2 at 10 days, paper 5 at 10 days, paper 1 at 90 days. The filter page starts the view
  // at 1 to 30 days, paper classes 1 to 4: only the first deal counts.
  src_.Deal(sym_, 9 * 3600 + 10, 15000, 10, QUOTE_SIDE_ASK, QuoteDealTerms{1, 2, 1, 10, 0});
  src_.Deal(sym_, 9 * 3600 + 20, 15200, 30, QUOTE_SIDE_ASK, QuoteDealTerms{2, 5, 2, 10, 0});
  src_.Deal(sym_, 9 * 3600 + 70, 15400, 50, QUOTE_SIDE_ASK, QuoteDealTerms{3, 1, 1, 90, 0});
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 102));
  view_->OnInitialUpdate();
  Pump();
  CString symbol;
  EXPECT_TRUE(view_->GetActiveSymbol(symbol));
  EXPECT_EQ(symbol, CString("SIRQ.TW"));  // no address: the module's own symbol
  ASSERT_NE(Chart(), nullptr);
  CStockKey* key = Chart()->GetStockKey();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(view_->GetFilterPage().GetFilterText(), CString("10,1,30-1,2,3,4-1,2"));
  EXPECT_EQ(Of(Chart()->GetBuckets()), (std::vector<Bucket>{{9 * 3600, 10, 15000}}));
  CString text("10,1,30-1,2,3,4,5-1,2");
  view_->GetFilterPage().SetFocus();
  view_->SendMessage(kTickFilterMsg, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(Of(Chart()->GetBuckets()), (std::vector<Bucket>{{9 * 3600, 40, 15150}}));
  EXPECT_EQ(::GetFocus(), view_->GetPane().m_hWnd);  // the keys go back to the chart's pane
  // The chart's deal series is the buckets.
  EXPECT_EQ(Chart()->GetTickCurrentIndex(key, TS_TICK), 1);
  EXPECT_EQ(Chart()->GetTickField(key, TS_TICK, 0, SF_PRICE), 15150);
  CString t;
  Chart()->GetTickFieldString(key, TS_TICK, 0, SF_PRICE, t, 0);
  EXPECT_EQ(t, CString("1.5150"));

  text = "10,1,180-1,2,3,4-1,2";
  view_->SendMessage(kTickFilterMsg, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(Of(Chart()->GetBuckets()), (std::vector<Bucket>{{9 * 3600, 10, 15000}, {9 * 3600 + 60, 50, 15400}}));
  // A new record correcting deal 1 rebuilds the day.
  src_.Deal(sym_, 9 * 3600 + 80, 15100, 20, QUOTE_SIDE_ASK, QuoteDealTerms{1, 2, 1, 10, 1});
  Pump();
  EXPECT_EQ(Of(Chart()->GetBuckets()), (std::vector<Bucket>{{9 * 3600, 20, 15100}, {9 * 3600 + 60, 50, 15400}}));
  Chart()->Invalidate();
  Chart()->UpdateWindow();
  Pump();
}

// Printing the deal view writes its filter page and its chart onto the printer's page, scaled
// to the paper: a page with the view is much more than a blank one.
TEST_F(DealViewTest, PrintingWritesTheViewOntoThePage) {
  src_.Deal(sym_, 9 * 3600 + 10, 15000, 10, QUOTE_SIDE_ASK, QuoteDealTerms{1, 2, 1, 10, 0});
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 105));
  view_->OnInitialUpdate();
  Pump();
  const std::string dir = gox::test::MakeTempDir("dealprint");
  auto print = [&](const char* name, bool withView) {
    return PrintPage(dir + "/" + name, [&](CDC& dc) {
      if (withView) view_->OnPrint(&dc, 1, 0, nullptr);
    });
  };
  const std::string blank = print("blank.pdf", false), page = print("view.pdf", true);
  ASSERT_GE(page.size(), 5u);
  EXPECT_EQ(page.substr(0, 5), "%PDF-");
  EXPECT_GT(page.size(), blank.size() + 1000);
  std::filesystem::remove_all(dir);
}

// The deal chart keeps a two-line title band above its areas; a client too low for it has none.
TEST_F(DealViewTest, TheDealChartsTitleBandStandsAboveItsAreas) {
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 106));
  view_->OnInitialUpdate();
  Pump();
  ASSERT_NE(Chart(), nullptr);
  CClientDC dc(Chart());
  RECT client;
  Chart()->GetClientRect(&client);
  const int band = Chart()->CalcTopBand(&dc, client);
  EXPECT_GT(band, 20);
  TickChartLayout l;
  ASSERT_TRUE(Chart()->GetLayout(&l));
  EXPECT_GE(l.chart.top, client.top + band);
  EXPECT_EQ(Chart()->CalcTopBand(&dc, RECT{0, 0, 400, band}), 0);
}

// The inspector reads the minute under the point from the buckets: its rate in four decimals
// and its volumes as counted; left of the plot there are no rows.
TEST_F(DealViewTest, TheInspectorRowsAreTheMinutesBucket) {
  // Face value in dollars; the rows show it in millions.
  src_.Deal(sym_, 9 * 3600 + 10, 15000, 10000000, QUOTE_SIDE_ASK, QuoteDealTerms{1, 2, 1, 10, 0});
  src_.Deal(sym_, 9 * 3600 + 20, 15200, 30000000, QUOTE_SIDE_ASK, QuoteDealTerms{2, 2, 2, 10, 0});
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 107));
  view_->OnInitialUpdate();
  Pump();
  ASSERT_NE(Chart(), nullptr);
  TickChartLayout l;
  ASSERT_TRUE(Chart()->GetLayout(&l));
  std::vector<CTickInspectRow> rows;
  EXPECT_EQ(Chart()->GetInspectorRows(POINT{l.pricePlot.left - 1, l.pricePlot.top + 5}, &rows), 0);
  ASSERT_GE(Chart()->GetInspectorRows(POINT{l.pricePlot.right - 2, l.pricePlot.top + 5}, &rows), 5);
  auto value = [&](UINT id) {
    CString label;
    label.LoadString(id);
    for (const CTickInspectRow& r : rows)
      if (r.label == label) return r.value;
    return CString("(none)");
  };
  EXPECT_EQ(value(39122), CString("09:00"));
  EXPECT_EQ(value(39001), CString("1.5150"));
  ASSERT_NE(Chart()->GetVolumeMode(), 0);
  EXPECT_EQ(value(39006), CString("40"));
  EXPECT_EQ(value(39126), CString("+40"));
}

// The traded-rate view shows the data date of its chart as soon as the chart is painted, not
// only at the symbol's next deal.
TEST_F(DealViewTest, TheTradedRateViewShowsTheDataDateAtOnce) {
  src_.Info(src_.AddSymbol("rit01.TW", "rit01", QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 2, 15000)).decimalPt = 4;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  auto* view = new CTickChartChequeSymbolRateBaseModuleWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 108));
  view->OnInitialUpdate();
  Pump();
  view->GetPane().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  CWnd* date = view->GetPanel().GetDlgItem(IDC_OPTBAR_DATE);
  ASSERT_NE(date, nullptr);
  CString text;
  date->GetWindowText(text);
  EXPECT_NE(text.Find("2025/03/10"), -1) << text.GetString();
  view->DestroyWindow();
}

// A saved link of the deal view keeps the page's filter text as its parameter.
TEST_F(DealViewTest, ASavedLinkKeepsTheFilterText) {
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 109));
  view_->OnInitialUpdate();
  Pump();
  view_->GetFilterPage().SetFilterTexts("10,1,90", "1,3", "2");
  CString param;
  EXPECT_TRUE(view_->GetLinkParam(param));
  EXPECT_EQ(param, CString("10,1,90-1,3-2"));
}

// A wheel over the view goes to its chart pane once: one the pane leaves comes back up to the
// view, which does not hand it down again (it went back and forth until the stack ran out).
TEST_F(DealViewTest, AWheelThePaneLeavesIsNotHandedDownAgain) {
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 114));
  view_->OnInitialUpdate();
  Pump();
  for (short delta : {120, -120, 0}) {
    view_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    view_->GetPane().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    EXPECT_TRUE(::IsWindow(view_->GetPane().m_hWnd)) << delta;
  }
}

// The deal view's filter page stands in the top third of the view, the chart pane in the rest,
// at any size and after the font commands (which still reach the page's own text).
TEST_F(DealViewTest, TheFilterPageTakesTheTopThirdWhateverItsFont) {
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 113));
  view_->OnInitialUpdate();
  Pump();
  auto height = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r.Height();
  };
  const int size = view_->GetFilterPage().GetFontSize();
  view_->SendMessage(WM_COMMAND, 6105, 0);
  view_->SendMessage(WM_COMMAND, 6105, 0);
  // The page keeps the top third whatever its font; the chart pane takes the rest.
  EXPECT_EQ(height(view_->GetFilterPage()), 500 / 3);
  EXPECT_EQ(height(view_->GetPane()), 500 - 500 / 3);
  const struct {
    int client, page, pane;
  } cases[] = {{300, 100, 200}, {301, 100, 201}, {2, 0, 2}};
  for (const auto& c : cases) {
    view_->MoveWindow(0, 0, 800, c.client, TRUE);
    EXPECT_EQ(height(view_->GetFilterPage()), c.page) << c.client;
    EXPECT_EQ(height(view_->GetPane()), c.pane) << c.client;
  }
  // The page's own text grows with it, and the default size comes back on 6107.
  EXPECT_GT(view_->GetFilterPage().GetFontSize(), size);
  view_->GetFilterPage().SendMessage(WM_COMMAND, 6107, 0);
  EXPECT_EQ(size, view_->GetFilterPage().GetFontSize());
}

// The underwritten-rate view prints its header and footer on a page that asks for page numbers,
// and its button bar above the chart: more than the chart pane alone.
TEST_F(DealViewTest, TheUnderwrittenRateViewPrintsItsHeaderAndItsBar) {
  auto* view = new CTickChartChequeAccRateBaseModuleWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 114));
  view->OnInitialUpdate();
  Pump();
  const std::string dir = gox::test::MakeTempDir("rateprint");
  CPrintInfo info;
  info.SetMaxPage(1);
  info.m_nCurPage = 1;
  const std::string plain = PrintPage(dir + "/plain.pdf", [&](CDC& dc) { view->OnPrint(&dc, 1, 0, nullptr); });
  const std::string headed = PrintPage(dir + "/headed.pdf", [&](CDC& dc) { view->OnPrint(&dc, 1, 0, &info); });
  RECT rc;
  view->GetClientRect(&rc);
  const std::string pane = PrintPage(dir + "/pane.pdf", [&](CDC& dc) {
    const int s = CHtmlViewWnd::PrintScale(rc.right, rc.bottom, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(rc.right, rc.bottom);
    dc.SetViewportExt(rc.right * s, rc.bottom * s);
    view->GetPane().Paint(&dc, s);
  });
  ASSERT_FALSE(plain.empty());
  EXPECT_GT(headed.size(), plain.size() + 200);
  EXPECT_GT(plain.size(), pane.size() + 200);
  std::filesystem::remove_all(dir);
  view->DestroyWindow();
}

// Settings that have no font size yet are checked before the button bar takes its fonts, so
// the bar is measured in a real size.
TEST_F(DealViewTest, TheButtonBarsFontsComeFromCheckedSettings) {
  auto* view = new CTickChartChequeAccRateBaseModuleWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 115));
  view->OnInitialUpdate();
  Pump();
  CTickModeData* settings = view->GetPane().GetTickModeData();
  ASSERT_NE(settings, nullptr);
  settings->SetFontSize(0);
  ASSERT_NE(view->GetRadioBarFont(FALSE), nullptr);
  EXPECT_GT(settings->GetFontSize(), 0);
  view->DestroyWindow();
}

TEST(RateViews, TenorSymbolsAreFoundWithoutRegardToCase) {
  EXPECT_EQ(FindRateSymbolIndex(kTradedRateSymbols, "RIT06.TW"), 2);
  EXPECT_EQ(FindRateSymbolIndex(kAcceptedRateSymbols, "ri03.tw"), 1);
  EXPECT_EQ(FindRateSymbolIndex(kAcceptedRateSymbols, "rit03.TW"), 5);
  EXPECT_EQ(FindRateSymbolIndex(kAcceptedRateSymbols, ""), 5);
}

TEST_F(DealViewTest, TheTenorButtonsSwitchTheRateChartAndShowItsDataDate) {
  // With the frame's data inspector chosen, a tenor button hands the keys to the chart pane.
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  tools.SelectTool(13);
  auto* view = new CTickChartChequeAccRateBaseModuleWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 103));
  view->OnInitialUpdate();
  Pump();
  CString symbol;
  view->GetActiveSymbol(symbol);
  EXPECT_EQ(symbol, CString("ri01.tw"));
  EXPECT_EQ(view->GetButtonBar().GetSelection(), 0);
  view->GetButtonBar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIOBAR_FIRST + 1, BN_CLICKED), 0);
  Pump();
  view->GetActiveSymbol(symbol);
  EXPECT_EQ(symbol, CString("ri03.tw"));
  EXPECT_EQ(::GetFocus(), view->GetPane().m_hWnd);
  auto* chart = dynamic_cast<CTickChartChequeAccRateModuleWnd*>(view->GetPane().GetModuleChart());
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->GetStockKey(), nullptr);
  CString id;
  chart->GetStockKey()->GetID(id);
  EXPECT_EQ(id, CString("ri03.TW"));
  EXPECT_EQ(chart->GetDataDate(), CString("2025/03/10"));
  // A saved link keeps the tenor chosen.
  CString query;
  EXPECT_TRUE(view->GetLinkQuery(query));
  EXPECT_EQ(query, CString("ri03.tw"));
  // The underwritten rates follow the label setting.
  view->GetPane().GetTickModeData()->SetYLabel(2);
  EXPECT_GE(chart->PriceLabelText(chart->GetStockKey(), 15500).Find('%'), 0);
  // A click on the chart gives the keys to its pane.
  view->GetButtonBar().SetFocus();
  chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  EXPECT_EQ(::GetFocus(), view->GetPane().m_hWnd);
  view->DestroyWindow();  // the view deletes itself
}

// A rate range whose reference lies outside it: labels from the bottom in equal whole steps,
// none closer than a label line to the one below or to the top, the top always last.
TEST(RateViews, TheEvenGridOfARateRange) {
  struct Case {
    int low, high, step, bottom;
    std::vector<int> want;
  } cases[] = {{14000, 15000, 10, 301, {14000, 14120, 14240, 14360, 14480, 14600, 14720, 14840, 15000}},
               {14000, 15000, 10, 41, {14000, 14500, 15000}},
               {14000, 15000, 10, 25, {14000, 15000}},
               {15000, 15000, 10, 301, {}},
               {14000, 15000, 0, 301, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(c.want, ChequeRateEvenGrid(c.low, c.high, c.step, 0, c.bottom, 12)) << c.low << ".." << c.high << " in " << c.bottom;
  // The labels read in three decimals, the tooltips' rates in four.
  EXPECT_EQ(CString("1.5500"), FormatRateText(15500, 4, FALSE));
  EXPECT_EQ(CString("+0.0025"), FormatRateText(25, 4, TRUE));
  EXPECT_EQ(CString("-0.0025"), FormatRateText(-25, 4, TRUE));
  EXPECT_EQ(CString("--"), FormatRateText(kNV, 4, TRUE));
  EXPECT_EQ(CString("--"), FormatRateText(-25, 4, FALSE));
}

// The module charts take the tick chart's tools: a tool needs the chart's low kind bit, and a
// tool of one chart class only that class.
TEST(RateViews, ToolsOfTheTickChartsKind) {
  struct Case {
    int mask;
    BOOL fits;
  } cases[] = {{0x3006, FALSE}, {0x3007, TRUE}, {0x3417, TRUE}, {0x2003, FALSE}, {0x1001, TRUE}, {0x0401, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(c.fits, TickToolMaskFits(c.mask, kPaneKindTick)) << std::hex << c.mask;
}

// The plain module view (kind 0), made by its runtime class: a one-chart pane of the plain module
// chart that sets no symbol of the module's own; its chart takes the tools inside the view.
TEST_F(DealViewTest, ThePlainModuleViewHostsThePlainChart) {
  auto* view = static_cast<CTickChartBaseModuleWnd*>(RUNTIME_CLASS(CTickChartBaseModuleWnd)->CreateObject());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 112));
  view->OnInitialUpdate();
  Pump();
  EXPECT_EQ(0, view->GetPane().GetModuleKind());
  // One chart without indicator: no indicator shown.
  EXPECT_EQ(0, view->GetPane().GetTickModeData()->GetStoredShowInd());
  CString symbol;
  view->GetActiveSymbol(symbol);
  EXPECT_EQ(symbol, view->GetPane().GetModuleSymbol());  // no address: the settings' symbol
  // The view takes the wheel (handing it to the pane) and answers the tools' switch.
  EXPECT_TRUE(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 1), 0));
  EXPECT_EQ(1, view->SendMessage(0x603, 0, 0));
  // No module symbol: the pane's own choice for a pane without one.
  EXPECT_NE(CString(CTickChartPaneModuleWnd::kDealSymbol), symbol);
  EXPECT_NE(CString(kTradedRateSymbols[0]), symbol);
  EXPECT_EQ(RUNTIME_CLASS(CTickChartModuleWnd), view->GetPane().GetChildWndClass(1));
  EXPECT_EQ(nullptr, view->GetPane().GetChildWndClass(2));
  view->GetPane().ChangeModuleSymbol("SIRQ.TW");
  Pump();
  auto* chart = dynamic_cast<CTickChartModuleWnd*>(view->GetPane().GetModuleChart());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->AcceptsDrawingTools());
  EXPECT_TRUE(chart->IsHostViewReady());
  view->ShowWindow(SW_HIDE);
  EXPECT_FALSE(chart->IsHostViewReady());
  view->DestroyWindow();
}

// The deal chart's tool anchors are its minute buckets, and its tooltip is the bucket's.
TEST_F(DealViewTest, TheDealChartsAnchorsAndTooltipAreTheBuckets) {
  src_.Deal(sym_, 9 * 3600 + 10, 15000, 10, QUOTE_SIDE_ASK, QuoteDealTerms{1, 2, 1, 10, 0});
  src_.Deal(sym_, 9 * 3600 + 80, 15200, 30, QUOTE_SIDE_ASK, QuoteDealTerms{2, 2, 2, 10, 0});
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 110));
  view_->OnInitialUpdate();
  Pump();
  ASSERT_NE(Chart(), nullptr);
  ASSERT_EQ(2, Chart()->GetBuckets().Count());
  TickChartLayout l;
  ASSERT_TRUE(Chart()->GetLayout(&l));
  POINT right = {l.pricePlot.right - 2, (l.pricePlot.top + l.pricePlot.bottom) / 2};
  CToolChartPos pos;
  ASSERT_TRUE(Chart()->PointToAnchor(0, &right, &pos));
  EXPECT_EQ(1, pos.nTime);
  EXPECT_EQ(15200, pos.anBarValue[3]);
  EXPECT_TRUE(Chart()->IsAnchorAtLastBar(0, pos.nDate, pos.nTime));
  CString tip;
  ASSERT_TRUE(Chart()->FormatToolTipText(0, pos, &tip));
  EXPECT_NE(-1, tip.Find("09:01")) << tip.GetString();
  EXPECT_NE(-1, tip.Find("1.5200")) << tip.GetString();
  EXPECT_NE(-1, tip.Find("1.5000")) << tip.GetString();  // the day's first deal
  pos.nTime = 2;
  EXPECT_FALSE(Chart()->FormatToolTipText(0, pos, &tip));
}

// The traded-rate chart of a range that misses its reference labels it evenly in three
// decimals; the view's font commands go to its pane and its panel follows.
TEST_F(DealViewTest, TheRateChartsGridAndTheViewsFonts) {
  const int rit = src_.AddSymbol("rit01.TW", "rit01", QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 2, 15000);
  src_.Info(rit).decimalPt = 4;
  src_.Info(rit).tradeTime[0] = 9001330;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 10; ++i) src_.Deal(rit, 9 * 3600 + 60 * i, 15500 + 50 * i, 5);
  // The day's band starts above the reference: the scale, which takes the reference in, is
  // held inside the band and misses it.
  src_.ChangeSnapshot(rit, QUOTE_CHANGED_QUOTE, [](QuoteSnapshot& q) {
    q.upperLimit = 16500;
    q.lowerLimit = 15400;
  });
  Pump();
  auto* view = new CTickChartChequeSymbolRateBaseModuleWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 111));
  view->OnInitialUpdate();
  Pump();
  auto* chart = dynamic_cast<CTickChartChequeSymbolRateModuleWnd*>(view->GetPane().GetModuleChart());
  ASSERT_NE(chart, nullptr);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(3, TickPricePosition(chart->GetReferencePrice(key), chart->GetPriceTop(), chart->GetPriceBottom()));
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  int labels[10];
  ASSERT_TRUE(chart->FillPriceGrid(nullptr, l.pricePlot, 12, labels));
  EXPECT_EQ(chart->GetPriceBottom(), labels[0]);
  int last = 0;
  while (last + 1 < 10 && labels[last + 1] != kNV) ++last;
  EXPECT_EQ(chart->GetPriceTop(), labels[last]);
  EXPECT_EQ(CString("1.550"), chart->FormatPriceLabel(key, 15500));
  // The traded rates stay rates with the change-ratio labels chosen.
  view->GetPane().GetTickModeData()->SetYLabel(2);
  EXPECT_EQ(CString("1.550"), chart->PriceLabelText(key, 15500));
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/rate-chart.png").c_str()));
  }
  CToolChartPos pos;
  pos.nTime = 9;
  CString tip;
  ASSERT_TRUE(chart->FormatToolTipText(0, pos, &tip));
  EXPECT_NE(-1, tip.Find("1.5950")) << tip.GetString();

  const int size = view->GetPane().GetTickModeData()->GetFontSize();
  CFontSetting fresh;
  fresh.ResetFontSize();
  EXPECT_EQ(fresh.FontSize(), view->GetFontSetting().FontSize());  // the application's size
  view->GetFontSetting().SetFontSize(12);
  const int panelSize = 12;
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_GT(view->GetPane().GetTickModeData()->GetFontSize(), size);
  EXPECT_GT(view->GetFontSetting().FontSize(), panelSize);
  view->SendMessage(WM_COMMAND, 6106, 0);
  EXPECT_EQ(size, view->GetPane().GetTickModeData()->GetFontSize());
  EXPECT_EQ(panelSize, view->GetFontSetting().FontSize());
  view->SendMessage(WM_COMMAND, 6105, 0);
  view->SendMessage(WM_COMMAND, 6107, 0);
  EXPECT_EQ(fresh.FontSize(), view->GetFontSetting().FontSize());
  view->DestroyWindow();
}

// The scale classes the rate chart leaves bare: an index-like symbol whose reference lies
// outside the range, and a many-decimal one whose reference lies inside it.
class BareRateGridTest : public DealViewTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BareRateGridTest, TheRateChartLeavesTheAxisBare) {
  const auto [type, first] = GetParam();
  const int rit = src_.AddSymbol("rit01.TW", "rit01", QUOTE_EXCH_TSE, type, 2, 15000);
  src_.Info(rit).decimalPt = 4;
  src_.Info(rit).tradeTime[0] = 9001330;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 10; ++i) src_.Deal(rit, 9 * 3600 + 60 * i, first + 25 * i, 5);
  // A band above the reference holds the scale off it; one around it keeps it inside.
  const bool above = type == QUOTE_TYPE_INDEX;
  src_.ChangeSnapshot(rit, QUOTE_CHANGED_QUOTE, [above](QuoteSnapshot& q) {
    q.upperLimit = above ? 16500 : 16000;
    q.lowerLimit = above ? 15400 : 14000;
  });
  Pump();
  auto* view = new CTickChartChequeSymbolRateBaseModuleWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 111));
  view->OnInitialUpdate();
  Pump();
  auto* chart = dynamic_cast<CTickChartChequeSymbolRateModuleWnd*>(view->GetPane().GetModuleChart());
  ASSERT_NE(chart, nullptr);
  CStockKey* key = chart->GetStockKey();
  ASSERT_NE(key, nullptr);
  const BOOL outside = TickPricePosition(chart->GetReferencePrice(key), chart->GetPriceTop(), chart->GetPriceBottom()) == 3;
  ASSERT_EQ(type == QUOTE_TYPE_INDEX, !!outside);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  int labels[10];
  ASSERT_TRUE(chart->FillPriceGrid(nullptr, l.pricePlot, 12, labels));
  for (int v : labels) EXPECT_EQ(kNV, v);
  view->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Classes, BareRateGridTest,
                         ::testing::Values(std::make_pair(static_cast<int>(QUOTE_TYPE_INDEX), 15500),
                                           std::make_pair(static_cast<int>(QUOTE_TYPE_CNSTOCK), 14900)));

}  // namespace

// The deal chart's periods: the morning held at 12:00, then stretched by half hours as deals come
// after it, up to the period's end and its extra minutes.
TEST(ChequeRateSessions, TheFirstPeriodFollowsTheDeals) {
  const int times[4] = {9001330, 14001500, 0, 0};
  const TickSessionTable base = ChequeRateSessions(times, 7);
  ASSERT_EQ(2, base.Count());
  EXPECT_EQ(32400u, base.starts[0]);
  EXPECT_EQ(43200u, base.ends[0]);
  EXPECT_EQ(50400u, base.starts[1]);
  EXPECT_EQ(54420u, base.ends[1]);
  struct Case {
    unsigned last, end;
  } cases[] = {{0, 43200}, {43199, 43200}, {43500, 45000}, {48000, 48600}, {48660, 49020}, {80000, 49020}};
  for (const Case& c : cases) {
    TickSessionTable s = base;
    FitFirstChequeSession(&s, times, 7, c.last);
    EXPECT_EQ(c.end, s.ends[0]) << c.last;
    EXPECT_EQ(54420u, s.ends[1]);
  }
  // A single period keeps its extra minutes; a morning that ends by noon is not stretched.
  const int one[4] = {9001130, 0, 0, 0};
  TickSessionTable s = ChequeRateSessions(one, 7);
  ASSERT_EQ(1, s.Count());
  EXPECT_EQ(41820u, s.ends[0]);
  FitFirstChequeSession(&s, one, 7, 50000);
  EXPECT_EQ(41820u, s.ends[0]);
  const int none[4] = {0, 0, 0, 0};
  EXPECT_EQ(0, ChequeRateSessions(none, 7).Count());
}

// The deal chart's reference is the middle of its minutes' rates, not the quote's: the value
// axis spans the minutes around it and the reference line lies inside; without an accepted deal
// there is none. A click on the chart hands the keys to its pane.
TEST_F(DealViewTest, TheDealChartsReferenceIsTheMiddleOfItsMinutes) {
  src_.Deal(sym_, 9 * 3600 + 10, 15600, 10, QUOTE_SIDE_ASK, QuoteDealTerms{1, 2, 1, 10, 0});
  src_.Deal(sym_, 9 * 3600 + 70, 16000, 10, QUOTE_SIDE_ASK, QuoteDealTerms{2, 2, 1, 10, 0});
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 102));
  view_->OnInitialUpdate();
  Pump();
  ASSERT_NE(Chart(), nullptr);
  CStockKey* key = Chart()->GetStockKey();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(15800, Chart()->GetReferencePrice(key));
  EXPECT_LE(Chart()->GetPriceBottom(), 15600);
  EXPECT_GE(Chart()->GetPriceTop(), 16000);
  EXPECT_GT(Chart()->GetPriceBottom(), 15000);  // the quote's reference is not on the axis
  EXPECT_NE(3, TickPricePosition(15800, Chart()->GetPriceTop(), Chart()->GetPriceBottom()));
  // A click on the chart gives the keys back to its pane.
  view_->GetFilterPage().SetFocus();
  Chart()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  Chart()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  EXPECT_EQ(::GetFocus(), view_->GetPane().m_hWnd);
  CString text("10,1,30-3-1,2");  // no deal of paper class 3
  view_->SendMessage(kTickFilterMsg, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(0, Chart()->GetBuckets().Count());
  EXPECT_EQ(kNV, Chart()->GetReferencePrice(key));
}

// The rate line runs from the lead-in's end straight to the first minute, in the pen of that
// minute's rate against the reference (here falling), and on to the next minute rising.
TEST_F(DealViewTest, TheRateLineLeavesTheLeadInTowardsTheFirstMinute) {
  src_.Deal(sym_, 10 * 3600 + 10, 15000, 10, QUOTE_SIDE_ASK, QuoteDealTerms{1, 2, 1, 10, 0});
  src_.Deal(sym_, 10 * 3600 + 70, 15600, 10, QUOTE_SIDE_ASK, QuoteDealTerms{2, 2, 1, 10, 0});
  view_ = new CTickChartChequeRateBaseModuleWnd;
  ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 114));
  view_->OnInitialUpdate();
  Pump();
  ASSERT_NE(Chart(), nullptr);
  ASSERT_NE(Chart()->GetTickModeData(), nullptr);
  ASSERT_NE(Chart()->GetColorScheme(), nullptr);
  Chart()->GetTickModeData()->SetLineColor(2);  // pens by direction
  RECT client;
  Chart()->GetClientRect(&client);
  CClientDC screen(Chart());
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(&screen, client.right, client.bottom));
  CBitmap* old = dc.SelectObject(&bm);
  Chart()->DrawBackground(&dc, 1);
  const COLORREF up = Chart()->GetColorScheme()->GetColor(76), down = Chart()->GetColorScheme()->GetColor(77);
  ASSERT_NE(up, down);
  TickChartLayout l;
  ASSERT_TRUE(Chart()->GetLayout(&l));
  int firstUp = INT_MAX, firstDown = INT_MAX;
  for (int y = l.pricePlot.top + 1; y < l.pricePlot.bottom - 1; ++y)
    for (int x = l.pricePlot.left + 1; x < l.pricePlot.right - 1; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      if (c == up) firstUp = std::min(firstUp, x);
      if (c == down) firstDown = std::min(firstDown, x);
    }
  dc.SelectObject(old);
  ASSERT_NE(firstUp, INT_MAX);
  // The falling line starts at the lead-in's end, an hour of the axis left of the first minute.
  EXPECT_LT(firstDown + 50, firstUp);
}

// The rate charts' inspector: no average-price row; the minute of the deal and its volume only
// on the underwritten rates.
TEST_F(DealViewTest, TheRateChartsInspectorRows) {
  const int traded = src_.AddSymbol("rit01.TW", "rit01", QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 2, 15000);
  src_.Info(traded).decimalPt = 4;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  const int accepted = sym_ + 1;  // ri01.TW, added right after the deal symbol
  for (int sym : {traded, accepted})
    for (int i = 0; i < 5; ++i) src_.Deal(sym, 9 * 3600 + 60 * i + 10, 15000 + 10 * i, 5 + i);
  Pump();
  struct Case {
    CTickChartBaseModuleWnd* view;
    bool minuteRows;
  } const cases[] = {{new CTickChartChequeSymbolRateBaseModuleWnd, false}, {new CTickChartChequeAccRateBaseModuleWnd, true}};
  auto has = [](const std::vector<CTickInspectRow>& rows, UINT id) {
    CString label;
    label.LoadString(id);
    return std::any_of(rows.begin(), rows.end(), [&](const CTickInspectRow& r) { return r.label == label; });
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 109));
    c.view->OnInitialUpdate();
    Pump();
    c.view->GetPane().GetTickModeData()->SetShowAvgLine(1);
    auto* chart = dynamic_cast<CTickChartChequeSymbolRateModuleWnd*>(c.view->GetPane().GetModuleChart());
    ASSERT_NE(chart, nullptr);
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    std::vector<CTickInspectRow> rows;
    ASSERT_GE(chart->GetInspectorRows(POINT{l.pricePlot.left + 3, l.pricePlot.top + 5}, &rows), 5);
    EXPECT_TRUE(has(rows, 39001));
    EXPECT_FALSE(has(rows, 40006)) << c.minuteRows;
    EXPECT_EQ(has(rows, 39125), c.minuteRows);
    EXPECT_EQ(has(rows, 39126), c.minuteRows);
    c.view->DestroyWindow();
  }
}

// A module chart that is hidden or shown leaves no tool half drawn: the frame's tools go back to
// the pointer.
TEST_F(DealViewTest, AModuleChartShownOrHiddenPutsTheToolsBackToThePointer) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  auto* view = static_cast<CTickChartBaseModuleWnd*>(RUNTIME_CLASS(CTickChartBaseModuleWnd)->CreateObject());
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 113));
  view->OnInitialUpdate();
  view->GetPane().ChangeModuleSymbol("SIRQ.TW");
  Pump();
  auto* chart = dynamic_cast<CTickChartModuleWnd*>(view->GetPane().GetModuleChart());
  ASSERT_NE(chart, nullptr);
  for (int show : {SW_HIDE, SW_SHOW}) {
    ASSERT_TRUE(tools.SelectTool(2));
    ASSERT_EQ(2, tools.GetCurrentToolType());
    chart->ShowWindow(show);
    EXPECT_EQ(0, tools.GetCurrentToolType()) << show;
  }
  view->DestroyWindow();
}

// The traded-rate view fits a page leaving 300 pixels of the paper's height or 400 of its width,
// whichever side limits it, and never prints below the view's own size.
TEST(TradedRateViewPrintScale, LeavesItsOwnMargins) {
  const struct {
    int cx, cy, horz, vert, scale;
  } cases[] = {
      {100, 100, 5000, 1000, 7},  // the height limits: (1000 - 300) / 100
      {100, 100, 1000, 5000, 6},  // the width limits: (1000 - 400) / 100
      {1000, 1000, 500, 500, 1},  // a page smaller than the view
      {0, 100, 5000, 5000, 1},    // no client area
  };
  for (const auto& c : cases)
    EXPECT_EQ(CTickChartChequeSymbolRateBaseModuleWnd::PrintScale(c.cx, c.cy, c.horz, c.vert), c.scale)
        << c.cx << "x" << c.cy << " on " << c.horz << "x" << c.vert;
}
