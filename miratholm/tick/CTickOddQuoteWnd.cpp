/*
 * Paints the odd-lot quote of the pane's symbol in three bands: a two-column field table, a ratio
 * bar and a five-level bid and ask book. RecalcLayout measures the labels and the row height and
 * stores the bands and table cells; the drawing methods read those stored rectangles, so a change
 * of symbol or settings has to lay out again before it repaints. A value goes from GetFieldText,
 * which fetches it, through GetFieldCell, which picks colours and marks, to DrawFieldValue, which
 * paints it and records its rectangle in m_hits. HitTest searches that list, so it answers for
 * what has been painted, not for the current layout. Data notices only repaint, without a new
 * layout.
 */
#include "miratholm/tick/CTickOddQuoteWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickOddQuoteWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickOddQuoteWnd, CTickChildWnd)
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_MESSAGE(kTickListChangeMsg, OnListChangeNotify)
END_MESSAGE_MAP()

LRESULT CTickOddQuoteWnd::OnListChangeNotify(WPARAM kind, LPARAM data) {
  // Only kind 0 with data is handled, and only when the int at the start of the data is 0. It is
  // copied with memcpy, so the address need not be aligned for an int.
  if (kind != 0 || !data) return 0;
  int first = 0;
  std::memcpy(&first, reinterpret_cast<const void*>(data), sizeof first);
  CStockKey* key = GetStockKey();
  if (first != 0 || !key) return 0;
  // The key is brought up to date before the repaint is asked for, because painting reads the
  // fields straight from it.
  key->UpdateQuote();
  key->UpdateData(3);
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

namespace {

constexpr UINT kStrBidTitle = 39007;
constexpr UINT kStrAskTitle = 39008;
constexpr int kFrameColor = 395;
constexpr int kRowCount = 10;

// The value is cut to int before the comparison, so the no-value marker is recognised by its low
// 32 bits even where long is wider.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The five bid prices are 827 to 831 and the five ask prices 837 to 841, best first; the rest are
// single prices of the table. Fields listed here get the limit and reference colours in
// GetFieldCell.
bool IsOddPriceField(int f) {
  return (f >= 827 && f <= 831) || (f >= 837 && f <= 841) || f == 850 || f == 851 || f == 852 || f == 848 || f == 228;
}

// Bid volumes are 832 to 836 and ask volumes 842 to 846, each five above the price of its level:
// 827 goes with 832.
bool IsVolumeField(int f) { return (f >= 832 && f <= 836) || (f >= 842 && f <= 846) || f == 860; }

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

CTickOddQuoteWnd::CTickOddQuoteWnd() : m_fields(TableFields()) {}

const std::vector<int>& CTickOddQuoteWnd::TableFields() {
  // The first ten entries are the left column and the last ten the right, so row i pairs entry i
  // with entry i + 10: row 1 shows 3 beside 862. A 0 is an empty cell. The list must keep 2 *
  // kRowCount entries, since layout and painting index it without a check.
  static const std::vector<int> fields = {2,   3,   228, 229, 860, 861, 48,  6002, 848, 849,
                                          0,   862, 863, 864, 851, 852, 850, 0,    847, 0};
  return fields;
}

int CTickOddQuoteWnd::BookSideArrow() {
  CStockKey* key = GetStockKey();
  // The side is a character code, '1' or '2', not the number. Any other value, or no key, gives 0,
  // which draws no arrow.
  const long side = key ? key->GetField(826) : 0;
  return side == '1' ? -1 : side == '2' ? 1 : 0;
}

// This gates the whole window: without it no layout is made and no section is drawn. A TRUE result
// also proves there is a key, which the section drawing relies on.
bool CTickOddQuoteWnd::HasOddTime() {
  CStockKey* key = GetStockKey();
  return key && HasOddLotTradeTime(key);
}

CString CTickOddQuoteWnd::GetFieldLabel(int field) {
  CStockKey* key = GetStockKey();
  if (!key) return CString();
  if (field == 2) {
    // The symbol's title, "name(display code)", as the other windows title it.
    CString id;
    key->GetID(id);
    return GetSymbolTitleText(id, CString(), TRUE, FALSE) + " " + Str(kStrTickKindNameBase + kTickKindOddQuote);
  }
  switch (field) {
    case 3: return Str(64800);
    case 228: return Str(64801);
    case 229: return Str(64802);
    case 860: return Str(64803);
    case 861: return Str(64804);
    case 48: return Str(64805);
    case 862: return Str(64806);
    case 863: return Str(64807);
    case 864: return Str(64808);
    case 851: return Str(64809);
    case 852: return Str(64810);
    case 850: return Str(64811);
    case 6002: return Str(64812);
    case 848: return Str(64813);
    case 849: return Str(64814);
    case 847: return Str(64815);
    case 827: return Str(kStrBidTitle);
    case 837: return Str(kStrAskTitle);
    default: return CString();
  }
}

// Returns the number behind the text, which GetFieldCell uses to choose colours. kTickQuoteNoValue
// tells it that there is no number to compare, even where the text is filled, as for field 3.
long CTickOddQuoteWnd::GetFieldText(int field, CString& text) {
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData()) {
    text = "--";
    return kTickQuoteNoValue;
  }
  // These fields have no value text: 2 and 6002 are drawn as labels only, and 826 is read as a
  // number for the side of the match.
  if (field == 0 || field == 2 || field == 826 || field == 6002) {
    text.Empty();
    return kTickQuoteNoValue;
  }
  if (field == 3) {
    key->GetFieldString(3, text, 0);
    return kTickQuoteNoValue;
  }
  return key->GetFieldString(field, text, field == 863 ? 1 : 0);
}

CTickOddQuoteWnd::Cell CTickOddQuoteWnd::GetFieldCell(int field) {
  Cell c;
  c.value = GetFieldText(field, c.text);
  CStockKey* key = GetStockKey();
  if (!key) return c;
  c.color = 22;
  const long v = c.value;
  // Colours a price, testing in a fixed order: no price first, then the limits, then the
  // reference. A price at a limit must be caught before the reference comparison, or it would get
  // the plain up or down colour instead of the badge.
  auto oddPrice = [&](Cell& cell) {
    if (Missing(v) || v <= 0) {
      cell.text = "--";
      cell.color = kTqFlat;
      return;
    }
    if (v == key->GetField(853)) {
      cell.back = kTqUpLimitBack;
      cell.color = kTqUpLimitText;
      return;
    }
    if (v == key->GetField(854)) {
      cell.back = kTqDownLimitBack;
      cell.color = kTqDownLimitText;
      return;
    }
    // Without a reference the price stays flat. With a reference of 100000, 101000 is up, 99000 is
    // down and 100000 itself is flat.
    const long ref = key->GetField(850);
    cell.color = Missing(ref) || v == ref ? kTqFlat : v > ref ? kTqUp : kTqDown;
  };
  if (IsOddPriceField(field)) {
    oddPrice(c);
    // A market-price order stands at the best price with a value no price can have.
    if ((field == 827 || field == 837) && v == kTickQuoteSpecialPrice) c.color = kTqNeutral, c.back = 0;
    const long side = key->GetField(826);
    if (field == 848 && (side == '1' || side == '2')) {
      // The side of the odd-lot match: the bid side's arrow points down, the ask side's up.
      c.mark = side == '1' ? "v" : "^";
      c.markColor = side == '1' ? kTqDown : kTqUp;
    }
    // The text is "--" exactly when oddPrice found nothing to show, so an absent price gets no
    // mark here.
    if (field == 228 && c.text != "--") {
      // Trial matching and a one-sided match carry a letter; otherwise the trend of the price.
      const long prev = key->GetField(867);
      // The first match wins: the trial letter hides the one-sided star, and both hide the trend.
      // The trend compares with field 867: 100500 before and 101000 now gives "^", and equal
      // prices give "=".
      if (key->GetField(872) == '1') {
        c.mark = "s";
        c.markColor = kTqFlat;
      } else if (side == '1' || side == '2') {
        c.mark = "*";
        c.markColor = 451;
      } else if (!Missing(prev)) {
        c.mark = prev < v ? "^" : prev == v ? "=" : "v";
        c.markColor = prev < v ? kTqUp : prev == v ? kTqFlat : kTqDown;
      }
    }
    return c;
  }
  if (field == 48) {
    // The board-lot price as the quote table shows it: its colours and its trend or status mark.
    const TickQuoteCell q = TickQuoteFieldCell(key, 48);
    c.text = q.text;
    c.color = q.color;
    c.back = q.back;
    c.mark = q.mark;
    c.markColor = q.markColor;
    return c;
  }
  if (IsVolumeField(field)) {
    c.color = kTqFlat;
    return c;
  }
  switch (field) {
    case 229: case 849: {
      // The share counts are coloured by a separate side field, 865 for 229 and 871 for 849, not
      // by their own size.
      const long s = key->GetField(field == 229 ? 865 : 871);
      c.color = s == '1' ? kTqDown : s == '2' ? kTqUp : kTqFlat;
      return c;
    }
    case 861:
      // Only a positive value gets a sign added; zero, negative and missing values keep the text
      // as fetched.
      if (!Missing(v) && v > 0) c.text = "+" + c.text;
      return c;
    case 863: case 864:
      // Both fields take their colour from the sign of the value, zero keeping the default colour
      // 22. Only 863 gets the triangle and only 864 the percent sign; a missing value gets
      // neither.
      if (!Missing(v) && v > 0) c.color = kTqUp;
      else if (!Missing(v) && v < 0) c.color = kTqDown;
      if (field == 863 && !Missing(v)) c.triangle = v > 0 ? 1 : v < 0 ? -1 : 0;
      if (field == 864 && !Missing(v)) c.text += "%";
      return c;
    case 858: case 859:
      c.color = kTqFlat;
      // These are the two values in the heading row of the book, and the brackets are part of the
      // text, so measuring the cell's text includes them.
      c.text = "(" + c.text + ")";
      return c;
    default: return c;
  }
}

void CTickOddQuoteWnd::RatioTexts(long a, long b, CString* left, CString* right) {
  *left = *right = "0.00%";
  // Both texts already read "0.00%", so a missing or negative side, or two zeros, leaves them so
  // and the division never sees a zero sum. With 30 and 90 the texts are "25.00%" and "75.00%".
  if (Missing(a) || Missing(b) || a < 0 || b < 0 || a + b <= 0) return;
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.2f%%", static_cast<double>(a) * 100.0 / static_cast<double>(a + b));
  *left = buf;
  std::snprintf(buf, sizeof(buf), "%.2f%%", static_cast<double>(b) * 100.0 / static_cast<double>(a + b));
  *right = buf;
}

// Shares room among n widths, changing them in place. With room 100 and widths 60, 10, 10, 10 the
// first share is 25, so 60 is kept; the other three share 40 and become 13 each. The pixel lost in
// the division is not handed out.
void CTickOddQuoteWnd::DistributeWidths(int room, int* w, int n) {
  if (n <= 0) return;
  std::vector<int> idx;
  for (int i = 0; i < n; ++i) idx.push_back(i);
  // The widths above an even share keep theirs; the rest share what is left, until every
  // remaining width fits its share.
  while (!idx.empty()) {
    const int share = std::max(0, room) / static_cast<int>(idx.size());
    std::vector<int> rest;
    int kept = 0;
    for (int i : idx) {
      if (w[i] > share) kept += w[i];
      else rest.push_back(i);
    }
    // The loop ends in two ways. If every remaining width fits the share, all are set to it. If
    // none fits, they are left as they are, so the total can exceed the room: four widths of 20 in
    // a room of 40 stay 20.
    if (rest.size() == idx.size() || rest.empty()) {
      if (rest.size() == idx.size())
        for (int i : idx) w[i] = share;
      return;
    }
    room -= kept;
    idx = rest;
  }
}

// Takes eight widths and fills eight spans, in the order bid volume, bar, bid price, two spacer
// columns, ask price, bar, ask volume.
void CTickOddQuoteWnd::PlaceWideBook(int left, const int* w, int gap, Span* out) {
  // The three gaps fall between each volume and its bar and between the two gap columns; a gap
  // wider than 15 lends all but 10 pixels of it to the bar beside it.
  int x = left;
  for (int c = 0; c < 8; ++c) {
    if (c == 1 || c == 4 || c == 7) x += gap;
    out[c] = Span{x, x + w[c]};
    x += w[c];
  }
  // With a gap of 25 and a volume ending at 50, the bid bar would start at 75; it is moved to 60,
  // which leaves 10 pixels clear. The ask bar grows rightwards in the same way.
  if (gap > 15) {
    out[1].left -= gap - 10;
    out[6].right += gap - 10;
  }
}

// Spreads four columns over the width. With a gap of 5 and widths 30, 50, 40, 20, a width of 260
// makes every column 50 and the gap 20. A width of 200 cannot hold four of 50, so DistributeWidths
// gives 45, 50, 45, 45.
void CTickOddQuoteWnd::FitNarrowBook(int width, int* gap, int* w) {
  int sum = 0, c = 0;
  for (int i = 0; i < 4; ++i) sum += w[i], c = std::max(c, w[i]);
  // Columns that already fill the width or overrun it are left alone; this function only widens
  // and does not shrink them to fit.
  if (sum + 3 * *gap >= width) return;
  if (width < 3 * *gap + 4 * c) {
    DistributeWidths(width - 3 * *gap, w, 4);
    return;
  }
  for (int i = 0; i < 4; ++i) w[i] = c;
  *gap = (width - 4 * c) / 3;
}

// A row must hold both the label face (0) and the digit face (1), so the taller decides. Layout
// and DrawBook both take the height from here, which keeps the book's rows in step with the bands.
int CTickOddQuoteWnd::RowHeight(CDC* dc) {
  return std::max(GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE));
}

