// CTickChartWnd: tick-window kind 1, the intraday chart of the tick pane's symbol. It draws the
// day's price by time along the symbol's trading sessions (from the one-minute bars), by tick, or
// in seconds buckets folded from every deal, with the average-price line, a reference line, the
// minute volume in an area of its own or overlaid on the price area, price and volume labels and
// the time axis. A whole-day fold of the seconds buckets runs on a worker thread over a copy of
// the key; new deals meanwhile are folded on the UI thread and merged when the worker is done.
// A new deal repaints only the part of the chart it touches unless a scale grew. UI thread only,
// but for that one worker.
#pragma once
#include <climits>
#include <functional>
#include <optional>
#include <map>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/tick/CSecsJob.h"
#include "miratholm/tick/CTickCondEvaluator.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickOrderMarks.h"
#include "miratholm/tick/TickSessions.h"

constexpr UINT kTickSecsDoneMsg = 0x57c;
constexpr int kTickNoValue = static_cast<int>(0x80000000u);
// The series of the average prices.
constexpr int kTickAverageSeries = 55;
constexpr int kTickOddDifSeries = 62;

// The areas of the chart.
struct TickChartLayout {
  RECT chart = {};
  RECT pricePlot = {};
  RECT priceLabels = {};
  RECT volumePlot = {};
  RECT volumeLabels = {};
  RECT timeAxis = {};
  RECT cdp = {};
  // The intraday indicator's area below the others (empty while it is off) and its labels.
  RECT indicatorPlot = {};
  RECT indicatorLabels = {};
};

// Lays out the chart in a client rectangle for a digit font whose "00:00" is w wide and e high:
// FALSE (every rectangle empty) when the plot would be narrower than 3e or lower than e. With
// indicator the lowest 22 % of the plot's height is the indicator area.
BOOL CalcTickChartLayout(const RECT& client, int e, int w, int volumeMode, int priceLabelWidth, int volumeLabelWidth,
                         BOOL showCdp, int cdpWidth, int splitY, TickChartLayout* out, BOOL indicator = FALSE);

// y of a value in an area from top to bottom: the bottom row for min, the top row for max.
int TickValueToY(int64_t v, int64_t min, int64_t max, int top, int bottom);
// The y of a volume on an axis from 0 (the bottom line) to max (top), linear or logarithmic;
// never above top.
int TickVolumeToY(int64_t v, int64_t max, int top, int bottom, BOOL linear);
// The volume at y on that axis: the inverse of TickVolumeToY (0 at the bottom line and below).
int64_t TickYToVolume(int y, int64_t max, int top, int bottom, BOOL linear);
// The power of ten a logarithmic volume axis ends at: the largest volume (at least 10) rounded
// up to a power; below the price area raised so that the top label keeps its own line.
int TickLogVolumeExponent(int64_t max, BOOL overlay, int height, int lineHeight);
// The labelled values of a logarithmic volume axis of 10^e below the price area: spread powers
// of ten that keep a label line apart, and the top.
std::vector<int64_t> TickLogVolumeGrid(int e, int top, int bottom, int lineHeight);

// The step of a linear volume axis ending at top: a round step (1, 2, 3, 5, 10, 15, 20 or 25 times
// a power of ten) of which about four fit under a fifth more than the top.
int64_t TickVolumeGridStep(int64_t top);
// The labelled values of a linear volume axis ending at top: overlaid on the prices the bottom and
// the top; below them 0 and the multiples of the step (widened to fit the area's label lines, at
// most three) that keep a label line above the bottom. Empty for a negative top or no room.
std::vector<int64_t> TickLinearVolumeGrid(int64_t top, BOOL overlay, int areaTop, int areaBottom, int lineHeight);
// The price scale kind and its sub kind by the YScale setting for a symbol: FALSE for a setting
// no calculation handles.
BOOL TickPriceScaleKind(int yScale, int symbolType, int upLimit, int downLimit, int* kind, int* sub);

// The valid prices of a symbol as the automatic price range needs them: the price step at a
// price, the nearest valid price at or above a value, the next valid price above a price.
struct TickPriceSteps {
  std::function<int(int)> stepAt, atOrAbove, above;
};
// Widens the data range [*low, *high] around the reference price r to the scale of an automatic
// range kind: 2 round percentage bands, 3 bands balanced around r, 4 a flat day opened by a
// price step each side. Kinds 2 and 3 stay within the day's limits up and down when both are
// given. FALSE for another kind.
BOOL TickAutoPriceRange(int kind, int r, int up, int down, const TickPriceSteps& steps, int64_t* high, int64_t* low);
// Where the reference line goes: 1 the middle, 2 where it falls, 3 nowhere. A symbol of type 9
// quoted down to a tenth of its price unit at the bottom counts that tenth out of the balance.
int TickPricePosition(int reference, int top, int bottom, int symbolType = 0, int decimals = 0);

// The fixed colour of the alert price lines (no scheme colour).
constexpr COLORREF kTickAlertLineColor = RGB(255, 0, 128);

// The time axis's label of a time of the sessions ("HH:MM"); times past midnight of a night
// session read from 00:00 again.
CString TickAxisTimeText(unsigned secs);

// One label of the tick-by-tick time axis: the shown tick it stands at (0 the first shown), its
// x, its text's left edge and whether it has a grid line and tick mark (all but one at the first
// shown tick).
struct TickSecsAxisLabel {
  int tick = 0, x = 0, left = 0;
  CString text;
  BOOL marked = FALSE;
};

