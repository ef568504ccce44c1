#include "miratholm/trade/quick/CQuickTradeBook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/quick/QTProductPanel.h"
#include "miratholm/trade/quick/QuickPushFilter.h"

namespace {

// The ladder trades board lots: the day's odd-lot orders (trade types 1 and 11) are not its
// orders, and neither they nor the after-hours ones (2) are cancelled from it.
bool IsOddLotType(int tt) { return tt == 1 || tt == 11; }
bool IsLadderCancellable(const COrder& o) { return !IsOddLotType(o.TT) && o.TT != 2; }

// A day's stock order tells its quantity as it stands after its cancels, not the cancels
// themselves: what it lost since it was placed is its cancelled volume.
void TakeStockCancels(COrder* o) {
  if (o->CancelVol == 0 && o->Vol2 >= 0 && o->Vol2 < o->Vol) o->CancelVol = o->Vol - o->Vol2;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQuickTradeBook, CWnd)
  ON_MESSAGE(kMsgQuickRequestDone, OnRequestDone)
  ON_MESSAGE(kMsgQuickRequestResult, OnRequestResult)
  ON_MESSAGE(kMsgQuickTradePush, OnTradePush)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CQuickTradeBook::~CQuickTradeBook() {
  CancelQuery();
  UnscheduleQueries();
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
  m_cancelling.clear();
  m_positions.clear();
  m_holdings = QuickHoldingTotals{};
  m_limits[0] = m_limits[1] = m_limits[2] = 0;
  if (m_ladder) m_ladder->SetSymbol(s, kind, unit > 0 ? unit : 1000);
  OrdersChanged();
  if (m_onPositions) m_onPositions(m_positions);
  RequestRefresh();
  return TRUE;
}

void CQuickTradeBook::ClearSymbol() {
  // An answer still on its way is the old symbol's.
  CancelQuery();
  m_requery = m_requeryPos = false;
  m_symbol.Empty();
  m_orders.clear();
  m_cancelling.clear();
  m_positions.clear();
  m_holdings = QuickHoldingTotals{};
  m_limits[0] = m_limits[1] = m_limits[2] = 0;
  m_priceLadder = StockLadder{};
  if (m_ladder) m_ladder->Reset();
  OrdersChanged();
  if (m_onPositions) m_onPositions(m_positions);
  // Asked again as for any symbol: without one nothing is asked.
  RequestRefresh();
}

void CQuickTradeBook::SetLimits(double reference, double up, double down, const StockLadder& ladder) {
  m_limits[0] = reference;
  m_limits[1] = up;
  m_limits[2] = down;
  m_priceLadder = ladder;
}

void CQuickTradeBook::SetStatus(const CString& text) {
  m_status = text;
  if (m_onStatus) m_onStatus(text);
}

BOOL CQuickTradeBook::BuildOrder(int side, int priceType, double price, COrder* order) {
  CDealMgr* deal = DealMgr();
  const int kind = DealKindOf(m_symbol);
  const bool market = priceType == 1 || priceType == 2 || priceType == 4;
  CString account = m_account, key;
  int volume = m_volume, cond = m_cond, offset = m_offset;
  if (m_filler) {
    COrder filled;
    CString reason;
    if (!m_filler(&filled, &reason)) {
      SetStatus(reason);
      return FALSE;
    }
    // The bar names the product it shows: an order for another than the ladder's is not sent.
    CString symbol = filled.ProdID;
    if (symbol.Trim().CompareNoCase(m_symbol) != 0) {
      SetStatus(OrderEntryString(kStrNeedSymbol));
      return FALSE;
    }
    account = filled.AccDeal;
    key = filled.AccKey;
    volume = filled.Vol;
    cond = filled.Cond == 'I' || filled.Cond == 'F' ? filled.Cond : 'R';
    offset = filled.Offset == 1 || filled.Offset == 3 ? filled.Offset : 0;
  }
  order->TSID = deal ? deal->GetActServiceTSID() : CString();
  order->AccDeal = account;
  order->AccKey = key;
  order->ProdID = m_symbol;
  order->BS = side;
  order->Price = market ? 0 : price;
  order->PT = market ? 4 : 0;
  // A futures or options order at the market cannot rest for the day.
  order->Cond = market && kind != 0 && cond == 'R' ? 'I' : cond;
  order->Offset = kind != 0 ? offset : 0;
  order->DealType = kind;
  const OrderPriceLimits limits{m_limits[0], m_limits[1], m_limits[2], kind == 0 && !market ? StockLadderTick(m_priceLadder, price) : 0};
  const OrderPriceLimits* known = &limits;
  OrderCheck check;
  if (kind == 0) {
    const int unit = deal && deal->GetVolUnit(0, 0) > 0 ? deal->GetVolUnit(0, 0) : 1000;
    order->Vol = volume > 0 && volume < 1000 ? volume * unit : 0;
    check = CheckStockOrderFields(*order, unit, known);
  } else {
    order->Vol = volume;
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
  return PlaceOrders(side, priceType, std::vector<double>{price});
}

BOOL CQuickTradeBook::PlaceOrders(int side, int priceType, const std::vector<double>& prices) {
  m_declined = false;
  CDealMgr* deal = DealMgr();
  if (!deal || prices.empty() || (priceType != 0 && priceType != 1 && priceType != 2 && priceType != 4)) return FALSE;
  std::vector<COrder> orders(prices.size());
  for (size_t i = 0; i < prices.size(); ++i) {
    if (!BuildOrder(side, priceType, prices[i], &orders[i])) {
      // The status says why, and so is the user told.
      if (m_onRefused) m_onRefused(m_status);
      return FALSE;
    }
    // The trade API dates each order by its market's day.
    deal->GetOrderTDate(&orders[i]);
  }
  int out = 0;
  // The deal manager weighs the orders against the safety guards and asks the user first, unless
  // the user's setting sends without the order form.
  CPtrArray batch;
  for (COrder& o : orders) batch.Add(&o);
  GoxMainLog()(64).Write("CQuickTradeWnd4::DoTrade()--QuickTrade SendOrder, bNoConfirm = %d", m_noConfirm ? 1 : 0);
  const BOOL sent = deal->SendOrder(&batch, AUTH_NEW, &out, m_confirmOwner, m_noConfirm);
  for (const COrder& o : orders)
    GoxMainLog()(sent ? GOXLOG_INFO : GOXLOG_ERROR)
        .Write("CQuickTradeBook::PlaceOrders()--%s %c %s %s", sent ? "Sent" : "Not sent", side, o.ProdID.GetString(),
               o.PT == 4 ? "market" : FormatOrderPrice(o.Price).GetString());
  if (!sent) {
    // Refused orders carry their reason; an order form answered No leaves them without one.
    m_declined = std::all_of(orders.begin(), orders.end(), [](const COrder& o) { return o.StatusText.IsEmpty(); });
    SetStatus(orders.front().StatusText);
    return FALSE;
  }
  SetStatus(orders.back().OrderNo);
  // Shown at their prices at once; the day's orders that follow give their state.
  for (COrder& o : orders) {
    o.RemainVol = o.Vol;
    // Until the service tells its state, an order just placed works and may be cancelled.
    o.Flags |= ORDER_FLAG_CANCELLABLE;
    m_orders.push_back(o);
  }
  OrdersChanged();
  ScheduleOrders();
  return TRUE;
}

BOOL CQuickTradeBook::SendCancels(std::vector<COrder>* cancels, const char* what) {
  CDealMgr* deal = DealMgr();
  if (!deal || cancels->empty()) return FALSE;
  CPtrArray batch;
  for (COrder& o : *cancels) batch.Add(&o);
  GoxMainLog()(64).Write("CQuickTradeWnd4::DoCancel()--QuickTrade Cancel Order, bNoConfirm = %d", m_noConfirm ? 1 : 0);
  const BOOL sent = deal->SendOrder(&batch, AUTH_CANCEL, nullptr, m_confirmOwner, m_noConfirm);
  // A declined or refused cancel leaves the orders cancellable; a sent one does not repeat.
  if (sent) {
    for (const COrder& o : *cancels) m_cancelling.insert(o.OrderNo.GetString());
    // The query running now may have been answered before the cancel: the next one tells.
    m_cancelSeenFrom = m_tag + 1;
  }
  GoxMainLog()(sent ? GOXLOG_INFO : GOXLOG_ERROR)
      .Write("CQuickTradeBook::SendCancels()--%s %d orders %s", sent ? "Cancelled" : "Not cancelled",
             static_cast<int>(cancels->size()), what);
  SetStatus(sent ? cancels->front().OrderNo : cancels->front().StatusText);
  // A refused cancel most often names an order filled or cancelled since the last answer: the
  // day's orders are asked again so its row stops showing it as working.
  ScheduleOrders();
  return sent;
}

BOOL CQuickTradeBook::CancelPriceOrders(double price, int side) {
  std::vector<COrder> cancels;
  // The market price names the orders at the market.
  const bool market = price >= CQTLadderWnd::kMarketPrice;
  for (const COrder& o : m_orders) {
    const bool atPrice = market ? o.PT == 4 || !(o.Price > 0) : std::llround(o.Price * 100) == std::llround(price * 100);
    if (o.BS == side && o.RemainVol > 0 && o.ProdID == m_symbol && !o.OrderNo.IsEmpty() && atPrice &&
        IsLadderCancellable(o) && !m_cancelling.count(o.OrderNo.GetString()))
      cancels.push_back(o);
  }
  return SendCancels(&cancels, market ? "market" : FormatOrderPrice(price).GetString());
}

BOOL CQuickTradeBook::CancelSideOrders(int side) {
  std::vector<COrder> cancels;
  for (const COrder& o : m_orders)
    if ((side == 'N' || o.BS == side) && o.RemainVol > 0 && o.ProdID == m_symbol && !o.OrderNo.IsEmpty() &&
        IsLadderCancellable(o) && !m_cancelling.count(o.OrderNo.GetString()))
      cancels.push_back(o);
  return SendCancels(&cancels, side == 'B' ? "buys" : side == 'S' ? "sells" : "both sides");
}

void CQuickTradeBook::CancelQuery() {
  DropQuery(false);
  DropQuery(true);
}

void CQuickTradeBook::DropQuery(bool positions) {
  if (GetSafeHwnd()) KillTimer(positions ? kTimerPositions : kTimerOrders);
  ITSRequest*& r = positions ? m_pendingPos : m_pending;
  if (!r) return;
  if (r->IsRunning()) r->Cancel();
  r->Release();
  r = nullptr;
}

void CQuickTradeBook::ScheduleOrders() {
  if (!GetSafeHwnd()) return;
  m_scheduled = true;
  SetTimer(kTimerQueryOrders, kQueryScheduleMs, nullptr);
}

void CQuickTradeBook::SchedulePositions() {
  if (!GetSafeHwnd()) return;
  m_scheduledPos = true;
  SetTimer(kTimerQueryPositions, kQueryScheduleMs, nullptr);
}

void CQuickTradeBook::UnscheduleQueries() {
  m_scheduled = m_scheduledPos = false;
  if (!GetSafeHwnd()) return;
  KillTimer(kTimerQueryOrders);
  KillTimer(kTimerQueryPositions);
}

void CQuickTradeBook::RequestRefresh() {
  ScheduleOrders();
  SchedulePositions();
}

int CQuickTradeBook::AccountMarketKind() const {
  // The window's account is that of the bar of its symbol's kind: a stock account (1) for a
  // stock, else a futures and options account (2).
  if (m_account.IsEmpty()) return -1;
  return DealKindOf(m_symbol) == 0 ? 1 : 2;
}

void CQuickTradeBook::OnTimer(UINT_PTR id) {
  if (id == kTimerQueryOrders || id == kTimerQueryPositions) {
    // Killed first: every request made until now is answered by this one query.
    KillTimer(id);
    const bool positions = id == kTimerQueryPositions;
    (positions ? m_scheduledPos : m_scheduled) = false;
    const int market = AccountMarketKind();
    if (market == 1 || market == 2) {
      if (positions) QueryPositions();
      else Query();
    }
    return;
  }
  if (id != kTimerOrders && id != kTimerPositions) {
    CWnd::OnTimer(id);
    return;
  }
  const bool positions = id == kTimerPositions;
  GoxMainLog()(GOXLOG_ERROR).Write("CQuickTradeBook::OnTimer()--%s query not answered in time", positions ? "Positions" : "Orders");
  DropQuery(positions);
  // A late answer finds its query gone; what was asked for meanwhile goes now.
  bool& again = positions ? m_requeryPos : m_requery;
  if (again) {
    again = false;
    if (positions) QueryPositions();
    else Query();
  }
}

void CQuickTradeBook::OrdersChanged() {
  if (m_ladder) m_ladder->SetOrders(m_orders);
  if (m_onOrders) m_onOrders(m_orders);
}

BOOL CQuickTradeBook::QueryPositions() {
  CDealMgr* deal = DealMgr();
  if (!deal || !GetSafeHwnd() || m_account.IsEmpty() || m_symbol.IsEmpty()) return FALSE;
  if (m_pendingPos) {
    m_requeryPos = true;
    return TRUE;
  }
  ITSObject* ts = deal->GetTSObject();
  if (!ts) return FALSE;
  YorvP_ACCOUNT_INFO block{};
  BOOL started = FALSE;
  if (deal->BuildRequestAccInfo(ts, &block, m_account, "", '5')) {
    ITSRequest* request = nullptr;
    const bool stock = DealKindOf(m_symbol) == 0;
    const BOOL made = stock ? YorvPRequest_QueryHolding(ts, &request, nullptr) : YorvPRequest_TFXQueryOI(ts, &request, nullptr);
    const int type = stock ? kQueryStockHoldings : kQueryFutOptPositions;
    YorvP_NOTIFY notify{GetSafeHwnd(), kMsgQuickRequestDone, reinterpret_cast<void*>(static_cast<intptr_t>(type))};
    if (made && request && request->AddAccount(&block) >= 0 && request->Start(&notify) >= 0) {
      m_pendingPos = request;
      m_pendingPosType = type;
      request->AddRef();
      SetTimer(kTimerPositions, kQueryTimeoutMs, nullptr);
      started = TRUE;
    }
    if (request) request->Release();
  }
  std::memset(&block, 0, sizeof block);
  ts->Release();
  return started;
}

LRESULT CQuickTradeBook::OnRequestDone(WPARAM, LPARAM type) {
  if (type < kQueryStockOrders || type > kQueryStockHoldings) return 1;
  const bool positions = type >= kQueryFutOptPositions;
  ITSRequest* request = positions ? m_pendingPos : m_pending;
  // A replaced request's message finds the channel's newer one: that one's time-out stands
  // while it runs, and its own message follows when it is done.
  if (!request || request->IsRunning()) return 1;
  KillTimer(positions ? kTimerPositions : kTimerOrders);
  PostMessage(kMsgQuickRequestResult, 0, type);
  return 1;
}

LRESULT CQuickTradeBook::OnRequestResult(WPARAM, LPARAM type) {
  if (type == kQueryStockOrders || type == kQueryFutOptOrders) return OnOrdersDone(static_cast<int>(type));
  if (type == kQueryFutOptPositions || type == kQueryStockHoldings) return OnPositionsDone(static_cast<int>(type));
  return 1;
}

LRESULT CQuickTradeBook::OnPositionsDone(int type) {
  // The result of the channel's own request (of its type, and done) only.
  if (!m_pendingPos || m_pendingPosType != type || m_pendingPos->IsRunning()) return 1;
  ITSRequest* done = m_pendingPos;
  m_pendingPos = nullptr;
  KillTimer(kTimerPositions);
  ITSResult* result = nullptr;
  const bool stock = DealKindOf(m_symbol) == 0;
  if (done->GetResult(&result) && result) {
    CPtrArray records;
    if (result->GetResultCode() == 0 &&
        (stock ? YorvPResult_QueryHolding(result, &records) : YorvPResult_TFXQueryOI(result, &records))) {
      std::vector<COrder> positions;
      for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        COrder p;
        const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
        if (!rec) continue;
        if (stock) {
          // The answer holds every stock of the account; the service may write the id in
          // another case than the order form.
          if (!p.ImportStockHoldingRec(rec) || p.ProdID.CompareNoCase(m_symbol) != 0) continue;
        } else {
          if (!p.ImportFutOptQueryOIData(rec) || p.ProdID != m_symbol || p.Vol <= 0) continue;
          // A position of the contract alone carries its own price; a combination of two legs
          // is shown as such, not in the contract's long and short totals.
          p.Flags |= p.ProdID2.IsEmpty() ? kQuickPositionPriced : kQuickPositionCombined;
        }
        p.AccDeal = m_account;
        positions.push_back(p);
      }
      m_positions = std::move(positions);
      if (stock) {
        m_holdings = SumQuickHoldings(m_positions);
        if (m_onHoldings) m_onHoldings(m_holdings);
      }
      if (m_onPositions) m_onPositions(m_positions);
    } else {
      GoxMainLog()(GOXLOG_ERROR).Write("CQuickTradeBook::OnPositionsDone()--Query failed %d", result->GetResultCode());
    }
    result->Release();
  }
  done->Release();
  if (m_requeryPos) {
    m_requeryPos = false;
    QueryPositions();
  }
  return 1;
}

QuickHoldingTotals SumQuickHoldings(const std::vector<COrder>& holdings) {
  QuickHoldingTotals t;
  for (const COrder& h : holdings) {
    const int unit = h.GetVolUnit() > 0 ? h.GetVolUnit() : 1;
    // Slot 1 of each group of seven is its position now: cash, margin, short.
    t.cash += h.QtyAry[1] / unit;
    t.margin += h.QtyAry[7 + 1] / unit;
    t.shortSold += h.QtyAry[14 + 1] / unit;
  }
  return t;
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
    const int type = stock ? kQueryStockOrders : kQueryFutOptOrders;
    YorvP_NOTIFY notify{GetSafeHwnd(), kMsgQuickRequestDone, reinterpret_cast<void*>(static_cast<intptr_t>(type))};
    if (made && request && request->AddAccount(&block) >= 0 && request->Start(&notify) >= 0) {
      m_pending = request;
      m_pendingType = type;
      ++m_tag;
      request->AddRef();
      SetTimer(kTimerOrders, kQueryTimeoutMs, nullptr);
      started = TRUE;
    }
    if (request) request->Release();
  }
  std::memset(&block, 0, sizeof block);
  ts->Release();
  return started;
}

