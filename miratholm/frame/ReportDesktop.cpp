// The report desktop (desktop 2): the desktop of the order-routing and report service, offered
// only while the login gave the user that service (the application's run mode), with its own
// tab, its home page from the delivered configuration's report functions, and the module pages
// of the report service (commands 6275-6281) shown on it.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/resstrings.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr UINT kIdsReportDesktop = 47451;
// The report desktop's home page: function 1505 when the login's "ChangePwd" value is "0", else
// function 1500.
constexpr int kReportHomeFunction = 1500;
constexpr int kReportHomeFunctionNoPwd = 1505;


CString ResourceText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The stock manager's match-report mode acts on every main frame of the process, in the order
// of their frame numbers; a frame gone since the count was taken is skipped.
class CFrameMatchReportFrames : public IMatchReportFrames {
 public:
  int GetFrameCount() override {
    m_frames.clear();
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) {
          if (CMainFrame::FindMainFrameIndex(hWnd) != 0) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&m_frames));
    std::stable_sort(m_frames.begin(), m_frames.end(), [](HWND a, HWND b) {
      return CMainFrame::FindMainFrameIndex(a) < CMainFrame::FindMainFrameIndex(b);
    });
    return static_cast<int>(m_frames.size());
  }
  int GetActiveDesktop(int nFrame) override {
    CMainFrame* frame = Frame(nFrame);
    return frame != nullptr ? frame->GetActiveDesktopID() : -1;
  }
  void SwitchToDesktop(int nFrame, int nDesktop) override {
    if (CMainFrame* frame = Frame(nFrame)) frame->SwitchDesktop(nDesktop, TRUE, TRUE);
  }
  BOOL IsDesktopTabShown(int nFrame, int nDesktop) override {
    CMainFrame* frame = Frame(nFrame);
    return frame != nullptr && frame->GetMainStatusBar()->GetSafeHwnd() != nullptr &&
           frame->GetMainStatusBar()->GetDesktopTabs().FindDesktopKind(nDesktop) != 0;
  }
  void HideDesktopTab(int nFrame, int nDesktop) override {
    CMainFrame* frame = Frame(nFrame);
    if (frame == nullptr || frame->GetMainStatusBar()->GetSafeHwnd() == nullptr) return;
    // The report desktop's tab goes whatever the service now says (as at the frame's own logout).
    if (nDesktop == kReportDesktopId) frame->GetMainStatusBar()->RemoveOptionalDesktop();
    else frame->ShowDesktopTab(FALSE, nDesktop);
  }
  // The mode's page is the report desktop's home function of the user menu.
  BOOL OpenModePage(int nFrame, int /*nMiratMode*/, int nDesktop) override {
    CMainFrame* frame = Frame(nFrame);
    CString url;
    if (frame == nullptr || !CMainFrame::GetChangePwdFuncUrl(url)) return FALSE;
    return frame->OpenUrlInDesktop(nDesktop, url, 0);
  }

 private:
  CMainFrame* Frame(int nFrame) const {
    if (nFrame < 0 || nFrame >= static_cast<int>(m_frames.size()) || !::IsWindow(m_frames[nFrame])) return nullptr;
    return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(m_frames[nFrame]));
  }
  std::vector<HWND> m_frames;
};

}  // namespace

void CMainFrame::InstallMatchReportFrames() {
  static CFrameMatchReportFrames frames;
  SetMatchReportFrames(&frames);
}

int CMainFrame::UrlNumber(const CString& url, bool query) {
  const std::string text(url.GetString());
  const size_t mark = query ? text.find('?') : text.find("://");
  if (mark == std::string::npos) return -1;
  const size_t start = mark + (query ? 1 : 3);
  size_t end = start;
  while (end < text.size() && end - start < 9 && text[end] >= '0' && text[end] <= '9') ++end;
  return end > start ? std::atoi(text.substr(start, end - start).c_str()) : -1;
}

// ---- The report desktop's tab ---------------------------------------------------------------------

