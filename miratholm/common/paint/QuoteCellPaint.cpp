/*
 * Draws one cell of a quote grid, and gives its text, colour and value to callers that do not
 * draw. Both ways run the same TextStep, so a cell reads the same when painted and when queried.
 * Paint then goes in a fixed order: background or change highlight, marks, bars and limit
 * backgrounds, fit test, text. The marks take their room from the text rectangle, so they must
 * come before the fit test. The DC's font, colours and background mode are shared with the caller
 * and are put back at the end. A Variant picks between the rules of the three grids.
 */
#include "miratholm/common/paint/QuoteCellPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/LargeNumber.h"
#include "miratholm/common/text/NumberText.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/text/ValueValidity.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// The missing value of a field, INT_MIN. Zero and -1 are real values, so tests compare with this
// constant and not with a sign or with zero.
constexpr int kNo = static_cast<int>(0x80000000u);
// DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER, and the same without the ellipsis.
constexpr UINT kCellFormat = 0x8824;
constexpr UINT kCellFormatNoEllipsis = 0x824;

enum class Variant { Grid, List, Option };

// Whether s reads "--" (a missing value's text), compared as s == "--" does: up to its first NUL.
bool IsDashes(const CString& s) {
  // The tests run left to right, so an empty text stops at its terminator and p[1] is not read
  // past it.
  const char* p = s.GetString();
  return p[0] == '-' && p[1] == '-' && p[2] == '\0';
}

// Whether text holds word, as CString::Find finds it; most cell texts are short ASCII numbers
// that lack even the word's first byte, which a byte search tells without a substring search.
bool HasWord(const CString& text, const CString& word) {
  // An empty word counts as not found. The list and option grids pass one, so none of their cells
  // is taken for a trial match; it also keeps word[0] below valid.
  if (word.IsEmpty() || text.GetLength() < word.GetLength()) return false;
  if (!std::memchr(text.GetString(), word[0], static_cast<size_t>(text.GetLength()))) return false;
  return text.Find(word) >= 0;
}

// An id without a resource gives an empty string, which HasWord then treats as absent and which
// adds nothing when appended.
CString UiString(UINT id) {
  std::string_view text;
  return FindResourceString(id, &text) ? CString(text.data(), static_cast<int>(text.size())) : CString();
}

// Text fields are drawn left-aligned, and in the grid they get a fit test of their own.
bool IsTextField(Variant v, int f) { return v == Variant::Grid ? IsPlainTextFieldId(f) : IsSpecialFieldId(f); }

