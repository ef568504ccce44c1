// The main frame's desktops: the documents' host, the page, trade and report desktops made and
// closed, switching between them, their home pages, and the colour set they are drawn in.
#include <algorithm>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocViewHost.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/frame/PluginColorService.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/news/NewsBar.h"
#include "miratholm/trade/reports/MatchReportBar.h"
#include "platform/mfc/CWinApp.h"

namespace {

// The documents ask their windows through this host (one for the process); a recorded
// document goes into the recent list of the main frame that shows it.
class CFrameDocHost : public CDocViewHost {
 public:
  BOOL LoadMenuConfigDoc(CXmlDoc& doc) override { return CMainFrame::LoadDeliveredConfiguration(doc); }
  // In mini mode a document opens without taking the screen from the mini window.
  BOOL IsMiniModeActive() override {
    const auto& mini = GetMainFrameServiceHooks().miniMode;
    return mini ? mini() : FALSE;
  }
  BOOL AddToRecentList(CgoxDoc* pDoc) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    return frame ? frame->GetRecentList().AddDocument(pDoc) : FALSE;
  }
  // A document's history (back, forward, the drop-down lists) opens through the frame that shows it.
  CgoxDoc* OpenUrlInDocument(CgoxDoc* pDoc, const CString& strUrl, int nFlags) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    return frame ? frame->OpenUrlInDocument(strUrl, nFlags) : nullptr;
  }
  // The front document of the frame that shows pDoc: a kept page reopens with the symbol the
  // page in front shows now, not the one it was left with.
  CgoxDoc* GetCurrentDoc(CgoxDoc* pDoc) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    CgoxDoc* current = frame ? frame->GetCurrentDoc() : nullptr;
    return current ? current : pDoc;
  }
  // The home command (6480): the active desktop's home page, opened through the frame.
  BOOL GetDesktopHomeUrl(CgoxDoc* pDoc, CString& strUrl) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    if (!frame) return FALSE;
    CString title;
    strUrl = frame->GetDesktopHomePage(frame->GetActiveDesktopID(), title);
    return !strUrl.IsEmpty();
  }
  BOOL OpenUrl(CgoxDoc* pDoc, const CString& strUrl, int nFlags) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    CString url = strUrl;
    return frame ? frame->OpenUrl(url, nFlags) : FALSE;
  }
  // The page's save step: the save-page dialog over the frame, proposing the current path.
  BOOL RunPageSaveDialog(CgoxDoc* pDoc, CString& strPath, BOOL& bSystem) override {
    CWnd* frame = GetMainFrame(pDoc);
    if (frame == nullptr) return FALSE;
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(frame)) return FALSE;
    CSavePageAsDlg dialog(frame, strPath);
    if (goxDoModal(&dialog) != IDOK) return FALSE;
    strPath = dialog.GetResult();
    bSystem = dialog.IsSaveAsSystem();
    return TRUE;
  }
  // The run mode the login's order-routing service gives (0 without one): the report
  // service's module pages (8-14) open only for the customer and salesperson modes.
  int GetUserType() override { return GetCommonHost()->GetRunMode(); }
  BOOL RunLayoutNameDialog(CgoxDoc* pDoc, CString& strPath) override {
    CWnd* frame = GetMainFrame(pDoc);
    if (frame == nullptr) return FALSE;
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(frame)) return FALSE;
    CSaveLayoutAsDlg dialog(frame);
    if (goxDoModal(&dialog) != IDOK) return FALSE;
    strPath = dialog.GetResult();
    return TRUE;
  }
};

CDocViewHost& WindowsDocHost() {
  static CFrameDocHost host;
  return host;
}

constexpr UINT kIdsPageFileExtension = 36031;

}  // namespace

