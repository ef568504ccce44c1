/*
 * Fills a report grid with trade fills in one of five page forms and keeps the price cells
 * current. Pages 0, 2 and 3 use record classes and static column tables; pages 4 and 5 build plain
 * text records group by group, with totals. In either form columns come first, loading then builds
 * rows and pools stock keys when given a pool, and quote calls write to those rows through the
 * pooled keys. The next load, or the destructor, gives the pooled symbols back. Caption ids are
 * file-wide state, so a change of sales-menu kind reaches every layout whose columns are built
 * afterwards.
 */
#include "miratholm/trade/acctreports/FillLayouts.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <utility>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/reports/ReportRows.h"
#include "platform/xtp/CXTPReportRow.h"

// Maps the page numbers to a gapless index for the name and title arrays, so 2 becomes 1 and 5
// becomes 4; any other value falls to the first entry.
int FillPageIndex(int page) {
  switch (NormalizeFillPage(page)) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

namespace {

CString Grouped(double value, const char* format = "%.0f") {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

// The message's clock is HHMMSS and its milliseconds.
CString ClockText(const CString& clock) {
  // "093015123" becomes "09:30:15": digits past the sixth are dropped. A shorter text is passed
  // through as it came, because there are not enough digits to split.
  return clock.GetLength() >= 6 ? clock.Left(2) + ":" + clock.Mid(2, 2) + ":" + clock.Mid(4, 2) : clock;
}

}  // namespace

ReportFill ToReportFill(const ReportMessageFill& f) {
  ReportFill r;
  r.strTime = ClockText(f.time);
  r.strOrderNo = f.orderNo;
  r.cSide = f.side;
  r.strSymbol = f.symbol;
  r.nQty = f.shares;
  r.dPrice = f.price;
  r.dAmount = f.price * static_cast<double>(f.shares);
  r.dFee = static_cast<double>(f.fee);
  r.nTax = f.tax;
  return r;
}

// Net cash is positive for money coming in. With an amount of 100000, a fee of 142 and a tax of
// 300, side 'S' gives 99558; a purchase of the same amount without tax gives -100142.
double FillNet(char side, double amount, double fee, long long tax) {
  // A sale brings its amount less what it costs; a purchase costs its amount with its charges
  // (a row without a side counts as bought).
  return side == 'S' ? amount - fee - static_cast<double>(tax) : -(amount + fee + static_cast<double>(tax));
}

namespace {

// The pages' column tables: caption ids (a two-id column's current id is written by
// SetSalesMenuKind) and alignment. A two-id column names its pair: the caption while the
// sales-menu kind is not 0, then the one of kind 0.
struct FlatColumn {
  UINT caption;
  const UINT* pair;  // its two ids; none for a fixed caption
  int align;
};
constexpr UINT kOrdered[2] = {50057, 50052}, kFilled[2] = {50058, 50053}, kShares[2] = {50464, 50465},
               kToDate[2] = {50059, 50054};
// The tables are not const because SetSalesMenuKind rewrites the caption of two-id columns. Until
// it runs, those columns show the first id of their pair. Position i must match the key at
// position i in Keys, since BuildReportColumns receives both.
FlatColumn g_sort[] = {{50400, nullptr, DT_CENTER}, {50401, nullptr, DT_CENTER}, {50402, nullptr, DT_LEFT},  {50403, nullptr, DT_CENTER},
                       {50404, nullptr, DT_CENTER}, {50405, nullptr, DT_RIGHT},  {kOrdered[0], kOrdered, DT_RIGHT}, {50407, nullptr, DT_CENTER},
                       {50408, nullptr, DT_RIGHT},  {kFilled[0], kFilled, DT_RIGHT}, {50410, nullptr, DT_RIGHT}, {50411, nullptr, DT_RIGHT},
                       {50412, nullptr, DT_CENTER}};
FlatColumn g_query[] = {{50065, nullptr, DT_CENTER}, {50066, nullptr, DT_LEFT},  {50067, nullptr, DT_CENTER}, {kFilled[0], kFilled, DT_RIGHT},
                        {50069, nullptr, DT_RIGHT},  {50070, nullptr, DT_RIGHT}, {50071, nullptr, DT_CENTER}, {50072, nullptr, DT_RIGHT},
                        {50073, nullptr, DT_RIGHT},  {50074, nullptr, DT_RIGHT}, {50075, nullptr, DT_CENTER}};
FlatColumn g_merged[] = {{50090, nullptr, DT_CENTER}, {50091, nullptr, DT_LEFT},  {50092, nullptr, DT_CENTER}, {kShares[0], kShares, DT_RIGHT},
                         {50094, nullptr, DT_RIGHT},  {50095, nullptr, DT_RIGHT}, {kShares[0], kShares, DT_RIGHT}, {50097, nullptr, DT_RIGHT},
                         {kToDate[0], kToDate, DT_RIGHT}, {50099, nullptr, DT_RIGHT}, {50100, nullptr, DT_RIGHT}, {50101, nullptr, DT_RIGHT},
                         {50102, nullptr, DT_CENTER}};

struct FlatTable {
  FlatColumn* columns;
  int count;
};
// The grouped pages' quantity caption (lots, or shares for sales-menu kind 0).
UINT g_groupedVolume = 50058;

// Pages 4 and 5 also land on g_sort here; their real captions and alignment come from
// CGroupedFillLayout.
FlatTable TableOf(int page) {
  if (page == 2) return {g_query, static_cast<int>(std::size(g_query))};
  if (page == 3) return {g_merged, static_cast<int>(std::size(g_merged))};
  return {g_sort, static_cast<int>(std::size(g_sort))};
}

// The live price, its change and the day's volume.
constexpr int kFieldLast = 48, kFieldLiveChange = 78, kFieldVolume = 52;
// On Windows, where long has 32 bits, this is the most negative long, so no ordinary price or
// change, zero included, collides with it.
constexpr long kNoQuoteValue = static_cast<long>(0x80000000);

// A quote field as text, "--" without a value.
CString LiveText(CStockKey* key, int field) {
  CString text;
  if (key == nullptr || key->GetField(field) == kNoQuoteValue) return "--";
  key->GetFieldString(field, text);
  text.Trim();
  return text.IsEmpty() ? CString("--") : text;
}

// The number and the caption are set separately, so a cell can show "--" while its value is 0. The
// result tells whether the cell exists and was written, not whether its content differs from
// before.
BOOL SetNumberCell(CXTPReportRecord* rec, int i, double value, const CString& text) {
  auto* cell = rec != nullptr && i < rec->GetItemCount() ? dynamic_cast<CXTPReportRecordItemNumber*>(rec->GetItem(i)) : nullptr;
  if (cell == nullptr) return FALSE;
  cell->SetValue(value);
  cell->SetCaption(text);
  return TRUE;
}

// Two-leg orders (kinds 3 and 6) have no live cells.
BOOL HasLiveCells(const COrder& order) { return order.DealType != 3 && order.DealType != 6; }

CReportOrder ReportOrderOf(const COrder& order) {
  CReportOrder r;
  static_cast<COrder&>(r) = order;
  return r;
}

// A fill as its row (or child row) shows it.
CReportOrder FillOf(const COrder& order, const COrder& fill) {
  CReportOrder r = ReportOrderOf(order);
  r.MatchVol = fill.MatchVol;
  r.FillPrice = fill.Price;
  r.FillAmount = fill.Amt[0];
  r.FillTime = fill.TradeTime;
  return r;
}

}  // namespace

CFillLayout::CFillLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, int page, const char* settingValue)
    : CReportLayoutHandler(pGrid, pFonts), m_nPage(NormalizeFillPage(page)), m_settingValue(settingValue) {}

// Hands the pooled symbols back, so the pool has to outlive the layout or be replaced through
// KeepPooled first.
CFillLayout::~CFillLayout() { KeepPooled(nullptr, {}); }

// The lists are built once and live until the program ends, so callers may hold the reference. A
// key's position is also the column index used by Caption and Align.
const std::vector<CString>& CFillLayout::Keys(int page) {
  static const std::vector<CString> sort(std::begin(CMatchSortRec::kColumns), std::end(CMatchSortRec::kColumns));
  static const std::vector<CString> query(std::begin(CMatchQueryRec::kColumns), std::end(CMatchQueryRec::kColumns));
  static const std::vector<CString> merged(std::begin(CMatchTradeMergerRec::kColumns), std::end(CMatchTradeMergerRec::kColumns));
  const int p = NormalizeFillPage(page);
  return p == 2 ? query : p == 3 ? merged : sort;
}

CString CFillLayout::Caption(int page, int i) {
  const FlatTable t = TableOf(NormalizeFillPage(page));
  return i >= 0 && i < t.count ? ReportText(t.columns[i].caption) : CString();
}

void CFillLayout::SetSalesMenuKind(int kind) {
  // Lots for the sales desks' menus (kind 1 or 2), shares for kind 0.
  g_groupedVolume = kind == 0 ? 50053 : 50058;
  for (int page : {0, 2, 3}) {
    const FlatTable t = TableOf(page);
    for (int i = 0; i < t.count; ++i)
      if (t.columns[i].pair != nullptr) t.columns[i].caption = t.columns[i].pair[kind == 0 ? 1 : 0];
  }
}

int CFillLayout::Align(int page, int i) {
  const FlatTable t = TableOf(NormalizeFillPage(page));
  return i >= 0 && i < t.count ? t.columns[i].align : DT_LEFT;
}

// Column layouts are saved and built under these names, so both calls must pass the same one. The
// order of the array is that of FillPageIndex.
const char* CFillLayout::LayoutName(int page) {
  static const char* const kNames[] = {"CMatchSortDataTime", "CMatchQueryData", "CMatchTradeMergerData",
                                       "CMatchArrangeByAuthNoData", "CMatchStatisticsByBSData"};
  return kNames[FillPageIndex(page)];
}

void CFillLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, LayoutName(m_nPage), Keys(m_nPage));
}

