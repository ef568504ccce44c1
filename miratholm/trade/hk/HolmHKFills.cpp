/*
 * Turns query answers about Hong Kong fills and orders into grid rows for three trade views. An
 * answer is kept by its view, read into plain structs, narrowed by market into m_shown and, for
 * fills in merged mode, summed by key; rows are then made from m_shown, so a change of market or
 * mode needs no new query. Past fills and past orders are read from the XML text in m_strAnswer,
 * while the day's fills pair typed rows with the records they came from. The cells of a row follow
 * the item numbers of the column tables, so tables, row makers and item-number checks must change
 * together.
 */
#include "miratholm/trade/hk/HolmHKFills.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CTime.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/CXTPReportRecordItem.h"

// The fill list base has pure virtual methods and so can't be created through its runtime class,
// which is why it is DYNAMIC while the three concrete views are DYNCREATE.
IMPLEMENT_DYNAMIC(CHolmHKFillList, CHolmHKMarketView)
IMPLEMENT_DYNCREATE(CViewHolmHKHisMatch, CHolmHKFillList)
IMPLEMENT_DYNCREATE(CViewHolmHKQueryMatch, CHolmHKFillList)
IMPLEMENT_DYNCREATE(CViewHolmHKHisOrder, CHolmHKMarketView)

namespace {

enum : UINT {
  kStrAllMarkets = 61209,
  kStrMarketHK = 62646,
  kStrModeDetail = 61080,
  kStrModeMerged = 61210,
  kStrTitleHisMatch = 62261,
  kStrTitleQueryMatch = 62262,
  kStrTitleHisOrder = 62263,
  kStrColCreated = 61003,
  kStrColMatchTime = 61017,
  kStrColMatchNo = 61253,
  kStrColPayDate = 61203,
  kStrColSide = 61022,
  kStrColMarket = 61128,
  kStrColSymbol = 61007,
  kStrColQty = 61013,
  kStrColFillPrice = 61033,
  kStrColAvgPrice = 61111,
  kStrColAmount = 61019,
  kStrColTaxes = 61062,
  kStrColFee = 61061,
  kStrColOtherFees = 61207,
  kStrColCurrency = 61036,
  kStrColSource = 61196,
  kStrColAccount = 61020,
  kStrColFillQty = 61096,
  kStrColOrderNo = 61004,
  kStrColCode = 62265,
  kStrColOrdered = 61252,
  kStrColOrderPrice = 61039,
  kStrColReduced = 62266,
  kStrColState = 61016,
  kStrCodeLabel = 37438,
  kStrCodeMsgLabel = 37439,
  kStrMarketPrice = 37229,
};

constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define HCOL(item, caption, width, align, visible) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, true, align, false, visible, true }

// The first value is the item number, and MakeRow must add its cells in this same order. Other
// code names items by number: 0, 1, 3 and 14 are hidden when merged, 4 takes the side colour, 7 is
// the quantity in the CSV file and 8 is the price whose caption changes. Inserting a column means
// renumbering those too.
const ReportColumnDef kHisMatchColumns[] = {
    HCOL(0, kStrColCreated, 70, kCenter, true),    HCOL(1, kStrColMatchTime, 70, kCenter, true),
    HCOL(2, kStrColMatchNo, 70, kCenter, false),   HCOL(3, kStrColPayDate, 70, kCenter, true),
    HCOL(4, kStrColSide, 70, kCenter, true),       HCOL(5, kStrColMarket, 70, kCenter, true),
    HCOL(6, kStrColSymbol, 70, kCenter, true),     HCOL(7, kStrColQty, 70, kRight, true),
    HCOL(8, kStrColFillPrice, 52, kRight, true),   HCOL(9, kStrColAmount, 52, kRight, true),
    HCOL(10, kStrColTaxes, 70, kRight, false),     HCOL(11, kStrColFee, 70, kRight, true),
    HCOL(12, kStrColOtherFees, 70, kRight, true),  HCOL(13, kStrColCurrency, 52, kCenter, true),
    HCOL(14, kStrColSource, 52, kCenter, true)};

// Items follow the cell order of this view's MakeRow. Item 0 starts hidden and is switched by
// ApplyModeColumns; items 1, 9 and 10 disappear when merged, 2 takes the side colour and 6 is the
// price.
const ReportColumnDef kQueryMatchColumns[] = {
    HCOL(0, kStrColAccount, 340, kCenter, false),  HCOL(1, kStrColMatchTime, 52, kCenter, true),
    HCOL(2, kStrColSide, 52, kCenter, true),       HCOL(3, kStrColMarket, 52, kCenter, true),
    HCOL(4, kStrColSymbol, 52, kCenter, true),     HCOL(5, kStrColFillQty, 52, kRight, true),
    HCOL(6, kStrColFillPrice, 52, kRight, true),   HCOL(7, kStrColAmount, 52, kRight, true),
    HCOL(8, kStrColCurrency, 52, kCenter, true),   HCOL(9, kStrColOrderNo, 52, kCenter, true),
    HCOL(10, kStrColCode, 52, kCenter, true)};

