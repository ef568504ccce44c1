#include "miratholm/common/text/EmergingStock.h"

#include "clientlibs/goxStock/CStockKey.h"

namespace {
constexpr int kEmergingStock = 12;
constexpr UINT kUnitLots = 41059;    // board lots
constexpr UINT kUnitShares = 41170;  // shares
}  // namespace

CString* FormatEmergingStockPrice(CString* out, CStockAttr* attr, int fieldId, double value) {
  out->Empty();
  if (attr && attr->GetSymbolType() == kEmergingStock) *out = attr->GetEMGStockFormat(fieldId, value);
  return out;
}

CString* GetEmergingStockUnitText(CString* out, CStockAttr* attr) {
  out->Empty();
  if (!attr || attr->GetSymbolType() != kEmergingStock) return out;
  // The quote library gives no unit title of its own: the unit follows the symbol's trading
  // unit (field 13), board lots when it trades in more than single shares.
  const int lot = attr->GetFieldValue(13);
  out->LoadString(lot > 1 ? kUnitLots : kUnitShares);
  return out;
}

int GetSymbolBasePrice(CStockKey* key) {
  if (!key) return static_cast<int>(0x80000000u);
  CString text;
  return static_cast<int>(key->GetFieldString(key->GetSymbolType() == kEmergingStock ? 176 : 128, text, 0));
}
