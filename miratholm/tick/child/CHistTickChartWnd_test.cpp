// The history-day chart and its date picker: the default day, the refusal of days outside the
// held history (today, later days, days without data, no day at all), the picker's bounds, and
// the window made from its kind showing the minute bars of a fixture's past day.
#include "miratholm/tick/child/CHistTickChartWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CHistDateButton.h"
#include "miratholm/tick/child/TickChildKinds.h"
#include "platform/controls/ControlSupport.h"
#include "platform/display/display.h"
#include "platform/user/backend.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

// The minutes of the day the chart shows (0 without one).
int Minutes(CHistTickChartWnd* c) {
  CStockKey* k = c->GetStockKey();
  return k ? k->GetTickCurrentIndex(TS_MINUTE) : 0;
}

CTime Day(int y, int m, int d) { return CTime(y, m, d, 0, 0, 0); }
int DayOfTime(const CTime& t) { return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(); }

QuoteBar Minute(int date, int hhmmss, int close) {
  QuoteBar b;
  b.date = date;
  b.time = hhmmss;
  b.open = b.high = b.low = b.close = close;
  b.high += 50;
  b.low -= 50;
  b.volume = 10;
  return b;
}

class HistChartTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    std::vector<QuoteBar> minutes;
    for (int day : {20250306, 20250307})
      for (int i = 0; i < 30; ++i) minutes.push_back(Minute(day, 90100 + i * 100, 100000 + (day % 10) * 100 + i * 10));
    src_.SetHistory(sym_, QUOTE_FREQ_MIN1, minutes);
    QuoteBar d5;
    d5.date = 20250305;
    d5.open = d5.high = d5.low = d5.close = 99000;
    QuoteBar d6 = d5, d7 = d5;
    d6.date = 20250306, d6.close = 100500;
    d7.date = 20250307, d7.close = 101000;
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, {d5, d6, d7});
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("histchart", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(int showCdp = 0) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetShowCDP(showCdp);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindHistChart);
    CUIntArray kinds;
    kinds.Add(kTickKindHistChart);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  CHistTickChartWnd* Chart() { return dynamic_cast<CHistTickChartWnd*>(pane_->GetChild(kTickKindHistChart)); }

  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

// The calendar runs modally: what a test does while it is open runs from inside that run, once
// the run has gone idle and shown the calendar (a timer set from a message posted before it
// starts). A run the test's steps leave open is ended with a cancel once the queue is idle
// again, and reported, so a calendar that takes no input fails the test rather than hanging it.
class CalendarRun {
 public:
  // Runs b's calendar (through run, a press and release or OpenCalendar) doing inside in it;
  // false when inside did not end it.
  static bool Do(CHistDateButton* b, const std::function<void()>& inside,
                 const std::function<void()>& run = nullptr) {
    CalendarRun r{b, inside};
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "HistCalendarRunTest";
    ::RegisterClassA(&wc);
    HWND h = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!h) return false;
    Current() = &r;
    ::PostMessageA(h, WM_APP, 0, 0);
    if (run) run();
    else b->OpenCalendar();
    Current() = nullptr;
    ::DestroyWindow(h);
    return r.entered_ && !r.forced_;
  }

 private:
  CalendarRun(CHistDateButton* b, std::function<void()> inside) : b_(b), inside_(std::move(inside)) {}
  static CalendarRun*& Current() {
    static CalendarRun* r = nullptr;
    return r;
  }
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    CalendarRun* r = Current();
    if (m == WM_APP) {
      ::SetTimer(h, 2, 10, nullptr);
      return 0;
    }
    if (m == WM_TIMER && w == 2) {
      ::KillTimer(h, 2);
      if (r) {
        r->entered_ = r->b_->GetPopup().IsRunning();
        if (r->entered_) r->inside_();
      }
      ::SetTimer(h, 1, 10, nullptr);
      return 0;
    }
    if (m == WM_TIMER) {
      ::KillTimer(h, 1);
      if (r && r->b_->GetPopup().IsRunning()) {
        r->forced_ = true;
        r->b_->GetPopup().Close();
      }
      return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
  }
  CHistDateButton* b_;
  std::function<void()> inside_;
  bool entered_ = false;
  bool forced_ = false;
};

