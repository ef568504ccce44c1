// The model behind a K-line chart: for one symbol and one frequency it holds the bars of the
// visible window (with the look-back bars its indicators need), today's realtime records, the
// main-chart overlays and sub-chart indicators, and the working bars they calculate on. The
// window drives it on the UI thread; the model never creates windows, timers or threads.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"
#include "miratholm/chartmodel/indicators/TAIndicator.h"
#include "miratholm/chartmodel/TAAnchor.h"
#include "miratholm/chartmodel/TABar.h"
#include "miratholm/chartmodel/TACoords.h"
#include "miratholm/chartmodel/ToolObjectRecord.h"
#include "miratholm/chart/taobj/CTAInstantSeries.h"
#include "platform/mfc/afx.h"

class CStockKey;
class CStockAttr;
class CModeData;
class CColorScheme;
class CDC;
class CFont;
class CFontRef;
class CKChartMainSetting;
class CSubChartSetting;

// One line of the data inspector: label, value text, text colour and an extra text.
struct CInspectLine {
  CString label;
  CString value;
  COLORREF color = 0;
  CString extra;
};
using CInspectGroup = std::vector<CInspectLine>;

using CTASeriesRef = std::shared_ptr<CTAInstantSeries>;
using CTAIndicatorRef = std::shared_ptr<CTAIndicator>;

// What the two-symbol chart asks of the cursor texts: the cursor's bar position, value, date and
// time, the view's first and last positions, the area, where the labels go and the font that
// measures them; the out fields take the bar's date and time, the two texts and their points.
struct TACursorTextRequest {
  CStockKey* key = nullptr;
  CDC* dc = nullptr;
  int position = 0;
  double value = 0;
  int date = 0, time = 0;
  int first = 0, last = 0;
  int area = 0;
  RECT areaRect = {};
  int valueX = 0;
  int dateBaseY = 0;
  CFontRef* font = nullptr;
  int outTime = 0, outDate = 0;
  CString valueText, dateText;
  POINT valuePt = {}, datePt = {};
};

class CTAObj {
 public:
  CTAObj();
  ~CTAObj();
  CTAObj(const CTAObj&) = delete;
  CTAObj& operator=(const CTAObj&) = delete;

  // ---- Settings ----
  CModeData* SetModeData(CModeData* data) { return m_pModeData = data; }
  CModeData* GetModeData() const { return m_pModeData; }
  void SetColorScheme(CColorScheme* scheme) { m_pColorScheme = scheme; }
  COLORREF GetColor(int entry) const;
  // The frequency every calculation and request runs in: the settings' frequency (day without
  // settings), plain for an adjusted one when the symbol has no adjusted data.
  int GetFreq(const CStockKey* key) const;
  void SetLogScale(BYTE b) { m_bLogScale = b; }
  BYTE GetLogScale() const { return m_bLogScale; }

  // ---- Data series ----
  // The first series of the data type whose name equals `name` (any name when null).
  CTASeriesRef FindSeries(int dataType, const char* name, int* index = nullptr) const;
  CTASeriesRef GetKSeries() const { return FindSeries(0, nullptr); }
  // Creates the series of the kind's data type and name, replacing one of the same pair.
  BOOL AddSeries(CStockKey* key, int kind, const char* name, const void* records, int recordCount, int storageKind,
                 int start, int offset, int count);
  BOOL RemoveSeries(CStockKey* key, int index);
  void ClearSeries(CStockKey* key, BOOL drop);
  void ResetData(CStockKey* key, BOOL drop);
  int GetSeriesCount() const { return static_cast<int>(m_vecSeries.size()); }
  void GetViewRange(int* first, int* last) const;
  // Copies bars into the working bars and repairs missing or inconsistent prices.
  BOOL SetCalcBars(const GoxHistData* records, int count, const CStockAttr* attr);
  const std::vector<GoxHistData>& GetCalcBars() const { return m_vecKData; }

  // ---- History loading and view preparation ----
  BOOL LoadHistData(CColorScheme* scheme, CStockKey* key, int count, BOOL drop, int m);
  // S slots, V visible records wanted, L look-back records.
  BOOL PrepareViewData(CStockKey* key, int S, int V, int L, int step, BOOL atEnd);
  BOOL ResizeViewData(CStockKey* key, int S, int V, int L);
  BOOL SetViewRange(int total, int S, int V, int L, CStockKey* key);
  BOOL MergeInstantIntoView(CStockKey* key, CTAInstantSeries* series, GoxHistData* buffer, int S, int V, int L);
  static void ShiftRecordsLeft(void* buffer, int length, int n, int size);
  BOOL IsSameAdjustPeriod(const CStockKey* key, int dateA, int dateB, BOOL againstHistory) const;
  GoxHistData* GetInstantRecord(int i) const { return m_pInstantK + i; }
  void CopyInstantRange(GoxHistData* dest, int first, int last) const;