UINT CFillLayout::TitleId(int page) {
  static const UINT kTitles[] = {50036, 50060, 50080, 58320, 58321};
  return kTitles[FillPageIndex(page)];
}

CString CFillLayout::GetTitle() { return ReportText(TitleId(m_nPage)); }

void CFillLayout::ApplyColors(ReportColorStylePtr colors) {
  // Each page has its block of the colour set; the grouped pages share the fill query's.
  static constexpr PaintColorIds kByTime{17, 15, 16, 18, 19, 20}, kQuery{54, 52, 53, 55, 56, 57},
      kMerged{75, 73, 74, 76, 77, 78};
  ApplyPaintColors(colors, m_nPage == 0 ? kByTime : m_nPage == 3 ? kMerged : kQuery);
}

COLORREF CFillLayout::GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) {
  if (colors == nullptr) return 0;
  // Each page's block: the four figure colours, then the pairs of figures 5 and 6.
  // The grouped pages (4 and 5) share the fill query's block.
  const int first = m_nPage == 0 ? 7 : m_nPage == 3 ? 65 : 44;
  int id = 1;
  if (nItemId >= 50011 && nItemId <= 50014) id = first + static_cast<int>(nItemId - 50011);
  // Each of the two items owns a pair of ids, the first for bFlag set. On page 0, item 50016
  // without the flag gives 7 + 4 + 2 + 1 = 14.
  if (nItemId == 50015 || nItemId == 50016) id = first + 4 + static_cast<int>(nItemId - 50015) * 2 + (bFlag ? 0 : 1);
  return colors->GetStyleColor(id);
}

