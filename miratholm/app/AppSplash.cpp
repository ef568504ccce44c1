#include "miratholm/app/AppSplash.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/diag/ShellUtil.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr char kSplashClass[] = "MiratSplash";
constexpr UINT_PTR kStepTimer = 1, kWatchdogTimer = 2, kMinimizeTimer = 3;
constexpr int kWidth = 420, kHeight = 320;

CString UiText(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

}  // namespace

CSplashThread::~CSplashThread() { Close(); }

BOOL CSplashThread::Start() {
  if (m_thread.joinable()) return m_hwnd != nullptr;
  m_thread = std::thread([this] { Run(); });
  std::unique_lock<std::mutex> lk(m_mu);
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
  if (!GetClassInfoA(nullptr, kSplashClass, &wc)) {
    wc.lpfnWndProc = WndProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_WAIT);
    wc.lpszClassName = kSplashClass;
    RegisterClassA(&wc);
  }
  if (m_bitmapId) m_bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(m_bitmapId));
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
  const int x = work.left + (work.right - work.left - w) / 2, y = work.top + (work.bottom - work.top - h) / 2;
  HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kSplashClass, "", WS_POPUP, x, y, w, h, nullptr, nullptr,
                              nullptr, nullptr);
  if (hwnd) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (m_shutdown) {
      SetTimer(hwnd, kStepTimer, 80, nullptr);
      if (m_watchdogMs) SetTimer(hwnd, kWatchdogTimer, m_watchdogMs, nullptr);
    }
    if (m_minimizeDelay > 0) SetTimer(hwnd, kMinimizeTimer, static_cast<UINT>(m_minimizeDelay) * 1000, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
  }
  {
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
    // The picture fills the window, so its transparent colour has nothing behind it to show.
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    // No picture installed: a plain face with the program's name.
    TRIVERTEX v[2] = {{0, 0, 0xF000, 0xF400, 0xFC00, 0}, {rc.right, rc.bottom, 0xB400, 0xC800, 0xEB00, 0}};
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
  RECT text = m_textRect;
  DrawTextA(dc, m_text, -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  if (m_shutdown) {
    // A running bar under the text while the program ends.
    RECT bar = {m_textRect.left, m_textRect.bottom + 8, m_textRect.right, m_textRect.bottom + 20};
    HBRUSH edge = CreateSolidBrush(RGB(120, 120, 120));
    FrameRect(dc, &bar, edge);
    DeleteObject(edge);
    const int inner = bar.right - bar.left - 4, block = inner / 5;
    const int pos = inner > block ? (m_step * 6) % (inner - block) : 0;
    RECT fill = {bar.left + 2 + pos, bar.top + 2, bar.left + 2 + pos + block, bar.bottom - 2};
    HBRUSH blue = CreateSolidBrush(RGB(0, 120, 215));
    FillRect(dc, &fill, blue);
    DeleteObject(blue);
  }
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
      return 1;
    case WM_TIMER:
      if (!self) return 0;
      if (wp == kStepTimer) {
        ++self->m_step;
        InvalidateRect(h, nullptr, FALSE);
      } else if (wp == kMinimizeTimer) {
        KillTimer(h, kMinimizeTimer);
        ShowWindow(h, SW_MINIMIZE);
      } else if (wp == kWatchdogTimer) {
        KillTimer(h, kWatchdogTimer);
        if (self->m_onTimeout) {
          self->m_onTimeout();
          DestroyWindow(h);
        } else {
          DestroyWindow(h);
          ExitProcess(static_cast<UINT>(-1));
        }
      }
      return 0;
    case WM_SYSCOMMAND:
      // The user can neither close the splash nor bring it back once it has minimised itself.
      if ((wp & 0xFFF0) == SC_CLOSE || (wp & 0xFFF0) == SC_RESTORE) return 0;
      return DefWindowProcA(h, msg, wp, lp);
    case WM_CLOSE:
      // Only the program's own Close ends it (Alt+F4 and the like reach here too). A refused
      // close keeps the timers: the bar goes on running and the watchdog still watches.
      if (self && self->m_closing) DestroyWindow(h);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}

void ConfigureSplash(CSplashThread& splash, BOOL shutdown, const CString& title, const CString& version) {
  int x = 0, y = 0;
  const CString pos = UiText(shutdown ? 10051 : 10050);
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
    splash.SetTextRect(x, y - 14, x + 236, y + 25);
  }
}

BOOL OnSplashTimeout(const std::string& exeName) {
  std::vector<pid_t> ids;
  FindProcessIds(exeName.empty() ? std::string("gox") : exeName, &ids);
  if (!ids.empty()) return TRUE;
  ExitProcess(static_cast<UINT>(-1));
}
