/*
 * Answers field requests for a symbol from the core's table and, for the date, reference and
 * limits, from a snapshot asked of the data source at each call. A request is tried as a text
 * field, then as the area, then as a number; a miss leaves "--" and returns QUOTE_NOVALUE. The
 * symbol found at construction is kept, yet each request for a field checks that it is still
 * current.
 */
#include "clientlibs/goxStock/CStaticKey.h"

#include <cstdio>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockKeyDates.h"

CStaticKey::CStaticKey(LPCSTR szSymbol) {
  if (szSymbol) m_sym = CHalpCore::Get().Find(szSymbol);
}

int CStaticKey::GetFieldString(LPCSTR szSymbol, int nField, CString& text, int) const {
  text = "--";
  HalpSymbolPtr sym = szSymbol ? CHalpCore::Get().Find(szSymbol) : m_sym;
  if (!sym || !CHalpCore::Get().IsCurrent(sym)) return QUOTE_NOVALUE;
  const std::string* t = nullptr;
  switch (nField) {
    case SF_SYMBOL: t = &sym->id; break;
    case SF_NAME: t = &sym->name; break;
    case SF_LONGNAME: t = &sym->longName; break;
    case SF_CURRENCY: t = &sym->currency; break;
    case SF_UNDERLYING: t = &sym->underlyingId; break;
    default: break;
  }
  if (nField == SF_AREA) {
    // The area the web pages of a symbol are kept under, by its exchange.
    const char* area = nullptr;
    switch (sym->exchId) {
      case QUOTE_EXCH_TSE: case QUOTE_EXCH_OTC: case QUOTE_EXCH_TAIFEX: case QUOTE_EXCH_EMERGING: area = "A-TW"; break;
      case QUOTE_EXCH_HK: area = "A-HK"; break;
      case QUOTE_EXCH_SH: case QUOTE_EXCH_SZ: case QUOTE_EXCH_CHINA: area = "A-CN"; break;
      default: return QUOTE_NOVALUE;
    }
    text = area;
    return 0;
  }
  // A text field answers 0, which tells it apart from QUOTE_NOVALUE; an empty text counts as no
  // value and leaves the "--".
  if (t) {
    if (t->empty()) return QUOTE_NOVALUE;
    text = t->c_str();
    return 0;
  }
  int v = QUOTE_NOVALUE;
  bool price = false;
  switch (nField) {
    case SF_LOTSIZE: v = sym->lotSize; break;
    case SF_UNIT: v = 1; break;
    case SF_DATE: case SF_REFERENCE: case SF_UPLIMIT: case SF_DOWNLIMIT: {
      IQuoteDataSource* src = CHalpCore::Get().Source();
      QuoteSnapshot snap;
      if (!src || !src->GetSnapshot(sym->index, snap)) return QUOTE_NOVALUE;
      price = nField != SF_DATE;
      v = nField == SF_DATE ? (snap.tradeDate > 0 ? static_cast<int>(StockKeyTimeOfDate(snap.tradeDate)) : QUOTE_NOVALUE)
          : nField == SF_REFERENCE ? snap.reference
          : nField == SF_UPLIMIT ? snap.upperLimit
                                 : snap.lowerLimit;
      break;
    }
    default: return QUOTE_NOVALUE;
  }
  if (v == QUOTE_NOVALUE) return v;
  if (price) {
    CStockAttr::FormatScaled(text, v, sym->decimalPt, false);
  } else {
    char buf[16];
    // For the date the returned value is a time while the text is the day as a yyyymmdd number, so
    // the two differ on purpose; the other numbers print as they are.
    std::snprintf(buf, sizeof(buf), "%d", nField == SF_DATE ? StockKeyDateOfTime(v) : v);
    text = buf;
  }
  return v;
}

int CStaticKey::GetExtAttrField(int nAttr, const char* szPart, CString& text) const {
  text.Empty();
  // Without a symbol of its own the key gives an empty text and 0, not "--".
  if (!m_sym) return 0;
  return CStockKey::WarrantCount(m_sym->id, nAttr, szPart, text);
}
