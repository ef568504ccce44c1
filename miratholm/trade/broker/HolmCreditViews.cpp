/*
 * Fills four report grids from brokerage answers: credit positions, holdings, quotas and warning
 * stocks. Each view sets its options in the constructor, names a column table and builds its rows
 * in AddRows, from the answer text in m_strAnswer or, for holdings, from a result object it holds
 * a reference to. Cells meet their columns by position, so the list given to NewRow must keep the
 * order of the column table. The credit view sends two requests per press, summary then positions,
 * with m_nPhase telling which one is running. The credit and holdings views also answer requery
 * broadcasts, and put them off while a request is pending.
 */
#include "miratholm/trade/broker/HolmCreditViews.h"

#include "miratholm/trade/acctreports/CTreeReportHeader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CPositionAnswer.h"
#include "platform/mfc/CPtrArray.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/broker/HolmMoney.h"
#include "miratholm/trade/broker/RequeryReach.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"

IMPLEMENT_DYNCREATE(CViewHolmStockQueryCredit, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmStockQueryHolding, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmStockQueryQuota, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmWarnStock, CHolmAccountView)

namespace {

constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
// The two macros differ only in the flag after the -1. The fixed form is used for the columns that
// stand under a group caption.
#define HCOL(item, caption, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, true, align, false, true, true }
#define HCOL_FIXED(item, caption, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, false, align, false, true, true }

using holm::Fields;

// A row shorter than expected reads as empty text, and so as 0 through LongAt and RealAt: a
// missing number cannot be told from a real zero. LongAt stops at the first character that is no
// digit, so "12.7" gives 12.
CString At(const Fields& f, size_t i) { return i < f.size() ? f[i] : CString(); }
long LongAt(const Fields& f, size_t i) { return std::strtol(At(f, i), nullptr, 10); }
double RealAt(const Fields& f, size_t i) { return std::strtod(At(f, i), nullptr); }

// The count comes from the array's type, so adding a column to a table needs no second edit.
template <size_t N>
const ReportColumnDef* Table(const ReportColumnDef (&rows)[N], int* pCount) {
  if (pCount != nullptr) *pCount = static_cast<int>(N);
  return rows;
}

// The order of the cells decides the column each one appears in. The row starts without an order;
// the holdings view sets one afterwards.
CHolmAccountRec* NewRow(std::vector<CXTPReportRecordItem*> cells) {
  auto* rec = new CHolmAccountRec;
  for (CXTPReportRecordItem* c : cells) rec->AddItem(c);
  rec->SetOrder(nullptr);
  return rec;
}

// The symbol's text: code and name; when the answer names none, the name the quotes give the
// code; the code alone when they know none either.
CString SymbolText(const CString& code, const CString& name) {
  CString shown = name;
  CString quoteId;
  if (shown.IsEmpty() && !code.IsEmpty()) COrderUtil::ConvertSymbol(code, 0, &quoteId, &shown);
  return shown.IsEmpty() ? code : COrderUtil::FormatSymbolString(code, shown, 1);
}

// A symbol cell that sorts by the symbol code.
CXTPReportRecordItem* SymbolCell(const CString& code, const CString& name) {
  return new CReportRecordItemProdID(SymbolText(code, name), code);
}

// A credit position's symbol: its name with the code in brackets ("name(code)"); the name the
// quotes know when the answer names none.
CXTPReportRecordItem* CreditSymbolCell(const CString& code, const CString& name) {
  // If the quotes give no name either, the text is "(1234)", where SymbolText would show the bare
  // code.
  CString shown = name, quoteId;
  if (shown.IsEmpty() && !code.IsEmpty()) COrderUtil::ConvertSymbol(code, 0, &quoteId, &shown);
  CString text;
  text.Format("%s(%s)", shown.GetString(), code.GetString());
  return new CReportRecordItemProdID(text, code);
}

// A number as the views show it: grouped, the decimals given ("%.2f", "%d").
CXTPReportRecordItem* NumberCell(double value, int decimals, BOOL blankZero = FALSE, LPCSTR suffix = "") {
  // The cell keeps the number itself and the caption carries the formatted text. The suffix is
  // added after ConvertNumber, so that function gets a plain number: 12.5 with two decimals and
  // "%" is converted from "12.50" and only then gets its sign.
  auto* cell = new CReportRecordItemNumber(value, -1, "", "", 0);
  CString text;
  text.Format("%.*f", decimals, value);
  cell->SetCaption(COrderUtil::ConvertNumber(text, decimals > 0 ? decimals : -1) + suffix);
  cell->SetBlankWhenZero(blankZero);
  return cell;
}

// Sets the captions of the columns of a flat two-level header: "group caption" for the
// columns of a group.
void GroupCaptions(CLombReportCtrl* grid, UINT group, std::initializer_list<std::pair<int, UINT>> columns) {
  // The two texts are joined with nothing between them, so any space has to be in the strings. A
  // column that is not found is skipped.
  const CString name = BrokerString(group);
  for (const auto& [item, caption] : columns)
    if (CXTPReportColumn* c = grid->GetColumns()->Find(item)) c->SetCaption(name + BrokerString(caption));
}

// ---- Credit positions ----

const ViewFieldDef kCreditSummaryFields[] = {
    {0, "Info0", 1, 1}, {1, "Info1", 1, 1}, {2, "Info2", 1, 1}, {3, "Info3", 1, 1}, {4, "Info4", 1, 1}, {0, "", 0, 0}};

// The numbers are the indexes AddRows reads, 10 for fee1 and 11 for fee2, so moving an entry means
// changing AddRows as well. ReadFields is given no count; the entry with the empty name marks the
// end and must stay last.
const ViewFieldDef kCreditFields[] = {
    {0, "AID", 1, 1},      {1, "Type", 1, 1},        {2, "TDate", 1, 1},        {3, "OrderNo", 1, 1},
    {4, "StockID", 1, 1},  {5, "StockName", 1, 1},   {6, "Market", 1, 1},       {7, "BS", 1, 1},
    {8, "Price", 1, 1},    {9, "Qty", 1, 1},         {10, "fee1", 1, 1},        {11, "fee2", 1, 1},
    {12, "qtyh", 1, 1},    {13, "RefPrice", 1, 1},   {14, "MarketValue", 1, 1}, {15, "cdamt", 1, 1},
    {16, "Retio", 1, 1},   {17, "Retio2", 1, 1},     {0, "", 0, 0}};

// Item numbers match the positions of the cells built in the credit view's AddRows. Items 9 and 10
// are filled for margin purchases only, 11 and 12 for short sales only.
const ReportColumnDef kCreditColumns[] = {
    HCOL(0, kStrColCreditAccount, 170, kCenter), HCOL(1, kStrColSymbol, 180, kCenter),
    HCOL(2, kStrColTradeDate, 76, kCenter),      HCOL(3, kStrColMarket, 52, kCenter),
    HCOL(4, kStrColKind, 52, kCenter),           HCOL(5, kStrColCreditOrderNo, 70, kCenter),
    HCOL(6, kStrColMatchPrice, 70, kRight),      HCOL(7, kStrColQty, 70, kRight),
    HCOL(8, kStrColCreditQtyHeld, 70, kRight),   HCOL(9, kStrColMarginFee, 70, kRight),
    HCOL(10, kStrColMarginTax, 70, kRight),      HCOL(11, kStrColShortTax, 70, kRight),
    HCOL(12, kStrColShortFee, 70, kRight),       HCOL(13, kStrColRefPrice, 70, kRight),
    HCOL(14, kStrColCreditValue, 70, kRight),    HCOL(15, kStrColCreditAmount, 70, kRight),
    HCOL(16, kStrColCreditRatio, 70, kRight),    HCOL(17, kStrColCreditRatio2, 70, kRight)};

// The credit kind of a position's type: "1" margin purchase (5), "2" short sale (6), else 0.
int CreditKindOf(const CString& type) { return type == "1" ? 5 : type == "2" ? 6 : 0; }

// The two halves are chosen separately, so an unknown kind or side just drops its half; with kind
// 0 and side 'N' the text is empty.
CString CreditKindText(int kind, int side) {
  const CString k = kind == 5 ? BrokerString(kStrCreditMargin) : kind == 6 ? BrokerString(kStrCreditShort) : CString();
  const CString s = side == 'B' ? BrokerString(kStrCreditBuy) : side == 'S' ? BrokerString(kStrCreditSell) : CString();
  return k + s;
}

// Anything but B or S in either case, an empty text included, becomes 'N', which CreditKindText
// shows as nothing.
int SideOf(const CString& text) {
  if (text.CompareNoCase("B") == 0) return 'B';
  if (text.CompareNoCase("S") == 0) return 'S';
  return 'N';
}

// ---- Holdings ----

const ReportColumnDef kHoldingColumns[] = {
    HCOL(0, kStrColStock, 60, kCenter),            HCOL_FIXED(1, kStrColHoldOpening, 60, kRight),
    HCOL_FIXED(2, kStrColHoldNow, 60, kRight),     HCOL_FIXED(3, kStrColHoldValue, 60, kRight),
    HCOL_FIXED(4, kStrColHoldOpening, 60, kRight), HCOL_FIXED(5, kStrColHoldNow, 60, kRight),
    HCOL_FIXED(6, kStrColHoldValue, 60, kRight),   HCOL_FIXED(7, kStrColHoldOpening, 60, kRight),
    HCOL_FIXED(8, kStrColHoldNow, 60, kRight),     HCOL_FIXED(9, kStrColHoldValue, 60, kRight),
    HCOL(10, kStrColHoldRefPrice, 60, kRight),     HCOL(11, kStrColHoldCashValue, 60, kRight),
    HCOL(12, kStrColHoldCost, 60, kRight),         HCOL(13, kStrColHoldGain, 60, kRight)};


// ---- Quotas ----

const ReportColumnDef kQuotaColumns[] = {
    HCOL(0, kStrColStock, 180, kCenter),            HCOL_FIXED(1, kStrColQuota, 60, kCenter),
    HCOL_FIXED(2, kStrColQuotaUsed, 60, kCenter),   HCOL_FIXED(3, kStrColQuota, 60, kCenter),
    HCOL_FIXED(4, kStrColQuotaUsed, 60, kCenter),   HCOL(5, kStrColQuotaStart, 180, kCenter),
    HCOL(6, kStrColQuotaEnd, 180, kCenter),         HCOL(7, kStrColQuotaUpdate, 180, kCenter),
    HCOL(8, kStrColQuotaNote, 180, kCenter),        HCOL(9, kStrColQuotaStatus, 180, kCenter)};

// The order here is not that of the columns: the end date is field 8 and the start date field 9,
// but the start is shown first. Fields 6 and 7 have no column of their own; they decide the text
// of the two quota cells.
const ViewFieldDef kQuotaFields[] = {
    {0, "StockID", 1, 1},    {1, "StockName", 1, 1}, {2, "CRQuota", 1, 1},  {3, "CRUsed", 1, 1},
    {4, "DBQuota", 1, 1},    {5, "DBUsed", 1, 1},    {6, "CRStop", 1, 1},   {7, "DBStop", 1, 1},
    {8, "EndDate", 1, 1},    {9, "StartDate", 1, 1}, {10, "Note", 1, 1},    {11, "Status", 1, 1},
    {12, "UpdateDate", 1, 1}, {0, "", 0, 0}};

// A date YYYYMMDD as "%Y/%m/%d"; "--" for none.
CString QuotaDateText(const CString& text) {
  // DateOf has already refused impossible dates, so the parts can be cut out by division: 20240307
  // gives 2024, then 202403 % 100 = 3, then 7, shown as "2024/03/07".
  const long date = holm::DateOf(text);
  if (date == 0) return "--";
  CString out;
  out.Format("%04ld/%02ld/%02ld", date / 10000, date / 100 % 100, date % 100);
  return out;
}

// ---- Warning stocks ----

const ReportColumnDef kWarnColumns[] = {
    HCOL(0, kStrColWarnDate, 76, kCenter),      HCOL(1, kStrColStock, 180, kCenter),
    HCOL(2, kStrColWarnInterval, 70, kRight),   HCOL(3, kStrColWarnCount, 70, kRight),
    HCOL(4, kStrColWarnKind, 70, kCenter),      HCOL(5, kStrColWarnClose, 70, kCenter),
    HCOL(6, kStrColWarnDays, 70, kRight),       HCOL(7, kStrColWarnLots, 70, kRight),
    HCOL(8, kStrColWarnFrom, 70, kCenter),      HCOL(9, kStrColWarnTo, 70, kCenter),
    HCOL(10, kStrColWarnReason, 180, kCenter)};

#undef HCOL
#undef HCOL_FIXED

}  // namespace

