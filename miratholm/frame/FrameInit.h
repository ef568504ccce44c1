// What the session window hands a new main frame, and the frame's free helpers: the kind of a
// typed code, outside web pages, the command-name table and accelerator lines.
#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "miratholm/frame/FunctionMenus.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

// What the session window hands a new main frame.
struct CMainFrameInit {
  int frameIndex = 1;  // from 1: the smallest number no open main frame holds
  CRect rect = CRect(40, 40, 1064, 740);
  std::string userConfigXml;  // the login's user configuration; empty for none
  CMenuAuthority authority;
  int connectionState = 0;  // as CMainStatusBar::SetConnectionState
  int loginState = -1;      // the login server's last state (the same way), -1 none
  HWND sessionWnd = nullptr;  // gets the session commands of the frame's menus
  std::function<std::time_t()> clock;     // the server's time for the status bar (0: not known)
  std::function<void(HWND)> onShown;      // the frame and its bars have painted
  std::function<void(HWND)> onDestroyed;  // the window is being destroyed
  int openMode = 0;         // 1-3: a frame the user opened (from copyFrom); 2 then shows the trade desktop, 3 the report desktop
  HWND copyFrom = nullptr;  // the frame whose place the new one takes
};

// The kind of a text typed into a symbol box (FALSE and -1: no typed code): 0 "." and at least
// two characters, 1 the command prefix ("*", or "/" with the KeyBoardType parameter) and at
// least two characters, 2 the prefix and one character.
BOOL ClassifyTypedCode(const CString& strText, int* pKind);

// The outside browser for "ohttp" and "ohttps" URLs (as http and https): TRUE for every such
// URL, FALSE for any other text.
BOOL OpenUrlInExternalBrowser(const CString& strUrl);
// A web page in the outside browser: "ohttp"/"ohttps" as OpenUrlInExternalBrowser does, an
// "http"/"https" address as it stands; FALSE for any other text (no program is ever started by
// what the address names).
BOOL OpenWebPageOutside(const CString& strUrl);
// The command id of a name of the command-name table (exact); 0 for none.
UINT FindCommandName(const CString& strName);

// One line of an accelerator table file ("VK_F2, 6201, VIRTKEY", "\"A\", 100, ALT"); FALSE for a
// line that names no key, no command or an unknown flag.
BOOL ParseAcceleratorLine(const std::string& line, struct tagACCEL* out);

// Creates, numbers and shows a main frame; its window, or NULL when creation failed.
HWND CreateMiratMainFrame(const CMainFrameInit& init);
