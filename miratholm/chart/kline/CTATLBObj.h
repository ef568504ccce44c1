// CTATLBObj: the model of the three-line-break chart. It keeps the chart's bars (history, then
// today's realtime bars) and turns their closes into TLB lines: a line is added only when a close
// goes beyond the last line in its direction, and the chart turns only when a close goes beyond
// the extreme of the last n lines (n the settings' TLB count). Lines, not bars, are the units of
// the chart's horizontal axis. It also computes the main area's value range and labels over the
// visible lines. UI thread only.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CStockKey;
class CKChartModeData;
class CTAIndicator;
using CTAIndicatorRef = std::shared_ptr<CTAIndicator>;
class CColorScheme;
struct CInspectLine;
struct CToolInspectLine;

constexpr double kTLBNoValue = -2147483648.0;

struct TLBLine {
  int startDate = 0, endDate = 0;
  int startDate2 = 0, endDate2 = 0;
  int startTime = 0, endTime = 0;
  double volume = kTLBNoValue;
  int tickValue = static_cast<int>(0x80000000u), close = static_cast<int>(0x80000000u),
      open = static_cast<int>(0x80000000u), high = static_cast<int>(0x80000000u), low = static_cast<int>(0x80000000u);
  std::vector<double> values;  // 0 top, 1 bottom, 2 direction (1.0 rising, 2.0 falling)
  double GetValue(int i) const { return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : kTLBNoValue; }
};

struct TLBValueLabel {
  int y = 0;
  CString text;
};

class CDC;

// A time-axis label: where it is drawn, its text and the room it takes.
struct TLBTimeLabel {
  int x = 0;
  CString text;
  RECT rect = {};
};

// A period mark of the time axis; newDay tells whether a day had changed in the pass by then.
struct TLBPeriodMark {
  int x = 0;
  CString text;
  BOOL newDay = FALSE;
};

// How many marks the visible lines give at each granularity, coarsest first.
struct CTimeMarkCounts {
  int months = 0, days = 0, hours = 0, min30 = 0, min15 = 0, min5 = 0, minutes = 0;
  int Get(int g) const {
    const int v[7] = {months, days, hours, min30, min15, min5, minutes};
    return g >= 0 && g < 7 ? v[g] : 0;
  }
};

class CTATLBObj {
 public:
  void SetModeData(CKChartModeData* settings) { m_settings = settings; }
  CKChartModeData* GetKChartModeData() const { return m_settings; }

  // Copies the bars with their repairs (a missing open or close takes the previous close, the
  // high and low are kept around the open and close, a missing volume becomes 0). FALSE for a
  // null array.
  BOOL SetBars(const GoxHistData* bars, int count);
  const std::vector<GoxHistData>& GetBars() const { return m_bars; }
  // Today's bars, after the history bars.
  void SetRealtimeBars(const std::vector<GoxHistData>& bars) { m_realtime = bars; }
  const std::vector<GoxHistData>& GetRealtimeBars() const { return m_realtime; }
  // The newest history date the window read for the chart (0: none); the day's price limits
  // reach the axis only while the bars run up to it.
  void SetEndDate(int date) { m_endDate = date; }
  int GetEndDate() const { return m_endDate; }
  // The frequency the chart shows (a tick frequency is shown as days).
  void SetFreq(int freq) { m_freq = freq == 1 ? 8 : freq; }
  int GetFreq() const { return m_freq; }

  // ---- Loading ----
  // Learns the library's newest history bar of the frequency (one bar is asked for) and builds
  // today's realtime bars (InstantDataUpdate), so that a fetch made next joins them. FALSE
  // without a key.
  BOOL LoadHistData(CStockKey* key);
  // The library's newest history bar as LoadHistData read it (a zero bar when none).
  const GoxHistData& GetHistLastBar() const { return m_histLast; }
  int GetHistLastDate() const { return m_histLast.nDate; }
  // Today's realtime bars from the quote: on minute frequencies the live minute bars, on the
  // others today's bar (the day the quote ends on, else its trading date) once the day has its
  // first deal and a volume. Volumes are in the history's units (quote field 128 / lot size);
  // quote states '4' and '5' take the newest deal; a bid-quoted symbol (type 17) closes at its
  // bid. The number of bars.
  int InstantDataUpdate(CStockKey* key);

  // ---- Bars next to a reference bar (the history requests) ----
  // The realtime bar of a second date, time and tick value (-1: any): kind 1 the bar itself, else
  // kind 2 the last bar before that moment (date -1: the last bar); -1 when none.
  int FindRealtimeBar(int date, int time, int tick, int* kind) const;
  // Up to `max` realtime bars: with bBefore those ending at the bar found (before it when it is
  // the reference itself and bInclusive is 0), else those after the moment (from the bar itself
  // when bInclusive; from the first bar when none is before it). Empty when none.
  std::vector<GoxHistData> CopyRealtimeBars(int date, int time, int tick, int max, BOOL bBefore, BOOL bInclusive) const;
  // Up to `count` bars next to a reference bar (date -1: the newest), oldest first: the
  // library's history bars (GetNewKData) joined by today's realtime bars where the frequency
  // takes them, the last of them taking today's period in (MergeAdjustedBar). Empty without a
  // key or when nothing is found.
  std::vector<GoxHistData> FetchBars(CStockKey* key, int date, int time, int tick, int count, BOOL bBefore,
                                     BOOL bInclusive) const;
  int GetBarCount() const { return static_cast<int>(m_bars.size()); }
  BOOL HasVolume() const { return m_hasVolume; }

