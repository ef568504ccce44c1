// CTickTSModuleWnd: the time-and-sales list of the money-market deal view (module 19), the only
// window of that view's tick pane. It lists the records of tick series 1 that pass its filter
// (TSModuleRows): for a money-market symbol the deal's time, paper class, side class, tenor,
// amount, rate and state, a corrected or cancelled deal in the state and with the values of the
// record that corrected or cancelled it. Every cell is framed, rows alternate two colours and a
// row's state colours it. The filter page above the list sends the filter text (0x700); 0x801
// sets the side class, 0x800 rebuilds. New records keep the list at its end while the end is in
// view; a user who scrolled up keeps his rows. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/child/TSModuleRows.h"

constexpr UINT kTSModuleReloadMsg = 0x800;
constexpr UINT kTSModuleKindMsg = 0x801;  // wParam: the side class (low word)

class CTickTSModuleWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickTSModuleWnd)

 public:
  // A filter text taken over and the rows rebuilt, the list at its end; FALSE (nothing
  // changes) for an empty or malformed text.
  BOOL ApplyFilterText(const CString& text);
  BOOL SetKindFilter(int kind) { return m_filter.SetKind(kind) ? TRUE : FALSE; }
  // The view keeps the categories and the side class with its history entry; the categories are
  // not taken back.
  BOOL SetCategoryBits(int) { return TRUE; }
  CString GetFilterQuery() const { return m_filter.Query().c_str(); }
  const TSModuleFilter& GetFilter() const { return m_filter; }
  // The rows again from the key's records and the filter.
  void RebuildRows();
  const TSModuleRows& GetRows() const { return m_rows; }
  const std::vector<TSModuleTick>& GetTicks() const { return m_ticks; }
  int GetColumnSet() const { return m_set; }
  // The text of a row's cell (row: place in the list) and whether it is right-aligned.
  CString GetCellText(int row, int column, BOOL* right);
  CString GetColumnTitle(int column);
  int GetVisibleRowCount() const;
  // First and last row in view (-1 without rows).
  void GetVisibleRows(int* first, int* last);
  CFlatScrollbar& GetScrollBar() { return m_scroll; }

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg void OnMouseMove(UINT, CPoint) {}
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg LRESULT OnFilterText(WPARAM, LPARAM text);
  afx_msg LRESULT OnReload(WPARAM, LPARAM);
  afx_msg LRESULT OnKind(WPARAM kind, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void MeasureHeights();
  void Layout();
  // 1 to the end; 3 keep the end when it was shown, else the rows in view.
  void UpdateScroll(int reason);
  void UpdateColumnWidths();
  void DrawTable(CDC* dc, const RECT& clip);
  int ColumnGap() const;
  void Reload();

  CFlatScrollbar m_scroll;
  TSModuleFilter m_filter;
  TSModuleRows m_rows;
  std::vector<TSModuleTick> m_ticks;
  int m_set = 4;
  int m_widths[9] = {};
  int m_headerHeight = 0, m_rowHeight = 0;
  RECT m_header = {}, m_body = {};
};
