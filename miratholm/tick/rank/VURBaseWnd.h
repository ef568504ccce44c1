// VURBaseWnd: the base of the time-and-sales lists that live inside tick panes and Hong Kong
// modules: the deals of the pane's symbol, oldest at the top, in the column set of the symbol's
// type. The ordinary deals (tick list 1, or the list TickTable names) are merged by price index
// with the extended entries of tick list 28: an entry of a mark kind (strings 39136 and 39137)
// marks the deal at its index instead of making a row. A row is one signed value: v >= 0 is
// deal v, v < 0 extended entry ~v. The view keeps to the newest row until the user scrolls away;
// columns are as wide as the widest of their title and the rows in view. Subclasses are
// created by runtime class: CTickStockSimulate (kind 42) and the Hong Kong module form.
// UI thread only.
#pragma once
#include <set>
#include <utility>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"

class CFontRef;

// The merged row values: deals 0..ordinary-1 with the extended entries (price index, entry
// index) put before the deal of their price index, those of one index in entry order; an entry
// whose index lies past the end is appended (and reported through *beyond, entry by entry).
std::vector<int> MergeTickRows(int ordinary, std::vector<std::pair<int, int>> ex,
                               std::vector<std::pair<int, int>>* beyond = nullptr);

class VURBaseWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(VURBaseWnd)

 public:
  VURBaseWnd();
  ~VURBaseWnd() override;

  static constexpr int kColumns = 7;
  static constexpr int kSets = 6;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

  // A deal picked elsewhere (the intraday chart): the row of that value becomes the first in view.
  void ShowTickRow(int rowValue);

  // ---- Own operations ----
  virtual RECT GetHeaderRect(CDC* dc, BOOL scroll);
  virtual RECT GetScrollBarRect(CDC* dc);
  virtual BOOL UpdateColumnWidths(BOOL measureRows);
  virtual RECT GetRowsRect(CDC* dc, BOOL scroll);
  virtual void OnTicksAppended(BOOL lastOnly);
  virtual void OnLastTickChanged();
  virtual CString GetColumnTitle(int code);
  virtual long GetRowFieldText(int rowValue, int fieldId, CString& text, int flags);
  virtual long GetRowField(int rowValue, int fieldId);
  virtual void RebuildRows(BOOL reset);
  virtual void DrawList(CDC* dc, const RECT& rc);
  // Places the set's columns over the header and the rows area and draws both; x receives the
  // left edge of each column.
  virtual void DrawColumns(CDC* dc, const RECT& header, const RECT& rows, int n, const int* codes, int first,
                           int last, const RECT& clip);
  virtual void DrawHeader(CDC* dc, const RECT& header, const int* x, int n, const int* codes);
  virtual void DrawRows(CDC* dc, const RECT& rows, const int* x, int n, const int* codes, int first, int last,
                        const RECT& clip);
  virtual void DrawHeaderCell(CDC* dc, CFontRef* font, const RECT& cell, int code);
  // One cell of row (its value rowValue) by the column's code; any other code draws nothing
  // (0 returned).
  virtual int DrawCell(CDC* dc, CFontRef* digitFont, CFontRef* textFont, const RECT& cell, int row, int code,
                       int rowValue, int suffixWidth, int symbolType);
  virtual void DrawTimeCell(CDC* dc, CFontRef* font, const RECT& cell, int rowValue, int row);
  virtual void DrawPriceCell(CDC* dc, CFontRef* font, const RECT& cell, int rowValue, int field);
  virtual void DrawPriceCell2(CDC* dc, CFontRef* font, const RECT& cell, int rowValue, int field);
  virtual void DrawDealPriceCell(CDC* dc, CFontRef* font, const RECT& cell, int rowValue, int suffixWidth);
  virtual void DrawVolumeCell(CDC* dc, CFontRef* font, const RECT& cell, int rowValue, int row);
  virtual void DrawQuantityCell(CDC* dc, CFontRef* font, const RECT& cell, int rowValue);
  virtual void DrawTextCell(CDC* dc, CFontRef* font, const RECT& cell, int rowValue);
  virtual BOOL IsTickTableUpdated(int table);
  virtual std::vector<int> MeasureHeaderWidths(BOOL* wider);
  virtual std::vector<int> MeasureRowWidths(BOOL* wider);
  virtual int GetRowCapacity(CDC* dc);
  virtual int GetColumnGap(int left, int right, int count);
  virtual int GetColumnSet(int symbolType);
  virtual BOOL RequestExTicks(CStockKey* key, BOOL ex);
  virtual BOOL WantsExTicks(CStockKey* key);
  // The time a row shows (tick field 47 as the key formats it).
  virtual CString TimeText(int rowValue);
  // The list of the ordinary rows: 1, the deals.
  virtual int TickTable() const { return 1; }
  // The list of the extended rows: 28.
  virtual int ExTable() const { return 28; }

  BOOL NeedsScrollBar(CDC* dc);
  // Reasons: 1 symbol changed, 2 fonts changed, 3 data changed, 4 resized, 5 redraw now.
  void UpdateScrollBar(int reason);
  void GetVisibleRowRange(BOOL scroll, int* first, int* last);
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  const std::vector<int>& GetRows() const { return m_rows; }
  BOOL HasMarkA(int tick) const { return m_markA.count(tick) != 0; }
  BOOL HasMarkB(int tick) const { return m_markB.count(tick) != 0; }
  // The mark text a row's deal price carries ("" none).
  CString GetRowSuffix(int rowValue);
  // The text a cell of the row shows, with its text and background colour ids (0: none).
  CString CellText(int rowValue, int code, int row, int* color, int* back);
  // The decimal base a row's volume is formatted with: the key's field 128, but 1 for the
  // extended rows "D", "M" and "P" of sub type 2.
  int GetVolumeDecimalBase(int rowValue);
  // The form the deal price of a row is read in: 3 for an extended "P" row of sub type 2, else 0.
  int GetDealPriceFormat(int rowValue);
  // Whether the main frame's second full-screen mode hides the scroll bar (tick-pane settings).
  BOOL ScrollBarOutOfView();
  const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
  void SetColumns(int set, std::initializer_list<int> codes);
  const int* GetSetCodes(int set, int* n) const;
  int GetLastRow() const { return m_lastRow; }
  CFlatScrollbar& GetScrollBar() { return m_scrollBar; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  DECLARE_MESSAGE_MAP()

  void FullReload(int reason);
  void RepaintRule();
  void PaintArea(CDC* dc, const RECT& rc);
  // The text drawn in a cell in colour, on back when not 0, after the fitting rule.
  void DrawCellText(CDC* dc, CFontRef* font, const RECT& cell, CString text, int color, int back, BOOL digit);
  int MeasureDealPriceSuffix(CDC* dc, int first, int last);
  void LayoutAreas(int cx, int cy);
  // Paints the band of the client area at once through a client DC.
  void PaintRowsNow(int top, int height);
  void FitCellText(CDC* dc, CString& text, int width, BOOL digit);
  // The positions of the set's columns across the header: x[i] the left of column i.
  int PlaceColumns(const RECT& header, const RECT& rows, int n, int* x, RECT* headerOut, RECT* rowsOut);
  // The scroll position a WM_VSCROLL code takes the list to; TRUE when it moved.
  BOOL ScrollTo(UINT code);

  int m_codes[kSets][kColumns] = {};
  int m_counts[kSets] = {};
  int m_lastRow = -1;
  std::vector<int> m_columnWidths;
  CFlatScrollbar m_scrollBar;
  std::vector<int> m_oriTicks;
  std::vector<int> m_mergedRows;
  std::vector<int> m_rows;
  std::set<int> m_markA, m_markB;
  CString m_markTextA, m_markTextB;
  int m_headerHeight = 0;
  int m_rowHeight = 0;
  long m_limitUp = static_cast<long>(static_cast<int>(0x80000000u));
  long m_limitDown = static_cast<long>(static_cast<int>(0x80000000u));
  size_t m_appended = 0;  // rows the last rebuild added
  // Changed rows are invalidated and painted at once instead of drawn through a client DC.
  BOOL m_invalidateRows = FALSE;
};