// ---- Credit positions ----

CViewHolmStockQueryCredit::CViewHolmStockQueryCredit() {
  m_bCsv = TRUE;
  m_bStore = FALSE;
  m_bQueryOnAccountChange = TRUE;
  m_bSummaryWithoutRows = TRUE;
  m_bNoDataMessage = FALSE;
  // Goes with the single pair that GetSummary adds.
  m_nSummaryRows = 1;
  SetTitleText(BrokerString(kStrTitleCreditPositions));
}

BEGIN_MESSAGE_MAP(CViewHolmStockQueryCredit, CHolmAccountView)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
END_MESSAGE_MAP()

const ReportColumnDef* CViewHolmStockQueryCredit::GetColumnTable(int* pCount) const { return Table(kCreditColumns, pCount); }

LRESULT CViewHolmStockQueryCredit::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  // Another view's broadcast: only the stock kind, only for the shown tab, on any desktop.
  if (!RequeryReaches(this, wParam, lParam, 1, false)) return 0;
  SetUserQuery(FALSE);
  // While a request is pending no second one is started; the notice is only noted as a pending
  // requery.
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 0;
  }
  // The account now in the combo is selected again before the query, and a refusal ends the
  // notice. This view also requires an enabled query button, which the holdings view does not.
  if (m_queryButton.IsWindowEnabled() && OnAccountSelected(m_combo.GetCurSel(), TRUE)) Query();
  return 0;
}

