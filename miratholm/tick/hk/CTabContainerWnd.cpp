/*
 * Hosts up to four child windows in fixed places, with one shown above a tab strip. SetTabs makes
 * the window objects, OnCreate labels the strip from them, and SelectTab creates a window when its
 * tab is first chosen, so they have to run in that order. A click on the strip arrives in OnNotify
 * and goes through ChangeTab, which also hands over the drawing tools, to SelectTab. Empty places
 * get no label, so m_tabOf translates strip positions into places. Most events are forwarded to
 * the current window alone, once it has a window handle.
 */
#include "miratholm/tick/hk/CTabContainerWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/tick/hk/CTickKHKModuleWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTabContainerWnd, CTickNoToolChildWnd)

BEGIN_MESSAGE_MAP(CTabContainerWnd, CTickNoToolChildWnd)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(kTickToolsEnableMsg, OnToolsEnable)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

CTabContainerWnd::~CTabContainerWnd() {
  for (CTickChildWnd*& w : m_tabs) {
    delete w;
    w = nullptr;
  }
}

// Deletes the objects held so far before making new ones. The strip is not relabelled here:
// OnCreate is where captions are read, so this has to come before the container's window is
// created.
void CTabContainerWnd::SetTabs(CRuntimeClass* const classes[kTabs], const int captions[kTabs]) {
  for (int i = 0; i < kTabs; ++i) {
    delete m_tabs[static_cast<size_t>(i)];
    m_tabs[static_cast<size_t>(i)] = nullptr;
    m_captions[static_cast<size_t>(i)] = captions[i];
    if (!classes[i]) continue;
    auto* w = dynamic_cast<CTickChildWnd*>(classes[i]->CreateObject());
    if (!w) continue;
    // The child gets the container's own pane as its owner, so that pane has to be set before the
    // tabs are made.
    w->SetOwnerPane(GetOwnerPane());
    m_tabs[static_cast<size_t>(i)] = w;
  }
}

int CTabContainerWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  if (!m_strip.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kStripId))
    return -1;
  // The container's tabs only choose a window: there is nothing for the strip to rotate.
  m_strip.SetShowRotationBtn(FALSE);
  if (m_pScheme) m_strip.SetBKColor(m_pScheme->GetStyle(), m_pScheme->GetColor(20));
  if (CTickModeData* md = GetTickModeData())
    if (CFontRef* font = md->GetFont(0)) m_strip.SetTabFont(font->GetFont(), FALSE);
  // n counts strip positions and i counts places. With places 0 and 2 filled, the strip has two
  // tabs and m_tabOf becomes 0, 2, -1, -1.
  int n = 0;
  for (int i = 0; i < kTabs; ++i) {
    if (!m_tabs[static_cast<size_t>(i)]) continue;
    CString caption;
    caption.LoadString(static_cast<UINT>(m_captions[static_cast<size_t>(i)]));
    m_strip.InsertTab(n, caption);
    m_tabOf[static_cast<size_t>(n++)] = i;
  }
  return 0;
}

void CTabContainerWnd::OnDestroy() {
  // Only the windows go here; the objects stay in m_tabs until the destructor or SetTabs deletes
  // them.
  for (CTickChildWnd* w : m_tabs)
    if (w && w->m_hWnd) w->DestroyWindow();
  CWnd::OnDestroy();
}

// Gives the strip the bottom 20 pixels inside the margin and the shown window the rest. In a
// client area of 300 by 200 the strip starts at y = 179 and the window is 298 by 178. The clamps
// keep sizes from going negative in a tiny container, where the strip takes the height first.
void CTabContainerWnd::Layout() {
  if (!m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  c.left += kMargin;
  c.top += kMargin;
  c.right -= kMargin;
  c.bottom -= kMargin;
  const int width = std::max<int>(0, c.right - c.left);
  const int stripTop = std::max<int>(c.top, c.bottom - kStripHeight);
  if (m_strip.m_hWnd) m_strip.MoveWindow(c.left, stripTop, width, std::max<int>(0, c.bottom - stripTop));
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd) w->MoveWindow(c.left, c.top, width, std::max<int>(0, stripTop - c.top));
}

// Shows the window of one place, creating it if needed. Choosing the current tab again hides
// nothing, but still lays it out and sends OnShowChanged(TRUE).
BOOL CTabContainerWnd::SelectTab(int tab) {
  if (tab < 0 || tab >= kTabs || !m_tabs[static_cast<size_t>(tab)] || !m_hWnd) return FALSE;
  // This has to happen before m_nCur changes, because GetCurWnd looks the window up through it.
  if (CTickChildWnd* old = GetCurWnd(); old && old->m_hWnd && tab != m_nCur) {
    old->ShowWindow(SW_HIDE);
    old->OnShowChanged(FALSE);
  }
  m_nCur = tab;
  CTickChildWnd* w = GetCurWnd();
  // m_nCur already names the new tab when creation fails, which is why users of GetCurWnd also
  // test m_hWnd.
  if (!w->EnsureCreated(this, tab)) return FALSE;
  // Brings the strip into line when the tab was chosen by code and not by a click. Unused entries
  // of m_tabOf are -1 and cannot match, as tab is at least 0 here.
  for (int i = 0; i < kTabs; ++i)
    if (m_tabOf[static_cast<size_t>(i)] == tab && m_strip.GetCurSel() != i) m_strip.SetCurSel(i);
  // The window is sized while still hidden, so it first appears in its final place.
  Layout();
  w->ShowWindow(SW_SHOW);
  w->OnShowChanged(TRUE);
  return TRUE;
}

