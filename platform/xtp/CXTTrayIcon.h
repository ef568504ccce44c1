// The toolkit's notification-area icon. On an X11 desktop with a system tray the icon shows
// there (XTrayDock): its picture follows SetIcon and the animation frames, and clicks on it
// reach the notification window as the callback message (SetCallbackMessage) with the icon's
// id in wParam and the mouse message in lParam. Without a tray nothing is shown. Either way
// every call succeeds and keeps its state (icon, tooltip, balloon, animation frames), which the
// program may read back. Docked, the icon shows its tooltip while the pointer rests on it and its
// balloon (title, kind mark, text) beside it until the time-out or a click on the balloon, which
// the notification window hears as NIN_BALLOONTIMEOUT or NIN_BALLOONUSERCLICK (lParam).
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/afxwin.h"

class XTrayDock;

#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_WARNING 0x00000002
#define NIIF_ERROR 0x00000003

#ifndef NIN_BALLOONSHOW
#define NIN_BALLOONSHOW (WM_USER + 2)
#define NIN_BALLOONHIDE (WM_USER + 3)
#define NIN_BALLOONTIMEOUT (WM_USER + 4)
#define NIN_BALLOONUSERCLICK (WM_USER + 5)
#endif

class CXTTrayPopup;

class CXTTrayIcon : public CWnd {
 public:
  CXTTrayIcon();
  ~CXTTrayIcon() override;

  // A hidden window for the icon's notifications to pParentWnd; icons by resource id.
  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, CWnd* pParentWnd, UINT uIcon, UINT nIDMenu = 0,
              UINT uDefMenuItemID = 0, bool bDefMenuItemByPos = false);
  BOOL SetIcon(HICON hIcon);
  BOOL SetIcon(UINT nIDResource);
  HICON GetIcon() const { return m_hIcon; }
  BOOL SetTooltipText(LPCTSTR lpszTipText);
  CString GetTooltipText() const { return m_strTooltip; }
  BOOL SetAnimationIcons(const UINT* lpIDArray, int nIDCount);
  virtual BOOL StartAnimation(UINT uElapse = 500);
  virtual void StopAnimation();
  BOOL IsAnimating() const { return m_bAnimating; }
  // An empty text removes the balloon.
  BOOL ShowBalloonTip(LPCTSTR lpszInfo = nullptr, LPCTSTR lpszInfoTitle = nullptr, DWORD dwInfoFlags = NIIF_NONE, UINT uTimeout = 10);
  CString GetBalloonText() const { return m_strBalloon; }
  CString GetBalloonTitle() const { return m_strBalloonTitle; }
  // The tooltip and balloon windows while they show (NULL otherwise).
  CWnd* GetTooltipWindow() const;
  CWnd* GetBalloonWindow() const;
  BOOL ShowIcon();
  BOOL HideIcon();
  BOOL RemoveIcon();
  BOOL IsIconShown() const { return m_bShown; }
  void SetCallbackMessage(UINT uNewCallbackMessage) { m_uCallback = uNewCallbackMessage; }
  CWnd* GetNotificationWnd() const { return m_pNotify; }
  UINT GetMenuID() const { return m_nIDMenu; }
  // Whether the desktop's tray holds the icon now.
  BOOL IsDocked() const { return m_dock != nullptr; }
  // The X window of the docked icon (0 when not docked).
  unsigned long GetDockWindow() const;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()
  HICON LoadIconRes(UINT nID) const;
  void Dock();
  void Undock();
  void ShowPicture();
  void ShowBalloonWindow();
  void HidePopups();
  friend class CXTTrayPopup;
  void OnBalloonClicked();

  HICON m_hIcon = nullptr;
  HICON m_hIconBeforeAnimation = nullptr;
  std::vector<HICON> m_frames;
  size_t m_nFrame = 0;
  CString m_strTooltip;
  CString m_strBalloon;
  CWnd* m_pNotify = nullptr;
  UINT m_nIDMenu = 0;
  UINT m_uCallback = 0;
  BOOL m_bAnimating = FALSE;
  BOOL m_bShown = FALSE;
  std::unique_ptr<XTrayDock> m_dock;
  CString m_strBalloonTitle;
  DWORD m_dwBalloonFlags = NIIF_NONE;
  UINT m_uBalloonTimeout = 10;
  std::unique_ptr<CXTTrayPopup> m_pTip, m_pBalloon;
};
