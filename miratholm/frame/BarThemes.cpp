/*
 * Paints the command bars, the GroupView toolbar, the trade panes' captions and tabs, and the
 * gallery's icon items, by overriding single steps of the toolkit's own painting. For a caption
 * button of the GroupView bar, the measuring and drawing method calls the virtual background step
 * first and writes the text after it. In the gradient theme that step goes through
 * DrawRectangleAndTextColor, which fills the face and leaves the matching text colour in the
 * device context. The docking theme installs a tab painter of its own, and both build their
 * vertical fonts from one shared helper. The RefreshMetrics overrides run the base version first
 * and then replace what it set up.
 */
#include "miratholm/frame/BarThemes.h"

#include <algorithm>

#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/XTPDrawHelpers.h"
#include "miratholm/trade/CLombButtonTheme.h"
#include "miratholm/trade/grid/TradeColors.h"

// Numbers count from 1: 1 gives "BLUE" and 7 "ORANGE", while 0 or 8 gives an empty string. The
// spelling has to match the names in DrawContextTab's tone table, which falls back to the blue
// tones for a name it does not find.
CString GetContextColorName(int nColor) {
  static const char* const kNames[] = {"BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"};
  if (nColor < 1 || nColor > 7) return CString();
  return kNames[nColor - 1];
}

