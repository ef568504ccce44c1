// One page of the time-and-sales pane's deal list: a grid drawing the trade alert rows of the
// pane's shared ring through the shared order array, line i of page p being entry p x v + i (v
// the whole lines that fit). The symbol and name cells are links: underlined under the pointer, a
// click hands the symbol to the page's linked panes. UI thread only.
#pragma once
#include <vector>

#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/panes/signals/TradeAlertRows.h"

class VURModeData;

// What a grid asks of the pane that holds it.
class ITradeAlertGridHost {
 public:
  virtual ~ITradeAlertGridHost() = default;
  // The quote field of a column (INT_MIN for none) and its kind (0 symbol, 1 name, 11 exchange,
  // INT_MIN none).
  virtual int AlertColumnField(int col) = 0;
  virtual int AlertColumnKind(int col) = 0;
  virtual VURModeData* AlertSettings() = 0;
  virtual COLORREF AlertColor(int id) = 0;
  virtual BOOL AlertHoverHeld() { return FALSE; }
  virtual void SetAlertHoverSymbol(const CString&) {}
  // mode 0: a click, 1: a double click.
  virtual void OnAlertLink(const CString& symbol, int mode) = 0;
  virtual void ShowAlertSymbolMenu(CPoint screen, int rowId) = 0;
  virtual void ShowAlertContextMenu(CPoint screen) = 0;
};

class CTradeAlertGridWnd : public CGridWnd {
 public:
  static constexpr UINT kHoverTimer = 9027;

  CTradeAlertGridWnd() = default;
  ~CTradeAlertGridWnd() override = default;

  // 0, or -1 when the window cannot be made.
  int Create(CWnd* parent, ITradeAlertGridHost* host, UINT id);
  void ApplyFonts();
  void SetRowStore(CTradeAlertRing* ring) {
    if (ring) m_ring = ring;
  }
  void SetOrderArray(std::vector<int>* order) {
    if (order) m_order = order;
  }
  void SetPage(int i) { m_page = i; }
  int GetPage() const { return m_page; }
  void ResetColumns();
  void SelectLine(int line, BOOL redraw);
  void ClearSelection(BOOL redraw);
  int GetPreviousLineCount() const { return m_prevLines; }
  // The order entry of a line of this page; -1 beyond the entries.
  int SlotOfLine(int line);
  // The text and colours a cell is drawn with.
  struct CellLook {
    CString text;
    COLORREF color = 0;
    BOOL opaque = FALSE;
    COLORREF back = 0;
    BOOL right = FALSE;
    BOOL link = FALSE;
    BOOL digitFont = TRUE;
    int arrow = 0;  // 1 up, -1 down
  };
  // FALSE when the cell draws nothing.
  BOOL GetCellLook(int line, int col, CellLook* out);
  void Paint(CDC* dc) { DrawAll(dc); }

  void InvalidateRow(int row, BOOL whole) override;
  // For each entry i of the list below the column count, the cell of line i and the column the
  // entry names; other cells stay valid.
  void InvalidateCells(const CUIntArray& columns);
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static bool IsLinkField(int field) {
    return field == 1 || field == 2 || field == 155 || field == 156 || field == 157 || field == 164;
  }
  // The link area under a point (the cell from its left edge over its text's width): its line,
  // column, cell and symbol (market suffix kept).
  BOOL HitTestLink(CPoint point, int* line, int* col, CString* symbol, RECT* cell = nullptr);
  // Whether the point lies on the drawn text of a link cell, not only in its row's height.
  BOOL IsOverLinkText(CPoint point, int col, int line, const RECT& cell);
  // Both tests: the pointer is over a link.
  BOOL HitTestLinkText(CPoint point, int* line, int* col, CString* symbol);
  void SetHover(int line, int col);
  COLORREF Col(int id) { return m_host ? m_host->AlertColor(id) : RGB(0, 0, 0); }
  CFont* FontOf(int kind);
  COLORREF PriceColor(const CTradeAlertRow& r, int v, CellLook* look);

  ITradeAlertGridHost* m_host = nullptr;
  int m_page = 0;
  CTradeAlertRing* m_ring = nullptr;
  std::vector<int>* m_order = nullptr;
  BOOL m_selected = FALSE;
  int m_selLine = -1;
  int m_hoverLine = -1, m_hoverCol = -1;
  int m_prevLines = 0;
  int m_w8 = 8, m_wNum = 24, m_wName = 40;
};
