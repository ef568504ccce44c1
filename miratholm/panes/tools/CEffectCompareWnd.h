// CEffectCompareWnd: the effect pane's comparison chart. Each symbol's bars over the range
// become a line of cumulative percent changes from its base bar, all on one period axis (day,
// week or month keys) and one round-stepped percent scale, with a legend row naming each symbol
// with its price and its change over the range, the value labels at the right and the period
// labels below. A symbol under a trading mark gets its lettered badge before its name, and after
// its name stands the symbol-alert manager's mark for the symbol (a click opens the frame's alert
// inspection bar on it). It owns no symbols: the pane hands it their bars.
//
// It is a chart surface of the drawing tools (kind 0x1001: the data inspector and the selection
// tool work on it) with one area, the plot: a position is a period of the axis and a percent
// value. The frame's inspector shows the period and, for each symbol, its close, its change over
// the period before and its cumulative change; the date and value labels follow it along the
// axes. UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/style/CFontSetting.h"
#include "platform/mfc/CWnd.h"

class CColorScheme;
class CDC;
class CFontRef;
class CGoxToolTip;

namespace effect {
struct Labels;
}  // namespace effect

class CEffectCompareWnd : public CToolPaneBase {
  DECLARE_DYNCREATE(CEffectCompareWnd)

 public:
  struct Symbol {
    std::string id, name;
    int decimals = 2;
    std::vector<GoxHistData> bars;  // oldest first
    char mark = 0, subMark = 0;     // the symbol's trading mark (its badge), none 0
    // The main symbol's price step (its first tick, as the quote library gives it): the margin
    // of a flat range. Without a valid quote the main symbol gets no value scale.
    int spread = 1;
    bool quoteValid = true;
    // The legend's price: the last price (the latest daily close while the quote has none), INT_MIN
    // for none, shown in `precision` decimals (trimZeros: the exchange's trailing zeros cut).
    long reference = static_cast<long>(static_cast<int>(0x80000000u));
    int precision = 2;
    bool trimZeros = false;
    // The scheme colour of its line and legend texts (0: the chart's own palette by slot).
    int colorId = 0;
  };
  struct Look {
    std::function<COLORREF(int)> color;  // by the scheme's colour ids
    CColorScheme* scheme = nullptr;      // the badges' colours
    CFontRef* font = nullptr;
    CFontRef* digitFont = nullptr;  // the axis labels that follow a tool (one size smaller)
    int lineWidth = 1;
    bool grid = true, hidePrice = false;
    // The pane's font size and text face: the badges' letters are two points smaller.
    int fontSize = 0;
    CString textFace;
  };

  CEffectCompareWnd();
  ~CEffectCompareWnd() override;

  // The main symbol first, then the compare symbols; start and end bound the range (yyyymmdd).
  void SetSeries(int freqType, int start, int end, std::vector<Symbol> symbols);
  // The legend prices anew (a quote changed), in the order of the symbols; the bars stay.
  void SetReferencePrices(const std::vector<long>& prices);
  const std::vector<Symbol>& Symbols() const { return m_symbols; }
  // A compare symbol's line goes; the others keep the bars they hold. FALSE when none is drawn.
  BOOL DropSymbol(const std::string& id);
  void SetLook(Look look);
  // The axis keys and each symbol's percent points (-2147483648 where it has none) as last drawn.
  const std::vector<int>& Axis() const { return m_axis; }
  const std::vector<std::vector<double>>& Points() const { return m_points; }
  // The period labels under the plot as last painted on screen: their x and text.
  const std::vector<std::pair<int, CString>>& DateLabels() const { return m_dateLabels; }
  // The chart's own line colour of symbol slot i (0 the main symbol), for symbols without a
  // scheme colour.
  static COLORREF LineColor(size_t i);
  // The colour symbol slot i is drawn in: its scheme colour, else the palette's.
  COLORREF SymbolColor(size_t i) const;
  virtual void Draw(CDC* dc);
  // The chart laid out in the rectangle of the DC (printing and copying use it too).
  void Paint(CDC* dc, const RECT& area);
  // The badge rectangle of symbol slot i as last drawn (empty: none), and the slot whose badge
  // holds a client point (-1 none).
  RECT BadgeRect(size_t i) const;
  int HitTestBadge(POINT pt) const;
  // The badges are tool 1 of the thread's tip; the text names the symbol's mark or its quote
  // status (the compared symbols' badges before the main one's).
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  CString BadgeTipText(size_t slot) const;
  // The alert marks the chart keeps with the manager (symbol and rectangle), as last drawn.
  const std::vector<AlertSymbolItem>& AlertMarks() const { return m_marks; }

