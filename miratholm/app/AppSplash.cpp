/*
 * Shows the start-up or shutdown splash in a window that lives on a thread of its own.
 * ConfigureSplash and the setters fill plain fields without a lock, so they belong before Start,
 * which launches Run. Run creates the window, publishes its handle under m_mu and pumps messages
 * until the window is destroyed. WndProc finds its object through the window's user data and
 * handles painting, timers and closing on that same thread. Close sets m_closing before it sends
 * WM_CLOSE, since WndProc refuses a close without that flag, and then joins the thread.
 */
#include "miratholm/app/AppSplash.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/diag/ShellUtil.h"
#include "miratholm/common/controls/ProgressCtrlEx.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr char kSplashClass[] = "MiratSplash";
constexpr UINT_PTR kWatchdogTimer = 1, kMinimizeTimer = 2;
constexpr int kWidth = 420, kHeight = 320;
constexpr UINT kProgramIcon = 2;
constexpr COLORREF kNoTransparency = RGB(255, 255, 255);

// A missing string comes back empty; ConfigureSplash then uses built-in coordinates and Paint a
// built-in name. The view need not end in a zero, hence the std::string in between.
CString UiText(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

}  // namespace

HRGN SplashRegionFromBitmap(HBITMAP bitmap, COLORREF transparent) {
  BITMAP bm = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  const int w = bm.bmWidth, h = bm.bmHeight;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down: row 0 is the picture's top
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  // Rows of 32-bit pixels need no padding, so the buffer is exactly w times h and pixel (x, y)
  // lies at y * w + x.
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // Rows that were not delivered would remain zero and count as black pixels, so a partial read is
  // treated as a failure.
  if (rows != h) return nullptr;
  // A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the bytes are
  // reordered: RGB(255, 128, 0) is 0x0080FF as a COLORREF and 0xFF8000 as the key.
  const uint32_t key = (static_cast<uint32_t>(GetRValue(transparent)) << 16) |
                       (static_cast<uint32_t>(GetGValue(transparent)) << 8) | GetBValue(transparent);
  // Runs of the other colours, row by row from the bottom up; their union is the window.
  std::vector<RECT> runs;
  for (int y = h - 1; y >= 0; --y) {
    const uint32_t* row = &px[static_cast<size_t>(y) * static_cast<size_t>(w)];
    for (int x = 0; x < w;) {
      // The top byte of a BI_RGB pixel carries no colour and is masked off before the comparison.
      if ((row[x] & 0xFFFFFF) == key) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && (row[x] & 0xFFFFFF) != key) ++x;
      // Right and bottom are exclusive: if row 7 is six pixels wide and has the key at 0, 1 and 5,
      // its run is {2, 7, 5, 8}.
      runs.push_back(RECT{start, y, x, y + 1});
    }
  }
  // ExtCreateRegion wants the header and the rectangles in one block. A picture wholly of the
  // transparent colour gives a header with a count of 0.
  std::vector<unsigned char> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* rd = reinterpret_cast<RGNDATA*>(data.data());
  rd->rdh.dwSize = sizeof(RGNDATAHEADER);
  rd->rdh.iType = RDH_RECTANGLES;
  rd->rdh.nCount = static_cast<DWORD>(runs.size());
  rd->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
  rd->rdh.rcBound = RECT{0, 0, w, h};
  if (!runs.empty()) std::memcpy(rd->Buffer, runs.data(), runs.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rd);
}

CSplashThread::CSplashThread() = default;

CSplashThread::~CSplashThread() {
  // Joins the thread first, so nothing else is using m_bitmap when it is deleted.
  Close();
  // A picture handed over but never shown (the thread did not start).
  if (m_bitmap) DeleteObject(m_bitmap);
}

