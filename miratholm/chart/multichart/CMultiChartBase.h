// CMultiChartBase: the one child window of the multi-chart pane. It shows a page of the pane's
// symbol list as a grid of Col x Row cells (CMultiChartCell), each the symbol's intraday line
// as percent change from its reference price on one scale shared by every visible cell, with a
// column of percent labels left of each row. It pools the visible symbols in the pane's stock-key
// pool, follows their data notifications, and pages over the list with its scroll bar (vertical
// with several rows, horizontal with one row), the keys, the wheel (through the pane) and the
// automatic cycle timer with its toggle button. A click on a cell's name hands the symbol to
// the linked panes. Each cell with a key is an area of the drawing tools: an anchor is a minute
// of the cell's trading day (its index in the minute series) and a percent on the shared scale,
// the drawings are kept per symbol (the area's name) and painted in the cell that shows it, and
// the status bar tells the minute under the mouse. UI thread only.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/chart/multichart/CMultiChartCell.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "platform/mfc/afxwin.h"

class CStockKey;
class CStockList;
class CStockkeyPoolMgr;
class CMultiChartModeData;
class CMultiChartPaneWnd;
class CColorScheme;
class CMenu;

constexpr int kMultiChartCells = 25;
constexpr UINT kMultiChartScrollId = 7600;
constexpr UINT kMultiChartCycleButton = 7851;
constexpr UINT kMultiChartCycleTimer = 7852;

// The shared scale of a merged range: gridlines top, middle and bottom on whole percents
// (hundredths), 0 to 0 for an empty range.
struct MultiChartScale {
  int top = 0, bottom = 0;
  int grid[3] = {0, 0, 0};
};
MultiChartScale CalcMultiChartScale(double rangeTop, double rangeBottom);
// A gridline value as its label: "3%", or "2.50%" for a value that is not a whole percent.
CString FormatMultiChartLabel(int value);

// One paging step over a list of count symbols with page = Row x Col: the new first index for a
// scroll code (SB_*) from pos, clamped to the last full page. A page down at the last page goes
// back to the first page only when cycling and not asked by the keyboard.
int StepMultiChartPage(int code, int pos, int track, int count, int page, BOOL horizontal, BOOL cycle,
                       BOOL fromKeyboard);

class CMultiChartBase : public CToolPaneBase {
  DECLARE_DYNCREATE(CMultiChartBase)

 public:
  CMultiChartBase();
  ~CMultiChartBase() override;

  virtual void Draw(CDC* dc);
  virtual void Print(CDC* dc, int scale);

  void InitChart();
  void Reload(BOOL keepPosition);
  LRESULT OnDataNotify(int kind, LPARAM data);
  LRESULT OnSymbolListChange(WPARAM wParam, LPARAM notice);
  void OnRefresh();
  void OnColorSetChange();
  void RelayoutLabels();
  void RescaleAndRedraw();
  void ApplyGridSize();
  void RecalcVolumesAndRedraw();
  void ReloadMarkAndRedraw();
  void ResetMarkCell();
  void SetLineWidth(int w);
  BOOL FindListIndex(const CString& symbol, int* index);
  void GotoSymbol(const CString& symbol);
  int PageStartFor(const CString& symbol);
  void OnCycleButton();
  void ApplyCycleMode();
  void LayoutScrollBars();
  BOOL IsHorizontalMode();
  // A page step as the bar in use takes it (SB_* code); fromKeyboard keeps it from wrapping.
  void ScrollPage(int code, BOOL fromKeyboard);
  void ScrollByKey(UINT key);

  CMultiChartModeData* GetModeData();
  CStockKey* GetCellKey(int position);
  CStockKey* GetMarkKey();
  int GetListCount() const;
  int GetVisibleCount();
  int GetFirstIndex();
  void SetFirstIndex(int index);
  BOOL IsMarkOn();
  BOOL IsVolChartOn();
  BOOL GetListSymbol(int row, CString* text) const;
  const MultiChartScale& GetScale() const { return m_scale; }
  CMultiChartCell& GetCell(int position) { return m_cells[position]; }
  int CellAt(POINT pt);
  int GetHoverCell() const;
  // Builds the symbol menu of a hovered name into menu (the point moves under the cell's title);
  // NULL when no name is hovered.
  CMenu* BuildContextMenu(CPoint* point, CMenu& menu);
  int GetContextCell() const { return m_contextCell; }

  // ---- Tips and alert marks ----
  // The visible position whose status badge holds the point (*rect its square); -1 when none.
  int HitTestStatusIcon(POINT pt, RECT* rect = nullptr);
  // (position + 1) x 100, + 1 when the cell's own line passes through rect, + 10 when the
  // benchmark line drawn in it does; -1 when no line does.
  int HitTestLines(const RECT& rect);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // The tip of a tool id of OnToolHitTest, the mouse at cursor (client point): the names of the
  // lines, or the status badge's text.
  CString GetTipText(UINT_PTR id, POINT cursor);
  // The symbols' alert marks registered with the alert manager, as the last title pass placed them.
  const std::vector<AlertSymbolItem>& GetAlertMarks() const { return m_alertMarks; }
  void UnregisterAlertMarks();