// Items follow the cells added in AddRows. Item 1 takes the side colour, and item 10 is the state
// cell that is coloured and that OnGridClick reacts to.
const ReportColumnDef kHisOrderColumns[] = {
    HCOL(0, kStrColCreated, 96, kCenter, true),    HCOL(1, kStrColSide, 52, kCenter, true),
    HCOL(2, kStrColMarket, 52, kCenter, true),     HCOL(3, kStrColSymbol, 70, kCenter, true),
    HCOL(4, kStrColOrdered, 52, kRight, true),     HCOL(5, kStrColOrderPrice, 52, kRight, true),
    HCOL(6, kStrColCurrency, 52, kRight, true),    HCOL(7, kStrColReduced, 52, kRight, true),
    HCOL(8, kStrColQty, 52, kRight, true),         HCOL(9, kStrColOrderNo, 52, kCenter, true),
    HCOL(10, kStrColState, 52, kCenter, true),     HCOL(11, kStrColSource, 180, kCenter, true)};
#undef HCOL

// The leading number is the index by which ReadFill picks the value, for example f[9] for
// Qmatched. StockName, index 26, is the one field ReadFill can do without.
const ViewFieldDef kHisMatchFields[] = {
    {0, "OMID", 1, 1},       {1, "OID", 1, 1},        {2, "AID", 1, 1},         {3, "CreateTime", 1, 1},
    {4, "TT", 1, 1},         {5, "OT", 1, 1},         {6, "BS", 1, 1},          {7, "StockID", 1, 1},
    {8, "Price", 1, 1},      {9, "Qmatched", 1, 1},   {10, "TDate", 1, 1},      {11, "MatchTime", 1, 1},
    {12, "paydate", 1, 1},   {13, "amount", 1, 1},    {14, "Fee", 1, 1},        {15, "Currency", 1, 1},
    {16, "Source", 1, 1},    {17, "stamp_fee", 1, 1}, {18, "ccass_fee", 1, 1},  {19, "mgm_fee", 1, 1},
    {20, "service_fee", 1, 1}, {21, "rate_fee", 1, 1}, {22, "tax_fee", 1, 1},   {23, "levy_fee", 1, 1},
    {24, "Match_no", 1, 1},  {25, "ubid_fee", 1, 1},  {26, "StockName", 1, 1},  {0, "", 0, 0}};

// ReadOrder uses these numbers as indexes, for example f[10] for Qcurrent. StockName at 19 is
// optional there, so a new field placed before it would shift both that index and the size check.
const ViewFieldDef kHisOrderFields[] = {
    {0, "AID", 1, 1},       {1, "OID", 1, 1},       {2, "CreateTime", 1, 1}, {3, "BS", 1, 1},
    {4, "TT", 1, 1},        {5, "OT", 1, 1},        {6, "StockID", 1, 1},    {7, "Qoriginal", 1, 1},
    {8, "Price", 1, 1},     {9, "Currency", 1, 1},  {10, "Qcurrent", 1, 1},  {11, "Qmatched", 1, 1},
    {12, "State", 1, 1},    {13, "StateMsg", 1, 1}, {14, "Code", 1, 1},      {15, "CodeMsg", 1, 1},
    {16, "OrderNo", 1, 1},  {17, "ExchID", 1, 1},   {18, "Source", 1, 1},    {19, "StockName", 1, 1},
    {0, "", 0, 0}};

// The fields of a fill record of the day's fills query that the order import leaves out.
enum : int { kMatchFee = 12, kMatchAmount = 26, kMatchTax = 27, kMatchStamp = 28, kMatchCcass = 29, kMatchLevy = 30,
             kMatchMgm = 31, kMatchService = 32, kMatchRate = 33, kMatchPayDate = 36 };

// The count is deduced from the array type, so adding a row to a table needs no second edit.
template <size_t N>
const ReportColumnDef* Table(const ReportColumnDef (&t)[N], int* pCount) {
  *pCount = static_cast<int>(N);
  return t;
}

// Empty or non-numeric text gives 0, which the readers treat as no value, for example when they
// work out a missing amount.
double Real(const CString& s) { return std::strtod(s, nullptr); }
long Long(const CString& s) { return std::strtol(s, nullptr, 10); }
// A text kept to the bytes its field of the trade API's order record holds; a character that
// would be split is left out whole, so the text stays readable.
CString Bounded(const CString& s, int nBytes) {
  if (s.GetLength() <= nBytes) return s;
  // s[end] is the first byte that would be cut off. While it is a UTF-8 continuation byte
  // (10xxxxxx) the cut lies inside a character, so it moves back to that character's lead byte.
  // With a limit of 4 and two letters followed by a three-byte character, end goes 4, 3, 2 and the
  // two letters remain.
  int end = nBytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.Left(end);
}

