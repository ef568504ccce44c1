/*
 * Draws and measures the command bars and their controls in the colours and fonts of one current
 * theme object. That object lives in Current(), is made on first use and is replaced whole by
 * SetTheme or SetCustomTheme, so a pointer from XTPPaintManager() is good only until the next
 * change. RefreshMetrics sets the colours, fonts and text height that the drawing methods read.
 * The control drawing methods serve both layout and painting: with bDraw FALSE they only return
 * the size, so both passes use the same arithmetic.
 */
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
// A static inside a function is built on first use, so code running during program start can
// already ask for the theme.
std::unique_ptr<CXTPPaintManager>& Current() {
  static std::unique_ptr<CXTPPaintManager> p;
  return p;
}
}  // namespace

// A call from a constructor runs this class's version even while a derived theme is being built,
// so a theme with colours of its own must refresh again in its own constructor.
CXTPPaintManager::CXTPPaintManager() { RefreshMetrics(); }
CXTPPaintManager::~CXTPPaintManager() = default;

CXTPPaintManager* CXTPPaintManager::XTPPaintManager() {
  if (!Current()) Current().reset(new CXTPPaintManager);
  return Current().get();
}

// Deletes the former manager along with any settings made on it, such as a font height.
void CXTPPaintManager::SetTheme(XTPPaintTheme paintTheme) {
  if (paintTheme == xtpThemeRibbon) Current().reset(new CXTPRibbonTheme);
  else if (paintTheme == xtpThemeOffice2007) Current().reset(new CXTPOffice2007Theme);
  else Current().reset(new CXTPPaintManager);
  Current()->m_themeCurrent = paintTheme;
  // The constructor refreshed before the theme was stored. For Office 2003 the object is a plain
  // paint manager, and only this second pass reaches that theme's colours.
  Current()->RefreshMetrics();
}

// Takes ownership, so pTheme must come from new and must not be deleted by the caller. Setting the
// current theme again is ignored, as the reset would delete the very object being set.
void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* pTheme) {
  if (!pTheme || pTheme == Current().get()) return;
  Current().reset(pTheme);
  // A subclass of one of our themes keeps its theme; a paint manager of the program's own is custom.
  if (pTheme->m_themeCurrent == xtpThemeOffice2000) pTheme->m_themeCurrent = xtpThemeCustom;
}

CXTPOffice2007Theme::CXTPOffice2007Theme() {
  m_themeCurrent = xtpThemeOffice2007;
  // Named with its class to show that no further derived version runs from here.
  CXTPOffice2007Theme::RefreshMetrics();
}

void CXTPOffice2007Theme::RefreshMetrics() {
  // Must come first: it resets every colour, and the lines below then replace those this theme has
  // of its own. The text colours, fonts and text height stay as set there.
  CXTPPaintManager::RefreshMetrics();
  // The colour set the theme's INI file names; aqua when it names none of the others.
  CString ini = m_strIniFileName;
  // Works on a copy, so upper or lower case in the name makes no difference and the stored name
  // keeps its spelling. BLACK is looked for first and wins if the name holds both words.
  ini.MakeUpper();
  if (ini.Find("BLACK") >= 0) {
    m_clrBarFace = RGB(0xD4, 0xD4, 0xD4);
    m_clrMenuBarFace = RGB(0x53, 0x53, 0x53);
    m_clrBarBorder = RGB(0x76, 0x76, 0x76);
    m_clrPopupGripper = RGB(0xE4, 0xE4, 0xE4);
  } else if (ini.Find("BLUE") >= 0) {
    m_clrBarFace = RGB(0xC4, 0xDB, 0xF9);
    m_clrMenuBarFace = RGB(0xBF, 0xDB, 0xFF);
    m_clrBarBorder = RGB(0x8D, 0xB2, 0xE3);
    m_clrPopupGripper = RGB(0xE9, 0xEE, 0xF6);
  } else {
    m_clrBarFace = RGB(0xDD, 0xE7, 0xEE);
    m_clrMenuBarFace = RGB(0xD1, 0xDE, 0xE8);
    m_clrBarBorder = RGB(0x9E, 0xB3, 0xC6);
    m_clrPopupGripper = RGB(0xE9, 0xEE, 0xEE);
  }
  m_clrPopupFace = RGB(0xFA, 0xFA, 0xFA);
  m_clrHighlight = RGB(0xFF, 0xE7, 0xA2);
  m_clrHighlightBorder = RGB(0xFF, 0xBD, 0x69);
  m_clrPressed = RGB(0xFB, 0x9C, 0x4C);
  m_clrChecked = RGB(0xFF, 0xD5, 0x8C);
}