void CTickOddQuoteWnd::RecalcLayout() {
  // Everything is emptied before the early returns, so a layout that cannot be made leaves empty
  // rectangles, which the drawing methods skip, rather than those of the previous symbol.
  std::fill(std::begin(m_labels), std::end(m_labels), RECT{});
  std::fill(std::begin(m_values), std::end(m_values), RECT{});
  m_table = m_ratio = m_book = RECT{};
  if (!m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  c = Rect(c.left + 1, c.top + 1, c.right - 1, c.bottom - 1);
  if (Empty(c) || !HasOddTime() || !GetTickModeData()) return;
  CClientDC dc(this);
  const int h = RowHeight(&dc);
  if (h <= 0) return;
  // With a top of 1 and rows of 20, the table runs from 1 to 201, the ratio band from 202 to 222
  // and the book starts at 223, so one pixel separates the bands.
  m_table = Rect(c.left, c.top, c.right, c.top + kRowCount * h);
  m_ratio = Rect(c.left, c.top + kRowCount * h + 1, c.right, c.top + (kRowCount + 1) * h + 1);
  // The book takes whatever height is left. Its bottom is not allowed above its top, so in a short
  // window the band is empty instead of inverted.
  m_book = Rect(c.left, c.top + (kRowCount + 1) * h + 2, c.right,
                std::max(static_cast<int>(c.bottom), static_cast<int>(c.top) + (kRowCount + 1) * h + 2));
  // One full-width character separates the two halves of the table. With an inside from 1 to 401
  // and a character 20 wide, the left half ends at 191 and the right half starts at 211.
  const int g = GetTextWidth(&dc, 0, "國", FALSE);
  const int mid = c.left + (c.right - g - c.left) / 2;
  for (int i = 0; i < kRowCount; ++i) {
    const int y = c.top + i * h;
    const int a = m_fields[static_cast<size_t>(i)], b = m_fields[static_cast<size_t>(i + kRowCount)];
    // Cells are placed by the measured label, the value starting 5 pixels after it. The right
    // edges are held at or beyond the left ones, so a long label leaves an empty value cell.
    const int wa = GetTextWidth(&dc, 0, GetFieldLabel(a), FALSE), wb = GetTextWidth(&dc, 0, GetFieldLabel(b), FALSE);
    m_labels[i] = Rect(c.left, y, c.left + wa + 5, y + h);
    m_values[i] = Rect(c.left + wa + 5, y, std::max(mid, static_cast<int>(c.left) + wa + 5), y + h);
    const int x = mid + g;
    m_labels[i + kRowCount] = Rect(x, y, x + wb + 5, y + h);
    m_values[i + kRowCount] = Rect(x + wb + 5, y, std::max(static_cast<int>(c.right), x + wb + 5), y + h);
  }
}

void CTickOddQuoteWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised or empty window keeps its last layout.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

void CTickOddQuoteWnd::OnSymbolChanged() {
  // The title contains the symbol's name, and label widths place the values, so the cells must be
  // measured again before the repaint.
  RecalcLayout();
  Invalidate();
}

void CTickOddQuoteWnd::OnSettingsChanged() {
  RecalcLayout();
  Invalidate();
}

void CTickOddQuoteWnd::OnShowChanged(BOOL show) {
  if (show) RecalcLayout();
  Invalidate();
}

void CTickOddQuoteWnd::RedrawNow() {
  RecalcLayout();
  CTickChildWnd::RedrawNow();
}

void CTickOddQuoteWnd::Repaint() {
  if (!m_hWnd) return;
  // While the pane's splitter is dragged the repaint is put off: the pane is only marked as
  // needing a refresh.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickOddQuoteWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  if (!mine) return;
  CStockKey* key = GetStockKey();
  // The data is read by kind: for HALPS_SUNRISE it is the symbol text itself, for the others a
  // record holding the symbol. Mixing them up would read the wrong bytes. Other kinds skip this
  // and go straight to Repaint.
  if (key && kind >= 3 && kind <= 6 && data) {
    // A notice naming the symbol (or its second id) may change what the table shows.
    CString id, readId;
    key->GetID(id);
    key->GetReadID(readId);
    const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data)
                                            : reinterpret_cast<const HalpNotifyRecord*>(data)->Symbol());
    if (sym == id || (!readId.IsEmpty() && sym == readId)) Invalidate();
  }
  Repaint();
}

