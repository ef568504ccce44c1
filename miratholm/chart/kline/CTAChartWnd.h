// CTAChartWnd: the K-line technical-analysis chart window. It owns the chart model (CTAObj) and
// everything around it: the client area cut into a quote band, a main price area, up to five
// indicator sub-charts, a value-scale column and a time axis; the visible window of bars with
// its reserve slots at the right; painting through one shared memory DC; live updates that
// change the newest bar or append bars and recompute only the newest rows; scrolling and zoom;
// the crosshair cursor with its value and date labels; area selection, maximising and the
// splitters between areas. UI thread only.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/chart/kline/CTANewsPanelWnd.h"
#include "miratholm/chart/taobj/CTAObj.h"

class CFontRef;
class CFlatScrollbar;
class CToolYValueWnd;

constexpr UINT kKChartMsgRelayout = 0x60C;  // chart window -> pane: lay out again
constexpr int kKChartAreaCount = 7;         // area 0 the main chart, then the shown slots

// The news day a provider's notice names after its 5-byte code (yyyymmdd), or 0.
int NoticeNewsDate(const char* text);
// The days from one date (yyyymmdd) to another; negative when the second is earlier.
int DateSpan(int from, int to);

class CTAChartWnd : public CTABaseWnd {
  DECLARE_DYNCREATE(CTAChartWnd)

 public:
  CTAChartWnd();
  ~CTAChartWnd() override;

  // ---- Numbers of the view window ----
  // Slots of spacing s that fit width w.
  static int VisibleSlots(int width, int spacing);
  // Empty slots kept after the newest bar for v visible slots.
  static int ReserveSlots(int freq, int visible);

  // ---- Geometry ----
  void CalcFrameRects(const RECT& client);
  void MeasureSymbolArea();
  void LayoutAreas(const RECT& region, BOOL saveRatios);
  void SaveAreaRatios(const RECT* areas, int count);
  int GetAreaCount() const override;
  // The price chart has an area of its own (chart type 5 hides it).
  BOOL HasMainArea() const { return IsMainShown(); }
  int HitTestSplitter(int x, int y) const;
  RECT GetArea(int i) const { return i >= 0 && i < kKChartAreaCount ? m_rcArea[i] : RECT{}; }
  RECT GetQuoteRect() const { return m_rcQuote; }
  RECT GetScaleRect() const { return m_rcScale; }
  RECT GetTimeRect() const { return m_rcTime; }
  RECT GetRegionRect() const { return m_rcRegion; }
  int GetSelectedArea() const { return m_nSelArea; }
  void SelectArea(int i);

  // ---- Data ----
  BOOL LoadAndPrepare(CStockKey* key, int freq, BOOL keep);
  // LoadAndPrepare, then the scroll bar set to the new window and the chart drawn again.
  void Reload(CStockKey* key, int freq, BOOL keep);
  BOOL SetupSubChartData(CStockKey* key);
  BOOL CalcCurrentTA(int begin, int end);
  BOOL CalcCurrentTAInstant(int begin, int end, int added);
  BOOL ScrollBy(int step);
  void SetScrollInfo(int total, int visible, int begin);
  BOOL ReloadIndicators(CStockKey* key);
  int EnsureEndInRange();
  void UpdateTimeAxis();
  // The tick pipeline (hint 1 forces it).
  void DoUpdateTick(int hint);

  CTAObj* GetTAObj() const { return m_pTAObj.get(); }
  int GetVisible() const { return m_nVisible; }
  int GetReserve() const { return m_nReserve; }
  int GetTotal() const { return m_nTotal; }
  int GetBegin() const { return m_nBegin; }
  int GetEnd() const { return m_nEnd; }
  int GetReserveWidth() const { return m_nReserveWidth; }
  int GetBarSpacing() const;
  BOOL IsInstantUpdate() const { return m_bInstant; }
  // The model's rows of the window: look-back rows come first.
  int GetFirstRow() const;
  int GetLastRow() const;

  // ---- Cursor ----
  // The crosshair at a client point: the area under it, the bar and the value there. FALSE
  // (cursor hidden) outside every chart area.
  BOOL SetCursorAt(POINT pt);
  void HideCursor();
  BOOL IsCursorShown() const { return m_cursor.shown; }
  int GetCursorArea() const { return m_cursor.area; }
  const CToolAnchor& GetCursorAnchor() const { return m_cursor.anchor; }
  const CString& GetCursorValueText() const { return m_cursor.valueText; }
  const CString& GetCursorDateText() const { return m_cursor.dateText; }
  // The inspector lines of the cursor's bar (the newest bar in view without a cursor).
  int GetInspectorLines(std::vector<CInspectGroup>* groups);

