// Helpers of the window system's tests: a window procedure that records what it is sent, and
// readable names for the messages the tests compare.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "platform/win32/kernel.h"

namespace usertest {

struct Rec {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// What the recording windows were sent, in order (all threads).
class Log {
 public:
  static Log& Get() {
    static Log log;
    return log;
  }
  void Clear() {
    std::lock_guard<std::mutex> lk(m_);
    recs_.clear();
  }
  void Add(HWND h, UINT m, WPARAM w, LPARAM l) {
    std::lock_guard<std::mutex> lk(m_);
    if (quiet_.count(m)) return;
    recs_.push_back(Rec{h, m, w, l});
  }
  std::vector<Rec> All() {
    std::lock_guard<std::mutex> lk(m_);
    return recs_;
  }
  // Messages left out of the record: those whose presence is not what any test checks.
  void SetQuiet(std::set<UINT> q) {
    std::lock_guard<std::mutex> lk(m_);
    quiet_ = std::move(q);
  }

 private:
  Log() { SetQuiet(DefaultQuiet()); }
  static std::set<UINT> DefaultQuiet() {
    return {WM_GETTEXT, WM_GETTEXTLENGTH, WM_GETICON, WM_SETCURSOR, WM_NCHITTEST, WM_SYSTIMER};
  }
  std::mutex m_;
  std::vector<Rec> recs_;
  std::set<UINT> quiet_;
};

inline std::string Name(UINT m) {
  static const std::map<UINT, const char*> names = {
      {WM_NULL, "WM_NULL"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_COPYDATA, "WM_COPYDATA"}, {WM_NOTIFY, "WM_NOTIFY"}, {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"}, {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"},
      {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}, {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"}, {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_MOUSEHOVER, "WM_MOUSEHOVER"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"},
      {WM_PRINT, "WM_PRINT"}, {WM_PRINTCLIENT, "WM_PRINTCLIENT"}, {WM_USER, "WM_USER"},
  };
  auto it = names.find(m);
  if (it != names.end()) return it->second;
  if (m >= WM_USER && m < WM_APP) return "WM_USER+" + std::to_string(m - WM_USER);
  return "0x" + [&] {
    char b[16];
    snprintf(b, sizeof b, "%04X", m);
    return std::string(b);
  }();
}

// The names of the recorded messages (of one window when given).
inline std::vector<std::string> Names(HWND only = nullptr) {
  std::vector<std::string> v;
  for (const Rec& r : Log::Get().All())
    if (!only || r.hwnd == only) v.push_back(Name(r.msg));
  return v;
}

// "name@label" for each recorded message, labels naming the windows.
inline std::vector<std::string> Trace(const std::map<HWND, std::string>& labels) {
  std::vector<std::string> v;
  for (const Rec& r : Log::Get().All()) {
    auto it = labels.find(r.hwnd);
    v.push_back(Name(r.msg) + "@" + (it == labels.end() ? std::string("?") : it->second));
  }
  return v;
}

inline std::vector<Rec> Of(UINT msg, HWND only = nullptr) {
  std::vector<Rec> v;
  for (const Rec& r : Log::Get().All())
    if (r.msg == msg && (!only || r.hwnd == only)) v.push_back(r);
  return v;
}

// Per-window behaviour a test wants beyond recording: returns true when it handled the message.
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline std::mutex& HookLock() {
  static std::mutex m;
  return m;
}
inline Hook& TestHook() {
  static Hook h;
  return h;
}

inline LRESULT CALLBACK LogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log::Get().Add(h, m, w, l);
  Hook hook;
  {
    std::lock_guard<std::mutex> lk(HookLock());
    hook = TestHook();
  }
  LRESULT r = 0;
  if (hook && hook(h, m, w, l, &r)) return r;
  return DefWindowProcA(h, m, w, l);
}

inline void SetHook(Hook h) {
  std::lock_guard<std::mutex> lk(HookLock());
  TestHook() = std::move(h);
}

inline const char* ClassName(UINT style) {
  static std::map<UINT, std::string>* names = new std::map<UINT, std::string>;
  static std::mutex m;
  std::lock_guard<std::mutex> lk(m);
  auto it = names->find(style);
  if (it != names->end()) return it->second.c_str();
  std::string n = "LogWnd" + std::to_string(style);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = LogProc;
  wc.cbWndExtra = 16;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = n.c_str();
  RegisterClassExA(&wc);
  (*names)[style] = n;
  return (*names)[style].c_str();
}

// Handles everything waiting in the calling thread's queue, paint and due timers included.
inline int Pump() {
  MSG m;
  int n = 0;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
    if (++n > 100000) break;
  }
  return n;
}

// Base of the window tests: a clean record, no test hook, and every window the test made
// destroyed at the end.
class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHook(nullptr);
    Log::Get().Clear();
  }
  void TearDown() override {
    SetHook(nullptr);
    std::vector<HWND> tops;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM p) {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    for (HWND h : tops) DestroyWindow(h);
    Pump();
    ReleaseCapture();
    Log::Get().Clear();
  }
  HWND Top(DWORD style = WS_OVERLAPPEDWINDOW, RECT r = {100, 100, 400, 300}, UINT cls = 0, DWORD ex = 0) {
    return CreateWindowExA(ex, ClassName(cls), "top", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, nullptr, nullptr);
  }
  HWND Child(HWND parent, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, int id = 1, UINT cls = 0, DWORD ex = 0) {
    return CreateWindowExA(ex, ClassName(cls), "child", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
};

}  // namespace usertest
