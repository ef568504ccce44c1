/*
 * Fills the grids of seven stock account views with gains, fills, margin detail and corrections. A
 * view's constructor sets switches on CHolmAccountView, FillParams or BuildRequest makes the
 * query, and AddRows turns the answer into records. In the views that read XML, a field table
 * gives the index for At, CentsOf turns money into hundredths, and a separate column table numbers
 * the grid items, so the two numberings must not be mixed. Two views also collect sums in members
 * that GetSummary later reads, which is why ResetRows must come before AddRows.
 */
#include "miratholm/trade/broker/HolmStockViews.h"
#include "miratholm/trade/grid/TradeColors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/broker/HolmMoney.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRow.h"

// The second argument must be the direct base class. The calculator therefore names the realised
// view, and its own runtime class name is what RunDetailDialog passes on to the detail dialog.
IMPLEMENT_DYNCREATE(CViewHolmStockDayTradeQuery, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmStockHisMatch, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmStockMarginDetail, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmStockRealized, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmStockRealizedCalc, CViewHolmStockRealized)
IMPLEMENT_DYNCREATE(CViewHolmStockRtTrans, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmStockPersonalInfo, CHolmAccountView)

namespace {

// The command of the detail button: AddRows puts it into the cell and OnNotify recognises it in
// the notice, so both have to use this one constant.
constexpr int kDetailCommand = 6914;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
// The first argument is the item index of a cell within its record. NewRow adds cells in list
// order, so the index has to match the cell's place in the list that AddRows builds. HCOL_HIDDEN
// differs from HCOL in one flag alone.
#define HCOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
#define HCOL_HIDDEN(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, false, true }

using holm::CentsOf;
using holm::Fields;

// An index past the end reads as an empty text, so a row with too few fields gives 0 from LongAt
// and RealAt instead of an access out of bounds.
CString At(const Fields& f, size_t i) { return i < f.size() ? f[i] : CString(); }
// Reads the leading integer and stops at the first other character: "12.50" gives 12 and an empty
// text gives 0.
long LongAt(const Fields& f, size_t i) { return std::strtol(At(f, i), nullptr, 10); }
double RealAt(const Fields& f, size_t i) { return std::strtod(At(f, i), nullptr); }

CString SymbolText(const CString& id, const CString& name) { return COrderUtil::FormatSymbolString(id, name, 1); }

// The totals row's first text.
CString TotalText() { return BrokerString(kStrTotal) + ":"; }

// The cell of a quantity: grouped, "0" below 1.
CXTPReportRecordItem* QtyCell(int64_t qty) { return HolmIntCell(qty < 1 ? 0 : qty); }

// A rate of return in hundredths of a percent, "%" after it; blank at zero when asked.
CXTPReportRecordItem* RateCell(int64_t rate, BOOL blankZero) {
  // The number is the rate in percent and the caption is its text: 1250 gives the value 12.5 and
  // the caption "12.50%".
  auto* cell = new CReportRecordItemNumber(static_cast<double>(rate) / 100.0, -1, "", "", 0);
  cell->SetCaption(holm::FormatCents2(rate) + "%");
  cell->SetBlankWhenZero(blankZero);
  return cell;
}

// The rate an answer row gives ("RatePer" "12.5" is 1250 hundredths of a percent).
int64_t RateOf(const CString& text) { return CentsOf(text); }

// The rate of summed gains over summed cost; 0 without a cost.
int64_t SummedRate(int64_t gains, int64_t cost) {
  // The result of RateOfReturn can be ignored, because a cost of 0 leaves the rate at 0. The cost
  // is expected as a negative amount: gains 500 over cost -10000 give 500, which is 5%, and a
  // positive cost would turn the sign round.
  int64_t rate = 0;
  holm::RateOfReturn(gains, cost, &rate);
  return rate;
}

// The day's transactions show a quantity plain ("%d", "0" below 1) and a rate trimmed of its
// trailing zeros, "0%" at zero.
CString PlainQtyText(int64_t qty) {
  CString text;
  text.Format("%lld", static_cast<long long>(qty < 1 ? 0 : qty));
  return text;
}

// A number cell that shows its text as given: it sorts by its value, ungrouped.
class CPlainNumberCell : public CReportRecordItemNumber {
 public:
  CPlainNumberCell(double value, const CString& text) : CReportRecordItemNumber(value, -1, "", "", 0) { SetCaption(text); }
  CString GetCaption(CXTPReportColumn*) override { return m_strCaption; }
};

CXTPReportRecordItem* PlainQtyCell(int64_t qty) {
  return new CPlainNumberCell(static_cast<double>(qty < 1 ? 0 : qty), PlainQtyText(qty));
}

// 1250 gives "12.5%", 1200 gives "12%" and 5 gives "0.05%".
CString TrimmedRateText(int64_t rate) { return holm::FormatCents(rate) + "%"; }

// A margin fill's market: listed or over the counter; no text for another market.
CString MarginMarketText(const CString& code) {
  // The test comes before HolmMarketText so that whatever name that function has for other codes
  // does not appear here. Case does not matter.
  return code.CompareNoCase("H") == 0 || code.CompareNoCase("O") == 0 ? HolmMarketText(code) : CString();
}

// A margin fill's rate: trimmed of trailing zeros, "%" after it, "0%" at zero.
CXTPReportRecordItem* MarginRateCell(int64_t rate) {
  auto* cell = new CReportRecordItemNumber(static_cast<double>(rate) / 100.0, -1, "", "", 0);
  cell->SetCaption(TrimmedRateText(rate));
  return cell;
}

// A sale's price: two decimals, no thousands separators; blank at zero when asked.
CXTPReportRecordItem* PriceText(double price, BOOL blankZero = FALSE) {
  CString text;
  // Only the text is left empty; the cell's value is still 0. Without blankZero a price of 0 reads
  // "0.00".
  if (!blankZero || price != 0) text.Format("%.2f", price);
  return new CPlainNumberCell(price, text);
}

// A realised sale's rate of return: its trailing zeros trimmed, "%" after it; blank at zero.
CXTPReportRecordItem* TrimmedRateCell(int64_t rate) {
  auto* cell = new CReportRecordItemNumber(static_cast<double>(rate) / 100.0, -1, "", "", 0);
  cell->SetCaption(TrimmedRateText(rate));
  cell->SetBlankWhenZero(TRUE);
  return cell;
}

// A trade's credit kind and side: it sorts by the kind's code, not by its text.
class CKindCell : public CXTPReportRecordItemNumber {
 public:
  // The base is given the kind alone, so a purchase and a sale of the same kind have the same
  // number although their texts differ.
  CKindCell(int kind, const CString& text) : CXTPReportRecordItemNumber(kind), m_strText(text) {}
  CString GetCaption(CXTPReportColumn*) override { return m_strText; }