namespace {

// wa is the share of a, and must lie between 0 and 1 to keep each channel within a byte. The added
// 0.5 rounds to the nearest value: channels 158 and 91 at 0.7 give 110.6 + 27.3 + 0.5 = 138.4, so
// 138.
COLORREF Blend(COLORREF a, COLORREF b, double wa) {
  const auto mix = [wa](int x, int y) { return static_cast<int>(x * wa + y * (1.0 - wa) + 0.5); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

// ---- The program's command-bar theme -----------------------------------------------------------

CAppMenuTheme::CAppMenuTheme() { RefreshMetrics(); }

// Only a pop-up bar that was opened by a control is painted here; other bars, and pop-ups without
// such a control, keep the ribbon theme's painting.
void CAppMenuTheme::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  auto* popup = dynamic_cast<CXTPPopupBar*>(pBar);
  CXTPControlPopup* parent = popup ? popup->GetControlPopup() : nullptr;
  if (!parent) {
    CXTPRibbonTheme::FillCommandBarEntry(pDC, pBar);
    return;
  }
  const CRect rc = GetBarClientRect(pBar);
  pDC->FillSolidRect(rc, GetXtremeColor(30));
  pDC->Draw3dRect(rc, GetXtremeColor(43), GetXtremeColor(43));
  if (pBar->GetType() == xtpBarTypePopup)
    pDC->FillSolidRect(1, 2, GetPopupBarGripperWidth(pBar) + 5, rc.bottom - 4, m_clrPopupGripper);
  // Where the pop-up meets the control that opened it, its border gives way to the face, so that
  // the two read as one.
  CXTPCommandBar* opener = parent->GetParent();
  // A memory device context belongs to no window, so the handle is then null and the border stays
  // whole.
  HWND popupWnd = ::WindowFromDC(pDC->GetSafeHdc());
  if (opener && opener->GetSafeHwnd() && popupWnd) {
    // The control's rectangle goes from the opener's client area to the screen and then to the
    // pop-up window's corner. For a control spanning 100 to 122 down the screen and a pop-up
    // starting at 122, control.bottom becomes 0.
    CRect control = parent->GetRect();
    opener->ClientToScreen(&control);
    CRect window;
    ::GetWindowRect(popupWnd, &window);
    control.OffsetRect(-window.left, -window.top);
    const CRect top(rc.left + 1, rc.top, rc.right - 1, rc.top + 1);
    CRect shared;
    // The border opens only when the control ends at or above the pop-up's first row, so a pop-up
    // opened beside its control keeps a closed frame. The strip leaves out the two corner pixels:
    // a control at 0 to 60 over a pop-up 200 wide clears 1 to 60.
    if (control.bottom <= rc.top + 1 && shared.IntersectRect(CRect(control.left, top.top, control.right, top.bottom), top))
      pDC->FillSolidRect(shared, GetXtremeColor(30));
  }
}

// ---- The GroupView toolbar's themes -------------------------------------------------------------

CGroupViewFlatTheme::CGroupViewFlatTheme() { RefreshMetrics(); }

CRect CGroupViewFlatTheme::GetCommandBarBorders(CXTPCommandBar*) { return CRect(3, 3, 3, 0); }

// Draws one tab in the named colour. The name is compared without regard to case, and an unknown
// or empty one leaves the first entry, blue, in use.
void CGroupViewFlatTheme::DrawContextTab(CDC* pDC, CRect rc, const CString& strColorName, int nState) {
  if (!pDC || rc.IsRectEmpty()) return;
  struct Tone {
    const char* name;
    COLORREF light, deep, frame;
  };
  static const Tone kTones[] = {
      {"BLUE", RGB(0xE3, 0xEE, 0xFB), RGB(0x9E, 0xBE, 0xF5), RGB(0x5B, 0x86, 0xC9)},
      {"YELLOW", RGB(0xFF, 0xF8, 0xD8), RGB(0xFF, 0xE0, 0x7A), RGB(0xD0, 0xA8, 0x30)},
      {"GREEN", RGB(0xE6, 0xF5, 0xDE), RGB(0xA6, 0xD8, 0x8A), RGB(0x5E, 0x9E, 0x44)},
      {"RED", RGB(0xFB, 0xE3, 0xE0), RGB(0xF0, 0x9E, 0x94), RGB(0xC0, 0x50, 0x44)},
      {"PURPLE", RGB(0xEE, 0xE6, 0xF7), RGB(0xC6, 0xAE, 0xE6), RGB(0x80, 0x60, 0xB0)},
      {"CYAN", RGB(0xE0, 0xF6, 0xF8), RGB(0x94, 0xDA, 0xE4), RGB(0x40, 0x9C, 0xAA)},
      {"ORANGE", RGB(0xFD, 0xEC, 0xDC), RGB(0xF8, 0xC0, 0x8A), RGB(0xD0, 0x80, 0x3C)},
  };
  const Tone* tone = &kTones[0];
  for (const Tone& t : kTones)
    if (strColorName.CompareNoCase(t.name) == 0) tone = &t;
  // State 3 (highlighted) is the light half of the tab, state 4 (pressed or checked) the deep one.
  const COLORREF from = nState >= 4 ? tone->deep : tone->light;
  const COLORREF to = nState >= 4 ? Blend(tone->deep, tone->frame, 0.7) : tone->deep;
  CXTPDrawHelpers::GradientFill(pDC, rc, from, to, FALSE);
  pDC->Draw3dRect(rc, tone->frame, tone->frame);
  // Rounded upper corners, as a tab has.
  const COLORREF back = pDC->GetPixel(rc.left, rc.top - 1 >= 0 ? rc.top - 1 : rc.top);
  // The corners take the colour found just above the tab's left edge, so the caller should leave a
  // row of bar face there. For a tab at row 0 the pixel read is the frame just drawn, and the
  // corners stay square.
  pDC->SetPixelV(rc.left, rc.top, back);
  pDC->SetPixelV(rc.right - 1, rc.top, back);
}

void CGroupViewFlatTheme::DrawControlEntryBackground(CDC* pDC, CXTPControl* pButton) {
  const CRect rc = pButton->GetRect();
  if (pButton->GetSelected() || pButton->GetChecked()) {
    // The inset keeps the right column free for the separator and leaves a row of bar face above
    // the tab, from which DrawContextTab picks its corner colour.
    CRect tab = rc;
    tab.top += 1;
    tab.right -= 1;
    tab.bottom -= 1;
    // Only a button that is merely under the pointer gets the light state 3; pressing or checking
    // it gives 4.
    const int state = pButton->GetSelected() && !pButton->GetPressed() && !pButton->GetChecked() ? 3 : 4;
    DrawContextTab(pDC, tab, GetContextColorName(1), state);
  }
  // The separators of a group's edges: one on the left of a control that starts a group, one on
  // the right unless the next shown control follows in the same group.
  const COLORREF line = m_clrBarBorder;
  if (pButton->GetBeginGroup()) pDC->FillSolidRect(rc.left, rc.top + 2, 1, rc.Height() - 4, line);
  CXTPCommandBar* bar = pButton->GetParent();
  CXTPControl* next = nullptr;
  // Looks for the first visible control after this one. The flag is set after the test, so the
  // button never finds itself, and hidden controls are passed over: with B, a hidden C and D, the
  // neighbour of B is D.
  for (int i = 0, found = 0; bar && i < bar->GetControlCount(); ++i) {
    CXTPControl* c = bar->GetControl(i);
    if (found && c->IsVisible()) {
      next = c;
      break;
    }
    if (c == pButton) found = 1;
  }
  // The last visible control has no neighbour and so closes its group with a line. Before a
  // control that starts a group, this line and that control's left one are both drawn.
  if (!next || next->GetBeginGroup()) pDC->FillSolidRect(rc.right - 1, rc.top + 2, 1, rc.Height() - 4, line);
}

// Serves both passes: with bDraw FALSE it only measures, otherwise it paints as well. Controls
// other than plain buttons are left to the ribbon theme.
CSize CGroupViewFlatTheme::DrawControlToolBarParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw) {
  if (pButton->GetType() != xtpControlButton) return CXTPRibbonTheme::DrawControlToolBarParent(pDC, pButton, bDraw);
  CXTPCommandBar* bar = pButton->GetParent();
  CXTPImageManager* images = bar && bar->GetCommandBars() ? bar->GetCommandBars()->GetImageManager() : nullptr;
  const UINT iconId = static_cast<UINT>(pButton->GetIconId());
  const CSize icon = GetBarIconSize(bar);
  const XTPButtonStyle style = pButton->GetStyle();
  const CRect rc = pButton->GetRect();
  CSize size;
  if (style != xtpButtonCaption && style != xtpButtonIconAndCaption) {
    // A picture button: the picture at the bar's icon size, centred, a pixel below the top.
    if (bDraw && images && images->HasIcon(iconId)) {
      const XTPImageState state = GetControlImageState(pButton);
      images->DrawIcon(pDC, iconId, CPoint(rc.left + (rc.Width() - icon.cx) / 2, rc.top + 1), icon, state);
    }
    // The size does not depend on whether the picture exists. With the gradient theme's extra of
    // 5, a 16 by 16 icon asks for 21 by 18.
    size = CSize(icon.cx + m_nIconExtra, icon.cy + 2);
  } else {
    CFont* old = pDC->SelectObject(&m_fontRegular);
    // The text is measured without its mnemonic marks, since DrawText below turns them into
    // underlines that take no width of their own.
    const CString caption = StripMnemonics(pButton->GetCaption());
    const CSize text = pDC->GetTextExtent(caption);
    if (bDraw) {
      // The background has to come before the text: it would cover the caption otherwise, and in
      // the gradient theme it also chooses the caption's colour.
      DrawControlEntryBackground(pDC, pButton);
      // The gradient theme's background sets its own text colour; the flat one the bar's.
      if (!dynamic_cast<CGroupViewGradientTheme*>(this))
        pDC->SetTextColor(pButton->GetEnabled() ? m_clrBarText : m_clrDisabledText);
      pDC->SetBkMode(TRANSPARENT);
      CRect rcText = rc;
      if (pButton->GetPressed()) rcText.OffsetRect(1, 1);
      pDC->DrawText(pButton->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
    }
    pDC->SelectObject(old);
    // The icon size acts as a minimum. Text of 40 by 13 with an extra of 7 and a 16 by 16 icon
    // gives max(47, 18) by max(19, 18), so 47 by 19.
    size = CSize(std::max<int>(text.cx + m_nTextExtra, icon.cx + 2), std::max<int>(text.cy + 6, icon.cy + 2));
  }
  // When measuring, a button size set on the bar overrides the computed one, but only if both its
  // sides are positive.
  if (!bDraw && bar) {
    const CSize button = bar->GetButtonSize();
    if (button.cx > 0 && button.cy > 0) return button;
  }
  return size;
}

CGroupViewGradientTheme::CGroupViewGradientTheme() : CGroupViewGradientTheme(GetColor(4), GetColor(6)) {}

CGroupViewGradientTheme::CGroupViewGradientTheme(COLORREF clrGradientStart, COLORREF clrGradientEnd)
    : m_clrGradientStart(clrGradientStart), m_clrGradientEnd(clrGradientEnd) {
  // These are set in the body, after the flat theme's constructor has run, so they replace
  // whatever extras it left.
  m_nIconExtra = 5;
  m_nTextExtra = 7;
}

// Bars of another type than normal are left unpainted here, with no call to the base.
void CGroupViewGradientTheme::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  if (pBar->GetType() != xtpBarTypeNormal) return;
  const CRect rc = GetBarClientRect(pBar);
  if (rc.IsRectEmpty()) return;
  CXTPDrawHelpers::GradientFill(pDC, rc, m_clrGradientStart, m_clrGradientEnd, FALSE);
  // Every third row a line, dark at the top and light at the bottom.
  for (int row = rc.top + 1; row < rc.bottom - 1; row += 3) {
    // The dark share falls with the row. On a bar 26 high starting at 0, lines run from row 1,
    // with a share of 0.96, to row 22, with 0.15.
    const double w = 1.0 - static_cast<double>(row - rc.top) / (rc.bottom - rc.top);
    pDC->FillSolidRect(rc.left, row, rc.Width(), 1, Blend(kLineDark, kLineLight, w));
  }
}

void CGroupViewGradientTheme::DrawControlEntryBackground(CDC* pDC, CXTPControl* pButton) {
  CRect rc = pButton->GetRect();
  CXTPCommandBar* bar = pButton->GetParent();
  const XTPButtonStyle style = pButton->GetStyle();
  if ((style == xtpButtonCaption || style == xtpButtonIconAndCaption) && bar) {
    // Caption buttons show a face of the bar's icon size around their centre when the bar has one
    // smaller than the button.
    const CSize icon = bar->GetIconSize();
    if (icon.cx > 0 && icon.cy > 0 && icon.cx < rc.Width() && icon.cy < rc.Height()) {
      const CPoint c = rc.CenterPoint();
      // Adding the full size to the left and top edges keeps odd sizes exact. A 60 by 22 button at
      // the origin with a 48 by 18 icon size gets a face from (6, 2) to (54, 20).
      rc = CRect(c.x - icon.cx / 2, c.y - icon.cy / 2, c.x - icon.cx / 2 + icon.cx, c.y - icon.cy / 2 + icon.cy);
    }
  }
  DrawRectangleAndTextColor(pDC, rc, pButton->GetEnabled(), pButton->GetSelected(), pButton->GetPressed(),
                            pButton->GetChecked(), FALSE, bar ? bar->GetPosition() : xtpBarTop);
}

// Draws nothing for a disabled button or one at rest and unchecked, so the bar's gradient shows
// through.
void CGroupViewGradientTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                            BOOL, int, int) {
  if (!pDC || !bEnabled || (!bSelected && !bPressed && !bChecked)) return;
  // The trade screens' button faces (CLombButtonTheme), so the GroupView bar's buttons look like
  // the trade tabs under it: pushed while pressed, the checked face for a checked button at rest,
  // the highlight while the pointer is over it.
  COLORREF face = CLombButtonTheme::clrBackHilite2;
  if (bPressed) face = CLombButtonTheme::clrBackPushed2;
  else if (bChecked) face = bSelected ? CLombButtonTheme::clrBackPushed2 : CLombButtonTheme::clrChecked2;
  pDC->FillSolidRect(rc, face);
  const COLORREF frame = GetXtremeColor(43);
  pDC->Draw3dRect(rc, frame, frame);
}

