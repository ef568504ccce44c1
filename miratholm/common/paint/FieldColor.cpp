/*
 * Works out the colour of a quote cell from its field number, its value and other fields of the
 * same key. GetFieldColor goes through FieldColor, which chooses by mode flag and stored rule
 * between DefaultColor, AltColor and a colour stored for the field; the first two hand prices on
 * to PriceColor. Rule -3 exchanges the rise and fall colours. Stored field and symbol colours are
 * flat lists in the scheme, three styles to an entry, while the paint host supplies titles, frame
 * state and symbol lookups. A rule lookup can drop a list of the wrong size, so asking for a
 * colour may change the scheme.
 */
#include "miratholm/common/paint/FieldColor.h"

#include <cstdlib>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/NumberText.h"
#include "miratholm/common/text/ValueValidity.h"

namespace {

// Ids to be passed to CColorScheme::GetColor, not colours themselves. The scheme turns them into a
// COLORREF.
constexpr int kNeutral = 21, kUp = 28, kDown = 29, kNegative = 67, kLimitUp = 347, kLimitDown = 348;

// Fields that DefaultColor judges as prices, against the limits and the reference. The extended
// form adds six fields; without it they fall through to neutral.
bool InPriceGroup(int f, bool extended) {
  if ((f >= 6 && f <= 11) || (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || f == 39 || (f >= 48 && f <= 50) ||
      f == 77 || (f >= 82 && f <= 85) || f == 268 || f == 468)
    return true;
  return extended && (f == 226 || f == 227 || f == 228 || f == 848 || f == 851 || f == 852);
}

// Fields whose sign is read from the displayed text, with one colour for negatives and neutral for
// the rest. The rise and fall exchange has no effect on them.
bool InNegativeTextRow(int f, bool extended) {
  switch (f) {
    case 130: case 154: case 162: case 188: case 206: case 275: case 276: case 277: case 279: case 280:
    case 281: case 282: case 283: case 287: case 297: case 301: case 303: case 304:
      return true;
    case 314: case 383: return extended;
    default: return false;
  }
}

// Fields whose own value is a signed amount: above zero takes the rise colour, below zero the fall
// colour, zero or no value neutral.
bool InSignRow(int f, bool extended) {
  switch (f) {
    case 78: case 163: case 167: case 180: case 199: case 200: case 201: case 202: case 203: case 204: case 269:
      return true;
    case 863: return extended;
    default: return false;
  }
}

// Text that does not start with a number gives 0, which matches none of the codes the callers test
// for and so ends in neutral.
int KeyTextInt(CStockKey* key, int field) {
  CString t;
  key->GetFieldString(field, t, 0);
  return std::atoi(t.GetString());
}

long KeyTextValue(CStockKey* key, int field) { return key->GetFieldStringValue(field); }

int Status(CStockKey* key) { return static_cast<int>(key->GetField(5)); }

// Declared ahead because DefaultColor and AltColor call it. The definition further down sits in a
// reopened unnamed namespace, which within one source file is the same namespace, so both name one
// function.
COLORREF PriceColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int price, int modeFlag, int equalsLast,
                    BOOL plain, bool swap);

// Not a rule entry: the field's rule is still to be looked up.
constexpr int kRuleUnknown = -4;

// The default rules; extended is the form without a device context. rule is the field's entry
// when the caller has looked it up already.
COLORREF DefaultColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int f, int value, const CString& text,
                      int modeFlag, bool extended, int rule = kRuleUnknown) {
  // Passing the rule in avoids a second lookup in the stored list. Only -3 matters here; a fixed
  // colour in the entry is dealt with by FieldColor.
  const bool swap = (rule == kRuleUnknown ? GetFieldColorRule(f, scheme) : rule) == -3;
  // Colour ids: only the colour answered is asked of the scheme.
  const int upId = swap ? kDown : kUp, downId = swap ? kUp : kDown;
  auto color = [scheme](int id) { return scheme->GetColor(id); };
  if (InPriceGroup(f, extended)) {
    if (value == kNoValue) return color(kNeutral);
    if (value == 999999999) {
      // 999999999 is kept away from the price comparison for these fields. The extended form
      // answers neutral at once; the other form does so only while field 5 holds the character
      // code of '4' or '5', and otherwise compares the number like a price.
      if (extended ? (f == 17 || f == 27 || f == 49 || f == 50 || f == 226 || f == 227)
                   : ((f == 17 || f == 27 || f == 49 || f == 50) && (Status(key) == '4' || Status(key) == '5')))
        return color(kNeutral);
    }
    return PriceColor(pWnd, scheme, key, value, modeFlag, 0, FALSE, swap);
  }
  if (InSignRow(f, extended)) return color(value == kNoValue || value == 0 ? kNeutral : value > 0 ? upId : downId);
  if (InNegativeTextRow(f, extended)) {
    if (value != kNoValue && !text.IsEmpty() && text != "--" && std::atof(text.GetString()) < 0)
      return scheme->GetColor(kNegative);
    return color(kNeutral);
  }
  switch (f) {
    case 14: case 42: case 43: case 54: case 57: case 60: case 62: return color(downId);
    case 15: case 40: case 41: case 55: case 56: case 59: case 61: return color(upId);
    case 51: {
      const int type = key->GetSymbolType();
      // For these symbol types the side comes from comparing field 82 with field 48, and both must
      // be at least 1. With 100 in field 82 and 101 in field 48 the answer is the rise colour;
      // equal values give neutral.
      if (type == 2 || type == 3 || type == 4 || type == 11 || (extended && type == 15)) {
        const long a = KeyTextValue(key, 82), b = KeyTextValue(key, 48);
        if (a < 1 || b < 1) return color(kNeutral);
        return a < b ? color(upId) : b < a ? color(downId) : color(kNeutral);
      }
      // Side 1 takes the fall colour and side 2 the rise colour; special quote symbols keep the
      // side in field 473 instead of 53.
      const int side = KeyTextInt(key, IsSpecialQuoteSymbol(key) ? 473 : 53);
      return side == 1 ? color(downId) : side == 2 ? color(upId) : color(kNeutral);
    }
    case 469: {
      const int side = KeyTextInt(key, 473);
      return side == 1 ? color(downId) : side == 2 ? color(upId) : color(kNeutral);
    }
    // Field 270 also takes its exchange from the entry of field 79, because GetChangeColor looks
    // that one up itself.
    case 79: case 270: return GetChangeColor(key, scheme);
    case 103: case 104: {
      const long ref = KeyTextValue(key, 6);
      return ref < value ? color(upId) : value < ref ? color(downId) : color(kNeutral);
    }
    case 117: case 122: case 118: case 123: {
      if (value == kNoValue || value < 1 || key->GetSymbolType() == 10) return color(kNeutral);
      return f == 117 || f == 122 ? color(upId) : color(downId);
    }
    default: break;
  }
  if (extended) {
    if (f == 229 || f == 849) {
      // These two fields are coded 49 and 50, unlike the 1 and 2 read from fields 53 and 473
      // above.
      const int code = KeyTextInt(key, f == 229 ? 865 : 871);
      return code == 49 ? color(downId) : code == 50 ? color(upId) : color(kNeutral);
    }
    if (f == 864) return GetField863SignColor(key, scheme);
  }
  return color(kNeutral);
}