LRESULT CQuickTradeBook::OnOrdersDone(int type) {
  // The result of the channel's own request (of its type, and done) only.
  if (!m_pending || m_pendingType != type || m_pending->IsRunning()) return 1;
  const uintptr_t tag = m_tag;
  ITSRequest* done = m_pending;
  m_pending = nullptr;
  KillTimer(kTimerOrders);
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
        if (o.ProdID != m_symbol || (stock && IsOddLotType(o.TT))) continue;
        if (stock) TakeStockCancels(&o);
        // The rows name the customer without the branch: the orders are the queried account's.
        o.AccDeal = m_account;
        o.TSID = tsid;
        orders.push_back(o);
      }
      TakeOrders(std::move(orders));
      if (tag >= m_cancelSeenFrom) m_cancelling.clear();
      OrdersChanged();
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

void CQuickTradeBook::TakeOrders(std::vector<COrder> orders) {
  if (m_trimArmed && !orders.empty()) {
    // From the oldest on, every order that is done goes, up to the first that still works.
    std::vector<const COrder*> byAge;
    for (const COrder& o : orders) byAge.push_back(&o);
    std::stable_sort(byAge.begin(), byAge.end(), [](const COrder* a, const COrder* b) {
      return a->OrderTime != b->OrderTime ? a->OrderTime < b->OrderTime : a->OrderNo < b->OrderNo;
    });
    m_trimmed.clear();
    for (const COrder* o : byAge) {
      if (o->RemainVol > 0 || o->OrderNo.IsEmpty()) break;
      m_trimmed.insert(o->OrderNo.GetString());
    }
    m_trimArmed = false;
  }
  if (!m_trimmed.empty())
    orders.erase(std::remove_if(orders.begin(), orders.end(),
                                [this](const COrder& o) { return m_trimmed.count(o.OrderNo.GetString()) != 0; }),
                 orders.end());
  m_orders = std::move(orders);
}