// The order of the tests decides: disabled wins over the rest, then an open pop-up. A checked
// button at rest gets colour 45, and 47 once the pointer is over it. bPressed is compared with 2
// as a number, so callers must not reduce it to TRUE or FALSE.
COLORREF CGroupViewGradientTheme::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                        BOOL bPopuped, int, int barPosition) {
  if (!bEnabled) return GetXtremeColor(40);
  if (bPopuped) return GetXtremeColor(46);
  if (bChecked && !bSelected && !bPressed) return GetXtremeColor(45);
  if (bPressed == 2) return GetXtremeColor(47);
  if (bSelected && (bPressed || bChecked)) return GetXtremeColor(47);
  if (bSelected) return GetXtremeColor(45);
  if (bPressed) return GetXtremeColor(45);
  return GetXtremeColor(barPosition == xtpBarPopup ? 44 : 46);
}

// Leaves the text colour and the transparent mode set in the device context on purpose:
// DrawControlToolBarParent writes the caption with them right afterwards.
void CGroupViewGradientTheme::DrawRectangleAndTextColor(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, int nPressed,
                                                        BOOL bChecked, BOOL bPopuped, int barPosition) {
  DrawRectangle(pDC, rc, bSelected, nPressed, bEnabled, bChecked, bPopuped, 3, barPosition);
  pDC->SetTextColor(GetRectangleTextColor(bSelected, nPressed, bEnabled, bChecked, bPopuped, 3, barPosition));
  pDC->SetBkMode(TRANSPARENT);
}

