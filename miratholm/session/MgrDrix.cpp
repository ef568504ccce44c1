/*
 * Wraps the order-routing client library in a session module that starts and stops in two stages.
 * InitPre brings the library up and InitPos gives it this module's window; TermPre disconnects and
 * closes the proxy, and TermPos releases the library. In between, Connect uses the address the
 * login supplied, so a login has to come first. The library's notices arrive as window messages
 * and are sent on to the stock manager's window until the module closes.
 */
#include "miratholm/session/MgrDrix.h"

#include <string>
#include <string_view>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/StepTimeCost.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"

namespace {

MgrDrix* g_module = nullptr;

CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

CString UserInfo(const char* key) {
  char buf[1024] = "";
  return VornGetUserInfo(24, buf, sizeof buf, key) ? CString(buf) : CString();
}

}  // namespace

MgrDrix* GetMgrDrix() { return g_module; }

BOOL IsDrixConfigured() {
  VORN_DRIX_INFO info;
  return VornGetDrixInfo(&info) && !info.strServer.IsEmpty() ? TRUE : FALSE;
}

BEGIN_MESSAGE_MAP(MgrDrix, CMgrBase)
  ON_MESSAGE(WM_DRIX_NOTIFY, OnDrixNotify)
END_MESSAGE_MAP()

MgrDrix::MgrDrix() {
  if (!g_module) g_module = this;
}

MgrDrix::~MgrDrix() {
  // TermPos clears the flag, so this branch runs only when the module is destroyed without that
  // step.
  if (m_bLibraryUp) {
    DrixProxyFini();
    DrixFini();
  }
  if (g_module == this) g_module = nullptr;
}

BOOL MgrDrix::InitPre(BOOL* pbContinue) {
  CStepTimeCostScope cost("MgrDrix InitPre");
  CString app = Text(10019), title = Text(10020);
  if (app.IsEmpty() || title.IsEmpty()) return FALSE;
  if (!DrixInit(nullptr, ".", app, title)) return FALSE;
  m_bLibraryUp = TRUE;
  // When the command line ends the start here, the result is still TRUE; pbContinue and
  // m_nCmdLineResult carry the outcome, and no data or class factory is set up.
  if (!DrixProcessCmdLine(::GetCommandLineA(), pbContinue, &m_nCmdLineResult)) return TRUE;
  return DrixInitData() && DrixRegisterClassFactory() ? TRUE : FALSE;
}

BOOL MgrDrix::InitPos(CWnd* pParent) {
  // Without a window the library gets NULL and announces nothing.
  CMgrBase::InitPos(pParent);
  CString title = Text(10020);
  if (title.IsEmpty()) return FALSE;
  return DrixProxyInit(m_hWnd, 1, GetSessionHost()->GetEditionIdentity(), title);
}

BOOL MgrDrix::TermPre() {
  Connect(FALSE, 0);
  DrixProxyFini();
  CMgrBase::TermPre();
  return TRUE;
}

BOOL MgrDrix::TermPos() {
  CStepTimeCostScope cost("MgrDrix TermPos");
  if (m_bLibraryUp) {
    DrixFiniData();
    DrixFini();
    m_bLibraryUp = FALSE;
  }
  CMgrBase::TermPos();
  return TRUE;
}

void MgrDrix::SplitServerAddress(const CString& address, CString& host, CString& path) {
  path = "TDS";
  host = address;
  int at = address.Find('\\');
  if (at < 0) at = address.Find('/');
  // In "a/b\c" the backslash at 3 is found before the slash is looked for, giving "a/b" and "c". A
  // separator at 0 would leave an empty host, so the text stays whole.
  if (at > 0) {
    host = address.Left(at);
    path = address.Mid(at + 1);
  }
}

BOOL MgrDrix::Connect(int bConnect, int) {
  if (!bConnect) {
    DrixDisConnect();
    return TRUE;
  }
  VORN_DRIX_INFO info;
  VornGetDrixInfo(&info);
  CString host, path;
  SplitServerAddress(info.strServer, host, path);
  // Both texts are read again at each connect; one the login does not supply becomes empty.
  m_strFeeSpec = UserInfo("FeeRate");
  m_strTaxSpec = UserInfo("TaxRate");
  // The library announces what becomes of the connection through its notifications.
  if (!DrixConnect(host, path, info.strKey))
    GoxMainLog()(GOXLOG_ERROR).Write("MgrDrix Connect: the order-routing address \"%s\" is not usable",
                                      info.strServer.GetString());
  GetSessionHost()->OnOrderRoutingConnected();
  return TRUE;
}

LRESULT MgrDrix::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  HWND stocks = GetSessionHost()->GetStockMgrWnd();
  // Sent, not posted, so the stock manager has handled the notice before this returns.
  if (stocks != nullptr && ::IsWindow(stocks)) ::SendMessage(stocks, WM_DRIX_NOTIFY, wParam, lParam);
  return 0;
}

LRESULT MgrDrix::OnDrixNotify(WPARAM wParam, LPARAM lParam) {
  if (m_bClosing) return 0;
  return OnDataNotify(wParam, lParam);
}
