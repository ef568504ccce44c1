/*
 * Runs a strip of tabs in one window: a tab is a slanted separator followed by a face, both
 * stretched from a bitmap drawn once per set and style, and navigation buttons appear when the
 * tabs do not fit. Changes of tabs, selection or size go through RecalcLayout, which measures the
 * labels, picks the visible run, places the buttons and asks for a repaint. DrawTabs and
 * HitTestTab then walk the same stored widths from m_nFirstVisible and must advance alike. Clicks
 * and buttons change the selection first and then notify the parent, while SetCurSel alone
 * notifies nobody.
 */
#include "clientlibs/goxUI/CGoxTabCtrl.h"

#include <algorithm>

#include "platform/controls/commctrl.h"

IMPLEMENT_DYNAMIC(CGoxTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGoxTabCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

HBITMAP CGoxTabCtrl::m_TagBitmap[GOX_TAB_BITMAP_SETS * GOX_TAB_BITMAP_STYLES] = {};

namespace {

constexpr int kSep = 10, kStripW = 450, kStripH = 18;
// The navigation ids have to stay consecutive: Create adds the button's index to the first, and
// OnCommand tests them as a range.
constexpr UINT kNavFirst = 1, kNavPrev = 2, kNavNext = 3, kExtra = 4;

// Face colours of the six styles: (current face, other face, edge).
struct StyleColours {
  COLORREF current, other, edge;
};
const StyleColours kStyles[GOX_TAB_BITMAP_STYLES] = {
    {RGB(255, 255, 255), RGB(212, 208, 200), RGB(128, 128, 128)}, {RGB(255, 250, 220), RGB(200, 200, 180), RGB(120, 110, 80)},
    {RGB(225, 238, 255), RGB(190, 204, 224), RGB(80, 100, 140)},  {RGB(230, 255, 230), RGB(190, 215, 190), RGB(70, 120, 70)},
    {RGB(80, 80, 80), RGB(48, 48, 48), RGB(140, 140, 140)},       {RGB(255, 235, 235), RGB(220, 195, 195), RGB(140, 80, 80)},
};

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  RECT rc = {l, t, r, b};
  HBRUSH br = ::CreateSolidBrush(c);
  ::FillRect(dc, &rc, br);
  ::DeleteObject(br);
}

// A separator column at x: the left tab's colour above a slant from top-left to bottom-right
// when `leftOnTop`, the right one's otherwise, with the slanted edge line.
void Separator(HDC dc, int x, COLORREF left, COLORREF right, COLORREF edge, bool slantDown) {
  for (int y = 0; y < kStripH; y++) {
    // The cut runs from 0 to 9, so the edge pixel stays inside the 10 wide column. Slanting down,
    // row 0 gives 0, row 9 gives 5 and row 17 gives 9; the other slant runs from 9 back to 0.
    const int cut = slantDown ? y * kSep / kStripH : kSep - 1 - y * kSep / kStripH;
    Fill(dc, x, y, x + cut, y + 1, left);
    Fill(dc, x + cut, y, x + kSep, y + 1, right);
    ::SetPixel(dc, x + cut, y, edge);
  }
}

// One strip of the table: the parts at the columns the header lists, in the style's colours
// (set 2 is the same drawing upside down, for strips along the bottom of a pane).
HBITMAP MakeStrip(int set, int style) {
  const StyleColours& s = kStyles[style];
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
  // yield a monochrome strip.
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, kStripW, kStripH);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  // Areas beyond the tabs share the other face's colour, so in the columns at 72 and 440 only the
  // slanted edge is visible.
  const COLORREF back = s.other;
  Fill(dc, 0, 0, kStripW, kStripH, back);
  // DrawTabs uses these x positions as its source columns, so a part moved here has to be moved
  // there as well.
  Separator(dc, 0, back, s.current, s.edge, false);      // before a current first tab
  Fill(dc, 10, 0, 52, kStripH, s.current);               // current face
  Separator(dc, 52, s.current, back, s.edge, true);      // end after a current tab
  Separator(dc, 72, back, s.other, s.edge, false);       // before a first tab
  Fill(dc, 82, 0, 138, kStripH, s.other);                // other face
  Separator(dc, 138, s.other, s.other, s.edge, true);    // between others
  Separator(dc, 256, s.other, s.current, s.edge, false); // before a current tab
  Separator(dc, 308, s.current, s.other, s.edge, true);  // after a current tab
  Separator(dc, 440, s.other, back, s.edge, true);       // end after another tab
  // The edge row is the top one for set 2 and the bottom one, row 17, otherwise.
  Fill(dc, 0, set == 2 ? 0 : kStripH - 1, kStripW, set == 2 ? 1 : kStripH, s.edge);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // The bitmap has left the drawing DC by now, as it must: it can be selected into only one DC at
  // a time, and DrawTabs selects it into another.
  return bmp;
}

}  // namespace

