/*
 * Collects a stock's figures into a fixed list of text rows and draws them as a scrollable
 * two-column table. BuildRows reads the key and fills m_rows and m_rowField; painting reads these
 * through GetRowText and never rebuilds them, so a change of symbol or a relevant notification
 * must call BuildRows before it invalidates. OnSize works out m_nVisible, OnVScroll moves
 * m_nFirst, and DrawRows shows the rows between them. RedrawNow forces one paint of "--" through
 * m_nRedrawAll, which OnDraw clears.
 */
#include "miratholm/tick/hk/CTickQuoteHKModule_1Wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/LargeNumber.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"
#include "miratholm/common/text/DateUtil.h"

IMPLEMENT_DYNCREATE(CTickQuoteHKModule_1Wnd, CTickNoToolChildWnd)

BEGIN_MESSAGE_MAP(CTickQuoteHKModule_1Wnd, CTickNoToolChildWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// The inner cast to int makes this -2147483648 whatever the width of long; converting the unsigned
// constant directly would give a positive number where long has 64 bits, and no comparison would
// match.
constexpr long kMissing = static_cast<long>(static_cast<int>(0x80000000));
constexpr int kScrollId = 9687, kBar = 16;
// The daily history the averages are taken from: one dated item a day, its first text the close.
constexpr int kDailyHistory = 16;
constexpr UINT kStrShares = 42151;
// The yield's units: a yield of at least one percent is shown as the quote gives it with a
// percent sign, a smaller one in parts per million.
constexpr UINT kStrPercent = 39101, kStrPerMillion = 39103;

// A symbol-table text of the symbol in the Hong Kong market; empty when the table has none.
CString HKTableText(int item, const CString& symbol) {
  CString out;
  // Without the shared stock manager a temporary table manager answers the same lookup.
  if (g_pStockMgr) g_pStockMgr->LookUpSymbolGetString(item, symbol, "HK", out);
  else CSymbolTableMgr().LookUpSymbolGetString(item, symbol, "HK", out);
  return out;
}

// The quote field a row reads, 0 for a computed row. Fields 188 and 189 (the 52-week high and low) are read as the
// server's information on the stock.
constexpr int kRowField[CTickQuoteHKModule_1Wnd::kRows] = {48, 78, 79, 7, 8, 9, 6, 52, 0, 0, 77,
                                                          0, 0,  0,  SF_YEARHIGH, SF_YEARLOW, 130, 0, 0, SF_BOARDLOT, 0, 0};
// The index into kRowField is the row number itself. The case labels in BuildRows, the special
// rows in DrawRows and the label strings from kLabelBase on all count the same way, so moving a
// row means changing them together.
bool IsServerInfoRow(int r) { return kRowField[r] == SF_YEARHIGH || kRowField[r] == SF_YEARLOW; }
// Whether a row is a plain quote field, whose read gives the row's value (and that of the
// computed rows below it). The server's information rows carry the value of the row above them.
bool IsPlainRow(int r) { return kRowField[r] != 0 && !IsServerInfoRow(r); }

CString Number(double v, const char* fmt) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), fmt, v);
  return CString(buf);
}

}  // namespace

CString CTickQuoteHKModule_1Wnd::DayAverage(CStockKey* key, int n) {
  if (!key || n <= 0) return "--";
  key->UpdateDBData(kDailyHistory, "");
  const int count = key->GetDBItemCount(kDailyHistory, "");
  CString last;
  const long raw = key->GetFieldString(48, last);
  // A missing price becomes 0, which keeps today out of the average below.
  const double p = raw == kMissing ? 0 : std::atof(last);
  // Until the history holds the trade date, today counts with its latest price.
  const bool today = count > 0 && key->GetDBItemDateAt(kDailyHistory, count - 1, "") != LocalDateOfTime(key->GetField(3)) && p != 0;
  // For n = 10 and 30 stored days, a last item dated before the trade date and a price of 12.5
  // give need = 9: the sum starts at 12.5 and adds items 21 to 29. If the last item is already the
  // trade date's, need is 10 and items 20 to 29 are added. Either way n prices are summed, as the
  // division by n requires.
  const int need = today ? n - 1 : n;
  if (count < need) return "--";
  double sum = today ? p : 0;
  for (int i = count - need; i < count; ++i) {
    CStringArray* item = key->GetDBItemStringArrayAt(kDailyHistory, i, "");
    // One day without a close voids the whole average, since the sum would otherwise be divided by
    // too many days.
    if (!item || item->GetSize() < 1) return "--";
    sum += std::atof(item->GetAt(0));
  }
  return Number(sum / n, "%.3f");
}

