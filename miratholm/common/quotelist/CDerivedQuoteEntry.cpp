/*
 * Turns the values of a stock key into the cells of one list row (text, number, extras, stamps)
 * and decides which cells changed. The Fill methods size the row and format its cells; the Update
 * methods format a fresh cell for a stored one, compare the two and replace the stored one only on
 * a difference. FormatItemFrom serves most fields and FormatDerivedItem a group of derived ones.
 * KeyReads shares reads within one row, while UpdateForQuoteList also keeps a memo per cell from
 * one update to the next. A row has to be filled before it is updated, since an update takes its
 * field ids from the stored cells.
 */
#include "miratholm/common/quotelist/CDerivedQuoteEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/quotelist/CColumnWidthTracker.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/LargeNumber.h"
#include "miratholm/common/text/NumberText.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/common/text/ValueValidity.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr int kNo = CDerivedQuoteItem::kNoValue;
// Marks "no value" in reads that return a double; it is compared exactly, so it must stay the very
// number such a read returns.
constexpr double kNoDouble = -2147483648.0;

// An id without a resource gives an empty string. The length is passed along because a string_view
// need not end in a null character.
CString UiString(UINT id) {
  std::string_view text;
  return FindResourceString(id, &text) ? CString(text.data(), static_cast<int>(text.size())) : CString();
}

// Fields that the fill and update loops send to FormatDerivedItem. FormatItemFrom has only an
// empty case for them and would leave their text blank.
bool IsDerivedFormatted(int f) { return (f >= 137 && f <= 144) || f == 213 || (f >= 265 && f <= 271); }

bool IsBasePriceSymbol(CStockKey* key) {
  const int type = key->GetSymbolType();
  return type == 12 || (type == 16 && key->GetExchID() == 12);
}

// Drops the fraction. The bounds lie just inside the 64-bit range, beyond which the cast is
// undefined, and the negated test sends NaN to kNo as well. A result wider than 32 bits is not
// limited but keeps its low 32 bits: 4294967301.0 gives 5.
int ClampToInt(double v) {
  if (!(v > -9.2e18 && v < 9.2e18)) return kNo;
  return static_cast<int>(static_cast<long long>(v));  // 64-bit range, then 32 bits
}

// V = atof(T) x base, then the quote format with base; reference is field 13 unless given.
void QuoteFormatWithBase(CStockKey* key, int field, int& value, CString& text, int reference) {
  // A symbol without a base price keeps both value and text as the caller read them.
  const int b = GetSymbolBasePrice(key);
  if (b == kNo) return;
  // The number has to be taken before the format call below overwrites the text. With "1.5" and
  // base 100 the value becomes 150.
  value = ClampToInt(std::atof(text.GetString()) * b);
  CString id;
  key->GetID(id, 0);
  FormatQuoteFieldValue(id, key->GetSymbolType(), key->GetSubType(), &text, value, field, reference, b, nullptr, 0);
}

long FieldString(CStockKey* key, int field, CString& text, int mode = 0) { return key->GetFieldString(field, text, mode); }
long FieldValue(CStockKey* key, int field) { return key->GetFieldStringValue(field); }

// Fields whose text the end of FormatItemFrom replaces by "--" when the realtime right is missing.
bool InDelayMask(int f) {
  return (f >= 18 && f <= 26) || (f >= 28 && f <= 36) || f == 51 || f == 72 || f == 74 || f == 80 || f == 101 ||
         f == 102 || f == 163 || f == 180 || f == 181 || f == 302;
}

// Price cells coloured against the limits and mostly the last deal. FormatItemFrom stores those
// values as extras of the cell, so a move of one of them marks the cell as changed even if its own
// text stands.
bool InGroupP(int f) {
  return (f >= 6 && f <= 11) || (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || f == 39 || (f >= 48 && f <= 50) ||
         f == 77 || (f >= 82 && f <= 85) || f == 103 || f == 104 || f == 193 || f == 195 || f == 253;
}

// Works as InGroupP does, but with field 228 in the place of 48 and with field 6 recorded too.
bool InGroupQ(int f) { return f == 226 || f == 227 || f == 228 || f == 851 || f == 852; }

}  // namespace

// What every cell of a row reads from its key alike (the data and state flags, the limits, the
// stamps, the last deal the price cells are coloured against), read once when a row's cells are
// formatted together instead of once for each cell.
class CDerivedQuoteEntry::KeyReads {
 public:
  // Nothing is read here, so a null key may be held as long as Key() is tested before any other
  // call. Values are not refreshed once read, so an object must not outlive the formatting of one
  // row.
  explicit KeyReads(CStockKey* key) : key_(key) {}
  CStockKey* Key() const { return key_; }
  long Field(int id) {
    const int slot = SlotOf(id);
    if (slot < 0) return key_->GetField(id);
    // A bit tells whether the slot was read, because any value, 0 included, can be a real one.
    if (!(have_ & (1u << slot))) {
      values_[slot] = key_->GetField(id);
      have_ |= 1u << slot;
    }
    return values_[slot];
  }
  // Field 48's value as its text reads it.
  long DealValue() {
    // Kept apart from Field(), which would go through GetField instead of GetFieldStringValue.
    if (!(have_ & kDealBit)) {
      deal_ = key_->GetFieldStringValue(48);
      have_ |= kDealBit;
    }
    return deal_;
  }
  // FormatStockFieldValue with the key's id, types, lot size (13) and unit (128) read once.
  void StockFormat(CString& text, int value, int field) {
    // The field passed in picks the format and need not be the one the value came from: a special
    // symbol's value is read from another id, and fields 158 and 857 borrow the format of 52.
    if (!(have_ & kIdBit)) {
      key_->GetID(id_, 0);
      have_ |= kIdBit;
    }
    FormatQuoteFieldValue(id_, Type(), SubType(), &text, static_cast<double>(value), field, static_cast<int>(Field(13)),
                          static_cast<int>(Field(128)), nullptr, 0);
  }
  int Type() {
    if (!(have_ & kTypeBit)) {
      type_ = key_->GetSymbolType();
      sub_ = key_->GetSubType();
      have_ |= kTypeBit;
    }
    return type_;
  }
  int SubType() {
    // Type() reads both types under one bit, so it must run before sub_ is returned.
    Type();
    return sub_;
  }
  BOOL Special() {
    if (!(have_ & kSpecialBit)) {
      special_ = IsSpecialQuoteSymbol(key_);
      have_ |= kSpecialBit;
    }
    return special_;
  }

