// The trade-pane manager of a main frame and its panes (see TradePane.h).
#include "miratholm/frame/TradePane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "clientlibs/goxUtil/CRegConfig.h"
#include "miratholm/common/system/AppUtil.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/BarThemes.h"
#include "miratholm/frame/FrameInit.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/web/CWebTradeWnd.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/user/monitor.h"

namespace {

// The only timer the manager acts on. The period bounds how late a login or a dropped connection
// shows in the panes, since FollowConnections polls for them: about a second.
constexpr UINT_PTR kFollowTimer = 1;
constexpr UINT kFollowMs = 1000;
// The report pane's docked size: its two grids want room (the pane starts at 230 x 115 and
// takes this size once docked).
constexpr int kReportMaxWidth = 380;
// Width counts when the pane stands at the left or right, height when it lies at the top or
// bottom; DockTradePane and InstallOnFrame each pick one of the two by the direction.
constexpr int kReportMaxHeight = 210;
constexpr int kOrderPaneHeight = 120;

// Directions are read from stored settings and can hold any number, so one outside 0..3 becomes
// the bottom instead of an enum value that does not exist: 2 is cast as it is, 7 gives
// xtpPaneDockBottom. The code here relies on 0 and 1 being left and right, 2 the top and 3 the
// bottom.
XTPDockingPaneDirection AsDirection(int n) {
  return n >= 0 && n <= 3 ? static_cast<XTPDockingPaneDirection>(n) : xtpPaneDockBottom;
}

// The market of a symbol id: its text after the last ".".
// The market a symbol id names: what follows its first dot; an id without one is taken whole, so
// a service whose market carries that very name still trades it.
CString MarketOf(const CString& symbol) {
  // "X.AB" gives "AB" and "XAB" gives "XAB". "X." gives empty text, which IsMarketSupported turns
  // down.
  const int dot = symbol.Find('.');
  return dot >= 0 ? symbol.Mid(dot + 1) : symbol;
}

// Half open: first 10 and count 5 accept 10 to 14. It suits field ids only while the levels of a
// column are numbered one after another.
BOOL InRange(int v, int first, int count) { return v >= first && v < first + count; }

}  // namespace

// A string missing from the resources gives empty text, not an error, so a caller puts up a blank
// title or menu entry and carries on.
CString LoadTradePaneText(UINT nId) {
  CString s;
  if (!s.LoadString(nId)) s.Empty();
  return s;
}

// ---- Symbol-type tables ---------------------------------------------------------------------

int GetSymbolMarketType(int nSymbolType, int nSubType) {
  // 99 means no market takes the type, and every order path here tests for it before filling an
  // order. The subtype counts for futures alone. The result becomes the order's DealType, except
  // that 5 is turned into 0, because emerging-board stocks share the stock form.
  switch (nSymbolType) {
    case 1: return 0;                      // Taiwan stocks, warrants and ETFs
    case 12: return 5;                     // emerging-board stocks
    case 6: return nSubType == 1 ? 6 : 1;  // futures: a spread, or an outright
    case 9: return 2;                      // options
    case 16: return 4;                     // Hong Kong stocks
    default: return 99;
  }
}

// This number goes into the order's TT and is not interchangeable with the market type: a futures
// spread (6, 1) is 10 here and 6 in GetSymbolMarketType. The unknown value is 999 here, not 99.
int GetSymbolOrderType(int nSymbolType, int nSubType) {
  switch (nSymbolType) {
    case 1: return 0;                        // a listed stock
    case 6: return nSubType == 1 ? 10 : 5;   // a futures spread, or an outright
    case 9: return 6;                        // an option
    case 12: return 9;                       // an emerging-board stock
    case 16: return 100;                     // a Hong Kong stock
    default: return 999;
  }
}

// Takes what GetSymbolOrderType returns: a Hong Kong stock gives 100 and so tab 6, a futures
// spread gives 10 and so tab 2. The range is tested first because the switch lists single values;
// 199 and 999 lie outside it and end as 99.
int MapOrderTypeToTradeTab(int nOrderType) {
  if (nOrderType >= 100 && nOrderType <= 198) return 6;  // the foreign markets
  switch (nOrderType) {
    case 0: case 2: return 0;
    case 5: return 1;
    case 10: return 2;
    case 6: return 3;
    case 8: return 4;
    case 9: return 5;
    case 1: case 11: return 7;
    default: return 99;
  }
}

// The masks of the different rows share no bit, so one AND tells the families apart. A group not
// listed gets 0, which matches no service.
DWORD GetGroupServiceMask(int nGroup) {
  switch (nGroup) {
    case 0: case 4: case 6: return 0x01;
    case 1: case 2: case 5: case 7: return 0x0E;
    case 9: case 10: return 0x10;
    case 11: return 0x20;
    case 12: return 0x40;
    default: return 0;
  }
}

// ---- Trade settings -------------------------------------------------------------------------

CTradePriceSetting* GetTradeSettings() {
  // Null while there is no deal manager. The callers here test for that and take the plain path
  // into the order bar; they do not free the result.
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetTradeSetting() : nullptr;
}

// ---- Panes ----------------------------------------------------------------------------------

CTradePane::CTradePane(CXTPDockingPaneManager* pManager, int nKind) : CXTPDockingPane(pManager, 0, ""), m_nKind(nKind) {}

// The windows go while their objects are still whole, so their own handlers can run during the
// destruction. The smart pointers delete the objects only after this body.
CTradePane::~CTradePane() {
  if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->DestroyWindow();
  if (m_pReport && m_pReport->GetSafeHwnd()) m_pReport->DestroyWindow();
}

// Keeps the state even when no window exists yet; AttachContent passes it on to a bar created
// later. States 2 and 3 both count as connected for the windows.
void CTradePane::SetConnState(int nState) {
  // Worked out before the old state is overwritten. Only a change into state 2 picks the trade by
  // account; being told 2 again leaves the trade the user has chosen since.
  const BOOL connecting = nState == 2 && m_nConnState != 2;
  m_nConnState = nState;
  if (connecting) SelectMaintAccountTrade();
  if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->SetConnected(nState == 2 || nState == 3);
  if (m_pReport && m_pReport->GetSafeHwnd()) {
    // The report pane shows the active service.
    CString id = m_strServiceId;
    // The report pane is created with an empty service id, so it takes the active pane's. A pane
    // with an id of its own keeps it.
    if (auto* mgr = dynamic_cast<CTradePaneMgr*>(GetDockingPaneManager()); mgr != nullptr && id.IsEmpty())
      id = mgr->GetActiveServiceId();
    m_pReport->SetService(id, nState == 2 || nState == 3);
  }
}

// Switches the bar to the trade that suits the account from GetMaintAcct. Without a deal manager,
// a live bar window or an account, or when the account is not one of this pane's service, the bar
// is left alone and FALSE comes back.
BOOL CTradePane::SelectMaintAccountTrade() {
  CDealMgr* deal = DealMgr();
  CTradeBar* bar = m_pBar ? m_pBar->GetBar() : nullptr;
  if (deal == nullptr || bar == nullptr || !bar->GetSafeHwnd()) return FALSE;
  const CString id = deal->GetMaintAcct(-1);
  if (id.IsEmpty()) return FALSE;
  // The local shared pointer keeps the service alive while the plain account pointer obtained from
  // it is read.
  const std::shared_ptr<const CTradeServiceLomb> service = deal->GetTradeService(m_strServiceId);
  const CTradeAccountLomb* account = service ? service->FindAccount(id) : nullptr;
  if (account == nullptr) return FALSE;
  bar->ChangeTrade(account->Kind == 3 ? 6 : 0, FALSE);
  return TRUE;
}