// Normal bars keep 5 pixels free above and below, pop-ups 1 pixel all round; other types, or no
// bar, get no border.
CRect CGroupViewGradientTheme::GetCommandBarBorders(CXTPCommandBar* pBar) {
  if (pBar && pBar->GetType() == xtpBarTypePopup) return CRect(1, 1, 1, 1);
  if (pBar && pBar->GetType() == xtpBarTypeNormal) return CRect(0, 5, 0, 5);
  return CRect(0, 0, 0, 0);
}

// ---- The trade panes' docking theme --------------------------------------------------------------

namespace {

// The vertical text font of the trade panes: the system's message font in the toolkit's vertical
// face, 12 pixels, turned to run downwards. FALSE without the system's metrics.
BOOL VerticalCaptionFont(LOGFONT* pFont) {
  NONCLIENTMETRICSA ncm = {};
  ncm.cbSize = sizeof(ncm);
  if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) return FALSE;
  LOGFONT lf = ncm.lfMessageFont;
  const CString face = CXTPTabPaintManager::GetVerticalFontName();
  // At most LF_FACESIZE - 1 characters are copied, which leaves room for the terminating zero.
  const int n = std::min<int>(face.GetLength(), LF_FACESIZE - 1);
  for (int i = 0; i < n; ++i) lf.lfFaceName[i] = face[i];
  lf.lfFaceName[n] = '\0';
  // A negative height asks for the height of the characters, not of the whole cell.
  lf.lfHeight = -12;
  // Angles are in tenths of a degree, counter-clockwise, so 2700 is 270 degrees: text running
  // down.
  lf.lfEscapement = 2700;
  lf.lfOrientation = 900;
  *pFont = lf;
  return TRUE;
}

}  // namespace

