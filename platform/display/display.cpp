#include "platform/display/display.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/headlessbackend.h"
#include "platform/display/x11backend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"
#include "platform/win32/kernel.h"

namespace {

std::unique_ptr<UserBackend> g_backend;
bool g_headless = false;
bool g_haveShot = false;
std::string g_shot;

RECT VirtualScreen(UserBackend* b) {
  RECT r = {0, 0, 0, 0};
  for (const UserMonitor& m : b->GetMonitors()) {
    if (r.right <= r.left) {
      r = m.rcMonitor;
      continue;
    }
    if (m.rcMonitor.left < r.left) r.left = m.rcMonitor.left;
    if (m.rcMonitor.top < r.top) r.top = m.rcMonitor.top;
    if (m.rcMonitor.right > r.right) r.right = m.rcMonitor.right;
    if (m.rcMonitor.bottom > r.bottom) r.bottom = m.rcMonitor.bottom;
  }
  if (r.right <= r.left || r.bottom <= r.top) r = RECT{0, 0, 1920, 1080};
  return r;
}

// Copies the part of src starting at (sx, sy) to dst at (dx, dy), w x h, clipped to both.
void CopyPixels(const GdiSurface& src, int sx, int sy, GdiSurface* dst, int dx, int dy, int w, int h) {
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  if (sx + w > src.Width()) w = src.Width() - sx;
  if (sy + h > src.Height()) h = src.Height() - sy;
  if (dx + w > dst->Width()) w = dst->Width() - dx;
  if (dy + h > dst->Height()) h = dst->Height() - dy;
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    std::memcpy(dst->Row(dy + y) + dx, src.Row(sy + y) + sx, static_cast<size_t>(w) * 4);
  }
}

// The rectangles of a top-level window's region as it takes effect (window coordinates); FALSE
// when none does (a minimised window shows its minimised form whole). rects may be NULL.
bool WindowRegionRects(HWND hwnd, std::vector<RECT>* rects) {
  if (IsIconic(hwnd)) return false;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  if (!rgn) return false;
  const bool shaped = GetWindowRgn(hwnd, rgn) != ERROR;
  if (shaped && rects) {
    rects->clear();
    std::vector<unsigned char> data(GetRegionData(rgn, 0, nullptr));
    if (data.size() >= sizeof(RGNDATAHEADER) &&
        GetRegionData(rgn, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()))) {
      const auto* rd = reinterpret_cast<const RGNDATA*>(data.data());
      const auto* first = reinterpret_cast<const RECT*>(rd->Buffer);
      rects->assign(first, first + rd->rdh.nCount);
    }
  }
  DeleteObject(rgn);
  return shaped;
}

// Copies the pixels of a top-level window's surface to dst with (dx, dy) added, within the
// window's region when it has one in effect.
void CopyWindowPixels(HWND hwnd, const GdiSurface& src, GdiSurface* dst, int dx, int dy) {
  std::vector<RECT> rects;
  if (!WindowRegionRects(hwnd, &rects)) {
    CopyPixels(src, 0, 0, dst, dx, dy, src.Width(), src.Height());
    return;
  }
  for (const RECT& r : rects)
    CopyPixels(src, r.left, r.top, dst, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
}

BOOL WriteSurface(const GdiSurface& s, const char* path) {
  errno = 0;
  if (s.WritePng(path)) return TRUE;
  if (errno) SetLastErrorFromErrno(errno);
  else SetLastError(ERROR_WRITE_FAULT);
  return FALSE;
}

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}

}  // namespace