// The price fields that can take a status mark and a limit-price background in Paint. Field 6
// counts just in the option grid, field 468 in all but the list.
bool IsPriceHighlightField(Variant v, int f) {
  if (f == 6) return v == Variant::Option;
  if (f == 468) return v != Variant::List;
  return (f >= 7 && f <= 11) || (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || f == 39 || (f >= 48 && f <= 50) ||
         f == 77 || (f >= 82 && f <= 85) || f == 103 || f == 268;
}

bool IsSymbolCell(int f) { return f == 1 || f == 2 || f == 155 || f == 156 || f == 157 || f == 164; }

// Gives the row's symbol with trailing blanks cut, or an empty string when there is no list or the
// index is outside it.
CString RowSymbol(const std::vector<CString>* symbols, int index, BOOL strip) {
  CString out;
  if (symbols) GetListSymbol(&out, *symbols, index, strip);
  return out;
}

// The inputs of one cell, borrowed for the length of the call. The DC, key, cache, symbol list and
// scheme may each be NULL; a cache, when there is one, is read in preference to the key's own
// text.
struct TextStep {
  Variant variant;
  CWnd* window;
  CDC* dc;
  CStockKey* key;
  CDerivedQuoteCache* cache;
  const std::vector<CString>* symbols;
  int listIndex;
  CColorScheme* scheme;
  int modeFlag;

  // The colour functions take the mode by pointer, so they get a copy and modeFlag stays the same
  // for the whole step. The grid uses the forms without a DC, which is why its text can be asked
  // for with none.
  COLORREF Rule(int field, int value, const CString& s) const {
    int mode = modeFlag;
    return variant == Variant::Grid ? GetFieldColor(window, scheme, key, field, value, &mode, s)
                                    : GetFieldColor(window, dc, scheme, key, field, value, &mode, s);
  }
  // Cache text, or the key's text.
  int CellOrKey(int field, CString* text, int mode = 0) const {
    // The mode reaches the key alone; the cache is asked by row and field.
    if (cache) return cache->GetCellText(listIndex, field, text);
    return static_cast<int>(key->GetFieldString(field, *text, mode));
  }
  // Fields whose text, when it comes from the key and not from the cache, is written again from
  // the value by FormatStockFieldValue.
  bool DefaultFormatted(int f) const {
    switch (f) {
      case 13: case 14: case 15: case 40: case 41: case 42: case 43: case 51: case 52: case 61: case 62: case 63:
      case 64: case 65: case 97: case 98:
        return true;
      case 469: case 470: return variant == Variant::Option;
      default: return false;
    }
  }

  // Fills the three outputs for field f. The caller must set *value to kNo first: several paths,
  // such as fields 1, 2 and 121, leave it as it came in. The colour starts neutral and changes
  // just where a rule applies.
  void Run(int f, CString* text, COLORREF* color, int* value) const {
    *color = scheme ? scheme->GetColor(21) : 0;
    if (f == 1 || f == 2) {
      SymbolText(f, text, color);
      return;
    }
    if (!key || !key->IsQuoteValid()) {
      *text = "--";
      *value = kNo;
      return;
    }
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    switch (f) {
      // Field 121 keeps the text the caller passed in, with the neutral colour and no value.
      case 121: return;
      default: break;
    }
    Fields(f, type, sub, text, color, value);
  }

  // Fields 1 and 2 come from the owner's list, also for a symbol without a valid quote.
  void SymbolText(int f, CString* text, COLORREF* color) const {
    const bool haveList = symbols != nullptr;
    // The full symbol, suffix included, serves the name and colour lookups; the stripped form is
    // just for showing field 1 outside the list grid.
    const CString id = RowSymbol(symbols, listIndex, FALSE);
    if (!haveList) {
      if (key) key->GetFieldString(f, *text, 0);
      else *text = "--";
    } else if (f == 1) {
      *text = variant == Variant::List ? id : RowSymbol(symbols, listIndex, TRUE);
    } else if (variant == Variant::Grid) {
      *text = GetSymbolTitleText(id, CString(), FALSE, FALSE);
    } else {
      FormatSymbolName(text, id, "", FALSE);
    }
    // Field 1 taken from a list stays neutral. Without a list the id is empty and the colour is
    // that of an empty symbol.
    if (f == 2 || !haveList) *color = GetSymbolColor(id, scheme);
  }

  // A field with its own case normally returns from it. A case that breaks out instead, such as
  // 863 outside the grid, goes on to the general path below the switch.
  void Fields(int f, int type, int sub, CString* text, COLORREF* color, int* value) const {
    switch (f) {
      case 22: case 23: case 24: case 25: case 26: case 32: case 33: case 34: case 35: case 36: case 101: case 102: {
        if (cache) {
          *value = cache->GetCellText(listIndex, f, text);
          // Returning before the rule keeps a missing value in the neutral colour.
          if (*value == kNo) return;
          *color = Rule(f, *value, CString());
          return;
        }
        // Without a cache, field 101 is read, formatted and coloured as 22, and 102 as 32. With a
        // cache the field's own id is used for both the text and the colour rule.
        const int g = f == 101 ? 22 : f == 102 ? 32 : f;
        *value = static_cast<int>(key->GetField(g));
        if (*value == kNo) return;
        FormatStockFieldValue(key, text, *value, g, nullptr, 0);
        *color = Rule(g, *value, CString());
        return;
      }
      case 72: case 74:
        *value = CellOrKey(f, text);
        if (*value == kNo) return;
        *color = Rule(f, *value, CString());
        // For these symbol types the key's own text is replaced by one formatted from the value;
        // text from the cache is left as it is.
        if (!cache && (type == 2 || type == 3 || type == 4 || type == 16))
          FormatStockFieldValue(key, text, *value, f, nullptr, 0);
        return;
      case 78: case 269: case 863:
        // Outside the grid, field 863 has no special reading and takes the general path; 864 below
        // does the same.
        if (f == 863 && variant != Variant::Grid) break;
        *value = cache ? cache->GetCellText(listIndex, f, text)
                       : static_cast<int>(key->GetFieldString(f == 863 ? 863 : 78, *text, 1));
        *color = Rule(f, *value, CString());
        return;
      case 79: case 270: case 864:
        if (f == 864 && variant != Variant::Grid) break;
        *value = cache ? cache->GetCellText(listIndex, f, text)
                       : static_cast<int>(key->GetFieldString(f == 864 ? 864 : 79, *text, 2));
        if (*value == kNo) return;
        *color = Rule(f, *value, CString());
        return;
      // Paint shows this field as a gauge made from the value, so the colour stays neutral.
      // Without a cache, symbol type 15 or a field 47 below 1 gives no value, and so no gauge.
      case 80:
        if (cache) {
          *value = cache->GetCellText(listIndex, 80, text);
        } else if (type == 15 || key->GetField(47) < 1 || key->GetField(47) == kNo) {
          *value = kNo;
        } else {
          *value = static_cast<int>(key->GetFieldString(80, *text, 0));
        }
        return;
      case 103: case 104:
        *value = CellOrKey(f, text);
        // Both forms of missing text, "--/--" and "--", stay neutral.
        if (*text != "--/--" && !IsDashes(*text)) *color = Rule(f, *value, CString());
        return;
      case 117: case 118: case 119: case 130:
        *value = CellOrKey(f, text);
        // Here the rule also gets the text, where most cases above pass an empty one.
        if (!IsDashes(*text)) *color = Rule(f, *value, *text);
        return;
      case 155: case 156: case 157: case 164: {
        // The returned value is dropped. These cells hold text, so *value is set to kNo and the
        // colour comes from the row's symbol, not from a field rule.
        CellOrKey(f, text);
        *value = kNo;
        const CString id = RowSymbol(symbols, listIndex, FALSE);
        *color = GetSymbolColor(id, scheme);
        return;
      }
      case 158:
        if (cache) {
          cache->GetCellText(listIndex, 158, text);
        } else {
          // The amount is a double and may not fit the int output, so *value stays kNo and the
          // colour rule is asked with that.
          double v = -2147483648.0;
          if (key->GetStockValue(v)) {
            if (variant == Variant::Grid) {
              // Symbol types shown as a volume are formatted like field 52, with the fraction cut
              // off first; the others get the large-number form. The list and option grids decide
              // by a fixed set of types instead.
              if (CStockKey::IsShowStockValueFieldAsVol(type)) FormatStockFieldValue(key, text, std::trunc(v), 52, nullptr, 0);
              else FormatLargeNumber(v, text, FALSE);
            } else if (type == 2 || type == 3 || type == 4 || type == 11 || type == 15) {
              FormatStockFieldValue(key, text, std::trunc(v), 52, nullptr, 0);
            } else {
              FormatNumberKM(v, text, FALSE);
            }
          } else {
            *text = "--";
          }
        }
        if (!IsDashes(*text)) *color = Rule(158, *value, CString());
        return;
      case 163: case 167:
        *value = CellOrKey(f, text);
        if (*value == kNo) return;
        // The field rule colours cached text alone. Read from the key, both fields stay neutral,
        // and 163 is formatted again with the symbol's id, type and subtype.
        if (cache) {
          *color = Rule(f, *value, CString());
        } else if (f == 163) {
          CString id;
          key->GetID(id, 0);
          FormatQuoteFieldValue(id, type, sub, text, *value, 163, static_cast<int>(key->GetField(163)),
                                static_cast<int>(key->GetField(128)), nullptr, 0);
        }
        return;
      default: break;
    }
    // A negative header size leaves the text as it came in, the neutral colour and no value.
    if (key->GetHeaderSize() < 0) return;
    *value = CellOrKey(f, text);
    if (IsDashes(*text)) return;
    if (!cache && DefaultFormatted(f)) FormatStockFieldValue(key, text, *value, f, nullptr, 0);
    // For these pairs of field and symbol type the text becomes "--" and the colour stays neutral,
    // but *value keeps its number. Code that reads the value must look at the text too.
    if (((f >= 40 && f <= 43) || f == 97) && type == 10) *text = "--";
    else if ((f == 14 || f == 15) && type == 15 && sub != 1) *text = "--";
    else *color = Rule(f, *value, *text);
  }
};

// The text's and the digit 8's sizes in the cell font, each looked up once for a cell that asks
// for it more than once (the highlight's box, the up-down mark and the fit test), and the cell's
// other measuring on the same DC.
class CellSizes {
 public:
  // Keeps a reference to the text, which must outlive this object and hold its wording from the
  // first TextWidth call on, because the width is not measured again.
  CellSizes(CDC* dc, CFontRef* font, const CString& text) : measure_(font, dc), text_(text) {}
  int TextWidth() {
    // -1 means not measured yet; a width of 0 is a valid result and is kept.
    if (textWidth_ < 0) textWidth_ = measure_(text_).cx;
    return textWidth_;
  }
  CSize Digit() {
    if (digit_.cx < 0) digit_ = measure_("8");
    return digit_;
  }
  CSize Measure(const CString& text) { return measure_(text); }
  CSize Measure(const char* text) { return measure_(text); }

 private:
  CFontRef::Measurer measure_;
  const CString& text_;
  int textWidth_ = -1;
  CSize digit_{-1, -1};
};

// Draws a one-pixel frame around the text, for a highlighted cell whose background must stay. The
// frame is sized from the text and from the marks drawn beside it.
void FillBox(CDC* dc, CColorScheme* scheme, const RECT& textRect, CellSizes& sizes, int f, const QuoteCellRequest& r,
             Variant v) {
  const CSize s8 = sizes.Digit();
  const int w8 = s8.cx, h8 = s8.cy;
  const int tw = sizes.TextWidth();
  // Centres the frame on the height of a digit. With a rectangle from 0 to 20 and a digit 12 high,
  // the bottom is 20 - 4 - 1 = 15 and the top is 15 - 12 = 3.
  const int boxBottom = std::min<int>(textRect.bottom, textRect.bottom - ((textRect.bottom - textRect.top) - h8) / 2 - 1);
  const int boxTop = std::max<int>(textRect.top, boxBottom - h8);
  int need = tw;
  // Room for the status mark: a digit 6 wide adds 9 pixels. The up-down triangle in the next line
  // adds 2 * 6 + 1 = 13.
  if ((f == 48 || f == 268 || f == 103) && r.showSuttle) need += static_cast<int>(1.5 * w8);
  if ((f == 78 || f == 269 || f == 863) && r.showUpDownSymbol) need += 2 * w8 + 1;
  if (f == 79 || f == 270) need += 1;
  // The frame grows leftwards from the right edge, where the text is aligned. With right 100 and a
  // need of 30 it runs from 69 to 99; a wide text stops one pixel left of the rectangle.
  const int boxLeft = std::max<int>(textRect.left, textRect.right - need) - 1;
  const int boxRight = textRect.right - 1;
  // A frame no wider than one digit is left out.
  if (boxRight - boxLeft <= w8) return;
  const COLORREF c60 = scheme->GetColor(60);
  if (v == Variant::Grid) {
    // The four sides in one call, in the DC brush: most cells a push repaints carry the box.
    const HDC hdc = dc->GetSafeHdc();
    static const auto brush = static_cast<HBRUSH>(::GetStockObject(DC_BRUSH));
    // The DC brush colour belongs to the caller's DC, so the old one is kept and put back after
    // the fill. The stock brush itself needs no deletion.
    const COLORREF oldBrush = ::SetDCBrushColor(hdc, c60);
    const POLYPATBLT sides[] = {{boxLeft, boxTop, boxRight - boxLeft, 1, brush},
                                {boxRight, boxTop, 1, boxBottom - boxTop, brush},
                                {boxLeft, boxTop, 1, boxBottom - boxTop, brush},
                                {boxLeft, boxBottom, boxRight - boxLeft, 1, brush}};
    ::PolyPatBlt(hdc, PATCOPY, sides, 4, 0);
    ::SetDCBrushColor(hdc, oldBrush);
  } else {
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, c60)) return;
    // Declared after the pen, so it is destroyed before the pen is.
    CPenSelector sel(dc, &pen);
    // LineTo leaves out its end point. The next line starts there, and the last one ends on the
    // first pixel drawn, so the frame closes.
    dc->MoveTo(boxLeft, boxTop);
    dc->LineTo(boxRight, boxTop);
    dc->LineTo(boxRight, boxBottom);
    dc->LineTo(boxLeft, boxBottom);
    dc->LineTo(boxLeft, boxTop);
  }
}