// Each pair of fonts is replaced only after the system has delivered its metrics; if the query
// fails, the fonts the base class made stay in use. The old font is deleted before a new one is
// created in the same object, or its handle would leak.
void CVerticalTabPaintManager::RefreshMetrics() {
  CXTPTabPaintManager::RefreshMetrics();
  if (m_bUseOwnFont) {
    LOGFONT icon = {};
    if (::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0)) {
      m_fntNormal.DeleteObject();
      m_fntNormal.CreateFontIndirect(&icon);
      icon.lfWeight = FW_BOLD;
      m_fntBold.DeleteObject();
      m_fntBold.CreateFontIndirect(&icon);
    }
  }
  LOGFONT lf = {};
  if (VerticalCaptionFont(&lf)) {
    m_fntVerticalNormal.DeleteObject();
    m_fntVerticalNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntVerticalBold.DeleteObject();
    m_fntVerticalBold.CreateFontIndirect(&lf);
  }
  SetColor(GetColor());
}

CTradePaneDockingTheme::CTradePaneDockingTheme() {
  // Must come before RefreshMetrics, which uses the tab paint manager without testing it for null.
  SetTabPaintManager(new CVerticalTabPaintManager);
  CTradePaneDockingTheme::RefreshMetrics();
}

// The base refresh comes first, as it may reset the values set below. Without the system's metrics
// the vertical caption font is left as the base has it.
void CTradePaneDockingTheme::RefreshMetrics() {
  CXTPDockingPaneOffice2003Theme::RefreshMetrics();
  // The trade panes' captions are 18 pixels high.
  m_nCaptionHeight = 18;
  CXTPTabPaintManager* tabs = GetTabPaintManager();
  tabs->SetAppearance(6);
  tabs->SetColor(32);
  tabs->SetLayout(1);
  // The captions of panes docked on a side run downwards, in the vertical tabs' font; the
  // straight captions keep the platform's.
  LOGFONT lf = {};
  if (VerticalCaptionFont(&lf)) {
    m_fntVerticalCaption.DeleteObject();
    m_fntVerticalCaption.CreateFontIndirect(&lf);
  }
}