 private:
  CString m_strText;
};
CXTPReportRecordItem* KindCell(int kind, int side) { return new CKindCell(kind, HolmTradeKindText(kind, side)); }

// An empty filter lets every symbol through. Otherwise the whole code has to match apart from
// case, so "12" does not let "1234" pass.
BOOL SymbolPasses(const CString& filter, const CString& stock) { return filter.IsEmpty() || filter.CompareNoCase(stock) == 0; }

// ---- Field tables ----

const ViewFieldDef kDayTradeFields[] = {
    {0, "AID", 1, 1},      {1, "TDate", 1, 1},   {2, "StockID", 1, 1},  {3, "StockName", 1, 1},
    {4, "TT", 1, 1},       {5, "OT", 1, 1},      {6, "BS", 1, 1},       {7, "Qty", 1, 1},
    {8, "Price", 1, 1},    {9, "Cost", 1, 1},    {10, "RecValue", 1, 1}, {11, "Gains", 1, 1},
    {12, "RatePer", 1, 1}, {13, "PayDate", 1, 1}, {14, "Fee", 1, 1},    {15, "Tax", 1, 1},
    {0, "", 0, 0}};

// The legs: the Detail element and the elements under it (the fields the views read of them).
const ViewFieldDef kLegFields[] = {{0, "TDate", 1, 1}, {1, "BS", 1, 1},    {2, "Price", 1, 1}, {3, "Fee", 1, 1},
                                   {4, "DBFee", 1, 1}, {5, "TaxG", 1, 1},  {6, "Qty", 1, 1},   {0, "", 0, 0}};

// The items follow the cell list in CViewHolmStockDayTradeQuery::AddRows. Moving a column's item
// means moving its cell there, in the totals row too, and changing the 12 and 13 given to
// SetGains.
const ReportColumnDef kDayTradeColumns[] = {
    HCOL(0, kStrColAccount, kCenter),  HCOL(1, kStrColSymbol, kCenter),   HCOL(2, kStrColTradeDate, kCenter),
    HCOL(3, kStrColKind, kCenter),     HCOL(4, kStrColDayQty, kRight),    HCOL(5, kStrColBuyPrice, kRight),
    HCOL(6, kStrColSellPrice, kRight), HCOL(7, kStrColBuyFee, kRight),    HCOL(8, kStrColSellFee, kRight),
    HCOL(9, kStrColTax, kRight),       HCOL(10, kStrColDbFee, kRight),    HCOL(11, kStrColTaxG, kRight),
    HCOL(12, kStrColGains, kRight),    HCOL(13, kStrColRate, kRight)};

// The numbers are the indices used with At in AddRows. The spellings differ between tables, as
// with Taxg here and TaxG in the legs, and belong to the answer, so they are not to be made
// uniform. The entry with the empty name ends the table.
const ViewFieldDef kHisMatchFields[] = {
    {0, "AID", 1, 1},       {1, "StockID", 1, 1},  {2, "StockName", 1, 1}, {3, "TDate", 1, 1},  {4, "OrderNo", 1, 1},
    {5, "Market", 1, 1},    {6, "OT", 1, 1},       {7, "BS", 1, 1},        {8, "Price", 1, 1},  {9, "Qty", 1, 1},
    {10, "Fee", 1, 1},      {11, "Tax", 1, 1},     {12, "CRMargin", 1, 1}, {13, "CRAmt", 1, 1}, {14, "DNAmt", 1, 1},
    {15, "GTAmt", 1, 1},    {16, "CRInt", 1, 1},   {17, "DNInt", 1, 1},    {18, "GTInt", 1, 1}, {19, "DBFee", 1, 1},
    {20, "Taxg", 1, 1},     {21, "HIAmt", 1, 1},   {22, "Net", 1, 1},      {23, "Cost", 1, 1},  {24, "Gain", 1, 1},
    {25, "Retio", 1, 1},    {26, "CDate", 1, 1},   {27, "Reason", 1, 1},   {0, "", 0, 0}};

// Items 10 and 11 hold either the margin or the short-sale amounts, depending on the fill's kind.
// The item numbers are repeated as plain figures in GetCsvCellText, in the SetItemColor calls and
// in the visibility of column 0.
const ReportColumnDef kHisMatchColumns[] = {
    HCOL(0, kStrColAccount, kCenter),   HCOL(1, kStrColSymbol, kCenter),    HCOL(2, kStrColTradeDate, kCenter),
    HCOL(3, kStrColOrderNo, kCenter),   HCOL(4, kStrColMarket, kCenter),    HCOL(5, kStrColKind, kCenter),
    HCOL(6, kStrColMatchPrice, kRight), HCOL(7, kStrColQty, kRight),        HCOL(8, kStrColFee, kRight),
    HCOL(9, kStrColTax, kRight),        HCOL(10, kStrColCrAmt1, kRight),    HCOL(11, kStrColCrAmt2, kRight),
    HCOL(12, kStrColInterest, kRight),  HCOL(13, kStrColDbFee, kRight),     HCOL(14, kStrColTaxG, kRight),
    HCOL(15, kStrColHiAmt, kRight),     HCOL(16, kStrColNet, kRight),       HCOL(17, kStrColCost, kRight),
    HCOL(18, kStrColGains, kRight),     HCOL(19, kStrColRate, kRight),      HCOL_HIDDEN(20, kStrColPayDate, kCenter)};

// fee2 stands before fee1 here and in the columns. Type takes the place that OT has in the other
// tables and uses its own codes, which AddRows maps to credit kinds.
const ViewFieldDef kMarginFields[] = {
    {0, "AID", 1, 1},       {1, "StockID", 1, 1},   {2, "StockName", 1, 1}, {3, "TDate", 1, 1},     {4, "MatchTime", 1, 1},
    {5, "Market", 1, 1},    {6, "Type", 1, 1},      {7, "BS", 1, 1},        {8, "OrderNo", 1, 1},   {9, "Price", 1, 1},
    {10, "Qty", 1, 1},      {11, "qtyh", 1, 1},     {12, "fee2", 1, 1},     {13, "fee1", 1, 1},     {14, "Cost", 1, 1},
    {15, "RefPrice", 1, 1}, {16, "MarketValue", 1, 1}, {17, "cdamt", 1, 1}, {18, "Retio", 1, 1},    {19, "Retio2", 1, 1},
    {20, "CRInt", 1, 1},    {21, "recva", 1, 1},    {22, "UnGain", 1, 1},   {23, "priceevn", 1, 1}, {0, "", 0, 0}};

// 24 fields make 22 items, since the stock's code and name share a cell, as do type and side. A
// field after BS therefore lands two places lower: Price is field 9 and item 7.
const ReportColumnDef kMarginColumns[] = {
    HCOL(0, kStrColAccount, kCenter),     HCOL(1, kStrColSymbol, kCenter),     HCOL(2, kStrColTradeDate, kCenter),
    HCOL(3, kStrColMatchTime, kCenter),   HCOL(4, kStrColMarket, kCenter),     HCOL(5, kStrColKind, kCenter),
    HCOL(6, kStrColOrderNo, kCenter),     HCOL(7, kStrColMatchPrice, kRight),  HCOL(8, kStrColQty, kRight),
    HCOL(9, kStrColQtyHeld, kRight),      HCOL(10, kStrColFee2, kRight),       HCOL(11, kStrColFee1, kRight),
    HCOL(12, kStrColMarginCost, kRight),  HCOL(13, kStrColRefPrice, kRight),   HCOL(14, kStrColMarketValue, kRight),
    HCOL(15, kStrColCdAmt, kRight),       HCOL(16, kStrColRatio, kRight),      HCOL(17, kStrColRatio2, kRight),
    HCOL(18, kStrColCrInt, kRight),       HCOL(19, kStrColRecva, kRight),      HCOL(20, kStrColUnGain, kRight),
    HCOL(21, kStrColPriceEven, kRight)};

// PayNet is field 12 but item 7 in the grid, so from there on field and item numbers do not run in
// step.
const ViewFieldDef kRealizedFields[] = {
    {0, "AID", 1, 1},     {1, "TDate", 1, 1},     {2, "StockID", 1, 1},   {3, "StockName", 1, 1},
    {4, "TT", 1, 1},      {5, "OT", 1, 1},        {6, "BS", 1, 1},        {7, "Market", 1, 1},
    {8, "Qty", 1, 1},     {9, "Price", 1, 1},     {10, "Cost", 1, 1},     {11, "RecValue", 1, 1},
    {12, "PayNet", 1, 1}, {13, "Gains", 1, 1},    {14, "RatePer", 1, 1},  {15, "PayDate", 1, 1},
    {0, "", 0, 0}};

// Twelve items come from the cell list in AddRows; item 12, the detail button, is added to the
// record afterwards.
const ReportColumnDef kRealizedColumns[] = {
    HCOL(0, kStrColAccount, kCenter),  HCOL(1, kStrColSymbol, kCenter),    HCOL(2, kStrColTradeDate, kCenter),
    HCOL(3, kStrColMarket, kCenter),   HCOL(4, kStrColKind, kCenter),      HCOL(5, kStrColPrice, kRight),
    HCOL(6, kStrColQty, kRight),       HCOL_HIDDEN(7, kStrColPayNet, kRight), HCOL(8, kStrColCost, kRight),
    HCOL(9, kStrColRecValue, kRight),  HCOL(10, kStrColGains, kRight),     HCOL(11, kStrColRate, kRight),
    {RUNTIME_CLASS(CLombReportCol), 12, kStrColDetail, 38, -1, false, kRight, false, true, false}};

// The calculator inherits AddRows from the realised view, so its items must keep the same numbers
// and meaning. It can differ in captions and in what is shown: here the trade date is hidden and
// PayNet is visible, the reverse of the table above.
const ReportColumnDef kRealizedCalcColumns[] = {
    HCOL(0, kStrColAccount, kCenter),   HCOL(1, kStrColSymbol, kCenter),     HCOL_HIDDEN(2, kStrColTradeDate, kCenter),
    HCOL(3, kStrColMarket, kCenter),    HCOL(4, kStrColKind, kCenter),       HCOL(5, kStrColPrice, kRight),
    HCOL(6, kStrColQty, kRight),        HCOL(7, kStrColPayNet, kRight),      HCOL(8, kStrColCost, kRight),
    HCOL(9, kStrColCalcValue, kRight),  HCOL(10, kStrColCalcGains, kRight),  HCOL(11, kStrColCalcRate, kRight),
    {RUNTIME_CLASS(CLombReportCol), 12, kStrColDetail, 38, -1, false, kRight, false, true, false}};

// GTInt comes before DNInt here, while the historical fills have them the other way round. AddRows
// checks for exactly these 26 fields, so a field added or removed here means changing that number
// as well.
const ViewFieldDef kRtTransFields[] = {
    {0, "AID", 1, 1},      {1, "StockID", 1, 1}, {2, "StockName", 1, 1}, {3, "Market", 1, 1},  {4, "OT", 1, 1},
    {5, "BS", 1, 1},       {6, "OrderNo", 1, 1}, {7, "Price", 1, 1},     {8, "Qty", 1, 1},     {9, "Fee", 1, 1},
    {10, "Tax", 1, 1},     {11, "Taxg", 1, 1},   {12, "CRMargin", 1, 1}, {13, "CRAmt", 1, 1},  {14, "DNAmt", 1, 1},
    {15, "GTAmt", 1, 1},   {16, "CRInt", 1, 1},  {17, "GTInt", 1, 1},    {18, "DNInt", 1, 1},  {19, "HIAmt", 1, 1},
    {20, "DBFee", 1, 1},   {21, "Net", 1, 1},    {22, "Cost", 1, 1},     {23, "Gain", 1, 1},   {24, "Retio", 1, 1},
    {25, "UnGain", 1, 1},  {0, "", 0, 0}};

// Items 7 to 19 and 21 are also the indices of the amounts, totals and Shown arrays in AddRows,
// which copy these numbers without naming them.
const ReportColumnDef kRtTransColumns[] = {
    HCOL(0, kStrColAccount, kCenter),   HCOL(1, kStrColSymbol, kCenter),    HCOL(2, kStrColMarket, kCenter),
    HCOL(3, kStrColKind, kCenter),      HCOL(4, kStrColOrderNo, kCenter),   HCOL(5, kStrColMatchPrice, kRight),
    HCOL(6, kStrColQty, kRight),        HCOL(7, kStrColFee, kRight),        HCOL(8, kStrColTax, kRight),
    HCOL(9, kStrColTaxG, kRight),       HCOL(10, kStrColCrAmt1, kRight),    HCOL(11, kStrColCrAmt2, kRight),
    HCOL(12, kStrColCrIntDay, kRight),  HCOL(13, kStrColGtInt, kRight),     HCOL(14, kStrColDnInt, kRight),
    HCOL(15, kStrColHiAmtDay, kRight),  HCOL(16, kStrColDbFee, kRight),     HCOL(17, kStrColNet, kRight),
    HCOL(18, kStrColCost, kRight),      HCOL(19, kStrColGain, kRight),      HCOL(20, kStrColRetio, kRight),
    HCOL(21, kStrColUnGain, kRight)};

// The fill's identity sorts; its figures as corrected and as they were do not. All centred.
#define HCOL_FIXED(item, caption) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, false, kCenter, false, true, true }
// The fill's identity at its header's widths: the account and the symbol wide, the date and the
// numbers narrow.
#define HCOL_WIDE(item, caption, width) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, true, kCenter, false, true, true }
// Items 0 to 4 identify the fill, 5 to 8 are its corrected figures and 9 to 12 the original ones.
// The two groups of four sit under the header groups that OnCreate sets up, so a column added here
// needs a node there.
const ReportColumnDef kPersonalInfoColumns[] = {
    HCOL_WIDE(0, kStrColTradeAccount, 180), HCOL_WIDE(1, kStrColMatchDate, 70), HCOL_WIDE(2, kStrColOrderNo, 70),
    HCOL_WIDE(3, kStrColTransNo, 70),       HCOL_WIDE(4, kStrColStock, 180),    HCOL_FIXED(5, kStrColNewQty),
    HCOL_FIXED(6, kStrColNewAmt),          HCOL_FIXED(7, kStrColSide),           HCOL_FIXED(8, kStrColNewSfid),
    HCOL_FIXED(9, kStrColOrgQty),          HCOL_FIXED(10, kStrColOrgAmt),        HCOL_FIXED(11, kStrColOrgKind),
    HCOL_FIXED(12, kStrColOrgSfid)};
#undef HCOL_FIXED
#undef HCOL_WIDE

#undef HCOL
#undef HCOL_HIDDEN

// The array is taken by reference so that N is deduced from it: a table can grow without a count
// to update. The tables have static storage, so the returned pointer stays valid.
template <size_t N>
const ReportColumnDef* Table(const ReportColumnDef (&rows)[N], int* pCount) {
  if (pCount != nullptr) *pCount = static_cast<int>(N);
  return rows;
}

// A row of cells for the grid.
CHolmAccountRec* NewRow(std::vector<CXTPReportRecordItem*> cells) {
  // A cell's position in the list becomes its item index, so blank cells may not be left out. The
  // cells are handed to the record and are not deleted here.
  auto* rec = new CHolmAccountRec;
  for (CXTPReportRecordItem* c : cells) rec->AddItem(c);
  rec->SetOrder(nullptr);
  return rec;
}

}  // namespace

