// Frame commands from outside (0x40C): the session window, the mini window's pop-ups and the trade
// windows ask a main frame to close, to change what the session shows, to show or close a news
// article, to open a symbol, to take an order, or to refresh the mini window. wParam is the
// action, lParam its argument.
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CNewsArticleHtml.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"

namespace {

enum : WPARAM {
  kOutsideClose = 0,          // close this frame, unless a modal dialog stands over a frame
  kOutsideHideAll = 1,        // the session shows nothing
  kOutsideNewsArticle = 2,    // lParam a news header: the article window shows it, unless saving
  kOutsideCloseArticle = 3,   // the article window closes
  kOutsideOpenSymbol1 = 4,    // lParam CString*: frames shown, the symbol's page of mode 1
  kOutsideShowFrames = 5,     // the session shows the frames
  kOutsideSymbolPopup = 6,    // lParam the mini window's symbol popup command: to the session
  kOutsideOpenSymbol0 = 7,    // as 4, the page of mode 0
  kOutsideOrder = 8,          // lParam COrder*: to the trade desktop, which takes it
  kOutsideRefreshMini = 9,    // the mini window shows its data again
  kOutsideTradeSymbol = 10,   // as 4, marked as opened for the trade desktop
};

constexpr UINT kIdsCloseWhileModal = 63000;
constexpr int kLinkSymbolPage1 = 51;  // PostLinkCommand's link types
constexpr int kLinkSymbolPage0 = 52;
constexpr UINT kMsgRefresh = 0x605;

BOOL CALLBACK FindDisabledFrame(HWND hWnd, LPARAM lParam) {
  if (CMainFrame::FindMainFrameIndex(hWnd) == 0 || ::IsWindowEnabled(hWnd)) return TRUE;
  *reinterpret_cast<BOOL*>(lParam) = TRUE;
  return FALSE;
}

}  // namespace

BOOL CMainFrame::IsAnyMainFrameDisabled() {
  BOOL found = FALSE;
  ::EnumWindows(FindDisabledFrame, reinterpret_cast<LPARAM>(&found));
  return found;
}

void CMainFrame::SetSessionDisplayMode(int nMode) {
  if (m_hSession != nullptr && ::IsWindow(m_hSession)) ::SendMessageA(m_hSession, kMsgFrameToSessionViewState, nMode, 0);
}

LRESULT CMainFrame::OnOutsideCommand(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case kOutsideClose:
      if (IsAnyMainFrameDisabled()) {
        GetCommonHost()->AppMessageBoxId(this, kIdsCloseWhileModal, MB_ICONEXCLAMATION);
        return 1;
      }
      SendMessage(WM_CLOSE);
      return 1;
    case kOutsideHideAll:
      SetSessionDisplayMode(2);
      return 1;
    case kOutsideNewsArticle:
      if (lParam == 0) return 0;
      ShowNewsArticle(reinterpret_cast<const void*>(lParam), nullptr);
      return 1;
    case kOutsideCloseArticle:
      if (m_pNewsArticle != nullptr && m_pNewsArticle->GetSafeHwnd() != nullptr)
        m_pNewsArticle->SendMessage(WM_COMMAND, MAKEWPARAM(CNewsArticleHtml::kClose, 0), 0);
      return 1;
    case kOutsideShowFrames:
      SetSessionDisplayMode(0);
      return 1;
    case kOutsideOpenSymbol1:
    case kOutsideOpenSymbol0:
    case kOutsideTradeSymbol: {
      const auto* pText = reinterpret_cast<const CString*>(lParam);
      if (pText == nullptr) return 0;
      const CString text = *pText;  // the sender's text may go with the frames' showing
      SetSessionDisplayMode(0);
      PostLinkCommand(wParam == kOutsideOpenSymbol0 ? kLinkSymbolPage0 : kLinkSymbolPage1, text);
      if (wParam == kOutsideTradeSymbol) m_bTradeUrlOpened = TRUE;
      return 1;
    }
    case kOutsideOrder:
      if (lParam == 0) return 0;
      HandOrderToTradeDesktop(reinterpret_cast<COrder*>(lParam));
      return 1;
    case kOutsideRefreshMini:
      if (const auto& mini = GetMainFrameServiceHooks().miniWindow)
        if (HWND hMini = mini(); hMini != nullptr && ::IsWindow(hMini)) ::SendMessageA(hMini, kMsgRefresh, 0, 0);
      return 1;
    case kOutsideSymbolPopup:
      if (lParam == 0) return 0;
      if (const auto& popup = GetMainFrameServiceHooks().miniSymbolPopup) return popup(reinterpret_cast<const void*>(lParam));
      return 0;
    default:
      return 0;
  }
}
