/*
 * Builds the library's symbols from the source's records and copies them out into the fixed-size
 * records callers receive. HalpMakeSymbol does the conversions once: names and attribute texts go
 * to the ANSI code page, numbers are brought into range and the tick ladder is scaled to the
 * symbol's decimals. The Fill methods then only copy, cutting texts to their fields.
 */
#include "clientlibs/HalpProxy/HalpSymbol.h"

#include <cstring>

#include "platform/win32/codepage.h"

namespace {

// Copies at most size-1 bytes and terminates; a double-byte character is never cut in half.
void CopyText(char* dst, size_t size, const std::string& src) {
  // One byte is kept for the terminator, so size must be at least 1.
  size_t n = src.size() < size - 1 ? src.size() : size - 1;
  if (n < src.size()) {
    // The walk starts at the beginning because a trail byte can have the value of a lead byte, so
    // the cut point alone does not tell. With size 6 and three double-byte characters, n is 5; i
    // reaches 4, the next step would pass 5, and 4 bytes are kept.
    size_t i = 0;
    while (i < n) {
      size_t step = IsDBCSLeadByte(static_cast<BYTE>(src[i])) ? 2 : 1;
      if (i + step > n) break;
      i += step;
    }
    n = i;
  }
  std::memcpy(dst, src.data(), n);
  // Fills the whole rest of the field, so it is terminated and holds no leftover bytes.
  std::memset(dst + n, 0, size - n);
}

}  // namespace

void HalpSymbol::FillSymbolInfo(SymbolInfo& out) const {
  std::memset(&out, 0, sizeof(out));
  out.nExchID = static_cast<int16_t>(exchId);
  CopyText(out.szSymbol, sizeof(out.szSymbol), id);
  CopyText(out.szName, sizeof(out.szName), name);
  CopyText(out.szLongName, sizeof(out.szLongName), longName);
  out.nCode = static_cast<int16_t>(symbolType);
}

// The whole record is zeroed before FillSymbolInfo runs, since that call clears and fills only the
// info part; the other order would wipe it.
void HalpSymbol::FillBaseAttr(HalpBaseAttr& out) const {
  std::memset(&out, 0, sizeof(out));
  FillSymbolInfo(out.info);
  out.nSymbolType = static_cast<int16_t>(symbolType);
  out.nSubType = static_cast<int16_t>(subType);
  out.nDecimalPt = static_cast<int16_t>(decimalPt);
  out.nLotSize = lotSize;
  out.nStrike = strike;
  out.nExpiry = expiry;
  for (int i = 0; i < 4; i++) out.nTradeTime[i] = tradeTime[i];
  for (int i = 0; i < 2; i++) out.nOddTradeTime[i] = oddTradeTime[i];
  out.nIndex = index;
  // The record says -1 for no ladder where the symbol itself says 0.
  out.nSpreadTable = -1;
  if (spreadRule > 0) out.nSpreadTable = spreadRule;
  out.dMultiplier = multiplier;
  CopyText(out.szCurrency, sizeof(out.szCurrency), currency);
  CopyText(out.szSubExchange, sizeof(out.szSubExchange), subExchange);
  CopyText(out.szReadID, sizeof(out.szReadID), readId);
  CopyText(out.szSpotID, sizeof(out.szSpotID), underlyingId);
  CopyText(out.szRelatedID, sizeof(out.szRelatedID), relatedId);
  CopyText(out.szIndustry, sizeof(out.szIndustry), industry);
  CopyText(out.szWeekCode, sizeof(out.szWeekCode), weekCode);
}

HalpSymbolPtr HalpMakeSymbol(const QuoteSymbolInfo& info, const std::vector<QuoteSpreadTable>& tables) {
  auto s = std::make_shared<HalpSymbol>();
  s->index = info.index;
  s->id = info.id;
  s->readId = info.readId;
  s->name = Utf8ToAcp(info.name);
  s->longName = Utf8ToAcp(info.longName);
  s->exchId = info.exchId;
  s->symbolType = info.symbolType;
  s->subType = info.subType;
  // Limited to 0 to 8 before the ladder is scaled below, which uses this value; it also keeps
  // PriceBase at 100000000 or less, within an int.
  s->decimalPt = info.decimalPt < 0 ? 0 : (info.decimalPt > 8 ? 8 : info.decimalPt);
  s->lotSize = info.lotSize > 0 ? info.lotSize : 1;
  s->multiplier = info.multiplier;
  s->currency = info.currency;
  s->subExchange = info.subExchange;
  s->industry = info.industry;
  s->underlyingId = info.underlyingId;
  s->relatedId = info.relatedId;
  s->weekCode = info.weekCode;
  // The source's texts are UTF-8; the program's are in the ANSI code page, as the names are.
  for (const auto& [field, text] : info.extAttrs) s->extAttrs[field] = Utf8ToAcp(text);
  s->strike = info.strike;
  s->expiry = info.expiry;
  for (int i = 0; i < 4; i++) s->tradeTime[i] = info.tradeTime[i];
  for (int i = 0; i < 2; i++) s->oddTradeTime[i] = info.oddTradeTime[i];
  for (int i = 0; i < 2; i++) s->preTradeTime[i] = info.preTradeTime[i];
  // With an index outside the tables the ladder stays empty and spreadRule 0, and TickAt then
  // answers 1 for every price.
  if (info.spreadTable >= 0 && info.spreadTable < static_cast<int>(tables.size())) {
    const QuoteSpreadTable& t = tables[info.spreadTable];
    s->spreadRule = info.spreadTable + 1;
    // A ladder given for another scale is rescaled to the symbol's own.
    int64_t mul = 1, div = 1;
    // At most one of the two loops does anything. From 2 decimals to 4, mul is 100 and a tick of 5
    // becomes 500; from 4 to 2, div is 100 and a tick of 500 becomes 5.
    for (int i = t.decimalPt; i < s->decimalPt; i++) mul *= 10;
    for (int i = s->decimalPt; i < t.decimalPt; i++) div *= 10;
    for (const QuoteSpreadStep& st : t.steps) {
      QuoteSpreadStep c;
      // INT32_MAX marks the step without an upper bound and is kept as it is; scaled, it would no
      // longer be recognised. The products are formed in 64 bits.
      c.below = st.below == INT32_MAX ? INT32_MAX : static_cast<int32_t>(int64_t(st.below) * mul / div);
      c.tick = static_cast<int32_t>(int64_t(st.tick) * mul / div);
      // Scaling down can round a tick to nothing: 50 / 100 gives 0, which is raised to 1.
      if (c.tick < 1) c.tick = 1;
      s->spreads.push_back(c);
    }
  }
  return s;
}

// A type without a name of its own still gets a distinct one: 9 gives "Group 9".
std::string HalpGroupName(int sourceType) {
  switch (sourceType) {
    case 1: return ACP("產業類股");
    case 2: return ACP("概念股");
    case 3: return ACP("選擇權");
    case 4: return ACP("指數成分股");
    case 5: return ACP("股票籃");
    case 6: return ACP("類股指數");
    case 7: return ACP("港股指數");
    default: return "Group " + std::to_string(sourceType);
  }
}
