/*
 * Turns the answer to a fill query into list rows, for a stock or a futures account, and adds up
 * the totals of stock fills. The trade type picks the request, the columns, the parser and the row
 * writer, so these have to agree for each kind. The base's query cycle calls MakeRequest, later
 * ParseResult and then UpdateDisplay, which writes the totals out through GetSummaryText. Parsing
 * clears the old rows and sums first, then hands every COrder that gets a row over to the list as
 * item data.
 */
#include "miratholm/trade/view/CViewMatch.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"

IMPLEMENT_DYNCREATE(CViewMatch, CViewSummaryListView)

namespace {

// Entry 0 is the time that InsertItem writes; entries 1 to 9 take the nine texts of AddOrderItem
// in the same order. A column moved here has to move there too, or values stand under the wrong
// caption. The futures table below pairs with AddFutOptItem in the same way.
const CViewTitleListView::ListColumn kFillColumns[] = {
    {kStrFillColFirst + 0, 0, 130}, {kStrFillColFirst + 1, 0, 43},  {kStrFillColFirst + 2, 0, 63},
    {kStrFillColFirst + 3, 0, 180}, {kStrFillColFirst + 4, 1, 110}, {kStrFillColFirst + 5, 1, 80},
    {kStrFillColFirst + 6, 1, 100}, {kStrFillColFirst + 7, 1, 100}, {kStrFillColFirst + 8, 1, 100},
    {kStrFillColFirst + 9, 0, 63},
};

const CViewTitleListView::ListColumn kFutFillColumns[] = {
    {kStrFutFillColFirst + 0, 0, 76},  {kStrFutFillColFirst + 1, 0, 130}, {kStrFutFillColFirst + 2, 0, 63},
    {kStrFutFillColFirst + 3, 0, 63},  {kStrFutFillColFirst + 4, 0, 180}, {kStrFutFillColFirst + 5, 1, 110},
    {kStrFutFillColFirst + 6, 1, 80},  {kStrFutFillColFirst + 7, 1, 100}, {kStrFutFillColFirst + 8, 1, 100},
    {kStrFutFillColFirst + 9, 0, 63},
};

// The offset's text: new, close, day trade (0, 1, 3).
CString OffsetText(int offset) {
  switch (offset) {
    case 0: return TradeString(37276);
    case 1: return TradeString(37277);
    case 3: return TradeString(37278);
    default: return CString();
  }
}

// "1234567.5" as "1,234,568" and the like: the number grouped by thousands.
CString Grouped(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

double Number(const YorvP_RECORD* rec, int field) {
  const CString text = rec->Field(field);
  return text.IsEmpty() ? 0 : std::atof(text.GetString());
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewMatch, CViewSummaryListView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CViewMatch::CViewMatch() {
  // Makes SetTradeService post a query once the accounts are filled, unless the host holds
  // automatic queries back, and lets a re-query noted during a running query be posted afterwards.
  m_bAutoQuery = true;
  SetTitleText(TradeString(kStrTitleFills));
}

void CViewMatch::SetTradeType(DWORD dwType) {
  // Read before the base takes the new type, since IsFutOpt answers from the view's current one.
  const BOOL wasFutOpt = IsFutOpt();
  CViewSummaryListView::SetTradeType(dwType);
  SetTitleText(TradeString(IsFutOpt() ? kStrTitleFutFills : kStrTitleFills));
  if (wasFutOpt != IsFutOpt()) {
    ClearData();
    SetupColumns();
    // The accounts of the other kind leave the combo.
    if (GetSafeHwnd() != nullptr) ShowActiveService();
  }
}

void CViewMatch::SetupColumns() {
  // A type set before the list exists stops here; OnCreate calls this again and picks the columns
  // by the type in force then.
  if (m_list.GetSafeHwnd() == nullptr) return;
  // Deleted from the last to the first, so the indexes still to come stay valid.
  if (CHeaderCtrl* header = m_list.GetHeaderCtrl())
    for (int i = header->GetItemCount() - 1; i >= 0; --i) m_list.DeleteColumn(i);
  if (IsFutOpt()) SetupList(kFutFillColumns, static_cast<int>(sizeof kFutFillColumns / sizeof kFutFillColumns[0]));
  else SetupList(kFillColumns, static_cast<int>(sizeof kFillColumns / sizeof kFillColumns[0]));
  // Futures fills have no summary row.
  if (m_summary.GetSafeHwnd() != nullptr) m_summary.ShowWindow(IsFutOpt() ? SW_HIDE : SW_SHOW);
  CRect rc;
  GetClientRect(&rc);
  LayoutList(rc.Width(), rc.Height());
}

void CViewMatch::LayoutList(int cx, int cy) {
  // Naming the title list's version skips the summary's, so a futures list gets the strip that a
  // stock list gives up to the summary.
  if (IsFutOpt()) CViewTitleListView::LayoutList(cx, cy);
  else CViewSummaryListView::LayoutList(cx, cy);
}

int CViewMatch::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewSummaryListView::OnCreate(lpcs) == -1) return -1;
  // The 5 must match the values array in GetSummaryText. The summary has to exist before
  // SetupColumns, which hides it for futures.
  if (!CreateSummary(5, kStrFillSumFirst, 64, 100)) return -1;
  SetupColumns();
  return 0;
}

void CViewMatch::ClearData() {
  CViewSummaryListView::ClearData();
  // ParseResult adds to these with +=, so without the reset a second answer would be counted on
  // top of the first. ShowSummary then replaces the old totals on screen at once, also when the
  // service disconnects.
  m_dBought = m_dSold = m_dFees = 0;
  m_nTaxes = 0;
  ShowSummary();
}

CString CViewMatch::GetSummaryText(int nValue) const {
  // The order is that of the summary's labels. The third value is bought less sold: 500000 bought
  // and 620000 sold give -120000, so a negative figure means that more was sold.
  const double values[5] = {m_dBought, m_dSold, m_dBought - m_dSold, m_dFees, static_cast<double>(m_nTaxes)};
  if (nValue < 0 || nValue >= 5) return CString();
  return Grouped("%.2f", values[nValue]);
}

BOOL CViewMatch::MakeRequest() {
  if (IsFutOpt())
    return SendAccountsRequest(
        [](ITSObject* ts, ITSRequest** request) { return YorvPRequest_TFXQueryMatch(ts, request, nullptr); });
  return SendAccountsRequest(
      [](ITSObject* ts, ITSRequest** request) { return YorvPRequest_QueryMatch(ts, request, nullptr); });
}

int CViewMatch::ParseFutOptResult(ITSResult* pResult) {
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_TFXQueryMatch(pResult, &records)) return 0;
  ReadServerTime(pResult);
  ClearData();
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    // The unique_ptr owns the order until a row has taken its pointer as item data; when the
    // insert fails, ownership stays here and the order is deleted.
    auto order = std::make_unique<COrder>();
    // A record the trade API cannot read makes no row.
    if (rec == nullptr || !order->ImportFutOptQueryMatchData(rec)) continue;
    // The count before the insert is the index the appended row will get. Skipped records leave no
    // gap: if the second of three is unreadable, the rows are 0 and 1.
    order->RowIndex = GetRowCount();
    if (AddFutOptItem(order.get())) order.release();
  }
  AutoSizeColumns(FALSE);
  return GetRowCount();
}

