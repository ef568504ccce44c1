/*
 * Queries the trades of a date range and lists them with running totals. The two pickers are read
 * as YYYYMMDD numbers, which MakeRequest checks and passes as text to the query. ParseResult sorts
 * each record's net amount into one of two totals by its sign and gives the record, as a COrder,
 * to a list row. The totals keep their signs internally, and GetSummaryText alone turns them into
 * the figures shown.
 */
#include "miratholm/trade/view/CViewBookStock.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/COleDateTime.h"

IMPLEMENT_DYNCREATE(CViewBookStock, CViewSummaryListView)

namespace {

// The first of the fifteen columns takes the date from InsertItem; the other fourteen take
// AddOrderItem's texts in order, so the two must change together.
const CViewTitleListView::ListColumn kBookColumns[] = {
    {kStrBookColFirst + 0, 0, 76},   {kStrBookColFirst + 1, 0, 63},  {kStrBookColFirst + 2, 0, 180},
    {kStrBookColFirst + 3, 1, 110},  {kStrBookColFirst + 4, 1, 63},  {kStrBookColFirst + 5, 1, 63},
    {kStrBookColFirst + 6, 1, 63},   {kStrBookColFirst + 7, 1, 63},  {kStrBookColFirst + 8, 1, 90},
    {kStrBookColFirst + 9, 1, 90},   {kStrBookColFirst + 10, 1, 64}, {kStrBookColFirst + 11, 1, 64},
    {kStrBookColFirst + 12, 1, 64},  {kStrBookColFirst + 13, 1, 64}, {kStrBookColFirst + 14, 1, 100},
};

CString GroupedInt(long long value) {
  CString text;
  text.Format("%lld", value);
  return COrderUtil::ConvertNumber(text, -1);
}

// March 5, 2024 becomes 2024 x 10000 + 3 x 100 + 5 = 20240305, so comparing two results as numbers
// compares the dates. A missing picker or one without a time gives 0, which GetDateRange treats as
// no date.
long DateOf(const CDateTimeCtrl& picker) {
  COleDateTime t;
  if (picker.GetSafeHwnd() == nullptr || !picker.GetTime(t)) return 0;
  return static_cast<long>(t.GetYear()) * 10000 + t.GetMonth() * 100 + t.GetDay();
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewBookStock, CViewSummaryListView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CViewBookStock::CViewBookStock() {
  m_bAutoQuery = true;
  SetTitleText(TradeString(kStrTitleStatement));
}

void CViewBookStock::SetTradeType(DWORD dwType) {
  CViewSummaryListView::SetTradeType(dwType);
  SetTitleText(TradeString(kStrTitleStatement));
}

int CViewBookStock::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewSummaryListView::OnCreate(lpcs) == -1) return -1;
  SetupList(kBookColumns, static_cast<int>(sizeof kBookColumns / sizeof kBookColumns[0]));
  // The two pickers follow the account combo; the query button and the labels move right.
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // If either picker fails, -1 makes the creation of the whole view fail.
  if (!m_start.Create(child, CRect(396, 3, 496, 27), this, kStartDateId) ||
      !m_end.Create(child, CRect(502, 3, 602, 27), this, kEndDateId))
    return -1;
  for (CDateTimeCtrl* picker : {&m_start, &m_end}) {
    picker->SetFormat("yyyy/MM/dd");
    // A stock font belongs to the system, so it is not deleted here.
    if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) picker->SetFont(font, FALSE);
  }
  // The pickers span 396 to 602, which is 206 pixels; 6 more keep the same gap as between the two.
  constexpr int kShift = 212;
  for (CWnd* w : {static_cast<CWnd*>(&m_queryButton), static_cast<CWnd*>(&m_accountLabel),
                  static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    // GetWindowRect answers in screen coordinates while MoveWindow expects the parent's, hence the
    // conversion before the shift.
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(kShift, 0);
    w->MoveWindow(rc);
  }
  if (!CreateSummary(3, kStrBookSumFirst, 96, 120)) return -1;
  // The pickers open on the market's day, the day the books date the trades by, not on the
  // machine's date.
  const long today = GetMarketToday();
  SetDateRange(today, today);
  return 0;
}

// The outputs are written only when both dates could be read, and either pointer may be null. The
// order of the dates is not checked here but in MakeRequest.
BOOL CViewBookStock::GetDateRange(long* pStart, long* pEnd) const {
  const long start = DateOf(m_start), end = DateOf(m_end);
  if (start == 0 || end == 0) return FALSE;
  if (pStart != nullptr) *pStart = start;
  if (pEnd != nullptr) *pEnd = end;
  return TRUE;
}

