#include "miratholm/trade/orderentry/CViewTrade.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CTradeServiceLomb.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/store/TradeScreenKeys.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CViewHKTradeM.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/trade/orderentry/CViewTradeMHK.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/DesktopFrame.h"
#include "platform/xtp/CXTPPropExchange.h"

IMPLEMENT_DYNCREATE(CViewTrade, CViewBase)
IMPLEMENT_DYNCREATE(CViewTradeFutOpt, CViewTrade)
IMPLEMENT_DYNCREATE(CViewHKTrade, CViewTrade)

void RegisterOrderEntryClasses() {
  [[maybe_unused]] static CRuntimeClass* volatile classes[6];
  classes[0] = RUNTIME_CLASS(CViewTrade);
  classes[1] = RUNTIME_CLASS(CViewTradeM);
  classes[2] = RUNTIME_CLASS(CViewTradeFutOpt);
  classes[3] = RUNTIME_CLASS(CViewTradeMFutOpt);
  classes[4] = RUNTIME_CLASS(CViewTradeMHK);
  classes[5] = RUNTIME_CLASS(CViewHKTrade);
  RegisterOrderGridVariantClasses();
}

CViewTradeFutOpt::CViewTradeFutOpt() { m_bar.SetTrade(1); }

CViewHKTrade::CViewHKTrade() { m_bar.SetTrade(6); }

void CViewHKTrade::SetTradeType(DWORD dwType) {
  CViewBase::SetTradeType(dwType);
  // The markets are the active trade pane's service's, whether or not the bar has its window.
  IDesktopFrame* frame = FindDesktopFrame(this);
  m_bar.SetupMarketInfo(DealMgr(), frame != nullptr ? frame->GetActiveTradePaneKey() : CString());
  if (CTradeBarHK* dlg = m_bar.GetActiveHKDlg()) dlg->RefreshQuote();
}

namespace {

// The low bits of an order's flags are the trade API's status word: sent, the second
// after-order place, trading stopped, and the new order's mark.
constexpr unsigned int kOrderStatusBits = 0x1Fu;
constexpr unsigned int kOrderStatusNew = 0x10u;

CViewTrade::MessageSink& Sink() {
  static CViewTrade::MessageSink sink;
  return sink;
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewTrade, CViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnTradeBarMessage)
END_MESSAGE_MAP()

CViewTrade::CViewTrade() { m_bar.SetTrade(0); }

CViewTrade::~CViewTrade() = default;

void CViewTrade::SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

int CViewTrade::ShowMessage(const CString& strText, UINT nType) { return ShowMessageFor(this, strText, nType); }

int CViewTrade::ShowMessageFor(CWnd* pOwner, const CString& strText, UINT nType) {
  if (Sink()) return Sink()(pOwner, strText, nType);
  // The program's own message box (its caption and icon rule); MB_TOPMOST passes through, so a
  // notice about a row the user works on stays above the other windows.
  return GetCommonHost()->AppMessageBoxText(pOwner, strText, nType);
}

int CViewTrade::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // A view without its bar still lives: it only has nothing to enter orders in.
  try {
    // The active trade pane's layout names the class that places the bar's forms (the plain
    // layout when it names none). Without a layout there is no trade desktop to enter orders
    // for, and a layout whose desktop shows a trade bar of its own ("TradeBar") has orders
    // entered there: either way the view makes none.
    IDesktopFrame* frame = FindDesktopFrame(this);
    auto* layout = frame != nullptr ? dynamic_cast<CXTPPropExchange*>(frame->FindTradePaneObject("")) : nullptr;
    if (layout == nullptr) return 0;
    layout->SetLoading(TRUE);
    if (std::unique_ptr<CXTPPropExchange> desktopBar(layout->GetSection(TradeScreenKey::TradeBar)); desktopBar) return 0;
    CString name;
    if (!ReadTradeLayoutProp(layout, "ClassBarLayoutHandler", name) || name.IsEmpty()) name = "CTradeBarLayout";
    CRuntimeClass* cls = CRuntimeClass::FromName(name);
    CObject* handler = cls != nullptr && cls->IsDerivedFrom(RUNTIME_CLASS(CTradeBarLayout)) ? cls->CreateObject() : nullptr;
    m_bar.SetLayoutHandler(handler != nullptr ? static_cast<CTradeBarLayout*>(handler) : new CTradeBarLayout,
                           frame->GetActiveTradePaneKey());
    m_bar.EnableIndicator(GetIndicator());
    if (m_bar.TradeBarCreate(this)) m_bar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } catch (...) {
    GoxMainLog()(GOXLOG_ERROR).Write("CViewTrade::OnCreate() the trade bar was not made");
  }
  return 0;
}

