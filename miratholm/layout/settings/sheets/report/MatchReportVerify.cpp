/*
 * Carries one account verification from request to result. Send fills the request and keeps the
 * handle it was given; Answer accepts only a notice with that handle, turns it into an outcome and
 * a message id, and releases the request. m_pending says whether m_handle is live, and Send,
 * Answer and Release all rely on it.
 */
#include "miratholm/layout/settings/sheets/report/MatchReportVerify.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"

namespace {

// Text into a request field of width bytes: at most width - 1 characters, the rest zeros.
void PutField(char* field, size_t width, const CString& text) {
  // Clearing first wipes a longer earlier value and leaves the closing zero: a field of 8 takes 7
  // characters of a longer text and drops the rest. The width must be at least 1, or width - 1
  // would wrap around.
  std::memset(field, 0, width);
  const size_t n = std::min(width - 1, static_cast<size_t>(text.GetLength()));
  std::memcpy(field, text.GetString(), n);
}

void Log(const char* line) { GoxMainLog()(256).Write("%s", line); }

// The message for a refused verification: by the service's status when it answered, else by
// the notice.
UINT VerifyRefusal(WPARAM notice, int status) {
  // The status counts only with this notice; for the others the caller passes 0. A result of 0
  // means that there is nothing to tell.
  if (notice == DRIX_NOTICE_ANSWER) {
    switch (status) {
      case DRIX_STATUS_WRONG_CODE: return 50300;
      case DRIX_STATUS_LOCKED: return 50301;
      case DRIX_STATUS_NOT_VERIFIED: return 50302;
      case DRIX_STATUS_UNKNOWN_ACCOUNT: return 57604;
      case DRIX_STATUS_REFUSED: return 50303;
      default: return 0;
    }
  }
  switch (notice) {
    case 1: return 50276;
    case 2: case 9: return 50308;
    case 3: return 57607;
    case 4: return 57606;
    case 5: return 50304;
    default: return 0;
  }
}

}  // namespace

// Either pointer may be null, and on FALSE neither string has been touched.
BOOL ReadMatchReportBranch(CString* branch, CString* title) {
  if (!VornIsLogin()) return FALSE;
  VORN_DRIX_INFO info;
  if (!VornGetDrixInfo(&info)) return FALSE;
  if (branch) *branch = info.strBranchID;
  if (title) *title = info.strTitle;
  return TRUE;
}

// Call only when nothing is pending: a new handle replaces the old one, which could then no longer
// be released.
BOOL CMatchReportVerify::Send(const CString& account, const CString& code, const CString& user) {
  CString branch, title;
  if (!ReadMatchReportBranch(&branch, &title)) {
    // Missing routing information does not stop the request; it goes out with both fields empty.
    branch.Empty();
    title.Empty();
  }
  PutField(m_param.szTitle, sizeof m_param.szTitle, title);
  PutField(m_param.szBranch, sizeof m_param.szBranch, branch);
  PutField(m_param.szAccount, sizeof m_param.szAccount, account);
  PutField(m_param.szUser, sizeof m_param.szUser, user);
  PutField(m_param.szCode, sizeof m_param.szCode, code);
  Log("Send Add account Message to Server");
  unsigned long handle = 0;
  const BOOL sent = DrixVerify(&m_param, &handle);
  Log("LockButton");
  // The check code does not stay in memory longer than the request needs it.
  std::memset(m_param.szCode, 0, sizeof m_param.szCode);
  if (!sent) return FALSE;
  m_handle = handle;
  m_pending = TRUE;
  return TRUE;
}

CMatchReportVerify::Outcome CMatchReportVerify::Answer(WPARAM wParam, LPARAM lParam, UINT* message) {
  Log("Get Server Notify");
  if (message) *message = 0;
  // The pending mark is tested as well as the handle, because m_handle keeps its old value after a
  // release.
  if (!m_pending || static_cast<unsigned long>(lParam) != m_handle) return kNotOurs;
  // Refused until proven otherwise: an answer that cannot be read ends here too, with no message.
  Outcome outcome = kRefused;
  if (wParam == DRIX_NOTICE_ANSWER) {
    IDrixVerify* answer = nullptr;
    if (DrixGetInterfaceVerify(m_handle, &answer) && answer != nullptr && answer->GetResult() != nullptr) {
      const int status = answer->GetResult()->nStatus;  // a packed field: read by value
      if (status == DRIX_STATUS_OK) outcome = kVerified;
      else if (message) *message = VerifyRefusal(wParam, status);
    }
  } else if (message) {
    *message = VerifyRefusal(wParam, 0);
  }
  // Comes after the status has been read, since the answer is fetched by this handle.
  Release();
  return outcome;
}

void CMatchReportVerify::Release() {
  // Makes repeated calls harmless, such as Escape followed by the destructor.
  if (!m_pending) return;
  DrixRelease(m_handle);
  m_pending = FALSE;
}
