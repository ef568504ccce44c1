/*
 * Draws a row of items as an endless strip and scrolls it through a window, with hit testing,
 * dragging, menus and tool tips. A pulse message leads through OnPulse and Tick to ScrollView,
 * which shifts the pixels and has the uncovered part painted. m_nScroll is the strip coordinate at
 * the window's left edge, negative while the strip is still entering from the right; painting, hit
 * testing and dragging work from it. A group must be measured after its items change, since the
 * widths drive the wrap.
 */
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/marquee/MarqueeWnd.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/IStockMgr.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

constexpr int kStepPixels[7] = {4, 1, 1, 2, 1, 1, 1};
constexpr int kStepPulses[7] = {1, 1, 1, 1, 1, 1, 1};
constexpr int kPulseMs = 20;
constexpr int kGroupSpacing = 20;  // between groups when drawing and hit testing
constexpr UINT kItemMenu = 9001;
constexpr UINT kCursorHandFirst = 992;  // 992, 993, 994 for the scheme's styles 0, 1, 2
constexpr UINT kCursorBackground = 995;
constexpr COLORREF kDefaultText = RGB(0xFF, 0xFF, 0xFF);

COLORREF SchemeColor(CColorScheme* pScheme, int id, COLORREF def) { return pScheme ? pScheme->GetColor(id) : def; }

// A 1-pixel line in the colour from (x1, y) to (x2, y).
void HorizontalLine(CDC* pDC, int x1, int x2, int y, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(x1, y);
  pDC->LineTo(x2, y);
  pDC->SelectObject(old);
}

}  // namespace

