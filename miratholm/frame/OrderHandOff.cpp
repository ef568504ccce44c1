// The order channel of the main frame (0x537) and the order hand-off: orders and order requests
// of the trade library, the alert manager and the quote windows go to the active trade pane's
// order form, to the session's order window, or into the symbol box. An order that nothing here
// can take is deleted with a log line, never kept or dropped unseen.
#include <memory>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CPtrArray.h"

namespace {

constexpr UINT kMsgOrderNotice = 0x5C4;        // to the session window: the order cannot be placed here
constexpr UINT kMsgSessionOrderWindow = 1499;  // to the session window: its order window for a frame
constexpr int kOrderCodeFloatingOrder = -27;
constexpr UINT kMsgTradeBarOrder = 0x537;  // to a pane: an order for its order forms (code -11)
constexpr int kTradeBarShowOrder = -11;
constexpr int kOrderCodeShowOrderNotice = -14;
constexpr int kOrderCodeShowOrderNotice2 = -2;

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

// The key's symbol: its read id, else its id.
CString KeySymbol(CStockKey* key) {
  CString id;
  if (!key->GetReadID(id) || id.IsEmpty()) key->GetID(id);
  return id;
}

// A field's value as a number: "--" falls back to the last price (48), then the reference (6).
double FieldValue(CStockKey* key, int field) {
  CString text;
  const long n = key->GetFieldString(field, text);
  if (text != "--") return n == 999999999 ? 999999999.0 : std::atof(text);
  for (int other : {48, 6}) {
    key->GetFieldString(other, text);
    if (text != "--") return std::atof(text);
  }
  return -2147483648.0;
}

}  // namespace

BOOL CMainFrame::IsQuoteConnected() const {
  const int state = m_wndStatusBar.GetConnectionState();
  return state == 2 || state == 3;
}

BOOL CMainFrame::ShowSessionOrderWindow(const COrder* pOrder) {
  if (m_hSession == nullptr || !::IsWindow(m_hSession)) return FALSE;
  return ::SendMessageA(m_hSession, kMsgSessionOrderWindow, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(pOrder)) != 0;
}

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
    case kOrderCodeFloatingOrder:
      // The session's order window shows the order; the sender keeps it.
      ShowSessionOrderWindow(reinterpret_cast<const COrder*>(lParam));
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
    case kOrderCodeQuickReport: {
      // The order forms of the page's quick report take a copy, brought to the front; without
      // such a pane the session's order window takes it.
      auto* order = reinterpret_cast<COrder*>(lParam);
      if (order == nullptr) return 1;
      COrder copy(*order);
      delete order;
      CPageViewWnd* page = PageViewOf(GetCurrentView());
      CPaneWnd* report = page != nullptr ? page->FindQuickReportPane(TRUE) : nullptr;
      if (m_pTradePanes) m_pTradePanes->FillOrderAccount(&copy);
      if (report != nullptr) {
        report->SendMessage(kMsgTradeBarOrder, static_cast<WPARAM>(kTradeBarShowOrder), reinterpret_cast<LPARAM>(&copy));
        return 1;
      }
      if (!ShowSessionOrderWindow(&copy)) LogDropped("no order window takes the order", code, &copy);
      return 1;
    }
    case kOrderCodeOneOrder:
    case kOrderCodeOrderList:
      if (!m_pTradePanes) {
        if (code == kOrderCodeOneOrder) {
          auto* order = reinterpret_cast<COrder*>(lParam);
          if (order != nullptr) LogDropped("no trade pane takes the order", code, order);
          delete order;
        } else if (auto* orders = reinterpret_cast<CPtrArray*>(lParam)) {
          for (INT_PTR i = 0; i < orders->GetSize(); ++i) delete static_cast<COrder*>(orders->GetAt(i));
          delete orders;
        } else {
          return 1;
        }
        return 0;
      }
      return m_pTradePanes->HandleOrderMessage(code, lParam);
    case kOrderCodeShowOrderNotice:
    case kOrderCodeShowOrderNotice2:
      // The trade desktop's pending tab would take these; the view keeps none here.
      return 1;
    default:
      // The trade panes' requests (-8, -5, -4, -31) and the ones they ignore; their senders keep
      // what they point to, except the report record of -31, which the manager releases.
      if (m_pTradePanes) return m_pTradePanes->HandleOrderMessage(code, lParam);
      if (code == kOrderCodeReport) delete reinterpret_cast<COrder*>(lParam);
      GoxMainLog()(GOXLOG_DEBUG).Write("CMainFrame::OnOrderMessage(%d): no trade pane here", code);
      return 1;
  }
}

