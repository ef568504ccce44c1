/*
 * Each guard selects an object on construction, keeps the one the DC gave back, and reselects that
 * on destruction if the DC still has a handle. Guards on one DC must end in reverse order of
 * creation, and both the CDC and the selected object must outlive the guard.
 */
#include "miratholm/common/paint/DCGuards.h"

CFontSelector::CFontSelector(CDC* pDC, CFont* pFont) : CDCStateGuard(pDC), m_selected(pFont != nullptr) {
  if (pDC && pFont) m_previous = pDC->SelectObject(pFont);
}

CFontSelector::~CFontSelector() {
  if (m_selected && CanRestore() && m_previous) m_pDC->SelectObject(m_previous);
}

void CFontSelector::Select(CFont* pFont) {
  if (!m_valid) return;
  // The old font goes back first, so m_previous is again the font from before this guard, not one
  // an earlier Select chose.
  if (m_selected && m_previous) m_pDC->SelectObject(m_previous);
  m_selected = pFont != nullptr;
  m_previous = pFont ? m_pDC->SelectObject(pFont) : nullptr;
}

CPenSelector::CPenSelector(CDC* pDC, CPen* pPen) : CDCStateGuard(pDC), m_selected(pPen != nullptr) {
  if (pDC && pPen) m_previous = pDC->SelectObject(pPen);
}

CPenSelector::~CPenSelector() {
  if (m_selected && CanRestore() && m_previous) m_pDC->SelectObject(m_previous);
}

CBrushSelector::CBrushSelector(CDC* pDC, CBrush* pBrush) : CDCStateGuard(pDC), m_selected(pBrush != nullptr) {
  if (pDC && pBrush) m_previous = pDC->SelectObject(pBrush);
}

CBrushSelector::~CBrushSelector() {
  if (m_selected && CanRestore() && m_previous) m_pDC->SelectObject(m_previous);
}

CDCSelectGuard::CDCSelectGuard(CDC* pDC, CGdiObject* pObject)
    : CDCStateGuard(pDC), m_selected(pObject != nullptr) {
  if (pDC && pObject) m_previous = CDC::SelectGdiObject(pDC->GetSafeHdc(), pObject->GetSafeHandle());
}

CDCSelectGuard::~CDCSelectGuard() {
  if (m_selected && CanRestore() && m_previous) CDC::SelectGdiObject(m_pDC->GetSafeHdc(), m_previous->GetSafeHandle());
}
