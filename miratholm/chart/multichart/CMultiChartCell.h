// CMultiChartCell: one cell of the multi-chart grid. It keeps what it needs of one symbol's
// trading day (its two trading periods, its price range and per-minute volumes), its layout
// inside the grid (title lines, plot, time-label strip, volume area) and draws the parts of the
// cell the grid asks for: title, hour axis, gridlines, frame, volume bars and the intraday line
// of the minute series as percent change from the reference price on the grid's shared scale.
// Percent values are hundredths of a percent; times are seconds of the day. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "platform/mfc/afx.h"

class CDC;
class CStockKey;
class CColorScheme;
class CFontRef;
class CMultiChartModeData;

class CMultiChartCell {
 public:
  // Periods unset, range and volumes cleared, title mode 0; the layout kept with keepLayout.
  void Reset(CColorScheme* scheme, BOOL keepLayout);

  // ---- Trading periods ----
  void SetTradePeriods(int date1, int start1, int end1, int date2, int start2, int end2);
  // Period j (0 or 1); start = end = 0 for any other j.
  void GetTradePeriod(int j, int* date, int* start, int* end) const;
  // One of the periods has that date, both intervals are non-empty and they overlap.
  BOOL OverlapsTradePeriod(int date, int start, int end) const;
  // x of a time of day: the two periods side by side on the plot's width; a time between them
  // maps to the end of the first, a time outside is clamped.
  int TimeToX(const RECT& plot, int t) const;

  // ---- Price range ----
  // Quote field 6 when valid, else the first valid close of the minute series; 0x80000000 when
  // there is none.
  static int GetReferencePrice(CStockKey* key);
  void ClearRange() { m_hi = m_lo = 0; }
  // High and low over every minute's highest and lowest deal (the reference alone when no minute
  // is valid); FALSE without a reference price or minutes.
  BOOL ScanRange(CStockKey* key, BOOL* changed);
  // Widens the kept range by the newest minute's high and low; FALSE without a valid minute.
  BOOL UpdateRangeFromLastTick(CStockKey* key, BOOL* changed);
  // The range as percent change from the reference; a flat range at 0 gives hi 1.
  BOOL GetRangePercent(CStockKey* key, int* hi, int* lo) const;
  int GetHigh() const { return m_hi; }
  int GetLow() const { return m_lo; }

  // ---- Volumes ----
  void ClearVolumes();
  BOOL BuildMinuteVolumes(CStockKey* key);
  BOOL CalcMaxVolume();
  // 6 for no volume; from a largest volume of 5 up 1.2 times it (truncated), below 5 the largest
  // plus one; never equal to the largest.
  BOOL CalcVolumeScale(BOOL* changed);
  long long GetVolumeScale() const { return m_volScale; }
  // The y of a volume in a rectangle: its last row for no volume (or no scale yet), never above its top.
  int VolumeToY(long long volume, const RECT& r) const;

  // ---- Layout ----
  void SetHorzRange(int left, int right);
  void SetVertRange(int top, int bottom);
  // Own line width w and benchmark width w - 1 (1 for w = 1); widths outside 1..5 give 2 and 1.
  void SetLineWidth(int w);
  int GetLineWidth() const { return m_lineWidth; }
  // With the status badge shown, a title-high square at the title's left holds it and the title
  // starts right of it.
  void CalcLayout(CDC* dc, CFontRef* small, int titleHeight, BOOL withVolume);
  void SetShowBadge(BOOL on) { m_showBadge = on; }
  BOOL GetShowBadge() const { return m_showBadge; }
  const RECT& GetBadgeRect() const { return m_rcBadge; }
  // 0: name, price, change and percent fit on the first title line; 1: change and percent go to
  // the second; 2: price, change and percent go to the second.
  int CalcTitleMode(CDC* dc, CStockKey* key, CMultiChartModeData* settings, CFontRef* digit, CFontRef* text);
  int GetTitleMode() const { return m_titleMode; }
  void ClearTitleMode() { m_titleMode = 0; }
  const RECT& GetCellRect() const { return m_rcCell; }
  const RECT& GetPlotRect() const { return m_rcPlot; }
  const RECT& GetVolumeRect() const { return m_rcVolume; }
  void GetTitleRects(RECT* line1, RECT* line2) const {
    *line1 = m_rcTitle1;
    *line2 = m_rcTitle2;
  }
  RECT GetTitleArea(BOOL twoLines) const;
  BOOL HasLayout() const { return m_rcCell.right > m_rcCell.left && m_rcCell.bottom > m_rcCell.top; }
  // The plot-high strip from the x of the minute before the newest to the newest, widened by 2.
  RECT GetLastTickStrip(CStockKey* key) const;
  // The plot-high strip over what changed of the minute series since the last call: from the
  // minute before the newest one seen then to the newest now, widened by the pens; the whole
  // plot at the first call after Reset or when the series got shorter.
  RECT TakeChangedStrip(CStockKey* key);
  // The hover mark: the name is drawn underlined while it is set.
  void SetHover(BOOL on) { m_hover = on; }
  BOOL IsHover() const { return m_hover; }
  // The rectangle of the name as the title draws it (empty before the first title).
  const RECT& GetNameRect() const { return m_rcName; }

