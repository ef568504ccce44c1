// The page auto-play of a main frame and the link commands a link view posts to it.
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CAutoPlayList.h"
#include "miratholm/docview/CAutoPlayListDlg.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CGoxPreviewView.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/trade/CViewBase.h"

// ---- Page auto-play ---------------------------------------------------------------------------

BOOL CMainFrame::StartAutoPlay(const CAutoPlayList& list) {
  StopAutoPlay();
  // The first tick shows the first page.
  if (!m_autoPlayer.Start(list)) return FALSE;
  m_nAutoPlayTimer = SetTimer(kIdAutoPlayTimer, kAutoPlayTickMs, nullptr);
  return TRUE;
}

void CMainFrame::StopAutoPlay() {
  if (m_nAutoPlayTimer) KillTimer(m_nAutoPlayTimer);
  m_nAutoPlayTimer = 0;
  m_autoPlayer.Stop();
}

void CMainFrame::OnAutoPlayTimer() {
  if (!m_autoPlayer.IsPlaying()) {
    StopAutoPlay();
    return;
  }
  // A page opened under a dialog or into a minimised frame is one the user cannot watch.
  if (GetModalDialogDepth() > 0 || ::IsIconic(m_hWnd)) {
    StopAutoPlay();
    return;
  }
  CString url;
  if (m_autoPlayer.Tick(url)) OpenUrl(url, 0);
}

// ---- Escape ----------------------------------------------------------------------------------

namespace {

constexpr UINT kCmdPaneZoom = 6206;  // the page view's pane shown alone, and back

BOOL IsPageZoomed(CgoxView* pView) {
  auto* host = dynamic_cast<CPageHostWnd*>(pView->GetHostedWnd());
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  return page != nullptr && page->GetSafeHwnd() != nullptr && page->IsZoomed();
}

}  // namespace

// Escape ends the first thing the user started that is still going (the print preview, a pane
// shown alone, the data inspector's bar, a drawing tool taken up, the auto-play), lets the
// page's own window use the key, and else goes back a page (the page asks first when it holds
// changes not saved).
void CMainFrame::OnEscapeCommand() {
  auto* pView = dynamic_cast<CgoxView*>(GetCurrentView());
  if (pView == nullptr) return;
  if (pView->GetPrintPreview() != nullptr) {
    PostMessage(WM_COMMAND, kCmdClosePreview, 0);
    return;
  }
  // A tool taken up is put down first (below); the pane stays alone meanwhile.
  if (GetDrawToolType() == kToolModify && IsPageZoomed(pView)) {
    pView->PostMessage(WM_COMMAND, kCmdPaneZoom, 0);
    return;
  }
  if (m_wndInspectBar.GetSafeHwnd() != nullptr && m_wndInspectBar.IsWindowVisible()) {
    m_wndInspectBar.HideByUser();
    return;
  }
  // The page's active chart puts its tool down itself (a line half drawn goes with it); without
  // one that takes it, the tool goes down as its command puts it down.
  if (GetDrawToolType() != kToolModify) {
    CChildViewWnd* pChild = pView->GetChildViewWnd();
    if (pChild == nullptr || !pChild->CancelToolMode(VK_ESCAPE)) SendMessage(WM_COMMAND, kCmdFirstDrawTool, 0);
    return;
  }
  if (IsAutoPlaying()) {
    StopAutoPlay();
    return;
  }
  CChildViewWnd* pChild = pView->GetChildViewWnd();
  if (pChild != nullptr && pChild->OnKeyCommand(VK_ESCAPE)) return;
  PostMessage(WM_COMMAND, kCmdGoBack, 0);
}

// The print preview's close: the preview of the current view ends.
void CMainFrame::OnClosePreview() {
  auto* pView = dynamic_cast<CgoxView*>(GetCurrentView());
  if (CGoxPreviewView* preview = pView != nullptr ? pView->GetPrintPreview() : nullptr) preview->Close();
}

