/*
 * Connects the settings dialogs, which work through host interfaces and callbacks, with the
 * running program: its frame manager, main frame, deal and stock managers and system parameters.
 * InstallSettingsHosts hands out two host objects of static storage and a set of captureless
 * lambdas; UninstallSettingsHosts takes them back. The hosts hold no state but the system-page
 * flag: they look the managers up when called and answer with zero, FALSE or nothing where one is
 * absent. A change of the per-account switch runs through OnSaveSettingByAccChanged to
 * FollowUserFolders, which moves the user folder first and then reloads what lives in it.
 */
#include "miratholm/app/AppSettingsHosts.h"

#include <utility>
#include <vector>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/app/AppConfig.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/app/SessionCommands.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/SettingsImport.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/CSysparamDlg.h"
#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/MgrAlert.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/win32/pathmap.h"

namespace {

// The dialog has no parent: the owner is the program's first main frame.
CMainFrame* OwnerFrame() {
  IPaintHost* host = GetPaintHost();
  // Null stands both for no paint host and for an owner that is not a CMainFrame; the callers test
  // for it or pass it on.
  return host ? dynamic_cast<CMainFrame*>(host->FindOwnerFrame(nullptr)) : nullptr;
}

HWND Hwnd(CWnd* wnd) { return wnd ? wnd->GetSafeHwnd() : nullptr; }

class CAppSysparamHost : public ISysparamHost {
 public:
  int GetHotKey(int i) override {
    CFrameMgr* fm = GetFrameMgr();
    return fm ? fm->ViewStates().GetHotKey(i) : 0;
  }
  // The view states hold the keys for the session; there is no mini-window library whose store
  // would keep them beyond it.
  void SetHotKey(int i, int key, BOOL) override {
    if (CFrameMgr* fm = GetFrameMgr()) fm->SetHotKey(i, key);
  }
  BOOL HasOwnerFrame() override { return OwnerFrame() != nullptr; }
  // The help button (1104): the application's help.
  void ShowHelp() override {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, 1);  // HELP_CONTEXT
  }
  BOOL GetDefaultHomePage(int i, CString& title, CString& url) override {
    // The frame takes no part in the lookup, but without one the answer is FALSE and title and url
    // stay as the caller left them.
    return OwnerFrame() != nullptr && GetConfiguredHomePage(i, title, url);
  }
  BOOL GetActivePageLink(CString& title, CString& url, CString& error) override {
    return GetFrameActivePageLink(OwnerFrame(), title, url, error);
  }
  BOOL ChoosePageFile(CWnd* pParent, CString& path) override {
    // The user's own page files only: the recent and favourite sources stay closed.
    COpenPageDlg dlg(pParent, 1);
    // A cancelled dialog leaves path untouched; an OK without a file empties it and still gives
    // FALSE, so path counts only after TRUE.
    if (goxDoModal(&dlg) != IDOK) return FALSE;
    path = dlg.GetResult();
    return !path.IsEmpty();
  }
  void SetAlertHistSys(BOOL show) override {
    if (MgrAlert* alerts = GetMgrAlert()) alerts->SetAlertHistSys(show ? 1 : 0);
  }
  void OnSysparamChanged() override {
    // Sent rather than posted, so the command has been handled when this returns; it is skipped
    // until the manager has a window.
    if (CFrameMgr* fm = GetFrameMgr(); fm && fm->GetSafeHwnd())
      ::SendMessageA(fm->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kSessionCmdFrames9253, 0), 0);
  }
  // The logged-in user's settings follow the switch; without a login there is no user to keep
  // them for.
  void OnSaveSettingByAccChanged(int, int newValue) override {
    CFrameMgr* fm = GetFrameMgr();
    CStockMgr* stocks = CStockMgr::Get();
    const CString user = stocks ? stocks->GetUserPart() : CString();
    if (user.IsEmpty()) return;
    if (fm) fm->SwitchSettingsByAccount(newValue != 0 ? TRUE : FALSE, user.GetString());
    // Switching on passes the user's own part, switching off an empty one for the shared folders.
    // This runs even without a frame manager.
    FollowUserFolders(newValue != 0 ? user : CString());
  }
  int MessageBoxId(CWnd* pParent, UINT nId, UINT nType) override { return ::AppMessageBoxId(Hwnd(pParent), nId, nType); }
  int MessageBoxText(CWnd* pParent, const CString& text, UINT nType) override {
    return ::AppMessageBox(Hwnd(pParent), text, nType);
  }
};

}  // namespace

