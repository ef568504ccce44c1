#include "miratholm/common/text/ValueValidity.h"

#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/global/SysParam.h"

BOOL IsSpecialQuoteState(int exchId, int symbolType, int status, BOOL showSimQuote, const char* simPriceText) {
  if (exchId != 1 || symbolType != 1) return FALSE;
  switch (status) {
    case '4': case '7': case '8': case '9': break;
    case '3': case '6':
      if (!showSimQuote) return FALSE;
      break;
    default: return FALSE;
  }
  // Field 467 reads "--" while no simulated price exists.
  return simPriceText && strcmp(simPriceText, "--") != 0;
}

BOOL IsSpecialQuoteSymbol(CStockKey* key) {
  if (!key) return FALSE;
  if (key->GetExchID() != 1 || key->GetSymbolType() != 1) return FALSE;
  const int status = static_cast<int>(key->GetField(5));
  const BOOL show = GetSysParam().GetShowSimQuote();
  // The status decides first, so the usual symbol costs no text of field 467.
  if (!IsSpecialQuoteState(1, 1, status, show, "")) return FALSE;
  CString text;
  key->GetFieldString(467, text, 0);
  return IsSpecialQuoteState(1, 1, status, show, text);
}
