// CPageSplitWnd: the window of one page of a page view, a splitter of up to 32 cells, each a
// pane frame. On top of the toolkit splitter it zooms one cell over the whole window, keeps the
// last ten cell layouts of bar drags for stepping back, ignores the mouse while the page is
// locked or a cell is zoomed, paints the page background, and tells the panes while a bar is
// being dragged so that they skip repainting.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxUI/CGoxSplitWnd.h"

class CPageViewWnd;

class CPageSplitWnd : public CGoxSplitWnd {
  DECLARE_DYNCREATE(CPageSplitWnd)

 public:
  static constexpr int kMaxLayoutHistory = 10;

  CPageSplitWnd();
  ~CPageSplitWnd() override;

  void OnAction(int action) override;
  void OnDrawPaneBorder(CDC* dc, CWnd* pane, const CRect& rect) override;

  // With TRUE the cell fills the window inside the border and the others hide; FALSE puts it
  // back where it was.
  void ZoomPane(CWnd* pane, BOOL zoom);
  BOOL IsZoomed() const { return m_pZoomed != nullptr; }
  CWnd* GetZoomedPane() const { return m_pZoomed; }
  BOOL CanUndoLayout() const { return m_nHistoryPos > 0; }
  void UndoLayout();
  void ClearLayoutHistory();
  int GetHistoryCount() const { return m_nHistoryPos; }
  // Moves the vertical bar at the right edge of from to the right edge of to.
  void MovePaneBorder(const RECT* from, const RECT* to, BOOL flag, int mode);
  void SetPanesCreated(BOOL created) { m_bPanesCreated = created; }
  BOOL ArePanesCreated() const { return m_bPanesCreated; }
  CPageViewWnd* GetPageView() const;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct Snapshot {
    CWnd* panes[AREA_MAX_PANES];
    RECT rects[AREA_MAX_PANES];
  };
  BOOL IsMouseLocked() const;
  void SaveSnapshot();
  void NotifyPanesTracking(BOOL tracking);
  CRect ZoomedRect() const;

  CWnd* m_pZoomed = nullptr;
  RECT m_rcRestore{};
  std::vector<std::unique_ptr<Snapshot>> m_history;
  int m_nHistoryPos = 0;
  BOOL m_bPanesCreated = FALSE;
};