  // ---- Status badge and alert mark ----
  // A trading mark (quote field 5 '2', '3' or '7', or field 12 '1' or '2') or a Hong Kong quote
  // status (field 5 10-12) gives the symbol a badge before its name.
  static BOOL HasStatusBadge(CStockKey* key);
  // The badge's tip text; empty without a badge.
  static CString GetStatusTip(CStockKey* key);
  void DrawStatusBadge(CDC* dc, CMultiChartModeData* settings, CStockKey* key);
  // The square the alert manager draws the symbol's alert mark in, beside the name, as the last
  // title drew it; cleared when the title has no room for it. Not reserved while reserve is off
  // (the frame's full screen without bars).
  const AlertSymbolItem& GetAlertItem() const { return m_alert; }
  void SetReserveAlertMark(BOOL reserve) { m_reserveAlert = reserve; }

  // ---- Quote fields of the title ----
  // Codes: '0' the price, 'N' the change, 'O' the change ratio, '/' the time. The pixels the
  // field takes: its text and the room of its arrow or mark.
  int MeasureField(CDC* dc, CStockKey* key, CMultiChartModeData* settings, CFontRef* font, char code) const;
  // Draws the field from x up to right on the line; the width it took (0 when it did not fit).
  int DrawQuoteField(CDC* dc, CStockKey* key, CMultiChartModeData* settings, CFontRef* font, int x, int right,
                     const RECT& line, char code, BOOL secondLine, BOOL opaque) const;

  // ---- Tick searches ----
  // Over the key's minute series (its "ticks": time field 47, price 514). A tick is usable when
  // its time is valid and not 0; the price searches also need a valid positive price.
  // The time of a pixel column: the inverse of TimeToX over the trading periods.
  int XToTime(int x, const RECT& plot) const;
  // The first tick from *pos on with a usable time and price (*pos set to it).
  static BOOL FindFirstPricedTick(CStockKey* key, int count, int* pos);
  // The plot narrowed to the x of the first and the last tick with a time (their indexes in
  // *first and *last); mode -1 gives the plot as it is; an empty rectangle without ticks.
  RECT GetPlotSpan(const RECT& plot, CStockKey* key, int mode, int* first, int* last) const;
  // The part of a comparison symbol's ticks drawn in a cell: all of them, except that a night
  // session the cell's symbol does not trade is left off (the ticks up to the last one not after
  // the comparison symbol's day start). FALSE without ticks or with fewer than two left.
  static BOOL GetCompareRange(CStockKey* compare, CStockKey* cell, int* first, int* last, int* count);
  // One narrowing step of the tick window [*lo, *hi] towards the target time; TRUE when a bound
  // moved.
  static BOOL NarrowTickWindow(CStockKey* key, int target, int* lo, int* hi);
  // The tick under a pixel column: one exactly at x, else the nearer of the two around it (the
  // right one on a tie); the first priced tick left of it. FALSE without ticks or right of the
  // last one.
  BOOL FindTickAtX(CStockKey* key, const RECT& plot, int x, int* index) const;
  // The first tick at or right of x of the searched key (over its comparison range against
  // other when asked); the last tick right of them all, the first usable one left of them.
  BOOL FindTicksAroundX(CStockKey* other, CStockKey* searched, const RECT& plot, int x, BOOL useCompare,
                        int* index) const;

