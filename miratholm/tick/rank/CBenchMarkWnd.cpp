/*
 * Shows a benchmark symbol beside the pane's own: a title that links to it, a quote table, a
 * summary table for some symbols and a price chart. m_id names the key held in m_pool, and
 * GetBenchmarkKey is null while m_id is empty. Symbol changes, settings and data notifications end
 * in Recalc, which derives the axis mode, the price range and the labels from the key. Paint then
 * stacks the parts from the top, and DrawChart settles m_plot and runs Recalc again when the plot
 * has moved, since labels depend on its height.
 */
#include "miratholm/tick/rank/CBenchMarkWnd.h"

#include <algorithm>
#include <cmath>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "miratholm/tick/TickToolSurface.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CBenchMarkWnd, CTickChildWnd)


BEGIN_MESSAGE_MAP(CBenchMarkWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_MESSAGE(kTickSetSymbolMsg, OnGroupSymbol)
END_MESSAGE_MAP()

namespace {
constexpr const char* kDefaultBenchmark = "TSE.TW";
// Zero counts as missing here, for prices as well as for times.
bool Valid(long v) { return v != kBenchNoValue && v != 0; }
}  // namespace

CBenchMarkWnd::CBenchMarkWnd() : m_pool(0) {}

CBenchMarkWnd::~CBenchMarkWnd() { m_pool.ClearPoolStockKey(); }

// An empty m_id stands for "no benchmark", so callers have to test for null.
CStockKey* CBenchMarkWnd::GetBenchmarkKey() const { return m_id.empty() ? nullptr : m_pool.GetPoolStockKey(m_id.c_str()); }

// The first symbol of the pane's current compare list wins; without a pane, a list or a text
// there, the default is taken. The old key leaves the pool before the new one is added, and m_id
// is set just on success, so a failure leaves the window without a key instead of with the old
// one.
CStockKey* CBenchMarkWnd::OpenBenchmarkKey() {
  std::string id = kDefaultBenchmark;
  if (CTickPaneWnd* pane = FindOwnerTickPane()) {
    CCompareSymbolList& list = pane->GetCompareList(pane->GetCompareIndex());
    if (list.GetCount() > 0 && !list.GetSymbolAt(0).IsEmpty()) id = list.GetSymbolAt(0).GetString();
  }
  if (!m_id.empty()) m_pool.DelPoolStockKey(m_id.c_str());
  m_id.clear();
  CStockKey* key = m_pool.AddPoolStockKey(id.c_str());
  if (key) m_id = id;
  return key;
}

// Wraps the key's price ladder for the range and label functions. The functions hold the bare key
// pointer, so they must not outlive the key; callers use them within a single call.
BenchPriceSteps CBenchMarkWnd::Steps() const {
  const CStockKey* k = GetBenchmarkKey();
  BenchPriceSteps s;
  // A step is at least 1 even where the key reports 0 or less, so that walking by steps moves on.
  // Without a key the step is 1 and the bounds return their argument.
  s.spread = [k](long p) { return k ? std::max(1L, static_cast<long>(k->FindSpread(static_cast<int>(p)))) : 1L; };
  s.atOrAbove = [k](long v) { return k ? static_cast<long>(k->CheckUpperPrice(static_cast<int>(v))) : v; };
  s.atOrBelow = [k](long v) { return k ? static_cast<long>(k->CheckLowerPrice(static_cast<int>(v))) : v; };
  // A bound below zero (a spread's price) takes the mirrored ladder.
  s.boundAbove = [k](long v) {
    if (!k) return v;
    const int i = static_cast<int>(v);
    return static_cast<long>(v < 0 ? k->FindUpperPrice2(i) : k->FindUpperPrice1(i));
  };
  s.boundBelow = [k](long v) {
    if (!k) return v;
    const int i = static_cast<int>(v);
    return static_cast<long>(v < 0 ? k->FindLowerPrice2(i) : k->FindLowerPrice1(i));
  };
  s.above = [k](long v) { return k ? static_cast<long>(k->FindUpperPrice(static_cast<int>(v))) : v + 1; };
  return s;
}

// Prepares the data of one axis: deal times for equal steps, or trading sessions for a time axis.
// The other kind is not refreshed, so readers have to look at m_tickAxis first.
BOOL CBenchMarkWnd::UpdateAxisMode() {
  CStockKey* k = GetBenchmarkKey();
  CTickModeData* md = GetTickModeData();
  if (!k || !md) return FALSE;
  const int type = k->GetSymbolType();
  m_tickAxis = BenchUsesTickAxis(md->GetChart(), type, m_id) ? TRUE : FALSE;
  if (m_tickAxis) {
    CollectTickTimes();
  } else {
    m_sessions = BenchLoadSessions(k->GetTradeTime(0), k->GetTradeTime(1),
                                   md->GetShowBenchmark() || type == 2 || type == 3 || type == 4 || type == 11 || type == 15);
  }
  return TRUE;
}

void CBenchMarkWnd::UpdateFirstTick() {
  CStockKey* k = GetBenchmarkKey();
  // The earlier first deal goes in as well, so the result builds on the present view; -1 in
  // m_firstTick asks for a fresh start.
  m_firstTick = BenchUpdateFirstTick(k ? k->GetTickCurrentIndex(1) : 0, m_firstTick, m_plot.right - m_plot.left, m_pixels);
}

void CBenchMarkWnd::CollectTickTimes() {
  m_tickTimes.clear();
  CStockKey* k = GetBenchmarkKey();
  // Without a first deal the list stays empty. Otherwise entry 0 belongs to the deal m_firstTick,
  // so the list has to be collected again whenever that index changes.
  if (!k || m_firstTick < 0) return;
  const int n = k->GetTickCurrentIndex(1);
  for (int i = m_firstTick; i < n; ++i) m_tickTimes.push_back(static_cast<unsigned>(k->GetTickField(1, i, 47)));
}

// Rebuilds what the chart derives from the key. The order counts: the axis mode decides whether a
// first deal is needed, the first deal limits the range, and the range gives the labels. It is run
// after new data, new settings and a new size, and from within DrawChart.
void CBenchMarkWnd::Recalc() {
  // Cleared before the early return, so that a missing key leaves equal bounds, which the drawing
  // code takes as "no range".
  m_top = m_bottom = 0;
  m_labels.clear();
  CStockKey* k = GetBenchmarkKey();
  CTickModeData* md = GetTickModeData();
  if (!k || !md) return;
  const int type = k->GetSymbolType();
  UpdateAxisMode();
  if (m_tickAxis) UpdateFirstTick();
  BenchRangeInput in;
  // On the time axis deals count from the start; on the tick axis the index of the first shown
  // deal goes along with the full price list.
  in.firstShown = m_tickAxis ? std::max(m_firstTick, 0) : 0;
  in.symbolType = type;
  in.yScale = md->GetYScale();
  in.percent = md->GetPercent() > 0 ? md->GetPercent() : 5;
  in.reference = k->GetField(6);
  in.upLimit = k->GetField(10);
  in.downLimit = k->GetField(11);
  const int n = k->GetTickCurrentIndex(1);
  in.prices.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) in.prices.push_back(k->GetTickField(1, i, 48));
  // Without a reference the first deal stands in for it.
  if (!Valid(in.reference) || in.reference < 0)
    for (long p : in.prices)
      if (Valid(p) && p > 0) {
        in.reference = p;
        break;
      }
  const BenchPriceSteps steps = Steps();
  if (!BenchCalcRange(in, steps, &m_top, &m_bottom)) m_top = m_bottom = 0;
  // Labels need a plot with some height. While there is none they stay empty, and DrawChart calls
  // again once it has placed the plot.
  if (m_plot.bottom > m_plot.top) {
    BenchLabelInput li;
    li.top = m_top;
    li.bottom = m_bottom;
    li.reference = k->GetField(6);
    li.symbolType = type;
    li.decimals = k->GetDecimalPt();
    li.yScale = in.yScale;
    li.percent = in.percent;
    li.plotTop = m_plot.top;
    li.plotBottom = m_plot.bottom;
    li.labelHeight = std::max(m_labelHeight, 1);
    m_labels = BenchAxisLabels(li, steps);
  }
  if (m_tickAxis) {
    // The first deal may move here to keep the newest one in view, so the times collected by
    // UpdateAxisMode are out of step and are gathered again.
    m_firstTick = BenchKeepLastTickVisible(n, m_firstTick, m_plot.right - m_plot.left, m_pixels);
    CollectTickTimes();
  }
}

