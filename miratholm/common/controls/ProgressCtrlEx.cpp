/*
 * Draws a row of segments into a memory bitmap and moves an integer position over them, either by
 * timed steps or as a value set from outside. While animating, a worker thread posts a step
 * message each period; the window procedure hands it to OnSetting, which calls Step, and the
 * resulting invalidation leads to OnPaint and Paint. Paint derives the lit segments from position,
 * step count or range on each call, so settings need only change fields and repaint. Segment width
 * is cached by RecalcLayout, which has to run after a change of segment count or gap.
 */
#include "miratholm/common/controls/ProgressCtrlEx.h"

#include <algorithm>
#include <chrono>

#include "platform/mfc/CGdiObject.h"

namespace {

constexpr UINT kFirstSetting = WM_USER + 1;
constexpr UINT kLastSetting = WM_USER + 20;
// Has to stay equal to case 9 of OnSetting, which is where the worker's posted message ends up as
// a Step.
constexpr UINT kMsgStep = WM_USER + 9;

}  // namespace

BEGIN_MESSAGE_MAP(CProgressCtrlEx, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CProgressCtrlEx::CProgressCtrlEx(int nSegments, int nPosition)
    : m_nSegments(nSegments), m_nPosition(nPosition), m_nStepCount(5 * nSegments),
      m_crBackground(::GetSysColor(COLOR_BTNFACE)) {}

CProgressCtrlEx::~CProgressCtrlEx() {
  // The worker uses m_lock and m_wake, so it is joined before they are destroyed; destroying a
  // joinable std::thread would also terminate the program.
  StopAnimation();
  DropMemoryBitmap();
}

BOOL CProgressCtrlEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CStatic::Create("ProgressCtrlEx", dwStyle, rect, pParentWnd, nID)) return FALSE;
  RecalcLayout();
  return TRUE;
}

void CProgressCtrlEx::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  // Covers a control attached to an existing dialog item, which does not pass through Create.
  RecalcLayout();
}

void CProgressCtrlEx::RecalcLayout() {
  // A rectangle given by SetLayoutRect is kept; the client area is read only while the stored one
  // is empty.
  if (m_rcLayout.IsRectEmpty() && m_hWnd) GetClientRect(&m_rcLayout);
  const int count = std::max(m_nSegments, 1);
  // A gap is counted after each segment, the last included: 44 pixels, 4 segments and a gap of 1
  // give (44 - 4) / 4 = 10. The width stays fractional, and count is at least 1 so that no
  // segments does not divide by zero.
  m_dSegmentWidth = static_cast<double>(m_rcLayout.Width() - m_nSegments * m_nGap) / count;
  m_dHeight = m_rcLayout.Height();
}

void CProgressCtrlEx::SetMode(int nMode) {
  // A mode message ends a running animation, which then has to be started again.
  StopAnimation();
  if (m_nMode != kModeAnimated && m_nMode != kModeValue) return;
  m_nMode = nMode;
  // Step does not correct the direction in value mode, so one left at -1 by an animation would
  // make it count down.
  if (nMode == kModeValue) m_nDirection = 1;
}

void CProgressCtrlEx::SetAnimationType(int nType) {
  m_nAnimationType = nType;
  // In value mode the type is only stored. Otherwise only the direction follows, not the position;
  // Reset moves that to the type's starting end.
  if (m_nMode != kModeAnimated) return;
  if (nType == kAnimWrapForward) m_nDirection = 1;
  if (nType == kAnimWrapBackward) m_nDirection = -1;
}

void CProgressCtrlEx::SetStyle(int nStyle) {
  if (m_nMode != kModeAnimated) return;
  m_nStyle = nStyle;
  Reset();
  if (nStyle == kStyleFilled) m_nStepCount = m_nStepsPerSegment * m_nSegments;
}

void CProgressCtrlEx::Reset() {
  if (m_nMode == kModeAnimated && m_nAnimationType == kAnimWrapBackward) {
    // Starts one past the last index, so that the first Step lands on it: with 20 segments 20
    // becomes 19.
    m_nPosition = m_nStyle == kStyleFilled ? m_nStepCount : m_nSegments;
    m_nDirection = -1;
    return;
  }
  m_nPosition = 0;
  m_nDirection = 1;
}

