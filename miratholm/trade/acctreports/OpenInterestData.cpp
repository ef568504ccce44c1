/*
 * Builds the rows of the open interest pages and describes their columns. OpenInterestRowSources
 * flattens each entry into one or two records, RowOf joins a record with its contract's quote into
 * cells, and ColorCells then turns each cell's tone into a colour id. Columns are matched purely
 * by position, so the cell lists in RowOf, the colour tables, the keys, the captions, the hidden
 * columns and the live price column must change together. Nothing but constant tables is kept
 * between calls.
 */
#include "miratholm/trade/acctreports/OpenInterestData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"

namespace {

// Marks a cell without a number. It is a whole power of two and so exact in a double, which lets
// ColorCells compare it with ==.
constexpr double kNoNumber = -2147483648.0;

CString Grouped(double value, const char* format = "%.0f") {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

// A price in the contract's decimals: half a unit of the last decimal away from zero, then cut.
CString PriceText(double price, const OpenInterestQuote& q, const char* fallback) {
  CString text;
  // Without a quote the contract's decimals are unknown, so the caller's format does the rounding.
  if (!q.quoted) {
    text.Format(fallback, price);
    return text;
  }
  // With two decimals 12.125 becomes 1212.5, plus 0.5 is 1213, cut and scaled back to 12.13;
  // printf alone would round this tie to the even digit, 12.12. The work is done on the absolute
  // value so that -12.125 gives -12.13.
  const double scale = std::pow(10.0, q.decimals);
  const double cut = std::trunc(std::fabs(price) * scale + 0.5) / scale;
  text.Format("%.*f", q.decimals, price < 0 ? -cut : cut);
  return text;
}

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// Tones share one scale with Sign: a buy counts as a gain, a sell as a loss, and any other side as
// neutral.
int SideTone(char side) { return side == 'B' ? 1 : side == 'S' ? -1 : 0; }

CString SideText(char side) {
  CString text;
  if (side == 'B' || side == 'S') text.LoadString(side == 'B' ? 37201 : 37202);
  return text;
}

// The date is a decimal yyyymmdd number: 20240305 gives "2024/03/05". Zero or less gives an empty
// text.
CString DateText(int date) {
  CString text;
  if (date > 0) text.Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}

CString FillNoText(int n) {
  CString text;
  // The precision pads with zeros to eight digits, so 42 reads "00000042"; a longer number is not
  // cut.
  text.Format("%.8d", n);
  return text;
}

// Limit marking: the price against the contract's limit prices in its decimals.
int LimitOf(double price, const OpenInterestQuote& q) {
  if (!q.quoted) return 0;
  // Compares the rounded texts, not the doubles, so a difference below the contract's last decimal
  // does not hide a limit. A limit price of zero or less counts as none.
  const CString p = PriceText(price, q, "%.2f");
  if (q.upLimit > 0 && p == PriceText(q.upLimit, q, "%.2f")) return 1;
  if (q.downLimit > 0 && p == PriceText(q.downLimit, q, "%.2f")) return -1;
  return 0;
}

OpenInterestCell Cell(const CString& text, int tone = 0, double number = kNoNumber) {
  OpenInterestCell c;
  c.text = text;
  c.tone = tone;
  c.number = number;
  return c;
}

OpenInterestCell LivePrice(const OpenInterestQuote& q) {
  // This cell keeps kNoNumber, by which ColorCells tells a missing price from an unchanged one;
  // both have tone 0.
  if (!q.quoted || !q.hasPrice) return Cell("--");
  OpenInterestCell c = Cell(PriceText(q.price, q, "%.2f"), Sign(q.change), q.price);
  c.limit = LimitOf(q.price, q);
  return c;
}

// With marked FALSE the limit is left unset, so the cell takes its colour from the column's rule.
OpenInterestCell MatchPrice(double price, const OpenInterestQuote& q, BOOL marked) {
  OpenInterestCell c = Cell(PriceText(price, q, "%.2f"), 0, price);
  if (marked) c.limit = LimitOf(price, q);
  return c;
}

// The tone ignores the fraction: 0.75 truncates to 0 and is coloured as neutral, while -1.2 counts
// as negative. The number keeps the full value.
OpenInterestCell Balance(double balance, const OpenInterestQuote& q) {
  return Cell(PriceText(balance, q, "%.3f"), Sign(std::trunc(balance)), balance);
}

// How a column picks its colour: one id, or by the cell's tone: (id, id + 1, else 1) for a side
// or a profit, (id, id + 1, id + 2) for a balance, and the same with 1 for a live price that has
// no value.
enum class ToneRule { kFixed, kTwoWay, kThreeWay, kLivePrice };
struct ColumnColor {
  int id;
  ToneRule rule;
};

void ColorCells(int page, OpenInterestRow* row) {
  using R = ToneRule;
  static const std::vector<ColumnColor> kSummary = {{210, R::kFixed}, {211, R::kFixed},    {212, R::kTwoWay},
                                                    {214, R::kFixed}, {215, R::kTwoWay},   {217, R::kTwoWay},
                                                    {219, R::kLivePrice}, {222, R::kFixed}, {223, R::kFixed},
                                                    {224, R::kThreeWay}};
  static const std::vector<ColumnColor> kRealTime = {{211, R::kFixed},  {212, R::kTwoWay},    {214, R::kFixed},
                                                     {215, R::kTwoWay}, {217, R::kTwoWay},    {219, R::kLivePrice},
                                                     {224, R::kThreeWay}};
  static const std::vector<ColumnColor> kDetail = {
      {234, R::kFixed},  {235, R::kFixed},  {236, R::kTwoWay},    {238, R::kFixed}, {239, R::kFixed},
      {240, R::kFixed},  {241, R::kFixed},  {242, R::kTwoWay},    {244, R::kTwoWay}, {246, R::kLivePrice},
      {249, R::kFixed},  {250, R::kFixed},  {251, R::kThreeWay}};
  static const std::vector<ColumnColor> kOffset = {{261, R::kFixed}, {262, R::kFixed}, {263, R::kFixed},
                                                   {264, R::kFixed}, {265, R::kTwoWay}, {267, R::kFixed},
                                                   {268, R::kFixed}, {269, R::kTwoWay}};
  // Any page not named here gets the offset table, just as RowOf's last branch builds the offset
  // cells.
  const std::vector<ColumnColor>& table = page == 0 ? kSummary : page == kOpenInterestRealTimePage ? kRealTime : page == 1 ? kDetail : kOffset;
  // Rule i belongs to cell i; a cell beyond the end of the table would keep the colour id it came
  // with.
  for (size_t i = 0; i < row->cells.size() && i < table.size(); ++i) {
    OpenInterestCell& c = row->cells[i];
    const ColumnColor& rule = table[i];
    switch (rule.rule) {
      case R::kFixed: c.colorId = rule.id; break;
      case R::kTwoWay: c.colorId = c.tone > 0 ? rule.id : c.tone < 0 ? rule.id + 1 : 1; break;
      case R::kThreeWay: c.colorId = c.tone > 0 ? rule.id : c.tone < 0 ? rule.id + 1 : rule.id + 2; break;
      case R::kLivePrice:
        // The missing number is tested first, since its tone 0 would otherwise pick id + 2. For id
        // 219 a rise gives 219, a fall 220, no change 221 and no price 1.
        c.colorId = c.number == kNoNumber ? 1 : c.tone > 0 ? rule.id : c.tone < 0 ? rule.id + 1 : rule.id + 2;
        break;
    }
    // At a limit price the text is plain: the background tells.
    if (c.limit != 0) c.colorId = 1;
  }
}

// A second record is marked "2" whatever its kind; a first one is marked "1" only for kind 3 and
// otherwise stays blank.
CString LegText(const OpenInterestRecord& r, BOOL second) { return second ? CString("2") : r.kind == 3 ? CString("1") : CString(); }

OpenInterestRow RowOf(int page, const OpenInterestRecord& r, BOOL second, BOOL offsetOpening, const OpenInterestQuoteSource& quote) {
  OpenInterestRow row;
  // "ABC" becomes "ABC.TF", while a symbol with a dot stays as it is. This is the id the quote is
  // asked for, so it must be set before the lookup. An empty symbol would turn into a bare ".TF",
  // which is why OpenInterestRowSources drops those.
  row.symbol = r.symbol.Find('.') >= 0 ? r.symbol : r.symbol + ".TF";
  // The quote source may be empty; the row is then built on a default quote.
  const OpenInterestQuote q = quote ? quote(row.symbol) : OpenInterestQuote{};
  const CString contract = q.quoted && !q.name.IsEmpty() ? q.name : row.symbol;
  CString number;
  auto& c = row.cells;
  if (page == 0) {
    // The match price gets a default quote instead of q, which keeps the contract's decimals and
    // limit marking out of this column; the live price and the balance still use q.
    c = {Cell(LegText(r, second)),
         Cell(contract),
         Cell(SideText(r.side), SideTone(r.side)),
         MatchPrice(r.price, OpenInterestQuote{}, FALSE),
         Cell(Grouped(r.qty), SideTone(r.side), r.qty),
         Cell(Grouped(r.profit), Sign(r.profit), r.profit),
         LivePrice(q),
         Cell(Grouped(r.holdingMargin), 0, r.holdingMargin),
         Cell(Grouped(r.initialMargin), 0, r.initialMargin),
         Balance(r.balance, q)};
  } else if (page == kOpenInterestRealTimePage) {
    c = {Cell(contract),
         Cell(SideText(r.side), SideTone(r.side)),
         MatchPrice(r.price, OpenInterestQuote{}, FALSE),
         Cell(Grouped(r.qty), SideTone(r.side), r.qty),
         Cell(Grouped(r.profit), Sign(r.profit), r.profit),
         LivePrice(q),
         Balance(r.balance, q)};
  } else if (page == 1) {
    // Here each record is a single fill, so its price is shown in the contract's decimals and
    // marked at a limit. A missing date leaves the text empty and the number at kNoNumber.
    c = {Cell(LegText(r, second)),
         Cell(contract),
         Cell(SideText(r.side), SideTone(r.side)),
         Cell(DateText(r.date), 0, r.date > 0 ? r.date : kNoNumber),
         Cell(r.orderNo),
         Cell(FillNoText(r.fillNo), 0, r.fillNo),
         MatchPrice(r.price, q, TRUE),
         Cell(Grouped(r.qty), SideTone(r.side), r.qty),
         Cell(Grouped(r.profit), Sign(r.profit), r.profit),
         LivePrice(q),
         Cell(Grouped(r.holdingMargin), 0, r.holdingMargin),
         Cell(Grouped(r.initialMargin), 0, r.initialMargin),
         Balance(r.balance, q)};
  } else {
    // The row of a closed opening fill leaves quantity and profit blank, so a pair shows these
    // figures once, on the offsetting fill's row.
    c = {Cell(contract),
         Cell(DateText(r.date), 0, r.date > 0 ? r.date : kNoNumber),
         Cell(r.orderNo),
         Cell(FillNoText(r.fillNo), 0, r.fillNo),
         Cell(SideText(r.side), SideTone(r.side)),
         MatchPrice(r.price, q, TRUE),
         offsetOpening ? Cell("") : Cell(Grouped(r.qty), 0, r.qty),
         offsetOpening ? Cell("") : Cell(Grouped(r.profit), Sign(r.profit), r.profit)};
  }
  // Must come after the cells are filled, as it reads their tone, number and limit.
  ColorCells(page, &row);
  return row;
}

}  // namespace



// Cycles 0, 1, 2 and back to 0. The real-time page is outside the cycle, and it or any unknown
// page leads to 0.
int NextOpenInterestPage(int page) { return page >= 0 && page < 2 ? page + 1 : 0; }

const char* OpenInterestBodyCode(int page) {
  switch (page) {
    case 0: return "Q030";
    case 1: return "Q050";
    case 2: return "Q020";
    case kOpenInterestRealTimePage: return "Q030";
    default: return "";
  }
}

// The key at index i names the cell RowOf puts at i. The lists are static, so the returned
// reference stays valid; an unknown page gets the empty list.
const std::vector<CString>& OpenInterestKeys(int page) {
  static const std::vector<CString> summary = {"ASSORTMENT", "CONTRACT", "BS", "MATCHPRICE", "OI", "OIPL", "RTPRICE",
                                               "HOLDINGEARNESTMONEY", "ORIGINALEARNESTMONEY", "BALANCE"};
  static const std::vector<CString> detail = {"ASSORTMENT", "CONTRACT", "BS", "MATCHDATE", "AUTHNO", "MATCHNO", "MATCHPRICE",
                                              "OI", "OIPL", "RTPRICE", "HOLDINGEARNESTMONEY", "ORIGINALEARNESTMONEY", "BALANCE"};
  static const std::vector<CString> offset = {"CONTRACT", "MATCHDATE", "AUTHNO", "MATCHNO", "BS", "MATCHPRICE", "MATCHVOL", "OFFSETPL"};
  static const std::vector<CString> realTime = {"CONTRACT", "BS", "MATCHPRICE", "OI", "OIPL", "RTPRICE", "BALANCE"};
  static const std::vector<CString> none;
  switch (page) {
    case 0: return summary;
    case 1: return detail;
    case 2: return offset;
    case kOpenInterestRealTimePage: return realTime;
    default: return none;
  }
}

UINT OpenInterestCaption(int page, int column) {
  // The smaller summary's columns are the summary's without the legs and the margins.
  static const UINT kRealTime[] = {58256, 58257, 58258, 58259, 58260, 58261, 58264};
  // The real-time columns skip ids, so they need a table: column 5 is 58261 but column 6 is 58264,
  // the same id as the summary's column 9. Out of range gives 0.
  if (page == kOpenInterestRealTimePage) return column >= 0 && column < 7 ? kRealTime[column] : 0;
  // Column 3 of page 1 gives 58283. The column is not checked here, so the caller must keep it
  // within the page's keys.
  return static_cast<UINT>((page == 1 ? 58280 : page == 2 ? 58300 : 58255) + column);
}

UINT OpenInterestTitle(int page) {
  return page == 1 ? 58251 : page == 2 ? 58252 : page == kOpenInterestRealTimePage ? 58253 : 58250;
}

const char* OpenInterestLayoutName(int page) {
  return page == 1                           ? "CFXOPTOIClassificationQueryData"
         : page == 2                         ? "CFXOPTOffsetQueryData"
         : page == kOpenInterestRealTimePage ? "CFXOPTOIRealTimeQueryData"
                                             : "CFXOPTOICollectQueryData";
}

// The numbers are positions in OpenInterestKeys: 5 on the detail page and 3 on the offset page are
// both MATCHNO. Inserting a column before them shifts them.
const std::vector<int>& OpenInterestDeskHidden(int page) {
  // The legs, the fill numbers and the margins of the fills; the offsets' fill numbers.
  static const std::vector<int> detail = {0, 5, 10, 11}, offset = {3}, none;
  return page == 1 ? detail : page == 2 ? offset : none;
}

// The position of RTPRICE in the page's keys; -1 for the offset page, which has no live price.
int OpenInterestPriceColumn(int page) {
  return page == 0 ? 6 : page == 1 ? 9 : page == kOpenInterestRealTimePage ? 5 : -1;
}

std::vector<OpenInterestRowSource> OpenInterestRowSources(int page, const std::vector<OpenInterestEntry>& entries,
                                                          BOOL offsetOpenings) {
  std::vector<OpenInterestRowSource> sources;
  if (page < 0 || page > kOpenInterestRealTimePage) return sources;
  for (const OpenInterestEntry& e : entries) {
    // An empty first symbol drops the whole entry, its second record included.
    if (e.first.symbol.IsEmpty()) continue;
    if (page == 2) {
      // The offsetting fill first, then the fill it closed.
      const BOOL offsetting = e.hasSecond && !e.second.symbol.IsEmpty();
      if (offsetting) sources.push_back({e.second, FALSE, FALSE});
      // An entry without an offsetting fill is listed in any case; the closed fill of a pair
      // appears only when offsetOpenings asks for it. A pair thus gives one row or two.
      if (!offsetting || offsetOpenings) sources.push_back({e.first, FALSE, e.hasSecond});
      continue;
    }
    sources.push_back({e.first, FALSE, FALSE});
    // The TRUE marks the second leg, which LegText shows as "2"; it follows its first leg
    // directly.
    if (e.hasSecond && !e.second.symbol.IsEmpty()) sources.push_back({e.second, TRUE, FALSE});
  }
  return sources;
}

// Builds one row by the same path as the full list, so a caller holding a row source can rebuild
// that row alone with a new quote.
OpenInterestRow BuildOpenInterestRow(int page, const OpenInterestRowSource& source, const OpenInterestQuoteSource& quote) {
  return RowOf(page, source.record, source.second, source.offsetOpening, quote);
}

std::vector<OpenInterestRow> BuildOpenInterestRows(int page, const std::vector<OpenInterestEntry>& entries,
                                                   const OpenInterestQuoteSource& quote, BOOL offsetOpenings) {
  std::vector<OpenInterestRow> rows;
  // Rows keep the order and number of the sources. The quote is asked for once per row, so a
  // contract in several rows is looked up again each time.
  for (const OpenInterestRowSource& source : OpenInterestRowSources(page, entries, offsetOpenings))
    rows.push_back(RowOf(page, source.record, source.second, source.offsetOpening, quote));
  return rows;
}
