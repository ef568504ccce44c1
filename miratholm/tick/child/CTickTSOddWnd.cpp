/*
 * Shows a symbol's odd-lot deals, or their simulated matches, as a scrolling child window that
 * draws itself. Data notices, size changes and setting changes lead to the same three steps in a
 * fixed order: Layout cuts the rectangles, SetupScrollBar sets range and position from the
 * resulting page size, and UpdateColumnWidths measures the rows that position brings into view.
 * Painting then reads the rectangles, widths and scroll position and fetches cell text from the
 * stock key on the spot, so no tick data is kept here. The list choice lives in two places, the
 * setting (which picks the series) and m_set (which picks the columns), and both have to agree
 * when the list is measured or drawn. The rectangles depend on font heights, so MeasureHeights has
 * to run before Layout.
 */
#include "miratholm/tick/child/CTickTSOddWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickListRules.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickTSOddWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickTSOddWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_CTLCOLOR()
  ON_COMMAND_RANGE(1101, 1102, OnChoice)
END_MESSAGE_MAP()

namespace {

constexpr UINT kScrollId = 7600;
constexpr UINT kIdDeals = 1101, kIdSimulated = 1102;
constexpr UINT kStrDeals = 64801, kStrSimulated = 64816, kStrTitle = 64817, kStrTotal = 64818, kStrSimShares = 64819;
constexpr UINT kStrShares = 37588, kStrTooNarrow = 39113, kStrMarketPrice = 63703, kStrNoData = 62907;
constexpr UINT kStrClosed = 64615, kStrPriceDiff = 40050, kStrTrialPending = 64820, kStrDealsUnit = 39166;
constexpr UINT kCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
constexpr int kColTitle = 92, kColRadioText = 22, kColSeparator = 130;

// Field ids by list choice, in display order. The second set has six columns; its trailing 0 is
// padding that GetColumnCount keeps the loops from reaching.
const int kColumns[2][7] = {{47, 49, 50, 48, SF_ODDPRICEDIFF, 51, 52}, {47, 49, 50, 48, SF_ODDPRICEDIFF, 51, 0}};

// The value is narrowed to int first, so the comparison also holds where long is wider than int.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
// Edges are half-open: a rectangle ending at x = 10 does not meet one starting at x = 10.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
// "%s" filled literally.
CString FillOne(const CString& fmt, const CString& arg) {
  const int at = fmt.Find("%s");
  // Without a "%s" the format comes back unchanged. The argument is pasted in rather than
  // formatted, so a percent sign inside it has no effect.
  return at < 0 ? fmt : fmt.Left(at) + arg + fmt.Mid(at + 2);
}

}  // namespace

// Works on the digits between any leading sign and the decimal point. "+12345.67" gives start = 1
// and digits "12345"; at i = 1 four digits remain, so the result is "+1,2345.67". Text whose
// integer part holds anything else, such as existing commas or a unit, is returned untouched.
CString CTickTSOddWnd::GroupByFour(const CString& text) {
  int end = text.Find('.');
  if (end < 0) end = text.GetLength();
  int start = 0;
  while (start < end && (text[start] < '0' || text[start] > '9')) ++start;
  CString digits = text.Mid(start, end - start);
  for (int i = 0; i < digits.GetLength(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return text;  // not a plain number: as it is
  CString out;
  const int n = digits.GetLength();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 4 == 0) out += ',';
    out += digits[i];
  }
  return text.Left(start) + out + text.Mid(end);
}

// Without mode data the choice falls back to 0, the odd-lot deals.
int CTickTSOddWnd::GetListChoice() {
  CTickModeData* md = GetTickModeData();
  return md ? md->GetOddTSSimulate() : 0;
}

int CTickTSOddWnd::GetSeries() { return GetListChoice() == 1 ? TS_ODDTRIAL : TS_ODD; }

// While the band is shown the newest entry is not a row, so the returned count is also that
// entry's series index. With 12 entries the rows are 0 to 10, the result is 11, and DrawBand and
// UpdateColumnWidths pass 11 to CellText.
int CTickTSOddWnd::GetRowCount() {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  const int n = key->GetTickCurrentIndex(GetSeries());
  return IsBandShown() ? std::max(0, n - 1) : n;
}

const int* CTickTSOddWnd::GetColumns() const { return kColumns[m_set]; }

CString CTickTSOddWnd::GetColumnTitle(int field) {
  switch (field) {
    case 47: return Load(39003);
    case 48: return Load(39001);
    case 49: return Load(39007);
    case 50: return Load(39008);
    case 51: return Load(GetListChoice() == 1 ? kStrSimShares : kStrShares);
    case 52: return Load(kStrTotal);
    case SF_ODDPRICEDIFF: return Load(kStrPriceDiff);
    default: return CString();
  }
}