namespace {
// A combo box whose list is dropped (the key lands on the combo or on its edit) closes the list
// on Escape; the page stays where it is.
bool InDroppedCombo(HWND hWnd) {
  for (int depth = 0; hWnd != nullptr && depth < 2; ++depth, hWnd = ::GetParent(hWnd)) {
    char name[16] = {};
    if (::GetClassNameA(hWnd, name, sizeof name) > 0 && strcasecmp(name, "ComboBox") == 0)
      return ::SendMessage(hWnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  return false;
}
}  // namespace

// Escape is the frame's key wherever it is pressed in the frame's desktops (the dialogs, the
// bars and their edit fields keep their own Escape, a dropped combo list closes on it).
BOOL CMainFrame::TranslateFrameKey(const MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_ESCAPE) return FALSE;
  if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_MENU) < 0) return FALSE;
  if (m_hWndMDIClient == nullptr || pMsg->hwnd == nullptr) return FALSE;
  if (pMsg->hwnd != m_hWndMDIClient && !::IsChild(m_hWndMDIClient, pMsg->hwnd)) return FALSE;
  if (InDroppedCombo(pMsg->hwnd)) return FALSE;
  SendMessage(WM_COMMAND, kCmdEscape, 0);
  return TRUE;
}

// The user edits the auto-play lists and picks one for this frame (its frame index keys the
// choice); OK plays the picked list from its first page.
void CMainFrame::OnAutoPlayCommand() {
  CAutoPlayListSet& lists = GetAutoPlayListSet();
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    CAutoPlayListDlg dialog(&lists, m_nFrameIndex, this);
    if (goxDoModal(&dialog) != IDOK) return;
  }
  CAutoPlayList* list = nullptr;
  const int index = lists.GetSelected(m_nFrameIndex);
  if (index < 0 || !lists.GetAt(index, list) || list == nullptr) return;
  StartAutoPlay(*list);
}

// ---- Link commands ----------------------------------------------------------------------------

BOOL CMainFrame::PostLinkCommand(int nLinkType, const CString& strText) {
  m_nLinkType = nLinkType;
  UINT cmd = 0;
  if ((nLinkType >= 0 && nLinkType <= 2) || nLinkType == 5 || nLinkType == 6) {
    m_strLinkList = strText;
    cmd = kCmdLinkList;
  } else if ((nLinkType >= 11 && nLinkType <= 30) || (nLinkType >= 33 && nLinkType <= 49)) {
    // These links name a symbol group's member; the page wants the group list's id.
    CListID id;
    m_strLinkList = id.ConvertFromGroupID(strText) ? id.ToString() : strText;
    cmd = kCmdLinkList;
  } else {
    switch (nLinkType) {
      case 31: cmd = kCmdLinkMenuUrl1; break;
      case 32: cmd = kCmdLinkMenuUrl2; break;
      case 50: cmd = kCmdLinkSymbolUrl; break;
      case 51: cmd = kCmdLinkSymbolPage1; break;
      case 52: cmd = kCmdLinkSymbolPage0; break;
      default: return FALSE;
    }
    m_strLinkSymbol = strText;
  }
  return ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
}

BOOL CMainFrame::OpenLinkSymbol(const CString& strSymbol, BOOL bFirst) {
  if (strSymbol.IsEmpty()) return FALSE;
  m_strLinkSymbol = strSymbol;
  OnLinkCommand(bFirst ? kCmdLinkSymbolPage1 : kCmdLinkSymbolPage0);
  return TRUE;
}

BOOL CMainFrame::OpenDesktopLink(int nDesktop, int nLinkType, const CString& strText) {
  SetRedraw(FALSE);
  SwitchDesktop(nDesktop, FALSE, FALSE);
  // The desktop's own document: module 0.
  CString url = BuildNullModuleUrl();
  OpenUrl(url, 0);
  SetRedraw(TRUE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  RecalcLayout();
  // A trade view shows its tab's view through a posted message: a view not made yet fits when
  // it is.
  if (CChildFrame* frame = FindDesktopFrame(nDesktop))
    if (auto* trade = dynamic_cast<CLombView*>(frame->GetGoxView())) trade->AutoSizeActiveTab();
  return PostLinkCommand(nLinkType, strText);
}

void CMainFrame::OnLinkCommand(UINT nID) {
  if (m_strLinkSymbol.IsEmpty()) return;
  ICommonHost* host = GetCommonHost();
  switch (nID) {
    case kCmdLinkSymbolPage1: OpenSymbolPage(m_strLinkSymbol, 1, FALSE); break;
    case kCmdLinkSymbolPage0: OpenSymbolPage(m_strLinkSymbol, 0, FALSE); break;
    case kCmdLinkSymbolUrl: {
      CString url = host->ExpandMacros(m_strLinkSymbol, nullptr);
      if (!url.IsEmpty()) OpenUrl(url, 0);
      break;
    }
    default: break;
  }
}