// With bHide the frame is hidden. Without it, bForce decides: FALSE toggles the frame, TRUE shows
// it even if it is visible already. Only the frame window changes, so the pane still counts as
// open to the docking manager. FALSE comes back when the pane does not float or its frame has no
// window.
BOOL CTradePane::ShowFloatingFrame(BOOL bHide, BOOL bForce) {
  CXTPDockingPaneTabbedContainer* container = GetContainer();
  CXTPDockingPaneMiniWnd* frame = IsFloating() && container != nullptr ? container->GetMiniWnd() : nullptr;
  if (frame == nullptr || !frame->GetSafeHwnd()) return FALSE;
  if (bHide || (!bForce && frame->IsWindowVisible())) {
    frame->ShowWindow(SW_HIDE);
    return TRUE;
  }
  // A frame left below its monitor's work area comes back up to sit on its bottom edge.
  CRect rc;
  frame->GetWindowRect(&rc);
  MONITORINFO mi = {};
  // GetMonitorInfo fails unless the structure states its size. After a failure y stays the frame's
  // present top.
  mi.cbSize = sizeof mi;
  int y = rc.top;
  if (::GetMonitorInfo(::MonitorFromWindow(frame->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &mi) &&
      rc.top > mi.rcWork.bottom - 2)
    y = mi.rcWork.bottom - rc.Height();
  // With SWP_NOSIZE the two zeros are ignored, and SWP_NOACTIVATE shows the frame without taking
  // activation. Example: with the work area ending at 1040, a frame 300 high whose top is 1039
  // lies past 1038 and moves to 740; a top of 1038 stays.
  frame->SetWindowPos(nullptr, rc.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return TRUE;
}

// Builds the pane's window on first need and may be called again at any time: a pane with a child
// returns at once. If creating the window fails, the object stays and the next call tries again,
// because object and window are tested separately.
BOOL CTradePane::AttachContent(CWnd* pSite) {
  if (GetChild() != nullptr) return TRUE;
  if (pSite == nullptr || !pSite->GetSafeHwnd()) return FALSE;
  if (m_nKind == kTradePaneReport) {
    if (!m_pReport) m_pReport = std::make_unique<CTradePaneReportWnd>();
    auto* mgr = dynamic_cast<CTradePaneMgr*>(GetDockingPaneManager());
    if (!m_pReport->GetSafeHwnd()) {
      if (!m_pReport->CreateReport(pSite, mgr != nullptr ? mgr->GetReportModeData() : nullptr)) return FALSE;
      // Runs only just after the window is created, so a direction chosen earlier reaches the
      // grids. Later changes arrive through SetReportDirection.
      if (mgr != nullptr && m_pReport->GetReportPane() != nullptr)
        m_pReport->GetReportPane()->ApplyOpeningLayout(mgr->GetReportDirection());
    }
    Attach(m_pReport.get());
    return TRUE;
  }
  if (m_nKind == kTradePaneWeb) {
    // The brokerage's web trade page in place of the program's own order entry.
    if (!m_pWeb) m_pWeb = std::make_unique<CWebTradeWnd>();
    if (!m_pWeb->GetSafeHwnd() && !m_pWeb->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pSite, 0))
      return FALSE;
    Attach(m_pWeb.get());
    return TRUE;
  }
  if (!m_pBar) m_pBar = std::make_unique<CTradePaneBarWnd>();
  if (!m_pBar->GetSafeHwnd() &&
      !m_pBar->CreateBarWnd(pSite, m_strServiceId, dynamic_cast<CTradePaneMgr*>(GetDockingPaneManager())))
    return FALSE;
  // A connection state that came before the bar existed found no window to tell, so it is repeated
  // here.
  m_pBar->SetConnected(m_nConnState == 2 || m_nConnState == 3);
  Attach(m_pBar.get());
  return TRUE;
}

// Brings an order to where the user enters it: the web page, the order window, the main frame or
// the pane's own bar, in that order of testing. nQty reaches only the bar. pOrder stays the
// caller's; each path works on a copy, in which a bid or ask command overrides the side.
BOOL CTradePane::ShowOrderEntry(CTradePaneMgr* pMgr, UINT nCommand, const COrder* pOrder, int nQty) {
  if (m_nKind == kTradePaneReport || pMgr == nullptr) return FALSE;
  if (m_nKind == kTradePaneWeb) {
    // The order goes to the web trade page, which takes its symbol, side and price.
    if (!pMgr->IsTradePaneShown(this)) {
      // In-place panes are only shown again; the others are docked at the manager's current order
      // side.
      if (m_bShowInPlace) pMgr->ShowPane(this);
      else pMgr->DockTradePane(this, pMgr->GetOrderDirection());
    }
    if (!AttachContent(pMgr->GetSite()) || m_pWeb == nullptr) return FALSE;
    // Bringing up the page is all there is to do here, so a missing order or a bare symbol counts
    // as success although the page receives nothing.
    if (pOrder == nullptr || nCommand == kCmdOrderSymbol) return TRUE;
    COrder order = *pOrder;
    if (nCommand == kCmdOrderBidSide) order.BS = 'B';
    else if (nCommand == kCmdOrderAskSide) order.BS = 'S';
    m_pWeb->PlaceOrder(&order);
    return TRUE;
  }
  // Where the user's trade settings send a picked order: an odd-lot order always to the order
  // window, others by the to-bar mode (1 the order window, 2 the main frame); a symbol alone
  // always goes into the bar.
  if (const CTradePriceSetting* settings = GetTradeSettings(); settings != nullptr && nCommand != kCmdOrderSymbol) {
    // TT 11 with mode 2 gives 1, so the order window gets it; TT 0 with mode 2 stays 2. Without an
    // order there is no TT and the setting decides. Any result but 1 or 2 falls through to the
    // bar.
    const int mode = pOrder != nullptr && (pOrder->TT == 1 || pOrder->TT == 11) ? 1 : settings->nToBarMode;
    if (mode == 1 || mode == 2) {
      CMainFrame* frame = pMgr->GetFrame();
      if (frame == nullptr) return FALSE;
      COrder order;
      if (pOrder != nullptr) order = *pOrder;
      if (nCommand == kCmdOrderBidSide) order.BS = 'B';
      else if (nCommand == kCmdOrderAskSide) order.BS = 'S';
      // This call gets the local order by address, while the posted route below has to hand over a
      // copy on the heap.
      if (mode == 1) return frame->ShowSessionOrderWindow(&order);
      // A post returns before the frame reads the message, when the local order would be gone.
      // Once posted, the copy belongs to the receiver; if the post fails nobody will receive it
      // and it is deleted here.
      auto* copy = new COrder(order);
      if (!frame->PostMessage(0x537, static_cast<WPARAM>(kOrderCodeQuickReport), reinterpret_cast<LPARAM>(copy))) {
        delete copy;
        return FALSE;
      }
      return TRUE;
    }
  }
  if (!pMgr->IsTradePaneShown(this)) {
    if (m_bShowInPlace) pMgr->ShowPane(this);
    else pMgr->DockTradePane(this, pMgr->GetOrderDirection());
  }
  // The pane has to be shown and its window built before anything can be loaded into the form.
  if (!AttachContent(pMgr->GetSite()) || m_pBar == nullptr) return FALSE;
  COrder order;
  if (pOrder != nullptr) order = *pOrder;
  if (nCommand == kCmdOrderBidSide) order.BS = 'B';
  else if (nCommand == kCmdOrderAskSide) order.BS = 'S';
  // A bare symbol goes through LoadSymbol, not LoadOrder. With no order there is nothing to load,
  // which counts as success.
  if (nCommand == kCmdOrderSymbol) return pOrder == nullptr || m_pBar->LoadSymbol(order);
  // A bid or ask command without an order still loads an otherwise default order, to set the side.
  // Any other command without an order just leaves the pane open.
  if (pOrder != nullptr || nCommand == kCmdOrderBidSide || nCommand == kCmdOrderAskSide) return m_pBar->LoadOrder(order, nQty);
  return TRUE;
}

// ---- The manager ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradePaneMgr, CXTPDockingPaneManager)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CTradePaneMgr::CTradePaneMgr() = default;

// SaveAndDestroy clears m_nTimer after stopping the timer, so this acts only when that was not
// called. Zero means no timer runs.
CTradePaneMgr::~CTradePaneMgr() {
  if (m_nTimer != 0 && GetSafeHwnd()) KillTimer(m_nTimer);
  m_nTimer = 0;
}

// Clears two bits in the base class's answer and leaves the others, so a drag offers no left or
// right sticker.
DWORD CTradePaneDockingContext::GetVisibleStickers(CXTPDockingPaneTabbedContainer* pTarget) {
  return CXTPDockingPaneContext::GetVisibleStickers(pTarget) & ~DWORD(xtpPaneStickerLeft | xtpPaneStickerRight);
}

// The base class finds the drop, then two kinds are changed: drops on side or centre stickers lose
// their target, and a floating outline is kept on a screen.
XTP_DOCKINGPANE_DROP CTradePaneDockingContext::FindDockingTarget(CXTPDockingPaneTabbedContainer* pSource, CPoint ptScreen,
                                                                 CPoint ptGrab) {
  XTP_DOCKINGPANE_DROP drop = CXTPDockingPaneContext::FindDockingTarget(pSource, ptScreen, ptGrab);
  if (drop.sticker == xtpPaneStickerLeft || drop.sticker == xtpPaneStickerRight || drop.sticker == xtpPaneStickerCenter) {
    // The sticker stays lit, but the drop docks nowhere (and never joins a container as a tab).
    XTP_DOCKINGPANE_DROP nothing;
    nothing.sticker = drop.sticker;
    nothing.bFrameSticker = drop.bFrameSticker;
    nothing.pStickerTarget = drop.pStickerTarget;
    return nothing;
  }
  if (drop.kind == XTP_DOCKINGPANE_DROP::floating && !drop.rcOutline.IsRectEmpty()) {
    // The remembered outline belongs to one dragged container. Without the reset, a new drag could
    // fall back to the place where another one ended.
    if (pSource != m_pLastSource) m_rcLastOutline.SetRectEmpty();
    m_pLastSource = pSource;
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    CRect meet;
    const BOOL known = ::GetMonitorInfo(::MonitorFromRect(&drop.rcOutline, MONITOR_DEFAULTTONEAREST), &mi);
    // Only an outline wholly outside the nearest monitor's work area is replaced, by the last
    // accepted one. If the work area ends at 1040, an outline starting at 1050 falls back and one
    // starting at 1030 is kept. The first outline of a drag has no predecessor and is taken as it
    // is, as is any outline when the monitor is unknown.
    if (known && !meet.IntersectRect(drop.rcOutline, &mi.rcWork) && !m_rcLastOutline.IsRectEmpty())
      drop.rcOutline = m_rcLastOutline;
    else
      m_rcLastOutline = drop.rcOutline;
  }
  return drop;
}

// The docking library asks here for each object it needs. CreatePane has no parameter for a pane's
// kind or service, so they travel in m_nNextKind and m_strNextService, which must be set before
// that call.
CCmdTarget* CTradePaneMgr::OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) {
  if (nType == xtpPaneTypeDockingPane) {
    // The pane knows its service before the manager first asks the frame for its window.
    auto* pane = new CTradePane(this, m_nNextKind);
    pane->SetServiceId(m_strNextService);
    return pane;
  }
  // These subclasses carry the caption buttons, the tab column and the strip without thickness;
  // with the library's own classes that behaviour would be lost.
  if (nType == xtpPaneTypeTabbedContainer) return new CTradePaneTabbedContainer(this);
  if (nType == xtpPaneTypeMiniWnd) return new CTradePaneMiniWnd(this);
  if (nType == xtpPaneTypeAutoHidePanel) return new CTradePaneAutoHidePanel(this);
  return CXTPDockingPaneManager::OnCreatePane(nType, pLayout);
}

