/*
 * Merges live headlines and older history into one row list and keeps the grid and scroll bar in
 * step with it. A reload runs in a fixed order: the dates are worked out first, both sources are
 * queried with those ranges, the rows are rebuilt, and then the layout reads their number.
 * Notifications take shorter paths that query one source or merge a pushed headline into the held
 * list. The grid reads the same rows through its pointer to this window, so it must be reset or
 * relocated after they change. Scrolling, keys and the wheel go through one command function,
 * which also updates the bar.
 */
#include "miratholm/tick/child/CTickNewsWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/news/CNewsHeadlineList.h"
#include "miratholm/news/NewsGrid.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/CStockNews.h"
#include "miratholm/tick/child/CTickNewsHeadlineGrid.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/common/text/DateUtil.h"

IMPLEMENT_DYNCREATE(CTickNewsWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickNewsWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// Must differ from the grid's child id, 9100, because both are children of this window.
constexpr UINT kScrollId = 9101;
constexpr int kScrollWidth = 15;
// The span in calendar days, counting the newest day itself.
constexpr int kHistoryDays = 31;
constexpr int kColBack = 20;

// Splits yyyymmdd by division: 20250331 gives 2025, 3 and 31. The day is checked against 31 and
// not against its month, so 20250231 passes and timegm later carries it into March. The outputs
// may be unset or partly meaningful when the result is false.
bool ParseDay(const CString& d, int* y, int* m, int* day) {
  if (d.GetLength() != 8) return false;
  for (int i = 0; i < 8; ++i)
    if (d[i] < '0' || d[i] > '9') return false;
  const int v = std::atoi(d.GetString());
  *y = v / 10000, *m = v / 100 % 100, *day = v % 100;
  return *y > 0 && *m >= 1 && *m <= 12 && *day >= 1 && *day <= 31;
}

// Noon in UTC, where no day is shortened or lengthened by a clock change. Two such times therefore
// differ by a whole multiple of 86400, and adding or subtracting days lands on noon of the right
// date, also over a month's end.
time_t DayTime(int y, int m, int d) {
  std::tm t = {};
  t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_hour = 12;
  return timegm(&t);
}

// Must stay in UTC like DayTime; local time could turn noon into a neighbouring date in far time
// zones.
CString DayText(time_t t) {
  std::tm out = {};
  gmtime_r(&t, &out);
  CString s;
  s.Format("%.4d%.2d%.2d", out.tm_year + 1900, out.tm_mon + 1, out.tm_mday);
  return s;
}

// Reads at most n characters, so a fixed-size field that is filled to its end without a
// terminating zero is still read within bounds. Trailing blanks are dropped.
CString Field(const char* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len]) ++len;
  CString s(p, static_cast<int>(len));
  s.TrimRight();
  return s;
}

}  // namespace

CString TickNewsDayBefore(const CString& date) {
  int y, m, d;
  if (!ParseDay(date, &y, &m, &d)) return date;
  return DayText(DayTime(y, m, d) - 86400);
}

TickNewsDates AdjustTickNewsDates(const CString& newest, const CString& firstLive) {
  TickNewsDates out;
  out.newsDate = newest;
  out.historyFrom = out.liveFrom = out.liveTo = newest;
  out.historyDays = kHistoryDays;
  int y, m, d;
  // A date such as "0" leaves with the ranges just set. RequestHistory parses historyFrom again
  // and asks for nothing then, although historyDays is still 31.
  if (!ParseDay(newest, &y, &m, &d)) return out;
  int fy, fm, fd;
  CString first = firstLive;
  // Without a usable first live day the live range shrinks to the newest day, which makes g 0 and
  // leaves 30 days to the history.
  if (!ParseDay(first, &fy, &fm, &fd)) {
    first = newest;
    fy = y, fm = m, fd = d;
  }
  // The distance between the two days, so the live range holds g + 1 days. From 20250320 to
  // 20250331 g is 11, the live news covers 12 days and the history gets 31 - 12 = 19, ending on
  // 20250319.
  const long g = static_cast<long>((DayTime(y, m, d) - DayTime(fy, fm, fd)) / 86400);
  if (g < out.historyDays) {
    out.historyFrom = TickNewsDayBefore(first);
    out.historyDays -= static_cast<int>(g) + 1;
    out.liveFrom = first;
    out.liveTo = newest;
  } else if (g == out.historyDays) {
    // At exactly 31 days apart the live range keeps its first day and so spans 32 days, one more
    // than the longer case below allows.
    out.liveFrom = first;
    out.liveTo = newest;
    out.historyDays = 0;
    out.historyFrom.Empty();
  } else {
    out.liveTo = newest;
    // Cuts the live range to 31 days with both ends counted: 30 days before 20250331 is 20250301.
    // This must run before historyDays is set to 0.
    out.liveFrom = DayText(DayTime(y, m, d) - static_cast<time_t>(out.historyDays - 1) * 86400);
    out.historyDays = 0;
    out.historyFrom.Empty();
  }
  return out;
}

