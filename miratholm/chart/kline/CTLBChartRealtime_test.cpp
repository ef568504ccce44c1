// Today's bar of the three-line-break chart as the quote gives it: a bid-quoted symbol's day
// closes at its bid.
#include <map>

#include "miratholm/chart/kline/KChartPaneFixture_test.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "platform/mfc/CToolTipCtrl.h"

TEST_F(KChartPaneTest, TheThreeLineBreakDayOfABidQuotedSymbolClosesAtItsBid) {
  const int sym = src_.AddSymbol("991.TW", "991.TW", QUOTE_EXCH_TSE, QUOTE_TYPE_CNSTOCK, 1, 1000);
  std::vector<QuoteBar> rise = Days(40);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
  src_.SetHistory(sym, QUOTE_FREQ_DAY, rise);
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) {
    s.SetSymbolID("991.TW", TRUE, FALSE);
    s.SetChartTypeAll(6);
  });
  src_.Book(sym, 1100, 3, 1210, 4);
  Deal(sym, 32400, 1200);
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  ASSERT_GT(m.GetLineCount(), 0);
  EXPECT_EQ(1100.0, m.GetLine(m.GetLineCount() - 1).GetValue(0)) << "the bid, not the last deal";
}

// Each new minute line takes one of the empty slots right of the newest line, so the view stands
// still; once they are used up the chart keeps three again.
TEST_F(KChartPaneTest, NewMinuteLinesUseUpTheThreeLineBreakChartsReserveThenItStartsAgain) {
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(120, 1000));
  Start();
  Deal(sym_, 32410, 1000);
  Open(2, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  ASSERT_EQ(3, tlb->GetReserve());
  std::vector<int> reserves;
  int lines = tlb->GetModel().GetLineCount();
  for (int i = 1; i <= 12 && reserves.size() < 5; ++i) {
    const int last = tlb->GetLastLine();
    Deal(sym_, 32405 + 60 * i, 1000 + 10 * i);
    const int now = tlb->GetModel().GetLineCount();
    if (now == lines + 1) {
      reserves.push_back(tlb->GetReserve());
      if (tlb->GetReserve() > 0 && tlb->GetTotal() > tlb->GetSlots()) {
        EXPECT_EQ(last, tlb->GetLastLine()) << i;
      }
    }
    lines = now;
  }
  EXPECT_EQ((std::vector<int>{2, 1, 0, 3, 2}), reserves);
}

// The chart lays out the titles of the frequency's overlays inside its main area, the averages on
// the first line, and again after settings that show a band.
TEST_F(KChartPaneTest, TheThreeLineBreakChartLaysOutItsOverlaysTitles) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  CKChartModeData* settings = pane_->GetKChartModeData();
  ASSERT_NE(nullptr, settings);
  int averages = 0;
  for (int i = 0; i < 6; ++i) averages += settings->GetMainSetting(8)->IsMAShown(i) ? 1 : 0;
  ASSERT_GT(averages, 0);
  ASSERT_EQ(static_cast<size_t>(averages), m.GetMainIndicators().size());
  const RECT main = tlb->GetMainRect(), t = m.GetTitleRect(0);
  EXPECT_EQ(main.left + 2, t.left);
  EXPECT_EQ(main.top + 2, t.top);
  EXPECT_GT(t.right, t.left);
  const int oneLine = t.bottom - t.top;

  settings->GetMainSetting(8)->SetBBandShown(TRUE);
  tlb->OnIndicatorChanged();
  Pump();
  ASSERT_EQ(static_cast<size_t>(averages + 1), m.GetMainIndicators().size());
  EXPECT_GT(m.GetTitleRect(0).bottom - m.GetTitleRect(0).top, oneLine + 2) << "the band starts a second line";
}

