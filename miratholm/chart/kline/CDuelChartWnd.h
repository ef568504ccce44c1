// CDuelChartWnd: the two-symbol chart of a K-line pane (chart type 4). The pane's symbol and the
// current frequency's compare symbol are drawn as close lines over one time axis, the main
// symbol's bar dates: the compare symbol's bars are placed on those slots by date (by week or
// month on those frequencies), so its holidays leave gaps and its bars on days the main symbol
// did not trade are dropped. The main symbol has its value scale at the right, the compare
// symbol at the left, both ranges brought to the same high/low ratio so that equal moves in
// percent look alike; two title lines name them with their quote (one line when both are the same
// symbol), each with its trading-mark badge and symbol-alert mark, and a button beside the compare
// title lets the user choose another compare symbol. The pane's scroll bar, the arrow and page
// keys and the zoom commands move and widen the window. UI thread only.
#pragma once
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chartmodel/DuelAlign.h"
#include "platform/mfc/CGdiObject.h"

class CStockKey;

class CDuelChartWnd : public CTABaseWnd {
  DECLARE_DYNCREATE(CDuelChartWnd)

 public:
  static constexpr UINT kCompareButtonId = 5015;
  static constexpr UINT kCompareButtonBitmap = 25190;
  // The hover tip's tools: the main and the compare line, the main and the compare badge.
  enum { kTipMainLine = 0, kTipCompareLine = 1, kTipMainBadge = 2, kTipCompareBadge = 3 };

  CDuelChartWnd();
  ~CDuelChartWnd() override;

  // A full rebuild at the newest bar: both symbols' bars, the compare title's bars, the window
  // and the scroll bar. FALSE (and an empty scroll range) without settings, main key, compare key
  // or bars.
  BOOL Reload();
  BOOL ScrollBars(int step);
  // Moves page by page (a page being the visible slots less one) while the distance is more
  // than a page; the rest stays in *distance.
  BOOL ScrollBy(int* distance);
  // Reload, then a drawing tool working in this chart goes on from the newest bar.
  BOOL ReloadData();
  void Layout();
  CStockKey* GetCompareKey() const { return m_pCompare; }
  // Whether the compare symbol is the main symbol itself (one title line, no button).
  BOOL IsSameSymbol() const;
  RECT GetCompareTitleRect() const override { return m_rcCmpTitle; }
  CStockKey* GetCompareStockKey() const override { return m_pCompare; }
  const std::vector<duel::Slot>& GetSlots() const { return m_slots; }
  // The main and compare closes of the shown slots (INT_MIN where a symbol has no bar).
  const std::vector<int>& GetMainCloses() const { return m_mainCloses; }
  const std::vector<int>& GetCompareCloses() const { return m_cmpCloses; }
  // The window's first and last bar: indexes into the main model's bars, the last one past the
  // newest while blank slots are shown.
  int GetFirstBar() const { return m_nFirst; }
  int GetLastBar() const { return m_nLast; }
  int GetVisibleSlots() const { return m_nVisible; }
  int GetBlankSlots() const { return m_nBlank; }
  // The main model's bars: its whole history with today's records.
  int GetBarCount() const { return m_bMainLoaded ? m_mainModel.GetBarCount() : 0; }
  // The shown main bars, the rows of the main model's window (bar GetFirstBar() + i at i).
  const std::vector<GoxHistData>& GetShownMainBars() const { return m_view; }
  RECT GetPlotRect() const { return m_rcPlot; }
  RECT GetTimeRect() const { return m_rcTime; }
  RECT GetTitleBand() const { return m_rcBand; }
  RECT GetCompareLine() const { return m_rcCmpLine; }
  // The value range each scale shows (0 main, 1 compare), after both were brought to one ratio.
  void GetShownRange(int series, double* hi, double* lo) const {
    *hi = m_shownHi[series];
    *lo = m_shownLo[series];
  }
  // The compare symbol's three newest bars its title shows (slot 2 the newest).
  const GoxHistData* GetCompareQuoteBars() const { return m_cmpBars; }
  const CTAObj& GetMainModel() const { return m_mainModel; }
  const CTAObj& GetCompareModel() const { return m_cmpModel; }
  CGoxIconButton& GetCompareButton() { return m_button; }
  CString GetCompareButtonTip() const { return m_buttonTip; }
  BOOL IsDirtyWhileHidden() const { return m_bDirty; }
  BOOL IsMainTitleHovered() const { return m_bMainHover; }
  BOOL IsCompareTitleHovered() const { return m_bCmpHover; }
  CToolYValueWnd* GetValueLabel() const { return m_pValueLabel.get(); }
  CToolYValueWnd* GetDateLabel() const { return m_pDateLabel.get(); }
  // The hover tip's tool at a point (-1 none) and its text.
  int HitTestTip(CPoint pt, RECT* rect) const;
  CString GetTipText(int id) const;
  // The title hover: the main or compare title under the point is highlighted until the mouse
  // leaves it, or the window (timer 8996).
  void TrackTitleHover(CPoint pt);
  // New bars of either symbol after a tick; the window follows the newest bar when it showed it.
  void DoUpdateTick();
  // One range brought to the larger high/low ratio c of both series.
  static void EqualiseRange(double* hi, double* lo, double c);
  static int DefaultBlankSlots(int freq, int visible);
  static int SlotsForWidth(int width, int barWidth);
  // The real bars of a window first..last over `bars` bars (those past the newest are blank
  // slots, *spill of them) and the older bars read before it for the indicators' warm-up.
  static void SplitWindow(int visible, int first, int last, int longest, int bars, int* fetch, int* pre, int* spill);