BOOL GetMarqueeWaitingTime(CString* pTime) {
  if (pTime) pTime->Empty();
  // The text is already empty when this fails, so a caller sees no stale time.
  if (!g_pStockMgr || !VornIsLogin()) return FALSE;
  std::tm tm{};
  HalpServerClockTm(0, &tm);
  if (pTime)
    pTime->Format("%d/%d/%d %0.2d:%0.2d:%0.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
  return TRUE;
}

CString LoadMarqueeString(UINT nID) {
  CString s;
  if (!s.LoadString(nID)) s.Empty();
  return s;
}

// ---- Speed ---------------------------------------------------------------------------------------

int CMarqueeSpeed::SetSpeed(int nIndex) {
  // An index outside the tables is refused with -1 and the current speed stays; otherwise the
  // former index comes back.
  if (nIndex < 0 || nIndex > 6) return -1;
  const int old = m_nIndex;
  m_nIndex = nIndex;
  return old;
}

void CMarqueeSpeed::SetSize(int nSize) {
  if (nSize >= 8 && nSize <= 28) m_nSize = nSize;
}

int CMarqueeSpeed::GetStep() const {
  int step = kStepPixels[m_nIndex];
  // A larger size moves faster, in whole pixels: size 18 turns a step of 4 into 6, while size 16
  // leaves a step of 1 at 1 (16 / 12 rounds down).
  if (m_nSize > 12) step = step * m_nSize / 12;
  return std::max(step, 1);
}

int CMarqueeSpeed::GetPeriod() const { return kStepPulses[m_nIndex]; }

// ---- Base item -----------------------------------------------------------------------------------

void CMarqueeItem::Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart, CFont*,
                        CFont*) {
  CRect rc = m_rect;
  rc.OffsetRect(x, y);
  const COLORREF text = SchemeColor(pScheme, 21, kDefaultText);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(text);
  CRect meet;
  if (meet.IntersectRect(&rc, &clip)) pDC->DrawText(m_strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // nHoverPart is a difference of codes, so it can be negative or above 9; just the value 1 means
  // the mouse is on this text.
  if (nHoverPart == 1) HorizontalLine(pDC, rc.left, rc.right, rc.bottom - 1, text);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
}

void CMarqueeItem::Measure(CDC* pDC, CFontRef*, CFontRef*) {
  CRect rc(0, 0, 0, 0);
  if (pDC) pDC->DrawText(m_strText, &rc, DT_CALCRECT | DT_SINGLELINE);
  m_rect = CRect(0, 0, rc.Width(), rc.Height());
}

int CMarqueeItem::HitTest(int x, int y) const { return m_rect.PtInRect(CPoint(x, y)) ? 1 : 0; }

int CMarqueeItem::GetWidth() const { return std::max(GetGap() + m_rect.Width(), 20); }

void CMarqueeItem::GetPartRect(RECT* pRect, int nPart) const {
  if (!pRect) return;
  if (nPart == 1) *pRect = m_rect;
  else *pRect = RECT{0, 0, 0, 0};
}

int CMarqueeItem::GetTextWidth() const { return m_rect.Width(); }

CString CMarqueeItem::GetToolTipText(int nPart) const {
  return nPart == 1 ? CString("MarqueeItemName") : CString(ACP("無此 ToolTip"));
}

BOOL CMarqueeItem::OnToolTipText(NMHDR* pNMHDR, LRESULT* pResult, int nPart) {
  if (!pNMHDR) return FALSE;
  const CString text = GetToolTipText(nPart);
  FillToolTipText(pNMHDR, text, FALSE);
  if (pResult) *pResult = 0;
  if (pNMHDR->hwndFrom)
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void CMarqueeItem::CopyFrom(const CMarqueeItem* pOther) {
  if (!pOther) return;
  m_rect = pOther->m_rect;
  m_strText = pOther->m_strText;
}

void CMarqueeItem::OnContextMenu(CMarqueeWnd* pMarquee, int x, int y) {
  if (!pMarquee) return;
  CMenu menu;
  if (!menu.LoadMenu(kItemMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup) {
    // The menu runs its own message loop, in which pulses still arrive; the busy flag makes Tick
    // leave the strip where it is. The former value is put back afterwards, so a caller that was
    // already busy stays so.
    const int busy = pMarquee->SetBusy(1);
    CXTPCommandBars::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, pMarquee);
    pMarquee->SetBusy(busy);
  }
  menu.DestroyMenu();
}

// ---- Window --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMarqueeWnd, CWnd)
  ON_MESSAGE(kMsgMarqueePulse, OnPulse)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_CANCELMODE()
  ON_WM_CONTEXTMENU()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMarqueeWnd::CMarqueeWnd() = default;

CMarqueeWnd::~CMarqueeWnd() {
  m_pulse.Stop();
  if (m_hHand) ::DestroyCursor(m_hHand);
  if (m_hBackground) ::DestroyCursor(m_hBackground);
  for (int g = 0; g < kMarqueeGroups; ++g) {
    for (CMarqueeItem* item : m_groups[g]) delete item;
    m_groups[g].clear();
  }
}

BOOL CMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  return CWnd::PreCreateWindow(cs);
}

BOOL CMarqueeWnd::Create(CWnd* pParent, UINT nID) {
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), pParent, nID)) return FALSE;
  if (!m_pulse.Start(this, kMsgMarqueePulse, kPulseMs)) {
    DestroyWindow();
    return FALSE;
  }
  EnableToolTips(TRUE);
  return TRUE;
}

void CMarqueeWnd::Pause(int nPause) {
  if (nPause == 1 && !m_bPaused) {
    m_pulse.Suspend();
    m_bPaused = TRUE;
  } else if (nPause == 0 && m_bPaused) {
    m_pulse.Resume();
    m_bPaused = FALSE;
  }
}

void CMarqueeWnd::Reset() {
  for (int g = 0; g < std::max(m_nGroupCount, 1); ++g) {
    for (CMarqueeItem* item : m_groups[g]) delete item;
    m_groups[g].clear();
  }
  m_nGroupCount = 1;
  if (CWnd* parent = GetParent()) {
    CRect rc;
    parent->GetClientRect(&rc);
    // The strip starts just beyond the right edge: with a parent 400 wide the scroll is -400 and
    // the first item stands at x = 400.
    m_nScroll = -rc.Width();
  }
  std::fill(std::begin(m_widths), std::end(m_widths), 0);
  if (m_hWnd) Invalidate();
}