BOOL CMainStatusBar::AddOptionalDesktop() {
  if (m_wndDesktopTabs.FindDesktopKind(kReportDesktopId) == 2) return FALSE;
  m_wndDesktopTabs.RemoveDesktopTab(kReportDesktopId);
  const int index = std::min(2, m_wndDesktopTabs.GetItemCount());
  m_wndDesktopTabs.InsertDesktopTab(index, ResourceText(kIdsReportDesktop), kReportDesktopId, 2);
  FinishDesktopTabChange();
  return TRUE;
}

BOOL CMainStatusBar::RemoveOptionalDesktop() {
  if (!m_wndDesktopTabs.RemoveDesktopTab(kReportDesktopId)) return FALSE;
  FinishDesktopTabChange();
  return TRUE;
}

void CMainStatusBar::FinishDesktopTabChange() {
  // A tab of another kind than a page desktop is never left selected by a change of the tabs.
  if (m_wndDesktopTabs.FindDesktopKind(GetSelectedDesktopId()) != 1) m_wndDesktopTabs.SetCurSel(0);
  FitDesktopTabs();
}

// ---- The frame's side ---------------------------------------------------------------------------

BOOL CMainFrame::HasReportService() { return GetCommonHost()->GetRunMode() != 0; }

BOOL CMainFrame::ShowDesktopTab(BOOL bShow, int nDesktop) {
  // The pane modes a toolbar offers follow the report service (the match-report mode comes and
  // goes with it): the box is filled again first.
  if (CXTPCommandBars* bars = GetCommandBars())
    for (int i = 0; i < bars->GetCount(); ++i)
      if (auto* bar = dynamic_cast<CGoxToolBar*>(bars->GetAt(i)); bar != nullptr && bar->GetPaneModeCombo() != nullptr)
        bar->RefillPaneModeCombo();
  if (m_wndStatusBar.GetSafeHwnd() == nullptr) return FALSE;
  if (nDesktop >= 4 && nDesktop <= 6)
    return bShow ? m_wndStatusBar.AddSpecialDesktop(nDesktop) : m_wndStatusBar.RemoveSpecialDesktop(nDesktop);
  if (nDesktop != kReportDesktopId || !HasReportService()) return FALSE;
  return bShow ? m_wndStatusBar.AddOptionalDesktop() : m_wndStatusBar.RemoveOptionalDesktop();
}

int CMainFrame::GetChangePwdFuncId() {
  char buffer[1024] = {};
  VornGetUserInfo(24, buffer, sizeof buffer - 1, "ChangePwd");
  // The value is an XML element: its inner text decides.
  const std::string value(buffer);
  const size_t open = value.find('>');
  const size_t close = open == std::string::npos ? std::string::npos : value.find('<', open + 1);
  const std::string inner =
      open == std::string::npos ? std::string() : value.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  return inner == "0" ? kReportHomeFunctionNoPwd : kReportHomeFunction;
}

BOOL CMainFrame::GetChangePwdFuncUrl(CString& strUrl) {
  strUrl.Empty();
  std::vector<std::pair<CString, CString>> entries;
  if (!GetUserMenuConfig().GetFunctionGroup(GetChangePwdFuncId(), entries) || entries.empty()) return FALSE;
  strUrl = entries.front().first;
  return !strUrl.IsEmpty();
}