// The centre of a day's cell of the calendar on the screen (the control lays out a title row,
// a row of weekday names and six weeks of 24-pixel-wide cells, Sunday first).
POINT DayCellOnScreen(CMonthCalCtrl& cal, int y, int m, int d) {
  const HFONT font = reinterpret_cast<HFONT>(cal.SendMessage(WM_GETFONT));
  ctl::ClientDC dc(cal.m_hWnd, font);
  const int cellH = ctl::LineHeight(dc.dc()) + 4;
  const int gridTop = cellH + 6 + cellH;
  const int cell = caldate::DayOfWeek(y, m, 1) + d - 1;
  POINT p = {(cell % 7) * 24 + 12, gridTop + (cell / 7) * cellH + cellH / 2};
  cal.ClientToScreen(&p);
  return p;
}

void ClickAt(POINT p) {
  static DWORD t = 100000;
  UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0, 0, t += 1000);
  UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, MK_LBUTTON, 0, t += 10);
  UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, t += 10);
}

}  // namespace

TEST(HistDayRules, DefaultDayAndAvailableDays) {
  const std::vector<int> days = {20250310, 20250307, 20250306};  // newest first, today included
  EXPECT_EQ(20250307, CHistTickChartWnd::DefaultDay(days, 20250310));
  EXPECT_EQ(20250228, CHistTickChartWnd::DefaultDay({}, 20250301));  // the calendar day before
  struct Case {
    int day;
    BOOL available;
  } cases[] = {
      {20250307, TRUE}, {20250310, TRUE}, {20250311, FALSE}, {20250305, FALSE}, {0, TRUE}, {-20250307, TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.available, CHistTickChartWnd::IsDateAvailable(c.day, days)) << c.day;
  EXPECT_TRUE(CHistTickChartWnd::IsDateAvailable(20250306, {})) << "without a list every day is asked for";
}

TEST(HistDayRules, PickerOpensWithinTheRange) {
  const CTime min = Day(2025, 1, 2), max = Day(2025, 3, 7), today = Day(2025, 3, 10);
  EXPECT_EQ(Day(2025, 2, 3).GetTime(), ClampHistPickDay(Day(2025, 2, 3), today, min, max).GetTime());
  EXPECT_EQ(min.GetTime(), ClampHistPickDay(Day(2024, 12, 1), today, min, max).GetTime());
  EXPECT_EQ(max.GetTime(), ClampHistPickDay(Day(2025, 3, 9), today, min, max).GetTime());
  EXPECT_EQ(max.GetTime(), ClampHistPickDay(CTime(), today, min, max).GetTime());  // no day: today, clamped
  EXPECT_EQ(Day(2024, 12, 1).GetTime(), ClampHistPickDay(Day(2024, 12, 1), today, min, CTime()).GetTime());
}

// The window opens on the newest held day before today, shows its minute bars, takes a picked
// held day; today, a later day and a day without data are shown as a notice, never asked for.
TEST_F(HistChartTest, ShowsAHeldPastDayAndANoticeForOthers) {
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_NE(nullptr, c);
  ASSERT_TRUE(c->m_hWnd);
  EXPECT_EQ((std::vector<int>{20250307, 20250306}), c->GetDays());
  EXPECT_EQ(20250307, c->GetHistDate());
  EXPECT_EQ(30, Minutes(c));
  EXPECT_EQ(100500, c->GetPreviousClose());
  CTime pick = Day(2025, 3, 6);
  EXPECT_EQ(1, c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&pick)));
  EXPECT_EQ(20250306, c->GetHistDate());
  EXPECT_TRUE(c->IsShownDayAvailable());
  EXPECT_EQ(99000, c->GetPreviousClose());
  for (CTime bad : {Day(2025, 3, 10), Day(2025, 3, 12), Day(2025, 3, 4)}) {
    c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&bad));
    EXPECT_EQ(DayOfTime(bad), c->GetHistDate());
    EXPECT_FALSE(c->IsShownDayAvailable());
    EXPECT_EQ(0, Minutes(c));
    EXPECT_EQ(nullptr, c->GetStockKey()) << "no day's key: nothing of it is drawn";
    CClientDC dc(c);
    RECT client;
    c->GetClientRect(&client);
    EXPECT_EQ(client.bottom, c->CalcTopBand(&dc, client) + c->CalcBottomBand(&dc, client))
        << "the notice takes everything below the title row";
  }
  c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&pick));
  EXPECT_EQ(20250306, c->GetHistDate());
  EXPECT_EQ(30, Minutes(c)) << "a listed day again shows its bars";
  EXPECT_EQ(0, c->SendMessage(kHistDatePickedMsg, 0, 0));
  // The picker's range runs from the first day of the twelve months asked for to the default day.
  ASSERT_NE(nullptr, c->GetDateButton());
  EXPECT_EQ(Day(2024, 4, 1).GetTime(), c->GetDateButton()->GetMin().GetTime());
  EXPECT_EQ(Day(2025, 3, 7).GetTime(), c->GetDateButton()->GetMax().GetTime());
}