BOOL CViewMatch::AddFutOptItem(COrder* pOrder) {
  if (pOrder == nullptr || m_list.GetSafeHwnd() == nullptr) return FALSE;
  CString date, time;
  if (pOrder->OrderTime != 0) {
    std::tm local{};
    localtime_r(&pOrder->OrderTime, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d", &local);
    date = buf;
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    time = buf;
  }
  const int item = m_list.InsertItem(m_list.GetItemCount(), date);
  if (item < 0) return FALSE;
  CString qty, price, fee, tax;
  qty.Format("%d", pOrder->MatchVol);
  price.Format("%g", pOrder->Price);
  // Futures orders carry the fee in IntAmt[0] and the tax in IntAmt[1]; stock fills keep the tax
  // in IntAmt[0] and the fee in Amt[1]. Code moved between the two row writers has to change the
  // fields.
  fee.Format("%lld", pOrder->IntAmt[0]);
  tax.Format("%lld", pOrder->IntAmt[1]);
  CString contract = pOrder->ProdID;
  if (!pOrder->ProdName.IsEmpty() && pOrder->ProdName != pOrder->ProdID) contract += " " + pOrder->ProdName;
  const CString texts[9] = {
      time,
      pOrder->OrderNo,
      pOrder->BS == 'B' ? TradeString(37201) : pOrder->BS == 'S' ? TradeString(37202) : CString(),
      contract,
      COrderUtil::ConvertNumber(qty, -1),
      price,
      COrderUtil::ConvertNumber(fee, -1),
      COrderUtil::ConvertNumber(tax, -1),
      OffsetText(pOrder->Offset),
  };
  for (int c = 0; c < 9; ++c) m_list.SetItemText(item, c + 1, texts[c]);
  m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(pOrder));
  return TRUE;
}

