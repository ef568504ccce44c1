#include "miratholm/trade/quick/CQuickTradeBook.h"

#include <cmath>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"

BEGIN_MESSAGE_MAP(CQuickTradeBook, CWnd)
  ON_MESSAGE(kMsgQuickOrdersDone, OnOrdersDone)
  ON_MESSAGE(kMsgQuickTradePush, OnTradePush)
END_MESSAGE_MAP()

CQuickTradeBook::~CQuickTradeBook() {
  CancelQuery();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQuickTradeBook::CreateBook(CWnd* confirmOwner, CQTLadderWnd* ladder) {
  m_confirmOwner = confirmOwner;
  m_ladder = ladder;
  if (ladder) ladder->SetHost(this);
  LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
  return CreateEx(0, cls, "", WS_CHILD, CRect(0, 0, 0, 0), confirmOwner, 0);
}

int CQuickTradeBook::DealKindOf(const CString& symbol) {
  CString s = symbol;
  s.MakeUpper();
  if (FutOptQuoteId(s).IsEmpty()) return 0;
  return s.Left(3) == "TXO" ? 2 : 1;
}

BOOL CQuickTradeBook::SetSymbol(const CString& symbol) {
  CString s = symbol;
  s.Trim();
  s.MakeUpper();
  // "2330.TW" is the quote's name of the stock the orders call 2330.
  if (s.Right(3) == ".TW") s = s.Left(s.GetLength() - 3);
  if (s.IsEmpty()) return FALSE;
  const int kind = DealKindOf(s);
  CDealMgr* deal = DealMgr();
  const int unit = kind == 0 && deal ? deal->GetVolUnit(0, 0) : 1;
  m_symbol = s;
  m_orders.clear();
  m_limits[0] = m_limits[1] = m_limits[2] = 0;
  if (m_ladder) m_ladder->SetSymbol(s, kind, unit > 0 ? unit : 1000);
  Query();
  return TRUE;
}

void CQuickTradeBook::SetLimits(double reference, double up, double down) {
  m_limits[0] = reference;
  m_limits[1] = up;
  m_limits[2] = down;
}

void CQuickTradeBook::SetStatus(const CString& text) {
  m_status = text;
  if (m_onStatus) m_onStatus(text);
}

BOOL CQuickTradeBook::BuildOrder(int side, double price, COrder* order) {
  CDealMgr* deal = DealMgr();
  const int kind = DealKindOf(m_symbol);
  order->TSID = deal ? deal->GetActServiceTSID() : CString();
  order->AccDeal = m_account;
  order->ProdID = m_symbol;
  order->BS = side;
  order->Price = price;
  order->PT = 0;
  order->Cond = 'R';
  order->DealType = kind;
  const OrderPriceLimits limits{m_limits[0], m_limits[1], m_limits[2]};
  const OrderPriceLimits* known = m_limits[1] > 0 || m_limits[2] > 0 ? &limits : nullptr;
  OrderCheck check;
  if (kind == 0) {
    const int unit = deal && deal->GetVolUnit(0, 0) > 0 ? deal->GetVolUnit(0, 0) : 1000;
    order->Vol = m_volume > 0 && m_volume < 1000 ? m_volume * unit : 0;
    check = CheckStockOrderFields(*order, unit, known);
  } else {
    order->Vol = m_volume;
    check = CheckFutOptOrderFields(*order, known);
  }
  if (order->TSID.IsEmpty() && check.ok()) check = OrderCheck{OrderField::Account, OrderEntryString(kStrNeedAccount)};
  if (!check.ok()) {
    SetStatus(check.Text());
    return FALSE;
  }
  return TRUE;
}

BOOL CQuickTradeBook::PlaceOrder(int side, int priceType, double price) {
  CDealMgr* deal = DealMgr();
  COrder order;
  if (!deal || priceType != 0 || !BuildOrder(side, price, &order)) return FALSE;
  int out = 0;
  // The deal manager weighs the order against the safety guards and asks the user first, unless
  // the user's setting sends without the order form.
  CPtrArray one;
  one.Add(&order);
  const BOOL sent = deal->SendOrder(&one, AUTH_NEW, &out, m_confirmOwner, m_noConfirm);
  GoxMainLog()(sent ? GOXLOG_INFO : GOXLOG_ERROR)
      .Write("CQuickTradeBook::PlaceOrder()--%s %c %s %s", sent ? "Sent" : "Not sent", side, order.ProdID.GetString(),
             FormatOrderPrice(price).GetString());
  if (!sent) {
    SetStatus(order.StatusText);
    return FALSE;
  }
  SetStatus(order.OrderNo);
  // Shown at its price at once; the day's orders that follow give its state.
  order.RemainVol = order.Vol;
  m_orders.push_back(order);
  if (m_ladder) m_ladder->SetOrders(m_orders);
  Query();
  return TRUE;
}

BOOL CQuickTradeBook::CancelPriceOrders(double price, int side) {
  CDealMgr* deal = DealMgr();
  if (!deal) return FALSE;
  CPtrArray batch;
  std::vector<COrder> cancels;
  for (const COrder& o : m_orders)
    if (o.BS == side && o.RemainVol > 0 && o.ProdID == m_symbol && !o.OrderNo.IsEmpty() &&
        std::llround(o.Price * 100) == std::llround(price * 100))
      cancels.push_back(o);
  if (cancels.empty()) return FALSE;
  for (COrder& o : cancels) batch.Add(&o);
  const BOOL sent = deal->SendOrder(&batch, AUTH_CANCEL, nullptr, m_confirmOwner, m_noConfirm);
  GoxMainLog()(sent ? GOXLOG_INFO : GOXLOG_ERROR)
      .Write("CQuickTradeBook::CancelPriceOrders()--%s %c %s", sent ? "Cancelled" : "Not cancelled", side,
             FormatOrderPrice(price).GetString());
  SetStatus(sent ? cancels.front().OrderNo : cancels.front().StatusText);
  if (sent) Query();
  return sent;
}

void CQuickTradeBook::CancelQuery() {
  if (!m_pending) return;
  if (m_pending->IsRunning()) m_pending->Cancel();
  m_pending->Release();
  m_pending = nullptr;
}

BOOL CQuickTradeBook::Query() {
  CDealMgr* deal = DealMgr();
  if (!deal || !GetSafeHwnd() || m_account.IsEmpty() || m_symbol.IsEmpty()) return FALSE;
  if (m_pending) {
    // One query at a time; one more follows when it ends.
    m_requery = true;
    return TRUE;
  }
  ITSObject* ts = deal->GetTSObject();
  if (!ts) return FALSE;
  YorvP_ACCOUNT_INFO block{};
  BOOL started = FALSE;
  const bool stock = DealKindOf(m_symbol) == 0;
  if (deal->BuildRequestAccInfo(ts, &block, m_account, "", '5')) {
    ITSRequest* request = nullptr;
    const BOOL made = stock ? YorvPRequest_QueryAll(ts, &request, nullptr) : YorvPRequest_TFXQueryAll(ts, &request, nullptr);
    YorvP_NOTIFY notify{GetSafeHwnd(), kMsgQuickOrdersDone, reinterpret_cast<void*>(++m_tag)};
    if (made && request && request->AddAccount(&block) >= 0 && request->Start(&notify) >= 0) {
      m_pending = request;
      request->AddRef();
      started = TRUE;
    }
    if (request) request->Release();
  }
  std::memset(&block, 0, sizeof block);
  ts->Release();
  return started;
}

LRESULT CQuickTradeBook::OnOrdersDone(WPARAM, LPARAM lTag) {
  if (!m_pending || static_cast<uintptr_t>(lTag) != m_tag) return 0;  // a replaced query's answer
  ITSRequest* done = m_pending;
  m_pending = nullptr;
  ITSResult* result = nullptr;
  const bool stock = DealKindOf(m_symbol) == 0;
  if (done->GetResult(&result) && result) {
    CPtrArray records;
    if (result->GetResultCode() == 0 &&
        (stock ? YorvPResult_QueryAll(result, &records) : YorvPResult_TFXQueryAll(result, &records))) {
      std::vector<COrder> orders;
      const CString tsid = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
      for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
        COrder o;
        if (!rec || !(stock ? o.ImportQueryResData(rec) : o.ImportQueryFutOptData(rec))) continue;
        if (o.ProdID != m_symbol) continue;
        // The rows name the customer without the branch: the orders are the queried account's.
        o.AccDeal = m_account;
        o.TSID = tsid;
        orders.push_back(o);
      }
      m_orders = std::move(orders);
      if (m_ladder) m_ladder->SetOrders(m_orders);
    } else {
      // A background refresh never asks the user; the next push or order asks again.
      GoxMainLog()(GOXLOG_ERROR).Write("CQuickTradeBook::OnOrdersDone()--Query failed %d", result->GetResultCode());
    }
    result->Release();
  }
  done->Release();
  if (m_requery) {
    m_requery = false;
    Query();
  }
  return 1;
}

LRESULT CQuickTradeBook::OnTradePush(WPARAM, LPARAM lParam) {
  const auto* r = reinterpret_cast<const YorvNotifyRecord*>(lParam);
  if (!r) return 0;
  const CString account(r->Account, static_cast<int>(strnlen(r->Account, sizeof r->Account)));
  if (account != m_account) return 0;
  Query();
  return 1;
}