// ---- Day-trade gains ----

// The credit kinds of the kind filter (combo 671): all, cash, margin, short, credit day trade.
const std::vector<std::pair<UINT, int>>& CreditKindItems() {
  // -1 stands for no restriction. The other codes are compared with the result of HolmCreditKind,
  // not with the raw order type of the answer.
  static const std::vector<std::pair<UINT, int>> items = {
      {kStrFilterAll, -1}, {kStrKindCash, 0}, {kStrKindMargin, 5}, {kStrKindShort, 6}, {kStrKindDayTrade, 15}};
  return items;
}

CViewHolmStockDayTradeQuery::CViewHolmStockDayTradeQuery() {
  m_bVirtualRows = TRUE;
  m_bDates = m_bSymbol = m_bCsv = TRUE;
  // The gains query names one account: the combo offers no every-accounts entry, which could ask
  // nothing.
  m_bSideMenu = TRUE;
  // The query asks only for a symbol the quotes know.
  m_bResolveSymbol = TRUE;
  m_kindItems = CreditKindItems();
  SetTitleText(BrokerString(kStrTitleStockGains));
}

const ReportColumnDef* CViewHolmStockDayTradeQuery::GetColumnTable(int* pCount) const { return Table(kDayTradeColumns, pCount); }

// The arguments have no names and count by position: symbol, first day, last day and the closing
// "Y".
void CViewHolmStockDayTradeQuery::FillParams(ITSParam* pParam) {
  pParam->AddText(GetSymbolCode());
  pParam->AddInt(static_cast<int>(GetStartDate()));
  pParam->AddInt(static_cast<int>(GetEndDate()));
  pParam->AddText("Y");
}

// Adds one record for each answer row that passes the checks, then a totals row if there was at
// least one. The result counts the data rows without the totals row, so 0 means that nothing was
// added at all.
int CViewHolmStockDayTradeQuery::AddRows(ITSResult*) {
  struct Sum {
    int64_t qty = 0, cost = 0, value = 0, buyFee = 0, sellFee = 0, tax = 0, gains = 0, rate = 0;
  } sum;
  int shown = 0;
  ForEachAnswerRow([&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kDayTradeFields);
    const long date = holm::DateOf(At(f, 1));
    // A row without a usable date is dropped before anything is counted, so it affects neither the
    // totals nor the result.
    if (date == 0) return;
    // A day trade comes with its legs: the Detail leg and at least one leg under it.
    MSXML2::IXMLDOMNode detail = holm::ChildElement(node, "Detail");
    if (!detail) return;
    const Fields d = holm::ReadFields(detail, kLegFields);
    std::vector<Fields> children;
    for (const MSXML2::IXMLDOMNode& c : holm::ChildElements(detail)) {
      Fields leg = holm::ReadFields(c, kLegFields);
      if (holm::DateOf(At(leg, 0)) != 0) children.push_back(leg);
    }
    if (holm::DateOf(At(d, 0)) == 0 || children.empty()) return;
    const int side = CTradeViewParser::ParseBS(At(f, 6));
    if (!IsSideShown(side) || !SymbolPasses(m_strQuerySymbol, At(f, 2))) return;
    const int kind = HolmCreditKind(At(f, 5));
    if (!IsKindShown(kind)) return;
    // The buy leg is the Detail leg when it buys, else the first leg under it.
    const bool detailBuys = CTradeViewParser::ParseBS(At(d, 1)) == 'B';
    // These are references to d and to the first leg, not copies, and both outlive the record
    // built below. When the Detail leg sells, the first leg under it is taken as the purchase.
    // Price and fee come from these two legs alone; quantity, tax, cost and gains come from the
    // row itself.
    const Fields& buy = detailBuys ? d : children.front();
    const Fields& sell = detailBuys ? children.front() : d;
    const int64_t qty = LongAt(f, 7);
    const int64_t buyFee = CentsOf(At(buy, 3)), sellFee = CentsOf(At(sell, 3));
    // The tax is read as whole dollars and multiplied up to hundredths like the other amounts:
    // "15" becomes 1500.
    const int64_t tax = static_cast<int64_t>(LongAt(f, 15)) * 100;
    const int64_t cost = CentsOf(At(f, 9)), value = CentsOf(At(f, 10)), gains = CentsOf(At(f, 11));
    auto* rec = NewRow({HolmTextCell(At(f, 0)), HolmTextCell(SymbolText(At(f, 2), At(f, 3))), HolmDateCell(date),
                        KindCell(kind, side), QtyCell(qty),
                        PriceText(RealAt(buy, 2), TRUE), PriceText(RealAt(sell, 2), TRUE),
                        HolmCentsCell(buyFee, TRUE), HolmCentsCell(sellFee, TRUE), HolmCentsCell(tax, TRUE),
                        HolmCentsCell(CentsOf(At(d, 4)), TRUE), HolmCentsCell(CentsOf(At(d, 5)), TRUE),
                        HolmCentsCell(gains, TRUE), TrimmedRateCell(RateOf(At(f, 12)))});
    // 12 and 13 are the items of the gains and the rate.
    rec->SetGains(gains, {12, 13});
    m_pGrid->AddRecord(rec);
    // One row: its own rate; more: the rate of the sums.
    sum.rate = shown == 0 ? RateOf(At(f, 12)) : SummedRate(sum.gains + gains, sum.cost + cost);
    ++shown;
    sum.qty += qty;
    sum.cost += cost;
    sum.value += value;
    sum.buyFee += buyFee;
    sum.sellFee += sellFee;
    sum.tax += tax;
    sum.gains += gains;
  });
  if (shown > 0) {
    // Like the rows' figures, a sum of 0 shows blank.
    auto figure = [](int64_t cents) { return HolmTotalCell(cents == 0 ? CString() : holm::FormatCents(cents)); };
    const int64_t rate = sum.rate;
    // The quantity is multiplied by 100 because FormatCents expects hundredths: 1500 shares become
    // 150000 and show as "1,500". The prices, item 10 and item 11 have no total and stay blank,
    // but their cells are needed to keep the later items in place.
    auto* rec = NewRow({HolmTotalCell(TotalText()), HolmTotalCell(""), HolmTotalCell(""), HolmTotalCell(""),
                        HolmTotalCell(holm::FormatCents(sum.qty * 100)), HolmTotalCell(""), HolmTotalCell(""),
                        figure(sum.buyFee), figure(sum.sellFee), figure(sum.tax), HolmTotalCell(""), HolmTotalCell(""),
                        figure(sum.gains), HolmTotalCell(rate == 0 ? CString() : TrimmedRateText(rate))});
    rec->SetGains(sum.gains, {12, 13});
    m_pGrid->AddRecord(rec);
  }
  return shown;
}