BOOL CFillLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  if (IPaintHost* host = GetPaintHost()) {
    const int kind = host->GetSalesMenuKind(m_pGrid);
    // The kind has to be in place before the columns are built, because the shape below reads
    // captions from the shared table. A negative kind leaves the captions as they are.
    if (kind >= 0) SetSalesMenuKind(kind);
  }
  const int page = m_nPage;
  const ReportColumnShape shape{[page](int i) { return Caption(page, i); }, [page](int i) { return Align(page, i); },
                                &Width};
  BuildReportColumns(*m_pGrid, m_settingValue, LayoutName(page), Keys(page), shape, TRUE);
  return TRUE;
}

// Replaces the set of symbols this layout holds in a pool. A symbol is listed once for each
// successful add, duplicates included, so each add is matched by one delete. The delete goes to
// the pool that was used then, which may differ from pPool.
void CFillLayout::KeepPooled(CStockkeyPoolMgr* pPool, std::vector<CString> symbols) {
  if (m_pPooledIn != nullptr)
    for (const CString& symbol : m_pooled) m_pPooledIn->DelPoolStockKey(symbol);
  m_pPooledIn = pPool;
  m_pooled = std::move(symbols);
}

// Rows are appended to what the grid already holds. An early FALSE leaves both the grid and the
// previously pooled symbols untouched.
BOOL CFillLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  if (!HasGridWindow() || answer.GetMatchData().empty()) return FALSE;
  std::vector<CString> pooled;
  auto add = [&](CReportOrder order) {
    if (order.ProdID.IsEmpty()) return;
    const CString symbol = GetKelvoSymbolId(order.ProdID);
    CStockKey* key = nullptr;
    // A row is built even without a pool or when pooling fails, and its record is then given a
    // null key. Only successful adds are noted for release.
    if (pPool != nullptr && pPool->AddPoolStockKey(symbol, FALSE, TRUE, TRUE, FALSE) != nullptr) {
      pooled.push_back(symbol);
      key = pPool->GetPoolStockKey(symbol);
    }
    CXTPReportRecord* rec = nullptr;
    if (m_nPage == 2) rec = new CMatchQueryRec(&order, key, colors);
    else if (m_nPage == 3) rec = new CMatchTradeMergerRec(&order, key, colors);
    else rec = new CMatchSortRec(&order, key, colors);
    m_pGrid->AddRecord(rec);
  };
  if (m_nPage == 2) {
    // A row per fill, by fill time, with its order's source.
    for (const ReportMessageFill& f : answer.ViewLayoutMatch(TRUE)) {
      COrder order = COrderHelper::MatchOrderOf(f);
      order.Source = f.source;
      add(FillOf(order, order));
    }
  } else {
    for (const CStockOrderMatch& entry : answer.ViewLayoutOrderMatch()) {
      // An order that has not been filled has nothing to show on these pages, and the code below
      // relies on front() existing.
      if (entry.fills.empty()) continue;
      CReportOrder order = ReportOrderOf(entry.order);
      if (m_nPage == 3) {
        // The order's own row sums its fills; each fill is a child row with the quantity filled
        // up to it.
        int upTo = 0;
        // Two fills of 2000 and 1000 shares with amounts 20000 and 13000 give child totals of 2000
        // and 3000; the order's row gets 3000, 33000 and the average price 11.
        double amount = 0;
        for (const COrder& f : entry.fills) {
          CReportOrder fill = FillOf(entry.order, f);
          upTo += f.MatchVol;
          amount += f.Amt[0];
          fill.AddUpVol = upTo;
          order.Fills.push_back(fill);
          // The order's row ends up with the latest fill time, whatever the order of the fills.
          order.FillTime = std::max(order.FillTime, f.TradeTime);
        }
        order.AddUpVol = upTo;
        order.FillAmount = amount;
        order.FillPrice = upTo > 0 ? amount / upTo : 0;
      } else {
        // The first fill on the order's own row, the later ones as its children.
        const CReportOrder first = FillOf(entry.order, entry.fills.front());
        order.MatchVol = first.MatchVol;
        order.FillPrice = first.FillPrice;
        order.FillAmount = first.FillAmount;
        order.FillTime = first.FillTime;
        for (size_t i = 1; i < entry.fills.size(); ++i) order.Fills.push_back(FillOf(entry.order, entry.fills[i]));
      }
      add(order);
    }
  }
  // The old symbols are released only now, after the new ones are pooled, so a symbol needed by
  // both loads is added again before its earlier add is undone.
  KeepPooled(pPool, std::move(pooled));
  return TRUE;
}