 private:
  // The slot is both the index into values_ and the bit in have_. An id without a slot still
  // works, but is read from the key each time.
  static int SlotOf(int id) {
    switch (id) {
      case 3: return 0;
      case 5: return 1;
      case 10: return 2;
      case 11: return 3;
      case 12: return 4;
      case 872: return 5;
      case 13: return 6;
      case 128: return 7;
      default: return -1;
    }
  }
  // Bits 0 to 7 belong to the slots of values_. A ninth slot would collide with kDealBit, so these
  // would have to move up with it.
  static constexpr unsigned kDealBit = 1u << 8, kSpecialBit = 1u << 9, kIdBit = 1u << 10, kTypeBit = 1u << 11;
  CStockKey* key_;
  unsigned have_ = 0;
  long values_[8] = {};
  long deal_ = 0;
  BOOL special_ = FALSE;
  CString id_;
  int type_ = 0, sub_ = 0;
};

// The fields listed here are formatted even while the key's field 3 is 0, and ClearDataItems
// leaves them alone; for the others both show "--".
BOOL CDerivedQuoteEntry::IsDataField(int f) {
  switch (f) {
    case 1: case 2: case 81: case 129: case 130: case 131: case 134: case 135: case 136: case 155: case 156:
    case 157: case 160: case 164: case 207: case 208: case 209: case 210: case 211: case 212: case 393:
      return FALSE;
    default: return TRUE;
  }
}

// A change in one of the listed fields still marks its cell as changed, but StoreChanged gives it
// no highlight.
BOOL CDerivedQuoteEntry::IsHighlightField(int f) {
  switch (f) {
    case 1: case 2: case 47: case 68: case 80: case 81: case 99: case 100: case 126: case 134: case 155: case 156:
    case 157: case 160: case 161: case 164: case 168: case 207: case 208: case 211: case 212: case 393: case 847:
    case 862:
      return FALSE;
    default: return TRUE;
  }
}

// For these a new state code alone counts as a change, though text and number stay the same. Field
// 48 follows the same rule but is tested separately by the updates.
BOOL CDerivedQuoteEntry::IsStateSensitiveField(int f) {
  return f == 1 || f == 2 || f == 47 || f == 155 || f == 156 || f == 157 || f == 164;
}

// A null key or one that yields no id counts as not authorized.
BOOL CDerivedQuoteEntry::IsSymbolAuthorized(CStockKey* key) {
  if (!key) return FALSE;
  CString id;
  if (!key->GetID(id, 0)) return FALSE;
  return GetPaintHost()->IsExchAuthorized(id) != 0;
}

// The host is asked at each call and nothing is kept, so a right that comes or goes shows at the
// next update.
BOOL CDerivedQuoteEntry::HasRealtimeRight() { return GetPaintHost()->IsRealTimeExchange(7); }

// Stored as an extra, so a turn of direction marks the cell as changed even when its volume stands
// still. For the listed types field 48 is compared with 82: 58650 against 58600 gives 1, the
// reverse 2, and equal or invalid prices 3. Other types copy field 53 from the key.
void CDerivedQuoteEntry::SetTickDirection(CDerivedQuoteItem& cell, CStockKey* key) {
  if (!key) return;
  const int type = key->GetSymbolType();
  if (type == 2 || type == 3 || type == 4 || type == 11 || type == 15) {
    const int a = static_cast<int>(FieldValue(key, 82)), d = static_cast<int>(FieldValue(key, 48));
    int direction = 3;
    const int sub = key->GetSubType();
    if (IsValidPrice(a, type, sub) && IsValidPrice(d, type, sub)) direction = d > a ? 1 : d < a ? 2 : 3;
    cell.SetExtra(51, direction);
  } else {
    cell.SetExtra(53, static_cast<int>(key->GetField(53)));
  }
}