void FollowUserFolders(const CString& part) {
  // From now on every user file is read and written in the folders of the new part: the
  // system parameters (their switch keeps its new value), the symbol lists and the title sets.
  SetUserFolderPart(part);
  // The path is built from the part just set; asked for any earlier, it would name the previous
  // folder.
  const CString data = UserSubFolder("Data");
  CSysParam& params = GetSysParam();
  // Put aside because the parameters about to be loaded can hold another value: if the user has
  // just chosen 1 and the new folder's file says 0, the load would undo the choice.
  const int byAccount = params.m_nSaveSettingByAcc;
  // A folder whose parameters cannot be loaded starts from the defaults, so the previous user's
  // values do not carry over.
  if (!params.Load(data)) params.ResetToDefaults();
  params.m_nSaveSettingByAcc = byAccount;
  if (CStockMgr* stocks = CStockMgr::Get()) {
    // The folder has to be set first, since the lists and title sets are then read from it.
    stocks->SetUserFolder(data);
    stocks->InitListAndTitleMgrs();
  }
}

namespace {

// Shared by the quick-report host and the source given to CQuickReportModeData, so both see the
// same mask; 0 when there is no deal manager.
DWORD ActiveAccountSupport() {
  CDealMgr* deals = DealMgr();
  return deals ? deals->GetAccountSupportTrade() : 0;
}

class CAppQuickReportHost : public IQuickReportHost {
 public:
  // The markets the active trade service's accounts trade.
  int GetAccountSupportMask() override { return static_cast<int>(ActiveAccountSupport()); }
  BOOL IsEditSystemPage() override { return m_bEditSystemPage; }
  // Set by InstallSettingsHosts before the host is handed out; the lambda installed there reads it
  // as well as IsEditSystemPage.
  BOOL m_bEditSystemPage = FALSE;
};

// The hosts are registered by plain pointer, so they must outlive the registration; static storage
// sees to that.
CAppSysparamHost g_sysparamHost;
CAppQuickReportHost g_quickReportHost;

}  // namespace

BOOL GetConfiguredHomePage(int index, CString& title, CString& url) {
  // The frame's function takes the address before the title, the reverse of this one; both are
  // CString, so a swap would compile unnoticed.
  return CMainFrame::GetStartPageFunction(index, url, title);
}

BOOL GetFrameActivePageLink(CMainFrame* frame, CString& title, CString& url, CString& error) {
  // Only error is written in this case; title and url keep what they held.
  if (frame == nullptr) {
    error = "Unknown";
    return FALSE;
  }
  return frame->GetActiveDocumentUrl(url, title, error);
}

void InstallSettingsHosts(BOOL editSystemPage) {
  g_quickReportHost.m_bEditSystemPage = editSystemPage;
  SetSysparamHost(&g_sysparamHost);
  InstallPaneWizard();
  SetQuickReportHost(&g_quickReportHost);
  // The lambda reads the flag when it is asked, so a later InstallSettingsHosts with another value
  // takes effect here too.
  CQuickReportModeData::SetAccountSupportSource(ActiveAccountSupport, [] { return g_quickReportHost.m_bEditSystemPage != FALSE; });
  CMatchReportModeData::SetBranchSource(
      [](CString* branch, BOOL needLogin) { return CStockMgr::GetDrixServiceName(branch, nullptr, 0, needLogin); });
  // The four hooks go in by position: hot keys, manager window, colour lists, mini-mode path. The
  // first three fetch the frame manager anew on each call, so they hold no pointer that could go
  // stale.
  SetSettingsReloadHooks({[] {
                            CFrameMgr* fm = GetFrameMgr();
                            if (fm) fm->ReloadHotKeys();
                            return fm ? TRUE : FALSE;
                          },
                          [] {
                            CFrameMgr* fm = GetFrameMgr();
                            return fm ? fm->GetSafeHwnd() : HWND(nullptr);
                          },
                          [](BOOL fields) {
                            CFrameMgr* fm = GetFrameMgr();
                            if (!fm) return;
                            if (fields) fm->ReloadFieldColorLists();
                            else fm->ReloadSymbolColorLists();
                          },
                          [] {
                            CAppPaths paths;
                            paths.Init(GetDataRoot());
                            // Only the root is converted to the Windows form; the mini-mode file
                            // is appended as it comes.
                            return CString((WinPathFromPosix(paths.GetRoot()) + paths.GetMiniModeFile()).c_str());
                          }});
}

void UninstallSettingsHosts() {
  // A different host installed in the meantime stays in place; the registrations below are cleared
  // whatever they hold.
  if (GetSysparamHost() == &g_sysparamHost) SetSysparamHost(nullptr);
  SetQuickReportHost(nullptr);
  CQuickReportModeData::SetAccountSupportSource({}, {});
  CMatchReportModeData::SetBranchSource({});
  SetSettingsReloadHooks({});
}
