// CQuoteGridWnd: one grid window of a quote pane. The pane makes a matrix of them and splits its
// row-order table among them; each shows a run of consecutive list rows, one column per field of
// the pane's column-title set plus, when the width list says so, the signal message column.
// What the grid shows it reads from its pane (IQuoteGridHost): the title set, the symbol list and
// its live keys, the settings, the fonts, the derived-quote cache with its change marks and the
// cue tables. A changed quote repaints only its changed cell (RedrawChangedCell); marks expire
// by the second timer (EnableSecondTimer) while the pane's frame is active.
//
// Painting: colour ids of the grid's colour scheme; even rows on colour 58, odd rows on 20; grid
// lines by the system parameter GridLineType (0 none, 1 both, 2 vertical only); symbol and name
// cells carry status badges, the name cell the symbol-alert mark; the field-253 column draws the
// day's price-range bar; group-title rows span the grid in colour 66.
//
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/quotepane/grid/CQuoteRow.h"
#include "miratholm/quotepane/grid/IQuoteGridHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CTime.h"

class CDC;
class CDerivedQuoteEntry;
class CFontRef;
class CGoxToolTip;
class CStockKey;
struct tagTOOLINFOA;

// The field id of the message column, which follows the title set's fields.
constexpr int kMessageFieldId = 1000;
// The title of the message column (string table).
constexpr UINT IDS_QUOTE_MESSAGE_COLUMN = 42058;
// The grid-line colour.
constexpr COLORREF kQuoteGridLineColor = RGB(119, 120, 123);

class CQuoteGridWnd : public CGridWnd {
 public:
  CQuoteGridWnd();
  ~CQuoteGridWnd() override;

  using CGridWnd::Create;
  // A child of the pane; the pane must implement IQuoteGridHost (else SetHost names the host).
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  void SetHost(IQuoteGridHost* host) { m_pHost = host; }
  IQuoteGridHost* GetHost() const { return m_pHost; }

  // ---- Rows ----
  // Rows the pane shows in total; FALSE (ignored) when negative.
  BOOL SetRowCount(int n);
  int GetRowCount() const { return m_nRowCount; }
  int GetFirstRow() const { return m_nFirstRow; }
  // FALSE while a column edge is dragged; otherwise the area below the header is repainted.
  BOOL SetFirstRow(int listRow);
  void SetRows(const std::vector<CQuoteRow>& rows, int shownCount);
  void ClearRows();
  const std::vector<CQuoteRow>& GetRows() const { return m_rows; }
  // The stock index of a list row; -1 without rows or outside the shown rows.
  int GetStockIndex(int listRow) const;
  void SetShowGroupRows(bool show) { m_bShowGroupRows = show; }
  // Whether a visible row shows a symbol of the list.
  BOOL HasSymbolRow();

  // ---- Columns ----
  // One column per width: the title set's fields (titles of group 0), then the message column
  // for one more width. Empty widths leave the grid without columns; FALSE without a title set.
  BOOL SetupColumns(const CUIntArray* widths);
  // The titles of a title group replace those that differ.
  void RefreshTitles(int group);
  void SetTitleGroup(int group) { m_nTitleGroup = group; }
  int GetTitleGroup() const { return m_nTitleGroup; }
  // Two fixed columns in mode 2, else one.
  void SetFixedColumnMode(int mode);
  void SetSortState(int state) { m_nSortState = state; }
  int GetHotColumn() const { return m_nHotColumn; }
  BOOL GetContextHeader(int* column) const;
  int GetTextHeight() const { return m_nTextHeight; }

  // ---- Cursor (visible row index within this grid) ----
  void SetCursorMark(int mark) { m_nCursorMark = mark; }
  int GetCursorRow() const { return m_nCursorRow; }
  BOOL SetCursorRow(int row);
  // FALSE at the edge of the grid: the pane scrolls then.
  BOOL MoveCursorDown();
  BOOL MoveCursorUp();