COLORREF AltColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int f, int value, const CString& text,
                  int modeFlag, bool extended, int rule = kRuleUnknown) {
  // The three lists tested here share no field, so each field has one path. Fields 130, 154 and
  // 162 are coloured by value here, although DefaultColor colours them by text.
  if (IsNeutralColorField(f)) return scheme->GetColor(kNeutral);
  COLORREF c = 0;
  if (GetSignFieldColor(scheme, f, value, &c)) return c;
  if (IsPriceColorField(f)) return DefaultColor(pWnd, scheme, key, f, value, text, modeFlag, extended, rule);
  // A field in none of the lists takes the colour of the last price, field 48, rather than of its
  // own value. Its value only decides whether a last price at a limit gets the limit colour: with
  // last and upper limit both 110, a cell showing 110 gets the limit colour and a cell showing 5
  // the plain rise colour.
  const long last = key->GetField(48);
  if (rule == kRuleUnknown) rule = GetFieldColorRule(f, scheme);
  return PriceColor(pWnd, scheme, key, static_cast<int>(last), modeFlag, last == value, TRUE, rule == -3);
}

COLORREF FieldColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int f, int value, int* modeFlag,
                    const CString& text, bool extended) {
  // A null flag counts as mode 0. In that mode a fixed colour stored for the field is ignored, but
  // DefaultColor still looks up the rule and honours -3.
  const int mode = modeFlag ? *modeFlag : 0;
  if (mode == 0) return DefaultColor(pWnd, scheme, key, f, value, text, 0, extended);
  const int r = GetFieldColorRule(f, scheme);
  if (r == -2 || r == -3) return AltColor(pWnd, scheme, key, f, value, text, mode, extended, r);
  if (r == -1) return DefaultColor(pWnd, scheme, key, f, value, text, mode, extended, r);
  // What is left after the negative codes is a colour in its own right; 0 is therefore black, not
  // "no rule".
  return static_cast<COLORREF>(r);
}

