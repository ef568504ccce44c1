/*
 * Feeds the intraday chart of a Hong Kong symbol and its compare symbols, and names the lines
 * under the mouse. Every entry path follows one order: AttachAll hands the current key and
 * settings to the helper objects, ReadSessions sets the time axis, LoadCompareKeys fills
 * m_compare, and Recompute derives ranges, labels and widths. The results are built in m_price and
 * m_volume and then copied to m_shownPrice and m_shownVolume. Data notifications repeat only the
 * parts they affect and collect one rectangle to repaint, while the drawing tool is told of the
 * newest deal separately.
 */
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include <algorithm>
#include <cmath>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickChartHKModuleWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickChartHKModuleWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CTickChartHKModuleWnd::~CTickChartHKModuleWnd() { ReleaseCompareKeys(); }

BOOL CTickChartHKModuleWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // The value tips are child windows, and clipping them out keeps the chart's own painting from
  // drawing over them.
  cs.style |= WS_CLIPCHILDREN;
  return CTickChildWnd::PreCreateWindow(cs);
}

int CTickChartHKModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  // The time and value tips beside the axes, hidden until the data inspector moves.
  for (auto& tip : m_tips) {
    tip = std::make_unique<CToolYValueWnd>();
    if (!tip->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kValueTipId)) return -1;
  }
  EnableToolTips(TRUE);
  return 0;
}

// Supplies the tip text for the id that OnToolHitTest made. The text is kept in members because
// the tooltip control reads it through the pointer after this method has returned.
BOOL CTickChartHKModuleWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW))
    return CTickChildWnd::OnNotify(wParam, lParam, pResult);
  // The names stand one a line, and a name's "&" is its own character.
  if (hdr->hwndFrom) {
    ::SendMessage(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 500);
    const LONG style = ::GetWindowLong(hdr->hwndFrom, GWL_STYLE);
    if (!(style & TTS_NOPREFIX)) ::SetWindowLong(hdr->hwndFrom, GWL_STYLE, style | TTS_NOPREFIX);
  }
  // The low byte of the id is the line mask: bit 0 is the own symbol, bits 1 to 7 are the first
  // seven compare symbols.
  m_tipText = GetLinesTipText(static_cast<int>(hdr->idFrom & 0xFF));
  if (hdr->code == TTN_NEEDTEXTW) {
    // Several names overrun the notification's own 80 characters: the text lives in the chart.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    const int len = m_tipText.GetLength();
    // One wide character per byte is enough room, since a double-byte character turns into fewer
    // units than it has bytes.
    std::vector<WCHAR> wide(static_cast<size_t>(len) + 1, 0);
    int n = len ? ::MultiByteToWideChar(CP_ACP, 0, m_tipText, len, wide.data(), len) : 0;
    if (n < 0) n = 0;
    m_tipWide.assign(static_cast<size_t>(n), L'\0');
    for (int k = 0; k < n; ++k) m_tipWide[static_cast<size_t>(k)] = static_cast<wchar_t>(wide[static_cast<size_t>(k)]);
    info->lpszText = m_tipWide.data();
    info->szText[0] = 0;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_tipText));
  }
  if (pResult) *pResult = 0;
  // Raises the tip above its siblings without moving it, resizing it or taking the focus.
  if (hdr->hwndFrom) ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