// The direction mark of field 848: an arrow by field 826's code ("1" down, "2" up).
RECT DrawDirectionMark(CDC* dc, CFontRef* font, CColorScheme* scheme, RECT rect, CStockKey* key, int s) {
  IPaintHost* host = GetPaintHost();
  const int exch = key->GetExchID(), seg = static_cast<int>(key->GetField(714));
  // End-of-day, delayed and closing data get no arrow, and the text keeps the full rectangle. The
  // states tested next do the same.
  if (host->IsEOD(exch, seg) || host->IsDelay(exch, seg) || host->IsTWClose(exch, seg)) return rect;
  if (s == '1' || s == '2' || s == '4' || s == '5' || s == '7' || s == '8' || s == '9') return rect;
  if ((s == '3' || s == '6') && host->GetShowSimQuote()) return rect;
  CString t = "--";
  const long code = key->GetFieldString(826, t, 0);
  // 49 and 50 are the characters '1' and '2'.
  if (code != 49 && code != 50) return rect;
  CFontRef::Measurer measure(font, dc);
  const int w = measure("s").cx;
  RECT r = rect;
  r.right -= 1;
  const int markLeft = r.right - w;
  // Without room for the arrow the rectangle goes back whole, so the text may use it.
  if (markLeft < r.left) return rect;
  const int h8 = measure("8").cy;
  DrawUpDownArrow(dc, code == 50, scheme->GetColor(code == 50 ? 28 : 29), markLeft, r.top, w, h8, r.bottom - r.top);
  // The text ends where the arrow begins. With right 100 and a mark 6 wide, the arrow takes 93 to
  // 99 and the text stops at 93.
  r.right = markLeft;
  return r;
}

