/*
 * Draws the bid/ask statistics of one symbol as a line chart with a strip of chart kinds and as a
 * scrolling table, both inside a splitter that creates and refreshes them. Chart and table keep no
 * rows of their own: they read settings, rows and colours from the pane, two parents up, through
 * IBidAskHost. The chart works in a fixed order. Recompute turns the rows into m_series and
 * m_range, Paint turns those into plot rectangles and a value scale, and the tool methods further
 * down convert points and values with what the last Paint left. The table likewise needs
 * UpdateScroll for its row height and line count before its own Paint lays out columns. New rows,
 * a new kind or new settings therefore go through the recalculating calls first and are painted
 * afterwards.
 */
#include "miratholm/panes/tools/CBidAskWnds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

namespace {

// Marks a cell without a value, the smallest int. The table widens its values to long long and
// still compares them with this constant, so the mark keeps its meaning there.
constexpr int kNoValue = static_cast<int>(0x80000000u);
// These are ids handed to BidAskColor, not colours. kColUp, kColDown and kColDeal stand for the
// first, second and third series in the chart as well as in the table's columns.
constexpr int kColBack = 20, kColText = 21, kColUp = 28, kColDown = 29, kColChart = 41, kColFrame = 70;
constexpr int kColGrid = 73, kColHour = 74, kColDeal = 78, kColEven = 58, kColOdd = 59, kColSumFrame = 126;
// This symbol is compared without regard to case. It is treated apart throughout: its divisor is
// 1, most of its kinds show whole numbers, and its first row stands at the session's open.
constexpr char kSpecialIndex[] = "DJEI.TE";

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CFont* FontOf(CFontRef* f) { return f ? f->GetFont() : nullptr; }
// The fallback is the height to lay out with when the settings have no font, so the layout
// arithmetic still has a plausible size to work with.
int HeightOf(CFontRef* f, int fallback) { return f ? f->GetHeight() : fallback; }

// Empty when there is no host or it has no settings, so callers can compare or show the result
// without a test of their own.
CString Symbol(IBidAskHost* host) {
  CString s;
  if (CBidAskModeData* md = host ? host->BidAskSettings() : nullptr) s = md->GetID();
  return s;
}

// The last row with a time, -1 when none has one.
int NewestRowOf(IBidAskHost* host) {
  // Walks back from the end, because the last rows of the table may still be without a time. With
  // five rows of which only rows 0 to 2 have times the result is 2.
  int r = host ? host->BidAskRowCount() - 1 : -1;
  while (r >= 0 && (host->BidAskValue(r, 0) == kNoValue || host->BidAskValue(r, 0) <= 0)) --r;
  return r;
}

// The session that holds a row's time t (the first session when t is none).
bidaskchart::Session SessionAt(IBidAskHost* host, int t) {
  // Without a key the four trade times stay 0 and ChooseSession decides from those alone.
  CStockKey* key = host ? host->BidAskKey() : nullptr;
  int times[4] = {0, 0, 0, 0};
  for (int i = 0; key && i < 4; ++i) times[i] = key->GetTradeTime(i);
  return bidaskchart::ChooseSession(times, t);
}

// The session of the newest row: at night a futures chart runs over the night session.
bidaskchart::Session SessionOf(IBidAskHost* host) {
  // The whole time axis hangs on this one row: when its time moves into another session, the
  // chart's open and close change with it and rows off the new axis drop out.
  const int newest = NewestRowOf(host);
  return SessionAt(host, newest >= 0 ? host->BidAskValue(newest, 0) : kNoValue);
}

}  // namespace

// A cell's parent is the splitter and the splitter's parent is the pane. The result is null when
// either parent is missing or the pane does not implement the interface, which is why callers test
// it on each use.
IBidAskHost* BidAskHostOf(CWnd* cell) {
  CWnd* split = cell ? cell->GetParent() : nullptr;
  return dynamic_cast<IBidAskHost*>(split ? split->GetParent() : nullptr);
}

// ---- Chart -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBidAskChildWnd, CToolPaneBase)

BEGIN_MESSAGE_MAP(CBidAskChildWnd, CToolPaneBase)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CBidAskChildWnd::OnPaint() { CPaintDC dc(this); }

// The splitter creates the chart from its runtime class, so the class needs dynamic creation and a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CBidAskChart, CBidAskChildWnd)

BEGIN_MESSAGE_MAP(CBidAskChart, CBidAskChildWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CBidAskChart::CBidAskChart() = default;
CBidAskChart::~CBidAskChart() = default;

// The strip must exist before the calls below, since RefillTabs, OnColorsChanged and OnFontChanged
// return at once without its window. It starts with an empty rectangle and gets its place from
// ShowTabStrip when the chart is sized or painted. A result of -1 makes the window's creation
// fail.
int CBidAskChart::OnCreate(LPCREATESTRUCT cs) {
  if (CBidAskChildWnd::OnCreate(cs) == -1) return -1;
  if (!m_strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kStripId)) return -1;
  Recompute();
  RefillTabs();
  OnColorsChanged();
  OnFontChanged();
  ApplyRotation();
  return 0;
}

// The ids count from 0 while the settings' type counts from 1: id 2 is type 3 and takes its
// caption from string 42032. The tabs are rebuilt when the ids or their number differ, so an
// ordinary refresh leaves the strip as it is and merely checks the selection.
void CBidAskChart::RefillTabs() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  if (md == nullptr || m_strip.m_hWnd == nullptr) return;
  const std::vector<unsigned> ids = md->GetShownChartIDs();
  if (ids != m_tabIds || m_strip.GetTabCount() != static_cast<int>(ids.size())) {
    m_strip.RemoveAllTabs();
    for (size_t i = 0; i < ids.size(); ++i) m_strip.InsertTab(static_cast<int>(i), Str(42030 + ids[i]));
    m_tabIds = ids;
    m_strip.RecalcLayout();
  }
  SelectCurrentTab();
}

// With the ids 0, 3 and 6 and type 4 the search finds id 3 and selects tab 1. A type that is not
// among the shown ids selects tab 0, while the type itself, and so the chart drawn, stays.
void CBidAskChart::SelectCurrentTab() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  if (md == nullptr || m_strip.m_hWnd == nullptr || m_tabIds.empty()) return;
  const auto at = std::find(m_tabIds.begin(), m_tabIds.end(), static_cast<unsigned>(md->GetType() - 1));
  const int tab = at == m_tabIds.end() ? 0 : static_cast<int>(at - m_tabIds.begin());
  if (m_strip.GetCurSel() != tab) m_strip.SetCurSel(tab);
}

// The height must exceed the strip's, so at least one row of pixels is left for the chart. Paint
// applies the same conditions when it places the strip; the two have to agree, or the strip would
// come and go between a resize and the next paint.
bool CBidAskChart::StripWanted() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  if (md == nullptr || m_hWnd == nullptr) return false;
  CRect client;
  GetClientRect(&client);
  return md->GetShowChart() != 0 && md->GetShowTab() != 0 && client.Height() > kTabHeight &&
         !IsFrameInFullScreenMode2(this);
}

// Paint calls this every time, so the window is moved or shown only on a real difference. The
// present rectangle comes in screen coordinates and is converted before the comparison. A hidden
// strip is shrunk to an empty rectangle.
void CBidAskChart::ShowTabStrip(bool show) {
  if (m_strip.m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const CRect at = show ? CRect(0, client.Height() - kTabHeight, client.Width(), client.Height()) : CRect();
  CRect now;
  m_strip.GetWindowRect(&now);
  ScreenToClient(&now);
  if (now != at) m_strip.MoveWindow(&at, FALSE);
  if (StripShown() != show) m_strip.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CBidAskChart::OnSize(UINT type, int cx, int cy) {
  CBidAskChildWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) ShowTabStrip(StripWanted());
}

void CBidAskChart::OnColorsChanged() {
  IBidAskHost* host = BidAskHostOf(this);
  if (host == nullptr || m_strip.m_hWnd == nullptr) return;
  m_strip.SetBKColor(host->BidAskColorStyle(), host->BidAskColor(kColBack));
  m_strip.Invalidate(TRUE);
  if (m_hWnd) Invalidate(FALSE);
}

// When the settings have no font the strip keeps the one it has.
void CBidAskChart::OnFontChanged() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  if (md == nullptr || m_strip.m_hWnd == nullptr) return;
  if (CFont* font = FontOf(md->GetFont(0))) m_strip.SetTabFont(font, TRUE);
}

// The strip is a child window that Paint does not draw, so it is drawn afterwards with the
// viewport origin moved to its place. The origin counts device pixels, hence the factor: at scale
// 2 a strip at (0, 280) moves it by (0, 560). Paint has to come first because it may show, hide or
// move the strip.
void CBidAskChart::PrintTo(CDC* dc, int scale) {
  if (dc == nullptr) return;
  Paint(dc);
  if (!StripShown()) return;
  CRect at;
  m_strip.GetWindowRect(&at);
  ScreenToClient(&at);
  const CPoint org = dc->GetViewportOrg();
  const int k = std::max(scale, 1);
  dc->SetViewportOrg(org.x + k * at.left, org.y + k * at.top);
  m_strip.PrintTabs(dc);
  dc->SetViewportOrg(org.x, org.y);
}

// Gives the faces in the chart's client coordinates, each with its kind id. Tabs with an empty
// face are left out, so a position in the result need not equal the tab's index.
std::vector<std::pair<CRect, unsigned>> CBidAskChart::Tabs() {
  std::vector<std::pair<CRect, unsigned>> out;
  if (!StripShown()) return out;
  CRect at;
  m_strip.GetWindowRect(&at);
  ScreenToClient(&at);
  for (size_t i = 0; i < m_tabIds.size(); ++i) {
    CRect face = m_strip.GetTabFaceRect(static_cast<int>(i));
    if (face.IsRectEmpty()) continue;
    face.OffsetRect(at.left, at.top);
    out.emplace_back(face, m_tabIds[i]);
  }
  return out;
}

BOOL CBidAskChart::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm != nullptr && nm->idFrom == kStripId && nm->code == TCN_SELCHANGE) {
    // A kind chosen on the strip: the chart shows it, the tool working here follows.
    const int tab = m_strip.GetCurSel();
    // The strip may report no selection, and the index is used on m_tabIds, so both ends are
    // checked.
    if (tab >= 0 && tab < static_cast<int>(m_tabIds.size())) {
      SelectKind(m_tabIds[static_cast<size_t>(tab)]);
      RefreshToolAfterData(TRUE);
    }
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CBidAskChildWnd::OnNotify(wParam, lParam, result);
}

