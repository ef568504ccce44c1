// The rank windows of the tick pane: CExchSelWnd, the two exchange buttons (Shanghai, Shenzhen) in
// the band at the top; CRankBase, two ranking tables of one exchange side by side, or one above
// the other when the window is too narrow, with one set of column widths for both, title bands
// with the ranking's time, header rows, framed cells in alternating tints and a vertical scroll
// bar. The quote server ranks: each table is one of its ranked lists, pooled as a list key
// (CStockKey of a list id), and shows the list's rows in the server's order; a window rebuilds
// its tables (Refresh) when a data notification leaves its list keys with a new ranking. UI
// thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CGdiObject.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/rank/RankOrder.h"

constexpr UINT kExchSelMsg = 0x534;  // wParam the exchange index, posted by CExchSelWnd
constexpr int kRankBandHeight = 30;

// The two exchanges as radio buttons (1101 the first, 1102 the second). The choice is the owner
// pane's RankType (1 or 2), so every rank window of a pane shows the same exchange and the pane keeps
// it with its settings; a click stores it and posts kExchSelMsg (the button's index) to the parent.
class CExchSelWnd : public CWnd {
 public:
  ~CExchSelWnd() override;
  BOOL Create(CWnd* parent, UINT id);
  // The exchange of index 0 (Shanghai) or 1 (Shenzhen).
  static int ExchangeOf(int index) { return index == 1 ? 9 : 8; }
  // The parent's RankType (1 without a parent or settings; a stray value reads as 1).
  int GetRankType();
  void SetRankType(int type);
  // 0 with the first button checked, 1 with the second, -1 with neither.
  int GetSelection() const;
  // Checks the button of the stored RankType when the buttons show another.
  void SyncButtons(BOOL sync);
  void SetScheme(CColorScheme* scheme) { m_scheme = scheme; }
  virtual void PaintBackground(CDC* dc);
  // The off-screen DC the selectors paint through (NULL when none can be had).
  virtual CDC* GetMemDC(int cx, int cy, BOOL exact);
  void DrawTo(CDC* dc, int scale);
  void Redraw();
  CButton& GetButton(int index) { return index == 1 ? m_second : m_first; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  afx_msg void OnButton(UINT id);
  DECLARE_MESSAGE_MAP()

  CButton m_first, m_second;
  HBRUSH m_brush = nullptr;
  CColorScheme* m_scheme = nullptr;
};

// The symbol a ranked row's code names: "--" for a code without a value; a code that carries its
// market ("000858.SZ") names that symbol; a bare code (at most its first six characters) is a
// Shanghai one, "600519" naming "600519.SH".
CString FormatRankSymbol(const CString& code, bool hasValue);

class CRankBase : public CTickChildWnd {
  DECLARE_DYNCREATE(CRankBase)

 public:
  struct Cell {
    CString text;
    int color = 27;
    UINT format = DT_CENTER;
    bool digit = true;
    bool name = false;  // the row symbol's name: drawn in its symbol colour, underlined while hovered
    bool link = false;    // underlined while hovered, with or without a symbol
    bool indent = false;  // set in by the width of one full-width character
    UINT mark = 0;        // a bitmap drawn before the text; 0 for none
  };
  struct Row {
    std::vector<Cell> cells;
    int back = -1;      // colour id of the background; -1 alternates 433 and 20
    bool header = false;  // a header row inside the table (the column titles)
    CString symbol;     // the symbol a click links; empty for none
    int tag = -1;       // what the derived window makes of a click
    bool block = false;  // framed with its neighbours of the same flag (colour 431)
  };

  CRankBase();
  ~CRankBase() override;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL IsAvailable() override;