CGoxTabCtrl::CGoxTabCtrl() : m_crBack(::GetSysColor(COLOR_BTNFACE)) {}

CGoxTabCtrl::~CGoxTabCtrl() = default;

BOOL CGoxTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParent, nID)) return FALSE;
  static const char* const kNavText[3] = {"|<", "<", ">"};
  // The buttons start hidden and without size; RecalcLayout positions and shows them when needed.
  for (int i = 0; i < 3; i++) m_btnNav[i].Create(kNavText[i], WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kNavFirst + i);
  m_btnExtra.Create("@", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kExtra);
  LOGFONTA lf = {};
  // A negative height asks for the character height, without the internal leading.
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
  // Comes after the font is made, since the layout measures labels with it.
  RecalcLayout();
  return TRUE;
}

// The table is static, so all tab strips share its bitmaps. Sets count from 1 and styles from 0:
// set 2 begins right after the last style of set 1.
HBITMAP CGoxTabCtrl::CurrentBitmap() {
  const int set = std::clamp(m_nBitmapSet, 1, GOX_TAB_BITMAP_SETS), style = std::clamp(m_nBitmapStyle, 0, GOX_TAB_BITMAP_STYLES - 1);
  HBITMAP& slot = m_TagBitmap[(set - 1) * GOX_TAB_BITMAP_STYLES + style];
  // A strip that could not be made leaves the slot null, so the next paint tries again.
  if (slot == nullptr) slot = MakeStrip(set, style);
  return slot;
}

int CGoxTabCtrl::InsertTab(int nIndex, LPCSTR szLabel) {
  // A negative index appends, and one past the end is pulled back to the end.
  const int at = std::clamp(nIndex < 0 ? GetTabCount() : nIndex, 0, GetTabCount());
  m_tabs.insert(m_tabs.begin() + at, Tab{szLabel ? szLabel : "", 0});
  // Keeps the same tab current: inserting at 1 while tab 2 is selected makes the selection 3. With
  // no selection, -1 stays below any position.
  if (m_nCurSel >= at) m_nCurSel++;
  RecalcLayout();
  return at;
}

void CGoxTabCtrl::RemoveAllTabs() {
  m_tabs.clear();
  m_nCurSel = -1;
  m_nFirstVisible = 0;
  RecalcLayout();
}

CString CGoxTabCtrl::GetTabLabel(int nIndex) const {
  return nIndex >= 0 && nIndex < GetTabCount() ? m_tabs[nIndex].label : CString();
}

int CGoxTabCtrl::SetCurSel(int nIndex) {
  const int old = m_nCurSel;
  // An index out of range clears the selection, though RecalcLayout picks tab 0 again if the tabs
  // overflow.
  m_nCurSel = nIndex >= 0 && nIndex < GetTabCount() ? nIndex : -1;
  RecalcLayout();
  return old;
}

void CGoxTabCtrl::SetBKColor(int nStyle, COLORREF crBack) {
  m_nBkStyle = nStyle;
  m_crBack = crBack;
  if (m_hWnd) Invalidate(FALSE);
}

void CGoxTabCtrl::SetTabBitmap(int nSet, int nStyle) {
  m_nBitmapSet = std::clamp(nSet, 1, GOX_TAB_BITMAP_SETS);
  // A negative style changes only the set.
  if (nStyle >= 0) m_nBitmapStyle = std::min(nStyle, GOX_TAB_BITMAP_STYLES - 1);
  if (m_hWnd) Invalidate(FALSE);
}

void CGoxTabCtrl::SetTabRotate(BOOL bRotate) {
  m_bRotate = bRotate ? TRUE : FALSE;
  if (m_btnExtra.m_hWnd) m_btnExtra.SetWindowText(m_bRotate ? "||" : "@");
}

void CGoxTabCtrl::SetShowRotationBtn(BOOL bShow) {
  m_bShowExtraBtn = bShow ? TRUE : FALSE;
  RecalcLayout();
}

void CGoxTabCtrl::OnTabNotify(int nCode) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  // A picked tab is told as the strip's command notification 1 (GTN_SELCHANGE); parents that
  // listen for the tab control's notice hear TCN_SELCHANGE as well.
  if (static_cast<UINT>(nCode) == static_cast<UINT>(TCN_SELCHANGE)) {
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), GTN_SELCHANGE), (LPARAM)m_hWnd);
    // The parent may destroy this window while handling the command, and then no notice can be
    // sent from it.
    if (!::IsWindow(m_hWnd)) return;
  }
  NMHDR nm = {m_hWnd, (UINT_PTR)GetDlgCtrlID(), (UINT)nCode};
  parent->SendMessage(WM_NOTIFY, (WPARAM)GetDlgCtrlID(), (LPARAM)&nm);
}