void CViewHolmStockQueryCredit::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  // The state is reset before the base call so that the base already works with it. In phase 1 an
  // OnQueryComplete asks for nothing more, and with the flag cleared the next MakeRequest begins
  // with the summary. The list is refilled last, to show the "--".
  m_strSummary = "--";
  m_nPhase = 1;
  m_bPositionsNext = false;
  CHolmAccountView::SetTradeService(pszServiceId, bConnected);
  FillSummaryList();
}

BOOL CViewHolmStockQueryCredit::MakeRequest() {
  // A press asks for the summary first; its end asks for the positions.
  m_nPhase = m_bPositionsNext ? 1 : 0;
  // The flag is used up at once, so each press starts over. A press finds it false and runs phase
  // 0; OnQueryComplete sets it and calls Query, which comes back here as phase 1; the end of phase
  // 1 starts nothing.
  m_bPositionsNext = false;
  if (m_nPhase == 0) SetPendingRequery(TRUE);
  return CHolmAccountView::MakeRequest();
}

void CViewHolmStockQueryCredit::OnQueryComplete() {
  // The end of the positions request stops here; without this test every answer would start
  // another request.
  if (m_nPhase != 0) return;
  m_bPositionsNext = true;
  // Without an account there is nothing to ask positions for. The flag is taken back, or the next
  // press would skip the summary.
  if (GetSelectedAccount() == nullptr) {
    m_bPositionsNext = false;
    return;
  }
  SetUserQuery(TRUE);
  Query();
}