BOOL CMainFrame::CreateDesktops() {
  SetDocHost(&WindowsDocHost());
  InstallExplorerHelpHost();
  InstallSymbolMenuSource();
  InstallMatchReportFrames();
  // The pages are built in the frame's colours (the built-in colour set is read once for every
  // frame of the process).
  static const BOOL colorsetLoaded = CColorScheme::LoadColorsetResource(kColorsetResourceId);
  (void)colorsetLoaded;
  m_colorScheme.LoadStyle(m_nColorSet);
  m_colorScheme.SetStyle(m_nColorSet);
  m_pPageTemplate = new CgoxDocTemplate(kIdPageTemplate, RUNTIME_CLASS(CgoxDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CgoxView));
  m_pPageTemplate->SetMainFrame(this);
  if (CWinApp* pApp = AfxGetApp()) pApp->AddDocTemplate(m_pPageTemplate);
  // The page desktops come first; desktop 0 is the one shown, with its home page.
  for (int id : {0, 1})
    if (!CreateDesktopDocument(id)) return FALSE;
  if (!CreateTradeDesktop()) return FALSE;
  if (!ActivateDesktop(0, FALSE, FALSE)) return FALSE;
  OpenDesktopHomePage(0, TRUE);
  // The report desktop, when the login gave its service.
  if (HasReportService() && ShowDesktopTab(TRUE, kReportDesktopId)) ResetDesktop(kReportDesktopId);
  // The special desktops, each with its first document; the user does not reach them.
  for (int id : {4, 5, 6}) ResetDesktop(id);
  // The report service's menu (7006) reads the user configuration through the documents' host,
  // installed above, after the menu bar was first built: the bar takes it now.
  if (HasReportService()) SetUpMenuBar();
  // The user's page numbers (500-999) of the user data folder.
  if (GetPageNoMap()->GetFolder().IsEmpty() && !GetSysParam().GetFolder().IsEmpty())
    GetPageNoMap()->Load(GetSysParam().GetFolder());
  return TRUE;
}

void CMainFrame::CloseDesktops() {
  // The frames take their documents with them; the template goes after them.
  while (!m_desktopFrames.empty()) {
    CChildFrame* pFrame = m_desktopFrames.back();
    m_desktopFrames.pop_back();
    pFrame->DestroyWindow();
  }
  m_nActiveDesktop = -1;
  m_pTradeView = nullptr;
  delete m_pPageTemplate;  // leaves the application's list
  m_pPageTemplate = nullptr;
  delete m_pTradeTemplate;
  m_pTradeTemplate = nullptr;
  m_pTradeLayout.reset();
}

void CMainFrame::AddChildFrame(CChildFrame* pFrame) {
  if (pFrame == nullptr) return;
  m_desktopFrames.push_back(pFrame);
  // The desktops lie on top of each other: one behind the shown one must never paint over it.
  if (pFrame->GetSafeHwnd()) pFrame->ModifyStyle(0, WS_CLIPSIBLINGS);
}

void CMainFrame::RemoveChildFrame(CChildFrame* pFrame) {
  auto it = std::find(m_desktopFrames.begin(), m_desktopFrames.end(), pFrame);
  if (it != m_desktopFrames.end()) m_desktopFrames.erase(it);
}

CChildFrame* CMainFrame::FindDesktopFrame(int id) {
  for (CChildFrame* pFrame : m_desktopFrames)
    if (pFrame->GetDesktopID() == id) return pFrame;
  return nullptr;
}

BOOL CMainFrame::ForgetDesktopFrame(int id) {
  if (CChildFrame* pFrame = FindDesktopFrame(id)) RemoveChildFrame(pFrame);
  return TRUE;
}

BOOL CMainFrame::IsDesktopAvailable(int id) const {
  if (id == 0 || id == 1 || id == kTradeDesktopId) return TRUE;
  return id == kReportDesktopId && HasReportService() && g_pStockMgr != nullptr && VornIsLogin();
}

BOOL CMainFrame::CreateDesktopDocument(int id) {
  return m_pPageTemplate != nullptr && m_pPageTemplate->OpenInDesktop(BuildNullModuleUrl(), id, 0) != nullptr;
}