BOOL CMainFrame::HandOrderToTradeDesktop(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  COrder copy(*pOrder);
  delete pOrder;
  if (!IsQuoteConnected() || !m_pTradePanes || !m_pTradePanes->IsMarketSupported(copy.ProdID)) {
    LogDropped("the active trade service does not take the order", kOrderCodeTradeDesktop, &copy);
    return FALSE;
  }
  if (DesktopTradeBar() != nullptr) {
    // The trade desktop's bar takes it, on the group of the order's kind.
    const int tab = MapOrderTypeToTradeTab(copy.TT);
    const int group = tab >= 1 && tab <= 4 ? 1 : tab == 5 ? 11 : tab == 6 ? 9 : 0;
    ShowTradeGroupTab(group, -1);
    return LoadDesktopTradeBar(tab, &copy);
  }
  CTradePane* pane = m_pTradePanes->FindTradePane(-1);
  return pane != nullptr && pane->ShowOrderEntry(m_pTradePanes.get(), kCmdOrderWhole, &copy, -1);
}

CDesktopTradeBar* CMainFrame::DesktopTradeBar() const {
  if (GetActiveDesktopID() != kTradeDesktopId || m_pTradeView == nullptr) return nullptr;
  CDesktopTradeBar* bar = m_pTradeView->GetTradeBar();
  return bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar : nullptr;
}

BOOL CMainFrame::LoadDesktopTradeBar(int nKind, COrder* pOrder) {
  CDesktopTradeBar* bar = DesktopTradeBar();
  if (bar == nullptr) return FALSE;
  if (m_pTradePanes) m_pTradePanes->FillOrderAccount(pOrder);
  // The form takes the symbol as the trade service names it: without its market suffix.
  if (const int dot = pOrder->ProdID.ReverseFind('.'); dot > 0) pOrder->ProdID = pOrder->ProdID.Left(dot);
  if (bar->GetTrade() != nKind) {
    bar->ChangeTrade(nKind, FALSE);
    // A form shown for the first time lists the active service's accounts of its kind.
    const CString key = GetActiveTradePaneKey();
    bar->NotifyTradeService(key, GetTradeLayoutHost()->IsServiceConnected(key), 0);
  }
  CTradeBarForm* form = bar->GetActiveForm();
  return form != nullptr && form->GetSafeHwnd() != nullptr && form->LoadOrderWithQuoteFlag(pOrder);
}

BOOL CMainFrame::SendQuoteToTradePane(CStockKey* pKey, int nField, BOOL bSymbolOnly, int nQty) {
  if (!IsQuoteConnected() || pKey == nullptr || !pKey->IsValid() || !m_pTradePanes) return FALSE;
  const CString symbol = KeySymbol(pKey);
  const double value = FieldValue(pKey, nField);
  if (!m_pTradePanes->IsMarketSupported(symbol)) return FALSE;
  if (bSymbolOnly) {
    // The window asking keeps the cursor set here: the hand says a double click starts an order.
    if (!m_pTradePanes->CanDragOrder(pKey, nField)) return FALSE;
    ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
  }
  if (!CTradePaneMgr::IsOrderField(nField)) return FALSE;
  COrder order;
  if (!m_pTradePanes->PrepareOrder(pKey->GetSymbolType(), pKey->GetSubType(), symbol, value, nField, &order)) return FALSE;
  // The order commands that follow start from the picked symbol and price.
  m_pTradePanes->PrepareMenuOrder(pKey->GetSymbolType(), pKey->GetSubType(), symbol, value);
  CTradePane* pane = m_pTradePanes->FindTradePane(-1);
  if (pane == nullptr) return FALSE;
  const CTradePriceSetting* settings = GetTradeSettings();
  const int qty = nQty > 0 ? nQty : settings != nullptr ? settings->GetDefaultQty() : 1;
  return pane->ShowOrderEntry(m_pTradePanes.get(), CTradePaneMgr::GetFieldOrderCommand(nField), &order, qty);
}

LRESULT CMainFrame::OnQuoteTradeOffer(WPARAM, LPARAM lParam) {
  const auto* offer = reinterpret_cast<const CQuoteTradeOffer*>(lParam);
  if (offer == nullptr) return FALSE;
  return SendQuoteToTradePane(offer->pKey, offer->nField, offer->bTest, offer->nQuantity);
}