// ---- The containers and floating frames -----------------------------------------------------

namespace {
// One opener serves all panes. As a local static it is built on first use, so it can be set before
// other globals are ready.
CTradePane::PageOpener& PageOpenerSlot() {
  static CTradePane::PageOpener opener;
  return opener;
}
}  // namespace

// Replaces the opener for every pane. An empty one brings back OpenWebPageOutside.
void CTradePane::SetPageOpener(PageOpener opener) { PageOpenerSlot() = std::move(opener); }

namespace {
CTradePane::ServiceNamer& ServiceNamerSlot() {
  static CTradePane::ServiceNamer namer;
  return namer;
}
}  // namespace

void CTradePane::SetServiceNamer(ServiceNamer namer) { ServiceNamerSlot() = std::move(namer); }

// Empty when the pane has no service or no namer has been set; GetTradePaneTitle then makes up a
// title from other parts.
CString CTradePane::GetServiceName() const {
  const ServiceNamer& namer = ServiceNamerSlot();
  return m_strServiceId.IsEmpty() || !namer ? CString() : namer(m_strServiceId);
}

// Returns FALSE without opening anything when the service has no configuration object, no link
// record or an empty address.
BOOL CTradePane::OpenServicePage() const {
  CDealMgr* deals = DealMgr();
  ITSConfig* config = deals != nullptr && !m_strServiceId.IsEmpty() ? deals->GetConfigObject(m_strServiceId) : nullptr;
  if (config == nullptr) return FALSE;
  BYTE record[2056] = {};
  const BOOL named = config->GetBrokerLink(record);
  // Given back as soon as the record is filled, before the result is tested, so each later return
  // leaves no reference behind.
  config->Release();
  if (!named) return FALSE;
  // The text starts at byte 4 and is read up to a zero byte. Forcing the last of the 2056 bytes to
  // zero keeps that read inside the buffer and limits the text to 2051 characters.
  record[sizeof record - 1] = 0;
  const CString address(reinterpret_cast<const char*>(record + 4));
  if (address.IsEmpty()) return FALSE;
  // Only a web address is opened: what the service file names never starts a program.
  if (PageOpenerSlot()) return PageOpenerSlot()(address);
  return OpenWebPageOutside(address);
}

CTradePaneTabbedContainer::CTradePaneTabbedContainer(CXTPDockingPaneManager* pManager)
    : CXTPDockingPaneTabbedContainer(pManager) {
  EnableToolTips(TRUE);
  // The services' tabs stand in a column at the container's side, sharing its length.
  SetPosition(xtpTabPositionLeft);
  SetLayoutStyle(1);
}

// The service-page button shows only on docked containers; a floating one leaves it to its frame.
BOOL CTradePaneTabbedContainer::IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const {
  if (pButton == nullptr || pButton->nID == kCaptionNever) return FALSE;
  if (pButton->nID == kCaptionServicePage) return !IsFloating();
  return CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(pButton);
}

// The two added buttons are handled completely here and do not reach the base class, even if the
// selected pane is no trade pane. Hiding works on the plain docking pane, so it needs no trade
// pane either.
void CTradePaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  auto* pane = dynamic_cast<CTradePane*>(GetSelected());
  if (pButton != nullptr && pButton->nID == kCaptionServicePage) {
    if (pane != nullptr) pane->OpenServicePage();
    return;
  }
  if (pButton != nullptr && pButton->nID == kCaptionHidePane) {
    CXTPDockingPane* selected = GetSelected();
    if (selected != nullptr && selected->GetDockingPaneManager() != nullptr) selected->GetDockingPaneManager()->HidePane(selected);
    return;
  }
  CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(pButton);
}

BEGIN_MESSAGE_MAP(CTradePaneMiniWnd, CXTPDockingPaneMiniWnd)
  ON_WM_NCRBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CTradePaneMiniWnd::IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const {
  if (pButton == nullptr || pButton->nID == kCaptionNever) return FALSE;
  // In a floating frame this button hides the frame alone, so it is offered whatever the base
  // class would say.
  if (pButton->nID == kCaptionHidePane) return TRUE;
  return CXTPDockingPaneMiniWnd::IsCaptionButtonVisible(pButton);
}

// Unlike the docked container, which calls HidePane, hiding here toggles the frame window. The
// pane is not closed by it, and IsTradePaneShown therefore looks at the frame as well.
void CTradePaneMiniWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  if (pButton != nullptr && pButton->nID == kCaptionServicePage) {
    if (auto* pane = dynamic_cast<CTradePane*>(GetCaptionPane())) pane->OpenServicePage();
    return;
  }
  if (pButton != nullptr && pButton->nID == kCaptionHidePane) {
    if (auto* pane = dynamic_cast<CTradePane*>(GetCaptionPane())) pane->ShowFloatingFrame(FALSE, FALSE);
    return;
  }
  CXTPDockingPaneMiniWnd::OnCaptionButtonClick(pButton);
}

// The library lays the frame out first; the rest needs a window and is skipped without one.
void CTradePaneMiniWnd::RecalcLayout() {
  CXTPDockingPaneMiniWnd::RecalcLayout();
  if (GetSafeHwnd() == nullptr) return;
  Invalidate(FALSE);
  // Removes the sizing border, so the frame cannot be resized by dragging its edge. Testing the
  // style first avoids a frame change at each layout.
  if (GetStyle() & WS_THICKFRAME) ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
}

// Gives the strip of pinned panes no room: its rectangle has zero thickness at its side and
// rcRemaining is not changed. An empty strip loses its window and its tab layout.
void CTradePaneAutoHidePanel::OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout) {
  if (IsEmpty()) {
    if (GetSafeHwnd()) DestroyWindow();
    LayoutTabs(CRect());
    return;
  }
  // With 0..800 by 0..600 remaining, a left strip becomes 0..0 by 0..600 and a bottom one 0..800
  // by 600..600.
  CRect edge = rcRemaining;
  switch (GetDirection()) {
    case xtpPaneDockLeft: edge.right = edge.left; break;
    case xtpPaneDockRight: edge.left = edge.right; break;
    case xtpPaneDockTop: edge.bottom = edge.top; break;
    default: edge.top = edge.bottom; break;
  }
  // A slid-out pane is closed before the strip it came from is placed anew.
  if (HasActiveWindow()) CloseActiveWindow();
  if (!CreatePanelWindow(pParent, edge)) return;
  LayoutTabs(edge);
  if (pLayout != nullptr) AfxRepositionWindow(pLayout, GetSafeHwnd(), &edge);
}

// The point of a non-client message is in screen coordinates, as the menu expects. The menu
// returns a pane id, or 0 when it was dismissed. The default handling follows in each case.
void CTradePaneMiniWnd::OnNcRButtonDown(UINT nHitTest, CPoint point) {
  auto* mgr = dynamic_cast<CTradePaneMgr*>(m_pManager);
  if (nHitTest == HTCAPTION && mgr != nullptr) {
    const int id = mgr->PopupTradePaneMenu(this, point);
    if (CTradePane* pane = id != 0 ? mgr->FindTradePane(id) : nullptr) mgr->ShowPane(pane);
  }
  Default();
}

namespace {
// The report pane's settings live under the frame's own key of the program's registry.
BOOL OpenReportConfig(CMainFrame* pFrame, CRegConfig* pConfig) {
  // The key opened here is closed again whether or not the section opened, so the caller holds
  // only pConfig. FALSE means there is no application object, no key or no section.
  CWinApp* app = AfxGetApp();
  HKEY key = app != nullptr ? app->GetAppRegistryKey() : nullptr;
  if (key == nullptr) return FALSE;
  const BOOL ok = pConfig->Open(key, pFrame->GetFrameSection("TradeReportPane"));
  ::RegCloseKey(key);
  return ok;
}
}  // namespace

