// The benchmark window's summary table of an index (its market's orders and deals by side with
// their difference), the tool tip naming the deal under the mouse over the chart, and the data
// inspector's lines of that deal.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/rank/CBenchMarkWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"

namespace {

// The pattern goes through int first, so that a 64-bit long holds -2147483648 and not +2147483648.
// Being negative, it has to be tested for before a value's sign is used.
constexpr long kNone = static_cast<long>(static_cast<int>(0x80000000u));
// Columns: the orders' or deals' count, their volume, the volume per order or deal.
constexpr int kRows[3][3] = {{40, 41, 117}, {42, 43, 118}, {97, 98, 119}};
constexpr UINT kColumnTitles[3] = {42031, 42032, 42030};
// The first three titles belong to the rows of kRows in the same order, the fourth to the
// difference row; DrawSummaryTable indexes them with its row number less one, as its row 0 holds
// the column titles.
constexpr UINT kRowTitles[4] = {39011, 39012, 39001, 40443};
constexpr UINT kStrName = 39016, kStrTime = 39122, kStrPrice = 39001, kStrChange = 40001, kStrRatio = 40002;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Times are seconds that may run past midnight and wrap at 86400, so 90000 reads "01:00:00". Zero
// counts as no time and gives dashes.
CString Clock(long t) {
  if (t == kNone || t < 1) return CString("--:--:--");
  const int d = static_cast<int>(t % 86400);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d / 3600, d / 60 % 60, d % 60);
  return CString(buf);
}

}  // namespace

// Gives the raw value back for arithmetic and writes the text for display. The text is set to "--"
// first, so that a missing key or value leaves a printable cell behind.
long CBenchMarkWnd::GetSummaryFieldText(int f, CString& text) {
  CStockKey* k = GetBenchmarkKey();
  text = "--";
  if (!k) return kNone;
  const long v = k->GetField(f);
  if (v == kNone) return v;
  if (f == 40 || f == 42 || f == 97) {
    // Counts of an index's market read in ten thousands.
    const double w = v / 10000.0;
    // The decimals grow as the scaled number shrinks: 123456 becomes 12.3456 and prints "12", 5000
    // prints "0.50" and 500 prints "0.0500".
    char buf[48];
    std::snprintf(buf, sizeof buf, w >= 10 ? "%.0f" : w >= 0.1 ? "%.2f" : "%.4f", w);
    text = buf;
  } else if (f == 41 || f == 43 || f == 98) {
    FormatStockFieldValue(k, &text, static_cast<double>(v), f, nullptr, 0);
  } else {
    k->GetFieldString(f, text, 0);
  }
  return v;
}

// The raw value travels with the text because DrawQuoteTable decides from it whether a mark or
// triangle is drawn. Without a key or a scheme the cell stays "--" with kNone; a field outside the
// switch ends the same way.
CBenchMarkWnd::QuoteCell CBenchMarkWnd::GetQuoteCell(int f) {
  QuoteCell c{CString("--"), kNone, m_pScheme ? m_pScheme->GetColor(91) : 0};
  CStockKey* k = GetBenchmarkKey();
  if (!k || !m_pScheme) return c;
  auto color = [&](int id) { return m_pScheme->GetColor(id); };
  const int type = k->GetSymbolType();
  const bool indexLike = type == 2 || type == 3 || type == 4 || type == 11;
  switch (f) {
    case 48: {
      // Symbols of type 17 take their price from field 49. A price of 0 is shown as "--", while
      // the raw 0 is still returned.
      c.raw = k->GetFieldString(type == 17 ? 49 : 48, c.text, 0);
      if (c.raw == kNone || c.raw == 0) c.text = "--";
      const long ref = k->GetField(6);
      // Against the reference price; the window's own colour while there is none.
      if (ref != kNone && ref != 0 && c.raw != kNone) c.color = color(ref < c.raw ? 28 : ref == c.raw ? 27 : 29);
      break;
    }
    case 78:
      c.raw = k->GetFieldString(78, c.text, 1);
      if (c.raw == kNone) c.text = "--";
      // The missing value is caught before the sign test, since kNone is negative and would
      // otherwise take the colour of a fall.
      c.color = color(c.raw == kNone || c.raw == 0 ? 27 : c.raw > 0 ? 28 : 29);
      break;
    case 79:
      c.raw = k->GetFieldString(79, c.text, 0);
      if (c.raw == kNone) c.text = "--";
      c.color = GetChangeColor(k, m_pScheme);
      break;
    case 47:
      c.raw = k->GetFieldString(47, c.text, 0);
      c.color = color(21);
      break;
    case 51:
    case 52:
      c.raw = k->GetField(f);
      if (c.raw != kNone) FormatStockFieldValue(k, &c.text, static_cast<double>(c.raw), f, nullptr, 1);
      if (f == 52) {
        c.color = color(21);
      } else if (indexLike) {
        // An index's volume by its last value against the previous one.
        const long prev = k->GetField(82), last = k->GetField(48);
        c.color = color(prev < last ? 28 : prev > last ? 29 : 21);
      } else {
        // Other symbols by the side of the last deal.
        CString side;
        k->GetFieldString(53, side, 0);
        // A text that is no number converts to 0 and takes colour 21. A number other than 0, 1 or
        // 2 keeps the colour the cell started with.
        const int s = std::atoi(side.GetString());
        if (s == 0) c.color = color(21);
        else if (s == 1) c.color = color(29);
        else if (s == 2) c.color = color(28);
      }
      break;
    default:
      break;
  }
  return c;
}

