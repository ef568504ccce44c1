/*
 * Paints two controls and handles their mouse input: an icon button that gets a down arrow on top
 * of its base drawing, and a label that draws its whole client area itself. The label's mouse
 * handlers only change the hover flag and invalidate; OnPaint turns the link and hover flags into
 * colour and underline. Its text and colour setters just store values, so a change shows at the
 * next paint.
 */
#include "miratholm/layout/LayoutControls.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

// ---- Drop-down icon button ----

BEGIN_MESSAGE_MAP(CDropDownIconButton, CGoxIconButton)
  ON_WM_MOUSEMOVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

void CDropDownIconButton::DrawArrow(HDC dc, const RECT& rect) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
  // The previous pen is kept so that it can be selected back before the new one is deleted.
  HGDIOBJ old = ::SelectObject(dc, pen);
  const int x = rect.right - 6, y = (rect.top + rect.bottom) / 2;
  ::SetPixel(dc, x, y, ::GetSysColor(COLOR_WINDOWTEXT));
  // LineTo leaves out its end point, hence the + 1. For a rectangle 40 by 20 at the origin the tip
  // is (34, 10) and the top row, k = 3, covers x 31 to 37 at y 7.
  for (int k = 1; k <= 3; ++k) {
    ::MoveToEx(dc, x - k, y - k, nullptr);
    ::LineTo(dc, x + k + 1, y - k);
  }
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

void CDropDownIconButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || lpDIS->CtlType != ODT_BUTTON) return;
  CGoxIconButton::DrawItem(lpDIS);
  // Drawn last, or the base class would paint over it.
  DrawArrow(lpDIS->hDC, lpDIS->rcItem);
}

void CDropDownIconButton::OnMouseMove(UINT flags, CPoint pt) {
  CGoxIconButton::OnMouseMove(flags, pt);
  Invalidate();
  UpdateWindow();
}

void CDropDownIconButton::OnSetFocus(CWnd* old) {
  CGoxIconButton::OnSetFocus(old);
  Invalidate();
}

void CDropDownIconButton::OnKillFocus(CWnd* next) { CWnd::OnKillFocus(next); }

void CDropDownIconButton::OnSysColorChange() {
  CGoxIconButton::OnSysColorChange();
  Invalidate();
}

// ---- Link label ----

BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

int CLinkLabel::OnCreate(LPCREATESTRUCT create) {
  if (CStatic::OnCreate(create) == -1) return -1;
  // Without SS_NOTIFY a static control is transparent to hit testing and the mouse messages would
  // go to the parent.
  ModifyStyle(0, SS_NOTIFY);
  return 0;
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CLinkLabel::OnEraseBkgnd(CDC*) { return TRUE; }

void CLinkLabel::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  dc.FillSolidRect(&rc, m_crBack);
  CFont* font = GetFont();
  CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  const CSize size = dc.GetTextExtent(m_strText);
  // A text 40 wide in a label 100 wide starts at 30; one wider than the label gets a negative
  // start and is cut at both ends.
  const int left = (rc.right - size.cx - rc.left) / 2, top = (rc.bottom - size.cy - rc.top) / 2;
  CRect text(left, top, left + size.cx, top + size.cy);
  const COLORREF color = m_bLinkMode ? m_crLink : m_crText;
  const COLORREF oldColor = dc.SetTextColor(color);
  dc.DrawText(m_strText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The underline row is painted in either case, in the background colour when the line is not
  // wanted.
  dc.FillSolidRect(text.left, text.bottom + 1, size.cx, 1, m_bLinkMode && m_bHover ? color : m_crBack);
  dc.SetTextColor(oldColor);
  if (oldFont) dc.SelectObject(oldFont);
}

void CLinkLabel::OnLButtonDown(UINT flags, CPoint pt) {
  CStatic::OnLButtonDown(flags, pt);
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  if (m_bLinkMode) parent->PostMessage(kMsgLinkLabelClicked, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(this));
  else parent->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

void CLinkLabel::OnMouseMove(UINT flags, CPoint pt) {
  CStatic::OnMouseMove(flags, pt);
  if (!m_bLinkMode) return;
  if (!m_bHover) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, 50};
    ++m_nTrackRequests;
    // The flag is set only if the request succeeds, so a failed one is tried again at the next
    // move. A leave request works once, which is why OnMouseLeave clears the flag.
    if (::TrackMouseEvent(&track)) m_bHover = TRUE;
  }
  ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
  Invalidate(TRUE);
}

void CLinkLabel::OnMouseLeave() {
  if (!m_bLinkMode) return;
  m_bHover = FALSE;
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  Invalidate(TRUE);
}
