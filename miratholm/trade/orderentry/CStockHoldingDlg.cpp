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
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/records/HKRecords.h"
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
// Odd lots and emerging-board holdings: the symbol and one block of shares.
const ReportColumnDef kShareColumns[] = {
    HCOL(0, 59500, kCentre), HCOL(1, 59510, kRight), HCOL(2, 59511, kRight), HCOL(3, 59512, kRight),
    HCOL(4, 59513, kRight),  HCOL(5, 59514, kRight), HCOL(6, 59506, kRight),
};
// The Hong Kong view: kind, symbol, five quantities and the sellable shares (a link).
const ReportColumnDef kHKColumns[] = {
    HCOL(0, 59520, kRight),  HCOL(1, 59521, kCentre), HCOL(2, 59522, kRight), HCOL(3, 59523, kRight),
    HCOL(4, 59525, kRight),  HCOL(5, 59524, kRight),  HCOL(6, 59526, kRight), HCOL(7, 59527, kRight),
};
#undef HCOL
// The columns shown while not all are: the symbol and each block's start and what is left.
constexpr int kShortColumns[] = {0, 1, 6, 7, 12, 13, 18};
constexpr int kShortShareColumns[] = {0, 1, 6};
// The view menu's items: the stock view, odd lots, the emerging board.
constexpr UINT kViewTexts[3] = {37148, 37146, 37199};

template <size_t N>
bool Among(const int (&set)[N], int i) {
  return std::find(std::begin(set), std::end(set), i) != std::end(set);
}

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
ON_BN_CLICKED(kHoldingViewMenuId, OnViewMenu)
END_MESSAGE_MAP()

CStockHoldingDlg::CStockHoldingDlg() = default;

CStockHoldingDlg::~CStockHoldingDlg() = default;

void CStockHoldingDlg::SetMessageSink(MessageSink sink) { MessageSinkOf() = std::move(sink); }

CAccountPickerWnd::MessageSink& CStockHoldingDlg::Sink() const { return MessageSinkOf(); }

BOOL CStockHoldingDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  m_pOpener = pOwner;
  return CreatePicker(pOwner, ptAt, std::move(taker), OrderEntryString(kStrHoldingTitle), CSize(560, 300), CRect(0, 30, 540, 260));
}

CWnd* CStockHoldingDlg::CreateSideControl(DWORD dwChildStyle) {
  if (!m_viewMenu.Create(TradeString(kViewTexts[0]), dwChildStyle | BS_PUSHBUTTON, CRect(232, 4, 312, 26), this, kHoldingViewMenuId) ||
      !m_columns.Create(OrderEntryString(kStrAllColumns), dwChildStyle | BS_PUSHBUTTON, CRect(316, 4, 396, 26), this, kHoldingColumnsId))
    return nullptr;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_columns.SetFont(font, FALSE);
  return &m_viewMenu;
}

void CStockHoldingDlg::BuildColumns() {
  if (m_nView == 4) {
    BuildReportColumns(m_pReport, kHKColumns, static_cast<int>(sizeof kHKColumns / sizeof kHKColumns[0]));
    ShowAllColumns(m_bShowAll);
    return;
  }
  if (m_nView != 1) {
    BuildReportColumns(m_pReport, kShareColumns, static_cast<int>(sizeof kShareColumns / sizeof kShareColumns[0]));
    CXTPReportColumns* columns = m_pReport->GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i) columns->GetAt(i)->SetVisible(m_nView == 2 ? Among(kShortShareColumns, i) : i == 0);
    ShowAllColumns(m_bShowAll);
    return;
  }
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
  // The odd-lot view keeps its columns, the Hong Kong view shows all but the kind; the flag
  // still counts for the next view.
  if (m_nView == 4)
    for (int i = 0; i < columns->GetCount(); ++i) columns->GetAt(i)->SetVisible(i != 0);
  else if (m_nView != 2)
    for (int i = 0; i < columns->GetCount(); ++i)
      columns->GetAt(i)->SetVisible(bAll || (m_nView == 1 ? Among(kShortColumns, i) : Among(kShortShareColumns, i)));
  if (m_pReport->GetSafeHwnd() != nullptr) {
    m_pReport->Populate();
    m_pReport->AutoFitColumns(TRUE, nullptr);
  }
}

void CStockHoldingDlg::OnViewMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (UINT i = 0; i < 3; ++i) menu.AppendMenu(MF_STRING | (m_nView == static_cast<int>(i + 1) ? MF_CHECKED : 0), i + 1, TradeString(kViewTexts[i]));
  CRect rc;
  m_viewMenu.GetWindowRect(&rc);
  SwitchView(static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rc.left, rc.bottom, this)));
}

