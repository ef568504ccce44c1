/*
 * Reads a list of symbols related to the current stock key, subscribes to the quotes of the rows
 * around the view and shows them in a child grid fed by a quote cache. m_symbols holds the rows as
 * loaded and m_order maps a view row to a position in it; cache entries use those same positions.
 * Build sets a list up in a fixed order: symbols, order, subscription, cache, sort, layout. Quote
 * notices then update single entries, while changes to the list itself lead to Rebuild. Two timers
 * put off column widening and the resubscription after scrolling. The two derived classes supply
 * the columns and the symbols.
 */
#include "miratholm/tick/rank/CTickSymbolListWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quotepane/CBulkProgressDlg.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "miratholm/tick/rank/RankSymbolMenu.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/resstrings.h"

namespace {
constexpr int kHandOverLayout = 6;  // the Hong Kong layout
constexpr int kBar = 16;
constexpr UINT_PTR kWidthTimer = 1, kResubscribeTimer = 11;
constexpr UINT kMsgStockMgrNotice = 0x46E;
constexpr WPARAM kNoticeDisplay = 3;
constexpr int kNoticeWidths = 18, kNoticeRepaint1 = 28, kNoticeRepaint2 = 29;
}  // namespace

// Chooses the rows [start, end) to subscribe from top row t, n visible rows and N rows in all: a
// page before the view and two pages from its top. With t 30, n 10 and N 100 that is 20 to 50; at
// t 0 it is 0 to 30.
void TickListQuoteWindow(int t, int n, int N, int* start, int* end) {
  int s = 0;
  // When the view reaches the list's end there is nothing to fetch below, so the window starts two
  // pages back instead: t 95, n 10, N 100 gives 75 to 100.
  if (t > 0 && t - n >= 0) s = t + n < N ? t - n : std::max(t - 2 * n, 0);
  int e;
  // With fewer than seven visible rows, or no window yet, three pages would be under 20 rows, so
  // 20 are taken from the start as far as the list has them.
  if (n > 0 && 3 * n >= 20) e = t + 2 * n >= N ? N : (s > 0 ? t + 2 * n : 3 * n);
  else e = N >= 20 ? std::min(N, s + 20) : N;
  *start = std::clamp(s, 0, N);
  *end = std::clamp(e, *start, N);
}

// Reads back the number a cell shows, so that sorting follows the display. Text without a leading
// number, such as "--", gives FALSE; what follows the number is ignored unless it is one of the
// two unit words.
BOOL TickListShownValue(const CString& text, double* value) {
  const char* s = text.GetString();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // strtod accepts "inf" and "nan" and returns infinity on overflow; a NaN would break the
  // ordering in TickListSortOrder, so these count as no value.
  if (!end || end == s || !std::isfinite(v)) return FALSE;
  double scale = 1;
  const std::string_view rest(end);
  for (auto [id, factor] : {std::pair<UINT, double>{41461, 1e4}, {41463, 1e8}}) {
    std::string_view word;
    // The unit word must follow the number directly: 1.5 followed by string 41461 gives 15000,
    // followed by string 41463 it gives 150000000.
    if (FindResourceString(id, &word) && !word.empty() && rest.substr(0, word.size()) == word) scale = factor;
  }
  if (value) *value = v * scale;
  return TRUE;
}

// Returns for each view row an index into keys. A positive dir puts the greatest value first, a
// negative one the smallest: keys 5, missing, 9 give 2, 0, 1 for dir 1 and 1, 0, 2 for dir -1, so
// missing values come last or first.
std::vector<int> TickListSortOrder(const std::vector<TickListSortKey>& keys, const std::vector<std::string>& symbols,
                                   bool byText, int dir) {
  std::vector<int> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (dir == 0 || keys.size() != symbols.size()) return order;
  // A strict weak order: a missing value below every value, equal keys by symbol.
  auto compare = [&](const TickListSortKey& x, const TickListSortKey& y) {
    if (x.has != y.has) return x.has ? 1 : -1;
    if (!x.has) return 0;
    if (byText) {
      const int c = x.text.Compare(y.text);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return x.value < y.value ? -1 : x.value > y.value ? 1 : 0;
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = compare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
    if (c != 0) return dir > 0 ? c > 0 : c < 0;
    // Ties go by symbol in both directions, which keeps rows with equal values from changing
    // places when the list is sorted again.
    return symbols[static_cast<size_t>(a)] < symbols[static_cast<size_t>(b)];
  });
  return order;
}

IMPLEMENT_DYNAMIC(CTickSymbolListWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickSymbolListWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_BULK_PROGRESS_DONE, OnFillDone)
  ON_MESSAGE(kMsgStockMgrNotice, OnStockMgrNotice)
END_MESSAGE_MAP()

CTickSymbolListWnd::CTickSymbolListWnd() : m_pool(0) {}

CTickSymbolListWnd::~CTickSymbolListWnd() {
  // The running fill is stopped and the grid detached from the cache before the members they use
  // go away. The progress dialog is owned here and stays null unless a long fill showed it.
  AbortFill();
  delete m_progress;
  m_grid.SetQuoteCache(nullptr, m_listKind, FALSE);
  if (m_cache) m_cache->Clear();
  m_pool.ClearPoolStockKey();
}

