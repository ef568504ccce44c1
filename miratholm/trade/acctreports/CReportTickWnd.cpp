/*
 * Draws a reduced tick chart and runs the small pane that holds it beside a quote table. Both
 * children send their mouse messages on to the pane, which turns button presses into
 * kMsgReportTickClick for its parent, while moves end in the pane's empty handler. The pane keeps
 * its settings in its own m_set, which OnCreate fills before the base class's OnCreate runs.
 */
#include "miratholm/trade/acctreports/CReportTickWnd.h"

#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CReportTickWnd, CTickPaneWnd)
IMPLEMENT_DYNCREATE(CReportTickWndR, CReportTickWnd)
IMPLEMENT_DYNCREATE(CReportTickChartWnd, CTickChartWnd)
IMPLEMENT_DYNCREATE(CReportTickQuoteWnd, CTickQuoteWnd)

BEGIN_MESSAGE_MAP(CReportTickWnd, CTickPaneWnd)
ON_WM_CREATE()
ON_WM_CONTEXTMENU()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
ON_MESSAGE(0x60B, OnReportStyle)
END_MESSAGE_MAP()

namespace {

BOOL ArrowCursor() {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // TRUE ends the handling of WM_SETCURSOR; otherwise default processing could put another cursor
  // back.
  return TRUE;
}

// The mouse message as the pane's own (no position: only that it happened).
void ToOwnerPane(CTickChildWnd& child, UINT message) {
  // The pane's handlers ignore flags and point, so the zeros lose nothing. Without a pane window
  // the message is dropped.
  if (CWnd* pane = child.GetOwnerPane(); pane != nullptr && pane->GetSafeHwnd() != nullptr) pane->SendMessage(message, 0, 0);
}

}  // namespace

// MFC searches this map before the base class's, and the handlers below do not call the base. A
// mouse message left out of the map would still reach CTickChartWnd.
BEGIN_MESSAGE_MAP(CReportTickChartWnd, CTickChartWnd)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CReportTickChartWnd::OnDraw(CDC* dc) {
  CColorScheme* scheme = GetColorScheme();
  if (dc == nullptr || scheme == nullptr || dynamic_cast<CPaintDC*>(dc) == nullptr) return;
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return;
  PaintThroughMemDC(dc, client, [&](CDC* target) {
    m_rcBox = client;
    // The background is filled before the key and layout are tested, so a chart without a symbol
    // comes out blank.
    target->FillSolidRect(&client, scheme->GetColor(20));
    CStockKey* key = GetStockKey();
    TickChartLayout l;
    if (key == nullptr || !GetLayout(&l)) return;
    target->FillSolidRect(&l.chart, scheme->GetColor(41));
    CFontRef* digit = GetPaneFont(1, FALSE);
    CFontSelector fs(target, digit != nullptr ? digit->GetFont() : nullptr);
    target->SetBkMode(TRANSPARENT);
    DrawTimeAxis(target, l);
    // One nonzero bound is enough for the labels, whereas the price line further down needs both
    // bounds valid for the symbol's type.
    if (m_nPriceTop != 0 || m_nPriceBottom != 0) DrawPriceLabels(target, l);
    if (GetVolumeMode() != 0) DrawVolumeLabels(target, l);
    CPen pen(PS_SOLID, 1, scheme->GetColor(70));
    CPenSelector ps(target, &pen);
    // Right and bottom lie just outside a RECT, hence the -1: {0, 0, 100, 50} is traced through
    // (0,0), (99,0), (99,49), (0,49) and back to (0,0). A rectangle without area is skipped.
    auto frame = [&](const RECT& r) {
      if (r.right <= r.left || r.bottom <= r.top) return;
      POINT pts[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
      target->Polyline(pts, 5);
    };
    // An empty price plot would get no frame at all, so the whole chart is framed in its place.
    const bool noPrice = l.pricePlot.right <= l.pricePlot.left || l.pricePlot.bottom <= l.pricePlot.top;
    frame(noPrice ? l.chart : l.pricePlot);
    // Any other nonzero mode still draws the volume and its labels, but without a frame of its
    // own.
    if (GetVolumeMode() == 1) frame(l.volumePlot);
    if (GetVolumeMode() != 0) DrawVolume(target, l);
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    // The price line is drawn last so that it lies over the frames and the volume.
    if (IsValidPrice(m_nPriceTop, type, sub) && IsValidPrice(m_nPriceBottom, type, sub)) DrawSeries(target, l);
  });
}

BOOL CReportTickChartWnd::OnSetCursor(CWnd*, UINT, UINT) { return ArrowCursor(); }
void CReportTickChartWnd::OnMouseMove(UINT, CPoint) { ToOwnerPane(*this, WM_MOUSEMOVE); }
void CReportTickChartWnd::OnLButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDOWN); }
void CReportTickChartWnd::OnLButtonDblClk(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDBLCLK); }
void CReportTickChartWnd::OnRButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_RBUTTONDOWN); }

