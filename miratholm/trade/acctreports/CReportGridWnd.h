// CReportGridWnd: the child window of a grid report view that holds the report itself: the
// grid (a child of its own, with its own id) between the strips the view lays out and paints
// into the window (title, account line, summary band, statement link). The window paints
// double-buffered; what the grid tells its parent (notifications, scrolls, a symbol's link)
// and the mouse and keys the window gets go on to the view, which drives the report.
// The kinds the report views create: CReportMatchWnd (the fill report, grid 9703),
// CReportStoreQueryWnd (the inventory, grid 9704), CReportMatchFutOptWnd (the futures fill
// report, grid 9706), CReportFinanceQueryWnd (the financing report, grid 9705) and
// CReportFXOPTOIWnd (the open-interest report, grid 9707).
#pragma once
#include "miratholm/trade/acctreports/CAuthMatchReportCtrl.h"
#include "platform/mfc/CWnd.h"

class CReportGridView;

class CReportGridWnd : public CWnd {
  DECLARE_DYNAMIC(CReportGridWnd)
 public:
  explicit CReportGridWnd(UINT nGridId) : m_nGridId(nGridId) {}
  // A child of the view with the given id (hidden until the view shows the report).
  BOOL CreateIn(CReportGridView* host, UINT nId);
  CAuthMatchReportCtrl& GetGrid() { return m_grid; }
  UINT GetGridId() const { return m_nGridId; }
  CReportGridView* GetHost() const { return m_pHost; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CAuthMatchReportCtrl m_grid;

 private:
  UINT m_nGridId;
  CReportGridView* m_pHost = nullptr;
};

class CReportFXOPTOIWnd : public CReportGridWnd {
  DECLARE_DYNCREATE(CReportFXOPTOIWnd)
 public:
  enum { kGridId = 9707 };
  CReportFXOPTOIWnd() : CReportGridWnd(kGridId) {}
};

class CReportMatchWnd : public CReportGridWnd {
  DECLARE_DYNCREATE(CReportMatchWnd)
 public:
  enum { kGridId = 9703 };
  CReportMatchWnd() : CReportGridWnd(kGridId) {}
};

class CReportStoreQueryWnd : public CReportGridWnd {
  DECLARE_DYNCREATE(CReportStoreQueryWnd)
 public:
  enum { kGridId = 9704 };
  CReportStoreQueryWnd() : CReportGridWnd(kGridId) {}
};

class CReportMatchFutOptWnd : public CReportGridWnd {
  DECLARE_DYNCREATE(CReportMatchFutOptWnd)
 public:
  enum { kGridId = 9706 };
  CReportMatchFutOptWnd() : CReportGridWnd(kGridId) {}
};

class CReportFinanceQueryWnd : public CReportGridWnd {
  DECLARE_DYNCREATE(CReportFinanceQueryWnd)
 public:
  enum { kGridId = 9705 };
  CReportFinanceQueryWnd() : CReportGridWnd(kGridId) {}
};