// ---- Historical fills ----

namespace {
// An amount cell whose text is the fee (7: to the whole dollar) or a tax (8, 9: cut to whole
// dollars) as the day's transactions show them; it sorts by the amount.
CXTPReportRecordItem* WholeDollarCell(int nItem, int64_t nCents) {
  // nItem is the item number of the day's transactions, not of the grid being filled. The
  // historical fills pass 7, 8 and 9 for cells that are their own items 8, 9 and 14. For 1995
  // hundredths the fee reads "20" and a tax "19", while both cells hold 19.95.
  auto* cell = new CReportRecordItemNumber(static_cast<double>(nCents) / 100.0, -1, "", "", 0);
  cell->SetCaption(RtTransAmountText(nItem, nCents));
  return cell;
}
}  // namespace

namespace {
// A fill without a price names its price kind instead: the answer carries no price type, so the
// text for no price (39118).
CXTPReportRecordItem* ZeroPriceText(CXTPReportRecordItem* cell) {
  // Only the caption changes, so the cell still has the value 0. A missing price reads as 0 as
  // well and gets the same text. Cells that are not numbers pass through untouched, and the same
  // pointer is returned so that the call fits inside a cell list.
  if (auto* number = dynamic_cast<CXTPReportRecordItemNumber*>(cell); number != nullptr && number->GetValue() == 0)
    number->SetCaption(TradeString(39118));
  return cell;
}
}  // namespace

COLORREF HolmSignColor(int64_t value) { return value > 0 ? RGB(255, 0, 0) : value < 0 ? RGB(0, 128, 0) : RGB(0, 0, 0); }

CViewHolmStockHisMatch::CViewHolmStockHisMatch() {
  m_bDates = m_bSymbol = m_bCsv = TRUE;
  // The query asks only for a symbol the quotes know.
  m_bResolveSymbol = TRUE;
  m_bCheckHistory = m_bCheckSpan = TRUE;
  // GetSummary delivers eight pairs, which makes two pairs in each of the four rows.
  m_nSummaryRows = 4;
  SetTitleText(BrokerString(kStrTitleStockGains));
}

const ReportColumnDef* CViewHolmStockHisMatch::GetColumnTable(int* pCount) const { return Table(kHisMatchColumns, pCount); }

void CViewHolmStockHisMatch::OnInitialUpdate() {
  CHolmAccountView::OnInitialUpdate();
  // The account column tells rows apart only where the combo offers more than one account.
  ApplyColumnVisibility({{0, GetAccountCombo().GetCount() > 1}});
}

void CViewHolmStockHisMatch::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  // The combo is counted after the base has handled the change, so that the column follows the
  // accounts now on offer and not those counted in OnInitialUpdate.
  CHolmAccountView::SetTradeService(pszServiceId, bConnected);
  ApplyColumnVisibility({{0, GetAccountCombo().GetCount() > 1}});
}

// The chosen symbol is not sent: the last argument is empty, and AddRows narrows the rows by
// m_strQuerySymbol instead.
void CViewHolmStockHisMatch::FillParams(ITSParam* pParam) {
  pParam->AddInt(static_cast<int>(GetStartDate()));
  pParam->AddInt(static_cast<int>(GetEndDate()));
  pParam->AddText("");
}

// AddRows adds to these sums and does not clear them. Without this reset a second query would show
// its own sums plus those of the first.
void CViewHolmStockHisMatch::ResetRows() {
  for (int64_t& t : m_totals) t = 0;
}

// Adds a record per fill but no totals row: the sums go to m_totals, which GetSummary shows beside
// the grid. The places are 0 and 1 for the quantity bought and sold, 2 and 3 for the amounts
// bought and sold, 4 and 5 for the negative and the other net amounts, 6 for the gain and 7 for
// the whole net.
int CViewHolmStockHisMatch::AddRows(ITSResult*) {
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kHisMatchFields);
    const long date = holm::DateOf(At(f, 3));
    if (date == 0 || !SymbolPasses(m_strQuerySymbol, At(f, 1))) return;
    const int kind = HolmCreditKind(At(f, 6));
    const int side = CTradeViewParser::ParseBS(At(f, 7));
    // The price is taken in hundredths for the sums, while its cell below reads the same field as
    // a double.
    const int64_t qty = LongAt(f, 9), price = CentsOf(At(f, 8));
    const int64_t net = CentsOf(At(f, 22)), gain = CentsOf(At(f, 24));
    const CString reason = At(f, 27);
    // The credit amounts belong to margin purchases (5) and short sales (6) only.
    const int64_t credit1 = kind == 5 ? CentsOf(At(f, 12)) : kind == 6 ? CentsOf(At(f, 14)) : 0;
    const int64_t credit2 = kind == 5 ? CentsOf(At(f, 13)) : kind == 6 ? CentsOf(At(f, 15)) : 0;
    // Three kinds of interest share one cell; a kind that does not apply reads as 0.
    const int64_t interest = CentsOf(At(f, 16)) + CentsOf(At(f, 17)) + CentsOf(At(f, 18));
    // A reason given with the fill replaces the text of kind and side, though the cell's colour
    // still follows the side. The order number is cut to its first five characters.
    auto* rec = NewRow({HolmTextCell(At(f, 0)), HolmTextCell(SymbolText(At(f, 1), At(f, 2))), HolmDateCell(date),
                        HolmTextCell(At(f, 4).Left(5)), HolmTextCell(HolmMarketText(At(f, 5))),
                        HolmTextCell(!reason.IsEmpty() ? reason : HolmTradeKindText(kind, side)),
                        ZeroPriceText(HolmPriceCell(RealAt(f, 8), 2)), QtyCell(qty), WholeDollarCell(7, CentsOf(At(f, 10))),
                        WholeDollarCell(8, CentsOf(At(f, 11))), HolmCentsCell(credit1), HolmCentsCell(credit2),
                        HolmCentsCell(interest), HolmCentsCell(CentsOf(At(f, 19))), WholeDollarCell(9, CentsOf(At(f, 20))),
                        HolmCentsCell(CentsOf(At(f, 21))), HolmCentsCell(net), HolmCentsCell(CentsOf(At(f, 23))),
                        HolmCentsCell(gain), RateCell(RateOf(At(f, 25)), FALSE), HolmDateCell(LongAt(f, 26))});
    // The kind takes its side's colour; the gain and the rate each the colour of its own sign:
    // red above 0, green below, black at 0.
    rec->SetItemColor(5, GetColor(side == 'B' ? 0 : side == 'S' ? 1 : 5));
    const int64_t rate = RateOf(At(f, 25));
    rec->SetItemColor(18, HolmSignColor(gain));
    rec->SetItemColor(19, HolmSignColor(rate));
    m_pGrid->AddRecord(rec);
    ++shown;
    // Quantities are kept times 100 so that TotalText can treat them like money. 1000 shares
    // bought at 52.5 add 100000 to the first sum and 1000 * 5250 to the third, shown as 1,000 and
    // 52,500. A fill with neither side still counts in the net and gain sums.
    if (side == 'B') {
      m_totals[0] += qty * 100;
      m_totals[2] += qty * price;
    } else if (side == 'S') {
      m_totals[1] += qty * 100;
      m_totals[3] += qty * price;
    }
    // A net of -500 goes to place 4 and one of 300 to place 5, while place 7 gets both and ends at
    // -200, so 4 and 5 add up to 7.
    m_totals[net < 0 ? 4 : 5] += net;
    m_totals[6] += gain;
    m_totals[7] += net;
  });
  return shown;
}

CString CViewHolmStockHisMatch::GetCsvCellText(int nItemIndex, const CString& shown) const {
  // In these items the export writes "0" where the grid shows "--": price, quantity, fee, tax,
  // interest, item 13 and the gain. Other items keep the dashes. The numbers are those of
  // kHisMatchColumns.
  const bool zeroed = (nItemIndex >= 6 && nItemIndex <= 9) || nItemIndex == 12 || nItemIndex == 13 || nItemIndex == 18;
  return zeroed && shown == "--" ? CString("0") : shown;
}