BOOL CTickQuoteHKModule_1Wnd::BuildRows() {
  CStockKey* key = GetStockKey();
  // Stays FALSE until the last row is written, so with no key GetRowText answers "--" and 0
  // instead of the previous symbol's figures.
  m_bBuilt = FALSE;
  if (!key) return FALSE;
  int lastValue = 0, lastField = 0;
  for (int r = 0; r < kRows; ++r) {
    CString text = "--";
    // Starts from the value of the last plain row, which computed and server rows keep. Rows 8 and
    // 9 thus carry the value of field 52 from row 7, and rows 11 to 15 that of field 77 from row
    // 10; m_rowField records the matching field so that DrawRows can colour the pair consistently.
    int value = lastValue;
    const int field = kRowField[r];
    if (IsServerInfoRow(r)) {
      key->GetServerStockInfoString(field, text);
    } else if (field) {
      const int read = static_cast<int>(key->GetFieldString(field, text, field == 78 ? 1 : 0));
      if (IsPlainRow(r)) value = read;
      // Replaces the text just read with one formatted from the raw value.
      if (field == 52) FormatStockFieldValue(key, &text, value, 52, nullptr, 0);
      if (field == SF_BOARDLOT) {
        CString unit;
        unit.LoadString(kStrShares);
        text += unit;
      }
    } else {
      switch (r) {
        case 8: {
          double v = 0;
          // A failed read or a value that is not positive leaves the "--" set at the top of the
          // loop.
          if (key->GetStockValue(v) && v > 0) FormatLargeNumber(v, &text, FALSE);
          break;
        }
        case 9: {
          const int n = key->GetTickCurrentIndex(1);
          if (n < 0) {
            text = "--";
          } else {
            text.Format("%d", n);
          }
          break;
        }
        case 11: text = DayAverage(key, 10); break;
        case 12: text = DayAverage(key, 20); break;
        case 13: {
          CString t;
          // Leaves the "--" in place. Otherwise "3.25" becomes 3.25 with the percent unit, while
          // "0.42" becomes 0.42 * 10000 = 4200.0 with the per-million unit.
          if (key->GetFieldString(132, t) == kMissing) break;
          const double v = std::atof(t);
          CString unit;
          if (v >= 1) {
            unit.LoadString(kStrPercent);
            text.Format("%s%s", t.GetString(), unit.GetString());
          } else {
            unit.LoadString(kStrPerMillion);
            text.Format("%.1f%s", v * 10000, unit.GetString());
          }
          break;
        }
        case 18: {
          CString id;
          key->GetID(id);
          const CString sector = HKTableText(STF_SECTOR, id);
          const CString industry = HKTableText(STF_INDUSTRY, id);
          // Both names are needed; with just one of them the row stays "--".
          if (!sector.IsEmpty() && !industry.IsEmpty()) text.Format("%s%s%s", sector.GetString(), " ", industry.GetString());
          break;
        }
        case 17: {
          // The price over the field-130 figure, both as the quote shows them.
          auto number = [&](int f) {
            CString t;
            const long v = key->GetFieldString(f, t);
            return v == kMissing || v == 0 ? 0.0 : std::atof(t);
          };
          double p = number(48);
          // Field 6 stands in when field 48 has no price. A price of 12.5 over a figure of 0.8
          // gives "15.625"; a zero or missing figure leaves "--", which also avoids a division by
          // zero.
          if (p == 0) p = number(6);
          const double eps = number(130);
          if (p != 0 && eps != 0) text = Number(p / eps, "%.3f");
          break;
        }
        case 20: {
          CString c;
          if (key->GetCurrency(c) && !c.IsEmpty()) text = c;
          break;
        }
        case 21: {
          const int d = key->GetDecimalPt();
          // Prices are whole numbers with d implied decimals, so the step is scaled back by 10 to
          // the power d: with d = 3 a step of 20 reads "0.020". The two sides are worked out
          // separately, so one without a price gives a text such as "0.020/--".
          double scale = 1;
          for (int i = 0; i < d; ++i) scale *= 10;
          auto step = [&](int f) {
            const long p = key->GetField(f);
            return p == 0 || p == kMissing ? CString("--") : Number(key->FindSpread(static_cast<int>(p)) / scale, "%.3f");
          };
          text = step(49) + "/" + step(50);
          break;
        }
        default: break;
      }
    }
    if (IsPlainRow(r)) {
      lastValue = value;
      lastField = field;
    }
    m_rowField[static_cast<size_t>(r)] = lastField;
    Row& row = m_rows[static_cast<size_t>(r)];
    // strncpy may fill all but the last byte without adding a terminator; the zero set here in
    // that last byte ends a text that had to be cut.
    std::memset(row.text, 0, sizeof(row.text));
    std::strncpy(row.text, text.GetString(), sizeof(row.text) - 1);
    row.value = value;
  }
  m_bBuilt = TRUE;
  return TRUE;
}