bool SymbolAuthorized(const CString& symbol) { return GetPaintHost()->IsExchAuthorized(symbol) != 0; }

}  // namespace

BOOL IsSpecialFieldId(int f) {
  switch (f) {
    case 1: case 2: case 81: case 99: case 100: case 134: case 135: case 155: case 156: case 157: case 164:
    case 207: case 208: case 393:
      return TRUE;
    default: return FALSE;
  }
}

BOOL IsSymbolTextField(int f) {
  return f == 1 || f == 2 || f == 155 || f == 156 || f == 157 || f == 164;
}

BOOL IsPlainTextFieldId(int f) { return IsSpecialFieldId(f) || f == 380 || f == 382 || f == 385 || f == 386; }

BOOL IsNeutralColorField(int f) {
  switch (f) {
    case 1: case 2: case 3: case 47: case 80: case 81: case 99: case 100: case 126: case 129: case 132: case 134:
    case 135: case 152: case 153: case 155: case 156: case 157: case 160: case 161: case 164: case 168: case 253:
      return TRUE;
    default: return FALSE;
  }
}

// Wider than InPriceGroup by 78, 79, 103, 269 and 270, which DefaultColor colours by other rules
// than PriceColor. It lacks 468, so in AltColor that field follows the last price.
BOOL IsPriceColorField(int f) {
  return (f >= 6 && f <= 11) || (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || f == 39 || (f >= 48 && f <= 50) ||
         (f >= 77 && f <= 79) || (f >= 82 && f <= 85) || f == 103 || (f >= 268 && f <= 270);
}

// FALSE means that out was not written, and AltColor then tries its next list. No rule is
// consulted, so the -3 exchange does not reach these fields.
BOOL GetSignFieldColor(CColorScheme* scheme, int f, int value, COLORREF* out) {
  switch (f) {
    case 38: case 66: case 114: case 130: case 151: case 154: case 162: break;
    default: return FALSE;
  }
  if (!scheme || !out) return FALSE;
  *out = scheme->GetColor(value == kNoValue || value == 0 ? kNeutral : value > 0 ? kUp : kDown);
  return TRUE;
}

// Answers -1 for the default rules, -2 or -3 for the last-price rules, or a colour. Without a
// scheme it answers 0, which callers testing for -3 read as no exchange.
int GetFieldColorRule(int fieldId, CColorScheme* scheme) {
  if (!scheme) return 0;
  CGoxTitleMgr* titles = GetPaintHost()->GetTitleMgr();
  const CUIntArray* list = scheme->GetFieldColorList();
  if (!titles || list->IsEmpty()) return -1;
  const int count = titles->GetFieldCount();
  // This test comes before the field range check, so even an unknown field number can cause the
  // list to be dropped.
  if (list->GetSize() != 3 * static_cast<INT_PTR>(count)) {
    // Saved for another set of fields: the entries no longer belong to the fields they stand
    // at, so the list is dropped and the default rules apply.
    if (CGoxLog* log = GetPaintHost()->GetAppLog())
      (*log)(8).Write("FieldColor holds %d entries for %d fields; the list is cleared",
                      static_cast<int>(list->GetSize()), count);
    GetPaintHost()->ClearFieldColorText();
    scheme->ReloadFieldColors();
    return -1;
  }
  if (fieldId < 1 || fieldId > count) return -1;
  // Each field owns three neighbouring entries, one per style: field 6 in style 1 is at (6 - 1) *
  // 3 + 1 = 16. The style must be 0 to 2 to stay within them. The list holds unsigned values, and
  // the cast turns 0xFFFFFFFD back into -3.
  return static_cast<int>(list->GetAt((fieldId - 1) * 3 + scheme->GetStyle()));
}

// The device context is only tested for null, never drawn on; its presence selects the form
// without the extended fields.
COLORREF GetFieldColor(CWnd* pWnd, CDC* pDC, CColorScheme* scheme, CStockKey* key, int fieldId, int value,
                       int* modeFlag, const CString& text) {
  if (!pDC || !scheme || !key) return 0;
  return FieldColor(pWnd, scheme, key, fieldId, value, modeFlag, text, false);
}

COLORREF GetDefaultFieldColor(CWnd* pWnd, CDC* pDC, CColorScheme* scheme, CStockKey* key, int fieldId, int value,
                              const CString& text, int modeFlag) {
  if (!pDC || !scheme || !key) return 0;
  return DefaultColor(pWnd, scheme, key, fieldId, value, text, modeFlag, false);
}

COLORREF GetAltFieldColor(CWnd* pWnd, CDC* pDC, CColorScheme* scheme, CStockKey* key, int fieldId, int value,
                          const CString& text, int modeFlag) {
  if (!pDC || !scheme || !key) return 0;
  return AltColor(pWnd, scheme, key, fieldId, value, text, modeFlag, false);
}

// The extended form: field 226, for instance, is coloured as a price here but is neutral by
// default in the form with a device context.
COLORREF GetFieldColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int fieldId, int value, int* modeFlag,
                       const CString& text) {
  if (!scheme || !key) return 0;
  return FieldColor(pWnd, scheme, key, fieldId, value, modeFlag, text, true);
}