// The day is the quote library's history-day store of the pane's key: a full reload empties it
// and asks again, and the day comes back with the library's notifications of that day; a
// notification of another day or symbol is not taken in.
TEST_F(HistChartTest, AFullReloadGetsTheDayBackThroughTheLibrarysNotifications) {
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  ASSERT_TRUE(c->HasDay());
  EXPECT_EQ(20250307, c->GetPaneKey()->GetHistDailyDate());
  c->RedrawNow();
  EXPECT_FALSE(c->HasDay()) << "the store was emptied and the day asked for again";
  EXPECT_EQ(20250307, c->GetPaneKey()->GetHistDailyRequestDate());
  struct Case {
    const char* symbol;
    int freq, day;
  } ignored[] = {{"2317.TW", 1, 20250307}, {"2330.TW", 2, 20250307}, {"2330.TW", 1, 20250306}};
  for (const Case& k : ignored) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol(k.symbol);
    rec.SetInt16(20, static_cast<int16_t>(k.freq));
    rec.SetInt32(24, k.day);
    c->OnHalpDataNotify(HALPS_HISTDAILY, reinterpret_cast<LPARAM>(&rec), TRUE);
    EXPECT_FALSE(c->HasDay()) << k.symbol << " " << k.freq << " " << k.day;
  }
  Pump();
  ASSERT_TRUE(c->HasDay());
  EXPECT_EQ(20250307, c->GetStockKey()->GetTradingDate());
  EXPECT_EQ(100500, c->GetPreviousClose());
  EXPECT_EQ(120, c->GetStockKey()->GetTickCurrentIndex(1));
}

// The calendar's pick reaches the chart as the picked day.
TEST_F(HistChartTest, CalendarPickReachesTheChart) {
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  CHistDateButton* b = c->GetDateButton();
  SYSTEMTIME st = {};
  st.wYear = 2025, st.wMonth = 3, st.wDay = 6;
  EXPECT_TRUE(CalendarRun::Do(b, [&] {
    CMonthCalCtrl& cal = b->GetPopup().GetCalendar();
    ASSERT_TRUE(cal.m_hWnd);
    cal.SetCurSel(&st);
    cal.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  }));
  Pump();
  EXPECT_EQ(20250306, c->GetHistDate());
  EXPECT_FALSE(b->GetPopup().m_hWnd);
  // Esc closes the calendar and leaves the day.
  EXPECT_TRUE(CalendarRun::Do(b, [&] {
    CMonthCalCtrl& again = b->GetPopup().GetCalendar();
    st.wDay = 5;
    again.SetCurSel(&st);
    again.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  }));
  Pump();
  EXPECT_FALSE(b->GetPopup().m_hWnd);
  EXPECT_EQ(20250306, c->GetHistDate());
  // Hidden and shown again the chart keeps the picked day.
  c->OnShowChanged(FALSE);
  c->OnShowChanged(TRUE);
  EXPECT_EQ(20250306, c->GetHistDate());
  EXPECT_EQ(30, Minutes(c));
}

