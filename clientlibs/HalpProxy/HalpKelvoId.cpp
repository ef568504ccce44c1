// A brokerage's bare symbol code to the quote library's symbol id.
#include <cstring>
#include <string>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpSymbol.h"

namespace {

// Folds only ASCII a-z, so the result does not depend on the locale. b must hold at least n bytes.
bool SameText(const std::string& a, const char* b, size_t n) {
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

BOOL HalpGetKelvoID(int nMarket, LPCSTR szCode, char* szOut, int nSize) {
  if (szCode == nullptr || *szCode == '\0' || szOut == nullptr || nSize <= 0) return FALSE;
  const size_t n = std::strlen(szCode);
  const CHalpCore& core = CHalpCore::Get();
  std::string id;
  // A direct hit in another market than the one asked for falls through to the search; a negative
  // nMarket accepts any market.
  if (HalpSymbolPtr s = core.Find(szCode); s && (nMarket < 0 || s->exchId == nMarket)) {
    id = s->id;
  } else {
    for (const HalpSymbolPtr& c : core.Search(szCode, -1)) {
      // Cutting at the last dot keeps dots inside the code: "A.B.X" is compared as "A.B".
      const size_t dot = c->id.rfind('.');
      if (dot == std::string::npos || !SameText(c->id.substr(0, dot), szCode, n)) continue;
      if (nMarket >= 0 && c->exchId != nMarket) continue;
      id = c->id;
      break;
    }
  }
  // The terminator counts too: a 6-character id needs nSize 7. A shorter buffer is left untouched,
  // not filled with a cut id.
  if (id.empty() || id.size() + 1 > static_cast<size_t>(nSize)) return FALSE;
  std::memcpy(szOut, id.c_str(), id.size() + 1);
  return TRUE;
}

BOOL HalpGetTradeID(LPCSTR szId, char* szOut, int nSize) {
  if (szId == nullptr || *szId == '\0' || szOut == nullptr || nSize <= 0) return FALSE;
  HalpSymbolPtr s = CHalpCore::Get().Find(szId);
  if (!s) return FALSE;
  const size_t dot = s->id.rfind('.');
  // An id without a dot is handed out whole.
  const std::string code = dot == std::string::npos ? s->id : s->id.substr(0, dot);
  if (code.empty() || code.size() + 1 > static_cast<size_t>(nSize)) return FALSE;
  std::memcpy(szOut, code.c_str(), code.size() + 1);
  return TRUE;
}
