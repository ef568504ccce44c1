/*
 * Turns raw quote values into the texts of cells, chart volumes and scale labels, with the rule
 * picked by symbol type, then often by subtype, field or size. Most rules first multiply the value
 * by the symbol's unit. FormatQuoteFieldValue can also hand back a number, which for most types it
 * reads from the text just written, so that it is rounded as the cell is. For scales,
 * FormatVolumeScaleValue leads to FormatSymbolScaleValue, which picks a divisor and passes on to
 * FormatScaledScaleValue or FormatScaleValue. Nothing is kept between calls.
 */
#include "miratholm/common/text/QuoteValueText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/text/LargeNumberText.h"
#include "miratholm/common/text/EmergingStock.h"

namespace {

// For types 2, 3 and 4 these fields show two decimals whatever reference and flag say.
bool InTenThousandGroup(int f) {
  switch (f) {
    case 40: case 41: case 42: case 43: case 72: case 74: case 97: case 98: case 163: return true;
    default: return false;
  }
}

// For type 12 these fields are divided by the unit; the others are multiplied by it.
bool InPerUnitGroup12(int f) {
  return (f >= 22 && f <= 26) || (f >= 32 && f <= 36) || f == 72 || f == 74 || f == 101 || f == 102 ||
         f == 106 || f == 107 || f == 163;
}

// The same fields as in InPerUnitGroup12 except 23 to 26 and 33 to 36, which for type 16 are not
// shown per unit.
bool InPerUnitGroup16(int f) {
  switch (f) {
    case 22: case 32: case 72: case 74: case 101: case 102: case 106: case 107: case 163: return true;
    default: return false;
  }
}

bool IsWholeUnitSubType15(int sub) { return sub == 1 || sub == 2 || sub == 101 || sub == 201; }
bool IsPerUnitSubType16(int sub) { return sub == 5 || (sub >= 501 && sub <= 505); }
// A unit of 0 would divide by zero, and the marker is no unit at all; callers show "--" for both.
bool IsInvalidUnit(int unit) { return unit == 0 || unit == kNoValue; }

// The attribute side of a symbol known only by its id. The quote library's static key has no
// attribute side of its own, so the emerging-stock formats are read from the symbol's table
// entry through the attributes.
class CSymbolAttr : public CStockAttr {
 public:
  explicit CSymbolAttr(const CString& symbolId) { m_sym = CHalpCore::Get().Find(symbolId.GetString()); }
};

double Parsed(const CString& text) { return ParseOwnNumber(text.GetString(), text.GetLength()); }

double ParsedKM(const CString& text) {
  double r = 0;
  ParseNumberKM(text, &r);
  return r;
}

// A number format of the quote library is applied only when it is one floating conversion with
// flags, width and precision and otherwise plain text, so that no format can read an argument
// it was not given.
bool IsSingleFloatFormat(const char* f) {
  int conversions = 0;
  for (const char* p = f; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    // "%%" prints a percent sign and takes no argument, so it does not count as a conversion.
    if (*p == '%') continue;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    // Also refuses a "*" width, length letters and a lone "%" at the end. In that last case p is
    // on the terminator, and returning here keeps the loop from stepping past it.
    if (!(*p == 'f' || *p == 'F' || *p == 'e' || *p == 'E' || *p == 'g' || *p == 'G')) return false;
    ++conversions;
  }
  // A format without a conversion, the empty one included, is refused too.
  return conversions == 1;
}

void ApplyNumberFormat(CString* out, const CString& format, double v) {
  if (!IsSingleFloatFormat(format)) {
    out->Empty();
    return;
  }
  char buf[400];
  int n = snprintf(buf, sizeof(buf), format.GetString(), v);
  if (n < 0) n = 0;
  // snprintf returns the length the full text would have had, so a longer text is cut to the 399
  // characters the buffer really holds.
  if (n >= static_cast<int>(sizeof(buf))) n = sizeof(buf) - 1;
  out->SetString(buf, n);
}

}  // namespace