// The view is reset before the new key is opened, because an index into the old symbol's deals
// means nothing for the new one. Recalc runs even when no key was opened, which empties range and
// labels.
void CBenchMarkWnd::OnSymbolChanged() {
  m_firstTick = -1;
  m_tickTimes.clear();
  if (CStockKey* k = OpenBenchmarkKey()) {
    k->UpdateQuote();
    k->UpdateTick(1, 0, 0);
  }
  Recalc();
  if (m_hWnd) Invalidate();
}

void CBenchMarkWnd::OnShowChanged(BOOL show) {
  if (show) {
    // As a symbol change, but only a window that got its key is repainted.
    m_firstTick = -1;
    m_tickTimes.clear();
    CStockKey* k = OpenBenchmarkKey();
    if (k) {
      k->UpdateQuote();
      k->UpdateTick(1, 0, 0);
    }
    Recalc();
    if (k && m_hWnd) Invalidate();
    return;
  }
  // A hidden window gives its key back. With m_id empty, OnHalpDataNotify drops what still
  // arrives, and the next show opens a key afresh.
  if (!m_id.empty()) m_pool.DelPoolStockKey(m_id.c_str());
  m_id.clear();
}

void CBenchMarkWnd::RedrawNow() {
  // A drawing tool bound to this window is bound again and follows the newest deal.
  if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(this)) {
    ReleaseTool();
    BindCurrentTool();
    SetFollowLastBar(1);
  }
  // The first deal and its times are dropped before the buffer is cleared, as both refer to deals
  // that are about to be read again.
  m_firstTick = -1;
  m_tickTimes.clear();
  if (CStockKey* k = GetBenchmarkKey()) {
    // The benchmark's deals are read again whole.
    k->ClearBuffer(1);
    k->UpdateQuote();
    k->UpdateData(1);
    k->UpdateTick(1, 0, 0);
  }
  Recalc();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CBenchMarkWnd::OnSettingsChanged() {
  Recalc();
  if (m_hWnd) Invalidate();
}

void CBenchMarkWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  // The pool has to accept the notification before anything is recalculated; what it declines
  // causes no work here.
  if (!GetBenchmarkKey() || !m_pool.DoHalpSDataNotify(kind, data)) return;
  if (kind < 1 || kind > 6) return;
  // The view is remembered before Recalc overwrites it. The comparison further down tells whether
  // old pixels still fit.
  const int first = m_firstTick;
  const long top = m_top, bottom = m_bottom;
  Recalc();
  // The title and tables show the newest quote: they are repainted whatever the chart needs.
  if (m_hWnd && m_headerBottom > 0) {
    RECT client;
    GetClientRect(&client);
    const RECT header = {client.left, client.top, client.right, std::min<LONG>(client.bottom, m_headerBottom + 2)};
    InvalidateRect(&header, TRUE);
  }
  // While the pane's splitter is dragged the chart is not repainted for each notification; the
  // pane is marked for a refresh instead.
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  if (!m_hWnd) return;
  // New deals in the same view and range change only the newest deal's columns.
  RECT plot, times;
  // A changed first deal or bound shifts the whole line, so the narrow repaint is limited to an
  // unchanged view. Other kinds of data, or a strip that cannot be found, repaint the whole
  // window.
  if ((kind == HALPS_TICKRESET || kind == HALPS_SYMBOLTICK) && first == m_firstTick && top == m_top &&
      bottom == m_bottom && GetNewestTickStrip(&plot, &times)) {
    InvalidateRect(&plot, FALSE);
    if (times.right > times.left) InvalidateRect(&times, FALSE);
    return;
  }
  Invalidate();
}

// Finds the columns that a newly arrived deal can alter, plus the part of the time strip below
// them on the tick axis. FALSE tells the caller to repaint everything.
BOOL CBenchMarkWnd::GetNewestTickStrip(RECT* plot, RECT* times) {
  *plot = *times = RECT{};
  CStockKey* k = GetBenchmarkKey();
  const RECT& P = m_plot;
  if (!k || P.right <= P.left || P.bottom <= P.top) return FALSE;
  const int n = k->GetTickCurrentIndex(1);
  const int W = P.right - P.left;
  int newest = -1;
  for (int i = n - 1; i >= 0 && newest < 0; --i)
    if (Valid(k->GetTickField(1, i, 47))) newest = i;
  // A newest deal left of the first shown one has no column in the plot.
  if (newest < 0 || (m_tickAxis && (m_firstTick < 0 || newest < m_firstTick))) return FALSE;
  const long tn = k->GetTickField(1, newest, 47);
  auto xOf = [&](int i) {
    return m_tickAxis ? TickX(i) : BenchTimeToX(m_sessions, static_cast<int>(k->GetTickField(1, i, 47)), P.left, W);
  };
  const int xn = xOf(newest);
  int x0 = xn;
  if (m_tickAxis) {
    // Deals sharing the newest time are included back to the first of them, without leaving the
    // view.
    for (int i = newest - 1; i >= m_firstTick && k->GetTickField(1, i, 47) == tn; --i) x0 = xOf(i);
  } else {
    // Several deals can share a pixel column, so the search goes back to the nearest different
    // one. The line segment from there into the newest column is then repainted too: columns 197
    // and 200 give a strip from 195 to 202.
    for (int i = newest - 1; i >= 0; --i) {
      if (!Valid(k->GetTickField(1, i, 47))) continue;
      const int x = xOf(i);
      if (x != xn) {
        x0 = x;
        break;
      }
    }
  }
  *plot = RECT{std::max(x0 - 2, P.left), P.top, std::min(xn + 2, P.right), P.bottom};
  if (m_tickAxis && m_timeBottom > P.bottom) {
    RECT client;
    GetClientRect(&client);
    // Time labels are centred on their deal and reach half their width beyond it, so the strip is
    // widened by that much. Until DrawChart has measured a label, the full client width is taken.
    const int half = m_halfClock;
    *times = half > 0 ? RECT{std::max(x0 - half, client.left), P.bottom, std::min(xn + half, client.right), m_timeBottom}
                      : RECT{client.left, P.bottom, client.right, m_timeBottom};
  }
  // Clipping can leave nothing when the deal lies outside the plot.
  return plot->right > plot->left;
}

void CBenchMarkWnd::OnSize(UINT type, int cx, int cy) {
  CTickChildWnd::OnSize(type, cx, cy);
  // A minimized or empty window keeps its plot and range; just the step falls back to 1, which is
  // never zero for the divisions that use it.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
    m_pixels = 1;
    return;
  }
  // The wider the window, the wider each deal's step on the tick axis.
  m_pixels = BenchPixelsPerTick(cx);
  // The step has to be set first, because Recalc uses it to choose the first shown deal.
  Recalc();
  Invalidate();
}

// Passes the benchmark to the pane when the point lies on the title; open tells a double click
// from a single one. TRUE means that the title was hit, even if no pane was found to take the
// symbol.
BOOL CBenchMarkWnd::LinkTitle(POINT pt, BOOL open) {
  const RECT& t = m_titleRect;
  if (m_id.empty() || !GetBenchmarkKey() || !GetTickModeData() || pt.x < t.left || pt.x >= t.right || pt.y < t.top ||
      pt.y >= t.bottom)
    return FALSE;
  const CString id(m_id.c_str());
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->SyncSymbolToPage(&id, open, TRUE, CString(), -1);
  return TRUE;
}

void CBenchMarkWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // The result is not used: a click on the title still reaches the base class below, unlike a
  // double click, which ends at the title.
  LinkTitle(POINT{pt.x, pt.y}, FALSE);
  // A click on the chart makes it the pane's chart for the data inspector.
  const RECT& p = m_plot;
  if (pt.x >= p.left && pt.x < p.right && pt.y >= p.top && pt.y < p.bottom) TickChartTakeTools(this);
  CTickChildWnd::OnLButtonDown(flags, pt);
}

void CBenchMarkWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  // A double click on the title opens the benchmark; elsewhere it is the chart's.
  if (!LinkTitle(POINT{pt.x, pt.y}, TRUE)) CTickChildWnd::OnLButtonDblClk(flags, pt);
}

// Mouse moves arrive in great numbers, so the title is repainted just when the state changes. The
// update is immediate, to let the underline follow the mouse without delay.
void CBenchMarkWnd::SetTitleHot(BOOL hot) {
  if (hot == m_hot) return;
  m_hot = hot;
  if (!m_hWnd) return;
  InvalidateRect(&m_titleRect, FALSE);
  UpdateWindow();
}

void CBenchMarkWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    // A leave request is good for a single WM_MOUSELEAVE, so OnMouseLeave clears the flag and the
    // next move asks again. A failed request is also tried again on the next move.
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
  }
  const RECT& t = m_titleRect;
  SetTitleHot(GetBenchmarkKey() && pt.x >= t.left && pt.x < t.right && pt.y >= t.top && pt.y < t.bottom);
  CTickChildWnd::OnMouseMove(flags, pt);
}

void CBenchMarkWnd::OnMouseLeave() {
  m_tracking = false;
  SetTitleHot(FALSE);
}

// Takes a symbol sent to the window group, with the message's first parameter pointing at its
// text. It goes into the shared mode data and not into m_id, which changes through
// OpenBenchmarkKey and on hiding. An empty text or a locked symbol is ignored.
LRESULT CBenchMarkWnd::OnGroupSymbol(WPARAM symbol, LPARAM) {
  const char* text = reinterpret_cast<const char*>(symbol);
  CTickModeData* md = GetTickModeData();
  if (!text || !*text || !md || md->IsSymbolLocked()) return 0;
  CString current;
  md->GetSymbolID(&current);
  // The same symbol in other letter case is no change and stops here, before the mode data is set
  // and the window painted.
  if (current.CompareNoCase(text) == 0) return 0;
  md->SetSymbolID(CString(text), TRUE, TRUE);
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  return 0;
}

// Expects the mode data and the scheme to exist, which Paint and its callers have checked. The
// result is the height used, and m_titleRect is set for the mouse handlers.
int CBenchMarkWnd::DrawTitle(CDC* dc, const RECT& client) {
  CTickModeData* md = GetTickModeData();
  CFontRef* font = md->GetLargerFont(0);
  CString text;
  FormatSymbolName(&text, m_id.c_str(), "", md->GetShowSymbolID());
  // A symbol without a known name shows its id, so the title keeps a size and can be clicked.
  if (text.IsEmpty()) text = m_id.c_str();
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const CSize size = dc->GetTextExtent(text);
  RECT r = {client.left, client.top, std::min(static_cast<int>(client.right), static_cast<int>(client.left) + size.cx),
            client.top + size.cy};
  const COLORREF color = GetSymbolColor(CString(m_id.c_str()), m_pScheme);
  dc->SetTextColor(color);
  // In a client area lower than the text nothing is written, but the full height is still
  // returned.
  if (client.bottom - client.top >= size.cy)
    dc->DrawText(text, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (size.cx > client.right - client.left ? DT_END_ELLIPSIS : 0));
  if (m_hot) {
    // The title reads as a link while the mouse is on it.
    CPen pen(PS_SOLID, 1, color);
    CPenSelector ps(dc, &pen);
    dc->MoveTo(r.left, r.top + size.cy + 1);
    dc->LineTo(r.right, r.top + size.cy + 1);
    dc->SetBkColor(m_pScheme->GetColor(20));
  }
  // The rectangle is two pixels higher than the text. The underline lies at size.cy + 1, on the
  // last row inside, so SetTitleHot repaints it together with the text.
  m_titleRect = RECT{0, 0, size.cx, size.cy + 2};
  return size.cy + 2;
}

// A field outside the switch keeps id 0 and gives an empty title.
CString CBenchMarkWnd::QuoteTitle(int f, int type) {
  UINT id = 0;
  switch (f) {
    case 48: id = type == 2 || type == 3 || type == 4 || type == 8 || type == 11 ? 39004 : 39001; break;
    case 78: id = 40001; break;
    case 51: id = 39005; break;
    case 47: id = 40408; break;
    case 79: id = 40002; break;
    case 52: id = 39006; break;
    default: break;
  }
  CString s;
  s.LoadString(id);
  return s;
}

namespace {
// The layout of the quote table, two rows of three fields. Measuring and drawing both walk this
// array, so a changed field needs a title in QuoteTitle and a case in GetQuoteCell.
constexpr int kQuoteFields[2][3] = {{48, 78, 51}, {47, 79, 52}};
}  // namespace

