/*
 * Paints the closed field of a combo box itself and leaves the list to the base class. The setters
 * store a colour, font or text and, once the window exists, ask for a repaint, so they may be
 * called before creation too. Paint does the drawing for both OnPaint and Printing, which keeps
 * the screen and a copy drawn into another DC alike.
 */
#include "clientlibs/goxUI/CGoxCustomizeComboBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGoxCustomizeComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CGoxCustomizeComboBox, CComboBox)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// FillSolidRect changes the DC's background colour, so the old one is put back for the caller.
void Fill(CDC* dc, const CRect& r, COLORREF c) {
  COLORREF old = dc->GetBkColor();
  dc->FillSolidRect(&r, c);
  dc->SetBkColor(old);
}

}  // namespace

CGoxCustomizeComboBox::CGoxCustomizeComboBox()
    : m_crBack(::GetSysColor(COLOR_WINDOW)), m_crFore(::GetSysColor(COLOR_WINDOWTEXT)), m_crBorder(::GetSysColor(COLOR_BTNSHADOW)) {}

CGoxCustomizeComboBox::~CGoxCustomizeComboBox() = default;

void CGoxCustomizeComboBox::SetComboBackClr(COLORREF c) {
  m_crBack = c;
  if (m_hWnd) Invalidate(FALSE);
}

void CGoxCustomizeComboBox::SetComboForeClr(COLORREF c) {
  m_crFore = c;
  if (m_hWnd) Invalidate(FALSE);
}

void CGoxCustomizeComboBox::SetComboBorderClr(COLORREF c) {
  m_crBorder = c;
  if (m_hWnd) Invalidate(FALSE);
}

void CGoxCustomizeComboBox::SetFont(CFont* pFont, BOOL bRedraw) {
  // Just the handle is kept, not the font: the CFont must stay alive as long as this control
  // paints with it.
  m_hFont = pFont ? (HFONT)pFont->GetSafeHandle() : nullptr;
  if (m_hWnd) SendMessage(WM_SETFONT, (WPARAM)m_hFont, bRedraw);
}

void CGoxCustomizeComboBox::SetCurSelString(LPCSTR szText) {
  m_strShown = szText ? szText : "";
  if (m_hWnd) Invalidate(FALSE);
}

CString CGoxCustomizeComboBox::GetCurSelString() const {
  if (!m_strShown.IsEmpty() || m_hWnd == nullptr) return m_strShown;
  CString text;
  const int sel = GetCurSel();
  if (sel >= 0) GetLBText(sel, text);
  return text;
}

void CGoxCustomizeComboBox::GetComboRect(CRect& rect) const {
  rect.SetRectEmpty();
  if (m_hWnd == nullptr) return;
  GetWindowRect(&rect);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
}

void CGoxCustomizeComboBox::Paint(CDC* pDC, const CRect& rc) {
  Fill(pDC, rc, m_crBorder);
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  Fill(pDC, inner, m_crBack);
  // The button is a square as high as the inner field. A field of 120 by 22 has an inner box from
  // 1 to 119, 20 high: the text runs from 4 to 99, the triangle has 5 rows around x 109, the first
  // 9 pixels wide and the last 1.
  const int button = std::max(0, inner.Height());
  CRect text(inner.left + 3, inner.top, inner.right - button, inner.bottom);
  HGDIOBJ oldFont = nullptr;
  HFONT font = m_hFont ? m_hFont : (HFONT)SendMessage(WM_GETFONT);
  if (font) oldFont = ::SelectObject(pDC->m_hDC, font);
  int mode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldColor = pDC->SetTextColor(m_crFore);
  pDC->DrawText(GetCurSelString(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(mode);
  if (oldFont) ::SelectObject(pDC->m_hDC, oldFont);
  // The drop triangle, pointing down, in the last square.
  const int n = std::max(1, button / 4);
  const int cx = inner.right - button / 2, top = inner.top + (inner.Height() - n) / 2;
  for (int k = 0; k < n; k++) Fill(pDC, CRect(cx - (n - 1 - k), top + k, cx + (n - 1 - k) + 1, top + k + 1), m_crFore);
}

void CGoxCustomizeComboBox::Printing(CDC* pDC) {
  if (pDC == nullptr || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  Paint(pDC, rc);
}

BOOL CGoxCustomizeComboBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CGoxCustomizeComboBox::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  Paint(&dc, rc);
}

BOOL CGoxCustomizeComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (m_bNotifyOwner && message == WM_COMMAND) {
    CWnd* owner = GetOwner();
    // An owner that is also the parent is skipped, or it would get the same notification twice.
    if (owner != nullptr && owner != GetParent()) owner->SendMessage(WM_COMMAND, wParam, lParam);
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}