void CProgressCtrlEx::Step() {
  if (m_nMode == kModeAnimated) {
    const int limit = m_nStyle == kStyleFilled ? m_nStepCount : m_nSegments;
    switch (m_nAnimationType) {
      case kAnimBounce:
        // The turn is decided before the move, so each end shows for one step: 18, 19, 18 with 20
        // segments.
        if (m_nPosition >= limit - 1) m_nDirection = -1;
        if (m_nPosition <= 0) m_nDirection = 1;
        break;
      case kAnimWrapForward:
        // The move below adds 1, so -1 turns into 0 and the last index is followed directly by the
        // first.
        if (m_nPosition + 1 == limit) m_nPosition = -1;
        break;
      case kAnimWrapBackward:
        // Going down from 0 passes through limit within this call: with 20 segments the position
        // becomes 20 here and 19 below.
        if (m_nPosition == 0) m_nPosition = limit;
        break;
      default: break;
    }
  }
  m_nPosition += m_nDirection;
  if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlEx::StartAnimation() {
  if (m_nMode != kModeAnimated) return;
  // Assigning to a std::thread that is still joinable terminates the program, so an earlier worker
  // is joined first.
  StopAnimation();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bRunning = true;
  }
  // Copied on the calling thread, so the worker does not read m_hWnd.
  const HWND target = m_hWnd;
  // The worker posts rather than sends: a sent message would wait for the window's thread, which
  // may itself be waiting in StopAnimation for the join.
  m_worker = std::thread([this, target] {
    std::unique_lock<std::mutex> hold(m_lock);
    while (m_bRunning) {
      // Stepping happens on the window's thread: the worker only keeps time.
      if (target) ::PostMessageA(target, kMsgStep, 0, 0);
      // The wait releases m_lock, which lets StopAnimation clear the flag. The period is read anew
      // each round, so a change applies from the next wait, and the minimum of 1 ms keeps a zero
      // or negative period from spinning.
      m_wake.wait_for(hold, std::chrono::milliseconds(std::max(m_nPeriod.load(), 1)), [this] { return !m_bRunning; });
    }
  });
}

void CProgressCtrlEx::StopAnimation() {
  {
    // Clearing the flag under the lock keeps the worker from testing it, missing the notification
    // and then sleeping a whole period.
    std::lock_guard<std::mutex> hold(m_lock);
    m_bRunning = false;
  }
  m_wake.notify_all();
  // The worker wakes at once on the cleared flag, so the join is short.
  if (m_worker.joinable()) m_worker.join();
}

