/*
 * Turns futures account answers into grid rows and summary pairs. The position view and the record
 * views read their rows from the answer text in m_strAnswer, while the transactions view reads a
 * typed result that it keeps referenced so the rows can be built again. In these views AddRows
 * makes the records, puts them in m_pGrid and returns how many it added; where there are totals it
 * also stores them, and GetSummary later pairs them with labels. The record views share one
 * implementation and differ mainly in the column and total tables given to their constructor.
 * Cells are found by position, so column tables, field tables and the order in which cells are
 * added must agree.
 */
#include "miratholm/trade/broker/HolmFuturesViews.h"

#include <cstdio>
#include <cstdlib>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUtil/CStrUtil.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/broker/HolmMoney.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportControl.h"

IMPLEMENT_DYNCREATE(CViewHolmTFXPositionState, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmTFXQueryTrans, CHolmAccountView)

namespace {

constexpr int kCenter = DT_CENTER | DT_VCENTER;
// The item number is the index of the cell within a record, so it must match the place at which
// AddRows adds that cell. The macro serves only the two tables below and is undefined after them.
#define HCOL(item, caption) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, kCenter, false, true, true }

// The entry with the empty name ends the list. The nine fields before it are addressed by position
// in AddRows, so a field added or moved here also changes the count tested there and the indexes
// used there.
const ViewFieldDef kPositionFields[] = {
    {0, "CommName", 1, 1},     {1, "CommYM", 0, 1},      {2, "OptionStrikePrice", 0, 1},
    {3, "BuyDealQty", 0, 1},   {4, "BuyDealAvgPrice", 0, 1}, {5, "SellDealQty", 0, 1},
    {6, "SellDealAvgPrice", 0, 1}, {7, "BuyQty", 0, 1},  {8, "SellQty", 0, 1},
    {0, "", 0, 0}};

const ReportColumnDef kPositionColumns[] = {
    HCOL(0, kStrColSymbol),      HCOL(1, kStrColContractMonth), HCOL(2, kStrColStrike),
    HCOL(3, kStrColBuyDealQty),  HCOL(4, kStrColBuyDealAvg),    HCOL(5, kStrColSellDealQty),
    HCOL(6, kStrColSellDealAvg), HCOL(7, kStrColBuyQty),        HCOL(8, kStrColSellQty)};

// AddRows lists its cells in this same order, for a fill and for its second leg alike. Item 6, the
// side, is also coloured by its number, so moving it means changing the SetItemColor calls too.
const ReportColumnDef kTransColumns[] = {
    HCOL(0, kStrColTradeDate), HCOL(1, kStrColOrderNo),  HCOL(2, kStrColSymbol),  HCOL(3, kStrColContractMonth),
    HCOL(4, kStrColStrike),    HCOL(5, kStrColOffset),   HCOL(6, kStrColSide),    HCOL(7, kStrColFutPrice),
    HCOL(8, kStrColFutQty),    HCOL(9, kStrColFee),      HCOL(10, kStrColTax),    HCOL(11, kStrColPremium)};
#undef HCOL

// The totals the answer gives, in the summary list's order.
const char* const kTotalNames[12] = {"F_TotalQty", "F_TotalFee",     "F_TotalTax",   "F_TotalPremium",
                                     "O_TotalQty", "O_TotalFee",     "O_TotaTax",    "O_TotalPremium",
                                     "SUM_TotalQty", "SUM_TotalFee", "SUM_TotalTax", "SUM_TotalPremium"};
// Runs parallel to kTotalNames: label i belongs to attribute i, and GetSummary joins them by index
// alone.
const UINT kTotalLabels[12] = {kStrFutSumFQty, kStrFutSumFFee, kStrFutSumFTax, kStrFutSumFPremium,
                               kStrFutSumOQty, kStrFutSumOFee, kStrFutSumOTax, kStrFutSumOPremium,
                               kStrFutSumQty,  kStrFutSumFee,  kStrFutSumTax,  kStrFutSumPremium};


// Builds one record from cells given in column order. The record takes over the cells, so callers
// must not delete them or use them in a second row.
CHolmAccountRec* NewRow(std::vector<CXTPReportRecordItem*> cells) {
  auto* rec = new CHolmAccountRec;
  for (CXTPReportRecordItem* c : cells) rec->AddItem(c);
  // These rows show account data, not a live order, so the record is given a null order.
  rec->SetOrder(nullptr);
  return rec;
}

}  // namespace