// Accepts both the letter and the digit form of a side; anything else, empty text included,
// becomes 'N', which SideText shows as blank.
char SideOf(const CString& bs) {
  if (bs == "B" || bs == "1") return 'B';
  if (bs == "S" || bs == "2") return 'S';
  return 'N';
}

// Zero stands for no time and gives an empty cell rather than a date in 1970.
CString TimeText(std::time_t t, LPCSTR format) { return t == 0 ? CString() : CTime(t).Format(format); }

// A figure as the lists write it: blank-free, "--" when there is none.
CXTPReportRecordItem* Figure(double value, LPCSTR format) {
  // Negative values count as none too. The CSV methods compare against this exact "--" text, so
  // the two must stay the same.
  if (value <= 0) return new CXTPReportRecordItemText("--");
  return new CReportRecordItemNumber(value, format, -1, "", "", 0);
}

CXTPReportRecordItem* TextCell(const CString& s) { return new CXTPReportRecordItemText(s); }

CString SideText(char side) {
  return side == 'B' ? TradeString(kStrBuy) : side == 'S' ? TradeString(kStrSell) : CString();
}

CString MarketText(const CString& code) {
  // An empty code counts as Hong Kong, and an unknown code is shown as it is.
  return code == "HK" || code == "SEHK" || code.IsEmpty() ? TradeString(kStrMarketHK) : code;
}

COLORREF SideColor(char side) { return GetColor(side == 'B' ? 0 : side == 'S' ? 1 : 5); }

// The service's name of a currency; the code where it names none.
CString CurrencyName(const CString& code) {
  CDealMgr* deal = DealMgr();
  // With no deal manager or no service info the list still fills, showing bare currency codes.
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  return info != nullptr ? info->GetCurrencyName(code) : code;
}

CString SymbolText(const CString& code, const CString& name) { return name.IsEmpty() ? code : code + " " + name; }

// The market code of a symbol id: what follows its first dot (all of it without one).
CString MarketOfSymbolId(const CString& id) {
  // "700.HK" gives "HK". The search stops at the first dot, so a market part that holds a dot
  // itself stays whole.
  const int dot = id.Find('.');
  return dot < 0 ? id : id.Mid(dot + 1);
}

}  // namespace

// Makes one pass, with a map from key to position in out, so groups keep the order of their first
// fills. Two fills of 100 shares for 1000 and 300 shares for 3600 become one of 400 shares for
// 4600 at an average of 11.5. Fields that are not summed, such as times, order number and source,
// stay those of the first fill, and a group of one keeps its own price.
std::vector<HKFill> MergeHKFills(const std::vector<HKFill>& fills, bool byDescendingKey) {
  std::vector<HKFill> out;
  std::vector<CString> keys;
  std::map<CString, size_t> at;
  for (const HKFill& f : fills) {
    // The list's own key wins. The fallback writes the side as its character number, since %d is
    // given a char: 66 for 'B' and 83 for 'S'.
    CString key = f.mergeKey;
    if (key.IsEmpty())
      key.Format("%s_%d_%d_%d_%s_%s", f.account.GetString(), f.tradeType, f.orderType, f.side, f.symbol.GetString(),
                 f.currency.GetString());
    auto it = at.find(key);
    if (it == at.end()) {
      at.emplace(key, out.size());
      out.push_back(f);
      // keys grows in step with out, so keys[i] belongs to out[i]; the sort below relies on that.
      keys.push_back(key);
      continue;
    }
    HKFill& m = out[it->second];
    m.qty += f.qty;
    m.amount += f.amount;
    // The average price; none when the summed fills hold no shares.
    m.price = m.qty > 0 ? m.amount / m.qty : 0.0;
    m.fee += f.fee;
    m.otherFees += f.otherFees;
    m.taxes += f.taxes;
  }
  if (!byDescendingKey) return out;
  // Sorts indexes instead of fills, so keys and out stay aligned while comparing. The order is by
  // bytes, not by number: a part "9" comes before a part "10" when descending.
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return std::strcmp(keys[a].GetString(), keys[b].GetString()) > 0; });
  std::vector<HKFill> sorted;
  sorted.reserve(out.size());
  // An index occurs once in order, so no fill is read after it has been moved from.
  for (size_t i : order) sorted.push_back(std::move(out[i]));
  return sorted;
}

// ---- The fill lists' base ----

CHolmHKFillList::CHolmHKFillList() {
  m_bVirtualRows = TRUE;
  m_modeItems = {{kStrModeDetail, kHKModeDetail}, {kStrModeMerged, kHKModeMerged}};
}