// Fills raw values and texts for three rows, then the first row less the second for each column.
// FALSE means that the table does not apply and that *out was not written.
BOOL CBenchMarkWnd::GetSummary(Summary* out) {
  CStockKey* k = GetBenchmarkKey();
  if (!k) return FALSE;
  CString sub;
  // The test differs with the target: while m_printing is set the sub exchange has to read "T", on
  // screen the symbol type has to be 2.
  if (m_printing ? !k->GetSubExchange(sub) || sub != "T" : k->GetSymbolType() != 2) return FALSE;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out->raw[r][c] = GetSummaryFieldText(kRows[r][c], out->texts[r][c]);
  for (int c = 0; c < 3; ++c) {
    out->diffColor[c] = 27;
    if (out->raw[0][c] == kNone || out->raw[1][c] == kNone) {
      out->diffs[c] = out->measured[c] = "--";
      continue;
    }
    // With 1234567 against 1200000 the difference is 34567: the cell shows "+3.46", while "+34567"
    // is kept for measuring. In the last column a difference of 150 shows "+1.50" and measures as
    // "+150.00".
    const long d = out->raw[0][c] - out->raw[1][c];
    char buf[48];
    std::snprintf(buf, sizeof buf, "%+.2f", d * (c < 2 ? 0.0001 : 0.01));
    out->diffs[c] = buf;
    // The column is as wide as the unscaled difference needs.
    if (c < 2) std::snprintf(buf, sizeof buf, "%+ld", d);
    else std::snprintf(buf, sizeof buf, "%+.2f", static_cast<double>(d));
    out->measured[c] = buf;
    out->diffColor[c] = d > 0 ? 28 : d < 0 ? 29 : 27;
  }
  return TRUE;
}

// T receives the widest row title and V the widest entry of a value column. The column titles
// count towards V because they are drawn over the values. MeasureTables merges both with the quote
// table's widths, which lines the two tables up.
void CBenchMarkWnd::SummaryWidths(CDC* dc, CFontRef* textFont, CFontRef* digitFont, const Summary& sum, int* T, int* V) {
  *T = *V = 0;
  {
    CFontSelector a(dc, textFont ? textFont->GetFont() : nullptr);
    for (UINT id : kRowTitles) *T = std::max(*T, static_cast<int>(dc->GetTextExtent(Load(id)).cx));
    for (UINT id : kColumnTitles) *V = std::max(*V, static_cast<int>(dc->GetTextExtent(Load(id)).cx));
  }
  CFontSelector b(dc, digitFont ? digitFont->GetFont() : nullptr);
  for (const auto& row : sum.texts)
    for (const CString& t : row) *V = std::max(*V, static_cast<int>(dc->GetTextExtent(t).cx));
  for (const CString& t : sum.measured) *V = std::max(*V, static_cast<int>(dc->GetTextExtent(t).cx));
}

