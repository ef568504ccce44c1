// The headless display: windows exist only as their off-screen surfaces. Nothing is shown; the
// surfaces are the picture (DisplayScreenshot writes them out) and input comes from the
// Headless* calls of headlessinput.h. The desktop's clipboard is a string kept here, so copy and
// paste work between the program's own windows.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/backend.h"

class HeadlessBackend : public UserBackend {
 public:
  // The virtual screen: one monitor of this size at (0, 0).
  explicit HeadlessBackend(int screenWidth = 1920, int screenHeight = 1080);

  const char* Name() const override { return "headless"; }

  bool CreateTopLevel(const UserTopLevelInfo& info, GdiSurface* surface) override;
  void DestroyTopLevel(HWND hwnd) override;
  void ShowTopLevel(HWND hwnd, bool show, bool activate) override;
  void MoveTopLevel(HWND hwnd, const RECT& screenRect) override;
  void SetTopLevelTitle(HWND hwnd, const char* title) override;
  void RestackTopLevel(HWND hwnd, HWND above) override;
  void SetTopLevelShape(HWND hwnd, const RECT* rects, int count) override;
  void Present(HWND hwnd, GdiSurface* surface, const RECT& dirty) override;

  void SetCursor(HCURSOR cursor, int standardId) override;
  void SetCapture(HWND topLevel) override;
  void SetCursorPos(int x, int y) override;

  bool SetClipboardText(const std::string& text) override;
  bool GetClipboardText(std::string* text) override;
  std::vector<UserMonitor> GetMonitors() override;
  void Beep(UINT type) override;

  // What the desktop would show, for tests.
  bool IsShown(HWND hwnd) const;
  std::string Title(HWND hwnd) const;  // active code page
  int CursorId() const;                // IDC_ number last set, 0 for an application cursor
  HWND PointerGrab() const;            // top-level holding the pointer grab, or NULL
  int PresentCount() const;            // Present calls so far
  // The shape the window system gave a top-level: FALSE when it has none (the whole rectangle),
  // else TRUE with its rectangles (window coordinates).
  bool Shape(HWND hwnd, std::vector<RECT>* rects) const;

 private:
  struct Top {
    RECT rect;
    bool shown = false;
    std::string title;
    bool shaped = false;
    std::vector<RECT> shape;
  };
  mutable std::mutex mu_;
  int width_, height_;
  std::unordered_map<HWND, Top> tops_;
  std::string clipboard_;
  bool haveClipboard_ = false;
  int cursorId_ = 0;
  HWND grab_ = nullptr;
  int presents_ = 0;
};