// Returns the value as an integer scaled by the decimals, with the matching text when the caller
// wants it. A null key, another field or a missing price gives kNo and "--".
int CDerivedQuoteEntry::GetRelatedValue(CStockKey* key, CStockKey* relatedKey, int f, CString* text) {
  CString local;
  CString& t = text ? *text : local;
  t = "--";
  if (!key || !relatedKey || (f != 66 && f != 217)) return kNo;
  // The last deal, else the reference: before the first deal of the day the basis is the
  // reference prices' spread.
  auto price = [](CStockKey* k, CString& s) {
    double p = k->GetDoubleFieldString(48, s);
    if (p == kNoDouble) p = k->GetDoubleFieldString(6, s);
    return p;
  };
  CString relatedText, rowText;
  const double related = price(relatedKey, relatedText);
  if (related == kNoDouble) return kNo;
  if (f == 217) {
    t = relatedText;
    // Scaled by the related contract's own decimals: 22450.00 with two decimals gives 2245000.
    return ClampToInt(related * std::pow(10.0, relatedKey->GetDecimalPt()));
  }
  const double row = price(key, rowText);
  if (row == kNoDouble) return kNo;
  // The row is taken as the futures only if it is of type 6 and the related contract is not;
  // otherwise the related contract is. The basis so has the same sign from either side.
  const bool rowIsFutures = key->GetSymbolType() == 6 && relatedKey->GetSymbolType() != 6;
  const double basis = rowIsFutures ? row - related : related - row;
  // The finer of the two precisions is used, so neither price loses digits; a negative count is
  // raised to 0.
  const int decimals = std::max(0, std::max(key->GetDecimalPt(), relatedKey->GetDecimalPt()));
  const double scale = std::pow(10.0, decimals);
  // Rounded before the cast, which would otherwise cut a product like -366.9999 to -366. The text
  // is then made from the rounded number, so both agree: 22450.00 less 22453.67 gives -367 and
  // "-3.67".
  const int v = ClampToInt(std::round(basis * scale));
  AssignFormat(&t, "%.*f", decimals, v / scale);
  return v;
}

// Hands back the remembered value and text if all that went into them is unchanged. On a miss it
// records the new inputs and sets pending; the caller then formats through the memo's FieldString
// and ends with Remember. Without a memo the caller always formats.
bool CDerivedQuoteEntry::Recall(FieldMemo* memo, KeyReads& reads, int f, int readField, bool stockFormat, int& value,
                                CString& text) {
  if (!memo) return false;
  // Cleared before the early return below, so that a later Remember cannot store a text for inputs
  // that were never recorded.
  memo->pending = false;
  const bool symbolText = CStockKey::IsSymbolTextField(readField);
  if (!symbolText && !CStockKey::IsValueTextField(readField)) return false;
  // A symbol's own texts do not follow its quote, so they take a constant input and hold until
  // UpdateForQuoteList resets the memos for another symbol.
  const long input = symbolText ? 0 : reads.Key()->GetField(readField);
  // Field 13 and the unit shape the text only through StockFormat; for other fields they stay 0,
  // so their moves do not force a new format.
  const long reference = stockFormat ? reads.Field(13) : 0, unit = stockFormat ? reads.Field(128) : 0;
  // The field is compared too, because a refill with the same number of columns keeps the memos
  // while another field may now stand at this position. The field read is compared because a
  // special symbol reads a different one.
  if (memo->valid && memo->field == f && memo->readField == readField && memo->input == input &&
      memo->reference == reference && memo->unit == unit) {
    value = memo->value;
    text = memo->text;
    return true;
  }
  // The old text must not remain valid beside the new inputs if the caller never gets to Remember.
  memo->valid = false;
  memo->pending = true;
  memo->field = f;
  memo->readField = readField;
  memo->input = input;
  memo->reference = reference;
  memo->unit = unit;
  return false;
}

long CDerivedQuoteEntry::FieldMemo::FieldString(CStockKey* key, int field, CString& out, int mode) const {
  // When Recall has just read this very field, its text is made from that reading, so the stored
  // input and the stored text belong together. Anything else is read from the key.
  if (!pending || field != readField || !CStockKey::IsValueTextField(field)) return key->GetFieldString(field, out, mode);
  key->FormatFieldText(field, input, out, mode);
  return input;
}

void CDerivedQuoteEntry::Remember(FieldMemo* memo, int value, const CString& text) {
  // Does nothing after a hit or for a field Recall does not handle, so callers need not tell these
  // cases apart.
  if (!memo || !memo->pending) return;
  memo->pending = false;
  memo->valid = true;
  memo->value = value;
  memo->text = text;
}

// Formats a single cell on its own: the shared reads last only for this call and there is no memo,
// so the result depends on the key as it is now.
void CDerivedQuoteEntry::FormatItem(CStockKey* key, CStockKey* spotKey, int f, CDerivedQuoteItem& cell, CTime time,
                                    CStockKey* relatedKey) {
  KeyReads reads(key);
  FormatItemFrom(reads, spotKey, f, cell, time, relatedKey);
}

