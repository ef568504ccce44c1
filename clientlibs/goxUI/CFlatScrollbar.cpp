/*
 * Draws a scroll bar and turns mouse input into scroll messages for the parent, with range, page
 * and position held in one SCROLLINFO. The mouse handlers never change nPos: they send a code, and
 * the box moves when the parent answers with SetScrollInfo or SetScrollPos. GetThumbSpan maps the
 * position to pixels for both painting and hit testing, and PosFromThumb is its inverse for
 * dragging. m_nPressed carries a press from button down through timer ticks and mouse moves to
 * release or loss of capture, where it returns to -1.
 */
#include "clientlibs/goxUI/CFlatScrollbar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFlatScrollbar, CWnd)

BEGIN_MESSAGE_MAP(CFlatScrollbar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr int kMinThumb = 8;

// edge colours the arrows while the bar is disabled.
struct Palette {
  COLORREF track, thumb, arrow, edge;
};

// Any style other than 1 and 2 gets the light palette. Style 1 asks the system at each paint, so
// changed system colours show at the next repaint.
Palette ColoursOf(int style) {
  switch (style) {
    case 2: return {RGB(40, 40, 40), RGB(96, 96, 96), RGB(200, 200, 200), RGB(64, 64, 64)};
    case 1: return {::GetSysColor(COLOR_SCROLLBAR), ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNSHADOW)};
    default: return {RGB(240, 240, 240), RGB(200, 200, 200), RGB(96, 96, 96), RGB(180, 180, 180)};
  }
}

void Fill(CDC* dc, const CRect& r, COLORREF c) {
  // FillSolidRect changes the DC's background colour, so the caller's is put back afterwards.
  COLORREF old = dc->GetBkColor();
  dc->FillSolidRect(&r, c);
  dc->SetBkColor(old);
}

// A small triangle pointing along the bar (up or down, left or right) centred in r.
void Arrow(CDC* dc, const CRect& r, bool vertical, bool back, COLORREF c) {
  // Row k is 2k + 1 pixels wide: in a 16 x 16 square n is 4 and the rows are 1, 3, 5 and 7 wide.
  const int n = std::max(1, std::min(r.Width(), r.Height()) / 4);
  const int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
  for (int k = 0; k < n; k++) {
    const int row = back ? k : n - 1 - k;  // the apex row first when pointing back
    if (vertical)
      Fill(dc, CRect(cx - k, cy - n / 2 + row, cx + k + 1, cy - n / 2 + row + 1), c);
    else
      Fill(dc, CRect(cx - n / 2 + row, cy - k, cx - n / 2 + row + 1, cy + k + 1), c);
  }
}

}  // namespace

CFlatScrollbar::CFlatScrollbar() {
  m_si = {};
  m_si.cbSize = sizeof m_si;
}

CFlatScrollbar::~CFlatScrollbar() = default;

BOOL CFlatScrollbar::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CCreateContext*, int nColorStyle) {
  // Set before the window exists, so that its first paint already has the right colours.
  m_nColorStyle = nColorStyle;
  return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParent, nID);
}

