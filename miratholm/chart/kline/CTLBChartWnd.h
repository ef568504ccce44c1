// CTLBChartWnd: the three-line-break chart window of a K-line pane (chart type 6). It loads the
// symbol's bars of the chart frequency (a tick frequency shows days), has its CTATLBObj turn them
// into TLB lines and draws one block per line: the quote band on top, the main area with the
// value scale at its right, and the time axis below. The pane's scroll bar moves through the
// lines; live deals extend or turn the newest lines. UI thread only.
#pragma once
#include <memory>

#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/chart/kline/CTATLBObj.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"

class CTAObj;
struct GoxHistData;

class CTLBChartWnd : public CTABaseWnd {
  DECLARE_DYNCREATE(CTLBChartWnd)

 public:
  CTLBChartWnd();
  ~CTLBChartWnd() override;

  // History bars held for the chart (the newest of the frequency); the lines are built from
  // the newest visible-count + requested of them.
  static constexpr int kMaxBars = 2000;
  // Records added to the lines' history at each step.
  static constexpr int kHistStep = 200;

  // Lines that fit a chart width at a line width: at least 1.
  static int CalcVisibleCount(int width, int lineWidth);
  // Empty slots kept right of the newest line: 3 from 4 visible lines on, fewer below.
  static int CalcReserveLines(int visible);

  void Layout();
  RECT GetQuoteRect() const { return m_rcQuote; }
  RECT GetMainRect() const { return m_rcMain; }
  RECT GetScaleRect() const { return m_rcScale; }
  RECT GetTimeRect() const { return m_rcTime; }
  int GetFreq() const { return m_nFreq; }
  const CTATLBObj& GetModel() const { return m_model; }
  int GetZoom() const;
  int GetSlots() const { return m_nVisible; }
  int GetFirstLine() const { return m_nFirst; }
  int GetLastLine() const { return m_nLast; }
  int GetReserve() const { return m_nReserve; }
  int GetTotal() const { return m_nTotal; }
  int GetHistRequest() const { return m_nHistRequest; }
  // Bars held for the lines: the history before today and today's bars.
  int GetHeldBars() const { return m_nHeld; }
  // Today's bars as the quote gave them last.
  const std::vector<GoxHistData>& GetTodaysBars() const { return m_today; }
  const std::vector<int>& GetHistSteps() const { return m_vHistSteps; }

  BOOL Reload();
  // Today's bars from the quote anew and the lines continued by them.
  void UpdateRealtime();
  BOOL ScrollLines(int step);
  // Moves *delta lines in steps of a page less one; FALSE when a step does not move.
  BOOL ScrollByPages(int* delta);

  // ---- CTABaseWnd ----
  void InitChart() override;
  void OnDataNotify(int kind, const void* data, int keyAnswer) override;
  void OnSymbolChanged() override {
    Reload();
    RefreshToolStatus();
  }
  void OnRefresh() override { Reload(); }
  void OnFontChanged() override {
    Layout();
    Reload();
  }
  void OnFreqChanged() override;
  void OnIndicatorChanged() override { Reload(); }
  void ApplySettings(CKChartModeData* old, CKChartModeData* edited) override;
  void OnChartHScroll(UINT code, UINT pos) override;
  BOOL OnChartKey(UINT key, UINT repeat, UINT flags) override;
  void OnZoomCommand(UINT id) override;
  BOOL HasVScrollBar() override { return FALSE; }
  void GetAreaRectByIndex(int index, RECT* out) override { *out = m_rcMain; }
  void ScrollByBars(int step) override { ScrollLines(step); }
  void ForceTickUpdate() override { UpdateRealtime(); }

  void DrawChart(CDC* dc, const RECT& client) override;
  // The crosshair's line (-1: none) and value, set by the mouse over the main area.
  int GetCursorLine() const { return m_nCursor; }
  double GetCursorValue() const { return m_dCursorValue; }
  BOOL SetCursorAt(CPoint pt);
  void HideCursor();
  // The crosshair's two labels, hidden children of the window: the value beside the value axis,
  // the line's date on the time axis. Shown while the crosshair stands on a shown line.
  void UpdateCursorLabels();
  // The inspector's items of the crosshair's line, the newest line without a crosshair: group
  // 0 as the inspector column lays it out (date; open, high, low, close; the rest below).
  int GetInspectorLines(std::vector<CInspectGroup>* groups);
  // The same for the line under a point of the main area (the crosshair's line elsewhere).
  int GetInspectorLinesAt(CPoint pt, std::vector<CInspectGroup>* groups) override;
  // The frame's data inspector: the items of the line under the anchor.
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  // The frame's inspector tool works on the chart as on any surface that composes its lines:
  // the line under the mouse, the value label beside the scale, the newest line followed only
  // while the inspector stands on it.
  BOOL SupportsInspectorTool() override { return TRUE; }
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;

  // The symbol title is underlined while the mouse is over it; a click on it hands the symbol to
  // the page's linked panes.