// Computes one set of column boxes for both tables, from the widest title, the widest value and
// the width of a digit. It has to run before either table is drawn. The boxes are emptied first,
// so nothing of an earlier symbol is left when the key is missing.
void CBenchMarkWnd::MeasureTables(CDC* dc, int width) {
  CTickModeData* md = GetTickModeData();
  CStockKey* k = GetBenchmarkKey();
  m_cells = BenchCells{};
  m_cellTitle = 0;
  if (!md || !k) return;
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  int T = 0, V = 0, digit = 0;
  {
    CFontSelector a(dc, textFont ? textFont->GetFont() : nullptr);
    for (const auto& row : kQuoteFields)
      for (int f : row) T = std::max(T, static_cast<int>(dc->GetTextExtent(QuoteTitle(f, k->GetSymbolType())).cx));
  }
  {
    CFontSelector b(dc, digitFont ? digitFont->GetFont() : nullptr);
    digit = static_cast<int>(dc->GetTextExtent("9").cx);
    // The price leaves room for its mark, the change for its triangle.
    for (const auto& row : kQuoteFields)
      for (int f : row) {
        const CString text = GetQuoteCell(f).text + (f == 48 ? "s" : f == 78 ? "99" : "");
        V = std::max(V, static_cast<int>(dc->GetTextExtent(text).cx));
      }
  }
  Summary sum;
  // A summary wider than the quotes widens the boxes of both tables, which keeps their columns
  // under one another.
  if (GetSummary(&sum)) {
    int t = 0, v = 0;
    SummaryWidths(dc, textFont, digitFont, sum, &t, &v);
    T = std::max(T, t);
    V = std::max(V, v);
  }
  m_cellTitle = T;
  m_cells = BenchLayoutCells(width, T, V, digit);
}

// Draws into the boxes from MeasureTables and returns the height of two rows. Rows take the height
// of the tallest title or value, measured in their own fonts.
int CBenchMarkWnd::DrawQuoteTable(CDC* dc, RECT area) {
  CTickModeData* md = GetTickModeData();
  CStockKey* k = GetBenchmarkKey();
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  const int type = k->GetSymbolType();
  int h = 0;
  for (const auto& row : kQuoteFields)
    for (int f : row) {
      CFontSelector a(dc, textFont ? textFont->GetFont() : nullptr);
      const int th = static_cast<int>(dc->GetTextExtent(QuoteTitle(f, type)).cy);
      CFontSelector b(dc, digitFont ? digitFont->GetFont() : nullptr);
      h = std::max({h, th, static_cast<int>(dc->GetTextExtent(GetQuoteCell(f).text).cy)});
    }
  const UINT fit = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  for (int r = 0; r < 2; ++r) {
    const int y = area.top + r * h;
    // A row that would cross the lower edge is left out whole, though the returned height still
    // counts it.
    if (y + h > area.bottom) break;
    for (int c = 0; c < 3; ++c) {
      int l = 0, rr = 0;
      if (!BenchCellBox(m_cells, c, area.left, area.right, &l, &rr)) break;
      const int f = kQuoteFields[r][c];
      const RECT box = {l, y, rr, y + h};
      RECT tr = box;
      tr.right = std::min(box.right, box.left + static_cast<LONG>(m_cellTitle));
      {
        CFontSelector a(dc, textFont ? textFont->GetFont() : nullptr);
        dc->SetTextColor(m_pScheme->GetColor(21));
        const CString t = QuoteTitle(f, type);
        const bool whole = dc->GetTextExtent(t).cx <= tr.right - tr.left;
        dc->DrawText(t, &tr, DT_LEFT | fit | (whole ? 0 : DT_END_ELLIPSIS));
      }
      RECT vr = box;
      vr.left = tr.right;
      const QuoteCell q = GetQuoteCell(f);
      CFontSelector b(dc, digitFont ? digitFont->GetFont() : nullptr);
      const COLORREF color = q.color;
      dc->SetTextColor(color);
      const int room = vr.right - vr.left;
      const long raw = q.raw;
      const bool valid = raw != kBenchNoValue && raw != 0;
      // The mark is drawn just where value and mark fit together; in a narrow cell the value has
      // precedence.
      if (f == 48 && valid && dc->GetTextExtent(q.text + "s").cx <= room) {
        // The last price's status mark (or its move against the previous deal) in a slot at its right.
        const int status = static_cast<int>(k->GetField(5));
        // The rectangle that comes back is what the mark has left for the value.
        vr = DrawQuoteStatusMark(dc, digitFont, m_pScheme, vr, status, static_cast<int>(raw), static_cast<int>(k->GetField(82)),
                                 m_pScheme->GetColor(27), m_pScheme->GetColor(28), m_pScheme->GetColor(29), k->GetExchID(),
                                 static_cast<int>(k->GetField(714)), 0, TRUE);
        dc->SetTextColor(color);
      } else if (f == 78 && valid && dc->GetTextExtent(q.text + "99").cx <= room) {
        // The change's direction as a triangle at the value part's left.
        const int w = static_cast<int>(dc->GetTextExtent("999").cx) * 2 / 3;
        FillTriangle(dc, RECT{vr.left, vr.top, vr.left + w, vr.bottom}, color, raw > 0);
        vr.left += w;
      }
      const bool whole = dc->GetTextExtent(q.text).cx <= vr.right - vr.left;
      dc->DrawText(q.text, &vr, DT_RIGHT | fit | (whole ? 0 : DT_END_ELLIPSIS));
    }
  }
  return 2 * h;
}

bool CBenchMarkWnd::PercentLabels() {
  CTickModeData* md = GetTickModeData();
  return md != nullptr && md->GetYLabel() == 2;
}