// Writes the quote values both to the row's order and to its cells. Two-leg orders and rows of
// other record types are left alone. TRUE means that a cell was written, even if with the same
// value.
BOOL CFillLayout::SetLiveCells(CXTPReportRecord* rec, CStockKey* key) const {
  auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
  if (row == nullptr || key == nullptr || !HasLiveCells(*row->GetOrder())) return FALSE;
  CReportOrder* order = row->GetOrder();
  const CString last = LiveText(key, kFieldLast);
  // atof turns "--" into 0, so the order holds 0 while the cell shows the dashes.
  order->RTPrice = std::atof(last.GetString());
  // The live price is item 7 on page 2 and item 11 elsewhere; these positions follow the page's
  // column order.
  BOOL changed = SetNumberCell(rec, m_nPage == 2 ? 7 : 11, order->RTPrice, last);
  if (m_nPage != 2) return changed;
  const CString change = LiveText(key, kFieldLiveChange);
  order->Ext1 = std::atof(change.GetString());
  changed |= SetNumberCell(rec, 8, order->Ext1, change);
  CString volume = "--";
  if (key->GetField(kFieldVolume) != kNoQuoteValue)
    FormatStockFieldValue(key, &volume, static_cast<double>(key->GetField(kFieldVolume)), kFieldVolume, nullptr, 0);
  order->Ext2 = std::atol(volume.GetString());
  changed |= SetNumberCell(rec, 9, static_cast<double>(order->Ext2), volume);
  return changed;
}

BOOL CFillLayout::OnQuote(void*, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr) {
  if (!HasGridWindow() || symbol.IsEmpty() || m_pGrid->GetRecords() == nullptr || pPool == nullptr) return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  if (key == nullptr) return FALSE;
  key->UpdateQuote();
  if (m_nPage == 3) return FALSE;
  BOOL changed = FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
    // A row may have no record, as group rows do; the cast of a null pointer gives null, and the
    // row drops out with records of other types.
    CXTPReportRecord* rec = rows->GetAt(i) != nullptr ? rows->GetAt(i)->GetRecord() : nullptr;
    auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
    // The row's key is the one its symbol was pooled under.
    if (row != nullptr && row->GetStockKey() == key && SetLiveCells(rec, key)) changed = TRUE;
  }
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

BOOL CFillLayout::UpdateAllQuotes(void*, CStockkeyPoolMgr* pPool, ReportColorStylePtr) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || pPool == nullptr || m_nPage == 3) return FALSE;
  BOOL changed = FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
    CXTPReportRecord* rec = rows->GetAt(i) != nullptr ? rows->GetAt(i)->GetRecord() : nullptr;
    auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
    if (row == nullptr || row->GetOrder()->ProdID.IsEmpty()) continue;
    // The symbol goes through the same conversion as when it was pooled; looking up the raw ProdID
    // could miss the key.
    CStockKey* key = pPool->GetPoolStockKey(GetKelvoSymbolId(row->GetOrder()->ProdID));
    if (key == nullptr) continue;
    key->UpdateQuote();
    if (SetLiveCells(rec, key)) changed = TRUE;
  }
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