// The board-lot price goes to the trade pane on a double click, but hovering it keeps the cursor.
BOOL CTickOddQuoteWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  // Over field 48 the call goes past CTickChildWnd to CWnd, so the child window's own cursor
  // handling does not run there.
  if (HitTest(pt) == 48) return CWnd::OnSetCursor(wnd, hit, message);
  return CTickChildWnd::OnSetCursor(wnd, hit, message);
}

// The right and bottom edges lie outside a cell, so neighbouring cells do not both claim a point.
// 0 means no field was hit.
int CTickOddQuoteWnd::HitTest(POINT pt) const {
  for (const Hit& h : m_hits)
    if (pt.x >= h.rc.left && pt.x < h.rc.right && pt.y >= h.rc.top && pt.y < h.rc.bottom) return h.field;
  return 0;
}

// TRUE means the notice has filled the window and the caller must not draw the sections over it.
// FALSE covers both a symbol with something to show and a notice that cannot be drawn.
BOOL CTickOddQuoteWnd::DrawNoDataNotice(CDC* dc) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CTickModeData* md = GetTickModeData();
  if (!pane || !dc || !md || !m_hWnd || !m_pScheme) return FALSE;
  if (HasOddTime() && IsSubchartOffered()) return FALSE;
  // The strip's tabs may name this kind still: it paints again with the notice.
  pane->InvalidateTabStrip();
  RECT r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, m_pScheme->GetColor(kTqBack));
  // The notice names the kind the pane was asked for.
  const CString text = NoDataNoticeText();
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(kTqNeutral));
  dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  return TRUE;
}