// Writes a value in the style of the axis: a ratio, an index number or a price. The index style
// also takes m_top, so the same value can read differently after the range has changed.
CString CBenchMarkWnd::LabelText(long v) {
  CStockKey* k = GetBenchmarkKey();
  if (!k) return CString();
  if (PercentLabels()) {
    // The change against the reference, in hundredths of a percent; none without either.
    const long r = k->GetField(6);
    CString text;
    if (!Valid(r) || r < 0 || !Valid(v)) return text;
    // A value of 10250 against 10000 gives 250, which stands for 2.50 percent. The product is
    // formed in double and rounded, so it neither overflows nor loses its fraction to integer
    // division.
    k->GetPriceChangeRatioString(static_cast<int>(std::llround((v - r) * 10000.0 / r)), text);
    return text;
  }
  if (BenchIsIndexLike(k->GetSymbolType()))
    return BenchIndexLabelText(v, k->GetField(6), m_top, k->GetDecimalPt()).c_str();
  CString text;
  k->GetPriceString(static_cast<int>(v), text, 0);
  return text;
}

// The axis font has to be selected already, as DrawChart does. Where there are no labels to
// measure, sample digits or the reference price stand in, so the strip has a width before the
// first range is known.
int CBenchMarkWnd::MeasureLabels(CDC* dc) {
  CStockKey* k = GetBenchmarkKey();
  const int wide = dc->GetTextExtent("00.00").cx;
  if (!k) return wide + dc->GetTextExtent("0").cx;
  const long r = k->GetField(6);
  if (PercentLabels()) {
    if (!Valid(r) || r < 0) return wide + dc->GetTextExtent("0").cx;
    if (m_top == 0 && m_bottom == 0) return wide;
    int width = 0;
    for (long v : m_labels)
      if (v != 0) width = std::max(width, static_cast<int>(dc->GetTextExtent(LabelText(v)).cx));
    return width;
  }
  if (m_top == 0 && m_bottom == 0) {
    // No range yet: room for the reference price (an index without one measures nothing).
    if (!Valid(r) && BenchIsIndexLike(k->GetSymbolType())) return 0;
    return dc->GetTextExtent(LabelText(r)).cx;
  }
  int width = 0;
  // The ten label slots: those without a value hold 0 and are measured as such.
  for (size_t i = 0; i < 10; ++i)
    width = std::max(width, static_cast<int>(dc->GetTextExtent(LabelText(i < m_labels.size() ? m_labels[i] : 0)).cx));
  return width;
}

int CBenchMarkWnd::MapY(long v) const {
  CStockKey* k = GetBenchmarkKey();
  const long r = k ? k->GetField(6) : kBenchNoValue;
  int y = 0, split = 0;
  // A split scale around the reference is tried first; when it does not apply, the value is placed
  // linearly between the bounds.
  if (Valid(r) && BenchSplitY(v, m_bottom, m_top, r, m_plot.top, m_plot.bottom, &y, &split)) return y;
  return BenchValueToY(v, m_bottom, m_top, m_plot.top, m_plot.bottom);
}