int CGoxTabCtrl::GetTabTextWidth(int, BOOL, LPCSTR szLabel) {
  CClientDC dc(this);
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  CSize sz = dc.GetTextExtent(szLabel ? szLabel : "", szLabel ? (int)strlen(szLabel) : 0);
  if (old) dc.SelectObject(old);
  // The label is drawn centred, so the extra 12 leaves about 6 pixels on either side.
  return sz.cx + 12;
}

int CGoxTabCtrl::GetButtonStripWidth() {
  CRect r;
  GetClientRect(&r);
  // Room for four square buttons of the strip's height, the extra one counted even when hidden: a
  // height of 20 gives 81.
  return 4 * r.Height() + 1;
}

void CGoxTabCtrl::RecalcLayout() {
  if (m_hWnd == nullptr) return;
  int total = 0;
  // Stores each width for drawing and hit testing while adding it up together with the separator
  // before the tab.
  for (int i = 0; i < GetTabCount(); i++) total += (m_tabs[i].width = GetTabTextWidth(i, i == m_nCurSel, m_tabs[i].label)) + kSep;
  CRect c;
  GetClientRect(&c);
  const int h = c.Height();
  const int n = GetTabCount();
  // Besides the tabs, the closing separator and one button must fit: three tabs 60 wide total 210,
  // so a height of 20 needs 240.
  if (n > 0 && total + h + kSep > c.Width()) {
    // The visible run is fitted round the current tab, so an overflowing strip needs one.
    if (m_nCurSel < 0) m_nCurSel = 0;
    m_bScrolled = TRUE;
    const int avail = c.Width() - GetButtonStripWidth();
    m_nFirstVisible = std::clamp(m_nFirstVisible, 0, n - 1);
    if (m_nFirstVisible > m_nCurSel) m_nFirstVisible = m_nCurSel;
    int used = 0, last = m_nFirstVisible;
    // Counts only tabs that fit completely. If the current tab is not among them, it becomes the
    // first visible one.
    for (; last < n && used + m_tabs[last].width + kSep <= avail; last++) used += m_tabs[last].width + kSep;
    if (m_nCurSel >= last) m_nFirstVisible = m_nCurSel;
    used = 0;
    m_nVisibleCount = 0;
    // Unlike the count above, this one includes a last tab that fits only in part, which is then
    // shown cut off.
    for (int i = m_nFirstVisible; i < n && used < avail; i++, m_nVisibleCount++) used += m_tabs[i].width + kSep;
    // Fills space left at the end with tabs from before the run. With 200 available and five tabs
    // taking 60 each, selecting the last one first shows tab 4 alone; this brings back 3 and 2,
    // using 180.
    while (m_nFirstVisible > 0 && used + m_tabs[m_nFirstVisible - 1].width + kSep <= avail) {
      m_nFirstVisible--;
      m_nVisibleCount++;
      used += m_tabs[m_nFirstVisible].width + kSep;
    }
  } else {
    m_bScrolled = FALSE;
    m_nFirstVisible = 0;
    m_nVisibleCount = n;
  }
  const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
  int x = c.right;
  if (m_bScrolled) {
    // Placed from the right edge inwards, hence the extra button first and the navigation buttons
    // in reverse.
    if (m_bShowExtraBtn) {
      x -= h;
      m_btnExtra.SetWindowPos(nullptr, x, 0, h, h, flags | SWP_SHOWWINDOW);
    } else {
      m_btnExtra.ShowWindow(SW_HIDE);
    }
    for (int i = 2; i >= 0; i--) {
      x -= h;
      m_btnNav[i].SetWindowPos(nullptr, x, 0, h, h, flags | SWP_SHOWWINDOW);
    }
  } else {
    for (auto& b : m_btnNav) b.ShowWindow(SW_HIDE);
    // total + kSep is where the closing separator ends, and the fit test above has kept one
    // button's width free behind it.
    if (m_bShowExtraBtn && n > 0)
      m_btnExtra.SetWindowPos(nullptr, total + kSep, 0, h, h, flags | SWP_SHOWWINDOW);
    else
      m_btnExtra.ShowWindow(SW_HIDE);
  }
  Invalidate(FALSE);
}

