/*
 * Serves a symbol's quote, its tick series, a past day, its database texts or a ranking list as
 * numbered fields, each as a value and as text. Setup binds the key to an entry acquired from
 * CHalpCore, to a ranking or to fixed pages, and Unbind gives these back. A reader calls an Update
 * method first, which refreshes the entry or asks the data source and notes whether anything
 * changed, then reads counts and fields. QUOTE_NOVALUE marks a missing value throughout. Copies
 * made by fnDupCopy own their data, and their entry is not refreshed.
 */
#include "clientlibs/goxStock/CStockKey.h"

#include "clientlibs/HalpProxy/HalpRankList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <strings.h>

#include <string>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpDBItem.h"
#include "clientlibs/HalpProxy/HalpInfoData.h"
#include "clientlibs/HalpProxy/HalpTAData.h"
#include "clientlibs/goxStock/MinuteRows.h"
#include "clientlibs/goxStock/OptionMath.h"
#include "clientlibs/goxStock/StockKeyDates.h"
#include "platform/mfc/CStringArray.h"

namespace {

// The statistics series a key asks its data source for.
bool IsStatSeries(int n) {
  return n == QUOTE_STAT_OWN || (n >= QUOTE_STAT_MARKET && n <= QUOTE_STAT_SMALLER) || n == QUOTE_STAT_WARRANTS ||
         n == TS_TABLESTATS;
}
// The source's kind of a statistics series (the tick table's series 40 is a contract's own).
int StatSourceKind(int n) { return n == TS_TABLESTATS ? QUOTE_STAT_OWN : n; }

// The lots an order (or a deal) in hundredths; no value without an order.
long LotsPerOrder(int64_t count, int64_t volume) {
  if (count <= 0) return QUOTE_NOVALUE;
  // 30 lots in 8 orders give 375, read as 3.75. The cap keeps the result within 32 bits, as the
  // other fields are.
  return static_cast<long>(std::min<int64_t>(std::llround(static_cast<double>(volume) * 100.0 / static_cast<double>(count)), 0x7FFFFFFF));
}

// A field of a statistics row (QuoteStatRow); the counts and volumes kept as 32-bit values.
long StatRowField(const QuoteStatRow& r, int f) {
  // The bounds are symmetric, which leaves out -0x80000000: a clipped count must not turn into the
  // no-value marker.
  auto clip = [](int64_t v) { return static_cast<long>(std::clamp<int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF)); };
  switch (f) {
    case 40: return clip(r.bidCount);
    case 41: return clip(r.bidVolume);
    case 42: return clip(r.askCount);
    case 43: return clip(r.askVolume);
    case 97: return clip(r.dealCount);
    case 98: return clip(r.dealVolume);
    case 122: return clip(r.boughtCount);
    case 123: return clip(r.soldCount);
    case 311: return clip(r.boughtCount - r.soldCount);
    case 351: return clip(r.limitBidCount);
    case 352: return clip(r.limitBidVolume);
    case 353: return clip(r.limitAskCount);
    case 354: return clip(r.limitAskVolume);
    // The lots an order of each side's book, and the lots a deal, in hundredths (bid 117, ask
    // 118, deals 119), as the quote's fields of the same numbers give them.
    case 117: return LotsPerOrder(r.bidCount, r.bidVolume);
    case 118: return LotsPerOrder(r.askCount, r.askVolume);
    case 119: return LotsPerOrder(r.dealCount, r.dealVolume);
    default: return QUOTE_NOVALUE;
  }
}

}  // namespace

namespace {

// INT32_MIN is the no-value marker, so a clamped value stops one above it. A volume of
// 3,000,000,000 reads 2147483647 rather than wrapping round.
int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN + 1) return INT32_MIN + 1;
  return static_cast<int32_t>(v);
}

// The dividend yield: the last year's dividend per share (extended attribute 30, part "DPS", in
// the currency) over the last price (the reference before the first deal), in hundredths of a
// percent.
constexpr int kFieldDividendYield = 132;
// The extended attribute of the market's profile of a stock.
constexpr int kAttrProfile = 30;

// These fields hold whole numbers scaled by the symbol's decimals. FormatFieldText puts the point
// into them and GetDoubleFieldString divides them by the price base, so a price field missing from
// this list would show as a bare integer.
bool IsPriceField(int f) {
  switch (f) {
    case SF_REFERENCE: case SF_OPEN: case SF_HIGH: case SF_LOW: case SF_UPLIMIT: case SF_DOWNLIMIT:
    case SF_PRICE: case SF_BID: case SF_ASK: case SF_AVGPRICE: case SF_COMPARE: case SF_ODDPRICE:
    case SF_DAYAVGPRICE: case SF_ODDREFERENCE: case SF_ODDUPLIMIT: case SF_ODDDOWNLIMIT: case SF_BAROPEN: case SF_BARHIGH:
    case SF_BARLOW: case SF_ODDLAST: case SF_DERIVEDBID: case SF_DERIVEDASK: case SF_BIDALLPRICE: case SF_ASKALLPRICE:
    case SF_SIMPRICE: case SF_TRIALPRICE: case SF_YEARHIGH: case SF_YEARLOW: case SF_EPS:
      return true;
    default:
      return (f >= SF_BID1 && f < SF_BID1 + 5) || (f >= SF_ASK1 && f < SF_ASK1 + 5) || (f >= SF_BID6 && f < SF_BID6 + 5) ||
             (f >= SF_ASK6 && f < SF_ASK6 + 5) || (f >= SF_ODDBID1 && f < SF_ODDBID1 + 5) ||
             (f >= SF_ODDASK1 && f < SF_ODDASK1 + 5);
  }
}

// An order queue as its tick series gives it: the price, the count of volumes, the volumes, then
// the update commands, each its type and, for the types with several values, their count
// (type 3 counts pairs) before them; a queue without price or volumes is an empty series.
std::vector<long> QueueSeries(const QuoteOrderQueue& q) {
  std::vector<long> out;
  if (q.price == QUOTE_NOVALUE && q.volumes.empty()) return out;
  // A price of 100, volumes 5 and 7 and a total command of 12 give the series 100, 2, 5, 7, the
  // command's type, 12. Readers address it by position, so the order of these steps is the format.
  out.push_back(q.price);
  out.push_back(static_cast<long>(q.volumes.size()));
  for (uint32_t v : q.volumes) out.push_back(static_cast<long>(v));
  for (const QuoteQueueCommand& c : q.commands) {
    // A type of 0 or less ends the list, and commands behind it are not written.
    if (c.type <= 0) break;
    out.push_back(c.type);
    if (c.type == QUOTE_QUEUE_TOTAL) {
      out.push_back(c.values.empty() ? 0 : c.values[0]);
    } else if (c.type == QUOTE_QUEUE_ADDED || c.type == QUOTE_QUEUE_REDUCED || c.type == QUOTE_QUEUE_LEFT) {
      // The values of a reduction come in pairs: four values are written as the count 2 and then
      // all four. An odd value at the end is dropped by the halving.
      const size_t n = c.type == QUOTE_QUEUE_REDUCED ? c.values.size() / 2 : c.values.size();
      out.push_back(static_cast<long>(n));
      for (size_t k = 0; k < (c.type == QUOTE_QUEUE_REDUCED ? 2 * n : n); ++k) out.push_back(c.values[k]);
    }
  }
  return out;
}

// A dealer-quoted bond's (or an emerging-board stock's) series 9: a row a dealer's (a market
// maker's) quote, the bids first, read from the broker queue's entries (counts, then price,
// orders and broker count of each level, then the brokers): 48 the price, 68 the dealer's
// number, 69 the volume (an emerging stock's whole lots), 229 the odd shares beyond them (the
// queue quotes whole lots: 0), 71 the side ('0' bid, '1' ask). Entries whose counts point past
// their end hold no rows.
int DealerQuoteCount(const std::vector<int32_t>& e) {
  // The sizes are checked in stages, each before the numbers it covers are read: the two level
  // counts, three numbers a level, then the brokers those levels announce. One bid and one ask
  // with 2 brokers each need 2 + 6 + 4 = 12 numbers.
  if (e.size() < 2 || e[0] < 0 || e[1] < 0) return 0;
  const size_t n = static_cast<size_t>(e[0]) + static_cast<size_t>(e[1]);
  if (e.size() < 2 + 3 * n) return 0;
  size_t brokers = 0;
  // A negative broker count is taken as 0, here and in DealerQuoteField, so that it cannot shrink
  // the sum and let a short list pass.
  for (size_t k = 0; k < n; ++k) brokers += static_cast<size_t>(std::max(0, e[2 + 3 * k + 2]));
  return e.size() < 2 + 3 * n + brokers ? 0 : static_cast<int>(n);
}
long DealerQuoteField(const std::vector<int32_t>& e, int i, int f) {
  const int n = DealerQuoteCount(e);
  // The count is 0 for malformed entries, so this one test covers the list reads below as well.
  if (i < 0 || i >= n) return QUOTE_NOVALUE;
  const size_t at = 2 + 3 * static_cast<size_t>(i);
  switch (f) {
    case SF_PRICE: return e[at];
    case 69: return e[at + 1];
    case 229: return 0;
    case SF_BOOKSIDE: return i < e[0] ? '0' : '1';
    case 68: {
      if (e[at + 2] <= 0) return QUOTE_NOVALUE;
      // The brokers of all levels follow the last triple, so those of the levels before i are
      // stepped over. With n = 2, i = 1 and 3 brokers at level 0, first is 2 + 6 + 3 = 11.
      size_t first = 2 + 3 * static_cast<size_t>(n);
      for (int k = 0; k < i; ++k) first += static_cast<size_t>(std::max(0, e[2 + 3 * static_cast<size_t>(k) + 2]));
      return e[first];
    }
    default: return QUOTE_NOVALUE;
  }
}

bool IsTextField(int f) { return CStockKey::IsSymbolTextField(f); }

// "%ld" written by hand, as a quote row formats several of these at each update; cut to 15
// characters as a 16-byte snprintf would.
void IntText(CString& out, long v) {
  char buf[24];
  char* p = buf + sizeof(buf);
  // The unsigned negation also covers the lowest long. The digits are written backwards, and 24
  // bytes hold the 19 digits and the sign of a 64-bit value.
  unsigned long a = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    *--p = static_cast<char>('0' + a % 10);
    a /= 10;
  } while (a);
  if (v < 0) *--p = '-';
  const int n = static_cast<int>(buf + sizeof(buf) - p);
  out.SetString(p, n < 15 ? n : 15);
}

void TimeText(CString& out, int seconds) {
  // A time past midnight may count on beyond one day; 90000 seconds show as 01:00:00.
  seconds %= 86400;
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  out = buf;
}

// Hong Kong symbols carry that exchange's own status codes (10 halted), the others the
// characters '0' normal, '2' halted, '3' trial matching, '4' close delayed.
long StateCode(const QuoteSnapshot& s, int exch) {
  // A trial match is reported ahead of the halted and delayed states. The codes are character
  // codes except for the 10 of Hong Kong, which FormatFieldText therefore prints as a number.
  if (s.simulated) return '3';
  if (s.state == QUOTE_STATE_HALTED) return exch == QUOTE_EXCH_HK ? 10 : '2';
  if (s.state == QUOTE_STATE_CLOSEDELAY && exch != QUOTE_EXCH_HK) return '4';
  return '0';
}

// Series 55, the day's running average price at each minute bar's end (fields 47 and 77), and
// series 62, each odd-lot deal's price less the board lot's of that moment (fields 47 and 66,
// the rows of series 60): both are derived from the deals, and held while a window asks for them.
constexpr int kSeriesAverage = 55;
constexpr int kSeriesOddDif = 62;

// The deals' volume-weighted price up to the end of minute bar i; the no-value marker before the
// first deal.
long MinuteAverage(const HalpSymbolData& data, int i) {
  long v = QUOTE_NOVALUE;
  if (i < 0) return v;
  MinuteRowAt(data, static_cast<size_t>(i), &v, [](const HalpSymbolData& d, std::vector<long>& rows) {
    double turnover = 0, volume = 0;
    // One pass builds the rows of the whole day. j is not reset from one minute to the next, so
    // each bar adds the deals up to its end time to the running sums; this relies on ticks and
    // bars being in time order.
    int j = 0;
    for (const HalpMinBar& b : d.minutes) {
      for (; j < d.ticks.Size() && d.ticks[j].Time() <= b.endTime; ++j) {
        const HalpTick& t = d.ticks[j];
        // A tick without a price or a volume is left out of the sums, while j still moves past it.
        if (t.price == QUOTE_NOVALUE || t.price <= 0 || t.volume <= 0) continue;
        turnover += static_cast<double>(t.price) * t.volume;
        volume += t.volume;
      }
      // A bar before the first deal gets a row too, which keeps row i the row of minute bar i. Two
      // lots at 100 and one at 103 give 303 / 3 = 101.
      rows.push_back(volume > 0 ? static_cast<long>(std::llround(turnover / volume)) : QUOTE_NOVALUE);
    }
  });
  return v;
}

}  // namespace

