#include "platform/xtp/CXTPPaintManager.h"

#include <algorithm>
#include <memory>

#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPImageManager.h"

IMPLEMENT_DYNCREATE(CXTPPaintManager, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPOffice2007Theme, CXTPPaintManager)
IMPLEMENT_DYNCREATE(CXTPRibbonTheme, CXTPOffice2007Theme)

namespace {
std::unique_ptr<CXTPPaintManager>& Current() {
  static std::unique_ptr<CXTPPaintManager> p;
  return p;
}
}  // namespace

CXTPPaintManager::CXTPPaintManager() { RefreshMetrics(); }
CXTPPaintManager::~CXTPPaintManager() = default;

CXTPPaintManager* CXTPPaintManager::XTPPaintManager() {
  if (!Current()) Current().reset(new CXTPPaintManager);
  return Current().get();
}

void CXTPPaintManager::SetTheme(XTPPaintTheme paintTheme) {
  if (paintTheme == xtpThemeRibbon) Current().reset(new CXTPRibbonTheme);
  else if (paintTheme == xtpThemeOffice2007) Current().reset(new CXTPOffice2007Theme);
  else Current().reset(new CXTPPaintManager);
  Current()->m_themeCurrent = paintTheme;
}

void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* pTheme) {
  if (!pTheme || pTheme == Current().get()) return;
  Current().reset(pTheme);
  // A subclass of one of our themes keeps its theme; a paint manager of the program's own is custom.
  if (pTheme->m_themeCurrent == xtpThemeOffice2000) pTheme->m_themeCurrent = xtpThemeCustom;
}

CXTPOffice2007Theme::CXTPOffice2007Theme() { m_themeCurrent = xtpThemeOffice2007; }

void CXTPOffice2007Theme::SetImageHandle(HMODULE hResource, LPCTSTR lpszIniFileName) {
  m_hImageModule = hResource;
  m_strIniFileName = lpszIniFileName ? lpszIniFileName : "";
}

CXTPRibbonTheme::CXTPRibbonTheme() { m_themeCurrent = xtpThemeRibbon; }

void CXTPPaintManager::FillIntersectRect(CDC* pDC, CRect rc, CRect rcExclude, COLORREF clr) {
  if (!pDC) return;
  CRect cut;
  if (!cut.IntersectRect(rc, rcExclude)) {
    pDC->FillSolidRect(rc, clr);
    return;
  }
  // The bands above, below, left and right of the cut.
  pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, cut.top), clr);
  pDC->FillSolidRect(CRect(rc.left, cut.bottom, rc.right, rc.bottom), clr);
  pDC->FillSolidRect(CRect(rc.left, cut.top, cut.left, cut.bottom), clr);
  pDC->FillSolidRect(CRect(cut.right, cut.top, rc.right, cut.bottom), clr);
}

CXTPColorManager* XTPColorManager() {
  static CXTPColorManager manager;
  return &manager;
}

COLORREF GetXtremeColor(UINT nIndex) {
  if (nIndex < 31) return ::GetSysColor(static_cast<int>(nIndex));
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  switch (nIndex) {
    case 43: return pm->m_clrBarBorder;           // borders of bars and pop-ups
    case 45: return pm->m_clrBarText;             // text on a highlighted row
    case 55: return pm->m_clrBarFace;             // a grip band
    case 31: case 32: case 33: return pm->m_clrBarFace;
    case 34: case 35: return pm->m_clrHighlight;  // hot controls
    case 36: return pm->m_clrPressed;
    case 37: return pm->m_clrChecked;
    case 38: return pm->m_clrHighlightBorder;
    case 39: return pm->m_clrDisabledText;
    default: return pm->m_clrBarFace;
  }
}

void CXTPPaintManager::Done() { Current().reset(); }

void CXTPPaintManager::RefreshMetrics() {
  m_clrBarFace = RGB(0xF3, 0xF3, 0xF3);
  m_clrBarBorder = RGB(0xC8, 0xC8, 0xC8);
  m_clrBarText = ::GetSysColor(COLOR_BTNTEXT);
  m_clrDisabledText = RGB(0x9A, 0x9A, 0x9A);
  m_clrHighlight = RGB(0xD5, 0xE6, 0xF7);
  m_clrHighlightBorder = RGB(0x7A, 0xA7, 0xD9);
  m_clrPressed = RGB(0xB5, 0xD2, 0xF0);
  m_clrChecked = RGB(0xE1, 0xEC, 0xF8);
  LOGFONT lf = {};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  m_fontRegular.DeleteObject();
  m_fontRegular.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontRegularBold.DeleteObject();
  m_fontRegularBold.CreateFontIndirect(&lf);
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, m_fontRegular.GetSafeHandle());
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(screen, &tm);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  m_nTextHeight = tm.tmHeight;
}