BOOL CStockHoldingDlg::SwitchView(int nView) {
  if (m_pReport == nullptr) return FALSE;
  ClearRows();
  if (nView < 1 || nView > 4) return FALSE;
  m_nView = nView;
  if (m_viewMenu.GetSafeHwnd() != nullptr && nView <= 3) m_viewMenu.SetWindowText(TradeString(kViewTexts[nView - 1]));
  if (m_pReport->GetSafeHwnd() != nullptr) BuildColumns();
  BuildRows();
  ShowAnswer();
  return TRUE;
}

int CStockHoldingDlg::AccountKindOf(const CString& strAccount) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return -1;
  int kind = -1;
  for (int i = 0; i < ts->GetAccCount() && kind < 0; ++i) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = -1;
    if (ts->GetAccount(i, &a) && strAccount == a.TradeID) kind = a.Type;
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  return kind;
}

void CStockHoldingDlg::SelectFilledAccount(const std::vector<int>& kinds) {
  if (kinds.empty()) return;
  const int wanted = kinds.front() == 1 || kinds.front() == 3 ? kinds.front() : -1;
  for (size_t i = 0; i < kinds.size() && wanted >= 0; ++i)
    if (kinds[i] == wanted) {
      GetAccountCombo().SetCurSel(static_cast<int>(i));
      break;
    }
  // A Hong Kong account has no views and no column choice; with no account chosen the views
  // stay offered.
  if (m_viewMenu.GetSafeHwnd() != nullptr) m_viewMenu.ShowWindow(wanted == 3 ? SW_HIDE : SW_SHOW);
  if (m_columns.GetSafeHwnd() != nullptr && wanted >= 0) m_columns.ShowWindow(wanted == 3 ? SW_HIDE : SW_SHOW);
}

void CStockHoldingDlg::FollowAccountKind(const CString& strAccount) {
  const BOOL foreign = AccountKindOf(strAccount) == 3;
  if (foreign == (m_nView == 4)) return;
  ClearRows();
  m_nView = foreign ? 4 : 1;
  for (CButton* b : {&m_viewMenu, &m_columns})
    if (b->GetSafeHwnd() != nullptr) b->ShowWindow(foreign ? SW_HIDE : SW_SHOW);
  if (m_viewMenu.GetSafeHwnd() != nullptr && !foreign) m_viewMenu.SetWindowText(TradeString(kViewTexts[0]));
  if (m_pReport != nullptr && m_pReport->GetSafeHwnd() != nullptr) BuildColumns();
}

BOOL CStockHoldingDlg::StartRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The holdings of the trade day of the account's market.
  ITSParam* param = MakeQueryParam(m_nView == 4 ? 3 : 1, {});
  if (param == nullptr) return FALSE;
  const BOOL ok = m_nView == 4 ? YorvPRequest_HKQueryHolding(pObject, ppRequest, param)
                               : YorvPRequest_QueryHolding(pObject, ppRequest, param);
  param->Release();
  return ok;
}

void CStockHoldingDlg::BeforeQuery(BOOL bUser, const CString& strAccount) {
  m_holdings.clear();
  FollowAccountKind(strAccount);
  if (m_nView == 4) return;
  // The user's query asks the brokerage again what the account may day-trade.
  // Asked before the holdings, so the rows are built from a kept list.
  if (CDealMgr* deal = DealMgr()) {
    if (bUser) deal->ForgetHedgeRights(strAccount);
    deal->LoadHedgeRights(strAccount);
  }
}

void CStockHoldingDlg::ReadAnswer(ITSResult* pResult, const CString& strAccount) {
  m_holdings.clear();
  CPtrArray records;
  const BOOL hk = m_nView == 4;
  if (pResult->GetResultCode() != 0 ||
      !(hk ? YorvPResult_HKQueryHolding(pResult, &records) : YorvPResult_QueryHolding(pResult, &records)))
    return;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto order = std::make_shared<COrder>();
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    if (!(hk ? order->ImportHKHoldingRec(rec) : order->ImportStockHoldingRec(rec))) continue;
    if (hk) order->DealType = 4;
    order->AccDeal = strAccount;
    if (order->TSID.IsEmpty() && DealMgr() != nullptr) order->TSID = DealMgr()->GetActServiceTSID();
    m_holdings.push_back(std::move(order));
  }
  BuildRows();
}

void CStockHoldingDlg::BuildRows() {
  if (m_pReport == nullptr) return;
  CDealMgr* deal = DealMgr();
  for (const std::shared_ptr<COrder>& h : m_holdings) {
    const int* q = h->QtyAry;
    if (m_nView == 4) {
      if (h->DealType == 4) m_pReport->AddRecord(new CModeViewHKStockHoldingRec(h));
    } else if (h->DealType == 4) {
      continue;  // a foreign holding is the Hong Kong view's
    } else if (m_nView == 3) {
      if (h->TT == 9) m_pReport->AddRecord(new CModeViewStockHoldingTT9Rec(h));
    } else if (h->TT == 9) {
      continue;  // emerging-board holdings are the third view's
    } else if (m_nView == 2) {
      if (std::any_of(q + 18, q + 24, [](int v) { return v > 0; })) m_pReport->AddRecord(new CModeViewStockHoldingTT1Rec(h));
    } else {
      const int right = deal != nullptr ? deal->CanHedge(h->ProdID, h->AccDeal, 0) : 0;
      m_pReport->AddRecord(new CModeViewStockHoldingTT3Rec(h, right != 0, right == 1));
    }
  }
}