// While the calendar runs it is the chart's child in the chart's corner, and it takes the mouse:
// a click on a day picks it, and a click elsewhere closes it with the day unchanged.
TEST_F(HistChartTest, TheRunningCalendarIsTheChartsChildAndTakesClicks) {
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  CHistDateButton* b = c->GetDateButton();
  HWND parent = nullptr;
  RECT placed = {};
  EXPECT_TRUE(CalendarRun::Do(b, [&] {
    CHistDatePopup& p = b->GetPopup();
    parent = ::GetParent(p.m_hWnd);
    p.GetWindowRect(&placed);
    c->ScreenToClient(&placed);
    POINT pt = DayCellOnScreen(p.GetCalendar(), 2025, 3, 6);
    ClickAt(pt);
  }));
  Pump();
  EXPECT_EQ(c->m_hWnd, parent);
  EXPECT_EQ(0, placed.left);
  EXPECT_EQ(16, placed.top) << "below the 16-pixel button";
  EXPECT_EQ(280, placed.right);
  EXPECT_EQ(176, placed.bottom);
  EXPECT_EQ(20250306, c->GetHistDate()) << "the clicked day";
  // The chart hands the focus on to its pane.
  EXPECT_TRUE(::GetFocus() == c->m_hWnd || ::GetFocus() == pane_->m_hWnd) << "a pick gives the focus back to the chart";
  EXPECT_TRUE(::IsWindowEnabled(::GetAncestor(c->m_hWnd, GA_ROOT))) << "the run leaves the window as it found it";
  // A click on another window, which takes the focus: closed, the day as it was.
  HWND other = ::CreateWindowExA(WS_EX_TOPMOST, "HistCalendarRunTest", "", WS_POPUP | WS_VISIBLE, 820, 620, 60, 60, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_TRUE(other);
  EXPECT_TRUE(CalendarRun::Do(b, [&] {
    ClickAt(POINT{840, 640});
  }));
  Pump();
  ::DestroyWindow(other);
  EXPECT_FALSE(b->GetPopup().m_hWnd);
  EXPECT_EQ(20250306, c->GetHistDate());
}

// The date button is a button window of its own in the title row's top-left corner, with the
// picture of the colour style shown; a symbol without history-day charts hides it.
TEST_F(HistChartTest, TheDateButtonIsAWindowInTheTitleRowsCorner) {
  src_.AddSymbol("6999.TWO", "Emerging", QUOTE_EXCH_TSE, QUOTE_TYPE_EMERGING, QUOTE_SUB_COMMON, 50000);
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  CHistDateButton* b = c->GetDateButton();
  ASSERT_TRUE(b && b->m_hWnd);
  EXPECT_EQ(b->m_hWnd, ::GetDlgItem(c->m_hWnd, static_cast<int>(kIdHistDateButton)));
  RECT r;
  b->GetWindowRect(&r);
  c->ScreenToClient(&r);
  EXPECT_EQ(0, r.left);
  EXPECT_EQ(0, r.top);
  EXPECT_EQ(16, r.right);
  EXPECT_EQ(16, r.bottom);
  EXPECT_TRUE(b->IsWindowVisible());
  // The calendar leaf's colour differs by style: white for the light one, dark for the dark one.
  CColorScheme* scheme = c->GetColorScheme();
  ASSERT_NE(nullptr, scheme);
  auto leaf = [&] {
    CClientDC screen(nullptr);
    CDC mem;
    CBitmap bmp;
    EXPECT_TRUE(mem.CreateCompatibleDC(&screen));
    EXPECT_TRUE(bmp.CreateCompatibleBitmap(&screen, 16, 16));
    CBitmap* old = mem.SelectObject(&bmp);
    b->Printing(&mem);
    const COLORREF px = mem.GetPixel(2, 12);
    mem.SelectObject(old);
    return px;
  };
  scheme->SetStyle(0);
  c->OnColorSchemeChanged();
  EXPECT_EQ(RGB(255, 255, 255), leaf());
  scheme->SetStyle(2);
  c->OnColorSchemeChanged();
  EXPECT_EQ(RGB(50, 50, 60), leaf());
  scheme->SetStyle(0);
  ASSERT_TRUE(pane_->SetSymbol("6999.TWO", TRUE, TRUE));
  Pump();
  ASSERT_EQ(c, Chart());
  ASSERT_FALSE(c->IsSupported());
  c->ShowWindow(SW_SHOW);
  c->OnSymbolChanged();
  EXPECT_FALSE(b->IsWindowVisible());
  b->GetWindowRect(&r);
  EXPECT_EQ(r.left, r.right);
  ASSERT_TRUE(pane_->SetSymbol("2330.TW", TRUE, TRUE));
  Pump();
  EXPECT_TRUE(b->IsWindowVisible()) << "back for a symbol with history-day charts";
}

// The date button opens the calendar on its release over it; a calendar closed without a pick
// hands on the day it opened on, so a day outside the range comes back as the range's end, and
// the calendar opens again on the day last handed on.
TEST_F(HistChartTest, TheCalendarOpensOnReleaseAndEndsOnItsPreselection) {
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  CHistDateButton* b = c->GetDateButton();
  const LPARAM on = MAKELPARAM(2, 2), off = MAKELPARAM(40, 40);
  b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, on);
  EXPECT_FALSE(b->GetPopup().m_hWnd) << "the press alone opens nothing";
  b->SendMessage(WM_LBUTTONUP, 0, off);
  EXPECT_FALSE(b->GetPopup().m_hWnd) << "released away from the button";
  SYSTEMTIME st = {};
  ASSERT_TRUE(CalendarRun::Do(
      b,
      [&] {
        b->GetPopup().GetCalendar().GetCurSel(&st);
        b->GetPopup().GetCalendar().SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
      },
      [&] {
        b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, on);
        b->SendMessage(WM_LBUTTONUP, 0, on);
      }));
  EXPECT_EQ(20250307, st.wYear * 10000 + st.wMonth * 100 + st.wDay) << "the chart's day";
  Pump();
  ASSERT_FALSE(b->GetPopup().m_hWnd);
  EXPECT_EQ(20250307, c->GetHistDate());
  // The focus going elsewhere closes it the same way and leaves the focus where it went.
  EXPECT_TRUE(CalendarRun::Do(b, [&] { pane_->SetFocus(); }));
  Pump();
  EXPECT_FALSE(b->GetPopup().m_hWnd);
  EXPECT_EQ(20250307, c->GetHistDate());
  EXPECT_EQ(pane_->m_hWnd, ::GetFocus());
  // A day before the range: the calendar opens on the range's first day, and an Esc shows it.
  b->SetCurrentDay(Day(2023, 6, 5));
  EXPECT_TRUE(CalendarRun::Do(b, [&] { b->GetPopup().GetCalendar().SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); }));
  Pump();
  EXPECT_EQ(b->GetMin().GetTime(), b->GetCurrentDay().GetTime());
  EXPECT_EQ(20240401, c->GetHistDate()) << "the first day of the asked months";
  EXPECT_FALSE(c->IsShownDayAvailable()) << "not a listed trading day: the notice stands in";
  // The notice takes the whole window: no title row above it.
  RECT client;
  c->GetClientRect(&client);
  CClientDC dc(c);
  EXPECT_EQ(0, c->CalcTopBand(&dc, client));
  EXPECT_EQ(client.bottom - client.top, c->CalcBottomBand(&dc, client));
}