void CXTPPaintManager::SetFontHeight(int nFontHeight) {
  LOGFONT lf = {};
  m_fontRegular.GetLogFont(&lf);
  lf.lfHeight = nFontHeight;
  m_fontRegular.DeleteObject();
  m_fontRegular.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontRegularBold.DeleteObject();
  m_fontRegularBold.CreateFontIndirect(&lf);
}

CString CXTPPaintManager::StripMnemonics(CString strClear) {
  CString out;
  for (int i = 0; i < strClear.GetLength(); ++i) {
    char c = strClear[i];
    if (c == '&') {
      if (i + 1 < strClear.GetLength() && strClear[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  return out;
}

CRect CXTPPaintManager::GetCommandBarBorders(CXTPCommandBar* pBar) {
  if (pBar && pBar->GetType() == xtpBarTypePopup) return CRect(1, 1, 1, 1);
  // A docked toolbar starts with its gripper, the handle that drags it along its row or away.
  if (pBar && pBar->GetType() == xtpBarTypeNormal) {
    if (pBar->GetPosition() == xtpBarTop || pBar->GetPosition() == xtpBarBottom) return CRect(2 + kGripperSize, 2, 2, 2);
    if (pBar->GetPosition() == xtpBarLeft || pBar->GetPosition() == xtpBarRight) return CRect(2, 2 + kGripperSize, 2, 2);
  }
  return CRect(2, 2, 2, 2);
}

void CXTPPaintManager::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, m_clrBarFace);
  if (pBar->GetType() != xtpBarTypeMenuBar) pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_clrBarBorder);
  if (pBar->GetType() != xtpBarTypeNormal) return;
  // The gripper: a line of dots across the bar's start.
  const BOOL horizontal = pBar->GetPosition() == xtpBarTop || pBar->GetPosition() == xtpBarBottom;
  if (!horizontal && pBar->GetPosition() != xtpBarLeft && pBar->GetPosition() != xtpBarRight) return;
  if (horizontal)
    for (int y = rc.top + 4; y + 2 <= rc.bottom - 4; y += 4) pDC->FillSolidRect(rc.left + 4, y, 2, 2, m_clrBarBorder);
  else
    for (int x = rc.left + 4; x + 2 <= rc.right - 4; x += 4) pDC->FillSolidRect(x, rc.top + 4, 2, 2, m_clrBarBorder);
}

void CXTPPaintManager::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                     BOOL bPopuped, int, int) {
  if (!bEnabled) return;
  COLORREF fill = bPressed || bPopuped ? m_clrPressed : bSelected ? m_clrHighlight : bChecked ? m_clrChecked : CLR_NONE;
  if (fill == CLR_NONE) return;
  pDC->FillSolidRect(rc, fill);
  pDC->Draw3dRect(rc, m_clrHighlightBorder, m_clrHighlightBorder);
}

COLORREF CXTPPaintManager::GetRectangleTextColor(BOOL, BOOL, BOOL bEnabled, BOOL, BOOL, int, int) {
  return bEnabled ? m_clrBarText : m_clrDisabledText;
}