void CViewHolmStockQueryCredit::FillParams(ITSParam* pParam) {
  // Depends on m_nPhase, so MakeRequest has to set the phase before the parameters are filled.
  if (m_nPhase == 1) pParam->AddText("");
}

int CViewHolmStockQueryCredit::ParseResult(ITSResult* pResult) {
  // Only a summary answer is read below; positions, and a null result in either phase, go to the
  // base.
  if (m_nPhase == 1 || pResult == nullptr) return CHolmAccountView::ParseResult(pResult);
  // The summary: the first value of the answer's last row.
  m_strSummary = "--";
  // Each row overwrites the one before, so the last decides even when its value is empty: rows
  // with "500" and then "" leave "--".
  holm::ForEachRow(pResult->GetXml(), [&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kCreditSummaryFields);
    m_strSummary = At(f, 0).IsEmpty() ? CString("--") : At(f, 0);
  });
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // An answer without a server time leaves the update time as it was. Otherwise the text has the
  // form "20240307 091502".
  if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s)) {
    CString time;
    time.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
    SetUpdateTime(time);
  }
  return 1;
}

void CViewHolmStockQueryCredit::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  // The "--" stands for no value and is passed on as it is; only a real value goes through the
  // number formatting.
  pairs.emplace_back(BrokerString(kStrCreditSummary), m_strSummary == "--" ? m_strSummary : COrderUtil::ConvertNumber(m_strSummary, -1));
}