  // The exchange index (0 Shanghai, 1 Shenzhen).
  int GetExchangeIndex() const { return m_exch; }
  CExchSelWnd& GetSelector() { return m_sel; }
  void SetExchangeIndex(int index);
  const std::vector<Row>& GetRows(int table) const { return m_rows[table & 1]; }
  int GetLayoutMode() const { return m_layout; }
  const std::vector<int>& GetColumnWidths() const { return m_widths; }
  // The table and row under a client point; FALSE when none.
  BOOL HitTestRow(POINT pt, int* table, int* row) const;
  // The hovered row as table * 10 + row; -1 for none.
  int GetHoverIndex() const { return m_hover; }
  // Where a table's rows take the mouse, as last drawn.
  RECT GetHitRect(int table) const { return m_hit[table & 1]; }
  // The horizontal bar: shown while the tables are wider than the view; the pixels the view is
  // scrolled by (none while the bar is hidden, whose position waits for it to show again).
  bool IsHorzBarShown() const { return m_hbarShown; }
  int GetHorzPos() const { return m_hbarShown ? m_left : 0; }
  CWnd& GetHorzBar() { return m_hbar; }
  CWnd& GetVertBar() { return m_vbar; }
  // The colour a row's name cell is drawn in.
  COLORREF GetNameColor(const Row& row, const Cell& cell) const;
  // Builds the rows from the list keys as they stand, measures the columns and lays out.
  void Rebuild();
  // Takes the list keys' new data: FALSE (the rows as they were) when UpdateListKeys finds none;
  // otherwise the rows are rebuilt and the window repainted (or the pane flagged while its
  // splitter is dragged).
  virtual BOOL Refresh();
  CStockkeyPoolMgr& GetPool() { return m_pool; }
  // The list id of a table on an exchange index, and the list key of a table (NULL without one).
  virtual CString GetListId(int, int) const { return CString(); }
  CStockKey* GetListKey(int table) const { return m_keys[table & 1]; }

 protected:
  // The column titles of a table (ids of strings), its side title and its rows.
  virtual int GetColumnCount(int) const { return 0; }
  virtual int GetColumnId(int, int) const { return 0; }
  // The title in the band above each table of a two-table window.
  virtual CString GetSideTitle(int) const { return CString("--"); }
  virtual int GetTableCount() const { return 2; }
  virtual void BuildRows() {}
  virtual void OnRowClick(int table, int row, BOOL dbl);
  // The column whose cells take the mouse (hover, click, menu); -1 for the whole row.
  virtual int GetHotColumn() const { return -1; }