CSize CXTPPaintManager::DrawControlEntry(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
  CXTPCommandBar* bar = pControl->GetParent();
  BOOL menu = bar && bar->GetType() == xtpBarTypeMenuBar;
  CXTPImageManager* images = bar && bar->GetCommandBars() ? bar->GetCommandBars()->GetImageManager() : nullptr;
  int icon = images ? images->GetImageIndex(static_cast<UINT>(pControl->GetIconId())) : -1;
  XTPButtonStyle style = pControl->GetStyle() != xtpButtonAutomatic ? pControl->GetStyle()
                         : bar ? bar->GetDefaultButtonStyle() : xtpButtonAutomatic;
  BOOL showIcon = icon >= 0 && !menu && style != xtpButtonCaption;
  BOOL showText = menu || !showIcon || style == xtpButtonCaption || style == xtpButtonIconAndCaption || (bar && bar->IsTextBelowIcons());
  CFont* old = pDC->SelectObject(&m_fontRegular);
  CString caption = StripMnemonics(pControl->GetCaption());
  CSize text = showText ? pDC->GetTextExtent(caption) : CSize(0, 0);
  CSize iconSize = showIcon ? images->GetIconSize() : CSize(0, 0);
  int h = std::max<int>(m_nTextHeight + 8, showIcon ? iconSize.cy + 6 : 0);
  int w = (showIcon ? iconSize.cx + 7 : 0) + (showText ? text.cx + (menu ? 16 : 12) : 0);
  if (bar && bar->IsTextBelowIcons() && showIcon) {
    w = std::max<int>(iconSize.cx + 7, text.cx + 8);
    h = iconSize.cy + m_nTextHeight + 10;
  }
  if (bDraw) {
    CRect rc = pControl->GetRect();
    BOOL enabled = pControl->GetEnabled();
    DrawRectangle(pDC, rc, pControl->GetSelected(), pControl->GetPressed(), enabled, pControl->GetChecked(), FALSE,
                  bar ? bar->GetType() : 0, bar ? bar->GetPosition() : 0);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetRectangleTextColor(pControl->GetSelected(), pControl->GetPressed(), enabled,
                                            pControl->GetChecked(), FALSE, bar ? bar->GetType() : 0,
                                            bar ? bar->GetPosition() : 0));
    int x = rc.left + 4;
    if (showIcon) {
      int iy = bar && bar->IsTextBelowIcons() ? rc.top + 3 : rc.top + (rc.Height() - iconSize.cy) / 2;
      int ix = bar && bar->IsTextBelowIcons() ? rc.left + (rc.Width() - iconSize.cx) / 2 : x;
      images->Draw(pDC, icon, CPoint(ix, iy), !enabled);
      x += iconSize.cx + 3;
    }
    if (showText) {
      CRect rcText(x, rc.top, rc.right - 2, rc.bottom);
      UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (menu ? DT_CENTER : DT_LEFT);
      if (bar && bar->IsTextBelowIcons() && showIcon) {
        rcText = CRect(rc.left, rc.bottom - m_nTextHeight - 4, rc.right, rc.bottom - 2);
        fmt = DT_SINGLELINE | DT_CENTER | DT_END_ELLIPSIS;
      }
      if (menu) rcText.left = rc.left;
      pDC->DrawText(pControl->GetCaption(), rcText, fmt);
    }
  }
  pDC->SelectObject(old);
  return CSize(w, h);
}

void CXTPPaintManager::FillListBox(CDC* pDC, CRect rc) { pDC->FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW)); }

CSize CXTPPaintManager::DrawListBoxControl(CDC* pDC, CXTPControl* pButton, CRect rcItem, BOOL bSelected, BOOL bDraw,
                                           CXTPCommandBars* pCommandBars) {
  if (!pDC || !pButton) return CSize(0, 0);
  CXTPCommandBar* bar = pButton->GetParent();
  if (!pCommandBars && bar) pCommandBars = bar->GetCommandBars();
  CXTPImageManager* images = pCommandBars ? pCommandBars->GetImageManager() : nullptr;
  const BOOL withIcon = pButton->GetStyle() != xtpButtonCaption;
  const int icon = images && withIcon ? images->GetImageIndex(static_cast<UINT>(pButton->GetIconId())) : -1;
  const CSize iconSize = images ? images->GetIconSize() : CSize(16, 16);
  CFont* old = pDC->SelectObject(&m_fontRegular);
  const CString caption = StripMnemonics(pButton->GetCaption());
  const CSize text = pDC->GetTextExtent(caption);
  // Every row leaves the icon column, so captions line up whether a row has an icon or not.
  const CSize size(iconSize.cx + 12 + text.cx + 8, std::max<int>(m_nTextHeight + 8, iconSize.cy + 6));
  if (bDraw) {
    FillListBox(pDC, rcItem);
    if (bSelected) {
      pDC->FillSolidRect(rcItem, m_clrHighlight);
      pDC->Draw3dRect(rcItem, m_clrHighlightBorder, m_clrHighlightBorder);
    }
    if (icon >= 0) images->Draw(pDC, icon, CPoint(rcItem.left + 4, rcItem.top + (rcItem.Height() - iconSize.cy) / 2));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pButton->GetEnabled() ? m_clrBarText : m_clrDisabledText);
    CRect rcText(rcItem.left + iconSize.cx + 12, rcItem.top, rcItem.right - 2, rcItem.bottom);
    pDC->DrawText(caption, rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
  return size;
}