  // ---- Price band ----
  // The band of +/- p ten-thousandths around the reference price; FALSE (both the reference)
  // for a reference that is not a positive price.
  static BOOL CalcPriceBand(int ref, int p, double* high, double* low);
  int PriceToY(double price, double high, double low) const;
  BOOL YToPrice(int y, double high, double low, double* price) const;

  // ---- Hit tests ----
  BOOL PtInCell(int x, int y) const {
    return x >= m_rcCell.left && x < m_rcCell.right && y >= m_rcCell.top && y < m_rcCell.bottom;
  }
  // The probe's corners lie on both sides of the segment's line and the two overlap vertically.
  static BOOL SegmentHitsRect(int x1, int y1, int x2, int y2, const RECT& probe);
  // Whether the tested key's line, as the cell draws it on the scale top..bottom (hundredths of
  // a percent), passes through the probe at the point: the tick at the point's column, the
  // segment from the tick before it (or from the reference price at the open), and the column's
  // run of prices. With useCompare the tested key is the comparison symbol drawn for other.
  // FALSE without a tested key or ticks; *hit only while the point lies in the cell.
  BOOL HitTestPriceLine(CStockKey* other, CStockKey* tested, double top, double bottom, POINT point,
                        const RECT& probe, BOOL useCompare, BOOL* hit) const;

  // ---- Scale ----
  int PercentToY(double value, double top, double bottom) const;

  // ---- Drawing ----
  void FillPlotBackground(CDC* dc);
  void DrawFrame(CDC* dc);
  void DrawTimeAxis(CDC* dc, CFontRef* small);
  void DrawHorzGridLine(CDC* dc, int y);
  void DrawVolumeBars(CDC* dc);
  // within (when given): the part of the plot being repainted; the line is drawn there only.
  void DrawPriceLine(CDC* dc, CStockKey* key, double top, double bottom, const RECT* within = nullptr);
  void DrawMarkLine(CDC* dc, CStockKey* mark, CStockKey* own, double top, double bottom, const RECT* within = nullptr);
  // The name and the fields are drawn only where the title lines meet clip; opaque fills the
  // second line's fields on the chart's colour (the pass under the lines), else they are drawn
  // over what lies there (the pass over them).
  void DrawTitle(CDC* dc, CStockKey* key, CMultiChartModeData* settings, int titleMode, CFontRef* digit,
                 CFontRef* text, const RECT& clip, BOOL opaque);
  void DrawTitleText(CDC* dc, const CString& text, CFontRef* font, const RECT& clip);

 private:
  void DrawLine(CDC* dc, CStockKey* key, int reference, double top, double bottom, COLORREF color, int width,
                int from, const RECT* within);
  // The polyline of the line as drawn from tick `from` on: each pixel column's open, high, low
  // and close.
  std::vector<POINT> LinePoints(CStockKey* key, int reference, double top, double bottom, int from) const;
  // The x and y of a tick as the line draws it; FALSE for a tick without a usable time or price.
  BOOL TickPoint(CStockKey* key, int i, int reference, double top, double bottom, POINT* pt) const;
  int TickX(CStockKey* key, int i) const;

  CColorScheme* m_scheme = nullptr;
  int m_date[2] = {0, 0}, m_start[2] = {-1, -1}, m_end[2] = {-1, -1};
  int m_hi = 0, m_lo = 0;
  std::vector<int> m_volTimes;
  std::vector<long long> m_volumes;
  long long m_maxVolume = 0, m_volScale = 0;
  RECT m_rcCell = {}, m_rcTitle1 = {}, m_rcTitle2 = {}, m_rcPlot = {}, m_rcTime = {}, m_rcVolume = {}, m_rcName = {};
  int m_titleMode = 0;
  int m_seenMinutes = -1;  // minutes of the series at the last TakeChangedStrip
  const CStockKey* m_seenKey = nullptr;
  int m_lineWidth = 2, m_markWidth = 1;
  BOOL m_hover = FALSE;
  BOOL m_showBadge = FALSE;
  RECT m_rcBadge = {};
  AlertSymbolItem m_alert;
  BOOL m_reserveAlert = TRUE;
};
