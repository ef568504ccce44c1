// Opening a web address in the user's browser. Only http, https and mailto addresses are opened
// here, and the address always reaches the browser as one argument of an argument vector (never
// through a shell or an unquoted command line), so no address can add arguments or commands.
//
// The chain of OpenUrlInBrowser: the shell's "open" (the desktop's opener, xdg-open or
// $GOX_OPEN_COMMAND); then the default browser of the registry: the UserChoice Progid of the
// http association (or, before Windows 6.0, the command of HKEY_CLASSES_ROOT
// "http\shell\open\command") decides between the program's own browser window (Internet
// Explorer's place) and starting that command with "%1" replaced by the address.
#pragma once
#include "platform/win32/wintypes.h"

// TRUE for an address this module opens: "http://", "https://" or "mailto:" (any letter case),
// without control characters.
BOOL IsBrowserAddress(LPCSTR szAddress);
// TRUE once the chain has handed the address on; FALSE (ERROR_INVALID_PARAMETER) for an address
// that is not opened here, or when even the last step could not open it.
BOOL OpenUrlInBrowser(LPCSTR szAddress);
// Starts the command of HKEY_LOCAL_MACHINE "SOFTWARE\Clients\StartMenuInternet\Google
// Chrome\shell\open\command" with "--" and the address as its last two arguments; when that
// key is missing or the program cannot be started, OpenUrlInBrowser. FALSE only for an address
// that is not opened here or when both fail.
BOOL OpenUrlInChrome(LPCSTR szAddress);

// UI string: the title of the program's own browser window opened by the chain.
constexpr UINT IDS_BROWSER_WINDOW_TITLE = 37093;