BOOL CSplashThread::Start() {
  // Until Close has joined the thread, a further call starts nothing and just reports whether
  // there is a window.
  if (m_thread.joinable()) return m_hwnd != nullptr;
  m_thread = std::thread([this] { Run(); });
  std::unique_lock<std::mutex> lk(m_mu);
  // A window that cannot be created sets m_ended and not m_started, so waiting for m_started alone
  // would hang here.
  m_cv.wait(lk, [this] { return m_started || m_ended; });
  return m_hwnd != nullptr;
}

void CSplashThread::Close() {
  if (!m_thread.joinable()) return;
  {
    std::unique_lock<std::mutex> lk(m_mu);
    m_cv.wait(lk, [this] { return m_started || m_ended; });
    m_closing = TRUE;
  }
  // The window may already be gone, for instance after the watchdog; then the join is all that is
  // left to do.
  if (HWND h = m_hwnd; h && IsWindow(h)) SendMessageA(h, WM_CLOSE, 0, 0);
  {
    std::unique_lock<std::mutex> lk(m_mu);
    if (!m_cv.wait_for(lk, std::chrono::seconds(10), [this] { return m_ended; }))
      GoxMainLog()(GOXLOG_ERROR).Write("The splash screen did not end in time");
  }
  m_thread.join();
  m_hwnd = nullptr;
}

void CSplashThread::Run() {
  WNDCLASSA wc = {};
  // The class is registered once per process; a later splash finds it and shares the same WndProc.
  if (!GetClassInfoA(nullptr, kSplashClass, &wc)) {
    wc.lpfnWndProc = WndProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_WAIT);
    wc.lpszClassName = kSplashClass;
    RegisterClassA(&wc);
  }
  // A bitmap handed over by the caller takes precedence over the resource id.
  if (!m_bitmap && m_bitmapId) m_bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(m_bitmapId));
  m_icon = LoadIconA(nullptr, MAKEINTRESOURCEA(kProgramIcon));
  int w = kWidth, h = kHeight;
  if (m_bitmap) {
    BITMAP bm = {};
    if (GetObjectA(m_bitmap, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
      w = bm.bmWidth;
      h = bm.bmHeight;
    }
  }
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centres the splash in the work area, whose origin need not be 0: in an area from 0,0 to
  // 1920,1040 the default 420 by 320 face lands at 750,360.
  const int x = work.left + (work.right - work.left - w) / 2, y = work.top + (work.bottom - work.top - h) / 2;
  HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kSplashClass, "", WS_POPUP, x, y, w, h, nullptr, nullptr,
                              nullptr, nullptr);
  if (hwnd) {
    // Messages sent during CreateWindowExA arrive before this line, so WndProc meets a null object
    // for them and has to test self.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The window takes the picture's shape; a transparent colour of white keeps it whole.
    if (m_bitmap && m_transparent != kNoTransparency) {
      // After a successful SetWindowRgn the system owns the region, so it is deleted here only
      // when the call fails.
      if (HRGN shape = SplashRegionFromBitmap(m_bitmap, m_transparent); shape && !SetWindowRgn(hwnd, shape, FALSE))
        DeleteObject(shape);
    }
    if (m_shutdown) {
      CreateProgress(hwnd, w, h);
      if (m_watchdogMs) SetTimer(hwnd, kWatchdogTimer, m_watchdogMs, nullptr);
    }
    if (m_minimizeDelay > 0) {
      // Minimised, the splash is its title and icon.
      SetWindowTextA(hwnd, m_text);
      // The delay is in seconds, the timer in milliseconds: 5 becomes 5000.
      SetTimer(hwnd, kMinimizeTimer, static_cast<UINT>(m_minimizeDelay) * 1000, nullptr);
    }
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
  }
  {
    // Published after the first paint, so Start returns with the splash already on screen. On
    // failure the thread leaves early and m_bitmap stays for the destructor to delete.
    std::lock_guard<std::mutex> lk(m_mu);
    m_hwnd = hwnd;
    m_started = hwnd != nullptr;
    if (!hwnd) m_ended = true;
  }
  m_cv.notify_all();
  if (!hwnd) return;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  RemoveProgress();
  // The picture is released after the loop, when no further WM_PAINT can ask for it.
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    m_ended = true;
  }
  m_cv.notify_all();
}

