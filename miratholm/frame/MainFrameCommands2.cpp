// The frame's smaller commands that hand their work to the session window, the login library,
// the stock manager's editors or another desktop: the futures password page, the login library's
// calls 21 and 22, the table of page numbers and keys, the user's information page, the symbol
// and title editors, the favourites and report main pages, the view states of the session and
// new main frames; and the menu bar's items that follow the trade service and the run mode.
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/BrowserLauncher.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageNoDlg.h"
#include "miratholm/layout/CPageNoPrintDlg.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr UINT kSessionFuturesPassword = 1936;  // the session window's futures password page
constexpr int kFunction1950 = 1950;
constexpr int kFavoritesPageCode = 2000;
constexpr UINT kStrCall22Question = 38895;
constexpr UINT kStrBrowserStartPage = 39999;
constexpr UINT kStrViewMenu = 47281;
constexpr UINT kStrToolBarMenu = 47282;
constexpr int kFeatureMatchReport = 14;
constexpr int kLoginCall21 = 21;
constexpr int kLoginCall22 = 22;
constexpr int kUserValueInformationPage = 23;

// The login library's numbered calls; the frame does not look at their result.
void LoginServerCall(int nCode) { VornCall("", -1, nCode, ""); }

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CStockMgr* Stocks() { return CStockMgr::Get(); }

// The login's user value 23: the address of the user's information page ("" without one).
CString UserInformationPage() {
  char page[1025] = {};
  if (!VornGetUserInfo(kUserValueInformationPage, page, static_cast<int>(sizeof page) - 1)) return CString();
  CString text(page);
  text.Trim();
  return text;
}

}  // namespace

BOOL OpenWebPageOutside(const CString& strUrl) {
  if (OpenUrlInExternalBrowser(strUrl)) return TRUE;
  // mailto is a browser address too, but no page.
  if (strUrl.Left(5).CompareNoCase("http:") != 0 && strUrl.Left(6).CompareNoCase("https:") != 0) return FALSE;
  return OpenUrlInBrowser(strUrl);
}

// ---- Menu-bar items that follow the trade service and the run mode --------------------------

BOOL CMainFrame::SetMenuItemVisibleByPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCmd,
                                          BOOL bShow) {
  if (pBar == nullptr || path.empty()) return FALSE;
  CXTPCommandBar* bar = FindPopupByPath(path, pBar);
  CXTPControls* controls = bar != nullptr ? bar->GetControls() : nullptr;
  CXTPControl* control = controls != nullptr ? controls->FindControl(static_cast<int>(nCmd)) : nullptr;
  if (control != nullptr) control->SetVisible(bShow);
  return TRUE;
}

BOOL CMainFrame::SetUserIdListVisible(CXTPCommandBar* pBar, UINT nCmd, BOOL bShow) {
  CXTPControls* controls = pBar != nullptr ? pBar->GetControls() : nullptr;
  for (int i = 0; controls != nullptr && i < controls->GetCount(); ++i) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i));
    CXTPCommandBar* own = popup != nullptr ? popup->GetCommandBar() : nullptr;
    if (own == nullptr || own->GetControls() == nullptr ||
        own->GetControls()->FindControl(static_cast<int>(nCmd)) == nullptr)
      continue;
    popup->SetVisible(bShow);
    return TRUE;
  }
  return FALSE;
}

void CMainFrame::ApplyUserIdLists(CXTPCommandBar* pBar, const CTradeUidEntry* pEntry) {
  CXTPControls* controls = pBar != nullptr ? pBar->GetControls() : nullptr;
  if (controls == nullptr || pEntry == nullptr) return;
  // The trade-user list is offered while the trade service has user ids.
  const BOOL show = pEntry->GetUserCount() > 0;
  for (int i = 0; i < controls->GetCount(); ++i) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i));
    const int id = popup != nullptr ? popup->GetID() : 0;
    if (id == static_cast<int>(kIdTradeMenuPopup) || id == static_cast<int>(kIdPageMenuPopup))
      SetUserIdListVisible(popup->GetCommandBar(), kCmdUserIdList, show);
  }
}

void CMainFrame::UpdateMenuBarItems(CXTPCommandBar* pBar) {
  if (pBar == nullptr || pBar->GetControls() == nullptr) return;
  ApplyUserIdLists(pBar, TradeUidStore().FindEntry(GetActiveTradePaneKey()));
  const BOOL allowed = IsFeatureAllowed(kFeatureMatchReport);
  const std::vector<CString> path{LoadText(kStrViewMenu), LoadText(kStrToolBarMenu)};
  SetMenuItemVisibleByPath(path, pBar, kCmdMatchReportBar, allowed);
  SetMenuItemVisibleByPath(path, pBar, kCmdMatchReportSettings, allowed);
  // A menu bar built again shows the mini-window keys the frame manager gave.
  ApplyMenuBarHotKeyTexts(pBar);
}

// ---- Which commands can do their work now ---------------------------------------------------

