/*
 * Draws, measures and hit-tests a row of tabs whose faces and slanted separators are cut from one
 * bitmap strip. RecalcLayout lets the base class settle which tabs are visible and then places the
 * tips. DrawTabs, HitTestTab and GetTabFaceRect walk from m_nFirstVisible, adding kSep and the
 * tab's stored width at each step; they must keep stepping alike, or clicks and tips drift away
 * from the picture. A right click builds a menu whose command goes to OnTabMenuCommand.
 */
#include "miratholm/common/controls/CToolTipTabCtrl.h"

#include <algorithm>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kSep = 10;     // separator and end columns
constexpr int kStripH = 18;  // rows of a bitmap strip
constexpr int kBack = 20, kCurrentText = 42, kOtherText = 43;
constexpr UINT kTipExtra = 47251;
constexpr UINT kTipNav[3] = {47248, 47249, 47250};  // leftmost (first) to rightmost (next)

// Whether p lies in the triangle a, b, c (edges included).
bool InTriangle(CPoint p, CPoint a, CPoint b, CPoint c) {
  // The sign tells on which side of the line p2-p3 the point p1 lies. A point is outside when its
  // three signs disagree; a zero, on an edge, disagrees with nothing. The products are 64-bit so
  // that large coordinates do not overflow.
  auto side = [](CPoint p1, CPoint p2, CPoint p3) {
    return static_cast<long long>(p1.x - p3.x) * (p2.y - p3.y) - static_cast<long long>(p2.x - p3.x) * (p1.y - p3.y);
  };
  const long long d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

}  // namespace

BEGIN_MESSAGE_MAP(CToolTipTabCtrl, CGoxTabCtrl)
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BOOL CToolTipTabCtrl::SetTabFont(CFont* font, BOOL redraw) {
  if (!font) return FALSE;
  LOGFONT lf{};
  font->GetLogFont(&lf);
  // Only the height is replaced; face, weight and the rest come from the caller's font.
  lf.lfHeight = -12;
  if (m_font.GetSafeHandle()) m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  if (redraw && m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return TRUE;
}

int CToolTipTabCtrl::GetTabTextWidth(int, BOOL, LPCSTR szLabel) {
  if (!m_hWnd || !szLabel) return 0;
  CClientDC dc(this);
  // This is the font DrawTabs selects, so a measured width fits the drawn label.
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(dc.GetSafeHdc(), szLabel, static_cast<int>(strlen(szLabel)), &size);
  if (old) dc.SelectObject(old);
  return size.cx;
}

int CToolTipTabCtrl::GetButtonStripWidth() {
  CRect c;
  if (m_hWnd) GetClientRect(&c);
  // A strip 20 pixels tall gives 4 * 20 + 1 = 81.
  return 4 * c.Height() + 1;
}

void CToolTipTabCtrl::RecalcLayout() {
  if (!m_hWnd) return;
  // The tips need the window, so they are made at the first layout that has one; if Create fails,
  // the next layout tries again.
  if (!m_bTipsMade && m_tips.Create(this)) {
    m_bTipsMade = TRUE;
    if (m_btnExtra.m_hWnd) m_tips.AddWindowTool(&m_btnExtra, LoadResString(kTipExtra));
    for (int i = 0; i < 3; ++i)
      if (m_btnNav[i].m_hWnd) m_tips.AddWindowTool(&m_btnNav[i], LoadResString(kTipNav[i]));
  }
  CGoxTabCtrl::RecalcLayout();
  // The tips sit on the tab faces, which depend on the visible range, so this must follow the base
  // layout.
  UpdateTabTips();
}

CRect CToolTipTabCtrl::GetTabFaceRect(int nTab) {
  CRect face;
  if (!m_hWnd || nTab < m_nFirstVisible || nTab >= std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount)) return face;
  CRect c;
  GetClientRect(&c);
  int x = c.left;
  // With tab 0 first and widths 30 and 40, tab 1's face starts at 10 + 30 + 10 = 50 and ends at
  // 90, or at the client edge if that comes sooner.
  for (int i = m_nFirstVisible; i < nTab; ++i) x += kSep + m_tabs[static_cast<size_t>(i)].width;
  x += kSep;
  face.SetRect(x, c.top, std::min<int>(x + m_tabs[static_cast<size_t>(nTab)].width, c.right), c.bottom);
  return face;
}

