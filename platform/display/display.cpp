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

// A screenshot: top-level surfaces laid over a background, bottom first, made a row at a time as
// the file is written so the picture is never held whole (a screen is megabytes).
struct ShotLayer {
  const GdiSurface* surface;
  int dx, dy;                // where the surface's (0, 0) lands in the picture
  std::vector<RECT> rects;   // window coordinates shown; empty = the whole surface
  bool shaped;
};
struct Shot {
  int width = 0, height = 0;
  uint32_t background = 0;
  std::vector<ShotLayer> layers;

  void Add(HWND hwnd, const GdiSurface& src, int dx, int dy) {
    ShotLayer l{&src, dx, dy, {}, WindowRegionRects(hwnd, nullptr)};
    if (l.shaped) WindowRegionRects(hwnd, &l.rects);
    layers.push_back(std::move(l));
  }
  // Row y of the picture: the background, then each layer's part of the row within its rects.
  static void RowAt(void* self, int y, uint32_t* row) {
    const Shot* shot = static_cast<const Shot*>(self);
    std::fill(row, row + shot->width, shot->background);
    for (const ShotLayer& l : shot->layers) {
      int sy = y - l.dy;
      if (sy < 0 || sy >= l.surface->Height()) continue;
      auto span = [&](int left, int right) {  // window x from left to right
        left = std::max({left, 0, -l.dx});
        right = std::min({right, l.surface->Width(), shot->width - l.dx});
        if (right > left)
          std::memcpy(row + left + l.dx, l.surface->Row(sy) + left, static_cast<size_t>(right - left) * 4);
      };
      if (!l.shaped) {
        span(0, l.surface->Width());
        continue;
      }
      for (const RECT& r : l.rects)
        if (sy >= r.top && sy < r.bottom) span(r.left, r.right);
    }
  }
  BOOL Write(const char* path) {
    errno = 0;
    if (GdiSurface::WritePngRows(path, width, height, &Shot::RowAt, this)) return TRUE;
    if (errno) SetLastErrorFromErrno(errno);
    else SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
};

uint32_t DesktopPixel() {
  COLORREF desk = GetSysColor(COLOR_DESKTOP);
  return (GetRValue(desk) << 16) | (GetGValue(desk) << 8) | GetBValue(desk);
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
    Shot part;
    part.width = rw.right - rw.left;
    part.height = rw.bottom - rw.top;
    auto self = std::find(tops.begin(), tops.end(), root);
    if (WindowRegionRects(root, nullptr)) {
      // Around a shaped window the screen shows what lies beneath it.
      part.background = DesktopPixel();
      for (auto it = tops.rbegin(); self != tops.end() && it != tops.rend() && *it != root; ++it) {
        if (!IsWindowVisible(*it)) continue;
        GdiSurface* s = UserGetWindowSurface(*it);
        RECT r;
        if (!s || !GetWindowRect(*it, &r)) continue;
        part.Add(*it, *s, r.left - rw.left, r.top - rw.top);
      }
    }
    part.Add(root, *top, rt.left - rw.left, rt.top - rw.top);
    if (self == tops.end()) self = tops.begin();  // not on the desktop's list: nothing is above it
    for (auto it = std::make_reverse_iterator(self); it != tops.rend(); ++it) {
      if (!IsWindowVisible(*it)) continue;
      GdiSurface* s = UserGetWindowSurface(*it);
      RECT r;
      if (!s || !GetWindowRect(*it, &r)) continue;
      part.Add(*it, *s, r.left - rw.left, r.top - rw.top);
    }
    return part.Write(pngPath);
  }

  UserBackend* b = GetUserBackend();
  RECT screen = VirtualScreen(b);
  Shot shot;
  shot.width = screen.right - screen.left;
  shot.height = screen.bottom - screen.top;
  shot.background = DesktopPixel();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (!IsWindowVisible(*it)) continue;
    GdiSurface* s = UserGetWindowSurface(*it);
    RECT r;
    if (!s || !GetWindowRect(*it, &r)) continue;
    shot.Add(*it, *s, r.left - screen.left, r.top - screen.top);
  }
  return shot.Write(pngPath);
}