// Rounds to whole dollars before grouping: 1234567 hundredths are 12345.67 and show as "12,346".
// Inside this class the name hides the file's own TotalText(), which gives the caption of a totals
// row.
CString CViewHolmStockHisMatch::TotalText(int64_t cents) {
  CString whole;
  whole.Format("%.0f", static_cast<double>(cents) / 100.0);
  return COrderUtil::ConvertNumber(whole, -1);
}

void CViewHolmStockHisMatch::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  // The label ids run on from the first one in the order of m_totals, so a sum cannot change its
  // place without its string.
  for (int i = 0; i < 8; ++i) pairs.emplace_back(BrokerString(kStrHisMatchSumFirst + i), TotalText(m_totals[i]));
}

// ---- Margin detail ----

CViewHolmStockMarginDetail::CViewHolmStockMarginDetail() {
  // The query asks only for a symbol the quotes know.
  m_bSymbol = m_bResolveSymbol = TRUE;
  SetTitleText(BrokerString(kStrTitleMarginDetail));
}

const ReportColumnDef* CViewHolmStockMarginDetail::GetColumnTable(int* pCount) const { return Table(kMarginColumns, pCount); }

// As with the historical fills, no symbol goes into the query; AddRows does the narrowing.
void CViewHolmStockMarginDetail::FillParams(ITSParam* pParam) { pParam->AddText(""); }

// The sums live in local variables, so this view needs no ResetRows. The totals row goes into the
// grid as a last record and is not part of the returned count.
int CViewHolmStockMarginDetail::AddRows(ITSResult*) {
  // The sums of the totals row: quantity, the two fees, cost, market value, credit amount,
  // interest, receivable and unrealised gain.
  int64_t qty = 0, fee2 = 0, fee1 = 0, cost = 0, value = 0, credit = 0, interest = 0, recva = 0, gain = 0;
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kMarginFields);
    if (!SymbolPasses(m_strQuerySymbol, At(f, 1))) return;
    const int type = std::atoi(At(f, 6));
    // Type 1 becomes kind 5 (margin) and type 2 kind 6 (short); anything else, also an empty
    // field, is 0, the cash kind.
    const int kind = type == 1 ? 5 : type == 2 ? 6 : 0;
    const int side = CTradeViewParser::ParseBS(At(f, 7));
    // A time that has lost its leading zero is padded: "93005" becomes "093005" and then
    // "09:30:05". An empty time is kept out of the loop, as padding would turn it into midnight.
    CString time = At(f, 4);
    while (time.GetLength() < 6 && !time.IsEmpty()) time = "0" + time;
    const CString timeText = time.GetLength() >= 6 ? time.Mid(0, 2) + ":" + time.Mid(2, 2) + ":" + time.Mid(4, 2) : CString();
    const int64_t q = LongAt(f, 10);
    // Both fees count only for margin and short fills. For kind 0 they are 0 in the cells and in
    // the totals, whatever the answer gives.
    const int64_t rowFee2 = kind != 0 ? CentsOf(At(f, 12)) : 0, rowFee1 = kind != 0 ? CentsOf(At(f, 13)) : 0;
    const int64_t rowGain = CentsOf(At(f, 22));
    // The last cell shows "0" as a plain text when field 23 is 0 or missing, and a price cell
    // otherwise. ZeroPriceText is applied to the fill's price but not to the reference price.
    auto* rec = NewRow({HolmTextCell(At(f, 0)), HolmTextCell(SymbolText(At(f, 1), At(f, 2))),
                        HolmDateCell(holm::DateOf(At(f, 3))), HolmTextCell(timeText), HolmTextCell(MarginMarketText(At(f, 5))),
                        HolmTextCell(HolmTradeKindText(kind, side)), HolmTextCell(At(f, 8).Left(5)),
                        ZeroPriceText(HolmPriceCell(RealAt(f, 9), 2)), QtyCell(q), QtyCell(LongAt(f, 11)), HolmCentsCell(rowFee2),
                        HolmCentsCell(rowFee1), HolmCentsCell(CentsOf(At(f, 14))), HolmPriceCell(RealAt(f, 15), 2),
                        HolmCentsCell(CentsOf(At(f, 16))), HolmCentsCell(CentsOf(At(f, 17))),
                        MarginRateCell(RateOf(At(f, 18))), MarginRateCell(RateOf(At(f, 19))),
                        HolmCentsCell(CentsOf(At(f, 20))), HolmCentsCell(CentsOf(At(f, 21))), HolmCentsCell(rowGain),
                        RealAt(f, 23) != 0 ? HolmPriceCell(RealAt(f, 23), 2) : HolmTextCell("0")});
    rec->SetItemColor(5, GetColor(side == 'B' ? 0 : side == 'S' ? 1 : 5));
    rec->SetItemColor(20, HolmSignColor(rowGain));
    m_pGrid->AddRecord(rec);
    ++shown;
    qty += q;
    fee2 += rowFee2;
    fee1 += rowFee1;
    cost += CentsOf(At(f, 14));
    value += CentsOf(At(f, 16));
    credit += CentsOf(At(f, 17));
    interest += CentsOf(At(f, 20));
    recva += CentsOf(At(f, 21));
    gain += rowGain;
  });
  if (shown > 0) {
    auto money = [](int64_t c) { return HolmTotalCell(holm::FormatCents(c)); };
    // One cell per column, 22 in all. The blanks stand where a sum has no meaning, such as the
    // reference price and the two ratios, and they keep the gain at item 20, which is coloured
    // below.
    auto* rec = NewRow({HolmTotalCell(BrokerString(kStrTotal)), HolmTotalCell(""), HolmTotalCell(""), HolmTotalCell(""),
                        HolmTotalCell(""), HolmTotalCell(""), HolmTotalCell(""), HolmTotalCell(""),
                        money(qty * 100), HolmTotalCell(""), money(fee2), money(fee1), money(cost), HolmTotalCell(""),
                        money(value), money(credit), HolmTotalCell(""), HolmTotalCell(""), money(interest), money(recva),
                        money(gain), HolmTotalCell("")});
    rec->SetItemColor(5, GetColor(5));
    rec->SetItemColor(20, HolmSignColor(gain));
    m_pGrid->AddRecord(rec);
  }
  return shown;
}

// ---- Realised gains ----

CViewHolmStockRealized::CViewHolmStockRealized() {
  m_bVirtualRows = TRUE;
  m_bDates = m_bSymbol = m_bCsv = TRUE;
  // The query asks only for a symbol the quotes know.
  m_bResolveSymbol = TRUE;
  // One account per query, as in the day-trade view.
  m_bSideMenu = TRUE;
  m_kindItems = CreditKindItems();
  SetTitleText(BrokerString(kStrTitleStockGains));
}

const ReportColumnDef* CViewHolmStockRealized::GetColumnTable(int* pCount) const { return Table(kRealizedColumns, pCount); }

// The query takes three arguments in either form. The two empty texts keep the places of the dates
// when there is no range.
void CViewHolmStockRealized::FillParams(ITSParam* pParam) {
  pParam->AddText(GetSymbolCode());
  // Without the date range (the calculator) the query asks for every realised sale.
  if (m_bDates) {
    pParam->AddInt(static_cast<int>(GetStartDate()));
    pParam->AddInt(static_cast<int>(GetEndDate()));
  } else {
    pParam->AddText("");
    pParam->AddText("");
  }
}