UserBackend* DisplayInit(int argc, char** argv) {
  if (g_backend) return g_backend.get();
  bool headless = false;
  g_haveShot = false;
  g_shot.clear();
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(a, "--screenshot") == 0 && i + 1 < argc && argv[i + 1]) {
      g_shot = argv[++i];
      g_haveShot = true;
    } else if (std::strncmp(a, "--screenshot=", 13) == 0) {
      g_shot = a + 13;
      g_haveShot = true;
    }
  }
  const char* display = std::getenv("DISPLAY");
  if (!headless && display && *display) {
    const char* app = argc > 0 && argv[0] ? argv[0] : "miratholm";
    if (const char* slash = std::strrchr(app, '/')) app = slash + 1;
    g_backend = X11Backend::Open(nullptr, app);
    if (!g_backend) std::fprintf(stderr, "cannot open X display \"%s\": running headless\n", display);
  }
  g_headless = !g_backend;
  if (!g_backend) g_backend = std::make_unique<HeadlessBackend>();
  RECT screen = VirtualScreen(g_backend.get());
  GdiSetScreenSize(screen.right - screen.left, screen.bottom - screen.top);
  SetUserBackend(g_backend.get());
  return g_backend.get();
}

void DisplayShutdown() {
  if (!g_backend) return;
  SetUserBackend(nullptr);
  g_backend.reset();
  g_headless = false;
}

UserBackend* DisplayBackend() { return g_backend.get(); }

bool DisplayIsHeadless() { return g_backend && g_headless; }

const char* DisplayScreenshotPath() { return g_haveShot ? g_shot.c_str() : nullptr; }

BOOL DisplayScreenshot(HWND hwnd, const char* pngPath) {
  if (!pngPath || !*pngPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserPaintAllPending();
  std::vector<HWND> tops;  // top of the z-order first
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&tops));
  if (hwnd) {
    GdiSurface* top = UserGetWindowSurface(hwnd);
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!top || !root) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // What the screen shows where the window is: its own pixels, and over them every visible
    // top-level window above it (menus, tool-tips, other programs' windows), as the X server
    // would show them.
    RECT rw, rt;
    GetWindowRect(hwnd, &rw);
    GetWindowRect(root, &rt);
    GdiSurface part(rw.right - rw.left, rw.bottom - rw.top);
    auto self = std::find(tops.begin(), tops.end(), root);
    if (WindowRegionRects(root, nullptr)) {
      // Around a shaped window the screen shows what lies beneath it.
      COLORREF desk = GetSysColor(COLOR_DESKTOP);
      part.Clear((GetRValue(desk) << 16) | (GetGValue(desk) << 8) | GetBValue(desk));
      for (auto it = tops.rbegin(); self != tops.end() && it != tops.rend() && *it != root; ++it) {
        if (!IsWindowVisible(*it)) continue;
        GdiSurface* s = UserGetWindowSurface(*it);
        RECT r;
        if (!s || !GetWindowRect(*it, &r)) continue;
        CopyWindowPixels(*it, *s, &part, r.left - rw.left, r.top - rw.top);
      }
    }
    CopyWindowPixels(root, *top, &part, rt.left - rw.left, rt.top - rw.top);
    if (self == tops.end()) self = tops.begin();  // not on the desktop's list: nothing is above it
    for (auto it = std::make_reverse_iterator(self); it != tops.rend(); ++it) {
      if (!IsWindowVisible(*it)) continue;
      GdiSurface* s = UserGetWindowSurface(*it);
      RECT r;
      if (!s || !GetWindowRect(*it, &r)) continue;
      CopyWindowPixels(*it, *s, &part, r.left - rw.left, r.top - rw.top);
    }
    return WriteSurface(part, pngPath);
  }

  UserBackend* b = GetUserBackend();
  RECT screen = VirtualScreen(b);
  GdiSurface shot(screen.right - screen.left, screen.bottom - screen.top);
  COLORREF desk = GetSysColor(COLOR_DESKTOP);
  shot.Clear((GetRValue(desk) << 16) | (GetGValue(desk) << 8) | GetBValue(desk));
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (!IsWindowVisible(*it)) continue;
    GdiSurface* s = UserGetWindowSurface(*it);
    RECT r;
    if (!s || !GetWindowRect(*it, &r)) continue;
    CopyWindowPixels(*it, *s, &shot, r.left - screen.left, r.top - screen.top);
  }
  return WriteSurface(shot, pngPath);
}