void CViewTrade::OnSize(UINT nType, int cx, int cy) {
  CViewBase::OnSize(nType, cx, cy);
  if (m_bar.GetSafeHwnd() == nullptr) return;
  CRect rc;
  m_bar.GetWindowRect(&rc);
  ScreenToClient(&rc);
  m_bar.MoveWindow(rc.left, rc.top, cx, rc.Height());
}

void CViewTrade::OnInitialUpdate() {
  CViewBase::OnInitialUpdate();
  ShowActiveService();
  if (m_bar.GetSafeHwnd() != nullptr) {
    m_bar.ShowWindow(SW_SHOW);
    m_bar.UpdateWindow();
  }
}

void CViewTrade::SetTradeType(DWORD dwType) {
  CViewBase::SetTradeType(dwType);
  // -1 is no trade type at all: the form keeps what it was given.
  if (dwType == static_cast<DWORD>(-1) || m_bar.GetSafeHwnd() == nullptr) return;
  if (CTradeBarStock* dlg = m_bar.GetActiveTradeDlg()) {
    dlg->SetTradeType(static_cast<int>(dwType));
    CDealMgr* deal = DealMgr();
    dlg->SetCreditMode(deal != nullptr ? deal->GetCreditType() : 0, 0);
  }
}

void CViewTrade::DoPropExchange(CXTPPropExchange* pPX) {
  if (pPX == nullptr || m_bar.GetSafeHwnd() == nullptr) return;
  CXTPPropExchangeSection bar(pPX->GetSection("TradeBar"));
  if (bar) m_bar.DoPropExchange(bar.GetPtr());
}

void CViewTrade::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  if (GetSafeHwnd() == nullptr) return;
  if (CTradeBarForm* dlg = m_bar.GetActiveForm()) dlg->SetTradeService(pszServiceId, bConnected, 0);
}

BOOL CViewTrade::SelectTradeTab(int nTab) {
  if (m_bar.GetSafeHwnd() == nullptr) return FALSE;
  m_bar.ChangeTrade(nTab, FALSE);
  return m_bar.GetActiveForm() != nullptr;
}

BOOL CViewTrade::LoadOrder(COrder* pOrder) {
  if (pOrder == nullptr || m_bar.GetSafeHwnd() == nullptr) return FALSE;
  // Stock orders (board and odd lots) are the bar's first form, futures and options its second,
  // Hong Kong orders its form of kind 6.
  m_bar.ChangeTrade(pOrder->DealType == 0 ? 0 : IsFutOptOrder(*pOrder) ? 1 : pOrder->DealType == 4 ? 6 : 99, FALSE);
  CTradeBarForm* dlg = m_bar.GetActiveForm();
  return dlg != nullptr && dlg->LoadOrderWithQuoteFlag(pOrder);
}

LRESULT CViewTrade::OnTradeBarMessage(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case kTradeBarSendOrder:
      return SendSingleOrder(reinterpret_cast<COrder*>(lParam));
    case kTradeBarServiceState:
      // The form's service changed state: it is told the active service and whether it trades.
      if (lParam != 0) ShowActiveService();
      return 0;
    case kTradeBarShowFooter:
      if (const auto* note = reinterpret_cast<const TradeBarFooterNote*>(lParam))
        LoadFooter(GetFooterId() + static_cast<DWORD>(note->nIndex));
      return 0;
    default:
      return 0;
  }
}

BOOL CViewTrade::FillOrderAccount(int nAccountKind, COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  if (!pOrder->AccDeal.IsEmpty()) return TRUE;
  CDealMgr* deal = DealMgr();
  const std::shared_ptr<const CTradeServiceLomb> service = deal != nullptr ? deal->GetTradeService(deal->GetActServiceTSID()) : nullptr;
  if (!service) return FALSE;
  // The service's other stock accounts (kind 4) take stock orders too.
  for (const CTradeAccountLomb& a : service->Accounts) {
    if ((a.Kind == 4 ? 1 : a.Kind) != nAccountKind) continue;
    // The id, the text the account lists show it by, and the key the service gave it, with
    // which the order goes out under that account.
    pOrder->AccDeal = a.ID;
    pOrder->AccUI = a.Text.IsEmpty() ? a.ID : a.Text;
    pOrder->AccKey = a.Key;
    return TRUE;
  }
  return FALSE;
}