void CProgressCtrlEx::Repaint() {
  if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlEx::DrawBackground(CDC* pDC, const RECT& rc) { pDC->FillSolidRect(&rc, m_crBackground); }

// Draws with the pen and brush that Paint has selected, so it relies on DrawActiveSegment putting
// them back.
void CProgressCtrlEx::DrawSegment(CDC* pDC, const RECT& rc) { pDC->Rectangle(&rc); }

void CProgressCtrlEx::DrawActiveSegment(CDC* pDC, const RECT& rc) {
  CPen pen;
  CBrush brush;
  pen.CreatePen(PS_SOLID, 1, m_crActiveOutline);
  brush.CreateSolidBrush(m_crActiveFill);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Rectangle(&rc);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// Fills inside the one-pixel outline that DrawSegment has just drawn; the right edge is clamped so
// that a wide remainder does not cover it.
void CProgressCtrlEx::DrawPartialSegment(CDC* pDC, const RECT& rc, int nWidth) {
  CRect inner(rc);
  inner.DeflateRect(1, 1);
  inner.right = std::min(inner.left + nWidth, static_cast<int>(rc.right) - 1);
  if (inner.right > inner.left && inner.bottom > inner.top) pDC->FillSolidRect(&inner, m_crActiveFill);
}

void CProgressCtrlEx::Paint(CDC* pDC) {
  CRect client = m_rcLayout;
  if (m_hWnd) GetClientRect(&client);
  // The whole area is filled first, since the gaps between segments are not drawn later.
  DrawBackground(pDC, client);
  CPen pen;
  CBrush brush;
  pen.CreatePen(PS_SOLID, 1, m_crSegmentOutline);
  brush.CreateSolidBrush(m_crSegmentFill);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  const bool single = m_nMode == kModeAnimated && m_nStyle == kStyleSingle;
  int lastActive = -1;
  int partial = 0;
  if (!single) {
    const int range = m_nMode == kModeAnimated ? m_nStepCount : m_nRangeMax - m_nRangeMin;
    // Whole segments and the remainder in integers, so that 1.4 segments fill 0.4 of one
    // exactly; an empty range shows an empty bar rather than dividing by zero.
    if (range != 0) {
      // Widened before multiplying, as position times segments can exceed an int. For position 7,
      // 4 segments and range 20: 28 / 20 is 1 whole segment, so lastActive is 0, and the remainder
      // 8 gives 8 * 10 / 20 = 4 pixels of the next.
      const long long scaled = static_cast<long long>(m_nPosition) * m_nSegments;
      lastActive = static_cast<int>(scaled / range) - 1;
      partial = static_cast<int>(static_cast<double>(scaled % range) * m_dSegmentWidth / range);
    }
  }
  double x = 0;
  // x adds up in doubles and is cut to pixels per segment, so rounding errors do not pile up along
  // the bar.
  for (int i = 0; i < m_nSegments; ++i, x += m_nGap + m_dSegmentWidth) {
    const CRect seg(static_cast<int>(x), 0, static_cast<int>(x + m_dSegmentWidth), static_cast<int>(m_dHeight));
    if (single) {
      if (i == m_nPosition)
        DrawActiveSegment(pDC, seg);
      else
        DrawSegment(pDC, seg);
      continue;
    }
    if (i <= lastActive)
      DrawActiveSegment(pDC, seg);
    else
      DrawSegment(pDC, seg);
    if (i == lastActive + 1 && partial != 0) DrawPartialSegment(pDC, seg, partial);
  }
  // The pen and brush are locals, and GDI objects must be out of the DC before they are deleted.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CProgressCtrlEx::OnPaint() {
  // Constructed before the early returns because its BeginPaint validates the update region;
  // without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CWnd* parent = GetParent();
  if (parent && parent->IsIconic()) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  if (!m_hMemDC) {
    m_hMemDC = ::CreateCompatibleDC(dc.GetSafeHdc());
    m_hMemBitmap = ::CreateCompatibleBitmap(dc.GetSafeHdc(), client.Width(), client.Height());
    if (!m_hMemDC || !m_hMemBitmap) {
      // Frees whichever of the two was made and clears both handles, so the next paint tries
      // again.
      DropMemoryBitmap();
      return;
    }
    m_hOldBitmap = ::SelectObject(m_hMemDC, m_hMemBitmap);
  }
  CDC* mem = CDC::FromHandle(m_hMemDC);
  Paint(mem);
  dc.BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

// Reports the background as erased: Paint fills it in the memory bitmap, and erasing on screen
// first would flicker.
BOOL CProgressCtrlEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CProgressCtrlEx::OnSize(UINT nType, int cx, int cy) {
  CStatic::OnSize(nType, cx, cy);
  GetClientRect(&m_rcLayout);
  // The bitmap has the old client size; OnPaint makes a new one when it finds no memory DC.
  DropMemoryBitmap();
}

void CProgressCtrlEx::DropMemoryBitmap() {
  // A bitmap cannot be deleted while selected into a DC, so the original goes back first. The
  // handles are cleared at the end, which makes a second call harmless.
  if (m_hMemDC && m_hOldBitmap) ::SelectObject(m_hMemDC, m_hOldBitmap);
  if (m_hMemBitmap) ::DeleteObject(m_hMemBitmap);
  if (m_hMemDC) ::DeleteDC(m_hMemDC);
  m_hMemDC = nullptr;
  m_hMemBitmap = nullptr;
  m_hOldBitmap = nullptr;
}

void CProgressCtrlEx::OnSysColorChange() {
  CStatic::OnSysColorChange();
  // The flag starts as TRUE, so a colour set by message 13 outlasts a system colour change only
  // once message 20 with 0 has cleared it.
  if (m_bSystemBackground) m_crBackground = ::GetSysColor(COLOR_BTNFACE);
  Repaint();
}

LRESULT CProgressCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Taken before the message map is consulted, so these numbers do not reach CStatic.
  if (message >= kFirstSetting && message <= kLastSetting) return OnSetting(message, wParam, lParam);
  return CStatic::WindowProc(message, wParam, lParam);
}

LRESULT CProgressCtrlEx::OnSetting(UINT message, WPARAM wParam, LPARAM lParam) {
  const int value = static_cast<int>(wParam);
  const COLORREF colour = static_cast<COLORREF>(wParam);
  switch (message - WM_USER) {
    case 1: m_nSegments = value; RecalcLayout(); Repaint(); break;
    case 2: m_nPosition = value; Repaint(); break;
    case 3: m_nGap = value; RecalcLayout(); Repaint(); break;
    case 4: m_nPeriod = value; break;
    case 5: m_nRangeMin = value; m_nRangeMax = static_cast<int>(lParam); break;
    case 6: SetMode(value); break;
    case 7: StartAnimation(); break;
    case 8: StopAnimation(); break;
    case 9: Step(); break;
    case 10: SetAnimationType(value); break;
    case 11: SetStyle(value); break;
    // Steps per segment take effect through SetStyle, which also resets the position; in value
    // mode the number is only stored.
    case 12: m_nStepsPerSegment = value; SetStyle(m_nStyle); break;
    case 13: m_crBackground = colour; Repaint(); break;
    case 14: m_crSegmentFill = colour; Repaint(); break;
    case 15: m_crSegmentOutline = colour; Repaint(); break;
    case 16: m_crActiveFill = colour; Repaint(); break;
    case 17: m_crActiveOutline = colour; Repaint(); break;
    case 18: RecalcLayout(); break;
    case 19: Reset(); break;
    case 20:
      m_bSystemBackground = wParam != 0;
      if (m_bSystemBackground) m_crBackground = ::GetSysColor(COLOR_BTNFACE);
      Repaint();
      break;
    default: break;
  }
  return 0;
}
