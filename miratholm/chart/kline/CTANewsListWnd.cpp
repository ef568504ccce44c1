/*
 * Shows one stock's headlines in a three-column grid fed by two sources: the providers' live list
 * comes first and the stock manager's list follows, both under one running row index. SetQuery
 * decides which days each source covers and loads them; notices and reloads later change one
 * source at a time. Since rows shift when a list changes, the selection is carried over by the
 * headline's text, taken before the change and looked up after it. Drawing fills a table of
 * clickable rectangles that hit testing, hover, tooltips and clicks read, so these work on rows
 * already painted. Presses are also passed on to the chart.
 */
#include "miratholm/chart/kline/CTANewsListWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/news/CNewsHeadlineList.h"
#include "miratholm/news/NewsGrid.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/CStockNews.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

BEGIN_MESSAGE_MAP(CTANewsListWnd, CGridWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kColBack = 20, kColText = 21, kColEven = 58, kColOdd = 59, kColHover = 202;

// Reads a fixed-size text field that may fill its whole array without a terminator, hence the
// bounded length, and drops the blanks that pad it at the end.
std::string Field(const char* p, size_t n) {
  std::string s(p, strnlen(p, n));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

CTANewsListWnd::CTANewsListWnd() {
  // No header, and the three columns all fixed: the list never scrolls sideways.
  ShowHeader(FALSE);
  SetFixedColumns(3);
}

CTANewsListWnd::~CTANewsListWnd() = default;

namespace {

// Noon keeps the calendar day the same when daylight saving moves the clock by an hour, so whole
// days can be added or taken off as 86400 seconds and turned back by DayOf.
std::time_t DaySeconds(int ymd) {
  std::tm t = {};
  t.tm_year = ymd / 10000 - 1900;
  t.tm_mon = ymd / 100 % 100 - 1;
  t.tm_mday = ymd % 100;
  t.tm_hour = 12;
  return std::mktime(&t);
}

int DayOf(std::time_t s) {
  std::tm t = {};
  localtime_r(&s, &t);
  return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

// Counts the steps between the days, not the days covered: 20240508 to 20240510 gives 2, though
// the range holds 3 days. It is negative when `to` is earlier.
int DaysBetween(int from, int to) { return static_cast<int>((DaySeconds(to) - DaySeconds(from)) / 86400); }

}  // namespace

// Mode 0 asks the providers, mode 1 the stock manager, and mode 2 both, with the days divided by
// SplitRange; the two reload flags matter in mode 2 only. TRUE means a list was replaced, FALSE
// that what was read brought nothing new or could not be read.
BOOL CTANewsListWnd::SetQuery(const CString& symbol, const CString& date, int days, int mode, BOOL reloadProvider,
                              BOOL reloadStock) {
  // An unknown mode is refused before it replaces the query the list shows.
  if (mode < 0 || mode > 2) return FALSE;
  // Must be taken before the members below change, because the key is built from the row the old
  // lists show.
  const CString selected = SelectedKey();
  const bool changed = symbol != m_symbol || date != m_date || days != m_days || mode != m_mode;
  m_nTop = 0;
  if (changed) m_nSelected = 0;
  m_symbol = symbol;
  m_date = date;
  m_days = days;
  m_mode = mode;
  CString stockDate = date;
  int stockDays = days;
  // Without a split the providers are asked for the query's own day alone, whatever the day count;
  // SplitRange widens this in mode 2.
  m_liveFrom = m_liveTo = date;
  // Each way out past the mode check ends here: the top row went back to 0, so the window and the
  // scroll listener need an update even when nothing was read.
  auto finish = [this](BOOL read) {
    if (m_hWnd) Invalidate(FALSE);
    if (onScrolled) onScrolled();
    return read;
  };
  BOOL stockRead = FALSE;
  if (mode == 1) {
    // An empty first day marks a query without provider news, and ReloadLive does nothing while it
    // is empty.
    m_liveFrom.Empty();
    m_liveTo.Empty();
    stockRead = LoadStockNews(date, days, changed);
  } else {
    bool providers = true;
    if (mode == 2) {
      SplitRange(&stockDate, &stockDays);
      if (!stockDate.IsEmpty()) {
        if (reloadStock) stockRead = LoadStockNews(stockDate, stockDays, changed);
        providers = reloadProvider != FALSE;
      } else if (!reloadProvider) {
        return finish(FALSE);
      }
    }
    // The stock news was loaded above, so the selected headline is looked up once, with both lists
    // in their final state.
    if (providers && LoadProviderNews(changed)) {
      RestoreSelection(selected);
      return finish(TRUE);
    }
  }
  if (stockRead) RestoreSelection(selected);
  return finish(stockRead);
}

// Divides the query's days, counted back from its date, between the providers' recent days and the
// stock manager's earlier ones. A date without year, month or day leaves the caller's defaults
// untouched.
void CTANewsListWnd::SplitRange(CString* stockDate, int* stockDays) {
  const int d = std::atoi(m_date.GetString());
  if (d / 10000 == 0 || d / 100 % 100 == 0 || d % 100 == 0) return;
  // The first day the providers' live news covers; the query's day when the cache names none.
  CStockMgr* mgr = CStockMgr::Get();
  CNewsCage* cage = mgr ? mgr->GetNewsCage() : nullptr;
  CString first;
  int t = cage && cage->GetFirstNewsDay(&first) ? std::atoi(first.GetString()) : 0;
  if (t / 10000 == 0 || t / 100 % 100 == 0 || t % 100 == 0) t = d;
  const int g = DaysBetween(t, d), n = m_days;
  // With date 20240510, 5 days and a first live day of 20240508, g is 2: the providers get 0508 to
  // 0510, and the stock manager the 5 - 2 - 1 = 2 days ending 0507.
  if (g < n) {
    stockDate->Format("%.8d", DayOf(DaySeconds(t) - 86400));
    *stockDays = n - g - 1;
    m_liveFrom.Format("%d", t == d ? d : t);
  } else {
    // When the live days reach back further than the query, the start is counted from the query's
    // date: 3 days ending 20240510 begin at 0508. The emptied stock date tells SetQuery to leave
    // the stock manager out.
    m_liveFrom.Format("%d", g == n ? t : DayOf(DaySeconds(d) - static_cast<std::time_t>(n - 1) * 86400));
    *stockDays = 0;
    stockDate->Empty();
  }
  m_liveTo.Format("%d", d);
}

// Replaces m_news and returns TRUE when the read differs from the list held. A failed read or an
// unusable date or day count drops the held list and returns FALSE, so no headlines of an earlier
// query stay behind.
BOOL CTANewsListWnd::LoadStockNews(const CString& date, int days, bool forced) {
  CStockMgr* mgr = CStockMgr::Get();
  const int last = std::atoi(date.GetString());
  CStockNews* fresh = nullptr;
  // The query names the last day; the stock manager reads the days forward from the first one.
  CString first;
  // The last day is part of the count: 3 days ending 20240510 start at 20240508.
  if (last > 0 && days > 0) first.Format("%d", DayOf(DaySeconds(last) - static_cast<std::time_t>(days - 1) * 86400));
  if (!mgr || m_symbol.IsEmpty() || first.IsEmpty() || !mgr->CreateStockNews(m_symbol, first, days, &fresh)) {
    m_news.reset();
    return FALSE;
  }
  // The manager hands over a raw pointer; from here it is owned, so an early return frees the new
  // list.
  std::unique_ptr<CStockNews> got(fresh);
  // An unchanged list is kept and reported as nothing new. An empty result skips this comparison
  // and replaces the held list.
  if (m_news && !forced && got->GetCount() > 0 && got->GetCount() == m_news->GetCount()) {
    bool same = true;
    for (int i = 0; same && i < got->GetCount(); ++i) {
      // Both records start cleared, so bytes that GetHeadline leaves alone do not make equal
      // headlines differ in the byte comparison.
      StockNewsHeadline a = {}, b = {};
      same = got->GetHeadline(i, &a) && m_news->GetHeadline(i, &b) && std::memcmp(&a, &b, sizeof a) == 0;
    }
    if (same) return FALSE;
  }
  m_news = std::move(got);
  return TRUE;
}

// Moving the list out leaves m_live null, which is how a failed creation shows after LoadLive; the
// held list then goes back. With forced the old list is dropped first, so a failure leaves no
// provider headlines of the previous query.
BOOL CTANewsListWnd::LoadProviderNews(bool forced) {
  if (forced) m_live.reset();
  std::unique_ptr<CNewsHeadlineList> held = std::move(m_live);
  LoadLive();
  if (!m_live) {
    m_live = std::move(held);
    return FALSE;
  }
  if (held && !forced && held->GetCount() == m_live->GetCount()) {
    m_live = std::move(held);
    return FALSE;
  }
  return TRUE;
}

// Leaves m_live as it was when no list can be created, so callers empty it first to tell. The
// query takes its days from m_liveFrom and m_liveTo, which SetQuery must have set.
void CTANewsListWnd::LoadLive() {
  CNewsHeadlineList* fresh = nullptr;
  if (!NewsCreateList(&fresh)) return;
  m_live.reset(fresh);
  // The query day "0" asks for no day: the list stays empty.
  if (m_date == "0") return;
  CNewsSourceList src;
  NewsFillSources(&src);
  src.SetFilterSymbol(TRUE);
  src.SetFilterDate(TRUE);
  CStringArray codes;
  m_live->CollectSymbols({m_symbol}, &codes);
  m_live->Query(&src, &codes, nullptr, m_liveFrom, m_liveTo, -1);
}

// The key is a source letter, the shown time and the title, such as "L05/10 09:30", a separator
// character and the title. The first row and no selection give an empty key: the first row stays
// selected by position, not by headline.
CString CTANewsListWnd::SelectedKey() const {
  CString time, title;
  if (m_nSelected <= 0 || !GetItemTexts(m_nSelected, &time, &title)) return CString();
  return (m_nSelected < GetLiveCount() ? "L" : "S") + time + "\x1f" + title;
}

void CTANewsListWnd::RestoreSelection(const CString& key) {
  if (key.IsEmpty()) return;
  // The headline is found again by what it shows; one that is gone leaves no row selected.
  m_nSelected = -1;
  // The source letter is worked out from the current live count, as SelectedKey did with the
  // earlier one. If two headlines show the same text, the first one is taken.
  const int live = GetLiveCount();
  for (int i = 0; i < GetItemCount(); ++i) {
    CString time, title;
    if (GetItemTexts(i, &time, &title) && (i < live ? "L" : "S") + time + "\x1f" + title == key) {
      m_nSelected = i;
      return;
    }
  }
}

// Adds the notice's headlines to the list in place, using the same filters and days as LoadLive.
// The top row stays where it is, unlike in the reloads.
BOOL CTANewsListWnd::OnNewsNotice(const NEWS_NOTICE* notice) {
  if (!m_live || !notice) return FALSE;
  // Insertion shifts the row numbers, including those of the stock news behind the live list, so
  // the key is taken first.
  const CString selected = SelectedKey();
  CNewsSourceList src;
  NewsFillSources(&src);
  src.SetFilterSymbol(TRUE);
  src.SetFilterDate(TRUE);
  CStringArray codes;
  m_live->CollectSymbols({m_symbol}, &codes);
  if (m_live->InsertNew(notice, &src, &codes, nullptr, m_liveFrom, m_liveTo, -1) <= 0) return FALSE;
  RestoreSelection(selected);
  if (m_hWnd) Invalidate(FALSE);
  if (onScrolled) onScrolled();
  return TRUE;
}

// Reads the provider list again for the current query and leaves the stock news alone. The held
// list returns when no new one could be made; TRUE means the list was replaced.
BOOL CTANewsListWnd::ReloadLive() {
  if (m_liveFrom.IsEmpty()) return FALSE;
  const CString selected = SelectedKey();
  m_nTop = 0;
  std::unique_ptr<CNewsHeadlineList> held = std::move(m_live);
  LoadLive();
  // The same number of headlines is the same list: the one shown stays.
  const BOOL fresh = m_live && (!held || m_live->GetCount() != held->GetCount());
  if (!fresh) {
    if (held) m_live = std::move(held);
  } else {
    RestoreSelection(selected);
  }
  if (m_hWnd) Invalidate(FALSE);
  if (onScrolled) onScrolled();
  return fresh;
}

int CTANewsListWnd::GetLiveCount() const { return m_live ? m_live->GetCount() : 0; }

// Reads the stock news again and leaves the provider list alone.
BOOL CTANewsListWnd::Reload() {
  if (!m_news) return FALSE;
  const CString selected = SelectedKey();
  const BOOL ok = m_news->Reload();
  // The clamp counts when the key is empty, since RestoreSelection then returns without touching
  // the row; otherwise the lookup decides.
  m_nSelected = std::min(m_nSelected, std::max(0, GetItemCount() - 1));
  RestoreSelection(selected);
  m_nTop = 0;
  if (m_hWnd) Invalidate(FALSE);
  return ok;
}

// Drops both lists but keeps the query's members, and leaves redrawing to the caller.
void CTANewsListWnd::ClearData() {
  m_news.reset();
  m_live.reset();
  m_nTop = m_nSelected = 0;
}

int CTANewsListWnd::GetItemCount() const { return GetLiveCount() + (m_news ? m_news->GetCount() : 0); }

BOOL CTANewsListWnd::GetItem(int i, StockNewsHeadline* out) const {
  // Rows count through the live list first: with 3 live headlines, row 5 is stock headline 2. Live
  // rows give a negative k and are refused.
  const int k = i - GetLiveCount();
  return m_news && k >= 0 && i < GetItemCount() && m_news->GetHeadline(k, out);
}

// Either output may be null; the return value then just tells whether the row has a headline.
BOOL CTANewsListWnd::GetItemTexts(int i, CString* time, CString* title) const {
  if (i >= 0 && i < GetLiveCount()) {
    NEWS_HEADER h;
    if (!m_live->GetHeader(i, &h)) return FALSE;
    if (time) *time = NewsTimeText(h);
    if (title) *title = Field(h.szTitle, sizeof h.szTitle).c_str();
    return TRUE;
  }
  StockNewsHeadline h = {};
  if (!GetItem(i, &h)) return FALSE;
  const std::string d = Field(h.date, sizeof h.date), t = Field(h.time, sizeof h.time);
  if (time) {
    // MM/DD HH:MM from yyyymmdd and hhmmss.
    std::string s;
    // "20240510" and "093000" become "05/10 09:30". A part too short to cut is left out.
    if (d.size() >= 8) s = d.substr(4, 2) + "/" + d.substr(6, 2);
    if (t.size() >= 4) s += " " + t.substr(0, 2) + ":" + t.substr(2, 2);
    *time = s.c_str();
  }
  if (title) *title = Field(h.title, sizeof h.title).c_str();
  return TRUE;
}

// Stores the height of a full-width character in the current font. Until this succeeds,
// m_nFixedRowHeight can still be -1 and RowHeight uses the font's nominal height.
void CTANewsListWnd::MeasureRowHeight() {
  CFontRef* f = m_settings ? m_settings->GetFont(0) : nullptr;
  if (!m_hWnd || !f || !f->GetFont()) return;
  CClientDC dc(this);
  CFontSelector fs(&dc, f->GetFont());
  m_nFixedRowHeight = static_cast<int>(dc.GetTextExtent(CString(ACP("國"))).cy);
}

int CTANewsListWnd::TextFontHeight() const {
  CFontRef* f = m_settings ? m_settings->GetFont(0) : nullptr;
  return f ? std::max(1, f->GetHeight()) : 12;
}

// Painting, scrolling and hit testing all turn rows into pixels with this value, so they must
// share it. A text of 16 with a margin of 1 gives 16 + 2 + 1 + 2 = 21.
int CTANewsListWnd::RowHeight() const {
  // The grid's row (the text, a pixel of margin above and below, its line) and two pixels more.
  const int text = m_nFixedRowHeight != -1 ? m_nFixedRowHeight : TextFontHeight();
  return text + 2 * m_nVerticalMargin + 1 + 2;
}

void CTANewsListWnd::AddColumns() {
  // Makes a second call harmless: the columns are added once.
  if (GetColumnCount() > 0) return;
  AddColumn(CString(ACP("符號")), 0, TRUE);
  AddColumn(CString(ACP("時間")), 0, TRUE);
  AddColumn(CString(ACP("標題")), 0, TRUE);
  EnableToolTips(TRUE);
  RecalcLayout();
}

void CTANewsListWnd::UpdateColumnWidths() {
  if (!m_hWnd || GetColumnCount() < 3) return;
  CClientDC dc(this);
  CFontRef* font = m_settings ? m_settings->GetFont(0) : nullptr;
  CFontSelector fs(&dc, font ? font->GetFont() : nullptr);
  // The second full-screen mode shows no selection marker: its column keeps the grid's least width.
  const int marker = IsFrameInFullScreenMode2(this) ? 0 : static_cast<int>(dc.GetTextExtent(CString(">>")).cx);
  // Wide enough for the longest time text plus one full-width character as a gap before the title.
  const int time = static_cast<int>(dc.GetTextExtent(CString("00/00 00:00")).cx +
                                    dc.GetTextExtent(CString(ACP("國"))).cx);
  SetColumnWidth(0, marker, FALSE);
  SetColumnWidth(1, time, FALSE);
  // The widths are read back rather than reusing marker and time, because the grid may have held a
  // column at its least width.
  SetColumnWidth(2, std::max(0, ClientWidth() - m_columns[0].width - m_columns[1].width), FALSE);
}

void CTANewsListWnd::RecalcColumns() {
  UpdateColumnWidths();
  // Left to right as wide as they are, the one reaching the edge cut there; what is left over
  // goes to the last.
  const int right = ClientWidth();
  int x = 0, last = -1;
  for (int i = 0; i < m_nColumnCount; ++i) {
    CGridColumn& c = m_columns[i];
    if (!c.visible) {
      c.rect = RECT{};
      c.shown = c.whole = FALSE;
      continue;
    }
    // In a client 100 wide with widths 20, 90 and 0, the second column runs from 20 to 100, shown
    // but not whole, and the third starts at the edge and is not shown.
    const int left = std::min(x, right);
    x += std::max(0, c.width);
    c.rect = RECT{left, 0, std::min(x, right), 0};
    c.shown = left < right;
    c.whole = x <= right;
    last = i;
  }
  if (last >= 0 && x < right) m_columns[last].rect.right = right;
}

// Counts whole rows; a part row at the bottom is left out. Without a window it is 0.
int CTANewsListWnd::GetVisibleRows() const {
  RECT r = {};
  if (m_hWnd) GetClientRect(&r);
  return std::max(0, static_cast<int>(r.bottom - r.top) / RowHeight());
}

// A list scrolled past its last page moves back to show a full one as soon as it is resized, so
// only rows that do not all fit want a bar.
BOOL CTANewsListWnd::NeedsScrollBar() const { return GetItemCount() > GetVisibleRows(); }

// Kinds 0 and 1 move one row up or down, 2 and 3 a page, 4 jumps to a position, and 5 and 6 move
// the selection up or down and keep it in view. An unknown kind or a position outside the list
// returns without telling the listener.
void CTANewsListWnd::ScrollBy(int kind, int position) {
  const int n = GetItemCount(), rows = std::max(1, GetVisibleRows());
  const int oldTop = m_nTop, oldSelected = m_nSelected;
  const bool below = m_nTop + rows < n;  // items remain under the last visible row
  switch (kind) {
    case 0:
      if (m_nTop > 0) --m_nTop;
      break;
    case 1:
      if (below) ++m_nTop;
      break;
    case 2: m_nTop -= std::min(m_nTop, rows); break;
    case 3:
      // The last step is cut so that the page ends on the last item: 25 items, 10 rows and top 8
      // move by 7 to top 15, not to 18.
      if (below) m_nTop += std::min(rows, n - (m_nTop + rows));
      break;
    case 4:
      if (position < 0 || position >= n) return;
      m_nTop = position;
      break;
    case 5: {
      const int old = m_nSelected;
      if (old <= 0) {
        m_nTop = 0;
        break;
      }
      m_nSelected = old - 1;
      if (old <= m_nTop) {
        m_nTop = m_nSelected;  // above the view or its first row: the new one opens the view
      } else if (old >= m_nTop + rows) {
        m_nTop = std::max(0, m_nSelected - rows + 1);  // below the view: the new one closes it
      }
      break;
    }
    case 6: {
      const int old = m_nSelected;
      // On the last item the selection stays; the view just moves to show it. With no row selected
      // (-1) in a filled list, the code below selects row 0.
      if (old >= n - 1) {
        if (old >= m_nTop + rows) m_nTop = std::max(0, n - rows);
        break;
      }
      m_nSelected = old + 1;
      if (old < m_nTop) {
        m_nTop = m_nSelected;
      } else if (old == m_nTop + rows - 1) {
        ++m_nTop;
      } else if (old >= m_nTop + rows) {
        // A selection left below the view comes back as its last row: 10 rows and a step from 20
        // to 21 give top 12.
        m_nTop = std::max(0, m_nSelected - rows + 1);
      }
      break;
    }
    default: return;
  }
  if (m_hWnd) {
    const int moved = m_nTop - oldTop;
    const bool selecting = kind == 5 || kind == 6;
    // Pages, jumps of 4 rows or more and a selection step within the view redraw every row; a
    // line's scroll moves the rows on screen and draws the uncovered one only.
    if (kind == 2 || kind == 3 || (kind == 4 && std::abs(moved) >= 4) || (selecting && moved == 0) ||
        std::abs(moved) >= rows) {
      Invalidate(FALSE);
    } else if (moved != 0) {
      ScrollRowsBy(moved);
      if (selecting) {
        // The pixels have already moved, so both rows are counted from the new top. A row above
        // the view is negative and ignored.
        InvalidateListRow(oldSelected - m_nTop);
        InvalidateListRow(m_nSelected - m_nTop);
      }
    }
  }
  if (onScrolled) onScrolled();
}

// Expects m_nTop to be changed already, with moved as the difference: positive when the rows go
// up.
void CTANewsListWnd::ScrollRowsBy(int moved) {
  const int h = RowHeight(), rows = GetVisibleRows();
  RECT client;
  GetClientRect(&client);
  if (h <= 0 || rows <= 0) {
    Invalidate(FALSE);
    return;
  }
  // Only the whole rows move: the part row under them is drawn again with the next item.
  const RECT whole = {client.left, client.top, client.right, client.top + rows * h};
  ScrollWindow(0, -moved * h, &whole, &whole);
  const RECT part = {client.left, whole.bottom, client.right, client.bottom};
  if (part.bottom > part.top) InvalidateRect(&part, FALSE);
  // The clickable rectangles move with their rows; the uncovered rows get theirs when drawn.
  RECT moveHit[3][kMaxHitRows] = {};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < kMaxHitRows; ++r) {
      // With moved 1, row 0 takes over row 1's rectangle, one row height higher. Rows without a
      // source keep an empty rectangle, which HitTest skips until DrawCell fills it.
      const int from = r + moved;
      if (from < 0 || from >= kMaxHitRows || from >= rows) continue;
      RECT cell = m_hit[c][from];
      if (cell.right > cell.left) {
        cell.top -= moved * h;
        cell.bottom -= moved * h;
      }
      moveHit[c][r] = cell;
    }
  std::memcpy(m_hit, moveHit, sizeof(m_hit));
  // The hover underline belongs to the row under the pointer, not to the item that moved away.
  if (m_nHoverRow >= 0) {
    // The painted underline travelled with the pixels to row hover - moved, while the pointer's
    // row now holds another item; both need drawing again.
    InvalidateListRow(m_nHoverRow);
    InvalidateListRow(m_nHoverRow - moved);
  }
}

void CTANewsListWnd::OnSize(UINT type, int cx, int cy) {
  CGridWnd::OnSize(type, cx, cy);
  // Grown past the last item, the list shows a full last page instead of empty rows.
  const int n = GetItemCount(), rows = GetVisibleRows();
  // With 25 items and top 20, growing to 10 rows moves the top back to 15.
  if (m_nTop + rows > n) m_nTop = std::max(0, n - rows);
  Invalidate(FALSE);
}

void CTANewsListWnd::DrawBackground(CDC* dc, const RECT* area) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (dc && area && scheme) dc->FillSolidRect(area, scheme->GetColor(kColBack));
}

void CTANewsListWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !rowRect || !scheme) return;
  // Clears the row's clickable rectangles before its cells are drawn, so a row that has lost its
  // headline cannot be clicked.
  if (row >= 0 && row < kMaxHitRows)
    for (auto& column : m_hit) column[row] = RECT{};
  // The stripe follows the item's number, not the screen row, so rows moved by ScrollRowsBy keep
  // the right colour.
  dc->FillSolidRect(rowRect, scheme->GetColor((m_nTop + row) % 2 == 0 ? kColEven : kColOdd));
  CGridWnd::DrawRow(row, rowRect, dc);
}

