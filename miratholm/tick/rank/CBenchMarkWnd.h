// CBenchMarkWnd: tick-window kind 26, a benchmark beside the pane's symbol (the first symbol of the
// pane's active compare list, else the listed market's index): its name as a title whose click
// hands the benchmark to the linked panes (a double click to the main frame's view) and which
// is underlined under the mouse, a quote table of six fields in two rows, and an
// intraday line of its deals on the time axis of its sessions (or on a tick axis, one step per
// deal, the newest kept in view), with the value axis at the left
// (labels by whole ticks around the reference price, coloured against it and at the limits) and
// the reference line. The chart is recomputed when the benchmark's key takes a notification.
// UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/rank/BenchmarkScale.h"

class CBenchMarkWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CBenchMarkWnd)

 public:
  // A value label's text: with percent labels (YLabel 2) the change against the reference
  // (empty without either), else an index in its own decimals, any other symbol as its price.
  CString LabelText(long v);
  CBenchMarkWnd();
  ~CBenchMarkWnd() override;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnPriceScaleChanged() override { OnSettingsChanged(); }
  void OnShowChanged(BOOL show) override;
  // The pane's drawing tools prefer the chart the cursor stands over.
  BOOL IsUnderCursor() override { return IsCursorInWindow(); }
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

  // The benchmark's id (empty without a key) and its key.
  const std::string& GetBenchmarkID() const { return m_id; }
  CStockKey* GetBenchmarkKey() const;
  // Chooses the benchmark and takes its key; NULL when none could be made.
  CStockKey* OpenBenchmarkKey();
  // Recomputes the sessions, the range and the labels from the key.
  void Recalc();
  // Chooses the time or the tick axis (the settings' Chart, else by symbol type) and rebuilds
  // the sessions or the shown deals' times; FALSE without key or settings.
  BOOL UpdateAxisMode();
  BOOL IsTickAxis() const { return m_tickAxis; }
  int GetFirstShownTick() const { return m_firstTick; }
  int GetPixelsPerTick() const { return m_pixels; }
  const std::vector<unsigned>& GetTickTimes() const { return m_tickTimes; }
  const BenchSessions& GetSessions() const { return m_sessions; }
  long GetTop() const { return m_top; }
  long GetBottom() const { return m_bottom; }
  const std::vector<long>& GetLabels() const { return m_labels; }
  // The plot rectangle of the last paint and the line's points there.
  RECT GetPlotRect() const { return m_plot; }
  const std::vector<POINT>& GetLinePoints() const { return m_points; }
  RECT GetTitleRect() const { return m_titleRect; }
  // The newest deal's strip of the last paint: the plot's columns from the last earlier deal at
  // another x (on the tick axis the first deal of the newest time) less 2 to the newest deal's x
  // plus 2, and on the tick axis the time strip's part under it widened by half of "00:00" each
  // side. FALSE with no deal to show.
  BOOL GetNewestTickStrip(RECT* plot, RECT* times);
  // The mouse is over the title: it is underlined as a link.
  BOOL IsTitleHot() const { return m_hot; }

  // ---- The summary table (an index) ----
  // The table's texts as the last paint drew them, a row after the other: the three field rows
  // of three cells, then the three differences; empty for another type.
  const std::vector<CString>& GetSummaryTexts() const { return m_summary; }
  // A field's text as the summary table shows it and its raw value (0x80000000: none).
  long GetSummaryFieldText(int field, CString& text);
  // A cell of the quote table (fields 48, 78, 51, 47, 79, 52): its text, the key's raw value
  // (0x80000000: none) and its colour; "--" and the window's text colour without a key.
  struct QuoteCell {
    CString text;
    long raw;
    COLORREF color;
  };
  QuoteCell GetQuoteCell(int field);

  // ---- Tips and the data inspector ----
  BOOL IsDrawingToolWindow() override { return TRUE; }
  BOOL OffersInspector() override { return TRUE; }
  int GetPaneKindMask() override { return 0x1001; }
  // The benchmark's last deal at or before the time at x of the plot; -1 for none (or left of
  // the first deal).
  int FindTickAtX(int x);
  // The tip's text over the plot: the deal's time, price and change percent; empty elsewhere.
  CString GetHoverTipText(POINT pt);
  // The inspector's lines: the benchmark's name, the deal's time, price, change and percent.
  int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  // The page's group symbol (wParam its text) becomes the settings' symbol unless it is locked.
  afx_msg LRESULT OnGroupSymbol(WPARAM symbol, LPARAM);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  // The benchmark to the panes linked with this one when pt is on the title; TRUE when handed.
  BOOL LinkTitle(POINT pt, BOOL open);
  void SetTitleHot(BOOL hot);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  int DrawSummaryTable(CDC* dc, RECT area);
  // The summary table's texts, raw values, differences (with their colours) and the differences
  // as their width is measured (unscaled); FALSE for a benchmark without the table.
  struct Summary {
    CString texts[3][3];
    long raw[3][3];
    CString diffs[3], measured[3];
    int diffColor[3];
  };
  BOOL GetSummary(Summary* out);
  // The widest title part (row titles) and value part (texts, differences, column titles).
  static void SummaryWidths(CDC* dc, CFontRef* textFont, CFontRef* digitFont, const Summary& sum, int* T, int* V);
  // The two tables' shared cell geometry for a width: the widest title part and value part over
  // both tables, then the cells.
  void MeasureTables(CDC* dc, int width);
  static CString QuoteTitle(int field, int symbolType);

  BenchPriceSteps Steps() const;
  void Paint(CDC* dc);
  int DrawTitle(CDC* dc, const RECT& client);
  int DrawQuoteTable(CDC* dc, RECT area);
  void DrawChart(CDC* dc, RECT area);
  int MapY(long v) const;
  bool PercentLabels();
  // The label strip's width: the widest label (before a range, the reference price's).
  int MeasureLabels(CDC* dc);

  // The tick axis: the first shown deal, the shown deals' times (field 47) and the step.
  void UpdateFirstTick();
  void CollectTickTimes();
  int TickX(int i) const { return BenchTickToX(i, m_firstTick, m_plot.left, m_pixels); }

  CStockkeyPoolMgr m_pool;
  BOOL m_tickAxis = FALSE;
  int m_firstTick = -1;
  int m_pixels = 1;
  std::vector<unsigned> m_tickTimes;
  std::string m_id;
  BenchSessions m_sessions;
  long m_top = 0, m_bottom = 0;
  std::vector<long> m_labels;
  RECT m_plot = {};
  // Painting into a print or copy DC: the summary follows the sub-exchange "T", each table is
  // followed by a 2-pixel gap and the chart starts at the client's left edge.
  bool m_printing = false;
  RECT m_titleRect = {};
  // Where the title and tables ended at the last screen paint (0 before it).
  int m_headerBottom = 0;
  BOOL m_hot = FALSE;
  bool m_tracking = false;
  std::vector<POINT> m_points;
  int m_labelHeight = 0;
  // The time strip's bottom and half the width of "00:00" in the axis font (0: no font).
  int m_timeBottom = 0, m_halfClock = 0;
  std::vector<CString> m_summary;
  BenchCells m_cells;
  int m_cellTitle = 0;
  CString m_strTip;
};