void CTickSymbolListWnd::AbortFill() {
  if (m_fill) HalpBackProcAbort(m_fill);
  // With m_fill at 0, OnBulkFill drops records of the stopped fill that still arrive.
  m_fill = 0;
}

// The scroll bar starts hidden and without a size; Layout places and shows it. Returning -1 makes
// the creation of the window fail.
int CTickSymbolListWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  if (!m_vbar.Create(nullptr, "", WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, m_scrollId, nullptr,
                     m_pScheme ? m_pScheme->GetStyle() : 0))
    return -1;
  if (!m_grid.CreateGrid(this)) return -1;
  // Every 3 seconds a tick; every third one looks at the widths.
  SetTimer(kWidthTimer, 3000, nullptr);
  return 0;
}

// The order of the steps matters: Subscribe and Sort go through m_order, Sort needs the new cache,
// and Layout measures the cells of the rows in their final order. A top beyond the list's end is
// allowed, since Layout clamps it.
void CTickSymbolListWnd::Build(int top) {
  m_symbols.clear();
  if (CStockKey* key = GetStockKey()) m_symbols = LoadSymbols(key);
  m_order.resize(m_symbols.size());
  for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = static_cast<int>(i);
  m_top = std::max(top, 0);
  m_sel = 0;
  m_all = false;
  DropAlertIcons();
  Subscribe(false);
  RebuildQuoteCache();
  Sort();
  Layout();
}

// Subscribes to the rows' symbols as one comma-separated text in view order. With all set the
// whole list is taken, which a sorted list needs because any row can move into view.
void CTickSymbolListWnd::Subscribe(bool all) {
  const int n = static_cast<int>(m_order.size());
  int s = 0, e = n;
  if (!all) TickListQuoteWindow(m_top, VisibleRows(), n, &s, &e);
  std::string text;
  for (int p = s; p < e; ++p) text += (text.empty() ? "" : ",") + m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])];
  // An unchanged text with a live subscription needs no new request, so calls that move the view
  // within the same window cost nothing.
  if (text == m_subscription && m_list) return;
  m_subscription = text;
  // An existing subscription is changed in place, even to an empty text; a first one is made only
  // when there is something to ask for.
  if (m_list) m_pool.UpdateQuoteListWithData(m_list, text.c_str(), TRUE, FALSE);
  else if (!text.empty()) m_list = m_pool.AddQuoteListWithData(text.c_str(), TRUE, TRUE, TRUE);
}

std::vector<std::string> CTickSymbolListWnd::GetShownSymbols() const {
  std::vector<std::string> out;
  for (int i : m_order) out.push_back(m_symbols[static_cast<size_t>(i)]);
  return out;
}

// Gives the text a cell shows, which is also what Layout measures and what some sort keys are read
// from. Without a stock key the name cell falls back to the symbol itself and the others to "--".
CString CTickSymbolListWnd::CellText(const std::string& symbol, int field) {
  CStockKey* k = Key(symbol);
  if (!k) return field == 2 ? CString(symbol.c_str()) : CString("--");
  if (field == 121) {
    const int t = k->GetSymbolType();
    CString s;
    s.LoadString(t == 6 ? 40410 : t == 9 ? 40411 : 40409);
    return s;
  }
  if (field == 2) {
    CString name;
    k->GetName(name);
    return name;
  }
  // The quote fields show their cache cells' texts, as the grid paints them.
  if (const int i = IndexOf(symbol); m_cache && i >= 0 && m_cache->LookupColumn(field) >= 0) {
    CString text;
    if (m_cache->GetCellText(i, field, &text) != CDerivedQuoteItem::kNoValue) return text;
  }
  // Reached without a cache, for a field the cache has no column for, or for a cell it holds no
  // value for.
  return TickQuoteFieldCell(k, field).text;
}

TickListSortKey CTickSymbolListWnd::SortKey(const std::string& symbol, int field) {
  TickListSortKey key;
  if (field == 2) {
    key.has = true;
    key.text = CellText(symbol, field);
    return key;
  }
  CStockKey* k = Key(symbol);
  if (!k) return key;
  if (field == 121) {
    const int t = k->GetSymbolType();
    key.has = true;
    // The three kinds sort by these ranks, which match the three labels CellText picks for field
    // 121, and not by the label texts.
    key.value = t == 6 ? 1 : t == 9 ? 2 : 0;
    return key;
  }
  if ((field == 51 || field == 52) && k->GetSymbolType() == 12) {
    // An emerging-board volume counts its odd shares too: lots plus the shares over the lot
    // size; no value when any part is missing.
    const long lots = k->GetField(field), odd = k->GetField(field == 51 ? 229 : 1001);
    const int base = GetPriceBase(k);
    // base is the divisor below, so zero counts as missing too. With 3 lots, 250 odd shares and a
    // lot size of 1000 the value is (3000 + 250) / 1000 = 3.25.
    key.has = lots != kNoValue && odd != kNoValue && base != 0 && base != kNoValue;
    key.value = key.has ? (static_cast<double>(lots) * base + static_cast<double>(odd)) / base : 0;
    return key;
  }
  if (field == 48 || field == 78 || field == 158) {
    double v = 0;
    // These fields sort by the number in their shown text, unit word included, so a cell showing
    // "--" has no value.
    key.has = TickListShownValue(CellText(symbol, field), &v);
    key.value = v;
    return key;
  }
  // The other fields sort by their cache cells' values; a cell that shows no data has none.
  const int index = IndexOf(symbol);
  if (!m_cache || index < 0) return key;
  CString text;
  const int v = m_cache->GetCellText(index, field, &text);
  key.has = v != CDerivedQuoteItem::kNoValue && !text.IsEmpty() && text != "--";
  key.value = key.has ? static_cast<double>(v) : 0;
  return key;
}