// Puts the whole set of panes on a frame: docking objects first, then stored settings, one closed
// pane for each service, the report pane, and at the end the stored visibility. A failure to
// create a pane returns FALSE before the timer starts.
BOOL CTradePaneMgr::InstallOnFrame(CMainFrame* pFrame, const std::vector<CString>& services) {
  if (pFrame == nullptr || !InstallDockingPanes(pFrame)) return FALSE;
  m_pFrame = pFrame;
  SetCustomTheme(new CTradePaneDockingTheme);
  // A drag docks the panes only at the top or the bottom, on the stickers.
  SetShowDockingContextStickers(TRUE);
  SetDockingContext(new CTradePaneDockingContext);
  AddCaptionButton(kCaptionServicePage);
  AddCaptionButton(kCaptionHidePane);
  // The two values are set before each load, so visible and bottom stand if the load leaves them
  // untouched.
  int visible = 1, direction = 3;
  pFrame->LoadBarProperties(0, &visible, &direction);
  const BOOL orderVisible = visible != 0;
  SetOrderDirection(direction);
  visible = 1;
  direction = 3;
  pFrame->LoadBarProperties(1, &visible, &direction);
  const BOOL reportVisible = visible != 0;
  // An out-of-range direction becomes the bottom here, because m_nReportDirection is later
  // compared as a number, not just passed through AsDirection.
  m_nReportDirection = direction >= 0 && direction <= 3 ? direction : 3;
  visible = 1;
  direction = 3;
  pFrame->LoadBarProperties(2, &visible, &direction);
  // Only the visible flag of this third entry is used. The direction read with it is dropped, and
  // SaveAndDestroy writes a fixed 3 in its place.
  m_bReportShownForTrade = visible != 0;
  m_pReportModeData = std::make_unique<CTradeReportModeData>();
  {
    CRegConfig config;
    // Without the registry section the mode data keeps the values it was constructed with.
    if (OpenReportConfig(pFrame, &config)) m_pReportModeData->LoadFromRegistry(&config);
  }

  CRect rc;
  pFrame->GetClientRect(&rc);
  const CString title = LoadTradePaneText(kIdsTradePaneTitle);
  int n = 0;
  for (const CString& id : services) {
    // Pane ids run from kIdFirstTradePane to kIdLastTradePane. If those were 100 and 109, n from 0
    // to 9 would pass and the eleventh service would end the loop; services beyond the range get
    // no pane.
    if (n > static_cast<int>(kIdLastTradePane - kIdFirstTradePane)) break;
    CDealMgr* deals = DealMgr();
    // This and the next line must come before CreatePane, since OnCreatePane reads both while that
    // call runs.
    m_nNextKind = deals != nullptr && deals->GetTradeBarType(id) == 1 ? kTradePaneWeb : kTradePaneBar;
    m_strNextService = id;
    CXTPDockingPane* made =
        CreatePane(static_cast<int>(kIdFirstTradePane) + n, CRect(0, 0, rc.Width(), kOrderPaneHeight), AsDirection(m_nOrderDirection));
    auto* pane = dynamic_cast<CTradePane*>(made);
    if (pane == nullptr) return FALSE;
    pane->SetServiceId(id);
    pane->SetTitle(title);
    // Order panes lie at the top or bottom, so their dock size is a height.
    if (pane->GetContainer()) pane->GetContainer()->SetDockSize(kOrderPaneHeight);
    // Each pane starts closed. The stored visibility is applied further down, and to the active
    // pane only.
    ClosePane(pane);
    ++n;
  }
  m_nNextKind = kTradePaneReport;
  // The report pane must have no service id: SetConnState takes an empty one as the sign to show
  // the active service.
  m_strNextService.Empty();
  auto* report = dynamic_cast<CTradePane*>(
      CreatePane(kIdTradeReportPane, CRect(0, 0, std::min(230, static_cast<int>(rc.Width())), std::min(115, static_cast<int>(rc.Height()))),
                 AsDirection(m_nReportDirection)));
  // Back to the usual kind, so a pane created after this does not become a second report pane.
  m_nNextKind = kTradePaneBar;
  if (report == nullptr) return FALSE;
  report->SetTitle(LoadTradePaneText(kIdsTradeReportTitle));
  if (report->GetContainer()) report->GetContainer()->SetDockSize(m_nReportDirection <= 1 ? kReportMaxWidth : kReportMaxHeight);
  ClosePane(report);
  // With no services there is no pane of this id. Activating also tells the deal manager which
  // service is in use.
  if (n > 0) ActivateServicePane(kIdFirstTradePane);
  // A first look now, so the panes do not wait for the first tick to learn of existing
  // connections.
  FollowConnections();
  // The stored visibility comes back once the frame shows (the panes start hidden). A pane shown
  // takes the keyboard; these are the user's layout, not asked for now, so the keyboard stays
  // where it was (a frame not shown yet has none: its desktop's view takes it when shown).
  const HWND focus = ::GetFocus();
  if (orderVisible && n > 0) {
    if (CTradePane* active = FindTradePane(-1)) {
      ShowPane(active);
      DockTradePane(active, m_nOrderDirection);
    }
  }
  if (reportVisible) {
    ShowPane(report);
    DockTradePane(report, m_nReportDirection);
  }
  // The window that had the keyboard may have gone meanwhile, so it is checked first; if it has,
  // no window gets the focus.
  if (::GetFocus() != focus) ::SetFocus(focus != nullptr && ::IsWindow(focus) ? focus : nullptr);
  // Started last, when all the panes a tick goes through exist.
  m_nTimer = SetTimer(kFollowTimer, kFollowMs, nullptr);
  return TRUE;
}

// Visibility is read from the live panes, so saving has to come before DestroyAll. A missing pane
// is stored as visible. The active pane's state stands for all the service panes.
void CTradePaneMgr::SaveAndDestroy() {
  if (m_pFrame != nullptr) {
    const CTradePane* active = FindTradePane(-1);
    m_pFrame->SaveBarProperties(0, active ? IsTradePaneShown(active) : 1, m_nOrderDirection);
    const CXTPDockingPane* report = FindPane(kIdTradeReportPane);
    m_pFrame->SaveBarProperties(1, report ? IsTradePaneShown(report) : 1, m_nReportDirection);
    m_pFrame->SaveBarProperties(2, m_bReportShownForTrade ? 1 : 0, 3);
    CRegConfig config;
    if (m_pReportModeData && OpenReportConfig(m_pFrame, &config)) m_pReportModeData->SaveToRegistry(&config);
  }
  // The timer stops before the panes go, so no tick looks for them afterwards.
  if (m_nTimer != 0 && GetSafeHwnd()) KillTimer(m_nTimer);
  m_nTimer = 0;
  DestroyAll();
}

// -1 stands for the active pane. The report pane is found by its own id too, so callers that want
// an order pane test its kind. An unknown id gives null.
CTradePane* CTradePaneMgr::FindTradePane(int nId) const {
  return dynamic_cast<CTradePane*>(FindPane(nId == -1 ? m_nActivePane : nId));
}

// An empty id means the active pane. If two panes had the same service the first would win; the
// report pane never matches.
CTradePane* CTradePaneMgr::FindServicePane(const CString& strServiceId) const {
  if (strServiceId.IsEmpty()) return FindTradePane(-1);
  // Service ids are matched as the trade API matches them: without regard to case.
  for (int i = 0; i < GetPaneCount(); ++i)
    if (auto* p = dynamic_cast<CTradePane*>(GetPane(i));
        p != nullptr && p->GetKind() != kTradePaneReport && p->GetServiceId().CompareNoCase(strServiceId) == 0)
      return p;
  return nullptr;
}

CString CTradePaneMgr::GetActiveServiceId() const {
  const CTradePane* p = FindTradePane(-1);
  return p != nullptr ? p->GetServiceId() : CString();
}

// Makes a service pane the one that orders and queries refer to. The report pane is refused, since
// it trades nothing.
BOOL CTradePaneMgr::ActivateServicePane(int nId) {
  CTradePane* pane = FindTradePane(nId);
  if (pane == nullptr || pane->GetKind() == kTradePaneReport) return FALSE;
  // Set before the notices below, because the frame's handler may ask for the active service, and
  // the report pane does so in SetConnState.
  m_nActivePane = nId;
  if (CDealMgr* deal = DealMgr()) deal->SetActServiceTSID(pane->GetServiceId());
  if (m_pFrame != nullptr) m_pFrame->OnTradePaneActivated();
  if (auto* report = dynamic_cast<CTradePane*>(FindPane(kIdTradeReportPane)); report != nullptr && report->GetReportWnd())
    report->SetConnState(pane->GetConnState());
  return TRUE;
}

// The report pane follows the active service only, so another service's state does not reach it. A
// service without a pane is ignored.
void CTradePaneMgr::SetServiceConnected(const CString& strServiceId, int nState) {
  CTradePane* pane = FindServicePane(strServiceId);
  if (pane == nullptr) return;
  pane->SetConnState(nState);
  if (pane == FindTradePane(-1))
    if (auto* report = dynamic_cast<CTradePane*>(FindPane(kIdTradeReportPane))) report->SetConnState(nState);
}