BOOL CMainFrame::ActivateDesktop(int id, BOOL bRedraw, BOOL bFreeze) {
  CChildFrame* pFrame = id >= 0 ? FindDesktopFrame(id) : nullptr;
  if (pFrame == nullptr) return FALSE;
  if (id == m_nActiveDesktop && MDIGetActive() == pFrame) return TRUE;
  const int drawTool = DetachDrawToolForDesktopSwitch();
  SwitchDesktopBars(id, TRUE);
  const BOOL hasTabs = m_wndStatusBar.GetSafeHwnd() != nullptr;
  const BOOL wasShowing = m_nActiveDesktop >= 0;
  const int oldKind = hasTabs ? m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) : 0;
  const int newKind = hasTabs ? m_wndStatusBar.GetDesktopKind(id) : 0;
  if (bFreeze) SendMessage(WM_SETREDRAW, FALSE);
  ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pFrame->m_hWnd, 0);
  ApplyDesktopColorStyle(id);
  // Another kind of desktop may have other colours: every window reads them again.
  if (wasShowing && oldKind != newKind)
    SendMessageToDescendants(newKind == 2 ? kMsgMatchStyleChanged : WM_COLORSET_CHANGED, 0, 0, TRUE, FALSE);
  CloseInspectorBar(0);  // the tool stays: the next chart it moves over shows the bar again
  HideAlertBar();
  if (bFreeze) SendMessage(WM_SETREDRAW, TRUE);
  if (bRedraw) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    RecalcLayout();
    // A trade view shown again brings itself up to date.
    pFrame->NotifyTradeViewShown(TRUE);
  }
  m_wndStatusBar.SelectDesktopTab(m_nActiveDesktop);
  SyncSymbolCombos();
  RestoreDrawToolAfterDesktopSwitch(drawTool);
  ShowDocumentInHelpPane();
  OnUpdateFrameTitle(TRUE);
  return TRUE;
}

void CMainFrame::RenameSelectedPageDesktopTab(const CString& strTitle) {
  if (!m_wndStatusBar.GetSafeHwnd() || m_wndStatusBar.GetDesktopKind(m_wndStatusBar.GetSelectedDesktopId()) != 1) return;
  m_wndStatusBar.SetDesktopTabCaption(m_wndStatusBar.GetSelectedDesktopTab(), strTitle);
}

int CMainFrame::SwitchDesktop(int id, BOOL bRedraw, BOOL bFreeze) {
  if (id == m_nActiveDesktop) return id;
  if (!IsDesktopAvailable(id) || FindDesktopFrame(id) == nullptr) return 0;
  const BOOL toTrade = IsTradeDesktop(id), fromTrade = IsTradeDesktop(m_nActiveDesktop);
  if (toTrade && !fromTrade) {
    SetFullScreenMode(0);
    EnterTradeDesktopBars();
    HideHelpPaneForTrade();
  }
  // The trade desktop gives the page desktops' bars and panes back before the next desktop is
  // activated: that desktop's bars, title and focus are then worked out from the page state.
  if (fromTrade && !toTrade) LeaveTradeDesktopBars();
  m_nPrevDesktop = m_nActiveDesktop;
  StopAutoPlay();
  if (!ActivateDesktop(id, bRedraw, bFreeze)) {
    if (toTrade && !fromTrade) LeaveTradeDesktopBars();
    return 0;
  }
  if (fromTrade && !toTrade) {
    // The help pane takes the focus as it is shown; the keyboard belongs to the desktop the
    // activation gave it to, or typed symbols would go to the pane.
    const HWND given = ::GetFocus();
    RestoreHelpPaneAfterTrade();
    // The page bars are back: the report desktop (kind 2) takes its own from them.
    if (m_wndStatusBar.GetDesktopKind(id) == 2) SetMatchReportBars(2);
    if (given != nullptr && ::IsWindow(given) && ::GetFocus() != given && IsInActiveDesktop(CWnd::FromHandle(given)))
      ::SetFocus(given);
  }
  if (toTrade) ShowInitialTradeGroup();
  // A page desktop still showing its first document gets its home page now, once the user is in.
  if ((id == 0 || id == 1 || id >= 4) && IsSessionLoggedIn()) OnActiveDocumentChanged(TRUE);
  return id;
}