int CStockHoldingDlg::DayStartToSell(const int* q, int nHedgeRight) {
  if (nHedgeRight == 0) return std::max(0, q[0] - q[4]);
  return std::max(0, q[4] < q[3] ? q[0] : q[3] + q[0] - q[4]);
}

int CStockHoldingDlg::BoughtToSell(const int* q) { return std::max(0, q[4] < q[0] ? q[3] : q[3] + q[0] - q[4]); }

BOOL CStockHoldingDlg::OrderFromCell(int nRow, int nColumn) {
  if (m_pReport == nullptr || nRow < 0 || nRow >= GetRowCount()) return FALSE;
  auto* rec = dynamic_cast<CStockTradeRec*>(m_pReport->GetRecords()->GetAt(nRow));
  if (rec == nullptr || rec->GetOrder() == nullptr) return FALSE;
  COrder order(*rec->GetOrder());
  if (m_nView == 4) return OrderFromHKCell(order, nColumn);
  const int* q = order.QtyAry;
  int side = 0, tt = 0, ot = 0, shares = 0;
  bool inLots = true;
  if (m_nView == 2 || m_nView == 3) {
    // The odd shares held at the day's start sell as an odd-lot order; an emerging-board
    // holding's day's-start shares as an order of that board.
    if (nColumn != 1) return FALSE;
    side = 'S', tt = m_nView == 2 ? 1 : 9, shares = m_nView == 2 ? q[21] : q[0], inLots = false;
  } else {
    CDealMgr* deal = DealMgr();
    const int right = deal != nullptr ? deal->CanHedge(order.ProdID, order.AccDeal, 0) : 0;
    // By the column (q0 the day's start, q3 bought today, q4 working sells): the day's start,
    // less the working sells beyond today's buys where the account may day-trade, else less all
    // of them; today's buys, less the working sells beyond the day's start; the shares sold
    // first bought back; the margin block's to sell, the short block's to buy back (order types
    // 3 margin, 4 short). A sale never offers more than the sellable q6 the books report: the
    // shares sold today from the day's start are gone.
    switch (nColumn) {
      case 1:
        side = 'S', shares = std::min(DayStartToSell(q, right), q[6]);
        break;
      case 3:
        if (right == 0) return FALSE;
        side = 'S', shares = std::min(BoughtToSell(q), q[6]);
        break;
      case 5:
        if (right != 1) return FALSE;
        side = 'B', shares = std::max(0, HoldingLots(&order, q[5]) - HoldingLots(&order, q[2])) * HoldingLotUnit(&order);
        break;
      case 7: side = 'S', ot = 3, shares = q[7] - q[11]; break;
      case 12: side = 'S', ot = 4, shares = q[8]; break;
      case 13: side = 'B', ot = 4, shares = q[14] - q[16]; break;
      case 18: side = 'B', ot = 3, shares = q[15]; break;
      default: return FALSE;
    }
  }
  order.BS = side;
  order.TT = tt;
  order.OT = ot;
  order.PT = 0;
  shares = std::max(0, shares);
  order.Vol = inLots ? HoldingLots(&order, shares) * HoldingLotUnit(&order) : shares;
  if (side == 'S' && order.Vol <= 0) return FALSE;  // nothing left to sell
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

BOOL CStockHoldingDlg::OrderFromHKCell(COrder& order, int nColumn) {
  // Only the sellable shares make an order: the position and today's bought shares less those
  // sold, at the price fitting a sell.
  if (nColumn != 7) return FALSE;
  const int* q = order.QtyAry;
  order.BS = 'S';
  order.PT = 0;
  order.Vol = std::max(0, q[5] + q[1] - q[4]);
  if (order.Vol <= 0) return FALSE;  // nothing left to sell
  if (CStockMgr2* stocks = StockMgr()) {
    const CString id = order.ProdID + ".hk";
    if (CStockKey* key = stocks->AddPoolStockKey(id, 0)) {
      order.Price = FitPrice(key, 'S');
      stocks->DelPoolStockKey(id);
    }
  }
  // A Hong Kong sell belongs in the Hong Kong form of the bar the picker was opened from; a
  // picker outside a bar hands it to its taker.
  for (CWnd* w = m_pOpener; w != nullptr && w->GetSafeHwnd() != nullptr; w = w->GetParent())
    if (auto* bar = dynamic_cast<CTradeBar*>(w)) {
      bar->ChangeTrade(6, FALSE);
      CTradeBarHK* hk = bar->GetActiveHKDlg();
      return hk != nullptr && hk->LoadOrder(1, &order);
    }
  if (m_taker) m_taker(&order);
  return TRUE;
}