// out can keep its old text: for a value outside the int range, and for some type 12 fields. The
// number handed back follows the text: type 3, field 40, value 12345 and unit 1 show "1.23" and
// give 12300.
void FormatQuoteFieldValue(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                           int fieldId, int reference, int unit, double* number, int flag) {
  // A raw value that is the marker, or that no int can hold, is not shown at all.
  const double t = std::trunc(value);
  // Written as a negated range so that NaN, which fails both comparisons, is dropped too. Neither
  // out nor number is touched then.
  if (!(t > -2147483648.0 && t <= 2147483647.0)) return;
  if (!out) return;
  const double v = unit * value;
  double r = 0;

  switch (symbolType) {
    case 2: case 3: case 4: {
      if (v == 0) {
        *out = "0";
        break;
      }
      // 1.005 is stored slightly below its decimal value and would print as 1.00; the added 1e-8
      // turns it into 1.01.
      const double x = v * 1e-4 + 1e-8;
      // The order of these tests matters: the field group comes first. For type 2 with flag set,
      // decimals then shrink as the number grows: 12.3 prints as 12, 0.5 as 0.50 and 0.05 as
      // 0.0500.
      if (InTenThousandGroup(fieldId)) AssignFixed(out, x, 2);
      else if (symbolType != 2 && fieldId == 51 && reference <= 120000) AssignFixed(out, x, 4);
      else if (symbolType != 2 || flag == 0) AssignFixed(out, x, 2);
      else if (std::fabs(x) >= 10) AssignFixed(out, x, 0);
      else if (std::fabs(x) >= 0.1) AssignFixed(out, x, 2);
      else AssignFixed(out, x, 4);
      r = Parsed(*out) * 1e4;
      break;
    }
    case 12: {
      // out is left as it is for these three fields, and number receives 0.
      if (fieldId == 13 || fieldId == 51 || fieldId == 52) break;
      if (InPerUnitGroup12(fieldId)) {
        if (IsInvalidUnit(unit)) {
          *out = "--";
          break;
        }
        // Uses the raw value, not v: 2500 with a unit of 1000 gives 2.5.
        const double y = value / unit;
        CStaticKey key(symbolId);
        CString text;
        if (key.GetFieldString(symbolId, 1, text, 0) != kNoValue) {
          // The library knows the format (whole lots, or three decimals for odd shares); where it
          // gives none the cell is left as it is.
          const CString format = CSymbolAttr(symbolId).GetEMGStockFormat(fieldId, y);
          // A zero skips the library's format and prints as a plain 0.
          if (!format.IsEmpty()) {
            if (y == 0) AssignFixed(out, y, 0);
            else ApplyNumberFormat(out, format, y);
          }
        }
        break;
      }
      AssignInt(out, TruncToInt(v));
      r = Parsed(*out);
      break;
    }
    case 15:
      // A raw marker was already turned away at the top, so this catches a product that lands on
      // it, such as value 1 with the marker as unit.
      if (v == kNoValueDouble) {
        *out = "--";
        r = kNoValueDouble;
      } else if (IsWholeUnitSubType15(subType)) {
        // Counts in hundred millions: v = 250000000 shows 2.5000, or 2.50 once reference times
        // unit reaches 1e9. That product is taken as a double because it can exceed an int.
        const double x = v * 1e-8;
        if (x == 0) *out = "0";
        else AssignFixed(out, x, static_cast<double>(reference) * unit >= 1e9 ? 2 : 4);
        r = Parsed(*out) * 1e8;
      } else {
        FormatNumberKMBT(v, out, 0);
        // Large values may carry a B or T here, which ParseNumberKM reads back as well as K and M.
        r = ParsedKM(*out);
      }
      break;
    case 16:
      if (v == kNoValueDouble) {
        *out = "--";
        r = kNoValueDouble;
      } else if (subType == 2) {
        FormatNumberKM(v, out, 0);
        r = ParsedKM(*out);
      } else if (subType == 1) {
        AssignInt(out, TruncToInt(v));
        r = Parsed(*out);
      } else if (IsPerUnitSubType16(subType) && InPerUnitGroup16(fieldId)) {
        if (IsInvalidUnit(unit)) {
          *out = "--";
        } else {
          // The division undoes the multiplication in v, so a raw 25000 shows as 25K whatever the
          // unit.
          FormatNumberKM(v / unit, out, 0);
          r = ParsedKM(*out);
        }
      } else {
        FormatNumberKM(v, out, 0);
        r = ParsedKM(*out);
      }
      break;
    case 17:
      if (v == kNoValueDouble) {
        *out = "--";
        r = kNoValueDouble;
      } else if (v == 0) {
        *out = "0";
      } else {
        AssignInt(out, TruncToInt(v));
        r = Parsed(*out);
      }
      break;
    case 31: case 32:
      if (v == kNoValueDouble) {
        *out = "--";
        r = kNoValueDouble;
      } else if (v < 0) {
        *out = "--";
      } else {
        // Whole millions without a suffix: 12700000 shows 13 and is read back as 13000000.
        AssignFixed(out, v * 1e-6, 0);
        r = Parsed(*out) * 1e6;
      }
      break;
    default:
      AssignInt(out, TruncToInt(v));
      r = Parsed(*out);
      break;
  }

  // The marker is handed over undivided so that the caller can still recognise it.
  if (number) {
    // The shown number goes back to the raw scale; a unit of 0 leaves it scaled.
    if (r != 0 && r != kNoValueDouble && unit != 0) r /= unit;
    *number = r;
  }
}