  // ---- The chart surface of the tools (position: nDate the period key, nBar its axis index) ----
  int GetPaneKindMask() override { return 0x1001; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override { return FALSE; }
  int FindAreaByName(const CString& name, BOOL exact) override { return 0; }
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  // FALSE for an empty axis; the point's y is set only when the value lies on the plot.
  BOOL AnchorToPoint(int area, const CToolChartPos* pos, POINT* out);
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                     BOOL* inRange) override;
  // Whole periods and value steps of a fiftieth of the scale, kept inside the scale.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  int GetToolFreq() override { return 8 + m_freqType; }
  // The user's drawings of the chart are kept under the main symbol in the tab's tool data.
  CString GetToolDataKey() override;
  BOOL SupportsInspectorTool() override { return TRUE; }
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  // The inspector tool's value label: the date and value labels at the position and value.
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  // The label texts and where they stand (date label under the point, value label at the label
  // column); FALSE for a negative area or a position without a point.
  BOOL FormatAxisLabelTexts(int area, const CToolChartPos* pos, POINT* datePos, POINT* valuePos, CString* valueText,
                            CString* dateText);
  // Hands the newest period (its cumulative change) to the tool working in the chart; without
  // force only while the chart follows its newest period. FALSE when no symbol has a bar there.
  BOOL NotifyToolOfLastPeriod(BOOL force);
  // After new data: a drawing tool bound here that follows the newest period moves to it, and
  // the chart repaints; nothing without a tool manager.
  void FollowNewestAfterData();
  // The pane's tool notice: a tool chosen again (TRUE) takes this chart's newest period.
  void OnPaneNotify(BOOL chosen);
  // The bar index of the period in symbol slot i's bars (a bar with a close of at least 1), -1 none.
  int FindBarByPeriodKey(int key, size_t slot) const;
  // The date and value labels (NULL before the first show).
  CWnd* AxisLabel(int i) const;
  // The scale of the plot as last painted on screen (top and bottom value).
  double ShownScaleMax() const { return m_scaleMax; }
  double ShownScaleMin() const { return m_scaleMin; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnPaneNotifyMsg(WPARAM, LPARAM lParam);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void Compute();
  // The value labels of the plot, the range widened by the main symbol's margins.
  effect::Labels ValueScale(const RECT& plot, int h) const;
  // Keeps the manager's marks to the ones of this paint and draws them (window paints only).
  void SyncAlertMarks(CDC* dc, std::vector<AlertSymbolItem> items);

  int m_freqType = 0, m_start = 0, m_end = 0;
  std::vector<Symbol> m_symbols;
  std::vector<std::vector<GoxHistData>> m_trimmed;
  std::vector<int> m_axis;
  std::vector<std::vector<double>> m_points;
  double m_max = 0, m_min = 0;
  int m_spread = 1;
  bool m_mainValid = true;
  Look m_look;
  std::vector<RECT> m_badges;
  std::vector<AlertSymbolItem> m_marks;
  std::unique_ptr<CGoxToolTip> m_alertTip;
  // The period text of a key: "yyyy/mm/dd", "yyyy/mm" and the week, "yyyy/mm".
  CString PeriodText(int key) const;
  // The cumulative change of bar j of slot i's bars from its first close above 0 (0 without one).
  double CumulativeChange(size_t slot, int j) const;
  // The first symbol slot with a bar at the key and that bar's index; -1 none.
  int FirstSymbolWithBar(int key, int* bar) const;
  void HideAxisLabels();

  std::vector<std::pair<int, CString>> m_dateLabels;
  bool m_onScreen = false;  // the paint goes to the window (not a print or a copy)
  bool m_tracking = false;
  // The window's layout as last painted on screen: plot, label column at its right, date strip
  // under it, and the scale the plot shows.
  bool m_hasPlot = false;
  RECT m_plot = {0, 0, 0, 0}, m_labelCol = {0, 0, 0, 0}, m_dateStrip = {0, 0, 0, 0};
  double m_scaleMax = 0, m_scaleMin = 0;
  std::unique_ptr<CToolYValueWnd> m_labels[2];  // date, value
  // The labels' own copy of the digit font (the labels repaint with it at any time).
  CFont* LabelFont();
  CToolLabelFont m_labelFont;
  CFontSetting m_badgeFont;  // the badges' letters
};