void CToolTipTabCtrl::UpdateTabTips() {
  if (!m_bTipsMade) return;
  for (int i = 0; i < m_nTabTips; ++i) m_tips.DelTool(this, kTabTipBase + static_cast<UINT>(i));
  m_nTabTips = 0;
  for (int i = 0; i < GetTabCount(); ++i) {
    CString text;
    const CRect face = GetTabFaceRect(i);
    // This counts the ids passed, not the tools added. With tips on tabs 1 and 3 of four it ends
    // at 4, so the next call clears ids 1000 to 1003, even if tabs have gone since.
    m_nTabTips = i + 1;
    if (!face.IsRectEmpty() && GetToolTipText(i, text) && !text.IsEmpty())
      m_tips.AddRectTool(this, text, face, kTabTipBase + static_cast<UINT>(i));
  }
}

BOOL CToolTipTabCtrl::BuildTabMenu(CMenu& menu) {
  BOOL any = FALSE;
  if (!menu.CreatePopupMenu()) return FALSE;
  for (int i = 0; i < GetTabCount(); ++i) {
    CString text;
    if (!GetMenuText(i, text)) continue;
    any = TRUE;
    // Commands start at 1 because TrackPopupMenu returns 0 when the menu is dismissed, and
    // OnTabMenuCommand turns that into tab -1 and refuses it.
    menu.AppendMenu(MF_STRING | (i == m_nCurSel ? MF_CHECKED : MF_UNCHECKED), 1 + static_cast<UINT_PTR>(i), text);
  }
  // On FALSE the menu is already destroyed; on TRUE the caller destroys it.
  if (!any) menu.DestroyMenu();
  return any;
}

BOOL CToolTipTabCtrl::OnTabMenuCommand(UINT nCmd) {
  const int tab = static_cast<int>(nCmd) - 1;
  if (tab < 0 || tab >= GetTabCount()) return FALSE;
  // Choosing the current tab counts as handled but sends no notice. Otherwise the selection
  // changes first, so the parent finds the new tab when it is told.
  if (tab != m_nCurSel) {
    SetCurSel(tab);
    OnTabNotify(TCN_SELCHANGE);
  }
  return TRUE;
}

void CToolTipTabCtrl::OnContextMenu(CWnd* pWnd, CPoint point) {
  CMenu menu;
  if (!BuildTabMenu(menu)) {
    CGoxTabCtrl::OnContextMenu(pWnd, point);
    return;
  }
  // TPM_RETURNCMD hands the choice back as the result, and TPM_NONOTIFY keeps the menu from
  // sending messages to the strip.
  const UINT cmd = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
  OnTabMenuCommand(cmd);
}

COLORREF CToolTipTabCtrl::SchemeColor(int id, COLORREF fallback) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  return scheme ? scheme->GetColor(id) : fallback;
}