// The row is an index into the current series, not a position on screen. Both colour outputs are
// set before the first return, so callers may read them even without a stock key; a back of 0
// means no highlight.
CString CTickTSOddWnd::CellText(int row, int field, int* color, int* back) {
  CStockKey* key = GetStockKey();
  CString text;
  *color = kTqFlat;
  *back = 0;
  const int series = GetSeries();
  if (!key) return text;
  auto priceRule = [&](long v) {
    if (!IsValidPrice(static_cast<int>(v), key->GetSymbolType(), key->GetSubType())) {
      text = Load(kStrTickQuoteNoFigure);
      return;
    }
    const long up = key->GetField(SF_ODDUPLIMIT), down = key->GetField(SF_ODDDOWNLIMIT);
    const long ref = key->GetField(SF_ODDREFERENCE);
    // The limits are tested before the reference, because a price at the limit would otherwise
    // just take the up or down colour. A missing limit is passed over, and without a valid
    // reference the colour stays flat.
    if (!Missing(up) && v == up) *back = kTqUpLimitBack, *color = kTqUpLimitText;
    else if (!Missing(down) && v == down) *back = kTqDownLimitBack, *color = kTqDownLimitText;
    else if (IsValidPrice(static_cast<int>(ref), key->GetSymbolType(), key->GetSubType()))
      *color = v > ref ? kTqUp : v < ref ? kTqDown : kTqFlat;
  };
  switch (field) {
    case 47: key->GetTickFieldString(series, row, 47, text); return text;
    case SF_ODDPRICEDIFF: key->GetTickFieldString(series, row, field, text); return text;
    // The call fills text and returns the raw number in one go; priceRule then picks the colours
    // and may replace the text with the no-figure mark.
    case 48: priceRule(key->GetTickFieldString(series, row, 48, text)); return text;
    case 49:
    case 50: {
      const long v = key->GetTickFieldString(series, row, field, text);
      // Has to come before priceRule, which would judge this marker as if it were an ordinary
      // price.
      if (v == kTickQuoteSpecialPrice) return Load(kStrMarketPrice);
      priceRule(v);
      return text;
    }
    case 51:
    case 52: {
      const long v = key->GetTickField(series, row, field);
      if (Missing(v)) return Load(kStrTickQuoteNoFigure);
      FormatStockFieldValue(key, &text, static_cast<double>(v), field, nullptr, 0);
      if (field == 51) {
        // Field 53 holds a character code, so it is compared with '1' and '2' rather than with the
        // numbers 1 and 2. Any other value leaves the share count in the flat colour.
        const long side = key->GetTickField(series, row, 53);
        *color = side == '1' ? kTqDown : side == '2' ? kTqUp : kTqFlat;
      }
      return GroupByFour(text);
    }
    default: return text;
  }
}

// ---- Layout ------------------------------------------------------------------------------------

void CTickTSOddWnd::MeasureHeights() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  m_titleHeight = GetFontHeight(&dc, 0, FALSE, TRUE);
  // Taking the taller of the two fonts keeps one row height for the whole list, whichever of them
  // is larger.
  m_rowHeight = std::max(GetFontHeight(&dc, 1, TRUE, TRUE), GetFontHeight(&dc, 0, TRUE, TRUE));
}

int CTickTSOddWnd::GetRowsPerPage() const {
  // The height is 0 until MeasureHeights has run with a window; this keeps the division below from
  // failing.
  if (m_rowHeight <= 0) return 0;
  // A partly visible row does not count: 205 pixels at 20 per row give 10 rows.
  return std::max(0, static_cast<int>(m_rows.bottom - m_rows.top) / m_rowHeight);
}