// The switch sets value and text for the field; the tail then applies the delay rule, the
// colouring extras and the stamps. A case that sets direct skips the delay rule and the extras but
// not the stamps. A case that finds nothing leaves kNo and an empty text.
void CDerivedQuoteEntry::FormatItemFrom(KeyReads& reads, CStockKey* spotKey, int f, CDerivedQuoteItem& cell,
                                        CTime time, CStockKey* relatedKey, FieldMemo* memo) {
  CStockKey* key = reads.Key();
  // The null test has to come first, since reading field 3 uses the key. This exit writes -1
  // rather than kNo and leaves time, extras and mark untouched, so callers pass a fresh cell.
  if (!key || (reads.Field(3) == 0 && IsDataField(f))) {
    cell.SetIntValue(-1);
    cell.SetFieldId(f);
    cell.SetText("--");
    cell.SetStamp12(-1);
    cell.SetStateCode(-1);
    return;
  }
  const BOOL sim = reads.Special();
  // A special symbol is read from a substitute field, while f stays the cell's id and picks the
  // format.
  const int alt = sim ? FieldIdFromCode(f) : f;
  const int type = reads.Type();
  const int sub = reads.SubType();
  int v = kNo;
  CString t;
  bool direct = false;
  switch (f) {
    case 13: case 51: case 52: case 96: case 229: case 469: case 470: case 849: case 860:
      // Type 12 keeps the text the key gives, without StockFormat and without the memo.
      if (type == 12) {
        v = static_cast<int>(FieldString(key, f, t));
      } else if (!Recall(memo, reads, f, alt, true, v, t)) {
        v = static_cast<int>(memo ? memo->FieldString(key, alt, t, 0) : FieldString(key, alt, t));
        reads.StockFormat(t, v, f);
        Remember(memo, v, t);
      }
      // Done on a memo hit too, because the direction depends on fields the memo does not compare.
      if (f == 51) SetTickDirection(cell, key);
      break;
    case 14: case 15: case 40: case 41: case 42: case 43: case 61: case 62: case 63: case 64: case 65: case 97:
    case 98:
      if (type != 12 && Recall(memo, reads, f, alt, true, v, t)) break;
      v = static_cast<int>(memo ? memo->FieldString(key, alt, t, 0) : FieldString(key, alt, t));
      reads.StockFormat(t, v, f);
      if (type != 12) Remember(memo, v, t);
      break;
    case 22: case 23: case 24: case 25: case 26: case 32: case 33: case 34: case 35: case 36: case 72: case 74:
      v = static_cast<int>(FieldString(key, f, t));
      if (v == kNo) break;
      // Symbols with a base price get their value recomputed from the text. Among the others, 72
      // and 74 are reformatted only for types 2, 3, 4 and 16 and else keep the key's own text.
      if (IsBasePriceSymbol(key)) QuoteFormatWithBase(key, f, v, t, static_cast<int>(key->GetField(13)));
      else if ((f != 72 && f != 74) || type == 2 || type == 3 || type == 4 || type == 16) reads.StockFormat(t, v, f);
      break;
    case 101: case 102: {
      v = static_cast<int>(FieldString(key, f, t));
      if (v == kNo) break;
      CString sx;
      key->GetSubExchange(sx);
      const bool flagged = type == 15 && sx != "H" && sx != "S";
      const int a = static_cast<int>(FieldValue(key, f == 101 ? 194 : 196));
      const int b = static_cast<int>(FieldValue(key, f == 101 ? 193 : 195));
      // Added as unsigned so that a sum beyond the int range wraps instead of being undefined.
      const int s = static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
      if (s != kNo || flagged) {
        // The sum goes into the extras, so the cell counts as changed when it moves though the
        // cell's own number does not.
        cell.SetExtra(f == 101 ? 387 : 391, s);
        if (IsBasePriceSymbol(key)) QuoteFormatWithBase(key, f, v, t, static_cast<int>(key->GetField(13)));
        else reads.StockFormat(t, v, f);
      }
      break;
    }
    case 49: case 50:
      v = static_cast<int>(FieldString(key, f, t));
      // Recorded under the cell's own id, so a move of 193 or 195 alone marks the cell as changed.
      cell.SetExtra(f, static_cast<int>(FieldValue(key, f == 49 ? 193 : 195)));
      break;
    case 66: case 217:
      // With a related contract the value is computed from both prices; without one the key's own
      // text is used.
      if (relatedKey) {
        v = GetRelatedValue(key, relatedKey, f, &t);
        break;
      }
      [[fallthrough]];
    case 272: case 273:
      key->GetDoubleFieldString(f, t);
      // The value here is the length of the text, not a price: "--" gives 2.
      v = t.GetLength();
      break;
    case 78:
      direct = true;
      // The memo is asked with the field really read, 479 for a special symbol, and without
      // StockFormat's inputs, since the key's text is used as it is.
      if (Recall(memo, reads, f, sim ? 479 : 78, false, v, t)) break;
      v = static_cast<int>(memo ? memo->FieldString(key, sim ? 479 : 78, t, 1) : FieldString(key, sim ? 479 : 78, t, 1));
      Remember(memo, v, t);
      break;
    case 79:
      direct = true;
      if (Recall(memo, reads, f, sim ? 480 : 79, false, v, t)) break;
      v = static_cast<int>(memo ? memo->FieldString(key, sim ? 480 : 79, t, 2) : FieldString(key, sim ? 480 : 79, t, 2));
      Remember(memo, v, t);
      break;
    case 161:
      direct = true;
      // Reads the same field as 79 but in mode 0, so the text may differ from that column's.
      v = static_cast<int>(FieldString(key, sim ? 480 : 79, t, 0));
      break;
    case 80:
      // For these types, and when field 47 is not positive, the cell stays empty.
      if ((type == 15 && sub != 1) || type == 18 || type == 13 || type == 14 || key->GetField(47) <= 0 ||
          key->GetField(47) == kNo)
        break;
      v = static_cast<int>(FieldString(key, 80, t));
      break;
    case 81:
      direct = true;
      if (IsSymbolAuthorized(key)) key->GetCurrency(t);
      break;
    case 114: case 151: case 476:
      // As with 272 and 273, the number stored is the length of the text.
      if (type == 9) key->GetOptFieldString(f, spotKey, kNoDouble, t);
      else key->GetWarrantFieldString(f, spotKey, kNoDouble, t);
      v = t.GetLength();
      break;
    case 129: case 130:
      if (IsSymbolAuthorized(key)) {
        v = static_cast<int>(FieldString(key, f, t));
      } else {
        t = "--";
      }
      break;
    case 134: case 135:
      if (IsSymbolAuthorized(key)) FieldString(key, f, t);
      break;
    case 137: case 138: case 139: case 140: case 141: case 142: case 143: case 144: case 213: case 265: case 266:
    case 267: case 268: case 269: case 270: case 271:
      // FormatDerivedItem formats these; here they would stay empty with kNo.
      break;
    case 158: {
      t = "--";
      double d = 0;
      if (key->GetStockValue(d)) {
        // The number stays kNo, so for this field only the text can show a change.
        if (CStockKey::IsShowStockValueFieldAsVol(type)) reads.StockFormat(t, ClampToInt(d), 52);
        else FormatLargeNumber(d, &t, FALSE);
      }
      break;
    }
    case 159: case 160:
      // Four decimals are kept in the integer: "1.25" gives 12500.
      if (key->GetDoubleFieldString(f, t) != kNoDouble) v = ClampToInt(std::atof(t.GetString()) * 10000);
      break;
    case 163:
      v = static_cast<int>(FieldString(key, 163, t));
      if (v == kNo) break;
      if (IsBasePriceSymbol(key)) {
        QuoteFormatWithBase(key, f, v, t, static_cast<int>(key->GetField(163)));
      } else {
        // StockFormat cannot serve here, because it passes field 13 as the reference and this
        // field passes 163.
        CString id;
        key->GetID(id, 0);
        FormatQuoteFieldValue(id, type, sub, &t, v, 163, static_cast<int>(key->GetField(163)),
                              static_cast<int>(key->GetField(128)), nullptr, 0);
      }
      break;
    case 167:
      direct = true;
      v = static_cast<int>(FieldString(key, 167, t));
      break;
    case 186:
      direct = true;
      key->GetStockInfoString(186, t);
      v = std::atoi(t.GetString());
      // Without a positive number in 186, both value and text are taken from field 176.
      if (v <= 0) v = static_cast<int>(FieldString(key, 176, t));
      break;
    case 199: case 200: case 201: case 202: case 203: case 204:
      v = static_cast<int>(FieldString(key, f, t, 2));
      break;
    case 207: {
      direct = true;
      CString s;
      FieldString(key, 207, s);
      t = s == "C" ? UiString(59286) : s == "P" ? UiString(59287) : CString("--");
      break;
    }
    case 208: {
      direct = true;
      CString s;
      FieldString(key, 208, s);
      if (!s.IsEmpty()) FormatSymbolName(&t, s, "", TRUE);
      break;
    }
    case 226: case 227:
      v = static_cast<int>(FieldString(key, f, t));
      cell.SetExtra(f == 226 ? 827 : 837, static_cast<int>(FieldValue(key, f == 226 ? 827 : 837)));
      break;
    case 302:
      if (type == 13 || type == 14) t = "--";
      else v = static_cast<int>(FieldString(key, 302, t));
      break;
    case 393:
      direct = true;
      t = key->GetField(5) == 51 ? UiString(40055) : CString("--");
      break;
    case 832: case 842:
      v = static_cast<int>(FieldString(key, f, t));
      if (v != kNo) reads.StockFormat(t, v, f);
      break;
    case 857: {
      direct = true;
      t = "--";
      const long r = FieldValue(key, 857);
      if (r != kNo) {
        if (CStockKey::IsShowStockValueFieldAsVol(type)) reads.StockFormat(t, static_cast<int>(r), 52);
        else FormatLargeNumber(static_cast<double>(r), &t, FALSE);
      }
      break;
    }
    case 861:
      direct = true;
      v = static_cast<int>(FieldString(key, 861, t));
      if (v >= 1 && v != kNo) t = "+" + t;
      break;
    case 863:
      direct = true;
      v = static_cast<int>(FieldString(key, 863, t, 1));
      break;
    case 864:
      direct = true;
      v = static_cast<int>(FieldString(key, 864, t, 2));
      break;
    case 976: {
      direct = true;
      t = "--";
      CString s;
      const double d = key->GetDoubleFieldString(976, s);
      if (d != kNoDouble) AssignFormat(&t, "%.3f", d);
      break;
    }
    default:
      if (Recall(memo, reads, f, alt, false, v, t)) break;
      v = static_cast<int>(memo ? memo->FieldString(key, alt, t, 0) : FieldString(key, alt, t));
      // A symbol without a name shows its code. This comes before Remember, so the memo keeps the
      // replacement as well.
      if (f == 2 && t.IsEmpty()) FieldString(key, 1, t);
      Remember(memo, v, t);
      break;
  }
  if (!direct) {
    // Only the text is hidden; v keeps its number. It happens after Remember, so the memo holds
    // the real text and a right given back restores it although the key did not move.
    if (InDelayMask(f) && type == 16 && key->GetExchID() == 7 && !HasRealtimeRight() &&
        (sub == 2 || sub == 201 || sub == 203 || sub == 204 || sub == 205))
      t = "--";
    if (InGroupP(f)) {
      // 48 does not record itself, since its own value already shows the move.
      if (f != 48 && f != 253) cell.SetExtra(48, static_cast<int>(reads.DealValue()));
      cell.SetExtra(10, static_cast<int>(reads.Field(10)));
      cell.SetExtra(11, static_cast<int>(reads.Field(11)));
    } else if (InGroupQ(f)) {
      if (f != 228) cell.SetExtra(228, static_cast<int>(FieldValue(key, 228)));
      cell.SetExtra(10, static_cast<int>(reads.Field(10)));
      cell.SetExtra(11, static_cast<int>(reads.Field(11)));
      cell.SetExtra(6, static_cast<int>(key->GetField(6)));
    }
  }
  cell.SetIntValue(v);
  cell.SetFieldId(f);
  cell.SetText(std::move(t));
  cell.SetTime(time);
  // The cell starts unmarked; StoreChanged sets the mark once a difference is found.
  cell.SetValue(0);
  int state = static_cast<int>(reads.Field(5));
  // For symbols that are not special, 54 is recorded as 48, so a switch between the two does not
  // count as a change of state.
  if (state == 54 && !sim) state = 48;
  cell.SetStamps(static_cast<int>(reads.Field(12)), state, static_cast<int>(reads.Field(872)));
}

