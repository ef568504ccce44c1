/*
 * Builds the quote table beside a tick chart from a stock key: which fields appear, their labels,
 * and the text, value, colours and marks of their cells. The symbol type is reduced to a kind, the
 * kind selects the field lists, and each field id from those lists can then be passed to the label
 * and cell functions. The cell function reads the key anew on each call and sends prices through
 * ApplyPriceRule and volumes mostly through VolumeText. Separate helpers share out column widths,
 * find the largest level volume and choose the decimals of index prices.
 */
#include "miratholm/tick/TickQuoteFields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/LargeNumber.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"

namespace {

// Narrowing to int first lets the comparison hold where long is wider than int.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The table rows: the upper list and the lower list of a symbol type.
TickQuoteLists TableRow(int type) {
  // The numbers are field ids in row order. A new one also needs a label in LabelId or
  // TickQuoteFieldLabel and a branch in TickQuoteFieldCell, or its label or cell stays empty. A
  // type without an entry gets two empty lists.
  switch (type) {
    case 1: return {{48, 78, 79, 8, 9, 77, 225, 14, 96, 47, 51, 52, 13, 6, 7, 158, 15, 206}, {}};
    case 2:
      return {{48, 78, 79, 8, 9, 77, 96, 47, 51, 52, 13, 6, 7, 217}, {56, 57, 58, 40, 42, 115, 97, 14, 15, 117, 118, 1000}};
    case 3: case 4:
      return {{48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {54, 55, 58, 56, 57, 59, 14, 15, 65, 61, 62, 60}};
    case 6: return {{48, 78, 79, 217, 8, 9, 77, 40, 41, 117, 47, 51, 52, 13, 37, 6, 7, 42, 43, 118}, {}};
    case 7: case 10: case 14: return {{48, 78, 79, 8, 47, 6, 7, 9}, {}};
    case 8: return {{48, 78, 79, 217, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7}, {}};
    case 9: return {{48, 78, 79, 114, 8, 9, 77, 40, 41, 117, 47, 51, 52, 13, 37, 6, 7, 42, 43, 118}, {}};
    case 11:
      return {{48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {54, 55, 58, 56, 57, 40, 14, 15, 65, 61, 62, 42}};
    case 12: case 15: case 26: case 27: return {{48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {}};
    case 13: return {{48, 49, 78, 79, 217, 8, 9, 77, 47, 50, 51, 52, 13, 37, 6, 7}, {}};
    case 16: return {{48, 78, 79, 8, 9, 77, 22, 47, 51, 52, 13, 6, 7, 32}, {17, 22, 27, 32}};
    case 17: return {{48, 49, 78, 79, 104, 8, 9, 77, 47, 50, 99, 51, 52, 13, 6, 7}, {}};
    case 18: return {{48, 49, 78, 79, 217, 8, 9, 77, 22, 47, 50, 51, 52, 13, 37, 6, 7, 32}, {}};
    case 19: return {{48, 78, 79, 8, 9, 47, 6, 7}, {}};
    default: return {};
  }
}

// Holds the labels that do not depend on the symbol type; the dependent ones are settled in
// TickQuoteFieldLabel before it asks here. 0 means no label and becomes an empty string there.
UINT LabelId(int f) {
  switch (f) {
    case 6: return 40008;
    case 7: return 40010;
    case 8: return 40004;
    case 9: return 40005;
    case 13: return 40007;
    case 14: return 40012;
    case 15: return 40014;
    case 17: case 49: return 39007;
    case 22: return 39011;
    case 27: case 50: return 39008;
    case 32: return 39012;
    case 37: return 40009;
    case 41: return 40027;
    case 43: return 40028;
    case 47: return kStrTickQuoteTime;
    case 51: return 39005;
    case 52: return 39006;
    case 54: return 40011;
    case 55: return 40013;
    case 58: return 40015;
    case 59: return 40021;
    case 60: return 40023;
    case 61: return 40018;
    case 62: return 40020;
    case 65: return 40016;
    case 66: return 40003;
    case 77: return 40006;
    case 78: return 40001;
    case 79: return 40002;
    case 96: return 39130;
    case 97: return 39129;
    case 99: return 39017;
    case 104: return 40036;
    case 114: return kStrTickQuoteMoneyness;
    case 115: return 40053;
    case 117: return 40029;
    case 118: return 40030;
    case 119: return 40044;
    case 130: return 40047;
    case 158: return 40052;
    case 186: return 40048;
    case 206: return 40059;
    case 217: return 40050;
    case 225: return 40051;
    default: return 0;
  }
}

bool IsPriceField(int f) {
  return (f >= 6 && f <= 9) || (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || f == 49 || f == 50 || f == 77 ||
         f == 104;
}
bool IsVolumeLevel(int f) { return (f >= 22 && f <= 26) || (f >= 32 && f <= 36) || f == 194 || f == 196; }

// The price rule: the special price, "--", the limit highlights, rise and fall against the
// reference.
void ApplyPriceRule(CStockKey* key, int f, int v, TickQuoteCell* c) {
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  // Tested before the validity check, so that the text read for this value cannot be replaced by
  // "--". Only these four fields may carry it; elsewhere the value is judged like any other price.
  if ((f == 17 || f == 27 || f == 49 || f == 50) && v == kTickQuoteSpecialPrice) {
    c->color = kTqNeutral;
    return;
  }
  if (!IsValidPrice(v, type, sub)) {
    c->text = "--";
    c->color = kTqFlat;
    return;
  }
  const int up = static_cast<int>(key->GetField(10)), down = static_cast<int>(key->GetField(11));
  // A limit hit outranks rise and fall and is the only case that sets a background. A missing
  // limit is skipped, and without a reference the price stays flat.
  if (!Missing(up) && v == up) {
    c->back = kTqUpLimitBack;
    c->color = kTqUpLimitText;
  } else if (!Missing(down) && v == down) {
    c->back = kTqDownLimitBack;
    c->color = kTqDownLimitText;
  } else {
    const int r = static_cast<int>(key->GetField(6));
    c->color = Missing(r) || v == r ? kTqFlat : v > r ? kTqUp : kTqDown;
  }
}

// Translates the id for special symbols only. Callers go on branching on the untranslated f and
// use the result just for reading the key.
int FieldOf(CStockKey* key, int f) { return IsSpecialQuoteSymbol(key) ? FieldIdFromCode(f) : f; }

// Leaves the caller's text standing when the formatter yields nothing, so out should already hold
// the library's text.
void VolumeText(CStockKey* key, int f, int v, CString* out) {
  if (Missing(v)) {
    *out = "--";
    return;
  }
  CString t;
  FormatStockFieldValue(key, &t, static_cast<double>(v), f, nullptr, 0);
  if (!t.IsEmpty()) *out = t;
}

}  // namespace

// The types let through, 1 to 4, 6 to 19, 26 and 27, are exactly those to which TickQuoteKind
// gives a kind other than 0. Keep the two in step when adding a type.
bool IsTickQuoteRefused(int t) { return t == 5 || (t >= 20 && t <= 25) || t >= 28 || t < 1; }

int TickQuoteKind(int t, int sub) {
  if (t < 1 || t > 27) return 0;
  switch (t) {
    case 1: case 6: case 9: return 4;
    case 12: return 5;
    case 13: return 2;
    // Type 15 is the one type whose kind depends on the subtype: 1 and 2 get the two-list layout
    // borrowed from type 4, the others the single list of type 15.
    case 15: return sub == 1 || sub == 2 ? 3 : 1;
    case 2: case 3: case 4: case 11: return 3;
    case 16: return 6;
    case 27: return 7;
    case 7: case 8: case 10: case 14: case 17: case 18: case 19: case 26: return 1;
    default: return 0;
  }
}

TickQuoteLists TickQuoteLayout(int t, int sub) {
  switch (TickQuoteKind(t, sub)) {
    case 4:
      if (t == 1) return TableRow(1);
      // Types 6 and 9 take their lists here, without the fields 40 to 43, 117 and 118 that their
      // TableRow entries contain.
      if (t == 6) return {{48, 78, 79, 217, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7}, {}};
      return {{48, 78, 79, 114, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7}, {}};
    case 3: return t == 15 ? TableRow(4) : TableRow(t);
    case 1: case 2: case 5: case 7: return TableRow(t);
    case 6: return TableRow(16);
    default: return {};
  }
}

CString TickQuoteFieldLabel(int f, int t) {
  switch (f) {
    case 40: case 72:
      return Load(t == 4 ? 40022 : t == 6 || t == 9 ? 40040 : t == 11 ? 39011 : 39127);
    case 42: case 74:
      return Load(t == 4 ? 40024 : t == 6 || t == 9 ? 40041 : t == 11 ? 39012 : 39128);
    case 48: return Load(t == 2 || t == 3 || t == 4 || t == 8 || t == 11 ? 39004 : 39001);
    // Type 2 shows two figures in this row, so two labels are joined in the same order as the cell
    // joins its figures.
    case 56: return t == 2 ? Load(40045) + "/" + Load(40021) : Load(40017);
    case 57: return t == 2 ? Load(40046) + "/" + Load(40023) : Load(40019);
    case 1000: return t == 2 ? Load(39011) + "/" + Load(39012) : CString();
    default: {
      const UINT id = LabelId(f);
      return id ? Load(id) : CString();
    }
  }
}

CString TickQuoteFourDecimals(int v) {
  if (Missing(v)) return Load(kStrTickQuoteNoFigure);
  char buf[48];
  // The value counts ten-thousandths, and larger figures get fewer decimals: 999 reads 0.0999,
  // 12345 reads 1.23 and 123456 reads 12. Negative values fall to the four-decimal form whatever
  // their size.
  const double d = v * 0.0001;
  std::snprintf(buf, sizeof(buf), v >= 100000 ? "%.0f" : v >= 1000 ? "%.2f" : "%.4f", d);
  return buf;
}

TickQuoteCell TickQuoteFieldCell(CStockKey* key, int f) {
  TickQuoteCell c;
  if (!key) return c;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  // Both references alias the cell, so reading a field into text and v already fills the result
  // that is returned.
  CString& text = c.text;
  int& v = c.value;
  if (f == 48) {
    const int id = type == 17 ? 49 : FieldOf(key, 48);
    v = static_cast<int>(key->GetFieldString(id, text));
    if (!IsValidPrice(v, type, sub) || v == 0) text = "--";
    // A cell has room for one mark, so the order of the tests is the priority: the state of the
    // data first, then the status in field 5, and last the comparison with field 82. Without a
    // price there is no mark.
    if (!Missing(v) && v != 0) {
      CString status;
      key->GetFieldString(5, status);
      // While the market trades, data that is not live says so first: end of day, delayed, or a
      // Taiwan market closed before its quote shows the close.
      const int exch = key->GetExchID(), market = static_cast<int>(key->GetField(SF_MARKETSTATE));
      const BOOL trading = CExchAuthUtil::IsInTradingTime(static_cast<int>(key->GetField(SF_STATE)));
      if (trading && CExchAuthUtil::IsEOD(exch, market)) c.mark = "e", c.markColor = 546;
      else if (trading && CExchAuthUtil::IsDelay(exch, market).first) c.mark = "d", c.markColor = 545;
      else if (trading && CExchAuthUtil::IsTWClose(exch, market)) c.mark = "c", c.markColor = 547;
      else if (status == "1") c.mark = "s", c.markColor = kTqFlat;
      else if (status == "2") c.mark = "!", c.markColor = 447;
      else if (status == "4" || IsSpecialQuoteSymbol(key)) c.mark = "*", c.markColor = 451;
      else if (status == "5") c.mark = "#", c.markColor = 451;
      else {
        // The arrow tells how the price stands to field 82: a price of 105 against 100 gives "^",
        // 95 gives "v".
        const int cmp = static_cast<int>(key->GetField(82));
        if (!Missing(cmp) && cmp != 0) {
          c.mark = cmp < v ? "^" : cmp == v ? "=" : "v";
          c.markColor = cmp < v ? kTqUp : cmp == v ? kTqFlat : kTqDown;
        }
      }
    }
    ApplyPriceRule(key, 48, v, &c);
    return c;
  }
  if (IsPriceField(f)) {
    if (f == 104) {
      v = static_cast<int>(key->GetFieldString(104, text));
      const int cmp = static_cast<int>(key->GetField(82));
      if (Missing(cmp) || cmp == 0) {
        text = "--";
        c.color = kTqFlat;
      } else {
        // The colour comes from field 82 but the text from field 104. The rule may overwrite the
        // text with "--" when 82 is not a valid price, so the text is put back.
        CString keep = text;
        ApplyPriceRule(key, 104, cmp, &c);
        text = keep;
      }
      return c;
    }
    v = static_cast<int>(key->GetFieldString(f, text));
    if (!IsValidPrice(v, type, sub)) text = "--";
    // This is the reference ApplyPriceRule compares against, so it stays flat and skips the limit
    // highlights.
    if (f == 6) {
      c.color = kTqFlat;
      return c;
    }
    ApplyPriceRule(key, f, v, &c);
    return c;
  }
  if (IsVolumeLevel(f)) {
    v = static_cast<int>(key->GetFieldString(f, text));
    c.color = kTqFlat;
    if (type == 12 || (type == 16 && key->GetExchID() == 12)) {
      // These books count lots: shown as shares by the symbol's base, as the library's text
      // while the base is unknown.
      const int base = GetSymbolBasePrice(key);
      // A text of "3" with a base of 1000 is formatted as 3000. The value in the cell stays the
      // unscaled count.
      if (Missing(v)) {
        text = "--";
      } else if (!Missing(base)) {
        CString id, out = text;
        key->GetID(id);
        FormatQuoteFieldValue(id, type, sub, &out, std::atof(text.GetString()) * base, f,
                              static_cast<int>(key->GetField(13)), base, nullptr, 0);
        text = out;
      }
      return c;
    }
    VolumeText(key, f, v, &text);
    return c;
  }
  switch (f) {
    case 13: case 51: case 52: {
      const int id = FieldOf(key, f);
      v = static_cast<int>(key->GetFieldString(id, text));
      if (type != 12) VolumeText(key, id, v, &text);
      if (f == 51) {
        // These types are coloured by the last two ticks: field 48 at n - 1 against n - 2, which
        // needs at least two ticks. The others take the colour from field 53, where "1" means down
        // and "2" up.
        if (type == 2 || type == 3 || type == 4 || type == 11) {
          const int n = key->GetTickCurrentIndex(1);
          if (n >= 2) {
            const long a = key->GetTickField(1, n - 1, 48), b = key->GetTickField(1, n - 2, 48);
            c.color = a > b ? kTqUp : a < b ? kTqDown : kTqFlat;
          } else {
            c.color = kTqLabel;
          }
        } else {
          CString side;
          key->GetFieldString(FieldOf(key, 53), side);
          c.color = side == "1" ? kTqDown : side == "2" ? kTqUp : kTqFlat;
        }
      }
      return c;
    }
    case 14: case 15: case 61: case 62: case 65:
      v = static_cast<int>(key->GetFieldString(f, text));
      VolumeText(key, f, v, &text);
      c.color = Missing(v) ? kTqLabel : f == 14 || f == 62 ? kTqDown : kTqUp;
      // Comes after the general choice on purpose: 65 stays flat even when its value is missing.
      if (f == 65) c.color = kTqFlat;
      return c;
    case 40: case 42: case 96: case 97:
      v = static_cast<int>(key->GetFieldString(f, text));
      if (Missing(v)) text = "--";
      else if (type == 2) text = TickQuoteFourDecimals(v);
      // Status "1" hides this figure for type 2 even when a value was read; the value itself stays
      // in the cell.
      if (type == 2 && f == 96) {
        CString status;
        key->GetFieldString(5, status);
        if (status == "1") text = "--";
      }
      if (f == 40) c.color = Missing(v) ? kTqLabel : kTqUp;
      if (f == 42) c.color = Missing(v) ? kTqLabel : kTqDown;
      return c;
    case 47:
      v = static_cast<int>(key->GetFieldString(FieldOf(key, 47), text));
      {
        CString status;
        key->GetFieldString(5, status);
        // Without any tick the time is withheld, except under status "4" or "5" and for special
        // symbols, which may show one regardless.
        if (key->GetTickCurrentIndex(1) <= 0 && status != "4" && status != "5" && !IsSpecialQuoteSymbol(key))
          text = "--";
      }
      return c;
    case 78:
      v = static_cast<int>(key->GetFieldString(FieldOf(key, 78), text, 1));
      if (Missing(v)) text = "--";
      c.color = Missing(v) || v == 0 ? kTqFlat : v > 0 ? kTqUp : kTqDown;
      c.triangle = Missing(v) || v == 0 ? 0 : v > 0 ? 1 : -1;
      return c;
    case 79:
      v = static_cast<int>(key->GetFieldString(FieldOf(key, 79), text));
      if (Missing(v)) text = "--";
      {
        // The colour follows the sign of field 78, not of this field's own value, so the two rows
        // agree.
        const int ch = static_cast<int>(key->GetField(FieldOf(key, 78)));
        c.color = Missing(ch) || ch == 0 ? kTqFlat : ch > 0 ? kTqUp : kTqDown;
      }
      return c;
    case 106: case 107:
      v = static_cast<int>(key->GetFieldString(f, text));
      // Missing and zero both read "(0)" once the brackets are added.
      if (Missing(v) || v == 0) text = "0";
      else if (type != 12) VolumeText(key, f, v, &text);
      c.color = type == 12 ? kTqLabel : kTqFlat;
      if (!text.IsEmpty()) text = "(" + text + ")";
      return c;
    case 115: {
      const long a = key->GetField(40), b = key->GetField(42);
      if (Missing(a) && Missing(b)) {
        text = Load(kStrTickQuoteNoFigure);
        return c;
      }
      // One missing side counts as 0; only when both are missing is there no figure.
      const long d = (Missing(a) ? 0 : a) - (Missing(b) ? 0 : b);
      // An index counts its orders in ten thousands, as its order rows show them: the whole
      // ten thousands of the difference.
      const long shown = type == 2 ? std::atol(TickQuoteFourDecimals(static_cast<int>(d)).GetString()) : d;
      char buf[32];
      std::snprintf(buf, sizeof(buf), "%ld", shown);
      text = buf;
      v = static_cast<int>(d);
      c.color = d > 0 ? kTqUp : d < 0 ? kTqDown : kTqFlat;
      return c;
    }
    case 158: {
      double value = 0;
      if (key->GetStockValue(value)) {
        if (CStockKey::IsShowStockValueFieldAsVol(type)) FormatStockFieldValue(key, &text, value, 158, nullptr, 0);
        else FormatLargeNumber(value, &text, TRUE);
      }
      return c;
    }
    case 66: case 217: {
      // The missing value arrives as a double here and is turned into the common marker before the
      // cast, which drops decimals that the text keeps.
      const double d = key->GetDoubleFieldString(f, text);
      v = d == -2147483648.0 ? kTickQuoteNoValue : static_cast<int>(d);
      return c;
    }
    case 99:
      key->GetFieldString(f, text);
      v = kTickQuoteNoValue;
      return c;
    case 225:
      // The row is labelled as the day's range against the reference; the quote library's field
      // 225 is the day's average price, which the table shows in its own row (77) already.
      v = static_cast<int>(key->GetFieldString(199, text));
      if (Missing(v)) text = "--";
      return c;
    case 56: case 57:
      if (type == 2) {
        // The rows read as their labels: the advancing (declining) issues and, after "/", those
        // at the limit.
        CString limit;
        // Field 56 pairs with 59 and 57 with 60: 320 and 12 read "320/12". The stored value and
        // the missing test belong to the second figure, and text is filled only afterwards because
        // the "/" part is appended to it.
        key->GetFieldString(f + 3, limit);
        v = static_cast<int>(key->GetField(f + 3));
        key->GetFieldString(f, text);
        text += "/" + limit;
        c.color = Missing(v) ? kTqLabel : f == 56 ? kTqUp : kTqDown;
        return c;
      }
      [[fallthrough]];
    case 73: case 75:
      v = static_cast<int>(key->GetFieldString(f, text));
      VolumeText(key, f, v, &text);
      return c;
    case 186:
      // A symbol without a lot size of its own trades in its decimal base.
      v = static_cast<int>(key->GetFieldString(186, text));
      // Only the text is replaced; the value remains 0.
      if (v == 0) key->GetFieldString(128, text);
      if (Missing(v) && text.IsEmpty()) text = "--";
      return c;
    case 37: case 41: case 43: case 54: case 55: case 58: case 59: case 60: case 72: case 74:
    case 114: case 117: case 118: case 119: case 130: case 206: case 381:
      v = static_cast<int>(key->GetFieldString(f, text));
      // A text the library supplied is kept even when the number is missing, so only an empty one
      // becomes "--".
      if (Missing(v) && text.IsEmpty()) text = "--";
      if (f == 41 || f == 55 || f == 56 || f == 59 || f == 72 || f == 117) c.color = Missing(v) ? kTqLabel : kTqUp;
      if (f == 43 || f == 54 || f == 57 || f == 60 || f == 74 || f == 118) c.color = Missing(v) ? kTqLabel : kTqDown;
      return c;
    // Field 1000 of type 2 ends here: it has a label, but its cell stays empty.
    default:
      return c;
  }
}

// Columns wider than an equal share keep their width and leave the pool, and the rest share what
// remains until all of them fit. For 100 and widths 50, 10, 10, 10 the first share is 25; 50 is
// kept and the others get 50 / 3 = 16, leaving 2 pixels over. The widths are written only on
// success, so FALSE leaves them as they were.
BOOL TickFitColumnWidths(int total, int* widths, int count) {
  if (!widths || count <= 0) return FALSE;
  std::vector<int> open;
  for (int i = 0; i < count; ++i) open.push_back(i);
  int left = total;
  while (!open.empty()) {
    const int share = left / static_cast<int>(open.size());
    std::vector<int> narrow;
    for (int i : open) {
      if (widths[i] > share) left -= widths[i];
      else narrow.push_back(i);
    }
    // With every open column wider than its share the total is too small.
    if (narrow.empty()) return FALSE;
    if (narrow.size() == open.size()) {
      for (int i : narrow) widths[i] = share;
      return TRUE;
    }
    open = std::move(narrow);
  }
  return FALSE;
}

// w must hold four widths, with three gaps between them. At width 400, gap 10 and widths 50, 60,
// 70, 80, all four become 80 and the gap (400 - 320) / 3 = 26. At 340 four columns of 80 no longer
// fit beside the gaps, so fit shares out 310 and the gap stays.
void TickDistributeWidths(int width, int* gap, int* w, const std::function<BOOL(int total, int* widths, int count)>& fit) {
  int sum = 0, widest = 0;
  for (int i = 0; i < 4; ++i) {
    sum += w[i];
    widest = std::max(widest, w[i]);
  }
  if (sum + 3 * *gap >= width) return;
  if (width < 3 * *gap + 4 * widest) {
    fit(width - 3 * *gap, w, 4);
    return;
  }
  for (int i = 0; i < 4; ++i) w[i] = widest;
  *gap = (width - 4 * widest) / 3;
}

int TickBestBuySellKind(int t) {
  switch (t) {
    case 1: case 6: case 9: case 12: return 1;
    case 16: return 2;
    default: return 0;
  }
}

int TickLargestLevelVolume(CStockKey* key) {
  int best = 0;
  if (!key) return 0;
  for (int f = 22; f <= 36; ++f) {
    // Skips the ids between the two groups of five levels. Missing levels are ignored, so a book
    // without any volume gives 0, which a caller scaling by the result must expect.
    if (f > 26 && f < 32) continue;
    const long v = key->GetField(f);
    if (!Missing(v) && v > best) best = static_cast<int>(v);
  }
  return best;
}

CString FormatIndexPriceText(int value, int decimals, int reference, int high, BOOL oneMore) {
  const long long base = reference == kTickQuoteNoValue ? high : std::min(reference, high);
  int digits = 1;
  for (long long v = base < 0 ? -base : base; v >= 10; v /= 10) ++digits;
  // Digits beyond four each cost one decimal, judged by the smaller of reference and high so that
  // one axis keeps one format. With two decimals, a base of 9999 keeps both, 14814 keeps one and
  // prints as 148.1, and 1234567 keeps none. For positive prices k is the exponent TickPowerStepOf
  // gives, so labels on multiples of that step lose only zeros.
  const int k = digits > 4 ? digits - 4 : 0;
  const int d = decimals < 0 ? 0 : decimals;
  const int shown = k < d ? d - k + (oneMore ? 1 : 0) : (oneMore ? 1 : 0);
  double scale = 1.0;
  for (int i = 0; i < d; ++i) scale *= 10.0;
  CString text;
  text.Format("%.*f", shown, value / scale);
  return text;
}