// Works from top to bottom, since each rectangle starts where the previous one ended. The band has
// to be cut off the rows before the scroll bar is decided, because it shortens the page that
// GetRowsPerPage reports.
void CTickTSOddWnd::Layout() {
  if (!m_hWnd) return;
  GetClientRect(&m_client);
  m_client.left += 1, m_client.top += 1, m_client.right -= 1, m_client.bottom -= 1;
  const int gap = m_titleHeight / 3;
  m_title = m_client;
  m_title.bottom = std::min(m_client.bottom, m_client.top + m_titleHeight);
  m_header = m_client;
  m_header.top = m_title.bottom + gap;
  m_header.bottom = std::min(m_client.bottom, m_header.top + m_titleHeight);
  m_rows = m_client;
  m_rows.top = std::min(m_client.bottom, m_header.bottom + gap);
  // Only set here: a pending trial match stays in the band until new data or a new symbol.
  if (CStockKey* key = GetStockKey()) {
    // Reads the deals series whatever the radio choice is; IsBandShown adds the choice. Switching
    // back to the deals therefore finds the flag already set.
    const int n = key->GetTickCurrentIndex(TS_ODD);
    if (n > 0 && (key->GetTickField(TS_ODD, n - 1, SF_TICKFLAGS) & SF_TICKFLAG_TRIAL)) m_bBand = TRUE;
  }
  m_band = RECT{m_rows.left, m_rows.bottom, m_rows.right, m_rows.bottom};
  // The band needs two lines, each with a gap. With a title height of 18 the gap is 6 and the band
  // takes 48 pixels; if the rows are not taller than that, it stays empty with top equal to bottom
  // and DrawBand skips it.
  if (IsBandShown() && 2 * (gap + m_titleHeight) < m_rows.bottom - m_rows.top) {
    m_band.top = m_rows.bottom - 2 * (gap + m_titleHeight);
    m_rows.bottom = m_band.top;
  }
  const bool show = GetRowsPerPage() < GetRowCount() && !(GetTickModeData() && IsFrameInFullScreenMode2(this));
  if (m_scroll.m_hWnd) {
    m_scroll.MoveWindow(m_client.right - 16, m_header.bottom + gap, 16,
                        std::max(0, static_cast<int>(m_rows.bottom - m_header.bottom - gap)));
    m_scroll.ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  // Header, rows and band give up the same 16 pixels, so their columns stay aligned and clear of
  // the bar. m_client keeps its full width for the notice and the band's separators.
  if (show) m_header.right = m_rows.right = m_band.right = m_client.right - 16;
  CClientDC dc(this);
  PlaceButtons(&dc);
}

// Sizes the radio buttons from their captions in the current font, and hides any that would not
// fit whole in the title line.
void CTickTSOddWnd::PlaceButtons(CDC* dc) {
  if (!m_choice[0].m_hWnd || !m_choice[1].m_hWnd) return;
  CTickModeData* md = GetTickModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  if (font && font->GetFont()) {
    m_choice[0].SetFont(font->GetFont(), FALSE);
    m_choice[1].SetFont(font->GetFont(), FALSE);
  }
  const int W = dc->GetTextExtent(CString("國")).cx;
  const int wDeals = dc->GetTextExtent(Load(kStrDeals)).cx, wSim = dc->GetTextExtent(Load(kStrSimulated)).cx;
  // This is the exact span of both rectangles below: 2W + wDeals, a space of 20, then 2W + wSim +
  // 20. Starting at right - room therefore ends the second button on the title's right edge.
  const int room = 4 * W + wSim + wDeals + 40;
  const int lineW = m_title.right - m_title.left;
  // When the line is too narrow both rectangles start at the right edge, so they fail the fits
  // test and the buttons are hidden.
  const int x = room < lineW ? m_title.right - room : m_title.right;
  const int h = m_title.bottom - m_title.top;
  const RECT b1 = {x, m_title.top, x + 2 * W + wDeals, m_title.bottom};
  const RECT b2 = {b1.right + 20, m_title.top, b1.right + 20 + 2 * W + wSim + 20, m_title.bottom};
  const bool tall = h >= m_titleHeight && !m_bNotice;
  const RECT* r[2] = {&b1, &b2};
  for (int i = 0; i < 2; ++i) {
    const bool fits = tall && r[i]->right <= m_title.right;
    if (fits) m_choice[i].MoveWindow(r[i]);
    m_choice[i].ShowWindow(fits ? SW_SHOW : SW_HIDE);
  }
}

// Shares out the width the columns leave, within 10 to 70 pixels. With 600 pixels and seven
// columns totalling 420, the gap is 180 / 6 = 30. In 300 pixels the division gives -20, so 10 is
// used and the last columns run past the edge, where CellRect trims them.
int CTickTSOddWnd::ColumnGap() const {
  const int n = GetColumnCount();
  // A single column has no gap, and n - 1 would be a zero divisor.
  if (n < 2) return 0;
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += m_widths[i];
  return std::clamp((static_cast<int>(m_rows.right - m_rows.left) - sum) / (n - 1), 10, 70);
}

RECT CTickTSOddWnd::CellRect(const RECT& band, int c, int top, int height) const {
  const int n = GetColumnCount();
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += m_widths[i];
  // Space is left over once the gap reaches its cap. With 1000 pixels and columns totalling 420,
  // six gaps of 70 leave 160, so the columns start 80 pixels in and the block is centred.
  const int spare = (band.right - band.left) - (n - 1) * ColumnGap() - sum;
  int left = band.left + (spare > 0 ? spare / 2 : 0) + c * ColumnGap();
  for (int i = 0; i < c; ++i) left += m_widths[i];
  // The right edge is held inside the band but the left is not, so a column wholly outside comes
  // back with right at or before left. The drawing methods take that as nothing to draw.
  return RECT{left, top, std::min(left + m_widths[c], static_cast<int>(band.right)), top + height};
}

// Works out the new position from the old scroll state, which therefore has to be read before the
// new range is written.
void CTickTSOddWnd::SetupScrollBar(int reason) {
  if (!m_scroll.m_hWnd) return;
  m_lastRow = GetRowCount() - 1;
  const int page = GetRowsPerPage();
  // Everything fits, or there is no room for a single row. The zeroed range and page are also the
  // mark that later calls and OnVScroll read as not set up.
  if (m_lastRow + 1 <= page || page == 0) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    m_scroll.SetScrollInfo(&si, TRUE);
    m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  // First row of the last full page: with 100 rows and a page of 20, m_lastRow is 99 and newest is
  // 80.
  const int newest = std::max(0, m_lastRow - page + 1);
  const bool unset = si.nPage == 0 && si.nMax == 0;
  // Judged on the old range, before the new rows are added to it: 99 == 80 + 20 - 1 means the user
  // was at the end.
  const bool atEnd = si.nMax == si.nPos + static_cast<int>(si.nPage) - 1;
  int pos = si.nPos;
  // A new symbol or an immediate redraw jumps to the newest rows. Settings, data and size changes
  // keep the user's position unless it was at the end; the clamp covers a list that shrank or a
  // page that grew.
  if (reason == 1 || reason == 5) pos = newest;
  else if (reason >= 2 && reason <= 4) pos = unset || atEnd ? newest : std::clamp(pos, 0, newest);
  else pos = pos != 0 && !atEnd ? std::clamp(pos, 0, newest) : newest;
  SCROLLINFO set = {};
  set.cbSize = sizeof set;
  set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  set.nMax = std::max(m_lastRow, 0);
  set.nPage = static_cast<UINT>(page);
  set.nPos = pos;
  m_scroll.SetScrollInfo(&set, TRUE);
  m_scroll.ShowWindow(SW_SHOW);
}

// Returns TRUE when a column grew, which moves the columns and so calls for a full repaint. With a
// scroll bar it measures just the page in view, so the position has to be set before the call and
// scrolling can widen a column.
BOOL CTickTSOddWnd::UpdateColumnWidths() {
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return FALSE;
  CClientDC dc(this);
  const int n = GetColumnCount();
  int first = 0, last = GetRowCount() - 1;
  if (m_scroll.m_hWnd && GetRowsPerPage() < GetRowCount()) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    m_scroll.GetScrollInfo(&si);
    first = std::max(0, si.nPos);
    last = std::min(last, first + GetRowsPerPage() - 1);
  }
  BOOL changed = FALSE;
  for (int i = 0; i < n; ++i) {
    int w = GetTextWidthCached(&dc, 0, GetColumnTitle(kColumns[m_set][i]), FALSE);
    for (int r = first; r <= last; ++r) {
      int c, b;
      w = std::max(w, GetTextWidth(&dc, 1, CellText(r, kColumns[m_set][i], &c, &b), TRUE));
    }
    // The band shares the column widths, so its entry is measured too, at the index one past the
    // rows.
    if (IsBandShown()) {
      int c, b;
      w = std::max(w, GetTextWidth(&dc, 1, CellText(GetRowCount(), kColumns[m_set][i], &c, &b), TRUE));
    }
    if (w > m_widths[i]) {
      m_widths[i] = w;
      changed = TRUE;
    }
  }
  return changed;
}