// Only stores the two values; the colours follow the new name at the next RefreshMetrics. A null
// name is stored as empty.
void CXTPOffice2007Theme::SetImageHandle(HMODULE hResource, LPCTSTR lpszIniFileName) {
  m_hImageModule = hResource;
  m_strIniFileName = lpszIniFileName ? lpszIniFileName : "";
}

// The base constructor has already set the Office 2007 colours, so only the theme's identity
// changes.
CXTPRibbonTheme::CXTPRibbonTheme() { m_themeCurrent = xtpThemeRibbon; }

// A pop-up answers with its own rectangle, other bars with their window's client area. No bar, or
// a bar without a window, gives an empty rectangle.
CRect CXTPPaintManager::GetBarClientRect(CXTPCommandBar* pBar) {
  CRect rc(0, 0, 0, 0);
  if (!pBar) return rc;
  if (auto* popup = dynamic_cast<CXTPPopupBar*>(pBar)) return popup->GetPopupRect();
  if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rc);
  return rc;
}

// Fills rc except where rcExclude overlaps it, so that part is never painted over and doesn't
// flicker.
void CXTPPaintManager::FillIntersectRect(CDC* pDC, CRect rc, CRect rcExclude, COLORREF clr) {
  if (!pDC) return;
  CRect cut;
  // Nothing in common means nothing to spare, and the whole rectangle is filled.
  if (!cut.IntersectRect(rc, rcExclude)) {
    pDC->FillSolidRect(rc, clr);
    return;
  }
  // The bands above, below, left and right of the cut.
  pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, cut.top), clr);
  // For rc (0, 0, 100, 50) and a cut of (20, 10, 60, 30) the bands are (0, 0, 100, 10), (0, 30,
  // 100, 50), (0, 10, 20, 30) and (60, 10, 100, 30). The side bands span only the cut's height, so
  // no pixel is filled twice.
  pDC->FillSolidRect(CRect(rc.left, cut.bottom, rc.right, rc.bottom), clr);
  pDC->FillSolidRect(CRect(rc.left, cut.top, cut.left, cut.bottom), clr);
  pDC->FillSolidRect(CRect(cut.right, cut.top, rc.right, cut.bottom), clr);
}

// The one shared object, built on the first call; callers must not delete it.
CXTPColorManager* XTPColorManager() {
  static CXTPColorManager manager;
  return &manager;
}

COLORREF GetXtremeColor(UINT nIndex) {
  // Low indexes are the system's colours and don't depend on the theme; from 30 on the current
  // paint manager answers, and is made if there is none.
  if (nIndex < 30) return ::GetSysColor(static_cast<int>(nIndex));
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  switch (nIndex) {
    case 30: return pm->m_clrPopupFace;           // a pop-up bar's face
    case 43: return pm->m_clrBarBorder;           // borders of bars and pop-ups
    case 44: return pm->m_clrPopupText;           // pop-up rows
    case 45: return pm->m_clrHighlightText;       // a highlighted or checked control
    case 46: return pm->m_clrBarText;             // bar controls
    case 47: return pm->m_clrPressedText;         // a pressed control
    case 55: return pm->m_clrBarFace;             // a grip band
    case 31: case 32: case 33: return pm->m_clrBarFace;
    case 34: case 35: return pm->m_clrHighlight;  // hot controls
    case 36: return pm->m_clrPressed;
    case 37: return pm->m_clrChecked;
    case 38: return pm->m_clrHighlightBorder;
    case 39: case 40: return pm->m_clrDisabledText;
    case 41: return pm->m_clrPopupGripper;
    default: return pm->m_clrBarFace;
  }
}

