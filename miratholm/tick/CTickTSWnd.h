// CTickTSWnd: tick-window kind 3, the time-and-sales list of the tick pane's symbol: one row per
// deal, oldest at the top, in the columns of the symbol type (time, bid, ask, deal price, trade
// volume, total volume), with a vertical scroll bar. While the newest row is in view new deals
// keep the list at its end; once the user scrolls up the rows in view stay where they are and
// only the scroll range grows. Column widths only grow between symbol and settings changes. An
// odd-lot symbol lists its odd-lot deals, with a sparse index of their times that maps a board
// deal under a chart's inspector to its odd-lot row. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"

class CTickTSWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickTSWnd)

 public:
  CTickTSWnd();

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  // The list scrolls so that the deal under a chart's inspector is its first row (or as far as
  // the rows go); a deal past the rows goes back to the top.
  void OnSyncTickIndex(int nTick) override;

  // A stock of the odd-lot sub types with odd-lot sessions: its list shows the odd-lot deals.
  static BOOL IsOddLotSymbol(const CStockKey* key);
  // A Hong Kong stock of the sub types that mark their deals: the deal price is followed by the
  // deal's trade type (tick field 197).
  static BOOL CarriesDealMark(const CStockKey* key);
  // The series the rows come from: the odd-lot deals for an odd-lot symbol.
  int GetTickSeries();
  // Asks the key for the list's series again, and for the odd-lot deals when oddLot (TRUE then).
  BOOL RefreshTickSeries(CStockKey* key, BOOL oddLot);
  // The time of every 2000th odd-lot deal; with reset built afresh, else extended.
  void BuildOddLotTimeIndex(BOOL reset);
  const std::vector<int>& GetOddLotTimeIndex() const { return m_oddTimes; }
  // The row of a board deal: itself, or for an odd-lot symbol the odd-lot deal of its time that
  // belongs to it (-1 for none).
  int MapBoardTickToRow(int nTick);
  // From an odd-lot deal of the board deal's time, the one that belongs to that board deal.
  int FindOddLotTickBySeq(int start, int nTick);

  // The column layout of a symbol type (0-4) and its field ids (count in *n).
  static int GetColumnLayout(int symbolType);
  static const int* GetLayoutFields(int layout, int* n);
  static CString GetColumnTitle(int field, int symbolType);

  int GetRowCount();
  int GetRowsPerPage() const;
  BOOL NeedsScrollBar();
  int GetColumnGap() const;
  // The first and last row in view (-1 when the series is empty).
  void GetVisibleRows(BOOL scroll, int* first, int* last);
  // Reasons: 1 symbol change, 2 settings, 3 data, 4 size, 5 immediate redraw.
  void SetupScrollBar(int reason);
  BOOL UpdateColumnWidths(BOOL header, BOOL cells);
  int GetLayout() const { return m_layout; }
  const int* GetWidths() const { return m_widths; }
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  int GetRowHeight() const { return m_rowHeight; }
  // The room kept right of a deal price for its mark: half a blank and the widest mark; 0 for a
  // symbol whose deals carry none.
  int GetSuffixReserve(CDC* dc);
  // A row cell of the table: a column of the layout at a slot counted from the first row in view.
  RECT GetCellRect(int column, int slot) const;
  // The deals that arrived: the scroll bar follows; a repaint only when the rows in view moved.
  void OnTicksAdded();
  // A cell's text and its colours (scheme ids; back 0 for none); a derived list shows a field its
  // own way.
  virtual CString CellText(int row, int field, int* color, int* back);
  // The decimal base a volume of the row is formatted with: the key's field 128, but 1 for the
  // deal volume of a sub type 2 symbol whose deal is marked "D", "M" or "P"; 1 without a key.
  int GetVolumeBase(int field, CStockKey* key, int row);
  // The text form of a row's price: 3 for the deal price of a sub type 2 symbol whose deal is
  // marked "P", else 0.
  int GetPriceFormat(int field, CStockKey* key, int row);
  // Whether the last OnTicksAdded invalidated the window.
  BOOL LastAddRepainted() const { return m_lastAddRepainted; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  DECLARE_MESSAGE_MAP()

  void MeasureHeights();
  void Resize(int cx, int cy);
  void LayoutAreas();
  bool ScrollBarHidden();
  void ResetColumnWidths();
  void Reload();
  void Repaint();
  void DrawList(CDC* dc, const RECT& rect);
  void DrawTable(CDC* dc, const RECT& clip);
  void DrawCell(CDC* dc, RECT cell, int row, int field, int right);
  RECT GetHeaderCellRect(int column) const;
  int TableOrigin(const RECT& area) const;

  // The series listed and the column layouts (six of up to seven fields, and their counts).
  void SetSeries(int series) { m_nSeries = series; }
  void SetLayouts(const int (*layouts)[7], const int* counts) { m_pLayouts = layouts, m_pCounts = counts; }

  int SearchOddLotTime(int from, int to, int time, int* probed);

  CFlatScrollbar m_scroll;
  std::vector<int> m_oddTimes;
  int m_nSeries = 1;
  const int (*m_pLayouts)[7];
  const int* m_pCounts;
  int m_layout = 1;
  int m_widths[7] = {};
  int m_lastRow = -1;
  RECT m_inner = {};
  RECT m_header = {};
  RECT m_rows = {};
  int m_headerHeight = 0;
  int m_rowHeight = 0;
  long m_reference = 0;
  long m_limits[2] = {static_cast<long>(static_cast<int>(0x80000000u)), static_cast<long>(static_cast<int>(0x80000000u))};
  BOOL m_lastAddRepainted = FALSE;
};
