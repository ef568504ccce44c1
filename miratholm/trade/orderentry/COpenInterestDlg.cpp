#include "miratholm/trade/orderentry/COpenInterestDlg.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(COpenInterestDlg, CWnd)

namespace {

COpenInterestDlg::MessageSink& Sink() {
  static COpenInterestDlg::MessageSink sink;
  return sink;
}

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define OICOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
const ReportColumnDef kColumns[] = {
    OICOL(0, 59550, kLeft),  OICOL(1, 59551, kCentre), OICOL(2, 59553, kRight),
    OICOL(3, 59554, kRight), OICOL(4, 59555, kRight),  OICOL(5, 59556, kLeft),
};
#undef OICOL

// A price of the contract's quote: one of fields, the first above 0; kNoPriceValue without.
double QuotePrice(const CString& contract, std::initializer_list<int> fields) {
  CStockMgr2* stocks = StockMgr();
  const CString id = FutOptQuoteId(contract);
  if (stocks == nullptr || id.IsEmpty()) return kNoPriceValue;
  CStockKey* key = stocks->AddPoolStockKey(id, 0);
  if (key == nullptr) return kNoPriceValue;
  key->UpdateQuote();
  double price = kNoPriceValue;
  CString text;
  for (int field : fields) {
    const double v = key->GetDoubleFieldString(field, text);
    if (v > 0 && v < 1e9) {
      price = v;
      break;
    }
  }
  stocks->DelPoolStockKey(id);
  return price;
}

}  // namespace

double FutOptCurrentPrice(const CString& strContract) { return QuotePrice(strContract, {SF_PRICE, SF_REFERENCE}); }

BEGIN_MESSAGE_MAP(COpenInterestDlg, CWnd)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_TIMER()
ON_BN_CLICKED(kOIQueryId, OnQueryButton)
ON_CBN_SELCHANGE(kOIAccountId, OnAccountChanged)
ON_CBN_SELCHANGE(kOITypeId, OnKindChanged)
ON_MESSAGE(0x539, OnRequestDone)
END_MESSAGE_MAP()

COpenInterestDlg::COpenInterestDlg() = default;

COpenInterestDlg::~COpenInterestDlg() {
  ReleasePending();
  delete m_pReport;
}

void COpenInterestDlg::SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

int COpenInterestDlg::ShowMessage(const CString& strText) {
  if (Sink()) return Sink()(this, strText, 0);
  return ::MessageBoxA(GetSafeHwnd(), strText, "", MB_OK | MB_ICONEXCLAMATION);
}

BOOL COpenInterestDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  m_taker = std::move(taker);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls, OrderEntryString(kStrPositionsTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                CRect(ptAt, CSize(520, 260)), pOwner, 0))
    return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (!m_account.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(4, 4, 164, 164), this, kOIAccountId) ||
      !m_query.Create(TradeString(kStrQuery), child | BS_PUSHBUTTON, CRect(168, 4, 228, 26), this, kOIQueryId) ||
      !m_type.Create(child | CBS_DROPDOWNLIST, CRect(232, 4, 312, 104), this, kOITypeId))
    return FALSE;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)))
    for (CWnd* w : {static_cast<CWnd*>(&m_account), static_cast<CWnd*>(&m_query), static_cast<CWnd*>(&m_type)})
      w->SetFont(font, FALSE);
  for (UINT id : {kStrPositionsAll, kStrFutures, kStrOptions}) m_type.AddString(OrderEntryString(id));
  m_type.SetCurSel(0);
  m_pReport = new CLombReportCtrl;
  if (!m_pReport->CreateControl(this, kOIReportId, CRect(0, 30, 500, 220), 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_BORDER))
    return FALSE;
  BuildReportColumns(m_pReport, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]));
  FillAccounts();
  CRect rc;
  GetClientRect(&rc);
  OnSize(0, rc.Width(), rc.Height());
  // The gains follow the quotes.
  SetTimer(kOIQuoteTimer, 1000, nullptr);
  return TRUE;
}

void COpenInterestDlg::OnDestroy() {
  KillTimer(kOIQuoteTimer);
  ReleasePending();
  if (m_pReport != nullptr && m_pReport->GetSafeHwnd() != nullptr) {
    ClearRows();
    m_pReport->DestroyWindow();
  }
  CWnd::OnDestroy();
}

void COpenInterestDlg::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pReport == nullptr || m_pReport->GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0) return;
  m_pReport->MoveWindow(0, 30, cx, std::max(0, cy - 30));
}

void COpenInterestDlg::OnTimer(UINT_PTR nId) {
  if (nId == kOIQuoteTimer) RefreshGains();
}

void COpenInterestDlg::FillAccounts() {
  m_account.ResetContent();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = -1;
    // Futures and options accounts only.
    if (ts->GetAccount(i, &a) && (a.Type == 0 || a.Type == 2)) m_account.AddString(a.TradeID);
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  if (m_account.GetCount() > 0) m_account.SetCurSel(0);
}

BOOL COpenInterestDlg::SelectAccount(const CString& strAccount) {
  const int at = strAccount.IsEmpty() ? -1 : m_account.FindStringExact(-1, strAccount);
  if (at >= 0) m_account.SetCurSel(at);
  return Query(FALSE);
}

int COpenInterestDlg::GetRowCount() const {
  return m_pReport != nullptr && m_pReport->GetRecords() != nullptr ? m_pReport->GetRecords()->GetCount() : 0;
}

void COpenInterestDlg::ReleasePending() {
  if (m_pPending == nullptr) return;
  m_pPending->Cancel();
  m_pPending->Release();
  m_pPending = nullptr;
}