// Draws one cell. After the test of font, DC and scheme, the function runs to its last lines,
// where the DC state is put back; a return added in between would leave the caller's DC changed.
void Paint(const QuoteCellRequest& r, Variant variant) {
  if (!r.font || !r.dc || !r.scheme) {
    // A cell that cannot be drawn still gets its pending background, or old pixels would stay on
    // screen. This needs no more than the DC.
    if (r.dc && r.backgroundPending) r.dc->FillSolidRect(&r.cellRect, r.pendingBackground);
    return;
  }
  CDC* dc = r.dc;
  CColorScheme* scheme = r.scheme;
  CFontRef* font = r.font;
  // The scheme's colours asked where a cell uses them: most cells use none of these.
  auto C = [scheme](int id) { return scheme->GetColor(id); };
  bool triangle = false;
  // The cell font by handle, selected only when the DC does not hold it already (a grid may keep
  // it in for a whole row); only a font selected here is put back.
  const HDC hdc = dc->GetSafeHdc();
  // The handle is compared with the font now in the DC. previousFont stays NULL when they match or
  // when there is no handle, and then nothing is put back.
  const HFONT cellFont = font->GetHFont();
  const HGDIOBJ previousFont =
      cellFont && ::GetCurrentObject(hdc, OBJ_FONT) != cellFont ? ::SelectObject(hdc, cellFont) : nullptr;
  // Only limit prices paint a text background: the mode is put back only when changed, so a cell
  // without one sets it once (and not at all when already transparent). The background colour
  // is put back when a text background or a solid fill (which leaves its colour in the DC)
  // changed it.
  const int oldBkMode = dc->GetBkMode();
  if (oldBkMode != TRANSPARENT) dc->SetBkMode(TRANSPARENT);
  bool opaque = false, bkChanged = false;
  COLORREF oldBk = 0;
  auto keepBk = [&] {
    // Saves the colour on the first change alone; a second save would keep a colour set here
    // instead of the caller's.
    if (!bkChanged) oldBk = dc->GetBkColor();
    bkChanged = true;
  };
  auto textBackground = [&](COLORREF back) {
    keepBk();
    opaque = true;
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(back);
  };
  auto fillSolid = [&](const RECT* rect, COLORREF color) {
    keepBk();
    dc->FillSolidRect(rect, color);
  };

  CString local;
  // With r.text given, the caller's string is the working text. It receives the step's result and
  // also what happens to it later, such as being emptied for a gauge or when nothing fits.
  CString& text = r.text ? *r.text : local;
  COLORREF color = 0;  // the step's colour, neutral unless a rule gives another
  int value = kNo;
  const int f = r.fieldId;
  TextStep step{variant, r.window, dc, r.key, r.cache, r.symbols, r.listIndex, scheme, r.modeFlag};
  step.Run(f, &text, &color, &value);
  // Good while the text is as the step gave it: in the grid it is only emptied after, and an
  // empty text is not measured.
  CellSizes sizes(dc, font, text);

  // The change highlight, while the cache keeps the cell marked.
  // The trial-match word is a UI string of the start-up language.
  static const CString trialWord = UiString(40700);
  static const CString noWord;
  const CString& trial = variant == Variant::Grid ? trialWord : noWord;
  // Until the draw the text is only ever emptied, so this holds for the drawn text while it is
  // not empty.
  const bool trialText = HasWord(text, trial);
  bool highlighted = false;
  // Trial-match texts get no change highlight. The cache must report the cell both as changed and
  // as highlighted, and kNo from either counts as no.
  if (r.key && r.cache && !trialText) {
    const int changed = r.cache->IsCellChanged(r.listIndex, f);
    if (changed != kNo && changed) {
      const int highlight = r.cache->GetCellHighlight(r.listIndex, f);
      highlighted = highlight != kNo && highlight;
    }
  }
  // The pending background is skipped when the highlight is about to fill the whole cell. With
  // noUpdateBackground the highlight is just a frame, so the background is still needed under it.
  if (r.backgroundPending && (!highlighted || r.noUpdateBackground))
    fillSolid(&r.cellRect, r.pendingBackground);
  if (highlighted) {
    if (r.noUpdateBackground) FillBox(dc, scheme, r.textRect, sizes, f, r, variant);
    else FillSchemeBackground(dc, scheme, r.cellRect);
  }

  // A copy that the marks below make narrower; r.textRect keeps the full size for the required
  // width.
  RECT textRect = r.textRect;
  CStockKey* key = r.key;
  if (IsPriceHighlightField(variant, f)) {
    if (key && value != kNo && !IsDashes(text)) {
      // The state (5) only for the last price and the marks: the other prices paint without it.
      const bool mark = r.showSuttle && (f == 48 || f == 268 || (f == 103 && key->GetSymbolType() == 17));
      const int s = f == 48 || mark ? static_cast<int>(key->GetField(5)) : 0;
      // A last price in state '3' or '6' gets neither mark nor limit background unless the request
      // is a simulated one.
      const bool skip = f == 48 && (s == '6' || s == '3') && !r.simulated;
      if (!skip) {
        if (mark) {
          // The second status reaches the grid's mark alone. The list draws its mark just for a
          // valid price; the option grid does not ask.
          const int s2 = static_cast<int>(key->GetField(12));
          const int last = static_cast<int>(key->GetField(48)), cmp = static_cast<int>(key->GetField(82));
          const int exch = key->GetExchID(), seg = static_cast<int>(key->GetField(714));
          if (variant == Variant::Grid)
            textRect = DrawCellStatusMark(dc, font, scheme, textRect, s, s2, last, cmp, C(21), C(28), C(29), exch, seg,
                                          r.simulated, -1);
          else if (variant == Variant::Option || IsValidPrice(value, key->GetSymbolType(), key->GetSubType()))
            textRect = DrawQuoteStatusMark(dc, font, scheme, textRect, s, last, cmp, C(21), C(28), C(29), exch, seg, 0,
                                           r.simulated);
        }
        // A limit price: its background, exchanged with the field's rise and fall colours.
        const bool up = value == key->GetField(10);
        // value is not kNo here, so a missing limit price cannot match it. If both limits are
        // equal, the upper one wins.
        if (up || value == key->GetField(11)) {
          // Rule -3 exchanges the two backgrounds: the upper limit takes colour 31 normally and 33
          // under the rule, the lower limit the other way round.
          const bool swap = GetFieldColorRule(f, scheme) == -3;
          textBackground(up != swap ? C(31) : C(33));
        }
      }
    }
  } else if (f == 78 || f == 269 || (f == 863 && variant == Variant::Grid)) {
    const int w8 = sizes.Digit().cx;
    const int tw = sizes.TextWidth();
    const int h = textRect.bottom - textRect.top;
    // The triangle leaves a fifth of the height free above and below: in a cell 20 high it is 12
    // high.
    RECT mark = {0, textRect.top + h / 5, 0, textRect.bottom - h / 5};
    // Places the triangle just left of the right-aligned text. With right 100, a digit 6 wide and
    // a text of 30, it starts at 100 - 10 - 30 = 60 and ends at 69, where the text rectangle then
    // begins.
    mark.left = std::max<int>(textRect.left, textRect.right - static_cast<int>(1.8 * w8) - tw);
    mark.right = IsDashes(text) ? mark.left : mark.left + static_cast<int>(1.5 * w8);
    // If the triangle and one digit do not fit the cell, the triangle goes and the text keeps its
    // room.
    if ((mark.right - mark.left) + w8 > r.cellRect.right - r.cellRect.left) mark.right = mark.left;
    else if (r.showUpDownSymbol) textRect.left = mark.right;
    // An unchanged value of 0 has no triangle, though its room stays reserved.
    if (value != kNo && !IsDashes(text) && r.showUpDownSymbol && mark.right > mark.left && value != 0) {
      FillTriangle(dc, mark, color, value > 0);
      triangle = true;
    }
  } else if (f == 80) {
    // Read before the text is emptied; afterwards the dashes could not be seen.
    const bool dashes = IsDashes(text);
    text.Empty();
    if (value != kNo && !dashes) {
      // Rounds to a tenth of the value's unit, and -1 counts as 0. A value of 4567 gives v = 457,
      // so the shares are 4.57 and 95.43, which add up to 100.
      const int v = value == -1 ? 0 : (value + 5) / 10;
      DrawPercentGauge(dc, textRect, C(33), v * 0.01, C(28), (10000 - v) * 0.01, scheme->GetColor(302), FALSE);
    }
  } else if (f == 126 || f == 168) {
    // The text is the input of these marks, so it is emptied after the call and not before.
    DrawTrendMarks(dc, font, textRect, text, C(21), C(28), C(29));
    text.Empty();
  } else if (f == 160) {
    text.Empty();
    DrawValueBar(dc, r.cache, textRect, C(28), value);
  } else if (f == 161) {
    text.Empty();
    if (key && value != kNo) DrawSignedValueBar(dc, r.cache, textRect, C(28), C(29), value, scheme->GetColor(302));
  } else if (variant == Variant::Grid && (f == 226 || f == 227 || f == 228 || f == 848 || f == 851 || f == 852)) {
    if (key && value != kNo && !IsDashes(text)) {
      // For these fields 872 stands in for the state and 826 for the second status, where the
      // price fields above use 5 and 12.
      const int s = static_cast<int>(key->GetField(872)), d = static_cast<int>(key->GetField(826));
      if (r.showSuttle && f == 228)
        textRect = DrawCellStatusMark(dc, font, scheme, textRect, s, d, static_cast<int>(key->GetField(228)),
                                      static_cast<int>(key->GetField(867)), C(21), C(28), C(29), key->GetExchID(),
                                      static_cast<int>(key->GetField(714)), r.simulated, 228);
      if (r.showSuttle && f == 848) textRect = DrawDirectionMark(dc, font, scheme, textRect, key, s);
      // The limit backgrounds are used as they are here; the exchange of rule -3 is not applied.
      if (value == key->GetField(10)) textBackground(C(31));
      else if (value == key->GetField(11)) textBackground(C(33));
    }
  }

  // Status backgrounds of symbol cells in the list and option grids.
  if (variant != Variant::Grid && key && (IsSymbolCell(f) || f == 47)) {
    const long s = key->GetField(5);
    if (s == '3' || s == '2') {
      const COLORREF back = scheme->GetColor(s == '3' ? 448 : 445);
      fillSolid(&textRect, back);
      // A symbol in the fill's own colour could not be read, so it takes the list colour instead.
      if (color == back || (s == '3' ? IsStatus3Color(color, scheme) : IsStatus2Color(color, scheme)))
        color = GetSymbolListColor(text, scheme);
    } else if (s == '7' && variant == Variant::Option && IsSymbolCell(f)) {
      fillSolid(&textRect, scheme->GetColor(465));
    }
  }

  const bool isText = IsTextField(variant, f);
  if (r.requiredWidth) {
    // The text as it is drawn, which some fields emptied after the step: not TextWidth's.
    const int w8 = sizes.Digit().cx;
    const int tw = sizes.Measure(text).cx;
    if (isText) {
      *r.requiredWidth = std::min<int>(tw, r.textRect.right - r.textRect.left) + 2;
    } else {
      // Works out the width at which the cell shows everything. For field 48 with a text of 30 and
      // a digit of 6, need is 36; with right moved from 100 to 101, l is 65 and the result is 102
      // - 64 = 38. The mark's room counts even when the mark is switched off.
      int need = tw, right = r.textRect.right;
      if (f == 48 || f == 228 || f == 268 || f == 103 || f == 848) {
        need += w8;
        right += 1;
      }
      if (f == 78 || f == 269 || f == 863) need += 2 * w8 + 1;
      if (f == 79 || f == 270 || f == 864) need += 1;
      const int l = std::max<int>(r.textRect.left, right - need);
      *r.requiredWidth = right + 1 - (l - 1);
    }
  }

  const COLORREF oldText = dc->SetTextColor(color);
  // 0 is DT_LEFT and 2 is DT_RIGHT; the value is combined with the cell format when drawing.
  int align = 0;
  if (variant == Variant::Grid) {
    // The fit test with widths from the font's cache.
    if (text.IsEmpty()) {
    } else if (textRect.right <= textRect.left || textRect.bottom <= textRect.top) {
      // Marks may have used up the whole rectangle; then no text is drawn.
      text.Empty();
    } else {
      const int avail = textRect.right - textRect.left;
      if (isText) {
        // A text field is cut with an ellipsis, so it needs at least the room of the three dots.
        if (avail < sizes.Measure("...").cx) text.Empty();
      } else if (avail > sizes.Measure("1...").cx) {
        // Wide enough for one digit and the ellipsis, so a number stays right-aligned even if it
        // gets cut.
        align = 2;
      } else {
        // In a narrow cell a number is right-aligned just when all of it fits; otherwise it goes
        // to the left so that its leading digits show. The width must be taken before the text is
        // emptied.
        align = sizes.TextWidth() < avail ? 2 : 0;
        if (avail < sizes.Measure("1").cx) text.Empty();
      }
    }
  } else {
    FitCellText(dc, font, &text, &align, textRect, f);
  }

  if (r.fullScreen && f == 2) {
    DrawSymbolNameCell(dc, key, textRect, &text, align, TRUE);
  } else if (isText) {
    dc->DrawText(text, &textRect, kCellFormat);
  } else if (f == 103 || f == 104) {
    // The shortening is done on the text beforehand, so the format without the end ellipsis is
    // used.
    EllipsizeTextStart(dc, font, &text, textRect);
    dc->DrawText(text, &textRect, align | kCellFormatNoEllipsis);
  } else if (f == 78 || f == 269 || f == 863) {
    if (triangle || !text.IsEmpty()) dc->DrawText(text, &textRect, align | kCellFormat);
  } else {
    if (variant == Variant::Grid && (f == 17 || f == 27 || f == 49 || f == 50 || f == 226 || f == 227) &&
        trialText && !text.IsEmpty() && cellFont)
      ::SelectObject(hdc, cellFont);
    dc->DrawText(text, &textRect, align | kCellFormat);
  }
  // Puts back what was changed and nothing else. A limit background or a solid fill counts as a
  // change of the background colour, through keepBk.
  if (oldText != color) dc->SetTextColor(oldText);
  if (bkChanged) dc->SetBkColor(oldBk);
  if (opaque || oldBkMode != TRANSPARENT) dc->SetBkMode(oldBkMode);
  if (previousFont) ::SelectObject(hdc, previousFont);
}

}  // namespace