void CViewTrade::MarkNewOrder(COrder* pOrder) {
  // A new order's status bits start afresh (the view's own row marks above them stay); the trade
  // API then dates it by the market's day and marks it when its service does not trade now.
  pOrder->Flags = (pOrder->Flags & ~kOrderStatusBits) | kOrderStatusNew;
  if (CDealMgr* deal = DealMgr()) deal->GetOrderTDate(pOrder);
}

BOOL CViewTrade::AskToTakeAnyway(const CString& strSymbol) {
  CString reason = m_lastCheck.Text();
  if (!strSymbol.IsEmpty()) reason = strSymbol + ": " + reason;
  CString text;
  text.Format("%s\n\n%s", reason.GetString(), OrderEntryString(kStrTakeAnyway).GetString());
  // No is the default: a Return typed on as the box comes up keeps the refused order out.
  return ShowMessage(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

BOOL CViewTrade::CheckStockOrder(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  const BOOL foreign = pOrder->DealType == 4;
  if (!FillOrderAccount(foreign ? 3 : 1, pOrder)) return FALSE;
  MarkNewOrder(pOrder);
  m_lastCheck = CheckAgainstQuote(*pOrder);
  // The customer may know better than the check (a symbol listed today, a price the quote has
  // not caught up with): a refused order is taken only when they say so.
  if (!m_lastCheck.ok() && !AskToTakeAnyway(pOrder->ProdID)) return FALSE;
  if (foreign) {
    CDealMgr* deal = DealMgr();
    if (const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr)
      info->ResolveExchange(pOrder, TRUE);
  }
  return TRUE;
}

BOOL CViewTrade::CheckFutOptOrder(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  if (!FillOrderAccount(2, pOrder)) return FALSE;
  MarkNewOrder(pOrder);
  m_lastCheck = CheckFutOptAgainstQuote(*pOrder);
  // A spread trades as its combined product, which the trade API checks as it goes out: the
  // legs' own checks do not hold it back here.
  if (pOrder->DealType == 6 || m_lastCheck.ok()) return TRUE;
  return AskToTakeAnyway(CString());
}

void CViewTrade::ShowRefusal() {
  const CString text = m_lastCheck.Text();
  if (CTradeBarForm* dlg = m_bar.GetActiveForm()) dlg->SetStatus(text);
  ShowMessage(text, MB_OK | MB_ICONHAND);
}

BOOL CViewTrade::IsFutOptOrder(const COrder& order) {
  // Two-leg orders too: 3 an options pair, 6 a futures spread.
  return order.DealType == 1 || order.DealType == 2 || order.DealType == 3 || order.DealType == 6;
}

BOOL CViewTrade::CheckFutOptQuietly(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  m_lastCheck = CheckFutOptAgainstQuote(*pOrder);
  return m_lastCheck.ok() ? TRUE : FALSE;
}

BOOL CViewTrade::CheckFieldsQuietly(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  m_lastCheck = CheckAgainstQuote(*pOrder);
  return m_lastCheck.ok() ? TRUE : FALSE;
}

OrderCheck CViewTrade::CheckFutOptAgainstQuote(const COrder& order) {
  OrderPriceLimits limits;
  BOOL haveLimits = FALSE, unknown = FALSE;
  // With quotes running, a contract the quote library does not know is no contract to order.
  const CString quoteId = FutOptQuoteId(order.ProdID);
  if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && !quoteId.IsEmpty()) {
    CStockKey* key = stocks->AddPoolStockKey(quoteId, 0);
    unknown = key == nullptr;
    if (key != nullptr) {
      haveLimits = ReadOrderPriceLimits(key, FALSE, &limits);
      stocks->DelPoolStockKey(quoteId);
    }
  }
  // A two-leg order's price is the pair's: the first leg's limits do not bound it, and its
  // second leg must be quoted as well.
  const BOOL twoLegs = order.DealType == 3 || order.DealType == 6;
  if (twoLegs && !unknown) {
    const CString second = FutOptQuoteId(order.ProdID2);
    if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && !second.IsEmpty()) {
      if (stocks->AddPoolStockKey(second, 0) == nullptr) unknown = TRUE;
      else stocks->DelPoolStockKey(second);
    }
  }
  OrderCheck check = CheckFutOptOrderFields(order, haveLimits && !twoLegs ? &limits : nullptr);
  if (check.ok() && unknown) check = OrderCheck{OrderField::Symbol, OrderEntryString(kStrUnknownContract)};
  return check;
}