// Deletes the current manager. A later XTPPaintManager() starts again with a plain one, whatever
// theme was set before.
void CXTPPaintManager::Done() { Current().reset(); }

// Sets the defaults first, then lets the switch replace what a theme changes, so repeated calls
// leave nothing behind from an earlier theme.
void CXTPPaintManager::RefreshMetrics() {
  m_clrBarFace = RGB(0xF3, 0xF3, 0xF3);
  m_clrBarBorder = RGB(0xC8, 0xC8, 0xC8);
  m_clrBarText = ::GetSysColor(COLOR_BTNTEXT);
  m_clrDisabledText = RGB(0x9A, 0x9A, 0x9A);
  m_clrHighlight = RGB(0xD5, 0xE6, 0xF7);
  m_clrHighlightBorder = RGB(0x7A, 0xA7, 0xD9);
  m_clrPressed = RGB(0xB5, 0xD2, 0xF0);
  m_clrChecked = RGB(0xE1, 0xEC, 0xF8);
  // Copied from the bar face at this point; a theme that changes the bar face below has to set the
  // menu bar's too.
  m_clrMenuBarFace = m_clrBarFace;
  m_clrPopupFace = RGB(0xFC, 0xFC, 0xFC);
  m_clrPopupGripper = RGB(0xEE, 0xEE, 0xEE);
  switch (m_themeCurrent) {
    case xtpThemeOfficeXP:
    case xtpThemeNativeWinXP:
      m_clrBarFace = m_clrMenuBarFace = RGB(0xEF, 0xED, 0xE6);
      m_clrBarBorder = RGB(0xA6, 0xA3, 0x9B);
      m_clrHighlight = RGB(0xC1, 0xD2, 0xEE);
      m_clrHighlightBorder = RGB(0x31, 0x6A, 0xC5);
      m_clrPressed = RGB(0x98, 0xB5, 0xE2);
      m_clrChecked = RGB(0xE1, 0xE6, 0xF0);
      m_clrPopupFace = RGB(0xFF, 0xFF, 0xFF);
      m_clrPopupGripper = RGB(0xEF, 0xED, 0xE6);
      break;
    case xtpThemeOffice2003:
      m_clrBarFace = RGB(0xC4, 0xDA, 0xFA);
      m_clrMenuBarFace = RGB(0x9E, 0xBE, 0xF5);
      m_clrBarBorder = RGB(0x3B, 0x61, 0x9C);
      m_clrHighlight = RGB(0xFF, 0xEE, 0xC2);
      m_clrHighlightBorder = RGB(0x00, 0x00, 0x80);
      m_clrPressed = RGB(0xFE, 0x80, 0x3E);
      m_clrChecked = RGB(0xFF, 0xC0, 0x6F);
      m_clrPopupFace = RGB(0xF6, 0xF6, 0xF6);
      m_clrPopupGripper = RGB(0xC4, 0xDA, 0xFA);
      break;
    default:
      break;
  }
  // After the switch, so that each of these follows the final bar text colour.
  m_clrPopupText = m_clrHighlightText = m_clrPressedText = m_clrBarText;
  LOGFONT lf = {};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // The old font is released before a new one is attached to the same object, since this method
  // runs more than once on a manager.
  m_fontRegular.DeleteObject();
  m_fontRegular.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontRegularBold.DeleteObject();
  m_fontRegularBold.CreateFontIndirect(&lf);
  // The row height is measured with the regular font on the screen, which needs that font
  // selected; the previous one goes back before the DC is released.
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, m_fontRegular.GetSafeHandle());
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(screen, &tm);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  m_nTextHeight = tm.tmHeight;
}

// Rebuilds both fonts from the present regular one with only the height changed. RefreshMetrics
// starts again from the stock GUI font, so the height has to be set after the theme is chosen.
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

