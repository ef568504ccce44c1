// The desktop keys (9242-9252, unless the view takes the key itself, and 9254-9262), the commands
// the frame passes to the focused pane frame (6252 its menu, 6261), the docked help pane (6256),
// the start pages a desktop may open (the configuration's start pages, the page of the last
// close), the active document as a home page, the symbol toolbar's end controls and the stock
// manager's list notices.
#include <cstring>
#include <string>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/frame/ToolbarHostControl.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPImageManager.h"

namespace {

constexpr UINT kFirstDesktopKey = 9242, kLastDesktopKey = 9252;  // claimed by a view's own keys
constexpr UINT kFirstDesktopSwitch = 9254;                        // .. 9262: always a switch
constexpr UINT kCmdPaneRotate = 6261;
constexpr int kStartPageFunctionId = 1700;
constexpr UINT kIdsWebPageNoHome = 47445, kIdsPageNoHome = 47446;
constexpr UINT kIdsUntitledPage = 61443;
constexpr UINT kIdSymbolBarStatic = 6300;
constexpr UINT kCmdSymbolBarButton = 6070, kIdsSymbolBarButtonTip = 6071, kIdSymbolBarButtonIcon = 6072;
constexpr int kSymbolBarStaticSize = 24;
// The stock manager's list notices (kind 3 of 0x46E): the sub-kind at offset 72, the text from 76.
constexpr int kNoticeSymbolLists = 4, kNoticeMenus = 19, kNoticeLastPages = 20, kNoticeDisplay = 24,
              kNoticeColors = 25;
constexpr int kNoticeTextOffset = 76;
constexpr size_t kNoticeRecordSize = 512;

CPageViewWnd* PageViewOf(CView* view) {
  auto* docView = dynamic_cast<CgoxView*>(view);
  auto* host = docView != nullptr ? dynamic_cast<CPageHostWnd*>(docView->GetHostedWnd()) : nullptr;
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  return page != nullptr && page->GetSafeHwnd() != nullptr ? page : nullptr;
}

CPaneFrame* FocusedPaneFrame(CPageViewWnd* page) {
  CPaneFrame* frame = page != nullptr ? page->GetActivePaneFrame() : nullptr;
  return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame : nullptr;
}

CString LoadText(UINT id) {
  CString text;
  if (!text.LoadString(id)) text.Empty();
  return text;
}

}  // namespace

// ---- Desktop keys ----------------------------------------------------------------------------

BOOL CMainFrame::IsDesktopKeyClaimed(UINT nID) const {
  auto* docView = dynamic_cast<CgoxView*>(GetCurrentView());
  if (docView == nullptr) return FALSE;
  CPageViewWnd* page = PageViewOf(docView);
  if (page != nullptr && page->OnKeyCommand(static_cast<int>(nID))) return TRUE;
  return GetSysParam().GetKeyBoardType() == 1 && page == nullptr && docView->HasHostedWindow();
}

void CMainFrame::OnDesktopKeyCommand(UINT nID) {
  if (nID <= kLastDesktopKey && IsDesktopKeyClaimed(nID)) return;
  const UINT first = nID <= kLastDesktopKey ? kFirstDesktopKey : kFirstDesktopSwitch;
  OnDesktopCommand(kCmdFirstDesktop + (nID - first));
}

// ---- Pane commands and the docked help pane --------------------------------------------------

// 6252: the focused pane frame's own menu, at its top left corner.
void CMainFrame::OnPaneContextMenu() {
  CPageViewWnd* page = PageViewOf(GetCurrentView());
  CPaneFrame* frame = FocusedPaneFrame(page);
  if (frame == nullptr) return;
  CRect rc;
  frame->GetWindowRect(&rc);
  frame->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page->m_hWnd), MAKELPARAM(rc.left, rc.top));
}

void CMainFrame::OnPaneFrameCommand() {
  if (CPaneFrame* frame = FocusedPaneFrame(PageViewOf(GetCurrentView())))
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdPaneRotate, 0), 0);
}

void CMainFrame::OnDockHelpPane() { ToggleHelpPane(kHelpPaneId, TRUE); }