// Draws a title row, three value rows and the difference row in the column boxes MeasureTables has
// left in m_cells. The result is the height of the rows that fitted, which Paint takes off the
// chart's area: at a row height of 12 in 50 pixels, four rows fit and 48 is returned.
int CBenchMarkWnd::DrawSummaryTable(CDC* dc, RECT area) {
  m_summary.clear();
  CTickModeData* md = GetTickModeData();
  Summary sum;
  if (!md || !m_pScheme || !GetSummary(&sum)) return 0;
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  // m_summary takes the nine values and then the three differences, before the heights are
  // measured, because the digit font's height is taken from it.
  for (const auto& row : sum.texts)
    for (const CString& t : row) m_summary.push_back(t);
  for (const CString& d : sum.diffs) m_summary.push_back(d);
  int h = 0;
  {
    CFontSelector a(dc, textFont ? textFont->GetFont() : nullptr);
    for (UINT id : kRowTitles) h = std::max(h, static_cast<int>(dc->GetTextExtent(Load(id)).cy));
    CFontSelector b(dc, digitFont ? digitFont->GetFont() : nullptr);
    for (const CString& t : m_summary) h = std::max(h, static_cast<int>(dc->GetTextExtent(t).cy));
  }
  // The ellipsis flag is added just for text wider than its box. The caller has to select the font
  // first, since the width is measured in it.
  auto draw = [&](const CString& text, RECT r, UINT align) {
    const bool whole = dc->GetTextExtent(text).cx <= r.right - r.left;
    dc->DrawText(text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (whole ? 0 : DT_END_ELLIPSIS));
  };
  int used = 0;
  for (int row = 0; row < 5; ++row) {
    const int y = area.top + row * h;
    if (y + h > area.bottom) break;
    used = (row + 1) * h;
    for (int c = 0; c < 3; ++c) {
      int l = 0, r = 0;
      if (!BenchCellBox(m_cells, c, area.left, area.right, &l, &r)) break;
      const RECT b = {l, y, r, y + h};
      if (row == 0) {
        CFontSelector a(dc, textFont ? textFont->GetFont() : nullptr);
        dc->SetTextColor(m_pScheme->GetColor(21));
        draw(Load(kColumnTitles[c]), b, DT_RIGHT);
        continue;
      }
      RECT value = b;
      // The row title shares the first column's box, so the first value gets what is left to the
      // right of the title.
      if (c == 0) {
        RECT title = b;
        title.right = std::min(b.right, b.left + static_cast<LONG>(m_cellTitle));
        CFontSelector a(dc, textFont ? textFont->GetFont() : nullptr);
        dc->SetTextColor(m_pScheme->GetColor(21));
        draw(Load(kRowTitles[row - 1]), title, DT_LEFT);
        value.left = title.right;
      }
      const int colour = row == 4 ? sum.diffColor[c] : row == 1 ? 28 : row == 2 ? 29 : 27;
      CFontSelector d(dc, digitFont ? digitFont->GetFont() : nullptr);
      dc->SetTextColor(m_pScheme->GetColor(colour));
      draw(row == 4 ? sum.diffs[c] : sum.texts[row - 1][c], value, DT_RIGHT);
    }
  }
  return used;
}

// Gives the index of a deal, or -1 where x has none. The two axes need different searches: equal
// steps can be divided, while a time axis has to be searched by position.
int CBenchMarkWnd::FindTickAtX(int x) {
  CStockKey* k = GetBenchmarkKey();
  const RECT& p = m_plot;
  if (!k || p.right <= p.left) return -1;
  const int W = p.right - p.left;
  int found = -1;
  if (m_tickAxis) {
    // The deal whose step holds x, or the newest one left of it.
    if (m_firstTick < 0 || x < p.left + 1) return -1;
    const int n = k->GetTickCurrentIndex(1);
    // With a first deal of 20, a left edge of 50 and steps of 3 pixels, x 58 gives 20 + 7 / 3 =
    // 22.
    const int i = m_firstTick + (x - p.left - 1) / std::max(1, m_pixels);
    // Right of the last step the newest deal is taken; with no deals at all this yields -1.
    return std::min(i, n - 1);
  }
  // The scan relies on deals in time order: it stops at the first one right of x and keeps the one
  // before. Deals without a time are passed over.
  for (int i = 0, n = k->GetTickCurrentIndex(1); i < n; ++i) {
    const long t = k->GetTickField(1, i, 47);
    if (t == kNone || t <= 0) continue;
    if (BenchTimeToX(m_sessions, static_cast<int>(t), p.left, W) > x) break;
    found = i;
  }
  return found;
}

