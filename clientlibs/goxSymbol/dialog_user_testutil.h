// What a dialog test's user does once the dialog is up: a WH_CALLWNDPROCRET hook runs g_user
// once, after the dialog's WM_INITDIALOG has returned, from inside its modal loop. A fixture
// installs AfterInit with SetWindowsHookExA into g_hook and removes it in TearDown.
#pragma once

#include <functional>
#include <utility>

#include "platform/user/user.h"

namespace dlguser {

inline std::function<void(HWND)> g_user;
inline HHOOK g_hook = nullptr;

inline LRESULT CALLBACK AfterInit(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
  if (code >= 0 && m->message == WM_INITDIALOG && g_user) {
    auto user = std::move(g_user);
    g_user = nullptr;
    user(m->hwnd);
  }
  return CallNextHookEx(g_hook, code, wp, lp);
}

}  // namespace dlguser
