/*
 * Maps a symbol's mark and sub-mark to one table row, which supplies the badge's label, its
 * colours and the tooltip. The label, tip and drawing functions all go through FindMark, so they
 * agree on which marks have a badge. Drawing from a stock key first reads the two characters from
 * its fields.
 */
#include "miratholm/layout/SymbolMarkBadge.h"

#include <cstdlib>

#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"

namespace {

struct MarkRow {
  UINT label;
  int back, text;
  UINT tip;
};

// The row of a mark; NULL for none.
const MarkRow* FindMark(char mark, char sub) {
  // Attention and disposition share label 64790 and differ in colours and tip. The rows are
  // static, so the returned pointer stays valid.
  static const MarkRow kPaused{64791, 551, 556, 40112}, kTrial{64793, 553, 558, 40113}, kIntraday{64792, 552, 557, 40116},
      kAttention{64790, 554, 559, 64795}, kDisposition{64790, 555, 560, 64796};
  switch (mark) {
    case '2':
      return &kPaused;
    case '3':
      return &kTrial;
    case '7':
      return &kIntraday;
    default:
      break;
  }
  // The sub-mark counts only when the mark itself has no row: '2' with sub-mark '1' is still
  // paused.
  if (sub == '1') return &kAttention;
  if (sub == '2') return &kDisposition;
  return nullptr;
}

char FieldChar(CStockKey* key, int field) {
  const long v = key->GetField(field);
  // A value outside 1..255 becomes no mark instead of being cut down to some other character.
  return v > 0 && v < 256 ? static_cast<char>(v) : '\0';
}

}  // namespace

BOOL GetSymbolMarkBadge(char mark, char sub, CString* label, COLORREF* back, COLORREF* text, CColorScheme* scheme) {
  const MarkRow* row = FindMark(mark, sub);
  if (scheme == nullptr || row == nullptr) return FALSE;
  if (label != nullptr) label->LoadString(row->label);
  if (back != nullptr) *back = scheme->GetColor(row->back);
  if (text != nullptr) *text = scheme->GetColor(row->text);
  return TRUE;
}

BOOL GetSymbolMarkTipText(char mark, char sub, CString* out) {
  if (out == nullptr) return FALSE;
  out->Empty();
  const MarkRow* row = FindMark(mark, sub);
  if (row == nullptr) return FALSE;
  out->LoadString(row->tip);
  return TRUE;
}

void DrawSymbolMarkBadge(CDC* dc, CRect* area, char mark, char sub, CColorScheme* scheme) {
  if (dc == nullptr || area == nullptr || scheme == nullptr) return;
  CString label;
  COLORREF back = 0, text = 0;
  if (!GetSymbolMarkBadge(mark, sub, &label, &back, &text, scheme)) return;
  LOGFONT lf{};
  CFont* current = dc->GetCurrentFont();
  if (current == nullptr || !current->GetLogFont(&lf)) return;
  const int h = std::abs((int)lf.lfHeight);
  // The label's font is 2 smaller than the DC's: height -20 gives h = 20 and a font of 18.
  lf.lfHeight = h - 2;
  CFont small;
  if (!small.CreateFontIndirect(&lf)) return;
  CFont* old = dc->SelectObject(&small);
  CRect square;
  square.left = area->left + 4;
  square.right = square.left + h;
  // Centres the square vertically: an area 30 high with h = 20 leaves a margin of 5 above and
  // below.
  const double margin = (area->Height() - h) / 2.0;
  square.top = (int)(area->top + margin);
  square.bottom = (int)(area->bottom - margin);
  if (square.right <= area->right) {
    CDrawFunc::DrawTextICON(dc, square, label, back, text);
    // Moved only when the badge was drawn, so following text keeps its place otherwise; 4 pixels
    // are left on each side of the square.
    area->left += h + 8;
  }
  // The old font must go back before small is destroyed at the end of the function.
  dc->SelectObject(old);
}

void DrawSymbolMarkBadge(CDC* dc, CRect* area, CStockKey* key, CColorScheme* scheme) {
  if (key == nullptr) return;
  DrawSymbolMarkBadge(dc, area, FieldChar(key, kFieldSymbolMark), FieldChar(key, kFieldSymbolSubMark), scheme);
}

bool HasOddLotTradeTime(const CStockKey* key) {
  if (key == nullptr) return false;
  for (int i = 0; i < 4; ++i)
    if (key->GetOddTradeTime(i) > 0) return true;
  return false;
}
