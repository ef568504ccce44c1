/*
 * Puts an imported user package into effect in the running program and handles the main frame's
 * export and import commands. The import command first brings the files in, then runs whichever
 * reload object is installed; its Run goes through the stores in a fixed order and announces
 * changes as it goes. Virtual steps let a replacement reload object take over single parts, while
 * the default versions reach the frame manager through one process-wide set of hooks. The exchange
 * file's name and application id come from the host's macros.
 */
#include "miratholm/frame/SettingsImport.h"

#include <utility>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUI/GoxUserFiles.h"
#include "miratholm/docview/CAutoPlayList.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/MgrAlert.h"
#include "platform/user/window.h"

namespace {

constexpr UINT kCmdFrameMgrSettingsChanged = 9253;
constexpr UINT kIdsImportDone = 47404;
constexpr UINT kIdsImportFailed = 47405;
constexpr UINT kIdsExportDone = 47402;
constexpr UINT kIdsExportFailed = 47403;

// Not owned: whoever installs an object keeps it alive while it is installed and sets NULL before
// it goes.
CSettingsReload* g_reload = nullptr;

SettingsReloadHooks& Hooks() {
  static SettingsReloadHooks hooks;
  return hooks;
}

// EnumWindows callback; lParam 0 reloads the symbol colours, anything else the field colours. It
// returns TRUE on each path, because FALSE would end the enumeration and leave later frames with
// their old colours.
BOOL CALLBACK ReloadFrameColors(HWND hWnd, LPARAM lParam) {
  if (CMainFrame::FindMainFrameIndex(hWnd) == 0) return TRUE;
  if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hWnd))) {
    if (lParam == 0) frame->GetFrameColorScheme()->ReloadSymbolColors();
    else frame->GetFrameColorScheme()->ReloadFieldColors();
  }
  return TRUE;
}

}  // namespace

void SetSettingsReload(CSettingsReload* pReload) { g_reload = pReload; }

CSettingsReload* GetSettingsReload() {
  static CSettingsReload plain;
  return g_reload ? g_reload : &plain;
}

// Replaces the whole set, so passing an empty struct clears every hook.
void SetSettingsReloadHooks(SettingsReloadHooks hooks) { Hooks() = std::move(hooks); }

// The frame manager reads its own mini-mode file, the one named here.
BOOL CSettingsReload::ReloadHotKeys(const CString&) { return Hooks().reloadHotKeys ? Hooks().reloadHotKeys() : FALSE; }

HWND CSettingsReload::GetFrameMgrWnd() { return Hooks().frameMgrWnd ? Hooks().frameMgrWnd() : nullptr; }

// An installed hook replaces the window enumeration entirely; the two are never combined.
void CSettingsReload::ReloadColorLists(BOOL bFields) {
  if (Hooks().reloadColorLists) Hooks().reloadColorLists(bFields);
  else ::EnumWindows(ReloadFrameColors, bFields ? 1 : 0);
}

BOOL CSettingsReload::ReloadAutoPlayList() {
  if (!g_pStockMgr) return FALSE;
  GetAutoPlayListSet().Load(GetUserDataFolderPath());
  return TRUE;
}

void CSettingsReload::Announce(int nCode, LPCSTR szText) { VornCall("", -1, nCode, szText ? szText : ""); }

// The cast gives null when there is no stock manager, and the step is then skipped.
void CSettingsReload::OnSysParamsSaved() {
  // Saving announced code 12 to the login-server library, which does not send the call back to
  // this program: its own stock manager hears of it here, and its windows refresh their display.
  if (auto* stocks = dynamic_cast<CStockMgr*>(g_pStockMgr)) stocks->AnnounceUserChange(12, "");
}

// Nothing is rolled back: without a title manager the result is FALSE, yet the symbol lists are
// already updated and code 4 is announced.
BOOL CSettingsReload::ReloadSymbolLists() {
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (!lists) return FALSE;
  lists->UpdateGoxSymbolList();
  Announce(4, "ListCntChange");
  auto* stocks = dynamic_cast<CStockMgr*>(g_pStockMgr);
  CGoxTitleMgr* titles = stocks ? stocks->GetTitleMgr() : nullptr;
  if (!titles) return FALSE;
  titles->Update();
  Announce(5, "");
  return TRUE;
}

