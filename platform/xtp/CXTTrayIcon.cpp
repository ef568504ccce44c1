#include "platform/xtp/CXTTrayIcon.h"

namespace {
const UINT_PTR kAnimationTimer = 1;
}

BEGIN_MESSAGE_MAP(CXTTrayIcon, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CXTTrayIcon::CXTTrayIcon() = default;

CXTTrayIcon::~CXTTrayIcon() {
  if (GetSafeHwnd()) DestroyWindow();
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
  return TRUE;
}

BOOL CXTTrayIcon::SetIcon(HICON hIcon) {
  m_hIcon = hIcon;
  return TRUE;
}

BOOL CXTTrayIcon::SetIcon(UINT nIDResource) {
  // A missing icon resource leaves the icon as it is; the call still succeeds.
  if (HICON h = LoadIconRes(nIDResource)) m_hIcon = h;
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
  m_hIcon = m_hIconBeforeAnimation;
}

void CXTTrayIcon::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kAnimationTimer) return CWnd::OnTimer(nIDEvent);
  if (!m_bAnimating || m_frames.empty()) return;
  m_hIcon = m_frames[m_nFrame++ % m_frames.size()];
}

BOOL CXTTrayIcon::ShowBalloonTip(LPCTSTR lpszInfo, LPCTSTR, DWORD, UINT) {
  m_strBalloon = lpszInfo ? lpszInfo : "";
  return TRUE;
}

BOOL CXTTrayIcon::ShowIcon() {
  m_bShown = TRUE;
  return TRUE;
}

BOOL CXTTrayIcon::HideIcon() {
  m_bShown = FALSE;
  return TRUE;
}

BOOL CXTTrayIcon::RemoveIcon() {
  StopAnimation();
  m_bShown = FALSE;
  return TRUE;
}
