// The verification of a report account with the order-routing service, as the report pane's
// account page and the report bar's dialog ask for it: one request at a time, its answer taken
// once, the check code kept no longer than the request needs it.
#pragma once

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "platform/mfc/CString.h"

// The order-routing information of the login: its branch id and title (FALSE when none).
BOOL ReadMatchReportBranch(CString* branch, CString* title);

class CMatchReportVerify {
 public:
  enum Outcome { kNotOurs, kVerified, kRefused };
  CMatchReportVerify() = default;
  CMatchReportVerify(const CMatchReportVerify&) = delete;
  CMatchReportVerify& operator=(const CMatchReportVerify&) = delete;
  ~CMatchReportVerify() { Release(); }

  // Fills the request from the login's routing with the account, the user and the check code
  // and sends it; FALSE when the service took no request (no answer will come).
  BOOL Send(const CString& account, const CString& code, const CString& user);
  // What the service's notice (wParam, lParam) says of the pending request: kNotOurs for another
  // request's answer or one that comes when nothing waits; kVerified; kRefused with *message the
  // string to show (0 for none). The request is released unless the notice was not its own.
  Outcome Answer(WPARAM wParam, LPARAM lParam, UINT* message);
  void Release();

  BOOL Pending() const { return m_pending; }
  const DrixParamVerify& Request() const { return m_param; }
  // The account the service verified, not whatever the edit holds by now.
  CString Account() const { return CString(m_param.szAccount); }

 private:
  DrixParamVerify m_param{};
  unsigned long m_handle = 0;
  BOOL m_pending = FALSE;
};
