/*
 * Draws a static control as a link and handles its mouse input. Mouse moves and leaves set the
 * hover flag, a click sets the visited flag, and Draw picks the text colour from the two through
 * GetCurrentColor. Changes to the look only mark the control for repainting; Draw fills the whole
 * client area itself, so nothing is erased beforehand.
 */
#include "platform/xtp/CXTHyperLink.h"

#include "platform/controls/commctrl.h"
#include "platform/win32/processes.h"

IMPLEMENT_DYNAMIC(CXTHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CXTHyperLink, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETCURSOR()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTHyperLink::CXTHyperLink() = default;
CXTHyperLink::~CXTHyperLink() = default;

void CXTHyperLink::SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover, BOOL bRedraw) {
  m_clrLink = clrLink;
  m_clrVisited = clrVisited;
  m_clrHover = clrHover;
  if (bRedraw && GetSafeHwnd()) Invalidate(FALSE);
}

void CXTHyperLink::SetUnderline(BOOL bUnderline) {
  m_bUnderline = bUnderline;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTHyperLink::SetVisited(BOOL bVisited) {
  m_bVisited = bVisited;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Hover wins over visited, so a visited link still lights up under the mouse.
COLORREF CXTHyperLink::GetCurrentColor() const { return m_bHover ? m_clrHover : m_bVisited ? m_clrVisited : m_clrLink; }

// The whole control takes the mouse (a static would let it through to its parent).
LRESULT CXTHyperLink::OnNcHitTest(CPoint) { return HTCLIENT; }

BOOL CXTHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  // TRUE ends the handling of the message, so the default cursor does not replace the hand.
  return TRUE;
}

void CXTHyperLink::OnMouseMove(UINT nFlags, CPoint point) {
  // Only the first move over the control repaints; later moves find the flag set.
  if (!m_bHover) {
    m_bHover = TRUE;
    Invalidate(FALSE);
  }
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    // A leave request is used up by one WM_MOUSELEAVE, so OnMouseLeave clears the flag and the
    // next move asks again. If the request fails, the flag stays FALSE and the next move retries.
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CStatic::OnMouseMove(nFlags, point);
}

void CXTHyperLink::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  Invalidate(FALSE);
}

void CXTHyperLink::OnLButtonUp(UINT, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(point)) return;
  // The parent's handler may destroy this control, so the handle is kept in a local for the check
  // after the message.
  HWND self = m_hWnd;
  // Set before the parent is told, so its handler already sees the link as visited.
  m_bVisited = TRUE;
  Invalidate(FALSE);
  if (HWND parent = ::GetParent(self))
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(self), STN_CLICKED), reinterpret_cast<LPARAM>(self));
  // The window test comes first: when the control is gone, the members after it are not read.
  if (::IsWindow(self) && m_bShellExecute && !m_strURL.IsEmpty())
    ::ShellExecuteA(self, "open", m_strURL, nullptr, nullptr, SW_SHOWNORMAL);
}

void CXTHyperLink::Draw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  // The parent supplies the background brush, as for a plain static, so the link blends into its
  // dialog. Any text colour it sets in the DC is replaced below.
  HBRUSH bg = reinterpret_cast<HBRUSH>(::SendMessage(::GetParent(m_hWnd), WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd)));
  if (bg) ::FillRect(pDC->GetSafeHdc(), &rc, bg);
  else pDC->FillSolidRect(rc, ::GetSysColor(COLOR_3DFACE));
  CFont* base = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  LOGFONT lf = {};
  if (base && base->GetSafeHandle()) base->GetLogFont(&lf);
  else ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfUnderline = m_bUnderline ? TRUE : FALSE;
  // The font is rebuilt on each drawing, so a new control font or underline setting takes effect.
  // The old one must be deleted before the member can hold another.
  m_fontUnderline.DeleteObject();
  m_fontUnderline.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&m_fontUnderline);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetCurrentColor());
  CString text;
  GetWindowText(text);
  DWORD style = GetStyle();
  UINT align = (style & SS_CENTER) ? DT_CENTER : (style & SS_RIGHT) ? DT_RIGHT : DT_LEFT;
  pDC->DrawText(text, rc, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The font must leave the DC, or the next drawing could not delete it.
  pDC->SelectObject(old);
}

void CXTHyperLink::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTHyperLink::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}