// The grid object exists from construction, before either window does. Its stored indexes can thus
// be read at any time, while calls that need a window test m_hWnd first.
CTickNewsWnd::CTickNewsWnd() : m_grid(std::make_unique<CTickNewsHeadlineGridWnd>(this)) {}
// Defined here because the header only forward-declares the types held by its unique_ptr members,
// and deleting them needs the full types.
CTickNewsWnd::~CTickNewsWnd() = default;

// ---- Data --------------------------------------------------------------------------------------

void CTickNewsWnd::ReloadNewsDates() {
  CStockKey* key = GetStockKey();
  // Without a key the earlier dates and symbol id stay as they were.
  if (!key) return;
  CString d = "0";
  if (key->IsQuoteValid()) {
    const long v = LocalDateOfTime(key->GetField(3));
    if (v > 0) d.Format("%ld", v);
  }
  // The live news holder's newest and oldest days.
  CString newest, oldest;
  CStockMgr* mgr = CStockMgr::Get();
  if (CNewsCage* cage = mgr ? mgr->GetNewsCage() : nullptr) {
    if (!cage->GetLastNewsDay(&newest)) newest.Empty();
    if (!cage->GetFirstNewsDay(&oldest)) oldest.Empty();
  }
  // The later of the quote's day and the newest news day wins: a quote of 20250328 with news of
  // 20250331 gives 20250331. If neither is known, "0" remains, which BuildRows and
  // OnHalpDataNotify take as not loaded.
  if (!newest.IsEmpty() && (d == "0" || std::atoi(newest.GetString()) > std::atoi(d.GetString()))) d = newest;
  // The queries and the article links read this copy, so it has to be set before BuildRows runs.
  key->GetID(m_symbolId);
  m_dates = AdjustTickNewsDates(d, oldest);
}

// With both flags FALSE the rows are only rebuilt from the lists already held, which is how a
// pushed or separately requested change becomes visible. Nothing is sorted here: live rows come
// first, history rows follow, each in the order its list gives.
void CTickNewsWnd::BuildRows(BOOL requeryLive, BOOL requeryHistory) {
  if (requeryLive) {
    // The list, filter and codes are dropped together, as they describe one query. If no new list
    // can be made, m_live stays null and OnPushedHeadline ignores pushes.
    m_live.reset();
    m_liveFilter.reset();
    m_liveCodes.RemoveAll();
    CNewsHeadlineList* fresh = nullptr;
    if (m_dates.newsDate != "0" && NewsCreateList(&fresh)) {
      // The list handed back through the pointer is owned by m_live from here on.
      m_live.reset(fresh);
      m_liveFilter = std::make_unique<CNewsSourceList>();
      NewsFillSources(m_liveFilter.get());
      m_liveFilter->SetFilterSymbol(TRUE);
      m_liveFilter->SetFilterDate(TRUE);
      m_live->CollectSymbols({m_symbolId}, &m_liveCodes);
      m_live->Query(m_liveFilter.get(), &m_liveCodes, nullptr, m_dates.liveFrom, m_dates.liveTo, -1);
    }
  }
  if (requeryHistory) RequestHistory();
  m_rows.clear();
  if (m_live) {
    for (int i = 0; i < m_live->GetCount(); ++i) {
      NEWS_HEADER h;
      if (!m_live->GetHeader(i, &h)) continue;
      Row r;
      r.header = NewsToArticleHeader(h);
      r.time = NewsTimeText(h);
      r.title = Field(h.szTitle, sizeof h.szTitle);
      m_rows.push_back(r);
    }
  }
  if (m_history) {
    for (int i = 0; i < m_history->GetCount(); ++i) {
      StockNewsHeadline h;
      if (!m_history->GetHeadline(i, &h)) continue;
      Row r;
      // The header is zeroed first so that fields shorter in the source end in zeros. The time and
      // title copies also leave the last byte alone, which keeps them terminated even when the
      // source fills its array.
      std::memset(&r.header, 0, sizeof r.header);
      std::memcpy(r.header.szID, h.provider, std::min(sizeof r.header.szID, sizeof h.provider));
      std::memcpy(r.header.szDate, h.date, std::min(sizeof r.header.szDate, sizeof h.date));
      std::memcpy(r.header.szTime, h.time, std::min(sizeof r.header.szTime - 1, sizeof h.time));
      r.header.nSerial = h.serial;
      std::memcpy(r.header.szTitle, h.title, std::min(sizeof r.header.szTitle - 1, sizeof h.title));
      r.history = TRUE;
      NEWS_HEADER nh = {};
      std::memcpy(nh.szDate, r.header.szDate, sizeof nh.szDate);
      std::memcpy(nh.szTime, r.header.szTime, sizeof nh.szTime);
      r.time = NewsTimeText(nh);
      r.title = Field(h.title, sizeof h.title);
      m_rows.push_back(r);
    }
  }
}