// ---- Painting ----------------------------------------------------------------------------------

BOOL CTickTSOddWnd::NoticeText(CString* text) {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  // The notice names the pane's current sub-window; a list the pane no longer resolves to (its
  // settings moved on) shows the notice too.
  int current = kTickKindOddTS;
  CTickModeData* md = GetTickModeData();
  if (CTickPaneWnd* pane = FindOwnerTickPane(); pane && md)
    current = pane->ResolveSubchartKind(md->GetSubchart(), md->GetEffectiveLayout());
  const CString name = Load(kStrTickKindNameBase + current);
  // Tested before the closed state, so the no-data text wins when both would apply.
  if (!HasOddLotTradeTime(key) || current != kTickKindOddTS) {
    *text = FillOne(Load(kStrNoData), name);
    return TRUE;
  }
  const int st = static_cast<int>(key->GetField(714));
  // Both tests have to hold: the close check on field 714 and the trading-time check on the state
  // field.
  if (CExchAuthUtil::IsTWClose(key->GetExchID(), st) &&
      CExchAuthUtil::IsInTradingTime(static_cast<int>(key->GetField(SF_STATE)))) {
    *text = name + Load(kStrClosed);
    return TRUE;
  }
  return FALSE;
}

void CTickTSOddWnd::DrawTitle(CDC* dc) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  CString name, id;
  key->GetName(name);
  key->GetReadID(id, 1);
  if (id.IsEmpty()) key->GetID(id);
  const CString text = name + "(" + id + ") " + Load(kStrTitle);
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kColTitle));
  const int mode = dc->SetBkMode(TRANSPARENT);
  // The title ends where the choice buttons start.
  RECT r = m_title;
  if (m_choice[0].m_hWnd && m_choice[0].IsWindowVisible()) {
    RECT b;
    m_choice[0].GetWindowRect(&b);
    // GetWindowRect gives screen coordinates, while the title rectangle is in client coordinates.
    ScreenToClient(&b);
    r.right = b.left - 3;
  }
  dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  CRect badge(r);
  // Measured from the full text, even if the title was drawn with an ellipsis. A cut title
  // therefore pushes left past right and the badge is left out.
  badge.left += dc->GetTextExtent(text).cx + 3;
  if (badge.right > badge.left) DrawSymbolMarkBadge(dc, &badge, key, m_pScheme);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickTSOddWnd::DrawHeader(CDC* dc) {
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kColTitle));
  const int mode = dc->SetBkMode(TRANSPARENT);
  for (int i = 0; i < GetColumnCount(); ++i) {
    RECT cell = CellRect(m_header, i, m_header.top, m_header.bottom - m_header.top);
    if (cell.right <= cell.left) continue;
    CString title = GetColumnTitle(kColumns[m_set][i]);
    const int w = dc->GetTextExtent(title).cx;
    // The mark replaces a title when the cell cannot hold even one wide character and the dots. In
    // a wider cell DrawText shortens the title with an ellipsis.
    if (w > cell.right - cell.left && cell.right - cell.left < dc->GetTextExtent(CString("國...")).cx)
      title = Load(kStrTooNarrow);
    dc->DrawText(title, &cell, kCellFormat);
  }
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickTSOddWnd::DrawCell(CDC* dc, RECT cell, int row, int field) {
  if (cell.right <= cell.left) return;
  CFontRef* font = GetPaneFont(1, TRUE);
  if (!font) return;
  int color, back;
  CString text = CellText(row, field, &color, &back);
  CFontSelector fs(dc, font->GetFont());
  const int w = GetTextWidth(dc, 1, text, TRUE);
  // With text 60 wide and "9..." 20 wide, a cell of 15 gets the mark, while a cell of 30 gets
  // digits with an ellipsis.
  if (w > cell.right - cell.left && cell.right - cell.left < std::min(w, GetTextWidth(dc, 1, "9...", TRUE)))
    text = Load(kStrTooNarrow);
  if (back) {
    RECT hl = cell;
    // The highlight covers the right-aligned text rather than the whole cell. w still measures the
    // original text, so a shortened or replaced text gets the full cell width.
    hl.left = std::max(static_cast<int>(cell.left), static_cast<int>(cell.right) - w);
    dc->FillSolidRect(&hl, m_pScheme->GetColor(back));
  }
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(color));
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &cell, kCellFormat);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickTSOddWnd::DrawRows(CDC* dc, const RECT& clip) {
  CStockKey* key = GetStockKey();
  const int series = GetSeries();
  const int count = GetRowCount();
  if (!key || count <= 0 || !Meets(clip, m_rows)) return;
  // Start for a list without a usable scroll bar; when all rows fit this is 0.
  int first = std::max(0, count - GetRowsPerPage());
  if (m_scroll.m_hWnd && GetRowsPerPage() < count) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    m_scroll.GetScrollInfo(&si);
    first = std::max(0, si.nPos);
  }
  const int last = std::min(count - 1, first + GetRowsPerPage() - 1);
  int slot = 0;
  for (int i = first; i <= last; ++i) {
    // An entry without a valid time takes no slot, so the rows below it close up and the series
    // index can run ahead of the screen slot.
    if (!IsValidDaySeconds(static_cast<int>(key->GetTickField(series, i, 47)))) continue;
    const int top = m_rows.top + slot * m_rowHeight;
    for (int j = 0; j < GetColumnCount(); ++j) {
      const RECT cell = CellRect(m_rows, j, top, m_rowHeight);
      if (Meets(cell, clip)) DrawCell(dc, cell, i, kColumns[m_set][j]);
    }
    // Recorded even when the clip left its cells undrawn, so the list describes the page and not
    // the repainted area.
    m_drawn.push_back(i);
    ++slot;
  }
}

