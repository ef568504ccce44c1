/*
 * Paints a table of one header row and up to seven data rows, with a label column and three value
 * columns, for the pane's stock key. On screen, OnDraw shows the table for symbol type 2 and a
 * notice for the others, while DrawBackground draws it for any type. Both go through
 * DrawMatchStats, which measures and places the columns and then asks GetMatchStat for the text of
 * the data cells. That text comes from the key's quote fields or from the inherited index and
 * group statistics. Reading a cell can change the inherited market member, so it is not free of
 * side effects.
 */
#include "miratholm/tick/child/CTickMatchStatisticsWnd.h"

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickMatchStatisticsWnd, CTickBATableWnd)

BEGIN_MESSAGE_MAP(CTickMatchStatisticsWnd, CTickBATableWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// Marks a missing value, as distinct from zero, which is a real one. Going through int first keeps
// it negative even where long is wider than 32 bits.
constexpr long kNo = static_cast<long>(static_cast<int>(0x80000000u));
constexpr UINT kColVolume = 63550, kColCount = 63551, kColDealVolume = 63552;
constexpr UINT kStrNoStats = 63563;
constexpr UINT kScrollId = 7609;

// The quote field of column 63550 by row (row 4 sums 349 and 350).
int RowField(int row) {
  static constexpr int kFields[8] = {0, 52, 348, 347, 0, 349, 350, 960};
  return row >= 0 && row < 8 ? kFields[row] : 0;
}

}  // namespace

CTickMatchStatisticsWnd::CTickMatchStatisticsWnd() {
  m_bNoUpDown = FALSE;
  m_nTableKind = 2;
}

int CTickMatchStatisticsWnd::OnCreate(LPCREATESTRUCT cs) {
  // The base child window only, then the scroll bar: no radios and no market buttons.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  // The bar starts with an empty rectangle and is hidden at once. If it cannot be created, the -1
  // makes the creation of the whole window fail.
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  m_scroll.ShowWindow(SW_HIDE);
  return 0;
}

// The count includes the header row. Without a key it is 7, the same as for an exchange that has
// no row 7.
int CTickMatchStatisticsWnd::MatchRows() {
  CStockKey* key = GetStockKey();
  const int e = key ? key->GetExchID() : 0;
  return e == QUOTE_EXCH_TSE || e == QUOTE_EXCH_OTC ? 8 : 7;
}

// The text is "--" from the start, so a path that finds no value only has to return kNo. Row 0 is
// the header and is refused like a row past 7.
int CTickMatchStatisticsWnd::GetMatchStat(int columnId, int row, CString& text) {
  text = "--";
  CStockKey* key = GetStockKey();
  if (!key || row < 1 || row > 7) return static_cast<int>(kNo);
  if (columnId == static_cast<int>(kColVolume)) {
    long v = kNo;
    if (row == 4) {
      const long a = key->GetField(349), b = key->GetField(350);
      // One missing half makes the whole sum missing; adding the marker to a number would give a
      // false total.
      v = a == kNo || b == kNo ? kNo : a + b;
    } else {
      v = key->GetField(RowField(row));
    }
    if (v == kNo) return static_cast<int>(v);
    if (v == 0) {
      text = "0";
      return 0;
    }
    // Row 4 has no field of its own, since RowField gives 0 for it, so its sum is formatted as
    // field 349.
    FormatStockFieldValue(key, &text, static_cast<double>(v), row == 4 ? 349 : RowField(row), nullptr, 0);
    return static_cast<int>(v);
  }
  const int field = columnId == static_cast<int>(kColCount) ? 97 : columnId == static_cast<int>(kColDealVolume) ? 98 : 0;
  if (!field) return static_cast<int>(kNo);
  // Rows 4, 5 and 6 ask for groups 1, 2 and 3 and leave the market member as it was.
  if (row >= 4 && row <= 6) return GetIndexGroupStat(field, text, row - 3);
  static constexpr int kMarketOfRow[8] = {0, 1, 2, 3, 0, 0, 0, 6};
  // The market member remembers the series last read.
  m_nMarket = kMarketOfRow[row];
  return GetIndexStat(field, text, FALSE);
}

void CTickMatchStatisticsWnd::DrawMatchCell(CDC* dc, const RECT& rc, const RECT& area, const CString& value) {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pScheme || rc.right <= rc.left) return;
  CFontRef* font = md->GetFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString text = value;
  RECT r = rc;
  // Fill and text both stop at the area's right edge, even if the column was laid out beyond it.
  r.right = std::min(r.right, area.right);
  FitCellText(dc, text, r.left, r.right, TRUE);
  dc->FillSolidRect(&r, m_pScheme->GetColor(20));
  dc->SetBkMode(TRANSPARENT);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(27));
  dc->DrawText(text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  dc->SetTextColor(old);
}