// One value of the volume axis as it is painted: its y, its text, whether the text is shown and
// whether a grid line crosses the volume area there.
struct TickVolumeMark {
  int64_t value = 0;
  int y = 0;
  CString text;
  BOOL labelled = FALSE, gridded = FALSE;
};
// The labels of the tick-by-tick axis over the shown ticks' times, the first at firstX and each
// next one step pixels on: a label where the time's "HH:MM" changes (from "00:00"), centred on
// its tick, each textWidth wide; one that would come closer than gap to the previous drawn label
// is left out, and the walk ends at the first whose right half reaches right.
std::vector<TickSecsAxisLabel> TickSecsAxisLabels(const std::vector<unsigned>& times, int firstX, int step, int textWidth,
                                                  int gap, int right);

// The stretch of a layer drawn through its records by time that one new record repaints. The
// walk starts one record before the last painted one (or at the newest one with a valid time, k)
// and goes back: a record at least lineWidth left of the newest, and then of the first such one,
// counts; the first counted one begins the stretch, and the fourth is where a narrow repaint
// resumes. Without a counted record (the day's first) the stretch and the resume point begin at
// the area's left. The stretch ends margin pixels right of the newest record, inside the area;
// empty when no record has a valid time (then the resume point stays as it was).
struct TickRepaintStretch {
  RECT rect = {0, 0, 0, 0};
  int resumeIndex = -1, resumeX = 0;
};
TickRepaintStretch TickResumeWalk(int count, const std::function<long(int)>& timeOf, const std::function<int(long)>& xOf,
                                  int lastPainted, const RECT& area, int lineWidth, int margin, BOOL skipInvalid,
                                  TickRepaintStretch before = {});
// How many cached times before the last one equal it, walking back to the first valid time
// that differs (0 and LONG_MIN are not times).
int TickSameTimeRun(const std::vector<long>& times);

// The quote-state title's font height (negative, as in a LOGFONT) for a font of height h and a
// title of n characters across a chart width: three times h unless that would not fit.
int TickTitleFontHeight(int h, int n, int width);

// Whether the segment from (x1, y1) to (x2, y2) crosses a box: its corners are not all on one
// side of the segment's line and the box meets the segment's vertical span.
BOOL TickSegmentCrossesBox(int x1, int y1, int x2, int y2, const RECT& box);

// One of the four CDP lines: its price (kTickNoValue: none), the price as text, the level's
// description and the rectangle of its mark in the CDP strip (empty when not drawn).
struct CTickCdpLine {
  int value = kTickNoValue;
  CString text;
  CString desc;
  RECT mark = {0, 0, 0, 0};
};

// Levels of equal price share one description: the run's descriptions joined by line breaks,
// the highest record first.
void ShareCdpDescriptions(CTickCdpLine (&lines)[4]);

// The colour of a value against a reference (27 level or no reference, 28 above, 29 below) and
// of a signed value (27 zero or none, 28 positive, 29 negative).
int TickColorVsRef(long ref, long v);
int TickColorBySign(long v);
// The inspector's text of an average price in the symbol's integer units: divided by 10 to the
// symbol's decimals (by 1 for decimals outside 0..9), with the decimals of the price step there,
// at most six.
CString TickAveragePriceText(long value, int decimals, int stepDecimals);

class CBalloonHelp;
class CDealRecord;
class CPaintStepTimer;

class CTickChartWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickChartWnd)

 public:
  // The tick series of the symbol's trading events.
  static constexpr int kEventSeries = 28;
  // One bar of the price line as pixels.
  struct PriceBar {
    int x = 0, open = 0, high = 0, low = 0, close = 0;
  };

  BOOL IsDrawingToolWindow() override { return TRUE; }
  CTickChartWnd();
  ~CTickChartWnd() override;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  BOOL IsUnderCursor() override;
  void DrawBackground(CDC* dc, int scale) override;

  void OnChartSettingsChanged();

  // ---- Data accessors (derived charts read other data through them) ----
  // The record count of a tick or minute series, a field of a record, a quote field and their
  // texts, as the key answers them; 0, the no-value marker or "--" without a key.
  virtual int GetTickCurrentIndex(CStockKey* key, int series);
  virtual int GetTickField(CStockKey* key, int series, int index, int field);
  virtual int GetTickFieldString(CStockKey* key, int series, int index, int field, CString& text, int flag);
  virtual int GetQuoteField(CStockKey* key, int field);
  virtual int GetQuoteFieldString(CStockKey* key, int field, CString& text, int flag);
  // The symbol has average prices (series 55).
  BOOL HasAverageSeries();
  // The x axis runs by tick: the by-tick chart, or the by-time chart while it shows ticks.
  BOOL IsTickLineChart();

  // ---- Sessions and axis ----
  virtual void BuildSessionTable(CStockKey* key);
  const TickSessionTable& GetSessions() const { return m_sessions; }
  int GetCloseExtraMinutes(CStockKey* key);
  void DetermineAxisMode();
  BOOL IsTickAxis() const { return m_bTickAxis; }
  int GetVolumeMode() const { return m_nVolumeMode; }
  int GetTickStep() const { return m_nTickStep; }
  int GetFirstTick() const { return m_nFirstTick; }
  static int TickStepForWidth(int width) { return width <= 100 ? 1 : width > 200 ? 4 : 2; }
  // The first tick shown on a tick axis of n ticks in a plot width pixels wide at step pixels a
  // tick, the first shown until now being first (-1 none); -1 when nothing is shown.
  static int TickAxisFirstTick(int n, int width, int step, int first);

  // ---- Deals by time ----
  // The session holding t (start <= t <= end), the last one for a time past the day's end, -1
  // before the first session, in a break, or without sessions.
  int PeriodIndexOf(unsigned t) const;
  // Narrows [*lo, *hi] of a key's deals around t by probing at a step that shrinks with the
  // range; TRUE when a bound moved.
  virtual BOOL NarrowTickRangeByTime(CStockKey* key, unsigned t, int* lo, int* hi);
  // Narrows [*lo, *hi] to the deals of the first session, or of session p; FALSE by tick,
  // without sessions, or when no deal lies in that session.
  BOOL JumpToFirstPeriod(CStockKey* key, int* lo, int* hi);
  BOOL JumpToPeriod(CStockKey* key, int* lo, int* hi, int p);
  // A key's deal at t on the minute axis of rc (xLimit being t's x there): the deal at t, else
  // the last one before it; the newest deal when t is at or after it. FALSE (*index -1) when
  // none is.
  BOOL FindTickByTime(CStockKey* key, const RECT& rc, int xLimit, unsigned t, int* index);
  // By tick: the deal before the first one of from..to that has a price and lies after t; to
  // when there is none, or when that first one is deal 0.
  int LastTickAtOrBefore(CStockKey* key, int from, int to, unsigned t);
  // By tick: a key's deals that the shown stretch of this chart's deals spans (count being the
  // key's deal count); FALSE while nothing is shown.
  BOOL GetShownTickBounds(CStockKey* key, int count, int* first, int* last);
  // By tick: the place in the shown stretch (0 first) of an x of rc: at or left of the first
  // deal 0, at or right of the last deal the last place, between them rounded up; -1 while
  // nothing is shown.
  int XToRelIndex(const RECT& rc, int x) const;
  // By tick: the deals an x of rc stands for (count being the key's deal count): *pFirst ..
  // *pLast, *pPrev the last deal of the stretch before them, *pAt the deal index of x's place.
  // FALSE while nothing is shown or x lies on no place.
  BOOL TickRangeAtX(CStockKey* key, const RECT& rc, int x, int count, int* pFirst, int* pLast, int* pPrev, int* pAt);
  // The deal of a series at or shortly before secs (a window of the minute, widened by a
  // thousandth of the sessions' length), searched from the newest back in steps of a thousandth
  // of count; of the main series the earliest deal of that second. 0 when none.
  int FindTickAtTime(CStockKey* key, int series, int count, unsigned secs);

  // ---- Value texts ----
  // A value of the chart's scale with the decimals its size leaves (bAddDigit: one more).
  void FormatScaledValue(CStockKey* key, double value, CString& out, BOOL bAddDigit);
  // A price with one decimal more than the tick size at it has.
  void FormatPriceBySpread(CStockKey* key, double value, CString& out);
  // A price in the key's price text.
  void FormatPrice(CStockKey* key, double value, CString& out);
  // The grids of the charts that draw none in a reference state: always FALSE.
  BOOL CalcPriceGridNone(CDC* dc, CStockAttr* attr, int rangeMode);
  BOOL CalcPriceGridNone2(CDC* dc, CStockAttr* attr, int rangeMode);

  // ---- Seconds buckets ----
  BOOL IsSecsMode();
  void InitChartDrawSecs();
  // Folds ticks start..count-1 of the main series into the UI buckets: 0 nothing done, 1 a
  // bucket changed, 2 none did. A whole-day fold of more than 3000 ticks goes to the worker.
  int UpdateSecsBuckets(int start, int count);
  void StartSecondsCalc();
  BOOL IsJobRunning() const { return m_pSecsJob != nullptr; }
  CSecsJob* GetSecsJob() const { return m_pSecsJob.get(); }
  int GetPendingRuns() const { return m_nPendingRuns; }
  // The identity the current job's completion message carries.
  unsigned GetSecsJobSerial() const { return m_nSecsJobSerial; }
  int GetMergeSecs() const { return m_nMergeSecs; }
  void SetMergeSecs(int secs) { m_nMergeSecs = secs; }
  const std::vector<CSecsBucket>& GetUIBuckets() const { return m_uiBuckets; }
  int GetUsedBuckets() const { return m_nUsedBuckets; }
  // The completion of a worker job (message 0x57c).
  void OnSecondsCalcDone();
  // The widest screen the buckets are sized for (the X screen here).
  virtual int GetWidestScreen();
  void BuildExcludedTicks();
  // With performance logging, the line of a step that took more than its timer's limit, with the
  // symbol's id and the milliseconds.
  void LogStepIfSlow(CPaintStepTimer& timer, const char* step);
  BOOL IsTickExcluded(int i) const { return m_excludedTicks.count(i) != 0; }

  // ---- Scales ----
  void ResetChartState(BOOL clearAverage);
  // Fills the price scale by its kind; on a time axis it only grows. *changed: it grew (time
  // axis) or differs (tick axis). FALSE when no scale results.
  BOOL CalcPriceValue(BOOL* changed);
  BOOL CalcVolumeScale(BOOL* changed);
  int GetPriceTop() const { return m_nPriceTop; }
  // The price axis' grid values (up to ten, the rest kTickNoValue).
  int GetPriceGridValue(int i) const { return i >= 0 && i < 10 ? m_priceLabels[i] : kTickNoValue; }
  int GetPriceBottom() const { return m_nPriceBottom; }
  int GetVolumeMax() const { return m_nVolumeMax; }
  // The odd-lot price differences (OddPriceDif): per odd-lot deal its time and its price less the
  // board lot's price of that moment.
  std::vector<std::pair<unsigned, long>> GetOddPriceDifs();
  // The band of the difference bars and its zero line: around the top of the volume area below
  // the prices, else around the reference line. FALSE by tick or second, or without room.
  BOOL LayoutOddDifArea(const TickChartLayout& l, RECT* area, int* zero);
  // The y of a signed value on a band whose middle is 0 and whose ends are +-max.
  static int SignedValueToY(double v, int top, int bottom, double max);
  void DrawOddPriceDif(CDC* dc, RECT area, int zero);
  // What a new odd-lot deal repaints of the difference bars: its own bar, or every bar when its
  // difference is larger than the ones they were drawn for; empty while they are not shown.
  RECT GetOddDifUpdateRect(const TickChartLayout& l);
  // VolumeScale 1: linear; any other value: logarithmic.
  BOOL IsLinearVolumeScale();
  // The value at the top of the volume axis: the largest volume, or on the logarithmic scale the
  // power of ten above it.
  int64_t GetVolumeAxisTop(CDC* dc, const TickChartLayout& l);
  // A volume label: the volume as the quote formats its volume field.
  CString VolumeLabelText(CStockKey* key, int64_t v);
  // The volume grid at the numbers its labels show, from the bottom value up: each value after
  // the first becomes its label's number, or the first value when that number is its lower
  // neighbour's (a label that would repeat the one below is not shown).
  static std::vector<int64_t> SnapVolumeGridToLabels(CStockKey* key, std::vector<int64_t> grid);
  // The volume axis' values from the bottom up, as far as they are painted. Below the prices
  // the walk ends at the first value to be labelled (on the logarithmic scale at the first
  // value) that comes closer to the area's top than 108/100 of a digit's height, so that no
  // volume label runs into the lowest price label.
  std::vector<TickVolumeMark> VolumeAxisMarks(CDC* dc, const TickChartLayout& l);
  // The reference price of a key: its quote's, else its first deal's; kTickNoValue for none.
  // A chart of derived values keeps a reference of its own for its key.
  virtual int GetReferencePrice(CStockKey* key);
  void RecalcAllLabels(CDC* dc);
  BOOL GetLayout(TickChartLayout* out);
  // The height of a band a derived chart keeps above the chart's areas (0: none), and its
  // painting; the areas are laid out below it.
  virtual int CalcTopBand(CDC* dc, const RECT& client) { return 0; }
  virtual void DrawTopBand(CDC* dc, const RECT& band) {}
  // The same for a band kept below the areas.
  virtual int CalcBottomBand(CDC* dc, const RECT& client) { return 0; }
  virtual void DrawBottomBand(CDC* dc, const RECT& band) {}
  // The chart's background fills: the painted part in colour 20, then the areas in colour 41;
  // a chart on a backdrop of its own paints that instead.
  virtual void FillChartBack(CDC* dc, const RECT& rect, int colour);
  // The price labels of a chart that spaces them its own way (up to ten values, the rest
  // kTickNoValue) in the price plot for labels e pixels high; FALSE leaves them to the chart's
  // even division of the scale.
  virtual BOOL FillPriceGrid(CDC*, const RECT&, int, int[10]) { return FALSE; }
  // The text of a price label (an index-like symbol's index text, else the key's price text).
  virtual CString FormatPriceLabel(CStockKey* key, int v);
  // YLabel 2: the price axis shows change ratios against the reference price (a chart whose
  // labels are rates keeps them).
  virtual BOOL IsPercentLabel();
  // One price label's text and colour numbers (*back -1: the background shows through): a
  // price that prints like a limit price takes the limit's colours, others compare with the
  // reference price; in ratio mode the text is the change ratio, FALSE (no label) without a
  // reference price or a price.
  BOOL GetPriceLabelLook(CStockKey* key, int price, BOOL ratio, CString* text, int* fore, int* back);
  // The text the axis shows for a price (empty where no label is drawn).
  CString PriceLabelText(CStockKey* key, int price);
  // Pixels the minute views keep left of the first session's start in an area that maps
  // times (XOfTime); the tick-by-tick view keeps none.
  static constexpr int kTimeInset = 10;
  // Symbol types 2, 3, 4 and 15 print their prices as index values.
  static BOOL IsIndexPriceType(CStockAttr* attr);
  // The index text of a price (FormatIndexPriceText over the reference price and the painted
  // high); flag 1 shows one decimal more.
  void FormatIndexPrice(CStockAttr* attr, int price, CString& text, int flag);
  // ---- Alert prices, price lines and the quote-state title ----
  // The prices of the symbol's active price alerts (the alert manager's map, under its lock).
  void LoadAlertPrices();
  const std::vector<CString>& GetAlertPrices() const { return m_arrAlertPrices; }
  // A stock-manager list notice handed on by the pane (0x46e): kind 0 with a first value 0
  // redraws everything, kind 3 of type 37 (the alerts changed) reloads the alert prices.
  LRESULT OnSymbolListChanged(WPARAM kind, LPARAM data);
  // A one-pixel line across the price area at a price with its caption at the right end; the
  // line's y, or kTickNoValue when nothing was drawn (no range, a price outside it).
  int DrawPriceLine(CDC* dc, const RECT& area, int price, COLORREF colour, BOOL noLabel, const CString& caption);
  void DrawPriceLineLabel(CDC* dc, CStockKey* key, const RECT& area, int y, int price, COLORREF colour,
                          const CString& caption);
  // The y of a price in the price area; kTickNoValue outside the painted range.
  int PriceToY(int price, const RECT& area) const;
  // The y of a price on the price area: linear, or split at the reference where the split maps
  // otherwise (TickSplitDiffersFromLinear).
  int PriceY(int64_t price, const RECT& area) const;
  // The large background text of the symbol's quote state (halted, trial matching, delayed,
  // end of day ...); empty when there is none.
  CString GetTitleText(CStockKey* key);
  void OnActivateFrame(BOOL active) override;

  // ---- The customer's orders and fills (ShowMOPrice) ----
  // The chart hears the trade centre's notices (0x538) of the deal manager, while it is shown;
  // nothing without a deal manager.
  void RegisterDealNotify();
  void UnregisterDealNotify();
  // The trade centre's orders (kind 0) and fills (kind 1) of the symbol, kept in the two deal
  // lists, and the marks built from them (BuildDealMarks); both empty without a deal manager or
  // a symbol.
  void LoadDealMarks();
  // The marks of the deal lists: a record of list 0 under "secs_price", one of list 1 under
  // "secsprice", with secs the hour and minute of its time (local) in seconds and price its price
  // in the symbol's decimals (the record's own when the symbol gives none); a limit order of
  // price kind 1, 2 or 3 is marked at the quote's limit up, limit down or reference price. Deals
  // of one minute at one price share one mark.
  void BuildDealMarks();
  // Deletes the records of both lists and the marks that point at them.
  void ClearDealLists();
  CPtrArray& GetDealList(int kind) { return m_dealLists[kind ? 1 : 0]; }
  const std::map<CString, std::vector<CDealRecord*>>& GetDealMarks() const { return m_dealMarks; }
  // The point of a mark: its time (to the minute) on the time axis, or the tick at or before
  // it on the tick axis, and its price on the painted scale; FALSE outside the sessions, the
  // shown ticks or the painted range.
  BOOL OrderMarkAnchor(const TickChartLayout& l, int price, std::time_t time, POINT* pt);
  // The text of a mark's price: the last price for a market order, the limit up, limit down or
  // reference price for those kinds (*price becomes it), else the price itself; FALSE without
  // a key or when the quote has no such price.
  BOOL FormatOrderPrice(CStockKey* key, int* price, int priceKind, BOOL market, CString& text);
  static CString GetOrderCaption(int side, int state);
  // The colour of a side's marks by state (left alone for another side or state).
  void GetOrderColor(COLORREF* colour, int side, int state);
  // The chain of one side's marks (side 1 buy, 0 sell); bothSides: the other side has marks too.
  void DrawOrderMarks(CDC* dc, const TickChartLayout& l, const std::vector<TickOrderMark>& marks, int side,
                      BOOL bothSides);
  void DrawMyOrders(CDC* dc, const TickChartLayout& l);

  // ---- Compare symbols (the pane's active compare list, with ShowBenchmark) ----
  // Keys for the shown symbols of the pane's active list; FALSE without settings or list.
  BOOL ReloadCompareKeys();
  BOOL AddCompareKey(const CString& symbol);
  void ReleaseCompareKeys();
  // A fresh key for the compare symbol at position at (null there when none can be made).
  BOOL ReplaceCompareKey(size_t at);
  // The price scale and labels worked out afresh after a compare symbol started over.
  void RescaleForCompare();
  // Whether a quote notification of kinds 3 to 6 concerns the line of compare key c: its symbol,
  // and for new ticks and changed series one of the series the line is drawn from.
  BOOL CompareConcerns(CStockKey* c, WPARAM kind, LPARAM data);
  // What new minutes of compare key at change of its line: from the last minute drawn to the
  // newest (the price area in the tick and seconds views); remembers the newest as drawn.
  RECT CompareStretch(size_t at, const TickChartLayout& l);
  const std::vector<CStockKey*>& GetCompareKeys() const { return m_compareKeys; }
  // The compare list the lines are drawn from (0 benchmark, 1 related): the owner tick pane's
  // choice; a chart hosted elsewhere answers with its host's.
  virtual int GetCompareListIndex();
  // A compare symbol's price on the chart's scale: the benchmark list scales it by the two
  // reference prices (both lines meet at the reference line), the related list by the two
  // symbols' decimals; 0 for another list.
  double ScaleCompareValue(CStockKey* compare, double value);
  // The lines under a 3 x 3 box: bit 2i of the code for line i (0 the chart's own symbol, i + 1
  // compare key i).
  int HitTestLines(const RECT& plot, const RECT& box);
  // The part of the chart under a client point, as the tool tips tell them apart: 0 outside the
  // chart rectangle, else 2 in the price plot plus 3 in the volume plot (5 where the volume is
  // overlaid on the price), 4 in the indicator area alone. Except on a tick axis the areas
  // begin 10 pixels right of their left edges, past the line's first point.
  int HitTestAreaCode(POINT pt);
  // The names of the lines of a hit code, one a line.
  CString GetLinesTipText(int code);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;
  // The odd-lot deals' price line over the trading sessions (OddPrice), in colour 612.
  void DrawOddPriceLine(CDC* dc, const TickChartLayout& l);
  // The price plot's stretch from the first to the last odd-lot deal in a session; empty with
  // OddPrice off or without one.
  RECT GetOddPriceStretch(const TickChartLayout& l);

  // ---- The data inspector ----
  // The deal at x of the price plot: the first deal drawn at or right of x (the first deal for an
  // x left of it, the newest for an x right of the newest); -1 for none.
  int FindTickAtX(CStockKey* key, const RECT& plot, int x);
  // The deal the inspector shows for a point of the chart: the anchored deal while one is set,
  // else the deal at the point's x; -1 for none.
  int InspectedTick(CStockKey* key, const TickChartLayout& l, POINT pt);
  // The colour of deal i by its side (indices: by its price against the deal before).
  int TradeSideColor(CStockKey* key, int i);
  // Exchange 7's type-16 symbols without the real-time rights: their deals' sides are not
  // shown, nor the volumes of the sub types 2 and 201, 203 to 205.
  static BOOL IsRightlessDeals(CStockKey* key);
  static BOOL HidesDealVolume(CStockKey* key);
  // The inspector's lines for a point of the client: name, time, price, change and ratio of the
  // deal there; with a volume area its volume, the day's volume, its minute and the minute's
  // volume; the value at the point's height; the average price (ShowAvgLine); and with the
  // compare lines shown each compare symbol's name, price and ratio at that time. Values read
  // "--" where there is no deal. The number of lines.
  virtual int GetInspectorRows(POINT pt, std::vector<CTickInspectRow>* rows);
  BOOL OffersInspector() override { return TRUE; }
  int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) override { return GetInspectorRows(pt, rows); }
  BOOL ShowInspectorTips(POINT pt, BOOL show) override { return ShowValueTips(pt, show); }
  // The cursor's two value tips while the data inspector works over the chart: the time of the
  // deal under the point (its minute in the volume area) centred under the deal on the time
  // axis, and the value at the point's height (price, percent by YLabel, or volume) ending 3
  // pixels left of the plot at that height. FALSE (nothing shown) for a point outside the price
  // and volume areas or without a deal there; show FALSE hides them.
  BOOL ShowValueTips(POINT pt, BOOL show);
  // The texts and the points the tips stand at (the time tip's top centre, the value tip's
  // right middle); FALSE as above.
  BOOL MakeValueTipTexts(POINT pt, CString* time, CString* value, POINT* timeAt, POINT* valueAt);
  CWnd* GetValueTip(int i) const { return m_valueTips[std::clamp(i, 0, 1)].get(); }

  // ---- The intraday indicator ----
  // The settings show the indicator area (the stored ShowInd) with a kind (Ind) the symbol's
  // type offers.
  BOOL IsIndicatorShown();
  // The shown kind has records: its series has ticks in the symbol's quote (else the area says
  // that there is no data).
  BOOL HasIndicatorData() const;
  // Brings the indicator's lines up to date (from the start with reset, or for another kind or
  // axis); drops them while the area is off. TRUE when what the area shows changed.
  BOOL UpdateIndicator(BOOL reset);
  const CTickCondEvaluator* GetIndicator() const { return m_pCondEvaluator.get(); }
  // The indicator settings changed (command 7512).
  void OnIndicatorChanged();
  // The points of the indicator's lines in its area (one list per line).
  std::vector<std::vector<POINT>> IndicatorLines(const RECT& plot);
  // An end of the indicator's scale as its label column has room for: two decimals for a range
  // under 10 (bFine), else whole; a text wider than the column in whole thousands ("K") or in
  // millions ("M", with one decimal while that fits).
  static CString IndicatorScaleText(double value, BOOL bFine, int width, const std::function<int(const CString&)>& measure);

  // ---- The drawing tools ----
  // The chart takes the tools, except the tick line of a symbol whose deals may not be shown
  // (type 16 of exchange 7 without real-time quotes).
  BOOL AcceptsDrawingTools() override;
  // No tool for a symbol after the close (end-of-day data or a closed market); while the chart
  // is not shown only the selection tool (type 0).
  BOOL CanUseTool(int type) override;
  BOOL IsRestrictedTickLine();
  int GetPaneKindMask() override { return kPaneKindTick; }
  // Area -1: the chart's plot; 0 the price area, 1 the volume area (also overlaid on the prices),
  // 2 a reserved area that holds no deal.
  BOOL GetAreaRect(RECT* out, int area) override;
  // 2 with a volume area, else 1.
  int GetAreaCount() const override;
  // "1", "2" and "3" for areas 0 to 2.
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  // In the plot the price area before the volume area; outside it (with outside set) by the
  // height: above the plot the price area, below it the area that ends at the plot's bottom.
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL outside) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  // The deal of a point (the first shown one left of the deals, the last one right of them,
  // else the nearest by x) and the price (area 0) or height (area 1) at the point; the bar
  // values keep the deal's price. TRUE when the point lies within the area's rows.
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  // The point of an anchor: x its deal's (its minute's in the volume area), y its value's. TRUE
  // when the deal is shown; with clamp a deal beyond them takes the nearer end's x.
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  // As above, TRUE only when the value lies in the area too.
  BOOL AnchorToPoint(int area, const CToolChartPos& pos, POINT* out);
  // An anchor of the data date by its deal index; the index is clamped into the deals (TRUE
  // when it needed no clamping), a deal without price takes the newest one before it with one.
  // *inRange: the index was a deal's and the value lies in the area.
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  // Arrow keys: bars move by deals (in the volume area to a deal of another minute, in the
  // price area over deals without time) within the shown ones; steps move the volume area's
  // height by pixels and the price area's value by price steps of the symbol, at least a
  // pixel each. TRUE when the anchor changed.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  // As above, also telling where a vertical step leads: *newArea the area the step reached
  // (NextStepArea), *pastBottom a step down out of the price area into the volume area below it,
  // *pastTop a step up out of the volume area; any of them may be null.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps, int* newArea,
                  BOOL* pastBottom, BOOL* pastTop) override;
  // The price a number of price steps away (positive: down), within the drawn range; a step
  // beyond the range's low tells the area below as for StepAnchor.
  double StepAnchorPrice(double price, int steps, const RECT& area, int* newArea = nullptr, BOOL* pastBottom = nullptr,
                         BOOL* pastTop = nullptr);
  // The area a vertical step out of an area goes on to: up from the volume area the price area,
  // down from the price area the volume area when it lies below the prices; else the same area.
  int NextStepArea(int area, BOOL up) const;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  // The data inspector works in the chart wherever the chart offers it: its crosshair, keys and
  // the two value tips are the tool's.
  BOOL SupportsInspectorTool() override { return OffersInspector(); }
  // A chart surface: on a page that shows the cross lines the inspector follows the mouse alone.
  BOOL IsChartSurface() override { return TRUE; }
  // The value tips of an anchor's deal, at its point (the tool's value label).
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  // The inspector's lines and the value tips of an anchor: those of its deal's point.
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  // The value tips of an anchor; while the inspector tool works in the chart they are its own.
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  CString GetToolDataKey() override;
  int GetToolFreq() override;
  // The tools get the newest deal with a price (and are bound to this chart with bind); FALSE
  // without a key or data date.
  virtual BOOL AnchorLastBar(BOOL bind);
  virtual BOOL IsAnchorAtLastBar(int area, int date, int index);
  void OnToolsEnabled(BOOL enable) override;
  // The shown stretch of an area: its rectangle between the x of the first and the last shown
  // deal, and their indices; FALSE without deals on the tick axis or outside areas 0 and 1.
  virtual BOOL GetVisibleRange(int area, RECT* rect, int* first, int* last);
  // The tooltip text of an anchor's deal (text 43756): name, time, price, volume, the quote's
  // open, high, low and reference, and the day's volume.
  virtual BOOL FormatToolTipText(int area, const CToolChartPos& pos, CString* out);
  // The data date (quote field 3) as yyyymmdd; 0 without one.
  int GetToolDate();
  // Whether a price lies in the drawn range; *y its row (the area's bottom when not).
  BOOL IsPriceInView(double value, const RECT& area, int* y);

  // ---- CDP lines (ShowCDP) ----
  // The four levels from the quote server's database items of the symbol (AH, NH, NL, AL, named
  // by strings 39139-39142); FALSE without a key.
  BOOL LoadCdpLines(CStockKey* key);
  // The trading day the CDP levels belong to: 0 today; a past day's chart names its day.
  virtual int GetCdpDay() { return 0; }
  const CTickCdpLine& GetCdpLine(int j) const { return m_cdp[std::clamp(j, 0, 3)]; }
  // While the server could not give the levels yet, asks again (every two seconds at most):
  // TRUE when they came now.
  BOOL RetryCdpLines(CStockKey* key);
  void DrawCDP(CDC* dc, CStockKey* key, const RECT& price, const RECT& strip);
  void DrawCDPMarkers(CDC* dc, const int ys[4], const RECT& strip);
  // The line whose mark holds the point, -1 for none (or with ShowCDP off).
  int HitTestCdp(POINT pt) const;
  // The tip over a mark: the level's name and price, then its description.
  CString GetCdpTipText(int j) const;
  // The hover help (ShowCDP): the mouse reaching another of the four marks replaces the balloon
  // with one of that mark (its level's name and price over its description, tail at the mark's
  // left, closing itself after 2 seconds); within the same mark nothing changes.
  void OnMouseMoveHoverHelp(int x, int y);
  // The mark under the point, 0..3, -1 for none.
  int HitTestHotSpot(int x, int y) const { return HitTestCdp(POINT{x, y}); }
  // The balloon goes (symbol change, hide, redraw, destroy).
  void CloseHoverHelp();
  CBalloonHelp* GetHoverHelp() const { return m_pHoverHelp; }
  int GetHotSpot() const { return m_nHotSpot; }

  // The part of the chart a deal at the newest minute touches (the whole client when a scale
  // grew); empty when nothing is to be redrawn.
  RECT GetLastDirty() const { return m_rcLastDirty; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The trade centre's deal data changed: the marks load again and the price area repaints.
  afx_msg LRESULT OnDealDataChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnSecsDoneMsg(WPARAM job, LPARAM) {
    // The completion of a job stopped since (a new symbol or new sessions) was posted before
    // it ended; taking it would wait on the job that runs now.
    if (m_pSecsJob && job == m_nSecsJobSerial) OnSecondsCalcDone();
    return 0;
  }
  DECLARE_MESSAGE_MAP()

  void ReloadAll();
  void RecalcAxisAndLabels();
  // New ticks of the symbol; the dirty part of the client.
  RECT OnNewTicks();
  // The stretch that deals from index lastDrawn up to n repaint: the price line (and the average
  // line and the volume bars) from a few records back, or in the tick-by-tick view the newest
  // second's deals with the time axis under them.
  RECT NewTicksStretch(const TickChartLayout& l, int series, int lastDrawn, int n);
  // Whether the quote state (field 5) differs from the one the chart last showed; remembers it.
  BOOL QuoteStateChanged(CStockKey* key);
  BOOL ConcernsSeries(WPARAM kind, LPARAM data);
  void CalcAverageLine();
  // Asks the key for the average series (ShowAvgLine or ShowPriceDiff), the odd-lot deals
  // (OddPrice) and the odd-lot differences (OddPriceDif); with dropUnwanted the
  // series a setting no longer asks for are given back.
  void SubscribeSideSeries(CStockKey* key, BOOL dropUnwanted);
  void CalcPriceLabels(CDC* dc);
  void CalcFirstTick();
  void DrawChart(CDC* dc, const RECT& client);
  // Derived charts with an axis of their own (the pre-market periods) draw it instead.
  virtual void DrawTimeAxis(CDC* dc, const TickChartLayout& l);
  void DrawPriceLabels(CDC* dc, const TickChartLayout& l);
  void DrawPriceLabel(CDC* dc, CStockKey* key, int price, const RECT& labels, int y, BOOL ratio);
  void DrawRefPriceLine(CDC* dc, const RECT& area, int y);
  void DrawVolumeLabels(CDC* dc, const TickChartLayout& l);
  // The average and price lines; with overlays, the compare and odd-lot lines between them, so
  // that the price line stays on top.
  void DrawSeries(CDC* dc, const TickChartLayout& l, BOOL overlays = FALSE);
  void DrawPriceOverlays(CDC* dc, const TickChartLayout& l);
  // The minute price line in the Chart setting's style over the price plot; charts of other data
  // draw their own line.
  virtual void DrawMinPrice(CDC* dc, CStockKey* key, const RECT& plot);
  // The tick-by-tick line: each deal from the first shown one, joined to the deal before in the
  // pen of its direction; withdrawn deals are left out.
  void DrawTickPrice(CDC* dc, CStockKey* key, const RECT& plot);
  // The seconds-bucket line: every filled bucket a full bar in the pen of its direction.
  void DrawSecsPrice(CDC* dc, CStockKey* key, const RECT& plot);
  // The bars in order after the lead-in at the reference price, each drawn one behind in the
  // style the Chart setting gives (4 closes only, 5 and 6 full bars, else the reach beyond the
  // bar before), the last with a short tail.
  void DrawPriceBars(CDC* dc, const RECT& plot, const std::vector<PriceBar>& bars, const std::vector<long>& closes,
                     int leadEnd, int ref, int style, BOOL flatEnds);
  void DrawVolume(CDC* dc, const TickChartLayout& l);
  // The price line and the volume bars of the time axis (by minute), and the prices the
  // automatic range of that axis spans; a chart of other ticks than the minute bars draws and
  // measures its own.
  virtual void DrawTimePriceLine(CDC* dc, CStockKey* key, const RECT& plot) { DrawMinPrice(dc, key, plot); }
  virtual void DrawTimeVolume(CDC* dc, const TickChartLayout& l) { DrawVolume(dc, l); }
  // The CDP levels that widen the price range: within the day's band where the exchange has one,
  // else the outer two.
  void TakeCdpPrices(CStockKey* key, int up, int down, const std::function<void(long)>& take);
  virtual void TakeTimePrices(CStockKey* key, const std::function<void(long)>& take);
  void DrawQuoteTitle(CDC* dc, const TickChartLayout& l);
  // The marks of the screen only (not printed): the alert price lines.
  void DrawScreenMarks(CDC* dc, const RECT& client);
  void DrawAlertPrices(CDC* dc, const RECT& priceArea);
  void DrawBenchMarks(CDC* dc, const TickChartLayout& l);
  // The points of a symbol's line in the price plot (minute view: its minute closes, seconds
  // view: its deals), the compare symbols' on the chart's scale.
  std::vector<POINT> LinePoints(CStockKey* key, const RECT& plot, BOOL compare);
  // The deals from the first one shown, a column each, on the tick axis.
  std::vector<POINT> TickAxisPoints(CStockKey* key, const RECT& plot, BOOL compare);
  BOOL OnToolTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
  int XOfTime(unsigned t, const RECT& plot) const;
  int TimeInset(const RECT& plot) const;
  // Where a line's lead-in at the reference price starts: the first session's start on the
  // area without its margin.
  int LeadInX(const RECT& plot) const;
  int XOfTick(int i, const RECT& plot) const;
  int DigitHeight(CDC* dc);
  int DigitWidth(CDC* dc, const CString& text);
  void StopJob();
  bool InBox(const RECT& r) const;
  int IndicatorRecordX(int time, const RECT& plot) const;
  void DrawIndicator(CDC* dc, const TickChartLayout& l);
  // The tools' area rectangle (empty for area 2, and for area 1 without volume); FALSE for an
  // area outside 0..2, without a key or layout.
  BOOL GetToolArea(int area, RECT* out, TickChartLayout* layout);
  int TickToolX(int area, int i, const RECT& r);
  int NearestTickAtX(int x, const RECT& r, int first, int last);
  BOOL AnchorPointX(int area, int index, const RECT& r, BOOL clamp, int* x);
  int TickPrice(int i);
  int ClampPercentBand(int price);
  BOOL HasPriceMapping() const;
  double YToPriceDouble(double y, const RECT& area) const;
  double PriceToYDouble(double price, const RECT& area) const;
  // The tools' drawings of the price and volume areas: the filled shapes under the lines
  // (shapes) or the others over them.
  void DrawAreaTools(CDC* dc, const TickChartLayout& l, BOOL shapes);


  BOOL m_bTickAxis = FALSE;
  TickSessionTable m_sessions;
  int m_nFirstTick = -1;
  int m_nTickStep = 1;
  std::vector<unsigned> m_tickTimes;
  int m_nPriceTop = 0, m_nPriceBottom = 0;
  int m_priceLabels[10];
  int m_nPriceLabelWidth = 0;
  int m_nVolumeMode = 0;
  int m_nVolumeMax = 0;
  int m_nVolumeLabelWidth = 0;
  int m_nSplitY = -1;
  std::vector<POINT> m_avgPoints;  // x: minute bar index, y: average price
  std::set<int> m_excludedTicks;
  int m_nMainSeries = 1;
  int m_nQuoteSeries = 50;
  int m_nLastStatus = -1;
  int m_nDrawnTicks = 0;  // minute bars (or ticks) the scales have seen
  RECT m_rcLastDirty = {};
  // Where the data inspector stands in this chart (the deal the pane's other windows are given).
  CToolChartPos m_inspected;
  int m_inspectedArea = 0;
  BOOL m_bInspected = FALSE;
  // The anchor's deal while the inspector's lines are built for an anchor (INT_MIN: by point).
  int m_nAnchoredTick = INT_MIN;
  // While the tips show a tool's anchor: its price (the value tip's text in the price area).
  std::optional<double> m_anchoredPrice;
  RECT m_rcBox = {};  // the part of the client being painted
  std::vector<CSecsBucket> m_uiBuckets;
  int m_nMergeSecs = 5;
  int m_nUsedBuckets = 0;
  int m_nPendingRuns = 0;
  unsigned m_nSecsJobSerial = 0;
  std::unique_ptr<CSecsJob> m_pSecsJob;
  std::vector<CString> m_arrAlertPrices;
  CPtrArray m_dealLists[2];  // owned CDealRecord pointers: orders, fills
  std::map<CString, std::vector<CDealRecord*>> m_dealMarks;
  std::unique_ptr<CToolYValueWnd> m_valueTips[2];  // the time tip, the value tip (made with the window)
  static constexpr UINT kValueTipId = 9000;
  std::vector<CStockKey*> m_compareKeys;
  // The reference the price axis splits at (kTickNoValue: the axis is linear), set with the labels.
  int m_nSplitRef = static_cast<int>(0x80000000u);
  CString m_strTipText;
  std::vector<int> m_compareDrawn;  // per compare key, the minutes its line was drawn to
  long m_nOddDifPaintedMax = 0;  // the largest odd-lot difference the bars were last drawn for
  std::vector<wchar_t> m_tipTextW;  // the wide tip text the tool tip was last handed
  CTickCdpLine m_cdp[4];
  int m_nHotSpot = -1;                    // the mark the mouse is over, -1 none
  CBalloonHelp* m_pHoverHelp = nullptr;  // owned
  DWORD m_nCdpRetryAt = 0;  // when to ask for the levels again; 0: not to
  std::unique_ptr<CTickCondEvaluator> m_pCondEvaluator;
  BOOL m_bIndicatorByTick = FALSE;  // the axis the evaluator records for
};