// Gives the caption as it appears on screen, for measuring: "Save && E&xit" becomes "Save & Exit".
// A lone ampersand at the end is dropped.
CString CXTPPaintManager::StripMnemonics(CString strClear) {
  CString out;
  for (int i = 0; i < strClear.GetLength(); ++i) {
    char c = strClear[i];
    if (c == '&') {
      if (i + 1 < strClear.GetLength() && strClear[i + 1] == '&') {
        out += '&';
        // Steps over the second ampersand, which would otherwise be read as the mark of the next
        // letter.
        ++i;
      }
      continue;
    }
    out += c;
  }
  return out;
}

// The result is four border widths held in a CRect, not a rectangle.
CRect CXTPPaintManager::GetCommandBarBorders(CXTPCommandBar* pBar) {
  if (pBar && pBar->GetType() == xtpBarTypePopup) return CRect(1, 1, 1, 1);
  // A docked toolbar starts with its gripper, the handle that drags it along its row or away.
  if (pBar && pBar->GetType() == xtpBarTypeNormal) {
    // The gripper takes room at the left of a horizontal bar and at the top of a vertical one. A
    // toolbar in any other position has none and gets the plain borders.
    if (pBar->GetPosition() == xtpBarTop || pBar->GetPosition() == xtpBarBottom) return CRect(2 + kGripperSize, 2, 2, 2);
    if (pBar->GetPosition() == xtpBarLeft || pBar->GetPosition() == xtpBarRight) return CRect(2, 2 + kGripperSize, 2, 2);
  }
  return CRect(2, 2, 2, 2);
}

// Paints the background only and needs a bar, as pBar is used without a check. Controls are drawn
// over it afterwards.
void CXTPPaintManager::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  CRect rc = GetBarClientRect(pBar);
  if (pBar->GetType() == xtpBarTypePopup) {
    // A pop-up: its face, the gripper column its rows' pictures stand in, and its border.
    pDC->FillSolidRect(rc, m_clrPopupFace);
    // Starts one pixel in and is two pixels shorter than the bar, leaving room for the border
    // drawn next.
    pDC->FillSolidRect(rc.left + 1, rc.top + 1, GetPopupBarGripperWidth(pBar) + 2, rc.Height() - 2, m_clrPopupGripper);
    pDC->Draw3dRect(rc, m_clrBarBorder, m_clrBarBorder);
    return;
  }
  pDC->FillSolidRect(rc, pBar->GetType() == xtpBarTypeMenuBar ? m_clrMenuBarFace : m_clrBarFace);
  // A line along the bottom edge sets toolbars off from what lies below; the menu bar goes
  // without.
  if (pBar->GetType() != xtpBarTypeMenuBar) pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_clrBarBorder);
  if (pBar->GetType() != xtpBarTypeNormal) return;
  // The gripper: a line of dots across the bar's start.
  const BOOL horizontal = pBar->GetPosition() == xtpBarTop || pBar->GetPosition() == xtpBarBottom;
  if (!horizontal && pBar->GetPosition() != xtpBarLeft && pBar->GetPosition() != xtpBarRight) return;
  // Dots of 2 pixels stand every 4, with 4 kept free at both ends. A bar 26 high has them at 4, 8,
  // 12, 16 and 20, the last ending exactly at the limit of 22.
  if (horizontal)
    for (int y = rc.top + 4; y + 2 <= rc.bottom - 4; y += 4) pDC->FillSolidRect(rc.left + 4, y, 2, 2, m_clrBarBorder);
  else
    for (int x = rc.left + 4; x + 2 <= rc.right - 4; x += 4) pDC->FillSolidRect(x, rc.top + 4, 2, 2, m_clrBarBorder);
}