// The chart is the intraday chart over the past day: its key holds the day's minutes as deals
// (open, high, low and close of each minute, the minute's volume shared among them) against the
// day before's close, so the scale, the reference and the data inspector are the past day's;
// another day rebuilds it.
TEST_F(HistChartTest, ThePastDayIsTheIntradayChartsData) {
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  CStockKey* day = c->GetStockKey();
  ASSERT_NE(nullptr, day);
  ASSERT_NE(c->GetPaneKey(), day) << "a key of its own";
  EXPECT_EQ(120, day->GetTickCurrentIndex(1));
  EXPECT_EQ(30, day->GetTickCurrentIndex(TS_MINUTE));
  EXPECT_EQ(100500, day->GetField(SF_REFERENCE));
  EXPECT_EQ(20250307, day->GetTradingDate());
  EXPECT_EQ(10, day->GetTickField(1, 119, SF_TOTALVOL) / 30) << "the minutes' volumes add up";
  // The first minute (ending 09:01:00): open, low, high, close.
  EXPECT_EQ(100700, day->GetTickField(1, 0, SF_PRICE));
  EXPECT_EQ(100650, day->GetTickField(1, 1, SF_PRICE));
  EXPECT_EQ(100750, day->GetTickField(1, 2, SF_PRICE));
  EXPECT_EQ(9 * 3600 + 60, day->GetTickField(1, 3, SF_TIME));
  c->Invalidate();
  c->UpdateWindow();
  Pump();
  EXPECT_GE(c->GetPriceTop(), 100700 + 290 + 50) << "the day's highest price on the scale";
  EXPECT_LE(c->GetPriceBottom(), 100650);
  EXPECT_TRUE(c->OffersInspector());
  TickChartLayout l;
  ASSERT_TRUE(c->GetLayout(&l));
  std::vector<CTickInspectRow> rows;
  const POINT last{l.pricePlot.right - 1, (l.pricePlot.top + l.pricePlot.bottom) / 2};
  ASSERT_GT(c->GetInspectorLines(last, &rows), 2);
  EXPECT_EQ(CString("09:30:00"), rows[1].value) << "the past day's last deal";

  CTime pick = Day(2025, 3, 6);
  EXPECT_EQ(1, c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&pick)));
  EXPECT_EQ(99000, c->GetStockKey()->GetField(SF_REFERENCE));
  EXPECT_EQ(100600, c->GetStockKey()->GetTickField(1, 0, SF_PRICE));
}