namespace {
// The chart modules among the tabs: they take the drawing tools while shown.
bool IsToolModule(CTickChildWnd* w) {
  // A module without a window does not count, so a tab whose creation failed is never given the
  // tools.
  return w && w->m_hWnd && (dynamic_cast<CTickChartHKModuleWnd*>(w) || dynamic_cast<CTickKHKModuleWnd*>(w));
}
}  // namespace

void CTabContainerWnd::ChangeTab(int tab) {
  // The change is the user's click on the container: it lets go of the host chart's tool as a
  // click anywhere on a tick child does.
  OnLButtonDown(0, CPoint(0, 0));
  CTickPaneWnd* pane = FindHostingTickPane(this);
  // The old module gives up the tools while it is still the current window; after SelectTab,
  // GetCurWnd returns the new one.
  if (CTickChildWnd* old = GetCurWnd(); IsToolModule(old)) {
    if (pane) pane->SetActiveChartWnd(old);
    old->OnToolsEnabled(FALSE);
  }
  SelectTab(tab);
  if (CTickChildWnd* now = GetCurWnd(); IsToolModule(now)) {
    if (pane) pane->SetActiveChartWnd(now);
    now->OnToolsEnabled(TRUE);
  }
}

LRESULT CTabContainerWnd::OnToolsEnable(WPARAM, LPARAM on) {
  CTickChildWnd* now = GetCurWnd();
  if (!IsToolModule(now)) return 0;
  // On or off, the chart module shown is the pane's drawing-tool window, as after a tab change.
  if (CTickPaneWnd* pane = FindHostingTickPane(this)) pane->SetActiveChartWnd(now);
  // Only the value 1 switches the tools on; anything else switches them off.
  now->OnToolsEnabled(on == 1);
  return 0;
}

BOOL CTabContainerWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && nm->idFrom == kStripId && nm->code == static_cast<UINT>(TCN_SELCHANGE)) {
    const int at = m_strip.GetCurSel();
    // The strip reports its own position, which m_tabOf turns into a place: with places 0 and 2
    // filled, position 1 means place 2.
    if (at >= 0 && at < kTabs) ChangeTab(m_tabOf[static_cast<size_t>(at)]);
    if (result) *result = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

void CTabContainerWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Layout();
}

void CTabContainerWnd::OnSymbolChanged() {
  // A hidden tab is not told of the change; what it hears from SelectTab on its return is
  // OnShowChanged(TRUE).
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd) w->OnSymbolChanged();
  if (m_hWnd) Invalidate(FALSE);
}

void CTabContainerWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd) w->OnHalpDataNotify(kind, data, mine);
}

void CTabContainerWnd::OnSettingsChanged() {
  // The tabs speak in the pane's text font.
  if (CTickModeData* md = GetTickModeData(); md && m_strip.m_hWnd)
    if (CFontRef* font = md->GetFont(0)) m_strip.SetTabFont(font->GetFont(), TRUE);
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd) w->OnSettingsChanged();
}

void CTabContainerWnd::OnColorSchemeChanged() {
  // Every tab's window takes the new colours, shown or not, so that a tab shown later has them.
  for (CTickChildWnd* w : m_tabs)
    if (w && w->m_hWnd) w->OnColorSchemeChanged();
  if (m_pScheme && m_strip.m_hWnd) m_strip.SetBKColor(m_pScheme->GetStyle(), m_pScheme->GetColor(20));
  Invalidate();
}

void CTabContainerWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Packs the message parameter again as Windows lays it out, with the repeat count in the low
  // word and the flags in the high word.
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->SendMessage(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
}

void CTabContainerWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->SendMessage(WM_KEYUP, key, MAKELPARAM(repeat, flags));
}

void CTabContainerWnd::OnShowChanged(BOOL show) {
  // The first show opens the first filled place. It returns at once because SelectTab has already
  // sent OnShowChanged(TRUE) to that window.
  if (show && m_nCur < 0) {
    for (int i = 0; i < kTabs; ++i)
      if (m_tabs[static_cast<size_t>(i)]) {
        SelectTab(i);
        return;
      }
  }
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd) w->OnShowChanged(show);
}

void CTabContainerWnd::RedrawNow() {
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd) w->RedrawNow();
}

void CTabContainerWnd::OnRefreshTick() {
  // IsWindowVisible is also false while a parent window is hidden, so a container out of sight
  // passes no refresh on.
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd && w->IsWindowVisible()) w->SendMessage(0x659, 0, 0);
}

void CTabContainerWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    // The fill comes before the readiness test, so the area is covered even while the pane has
    // nothing to show.
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (!IsPaneReady()) return;
    RECT c;
    GetClientRect(&c);
    DrawOpenFrame(target, m_pScheme, c);
  });
}

void CTabContainerWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme || !IsPaneReady()) return;
  RECT c;
  GetClientRect(&c);
  dc->FillSolidRect(&c, m_pScheme->GetColor(20));
  if (CTickChildWnd* w = GetCurWnd(); w && w->m_hWnd) {
    RECT r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    // Viewport offsets are in device units, so the child's position is multiplied by scale: at
    // scale 4 a child at (1, 1) shifts the origin by (4, 4). The opposite shift afterwards
    // restores the origin for the strip and the frame.
    dc->OffsetViewportOrg(scale * r.left, scale * r.top);
    w->DrawBackground(dc, scale);
    dc->OffsetViewportOrg(-scale * r.left, -scale * r.top);
  }
  // The tab strip prints at the bottom, where the window shows it.
  if (m_strip.m_hWnd) {
    const int x = scale * c.left, y = scale * (c.bottom - kStripHeight);
    dc->OffsetViewportOrg(x, y);
    m_strip.PrintTabs(dc);
    dc->OffsetViewportOrg(-x, -y);
  }
  // The frame is drawn last, with the origin restored, so that neither the child nor the strip
  // paints over it.
  DrawOpenFrame(dc, m_pScheme, c);
}