// The menu bar's 7006: the report service's pages by the report function's groups. Each entry of
// the function names (its URL's query) a group whose entries are module pages of the service;
// only the pages 8-14 become items (6275-6281): any other address would stand for a command of
// another kind (6267 + 0 hides every window).
void CMainFrame::BuildReportMenu(CXTPCommandBar* pBar) {
  CXTPControls* controls = pBar != nullptr ? pBar->GetControls() : nullptr;
  CXTPControl* control = controls != nullptr ? controls->FindControl(kCmdReportMenu) : nullptr;
  if (control == nullptr) return;
  const int conn = VornGetConnState();
  CMenu menu;
  if ((conn == 2 || conn == 3) && HasReportService() && menu.CreatePopupMenu()) {
    std::vector<std::pair<CString, CString>> groups, pages;
    GetUserMenuConfig().GetFunctionGroup(GetChangePwdFuncId(), groups);
    for (const auto& group : groups) {
      const int id = group.first.IsEmpty() ? -1 : UrlNumber(group.first, true);
      if (id < 0 || !GetUserMenuConfig().GetFunctionGroup(id, pages)) continue;
      for (const auto& page : pages) {
        const int address = page.first.IsEmpty() ? -1 : UrlNumber(page.first, false);
        if (address < 8 || address > 14) continue;
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(kCmdFirstReportModulePage + address - 8),
                        CFunctionMenus::MenuCaption(page.second.GetString()).c_str());
      }
    }
  }
  // Without the service, a login or a page of it the place goes.
  if (menu.GetSafeHmenu() == nullptr || menu.GetMenuItemCount() == 0) {
    controls->Remove(control);
    return;
  }
  // A menu of the user's configuration under the same caption takes the pages below its own
  // items: the bar never shows two menus of one name.
  // (Captions compare without their mnemonic marks; no Big5 trail byte is an '&'.)
  const CString caption = ResourceText(kIdsReportDesktop);
  auto bare = [](CString text) {
    text.Remove('&');
    return text;
  };
  for (int i = 0; i < controls->GetCount(); ++i) {
    auto* same = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i));
    CXTPCommandBar* items =
        same != nullptr && same != control && bare(same->GetCaption()) == bare(caption) ? same->GetCommandBar() : nullptr;
    if (items == nullptr) continue;
    controls->Remove(control);
    for (int m = 0; m < static_cast<int>(menu.GetMenuItemCount()); ++m) {
      CString text;
      menu.GetMenuString(static_cast<UINT>(m), text, MF_BYPOSITION);
      CXTPControl* page = items->GetControls()->Add(xtpControlButton, static_cast<int>(menu.GetMenuItemID(m)));
      if (page == nullptr) continue;
      page->SetCaption(text);
      if (m == 0) page->SetBeginGroup(TRUE);
    }
    return;
  }
  const int index = control->GetIndex();
  const BOOL group = control->GetBeginGroup();
  controls->Remove(control);
  auto* popup = static_cast<CXTPControlPopup*>(
      controls->Add(CXTPControlPopup::CreateControlPopup(xtpControlPopup), kCmdReportMenu, nullptr, index));
  if (popup == nullptr) return;
  popup->SetCaption(caption);
  popup->SetBeginGroup(group);
  popup->SetCommandBar(&menu);
}

BOOL CMainFrame::ResetDesktop(int nDesktop) {
  ForgetDesktopFrame(nDesktop);
  if (!CreateDesktopDocument(nDesktop)) return FALSE;
  LoadDesktopHome(nDesktop);
  return TRUE;
}

BOOL CMainFrame::LoadDesktopHome(int nDesktop) {
  const int previous = m_nActiveDesktop;
  if (SwitchDesktop(nDesktop, FALSE, FALSE) != nDesktop) return FALSE;
  // The page is built in the report desktop's style; the switch back gives the shown desktop its
  // own colours again.
  m_colorScheme.LoadStyle(2);
  m_colorScheme.SetOverrideStyle(2);
  m_colorScheme.SetOverride(TRUE);
  BOOL result = FALSE;
  CString url;
  if (nDesktop >= 4 && nDesktop <= 6) url = BuildNullModuleUrl();
  if (nDesktop != kReportDesktopId || GetChangePwdFuncUrl(url)) {
    result = (!url.IsEmpty() && OpenUrlInDocument(url, 0) != nullptr) ||
             OpenUrlInDocument(BuildBlankPageUrl(), 0) != nullptr;
  }
  const BOOL backToPage = m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetDesktopKind(previous) == 1;
  SwitchDesktop(backToPage ? previous : 0, FALSE, FALSE);
  SyncSymbolCombos();
  return result;
}

