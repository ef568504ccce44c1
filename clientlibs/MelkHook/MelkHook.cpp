#include "clientlibs/MelkHook/MelkHook.h"

#include <mutex>
#include <set>

#include "platform/user/input.h"
#include "platform/user/message.h"
#include "platform/user/window.h"
#include "platform/user/winuser.h"

namespace {

std::mutex g_mu;
HWND g_target = nullptr;
std::set<int> g_keys;
HHOOK g_hook = nullptr;

LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION) {
    HWND target = nullptr;
    bool mine = false;
    {
      std::lock_guard<std::mutex> lk(g_mu);
      mine = g_keys.count(static_cast<int>(wParam)) != 0;
      target = g_target;
    }
    if (mine && target && ::IsWindow(target)) {
      // Bit 31 set: released; bit 30 set: it was already down (a repeat).
      const bool released = (static_cast<DWORD>(lParam) & 0x80000000u) != 0;
      const bool repeat = (static_cast<DWORD>(lParam) & 0x40000000u) != 0;
      if (!released && !repeat) ::PostMessageA(target, kMelkHotKeyMessage, wParam, 0);
      return 1;
    }
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

bool InRange(int vk) { return vk >= 1 && vk <= 254; }

}  // namespace

BOOL MelkHookSetTarget(HWND hTarget) {
  std::lock_guard<std::mutex> lk(g_mu);
  g_target = hTarget;
  return TRUE;
}

BOOL MelkHookRegister(int vk, int, int) {
  if (!InRange(vk)) return FALSE;
  std::lock_guard<std::mutex> lk(g_mu);
  g_keys.insert(vk);
  return TRUE;
}

BOOL MelkHookUnregister(int vk, int, int) {
  if (!InRange(vk)) return FALSE;
  std::lock_guard<std::mutex> lk(g_mu);
  g_keys.erase(vk);
  return TRUE;
}

BOOL MelkHookInstall() {
  std::lock_guard<std::mutex> lk(g_mu);
  if (!g_hook) g_hook = ::SetWindowsHookExA(WH_KEYBOARD, &KeyboardProc, nullptr, 0);
  return g_hook != nullptr;
}

void MelkHookUninstall() {
  HHOOK hook = nullptr;
  {
    std::lock_guard<std::mutex> lk(g_mu);
    hook = g_hook;
    g_hook = nullptr;
  }
  if (hook) ::UnhookWindowsHookEx(hook);
}

BOOL MelkHookIsInstalled() {
  std::lock_guard<std::mutex> lk(g_mu);
  return g_hook != nullptr;
}

BOOL MelkHookIsSystemWide() { return FALSE; }