  // ---- Drawing-tool anchors ----
  // The bar under a point of an area (clamped into the bars in view; *pastLast when the point
  // lies past the newest) and the value there, clamped into the area's range. Always TRUE.
  BOOL PointToAnchor(CStockKey* key, int area, const RECT& rect, int reserve, BOOL logScale, POINT pt,
                     CToolAnchor* anchor, BOOL* pastLast);
  // The point of an anchor; y only when it falls inside the plot. FALSE without bars or without
  // the sub-chart's indicator.
  BOOL AnchorToPoint(int area, const RECT& rect, int reserve, POINT* pt, const CToolAnchor& anchor,
                     BOOL logScale) const;
  // TRUE when the anchor's bar is loaded; the point of a loaded (or clamped) anchor, else (0, 0).
  BOOL AnchorToViewPoint(int area, const RECT& rect, int reserve, POINT* pt, const CToolAnchor& anchor, BOOL clamp,
                         BOOL* keepFree, BOOL logScale) const;
  // Finds the loaded bar of (date, time) again; the anchor is unchanged when there is none.
  // *inside: on a bar in view and (unless alwaysInside) within the main chart's range.
  BOOL ResolveAnchor(CStockKey* key, BOOL alwaysInside, int date, int time, double value, CToolAnchor* anchor,
                     BOOL* inside);
  BOOL HasBarAt(CStockKey* key, const CToolAnchor& anchor) const;
  // A stored drawing's anchor takes the number of the loaded bar of its date and time (`first`
  // numbers the first bar in view); its date, time and value stay. TRUE when the number changed.
  BOOL SnapAnchorToBar(CStockKey* key, int first, CToolObjectAnchor* anchor);
  // The arrow keys: barStep bars along, pixelStep pixels up or down. Move kind 1 (0) when the
  // anchor already sits on the last (first) bar and would go past it, else 2; past the bottom
  // (top) of an area the next (previous) area is proposed. TRUE when the anchor changed or did
  // not need to.
  BOOL StepAnchor(CStockKey* key, int area, int areaCount, const RECT& rect, const CToolAnchor& anchor,
                  CToolAnchor* out, int barStep, int pixelStep, BOOL* reachedLast, int* moveKind, int* newArea,
                  BOOL* pastBottom, BOOL* pastTop, BOOL logScale);
  // The point of an absolute position and value on an area (the plot's bottom one pixel up);
  // FALSE (flag 0) for position -1 or a sub-chart without its indicator.
  BOOL AnchorToAreaPoint(int area, const RECT& rect, int reserve, int first, int last, int position, double value,
                         POINT* pt, int* flag, BOOL logScale) const;
  // The date and time of the bar `position - reference` bars from the first in view; FALSE from
  // the newest bar in view on.
  BOOL GetBarDateTime(CStockKey* key, int reference, int position, int* date, int* time) const;
  // The area rectangle narrowed to the x of the first and the last bar in view.
  BOOL GetAreaDateRange(const RECT& rect, int reserve, RECT* out) const;
  // The first (or last) bar in view: close, date and time.
  BOOL GetEdgeBar(CStockKey* key, int* close, int* date, int* time, BOOL last) const;
  // The edge bar's date and time with line 0 of sub-chart indicator `sub` (0-based) at the newest
  // row it wrote up to that bar (0 without one). FALSE without an edge bar or indicator.
  BOOL GetEdgeValue(CStockKey* key, int sub, double* value, int* date, int* time, BOOL last) const;
  // A tool point dragged from `start` to `*current`: the bar offset moves by the bars between
  // them and the value by the values between them. FALSE, with *current's x moved onto the
  // limit bar, when the offset would leave the scroll range (scrollMax less the scroll offset).
  // Move kind 0 (1) when a point on the last (first) bar in view is dragged further right
  // (left), else 2; on a logarithmic main chart the value follows the pixels and past the top or
  // bottom is reported.
  BOOL DragAnchor(int area, int scrollMax, const RECT& rect, int reserve, const CToolAnchor& drag, CToolAnchor* out,
                  POINT start, POINT* current, BOOL* atLast, int* moveKind, int* newArea, BOOL* pastBottom,
                  BOOL* pastTop, BOOL logScale);

  // ---- Cursor texts ----
  // The inspector tool's lines for the anchor's bar: the price lines, then each indicator's
  // value lines and the value at the cursor in the anchor's sub-chart. 0 for a negative offset.
  int GetInspectorText(CStockKey* key, int area, const CToolAnchor& anchor, std::vector<CInspectLine>* lines,
                       int colourOption, int findOption);
  // One line describing the anchor's bar: name, date, open, high, low, close and volume.
  void FormatBarTip(CStockKey* key, const CToolAnchor& anchor, CString* out) const;
  int AddMainCursorLines(CStockKey* key, const CTAInstantSeries* bars, int area, const CToolAnchor& anchor,
                         std::vector<CInspectLine>* lines, int colourOption, int findOption);
  int AddTACursorLines(CStockKey* key, const CTAInstantSeries* bars, int area, const CToolAnchor& anchor,
                       std::vector<CInspectLine>* lines, int findOption);