void CTickTSOddWnd::DrawBand(CDC* dc) {
  CStockKey* key = GetStockKey();
  if (!key || !IsBandShown() || m_band.bottom <= m_band.top) return;
  const int gap = m_titleHeight / 3;
  const COLORREF line = m_pScheme ? m_pScheme->GetColor(kColSeparator) : RGB(255, 255, 255);
  // Carries just the left and right edges; each separator sets its own top and bottom.
  const RECT across = {m_client.left, 0, m_client.right, 1};
  RECT sep = across;
  sep.top = m_band.top + gap / 2, sep.bottom = sep.top + 1;
  dc->FillSolidRect(&sep, line);
  // The pending trial match: the newest entry, past the rows.
  const int newest = GetRowCount();
  // With a title height of 18, a gap of 6 and a bottom edge B, the band starts at B - 48, the
  // match is drawn from B - 42 to B - 24, and the labels take the last 18 pixels. The separators
  // lie in the gaps, at B - 45 and B - 21.
  const int top = m_band.top + gap;
  for (int j = 0; j < GetColumnCount(); ++j) DrawCell(dc, CellRect(m_band, j, top, m_titleHeight), newest, kColumns[m_set][j]);
  sep.top = top + m_titleHeight + gap / 2, sep.bottom = sep.top + 1;
  dc->FillSolidRect(&sep, line);
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kColRadioText));
  const int mode = dc->SetBkMode(TRANSPARENT);
  const int quarter = (m_band.right - m_band.left) / 4;
  RECT left = {m_band.left, top + m_titleHeight + gap, m_band.left + quarter, m_band.bottom};
  RECT right = {m_band.right - quarter, left.top, m_band.right, m_band.bottom};
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  dc->DrawText(Load(kStrTrialPending), &left, kCentred);
  CString count;
  // A variadic call needs a plain character pointer, hence GetString; the temporary string lives
  // until the statement ends.
  count.Format("%d(%s)", static_cast<int>(key->GetField(SF_ODDDEALS)), Load(kStrDealsUnit).GetString());
  dc->DrawText(count, &right, kCentred);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickTSOddWnd::Paint(CDC* dc, const RECT& clip) {
  // Cleared before the early returns, so a paint that draws a notice or nothing leaves no rows
  // from the last one.
  m_drawn.clear();
  dc->FillSolidRect(&clip, m_pScheme->GetColor(kTqBack));
  if (!IsPaneReady() || !GetStockKey()) return;
  CString notice;
  const BOOL wasNotice = m_bNotice;
  m_bNotice = NoticeText(&notice);
  // The buttons are hidden under a notice and have to return after it. They are placed with a DC
  // of this window, because the target may belong to a bitmap or to another caller.
  if (m_bNotice != wasNotice) {
    CClientDC cdc(this);
    PlaceButtons(&cdc);
  }
  if (m_bNotice) {
    CFontRef* font = GetPaneFont(0, FALSE);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kTqNeutral));
    const int mode = dc->SetBkMode(TRANSPARENT);
    RECT r = m_client;
    dc->DrawText(notice, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetBkMode(mode);
    dc->SetTextColor(old);
    return;
  }
  DrawTitle(dc);
  if (!GetTickModeData()) return;
  DrawHeader(dc);
  DrawRows(dc, clip);
  DrawBand(dc);
}

void CTickTSOddWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { Paint(target, box); });
}

void CTickTSOddWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  Paint(dc, client);
  if (m_scroll.m_hWnd && m_scroll.IsWindowVisible()) {
    RECT r;
    m_scroll.GetWindowRect(&r);
    ScreenToClient(&r);
    // The bar is a child window that Paint does not draw, so it renders itself with the origin
    // moved to its corner. Viewport offsets are in device units, which is why the client
    // coordinates are scaled first.
    const CPoint old = dc->OffsetViewportOrg(scale * r.left, scale * r.top);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(old);
  }
}

// ---- Events ------------------------------------------------------------------------------------

BOOL CTickTSOddWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CTickChildWnd::PreCreateWindow(cs)) return FALSE;
  // Keeps this window's painting from running over the scroll bar and the radio buttons.
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

int CTickTSOddWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  m_backBrush.CreateSolidBrush(m_pScheme ? m_pScheme->GetColor(kTqBack) : RGB(255, 255, 255));
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  // Set before the buttons are made, because it selects which of them starts checked.
  m_set = GetListChoice();
  MeasureHeights();
  const RECT none = {};
  // WS_GROUP on the first button alone makes the two one group, so checking either clears the
  // other. Both start empty and hidden until PlaceButtons gives them room.
  if (!m_choice[0].Create(Load(kStrDeals), WS_CHILD | BS_AUTORADIOBUTTON | WS_GROUP, none, this, kIdDeals) ||
      !m_choice[1].Create(Load(kStrSimulated), WS_CHILD | BS_AUTORADIOBUTTON, none, this, kIdSimulated))
    return -1;
  m_choice[m_set].SetCheck(BST_CHECKED);
  return 0;
}

