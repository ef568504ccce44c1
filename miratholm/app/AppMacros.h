// The application macros of page files, menu entries, URLs and links ("[Mirat.USER]",
// "[Mirat.HTMLSERVER]", "[Mirat.SYMBOL]" ...): expanded when a URL is used, collapsed again when
// a path is stored, so that what is kept survives a change of user, server or install folder.
// The rules work on the values gathered in CMacroSources; CgoxApp fills them from the running
// session (AppMacros.cpp). UI thread only.
#pragma once
#include <functional>

#include "platform/mfc/CString.h"

struct CMacroSources {
  CString userPart;     // the user folder's name; empty when every user shares \User
  CString installRoot;  // the install root (Windows path)
  CString htmlServer;   // the stock manager's HTML server address
  CString quoteKey;     // the quote key kept in the user settings
  CString appName;
  CString appId;        // the edition identity
  CString userId;       // the stock manager's user id
  // Asked only when the text holds the macro: the session server's address and the help
  // site's host name.
  std::function<CString()> sessionServer;
  std::function<CString()> helpHost;
};

// Every macro of the text replaced, in a fixed order; the symbol macros only with a symbol.
// The user folder is put in only when the text holds neither it nor ".tmp".
CString ExpandAppMacros(CString text, LPCSTR symbol, const CMacroSources& src);
// The HTML server address, the install root and the user folder put back as their macros.
CString CollapseAppMacros(CString text, const CMacroSources& src);
// A text that begins with "[Mirat.RCFILE]": the text with every "[Mirat.RCFILE]\" removed;
// any other text gives "".
CString StripAppRcFileMacro(const CString& text);
// "[Mirat.DEFSYMBOL<i>]" (i = 0..5) replaced by the first comma-separated field of UI string
// 47271 + i, stopping at the first replacement made; TRUE when the text holds the marker.
BOOL ExpandAppDefaultSymbols(CString* text);