  // ---- Repainting ----
  // Paints at once the changed cells of a list row (through one window DC, a blit for each run of
  // abutting cells when double-buffered); FALSE when the row has none.
  BOOL RedrawChangedCell(int listRow);
  // The same for several list rows at once (one notification's): one DC for all.
  BOOL RedrawChangedRows(const int* listRows, size_t count);
  // The same for the cells the rows' last updates changed: a cell an earlier update marked and
  // this one left shows what it showed.
  BOOL RedrawUpdatedRows(const int* listRows, size_t count);
  // Paints one cell at once (double-buffered when the grid is).
  void RedrawCell(int visibleRow, int column);
  // Whether a cell of a visible row is on screen (its column shown and not scrolled away), and
  // its rectangle.
  bool RepaintableCell(int visibleRow, int column, RECT* cell);
  // The same for a cell of a row whose rectangle is known.
  bool RepaintableColumn(int column, const RECT& rowRect, RECT* cell);
  // Paints at once the cells of visible rows that wanted(visible row, the row's entry, item)
  // picks (an entry's item is the column of its index), as RedrawChangedRows does; FALSE when
  // none was picked.
  BOOL RepaintRowCells(const std::vector<int>& visibleRows,
                       const std::function<bool(int, CDerivedQuoteEntry*, int)>& wanted);
  // Expires the change marks of the visible rows: a mark stamped before the last whole second;
  // the cells it clears are repainted at once.
  void OnSecondTimer();
  void OnSecondTimer(CTime now);
  // The second timer runs while enabled (the pane passes its frame's activation).
  void EnableSecondTimer(BOOL enable);
  BOOL IsSecondTimerEnabled() const { return m_bSecondTimer; }
  void StartTimer(UINT id);
  void StopTimer(UINT id);

  // ---- Painting (CGridWnd) ----
  void RecalcColumns() override;
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  // One cell with its row background and lines.
  void PaintCell(CDC* dc, int row, int col, const RECT* cell);
  RECT CellTextRect(int row, int col, const RECT& cell, int lines) const;

  // The badge rectangles drawn, per symbol and column (an empty one for a badge that did not fit).
  const std::map<CString, std::map<int, RECT>>& GetBadgeRects() const { return m_badgeRects; }
  // The field id a column shows in the current title group (-1 past the fields).
  int GetColumnField(int col);

  // ---- Pointer input ----
  int GetHotRow() const { return m_nHotRow; }
  int GetHotHeaderColumn() const { return m_nHotHeaderColumn; }
  // Whether a cell of the column is a symbol link: symbol and name fields in a fixed column,
  // the underlying in any column.
  bool IsLinkColumn(int col);
  // The text a link cell shows (empty for other cells).
  CString GetLinkText(int visibleRow, int col);
  // Whether the point lies on the link text of the cell.
  BOOL HitTestCellText(CPoint point, int col, int visibleRow);
  // Offers a cell to the trade pane (test: only whether it would take it).
  BOOL TradeCellAction(int stockIndex, int col, BOOL test, int quantity);
  // The symbol tip (ten labelled lines, the status line only for a marked status) and the badge
  // tip of a key.
  CString GetSymbolTip(CStockKey* key);
  CString GetBadgeTip(CStockKey* key);
  // The tip text of a tool id at a client point; FALSE when there is none.
  BOOL GetToolText(UINT_PTR id, CPoint point, CString* out);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // The symbol-alert marks of the name column, drawn by the symbol-alert manager: a square at the
  // right end of the mark rectangle, registered with the manager (and the frame's alert bar,
  // which a click on it opens) the first time the symbol's cell is painted. FALSE when nothing
  // was drawn: no manager, no bar, no room for the square or no alert of the symbol.
  BOOL DrawAlertMark(CDC* dc, const RECT& mark, int stockIndex);
  // The marks are hidden (scrolling, a click outside the cells) / dropped (a new list, the end).
  void ClearAlertMarkRects();
  void ResetAlertMarks();
  // The square last registered for a symbol (empty: hidden); NULL for a symbol never drawn.
  const RECT* GetAlertMarkRect(const CString& symbol) const;