// A settings change takes back the server series the sub-chart slots named and registers those
// they name now, once each however often the settings change.
TEST_F(KChartPaneTest, TheThreeLineBreakChartRegistersItsSlotsSeriesAroundASettingsChange) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  ASSERT_NE(nullptr, dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd()));
  CKChartModeData* live = pane_->GetKChartModeData();
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  for (const int kind : {11, 11, 1001}) {  // kind 11 reads data type 8
    CKChartModeData edited;
    edited.CopyBaseFrom(live);
    edited.AssignFrom(*live);
    edited.GetSubChartSetting(8, 1)->SetKind(1, kind);
    edited.SetLineWidth(live->GetLineWidth() == 1 ? 2 : 1);
    pane_->ApplyModeData(live, &edited);
    Pump();
    ASSERT_NE(nullptr, dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd()));
    EXPECT_EQ(kind == 11 ? 1 : 0, key->GetTADataTypeCount(8, 8, "")) << kind;
  }
}

// A full view gives every line a slot of exactly the zoom's line width, the pixels left over kept
// free half at each side, so the lines fill the chart's width.
TEST_F(KChartPaneTest, TheThreeLineBreakSlotsAreOneLineWidthWide) {
  std::vector<QuoteBar> rise = Days(300);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + 2 * static_cast<int>(i));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, rise);
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const int lw = pane_->GetKChartModeData()->GetBarWidth(), slots = tlb->GetSlots();
  ASSERT_GT(tlb->GetModel().GetLineCount(), slots);
  const RECT main = tlb->GetMainRect();
  const int spare = (main.right - main.left) - lw * slots - 2;
  ASSERT_GE(spare, 0);
  ASSERT_LT(spare, lw);
  const int left = main.left + 1 + spare / 2, y = (main.top + main.bottom) / 2;
  for (const int k : {0, slots / 2, slots - 4}) {
    ASSERT_TRUE(tlb->SetCursorAt(CPoint(left + lw * k + lw / 2, y)) || tlb->GetCursorLine() >= 0) << k;
    EXPECT_EQ(tlb->GetFirstLine() + k, tlb->GetCursorLine()) << k;
  }
}

// A change of the symbol's past bars of another frequency does not reach the chart: a user who
// scrolled back stays where he is; a change of the bars the chart draws from reloads it at the
// newest line.
TEST_F(KChartPaneTest, OnlyAChangeOfTheChartsOwnHistoryReachesTheChart) {
  std::vector<QuoteBar> rise = Days(150);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, rise);
  Start();
  Open(8, 400, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const int newest = tlb->GetFirstLine();
  ASSERT_GT(newest, 20);
  tlb->ScrollLines(-10);
  const int back = tlb->GetFirstLine();
  ASSERT_LT(back, newest);
  CString id;
  tlb->GetStockKey()->GetID(id);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol(id);
  rec.SetInt16(20, QUOTE_FREQ_MIN1);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_HISTDATACHANGE, reinterpret_cast<LPARAM>(&rec));
  Pump();
  EXPECT_EQ(back, tlb->GetFirstLine());
  rec.SetInt16(20, QUOTE_FREQ_DAY);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_HISTDATACHANGE, reinterpret_cast<LPARAM>(&rec));
  Pump();
  EXPECT_EQ(newest, tlb->GetFirstLine());
}

// The value labels are written from the value column's left edge, and they run on to the
// column's bottom, which lies beside the time axis below the main area.
TEST_F(KChartPaneTest, TheThreeLineBreakValueLabelsStartAtTheValueColumnsEdge) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  ASSERT_FALSE(tlb->GetModel().GetValueLabels().empty());
  RECT client;
  tlb->GetClientRect(&client);
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
  CBitmap* old = dc.SelectObject(&bm);
  tlb->DrawChart(&dc, client);
  const RECT scale = tlb->GetScaleRect(), main = tlb->GetMainRect();
  ASSERT_GT(scale.right - scale.left, 8);
  const COLORREF back = dc.GetPixel(scale.right - 1, scale.bottom - 1);
  int left = scale.right;
  for (int y = main.top; y < main.bottom; ++y)
    for (int x = scale.left; x < scale.right; ++x)
      if (dc.GetPixel(x, y) != back) left = std::min(left, x);
  dc.SelectObject(old);
  EXPECT_LT(left, scale.left + 3) << "the first digit stands at the column's edge";
}