int CDerivedQuoteEntry::GetDerivativeValue(CStockKey* key, CStockKey* spotKey, int f, CString* text,
                                           double spotValue) {
  CString local;
  CString& t = text ? *text : local;
  t = "--";
  if (!key) return kNo;
  const int type = key->GetSymbolType();
  double r;
  // Field 141 takes the warrant reading whatever the type; the others go by type, and a type that
  // is neither gives kNo.
  if (f == 141 || (type == 1 && key->GetSubType() == 2)) r = key->GetWarrantFieldString(f, spotKey, spotValue, t, 0);
  else if (type == 9 || type == 10) r = key->GetOptFieldString(f, spotKey, spotValue, t, 0);
  else return kNo;
  // A "--" text counts as no value even when a number came back with it.
  if (r == kNoDouble || t.CompareNoCase("--") == 0) return kNo;
  if (f == 268 || f == 269) return ClampToInt(r);
  // The text is scaled to an integer: "0.25" gives 2500 for field 137, and "12.5" gives 1250 for
  // field 142.
  const double scale = (f >= 137 && f <= 140) || f == 144 ? 10000.0 : 100.0;
  return ClampToInt(std::atof(t.GetString()) * scale);
}

// Takes 114 and 151 ready-made from the caller and works out the rest from the two keys. A field
// without a case leaves the cell untouched. No extras are set here, so these cells change by
// content or stamps only.
void CDerivedQuoteEntry::FormatDerivedItem(CStockKey* key, CStockKey* spotKey, int f, CDerivedQuoteItem& cell,
                                           CTime time, int value114, int value151, const CString& text114,
                                           const CString& text151, double spotValue) {
  // Starts from the cell's present number, which field 213 keeps if it finds no result.
  int v = cell.GetIntValue();
  CString t;
  switch (f) {
    case 114: v = value114; t = text114; break;
    case 151: v = value151; t = text151; break;
    case 137: case 138: case 139: case 140: case 141: case 142: case 143: case 144: case 265: case 266: case 267:
    case 268: case 269: case 270: case 271:
      v = GetDerivativeValue(key, spotKey, f, &t, spotValue);
      break;
    case 213: {
      t = "--";
      CString attr;
      // Computed only if the attribute can be read and is empty; otherwise the cell shows "--".
      if (key && spotKey && key->GetExtAttrField(102, "V1", attr) >= 0 && attr.IsEmpty()) {
        CString kind, s;
        key->GetExtAttrField(101, "V4", kind);
        spotKey->GetFieldString(48, s, 0);
        double spot = std::atof(s.GetString());
        // Without a last price the spot's field 6 stands in; the negated test catches NaN too.
        if (!(spot > 0)) {
          spotKey->GetFieldString(6, s, 0);
          spot = std::atof(s.GetString());
        }
        key->GetFieldString(210, s, 0);
        const double strike = std::atof(s.GetString());
        if (spot > 0 && strike > 0) {
          // The distance as a percentage of the strike: spot 110 and strike 100 give 10.00 for
          // "C". Any other kind turns the sign round and gives -10.00.
          const double p = kind.CompareNoCase("C") == 0 ? (spot - strike) * 100 / strike : (strike - spot) * 100 / strike;
          AssignFormat(&t, "%.2f", p);
          v = t.GetLength();
        }
      }
      break;
    }
    case 272: case 273: {
      t = "--";
      const double d = key ? key->GetDoubleFieldString(f, t) : kNoDouble;
      if (d != kNoDouble) {
        // The fraction is cut, not rounded: 12.9 shows as "12".
        v = static_cast<int>(d);
        AssignFormat(&t, "%d", v);
      } else {
        v = kNo;
      }
      break;
    }
    default: return;
  }
  cell.SetIntValue(v);
  cell.SetText(t);
  cell.SetFieldId(f);
  cell.SetTime(time);
  cell.SetValue(0);
  // These three fields take their stamps from the spot, so its state decides whether they count as
  // changed. Without that key the stamps stay as the cell had them.
  CStockKey* stampKey = f == 268 || f == 269 || f == 270 ? spotKey : key;
  if (stampKey) {
    cell.SetStamp12(static_cast<int>(stampKey->GetField(12)));
    cell.SetStateCode(static_cast<int>(stampKey->GetField(5)));
  }
}

