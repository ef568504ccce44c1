/*
 * Sizes a small label window to its text, paints it in the scheme's colours and keeps the font the
 * labels draw with. ShowTextWithFont measures, resizes and repaints at once; MeasureText also
 * stores the font handle that OnPaint selects later. CToolLabelFont::Get relies on that to hand
 * the labels its new font before it drops the old one, so that no listed label paints with a
 * deleted handle.
 */
#include "miratholm/chart/tools/CToolYValueWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CToolYValueWnd, CWnd)

BEGIN_MESSAGE_MAP(CToolYValueWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CToolYValueWnd::MeasureText(CFont* font, RECT* out) {
  // Stored ahead of the early returns, so a call with a null rectangle still changes the font of
  // the next paint.
  m_hFont = font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
  if (!out) return FALSE;
  *out = RECT{};
  if (!font || !m_hWnd) return FALSE;
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(font);
  const CSize sz = text.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(text);
  dc.SelectObject(old);
  out->right = sz.cx;
  out->bottom = sz.cy;
  return TRUE;
}

void CToolYValueWnd::ShowTextWithFont(CFont* font) {
  if (!font) return;
  RECT r;
  MeasureText(font, &r);
  // MeasureText zeroes the rectangle before it can fail, so a failed measure gives a label of no
  // size, not a random one.
  SetWindowPos(nullptr, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(TRUE);
  UpdateWindow();
}

void CToolYValueWnd::OnPaint() {
  // The paint DC validates the update region even when an early return below draws nothing;
  // without it WM_PAINT would keep coming.
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  if (r.right <= r.left || r.bottom <= r.top) return;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!scheme) return;
  dc.FillSolidRect(&r, scheme->GetColor(20));
  const int saved = dc.SaveDC();
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(scheme->GetColor(20));
  if (m_hFont) dc.SelectObject(CFont::FromHandle(m_hFont));
  dc.SetTextColor(scheme->GetColor(273));
  CString text;
  GetWindowText(text);
  dc.DrawText(text, &r, DT_SINGLELINE | DT_VCENTER);
  dc.RestoreDC(saved);
}

CFont* CToolLabelFont::Get(CFontRef* ref, std::initializer_list<CToolYValueWnd*> labels) {
  CFont* source = ref ? ref->GetFont() : nullptr;
  LOGFONT lf{};
  if (!source) return nullptr;
  if (m_font && m_of == ref->GetHFont()) return m_font.get();
  if (!source->GetLogFont(&lf)) return nullptr;
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&lf)) return nullptr;
  for (CToolYValueWnd* w : labels)
    if (w && w->GetSafeHwnd()) w->MeasureText(font.get(), nullptr);
  m_font = std::move(font);
  m_of = ref->GetHFont();
  return m_font.get();
}

void CToolYValueWnd::HideAll(std::initializer_list<CToolYValueWnd*> labels) {
  for (CToolYValueWnd* label : labels)
    if (label && label->GetSafeHwnd() && label->IsWindowVisible())
      label->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}