// Compares what the layout host says with what each pane last heard and acts on differences only;
// otherwise the forms would be reset at every tick. Without a host nothing changes.
void CTradePaneMgr::FollowConnections() {
  ITradeLayoutHost* host = GetTradeLayoutHost();
  if (host == nullptr) return;
  for (int i = 0; i < GetPaneCount(); ++i) {
    auto* p = dynamic_cast<CTradePane*>(GetPane(i));
    if (p == nullptr || p->GetKind() == kTradePaneReport) continue;
    const int state = host->IsServiceConnected(p->GetServiceId()) ? 2 : 0;
    if (state != p->GetConnState()) {
      // The pane learns its state before the frame does, so a frame that asks the pane back sees
      // the new value.
      SetServiceConnected(p->GetServiceId(), state);
      if (m_pFrame != nullptr) m_pFrame->OnTradeServiceFollowed(p->GetServiceId(), state);
    }
    // A login tells its state before it has handed over the accounts: the form asks again.
    else if (state == 2 && p->GetBarWnd() != nullptr && p->GetBarWnd()->GetAccountCount() == 0)
      p->GetBarWnd()->SetConnected(TRUE);
  }
}

void CTradePaneMgr::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFollowTimer) return;
  // The connections come first, so the status bar's switch is redrawn from the states just found.
  FollowConnections();
  if (m_pFrame != nullptr) m_pFrame->GetMainStatusBar()->RefreshTradePaneSwitch();
}

// Stores the side and rearranges the grids, but does not move the pane; DockReportPane does that.
// A window not built yet gets the direction in AttachContent. Values outside 0..3 are ignored.
void CTradePaneMgr::SetReportDirection(int nDirection) {
  if (nDirection < 0 || nDirection > 3) return;
  m_nReportDirection = nDirection;
  if (auto* report = dynamic_cast<CTradePane*>(FindPane(kIdTradeReportPane))) {
    if (CTradePaneReportWnd* wnd = report->GetReportWnd(); wnd != nullptr && wnd->GetSafeHwnd())
      wnd->SendMessage(kMsgTradeReportLayout, static_cast<WPARAM>(nDirection), 0);
  }
}

// Docks a pane whatever state it is in. It opens a closed pane on the way, so a caller that wants
// it closed must close it again.
void CTradePaneMgr::DockTradePane(CXTPDockingPane* pPane, int nDirection) {
  if (pPane == nullptr) return;
  if (pPane->IsHidden()) HidePane(pPane);  // out of the side strip
  if (pPane->IsClosed()) ShowPane(pPane);
  // -1 keeps the side the pane has. It is read only now, after the pane has been brought out of
  // the strip or reopened.
  if (nDirection == -1) nDirection = static_cast<int>(pPane->GetDirection());
  // The report pane keeps next to the client area at the left or right, and below the order
  // panes when they are at the top; the order panes keep inside a report pane at the bottom.
  CXTPDockingPane* neighbour = nullptr;
  const CXTPDockingPane* report = FindPane(kIdTradeReportPane);
  if (pPane == report) {
    const CXTPDockingPane* active = FindTradePane(-1);
    // For the report pane, directions 0 and 1 settle it. For 2 and 3 the active order pane's side
    // decides: at the top it makes the client area the neighbour, anywhere else neighbour stays
    // null.
    if (nDirection <= 1 || (active != nullptr && active->GetDirection() == xtpPaneDockTop)) neighbour = GetClientPane();
  } else if (report != nullptr && report->GetDirection() == xtpPaneDockBottom) {
    neighbour = GetClientPane();
  }
  DockPane(pPane, AsDirection(nDirection), neighbour);
  // The container is asked for again after docking, which may have changed it. At direction 0 or 1
  // the size is the width 380, otherwise the height 210.
  if (pPane->GetID() == static_cast<int>(kIdTradeReportPane) && pPane->GetContainer())
    pPane->GetContainer()->SetDockSize(nDirection <= 1 ? kReportMaxWidth : kReportMaxHeight);
}

// Order panes go to the top (2) or the bottom (3) only; other values leave everything as it was,
// the stored side included.
void CTradePaneMgr::DockOrderPane(int nDirection) {
  if (nDirection != 2 && nDirection != 3) return;
  m_nOrderDirection = nDirection;
  // Every service pane docks at the side; the shown ones stay shown.
  for (int i = 0; i < GetPaneCount(); ++i) {
    auto* p = dynamic_cast<CTradePane*>(GetPane(i));
    if (p == nullptr || p->GetKind() == kTradePaneReport) continue;
    // Noted before docking, because DockTradePane opens closed panes; those that were not showing
    // are closed again below.
    const BOOL shown = IsTradePaneShown(p);
    DockTradePane(p, nDirection);
    if (!shown) ClosePane(p);
  }
}

// Takes all four sides, unlike the order panes. The grids are rearranged for the new side first,
// then the pane moves and a hidden one is closed again.
void CTradePaneMgr::DockReportPane(int nDirection) {
  if (nDirection < 0 || nDirection > 3) return;
  SetReportDirection(nDirection);
  if (CXTPDockingPane* report = FindPane(kIdTradeReportPane)) {
    const BOOL shown = IsTradePaneShown(report);
    DockTradePane(report, nDirection);
    if (!shown) ClosePane(report);
  }
}

// Answers whether the user can see the pane, not just whether it is open. The closed, floating,
// docked and pinned cases are tested in that order.
BOOL CTradePaneMgr::IsTradePaneShown(const CXTPDockingPane* pPane) const {
  if (pPane == nullptr || pPane->IsClosed()) return FALSE;
  // Floating: while its frame shows (the frame's hide button hides the frame alone).
  if (pPane->IsFloating()) {
    const CXTPDockingPaneTabbedContainer* container = pPane->GetContainer();
    const CXTPDockingPaneMiniWnd* frame = container != nullptr ? container->GetMiniWnd() : nullptr;
    // A floating pane whose frame cannot be found counts as shown; only an existing, invisible
    // frame makes it hidden.
    return frame == nullptr || !frame->GetSafeHwnd() || frame->IsWindowVisible();
  }
  if (!pPane->IsHidden()) return TRUE;
  // Pinned away: shown while its side's strip has it slid out.
  const CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(pPane->GetDirection());
  // A strip can hold several pinned panes, so having one slid out is not enough: this pane must
  // also be the selected one.
  return panel != nullptr && panel->HasActiveWindow() && pPane->IsSelected();
}

BOOL CTradePaneMgr::IsTradePaneShown(int nId) const { return IsTradePaneShown(FindPane(nId == -1 ? m_nActivePane : nId)); }

// Returns the number of order panes, web pages included. The count of report panes goes to
// pReports, which may be null.
int CTradePaneMgr::CountTradePanes(int* pReports) const {
  int trade = 0, reports = 0;
  for (int i = 0; i < GetPaneCount(); ++i)
    if (const auto* p = dynamic_cast<const CTradePane*>(GetPane(i))) (p->GetKind() == kTradePaneReport ? reports : trade)++;
  if (pReports != nullptr) *pReports = reports;
  return trade;
}

CString CTradePaneMgr::GetTradePaneTitle(const CTradePane* pPane) const {
  if (pPane == nullptr) return CString();
  // The service's display name tells the panes apart; a service the trade connection module
  // does not name goes by the pane's title and the service's id, so no entry is blank.
  const CString name = pPane->GetServiceName();
  if (!name.IsEmpty()) return name;
  CString title = pPane->GetTitle();
  if (!pPane->GetServiceId().IsEmpty()) title += " " + pPane->GetServiceId();
  return title;
}

// Lists the order panes with the active one checked and returns the chosen pane's id, or 0 when
// nothing was chosen. It does not show the pane; the caller does.
int CTradePaneMgr::PopupTradePaneMenu(CWnd* pOwner, CPoint ptScreen) {
  CMenu menu;
  if (pOwner == nullptr || !menu.CreatePopupMenu()) return 0;
  for (int i = 0; i < GetPaneCount(); ++i) {
    const auto* p = dynamic_cast<const CTradePane*>(GetPane(i));
    if (p == nullptr || p->GetKind() == kTradePaneReport) continue;
    // The pane's id serves as the command id, so the menu's answer can be looked up directly.
    menu.AppendMenu(MF_STRING | (p->GetID() == m_nActivePane ? MF_CHECKED : 0), static_cast<UINT_PTR>(p->GetID()), GetTradePaneTitle(p));
  }
  // TPM_RETURNCMD hands the choice back as the result, and TPM_NONOTIFY keeps the menu's messages
  // from the owner. The alignment flags open the menu up and to the left of the point.
  const int chosen = static_cast<int>(menu.TrackPopupMenu(TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                          ptScreen.x, ptScreen.y, pOwner));
  menu.DestroyMenu();
  return chosen;
}

// ---- Order hand-off -------------------------------------------------------------------------