int CMarqueeWnd::GetStripWidth() const {
  int w = 0;
  for (int g = 0; g < m_nGroupCount; ++g) w += m_widths[g];
  // Callers divide by this width, so an empty strip counts as 1 and not 0.
  return w > 0 ? w : 1;
}

CColorScheme* CMarqueeWnd::GetScheme() const { return GetPaintHost()->GetColorScheme(const_cast<CMarqueeWnd*>(this)); }

int CMarqueeWnd::GetTopMargin() const {
  int gap = 0;
  for (int g = 0; g < m_nGroupCount; ++g)
    for (const CMarqueeItem* item : m_groups[g])
      if (item) gap = std::max(gap, item->GetGap());
  CRect rc;
  if (m_hWnd) GetClientRect(&rc);
  // Centres a line as tall as the largest gap: height 30 and gap 16 give 7. The result stays
  // between 1 and the gap, so height 60 gives 16 and not 22.
  const int margin = (rc.Height() - gap) / 2;
  return std::clamp(margin, 1, std::max(gap, 1));
}

// ---- Item groups ---------------------------------------------------------------------------------

void CMarqueeWnd::ClearItems(int nGroup) {
  if (nGroup < 0 || nGroup >= kMarqueeGroups) return;
  // The slots stay as null pointers and the group keeps its size, which is why the loops over
  // items test for null.
  for (CMarqueeItem*& item : m_groups[nGroup]) {
    delete item;
    item = nullptr;
  }
}

BOOL CMarqueeWnd::CreateItems(int nGroup, int nCount) {
  if (nGroup < 0 || nGroup >= kMarqueeGroups || nCount < 0) return FALSE;
  ClearItems(nGroup);
  std::vector<CMarqueeItem*> made;
  try {
    // Reserving first means push_back cannot throw while a new item is not yet in the vector; if
    // NewItem throws, the items made so far are freed and the group ends empty.
    made.reserve(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) made.push_back(NewItem());
  } catch (...) {
    for (CMarqueeItem* item : made) delete item;
    m_groups[nGroup].clear();
    return FALSE;
  }
  m_groups[nGroup] = std::move(made);
  return TRUE;
}

void CMarqueeWnd::CopyItems(int nDst, int nSrc) {
  // Copying a group onto itself is refused, because CreateItems would free the source first. The
  // destination's entry in m_widths is not set here; MeasureGroup does that.
  if (nDst < 0 || nDst >= kMarqueeGroups || nSrc < 0 || nSrc >= kMarqueeGroups || nDst == nSrc) return;
  const std::vector<CMarqueeItem*>& src = m_groups[nSrc];
  if (!CreateItems(nDst, static_cast<int>(src.size()))) return;
  for (size_t i = 0; i < src.size(); ++i)
    if (m_groups[nDst][i] && src[i]) m_groups[nDst][i]->CopyFrom(src[i]);
}

BOOL CMarqueeWnd::LoadItems(int nGroup) { return CreateItems(nGroup, 2); }

void CMarqueeWnd::AppendItems(int nGroup) {
  if (nGroup < 0 || nGroup >= kMarqueeGroups) return;
  for (int i = 0; i < 2; ++i) m_groups[nGroup].push_back(NewItem());
}

void CMarqueeWnd::MeasureGroup(int nGroup) {
  if (nGroup < 0 || nGroup >= kMarqueeGroups || !m_hWnd) return;
  CClientDC dc(this);
  CFont* font = GetFont(0);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CFontRef* f0 = GetFontRef(0);
  CFontRef* f1 = GetFontRef(1);
  m_widths[nGroup] = 0;
  for (CMarqueeItem* item : m_groups[nGroup]) {
    if (!item) continue;
    item->Measure(&dc, f0, f1);
    m_widths[nGroup] += item->GetWidth();
  }
  if (old) dc.SelectObject(old);
}