BOOL CFlatScrollbar::SetScrollInfo(LPSCROLLINFO lpsi, BOOL bRedraw) {
  if (lpsi == nullptr) return FALSE;
  if (lpsi->fMask & SIF_RANGE) {
    m_si.nMin = lpsi->nMin;
    m_si.nMax = std::max(lpsi->nMin, lpsi->nMax);
  }
  if (lpsi->fMask & SIF_PAGE) m_si.nPage = lpsi->nPage;
  if (lpsi->fMask & SIF_POS) m_si.nPos = lpsi->nPos;
  // Once given, the flag stays set whatever later calls pass.
  m_si.fMask = (m_si.fMask & SIF_DISABLENOSCROLL) | (lpsi->fMask & SIF_DISABLENOSCROLL);
  const int range = m_si.nMax - m_si.nMin + 1;
  const int page = std::min<int>((int)m_si.nPage, range);
  // The last position still shows a full page: 0 to 99 with a page of 25 stops at 75, while a page
  // of 0 counts as 1 and stops at 99. The outer max keeps the upper bound from falling below nMin,
  // which std::clamp requires.
  m_si.nPos = std::clamp(m_si.nPos, m_si.nMin, std::max(m_si.nMin, m_si.nMax - std::max(page, 1) + 1));
  m_si.nTrackPos = m_si.nPos;
  if (bRedraw && m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CFlatScrollbar::GetScrollInfo(LPSCROLLINFO lpsi) const {
  if (lpsi == nullptr) return FALSE;
  const UINT mask = lpsi->fMask;
  if (mask & SIF_RANGE) {
    lpsi->nMin = m_si.nMin;
    lpsi->nMax = m_si.nMax;
  }
  if (mask & SIF_PAGE) lpsi->nPage = m_si.nPage;
  if (mask & SIF_POS) lpsi->nPos = m_si.nPos;
  if (mask & SIF_TRACKPOS) lpsi->nTrackPos = m_si.nTrackPos;
  return TRUE;
}

int CFlatScrollbar::SetScrollPos(int nPos, BOOL bRedraw) {
  const int old = m_si.nPos;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = nPos;
  SetScrollInfo(&si, bRedraw);
  return old;
}

void CFlatScrollbar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
  if (lpMinPos) *lpMinPos = m_si.nMin;
  if (lpMaxPos) *lpMaxPos = m_si.nMax;
}

void CFlatScrollbar::ColorSetChange(int nColorStyle) {
  m_nColorStyle = nColorStyle;
  if (m_hWnd) Invalidate(FALSE);
}

int CFlatScrollbar::Length() const {
  CRect r;
  GetClientRect(&r);
  return IsVertical() ? r.Height() : r.Width();
}

int CFlatScrollbar::Thickness() const {
  CRect r;
  GetClientRect(&r);
  return IsVertical() ? r.Width() : r.Height();
}

bool CFlatScrollbar::Enabled() const {
  const int range = m_si.nMax - m_si.nMin + 1;
  return IsWindowEnabled() && range > 0 && (int)m_si.nPage < range;
}

void CFlatScrollbar::GetThumbSpan(int& nStart, int& nEnd) const {
  nStart = nEnd = 0;
  if (!Enabled()) return;
  const int arrow = Thickness(), track = Length() - 2 * arrow;
  const int range = m_si.nMax - m_si.nMin + 1;
  if (track <= 0) return;
  const int page = std::max<int>(1, (int)m_si.nPage);
  const int box = std::min(track, std::max(kMinThumb, (int)((long long)track * page / range)));
  const int spread = range - page;
  // With a track of 184, a range of 100 and a page of 25 the box is 46, leaving 138 pixels for 75
  // steps; position 30 gives 55, so the box runs from 71 to 117. A single position with page 0 has
  // no spread and stays at the start.
  const int at = spread > 0 ? (int)((long long)(track - box) * (m_si.nPos - m_si.nMin) / spread) : 0;
  nStart = arrow + at;
  nEnd = nStart + box;
}

int CFlatScrollbar::PosFromThumb(int nThumbStart) const {
  int s, e;
  GetThumbSpan(s, e);
  const int arrow = Thickness(), track = Length() - 2 * arrow, box = e - s;
  const int range = m_si.nMax - m_si.nMin + 1;
  const int spread = range - std::max<int>(1, (int)m_si.nPage);
  if (track - box <= 0 || spread <= 0) return m_si.nMin;
  const int at = std::clamp(nThumbStart - arrow, 0, track - box);
  // Half the divisor is added to round to the nearest position: a box starting at 71 gives (55 *
  // 75 + 69) / 138 = 30, which undoes the truncation in GetThumbSpan.
  return m_si.nMin + (int)(((long long)at * spread + (track - box) / 2) / (track - box));
}

void CFlatScrollbar::Paint(CDC* pDC, const CRect& rc) {
  const Palette p = ColoursOf(m_nColorStyle);
  const bool v = IsVertical();
  Fill(pDC, rc, p.track);
  const int t = v ? rc.Width() : rc.Height();
  CRect a1 = v ? CRect(rc.left, rc.top, rc.right, rc.top + t) : CRect(rc.left, rc.top, rc.left + t, rc.bottom);
  CRect a2 = v ? CRect(rc.left, rc.bottom - t, rc.right, rc.bottom) : CRect(rc.right - t, rc.top, rc.right, rc.bottom);
  const COLORREF arrow = Enabled() ? p.arrow : p.edge;
  Arrow(pDC, a1, v, true, arrow);
  Arrow(pDC, a2, v, false, arrow);
  int s, e;
  GetThumbSpan(s, e);
  if (e > s) {
    CRect box = v ? CRect(rc.left + 2, rc.top + s, rc.right - 2, rc.top + e) : CRect(rc.left + s, rc.top + 2, rc.left + e, rc.bottom - 2);
    Fill(pDC, box, p.thumb);
  }
}

void CFlatScrollbar::Printing(CDC* pDC) {
  if (pDC == nullptr || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  Paint(pDC, rc);
}

// Paint fills the whole client area, so erasing first would just flicker.
BOOL CFlatScrollbar::OnEraseBkgnd(CDC*) { return TRUE; }

void CFlatScrollbar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  Paint(&dc, rc);
}

void CFlatScrollbar::Notify(int nCode, int nPos) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  // wParam has room for 16 bits of the position; during a drag the parent can read the full value
  // with SIF_TRACKPOS.
  parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nCode, (WORD)nPos), (LPARAM)m_hWnd);
}