// The days offered are the quote server's trading-day list (database type 47) in its order, a
// damaged item and today left out; the CDP lines of the shown day come from the day before it;
// a double click in the price area turns the data inspector on and off.
TEST_F(HistChartTest, TheServersDaysThePastDaysCdpAndTheInspectorByDoubleClick) {
  src_.DBRecords(sym_, kDBTradingDays, {{20250301, {"20250307,x7,20250306,20250304,20250310"}}});
  QuoteBar d5, d6, d7;
  d5.date = 20250305, d5.open = d5.high = d5.low = d5.close = 99000;
  d6.date = 20250306, d6.open = d6.close = 100500, d6.high = 101000, d6.low = 100000;
  d7.date = 20250307, d7.open = d7.high = d7.low = d7.close = 101000;
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, {d5, d6, d7});
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  Open(1);
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  EXPECT_EQ((std::vector<int>{20250307, 20250306, 20250304}), c->GetDays()) << "the list, not the held minutes";
  ASSERT_EQ(20250307, c->GetHistDate());
  // CDP (1010 + 1000 + 2 x 1005) / 4 = 1005: AH 1015, NH 1010, NL 1000, AL 995.
  const int levels[4] = {101500, 101000, 100000, 99500};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(levels[j], c->GetCdpLine(j).value) << j;
  CTime pick = Day(2025, 3, 6);
  ASSERT_EQ(1, c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&pick)));
  for (int j = 0; j < 4; ++j) EXPECT_EQ(99000, c->GetCdpLine(j).value) << "from the flat day before, " << j;

  c->Invalidate();
  c->UpdateWindow();
  Pump();
  TickChartLayout l;
  ASSERT_TRUE(c->GetLayout(&l));
  const LPARAM inside = MAKELPARAM((l.pricePlot.left + l.pricePlot.right) / 2, (l.pricePlot.top + l.pricePlot.bottom) / 2);
  EXPECT_FALSE(tools.IsInspectorSelected());
  c->SendMessage(WM_LBUTTONDBLCLK, 0, inside);
  EXPECT_TRUE(tools.IsInspectorSelected());
  c->SendMessage(WM_LBUTTONDBLCLK, 0, inside);
  EXPECT_FALSE(tools.IsInspectorSelected());
  // Outside the price area (the title row) the double click leaves the tools alone.
  c->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 2));
  EXPECT_FALSE(tools.IsInspectorSelected());
}

// The quote box's columns: four when four label+value pairs fit with the measured gap, else as
// many pairs as fit with the gap shrunk to what is left (one column keeps a gap of 1).
TEST(HistDayQuoteBox, ColumnsFitTheBoxWidth) {
  struct Case {
    int width, cell, cols, gap;
  } cases[] = {
      {400, 94, 4, 8},  // (400 - 3 x 8) / 4
      {330, 80, 4, 3},  // four pairs fit only with a gap of (330 - 320) / 3
      {300, 80, 3, 8},
      {250, 80, 3, 5},
      {100, 80, 1, 1},
  };
  for (const Case& c : cases) {
    int gap = 8, cols = 4;
    EXPECT_EQ(c.cell, CHistTickChartWnd::FitQuoteBoxColumns(c.width, 30, 50, &gap, &cols)) << c.width;
    EXPECT_EQ(c.cols, cols) << c.width;
    EXPECT_EQ(c.gap, gap) << c.width;
  }
}

// A box narrower than four pairs shows three cells and a fourth item stretched to the right
// edge in each row, the rows spread evenly over the height; a box too low for the second row
// shows the first alone.
TEST(HistDayQuoteBox, NarrowBoxStretchesTheNextItemAndDropsTheRest) {
  auto cells = CHistTickChartWnd::LayoutQuoteBox(RECT{0, 100, 300, 140}, 30, 50, 8, 14);
  ASSERT_EQ(8u, cells.size());
  const int fields[8] = {SF_REFERENCE, SF_CHANGE, SF_CHANGEPCT, SF_TOTALVOL, SF_OPEN, SF_HIGH, SF_LOW, SF_AVGPRICE};
  const int lefts[4] = {0, 88, 176, 264}, rights[4] = {80, 168, 256, 300};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(fields[i], cells[i].field) << i;
    EXPECT_EQ(lefts[i % 4], cells[i].rc.left) << i;
    EXPECT_EQ(rights[i % 4], cells[i].rc.right) << i;
    EXPECT_EQ(i < 4 ? 104 : 122, cells[i].rc.top) << i;
  }
  cells = CHistTickChartWnd::LayoutQuoteBox(RECT{0, 100, 300, 125}, 30, 50, 8, 14);
  ASSERT_EQ(4u, cells.size());
  EXPECT_EQ(100, cells[0].rc.top);
  EXPECT_EQ(SF_TOTALVOL, cells[3].field);
  // One pair wide: one cell and the stretched rest.
  cells = CHistTickChartWnd::LayoutQuoteBox(RECT{0, 0, 100, 40}, 30, 50, 8, 14);
  ASSERT_EQ(4u, cells.size());
  EXPECT_EQ(80, cells[0].rc.right);
  EXPECT_EQ(81, cells[1].rc.left);
  EXPECT_EQ(100, cells[1].rc.right);
}