void CXTPPaintManager::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                     BOOL bPopuped, int, int) {
  if (!bEnabled) return;
  // Pressed or open outranks selected, and selected outranks checked, so a checked button under
  // the pointer shows the highlight.
  COLORREF fill = bPressed || bPopuped ? m_clrPressed : bSelected ? m_clrHighlight : bChecked ? m_clrChecked : CLR_NONE;
  // An idle control gets neither face nor frame; the bar's background shows through.
  if (fill == CLR_NONE) return;
  pDC->FillSolidRect(rc, fill);
  pDC->Draw3dRect(rc, m_clrHighlightBorder, m_clrHighlightBorder);
}

COLORREF CXTPPaintManager::GetRectangleTextColor(BOOL, BOOL, BOOL bEnabled, BOOL, BOOL, int, int) {
  // Only the enabled state decides here; the other arguments make no difference.
  return bEnabled ? m_clrBarText : m_clrDisabledText;
}

// Disabled comes before everything else, so a checked but disabled control asks for the disabled
// picture. A pressed control shares the checked one.
XTPImageState CXTPPaintManager::GetControlImageState(CXTPControl* c) {
  if (!c->GetEnabled()) return xtpImageDisabled;
  if (c->GetChecked() || c->GetPressed()) return xtpImageChecked;
  return c->GetSelected() ? xtpImageHot : xtpImageNormal;
}

// The bar's own size is taken first, then that of the image manager's first set, then 16 x 16. A
// size with either side at 0 or less counts as not set.
CSize CXTPPaintManager::GetBarIconSize(CXTPCommandBar* bar) {
  CSize size = bar ? bar->GetIconSize() : CSize(0, 0);
  CXTPImageManager* images = bar && bar->GetCommandBars() ? bar->GetCommandBars()->GetImageManager() : nullptr;
  if ((size.cx <= 0 || size.cy <= 0) && images) size = images->GetIconSize();
  if (size.cx <= 0 || size.cy <= 0) size = CSize(16, 16);
  return size;
}

CSize CXTPPaintManager::DrawControlEntry(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
  CXTPCommandBar* bar = pControl->GetParent();
  // Rows of a pop-up share columns and need their own layout; everything else, even a control
  // without a bar, is laid out as a toolbar button.
  if (bar && bar->GetType() == xtpBarTypePopup) return DrawControlPopupParent(pDC, pControl, bDraw);
  return DrawControlToolBarParent(pDC, pControl, bDraw);
}