// An empty text means that there is nothing to show, and OnToolHitTest turns it into a miss. The
// right and bottom edges do not belong to the plot.
CString CBenchMarkWnd::GetHoverTipText(POINT pt) {
  CStockKey* k = GetBenchmarkKey();
  const RECT& p = m_plot;
  if (!k || pt.x < p.left || pt.x >= p.right || pt.y < p.top || pt.y >= p.bottom) return CString();
  const int i = FindTickAtX(pt.x);
  if (i < 0) return CString();
  CString price, ratio;
  k->GetTickFieldString(1, i, 48, price, 0);
  const long ref = k->GetField(6), v = k->GetTickField(1, i, 48);
  // Without a positive reference the ratio stays empty and the tip ends after the price.
  if (ref != kNone && ref > 0 && v != kNone) k->GetPriceChangeRatioString(k->CalcPriceRatio(static_cast<int>(v), static_cast<int>(ref)), ratio);
  CString out = Clock(k->GetTickField(1, i, 47)) + " " + price;
  if (!ratio.IsEmpty()) out += " " + ratio;
  return out;
}

// Gives five lines, or none when the key or the scheme is missing. Just the horizontal position is
// compared with the plot, so the deal also follows the mouse above and below it.
int CBenchMarkWnd::GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* k = GetBenchmarkKey();
  if (!k || !m_pScheme) return 0;
  // Off the chart the newest deal.
  int i = pt.x >= m_plot.left && pt.x < m_plot.right ? FindTickAtX(pt.x) : k->GetTickCurrentIndex(1) - 1;
  if (i < 0) i = -1;
  const CString none("--");
  CString name, price = none, change = none, ratio = none;
  k->GetName(name);
  // With no deal (i is -1) v becomes kNone, which skips the reads below; price, change and ratio
  // keep their dashes and colour 27.
  const long ref = k->GetField(6), v = i >= 0 ? k->GetTickField(1, i, 48) : kNone;
  int colour = 27;
  if (v != kNone) {
    k->GetTickFieldString(1, i, 48, price, 0);
    if (ref != kNone && ref > 0) {
      const int d = k->CalcPriceDiff(static_cast<int>(v), static_cast<int>(ref));
      k->GetPriceChangeString(d, change);
      k->GetPriceChangeRatioString(k->CalcPriceRatio(static_cast<int>(v), static_cast<int>(ref)), ratio);
      colour = d > 0 ? 28 : d < 0 ? 29 : 27;
    }
  }
  rows->push_back(CTickInspectRow{Load(kStrName), name, m_pScheme->GetColor(27)});
  rows->push_back(CTickInspectRow{Load(kStrTime), Clock(i >= 0 ? k->GetTickField(1, i, 47) : kNone), m_pScheme->GetColor(27)});
  rows->push_back(CTickInspectRow{Load(kStrPrice), price, m_pScheme->GetColor(colour)});
  rows->push_back(CTickInspectRow{Load(kStrChange), change, m_pScheme->GetColor(colour)});
  rows->push_back(CTickInspectRow{Load(kStrRatio), ratio, m_pScheme->GetColor(colour)});
  return static_cast<int>(rows->size());
}

INT_PTR CBenchMarkWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  auto* self = const_cast<CBenchMarkWnd*>(this);
  const POINT p{point.x, point.y};
  // The text is kept in m_strTip, as OnNotify hands it out later, when the tip asks for it. The
  // cast is needed because this override is const.
  self->m_strTip = self->GetHoverTipText(p);
  if (self->m_strTip.IsEmpty()) return -1;
  // Another tool every 3 pixels, so that the tip follows the mouse along the line.
  const INT_PTR id = static_cast<INT_PTR>(((point.y / 3) % 100) * 1000 + ((point.x / 3) % 100) * 10 + 2) * 65536;
  if (ti) {
    ti->hwnd = m_hWnd;
    ti->uId = static_cast<UINT_PTR>(id);
    // The callback value makes the tip control request its text by notification, so the text is
    // not copied here.
    ti->lpszText = LPSTR_TEXTCALLBACK;
    ti->rect = RECT{point.x - 1, point.y - 1, point.x + 1, point.y + 1};
  }
  return id;
}

BOOL CBenchMarkWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Tip requests are answered from m_strTip and end here; other notifications go on to the base
  // class.
  if (FillToolTipText(reinterpret_cast<NMHDR*>(lParam), m_strTip, TRUE)) {
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CTickChildWnd::OnNotify(wParam, lParam, pResult);
}

int CBenchMarkWnd::OnCreate(LPCREATESTRUCT cs) {
  // The base class creates first, since tool tips need an existing window; its failure is passed
  // on.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  EnableToolTips(TRUE);
  return 0;
}