// ---- Real-time position ----

CViewHolmTFXPositionState::CViewHolmTFXPositionState() {
  // The flags set here configure the base view; no date range is asked for, as the query returns
  // the current state.
  SetTitleText(BrokerString(kStrTitleFutPosition));
  m_bFutures = TRUE;
  m_bCsv = TRUE;
  m_bKeepPendingOnAccountChange = TRUE;
}

const ReportColumnDef* CViewHolmTFXPositionState::GetColumnTable(int* pCount) const {
  *pCount = static_cast<int>(sizeof kPositionColumns / sizeof kPositionColumns[0]);
  return kPositionColumns;
}

// Reads m_strAnswer and not the result argument, so the same rows can be made again for as long as
// that text is kept. The count returned is of rows shown, not of rows in the answer.
int CViewHolmTFXPositionState::AddRows(ITSResult*) {
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kPositionFields);
    // Checked before any indexing: the lambdas below reach up to f[8], so a row that did not yield
    // all nine fields is passed over and not counted.
    if (f.size() != 9) return;
    // Both helpers take the field's index, which is also its column number. Text that is not a
    // number becomes 0 through atoi and atof.
    auto whole = [&](int i) { return HolmIntCell(std::atoi(f[static_cast<size_t>(i)])); };
    auto price = [&](int i) { return HolmPriceCell(std::atof(f[static_cast<size_t>(i)]), 4); };
    m_pGrid->AddRecord(NewRow({new CXTPReportRecordItemText(f[0]), new CXTPReportRecordItemText(f[1]),
                               new CXTPReportRecordItemText(f[2]), whole(3), price(4), whole(5), price(6), whole(7),
                               whole(8)}));
    ++shown;
  });
  return shown;
}

// ---- Transactions ----

CString FuturesOffsetText(const CString& strCode) {
  // The open/close code names its action directly (0 new, 1 close, 2 day trade, 3 automatic);
  // the trade-type mapping would swap close and day trade.
  CString text;
  GetOrderActionText(&text, std::atoi(strCode));
  return text;
}

bool FuturesFillHasSecondLeg(int nTradeType, const CString& strSecondSymbol) {
  // Both conditions are needed: type 8 with an empty second symbol gives no child row, and neither
  // does type 1 with a symbol filled in.
  return (nTradeType == 8 || nTradeType == 10) && !strSecondSymbol.IsEmpty();
}

long FuturesFillDate(long nRaw) {
  if (nRaw <= 0) return 0;
  // For example 240315 is below 1000000 and becomes 20240315, while 20240315 is already complete
  // and passes through unchanged.
  return nRaw < 1000000 ? nRaw + 20000000 : nRaw;
}

CViewHolmTFXQueryTrans::CViewHolmTFXQueryTrans() {
  SetTitleText(BrokerString(kStrTitleFutTrans));
  m_bFutures = TRUE;
  m_bDates = m_bCsv = TRUE;
  m_bStore = FALSE;
  m_bQueryOnAccountChange = TRUE;
  // Twelve totals at two pairs a row.
  m_nSummaryRows = 6;
}

CViewHolmTFXQueryTrans::~CViewHolmTFXQueryTrans() {
  // Gives back the reference taken in ParseResult, unless a dropped service has already done so
  // and left the pointer null.
  if (m_pHeld != nullptr) m_pHeld->Release();
}

const ReportColumnDef* CViewHolmTFXQueryTrans::GetColumnTable(int* pCount) const {
  *pCount = static_cast<int>(sizeof kTransColumns / sizeof kTransColumns[0]);
  return kTransColumns;
}

BOOL CViewHolmTFXQueryTrans::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The braces zero the whole structure, so members not set below go out as 0.
  YorvP_TFX_QUERYHISORDER_INFO info{};
  info.StartDate = static_cast<int>(GetStartDate());
  info.EndDate = static_cast<int>(GetEndDate());
  info.Kind = 8;
  return YorvPRequest_TFXQueryHisMatch(pObject, ppRequest, &info);
}

int CViewHolmTFXQueryTrans::ParseResult(ITSResult* pResult) {
  // The new answer is referenced before the old one is released. If both are the same object,
  // releasing first could destroy it while it is still needed.
  if (pResult != nullptr) pResult->AddRef();
  if (m_pHeld != nullptr) m_pHeld->Release();
  m_pHeld = pResult;
  // The base runs last, so m_pHeld already points to the new answer should rows be built during
  // the call. A null result leaves nothing held.
  return CHolmAccountView::ParseResult(pResult);
}

