// CTickHTCTableWnd: tick-window kind 39, a table of one of four tick streams of the pane's symbol
// whose rows each name a symbol (tick field 1), chosen by the pane's HTType setting (1-4; a page
// sets it). Without a type it shows a notice, except while system pages are edited. UI thread.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "platform/mfc/CButton.h"

class CGoxToolTip;

constexpr int kTickKindHTCTable = 39;

class CTickHTCTableWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickHTCTableWnd)

 public:
  ~CTickHTCTableWnd() override;
  struct Row {
    int tick;
    bool band;
  };
  // The stream of a type and its columns (field ids, left to right); 0 / empty for no type.
  static int StreamOfType(int type);
  static std::vector<int> ColumnsOfType(int type);
  // The header label of a field for a type.
  static UINT LabelOfField(int field, int type);
  // The stream kind of the pane's type; false without settings or type.
  bool GetHTKind(int* kind);
  int GetHTType();
  void LoadRows(int kind, bool reset);
  const std::vector<Row>& GetRows() const { return m_rows; }
  bool IsNewestFirst();
  // The text of a cell (column field of row), its colour id and DrawText alignment.
  CString CellText(int field, int row, int* color, UINT* align);
  // The text a column's width is measured on: the name for field 1, a volume (51) of a futures
  // row as the tick gives it and of any other row as the quote formatter writes it, the tick's
  // own text for the other fields.
  CString MeasureText(int field, int row);
  int GetColumnGap() const;
  const std::vector<int>& GetColumnWidths() const { return m_widths; }
  bool UpdateColumnWidths();
  void GetVisibleRange(bool scroll, int* first, int* last);
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  CButton& GetOrderButton() { return m_btnOrder; }

  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnOrderButton();
  DECLARE_MESSAGE_MAP()

 private:
  void Reload();
  void Layout();
  void UpdateScrollInfo(int reason);
  bool NeedsScroll() const;
  int VisibleRows() const;
  void MeasureHeights();
  void SyncOrderButton(bool toggle, bool notify);
  void DrawNotice(CDC* dc, const RECT& rc);
  void DrawTable(CDC* dc);
  void DrawDateLine(CDC* dc);
  bool FitText(CDC* dc, CString* text, const RECT& rc, bool digits);
  RECT CellRect(int col, int line) const;
  bool ShowsContent();
  void Clear();

  std::vector<Row> m_rows;
  std::vector<int> m_widths;
  std::vector<int> m_columns;
  RECT m_rcTable = {}, m_rcHeader = {}, m_rcBody = {};
  int m_nHeaderHeight = 0, m_nRowHeight = 0;
  bool m_bNewestFirst = false;
  int m_nLastRow = 0;
  bool m_bHasMarker = false;
  bool m_bScrollSet = false;
  CFlatScrollbar m_scroll;
  CGoxTwoStateBtn m_btnOrder;
  CGoxToolTip* m_pToolTip = nullptr;  // owned
};
