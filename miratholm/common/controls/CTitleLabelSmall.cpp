/*
 * Draws the label's text transparently in m_font over whatever the parent has painted. Both
 * PreSubclassWindow and OnCreate reach MakeFont, so a bound label and a created one each get the
 * font.
 */
#include "miratholm/common/controls/CTitleLabelSmall.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

BEGIN_MESSAGE_MAP(CTitleLabelSmall, CStatic)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTitleLabelSmall::CTitleLabelSmall() : m_clrText(::GetSysColor(COLOR_BTNTEXT)), m_clrBack(::GetSysColor(COLOR_BTNFACE)) {}

void CTitleLabelSmall::MakeFont() {
  // A created label can come here twice; the second call keeps the font already set.
  if (m_font.GetSafeHandle()) return;
  LOGFONT lf{};
  lf.lfHeight = -kTextHeight;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (m_font.CreateFontIndirect(&lf)) SetFont(&m_font, FALSE);
}

void CTitleLabelSmall::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  MakeFont();
}

int CTitleLabelSmall::OnCreate(LPCREATESTRUCT cs) {
  if (CStatic::OnCreate(cs) == -1) return -1;
  MakeFont();
  return 0;
}

BOOL CTitleLabelSmall::SetText(LPCSTR text) {
  if (!GetSafeHwnd()) return FALSE;
  SetWindowText(text ? text : "");
  // No background of its own: the parent paints the face under it first.
  if (CWnd* parent = GetParent()) {
    CRect rc;
    GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    // The label erases nothing itself, so without the parent's repaint new text would land on top
    // of the old. RDW_ALLCHILDREN takes the label into it, and RDW_UPDATENOW finishes it before
    // SetText returns.
    parent->RedrawWindow(&rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  return TRUE;
}

void CTitleLabelSmall::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CString text;
  GetWindowText(text);
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_clrText);
  dc.DrawText(text, rc, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_WORDBREAK);
  if (old) dc.SelectObject(old);
}