// Returns a bit mask of the lines near the point, 0 for none. The same mapping serves all lines:
// each tick's time and price become a pixel, which is compared with a box reaching one pixel to
// every side of the mouse.
int CTickChartHKModuleWnd::HitTestLines(POINT pt) {
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return 0;
  // The helpers work on the key they were last given, so they are attached anew before their
  // layout and mapping are used.
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  if (!GetAreas(nullptr, a)) return 0;
  const RECT& plot = a[CHKChartLayout::kPricePlot];
  if (pt.x < plot.left || pt.x >= plot.right || pt.y < plot.top || pt.y >= plot.bottom) return 0;
  RECT upper, lower;
  int high, low, ref;
  BOOL single;
  if (!m_price.GetMapping(plot, &upper, &lower, &high, &low, &ref, &single)) return 0;
  const RECT box{pt.x - 1, pt.y - 1, pt.x + 1, pt.y + 1};
  // The line begins at the session start on the reference price. This point replaces the previous
  // tick when the tick found is the first valid one.
  const POINT start{m_map.TimeToX(plot, m_map.GetStart(0)), PriceToY(ref, upper, lower, ref, high, low, single)};
  auto inBox = [&box](POINT p) { return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom; };
  // scale: the line's prices in the symbol's terms (1 for the symbol itself).
  auto under = [&](CStockKey* k, double scale) {
    auto at = [&](int i) {
      // Field 47 of a tick goes to the time axis and field 48 to the price axis.
      const int x = m_map.TimeToX(plot, static_cast<int>(k->GetTickField(1, i, 47)));
      const double v = static_cast<double>(k->GetTickField(1, i, 48)) * scale;
      return POINT{x, static_cast<int>(PriceToYf(v, upper, lower, ref, high, low, single))};
    };
    int i = -1;
    if (!m_map.FindTickAtX(k, plot, pt.x, &i) || i < 0) return false;
    const POINT q = at(i);
    if (inBox(q)) return true;
    POINT from = start;
    // Invalid ticks are stepped over, so the segment tested joins two valid neighbours.
    for (int j = i - 1; j >= 0; --j)
      if (CHKTimeMap::IsValidTick(k, j)) {
        from = at(j);
        break;
      }
    if ((from.x != q.x || from.y != q.y) && TickSegmentCrossesBox(from.x, from.y, q.x, q.y, box)) return true;
    // The deals after it in the same column draw a vertical run there.
    const int n = k->GetTickCurrentIndex(1);
    int top = q.y, bottom = q.y;
    for (int j = i + 1; j < n; ++j) {
      if (!CHKTimeMap::IsValidTick(k, j)) continue;
      const POINT p = at(j);
      if (p.x != q.x) return false;
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    return q.x >= box.left && q.x <= box.right && top <= box.bottom && bottom >= box.top;
  };
  int mask = under(key, 1.0) ? 1 : 0;
  CTickModeData* md = GetTickModeData();
  if (md && md->GetShowBenchmark())
    for (size_t c = 0; c < m_compare.size() && c < 10; ++c) {
      CStockKey* k = m_compare[c];
      const int cr = m_price.GetReferencePrice(k);
      // A compare symbol without a usable reference price cannot be scaled, and zero would be a
      // divisor below. One whose field 3, the quote's date, differs from the own symbol's is left
      // out as well.
      if (cr <= 0 || cr == kHKNoValue || k->GetField(3) != key->GetField(3)) continue;
      // The ratio of the reference prices puts equal percentage moves at equal height. With
      // references 200 and 50, a compare price of 55 becomes 55 * 4 = 220, which is 10 percent up
      // on both scales.
      if (under(k, static_cast<double>(ref) / cr)) mask |= 1 << (c + 1);
    }
  return mask;
}

// Mask 5 has bits 0 and 2 set, so it gives the own symbol's name and, on a second line, that of
// m_compare[1].
CString CTickChartHKModuleWnd::GetLinesTipText(int mask) {
  CString text;
  auto add = [&text](CStockKey* k) {
    CString name;
    if (!k) return;
    k->GetName(name);
    if (!text.IsEmpty()) text += "\r\n";
    text += name;
  };
  if (mask & 1) add(GetStockKey());
  for (size_t j = 1; j < 8 && j <= m_compare.size(); ++j)
    if (mask & (1 << j)) add(m_compare[j - 1]);
  return text;
}

// MFC asks for the tool under the mouse and takes -1 as none. The const is cast away because the
// hit test attaches the helpers again.
INT_PTR CTickChartHKModuleWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  auto* self = const_cast<CTickChartHKModuleWnd*>(this);
  const int mask = self->HitTestLines(POINT{point.x, point.y});
  if (!mask) return -1;
  // The mask sits below the position, which counts in cells of 3 pixels. At point 31, 62 with mask
  // 3 the cells are 10 and 20, so the id is 65536 * (2 + 100 + 20000) + 3. A move to a
  // neighbouring cell changes the id, and MFC then treats it as another tool and asks for the text
  // again.
  const INT_PTR id = static_cast<INT_PTR>(mask) +
                     static_cast<INT_PTR>(65536) * (2 + 10 * ((point.x / 3) % 100) + 1000 * ((point.y / 3) % 100));
  if (ti) {
    ti->hwnd = m_hWnd;
    ti->uId = static_cast<UINT_PTR>(id);
    // The callback value defers the text to the notification that OnNotify answers.
    ti->lpszText = LPSTR_TEXTCALLBACK;
    ti->rect = RECT{point.x - 1, point.y - 1, point.x + 1, point.y + 1};
  }
  return id;
}