  // Pools the list keys of the chosen exchange's lists (a list the server does not keep has none).
  virtual void SelectListKeys();
  // The list key of an id, pooled afresh.
  CStockKey* GetPoolListKey(const CString& id);
  // Takes what the list keys hold now; TRUE when the rows are to be built from it.
  virtual BOOL UpdateListKeys() { return TRUE; }
  // Both scroll positions to 0, the lists selected afresh and the rows built from them.
  void Reload();
  // Both scroll positions to 0, the bars following.
  void ResetScroll();
  // The exchange slot of the per-exchange state: the first exchange while no button is checked.
  int ExchSlot() const { return m_exch == 1 ? 1 : 0; }
  void Layout();
  void DrawRanking(CDC* dc, const RECT& clip);
  // The tables' area: the client less the top band and the window's own insets.
  RECT GetRankRect() const;
  // The window's insets of the tables' area beyond the top band (left, extra top, right, bottom).
  virtual RECT GetRankInsets() const { return RECT{0, 0, 0, 0}; }
  // The vertical bar's control id and the style bits both bars are created with besides WS_CHILD.
  virtual UINT GetVertBarId() const;
  virtual DWORD GetBarStyle() const { return 0; }
  // Where a needed bar goes, given the tables' area and whether the other bar is shown.
  virtual RECT GetVertBarRect(const RECT& R, bool hbar) const;
  virtual RECT GetHorzBarRect(const RECT& R) const;
  // Places the exchange selector in the top band after a resize to a client width of cx.
  virtual void PlaceSelector(int cx);
  // Repaints what a scroll moved.
  virtual void RepaintScrolled();
  int RowHeight();
  void MeasureWidths();
  // After the titles and the rows are measured: a table may want a column wider still.
  virtual void WidenMeasuredColumns(CDC*) {}
  // What a table's title band (or the top band of a one-table ranking) shows besides the title.
  virtual void DrawTitleInfo(CDC*, int, const RECT&) {}
  // A two-table window's title band of a table: colour 399, framed, the side title centred in
  // the larger font (colour 428 or 429), then DrawTitleInfo.
  virtual void DrawSideTitle(CDC* dc, CFontRef* titleFont, const RECT& band, int table);
  // A cell's frame in colour 388, and a cell's text two pixels inside it (one line, vertically
  // centred, transparent, ending in an ellipsis when too long).
  void DrawCellFrame(CDC* dc, const RECT& cell);
  void DrawCellText(CDC* dc, CFontRef* font, RECT cell, const CString& text, COLORREF color, UINT format);
  // A title band with the ranking's time ("62543: hh:mm:ss", the text face two sizes under the
  // pane's) at its right where it fits beside the title; the title centred in the band, or left
  // of the time where the band is too narrow to centre it clear of the time.
  void DrawSideTitleWithTime(CDC* dc, CFontRef* titleFont, const RECT& band, int table);
  // Both list keys take a notification; a ranking one brought is read and the tables rebuilt.
  // Nothing without both keys.
  void TakeListNotify(WPARAM kind, LPARAM data);
  // A view scrolled to its end stays at the end when the window is resized.
  virtual bool StaysAtEndOnResize() const { return false; }
  // The horizontal bar's range ends at the tables' width (its last pixel for a bar that counts
  // from 0).
  virtual int GetHorzScrollMax(int content) const { return content; }
  int CalcExtraWidth(int available) const;
  void ScrollTo(int pos);
  void ScrollHorzTo(int pos);

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg LRESULT OnExchSel(WPARAM index, LPARAM);
  DECLARE_MESSAGE_MAP()

  CExchSelWnd m_sel;
  CFlatScrollbar m_vbar, m_hbar;
  CStockkeyPoolMgr m_pool;
  CStockKey* m_keys[2] = {};
  std::vector<Row> m_rows[2];
  std::vector<int> m_widths;
  int m_layout = 0;  // 0 side by side, 1 stacked
  int m_exch = 0;  // -1 while neither exchange button is checked
  int m_extra = 4;
  int m_rowHeight = 0;
  int m_top = 0;  // first visible line (title, header and rows count as lines)
  int m_lines = 0, m_visible = 0;  // the lines and the visible lines of the last layout
  bool m_vbarShown = false, m_hbarShown = false;
  int m_left = 0;  // the horizontal bar's position: pixels scrolled off at the left
  RECT m_hit[2] = {};
  int m_hover = -1;

 private:
  // Draws a cell's mark at its left, centred in its height (stretched to it when taller); the
  // right edge of the mark, or the cell's left without one.
  int DrawCellMark(CDC* dc, const RECT& cell, UINT id);
  std::map<UINT, CBitmap> m_marks;
};

// The server's industry ranking of the exchange (lists "02A.SH" and "02B.SH": the industries in
// tick table 1 with their member counts, field 256, their members in tick table 28, industry after
// industry), in the server's order; an industry opens in place onto its members; a member's name
// links its symbol. The industries' names come from information table 25.
class CTransIndustryRank : public CRankBase {
  DECLARE_DYNCREATE(CTransIndustryRank)

 public:
  CTransIndustryRank() { m_layout = 1; }
  ~CTransIndustryRank() override;
  struct Member {
    CString symbol;  // "--" without a code
    long value = kRankNoValue;
  };
  struct Industry {
    CString code, name;
    long value = kRankNoValue;
    std::vector<Member> members;
  };
  const std::vector<Industry>& GetIndustries() const { return m_industries; }
  static constexpr UINT kMarkOpen = 12000, kMarkClosed = 12001;
  // Opens the industry of a rank position (closing the open one); -1 closes.
  void OpenIndustry(int index);
  // The open industry of the shown exchange; -1 for none.
  int GetOpenIndustry() const { return m_open[ExchSlot()]; }
  CString GetListId(int exch, int table) const override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void RedrawNow() override { Reload(); }