// The totals are the last answer's that carried them: a rebuild or a service change keeps them.
void CViewHolmTFXQueryTrans::ResetRows() {}

void CViewHolmTFXQueryTrans::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CHolmAccountView::SetTradeService(pszServiceId, bConnected);
  // A connected service needs nothing more; the rest applies to a drop only. m_totals is left
  // alone here.
  if (bConnected) return;
  if (m_pHeld != nullptr) m_pHeld->Release();
  // Must be cleared after the release, since AddRows, ParseResult and the destructor all test this
  // pointer.
  m_pHeld = nullptr;
  const long today = GetMarketToday();
  SetDateRange(today, today);
}

int CViewHolmTFXQueryTrans::AddRows(ITSResult* pResult) {
  // A null argument means a rebuild without a new answer: the rows then come from the held one.
  // With neither there is nothing to show and 0 is returned.
  ITSResult* result = pResult != nullptr ? pResult : m_pHeld;
  ITSResultTFXHisMatch* set = nullptr;
  if (result == nullptr || !YorvPResult_TFXQueryHisMatch(result, &set)) return 0;
  int shown = 0;
  // 1 buys; any other code sells.
  auto sideText = [](int bs) { return TradeString(bs == 1 ? kStrBuy : kStrSell); };
  // Index 0 is the buy colour and 1 the sell colour, split on the same test as the text so that
  // the two cannot disagree.
  auto sideColor = [](int bs) { return GetColor(bs == 1 ? 0 : 1); };
  // Fee, tax and premium to the cent, grouped and without trailing zeros.
  auto money = [](double value) {
    // For example 1234.5 is formatted as 1234.50, grouped to 1,234.50 and then trimmed to 1,234.5.
    CString t;
    t.Format("%.2f", value);
    return HolmTextCell(CStrUtil::TrimNumberString(COrderUtil::ConvertNumber(t, -1)));
  };
  for (int i = 0; i < set->GetCount(); ++i) {
    const YorvP_TFX_QUERYHISMATCH_REC* r = set->GetAt(i);
    if (r == nullptr) continue;
    // FuturesOffsetText takes the code as text and turns it back into a number, so the integer is
    // formatted first.
    const CString offset = [&] {
      CString code;
      code.Format("%d", r->Offset);
      return code;
    }();
    // Twelve cells, one for each entry of kTransColumns and in its order; a cell left out would
    // shift those after it into the wrong columns.
    auto* rec = NewRow({HolmDateCell(FuturesFillDate(r->TDate)), HolmTextCell(r->OrderNo),
                        HolmTextCell(COrderUtil::FormatSymbolString(r->ProdID, r->ProdName, 1)),
                        HolmTextCell(r->Month), HolmTextCell(r->Strike),
                        HolmTextCell(FuturesOffsetText(offset)), HolmTextCell(sideText(r->BS)),
                        HolmPriceCell(r->Price, 4), HolmIntCell(r->Qty),
                        money(r->Fee), money(r->Tax), money(r->Premium)});
    rec->SetItemColor(6, sideColor(r->BS));
    // A combination's second leg is a row of its own under the fill.
    if (FuturesFillHasSecondLeg(r->TT, r->ProdID2)) {
      // The leg also needs twelve cells to line up with the columns. It repeats the order number
      // to tie it to its fill, and leaves date, month, strike, offset and the three money cells
      // blank.
      auto* leg = NewRow({HolmTextCell(""), HolmTextCell(r->OrderNo),
                          HolmTextCell(COrderUtil::FormatSymbolString(r->ProdID2, r->ProdName2, 1)),
                          HolmTextCell(""), HolmTextCell(""), HolmTextCell(""), HolmTextCell(sideText(r->BS2)),
                          HolmPriceCell(r->Price2, 4), HolmIntCell(r->Qty2),
                          HolmTextCell(""), HolmTextCell(""), HolmTextCell("")});
      leg->SetItemColor(6, sideColor(r->BS2));
      // The leg hangs under its fill instead of being added to the grid itself, and it does not
      // raise the row count.
      rec->GetChilds()->Add(leg);
    }
    m_pGrid->AddRecord(rec);
    ++shown;
  }
  // Only the typed record set is released here; the answer itself is still read below for its
  // totals.
  set->Release();
  // An answer without its totals element leaves the totals shown.
  const CString xml = result->GetXml();
  // The totals element may sit at different depths, so the paths are tried in turn and the first
  // one present is used. The old totals are cleared only once a path is found, which is what keeps
  // them when none is.
  for (const char* path : {"/Result/Info/Global", "/Result/Data/Info/Global", "/Info/Global"}) {
    if (!holm::AnswerHasElement(xml, path)) continue;
    m_totals.clear();
    for (const char* name : kTotalNames) m_totals.push_back(holm::AnswerAttribute(xml, path, name));
    break;
  }
  return shown;
}