  // ---- CTABaseWnd ----
  void InitChart() override;
  void OnDataNotify(int kind, const void* data, int keyAnswer) override;
  void OnSymbolChanged() override;
  void OnRefresh() override;
  void OnFontChanged() override;
  void OnFreqChanged() override;
  void OnIndicatorChanged() override;
  void ApplySettings(CKChartModeData* old, CKChartModeData* edited) override;
  void OnChartHScroll(UINT code, UINT pos) override;
  BOOL OnChartKey(UINT key, UINT repeat, UINT flags) override;
  // The chart and, while shown, the headlines at their place, at scale.
  void Print(CDC* dc, int scale) override;
  void OnColorSchemeChanged() override;
  void OnZoomCommand(UINT id) override;
  BOOL HasVScrollBar() override { return FALSE; }
  BOOL CalcKChartInfo(BOOL full, BOOL* changed) override;
  void GetAreaRectByIndex(int index, RECT* out) override;
  void ScrollByBars(int step) override;
  void ToggleMaximizeArea() override;
  void SelectNextArea(BOOL forward) override;
  void ForceTickUpdate() override { DoUpdateTick(1); }

  // Paints the whole chart into dc (the paint routine and printing).
  void DrawChart(CDC* dc, const RECT& client) override;

  // ---- Drawing tools (the chart surface) ----
  int GetPaneKindMask() override { return kPaneKindKLine; }
  BOOL GetAreaRect(RECT* out, int area) override;
  // Area 0 is "2"; a sub-chart is "kind,p0,p1,p2,area", which without its area (the form the
  // drawings keep) finds the sub-chart of that indicator wherever it is.
  BOOL GetAreaName(int area, CString* out) override;
  void NormalizeAreaName(CString& name) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  void OnSubChartChange(BOOL anchor) override;
  // Another tool was chosen: the news slot goes back to the newest bar.
  void RefreshToolObjects() override;
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL FormatAreaValue(int area, double value, CString* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  // The anchor takes the bar `index` slots after the view's first bar.
  BOOL OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) override;
  // Positions count from the view's first bar, stored drawings from the chart's first bar.
  BOOL OffsetAnchorX(int area, const CToolChartPos* pos, CToolObjectAnchor* anchor) override {
    return pos && OffsetAnchorX(area, pos->nBar, anchor);
  }
  // A dragged tool point moves through the model (CTAObj::DragAnchor) within the scroll range;
  // FALSE, with *end pulled onto the limit bar, where the drag would leave it.
  BOOL DragAnchor(int area, int flag, const CToolChartPos& anchor, CToolChartPos* out, POINT start, POINT* end,
                  CToolDragInfo* info) override;
  // The stored drawings' bar numbers follow their dates: after every scroll-bar update (reload
  // FALSE) an anchor placed by date alone gets its bar's number and the others follow their bar;
  // after the past bars were read again (TRUE) a drawing changed since it was saved moves by the
  // bars the reload added. FALSE without the pane tab's list.
  virtual BOOL RefreshToolAnchors(BOOL reload);
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  // A vertical step held at an area's edge: *pastBottom past the bottom (the next area below
  // takes it on, the last area keeps it), *pastTop past the top (the area above takes it on, the
  // main chart keeps it).
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps, int* newArea,
                  BOOL* pastBottom, BOOL* pastTop) override;
  BOOL UsesHighLowBounds() override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  // The drawing tools' value label (NULL until a tool first showed it).
  CToolYValueWnd* GetValueLabel() const { return m_pValueLabel.get(); }
  CToolYValueWnd* GetTimeLabel() const { return m_pTimeLabel.get(); }
  void Redraw(int area, const CString& areaName) override;
  int GetBarWidth() override { return GetBarSpacing(); }
  BOOL IsChartSurface() override { return TRUE; }
  CFont* GetLabelFont() override;
  void InitNewObjectStyle(CFontSetting* font) override;
  CString GetToolDataKey() override;
  int GetToolFreq() override { return m_nFreq; }
  // Also FALSE while the pane's own data-inspector column shows the bars' lines.
  BOOL IsToolEnabled() override;
  // The lines of the crosshair's bar (the newest bar without a crosshair), in its area.
  int GetInspectorLinesAt(CPoint, std::vector<CInspectGroup>* groups) override { return GetInspectorLines(groups); }
  // The frame's data inspector: the anchor's bar with its prices and each indicator's values.
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  int GetInspectorArea() override { return IsCursorShown() ? GetCursorArea() : 0; }
  // The frame's inspector tool works on the chart: its crosshair on the bar under the mouse or
  // a key step, the value and date labels beside the axes, the newest bar followed only while
  // the inspector stands on it with the view at its end.
  BOOL SupportsInspectorTool() override { return TRUE; }
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  // The model's area of a window area (0 the main chart, 1.. the sub-charts); -1 for none.
  int ModelAreaOf(int area) const;
  // The same with the pane's settings already at hand (a drawing's every point asks for both).
  int ModelAreaOf(int area, CKChartModeData* settings) const;
  // GetStockKey, with the pane's settings it passes by (null without a pane).
  CStockKey* StockKeyOf(CKChartModeData** settings) const;

  // ---- News ----
  // The headline list in the news slot's area (NULL while the slot is hidden).
  CTANewsListWnd* GetNewsList() { return m_newsPanel.m_hWnd ? &m_newsPanel.GetList() : nullptr; }
  // The list's scroll bar at its right, shown while its rows do not all fit.
  CFlatScrollbar* GetNewsScrollBar() { return m_newsPanel.m_hWnd ? &m_newsPanel.GetScrollBar() : nullptr; }
  // The window of the list and its bar, in the news area (an empty rectangle while hidden).
  CTANewsPanelWnd& GetNewsPanel() { return m_newsPanel; }
  RECT GetNewsRect() const { return m_rcNews; }
  // The news slot is shown and its area holds the panel.
  BOOL IsNewsShown() const;
  enum { kNewsPanelId = 9090 };
  // The list asks for the stock news of the bar at the model's news position: the days after the
  // bar before it up to its date.
  // With force the list reads again even for the query it holds.
  void RefreshNews(BOOL force = FALSE);
  // The model's news position goes back to the newest bar, and the news slot with it.
  void ResetNewsToNewest();

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnSymbolHoverChanged() override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct Cursor {
    BOOL shown = FALSE;
    int area = -1;
    POINT pt = {};
    CToolAnchor anchor;
    CString valueText, dateText;
    POINT valuePt = {}, datePt = {};
  };
  CFontRef* SmallFont(int kind) const;
  int SmallFontHeight(int kind) const;
  // The indicator of sub-chart slot j in the model's list; -1 when its kind has no indicator.
  int SubIndexOfSlot(int slot) const;
  // Shown slot of area k (1 ..), -1 for none or the last slot's panel.
  int SlotOfArea(int area) const;
  int AreaOfPoint(POINT pt) const;
  BOOL IsMainShown() const;
  void Relayout(BOOL save);
  void Redraw();
  void Prepare(CStockKey* key, int step, BOOL atEnd);
  // The current tool, while it works here, moves to the newest bar, and the chart follows it.
  void FollowNewestBar();
  // After a tick, while the chart follows its newest bar: the bound tool is told that bar.
  void TellToolNewestBar(int oldEnd);
  // The model's newest row that holds a bar; NULL without bars.
  const GoxHistData* NewestBar() const;
  int BarsInView() const;
  int WarmUp() const;
  // The symbol's id for the slow-step log lines (empty without a symbol).
  CString SymbolForLog() const;
  // Starts dragging the splitter below area k: capture, the mouse kept within areas k and k + 1.
  void BeginSplitterDrag(int k);
  void EndSplitterDrag(BOOL apply);
  // Draws or erases (the same XOR) the bar of a splitter drag.
  void InvertTracker();
  // The stored drawings of an area: the shapes (before its lines) or the others (after them).
  void DrawAreaTools(CDC* dc, int area, BOOL shapes);
  void DrawCursor(CDC* dc);
  void PlaceNews();

  std::unique_ptr<CTAObj> m_pTAObj;
  CTANewsPanelWnd m_newsPanel;
  // The model's bar count before the past bars were last read again (the drawings move by what it added).
  int m_nBarsBeforeReload = 0;
  // The tool's value beside the value scale and its bar's date (and time) on the time axis.
  std::unique_ptr<CToolYValueWnd> m_pValueLabel, m_pTimeLabel;
  int m_nVisible = 0;
  int m_nReserve = 3;
  int m_nTotal = 0;
  int m_nBegin = 0;
  int m_nEnd = 0;
  int m_nReserveWidth = 0;
  int m_nFreq = 8;
  RECT m_rcQuote = {}, m_rcScale = {}, m_rcTime = {}, m_rcRegion = {}, m_rcNews = {};
  // The news list's last query: symbol, the bar's date and the day count.
  struct NewsQuery {
    CString symbol;
    int date = 0, days = -1;
  } m_newsQuery;
  // The newest news day the providers' notices named (0 before the first).
  int m_nNewsDate = 0;
  RECT m_rcArea[kKChartAreaCount] = {};
  RECT m_rcPrevTitle[kKChartAreaCount] = {};
  std::map<int, int> m_areaCount;
  int m_nSelArea = 0;
  BOOL m_bMainShownLast = TRUE;
  BOOL m_bAnyMA = FALSE;
  BOOL m_bInstant = TRUE;
  double m_dMainMax = 0.0, m_dMainMin = 0.0;
  double m_dSubMax[6] = {}, m_dSubMin[6] = {};
  int m_nSubLabels[6] = {};
  int m_nDragSplitter = -1;
  RECT m_rcTracker = {};
  RECT m_rcDragBounds = {};
  Cursor m_cursor;
};