 protected:
  int GetColumnCount(int) const override { return 3; }
  // The industry names' column holds six full-width characters and a member count.
  void WidenMeasuredColumns(CDC* dc) override;
  int GetColumnId(int table, int column) const override;
  int GetTableCount() const override { return 1; }
  // The label from the band's left, the time after it, in the screen's default text size.
  void DrawTitleInfo(CDC* dc, int table, const RECT& band) override;
  void SelectListKeys() override;
  BOOL UpdateListKeys() override;
  void BuildRows() override;
  void OnRowClick(int table, int row, BOOL dbl) override;
  // Only the industry names and the members' names take the mouse.
  int GetHotColumn() const override { return 1; }
  BOOL LoadIndustryNames();
  afx_msg LRESULT OnExchSel(WPARAM index, LPARAM);
  DECLARE_MESSAGE_MAP()

  std::vector<Industry> m_industries;
  std::map<std::string, std::string> m_names;  // industry code -> name
  bool m_infoAdded = false;
  // The open industry by exchange index: it follows its code across rebuilds, and stays at its
  // position when the code is gone.
  int m_open[2] = {-1, -1};
};

// The server's two total-order rankings of the exchange (lists "01AB.SH" / "01BB.SH" for Shanghai,
// "01AA.SH" / "01BA.SH" for Shenzhen): the stocks with the largest five-level bid and ask totals
// (field 255), the day's volume (51) and the amount (150 in units of 149, shown in ten thousands),
// ten rows each in the server's order.
class CTotalOrderRank : public CRankBase {
  DECLARE_DYNCREATE(CTotalOrderRank)

 public:
  static constexpr int kRows = 10;
  CTotalOrderRank();
  CString GetListId(int exch, int table) const override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void RedrawNow() override { Reload(); }

 protected:
  int GetColumnCount(int) const override { return 5; }
  int GetColumnId(int, int column) const override;
  CString GetSideTitle(int table) const override;
  int GetHotColumn() const override { return 1; }
  // Both lists are needed; TRUE when either brought a new ranking.
  BOOL UpdateListKeys() override;
  void BuildRows() override;
  // The ranking's data time at the right of the table's title band.
  void DrawTitleInfo(CDC* dc, int table, const RECT& band) override;
  // A row of no ranked stock: "--" but its rank (none before the first build).
  static Row EmptyRow(const CString& rank);
};

// The cancel ranks' own frame: the tables' area inset by 1, 1 and 2 pixels left, right and below
// the top band, the vertical bar (id 7600) at the client's right edge from the band down to 2
// pixels above the bottom, the horizontal bar along the bottom 16 pixels of the tables' area; both
// bars are created visible.
struct CancelRankGeometry {
  static constexpr UINT kVertBarId = 7600;
  static RECT Insets() { return RECT{1, 0, 1, 2}; }
  static RECT VertBar(const RECT& R, bool hbar) { return RECT{R.right + 1 - 16, R.top, R.right + 1, R.bottom - (hbar ? 16 : 0)}; }
  static RECT HorzBar(const RECT& R) { return RECT{R.left, R.bottom - 16, R.right, R.bottom}; }
  // The horizontal range runs over the tables' pixels, so the view stops at their right edge.
  static int HorzScrollMax(int content) { return content - 1; }
  // The selector takes the band's whole width the first time the window has a size.
  static void PlaceSelector(CWnd& selector, int cx) {
    RECT r = {};
    selector.GetWindowRect(&r);
    if (r.bottom <= r.top) selector.MoveWindow(0, 0, cx, kRankBandHeight);
  }
  // A scroll repaints the tables' area alone.
  static void RepaintScrolled(CWnd& wnd, const RECT& tables) {
    wnd.InvalidateRect(&tables);
    wnd.UpdateWindow();
  }
};
