/*
 * Draws a symbol's quote table with its odd-lot prices in place of the regular change figures. The
 * symbol type picks the field lists, DrawAll hands them to the base's DrawGrid, and FieldLabel and
 * FieldCell supply the words and values, leaving other labels to the base. Tables are stacked
 * downwards, each starting where the rows of the one before it end. Stocks, type 1, get two titled
 * sections below the main table. The drawing methods also accept a null dc, which lays out and
 * records without painting.
 */
#include "miratholm/tick/CTickOddLotTradeWnd.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/win32/codepage.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CTickOddLotTradeWnd, CTickQuoteWnd)

namespace {

// The value that stands for a missing field. The step through int makes it -2147483648 even where
// long has 64 bits; a direct cast would give a positive number there, and the comparisons with it
// would fail.
constexpr long kNone = static_cast<long>(static_cast<int>(0x80000000u));
constexpr UINT kStrOddSection = 60522, kStrDaySection = 60523;
constexpr int kColTitleFrame = 395;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

namespace {

// The window's tables of a symbol type: the main fields, the extra fields and how many cells of
// each it shows (empty cells as 0). Types not listed show nothing.
struct OddTables {
  std::vector<int> main, extra;
  size_t mainCount = 0, extraCount = 0;
};

OddTables OddTablesOf(int t) {
  switch (t) {
    case 1: return {{48, 78, 49, 47, 51, 79, 50}, {}, 8, 0};
    case 2: return {{48, 78, 79, 8, 9, 77, 96, 47, 51, 52, 13, 6, 7}, {56, 57, 58, 40, 42, 97, 14, 15, 117, 118, 119}, 14, 11};
    case 3:
    case 4: return {{48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {54, 55, 58, 56, 57, 59, 14, 15, 65, 61, 62, 60}, 12, 12};
    case 6:
    case 9:
      // Types 6 and 9 differ only in the fourth cell: field 66 for type 6, field 114 for type 9.
      return {{48, 78, 79, t == 6 ? 66 : 114, 8, 9, 77, 40, 41, 117, 47, 51, 52, 13, 37, 6, 7, 42, 43, 118}, {}, 20, 0};
    case 7:
    case 10:
    case 14: return {{48, 78, 79, 8, 47, 6, 7, 9}, {}, 8, 0};
    case 8: return {{48, 78, 79, 66, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7}, {}, 14, 0};
    case 11: return {{48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {54, 55, 58, 56, 57, 40, 14, 15, 65, 61, 62, 42}, 12, 12};
    case 12:
    case 15:
    case 26:
    case 27: return {{48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {}, 12, 0};
    case 13: return {{48, 49, 78, 79, 66, 8, 9, 77, 47, 50, 51, 52, 13, 37, 6, 7}, {}, 16, 0};
    case 16: return {{48, 78, 79, 8, 9, 77, 22, 47, 51, 52, 13, 6, 7, 32}, {17, 22, 27, 32}, 14, 2};
    case 17: return {{48, 49, 78, 79, 104, 8, 9, 77, 47, 50, 99, 51, 52, 13, 6, 7}, {}, 16, 0};
    case 18: return {{48, 49, 78, 79, 66, 8, 9, 77, 22, 47, 50, 51, 52, 13, 37, 6, 7, 32}, {}, 18, 0};
    case 19: return {{48, 78, 79, 8, 9, 47, 6, 7}, {}, 8, 0};
    default: return {};
  }
}

// The first count cells of a table, empty cells where it has fewer fields.
std::vector<int> Cells(const std::vector<int>& fields, size_t count) {
  // The count alone sets the length. Type 1 lists seven fields with a count of 8, so its last cell
  // is 0 and stays empty; type 16 lists four extra fields with a count of 2, so only 17 and 22
  // appear.
  std::vector<int> out(count, 0);
  for (size_t i = 0; i < count && i < fields.size(); ++i) out[i] = fields[i];
  return out;
}

}  // namespace

// The subtype is ignored; the table depends on the symbol type alone.
std::vector<int> CTickOddLotTradeWnd::MainFields(int t, int) {
  const OddTables tables = OddTablesOf(t);
  return Cells(tables.main, tables.mainCount);
}

std::vector<int> CTickOddLotTradeWnd::ExtraFields(int t) {
  const OddTables tables = OddTablesOf(t);
  return Cells(tables.extra, tables.extraCount);
}

// Fields 78 and 79 get their own labels because FieldCell computes them here from the odd-lot
// price. Field 0 is an empty cell and has an empty label.
CString CTickOddLotTradeWnd::FieldLabel(int field, int symbolType) {
  UINT id = 0;
  switch (field) {
    case kFieldOddDay: id = 60524; break;
    case 78: id = 39402; break;
    case 79: id = 39406; break;
    case kFieldOddBid: id = 39403; break;
    case kFieldOddAsk: id = 39407; break;
    case kFieldOddPrice: id = 39401; break;
    case kFieldOddShares: id = 39405; break;
    case 0: return CString();
    default: return CTickQuoteWnd::FieldLabel(field, symbolType);
  }
  return Load(id);
}

// A null key or field 0 yields a default cell. Otherwise the numeric value is stored beside the
// text, and a missing value shows as two dashes.
TickQuoteCell CTickOddLotTradeWnd::FieldCell(CStockKey* key, int f) {
  TickQuoteCell c;
  if (!key || f == 0) return c;
  const long ref = key->GetField(6);
  const long odd = key->GetField(SF_ODDLAST);
  switch (f) {
    case 78:
    case 79: {
      // The odd-lot price against the reference.
      c.text = "--";
      // The dashes set above remain when there is no odd-lot price yet or no reference to compare
      // it with.
      if (odd == kNone || odd <= 0 || ref == kNone) return c;
      const int d = key->CalcPriceDiff(static_cast<int>(odd), static_cast<int>(ref));
      if (f == 78) key->GetPriceChangeString(d, c.text);
      else key->GetPriceChangeRatioString(key->CalcPriceRatio(static_cast<int>(odd), static_cast<int>(ref)), c.text);
      // Both fields store the price difference, so for 79 the value is not the ratio its text
      // shows. The sign of the difference picks the colour, and for 78 also the triangle's
      // direction.
      c.value = d;
      c.color = d > 0 ? kTqUp : d < 0 ? kTqDown : kTqFlat;
      if (f == 78) c.triangle = d > 0 ? 1 : d < 0 ? -1 : 0;
      return c;
    }
    case kFieldOddBid:
    case kFieldOddAsk:
    case kFieldOddPrice: {
      const int field = f == kFieldOddBid ? SF_ODDBID1 : f == kFieldOddAsk ? SF_ODDASK1 : SF_ODDLAST;
      const long v = key->GetFieldString(field, c.text);
      c.value = static_cast<int>(v);
      // Leaves before the limit tests; a missing price would otherwise equal a missing limit and
      // be drawn in the limit's badge colours.
      if (v == kNone || v == 0) {
        c.text = "--";
        return c;
      }
      // The limits in their badge colours, else against the reference.
      if (v == key->GetField(10)) {
        c.back = kTqUpLimitBack;
        c.color = 347;
      } else if (v == key->GetField(11)) {
        c.back = 33;
        c.color = 348;
      } else {
        c.color = ref == kNone || ref == 0 ? kTqFlat : v > ref ? kTqUp : v < ref ? kTqDown : kTqFlat;
      }
      return c;
    }
    case kFieldOddShares: {
      // The shares of the newest odd-lot deal.
      const int n = key->GetTickCurrentIndex(TS_ODD);
      // The index is used as a count, so the newest deal is at n - 1. With n of 0 there is no deal
      // to read and the cell shows dashes.
      const long v = n > 0 ? key->GetTickField(TS_ODD, n - 1, SF_ODDVOLUME) : kNone;
      c.value = static_cast<int>(v);
      if (v == kNone) c.text = "--";
      else c.text.Format("%ld", v);
      return c;
    }
    case kFieldOddDay: {
      const long v = key->GetFieldString(SF_ODDDAYVOL, c.text);
      c.value = static_cast<int>(v);
      // Only a missing volume becomes dashes; a volume of zero keeps the library's text, unlike a
      // zero price above.
      if (v == kNone) c.text = "--";
      return c;
    }
    default: {
      // The library's text of the field, in the plain colour: this table marks only the odd-lot
      // prices and the change against them.
      const long v = key->GetFieldString(f, c.text);
      c.value = static_cast<int>(v);
      if (v == kNone) c.text = "--";
      return c;
    }
  }
}

// Drops the widths measured for the previous symbol and marks the layout for renewal. It can run
// before the window exists, since only the repaint needs a handle.
void CTickOddLotTradeWnd::OnSymbolChanged() {
  m_layoutDirty = true;
  m_volumeWidest = 0;
  std::fill(std::begin(m_upperWidths), std::end(m_upperWidths), 0);
  if (CStockKey* key = GetStockKey()) {
    m_limitUp = static_cast<int>(key->GetField(10));
    m_limitDown = static_cast<int>(key->GetField(11));
    RequestDetailTicks();
  }
  if (m_hWnd) Invalidate();
}

// The rows are measured on hiding as well as on showing, but the symbol's data is refreshed only
// when the window is shown.
void CTickOddLotTradeWnd::OnShowChanged(BOOL show) {
  if (m_hWnd) {
    CClientDC dc(this);
    MeasureRows(&dc);
  }
  if (show) OnSymbolChanged();
}

// Only field 78 is drawn here, because its triangle has to stand next to the right-aligned text;
// the base draws the rest. With a null dc the widths come from a client DC and the method ends
// after Record.
void CTickOddLotTradeWnd::DrawValue(CDC* dc, RECT cell, int field) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (field != 78 || !key || !md || !m_pScheme) {
    CTickQuoteWnd::DrawValue(dc, cell, field);
    return;
  }
  TickQuoteCell c = FieldCell(key, field);
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  CFontRef* font = GetPaneFont(1, FALSE);
  CFontSelector fs(mdc, font ? font->GetFont() : nullptr);
  RECT text = cell;
  const int width = cell.right - cell.left;
  if (c.triangle != 0) {
    // A cell too narrow for the sample keeps only the ellipsis.
    if (width < GetTextWidthCached(mdc, 0, ACP("國99.99"), FALSE) &&
        GetTextWidthCached(mdc, 1, c.text, FALSE) > width)
      c.text = "...";
    const int side = md->GetFontSize(), digit = GetTextWidthCached(mdc, 1, "9", FALSE);
    // The triangle is left out when the cell cannot hold it and one digit.
    if (side > 0 && width >= side + digit) {
      // The triangle ends one digit and one pixel before the text. In a cell from 0 to 100 with a
      // side of 12, a text of 40 and a digit of 7, right is 52, so the triangle spans 40 to 52
      // while the text begins at 60.
      const int right = cell.right - (GetTextWidthCached(mdc, 1, c.text, FALSE) + digit) - 1;
      const int x = std::max(static_cast<int>(cell.left), right - side);
      const int y = cell.top + (cell.bottom - cell.top - side) / 2;
      if (dc) FillTriangle(dc, RECT{x, y, x + side, y + side}, m_pScheme->GetColor(c.color), c.triangle > 0);
      text.left = x + side;
    }
  }
  CString look;
  // The look is recorded with the text, so a change of colour or triangle alone also changes the
  // recorded string.
  look.Format("|%d|%d|%d|%d", c.color, c.back, c.markColor, c.triangle);
  Record(cell, field, true, std::string(c.text.GetString()) + "||" + look.GetString());
  if (!dc) return;
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(c.color));
  dc->DrawText(c.text, &text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
}

// Returns the bottom of the box so that the caller can place the next grid under it. The box is
// added to m_titles even when nothing is painted.
int CTickOddLotTradeWnd::DrawTitleBox(CDC* dc, UINT text, int left, int top) {
  const CString s = Load(text);
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  const int h = GetRowHeight();
  const RECT box{left, top, left + GetTextWidthCached(mdc, 0, s, FALSE) + 5, top + h};
  m_titles.push_back(box);
  if (dc && m_pScheme) {
    dc->FillSolidRect(&box, m_pScheme->GetColor(kTqBack));
    CBrush frame(m_pScheme->GetColor(kColTitleFrame));
    dc->FrameRect(&box, &frame);
    CFontRef* font = GetPaneFont(0, FALSE);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(21));
    const int mode = dc->SetBkMode(TRANSPARENT);
    RECT r = box;
    dc->DrawText(s, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(mode);
    dc->SetTextColor(old);
  }
  return box.bottom;
}

void CTickOddLotTradeWnd::DrawAll(CDC* dc, const RECT& area) {
  // Cleared before any early return, so boxes of an earlier pass or symbol do not linger.
  m_titles.clear();
  // This table has no market choice: the base's buttons stay hidden over it.
  for (CButton& b : m_marketButtons)
    if (b.m_hWnd && b.IsWindowVisible()) b.ShowWindow(SW_HIDE);
  CStockKey* key = GetStockKey();
  const int h = GetRowHeight();
  if (!key || h <= 0) return;
  const int t = key->GetSymbolType();
  if (IsTickQuoteRefused(t)) return;
  const std::vector<int> fields = MainFields(t, key->GetSubType());
  if (fields.empty()) return;
  // The returned row count, times the row height, gives the top of whatever follows.
  const int rows = DrawGrid(dc, fields, area, nullptr, 3);
  // The extra table of the type follows the main one.
  if (const std::vector<int> extra = ExtraFields(t); !extra.empty()) {
    DrawGrid(dc, extra, RECT{area.left, area.top + rows * h, area.right, area.bottom}, nullptr, 3);
    // Type 1 has no extra fields, so this return does not cut off the stock sections below.
    return;
  }
  // Stocks: the odd-lot section under the table.
  if (t != 1) return;
  // With an area top of 0, a row height of 20 and 4 main rows, the first title starts at 85 and
  // its grid at 110; the second title starts at 155 and its grid at 180.
  int top = area.top + rows * h + 5;
  top = DrawTitleBox(dc, kStrOddSection, area.left, top) + 5;
  DrawGrid(dc, {kFieldOddPrice, kFieldOddBid, kFieldOddShares, kFieldOddAsk}, RECT{area.left, top, area.right, area.bottom},
           nullptr, 3);
  // Leaves two rows for the four odd-lot cells, plus a gap of 5.
  top += 2 * h + 5;
  top = DrawTitleBox(dc, kStrDaySection, area.left, top) + 5;
  DrawGrid(dc, {kFieldOddDay, 0}, RECT{area.left, top, area.right, area.bottom}, nullptr, 3);
}
