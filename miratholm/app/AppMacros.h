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

// ---- The logged-in user's values ----
// The login's values by name, right-trimmed: USERIDFULL, HalpKEY, NEWSAUTH, EXCHAUTH, KEYTIME
// (the login's answer), FULLMENUKEY, HalpINITSTRING, DATASET, NewsEmbedAPI (its extra values),
// HTMLKEY, FEATURES, RTEXCHAUTH, REALTIMEEXCHAUTH, RMENUEXCHAUTH (the rights as exchange
// codes, "" without the symbol table); "" for any other name, or before a login.
CString GetAppLoginValue(const CString& name);
// The exchange rights (comma-separated ids) as the exchanges' names, joined with ","; an id
// the table does not know, or an empty piece, is left out.
CString MapExchIdsToNames(const CString& exchAuth, const std::function<CString(int)>& nameOf);
// A symbol page address: the configured one, unless the frame's own page is asked for, the
// configured address is a page of ours (page scheme) and the frame gave its own page's address
// (`CMainFrame::GetOwnPageUrl`); then that address.
CString PickSymbolPageUrl(const CString& configured, BOOL useFramePage, const CString& frameUrl);
// The exchange rights (comma-separated ids, empty pieces dropped) with their real-time
// counterparts, counterpart(id) being 0 for an id without one. realTimeOnly FALSE: each id
// with a counterpart becomes it. TRUE: ids 10, 11, 12 stay only as their counterpart, every
// other id only when it has none.
CString MapRealTimeExchAuth(const CString& exchAuth, BOOL realTimeOnly,
                            const std::function<int(const CString&)>& counterpart);
// The login's "Features" extra value, right-trimmed; mapped: "@a@b@" (Melk09 read as Melk10),
// "" when there are none.
CString GetAppFeatures(BOOL mapped);
// The login's "HtmlKey" extra value; without keepCN every "CN" reads "SZ;SH".
CString GetAppHtmlKey(BOOL keepCN);
CString MapHtmlKey(CString key, BOOL keepCN);

// ---- Menu functions allowed by the user's features ----
// A text "...;FUNC:<name>" loses ";FUNC:<name>"; TRUE when the name is one of the
// ";"-separated features or UI functions. FALSE, the text kept, without ";FUNC:".
BOOL IsUiFunctionAllowed(CString* text, const CString& features, const CString& uiFunctions);
// The same with the login's features and the UI function cache.
BOOL IsAppUiFunctionAllowed(CString* text);
// The UI function cache's value of the key (upper-cased); "" when absent.
CString GetUiFunctionValue(const CString& key);

// ---- Embedded web pages ----
// The request headers (and cookies) of an embedded page at url, from the logged-in user's
// values (BuildWebHeaders of AppWeb.h); FALSE before a login.
BOOL BuildAppWebHeaders(const CString& url, CString* headers);

// ---- Page and link files ----
// The source URL of a page or link document file (a program path): the page store's content
// for the file when it holds some, else the file on disk. A page gives "page://<file>",
// expanded unless it lies in the configuration folder; a link its URL, expanded. FALSE with
// the common error code set: 35052 not well formed, 35053 a link without URL, 35056 neither
// page nor link, 20003 the stored content unreadable, 2 the file missing or unreadable.
BOOL GetDocOriUrlFromFile(LPCSTR file, CString* url);