// Gives a copy that outlives later updates; out is left alone when the field has no cell.
BOOL CDerivedQuoteEntry::FindItemByField(const CDerivedQuoteCache* cache, int field, CDerivedQuoteItem& out) const {
  const CDerivedQuoteItem* item = ItemByField(cache, field);
  if (!item) return FALSE;
  out = *item;
  return TRUE;
}

const CDerivedQuoteItem* CDerivedQuoteEntry::ItemByField(const CDerivedQuoteCache* cache, int field) const {
  if (!cache) return nullptr;
  const int column = cache->LookupColumn(field);
  // The cache's column map can be rebuilt without refilling this row, so a column may lie past its
  // end. The pointer returned holds only until the next fill replaces the cells.
  if (column < 0 || column >= GetItemCount()) return nullptr;
  return &m_items[static_cast<size_t>(column)];
}

void CDerivedQuoteEntry::SetMemberSymbols(CStockKey* key) {
  // A null key keeps the present list.
  if (!key) return;
  m_members.RemoveAll();
  GetExtAttrList(key, &m_members);
}

// Stamps, extras and marks stay as they are; the next update compares with the "--" left here.
void CDerivedQuoteEntry::ClearDataItems() {
  for (CDerivedQuoteItem& c : m_items)
    if (IsDataField(c.GetFieldId())) {
      c.SetText("--");
      c.SetIntValue(kNo);
    }
}