// Counts the fills before narrowing and returns the rows after it. With 10 fills read, 4 in the
// chosen market and those merging into 2, m_nAnswerRows is 10 and the result is 2.
int CHolmHKFillList::AddRows(ITSResult* pResult) {
  m_shown.clear();
  const std::vector<HKFill> fills = ReadFills(pResult);
  m_nAnswerRows = static_cast<int>(fills.size());
  for (const HKFill& f : fills)
    if (IsMarketShown(f.market, f.tradeType)) m_shown.push_back(f);
  // Merging comes after the market filter, so the sums cover the shown markets alone. It replaces
  // the single fills in m_shown; going back to detail takes another ReadFills on the kept answer.
  if (GetModeItem() == kHKModeMerged) m_shown = MergeHKFills(m_shown, m_bMergedByDescendingKey);
  ApplyModeColumns();
  // The grid shows the rows from m_shown as it draws them (virtual rows).
  return static_cast<int>(m_shown.size());
}

CHolmAccountRec* CHolmHKFillList::MakeStoredRow(int nStored) {
  // nStored is a position in m_shown, not a grid row after sorting. An index out of range, as
  // after ResetRows, gives null; otherwise the row is newly made on each call.
  return nStored >= 0 && nStored < static_cast<int>(m_shown.size()) ? MakeRow(m_shown[static_cast<size_t>(nStored)]) : nullptr;
}

void CHolmHKFillList::OnModeChanged() {
  // A virtual call, so the day's list also updates its account column here.
  ApplyModeColumns();
  CHolmAccountView::OnModeChanged();
}

void CHolmHKFillList::ApplyModeColumns() {
  // Any mode other than merged counts as detail. The columns hidden when merged hold values of a
  // single fill, which would mislead beside a sum.
  const BOOL detail = GetModeItem() != kHKModeMerged;
  std::vector<std::pair<int, BOOL>> columns;
  for (int item : GetDetailItems()) columns.emplace_back(item, detail);
  for (const auto& [item, visible] : columns)
    if (CXTPReportColumn* col = m_pGrid->GetColumns()->Find(item)) col->SetVisible(visible);
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(GetPriceItem()))
    price->SetCaption(BrokerString(detail ? kStrColFillPrice : kStrColAvgPrice));
}

// ---- Past fills ----

CViewHolmHKHisMatch::CViewHolmHKHisMatch() {
  SetTitleText(BrokerString(kStrTitleHisMatch));
  m_bDates = m_bCsv = TRUE;
  m_bPickersOnDayBefore = TRUE;
}

const ReportColumnDef* CViewHolmHKHisMatch::GetColumnTable(int* pCount) const { return Table(kHisMatchColumns, pCount); }

// The parameters go by position, with the dates second and third as whole numbers. The past orders
// query sends the same five.
void CViewHolmHKHisMatch::FillParams(ITSParam* pParam) {
  pParam->AddText("");
  pParam->AddInt(static_cast<int>(GetStartDate()));
  pParam->AddInt(static_cast<int>(GetEndDate()));
  pParam->AddInt(-1);
  pParam->AddText("");
}

BOOL CViewHolmHKHisMatch::ReadFill(const holm::Fields& f, HKFill* pFill) {
  // Fields 0 to 25 must be present and the name may be missing. On FALSE *pFill is left untouched,
  // because the values are gathered in r first.
  if (f.size() < 26 || f[7].IsEmpty()) return FALSE;
  HKFill r;
  r.created = CTradeViewParser::ParseCreateDT(f[3]);
  // The answer's trade type is moved up by 100, so 0 becomes 100. This must happen before
  // GetKelvoID below, which takes the raised number, and the market is in turn cut from the id it
  // returns.
  r.tradeType = std::atoi(f[4]) + 100;
  r.orderType = CTradeViewParser::ParseOT(f[5]);
  r.side = static_cast<char>(CTradeViewParser::ParseBS(f[6]));
  r.symbol = f[7];
  r.name = f.size() > 26 ? f[26] : CString();
  r.symbolId = CTradeViewParser::GetKelvoID(r.symbol, r.tradeType);
  r.market = MarketOfSymbolId(r.symbolId);
  r.price = Real(f[8]);
  r.qty = static_cast<int>(Long(f[9]));
  r.matched = COrderUtil::ConvertTime(Long(f[10]), Long(f[11]));
  r.payDate = Long(f[12]);
  r.amount = Real(f[13]);
  // An answer without an amount gets quantity times price: 200 shares at 10.50 give 2100. Merging
  // depends on this, since the average price is computed from the amounts.
  if (r.amount == 0) r.amount = r.qty * r.price;
  r.fee = Real(f[14]);
  r.currency = f[15];
  r.source = f[16];
  // Adds the rate, service, mgm, ccass and stamp fees into one column; the tax and levy fields go
  // to taxes below, and Fee keeps its own column.
  r.otherFees = Real(f[21]) + Real(f[20]) + Real(f[19]) + Real(f[18]) + Real(f[17]);
  r.taxes = Real(f[23]) + Real(f[22]);
  r.matchNo = f[24];
  r.orderId = f[1];
  *pFill = r;
  return TRUE;
}

