// CSpreadQuoteGridWnd: the grid of the option pane's spread view (control id 12). Its rows are
// copies of the pane's spread rows, each twelve cells the pane has already formatted, handed
// over whenever they change or scroll (it draws nothing the pane did not hand it); under a header of
// several levels, groups of columns carry a caption or a child window (the pane's month
// selector). Column widths come from the pane as for the chain's grids; the columns stay at the
// left and are not resized by dragging. UI thread only.
#pragma once
#include <vector>

#include "miratholm/panes/option/COptionGridWnd.h"

// A caption or a child window over a run of columns, or one column's own header.
struct CSpreadHeaderDef {
  int titleId = -1;  // string id of the caption
  int kind = 1;      // 1 caption; 2 child window
  CWnd* child = nullptr;  // kind 2: placed over the group, not owned
  int minWidth = 0;  // kind 2: the group is made this wide
  int height = 0;    // the least height of a header level
  UINT align = DT_CENTER;
  int level = 0;     // header row, 0 at the top
  std::vector<int> columns;
  RECT rect = {0, 0, 0, 0};

  bool operator==(const CSpreadHeaderDef& o) const {
    return titleId == o.titleId && kind == o.kind && child == o.child && minWidth == o.minWidth && height == o.height &&
           align == o.align && level == o.level && columns == o.columns && rect.left == o.rect.left &&
           rect.top == o.rect.top && rect.right == o.rect.right && rect.bottom == o.rect.bottom;
  }
};

// One cell of a spread row, formatted by the pane.
struct CSpreadCell {
  CString text;
  BYTE highlight = 0;     // the value just changed
  int textColor = 21;     // colour-scheme ids
  int backColor = 20;     // 20: no background of its own
  int backMode = 1;       // GDI background mode with the background colour (2 opaque)
  long long changeTime = 0;  // seconds: when the highlight ends

  void Reset() { *this = CSpreadCell(); }
  bool operator==(const CSpreadCell& o) const {
    return text.CompareNoCase(o.text) == 0 && highlight == o.highlight && textColor == o.textColor &&
           backColor == o.backColor && backMode == o.backMode && changeTime == o.changeTime;
  }
};

// A data row: its index, the two legs' symbol ids and the two strike texts, and its cells.
struct CSpreadRow {
  int index = 0;
  std::vector<CString> texts;
  std::vector<CSpreadCell> cells;

  bool operator==(const CSpreadRow& o) const {
    if (index != o.index || texts.size() != o.texts.size() || cells.size() != o.cells.size()) return false;
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i].CompareNoCase(o.texts[i]) != 0) return false;
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i].text.CompareNoCase(o.cells[i].text) != 0 || cells[i].highlight != o.cells[i].highlight) return false;
    return true;
  }
};

class CSpreadQuoteGridWnd : public COptionGridWnd {
 public:
  static constexpr UINT kId = 12;
  // The string id of the column titles whose cells open a spread order.
  static constexpr int kOrderTitle = 43416;

  void SetHeaderGroups(const std::vector<CSpreadHeaderDef>& groups) { m_groups = groups; }
  const std::vector<CSpreadHeaderDef>& GetHeaderGroups() const { return m_groups; }
  void SetColumnDefs(const std::vector<CSpreadHeaderDef>& defs) { m_defs = defs; }
  void SetHeaderRows(int n) { m_nHeaderRows = n > 0 ? n : 1; }
  int GetHeaderRows() const { return m_nHeaderRows; }
  // The rows the grid draws: all of them, one of them or one cell (indexes outside change
  // nothing), and the first one shown.
  void SetRows(const std::vector<CSpreadRow>& rows) { m_rows = rows; }
  void SetRow(int index, const CSpreadRow& row);
  void SetCellText(int row, int column, const CSpreadCell& cell);
  const std::vector<CSpreadRow>& GetRows() const { return m_rows; }
  void SetTopRow(int n) { m_nTopRow = n; }
  int GetTopRow() const { return m_nTopRow; }
  // A column's data value (what it was added with); 0 outside 0..199 and the columns.
  int GetColumnData(int column) const;
  // The data row of a visible row: the first row shown plus the row; -1 outside the rows.
  int DataRow(int row) const;
  // The data row of a cell under a client point in a column whose title opens orders; -1 else.
  int OrderRowAt(CPoint point);

  void InitGridLayout() override;
  BOOL IsLayoutInitialized() const { return m_bLayoutInit; }
  void RecalcColumns() override;
  int GetHeaderHeight() override;
  void DrawHeader(const RECT* header, CDC* dc, RECT clip) override;
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;

 private:
  void LayoutHeaderGroups();
  void WidenGroupColumns(int span, const CSpreadHeaderDef& group);
  int LevelHeight();

  BOOL m_bLayoutInit = FALSE;
  int m_nHeaderRows = 1;
  int m_nTopRow = 0;
  std::vector<CSpreadRow> m_rows;
  std::vector<CSpreadHeaderDef> m_groups, m_defs;
};