BOOL CBidAskChart::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The strip's rotation button turns the rotation on and off.
  if (LOWORD(wParam) == kStripId && HIWORD(wParam) == GTN_ROTATECHANGE) {
    if (CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr) {
      // The strip has already switched its button, so the settings are set from the button's state
      // and ApplyRotation then starts or stops the timer from the settings.
      md->SetRotate(m_strip.GetTabRotate() ? 1 : 0);
      ApplyRotation();
    }
    return TRUE;
  }
  return CBidAskChildWnd::OnCommand(wParam, lParam);
}

// The label windows are destroyed while the chart's own window still exists, before the base class
// does its part.
void CBidAskChart::OnDestroy() {
  for (auto& label : m_labels)
    if (label && label->GetSafeHwnd()) label->DestroyWindow();
  CBidAskChildWnd::OnDestroy();
}

bool CBidAskChart::SpecialIndex() { return Symbol(BidAskHostOf(this)).CompareNoCase(kSpecialIndex) == 0; }

// Must run after each change of rows, kind or symbol and before the next paint. The divisor is 100
// for two decimals, 1000 for three and 1 for the special index. Kinds 4 to 6 are never given a
// separate band for the first row; for the others, and only with a stock key, ComputeRange reports
// its choice in twoArea. The reader holds the host pointer just for these two calls.
void CBidAskChart::Recompute() {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  if (md == nullptr) return;
  const int kind = md->GetType();
  const int n = host->BidAskRowCount();
  const bool special = SpecialIndex();
  const double d = special ? 1 : host->BidAskTwoDecimals() ? 100 : 1000;
  auto reader = [host](int r, int c) { return host->BidAskValue(r, c); };
  m_series = bidaskchart::Compute(kind, n, reader, d);
  const bool two = host->BidAskKey() != nullptr && ((kind >= 1 && kind <= 3) || kind >= 7);
  m_range = bidaskchart::ComputeRange(kind, n, reader, m_series, two, special);
}

void CBidAskChart::ApplyRotation() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  if (md == nullptr || m_hWnd == nullptr) return;
  // The old timer goes first, so each call restarts the clock and a changed cycle takes effect.
  // The cycle is in seconds with a minimum of one: 5 becomes 5000 milliseconds. The strip's button
  // is set only where it disagrees with the settings, as a click on that very button also leads
  // here.
  KillTimer(kRotateTimer);
  if (m_strip.m_hWnd && (m_strip.GetTabRotate() != FALSE) != (md->GetRotate() != 0)) m_strip.SetTabRotate(md->GetRotate() ? TRUE : FALSE);
  if (md->GetRotate()) SetTimer(kRotateTimer, static_cast<UINT>(std::max(md->GetCycleTime(), 1)) * 1000, nullptr);
}

void CBidAskChart::SelectKind(unsigned id) {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  // A kind already shown ends here without a new calculation or repaint. Past this test the type
  // is stored first, because the strip's selection and Recompute both read it from the settings.
  if (md == nullptr || md->GetType() == static_cast<int>(id) + 1) return;
  md->SetType(static_cast<int>(id) + 1);
  SelectCurrentTab();
  Recompute();
  Invalidate(FALSE);
  host->BidAskKindChosen();
  // The inspector at work here shows the new kind's lines where it stands.
  CDrawToolMgr* tools = GetToolMgr();
  if (m_hasInspected && tools && tools->IsInspectorSelected()) {
    // The inspector is placed on the scale that Paint lays out, so the new kind has to be painted
    // before the inspector is moved; otherwise it would stand on the old kind's scale.
    UpdateWindow();
    MoveInspector(m_inspectedArea, m_inspected);
  }
}

void CBidAskChart::StepTab(int step) {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  if (md == nullptr) return;
  const std::vector<unsigned> ids = md->GetShownChartIDs();
  if (ids.empty()) return;
  const auto at = std::find(ids.begin(), ids.end(), static_cast<unsigned>(md->GetType() - 1));
  const int n = static_cast<int>(ids.size());
  // The double remainder wraps in both directions: with three kinds, going back from index 0 gives
  // (-1 % 3 + 3) % 3 = 2. A type that is not among the shown kinds goes to the first of them,
  // whatever the step.
  const int i = at == ids.end() ? 0 : ((static_cast<int>(at - ids.begin()) + step) % n + n) % n;
  SelectKind(ids[static_cast<size_t>(i)]);
}

void CBidAskChart::OnTimer(UINT_PTR id) {
  if (id != kRotateTimer) {
    CBidAskChildWnd::OnTimer(id);
    return;
  }
  // The kinds hold still while the pane's context menu is up.
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  // The timer keeps running while the menu is open. Its ticks are merely passed over, and the
  // first tick after the menu closes steps again.
  if (md && md->GetRotate() && !host->BidAskMenuOpen()) StepTab(1);
}

void CBidAskChart::OnLButtonDown(UINT flags, CPoint point) {
  // The pane takes the keys (F2 finds the chart through it); the tools take the click.
  if (CWnd* pane = GetOwnerWnd()) pane->SetFocus();
  CBidAskChildWnd::OnLButtonDown(flags, point);
}

void CBidAskChart::OnMouseMove(UINT flags, CPoint point) {
  // The window hears when the mouse leaves it (the labels go then).
  if (!m_tracking) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 1};
    // Windows tracks the leaving for one time only, so the request is repeated after each
    // WM_MOUSELEAVE. If it fails, m_tracking stays false and the next move tries again.
    m_tracking = ::TrackMouseEvent(&t) != FALSE;
  }
  // The labels follow the inspector only; under another tool they go.
  CDrawToolMgr* tools = GetToolMgr();
  if (!tools || !tools->IsInspectorSelected()) HideAxisLabels();
  CBidAskChildWnd::OnMouseMove(flags, point);
}

LRESULT CBidAskChart::OnMouseLeave(WPARAM, LPARAM) {
  // The request made in OnMouseMove is used up by this message; clearing the flag lets the next
  // move make a new one.
  m_tracking = false;
  // The inspector tool's labels stay with its crosshair, which stays where the mouse left it.
  CDrawToolMgr* tools = GetToolMgr();
  if (!tools || !tools->IsInspectorSelected() || !tools->IsCurrentToolBoundTo(this)) HideAxisLabels();
  return 1;
}

BOOL CBidAskChart::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  // While the page's link set-up runs, its cursor.
  if (CPaneWnd::ShowPageSettingCursor(dynamic_cast<CPaneWnd*>(GetOwnerWnd()))) return TRUE;
  return CBidAskChildWnd::OnSetCursor(wnd, hit, message);
}

void CBidAskChart::OnContextMenu(CWnd*, CPoint point) {
  // The pane's menu serves its chart too (not while a tool drags).
  if (IsToolCapturing()) return;
  // The point of WM_CONTEXTMENU is in screen coordinates, so it goes to the pane without
  // conversion.
  if (CWnd* pane = GetOwnerWnd())
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(point.x, point.y));
}

void CBidAskChart::OnPaint() {
  CPaintDC pdc(this);
  // With performance logging every paint is logged, a redraw of the whole chart apart.
  CPaintStepTimer timer(-1);
  CRect client, box;
  GetClientRect(&client);
  // The clip box is taken before painting and serves the log alone: an empty box, or one that
  // covers the client area, counts as a redraw of the whole chart.
  pdc.GetClipBox(&box);
  PaintClientOffScreen(this, &pdc, [this](CDC* dc) { Paint(dc); });
  if (box.IsRectEmpty() || (box.left <= client.left && box.top <= client.top && box.right >= client.right &&
                            box.bottom >= client.bottom))
    timer.LogIfOver("BidAskChart OnPaint ReDraw All ([%d]millisecs)!", timer.ElapsedMs());
  else
    timer.LogIfOver("BidAskChart OnPaint over elaspse ([%d]millisecs)!", timer.ElapsedMs());
}