namespace {
// The text, colour and value of one cell by the step; each output only when asked for.
BOOL RunTextStep(const TextStep& step, int fieldId, CString* text, COLORREF* color, int* value) {
  // Works on local values, so any output may be NULL and each starts defined: empty text, colour 0
  // and no value.
  CString t;
  COLORREF c = 0;
  int v = kNo;
  step.Run(fieldId, &t, &c, &v);
  if (text) *text = t;
  if (color) *color = c;
  if (value) *value = v;
  return TRUE;
}
}  // namespace

void PaintQuoteCell(const QuoteCellRequest& r) { Paint(r, Variant::Grid); }
void PaintListQuoteCell(const QuoteCellRequest& r) { Paint(r, Variant::List); }
void PaintOptionQuoteCell(const QuoteCellRequest& r) { Paint(r, Variant::Option); }

BOOL GetQuoteCellText(CWnd* window, CStockKey* key, CDerivedQuoteCache* cache, const std::vector<CString>* symbols,
                      int listIndex, int fieldId, CString* text, COLORREF* color, int* value, CColorScheme* scheme,
                      int modeFlag) {
  // The DC is NULL because the grid's colour rules do not take one; the list and option forms pass
  // theirs on.
  return RunTextStep(TextStep{Variant::Grid, window, nullptr, key, cache, symbols, listIndex, scheme, modeFlag}, fieldId, text, color, value);
}

