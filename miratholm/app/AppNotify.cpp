#include "miratholm/app/AppNotify.h"

#include "platform/win32/pathmap.h"
#include "platform/win32/processes.h"

CSessionPopups& GetSessionPopups() {
  static CSessionPopups popups;
  return popups;
}

void InitSessionPopups(HWND session) {
  CSessionPopups& p = GetSessionPopups();
  p.SetParent(session);
  p.m_programFolder = WinPathFromPosix(GetDataRoot()).c_str();
  p.m_openUrl = [](const CString& url) { ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL); };
}