// Lays out and draws in one pass from what Recompute left. The plot and m_laidOut are cleared
// first, so each early return leaves the tool methods without a scale and they refuse to convert
// instead of using old rectangles.
void CBidAskChart::Paint(CDC* dc) {
  IBidAskHost* host = BidAskHostOf(this);
  CRect client;
  GetClientRect(&client);
  m_plot.SetRectEmpty();
  m_laidOut = false;
  const COLORREF back = host ? host->BidAskColor(kColBack) : RGB(0, 0, 0);
  dc->FillSolidRect(&client, back);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  if (md == nullptr) return;
  dc->SetBkMode(TRANSPARENT);
  CFontRef* chartFont = md->GetSmallerFont(1);
  CFontRef* textFont = md->GetFont(0);
  const int h = HeightOf(chartFont, 12), T = HeightOf(textFont, 14);
  // The frame's second full-screen mode gives the whole height to the chart.
  const bool showTab = md->GetShowTab() != 0 && client.Height() > kTabHeight && !IsFrameInFullScreenMode2(this);
  const int tabH = showTab ? kTabHeight : 0;
  // Below the plot there is room for the strip and one and a half lines of the chart font for the
  // hours. In a client area 300 high without a strip and with a 12 pixel font the plot ends at
  // 282.
  const int bottom = client.bottom - tabH - h * 3 / 2;
  const bool special = SpecialIndex();
  const int kind = md->GetType();
  // Both rules are repeated for the tools in Plain and Scale. They have to match: with another
  // factor, points and labels would no longer lie on the drawn lines.
  const bool plain = special && kind != 1 && kind != 4;
  const int k = kind == 1 || kind == 4 || plain ? 1 : 100;

  // The strip of chart kinds is its own window along the bottom (PrintTo carries it into a
  // picture of the chart).
  if (m_strip.m_hWnd) ShowTabStrip(showTab && md->GetShowChart() != 0);

  CFontSelector fs(dc, FontOf(chartFont));
  // With a 12 pixel chart font, a 14 pixel text font and the bottom at 282, H is 282 - 21 = 261.
  // That allows 21 lines of text, cut to 3 steps, and 261 / 72 = 3 is above 2, so half steps are
  // drawn as well.
  const int H = bottom - 3 * (T / 2);
  const int rows = std::min(h > 0 ? H / h : 0, 3);
  const bool fine = h > 0 && H / (h * 6) > 2;
  auto label = [&](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, plain ? "%.0f" : "%.1f", v);
    CString s(buf);
    if (s.GetLength() <= 1) s = "00";
    return s;
  };
  // The margin left of the plot is the wider of the two end labels plus six pixels. The band's
  // maximum counts too, since it is written in the same margin.
  const int labelW = std::max(dc->GetTextExtent(label(m_range.min)).cx,
                              dc->GetTextExtent(label(std::max(m_range.max, m_range.bandMax))).cx) + 6;
  m_plot = CRect(client.left + labelW, T / 2, client.right - 18, bottom);
  // Too small to draw in. m_plot is already filled here while m_laidOut is still false, so the
  // flag, not the rectangle, tells whether there is a scale.
  if (rows <= 0 || m_plot.Width() <= 9 || m_plot.Height() <= 10) return;
  const bool two = m_range.twoArea;
  // The band takes the top tenth of the plot and the main area the rest: a plot from 7 to 282
  // gives a band of 27 pixels ending at 34, where the main area begins. Without a band the main
  // area is the whole plot.
  m_main = m_band = m_plot;
  if (two) {
    m_band.bottom = m_plot.top + m_plot.Height() / 10;
    m_main.top = m_band.bottom;
  }
  dc->FillSolidRect(&m_plot, host->BidAskColor(kColChart));
  dc->Draw3dRect(&m_plot, host->BidAskColor(kColFrame), host->BidAskColor(kColFrame));

  // The low value lies on the area's last pixel row and the high one on its first. In an area from
  // 34 to 282 with a scale of 0 to 100, the value 50 gives 281 - 124 = 157, and 100 gives 33,
  // which is clamped to 34. A scale without extent counts as 1 to avoid a division by zero.
  auto mapY = [](const CRect& area, double lo, double hi, double v) {
    const double span = std::fabs(hi - lo) > 0 ? std::fabs(hi - lo) : 1;
    const int y = area.bottom - 1 - static_cast<int>((v - lo) * area.Height() / span);
    return std::clamp(y, static_cast<int>(area.top), static_cast<int>(area.bottom) - 1);
  };
  // Value axis: the bounds, the inner steps (and half steps on a tall chart), dotted lines.
  double step = (m_range.max - m_range.min) / rows;
  double lo = m_range.min;
  // A range whose ends are equal has no step; the axis then runs from 0 to the number of rows.
  if (step == 0) step = 1, lo = 0;
  // One broken step gives all labels a decimal, so that they look alike: 0 to 100 in three steps
  // reads 0.0, 33.3, 66.7 and 100.0. With whole steps only a broken half step gets one.
  const bool frac = step != std::floor(step);
  dc->SetTextColor(host->BidAskColor(kColText));
  auto axisText = [&](double v, int y) {
    char buf[32];
    if (plain) std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (frac || v != std::floor(v)) std::snprintf(buf, sizeof buf, "%.1f", v);
    else std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    CRect rc(client.left, y - h / 2, m_plot.left - 2, y - h / 2 + h);
    // The topmost label would stick out above the window; it is pushed down rather than cut.
    if (rc.top < client.top) rc.OffsetRect(0, client.top - rc.top);
    dc->DrawText(CString(buf), &rc, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  };
  const double hiAxis = lo + step * rows;
  // From here on AreaScale answers. The scale must be stored before the end of this method, where
  // the tools' drawings convert their points with it.
  m_lo = lo, m_hi = hiAxis, m_laidOut = true;
  // Three steps with half steps make seven labels, i from 0 to 6. The dotted lines leave out both
  // ends, where the plot's frame runs.
  for (int i = 0; i <= rows * (fine ? 2 : 1); ++i) {
    const double v = lo + step * i / (fine ? 2 : 1);
    const int y = mapY(m_main, lo, hiAxis, v);
    if (i > 0 && i < rows * (fine ? 2 : 1))
      DrawDottedLine(dc, m_plot.left + 1, y, m_plot.right - 1, y, 0xAA, host->BidAskColor(kColGrid), host->BidAskColor(kColBack));
    axisText(v, y);
  }
  if (two && m_band.Height() > h) {
    axisText(m_range.bandMax, m_band.top + h / 2);
    // The scale breaks where the band meets the main area: the frame's left edge is cut there by
    // a gap between two double slashes, so the band's values do not read as the main scale's.
    const int x = m_plot.left, y = m_band.bottom;
    // The patch covers eight pixel rows around the seam. The slanted lines at -3 and -2 form one
    // double slash and those at 2 and 3 the other, with the background left between them.
    dc->FillSolidRect(CRect(x - 4, y - 4, x + 5, y + 4), host->BidAskColor(kColBack));
    CPen pen(PS_SOLID, 1, host->BidAskColor(kColText));
    CPen* oldPen = dc->SelectObject(&pen);
    for (const int dy : {-3, -2, 2, 3}) {
      dc->MoveTo(x - 4, y + dy + 1);
      dc->LineTo(x + 5, y + dy - 1);
    }
    dc->SelectObject(oldPen);
  }

  // Hour axis.
  const bidaskchart::Session session = SessionOf(host);
  const int open = session.open, close = session.close;
  const int labelBox = dc->GetTextExtent(CString("xx:xx")).cx;
  // Far left of any label, so the first hour is written in any case.
  int lastRight = -100000;
  dc->SetTextColor(host->BidAskColor(kColHour));
  for (const int t : bidaskchart::SessionHours(session)) {
    const int x = bidaskchart::MapTimeToX(m_plot.left, m_plot.right, t, open, close);
    // At the open itself the frame already marks the line.
    if (t > open) DrawDottedLine(dc, x, m_plot.top + 1, x, m_plot.bottom - 1, 0xAA, host->BidAskColor(kColGrid), host->BidAskColor(kColBack));
    char buf[16];
    // Times may run past midnight: 93600 seconds is hour 26 and reads 2:00.
    std::snprintf(buf, sizeof buf, "%d:00", t / 3600 % 24);
    CRect rc(x - labelBox / 2, m_plot.bottom + 1, x - labelBox / 2 + labelBox, m_plot.bottom + 1 + h);
    if (rc.left < client.left) rc.OffsetRect(client.left - rc.left, 0);
    if (rc.right > client.right) rc.OffsetRect(client.right - rc.right, 0);
    // An hour whose label would touch the one before it loses its text but keeps its dotted line,
    // which is already drawn.
    if (rc.left <= lastRight) continue;
    dc->DrawText(CString(buf), &rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    lastRight = rc.right;
  }

  // Series, from the first row to the newest row with a time.
  const int newest = NewestRowOf(host);
  static const int kLineColours[3] = {kColUp, kColDown, kColDeal};
  // The series are in raw units while the range is in shown ones. For kind 3 with a maximum of 50
  // the limit is 5000, and a first row at or above it is drawn in the band.
  const double bandLimit = (kind == 1 || kind == 4 ? 1 : 100) * m_range.max;
  for (int s = 0; s < 3; ++s) {
    if (!m_series.visible[s] || newest < 0) continue;
    CPen pen(PS_SOLID, std::clamp(md->GetLineWidth(), 1, 5), host->BidAskColor(kLineColours[s]));
    CPen* old = dc->SelectObject(&pen);
    // The line runs forward in time only. After the times 100 and 160 a second row at 160 is
    // passed over, while the newest row is drawn in any case, so that the line ends at the latest
    // value.
    int lastT = -1;
    bool moved = false;
    for (int r = 0; r <= newest && r < static_cast<int>(m_series.line[s].size()); ++r) {
      int t = host->BidAskValue(r, 0);
      if (t == kNoValue || t <= 0) continue;
      // Rows of an earlier session of the day (the day session under a night chart) stay off
      // this session's axis.
      if (!bidaskchart::OnSessionAxis(session, t)) continue;
      t = bidaskchart::SessionTime(session, t);
      const double v = m_series.line[s][static_cast<size_t>(r)];
      const bool inBand = two && v >= bandLimit;
      const int x = bidaskchart::MapTimeToX(m_plot.left, m_plot.right, t, open, close);
      const int y = inBand ? mapY(m_band, m_range.bandMin, m_range.bandMax, v / k) : mapY(m_main, lo, hiAxis, v / k);
      if (!moved) {
        dc->MoveTo(x, y);
        // A single move draws nothing, so a series whose first drawable row is also the newest
        // gets one pixel.
        if (r == newest) dc->LineTo(x + 1, y);
        moved = true;
      } else if (t > lastT || r == newest) {
        dc->LineTo(x, y);
      }
      lastT = std::max(lastT, t);
    }
    dc->SelectObject(old);
  }

  // The saved drawings of the main area and the current tool's feedback, inside the main area.
  const int saved = dc->SaveDC();
  // Clips to the main area, so that drawings cannot run into the band, the axis labels or the
  // strip. RestoreDC undoes it together with whatever the drawing calls select.
  dc->IntersectClipRect(&m_main);
  DrawShapeObjects(dc, GetToolFreq(), "1", nullptr);
  DrawToolObjects(dc, GetToolFreq(), "1", nullptr);
  DrawToolFeedback(dc);
  dc->RestoreDC(saved);
}

// ---- The chart surface of the tools ------------------------------------------------------------

CWnd* CBidAskChart::GetOwnerWnd() {
  CWnd* split = GetParent();
  return split ? split->GetParent() : nullptr;
}

// Null when the owner is not a CPaneWnd, even if it serves as the chart's data host.
CPaneModeSet* CBidAskChart::GetModeDataSet() {
  auto* pane = dynamic_cast<CPaneWnd*>(GetOwnerWnd());
  return pane ? pane->GetModeDataSet() : nullptr;
}

CString CBidAskChart::GetToolDataKey() { return Symbol(BidAskHostOf(this)); }

int CBidAskChart::GetToolFreq() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  const int freq = md ? md->GetFreq() : 0;
  return freq == 105 ? 3 : freq == 101 ? 2 : 0;
}

// The factor between the raw values of the series and the figures on the axis: a raw 5000 reads 50
// in kind 3 and 5000 in kind 1. Anchors hold raw values, so each conversion to or from the screen
// goes through it.
int CBidAskChart::Scale() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  const int kind = md ? md->GetType() : 0;
  return kind == 1 || kind == 4 || Plain() ? 1 : 100;
}

bool CBidAskChart::Plain() {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  const int kind = md ? md->GetType() : 0;
  return SpecialIndex() && kind != 1 && kind != 4;
}