int CViewHolmStockQueryCredit::AddRows(ITSResult*) {
  // Each row names the selected account by its key, as the account's other rows do.
  const TradeAccount* account = GetSelectedAccount();
  // The data's account stands in when none is selected or the selected one has no key.
  const CString key = account != nullptr && !account->strKey.IsEmpty() ? account->strKey : GetDataAccount();
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kCreditFields);
    const int kind = CreditKindOf(At(f, 1));
    const int side = SideOf(At(f, 7));
    const double fee1 = LongAt(f, 10), fee2 = LongAt(f, 11);
    // The same two fields serve both kinds, fee1 as the tax and fee2 as the fee, and the columns
    // of the other kind stay empty. With fee1 = 30 and fee2 = 20, columns 9 to 12 show 20, 30,
    // blank, blank for type "1" and blank, blank, 30, 20 for type "2".
    auto kindOnly = [&](int k, double v) {
      return kind == k ? NumberCell(v, 0) : static_cast<CXTPReportRecordItem*>(new CLombBaseRecItemText(CString()));
    };
    // Cells follow the items 0 to 17 of kCreditColumns. Quantities and amounts are read with
    // LongAt, which drops any decimals; prices and ratios keep two.
    auto* rec = NewRow({HolmTextCell(key), CreditSymbolCell(At(f, 4), At(f, 5)), HolmDateCell(LongAt(f, 2)),
                        HolmTextCell(HolmMarketText(At(f, 6))), HolmTextCell(CreditKindText(kind, side)),
                        HolmTextCell(At(f, 3).Left(5)), NumberCell(RealAt(f, 8), 2), NumberCell(LongAt(f, 9), 0),
                        NumberCell(LongAt(f, 12), 0), kindOnly(5, fee2), kindOnly(5, fee1), kindOnly(6, fee1),
                        kindOnly(6, fee2), NumberCell(RealAt(f, 13), 2), NumberCell(LongAt(f, 14), 0),
                        NumberCell(LongAt(f, 15), 0), NumberCell(RealAt(f, 16), 2, FALSE, "%"),
                        NumberCell(RealAt(f, 17), 2, FALSE, "%")});
    m_pGrid->AddRecord(rec);
    ++shown;
  });
  return shown;
}

// ---- Holdings ----

BEGIN_MESSAGE_MAP(CViewHolmStockQueryHolding, CHolmAccountView)
ON_WM_CREATE()
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
END_MESSAGE_MAP()

CViewHolmStockQueryHolding::CViewHolmStockQueryHolding() {
  m_bCsv = TRUE;
  m_bStore = FALSE;
  m_bQueryOnAccountChange = TRUE;
  m_bNoDataMessage = FALSE;
  // Four totals, one a row: label, amount, unit.
  m_nSummaryRows = 4;
  m_summaryWidths = {80, 80, 80};
  m_strSummaryUnit = BrokerString(kStrUnitDollar);
  SetTitleText(BrokerString(kStrTitleStockHoldings));
}

int CViewHolmStockQueryHolding::OnCreate(LPCREATESTRUCT lpcs) {
  // Has to come first and succeed, since everything below works on m_pGrid and its columns.
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // The grid has one header row: a group's columns name their group first.
  GroupCaptions(m_pGrid, kStrHoldGroupCash, {{1, kStrColHoldOpening}, {2, kStrColHoldNow}, {3, kStrColHoldValue}});
  GroupCaptions(m_pGrid, kStrHoldGroupMargin, {{4, kStrColHoldOpening}, {5, kStrColHoldNow}, {6, kStrColHoldValue}});
  GroupCaptions(m_pGrid, kStrHoldGroupShort, {{7, kStrColHoldOpening}, {8, kStrColHoldNow}, {9, kStrColHoldValue}});
  // On screen two header rows: each group's caption over its three columns' own.
  const std::vector<TreeHeaderNode> nodes = {
      {1, kStrColStock, -1},         {2, kStrHoldGroupCash, -1},      {9, kStrColHoldOpening, 2},   {10, kStrColHoldNow, 2},
      {11, kStrColHoldValue, 2},     {3, kStrHoldGroupMargin, -1},    {12, kStrColHoldOpening, 3},  {13, kStrColHoldNow, 3},
      {14, kStrColHoldValue, 3},     {4, kStrHoldGroupShort, -1},     {15, kStrColHoldOpening, 4},  {16, kStrColHoldNow, 4},
      {17, kStrColHoldValue, 4},     {5, kStrColHoldRefPrice, -1},    {6, kStrColHoldCashValue, -1}, {7, kStrColHoldCost, -1},
      {8, kStrColHoldGain, -1}};
  // A node is its id, its caption and the id of its parent, -1 at the top. Nodes without children
  // must come in the order of the grid's columns: 1, then 9 to 17 under the three groups, then 5
  // to 8, which makes the fourteen of kHoldingColumns.
  HolmSetupTreeHeader(m_pGrid, nodes);
  return 0;
}

