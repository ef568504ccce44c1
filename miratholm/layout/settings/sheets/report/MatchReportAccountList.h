// The report accounts' controls as the report pane's account page and the report bar's dialog
// both show them: the account and check-code edits, the add and delete buttons and the list of
// followed accounts. An account joins the list only once the order-routing service has verified
// it with its check code: one request at a time, the add and delete buttons locked until its
// answer (0x482) comes or Escape gives it up. The owner window keeps the controls and hands its
// messages on. UI thread only.
#pragma once
#include <functional>
#include <utility>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/layout/settings/sheets/report/MatchReportVerify.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"

// What the account controls ask of the program: whether the stock manager authorises an account
// (unset: every account), the logged-in user's name, and the owner window joining (TRUE) and
// leaving the stock manager's notify list, through which the order-routing service's answers
// (0x482) reach it (unset: no answer ever does).
struct CMatchReportAccountPageHost {
  std::function<BOOL(const CString& account)> isAuthorized;
  std::function<CString()> userName;
  std::function<void(HWND hWnd, BOOL join)> notify;
};

// The host of every account list whose owner set none: the program installs it at start, since
// the pane wizard makes its pages where the program's services are not known.
void SetDefaultMatchReportAccountHost(CMatchReportAccountPageHost host);

class CMatchReportAccountList {
 public:
  // maxAccounts: the most the list holds (0: no bound). logName: the owner's name in the log
  // lines of accounts left out of the list (nullptr: none written).
  CMatchReportAccountList(CWnd& owner, CListCtrl& list, CGoxIconButton& add, CGoxIconButton& del, CEdit& account,
                          CEdit& code, int maxAccounts, const char* logName);
  CMatchReportAccountList(const CMatchReportAccountList&) = delete;
  CMatchReportAccountList& operator=(const CMatchReportAccountList&) = delete;

  void SetHost(CMatchReportAccountPageHost host) {
    m_host = std::move(host);
    m_bHostSet = TRUE;
  }
  // The owner window joins or leaves the notify list (once each), through the host it joined by.
  void JoinNotify();
  void LeaveNotify();

  // The buttons' pictures and the edits' limits.
  void InitControls();
  // The list's one column and the accounts the stock manager authorises (empty ones left out),
  // at most the bound.
  void Fill(const CStringArray& accounts);
  void Accounts(CStringArray* out) const;

  int GetAccountCount() const;
  CString GetAccount(int index) const;
  int SelectedItem() const;
  BOOL IsVerifying() const { return m_verify.Pending(); }
  const DrixParamVerify& GetVerifyRequest() const { return m_verify.Request(); }

  // Digits only and not 0: the number in at least seven digits ("123" gives "0000123"); any
  // other text as it stands.
  static CString NormalizeAccount(const CString& account);
  // The typed account, normalised, sent for verification (login and account feature first).
  void AddAccount();
  // The selected account removed; the one at its place (or the last) selected.
  void DeleteAccount();
  // The list's click and selection notices.
  void OnListChange();
  // The service's notice: a verified account joins the list (once; not past the bound), a refusal
  // is told; the buttons come back.
  LRESULT OnVerifyNotify(WPARAM wParam, LPARAM lParam);
  // Alt+D deletes; Enter and Alt+A add from the account edit (or move on to the code) and from
  // the code edit; Escape gives a running verification up. TRUE when the key was taken; FALSE
  // leaves it to the owner.
  BOOL PreTranslateMessage(const MSG* pMsg);
  // Drops a running verification: nobody would hear its answer.
  void Release() { m_verify.Release(); }

 private:
  void SendVerifyRequest(const CString& account, const CString& code);
  void AddAccountToList(const CString& account);
  void UpdateDeleteButton();
  void LockButtons(BOOL enable);
  // The edits read, the account normalised back into its edit.
  void ReadEdits(CString* account, CString* code);

  CWnd& m_owner;
  CListCtrl& m_list;
  CGoxIconButton &m_btnAdd, &m_btnDelete;
  CEdit &m_edAccount, &m_edCode;
  const int m_maxAccounts;
  const char* m_logName;
  // The owner's host when it set one, else the program's.
  const CMatchReportAccountPageHost& Host() const;

  CMatchReportAccountPageHost m_host;
  BOOL m_bHostSet = FALSE;
  CMatchReportVerify m_verify;
  std::function<void(HWND hWnd, BOOL join)> m_joinedBy;
};