void CToolTipTabCtrl::DrawTabs(CDC* pDC, const CRect& rect) {
  if (GetTabCount() == 0) return;
  CFont* oldFont = m_font.GetSafeHandle() ? pDC->SelectObject(&m_font) : nullptr;
  const COLORREF back = SchemeColor(kBack, m_crBack);
  pDC->FillSolidRect(&rect, back);
  HBITMAP strip = CurrentBitmap();
  if (!strip) {
    if (oldFont) pDC->SelectObject(oldFont);
    return;
  }
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  // The strip bitmap outlives this call, so it is selected out again before mem is deleted.
  HGDIOBJ oldBmp = ::SelectObject(mem.m_hDC, strip);
  const int h = rect.Height();
  auto part = [&](int x, int w, int srcX, int srcW) {
    // Widths reach zero or less once the room runs out; StretchBlt would mirror a negative one.
    if (w > 0) pDC->StretchBlt(x, rect.top, w, h, &mem, srcX, 0, srcW, kStripH, SRCCOPY);
  };
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  const int labelHeight = tm.tmHeight;
  int x = rect.left;
  const int last = std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount) - 1;
  for (int i = m_nFirstVisible; i <= last; i++) {
    const bool cur = i == m_nCurSel;
    // The separator's source column depends on both neighbours. With tabs 0 to 3 visible and tab 1
    // current, the columns are 72, 256, 308 and 138, and the end piece comes from 440.
    const int src = i == m_nFirstVisible ? (cur ? 0 : 72) : cur ? 256 : (i - 1 == m_nCurSel ? 308 : 138);
    part(x, std::min(kSep, static_cast<int>(rect.right) - x), src, kSep);
    x += kSep;
    const int w = std::max(0, std::min(m_tabs[static_cast<size_t>(i)].width, static_cast<int>(rect.right) - x));
    part(x, w, cur ? 10 : 82, cur ? 42 : 56);
    CRect face(x, rect.top, x + w, rect.bottom);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(SchemeColor(cur ? kCurrentText : kOtherText, RGB(0, 0, 0)));
    const CString& label = m_tabs[static_cast<size_t>(i)].label;
    // In a face 20 rows tall a 12-row label passes the test 20 > 16, and its top moves to 20 - 12
    // - 2 = 6. A taller label keeps the whole face.
    if (tm.tmInternalLeading <= 2) {
      // Fonts without leading sit just above the face's bottom edge.
      if (face.Height() > labelHeight + 4) face.top = face.bottom - labelHeight - 2;
      pDC->DrawText(label, &face, DT_CENTER | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
    } else {
      pDC->DrawText(label, &face, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(mode);
    x += w;
    if (x >= rect.right) break;
  }
  part(x, std::min(kSep, static_cast<int>(rect.right) - x), last == m_nCurSel ? 52 : 440, kSep);
  if (x + kSep < rect.right) pDC->FillSolidRect(x + kSep, rect.top, rect.right - x - kSep, h, back);
  ::SelectObject(mem.m_hDC, oldBmp);
  if (oldFont) pDC->SelectObject(oldFont);
}

int CToolTipTabCtrl::HitTestTab(CPoint point) {
  if (GetTabCount() == 0 || !m_hWnd) return -1;
  CRect c;
  GetClientRect(&c);
  const int t = c.top, b = c.bottom;
  int x = c.left;
  const int last = std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount) - 1;
  for (int i = m_nFirstVisible; i <= last; i++) {
    // The slanted separator before tab i: one triangle is the tab's, the other its neighbour's.
    const int l = x, r = x + kSep;
    const CPoint lt(l, t), lb(l, b), rt(r, t), rb(r, b), mid((l + r) / 2, (t + b) / 2);
    // The tab before the first visible one is off screen, so the upper left triangle belongs to
    // this tab.
    if (i == m_nFirstVisible) {
      if (InTriangle(point, lt, lb, rt)) return i;
    } else if (i == m_nCurSel) {
      // In a separator 10 wide and 20 tall, the point (8, 2) is in the upper right triangle and
      // hits the current tab; (1, 10) is in the left one and hits the tab before.
      if (InTriangle(point, lt, rb, rt)) return i;
      if (InTriangle(point, lt, mid, lb)) return i - 1;
    } else {
      if (InTriangle(point, lt, lb, rt)) return i - 1;
      if (InTriangle(point, rt, mid, rb)) return i;
    }
    x = r;
    const int right = std::min<int>(x + m_tabs[static_cast<size_t>(i)].width, c.right);
    if (point.x >= x && point.x < right && point.y >= t && point.y < b) return i;
    x += m_tabs[static_cast<size_t>(i)].width;
  }
  // After the loop x is at the end column, whose upper left triangle still belongs to the last
  // tab.
  if (last >= 0 && InTriangle(point, CPoint(x, t), CPoint(x, b), CPoint(std::min<int>(x + kSep, c.right), t)))
    return last;
  return -1;
}

void CToolTipTabCtrl::PrintTabs(CDC* pDC) {
  if (!pDC || !m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  CClientDC screen(this);
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, c.Width(), c.Height())) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  // DrawTabs paints nothing when there are no tabs, and a new bitmap's contents are undefined, so
  // the background is laid first.
  mem.FillSolidRect(&c, SchemeColor(kBack, m_crBack));
  DrawTabs(&mem, c);
  pDC->StretchBlt(0, 0, c.Width(), c.Height(), &mem, 0, 0, c.Width(), c.Height(), SRCCOPY);
  // bitmap is declared after mem and so destroyed before it; it must be out of the DC by then.
  mem.SelectObject(old);
}

BOOL CToolTipTabCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW)) {
    ::SetCursor(arrow);
    // TRUE ends the handling of the message, so no other cursor replaces the arrow.
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