// Accepts the symbol in raw or converted form. Two-leg orders do not count, since a quote for them
// would change no cell.
BOOL CFillLayout::IsSymbolShown(void*, CStockkeyPoolMgr*, const CString& symbol) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || symbol.IsEmpty()) return FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
    auto* row = rows->GetAt(i) != nullptr ? dynamic_cast<CAuthMatchReportRec*>(rows->GetAt(i)->GetRecord()) : nullptr;
    if (row != nullptr && HasLiveCells(*row->GetOrder()) &&
        (row->GetOrder()->ProdID == symbol || GetKelvoSymbolId(row->GetOrder()->ProdID) == symbol))
      return TRUE;
  }
  return FALSE;
}

// A page without its own case gets CMatchSortLayout, so the result is never null. The caller owns
// it.
std::unique_ptr<CFillLayout> MakeFillLayout(int page, CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts,
                                            const char* settingValue) {
  switch (NormalizeFillPage(page)) {
    case 2: return std::make_unique<CMatchQueryLayout>(pGrid, pFonts, settingValue);
    case 3: return std::make_unique<CMatchTradeMergerLayout>(pGrid, pFonts, settingValue);
    case 4: return std::make_unique<CMatchByAuthNoLayout>(pGrid, pFonts, settingValue);
    case 5: return std::make_unique<CMatchStatisticsByBSLayout>(pGrid, pFonts, settingValue);
    default: return std::make_unique<CMatchSortLayout>(pGrid, pFonts, settingValue);
  }
}

// ---- The grouped pages ----

namespace {

constexpr int kColorText = 1, kColorUpLimit = 3, kColorDownLimit = 4;
constexpr UINT kTotalLabel = 58345, kBuyTotal = 58346, kSellTotal = 58347;

// The live price field and the change whose sign colours it.
constexpr int kFieldLive = 48, kFieldChange = 78;

// A volume in the fill's units: "@" and the shares for an odd lot (trade type 1), else the
// shares in trading units (a unit below 1 counts as 1).
CString VolumeText(const COrder& fill, int qty) {
  if (fill.TT == 1) return "@" + Grouped(static_cast<double>(qty), "%.0f");
  const int unit = std::max(1, fill.GetVolUnit());
  // Integer division drops an incomplete unit: with a unit of 1000, 2000 shares give "2" and 2500
  // also "2". An odd lot of 500 took the branch above as "@500".
  return Grouped(static_cast<double>(qty / unit), "%.0f");
}

// The key's text of a field and whether it has a value.
BOOL FieldText(const CStockKey* key, int field, CString* text) {
  text->Empty();
  if (key == nullptr || !key->IsQuoteValid()) return FALSE;
  key->GetFieldString(field, *text);
  text->Trim();
  char* end = nullptr;
  if (text->IsEmpty() || *text == "--") return FALSE;
  // strtod leaves end at the start when it reads no number. "1,234" still passes, as the leading 1
  // is enough; Number later removes the commas.
  std::strtod(text->GetString(), &end);
  return end != text->GetString();
}

double Number(const CString& text) {
  CString plain = text;
  plain.Remove(',');
  return std::atof(plain.GetString());
}

ReportColorStylePtr StyleOf(const ReportColorStylePtr& colors, int style) {
  // Works on a copy, because setting the style on the shared object would change the colours of
  // everyone using it. A null set gives a default one.
  auto look = colors != nullptr ? std::make_shared<CReportColorStyle>(*colors) : std::make_shared<CReportColorStyle>();
  look->SetStyle(style);
  return look;
}

// i must be 0 or more. A missing record, a short one or an item of another class gives null, which
// callers take as a row to skip.
CAuthMatchReportRecordItemText* TextItemAt(CXTPReportRecord* rec, int i) {
  return rec != nullptr && i < rec->GetItemCount() ? dynamic_cast<CAuthMatchReportRecordItemText*>(rec->GetItem(i)) : nullptr;
}

}  // namespace

const std::vector<CString>& CGroupedFillLayout::GroupedKeys(int page) {
  static const std::vector<CString> byOrder = {"NO", "STOCK", "BSTYPE", "MATCHPRICE", "MATCHVOL", "MATCHAMOUNT", "RTPRICE"};
  // bySide is cut from byOrder, so byOrder has to be initialised first. It lacks "NO", which moves
  // the rest one place to the left on page 5.
  static const std::vector<CString> bySide(byOrder.begin() + 1, byOrder.end());
  return page == 4 ? byOrder : bySide;
}

