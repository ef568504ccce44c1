#include "miratholm/app/AppHost.h"

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/diag/ShellUtil.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/trade/mini/MiniQuoteWnd.h"

int CAppHost::GetMainFrameNumber(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd)) return 0;
  // Only the program's own main frames carry a number; their index is 1..15.
  int n = CMainFrame::FindMainFrameIndex(hWnd);
  return (n >= 1 && n <= 15) ? n : 0;
}

BOOL CAppHost::HasMainStatusBar(CMainFrame* pFrame) {
  return pFrame && pFrame->GetMainStatusBar()->GetSafeHwnd() ? TRUE : FALSE;
}

int CAppHost::GetActiveDesktopKind(CMainFrame* pFrame) {
  if (!HasMainStatusBar(pFrame)) return 0;
  return pFrame->GetMainStatusBar()->GetDesktopKind(pFrame->GetActiveDesktopID());
}

BOOL CAppHost::IsInActiveChildFrame(CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return FALSE;
  // A window on no desktop (a docking pane of the frame, a window of its own) is never behind
  // another desktop.
  BOOL onDesktop = FALSE;
  for (HWND h = pWnd->GetSafeHwnd(); h != nullptr && !onDesktop; h = ::GetParent(h))
    onDesktop = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(h)) != nullptr;
  auto* frame = onDesktop ? dynamic_cast<CMainFrame*>(FindOwnerFrame(pWnd)) : nullptr;
  return frame != nullptr ? frame->IsInActiveChildFrame(pWnd) : TRUE;
}

BOOL CAppHost::OpenUrl(CMainFrame* pFrame, CString& strUrl, int nFlags) {
  // Windows that know no frame (the menu handlers, the report and web views) open the address
  // in the first one.
  if (pFrame == nullptr) pFrame = dynamic_cast<CMainFrame*>(FindOwnerFrame(nullptr));
  return pFrame && pFrame->GetSafeHwnd() ? pFrame->OpenUrl(strUrl, nFlags) : FALSE;
}

BOOL CAppHost::OpenUrlInExplorer(const CString& strUrl, const CString& strHeaders, const CString& strTitle,
                                 const CString& strTargetFrame) {
  return ::OpenUrlInExplorer(strUrl, strHeaders, strTitle, strTargetFrame);
}

int CAppHost::AppMessageBoxId(CWnd* pParent, UINT nId, UINT nType) {
  return ::AppMessageBoxId(pParent ? pParent->GetSafeHwnd() : nullptr, nId, nType);
}

int CAppHost::AppMessageBoxCaptioned(CWnd* pParent, UINT nId, UINT nCaptionId, UINT nType) {
  return ::AppMessageBoxCaptioned(pParent ? pParent->GetSafeHwnd() : nullptr, nId, nCaptionId, nType);
}

int CAppHost::AppMessageBoxText(CWnd* pParent, LPCSTR szText, UINT nType) {
  return ::AppMessageBox(pParent ? pParent->GetSafeHwnd() : nullptr, szText ? szText : "", nType);
}

int CAppHost::GetDisplayMode(CFrameMgr* pFrameMgr) {
  CFrameMgr* fm = pFrameMgr != nullptr ? pFrameMgr : GetFrameMgr();
  return fm != nullptr ? fm->GetDisplayMode() : ICommonHost::GetDisplayMode(pFrameMgr);
}

CFrameWnd* CAppHost::FindOwnerFrame(CWnd* pWnd) {
  CFrameMgr* fm = GetFrameMgr();
  if (!fm) return nullptr;
  const auto& frames = fm->MainFrames();
  if (frames.empty()) return nullptr;
  if (!pWnd) return dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frames.front()));
  HWND top = ::GetAncestor(pWnd->GetSafeHwnd(), GA_ROOT);
  for (HWND h : frames)
    if (h == top) return dynamic_cast<CFrameWnd*>(CWnd::FromHandle(h));
  return nullptr;
}

