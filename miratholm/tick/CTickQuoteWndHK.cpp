// The quote table of a Hong Kong stock (table kind 6): which parts it shows depends on the
// symbol's extended attributes (8: the depth levels the market sends, 7: no in/out bar), so its
// grid is measured and laid out while it paints.
#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/tick/CTickQuoteWnd.h"

namespace {

bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }

// The "V1" value of an extended attribute (-1 when absent) and its text.
int ExtAttrV1(CStockKey* key, int attr, CString* text) {
  CString t;
  key->GetExtAttrField(attr, "V1", t);
  if (text) *text = t;
  return t.IsEmpty() ? -1 : std::atoi(t.GetString());
}

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

bool Skipped(int f) { return f == 22 || f == 32 || f == 49 || f == 50; }

}  // namespace

int CTickQuoteWnd::MarkWidth(CDC* dc, CStockKey* key, int field) {
  const long v = key->GetField(field);
  if (field == 37) return !Missing(v) && v > 0 ? GetTextWidthCached(dc, 1, "+", FALSE) : 0;
  if (field == 48) {
    const TickQuoteCell c = TickQuoteFieldCell(key, 48);
    if (c.mark.IsEmpty()) return 0;
    const bool letter = c.mark != "^" && c.mark != "v" && c.mark != "=";
    return (c.mark == "=" ? GetTextWidthCached(dc, 0, "=", FALSE)
                          : GetTextWidthCached(dc, 1, letter ? c.mark : CString("s"), FALSE)) + 2;
  }
  if (field == 78 || field == 79 || field == 225) return !Missing(v) && v != 0 ? GetTextWidthCached(dc, 1, "ss", FALSE) : 0;
  return 0;
}

// Label columns fit the labels, value columns the value texts with their marks; widths only grow.
void CTickQuoteWnd::MeasureGrid(CDC* dc, const std::vector<int>& fields, int* w) {
  CStockKey* key = GetStockKey();
  const int t = key->GetSymbolType();
  const size_t n = fields.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const int a = fields[i], b = fields[i + n];
    w[0] = std::max(w[0], GetTextWidthCached(dc, 0, TickQuoteFieldLabel(a, t), FALSE));
    w[2] = std::max(w[2], GetTextWidthCached(dc, 0, TickQuoteFieldLabel(b, t), FALSE));
    w[1] = std::max(w[1], GetTextWidthCached(dc, 1, TickQuoteFieldCell(key, a).text, FALSE) + MarkWidth(dc, key, a));
    w[3] = std::max(w[3], GetTextWidthCached(dc, 1, TickQuoteFieldCell(key, b).text, FALSE) + MarkWidth(dc, key, b));
  }
}

// The depth table's texts widen the four columns too, so the grid lines up with the table.
void CTickQuoteWnd::MeasureDepthInto(CDC* dc, int* w) {
  CStockKey* key = GetStockKey();
  const int t = key->GetSymbolType();
  const int paren = 2 * GetTextWidthCached(dc, 1, ")", FALSE);
  auto vw = [&](int f) { return GetTextWidthCached(dc, 1, TickQuoteFieldCell(key, f).text, FALSE); };
  w[0] = std::max(w[0], vw(106) + paren);
  w[3] = std::max(w[3], vw(107) + paren);
  for (int k = 0; k < 5; ++k) {
    w[0] = std::max(w[0], vw(22 + k) + paren);
    w[3] = std::max(w[3], vw(32 + k) + paren);
    w[1] = std::max(w[1], vw(17 + k));
    w[2] = std::max(w[2], vw(27 + k));
  }
  CString side;
  key->GetFieldString(12, side, 0);
  const int arrow = side == "1" || side == "2" ? GetTextWidthCached(dc, 1, "s", FALSE) : 0;
  w[1] = std::max(w[1], GetTextWidthCached(dc, 0, TickQuoteFieldLabel(17, t), FALSE) + arrow);
  w[2] = std::max(w[2], GetTextWidthCached(dc, 0, TickQuoteFieldLabel(27, t), FALSE) + arrow);
}