int CMainFrame::OnActiveDocumentChanged(BOOL bUseRemembered) {
  CgoxDoc* pDoc = GetCurrentDoc();
  if (pDoc == nullptr) return 0;
  if (pDoc->IsModuleZero()) {
    // The page desktops open their home pages, the special desktops their configured pages; the
    // other desktops keep their documents.
    BOOL opened = TRUE;
    if (m_nActiveDesktop == 0 || m_nActiveDesktop == 1)
      opened = OpenDesktopHomePage(m_nActiveDesktop, bUseRemembered);
    else if (m_nActiveDesktop >= 4 && m_nActiveDesktop <= 6)
      opened = OpenModuleDesktopPage(m_nActiveDesktop);
    SyncSymbolCombos();
    return opened ? 1 : 0;
  }
  ShowDocumentInHelpPane();
  return 0;
}

CString CMainFrame::GetDesktopHomePage(int id, CString& strTitle) const {
  strTitle.Empty();
  CString url;
  const CSysParam& sys = GetSysParam();
  switch (const int type = sys.GetHomePageType(id)) {
    case 0:
    case 1:
      GetChosenHomePage(id, type, url, strTitle);
      break;
    case 2: {
      // "title@URL": the title ends at the first '@'.
      CString entry = sys.GetHomePageUrl(id);
      int at = entry.Find('@');
      if (at >= 0) {
        strTitle = entry.Left(at);
        url = entry.Mid(at + 1);
      } else {
        url = entry;
      }
      break;
    }
    default:
      break;
  }
  // A page file that is gone falls back to the start page.
  CString ext;
  if (!url.IsEmpty() && ext.LoadString(kIdsPageFileExtension) && !ext.IsEmpty() && url.GetLength() >= ext.GetLength() &&
      url.Right(ext.GetLength()).CompareNoCase(ext) == 0) {
    CString path = url;
    path.MakeLower();
    path.Replace("page://", "");
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) url.Empty();
  }
  // Then the configuration's start page; without one, the system quote page.
  if (url.IsEmpty()) GetStartPageFunction(id, url, strTitle);
  if (url.IsEmpty()) {
    url = kDefaultPageUrl;
    strTitle.Empty();
  }
  return url;
}

BOOL CMainFrame::OpenDesktopHomePage(int id, BOOL bUseRemembered) {
  if (id != 0 && id != 1) return FALSE;
  if (!ActivateDesktop(id, FALSE, FALSE)) return FALSE;
  if (bUseRemembered) {
    CString url;
    auto it = m_startEntries.find(id);
    if (it != m_startEntries.end()) {
      int semi = it->second.Find(';');
      url = semi >= 0 ? it->second.Mid(semi + 1) : CString();
      m_startEntries.erase(it);
    }
    if (url.IsEmpty()) {
      CString title;
      url = GetDesktopHomePage(id, title);
    }
    if (OpenUrlInDocument(url, 2) != nullptr) return TRUE;
  }
  return OpenUrlInDocument(BuildBlankPageUrl(), 0) != nullptr;
}

CView* CMainFrame::GetCurrentView() const {
  CMDIChildWnd* pChild = MDIGetActive();
  if (pChild == nullptr) return nullptr;
  // On the trade desktop the view commands act on is the trade view, whatever its child frame
  // has as its active view.
  if (m_pTradeView != nullptr && m_wndStatusBar.GetSafeHwnd() != nullptr &&
      m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) == 3)
    return m_pTradeView;
  return pChild->GetActiveView();
}

CgoxDoc* CMainFrame::GetCurrentDoc() const {
  auto* pChild = dynamic_cast<CChildFrame*>(MDIGetActive());
  return pChild != nullptr ? pChild->GetGoxDoc() : nullptr;
}