  // The price-range bar of a stock index from its column-253 snapshot into the cell (also for a
  // printed report).
  void DrawPriceRangeBar(CDC* dc, RECT value, int stockIndex, CStockKey* key);

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint screen);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  int VisibleRows();
  int ListCount();
  // The stock index of visible row r, or -1.
  int RowStockIndex(int visibleRow) const;
  bool IsSymbolIndex(int stockIndex);
  int GridLineType() const;
  bool FullScreenNoToolBar();
  CFontRef* CellFont(int field, int col);
  BOOL HasBadge(CStockKey* key, const CString& symbol);
  void DrawBadge(CDC* dc, RECT* value, CStockKey* key, const CString& symbol, int col);
  void DrawMessageCell(CDC* dc, RECT value, int stockIndex);
  void DrawHotUnderline(CDC* dc, RECT value, int row, int col, int field, int stockIndex, CFontRef* font);
  int CellBkColor(int stockIndex, int field);
  // The row's symbol keys, looked up once per painted row, and whether the row's symbol shows
  // simulated quotes.
  void TakeRowKeys(int row, const CString& symbol);
  // What every cell of a repaint reads alike, read once for it: the grid-line type, whether the
  // update background shows, the frame's full-screen mode and the title set's field count
  // cannot change while it paints.
  struct RepaintPass {
    bool on = false;
    int lines = 0;
    bool updateBackground = false;
    bool fullScreen = false;
    int fieldCount = 0;
  };
  BOOL RepaintRowCellsInPass(const std::vector<int>& visibleRows,
                             const std::function<bool(int, CDerivedQuoteEntry*, int)>& wanted);
  int CellLineType() const { return m_pass.on ? m_pass.lines : GridLineType(); }
  bool ShowsUpdateBackground() const;
  int TitleFieldCount() { return m_pass.on ? m_pass.fieldCount : m_pHost->GetTitleFieldCount(); }
  RepaintPass m_pass;
  CString ListSymbol(int stockIndex);
  void InvalidateHotCell(BOOL erase);
  int HeaderColumnAt(CPoint point);

  struct AlertMark {
    CString symbol;
    RECT mark;
  };

  IQuoteGridHost* m_pHost = nullptr;
  int m_nRowCount = 0;
  int m_nFirstRow = -1;
  std::vector<CQuoteRow> m_rows;
  int m_nShownRowCount = 0;
  CStockKey* m_pCurKey = nullptr;
  CStockKey* m_pCurUnderlying = nullptr;
  BOOL m_bCurSimulated = FALSE;
  // PaintCell's row background not yet filled inside the cell's text rectangle, for DrawCell to
  // fill there once (or leave to the cell's cue or change highlight, which cover it).
  bool m_bBackgroundPending = false;
  COLORREF m_pendingBackground = 0;
  int m_nKeyRow = -1;  // the visible row whose keys are kept while DrawRow paints it
  int m_nCursorRow = -1;
  int m_nPrevCursorRow = -1;
  int m_nCursorMark = 0;
  int m_nTitleGroup = 0;
  int m_nSortState = 0;
  int m_nHotRow = -1;
  int m_nHotColumn = -1;
  int m_nHotHeaderColumn = -1;
  int m_nContextHeaderColumn = -1;
  bool m_bContextInHeader = false;
  bool m_bShowGroupRows = false;
  bool m_bSecondTimer = false;
  int m_nTextHeight = 0;
  CGoxToolTip* m_pToolTip = nullptr;
  std::vector<AlertMark> m_alertMarks;
  std::set<CString> m_alertSymbols;
  std::map<CString, std::map<int, RECT>> m_badgeRects;
  CString m_tipText;
  // A bitmap one row high that a row's changed cells are painted into before their blit: the
  // kilobytes they cover stay in the processor's cache, where in a memory DC of the whole client
  // each cell's lines lie a client's width apart. The bitmap goes after the DC that holds it.
  CDC* RowDC(CDC* like, int width, int height);
  CBitmap m_rowBitmap;
  CDC m_rowDC;
  HGDIOBJ m_oldRowBitmap = nullptr;
  int m_nRowDCWidth = 0;
  int m_nRowDCHeight = 0;
};