// Counts the days from the start of 1970 to a yyyymmdd number by arithmetic alone, without a time
// zone, so the difference of two results is a plain number of days. The year is made to begin in
// March, which puts the leap day at its end. The input is not checked: it has to be a real date.
long StockKeyDaysOf(int ymd) {
  int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
  y -= m <= 2;
  // Division cuts toward zero, so 399 is taken off a negative year to round down to its 400-year
  // era.
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  // Month lengths from March on follow this formula: 1 March gives 2 / 5 + 0 = 0 and 1 April gives
  // 155 / 5 + 0 = 31.
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Gives the time at which a yyyymmdd day begins on the local clock, or no value.
// StockKeyDateOfTime is its inverse and also uses local time, so a date survives the way there and
// back in one time zone.
long StockKeyTimeOfDate(int ymd) {
  const int m = ymd / 100 % 100, d = ymd % 100;
  // Checked beforehand because mktime carries a month of 13 into the next year instead of failing.
  if (ymd <= 0 || m < 1 || m > 12 || d < 1 || d > 31) return QUOTE_NOVALUE;
  std::tm tm{};
  tm.tm_year = ymd / 10000 - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  // -1 has the library find out whether summer time holds on that day; a fixed value could shift
  // the result by an hour and so into the neighbouring day.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  return t == static_cast<std::time_t>(-1) || t <= 0 ? QUOTE_NOVALUE : static_cast<long>(t);
}

int StockKeyDateOfTime(long t) {
  if (t <= 0 || t == QUOTE_NOVALUE) return 0;
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  // localtime_r fills the local tm, so no buffer is shared with other callers of the time
  // functions.
  if (!localtime_r(&tt, &tm)) return 0;
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

CStockKey::CStockKey() = default;

CStockKey::~CStockKey() { Unbind(); }

void CStockKey::Bind(HalpSymbolPtr sym, HalpSymbolData* data) {
  // Setup has acquired the new entry before the old one is given back here. sym is a pointer of
  // its own, taken by value, so it outlives the clearing of m_sym.
  Unbind();
  m_sym = std::move(sym);
  m_data = data;
  m_private = false;
  // The version found at binding counts as seen, so the next UpdateQuote reports a change just
  // when the quote has moved since.
  m_seenQuote = data ? data->quoteVersion : 0;
  m_quoteUpdated = false;
}

void CStockKey::ReleaseBasket() {
  // Undoes the one subscription UpdateTick makes for the basket series. The flag lets this be
  // called again without a second unsubscribe.
  if (m_basketHeld && m_sym) CHalpCore::Get().UnsubscribeId(m_sym->id);
  m_basketHeld = false;
}

void CStockKey::Unbind() {
  ReleaseBasket();  // before the entry is given back, so that the core may drop it
  // A past day belongs to the symbol it was asked for.
  ClearHistDailyData();
  m_histReqFreq = 0;
  m_histReqDate = 0;
  if (m_data) {
    // A copy owns its clone and releases it directly; a shared entry goes back to the core, which
    // counts its users. m_private is reset further down, after it has been read here.
    if (m_private) m_data->Release();
    else CHalpCore::Get().Unref(m_data);
  }
  // The name is fetched before m_fixSymbol and m_sym are cleared. Pages are then removed as many
  // times as m_fixAdded says they were added.
  const std::string fix = FixSymbol();
  for (const auto& [page, adds] : m_fixAdded)
    for (int i = 0; i < adds; ++i) HalpRemoveFixPage(fix.c_str(), page);
  m_fixAdded.clear();
  m_fixUpdated.clear();
  m_fixSymbol.clear();
  if (!m_listId.empty()) HalpRemoveRankList(m_listId.c_str());
  m_listId.clear();
  m_rank = QuoteRankList();
  m_data = nullptr;
  m_private = false;
  m_sym = nullptr;
  m_seenTick.clear();
  m_toldSingles = -1;
  m_tickUpdated.clear();
  DropHistory();
  // The id is read from the related key, so the unsubscribe has to come before the delete.
  // Deleting it runs its own Unbind, which takes down the rest of a chain of related keys.
  if (m_related) {
    CHalpCore::Get().UnsubscribeId(m_related->Symbol()->id);
    delete m_related;
  }
  if (m_spot) {
    CHalpCore::Get().UnsubscribeId(m_spot->Symbol()->id);
    delete m_spot;
  }
  m_spot = nullptr;
  m_related = nullptr;
  m_relatedTried = false;
  // Mode 0 releases the key of the underlying whatever symbol it holds; m_sym is already null
  // here.
  SetUpInnerValueStockKey(0, nullptr);
}

// Tries, in this order, the id inside pBaseAttr, szSymbol in the symbol table, a name with fixed
// pages and a ranking list; the last two just without a pBaseAttr. Returns 1, or 0 with the last
// error set. A failed call leaves the earlier binding in place, as Unbind runs on the successful
// paths alone.
int CStockKey::Setup(LPCSTR szSymbol, int, const HalpBaseAttr* pBaseAttr, LPCSTR, int, bool) {
  CHalpCore& core = CHalpCore::Get();
  HalpSymbolPtr sym;
  if (pBaseAttr) {
    char id[21];
    // The symbol field may fill its 20 bytes without a closing zero, so it is copied into 21.
    std::memcpy(id, pBaseAttr->info.szSymbol, 20);
    id[20] = 0;
    sym = core.Find(id);
  }
  if (!sym && szSymbol) sym = core.Find(szSymbol);
  if (!sym && !pBaseAttr && szSymbol && HalpGetFixPageCount(szSymbol) > 0) {
    Unbind();
    m_fixSymbol = szSymbol;
    return 1;
  }
  if (!sym && !pBaseAttr && szSymbol && HalpAddRankList(szSymbol)) {
    Unbind();
    m_listId = szSymbol;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF. Notices are matched to this id without regard to case.
    for (char& c : m_listId) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The first reading of a ranking is new data to the key's reader, as a notification's is.
    const bool got = ReadRankList();
    m_quoteUpdated = got;
    m_tickUpdated[TS_TICK] = got;
    m_tickUpdated[HALP_SERIES_RANKMEMBERS] = got;
    return 1;
  }
  if (!sym) {
    SetLastError(ERROR_NOT_FOUND);
    return 0;
  }
  HalpSymbolData* d = core.Acquire(sym);
  if (!d) {
    SetLastError(ERROR_NOT_READY);
    return 0;
  }
  // The entry's own symbol record is bound rather than the one looked up, so the key and its data
  // refer to the same record.
  Bind(d->Symbol(), d);
  return 1;
}

// Takes a raw QuoteSnapshot as the quote. The length must match exactly, as the block is copied
// byte for byte. TRUE means the block was acceptable, also when a live entry ignores it. With
// bCopy FALSE the block must come from new BYTE[]: it is freed here on success and on refusal
// alike, and the caller must not use it afterwards.
BOOL CStockKey::SetQuoteData(void* pBlock, const HalpQuoteAttr*, int nLength, bool bCopy) {
  BOOL ok = FALSE;
  if (pBlock && m_data && nLength == static_cast<int>(sizeof(QuoteSnapshot))) {
    // A live entry has fresher values than any block handed in.
    if (!m_data->live) {
      std::memcpy(&m_data->snap, pBlock, sizeof(QuoteSnapshot));
      m_data->loaded = true;
      // The raised version is what makes UpdateQuote report the new values, for this key and for
      // others that share the entry.
      m_data->quoteVersion++;
    }
    ok = TRUE;
  }
  if (!bCopy) delete[] static_cast<BYTE*>(pBlock);  // the key takes the block
  return ok;
}

// Turns pDest into a copy with a clone of the data, detached from the core's updates. Source and
// destination must differ, since Unbind would empty the source before it is read. The seen
// versions go along, so the copy answers the update questions for quote and ticks as its source
// does.
BOOL CStockKey::fnDupCopy(CStockKey* pDest, const CStockKey* pSrc) {
  if (!pDest || !pSrc || pDest == pSrc || !pSrc->m_sym) return FALSE;
  pDest->Unbind();
  pDest->m_sym = pSrc->m_sym;
  pDest->m_data = pSrc->m_data ? pSrc->m_data->Clone() : nullptr;
  pDest->m_private = true;
  pDest->m_seenQuote = pSrc->m_seenQuote;
  pDest->m_quoteUpdated = pSrc->m_quoteUpdated;
  pDest->m_seenTick = pSrc->m_seenTick;
  pDest->m_tickUpdated = pSrc->m_tickUpdated;
  pDest->m_hist = pSrc->m_hist;
  pDest->m_adjust = pSrc->GetAdjustFactors();
  pDest->m_adjustRead = true;
  pDest->m_relatedTried = true;  // a copy never creates keys (that is the UI thread's)
  return TRUE;
}

// Builds a past day out of minute bars: pDest becomes a copy of pSrc whose series and quote are
// replaced by ones made from the bars. Bars must come in time order, since the first usable one
// sets the open and the last one the closing figures. Bars of another date or without a close are
// skipped; with no usable bar the day has no deals and no last price. FALSE can leave pDest
// already copied.
BOOL CStockKey::fnMakePastDay(CStockKey* pDest, const CStockKey* pSrc, int nDate, const GoxHistData* pBars, int nCount,
                              int nPrevClose) {
  if (!fnDupCopy(pDest, pSrc) || !pDest->m_data || nCount < 0 || (nCount > 0 && !pBars)) return FALSE;
  HalpSymbolData& d = *pDest->m_data;
  // The clone still holds the source's series; they have to go before the past deals are appended.
  d.ResetSeries();
  QuoteSnapshot s;
  s.tradeDate = nDate;
  s.state = QUOTE_STATE_CLOSED;
  s.reference = nPrevClose;
  int64_t total = 0;
  for (int i = 0; i < nCount; ++i) {
    const GoxHistData& b = pBars[i];
    if (b.nDate != nDate || b.nClose == QUOTE_NOVALUE || b.nClose <= 0) continue;
    // The bar's end, hhmmss; its deals fall inside the minute before it.
    const int32_t end = b.nTime / 10000 * 3600 + b.nTime / 100 % 100 * 60 + b.nTime % 100;
    // A bar without an open starts at its close. High and low are widened to take in the close, so
    // low <= close <= high holds even for an inconsistent bar.
    const int32_t open = b.nOpen > 0 && b.nOpen != QUOTE_NOVALUE ? b.nOpen : b.nClose;
    const int32_t high = b.nHigh > 0 && b.nHigh != QUOTE_NOVALUE ? std::max(b.nHigh, b.nClose) : b.nClose;
    const int32_t low = b.nLow > 0 && b.nLow != QUOTE_NOVALUE ? std::min(b.nLow, b.nClose) : b.nClose;
    const int64_t volume = b.dVolume > 0 ? static_cast<int64_t>(b.dVolume) : 0;
    const bool up = b.nClose >= open;
    // A rising bar runs open, low, high, close and a falling one open, high, low, close, so the
    // four deals touch both extremes and end at the close.
    const int32_t prices[4] = {open, up ? low : high, up ? high : low, b.nClose};
    for (int k = 0; k < 4; ++k) {
      QuoteTick t;
      // A bar ending at 93100 is 34260 in seconds, and its deals get 34215, 34230, 34245 and
      // 34260. The lower bound keeps a time of 0 or less out of the series.
      t.time = std::max<int32_t>(1, end - 45 + 15 * k);
      t.price = prices[k];
      // The last deal takes what the division leaves: a volume of 10 splits into 2, 2, 2 and 4, so
      // the bar's total is kept.
      t.volume = static_cast<int32_t>(k < 3 ? volume / 4 : volume - 3 * (volume / 4));
      total += t.volume;
      t.totalVolume = total;
      d.AppendTick(t);
    }
    if (s.open == QUOTE_NOVALUE) s.open = open;
    s.high = s.high == QUOTE_NOVALUE ? high : std::max(s.high, high);
    s.low = s.low == QUOTE_NOVALUE ? low : std::min(s.low, low);
    s.last = b.nClose;
    s.lastVolume = static_cast<int32_t>(volume - 3 * (volume / 4));
    s.time = end;
  }
  s.totalVolume = total;
  s.tickCount = d.ticks.Size();
  // The whole snapshot is replaced, so nothing of the source's quote, such as its book, shows on
  // the past day.
  d.snap = s;
  d.loaded = true;
  return TRUE;
}

// ---- Quote fields ------------------------------------------------------------------------------

namespace {

// A per-share figure of the market's profile of the stock (extended attribute 30: part "DPS"
// the last year's dividend, "EPS" its earnings), in the currency; NaN when it has none.
double ProfileFigure(const HalpSymbol& sym, const char* part) {
  const auto attr = sym.extAttrs.find(kAttrProfile);
  if (attr == sym.extAttrs.end()) return std::nan("");
  CString text;
  CStockKey::ParseExtAttr(attr->second.c_str(), part, text);
  char* end = nullptr;
  const double v = std::strtod(text.GetString(), &end);
  // "--" is what ParseExtAttr leaves for a missing part, and *end rejects text with anything
  // behind the number. NaN then fails the range checks of both callers.
  if (text.IsEmpty() || text == "--" || !end || *end || !std::isfinite(v)) return std::nan("");
  return v;
}

long EarningsPerShare(const HalpSymbol& sym, int decimals) {
  // Earnings of 2.35 with 2 decimals become 235. NaN stays NaN through the product and is caught
  // below; the bound of 2e9 keeps the result within 32 bits.
  const double eps = ProfileFigure(sym, "EPS") * std::pow(10.0, decimals);
  return std::isfinite(eps) && std::fabs(eps) < 2e9 ? std::lround(eps) : QUOTE_NOVALUE;
}

long DividendYield(const HalpSymbol& sym, const QuoteSnapshot& s, int decimals) {
  const double dps = ProfileFigure(sym, "DPS");
  // Written as a negation so that NaN, for which each comparison is false, is refused together
  // with negative dividends.
  if (!(dps >= 0)) return QUOTE_NOVALUE;
  const int32_t price = s.last != QUOTE_NOVALUE && s.last > 0 ? s.last : s.reference;
  if (price == QUOTE_NOVALUE || price <= 0) return QUOTE_NOVALUE;
  // A dividend of 2 on a price of 50.00, held as 5000 with 2 decimals, gives 2 * 100 / 5000 *
  // 10000 = 400, that is 4.00%.
  const double yield = dps * std::pow(10.0, decimals) / price * 10000;
  return yield < 2e9 ? std::lround(yield) : QUOTE_NOVALUE;
}

}  // namespace

// The value of a quote field, QUOTE_NOVALUE when there is none. The order of the tests matters,
// because some numbers mean different things by symbol type: static facts answer first and need no
// quote, then the emerging-board fields, the quote's own figures, the book levels, the statistics,
// and at the end what is derived from deals and volumes.
long CStockKey::GetField(int f) const {
  if (IsRankListKey()) return f == SF_TIME && m_rank.time > 0 ? m_rank.time : QUOTE_NOVALUE;
  if (!m_sym) return QUOTE_NOVALUE;
  switch (f) {
    case SF_LOTSIZE: case SF_BOARDLOT: return m_sym->lotSize;
    case SF_EPS: return EarningsPerShare(*m_sym, GetDecimalPt());
    case SF_UNIT: return 1;
    case SF_YEARHIGH: return YearExtreme(true);
    case SF_YEARLOW: return YearExtreme(false);
    default: break;
  }
  // An emerging-board stock's shares per lot, the unit its book volumes count in.
  if (f == 176 && m_sym->symbolType == QUOTE_TYPE_EMERGING) return m_sym->lotSize;
  // Whatever follows reads the snapshot, so an entry not yet loaded answers no value for all of
  // it.
  if (!m_data || !m_data->loaded) return QUOTE_NOVALUE;
  const QuoteSnapshot& s = m_data->snap;
  if (f == kFieldDividendYield) return DividendYield(*m_sym, s, GetDecimalPt());
  if ((f == 1002 || f == 1003) && m_sym->symbolType == QUOTE_TYPE_EMERGING) {
    // The odd shares beyond the whole lots at the best bid (1002) or ask (1003): the book
    // holds whole lots only.
    const QuoteBookLevel& best = f == 1002 ? s.bids[0] : s.asks[0];
    return best.price == QUOTE_NOVALUE ? QUOTE_NOVALUE : 0;
  }
  if ((f == 229 || f == 1001) && m_sym->symbolType == QUOTE_TYPE_EMERGING) {
    // The odd shares beyond the whole lots of the last deal (229) or of the day's volume
    // (1001): the feed counts an emerging stock's volumes in whole lots.
    if (f == 229) return s.last == QUOTE_NOVALUE ? QUOTE_NOVALUE : 0;
    return 0;
  }
  // The quote's own figures first: a quote row reads them for every cell at each update, and
  // none of them is one of the book, statistics or trial fields below.
  switch (f) {
    case SF_DATE: return s.tradeDate > 0 ? StockKeyTimeOfDate(s.tradeDate) : QUOTE_NOVALUE;
    case SF_STATE: return StateCode(s, m_sym ? m_sym->exchId : 0);
    case SF_NOTICE: return s.notice ? s.notice : '0';
    case SF_REFERENCE: case SF_COMPARE: case SF_ODDREFERENCE: return s.reference;
    case SF_OPEN: return s.open;
    case SF_HIGH: return s.high;
    case SF_LOW: return s.low;
    case SF_UPLIMIT: case SF_ODDUPLIMIT: return s.upperLimit;
    case SF_DOWNLIMIT: case SF_ODDDOWNLIMIT: return s.lowerLimit;
    case SF_PRICE: return s.last;
    case SF_BID: return s.bids[0].price;
    case SF_ASK: return s.asks[0].price;
    // Before the first deal there is no last volume, which differs from a volume of 0.
    case SF_VOLUME: return s.last == QUOTE_NOVALUE ? QUOTE_NOVALUE : s.lastVolume;
    case SF_TOTALVOL: return Clamp32(s.totalVolume);
    case SF_CHANGE:
      return s.last == QUOTE_NOVALUE || s.reference == QUOTE_NOVALUE ? QUOTE_NOVALUE : s.last - s.reference;
    case SF_CHANGEPCT:
      return CalcPriceRatio(s.last, s.reference);
    default: break;
  }
  // The price decides whether a level exists: without one its volume is no value either, whatever
  // number the entry holds there.
  auto level = [](const QuoteBookLevel& l, bool volume) -> long {
    if (l.price == QUOTE_NOVALUE) return QUOTE_NOVALUE;
    return volume ? l.volume : l.price;
  };
  // Levels are numbered in blocks of five, so the distance from the block's first field is the
  // array index: SF_BID1 + 2 reads bids[2].
  if (f >= SF_BID1 && f < SF_BID1 + 5) return level(s.bids[f - SF_BID1], false);
  if (f >= SF_BIDVOL1 && f < SF_BIDVOL1 + 5) return level(s.bids[f - SF_BIDVOL1], true);
  if (f >= SF_ASK1 && f < SF_ASK1 + 5) return level(s.asks[f - SF_ASK1], false);
  if (f >= SF_ASKVOL1 && f < SF_ASKVOL1 + 5) return level(s.asks[f - SF_ASKVOL1], true);
  if (f >= SF_BID6 && f < SF_BID6 + 5) return level(s.deepBids[f - SF_BID6], false);
  if (f >= SF_BIDVOL6 && f < SF_BIDVOL6 + 5) return level(s.deepBids[f - SF_BIDVOL6], true);
  if (f >= SF_ASK6 && f < SF_ASK6 + 5) return level(s.deepAsks[f - SF_ASK6], false);
  if (f >= SF_ASKVOL6 && f < SF_ASKVOL6 + 5) return level(s.deepAsks[f - SF_ASKVOL6], true);
  if (f == SF_BIDALLPRICE || f == SF_BIDALLVOL) return level(s.bidTotal, f == SF_BIDALLVOL);
  if (f == SF_ASKALLPRICE || f == SF_ASKALLVOL) return level(s.askTotal, f == SF_ASKALLVOL);
  if (f >= SF_ODDBID1 && f < SF_ODDBID1 + 5) return level(s.oddBids[f - SF_ODDBID1], false);
  if (f >= SF_ODDBIDVOL1 && f < SF_ODDBIDVOL1 + 5) return level(s.oddBids[f - SF_ODDBIDVOL1], true);
  if (f >= SF_ODDASK1 && f < SF_ODDASK1 + 5) return level(s.oddAsks[f - SF_ODDASK1], false);
  if (f >= SF_ODDASKVOL1 && f < SF_ODDASKVOL1 + 5) return level(s.oddAsks[f - SF_ODDASKVOL1], true);
  if (f == SF_DERIVEDBID || f == SF_DERIVEDBIDVOL) return level(s.derivedBid, f == SF_DERIVEDBIDVOL);
  // The tick table's book fields: the five levels again.
  if (f >= 397 && f <= 416) return GetField(f < 402 ? SF_BID1 + (f - 397) : f < 407 ? SF_BIDVOL1 + (f - 402)
                                           : f < 412 ? SF_ASK1 + (f - 407)
                                                     : SF_ASKVOL1 + (f - 412));
  if (m_sym->symbolType == QUOTE_TYPE_INDEX && (f == 347 || f == 348 || f == 349 || f == 350 || f == 960)) {
    // The deal volume of one of an index's statistics series, while the key holds it.
    const int series = f == 347   ? QUOTE_STAT_FUNDS
                       : f == 348 ? QUOTE_STAT_STOCKS
                       : f == 349 ? QUOTE_STAT_LARGER
                       : f == 350 ? QUOTE_STAT_SMALLER
                                  : QUOTE_STAT_WARRANTS;
    // The rows are in the key just after UpdateTick has asked for that series and until
    // RemoveTickID drops it; otherwise the field has no value.
    const auto st = m_stats.find(series);
    return st == m_stats.end() || st->second.empty() ? QUOTE_NOVALUE : StatRowField(st->second.back(), 98);
  }
  // Has to stand before the contract test below, since both claim 40 to 43: an index asks the
  // market's figures of the source, a contract reads the rows this key holds.
  if (m_sym->symbolType == QUOTE_TYPE_INDEX && IsIndexBoardField(f)) return IndexBoardField(f);
  if ((f >= 40 && f <= 43) || f == 122 || f == 123 || f == 311) {
    // A futures or options contract's order statistics: the newest row of its own series, while
    // the key holds that series.
    const auto st = m_stats.find(QUOTE_STAT_OWN);
    if (st == m_stats.end() || st->second.empty() || m_sym->symbolType == QUOTE_TYPE_INDEX) return QUOTE_NOVALUE;
    return StatRowField(st->second.back(), f);
  }
  if (f == SF_DERIVEDASK || f == SF_DERIVEDASKVOL) return level(s.derivedAsk, f == SF_DERIVEDASKVOL);
  if (f == SF_ODDBIDSUM || f == SF_ODDASKSUM || f == SF_BIDVOLSUM || f == SF_ASKVOLSUM) {
    const QuoteBookLevel* side = f == SF_ODDBIDSUM ? s.oddBids
                                 : f == SF_ODDASKSUM ? s.oddAsks
                                 : f == SF_BIDVOLSUM ? s.bids
                                                     : s.asks;
    int64_t sum = 0;
    bool any = false;
    // Unpriced levels are left out, and a side without a single priced level answers no value
    // instead of 0.
    for (int i = 0; i < 5; ++i)
      if (side[i].price != QUOTE_NOVALUE) sum += side[i].volume, any = true;
    return any ? Clamp32(sum) : QUOTE_NOVALUE;
  }
  const HalpTick* lt = m_data->ticks.Last();
  // Both numbers mean the trial price; the tests below then know just one of them.
  if (f == SF_TRIALPRICE) f = SF_SIMPRICE;
  if (f == SF_SIMTIME || f == SF_SIMPRICE || f == SF_SIMVOLUME || f == SF_SIMTOTALVOL || f == SF_SIMSIDE ||
      f == SF_SIMCHANGE || f == SF_SIMCHANGEPCT) {
    // The trial match's values are the quote's own while it holds them.
    if (!s.simulated || s.last == QUOTE_NOVALUE) return QUOTE_NOVALUE;
    switch (f) {
      case SF_SIMTIME: return s.time ? s.time : QUOTE_NOVALUE;
      case SF_SIMPRICE: return s.last;
      case SF_SIMVOLUME: return s.lastVolume;
      case SF_SIMTOTALVOL: return Clamp32(s.totalVolume);
      case SF_SIMSIDE: return GetField(SF_SIDE);
      case SF_SIMCHANGE: return s.reference == QUOTE_NOVALUE ? QUOTE_NOVALUE : s.last - s.reference;
      default: return CalcPriceRatio(s.last, s.reference);
    }
  }
  switch (f) {
    case SF_INNERVOL: return Clamp32(s.innerVolume);
    case SF_OUTERVOL: return Clamp32(s.outerVolume);
    // The last tick's time comes first. The snapshot's time serves while the entry holds no ticks,
    // provided there has been a deal.
    case SF_TIME: return lt ? lt->Time() : (s.last != QUOTE_NOVALUE && s.time ? s.time : QUOTE_NOVALUE);
    case SF_SIDE: {
      char c = lt ? lt->Side() : static_cast<char>(QUOTE_SIDE_NONE);
      return c ? c : QUOTE_NOVALUE;
    }
    case SF_AVGPRICE: {
      // An index trades no shares: its turnover over its volume is no price.
      if (m_sym->symbolType == QUOTE_TYPE_INDEX) return QUOTE_NOVALUE;
      // Taiwan stocks count their volume in board lots, Hong Kong stocks in shares already.
      const double lot = m_sym->exchId == QUOTE_EXCH_HK ? 1.0 : static_cast<double>(m_sym->lotSize);
      double units = static_cast<double>(s.totalVolume) * lot * (m_sym->multiplier > 0 ? m_sym->multiplier : 1);
      if (units <= 0 || s.amount <= 0) return QUOTE_NOVALUE;
      // An amount of 5,000,000 over 100 lots of 1000 shares is 50 a share, and with a price base
      // of 100 the field is 5000.
      return static_cast<long>(std::llround(s.amount / units * m_sym->PriceBase()));
    }
    case SF_OUTERPCT: {
      const int64_t sum = s.innerVolume + s.outerVolume;
      if (sum <= 0) return QUOTE_NOVALUE;
      // 30 lots at the bid and 70 at the ask give 7000, shown as 70.00.
      return static_cast<long>(std::llround(static_cast<double>(s.outerVolume) * 10000.0 / static_cast<double>(sum)));
    }
    case SF_ODDPRICE: case SF_ODDLAST: return s.oddLast;
    case SF_ODDVOLUME: return Clamp32(s.oddVolume);
    case SF_ODDDAYVOL: return s.oddLast == QUOTE_NOVALUE ? QUOTE_NOVALUE : Clamp32(s.oddVolume);
    // Odd-lot ticks include trial ones, which are no deals and are taken off the count.
    case SF_ODDDEALS: return m_data->oddTicks.Size() - static_cast<int>(OddTrialIndex().size());
    case SF_ODDCHANGEPCT: return s.oddLast == QUOTE_NOVALUE ? QUOTE_NOVALUE : CalcPriceRatio(s.oddLast, s.reference);
    case SF_ODDCHANGE:
      return s.oddLast == QUOTE_NOVALUE || s.reference == QUOTE_NOVALUE ? QUOTE_NOVALUE : s.oddLast - s.reference;
    case SF_MARKETSTATE: return s.state;
    case SF_BIDVOLUME: return s.bids[0].price == QUOTE_NOVALUE ? QUOTE_NOVALUE : s.bids[0].volume;
    case SF_ASKVOLUME: return s.asks[0].price == QUOTE_NOVALUE ? QUOTE_NOVALUE : s.asks[0].volume;
    case SF_DAYVOLUME: return GetField(SF_TOTALVOL);
    case SF_AMPLITUDE:
      if (s.high == QUOTE_NOVALUE || s.low == QUOTE_NOVALUE || s.reference == QUOTE_NOVALUE || s.reference <= 0)
        return QUOTE_NOVALUE;
      // A high of 105 and a low of 100 on a reference of 100 give 500, that is 5.00%.
      return static_cast<long>(std::llround(static_cast<double>(s.high - s.low) * 10000.0 / s.reference));
    case SF_AMOUNTWAN: return s.amount > 0 ? Clamp32(std::llround(s.amount / 10000.0)) : QUOTE_NOVALUE;
    case SF_OUTERSHARE: return GetField(SF_OUTERPCT);
    case SF_DAYAVGPRICE: return GetField(SF_AVGPRICE);
    case SF_AVGSHARE: return AverageShare();
    case SF_DAYSHARE: return TodayShare();
    default: return QUOTE_NOVALUE;
  }
}

// The symbol's share of both Taiwan markets' volume over the ten trading days before the quote's
// date, in millionths. It reads twelve trading days of no one else: the symbol's bars and those of
// the two indices, up to 11 each, come from the source once per date and the result is cached in
// the key.
long CStockKey::AverageShare() const {
  if (!m_sym || !m_data) return QUOTE_NOVALUE;
  const int32_t date = m_data->snap.tradeDate;
  if (date == m_avgShareDate) return m_avgShare;
  // The date and the no-value marker are stored before any work, so an early return below is
  // remembered as well and the source is not asked again for that date.
  m_avgShareDate = date;
  m_avgShare = QUOTE_NOVALUE;
  // The Taiwan markets only: their two indices' volume is the whole.
  if (m_sym->exchId != QUOTE_EXCH_TSE && m_sym->exchId != QUOTE_EXCH_OTC) return m_avgShare;
  CHalpCore& core = CHalpCore::Get();
  IQuoteDataSource* src = core.Source();
  if (!src) return m_avgShare;
  // The ten trading days before today.
  auto volume = [&](int sym, double* out) {
    std::vector<QuoteBar> bars;
    // Eleven bars are asked for, as the newest may be today's, which the loop skips. The walk runs
    // from the newest bar back and stops after ten days; a symbol with fewer gives what it has.
    if (!src->GetHistory(sym, QUOTE_FREQ_DAY, date, 11, bars)) return false;
    int days = 0;
    *out = 0;
    for (auto it = bars.rbegin(); it != bars.rend() && days < 10; ++it) {
      if (date && it->date >= date) continue;
      *out += static_cast<double>(it->volume);
      ++days;
    }
    return days > 0;
  };
  double mine = 0, market = 0;
  if (!volume(m_sym->index, &mine)) return m_avgShare;
  for (const char* index : {"TSE.TW", "OTC.TW"}) {
    HalpSymbolPtr ix = core.Find(index);
    double v = 0;
    if (ix && volume(ix->index, &v)) market += v;
  }
  // 5,000 lots of a market's 2,000,000 are 0.0025, kept as 2500 and shown with six decimals. A
  // share that is not below the whole market is treated as unusable.
  if (market > 0 && mine >= 0 && mine < market) m_avgShare = static_cast<long>(std::llround(mine / market * 1e6));
  return m_avgShare;
}

// Relies on GetField having checked m_sym and m_data; it does not test them itself.
long CStockKey::TodayShare() const {
  // A Taiwan stock's share of its own market's volume: the listed or the over-the-counter
  // market's index holds its members' volume.
  const char* index = m_sym->exchId == QUOTE_EXCH_TSE ? "TSE.TW" : m_sym->exchId == QUOTE_EXCH_OTC ? "OTC.TW" : nullptr;
  const int64_t mine = m_data->snap.totalVolume;
  if (!index || mine < 0) return QUOTE_NOVALUE;
  // The index as the library holds it now, as every key of its shows it.
  CHalpCore& core = CHalpCore::Get();
  HalpSymbolPtr ix = core.Find(index);
  // Acquire takes a reference on the index's entry, which has to go back through Unref. The volume
  // is therefore copied out first, and the later returns come after the release.
  HalpSymbolData* d = ix ? core.Acquire(ix) : nullptr;
  if (!d) return QUOTE_NOVALUE;
  double market = 0;
  // A day's volume of another day is no part of today's.
  if (d->loaded && d->snap.totalVolume > 0 &&
      (d->snap.tradeDate == m_data->snap.tradeDate || m_data->snap.tradeDate == 0))
    market = static_cast<double>(d->snap.totalVolume);
  core.Unref(d);
  if (market <= 0 || static_cast<double>(mine) > market) return QUOTE_NOVALUE;
  // 50 lots of the market's 20,000 give 25, shown as 0.25.
  return static_cast<long>(std::llround(static_cast<double>(mine) * 10000.0 / market));
}

// The text of a field and its value in one call. Text fields return 0 when there is a text, as
// they have no number; a missing value gives "--" and QUOTE_NOVALUE. Rankings, tick marks and
// symbol texts are handled here, the rest goes through GetField and FormatFieldText.
long CStockKey::GetFieldString(int f, CString& text, int nMode) const {
  if (IsRankListKey()) {
    const long v = GetField(f);
    if (v == QUOTE_NOVALUE) text = "--";
    else text.Format("%02ld:%02ld:%02ld", v / 3600 % 24, v / 60 % 60, v % 60);
    return v;
  }
  if (f == SF_TICKMARKS) {
    text.Empty();
    const int n = m_data ? m_data->ticks.Size() : 0;
    std::string marks;
    // Trial prices are no deals: only real deals are compared.
    int32_t prev = QUOTE_NOVALUE;
    // Looks back over 64 ticks to find at most 12 marks, as trial ticks drop out and the first
    // deal has nothing to compare itself with.
    for (int i = std::max(0, n - 64); i < n; ++i) {
      const HalpTick t = m_data->ticks[i];
      if (t.Simulated() || t.price == QUOTE_NOVALUE) continue;
      // Deals at 100, 101, 101 and 99 give "UED": up, equal, down.
      if (prev != QUOTE_NOVALUE) marks += t.price > prev ? 'U' : t.price < prev ? 'D' : 'E';
      prev = t.price;
    }
    // The marks run from old to new, so the surplus is cut off the front.
    if (marks.size() > 12) marks.erase(0, marks.size() - 12);
    text = marks.c_str();
    return marks.empty() ? QUOTE_NOVALUE : 0;
  }
  if (IsTextField(f)) {
    GetStockInfoString(f, text);
    if (text.IsEmpty()) {
      text = "--";
      return QUOTE_NOVALUE;
    }
    return 0;
  }
  const long v = GetField(f);
  FormatFieldText(f, v, text, nMode);
  return v;
}

// Turns a value from GetField into its text. What nMode does depends on the field: 1 puts "+"
// before a rise in price, 2 puts "+" and "%" on a change ratio, and 1 shortens a time to hours and
// minutes. Other fields ignore it.
void CStockKey::FormatFieldText(int f, long v, CString& text, int nMode) const {
  if (v == QUOTE_NOVALUE) {
    text = "--";
    return;
  }
  if (f == SF_CHANGE || f == SF_ODDCHANGE || f == SF_SIMCHANGE) {
    FormatScaled(text, v, GetDecimalPt(), nMode == 1);
  } else if (f == SF_CHANGEPCT || f == SF_ODDCHANGEPCT || f == SF_SIMCHANGEPCT) {
    FormatScaled(text, v, 2, nMode == 2);
    if (nMode == 2) text += "%";
  } else if (f == SF_OUTERPCT || f == SF_AMPLITUDE || f == SF_OUTERSHARE || f == kFieldDividendYield ||
             ((f == 117 || f == 118 || f == 119) && m_sym && m_sym->symbolType == QUOTE_TYPE_INDEX)) {
    FormatScaled(text, v, 2, false);
  } else if (f == SF_AVGSHARE) {
    // Six decimals undo the factor of a million in AverageShare; 2500 reads 0.002500.
    FormatScaled(text, v, 6, false);
  } else if (f == SF_DAYSHARE) {
    FormatScaled(text, v, 2, false);
  } else if (IsPriceField(f)) {
    FormatScaled(text, v, GetDecimalPt(), false);
  } else if (f == SF_TIME || f == SF_SIMTIME) {
    // Option 1 is the short clock of a list beside its market's index: hours and minutes.
    TimeText(text, static_cast<int>(v));
    if (nMode == 1) text = text.Left(5);
  } else if (f == SF_DATE) {
    // The day of the time, as a number: the text a reader turns back into the date.
    IntText(text, StockKeyDateOfTime(v));
  } else if ((f == SF_STATE || f == SF_SIDE || f == SF_SIMSIDE) && v >= ' ') {
    // Values from the space upwards are character codes and print as that character. Hong Kong's
    // halted code 10 lies below and falls through to the number.
    text = CString(static_cast<char>(v), 1);
  } else {
    IntText(text, v);
  }
}

long CStockKey::GetFieldStringValue(int f) const {
  // These values can be had without building a text; the other fields go through GetFieldString so
  // that a text field answers as it does there.
  if (IsRankListKey() || IsValueTextField(f)) return GetField(f);
  CString text;
  return GetFieldString(f, text, 0);
}

// As GetFieldString, but with the value in natural units. -2147483648.0 stands for no value and is
// also the answer for text fields, whose text is still filled in. The text mode is chosen so that
// changes carry their sign and ratios the percent sign.
double CStockKey::GetDoubleFieldString(int f, CString& text) const {
  long v = GetFieldString(f, text, f == SF_CHANGE || f == SF_SIMCHANGE ? 1 : f == SF_CHANGEPCT || f == SF_SIMCHANGEPCT ? 2 : 0);
  if (v == QUOTE_NOVALUE || IsTextField(f)) return -2147483648.0;
  if (f == SF_CHANGEPCT || f == SF_OUTERPCT || f == SF_SIMCHANGEPCT || f == SF_DAYSHARE) return v / 100.0;
  // Removes the price scale: 12345 with a base of 100 becomes 123.45.
  if (IsPriceField(f) || f == SF_CHANGE || f == SF_SIMCHANGE) return static_cast<double>(v) / m_sym->PriceBase();
  return static_cast<double>(v);
}

BOOL CStockKey::GetStockValue(double& value) const {
  value = 0;
  if (!m_data || !m_data->loaded || m_data->snap.amount <= 0) return FALSE;
  value = m_data->snap.amount;
  return TRUE;
}

namespace {

template <typename Record>
void StartInstant(Record* record, int32_t date) {
  // Clears the record byte by byte, so it suits plain data records alone. Slots the caller does
  // not fill then read as 0.
  std::memset(record, 0, sizeof *record);
  record->nDate = date;
}

}  // namespace

// The day's volumes dealt at the bid and at the ask as a record for the current day. As with the
// other GetInstant methods, the result is the number of records written, 1 or 0, and a 0 leaves
// the record untouched.
int CStockKey::GetInstant_InOut(TAData_2* record, int dataType) const {
  if (!record || (dataType != 11 && dataType != 12) || !m_data || !m_data->loaded) return 0;
  const QuoteSnapshot& s = m_data->snap;
  if (s.innerVolume <= 0 && s.outerVolume <= 0) return 0;
  StartInstant(record, s.tradeDate);
  record->dValue[0] = static_cast<double>(s.innerVolume);
  record->dValue[1] = static_cast<double>(s.outerVolume);
  return 1;
}

int CStockKey::GetInstant_BidAsk(TAData_2* record) const {
  if (!record || !m_data || !m_data->loaded) return 0;
  // Taken through GetField, so unpriced levels are left out. One empty side counts as 0 beside the
  // other; with both empty there is no record.
  const long bids = GetField(SF_BIDVOLSUM), asks = GetField(SF_ASKVOLSUM);
  if (bids == QUOTE_NOVALUE && asks == QUOTE_NOVALUE) return 0;
  StartInstant(record, m_data->snap.tradeDate);
  record->dValue[0] = bids == QUOTE_NOVALUE ? 0 : static_cast<double>(bids);
  record->dValue[1] = asks == QUOTE_NOVALUE ? 0 : static_cast<double>(asks);
  return 1;
}

int CStockKey::GetInstant_AvgTrade(TAData_1* record) const {
  if (!record || !m_data || !m_data->loaded) return 0;
  const int deals = GetTickCount();
  if (deals <= 0 || m_data->snap.totalVolume <= 0) return 0;
  StartInstant(record, m_data->snap.tradeDate);
  // 1200 lots in 300 deals give an average of 4. Both numbers were checked above, so the division
  // has a positive divisor.
  record->dValue[0] = static_cast<double>(m_data->snap.totalVolume) / deals;
  return 1;
}

int CStockKey::GetInstant_OI(TAData_1* record) const {
  if (!record || !m_data || !m_data->loaded || m_data->snap.openInterest == QUOTE_NOVALUE) return 0;
  StartInstant(record, m_data->snap.tradeDate);
  record->dValue[0] = m_data->snap.openInterest;
  return 1;
}

int CStockKey::GetInstant_StockValue(TAData_1* record) const {
  double value = 0;
  if (!record || !GetStockValue(value)) return 0;
  StartInstant(record, m_data->snap.tradeDate);
  record->dValue[0] = value;
  return 1;
}

namespace {

// A figure can be missing in two ways, as the marker or as a value that is not finite, and neither
// may reach a record.
bool HasFigure(double v) { return v != QUOTE_NOFIGURE && std::isfinite(v); }

// One figure into a one-value record; 0 (the record untouched) when the quote has none.
int InstantFigure(const HalpSymbolData* data, TAData_1* record, double QuoteFigures::*figure) {
  // The member pointer picks the figure, so one function serves all the single-figure getters
  // below and their checks stay the same.
  if (!record || !data || !data->loaded || !HasFigure(data->snap.figures.*figure)) return 0;
  StartInstant(record, data->snap.tradeDate);
  record->dValue[0] = data->snap.figures.*figure;
  return 1;
}

int InstantPair(const HalpSymbolData* data, TAData_2* record, double QuoteFigures::*a, double QuoteFigures::*b) {
  // Both figures are needed; with one missing there is no record rather than half of one.
  if (!record || !data || !data->loaded || !HasFigure(data->snap.figures.*a) || !HasFigure(data->snap.figures.*b))
    return 0;
  StartInstant(record, data->snap.tradeDate);
  record->dValue[0] = data->snap.figures.*a;
  record->dValue[1] = data->snap.figures.*b;
  return 1;
}

}  // namespace

int CStockKey::GetInstant_OpenBidAsk(TAData_2* record, BOOL bOrders) const {
  return bOrders ? InstantPair(m_data, record, &QuoteFigures::openBidOrders, &QuoteFigures::openAskOrders)
                 : InstantPair(m_data, record, &QuoteFigures::openBidVolume, &QuoteFigures::openAskVolume);
}
int CStockKey::GetInstant_AvgBidAsk(TAData_2* record) const {
  return InstantPair(m_data, record, &QuoteFigures::avgBidSize, &QuoteFigures::avgAskSize);
}
int CStockKey::GetInstant_BasDif(TAData_1* record) const { return InstantFigure(m_data, record, &QuoteFigures::basis); }
int CStockKey::GetInstant_InnerValue(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::innerValue);
}
int CStockKey::GetInstant_TimeValue(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::timeValue);
}
int CStockKey::GetInstant_Volatility(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::volatility);
}
int CStockKey::GetInstant_Delta(TAData_1* record) const { return InstantFigure(m_data, record, &QuoteFigures::delta); }
int CStockKey::GetInstant_Gamma(TAData_1* record) const { return InstantFigure(m_data, record, &QuoteFigures::gamma); }
int CStockKey::GetInstant_Theta(TAData_1* record) const { return InstantFigure(m_data, record, &QuoteFigures::theta); }
int CStockKey::GetInstant_Vega(TAData_1* record) const { return InstantFigure(m_data, record, &QuoteFigures::vega); }
int CStockKey::GetInstant_Rho(TAData_1* record) const { return InstantFigure(m_data, record, &QuoteFigures::rho); }
int CStockKey::GetInstant_TheoryPrice(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::theoryPrice);
}
int CStockKey::GetInstant_ProbVolatility(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::probability);
}
int CStockKey::GetInstant_VolatilityImply(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::impliedVolatility);
}
int CStockKey::GetInstant_ProbVolatilityImply(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::impliedProbability);
}
int CStockKey::GetInstant_RatioVol(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::putCallVolume);
}
int CStockKey::GetInstant_OIPC(TAData_1* record) const {
  return InstantFigure(m_data, record, &QuoteFigures::putCallOpenInterest);
}