// Reads the kept answer text, not the result passed in, so it can run again whenever the market or
// mode changes. Rows that ReadFill refuses are dropped and don't count as answer rows.
std::vector<HKFill> CViewHolmHKHisMatch::ReadFills(ITSResult*) {
  std::vector<HKFill> fills;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    HKFill f;
    if (ReadFill(holm::ReadFields(node, kHisMatchFields), &f)) fills.push_back(f);
  });
  return fills;
}

CHolmAccountRec* CViewHolmHKHisMatch::MakeRow(const HKFill& f) {
  // Cells are added in item order, 0 to 14. A cell left out would shift all later ones under the
  // wrong captions, so missing values get an empty or "--" cell instead.
  auto* rec = new CHolmAccountRec;
  rec->AddItem(TextCell(TimeText(f.created, "%Y/%m/%d %H:%M:%S")));
  rec->AddItem(TextCell(TimeText(f.matched, "%Y/%m/%d %H:%M:%S")));
  rec->AddItem(TextCell(f.matchNo));
  // A pay date of 0 means none and leaves the cell blank.
  rec->AddItem(f.payDate > 0 ? HolmDateCell(f.payDate) : TextCell(""));
  rec->AddItem(TextCell(SideText(f.side)));
  // The market by the service's name (the odd-lot and block markets by their words), sorted by
  // its code.
  rec->AddItem(new CHolmCodedTextCell(HKMarketText(HKActiveBrokerInfo(), f.market, f.tradeType, true), f.market));
  rec->AddItem(new CReportRecordItemProdID(SymbolText(f.symbol, f.name), f.symbolId));
  rec->AddItem(Figure(f.qty, "%.0f"));
  rec->AddItem(Figure(f.price, "%.2f"));
  rec->AddItem(Figure(f.amount, "%.2f"));
  rec->AddItem(Figure(f.taxes, "%.2f"));
  rec->AddItem(Figure(f.fee, "%.2f"));
  rec->AddItem(Figure(f.otherFees, "%.2f"));
  // The currency by the service's name, sorted by its code.
  rec->AddItem(new CHolmCodedTextCell(CurrencyName(f.currency), f.currency));
  rec->AddItem(TextCell(f.source));
  rec->SetOrder(nullptr);
  rec->SetItemColor(4, SideColor(f.side));
  return rec;
}

BOOL CViewHolmHKHisMatch::IsTextColumn(int nItemIndex) const {
  return nItemIndex == 1 || nItemIndex == 2 || nItemIndex == 4 || nItemIndex == 5 || nItemIndex == 6;
}

CString CViewHolmHKHisMatch::GetCsvCellText(int nItemIndex, const CString& shown) const {
  // Item 7 is the quantity. Prices, amounts and fees keep their "--" in the file.
  return nItemIndex == 7 && shown == "--" ? CString("0") : shown;
}

// ---- The day's fills ----

BEGIN_MESSAGE_MAP(CViewHolmHKQueryMatch, CHolmHKFillList)
ON_MESSAGE(WM_TRADE_REQUERY, OnHKRequery)
END_MESSAGE_MAP()

CViewHolmHKQueryMatch::CViewHolmHKQueryMatch() {
  SetTitleText(BrokerString(kStrTitleQueryMatch));
  m_bAllAccounts = m_bAllInOneRequest = TRUE;
  m_bStore = FALSE;
  m_bNoDataMessage = FALSE;
  m_bQueryOnAccountChange = TRUE;
  // Takes effect in merged mode, where the order comes from the mergeKey texts that ReadFills
  // builds.
  m_bMergedByDescendingKey = true;
}

int CViewHolmHKQueryMatch::ParseResult(ITSResult* pResult) {
  // Read before the base parses, so nothing the base does to the flag can change the decision to
  // broadcast below. Only a user's query broadcasts: OnHKRequery clears the flag, so the answer to
  // a broadcast doesn't set off another one, which would keep the lists querying each other.
  const BOOL user = IsUserQuery();
  const int rows = CHolmHKFillList::ParseResult(pResult);
  // The user's fresh fills concern the other Hong Kong lists too.
  if (user && pResult != nullptr) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kHKRequeryKind);
  return rows;
}

LRESULT CViewHolmHKQueryMatch::OnHKRequery(WPARAM wParam, LPARAM lParam) {
  // A broadcast of another kind is not this list's.
  if (wParam != 0 && lParam != 0 && lParam != kHKRequeryKind) return 1;
  // Must come before OnRequery, because BuildRequest reads the flag to send Refresh as 1 and
  // ParseResult reads it to stay silent.
  SetUserQuery(FALSE);
  CViewTitleBase::OnRequery(wParam, lParam);
  return 1;
}

