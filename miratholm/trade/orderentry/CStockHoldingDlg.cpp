#include "miratholm/trade/orderentry/CStockHoldingDlg.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/records/HoldingPickerRecords.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(CStockHoldingDlg, CAccountPickerWnd)

namespace {

CAccountPickerWnd::MessageSink& MessageSinkOf() {
  static CAccountPickerWnd::MessageSink sink;
  return sink;
}

constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define HCOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
// The symbol, then the cash, margin and short blocks: day's start, working buys, bought, working
// sells, sold, and what is left (the short block's last is the shares lent).
const ReportColumnDef kColumns[] = {
    HCOL(0, 59500, kCentre), HCOL(1, 59510, kRight),  HCOL(2, 59511, kRight),  HCOL(3, 59512, kRight),
    HCOL(4, 59513, kRight),  HCOL(5, 59514, kRight),  HCOL(6, 59506, kRight),  HCOL(7, 59510, kRight),
    HCOL(8, 59511, kRight),  HCOL(9, 59512, kRight),  HCOL(10, 59513, kRight), HCOL(11, 59514, kRight),
    HCOL(12, 59506, kRight), HCOL(13, 59510, kRight), HCOL(14, 59511, kRight), HCOL(15, 59512, kRight),
    HCOL(16, 59513, kRight), HCOL(17, 59514, kRight), HCOL(18, 59507, kRight),
};
#undef HCOL
// The columns shown while not all are: the symbol and each block's start and what is left.
constexpr int kShortColumns[] = {0, 1, 6, 7, 12, 13, 18};

// A limit price that fits the side: the best bid for a sell, the best ask for a buy, else the
// last deal, else the reference; 0 when the quote has none.
double FitPrice(CStockKey* key, int side) {
  if (key == nullptr) return 0;
  key->UpdateQuote();
  CString text;
  for (int field : {side == 'S' ? SF_BID : SF_ASK, SF_PRICE, SF_REFERENCE}) {
    const double v = key->GetDoubleFieldString(field, text);
    if (v > 0 && v < 1e9) return v;
  }
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CStockHoldingDlg, CAccountPickerWnd)
ON_BN_CLICKED(kHoldingColumnsId, OnColumnsButton)
END_MESSAGE_MAP()

CStockHoldingDlg::CStockHoldingDlg() = default;

CStockHoldingDlg::~CStockHoldingDlg() = default;

void CStockHoldingDlg::SetMessageSink(MessageSink sink) { MessageSinkOf() = std::move(sink); }

CAccountPickerWnd::MessageSink& CStockHoldingDlg::Sink() const { return MessageSinkOf(); }

BOOL CStockHoldingDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  return CreatePicker(pOwner, ptAt, std::move(taker), OrderEntryString(kStrHoldingTitle), CSize(560, 300), CRect(0, 30, 540, 260));
}

CWnd* CStockHoldingDlg::CreateSideControl(DWORD dwChildStyle) {
  return m_columns.Create(OrderEntryString(kStrAllColumns), dwChildStyle | BS_PUSHBUTTON, CRect(232, 4, 312, 26), this, kHoldingColumnsId)
             ? &m_columns
             : nullptr;
}

void CStockHoldingDlg::BuildColumns() {
  BuildReportColumns(m_pReport, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]));
  // One header line: each block's captions carry the block's name.
  static const UINT kBlocks[3] = {59501, 59502, 59503};
  CXTPReportColumns* columns = m_pReport->GetColumns();
  for (int i = 1; i < columns->GetCount() && i <= 18; ++i) {
    CXTPReportColumn* c = columns->GetAt(i);
    c->SetCaption(TradeString(kBlocks[(i - 1) / 6]) + TradeString(kColumns[i].nCaptionId));
  }
  ShowAllColumns(m_bShowAll);
}

void CStockHoldingDlg::ShowAllColumns(BOOL bAll) {
  m_bShowAll = bAll;
  if (m_pReport == nullptr) return;
  CXTPReportColumns* columns = m_pReport->GetColumns();
  for (int i = 0; i < columns->GetCount(); ++i) {
    const bool shortSet = std::find(std::begin(kShortColumns), std::end(kShortColumns), i) != std::end(kShortColumns);
    columns->GetAt(i)->SetVisible(bAll || shortSet);
  }
  if (m_pReport->GetSafeHwnd() != nullptr) {
    m_pReport->Populate();
    m_pReport->AutoFitColumns(TRUE, nullptr);
  }
}

BOOL CStockHoldingDlg::StartRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_QueryHolding(pObject, ppRequest, nullptr);
}

void CStockHoldingDlg::ReadAnswer(ITSResult* pResult, const CString& strAccount) {
  CPtrArray records;
  if (pResult->GetResultCode() != 0 || !YorvPResult_QueryHolding(pResult, &records)) return;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto order = std::make_shared<COrder>();
    if (!order->ImportStockHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    if (order->TT == 9) continue;  // emerging-market holdings are not this view's
    order->AccDeal = strAccount;
    if (order->TSID.IsEmpty() && DealMgr() != nullptr) order->TSID = DealMgr()->GetActServiceTSID();
    // The trade API tells no day-trade rights here: no holding is offered to sell first.
    m_pReport->AddRecord(new CModeViewStockHoldingTT3Rec(order, FALSE, FALSE));
  }
}

BOOL CStockHoldingDlg::OrderFromCell(int nRow, int nColumn) {
  if (m_pReport == nullptr || nRow < 0 || nRow >= GetRowCount()) return FALSE;
  auto* rec = dynamic_cast<CStockTradeRec*>(m_pReport->GetRecords()->GetAt(nRow));
  if (rec == nullptr || rec->GetOrder() == nullptr) return FALSE;
  COrder order(*rec->GetOrder());
  const int* q = order.QtyAry;
  // By the column: the cash block's day's-start shares not yet offered for sale; the margin
  // block's to sell, the short block's to buy back (order types 3 margin, 4 short).
  int side = 0, ot = 0, shares = 0;
  switch (nColumn) {
    case 1: side = 'S', ot = 0, shares = q[0] - q[4]; break;
    case 7: side = 'S', ot = 3, shares = q[7] - q[11]; break;
    case 12: side = 'S', ot = 4, shares = q[8]; break;
    case 13: side = 'B', ot = 4, shares = q[14] - q[16]; break;
    case 18: side = 'B', ot = 3, shares = q[15]; break;
    default: return FALSE;
  }
  order.BS = side;
  order.TT = 0;
  order.OT = ot;
  order.PT = 0;
  shares = std::max(0, shares);
  order.Vol = HoldingLots(&order, shares) * HoldingLotUnit(&order);
  if (CStockMgr2* stocks = StockMgr()) {
    const CString id = order.ProdID + ".TW";
    if (CStockKey* key = stocks->AddPoolStockKey(id, 0)) {
      order.Price = FitPrice(key, side);
      stocks->DelPoolStockKey(id);
    }
  }
  if (m_taker) m_taker(&order);
  return TRUE;
}