void CTickChartHKModuleWnd::OnDestroy() {
  CTickChildWnd::OnDestroy();
  ReleaseCompareKeys();
}

// Reached from the destructor, from OnDestroy and on hiding, so it can run several times with no
// load in between.
void CTickChartHKModuleWnd::ReleaseCompareKeys() { CHKCompareSet::Clear(m_compare); }

void CTickChartHKModuleWnd::LoadCompareKeys() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  // Without an owning pane there is no list to load from, and a null pointer is passed.
  CHKCompareSet::Load(m_compare, pane ? &pane->GetCompareList(pane->GetCompareIndex()) : nullptr);
}

// Gives every helper the same key and settings. Call it before any calculation, or a helper may
// still work on the previous symbol.
void CTickChartHKModuleWnd::AttachAll() {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  m_sessions.Attach(key, md);
  m_layout.Attach(key, md);
  m_price.AttachAll(key, md);
  m_volume.AttachAll(key, md);
  m_text.Attach(key, md);
  m_set.Attach(key, md);
}

// If the sessions cannot be read, the time axis keeps the ones it had.
void CTickChartHKModuleWnd::ReadSessions() {
  int starts[2] = {-1, -1}, ends[2] = {-1, -1};
  if (m_sessions.Read(starts, ends)) m_map.SetSessions(starts[0], starts[1], ends[0], ends[1]);
}

// The order matters: labels are made from the range or maximum, and label widths from the labels.
// For the volume, the minute buckets come before the maximum. Without a key or a window nothing is
// calculated, and the shown copies stay as they are.
void CTickChartHKModuleWnd::Recompute(BOOL labelsOnly) {
  if (!GetStockKey() || !m_hWnd) return;
  // A new size moves the labels only: the range and the minutes stand.
  if (!labelsOnly) m_price.CalcRange(m_compare, nullptr);
  m_price.CalcLabels(nullptr, this);
  m_price.CalcLabelWidth(nullptr);
  if (!labelsOnly) m_volume.BuildMinuteBuckets();
  m_volume.CalcMax(nullptr);
  m_volume.CalcLabels(nullptr, this);
  m_volume.CalcLabelWidth(nullptr);
  CopyScaleResults();
}

void CTickChartHKModuleWnd::CopyScaleResults() {
  m_shownPrice = m_price;
  m_shownVolume = m_volume;
}

void CTickChartHKModuleWnd::FullReload() {
  // Both the working and the shown scales are emptied, because Recompute returns early without a
  // symbol and would otherwise leave the previous one's range and bars in the shown copies.
  for (CHKPriceScale* p : {&m_price, &m_shownPrice}) p->m_high = p->m_low = 0;
  for (CHKVolumeScale* v : {&m_volume, &m_shownVolume}) {
    v->m_minutes.clear();
    v->m_volumes.clear();
    v->m_max = 0;
  }
  AttachAll();
  ReadSessions();
  LoadCompareKeys();
  Recompute(FALSE);
  if (m_hWnd) Invalidate();
}

BOOL CTickChartHKModuleWnd::IsCurrentToolHere() {
  CDrawToolMgr* mgr = GetToolMgr();
  return mgr && mgr->IsCurrentToolBoundTo(this);
}

void CTickChartHKModuleWnd::OnSymbolChanged() {
  // The tool lets go of the old symbol's deals before the new ones are read.
  ReleaseTool();
  // A press at the corner, with no keys, ends whatever the tool machinery had under way here.
  if (m_hWnd) CTickChildWnd::OnLButtonDown(0, CPoint(0, 0));
  if (m_hWnd) Invalidate();
  FullReload();
  HandNewestTickToTool(TRUE);
  BindCurrentTool();
  if (m_hWnd) Invalidate();
}

// The hosting tick pane is preferred while its window exists; otherwise the direct parent is
// returned, which callers must test for being a tick pane.
CWnd* CTickChartHKModuleWnd::GetOwnerWnd() {
  CTickPaneWnd* host = CTickNoToolChildWnd::FindHostingTickPane(this);
  return host && host->m_hWnd ? static_cast<CWnd*>(host) : GetParent();
}