void CSplashThread::Paint(HWND hwnd, HDC dc) {
  RECT rc = {};
  GetClientRect(hwnd, &rc);
  if (m_bitmap) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, m_bitmap);
    // Pixels of the transparent colour lie outside the window's region: they never show.
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC again, because GDI does not delete a bitmap that is
    // still selected and Run deletes this one later.
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    // No picture installed: a plain face with the program's name.
    TRIVERTEX v[2] = {{0, 0, 0xF000, 0xF400, 0xFC00, 0}, {rc.right, rc.bottom, 0xB400, 0xC800, 0xEB00, 0}};
    // Joins vertices 0 and 1, two opposite corners, into one rectangle; the vertical mode shades
    // from the first colour at the top to the second at the bottom.
    GRADIENT_RECT g = {0, 1};
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
    HBRUSH frame = CreateSolidBrush(RGB(0, 61, 178));
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
    HFONT big = CreateFontA(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, big);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 61, 178));
    RECT title = {0, 70, rc.right, 140};
    const CString name = UiText(57344);
    DrawTextA(dc, name.IsEmpty() ? "MiratHolm" : static_cast<LPCSTR>(name), -1, &title, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, oldFont);
    DeleteObject(big);
  }
  SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, m_textColor);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // DrawTextA takes a writable rectangle; the copy keeps m_textRect the same from one paint to the
  // next.
  RECT text = m_textRect;
  DrawTextA(dc, m_text, -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

void CSplashThread::PaintIconic(HWND hwnd) {
  // The minimised splash has no client area: its whole window is the icon's place.
  RECT rw = {};
  GetWindowRect(hwnd, &rw);
  // A window DC has its origin at the window's own corner, so the screen rectangle is moved to
  // 0,0.
  RECT all = {0, 0, rw.right - rw.left, rw.bottom - rw.top};
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  if (m_icon) {
    // The system's icon size, smaller only where the minimised window is lower than that.
    const int size = std::min({GetSystemMetrics(SM_CXICON), static_cast<int>(all.right) - 4, static_cast<int>(all.bottom) - 4});
    // Centred both ways: with 32-pixel icons and a minimised window of 160 by 24, size is 20 and
    // the icon goes to 70,2.
    DrawIconEx(dc, (all.right - size) / 2, (all.bottom - size) / 2, m_icon, size, size, 0, nullptr, DI_NORMAL);
  }
  ReleaseDC(hwnd, dc);
}

void CSplashThread::CreateProgress(HWND hwnd, int width, int height) {
  auto bar = std::make_unique<CProgressCtrlEx>(20, 0);
  // Ten pixels high and measured from the bottom edge: on the default 420 by 320 face it spans
  // 36,300 to 384,310.
  const CRect place(36, height - 20, width - 36, height - 10);
  // A failure costs only the bar: m_progress stays null, which RemoveProgress accepts, and the
  // splash runs on.
  if (!bar->Create(WS_CHILD | WS_VISIBLE, place, CWnd::FromHandle(hwnd), kProgressId)) {
    GoxMainLog()(GOXLOG_ERROR).Write("The splash screen's progress bar could not be made");
    return;
  }
  bar->SendMessage(WM_USER + 4, 120);                              // animation period, ms
  bar->SendMessage(WM_USER + 5, static_cast<WPARAM>(-100), 100);  // range
  bar->StartAnimation();
  m_progress = std::move(bar);
}

// Called from the accepted close, the watchdog, WM_DESTROY and the end of Run, so it must bear
// repetition; the reset pointer makes later calls return at once.
void CSplashThread::RemoveProgress() {
  if (!m_progress) return;
  m_progress->StopAnimation();
  if (m_progress->GetSafeHwnd()) m_progress->DestroyWindow();
  m_progress.reset();
}

LRESULT CALLBACK CSplashThread::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<CSplashThread*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (self) self->Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased to avoid flicker; Paint fills the client area itself.
      return 1;
    case WM_NCPAINT:
      if (self && IsIconic(h)) {
        self->PaintIconic(h);
        return 0;
      }
      return DefWindowProcA(h, msg, wp, lp);
    case WM_TIMER:
      if (!self) return 0;
      if (wp == kMinimizeTimer) {
        // A window timer repeats until it is killed, and this one is meant to fire once.
        KillTimer(h, kMinimizeTimer);
        ShowWindow(h, SW_MINIMIZE);
      } else if (wp == kWatchdogTimer) {
        KillTimer(h, kWatchdogTimer);
        // The bar goes first because the callback may not return: OnSplashTimeout, for one, can
        // end the process. The callback's result is not looked at; the window is destroyed either
        // way.
        self->RemoveProgress();
        if (self->m_onTimeout) {
          self->m_onTimeout();
          DestroyWindow(h);
        } else {
          DestroyWindow(h);
          ExitProcess(static_cast<UINT>(-1));
        }
      }
      return 0;
    // The system uses the low four bits of wParam itself, so they are masked off: 0xF063 still
    // counts as SC_CLOSE, 0xF060.
    case WM_SYSCOMMAND:
      // The user can neither close the splash nor bring it back once it has minimised itself.
      if ((wp & 0xFFF0) == SC_CLOSE || (wp & 0xFFF0) == SC_RESTORE) return 0;
      return DefWindowProcA(h, msg, wp, lp);
    case WM_CLOSE:
      // Only the program's own Close ends it (Alt+F4 and the like reach here too). A refused
      // close keeps the timers: the bar goes on running and the watchdog still watches.
      if (self && self->m_closing) {
        KillTimer(h, kWatchdogTimer);
        KillTimer(h, kMinimizeTimer);
        self->RemoveProgress();
        DestroyWindow(h);
      }
      return 0;
    case WM_DESTROY:
      // WM_DESTROY reaches a parent while its children still exist, so the bar can be taken down
      // in order however the destruction began.
      if (self) self->RemoveProgress();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}