// Gives twelve pairs in every case. Before any totals have arrived m_totals is empty, so the
// labels appear with blank values.
void CViewHolmTFXQueryTrans::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  for (size_t i = 0; i < 12; ++i)
    pairs.emplace_back(BrokerString(kTotalLabels[i]), i < m_totals.size() ? COrderUtil::ConvertNumber(m_totals[i], -1) : CString());
}

// ---- The MIX record views ----

IMPLEMENT_DYNAMIC(CHolmFutRecordView, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmTFXBuySellReport, CHolmFutRecordView)
IMPLEMENT_DYNCREATE(CViewHolmTFXHisDayTradeQuery, CHolmFutRecordView)
IMPLEMENT_DYNCREATE(CViewHolmTFXHisWithdraw, CHolmFutRecordView)
IMPLEMENT_DYNCREATE(CViewHolmTFXOpen, CHolmFutRecordView)

CHolmFutRecordView::CHolmFutRecordView(LPCSTR pszQueryId, const Column* pColumns, int nColumns, int nDateParams,
                                       const Total* pTotals, int nTotals, int nSumField)
    : m_pszQueryId(pszQueryId),
      m_pColumns(pColumns),
      m_nColumns(nColumns),
      m_nDateParams(nDateParams),
      m_pTotals(pTotals),
      m_nTotals(nTotals),
      m_nSumField(nSumField) {
  m_bFutures = TRUE;
  // A query without date parameters gets no date pickers, and SetTradeService then has no range to
  // reset.
  m_bDates = nDateParams > 0;
  // Another account is asked for at once; the totals shown stay until its answer.
  m_bQueryOnAccountChange = TRUE;
  // Two pairs a row, rounded up: 1 total takes 1 row. The buy/sell report replaces this with a
  // layout of its own.
  m_nSummaryRows = (nTotals + 1) / 2;
  // The totals show from the first answer that carries them on, with rows or without.
  m_bSummaryWithoutRows = TRUE;
  // Builds the grid columns and the answer's field list from the same table, so that column i,
  // field i and cell i are one and the same. Hidden columns are included and keep their index.
  for (int i = 0; i < nColumns; ++i) {
    m_table.push_back({RUNTIME_CLASS(CLombReportCol), i, pColumns[i].caption, 60, -1, true, kCenter, false,
                       pColumns[i].visible, true});
    ViewFieldDef f{};
    f.index = i;
    // The name is copied into a fixed array; snprintf cuts one that is too long and still ends it
    // with a zero.
    std::snprintf(f.name, sizeof f.name, "%s", pColumns[i].field);
    f.flag1 = f.flag2 = 1;
    m_fields.push_back(f);
  }
  // A zeroed entry has an empty name and closes the list, as the last entry of kPositionFields
  // does.
  m_fields.push_back(ViewFieldDef{});
}

const ReportColumnDef* CHolmFutRecordView::GetColumnTable(int* pCount) const {
  *pCount = static_cast<int>(m_table.size());
  // The pointer stays good for the life of the view because m_table is filled in the constructor
  // and not changed afterwards.
  return m_table.data();
}

void CHolmFutRecordView::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CHolmAccountView::SetTradeService(pszServiceId, bConnected);
  if (!bConnected && m_bDates) {
    const long today = GetMarketToday();
    SetDateRange(today, today);
  }
}

void CHolmFutRecordView::FillParams(ITSParam* pParam) {
  // Parameters go by position, the start date before the end date. A count of 0 adds none, 1 the
  // start only, 2 both.
  if (m_nDateParams >= 1) pParam->AddInt(static_cast<int>(GetStartDate()));
  if (m_nDateParams >= 2) pParam->AddInt(static_cast<int>(GetEndDate()));
}