BOOL CStockKey::IsShowStockValueFieldAsVol(int nSymbolType) {
  // The same symbol types for which GetTickType answers 5.
  return nSymbolType == 2 || nSymbolType == 3 || nSymbolType == 4 || nSymbolType == 11 || nSymbolType == 15;
}

// Looks in three places in turn: the trial periods for attribute 23, the attributes stored with
// the symbol, then the warrant count. Returns 1 with a text, 0 with an empty one.
int CStockKey::GetExtAttrField(int nAttr, const char* szPart, CString& text) const {
  text.Empty();
  if (!m_sym) return 0;
  // Attribute 23: the pre-market simulation periods "V1" and "V2" as HHMMhhmm.
  if (nAttr == 23 && szPart && (std::strcmp(szPart, "V1") == 0 || std::strcmp(szPart, "V2") == 0)) {
    // The second character is '1' or '2' by the test above, which makes the index 0 or 1. Eight
    // digits with leading zeros keep the packing readable: 8300900 becomes "08300900".
    const int32_t v = m_sym->preTradeTime[szPart[1] - '1'];
    if (v <= 0) return 0;
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%08d", static_cast<int>(v));
    text = buf;
    return 1;
  }
  auto attr = m_sym->extAttrs.find(nAttr);
  if (attr != m_sym->extAttrs.end() && szPart) {
    CString value;
    ParseExtAttr(attr->second.c_str(), szPart, value);
    // A stored attribute settles the matter here even when the part is missing from it; the
    // warrant count is not tried as a substitute.
    if (value != "--") text = value;
    return text.IsEmpty() ? 0 : 1;
  }
  return WarrantCount(m_sym->id, nAttr, szPart, text);
}