void CDerivedQuoteEntry::FillForQuoteList(const CDerivedQuoteCache* cache, CStockKey* key, CStockKey* spotKey,
                                          double spotValue, BOOL measured, std::map<int, CString>* longest) {
  // Starts from blank cells, so marks, extras and stamps of an earlier fill are gone.
  m_items.assign(static_cast<size_t>(cache->GetColumnCount()), CDerivedQuoteItem());
  m_updated.clear();
  for (const auto& [field, column] : cache->Columns()) {
    CDerivedQuoteItem cell;
    if (IsDerivedFormatted(field)) FormatDerivedItem(key, spotKey, field, cell, CTime(), 0, 0, "", "", spotValue);
    else FormatItem(key, spotKey, field, cell, CTime());
    // Only a strictly longer text replaces the one held, so among equal lengths the first stays.
    if (measured && longest) {
      auto it = longest->find(field);
      if (it == longest->end() || it->second.GetLength() < cell.GetText().GetLength()) (*longest)[field] = cell.GetText();
    }
    m_items[static_cast<size_t>(column)] = cell;
  }
}

// Cells stand in the order of fieldIds, one for each entry, and not by the cache's map; a count of
// 0 or less gives an empty row. The key's related key is passed as the spot, so 66 and 217 show
// the key's own text until an update brings the related contract.
void CDerivedQuoteEntry::FillForSymbols(CStockKey* key, const int* fieldIds, int count) {
  m_items.assign(static_cast<size_t>(count > 0 ? count : 0), CDerivedQuoteItem());
  m_updated.clear();
  CStockKey* related = key ? key->GetRelatedStockKey() : nullptr;
  for (int i = 0; i < count; ++i) FormatItem(key, related, fieldIds[i], m_items[static_cast<size_t>(i)], CTime());
}

void CDerivedQuoteEntry::FillForOptionChain(const CDerivedQuoteCache* cache, CStockKey* key, CStockKey* spotKey,
                                            int value114, int value151, const CString& text114,
                                            const CString& text151, double spotValue) {
  m_items.assign(static_cast<size_t>(cache->GetColumnCount()), CDerivedQuoteItem());
  m_updated.clear();
  for (const auto& [field, column] : cache->Columns()) {
    CDerivedQuoteItem cell;
    // 114 and 151 go this way too, because here the caller has already worked them out.
    if (field == 114 || field == 151 || IsDerivedFormatted(field))
      FormatDerivedItem(key, spotKey, field, cell, CTime(), value114, value151, text114, text151, spotValue);
    else
      FormatItem(key, spotKey, field, cell, CTime());
    m_items[static_cast<size_t>(column)] = cell;
  }
}

namespace {

// A text longer than the longest the tracker holds for its field is kept and widens the column.
void TrackText(CColumnWidthTracker* tracker, int field, const CString& text) {
  if (!tracker) return;
  // Measured in characters, not pixels. An equal length changes nothing: after "10005", "10006"
  // does not widen the column.
  if (tracker->LongestLength(field) < text.GetLength()) {
    tracker->SetWidened(1);
    tracker->SetText(field, text);
  }
}

}  // namespace

// Takes the contents of fresh, so the caller must be done with it and with its reference to the
// old cell.
void CDerivedQuoteEntry::StoreChanged(size_t i, CDerivedQuoteItem& fresh, CColumnWidthTracker* tracker) {
  const CString& text = fresh.GetText();
  // "--" has no case to ignore.
  const bool none = text.IsEmpty() || (text.GetLength() == 2 && text.GetString()[0] == '-' && text.GetString()[1] == '-');
  fresh.SetHighlight(none ? 0 : IsHighlightField(fresh.GetFieldId()));
  fresh.SetValue(1);
  // Must run before the move below, since text refers into fresh.
  TrackText(tracker, fresh.GetFieldId(), text);
  m_items[i] = std::move(fresh);
  // m_updated can be shorter than the row, as a fill empties it.
  if (i < m_updated.size()) m_updated[i] = true;
}

// A cell that did not change still shows its text: one filled when the row was built and never
// changed since would otherwise never reach the tracker, and its column never widen for it.
void CDerivedQuoteEntry::TrackUnchanged(size_t i, CColumnWidthTracker* tracker) const {
  TrackText(tracker, m_items[i].GetFieldId(), m_items[i].GetText());
}

