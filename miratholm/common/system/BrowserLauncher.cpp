#include "miratholm/common/system/BrowserLauncher.h"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "miratholm/common/system/CRegistryKey.h"
#include "miratholm/common/system/CommonHost.h"
#include "platform/mfc/CString.h"
#include "platform/win32/handles.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/processes.h"
#include "platform/win32/winerror.h"

namespace {

// A registry string read into a 256-byte buffer, as the browser chain reads its values; empty
// when the key or value is missing or does not fit.
CString ReadValue(HKEY root, LPCSTR path, LPCSTR name) {
  CRegistryKey key(root, path, KEY_READ);
  char buf[256] = {};
  DWORD cb = sizeof(buf) - 1, type = 0;
  if (!key.QueryValue(name, buf, &cb, &type) || (type != REG_SZ && type != REG_EXPAND_SZ)) return CString();
  buf[sizeof(buf) - 1] = 0;
  return CString(buf);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) s.replace(pos, from.size(), to);
  return s;
}

// Starts a program from an argument vector (quoted so that the platform splits it back into the
// very same arguments).
BOOL StartArgs(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return FALSE;
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += QuoteCommandLineArg(a);
  }
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return FALSE;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return TRUE;
}

// The registry's browser command with every "%1" replaced by the address. The command is split
// into its arguments first, so the address stays inside the argument it replaces.
BOOL StartBrowserCommand(const CString& command, LPCSTR address) {
  std::vector<std::string> args = SplitCommandLine(command);
  for (std::string& a : args) a = ReplaceAll(a, "%1", address);
  return StartArgs(args);
}

BOOL OpenInOwnBrowserWindow(LPCSTR address) {
  CString title;
  title.LoadString(IDS_BROWSER_WINDOW_TITLE);
  return GetCommonHost()->OpenUrlInExplorer(CString(address), CString(), title, CString());
}

}  // namespace

BOOL IsBrowserAddress(LPCSTR szAddress) {
  if (!szAddress) return FALSE;
  for (const unsigned char* p = (const unsigned char*)szAddress; *p; ++p)
    if (*p < 0x20 || *p == 0x7f) return FALSE;
  return strncasecmp(szAddress, "http://", 7) == 0 || strncasecmp(szAddress, "https://", 8) == 0 ||
         strncasecmp(szAddress, "mailto:", 7) == 0;
}

BOOL OpenUrlInBrowser(LPCSTR szAddress) {
  if (!IsBrowserAddress(szAddress)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // 1. The shell; when it takes the address, the registry is never looked at.
  SetLastError(ERROR_SUCCESS);
  if ((INT_PTR)ShellExecuteA(nullptr, "open", szAddress, nullptr, nullptr, SW_SHOWNORMAL) > 32) return TRUE;

  // 2. The Windows version; a system that does not tell counts as 6.0 or later.
  CString version = ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentVersion");
  bool vista = version.IsEmpty() || atof(version) >= 6.0;

  bool explorer = false;
  CString command;
  if (vista) {
    // 3. The user's choice of browser for http.
    CRegistryKey choice(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice", KEY_READ);
    if (!choice.IsOpen()) {
      explorer = true;
    } else {
      char progid[256] = {};
      DWORD cb = sizeof(progid) - 1, type = 0;
      if (choice.QueryValue("Progid", progid, &cb, &type)) {
        progid[sizeof(progid) - 1] = 0;
        explorer = CString(progid).MakeLower().Find("ie.http") >= 0;
      }
    }
  } else {
    // 4. Earlier systems: the command itself says whether it is Internet Explorer.
    command = ReadValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "");
    explorer = CString(command).MakeLower().Find("iexplore") >= 0;
  }

  // 6. Another browser: its command, with the address in place of "%1".
  if (!explorer) {
    if (vista) command = ReadValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "");
    if (StartBrowserCommand(command, szAddress)) return TRUE;
  }
  // 5. The program's own browser window.
  if (OpenInOwnBrowserWindow(szAddress)) return TRUE;
  SetLastError(ERROR_NO_ASSOCIATION);
  return FALSE;
}

BOOL OpenUrlInChrome(LPCSTR szAddress) {
  if (!IsBrowserAddress(szAddress)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CString command = ReadValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\StartMenuInternet\\Google Chrome\\shell\\open\\command", "");
  std::vector<std::string> args = SplitCommandLine(command);
  if (!args.empty()) {
    args.push_back("--");
    args.push_back(szAddress);
    if (StartArgs(args)) return TRUE;
  }
  return OpenUrlInBrowser(szAddress);
}