namespace {

struct TipAlertBar : IAlertInspectSink, IQuoteAlertBarSource {
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override {}
  void Show(BOOL) override {}
  void ClearList() override {}
  void SetSymbol(const CString&) override {}
  CString GetSymbol() override { return CString(); }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  IAlertInspectSink* GetAlertBar(CWnd*) override { return this; }
};

}  // namespace

// The tip over the symbol's alert mark goes when the mouse leaves the chart; it would stay up
// over whatever the mouse went to.
TEST_F(KChartPaneTest, TheThreeLineBreakAlertTipGoesWhenTheMouseLeaves) {
  alertmarktest::AlertList alerts;
  TipAlertBar bar;
  SetQuoteAlertBarSource(&bar);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  struct Cleanup {
    ~Cleanup() {
      FiniKelvoSymbolAlertMgr();
      SetQuoteAlertBarSource(nullptr);
    }
  } cleanup;
  alerts.Fire("2330.TW", 1, 1);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  tlb->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const RECT m = tlb->GetAlertItem().rect;
  ASSERT_LT(m.left, m.right);
  CToolTipCtrl* tip = tlb->GetAlertTip();
  ASSERT_NE(nullptr, tip);
  // (Checked at once: the headless cursor stands outside, so the leave notice follows soon.)
  tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((m.left + m.right) / 2, (m.top + m.bottom) / 2));
  ASSERT_EQ(1, tip->GetToolCount()) << "the tip shows over the mark";
  tlb->SendMessage(WM_MOUSELEAVE, 0, 0);
  Pump();
  EXPECT_EQ(0, tip->GetToolCount());
}

// A tick that leaves the lines and the value range as they were redraws only the newest line's
// part of the chart: the quote strip, the column from the line before the newest to the right
// edge and the main area's bottom strip; the oldest lines and the titles stay as drawn.
TEST_F(KChartPaneTest, AThreeLineBreakTickRedrawsOnlyTheNewestLinesColumn) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  Start();
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  ASSERT_GT(tlb->GetModel().GetLineCount(), 3);
  Pump();
  tlb->ValidateRect(nullptr);
  tlb->ForceTickUpdate();
  CRgn rgn;
  ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(NULLREGION, tlb->GetUpdateRgn(&rgn));
  const RECT main = tlb->GetMainRect(), quote = tlb->GetQuoteRect(), time = tlb->GetTimeRect();
  const int midY = (main.top + main.bottom) / 2;
  EXPECT_TRUE(rgn.PtInRegion(main.right - 2, midY)) << "the newest line's column";
  EXPECT_TRUE(rgn.PtInRegion(main.right - 2, time.bottom - 1)) << "down to the time axis";
  EXPECT_TRUE(rgn.PtInRegion(main.left + 2, main.bottom - 2)) << "the bottom strip";
  EXPECT_TRUE(rgn.PtInRegion((quote.left + quote.right) / 2, (quote.top + quote.bottom) / 2)) << "the quote strip";
  EXPECT_FALSE(rgn.PtInRegion(main.left + 2, midY)) << "the oldest lines stay";
  EXPECT_FALSE(rgn.PtInRegion(main.left + 6, main.top + 4)) << "the title stays";
}

namespace {

// The bars of the chart's lines that lie in today's period (the day, its week from Monday, its
// month) at a frequency.
std::vector<GoxHistData> BarsOfTodaysPeriod(const CTATLBObj& m, int freq, int today) {
  std::vector<GoxHistData> out;
  for (const GoxHistData& b : m.GetBars()) {
    const bool in = freq == 10 ? b.nDate / 100 == today / 100
                    : freq == 9 ? b.nDate >= CStockKey::GetSegDate(9, today) && b.nDate <= today
                                : b.nDate == today;
    if (in) out.push_back(b);
  }
  return out;
}

}  // namespace