void CTickNewsWnd::RequestHistory() {
  // Dropped before the request, so a failed or unneeded request leaves no history of an earlier
  // range or symbol.
  m_history.reset();
  CStockNews* news = nullptr;
  CStockMgr* mgr = CStockMgr::Get();
  // The quote library counts the days forward from the first: the history ends the day before
  // the live news begins.
  int y, m, d;
  if (mgr && m_dates.historyDays > 0 && ParseDay(m_dates.historyFrom, &y, &m, &d)) {
    // Both ends count, hence the day less: 19 days ending on 20250319 start on 20250301.
    const CString start = DayText(DayTime(y, m, d) - static_cast<time_t>(m_dates.historyDays - 1) * 86400);
    if (mgr->CreateStockNews(m_symbolId, start, m_dates.historyDays, &news)) m_history.reset(news);
  }
}

void CTickNewsWnd::OnPushedHeadline(const NEWS_NOTICE* notice) {
  if (!notice || !m_live || !m_liveFilter) return;
  // Uses the filter, codes and range of the last live query. A result of 0 or less means nothing
  // was taken, and the rows and view stay untouched.
  const int added = m_live->InsertNew(notice, m_liveFilter.get(), &m_liveCodes, nullptr, m_dates.liveFrom,
                                      m_dates.liveTo, -1);
  if (added <= 0) return;
  // The live rows come first and the newest of them on top.
  BuildRows(FALSE, FALSE);
  // The grid keeps its selected and first headlines where the new row moved them; at the first
  // row the view stays at the top and shows the new headline.
  m_grid->Relocate();
  // Comes after Relocate because the scroll bar takes its position from the grid's first line.
  LayoutControls();
  Repaint();
}

void CTickNewsWnd::Reload() {
  m_grid->Reset();
  ReloadNewsDates();
  BuildRows(TRUE, TRUE);
  LayoutControls();
  m_grid->Refresh();
  if (m_hWnd) Invalidate();
}

// ---- Geometry ----------------------------------------------------------------------------------

int CTickNewsWnd::GetTopRow() const { return m_grid->GetTopRow(); }
int CTickNewsWnd::GetSelectedRow() const { return m_grid->GetSelectedRow(); }

int CTickNewsWnd::GetVisibleRows() {
  if (!m_hWnd) return 0;
  return m_grid->m_hWnd ? m_grid->GetVisibleRowCount() : 0;
}

