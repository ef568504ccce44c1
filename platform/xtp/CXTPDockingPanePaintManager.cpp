/*
 * Paints the captions, caption buttons and splitters of docking panes from a set of colours that
 * RefreshMetrics fills in. The drawing methods read those colours each time, so a theme changes
 * the look by setting other values after the base has set its own, and overrides a drawing method
 * only to add to it. The paint manager also owns the tab paint manager, which is created when
 * first asked for. Colours taken from the toolkit are copies, so RefreshMetrics has to run again
 * when the toolkit's change.
 */
#include "platform/xtp/CXTPDockingPanePaintManager.h"

#include "platform/xtp/CXTPDockingPane.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/CXTPTabControl.h"
#include "platform/xtp/XTPDrawHelpers.h"

// A virtual call from a constructor does not reach a subclass, so the class is named outright; a
// theme's constructor runs its own RefreshMetrics after this one.
CXTPDockingPanePaintManager::CXTPDockingPanePaintManager() { CXTPDockingPanePaintManager::RefreshMetrics(); }

CXTPDockingPanePaintManager::~CXTPDockingPanePaintManager() { delete m_pTabPaintManager; }

CXTPTabPaintManager* CXTPDockingPanePaintManager::GetTabPaintManager() {
  if (!m_pTabPaintManager) m_pTabPaintManager = new CXTPTabPaintManager;
  return m_pTabPaintManager;
}

// Takes ownership of the new object. Setting the current one again returns early, as it would
// otherwise be deleted and kept. After NULL the next GetTabPaintManager creates a default one.
void CXTPDockingPanePaintManager::SetTabPaintManager(CXTPTabPaintManager* pPaintManager) {
  if (pPaintManager == m_pTabPaintManager) return;
  delete m_pTabPaintManager;
  m_pTabPaintManager = pPaintManager;
  if (m_pTabPaintManager) m_pTabPaintManager->RefreshMetrics();
}

void CXTPDockingPanePaintManager::RefreshMetrics() {
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  // Equal start and end colours make DrawCaption fill the band flat instead of with a gradient.
  m_clrActiveCaption = m_clrActiveCaptionGradient = RGB(0x3A, 0x6E, 0xA5);
  m_clrCaption = m_clrCaptionGradient = RGB(0xD8, 0xD8, 0xD8);
  m_clrActiveCaptionText = RGB(0xFF, 0xFF, 0xFF);
  m_clrCaptionText = pm->m_clrBarText;
  m_clrButtonNormal = CLR_NONE;
  m_clrButtonPushed = RGB(0x99, 0xA8, 0xC0);
  m_clrButtonHighlighted = RGB(0xC1, 0xD2, 0xEE);
  m_clrButtonBorder = pm->m_clrBarBorder;
}