void CTickMatchStatisticsWnd::DrawMatchStats(CDC* dc, const RECT& area) {
  m_nMatchRows = 0;
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData()) return;
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  m_colWidth[0] = GetTextWidth(dc, 0, ACP("國國國國國"), FALSE);
  static constexpr UINT kColumns[3] = {kColVolume, kColCount, kColDealVolume};
  for (int i = 0; i < 3; ++i) {
    CString head;
    head.LoadString(kColumns[i]);
    m_colWidth[i + 1] = GetTextWidth(dc, 0, head, FALSE);
    // Rows 5 to 7 are not measured, so a wider value there depends on the fitting in
    // DrawMatchCell.
    for (int row = 1; row <= 4; ++row) {
      CString t;
      GetMatchStat(static_cast<int>(kColumns[i]), row, t);
      m_colWidth[i + 1] = std::max(m_colWidth[i + 1], GetTextWidth(dc, 1, t, FALSE));
    }
  }
  m_colWidth[4] = 0;
  int gap = 0;
  // A nonzero result is one width for all four columns; zero keeps the measured widths.
  const int uniform = FitColumns(m_colWidth, area.left, area.right, gap);
  const int h = std::max(1, RowHeight(dc));
  RECT cols[4];
  int x = area.left;
  for (int i = 0; i < 4; ++i) {
    const int w = uniform ? uniform : m_colWidth[i];
    cols[i] = RECT{x, area.top, x + w, area.bottom};
    x += w + gap;
  }
  const int indent = GetTextWidth(dc, 0, ACP("國"), FALSE);
  const int exch = key->GetExchID();
  const int rows = MatchRows();
  static constexpr int kLabels[8] = {149, 154, 155, 156, 157, 158, 159, 0};
  for (int row = 0; row < rows; ++row) {
    const int top = area.top + row * h, bottom = top + h;
    // Only whole rows are drawn: with h = 20 and an area 150 high, the seventh row ends at 140 and
    // the eighth, ending at 160, is left out.
    if (bottom > area.bottom) break;
    Cell c;
    c.dc = dc;
    c.area = area;
    c.align = 0;
    c.rc = RECT{cols[0].left + (row == 5 || row == 6 ? indent : 0), top, cols[0].right, bottom};
    // MatchRows lets row 7 through for two exchanges only, so anything but TSE is OTC here.
    c.fieldId = row == 7 ? (exch == QUOTE_EXCH_TSE ? 160 : 161) : kLabels[row];
    DrawLabelCell(c);
    for (int i = 0; i < 3; ++i) {
      RECT rc{cols[i + 1].left, top, cols[i + 1].right, bottom};
      if (row == 0) {
        Cell h0 = c;
        h0.rc = rc;
        h0.align = 2;
        h0.fieldId = 162 + i;
        DrawLabelCell(h0);
        continue;
      }
      CString t;
      GetMatchStat(static_cast<int>(kColumns[i]), row, t);
      DrawMatchCell(dc, rc, area, t);
    }
    ++m_nMatchRows;
  }
}

void CTickMatchStatisticsWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme || !GetStockKey()) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    // Cleared before the readiness test, so that neither an unready pane nor the notice keeps the
    // count of an earlier paint.
    m_nMatchRows = 0;
    if (!IsPaneReady()) return;
    RECT area = client;
    area.left += 1, area.top += 1, area.right -= 1, area.bottom -= 1;
    CStockKey* key = GetStockKey();
    if (key->GetSymbolType() == 2) {
      DrawMatchStats(target, area);
      return;
    }
    CTickModeData* md = GetTickModeData();
    CFontRef* font = md ? md->GetFont(0) : nullptr;
    CFontSelector fs(target, font ? font->GetFont() : nullptr);
    CString notice;
    notice.LoadString(kStrNoStats);
    target->SetBkMode(TRANSPARENT);
    target->SetTextColor(m_pScheme->GetColor(21));
    target->DrawText(notice, &area, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  });
}

void CTickMatchStatisticsWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (!IsPaneReady() || !GetStockKey()) return;
  // Printed whatever the symbol's type: a stock's own fields fill the table.
  DrawMatchStats(dc, client);
}