  // ---- CTABaseWnd ----
  void InitChart() override;
  void OnDataNotify(int kind, const void* data, int keyAnswer) override;
  void UpdateHighLowPrice() override { CalcRanges(); }
  BOOL OnShowChanged(BOOL shown) override;
  // A new symbol or a refresh rebuilds the chart and hands a drawing tool working in it the
  // newest bar.
  void OnSymbolChanged() override {
    ReloadData();
    RefreshToolStatus();
  }
  void OnRefresh() override { ReloadData(); }
  void OnFontChanged() override;
  void OnFreqChanged() override { Reload(); }
  void OnIndicatorChanged() override { Reload(); }
  void OnColorSchemeChanged() override;
  void ApplySettings(CKChartModeData* old, CKChartModeData* edited) override;
  void OnChartHScroll(UINT code, UINT pos) override;
  BOOL OnChartKey(UINT key, UINT repeat, UINT flags) override;
  void OnSubChartChange(BOOL anchor) override;
  void OnZoomCommand(UINT id) override;
  // The chart pages by bars only: no vertical bar beside it, and in the frame's second
  // full-screen mode the pane grows at the bottom alone.
  BOOL HasVScrollBar() override { return FALSE; }
  void GetAreaRectByIndex(int index, RECT* out) override { *out = m_rcPlot; }
  void ScrollByBars(int step) override { ScrollBars(step); }
  void ForceTickUpdate() override { DoUpdateTick(); }
  void DrawChart(CDC* dc, const RECT& client) override;
  // Printing and copying: the chart, the compare button and the alert marks.
  void Print(CDC* dc, int scale) override;
  int GetInspectorLinesAt(CPoint pt, std::vector<CInspectGroup>* groups) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

