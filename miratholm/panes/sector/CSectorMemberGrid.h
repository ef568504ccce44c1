// CSectorMemberGrid: the sector pane's member list (child 8421). One row per member in the
// pane's shown order: the name, then the fields the settings switch on (price, change, change
// ratio, volume of the last deal and of the day, bid, ask, high), coloured by the change; a
// header whose cells sort by their field (the pane keeps the order), the selected member
// framed, the name under the mouse underlined, a cell whose text changed marked until the next
// second of the clock is over (framed, or filled with the system parameter
// "ShowDataUpdateBkClr"). Fields that would not fit stay out from the last
// one on; rows that do not fit scroll: the grid's own scroll bar (8058) at its right, the wheel,
// the pane's Up/Down keeping the selection in view, and the paging toggle (8028) below the bar,
// which turns a page every CycleSec seconds (the last page aligned to the end once, then back to
// the first) and keeps its state as the settings' CycleMode. UI thread only.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/panes/sector/SectorCells.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CWnd.h"

class ISectorHost;

class CSectorMemberGrid : public CWnd {
 public:
  static constexpr UINT kId = 8421;
  static constexpr UINT kIdScrollBar = 8058, kIdPageButton = 8028;
  static constexpr UINT kPageTimer = 2;

  CSectorMemberGrid() = default;
  ~CSectorMemberGrid() override = default;

  BOOL Create(ISectorHost* host, CWnd* parent);
  // The fields shown (of the settings' eight): those switched on, else price and change.
  std::vector<int> Fields() const;
  int TopRow() const { return m_top; }
  void SetTopRow(int top);
  // Scrolls so that the shown position is in view.
  void EnsureVisible(int i);
  int RowHeight() const { return m_rowHeight; }
  // The member (shown position) whose name cell holds a client point, with that cell; -1 else.
  int MemberAt(CPoint p, CRect* cell) const;
  // The list laid out in the rectangle of the DC (printing uses it too).
  void Paint(CDC* dc, const CRect& rect);
  // Whether a member's field (0.. of the settings' eight) is marked as changed now.
  bool IsMarked(const std::string& symbol, int field) const;
  // The clock of the marks, whole seconds (the wall clock unless set).
  void SetClock(std::function<long()> now) { m_now = std::move(now); }
  // Whether the rows do not all fit (the scroll bar and the page button show).
  bool NeedsScrollBar() const;
  bool IsScrollBarShown() const { return m_scrollShown; }
  // Automatic paging: on or off every seconds (the settings' CycleMode and CycleSec).
  void SetAutoPage(bool on, int seconds);
  void ApplyAutoPageSettings();
  bool IsAutoPage() const { return m_autoPage; }
  // One turn of the paging timer.
  void PageOnce();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnPageButton();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int RowAt(CPoint p) const;
  void LayoutScrollBar();
  void UpdateScrollRange();
  int VisibleRows() const;
  long Now() const;

  // By (symbol, field).
  sector::ChangeMarks<std::pair<std::string, int>> m_marks;
  std::function<long()> m_now;
  bool m_timer = false;

  ISectorHost* m_host = nullptr;
  std::vector<int> m_edges, m_shown;
  RECT m_header = {0, 0, 0, 0};
  int m_rowHeight = 18, m_bodyTop = 0, m_top = 0, m_hover = -1, m_height = 0;
  bool m_tracking = false;  // the window asked to hear when the mouse leaves
  CFlatScrollbar m_scroll;
  CButton m_pageButton;
  CGoxToolTip m_pageTip;
  bool m_scrollShown = false, m_autoPage = false, m_painting = false;
  int m_pageSeconds = 0;
};