void CTickSymbolListWnd::Sort() {
  // Every entry takes its key's values first: the rows out of view get no notices of their own.
  if (m_grid.GetSortColumn() >= 0 && m_grid.GetSortState() != 0)
    for (int i = 0; i < static_cast<int>(m_symbols.size()); ++i) UpdateEntry(i);
  // Runs without an active sort column as well, so that after ClearSort the grid is brought up to
  // date with the cleared state.
  m_grid.Resort();
}

// Column -1 and state 0 are what Sort tests for, so a Sort after this skips updating the entries.
void CTickSymbolListWnd::ClearSort() {
  m_grid.ClearSortStates();
  m_grid.SetSortState(-1, 0);
}

// Adds a field's margin to its text width. With text 40 and digit 7, field 48 gives 54 and field
// 79 gives 40 + 56 / 10 = 45; field 47 takes the clock width whatever the text, and a field not
// named here gives 0.
int TickListFieldWidth(int field, int text, int digit, int clock, bool alerts) {
  switch (field) {
    case 2: return text + (alerts ? 5 : 1) * digit;
    case 47: return clock;
    case 48: case 78: return text + 2 * digit;
    case 51: case 52: case 121: return text + digit;
    case 79: return text + digit * 8 / 10;
    default: return 0;
  }
}

// Sorts at once with the data at hand, then, on the first sort of a list, asks for the data of the
// remaining rows and leaves the final sort to OnBulkFill.
void CTickSymbolListWnd::SortByColumn(int column) {
  AbortFill();
  for (int i = 0; i < static_cast<int>(m_symbols.size()); ++i) UpdateEntry(i);
  // The grid advances the column's state, keeps it in the pane's settings and sorts the rows
  // with what they hold.
  m_grid.SortByHeader(column);
  // Every row needs its data before it can be placed: a bulk fill of the rows not yet held, and
  // the rows sorted again when it is done.
  if (GetSortDirection() != 0 && !m_all) {
    std::string all;
    for (const std::string& id : m_symbols) all += (all.empty() ? "" : ",") + id;
    // Set before the request, so further header clicks on this list do not start another fill;
    // Build resets it.
    m_all = true;
    Subscribe(true);
    // m_fill is filled in by the call. With an id the rest follows from OnBulkFill; without one no
    // record will be accepted, so the sort is done here.
    if (!all.empty() && HalpBackProcAllItems(all.c_str(), &m_fill) && m_fill) return;
    m_fill = 0;
    Sort();
  }
  InvalidateList();
}

// The record holds four 32-bit numbers: the total at offset 0, the rows done at 4, the fill's id
// at 8 and a finished flag at 12. Records of another fill, or arriving when none runs, are
// ignored.
void CTickSymbolListWnd::OnBulkFill(const void* record) {
  const auto* r = static_cast<const HalpNotifyRecord*>(record);
  if (!r || !m_fill || r->GetInt32(8) != m_fill) return;
  const int total = r->GetInt32(0), done = r->GetInt32(4);
  const bool finished = r->GetInt32(12) != 0;
  if (!finished) {
    // A long list shows its progress; the further steps arrive while the dialog runs.
    if (total > 99 && m_hWnd) {
      if (!m_progress) m_progress = new CBackFillProgressDlg(this, total);
      // The dialog is kept for later fills, so a reused one needs the new total.
      m_progress->SetTotal(total);
      if (!m_progressShown) {
        m_progressShown = true;
        // DoModal runs its own message loop, so this method is entered again from within it.
        // m_progressShown sends those calls to UpdateProgress, and the finishing one closes the
        // dialog and sorts before this call returns.
        m_progress->DoModal();
        m_progressShown = false;
      } else {
        m_progress->UpdateProgress(done);
      }
    }
    return;
  }
  if (m_progressShown && m_progress) m_progress->CloseWithOK(TRUE);
  m_fill = 0;
  Sort();
  InvalidateList();
}

// The fill is stopped first, so no late record can sort the list again. ClearSort must come before
// Sort, or the column just dropped would still be applied.
LRESULT CTickSymbolListWnd::OnFillDone(WPARAM how, LPARAM) {
  if (how == 2) {
    // Cancelled: the list keeps its order.
    AbortFill();
    ClearSort();
    Sort();
    InvalidateList();
  }
  return 0;
}