void CViewHolmHKQueryMatch::ApplyModeColumns() {
  CHolmHKFillList::ApplyModeColumns();
  // The window check guards the GetCount call when the combo has not been created. Item 0 is not
  // among GetDetailItems, as it depends on the number of accounts as well as on the mode.
  const BOOL accounts = m_combo.GetSafeHwnd() != nullptr && m_combo.GetCount() > 1;
  if (CXTPReportColumn* account = m_pGrid->GetColumns()->Find(0))
    account->SetVisible(accounts && GetModeItem() != kHKModeMerged);
}

const ReportColumnDef* CViewHolmHKQueryMatch::GetColumnTable(int* pCount) const {
  return Table(kQueryMatchColumns, pCount);
}

BOOL CViewHolmHKQueryMatch::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // Every Hong Kong fill of the day (199); the flag tells a refresh from the user's own query.
  YorvP_QUERY_INFO info{};
  info.TradeType = 199;
  info.Refresh = IsUserQuery() ? 0 : 1;
  return YorvPRequest_HKQueryMatch(pObject, ppRequest, &info);
}

BOOL CViewHolmHKQueryMatch::CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) {
  // Cleared before anything can fail, so a failed answer leaves no rows of the previous one. The
  // records are appended to pRecords, which must come in empty for the same index to mean the same
  // fill in both.
  m_rows.clear();
  ITSResultHKQueryMatch* set = nullptr;
  if (pResult == nullptr || !YorvPResult_HKQueryMatch(pResult, &set)) return FALSE;
  // The typed row and the answer's record behind it stay paired: the rows a record lacks are
  // left out with it.
  for (int i = 0; i < set->GetCount(); ++i) {
    const YorvP_QUERYMATCH_RECORD_HK* row = set->GetAt(i);
    const YorvP_RECORD* rec = set->GetSource(i);
    if (row == nullptr || rec == nullptr) continue;
    m_rows.push_back(*row);
    pRecords->push_back(*rec);
  }
  // Rows and records have been copied by now, so the set's own pointers are no longer needed once
  // it is released.
  set->Release();
  return TRUE;
}

std::vector<HKFill> CViewHolmHKQueryMatch::ReadFills(ITSResult*) {
  std::vector<HKFill> fills;
  // The base empties the records when the kept answer goes (a service gone); the rows go too.
  const size_t count = m_rows.size() == m_records.size() ? m_rows.size() : 0;
  for (size_t i = 0; i < count; ++i) {
    const YorvP_QUERYMATCH_RECORD_HK& row = m_rows[i];
    const YorvP_RECORD& rec = m_records[i];
    COrder o;
    // Three sources make up a fill: o gives the texts and the time, row the numbers and the
    // market, and rec the fees by field number. A record that can't be imported is skipped along
    // with its row.
    if (!o.ImportHKMatchResData(&rec)) continue;
    HKFill f;
    f.matched = o.OrderTime;
    // The fill row's market number, side, order type, quantity, price, amount and market code.
    f.tradeType = row.TT + 100;
    f.orderType = row.OT;
    f.side = row.BS == 1 ? 'B' : row.BS == 2 ? 'S' : 'N';
    f.symbol = o.ProdID;
    f.name = o.ProdName;
    f.market = row.Market;
    f.qty = row.MatchQty;
    f.price = row.Price;
    f.amount = row.Amount;
    // The same rule as for past fills: a missing amount is quantity times price, so that merged
    // averages hold.
    if (f.amount == 0) f.amount = f.qty * f.price;
    f.fee = Real(rec.Field(kMatchFee));
    f.taxes = Real(rec.Field(kMatchTax)) + Real(rec.Field(kMatchLevy));
    f.otherFees = Real(rec.Field(kMatchStamp)) + Real(rec.Field(kMatchCcass)) + Real(rec.Field(kMatchMgm)) +
                  Real(rec.Field(kMatchService)) + Real(rec.Field(kMatchRate));
    f.payDate = Long(rec.Field(kMatchPayDate));
    f.currency = o.Currency;
    f.orderNo = o.OrderNo;
    f.orderId = o.OID;
    f.source = o.Source;
    f.account = o.AccDeal;
    // Built from the row's raw numbers, without the 100 added to tradeType and with the side as 1
    // or 2. In descending order the sells (2) of an account and market number therefore come
    // before its buys (1).
    f.mergeKey.Format("%s_%d_%d_%d_%s", row.AccDeal, row.TT, row.BS, row.OT, row.ProdID);
    fills.push_back(f);
  }
  return fills;
}