void ConfigureSplash(CSplashThread& splash, BOOL shutdown, const CString& title, const CString& version) {
  int x = 0, y = 0;
  const CString pos = UiText(shutdown ? 10051 : 10050);
  // Both numbers must parse; a string with just one, such as "40", has its x replaced along with
  // the missing y.
  if (sscanf(pos, "%d,%d", &x, &y) < 2) {
    x = shutdown ? 40 : 24;
    y = shutdown ? 188 : 285;
  }
  splash.SetBitmap(shutdown ? 99 : 98, RGB(255, 0, 255));
  splash.SetTextColor(shutdown ? RGB(157, 10, 14) : RGB(0, 0, 255));
  splash.SetShutdownMode(shutdown);
  splash.SetMinimizeDelay(shutdown ? 5 : 0);
  if (shutdown) {
    splash.SetText(UiText(37194));
    splash.SetTextRect(x, y, x + 220, y + 20);
  } else {
    CString text;
    text.Format("%s\n%s %s", static_cast<LPCSTR>(UiText(37105)), static_cast<LPCSTR>(title), static_cast<LPCSTR>(version));
    splash.SetText(text);
    // The string gives an anchor, not the corner: the default 24,285 becomes the rectangle 24,271
    // to 260,310, which leaves room above and below the anchor for the two-line text.
    splash.SetTextRect(x, y - 14, x + 236, y + 25);
  }
}

BOOL OnSplashTimeout(const std::string& exeName) {
  std::vector<pid_t> ids;
  FindProcessIds(exeName.empty() ? std::string("gox") : exeName, &ids);
  if (!ids.empty()) return TRUE;
  // ExitProcess does not return, so this path needs no value.
  ExitProcess(static_cast<UINT>(-1));
}