COLORREF GetDefaultFieldColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int fieldId, int value, const CString& text,
                              int modeFlag) {
  if (!scheme || !key) return 0;
  return DefaultColor(pWnd, scheme, key, fieldId, value, text, modeFlag, true);
}

COLORREF GetAltFieldColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int fieldId, int value, const CString& text,
                          int modeFlag) {
  if (!scheme || !key) return 0;
  return AltColor(pWnd, scheme, key, fieldId, value, text, modeFlag, true);
}

// The field number serves only to find the exchange rule; the price is judged as given, whatever
// list the field is in.
COLORREF GetPriceColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int price, int fieldId, int modeFlag,
                       int equalsLast, BOOL plain) {
  if (!scheme) return 0;
  if (!pWnd || !key) return scheme->GetColor(kNeutral);
  return PriceColor(pWnd, scheme, key, price, modeFlag, equalsLast, plain, GetFieldColorRule(fieldId, scheme) == -3);
}

namespace {

// GetPriceColor with the field's rise-and-fall exchange known.
COLORREF PriceColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int price, int modeFlag, int equalsLast,
                    BOOL plain, bool swap) {
  if (!pWnd || !key) return scheme->GetColor(kNeutral);
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host->FindOwnerFrame(pWnd);
  if (!frame) return scheme->GetColor(kNeutral);
  // Colour ids: only the colour answered is asked of the scheme.
  const int up = swap ? kDown : kUp, down = swap ? kUp : kDown;
  // The limit colours change places together with the rise and fall colours, so a swapped field
  // stays consistent at its limits.
  const int limitUp = swap ? kLimitDown : kLimitUp, limitDown = swap ? kLimitUp : kLimitDown;
  const long hi = key->GetField(10), lo = key->GetField(11);
  bool d = false;
  if (!plain) {
    d = host->IsFullScreenNoToolBar(frame) != FALSE;
    // In this mode a cell keeps the limit colours only for its own price; otherwise it follows the
    // last price. With reference 100, limits 110 and 90, a cell at 95 and a last price of 105, the
    // cell gets the rise colour, though 95 alone would give the fall colour.
    if (d && modeFlag) {
      if (price == hi) return scheme->GetColor(limitUp);
      if (price == lo) return scheme->GetColor(limitDown);
      price = static_cast<int>(key->GetField(48));
    }
  }
  const bool dm = d && modeFlag;
  int id = kNeutral;
  // A missing price and a missing limit would compare equal, so kNoValue is ruled out here and
  // ends up neutral below.
  if (price == hi && price != kNoValue) {
    // With dm set, price is by now the last price, so reaching the limit gives only the plain rise
    // colour. A plain call gets the limit colour only when equalsLast is set.
    id = dm ? up : !plain ? limitUp : equalsLast ? limitUp : up;
  } else if (price == lo && price != kNoValue) {
    id = dm ? down : !plain ? limitDown : equalsLast ? limitDown : down;
  } else {
    const long ref = key->GetField(6);
    if (price != kNoValue && ref != kNoValue && price != ref) id = price > ref ? up : down;
  }
  return scheme->GetColor(id);
}

}  // namespace

