// CSectorIdxInfoWnd: the sector pane's two index windows at its right. The related list (child
// 8029) lists the symbols the quote service relates to the selected member (its database item 37:
// the funds that hold it and the warrants and futures on it, or a fund's basket); the second list
// (child 8030) lists those related to the related list's selection (item 38), or on its column
// set 0 again the member's. Each shows one row per symbol with the columns of its set, chosen on
// the tab strip (8891) under it: header cells that sort (descending, ascending, unsorted), the
// selection marked, the name under the mouse underlined, changed cells marked for a second, a
// scroll bar (8890) while the rows do not fit, and the computed share of the base stocks' volume
// and its change against the ten-day average. Keys: Backspace / Space the tabs, Up / Down, Page
// Up / Down, Enter; a click makes a symbol active (the page follows it), a double click on its
// name hands it to the linked panes and on another cell offers that quote to the trade pane, the
// right button gives its symbol menu. The window keeps its own keys;
// what it remembers (active symbol, first row, sort) lives in the pane's settings by slot.
// UI thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/panes/sector/CSectorIdxInfoGrid.h"
#include "miratholm/panes/sector/SectorCells.h"
#include "platform/mfc/CWnd.h"

class ISectorHost;
class CStockKey;
class CSectorModeData;

class CSectorIdxInfoWnd : public CWnd {
 public:
  static constexpr UINT kRelatedId = 8029, kSecondId = 8030;
  static constexpr UINT kIdScrollBar = 8890, kIdTabs = 8891;
  static constexpr int kTabsHeight = 18, kBarWidth = 16;

  CSectorIdxInfoWnd() : m_pool(0) {}
  ~CSectorIdxInfoWnd() override;

  // related: the related list (item 37 of the member), else the second list.
  BOOL Create(ISectorHost* host, CWnd* parent, bool related);
  bool IsRelated() const { return m_related; }
  // The column set (the tab's); a change keeps the selected symbol and the sort.
  int ColumnSet() const { return m_set; }
  void SelectSet(int set);
  // The list built again for the base key, its remembered symbol made active (else the first).
  void Restart();
  // Shown: the list is built and subscribed; hidden: its subscription ends.
  void OnShowChanged(BOOL shown);
  // The pane's data notifications; TRUE when a listed symbol changed.
  BOOL OnDataNotify(WPARAM kind, LPARAM data);
  void OnColorsChanged();

  // The listed symbols: the grid's list.
  const std::vector<std::string>& Symbols() const { return m_grid.GetSymbols(); }
  // The rows in the shown order (indices of Symbols(): the grid's sort table), the selection (a
  // row) and the first row.
  const std::vector<int>& Order() const { return m_grid.RowOrder(); }
  int SelectedRow() const { return m_selected; }
  int TopRow() const { return m_top; }
  int ShownRows() const;
  CStockKey* SelectedKey();
  // The pooled key of a listed symbol (an index of Symbols()); NULL when it has none.
  CStockKey* SymbolKey(int symbol) const { return Key(symbol); }
  CString SelectedSymbol() const;
  // The grid's sort: its column's field (0 for none) and state.
  int SortField() const { return m_grid.GetSortFieldId(); }
  int SortState() const { return m_grid.GetSortState(); }
  // The text and colour id of a listed symbol's cell, as the columns are measured.
  CString CellText(int symbol, int field, int* color);
  // The text and colour id the grid shows and sorts by: the computed columns by the grid's own
  // rule (the key's share today against its ten-day average), every other as CellText.
  CString ShownText(int symbol, int field, int* color);
  std::vector<int> ColumnFields() const;
  const std::vector<int>& ColumnWidths() const { return m_widths; }
  // A header click on a column: the grid sorts by it; the selected symbol stays selected.
  void SortByColumn(int column);
  // The header cell held down by the mouse (drawn sunken; it sorts when the button comes up
  // over it), -1 for none.
  int PressedHeader() const { return m_grid.GetPressedHeader(); }
  // The grid's callbacks: its first row and its sort, remembered in the window's slot.
  void SaveTopRow(int row);
  void SaveSort(int field, int state);
  // The symbol menu of a row's symbol at a screen point; the row becomes the selected one.
  void ShowSymbolMenu(int row, POINT screen);
  // A row chosen (a click, the keys): it becomes active and goes to the page (twice: to the
  // linked panes as a double click).
  void ChooseRow(int row, bool link, BOOL twice);
  // A cell of a shown row (a quote field) offered to the trade pane through the main frame;
  // TRUE when it took it.
  BOOL OfferCell(int row, int field);
  // A listed symbol made active from outside (the scatter chart's click): its row is selected
  // and the windows follow it as after a click; FALSE when it is not listed.
  BOOL ActivateSymbol(const CString& symbol);
  // The list into a DC whose origin is the window's top left (printing draws the tabs too).
  void Paint(CDC* dc, const CRect& rect);
  void PrintTo(CDC* dc);
  CToolTipTabCtrl& Tabs() { return m_tabs; }
  CSectorIdxInfoGrid& Grid() { return m_grid; }
  // The cells of the listed symbols (row i is symbol i, one cell per column); NULL while nothing
  // is listed.
  CDerivedQuoteCache* QuoteCache() const { return m_cache.get(); }
  // What the list's grid draws from.
  ISectorHost* Host() const { return m_host; }
  CSectorModeData* Settings() const;
  int HoverRow() const { return m_grid.GetHoverRow(); }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  // The grid lies at the window's origin: mouse messages sent to the window are the grid's.
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg LRESULT OnListNotice(WPARAM wParam, LPARAM lParam);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  int Slot() const;
  int DBItem() const;
  CStockKey* Key(int symbol) const;
  void BuildList();
  // The list built again for the same base key, keeping the selected symbol and the first row
  // (quotes: the listed symbols read their quotes again).
  void Reload(bool quotes);
  void Subscribe();
  // The grid's rows sorted again; the selected symbol stays selected.
  void Resort();
  // The grid takes the column set's fields.
  void ApplyFields();
  // A new quote cache for the listed symbols and the column set's fields; the grid takes it with
  // the computed columns' texts.
  void RebuildQuoteCache();
  // The list index of a notified symbol (its id or its key's read id); -1 when not listed.
  int FindSymbol(const char* symbol) const;
  // The grid's first row and selected shown row follow the window's.
  void SyncGridSelection();
  void ForwardToGrid(UINT message, UINT flags, CPoint point);
  void SetTop(int top);
  void PlaceChildren();
  void FillTabs();
  void StepTab(int step);
  void KeepSelectionInView();
  void Activate(const CString& symbol, bool notify);
  void FitColumns(CDC* dc, int width);
  // The grid's columns fitted again and everything repainted.
  void Repaint();
  void PaintTabs(CDC* dc);

  ISectorHost* m_host = nullptr;
  bool m_related = false;
  int m_set = 0;
  CStockkeyPoolMgr m_pool;
  std::unique_ptr<CDerivedQuoteCache> m_cache;
  int m_hList = 0;
  bool m_shown = false;
  std::vector<std::string> m_bases;
  // Base key id -> the list key of its database item (asked once per key and item).
  std::map<std::string, std::string> m_listKeys;
  int m_selected = 0, m_top = 0;
  CString m_active;
  std::vector<int> m_widths;
  int m_rowHeight = 18, m_headerHeight = 0, m_gridHeight = 0;
  bool m_showTabs = true, m_scrollShown = false;
  CFlatScrollbar m_scroll;
  CToolTipTabCtrl m_tabs;
  CSectorIdxInfoGrid m_grid;
};