// The base class draws the button first; only the service page button with a non-empty rectangle
// then gets a face and a glyph on top.
void CTradePaneDockingTheme::DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrGlyph) {
  CXTPDockingPaneOffice2003Theme::DrawCaptionButton(pDC, pButton, clrGlyph);
  if (!pDC || !pButton || pButton->nID != kServicePageButton || pButton->rc.IsRectEmpty()) return;
  CRect rc = pButton->rc;
  // A button stretched along a tall caption is cut to a piece around its middle. With a button
  // size of 14, a rectangle from 0 to 30 becomes 7 to 23.
  if (rc.Height() > m_nCaptionButtonSize) {
    const int mid = rc.CenterPoint().y, h = m_nCaptionButtonSize + 2;
    rc.top = mid - h / 2;
    rc.bottom = rc.top + h;
  }
  COLORREF face = CLR_NONE;
  // A push wins over the highlight and uses the normal colour if no pushed one is set. If the
  // chosen colour is CLR_NONE, only the chevron is drawn.
  if (pButton->bPushed) face = m_clrButtonPushed != CLR_NONE ? m_clrButtonPushed : m_clrButtonNormal;
  else if (pButton->bHighlighted) face = m_clrButtonHighlighted;
  if (face != CLR_NONE) {
    CBrush brush(face);
    CPen pen(PS_SOLID, 1, GetXtremeColor(43));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 6, 6);
    // The old brush and pen go back before the local ones are destroyed, since GDI does not delete
    // an object that is still selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }
  // A small chevron pointing right, drawn twice a pixel apart just left of the centre.
  CPen glyph(PS_SOLID, 1, clrGlyph);
  CPen* oldPen = pDC->SelectObject(&glyph);
  const CPoint c = rc.CenterPoint();
  for (int dx = 0; dx < 2; ++dx) {
    const int x = c.x - 3 + dx, y = c.y;
    // A closed outline. For a centre of (20, 10) the first pass has its points at (17, 10) and
    // (18, 10) and its arms reaching back to x 14; the second pass lies one pixel further right.
    const POINT pts[7] = {{x - 3, y - 3}, {x, y}, {x - 3, y + 3}, {x - 2, y + 3}, {x + 1, y}, {x - 2, y - 3}, {x - 3, y - 3}};
    pDC->Polyline(pts, 7);
    pDC->SetPixelV(x - 3, y + 3, clrGlyph);
  }
  pDC->SelectObject(oldPen);
}

// Labels, items whose collection is drawn by the gallery, and items without a bar go to the base
// class. The others show their picture, or their caption when there is no picture to show.
void CIconGalleryItem::Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                            BOOL bPressed, BOOL bChecked) {
  CXTPCommandBar* bar = pGallery ? pGallery->GetParent() : nullptr;
  CXTPControlGalleryItems* items = pGallery ? pGallery->GetItems() : nullptr;
  if (!bar || IsLabel() || (items && items->m_bDrawByGallery)) {
    CXTPControlGalleryItem::Draw(pDC, pGallery, rcItem, bEnabled, bSelected, bPressed, bChecked);
    return;
  }
  CXTPPaintManager* pm = bar->GetPaintManager();
  CXTPImageManager* images = bar->GetCommandBars() ? bar->GetCommandBars()->GetImageManager() : nullptr;
  const UINT image = static_cast<UINT>(GetImageId());
  // The sign is tested on the original number, because a negative id cast to UINT would turn into
  // a large positive one.
  if (images && GetImageId() > 0 && images->HasIcon(image)) {
    pm->DrawRectangle(pDC, rcItem, bSelected, bPressed, bEnabled, bChecked, FALSE, 1, 5);
    const CSize icon = images->GetIconSize(image, CSize(0, 0));
    const CPoint at(rcItem.CenterPoint().x - icon.cx / 2, rcItem.CenterPoint().y - icon.cy / 2);
    // Disabled is tested before selected, so the pointer does not light up a disabled item.
    images->DrawIcon(pDC, image, at, CSize(0, 0), !bEnabled ? xtpImageDisabled : bSelected ? xtpImageHot : xtpImageNormal);
    return;
  }
  CRect face = rcItem;
  // The caption's face is 2 pixels smaller on each side, while a picture's background fills the
  // whole cell.
  face.DeflateRect(2, 2);
  pm->DrawRectangle(pDC, face, bSelected, bPressed, bEnabled, bChecked, FALSE, 1, 5);
  CFont* old = pDC->SelectObject(pm->GetRegularFont());
  pDC->SetBkMode(TRANSPARENT);
  // Takes the same state flags and the same last two numbers as the face above, so that text and
  // background come from the same case.
  pDC->SetTextColor(pm->GetRectangleTextColor(bSelected, bPressed, bEnabled, bChecked, FALSE, 1, 5));
  // DT_NOPREFIX shows an ampersand as it is, unlike the toolbar captions, where it marks the
  // mnemonic.
  pDC->DrawText(GetCaption(), face, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  pDC->SelectObject(old);
}