CString CGroupedFillLayout::GroupedCaption(int page, int i) {
  if (i < 0 || i >= static_cast<int>(GroupedKeys(page).size())) return CString();
  if (ColumnOf(page, i) == kVolume) return ReportText(g_groupedVolume);
  // Caption ids run in column order from a base for each page: column 2 is 58332 on page 4 and
  // 58362 on page 5.
  return ReportText((page == 4 ? 58330u : 58360u) + static_cast<UINT>(i));
}

// Relies on the order of the Column enumerators: kPrice and those after it are aligned right.
int CGroupedFillLayout::GroupedAlign(int page, int i) { return ColumnOf(page, i) >= kPrice ? DT_RIGHT : DT_LEFT; }

void CGroupedFillLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, GetSettingValue(), LayoutName(GetPage()), GroupedKeys(GetPage()));
}

CString CGroupedFillLayout::GetTitle() { return ReportText(GetPage() == 4 ? 58320 : 58321); }

BOOL CGroupedFillLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  if (IPaintHost* host = GetPaintHost()) {
    const int kind = host->GetSalesMenuKind(m_pGrid);
    if (kind >= 0) SetSalesMenuKind(kind);
  }
  const int page = GetPage();
  const ReportColumnShape shape{[page](int i) { return GroupedCaption(page, i); },
                                [page](int i) { return GroupedAlign(page, i); }, [](int) { return 80; }};
  // Groups keep their order: the stored layout gives only which columns show.
  BuildReportColumns(*m_pGrid, GetSettingValue(), LayoutName(page), GroupedKeys(page), shape, FALSE);
  return TRUE;
}

// Picks the colour id for a cell. Page 5 adds 14: a sell price gives 104 + 14 = 118 and a live
// price that fell 110 + 14 = 124, where page 4 gives 104 and 110. A total row ignores column and
// side. A price at its limit gets the plain colour here, as the caller lays the limit colour over
// it.
int CGroupedFillLayout::CellColorId(Column column, int side, const double* change, BOOL atLimit, BOOL total) const {
  // Page 5's block of the colour set follows page 4's.
  const int base = GetPage() == 4 ? 0 : 14;
  if (total) return 112 + base;
  const int sideColor = side == 'B' ? 103 + base : side == 'S' ? 104 + base : 0;
  switch (column) {
    case kNo: return 101;
    case kStock: return 102 + base;
    case kSide: return sideColor != 0 ? sideColor : kColorText;
    case kPrice: return atLimit || sideColor == 0 ? kColorText : sideColor;
    case kVolume: return 107 + base;
    case kAmount: return 108 + base;
    case kLive:
      // A null change means it is unknown, which is not the same as zero: zero has its own id, 111
      // plus the base.
      if (atLimit || change == nullptr) return kColorText;
      return (*change > 0 ? 109 : *change < 0 ? 110 : 111) + base;
  }
  return kColorText;
}

// colors must not be null here, as its current style is read directly; the callers put a default
// set in its place. The record must already hold its live item, or nothing happens.
void CGroupedFillLayout::SetLivePrice(CXTPReportRecord* rec, const CStockKey* key, const CString& code,
                                      const ReportColorStylePtr& colors) {
  CAuthMatchReportRecordItemText* item = TextItemAt(rec, LiveColumn());
  if (item == nullptr) return;
  CString text, changeText;
  const BOOL has = FieldText(key, kFieldLive, &text);
  // Without a price the value is kNoNumber rather than 0, which would pass for a real price.
  const double value = has ? Number(text) : CAuthMatchReportRecordItemText::kNoNumber;
  item->SetCaption(has ? text : CString("--"));
  item->SetValue(value);
  // up is tested first and rules out down, so at most one limit colour applies.
  const BOOL up = has && IsUpLimitPrice(code, value, key), down = has && !up && IsDownLimitPrice(code, value, key);
  double change = 0;
  const BOOL hasChange = has && FieldText(key, kFieldChange, &changeText);
  if (hasChange) change = Number(changeText);
  COLORREF tone[2];
  for (int style = 0; style < 2; ++style)
    tone[style] = StyleOf(colors, style)->GetStyleColor(CellColorId(kLive, 0, hasChange ? &change : nullptr, up || down, FALSE));
  item->SetStyleTextColors(tone, colors->GetStyle());
  // The limit colour comes on top of the style's.
  if (up || down) item->SetTextColor(colors->GetStyleColor(up ? kColorUpLimit : kColorDownLimit));
}

