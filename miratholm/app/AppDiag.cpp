/*
 * Owns the session's log dialogs and ties them to its scheduler and companion. A non-null m_rt
 * marks the whole group as created, so a repeated Create or Destroy does nothing. Destroy stops
 * the scheduler and companion first, then logs the closing line while the dialogs still exist.
 */
#include "miratholm/app/AppDiag.h"

#include <string>
#include <string_view>

#include "miratholm/app/AppCompanion.h"
#include "miratholm/app/AppSched.h"
#include "miratholm/diag/CommLog.h"
#include "miratholm/diag/LogViewDlg.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"

namespace {
CString UiText(UINT id) {
  // The view need not end in a null character, so it is copied to a std::string first. An unknown
  // id gives an empty text.
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}
}  // namespace

CSessionDiag::CSessionDiag() = default;
CSessionDiag::~CSessionDiag() { Destroy(); }

CSessionDiag& GetSessionDiag() {
  static CSessionDiag diag;
  return diag;
}

void CSessionDiag::Create(HWND session, const std::string& settingsKey) {
  if (m_rt) return;
  CreateSessionScheduler(session, settingsKey);
  m_session = session;
  CreateCommLogFolder();
  CWnd* parent = session ? CWnd::FromHandle(session) : nullptr;
  m_rt = std::make_unique<CCommLogDlg>(0, parent);
  m_trade = std::make_unique<CCommLogDlg>(1, parent);
  m_viewer = std::make_unique<CLogViewDlg>(parent);
  AddCommLog(0, UiText(IDS_COMMLOG_STARTED));
  AddCommLog(1, UiText(IDS_COMMLOG_STARTED));
  InitSessionCompanion(session);
}

void CSessionDiag::Destroy() {
  if (!m_rt) return;
  DestroySessionScheduler();
  CloseSessionCompanion();
  AddCommLog(0, UiText(IDS_COMMLOG_CLOSED));
  // A dialog object can exist without a window, hence the handle test; windows go before their
  // objects.
  for (CDialog* d : {static_cast<CDialog*>(m_rt.get()), static_cast<CDialog*>(m_trade.get()),
                     static_cast<CDialog*>(m_viewer.get())})
    if (d->GetSafeHwnd()) d->DestroyWindow();
  m_viewer.reset();
  m_trade.reset();
  m_rt.reset();
  m_session = nullptr;
}

BOOL CSessionDiag::OnCommand(UINT id) {
  // Before Create this refuses the scheduler command as well.
  if (!m_rt) return FALSE;
  CWnd* parent = m_session ? CWnd::FromHandle(m_session) : nullptr;
  switch (id) {
    case kCmdLogViewer: m_viewer->Show(parent); return TRUE;
    case kCmdCommLogRT: m_rt->Show(parent); return TRUE;
    case kCmdCommLogTrade: m_trade->Show(parent); return TRUE;
    case kCmdHistScheduler: ShowSessionScheduler(); return TRUE;
    default: return FALSE;
  }
}

void CSessionDiag::AddCommLog(int kind, LPCTSTR text, int value) {
  // Any kind other than 1 picks the real-time dialog: kind 2 would pass m_rt with 2 still as its
  // kind.
  CCommLogDlg* dlg = CommLogDialog(kind);
  ::AddCommLog(dlg && dlg->GetSafeHwnd() ? dlg : nullptr, kind, text, value);
}