// Serves both the realised view and the calculator; they differ here through FormatOrderType and
// through the query that brought the answer. m_totals is cleared at the start of this method and
// not in ResetRows.
int CViewHolmStockRealized::AddRows(ITSResult*) {
  m_totals = Totals();
  int shown = 0;
  ForEachAnswerRow([&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kRealizedFields);
    const long date = holm::DateOf(At(f, 1));
    if (date == 0) return;
    const int side = CTradeViewParser::ParseBS(At(f, 6));
    if (!IsSideShown(side) || !SymbolPasses(m_strQuerySymbol, At(f, 2))) return;
    const int kind = HolmCreditKind(At(f, 5));
    if (!IsKindShown(kind)) return;
    const int64_t qty = LongAt(f, 8);
    const int64_t cost = CentsOf(At(f, 10)), value = CentsOf(At(f, 11)), payNet = CentsOf(At(f, 12));
    const int64_t gains = CentsOf(At(f, 13)), rate = RateOf(At(f, 14));
    // FormatOrderType is resolved for the actual view, so the calculator gets its own kind texts
    // from this same line. The list has twelve cells, items 0 to 11.
    auto* rec = NewRow({HolmTextCell(At(f, 0)), HolmTextCell(SymbolText(At(f, 2), At(f, 3))), HolmDateCell(date),
                        HolmTextCell(HolmMarketText(At(f, 7))), HolmTextCell(FormatOrderType(kind, side)),
                        PriceText(RealAt(f, 9)), QtyCell(qty), HolmCentsCell(payNet, TRUE),
                        HolmCentsCell(cost, TRUE), HolmCentsCell(value, TRUE), HolmCentsCell(gains, TRUE),
                        TrimmedRateCell(rate)});
    // The detail button, and the lines behind the row: each Detail element and those under it.
    CPtrArray* buttons = new CPtrArray;
    buttons->Add(MakeCellButton(kDetailCommand, BrokerString(kStrColDetail)));
    // This becomes item 12, the detail column, because it is added right after the twelve cells
    // above. The array goes to the item and is not deleted here.
    rec->AddItem(new CLombButtonsItem(buttons));
    DetailLines lines;
    // A row can have several Detail elements. Each one gives a line in upper, and the elements
    // under all of them go into one flat list in lower, which does not record the Detail a line
    // came from.
    for (MSXML2::IXMLDOMNode d = holm::ChildElement(node, "Detail"); d; d = d.NextSiblingElement("Detail")) {
      lines.upper.push_back(ReadDetailLine(d));
      for (const MSXML2::IXMLDOMNode& c : holm::ChildElements(d)) lines.lower.push_back(ReadDetailLine(c));
    }
    // GetRowDetail and ParseResult get the lines back with any_cast<DetailLines>, which fails for
    // any other type, so the stored type has to stay exactly this one.
    rec->SetExtraData(lines);
    rec->SetGains(gains, {10, 11});
    m_pGrid->AddRecord(rec);
    // One row: its own rate; more: the rate of the sums.
    m_totals.rate = shown == 0 ? rate : SummedRate(m_totals.gains + gains, m_totals.cost + cost);
    ++shown;
    m_totals.qty += qty;
    m_totals.cost += cost;
    m_totals.value += value;
    m_totals.payNet += payNet;
    m_totals.gains += gains;
  });
  if (shown > 0) {
    auto money = [](int64_t c) { return HolmTotalCell(c == 0 ? CString() : holm::FormatCents(c)); };
    // The totals record gets a blank text in place of the button and no stored lines, so
    // GetRowDetail answers FALSE for it.
    auto* rec = NewRow({HolmTotalCell(TotalText()), HolmTotalCell(""), HolmTotalCell(""), HolmTotalCell(""),
                        HolmTotalCell(""), HolmTotalCell(""), HolmTotalCell(holm::FormatCents(m_totals.qty * 100)),
                        money(m_totals.payNet), money(m_totals.cost), money(m_totals.value), money(m_totals.gains),
                        HolmTotalCell(m_totals.rate == 0 ? CString() : TrimmedRateText(m_totals.rate)),
                        HolmTotalCell("")});
    rec->SetGains(m_totals.gains, {10, 11});
    m_pGrid->AddRecord(rec);
  }
  return shown;
}

BOOL CViewHolmStockRealized::GetRowDetail(int nRow, DetailLines* pLines) {
  // The lines are the shown row's own, wherever a sort has put it.
  const CHolmAccountRec* rec = StoredRowRecord(StoredIndexOf(nRow));
  // lines points into this local copy, so the lines have to be copied out before the method
  // returns. A row without a record gives an empty any, and any_cast then yields null and the
  // method FALSE.
  const std::any extra = rec != nullptr ? rec->GetExtraData() : std::any();
  const auto* lines = std::any_cast<DetailLines>(&extra);
  if (lines == nullptr) return FALSE;
  if (pLines != nullptr) *pLines = *lines;
  return TRUE;
}

namespace {
// The sale a row's lines belong to: the account, date and order number of its first sale line.
CString DetailKeyOf(const CViewHolmStockRealized::DetailLines& lines) {
  // Lines without a sale line have no key, and ParseResult does not search for an empty one. The
  // separators keep neighbouring parts from running together.
  if (lines.upper.empty()) return CString();
  const RealizedDetailLine& l = lines.upper.front();
  return l.Get("AID") + "|" + l.Get("TDate") + "|" + l.Get("OrderNo");
}
}  // namespace

INT_PTR CViewHolmStockRealized::RunDetailDialog(const DetailLines& lines) {
  CHolmStockRealizedDetailDlg dialog(lines.upper, lines.lower, GetRuntimeClass()->m_lpszClassName, this);
  // DoModal runs a message loop of its own, so a new answer can reach ParseResult while the dialog
  // is open. Registering the dialog lets that answer refresh it. The pointer must be cleared
  // before returning, because the dialog is a local object.
  SetOpenDetail(&dialog, lines);
  const INT_PTR result = dialog.DoModal();
  SetOpenDetail(nullptr, DetailLines());
  return result;
}

// Sets dialog and key together so that they cannot disagree. With a null dialog the lines are
// ignored and the key is emptied.
void CViewHolmStockRealized::SetOpenDetail(CHolmStockRealizedDetailDlg* pDialog, const DetailLines& lines) {
  m_pDetailDlg = pDialog;
  m_strDetailKey = pDialog != nullptr ? DetailKeyOf(lines) : CString();
}

int CViewHolmStockRealized::ParseResult(ITSResult* pResult) {
  // The base runs first, since the search below needs the records built from the new answer.
  const int shown = CHolmAccountView::ParseResult(pResult);
  if (m_pDetailDlg != nullptr) {
    DetailLines found;
    // Looks through the stored records for the sale the dialog was opened on, by key and not by
    // row number, which may have changed with the new answer. The first match wins, and the totals
    // record is passed over because it has no lines.
    for (int i = 0; !m_strDetailKey.IsEmpty(); ++i) {
      const CHolmAccountRec* rec = StoredRowRecord(i);
      if (rec == nullptr) break;
      const std::any extra = rec->GetExtraData();
      const auto* lines = std::any_cast<DetailLines>(&extra);
      if (lines != nullptr && DetailKeyOf(*lines) == m_strDetailKey) {
        found = *lines;
        break;
      }
    }
    // When the sale is no longer among the rows, found is still empty and the dialog's lists are
    // cleared.
    m_pDetailDlg->SetRows(found.upper, found.lower);
  }
  return shown;
}

BOOL CViewHolmStockRealized::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  // For this notice pt.x carries the button's command, not a coordinate. It is tested last, after
  // the grid's id and the code have shown that lParam really points to this structure; other
  // notices go to the base.
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton && nm->pt.x == kDetailCommand) {
    // The totals row has no lines: its button does nothing.
    DetailLines lines;
    if (nm->pRow != nullptr && GetRowDetail(nm->pRow->GetIndex(), &lines)) RunDetailDialog(lines);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CHolmAccountView::OnNotify(wParam, lParam, pResult);
}

// ---- The calculator ----

CViewHolmStockRealizedCalc::CViewHolmStockRealizedCalc() {
  // The calculator narrows by symbol only: no kind filter, no side menu.
  m_bDates = FALSE;
  // The realised view's constructor has already run and filled these in, so they are taken back
  // here. Its other settings stay in force: the symbol field, its lookup, the export and the
  // title. Turning m_bDates off is also what makes FillParams send empty dates.
  m_bSideMenu = FALSE;
  m_kindItems.clear();
}

const ReportColumnDef* CViewHolmStockRealizedCalc::GetColumnTable(int* pCount) const {
  return Table(kRealizedCalcColumns, pCount);
}

namespace {

CString RealizedSideText(int nSide) {
  // Two further sides, 'L' and 'O', have texts of their own. Any other side gives an empty text,
  // which leaves the kind's name standing alone in RealizedKindText.
  const UINT id = nSide == 'B' ? 37143 : nSide == 'S' ? 37144 : nSide == 'L' ? 37209 : nSide == 'O' ? 37208 : 0;
  return id != 0 ? TradeString(id) : CString();
}

// The name of a credit kind the two forms share (0 for a kind without one of its own).
UINT RealizedKindName(int nKind) {
  // The odd codes 1, 3 and 5 share the margin name and the even codes 2, 4 and 6 the short one.
  switch (nKind) {
    case 0: return 37153;
    case 1: case 3: case 5: return 37158;
    case 2: case 4: case 6: return 37159;
    case 7: return 61231;
    case 8: return 61232;
    default: return 0;
  }
}

}  // namespace

// Kind 9 borrows the names of kinds 8 and 7 for a purchase and a sale and gets no side text after
// them. Kind 15 joins two strings of its own, and there any side other than 'B' counts as a sale.
// The rest are name plus side: kind 5 with 'B' gives strings 37158 and 37143.
CString RealizedKindText(int nKind, int nSide) {
  if (nKind == 9) return nSide == 'B' ? TradeString(61232) : nSide == 'S' ? TradeString(61231) : CString();
  if (nKind == 15) return TradeString(61368) + TradeString(nSide == 'B' ? 61366 : 61367);
  const UINT name = RealizedKindName(nKind);
  return (name != 0 ? TradeString(name) : CString()) + RealizedSideText(nSide);
}

// The calculator names kinds 9 and 15 without regard to the side and leaves the others to the
// shared form.
CString RealizedCalcKindText(int nKind, int nSide) {
  if (nKind == 9) return TradeString(61233);
  if (nKind == 15) return TradeString(61365);
  return RealizedKindText(nKind, nSide);
}

CString CViewHolmStockRealizedCalc::FormatOrderType(int nKind, int nSide) const { return RealizedCalcKindText(nKind, nSide); }

// ---- The day's transactions ----