BOOL GetListQuoteCellText(CWnd* window, CDC* dc, CStockKey* key, CDerivedQuoteCache* cache,
                          const std::vector<CString>* symbols, int listIndex, int fieldId, CString* text,
                          COLORREF* color, int* value, CColorScheme* scheme, int modeFlag) {
  return RunTextStep(TextStep{Variant::List, window, dc, key, cache, symbols, listIndex, scheme, modeFlag}, fieldId, text, color, value);
}

BOOL GetOptionQuoteCellText(CWnd* window, CDC* dc, CStockKey* key, CDerivedQuoteCache* cache,
                            const std::vector<CString>* symbols, int listIndex, int fieldId, CString* text,
                            COLORREF* color, int* value, CColorScheme* scheme, int modeFlag) {
  return RunTextStep(TextStep{Variant::Option, window, dc, key, cache, symbols, listIndex, scheme, modeFlag}, fieldId, text, color, value);
}

// Draws the status mark at the right edge and returns the rectangle left for the text. Data that
// is end-of-day, delayed or closing shows its letter ahead of any state, and the comparison arrow
// comes last.
RECT DrawCellStatusMark(CDC* dc, CFontRef* font, CColorScheme* scheme, RECT rect, int s, int status2, int last,
                        int compare, COLORREF neutral, COLORREF up, COLORREF down, int exchange, int segment,
                        BOOL simulated, int markField) {
  // Without these the rectangle goes back unchanged, and no room is lost.
  if (!dc || !font || !scheme) return rect;
  IPaintHost* host = GetPaintHost();
  const bool eod = host->IsEOD(exchange, segment), delay = host->IsDelay(exchange, segment);
  const bool close = host->IsTWClose(exchange, segment);
  const bool star228 = markField == 228 && (status2 == '1' || status2 == '2');
  // The character that sets the mark's width, chosen before drawing. The room is taken even when
  // nothing is drawn: state '5' without simulation reserves the width of an "s" and leaves it
  // blank.
  char sample = 's';
  if (simulated && (s == '4' || s == '6' || s == '8') && markField != 228) sample = '*';
  else if (simulated && (s == '5' || s == '9')) sample = '#';
  else if (eod) sample = 'e';
  else if (delay) sample = 'd';
  else if (close) sample = 'c';
  else if (star228) sample = '*';
  CFontRef::Measurer measure(font, dc);
  const int markWidth = measure(std::string_view(&sample, 1)).cx;
  rect.right -= 1;
  RECT mark = {rect.right - markWidth, rect.top, rect.right, rect.bottom};
  RECT rest = rect;
  rest.right = mark.left;
  // Here the rectangle returned has its right edge left of its left one, and the grid's fit test
  // then drops the text.
  if (mark.left < rect.left) return rest;
  // Draws in a copy of the mark's rectangle and puts the text colour back, since the price is
  // still to be drawn.
  auto letter = [&](const char* l, COLORREF c) {
    const COLORREF old = dc->SetTextColor(c);
    RECT m = mark;
    dc->DrawText(l, -1, &m, DT_RIGHT);
    dc->SetTextColor(old);
  };
  const BOOL showSim = host->GetShowSimQuote();
  if (eod) letter("e", scheme->GetColor(546));
  else if (delay) letter("d", scheme->GetColor(545));
  else if (close) letter("c", scheme->GetColor(547));
  else if (simulated && markField != 228 && (s == '4' || s == '7' || s == '8' || ((s == '3' || s == '6') && showSim)))
    letter("*", scheme->GetColor(451));
  else if (star228) letter("*", scheme->GetColor(451));
  else if (s == '1') letter("s", neutral);
  else if (s == '2') letter("!", scheme->GetColor(447));
  else if (s == '5' || s == '9') {
    // Tested inside the branch, so that states '5' and '9' do not go on to the arrow when not
    // simulated.
    if (simulated) letter("#", scheme->GetColor(451));
  } else if (compare >= 1) {
    const int h8 = measure("8").cy;
    // A last price of 105 against 100 gives the up arrow, 95 the down arrow and 100 the flat mark.
    // A reference below 1, which includes a missing one, draws nothing.
    if (last > compare) DrawUpDownArrow(dc, TRUE, up, mark.left, mark.top, markWidth, h8, mark.bottom - mark.top);
    else if (last < compare) DrawUpDownArrow(dc, FALSE, down, mark.left, mark.top, markWidth, h8, mark.bottom - mark.top);
    else DrawFlatMark(dc, neutral, mark.left, mark.top, measure("s").cx, font->GetHeight());
  }
  return rest;
}