BOOL CTradePaneMgr::IsMarketSupported(const CString& strSymbol) const {
  // Only the active service's markets are looked at. A symbol "X.AB" passes when that service
  // lists a market "ab", as case does not count. A missing service or broker record gives FALSE.
  CDealMgr* deal = DealMgr();
  const CString service = GetActiveServiceId();
  const CString market = MarketOf(strSymbol);
  if (deal == nullptr || service.IsEmpty() || market.IsEmpty()) return FALSE;
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(service);
  if (info == nullptr) return FALSE;
  for (const CMarketInfo& m : info->GetMarkets())
    if (m.Code.CompareNoCase(market) == 0) return TRUE;
  return FALSE;
}

BOOL CTradePaneMgr::IsOrderField(int nField) { return GetFieldOrderCommand(nField) != 0; }

// Turns a quote column into the command it starts: bid prices the bid side, ask prices the ask
// side, other prices a price alone, volumes a volume; 0 means no order starts there. Bid and ask
// prices count for ten levels, their volumes for the first five.
UINT CTradePaneMgr::GetFieldOrderCommand(int nField) {
  if (nField == SF_BID || InRange(nField, SF_BID1, 5) || InRange(nField, SF_BID6, 5)) return kCmdOrderBidSide;
  if (nField == SF_ASK || InRange(nField, SF_ASK1, 5) || InRange(nField, SF_ASK6, 5)) return kCmdOrderAskSide;
  switch (nField) {
    case SF_PRICE: case SF_REFERENCE: case SF_OPEN: case SF_HIGH: case SF_LOW: case SF_UPLIMIT: case SF_DOWNLIMIT:
    case SF_AVGPRICE: case SF_ODDPRICE:
      return kCmdOrderFieldPrice;
    default: break;
  }
  if (InRange(nField, SF_BIDVOL1, 5) || InRange(nField, SF_ASKVOL1, 5) || nField == SF_VOLUME) return kCmdOrderFieldVolume;
  return 0;
}

// The tests run from the symbol itself to what the service can trade. The id from GetReadID is
// preferred, and GetID steps in when that fails or is empty.
BOOL CTradePaneMgr::CanDragOrder(CStockKey* pKey, int nField) const {
  if (pKey == nullptr || !pKey->IsValid() || !IsOrderField(nField)) return FALSE;
  CString id;
  if (!pKey->GetReadID(id) || id.IsEmpty()) pKey->GetID(id);
  if (id.IsEmpty() || !IsMarketSupported(id) || GetSymbolMarketType(pKey->GetSymbolType(), pKey->GetSubType()) == 99)
    return FALSE;
  // The active service must trade symbols of the type at all.
  CDealMgr* deal = DealMgr();
  return deal != nullptr && deal->IsSupportedTradeSymbolType(GetActiveServiceId(), pKey->GetSymbolType());
}

// Fills an order from a quote cell. All refusals come before the first write, so on FALSE the
// order is as the caller left it.
BOOL CTradePaneMgr::PrepareOrder(int nSymbolType, int nSubType, const CString& strSymbol, double dValue, int nField,
                                 COrder* pOrder) const {
  const int market = GetSymbolMarketType(nSymbolType, nSubType);
  const UINT command = GetFieldOrderCommand(nField);
  if (pOrder == nullptr || strSymbol.IsEmpty() || market == 99 || command == 0) return FALSE;
  pOrder->ProdID = strSymbol;
  // An emerging-board stock (type 12) has market 5 and becomes DealType 0 with TT 9, so TT still
  // tells it from a listed stock.
  pOrder->DealType = market == 5 ? 0 : market;
  pOrder->TT = GetSymbolOrderType(nSymbolType, nSubType);
  // A volume field's value is no price: the form keeps the price it has.
  const BOOL price = command != kCmdOrderFieldVolume && dValue > 0 && dValue < 999999999.0;
  // In a price column 52.5 is kept, 0 or a negative value gives 0, and the mark 999999999 gives 0
  // with PT 4. A volume of 300 gives price 0 and leaves PT alone.
  pOrder->Price = price ? dValue : 0;
  // The quote's market-price mark orders at the market.
  if (command != kCmdOrderFieldVolume && dValue == 999999999.0) pOrder->PT = 4;
  if (command == kCmdOrderBidSide) pOrder->BS = 'B';
  else if (command == kCmdOrderAskSide) pOrder->BS = 'S';
  // The result is not looked at: an order without an account is still prepared.
  FillOrderAccount(pOrder);
  return TRUE;
}

// Names the active service and an account: the one in the pane's form if there is one, otherwise
// the service's first. The service id may be set even when FALSE comes back for want of an
// account.
BOOL CTradePaneMgr::FillOrderAccount(COrder* pOrder) const {
  if (pOrder == nullptr) return FALSE;
  const CString service = GetActiveServiceId();
  if (service.IsEmpty()) return FALSE;
  pOrder->TSID = service;
  if (const CTradePane* pane = FindTradePane(-1); pane != nullptr && pane->GetBarWnd() != nullptr &&
                                                   pane->GetBarWnd()->GetSafeHwnd()) {
    const CString account = pane->GetBarWnd()->GetFieldText(CTradeBarStock::kIdAccount);
    if (!account.IsEmpty()) {
      pOrder->AccDeal = account;
      return TRUE;
    }
  }
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(service) : nullptr;
  if (ts == nullptr) return FALSE;
  YorvP_ACCOUNT_INFO a{};
  // The count is tested first, so account 0 is asked for only when it exists. Its id is copied out
  // before the record is cleared.
  const BOOL ok = ts->GetAccCount() > 0 && ts->GetAccount(0, &a);
  if (ok) pOrder->AccDeal = a.TradeID;
  std::memset(&a, 0, sizeof a);  // the record holds the password
  // Matches the object obtained from GetTSObject; both outcomes pass through here.
  ts->Release();
  return ok;
}

namespace {

// A symbol as the forms hold it: without its market suffix.
CString FormSymbol(const CString& id) {
  // Cuts at the last dot: "A.B.C" gives "A.B". A dot in first place is no suffix, so ".X" stays
  // whole.
  const int dot = id.ReverseFind('.');
  return dot > 0 ? id.Left(dot) : id;
}

}  // namespace

// Remembers a symbol for the menu command that may follow; FillMenuOrder reads it from m_pending.
// Clearing the ids first means a refused symbol leaves nothing to order, rather than the one
// before it.
BOOL CTradePaneMgr::PrepareMenuOrder(int nSymbolType, int nSubType, const CString& strSymbol, double dPrice) {
  m_pending.id.Empty();
  m_pending.id2.Empty();
  if (DealMgr() == nullptr || FindTradePane(-1) == nullptr || strSymbol.IsEmpty() || !IsMarketSupported(strSymbol))
    return FALSE;
  const int kind = GetSymbolMarketType(nSymbolType, nSubType);
  if (kind == 99) return FALSE;
  // For anything but a spread second stays empty, and so does the order's ProdID2.
  CString first = strSymbol, second;
  // A spread is ordered by its two legs, each a symbol of its own.
  if (kind == 6 && (!COrderUtil::FutureMID2TwoID(strSymbol, &first, &second) || first.IsEmpty() || second.IsEmpty()))
    return FALSE;
  // The service of the active pane must trade symbols of this type at all.
  if (!DealMgr()->IsSupportedTradeSymbolType(GetActiveServiceId(), nSymbolType)) return FALSE;
  // Written only after all the tests have passed, so a filled id vouches for the type, subtype and
  // price stored with it.
  m_pending.id = first;
  m_pending.id2 = second;
  m_pending.type = nSymbolType;
  m_pending.sub = nSubType;
  m_pending.price = dPrice;
  return TRUE;
}

namespace {

// A symbol counts only when the lookup succeeds and also yields text. The buffer starts as zeros,
// so its first byte can be tested.
BOOL HasTradeCode(const CString& id) {
  char code[20] = {};
  return !id.IsEmpty() && HalpGetTradeID(id, code, static_cast<int>(sizeof code)) && code[0] != '\0';
}

}  // namespace

// A symbol without a trade code may still be a spread; then both legs need one. The subtype is not
// used.
BOOL CTradePaneMgr::CanTradeSymbol(int nSymbolType, int, const CString& strSymbol, int nField) {
  if (!HasTradeCode(strSymbol)) {
    CString first, second;
    if (!COrderUtil::FutureMID2TwoID(strSymbol, &first, &second) || !HasTradeCode(first) || !HasTradeCode(second))
      return FALSE;
  }
  if (!IsOrderField(nField)) return FALSE;
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || FindTradePane(-1) == nullptr) return FALSE;
  if (!deal->IsSupportedTradeSymbolType(GetActiveServiceId(), nSymbolType)) return FALSE;
  // A yes also changes the cursor. If the resource does not load, the present cursor stays and the
  // answer is still TRUE.
  if (CWinApp* app = AfxGetApp())
    if (HCURSOR cursor = app->LoadCursor(999)) ::SetCursor(cursor);
  return TRUE;
}

