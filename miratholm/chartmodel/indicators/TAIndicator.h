// The base of every technical indicator: its description, its output rows (one per bar), the
// bar count it works to, its value range and the per-line ranges of the last scan, and the
// calculation frame the chart model drives.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "miratholm/chartmodel/indicators/TAScaleRules.h"
#include "miratholm/chartmodel/TABar.h"
#include "miratholm/chartmodel/TACoords.h"
#include "miratholm/chartmodel/TAOutput.h"
#include "platform/mfc/afx.h"

class CDC;
class CFont;
class CFontRef;
class CStockAttr;
class CStockKey;
class CTAObj;

// One title item of an output line: its name, its value text and where they stand (an empty
// rectangle: no item).
struct TATitleItem {
  CString name;
  CString value;
  RECT rect = {};
};

// One row of the data inspector: a line's name, its value text with unit, its colour and the
// trend against the previous bar ("U", "D", "N" or empty).
struct TAInspectorRow {
  CString name;
  CString value;
  COLORREF color = 0;
  CString mark;
};

class CTAIndicator {
 public:
  CTAIndicator(const TAIndicatorDesc& desc, CTAObj* model);
  CTAIndicator(const CTAIndicator& other);
  CTAIndicator& operator=(const CTAIndicator& other);
  virtual ~CTAIndicator() = default;
  void Swap(CTAIndicator& other) noexcept;

  // Computes the rows of every bar; the base computes nothing and answers FALSE.
  virtual BOOL Calc(const CStockAttr* attr, CTABarSeries* bars, int seriesLength, int lastBar, int recordLayout);
  // Recomputes the last newBars + 1 rows after a tick; the base runs the full calculation.
  virtual BOOL CalcInstant(const CStockAttr* attr, CTABarSeries* bars, int seriesLength, int lastBar, int newBars,
                           int recordLayout);
  // Integer range of the values of bars [from, to), seeded by the caller.
  virtual void GetVisibleRange(int* max, int* min, int from, int to);
  virtual int GetLongestPeriod();
  virtual BOOL IsValidValue(double value, int line);
  virtual void GetStyleRange(double* max, double* min);
  virtual void GetStyleRangeInt(int* max, int* min);
  virtual BOOL IsLogScale();
  virtual int GetLineCount();
  virtual void UpdateLineRange(int from, int to, int line, double* max, double* min);
  virtual int GetChartStyle();
  // The range of a second scale an indicator may keep; the base has none (both 0).
  virtual void GetExtraRange(int* max, int* min) {
    *max = 0;
    *min = 0;
  }
  // Whether the axis may reach below zero although the values do not; the base never does.
  virtual BOOL AllowsScaleBelowZero(const CStockAttr* attr) { return FALSE; }
  // The stored range: truncated to integers, and as it is. The drawing context, font and area
  // are those of the asking axis; the base range does not depend on them.
  virtual void GetRangeInt(int* max, int* min, CDC* dc, CFont* font, int left, int top, int right, int bottom) {
    *max = static_cast<int>(m_max);
    *min = static_cast<int>(m_min);
  }
  virtual void GetRange(double* max, double* min, CDC* dc, CFont* font, int left, int top, int right, int bottom) {
    *max = m_max;
    *min = m_min;
  }
  // The fixed ranges of the bounded indicators: 0..100, -100..100 and -100..0.
  virtual void GetFixedRange0To100(int from, int to, int line, double* max, double* min) {
    *max = 100.0;
    *min = 0.0;
  }
  virtual void GetFixedRangePlusMinus100(int from, int to, int line, double* max, double* min) {
    *max = 100.0;
    *min = -100.0;
  }
  virtual void GetFixedRangeMinus100To0(int from, int to, int line, double* max, double* min) {
    *max = 0.0;
    *min = -100.0;
  }
  // The fallback of an axis with nothing to show; the base draws none.
  virtual void DrawEmptyScale(CDC* dc, const RECT& area, CFont* font) {}
  // Paints the lines over the slots first..last of the plot rectangle on the range top..bottom;
  // top -1.0 with bottom 100000000.0 asks the indicator to range itself over the slots. The base
  // paints nothing.
  virtual void Draw(CDC* dc, const RECT& plot, int first, int last, double top, double bottom, int bodyWidth,
                    int lineWidth);
  // The value range of rows from..to and the axis labels that fit the area (the key, where given,
  // answers the symbol's tick sizes); the base keeps its range.
  virtual void CalcScale(int from, int to, const RECT& area, int textHeight, int priceDecimals,
                         const CStockKey* key = nullptr) {}
  // Paints the values of the newest bar `newest` beside the right edge of `rect`, each at its
  // height on the range top..bottom, in its line's colour; the base has no lines to label. When
  // several indicators share the rectangle they pass one `taken` list: a label never covers one
  // placed before it, and each placed label is added.
  virtual void DrawValueLabels(CDC* dc, const CStockAttr* attr, const RECT& rect, CFont* font, int newest,
                               int priceDecimals, double top, double bottom, std::vector<RECT>* taken = nullptr) {}
  // Paints the labels of the indicator's axis into the label rectangle (and grid lines across
  // the area); the base has none.
  virtual void DrawScale(CDC* dc, const RECT& area, const RECT& label, CFont* font, BOOL grid) {}
  // The y of a value on the indicator's own range.
  // A logarithmic axis splits at 1.0 in the middle.
  virtual int ValueToY(const RECT& plot, double value) {
    if (IsLogScale() && m_max > 0 && m_min > 0) return TAValueToYLogSplit(value, plot, std::log(m_max), std::log(m_min));
    return TAValueToYLinear(value, plot, m_max, m_min);
  }
  double YToValue(const RECT& plot, int y) { return TAYToValue(plot, y, m_max, m_min, IsLogScale()); }