BOOL CMainFrame::IsInActiveDesktop(CWnd* pWnd) const {
  CChildFrame* pFrame = const_cast<CMainFrame*>(this)->FindDesktopFrame(m_nActiveDesktop);
  if (pFrame == nullptr || pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
  for (HWND h = pWnd->m_hWnd; h != nullptr; h = ::GetParent(h))
    if (h == pFrame->m_hWnd) return TRUE;
  return FALSE;
}

void CMainFrame::ShowFloatingWindows(BOOL bShow) {
  if (!bShow) {
    struct Owned {
      HWND frame;
      std::vector<HWND>* hidden;
    } owned{m_hWnd, &m_hiddenFloating};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) {
          auto* o = reinterpret_cast<Owned*>(lp);
          if (::GetWindow(h, GW_OWNER) == o->frame && ::IsWindowVisible(h) &&
              std::find(o->hidden->begin(), o->hidden->end(), h) == o->hidden->end())
            o->hidden->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&owned));
    for (HWND h : m_hiddenFloating) ::ShowWindow(h, SW_HIDE);
    return;
  }
  std::vector<HWND> hidden;
  hidden.swap(m_hiddenFloating);
  for (HWND h : hidden)
    if (::IsWindow(h)) ::ShowWindow(h, SW_SHOWNOACTIVATE);
}

void CMainFrame::OnDesktopCommand(UINT nID) {
  SwitchDesktop((int)(nID - kCmdFirstDesktop), TRUE, TRUE);
  // A desktop that could not be shown leaves the tab of the one shown selected.
  m_wndStatusBar.SelectDesktopTab(m_nActiveDesktop);
}

void CMainFrame::OnUpdateDesktopCommand(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(pCmdUI->m_nID == (UINT)(kCmdFirstDesktop + m_nActiveDesktop) ? 1 : 0);
}

LRESULT CMainFrame::OnShowSymbol(WPARAM wParam, LPARAM) {
  CView* pView = GetCurrentView();
  return pView != nullptr && pView->GetSafeHwnd() ? pView->SendMessage(WM_GOX_SETSYMBOL, wParam, 0) : 0;
}

LRESULT CMainFrame::OnOpenViewUrl(WPARAM wParam, LPARAM) {
  auto* pUrl = reinterpret_cast<CString*>(wParam);
  if (pUrl == nullptr) return 1;
  // A pane's link from the configuration names its server and folders by macros.
  CString url = *pUrl;
  if (ICommonHost* host = GetCommonHost(); host && (url.Find("[Mirat.") >= 0 || url.Find("[Gox.") >= 0))
    url = host->ExpandMacros(url, nullptr);
  OpenUrl(url, 0);
  return 1;
}

// A view resized by itself: the bottom bars (news and match reports) take their places again
// when both stand and either shows.
LRESULT CMainFrame::OnViewSized(WPARAM, LPARAM) {
  CControlBar* news = m_pNewsBar.get();
  CControlBar* match = m_pMatchReportBar.get();
  if (news == nullptr || match == nullptr || news->GetSafeHwnd() == nullptr || match->GetSafeHwnd() == nullptr) return 0;
  if (news->IsVisible() || match->IsVisible()) RecalcLayout(TRUE);
  return 0;
}

void CMainFrame::OnColorSet(UINT nID) {
  m_nColorSet = (int)(nID - kCmdFirstColorSet);
  m_colorScheme.LoadStyle(m_nColorSet);
  m_colorScheme.SetStyle(m_nColorSet < kColorStyleCount ? m_nColorSet : 0);
  // Every window of the frame reads its colours again.
  SendMessageToDescendants(WM_COLORSET_CHANGED, 0, 0, TRUE, FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  if (m_pColorService) m_pColorService->NotifyStyleChanged();
}

void CMainFrame::OnUpdateColorSet(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(pCmdUI->m_nID == (UINT)(kCmdFirstColorSet + m_nColorSet) ? 1 : 0);
}
