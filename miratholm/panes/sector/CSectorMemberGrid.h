// CSectorMemberGrid: the sector pane's member list (child 8421), a grid of one row per member in
// the pane's shown order: the name (with the selection marker), the time of the last deal, the
// price, the change, the change ratio, the day's volume in ten thousands, the member's share of
// the market's volume, its ten-day average share and the difference of the two, and with the
// bar chart beside it (Layout 1) a bar per member of the chart's measure. The settings' ShowTable
// and ShowField choose the columns; a window too narrow for them drops the time first, then the
// change, change ratio, volume, difference, average, share and price, never the name or the bar.
// A cell whose text changed is marked until the next second is over; the name under the mouse is
// underlined; clicks on a name or a bar select the member. Rows that do not fit scroll with the
// grid's own scroll bar (8058); the paging toggle (8028) below it turns a page every CycleSec
// seconds and keeps its state as the settings' CycleMode. A header click goes to the pane as the
// grid's GRIDN_HEADERCLICK; the pane keeps the order. UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/panes/sector/SectorMemberRows.h"
#include "platform/mfc/CButton.h"

class ISectorHost;
class CStockKey;
class CSectorModeData;
class CFontRef;

// A member's share of the market's volume in percent (the list's ratio column and the bar
// chart's second measure): the quote's field 159, or today's volume against the markets' when
// the quote service has no such field. -100 (none) without the index the share needs (both
// indices for the group of both markets) or without a valid quote.
double SectorMemberRatio(ISectorHost* host, CStockKey* key);

class CSectorMemberGrid : public CGridWnd {
 public:
  static constexpr UINT kId = 8421;
  static constexpr UINT kIdScrollBar = 8058, kIdPageButton = 8028;
  static constexpr UINT kMarkTimer = 1, kPageTimer = 2, kHoverTimer = 3;
  static constexpr int kBarTitles[3] = {40311, 40312, 40313};

  CSectorMemberGrid() = default;
  ~CSectorMemberGrid() override = default;

  BOOL Create(ISectorHost* host, CWnd* parent);
  // The columns with their titles and first widths, all fixed (no horizontal scrolling).
  void SetupColumns();
  void FixColumns();
  // Columns, rows and values built anew for the pane's members.
  void Rebuild(int members);
  // Rows for n members, reset.
  void SetMemberCount(int n);
  int GetMemberCount() const { return static_cast<int>(m_rows.size()); }
  void ResetRows();
  // The rows from their keys (reload), then the share columns and bars of all rows.
  void RefreshAll(BOOL reload);
  void RefreshRow(int row, BOOL reload);
  // Whether a member's cell is marked as changed now.
  bool IsMarked(const CString& symbol, int col) const;
  int RowHeight() { return GetRowHeight(); }
  void RefreshRefRatios();
  void RefreshNames();
  // Whether a row shows what the key gives now (TRUE outside the rows, FALSE without a key).
  BOOL IsRowCurrent(CStockKey* key, int row);
  // Array 0 the share, 1 the ten-day average, 2 the difference; 0.0 outside.
  double GetValue(int array, int row) const;
  const sector::MemberRow* Row(int row) const {
    return row >= 0 && row < GetMemberCount() ? &m_rows[static_cast<size_t>(row)] : nullptr;
  }
  double BarValue(int row) const { return row >= 0 && row < 100 ? m_bars[row] : 0.0; }
  double BarMaximum() const { return m_barMax; }
  int ChangeTextLength() const { return m_changeChars; }
  void SetSortMarkColumn(int col) { m_sortColumn = col; }
  virtual int GetTopRow() const { return m_top; }
  int TopRow() const { return m_top; }
  void SetTopRow(int top);
  void UpdateRowHeight();
  int GetMinimumHeight() { return GetHeaderHeight() + 2 * GetRowHeight(); }
  int GetFullHeight() { return GetHeaderHeight() + GetMemberCount() * GetRowHeight(); }
  void OnColorSchemeChanged();
  // The grid and, when it scrolls, its page button and scroll bar into a printer DC.
  void PrintControls(CDC* dc, int scale);
  void Paint(CDC* dc, const CRect& rect);

  // A cell (col -1: the whole row) marked as changed and painted now; TRUE when painted.
  BOOL FlashCell(int row, int col);
  // The cells marked before now are cleared and repainted (timer 1).
  void ExpireMarks();
  void ScrollTo(int row);
  void EnsureVisible(int row);
  void UpdateScrollRange();
  BOOL LayoutScrollBar();
  BOOL NeedsScrollBar();
  bool IsScrollBarShown() const { return m_scrollShown; }
  // The member (shown position) whose name cell holds a client point, with that cell; -1 else.
  int MemberAt(CPoint p, CRect* cell) const;
  // Automatic paging: on or off every seconds (the settings' CycleMode and CycleSec).
  void SetAutoPage(bool on, int seconds);
  void ApplyAutoPageSettings();
  bool IsAutoPage() const { return m_autoPage; }
  // One turn of the paging timer.
  void PageOnce();
  // The pane's Page Up / Page Down (the selection a page on or back, shown at the top), Up /
  // Down (the member above or below, the view following it) and Scroll Lock (automatic paging
  // on or off); FALSE for any other key.
  BOOL PageKey(UINT key);
  // The clock of the marks, whole seconds (the wall clock unless set).
  void SetClock(std::function<long()> now) { m_now = std::move(now); }
  // The hovered row (relative to the top row), -1 none.
  int HoverRow() const { return m_hover; }

  // ---- CGridWnd ----
  void RecalcColumns() override;
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  void DrawHeader(const RECT* header, CDC* dc, RECT clip) override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnPageButton();
  DECLARE_MESSAGE_MAP()

 private:
  CSectorModeData* Settings() const;
  COLORREF Color(int id) const;
  long Now() const;
  int ShownRows();
  CString SampleText(int col);
  int MarkerWidth(CDC* dc);
  // The hover from a client point: the name text of a row is hot.
  void UpdateHover(CPoint point);
  void ReloadRow(int row, CStockKey* key, const CString& symbol, const sector::MemberRow* before);
  void RefreshRatios();
  void RefreshRatio(int row);
  void RefreshBars();
  void RefreshDifferences();
  bool HasRows() const { return !m_rows.empty(); }
  int Rows() const { return static_cast<int>(m_rows.size()); }
  CString BarTitle();

  ISectorHost* m_host = nullptr;
  CFlatScrollbar m_scroll;
  CButton m_pageButton;
  CGoxToolTip m_pageTip;
  int m_top = 0, m_sortColumn = -1, m_hover = -1;
  bool m_autoPage = false, m_scrollShown = false;
  int m_pageSeconds = 0;
  double m_bars[100] = {};
  double m_barMax = 0;
  int m_changeChars = 0;
  std::vector<double> m_ratios, m_refRatios, m_differences;
  std::vector<sector::MemberRow> m_rows;
  // The member each row showed at its last reload: a row's marks follow its member only.
  std::vector<CString> m_rowSymbols;
  std::function<long()> m_now;
};