void CTickOddQuoteWnd::OnDraw(CDC* dc) {
  // Painting rebuilds the hit list, so the old entries go first, and the column count stays 0
  // unless the book is really drawn.
  m_hits.clear();
  m_bookColumns = 0;
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  // An earlier layout may have given up, for example before the symbol had an odd-lot time, so an
  // empty table is tried again at paint time.
  if (Empty(m_table)) RecalcLayout();
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kTqBack));
    // The background is already filled here, so a pane that is not ready shows a plain window.
    if (!IsPaneReady() || DrawNoDataNotice(target)) return;
    DrawSections(target, Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1));
  });
}

void CTickOddQuoteWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kTqBack));
  if (IsPaneReady()) DrawSections(dc, Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1));
}

// The rectangle passed in is not used; positions come from the bands of RecalcLayout. The test for
// the odd-lot time also guarantees the key that the ratio and the book use without checking.
void CTickOddQuoteWnd::DrawSections(CDC* dc, const RECT&) {
  if (!dc || !HasOddTime() || !GetTickModeData()) return;
  DrawFieldTable(dc);
  DrawBuySellRatio(dc, m_ratio);
  DrawBook(dc, m_book);
}

void CTickOddQuoteWnd::DrawFieldTable(CDC* dc) {
  for (int i = 0; i < 2 * kRowCount; ++i) {
    const int f = m_fields[static_cast<size_t>(i)];
    if (f == 0 || Empty(m_labels[i])) continue;
    // A label that would run past the table is skipped together with its value.
    if (m_labels[i].bottom > m_table.bottom || m_labels[i].right > m_table.right + 1) continue;
    DrawFieldLabel(dc, m_labels[i], f);
    if (f != 2 && f != 6002) DrawFieldValue(dc, m_values[i], f);
  }
}