BOOL CGroupedFillLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  if (!HasGridWindow()) return FALSE;
  const CGroupOrderMatchVector* groups = answer.ViewLayoutMatchPrice(GetPage() == 4 ? 0 : 1);
  // A null vector means failure and keeps the earlier symbols pooled. An empty one goes on, adds
  // no rows and releases them at the end.
  if (groups == nullptr) return FALSE;
  if (colors == nullptr) colors = std::make_shared<CReportColorStyle>();
  const int page = GetPage(), columns = static_cast<int>(GroupedKeys(page).size());
  const ReportColorStylePtr styles[2] = {StyleOf(colors, 0), StyleOf(colors, 1)};
  const double none = CAuthMatchReportRecordItemText::kNoNumber;
  std::vector<CString> pooled;
  for (const CGroupOrderMatch& group : *groups) {
    if (group.fills.empty()) continue;
    BOOL buy = FALSE, sell = FALSE, complete = TRUE;
    for (const COrder& original : group.fills) {
      if (original.ProdID.IsEmpty()) {
        // The rest of the group cannot be shown without its symbol: the next group follows.
        complete = FALSE;
        break;
      }
      // A copy is needed since the answer is const; from here on ProdID is the converted symbol
      // used for the pool, the limit tests and the tooltip.
      COrder fill = original;
      fill.ProdID = GetKelvoSymbolId(fill.ProdID);
      CStockKey* key = pPool != nullptr ? pPool->AddPoolStockKey(fill.ProdID, FALSE, TRUE, TRUE, FALSE) : nullptr;
      if (key != nullptr) pooled.push_back(fill.ProdID);
      auto* rec = new CXTPReportRecord;
      const BOOL priceUp = IsUpLimitPrice(fill.ProdID, fill.Price, key);
      const BOOL priceDown = !priceUp && IsDownLimitPrice(fill.ProdID, fill.Price, key);
      for (int i = 0; i < columns; ++i) {
        const Column column = ColumnOf(page, i);
        CString text, link;
        double value = none;
        switch (column) {
          case kNo: text = fill.OrderNo; break;
          case kStock: {
            CString name, id;
            // With a name, the cell shows it and the tooltip keeps the id, or the symbol when the
            // id is empty. UpdateAllQuotes reads the tooltip to find the key again.
            if (key != nullptr && key->GetName(name) && !name.IsEmpty()) {
              text = name;
              key->GetID(id);
              link = id.IsEmpty() ? fill.ProdID : id;
            } else {
              text = link = fill.ProdID;
            }
            break;
          }
          case kSide: {
            const UINT credit = fill.OT == 0 ? 37203 : fill.OT == 5 ? 37204 : fill.OT == 6 ? 37205 : 0;
            if (credit != 0) text = ReportText(credit);
            if (fill.BS == 'B') text += ReportText(37201), buy = TRUE;
            if (fill.BS == 'S') text += ReportText(37202), sell = TRUE;
            break;
          }
          case kPrice:
            text = FormatAttrPrice(fill.Price, key, "%.2f");
            value = fill.Price;
            break;
          case kVolume: text = VolumeText(fill, fill.MatchVol); break;
          case kAmount: text = Grouped(fill.Amt[0]); break;
          case kLive: break;
        }
        auto* item = new CAuthMatchReportRecordItemText(text, value);
        // The item must be in the record before SetLivePrice is called, because that method finds
        // it through the record.
        rec->AddItem(item);
        if (column == kLive) {
          SetLivePrice(rec, key, fill.ProdID, colors);
          continue;
        }
        const BOOL atLimit = column == kPrice && (priceUp || priceDown);
        if (!link.IsEmpty()) {
          item->SetTooltip(link);
          item->AddHyperlink(new CXTPReportHyperlink(0, text.GetLength()));
        }
        COLORREF tone[2];
        for (int style = 0; style < 2; ++style)
          tone[style] = styles[style]->GetStyleColor(CellColorId(column, fill.BS, nullptr, atLimit, FALSE));
        item->SetStyleTextColors(tone, colors->GetStyle());
        if (atLimit) item->SetTextColor(colors->GetStyleColor(priceUp ? kColorUpLimit : kColorDownLimit));
      }
      m_pGrid->AddRecord(rec);
    }
    // A group cut short by an empty symbol keeps the rows already added but gets no totals and no
    // blank line.
    if (!complete) continue;
    // Totals are written in the units of the group's first fill, so "@" appears if that fill is an
    // odd lot.
    const COrder& first = group.fills.front();
    auto total = [&](BOOL buyRow) {
      auto* rec = new CXTPReportRecord;
      COLORREF tone[2];
      for (int style = 0; style < 2; ++style) tone[style] = styles[style]->GetStyleColor(CellColorId(kStock, 0, nullptr, FALSE, TRUE));
      for (int i = 0; i < columns; ++i) {
        CString text;
        if (i == 0) text = ReportText(kTotalLabel);
        // The labels survive the switch below, because the price stands third or fourth in
        // GroupedKeys.
        if (i == 1) text = ReportText(buyRow ? kBuyTotal : kSellTotal);
        switch (ColumnOf(page, i)) {
          case kPrice: text = Grouped(buyRow ? group.buyAvgPrice : group.sellAvgPrice, "%.4f"); break;
          case kVolume: text = VolumeText(first, buyRow ? group.buyQty : group.sellQty); break;
          case kAmount: text = Grouped(buyRow ? group.buyAmount : group.sellAmount); break;
          default: break;
        }
        // The numeric value is read back from the text; one that does not begin with a number,
        // such as "@500", gives 0.
        auto* item = new CAuthMatchReportRecordItemText(text, Number(text));
        item->SetStyleTextColors(tone, colors->GetStyle());
        rec->AddItem(item);
      }
      m_pGrid->AddRecord(rec);
    };
    if (buy) total(TRUE);
    if (sell) total(FALSE);
    auto* blank = new CXTPReportRecord;
    for (int i = 0; i < columns; ++i) blank->AddItem(new CAuthMatchReportRecordItemText(""));
    m_pGrid->AddRecord(blank);
  }
  KeepPooled(pPool, std::move(pooled));
  return TRUE;
}