void CQuickTradeBook::ClearFinishedOrders() {
  m_trimArmed = true;
  ScheduleOrders();
}

void CQuickTradeBook::RequestFullRefresh() {
  m_trimArmed = false;
  m_trimmed.clear();
  RequestRefresh();
}

BOOL CQuickTradeBook::UpdateOneOrder(const CString& orderNo) {
  CDealMgr* deal = DealMgr();
  if (!deal || orderNo.IsEmpty() || m_account.IsEmpty() || m_symbol.IsEmpty()) return FALSE;
  ITSObject* ts = deal->GetTSObject();
  if (!ts) return FALSE;
  const bool stock = DealKindOf(m_symbol) == 0;
  YorvP_ACCOUNT_INFO block{};
  ITSResult* result = nullptr;
  BOOL answered = FALSE;
  // A short wait: the window stands still while the service answers.
  constexpr int kWaitSeconds = 10;
  if (deal->BuildRequestAccInfo(ts, &block, m_account, "", '5')) {
    if (stock) {
      YorvP_QUERYORDERNO_INFO info{};
      info.Flag = 1;
      YorvCopyField(info.OrderNo, sizeof info.OrderNo, orderNo);
      answered = YorvPGet_QueryOrderMatch2(ts, &block, &info, &result, kWaitSeconds);
    } else {
      YorvP_TFX_QUERYORDERNO_INFO info{};
      info.Flag = 1;
      YorvCopyField(info.OrderNo, sizeof info.OrderNo, orderNo);
      answered = YorvPGet_TFXQueryOrderMatch2(ts, &block, &info, &result, kWaitSeconds);
    }
  }
  std::memset(&block, 0, sizeof block);
  ts->Release();
  if (!answered) {
    // The whole day's orders are asked for in its place.
    const char* ask = stock ? "YorvPGet_QueryOrderMatch2" : "YorvPGet_TFXQueryOrderMatch2";
    GoxMainLog()(GOXLOG_ERROR).Write("CQuickTradeWnd::%s() %s fail\n", stock ? "QueryOneStock" : "QueryOneFutopt", ask);
    GoxMainLog()(GOXLOG_ERROR).Write("%s: ID1:%s ID2:%s OrderNo:%s \n", ask, "", "", orderNo.GetString());
  }
  BOOL updated = FALSE;
  if (answered && result && result->GetResultCode() == 0) {
    CPtrArray records;
    if (stock ? YorvPResult_QueryAll(result, &records) : YorvPResult_TFXQueryAll(result, &records)) {
      for (INT_PTR i = 0; i < records.GetSize() && !updated; ++i) {
        const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
        COrder o;
        if (!rec || !(stock ? o.ImportQueryResData(rec) : o.ImportQueryFutOptData(rec)) || o.OrderNo != orderNo) continue;
        updated = TRUE;
        // Another symbol's order, or an odd-lot one, changes nothing here; one cleared away stays
        // away.
        if (o.ProdID != m_symbol || (stock && IsOddLotType(o.TT)) || m_trimmed.count(o.OrderNo.GetString())) break;
        if (stock) TakeStockCancels(&o);
        o.AccDeal = m_account;
        o.TSID = deal->GetActServiceTSID();
        auto same = std::find_if(m_orders.begin(), m_orders.end(), [&](const COrder& x) { return x.OrderNo == orderNo; });
        if (same != m_orders.end()) *same = o;
        else m_orders.push_back(o);
        // The service now tells the order's state after the cancel: done, it is not cancelled again.
        if (o.RemainVol <= 0) m_cancelling.erase(orderNo.GetString());
        OrdersChanged();
      }
    }
  }
  if (result) result->Release();
  if (answered && !updated && !stock) GoxMainLog()(GOXLOG_ERROR).Write("CQuickTradeWnd::QueryOneFutopt() UpdateOneFutopt fail\n");
  return updated;
}