void GetListSymbol(CString* out, const std::vector<CString>& list, int index, BOOL stripSuffix) {
  // A bad index leaves *out as it was, so callers should start with an empty string.
  if (!out || index < 0 || list.empty() || static_cast<size_t>(index) >= list.size()) return;
  *out = list[static_cast<size_t>(index)];
  StripExchangeSuffix(out, stripSuffix);
}

void StripExchangeSuffix(CString* text, BOOL strip) {
  if (!text) return;
  // Trailing blanks go in both modes, and before the search for the dot.
  text->TrimRight(' ');
  if (!strip) return;
  const int dot = text->ReverseFind('.');
  // Cuts at the last dot: "AB.C.D" becomes "AB.C". A text whose last dot comes first becomes
  // empty.
  if (dot > 0) *text = text->Left(dot);
  else if (dot == 0) text->Empty();
}

void DrawSymbolNameCell(CDC* dc, CStockKey* key, RECT rect, CString* text, UINT align, BOOL spaceTwoCharNames) {
  if (!dc || !text) return;
  CString drawn = *text;
  if (key) {
    const int type = key->GetSymbolType();
    if ((type >= 1 && type <= 4) || type == 11 || type == 12) {
      // Four bytes are two characters in a double-byte code page. A full-width space goes between
      // them, so the name spreads to the width of three characters.
      if (drawn.GetLength() == 4 && spaceTwoCharNames) drawn = drawn.Left(2) + ACP("　") + drawn.Mid(2);
    }
    *text = drawn;
  }
  dc->DrawText(drawn, &rect, align | kCellFormat);
}