// The title keeps the items of highest priority that fit (last price, change, volume, change
// ratio, time) and shows them in display order (time, price, change, ratio, volume).
TEST(HistDayTitle, KeepsItemsByPriorityInDisplayOrder) {
  auto width = [](int f) { return f == SF_PRICE ? 40 : f == SF_CHANGE ? 30 : f == SF_TOTALVOL ? 40 : f == SF_CHANGEPCT ? 20 : 10; };
  EXPECT_EQ((std::vector<int>{SF_TIME, SF_PRICE, SF_CHANGE, SF_CHANGEPCT, SF_TOTALVOL}),
            CHistTickChartWnd::FitTitleItems(0, 1000, width));
  EXPECT_EQ((std::vector<int>{SF_PRICE, SF_CHANGE}), CHistTickChartWnd::FitTitleItems(0, 100, width));
  EXPECT_EQ((std::vector<int>{}), CHistTickChartWnd::FitTitleItems(70, 100, width));
  // The split: the title h + 4 high on top, the box 2h + 12 at the bottom, the chart between.
  RECT title, box, rest;
  CHistTickChartWnd::SplitTitleAndQuoteBox(RECT{0, 0, 500, 300}, 12, &title, &box, &rest);
  EXPECT_EQ(16, title.bottom);
  EXPECT_EQ(300 - 36, box.top);
  EXPECT_EQ(16, rest.top);
  EXPECT_EQ(264, rest.bottom);
  CHistTickChartWnd::SplitTitleAndQuoteBox(RECT{0, 0, 500, 30}, 12, &title, &box, &rest);
  EXPECT_EQ(16, box.top) << "never over the title";
}

// A price at the day's limit takes the limit's background and text colours, not up or down.
TEST(HistDayQuoteBox, ValueColours) {
  struct Case {
    int field, value;
    BOOL valid;
    int color, back;
  } cases[] = {
      {SF_HIGH, 10500, TRUE, 347, 31},  {SF_LOW, 9500, TRUE, 348, 33},     {SF_OPEN, 10100, TRUE, 28, 0},
      {SF_OPEN, 9900, TRUE, 29, 0},     {SF_REFERENCE, 10000, TRUE, 27, 0}, {SF_OPEN, 10100, FALSE, 27, 0},
      {SF_CHANGE, 0, TRUE, 27, 0},      {SF_CHANGE, -50, TRUE, 29, 0},     {SF_CHANGEPCT, 0, TRUE, 21, 0},
      {SF_CHANGEPCT, 120, TRUE, 28, 0}, {SF_TOTALVOL, 300, TRUE, 21, 0},
  };
  for (const Case& c : cases) {
    int back = -1;
    EXPECT_EQ(c.color, CHistTickChartWnd::QuoteBoxValueColor(c.field, c.value, 10000, 10500, 9500, c.valid, &back))
        << c.field << " " << c.value;
    EXPECT_EQ(c.back, back) << c.field << " " << c.value;
  }
}

// A scheme whose rule for the change ratio is -3 exchanges its rise and fall colours; the other
// fields keep theirs.
class FieldRuleHost : public IPaintHost {
 public:
  CGoxTitleMgr* GetTitleMgr() override { return &titles; }
  CString GetFieldColorText() override { return rules; }
  CGoxTitleMgr titles;
  CString rules;
};

TEST(HistDayQuoteBox, TheSchemesExchangeRuleSwapsTheChangeRatioColours) {
  IPaintHost* saved = GetPaintHost();
  FieldRuleHost host;
  SetPaintHost(&host);
  CColorScheme scheme;
  scheme.SetStyle(0);
  const int count = host.titles.GetFieldCount();
  ASSERT_GT(count, SF_CHANGEPCT);
  for (int swapped : {0, 1}) {
    host.rules.Empty();
    for (int f = 1; f <= count; ++f)
      for (int s = 0; s < 3; ++s) {
        CString item;
        const bool exchanged = swapped && s == 0 && (f == SF_CHANGEPCT || f == SF_CHANGE);
        item.Format(host.rules.IsEmpty() ? "%d" : ",%d", exchanged ? -3 : -1);
        host.rules += item;
      }
    scheme.ReloadFieldColors();
    const BOOL swap = CHistTickChartWnd::SwapsChangePctColors(&scheme);
    EXPECT_EQ(swapped, swap);
    auto color = [swap](int field, int value) {
      int back = 0;
      return CHistTickChartWnd::QuoteBoxValueColor(field, value, 10000, 0, 0, TRUE, &back, swap);
    };
    EXPECT_EQ(swapped ? 29 : 28, color(SF_CHANGEPCT, 120));
    EXPECT_EQ(swapped ? 28 : 29, color(SF_CHANGEPCT, -120));
    EXPECT_EQ(21, color(SF_CHANGEPCT, 0));
    EXPECT_EQ(29, color(SF_CHANGE, -50)) << "the change keeps its colours";
    EXPECT_EQ(28, color(SF_OPEN, 10100));
  }
  EXPECT_FALSE(CHistTickChartWnd::SwapsChangePctColors(nullptr));
  SetPaintHost(saved);
}