// Lays out and draws the chart in three stages: the plot's place, the axes with their grid, then
// the price line. It also stores m_plot, m_timeBottom and m_halfClock, on which hit tests and
// partial repaints depend until the next paint.
void CBenchMarkWnd::DrawChart(CDC* dc, RECT area) {
  CTickModeData* md = GetTickModeData();
  CStockKey* k = GetBenchmarkKey();
  CFontRef* axis = md->GetSmallerFont(1);
  if (!axis || area.right - area.left < 4 || area.bottom - area.top < 4) return;
  CFontSelector fs(dc, axis->GetFont());
  const CSize hh = dc->GetTextExtent("00:00");
  const int h = hh.cy;
  // Eight percent is added for spacing and rounded down: 25 gives 27. It is set ahead of the
  // Recalc below, which passes it on to the label spacing.
  m_labelHeight = h * 108 / 100;
  // Label strip at the left, time strip at the bottom.
  const int labelWidth = std::max(MeasureLabels(dc), 2);
  // The label strip starts the width of "0." inside the area.
  const int lead = static_cast<int>(dc->GetTextExtent("0.").cx);
  // The chart keeps a pixel clear of the area on every side.
  const RECT A = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  // Half a text line stays free at the top for the highest label. At the bottom one line goes to
  // the times and half a line to their marks: with h 12 and A.bottom 300 the plot ends at 279.
  RECT P = {A.left + lead + labelWidth + 3, A.top + h / 2 + 3, A.right - 3, A.bottom - h - h / 2 - 3};
  // An area too small for a readable chart is left blank, and m_plot keeps its former value.
  if (P.right - P.left < 3 * h || P.bottom - P.top < h) return;
  // A fixed percent band: the plot is the part of the band the snapped range covers.
  long bandTop = 0, bandBottom = 0;
  if (md->GetYScale() == 4 && m_top != m_bottom &&
      BenchExactPercentBand(k->GetField(6), md->GetPercent() > 0 ? md->GetPercent() : 5, k->GetSymbolType(), Steps(),
                            &bandTop, &bandBottom)) {
    // The fitted edges go into P before it is compared with m_plot, so that fitting alone also
    // counts as a move.
    int top = P.top, bottom = P.bottom;
    BenchFitPlotToBand(m_top, m_bottom, bandTop, bandBottom, &top, &bottom);
    P.top = top;
    P.bottom = bottom;
  }
  m_timeBottom = area.bottom;
  m_halfClock = static_cast<int>(hh.cx) / 2;
  const bool moved = P.top != m_plot.top || P.bottom != m_plot.bottom || P.left != m_plot.left || P.right != m_plot.right;
  m_plot = P;
  // This comes before anything of the chart is drawn, so labels, range and first deal are up to
  // date for all that follows.
  if (moved) Recalc();  // the labels follow the plot's height
  dc->FillSolidRect(&P, m_pScheme->GetColor(41));
  const long r = k->GetField(6);
  const int W = P.right - P.left;
  const COLORREF back = m_pScheme->GetColor(20);
  // Hours along the sessions, in the time strip under the plot.
  const COLORREF axisColour = m_pScheme->GetColor(74);
  dc->SetTextColor(axisColour);
  // The strip begins half a label left of the plot, so the label at the opening edge can be
  // centred without being cut.
  const RECT S = {P.left - static_cast<int>(hh.cx) / 2, A.bottom - h, P.right, A.bottom};
  const auto timeLabel = [&](const CString& label, int x, int w) {
    dc->ExtTextOut(x - w / 2, S.top, ETO_CLIPPED, &S, label, nullptr);
    // Its tick mark hangs from the plot's bottom edge.
    const RECT mark = {x, P.bottom, x + 1, P.bottom + h / 2};
    dc->FillSolidRect(&mark, axisColour);
  };
  // Far enough left for the first label to pass the distance test.
  int lastEnd = -100000;
  const BenchSessions& s = m_sessions;
  if (m_tickAxis && m_firstTick >= 0) {
    // One label per new time text of the shown deals, where it keeps its distance.
    const int spacing = std::max(3, static_cast<int>(dc->GetTextExtent("0").cx));
    CString previous;
    for (int i = m_firstTick, n = k->GetTickCurrentIndex(1); i < n; ++i) {
      CString label;
      if (k->GetTickFieldString(1, i, 47, label, 1) == kBenchNoValue || label.IsEmpty() || label == previous) continue;
      // Remembered even if the label is then dropped for lack of room; the next deal with the same
      // text is thus skipped, and not labelled at a later place.
      previous = label;
      const int x = TickX(i), w = dc->GetTextExtent(label).cx;
      if (x + w / 2 >= S.right) break;
      if (x - w / 2 - spacing <= lastEnd) continue;
      dc->ExtTextOut(x - w / 2, S.top, ETO_CLIPPED, &S, label, nullptr);
      lastEnd = x + w / 2 + spacing;
      // The first deal lies at the plot's left edge, where the frame is drawn, so it gets neither
      // grid line nor mark.
      if (i == m_firstTick) continue;
      DrawDottedLine(dc, x, P.top + 1, x, P.bottom, 0xAA, m_pScheme->GetColor(73), back);
      const RECT mark = {x, P.bottom, x + 1, P.bottom + h / 2};
      dc->FillSolidRect(&mark, axisColour);
    }
  }
  for (int part = 0; part < 2 && !m_tickAxis; ++part) {
    const int a = part == 0 ? s.start1 : s.start2, b = part == 0 ? s.end1 : s.end2;
    // A session without a start, or of no length, is passed over, as for markets with a single
    // session.
    if (a < 0 || a == b) continue;
    // Rounded up to the next full hour: an opening at 9:30 is 34200 seconds and gives 10, one at
    // 9:00 gives 9.
    int first = (a + 3599) / 3600;
    // The hour the first session closes on, where the second opens, is labelled once.
    if (part == 1 && s.end1 >= 0 && s.end1 % 86400 == a % 86400) ++first;
    const int spacing = std::max(3, static_cast<int>(dc->GetTextExtent("0").cx));
    for (int j = first; j * 3600 <= b; ++j) {
      const int x = BenchTimeToX(s, j * 3600, P.left, W);
      CString label;
      // Sessions past midnight count on beyond 24, so hour 25 is labelled "1:00".
      label.Format("%d:00", j % 24);
      const int w = dc->GetTextExtent(label).cx;
      if (x - w / 2 > lastEnd && x + w / 2 < S.right) {
        timeLabel(label, x, w);
        lastEnd = x + w / 2 + spacing;
      }
      // The line is drawn even when its label found no room; next to the plot's sides it would
      // merge with the frame.
      if (x > P.left + 1 && x < P.right - 1) DrawDottedLine(dc, x, P.top + 1, x, P.bottom, 0xAA, m_pScheme->GetColor(73), back);
    }
  }
  // Value labels and grid lines; the reference line.
  if (m_top != m_bottom) {
    for (long v : m_labels) {
      const int y = MapY(v);
      const CString text = LabelText(v);
      // A limit price is told by its text: a value that prints like it takes its colours.
      int color = 27, fill = -1;
      // The limit has to be written in the form LabelText uses, or the comparison of the texts
      // below would miss it; hence the separate path for index symbols.
      const auto limitText = [&](int field, CString* out) {
        const long limit = k->GetField(field);
        if (!Valid(limit) || limit == 0) return false;
        if (BenchIsIndexLike(k->GetSymbolType())) *out = BenchIndexLabelText(limit, r, m_top, k->GetDecimalPt()).c_str();
        else k->GetFieldString(field, *out, 0);
        return true;
      };
      CString limit;
      if (limitText(10, &limit) && limit == text) color = 347, fill = 31;
      else if (limitText(11, &limit) && limit == text) color = 348, fill = 33;
      else if (v != 0 && Valid(r) && r >= 1) color = v > r ? 28 : v < r ? 29 : 27;
      dc->SetTextColor(m_pScheme->GetColor(color));
      RECT t = {area.left, y - h / 2, P.left - 3, y - h / 2 + h};
      if (!text.IsEmpty() && fill >= 0) {
        // The coloured cell is as wide as the text but not wider than the strip, so it cannot run
        // out at the left.
        const int tw = std::min(static_cast<int>(dc->GetTextExtent(text).cx), static_cast<int>(t.right - t.left));
        const RECT cell = {t.right - tw, t.top, t.right, t.bottom};
        dc->FillSolidRect(&cell, m_pScheme->GetColor(fill));
      }
      if (!text.IsEmpty()) dc->DrawText(text, &t, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
      // Near the top edge a line would touch the frame, and the reference gets a line of its own
      // after the loop.
      if (std::abs(y - P.top) > 3 && v != r) DrawDottedLine(dc, P.left + 1, y, P.right, y, 0xAA, m_pScheme->GetColor(73), back);
    }
    if (Valid(r) && r > m_bottom && r < m_top)
      DrawDottedLine(dc, P.left + 1, MapY(r), P.right, MapY(r), 0xCC, m_pScheme->GetColor(90), back);
  }
  CBrush frame(m_pScheme->GetColor(70));
  dc->FrameRect(&P, &frame);
  // The price line: from the reference at the open, one column of pixels at a time.
  m_points.clear();
  // Without a range or a positive reference no price line is drawn, and m_points stays empty.
  if (m_top == m_bottom || !Valid(r) || r <= 0) return;
  const int n = k->GetTickCurrentIndex(1);
  CPen pen(PS_SOLID, std::max(1, md->GetLineWidth() > 0 ? md->GetLineWidth() : 2), m_pScheme->GetColor(78));
  CPenSelector ps(dc, &pen);
  if (m_tickAxis) {
    // One step per deal from the first shown one; a step back in x starts nothing.
    if (m_firstTick < 0) return;
    bool open = false;
    for (int i = m_firstTick; i < n; ++i) {
      const long p = k->GetTickField(1, i, 48);
      if (!Valid(p)) continue;
      const POINT pt = {TickX(i), MapY(p)};
      if (pt.x >= P.right) break;
      if (open && !m_points.empty() && pt.x < m_points.back().x) continue;
      // The first point, or one with a zero coordinate, moves the pen without drawing; later
      // points are joined to it.
      if (!open || pt.x == 0 || pt.y == 0) dc->MoveTo(pt.x, pt.y);
      else dc->LineTo(pt.x, pt.y);
      open = true;
      m_points.push_back(pt);
    }
    return;
  }
  // The time axis starts at the first session's opening at the height of the reference, so the
  // first deal shows its move from there.
  POINT last = {BenchTimeToX(s, s.start1, P.left, W), MapY(r)};
  m_points.push_back(last);
  // Deals of one pixel column are gathered into highest, lowest and latest point, so a column adds
  // at most three points however many deals it holds. Heights of 40, 55 and 48 at x 120 give (120,
  // 40), (120, 55) and (120, 48). Ending on the latest price makes the line leave the column from
  // the right height.
  int col = -1, lo = 0, hi = 0, cur = 0;
  auto flush = [&]() {
    if (col < 0) return;
    m_points.push_back(POINT{col, hi});
    m_points.push_back(POINT{col, lo});
    m_points.push_back(POINT{col, cur});
  };
  for (int i = 0; i < n; ++i) {
    const long t = k->GetTickField(1, i, 47), p = k->GetTickField(1, i, 48);
    if (!Valid(t) || !Valid(p)) continue;
    const int x = BenchTimeToX(s, static_cast<int>(t), P.left, W), y = MapY(p);
    // A deal whose time lies before the present column is dropped, so the line does not run
    // backwards.
    if (x <= 0 || y <= 0 || x < col) continue;
    if (x != col) {
      flush();
      col = x;
      lo = hi = cur = y;
      continue;
    }
    lo = std::max(lo, y);
    hi = std::min(hi, y);
    cur = y;
  }
  // The loop writes a column out when the next begins, so the last one is still pending here.
  flush();
  dc->MoveTo(m_points[0].x, m_points[0].y);
  for (size_t i = 1; i < m_points.size(); ++i) dc->LineTo(m_points[i].x, m_points[i].y);
}

// Draws for both screen and print. Each part returns its height, which moves the top of the next,
// and the chart takes what remains. The background is filled even if no key is there yet.
void CBenchMarkWnd::Paint(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (!IsPaneReady() || !GetBenchmarkKey() || !GetTickModeData()) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(91));
  RECT area = client;
  // The widths come first, since both table functions read the shared column boxes.
  MeasureTables(dc, client.right - client.left);
  area.top += DrawTitle(dc, client);
  const int gap = m_printing ? 2 : 0;
  area.top += DrawQuoteTable(dc, area) + gap;
  if (const int h = DrawSummaryTable(dc, area)) area.top += h + gap;
  // Printing leaves the value alone, because OnHalpDataNotify uses it to repaint the header of the
  // window on screen.
  if (!m_printing) m_headerBottom = area.top;
  if (!m_printing)
    if (CFontRef* axis = GetTickModeData()->GetSmallerFont(1)) {
      // On screen the value labels' strip starts left of the client, by one and a half digits.
      CFontSelector fs(dc, axis->GetFont());
      area.left -= dc->GetTextExtent("9").cx * 3 / 2;
    }
  DrawChart(dc, area);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

void CBenchMarkWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  // The picture is composed in a memory context and then copied, so filling the background does
  // not flicker.
  PaintThroughMemDC(dc, box, [&](CDC* target) { Paint(target); });
}

void CBenchMarkWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  // The flag has to surround the whole Paint call: it selects the summary's condition, the gaps
  // and the chart's left edge, and has to be off again before the next screen paint.
  m_printing = true;
  Paint(dc);
  m_printing = false;
}