// Never less than 1, because VisibleRows and RowAt divide by it.
int CTickSymbolListWnd::RowHeight() {
  if (!m_hWnd) return 1;
  CClientDC dc(this);
  // The height of "國" in the text face the names are drawn in.
  return std::max(GetFontHeight(&dc, 0, FALSE, FALSE), 1);
}

// Counts whole rows below the header line: a height of 210 with rows of 20 gives (210 - 20) / 20 =
// 9. Callers that need the row cut off at the bottom add one.
int CTickSymbolListWnd::VisibleRows() {
  if (!m_hWnd) return 0;
  RECT rc;
  GetClientRect(&rc);
  const int h = RowHeight();
  return std::max(0, (static_cast<int>(rc.bottom) - h) / h);
}

std::vector<int> CTickSymbolListWnd::GetShownFields() const {
  std::vector<int> out;
  for (size_t i = 0; i < m_fields.size() && i < m_widths.size(); ++i)
    if (m_widths[i] > 0) out.push_back(m_fields[i]);
  return out;
}

// Settles the scroll bar and top row first, since the bar takes room from the columns and the top
// row decides which rows are measured. Then it measures, hides columns that do not fit and shares
// out what is left.
void CTickSymbolListWnd::Layout() {
  if (!m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  const int n = static_cast<int>(m_symbols.size()), visible = VisibleRows();
  m_vbarShown = n > visible && visible > 0;
  m_top = std::clamp(m_top, 0, std::max(0, n - visible));
  if (m_vbarShown) {
    // The range ends at n - 1 and the page is the visible rows, so Windows stops the thumb at n -
    // visible: 50 rows with 9 visible stop at 41, the same limit m_top is clamped to.
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, n - 1, static_cast<UINT>(visible), m_top, 0};
    m_vbar.SetScrollInfo(&si, TRUE);
    m_vbar.MoveWindow(rc.right - kBar, 0, kBar, rc.bottom);
    m_vbar.ShowWindow(SW_SHOW);
  } else {
    m_top = 0;
    m_vbar.ShowWindow(SW_HIDE);
  }
  // Widths: the title or the widest text of the subscribed rows; too narrow a window lets the
  // columns go in their order, never the first two.
  CClientDC dc(this);
  const int W = rc.right - (m_vbarShown ? kBar : 0);
  const int glyph = GetTextWidth(&dc, 0, "國", FALSE);
  m_widths.assign(m_fields.size(), 0);
  m_widest.assign(m_fields.size(), 0);
  int s0 = 0, e0 = 0;
  TickListQuoteWindow(m_top, visible, n, &s0, &e0);
  for (size_t c = 0; c < m_fields.size(); ++c) {
    const int field = m_fields[c];
    CString title;
    title.LoadString(m_titleBase + static_cast<UINT>(c));
    const int titleWidth = GetTextWidth(&dc, 0, title, FALSE) + glyph * 8 / 10;
    const int face = field == 2 ? 0 : 1;
    int w = 2 * GetTextWidth(&dc, face, "0", FALSE);
    // A row whose symbol has no key yet ends the scan of the quote columns: it and the rows
    // after it show no quotes to measure.
    for (int p = s0; p < e0; ++p) {
      const std::string& id = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])];
      if (field != 2 && !Key(id)) break;
      w = std::max(w, ContentWidth(&dc, c, id));
    }
    // The content width is kept apart from the title's, so TrackWidths can tell later whether a
    // new text is wider than those measured.
    m_widest[c] = w;
    m_widths[c] = std::max(titleWidth, w);
  }
  m_widthsDirty = false;
  auto sum = [&] {
    int s = 0;
    for (int w : m_widths) s += w;
    return s;
  };
  // m_hideOrder holds column positions, not field numbers. Hidden columns get width 0, which
  // ColumnAt and GetShownFields take as not shown; a later Layout measures them again, so they
  // return when there is room.
  for (int pos : m_hideOrder) {
    if (sum() < W) break;
    if (pos >= 2 && pos < static_cast<int>(m_widths.size())) m_widths[static_cast<size_t>(pos)] = 0;
  }
  int shown = 0;
  for (int w : m_widths) shown += w > 0;
  if (shown && sum() < W) {
    // The spare room is shared equally and the last shown column takes the rounding rest: widths
    // 100, 100, 50 in 312 get 20 more each and the last another 2, so 120, 120 and 72.
    const int spare = (W - sum()) / shown;
    int last = -1;
    for (size_t c = 0; c < m_widths.size(); ++c)
      if (m_widths[c] > 0) m_widths[c] += spare, last = static_cast<int>(c);
    if (last >= 0) m_widths[static_cast<size_t>(last)] += W - sum();
  }
  // The grid shows the columns in these widths (the first one holds the selection marker too).
  if (m_grid.m_hWnd) {
    m_grid.MoveWindow(0, GetGridTop(), std::max(W, 0), rc.bottom);
    m_grid.SetColumns(m_widths, m_titleBase);
    m_grid.Invalidate(FALSE);
  }
}