// Frees the leading items that have wholly left the window and lowers the scroll by their widths,
// so the visible part does not jump. With ten items 50 wide and a scroll of 120, the first two go
// and the scroll becomes 20. m_widths is out of date until MeasureGroup runs.
void CMarqueeWnd::TrimScrolledItems(int nGroup) {
  if (nGroup < 0 || nGroup >= kMarqueeGroups) return;
  std::vector<CMarqueeItem*>& items = m_groups[nGroup];
  if (items.size() < 10) return;
  size_t drop = 0;
  int right = 0;
  for (CMarqueeItem* item : items) {
    const int w = item ? item->GetWidth() : 0;
    if (right + w > m_nScroll) break;
    right += w;
    ++drop;
  }
  for (size_t i = 0; i < drop; ++i) {
    CMarqueeItem* item = items.front();
    m_nScroll -= item ? item->GetWidth() : 0;
    delete item;
    items.erase(items.begin());
  }
}

// Measuring comes last, since both trimming and appending change the width of the group.
void CMarqueeWnd::Refresh() {
  TrimScrolledItems(0);
  AppendItems(0);
  MeasureGroup(0);
}

// ---- Scrolling -----------------------------------------------------------------------------------

LRESULT CMarqueeWnd::OnPulse(WPARAM, LPARAM) {
  MSG msg;
  // Pulses that piled up while the thread was busy are dropped, so the strip moves one step and
  // does not leap.
  while (::PeekMessageA(&msg, m_hWnd, kMsgMarqueePulse, kMsgMarqueePulse, PM_REMOVE)) {
    // PeekMessage returns WM_QUIT whatever the filter; unless it is posted again, the
    // application's own loop would miss it.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
  }
  Tick();
  return 0;
}

void CMarqueeWnd::OnTimer(UINT_PTR) { Tick(); }

void CMarqueeWnd::Load() {
  if (LoadItems(0)) {
    m_nGroupCount = std::max(m_nGroupCount, 1);
    MeasureGroup(0);
    CRect rc;
    GetClientRect(&rc);
    m_nScroll = -rc.Width();
    m_bLoaded = TRUE;
    Invalidate();
  } else {
    // Tick sees the flag and tries to load again on a later pulse.
    m_bLoaded = FALSE;
  }
}

void CMarqueeWnd::Tick() {
  if (m_bPaused || m_nRunning == 0 || !m_hWnd) return;
  int width = GetStripWidth();
  int old = m_nScroll;
  const int step = m_speed.GetStep();
  const int period = std::max(m_speed.GetPeriod(), 1);
  m_nPulseCount = (m_nPulseCount + 1) % period;
  if (m_nRunning == 1 && !m_bLoaded && IsWindowVisible()) {
    Load();
    return;
  }
  if (m_bDragging || m_bBusy || m_nPulseCount != 0 || m_nPressed != 0 || m_nHover != 0) return;
  // The strip moves in this tick still; from the next one it stops under the mouse.
  POINT pt{};
  int hover = 0;
  // The strip moves under a still mouse, which brings no WM_MOUSEMOVE, so the position is asked
  // for here. Another window on top of this one means no hover.
  if (::GetCursorPos(&pt) && ::WindowFromPoint(pt) == m_hWnd) {
    ScreenToClient(&pt);
    hover = HitTest(pt.x, pt.y);
  }
  if (hover != m_nHover) {
    m_nHover = hover;
    Invalidate();
  }
  CRect rc;
  GetClientRect(&rc);
  const int right = m_nScroll + rc.Width();
  // right is the strip coordinate at the window's right edge, and next the first start of a copy
  // at or after it. With width 300 and right 599, next is 600; a step of 4 would pass it, so the
  // contents are renewed in this tick. While right is 0 or less, next is the end of the first
  // copy.
  const int next = right <= 0 ? width : ((right + width - 1) / width) * width;
  if (m_bLoaded && right <= next && next < right + step) {
    // The start of the next copy is about to come into view: the contents are renewed now.
    Refresh();
    // Trimming may have lowered the scroll and appending changed the width; with the old values
    // ScrollView would shift by the wrong distance.
    old = m_nScroll;
    width = GetStripWidth();
  }
  m_nScroll += step;
  // Width 300 takes 302 back to 2. Negative values are left, as the strip has not reached the left
  // edge yet.
  if (m_nScroll > 0) m_nScroll %= width;
  ScrollView(old, m_nScroll);
}

