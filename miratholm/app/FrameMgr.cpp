#include "miratholm/app/FrameMgr.h"

#include <algorithm>

#include "clientlibs/GoxLog/GoxLog.h"

namespace {

CFrameMgr* g_frameMgr = nullptr;
constexpr char kFrameClass[] = "MiratMainFrame";

bool RegisterOnce(const char* name, WNDPROC proc) {
  WNDCLASSA wc = {};
  if (GetClassInfoA(nullptr, name, &wc)) return true;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

CFrameMgr::CFrameMgr(CMorvMgr* morv, std::string edition) : m_morv(morv), m_edition(std::move(edition)) {}

CFrameMgr::~CFrameMgr() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  if (g_frameMgr == this) g_frameMgr = nullptr;
}

BOOL CFrameMgr::Init(int addAP, int timerInterval) {
  m_addAP = addAP;
  m_monitors = std::max(1, GetSystemMetrics(SM_CMONITORS));
  if (!RegisterOnce(ClassName().c_str(), SessionProc) || !RegisterOnce(kFrameClass, FrameProc)) return FALSE;
  g_frameMgr = this;
  m_hWnd = CreateWindowExA(0, ClassName().c_str(), "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!m_hWnd) return FALSE;
  if (timerInterval > 0) {
    m_timers.Start(GetTickCount());
    SetTimer(m_hWnd, kRefreshTimerId, static_cast<UINT>(timerInterval), nullptr);
  }
  SetTimer(m_hWnd, kAlertResetTimerId, kAlertResetPeriodMs, nullptr);
  return m_morv ? m_morv->InitPos(m_hWnd) : TRUE;
}

BOOL CFrameMgr::CreateMainFrames(int count) {
  count = std::clamp(count, 1, FrameLimit());
  for (int i = 0; i < count; ++i)
    if (!CreateMainFrame()) break;
  return m_frames.empty() ? FALSE : TRUE;
}

HWND CFrameMgr::CreateMainFrame() {
  if (static_cast<int>(m_frames.size()) >= FrameLimit() || m_closing) return nullptr;
  int n = static_cast<int>(m_frames.size());
  HWND h = CreateWindowExA(0, kFrameClass, "MiratHolm", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40 + 24 * n,
                           40 + 24 * n, 1024, 700, nullptr, nullptr, nullptr, nullptr);
  if (!h) return nullptr;
  m_frames.push_back(h);
  ShowWindow(h, SW_SHOW);
  UpdateWindow(h);
  return h;
}

void CFrameMgr::PostHandOff(const std::string& message) {
  {
    std::lock_guard<std::mutex> lk(m_mu);
    m_inbox.push_back(message);
  }
  if (m_hWnd) PostMessageA(m_hWnd, kMsgShellLink, 0, 0);
}

std::vector<std::string> CFrameMgr::PendingShellCommands() const {
  std::lock_guard<std::mutex> lk(m_mu);
  return m_pendingShell;
}

void CFrameMgr::CloseAll() {
  std::vector<HWND> frames = m_frames;
  for (HWND f : frames) SendMessageA(f, WM_CLOSE, 0, 0);
}

void CFrameMgr::OnFrameDestroyed(HWND frame) {
  m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), frame), m_frames.end());
  if (m_frames.empty()) CloseSession();
}

void CFrameMgr::CloseSession() {
  if (m_closing) return;
  m_closing = true;
  CGoxLog& log = GoxMainLog();
  log(GOXLOG_ALWAYS).Write("Session close: timers");
  KillTimer(m_hWnd, kRefreshTimerId);
  KillTimer(m_hWnd, kAlertResetTimerId);
  log(GOXLOG_ALWAYS).Write("Session close: modules");
  if (m_morv) m_morv->Term();
  log(GOXLOG_ALWAYS).Write("Session close: window");
  HWND h = m_hWnd;
  m_hWnd = nullptr;
  if (h) DestroyWindow(h);
  PostQuitMessage(0);
}

LRESULT CALLBACK CFrameMgr::SessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  CFrameMgr* self = g_frameMgr;
  if (!self) return DefWindowProcA(h, msg, wp, lp);
  switch (msg) {
    case WM_TIMER:
      if (wp == kRefreshTimerId) {
        if (self->m_timers.OnRefreshTick(GetTickCount()))
          for (HWND f : self->m_frames) InvalidateRect(f, nullptr, FALSE);
      } else if (wp == kAlertResetTimerId) {
        time_t t = self->m_clock.GetTime(time(nullptr));
        struct tm lt = {};
        int x = (t != 0 && localtime_r(&t, &lt)) ? lt.tm_hour * 10000 + lt.tm_min * 100 + lt.tm_sec : 0;
        // No alert data is attached to this session: the reset has nothing to clear.
        self->m_timers.OnAlertResetTick(x, [] { return false; });
      }
      return 0;
    case kMsgServerTimeTick:
      self->m_clock.Set(static_cast<int>(wp), static_cast<int>(lp), time(nullptr));
      if (self->m_timers.OnServerTimeTick(GetTickCount()))
        for (HWND f : self->m_frames) InvalidateRect(f, nullptr, FALSE);
      return 0;
    case kMsgNewMainFrame:
      self->CreateMainFrame();
      return 0;
    case kMsgShellLink: {
      std::vector<std::string> inbox;
      {
        std::lock_guard<std::mutex> lk(self->m_mu);
        inbox.swap(self->m_inbox);
      }
      for (const std::string& m : inbox) {
        if (m == "1924") {
          self->CreateMainFrame();
        } else if (m.rfind("ShellCmd:", 0) == 0) {
          std::lock_guard<std::mutex> lk(self->m_mu);
          self->m_pendingShell.push_back(m.substr(9));
        }
      }
      return 0;
    }
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}

LRESULT CALLBACK CFrameMgr::FrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  CFrameMgr* self = g_frameMgr;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      FillRect(dc, &rc, GetSysColorBrush(COLOR_APPWORKSPACE));
      EndPaint(h, &ps);
      if (self && !self->m_painted) {
        self->m_painted = true;
        if (self->m_onFirstPaint) self->m_onFirstPaint(h);
      }
      return 0;
    }
    case WM_DESTROY:
      if (self) self->OnFrameDestroyed(h);
      return 0;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