void COpenInterestDlg::ClearRows() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  m_pReport->GetRecords()->RemoveAll();
  if (m_pReport->GetSafeHwnd() != nullptr) m_pReport->Populate();
}

BOOL COpenInterestDlg::Query(BOOL bUser) {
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
  ReleasePending();
  ClearRows();
  CString account;
  m_account.GetLBText(sel, account);
  ITSRequest* request = nullptr;
  YorvP_ACCOUNT_INFO block{};
  BOOL ok = YorvPRequest_TFXQueryOI(ts, &request, nullptr) && request != nullptr &&
            deal->BuildRequestAccInfo(ts, &block, account, "", '5') != 0 && request->AddAccount(&block) >= 0;
  std::memset(&block, 0, sizeof block);
  if (ok) {
    YorvP_NOTIFY notify{GetSafeHwnd(), 0x539, this};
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

LRESULT COpenInterestDlg::OnRequestDone(WPARAM, LPARAM lParam) {
  if (reinterpret_cast<COpenInterestDlg*>(lParam) != this || m_pPending == nullptr) return 1;
  if (m_query.GetSafeHwnd() != nullptr) m_query.EnableWindow(TRUE);
  ITSResult* result = nullptr;
  if (!m_pPending->GetResult(&result) || result == nullptr) return 1;
  ClearRows();
  CPtrArray records;
  if (result->GetResultCode() == 0 && YorvPResult_TFXQueryOI(result, &records)) {
    CString account;
    if (m_account.GetCurSel() >= 0) m_account.GetLBText(m_account.GetCurSel(), account);
    std::vector<COrder>& positions = m_positions;
    positions.clear();
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      COrder order;
      // A record the trade API cannot read is dropped.
      if (!order.ImportFutOptQueryOIData(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
      order.AccDeal = account;
      order.AccUI = account;
      if (order.TSID.IsEmpty() && DealMgr() != nullptr) order.TSID = DealMgr()->GetActServiceTSID();
      positions.push_back(order);
    }
  } else {
    m_positions.clear();
  }
  result->Release();
  m_pPending->Release();
  m_pPending = nullptr;
  ShowPositions();
  return 1;
}

void COpenInterestDlg::ShowPositions() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  ClearRows();
  std::vector<COrder> kept;
  for (const COrder& p : m_positions)
    if (m_nKind == 0 || p.DealType == m_nKind) kept.push_back(p);
  for (const COrder& p : MergeOpenInterest(kept))
    if (p.Vol >= 1) m_pReport->AddRecord(new CModeViewFutOptOIRec(p, OpenInterestGain(p, FutOptCurrentPrice(p.ProdID))));
  m_pReport->Populate();
  m_pReport->AutoFitColumns(TRUE, nullptr);
}

void COpenInterestDlg::SetKindFilter(int nKind) {
  m_nKind = nKind == 1 || nKind == 2 ? nKind : 0;
  if (m_type.GetSafeHwnd() != nullptr && m_type.GetCurSel() != m_nKind) m_type.SetCurSel(m_nKind);
  ShowPositions();
}

void COpenInterestDlg::RefreshGains() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  BOOL changed = FALSE;
  for (int i = 0; i < GetRowCount(); ++i) {
    auto* rec = dynamic_cast<CModeViewFutOptOIRec*>(m_pReport->GetRecords()->GetAt(i));
    if (rec == nullptr || rec->GetOrder() == nullptr) continue;
    const double gain = OpenInterestGain(*rec->GetOrder(), FutOptCurrentPrice(rec->GetOrder()->ProdID));
    if (gain != rec->GetGain()) {
      rec->SetGain(gain);
      changed = TRUE;
    }
  }
  if (changed && m_pReport->GetSafeHwnd() != nullptr) m_pReport->RedrawControl();
}

BOOL COpenInterestDlg::OrderFromCell(int nRow, int nColumn) {
  if (nColumn != 2 || m_pReport == nullptr || nRow < 0 || nRow >= GetRowCount()) return FALSE;
  auto* rec = dynamic_cast<CStockTradeRec*>(m_pReport->GetRecords()->GetAt(nRow));
  if (rec == nullptr || rec->GetOrder() == nullptr) return FALSE;
  const COrder& position = *rec->GetOrder();
  if (position.DealType != 1 && position.DealType != 2) return FALSE;
  COrder order;
  order.TSID = position.TSID;
  order.AccDeal = position.AccDeal;
  order.AccUI = position.AccUI;
  order.ProdID = position.ProdID;
  order.ProdName = position.ProdName;
  order.DealType = position.DealType;
  // The other side closes the position, at that side's best price (the deal or the reference
  // when the book is empty).
  order.BS = position.BS == 'B' ? 'S' : position.BS == 'S' ? 'B' : 0;
  order.Vol = position.Vol;
  order.PT = 0;
  order.Cond = 'R';
  order.Offset = 1;
  const double price = QuotePrice(order.ProdID, {order.BS == 'S' ? SF_BID : SF_ASK, SF_PRICE, SF_REFERENCE});
  order.Price = price > 0 ? price : 0;
  if (m_taker) m_taker(&order);
  return TRUE;
}

BOOL COpenInterestDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kOIReportId && hdr->code == XTP_NM_REPORT_HYPERLINK) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    if (nm->pRow != nullptr && nm->pColumn != nullptr && nm->nHyperlink >= 0 && nm->pRow->GetRecord() != nullptr)
      OrderFromCell(nm->pRow->GetRecord()->GetIndex(), nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}