void CMarqueeWnd::ScrollView(int nOld, int nNew) {
  if (nOld == nNew || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // A scroll from 100 to 104 moves the pixels by -4, to the left. ScrollWindow invalidates what it
  // uncovers, and UpdateWindow paints that at once instead of leaving it for the queue.
  ScrollWindow(nOld - nNew, 0, &rc, &rc);
  UpdateWindow();
}

// ---- Hit testing and painting --------------------------------------------------------------------

int CMarqueeWnd::HitTest(int x, int y) const {
  const int width = GetStripWidth();
  // The remainder turns a point in a later copy of the strip into the same place in the first.
  int px = (x + m_nScroll) % width;
  const int py = y - GetTopMargin();
  for (int g = 0; g < m_nGroupCount; ++g) {
    const std::vector<CMarqueeItem*>& items = m_groups[g];
    // Codes are group * 10000 + index * 10 + part: part 2 of item 23 in group 1 is 10232. Stopping
    // at 1000 items keeps the index out of the group's digits.
    for (size_t i = 0; i < items.size() && i < 1000; ++i) {
      if (!items[i]) continue;
      const int part = items[i]->HitTest(px, py);
      if (part > 0 && part <= 9) return g * 10000 + static_cast<int>(i) * 10 + part;
      px -= items[i]->GetWidth();
    }
    px -= kGroupSpacing;
  }
  return 0;
}

// Splits a code of HitTest again: 10232 gives group 1 and index 23. A code can outlive its item,
// after a trim or a reload, so both are checked against the present groups, and a cleared slot
// gives null.
CMarqueeItem* CMarqueeWnd::ItemOfCode(int nCode) const {
  if (nCode <= 0) return nullptr;
  const int g = nCode / 10000;
  const size_t i = static_cast<size_t>((nCode % 10000) / 10);
  if (g >= m_nGroupCount || g >= kMarqueeGroups || i >= m_groups[g].size()) return nullptr;
  return m_groups[g][i];
}

int CMarqueeWnd::ItemOffset(int nCode) const {
  const int g = nCode / 10000;
  const size_t index = static_cast<size_t>((nCode % 10000) / 10);
  int x = 0;
  for (int k = 0; k < g && k < kMarqueeGroups; ++k) x += m_widths[k] + kGroupSpacing;
  for (size_t i = 0; g < kMarqueeGroups && i < index && i < m_groups[g].size(); ++i)
    if (m_groups[g][i]) x += m_groups[g][i]->GetWidth();
  return x;
}

void CMarqueeWnd::DrawStrip(CDC* pDC, const RECT& clip, int x) {
  CColorScheme* scheme = GetScheme();
  const int top = GetTopMargin();
  CFont* f0 = GetFont(0);
  CFont* f1 = GetFont(1);
  int offset = 0;
  for (int g = 0; g < m_nGroupCount; ++g) {
    const std::vector<CMarqueeItem*>& items = m_groups[g];
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i]) continue;
      // The difference is 1 to 9 for just the item under the mouse: with hover code 21, item 2
      // gets 1, item 1 gets 11 and item 3 gets -9.
      const int hover = m_nHover - (g * 10000 + static_cast<int>(i) * 10);
      items[i]->Draw(pDC, scheme, clip, x + offset, top, hover, f0, f1);
      offset += items[i]->GetWidth();
    }
    offset += kGroupSpacing;
  }
}

