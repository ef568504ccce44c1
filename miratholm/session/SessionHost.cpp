#include "miratholm/session/SessionHost.h"

#include "platform/mfc/CDialog.h"

namespace {
ISessionHost g_defaultHost;
ISessionHost* g_host = nullptr;
}  // namespace

INT_PTR ISessionHost::RunModal(CDialog* dialog) { return dialog != nullptr ? dialog->DoModal() : -1; }

ISessionHost* GetSessionHost() { return g_host != nullptr ? g_host : &g_defaultHost; }
void SetSessionHost(ISessionHost* host) { g_host = host; }