// Today's bars are taken from the quote before the newest bars are fetched: the history the
// chart holds ends before them, so today is one bar at every frequency, after the load, after
// a tick and after a reload. A month already running takes today in: its open, today's close,
// its volume and today's.
TEST_F(KChartPaneTest, TheThreeLineBreakChartHoldsTodayOnceThroughTicksAndReloads) {
  std::vector<QuoteBar> weeks, months = {DayBar(20250131, 990), DayBar(20250228, 1000), DayBar(20250307, 1010)};
  for (const QuoteBar& d : Days(100))
    if (weeks.empty() || CStockKey::GetSegDate(9, d.date) != CStockKey::GetSegDate(9, weeks.back().date))
      weeks.push_back(d);
    else
      weeks.back() = d;
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  src_.SetHistory(sym_, QUOTE_FREQ_WEEK, weeks);
  src_.SetHistory(sym_, QUOTE_FREQ_MONTH, months);
  Start();
  Deal(sym_, 32400, 1200);
  int last = 1200;  // the newest deal's price
  for (const int freq : {8, 9, 10}) {
    SCOPED_TRACE(freq);
    Open(freq, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, tlb);
    const CTATLBObj& m = tlb->GetModel();
    auto expectToday = [&](int close, const char* when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(1u, tlb->GetTodaysBars().size());
      const std::vector<GoxHistData> period = BarsOfTodaysPeriod(m, freq, kToday);
      ASSERT_EQ(1u, period.size());
      const GoxHistData& b = period.front();
      EXPECT_EQ(kToday, b.nDate);
      EXPECT_EQ(close, b.nClose);
      EXPECT_EQ(b.nDate, m.GetBars().back().nDate) << "today's bar is the newest";
      const double today = tlb->GetTodaysBars().front().dVolume;
      EXPECT_GT(today, 0.0);
      if (freq == 10) {
        EXPECT_EQ(1010 - 5, b.nOpen) << "the month's open";
        EXPECT_EQ(100.0 + today, b.dVolume) << "the month's volume before today and today's";
      } else {
        EXPECT_EQ(today, b.dVolume);
      }
      EXPECT_EQ(static_cast<double>(close), m.GetLine(m.GetLineCount() - 1).GetValue(0)) << "a new high tops the lines";
    };
    expectToday(last, "loaded");
    const size_t held = m.GetBars().size();
    last = 1300 + freq;
    Deal(sym_, 32460 + 60 * freq, last);
    expectToday(last, "a tick");
    EXPECT_EQ(held, m.GetBars().size());
    tlb->Reload();
    expectToday(last, "reloaded");
    EXPECT_EQ(held, m.GetBars().size());
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// A new day: the day that closed stays one bar, and the new day's first deal adds its own.
TEST_F(KChartPaneTest, TheThreeLineBreakChartKeepsTheClosedDayOnceOnANewDay) {
  std::vector<QuoteBar> days = Days(60);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  Start();
  Deal(sym_, 32400, 1200);
  Deal(sym_, 48300, 1230);
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  QuoteBar closed = DayBar(kToday, 1230);
  closed.open = 1200;
  days.push_back(closed);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  src_.NewDay(QUOTE_EXCH_TSE, 20250311);
  Pump();
  Deal(sym_, 32400, 1400);
  ASSERT_GE(m.GetBars().size(), 2u);
  std::map<int, int> seen;
  for (const GoxHistData& b : m.GetBars()) ++seen[b.nDate];
  EXPECT_EQ(1, seen[kToday]);
  EXPECT_EQ(1, seen[20250311]);
  EXPECT_EQ(20250311, m.GetBars().back().nDate);
  EXPECT_EQ(1400, m.GetBars().back().nClose);
  EXPECT_EQ(1230, m.GetBars()[m.GetBars().size() - 2].nClose);
}