int CTickQuoteHKModule_1Wnd::GetRowText(int row, CString& text) const {
  if (row < 0 || row >= kRows || !m_bBuilt) {
    text = "--";
    return 0;
  }
  text = m_rows[static_cast<size_t>(row)].text;
  return m_rows[static_cast<size_t>(row)].value;
}

void CTickQuoteHKModule_1Wnd::OnSymbolChanged() {
  if (CStockKey* key = GetStockKey()) key->UpdateDBData(kDailyHistory, "");
  BuildRows();
  if (m_hWnd) Invalidate();
}

void CTickQuoteHKModule_1Wnd::RedrawNow() {
  // Must be set before UpdateWindow, which paints at once. The rows themselves are rebuilt with
  // their real texts and only the drawing replaces them with "--", so the next ordinary paint
  // shows the figures without another BuildRows.
  m_nRedrawAll = 1;
  OnSymbolChanged();
  if (m_hWnd) UpdateWindow();
}

BOOL CTickQuoteHKModule_1Wnd::NotifyRebuilds(CStockKey* key, WPARAM kind, LPARAM data, BOOL mine) {
  if (!key) return FALSE;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  // Returns FALSE for null data, so the cases that read rec call it first. The kinds decided by
  // mine alone do not touch data.
  auto concerns = [&] { return NotifyConcerns(key, data) != FALSE; };
  switch (kind) {
    case HALPS_EXCHCHANGE: case HALPS_EXCHSYMBOLCHANGE: case 34: case 8: return mine;
    case HALPS_SUNRISE: return concerns();
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      if (!concerns()) return FALSE;
      // Every deal moves the quote values; an update of other series alone leaves them.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      // A record that lists no series counts as a deal, as it does in the ratio module.
      if (n == 0) return TRUE;
      for (int i = 0; i < n; ++i)
        if (rec->GetInt16(24 + 2 * i) == HALP_SERIES_TICK) return TRUE;
      return FALSE;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: return concerns() && rec->GetInt16(20) == HALP_SERIES_TICK;
    default: return FALSE;
  }
}

void CTickQuoteHKModule_1Wnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!NotifyRebuilds(key, kind, data, mine)) return;
  BuildRows();
  if (m_hWnd) Invalidate();
}

int CTickQuoteHKModule_1Wnd::RowHeight(CDC* dc) {
  // Used for both the count of visible rows in OnSize and the row spacing in DrawRows; the two
  // must agree or rows would be cut off or left out.
  return std::max(GetFontHeight(dc, 0, FALSE, FALSE), GetFontHeight(dc, 1, FALSE, FALSE)) + 1;
}