void CTickNewsWnd::LayoutControls() {
  if (!m_hWnd || !m_scroll.m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  const int width = LayoutGrid(rc.right, rc.bottom);
  if (m_grid->m_hWnd) SetColumnWidths(width);
  UpdateScrollBar();
}

// Decides on the bar and places both children. m_bScroll ends TRUE only when the bar is really
// shown, and DrawBackground relies on that.
int CTickNewsWnd::LayoutGrid(int cx, int cy) {
  const int v = GetVisibleRows();
  m_bScroll = v < static_cast<int>(m_rows.size());
  int right = cx;
  // The bar takes the right 15 pixels; without the settings or in the frame's second full-screen
  // mode there is no bar.
  if (m_bScroll && GetTickModeData() && !IsFrameInFullScreenMode2(this)) {
    right = cx - kScrollWidth;
    m_scroll.MoveWindow(right, 0, kScrollWidth, cy);
    m_scroll.ShowWindow(SW_SHOW);
  } else {
    m_bScroll = FALSE;
    m_scroll.ShowWindow(SW_HIDE);
  }
  // A window narrower than the bar would give a negative width: 10 - 15 becomes 0.
  right = std::max(0, right);
  if (m_grid->m_hWnd) m_grid->MoveWindow(0, 0, right, cy, TRUE);
  return right;
}

void CTickNewsWnd::SetColumnWidths(int width) {
  if (!m_grid->m_hWnd) return;
  if (width < 0) {
    RECT rc;
    GetClientRect(&rc);
    width = rc.right;
  }
  // Marker, date-time and title: the widths of ">> " and "00/00 00:000" in the text face.
  // Without the settings' text font every column falls back to 10 pixels.
  int widths[3] = {10, 10, 10};
  CTickModeData* md = GetTickModeData();
  if (CFontRef* font = md ? md->GetFont(0) : nullptr) {
    CClientDC dc(this);
    CFontSelector fs(&dc, font->GetFont());
    widths[0] = static_cast<int>(font->CalcTextSizeCached(&dc, CString(">> ")).cx);
    // The sample is one digit longer than a real "MM/DD HH:MM", which leaves a gap before the
    // title. It is measured with the font selected above, so the selector must still be in scope.
    widths[1] = dc.GetTextExtent("00/00 00:000").cx;
    widths[2] = std::max(0, width - widths[0] - widths[1]);
  }
  m_grid->SetColumnWidths(widths);
}

void CTickNewsWnd::UpdateScrollBar() {
  if (!m_scroll.m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  // An empty list sends the range 0..0 without asking for it; an unknown position or page is
  // left as the bar has it.
  const int end = static_cast<int>(m_rows.size()) - 1, pos = m_grid->GetTopRow(), page = GetVisibleRows();
  si.fMask = SIF_DISABLENOSCROLL | (end == -1 ? 0 : SIF_RANGE);
  si.nMin = 0;
  // The range is by row index and the page by visible rows, so the bar's last position is the last
  // first line: 20 rows with 5 visible give 0..19 and stop at 15.
  si.nMax = std::max(0, end);
  if (pos != -1) si.fMask |= SIF_POS, si.nPos = pos;
  if (page != 0 && page != -1) si.fMask |= SIF_PAGE, si.nPage = static_cast<UINT>(page);
  m_scroll.SetScrollInfo(&si, TRUE);
}

// The bar is updated after each command, since even a move of the selection can scroll the view.
void CTickNewsWnd::Command(int cmd, int pos) {
  m_grid->DoCommand(cmd, pos);
  UpdateScrollBar();
}

// ---- Events ------------------------------------------------------------------------------------

int CTickNewsWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  // Stays hidden until LayoutGrid finds more rows than fit.
  m_scroll.ShowWindow(SW_HIDE);
  if (!m_grid->CreateGrid()) return -1;
  return 0;
}

void CTickNewsWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window keeps its last layout.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  LayoutControls();
}

void CTickNewsWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  switch (code) {
    case SB_LINEUP: Command(kNewsScrollLineUp); break;
    case SB_LINEDOWN: Command(kNewsScrollLineDown); break;
    case SB_PAGEUP: Command(kNewsScrollPageUp); break;
    case SB_PAGEDOWN: Command(kNewsScrollPageDown); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Command(kNewsScrollTo, static_cast<int>(pos)); break;
    default: break;
  }
}

void CTickNewsWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_UP: Command(kNewsUp); break;
    case VK_DOWN: Command(kNewsDown); break;
    case VK_PRIOR: Command(kNewsPageUp); break;
    case VK_NEXT: Command(kNewsPageDown); break;
    case VK_HOME: Command(kNewsHome); break;
    case VK_END: Command(kNewsEnd); break;
    case VK_RETURN: Command(kNewsOpen); break;
    default: ForwardKeyToPane(key); break;
  }
  // The drawing tools see every key as well.
  CTickChildWnd::OnKeyDown(key, repeat, flags);
}

// Takes the focus so that the navigation keys reach OnKeyDown.
void CTickNewsWnd::OnLButtonDown(UINT, CPoint) { SetFocus(); }

BOOL CTickNewsWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // Three lines per message whatever the size of delta; only its sign counts.
  for (int i = 0; i < 3; ++i) Command(delta > 0 ? kNewsScrollLineUp : kNewsScrollLineDown);
  return TRUE;
}

