/*
 * Turns prices into the symbol's own text and tells limit prices by comparing such texts. The
 * limit comes from the key's quote or the symbol table and is formatted the same way as the price
 * tested, so differences below the shown decimals do not matter.
 */
#include "miratholm/trade/reports/ReportPrices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"

CString FormatAttrPrice(double value, const CStockAttr* attr, const char* format) {
  CString text;
  if (attr == nullptr) {
    text.Format(format != nullptr ? format : "%.2f", value);
    return text;
  }
  const int d = std::clamp(attr->GetDecimalPt(), 0, 9);
  long long scaled = 0;
  if (value != 0) {
    const double sign = value < 0 ? -1.0 : 1.0;
    // Half a unit of the last decimal is added away from zero before truncating: with 2 decimals
    // 12.346 becomes (12.346 + 0.005) * 100 = 1235.1, so 1235, and -12.346 gives -1235.
    const double rounded = (value + sign * 5.0 / std::pow(10.0, d + 1)) * std::pow(10.0, d);
    // The clamp keeps the later cast to int in range.
    scaled = static_cast<long long>(std::trunc(std::clamp(rounded, -2147483647.0, 2147483647.0)));
  }
  attr->GetPriceString(static_cast<int>(scaled), text);
  return text;
}

namespace {

// A limit price as a number: from the key's quote (field 10 up, 11 down), else the symbol
// table's (170 up, 171 down); 0 when neither has a non-zero one.
double LimitPrice(const CString& code, const CStockKey* key, BOOL up) {
  if (key != nullptr && key->IsQuoteValid()) {
    CString text;
    key->GetFieldString(up ? 10 : 11, text);
    text.Trim();
    if (!text.IsEmpty() && text != "--") {
      char* end = nullptr;
      const double v = std::strtod(text.GetString(), &end);
      // A quote that is unreadable or 0 falls through to the symbol table.
      if (end != text.GetString() && v != 0) return v;
    }
  }
  CSymbolTableMgr* table = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
  if (table == nullptr) return 0;
  CString text;
  table->LookUpSymbolGetString(up ? 170 : 171, code.GetString(), "", text);
  text.Trim();
  char* end = nullptr;
  const double v = text.IsEmpty() ? 0 : std::strtod(text.GetString(), &end);
  return end != text.GetString() ? v : 0;
}

BOOL IsLimitPrice(const CString& code, double price, const CStockKey* key, BOOL up) {
  const double limit = LimitPrice(code, key, up);
  // 0 stands for no limit; without this test a price of 0 would match it.
  if (limit == 0) return FALSE;
  const CStockAttr* attr = key;
  return FormatAttrPrice(limit, attr, "%.2f") == FormatAttrPrice(price, attr, "%.2f");
}

}  // namespace

BOOL IsUpLimitPrice(const CString& code, double price, const CStockKey* key) { return IsLimitPrice(code, price, key, TRUE); }
BOOL IsDownLimitPrice(const CString& code, double price, const CStockKey* key) { return IsLimitPrice(code, price, key, FALSE); }