bidaskchart::Session CBidAskChart::AxisSession() { return SessionOf(BidAskHostOf(this)); }

int CBidAskChart::NewestRow() { return NewestRowOf(BidAskHostOf(this)); }

// Uses the horizontal mapping that Paint uses for the lines, so anchors stand on the drawn points.
// A row without a time stands at the open; callers that must not land on such rows filter them out
// beforehand.
int CBidAskChart::RowX(int r) {
  IBidAskHost* host = BidAskHostOf(this);
  const bidaskchart::Session session = SessionOf(host);
  int t = host ? host->BidAskValue(r, 0) : kNoValue;
  // The special index's first row stands at the open.
  if (r == 0 && SpecialIndex()) t = session.open;
  if (t == kNoValue || t <= 0) t = session.open;
  return bidaskchart::MapTimeToX(m_plot.left, m_plot.right, bidaskchart::SessionTime(session, t), session.open,
                                 session.close);
}

// Each conversion between values and pixels passes through here. Area 0 is the main area and area
// 1 the band. The answer is false before a successful paint, for area 1 when there is no band, and
// for an empty rectangle; the caller must not use the outputs then.
bool CBidAskChart::AreaScale(int area, CRect* rc, double* lo, double* hi) {
  if (!m_laidOut) return false;
  if (area == 0) *rc = m_main, *lo = m_lo, *hi = m_hi;
  else if (area == 1 && m_range.twoArea) *rc = m_band, *lo = m_range.bandMin, *hi = m_range.bandMax;
  else return false;
  return rc->Width() > 0 && rc->Height() > 0;
}

// Follows Paint's mapping but does not clamp to the area, so callers can tell how far outside a
// value lies. In an area from 34 to 282 with a scale of 0 to 100 and factor 100, 5000 gives 157
// and 15000 gives -91; ValueToY turns the latter into 34.
int CBidAskChart::ValueToRawY(int area, double v) {
  CRect rc;
  double lo = 0, hi = 1;
  if (!AreaScale(area, &rc, &lo, &hi)) return 0;
  const double span = std::fabs(hi - lo) > 0 ? std::fabs(hi - lo) : 1;
  const double y = rc.bottom - 1 - (v / Scale() - lo) * rc.Height() / span;
  // Far outside the range the y is only ever compared with the area's edges; a value that is no
  // number lies at the bottom.
  if (std::isnan(y)) return rc.bottom - 1;
  // The limit is applied while the number is still a double, because converting one beyond the
  // range of int is undefined.
  return static_cast<int>(std::clamp(std::trunc(y), -1e9, 1e9));
}

int CBidAskChart::ValueToY(int area, double v) {
  CRect rc;
  double lo = 0, hi = 1;
  if (!AreaScale(area, &rc, &lo, &hi)) return 0;
  return std::clamp(ValueToRawY(area, v), static_cast<int>(rc.top), static_cast<int>(rc.bottom) - 1);
}

// The inverse of ValueToY, in raw units: with the same area and scale y = 157 gives 124 * 100 /
// 248 = 50, times 100 is 5000. A y outside the area gives the nearer end of the scale.
double CBidAskChart::YToValue(int area, int y) {
  CRect rc;
  double lo = 0, hi = 1;
  if (!AreaScale(area, &rc, &lo, &hi)) return 0;
  const double v = lo + (rc.bottom - y - 1) * (hi - lo) / rc.Height();
  return Scale() * std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

// The area's number is not looked at: the rectangle is the whole plot, band included, less its
// last column and row. A plot that is under 10 pixels wide, or lower than one line of text, counts
// as no area, and the rectangle is then set to zeros.
BOOL CBidAskChart::GetAreaRect(RECT* out, int) {
  CBidAskModeData* md = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskSettings() : nullptr;
  const int h = md ? HeightOf(md->GetSmallerFont(1), 12) : 12;
  const bool fits = m_laidOut && m_plot.Width() >= 10 && m_plot.Height() >= std::max(10, h);
  if (out) *out = fits ? RECT{m_plot.left, m_plot.top, m_plot.right - 1, m_plot.bottom - 1} : RECT{0, 0, 0, 0};
  return fits;
}

// FindAreaByName is the reverse of this and must know the same names. Paint asks for the main
// area's drawings under "1", so that name cannot be changed here alone.
BOOL CBidAskChart::GetAreaName(int area, CString* out) {
  if (area != 0 && area != 1) return FALSE;
  if (out) *out = area == 0 ? "1" : "FIRST";
  return TRUE;
}

int CBidAskChart::FindAreaByName(const CString& name, BOOL) { return name == "1" ? 0 : name == "FIRST" ? 1 : -1; }

// With a null out this is just a test whether the area exists, as PointToAnchor uses it. The right
// end in anScale is the newest row's x, not the area's edge, so it marks where the data ends; with
// no timed row it falls back to the left edge.
BOOL CBidAskChart::GetAreaInfo(int area, CToolAreaInfo* out) {
  CRect rc;
  double lo = 0, hi = 0;
  if (!GetAreaRect(nullptr, area) || !AreaScale(area, &rc, &lo, &hi)) return FALSE;
  if (out) {
    *out = CToolAreaInfo{};
    out->rect = rc;
    const int newest = NewestRow();
    const int right = newest >= 0 ? std::min(RowX(newest), static_cast<int>(rc.right)) : rc.left;
    out->anScale[0] = rc.left, out->anScale[1] = rc.top, out->anScale[2] = right, out->anScale[3] = rc.bottom;
    out->nFreq = GetToolFreq();
  }
  return TRUE;
}

int CBidAskChart::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL) {
  IBidAskHost* host = BidAskHostOf(this);
  if (!pt || !host || !host->BidAskKey() || !m_laidOut || !m_plot.PtInRect(*pt)) return -1;
  // A rectangle does not contain its bottom row, so a point exactly on the seam belongs to the
  // main area.
  const int area = m_main.PtInRect(*pt) ? 0 : m_range.twoArea && m_band.PtInRect(*pt) ? 1 : -1;
  if (area < 0 || (out && !GetAreaInfo(area, out))) return -1;
  return area;
}

// Time here is the row's index, not a time of day, and ResolveAnchor takes it back in that sense.
// The three values are cut to whole numbers; HasBarAt cuts in the same way when it compares them.
void CBidAskChart::FillPos(int row, double value, CToolChartPos* out) {
  *out = CToolChartPos{};
  out->nBar = out->nTime = row;
  for (int s = 0; s < 3; ++s) {
    const std::vector<double>& line = m_series.line[s];
    out->anBarValue[s] = row >= 0 && row < static_cast<int>(line.size()) ? static_cast<int>(line[static_cast<size_t>(row)]) : 0;
  }
  out->anBarValue[3] = out->anBarValue[2];
  IBidAskHost* host = BidAskHostOf(this);
  CStockKey* key = host ? host->BidAskKey() : nullptr;
  out->nDate = key ? key->GetTradingDate() : 0;
  out->dValue = value;
}

BOOL CBidAskChart::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  const int newest = NewestRow();
  if (!pt || !out || newest < 0 || !GetAreaInfo(area, nullptr)) return FALSE;
  // The row nearest in x (the earlier one on a tie); right of every row the newest.
  // Rows of an earlier session of the day are not on this session's axis.
  IBidAskHost* host = BidAskHostOf(this);
  const bidaskchart::Session session = SessionOf(host);
  // The comparison below is strict, so a tie keeps the earlier row: for rows at x 100 and 110 a
  // click at 105 takes the first.
  int best = -1, bestDist = 0;
  for (int r = 0; r <= newest; ++r) {
    const int t = host->BidAskValue(r, 0);
    if (t == kNoValue || t <= 0) continue;
    if (!bidaskchart::OnSessionAxis(session, t)) continue;
    const int d = std::abs(RowX(r) - pt->x);
    if (best < 0 || d < bestDist) best = r, bestDist = d;
  }
  if (best < 0) return FALSE;
  if (pt->x > RowX(newest)) best = newest;
  FillPos(best, YToValue(area, pt->y), out);
  return TRUE;
}

// A row outside the table fails here, whereas AnchorToViewPoint moves it to the nearest row that
// exists. The height is clamped to the area in both.
BOOL CBidAskChart::AnchorToPoint(int area, const CToolChartPos* pos, POINT* out) {
  CRect rc;
  double lo = 0, hi = 0;
  if (!pos || !out || !AreaScale(area, &rc, &lo, &hi)) return FALSE;
  const int n = BidAskHostOf(this) ? BidAskHostOf(this)->BidAskRowCount() : 0;
  if (pos->nBar < 0 || pos->nBar >= n) return FALSE;
  out->x = RowX(pos->nBar);
  out->y = ValueToY(area, pos->dValue);
  return TRUE;
}

BOOL CBidAskChart::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  CRect rc;
  double lo = 0, hi = 0;
  const int newest = NewestRow();
  if (!pos || !out || newest < 0 || !AreaScale(area, &rc, &lo, &hi)) return FALSE;
  // While the view follows the last bar, a clamped request goes to the newest row whatever row the
  // anchor names.
  const int row = clamp && IsFollowingLastBar() ? newest : std::clamp(pos->nBar, 0, newest);
  POINT p = {RowX(row), ValueToY(area, pos->dValue)};
  // A point at or beyond the right edge fails without clamping; with it the point is put on the
  // last column.
  if (p.x >= rc.right) {
    if (!clamp) return FALSE;
    p.x = rc.right - 1;
  }
  *out = p;
  return TRUE;
}

BOOL CBidAskChart::ResolveAnchor(int area, int, int date, int time, double value, CToolChartPos* out, BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  IBidAskHost* host = BidAskHostOf(this);
  CStockKey* key = host ? host->BidAskKey() : nullptr;
  // inRange is already FALSE at this point, so each failing return leaves a definite answer.
  if (!out || !key || area < 0 || area > 1) return FALSE;
  for (const std::vector<double>& line : m_series.line)
    if (time < 0 || time >= static_cast<int>(line.size())) return FALSE;
  // The rows belong to one trading day; an anchor of another date has no row here, even if its
  // index would fit.
  if (date != key->GetTradingDate()) return FALSE;
  FillPos(time, value, out);
  // A value whose point lies on the area's top edge or above it is lifted by one.
  CRect rc;
  double lo = 0, hi = 0;
  if (AreaScale(area, &rc, &lo, &hi) && ValueToRawY(area, value) <= rc.top) out->dValue += 1;
  if (inRange) *inRange = TRUE;
  return TRUE;
}