BOOL CTickNewsWnd::OpenRow(int i) {
  if (i < 0 || i >= static_cast<int>(m_rows.size())) return FALSE;
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host ? host->FindOwnerFrame(this) : nullptr;
  if (!frame || !frame->m_hWnd) return FALSE;
  const CString links = NewsSymbolLinks(m_symbolId);
  // Passes pointers to the stored row and to a local text. That works because SendMessage returns
  // after the frame has handled the message; a posted message would find them gone or changed.
  frame->SendMessage(WM_SHOW_NEWS_ARTICLE, reinterpret_cast<WPARAM>(&m_rows[static_cast<size_t>(i)].header),
                     reinterpret_cast<LPARAM>(&links));
  return TRUE;
}

void CTickNewsWnd::Repaint() {
  if (!m_hWnd) return;
  // While a pane splitter is being dragged the refresh is only marked as needed, not carried out.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else m_grid->Refresh();
}

void CTickNewsWnd::OnSymbolChanged() { Reload(); }

void CTickNewsWnd::OnShowChanged(BOOL show) {
  if (!show) return;
  // Runs before the reload so the bar has the current style when the layout shows it.
  OnColorSchemeChanged();
  Reload();
}

void CTickNewsWnd::OnSettingsChanged() {
  LayoutControls();
  if (m_hWnd) Invalidate();
}

void CTickNewsWnd::OnColorSchemeChanged() {
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickNewsWnd::RedrawNow() {
  // The news cage drops what it holds and the quote service sends the news again: the live rows
  // come back with its notifications, the history is dropped and asked for again now.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->ClearNewsCache();
  if (m_live) m_live->RequestUpdate(nullptr);
  if (m_history) m_history->ClearAndClose();
  RequestHistory();
  // The history was requested just above and the live list is kept, so neither is queried again.
  BuildRows(FALSE, FALSE);
  LayoutControls();
  m_grid->Reset();
  if (!m_hWnd) return;
  // LayoutControls set the bar before the grid was reset, so its position is sent once more.
  UpdateScrollBar();
  m_grid->Refresh();
  Invalidate();
  UpdateWindow();
}

void CTickNewsWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  if (!GetStockKey()) return;
  switch (kind) {
    case 18:
      // Without a news date the window has not loaded yet: a pushed headline is left alone.
      if (m_dates.newsDate != "0") OnPushedHeadline(reinterpret_cast<const NEWS_NOTICE*>(data));
      return;
    case 12:
    case 16:
    case 19:
    case 21: {
      if (m_dates.newsDate == "0") ReloadNewsDates();
      // A rebuild that finds as many rows keeps the view; otherwise the grid finds its selected
      // and first headlines again where new rows moved them.
      const int before = static_cast<int>(m_rows.size());
      // Kind 21 queries the history again and keeps the live list; the other three kinds do the
      // reverse.
      BuildRows(kind != 21, kind == 21);
      if (static_cast<int>(m_rows.size()) == before) return;
      m_grid->Relocate();
      LayoutControls();
      Repaint();
      return;
    }
    case 17:
      Reload();
      return;
    default: return;
  }
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickNewsWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  // Fills the background alone; the grid and the bar are child windows and paint themselves.
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kColBack));
  });
}

// Draws the background, the grid and a visible bar into the given context, unlike OnDraw.
void CTickNewsWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  if (m_grid->m_hWnd && GetTickModeData()) {
    RECT gr;
    m_grid->GetWindowRect(&gr);
    ScreenToClient(&gr);
    const CPoint old = dc->GetViewportOrg();
    // The viewport origin is in device units, so child offsets are multiplied by scale: a bar at x
    // 585 with scale 2 starts 1170 right of the old origin. The old origin is put back after each
    // child, otherwise the next offset would add to it.
    dc->SetViewportOrg(old.x + gr.left * scale, old.y + gr.top * scale);
    m_grid->DrawAll(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
  if (m_bScroll && m_scroll.m_hWnd && m_scroll.IsWindowVisible()) {
    RECT sr;
    m_scroll.GetWindowRect(&sr);
    ScreenToClient(&sr);
    const CPoint old = dc->GetViewportOrg();
    dc->SetViewportOrg(old.x + sr.left * scale, old.y + sr.top * scale);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}