int CHolmFutRecordView::AddRows(ITSResult*) {
  int shown = 0;
  // Summed in whole cents, so that adding many amounts builds up no floating-point error.
  int64_t sum = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, m_fields.data());
    // Tested before the record is allocated, so a row with missing fields leaves nothing behind,
    // adds nothing to the sum and is not counted.
    if (static_cast<int>(f.size()) != m_nColumns) return;
    auto* rec = new CHolmAccountRec;
    // Set while the side cell is made and used again for its colour after the loop. It serves the
    // whole row, which fits tables with a single side column.
    int side = 0;
    for (int i = 0; i < m_nColumns; ++i) {
      const CString& v = f[static_cast<size_t>(i)];
      CXTPReportRecordItem* cell = nullptr;
      switch (m_pColumns[i].kind) {
        case kDate: cell = HolmDateCell(holm::DateOf(v)); break;
        case kMonth: {
          const long ym = std::strtol(v, nullptr, 10);
          CString text;
          // 202403 becomes 2024/03. A value of 100000 or less, or text without a number, leaves
          // the cell empty.
          if (ym > 100000) text.Format("%04ld/%02ld", ym / 100, ym % 100);
          cell = HolmTextCell(text);
          break;
        }
        case kTime: {
          // HHMMSS (HHMMSSmmm above 235959); no time (0, or no number) leaves the cell empty. The
          // brokerage also stamps it with its date ("YYYYMMDD HHMMSS"): the time after the blank.
          const int blank = v.Find(' ');
          // "20240315 093015" has its blank at 8, so "093015" is read as 93015 and shown as
          // 09:30:15. Without a blank the whole text is the time.
          long hms = std::strtol(blank >= 0 ? v.Mid(blank + 1) : v, nullptr, 10);
          if (hms > 235959) hms /= 1000;
          CString t;
          if (hms > 0) t.Format("%02ld:%02ld:%02ld", hms / 10000, hms / 100 % 100, hms % 100);
          cell = HolmTextCell(t);
          break;
        }
        case kConverted: cell = HolmTextCell(COrderUtil::ConvertNumber(v, -1)); break;
        case kTrimmed: cell = HolmTextCell(CStrUtil::TrimNumberString(COrderUtil::ConvertNumber(v, -1))); break;
        case kNumber: cell = new CReportRecordItemNumber(std::atof(v), "%0.f", -1, "", "", 0); break;
        case kPrice4: cell = HolmPriceCell(std::atof(v), 4); break;
        case kSide:
          side = CTradeViewParser::ParseBS(v);
          cell = HolmTextCell(side == 'B' ? TradeString(kStrBuy) : TradeString(kStrSell));
          break;
        case kCurrency: {
          // The trade service's name of the currency; its code when the service lists none.
          CDealMgr* deal = DealMgr();
          // Looked up for the service active at this moment. Without a deal manager there is no
          // service to ask, and the code itself is shown.
          const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
          cell = HolmTextCell(info != nullptr ? info->GetCurrencyName(v) : v);
          break;
        }
        default: cell = new CXTPReportRecordItemText(v); break;
      }
      rec->AddItem(cell);
    }
    rec->SetOrder(nullptr);
    // The side in the trade colours of buys and sells: any side not a buy is a sale.
    for (int i = 0; i < m_nColumns; ++i)
      if (m_pColumns[i].kind == kSide) rec->SetItemColor(i, GetColor(side == 'B' ? 0 : 1));
    m_pGrid->AddRecord(rec);
    // Adds the field's raw text, not the cell's, so the total does not depend on how the column is
    // formatted. A negative index means that the view sums nothing.
    if (m_nSumField >= 0) sum += holm::CentsOf(f[static_cast<size_t>(m_nSumField)]);
    ++shown;
  });
  // Totals of the answer's Global element change only with an answer that has it.
  const char* globalPath = nullptr;
  // Takes the first path present and keeps it for the attribute reads below; it stays null when
  // neither exists.
  for (const char* path : {"/Result/Data/Info/Data/Global", "/Info/Data/Global"})
    if (globalPath == nullptr && holm::AnswerHasElement(m_strAnswer, path)) globalPath = path;
  bool fromGlobal = false;
  for (int i = 0; i < m_nTotals; ++i) fromGlobal = fromGlobal || m_pTotals[i].attribute != nullptr;
  // Leaves before the clear below, so the totals of an earlier answer remain. Views whose totals
  // are only row sums never stop here: their sum is replaced each time, also by 0 for an answer
  // without rows.
  if (fromGlobal && globalPath == nullptr) return shown;
  m_totalTexts.clear();
  for (int i = 0; i < m_nTotals; ++i) {
    if (m_pTotals[i].attribute == nullptr) {
      CString whole;
      // 123456 cents are 1234.56 and become 1235, shown grouped. The rounding is done once on the
      // sum, not on each row.
      whole.Format("%.0f", static_cast<double>(sum) / 100.0);
      m_totalTexts.push_back(m_bWholeSum ? COrderUtil::ConvertNumber(whole, -1) : holm::FormatCents(sum));
      continue;
    }
    // globalPath cannot be null here: a total with an attribute sets fromGlobal, and that case has
    // already returned if no path was found.
    m_totalTexts.push_back(COrderUtil::ConvertNumber(holm::AnswerAttribute(m_strAnswer, globalPath, m_pTotals[i].attribute), -1));
  }
  return shown;
}