int CAppHost::GetSalesMenuKind(CWnd* pWnd) {
  auto* frame = pWnd != nullptr ? dynamic_cast<CMainFrame*>(FindOwnerFrame(pWnd)) : nullptr;
  return frame != nullptr ? frame->GetSalesMenuKind() : -1;
}

BOOL CAppHost::IsFullScreenNoToolBar(CFrameWnd* pFrame) {
  auto* frame = dynamic_cast<CMainFrame*>(pFrame);
  return frame && frame->IsFullScreenNoToolBar();
}

BOOL CAppHost::IsInPrintPreview(CWnd* pWnd) {
  auto* frame = dynamic_cast<CMainFrame*>(FindOwnerFrame(pWnd));
  auto* view = frame ? dynamic_cast<CgoxView*>(frame->GetCurrentView()) : nullptr;
  return view && view->IsInPrintPreview();
}

BOOL CAppHost::HasCurrentHostedView(CWnd* pWnd) {
  auto* frame = dynamic_cast<CMainFrame*>(FindOwnerFrame(pWnd));
  auto* view = frame && frame->GetCurrentDoc() ? dynamic_cast<CgoxView*>(frame->GetCurrentView()) : nullptr;
  return view && view->GetHostedWnd();
}

CColorScheme* CAppHost::GetColorScheme(CWnd* pWnd) {
  // A frame's windows are made while the frame itself is being made, before the frame manager
  // lists it: the window's own top-level frame answers first.
  HWND top = pWnd && pWnd->GetSafeHwnd() ? ::GetAncestor(pWnd->GetSafeHwnd(), GA_ROOT) : nullptr;
  auto* frame = dynamic_cast<CMainFrame*>(top ? CWnd::FromHandlePermanent(top) : nullptr);
  if (!frame) frame = dynamic_cast<CMainFrame*>(FindOwnerFrame(pWnd));
  if (!frame && pWnd) {
    // A mini quote window outside the frames answers for its children.
    for (CWnd* w = pWnd; w && w->GetSafeHwnd(); w = w->GetParent())
      if (auto* mini = dynamic_cast<CMiniTradeBaseWnd*>(w)) return mini->GetMiniColorScheme();
  }
  return frame ? frame->GetFrameColorScheme() : nullptr;
}

CString CAppHost::GetFieldColorText() { return GetSysParam().GetFieldColorList(); }
CString CAppHost::GetSymbolColorText() { return GetSysParam().GetSymbolColorList(); }
void CAppHost::ClearFieldColorText() {
  GetSysParam().SetFieldColorList(CString());
  GetSysParam().Save();
  VornCall("", -1, 25, "");
}
int CAppHost::GetDefaultFontSize() { return GetSysParam().GetDefaultFont(); }
BOOL CAppHost::GetShowSimQuote() { return GetSysParam().GetShowSimQuote(); }
CGoxLog* CAppHost::GetAppLog() { return &GoxMainLog(); }
BOOL CAppHost::IsRealTimeExchange(int nExchange) { return CDirectoryExchAuthUtil::IsRT(nExchange); }

// The pages' and views' hosts (AppLayoutHosts.cpp) live as long as this one.
void InstallLayoutHosts();
void UninstallLayoutHosts();

void CAppHost::Install() {
  SetCommonHost(this);
  SetPaintHost(this);
  InstallLayoutHosts();
}

void CAppHost::Uninstall() {
  if (GetCommonHost() == this) SetCommonHost(nullptr);
  if (GetPaintHost() == this) SetPaintHost(nullptr);
  UninstallLayoutHosts();
}

BOOL CAppHost::IsAppReady() {
  // A reading that fails leaves the last answer; states 2 and 3 are the login's ready ones.
  int state = 0;
  if (VornGetAppInitState(&state)) m_bAppReady = state == 2 || state == 3;
  return m_bAppReady;
}
