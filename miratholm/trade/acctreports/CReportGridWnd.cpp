/*
 * Wraps a report grid in a child window that passes nearly all its work on. CreateIn stores the
 * host view and creates the window, whose OnCreate then builds the grid inside it. After that
 * WindowProc sends the grid's notices, keys and mouse input up to the host and scroll messages
 * down to the grid, while OnSize and OnPaint ask the host to lay out and draw. The stored host
 * pointer is the state these paths share, and they do without it when it is null.
 */
#include "miratholm/trade/acctreports/CReportGridWnd.h"

#include "miratholm/trade/acctreports/CReportFXOPTOI.h"
#include "miratholm/trade/acctreports/CReportView.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

IMPLEMENT_DYNAMIC(CReportGridWnd, CWnd)
IMPLEMENT_DYNCREATE(CReportFXOPTOIWnd, CReportGridWnd)
IMPLEMENT_DYNCREATE(CReportMatchWnd, CReportGridWnd)
IMPLEMENT_DYNCREATE(CReportStoreQueryWnd, CReportGridWnd)
IMPLEMENT_DYNCREATE(CReportMatchFutOptWnd, CReportGridWnd)
IMPLEMENT_DYNCREATE(CReportFinanceQueryWnd, CReportGridWnd)

BEGIN_MESSAGE_MAP(CReportGridWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

void CReportFXOPTOIWnd::NextPage() {
  if (auto* view = dynamic_cast<CReportFXOPTOI*>(GetHost())) view->NextPage();
}

void CReportMatchWnd::NextPage() {
  if (auto* view = dynamic_cast<CReportView*>(GetHost())) view->NextPage();
}

BOOL CReportGridWnd::CreateIn(CReportGridView* host, UINT nId) {
  // Stored before Create, which already sends messages through WindowProc and OnSize before it
  // returns.
  m_pHost = host;
  return Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), host, nId);
}

int CReportGridWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // A -1 here makes Windows abandon the window, so CreateIn returns FALSE when the grid can't be
  // made.
  return m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, m_nGridId) ? 0 : -1;
}

LRESULT CReportGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const BOOL hosted = m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr;
  switch (message) {
    case WM_NOTIFY:
    case WM_KEYDOWN:
    case kMsgReportScrolled:
    case kMsgReportLinkSymbol:
      // The view drives the report: the grid's notices and the keys are its.
      if (hosted) return m_pHost->SendMessage(message, wParam, lParam);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (hosted) {
        // The strips' link is the view's: the point in the view's coordinates.
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // The casts to short keep points left of or above the window negative, as a captured mouse
        // reports them: 0xFFFB is read as -5, not 65531.
        MapWindowPoints(m_pHost, &pt, 1);
        return m_pHost->SendMessage(message, wParam, MAKELPARAM(pt.x, pt.y));
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (m_grid.GetSafeHwnd() != nullptr) return m_grid.SendMessage(message, wParam, lParam);
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CReportGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || m_pHost == nullptr) return;
  CRect client;
  GetClientRect(&client);
  m_pHost->LayoutReportWnd(client);
}

void PaintReportWndBuffered(CWnd* wnd, const std::function<void(CDC&, const CRect&)>& paint) {
  // Constructed before the early return below: its destructor ends the paint and validates the
  // window, without which Windows would keep sending WM_PAINT.
  CPaintDC dc(wnd);
  CRect client;
  wnd->GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // Drawn whole into a buffer and copied at once: the strips never flicker while the prices
  // change.
  CDC mem;
  CBitmap buffer;
  // The bitmap is made compatible with the window's DC, since a new memory DC holds a monochrome
  // bitmap and would yield a buffer without colours.
  if (!mem.CreateCompatibleDC(&dc) || !buffer.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
    paint(dc, client);
    return;
  }
  CBitmap* old = mem.SelectObject(&buffer);
  paint(mem, client);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The buffer must be out of the DC before it is destroyed, as GDI doesn't delete a selected
  // bitmap.
  mem.SelectObject(old);
}

void CReportGridWnd::OnPaint() {
  if (m_pHost == nullptr) {
    CPaintDC dc(this);
    return;
  }
  PaintReportWndBuffered(this, [this](CDC& dc, const CRect& client) { m_pHost->PaintReportWnd(dc, client); });
}
