/*
 * Shows an account's credit positions as list rows and keeps their ratios moving with the market.
 * MakeRequest asks for the positions, and ParseResult turns each usable record into a COrder whose
 * address the list row then holds. Prices come in two ways, by a one-second timer and by quote
 * messages; both end in RefreshPrices, which reads the quotes and hands each price to UpdatePrice.
 * The price lives in the order's Amt[3], from which the row texts and both kinds of ratio are
 * computed, so it has to be written before they are refreshed.
 */
#include "miratholm/trade/view/CViewBookRate.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/CStockTradeRec.h"

IMPLEMENT_DYNCREATE(CViewBookRate, CViewSummaryListView)

namespace {

// InsertItem fills the first of these nine columns and ShowRow the other eight by position, so a
// column added or moved here needs the same change in ShowRow's texts.
const CViewTitleListView::ListColumn kRateColumns[] = {
    {37740, 0, 180}, {37741, 1, 64}, {37742, 0, 90}, {37743, 1, 110}, {37744, 1, 63},
    {37745, 1, 90},  {37746, 1, 90}, {37747, 1, 90}, {37748, 1, 90},
};

CString Grouped(long long value) {
  CString text;
  text.Format("%lld", value);
  return COrderUtil::ConvertNumber(text, -1);
}

CString Ratio(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
}

// The amount, financed amount and deposit of a record: each its fallback when it is 0.
double AmountOf(const COrder& o) { return o.Amt[0] != 0 ? o.Amt[0] : o.Amt[1]; }
long long FinancedOf(const COrder& o) { return o.IntAmt[0] != 0 ? o.IntAmt[0] : o.IntAmt[1]; }
long long DepositOf(const COrder& o) { return o.IntAmt[2] != 0 ? o.IntAmt[2] : o.IntAmt[3]; }

}  // namespace

BEGIN_MESSAGE_MAP(CViewBookRate, CViewSummaryListView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuote)
END_MESSAGE_MAP()

CViewBookRate::CViewBookRate() {
  m_bAutoQuery = true;
  SetTitleText(TradeString(kStrTitleCredit));
}

void CViewBookRate::SetTradeType(DWORD dwType) {
  CViewSummaryListView::SetTradeType(dwType);
  // Set again after the base call, so the credit title stands for every trade type.
  SetTitleText(TradeString(kStrTitleCredit));
}

int CViewBookRate::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewSummaryListView::OnCreate(lpcs) == -1) return -1;
  SetupList(kRateColumns, static_cast<int>(sizeof kRateColumns / sizeof kRateColumns[0]));
  if (!CreateSummary(3, kStrCreditSumFirst, 96, 120)) return -1;
  // Two rows of four plain columns: the account ratio alone on the first, the two totals on the
  // second.
  for (int i = 5; i >= 4; --i) m_summary.DeleteColumn(i);
  for (int i = 0; i < 4; ++i) {
    LVCOLUMN column{};
    // The mask limits the change to alignment and width.
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = 120;
    m_summary.SetColumn(i, &column);
  }
  for (int i = 1; i < 4; ++i) m_summary.SetItemText(0, i, "");
  // Labels go into columns 0 and 2; GetSummaryCell places the values in 1 and 3, beside them.
  m_summary.InsertItem(1, TradeString(kStrCreditSumFirst + 1));
  m_summary.SetItemText(1, 2, TradeString(kStrCreditSumFirst + 2));
  // LayoutList multiplies this count by 24, which gives the summary 48 pixels of height.
  m_nSummaryRows = 2;
  ShowSummary();
  SetTimer(kCreditPriceTimer, 1000, nullptr);
  return 0;
}

void CViewBookRate::OnDestroy() {
  KillTimer(kCreditPriceTimer);
  CViewSummaryListView::OnDestroy();
}

void CViewBookRate::LayoutList(int cx, int cy) {
  // A size message can arrive while the child windows are still being created; until both exist
  // the base arrangement applies.
  if (m_summary.GetSafeHwnd() == nullptr || m_list.GetSafeHwnd() == nullptr) {
    CViewSummaryListView::LayoutList(cx, cy);
    return;
  }
  // Two summary rows, each as high as one of the summary's rows.
  const int summaryHeight = 24 * std::max(1, m_nSummaryRows);
  const int top = GetTitleHeight();
  m_summary.MoveWindow(0, top, cx, summaryHeight);
  // With cy 400, a title of 30 and a footer of 20 the list gets 400 - 30 - 48 - 20 = 302; a window
  // too low for its parts gives 0 instead of a negative height.
  m_list.MoveWindow(0, top + summaryHeight, cx, std::max(0, cy - top - summaryHeight - GetFooterWndHeight()));
}