BOOL CBidAskChart::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  IBidAskHost* host = BidAskHostOf(this);
  const int newest = NewestRow();
  CRect rc;
  double lo = 0, hi = 0;
  if (!pos || !out || newest < 0 || !AreaScale(area, &rc, &lo, &hi)) return FALSE;
  // Row by row over the rows with a time on the session's axis, kept on the table.
  const bidaskchart::Session session = SessionOf(host);
  auto skipped = [&](int r) {
    const int t = host->BidAskValue(r, 0);
    return t == kNoValue || t <= 0 || !bidaskchart::OnSessionAxis(session, t);
  };
  // If rows 0 to 9 exist and row 5 has no time, one bar right from row 4 lands on row 6. When no
  // further row qualifies the walk stops at the last good one, and the call still succeeds.
  int row = std::clamp(pos->nBar, 0, newest);
  for (int left = std::abs(bars); left > 0; --left) {
    int r = row + (bars > 0 ? 1 : -1);
    while (r >= 0 && r <= newest && skipped(r)) r += bars > 0 ? 1 : -1;
    if (r < 0 || r > newest) break;
    row = r;
  }
  // The value stays while a step of the point keeps it inside the area; a step that would take
  // it out moves it three steps, turned back into the area at the edge it crosses.
  double value = pos->dValue;
  const int top = rc.top, bottom = rc.bottom - 1;
  // Wide enough that adding three steps cannot overflow. ValueToRawY may return up to a billion
  // either way.
  const long long y = ValueToRawY(area, value);
  if (steps != 0 && (y + steps < top || y + steps > bottom)) {
    // With the area's top at 34, y = 36 and a step of -5 would reach 31. Three steps give 21,
    // which is turned back at the edge to 2 * 34 - 21 = 47, and the value at 47 is taken. The
    // clamp catches a step so large that even the turned-back point falls outside.
    long long moved = y + 3LL * steps;
    if (moved < top) moved = 2LL * top - moved;
    else if (moved > bottom) moved = 2LL * bottom - moved;
    value = YToValue(area, static_cast<int>(std::clamp<long long>(moved, top, bottom)));
  }
  FillPos(row, value, out);
  // Reaching the newest row switches following on. Leaving it does not switch it off here;
  // OnInspectorMoved decides that.
  if (row == newest) SetFollowLastBar(TRUE);
  return TRUE;
}

// Tells whether the row still is the one the anchor was made from: it must exist in all three
// series with the values FillPos stored. A row whose figures have changed since then no longer
// matches.
BOOL CBidAskChart::HasBarAt(const CToolChartPos* pos) {
  if (!pos || pos->nBar < 0) return FALSE;
  for (int s = 0; s < 3; ++s) {
    const std::vector<double>& line = m_series.line[s];
    if (pos->nBar >= static_cast<int>(line.size()) || pos->anBarValue[s] != static_cast<int>(line[static_cast<size_t>(pos->nBar)]))
      return FALSE;
  }
  return TRUE;
}

namespace {

CString RowTime(int t) {
  CString s;
  if (t == kNoValue || t < 0) t = 0;
  // A night session's times after midnight may count on past 24:00; they read as the clock does.
  s.Format("%02d:%02d:%02d", t / 3600 % 24, t / 60 % 60, t % 60);
  return s;
}

CString SymbolName(IBidAskHost* host) {
  CString name;
  if (CStockKey* key = host ? host->BidAskKey() : nullptr) key->GetFieldString(SF_NAME, name);
  return name.IsEmpty() ? Symbol(host) : name;
}

}  // namespace

// Without a position or a timed row the text is left as the caller passed it. Both format strings
// get the same arguments, so each must take two strings and then three floating-point numbers.
void CBidAskChart::FormatStatusText(int, const CToolChartPos* pos, CString* out) {
  IBidAskHost* host = BidAskHostOf(this);
  const int newest = NewestRow();
  if (!pos || !out || newest < 0) return;
  const int row = std::clamp(pos->nBar, 0, newest);
  double v[3] = {};
  for (int s = 0; s < 3; ++s)
    if (row < static_cast<int>(m_series.line[s].size())) v[s] = m_series.line[s][static_cast<size_t>(row)] * (1.0 / Scale());
  out->Format(Str(Plain() ? 43759 : 43758), SymbolName(host).GetString(), RowTime(host->BidAskValue(row, 0)).GetString(),
              v[0], v[1], v[2]);
}

// Fills in the time, the name, a heading, one line for each shown series and finally the value at
// the crosshair, and returns the number of lines. On failure it returns 0 before clearing, so the
// caller's old lines remain.
int CBidAskChart::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  const int newest = NewestRow();
  if (!pos || !out || !md || newest < 0) return 0;
  out->clear();
  // A row that no longer exists is the newest one.
  const int row = std::clamp(pos->nBar, 0, newest);
  const int kind = md->GetType();
  const bool special = SpecialIndex(), plain = Plain();
  const COLORREF text = host->BidAskColor(kColText);
  out->push_back({Str(40202), RowTime(host->BidAskValue(row, 0)), text});
  out->push_back({Str(39016), SymbolName(host), text});
  const bool averages = kind == 1 || kind == 4, volumes = kind == 3 || kind == 6;
  out->push_back({Str(averages ? 40224 : volumes ? (special ? 40226 : 40223) : (special ? 40225 : 40222)), CString(), text});
  // Each shown series' label, in the kind's colours.
  std::vector<UINT> labels;
  switch (kind) {
    case 2: case 5: labels = {40203, 40204, 40205}; break;
    case 3: case 6: labels = {40206, 40207, 40208}; break;
    case 7: labels = {40244, 40245}; break;
    case 8: labels = {40246, 40247}; break;
    case 9: labels = {40248}; break;
    case 10: labels = {40249}; break;
    default: labels = {40209, 40210, 40211}; break;
  }
  static const int kColours[] = {76, 77, 78}, kAverageColours[] = {kColUp, kColDown, kColDeal};
  const char* format = plain ? "%.0f" : host->BidAskTwoDecimals() ? "%.2f" : "%.3f";
  // Labels are taken in the order of the visible series, not by series number: if just the third
  // one is visible in kind 9, it gets that kind's single label. The colour, in contrast, goes by
  // the series number.
  size_t shown = 0;
  for (int s = 0; s < 3; ++s) {
    if (!m_series.visible[s] || shown >= labels.size()) continue;
    const std::vector<double>& line = m_series.line[s];
    double v = row < static_cast<int>(line.size()) ? line[static_cast<size_t>(row)] : 0;
    if (!averages) v *= 0.01;
    CString value;
    value.Format(format, v);
    // A small negative value rounds to a zero with a minus sign, as -0.004 gives "-0.00"; it is
    // written again from 0.0 to lose the sign.
    if (value == "-0.00" || value == "-0.000" || value == "-0") value.Format(format, 0.0);
    out->push_back({Str(labels[shown]), value, host->BidAskColor(averages ? kAverageColours[s] : kColours[s])});
    ++shown;
  }
  // The value under the inspector, on the area's scale.
  CRect rc;
  double lo = 0, hi = 0;
  double v = pos->dValue / Scale();
  // Clamped like the drawn crosshair, so the figure cannot lie beyond the axis beside it.
  if (AreaScale(area, &rc, &lo, &hi)) v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
  CString value;
  value.Format(plain ? "%.0f" : "%.1f", v);
  out->push_back({Str(39018), value, text});
  return static_cast<int>(out->size());
}

BOOL CBidAskChart::GetNewestPoint(double* value, int* date, int* index) {
  IBidAskHost* host = BidAskHostOf(this);
  CStockKey* key = host ? host->BidAskKey() : nullptr;
  const int newest = NewestRow();
  // The rows may already have grown while the series has not been recomputed; such a row has no
  // value yet.
  if (!key || newest < 0 || newest >= static_cast<int>(m_series.line[2].size())) return FALSE;
  const int d = key->GetTradingDate();
  if (d == kNoValue) return FALSE;
  // The third series stands for the chart here, with the same cut to a whole number as in FillPos.
  if (value) *value = static_cast<int>(m_series.line[2][static_cast<size_t>(newest)]);
  if (date) *date = d;
  if (index) *index = newest;
  return TRUE;
}

// The tool hears the new value before it is refreshed. Following is switched on last, so it holds
// whatever state the refresh left.
void CBidAskChart::ReportNewestPoint(BOOL flag) {
  double value = 0;
  int date = 0, index = 0;
  if (!flag || !GetNewestPoint(&value, &date, &index)) return;
  NotifyToolLastValue(0, value, date, index);
  RefreshToolAfterData(TRUE);
  SetFollowLastBar(TRUE);
}

void CBidAskChart::OnInspectorMoved(int area, const CToolChartPos* pos) {
  // The inspector follows new rows only while it stands on the newest one.
  const int newest = NewestRow();
  // A missing position ends the following as well, but the place remembered below stays, and
  // SelectKind can still use it.
  SetFollowLastBar(pos && newest >= 0 && pos->nBar >= newest);
  if (pos) m_inspected = *pos, m_inspectedArea = area, m_hasInspected = true;
}

// Label 0 shows the time and label 1 the value. The result is null until ShowAxisLabels has first
// made them.
CWnd* CBidAskChart::AxisLabel(int i) const { return i >= 0 && i < 2 ? m_labels[i].get() : nullptr; }

void CBidAskChart::HideAxisLabels() {
  CToolYValueWnd::HideAll({m_labels[0].get(), m_labels[1].get()});
}