// Draws one cell and records where it can be clicked. Rows past the last headline draw nothing and
// keep the rectangles DrawRow cleared.
void CTANewsListWnd::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const int i = m_nTop + row;
  CString time, title;
  if (!dc || !cell || !scheme || !GetItemTexts(i, &time, &title)) return;
  // The second full-screen mode draws no selection marker.
  if (col == 0 && IsFrameInFullScreenMode2(this)) return;
  CFontRef* font = m_settings ? m_settings->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF text = scheme->GetColor(kColText);
  const COLORREF oldColor = dc->SetTextColor(row == m_nHoverRow ? scheme->GetColor(kColHover) : text);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const CString shown = col == 0 ? CString(i == m_nSelected ? ">>" : "  ") : col == 1 ? time : title;
  RECT at = *cell;
  dc->DrawText(shown, &at, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
  if (col < 1 || col > 2 || row < 0 || row >= kMaxHitRows) return;
  // The time is clickable on its whole cell; a short title on its text only, a cut one on its
  // whole cell.
  RECT hit = *cell;
  if (col == 2) {
    // Measured while the font is still selected. A title 120 wide in a cell of 200 is clickable on
    // its first 120 pixels.
    const int w = static_cast<int>(dc->GetTextExtent(title).cx);
    if (w <= cell->right - cell->left) hit.right = cell->left + w;
  }
  m_hit[col][row] = hit;
  if (row == m_nHoverRow) {
    const RECT line = {hit.left, cell->bottom - 1, hit.right, cell->bottom};
    dc->FillSolidRect(&line, text);
  }
}