  // ---- Extra data ----
  // The extra data series of one indicator (its kind's data type and name), read from the quote
  // library up to the view's last date and aligned to the bar rows. TRUE without loading when the
  // library keeps no such data for the frequency.
  BOOL LoadTAData(CStockKey* key, int kind, const char* name);
  // One record per bar row (zeroed rows without a record keep the last match's date), in a
  // buffer *aligned the caller frees with delete[] (as char[]); the first matched source record.
  int AlignTAData(const CStockKey* key, int dataType, const void* source, void** aligned,
                  const CTAInstantSeries* bars, int sourceCount, int sizeCode) const;
  // The source record of the bar date's period from *position on (a few one by one, then by
  // bisection), -1 for none; *position moves to where the next bar's search starts.
  int FindTADataRecord(const CStockKey* key, int barDate, const void* source, int count, int length,
                       int* position) const;
  // Whether a record's date lies in the bar's period or before it (day, week and month charts).
  BOOL IsNotAfterPeriod(const CStockKey* key, int barDate, int recordDate) const;
  // Ticks as bar records (the price as open, high, low and close); the tick buffer is freed.
  static BOOL ConvertTicks(GoxHistTick** ticks, GoxHistData** out, int count);

  // ---- History windows ----
  // The key that names record i when asking for its neighbours; FALSE without records.
  BOOL GetRecordKey(const CStockKey* key, const GoxHistData* records, int i, int* date, int* time, int* serial) const;
  int FindInstantRecord(int date, int time, int serial, int* how) const;
  GoxHistData* CopyInstantRecords(int date, int time, int serial, int count, BOOL backward, BOOL inclusive,
                                  int* got) const;
  // count records before (backward) or after a key, history and today's records joined, oldest
  // first; the caller frees them with delete[].
  GoxHistData* FetchRecords(CStockKey* key, int date, int time, int serial, int count, BOOL backward, BOOL inclusive,
                            int* got);
  int MergeTodayIntoAdjusted(CStockKey* key, GoxHistData*& records, int n, int capacity);
  BOOL ScrollBack(CStockKey* key, int slots, int wanted, int lookBack, int n);
  BOOL ScrollForward(CStockKey* key, int slots, int wanted, int lookBack, int n);
  BOOL RefetchForSize(CStockKey* key, int slots, int wanted, int lookBack);
  // Takes over `records`.
  BOOL RebuildPriceSeries(CStockKey* key, int slots, int wanted, int lookBack, GoxHistData* records, int got);
  // Whether the window ends at the newest bar (today's records follow it only then).
  BOOL IsViewAtEnd(const CStockKey* key) const;

  // ---- Cursor ----
  void SetCursorToLastBar();
  int GetCursorBar() const { return m_nCursorBar; }
  void SetCursorBar(int row) { m_nCursorBar = row; }
  // *isLast becomes whether the first row of that date and time key is the last row holding
  // data; untouched when no row has them.
  void IsLastBarAt(const CStockKey* key, int date, int timeKey, BOOL* isLast) const;
  // The date the chart shows for the cursor; the live date on the newest bar.
  void GetCursorDate(int position, int liveDate, int* date, BOOL toLast);
  // Calendar days the cursor's bar spans up to `date`.
  void GetCursorDayCount(int date, int freq, int* days) const;

  // ---- Realtime records ----
  // Rebuilds today's records; the answer is the number of new ones.
  int InstantDataUpdate(CStockKey* key, int m);
  BOOL UpdateDataByInstant(CStockKey* key, int n, int S, int V, int L);
  int BuildTickBars(CStockKey* key, int stream, int n);
  BOOL FillTickBars(CStockKey* key, GoxHistData* buffer, int stream, int date, int from, int to);
  int BuildMinuteBars(CStockKey* key, CTAInstantSeries* series, int stream, int m);
  int BuildDayBar(CStockKey* key);
  BOOL UpdateDayBars(CStockKey* key);
  BOOL UpdateWeekMonthBars(CStockKey* key);
  BOOL UpdateIntradayBars(CStockKey* key, int n, int S, int V, int L);
  BOOL RebuildInstantView(CStockKey* key, int n, int S, int V, int L);
  void MergeWMBar(GoxHistData* record, CStockKey* key);
  BOOL RefreshTickBars(CStockKey* key, int stream, int from, int count);
  BOOL UpdateInstantSeries(CStockKey* key);