// Reads one part out of "name=value;name=value". For "V1=5;V2=7" and "V2" the value is "7". A text
// without any "=" is taken whole, whichever part was asked for. An unknown or empty part leaves
// "--" and still returns TRUE, so a caller has to look at the value; FALSE means a null text.
BOOL CStockKey::ParseExtAttr(const char* szText, const char* szVersion, CString& value) {
  value = "--";
  if (!szText) return FALSE;
  std::string text = szText;
  if (text.find('=') == std::string::npos) {
    if (!text.empty()) value = text.c_str();
    return TRUE;
  }
  const std::string want = szVersion ? szVersion : "";
  size_t start = 0;
  // start may equal the length, for an empty last part behind a closing ";". The step past the end
  // then makes start one larger and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    size_t eq = part.find('=');
    if (eq != std::string::npos && part.substr(0, eq) == want) {
      if (eq + 1 < part.size()) value = part.substr(eq + 1).c_str();
      return TRUE;
    }
    start = end + 1;
  }
  return TRUE;
}

// Counts the warrants on a symbol for attribute 16, part "V1"; other requests give 0. It walks the
// whole symbol table at each call, so it is not for use per row and update. A count of zero comes
// back as an empty text.
int CStockKey::WarrantCount(const std::string& id, int nAttr, const char* szPart, CString& text) {
  text.Empty();
  if (nAttr != 16 || !szPart || std::strcmp(szPart, "V1") != 0) return 0;
  int n = 0;
  for (const HalpSymbolPtr& s : CHalpCore::Get().Table())
    if (s->symbolType == QUOTE_TYPE_STOCK && s->subType == QUOTE_SUB_WARRANT && s->underlyingId == id) n++;
  if (!n) return 0;
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%d", n);
  text = buf;
  return 1;
}

// Values of a warrant or an option that follow from strike, price and the underlying's price.
// dUnder is that price in the currency; -2147483648.0 there means to read it from pUnder, the last
// deal or else the reference. The same number is the answer when something needed is missing.
double CStockKey::GetWarrantFieldString(int f, const CStockKey* pUnder, double dUnder, CString& text, int) const {
  text = "--";
  if (!m_sym || m_sym->strike == QUOTE_NOVALUE) return -2147483648.0;
  double base = m_sym->PriceBase();
  double k = m_sym->strike / base;
  double s = dUnder;
  if (s == -2147483648.0) {
    if (!pUnder) return -2147483648.0;
    long u = pUnder->GetField(SF_PRICE);
    if (u == QUOTE_NOVALUE) u = pUnder->GetField(SF_REFERENCE);
    if (u == QUOTE_NOVALUE) return -2147483648.0;
    // The underlying may have other decimals than the warrant, so its price is scaled by its own
    // base and the strike by this symbol's.
    s = static_cast<double>(u) / pUnder->m_sym->PriceBase();
  }
  bool put = m_sym->symbolType == QUOTE_TYPE_OPTIONS && m_sym->subType == 2;
  long p = GetField(SF_PRICE);
  if (p == QUOTE_NOVALUE) p = GetField(SF_REFERENCE);
  double r;
  switch (f) {
    case 141:  // gearing
      if (p == QUOTE_NOVALUE || p <= 0) return -2147483648.0;
      // An underlying at 100 and a warrant price of 500 with base 100, so 5.00, give a gearing of
      // 20.
      r = s / (p / base);
      break;
    case 114:  // moneyness
      if (k <= 0) return -2147483648.0;
      // Strike 50 and underlying 55 give 10 for a call and -10 for a put, in percent of the
      // strike.
      r = (put ? k - s : s - k) / k * 100.0;
      break;
    case 151:  // intrinsic value
      r = std::max(0.0, put ? k - s : s - k);
      break;
    case 476: {  // days to expiry
      int today = GetTradingDate();
      if (!m_sym->expiry || today == QUOTE_NOVALUE) return -2147483648.0;
      // Calendar days, not trading days: 0 on the day of expiry and negative after it. It returns
      // from here because a day count is shown without decimals.
      r = static_cast<double>(StockKeyDaysOf(m_sym->expiry) - StockKeyDaysOf(today));
      char buf[16];
      std::snprintf(buf, sizeof(buf), "%.0f", r);
      text = buf;
      return r;
    }
    default:
      return -2147483648.0;
  }
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.2f", r);
  text = buf;
  return r;
}