// A grid in the paint-time widths: cells left to right, each a gap after the last. With skip,
// the cells of 22, 32, 49 and 50 are left out (a left one takes its row's right one along) and a
// row with nothing drawn takes no height. Returns the rows that took height.
int CTickQuoteWnd::DrawGridNow(CDC* dc, const std::vector<int>& fields, RECT area, const int* w, int gap, bool skip) {
  const size_t n = fields.size() / 2;
  const int h = m_rowHeight;
  int rows = 0;
  for (size_t i = 0; i < n; ++i) {
    const int top = area.top + rows * h, bottom = top + h;
    if (bottom > area.bottom + 1) break;
    const int f[4] = {fields[i], fields[i], fields[i + n], fields[i + n]};
    if (skip && Skipped(f[0])) continue;
    const bool right = !(skip && Skipped(f[2]));
    int x = area.left;
    for (int c = 0; c < 4; ++c) {
      if (c > 0) x += gap;
      RECT cell = Rect(x, top, x + w[c], bottom);
      x += w[c];
      if (cell.left > area.right || (c >= 2 && !right)) continue;
      if (c % 2 == 0) DrawLabel(dc, cell, f[c], DT_LEFT);
      else DrawValue(dc, cell, f[c]);
    }
    ++rows;
  }
  return rows;
}

void CTickQuoteWnd::DrawHongKong(CDC* dc, const RECT& area) {
  CStockKey* key = GetStockKey();
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  CString t8, t7, id;
  const int v8 = ExtAttrV1(key, 8, &t8);
  const bool noBar = ExtAttrV1(key, 7, &t7) == 1;
  const int sub = key->GetSubType();
  key->GetID(id, 0);
  std::vector<std::vector<int>> grids;
  bool skip = false;
  int depthRows = 0;
  if (v8 == 0 || v8 == 1) {
    grids.push_back(TickQuoteLayout(16, sub).upper);
    skip = true;
    if (v8 == 1) {
      CString single;
      single.LoadString(60085);
      grids.push_back(id == single ? std::vector<int>{17, 27} : TickQuoteLayout(16, sub).lower);
    }
  } else {
    grids.push_back(TickQuoteLayout(1, 0).upper);
    if (sub == 2 || (sub >= 201 && sub <= 204)) grids.push_back({130, 186});
    // The table shows the levels the quote library carries, five at most.
    depthRows = !t8.IsEmpty() ? (v8 > 0 ? std::min(v8, 5) + 1 : 0) : 6;
  }
  if (m_layoutDirty) std::fill(std::begin(m_upperWidths), std::end(m_upperWidths), 0);
  for (const std::vector<int>& g : grids) MeasureGrid(mdc, g, m_upperWidths);
  if (v8 != 1) MeasureDepthInto(mdc, m_upperWidths);
  int w[4] = {m_upperWidths[0], m_upperWidths[1], m_upperWidths[2], m_upperWidths[3]};
  int gap = 5;
  TickDistributeWidths(area.right - area.left, &gap, w);
  const int h = m_rowHeight;
  int y = area.top;
  for (size_t i = 0; i < grids.size(); ++i) {
    const RECT part = Rect(area.left, y, area.right, area.bottom);
    // Only the upper list leaves out the book's first volumes and the totals: the best prices
    // below it show their volumes beside them.
    y += DrawGridNow(dc, grids[i], part, w, gap, skip && i == 0) * h;
    if (y + h > area.bottom + 1) return;
  }
  if (!noBar) {
    if (y + h + 1 > area.bottom + 1) return;
    DrawBar(dc, Rect(area.left, y + 1, area.right, y + h + 1));
    y += h + 1;
  }
  if (depthRows > 0) DrawDepth(dc, Rect(area.left, y + 1, area.right, area.bottom), depthRows);
}