// Adds the order entries and, as a side effect, makes this symbol the pending one with price 0. If
// the symbol cannot be ordered, the menu is left without entries or separator.
void CTradePaneMgr::AppendSymbolTradeMenu(int nSymbolType, int nSubType, const CString& strSymbol, CMenu* pMenu) {
  if (pMenu == nullptr || !PrepareMenuOrder(nSymbolType, nSubType, strSymbol, 0.0)) return;
  BOOL odd = FALSE;
  CStockKey key;
  // One positive odd-lot time among the four is enough for the longer menu. If the key cannot be
  // set up, odd stays FALSE and the plain bid and ask pair is added.
  if (key.Setup(strSymbol, 0, nullptr, "", 0, false) != 0)
    for (int i = 0; i < 4 && !odd; ++i) {
      const int period = key.GetOddTradeTime(i);
      odd = period > 0 && period != -1;
    }
  const auto add = [pMenu](UINT id) { pMenu->AppendMenu(MF_STRING, id, LoadTradePaneText(id)); };
  // The position of a command carries its meaning: FillMenuOrder reads the first two as TT 0 and
  // the next two as TT 11, the even one of each pair as a buy. Reordering the ids would change
  // what is ordered.
  if (odd) {
    add(kCmdFirstOrderCommand);
    add(kCmdFirstOrderCommand + 1);
    pMenu->AppendMenu(MF_SEPARATOR);
    add(kCmdFirstOrderCommand + 2);
    add(kCmdFirstOrderCommand + 3);
  } else {
    add(kCmdOrderBidSide);
    add(kCmdOrderAskSide);
  }
  pMenu->AppendMenu(MF_SEPARATOR);
}

// Builds the order for a picked command from the pending symbol. Command 0 means no command, and
// the side then comes from the form. nLotMode 0 or 1 forces the lot type of a stock order; -1
// leaves it.
BOOL CTradePaneMgr::FillMenuOrder(UINT nCommand, COrder* pOrder, int nLotMode) {
  CTradePane* pane = FindTradePane(-1);
  if (pOrder == nullptr || pane == nullptr || m_pending.id.IsEmpty()) return FALSE;
  const int kind = GetSymbolMarketType(m_pending.type, m_pending.sub);
  if (kind == 99) return FALSE;
  const int first = static_cast<int>(kCmdFirstOrderCommand);
  const int offset = static_cast<int>(nCommand) - first;
  const BOOL menuCommand = offset >= 0 && offset <= 5;
  int side = 'N';
  // Offset 2 is even and asks for 'B', offset 3 for 'S'; a command outside the six asks for 'N'.
  // GetTradeSetBS has the last word on the side.
  if (nCommand != 0) side = COrderUtil::GetTradeSetBS(kind, menuCommand ? (offset % 2 == 0 ? 'B' : 'S') : 'N');
  else if (pane->GetBarWnd() != nullptr && pane->GetBarWnd()->GetSide() != 0) side = pane->GetBarWnd()->GetSide();
  pOrder->ProdID = m_pending.id;
  pOrder->ProdID2 = m_pending.id2;
  // An emerging-board stock is ordered in the stock form.
  pOrder->DealType = kind == 5 ? 0 : kind;
  pOrder->BS = side;
  // The quote's market-price mark orders at the market.
  if (m_pending.price == 999999999.0) {
    pOrder->PT = 4;
    pOrder->Price = 0;
  } else {
    pOrder->Price = m_pending.price;
  }
  if (kind == 4) {
    pOrder->TT = 999;  // the broker information names a foreign order's market
  } else {
    int type = 999;
    if (offset == 0 || offset == 1) type = 0;
    else if (offset == 2 || offset == 3) type = 11;
    else if (offset == 4 || offset == 5) type = GetSymbolOrderType(m_pending.type, m_pending.sub);
    // Only stock types are open to the lot mode: offset 2 gives 11, which mode 0 turns into 0. A
    // futures type such as 5 is left alone.
    if ((type == 0 || type == 1 || type == 11) && (nLotMode == 0 || nLotMode == 1)) type = nLotMode == 0 ? 0 : 11;
    // 999 must not remain in a domestic order, since the call at the end takes it as the sign of a
    // foreign one.
    pOrder->TT = type == 999 ? 0 : type;
  }
  pOrder->Cond = 'R';
  pOrder->Vol = 0;
  const CTradePriceSetting* settings = GetTradeSettings();
  // In this mode the order ends in the bar, so the form is built and switched to the order's trade
  // before its quantity is read. In the other modes Vol stays 0.
  if (settings != nullptr && settings->nToBarMode == 0) {
    // The form keeps the quantity it holds for the same symbol and side.
    if (!pane->AttachContent(GetSite()) || pane->GetBarWnd() == nullptr) return FALSE;
    CTradeBarForm* form = pane->GetBarWnd()->SelectTradeForOrder(*pOrder);
    if (form == nullptr) return FALSE;
    COrder current;
    form->BuildOrder(&current);
    // Market suffixes are dropped on both sides before comparing. If the form holds 3 of the same
    // symbol on the same side, the order gets 3; a different side leaves 0.
    if (FormSymbol(current.ProdID).CompareNoCase(FormSymbol(pOrder->ProdID)) == 0 &&
        FormSymbol(current.ProdID2).CompareNoCase(FormSymbol(pOrder->ProdID2)) == 0 && current.BS == pOrder->BS &&
        current.Vol > 0)
      pOrder->Vol = current.Vol;
  }
  // Done last, when symbol, trade and type are in the order. Without a broker record the order
  // goes on as it is.
  if (const CBrokerServiceInfo* info = GetBrokerServiceInfo(pane->GetServiceId()))
    info->ResolveExchange(pOrder, pOrder->TT == 999);
  return TRUE;
}

// The whole-order command is passed on, so ShowOrderEntry keeps the side worked out in
// FillMenuOrder instead of setting one from nCommand.
BOOL CTradePaneMgr::ShowMenuOrder(UINT nCommand) {
  CTradePane* pane = FindTradePane(-1);
  COrder order;
  // Without a symbol to order the form stays as it is.
  if (pane == nullptr || !FillMenuOrder(nCommand, &order, -1)) return FALSE;
  FillOrderAccount(&order);
  return pane->ShowOrderEntry(this, kCmdOrderWhole, &order, -1);
}

// Both pointers may be null. The texts are empty when the last symbol was refused.
void CTradePaneMgr::GetPendingSymbol(CString* pId, CString* pId2) const {
  if (pId != nullptr) *pId = m_pending.id;
  if (pId2 != nullptr) *pId2 = m_pending.id2;
}

// nCode decides what lParam is: an order, a list, a pane id or a window. Orders and lists are
// owned here once received, so the sender must have made them with new and must not touch them
// again.
LRESULT CTradePaneMgr::HandleOrderMessage(int nCode, LPARAM lParam) {
  switch (nCode) {
    case kOrderCodeOneOrder: {
      // A prepared order to send: the caller gave it, the manager releases it.
      auto* order = reinterpret_cast<COrder*>(lParam);
      if (order == nullptr) return 0;
      // Wrapped in a list so that one order runs through the same checks and reports as many.
      CPtrArray one;
      one.Add(order);
      const int result = SendOrders(&one);
      delete order;
      return result;
    }
    case kOrderCodeOrderList: {
      auto* orders = reinterpret_cast<CPtrArray*>(lParam);
      if (orders == nullptr) return 1;  // a request without a list changes nothing
      const int result = SendOrders(orders);
      // SendOrders leaves ownership with its caller, so after any result each order is deleted
      // first, then the list.
      for (INT_PTR i = 0; i < orders->GetSize(); ++i) delete static_cast<COrder*>(orders->GetAt(i));
      delete orders;
      return result;
    }
    case kOrderCodeHidePane:
      // 0 stands for the first service pane; any other value is taken as the pane's id.
      if (CXTPDockingPane* pane = FindPane(lParam == 0 ? static_cast<int>(kIdFirstTradePane) : static_cast<int>(lParam)))
        ClosePane(pane);
      return 1;
    case kOrderCodeResendState:
      // Repeats the state each pane already has. Since SetConnState picks the trade only on a
      // change into state 2, this refreshes the windows without switching the user's trade.
      for (int i = 0; i < GetPaneCount(); ++i)
        if (auto* p = dynamic_cast<CTradePane*>(GetPane(i)); p != nullptr && p->GetKind() != kTradePaneReport)
          SetServiceConnected(p->GetServiceId(), p->GetConnState());
      return 1;
    case kOrderCodeTradeState:
      // The pane whose bar it is tells its trade state; the window is only compared, never used,
      // so a bar gone before its post arrived is simply not found.
      for (int i = 0; lParam != 0 && i < GetPaneCount(); ++i) {
        auto* p = dynamic_cast<CTradePane*>(GetPane(i));
        CTradePaneBarWnd* bar = p != nullptr && p->GetKind() == kTradePaneBar ? p->GetBarWnd() : nullptr;
        if (bar == nullptr) continue;
        // Converted to CWnd* before the comparison, so the number matches a sender that posted the
        // window as a CWnd*. Either the bar window or the trade bar inside it identifies the pane.
        const LPARAM barWnd = reinterpret_cast<LPARAM>(static_cast<CWnd*>(bar));
        const LPARAM tradeBar = bar->GetBar() != nullptr ? reinterpret_cast<LPARAM>(static_cast<CWnd*>(bar->GetBar())) : 0;
        if (lParam == barWnd || lParam == tradeBar) {
          p->ReportTradeState(this);
          break;
        }
      }
      return 1;
    case kOrderCodeReport: {
      auto* order = reinterpret_cast<COrder*>(lParam);
      if (order == nullptr) return 1;
      if (auto* report = dynamic_cast<CTradePane*>(FindPane(kIdTradeReportPane))) {
        // The report window may never have been opened; it is built here so the order is listed
        // even while the pane is closed.
        report->AttachContent(GetSite());
        if (CTradePaneReportWnd* wnd = report->GetReportWnd()) wnd->AddOrder(*order);
      }
      // Released with or without a report pane, as the message handed it over.
      delete order;
      return 1;
    }
    default:
      return 1;
  }
}