// The grid measures the text itself. Field 121 is measured as "--", so its width does not depend
// on the row.
int CTickSymbolListWnd::ContentWidth(CDC*, size_t c, const std::string& symbol) {
  const int field = m_fields[c];
  return m_grid.GetColumnWidthForField(field, field == 121 ? CString("--") : CellText(symbol, field));
}

// Only notes that a text has outgrown its column; OnWidthTick applies it, so columns do not jump
// with each quote. Before the first Layout the sizes differ and nothing is noted.
void CTickSymbolListWnd::TrackWidths(const std::string& symbol) {
  if (!m_hWnd || m_widest.size() != m_fields.size()) return;
  CClientDC dc(this);
  for (size_t c = 0; c < m_fields.size(); ++c) {
    const int w = ContentWidth(&dc, c, symbol);
    if (w > m_widest[c]) m_widest[c] = w, m_widthsDirty = true;
  }
}

void CTickSymbolListWnd::OnWidthTick() {
  if (!m_widthsDirty || !m_hWnd) return;
  if (m_relayout || m_widest.size() != m_widths.size()) {
    m_relayout = false;
    Layout();
    InvalidateList();
    return;
  }
  m_widthsDirty = false;
  bool grew = false;
  int sum = 0;
  for (size_t c = 0; c < m_widths.size(); ++c) {
    // Between layouts columns only grow, and a hidden one stays hidden however wide its text
    // becomes.
    if (m_widths[c] > 0 && m_widest[c] > m_widths[c]) m_widths[c] = m_widest[c], grew = true;
    sum += m_widths[c];
  }
  if (!grew) return;
  RECT rc;
  GetClientRect(&rc);
  // Too wide for the window now: Layout decides anew which columns go.
  if (sum > rc.right - (m_vbarShown ? kBar : 0)) {
    Layout();
  } else if (m_grid.m_hWnd) {
    m_grid.SetColumns(m_widths, m_titleBase);
  }
  InvalidateList();
}

void CTickSymbolListWnd::RefreshData() {
  std::string all;
  for (const std::string& id : m_symbols) all += (all.empty() ? "" : ",") + id;
  if (!all.empty()) m_pool.UpdateStocksData(1, all.c_str());
}

// The record's first int says what changed. It is copied out with memcpy, so the address needs no
// particular alignment.
LRESULT CTickSymbolListWnd::OnStockMgrNotice(WPARAM kind, LPARAM record) {
  if (kind != kNoticeDisplay || !record) return 0;
  int what = 0;
  std::memcpy(&what, reinterpret_cast<const void*>(record), sizeof what);
  // The list's own data kind changed its texts: the next width tick lays the columns out anew.
  if (what == kNoticeWidths) m_widthsDirty = m_relayout = true;
  else if (what == kNoticeRepaint1 || what == kNoticeRepaint2) InvalidateList();
  return 0;
}

void CTickSymbolListWnd::OnActivateFrame(BOOL active) {
  if (!active) {
    // The timer goes first, or a resubscription still due from scrolling would bring the quotes
    // back while the frame is inactive.
    KillTimer(kResubscribeTimer);
    if (m_list) m_pool.RemoveQuoteListWithData(m_list);
    m_list = 0;
    m_subscription.clear();
    return;
  }
  if (!m_hWnd || !IsWindowVisible()) return;
  // Data changed while the list was hidden, so it is read again, which takes the place of the
  // plain resubscription below.
  if (m_pending) {
    m_pending = false;
    RebuildPending();
    return;
  }
  Subscribe(m_all);
  InvalidateList();
}

void CTickSymbolListWnd::InvalidateList() {
  if (m_grid.m_hWnd) m_grid.Invalidate(FALSE);
  else if (m_hWnd) Invalidate();
}

// Fills the ground alone; the rows are painted by the grid's own window.
void CTickSymbolListWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { target->FillSolidRect(&box, m_pScheme->GetColor(20)); });
}

void CTickSymbolListWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (!IsPaneReady()) return;
  // The grid stands at the list's corner: its picture goes where it shows; the scroll bar's
  // only while the list is longer than the view.
  if (m_grid.m_hWnd) m_grid.DrawAll(dc);
  if (m_vbarShown && m_vbar.m_hWnd) {
    RECT bar;
    m_vbar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The viewport origin counts in device units while the bar's place is in window pixels, hence
    // the scale: left 300 at scale 2 moves the origin by 600. It is put back afterwards for
    // whatever is drawn next.
    const POINT old = dc->OffsetViewportOrg(scale * bar.left, scale * bar.top);
    m_vbar.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}

void CTickSymbolListWnd::OnSymbolChanged() {
  AbortFill();
  // Build ends by sorting, so without this the new symbol's list would take over the former one's
  // sort column. Rebuild leaves the sort alone for that reason.
  ClearSort();
  Build();
  InvalidateList();
}

void CTickSymbolListWnd::RedrawNow() {
  RefreshData();
  Rebuild();
}