double CStockKey::GetOptFieldString(int f, const CStockKey* pUnder, double dUnder, CString& text, int nForm) const {
  // Just these seven numbers need the option model; the others are the simpler values above.
  if (f != 137 && f != 138 && f != 139 && f != 140 && f != 142 && f != 143 && f != 144)
    return GetWarrantFieldString(f, pUnder, dUnder, text, nForm);
  text = "--";
  constexpr double kNo = -2147483648.0;
  if (!m_sym || m_sym->strike == QUOTE_NOVALUE || !m_sym->expiry) return kNo;
  const double base = m_sym->PriceBase();
  const double k = m_sym->strike / base;
  double s = dUnder;
  if (s == kNo) {
    if (!pUnder || !pUnder->m_sym) return kNo;
    long u = pUnder->GetField(SF_PRICE);
    if (u == QUOTE_NOVALUE) u = pUnder->GetField(SF_REFERENCE);
    if (u == QUOTE_NOVALUE) return kNo;
    s = static_cast<double>(u) / pUnder->m_sym->PriceBase();
  }
  const int today = GetTradingDate();
  if (today == QUOTE_NOVALUE) return kNo;
  // No time left on the last trading day: the model gives nothing there.
  const double t = static_cast<double>(StockKeyDaysOf(m_sym->expiry) - StockKeyDaysOf(today)) / 365.0;
  const bool call = !(m_sym->symbolType == QUOTE_TYPE_OPTIONS && m_sym->subType == 2);
  double r = std::numeric_limits<double>::quiet_NaN();
  // 142 and 143 rest on the underlying's past 20 days, the other fields on the volatility solved
  // from the premium the market pays.
  if (f == 142 || f == 143) {
    const double hv = pUnder ? pUnder->GetHistoricalVolatility(20) / 100.0 : r;
    // The volatility was divided by 100 for the model, so 25 percent enters as 0.25 and is
    // multiplied back when it is the field itself.
    r = f == 142 ? hv * 100.0 : gox_option::BlackPrice(call, s, k, hv, t);
  } else {
    // The premium the market pays: the last deal, else the middle of the best quotes.
    double p = std::numeric_limits<double>::quiet_NaN();
    const long last = GetField(SF_PRICE), bid = GetField(SF_BID), ask = GetField(SF_ASK);
    if (last != QUOTE_NOVALUE && last > 0) p = last / base;
    else if (bid != QUOTE_NOVALUE && ask != QUOTE_NOVALUE && bid > 0 && ask > 0) p = (bid + ask) / 2.0 / base;
    // p is still NaN when there is neither a deal nor a two-sided quote.
    const double iv = gox_option::ImpliedVolatility(call, p, s, k, t);
    const gox_option::Greeks g = gox_option::BlackGreeks(call, s, k, iv, t);
    switch (f) {
      case 137: r = iv * 100.0; break;
      case 138: r = g.delta; break;
      case 139: r = g.theta; break;
      case 140: r = g.vega; break;
      default: r = g.gamma; break;
    }
  }
  // The one place where a missing premium, volatility or remaining time turns into no value, as
  // long as the result is not finite.
  if (!std::isfinite(r)) return kNo;
  char buf[32];
  std::snprintf(buf, sizeof(buf), f == 138 || f == 144 ? "%.4f" : "%.2f", r);
  text = buf;
  return r;
}

// The underlying's volatility over the given number of daily changes, in percent; NaN when it
// cannot be told, which the caller's finite check relies on.
double CStockKey::GetHistoricalVolatility(int days) const {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (days < 2 || !m_sym) return kNaN;
  // The cached history itself: a copy of years of bars for twenty closes would cost more than
  // the figure.
  auto it = m_hist.find(QUOTE_FREQ_DAY);
  if (it == m_hist.end()) {
    std::vector<QuoteBar> fetched;
    // The fetch is made for what it leaves in m_hist; the local copy is not used, and the cache is
    // looked up again afterwards.
    if (!FetchHistory(QUOTE_FREQ_DAY, fetched)) return kNaN;
    it = m_hist.find(QUOTE_FREQ_DAY);
    if (it == m_hist.end()) return kNaN;
  }
  const std::vector<QuoteBar>& bars = it->second;
  if (bars.empty()) return kNaN;
  // Twenty changes need 21 closes, hence the 1. A shorter history gives all the bars it has.
  const size_t n = std::min(bars.size(), static_cast<size_t>(days) + 1);
  std::vector<double> closes;
  closes.reserve(n);
  for (size_t i = bars.size() - n; i < bars.size(); ++i)
    if (bars[i].close != QUOTE_NOVALUE) closes.push_back(bars[i].close / m_sym->PriceBase());
  return gox_option::HistoricalVolatility(closes.data(), static_cast<int>(closes.size())) * 100.0;
}

BOOL CStockKey::IsQuoteValid() const { return m_data && m_data->loaded && m_data->snap.tradeDate != 0; }

// Brings the quote up to date and notes whether it changed since the last look. TRUE means there
// was something to update, not that a value moved.
BOOL CStockKey::UpdateQuote() {
  if (IsRankListKey()) {
    m_quoteUpdated = ReadRankList();
    return TRUE;
  }
  if (!m_data) return FALSE;
  // A live entry is left as it is and a copy has to stay as it was taken, so neither is refreshed
  // here.
  if (!m_private && !m_data->live) CHalpCore::Get().Refresh(m_data);
  m_quoteUpdated = m_data->quoteVersion != m_seenQuote;
  // The version is marked as seen at once, so a second call without new data reports no update.
  m_seenQuote = m_data->quoteVersion;
  return TRUE;
}

BOOL CStockKey::UpdateData(int) {
  if (!m_data) return FALSE;
  // Unlike UpdateQuote this refreshes a live entry as well, and then drops the cached bars so that
  // the history is read anew.
  if (!m_private) CHalpCore::Get().Refresh(m_data);
  DropHistory();
  return TRUE;
}

namespace {
std::string TADataKey(int nType, int nFreq, LPCSTR szName) {
  // A null name and an empty one give the same key, so an add with one can be undone by a removal
  // with the other.
  return std::to_string(nType) + "," + std::to_string(nFreq) + "," + (szName ? szName : "");
}
}  // namespace

BOOL CStockKey::AddTADataType(int nType, int nFreq, LPCSTR szName, int* pOut) {
  // A type not yet known starts at 0. Requests are counted, so two adds of a type need two
  // removals before it is gone.
  int& n = m_taDataTypes[TADataKey(nType, nFreq, szName)];
  ++n;
  if (pOut) *pOut = n;
  return TRUE;
}

BOOL CStockKey::RemoveTADataType(int nType, int nFreq, LPCSTR szName) {
  auto it = m_taDataTypes.find(TADataKey(nType, nFreq, szName));
  if (it == m_taDataTypes.end()) return FALSE;
  // Erasing the entry at 0 keeps the map to the types still wanted; GetTADataTypeCount answers 0
  // for one that is absent.
  if (--it->second <= 0) m_taDataTypes.erase(it);
  return TRUE;
}

int CStockKey::GetTADataTypeCount(int nType, int nFreq, LPCSTR szName) const {
  auto it = m_taDataTypes.find(TADataKey(nType, nFreq, szName));
  return it == m_taDataTypes.end() ? 0 : it->second;
}

BOOL CStockKey::ClearBuffer(int) {
  DropHistory();
  return m_data != nullptr;
}

