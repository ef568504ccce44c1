// The indicator of one kind: the kind table's row gives its chart style, look-back period,
// value test and calculations; the factory creates one for a kind.
#pragma once

#include <memory>
#include <vector>

#include "miratholm/chartmodel/indicators/TAIndicator.h"
#include "miratholm/chartmodel/TACalc.h"

struct GoxHistData;

class CTAObj;

struct TAKindInfo {
  int kind;
  int style;
  // Bars needed before the first visible one.
  int (*period)(const TAParams& p);
  // The whole series up to row `to`; `start` is the first bar of the cumulative kinds.
  BOOL (*full)(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& p, int start, int to);
  // Rows [from, to) from the state of row from - 1; null when the kind always recomputes.
  BOOL (*range)(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& p, int from, int to);
  int valid;  // TAValid*
  bool cumulative;
  bool priceUnits;  // line 0 divided by 10^decimals after a calculation
};

enum { TAValidAny = 0, TAValid0To100 = 1, TAValidNonNegative = 2, TAValidPositive = 3, TAValidAlways = 4 };

// The row of a kind; null for a kind without a class.
const TAKindInfo* FindTAKindInfo(int kind);

class CTAIndFormula : public CTAIndicator {
 public:
  CTAIndFormula(const TAKindInfo& info, const TAIndicatorDesc& desc, CTAObj* model);

  BOOL Calc(const CStockAttr* attr, CTABarSeries* bars, int seriesLength, int lastBar, int recordLayout) override;
  BOOL CalcInstant(const CStockAttr* attr, CTABarSeries* bars, int seriesLength, int lastBar, int newBars,
                   int recordLayout) override;
  int GetLongestPeriod() override { return m_info->period(m_desc.m_params); }
  BOOL IsValidValue(double value, int line) override;
  int GetChartStyle() override { return m_info->style; }
  // The bands show all their 2n + 1 lines and the CDP its five; the others as their style says.
  int GetLineCount() override {
    const int k = GetKind();
    if (k == 3008 || k == 3009) return m_lineCount;
    if (k == 3011) return 5;
    return CTAIndicator::GetLineCount();
  }
  // Each drawn line as a polyline through its valid values, in colour 222 + line.
  void Draw(CDC* dc, const RECT& plot, int first, int last, double top, double bottom, int bodyWidth,
            int lineWidth) override;
  int GetDrawnLineCount();
  // The value range of rows from..to by the kind's range mode (a fixed range, or the shown lines'
  // values) and chart style, with the axis margin; stored as the indicator's range.
  void CalcValueRange(int from, int to, double* max, double* min);
  // The fixed labels of the bounded oscillators (15, 1001-1003, 1012, 1015): the row of the
  // kind's table that fits the area's height, without the range's ends. FALSE for other kinds.
  BOOL BuildFixedScale(const RECT& area, int textHeight);
  void CalcScale(int from, int to, const RECT& area, int textHeight, int priceDecimals,
                 const CStockKey* key = nullptr) override;
  void DrawScale(CDC* dc, const RECT& area, const RECT& label, CFont* font, BOOL grid) override;
  // One label per drawn line with a value at the newest bar, right-aligned inside the rectangle's
  // right edge; a label that would overlap one already placed is left out. The state kinds, which
  // draw boxes, have none.
  void DrawValueLabels(CDC* dc, const CStockAttr* attr, const RECT& rect, CFont* font, int newest, int priceDecimals,
                       double top, double bottom, std::vector<RECT>* taken = nullptr) override;
  // The decimal-step labels of the other kinds over the stored range: a whole step of 1, 2 or 5
  // times a power of ten, the range widened to whole steps, interior values labelled.
  void BuildDecimalScale(const RECT& area, int textHeight, int priceDecimals, const CStockAttr* attr = nullptr);
  // The option figures (kinds 202, 209-211) and the volume per price (2006) read on their axis as
  // their titles write them (percent, shares), with the decimals the step has in that text, one
  // more on the axis itself. FALSE for the other kinds and without symbol attributes.
  BOOL ValueTextScaleText(const CStockAttr* attr, double v, double step, int priceDecimals, BOOL axis,
                          CString* out);
  // The axis label text of v for the kinds whose values read in their own units (by the
  // symbol type: ten-thousands, shortened numbers, the no-value text where the kind means
  // nothing for the type); FALSE leaves the label to the common decimal rule.
  // On the axis itself (`axis`) a value shows one decimal more than the labels' step has.
  BOOL KindScaleText(double v, double step, double max, double min, int stepDecimals, int priceDecimals,
                     CString* out, BOOL axis = FALSE, const CStockAttr* attr = nullptr);
  // A value under the cursor in the axis' units, with a decimal more than the labels' step.
  CString FormatAxisValue(const CStockAttr* attr, double value) override;
  struct ScaleLabel {
    int y;
    CString text;
  };
  const std::vector<ScaleLabel>& GetScaleLabels() const { return m_labels; }
  int GetScaleLabelCount() const override { return static_cast<int>(m_labels.size()); }
  // Whether the axis may reach below zero although the values do not.
  BOOL AllowsScaleBelowZero(const CStockAttr* attr = nullptr) override { return GetKind() == 1004 || GetKind() == 36; }
  // pricedOnly: the bars' records; a bar without all four prices is left out of the line.
  void DrawLine(CDC* dc, const RECT& plot, int first, int last, int end, double top, double bottom, int line,
                COLORREF color, int penWidth, const std::vector<GoxHistData>* pricedOnly = nullptr);
  // The overlays range over their drawn lines only: the further columns hold running state.
  void GetVisibleRange(int* max, int* min, int from, int to) override;