// Supplies field 13 of the key as the reference and field 128 as the unit. A NULL key leaves out
// and number as they were.
void FormatStockFieldValue(CStockKey* key, CString* out, double value, int fieldId, double* number, int flag) {
  if (!key) return;
  CString id;
  key->GetID(id, 0);
  FormatQuoteFieldValue(id, key->GetSymbolType(), key->GetSubType(), out, value, fieldId, key->GetField(13),
                        key->GetField(128), number, flag);
}

// Types 2, 3, 4 and 11 have a fixed base; the others use field 128, the same field
// FormatStockFieldValue passes as the unit.
int GetPriceBase(CStockKey* key) {
  if (!key) return kNoValue;
  switch (key->GetSymbolType()) {
    case 2: case 3: case 4: case 11: return 10000;
    default: return key->GetField(128);
  }
}

// Follows FormatQuoteFieldValue by type but mostly with more decimals, with no range check on the
// raw value and no number handed back. Type 12 has no case here and takes the default.
void FormatChartVolumeValue(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                            int fieldId, int reference, int unit) {
  if (!out) return;
  const double v = unit * value;
  switch (symbolType) {
    case 2: case 3: case 4: {
      if (v == 0) {
        *out = "0";
        return;
      }
      const double x = v * 1e-4 + 1e-8;
      switch (fieldId) {
        // Unlike InTenThousandGroup this list lacks field 163, which therefore gets three
        // decimals.
        case 72: case 74: case 40: case 41: case 42: case 43: case 97: case 98:
          AssignFixed(out, x, 2);
          return;
        default: break;
      }
      // The limit for field 51 is 30000 here, against 120000 in FormatQuoteFieldValue.
      if (symbolType != 2 && fieldId == 51 && reference <= 30000) AssignFixed(out, x, 5);
      else AssignFixed(out, x, 3);
      return;
    }
    case 15:
      if (v == kNoValueDouble) {
        *out = "--";
      } else if (IsWholeUnitSubType15(subType)) {
        const double x = (v + 1) * 1e-8;
        if (x == 0) *out = "0.0";
        else AssignFixed(out, x, static_cast<double>(reference) * unit >= 1e9 ? 3 : 4);
      } else {
        // No B or T suffix on this path: 2.5e9 shows 2500M here and 2.50B in the quote cell.
        FormatNumberKM(v, out, 0);
      }
      return;
    case 16:
      if (v == kNoValueDouble) *out = "--";
      else if (subType == 1) AssignFixed(out, v, 1);
      else FormatNumberKM(v, out, 0);
      return;
    case 17:
      if (v == kNoValueDouble) *out = "--";
      else if (v == 0) *out = "0";
      else AssignFixed(out, v, 1);
      return;
    case 31: case 32:
      if (v == kNoValueDouble || v < 0) *out = "--";
      else AssignFixed(out, v * 1e-6, 0);
      return;
    default:
      AssignFixed(out, v, 1);
      return;
  }
}

// With a divisor above 1, ref sets the decimals so that labels match its precision. For ref 12500
// and divisor 1e4, 1.25 gives two decimals: 25000 becomes 2.50 and 12345 is cut, not rounded, to
// 1.23. A whole label such as 30000 stays 3, because TruncateDecimals does not touch a text
// without a point.
void FormatScaledScaleValue(CStockAttr* attr, double v, double divisor, double* ref, double* hi, double* lo,
                            CString* out, BOOL extraDecimal, BOOL noSuffix) {
  if (!out) return;
  const double scaled = v / divisor;
  if (ref) {
    const double r = *ref / divisor;
    CString refText;
    // Trimming the six-decimal text leaves just the decimals ref really uses, for CountDecimals to
    // count.
    AssignFixed(&refText, r, 6);
    TrimTrailingZeros(refText);
    int n = CountDecimals(refText) + (extraDecimal ? 1 : 0);
    if (divisor > 1) {
      if (n > 0) {
        AssignFixed(out, scaled, 6);
        TrimTrailingZeros(*out);
        TruncateDecimals(*out, n);
      } else {
        AssignFixed(out, scaled, 0);
      }
    } else {
      double zero = 0;  // lo does not count here
      FormatScaleValue(scaled, r, out, nullptr, hi, &zero, extraDecimal, noSuffix);
    }
    return;
  }
  // Without ref the value itself decides: a number that is whole to six decimals prints without a
  // point, and any other is rounded to two.
  AssignFixed(out, scaled, 6);
  TrimTrailingZeros(*out);
  if (out->Find('.') > 0) AssignFixed(out, scaled + 1e-8, 2);
}