// Handles a notice from the core and returns 1 when it concerned this key, else 0. Fixed pages
// come first and rankings second, as such keys have no m_sym and would be turned away below. lData
// points to a raw record that must hold as many bytes as its kind reads here; for the kinds that
// name one symbol, that is 20 bytes at its start.
int CStockKey::OnHalpSDataNotify(WPARAM wKind, LPARAM lData) {
  if (!lData) return 0;
  const BYTE* d = reinterpret_cast<const BYTE*>(lData);
  int kind = static_cast<int>(wKind);
  if (kind == HALPS_FIXPAGE) return OnFixPageNotify(d);
  if (IsRankListKey()) {
    if (kind != HALPS_SYMBOLTICK && kind != HALPS_SUNRISE && kind != HALPS_TICKRESET) return 0;
    char id[21];
    std::memcpy(id, d, 20);
    id[20] = 0;
    if (strcasecmp(id, m_listId.c_str()) != 0) return 0;
    // The list is read once and the answer is spread over the quote and both of its series, so
    // each of them reports the same change.
    const bool changed = ReadRankList();
    m_quoteUpdated = changed;
    m_tickUpdated[TS_TICK] = changed;
    m_tickUpdated[HALP_SERIES_RANKMEMBERS] = changed;
    return 1;
  }
  if (!m_sym) return 0;
  switch (kind) {
    case HALPS_SUNRISE:
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK:
    case HALPS_SYMBOLTICKLISTCHANGE: {
      char id[21];
      std::memcpy(id, d, 20);
      id[20] = 0;
      const std::string& rid = m_sym->readId;
      // A notice may name the symbol's second id. An empty one is skipped, since it would match a
      // record with an empty name.
      if (strcasecmp(id, m_sym->id.c_str()) != 0 && (rid.empty() || strcasecmp(id, rid.c_str()) != 0)) return 0;
      // A notice about the tick list says nothing of the quote, so it leaves the quote's update
      // mark alone.
      if (kind != HALPS_SYMBOLTICKLISTCHANGE) {
        m_quoteUpdated = m_data && m_data->quoteVersion != m_seenQuote;
        if (m_data) m_seenQuote = m_data->quoteVersion;
      }
      // A reset of the ticks also makes the cached bars out of date.
      if (kind == HALPS_TICKRESET) DropHistory();
      return 1;
    }
    case HALPS_HISTDATACHANGE: {
      // The past bars are read again at the next request.
      char id[21];
      std::memcpy(id, d, 20);
      id[20] = 0;
      if (strcasecmp(id, m_sym->id.c_str()) != 0) return 0;
      DropHistory();
      return 1;
    }
    case HALPS_TADATACHANGE: {
      // The key's extra data is read anew at each request: the notice only names its symbol.
      char id[21];
      std::memcpy(id, d, 20);
      id[20] = 0;
      return strcasecmp(id, m_sym->id.c_str()) == 0 ? 1 : 0;
    }
    case HALPS_HISTDAILY:
    case HALPS_HISTDAILYTA: {
      char id[21];
      std::memcpy(id, d, 20);
      id[20] = 0;
      return strcasecmp(id, m_sym->id.c_str()) == 0 ? 1 : 0;
    }
    case HALPS_EXCHCHANGE: {
      int16_t ex;
      // Copied rather than read through a cast pointer, as the record's bytes need not be aligned
      // for a 16-bit number.
      std::memcpy(&ex, d, 2);
      if (ex != GetExchID()) return 0;
      DropHistory();  // a new day: today's bar moves into the history
      return 1;
    }
    case HALPS_EXCHSYMBOLCHANGE: {
      HalpNotifyRecord r;
      std::memcpy(r.data, d, HALP_NOTIFY_SIZE);
      int n = r.GetInt32(HALP_SYMCHANGE_COUNT);
      // The count comes from the record and steers how far the loop reads into it, so it is
      // bounded before use.
      if (n < 1 || n > HALP_SYMCHANGE_MAX || r.GetInt16(HALP_SYMCHANGE_EXCH) != GetExchID()) return 0;
      for (int i = 0; i < n; i++) {
        std::string s(reinterpret_cast<const char*>(r.data + HALP_SYMCHANGE_SYMBOLS + 19 * i), 19);
        // Names are padded with blanks to 19 characters. For a name of blanks alone
        // find_last_not_of gives npos, and adding 1 makes that 0, an empty name.
        s = s.substr(0, s.find_last_not_of(' ') + 1);
        if (s == m_sym->id) return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// The four slots are trading sessions packed as HHMMhhmm, which DealMark takes apart.
int CStockKey::GetTradeTime(int i) const {
  if (i < 0 || i > 3) return QUOTE_NOVALUE;
  return m_sym ? m_sym->tradeTime[i] : QUOTE_NOVALUE;
}

int CStockKey::GetOddTradeTime(int i) const {
  if (i < 0 || i > 1) return QUOTE_NOVALUE;
  return m_sym ? m_sym->oddTradeTime[i] : QUOTE_NOVALUE;
}

int CStockKey::GetTradingDate() const {
  if (IsRankListKey() || !m_sym || !m_data || !m_data->loaded || m_data->snap.tradeDate <= 0) return QUOTE_NOVALUE;
  return m_data->snap.tradeDate;
}

// Follows the related symbols until one has rows in the series, starting at this key's related
// one, or at this key when it has none. The result is owned by the chain, so the caller must not
// delete it; null means that no key on the way had any rows.
CStockKey* CStockKey::GetLinkedKeyWithTicks(int nSeries) {
  CStockKey* k = GetRelatedStockKey();
  if (!k) k = this;
  // Each key of the chain holds the key of its own related symbol; a chain that comes back to
  // a symbol it passed ends there.
  std::vector<std::string> passed;
  while (k && k->m_sym && std::find(passed.begin(), passed.end(), k->m_sym->id) == passed.end()) {
    // The count below reads what the key holds, so the series has to be brought up to date first.
    k->UpdateTick(nSeries, 0, 0);
    if (k->GetTickCurrentIndex(nSeries) > 0) return k;
    passed.push_back(k->m_sym->id);
    k = k->GetRelatedStockKey();
  }
  return nullptr;
}

CStockKey* CStockKey::GetRelatedStockKey() {
  // The flag is set before the attempt, so a related symbol that cannot be set up is not tried
  // again until Unbind clears it.
  if (!m_relatedTried && m_sym && !m_sym->relatedId.empty()) {
    m_relatedTried = true;
    // The related values are read beside this key's, so the related symbol stays subscribed
    // while this key holds it.
    CStockKey* k = new CStockKey;
    if (k->Setup(m_sym->relatedId.c_str(), 0, nullptr, nullptr, 1, false)) {
      m_related = k;
      CHalpCore::Get().SubscribeId(k->Symbol()->id);
    } else {
      delete k;
    }
  }
  return m_related;
}

// Creates or drops the key of the underlying, m_inner, which this key owns and keeps subscribed.
// Mode 0 drops it and answers FALSE; any other mode sets it up, and a held key is kept while it
// still stands for the current underlying.
BOOL CStockKey::SetUpInnerValueStockKey(int nMode, LPCSTR) {
  const std::string spot = m_sym ? m_sym->underlyingId : std::string();
  if (m_inner && (nMode == 0 || spot != m_inner->Symbol()->id)) {
    CHalpCore::Get().UnsubscribeId(m_inner->Symbol()->id);
    delete m_inner;
    m_inner = nullptr;
  }
  if (nMode == 0 || spot.empty()) return FALSE;
  if (m_inner) return TRUE;
  // Held by a unique_ptr until it works, so a failed Setup frees the key again.
  auto k = std::make_unique<CStockKey>();
  if (!k->Setup(spot.c_str(), 0, nullptr, nullptr, 1, false)) return FALSE;
  CHalpCore::Get().SubscribeId(k->Symbol()->id);
  m_inner = k.release();
  return TRUE;
}

BOOL CStockKey::UpdateOtherQuote() { return m_inner ? m_inner->UpdateQuote() : FALSE; }

// ---- Tick series -------------------------------------------------------------------------------

const std::vector<int32_t>& CStockKey::BrokerLadder() const {
  static const std::vector<int32_t> kNone;
  if (!m_data) return kNone;
  const std::vector<int32_t>& e = m_data->brokers;
  // The ladder is rebuilt when the broker entries differ from those it was built from. Callers
  // read it element by element, so the kept one saves a rebuild for each.
  if (m_ladderBuilt && m_ladderFrom == e) return m_ladder;
  // Marked as built before the checks, so malformed entries leave an empty ladder that is not
  // worked out again.
  m_ladderBuilt = true;
  m_ladderFrom = e;
  m_ladder.clear();
  if (e.size() < 2 || e[0] < 0 || e[1] < 0) return m_ladder;
  struct Level {
    int32_t price, orders;
    std::vector<int32_t> brokers;
  };
  const size_t counts[2] = {static_cast<size_t>(e[0]), static_cast<size_t>(e[1])};
  if (e.size() < 2 + 3 * (counts[0] + counts[1])) return m_ladder;
  std::vector<Level> queue[2];
  // The brokers start behind the triples of both sides; at moves on through them as the levels are
  // read in order.
  size_t at = 2 + 3 * (counts[0] + counts[1]);
  for (int side = 0, k = 0; side < 2; ++side)
    for (size_t i = 0; i < counts[side]; ++i, ++k) {
      const size_t base = 2 + 3 * static_cast<size_t>(k);
      const size_t n = static_cast<size_t>(std::max(0, e[base + 2]));
      // Compared as a difference: at stays within the size, so this cannot wrap, and a large
      // claimed count is refused along with the whole ladder.
      if (e.size() - at < n) {
        m_ladder.clear();
        return m_ladder;
      }
      queue[side].push_back({e[base], e[base + 1], std::vector<int32_t>(e.begin() + static_cast<ptrdiff_t>(at),
                                                                         e.begin() + static_cast<ptrdiff_t>(at + n))});
      at += n;
    }
  // Each side's steps run from its best level to its furthest, one valid price at a time; the
  // walk stops where the price steps no further (a side of unpriced levels keeps its own).
  constexpr size_t kMaxSteps = 40;
  std::vector<Level> ladder[2];
  for (int side = 0; side < 2; ++side) {
    const std::vector<Level>& q = queue[side];
    if (q.empty()) continue;
    const int32_t last = q.back().price;
    int32_t price = q.front().price;
    for (size_t step = 0; step < kMaxSteps; ++step) {
      Level l{price, 0, {}};
      // A step that no level holds keeps 0 orders and no brokers. Bids at 100 and 98 with a tick
      // of 1 give the steps 100, 99 and 98, the middle one empty.
      for (const Level& src : q)
        if (src.price == price) {
          l.orders = src.orders;
          l.brokers = src.brokers;
        }
      ladder[side].push_back(std::move(l));
      if (price == last || price <= 0 || price == QUOTE_NOVALUE) break;
      const int next = side == 0 ? FindLowerPrice(price) : FindUpperPrice(price);
      // Stops when the ladder does not move, which is what the price methods give for a value they
      // cannot step from, and when the next step would pass the furthest level.
      if (next == price || next <= 0 || (side == 0 ? next < last : next > last)) break;
      price = next;
    }
  }
  auto volumeAt = [this](int side, int32_t price) {
    const QuoteBookLevel* book = side == 0 ? m_data->snap.bids : m_data->snap.asks;
    for (int k = 0; k < 5; ++k)
      if (book[k].price == price) return book[k].volume;
    return 0;
  };
  // The flat layout, in this order: a 1, the number of bid and of ask steps, the best price of
  // each side that has steps, orders and volume for up to five steps a side, the broker count of
  // each step, and the brokers. Step prices are not written, as they follow from the best price
  // and the ticks.
  m_ladder.push_back(1);
  m_ladder.push_back(static_cast<int32_t>(ladder[0].size()));
  m_ladder.push_back(static_cast<int32_t>(ladder[1].size()));
  for (int side = 0; side < 2; ++side)
    if (!ladder[side].empty()) m_ladder.push_back(ladder[side].front().price);
  for (int side = 0; side < 2; ++side)
    for (size_t i = 0; i < std::min<size_t>(ladder[side].size(), 5); ++i) {
      // The orders come from the broker queue, the volume from the quote's book at the same price;
      // a step the book does not hold gets 0.
      m_ladder.push_back(ladder[side][i].orders);
      m_ladder.push_back(volumeAt(side, ladder[side][i].price));
    }
  for (int side = 0; side < 2; ++side)
    for (const Level& l : ladder[side]) m_ladder.push_back(static_cast<int32_t>(l.brokers.size()));
  for (int side = 0; side < 2; ++side)
    for (const Level& l : ladder[side]) m_ladder.insert(m_ladder.end(), l.brokers.begin(), l.brokers.end());
  return m_ladder;
}

const std::vector<int>& CStockKey::PreMarketIndex() const {
  // The trial ticks among the deals, found again when the deals changed.
  const int n = m_data ? m_data->ticks.Size() : 0;
  const uint32_t version = m_data ? m_data->tickVersion : 0;
  // Both count and version are compared, and the list is built again when either differs. It holds
  // positions among the deals, so it must not outlive a change to them.
  if (n != m_preMarketTicks || version != m_preMarketVersion) {
    m_preMarket.clear();
    // For other exchanges the list stays empty even when their ticks include trial ones.
    if (m_sym && m_sym->exchId == QUOTE_EXCH_TAIFEX)
      for (int i = 0; i < n; ++i)
        if (m_data->ticks[i].Simulated()) m_preMarket.push_back(i);
    m_preMarketTicks = n;
    m_preMarketVersion = version;
  }
  return m_preMarket;
}

const std::vector<int>& CStockKey::OddTrialIndex() const {
  const int n = m_data ? m_data->oddTicks.Size() : 0;
  const uint32_t version = m_data ? m_data->oddVersion : 0;
  // As PreMarketIndex, for the odd-lot ticks and without a condition on the exchange.
  if (n != m_oddTrialTicks || version != m_oddTrialVersion) {
    m_oddTrial.clear();
    for (int i = 0; i < n; ++i)
      if (m_data->oddTicks[i].Simulated()) m_oddTrial.push_back(i);
    m_oddTrialTicks = n;
    m_oddTrialVersion = version;
  }
  return m_oddTrial;
}

bool CStockKey::IsIndexBoardField(int f) {
  return f == 14 || f == 15 || (f >= 40 && f <= 43) || (f >= 54 && f <= 60) || f == 97 || f == 98 || (f >= 117 && f <= 119);
}

long CStockKey::IndexBoardField(int f) const {
  // The market's newest figures, asked of the source as the breadth pane asks them: the order
  // totals (40-43), the deals (58) and the lots per order (117, 118, in hundredths) from the
  // whole market's statistics, the volumes dealt at the bid / ask (14 / 15), the advancing /
  // declining volumes (55 / 54) and issues (56-60) from the breadth.
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!src || !CHalpCore::Get().IsCurrent(m_sym)) return QUOTE_NOVALUE;
  if (f == 14 || f == 15 || (f >= 54 && f <= 57) || f == 59 || f == 60) {
    std::vector<QuoteCensusRow> rows;
    // The first call's result is taken as the number of rows; the second starts at the last one,
    // so a single row is fetched instead of the whole day. The statistics below are asked in the
    // same way.
    const int n = src->GetCensusSeries(m_sym->index, INT32_MAX, rows);
    if (n <= 0 || src->GetCensusSeries(m_sym->index, n - 1, rows) <= 0 || rows.empty()) return QUOTE_NOVALUE;
    const QuoteCensusRow& r = rows.back();
    if (f == 14 || f == 15) return CensusField(TS_CENSUSDEAL, r, f);
    if (f == 54 || f == 55) return CensusField(TS_CENSUSVOL, r, f);
    return CensusField(TS_CENSUSISSUES, r, f);
  }
  std::vector<QuoteStatRow> rows;
  const int n = src->GetStatSeries(m_sym->index, QUOTE_STAT_MARKET, INT32_MAX, rows);
  if (n <= 0 || src->GetStatSeries(m_sym->index, QUOTE_STAT_MARKET, n - 1, rows) <= 0 || rows.empty())
    return QUOTE_NOVALUE;
  const QuoteStatRow& r = rows.back();
  // The deal count of the market goes by 58 on an index, and by 97 in a statistics row.
  if (f == 58) return StatRowField(r, 97);
  return StatRowField(r, f);
}

int CStockKey::IndexSeriesAlias(int nSeries) const {
  // On an index these series are the breadth series under other numbers. The methods that count,
  // read, update, test and remove a series translate first, so they all meet the same held rows.
  if (!m_sym || m_sym->symbolType != QUOTE_TYPE_INDEX) return nSeries;
  switch (nSeries) {
    case TS_INDEXDEAL: return TS_CENSUSDEAL;
    case TS_INDEXISSUES: return TS_CENSUSISSUES;
    case TS_INDEXVOL: return TS_CENSUSVOL;
    case TS_INDEXISSUEVOL: return TS_CENSUSISSUEVOL;
    default: return nSeries;
  }
}

bool CStockKey::IsCensusSeries(int nSeries) {
  switch (nSeries) {
    case 4: case 5: case 6: case 7: case 8: case 19: case 20: case 26:
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 23:
      return true;
    default:
      return false;
  }
}

bool CStockKey::CensusNewestOnly(int nSeries) { return (nSeries >= 11 && nSeries <= 18) || nSeries == 23; }

long CStockKey::CensusField(int nSeries, const QuoteCensusRow& r, int f) {
  // Breadth figures are not negative, so the lower bound is 0 here, and the upper one keeps them
  // within 32 bits.
  auto clip = [](int64_t v) { return static_cast<long>(std::clamp<int64_t>(v, 0, 0x7FFFFFFF)); };
  auto millions = [&](double v) { return clip(static_cast<int64_t>(std::llround(v / 1e6))); };
  // Whole percent, cut: 150 against 100 gives 150 and 1 against 3 gives 33. An empty divisor has
  // no ratio.
  auto percent = [&](int64_t a, int64_t b) { return b > 0 ? clip(a * 100 / b) : static_cast<long>(QUOTE_NOVALUE); };
  if (f == SF_TIME) return r.time;
  // The single-row kinds read as their history kinds.
  static const int kHistoryOf[] = {11, 4, 5, 8, 19, 20, 6, 7};
  // Maps a single-row kind to the kind whose fields it shares: 12 takes the second entry and
  // becomes 4, 18 the last and becomes 7, while 11 stays 11.
  if (nSeries >= 11 && nSeries <= 18) nSeries = kHistoryOf[nSeries - 11];
  if (nSeries == 23) nSeries = 26;
  switch (nSeries) {
    case 11:
      return f == SF_PRICE ? r.indexValue : f == SF_VOLUME ? r.indexVolume : QUOTE_NOVALUE;
    case 4:
      return f == 55 ? clip(r.advVolume) : f == 54 ? clip(r.decVolume) : QUOTE_NOVALUE;
    case 5:
      return f == 15 ? clip(r.outerVolume) : f == 14 ? clip(r.innerVolume) : QUOTE_NOVALUE;
    case 6: {
      // The position in the list is the field number less 56, so the order of the members here
      // decides which field shows which count. The lists of the cases below work in the same way.
      const int32_t v[] = {r.advancing, r.declining, r.unchanged, r.limitUp, r.limitDown};
      return f >= 56 && f <= 60 ? v[f - 56] : QUOTE_NOVALUE;
    }
    case 7: {
      const int64_t v[] = {r.advVolume, r.decVolume, r.limitUpVolume, r.limitDownVolume, r.unchVolume};
      return f >= 61 && f <= 65 ? clip(v[f - 61]) : QUOTE_NOVALUE;
    }
    case 8: {
      const int32_t v[] = {r.advancing, r.limitUp, r.declining, r.limitDown};
      return f >= 72 && f <= 75 ? v[f - 72] : QUOTE_NOVALUE;
    }
    case 19: {
      const int32_t v[] = {r.aboveOpen, r.atHigh, r.belowOpen, r.atLow};
      return f >= 72 && f <= 75 ? v[f - 72] : QUOTE_NOVALUE;
    }
    case 20: {
      const double v[] = {r.advAmount, r.limitUpAmount, r.decAmount, r.limitDownAmount};
      return f >= 72 && f <= 75 ? millions(v[f - 72]) : QUOTE_NOVALUE;
    }
    case 26:
      return f == 165 ? percent(r.bidBook, r.askBook) : f == 166 ? percent(r.outerVolume, r.innerVolume) : QUOTE_NOVALUE;
    default:
      return QUOTE_NOVALUE;
  }
}

// The number of rows in a series, 0 for one that is unknown or empty. GetTickField uses it as its
// bounds check, so each count must match the rows that method can reach.
int CStockKey::GetTickCurrentIndex(int nSeries) const {
  nSeries = IndexSeriesAlias(nSeries);
  if (IsRankListKey())
    return nSeries == TS_TICK ? static_cast<int>(m_rank.rows.size())
           : nSeries == HALP_SERIES_RANKMEMBERS ? static_cast<int>(m_rank.members.size())
                                                : 0;
  if (!m_data) return 0;
  // Rows held by the key itself come before the entry's series, so a series kept by UpdateTick
  // answers from there.
  if (const auto st = m_stats.find(nSeries); st != m_stats.end()) return static_cast<int>(st->second.size());
  if (const auto ce = m_census.find(nSeries); ce != m_census.end()) return static_cast<int>(ce->second.size());
  switch (nSeries) {
    case TS_TICK: case TS_TABLETICKS: case TS_PVDEALS: return m_data->ticks.Size();
    case TS_ODD: case TS_HTODD: return m_data->oddTicks.Size();
    // Held while asked: a row a minute bar, and a row an odd-lot deal.
    case kSeriesAverage:
    // The number of minute bars, once UpdateTick has noted the series and until RemoveTickID
    // forgets it. An index has none.
    case TS_FUNDFLOW: return m_seenTick.count(nSeries) && m_sym->symbolType != QUOTE_TYPE_INDEX ? static_cast<int>(m_data->minutes.size()) : 0;
    case kSeriesOddDif: return m_seenTick.count(nSeries) ? m_data->oddTicks.Size() : 0;
    case TS_HTLEVELS: return GetTickCurrentIndex(TS_DETAIL);
    case TS_HTBOOK: {
      if (!m_data->loaded) return 0;
      // Down to the deepest level with a price on either side.
      int n = 0;
      // n is set to k + 1 rather than counted up, so an unpriced level above a priced one keeps
      // its row and row k stays book level k.
      for (int k = 0; k < 5; ++k)
        if (m_data->snap.bids[k].price != QUOTE_NOVALUE || m_data->snap.asks[k].price != QUOTE_NOVALUE) n = k + 1;
      return n;
    }
    case TS_TRIAL: return m_data->trials.Size();
    case TS_SINGLE: return m_data->singles.Size();
    case TS_CANCEL: return m_data->cancels.Size();
    case TS_PREMARKET: return static_cast<int>(PreMarketIndex().size());
    case TS_ODDTRIAL: return static_cast<int>(OddTrialIndex().size());
    case TS_MINUTE: return static_cast<int>(m_data->minutes.size());
    case TS_BASKET: return static_cast<int>(m_data->basket.size());
    case TS_DETAIL: {
      if (!m_data->loaded) return 0;
      int n = 0;
      // Counts the priced levels of both sides; GetTickField walks the same levels in the same way
      // to find row i.
      for (int i = 0; i < 5; ++i) {
        n += m_data->snap.bids[i].price != QUOTE_NOVALUE;
        n += m_data->snap.asks[i].price != QUOTE_NOVALUE;
      }
      return n;
    }
    case TS_BROKER:
      if (QuotesAsRows()) return DealerQuoteCount(m_data->brokers);
      return static_cast<int>(m_data->brokers.size());
    case TS_BROKERLADDER:
      return static_cast<int>(BrokerLadder().size());
    case TS_QUEUEBID:
    case TS_QUEUEASK: return static_cast<int>(QueueSeries(m_data->queue[nSeries - TS_QUEUEBID]).size());
    default: return 0;
  }
}

// The value of one field in row i of a series. Derived series are passed on to the series they are
// taken from, often by a second call, and the rest is read from the held rows or the entry.
long CStockKey::GetTickField(int nSeries, int i, int f) const {
  if (IsRankListKey()) return RankField(nSeries, i, f);
  nSeries = IndexSeriesAlias(nSeries);
  if (nSeries == TS_QUEUEBID || nSeries == TS_QUEUEASK) {
    // The two queue series answer -1 outside their range, not QUOTE_NOVALUE; GetTickFieldString
    // allows for both.
    if (!m_data || i < 0 || i >= GetTickCurrentIndex(nSeries)) return -1;
    return QueueSeries(m_data->queue[nSeries - TS_QUEUEBID])[static_cast<size_t>(i)];
  }
  // This check covers the reads below, which index their vectors without one of their own.
  if (!m_data || i < 0 || i >= GetTickCurrentIndex(nSeries)) return QUOTE_NOVALUE;
  // Row i of the trial ticks is a position in the deals, so the request goes on with that
  // position; the odd-lot trials do the same.
  if (nSeries == TS_PREMARKET) return GetTickField(TS_TICK, PreMarketIndex()[static_cast<size_t>(i)], f);
  if (nSeries == TS_ODDTRIAL) return GetTickField(TS_ODD, OddTrialIndex()[static_cast<size_t>(i)], f);
  if (nSeries == TS_TABLETICKS || nSeries == TS_PVDEALS) return GetTickField(TS_TICK, i, f);
  if (nSeries == kSeriesAverage) {
    if (f == SF_TIME) return m_data->minutes[static_cast<size_t>(i)].endTime;
    return f == SF_AVGPRICE ? MinuteAverage(*m_data, i) : MoneyFlowField(nSeries, i, f);
  }
  if (nSeries == TS_FUNDFLOW) return MoneyFlowField(nSeries, i, f);
  if (nSeries == kSeriesOddDif) return f == SF_TIME || f == SF_ODDPRICEDIFF ? GetTickField(TS_ODD, i, f) : QUOTE_NOVALUE;
  if (nSeries == TS_HTODD) {
    // Groups the rows by minute: a time of 34215 seconds falls into group 570.
    if (f == SF_HTGROUP) return GetTickField(TS_ODD, i, SF_TIME) / 60;
    return f == SF_TIME || f == SF_PRICE || f == SF_VOLUME ? GetTickField(TS_ODD, i, f) : QUOTE_NOVALUE;
  }
  if (nSeries == TS_HTLEVELS) {
    if (f == SF_HTGROUP) return GetTickField(TS_DETAIL, i, SF_BOOKSIDE) == '0' ? 0 : 1;
    return f == SF_PRICE || f == SF_VOLUME || f == SF_BOOKSIDE ? GetTickField(TS_DETAIL, i, f) : QUOTE_NOVALUE;
  }
  if (nSeries == TS_HTBOOK) {
    const QuoteBookLevel& bid = m_data->snap.bids[i];
    const QuoteBookLevel& ask = m_data->snap.asks[i];
    switch (f) {
      case SF_BID: return bid.price;
      case SF_BIDVOLUME: return bid.price == QUOTE_NOVALUE ? QUOTE_NOVALUE : Clamp32(bid.volume);
      case SF_ASK: return ask.price;
      case SF_ASKVOLUME: return ask.price == QUOTE_NOVALUE ? QUOTE_NOVALUE : Clamp32(ask.volume);
      default: return QUOTE_NOVALUE;
    }
  }
  if (const auto ce = m_census.find(nSeries); ce != m_census.end())
    return CensusField(nSeries, ce->second[static_cast<size_t>(i)], f);
  if (const auto st = m_stats.find(nSeries); st != m_stats.end()) {
    const QuoteStatRow& r = st->second[static_cast<size_t>(i)];
    if (f == SF_TIME) return r.time;
    return StatRowField(r, f);
  }
  if (nSeries == TS_DETAIL) {
    // The book's priced levels, the bids first: the data source keeps five a side.
    const QuoteSnapshot& s = m_data->snap;
    for (int side = 0; side < 2; ++side) {
      const QuoteBookLevel* levels = side == 0 ? s.bids : s.asks;
      for (int k = 0; k < 5; ++k) {
        if (levels[k].price == QUOTE_NOVALUE) continue;
        // i counts down over the priced levels, so the level met with i at 0 is the row asked for.
        // Unpriced ones are passed without counting.
        if (i-- > 0) continue;
        switch (f) {
          case SF_PRICE: return levels[k].price;
          case SF_VOLUME: return levels[k].volume;
          case SF_BOOKSIDE: return side == 0 ? '0' : '1';
          default: return QUOTE_NOVALUE;
        }
      }
    }
    return QUOTE_NOVALUE;
  }
  if (nSeries == TS_BROKER && QuotesAsRows()) return DealerQuoteField(m_data->brokers, i, f);
  if (nSeries == TS_BROKER) return f == SF_PRICE ? m_data->brokers[static_cast<size_t>(i)] : QUOTE_NOVALUE;
  if (nSeries == TS_BROKERLADDER) return f == SF_PRICE ? BrokerLadder()[static_cast<size_t>(i)] : QUOTE_NOVALUE;
  if (nSeries == TS_BASKET) {
    // The member's symbol index; none for a member the table does not hold.
    const int member = m_data->basket[static_cast<size_t>(i)];
    return f == SF_MEMBERID && member >= 0 ? member : QUOTE_NOVALUE;
  }
  // The list keeps arrival order: every entry goes in front of the later ones.
  if (nSeries == TS_SINGLE && f == SF_LISTPLACE) return 0;
  if (nSeries == TS_TICK || nSeries == TS_ODD || nSeries == TS_TRIAL || nSeries == TS_SINGLE || nSeries == TS_CANCEL) {
    const HalpTick& t = nSeries == TS_TICK    ? m_data->ticks[i]
                        : nSeries == TS_ODD   ? m_data->oddTicks[i]
                        : nSeries == TS_TRIAL ? m_data->trials[i]
                        : nSeries == TS_SINGLE ? m_data->singles[i]
                                               : m_data->cancels[i];
    if (nSeries == TS_ODD && (f == SF_ODDPRICEDIFF || f == SF_BOARDTICKNO)) {
      // The board lot's deal of that moment: its last deal at or before.
      const HalpTickSeries& board = m_data->ticks;
      // Finds the first board deal later than t. lo then equals the number of deals at or before
      // that moment, which is also the last such deal's number counted from 1.
      int lo = 0, hi = board.Size();
      while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (board[mid].Time() <= t.Time()) lo = mid + 1;
        else hi = mid;
      }
      if (f == SF_BOARDTICKNO) return lo;
      // The odd-lot price less that deal's price.
      for (int j = lo - 1; j >= 0; --j) {
        // Steps back over ticks without a price until one can be compared; with none left there is
        // no difference.
        const int32_t bp = board[j].price;
        if (bp == QUOTE_NOVALUE || bp <= 0) continue;
        return t.price == QUOTE_NOVALUE || t.price <= 0 ? QUOTE_NOVALUE : t.price - bp;
      }
      return QUOTE_NOVALUE;
    }
    switch (f) {
      case SF_TIME: return t.Time();
      case SF_PRICE: case SF_ODDPRICE: return t.price;
      case SF_BID: return t.bid;
      case SF_ASK: return t.ask;
      case SF_VOLUME: case SF_ODDVOLUME: return t.volume;
      case SF_TOTALVOL: return Clamp32(t.totalVolume);
      case SF_SIDE: return t.Side() ? t.Side() : QUOTE_NOVALUE;
      case SF_TICKFLAGS: return t.Simulated() ? SF_TICKFLAG_TRIAL : 0;
      case SF_CANCELAMOUNT:
        if (nSeries != TS_CANCEL || t.price == QUOTE_NOVALUE || t.price <= 0 || t.volume <= 0) return QUOTE_NOVALUE;
        // The amount in the price's own scale, the multiplication widened to 64 bits before it is
        // clamped.
        return Clamp32(static_cast<int64_t>(t.price) * t.volume);
      case SF_DEALID: case SF_DEALPAPER: case SF_DEALSIDE: case SF_DEALDAYS: case SF_DEALKIND: {
        // The terms lie in a list parallel to the deals, which may be shorter; a deal beyond its
        // end has none.
        if (nSeries != TS_TICK || static_cast<size_t>(i) >= m_data->deals.size()) return QUOTE_NOVALUE;
        const QuoteDealTerms& d = m_data->deals[static_cast<size_t>(i)];
        return f == SF_DEALID ? d.id : f == SF_DEALPAPER ? d.paper : f == SF_DEALSIDE ? d.side : f == SF_DEALDAYS ? d.days : d.kind;
      }
      default: return QUOTE_NOVALUE;
    }
  }
  if (nSeries == TS_MINUTE) {
    const HalpMinBar& b = m_data->minutes[i];
    switch (f) {
      case SF_TIME: return b.endTime;
      case SF_PRICE: case SF_BARCLOSE: return b.close;
      case SF_OPEN: case SF_BAROPEN: return b.open;
      case SF_HIGH: case SF_BARHIGH: return b.high;
      case SF_LOW: case SF_BARLOW: return b.low;
      case SF_VOLUME: case SF_ODDVOLUME: return Clamp32(b.volume);
      case SF_TOTALVOL: {
        int64_t sum = 0;
        // Adds up the bars from the day's first to row i at each request, since a bar holds just
        // its own volume.
        for (int k = 0; k <= i; k++) sum += m_data->minutes[k].volume;
        return Clamp32(sum);
      }
      default: return QUOTE_NOVALUE;
    }
  }
  return QUOTE_NOVALUE;
}

// "U" for a deal at the opening or closing match of a Hong Kong stock, else empty. Trial ticks and
// ticks without a price get no mark.
CString CStockKey::DealMark(int nSeries, int i) const {
  if (!m_sym || m_sym->symbolType != QUOTE_TYPE_HKSTOCK || i < 0 || i >= GetTickCurrentIndex(nSeries)) return CString();
  const HalpTick& t = nSeries == TS_ODD ? m_data->oddTicks[i] : m_data->ticks[i];
  if (t.Simulated() || t.price == QUOTE_NOVALUE) return CString();
  // The sessions' bounds, packed HHMMhhmm: the calls match exactly at the first session's start
  // and at the last one's end, every continuous deal lies between.
  int first = -1, last = -1;
  for (int32_t packed : m_sym->tradeTime) {
    if (packed <= 0) continue;
    // 9001330 stands for 09:00 to 13:30: the start is 9 * 3600 = 32400 and the end 13 * 3600 + 30
    // * 60 = 48600 seconds.
    const int start = packed / 1000000 * 3600 + packed / 10000 % 100 * 60;
    const int end = packed / 100 % 100 * 3600 + packed % 100 * 60;
    // The first session used gives the start and the last one the end, so a break in the middle
    // does not count as a close.
    if (first < 0) first = start;
    last = end;
  }
  if (first < 0) return CString();
  const int time = t.Time();
  return time <= first || time >= last ? CString("U") : CString();
}

// The text of a tick field, with its value returned. Ranking rows, deal marks and the names of
// symbols and basket members are settled first; the rest is the value from GetTickField, formatted
// by what the field means.
long CStockKey::GetTickFieldString(int nSeries, int i, int f, CString& text, int) const {
  if (IsRankListKey()) {
    const QuoteRankRow* r = RankRow(nSeries, i);
    const long v = RankField(nSeries, i, f);
    if (r && (f == SF_SYMBOL || f == 258)) text = (f == SF_SYMBOL ? r->code : r->text).c_str();
    else if (v == QUOTE_NOVALUE) text = "--";
    else text.Format("%ld", v);
    if (text.IsEmpty()) text = "--";
    return v;
  }
  if (f == SF_DEALMARK && (nSeries == TS_TICK || nSeries == TS_ODD)) {
    text = DealMark(nSeries, i);
    return 0;
  }
  long v = GetTickField(nSeries, i, f);
  const bool table = nSeries == TS_TABLETICKS || nSeries == TS_HTODD || nSeries == TS_HTLEVELS || nSeries == TS_HTBOOK;
  if (table && f == SF_SYMBOL && m_sym && i >= 0 && i < GetTickCurrentIndex(nSeries)) {
    // A deal of the tick table names its symbol.
    text = m_sym->id.c_str();
    return 0;
  }
  if (nSeries == TS_BASKET && f == SF_MEMBERID && i >= 0 && i < GetTickCurrentIndex(nSeries)) {
    // A member the table does not hold has no id.
    const HalpSymbolPtr member = v == QUOTE_NOVALUE ? nullptr : CHalpCore::Get().At(static_cast<int>(v));
    text = member ? member->id.c_str() : "";
    return v;
  }
  bool queue = nSeries == TS_QUEUEBID || nSeries == TS_QUEUEASK;
  // A -1 inside a queue is a value like any other and is shown; it means a missing row just when i
  // lies past the end.
  if (v == QUOTE_NOVALUE || (queue && v == -1 && i >= GetTickCurrentIndex(nSeries))) {
    text = "--";
    return v;
  }
  // In a queue series the first row alone is a price. The rows behind it are counts and volumes
  // and must not get decimals, whatever field number was asked for.
  if (queue ? i == 0
            : IsPriceField(f) || ((nSeries == TS_ODD || nSeries == kSeriesOddDif || nSeries == TS_ODDTRIAL) && f == SF_ODDPRICEDIFF))
    FormatScaled(text, v, GetDecimalPt(), false);
  else if (f == SF_TIME && !queue) TimeText(text, static_cast<int>(v));
  else if ((f == SF_SIDE || f == SF_BOOKSIDE) && !queue) text = CString(static_cast<char>(v), 1);
  else {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%ld", v);
    text = buf;
  }
  return v;
}

// Brings one series up to date and notes for IsTickUpdated whether it changed. Breadth and
// statistics are fetched from the source into the key; the other series live in the entry and are
// compared by version. TRUE means the series could be served, not that it has new rows.
BOOL CStockKey::UpdateTick(int nSeries, int, int) {
  nSeries = IndexSeriesAlias(nSeries);
  if (IsRankListKey()) {
    m_tickUpdated[nSeries] = ReadRankList();
    return nSeries == TS_TICK || nSeries == HALP_SERIES_RANKMEMBERS;
  }
  if (!m_data) return FALSE;
  if (nSeries == TS_BASKET && !m_private && !m_basketHeld && m_sym) {
    // Changes of members are pushed only for live symbols: the key keeps its symbol live.
    CHalpCore::Get().SubscribeId(m_sym->id);
    // The flag keeps repeated updates from subscribing again. ReleaseBasket undoes the
    // subscription, from RemoveTickID or Unbind.
    m_basketHeld = true;
  }
  if (!m_private && !m_data->live) CHalpCore::Get().Refresh(m_data);
  if (IsCensusSeries(nSeries)) {
    // Asked of the source each time, as the statistics are: the breadth moves with the market.
    IQuoteDataSource* src = CHalpCore::Get().Source();
    std::vector<QuoteCensusRow> rows;
    const bool have = src && m_sym && CHalpCore::Get().IsCurrent(m_sym) && src->GetCensusSeries(m_sym->index, 0, rows) >= 0;
    if (!have) {
      // Without an answer the held rows are dropped, so old figures do not stay on view as if they
      // were current.
      m_census.erase(nSeries);
      m_tickUpdated[nSeries] = false;
      return TRUE;
    }
    // The single-row kinds keep the newest row alone; a China index's 11 is its lead line, kept
    // minute by minute.
    const bool lead = nSeries == TS_BREADTHINDEX && m_sym->exchId == QUOTE_EXCH_CHINA;
    if (CensusNewestOnly(nSeries) && !lead && rows.size() > 1) rows.erase(rows.begin(), rows.end() - 1);
    auto& held = m_census[nSeries];
    // A change is told by the number of rows and the time of the last one. This has to come before
    // the move, which replaces the old rows; an equal size above 0 also makes back() valid on
    // both.
    m_tickUpdated[nSeries] = held.size() != rows.size() || (!rows.empty() && held.back().time != rows.back().time);
    held = std::move(rows);
    return TRUE;
  }
  if (IsStatSeries(nSeries)) {
    // The series is asked of the source each time: it grows by a row a minute.
    IQuoteDataSource* src = CHalpCore::Get().Source();
    std::vector<QuoteStatRow> rows;
    const bool have = src && m_sym && CHalpCore::Get().IsCurrent(m_sym) && src->GetStatSeries(m_sym->index, StatSourceKind(nSeries), 0, rows) >= 0;
    if (!have) {
      m_stats.erase(nSeries);
      m_tickUpdated[nSeries] = false;
      return TRUE;
    }
    auto& held = m_stats[nSeries];
    // The same test as for the breadth rows, and likewise ahead of the move.
    m_tickUpdated[nSeries] = held.size() != rows.size() || (!rows.empty() && held.back().time != rows.back().time);
    held = std::move(rows);
    return TRUE;
  }
  // Each group of series has a version counter of its own, so a new odd-lot deal does not make the
  // board deals look updated. Series not named here follow the deals.
  uint32_t ver = nSeries == TS_ODD || nSeries == kSeriesOddDif || nSeries == TS_ODDTRIAL ? m_data->oddVersion
                 : nSeries == TS_TRIAL  ? m_data->trialVersion
                 : nSeries == TS_SINGLE ? m_data->singleVersion
                 : nSeries == TS_CANCEL ? m_data->cancelVersion
                 : nSeries == TS_DETAIL ? m_data->quoteVersion
                 : (nSeries == TS_QUEUEBID || nSeries == TS_QUEUEASK || nSeries == TS_BROKER || nSeries == TS_BROKERLADDER) ? m_data->queueVersion
                 : nSeries == TS_BASKET                               ? m_data->basketVersion
                                                                       : m_data->tickVersion;
  // The difference to the underlying is read off the underlying's own bars.
  if (nSeries == kSeriesAverage) {
    HoldSpotForFlow();
    if (m_spot) m_spot->UpdateTick(TS_MINUTE);
  }
  auto it = m_seenTick.find(nSeries);
  // A series asked for the first time counts as updated whatever its version. The entry made in
  // m_seenTick is also what keeps the average and odd-lot difference series alive.
  m_tickUpdated[nSeries] = it == m_seenTick.end() || it->second != ver;
  m_seenTick[nSeries] = ver;
  // The single orders are handed over as pages: what the key holds and has not told of yet.
  if (nSeries == TS_SINGLE && m_sym && static_cast<int64_t>(m_data->singleVersion) != m_toldSingles) {
    // m_toldSingles is signed and wider than the version, so the -1 set by Unbind differs from any
    // version and the first update hands over a page.
    m_toldSingles = m_data->singleVersion;
    const int n = m_data->singles.Size();
    if (n > 0) QueueSinglePage(1, n);
  }
  return TRUE;
}

// As UpdateTick, for a reader that scrolls back. For the single orders it also queues a notice of
// the page asked for, cut to the rows held. nStart counts from 0 and the notice from 1: start 0
// and count 50 with 30 rows held announce start 1, count 30.
BOOL CStockKey::UpdatePageupTickData(int nSeries, int nStart, int nCount) {
  if (nStart < 0 || nCount <= 0) return FALSE;
  if (!UpdateTick(nSeries, nStart, nCount)) return FALSE;
  if (nSeries == TS_SINGLE && m_sym && m_data && nStart < m_data->singles.Size())
    QueueSinglePage(nStart + 1, std::min(nCount, m_data->singles.Size() - nStart));
  return TRUE;
}

void CStockKey::QueueSinglePage(int start, int count) {
  // The notice holds the symbol at its start, the series at byte 20, the first row at 24 and the
  // count at 28. It is queued rather than delivered from inside the update.
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol(m_sym->id.c_str());
  rec.SetInt16(20, static_cast<int16_t>(TS_SINGLE));
  rec.SetInt32(24, start);
  rec.SetInt32(28, count);
  CHalpCore::Get().QueueRecordNotice(HALPS_SYMBOLTICKLISTCHANGE, rec);
}

// ---- History day --------------------------------------------------------------------------------

namespace {
constexpr int kHistDailyFreqTicks = 1;
constexpr int kHistMinuteFreq = 2, kHistDayFreq = 8;
}  // namespace

// Remembers which past day is wanted and queues the two notices that tell the reader it can be
// fetched. Nothing is loaded here: that happens in TakeHistDay when the reader answers with an
// Update call. False for another frequency, a date of 0 or less, or a key without a symbol.
bool CStockKey::AddHistDailyDataRequest(int nFreq, long nDate) {
  if (nFreq != kHistDailyFreqTicks || nDate <= 0 || !m_sym || IsRankListKey()) return false;
  m_histReqFreq = nFreq;
  m_histReqDate = nDate;
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol(m_sym->id.c_str());
  rec.SetInt16(20, static_cast<int16_t>(nFreq));
  rec.SetInt32(24, static_cast<int32_t>(nDate));
  CHalpCore::Get().QueueRecordNotice(HALPS_HISTDAILY, rec);
  CHalpCore::Get().QueueRecordNotice(HALPS_HISTDAILYTA, rec);
  return true;
}

// Loads the requested day once for both Update methods. The day is built in a separate key from
// the day's minute bars and the close before it, so the live data of this key is not touched.
bool CStockKey::TakeHistDay() {
  if (m_histReqDate <= 0 || !m_data) return false;
  // The second of the two Update calls finds the day already there and keeps the first one's flag.
  if (m_histDay && m_histDayDate == m_histReqDate) return true;
  const int day = static_cast<int>(m_histReqDate);
  std::vector<GoxHistData> bars;
  GoxHistData* got = nullptr;
  const int n = GetNewHistData(kHistMinuteFreq, day, 0, 1000, 0, &got, false, true);
  // The request may return bars of other days too, so just those of the wanted day are kept. The
  // array belongs to this method and is deleted in both uses.
  for (int i = 0; i < n; ++i)
    if (got[i].nDate == day) bars.push_back(got[i]);
  delete[] got;
  got = nullptr;
  int prevClose = QUOTE_NOVALUE;
  const int d = GetNewHistData(kHistDayFreq, day, 0, 1, 0, &got, true, false);
  // A bar of the day itself would give that day's close, so it is accepted as the previous close
  // just when its date is earlier; otherwise the day has no reference.
  if (d > 0 && got[d - 1].nDate < day) prevClose = got[d - 1].nClose;
  delete[] got;
  auto key = std::make_unique<CStockKey>();
  if (!fnMakePastDay(key.get(), this, day, bars.data(), static_cast<int>(bars.size()), prevClose)) return false;
  // Stored after the build has worked, so a failure leaves the day held before in place.
  m_histDay = std::move(key);
  m_histDayDate = m_histReqDate;
  // A new day starts with neither part handed out; each Update method then opens its own.
  m_histTicks = m_histTA = false;
  return true;
}

BOOL CStockKey::UpdateHistDailyData() {
  if (!TakeHistDay()) return FALSE;
  // Opens the deals and quote fields of the past day. The minute series waits for
  // UpdateHistDailyTAData, though both come from the same key.
  m_histTicks = true;
  return TRUE;
}

BOOL CStockKey::UpdateHistDailyTAData() {
  if (!TakeHistDay()) return FALSE;
  m_histTA = true;
  return TRUE;
}

void CStockKey::ClearHistDailyData() {
  m_histDay.reset();
  m_histDayDate = 0;
  m_histTicks = m_histTA = false;
}

int CStockKey::GetHistDailyTickCurrentIndex(int nSeries) const {
  // -1 says that this part of the day has not been fetched, in contrast to 0 for a day without
  // rows. The two getters below test for it before they use m_histDay.
  if (!m_histDay || !(nSeries == TS_MINUTE ? m_histTA : m_histTicks)) return -1;
  return m_histDay->GetTickCurrentIndex(nSeries);
}

long CStockKey::GetHistDailyTickField(int nSeries, int nIndex, int nField) const {
  if (GetHistDailyTickCurrentIndex(nSeries) < 0) return QUOTE_NOVALUE;
  return m_histDay->GetTickField(nSeries, nIndex, nField);
}

long CStockKey::GetHistDailyTickFieldString(int nSeries, int nIndex, int nField, CString& text, int nForm) const {
  // The text is left as the caller passed it when the day is not there.
  if (GetHistDailyTickCurrentIndex(nSeries) < 0) return QUOTE_NOVALUE;
  return m_histDay->GetTickFieldString(nSeries, nIndex, nField, text, nForm);
}

long CStockKey::GetHistDailyField(int nField) const {
  return m_histDay && m_histTicks ? m_histDay->GetField(nField) : QUOTE_NOVALUE;
}

long CStockKey::GetHistDailyFieldString(int nField, CString& text, int nForm) const {
  if (!m_histDay || !m_histTicks) return QUOTE_NOVALUE;
  return m_histDay->GetFieldString(nField, text, nForm);
}

// Reads the records of one type again. The old ones are cleared first, so after a failure there
// are none rather than outdated ones, and a list got from GetDBItemStringArrayAt before must not
// be used any more.
BOOL CStockKey::UpdateDBData(int nType, LPCSTR) {
  std::vector<DBRecord>& to = m_dbRecords[nType];
  to.clear();
  if (!m_sym) return FALSE;
  std::vector<HalpDBRecord> recs;
  if (!HalpGetDBRecords(m_sym->id.c_str(), nType, &recs)) return FALSE;
  for (const HalpDBRecord& r : recs) {
    DBRecord d;
    d.date = r.date;
    d.texts = std::make_shared<CStringArray>();
    for (const std::string& t : r.texts) d.texts->Add(CString(t.c_str()));
    to.push_back(std::move(d));
  }
  return TRUE;
}

int CStockKey::GetDBItemCount(int nType, LPCSTR) const {
  const auto it = m_dbRecords.find(nType);
  return it == m_dbRecords.end() ? 0 : static_cast<int>(it->second.size());
}

// The array stays the key's: it is valid until the type is updated or released, and the caller
// must not delete it. Null for an unknown type or an index out of range.
CStringArray* CStockKey::GetDBItemStringArrayAt(int nType, int i, LPCSTR) {
  const auto it = m_dbRecords.find(nType);
  if (it == m_dbRecords.end() || i < 0 || i >= static_cast<int>(it->second.size())) return nullptr;
  return it->second[static_cast<size_t>(i)].texts.get();
}

void CStockKey::ReleaseDBData(int nType, LPCSTR) { m_dbRecords.erase(nType); }

void CStockKey::RemoveDBDataType(int nType) { m_dbRecords.erase(nType); }

// Joins the texts of all records in their order without anything between them. FALSE when the
// result is empty, also for records that hold no text.
BOOL CStockKey::GetDBBlockData(int nType, CString& out, LPCSTR) const {
  out.Empty();
  const auto it = m_dbRecords.find(nType);
  if (it == m_dbRecords.end()) return FALSE;
  for (const DBRecord& r : it->second)
    for (INT_PTR i = 0; r.texts && i < r.texts->GetSize(); ++i) out += r.texts->GetAt(i);
  return !out.IsEmpty();
}

long CStockKey::GetDBItemDateAt(int nType, int i, LPCSTR) const {
  const auto it = m_dbRecords.find(nType);
  // -1 marks a missing record, while GetDBDataDate answers 0 when there is none.
  if (it == m_dbRecords.end() || i < 0 || i >= static_cast<int>(it->second.size())) return -1;
  return it->second[static_cast<size_t>(i)].date;
}

long CStockKey::GetDBDataDate(int nType, LPCSTR) const {
  const auto it = m_dbRecords.find(nType);
  long date = 0;
  if (it != m_dbRecords.end())
    for (const DBRecord& r : it->second) date = std::max(date, r.date);
  return date;
}

// Fetches an order queue from the source for an entry that is not live, then updates the series as
// usual. Copies and symbols no longer current skip the fetch.
BOOL CStockKey::UpdateNotsequenceTick(int nSeries) {
  if (!m_data) return FALSE;
  if ((nSeries == TS_QUEUEBID || nSeries == TS_QUEUEASK) && !m_private && !m_data->live &&
      CHalpCore::Get().IsCurrent(m_sym)) {
    if (IQuoteDataSource* src = CHalpCore::Get().Source()) {
      QuoteOrderQueue q;
      if (src->GetOrderQueue(m_sym->index, nSeries == TS_QUEUEBID ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK, q))
        m_data->queue[nSeries - TS_QUEUEBID] = std::move(q);
      else
        m_data->queue[nSeries - TS_QUEUEBID] = QuoteOrderQueue();
      // Raised whether the source had a queue or not, so that the update below also reports a
      // queue that has just become empty.
      m_data->queueVersion++;
    }
  }
  return UpdateTick(nSeries, 0, 0);
}

// Forgets a series on this key. Held breadth and statistics rows go, and with the seen version
// gone the series held on request count no rows; the next UpdateTick reports them as updated
// again. The entry's own series are not touched.
BOOL CStockKey::RemoveTickID(int nSeries) {
  nSeries = IndexSeriesAlias(nSeries);
  if (nSeries == TS_BASKET) ReleaseBasket();
  m_stats.erase(nSeries);
  m_census.erase(nSeries);
  m_seenTick.erase(nSeries);
  m_tickUpdated.erase(nSeries);
  return TRUE;
}

BOOL CStockKey::IsTickUpdated(int nSeries) const {
  nSeries = IndexSeriesAlias(nSeries);
  auto it = m_tickUpdated.find(nSeries);
  // A series that was not updated since it was bound or removed has no mark and answers FALSE.
  return it != m_tickUpdated.end() && it->second;
}

int CStockKey::GetTickCount() const { return m_data ? m_data->ticks.Size() : 0; }
