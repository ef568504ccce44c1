// The program's answers to what the settings dialogs ask of the application: the system
// parameter dialog's hot keys, home pages, page-file picker, alert-history switch and
// settings-changed command (ISysparamHost), and the quick-report sheet's markets and system-page
// right (IQuickReportHost). Installed for the life of the session by CgoxApp; UI thread only.
#pragma once
#include "platform/mfc/CString.h"

class CMainFrame;

// Installs the hosts; editSystemPage is [App] EditSystemPage of gox.ini.
void InstallSettingsHosts(BOOL editSystemPage);
// Puts the layout's defaults back.
void UninstallSettingsHosts();
// The user's folders become those of a user part (empty: the shared ones, a login user id: the
// account's own) and what the program keeps there is read from them again: the system
// parameters (keeping their per-account switch), the symbol lists and the title sets.
void FollowUserFolders(const CString& part);

// Default home page index of the user menu configuration's start-page list (function 1700):
// its address and title, entry 0 when index is past the end; FALSE (both empty) without the
// configuration or the list.
BOOL GetConfiguredHomePage(int index, CString& title, CString& url);
// The frame's active document as a link (title and URL). FALSE with error "Unknown" without an
// active document, with string 47445 for a web document, with string 47446 (title and URL
// emptied) for a page that has no address to come back to; an empty URL gives FALSE as well.
BOOL GetFrameActivePageLink(CMainFrame* frame, CString& title, CString& url, CString& error);
