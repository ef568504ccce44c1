// CReportGridWnd: the child window of a grid report view that holds the report itself: the
// grid (a child of its own, with its own id) between the strips the view lays out and paints
// into the window (title, account line, summary band, statement link), and the report's answer
// store (the figures, rows and report messages the services answered), which the view fills
// and its pages read. The window paints double-buffered; what the grid tells its parent
// (notifications, scrolls, a symbol's link) and the mouse and keys the window gets go on to the
// view, which drives the report.
// The kinds the report views create: CReportMatchWnd (the fill report, grid 9703),
// CReportStoreQueryWnd (the inventory, grid 9704), CReportMatchFutOptWnd (the futures fill
// report, grid 9706), CReportFinanceQueryWnd (the financing report, grid 9705) and
// CReportFXOPTOIWnd (the open-interest report, grid 9707).
#pragma once

#include <functional>
#include "miratholm/trade/acctreports/AcctReportData.h"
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
  COrderHelper& GetStore() { return m_store; }
  UINT GetGridId() const { return m_nGridId; }
  CReportGridView* GetHost() const { return m_pHost; }
  // The switch to the report's next page; nothing in a report of a single page.
  virtual void NextPage() {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CAuthMatchReportCtrl m_grid;
  COrderHelper m_store = MakeReportAnswerStore();

 private:
  UINT m_nGridId;
  CReportGridView* m_pHost = nullptr;
};

class CReportFXOPTOIWnd : public CReportGridWnd {
  DECLARE_DYNCREATE(CReportFXOPTOIWnd)
 public:
  enum { kGridId = 9707 };
  CReportFXOPTOIWnd() : CReportGridWnd(kGridId) {}
  // The host view's next page, asked of its queries again.
  void NextPage() override;
};

class CReportMatchWnd : public CReportGridWnd {
  DECLARE_DYNCREATE(CReportMatchWnd)
 public:
  enum { kGridId = 9703 };
  CReportMatchWnd() : CReportGridWnd(kGridId) {}
  // The host view's next page, from an empty report.
  void NextPage() override;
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

class CDC;

// Paints a report window through a buffer of its client (straight on the screen when no buffer
// can be made): the windows of the report views all paint so.
void PaintReportWndBuffered(CWnd* wnd, const std::function<void(CDC&, const CRect&)>& paint);
