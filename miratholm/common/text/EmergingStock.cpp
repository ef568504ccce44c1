#include "miratholm/common/text/EmergingStock.h"

#include <algorithm>
#include <cmath>

#include "clientlibs/goxStock/CStockKey.h"

namespace {
constexpr int kEmergingStock = 12;
}  // namespace

CString* FormatEmergingStockPrice(CString* out, CStockAttr* attr, int fieldId, double value) {
  out->Empty();
  if (attr && attr->GetSymbolType() == kEmergingStock) *out = attr->GetEMGStockFormat(fieldId, value);
  return out;
}

namespace {
bool IsQuantityField(int f) {
  return f == 13 || (f >= 22 && f <= 26) || (f >= 32 && f <= 36) || f == 51 || f == 52 || f == 72 || f == 74 ||
         f == 101 || f == 102 || f == 106 || f == 107 || f == 163 || (f >= 675 && f <= 679) || (f >= 685 && f <= 689);
}
// The value in thousandths, the rest cut off. A value that is a whole number of thousandths but
// lies just below it in binary (1.001 * 1000 is 1000.99999...) counts as that number.
double WholeThousandths(double value) {
  const double x = value * 1000.0;
  const double nearest = std::round(x);
  if (std::fabs(x - nearest) <= 1e-9 * std::max(1.0, std::fabs(x))) return nearest;
  return std::trunc(x);
}
CString Decimals(int n) {
  CString format;
  format.Format("%%.%df", n);
  return format;
}
}  // namespace

CString GetEmergingStockValueFormat(const int* symbolType, const int* kind, const int* fieldId, const double* value) {
  if (!symbolType || *symbolType != kEmergingStock) return CString();
  if (kind && *kind == 602) return Decimals(0);
  if (!fieldId) return CString();
  if (IsQuantityField(*fieldId)) {
    if (!value) return CString();
    // Only the first three decimals count: a share is a thousandth of a lot.
    return Decimals(std::fmod(WholeThousandths(*value), 1000.0) != 0 ? 3 : 0);
  }
  if (*fieldId == 180 || *fieldId == 181) return Decimals(2);
  return CString();
}

CString* GetEmergingStockUnitText(CString* out, CStockAttr* attr) {
  out->Empty();
  if (!attr || attr->GetSymbolType() != kEmergingStock) return out;
  *out = attr->GetEMGStockTitleUnit();
  return out;
}

int GetSymbolBasePrice(CStockKey* key) {
  if (!key) return static_cast<int>(0x80000000u);
  CString text;
  return static_cast<int>(key->GetFieldString(key->GetSymbolType() == kEmergingStock ? 176 : 128, text, 0));
}
