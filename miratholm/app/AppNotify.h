// The session window's toast pop-ups (miratholm/notify): one set for the session, owned by the
// session window (made with it, its pop-ups closed with it), told the toolkit's notification
// (10061). The trade road hands it order and fill reports (OnActReport), the push-message road
// its messages (ShowMessagePopup), the quote road the server's warnings (ShowWarningPopup).
#pragma once

#include "miratholm/notify/MsgRecDlg.h"
#include "miratholm/notify/SessionPopups.h"
#include "miratholm/notify/SessionTray.h"

CSessionPopups& GetSessionPopups();
// The session icon (the login-server connection's state, the session menu) and the trade icon.
CSessionTray& GetSessionTray();
// Makes the pop-ups' parent the session window (links of messages open in the desktop's browser)
// and creates the tray icons, whose connection-state lines go to the communication logs.
void InitSessionPopups(HWND session);
// The login server reports the session offline: the logout notice.
constexpr UINT kMsgOfflineLogout = 1455;
// Orders refused by the trade service, handed to the session window as an array (wParam 0 to 2,
// lParam a CPtrArray* of COrder*): a tall pop-up for each failed one. Answers 1.
constexpr UINT kMsgOrderErrorArray = 1334;
// The session window's messages of the pop-ups and icons (10061, 10045, 1463, 1455, 1334): TRUE when taken.
BOOL SessionNotifyMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
// A price alert of the alert manager fired (WM_GOXALERT_NOTIFY, wParam its id): the notice pop-up
// and the status bars say what met which condition, with the notice sound. FALSE when the
// manager keeps no record of the alert.
BOOL ShowPriceAlert(int id);
// The session's end: pop-ups closed, icons hidden.
void TermSessionPopups();
// Pane mode 14, the match-report pane, hears the push-message module's fills with the trade
// services' report tables.
void RegisterMatchReportPanes();
// The alert trigger source 0 (the strategy store's signals) is offered to a user without an
// order-routing service whose login names a strategy store.
void InstallTriggerSourceCheck();

// The link dialog of a system message announcing a page, over the session window under the
// modal-dialog guard: its address gets the first trade service's id for "@TSID" and opens with
// the login server's page headers.
void ShowSysMsgLinkDialog(const CString& address);

// The session's message list (command 1922): made with the session, its window on first use.
CMsgRecDlg& GetMsgRecDlg();
BOOL ShowMessageHistory(HWND session);
// An instance message of the quote server (its link "source,date,address", the date
// "YYYYMMDD-HHMMSS"): kept in the message history and added to an open message list.
void RecordInstanceMessage(const CString& title, const CString& text, const CString& link);
