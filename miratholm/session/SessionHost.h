// What the login-server module and the login dialogs ask of the program above them: the session
// window and its main frames, the stock manager's window, the status bar, the logout popup, the
// module manager's logout and silent relogin, and the hand-over of a completed login. The
// session's modules sit below those pieces, so they never include them; the program installs a
// host at start-up. The default host is a program without those pieces: no windows, nothing
// shown, nothing relayed.
//
// Everything here runs on the UI thread.
#pragma once
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CWnd;
class CDialog;
class COrder;

class ISessionHost {
 public:
  virtual ~ISessionHost() = default;
  virtual HWND GetSessionWnd() { return nullptr; }
  // The first main frame, the owner of the session's dialogs and questions; NULL when none.
  virtual CWnd* GetFirstMainFrame() { return nullptr; }
  virtual HWND GetStockMgrWnd() { return nullptr; }
  // The status bar's connection pane of every main frame.
  virtual void ShowConnState(int state, const CString& text) {}
  // A notice that needs no answer: the log, and the note pane of the main frames' status bars
  // (those opened later too).
  virtual void ShowStatusNote(const CString& text) {}
  // A popup of the session window (kind 0: a notice, 2: system messages with a link) with its
  // title and body.
  virtual void ShowPopup(int kind, const CString& title, const CString& body) {}
  // The link dialog of a system message that announces a page of its own, run modally over the
  // session window; the address is the page's.
  virtual void ShowSysMsgLink(const CString& address) {}
  // The message pop-up of an instance message: its title, text ("\r\n" line ends) and link
  // ("source,date,address").
  virtual void ShowMessagePopup(const CString& title, const CString& text, const CString& link) {}
  // The popup that tells the user the session ended, with its reason.
  virtual void ShowPopupLogout(const CString& text) {}
  // The quote-data server's warning of a type (1-4) with its parameter started (on) or ended.
  virtual void ShowQuoteWarning(int type, int param, BOOL on) {}
  // A message of the session (kind 0: the quote connection's) for the session's message record,
  // with its value.
  virtual void PostPopupMessage(int kind, const CString& text, int value) {}
  // The quote channel's options of gox.ini [RT]: Echo, NoDelay and the Monitor symbol.
  virtual void GetRTOptions(int* echo, int* noDelay, CString* monitor) {
    *echo = 0;
    *noDelay = 1;
    monitor->Empty();
  }
  // The RT protocol version the configuration puts in place of the login's (-1: none).
  virtual int GetRTVersionOverride() { return -1; }
  virtual void SetSessionConnState(int state) {}
  virtual int GetSessionConnState() { return 0; }
  // The module manager's logout of every module and its silent relogin.
  virtual void Logout(int mode) {}
  virtual void Relogin(int mode) {}
  // A question of the session in a message box of that type (MB_YESNO and its icon), owned by
  // the first main frame; with nobody to answer it (IsUnattended) the answer is No.
  virtual int AskUser(const CString& text, UINT type);
  virtual BOOL IsLoginDialogOpen(BOOL bringForward) { return FALSE; }
  virtual BOOL IsModalDialogOpen() { return FALSE; }
  // Runs a modal dialog of the session (the login dialog records itself as the active one).
  virtual INT_PTR RunModal(CDialog* dialog);
  // A login dialog (the login or a trade login), run modally while the session knows it; IDOK
  // for none.
  virtual INT_PTR RunLoginDialog(CDialog* dialog);
  // A login was applied: the user configuration goes to the main frames.
  virtual void OnLoginApplied() {}
  // A login that was not the login dialog's (the trade login of the edition that is also the
  // session's): the quote module takes the login's values and starts its health check afresh.
  virtual void ResetQuoteAfterLogin() {}
  // The session window's switch of a trade service to another of the user's ids, which tells
  // the main frames before and after; FALSE when there is no session window to do it, and the
  // caller switches the service alone.
  virtual BOOL SwitchTradeAccount(const CString& tsid, const CString& uid) { return FALSE; }
  // Every main frame runs that action of its own (its message 0x5B1).
  virtual void BroadcastFrameAction(int action) {}
  // The login-time refresh of the quote base data, run modally over the login dialog (parent)
  // while the user's data has not been refreshed yet; it connects the quote channels when it
  // ends. FALSE when nothing ran (the login dialog then connects them itself).
  virtual BOOL RunLoginDataRefresh(CWnd* parent) { return FALSE; }
  // The quote-data module's refresh marker, set by the login dialogs before they connect the
  // quote channels themselves.
  virtual void SetQuoteRefreshMarker(int marker) {}
  // A login succeeded: the exchanges the user holds rights for are shown over the login-server
  // module's window (owner).
  virtual void ShowExchangeRights(CWnd* owner) {}
  // The order-routing client was connected after a login: the stock manager reloads the
  // salesperson's accounts from it.
  virtual void OnOrderRoutingConnected() {}
  // The order-routing road ended at a logout (after the push module's channels closed).
  virtual void OnOrderRoutingDisconnected() {}
  // What the alert manager asks of the program: the stock manager's symbol-list and symbol-table
  // managers (NULL without a stock manager), the trade pane's trade service of the first main
  // frame, and the hand-over of an order to that frame (which then owns it; FALSE: not taken).
  virtual void* GetSymbolListMgr() { return nullptr; }
  virtual void* GetSymbolTableMgr() { return nullptr; }
  virtual CString GetTradePaneAccount() { return CString(); }
  virtual BOOL PostOrderToFrame(COrder* order) { return FALSE; }
  // The login server's order-report options (a text of two digits: the pop-up and the sound
  // option); FALSE when not taken.
  virtual BOOL SetActReportOptions(const CString& value) { return FALSE; }
  // The login server lets a pending upgrade go on with that option (the update dialog's).
  virtual void UpgradeContinue(int option) {}
  // The login server's command 22: the update dialog shows and goes on with its download or
  // installation of the chosen offer.
  virtual void RunServerCommand22() {}
  // A login answer that demands a newer program: its update information (the answer's text);
  // the upgrade starts.
  virtual void StartForcedUpdate(const CString& info) {}
  // The upgrade dialog of a login refused for an old program (the session logs out; OK goes on
  // to the upgrade).
  virtual void ShowUpgradeDialog() {}
  // The login server's version answer to a check the user asked for: the offers are shown and
  // the update dialog hears whether one was found, also when nothing changed.
  virtual void ShowUpgradeInfo() {}
  // The HTML host of the stock manager.
  virtual void SetHtmlHost(const CString& host) {}
  // The texts the login library is initialised with.
  virtual CString GetVersionText() { return "1.0.0"; }
  virtual CString GetLocalAddressText() { return "127.0.0.1"; }
  virtual CString GetVersionText2() { return "1.0.0"; }
  virtual CString GetEditionIdentity() { return "MIRATHOLM"; }
  // Whether the program carries its edition tag: its trade login is then the session login.
  virtual BOOL HasEditionTag() { return FALSE; }
  // The session window's display mode (0 or 1), which the trade login dialog keeps.
  virtual int GetDisplayMode() { return 0; }
  virtual void SetDisplayMode(int mode) {}
  // The web address of the message window, as a session login names it.
  virtual void SetMessageWebUrl(const CString& url) {}
  // The request headers of an embedded page at url, which also sets the session's cookies for
  // the page's site; FALSE when the user's identity is not known (before a login).
  virtual BOOL BuildWebHeaders(const CString& url, CString* headers) { return FALSE; }
  // The colour style of the first main frame's colour scheme; -1 without a main frame.
  virtual int GetFirstFrameColorStyle() { return -1; }
  virtual CString GetLanguage() { return "TW"; }
  // Headless runs: questions get their default answer instead of a message box.
  virtual BOOL IsHeadless() { return FALSE; }
  // No one is there to type (a headless run of the program): a login that needs the user ends.
  virtual BOOL IsUnattended() { return FALSE; }
};

ISessionHost* GetSessionHost();
// Installs the host (NULL returns to the default); the caller keeps it alive while installed.
void SetSessionHost(ISessionHost* host);