HBRUSH CTickTSOddWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
  if (wnd && (wnd->GetDlgCtrlID() == static_cast<int>(kIdDeals) || wnd->GetDlgCtrlID() == static_cast<int>(kIdSimulated))) {
    dc->SetBkMode(TRANSPARENT);
    if (m_pScheme) dc->SetTextColor(m_pScheme->GetColor(kColRadioText));
    // The brush stays owned by the member; the button uses the handle after this returns, so it
    // must not be a local brush.
    return static_cast<HBRUSH>(m_backBrush.GetSafeHandle());
  }
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

// The setting and m_set both change before RedrawNow, which takes the rows from one and the
// columns from the other. Focus goes back to the pane, so the clicked button does not keep the
// keyboard.
void CTickTSOddWnd::OnChoice(UINT id) {
  const int choice = id == kIdSimulated ? 1 : 0;
  if (CTickModeData* md = GetTickModeData()) md->SetOddTSSimulate(choice);
  m_set = choice;
  m_choice[0].SetCheck(choice == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_choice[1].SetCheck(choice == 1 ? BST_CHECKED : BST_UNCHECKED);
  if (CTickPaneWnd* pane = FindOwnerTickPane(); pane && pane->m_hWnd) pane->SetFocus();
  RedrawNow();
}

void CTickTSOddWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  Layout();
  SetupScrollBar(4);
  UpdateColumnWidths();
  Invalidate();
}

void CTickTSOddWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  if (si.nPage == 0 && si.nMax == 0) return;
  const int pos = TickListScrollTarget(si, code);
  if (pos == si.nPos) return;
  // Moved before the widths are updated, because UpdateColumnWidths measures the rows at the
  // current position.
  m_scroll.SetScrollPos(pos, TRUE);
  // A wider column also shifts the header and band cells, so everything is redrawn; otherwise the
  // rows alone are enough.
  if (UpdateColumnWidths()) Invalidate();
  else InvalidateRect(&m_rows, FALSE);
}

void CTickTSOddWnd::OnKeyDown(UINT ch, UINT, UINT) {
  UINT code;
  switch (ch) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return;  // the list's own keys only
  }
  // Keys take the same path as the scroll bar, so OnVScroll applies its limits and repaint rules
  // to both.
  SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll.m_hWnd));
}

// ---- Slots -------------------------------------------------------------------------------------

void CTickTSOddWnd::Repaint() {
  if (!m_hWnd) return;
  // During a splitter drag the pane is just marked for a later refresh instead of repainting on
  // each update.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickTSOddWnd::Reload(int reason) {
  // Cleared first because Layout can raise the flag but not lower it; if the newest deal is still
  // a pending match, Layout sets it again.
  m_bBand = FALSE;
  if (CStockKey* key = GetStockKey()) {
    // Both series are requested whatever the choice, and also before the window exists.
    key->UpdateTick(TS_ODD, 0, 0);
    key->UpdateTick(TS_ODDTRIAL, 0, 0);
    m_reference = key->GetField(SF_ODDREFERENCE);
  }
  m_lastRow = -1;
  if (!m_hWnd) return;
  Layout();
  SetupScrollBar(reason);
  UpdateColumnWidths();
}

