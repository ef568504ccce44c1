/*
 * Lists an account's Hong Kong stock holdings and turns a click on one of three quantities into a
 * sell order. ReadAnswer makes an order object from each record, adds a row when there is
 * something to show and subscribes to the symbols' quotes through m_pool. OrderFromCell copies a
 * row's order, sets volume and price, using the same pool for the quote, and hands it to the
 * taker. One subscription is held at a time in m_hQuotes; it is replaced with each answer read and
 * dropped when the window goes.
 */
#include "miratholm/trade/orderentry/CHKHoldingDlg.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/HKRecords.h"
#include "miratholm/common/text/DateUtil.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CHKHoldingDlg, CAccountPickerWnd)

BEGIN_MESSAGE_MAP(CHKHoldingDlg, CAccountPickerWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// One sink serves all dialogs of this class. While it is empty, ShowMessage falls back to the
// message box.
CAccountPickerWnd::MessageSink& MessageSinkOf() {
  static CAccountPickerWnd::MessageSink sink;
  return sink;
}

constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
// The first argument is the item index that OrderFromCell receives as nColumn, so renumbering a
// column means changing its switch too.
#define HCOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
// Kind, symbol, previous holding, selling, sold today, bought today, held, to sell.
const ReportColumnDef kColumns[] = {
    HCOL(0, 59520, kCentre), HCOL(1, 59521, kCentre), HCOL(2, 59522, kRight), HCOL(3, 59523, kRight),
    HCOL(4, 59525, kRight),  HCOL(5, 59524, kRight),  HCOL(6, 59526, kRight), HCOL(7, 59527, kRight),
};
#undef HCOL

}  // namespace

// The holding's quantities as the trade API imports them: q[0] the previous holding, q[3]
// bought today, q[4] held back; Vol2 the shares offered in working sells.
int CHKHoldingDlg::SellableShares(const COrder& h) { return h.QtyAry[3] + h.QtyAry[0] - h.QtyAry[4] - h.Vol2; }

// Fills the two derived quantities before a row is made. With q[0] = 1000, q[3] = 200, q[4] = 100
// and Vol2 = 300, q[2] becomes 200 + 1000 - 100 - 300 = 800. The inputs stay untouched, so
// SellableShares can be worked out again later. FALSE means no quantity is above zero and the
// holding gets no row.
BOOL CHKHoldingDlg::PrepareHolding(COrder* pHolding) {
  if (pHolding == nullptr) return FALSE;
  int* q = pHolding->QtyAry;
  q[1] = q[3];
  q[2] = SellableShares(*pHolding);
  return q[0] > 0 || q[1] > 0 || q[2] > 0;
}

CHKHoldingDlg::CHKHoldingDlg() { m_pool.Init("StockMgr2"); }

CHKHoldingDlg::~CHKHoldingDlg() { Unsubscribe(); }

void CHKHoldingDlg::SetMessageSink(MessageSink sink) { MessageSinkOf() = std::move(sink); }

CAccountPickerWnd::MessageSink& CHKHoldingDlg::Sink() const { return MessageSinkOf(); }

BOOL CHKHoldingDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  return CreatePicker(pOwner, ptAt, std::move(taker), OrderEntryString(kStrHKHoldingTitle), CSize(560, 300), CRect(0, 30, 540, 260));
}

// Evaluated anew at each call, so the answer follows the active pane. The cast is there because
// the frame lookup is given a non-const window.
CString CHKHoldingDlg::ServiceTSID() const {
  // The service of the main frame's active trade pane (a pop-up picker's frame is its owner's).
  auto* self = const_cast<CHKHoldingDlg*>(this);
  IDesktopFrame* frame = FindDesktopFrame(self);
  if (frame == nullptr && self->GetSafeHwnd() != nullptr) frame = FindDesktopFrame(self->GetOwner());
  const CString key = frame != nullptr ? frame->GetActiveTradePaneKey() : CString();
  return key.IsEmpty() ? CAccountPickerWnd::ServiceTSID() : key;
}

void CHKHoldingDlg::OnQueryRefused() {
  if (m_account.GetSafeHwnd() != nullptr) m_account.SetFocus();
}

void CHKHoldingDlg::OnDestroy() {
  Unsubscribe();
  CAccountPickerWnd::OnDestroy();
}

// Clearing the handle makes repeated calls harmless; OnDestroy and the destructor both come here.
void CHKHoldingDlg::Unsubscribe() {
  if (m_hQuotes > 0) m_pool.RemoveQuoteListWithData(m_hQuotes);
  m_hQuotes = 0;
  m_strQuoted.Empty();
}

CWnd* CHKHoldingDlg::CreateSideControl(DWORD dwChildStyle) {
  // A text label takes no focus, so the tab stop is removed from the shared style. A null result
  // makes CreatePicker fail.
  return m_note.Create("", (dwChildStyle & ~WS_TABSTOP) | SS_LEFT, CRect(232, 8, 312, 26), this, 741) ? &m_note : nullptr;
}

void CHKHoldingDlg::BuildColumns() {
  BuildReportColumns(m_pReport, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]));
}

// FillAccounts calls this for each account it reads, so the service reference taken here has to be
// released each time.
bool CHKHoldingDlg::ListsAccountType(int nType) const {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(ServiceTSID()) : nullptr;
  const bool foreign = ServiceHasForeignAccount(ts);
  if (ts != nullptr) ts->Release();
  // An account of no particular market trades Hong Kong stocks as well.
  return nType == 0 || TradesHongKong(nType, foreign);
}