void CViewBookRate::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kCreditPriceTimer) {
    // A hidden view skips the periodic reading but keeps its timer running.
    if (IsWindowVisible()) RefreshPrices();
    return;
  }
  CViewSummaryListView::OnTimer(nIDEvent);
}

// An OT other than 1 and 5 takes the short branch in the ratios, the totals and the row texts.
BOOL CViewBookRate::IsFinanced(const COrder& order) { return order.OT == 1 || order.OT == 5; }

long long CViewBookRate::PositionShares(const COrder& order) {
  return static_cast<long long>(order.Vol) - static_cast<long long>(order.Vol2);
}

double CViewBookRate::PositionRatio(const COrder& order, double dPrice) {
  // Written as a negation so that a NaN price is turned away along with zero and negative ones.
  if (!(dPrice > 0)) return 0;
  const double q = static_cast<double>(PositionShares(order));
  if (IsFinanced(order)) {
    const double financed = static_cast<double>(FinancedOf(order));
    // Price 50, 2000 shares and 60000 financed give 50 x 2000 x 100 / 60000 = 166.67.
    return financed != 0 ? dPrice * q * 100.0 / financed : 0;
  }
  const double value = dPrice * q;
  // The price is in the divisor here, so a rising price lowers the ratio: collateral 150000
  // against 50 x 2000 gives 150, against 60 x 2000 it gives 125.
  return value != 0 ? static_cast<double>(order.IntAmt[4]) * 100.0 / value : 0;
}

// The two kinds feed opposite sides of one fraction. A financed position worth 100000 with 60000
// financed and a short one worth 100000 with collateral 150000 give (100000 + 150000) x 100 /
// (60000 + 100000) = 156.25.
double CViewBookRate::AccountRatio(const std::vector<const COrder*>& positions) {
  double numerator = 0, denominator = 0;
  for (const COrder* o : positions) {
    if (o == nullptr) continue;
    const double value = static_cast<double>(PositionShares(*o)) * o->Amt[3];
    if (IsFinanced(*o)) {
      numerator += value;
      denominator += static_cast<double>(FinancedOf(*o));
    } else {
      numerator += static_cast<double>(o->IntAmt[4]);
      denominator += value;
    }
  }
  return denominator != 0 ? numerator * 100.0 / denominator : 0;
}

void CViewBookRate::ClearData() {
  CViewSummaryListView::ClearData();
  // Zeroed before ShowSummary, which would otherwise show the old totals over an empty list.
  m_dAccountRatio = 0;
  m_nFinanced = m_nDeposit = 0;
  ShowSummary();
}

CString CViewBookRate::GetSummaryText(int nValue) const {
  switch (nValue) {
    case 0: return Ratio(m_dAccountRatio);
    case 1: return Grouped(m_nFinanced);
    case 2: return Grouped(m_nDeposit);
    default: return CString();
  }
}

BOOL CViewBookRate::MakeRequest() {
  return SendAccountsRequest(
      [](ITSObject* ts, ITSRequest** request) { return YorvPRequest_QueryCredit(ts, request, nullptr); });
}

int CViewBookRate::ParseResult(ITSResult* pResult) {
  CPtrArray records;
  // An answer that cannot be read leaves the rows and the summary as they were.
  if (pResult == nullptr || !YorvPResult_QueryCredit(pResult, &records)) return 0;
  ReadServerTime(pResult);
  // Cleared only once the answer has been read; the totals must start from zero because the loop
  // adds to them.
  ClearData();
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    auto order = std::make_unique<COrder>();
    // The account's credit limits share the answer; a position names its stock and a kind.
    if (rec == nullptr || !order->ImportBookCreditResData(rec) || rec->Field(5).IsEmpty()) continue;
    // A position with no shares left gets no row and must not reach the totals below.
    if (PositionShares(*order) <= 0) continue;
    // This slot holds the current price from here on, so whatever the import left in it must not
    // pass for one.
    order->Amt[3] = 0;
    if (IsFinanced(*order)) m_nFinanced += FinancedOf(*order);
    else m_nDeposit += DepositOf(*order);
    // The row is appended, so the count before the insertion is its index.
    order->RowIndex = GetRowCount();
    // On success the row keeps the raw pointer, so ownership is let go; on failure the unique_ptr
    // frees the order.
    if (AddOrderItem(order.get())) order.release();
  }
  // Fetches first prices at once instead of waiting for the next timer tick.
  RefreshPrices();
  return GetRowCount();
}