void CTickQuoteHKModule_1Wnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  CClientDC dc(this);
  const int h = RowHeight(&dc);
  // A height of 1 or less means that no font height was available, and dividing by it would give a
  // meaningless row count.
  if (h <= 1) return;
  // The 3 is the gap above the first row. A height of 200 with rows of 16 gives 197 / 16 = 12
  // visible rows; the clamp covers windows too low for one row and those with room to spare.
  m_nVisible = std::clamp((cy - 3) / h, 0, static_cast<int>(kRows));
  const bool need = GetTickModeData() && !IsFrameInFullScreenMode2(this) && m_nVisible < kRows;
  if (need) {
    if (!m_scroll.m_hWnd)
      m_scroll.Create(nullptr, "", 0x50000301, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                      m_pScheme ? m_pScheme->GetStyle() : 0);
    if (m_scroll.m_hWnd) {
      m_scroll.MoveWindow(cx - kBar, 1, kBar, std::max(0, cy - 2));
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
      // With nMax = 21 and a page of 12 the furthest position is 21 - 12 + 1 = 10, the same as
      // kRows - v in OnVScroll for 22 rows. SIF_DISABLENOSCROLL disables a bar that is not needed
      // instead of removing it.
      si.nMax = kRows - 1;
      si.nPage = static_cast<UINT>(m_nVisible);
      si.nPos = m_nFirst;
      m_scroll.SetScrollInfo(&si, TRUE);
      m_scroll.ShowWindow(SW_SHOWNA);
    }
  } else {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    // With the bar hidden nothing could scroll back up, so the list returns to its first row.
    m_nFirst = 0;
  }
}

void CTickQuoteHKModule_1Wnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int f = m_nFirst, v = m_nVisible;
  int p = f;
  switch (code) {
    case SB_LINEUP: p = f - 1; break;
    // The last step lands exactly on the end. With 22 rows and 12 visible, first row 8 moves to 9,
    // since 20 <= 20; 9 moves to 22 - 12 = 10, and 10 stays. SB_PAGEDOWN stops in the same way:
    // with 5 visible the first row goes 0, 5, 10, 15 and then 17.
    case SB_LINEDOWN: p = f + v <= kRows - 2 ? f + 1 : kRows - v; break;
    case SB_PAGEUP: p = std::max(f - v, 0); break;
    case SB_PAGEDOWN: p = f + 2 * v - 1 <= kRows - 2 ? f + v : kRows - v; break;
    case SB_THUMBPOSITION: p = static_cast<int>(pos); break;
    // Thumb tracking ends here too, so the rows do not move until the thumb is released.
    default: return;
  }
  // Line up at row 0 gives -1 and is held at 0, where the thumb already stands. A result of kRows,
  // possible when no row is visible, changes nothing.
  if (p < 0) {
    m_nFirst = 0;
  } else if (p < kRows) {
    m_nFirst = p;
    if (m_scroll.m_hWnd) m_scroll.SetScrollPos(p, TRUE);
  }
  Invalidate();
}