void CXTPDockingPanePaintManager::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rcCaption, CRect rcText, BOOL bActive) {
  COLORREF from = bActive ? m_clrActiveCaption : m_clrCaption, to = bActive ? m_clrActiveCaptionGradient : m_clrCaptionGradient;
  if (from == to) pDC->FillSolidRect(rcCaption, from);
  else CXTPDrawHelpers::GradientFill(pDC, rcCaption, from, to, FALSE);
  CXTPDockingPane* pane = pContainer ? pContainer->GetSelected() : nullptr;
  // Without a container or a selected pane the band is still painted, just without a title.
  if (!pane) return;
  CFont* font = m_fntCaption.GetSafeHandle() ? &m_fntCaption : CXTPPaintManager::XTPPaintManager()->GetRegularFont();
  CFont* old = pDC->SelectObject(font);
  int mode = pDC->SetBkMode(TRANSPARENT);
  COLORREF text = pDC->SetTextColor(bActive ? m_clrActiveCaptionText : m_clrCaptionText);
  pDC->DrawText(pane->GetTitle(), rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The context belongs to the caller, so its text colour, background mode and font are put back
  // as they were.
  pDC->SetTextColor(text);
  pDC->SetBkMode(mode);
  pDC->SelectObject(old);
}

void CXTPDockingPanePaintManager::DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrGlyph) {
  if (!pButton || pButton->rc.IsRectEmpty()) return;
  CRect r = pButton->rc;
  COLORREF face = CLR_NONE;
  // Pushed wins over highlighted. With no pushed colour the normal one is used, and if that is
  // CLR_NONE too, neither face nor border is drawn.
  if (pButton->bPushed) face = m_clrButtonPushed != CLR_NONE ? m_clrButtonPushed : m_clrButtonNormal;
  else if (pButton->bHighlighted) face = m_clrButtonHighlighted;
  else face = m_clrButtonNormal;
  if (face != CLR_NONE) {
    pDC->FillSolidRect(r, face);
    if (pButton->bPushed || pButton->bHighlighted) pDC->Draw3dRect(r, m_clrButtonBorder, m_clrButtonBorder);
  }
  // The glyphs are built pixel by pixel around the button's centre, so they keep their size in a
  // larger button. An id not listed below gets its face and no glyph.
  CPoint c = r.CenterPoint();
  if (pButton->nID == XTP_IDS_DOCKINGPANE_CLOSE) {
    // A cross.
    for (int i = -3; i <= 3; ++i) {
      pDC->SetPixelV(c.x + i, c.y + i, clrGlyph);
      pDC->SetPixelV(c.x + i, c.y - i, clrGlyph);
    }
  } else if (pButton->nID == XTP_IDS_DOCKINGPANE_AUTOHIDE) {
    if (pButton->bChecked) {
      // The pin lying on its side.
      pDC->FillSolidRect(c.x - 4, c.y - 2, 5, 5, clrGlyph);
      pDC->FillSolidRect(c.x + 1, c.y - 4, 1, 9, clrGlyph);
      pDC->FillSolidRect(c.x + 2, c.y, 3, 1, clrGlyph);
    } else {
      // The upright pin: a 5 by 5 body, a 9 pixel plate under it and a 3 pixel needle. The checked
      // form above is the same figure turned on its side.
      pDC->FillSolidRect(c.x - 2, c.y - 4, 5, 5, clrGlyph);
      pDC->FillSolidRect(c.x - 4, c.y + 1, 9, 1, clrGlyph);
      pDC->FillSolidRect(c.x, c.y + 2, 1, 3, clrGlyph);
    }
  } else if (pButton->nID == XTP_IDS_DOCKINGPANE_MAXIMIZE) {
    // A triangle pointing up: the pane grows along its band.
    for (int i = 0; i < 4; ++i) pDC->FillSolidRect(c.x - i, c.y - 2 + i, 2 * i + 1, 1, clrGlyph);
  } else if (pButton->nID == XTP_IDS_DOCKINGPANE_RESTORE) {
    // Two small triangles, one up and one down: back to its share of the band.
    for (int i = 0; i < 3; ++i) {
      pDC->FillSolidRect(c.x - i, c.y - 4 + i, 2 * i + 1, 1, clrGlyph);
      pDC->FillSolidRect(c.x - i, c.y + 4 - i, 2 * i + 1, 1, clrGlyph);
    }
  } else if (pButton->nID == XTP_IDS_DOCKINGPANE_MENU) {
    // A small triangle pointing down.
    for (int i = 0; i < 4; ++i) pDC->FillSolidRect(c.x - 3 + i, c.y - 1 + i, 7 - 2 * i, 1, clrGlyph);
  }
}

void CXTPDockingPanePaintManager::DrawSplitter(CDC* pDC, CRect rc, BOOL) {
  if (pDC && !rc.IsRectEmpty()) pDC->FillSolidRect(rc, CXTPPaintManager::XTPPaintManager()->m_clrBarFace);
}

// ---- Office 2003 ------------------------------------------------------------------------------

CXTPDockingPaneOffice2003Theme::CXTPDockingPaneOffice2003Theme() { CXTPDockingPaneOffice2003Theme::RefreshMetrics(); }

void CXTPDockingPaneOffice2003Theme::RefreshMetrics() {
  // The base goes first because it sets every colour; those not replaced below, such as
  // m_clrButtonNormal, keep its values.
  CXTPDockingPanePaintManager::RefreshMetrics();
  m_clrCaption = RGB(0xD6, 0xE4, 0xF8);
  m_clrCaptionGradient = RGB(0x9E, 0xBE, 0xF5);
  m_clrActiveCaption = RGB(0xFF, 0xE6, 0xA0);
  m_clrActiveCaptionGradient = RGB(0xFF, 0xB9, 0x5C);
  m_clrCaptionText = RGB(0x00, 0x00, 0x00);
  m_clrActiveCaptionText = RGB(0x00, 0x00, 0x00);
  m_clrButtonPushed = RGB(0xFE, 0x91, 0x4E);
  m_clrButtonHighlighted = RGB(0xFF, 0xEE, 0xC2);
  m_clrButtonBorder = RGB(0x00, 0x00, 0x80);
}

void CXTPDockingPaneOffice2003Theme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rcCaption, CRect rcText, BOOL bActive) {
  CXTPDockingPanePaintManager::DrawCaption(pDC, pContainer, rcCaption, rcText, bActive);
  // A darker line under the band sets it off from the pane.
  pDC->FillSolidRect(rcCaption.left, rcCaption.bottom - 1, rcCaption.Width(), 1, bActive ? m_clrActiveCaptionGradient : m_clrCaptionGradient);
}