void CViewBookRate::ShowRow(int nItem, const COrder& o) {
  CString price, current;
  price.Format("%g", o.Price);
  // Stays blank until a price is known, so a missing price doesn't read as 0.
  if (o.Amt[3] > 0) current.Format("%g", o.Amt[3]);
  const BOOL financed = IsFinanced(o);
  // The position's kind reads by the broker's credit mode, as the order types do elsewhere.
  CDealMgr* deal = DealMgr();
  const CString texts[8] = {
      current,
      o.FormatOTString(deal != nullptr ? deal->GetCreditType() : 0, TRUE, FALSE),
      Grouped(PositionShares(o)),
      price,
      Grouped(static_cast<long long>(AmountOf(o))),
      Grouped(financed ? FinancedOf(o) : DepositOf(o)),
      Ratio(o.Amt[2]),
      Ratio(PositionRatio(o, o.Amt[3])),
  };
  // Column 0 keeps the symbol written at insertion, which lets UpdatePrice call this again for an
  // existing row.
  for (int c = 0; c < 8; ++c) m_list.SetItemText(nItem, c + 1, texts[c]);
}

BOOL CViewBookRate::AddOrderItem(COrder* pOrder) {
  if (pOrder == nullptr || m_list.GetSafeHwnd() == nullptr) return FALSE;
  const int item = m_list.InsertItem(m_list.GetItemCount(), pOrder->FormatSymbolString(1));
  if (item < 0) return FALSE;
  ShowRow(item, *pOrder);
  m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(pOrder));
  return TRUE;
}

// One symbol can stand on several rows, so the loop does not stop at the first match. The other
// rows are collected too, since the account ratio spans all positions.
void CViewBookRate::UpdatePrice(const CString& strSymbol, double dPrice) {
  std::vector<const COrder*> all;
  for (int i = 0; i < GetRowCount(); ++i) {
    COrder* o = const_cast<COrder*>(GetItemOrder(i));
    if (o == nullptr) continue;
    if (o->ProdID == strSymbol && dPrice > 0) {
      o->Amt[3] = dPrice;
      ShowRow(i, *o);
    }
    all.push_back(o);
  }
  m_dAccountRatio = AccountRatio(all);
  ShowSummary();
}

LRESULT CViewBookRate::OnQuote(WPARAM wParam, LPARAM lParam) {
  // Kind 5 is a symbol's quote update; the symbol carries its market's suffix.
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (wParam != 5 || symbol == nullptr || *symbol == '\0' || GetRowCount() == 0) return 1;
  // Reads no more than 20 characters of the message's text.
  CString id(symbol, static_cast<int>(strnlen(symbol, 20)));
  const int dot = id.Find('.');
  // "1234.TW" becomes "1234", the form ProdID is compared in; a text without a dot is used whole.
  if (dot > 0) id = id.Left(dot);
  // The message names only the symbol, so the price itself is read again from the quote.
  RefreshPrices(id);
  return 1;
}

void CViewBookRate::RefreshPrices(const CString& strOnly) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || GetRowCount() == 0) return;
  // The set makes a symbol that stands on several rows cost one quote reading.
  std::set<CString> symbols;
  for (int i = 0; i < GetRowCount(); ++i) {
    const COrder* o = GetItemOrder(i);
    if (o != nullptr && (strOnly.IsEmpty() || o->ProdID == strOnly)) symbols.insert(o->ProdID);
  }
  for (const CString& symbol : symbols) {
    for (const CString& id : {symbol + ".TW", symbol + ".TWO"}) {
      // Each key obtained here is given back by DelPoolStockKey below, so its fields must be read
      // before that call.
      CStockKey* key = stocks->AddPoolStockKey(id, 0);
      if (key == nullptr) continue;
      key->UpdateQuote();
      CString text;
      double price = key->GetDoubleFieldString(SF_PRICE, text);
      // Without a usable price the reference price stands in; the bounds reject zero, negative,
      // NaN and absurdly large values.
      if (!(price > 0 && price < 1e9)) price = key->GetDoubleFieldString(SF_REFERENCE, text);
      stocks->DelPoolStockKey(id);
      // If neither value is usable, the rows keep the price they had.
      if (price > 0 && price < 1e9) UpdatePrice(symbol, price);
      // The second suffix is tried only when the first yields no key, not when its price is
      // unusable.
      break;
    }
  }
}