// A FALSE from ReloadHotKeys does not stop the sequence; the codes after it are announced all the
// same.
BOOL CSettingsReload::ReloadColorsAndKeys() {
  ReloadColorLists(FALSE);
  Announce(25, "");
  ReloadColorLists(TRUE);
  Announce(25, "");
  CSysParam& params = GetSysParam();
  ReloadHotKeys(Hooks().miniModeFile ? Hooks().miniModeFile() : GetUserDataFolderPath() + "\\minimode.xml");
  for (const int code : {24, 27, 28, 29, 26}) Announce(code, "");
  // SendMessage returns only after the window has handled the command, so the parameters are saved
  // after that.
  if (HWND mgr = GetFrameMgrWnd()) ::SendMessageA(mgr, WM_COMMAND, kCmdFrameMgrSettingsChanged, 0);
  params.Save();
  OnSysParamsSaved();
  return TRUE;
}

// A stop leaves the earlier steps in force: with no stock manager the result is FALSE, but the
// system parameters have been read again.
BOOL CSettingsReload::Run() {
  const CString folder = GetUserDataFolderPath();
  GetSysParam().Load(folder);
  if (!ReloadSymbolLists()) return FALSE;
  CPageNoMap* numbers = GetPageNoMap();
  if (!numbers) return FALSE;
  // A user without a PageNo.xml of their own has no user numbers: no failure.
  numbers->Load(folder);
  Announce(13, "");
  if (MgrAlert* alerts = GetMgrAlert()) alerts->AlertParamUpdate();
  Announce(37, "");
  if (!ReloadColorsAndKeys()) return FALSE;
  return ReloadAutoPlayList();
}

// ---- The frame's commands ------------------------------------------------------------------------

BOOL CMainFrame::ReloadImportedSettings() { return GetSettingsReload()->Run(); }

namespace {

// An application value through its macro; empty when nothing replaces it.
CString AppMacro(LPCSTR szMacro) {
  const CString value = GetCommonHost()->ExpandMacros(szMacro, nullptr);
  // A host that does not know the macro hands the text back unchanged, so "[Gox.USERID]" coming
  // back as itself counts as no value.
  return value == szMacro ? CString() : value;
}

}  // namespace

CString CMainFrame::GetUserFilesName() {
  CString user = AppMacro("[Gox.USERID]");
  // The user id names a file: nothing in it may lead elsewhere.
  for (const char c : {'/', '\\', ':', '.'}) user.Remove(c);
  // Tested after the removal, since an id can consist of removed characters alone: "..." becomes
  // "user.goxs", while "..\..\a:b/c" becomes "abc.goxs".
  if (user.IsEmpty()) user = "user";
  return user + ".goxs";
}

CString CMainFrame::GetUserFilesAppID() { return AppMacro("[Gox.MiratAPPID]"); }

void CMainFrame::OnExportUserFiles() {
  SetUserFilesFolder(GetUserDataFolderPath());
  CString package;
  // Leaving the dialog without a package ends the command with no message.
  if (!ShowExportDlg(this, GetUserFilesName(), package)) return;
  const BOOL done = ExportUserFiles("", package, GetUserFilesAppID());
  AfxMessageBox(done ? kIdsExportDone : kIdsExportFailed, MB_OK | (done ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

void CMainFrame::OnImportUserFiles() {
  CString package, folder;
  SetUserFilesFolder(GetUserDataFolderPath());
  if (!ShowImportDlg(this, package, folder)) return;
  if (!ShowImportFiles(this, package, "", GetUserFilesAppID())) {
    AfxMessageBox(kIdsImportFailed, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Runs only after the files are in place, because the stores read them from the user's folders.
  ReloadImportedSettings();
  AfxMessageBox(kIdsImportDone, MB_OK | MB_ICONINFORMATION);
}
