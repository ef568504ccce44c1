// The X11 display: each top-level window is an X window showing the window's surface; the X
// server's events come back as window-system input.
//
// One connection serves the whole program. An event thread of the back end waits on the
// connection (poll, no busy loop), reads the events and hands them to the window system's entry
// points, which queue them to the thread owning each window and wake it; the UI thread's message
// loop therefore never polls the X connection itself. Calls from the window system (create, show,
// present, cursor, clipboard) run on the caller's thread; one mutex serialises every use of the
// connection between them and the event thread.
//
// Pixels: a frame is the list of rectangles the window system painted; a large one is copied
// through MIT-SHM when the server is local and has it, a small one (or any without MIT-SHM) goes
// with XPutImage. Keyboard: key symbols become virtual keys, text comes
// from the input method (XIM, so CJK input methods work) as UTF-8 and is handed on in the active
// code page. The CLIPBOARD selection carries clipboard text (UTF8_STRING), and is served while we
// own it.
//
// Xlib's declarations stay out of this header: the rest of the platform layer sees Win32 names
// only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/user/backend.h"

class X11Backend : public UserBackend {
 public:
  // Opens the display (NULL: $DISPLAY) and starts the event thread; NULL when the display does
  // not open. appName is the WM_CLASS instance name of the windows.
  static std::unique_ptr<X11Backend> Open(const char* displayName, const char* appName);
  ~X11Backend() override;

  const char* Name() const override { return "x11"; }

  bool CreateTopLevel(const UserTopLevelInfo& info, GdiSurface* surface) override;
  void DestroyTopLevel(HWND hwnd) override;
  void ShowTopLevel(HWND hwnd, bool show, bool activate) override;
  void MoveTopLevel(HWND hwnd, const RECT& screenRect) override;
  void SetTopLevelTitle(HWND hwnd, const char* title) override;
  void RestackTopLevel(HWND hwnd, HWND above) override;
  void SetTopLevelStyle(HWND hwnd, DWORD style, DWORD exStyle) override;
  void SetTopLevelAlpha(HWND hwnd, BYTE alpha) override;
  void SetTopLevelShape(HWND hwnd, const RECT* rects, int count) override;
  void ActivateTopLevel(HWND hwnd) override;
  bool IconifyTopLevel(HWND hwnd, bool iconic) override;
  void Present(HWND hwnd, GdiSurface* surface, const RECT& dirty) override;
  void PresentRects(HWND hwnd, GdiSurface* surface, const RECT* rects, int count) override;

  void SetCursor(HCURSOR cursor, int standardId) override;
  void SetCapture(HWND topLevel) override;
  void SetCursorPos(int x, int y) override;

  bool SetClipboardText(const std::string& text) override;
  bool GetClipboardText(std::string* text) override;
  std::vector<UserMonitor> GetMonitors() override;
  void Beep(UINT type) override;

  // For tests: the X window of a top-level (0 when it has none), and how pixels travel.
  unsigned long XWindowOf(HWND hwnd) const;
  bool UsesShm() const;
  // For tests: the size of the segment a top-level's frames are shared through (0 when none).
  size_t SharedBytesOf(HWND hwnd) const;
  // For tests: the bounding shape the server holds for a top-level's X window, as rectangles
  // (FALSE when the window is not shaped or the server has no Shape extension).
  bool ServerShape(HWND hwnd, std::vector<RECT>* rects) const;
  // For tests and benchmarks: pixels sent to the server so far, and a wait until the server has
  // handled every request made.
  size_t PixelsSent() const;
  void Sync();
  bool HasInputMethod() const;

  struct Impl;

 private:
  X11Backend();
  std::unique_ptr<Impl> impl_;
};