void CTickQuoteHKModule_1Wnd::DrawRows(CDC* dc) {
  CStockKey* key = GetStockKey();
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!key || !text || !digit || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  const bool bar = m_scroll.m_hWnd && m_scroll.IsWindowVisible();
  // With the bar shown the right margin is its width of 16 plus the usual 3. The two max calls
  // below keep a very small window from producing an inverted rectangle.
  RECT c{client.left + 3, client.top + 3, client.right - (bar ? 19 : 3), client.bottom - 6};
  c.right = std::max(c.right, c.left);
  c.bottom = std::max(c.bottom, c.top);
  dc->FillSolidRect(&c, m_pScheme->GetColor(20));
  const int h = RowHeight(dc);
  int labelWidth = 0, valueWidth = 0;
  CString labels[kRows];
  // Measures the whole list, including rows scrolled out of view, so the column widths stay the
  // same while scrolling.
  for (int r = 0; r < kRows; ++r) {
    labels[r].LoadString(kLabelBase + r);
    labelWidth = std::max(labelWidth, GetTextWidth(dc, 0, labels[r], FALSE));
    CString v;
    GetRowText(r, v);
    valueWidth = std::max(valueWidth, GetTextWidth(dc, 1, v, FALSE));
  }
  dc->SetBkMode(TRANSPARENT);
  const long ref = key->GetField(6);
  int mode = 0;
  for (int r = m_nFirst, y = c.top; r < std::min<int>(kRows, m_nFirst + m_nVisible); ++r, y += h) {
    RECT lr{c.left, y, std::min<int>(c.right, c.left + labelWidth), y + h};
    {
      CFontSelector f(dc, text->GetFont());
      dc->SetTextColor(m_pScheme->GetColor(21));
      dc->DrawText(labels[r], &lr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    CString v;
    const int value = GetRowText(r, v);
    if (m_nRedrawAll) v = "--";
    // The shared quote-value rule, for the field whose value the row carries.
    COLORREF colour = GetFieldColor(this, dc, m_pScheme, key, m_rowField[static_cast<size_t>(r)], value, &mode, v);
    // An average takes its colour from the reference price in field 6 rather than from the carried
    // row value: 12.345 against 12.300 gets colour 28, a lower one 29, and an equal one keeps the
    // shared colour.
    if ((r == 11 || r == 12) && v != "--") {
      CString refText;
      if (ref != kMissing && key->GetPriceString(static_cast<int>(ref), refText) && refText != "--") {
        const double avg = std::atof(v), rv = std::atof(refText);
        if (avg != rv) colour = m_pScheme->GetColor(avg > rv ? 28 : 29);
      }
    }
    RECT vr{std::max<int>(lr.right, c.right - valueWidth), y, c.right, y + h};
    CFontSelector f(dc, digit->GetFont());
    dc->SetTextColor(colour);
    if (r == 1 && value != 0 && static_cast<long>(value) != kMissing && !m_nRedrawAll) {
      // The triangle is as many pixels wide as the settings' font has points.
      CTickModeData* md = GetTickModeData();
      const int s = md ? md->GetFontSize() : 20;
      const int tw = GetTextWidth(dc, 1, v, FALSE);
      // Places the triangle directly left of the right-aligned text. With c.right 180, a text 40
      // wide and s = 12, left is 128, the triangle takes 128 to 140 and the text keeps 140 to 180.
      // The max holds it inside the value column, and if it would still pass c.right it is left
      // out.
      const int left = tw > c.right ? static_cast<int>(vr.left) : std::max<int>(vr.left, c.right - tw - s);
      if (left + s <= c.right) {
        RECT tri{left, y + (h - s) / 2, left + s, y + (h - s) / 2 + s};
        FillTriangle(dc, tri, colour, value > 0);
        vr.left = left + s;
      }
    }
    dc->DrawText(v, &vr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
}

void CTickQuoteHKModule_1Wnd::OnDraw(CDC* dc) {
  // Before the pane is ready nothing reaches the window; the "--" paint is over either way.
  if (dc && m_pScheme && IsPaneReady()) {
    RECT client;
    GetClientRect(&client);
    PaintThroughMemDC(dc, PaintBox(dc), [&](CDC* target) {
      target->FillSolidRect(&client, m_pScheme->GetColor(20));
      DrawRows(target);
      DrawOpenFrame(target, client);
    });
  }
  m_nRedrawAll = 0;
}

void CTickQuoteHKModule_1Wnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme || !IsPaneReady()) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  DrawRows(dc);
  DrawOpenFrame(dc, client);
  if (m_scroll.m_hWnd && m_scroll.IsWindowVisible()) {
    const POINT org = dc->GetViewportOrg();
    // The viewport origin is in device units while the client rectangle is in window pixels, hence
    // the scale: with an origin at 100, scale 4 and a client 200 wide, the bar starts at 100 + 4 *
    // 184 = 836. The origin is put back afterwards so that the caller's later drawing is not
    // shifted.
    dc->SetViewportOrg(org.x + scale * (client.right - kBar), org.y + scale * client.top);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(org.x, org.y);
  }
}

void CTickQuoteHKModule_1Wnd::OnColorSchemeChanged() {
  // A bar not yet created needs no update, since OnSize passes the current scheme's style when it
  // creates one.
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  Invalidate();
}
