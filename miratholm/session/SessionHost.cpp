/*
 * Supplies the host's few non-trivial defaults and the pointer to the installed host, with a
 * static default behind it so GetSessionHost does not return null.
 */
#include "miratholm/session/SessionHost.h"

#include "platform/mfc/CDialog.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"

#include <string>
#include <string_view>

namespace {
ISessionHost g_defaultHost;
ISessionHost* g_host = nullptr;
}  // namespace

INT_PTR ISessionHost::RunModal(CDialog* dialog) { return dialog != nullptr ? dialog->DoModal() : -1; }

INT_PTR ISessionHost::RunLoginDialog(CDialog* dialog) { return dialog != nullptr ? RunModal(dialog) : IDOK; }

int ISessionHost::AskUser(const CString& text, UINT type) {
  // Answered before a message box is built, since an unattended run has nobody to close it.
  if (IsUnattended()) return IDNO;
  std::string_view title;
  CWnd* owner = GetFirstMainFrame();
  return ::MessageBoxA(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text,
                       FindResourceString(0xE000, &title) ? std::string(title).c_str() : "", type);
}

ISessionHost* GetSessionHost() { return g_host != nullptr ? g_host : &g_defaultHost; }
void SetSessionHost(ISessionHost* host) { g_host = host; }