  // ---- Indicators ----
  std::vector<CTAIndicatorRef>& GetMainTA() { return m_vecMainTA; }
  std::vector<CTAIndicatorRef>& GetSubTA() { return m_vecSubTA; }
  // The overlays of the frequency's main-chart setting and the indicators of its shown sub-chart
  // slots 0-4 (slot order); without K-line settings the first three moving averages and the
  // volume with the frequency's defaults. A kind without an indicator class is left out. These
  // three call the indicator factory and are defined with the indicator classes
  // (mira_chart_kinds).
  BOOL BuildTAList(CStockKey* key);
  BOOL BuildMainTA(CStockAttr* attr, const CKChartMainSetting* main);
  BOOL AddSubTA(CStockAttr* attr, const CSubChartSetting* sub);
  // The name a sub-chart indicator reads its data by: "symbol,type" for kind 37 (empty for a
  // symbol the stock manager does not know), the text for 38, 39, 40 and 46, else empty.
  static CString GetSubTATitleParam(const CSubChartSetting* sub);
  // Registers (unregisters) with the quote library the extra-data series of the six sub-chart
  // slots of the settings' frequency whose kinds read one. FALSE without a key or K-line
  // settings.
  BOOL AddSubTADataTypes(CStockKey* key) { return RegisterSubTADataTypes(key, TRUE); }
  BOOL RemoveSubTADataTypes(CStockKey* key) { return RegisterSubTADataTypes(key, FALSE); }
  // Around a change of the settings: the server series of the sub-chart slots are taken back
  // before and registered again, as the settings now name them, after.
  BOOL BeginSettingsChange(CStockKey* key) { return RemoveSubTADataTypes(key); }
  BOOL EndSettingsChange(CStockKey* key) { return AddSubTADataTypes(key); }
  // The value range of sub-chart i (1-6) over the visible rows: (1, -1) until the indicator
  // ranges itself; the volume kind's range is also the volume range. FALSE without indicator i.
  BOOL CalcSubChartRange(CStockKey* key, int i, const RECT& area, int textHeight, double* max, double* min,
                         int* labelCount);
  // ---- The compare symbol of a two-symbol chart ----
  // The compare window: 2a slots, b wanted bars, c + a look-back rows, read again to end at the
  // main symbol's last visible bar when shifted or when its history ends elsewhere.
  BOOL PrepareDuelViewData(CStockKey* key, int a, int b, int c, int shift, BOOL merge, int firstDate, int firstTime,
                           int lastDate, int lastTime);
  // n records ending at (date, time), today's records joined; date -1 asks for the newest.
  BOOL ReadDuelWindow(CStockKey* key, GoxHistData* buffer, int n, int date, int time, BOOL backward, BOOL inclusive);
  // Today's records up to (date, time) at the end of the buffer; their number.
  int CopyInstantBefore(GoxHistData* buffer, int capacity, int date, int time, BOOL inclusive);
  // Folds today's first record into a window of `index` records (a new day, or the newest week
  // or month bar updated).
  BOOL MergeFirstInstant(CStockKey* key, GoxHistData* records, int capacity, int index);
  // The compare symbol's range over its bars (with the quote's high and low on a day chart that
  // reaches the newest bar); the range kept unless the new one lies strictly inside it.
  void CalcDuelRange(CStockKey* key, const RECT& area, int lastPos, double* max, double* min, BOOL reset);
  // The close line at the main symbol's view positions (dates: one (date, time) per position);
  // consecutive positions only, the newest week or month reaching past a gap.
  void DrawDuelLine(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& dates, const RECT& area,
                    int reserve, int first, int last, BOOL mainColour, BOOL marks, int highRow, int lowRow);
  BOOL PlaceDuelHighLowLabels(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& dates,
                              const RECT& area, int reserve, int first, int last, int highRow, int lowRow,
                              BOOL logScale);
  void DrawDuelFrame(CDC* dc, const RECT* rect);
  void DrawDuelSeparators(CDC* dc, const RECT& area);
  // The period separators of the two-symbol chart over its view dates (one (date, time) per
  // position first..last), on the area's plot less the reserve.
  void CalcDuelPeriodSeparators(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& dates,
                                const RECT& area, int first, int last, int reserve);
  // (view position, row) of each of the compare symbol's priced bars that has a position.
  int CollectDuelPoints(CStockKey* key, const std::vector<std::pair<int, int>>& dates, int first, int last,
                        std::vector<std::pair<int, int>>* points) const;

  // ---- Quote header ----
  // The width of the symbol title in the settings' larger label font: rect's right becomes its
  // left plus the width of the symbol's display name (with its code as the settings show it).
  void MeasureSymbolTitle(CDC* dc, CModeData* settings, RECT* rect) const;
  // The quote header's volume text and its unit: an emerging-board stock's (symbol type 12) in
  // the format the quote library gives its volume, any other's as the common volume text with
  // volume and reference in shares (times the lot); the unit follows the reference.
  static void FormatHeaderVolume(CStockKey* key, double volume, double reference, int lot, CString* value,
                                 CString* unit);
  // The header line above the main chart for header record 1, or 2 when that one is later (the
  // record before it is the change's reference): name and frequency, date, open, high, low and
  // close (close only on tick charts), volume and change. An item that does not fit ends the
  // line; the volume and the change are only skipped.
  void DrawQuoteHeader(CDC* dc, CStockKey* key, const GoxHistData* headerBars, RECT rect, BOOL underline,
                       COLORREF textColor, BOOL nameGap);
  // The symbol of the last header and the rectangle beside its name for the symbol-alert mark.
  const CString& GetHeaderSymbol() const { return m_strHeaderSymbol; }
  RECT GetAlertMarkRect() const { return m_rcAlertMark; }