int CHKHoldingDlg::QueryTradeDate(const CString& strTSID) {
  CDealMgr* deal = DealMgr();
  Vorn_TDATE date{};
  // Without the login server's trade date, the market's today (the machine's date can lag it).
  if (deal == nullptr || !VornGetTDate(strTSID, deal->ConvertTT2TDateType(100), &date) || date.tDate <= 0)
    return static_cast<int>(GetMarketToday());
  // The server's value is converted in local time to yyyymmdd; if the conversion fails the result
  // is 0.
  std::time_t day = date.tDate;
  std::tm local{};
  if (localtime_r(&day, &local) == nullptr) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

BOOL CHKHoldingDlg::StartRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The holdings of the foreign markets' trade day, and whether the query is automatic.
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  // The day comes from QueryTradeDate, not from the account's trade day that MakeQueryParam uses,
  // so the parameters are put together here.
  param->AddInt(QueryTradeDate(ServiceTSID()));
  param->AddInt(m_bUserQuery ? 0 : 1);
  const BOOL ok = YorvPRequest_HKQueryHolding(pObject, ppRequest, param);
  param->Release();
  return ok;
}

// A failed answer adds no rows but still ends the previous subscription.
void CHKHoldingDlg::ReadAnswer(ITSResult* pResult, const CString& strAccount) {
  CPtrArray records;
  CString symbols;
  if (pResult->GetResultCode() == 0 && YorvPResult_HKQueryHolding(pResult, &records)) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      auto holding = std::make_shared<COrder>();
      if (!holding->ImportHKHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
      holding->AccDeal = strAccount;
      holding->AccUI = strAccount;
      // Filled in before the lookup below, which needs the service's key to find the broker's
      // data.
      if (holding->TSID.IsEmpty()) holding->TSID = ServiceTSID();
      if (const CBrokerServiceInfo* info = GetBrokerServiceInfo(holding->TSID)) {
        info->ResolveExchange(holding.get(), TRUE);
        info->FillCurrencyName(holding.get());
      }
      symbols += HKQuoteId(holding->ProdID) + ",";
      // PrepareHolding has to run first, as it sets quantities in the order the row is built on.
      if (PrepareHolding(holding.get())) m_pReport->AddRecord(new CModeViewHKStockHoldingRec(holding));
    }
  }
  // The rows' quotes stay subscribed while they show; the last answer's go.
  Unsubscribe();
  // Each symbol was added with a comma behind it, so the last one is cut off; with no symbols
  // nothing is subscribed and the handle stays 0.
  symbols.TrimRight(',');
  if (!symbols.IsEmpty()) {
    m_hQuotes = m_pool.AddQuoteListWithData(symbols, 1, 0, 1);
    m_strQuoted = symbols;
  }
}

// "1234" becomes "1234.hk", and an id that already has a dot is left alone. Subscription and
// lookup both use this, so their ids match.
CString CHKHoldingDlg::HKQuoteId(const CString& strSymbol) { return strSymbol.Find('.') >= 0 ? strSymbol : strSymbol + ".hk"; }

BOOL CHKHoldingDlg::OrderFromCell(int nRow, int nColumn) {
  if (m_pReport == nullptr || nRow < 0 || nRow >= GetRowCount()) return FALSE;
  auto* rec = dynamic_cast<CStockTradeRec*>(m_pReport->GetRecords()->GetAt(nRow));
  if (rec == nullptr || rec->GetOrder() == nullptr) return FALSE;
  // Works on a copy, so the volume, side and price set below don't alter the holding shown in the
  // row.
  COrder order(*rec->GetOrder());
  const int* q = order.QtyAry;
  // Previous holding, bought today and to sell can be ordered from; a click on another column
  // makes no order.
  switch (nColumn) {
    case 2: order.Vol = q[0]; break;
    case 5: order.Vol = q[3]; break;
    case 7: order.Vol = SellableShares(order); break;
    default: return FALSE;
  }
  order.BS = 'S';
  order.TT = 0;
  order.OT = kHKOrderEnhancedLimit;
  order.PT = 0;
  // The fitting price of a sell (the bid, else the last deal, else the reference) when the
  // stock has a quote; the holding's own price otherwise.
  const CString id = HKQuoteId(order.ProdID);
  CStockKey* key = m_pool.GetPoolStockKey(id);
  const bool own = key == nullptr;
  // A symbol without a key in the pool gets one for this lookup only. It is removed afterwards
  // only if it was added here, because an existing key may belong to the rows' subscription.
  if (own) key = m_pool.AddPoolStockKey(id);
  if (key != nullptr) {
    key->UpdateQuote();
    CString text;
    for (int field : {SF_BID, SF_PRICE, SF_REFERENCE}) {
      const double v = key->GetDoubleFieldString(field, text);
      // Values of zero or below and those from 1e7 up are passed over. With a bid of 0 and a last
      // deal of 52.5 the price is 52.5; if no field qualifies, the copied price stays.
      if (v > 0 && v < 1e7) {
        order.Price = v;
        break;
      }
    }
    if (own) m_pool.DelPoolStockKey(id);
  }
  // The order lives on this stack frame, so a taker that needs it after returning must make its
  // own copy.
  if (m_taker) m_taker(&order);
  return TRUE;
}