void CGoxTabCtrl::DrawTabs(CDC* pDC, const CRect& rect) {
  pDC->FillSolidRect(&rect, m_crBack);
  if (GetTabCount() == 0) return;
  HBITMAP strip = CurrentBitmap();
  if (strip == nullptr) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  HGDIOBJ oldBmp = ::SelectObject(mem.m_hDC, strip);
  CFont* oldFont = m_font.GetSafeHandle() ? pDC->SelectObject(&m_font) : nullptr;
  const int h = rect.Height();
  auto part = [&](int x, int w, int srcX, int srcW) {
    // Parts beyond the right edge come with a width of zero or less and are skipped.
    if (w > 0) pDC->StretchBlt(x, rect.top, w, h, &mem, srcX, 0, srcW, kStripH, SRCCOPY);
  };
  int x = rect.left;
  const int last = std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount) - 1;
  for (int i = m_nFirstVisible; i <= last; i++) {
    const bool cur = i == m_nCurSel;
    // Picks the separator by its two neighbours. With tabs 0 to 2 visible and 1 current, the
    // columns are 72, 256 and 308; between two tabs that are not current it is 138.
    int src = i == m_nFirstVisible ? (cur ? 0 : 72) : cur ? 256 : (i - 1 == m_nCurSel ? 308 : 138);
    part(x, std::min(kSep, (int)rect.right - x), src, kSep);
    x += kSep;
    const int w = std::min(m_tabs[i].width, (int)rect.right - x);
    part(x, w, cur ? 10 : 82, cur ? 42 : 56);
    CRect text(x, rect.top, x + std::max(0, w), rect.bottom);
    int mode = pDC->SetBkMode(TRANSPARENT);
    // Style 4 has dark faces and needs light text.
    COLORREF oldColor = pDC->SetTextColor(m_nBitmapStyle == 4 ? RGB(230, 230, 230) : RGB(0, 0, 0));
    // An ampersand in a label is drawn as itself, not as an underline mark.
    pDC->DrawText(m_tabs[i].label, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(mode);
    x += std::max(0, w);
    if (x >= rect.right) break;
  }
  if (x < rect.right) part(x, std::min(kSep, (int)rect.right - x), last == m_nCurSel ? 52 : 440, kSep);
  // The DC belongs to the caller, so its font is put back; the shared strip must also leave this
  // memory DC before another one can select it.
  if (oldFont) pDC->SelectObject(oldFont);
  ::SelectObject(mem.m_hDC, oldBmp);
}

void CGoxTabCtrl::PrintTabs(CDC* pDC) {
  if (pDC == nullptr || m_hWnd == nullptr) return;
  CRect r;
  GetClientRect(&r);
  DrawTabs(pDC, r);
}

// Steps through the tabs as DrawTabs does. A point behind the last visible tab, on the closing
// separator for instance, hits none.
int CGoxTabCtrl::HitTestTab(CPoint point) {
  if (GetTabCount() == 0) return -1;
  CRect c;
  GetClientRect(&c);
  if (point.y < c.top || point.y >= c.bottom) return -1;
  int x = c.left;
  const int last = std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount) - 1;
  for (int i = m_nFirstVisible; i <= last; i++) {
    // The separator column goes to the tab after it; the slant only matters to the eye.
    if (point.x >= x && point.x < x + kSep + m_tabs[i].width) return i;
    x += kSep + m_tabs[i].width;
  }
  return -1;
}

// DrawTabs fills the whole background itself, so erasing first would only add flicker.
BOOL CGoxTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGoxTabCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  DrawTabs(&dc, r);
}

void CGoxTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CGoxTabCtrl::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitTestTab(point);
  if (hit < 0 || hit == m_nCurSel) return;
  // Selecting before notifying lets the parent find the new tab already current.
  SetCurSel(hit);
  OnTabNotify(TCN_SELCHANGE);
}

void CGoxTabCtrl::Scroll(int nCommand) {
  // The view follows the selection (RecalcLayout keeps the current tab visible), so the
  // buttons move the selection: to the first tab, one back, one on.
  const int n = GetTabCount();
  if (n == 0) return;
  int next = m_nCurSel;
  if (nCommand == (int)kNavFirst) next = 0;
  if (nCommand == (int)kNavPrev) next = std::max(0, m_nCurSel - 1);
  if (nCommand == (int)kNavNext) next = std::min(n - 1, m_nCurSel + 1);
  // At either end the button changes nothing, so the parent hears nothing.
  if (next == m_nCurSel) return;
  SetCurSel(next);
  OnTabNotify(TCN_SELCHANGE);
}

BOOL CGoxTabCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kNavFirst && id <= kNavNext) {
    Scroll((int)id);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && id == kExtra) {
    // The new state is set before the parent is told, so its handler already sees it.
    SetTabRotate(!m_bRotate);
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), GTN_ROTATECHANGE), (LPARAM)m_hWnd);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}
