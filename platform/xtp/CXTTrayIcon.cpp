#include "platform/xtp/CXTTrayIcon.h"

#include "platform/xtp/XTrayDock.h"

namespace {
const UINT_PTR kAnimationTimer = 1, kTrayTimer = 2;
// How often the tray's events are read while the icon is docked.
const UINT kTrayPoll = 50;

// The icon's pixels, 0xAARRGGBB (alpha 0 where the mask leaves the background).
bool IconPixels(HICON hIcon, std::vector<uint32_t>* out, int* w, int* h) {
  ICONINFO ii = {};
  if (!hIcon || !::GetIconInfo(hIcon, &ii)) return false;
  bool ok = false;
  BITMAP bm = {};
  HBITMAP colour = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
  if (colour && ::GetObjectA(colour, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmWidth <= 256 &&
      bm.bmHeight <= 256) {
    *w = bm.bmWidth;
    *h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = *w;
    bi.bmiHeader.biHeight = -*h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pix((size_t)*w * *h), mask((size_t)*w * *h, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    ok = ::GetDIBits(dc, colour, 0, (UINT)*h, pix.data(), &bi, DIB_RGB_COLORS) > 0;
    if (ok && ii.hbmColor && ii.hbmMask) ::GetDIBits(dc, ii.hbmMask, 0, (UINT)*h, mask.data(), &bi, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    if (ok) {
      out->resize(pix.size());
      // A set mask pixel (white) is transparent.
      for (size_t i = 0; i < pix.size(); i++) (*out)[i] = (mask[i] & 0xFFFFFF) ? 0 : (0xFF000000u | (pix[i] & 0xFFFFFF));
    }
  }
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  return ok;
}
}  // namespace

BEGIN_MESSAGE_MAP(CXTTrayIcon, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CXTTrayIcon::CXTTrayIcon() = default;

CXTTrayIcon::~CXTTrayIcon() {
  m_dock.reset();
  if (GetSafeHwnd()) DestroyWindow();
}

unsigned long CXTTrayIcon::GetDockWindow() const { return m_dock ? m_dock->Window() : 0; }

void CXTTrayIcon::Dock() {
  if (!m_dock) m_dock = XTrayDock::Open(nullptr);
  if (!m_dock) return;
  ShowPicture();
  if (GetSafeHwnd()) SetTimer(kTrayTimer, kTrayPoll, nullptr);
}

void CXTTrayIcon::Undock() {
  // Only a docked icon has its poll timer.
  if (m_dock && GetSafeHwnd()) KillTimer(kTrayTimer);
  m_dock.reset();
}

void CXTTrayIcon::ShowPicture() {
  if (!m_dock) return;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (IconPixels(m_hIcon, &pixels, &w, &h)) m_dock->SetPicture(pixels, w, h);
  else m_dock->SetPicture({}, 0, 0);
}

HICON CXTTrayIcon::LoadIconRes(UINT nID) const {
  return static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_ICON, 16, 16, 0));
}

BOOL CXTTrayIcon::Create(LPCTSTR lpszCaption, DWORD, CWnd* pParentWnd, UINT uIcon, UINT nIDMenu, UINT, bool) {
  if (!GetSafeHwnd()) {
    LPCTSTR cls = AfxRegisterWndClass(0);
    if (!CreateEx(0, cls, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)) return FALSE;
  }
  m_pNotify = pParentWnd;
  m_nIDMenu = nIDMenu;
  m_strTooltip = lpszCaption ? lpszCaption : "";
  if (uIcon) SetIcon(uIcon);
  m_bShown = TRUE;
  Dock();
  return TRUE;
}

BOOL CXTTrayIcon::SetIcon(HICON hIcon) {
  m_hIcon = hIcon;
  ShowPicture();
  return TRUE;
}

BOOL CXTTrayIcon::SetIcon(UINT nIDResource) {
  // A missing icon resource leaves the icon as it is; the call still succeeds.
  if (HICON h = LoadIconRes(nIDResource)) SetIcon(h);
  return TRUE;
}

BOOL CXTTrayIcon::SetTooltipText(LPCTSTR lpszTipText) {
  m_strTooltip = lpszTipText ? lpszTipText : "";
  return TRUE;
}

BOOL CXTTrayIcon::SetAnimationIcons(const UINT* lpIDArray, int nIDCount) {
  m_frames.clear();
  for (int i = 0; lpIDArray && i < nIDCount; ++i)
    if (HICON h = LoadIconRes(lpIDArray[i])) m_frames.push_back(h);
  return TRUE;
}

BOOL CXTTrayIcon::StartAnimation(UINT uElapse) {
  if (!GetSafeHwnd()) return FALSE;
  if (!m_bAnimating) m_hIconBeforeAnimation = m_hIcon;
  m_bAnimating = TRUE;
  m_nFrame = 0;
  SetTimer(kAnimationTimer, uElapse ? uElapse : 500, nullptr);
  return TRUE;
}

void CXTTrayIcon::StopAnimation() {
  if (!m_bAnimating) return;
  m_bAnimating = FALSE;
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  SetIcon(m_hIconBeforeAnimation);
}

void CXTTrayIcon::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTrayTimer) {
    if (!m_dock) return;
    std::vector<UINT> clicks;
    m_dock->Poll(&clicks);
    if (m_uCallback && m_pNotify && m_pNotify->GetSafeHwnd())
      for (UINT msg : clicks) m_pNotify->PostMessage(m_uCallback, (WPARAM)m_nIDMenu, (LPARAM)msg);
    return;
  }
  if (nIDEvent != kAnimationTimer) return CWnd::OnTimer(nIDEvent);
  if (!m_bAnimating || m_frames.empty()) return;
  SetIcon(m_frames[m_nFrame++ % m_frames.size()]);
}

BOOL CXTTrayIcon::ShowBalloonTip(LPCTSTR lpszInfo, LPCTSTR, DWORD, UINT) {
  m_strBalloon = lpszInfo ? lpszInfo : "";
  return TRUE;
}

BOOL CXTTrayIcon::ShowIcon() {
  m_bShown = TRUE;
  Dock();
  return TRUE;
}

BOOL CXTTrayIcon::HideIcon() {
  m_bShown = FALSE;
  Undock();
  return TRUE;
}

BOOL CXTTrayIcon::RemoveIcon() {
  StopAnimation();
  m_bShown = FALSE;
  Undock();
  return TRUE;
}
