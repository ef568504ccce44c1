// CTickHTSTableWnd: tick-window kind 38, the tick table: a list view of every deal of the
// pane's symbol (tick series 39) with the columns of its symbol type, newest or oldest first,
// and for futures and options a panel view of the five-level book and the order statistics of
// series 40. Offered only while system pages are edited ([App] EditSystemPage); otherwise it
// shows a notice. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "platform/mfc/CButton.h"

constexpr int kTickKindHTSTable = 38;

class CTickHTSTableWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickHTSTableWnd)

 public:
  CTickHTSTableWnd();

  // The column group of a symbol type and its columns (field ids, left to right).
  static int GetColumnGroup(int symbolType);
  static std::vector<int> ColumnsOfGroup(int group);
  int GetView() const { return m_nView; }
  // 0 the panel view, 1 the list view.
  void SetView(int view);
  const std::vector<int>& GetRows() const { return m_rows; }
  BOOL IsNewestFirst() const { return m_bNewestFirst; }
  // The list positions the last paint drew, first to last (empty for none).
  const std::vector<int>& GetDrawnRows() const { return m_drawn; }
  // The panel's statistics text of a row and column (1..3 and 1..3) and its colour id.
  CString PanelStatText(int row, int column, int* color);
  // Whether the last panel paint used the barred book.
  BOOL PanelUsedBars() const { return m_bBars; }
  static BOOL IsEditing();
  // The four-column book (bid volume, bid price, ask price, ask volume) fitted to width: the
  // widths as measured when they do not fit with gaps of 5, all at the widest when that fits,
  // else the room shared among the narrower columns. *gap receives the space between columns.
  static void ShareBookColumns(int* w, int width, int* gap);
  // The statistics columns: all non-empty ones at the widest when they fit, else their own
  // widths; answers the spacing between them.
  static int PlaceStatColumns(int* w, int width);
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  CGoxTwoStateBtn& GetViewButton(int i) { return m_viewButtons[i == 1 ? 1 : 0]; }
  // The order button's tip: the order the rows show in.
  CString GetOrderTip() const;

  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL IsAvailable() override { return IsEditing(); }
  // The list scrolls so that the deal's row is in view.
  void OnSyncTickIndex(int nTick) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnViewButton(UINT id);
  afx_msg void OnOrderButton();
  DECLARE_MESSAGE_MAP()

 private:
  void ReloadTicks(BOOL all);
  // The list after new deals: the view follows the newest rows only when it showed them.
  void AppendNewRows();
  void LayoutRects();
  void LayoutViewButtons();
  void LoadViewButtonPictures();
  void UpdateScrollBar(int reason);
  BOOL RecalcColumnWidths();
  BOOL NeedsScroll() const;
  int VisibleCount() const;
  void VisibleRange(int* first, int* last, int* step);
  void MeasureHeights();
  void SyncOrder(BOOL toggle);
  void DrawContent(CDC* dc, const RECT& rc);
  void DrawTable(CDC* dc);
  CString CellText(int field, int tick, int* color, COLORREF* back, BOOL* special);
  void DrawNotice(CDC* dc, const RECT& rc);
  // The panel view (futures and options).
  void DrawPanel(CDC* dc, RECT area);
  int DrawOrderBook(CDC* dc, const RECT& area);
  void DrawOrderStats(CDC* dc, const RECT& area, int top);
  CString BookText(int field, int* color, COLORREF* back, BOOL* special);
  void Repaint();

  int m_nView = 0;
  int m_nGroup = 1;
  std::vector<int> m_columns;
  int m_widths[7] = {};
  std::vector<int> m_rows;  // tick indices with a valid time
  int m_nExamined = 0;
  int m_nLastRow = -1;
  BOOL m_bNewestFirst = FALSE;
  BOOL m_bScrollSet = FALSE;
  int m_nHeaderH = 0, m_nRowH = 0;
  RECT m_header = {}, m_rowsRect = {};
  std::vector<int> m_drawn;
  BOOL m_bBars = FALSE;
  CFlatScrollbar m_scroll;
  CGoxTwoStateBtn m_viewButtons[2];
  CGoxTwoStateBtn m_orderButton;
  CGoxToolTip m_orderTip;
};