CString RtTransAmountText(int nItem, int64_t nCents) {
  CString t;
  if (nItem == 7) {
    // The fee to the whole dollar.
    t.Format("%.0f", static_cast<double>(nCents) / 100.0);
  } else if (nItem == 8 || nItem == 9) {
    // The taxes in whole dollars, cut toward zero.
    t.Format("%lld", static_cast<long long>(nCents / 100));
  } else {
    return holm::FormatCents(nCents);
  }
  // A small negative fee such as -40 hundredths is formatted as "-0"; both forms of zero leave
  // here as "0" before any grouping.
  return t == "0" || t == "-0" ? CString("0") : COrderUtil::ConvertNumber(t, -1);
}

CString RtTransMergeKey(int nSide, LPCSTR pszOT, LPCSTR pszSymbol) {
  // Codes 1 and 2 are moved to 5 and 6 so that both numberings of margin and short fall into one
  // group. A purchase with code "1" of symbol "1234" has the key "66_5_1234", 66 being the value
  // of 'B'. Null texts count as 0 and empty.
  int ot = pszOT != nullptr ? std::atoi(pszOT) : 0;
  if (ot == 1 || ot == 2) ot += 4;
  CString key;
  key.Format("%d_%d_%s", nSide, ot, pszSymbol != nullptr ? pszSymbol : "");
  return key;
}

CViewHolmStockRtTrans::CViewHolmStockRtTrans() {
  m_bVirtualRows = TRUE;
  m_bSymbol = m_bCsv = m_bResolveSymbol = TRUE;
  // Two rows of four pairs: the eight widths below are for a label and a value in turn.
  m_nSummaryRows = 2;
  m_summaryWidths = {100, 80, 100, 80, 100, 80, 100, 80};
  // The order matters, as OnCreate selects the second entry by its position.
  m_modeItems = {{kStrRtModeMerged, kRtModeMerged}, {kStrRtModeDetail, kRtModeDetail}};
  SetTitleText(BrokerString(kStrTitleRtTrans));
}

const ReportColumnDef* CViewHolmStockRtTrans::GetColumnTable(int* pCount) const { return Table(kRtTransColumns, pCount); }

CString CViewHolmStockRtTrans::GetCsvCellText(int nItemIndex, const CString& shown) const {
  // The items here are fee, tax and net, numbered as in kRtTransColumns and not as in the
  // historical fills.
  const bool zeroed = nItemIndex == 7 || nItemIndex == 8 || nItemIndex == 17;
  return zeroed && shown == "--" ? CString("0") : shown;
}

// Neither the symbol nor the mode is sent. AddRows filters and merges the rows itself, so both
// modes work from the same kind of answer.
void CViewHolmStockRtTrans::FillParams(ITSParam* pParam) { pParam->AddText(""); }

void CViewHolmStockRtTrans::ResetRows() {
  // AddRows adds up across fills, so sums left from an earlier run would be counted again.
  for (int64_t& v : m_sums) v = 0;
}

BEGIN_MESSAGE_MAP(CViewHolmStockRtTrans, CHolmAccountView)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CViewHolmStockRtTrans::OnCreate(LPCREATESTRUCT lpcs) {
  // The combo may be touched only once the base has created the window, hence the early return on
  // failure. Selecting by code sends no change notice, so OnModeChanged does not run here; the
  // columns follow when AddRows calls ApplyModeColumns.
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // A new view lists the transactions one by one.
  if (m_modeCombo.GetCurSel() != 1) m_modeCombo.SetCurSel(1);
  return 0;
}

void CViewHolmStockRtTrans::OnModeChanged() {
  // The order-number column is switched first, so it already fits the new mode when the base
  // handles the change.
  ApplyModeColumns();
  CHolmAccountView::OnModeChanged();
}

void CViewHolmStockRtTrans::ApplyModeColumns() {
  // A merged row stands for several orders: it has no order number.
  ApplyColumnVisibility({{4, GetModeItem() != kRtModeMerged}});
}

// Works in two passes: the answer is first gathered into plain Shown rows, merged or not, and
// these then become records. The result counts the fills and not the rows, so three fills merged
// into one row still return 3.
int CViewHolmStockRtTrans::AddRows(ITSResult*) {
  // The totals row's sums: quantity and the amounts from the fee to the gain, and the
  // unrealised gain (items 6 to 19 and 21).
  int64_t totals[22] = {};
  int shown = 0;
  const bool merged = GetModeItem() == kRtModeMerged;
  ApplyModeColumns();
  // A shown row: its texts and numbers before they become cells. Merged, one per side, order
  // type and symbol, summing the quantities and amounts of the fills under it.
  struct Shown {
    // In a merged row these texts are those of the first fill in its group.
    CString account, symbol, market, orderNo;
    int kind = 0, side = 0;
    int64_t qty = 0, amount = 0, price = 0, rate = 0;  // amount: price times quantity, in hundredths
    // Indexed by grid item. Places 7 to 19 and 21 are used; the others stay 0.
    int64_t amounts[22] = {};
  };
  std::vector<Shown> rows;
  // Holds positions in rows and not pointers, because push_back may move the elements.
  std::map<CString, size_t> byKey;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kRtTransFields);
    // A row that does not yield all 26 fields is skipped instead of being read with gaps.
    if (f.size() != 26 || !SymbolPasses(m_strQuerySymbol, At(f, 1))) return;
    // The raw code is kept beside the mapped kind because the day-trade sum at the end of this
    // block tests it.
    const int ot = std::atoi(At(f, 4));
    const int kind = HolmCreditKind(At(f, 4));
    const int side = CTradeViewParser::ParseBS(At(f, 5));
    const int64_t qty = LongAt(f, 8), price = CentsOf(At(f, 7));
    int64_t amounts[22] = {};
    for (int i = 9; i <= 11; ++i) amounts[i - 2] = CentsOf(At(f, static_cast<size_t>(i)));  // fee, tax, taxg
    // The credit amounts by kind: margin purchases CRMargin/CRAmt, short sales DNAmt/GTAmt.
    amounts[10] = kind == 5 ? CentsOf(At(f, 12)) : kind == 6 ? CentsOf(At(f, 14)) : 0;
    amounts[11] = kind == 5 ? CentsOf(At(f, 13)) : kind == 6 ? CentsOf(At(f, 15)) : 0;
    // Field i goes to item i - 4: interest field 16 to item 12, the net 21 to 17, the cost 22 to
    // 18 and the gain 23 to 19. The loop relies on these fields and columns having the same order.
    for (int i = 16; i <= 23; ++i) amounts[i - 4] = CentsOf(At(f, static_cast<size_t>(i)));  // CRInt .. Gain
    amounts[21] = CentsOf(At(f, 25));
    const int64_t gain = amounts[19];
    const CString key = RtTransMergeKey(side, At(f, 4), At(f, 1));
    // When the mode is not merged this is always end(), so every fill starts a row of its own.
    auto found = merged ? byKey.find(key) : byKey.end();
    if (found == byKey.end()) {
      Shown row;
      row.account = At(f, 0);
      row.symbol = SymbolText(At(f, 1), At(f, 2));
      row.market = HolmMarketText(At(f, 3));
      row.orderNo = At(f, 6).Left(5);
      row.kind = kind;
      row.side = side;
      row.qty = qty;
      row.amount = price * qty;
      row.price = price;
      row.rate = RateOf(At(f, 24));
      std::copy(std::begin(amounts), std::end(amounts), std::begin(row.amounts));
      // Must come before push_back, as the present size is the index the new row is about to get.
      if (merged) byKey[key] = rows.size();
      rows.push_back(row);
    } else {
      Shown& m = rows[found->second];
      m.qty += qty;
      m.amount += price * qty;
      // The average price weighted by quantity, rounded to a hundredth. 1000 at 50.00 and 3000 at
      // 52.00 make 20600000 over 4000, which is 5150 or 51.50. Quantity and amount have to be
      // updated first, and a quantity of 0 gives 0.
      m.price = m.qty != 0 ? std::llround(static_cast<double>(m.amount) / static_cast<double>(m.qty)) : 0;
      for (int i = 7; i <= 19; ++i) m.amounts[i] += amounts[i];
      m.amounts[21] += amounts[21];
      // A rate cannot be added up, so it is worked again from the gain and cost just raised in the
      // loop above.
      m.rate = SummedRate(m.amounts[19], m.amounts[18]);
    }
    ++shown;
    totals[6] += qty;
    for (int i = 7; i <= 19; ++i) totals[i] += amounts[i];
    totals[21] += amounts[21];
    // Every side other than 'B' counts as sold here, unlike the historical fills, which leave such
    // a fill out of both sides. Quantities are kept times 100 because GetSummary divides each sum
    // by 100.
    m_sums[side == 'B' ? 0 : 4] += qty * 100;
    m_sums[side == 'B' ? 1 : 5] += qty * price;
    m_sums[2] += gain;
    m_sums[3] += amounts[17];
    // The gain of these order types is added a second time under the day-trade figure; it is
    // already part of the sum at place 2.
    if (ot == 7 || ot == 8 || ot == 9 || ot == 16) m_sums[6] += gain;
  });
  for (const Shown& r : rows) {
    std::vector<CXTPReportRecordItem*> cells = {
        HolmTextCell(r.account), HolmTextCell(r.symbol), HolmTextCell(r.market),
        HolmTextCell(HolmTradeKindText(r.kind, r.side)), HolmTextCell(r.orderNo),
        HolmPriceCell(static_cast<double>(r.price) / 100.0, 2), PlainQtyCell(r.qty)};
    for (int i = 7; i <= 19; ++i) {
      // The cell keeps the amount with its cents and only its caption is cut or rounded for fee
      // and taxes.
      auto* cell = HolmCentsCell(r.amounts[i]);
      cell->SetCaption(RtTransAmountText(i, r.amounts[i]));
      cells.push_back(cell);
    }
    cells.push_back(new CPlainNumberCell(static_cast<double>(r.rate) / 100.0, TrimmedRateText(r.rate)));
    cells.push_back(HolmCentsCell(r.amounts[21]));
    auto* rec = NewRow(cells);
    // The kind in its side's colour; the gain and the rate each in the colour of its own sign.
    rec->SetItemColor(3, GetColor(r.side == 'B' ? 0 : r.side == 'S' ? 1 : 5));
    rec->SetItemColor(19, HolmSignColor(r.amounts[19]));
    rec->SetItemColor(20, HolmSignColor(r.rate));
    m_pGrid->AddRecord(rec);
  }
  if (shown > 0) {
    std::vector<CXTPReportRecordItem*> cells = {HolmTotalCell(BrokerString(kStrTotal)), HolmTotalCell(""), HolmTotalCell(""),
                                                HolmTotalCell(""), HolmTotalCell(""), HolmTotalCell(""),
                                                HolmTotalCell(PlainQtyText(totals[6]))};
    // The summed hundredths are cut or rounded here once, so a fee or tax total can differ from
    // the sum of the whole dollars shown in the rows.
    for (int i = 7; i <= 19; ++i) cells.push_back(HolmTotalCell(RtTransAmountText(i, totals[i])));
    // The totals' rate is the summed gain over the summed cost, as a merged row's.
    const int64_t totalRate = SummedRate(totals[19], totals[18]);
    cells.push_back(HolmTotalCell(TrimmedRateText(totalRate)));
    cells.push_back(HolmTotalCell(holm::FormatCents(totals[21])));
    auto* rec = NewRow(cells);
    rec->SetItemColor(3, GetColor(5));
    rec->SetItemColor(19, HolmSignColor(totals[19]));
    rec->SetItemColor(20, HolmSignColor(totalRate));
    m_pGrid->AddRecord(rec);
  }
  return shown;
}