void CMarqueeWnd::DrawBackground(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, RGB(0, 0, 0));
}

// Tiles of the strip side by side over the client rectangle rcPaint (client coordinates).
void CMarqueeWnd::PaintTiles(CDC* pDC, const CRect& rcPaint) {
  const int width = GetStripWidth();
  // In strip coordinates; nothing lies left of the strip's start while it enters.
  const int left = std::max(rcPaint.left + m_nScroll, 0);
  const int right = std::max(rcPaint.right + m_nScroll, 0);
  // Width 300, scroll 250 and a client 400 wide take k from 0 to 2 and put copies at -250, 50 and
  // 350.
  for (int k = left / width; k <= right / width; ++k) DrawStrip(pDC, rcPaint, k * width - m_nScroll);
}

void CMarqueeWnd::OnPaint() {
  CPaintDC dc(this);
  CFont* font = GetFont(0);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CRect rcPaint(dc.m_ps.rcPaint);
  PaintTiles(&dc, rcPaint);
  if (old) dc.SelectObject(old);
}

BOOL CMarqueeWnd::OnEraseBkgnd(CDC* pDC) {
  DrawBackground(pDC);
  return TRUE;
}

void CMarqueeWnd::Render(CDC* pTarget) {
  if (!pTarget || !m_hWnd) return;
  const int busy = SetBusy(1);
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  CBitmap bitmap;
  CClientDC screen(nullptr);
  const BOOL buffered = mem.CreateCompatibleDC(&screen) && bitmap.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
  CDC* dc = buffered ? &mem : pTarget;
  CBitmap* oldBitmap = buffered ? mem.SelectObject(&bitmap) : nullptr;
  if (buffered) mem.SelectClipRgn(nullptr);
  DrawBackground(dc);
  CFont* font = GetFont(0);
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  PaintTiles(dc, rc);
  if (oldFont) dc->SelectObject(oldFont);
  if (buffered) {
    pTarget->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap must leave the DC before its destructor runs, as GDI does not delete a selected
    // bitmap.
    mem.SelectObject(oldBitmap);
  }
  SetBusy(busy);
}

void CMarqueeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // An entering strip need not wait further out than the new right edge: a scroll of -400 becomes
  // -300 when the window shrinks to 300.
  if (m_nScroll < -cx) m_nScroll = -cx;
  Invalidate();
}

// ---- Mouse ---------------------------------------------------------------------------------------

BOOL CMarqueeWnd::OnSetCursor(CWnd* pWnd, UINT, UINT) {
  if (pWnd != this) return FALSE;
  POINT pt{};
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  HCURSOR cursor = nullptr;
  if (HitTest(pt.x, pt.y) != 0) {
    if (!m_hHand) {
      CColorScheme* scheme = GetScheme();
      const int style = scheme ? std::clamp(scheme->GetStyle(), 0, 2) : 0;
      m_hHand = LoadCursor(kCursorHandFirst + static_cast<UINT>(style));
    }
    cursor = m_hHand;
  } else {
    if (!m_hBackground) m_hBackground = LoadCursor(kCursorBackground);
    cursor = m_hBackground;
  }
  if (cursor) ::SetCursor(cursor);
  return TRUE;
}

void CMarqueeWnd::DragTo(int x) {
  const int dx = x - m_nAnchorX;
  if (dx == 0) return;
  const int old = m_nScroll;
  CRect rc;
  GetClientRect(&rc);
  const int width = GetStripWidth();
  // An entering strip can be pushed back no further than the right edge. After that the scroll
  // wraps both ways: scroll 10, dragged right by 30 at width 300, gives 280; the added width is
  // needed because % keeps the sign.
  if (m_nScroll < 0) m_nScroll = std::max(m_nScroll - dx, -rc.Width());
  else m_nScroll = (((m_nScroll - dx) % width) + width) % width;
  m_nAnchorX = x;
  ScrollView(old, m_nScroll);
}