  // The lines from the bars (SetBars); the line count.
  int BuildLines();
  // Lines that today's first realtime bar replaces go; the realtime bars then continue the
  // lines. The line count; 0 without a realtime bar (the lines stay). When no line is left the
  // lines are built again from the history before today's first bar and today's bars.
  int UpdateLinesByInstant();
  void TrimLinesForInstant();
  int GetChangedLineCount() const { return m_changed; }
  int GetLineCount() const { return static_cast<int>(m_lines.size()); }
  const TLBLine& GetLine(int i) const { return m_lines[static_cast<size_t>(i)]; }
  // Colour id of line i: 28 rising, 29 falling, 259 for direction 3, 21 otherwise.
  int GetLineColorId(int i) const;
  // String id of line i's state: a turn (or the first line) up 41192, down 41193, a continuing
  // rise 41190, fall 41191; 0 for none.
  UINT GetLineStateTextId(int i) const;
  // The line whose end date and time the moment falls into at a frequency; -1 when none.
  int FindLineByDateTime(int freq, int date, int time) const { return FindLineByDateTime(freq, date, time, 1, GetLineCount(), 0); }
  // The same over the first count lines; -1 for marker 0. With date kind 4 a line is dated by
  // its end's second date where it has one.
  int FindLineByDateTime(int freq, int date, int time, int marker, int count, int dateKind) const;
  // Whether two dates lie in one week (Sunday to Saturday), by the week rule of
  // FindLineByDateTime; FALSE for a date not above 0.
  static BOOL IsSameAdjustWeek(int date1, int date2);
  // Folds the quote's current period into the last of `bars` (fetched for at most `capacity`)
  // on day, week and month charts, unless the library's history already reaches the quote's
  // day. When that last bar is the library's newest: on the same day it takes the newest bar's
  // prices and volume; in the same week or month it keeps the newest bar's open and takes
  // today's first realtime bar's close, the wider high and low and the history volume plus
  // today's; a new period gets today's bar after it (the oldest bar giving way at capacity).
  void MergeAdjustedBar(CStockKey* key, std::vector<GoxHistData>* bars, int capacity) const;
  // n: the settings' TLB count; 0 without settings (no line is built then).
  int GetLookBack() const;

  // ---- Visible lines and the value axis ----
  void SetVisibleLines(int first, int last) {
    m_first = first < 0 ? 0 : first;
    m_last = last < 0 ? 0 : last;
  }
  int GetFirstVisible() const { return m_first; }
  int GetLastVisible() const { return m_last; }
  // The value range of the visible lines with a margin, and the labels at the label step that
  // keeps them a font height apart. FALSE when no line is visible. Without reset a range that
  // lies strictly inside the one shown keeps the one shown.
  BOOL CalcMainChartRange(CStockKey* key, const RECT& area, int fontHeight, BOOL logScale, BOOL reset = TRUE);
  double GetAreaHigh() const { return m_high; }
  double GetAreaLow() const { return m_low; }
  int GetAreaDecimals() const { return m_decimals; }
  const std::vector<TLBValueLabel>& GetValueLabels() const { return m_labels; }
  // The scale drawn upside down: the lowest value at the top of the value labels.
  BOOL IsInvertedScale() const { return m_bInverted; }
  void SetInvertedScale(BOOL on) { m_bInverted = on ? 1 : 0; }
  double GetMaxVolume() const { return m_maxVolume; }
  static int ValueToY(double v, const RECT& r, double top, double bottom, BOOL logScale);
  // The value at y: the inverse of ValueToY.
  static double YToValue(int y, const RECT& r, double top, double bottom, BOOL logScale);
  // The slot under x of `slots` slots side by side (IndexToX's), below 0 left of r.
  static int XToSlot(const RECT& r, int x, int slots);
  // The inspector items of line i: the end date (the end time for minute frequencies), open,
  // high, low and close, the change of the close from the previous line's, the volume (times
  // lot, with its unit) and the line's state in its colour; 0 items without the line or a key.
  int CollectInspectorItems(CStockKey* key, int i, int freq, int lot, CColorScheme* scheme,
                            std::vector<CInspectLine>* out) const;
  // The data inspector's items for an anchor (its date, time and value): the date (and time for
  // minute frequencies) of the line the anchor falls in, the symbol's name, the line's open,
  // high, low and close, in the price area the anchor's value, the line's state under the TLB
  // count in its colour, the line's start and end and its top and bottom values. Without such a
  // line the anchor's own date and time stand in and the prices are 0. 0 items without a key or
  // lines.
  int GetInspectorText(CStockKey* key, int freq, int area, int date, int time, double value, CColorScheme* scheme,
                       std::vector<CToolInspectLine>* out) const;
  // The crosshair's texts at line i and value: the value at the scale's precision, and the
  // line's end date (month, day and time for minute frequencies); FALSE without the line.
  BOOL CalcCursorLabels(CStockKey* key, int i, int freq, double value, CString* valueText, CString* dateText) const;
  // The status text of line i: the symbol's name, the line's end date (with its time on minute
  // and tick frequencies), its open, top, bottom and close and its volume (times lot, with its
  // unit); FALSE without the line or a key.
  BOOL GetAnchorStatusText(CStockKey* key, int i, int freq, int lot, CString* out) const;
  static int IndexToX(const RECT& r, int i, int first, int last);
  static int CalcBlockWidth(int width, int count);

