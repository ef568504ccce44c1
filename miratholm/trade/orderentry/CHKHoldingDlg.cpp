#include "miratholm/trade/orderentry/CHKHoldingDlg.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CHKHoldingRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CHKHoldingDlg, CAccountPickerWnd)

namespace {

CAccountPickerWnd::MessageSink& MessageSinkOf() {
  static CAccountPickerWnd::MessageSink sink;
  return sink;
}

constexpr UINT kMarketCaption = 64532;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define HCOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
const ReportColumnDef kColumns[] = {
    HCOL(0, kMarketCaption, kCentre),          HCOL(1, kStrFieldSymbol, kCentre),
    HCOL(2, kStrHKColPrevious, kRight),        HCOL(3, kStrHKColPrevious + 1, kRight),
    HCOL(4, kStrHKColPrevious + 2, kRight),    HCOL(5, kStrHKColPrevious + 3, kRight),
    HCOL(6, kStrHKColPrevious + 4, kRight),    HCOL(7, kStrHKColPrevious + 5, kRight),
};
#undef HCOL

CReportRecordItemNumber* SharesCell(int shares, BOOL bLink) {
  auto* cell = new CReportRecordItemNumber(static_cast<double>(shares), -1, "", "", 0);
  if (bLink) cell->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, cell->GetCaption(nullptr).GetLength())));
  cell->SetBlankWhenZero(TRUE);
  return cell;
}

}  // namespace

// The holding's quantities as the trade API imports them: q[0] the previous holding, q[2] sold
// today, q[3] bought today, q[4] held back, q[5] the position; Vol2 the shares offered in
// working sells.
int CHKHoldingRec::SellableShares(const COrder& h) { return h.QtyAry[0] + h.QtyAry[3] - h.QtyAry[4] - h.Vol2; }

CHKHoldingRec::CHKHoldingRec(const COrder& holding) {
  auto* order = new COrder(holding);
  const int* q = order->QtyAry;
  AddItem(new CXTPReportRecordItemText(OrderEntryString(64534)));
  AddItem(new CReportRecordItemProdID(order->FormatSymbolString(1), ""));
  AddItem(SharesCell(q[0], TRUE));
  AddItem(SharesCell(q[2], FALSE));
  AddItem(SharesCell(q[4], FALSE));
  AddItem(SharesCell(q[3], TRUE));
  AddItem(SharesCell(q[5], FALSE));
  AddItem(SharesCell(SellableShares(*order), TRUE));
  SetOrder(order);
}

CHKHoldingDlg::CHKHoldingDlg() = default;

CHKHoldingDlg::~CHKHoldingDlg() = default;

void CHKHoldingDlg::SetMessageSink(MessageSink sink) { MessageSinkOf() = std::move(sink); }

CAccountPickerWnd::MessageSink& CHKHoldingDlg::Sink() const { return MessageSinkOf(); }

BOOL CHKHoldingDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  return CreatePicker(pOwner, ptAt, std::move(taker), OrderEntryString(kStrHKHoldingTitle), CSize(560, 300), CRect(0, 30, 540, 260));
}

CWnd* CHKHoldingDlg::CreateSideControl(DWORD dwChildStyle) {
  return m_note.Create("", (dwChildStyle & ~WS_TABSTOP) | SS_LEFT, CRect(232, 8, 312, 26), this, 741) ? &m_note : nullptr;
}

void CHKHoldingDlg::BuildColumns() {
  BuildReportColumns(m_pReport, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]));
}

bool CHKHoldingDlg::ListsAccountType(int nType) const {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  const bool foreign = ServiceHasForeignAccount(ts);
  if (ts != nullptr) ts->Release();
  return TradesHongKong(nType, foreign);
}

BOOL CHKHoldingDlg::StartRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_HKQueryHolding(pObject, ppRequest, nullptr);
}

void CHKHoldingDlg::ReadAnswer(ITSResult* pResult, const CString& strAccount) {
  CPtrArray records;
  if (pResult->GetResultCode() != 0 || !YorvPResult_HKQueryHolding(pResult, &records)) return;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    COrder holding;
    if (!holding.ImportHKHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    holding.AccDeal = strAccount;
    holding.AccUI = strAccount;
    if (holding.TSID.IsEmpty() && DealMgr() != nullptr) holding.TSID = DealMgr()->GetActServiceTSID();
    const int* q = holding.QtyAry;
    // A holding with nothing held, bought or to sell is no row.
    if (q[0] <= 0 && q[3] <= 0 && CHKHoldingRec::SellableShares(holding) <= 0) continue;
    m_pReport->AddRecord(new CHKHoldingRec(holding));
  }
}

BOOL CHKHoldingDlg::OrderFromCell(int nRow, int nColumn) {
  if (m_pReport == nullptr || nRow < 0 || nRow >= GetRowCount()) return FALSE;
  auto* rec = dynamic_cast<CStockTradeRec*>(m_pReport->GetRecords()->GetAt(nRow));
  if (rec == nullptr || rec->GetOrder() == nullptr) return FALSE;
  COrder order(*rec->GetOrder());
  const int* q = order.QtyAry;
  int shares = 0;
  switch (nColumn) {
    case 2: shares = q[0]; break;
    case 5: shares = q[3]; break;
    case 7: shares = CHKHoldingRec::SellableShares(order); break;
    default: return FALSE;
  }
  // Whole board lots only: the exchange takes no odd lots here.
  const int lot = std::max(1, CViewTrade::HKLotShares(order.ProdID));
  order.Vol = std::max(0, shares) / lot * lot;
  // Less than a lot to sell makes no order.
  if (order.Vol <= 0) return FALSE;
  order.BS = 'S';
  order.TT = 0;
  order.OT = kHKOrderEnhancedLimit;
  order.PT = 0;
  order.Price = 0;
  if (CStockMgr2* stocks = StockMgr()) {
    const CString id = order.ProdID + ".hk";
    if (CStockKey* key = stocks->AddPoolStockKey(id, 0)) {
      key->UpdateQuote();
      CString text;
      for (int field : {SF_BID, SF_PRICE, SF_REFERENCE}) {
        const double v = key->GetDoubleFieldString(field, text);
        if (v > 0 && v < 1e7) {
          order.Price = v;
          break;
        }
      }
      stocks->DelPoolStockKey(id);
    }
  }
  // Without a quote the holding's previous close stands in.
  if (!(order.Price > 0) && order.RTPrice > 0) order.Price = order.RTPrice;
  if (m_taker) m_taker(&order);
  return TRUE;
}