void CTickChartHKModuleWnd::OnLButtonDown(UINT flags, CPoint pt) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr) return;
  // The manager names no tool type for the inspector: it says apart that it is chosen.
  const BOOL inspector = mgr->IsInspectorSelected();
  if (auto* host = dynamic_cast<CTickPaneWnd*>(GetOwnerWnd())) {
    CTickChildWnd* chart = host->GetChartWnd();
    if (chart != this) {
      if (chart && chart->GetSafeHwnd() && inspector) {
        // The inspector leaves the other chart, which repaints without its marks.
        const BOOL bound = mgr->IsCurrentToolBoundTo(chart);
        chart->ReleaseTool();
        if (bound) chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
      Default();
    }
    // From here on the host regards this chart as the active one, whichever chart was active
    // before the press.
    host->SetActiveChartWnd(this);
  }
  if (inspector) {
    BindCurrentTool();
    mgr->SelectTool(kToolInspector);
    Invalidate(FALSE);
  }
  CToolPaneBase::OnLButtonDown(flags, pt);
}

void CTickChartHKModuleWnd::OnShowWindow(BOOL show, UINT status) {
  auto* host = dynamic_cast<CTickPaneWnd*>(GetOwnerWnd());
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (host && pane) {
    // A page inside another tick pane: the outer pane's tools take this chart.
    if (host->GetActiveChart() != pane->GetChartWnd()) host->SetActiveChartWnd(this);
    // Shown, the page's tab container hands the tools to it.
    if (show && pane->GetSafeHwnd()) pane->SendMessage(0x603, 13, 1);
    if (!pane->GetChartWnd()) ReleaseTool();
  }
  CWnd::OnShowWindow(show, status);
}

// Only enabling needs work here: the tool is given the newest deal even if it was not following
// the last one.
void CTickChartHKModuleWnd::OnToolsEnabled(BOOL enable) {
  if (!enable) return;
  HandNewestTickToTool(TRUE);
  GetToolMgr();
}

// A hidden chart holds no compare keys, so showing it needs the full reload, which loads them
// again.
void CTickChartHKModuleWnd::OnShowChanged(BOOL show) {
  if (!show) ReleaseCompareKeys();
  else FullReload();
}