void CHolmFutRecordView::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  // Nothing before the first answer that gives the totals.
  if (m_totalTexts.empty()) return;
  for (int i = 0; i < m_nTotals; ++i)
    pairs.emplace_back(BrokerString(m_pTotals[i].label), i < static_cast<int>(m_totalTexts.size()) ? m_totalTexts[i] : CString());
}

namespace {

using C = CHolmFutRecordView;

// Nine fields, all of which a row must yield to be shown. The symbol stands at index 1, the number
// that the view's GetGivingColumn returns.
const C::Column kBuySellColumns[] = {
    {"TDate", kStrColTradeDate, C::kDate, true},          {"CommName", kStrColSymbol, C::kText, true},
    {"CommYM", kStrColContractMonth, C::kMonth, true},    {"OptionStrikePrice", kStrColStrike, C::kText, true},
    {"BS", kStrColSide, C::kSide, true},                  {"MatchPrice", kStrColMatchPrice, C::kPrice4, true},
    {"Qty", kStrColFutQty, C::kNumber, true},             {"Fee", kStrColFee, C::kConverted, true},
    {"Tax", kStrColTax, C::kConverted, true}};
// The order decides the layout: the constructor splits these fourteen into rows of five, three,
// three and three, so an entry added or moved here shifts those after it.
const C::Total kBuySellTotals[] = {
    {"IAmt", 62172},      {"MarginCall", 62173}, {"MAmt", 62174},      {"Equity", 62175},    {"Balance", 62176},
    {"FQtyTotal", 62177}, {"OQtyTotal", 62178},  {"TotalQty", 62179},  {"FFeeTotal", 62180}, {"OFeeTotal", 62181},
    {"TotalFee", 62182},  {"FTaxTotal", 62183},  {"OTaxTotal", 62184}, {"TotalTax", 62185}};

const C::Column kHisDayTradeColumns[] = {
    {"CommName", kStrColSymbol, C::kText, true},          {"CommYM", 62192, C::kMonth, true},
    {"CP", 62193, C::kText, true},                        {"OptionStrikePrice", kStrColStrike, C::kText, true},
    {"Qty", 61167, C::kNumber, true},                     {"TDate", kStrColTradeDate, C::kDate, true},
    {"OrderNo", 62194, C::kText, true},                   {"MatchPrice", kStrColMatchPrice, C::kPrice4, true},
    {"OffsetTDate", 62195, C::kDate, true},               {"OffsetOrderNo", 62196, C::kText, true},
    {"OffsetMatchPrice", 62197, C::kPrice4, true},        {"Oid", 62198, C::kText, true},
    {"BS", kStrColSide, C::kSide, true},                  {"Currency", 61036, C::kCurrency, true},
    {"Gain", 61218, C::kPrice4, true},                    {"Fee", kStrColFee, C::kTrimmed, true},
    {"Tax", 62199, C::kTrimmed, true},                    {"Memo", 62200, C::kText, true}};

// WD is read but not shown; WDMsg next to it carries the same caption. The hidden field still
// takes index 4, which puts Amount at 8, the index the constructor names for the sum.
const C::Column kWithdrawColumns[] = {
    {"CreateDate", 61146, C::kDate, true},  {"CreateTime", 62187, C::kTime, true}, {"Currency", 61036, C::kCurrency, true},
    {"Interest", 62188, C::kNumber, true},  {"WD", 62189, C::kText, false},        {"WDMsg", 62189, C::kText, true},
    {"BankNo", 61180, C::kText, true},      {"BankAccount", 61197, C::kText, true}, {"Amount", 61179, C::kNumber, true},
    {"StateMsg", 62191, C::kText, true}};
// A null attribute makes this total the sum of the view's chosen field, so it needs no Global
// element in the answer.
const C::Total kWithdrawTotals[] = {{nullptr, 62201}};

// Gain stands at index 13, the index the constructor names for the sum; a field inserted before it
// means changing that number. The contract month is plain text here and is shown as it came.
const C::Column kDayTradeColumns[] = {
    {"MatchDate", kStrColTradeDate, C::kDate, true},      {"DayTradeDate", 61216, C::kDate, true},
    {"OrderNo", kStrColOrderNo, C::kText, true},          {"CommName", kStrColSymbol, C::kText, true},
    {"CommYM", kStrColContractMonth, C::kText, true},     {"BS", kStrColSide, C::kSide, true},
    {"CP", 62169, C::kText, true},                        {"OptionStrikePrice", kStrColStrike, C::kText, true},
    {"Cost", kStrColMatchPrice, C::kPrice4, true},        {"SettleCost", 62158, C::kPrice4, true},
    {"Fee", kStrColFee, C::kNumber, true},                {"Tax", 62170, C::kNumber, true},
    {"DayTradeQty", 61217, C::kNumber, true},             {"Gain", 62171, C::kNumber, true}};
const C::Total kDayTradeTotals[] = {{nullptr, 62186}};

template <size_t N>
constexpr int Count(const C::Column (&)[N]) {
  // N comes from the array's own type, so the count follows the table when entries are added. A
  // plain pointer does not compile here.
  return static_cast<int>(N);
}

}  // namespace