// Code 1 reads the symbol and code 2 the account from the active order form. Any other code, or a
// pane without a live form, gives 0 and leaves pText untouched.
int CTradePaneMgr::QueryActivePane(int nCode, CString* pText) const {
  const CTradePane* pane = FindTradePane(-1);
  const CTradePaneBarWnd* bar = pane != nullptr ? pane->GetBarWnd() : nullptr;
  if (bar == nullptr || !bar->GetSafeHwnd() || bar->GetActiveForm() == nullptr) return 0;
  CString text;
  if (nCode == 1) text = bar->GetFieldText(CTradeBarStock::kIdSymbol);
  else if (nCode == 2) text = bar->GetFieldText(CTradeBarStock::kIdAccount);
  else return 0;
  if (pText != nullptr) *pText = text;
  return 1;
}

// Needs a live bar window, so web and report panes return FALSE. TRUE means the text was handed
// on, not that a program started or acted on it.
BOOL CTradePane::NotifyTradeExe(CTradePaneMgr* pMgr, LPCSTR pszKind, LPCSTR pszText) {
  if (pMgr == nullptr || !m_pBar || m_pBar->GetSafeHwnd() == nullptr) return FALSE;
  CString cmd;
  // Three parts with colons between them: kind "F", service "S1" and text "0:11" give "F:S1:0:11".
  // The text may hold colons of its own, so a reader should split off only the first two.
  cmd.Format("%s:%s:%s", pszKind != nullptr ? pszKind : "", m_strServiceId.GetString(), pszText != nullptr ? pszText : "");
  // A service with its own trade program hears the text there; else the program handles it.
  if (CDealMgr* deal = DealMgr()) {
    const CString exe = deal->GetTradeExe();
    if (!exe.IsEmpty()) {
      std::string folder;
      // The program is looked for in the module's folder, not along the search path.
      GetModuleFolder(folder);
      CString path;
      path.Format("%s\\%s", folder.c_str(), exe.GetString());
      ::ShellExecuteA(nullptr, "open", path, cmd, nullptr, SW_SHOW);
      return TRUE;
    }
  }
  pMgr->HandleTradeText(cmd);
  return TRUE;
}

// With an active form the text is deal type and order type, such as "0:11"; without one it is the
// bar's trade number alone. A reader can tell them apart by the colon.
BOOL CTradePane::ReportTradeState(CTradePaneMgr* pMgr) {
  if (!m_pBar || m_pBar->GetBar() == nullptr) return FALSE;
  CString text;
  if (const CTradeBarForm* form = m_pBar->GetActiveForm()) {
    COrder order;
    form->BuildOrder(&order);
    text.Format("%d:%d", order.DealType, order.TT);
  } else {
    text.Format("%d", m_pBar->GetBar()->GetTrade());
  }
  return NotifyTradeExe(pMgr, "F", text);
}

// The first receiver available gets the text, and only that one: the installed handler, then the
// frame, then the log.
void CTradePaneMgr::HandleTradeText(const CString& strText) {
  if (strText.IsEmpty()) return;
  if (m_tradeText) m_tradeText(strText);
  else if (m_pFrame != nullptr) m_pFrame->HandleTradeText(strText);
  else GoxMainLog()(GOXLOG_INFO).Write("TradeText %s", strText.GetString());
}

// Checks the whole list, sends copies, writes the results back and reports what went out. The
// caller keeps the list and its orders. Returns 1 when the deal manager's SendOrder succeeded,
// otherwise 0.
int CTradePaneMgr::SendOrders(CPtrArray* pOrders) {
  CDealMgr* deal = DealMgr();
  if (pOrders == nullptr || pOrders->GetSize() == 0 || deal == nullptr) return 0;
  // A pass of its own ahead of any sending: a null entry or a stopped order in last place keeps
  // back the first one too. It writes the trade date into the caller's orders even if the list is
  // then refused.
  for (INT_PTR i = 0; i < pOrders->GetSize(); ++i) {
    auto* order = static_cast<COrder*>(pOrders->GetAt(i));
    if (order == nullptr) return 0;
    // The trade date is the market's day; the same call marks an order whose service does not
    // trade now, whatever the caller set.
    deal->GetOrderTDate(order);
    if ((order->Flags & kOrderFlagTradingStopped) != 0) {
      // One stopped order keeps the whole list back.
      const CString text = LoadTradePaneText(kIdsTradingStopped);
      GoxMainLog()(GOXLOG_INFO).Write("CViewTradeM CHECK_STOP %s", text.GetString());
      // Without a frame there is no owner for the message, so the log line alone tells of the
      // refusal.
      if (m_pFrame != nullptr) GetCommonHost()->AppMessageBoxId(m_pFrame, kIdsTradingStopped, MB_OK | MB_ICONINFORMATION);
      return 0;
    }
  }
  // The trade API writes each result into the copies; they go back to the caller's orders.
  CPtrArray copies;
  for (INT_PTR i = 0; i < pOrders->GetSize(); ++i) {
    auto* copy = new COrder(*static_cast<const COrder*>(pOrders->GetAt(i)));
    // The order form names the symbol as the quotes do, so the user sees what he trades.
    if (copy->ProdName.IsEmpty() && !copy->ProdID.IsEmpty()) {
      CString symbol, name;
      // Only an empty name is filled in, so a name the caller gave stays. If the conversion fails
      // it remains empty and the order still goes out.
      if (COrderUtil::ConvertSymbol(copy->ProdID, copy->DealType, &symbol, &name) && !name.IsEmpty()) copy->ProdName = name;
    }
    copies.Add(copy);
  }
  int sent = 0;
  const BOOL result = deal->SendOrder(&copies, AUTH_NEW, &sent, m_pFrame);
  // The login server may have changed the user's auto-trade choice while the orders went out;
  // the settings and the registry keep what it says now (0 when it says nothing).
  char autoTrade[32] = {};
  // The buffer is read only when the call succeeds: "1" gives 1, text that is no number gives 0.
  const int autoValue = VornGetLoginInfo(LOGIN_OPT_AUTOTRADE, autoTrade, sizeof autoTrade) ? std::atoi(autoTrade) : 0;
  GetUserSettings().SetLoginOption(LOGIN_OPT_AUTOTRADE, autoValue);
  GetUserSettings().SerializeAutoTrade(FALSE);
  // The results go back one for one; a list the trade API reshaped gives back its first only.
  const BOOL sameCount = copies.GetSize() == pOrders->GetSize();
  for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
    auto* copy = static_cast<COrder*>(copies.GetAt(i));
    // With 3 orders and 3 copies each gets its own result. If the API turned 3 into 5, only order
    // 0 is written, which also keeps the index inside the caller's list.
    if (sameCount || i == 0) *static_cast<COrder*>(pOrders->GetAt(i)) = *copy;
    GoxMainLog()((copy->Flags & ORDER_FLAG_SENT) != 0 ? GOXLOG_INFO : GOXLOG_ERROR)
        .Write("CTradePaneMgr::SendOrders() %s %c %s", (copy->Flags & ORDER_FLAG_SENT) != 0 ? "sent" : "not sent", copy->BS,
               copy->ProdID.GetString());
    // The report window lists what went out.
    if ((copy->Flags & ORDER_FLAG_SENT) != 0)
      if (auto* report = dynamic_cast<CTradePane*>(FindPane(kIdTradeReportPane))) {
        // The window is built on demand, so a sent order is listed even if the report pane has not
        // been opened.
        report->AttachContent(GetSite());
        if (CTradePaneReportWnd* wnd = report->GetReportWnd()) wnd->AddOrder(*copy);
      }
    // Each copy is released after its last use in the report; from here on only the caller's
    // orders may be read.
    delete copy;
  }
  // The trade executable hears of the sent orders: the first one's kind, trade type, account
  // and flags.
  if (result && sent != 0)
    if (CTradePane* pane = FindTradePane(-1)) {
      // Read from the caller's list, whose first order has received its result above in either
      // case, so the flags are those after sending.
      const auto* first = static_cast<const COrder*>(pOrders->GetAt(0));
      CString text;
      text.Format("%d:%d:%s:%u", first->DealType, first->TT, first->AccDeal.GetString(), first->Flags);
      pane->NotifyTradeExe(this, "Q", text);
    }
  return result ? 1 : 0;
}