void CTickChartHKModuleWnd::RedrawNow() {
  // Binding the tool afresh and switching following on brings it back to the newest deal.
  if (IsCurrentToolHere()) {
    ReleaseTool();
    BindCurrentTool();
    SetFollowLastBar(TRUE);
  }
  AttachAll();
  ReadSessions();
  CTickModeData* md = GetTickModeData();
  if (md && md->GetShowBenchmark())
    for (CStockKey* k : m_compare) {
      // The compare symbols' old ticks are dropped and requested again before Recompute, whose
      // price range covers these symbols too. List 1 is the one the hit test reads.
      k->ClearBuffer(1);
      k->UpdateQuote();
      k->UpdateData(1);
    }
  Recompute(FALSE);
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

// Handles the compare symbols first, then the own symbol. Each branch adds what it changed to one
// rectangle, so a notification that concerns several lines leads to a single repaint at the end,
// and one that concerns none repaints nothing.
void CTickChartHKModuleWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  AttachAll();
  RECT client{0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&client);
  RECT dirty{0, 0, 0, 0};
  auto unite = [&dirty](const RECT& r) {
    // An empty rectangle is ignored; united as it stands, its zeros would stretch the area to the
    // window's corner.
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) dirty = r;
    else dirty = RECT{std::min(dirty.left, r.left), std::min(dirty.top, r.top), std::max(dirty.right, r.right),
                      std::max(dirty.bottom, r.bottom)};
  };
  // A compare symbol's update moves only its own line while the price range stands; it widens
  // or narrows the range otherwise, and then every label and line moves.
  auto priceRange = [this]() {
    BOOL changed = FALSE;
    m_price.CalcRange(m_compare, &changed);
    return changed;
  };
  auto priceLabels = [this]() {
    m_price.CalcLabels(nullptr, this);
    m_price.CalcLabelWidth(nullptr);
  };
  auto volumeValues = [this]() {
    m_volume.CalcMax(nullptr);
    m_volume.CalcLabels(nullptr, this);
    m_volume.CalcLabelWidth(nullptr);
  };
  // Taken once before the loop, so that all compare symbols are judged by the same state.
  const BOOL followed = m_set.IsShown();
  m_set.SetTimeMap(m_map);
  for (CStockKey* k : m_compare) {
    // FALSE means that the notification does not concern this key.
    if (!k->OnHalpSDataNotify(kind, data)) continue;
    m_set.SetCurrentKey(k);
    if (kind == HALPS_SUNRISE) {
      // The quote is refreshed even while the compare lines are not shown; only the scaling and
      // repainting are skipped then.
      k->UpdateQuote();
      if (!followed || !GetStockKey()) continue;
      const BOOL changed = priceRange();
      priceLabels();
      unite(client);
      if (changed) volumeValues();
    } else if ((kind == HALPS_TICKRESET || kind == HALPS_SYMBOLTICK) && followed && m_set.IsTickUpdated() &&
               GetStockKey()) {
      const BOOL changed = priceRange();
      if (changed) {
        priceLabels();
        unite(client);
        volumeValues();
      } else {
        RECT a[CHKChartLayout::kAreaCount], strip;
        if (m_hWnd && GetAreas(nullptr, a) && m_set.CalcNewestStrip(a[CHKChartLayout::kPricePlot], &strip)) {
          // The new segment ends on the newest column and the pen spreads to both sides of it.
          CTickModeData* md = GetTickModeData();
          // With a pen of 2, a strip from 100 to 101 grows to 98 to 104. The width counts as at
          // least 1, also without settings.
          const int pen = std::max(1, md ? md->GetLineWidth() : 1);
          strip.left -= pen;
          strip.right += pen + 1;
          unite(strip);
        }
      }
    } else if (kind == HALPS_SYMBOLTICKLISTCHANGE && followed && m_set.IsTickUpdated() && GetStockKey()) {
      const BOOL changed = priceRange();
      priceLabels();
      unite(client);
      if (changed) volumeValues();
    }
  }
  if (mine) {
    switch (kind) {
      case HALPS_EXCHCHANGE: case HALPS_EXCHSYMBOLCHANGE:
        // A change at the exchange can alter the trading times, so the sessions are read before
        // anything is placed on the time axis.
        ReadSessions();
        LoadCompareKeys();
        Recompute(FALSE);
        unite(client);
        break;
      case HALPS_SUNRISE:
        ReadSessions();
        Recompute(FALSE);
        unite(client);
        // FALSE leaves the tool alone when it is not following the last deal, so a position the
        // user chose is not pulled away by new data.
        HandNewestTickToTool(FALSE);
        break;
      case HALPS_TICKRESET: case HALPS_SYMBOLTICK:
        // The own symbol's new deals extend its line and bars, which the whole chart carries.
        Recompute(FALSE);
        unite(client);
        HandNewestTickToTool(FALSE);
        break;
      case HALPS_SYMBOLTICKLISTCHANGE:
        Recompute(FALSE);
        unite(client);
        HandNewestTickToTool(FALSE);
        break;
      default:
        break;
    }
  }
  // The copies are taken after both parts are done, and before UpdateWindow makes the chart paint.
  CopyScaleResults();
  if (m_hWnd && dirty.right > dirty.left && dirty.bottom > dirty.top) {
    InvalidateRect(&dirty);
    UpdateWindow();
  }
}

// Does nothing unless the current tool is bound to this chart. `always` skips only the test for
// following the last deal, and following is switched on afterwards in either case.
void CTickChartHKModuleWnd::HandNewestTickToTool(BOOL always) {
  CStockKey* key = GetStockKey();
  if (!key || !IsCurrentToolHere()) return;
  if (!always && !IsFollowingLastBar()) return;
  const long date = key->GetField(3);
  // Without a date in the quote there is no day to anchor to, so the tool is left as it is.
  if (date == 0 || date == kHKNoValue) return;
  // The anchors carry the day as yyyymmdd, whichever way the quote gives it.
  const int day = GetTradingDate();
  // The index is the count less one: 120 deals give 119. With no deals it is -1, and the value
  // passed on is 0.
  const int last = key->GetTickCurrentIndex(1) - 1;
  NotifyToolLastValue(0, last >= 0 ? static_cast<double>(key->GetTickField(1, last, 48)) : 0.0, day, last);
  RefreshToolAfterData(TRUE);
  SetFollowLastBar(TRUE);
}

// Label positions depend on the window's size, so they are made anew, while the price range and
// the minute buckets are kept.
void CTickChartHKModuleWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  AttachAll();
  if (GetStockKey()) Recompute(TRUE);
}

// Needs an existing window, which callers check first. The device context may be null, as in the
// hit test, and on FALSE the areas must not be used.
BOOL CTickChartHKModuleWnd::GetAreas(CDC* dc, RECT areas[CHKChartLayout::kAreaCount]) {
  RECT client;
  GetClientRect(&client);
  return m_layout.CalcAreas(dc, client, areas);
}