void CTickSymbolListWnd::OnShowChanged(BOOL show) {
  if (show) {
    m_pending = false;
    OnSymbolChanged();
    // OnTimer lets two ticks pass and acts on the third, so the first look at the widths comes
    // about 9 seconds after showing.
    m_widthTicks = 2;
    if (m_hWnd) SetTimer(kWidthTimer, 3000, nullptr);
    return;
  }
  if (m_hWnd) KillTimer(kWidthTimer), KillTimer(kResubscribeTimer);
  AbortFill();
  if (m_list) m_pool.RemoveQuoteListWithData(m_list);
  m_list = 0;
  m_subscription.clear();
}

// The selection is remembered by symbol, because positions may differ in the list read anew and
// Build sets m_sel to 0. If the symbol is gone, the first row stays selected.
void CTickSymbolListWnd::Rebuild() {
  std::string selected;
  if (m_sel >= 0 && m_sel < static_cast<int>(m_order.size()))
    selected = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(m_sel)])];
  Build(m_top);
  const auto it = std::find(m_symbols.begin(), m_symbols.end(), selected);
  if (!selected.empty() && it != m_symbols.end()) KeepSelection(static_cast<int>(it - m_symbols.begin()));
  InvalidateList();
}

void CTickSymbolListWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  // Handled before the visibility test, so a running fill can finish while the list is not
  // visible.
  if (kind == 26) {
    OnBulkFill(reinterpret_cast<const void*>(data));
    return;
  }
  // A hidden list only notes that data changed; it reads the list when shown or activated.
  if (!m_hWnd || !IsWindowVisible()) {
    if (kind != HALPS_STATUS) m_pending = true;
    return;
  }
  // Changed symbol groups: the records of every listed symbol are read again with the list.
  if (kind == HALPS_GROUPTYPECHANGE || kind == HALPS_GROUPCHANGE) {
    RefreshData();
    Rebuild();
    return;
  }
  const bool listChange = kind == HALPS_EXCHCHANGE || kind == HALPS_EXCHSYMBOLCHANGE || kind == HALPS_DBDATA;
  // The pool takes the notice before a rebuild, so the list is read from stock keys that already
  // know the change.
  const BOOL took = m_pool.DoHalpSDataNotify(kind, data);
  // A new day, a changed symbol table or changed records may change the list itself: it is read
  // again, keeping its sort, its view and its selected symbol.
  if (listChange) {
    Rebuild();
    return;
  }
  if (!took) return;
  if (data && kind >= HALPS_SUNRISE && kind <= HALPS_SYMBOLTICKLISTCHANGE) {
    char id[21] = {};
    // The data begins with the symbol in a 20-byte field, which must be readable in full. The
    // array's 21st byte stays zero and ends the text when all 20 are used.
    std::memcpy(id, reinterpret_cast<const char*>(data), 20);
    if (const int i = IndexOf(id); i >= 0 && m_cache) {
      // The symbol's entry takes the notice; a changed entry repaints only its own line, at
      // once, so the rest of the list is left alone.
      UpdateEntry(i);
      TrackWidths(id);
      if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
      return;
    }
  }
  // Reached for notices that name no listed symbol. While a page border is dragged the pane is
  // only marked for a later refresh.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else InvalidateList();
  NoteChanges();
}

void CTickSymbolListWnd::OnSettingsChanged() { RedrawNow(); }

void CTickSymbolListWnd::OnColorSchemeChanged() {
  if (m_pScheme && m_vbar.m_hWnd) m_vbar.ColorSetChange(m_pScheme->GetStyle());
  InvalidateList();
}

void CTickSymbolListWnd::OnSize(UINT type, int cx, int cy) {
  CTickChildWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) {
    // Layout may move m_top, so it runs before ResetShownMarks works out which rows are shown.
    Layout();
    ResetShownMarks();
  }
}

// The wheel and the keys come through here too; the thumb code with a position sets the top row
// directly. Positions out of range are clamped, and nothing happens when the top row stays the
// same.
void CTickSymbolListWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int n = static_cast<int>(m_symbols.size()), v = std::max(1, VisibleRows());
  int top = m_top;
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= v; break;
    case SB_PAGEDOWN: top += v; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: top = static_cast<int>(pos); break;
    default: return;
  }
  top = std::clamp(top, 0, std::max(0, n - v));
  if (top == m_top) return;
  m_top = top;
  ResetShownMarks();
  HideAlertIcons();
  m_vbar.SetScrollPos(top, TRUE);
  // The subscription follows once scrolling rests.
  SetTimer(kResubscribeTimer, 50, nullptr);
  InvalidateList();
}

void CTickSymbolListWnd::OnTimer(UINT_PTR id) {
  if (id == kWidthTimer) {
    // The count falls from 2 over two skipped ticks and is set back on the third, which does the
    // work.
    if (m_widthTicks-- > 0) return;
    m_widthTicks = 2;
    OnWidthTick();
    return;
  }
  if (id != kResubscribeTimer) return;
  // Each scroll step starts the same timer id again, which restarts its 50 ms, so a drag ends in
  // one resubscription; it is stopped here because it should fire once.
  KillTimer(kResubscribeTimer);
  if (!m_all) Subscribe(false);
  InvalidateList();
}