  // ---- Drawing-tool surface: the plot is one area, "4", whose bars are the main symbol's ----
  // A drawing's anchor is a main bar's date and time and a value on the main symbol's scale;
  // its position is the main bar's index.
  int GetPaneKindMask() override { return kPaneKindKLine; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString&, BOOL) override { return 0; }
  int GetDefaultArea() override { return 0; }
  // By height the plot takes every point not below it (the titles above are the plot's too);
  // by point only those inside it. The time axis below takes no drawing.
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL byHeight) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL FormatAreaValue(int area, double value, CString* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  // The anchor takes the bar `index` slots after the window's first bar.
  BOOL OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) override;
  // The anchor's bar number follows the main model's bar of its date and time; TRUE when it
  // changed.
  BOOL SnapAnchorToBar(CToolObjectAnchor* anchor);
  // Brings the bar numbers of the pane's stored drawings of this frequency up to date after the
  // window moved (all FALSE: anchors without a number get the one of their date and time, the
  // others follow their bars) or the data was read again (all TRUE: drawings changed since they
  // were saved move by the bars the reload added). FALSE without the pane's drawings.
  BOOL ReanchorTools(BOOL all);
  BOOL GetBarValues(int area, int first, int last, std::vector<double>* close, std::vector<double>* high,
                    std::vector<double>* low) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  // The inspector's two labels: the value beside the right scale, the bar's date on the time
  // axis (never past the right scale's right edge).
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  // The frame's data inspector works on the chart as on a surface of its own: the lines of the
  // slot under it (date, each symbol's close) and the two axis labels at its position.
  BOOL SupportsInspectorTool() override { return TRUE; }
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  void Redraw(int, const CString&) override { Invalidate(FALSE); }
  int GetBarWidth() override;
  BOOL IsChartSurface() override { return TRUE; }
  CFont* GetLabelFont() override;
  // A new object's font: the pane's font size, then up to four sizes smaller while the size
  // table has a smaller one, so a comment sits below the chart's own texts.
  void InitNewObjectStyle(CFontSetting* font) override;
  CString GetToolDataKey() override;
  int GetToolFreq() override { return m_nFreq; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnCompareButton();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  BOOL OpenCompareKey();
  void HandNewestBarToTool();
  void CloseCompareKey();
  // The compare title's bars from the compare key's history and quote; FALSE without them.
  BOOL RefreshCompareQuoteBars();
  // The compare model's window for the shown main bars (the newest with today's record when
  // they reach the newest main bar), as bars in time order.
  std::vector<GoxHistData> PrepareCompareWindow(int visible, int shown, int pre);
  // The compare title's bars and the compare model, loaded for the open compare key.
  void LoadCompareModel();
  // Holds the last bar inside the bars and blank slots; the bars it moved back.
  int ClampWindow();
  // Prepares the main model for first..last (moved by `shift` bars from the window it held),
  // then the compare model to end where it ends, and lays the slots out. FALSE when the main
  // model cannot prepare it.
  BOOL PrepareWindow(int shift, BOOL atEnd);
  // The bar at an index of the main model when it is shown, else null.
  const GoxHistData* ShownBar(int bar) const;
  // One (date, time) per slot, the blank slots after the newest main bar undated.
  std::vector<std::pair<int, int>> ViewDates() const;
  // The model row drawn at a slot (-1 none).
  int RowAtSlot(const CTAObj& model, CStockKey* key, int slot) const;
  // The slots and both symbols' closes of the shown bars, and the value ranges.
  void BuildWindow();
  // The main model's time-axis labels for the window as it now stands (after every load,
  // scroll, resize and new record), written under the plot by the paint.
  void CalcTimeMarks();
  void CalcRanges();
  void SetScrollBar();
  // The window keeps its last bar after a change of size or bar width.
  void RefitWindow();
  int Spacing() const;
  // The slots the scroll bar spans: the bars and the blank slots, at least a page.
  int Total() const { return std::max(GetBarCount() + m_nBlank, m_nVisible); }
  // The plot inside its frame, where the slots and the value scales lie.
  RECT PlotInner() const;
  // The plot's value rectangle: both series and both scales map their values onto it.
  RECT ValueArea() const;
  // An axis stretched half a line of the small text above and below the plot.
  RECT StretchedAxis(const RECT& axis) const;
  // The main scale on the right axis (with the grid lines when they are shown); the left one
  // gives the compare symbol's values at the main labels' heights, or the main scale again when
  // both symbols are one.
  void DrawMainValueAxis(CDC* dc, const RECT& client);
  void DrawCompareValueAxis(CDC* dc, const RECT& client);
  int ValueToY(int series, double v) const;
  double YToValue(int series, int y) const;
  int SlotX(int slot) const;
  // The shown main bars (the slots holding one).
  int ShownBars() const;
  void FillBarPos(int bar, double value, CToolChartPos* out) const;
  void DrawTools(CDC* dc, BOOL shapes);
  void DrawTitles(CDC* dc, CColorScheme* scheme);
  void DrawCompareAlertMark(CDC* dc);
  void DropCompareAlertMark();
  void PlaceCompareButton();
  void UpdateButtonImage();
  // The points of a series' closes on the plot (slot x, value y); INT_MIN x where no bar.
  std::vector<POINT> SeriesPoints(int series) const;
  void HideLabels();

  CStockKey* m_pCompare = nullptr;
  // Keeps the compare symbol subscribed while the key is open, so its deals reach the chart.
  CStockkeyPoolMgr m_cmpPool;
  GoxHistData m_cmpBars[3] = {};
  KChartHistCache m_cmpCache;
  std::vector<GoxHistData> m_view, m_cmp;
  std::vector<duel::Slot> m_slots;
  std::vector<int> m_mainCloses, m_cmpCloses;
  int m_nFreq = 8, m_nFirst = 0, m_nLast = 0, m_nVisible = 0, m_nBlank = 3;
  BOOL m_bFollowsNewest = TRUE, m_bDirty = FALSE;
  double m_shownHi[2] = {0, 0}, m_shownLo[2] = {0, 0};
  double m_rangeHi[2] = {0, 0}, m_rangeLo[2] = {0, 0};  // before the common ratio
  bool m_hasRange[2] = {false, false};
  int m_highLow[4] = {-1, -1, -1, -1};  // main high, main low, compare high, compare low slot
  RECT m_rcBand = {}, m_rcCmpLine = {}, m_rcMainTitle = {}, m_rcCmpTitle = {}, m_rcCmpBadge = {};
  RECT m_rcPlot = {}, m_rcLeft = {}, m_rcRight = {}, m_rcTime = {};
  CTAObj m_mainTitle, m_cmpTitle;
  // The compare symbol's model: its window of bars, read to end where the main symbol's shown
  // bars end, and its close line on the shown slots.
  CTAObj m_cmpModel;
  BOOL m_bCmpLoaded = FALSE;
  // The main symbol's model: its window of the shown main bars, its close line, its high and low
  // marks and the period separators of the time axis.
  CTAObj m_mainModel;
  BOOL m_bMainLoaded = FALSE;
  int m_nShown = 0;  // slots holding a main bar
  BOOL m_bMainHover = FALSE, m_bCmpHover = FALSE;
  AlertSymbolItem m_cmpAlert;
  CGoxIconButton m_button;
  CGoxToolTip m_tip;
  CString m_buttonTip;
  // The labels' font, declared before them so that it outlives them.
  CToolLabelFont m_labelFont;
  std::unique_ptr<CToolYValueWnd> m_pValueLabel, m_pDateLabel;
};
