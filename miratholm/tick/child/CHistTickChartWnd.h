// CHistTickChartWnd: tick-window kind 43, the intraday chart of one past trading day of the
// pane's symbol, picked from the calendar button in its title row. It is the tick pane's
// intraday chart (CTickChartWnd) over the quote library's history-day store of the pane's key:
// the window asks for the day (AddHistDailyDataRequest, then takes in what is there), the
// library tells of the day's deals and minute data (notifications 42 and 50) and the chart then
// reads that day's deals and quote, so its seconds buckets, price and volume areas, labels,
// alert lines and the data inspector work on the past day as on today. The days offered are the
// quote server's trading days, else those whose one-minute history the library holds; a picked
// day outside them (today or a later day among them) is never asked for: the store is cleared
// and the chart shows a notice below the title row instead. The chart keeps its own settings
// (no compare lines, no order marks of today). UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"

class CHistDateButton;

constexpr int kTickKindHistChart = 43;
constexpr int kDBTradingDays = 47;  // the quote server's trading-day list
constexpr UINT kIdHistDateButton = 1101;
constexpr UINT kBmpHistDateButton = 26075;  // one 16 x 16 picture per colour style 0-2

class CHistTickChartWnd : public CTickChartWnd {
  DECLARE_DYNCREATE(CHistTickChartWnd)

 public:
  // The day shown first: the first listed day (newest first) before the reference day, else
  // the calendar day before it.
  static int DefaultDay(const std::vector<int>& days, int reference);
  // Whether a day can be asked of the quote library: no day, no list of trading days, or a day
  // of the list.
  static BOOL IsDateAvailable(int day, const std::vector<int>& days);

  // ---- Title row and quote box ----
  // The title row (h + 4 high, h the height of the chart's digit font) at the client's top and
  // the quote box of two rows below the chart (2h + 12 high, never over the title); rest is what
  // lies between them.
  static void SplitTitleAndQuoteBox(const RECT& client, int h, RECT* title, RECT* box, RECT* rest);
  // The title items that fit from x to right, kept by priority (last price, change, volume,
  // change ratio, time) and given in display order; width(field) is an item's width.
  static std::vector<int> FitTitleItems(int x, int right, const std::function<int(int)>& width);
  // The quote box's cell width for a box width, the widest label L and value V: four columns
  // gap apart when they fit, else as many cells of L + V as fit (gap and cols updated).
  static int FitQuoteBoxColumns(int width, int L, int V, int* gap, int* cols);
  struct QuoteBoxCell {
    int field;
    RECT rc;
  };
  // The cells of the box's two rows (6, 78, 79, 52 / 7, 8, 9, 77) of rowHeight each: the first
  // cols items of a row in cells, the next one stretched to the box's right, the rest dropped;
  // a row below the box's bottom is left out.
  static std::vector<QuoteBoxCell> LayoutQuoteBox(const RECT& box, int L, int V, int gap, int rowHeight);
  // The colour entry of a quote box value (fields 6-9, 77 by price, 78 and 79 by sign, others
  // plain); *limitBack receives the background entry of a price at the day's limit, else 0.
  // swapChangePct exchanges 79's rise and fall colours (the scheme's rule -3 for the field).
  static int QuoteBoxValueColor(int field, int value, int reference, int upLimit, int downLimit, BOOL validPrice,
                                int* limitBack, BOOL swapChangePct = FALSE);
  // Whether the scheme exchanges the rise and fall colours of field 79, as the quote table does.
  static BOOL SwapsChangePctColors(CColorScheme* scheme);
  static const int kQuoteBoxItems[8];
  // The label and value a quote box cell shows (empty label and "--" without the symbol's key).
  CString GetQuoteBoxLabel(int field);
  long GetQuoteBoxValue(int field, CString& text);
  // The title items' texts: the width an item takes (its text plus 8 when not empty), drawn
  // unless measureOnly.
  int DrawTitleItem(CDC* dc, const RECT& rc, BOOL measureOnly, int field);

  CHistTickChartWnd();
  ~CHistTickChartWnd() override;

  // The quote server's trading days (database type 47) before the reference day, in its order;
  // without that list the days of the one-minute history the library holds, newest first.
  void LoadDateList();
  // The months the list is asked for: "first,last" (yyyymm), the current month and the eleven
  // before it, none before 2011.
  static CString GetRecentMonthsKey();
  // The days of the records of type 47: each record's first text, numbers joined by commas.
  static std::vector<int> ParseDayRecords(CStockKey* key, LPCSTR months);
  // Shows a day (yyyymmdd) and asks for its data; FALSE for no day or a day outside the list of
  // trading days, which shows the no-date notice below the title row instead of a chart.
  BOOL ShowDay(int day);
  int GetReferenceDay();
  int GetHistDate() const { return m_nHistDate; }
  const std::vector<int>& GetDays() const { return m_days; }
  // The shown day's reference (the close of the day before it) as the store gives it.
  int GetPreviousClose();
  // Asks the quote library for the shown day and takes in what it holds of it.
  void RequestDay();
  // Whether the store holds the shown day (the chart then draws it).
  BOOL HasDay();
  BOOL IsShownDayAvailable() const { return IsDateAvailable(m_nHistDate, m_days); }
  // The frame's data-inspector bar while the inspector works in this chart: hidden on FALSE;
  // shown again by the inspector's next position.
  void ShowInspectorBar(BOOL show);
  // After the day's data changed: the bar follows whether the day can be shown, and an inspector
  // bound here moves to the day's newest tick.
  void InspectorStep();
  CHistDateButton* GetDateButton() const { return m_pButton.get(); }
  // The pane's live key of the symbol (the chart itself reads the past day's key).
  CStockKey* GetPaneKey();
  BOOL IsSupported();

  // ---- CTickChildWnd / CTickChartWnd ----
  // The past day's key once a day is shown, else none (the chart then draws its title only).
  CStockKey* GetStockKey() override;
  CTickModeData* GetTickModeData() override { return &m_settings; }
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  // A past day does not change: the day's start of the symbol and a new trading-day list
  // (kind 8) reload the list of days.
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void OnSettingsChanged() override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL OffersInspector() override { return HasDay(); }
  int GetCdpDay() override { return HasDay() ? m_nHistDate : 0; }
  int CalcTopBand(CDC* dc, const RECT& client) override;
  void DrawTopBand(CDC* dc, const RECT& band) override;
  int CalcBottomBand(CDC* dc, const RECT& client) override;
  void DrawBottomBand(CDC* dc, const RECT& band) override;
  void OnColorSchemeChanged() override;
  // The date button in the title row's top-left corner, 16 x 16; hidden on FALSE or for a
  // symbol without history-day charts.
  void PlaceDateButton(BOOL show);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg LRESULT OnDatePicked(WPARAM, LPARAM time);
  DECLARE_MESSAGE_MAP()

 private:
  void Reload();
  void UpdateButtonRange();
  void LoadDatePicture();
  void SyncSettingsFromPane();
  void DrawNotOffered(CDC* dc, const RECT& client);
  void DrawNoDateNotice(CDC* dc, const RECT& area);
  int TitleHeight(CDC* dc);
  // The shown day's key (its quote and deals), or none.
  CStockKey* GetHistKey() { return GetStockKey(); }

  std::unique_ptr<CHistDateButton> m_pButton;
  std::vector<int> m_days;
  CTickModeData m_settings;
  int m_nHistDate = 0;
};