  // ---- Titles, inspector rows and value texts (TAIndTitles.cpp) ----
  CString GetLineName(int line, int symbolType, int bar, int flag) override;
  COLORREF GetLineColor(int line) override;
  COLORREF GetColor(int id) const override;
  void LayoutTitle(const CStockAttr* attr, CDC* dc, CFontRef* textFont, CFontRef* digitFont, int x, int top,
                   int bottom, int bar, int priceDecimals, int nameArg, RECT* bounds, BOOL measure) override;
  void DrawTitle(CDC* dc, const CStockAttr* attr, CFontRef* textFont, CFontRef* digitFont, int right, int bar,
                 int priceDecimals) override;
  int GetInspectorLines(const CStockAttr* attr, int bar, int priceDecimals, std::vector<TAInspectorRow>* rows,
                        int nameFlag) override;
  BOOL GetInspectorHeader(std::vector<TAInspectorRow>* rows) override;
  // The text of a value of `line` by the kind and the symbol type; the no-value text for the
  // marker.
  CString FormatValueText(const CStockAttr* attr, double value, int line, int priceDecimals, BOOL twoDecimals) override;
  // The unit word shown after a value; `current` when the kind names none.
  CString GetValueUnit(const CStockAttr* attr, double value, int line, const CString& current = CString()) override;
  // The lines that get a title item or an inspector row.
  int GetTitledLineCount();

  // ---- The trend-state kinds 1020 and 1031 (TAIndStates.cpp): one box per bar in price units
  // from column 0 to column 1, coloured by the bar's state in column 2 ----
  static bool IsStateKind(int kind) { return kind == 1020 || kind == 1031; }
  // The state of a bar: 1 up, 2 down, 3 unchanged or undetermined; -1 without one.
  int GetBarState(int bar) const;
  // Scheme colour 28 for an up bar, 29 for a down bar, 259 for an unchanged one, else 21.
  COLORREF GetStateColor(int bar);
  // What the state of a bar means against the last bar that went up or down: a turn, a run on,
  // the no-value text for an unchanged bar.
  CString GetStateText(int bar) const;
  // The price-style axis of the state kinds: a margin by the range's size, a step of whole ticks
  // wide enough for a text row per label, interior labels in the price.
  void BuildStateScale(const RECT& area, int textHeight, const CStockKey* key);
  // The notice of an axis with nothing to show: "0" beside the area's middle (kind 1031 "N/A",
  // also while no visible bar has gone up or down) and a dotted line across it there.
  void DrawEmptyScale(CDC* dc, const RECT& area, CFont* font) override;
  void DrawStateBoxes(CDC* dc, const RECT& plot, int first, int last, int end, double top, double bottom,
                      int bodyWidth);

  // The first bar a cumulative kind accumulates from: the first bar of the calendar year of the
  // first dated bar after the look-back bars, and the first bar after them when none before
  // them lies in that year.
  int FindYearStartBar(const CTABarSeries& bars) const;

 private:
  void ToPriceUnits(const CStockAttr* attr, int from, int to);
  const TAKindInfo* m_info;
  std::vector<ScaleLabel> m_labels;
  // No bar of the last scaled range went up or down (the state kinds).
  bool m_noTrend = false;
  // The data range before the axis' margins, which the decimal axes centre their labels on.
  double m_dataMax = 0.0, m_dataMin = 0.0;
  // No row of the last scaled range has a date: the axis shows the empty notice alone.
  bool m_noData = false;
};

using CTAIndicatorPtr = std::shared_ptr<CTAIndicator>;

// Whether a title text holds only ASCII letters, digits, space and % ( ) + - . / = ? _ (drawn in
// the digit face; any other text in the text face).
BOOL IsAsciiTitleText(const CString& text);
// The catalogue name of a kind; empty for a kind outside the catalogue.
CString GetTAKindName(int kind);

// The indicator of a kind with three parameters; empty for a kind without a class (3008 and
// 3009 take four and come only from CreateTAIndicatorEx).
CTAIndicatorPtr CreateTAIndicator(CTAObj* model, int kind, int symbolType, int p1, int p2, int p3, const char* name);
CTAIndicatorPtr CreateTAIndicatorEx(CTAObj* model, int kind, int symbolType, int p1, int p2, int p3, int p4,
                                    const char* name);