// Takes the numbers apart the way DateOf puts them together: 20240305 / 10000 is 2024, 20240305 /
// 100 % 100 is 3 and 20240305 % 100 is 5.
BOOL CViewBookStock::SetDateRange(long nStart, long nEnd) {
  if (m_start.GetSafeHwnd() == nullptr || m_end.GetSafeHwnd() == nullptr) return FALSE;
  const COleDateTime start(static_cast<int>(nStart / 10000), static_cast<int>(nStart / 100 % 100),
                           static_cast<int>(nStart % 100), 0, 0, 0);
  const COleDateTime end(static_cast<int>(nEnd / 10000), static_cast<int>(nEnd / 100 % 100),
                         static_cast<int>(nEnd % 100), 0, 0, 0);
  // If the start cannot be set, the end picker is left untouched.
  return m_start.SetTime(start) && m_end.SetTime(end);
}

void CViewBookStock::ClearData() {
  CViewSummaryListView::ClearData();
  // Reset before ShowSummary so that it draws zeros, and so that the next answer's sums don't
  // build on the last one's.
  m_nPayable = m_nReceivable = 0;
  ShowSummary();
}

CString CViewBookStock::GetSummaryText(int nValue) const {
  // Payables are summed as negatives, so the net is a plain addition: -300 and 500 show as 300,
  // 500 and 200.
  const long long values[3] = {-m_nPayable, m_nReceivable, m_nPayable + m_nReceivable};
  if (nValue < 0 || nValue >= 3) return CString();
  return GroupedInt(values[nValue]);
}

BOOL CViewBookStock::MakeRequest() {
  long start = 0, end = 0;
  // A range that ends before it starts queries nothing and leaves the rows as they are.
  if (!GetDateRange(&start, &end) || end < start) return FALSE;
  // The dates are captured by value, so the builder does not depend on this function's locals.
  return SendAccountsRequest([start, end](ITSObject* ts, ITSRequest** request) {
    ITSParam* param = YorvPCreateTSParam();
    CString text;
    text.Format("%ld", start);
    param->AddText(text);
    text.Format("%ld", end);
    param->AddText(text);
    const BOOL built = YorvPRequest_QueryTrans(ts, request, param);
    // The parameter object is released whether or not the request was built.
    param->Release();
    return built;
  });
}

int CViewBookStock::ParseResult(ITSResult* pResult) {
  CPtrArray records;
  // An answer that cannot be read leaves the rows and the summary as they were.
  if (pResult == nullptr || !YorvPResult_QueryTrans(pResult, &records)) return 0;
  ReadServerTime(pResult);
  ClearData();
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    if (rec == nullptr) continue;
    auto order = std::make_unique<COrder>();
    // A record that fails to import is dropped before it touches the totals, and the unique_ptr
    // frees its order.
    if (!order->ImportBookStockResData(rec)) continue;
    // Net amounts of -1200, 0 and 800 leave -1200 payable and 800 receivable; the zero falls on
    // the payable side and changes nothing.
    if (order->NetAmt < 1) m_nPayable += order->NetAmt;
    else m_nReceivable += order->NetAmt;
    order->RowIndex = GetRowCount();
    // The row holds the raw pointer after a successful insertion; otherwise the order is freed
    // here.
    if (AddOrderItem(order.get())) order.release();
  }
  return GetRowCount();
}

BOOL CViewBookStock::AddOrderItem(COrder* pOrder) {
  if (pOrder == nullptr || m_list.GetSafeHwnd() == nullptr) return FALSE;
  CString date;
  // An order without a time gets an empty date cell instead of the epoch's date.
  if (pOrder->OrderTime != 0) {
    std::tm local{};
    // The day is that of the machine's time zone.
    localtime_r(&pOrder->OrderTime, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y/%m/%d", &local);
    date = buf;
  }
  const int item = m_list.InsertItem(m_list.GetItemCount(), date);
  if (item < 0) return FALSE;
  CString price, qty, amount2;
  price.Format("%g", pOrder->Price);
  qty.Format("%d", pOrder->Vol);
  amount2.Format("%.02f", pOrder->Amt[1]);
  // The order type reads by the broker's credit mode and carries the side.
  CDealMgr* deal = DealMgr();
  CString texts[14] = {
      pOrder->FormatOTString(deal != nullptr ? deal->GetCreditType() : 0, TRUE, FALSE),
      pOrder->FormatSymbolString(1),
      COrderUtil::ConvertNumber(qty, -1),
      price,
      GroupedInt(static_cast<long long>(pOrder->Amt[0])),  // the fraction dropped
      COrderUtil::ConvertNumber(amount2, -1),
  };
  // Entries 0 to 5 are set above; IntAmt[0] to IntAmt[6] fill 6 to 12 and the net amount takes 13.
  // Entry k lands in column k + 1.
  for (int k = 0; k < 7; ++k) texts[6 + k] = GroupedInt(pOrder->IntAmt[k]);
  texts[13] = GroupedInt(pOrder->NetAmt);
  for (int c = 0; c < 14; ++c) m_list.SetItemText(item, c + 1, texts[c]);
  // The row refers to the order from now on, so the caller may give up ownership only after TRUE.
  m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(pOrder));
  return TRUE;
}
