/*
 * Paints a single centred line of text over a plain background, both coloured from the main
 * frame's scheme. Painting on screen goes through the same drawing routine that a caller can use
 * with a DC of its own.
 */
#include "miratholm/layout/CMsgWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CMsgWnd, CWnd)

BEGIN_MESSAGE_MAP(CMsgWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_SIZE()
END_MESSAGE_MAP()

int CMsgWnd::OnCreate(LPCREATESTRUCT cs) {
  m_font.ResetFontSize();
  return CWnd::OnCreate(cs);
}

BOOL CMsgWnd::ShowMessage(BOOL show) {
  m_bShown = show;
  return ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The window is already hidden when the owner hears of it, so the owner can lay out its pane in
// the freed place.
void CMsgWnd::Hide() {
  ShowMessage(FALSE);
  if (m_pOwner) m_pOwner->OnMessageShown(FALSE);
}

void CMsgWnd::DrawTo(CDC* dc) {
  if (dc == nullptr || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  // Outside a main frame there are no colours to paint in: nothing shows, on screen or on paper.
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme == nullptr) return;
  dc->FillSolidRect(&rc, scheme->GetColor(20));
  CFontRef* ref = m_font.GetFont(0, TRUE);
  CFont* font = ref ? ref->GetFont() : nullptr;
  // Without a font the background has been filled already and only the text is left out.
  if (font == nullptr) return;
  CFont* old = dc->SelectObject(font);
  dc->SetTextColor(scheme->GetColor(21));
  dc->DrawText(m_text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The caller's DC gets its previous font back, so it does not keep a font owned elsewhere.
  dc->SelectObject(old);
}

void CMsgWnd::OnPaint() {
  CPaintDC dc(this);
  DrawTo(&dc);
}

void CMsgWnd::OnSize(UINT, int, int) {}