CSize CXTPPaintManager::DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
  CXTPCommandBar* bar = pControl->GetParent();
  BOOL menu = bar && bar->GetType() == xtpBarTypeMenuBar;
  CXTPImageManager* images = bar && bar->GetCommandBars() ? bar->GetCommandBars()->GetImageManager() : nullptr;
  const UINT iconId = static_cast<UINT>(pControl->GetIconId());
  const BOOL hasIcon = images && pControl->GetIconId() > 0 && images->HasIcon(iconId);
  // The control's own style wins; an automatic one takes the bar's default.
  XTPButtonStyle style = pControl->GetStyle() != xtpButtonAutomatic ? pControl->GetStyle()
                         : bar ? bar->GetDefaultButtonStyle() : xtpButtonAutomatic;
  BOOL showIcon = hasIcon && !menu && style != xtpButtonCaption;
  // Text is also shown when there is no picture to show, so a button is never left blank for want
  // of an icon.
  BOOL showText = menu || !showIcon || style == xtpButtonCaption || style == xtpButtonIconAndCaption || (bar && bar->IsTextBelowIcons());
  CFont* old = pDC->SelectObject(&m_fontRegular);
  CString caption = StripMnemonics(pControl->GetCaption());
  CSize text = showText ? pDC->GetTextExtent(caption) : CSize(0, 0);
  CSize iconSize = showIcon ? images->GetIconSize(iconId, GetBarIconSize(bar)) : CSize(0, 0);
  // With a text height of 13 and a 16 x 16 icon the height is the larger of 21 and 22. An icon
  // with a caption 40 wide makes the width 16 + 7 + 40 + 12 = 75.
  int h = std::max<int>(m_nTextHeight + 8, showIcon ? iconSize.cy + 6 : 0);
  int w = (showIcon ? iconSize.cx + 7 : 0) + (showText ? text.cx + (menu ? 16 : 12) : 0);
  if (bar && bar->IsTextBelowIcons() && showIcon) {
    // With the text below, the wider of the two sets the width and the heights add up: the same
    // button becomes 48 wide and 39 high.
    w = std::max<int>(iconSize.cx + 7, text.cx + 8);
    h = iconSize.cy + m_nTextHeight + 10;
  }
  // A bar's button size is the least size of its buttons.
  if (bar && !menu && pControl->GetType() == xtpControlButton) {
    const CSize least = bar->GetButtonSize();
    // Each side is raised only if the bar sets it, and a button needing more keeps its own size.
    if (least.cx > 0) w = std::max<int>(w, least.cx);
    if (least.cy > 0) h = std::max<int>(h, least.cy);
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
    // Contents centred in a button made wider than they need.
    const int natural = (showIcon ? iconSize.cx + 7 : 0) + (showText ? text.cx + 12 : 0);
    const BOOL sized = bar && !menu && bar->GetButtonSize().cx > 0 && !bar->IsTextBelowIcons();
    // Half the spare width goes to the left. A button 100 wide whose contents need 75 starts them
    // 12 pixels further in, at 16 from its edge.
    int x = rc.left + 4 + (sized && rc.Width() > natural ? (rc.Width() - natural) / 2 : 0);
    if (showIcon) {
      // With the text below, the icon sits at the top and is centred across; otherwise it is
      // centred down the height at the running x.
      int iy = bar && bar->IsTextBelowIcons() ? rc.top + 3 : rc.top + (rc.Height() - iconSize.cy) / 2;
      int ix = bar && bar->IsTextBelowIcons() ? rc.left + (rc.Width() - iconSize.cx) / 2 : x;
      images->DrawIcon(pDC, iconId, CPoint(ix, iy), iconSize, GetControlImageState(pControl));
      x += iconSize.cx + 3;
    }
    if (showText) {
      CRect rcText(x, rc.top, rc.right - 2, rc.bottom);
      UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (menu ? DT_CENTER : DT_LEFT);
      if (bar && bar->IsTextBelowIcons() && showIcon) {
        rcText = CRect(rc.left, rc.bottom - m_nTextHeight - 4, rc.right, rc.bottom - 2);
        fmt = DT_SINGLELINE | DT_CENTER | DT_END_ELLIPSIS;
      }
      // Widened back to the button's left edge so that a menu title is centred in the whole
      // button.
      if (menu) rcText.left = rc.left;
      // The caption goes in with its ampersands, which DrawText turns into underlined letters; the
      // measured width came from the stripped text.
      pDC->DrawText(pControl->GetCaption(), rcText, fmt);
    }
  }
  // Puts the caller's font back, so the theme's font isn't left selected when RefreshMetrics or
  // SetFontHeight deletes it.
  pDC->SelectObject(old);
  return CSize(w, h);
}

namespace {
// The picture a pop-up row shows, (0, 0) for none.
CSize PopupRowIconSize(CXTPControl* c, CXTPImageManager* images, CSize barIconSize) {
  const UINT id = static_cast<UINT>(c->GetIconId());
  // A row without a picture, or one that shows its caption only, claims no width in the picture
  // column.
  if (!images || c->GetIconId() <= 0 || c->GetStyle() == xtpButtonCaption || !images->HasIcon(id)) return CSize(0, 0);
  return images->GetIconSize(id, barIconSize);
}
}  // namespace