// Returns the screen row, not the item number; callers add m_nTop. The marker column cannot be
// hit.
BOOL CTANewsListWnd::HitTest(POINT pt, int* row, int* column) const {
  const int h = RowHeight();
  if (pt.y < 0 || h <= 0) return FALSE;
  const int r = pt.y / h;
  if (r >= GetVisibleRows() || r >= kMaxHitRows || m_nTop + r >= GetItemCount()) return FALSE;
  for (int c = 2; c >= 1; --c) {
    const RECT& cell = m_hit[c][r];
    if (cell.right > cell.left && pt.x >= cell.left && pt.x < cell.right && pt.y >= cell.top && pt.y < cell.bottom) {
      if (row) *row = r;
      if (column) *column = c;
      return TRUE;
    }
  }
  return FALSE;
}

void CTANewsListWnd::InvalidateListRow(int row) {
  if (!m_hWnd || row < 0) return;
  RECT client;
  GetClientRect(&client);
  const int h = RowHeight();
  RECT r = {client.left, client.top + row * h, client.right, client.top + (row + 1) * h};
  InvalidateRect(&r, FALSE);
}

int CTANewsListWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CGridWnd::OnCreate(cs) == -1) return -1;
  // Mouse moves stop once the pointer leaves the window, so a 300 ms timer checks for that and
  // OnTimer clears the hover.
  SetTimer(kHoverTimer, 300, nullptr);
  MeasureRowHeight();
  return 0;
}