  // ---- Drawing-tool surface: one area, "5", in which a line plays the part of a bar ----
  // A drawing's anchor is its line's end date and end time (the time on minute frequencies
  // only) and a value; a position counts its line from the first line in view, a stored anchor
  // keeps the line's index.
  int GetPaneKindMask() override { return kPaneKindKLine; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  void NormalizeAreaName(CString& name) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL FormatAreaValue(int area, double value, CString* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  // The stored anchor takes the line's index: the first line in view + the position's slot.
  BOOL OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) override;
  BOOL OffsetAnchorX(int area, const CToolChartPos* pos, CToolObjectAnchor* anchor) override {
    return pos && OffsetAnchorX(area, pos->nBar, anchor);
  }
  BOOL GetBarValues(int area, int first, int last, std::vector<double>* close, std::vector<double>* high,
                    std::vector<double>* low) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  void Redraw(int area, const CString& areaName) override { Invalidate(FALSE); }
  int GetBarWidth() override { return Spacing(); }
  BOOL IsChartSurface() override { return TRUE; }
  CFont* GetLabelFont() override;
  void InitNewObjectStyle(CFontSetting* font) override;
  CString GetToolDataKey() override;
  int GetToolFreq() override { return m_nFreq; }
  CToolYValueWnd* GetValueLabel() { return &m_wndYValue; }
  CToolYValueWnd* GetTimeLabel() { return &m_wndXValue; }
  enum { kLabelId = 9000 };

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // A drawing tool bound to this chart takes the newest line's close; a drag begun before the
  // newest line moved the view (oldLast the last visible slot before) is dropped. following:
  // only while the chart follows its newest line.
  void TellToolNewestLine(int oldLast, BOOL following);
  // After a tick that left the value range and the lines in view as they were: the quote strip,
  // the bottom strip of the main area, the column from the second-newest line to the right
  // edge down to the time axis, and the main area while a regression drawing follows the
  // newest line.
  void InvalidateNewestLine();
  // The drawings of this frequency whose anchors were placed by date and time alone take the
  // numbers of their lines; with bRedraw a changed drawing is drawn again.
  void SyncToolObjects(BOOL bRedraw);
  int Spacing() const;
  void PlaceView(BOOL atNewest);
  // History paging: the newest visible + requested records feed the lines; more come 200 at a
  // time until the lines fill three screens or the history runs out.
  void ResetHistoryPaging();
  BOOL RequestMoreHistory();
  BOOL CheckLineFill();
  BOOL PushHistoryCount(int count);
  BOOL StepHistory();
  // The lines anew from the paged history and today's bars; the line count.
  int BuildViewLines();
  // Today's bars anew from the quote; on a new day the previous day's bars join the history.
  void TakeTodaysBars();
  // Week and month frequencies, whose newest bar takes today's in.
  bool IsPeriodFreq() const;
  // A bar of today: at or after today's first bar.
  bool IsTodaysBar(const GoxHistData& b) const;
  // Visible count, reserve and total for the current width; the view keeps its last line.
  void RecalcView();
  int FitViewToLines();
  void SetScrollBar();
  // The value range of the lines in view; without reset (a tick) a wider range they lie inside stays.
  void CalcRange(BOOL reset = TRUE);
  void DrawBlocks(CDC* dc, const RECT& inner);
  void DrawTitle(CDC* dc, CFont* font);
  void DrawTimeAxis(CDC* dc, CFont* font, COLORREF color);
  void DrawCrosshair(CDC* dc, const RECT& inner);
  // Pixels of the main area kept free beside the slots, half at each side.
  int CalcChartReserveWidth() const;
  RECT InnerRect() const;
  // The line under a point of the main area (the first or last shown line beside them) and the
  // value at its height, snapped to the line's close within a pixel and kept in the shown range.
  BOOL LineAt(POINT pt, int* line, double* value) const;
  void FillLinePos(int line, double value, CToolChartPos* out) const;
  int LineTime(const TLBLine& l) const;
  void DrawTools(CDC* dc, BOOL shapes);
  int LinesOf(int line, std::vector<CInspectGroup>* groups);

  CTATLBObj m_model;
  std::unique_ptr<CTAObj> m_pTAObj;  // draws the quote band
  std::vector<GoxHistData> m_history;     // the bars before today
  std::vector<GoxHistData> m_today;       // today's bars from the quote
  std::vector<GoxHistData> m_shownToday;  // today's bars as the lines took them
  int m_nHeld = 0;
  RECT m_rcQuote = {}, m_rcMain = {}, m_rcScale = {}, m_rcTime = {};
  int m_nFreq = 8;
  int m_nVisible = 0;  // lines that fit the chart width
  int m_nReserve = 3;  // empty slots right of the newest line
  int m_nTotal = 0;    // slots of the scroll range
  int m_nFirst = 0;    // first visible line
  int m_nLast = 0;     // last visible slot
  BOOL m_bHistReuse = FALSE;
  int m_nHistRequest = 0;  // history records beyond the visible count
  int m_nHistPos = 0;
  std::vector<int> m_vHistSteps;  // request counts used, each once
  int m_nCursor = -1;
  double m_dCursorValue = 0;
  int m_nCursorY = 0;
  CToolYValueWnd m_wndYValue, m_wndXValue;
  CToolLabelFont m_labelFont;
  BOOL m_bCrosshairShown = FALSE;  // the labels show the crosshair (not a drawing tool's value)
};
