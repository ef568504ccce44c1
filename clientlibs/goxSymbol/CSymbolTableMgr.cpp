/*
 * Answers questions about symbols and exchanges from the table held by CHalpCore, which is read
 * afresh on each call, so results follow whatever is loaded there. Field lookups first turn the
 * caller's text into a symbol through Resolve, which also accepts a bare code of the default
 * market; the text lookup hands fields it doesn't know to the numeric one. The manager's own state
 * is the default market and the authorized exchanges, and InitAuthorizedExch needs the exchanges
 * loaded to translate numeric ids.
 */
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"

#include <cstdlib>
#include <map>
#include <cstring>
#include <strings.h>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/StockFieldID.h"

CSymbolTableMgr::CSymbolTableMgr() = default;

namespace {

// The market of a symbol by its exchange; 0 for none.
int MarketOf(const HalpSymbol& s) {
  switch (s.exchId) {
    case QUOTE_EXCH_TSE: case QUOTE_EXCH_OTC: case QUOTE_EXCH_TAIFEX: case QUOTE_EXCH_EMERGING: return 1;
    case QUOTE_EXCH_HK: return 7;
    case QUOTE_EXCH_SH: return 8;
    case QUOTE_EXCH_SZ: return 9;
    case QUOTE_EXCH_CHINA: {
      // This exchange id covers two markets, so the id's suffix decides: "600000.SH" gives 8, a
      // ".SZ" id gives 9 and anything else 0.
      const size_t dot = s.id.rfind('.');
      const char* suffix = dot == std::string::npos ? "" : s.id.c_str() + dot + 1;
      return strcasecmp(suffix, "SH") == 0 ? 8 : strcasecmp(suffix, "SZ") == 0 ? 9 : 0;
    }
    default: return 0;
  }
}

}  // namespace

CString CSymbolTableMgr::ExchCode(int exchId) const {
  for (const QuoteExchangeInfo& e : CHalpCore::Get().Exchanges())
    if (e.id == exchId) return CString(e.code.c_str());
  return CString();
}

// The text as given wins over its default-market form. A non-empty szSecond must equal the
// exchange's code, ignoring case, or the symbol counts as not found.
HalpSymbolPtr CSymbolTableMgr::Resolve(LPCSTR szSymbol, LPCSTR szSecond) const {
  if (!szSymbol || !*szSymbol) return nullptr;
  HalpSymbolPtr s = CHalpCore::Get().Find(szSymbol);
  if (!s) s = CHalpCore::Get().Find(HandleDefaultExchangeSymbol(szSymbol).GetString());
  if (s && szSecond && *szSecond && ExchCode(s->exchId).CompareNoCase(szSecond) != 0) return nullptr;
  return s;
}

// Returns 0 and leaves *pOut untouched for an unknown symbol or field. pOut may be null when only
// the existence matters.
int CSymbolTableMgr::LookUpSymbolGetValue(int nField, LPCSTR szSymbol, LPCSTR szSecond, long* pOut) const {
  HalpSymbolPtr s = Resolve(szSymbol, szSecond);
  if (!s) return 0;
  long v;
  switch (nField) {
    case STF_SYMBOLTYPE: v = s->symbolType; break;
    case STF_SUBTYPE: v = s->subType; break;
    case STF_EXCHANGE: v = s->exchId; break;
    case STF_MARKET:
      v = MarketOf(*s);
      // An unknown market is reported as a failure, so callers never receive 0 as a market.
      if (v == 0) return 0;
      break;
    case SF_LOTSIZE: v = s->lotSize; break;
    case SF_UNIT: v = 1; break;
    case SF_DECIMALS: v = s->decimalPt; break;
    case SF_SPREADRULE: v = s->spreadRule; break;
    default: return 0;
  }
  if (pOut) *pOut = v;
  return 1;
}

int CSymbolTableMgr::LookUpSymbolGetInt(int nField, LPCSTR szSymbol, LPCSTR szSecond, int* pOut) const {
  long v = 0;
  if (!LookUpSymbolGetValue(nField, szSymbol, szSecond, &v)) return 0;
  if (pOut) *pOut = static_cast<int>(v);
  return 1;
}

int CSymbolTableMgr::LookUpSymbolGetString(int nField, LPCSTR szSymbol, LPCSTR szSecond, CString& out) const {
  // Emptied first, so a failed lookup can't leave the caller's old text in place.
  out.Empty();
  HalpSymbolPtr s = Resolve(szSymbol, szSecond);
  if (!s) return 0;
  switch (nField) {
    case SF_SYMBOL: out = s->id.c_str(); break;
    case SF_NAME: out = s->name.c_str(); break;
    case SF_LONGNAME: out = s->longName.c_str(); break;
    case SF_CURRENCY: out = s->currency.c_str(); break;
    case SF_UNDERLYING: out = s->underlyingId.c_str(); break;
    case STF_EXCHANGE: out = ExchCode(s->exchId); break;
    case STF_EXCHTEXT: out = s->subExchange.c_str(); break;
    case STF_INDUSTRY:
    case STF_SECTOR: {
      const auto attr = s->extAttrs.find(nField);
      // A missing industry or sector is a failure, unlike an empty name, which still returns 1.
      if (attr == s->extAttrs.end()) return 0;
      out = attr->second.c_str();
      break;
    }
    // Numeric fields come out as decimal text. STF_EXCHANGE doesn't get here: it is the exchange's
    // code as text but its id as a number.
    default: {
      long v;
      if (!LookUpSymbolGetValue(nField, szSymbol, szSecond, &v)) return 0;
      out.Format("%ld", v);
    }
  }
  return 1;
}