void CTANewsListWnd::OnMouseMove(UINT flags, CPoint pt) {
  int row = -1, column = -1;
  if (HitTest(pt, &row, &column)) {
    // Time and title share the row's hover look, so moving between the columns needs no redraw.
    if (row != m_nHoverRow) {
      InvalidateListRow(m_nHoverRow);
      InvalidateListRow(row);
    }
  } else {
    InvalidateListRow(m_nHoverRow);
  }
  m_nHoverRow = row;
  m_nHoverCol = column;
  // Then the grid's own handling: the dragging of a column edge.
  CGridWnd::OnMouseMove(flags, pt);
}

void CTANewsListWnd::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    CGridWnd::OnTimer(id);
    return;
  }
  POINT p;
  ::GetCursorPos(&p);
  if (m_nHoverRow < 0 || ::WindowFromPoint(p) == m_hWnd) return;
  InvalidateListRow(m_nHoverRow);
  m_nHoverRow = m_nHoverCol = -1;
}

// Lets the chart treat a press on the list as one on its own area. The point goes through screen
// coordinates into the chart's, and the message is posted, so the chart handles it after the
// current handler has returned.
void CTANewsListWnd::ForwardPress(UINT flags, CPoint pt) {
  CWnd* panel = GetParent();
  CWnd* chart = panel ? panel->GetParent() : nullptr;
  if (!chart || !chart->m_hWnd) return;
  ClientToScreen(&pt);
  chart->ScreenToClient(&pt);
  chart->PostMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
}