void CTickOddQuoteWnd::DrawFieldLabel(CDC* dc, const RECT& rc, int field) {
  const CString text = GetFieldLabel(field);
  if (text.IsEmpty()) return;
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kTqLabel));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  RECT r = rc;
  if (field == 2) {
    // The title runs over the empty cell beside it, the symbol's status badge right after it.
    r.right = m_table.right;
    dc->DrawText(text, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The badge starts where the title's text ends, held to the table's right edge, so a title cut
    // by the ellipsis leaves it no width.
    CRect badge(std::min(r.right, static_cast<LONG>(r.left + GetTextWidth(dc, 0, text, FALSE))), r.top, r.right,
                r.bottom);
    DrawSymbolMarkBadge(dc, &badge, GetStockKey(), m_pScheme);
  } else if ((field == 827 || field == 837) && BookSideArrow() != 0) {
    // The book's titles point the way of the odd-lot match, on the side facing the prices.
    const int side = BookSideArrow();
    const int w = std::min(static_cast<int>(r.right - r.left), GetTextWidth(dc, 1, "s", FALSE));
    const int x = field == 827 ? r.right - w : r.left;
    const int ah = std::max(1, static_cast<int>(r.bottom - r.top) - 4);
    DrawUpDownArrow(dc, side > 0, m_pScheme->GetColor(side > 0 ? kTqUp : kTqDown), x, r.top + 2, w, ah, ah);
    // The text gives up the arrow's width on the side where the arrow stands, so the two do not
    // overlap.
    RECT t = r;
    if (field == 827) t.right -= w;
    else t.left += w;
    dc->DrawText(text, &t, (field == 827 ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                               DT_NOPREFIX);
  } else if (field == 6002) {
    // The after-hours section's title stands in a frame.
    r.right = std::min(m_table.right, rc.left + GetTextWidth(dc, 0, text, FALSE) + 8);
    dc->Draw3dRect(&r, m_pScheme->GetColor(kFrameColor), m_pScheme->GetColor(kFrameColor));
    // The frame is 8 pixels wider than the text when there is room; taking 2 from each side still
    // leaves the text 4 to spare.
    RECT in = Rect(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1);
    dc->DrawText(text, &in, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  } else {
    dc->DrawText(text, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

void CTickOddQuoteWnd::DrawFieldValue(CDC* dc, RECT rc, int field) {
  // The full cell is recorded before the mark narrows it, so the mark belongs to the clickable
  // area too.
  m_hits.push_back(Hit{rc, field});
  const Cell c = GetFieldCell(field);
  if (rc.right <= rc.left) return;
  CFontRef* font = GetPaneFont(1, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(c.color));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (!c.mark.IsEmpty()) {
    // The mark in a cell of its own at the right end, the price moving left to make room.
    const bool arrow = c.mark == "^" || c.mark == "v", flat = c.mark == "=";
    const int w = arrow ? GetTextWidth(dc, 1, "s", FALSE) : flat ? GetTextWidth(dc, 0, "=", FALSE)
                                                                 : GetTextWidth(dc, 1, c.mark, FALSE);
    RECT m = Rect(std::max(rc.left, rc.right - w), rc.top, rc.right, rc.bottom);
    const COLORREF mc = m_pScheme->GetColor(c.markColor);
    if (arrow) {
      DrawUpDownArrow(dc, c.mark == "^", mc, m.left, m.top + 2, m.right - m.left, m.bottom - m.top - 4,
                      m.bottom - m.top - 4);
    } else if (flat) {
      DrawFlatMark(dc, mc, m.left, m.top, m.right - m.left, m.bottom - m.top);
    } else {
      dc->SetTextColor(mc);
      dc->DrawText(c.mark, &m, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // The text colour goes back to the value's own, because the number is drawn further down
      // with the same dc.
      dc->SetTextColor(m_pScheme->GetColor(c.color));
    }
    rc.right = m.left - 2;
  }
  if (c.triangle != 0) {
    // The change's triangle just left of the number, when the cell has room for it.
    const int side = std::max(4, GetFontHeight(dc, 0, FALSE, FALSE) * 2 / 3);
    // The extra "9" keeps a digit's space between triangle and number. In a cell from 0 to 100
    // with a measured width of 50 and a side of 10, the triangle starts at 40.
    const int numW = GetTextWidth(dc, 1, c.text + "9", FALSE);
    if (rc.right - rc.left >= side + GetTextWidth(dc, 1, "1", FALSE)) {
      const int x = std::max(static_cast<int>(rc.left), static_cast<int>(rc.right) - numW - side);
      const int y = rc.top + (rc.bottom - rc.top - side) / 2;
      FillTriangle(dc, Rect(x, y, x + side, y + side), m_pScheme->GetColor(c.color), c.triangle > 0);
    }
  }
  // The badge covers only the width of the text, held to the cell, and is filled before the number
  // is drawn, since it would cover it otherwise.
  if (c.back) {
    const int w = GetTextWidth(dc, 1, c.text, FALSE);
    RECT hl = Rect(std::max(rc.left, rc.right - w), rc.top, rc.right, rc.bottom);
    dc->FillSolidRect(&hl, m_pScheme->GetColor(c.back));
  }
  dc->DrawText(c.text, &rc, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

void CTickOddQuoteWnd::DrawBuySellRatio(CDC* dc, const RECT& band) {
  RECT client;
  GetClientRect(&client);
  if (Empty(band) || band.bottom > client.bottom) return;
  CStockKey* key = GetStockKey();
  CString left, right;
  RatioTexts(key->GetField(856), key->GetField(855), &left, &right);
  CFontRef* textFont = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const CString inner = Str(kStrTickQuoteInner), outer = Str(kStrTickQuoteOuter);
  // Both percentages get the width of the wider one plus one and a half digits, so the two ends of
  // the band are equally wide for their numbers.
  const int pw = std::max(GetTextWidth(dc, 1, left, FALSE), GetTextWidth(dc, 1, right, FALSE)) +
                 GetTextWidth(dc, 1, "0", FALSE) * 3 / 2;
  const int wIn = GetTextWidth(dc, 0, inner, FALSE), wOut = GetTextWidth(dc, 0, outer, FALSE);
  int x = band.left;
  // Draws one piece at x and moves x on. A piece that does not fit is not drawn and leaves x where
  // it was; the false result stops the pieces after it.
  auto put = [&](const CString& s, int w, CFontRef* f, int color, UINT align) {
    if (x + w > band.right) return false;
    CFontSelector fs(dc, f ? f->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(color));
    RECT r = Rect(x, band.top, x + w, band.bottom);
    dc->DrawText(s, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += w;
    return true;
  };
  if (!put(inner, wIn, textFont, kTqDown, DT_LEFT) || !put(left, pw, digit, kTqDown, DT_CENTER)) {
    dc->SetBkMode(oldMode);
    return;
  }
  const int rightPart = wOut + pw;
  const int room = band.right - x - rightPart;
  // The bar takes what the right-hand texts leave, but at least 30 pixels. With 80 left it is 80
  // and the texts just fit; with 10 left it is still 30, and the texts that no longer fit are
  // dropped.
  const int barW = room > 30 ? room : 30;
  if (x + barW <= band.right) {
    const long a = key->GetField(856), b = key->GetField(855);
    const double va = Missing(a) ? 0 : static_cast<double>(a), vb = Missing(b) ? 0 : static_cast<double>(b);
    RECT bar = Rect(x + 2, band.top + 3, x + barW - 2, band.bottom - 3);
    // With nothing to share the bar stays empty.
    if (!Empty(bar) && va + vb > 0) {
      // The bar is split in proportion: 30 against 90 over 100 pixels puts the split at 25. A
      // missing side counts as zero and leaves the whole bar to the other.
      const int split = bar.left + static_cast<int>((bar.right - bar.left) * va / (va + vb));
      RECT l = Rect(bar.left, bar.top, split, bar.bottom), r = Rect(split, bar.top, bar.right, bar.bottom);
      dc->FillSolidRect(&l, m_pScheme->GetColor(kTqDown));
      dc->FillSolidRect(&r, m_pScheme->GetColor(kTqUp));
    }
    x += barW;
  }
  put(outer, wOut, textFont, kTqUp, DT_LEFT) && put(right, pw, digit, kTqUp, DT_CENTER);
  dc->SetBkMode(oldMode);
}

void CTickOddQuoteWnd::DrawBook(CDC* dc, const RECT& band) {
  if (Empty(band)) return;
  CStockKey* key = GetStockKey();
  const int h = RowHeight(dc);
  // Measures the text GetFieldCell returns, the same one that is drawn, so signs, brackets and
  // "--" count in the column width.
  auto tw = [&](int f) { return GetTextWidth(dc, 1, GetFieldCell(f).text, FALSE); };
  const int paren = 2 * GetTextWidth(dc, 1, ")", FALSE);
  // The book is measured in the digit face, titles included; a title with the side's arrow
  // beside it needs one digit more.
  int narrow[4] = {};
  narrow[0] = tw(858) + paren;
  narrow[3] = tw(859) + paren;
  const int arrowW = BookSideArrow() != 0 ? GetTextWidth(dc, 1, "0", FALSE) : 0;
  narrow[1] = GetTextWidth(dc, 1, GetFieldLabel(827), FALSE) + arrowW;
  narrow[2] = GetTextWidth(dc, 1, GetFieldLabel(837), FALSE) + arrowW;
  long maxVol = 0;
  for (int k = 0; k < 5; ++k) {
    narrow[0] = std::max(narrow[0], tw(832 + k) + paren);
    narrow[3] = std::max(narrow[3], tw(842 + k) + paren);
    narrow[1] = std::max(narrow[1], tw(827 + k));
    narrow[2] = std::max(narrow[2], tw(837 + k));
    for (int f : {832 + k, 842 + k}) {
      const long v = key->GetField(f);
      if (!Missing(v)) maxVol = std::max(maxVol, v);
    }
  }
  // The wide form: a bar column beside each volume, twice the wider price column, giving way
  // pixel by pixel when the window is narrow. A stock's wide book keeps the narrow columns and
  // a digit's width between its prices.
  const int width = band.right - band.left;
  int wide[8] = {};
  if (key->GetSymbolType() == 1) {
    const int digit = GetTextWidth(dc, 1, "0", FALSE);
    wide[0] = narrow[0], wide[2] = narrow[1], wide[5] = narrow[2], wide[7] = narrow[3];
    wide[3] = wide[4] = digit;
  }
  for (int k = 0; k < 5; ++k) {
    wide[2] = std::max(wide[2], tw(827 + k));
    wide[5] = std::max(wide[5], tw(837 + k));
  }
  wide[1] = wide[6] = std::max(20, 2 * std::max(wide[2], wide[5]));
  int gap = 10;
  // Both bars lose a pixel per turn until the columns fit. If a width of 400 meets columns adding
  // up to 446, with bars of 120, 49 turns bring the sum to 348 and the bars to 71, and the gap
  // becomes 10.
  for (;;) {
    int sum = 0;
    for (int w : wide) sum += w;
    if (sum + 3 * gap + 20 < width) {
      gap = (width - sum - 20) / 3;
      break;
    }
    if (wide[1] <= 0 || wide[6] <= 0) {
      wide[1] = wide[6] = 0;
      break;
    }
    --wide[1];
    --wide[6];
  }
  // Bars squeezed below 20 pixels are given up for the narrow form. The maxVol test also keeps the
  // bar length below from dividing by zero.
  const bool useWide = wide[1] >= 20 && wide[6] >= 20 && maxVol > 0;
  int cols[8];
  int n;
  if (useWide) {
    std::copy(std::begin(wide), std::end(wide), cols);
    n = 8;
  } else {
    gap = 5;
    FitNarrowBook(width, &gap, narrow);
    std::copy(std::begin(narrow), std::end(narrow), cols);
    n = 4;
  }
  m_bookColumns = n;
  const int inset = GetTextWidth(dc, 1, ")", FALSE);
  int barH = 0;
  if (CFontRef* digit = GetPaneFont(1, FALSE)) {
    CFontSelector fs(dc, digit->GetFont());
    barH = static_cast<int>(digit->CalcTextSizeCached(dc, CString("8")).cy);
  }
  for (int r = 0; r < 6; ++r) {
    const int top = band.top + r * h, bottom = top + h;
    // Row 0 holds the headings and rows 1 to 5 the levels; the first row that does not fit, with
    // one pixel of tolerance, ends the book.
    if (bottom > band.bottom + 1) break;
    RECT cell[8];
    if (useWide) {
      Span spans[8];
      PlaceWideBook(band.left, cols, gap, spans);
      for (int c = 0; c < 8; ++c) cell[c] = Rect(spans[c].left, top, spans[c].right, bottom);
    } else {
      int x = band.left;
      for (int c = 0; c < n; ++c) {
        if (c > 0) x += gap;
        cell[c] = Rect(x, top, x + cols[c], bottom);
        x += cols[c];
      }
    }
    // Both forms share the drawing below through these indexes; only the position of the prices
    // and the last column differ.
    const int bidVol = 0, bidPrice = useWide ? 2 : 1, askPrice = useWide ? 5 : 2, askVol = n - 1;
    if (r == 0) {
      DrawFieldValue(dc, cell[bidVol], 858);
      DrawFieldLabel(dc, cell[bidPrice], 827);
      DrawFieldLabel(dc, cell[askPrice], 837);
      DrawFieldValue(dc, cell[askVol], 859);
      continue;
    }
    const int k = r - 1;
    RECT v0 = cell[bidVol], v1 = cell[askVol];
    // The bid volumes stop a bracket's width short of the edge, so their last digits stand under
    // those of the bracketed heading.
    v0.right -= inset;
    v1.left += inset;
    DrawFieldValue(dc, v0, 832 + k);
    DrawFieldValue(dc, cell[bidPrice], 827 + k);
    DrawFieldValue(dc, cell[askPrice], 837 + k);
    DrawFieldValue(dc, v1, 842 + k);
    if (!useWide) continue;
    for (int side = 0; side < 2; ++side) {
      RECT b = cell[side == 0 ? 1 : 6];
      // The bar is as tall as a digit and stands on the bottom of the row, or fills the row if
      // that is lower.
      b.top = std::max(static_cast<int>(b.top), static_cast<int>(b.bottom) - barH);
      const long v = key->GetField(side == 0 ? 832 + k : 842 + k);
      if (Missing(v) || v <= 0) continue;
      // Lengths are relative to the largest volume on either side: 50 against a largest of 200 in
      // an 80-pixel column gives 20 pixels. Multiplying before dividing keeps the fraction from
      // being cut to zero.
      const int len = static_cast<int>(std::min(v, maxVol) * (b.right - b.left) / maxVol);
      // Bid bars grow from the price leftwards, ask bars rightwards.
      RECT fill = side == 0 ? Rect(b.right - len, b.top, b.right, b.bottom) : Rect(b.left, b.top, b.left + len, b.bottom);
      dc->FillSolidRect(&fill, m_pScheme->GetColor(side == 0 ? 307 : 308));
    }
  }
}