void CFlatScrollbar::OnLButtonDown(UINT, CPoint point) {
  if (!Enabled()) return;
  const int at = IsVertical() ? point.y : point.x;
  const int arrow = Thickness(), length = Length();
  int s, e;
  GetThumbSpan(s, e);
  if (at < arrow) m_nPressed = SB_LINEUP;
  else if (at >= length - arrow) m_nPressed = SB_LINEDOWN;
  else if (at < s) m_nPressed = SB_PAGEUP;
  else if (at >= e) m_nPressed = SB_PAGEDOWN;
  else {
    m_nPressed = SB_THUMBTRACK;
    // Kept so that the box does not jump to put its start under the mouse.
    m_nGrab = at - s;
  }
  SetCapture();
  if (m_nPressed != SB_THUMBTRACK) {
    Notify(m_nPressed);
    SetTimer(kRepeatTimer, 300, nullptr);
  }
}

void CFlatScrollbar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRepeatTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // The press can end while the parent handles the first Notify, before OnLButtonDown sets the
  // timer; such a timer is stopped here.
  if (m_nPressed < 0 || m_nPressed == SB_THUMBTRACK) {
    KillTimer(kRepeatTimer);
    return;
  }
  // Setting the same timer id again replaces the first 300 ms wait with the 60 ms repeat.
  SetTimer(kRepeatTimer, 60, nullptr);
  Notify(m_nPressed);
}

void CFlatScrollbar::OnMouseMove(UINT, CPoint point) {
  if (m_nPressed != SB_THUMBTRACK) return;
  const int pos = PosFromThumb((IsVertical() ? point.y : point.x) - m_nGrab);
  // Moves within the same position send nothing.
  if (pos == m_si.nTrackPos) return;
  m_si.nTrackPos = pos;
  Notify(SB_THUMBTRACK, pos);
}

void CFlatScrollbar::OnLButtonUp(UINT, CPoint) {
  if (m_nPressed < 0) return;
  const int was = m_nPressed;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged would
  // otherwise report SB_ENDSCROLL a second time.
  m_nPressed = -1;
  KillTimer(kRepeatTimer);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (was == SB_THUMBTRACK) Notify(SB_THUMBPOSITION, m_si.nTrackPos);
  Notify(SB_ENDSCROLL);
}

void CFlatScrollbar::OnCaptureChanged(CWnd* pWnd) {
  // Capture lost in the middle of a press ends it without SB_THUMBPOSITION, even during a drag.
  if (m_nPressed >= 0 && (pWnd == nullptr || pWnd->m_hWnd != m_hWnd)) {
    m_nPressed = -1;
    KillTimer(kRepeatTimer);
    Notify(SB_ENDSCROLL);
  }
  CWnd::OnCaptureChanged(pWnd);
}