// The tool's id is the screen row, which OnNotify reads back to fetch the text when the tip asks
// for it.
INT_PTR CTANewsListWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  int row = -1;
  if (!HitTest(point, &row, nullptr) || !GetItemTexts(m_nTop + row, nullptr, nullptr)) return -1;
  if (pTI) {
    RECT client;
    GetClientRect(&client);
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(row);
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    // The tool covers the row from the client's left edge to the end of the clickable title, so
    // the tip's area takes in the time as well.
    pTI->rect = RECT{client.left, m_hit[2][row].top, m_hit[2][row].right, m_hit[2][row].bottom};
  }
  return row;
}

BOOL CTANewsListWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW)) {
    CString time, title;
    m_tipText.Empty();
    if (GetItemTexts(m_nTop + static_cast<int>(hdr->idFrom), &time, &title)) {
      m_tipText = time + "  " + title;
      if (m_tipText.GetLength() > 80) m_tipText = m_tipText.Left(80);
    }
    // An empty text is passed on too when the row no longer has a headline, so the previous row's
    // tip is not repeated.
    FillToolTipText(hdr, m_tipText, TRUE);
    if (hdr->hwndFrom)
      ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CGridWnd::OnNotify(wParam, lParam, pResult);
}

void CTANewsListWnd::OnLButtonDown(UINT flags, CPoint pt) {
  int row = -1, column = -1;
  if (HitTest(pt, &row, &column)) {
    m_nSelected = m_nTop + row;
    m_nHoverRow = row;
    m_nHoverCol = column;
    // The selection must be set first, because OpenSelected reads it. The press is forwarded below
    // whether or not it hit a headline.
    OpenSelected();
    Invalidate(FALSE);
  }
  ForwardPress(flags, pt);
}

