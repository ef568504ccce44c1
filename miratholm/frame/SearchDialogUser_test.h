// A user of the symbol library's search dialog inside a test: every search dialog that opens
// is recorded with the text it opened with, then either cancelled or given a text and OK.
#pragma once
#include <string>
#include <vector>

#include "platform/windows.h"

class SearchDialogUser {
 public:
  static constexpr int kText = 1301, kList = 1302;

  SearchDialogUser() {
    s_self = this;
    m_hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, ::GetCurrentThreadId());
  }
  ~SearchDialogUser() {
    ::UnhookWindowsHookEx(m_hook);
    s_self = nullptr;
  }
  SearchDialogUser(const SearchDialogUser&) = delete;
  SearchDialogUser& operator=(const SearchDialogUser&) = delete;

  // Empty: the user cancels; else the user types it and presses OK.
  std::string answer;
  std::vector<std::string> opened;  // the text of each dialog as it opened

 private:
  static LRESULT CALLBACK AfterInit(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code >= 0 && s_self != nullptr && m->message == WM_INITDIALOG && ::GetDlgItem(m->hwnd, kText) != nullptr)
      s_self->Use(m->hwnd);
    return ::CallNextHookEx(s_self != nullptr ? s_self->m_hook : nullptr, code, wp, lp);
  }
  void Use(HWND dlg) {
    HWND edit = ::GetDlgItem(dlg, kText);
    char buf[256] = {};
    ::GetWindowTextA(edit, buf, sizeof buf);
    opened.emplace_back(buf);
    if (answer.empty()) {
      ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return;
    }
    ::SetWindowTextA(edit, answer.c_str());
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kText, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    // Nothing found: OK is refused, so the user cancels.
    const bool found = ::SendMessageA(::GetDlgItem(dlg, kList), LB_GETCOUNT, 0, 0) > 0;
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(found ? IDOK : IDCANCEL, BN_CLICKED), 0);
  }

  static inline SearchDialogUser* s_self = nullptr;
  HHOOK m_hook = nullptr;
};