void FormatSymbolScaleValue(CStockAttr* attr, double v, double* hi, double* lo, double* ref, CString* out,
                            BOOL extraDecimal, BOOL noSuffix) {
  if (!attr || !out) return;
  // A missing hi counts as 0 and so stays under the limits below that would choose a larger
  // divisor.
  double hiV = hi ? *hi : 0, loV = lo ? *lo : 0;
  const double refV = ref ? *ref : 0;
  const int type = attr->GetSymbolType();
  const int sub = attr->GetSubType();
  switch (type) {
    case 12: {
      if (v == 0) {
        *out = "0";
        return;
      }
      CString format;
      FormatEmergingStockPrice(&format, attr, 51, v);
      // The text from FormatEmergingStockPrice serves as a format here; if it is not a single
      // floating conversion, the label comes out empty.
      ApplyNumberFormat(out, format, v);
      return;
    }
    case 2: case 3: case 4: case 11:
      if (hiV >= 1e4) FormatScaledScaleValue(attr, v, 1e4, ref, &hiV, &loV, out, extraDecimal, noSuffix);
      else FormatScaleValue(v, refV, out, nullptr, &hiV, &loV, extraDecimal, noSuffix);
      return;
    case 17:
      if (hiV >= 1) FormatScaledScaleValue(attr, v, 1, ref, &hiV, &loV, out, extraDecimal, noSuffix);
      else if (sub == 1) FormatScaledScaleValue(attr, v, 1e4, ref, nullptr, nullptr, out, extraDecimal, noSuffix);
      else FormatScaleValue(v, refV, out, nullptr, &hiV, &loV, extraDecimal, noSuffix);
      return;
    case 15:
      if (IsWholeUnitSubType15(sub)) {
        // A hi of exactly 1e8 still uses 1e4. Both divisors are above 1, and on that path hi and
        // lo are not read, so none are passed.
        FormatScaledScaleValue(attr, v, hiV > 1e8 ? 1e8 : 1e4, ref, nullptr, nullptr, out, extraDecimal, noSuffix);
        return;
      }
      // The caller's noSuffix is not passed on here, nor for type 16; the suffix depends on hi, lo
      // and ref alone.
      FormatScaleValue(v, refV, out, nullptr, &hiV, &loV, extraDecimal, FALSE);
      return;
    case 16:
      FormatScaleValue(v, refV, out, nullptr, &hiV, &loV, extraDecimal, FALSE);
      return;
    default:
      FormatScaleValue(v, refV, out, nullptr, &hiV, &loV, extraDecimal, noSuffix);
      return;
  }
}

void FormatVolumeScaleValue(CStockAttr* attr, double v, double ref, int unit, CString* out) {
  if (!attr || !out) return;
  const double scaled = unit * v;
  double r = unit * ref;
  const int type = attr->GetSymbolType();
  const int sub = attr->GetSubType();
  if ((type == 15 && !IsWholeUnitSubType15(sub)) || (type == 16 && sub != 1)) {
    FormatNumberKM(scaled, out, 0);
    return;
  }
  // The scaled reference goes in as hi, where it picks the divisor, and ref stays NULL. For type
  // 2, v = 50, unit 1000 and ref 100 give 50000 against 100000, so the label is 5.
  FormatSymbolScaleValue(attr, scaled, &r, nullptr, nullptr, out, 0, 0);
}

// Emptying out first means that a type or subtype without a case gives no unit text.
void GetVolumeUnitText(CStockAttr* attr, CString& out) {
  out.Empty();
  if (!attr) return;
  const int sub = attr->GetSubType();
  switch (attr->GetSymbolType()) {
    case 1: out.LoadString(41059); break;
    case 2: case 3: case 4: out.LoadString(41062); break;
    case 6: case 9: case 13: out.LoadString(41061); break;
    case 11: out.LoadString(41167); break;
    case 12: GetEmergingStockUnitText(&out, attr); break;
    case 15:
      if (IsWholeUnitSubType15(sub)) out.LoadString(41062);
      break;
    case 16:
      if (sub == 1) out.LoadString(41170);
      break;
    default: break;
  }
}

// Here the value picks the unit for types 2, 3, 4 and 11 and for subtypes 1 and 2 of type 15.
// Subtypes 101 and 201, which GetVolumeUnitText covers, get no text.
void GetVolumeUnitTextByValue(CStockAttr* attr, double value, CString& out) {
  out.Empty();
  if (!attr) return;
  const int sub = attr->GetSubType();
  switch (attr->GetSymbolType()) {
    case 1: out.LoadString(41059); break;
    case 2: case 3: case 4: case 11: out.LoadString(value >= 10000 ? 41062 : 41167); break;
    case 6: case 9: case 10: case 13: out.LoadString(41061); break;
    case 12: GetEmergingStockUnitText(&out, attr); break;
    case 15:
      // The limit is exclusive here but inclusive for types 2, 3, 4 and 11, so exactly 10000 gives
      // 41167 here and 41062 there.
      if (sub == 1 || sub == 2) out.LoadString(value > 10000 ? 41062 : 41167);
      break;
    case 16:
      if (sub == 1) out.LoadString(41170);
      break;
    default: break;
  }
}