int CViewTrade::HKLotShares(const CString& strCode) {
  // The quote's board lot first; the service's lot table where the quote gives none.
  if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && !strCode.IsEmpty()) {
    const CString id = strCode + ".hk";
    if (CStockKey* key = stocks->AddPoolStockKey(id, 0)) {
      key->UpdateQuote();
      const long lot = key->GetField(SF_LOTSIZE);
      stocks->DelPoolStockKey(id);
      if (lot > 0 && lot < 1000000) return static_cast<int>(lot);
    }
  }
  CDealMgr* deal = DealMgr();
  const int lot = deal != nullptr ? deal->GetProdLotSize(strCode) : 0;
  return lot > 0 ? lot : 0;
}

OrderCheck CViewTrade::CheckHKAgainstQuote(const COrder& order) {
  OrderCheck check = CheckHKOrderFields(order, HKLotShares(order.ProdID));
  // With quotes running, a code the quote library does not know is no Hong Kong stock.
  if (CStockMgr2* stocks = StockMgr(); check.ok() && stocks != nullptr) {
    const CString id = order.ProdID + ".hk";
    if (stocks->AddPoolStockKey(id, 0) == nullptr) return OrderCheck{OrderField::Symbol, OrderEntryString(kStrUnknownSymbol)};
    stocks->DelPoolStockKey(id);
  }
  return check;
}

OrderCheck CViewTrade::CheckAgainstQuote(const COrder& order) {
  if (IsFutOptOrder(order)) return CheckFutOptAgainstQuote(order);
  if (order.DealType == 4) return CheckHKAgainstQuote(order);
  OrderPriceLimits limits;
  // The day's limits and the price ladder (an ETF's differs from a stock's) come from the
  // symbol's quote; with quotes running, a symbol the quote library does not know is no stock
  // to order.
  CStockMgr2* stocks = StockMgr();
  const BOOL unknown = stocks != nullptr && !order.ProdID.IsEmpty() && !ReadStockOrderQuote(stocks, order, &limits);
  CDealMgr* deal = DealMgr();
  int lot = deal != nullptr ? deal->GetProdLotSize(order.ProdID) : 0;
  if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
  OrderCheck check = CheckStockOrderFields(order, lot, &limits);
  // The quote feed carries no emerging board: its symbols are the brokerage's to know.
  if (check.ok() && unknown && order.TT != 9) check = OrderCheck{OrderField::Symbol, OrderEntryString(kStrUnknownSymbol)};
  return check;
}

BOOL CViewTrade::SendSingleOrder(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  // The order is dated by the market's day; a service that does not trade now takes nothing.
  MarkNewOrder(pOrder);
  if ((pOrder->Flags & ORDER_FLAG_STOPPED) != 0) {
    ShowMessage(OrderEntryString(kStrTradingStopped), MB_OK);
    return FALSE;
  }
  // The form hands its order over as entered: one whose fields fail goes nowhere.
  if (!CheckFieldsQuietly(pOrder)) {
    ShowRefusal();
    return FALSE;
  }
  int sent = 0;
  const BOOL ok = SendOneOrder(pOrder, GetTopLevelParent(), &sent);
  // What went out is followed on the desktop's after-order tab.
  if (ok && sent != 0) PostOrderSent(*pOrder);
  if (!ok) {
    CString text;
    text.Format(OrderEntryString(kStrOrderNotSent), pOrder->StatusText.GetString());
    if (CTradeBarForm* dlg = m_bar.GetActiveForm()) dlg->SetStatus(text);
  }
  return ok;
}

BOOL CViewTrade::SendOneOrder(COrder* pOrder, CWnd* pOwner, int* pSent) {
  CDealMgr* deal = DealMgr();
  if (pOrder == nullptr || deal == nullptr) return FALSE;
  CPtrArray orders;
  auto* copy = new COrder(*pOrder);
  orders.Add(copy);
  int sent = 0;
  const BOOL ok = deal->SendOrder(&orders, AUTH_NEW, &sent, pOwner);
  if (pSent != nullptr) *pSent = sent;
  // The result the trade API wrote into the copy goes back to the caller's order.
  *pOrder = *copy;
  delete copy;
  orders.RemoveAll();
  GoxMainLog()(ok ? GOXLOG_INFO : GOXLOG_ERROR)
      .Write("CViewTrade::SendSingleOrder() %s %c %s", ok ? "sent" : "not sent", pOrder->BS, pOrder->ProdID.GetString());
  return ok;
}