// The window keeps the title row above and the quote box below its chart; the box's values are
// the shown day's reference, high and volume.
TEST_F(HistChartTest, QuoteBoxBelowTheChartShowsTheDaysFigures) {
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  RECT client;
  c->GetClientRect(&client);
  CClientDC dc(c);
  const int band = c->CalcBottomBand(&dc, client);
  ASSERT_GT(band, 24);
  TickChartLayout l;
  ASSERT_TRUE(c->GetLayout(&l));
  EXPECT_LE(l.chart.bottom, client.bottom - band);
  EXPECT_GE(l.chart.top, c->CalcTopBand(&dc, client));
  CString label, expected, text;
  expected.LoadString(40010);
  EXPECT_EQ(expected, c->GetQuoteBoxLabel(SF_OPEN));
  EXPECT_EQ(100500, c->GetQuoteBoxValue(SF_REFERENCE, text));
  EXPECT_EQ(100990 + 50, c->GetQuoteBoxValue(SF_HIGH, text));
  EXPECT_EQ(300, c->GetQuoteBoxValue(SF_TOTALVOL, text));
  EXPECT_NE(CString("--"), text);
  c->Invalidate();
  c->UpdateWindow();
  Pump();
  // With GOX_SHOT_DIR set, a picture of the chart as it stands.
  if (const char* dir = std::getenv("GOX_SHOT_DIR"); dir && *dir) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(dir) + "/hist-day-quote-box.png").c_str()));
  }
}

// A new trading-day list (kind 8 of the list's type for this symbol) is read again: a day the
// user picked stays; one later than the new default day gives way to it. Another type or symbol
// changes nothing.
TEST_F(HistChartTest, ANewTradingDayListKeepsThePickedDay) {
  src_.DBRecords(sym_, kDBTradingDays, {{20250301, {"20250307,20250306"}}});
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  CTime pick = Day(2025, 3, 6);
  ASSERT_EQ(1, c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&pick)));
  src_.DBRecords(sym_, kDBTradingDays, {{20250301, {"20250307,20250306,20250305"}}});
  auto notify = [&](const char* symbol, int type) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol(symbol);
    rec.SetInt16(20, static_cast<int16_t>(type));
    c->OnHalpDataNotify(HALPS_DBDATA, reinterpret_cast<LPARAM>(&rec), TRUE);
  };
  notify("2330.TW", 46);
  notify("2317.TW", kDBTradingDays);
  EXPECT_EQ((std::vector<int>{20250307, 20250306}), c->GetDays());
  notify("2330.tw", kDBTradingDays);
  EXPECT_EQ((std::vector<int>{20250307, 20250306, 20250305}), c->GetDays());
  EXPECT_EQ(20250306, c->GetHistDate());
  EXPECT_TRUE(c->HasDay());
  // A list without the shown day's successors: the default day moves before the shown one.
  src_.DBRecords(sym_, kDBTradingDays, {{20250301, {"20250305"}}});
  notify("2330.TW", kDBTradingDays);
  EXPECT_EQ(20250305, c->GetHistDate());
}

// The inspector working in the chart: a picked day the list does not hold hides the frame's
// inspector bar; a held day keeps it.
TEST_F(HistChartTest, ADayWithoutDataHidesTheInspectorBar) {
  src_.DBRecords(sym_, kDBTradingDays, {{20250301, {"20250307,20250306,20250304"}}});
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  int hidden = 0;
  tools.hideInspectorBar = [&] { ++hidden; };
  Open();
  CHistTickChartWnd* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  c->Invalidate();
  c->UpdateWindow();
  Pump();
  TickChartLayout l;
  ASSERT_TRUE(c->GetLayout(&l));
  c->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM((l.pricePlot.left + l.pricePlot.right) / 2, (l.pricePlot.top + l.pricePlot.bottom) / 2));
  ASSERT_TRUE(tools.IsInspectorSelected());
  hidden = 0;
  CTime held = Day(2025, 3, 6);
  c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&held));
  EXPECT_EQ(0, hidden);
  CTime none = Day(2025, 3, 5);
  c->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&none));
  EXPECT_EQ(1, hidden);
}