LRESULT CQuickTradeBook::OnTradePush(WPARAM wParam, LPARAM lParam) {
  const auto* r = reinterpret_cast<const YorvNotifyRecord*>(lParam);
  if (!r || m_account.IsEmpty()) return 0;
  const auto field = [](const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); };
  const CString orderNo = field(r->OrderNo, sizeof r->OrderNo);
  const CString stock = field(r->Stock, sizeof r->Stock);
  // The channel's order and fill reports each name one order; the account's type is that of
  // the symbol the report is of (the window's own symbol's when it names none).
  QuickPushRecord push;
  push.tsid = field(r->TSID, sizeof r->TSID);
  push.account = field(r->Account, sizeof r->Account);
  const int accountType = m_symbol.IsEmpty() ? -1 : DealKindOf(m_symbol) == 0 ? 1 : 2;
  push.accountType = stock.IsEmpty() ? accountType : DealKindOf(stock) == 0 ? 1 : 2;
  const int kind = wParam == YORV_NOTIFY_ORDER || wParam == YORV_NOTIFY_FILL ? kPushOneOrder : -1;
  CDealMgr* deal = DealMgr();
  const int decision =
      MatchAccountPush(kind, &push, 7, deal ? deal->GetActServiceTSID() : CString(), m_account, accountType);
  if (decision == kPushIgnore) return 0;
  // Another symbol's report changes neither this symbol's orders nor its holdings.
  if (!stock.IsEmpty() && stock.CompareNoCase(m_symbol) != 0) return 1;
  // The order the push names is asked for alone; without a number, or when that fails, the
  // whole day.
  if (decision != kPushOne || orderNo.IsEmpty() || !UpdateOneOrder(orderNo)) ScheduleOrders();
  // A fill opens or closes positions, an order books shares of a holding.
  SchedulePositions();
  return 1;
}