int CViewMatch::ParseResult(ITSResult* pResult) {
  if (IsFutOpt()) return ParseFutOptResult(pResult);
  CPtrArray records;
  // An answer that cannot be read leaves the rows and the summary as they were.
  if (pResult == nullptr || !YorvPResult_QueryMatch(pResult, &records)) return 0;
  ReadServerTime(pResult);
  ClearData();
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    auto order = std::make_unique<COrder>();
    if (rec == nullptr || !order->ImportMatchResData(rec)) continue;
    // The fill's amount (7), fee (11) and tax (12); a field the record lacks reads as 0.
    order->Amt[0] = Number(rec, 7);
    order->Amt[1] = Number(rec, 11);
    order->IntAmt[0] = static_cast<long long>(Number(rec, 12));
    if (order->BS == 'B') m_dBought += order->Amt[0];
    else if (order->BS == 'S') m_dSold += order->Amt[0];
    // Fee and tax count whatever the side, while an amount whose side is neither B nor S enters
    // neither sum.
    m_dFees += order->Amt[1];
    m_nTaxes += order->IntAmt[0];
    order->RowIndex = GetRowCount();
    if (AddOrderItem(order.get())) order.release();
  }
  return GetRowCount();
}

BOOL CViewMatch::AddOrderItem(COrder* pOrder) {
  if (IsFutOpt()) return AddFutOptItem(pOrder);
  if (pOrder == nullptr || m_list.GetSafeHwnd() == nullptr) return FALSE;
  CString time;
  if (pOrder->OrderTime != 0) {
    std::tm local{};
    localtime_r(&pOrder->OrderTime, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &local);
    time = buf;
  }
  const int item = m_list.InsertItem(m_list.GetItemCount(), time);
  if (item < 0) return FALSE;
  CString price;
  price.Format("%g", pOrder->Price);
  CString qty;
  qty.Format("%d", pOrder->MatchVol);
  CString tax;
  tax.Format("%lld", pOrder->IntAmt[0]);
  // The order type reads by the broker's credit mode (margin and short, or its own kinds) and
  // carries the side.
  CDealMgr* deal = DealMgr();
  const int creditType = deal != nullptr ? deal->GetCreditType() : 0;
  // A negative TT takes the first string, where the cast to UINT alone would turn it into a huge
  // offset.
  const CString texts[9] = {
      TradeString(kStrTTFirst + static_cast<UINT>(std::max(0, pOrder->TT))),
      pOrder->FormatOTString(creditType, TRUE, FALSE),
      pOrder->FormatSymbolString(1),
      COrderUtil::ConvertNumber(qty, -1),
      price,
      Grouped("%.0f", pOrder->Amt[0]),
      Grouped("%.0f", pOrder->Amt[1]),
      COrderUtil::ConvertNumber(tax, -1),
      pOrder->NoteText,
  };
  for (int c = 0; c < 9; ++c) m_list.SetItemText(item, c + 1, texts[c]);
  m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(pOrder));
  return TRUE;
}

BOOL CViewMatch::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // A buy fill's row on the buy colour, a sell fill's on the sell colour.
  if (hdr != nullptr && hdr->idFrom == kTradeListId && hdr->code == NM_CUSTOMDRAW) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    // Without CDRF_NOTIFYITEMDRAW as the answer here, the list would send no per-row stage and the
    // colours below would not be set.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
      *pResult = CDRF_NOTIFYITEMDRAW;
      return TRUE;
    }
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      if (const COrder* order = GetItemOrder(static_cast<int>(cd->nmcd.dwItemSpec))) {
        if (order->BS == 'B') cd->clrTextBk = GetColor(39);
        else if (order->BS == 'S') cd->clrTextBk = GetColor(40);
      }
      *pResult = CDRF_DODEFAULT;
      return TRUE;
    }
  }
  return CViewSummaryListView::OnNotify(wParam, lParam, pResult);
}