CSize CXTPPaintManager::DrawControlPopupParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) {
  auto* bar = dynamic_cast<CXTPPopupBar*>(pControl->GetParent());
  CXTPImageManager* images = bar && bar->GetCommandBars() ? bar->GetCommandBars()->GetImageManager() : nullptr;
  const CSize iconSize = PopupRowIconSize(pControl, images, GetBarIconSize(bar));
  const BOOL showIcon = iconSize.cx > 0;
  // One picture column for the whole pop-up: its widest picture sets where every row's text
  // starts, so a row without a picture lines up with the rest.
  int gutter = std::max<int>(GetPopupBarGripperWidth(bar), iconSize.cx + 6);
  // Every row scans its siblings, so all arrive at the same width: with pictures 16 and 24 wide
  // the column is at least 30, even for the row with the smaller one.
  if (bar)
    for (int i = 0; i < bar->GetControlCount(); ++i)
      if (CXTPControl* other = bar->GetControl(i); other != nullptr && other != pControl)
        gutter = std::max<int>(gutter, PopupRowIconSize(other, images, GetBarIconSize(bar)).cx + 6);
  const CString key = bar ? bar->GetKeyText(pControl) : CString();
  const XTPControlType type = pControl->GetType();
  const BOOL submenu = type == xtpControlPopup || type == xtpControlButtonPopup || type == xtpControlSplitButtonPopup;
  CFont* old = pDC->SelectObject(&m_fontRegular);
  const CSize text = pDC->GetTextExtent(StripMnemonics(pControl->GetCaption()));
  const CSize keySize = key.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(key);
  // Every row reserves the arrow column, with or without a submenu, so the shortcut texts end at
  // the same place. The 24 pixels keep a shortcut clear of the caption.
  const int w = gutter + kPopupTextGap + text.cx + (key.IsEmpty() ? 0 : 24 + keySize.cx) + kPopupArrowColumn;
  const int h = std::max<int>(m_nTextHeight + 8, showIcon ? iconSize.cy + 6 : 0);
  if (bDraw) {
    const CRect rc = pControl->GetRect();
    const BOOL enabled = pControl->GetEnabled(), selected = pControl->GetSelected(), checked = pControl->GetChecked();
    pDC->FillSolidRect(rc, m_clrPopupFace);
    pDC->FillSolidRect(rc.left, rc.top, gutter, rc.Height(), m_clrPopupGripper);
    // A selected row that is disabled gets the frame but no fill, so the keyboard position still
    // shows.
    if (selected) {
      CRect hot = rc;
      hot.DeflateRect(1, 0);
      if (enabled) pDC->FillSolidRect(hot, m_clrHighlight);
      pDC->Draw3dRect(hot, m_clrHighlightBorder, m_clrHighlightBorder);
    }
    const CRect column(rc.left, rc.top, rc.left + gutter, rc.bottom);
    const COLORREF ink = !enabled ? m_clrDisabledText : selected ? m_clrHighlightText : m_clrPopupText;
    // The box is at least 14 + 4 = 18 pixels each way. In a column 22 wide starting at 0 it runs
    // from 2 to 20, and with a 16 pixel icon from 1 to 21.
    if (checked) {
      // A checked row: its picture (or a tick) on a framed face.
      CRect box(column.CenterPoint().x - std::max<int>(iconSize.cx, 14) / 2 - 2,
                column.CenterPoint().y - std::max<int>(iconSize.cy, 14) / 2 - 2, 0, 0);
      box.right = box.left + std::max<int>(iconSize.cx, 14) + 4;
      box.bottom = box.top + std::max<int>(iconSize.cy, 14) + 4;
      pDC->FillSolidRect(box, m_clrChecked);
      pDC->Draw3dRect(box, m_clrHighlightBorder, m_clrHighlightBorder);
      if (!showIcon) {
        const CPoint c = box.CenterPoint();
        // Two strokes make the tick: 3 pixels down to the right, then 5 up to the right. The
        // second pass, one pixel lower, doubles their thickness.
        for (int d = 0; d < 2; ++d) {
          for (int i = 0; i < 3; ++i) pDC->SetPixelV(c.x - 4 + i, c.y - 1 + i + d, ink);
          for (int i = 0; i < 5; ++i) pDC->SetPixelV(c.x - 1 + i, c.y + 1 - i + d, ink);
        }
      }
    }
    if (showIcon)
      images->DrawIcon(pDC, static_cast<UINT>(pControl->GetIconId()), CPoint(column.left + (column.Width() - iconSize.cx) / 2, rc.top + (rc.Height() - iconSize.cy) / 2),
                       iconSize, GetControlImageState(pControl));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(ink);
    CRect rcText(column.right + kPopupTextGap, rc.top, rc.right - kPopupArrowColumn, rc.bottom);
    pDC->DrawText(pControl->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // Shares the caption's rectangle but is aligned right, and DT_NOPREFIX keeps an ampersand in
    // the key text as it is.
    if (!key.IsEmpty()) pDC->DrawText(key, rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    if (submenu) {
      // A small triangle pointing right: the row opens a menu of its own.
      const int cx = rc.right - kPopupArrowColumn / 2 - 1, cy = rc.top + rc.Height() / 2;
      // Four one-pixel columns of height 7, 5, 3 and 1, each starting one pixel lower, form the
      // triangle.
      for (int col = 0; col < 4; ++col) pDC->FillSolidRect(cx - 2 + col, cy - 3 + col, 1, 7 - 2 * col, ink);
    }
  }
  // Reached when measuring as well as drawing, because the font was selected for both.
  pDC->SelectObject(old);
  return CSize(w, h);
}

void CXTPPaintManager::DrawPopupBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CRect rc) {
  const int gutter = GetPopupBarGripperWidth(pBar);
  pDC->FillSolidRect(rc, m_clrPopupFace);
  pDC->FillSolidRect(rc.left, rc.top, gutter, rc.Height(), m_clrPopupGripper);
  // The line leaves the picture column free and stops 2 pixels short of the right edge: with a row
  // 120 wide and a column of 22 it starts at 26 and is 92 long.
  pDC->FillSolidRect(rc.left + gutter + 4, rc.top + rc.Height() / 2, rc.Width() - gutter - 6, 1, m_clrBarBorder);
}

void CXTPPaintManager::DrawExpandButton(CDC* pDC, CXTPCommandBar* pBar, CRect rc, BOOL bSelected, BOOL bPressed) {
  // An empty rectangle means there is no button to show, and nothing is drawn.
  if (rc.IsRectEmpty()) return;
  DrawRectangle(pDC, rc, bSelected, bPressed, TRUE, FALSE, FALSE, pBar ? pBar->GetType() : 0, pBar ? pBar->GetPosition() : 0);
  const COLORREF ink = GetRectangleTextColor(bSelected, bPressed, TRUE, FALSE, FALSE, pBar ? pBar->GetType() : 0,
                                             pBar ? pBar->GetPosition() : 0);
  // A bar over a small triangle pointing down: more controls below.
  const int cx = rc.left + rc.Width() / 2, y = rc.bottom - 10;
  pDC->FillSolidRect(cx - 2, y, 5, 1, ink);
  // Rows of 5, 3 and 1 pixels, each one further in, narrow to the triangle's point.
  for (int row = 0; row < 3; ++row) pDC->FillSolidRect(cx - 2 + row, y + 3 + row, 5 - 2 * row, 1, ink);
}

// Uses the system's window colour, so lists look like the system's own under every theme.
void CXTPPaintManager::FillListBox(CDC* pDC, CRect rc) { pDC->FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW)); }

CSize CXTPPaintManager::DrawListBoxControl(CDC* pDC, CXTPControl* pButton, CRect rcItem, BOOL bSelected, BOOL bDraw,
                                           CXTPCommandBars* pCommandBars) {
  if (!pDC || !pButton) return CSize(0, 0);
  CXTPCommandBar* bar = pButton->GetParent();
  // The caller's command bars come first; without them the images are those of the control's own
  // bar.
  if (!pCommandBars && bar) pCommandBars = bar->GetCommandBars();
  CXTPImageManager* images = pCommandBars ? pCommandBars->GetImageManager() : nullptr;
  const BOOL withIcon = pButton->GetStyle() != xtpButtonCaption;
  // Found by index in the image manager's first set alone, so rows all use that set's icon size.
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
    // The ampersands are already stripped, so DT_NOPREFIX is needed: one left over from a doubled
    // pair would otherwise be taken as a mnemonic mark.
    pDC->DrawText(caption, rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
  return size;
}
