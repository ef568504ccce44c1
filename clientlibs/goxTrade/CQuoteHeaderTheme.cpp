/*
 * Overrides three drawing steps of the list header and, for each style bit that is not set, hands
 * the step back to CXTHeaderTheme.
 */
#include "clientlibs/goxTrade/CQuoteHeaderTheme.h"

#include "platform/mfc/CDC.h"
#include "platform/xtp/XTPDrawHelpers.h"

void CQuoteHeaderTheme::DrawBackground(CDC* pDC, const CRect& rcHeader) {
  if (m_nStyle & 4) CXTPDrawHelpers::GradientFill(pDC, rcHeader, m_clrTop, m_clrBottom, FALSE);
  else CXTHeaderTheme::DrawBackground(pDC, rcHeader);
}

void CQuoteHeaderTheme::DrawItem(CDC* pDC, const CRect& rcItem, const CString& strCaption, int nFormat) {
  if (!(m_nStyle & 2)) return CXTHeaderTheme::DrawItem(pDC, rcItem, strCaption, nFormat);
  LOGFONT lf{};
  CFont* current = pDC->GetCurrentFont();
  // Without a font to copy, the caption is drawn plain.
  if (current == nullptr || !current->GetLogFont(&lf)) return CXTHeaderTheme::DrawItem(pDC, rcItem, strCaption, nFormat);
  lf.lfWeight = FW_BOLD;
  CFont bold;
  bold.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&bold);
  CXTHeaderTheme::DrawItem(pDC, rcItem, strCaption, nFormat);
  // The old font goes back before bold is destroyed, as a GDI object must not be deleted while a
  // device context holds it.
  pDC->SelectObject(old);
}

void CQuoteHeaderTheme::DrawDivider(CDC* pDC, const CRect& rcItem) {
  if (!(m_nStyle & 1)) CXTHeaderTheme::DrawDivider(pDC, rcItem);
}