  // ---- Data inspector ----
  // The line groups for the anchor's bar: the bar's date, prices, change and volume; the
  // overlays' values; one group per sub-chart indicator (its name, then its values). The number
  // of lines; 0 (and no group) for a negative bar offset.
  int GetInspectorLines(CStockKey* key, int area, const CToolAnchor& anchor, std::vector<CInspectGroup>* groups,
                        int chartType);
  int AddPriceInspectorLines(CStockKey* key, const CTAInstantSeries* bars, const CToolAnchor& anchor,
                             CInspectGroup* group, int chartType);
  int AddMainInspectorLines(CStockKey* key, const CTAInstantSeries* bars, const CToolAnchor& anchor,
                            CInspectGroup* group, int chartType);
  int AddSubInspectorLines(CStockKey* key, const CTAInstantSeries* bars, const CToolAnchor& anchor,
                           std::vector<CInspectGroup>* groups, int chartType);

  // ---- Titles ----
  // The overlays' title items along the top of the main chart for the newest bar: the moving
  // averages share a line, the other overlays start lines of their own. The caller's rectangle
  // and title rectangle 0 take the union of the items.
  void CalcMainChartTATitle(CDC* dc, CStockKey* key, CModeData* settings, const RECT& area, int decimals,
                            RECT* titles);
  // The title items of sub-chart i (1-6); an index without an indicator gets an empty union.
  void CalcSubChartTATitleRect(CDC* dc, CStockKey* key, CModeData* settings, const RECT& area, int i, int decimals,
                               RECT* titles);
  // Paints the laid-out title items of the main chart (area 0) or of sub-chart i up to `right`.
  void DrawTATitles(CDC* dc, CStockKey* key, CModeData* settings, int area, int right, int decimals);
  void ClearTALists();
  void ResetTAOutputs();
  int GetLongestPeriod() const;
  // Full and tick passes over the overlays and the sub-chart indicators. An indicator that
  // fails leaves its rows as they were; the others still compute and the pass answers FALSE.
  BOOL CalcMainChartTA(CStockKey* key, int from, int to);
  BOOL CalcMainChartTAInstant(CStockAttr* key, int from, int to, int newBars);
  BOOL CalcSubChartTA(CStockKey* key, int from, int to);
  BOOL CalcSubChartTAInstant(CStockAttr* key, int from, int to, int newBars);
  CTABarSeries& GetCalcView() { return m_calcView; }
  static bool ResizeCalcView(CTABarSeries& view, int n);
  static bool FillCalcViewFromBars(CTABarSeries& view, const std::vector<GoxHistData>& bars);
  static bool FillCalcViewFromSeries(CTABarSeries& view, const CTAIndicator* indicator, const CTAInstantSeries& data,
                                     int rows, int valueScaleClass);