// Needs a finished layout, a font and a timed row; if any of these is missing the labels are
// hidden rather than left at an old place. Their windows are made on first use and then kept.
void CBidAskChart::ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  CFont* font = md ? FontOf(md->GetSmallerFont(1)) : nullptr;
  const int newest = NewestRow();
  CRect rc;
  double lo = 0, hi = 0;
  if (!show || !pos || !font || newest < 0 || !m_hWnd || !AreaScale(area, &rc, &lo, &hi)) {
    HideAxisLabels();
    return;
  }
  const int row = std::clamp(pos->nBar, 0, newest);
  CString value;
  value.Format(Plain() ? "%.0f" : "%.1f", std::clamp(pos->dValue / Scale(), std::min(lo, hi), std::max(lo, hi)));
  const CString texts[2] = {RowTime(host->BidAskValue(row, 0)), value};
  for (int i = 0; i < 2; ++i) {
    auto& label = m_labels[i];
    if (!label) label = std::make_unique<CToolYValueWnd>();
    if (!label->GetSafeHwnd() && !label->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, 9000)) return;
    CString was;
    // The old text is read before the new one is set, because the test further down needs it to
    // see whether anything changed.
    label->GetWindowText(was);
    label->SetWindowText(texts[i]);
    RECT size;
    label->MeasureText(font, &size);
    // The time centred under the plot at the row (kept inside the plot), the value right-aligned
    // left of the plot at its height.
    POINT p;
    if (i == 0) {
      const int w = size.right;
      // In a plot from 40 to 382 a label 50 wide for a row at 375 would start at 350 and is held
      // at 332. The inner maximum keeps the upper bound from falling below the lower one when the
      // label is wider than the plot, which std::clamp does not allow.
      p.x = std::clamp(RowX(row) - w / 2, static_cast<int>(m_plot.left), std::max(static_cast<int>(m_plot.right) - w, static_cast<int>(m_plot.left)));
      p.y = m_plot.bottom + 1;
    } else {
      p.x = std::max(static_cast<int>(m_plot.left) - 2 - static_cast<int>(size.right), 0);
      p.y = ValueToY(area, pos->dValue) - size.bottom / 2;
    }
    label->ShowTextWithFont(font);
    // A label left where it stands leaves the chart beneath alone: the chart's paint shows the
    // inspector's labels again, and a move would bring the next paint, without end.
    CRect now;
    label->GetWindowRect(&now);
    ScreenToClient(&now);
    if (was != texts[i] || !label->IsWindowVisible() || now.left != p.x || now.top != p.y)
      label->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  }
  // Paints at once what the moved labels have uncovered, instead of waiting for the message queue.
  UpdateWindow();
}

// The position is a copy, so putting the value in it does not touch the caller's anchor.
void CBidAskChart::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  pos.dValue = value;
  ShowAxisLabels(area, &pos, show);
}

// ---- Quote table -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CBidAskQuoteTable, CWnd)

BEGIN_MESSAGE_MAP(CBidAskQuoteTable, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CBidAskQuoteTable::OnSetCursor(CWnd*, UINT, UINT) {
  // The page's set-up cursor while the page sets up its links, else the arrow.
  CWnd* split = GetParent();
  if (CPaneWnd::ShowPageSettingCursor(dynamic_cast<CPaneWnd*>(split ? split->GetParent() : nullptr))) return TRUE;
  // Returning TRUE after setting the arrow keeps the default handling from setting another cursor.
  if (HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW)) ::SetCursor(arrow);
  return TRUE;
}

// The scroll bar starts without a size; UpdateScroll, reached through Reset, places it.
int CBidAskQuoteTable::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  IBidAskHost* host = BidAskHostOf(this);
  m_scroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                  host ? host->BidAskColorStyle() : 0);
  Reset();
  return 0;
}

// Puts the newest row on the bottom line again. m_bottom is the index of the row on the last line
// and is -1 in an empty table.
void CBidAskQuoteTable::Reset() {
  IBidAskHost* host = BidAskHostOf(this);
  m_bottom = host ? host->BidAskRowCount() - 1 : -1;
  m_rowsSeen = m_bottom + 1;
  UpdateScroll();
  if (m_hWnd) Invalidate(FALSE);
}

// With 50 rows seen and row 49 at the bottom, growth to 52 moves the bottom to 51; with row 30
// there the user has scrolled back and the view stays. The test needs the old count, so m_rowsSeen
// is updated after it. If the table has shrunk below the bottom line, the view goes to the last
// row.
void CBidAskQuoteTable::NewRows() {
  IBidAskHost* host = BidAskHostOf(this);
  const int n = host ? host->BidAskRowCount() : 0;
  // The bottom line follows the newest row only when it showed the newest row.
  if (m_bottom < 0 || m_bottom >= m_rowsSeen - 1 || m_bottom >= n) m_bottom = n - 1;
  m_rowsSeen = n;
  UpdateScroll();
  if (m_hWnd) Invalidate(FALSE);
}

void CBidAskQuoteTable::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  UpdateScroll();
}

// Works out row height, number of lines, bottom line and scroll bar together. It has to run after
// each change of size, font or row count, because Paint and Scroll rely on these values.
void CBidAskQuoteTable::UpdateScroll() {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  if (md == nullptr || m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  {
    CFontSelector fs(&dc, FontOf(md->GetFont(0)));
    m_rowHeight = dc.GetTextExtent(CString(Utf8ToAcp("國").c_str())).cy + 2;
  }
  const int fonts = std::max(HeightOf(md->GetFont(0), 14), HeightOf(md->GetFont(1), 14)) + HeightOf(md->GetFont(2), 14);
  // The fonts' heights leave room for the header and the summary. A client area 200 high with 28
  // for them and rows of 18 gives (200 - 28 - 4) / 18 = 9 lines.
  m_visible = std::max((client.Height() - fonts - 4) / std::max(m_rowHeight, 1), 0);
  const int n = host->BidAskRowCount();
  // The lower bound keeps the view filled from the top: with 50 rows and 9 lines the bottom lies
  // between 8 and 49, and with 5 rows it is 4. Without rows both bounds are -1.
  m_bottom = std::clamp(m_bottom, std::min(n - 1, std::max(m_visible - 1, 0)), n - 1);
  m_scrollShown = n > m_visible && m_visible > 0;
  if (m_scroll.m_hWnd) {
    // In the frame's second full-screen mode the bar stands just outside the right edge.
    m_scroll.MoveWindow(IsFrameInFullScreenMode2(this) ? client.right : client.right - 15, 0, 15, client.Height());
    m_scroll.ShowWindow(m_scrollShown ? SW_SHOW : SW_HIDE);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(n - 1, 0);
    si.nPage = static_cast<UINT>(std::max(m_visible, 1));
    // The bar's position is the first row on view, while m_bottom is the last. With 50 rows, 9
    // lines and the bottom at 49 it is 41, exactly the highest position Windows allows for this
    // range and page.
    si.nPos = std::max(m_bottom - m_visible + 1, 0);
    m_scroll.SetScrollInfo(&si, TRUE);
  }
}

// Moves the bottom line and keeps it within the bounds UpdateScroll uses. A thumb position names
// the first row, so position 10 with 9 lines gives row 18. The bar is updated even when nothing
// moved, which brings a dragged thumb back in line; the rows are repainted only on a real move.
void CBidAskQuoteTable::Scroll(int code, int pos) {
  IBidAskHost* host = BidAskHostOf(this);
  const int n = host ? host->BidAskRowCount() : 0;
  if (n <= 0) return;
  const int first = std::min(n - 1, std::max(m_visible - 1, 0));
  int b = m_bottom;
  switch (code) {
    case SB_LINEUP: --b; break;
    case SB_LINEDOWN: ++b; break;
    case SB_PAGEUP: b -= m_visible; break;
    case SB_PAGEDOWN: b += m_visible; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: b = pos + m_visible - 1; break;
    case SB_TOP: b = first; break;
    case SB_BOTTOM: b = n - 1; break;
    default: return;
  }
  b = std::clamp(b, first, n - 1);
  const bool moved = b != m_bottom;
  m_bottom = b;
  UpdateScroll();
  if (moved) Invalidate(FALSE);
}

void CBidAskQuoteTable::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll(static_cast<int>(code), static_cast<int>(pos)); }

void CBidAskQuoteTable::OnKeyDown(UINT key, UINT, UINT) {
  if (!m_scrollShown) return;
  switch (key) {
    case VK_PRIOR: Scroll(SB_PAGEUP, 0); break;
    case VK_NEXT: Scroll(SB_PAGEDOWN, 0); break;
    case VK_END: Scroll(SB_BOTTOM, 0); break;
    case VK_HOME: Scroll(SB_TOP, 0); break;
    case VK_UP: Scroll(SB_LINEUP, 0); break;
    case VK_DOWN: Scroll(SB_LINEDOWN, 0); break;
    default: break;
  }
}

// Takes the focus so that the scrolling keys arrive at OnKeyDown.
void CBidAskQuoteTable::OnLButtonDown(UINT, CPoint) { SetFocus(); }

void CBidAskQuoteTable::OnContextMenu(CWnd*, CPoint point) {
  if (CWnd* pane = GetParent() ? GetParent()->GetParent() : nullptr)
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(point.x, point.y));
}

// Reads three neighbouring cells, from column 1 for the counts or column 5 for the volumes. The
// host and its settings must exist, which the callers check. A row without a time gives no values
// at all, even if its cells hold some.
void CBidAskQuoteTable::Shown(int r, int base, long long out[3], bool cumulative) {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host->BidAskSettings();
  const bool time = host->BidAskValue(r, 0) != kNoValue;
  for (int i = 0; i < 3; ++i) {
    const int v = host->BidAskValue(r, base + i);
    out[i] = kNoValue;
    if (!time || v == kNoValue) continue;
    out[i] = v;
    // In this mode a line shows what was added since the row before: 150 after 120 gives 30. The
    // first row, and a row after a missing value, keep the running total. The difference is taken
    // in long long, so two ints cannot overflow it.
    if (!cumulative && md->GetDataMode() != 0 && r > 0) {
      const int p = host->BidAskValue(r - 1, base + i);
      if (p != kNoValue) out[i] = static_cast<long long>(v) - p;
    }
  }
}