  // ---- Indicator titles ----
  // The main chart's overlays and the sub-chart indicators whose titles the chart lays out. The
  // chart computes no indicator values: the titles show names, the values read "no value".
  void SetIndicators(std::vector<CTAIndicatorRef> main, std::vector<CTAIndicatorRef> sub) {
    m_mainTA = std::move(main);
    m_subTA = std::move(sub);
  }
  const std::vector<CTAIndicatorRef>& GetMainIndicators() const { return m_mainTA; }
  // The overlays' titles along the top of the main area: moving averages share the first title
  // line while they start inside the area (one that would start past its right edge gets no
  // title), every further overlay of kinds 3007-3011 starts a line of its own below. The caller's
  // rectangle and title rectangle 0 take the union of what the titles take.
  void CalcMainChartTATitle(CDC* dc, CStockKey* key, CKChartModeData* settings, const RECT& area, int decimals,
                            int symbolType, RECT* titles);
  // The title of sub-chart i (1-6) on one line at the area's top; nothing for a slot without
  // an indicator.
  void CalcSubChartTATitle(CDC* dc, CStockKey* key, CKChartModeData* settings, const RECT& area, int i, int decimals,
                           int symbolType, RECT* out);
  RECT GetTitleRect(int i) const { return i >= 0 && i < 7 ? m_rcTitle[i] : RECT{}; }

  // ---- The time axis ----
  // The time-axis labels of lines first..last in r, measured with the font selected into dc:
  // minute frequencies label a new day with its date and time and then each new hour:minute,
  // day and week frequencies each new year and each new month, month frequencies each new year.
  // The last line of the range gets no label; a label is kept only where it fits and meets no
  // other.
  void LayoutTimeLabels(CDC* dc, const RECT& r, int freq, int first, int last);
  const std::vector<TLBTimeLabel>& GetTimeLabels() const { return m_timeLabels; }
  // Adds the marks the lines from the first visible one on give at each granularity; FALSE for a
  // null record or without lines.
  BOOL CountTimeMarks(CTimeMarkCounts* counts) const;
  // The period marks of the visible lines (slots first..first+slots-1 of the plot rectangle):
  // with bRecompute the granularity is the first with more than two marks, else the one kept.
  // FALSE without lines.
  BOOL CalcTimeAxisMarks(CDC* dc, const RECT& plot, const RECT& timeAxis, int slots, BOOL bRecompute);
  CString FormatMarkText(int i, BOOL newDay, int g) const;
  const std::vector<TLBPeriodMark>& GetPeriodMarks() const { return m_marks; }
  int GetMarkGranularity() const { return m_granularity; }

 private:
  void AddFromBar(const GoxHistData& bar, int n);
  int BuildLinesFrom(const std::vector<GoxHistData>& bars);
  TLBLine MakeLine(const GoxHistData& bar, double top, double bottom, double dir) const;
  void SetStartFrom(TLBLine* line, int fromLine);

  CKChartModeData* m_settings = nullptr;
  GoxHistData m_histLast = {};
  std::vector<GoxHistData> m_bars;
  std::vector<GoxHistData> m_realtime;
  int m_freq = 8;
  int m_endDate = 0;
  std::vector<TLBLine> m_lines;
  BOOL m_hasVolume = FALSE;
  int m_first = 0, m_last = 0, m_changed = 0;
  double m_high = 0.0, m_low = 0.0, m_keptHigh = 0.0, m_keptLow = 0.0;
  int m_decimals = 1;
  BYTE m_bInverted = 0;
  double m_maxVolume = -1.0;
  std::vector<TLBValueLabel> m_labels;
  std::vector<CTAIndicatorRef> m_mainTA, m_subTA;
  RECT m_rcTitle[7] = {};
  std::vector<TLBTimeLabel> m_timeLabels;
  std::vector<TLBPeriodMark> m_marks;
  int m_granularity = 1;
};