void CTickTSOddWnd::OnSymbolChanged() {
  // Widths can otherwise only grow, so those of the previous symbol would stay.
  ResetWidths();
  m_set = GetListChoice();
  Reload(1);
  if (!m_hWnd) return;
  if (m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  Invalidate();
}

void CTickTSOddWnd::OnSettingsChanged() {
  ResetWidths();
  MeasureHeights();
  if (!m_hWnd) return;
  Layout();
  SetupScrollBar(2);
  UpdateColumnWidths();
  Invalidate();
}

void CTickTSOddWnd::OnColorSchemeChanged() {
  if (!m_pScheme || !m_hWnd) return;
  m_scroll.ColorSetChange(m_pScheme->GetStyle());
  // The old brush has to be released before the object can take a new one.
  m_backBrush.DeleteObject();
  m_backBrush.CreateSolidBrush(m_pScheme->GetColor(kTqBack));
  Invalidate();
}

void CTickTSOddWnd::OnShowChanged(BOOL show) {
  if (!show) {
    if (CStockKey* key = GetStockKey()) {
      // A hidden list gives up both series; showing it again requests them through OnSymbolChanged
      // and Reload.
      key->RemoveTickID(TS_ODD);
      key->RemoveTickID(TS_ODDTRIAL);
    }
    return;
  }
  ResetWidths();
  MeasureHeights();
  OnSymbolChanged();
}

void CTickTSOddWnd::RedrawNow() {
  ResetWidths();
  if (!m_hWnd) return;
  Layout();
  SetupScrollBar(5);
  UpdateColumnWidths();
  Invalidate();
  // Paints at once instead of waiting for the next paint message.
  UpdateWindow();
}

void CTickTSOddWnd::TicksAdded() {
  if (!m_hWnd) return;
  if (GetRowsPerPage() < GetRowCount()) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    m_scroll.GetScrollInfo(&si);
    // m_lastRow still holds the last row from before the new ticks, so this asks whether the user
    // was at the end then. SetupScrollBar overwrites it, so the test has to come first.
    const bool atEnd = m_lastRow == si.nPos + static_cast<int>(si.nPage) - 1;
    // Also true when the bar had no range yet, so a list that has just outgrown its page is
    // repainted.
    const bool atTop = si.nPos == 0;
    Layout();
    SetupScrollBar(3);
    const BOOL changed = UpdateColumnWidths();
    // New rows below the page the user reads: only the scroll bar moved.
    if (!changed && !atTop && !atEnd) return;
    Repaint();
    return;
  }
  Layout();
  SetupScrollBar(3);
  UpdateColumnWidths();
  Repaint();
}

// Cases that break go on to the full Reload at the end; those that return have done their own
// smaller update or do not concern this list.
void CTickTSOddWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) {
    Repaint();
    return;
  }
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  auto isSymbol = [&](const CString& sym) {
    // Either id may match, without regard to case. An empty read id is left out, so it cannot
    // match a notice with an empty symbol.
    return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
  };
  switch (kind) {
    case 1:
    case 2:
      if (!mine) return;
      break;
    case HALPS_SUNRISE:
      // For this kind data points to a plain symbol string, not to a notify record.
      if (!data || !isSymbol(CString(reinterpret_cast<const char*>(data)))) return;
      break;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: {
      if (!rec || !isSymbol(CString(rec->Symbol()))) return;
      // The clamp bounds the loop over the two-byte series entries, which start at offset 24;
      // entry 2 is at 28.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      // A notice that lists no series counts as a change, and so does one marked as this window's
      // own.
      bool added = n == 0 || mine;
      // The trial matches come as odd-lot deals.
      for (int i = 0; i < n; ++i)
        if (rec->GetInt16(24 + 2 * i) == HALP_SERIES_ODD) added = true;
      if (kind == HALPS_TICKRESET) {
        const long r = key->GetField(SF_ODDREFERENCE);
        const long up = key->GetField(SF_ODDUPLIMIT), down = key->GetField(SF_ODDDOWNLIMIT);
        // A new reference or limit changes the price colours even when no deal arrived. An invalid
        // reference does not trigger this by itself.
        if ((IsValidPrice(static_cast<int>(r), key->GetSymbolType(), key->GetSubType()) && r != m_reference) ||
            up != m_limits[0] || down != m_limits[1]) {
          m_reference = r;
          m_limits[0] = up;
          m_limits[1] = down;
          Repaint();
        }
      }
      if (added) {
        // Lowered so that the Layout call in TicksAdded decides afresh whether the newest deal
        // belongs in the band.
        m_bBand = FALSE;
        TicksAdded();
      }
      return;
    }
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (!rec || !isSymbol(CString(rec->Symbol()))) return;
      key->UpdateTick(TS_ODD, 0, 0);
      key->UpdateTick(TS_ODDTRIAL, 0, 0);
      m_bBand = FALSE;
      Layout();
      // Reason 3 keeps the place of a user who has scrolled up, although the whole list was
      // requested again.
      SetupScrollBar(3);
      UpdateColumnWidths();
      Repaint();
      return;
    default: return;
  }
  Reload(3);
  Repaint();
}