// A right press selects the news area as a left one does; the chart has no menu of its own there.
void CTANewsListWnd::OnRButtonDown(UINT flags, CPoint pt) { ForwardPress(flags, pt); }

// Sends the selected headline to the owner frame and returns whether the frame reported success;
// FALSE also covers no frame and no such row.
BOOL CTANewsListWnd::OpenSelected() {
  StockNewsHeadline headline;
  CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  if (!frame || !frame->m_hWnd) return FALSE;
  if (m_nSelected >= 0 && m_nSelected < GetLiveCount()) {
    NEWS_HEADER h;
    if (!m_live->GetHeader(m_nSelected, &h)) return FALSE;
    NewsHeader article = NewsToArticleHeader(h);
    // The message carries the address of a local, so it has to be sent, not posted: the pointer is
    // valid only until the call returns.
    return frame->SendMessage(WM_SHOW_NEWS_ARTICLE, reinterpret_cast<WPARAM>(&article), 0) != 0;
  }
  if (!GetItem(m_nSelected, &headline)) return FALSE;
  // The main frame shows the article in its news window.
  return frame->SendMessage(WM_SHOW_STOCK_NEWS_ARTICLE, reinterpret_cast<WPARAM>(&headline), 0) != 0;
}

BOOL CTANewsListWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // One row per wheel message, whatever the size of delta; the selection does not move.
  ScrollBy(delta > 0 ? 0 : 1);
  return TRUE;
}

void CTANewsListWnd::OnKeyDown(UINT key, UINT, UINT) {
  switch (key) {
    case VK_UP: ScrollBy(5); break;
    case VK_DOWN: ScrollBy(6); break;
    case VK_PRIOR: ScrollBy(2); break;
    case VK_NEXT: ScrollBy(3); break;
    case VK_RETURN: OpenSelected(); break;
    default: break;
  }
}
