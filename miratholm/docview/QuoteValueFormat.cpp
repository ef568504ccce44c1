/*
 * Prepares quote cells for painting: raw values become text in a format chosen by symbol type,
 * sub-type and field, symbols are cut to their display code, and texts are fitted to the cell by
 * measuring them in its font. IsQuoteTextField decides whether the final fitting treats a cell as
 * text or as a number. Results go into the caller's strings, and a null string pointer makes the
 * functions return without doing anything.
 */
#include "miratholm/docview/QuoteValueFormat.h"

#include <cmath>

#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/LargeNumberText.h"
#include "miratholm/common/text/NumberText.h"
#include "platform/mfc/CDC.h"
#include "platform/user/winuser.h"

namespace {

bool InSet(int id, std::initializer_list<int> set) {
  for (int v : set)
    if (v == id) return true;
  return false;
}

bool IsQuarterSubType(int sub) { return sub == 1 || sub == 2 || sub == 101 || sub == 201; }

}  // namespace

void FormatQuoteFieldValueFine(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                               int fieldId, int reference, int scale) {
  if (!out) return;
  // The scale goes in once, before any case is chosen, so the tests on v below see the scaled
  // value.
  const double v = value * scale;
  switch (symbolType) {
    case 2:
    case 3:
    case 4: {
      if (v == 0) {
        *out = "0";
        return;
      }
      // Values here count ten-thousandths: 123456 gives 12.346 with three decimals. The tiny
      // addition lifts positive halves that binary storage may hold slightly low, so 12345 gives
      // 1.235. Field 51 of types 3 and 4 gets five decimals while the unscaled reference is at
      // most 30000, which is 3.0000 in these units.
      const double x = v * 0.0001 + 0.00000001;
      if (InSet(fieldId, {40, 41, 42, 43, 72, 74, 97, 98}))
        AssignFormat(out, "%.2f", x);
      else if (fieldId == 51 && symbolType != 2)
        AssignFormat(out, reference <= 30000 ? "%.5f" : "%.3f", x);
      else
        AssignFormat(out, "%.3f", x);
      return;
    }
    case 15:
      if (v == kNoValueDouble) {
        *out = "--";
      } else if (IsQuarterSubType(subType)) {
        // 250000000 gives "2.5000", or "2.500" once the scaled reference reaches 1000000000. The
        // reference is made a double before multiplying, so the product cannot overflow an int.
        const double y = (v + 1) * 0.00000001;
        if (y == 0)
          *out = "0.0";
        else
          AssignFormat(out, (double)reference * scale >= 1000000000.0 ? "%.3f" : "%.4f", y);
      } else {
        FormatNumberKMBT(v, out, FALSE);
      }
      return;
    case 16:
      if (v == kNoValueDouble)
        *out = "--";
      else if (subType == 1)
        AssignFormat(out, "%.1f", v);
      else
        FormatNumberKMBT(v, out, FALSE);
      return;
    case 17:
      if (v == kNoValueDouble)
        *out = "--";
      else if (v == 0)
        *out = "0";
      else
        AssignFormat(out, "%.1f", v);
      return;
    case 31:
    case 32:
      // Negative values show as missing too; others are shown in whole millions, 3400000 as "3".
      if (v == kNoValueDouble || v < 0)
        *out = "--";
      else
        AssignFormat(out, "%.0f", v * 0.000001);
      return;
    default:
      AssignFormat(out, "%.1f", v);
      return;
  }
}

BOOL IsQuoteTextField(int fieldId) {
  return InSet(fieldId, {1, 2, 81, 99, 100, 134, 135, 155, 156, 157, 164, 207, 208, 380, 382, 385, 386, 393});
}

// With a symbol table, only the table decides: a symbol it cannot resolve keeps its trimmed text.
// Without one the text is cut at its last dot: "A.B.X" gives "A.B", ".X" gives an empty text.
void GetSymbolDisplayCode(CString* text, BOOL useSymbolTable) {
  if (!text) return;
  text->TrimRight();
  CSymbolTableMgr* table = useSymbolTable && g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
  if (table) {
    CString code, market;
    if (table->GetSymbolAndExchID(*text, code, market)) *text = code;
    return;
  }
  const int dot = text->ReverseFind('.');
  if (dot == 0)
    text->Empty();
  else if (dot > 0)
    *text = text->Left(dot);
}

void GetListSymbolDisplayCode(CString* out, const std::vector<CString>& list, int index, BOOL useSymbolTable) {
  // An index outside the list leaves the caller's text unchanged.
  if (!out || index < 0 || index >= (int)list.size()) return;
  *out = list[index];
  GetSymbolDisplayCode(out, useSymbolTable);
}

// Keeps the end of a text that is too wide. With 10-pixel characters, 15-pixel dots and a 50-pixel
// cell, "ABCDEFGH" first gives the tail "DEFGH"; two characters make room for the dots, leaving
// "...FGH" at 45 pixels.
void FitTextWithLeadingEllipsis(CDC* pDC, CFontRef* font, CString* text, RECT cell) {
  const int width = cell.right - cell.left;
  if (!pDC || !font || !text || width <= 0) return;
  if (font->CalcTextSize(pDC, *text).cx <= width) return;
  const int len = text->GetLength();
  // The shortest tail, walking back from the last byte, whose width reaches the cell's.
  int start = 0;
  // Stops at 1 because the whole text is already known to be too wide; when no shorter tail
  // reaches the cell's width, start stays 0 and the whole text goes on.
  for (int i = len - 1; i >= 1; --i) {
    if (font->CalcTextSize(pDC, text->Mid(i)).cx >= width) {
      start = i;
      break;
    }
  }
  CString tail = text->Mid(start);
  const int dots = font->CalcTextSizeCached(pDC, "...").cx;
  int drop = 0;
  while (drop < tail.GetLength() && font->CalcTextSize(pDC, tail.Left(drop)).cx < dots) ++drop;
  // A double-byte character is not split: a lead byte dropped takes its trail byte along.
  int cut = 0;
  while (cut < drop) cut += (IsDBCSLeadByte((BYTE)tail[cut]) && cut + 1 < tail.GetLength()) ? 2 : 1;
  *text = "..." + tail.Mid(cut);
}

void FitQuoteCellText(CDC* pDC, CFontRef* font, CString* text, UINT* format, RECT cell, int fieldId) {
  const int width = cell.right - cell.left;
  if (!text) return;
  // With nothing to measure or draw in, the text is emptied and the caller's format is left
  // untouched.
  if (!pDC || !font || width <= 0 || text->IsEmpty()) {
    text->Empty();
    return;
  }
  CFont* face = font->GetFont();
  CFont* old = face ? pDC->SelectObject(face) : nullptr;
  UINT fmt = 0;
  if (IsQuoteTextField(fieldId)) {
    if (width < font->CalcTextSizeCached(pDC, "...").cx) text->Empty();
  } else {
    // A number is right-aligned when the cell is wider than "1..." or the number fits; otherwise
    // the format stays 0, left-aligned. With "1..." at 25 pixels and a number of 40, a cell of 30
    // aligns right and one of 20 left.
    if (width > font->CalcTextSizeCached(pDC, "1...").cx || font->CalcTextSize(pDC, *text).cx < width) fmt = DT_RIGHT;
    if (width < font->CalcTextSizeCached(pDC, "1").cx) text->Empty();
  }
  // The device context gets its earlier font back, so the caller's selection survives the
  // measuring.
  if (old) pDC->SelectObject(old);
  if (format) *format = fmt;
}
