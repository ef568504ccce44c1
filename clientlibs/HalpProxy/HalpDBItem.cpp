/*
 * Works out a symbol's four CDP price levels from its previous day bar and hands them out as text,
 * as an item array or as database records. HalpGetDBItemsOfDay does the arithmetic on the bar
 * PreviousDay picks, and HalpGetDBInfo looks up the description of a level by its name.
 * HalpGetDBRecords prefers the source's own records and falls back on the computed levels. Symbols
 * and the data source come from the shared CHalpCore, so the symbol look-ups fail until a source
 * is set.
 */
#include "clientlibs/HalpProxy/HalpDBItem.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "platform/win32/codepage.h"

namespace {

// Copies at most size - 1 bytes, so the zero fill leaves a terminator: 20 bytes into a 16-byte
// field keep 15.
void CopyText(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

struct CdpLevel {
  const char* name;
  const char* text;  // UTF-8
};
// The four levels in the order the server lists them, the highest first.
constexpr CdpLevel kCdpLevels[] = {
    {"AH", "最高值：CDP + (前日最高 - 前日最低)，強勢追價點"},
    {"NH", "近高值：2 × CDP - 前日最低，賣出參考點"},
    {"NL", "近低值：2 × CDP - 前日最高，買進參考點"},
    {"AL", "最低值：CDP - (前日最高 - 前日最低)，弱勢殺出點"},
};

bool IsPrice(int32_t v) { return v != QUOTE_NOVALUE && v > 0; }

// The last day bar of the symbol before a trading date (0: the market's trading date): 1 found,
// 0 none, -1 the source cannot answer yet (its history still being made, or none kept for the
// symbol).
int PreviousDay(const HalpSymbol& s, int32_t asOf, QuoteBar* out) {
  CHalpCore& core = CHalpCore::Get();
  IQuoteDataSource* src = core.Source();
  if (!src) return -1;
  int32_t today = asOf;
  if (today <= 0) core.Clock(&today, nullptr);
  std::vector<QuoteBar> bars;
  // Two bars are asked for because the newest may be the date's own: for 20250310, the bar of that
  // day is skipped and 20250307 is used.
  if (!src->GetHistory(s.index, QUOTE_FREQ_DAY, today, 2, bars)) return -1;
  for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
    // With no date known (0) nothing is skipped and the newest bar counts.
    if (today && it->date >= today) continue;
    // An unusable bar ends the search, so the levels do not silently come from an older day.
    if (!IsPrice(it->high) || !IsPrice(it->low) || !IsPrice(it->close) || it->low > it->high) return 0;
    *out = *it;
    return 1;
  }
  return 0;
}

}  // namespace

BOOL HalpGetDBItems(LPCSTR szSymbol, int nType, HalpDBItem** ppRecords, int* pCount) {
  return HalpGetDBItemsOfDay(szSymbol, nType, 0, ppRecords, pCount);
}

BOOL HalpGetDBItemsOfDay(LPCSTR szSymbol, int nType, long nDate, HalpDBItem** ppRecords, int* pCount) {
  if (ppRecords) *ppRecords = nullptr;
  if (pCount) *pCount = 0;
  if (!ppRecords || !pCount || !szSymbol || !CHalpCore::Get().Source()) return FALSE;
  HalpSymbolPtr s = CHalpCore::Get().Find(szSymbol);
  if (!s) return FALSE;
  QuoteBar day;
  // Tested after the symbol look-up: another type gives TRUE with no items, but an unknown symbol
  // still gives FALSE.
  if (nType != HALP_DBITEM_CDP) return TRUE;
  const int found = PreviousDay(*s, static_cast<int32_t>(nDate > 0 ? nDate : 0), &day);
  if (found < 0) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  if (found == 0) return TRUE;
  const double scale = s->PriceBase();
  const double h = day.high / scale, l = day.low / scale, c = day.close / scale;
  const double cdp = (h + l + 2 * c) / 4;
  // Same order as kCdpLevels, since the loop below pairs name and value by index.
  const double values[4] = {cdp + (h - l), 2 * cdp - l, 2 * cdp - h, cdp - (h - l)};
  HalpDBItem* recs = new HalpDBItem[4];
  std::memset(static_cast<void*>(recs), 0, sizeof(HalpDBItem) * 4);
  for (int i = 0; i < 4; ++i) {
    CopyText(recs[i].szName, sizeof recs[i].szName, kCdpLevels[i].name);
    char text[32];
    // CDP divides by 4, so a price step of 0.01 becomes 0.0025: two more decimals than the
    // symbol's own show it exactly.
    std::snprintf(text, sizeof text, "%.*f", s->decimalPt + 2, values[i]);
    CopyText(recs[i].szValue, sizeof recs[i].szValue, text);
  }
  *ppRecords = recs;
  *pCount = 4;
  return TRUE;
}

BOOL HalpGetDBInfo(int nType, LPCSTR szName, HalpDBInfo* pOut) {
  if (!pOut) return FALSE;
  std::memset(pOut, 0, sizeof *pOut);
  if (nType != HALP_DBITEM_CDP || !szName) return FALSE;
  for (const CdpLevel& level : kCdpLevels) {
    if (std::strcmp(level.name, szName) != 0) continue;
    CopyText(pOut->szName, sizeof pOut->szName, level.name);
    CopyText(pOut->szText, sizeof pOut->szText, Utf8ToAcp(level.text));
    return TRUE;
  }
  return FALSE;
}

BOOL HalpGetDBRecords(LPCSTR szSymbol, int nType, std::vector<HalpDBRecord>* out) {
  if (!out) return FALSE;
  out->clear();
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!szSymbol || !src) return FALSE;
  HalpSymbolPtr s = CHalpCore::Get().Find(szSymbol);
  if (!s) return FALSE;
  CHalpCore::Get().NoteDBRead(s->index, nType, s->id);
  std::vector<QuoteDBRecord> recs;
  const bool kept = src->GetDBRecords(s->index, nType, recs);
  if (!kept && nType == HALP_DBITEM_CDP) {
    // A source without price-level records of its own: the levels worked out here, each the
    // level's key, then its price.
    HalpDBItem* items = nullptr;
    int n = 0;
    if (!HalpGetDBItems(szSymbol, nType, &items, &n)) return FALSE;
    for (int i = 0; i < n; ++i) {
      HalpDBRecord h;
      // Names and numbers are plain ASCII and need no code-page conversion, unlike the source's
      // texts below.
      h.texts = {items[i].szName, items[i].szValue};
      out->push_back(std::move(h));
    }
    delete[] items;
    return TRUE;
  }
  if (!kept) return TRUE;
  for (const QuoteDBRecord& r : recs) {
    HalpDBRecord h;
    h.date = r.date;
    for (const std::string& t : r.texts) h.texts.push_back(Utf8ToAcp(t));
    out->push_back(std::move(h));
  }
  return TRUE;
}