  // ---- The drawing tools' surface: one area per visible cell with a key ----
  int GetPaneKindMask() override { return kPaneKindMultiCell; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override;
  BOOL GetAreaName(int area, CString* out) override;
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  // The minute at the point's column (the first or last one beside the data) and the percent on
  // the shared scale at its height; FALSE when the point lies above or below the plot.
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                     BOOL* inRange) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  // Whole minutes along the series (held within it) and pixel rows on the shared scale.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  CString GetToolDataKey() override;
  int GetToolFreq() override;
  // The y of a percent on the shared scale in the cell; FALSE off the scale (y then the plot's
  // top for the scale's top, else its bottom).
  BOOL PercentToY(int position, double value, int* y);
  // Whether the next paint redraws every cell; the line a paint of ms milliseconds logs when
  // it was slow (the whole picture, or the count and the symbols of the cells data touched).
  BOOL NeedsFullRedraw() const;
  CString PaintLogText(int ms) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnCycleCommand();
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the user has end-of-day rights only for the key's market: its cell shows a notice
  // and neither plot background, time axis, grid lines nor frame.
  static BOOL IsEndOfDayOnly(CStockKey* key);
  CMultiChartPaneWnd* GetPane() const;
  CStockkeyPoolMgr* GetPool() const;
  CColorScheme* GetScheme();
  void ResetCells();
  void LoadList();
  void PoolVisibleSymbols();
  BOOL PoolMarkSymbol();
  void GetTradePeriods(CStockKey* key, BOOL forMark, int* date, int* start, int* end);
  void SetCellTradePeriods(CStockKey* key, int position);
  void SetAllTradePeriods();
  BOOL MarkOverlapsVisible();
  void MergeRanges(BOOL scan);
  BOOL CalcGridLines();
  BOOL RecomputeScale();
  void CalcLabelWidth(CDC* dc);
  void CalcAllVolumes();
  BOOL CalcCellVolume(CStockKey* key, int position);
  BOOL Layout(CDC* dc, const RECT& client);
  void RelayoutTitles();
  void CalcTitleModes(CDC* dc);
  void DrawGrid(CDC* dc);
  void AfterPageChange();
  void UpdateScrollInfo();
  BOOL ConcernsKey(CStockKey* key, const char* symbol) const;
  BOOL IsFullScreen2();
  void SyncAlertMarks(CDC* dc, const bool* drawn);
  // The end of a paint: the label width is remembered, the flags and the dirty cells cleared.
  void EndPaintFlags();
  // One pass over the visible titles; under: the pass before the lines.
  void DrawTitles(CDC* dc, const RECT& clip, const bool* in, BOOL under);
  // The drawings of each repainted cell with a key, clipped to its plot.
  void DrawCellTools(CDC* dc, const bool* drawn);
  BOOL IsPaneToolWnd();
  // The hover mark of the cell names under the point, repainting the names that changed.
  void UpdateNameHover(CPoint point);

  CMultiChartCell m_cells[kMultiChartCells];
  CMultiChartCell m_markCell;
  int m_cols = 0, m_rows = 0;
  double m_rangeTop = 0, m_rangeBottom = 0;
  MultiChartScale m_scale;
  int m_labelWidth = 0;
  // What the next paint redraws: the positions data touched since the last paint, unless the
  // whole picture is due (the scale or the label width changed, or the paint covers the corner).
  std::set<int> m_dirtySet;
  BOOL m_fullRedraw = TRUE, m_wholeArea = FALSE;
  int m_prevLabelWidth = 0;
  RECT m_rowLabels[5] = {};
  int m_titleMode = 0;
  CStockList* m_list = nullptr;
  std::vector<std::string> m_pooled;
  std::string m_pooledMark;
  CFlatScrollbar m_vScroll, m_hScroll;
  CGoxTwoStateBtn m_cycleButton;
  int m_contextCell = -1;
  BOOL m_trackingLeave = FALSE;
  std::vector<AlertSymbolItem> m_alertMarks;  // registered with the alert manager
  HWND m_hAlertWnd = nullptr;                  // the window they were registered for
  std::unique_ptr<CGoxToolTip> m_relayTip;     // the alert manager shows the marks' tips in it
  CGoxToolTip m_buttonTip;
  std::string m_tipNarrow;     // the last tip's text, as the tip window reads it
  std::vector<wchar_t> m_tipWide;
  const bool* m_clipCells = nullptr;  // while drawing: the cells inside the part to repaint
  const bool* m_eodCells = nullptr;   // while drawing: the cells of end-of-day-only markets
  CRgn* m_paintRgn = nullptr;         // while painting: the region to repaint, when not a box
};