void CMainFrame::OnUpdateDockHelpPane(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(IsHelpPaneShown(kHelpPaneId) ? 1 : 0);
}

CXTPDockingPane* CMainFrame::FindHelpPane(int nId) const {
  return m_pHelpPanes != nullptr ? m_pHelpPanes->FindPane(nId) : nullptr;
}

// ---- Start pages ------------------------------------------------------------------------------

BOOL CMainFrame::GetStartPageFunction(int nIndex, CString& strUrl, CString& strDesc) {
  strUrl.Empty();
  strDesc.Empty();
  std::vector<std::pair<CString, CString>> entries;
  if (!GetUserMenuConfig().GetFunctionGroup(kStartPageFunctionId, entries) || entries.empty()) return FALSE;
  const auto& entry = entries[nIndex >= 0 && nIndex < static_cast<int>(entries.size()) ? nIndex : 0];
  strUrl = entry.first;
  strDesc = entry.second;
  return TRUE;
}

BOOL CMainFrame::GetChosenHomePage(int nDesktop, int nType, CString& strUrl, CString& strTitle) const {
  strUrl.Empty();
  strTitle.Empty();
  if (nType == 0) return GetStartPageFunction(nDesktop, strUrl, strTitle) && !strUrl.IsEmpty();
  if (nType != 1 || (nDesktop != 0 && nDesktop != 1)) return FALSE;
  // The desktop's own page of the last close (the other desktop's never stands in for it).
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return FALSE;
  const CString section = GetSettingSection();
  CString key;
  key.Format("LastUrl%d", nDesktop);
  strUrl = app->GetProfileString(section, key, "");
  if (strUrl.IsEmpty()) return FALSE;
  key.Format("LastUrlTitle%d", nDesktop);
  strTitle = app->GetProfileString(section, key, LoadText(kIdsUntitledPage));
  return TRUE;
}

BOOL CMainFrame::GetActiveDocumentUrl(CString& strUrl, CString& strTitle, CString& strMsg) const {
  strMsg = "Unknown";
  CgoxDoc* doc = GetSafeHwnd() != nullptr ? GetCurrentDoc() : nullptr;
  if (doc == nullptr) return FALSE;
  switch (doc->GetKind()) {
    case kSchemeHttp:
    case kSchemeOHttp:
    case kSchemeOHttps:
    case kSchemeHttp2:
      strMsg = LoadText(kIdsWebPageNoHome);
      return FALSE;
    default:
      break;
  }
  // A new page saved nowhere cannot be opened again from its address.
  if (doc->GetKind() == kSchemeNone || doc->IsUntitledPage()) {
    strMsg = LoadText(kIdsPageNoHome);
    strUrl.Empty();
    strTitle.Empty();
    return FALSE;
  }
  strUrl = doc->GetUrlInfo().GetUrl();
  if (strUrl.IsEmpty()) {
    strTitle.Empty();
    return FALSE;
  }
  strTitle = doc->GetTitle();
  strMsg.Empty();
  return TRUE;
}

// ---- The symbol toolbar's end ---------------------------------------------------------------