// An exact name match returns at once. A code match is only remembered, because a later symbol may
// still match by name.
int CSymbolTableMgr::LookUpNameGetSymbolID(LPCSTR szName, CString* pOut) const {
  if (!szName || !*szName) return 0;
  HalpSymbolPtr byCode;
  for (const HalpSymbolPtr& s : CHalpCore::Get().Table()) {
    if (s->name == szName) {
      if (pOut) *pOut = s->id.c_str();
      return 1;
    }
    size_t dot = s->id.rfind('.');
    // Compares the whole part before the last dot, so "2330" matches "2330.TW" but "233" doesn't.
    // The first match is kept until one from the default market replaces it.
    if (dot != std::string::npos && s->id.compare(0, dot, szName) == 0 &&
        (!byCode || CString(s->id.c_str() + dot + 1).CompareNoCase(m_defaultMarket) == 0))
      byCode = s;
  }
  if (!byCode) return 0;
  if (pOut) *pOut = byCode->id.c_str();
  return 1;
}

// With default market TW, "2317" becomes "2317.TW" if the table has that symbol. Text with a dot,
// or without such a symbol, comes back unchanged.
CString CSymbolTableMgr::HandleDefaultExchangeSymbol(LPCSTR szSymbol) const {
  CString s(szSymbol ? szSymbol : "");
  if (s.IsEmpty() || s.Find('.') >= 0) return s;
  CString full = s + "." + m_defaultMarket;
  return CHalpCore::Get().Find(full.GetString()) ? full : s;
}

CString CSymbolTableMgr::FindExchID(int nExchID) const {
  // The suffix most of the exchange's symbols carry.
  std::map<std::string, int> counts;
  for (const HalpSymbolPtr& s : CHalpCore::Get().Table()) {
    if (s->exchId != nExchID) continue;
    size_t dot = s->id.rfind('.');
    if (dot != std::string::npos) counts[s->id.substr(dot + 1)]++;
  }
  std::string best;
  int n = 0;
  // The map is sorted by suffix and only a larger count replaces the best, so a tie goes to the
  // suffix that sorts first.
  for (const auto& [suffix, c] : counts)
    if (c > n) {
      best = suffix;
      n = c;
    }
  return best.empty() ? CString("TW") : CString(best.c_str());
}

// Splits at the last dot: "6488.TWO" gives "6488" and "TWO". Without a dot the whole text is the
// code, the market is empty and the result is FALSE.
BOOL CSymbolTableMgr::GetSymbolAndExchID(LPCSTR szText, CString& code, CString& market) const {
  CString t(szText ? szText : "");
  int dot = t.ReverseFind('.');
  if (dot < 0) {
    code = t;
    market.Empty();
    return FALSE;
  }
  code = t.Left(dot);
  market = t.Mid(dot + 1);
  return TRUE;
}

// Null authorizes every known exchange, while an empty list authorizes none. Each call replaces
// the earlier setting.
void CSymbolTableMgr::InitAuthorizedExch(LPCSTR szList) {
  m_authorized.clear();
  m_allExch = !szList;
  if (!szList) return;
  std::string cur;
  for (const char* p = szList;; p++) {
    // The terminator is handled like a comma, so the last token is stored before the loop ends.
    if (*p == ',' || !*p) {
      size_t b = cur.find_first_not_of(" \t"), e = cur.find_last_not_of(" \t");
      if (b != std::string::npos) {
        std::string tok = cur.substr(b, e - b + 1);
        int id = std::atoi(tok.c_str());
        // A positive number is an exchange id and is translated to its code; an id not loaded
        // gives an empty code and is skipped. Codes are stored in upper case because
        // IsAuthorizedExch looks them up that way.
        std::string code = id > 0 ? std::string(ExchCode(id).GetString()) : tok;
        for (char& c : code)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!code.empty()) m_authorized.insert(code);
      }
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
}

BOOL CSymbolTableMgr::IsSupportUJKExch() const {
  for (LPCSTR code : {"US", "JP", "KR"})
    if (IsAuthorizedExch(code)) return TRUE;
  return FALSE;
}

BOOL CSymbolTableMgr::IsAuthorizedExch(LPCSTR szCode) const {
  if (!szCode || !*szCode) return FALSE;
  std::string c(szCode);
  for (char& ch : c)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (m_allExch) {
    // Even with everything authorized, the code must belong to a loaded exchange.
    for (const QuoteExchangeInfo& e : CHalpCore::Get().Exchanges())
      if (strcasecmp(c.c_str(), e.code.c_str()) == 0) return TRUE;
    return FALSE;
  }
  return m_authorized.count(c) != 0;
}

BOOL CSymbolTableMgr::RebuildSymbolTable(LPCSTR, int) { return !CHalpCore::Get().Table().empty(); }
BOOL CSymbolTableMgr::AddSymbols(int, const char*, int) { return TRUE; }
BOOL CSymbolTableMgr::UpdateSymbols(int, const char*, int) { return TRUE; }
BOOL CSymbolTableMgr::RemoveSymbols(int, const char*, int) { return TRUE; }