// Gives the half-open range of record indices worth updating, all of them when the grid has no
// vertical scroll bar.
BOOL CGroupedFillLayout::QuotedRange(int* pFirst, int* pEnd) const {
  const int count = m_pGrid->GetRecords() != nullptr ? m_pGrid->GetRecords()->GetCount() : 0;
  *pFirst = 0;
  *pEnd = count;
  if ((m_pGrid->GetStyle() & WS_VSCROLL) == 0) return TRUE;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // With nPos 40, nPage 20 and 50 records the range is 40 to 50. If the scroll data cannot be
  // read, the callers return FALSE.
  if (!m_pGrid->GetScrollInfo(SB_VERT, &si, SIF_ALL) || si.nPage == 0) return FALSE;
  *pFirst = std::clamp(si.nPos, 0, count);
  *pEnd = std::min(count, si.nPos + static_cast<int>(si.nPage));
  return TRUE;
}

BOOL CGroupedFillLayout::OnQuote(void*, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0 || pPool == nullptr)
    return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  int first = 0, end = 0;
  if (key == nullptr || !QuotedRange(&first, &end)) return FALSE;
  if (colors == nullptr) colors = std::make_shared<CReportColorStyle>();
  CString name;
  key->GetName(name);
  for (int i = first; i < end; ++i) {
    CXTPReportRecord* rec = m_pGrid->GetRecords()->GetAt(i);
    CAuthMatchReportRecordItemText* stock = TextItemAt(rec, StockColumn());
    // An empty name matches nothing; otherwise a blank separator row would count as a match.
    if (stock != nullptr && !name.IsEmpty() && stock->GetCaption(nullptr) == name && TextItemAt(rec, LiveColumn()) != nullptr)
      SetLivePrice(rec, key, symbol, colors);
  }
  m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CGroupedFillLayout::UpdateAllQuotes(void*, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0) return FALSE;
  if (colors == nullptr) colors = std::make_shared<CReportColorStyle>();
  CXTPReportRows* rows = m_pGrid->GetRows();
  // Covers the whole grid, not only the visible part. Without a pool the loop is passed over, but
  // the grid is still redrawn and TRUE returned.
  for (int i = 0; rows != nullptr && pPool != nullptr && i < rows->GetCount(); ++i) {
    CXTPReportRecord* rec = rows->GetAt(i) != nullptr ? rows->GetAt(i)->GetRecord() : nullptr;
    CAuthMatchReportRecordItemText* stock = TextItemAt(rec, StockColumn());
    if (stock == nullptr) continue;
    // The cell shows the name, its tip the symbol the key was pooled under.
    const CString shown = stock->GetTooltip().IsEmpty() ? CString(stock->GetCaption(nullptr)) : stock->GetTooltip();
    CStockKey* key = shown.IsEmpty() ? nullptr : pPool->GetPoolStockKey(shown);
    if (key == nullptr) continue;
    key->UpdateQuote();
    SetLivePrice(rec, key, shown, colors);
  }
  m_pGrid->RedrawControl();
  return TRUE;
}

// Answers for the rows in view only; a symbol without a pooled key, or one whose key has no name,
// counts as not shown.
BOOL CGroupedFillLayout::IsSymbolShown(void*, CStockkeyPoolMgr* pPool, const CString& symbol) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0 || pPool == nullptr)
    return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  int first = 0, end = 0;
  if (key == nullptr || !QuotedRange(&first, &end)) return FALSE;
  CString name;
  key->GetName(name);
  for (int i = first; i < end; ++i) {
    CAuthMatchReportRecordItemText* stock = TextItemAt(m_pGrid->GetRecords()->GetAt(i), StockColumn());
    if (stock != nullptr && !name.IsEmpty() && stock->GetCaption(nullptr) == name) return TRUE;
  }
  return FALSE;
}