const ReportColumnDef* CViewHolmStockQueryHolding::GetColumnTable(int* pCount) const { return Table(kHoldingColumns, pCount); }

BOOL CViewHolmStockQueryHolding::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return TSRequestQueryPosition(pObject, ppRequest);
}

void CViewHolmStockQueryHolding::ResetRows() {
  // AddRows sets the totals only for an answer with positions, so without this an empty answer
  // would go on showing the sums of the one before.
  for (double& t : m_totals) t = 0;
}

CViewHolmStockQueryHolding::~CViewHolmStockQueryHolding() {
  if (m_pHeld != nullptr) m_pHeld->Release();
}

int CViewHolmStockQueryHolding::ParseResult(ITSResult* pResult) {
  // The new reference is taken before the old one is dropped: if the same object comes in again,
  // releasing first could destroy it. The result is held before the base call because AddRows
  // falls back to it.
  if (pResult != nullptr) pResult->AddRef();
  if (m_pHeld != nullptr) m_pHeld->Release();
  m_pHeld = pResult;
  return CHolmAccountView::ParseResult(pResult);
}

int CViewHolmStockQueryHolding::AddRows(ITSResult* pResult) {
  // A null result means the rows are built again from the answer held by ParseResult.
  ITSResult* result = pResult != nullptr ? pResult : m_pHeld;
  ITSResultQueryPosition* answer = nullptr;
  if (result == nullptr || !TSResultQueryPosition(result, &answer)) return 0;
  // The brokerage's own sums: the cash holdings' cost, the margin and the short positions' value.
  if (answer->GetCount() > 0) {
    // The sums are stored in the order of GetSummary's labels, which is not their order in the
    // answer. The fourth is added up from the rows' Value11 in the loop, so it has to start at
    // zero on each fill.
    m_totals[0] = answer->GetSummary3();
    m_totals[1] = answer->GetSummary1();
    m_totals[2] = answer->GetSummary2();
    m_totals[3] = 0;
  }
  int shown = 0;
  for (int i = 0; i < answer->GetCount(); ++i) {
    const YorvP_POSITION_REC* r = answer->GetAt(i);
    // A null entry adds neither to the row count nor to the fourth total.
    if (r == nullptr) continue;
    // The row's order: the quotes' symbol and name; the answer's name, or the symbol itself,
    // where the quotes know none.
    auto order = std::make_unique<COrder>();
    COrderUtil::ConvertSymbol(r->SymbolCode, order->DealType, &order->ProdID, &order->ProdName);
    if (order->ProdName.IsEmpty()) order->ProdName = r->SymbolName;
    if (order->ProdName.IsEmpty()) order->ProdName = order->ProdID;
    order->PriceDecimals = 2;
    FillOrderAccount(order.get());
    std::vector<CXTPReportRecordItem*> cells{new CReportRecordItemProdID(order->FormatSymbolString(1), order->ProdID)};
    // The record holds three runs of three: Value1 to Value3 for cash, Value4 to Value6 for
    // margin, Value7 to Value9 for short. The arrays regroup them so the loop can add opening,
    // current and value per group; g = 1 fills columns 4 to 6 from Value4, Value5 and Value6.
    const int opening[3] = {r->Value1, r->Value4, r->Value7}, now[3] = {r->Value2, r->Value5, r->Value8};
    const double value[3] = {r->Value3, r->Value6, r->Value9};
    for (int g = 0; g < 3; ++g) {
      // The cash columns stay blank at zero; the credit ones show it.
      const BOOL blank = g == 0;
      cells.push_back(NumberCell(opening[g], 0, blank));
      cells.push_back(NumberCell(now[g], 0, blank));
      cells.push_back(NumberCell(value[g], 2, blank));
    }
    cells.push_back(NumberCell(r->Value10, 2));
    cells.push_back(NumberCell(r->Value11, 0));
    cells.push_back(NumberCell(r->Value12, 0));
    cells.push_back(NumberCell(r->Value13, 0, TRUE));
    auto* rec = NewRow(cells);
    // The unique_ptr lets go of the order here, so the local pointer is empty from this point on.
    rec->SetOrder(order.release());
    m_pGrid->AddRecord(rec);
    m_totals[3] += r->Value11;
    ++shown;
  }
  // Pairs with the successful TSResultQueryPosition call above; a return added inside the loop
  // would have to release the answer too.
  answer->Release();
  return shown;
}