CHolmAccountRec* CViewHolmHKQueryMatch::MakeRow(const HKFill& f) {
  auto* rec = new CHolmAccountRec;
  const TradeAccount* account = GetSelectedAccount();
  // A fill that names no account takes the selected one, and the cell is blank when there is none.
  rec->AddItem(TextCell(!f.account.IsEmpty() ? f.account : account != nullptr ? account->strId : CString()));
  rec->AddItem(TextCell(TimeText(f.matched, "%Y/%m/%d %H:%M:%S")));
  rec->AddItem(TextCell(SideText(f.side)));
  // The market and the currency by the service's names, each sorted by its code.
  rec->AddItem(new CHolmCodedTextCell(MarketText(f.market), f.market));
  rec->AddItem(new CReportRecordItemProdID(SymbolText(f.symbol, f.name), f.symbolId));
  // Unlike Figure, a quantity or amount of 0 is written as a number here; a price of 0 leaves its
  // cell blank.
  rec->AddItem(new CReportRecordItemNumber(f.qty, "%.0f", -1, "", "", 0));
  rec->AddItem(f.price > 0 ? new CReportRecordItemNumber(f.price, "%.2f", -1, "", "", 0) : TextCell(""));
  rec->AddItem(new CReportRecordItemNumber(f.amount, "%.2f", -1, "", "", 0));
  rec->AddItem(new CHolmCodedTextCell(CurrencyName(f.currency), f.currency));
  rec->AddItem(TextCell(f.orderNo));
  rec->AddItem(TextCell(f.source));
  rec->SetOrder(nullptr);
  rec->SetItemColor(2, SideColor(f.side));
  return rec;
}

// ---- Past orders ----

BEGIN_MESSAGE_MAP(CViewHolmHKHisOrder, CHolmAccountView)
ON_NOTIFY(NM_CLICK, kReportGridId, OnGridClick)
END_MESSAGE_MAP()

CViewHolmHKHisOrder::CViewHolmHKHisOrder() {
  m_bVirtualRows = TRUE;
  SetTitleText(BrokerString(kStrTitleHisOrder));
  m_bDates = m_bCsv = TRUE;
  m_bPickersOnDayBefore = TRUE;
}

const ReportColumnDef* CViewHolmHKHisOrder::GetColumnTable(int* pCount) const { return Table(kHisOrderColumns, pCount); }

void CViewHolmHKHisOrder::FillParams(ITSParam* pParam) {
  pParam->AddText("");
  pParam->AddInt(static_cast<int>(GetStartDate()));
  pParam->AddInt(static_cast<int>(GetEndDate()));
  pParam->AddInt(-1);
  pParam->AddText("");
}

BOOL CViewHolmHKHisOrder::ReadOrder(const holm::Fields& f, Order* pOrder) {
  // Needs fields 0 to 18 and a symbol; the name at 19 is optional. *pOrder is written on success
  // only.
  if (f.size() < 19 || f[6].IsEmpty()) return FALSE;
  Order o;
  o.orderId = Bounded(f[1], 31);
  o.created = CTradeViewParser::ParseCreateDT(f[2]);
  o.side = SideOf(f[3]);
  o.tradeType = std::atoi(f[4]);
  o.orderType = std::atoi(f[5]) + 10;
  o.symbol = Bounded(f[6], 19);
  o.name = f.size() > 19 ? f[19] : CString();
  // Worked out from the symbol after it was shortened, and the market below is cut from this id,
  // so these lines must keep their order.
  o.symbolId = Bounded(CTradeViewParser::GetKelvoID(o.symbol, 100), 19);
  o.market = Bounded(MarketOfSymbolId(o.symbolId), 6);
  o.ordered = static_cast<int>(Long(f[7]));
  o.price = Real(f[8]);
  o.currency = Bounded(f[9], 5);
  // What was ordered less what the order now stands at: 1000 ordered and 600 current give 400
  // reduced.
  o.reduced = o.ordered - static_cast<int>(Long(f[10]));
  o.matched = static_cast<int>(Long(f[11]));
  // State 1 alone counts as accepted. Any other state makes the cell red and lets GetStateMessage
  // give a text.
  o.accepted = CTradeViewParser::GetState(f[12]) == 1;
  o.stateMsg = Bounded(f[13], 255);
  o.code = Bounded(f[14], 15);
  o.codeMsg = Bounded(f[15], 255);
  o.orderNo = Bounded(f[16], 31);
  o.source = Bounded(f[18], 31);
  *pOrder = o;
  return TRUE;
}