void CMarqueeWnd::OnMouseMove(UINT, CPoint point) {
  // Windows reports the mouse leaving once per request, so the tracking is asked for again after
  // each leave.
  if (!m_bTrackingLeave) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    m_bTrackingLeave = ::TrackMouseEvent(&tme);
  }
  if (m_bDragging) {
    DragTo(point.x);
    return;
  }
  int hover = HitTest(point.x, point.y);
  if (m_nPressed != 0 && hover != m_nPressed) hover = 0;
  if (hover != m_nHover) {
    m_nHover = hover;
    Invalidate();
  }
}

void CMarqueeWnd::OnMouseLeave() {
  m_bTrackingLeave = FALSE;
  // Tick stands still while a hover is set, so without this the strip would stay stopped after the
  // mouse has gone.
  m_nHover = 0;
  Invalidate();
}

void CMarqueeWnd::OnLButtonDown(UINT, CPoint point) {
  // A press on an item holds the strip through m_nPressed; a press elsewhere starts a drag.
  m_nPressed = HitTest(point.x, point.y);
  if (m_nPressed == 0) {
    m_nAnchorX = point.x;
    m_nAnchorY = point.y;
    m_bDragging = TRUE;
  }
  SetCapture();
}

void CMarqueeWnd::OnLButtonUp(UINT, CPoint point) {
  if (m_bDragging) {
    DragTo(point.x);
    m_bDragging = FALSE;
    ::ReleaseCapture();
  } else if (m_nPressed != 0) {
    ::ReleaseCapture();
    m_nPressed = 0;
  }
}

void CMarqueeWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { Default(); }

// Clears the press or drag that would otherwise keep Tick from moving the strip. The right button
// comes here too.
void CMarqueeWnd::OnCancelMode() {
  if (m_nPressed != 0) {
    POINT pt{};
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const int hover = HitTest(pt.x, pt.y);
    if (hover != m_nHover) {
      m_nHover = hover;
      Invalidate();
    }
    ::ReleaseCapture();
    m_nPressed = 0;
  } else if (m_bDragging) {
    m_bDragging = FALSE;
    ::ReleaseCapture();
  }
}

void CMarqueeWnd::OnRButtonDown(UINT, CPoint) { OnCancelMode(); }

void CMarqueeWnd::OnContextMenu(CWnd*, CPoint point) {
  CWnd* parent = GetParent();
  if (!parent) return;
  CPoint client = point;
  ScreenToClient(&client);
  const int code = HitTest(client.x, client.y);
  const int part = code % 10;
  if (code == 0) OnBackgroundContextMenu(parent, point.x, point.y);
  else if (part == 1)
    if (CMarqueeItem* item = ItemOfCode(code)) item->OnContextMenu(this, point.x, point.y);
}

void CMarqueeWnd::OnDestroy() {
  CWnd::OnDestroy();
  m_pulse.Stop();
}

// ---- Tool tips -----------------------------------------------------------------------------------

INT_PTR CMarqueeWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  // -1: no tool here (only the main text of an item has one).
  const int code = HitTest(point.x, point.y);
  if (code == 0 || code % 10 != 1) return -1;
  CMarqueeItem* item = ItemOfCode(code);
  if (!item || !pTI) return code;
  CRect part;
  item->GetPartRect(&part, 1);
  part.OffsetRect(ItemOffset(code) - m_nScroll, GetTopMargin());
  // The copy of the strip under the cursor, when the strip repeats within the window.
  const int width = GetStripWidth();
  // Width 300 and scroll 250 put an item at strip place 20 to 80 at -230 to -170; for a cursor at
  // x = 100 one shift gives 70 to 130.
  if (width > 1)
    while (part.right <= point.x) part.OffsetRect(width, 0);
  CRect client;
  GetClientRect(&client);
  part.IntersectRect(&part, &client);
  pTI->hwnd = m_hWnd;
  pTI->uId = static_cast<UINT_PTR>(code);
  // The text is fetched through TTN_NEEDTEXT when the tip is about to show, and OnNotify finds the
  // item again by the code in uId.
  pTI->lpszText = LPSTR_TEXTCALLBACK;
  pTI->rect = part;
  return code;
}

