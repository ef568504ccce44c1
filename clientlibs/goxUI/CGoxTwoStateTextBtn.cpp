/*
 * Draws a button in one of two colour sets, chosen by a check state that the class keeps itself.
 * Screen drawing and printing both end in Paint, so they look the same. The colour setters only
 * store values, which show at the next paint.
 */
#include "clientlibs/goxUI/CGoxTwoStateTextBtn.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

void CGoxTwoStateTextBtn::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // Owner draw is a button type, not an extra flag, so the old type bits must be cleared as it is
  // set.
  if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK | BS_PUSHLIKE, BS_OWNERDRAW);
}

void CGoxTwoStateTextBtn::SetTowStateFaceColor(COLORREF released, COLORREF pressed) {
  m_face[0] = released;
  m_face[1] = pressed;
}

void CGoxTwoStateTextBtn::SetTwoStateTextColor(COLORREF released, COLORREF pressed) {
  m_text[0] = released;
  m_text[1] = pressed;
}

void CGoxTwoStateTextBtn::SetTowStateBorderColor(COLORREF released, COLORREF pressed) {
  m_border[0] = released;
  m_border[1] = pressed;
}

void CGoxTwoStateTextBtn::SetCheck(int check) {
  // The state indexes the two-element colour arrays, so any nonzero value, such as 5, becomes 1.
  const int state = check ? 1 : 0;
  if (state == m_nCheck) return;
  m_nCheck = state;
  if (m_hWnd) Invalidate(FALSE);
}

void CGoxTwoStateTextBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr) return;
  Paint(CDC::FromHandle(lpDIS->hDC), CRect(lpDIS->rcItem));
}

void CGoxTwoStateTextBtn::Printing(CDC* pDC) {
  // The window is required because its client area gives the size to draw.
  if (pDC == nullptr || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  Paint(pDC, rc);
}

void CGoxTwoStateTextBtn::Paint(CDC* pDC, const CRect& rc) {
  if (pDC == nullptr || rc.IsRectEmpty()) return;
  const int s = m_nCheck;
  pDC->FillSolidRect(&rc, m_face[s]);
  CRect frame = rc;
  // The border comes after the face, which would otherwise cover it.
  pDC->Draw3dRect(&frame, m_border[s], m_border[s]);
  CString caption;
  if (m_hWnd) GetWindowText(caption);
  CFont* font = m_hWnd ? GetFont() : nullptr;
  CFont* old = font != nullptr ? pDC->SelectObject(font) : nullptr;
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF color = pDC->SetTextColor(m_hWnd && !IsWindowEnabled() ? ::GetSysColor(COLOR_GRAYTEXT) : m_text[s]);
  CRect text = rc;
  if (s) text.OffsetRect(1, 1);
  pDC->DrawText(caption, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  pDC->SetTextColor(color);
  pDC->SetBkMode(mode);
  if (old != nullptr) pDC->SelectObject(old);
}