BOOL CMainFrame::CanRunFrameCommand(UINT nID) {
  switch (nID) {
    case kCmdSymbolListEditor:
      return Stocks() != nullptr && Stocks()->GetSymbolListMgr() != nullptr;
    case kCmdTitleListEditor:
      return Stocks() != nullptr && Stocks()->GetTitleMgr() != nullptr;
    case kCmdApplicationContent:
      return !UserInformationPage().IsEmpty();
    case kCmdFavoritesMainPage:
      return m_menus.PageCodes().count(kFavoritesPageCode) != 0;
    case kCmdReportMainPage:
      return IsDesktopAvailable(kReportDesktopId) && m_wndStatusBar.GetSafeHwnd() != nullptr &&
             m_wndStatusBar.GetDesktopKind(kReportDesktopId) != 0;
    default:
      return TRUE;
  }
}

// ---- The handlers ---------------------------------------------------------------------------

// 6070: the first page of the configuration's function 1950.
void CMainFrame::OnFirstMenu1950Page() {
  std::vector<std::pair<CString, CString>> entries;
  if (!GetUserMenuConfig().GetFunctionGroup(kFunction1950, entries) || entries.empty()) return;
  CString url = entries.front().first;
  if (!url.IsEmpty()) OpenUrl(url, 0);
}

// 6410: the symbol library's editor of the user's lists; a change reaches every window.
void CMainFrame::OnSymbolListEditor() {
  CStockMgr* stocks = Stocks();
  CGoxSymbolListMgr* lists = stocks != nullptr ? stocks->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  if (!CGoxSymbolListMgr::DoGroupListUI(lists, stocks->GetSymbolTableMgr(), nullptr, 0, this, LISTID_USER)) return;
  VornCall("", -1, 4, "");
  stocks->AnnounceUserChange(4, "ListCntChange");
}

// 6411: the title library's editor of the column-title sets, on the default set.
void CMainFrame::OnTitleListEditor() {
  CStockMgr* stocks = Stocks();
  CGoxTitleMgr* titles = stocks != nullptr ? stocks->GetTitleMgr() : nullptr;
  if (titles == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CString id;
  stocks->GetDefaultTitleID(&id);
  if (!titles->DoTitleEditUI(id)) return;
  VornCall("", -1, 5, "");
  stocks->AnnounceUserChange(5, "");
}

// 6425: the session window opens the futures password page of the active trade service.
void CMainFrame::OnFuturesPasswordPage() { OnSessionCommand(kSessionFuturesPassword); }

void CMainFrame::OnUpdateFuturesPasswordPage(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPasswordPageAllowed()); }

// 6432: the page of page code 2000, when the menus name one.
void CMainFrame::OnFavoritesMainPage() {
  if (m_menus.PageCodes().count(kFavoritesPageCode) == 0) return;
  CString url;
  url.Format("module://5?%d", kFavoritesPageCode);
  OpenUrl(url, 0);
}

// 6435: the user's information page (the login's user value 23) in the outside browser.
void CMainFrame::OnApplicationContent() {
  const CString page = UserInformationPage();
  if (!page.IsEmpty()) OpenWebPageOutside(page);
}

// 6437: the table of what each page number opens and what the function keys do.
void CMainFrame::OnFunctionKeyList() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CPageNoPrintDlg dialog(this);
  goxDoModal(&dialog);
}

// 6006: the user's page numbers 500..999 and the pages they open.
void CMainFrame::OnPageNumbers() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CPageNoDlg dialog(this);
  goxDoModal(&dialog);
}

void CMainFrame::OnLoginServerCall21() { LoginServerCall(kLoginCall21); }

void CMainFrame::OnUpdateLoginServerCall21(CCmdUI* pCmdUI) { pCmdUI->Enable(VornIsLogin()); }

// 6439: the outside browser on the configured start page (nothing when there is none).
void CMainFrame::OnBrowserStartPage() {
  const CString url = LoadText(kStrBrowserStartPage);
  if (!url.IsEmpty()) OpenWebPageOutside(url);
}

// 6443: the login library's call 22, once the user said yes (No is the default answer).
void CMainFrame::OnLoginServerCall22() {
  if (GetCommonHost()->AppMessageBoxId(this, kStrCall22Question,
                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST) == IDYES)
    LoginServerCall(kLoginCall22);
}

// 6470: the report desktop, when the status bar has its tab. The switch is the desktop command's,
// which also gives back the page desktops' bars when the trade desktop was shown.
void CMainFrame::OnReportMainPage() {
  if (m_wndStatusBar.GetSafeHwnd() != nullptr && m_wndStatusBar.GetDesktopKind(kReportDesktopId) != 0)
    OnDesktopCommand(kCmdFirstDesktop + kReportDesktopId);
}

// 6266 / 6267: the session window shows the mini window (view state 1) or hides everything (2).
void CMainFrame::OnViewStateCommand(UINT nID) {
  if (m_hSession != nullptr && ::IsWindow(m_hSession))
    ::PostMessageA(m_hSession, kMsgFrameToSessionViewState, nID == kCmdMiniWindow ? 1 : 2, 0);
}

// 6491 / 6492: the session window opens one more main frame (open mode 1 or 2) beside this one.
void CMainFrame::OnNewFrameCommand(UINT nID) {
  if (m_hSession != nullptr && ::IsWindow(m_hSession))
    ::PostMessageA(m_hSession, kMsgFrameToSessionNewFrame, nID == kCmdNewFrame1 ? 1 : 2,
                   reinterpret_cast<LPARAM>(m_hWnd));
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