BOOL CTickSymbolListWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // One message moves one page whatever its size, 240 as well as 120; a delta that is not a
  // multiple of 120 is left unhandled.
  if (!m_vbarShown || delta == 0 || delta % 120 != 0) return FALSE;
  OnVScroll(delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0, nullptr);
  return TRUE;
}

void CTickSymbolListWnd::OnKeyDown(UINT ch, UINT, UINT) {
  const int n = static_cast<int>(m_symbols.size());
  if (n == 0) return;
  const int v = std::max(1, VisibleRows());
  int sel = m_sel;
  switch (ch) {
    case VK_UP: --sel; break;
    case VK_DOWN: ++sel; break;
    case VK_PRIOR: sel -= v; break;
    case VK_NEXT: sel += v; break;
    case VK_RETURN: break;
    default: return;
  }
  m_sel = std::clamp(sel, 0, n - 1);
  // A page key brings the selected row to the top; a line key only into view.
  if (ch == VK_PRIOR || ch == VK_NEXT) OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(m_sel), nullptr);
  else if (m_sel < m_top) OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(m_sel), nullptr);
  else if (m_sel >= m_top + v) OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(m_sel - v + 1), nullptr);
  InvalidateList();
  // In full screen the selection still moves, but the pane is not told.
  if (IsFrameInFullScreenMode2(this)) return;
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!pane) return;
  const CString symbol = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(m_sel)])].c_str();
  // Return hands the symbol on to be opened, the moves only to be followed.
  if (ch == VK_RETURN) pane->SyncSymbolToPage(&symbol, TRUE, TRUE, CString(), -1);
  else pane->NotifySelectedSymbol(symbol, CString(), CString());
}

void CTickSymbolListWnd::OnGridDoubleClick(POINT pt) {
  const int p = RowAt(pt), col = ColumnAt(pt);
  if (p < 0 || col < 0) return;
  if (col == 0) OpenRowSymbol(p);
  else OfferCell(pt, FALSE);
}

BOOL CTickSymbolListWnd::OfferCell(POINT pt, BOOL test) {
  const int p = RowAt(pt), col = ColumnAt(pt);
  // Column 0 is refused here because a double click on it opens the symbol instead.
  if (p < 0 || col <= 0) return FALSE;
  CStockKey* key = Key(m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])]);
  return key && OfferQuoteToTradePane(key, m_fields[static_cast<size_t>(col)], test);
}

void CTickSymbolListWnd::OpenRowSymbol(int p) {
  if (p < 0 || p >= static_cast<int>(m_order.size())) return;
  const CString symbol = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])].c_str();
  // In the hand-over layout the symbol goes to the registered callback and nowhere else; without
  // one the click has no effect. TRUE marks opening, where HandOverRowSymbol passes FALSE.
  if (IsHandOverLayout()) {
    if (s_handOver) s_handOver(&m_grid, symbol, TRUE);
    return;
  }
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!pane || IsFrameInFullScreenMode2(this)) return;
  CPageViewWnd* view = pane->GetPageViewWnd();
  // With several panes in the view the symbol goes out as a link command together with the list's
  // id; a single pane opens it itself.
  if (view && view->GetPaneCount() > 1) {
    CString list;
    pane->GetListIDString(&list);
    view->PostLinkCommand(51, CPaneWnd::JoinLinkParam(symbol, list));
    return;
  }
  pane->SyncSymbolToPage(&symbol, TRUE, TRUE, CString(), -1);
}

// The reverse of ShownRowRect: with h 20 and m_top 5, y 65 gives 5 + 45 / 20 = 7. The header line
// and the space below the last row give -1.
int CTickSymbolListWnd::RowAt(POINT pt) {
  const int h = RowHeight();
  if (pt.y < h) return -1;
  const int p = m_top + (pt.y - h) / h;
  return p >= 0 && p < static_cast<int>(m_order.size()) ? p : -1;
}

// The point arrives in screen coordinates; the row test needs client ones, while the menu is given
// the original. The row is selected first, so the user sees which symbol the menu is for.
void CTickSymbolListWnd::OnContextMenu(CWnd* wnd, CPoint pt) {
  CPoint client = pt;
  ScreenToClient(&client);
  const int p = RowAt(client);
  if (p >= 0) {
    m_sel = p;
    InvalidateList();
    const CString symbol = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])].c_str();
    if (ShowRankSymbolMenu(this, FindOwnerTickPane(), symbol, pt)) return;
  }
  CTickChildWnd::OnContextMenu(wnd, pt);
}

void CTickSymbolListWnd::OnRowClicked(int row) {
  // Focus is taken even for a click below the last row, so that the keys reach OnKeyDown.
  SetFocus();
  const int p = m_top + row;
  if (row < 0 || p >= static_cast<int>(m_order.size())) return;
  m_sel = p;
  InvalidateList();
}

BOOL CTickSymbolListWnd::IsHandOverLayout() {
  CTickModeData* md = GetTickModeData();
  return md && md->GetEffectiveLayout() == kHandOverLayout;
}