void CViewHolmStockRtTrans::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  // Two rows of four pairs: the bought quantity and amount, the gain and the net payment; then
  // the sold quantity and amount and the day trades' gain. Each a whole number, grouped.
  const UINT labels[7] = {kStrHisMatchSumFirst, kStrRtSumBoughtAmt, kStrColGain, kStrColNet,
                          kStrHisMatchSumFirst + 1, kStrRtSumSoldAmt, kStrRtSumDayTrade};
  // labels is in the order of m_sums: bought quantity and amount, gain, net, sold quantity and
  // amount, day-trade gain.
  for (int i = 0; i < 7; ++i) {
    CString whole;
    whole.Format("%.0f", static_cast<double>(m_sums[i]) / 100.0);
    pairs.emplace_back(BrokerString(labels[i]), COrderUtil::ConvertNumber(whole, -1));
  }
  // The empty eighth pair fills up the second row of four.
  pairs.emplace_back(CString(), CString());
}

// ---- Account-change data ----

namespace {

// The credit kind of the books' order-type codes (3 margin, 4 short) or the answers' (1, 2).
int KindOfCode(const CString& ot) {
  // A code outside these four, or an empty text, gives 0, the cash kind.
  const int v = std::atoi(ot);
  return v == 1 || v == 3 ? 5 : v == 2 || v == 4 ? 6 : 0;
}

CString AmountText(const CString& text) {
  CString t;
  // Two decimals are written before grouping, and a text that is no number becomes "0.00".
  t.Format("%.02f", std::atof(text));
  return COrderUtil::ConvertNumber(t, -1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewHolmStockPersonalInfo, CHolmAccountView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CViewHolmStockPersonalInfo::CViewHolmStockPersonalInfo() {
  SetTitleText(BrokerString(kStrTitlePersonalInfo));
}

int CViewHolmStockPersonalInfo::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // Two header rows: the fill as corrected and as it was, each over its four columns.
  const std::vector<TreeHeaderNode> nodes = {
      {1, kStrColTradeAccount, -1},  {2, kStrColMatchDate, -1},   {3, kStrColOrderNo, -1},   {4, kStrColTransNo, -1},
      {5, kStrColStock, -1},         {6, kStrGroupCorrected, -1}, {8, kStrColNewQty, 6},     {9, kStrColNewAmt, 6},
      {10, kStrColSide, 6},          {11, kStrColNewSfid, 6},     {7, kStrGroupOriginal, -1}, {12, kStrColOrgQty, 7},
      {13, kStrColOrgAmt, 7},        {14, kStrColOrgKind, 7},     {15, kStrColOrgSfid, 7}};
  // The numbers of the nodes are ids for this header, not item indices; the third value names the
  // parent node, with -1 for the top level. The nodes without children, taken in list order, stand
  // for the 13 columns of the grid. The base has to have created the grid first.
  HolmSetupTreeHeader(m_pGrid, nodes);
  return 0;
}

CViewHolmStockPersonalInfo::~CViewHolmStockPersonalInfo() {
  // Gives back the reference that ParseResult took on the last accepted answer.
  if (m_pHeld != nullptr) m_pHeld->Release();
}

const ReportColumnDef* CViewHolmStockPersonalInfo::GetColumnTable(int* pCount) const {
  return Table(kPersonalInfoColumns, pCount);
}

// This view builds its own kind of request, so it has no FillParams, and its answer is read as
// records and not as XML.
BOOL CViewHolmStockPersonalInfo::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_ModifyTrans(pObject, ppRequest, nullptr);
}

int CViewHolmStockPersonalInfo::ParseResult(ITSResult* pResult) {
  // An answer without the corrections' rows changes nothing: the shown rows are the held
  // answer's.
  CPtrArray rows;
  if (pResult == nullptr || !YorvPResult_ModifyTrans(pResult, &rows)) return 0;
  // The new reference is taken before the old one is given up. If the same object arrives twice,
  // releasing first could destroy it while it is still needed.
  pResult->AddRef();
  if (m_pHeld != nullptr) m_pHeld->Release();
  m_pHeld = pResult;
  return CHolmAccountView::ParseResult(pResult);
}

int CViewHolmStockPersonalInfo::AddRows(ITSResult* pResult) {
  // Called without a result, the rows are built again from the held answer; with neither there is
  // nothing to show.
  ITSResult* result = pResult != nullptr ? pResult : m_pHeld;
  CPtrArray records;
  if (result == nullptr || !YorvPResult_ModifyTrans(result, &records)) return 0;
  // The account text is that of the current selection and is the same in every row, as no account
  // is read from the records.
  const TradeAccount* account = GetSelectedAccount();
  int shown = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* r = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    if (r == nullptr) continue;
    // Only code 1 is a purchase; any other value, also an empty one, is shown as a sale.
    const int side = std::atoi(r->Field(6)) == 1 ? 'B' : 'S';
    const std::time_t date = COrderUtil::ConvertTime(std::atoi(r->Field(1)), 0);
    CString dateText = "--";
    // The dashes stay when the date converts to 0. Otherwise the time is turned into a calendar
    // day in the machine's local time zone, written like 2024/01/31, which fits the buffer with
    // room to spare.
    if (date != 0) {
      std::tm local{};
      localtime_r(&date, &local);
      char buf[16];
      std::strftime(buf, sizeof buf, "%Y/%m/%d", &local);
      dateText = buf;
    }
    // From the record's field 7 on, the item is the field number less two: 7 to 10 are the
    // corrected figures and 11 to 14 the original ones. Both kind texts use the one side read
    // above. The stock's cell is given the bare code along with the text it shows.
    auto* rec = NewRow({HolmTextCell(account != nullptr ? account->strKey : CString()), HolmTextCell(dateText),
                        HolmTextCell(r->Field(2)), HolmTextCell(r->Field(3)),
                        new CReportRecordItemProdID(SymbolText(r->Field(4), r->Field(5)), r->Field(4)),
                        HolmIntCell(std::atoll(r->Field(7))), HolmTextCell(AmountText(r->Field(8))),
                        HolmTextCell(HolmTradeKindText(KindOfCode(r->Field(9)), side)), HolmTextCell(r->Field(10)),
                        HolmIntCell(std::atoll(r->Field(11))), HolmTextCell(AmountText(r->Field(12))),
                        HolmTextCell(HolmTradeKindText(KindOfCode(r->Field(13)), side)), HolmTextCell(r->Field(14))});
    // No gain is meant here: plus or minus 1 stands for purchase or sale, and 7 and 11 are the
    // corrected and the original kind cells.
    rec->SetGains(side == 'B' ? 1 : -1, {7, 11});
    m_pGrid->AddRecord(rec);
    ++shown;
  }
  return shown;
}