COLORREF GetChangeColor(CStockKey* key, CColorScheme* scheme) {
  if (!scheme) return 0;
  const COLORREF neutral = scheme->GetColor(kNeutral);
  if (!key) return neutral;
  const long change = KeyTextValue(key, IsSpecialQuoteSymbol(key) ? 479 : 78);
  if (change == kNoValue || change == 0) return neutral;
  const bool swap = GetFieldColorRule(79, scheme) == -3;
  // The comparison with swap inverts the choice: a change of -5 gives false, which differs from a
  // true swap, so the rise colour is taken.
  return scheme->GetColor((change > 0) != swap ? kUp : kDown);
}

COLORREF GetField863SignColor(CStockKey* key, CColorScheme* scheme) {
  if (!scheme) return 0;
  if (!key) return scheme->GetColor(kNeutral);
  const long v = key->GetField(863);
  if (v == kNoValue || v == 0) return scheme->GetColor(kNeutral);
  // The sign comes from field 863 but the exchange from the entry of field 864, the field being
  // painted.
  const bool swap = GetFieldColorRule(864, scheme) == -3;
  return scheme->GetColor((v > 0) != swap ? kUp : kDown);
}

COLORREF GetSymbolListColor(CString symbol, CColorScheme* scheme, int style) {
  if (!scheme) return 0;
  // The caller's style is kept because the fallback calls must receive -1 unchanged, while the
  // index below needs a real style.
  const int given = style;
  if (style == -1) style = scheme->GetStyle();
  const CUIntArray* list = scheme->GetSymbolColorList();
  long code = 0;
  int position = -1;
  // The order matters: the lookup fills code before it is tested, and the category search fills
  // position. Any failure falls back to the scheme's category colour.
  if (list->IsEmpty() || !GetPaintHost()->LookUpSymbolValue(172, symbol, CString(), &code) || code <= 0 ||
      !scheme->FindSymbolCategory(static_cast<int>(code), &position))
    return scheme->GetSymbolCategoryColorOfStyle(symbol, given);
  // Three styles per category, as in the field list: position 4 in style 2 is entry 14. An index
  // outside the list falls back too.
  const INT_PTR index = static_cast<INT_PTR>(position) * 3 + style;
  if (index >= 0 && index < list->GetSize()) return list->GetAt(index);
  return scheme->GetSymbolCategoryColorOfStyle(symbol, given);
}

COLORREF GetSymbolListColor(CString symbol, CColorScheme* scheme) { return GetSymbolListColor(symbol, scheme, -1); }

COLORREF GetSymbolColor(CString symbol, CColorScheme* scheme, int style) {
  if (!scheme) return 0;
  if (SymbolAuthorized(symbol)) return GetSymbolListColor(symbol, scheme, style);
  // A symbol whose exchange is not authorized gets colour 25 whatever its category.
  return style == -1 ? scheme->GetColor(25) : scheme->GetColorOfStyle(25, style);
}

COLORREF GetSymbolColor(CString symbol, CColorScheme* scheme) { return GetSymbolColor(symbol, scheme, -1); }
COLORREF GetSymbolNameColor(CString symbol, CColorScheme* scheme) { return GetSymbolColor(symbol, scheme, -1); }

// Recognises a colour by exact value, with one set for style 0 and another for the other styles.
// COLORREF keeps blue in the high byte, so 0x00D4FF is red 255, green 212, blue 0. Changing a
// palette colour means changing it here as well.
BOOL IsStatus2Color(COLORREF c, CColorScheme* scheme) {
  if (!scheme) return FALSE;
  if (scheme->GetStyle() == 0)
    return c == 0xCC99CC || c == 0x996699 || c == 0x993399 || c == 0x7D0080 || c == 0x996666 || c == 0x994D66;
  return c == 0xAEF9FF || c == 0x6DF5FF || c == 0xA4D3FF || c == 0x6AB9FF || c == 0x00D4FF;
}

BOOL IsStatus3Color(COLORREF c, CColorScheme* scheme) {
  if (!scheme || scheme->GetStyle() != 0) return FALSE;
  return c == 0x993333 || c == 0xCC6600 || c == 0x996600 || c == 0xFF0000;
}
