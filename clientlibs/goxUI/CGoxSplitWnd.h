// The split window: a child window whose client area is a CArea of pane windows. It creates the
// panes (each from a runtime class, with a creation value handed to the pane as the lpParam of
// its creation), lets the user drag the bars between them within the panes' minimum size,
// splits and merges panes, and keeps the proportions of the last saved layout when it is
// resized: the layout is saved after each creation, drag, split and merge, and every resize
// scales that saved layout to the new size.
//
// The layout (m_area) is in client coordinates; m_pPaneWnd[i] is the window of pane i. Pane
// windows delete their own object when their window goes (PostNcDestroy), as views and frames
// do; the split window destroys the windows of panes it removes and, on WM_DESTROY, all of them.
//
// Hooks for derived splitters: OnAction after every change (0 resize, 1 a bar moved or the
// layout was restored, 2 a split, 3 a merge), OnDrawPaneBorder for each pane's frame.
#pragma once
#include "clientlibs/goxUI/CArea.h"
#include "platform/mfc/afxwin.h"

class CGoxSplitWnd : public CWnd {
  DECLARE_DYNCREATE(CGoxSplitWnd)

 public:
  CGoxSplitWnd();
  ~CGoxSplitWnd() override;

  // One pane per pane of the layout, from pPaneClass (NULL: the class set in m_pPaneClass);
  // pane i gets the creation value pValues[i] (all 0 when pValues is NULL). The layout is
  // scaled to the client area when the window has a size. FALSE when a pane cannot be made
  // (the panes made so far stay).
  BOOL CreatePanes(const CArea& area, const long* pValues, CRuntimeClass* pPaneClass);
  // A new window of m_pPaneClass for pane nIndex (0 .. pane count - 1) in rect with that
  // control id and creation value; NULL when it cannot be made.
  CWnd* CreatePaneWindow(int nIndex, const RECT& rect, UINT nID, long lValue);
  // The smallest control id from AFX_IDW_PANE_FIRST no pane window uses.
  UINT GetNextPaneID() const;

  int GetPaneCount() const { return m_area.m_nPaneCount; }
  CWnd* GetPane(int nIndex) const;
  int FindPane(const CWnd* pWnd) const;
  CRect GetPaneRect(int nIndex) const;
  BOOL IsTracking() const { return m_bTracking; }

  void SaveLastArea() { m_lastArea = m_area; }
  void RestoreLastArea() { m_area = m_lastArea; }
  const CArea& GetLastArea() const { return m_lastArea; }
  // The smallest client size in which every pane keeps its minimum size.
  CSize CalcMinSize() const { return m_area.CalcMinSize(); }

  BOOL CanSplit(CWnd* pPane, int nType) const;
  BOOL CheckCanSplit(CWnd* pPane, int nType) const { return CanSplit(pPane, nType); }
  // Splits the pane in two (three) parts; it keeps the first, the new panes get the values.
  BOOL Split(CWnd* pPane, int nType, long lValue);
  BOOL Split3(CWnd* pPane, int nType, long lValue1, long lValue2);
  BOOL CanMergedBy(CWnd* pPane, int nType) const;
  // The pane absorbs its neighbour on side nType, whose window is destroyed.
  BOOL MergedBy(CWnd* pPane, int nType);
  BOOL Merge(int nPane, int nType);

  // Moves pane window i to its rectangle.
  void SetPaneWindowPos(int nIndex);
  // Orders the panes (rectangles and windows together) by top, then left; or by top only.
  void ResortPanes();
  void SortPaneInfoList_Y();

  virtual void OnAction(int nAction);
  virtual void OnDrawPaneBorder(CDC* pDC, CWnd* pPane, const CRect& rcPane);
  virtual void OnInvertTracker(const CRect& rcBar);

  CArea m_area;
  CArea m_lastArea;
  CWnd* m_pPaneWnd[AREA_MAX_PANES];
  CRuntimeClass* m_pPaneClass;
  BOOL m_bTracking;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL SplitInto(CWnd* pPane, int nType, const long* pValues);
  void EndTracking(BOOL bCommit);
  void PositionAll();

  int m_nTrackMode = 0;
  POINT m_ptTrack = {0, 0};  // the dragged line, as AdjustTrackingPanes names it
  int m_nTrackOffset = 0;    // where in the bar the mouse took hold
  CArea m_areaBeforeTrack;
};