// The 14 must match the length of kBuySellTotals, and -1 means no field is summed, as each total
// comes from the Global element.
CViewHolmTFXBuySellReport::CViewHolmTFXBuySellReport()
    : CHolmFutRecordView("efTrans", kBuySellColumns, Count(kBuySellColumns), 1, kBuySellTotals, 14, -1) {
  // The money first, five pairs in a row; then the quantities, the fees and the taxes, each
  // the futures', the options' and both together.
  m_nSummaryRows = 4;
  // 5 + 3 + 3 + 3 covers the fourteen totals, in as many rows as m_nSummaryRows says.
  m_summaryRowPairs = {5, 3, 3, 3};
  // Ten widths of 90, two for each of the five pairs in the widest row.
  m_summaryWidths.assign(10, 90);
  SetTitleText(BrokerString(kStrTitleFutBuySell));
}

void CViewHolmTFXBuySellReport::FillParams(ITSParam* pParam) {
  // Replaces the base version because the currency has to come before the date. The single date
  // parameter given to the constructor still matters, as it turns the date pickers on.
  pParam->AddText("TWD");
  pParam->AddInt(static_cast<int>(GetStartDate()));
}

// Passes no totals, so m_totalTexts stays empty and GetSummary adds no pairs.
CViewHolmTFXHisDayTradeQuery::CViewHolmTFXHisDayTradeQuery()
    : CHolmFutRecordView("efQueryHisDayTrade", kHisDayTradeColumns, Count(kHisDayTradeColumns), 2, nullptr, 0, -1) {
  // Of the futures records only the past day trades are exported from their title row.
  m_bCsv = TRUE;
  SetTitleText(BrokerString(kStrTitleFutHisDayTrade));
}

CViewHolmTFXHisWithdraw::CViewHolmTFXHisWithdraw()
    : CHolmFutRecordView("efQueryHisWithdraw", kWithdrawColumns, Count(kWithdrawColumns), 2, kWithdrawTotals, 1, 8) {
  // The amounts are totalled in cents and shown as a whole number, in line with the Amount column.
  m_bWholeSum = TRUE;
  SetTitleText(BrokerString(kStrTitleFutHisWithdraw));
}

// With 0 date parameters the query is sent without any and the view has no date pickers. The 13 is
// the index of Gain in kDayTradeColumns.
CViewHolmTFXOpen::CViewHolmTFXOpen()
    : CHolmFutRecordView("efQueryDayTrade", kDayTradeColumns, Count(kDayTradeColumns), 0, kDayTradeTotals, 1, 13) {
  m_bWholeSum = TRUE;
  SetTitleText(BrokerString(kStrTitleFutDayTrade));
}