int CViewHolmHKHisOrder::AddRows(ITSResult*) {
  m_shown.clear();
  // Counts the orders that could be read, including those the market filter then hides.
  m_nAnswerRows = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    Order o;
    if (!ReadOrder(holm::ReadFields(node, kHisOrderFields), &o)) return;
    ++m_nAnswerRows;
    if (IsMarketShown(o.market, o.tradeType)) m_shown.push_back(o);
  });
  const CBrokerServiceInfo* info = HKActiveBrokerInfo();
  // Runs after m_shown is complete, because the position i is stored in the row and must stay
  // valid as an index.
  for (size_t i = 0; i < m_shown.size(); ++i) {
    const Order& o = m_shown[i];
    auto* rec = new CHolmAccountRec;
    rec->AddItem(TextCell(TimeText(o.created, "%Y/%m/%d %H:%M:%S")));
    rec->AddItem(TextCell(SideText(o.side)));
    rec->AddItem(new CHolmCodedTextCell(HKMarketText(info, o.market, o.tradeType, false), o.market));
    rec->AddItem(new CReportRecordItemProdID(SymbolText(o.symbol, o.name), o.symbolId));
    rec->AddItem(Figure(o.ordered, "%.0f"));
    // An order price of 0 is shown as a text chosen by trade type, not as a missing figure.
    rec->AddItem(o.price != 0 ? new CReportRecordItemNumber(o.price, "%.2f", -1, "", "", 0) : TextCell(HKZeroPriceText(o.tradeType)));
    rec->AddItem(TextCell(CurrencyName(o.currency)));
    rec->AddItem(Figure(o.reduced, "%.0f"));
    rec->AddItem(Figure(o.matched, "%.0f"));
    // An order without an order number is shown by its order id instead.
    rec->AddItem(TextCell(o.orderNo.IsEmpty() ? o.orderId : o.orderNo));
    rec->AddItem(TextCell(o.stateMsg));
    rec->AddItem(TextCell(o.source));
    rec->SetOrder(nullptr);
    // Stored as a size_t. GetStateMessage asks std::any for exactly that type, so storing an int
    // here would make it find nothing.
    rec->SetExtraData(i);
    rec->SetItemColor(1, SideColor(o.side));
    rec->SetItemColor(10, o.accepted ? RGB(0, 0, 0) : RGB(255, 0, 0));
    m_pGrid->AddRecord(rec);
  }
  return static_cast<int>(m_shown.size());
}

BOOL CViewHolmHKHisOrder::IsTextColumn(int nItemIndex) const {
  // Leaves out 4, 5, 7 and 8, the ordered quantity, price, reduced quantity and filled quantity.
  return nItemIndex <= 3 || nItemIndex == 6 || nItemIndex >= 9;
}

CString CViewHolmHKHisOrder::GetCsvCellText(int nItemIndex, const CString& shown) const {
  // Covers the three quantities; the price, item 5, is not among them.
  return (nItemIndex == 4 || nItemIndex == 7 || nItemIndex == 8) && shown == "--" ? CString("0") : shown;
}

// Goes from the grid row to its record and then to the stored index, since sorting makes row
// numbers differ from positions in m_shown. pText may be null when the caller just wants to know
// whether there is a message.
BOOL CViewHolmHKHisOrder::GetStateMessage(int nRow, CString* pText) const {
  CXTPReportRows* rows = m_pGrid->GetRows();
  if (rows == nullptr || nRow < 0 || nRow >= rows->GetCount() || rows->GetAt(nRow) == nullptr) return FALSE;
  const auto* rec = dynamic_cast<const CStockTradeRec*>(rows->GetAt(nRow)->GetRecord());
  const std::any extra = rec != nullptr ? rec->GetExtraData() : std::any();
  const size_t* index = std::any_cast<size_t>(&extra);
  // The index is null for a row without a stored position, and the range check covers a row that
  // outlives the orders it was made from.
  if (index == nullptr || *index >= m_shown.size() || m_shown[*index].accepted) return FALSE;
  const Order& o = m_shown[*index];
  if (pText != nullptr)
    pText->Format("%s:%s\r\n%s:%s", BrokerString(kStrCodeLabel).GetString(), o.code.GetString(),
                  BrokerString(kStrCodeMsgLabel).GetString(), o.codeMsg.GetString());
  return TRUE;
}

void CViewHolmHKHisOrder::OnGridClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult != nullptr) *pResult = 0;
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(pNotify);
  // Compares the item index, not the position on screen, so it still finds the state column after
  // the user moves columns. Clicks outside a row or column are ignored.
  if (nm == nullptr || nm->pRow == nullptr || nm->pColumn == nullptr || nm->pColumn->GetItemIndex() != 10) return;
  CString text;
  // An accepted order returns FALSE, so clicking its state opens nothing.
  if (GetStateMessage(nm->pRow->GetIndex(), &text)) ShowViewMessage(this, text, MB_ICONINFORMATION);
}

void RegisterHKFillViewClasses() {
  // The pointers are volatile, so the stores can't be optimised away and the references to the
  // three classes remain. When this code is linked from a static library, a call to this function
  // brings in the object file and with it the classes' runtime registration.
  [[maybe_unused]] static CRuntimeClass* volatile classes[3];
  classes[0] = RUNTIME_CLASS(CViewHolmHKHisMatch);
  classes[1] = RUNTIME_CLASS(CViewHolmHKQueryMatch);
  classes[2] = RUNTIME_CLASS(CViewHolmHKHisOrder);
}