void CTickSymbolListWnd::HandOverRowSymbol(int p) {
  if (p < 0 || p >= static_cast<int>(m_order.size())) return;
  if (IsHandOverLayout()) {
    if (s_handOver) s_handOver(&m_grid, m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])].c_str(), FALSE);
    return;
  }
  if (IsFrameInFullScreenMode2(this)) return;
  if (CTickPaneWnd* pane = FindOwnerTickPane())
    pane->NotifySelectedSymbol(m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])].c_str(), CString(), CString());
}

// ---- The two lists ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickDerivedWnd, CTickSymbolListWnd)

CTickDerivedWnd::CTickDerivedWnd() {
  // Titles are loaded as m_titleBase plus the column's position, so the order here must match the
  // order of the strings. In m_hideOrder 7 is a position too: field 47 is the first to go.
  m_fields = {2, 48, 78, 79, 121, 51, 52, 47};
  m_titleBase = 40401;
  m_hideOrder = {7, 2, 5, 6, 4, 3};
  m_listKind = 18;
}

std::vector<std::string> CTickDerivedWnd::DerivativesOf(const std::vector<const CStringArray*>& entries) {
  // The entry coded "1" names the derivatives in its last text (an entry of its code alone names
  // none); of several such entries the last one read counts.
  std::vector<std::string> out;
  for (const CStringArray* a : entries) {
    if (!a || a->GetSize() < 1 || a->GetAt(0).CompareNoCase("1") != 0) continue;
    if (a->GetSize() < 2) {
      out.clear();
      continue;
    }
    out.clear();
    const std::string list(a->GetAt(a->GetSize() - 1).GetString());
    size_t start = 0;
    while (start <= list.size()) {
      // The last part has no comma after it, so npos is cut to the text's length; start then
      // passes the end and the loop stops. "A,,B" gives A and B, the empty part being skipped.
      const size_t comma = std::min(list.find(',', start), list.size());
      if (comma > start) out.push_back(list.substr(start, comma - start));
      start = comma + 1;
    }
  }
  return out;
}

void CTickDerivedWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  if (kind == HALPS_SUNRISE)
    if (CStockKey* key = GetStockKey()) key->UpdateDBData(kDBRelations, "");
  // A visible list is merely sorted and repainted; a hidden one falls through to the base, which
  // marks it for reading later.
  if (kind == HALPS_INFOCHANGE && m_hWnd && IsWindowVisible()) {
    Sort();
    InvalidateList();
    return;
  }
  CTickSymbolListWnd::OnHalpDataNotify(kind, data, mine);
}

// The collected entries are pointers into the key's data and are used before anything can update
// it. Without relations the list is empty.
std::vector<std::string> CTickDerivedWnd::LoadSymbols(CStockKey* key) {
  // The quote service's relations of the symbol (data item 35).
  if (!key || !key->UpdateDBData(kDBRelations, "")) return {};
  std::vector<const CStringArray*> entries;
  for (int i = 0; i < key->GetDBItemCount(kDBRelations, ""); ++i)
    entries.push_back(key->GetDBItemStringArrayAt(kDBRelations, i, ""));
  return DerivativesOf(entries);
}

IMPLEMENT_DYNCREATE(CTickCompareWnd, CTickSymbolListWnd)

CTickCompareWnd::CTickCompareWnd() {
  m_fields = {2, 48, 78, 79, 51, 52, 47};
  m_titleBase = 40421;
  m_hideOrder = {6, 2, 4, 5, 3};
  m_listKind = 19;
  m_scrollId = 9108;
}

std::vector<std::string> CTickCompareWnd::MembersOf(const std::vector<const CStringArray*>& entries) {
  // The entry coded "2" names the members in its last text; of several the last one read counts.
  CString text;
  // A later match overwrites an earlier one, also with an empty text when it holds its code alone,
  // so the list can end up empty although an earlier entry named members.
  for (const CStringArray* a : entries)
    if (a && a->GetSize() >= 1 && a->GetAt(0).CompareNoCase("2") == 0) text = a->GetSize() >= 2 ? a->GetAt(a->GetSize() - 1) : CString();
  std::vector<std::string> out;
  if (text.IsEmpty()) return out;
  // The quote service resolves the text; every known symbol becomes a row, in its order.
  HalpBaseAttr* recs = nullptr;
  int n = 0;
  if (HalpGetBaseAttrs(text, &recs, &n, 1) && recs)
    for (int i = 0; i < n; ++i)
      if (recs[i].info.szSymbol[0]) out.emplace_back(recs[i].info.szSymbol);
  // The array belongs to the caller. It is freed when the call fails as well, and deleting a null
  // pointer does nothing.
  delete[] recs;
  return out;
}

std::vector<std::string> CTickCompareWnd::LoadSymbols(CStockKey* key) {
  if (!key || !key->UpdateDBData(kDBRelations, "")) return {};
  std::vector<const CStringArray*> entries;
  for (int i = 0; i < key->GetDBItemCount(kDBRelations, ""); ++i)
    entries.push_back(key->GetDBItemStringArrayAt(kDBRelations, i, ""));
  return MembersOf(entries);
}