void CViewHolmStockQueryHolding::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  const UINT labels[4] = {kStrHoldSumCost, kStrHoldSumMargin, kStrHoldSumShort, kStrHoldSumValue};
  for (int i = 0; i < 4; ++i) {
    CString text;
    // Rounded to whole units first, so 1234.6 is passed on as "1235".
    text.Format("%.0f", m_totals[i]);
    pairs.emplace_back(BrokerString(labels[i]), COrderUtil::ConvertNumber(text, -1));
  }
}

LRESULT CViewHolmStockQueryHolding::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  // Another view's broadcast: only the stock kind, only for the shown tab of the trade desktop.
  if (!RequeryReaches(this, wParam, lParam, 1, true)) return 0;
  SetUserQuery(FALSE);
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 0;
  }
  // No query goes out when the account in the combo cannot be selected again.
  if (OnAccountSelected(m_combo.GetCurSel(), TRUE)) Query();
  return 0;
}

// ---- Quotas ----

BEGIN_MESSAGE_MAP(CViewHolmStockQueryQuota, CHolmAccountView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CViewHolmStockQueryQuota::CViewHolmStockQueryQuota() {
  // The query asks only for a symbol the quotes know.
  m_bSymbol = m_bResolveSymbol = TRUE;
  SetTitleText(BrokerString(kStrTitleQuota));
}

int CViewHolmStockQueryQuota::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // Margin and short quotas share the same two captions, so in the grid's own single header row
  // only the group's name tells them apart.
  GroupCaptions(m_pGrid, kStrQuotaGroupMargin, {{1, kStrColQuota}, {2, kStrColQuotaUsed}});
  GroupCaptions(m_pGrid, kStrQuotaGroupShort, {{3, kStrColQuota}, {4, kStrColQuotaUsed}});
  // On screen two header rows: each quota group's caption over its two columns' own.
  const std::vector<TreeHeaderNode> nodes = {
      {1, kStrColStock, -1},       {2, kStrQuotaGroupMargin, -1}, {9, kStrColQuota, 2},       {10, kStrColQuotaUsed, 2},
      {3, kStrQuotaGroupShort, -1}, {11, kStrColQuota, 3},       {12, kStrColQuotaUsed, 3},  {4, kStrColQuotaStart, -1},
      {5, kStrColQuotaEnd, -1},     {6, kStrColQuotaUpdate, -1}, {7, kStrColQuotaNote, -1},  {8, kStrColQuotaStatus, -1}};
  // Childless nodes again follow the columns: 1, then 9 to 12 under the two groups, then 4 to 8,
  // ten in all as in kQuotaColumns.
  HolmSetupTreeHeader(m_pGrid, nodes);
  return 0;
}

const ReportColumnDef* CViewHolmStockQueryQuota::GetColumnTable(int* pCount) const { return Table(kQuotaColumns, pCount); }

CString CViewHolmStockQueryQuota::RequestSymbol(const CString& strCode) {
  const int dot = strCode.Find('.');
  // Only the part before the first dot is sent, at most 19 characters of it: "1234.XY" becomes
  // "1234". A code without a dot is only cut to length.
  return (dot >= 0 ? strCode.Left(dot) : strCode).Left(19);
}

