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

IMPLEMENT_DYNAMIC(CStockHoldingDlg, CWnd)

namespace {

CStockHoldingDlg::MessageSink& Sink() {
  static CStockHoldingDlg::MessageSink sink;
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

BEGIN_MESSAGE_MAP(CStockHoldingDlg, CWnd)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_BN_CLICKED(kHoldingQueryId, OnQueryButton)
ON_BN_CLICKED(kHoldingColumnsId, OnColumnsButton)
ON_CBN_SELCHANGE(kHoldingAccountId, OnAccountChanged)
ON_MESSAGE(WM_HOLDING_REQUEST_DONE, OnRequestDone)
END_MESSAGE_MAP()

CStockHoldingDlg::CStockHoldingDlg() = default;

CStockHoldingDlg::~CStockHoldingDlg() {
  ReleasePending();
  delete m_pReport;
}

void CStockHoldingDlg::SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

int CStockHoldingDlg::ShowMessage(const CString& strText) {
  if (Sink()) return Sink()(this, strText, 0);
  return ::MessageBoxA(GetSafeHwnd(), strText, "", MB_OK | MB_ICONEXCLAMATION);
}

BOOL CStockHoldingDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  m_taker = std::move(taker);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls, OrderEntryString(kStrHoldingTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                CRect(ptAt, CSize(560, 300)), pOwner, 0))
    return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (!m_account.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(4, 4, 164, 164), this, kHoldingAccountId) ||
      !m_query.Create(TradeString(kStrQuery), child | BS_PUSHBUTTON, CRect(168, 4, 228, 26), this, kHoldingQueryId) ||
      !m_columns.Create(OrderEntryString(kStrAllColumns), child | BS_PUSHBUTTON, CRect(232, 4, 312, 26), this, kHoldingColumnsId))
    return FALSE;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)))
    for (CWnd* w : {static_cast<CWnd*>(&m_account), static_cast<CWnd*>(&m_query), static_cast<CWnd*>(&m_columns)})
      w->SetFont(font, FALSE);
  m_pReport = new CLombReportCtrl;
  if (!m_pReport->CreateControl(this, kHoldingReportId, CRect(0, 30, 540, 260), 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_BORDER))
    return FALSE;
  BuildColumns();
  FillAccounts();
  CRect rc;
  GetClientRect(&rc);
  OnSize(0, rc.Width(), rc.Height());
  return TRUE;
}

void CStockHoldingDlg::PostNcDestroy() {}

void CStockHoldingDlg::OnDestroy() {
  ReleasePending();
  if (m_pReport != nullptr && m_pReport->GetSafeHwnd() != nullptr) {
    ClearRows();
    m_pReport->DestroyWindow();
  }
  CWnd::OnDestroy();
}

void CStockHoldingDlg::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pReport == nullptr || m_pReport->GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0) return;
  m_pReport->MoveWindow(0, 30, cx, std::max(0, cy - 30));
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

void CStockHoldingDlg::FillAccounts() {
  m_account.ResetContent();
  m_accounts.clear();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = -1;
    if (ts->GetAccount(i, &a) && (a.Type == 1 || a.Type == 4)) {
      m_accounts.emplace_back(a.TradeID);
      m_account.AddString(a.TradeID);
    }
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  if (m_account.GetCount() > 0) m_account.SetCurSel(0);
}

BOOL CStockHoldingDlg::SelectAccount(const CString& strAccount) {
  const int at = strAccount.IsEmpty() ? -1 : m_account.FindStringExact(-1, strAccount);
  if (at >= 0) m_account.SetCurSel(at);
  return Query(FALSE);
}

int CStockHoldingDlg::GetRowCount() const {
  return m_pReport != nullptr && m_pReport->GetRecords() != nullptr ? m_pReport->GetRecords()->GetCount() : 0;
}

void CStockHoldingDlg::ReleasePending() {
  if (m_pPending == nullptr) return;
  m_pPending->Cancel();
  m_pPending->Release();
  m_pPending = nullptr;
}

void CStockHoldingDlg::ClearRows() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  m_pReport->GetRecords()->RemoveAll();
  if (m_pReport->GetSafeHwnd() != nullptr) m_pReport->Populate();
}

BOOL CStockHoldingDlg::Query(BOOL bUser) {
  CDealMgr* deal = DealMgr();
  const int sel = m_account.GetSafeHwnd() != nullptr ? m_account.GetCurSel() : -1;
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  int state = 0;
  if (ts != nullptr) ts->GetState(&state);
  if (sel < 0 || ts == nullptr || (state != 2 && state != 3)) {
    if (bUser) {
      const UINT id = ts == nullptr || (state != 2 && state != 3) ? kStrNotConnected : m_account.GetCount() == 0 ? kStrNoAccount : kStrChooseAccount;
      ShowMessage(TradeString(id));
    }
    if (ts != nullptr) ts->Release();
    return FALSE;
  }
  // A new query drops the answer of the one before.
  ReleasePending();
  ClearRows();
  CString account;
  m_account.GetLBText(sel, account);
  ITSRequest* request = nullptr;
  YorvP_ACCOUNT_INFO block{};
  BOOL ok = YorvPRequest_QueryHolding(ts, &request, nullptr) && request != nullptr &&
            deal->BuildRequestAccInfo(ts, &block, account, "", '5') != 0 && request->AddAccount(&block) >= 0;
  std::memset(&block, 0, sizeof block);
  if (ok) {
    YorvP_NOTIFY notify{GetSafeHwnd(), WM_HOLDING_REQUEST_DONE, this};
    ok = request->Start(&notify) >= 0;
  }
  if (ok) {
    m_pPending = request;
    m_query.EnableWindow(FALSE);
  } else if (request != nullptr) {
    request->Release();
  }
  ts->Release();
  return ok;
}

LRESULT CStockHoldingDlg::OnRequestDone(WPARAM, LPARAM lParam) {
  // Only the answer of the query in flight is read; a dropped one's request is gone.
  if (reinterpret_cast<CStockHoldingDlg*>(lParam) != this || m_pPending == nullptr) return 1;
  if (m_query.GetSafeHwnd() != nullptr) m_query.EnableWindow(TRUE);
  ITSResult* result = nullptr;
  if (!m_pPending->GetResult(&result) || result == nullptr) return 1;
  ClearRows();
  CPtrArray records;
  if (result->GetResultCode() == 0 && YorvPResult_QueryHolding(result, &records)) {
    CString account;
    if (m_account.GetCurSel() >= 0) m_account.GetLBText(m_account.GetCurSel(), account);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      auto order = std::make_shared<COrder>();
      if (!order->ImportStockHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
      if (order->TT == 9) continue;  // emerging-market holdings are not this view's
      order->AccDeal = account;
      if (order->TSID.IsEmpty() && DealMgr() != nullptr) order->TSID = DealMgr()->GetActServiceTSID();
      // The trade API tells no day-trade rights here: no holding is offered to sell first.
      m_pReport->AddRecord(new CModeViewStockHoldingTT3Rec(order, FALSE, FALSE));
    }
  }
  result->Release();
  m_pPending->Release();
  m_pPending = nullptr;
  m_pReport->Populate();
  m_pReport->AutoFitColumns(TRUE, nullptr);
  return 1;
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

BOOL CStockHoldingDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kHoldingReportId && hdr->code == XTP_NM_REPORT_HYPERLINK) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    if (nm->pRow != nullptr && nm->pColumn != nullptr && nm->nHyperlink >= 0 && nm->pRow->GetRecord() != nullptr)
      OrderFromCell(nm->pRow->GetRecord()->GetIndex(), nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}
