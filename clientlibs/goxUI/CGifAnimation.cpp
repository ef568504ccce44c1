/*
 * Plays decoded GIF frames in a static control, using a timer that is set anew for each frame
 * because delays differ. Loading, Play, window attachment and each tick all go through ArmTimer,
 * so an animation may be loaded before its window exists. Painting and outside callers share Draw.
 */
#include "clientlibs/goxUI/CGifAnimation.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGifAnimation, CStatic)

BEGIN_MESSAGE_MAP(CGifAnimation, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kFrameTimer = 1;
}

CGifAnimation::CGifAnimation() : m_crBack(::GetSysColor(COLOR_BTNFACE)) {}

CGifAnimation::~CGifAnimation() = default;

BOOL CGifAnimation::LoadAnimatedGif(LPVOID pData, DWORD nSize) {
  GifImage image;
  if (!DecodeGif(static_cast<const uint8_t*>(pData), nSize, image)) return FALSE;
  m_image = std::move(image);
  // Reset before Play, whose GetFrameDelay indexes the new frames with it; an index from a longer
  // animation could be out of range.
  m_nFrame = 0;
  Play();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CGifAnimation::SetBKColor(COLORREF cr) {
  m_crBack = cr;
  if (m_hWnd) Invalidate(FALSE);
}

void CGifAnimation::RemoveAll() {
  Stop();
  m_image = GifImage();
  m_nFrame = 0;
  if (m_hWnd) Invalidate(FALSE);
}

void CGifAnimation::Play() {
  m_bPlaying = !m_image.frames.empty();
  ArmTimer();
}

void CGifAnimation::Stop() {
  m_bPlaying = FALSE;
  if (m_hWnd) KillTimer(kFrameTimer);
}

int CGifAnimation::GetFrameDelay() const {
  if (m_image.frames.empty()) return 0;
  int d = m_image.frames[(size_t)m_nFrame].delayMs;
  return d < 20 ? 100 : d;
}

void CGifAnimation::ArmTimer() {
  if (!m_hWnd) return;
  KillTimer(kFrameTimer);
  // A single frame counts as playing but needs no timer.
  if (m_bPlaying && m_image.frames.size() > 1) SetTimer(kFrameTimer, (UINT)GetFrameDelay(), nullptr);
}

void CGifAnimation::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  // Starts an animation that was loaded while there was no window to own a timer.
  ArmTimer();
}

void CGifAnimation::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFrameTimer) {
    CStatic::OnTimer(nIDEvent);
    return;
  }
  // KillTimer leaves a WM_TIMER already in the queue, so a tick can still arrive after Stop or
  // RemoveAll.
  if (!m_bPlaying || m_image.frames.size() < 2) {
    KillTimer(kFrameTimer);
    return;
  }
  m_nFrame = (m_nFrame + 1) % (int)m_image.frames.size();
  ArmTimer();
  Invalidate(FALSE);
}

void CGifAnimation::OnDestroy() {
  KillTimer(kFrameTimer);
  CStatic::OnDestroy();
}

BOOL CGifAnimation::OnEraseBkgnd(CDC*) { return TRUE; }

void CGifAnimation::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

void CGifAnimation::Draw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  // Static types are values within the mask, not separate flags, so the whole field is compared.
  const BOOL framed = (GetStyle() & SS_TYPEMASK) == SS_BLACKFRAME;
  CRect inner = rc;
  if (framed) inner.DeflateRect(1, 1);
  pDC->FillSolidRect(&inner, m_crBack);
  if (!m_image.frames.empty() && !inner.IsRectEmpty()) {
    const int w = std::min(m_image.width, inner.Width()), h = std::min(m_image.height, inner.Height());
    const std::vector<uint32_t>& src = m_image.frames[(size_t)m_nFrame].pixels;
    // COLORREF holds red in the low byte, the DIB holds blue there: RGB(180, 213, 241) becomes
    // 0xB4D5F1.
    const uint32_t back = ((uint32_t)GetRValue(m_crBack) << 16) | ((uint32_t)GetGValue(m_crBack) << 8) | GetBValue(m_crBack);
    std::vector<uint32_t> rows((size_t)w * h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        // The source row is the full picture's width even when the copy is clipped to w.
        uint32_t p = src[(size_t)y * m_image.width + x];
        rows[(size_t)y * w + x] = (p >> 24) ? (p & 0xFFFFFF) : back;
      }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height marks the rows as running top to bottom.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(pDC->GetSafeHdc(), inner.left, inner.top, (DWORD)w, (DWORD)h, 0, 0, 0, (UINT)h, rows.data(), &bi,
                        DIB_RGB_COLORS);
  }
  if (framed) {
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(&rc, &black);
  }
}