  // ---- Coordinates, ranges and painting ----
  static int BarToX(const RECT& r, int position, int first, int last) { return TABarToX(r, position, first, last); }
  static int XToBarOffset(const RECT& r, int x, int count) { return TAXToBarOffset(r, x, count); }
  static int ValueToY(double v, const RECT& r, double top, double bottom, BOOL logScale) {
    return TAValueToY(v, r, top, bottom, logScale);
  }
  static double YToValue(const RECT& r, int y, double top, double bottom, BOOL logScale) {
    return TAYToValue(r, y, top, bottom, logScale);
  }
  // The main chart's range over the bars in view: their highs and lows, widened by the
  // overlays and by the room the axis labels keep; also the highest and lowest bar and the
  // volume range. fontHeight is the height of the chart's small digits.
  // labelMargin: the high and low price labels are shown, and the range leaves a font height of
  // room for each above and below the bars.
  void CalcMainChartRange(CStockKey* key, const RECT& area, int fontHeight, BOOL reset, BOOL logScale,
                          BOOL labelMargin = FALSE);
  // The price-axis labels of the main chart over max..min, which it widens by the labels'
  // margin; the area range becomes the result.
  void CalcValueAxisLabels(CStockKey* key, const RECT& area, int fontHeight, double* max, double* min, BOOL logScale);
  // value / 10^decimals of the symbol with `decimals` digits after the point.
  static CString FormatAxisPrice(const CStockAttr* attr, double value, int decimals);
  void DrawValueAxisLabels(CDC* dc, CStockKey* key, const RECT& area, const RECT& label, CFont* font,
                           COLORREF textColor, BOOL hGrid, UINT extraFlags);
  struct ValueLabel {
    int y;
    CString text;
  };
  const std::vector<ValueLabel>& GetValueLabels() const { return m_vecValueLabel; }
  // The value labels of exactly max..min over plot (nothing widens the range, unlike the main
  // chart's): round multiples of the symbol's tick, at least the settings' small digits plus 4
  // pixels apart; the area's range becomes max..min. Only area 0 has labels.
  void SetAreaRange(CStockKey* key, CModeData* settings, const RECT& plot, double max, double min, int area,
                    BOOL logScale);
  // The labels laid out last, in colour 223 on the axis beside the plot: side 0 the right axis
  // (left-aligned), 2 the left one (right-aligned); with grid a dotted line across the plot at
  // each. A label is drawn only inside the axis and the client and not over the one before.
  void DrawValueAxis(CDC* dc, CStockKey* key, const RECT& plot, const RECT& axis, const RECT& client, BOOL grid,
                     CFont* font, int side);
  // The heights of the labels laid out last.
  void GetValueLabels(std::vector<int>* heights) const;
  // At each height, this model's value there (its area range over plot) with the symbol's
  // decimals, in colour 222, right-aligned on the left axis; so a second scale reads off the
  // first one's grid lines.
  void DrawCompareValueAxis(CDC* dc, CStockKey* key, const RECT& plot, const RECT& axis, const RECT& client,
                            const std::vector<int>& heights, BOOL grid, CFont* font, BOOL logScale);
  int GetAreaDecimals(int i) const { return m_nAreaDecimals[i]; }
  // The period separators of the positions first..last-1 (x, text, text rectangle).
  void CalcPeriodSeparators(CDC* dc, CFont* font, const RECT& plot, int freq, int first, int last);
  static BOOL IsLabelRectFree(const RECT& r, const std::vector<RECT>& placed);
  // Chart types: 0 close line, 1 and 4 candles, 2 OHLC bars.
  // periodMarks: the moving averages' period marks; highLow: the settings' show-high-low switch;
  // valueLabels: each overlay labels its newest values, the moving averages only with maLabels.
  void DrawMainChart(CDC* dc, CStockKey* key, CModeData* settings, RECT area, RECT label, RECT clip, BOOL vGrid,
                     BOOL hGrid, int chartType, int reserve, int first, int last, COLORREF frame, CFont* font,
                     int lineWidth, BOOL logScale, BOOL periodMarks = FALSE, BOOL highLow = FALSE,
                     BOOL valueLabels = FALSE, BOOL maLabels = FALSE);
  // A caret under the bar where each moving average's window begins.
  BOOL CalcMAPeriodMarks(const RECT& plot);
  struct MAMark {
    int x, left, right, kind, period;
    COLORREF color;
  };
  const std::vector<MAMark>& GetMAMarks() const { return m_vecMAMarks; }
  // The highest and lowest bar of first..last below limit (by close for types 0 and 4, by high
  // and low for 1 and 2; ties to the later bar).
  BOOL FindHighLowBars(const GoxHistData* bars, const CStockAttr* attr, int first, int last, int limit, int type);
  // Places the price label of the highest (lowest) bar above (below) its anchor inside the plot.
  BOOL PlaceHighLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, const RECT& plot, const RECT& anchor, int type,
                      int highY);
  BOOL PlaceLowLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, const RECT& plot, const RECT& anchor, int type,
                     int lowY);
  RECT GetHighLabelRect() const { return m_rcHighLabel; }
  RECT GetLowLabelRect() const { return m_rcLowLabel; }
  void DrawSubChart(CDC* dc, CStockKey* key, CModeData* settings, RECT area, RECT label, RECT clip, BOOL vGrid,
                    BOOL hGrid, int reserve, int kind, int index, int first, int last, COLORREF frame, CFont* font,
                    int lineWidth, BOOL valueLabels = FALSE);
  void DrawTimeAxis(CDC* dc, RECT axis, int reserve, int first, int last, COLORREF textColor, CFont* font);
  // The text of a value of area `area` (0 the main chart, i the i-th sub-chart) as its axis
  // reads it; FALSE when there is no such area (or, for the main chart, no key).
  BOOL FormatAreaValue(CStockKey* key, int area, double value, CString* out);
  // The crosshair's value and date texts and where they go.
  void CalcCursorLabels(CStockKey* key, CDC* dc, int barOffset, double value, int area, RECT areaRect, int x,
                        int yBase, CFont* font, CString* valueText, CString* dateText, POINT* valuePt,
                        POINT* datePt, BOOL logScale);
  // The two-symbol chart's cursor texts: the value at the cursor's height and the date (and
  // time) of the bar of the cursor's date and time, with the points they are drawn at. Nothing
  // without a key, K-line settings or bars.
  void CalcCursorValueText(TACursorTextRequest& request) const;
  // The time axis' labels: a step from the changes in view (with chooseStep; 0 month, 1 day,
  // 2 hour, 3 30 minutes, 4 15 minutes, 5 5 minutes, 6 minute), then one label per change of
  // that step that leaves room after the previous one. 0 without bars.
  int CalcTimeAxisMarks(CDC* dc, CStockKey* key, CFont* font, RECT area, RECT axis, int reserve, BOOL chooseStep);
  static CString FormatTimeAxisLabel(const GoxHistData& bar, BOOL showsDate, int step);
  // Adds to counts[7] the month, day, hour, half-hour, quarter-hour, five-minute and minute
  // changes of the rows from the first visible one.
  BOOL CountTimeMarks(int* counts) const;
  struct AxisLabel {
    int x;
    CString text;
  };
  const std::vector<AxisLabel>& GetAxisLabels() const { return m_vecAxisLabel; }
  int GetAxisLevel() const { return m_nAxisLevel; }
  // The time key anchors and cursors match bars by: the serial on tick charts, the time on
  // minute charts, 0 otherwise.
  int GetBarTime(const CStockKey* key, const GoxHistData* records, int row) const;
  const std::vector<int>& GetSeparatorX() const { return m_vecSepX; }
  const std::vector<CString>& GetSeparatorText() const { return m_vecSepText; }
  RECT GetLastKRect() const { return m_rcLastK; }
  int GetHighBar() const { return m_nHighBar; }
  int GetLowBar() const { return m_nLowBar; }
  void SetAreaDecimals(int i, int d) { m_nAreaDecimals[i] = d; }

  // ---- Plain accessors ----
  int GetBarCount() const { return m_nBarCount; }
  int GetHistCount() const { return m_nHistCount; }
  int GetInstantCount() const { return m_nInstantCount; }
  // The bar count as the last real-time update left it.
  int GetInstantBarCount() const { return m_nInstantBarCount; }
  // The empty slots kept right of the newest bar (the two-symbol chart's room for new bars).
  void SetBlankSlots(int n) { m_nBlankSlots = n; }
  int GetBlankSlots() const { return m_nBlankSlots; }
  int GetInstantFirst() const { return m_nInstantFirst; }
  int GetInstantLast() const { return m_nInstantLast; }
  int GetInstantPos() const { return m_nInstantPos; }
  int GetInstantAlloc() const { return m_nInstantKAlloc; }
  BOOL HasVolume() const { return m_bHasVolume; }
  int GetLotSize() const { return m_nLotSize; }
  void SetScrollOffset(int n) { m_nScrollOffset = n; }
  int GetScrollOffset() const { return m_nScrollOffset; }
  void SetHistLastDate(int d) { m_nHistLastDate = d; }
  int GetHistLastDate() const { return m_nHistLastDate; }
  double GetHistLastVolume() const { return m_dHistLastVolume; }
  int GetViewFirstDate() const { return m_nViewFirstDate; }
  int GetViewLastDate() const { return m_nViewLastDate; }
  int GetViewFirstTime() const { return m_nViewFirstTime; }
  int GetViewLastTime() const { return m_nViewLastTime; }
  double GetAreaMax(int i) const { return m_dAreaMax[i]; }
  void SetAreaMax(int i, double v) { m_dAreaMax[i] = v; }
  double GetAreaMin(int i) const { return m_dAreaMin[i]; }
  void SetAreaMin(int i, double v) { m_dAreaMin[i] = v; }
  double GetVolMax() const { return m_dVolMax; }
  double GetVolMin() const { return m_dVolMin; }
  RECT GetTitleRect(int i) const { return m_rcTitle[i]; }

 private:
  struct HeaderState;
  // The value range of area 0 or of sub-chart `area`, with its indicator; FALSE for none.
  BOOL AreaRange(int area, double* top, double* bottom, CTAIndicator** ind) const;
  BOOL RegisterSubTADataTypes(CStockKey* key, BOOL add);
  BOOL DrawQuoteItem(HeaderState& st, int item);
  void DrawHeaderPrice(HeaderState& st, int price, const CString& text, int width);
  void DrawTickDirection(HeaderState& st);
  void DrawQuoteStatus(HeaderState& st);
  // Today: the quote's trading date; 0 when it has none.
  static int TodayOf(const CStockKey* key);
  // The sampled history ends the day before today: today's bar is the realtime record's.
  static int FetchHistory(CStockKey* key, int freq, int count, GoxHistData** out);
  static int HistoryCount(CStockKey* key, int freq);
  BOOL SetInstantBuffer(int alloc);
  void DrawCloseLine(CDC* dc, const RECT& plot, int first, int last, int inView, int bodyWidth, int lineWidth,
                     BOOL logScale, const CStockAttr* attr);
  void DrawCandles(CDC* dc, const RECT& plot, int first, int last, int inView, int bodyWidth, int chartType,
                   BOOL logScale, const CStockAttr* attr);
  void DrawSeparatorLines(CDC* dc, const RECT& plot);
  BOOL PlacePriceLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, const RECT& plot, const RECT& anchor, int type,
                       int y, bool high);
  void DrawPriceLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, int bar, const RECT& plot, int first,
                      int last, int bodyWidth, int type, BOOL logScale, bool high);
  // A placed price label two pixels down from its rectangle, shadowed, in `color`.
  void PaintPriceLabel(CDC* dc, const CString& text, RECT rc, COLORREF color);
  void FillCalcViewWithBars();
  void CalcSeparatorsOn(CDC* dc, CFont* font, const RECT& plot, int freq, int first, int last, const GoxHistData* rec,
                        int count);
  // Where today's records stand in a window read afresh.
  void LocateInstantInView(const CStockKey* key);
  BOOL RunCalc(CTAIndicator& ind, CStockAttr* key, int rowCount, int to, int cls);
  // instant: set when the indicator's own tick form computed the rows (not the full fallback).
  BOOL RunCalcInstant(CTAIndicator& ind, CStockAttr* key, int rowCount, int viewEnd, int to, int newBars, int cls,
                      bool* instant = nullptr);

  std::vector<CTASeriesRef> m_vecSeries;
  std::vector<CTAIndicatorRef> m_vecMainTA;
  std::vector<CTAIndicatorRef> m_vecSubTA;
  std::vector<GoxHistData> m_vecKData;
  // The rows of the loaded bars by date and time, for finding anchors again; rebuilt when the
  // series it was made from changed (its records, counts or edge bars).
  struct BarIndex {
    const void* data = nullptr;
    int first = 0, end = 0;
    int firstDate = 0, lastDate = 0, lastTime = 0;
    std::map<std::pair<int, int>, int> rows;
  };
  BarIndex m_barIndex;
  CTABarSeries m_calcView;
  bool m_calcViewHoldsBars = false;  // m_calcView is a copy of the current working bars
  GoxHistData* m_pInstantK = nullptr;
  int m_nInstantKAlloc = 0;
  int m_nInstantKUsed = 0;
  CModeData* m_pModeData = nullptr;
  int m_nAxisLevel = -1;
  BOOL m_bHasVolume = TRUE;
  int m_nViewFirstDate = 0;
  int m_nViewLastDate = 0;
  int m_nViewFirstTime = 0;
  int m_nViewLastTime = 0;
  int m_nHistLastDate = 0;
  int m_nNewestHistDate = 0;  // the newest history record's date and time
  int m_nNewestHistTime = 0;
  double m_dHistLastVolume = 0.0;
  int m_nLotSize = 1;
  int m_nInstantFirst = -1;
  int m_nInstantLast = -1;
  int m_nInstantPos = -1;
  int m_nCursorBar = 0;
  double m_dVolMax = -1e9;
  double m_dVolMin = 1e9;
  double m_dAreaMax[7] = {};
  double m_dAreaMin[7] = {};
  int m_nAreaDecimals[7] = {};
  int m_nBarCount = 0;
  int m_nHistCount = 0;
  int m_nInstantCount = 0;
  int m_nInstantBarCount = 0;
  int m_nBlankSlots = 0;
  RECT m_rcTitle[7] = {};
  RECT m_rcLastK = {};
  std::vector<MAMark> m_vecMAMarks;
  RECT m_rcHighLabel = {};
  RECT m_rcLowLabel = {};
  int m_nHighBar = -1;
  int m_nLowBar = -1;
  std::vector<ValueLabel> m_vecValueLabel;
  std::vector<AxisLabel> m_vecAxisLabel;
  double m_dAreaFitMax[7] = {};
  double m_dAreaFitMin[7] = {};
  std::vector<int> m_vecSepX;
  std::vector<CString> m_vecSepText;
  std::vector<RECT> m_vecSepRect;
  int m_nScrollOffset = 0;
  CString m_strHeaderSymbol;
  RECT m_rcAlertMark = {};
  CColorScheme* m_pColorScheme = nullptr;
  BYTE m_bLogScale = 0;
  struct TADataReg {
    int type, freq;
    CString name;
  };
  std::vector<TADataReg> m_registered;  // the extra-data series registered with m_registeredKey
  const CStockKey* m_registeredKey = nullptr;
};

// The bar of a date and time by the frequency's rule: a tick by its serial, a day by its date,
// a week or month by its period (the last such bar), a minute bar by its minute; -1 for none.
int FindBarByDateTime(int freq, int date, int time, const GoxHistData* bars, int count);

// The position in dates (first..last, below count) of the bar of (date, time) by the frequency's
// period: the same day (the first), week or month (the last), or minute (the first); -1 for none.
int FindBarByPeriod(const std::vector<std::pair<int, int>>& dates, int first, int last, int date, int time, int freq,
                    int count);

// Reads the key's newest deals for a chart of the frequency: the minute stream (51) for minute
// frequencies, the tick stream (1) for every other; 0 without a key.
int UpdateTickForFreq(CStockKey* key, int freq, int from, int count);

// The number of doubles per record of a kind's extra-data series plus one; 0 for plain bars.
int GetTAValueScaleKind(int kind);