BOOL CMainFrame::AddSymbolBarEndControls(CXTPToolBar* pBar) {
  CXTPControls* controls = pBar != nullptr ? pBar->GetControls() : nullptr;
  if (controls == nullptr) return FALSE;
  if (m_pSymbolBarStatic == nullptr) {
    m_pSymbolBarStatic = std::make_unique<CWarningMarkStatic>();
    // A click shows the session's message dialog where the warnings are written; without a
    // session the mark's own default asks this frame for it.
    CWarningMarkStatic* mark = m_pSymbolBarStatic.get();
    std::function<void()> fallback = mark->m_onClick;
    mark->m_onClick = [fallback] {
      const MainFrameServiceHooks& hooks = GetMainFrameServiceHooks();
      if (!hooks.showMessageDialog || !hooks.showMessageDialog()) fallback();
    };
  }
  if (m_pSymbolBarStatic->GetSafeHwnd() == nullptr &&
      !m_pSymbolBarStatic->CreateEx(0, "STATIC", "", WS_CHILD | SS_NOTIFY,
                                    CRect(0, 0, kSymbolBarStaticSize, kSymbolBarStaticSize), pBar, kIdSymbolBarStatic))
    return FALSE;
  // The host passes the bar's clicks and hot tracking on to the static, which draws and
  // answers them itself.
  auto* holder = new CToolbarHostControl;
  holder->SetControl(m_pSymbolBarStatic.get());
  holder->SetBorders(2, 0, 2, 0);
  holder->SetFlags(xtpFlagRightAlign);
  holder->SetVisible(FALSE);
  controls->Add(holder, kIdSymbolBarStatic);
  m_pSymbolBarStatic->SetBarControl(holder);
  CXTPControl* button = controls->Add(xtpControlButton, kCmdSymbolBarButton);
  if (button == nullptr) return FALSE;
  const CString tip = LoadText(kIdsSymbolBarButtonTip);
  // Its picture (bitmap 6072) joins the bars' images once; without it the caption shows alone.
  if (CXTPImageManager* images = GetCommandBars() != nullptr ? GetCommandBars()->GetImageManager() : nullptr;
      images != nullptr && images->GetImageIndex(kIdSymbolBarButtonIcon) < 0)
    images->SetIcons(kIdSymbolBarButtonIcon, &kIdSymbolBarButtonIcon, 1, CSize(16, 16), RGB(255, 0, 255));
  button->SetIconId(kIdSymbolBarButtonIcon);
  button->SetStyle(xtpButtonIconAndCaption);
  button->SetCaption(tip);
  button->SetTooltip(tip);
  return TRUE;
}

// ---- The stock manager's list notices ---------------------------------------------------------

BOOL CMainFrame::OnSymbolListNotice(int nSubKind, const CString& strText) {
  switch (nSubKind) {
    case kNoticeSymbolLists:
      ResetSymbolCombos();
      SyncSymbolCombos();
      return TRUE;
    case kNoticeMenus:
      if (!strText.IsEmpty()) RebuildMenus();
      return TRUE;
    case kNoticeLastPages:
      ScheduleLastUrlRestore();
      return TRUE;
    case kNoticeDisplay: {
      SendMessageToDescendants(kMsgDisplayChanged, 0, 0, TRUE, FALSE);
      if (m_wndInspectBar.GetSafeHwnd() && !::IsChild(m_hWnd, m_wndInspectBar.m_hWnd))
        m_wndInspectBar.SendMessage(kMsgDisplayChanged, 0, 0);
      if (const auto& mini = GetMainFrameServiceHooks().miniWindow)
        if (HWND hMini = mini(); hMini != nullptr && ::IsWindow(hMini)) ::SendMessageA(hMini, kMsgDisplayChanged, 0, 0);
      return TRUE;
    }
    case kNoticeColors:
      SendMessageToDescendants(kMsgColorSetChanged, 0, 0, TRUE, FALSE);
      return TRUE;
    default:
      return FALSE;
  }
}

CString CMainFrame::GetListNoticeText(const BYTE* pRecord) {
  const char* text = reinterpret_cast<const char*>(pRecord + kNoticeTextOffset);
  return CString(std::string(text, strnlen(text, kNoticeRecordSize - kNoticeTextOffset)).c_str());
}

void CMainFrame::OnWarningNotice(int nKind, BOOL bActive) {
  if (m_pSymbolBarStatic == nullptr) return;
  // A restored bar layout hosts the mark in a copy of its holder: the mark follows the holder
  // that carries it now.
  if (CXTPCommandBars* bars = GetCommandBars())
    for (int i = 0; i < bars->GetCount(); i++) {
      CXTPControls* controls = bars->GetAt(i) != nullptr ? bars->GetAt(i)->GetControls() : nullptr;
      for (int j = 0; controls != nullptr && j < controls->GetCount(); j++)
        if (auto* holder = dynamic_cast<CXTPControlCustom*>(controls->GetAt(j));
            holder != nullptr && holder->GetControl() == m_pSymbolBarStatic.get())
          m_pSymbolBarStatic->SetBarControl(holder);
    }
  m_pSymbolBarStatic->OnNotice(nKind, bActive);
}