BOOL CMainFrame::OpenUrlInDesktop(int nDesktop, LPCSTR szUrl, int nFlags) {
  const int previous = m_nActiveDesktop;
  if (SwitchDesktop(nDesktop, FALSE, TRUE) != nDesktop) return FALSE;
  const BOOL result = (szUrl != nullptr && *szUrl != '\0' && OpenUrlInDocument(szUrl, nFlags) != nullptr) ||
                      OpenUrlInDocument(BuildBlankPageUrl(), 0) != nullptr;
  const BOOL backToPage = m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetDesktopKind(previous) == 1;
  SwitchDesktop(backToPage ? previous : 0, TRUE, TRUE);
  return result;
}

// 6275-6281: module pages 8-14 of the report service, on the report desktop.
void CMainFrame::OnReportModulePage(UINT nID) {
  SwitchDesktop(kReportDesktopId, TRUE, TRUE);
  CString url;
  url.Format("module://%d", static_cast<int>(nID) - 6267);
  OpenUrl(url, 0);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
}

void CMainFrame::OnUpdateReportModulePage(CCmdUI* pCmdUI) {
  if (pCmdUI->m_nID != kCmdLastReportModulePage) {
    pCmdUI->Enable(TRUE);
    return;
  }
  // The order-routing page needs the login's order-routing information.
  VORN_DRIX_INFO info;
  pCmdUI->Enable(VornGetDrixInfo(&info) && !info.strBranchID.IsEmpty());
}

// ---- Its colours ----------------------------------------------------------------------------------

void CMainFrame::ApplyDesktopColorStyle(int nDesktop) {
  const int kind = m_wndStatusBar.GetSafeHwnd() ? m_wndStatusBar.GetDesktopKind(nDesktop) : 0;
  if (kind == 2) {
    const int style = m_nMatchColorSet != 0 ? 2 : 0;
    m_colorScheme.LoadStyle(style);
    m_colorScheme.SetOverrideStyle(style);
    m_colorScheme.SetOverride(TRUE);
    return;
  }
  m_colorScheme.LoadStyle(m_nColorSet);
  m_colorScheme.SetStyle(m_nColorSet < kColorStyleCount ? m_nColorSet : 0);
  m_colorScheme.SetOverride(FALSE);
}

// 6287 / 6288: the report desktop in style 0 / 2.
void CMainFrame::OnMatchColorSet(UINT nID) {
  m_nMatchColorSet = static_cast<int>(nID - kCmdMatchColorSet0);
  ApplyDesktopColorStyle(m_nActiveDesktop);
  SendMessageToDescendants(kMsgMatchStyleChanged, 0, 0, TRUE, FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CMainFrame::OnUpdateMatchColorSet(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(pCmdUI->m_nID == static_cast<UINT>(kCmdMatchColorSet0 + m_nMatchColorSet) ? 1 : 0);
}

// ---- The login's end and a new login ----------------------------------------------------------------

void CMainFrame::FollowLoginState(BOOL bLoggedIn) {
  const BOOL was = m_bLoginSeen;
  m_bLoginSeen = bLoggedIn;
  if (was && !bLoggedIn) {
    OnSessionLogout();
    return;
  }
  if (was || !bLoggedIn) return;
  if (HasReportService() && ShowDesktopTab(TRUE, kReportDesktopId)) {
    // The desktop made at an earlier login is reused and opens the home page of this login (a
    // blank page without one); the shown desktop stays.
    if (FindDesktopFrame(kReportDesktopId) != nullptr) {
      CString home;
      GetChangePwdFuncUrl(home);
      OpenUrlInDesktop(kReportDesktopId, home, 0);
    } else {
      ResetDesktop(kReportDesktopId);
    }
  }
  // The login's system parameters may name other home pages: the page desktops not yet shown
  // take their titles.
  UpdateDesktopTabTitles();
}

void CMainFrame::OnSessionLogout() {
  if (m_nActiveDesktop > 1) SwitchDesktop(0, TRUE, TRUE);
  // The tab goes whatever the service now says: nothing may lead to a desktop of a login that
  // ended.
  if (m_wndStatusBar.GetSafeHwnd()) m_wndStatusBar.RemoveOptionalDesktop();
}
