// One notification-area icon on an X11 desktop: a small X window handed to the desktop's tray
// (the system-tray protocol: the window is offered to the owner of _NET_SYSTEM_TRAY_S<screen>,
// which embeds and maps it). It shows a picture and reports the clicks on it.
//
// Open answers NULL when the program does not run on an X11 display or the desktop has no
// tray; the icon is then simply not shown. Xlib stays out of this header.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/user/winuser.h"

class XTrayDock {
 public:
  // displayName NULL: $DISPLAY. size: the icon window's width and height.
  static std::unique_ptr<XTrayDock> Open(const char* displayName, int size = 22);
  ~XTrayDock();

  // The picture, 0xAARRGGBB row by row (alpha 0 shows the tray's background), centred.
  void SetPicture(const std::vector<uint32_t>& pixels, int width, int height);
  // Reads what the desktop sent: repaints on exposure and appends each click as the mouse
  // message a notification-area icon reports (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
  // WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP).
  // The pointer's movements over the icon come as one WM_MOUSEMOVE per poll; *hover (when given)
  // becomes 1 when the pointer entered the icon, -1 when it left, else stays.
  void Poll(std::vector<UINT>* clicks, int* hover = nullptr);
  // Where the icon is on the screen; false when that is not known.
  bool ScreenRect(RECT* rc) const;
  // The X window id of the icon.
  unsigned long Window() const;

  struct Impl;

 private:
  explicit XTrayDock(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};
