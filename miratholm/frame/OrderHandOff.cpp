// The order channel of the main frame (0x537): orders and order requests of the trade library,
// the alert manager and the quote windows. The frame routes what it can itself (the symbol of an
// order into the symbol box, the trade settings, the trade desktop's groups, the session's order
// notices); an order that nothing here can take is deleted with a log line, never kept or
// dropped unseen.
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"

namespace {

constexpr UINT kCmdTradeSettings = 6423;
constexpr UINT kMsgOrderNotice = 0x5C4;  // to the session window: the order cannot be placed here

void LogDropped(const char* what, int code, const COrder* order) {
  // The account stays out of the log.
  GoxMainLog()(GOXLOG_INFO)
      .Write("CMainFrame::OnOrderMessage(%d) %s: %s %c, deleted", code, what,
             order != nullptr ? order->ProdID.GetString() : "", order != nullptr && order->BS > 0 ? order->BS : '-');
}

CPageViewWnd* PageViewOf(CView* view) {
  auto* gox = dynamic_cast<CgoxView*>(view);
  auto* host = gox != nullptr ? dynamic_cast<CPageHostWnd*>(gox->GetHostedWnd()) : nullptr;
  return host != nullptr ? host->GetPageView() : nullptr;
}

}  // namespace

LRESULT CMainFrame::OnOrderMessage(WPARAM wParam, LPARAM lParam) {
  const int code = static_cast<int>(wParam);
  switch (code) {
    case kOrderCodeSymbolEntry: {
      // The order's symbol goes into the symbol box (and to the page as a typed symbol).
      auto* order = reinterpret_cast<COrder*>(lParam);
      if (order == nullptr) return 1;
      const CString symbol = order->ProdID;
      delete order;
      if (symbol.IsEmpty()) return 1;
      SendMessage(WM_PAGE_BROADCAST_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
      StartSymbolEntryText(symbol, FALSE, 1, 0, 0);
      return 1;
    }
    case kOrderCodeTradeSettings:
      SendMessage(WM_COMMAND, MAKEWPARAM(kCmdTradeSettings, 0), 0);
      return 1;
    case kOrderCodeTradeDesktop:
      HandOrderToTradeDesktop(reinterpret_cast<COrder*>(lParam));
      return 1;
    case kOrderCodeShowGroup: {
      auto* request = reinterpret_cast<CTradeGroupRequest*>(lParam);
      if (request == nullptr) return 1;
      const CTradeGroupRequest r = *request;
      delete request;
      if (r.nMode == 2) {
        if (m_hSession != nullptr) ::PostMessageA(m_hSession, kMsgOrderNotice, 0, reinterpret_cast<LPARAM>(m_hWnd));
        return 1;
      }
      int group = -1;
      if (r.nKind == 0 || r.nKind == 5) group = 0;
      if ((r.nKind >= 1 && r.nKind <= 3) || r.nKind == 6) group = 1;
      if (group < 0) return 1;
      // The trade screen configuration's tabs of the group are not known here: its first tab.
      OnShowTradeDesktop();
      ShowTradeGroupTab(group, 0);
      return 1;
    }
    case kOrderCodeQuickReport:
    case kOrderCodeOneOrder: {
      // Orders for a page's quick-report pane, the frame manager's order window or the trade
      // panes: none of them is in this program.
      auto* order = reinterpret_cast<COrder*>(lParam);
      if (order != nullptr) LogDropped("no order window takes the order", code, order);
      delete order;
      return code == kOrderCodeOneOrder ? 0 : 1;
    }
    default:
      // Requests of and to the trade panes and the frame manager's order window (-27, -14, -13,
      // -9, -8, -5, -4, -2): their senders keep what they point to.
      GoxMainLog()(GOXLOG_DEBUG).Write("CMainFrame::OnOrderMessage(%d): no trade pane here", code);
      return 1;
  }
}

BOOL CMainFrame::HandOrderToTradeDesktop(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  // Neither the trade panes nor an order dialog of the trade desktop's bar can take an order in
  // this program.
  LogDropped("no trade pane or order dialog takes the order", kOrderCodeTradeDesktop, pOrder);
  delete pOrder;
  return FALSE;
}

LRESULT CMainFrame::OnPageBroadcastSymbol(WPARAM wParam, LPARAM lParam) {
  // The page shown passes the symbol to its panes.
  CPageViewWnd* page = PageViewOf(GetCurrentView());
  return page != nullptr && page->GetSafeHwnd() ? page->SendMessage(WM_PAGE_BROADCAST_SYMBOL, wParam, lParam) : 0;
}