LRESULT CMainFrame::OnOrderBasket(WPARAM wParam, LPARAM lParam) {
  std::vector<COrder> orders;
  if (auto* basket = reinterpret_cast<CPtrArray*>(lParam)) {
    for (INT_PTR i = 0; i < basket->GetSize(); ++i)
      if (auto* o = static_cast<COrder*>(basket->GetAt(i))) {
        orders.push_back(*o);
        delete o;
      }
    delete basket;
  }
  if (orders.empty() || m_pTradeView == nullptr) return 0;
  const int group = LOWORD(wParam);
  // The group's first multi-row order view, wherever the layout puts it.
  int tab = -1;
  CTradeLayoutDoc* layout = GetTradeLayout();
  std::unique_ptr<CXTPPropExchange> section(layout ? FindTradeGroupSection(layout, group + 500) : nullptr);
  for (int i = 0; section && tab < 0 && i < ReadTradeLayoutInt(section.get(), "ViewCount", 0); ++i) {
    CString name, className;
    name.Format("View-%d", i);
    section->SetLoading(TRUE);
    std::unique_ptr<CXTPPropExchange> view(section->GetSection(name));
    if (!view || !ReadTradeLayoutProp(view.get(), "Class", className)) continue;
    CRuntimeClass* pClass = CRuntimeClass::FromName(className);
    if (pClass != nullptr && pClass->IsDerivedFrom(RUNTIME_CLASS(CViewTradeM))) tab = i;
  }
  if (tab < 0) {
    LogDropped("the trade layout has no multi-row order view", group, &orders.front());
    return 0;
  }
  OnShowTradeDesktop();
  if (!ShowTradeGroupTab(group, tab)) return 0;
  if (m_pTradeView->GetActiveTabWindow() == nullptr && m_pTradeView->GetSafeHwnd())
    m_pTradeView->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  auto* multi = dynamic_cast<CViewTradeM*>(m_pTradeView->GetActiveTabWindow());
  return multi != nullptr && multi->LoadOrders(orders) ? 1 : 0;
}

LRESULT CMainFrame::OnOrderSent(WPARAM wParam, LPARAM lParam) {
  const std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
  if (m_pTradeView == nullptr) return 0;
  OnShowTradeDesktop();
  // The view shown takes the order itself: it does not query on its own meanwhile.
  ++m_pTradeView->m_nAutoQueryHold;
  const BOOL shown = ShowTradeGroupTab(static_cast<int>(LOWORD(wParam)), static_cast<int>(HIWORD(wParam)));
  if (shown && m_pTradeView->GetActiveTabWindow() == nullptr && m_pTradeView->GetSafeHwnd())
    m_pTradeView->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  --m_pTradeView->m_nAutoQueryHold;
  if (!shown || !order) return 0;
  CWnd* view = m_pTradeView->GetActiveTabWindow();
  if (auto* trade = dynamic_cast<CViewTrade*>(view)) return trade->LoadOrder(order.get());
  if (auto* query = dynamic_cast<CViewTitleBase*>(view)) return query->SelectOrderAccount(order.get());
  return 0;
}

LRESULT CMainFrame::OnHandOver(WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<CHandoverObject*>(lParam);
  struct Release {
    CHandoverObject* object;
    ~Release() {
      if (object) object->Release(1);
    }
  } release{object};
  if (m_pTradeView == nullptr || object == nullptr) return 1;
  OnShowTradeDesktop();
  if (!ShowTradeGroupTab(static_cast<int>(LOWORD(wParam)), static_cast<int>(HIWORD(wParam)))) return 1;
  if (m_pTradeView->GetActiveTabWindow() == nullptr && m_pTradeView->GetSafeHwnd())
    m_pTradeView->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  if (auto* view = dynamic_cast<CViewBase*>(m_pTradeView->GetActiveTabWindow())) {
    CPtrArray list;
    list.Add(object);
    view->TakeHandover(&list);
  }
  return 1;
}

BOOL CMainFrame::QuoteToTradeBar(LPCSTR szSymbol, char cSide, double dPrice) {
  // The trade desktop's bar takes the quote in the form of the symbol's kind; without that bar
  // the active pane's form takes it.
  if (szSymbol == nullptr || *szSymbol == '\0' || !m_pTradePanes) return FALSE;
  COrder order;
  order.ProdID.Format("%s", szSymbol);
  order.BS = cSide == 'B' || cSide == 'S' ? cSide : 0;
  // The quote's market-price mark orders at the market.
  if (dPrice == 999999999.0) order.PT = 4;
  order.Price = dPrice == 999999999.0 ? 0 : dPrice;
  if (DesktopTradeBar() != nullptr) {
    CStockKey key;
    if (key.Setup(order.ProdID, 0, nullptr, "", 0, false) == 0) return FALSE;
    const int tab = MapOrderTypeToTradeTab(GetSymbolOrderType(key.GetSymbolType(), key.GetSubType()));
    return tab != 99 && LoadDesktopTradeBar(tab, &order);
  }
  CTradePane* pane = m_pTradePanes->FindTradePane(-1);
  if (pane == nullptr) return FALSE;
  m_pTradePanes->FillOrderAccount(&order);
  const UINT command = cSide == 'B' ? kCmdOrderBidSide : cSide == 'S' ? kCmdOrderAskSide : kCmdOrderWhole;
  return pane->ShowOrderEntry(m_pTradePanes.get(), command, &order, -1);
}