  int GetKind() const { return m_desc.m_kind; }
  int GetParam(int i) const { return m_desc.m_params[static_cast<size_t>(i)]; }
  CString GetParamText() const { return m_desc.m_name; }
  const TAIndicatorDesc& GetDesc() const { return m_desc; }
  int GetOutputLineCount() const { return m_lineCount; }
  void SetBarCount(int n) { m_barCount = n; }
  int GetBarCount() const { return m_barCount; }
  int GetOutputCount() const { return m_output.GetCount(); }
  CTAOutputLine* GetOutputBar(int bar) const { return m_output.GetAt(bar); }
  CTAOutputTable& GetOutput() { return m_output; }
  void ClearOutput() { m_output.RemoveAll(); }
  BOOL PrepareOutput(const CTABarSeries& bars, int from, int to);
  BOOL HasDataInRange(int from, int to) const;
  void ResetLineRanges(int from, int to, int lines);
  void GetLineRange(double* max, double* min, int line) const;
  void GetLineRangeInt(int* max, int* min, int line) const;
  double GetMax() const { return m_max; }
  // The step between the axis labels of the last scale, 0 before one.
  double GetStep() const { return m_step; }
  virtual int GetScaleLabelCount() const { return 0; }
  double GetMin() const { return m_min; }
  CTAObj* GetModel() const { return m_model; }

  // ---- Titles, inspector rows and value texts ----
  // The base names no line, colours line i with scheme colour 222 + i (0 without a model's
  // scheme), lays out and draws no title and has no inspector rows; the indicator classes give
  // them.
  virtual CString GetLineName(int line, int symbolType, int bar, int flag) { return CString(); }
  virtual COLORREF GetLineColor(int line) { return GetColor(222 + line); }
  // A colour of the model's scheme by its id; the base, which knows no scheme, answers 0.
  virtual COLORREF GetColor(int id) const { return 0; }
  // The unit word shown after a value of `line`; the base names none and keeps `current`.
  virtual CString GetValueUnit(const CStockAttr* attr, double value, int line, const CString& current = CString()) {
    return current;
  }
  // Lays the title items out from x along top..bottom for the values of `bar`; bounds grows by
  // each item. Without measure the items are only cleared.
  virtual void LayoutTitle(const CStockAttr* attr, CDC* dc, CFontRef* textFont, CFontRef* digitFont, int x, int top,
                           int bottom, int bar, int priceDecimals, int nameArg, RECT* bounds, BOOL measure) {
    m_titles.clear();
  }
  // Paints the laid-out items whose right edge does not pass `right`.
  virtual void DrawTitle(CDC* dc, const CStockAttr* attr, CFontRef* textFont, CFontRef* digitFont, int right, int bar,
                         int priceDecimals) {}
  // Appends one row per line for `bar`; the number appended.
  virtual int GetInspectorLines(const CStockAttr* attr, int bar, int priceDecimals, std::vector<TAInspectorRow>* rows,
                                int nameFlag) {
    return 0;
  }
  // The header row with the indicator's name; the base has none.
  virtual BOOL GetInspectorHeader(std::vector<TAInspectorRow>* rows) { return FALSE; }
  // The text of a value of `line`; the base prints two decimals.
  virtual CString FormatValueText(const CStockAttr* attr, double value, int line, int priceDecimals,
                                  BOOL twoDecimals) {
    CString s;
    s.Format("%.2f", value);
    return s;
  }
  // The text of a value on this indicator's axis, as the cursor's value label reads it; the
  // base prints two decimals.
  virtual CString FormatAxisValue(const CStockAttr* attr, double value) {
    CString s;
    s.Format("%.2f", value);
    return s;
  }
  const std::vector<TATitleItem>& GetTitleItems() const { return m_titles; }

  // The rounding step of a volume-like magnitude.
  static int StepForValue(const int* value);

  // ---- Fields of the calculation input by the record layout (TAKindToRecordLayout) ----
  // Layout 0: the quote library's 48-byte bar records, 1: 32-byte records, 2-5: extra-data
  // records of 16, 24, 32 and 40 bytes (a key, then 1-4 values). A missing record, an index at
  // or beyond count, or a layout without the field gives 0.
  // The 32-bit field at byte 28 (layouts 0 and 1), at bytes 32, 36 and 40 (layout 0).
  static int GetBarIntField28(const void* records, int index, int count, int layout);
  static int GetBarIntField32(const void* records, int index, int count, int layout);
  static int GetBarIntField36(const void* records, int index, int count, int layout);
  static int GetBarIntField40(const void* records, int index, int count, int layout);
  // The double at byte 16 (layouts 0 and 1).
  static double GetBarVolumeField(const void* records, int index, int count, int layout);
  // The leading 32-bit key of a record (layouts 2-5 by their sizes, any other 48 bytes).
  static int GetSeriesRecordKey(const void* records, int index, int count, int layout);
  // Extra value `which` of a row of `layout` doubles (layout 2 one value ... 5 four), the row's
  // double number which + 1.
  static double GetSeriesRecordValue(const double* values, int index, int count, int layout, int which);

 protected:
  TAIndicatorDesc m_desc;
  int m_lineCount;
  int m_barCount = 0;
  double m_step = 0.0;
  double m_max = -1e9;
  double m_min = 1e9;
  std::vector<std::pair<double, double>> m_lineRanges;  // (maximum, minimum)
  std::vector<TATitleItem> m_titles;
  CTAOutputTable m_output;
  CTAObj* m_model;
};