BOOL CMarqueeWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW)) {
    // The flags sit after the text buffer, which is twice as long in the wide form.
    const UINT flags = hdr->code == TTN_NEEDTEXTW ? reinterpret_cast<NMTTDISPINFOW*>(hdr)->uFlags
                                                  : reinterpret_cast<NMTTDISPINFOA*>(hdr)->uFlags;
    UINT_PTR id = hdr->idFrom;
    if (flags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    const int code = static_cast<int>(id);
    CMarqueeItem* item = ItemOfCode(code);
    if (!item) {
      // An item trimmed away since the tip was set up: no text, in whichever form was asked.
      FillToolTipText(hdr, CString(), FALSE);
      if (pResult) *pResult = 0;
      return TRUE;
    }
    hdr->idFrom = static_cast<UINT_PTR>(code % 10);
    return item->OnToolTipText(hdr, pResult, code % 10);
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

// ---- A pane's marquee ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPaneMarqueeWnd, CMarqueeWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CPaneMarqueeWnd::ApplySpeedSetting(int nSetting) {
  // Settings 1, 2 and 3 become indices 0, 3 and 6, that is 4, 2 and 1 pixels a step before the
  // size is counted in. Other settings leave the speed as it is.
  if (nSetting >= 1 && nSetting <= 3) m_speed.SetSpeed((nSetting - 1) * 3);
}

void CPaneMarqueeWnd::OnBackgroundContextMenu(CWnd* pParent, int x, int y) {
  if (!m_onMenu) return;
  const int busy = SetBusy(1);
  m_onMenu(pParent, x, y);
  SetBusy(busy);
}

// The group owns pFirst from here on. The caller gives a valid nGroup and has the group measured
// afterwards, as its width is not set here.
BOOL CPaneMarqueeWnd::StartGroup(int nGroup, CMarqueeItem* pFirst) {
  ClearItems(nGroup);
  // ClearItems leaves null slots, which must go before the first item takes index 0.
  m_groups[nGroup].clear();
  m_groups[nGroup].push_back(pFirst);
  return TRUE;
}

CMarqueeItem* CPaneMarqueeWnd::ItemAtPart(CPoint point, int nPart) const {
  const int code = HitTest(point.x, point.y);
  return code % 10 == nPart ? ItemOfCode(code) : nullptr;
}

void CPaneMarqueeWnd::Remeasure() {
  // The widths come from the fonts, so they are stale after a font change until this has run.
  for (int g = 0; g < m_nGroupCount; ++g) MeasureGroup(g);
  if (m_hWnd) Invalidate();
}

CFontRef* CPaneMarqueeWnd::GetFontRef(int nStyle) { return nStyle == 0 || nStyle == 1 ? m_pFontRef[nStyle] : nullptr; }

CFont* CPaneMarqueeWnd::GetFont(int nStyle) {
  CFontRef* ref = GetFontRef(nStyle);
  return ref ? ref->GetFont() : nullptr;
}

HCURSOR CPaneMarqueeWnd::LoadCursor(UINT nID) {
  return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCE(nID));
}

void CPaneMarqueeWnd::DrawBackground(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetScheme();
  pDC->FillSolidRect(&rc, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
}

void CPaneMarqueeWnd::OnSize(UINT nType, int cx, int cy) {
  CMarqueeWnd::OnSize(nType, cx, cy);
  for (int g = 0; g < m_nGroupCount; ++g) MeasureGroup(g);
}