BEGIN_MESSAGE_MAP(CReportTickQuoteWnd, CTickQuoteWnd)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CReportTickQuoteWnd::OnSetCursor(CWnd*, UINT, UINT) { return ArrowCursor(); }
void CReportTickQuoteWnd::OnMouseMove(UINT, CPoint) { ToOwnerPane(*this, WM_MOUSEMOVE); }
void CReportTickQuoteWnd::OnLButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDOWN); }
void CReportTickQuoteWnd::OnLButtonDblClk(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDBLCLK); }
void CReportTickQuoteWnd::OnRButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_RBUTTONDOWN); }

BOOL CReportTickWnd::OnSetCursor(CWnd*, UINT, UINT) { return ArrowCursor(); }

// A double-click arrives as a button-down and then a double-click message, so the parent is told
// twice and has to bear the repetition. SendMessage returns only once the parent has dealt with
// the click.
void CReportTickWnd::TellClick() {
  if (CWnd* parent = GetParent(); parent != nullptr && parent->GetSafeHwnd() != nullptr)
    parent->SendMessage(kMsgReportTickClick, static_cast<WPARAM>(m_nSide), kMsgReportTickClick);
}

CReportTickWnd::CReportTickWnd() { m_set.SetMode(kTickPaneMode); }

// These replace the base's starting values after its constructor has run; SetDefaultSymbol can
// still change the symbol until the window is created.
CReportTickWndR::CReportTickWndR() {
  m_strDefault = "1101.TW";
  m_nSide = 2;
}

// The classes returned are the ones that forward the mouse, which is what lets a click on a child
// count as a click on the pane.
CRuntimeClass* CReportTickWnd::GetChildWndClass(int kind) {
  // The intraday chart and the quote table only.
  if (kind == kTickKindChart) return RUNTIME_CLASS(CReportTickChartWnd);
  if (kind == kTickKindQuote) return RUNTIME_CLASS(CReportTickQuoteWnd);
  return nullptr;
}

// The reload flag makes no difference and the base is not called. Lists at other indexes keep
// their entries.
BOOL CReportTickWnd::SyncCompareLists(BOOL) {
  GetCompareList(GetCompareIndex()).Clear();
  return TRUE;
}

int CReportTickWnd::OnCreate(LPCREATESTRUCT lpcs) {
  // The pane's own tick settings, whatever the program registered for the mode.
  if (m_set.GetModeData(kTickPaneMode) == nullptr) m_set.AddModeData(new CTickModeData, kTickPaneMode);
  // If the mode already holds data of another type the cast gives null, and none of these settings
  // is applied, the start symbol included.
  if (auto* md = dynamic_cast<CTickModeData*>(m_set.GetModeData(kTickPaneMode))) {
    // m_strDefault is read only here, so a SetDefaultSymbol call after creation does not reach the
    // settings.
    md->SetSymbolID(m_strDefault, TRUE, FALSE);
    md->SetLayout(3);
    md->SetSubchart(2);
    md->SetShowTab(FALSE);
    md->SetFontSize(12);
    // No indicator under the small chart.
    md->SetInd(0);
    md->SetShowInd(FALSE);
    md->SetShowBenchmark(FALSE);
    md->SetInitialized(1);
  }
  // The base comes last so that it finds the settings in place. Its result is passed on, so a -1
  // still stops the window's creation.
  return CTickPaneWnd::OnCreate(lpcs);
}