void CMainFrame::NotifySymbolEntry(const CString& strSymbol, DWORD dwFlags, BOOL bSymbolOnly) {
  if (dwFlags & 0x1) OfferSymbolToTradePane(strSymbol, bSymbolOnly);
  if (dwFlags & 0x2) SendMessage(WM_PAGE_BROADCAST_SYMBOL, reinterpret_cast<WPARAM>(strSymbol.GetString()), 1);
}

BOOL CMainFrame::OfferSymbolToTradePane(const CString& strSymbol, BOOL bSymbolOnly) {
  if (!m_pTradePanes || strSymbol.IsEmpty() || GetTradeSettings() == nullptr || !GetTradeSettings()->GetPriceToOrder()) return FALSE;
  CStockKey key;
  if (key.Setup(strSymbol, 0, nullptr, "", 0, false) == 0) return FALSE;
  const CString symbol = KeySymbol(&key);
  const int market = GetSymbolMarketType(key.GetSymbolType(), key.GetSubType());
  const int orderType = GetSymbolOrderType(key.GetSymbolType(), key.GetSubType());
  if (market == 99 || orderType == 999) return FALSE;
  CTradePane* pane = m_pTradePanes->FindTradePane(-1);
  // Only a shown pane takes the symbol: typing a symbol never opens one.
  if (pane == nullptr || !m_pTradePanes->IsTradePaneShown(pane) || !m_pTradePanes->IsMarketSupported(symbol)) return FALSE;
  COrder order;
  order.ProdID = symbol;
  order.DealType = market == 5 ? 0 : market;
  order.TT = bSymbolOnly ? 1 : orderType;
  // A foreign symbol's exchange comes from the active service's broker information.
  if (market == 4)
    if (const CBrokerServiceInfo* info = GetBrokerServiceInfo(m_pTradePanes->GetActiveServiceId()))
      info->ResolveExchange(&order, TRUE);
  if (market == 6) {
    // A spread's two legs both need a quote of their own.
    CString first, second;
    if (!COrderUtil::FutureMID2TwoID(symbol, &first, &second)) return FALSE;
    CStockKey a, b;
    if (a.Setup(first, 0, nullptr, "", 0, false) == 0 || b.Setup(second, 0, nullptr, "", 0, false) == 0) return FALSE;
    order.ProdID = first;
    order.ProdID2 = second;
  }
  return pane->ShowOrderEntry(m_pTradePanes.get(), kCmdOrderSymbol, &order, -1);
}

void CMainFrame::OnOrderCommand(UINT nID) {
  if (!m_pTradePanes) return;
  if (!m_pTradePanes->ShowMenuOrder(nID)) return;
  // A buy or sell in board lots shows its symbol in the page's active pane, as if picked there.
  if (nID == kCmdOrderFieldPrice || nID == kCmdOrderFieldVolume) return;
  CPageViewWnd* page = PageViewOf(GetCurrentView());
  CPaneWnd* pane = page != nullptr ? page->GetActivePaneWnd() : nullptr;
  if (pane == nullptr) return;
  CString first, second;
  m_pTradePanes->GetPendingSymbol(&first, &second);
  const CString symbol = second.IsEmpty() ? first : COrderUtil::MakeFutureMProdID(first, second);
  if (!symbol.IsEmpty()) pane->SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
}

void CMainFrame::OnUpdateOrderCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CMainFrame::OnFloatingOrderCommand() { ShowSessionOrderWindow(nullptr); }

LRESULT CMainFrame::OnPageBroadcastSymbol(WPARAM wParam, LPARAM lParam) {
  // The page shown passes the symbol to its panes.
  CPageViewWnd* page = PageViewOf(GetCurrentView());
  return page != nullptr && page->GetSafeHwnd() ? page->SendMessage(WM_PAGE_BROADCAST_SYMBOL, wParam, lParam) : 0;
}