// Returns 1 if at least one cell changed, else 0. Each cell is formatted anew, or recalled from
// its memo, and compared with the stored one, which keeps its time and mark when nothing differs.
int CDerivedQuoteEntry::UpdateForQuoteList(CStockKey* key, CStockKey* spotKey, double spotValue,
                                           CColumnWidthTracker* tracker, BOOL force, int onlyField, CTime time,
                                           CStockKey* relatedKey,
                                           const std::function<int(CStockKey*, CString*)>* refValue) {
  // The flag speaks for this row alone, so the owner has to read it before updating the next.
  if (tracker) tracker->SetWidened(0);
  BeginUpdate();
  int changed = 0;
  KeyReads reads(key);
  // The memos hold for one symbol: a key of another (or a ranked list, whose texts are its
  // ranking's, or an emerging stock, whose formats come from the symbol table) starts afresh.
  const bool memoized = key && key->Symbol() && !key->IsRankListKey() && key->GetSymbolType() != 12;
  // The sizes must match, because the loop indexes the memos by cell.
  if (memoized && (key->Symbol() != m_memoSymbol || m_memos.size() != m_items.size())) {
    m_memos.assign(m_items.size(), FieldMemo());
    m_memoSymbol = key->Symbol();
  }
  for (size_t i = 0; i < m_items.size(); ++i) {
    const CDerivedQuoteItem& old = m_items[i];
    const int f = old.GetFieldId();
    // An onlyField below 1 means the whole row.
    if (onlyField >= 1 && f != onlyField) continue;
    CDerivedQuoteItem fresh;
    if (IsDerivedFormatted(f)) FormatDerivedItem(key, spotKey, f, fresh, time, 0, 0, "", "", spotValue);
    else FormatItemFrom(reads, spotKey, f, fresh, time, relatedKey, memoized ? &m_memos[i] : nullptr);
    // The ranking's value replaces the formatted one before the comparison, so it is what decides
    // about a change; stamps and time stay those of the key.
    if ((f == 159 || f == 160) && refValue && *refValue && key) {
      CString text;
      fresh.SetIntValue((*refValue)(key, &text));
      fresh.SetText(text);
    }
    const bool stateDiffers = fresh.GetStateCode() != old.GetStateCode();
    // Equal content is not enough to keep a cell. A bid cell with the same text changes when its
    // extra 48 goes from 58600 to 58650, and force marks 48 regardless. HasSameExtras looks only
    // at the ids the old cell holds.
    const bool isChanged = !fresh.IsSameContent(old) || (f == 48 && force) ||
                           (f == 103 && force && key && key->GetSymbolType() == 17) || (f == 48 && stateDiffers) ||
                           (IsStateSensitiveField(f) && stateDiffers) ||
                           IsBidAskStampChanged(f, old.GetStamp12(), fresh.GetStamp12()) || !old.HasSameExtras(fresh);
    if (!isChanged) {
      TrackUnchanged(i, tracker);
      continue;
    }
    StoreChanged(i, fresh, tracker);
    changed = 1;
  }
  return changed;
}

// Works without memos and without a related contract. The tracker's flag is not cleared here, so
// once set it stays set over several rows until its owner resets it.
int CDerivedQuoteEntry::UpdatePlainFields(CStockKey* key, CStockKey* spotKey, CColumnWidthTracker* tracker, BOOL force,
                                          int onlyField, CTime time) {
  BeginUpdate();
  int changed = 0;
  KeyReads reads(key);
  for (size_t i = 0; i < m_items.size(); ++i) {
    const CDerivedQuoteItem& old = m_items[i];
    const int f = old.GetFieldId();
    if (onlyField >= 1 && f != onlyField) continue;
    CDerivedQuoteItem fresh;
    FormatItemFrom(reads, spotKey, f, fresh, time, nullptr);
    // State code and stamp 12 play no part here; besides content and extras, only field 228 looks
    // at force and at stamp 872.
    const bool isChanged = !fresh.IsSameContent(old) ||
                           (f == 228 && (force || fresh.GetStamp872() != old.GetStamp872())) ||
                           !old.HasSameExtras(fresh);
    if (!isChanged) {
      TrackUnchanged(i, tracker);
      continue;
    }
    StoreChanged(i, fresh, tracker);
    changed = 1;
  }
  return changed;
}

int CDerivedQuoteEntry::UpdateForOptionChain(CStockKey* key, CStockKey* spotKey, CColumnWidthTracker* tracker,
                                             int value114, int value151, const CString& text114,
                                             const CString& text151, BOOL force, int onlyField, double spotValue,
                                             CTime time) {
  // A null key leaves the row as it is, whereas the other two updates would turn its data cells
  // into "--".
  if (!key) return 0;
  if (tracker) tracker->SetWidened(0);
  BeginUpdate();
  int changed = 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const CDerivedQuoteItem& old = m_items[i];
    const int f = old.GetFieldId();
    if (onlyField >= 1 && f != onlyField) continue;
    CDerivedQuoteItem fresh;
    if ((f >= 137 && f <= 144) || (f >= 265 && f <= 273))
      FormatDerivedItem(key, spotKey, f, fresh, time, value114, value151, text114, text151, spotValue);
    else
      FormatItem(key, spotKey, f, fresh, time);
    const bool stateDiffers = fresh.GetStateCode() != old.GetStateCode();
    // Field 268 follows force and state just as 48 does, its state being the spot's.
    const bool isChanged = !fresh.IsSameContent(old) || ((f == 48 || f == 268) && (force || stateDiffers)) ||
                           (IsStateSensitiveField(f) && stateDiffers) ||
                           IsBidAskStampChanged(f, old.GetStamp12(), fresh.GetStamp12()) || !old.HasSameExtras(fresh);
    if (!isChanged) {
      TrackUnchanged(i, tracker);
      continue;
    }
    StoreChanged(i, fresh, tracker);
    changed = 1;
  }
  return changed;
}