// Column 0 is the time, then come three groups of three values, each followed by an ordering
// column: 4, 8 and 12. The ratio is count over volume and becomes 0 when either is missing or
// negative or the volume is 0.
CString CBidAskQuoteTable::CellText(int r, int c) {
  IBidAskHost* host = BidAskHostOf(this);
  if (host == nullptr || host->BidAskSettings() == nullptr) return CString("--");
  const bool two = host->BidAskTwoDecimals();
  const bool special = Symbol(host).CompareNoCase(kSpecialIndex) == 0;
  const int t = host->BidAskValue(r, 0);
  if (c == 0) return RowTime(t);
  long long cnt[3], vol[3];
  Shown(r, 1, cnt, false);
  Shown(r, 5, vol, false);
  auto ok = [](long long v) { return v != kNoValue && v >= 0; };
  double q[3];
  for (int i = 0; i < 3; ++i) q[i] = ok(cnt[i]) && ok(vol[i]) && vol[i] != 0 ? static_cast<double>(cnt[i]) / vol[i] : 0;
  if (c >= 1 && c <= 3) return CString(bidaskchart::ValueText(cnt[c - 1], two, special).c_str());
  if (c >= 5 && c <= 7) return CString(bidaskchart::ValueText(vol[c - 5], two, special).c_str());
  if (c >= 9 && c <= 11) return CString(bidaskchart::RatioText(q[c - 9], two, special).c_str());
  // Ordering columns.
  // Five minutes after the close of the row's own session (the day's close under a night chart).
  if (t == kNoValue || t <= 0) return CString("--");
  const bidaskchart::Session session = SessionAt(host, t);
  // For a session closing at 48600 this is the row at 48900.
  if (bidaskchart::SessionTime(session, t) == session.close + 300) return CString("--");
  const long long* v = c == 4 ? cnt : vol;
  if (c == 12) {
    const int m = two ? 100 : 1000;
    long long iq[3];
    // The ratios are ordered by their rounded figures: with two decimals 1.231 and 1.234 both
    // become 123 and rank as equal.
    for (int i = 0; i < 3; ++i) iq[i] = static_cast<long long>(q[i] * m + 0.5);
    return Str(bidaskchart::OrderStringId(iq[0], iq[1], iq[2]));
  }
  return Str(bidaskchart::OrderStringId(v[0], v[1], v[2]));
}

// Decides which columns fit and where they stand, and leaves the result in m_colRect, m_laidOut
// and m_headerHeight for Paint. Just the rows on view are measured, so the widths can change while
// scrolling.
void CBidAskQuoteTable::Layout(CDC* dc) {
  IBidAskHost* host = BidAskHostOf(this);
  CBidAskModeData* md = host->BidAskSettings();
  CRect client;
  GetClientRect(&client);
  const int right = client.right - (m_scrollShown ? 15 : 0);
  int width[kCols] = {};
  {
    CFontSelector fs(dc, FontOf(md->GetFont(1)));
    const int sample = std::max(dc->GetTextExtent(CString(host->BidAskTwoDecimals() ? "-9999.99" : "-9999.999")).cx,
                                dc->GetTextExtent(Str(40203)).cx);
    const int n = host->BidAskRowCount();
    for (int c = 1; c < kCols; ++c) {
      // Column 0 and the ordering columns are measured apart below, with their own sample texts.
      if (c % 4 == 0) continue;
      width[c] = sample;
      for (int r = std::max(m_bottom - m_visible + 1, 0); r <= m_bottom && r < n; ++r)
        width[c] = std::max(width[c], static_cast<int>(dc->GetTextExtent(CellText(r, c)).cx));
    }
    width[0] = dc->GetTextExtent(CString("99:99:99")).cx;
  }
  {
    // The summary's label is drawn one size smaller than the text: measured so.
    CFontSelector small(dc, FontOf(md->GetSmallerFont(0)));
    width[0] = std::max(width[0], static_cast<int>(dc->GetTextExtent(Str(40243)).cx));
  }
  {
    CFontSelector fs(dc, FontOf(md->GetFont(0)));
    width[0] = std::max(width[0], static_cast<int>(dc->GetTextExtent(CString("99:99:99")).cx));
    const int ord = std::max(dc->GetTextExtent(Str(40212)).cx, dc->GetTextExtent(Str(40227)).cx);
    width[4] = width[8] = width[12] = ord;
    m_headerHeight = dc->GetTextExtent(Str(40243)).cy * 11 / 10;
  }
  bool shown[kCols];
  shown[0] = true;
  for (int c = 1; c < kCols; ++c) shown[c] = md->GetShowCol(c - 1) != 0;
  auto count = [&] { return static_cast<int>(std::count(shown, shown + kCols, true)); };
  // Starting at -5 makes the sum count gaps only between columns: three columns of 50 need 160.
  int total = -5;
  for (int c = 0; c < kCols; ++c)
    if (shown[c]) total += width[c] + 5;
  const int cw = right - client.left;
  // Columns are dropped from the right until the rest is narrower than the room; an exact fit
  // still drops one. It ends as soon as one value column is left besides the time, so the table
  // does not lose its last figures.
  for (int c = kCols - 1; c >= 1 && total >= cw; --c) {
    int others = 0;
    for (int j = 1; j < kCols; ++j)
      if (shown[j] && j % 4 != 0) ++others;
    if (others <= 1) break;
    if (!shown[c]) continue;
    if (c % 4 != 0 && others <= 1) continue;
    shown[c] = false;
    total -= width[c] + 5;
  }
  const int nShown = count();
  // Spare width is shared out between the columns: three columns needing 160 in 400 pixels get
  // gaps of 240 / 2 + 5 = 125, so the last one ends at the right edge.
  const int gap = nShown > 1 ? (cw - total) / (nShown - 1) + 5 : 6;
  int x = client.left - gap;
  for (int c = 0; c < kCols; ++c) {
    m_laidOut[c] = false;
    if (!shown[c]) continue;
    const int left = c == 0 ? client.left : x + gap;
    if (left + width[c] > right + 1 && c != 0) break;
    m_colRect[c] = CRect(left, 0, left + width[c], m_headerHeight);
    m_laidOut[c] = true;
    x = left + width[c];
  }
}

// The scroll bar is a window of its own and is drawn separately, at its scaled place, in the same
// way as the chart's strip.
void CBidAskQuoteTable::PrintTo(CDC* dc, int scale) {
  if (dc == nullptr) return;
  Paint(dc);
  if (!m_scrollShown || m_scroll.m_hWnd == nullptr || !m_scroll.IsWindowVisible()) return;
  CRect at;
  m_scroll.GetWindowRect(&at);
  ScreenToClient(&at);
  const CPoint org = dc->GetViewportOrg();
  const int k = std::max(scale, 1);
  dc->SetViewportOrg(org.x + k * at.left, org.y + k * at.top);
  m_scroll.Printing(dc);
  dc->SetViewportOrg(org.x, org.y);
}

void CBidAskQuoteTable::OnPaint() {
  CPaintDC pdc(this);
  PaintClientOffScreen(this, &pdc, [this](CDC* dc) { Paint(dc); });
}