void FillSchemeBackground(CDC* dc, CColorScheme* scheme, RECT rect) {
  // An empty or inverted rectangle is skipped. The fill uses a brush, so the DC's background
  // colour does not change and Paint has nothing to save.
  if (!dc || !scheme || rect.right <= rect.left || rect.bottom <= rect.top) return;
  CBrush brush;
  if (brush.CreateSolidBrush(scheme->GetColor(35))) dc->FillRect(&rect, &brush);
}

// Returns a colour id of the scheme, not a colour; 21 is the neutral one and also the answer when
// something is missing.
int GetPriceColorId(CWnd* window, CColorScheme* scheme, CStockKey* key, int price, int fieldId, BOOL useLast,
                    int limitMode, BOOL noFrameRule) {
  if (!window || !scheme || !key || price <= 0) return 21;
  int up = 28, down = 29, limitUp = 347, limitDown = 348;
  // Under rule -3 rise and fall change places, and the two limits with them, so the code below
  // need not know of the rule.
  if (GetFieldColorRule(fieldId, scheme) == -3) {
    std::swap(up, down);
    std::swap(limitUp, limitDown);
  }
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host->FindOwnerFrame(window);
  if (!frame) return 21;
  const bool frameRule = !noFrameRule && host->IsFullScreenNoToolBar(frame);
  const long hi = key->GetField(10), lo = key->GetField(11);
  // The cell's own price is tested against the limits first, and after that the last price takes
  // its place. With a price of 95, a last price of 102 and a reference of 100, the cell gets the
  // rise colour.
  if (frameRule && useLast) {
    if (price == hi) return limitUp;
    if (price == lo) return limitDown;
    price = static_cast<int>(key->GetField(48));
  }
  // The plain rise or fall colour replaces the limit colour in some modes. limitMode 1 does so for
  // the lower limit alone: the upper limit still gives limitUp there.
  if (price == hi) return (frameRule && useLast) || (noFrameRule && limitMode == 0) ? up : limitUp;
  if (price == lo)
    return (frameRule && useLast) || limitMode == 1 || (noFrameRule && limitMode == 0) ? down : limitDown;
  const long ref = key->GetField(6);
  // A price of kNo was turned away at the top as negative, but the last price put in its place may
  // be missing.
  if (price == kNo || ref == kNo) return 21;
  return price > ref ? up : price < ref ? down : 21;
}

void FormatHugeValue(double* value, CString* out, int unitMode, BOOL twoDecimals) {
  if (!value || !out) return;
  const double v = *value;
  // Values strictly between -1e10 and 1e10 go to the shorter format; exactly 1e10 is handled
  // below.
  if (v > -1e10 && v < 1e10) {
    FormatNumberKM(v, out, twoDecimals);
    return;
  }
  const bool large = std::fabs(v) >= 1e12;
  char buf[64];
  // With two decimals and unitMode 2, 2.5e11 becomes "25.00HM" and 3e12 becomes "3.00MM". The unit
  // must follow the same flag as the factor.
  std::snprintf(buf, sizeof(buf), twoDecimals ? "%.2f" : "%.0f", v * (large ? 1e-12 : 1e-10));
  *out = buf;
  // Mode 1 takes the unit from the UI strings, mode 2 uses fixed letters, and other modes add
  // none.
  if (unitMode == 1) *out += UiString(large ? 41115 : 41062);
  else if (unitMode == 2) *out += large ? "MM" : "HM";
}