CString CViewHolmStockQueryQuota::QuotaText(const CString& strValue, BOOL bStopped, UINT nStopText) {
  // The stop is tested first, so a stopped quota of "999999" shows the stop text and not the one
  // for no limit. That value is compared as text, exactly as written.
  if (bStopped) return BrokerString(nStopText);
  if (strValue == "999999") return BrokerString(kStrQuotaNoLimit);
  return COrderUtil::ConvertNumber(strValue, -1);
}

BOOL CViewHolmStockQueryQuota::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  param->AddText(RequestSymbol(GetSymbolCode()));
  const BOOL ok = YorvPRequest_Quota(pObject, ppRequest, param);
  // The view's own reference is given up whether or not the request could be made.
  param->Release();
  return ok;
}

int CViewHolmStockQueryQuota::AddRows(ITSResult*) {
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const Fields f = holm::ReadFields(node, kQuotaFields);
    // A row without a stock code is left out and not counted.
    if (At(f, 0).IsEmpty()) return;
    auto text = [](const CString& t) { return new CLombBaseRecItemText(t); };
    // A stop flag counts when it reads as a number other than 0; an empty flag or one with letters
    // reads as 0 and leaves the quota shown.
    m_pGrid->AddRecord(NewRow({SymbolCell(At(f, 0), At(f, 1)), text(QuotaText(At(f, 2), LongAt(f, 6) != 0, kStrQuotaMarginStop)),
                               text(COrderUtil::ConvertNumber(At(f, 3), -1)),
                               text(QuotaText(At(f, 4), LongAt(f, 7) != 0, kStrQuotaShortStop)),
                               text(COrderUtil::ConvertNumber(At(f, 5), -1)), text(QuotaDateText(At(f, 9))),
                               text(QuotaDateText(At(f, 8))), text(QuotaDateText(At(f, 12))), text(At(f, 10)),
                               text(At(f, 11))}));
    ++shown;
  });
  return shown;
}

// ---- Warning stocks ----

CViewHolmWarnStock::CViewHolmWarnStock() {
  m_bSymbol = m_bResolveSymbol = TRUE;
  m_bNoAccount = TRUE;
  // The kept list shows whole again.
  m_bRestoreSymbol = FALSE;
  SetTitleText(BrokerString(kStrTitleWarnStock));
}

const ReportColumnDef* CViewHolmWarnStock::GetColumnTable(int* pCount) const { return Table(kWarnColumns, pCount); }

BOOL CViewHolmWarnStock::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The whole list: the view narrows it to the asked symbol itself.
  YorvP_CAVEATOR_INFO info{};
  return YorvPRequest_Caveator(pObject, ppRequest, &info);
}

int CViewHolmWarnStock::AddRows(ITSResult*) {
  // The list's rows, of the answer just come or of the one kept.
  ITSResult* answer = YorvPCreateResult("Caveator", m_strAnswer);
  ITSResultCaveator* set = nullptr;
  const BOOL read = answer != nullptr && YorvPResult_Caveator(answer, &set);
  // The plain result is needed only to get the typed set, and is released before the early return
  // so that a failed read leaves nothing behind. The set is released on its own at the end.
  if (answer != nullptr) answer->Release();
  if (!read) return 0;
  int shown = 0;
  for (int i = 0; i < set->GetCount(); ++i) {
    const YorvP_CAVEATOR_REC* r = set->GetAt(i);
    // An empty query symbol lets every row through. Otherwise the whole code must match, ignoring
    // case: "12" does not find "1234".
    if (r == nullptr || (!m_strQuerySymbol.IsEmpty() && m_strQuerySymbol.CompareNoCase(r->StockID) != 0)) continue;
    m_pGrid->AddRecord(NewRow({HolmDateCell(r->TDate), SymbolCell(r->StockID, r->StockName), NumberCell(r->Interval, 0),
                               NumberCell(r->Count, 0), HolmTextCell(r->Kind), NumberCell(r->Close, 2),
                               NumberCell(r->Days, 0), NumberCell(r->Lots, 0), HolmTextCell(r->FromDate),
                               HolmTextCell(r->ToDate), HolmTextCell(r->Reason)}));
    ++shown;
  }
  // Comes after the loop because r points to records obtained from the set.
  set->Release();
  return shown;
}