void CBidAskQuoteTable::Paint(CDC* dc) {
  IBidAskHost* host = BidAskHostOf(this);
  CRect client;
  GetClientRect(&client);
  const COLORREF back = host ? host->BidAskColor(kColBack) : RGB(0, 0, 0);
  dc->FillSolidRect(&client, back);
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  if (md == nullptr) return;
  dc->SetBkMode(TRANSPARENT);
  // No header, and so no columns, in a table not even one text line high.
  if (HeightOf(md->GetFont(0), 14) >= client.Height()) {
    // Clears the marks of an earlier layout, which would otherwise still describe columns that are
    // not drawn now.
    for (bool& laid : m_laidOut) laid = false;
    return;
  }
  Layout(dc);
  static const UINT kHeaders[kCols] = {40202, 40203, 40204, 40205, 40212, 40206, 40207, 40208, 40212, 40209, 40210, 40211, 40212};
  static const int kColColours[kCols] = {kColText, kColUp, kColDown, kColDeal, 0, kColUp, kColDown, kColDeal, 0, kColUp, kColDown, kColDeal, 0};
  {
    CFontSelector fs(dc, FontOf(md->GetFont(0)));
    dc->SetTextColor(host->BidAskColor(kColText));
    for (int c = 0; c < kCols; ++c) {
      if (!m_laidOut[c]) continue;
      CRect rc = m_colRect[c];
      dc->DrawText(Str(kHeaders[c]), &rc, (c == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  const CString tokens[3] = {Str(40240), Str(40241), Str(40242)};
  auto drawOrder = [&](const CString& text, CRect rc, COLORREF lineColour) {
    // Token by token from the right: the three names in their colours, the marks between them
    // in the text colour.
    const std::string s(text.GetString());
    std::vector<std::pair<std::string, COLORREF>> parts;
    for (size_t i = 0; i < s.size();) {
      int token = -1;
      // An empty name is passed over: it would match at every position without moving on, and the
      // loop would not end.
      for (int t = 0; t < 3 && token < 0; ++t)
        if (!tokens[t].IsEmpty() && s.compare(i, static_cast<size_t>(tokens[t].GetLength()), tokens[t].GetString()) == 0) token = t;
      if (token >= 0) {
        parts.emplace_back(tokens[token].GetString(), host->BidAskColor(token == 0 ? kColUp : token == 1 ? kColDown : kColDeal));
        i += static_cast<size_t>(tokens[token].GetLength());
        continue;
      }
      // A mark between names is one byte; any other character of the code page is two.
      const size_t len = (static_cast<unsigned char>(s[i]) & 0x80) && i + 1 < s.size() ? 2 : 1;
      const bool mark = len == 1;
      parts.emplace_back(s.substr(i, len), mark ? host->BidAskColor(kColText) : lineColour);
      i += len;
    }
    // The text is right-aligned, so the parts are placed from its end, each by its own width.
    int x = rc.right;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      const CString p(it->first.c_str());
      const int w = dc->GetTextExtent(p).cx;
      dc->SetTextColor(it->second);
      CRect pr(x - w, rc.top, x, rc.bottom);
      dc->DrawText(p, &pr, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      x -= w;
    }
  };
  const int n = host->BidAskRowCount();
  // The summary needs room for itself and at least one more line. The rows above stop at
  // linesBottom, so none runs under it.
  const bool summary = client.Height() >= 2 * m_rowHeight + 2 && n > 0;
  const int linesBottom = client.bottom - (summary ? m_rowHeight + 2 : 0);
  CFontSelector fs(dc, FontOf(md->GetSmallerFont(1)));
  const int right = client.right - (m_scrollShown ? 15 : 0);
  CRect area;
  // A device context without a usable clip box, as may happen when drawing into a picture, gets
  // the whole table painted.
  if (dc->GetClipBox(&area) == NULLREGION || area.IsRectEmpty()) area = client;
  for (int i = 0; i < m_visible; ++i) {
    const int r = m_scrollShown ? std::max(m_bottom - (m_visible - 1 - i), 0) : i;
    if (r >= n) break;
    const int y = m_headerHeight + i * m_rowHeight;
    if (y + m_rowHeight > linesBottom) break;
    if (y + m_rowHeight <= area.top || y >= area.bottom) continue;  // outside the area to paint
    // The stripes go by line on the screen, not by row, so they stand still while the rows scroll.
    dc->FillSolidRect(client.left, y, right - client.left, m_rowHeight, host->BidAskColor(i % 2 == 0 ? kColEven : kColOdd));
    for (int c = 0; c < kCols; ++c) {
      if (!m_laidOut[c]) continue;
      CRect rc(m_colRect[c].left, y, m_colRect[c].right, y + m_rowHeight);
      const CString text = CellText(r, c);
      if (c % 4 == 0 && c > 0) {
        drawOrder(text, rc, host->BidAskColor(kColText));
        continue;
      }
      dc->SetTextColor(host->BidAskColor(kColColours[c]));
      dc->DrawText(text, &rc, (c == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  if (!summary) return;
  // The newest row once more, cumulative, in a framed strip at the bottom.
  const int r = n - 1;
  CRect strip(client.left, client.bottom - m_rowHeight - 2, right, client.bottom);
  dc->FillSolidRect(&strip, host->BidAskColor(kColBack));
  dc->Draw3dRect(&strip, host->BidAskColor(kColSumFrame), RGB(0, 0, 0));
  const bool two = host->BidAskTwoDecimals();
  const bool special = Symbol(host).CompareNoCase(kSpecialIndex) == 0;
  long long cnt[3], vol[3];
  Shown(r, 1, cnt, true);
  Shown(r, 5, vol, true);
  const int m = two ? 100 : 1000;
  // The ratio shown and the one used for the order both come from the rounded figure. With two
  // decimals, -5 over 8 is -0.625, becomes -63 and is shown as -0.63.
  double q[3];
  long long iq[3];
  for (int i = 0; i < 3; ++i) {
    q[i] = cnt[i] != kNoValue && vol[i] != kNoValue && vol[i] > 0 ? static_cast<double>(cnt[i]) / vol[i] : 0;
    iq[i] = static_cast<long long>(std::round(q[i] * m));  // half away from zero
  }
  for (int c = 0; c < kCols; ++c) {
    if (!m_laidOut[c]) continue;
    CRect rc(m_colRect[c].left, strip.top + 1, m_colRect[c].right, strip.bottom - 1);
    if (c == 0) {
      CFontSelector small(dc, FontOf(md->GetSmallerFont(0)));
      dc->SetTextColor(host->BidAskColor(kColText));
      dc->DrawText(Str(40243), &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      continue;
    }
    CString text;
    if (c >= 1 && c <= 3) text = bidaskchart::ValueText(cnt[c - 1], two, special).c_str();
    else if (c >= 5 && c <= 7) text = bidaskchart::ValueText(vol[c - 5], two, special).c_str();
    else if (c >= 9 && c <= 11) text = bidaskchart::RatioText(static_cast<double>(iq[c - 9]) / m, two, special).c_str();
    else {
      const long long* v = c == 4 ? cnt : c == 8 ? vol : iq;
      drawOrder(Str(bidaskchart::OrderStringId(v[0], v[1], v[2])), rc, host->BidAskColor(kColText));
      continue;
    }
    dc->SetTextColor(host->BidAskColor(kColColours[c]));
    dc->DrawText(text, &rc, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

// ---- Splitter ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CBidAskSplitWnd, CPaneSplitWnd)

BEGIN_MESSAGE_MAP(CBidAskSplitWnd, CPaneSplitWnd)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

IBidAskHost* CBidAskSplitWnd::Host() const { return dynamic_cast<IBidAskHost*>(GetParent()); }

BOOL CBidAskSplitWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the splitter's own background painting from going over the cells.
  cs.style |= WS_CLIPCHILDREN;
  return CPaneSplitWnd::PreCreateWindow(cs);
}

void CBidAskSplitWnd::ApplyShowSettings() {
  IBidAskHost* host = Host();
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  if (md == nullptr || m_hWnd == nullptr) return;
  // With the chart switched off the table is shown whatever its own setting, so there is always at
  // least one cell.
  const bool chart = md->GetShowChart() != 0, table = md->GetShowTable() != 0 || !chart;
  // While the same cells are wanted, they are kept and only refreshed, which spares the windows
  // and what the user has set up in them.
  if (GetPaneCount() > 0 && chart == m_chart && table == m_table) {
    RefreshChildren(true);
    return;
  }
  // The cells are made anew for the children now wanted: chart above, table below.
  for (int i = GetPaneCount() - 1; i >= 0; --i) {
    CWnd* w = GetPane(i);
    // The entry is cleared before the window is destroyed, so nothing called meanwhile finds a
    // dying window in the array.
    m_pPaneWnd[i] = nullptr;
    if (w) w->DestroyWindow();
  }
  m_area.m_nPaneCount = 0;
  // Set before the new cells are created, because GetChart and GetTable take the cells' places
  // from these two flags.
  m_chart = chart, m_table = table;
  CRect client;
  GetClientRect(&client);
  CPaneSplitArea area;
  // The bar between the cells is the two border pixels of the cells.
  area.SetBar(2 * area.margin);
  area.SetBorder(area.margin);
  area.SetMinSize(20);
  // Forty pixels hold two cells of the minimum size of 20, so the layout works even before the
  // window has a real size. The result is scaled to the true size further down.
  area.m_size = CSize(std::max(client.Width(), 40), std::max(client.Height(), 40));
  int top = 1, down = 1;
  md->GetSplitSizes(&top, &down);
  area.LayoutPanes(chart && table, chart && table, &top, &down);
  // The second class counts only when both are shown; a table alone takes the first place.
  CRuntimeClass* classes[2] = {chart ? RUNTIME_CLASS(CBidAskChart) : RUNTIME_CLASS(CBidAskQuoteTable), RUNTIME_CLASS(CBidAskQuoteTable)};
  CreatePanes(area, nullptr, classes);
  if (client.Width() > 0 && client.Height() > 0) {
    m_area.ScaleTo(client.Width(), client.Height());
    for (int i = 0; i < GetPaneCount(); ++i) SetPaneWindowPos(i);
    SaveLastArea();
  }
  Invalidate(TRUE);
}

CBidAskChart* CBidAskSplitWnd::GetChart() const {
  return m_chart && GetPaneCount() > 0 ? dynamic_cast<CBidAskChart*>(GetPane(0)) : nullptr;
}

// The table is the second cell under a chart and the first one without it. Before the cells exist
// the result is null, as it is in GetChart.
CBidAskQuoteTable* CBidAskSplitWnd::GetTable() const {
  if (!m_table) return nullptr;
  const int i = m_chart ? 1 : 0;
  return i < GetPaneCount() ? dynamic_cast<CBidAskQuoteTable*>(GetPane(i)) : nullptr;
}

// With reset the children start afresh after changed settings; without it just rows were added,
// and the table keeps a scrolled-back position.
void CBidAskSplitWnd::RefreshChildren(bool reset) {
  if (CBidAskQuoteTable* t = GetTable()) {
    if (reset) t->Reset();
    else t->NewRows();
  }
  if (CBidAskChart* c = GetChart()) {
    c->Recompute();
    // New rows leave the rotation's clock alone (rows coming faster than the cycle would hold
    // the kinds still).
    if (reset) {
      c->RefillTabs();
      c->OnFontChanged();
      c->ApplyRotation();
    }
    c->Invalidate(FALSE);
    // The inspector standing on the newest row moves on to the new newest row; the chart lays
    // out its scale first.
    if (c->IsFollowingLastBar() && c->m_hWnd) {
      c->UpdateWindow();
      c->ReportNewestPoint(TRUE);
    }
  }
}

void CBidAskSplitWnd::OnColorsChanged() {
  IBidAskHost* host = Host();
  if (m_hWnd == nullptr || host == nullptr) return;
  if (CBidAskQuoteTable* t = GetTable()) t->ColorsChanged(host->BidAskColorStyle());
  if (CBidAskChart* c = GetChart()) c->OnColorsChanged();
  for (int i = 0; i < GetPaneCount(); ++i)
    if (CWnd* w = GetPane(i)) w->Invalidate(FALSE);
  Invalidate(TRUE);
}

void CBidAskSplitWnd::OnAction(int action) {
  // A moved bar: the two heights become the settings' split weights.
  if (action != 1 || GetPaneCount() != 2) return;
  IBidAskHost* host = Host();
  CBidAskModeData* md = host ? host->BidAskSettings() : nullptr;
  if (md == nullptr) return;
  const int top = m_area.m_rcPane[0].bottom - m_area.m_rcPane[0].top;
  const int down = m_area.m_rcPane[1].bottom - m_area.m_rcPane[1].top;
  // The heights serve as weights, read back when the cells are next made. A collapsed cell is not
  // stored, since a zero weight would lose the proportion.
  if (top > 0 && down > 0) md->SetSplitSizes(top, down);
}

void CBidAskSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd*, const CRect& rc) {
  IBidAskHost* host = Host();
  CRect frame = rc;
  // The frame lies one pixel outside the cell, on the border that the layout keeps free around it.
  frame.InflateRect(1, 1);
  const COLORREF c = host ? host->BidAskColor(kColBack) : RGB(0, 0, 0);
  dc->Draw3dRect(&frame, c, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  // The bar's own lines in the background colour: down the cell's right edge, and along its
  // bottom where the cell ends the window.
  CPen pen(PS_SOLID, 3, c);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(rc.right, rc.top);
  dc->LineTo(rc.right, rc.bottom);
  CRect client;
  GetClientRect(&client);
  if (rc.bottom == client.bottom) {
    dc->MoveTo(rc.left, rc.bottom);
    dc->LineTo(rc.right, rc.bottom);
  }
  dc->SelectObject(old);
}

void CBidAskSplitWnd::OnMouseMove(UINT flags, CPoint point) {
  // No bar is dragged before the pane is up, nor in a window too small to hold one.
  auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
  if (pane == nullptr || !pane->IsReady()) return;
  CRect client;
  GetClientRect(&client);
  if (client.Width() <= 4 || client.Height() <= 4) return;
  CPaneSplitWnd::OnMouseMove(flags, point);
}

BOOL CBidAskSplitWnd::OnEraseBkgnd(CDC* dc) {
  if (GetPaneCount() < 1) return TRUE;
  IBidAskHost* host = Host();
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, host ? host->BidAskColor(kColBack) : RGB(0, 0, 0));
  // The first fill remains as a one-pixel edge in the background colour; the bar area inside gets
  // the system's button colour.
  client.DeflateRect(1, 1);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}
