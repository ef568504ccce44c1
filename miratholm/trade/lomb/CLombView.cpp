/*
 * Runs the trading desktop's view: an order bar on top and, below it, either a row of tabs or one
 * single view for the current trade type. SetTradeType drives a switch: it closes the old group,
 * which writes its settings into the layout, adjusts the bar, reloads the new group and builds its
 * tabs. Unless the group is pre-created, ActivateCurrentTab makes a tab's view when the tab is
 * first shown. Orders entered in the bar arrive through OnTradeBarMessage and are checked before
 * sending. Closing a group depends on m_nTradeType and m_bSingleView still describing the old one.
 */
#include "miratholm/trade/lomb/CLombView.h"

#include <memory>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/common/store/TradeScreenKeys.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/hk/HolmHKViews.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/reports/CReportMatchView.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/XTPFrameBars.h"
#include "platform/user/passquit.h"

IMPLEMENT_DYNCREATE(CLombView, CgoxView)

namespace {

// Gives NULL both for a missing frame and for a pane object of another class, so callers need just
// one test.
CTradeLayoutDoc* LayoutOf(IDesktopFrame* pFrame) {
  return pFrame != nullptr ? dynamic_cast<CTradeLayoutDoc*>(pFrame->FindTradePaneObject("")) : nullptr;
}

// The bar object can outlive its window, so a plain null test is not enough before window calls;
// this gives NULL in both cases.
CDesktopTradeBar* LiveBar(CDesktopTradeBar* pBar) { return pBar != nullptr && ::IsWindow(pBar->m_hWnd) ? pBar : nullptr; }

}  // namespace

// ---- The order bar ----

BOOL CDesktopTradeBar::PreTranslateMessage(MSG* pMsg) {
  // Tab, Return and Escape are left out of this test, so they reach the bar's own translation even
  // while an edit has the focus.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->wParam != VK_TAB && pMsg->wParam != VK_RETURN &&
      pMsg->wParam != VK_ESCAPE) {
    // The forms' edit boxes are plain edits as well as toolkit ones: either keeps its keys.
    CWnd* pFocus = CWnd::GetFocus();
    // FALSE lets the key go on to normal dispatch, so typing into an edit never triggers a command
    // bar shortcut.
    if (pFocus != nullptr && dynamic_cast<CEdit*>(pFocus) != nullptr) return FALSE;
  }
  // A negative result means the command bars left the message undecided and the base class gets
  // its turn; zero or more is already the answer to return.
  const int taken = XTPFrameTranslateForBars(m_hWnd, GetCommandBars(), pMsg);
  if (taken >= 0) return taken;
  return CTradeBar::PreTranslateMessage(pMsg);
}

// The command bars are refreshed first, then the message goes on to the base class in every case,
// so nothing is swallowed here.
BOOL CDesktopTradeBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CXTPCommandBars* bars = GetCommandBars()) {
    if (message == WM_IDLEUPDATECMDUI) bars->UpdateCommandBars();
    if ((message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE) && bars->GetPaintManager() != nullptr)
      bars->GetPaintManager()->RefreshMetrics();
  }
  return CTradeBar::OnWndMsg(message, wParam, lParam, pResult);
}

void CDesktopTradeBar::SetStockDialogMode(int nDisplayMode, int nCreditType) {
  if (CTradeBarStock* stock = GetActiveTradeDlg()) {
    stock->SetDisplayMode(nDisplayMode);
    stock->SetCreditType(nCreditType);
  }
}

void CDesktopTradeBar::NotifyTradeService(const CString& strServiceId, BOOL bConnected, int nValue) {
  if (CTradeBarForm* form = GetActiveForm()) form->SetTradeService(strServiceId, bConnected, nValue);
}

namespace {

// The layout handler the trade layout of pParent's main frame names; NULL when it names none,
// a class that is no CTradeBarLayout, or the layout cannot be read.
CTradeBarLayout* MakeBarLayoutHandler(CWnd* pParent) {
  // A failure of any kind while reading the layout ends as NULL, and SetupTradeBar then goes on
  // without setting a handler.
  try {
    CTradeLayoutDoc* layout = LayoutOf(FindDesktopFrame(pParent));
    if (layout == nullptr) return nullptr;
    layout->SetLoading(TRUE);
    CString name;
    if (!ReadTradeLayoutProp(layout, kClassBarLayoutHandler, name) || name.IsEmpty()) return nullptr;
    CRuntimeClass* cls = CRuntimeClass::FromName(name);
    // The class name comes from layout data, so the ancestry test has to precede the cast below; a
    // known class of another family is turned down here.
    if (cls == nullptr || !cls->IsDerivedFrom(RUNTIME_CLASS(CTradeBarLayout))) return nullptr;
    return static_cast<CTradeBarLayout*>(cls->CreateObject());
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

// Prepares the bar and then creates its window: market, layout handler and supported trades are
// set before TradeBarCreate. FALSE does not mean that no window exists, because the bar may have
// been created without an active trade dialog. A caller that needs to know must test m_hWnd, as
// CreateDesktopTradeBar does.
BOOL SetupTradeBar(const CString& strKey, CDesktopTradeBar* pBar, CWnd* pParent, int nValue, BOOL bEnableQuotes) {
  CDealMgr* deal = DealMgr();
  if (pBar == nullptr || deal == nullptr) return FALSE;
  pBar->SetupMarketInfo(strKey);
  if (CTradeBarLayout* handler = MakeBarLayoutHandler(pParent)) pBar->SetLayoutHandler(handler, strKey);
  const DWORD mask = static_cast<DWORD>(YorvGetTSServiceType(strKey));
  pBar->SetSupportTrade(mask);
  pBar->m_nMode = nValue;
  pBar->EnableQuote(bEnableQuotes);
  pBar->EnableIndicator(FALSE);
  // Kind 6 is chosen only when bit 0x10 is set and bit 0x01 is not: a mask of 0x10 gives 6, while
  // 0x11, 0x01 and 0 give 0.
  pBar->SetTrade((mask & 0x01) == 0 && (mask & 0x10) != 0 ? 6 : 0);
  if (!pBar->TradeBarCreate(pParent)) return FALSE;
  pBar->SetOwner(pParent);
  if (!pBar->HasActiveTradeDlg()) return FALSE;
  pBar->SetStockDialogMode(4, deal->GetCreditType());
  return TRUE;
}

// ---- The view ----

BEGIN_MESSAGE_MAP(CLombView, CgoxView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_MESSAGE(WM_LOMB_ACTIVATETAB, OnActivateTabMsg)
ON_MESSAGE(WM_LOMB_SELECTTAB, OnSelectTabMsg)
ON_NOTIFY(TCN_SELCHANGE, kLombTabControlId, OnTabSelChange)
ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnTradeBarMessage)
// The desktop prints as a plain view; its preview is the program's own.
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreviewCommand)
END_MESSAGE_MAP()

// The child frame's word that the desktop was shown again reaches the tab's view.
static_assert(kMsgViewShownAgain == CChildFrame::kMsgTradeViewShown);

// CreateTabView finds view classes by the names in the layout, so the registrations run here,
// before any group can be loaded.
CLombView::CLombView() {
  RegisterTradeViewClasses();
  RegisterReportViewClasses();
  RegisterBrokerViewClasses();
  RegisterHKViewClasses();
  RegisterEditionViewClasses();
}

// After a normal OnDestroy the views and the bar are already gone and their pointers cleared, so
// the deletes then have nothing to do. The handover list is released here in case no tab ever took
// it.
CLombView::~CLombView() {
  ReleaseHandoverList();
  for (CViewBase* v : m_tabViews) delete v;
  delete m_pSingleView;
  delete m_pTradeBar;
}

int CLombView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CgoxView::OnCreate(lpcs) == -1) return -1;
  // The frame holds a plain pointer to this view from here on; OnDestroy takes it back.
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->SetTradeView(this);
  // The control starts with an empty rectangle, and RecalcLayout gives it its place later.
  // Returning -1 makes the creation of the whole view fail.
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kLombTabControlId)) return -1;
  CXTPTabPaintManager* paint = m_tabs.GetPaintManager();
  paint->SetAppearance(3);
  paint->SetLayout(0);
  paint->SetColor(32);
  paint->m_clrButtonNormal = CLombButtonTheme::clrBack2;
  paint->m_clrButtonPressed = CLombButtonTheme::clrBackPushed2;
  paint->m_clrButtonHighlighted = CLombButtonTheme::clrBackHilite2;
  paint->m_clrButtonSelected = CLombButtonTheme::clrChecked2;
  paint->SetPosition(xtpTabPositionTop);
  return 0;
}

void CLombView::OnDestroy() {
  // Closing comes first because it writes the open views' settings into the layout, and it needs
  // their windows alive to do so.
  CloseGroup();
  if (CTradeLayoutDoc* layout = GetActiveTradeLayout()) {
    layout->SetLoading(TRUE);
    SaveLayoutOrders(layout, FindOwnerFrame(this));
  }
  DestroyTradeBar();
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->SetTradeView(nullptr);
  CgoxView::OnDestroy();
}

void CLombView::OnInitialUpdate() {
  // No hosted window: the view is its tabs.
  CView::OnInitialUpdate();
  CreateDesktopTradeBar();
}

// Brings the bar in line with the layout: without a trade bar section an existing bar is removed,
// and with one a missing bar is made. Calling it again while a bar exists changes nothing, which
// is why RecreateTradeBar destroys the old one first.
void CLombView::CreateDesktopTradeBar() {
  CTradeLayoutDoc* layout = GetActiveTradeLayout();
  BOOL hasBar = FALSE;
  if (layout != nullptr) {
    layout->SetLoading(TRUE);
    // Only the presence of the section matters here; the returned object is owned by this block
    // and freed at its end.
    std::unique_ptr<CXTPPropExchange> bar(layout->GetSection(TradeScreenKey::TradeBar));
    hasBar = bar != nullptr;
  }
  if (!hasBar) {
    DestroyTradeBar();
    return;
  }
  if (m_pTradeBar != nullptr) return;
  // The host may supply its own kind of bar; a NULL from it means the standard one is used.
  m_pTradeBar = GetTradeLayoutHost()->CreateTradeBar();
  if (m_pTradeBar == nullptr) m_pTradeBar = new CDesktopTradeBar;
  // The result is not used: a bar without an active trade dialog is kept as long as its window was
  // created, which the next test decides.
  SetupTradeBar(GetActiveTradePaneKey(), m_pTradeBar, this, 3, TRUE);
  if (!::IsWindow(m_pTradeBar->m_hWnd)) {
    DestroyTradeBar();
    return;
  }
  // SetupTradeBar made this view the owner; the owner frame replaces it when there is one.
  if (CWnd* owner = FindOwnerFrame(this)) m_pTradeBar->SetOwner(owner);
  m_pTradeBar->ShowWindow(SW_SHOW);
  m_pTradeBar->UpdateWindow();
  RecalcLayout();
}

// The return value is the bar's answer: for an order it tells whether the order was sent, for the
// other codes it is 0. With kTradeBarSendOrder, lParam must hold a COrder pointer, which is not
// deleted here.
LRESULT CLombView::OnTradeBarMessage(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case kTradeBarSendOrder:
      return SendBarOrder(reinterpret_cast<COrder*>(lParam));
    case kTradeBarServiceState:
      if (CDesktopTradeBar* bar = LiveBar(m_pTradeBar); bar != nullptr && bar->HasActiveTradeDlg()) {
        const CString key = GetActiveTradePaneKey();
        bar->NotifyTradeService(key, GetTradeLayoutHost()->IsServiceConnected(key), 0);
      }
      return 0;
    default:
      return 0;
  }
}

// Takes an order through its gates in turn: a live bar with an active form, a service that is
// trading, fields that pass the check, then the send. The first failure ends it with FALSE.
// MarkNewOrder must run before the flag test, which reads the order's Flags after marking.
BOOL CLombView::SendBarOrder(COrder* pOrder) {
  CDesktopTradeBar* bar = LiveBar(m_pTradeBar);
  CTradeBarForm* form = bar != nullptr ? bar->GetActiveForm() : nullptr;
  if (pOrder == nullptr || form == nullptr) return FALSE;
  CWnd* top = GetTopLevelParent();
  // The order is dated by the market's day; a service that does not trade now takes nothing.
  CViewTrade::MarkNewOrder(pOrder);
  if ((pOrder->Flags & ORDER_FLAG_STOPPED) != 0) {
    CViewTrade::ShowMessageFor(top, OrderEntryString(kStrTradingStopped), MB_OK);
    return FALSE;
  }
  // The form hands its order over as entered: one whose fields fail goes nowhere.
  const OrderCheck check = CViewTrade::CheckAgainstQuote(*pOrder);
  if (!check.ok()) {
    form->SetStatus(check.Text());
    CViewTrade::ShowMessageFor(top, check.Text(), MB_OK | MB_ICONHAND);
    return FALSE;
  }
  const BOOL ok = CViewTrade::SendOneOrder(pOrder, top);
  // A failed send is reported in the form's status, built from the StatusText the order carries
  // after the attempt; no message box is raised here.
  if (!ok) {
    CString text;
    text.Format(OrderEntryString(kStrOrderNotSent), pOrder->StatusText.GetString());
    form->SetStatus(text);
  }
  return ok;
}

// The window goes before the object, and the pointer is cleared so that LiveBar and later calls
// see no bar. Calling it without a bar is harmless.
void CLombView::DestroyTradeBar() {
  if (m_pTradeBar == nullptr) return;
  if (::IsWindow(m_pTradeBar->m_hWnd)) m_pTradeBar->DestroyWindow();
  delete m_pTradeBar;
  m_pTradeBar = nullptr;
}

void CLombView::RecreateTradeBar() {
  DestroyTradeBar();
  CreateDesktopTradeBar();
}

CTradeLayoutDoc* CLombView::GetActiveTradeLayout() const { return LayoutOf(FindDesktopFrame(const_cast<CLombView*>(this))); }

CString CLombView::GetActiveTradePaneKey() const {
  IDesktopFrame* frame = FindDesktopFrame(const_cast<CLombView*>(this));
  return frame != nullptr ? frame->GetActiveTradePaneKey() : CString();
}

// Translates a trade type into the kind the bar shows, where 99 means no bar at all. Types 1 and 7
// return to the kind last remembered by RememberBarTrade: with 3 remembered they give 3, with
// nothing remembered (99) they give 1. Type 5 gives 7, and unlisted or negative types give 99.
int CLombView::GetBarTradeType(int nType) const {
  switch (nType) {
    case 0:
    case 4:
    case 6:
    case 12:
      return 0;
    case 1:
    case 7:
      return m_nBarTrade == 99 ? 1 : m_nBarTrade;
    case 5:
      return 7;
    case 9:
    case 10:
      return 6;
    case 11:
      return 5;
    default:
      return 99;
  }
}

// Keeps kinds 1 to 4 only; any other kind leaves the earlier value, so a detour through type 0 or
// 9 does not lose it.
void CLombView::RememberBarTrade() {
  if (CDesktopTradeBar* bar = LiveBar(m_pTradeBar)) {
    const int kind = bar->GetTrade();
    if (kind >= 1 && kind <= 4) m_nBarTrade = kind;
  }
}

CTradeGroup* CLombView::GetGroup(int nGroupId) const { return GetTradeGroupRegistry()->Find(nGroupId); }

// The order of steps matters. The bar's kind is remembered before ChangeTrade replaces it, and
// CloseGroup runs while m_nTradeType still names the old group, since it saves under that number.
// The type is updated only after the new tabs are loaded. A type of kNoTradeType or more is
// refused before anything is touched.
BOOL CLombView::SetTradeType(int nType) {
  // A negative type (the rights leave no group on the bar) shows no group: the old one closes,
  // the bar hides and no tabs are made.
  if (nType >= kNoTradeType) return FALSE;
  RememberBarTrade();
  // Group numbers are the trade type plus 500, so type 3 is group 503; 0 stands for no group shown
  // before.
  const int shownGroup = m_nTradeType >= 0 && m_nTradeType < kNoTradeType ? 500 + m_nTradeType : 0;
  CloseGroup();
  ITradeLayoutHost* host = GetTradeLayoutHost();
  if (CDesktopTradeBar* bar = LiveBar(m_pTradeBar)) {
    const int kind = GetBarTradeType(nType);
    if (kind == 99) {
      // Disabling goes along with hiding because RecalcLayout tests the enabled state to decide
      // whether the bar takes up height.
      bar->EnableWindow(FALSE);
      bar->ShowWindow(SW_HIDE);
    } else {
      bar->EnableWindow(TRUE);
      bar->ShowWindow(SW_SHOW);
      bar->m_nMode = nType == 12 ? 4 : 3;
      // The second argument is TRUE only when another group was on screen: going from type 3 to 1
      // compares 503 with 501 and gives TRUE, while a first showing or the same type again gives
      // FALSE.
      bar->ChangeTrade(kind, shownGroup != 0 && shownGroup != 500 + nType);
      if (bar->HasActiveTradeDlg()) {
        const CString key = GetActiveTradePaneKey();
        bar->NotifyTradeService(key, host->IsServiceConnected(key), 0);
      }
    }
    RecalcLayout();
  }
  CTradeLayoutDoc* layout = GetActiveTradeLayout();
  CTradeGroupRegistry* registry = GetTradeGroupRegistry();
  if (registry == nullptr) return FALSE;
  m_nGroupId = 500 + nType;
  if (layout != nullptr) layout->SetLoading(TRUE);
  // The reload follows CloseGroup, so it comes after the old settings were written, and precedes
  // LoadGroupTabs, which reads the group from the registry.
  registry->Reload(layout, m_nGroupId);
  LoadGroupTabs(m_nGroupId);
  CTradeGroup* group = GetGroup(m_nGroupId);
  const int initView = group != nullptr ? group->GetInitView() : -1;
  // The caller stores the type; the tabs already belong to it.
  m_nTradeType = nType;
  RecalcLayout();
  if (!m_bSingleView) {
    // A stored -1 falls back to the first tab. A stored 2 selects the third of four tabs, but with
    // only two tabs it is out of range and the selection stays as it is.
    const int want = initView == -1 ? 0 : initView;
    if (want >= 0 && want < m_tabs.GetItemCount() && m_tabs.GetCurSel() != want) m_tabs.SetCurSel(want);
  }
  // Posted rather than called, so the tab's view is made or refreshed only once messages are
  // pumped again, after this switch is complete.
  PostMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  return TRUE;
}

// Fills the view from a group in one of two ways. In single mode one view is made at once, and the
// tab item serves only to hold its caption, as the tab control is hidden. Otherwise the tabs get
// empty slots, filled now for a pre-created group or on first showing. The old group must already
// be closed.
BOOL CLombView::LoadGroupTabs(int nGroupId) {
  CTradeGroup* group = GetGroup(nGroupId);
  if (group == nullptr) return FALSE;
  m_bSingleView = group->IsHtmlMode();
  for (int i = 0; i < kLocCount; ++i) m_ptViewLocations[i] = group->GetLocation(i);
  if (m_bSingleView) {
    if (group->GetViewCount() > 0) m_tabs.InsertItem(0, group->GetViewCaption(0));
    m_pSingleView = CreateTabView(nGroupId, 0);
    return TRUE;
  }
  // The slots must exist before any view is made, because CreateTradeView stores a view only at an
  // index within this vector.
  m_tabViews.assign((size_t)group->GetViewCount(), nullptr);
  for (int i = 0; i < group->GetViewCount(); ++i) m_tabs.InsertItem(i, group->GetViewCaption(i));
  if (group->IsPreCreate())
    for (int i = 0; i < group->GetViewCount(); ++i) CreateTabView(nGroupId, i);
  return TRUE;
}

// Builds one view from the group's XML: the class name picks the type, the footer, title and data
// settings go into its creation, and the rest is read by the view itself. NULL comes back for
// missing or unreadable XML and for an unsuitable class; the slot then stays empty, and
// ActivateCurrentTab tries again the next time the tab is activated.
CViewBase* CLombView::CreateTabView(int nGroupId, int nIndex) {
  CTradeGroup* group = GetGroup(nGroupId);
  if (group == nullptr) return nullptr;
  const CString xml = group->GetViewXML(nIndex);
  if (xml.IsEmpty()) return nullptr;
  CString section;
  section.Format("%s%d", TradeScreenKey::ViewPrefix, nIndex);
  CXTPPropExchangeXMLNode node(TRUE, nullptr, section);
  node.SetCompactMode(TRUE);
  if (!node.LoadFromString(xml)) return nullptr;
  CString className;
  ReadTradeLayoutProp(&node, TradeScreenKey::Class, className);
  CRuntimeClass* pClass = className.IsEmpty() ? nullptr : CRuntimeClass::FromName(className);
  // The name is layout data, so a class outside the CViewBase family is refused here before an
  // object is made from it.
  if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CViewBase))) return nullptr;
  const DWORD footer = (DWORD)ReadTradeLayoutInt(&node, TradeScreenKey::Footer, 0);
  const int noTitle = ReadTradeLayoutInt(&node, TradeScreenKey::NoTitle, 0);
  const DWORD viewData = (DWORD)ReadTradeLayoutInt(&node, TradeScreenKey::ViewData, 0);
  CViewBase* view = CreateTradeView(pClass, nIndex, footer, viewData, noTitle);
  if (view == nullptr) return nullptr;
  node.SetLoading(TRUE);
  // The view reads its settings after its window exists and after the WM_INITIALUPDATE that
  // CreateTradeView sends, so that handler runs before they are loaded.
  view->DoPropExchange(&node);
  return view;
}

// Creates the object and its window, as a child of this view in single mode and of the tab control
// otherwise. In tab mode it also fills the slot and the tab item; in single mode the caller must
// keep the pointer. CLombView owns the object and deletes it itself after its window is destroyed.
CViewBase* CLombView::CreateTradeView(CRuntimeClass* pClass, int nIndex, DWORD dwFooter, DWORD dwViewData, int nNoTitle) {
  CViewBase* view = NewOwnedTradeView(pClass, this, dwFooter, nNoTitle != 1);
  if (view == nullptr) return nullptr;
  CWnd* parent = m_bSingleView ? static_cast<CWnd*>(this) : static_cast<CWnd*>(&m_tabs);
  if (!view->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent,
                    (UINT)(AFX_IDW_PANE_FIRST + nIndex))) {
    delete view;
    return nullptr;
  }
  view->SetOwner(this);
  view->SetTradeType(dwViewData);
  if (!m_bSingleView) {
    // The slot is filled before WM_INITIALUPDATE is sent, so code running in that handler can
    // already find the view through GetTabView.
    if (nIndex >= 0 && nIndex < (int)m_tabViews.size()) m_tabViews[(size_t)nIndex] = view;
    if (CXTPTabManagerItem* item = m_tabs.GetItem(nIndex)) item->SetHandle(view->m_hWnd);
    m_tabs.Reposition();
  }
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  return view;
}

// Saves the selected tab and the views' settings into the layout, then removes the views and tabs.
// Saving has to come first, since it asks the live views. It works from m_nTradeType, so callers
// run it before changing that; without a type there is nothing to close.
void CLombView::CloseGroup() {
  if (m_nTradeType >= kNoTradeType) return;
  GetTradeLayoutHost()->CancelPendingRequest();
  if (CTradeLayoutDoc* layout = GetActiveTradeLayout()) {
    std::unique_ptr<CXTPPropExchange> group(FindTradeGroupSection(layout, 500 + m_nTradeType));
    if (group != nullptr) {
      group->SetLoading(FALSE);
      int sel = m_tabs.GetCurSel();
      // The saved selection is what SetTradeType gets back through GetInitView when the group is
      // opened again.
      PX_Int(group.get(), TradeScreenKey::InitView, sel, -1);
      for (int i = 0; i < m_tabs.GetItemCount(); ++i) ExchangeTabView(group.get(), i, FALSE);
    }
  }
  // Taking the slot by reference lets it be cleared right after its view is deleted, so no stale
  // pointer stays while the remaining views are destroyed.
  for (CViewBase*& v : m_tabViews) {
    DestroyTabView(v);
    v = nullptr;
  }
  m_tabViews.clear();
  m_tabs.DeleteAllItems();
  DestroyTabView(m_pSingleView);
  m_pSingleView = nullptr;
}

// The print commands are looked up with CCmdTarget's version, which searches this view's message
// map directly. Everything else, and a print command not handled there, goes to the document;
// without one the result is FALSE.
BOOL CLombView::RouteDocumentCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The print commands are this view's own even while a tab's view is the frame's active view.
  if ((nID == ID_FILE_PRINT || nID == ID_FILE_PRINT_DIRECT || nID == ID_FILE_PRINT_PREVIEW) &&
      CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return m_pGoxDoc != nullptr && m_pGoxDoc->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CLombView::DestroyTabView(CWnd* pView) {
  if (pView == nullptr) return;
  // The frame's active view going hands the part back to this view (until the next tab is
  // shown), so the frame never keeps a view that is gone.
  CFrameWnd* frame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
  CWnd* active = frame != nullptr ? static_cast<CWnd*>(frame->GetActiveView()) : nullptr;
  // The active view may be nested inside the one being destroyed, as with a tab container, hence
  // the child test beside the comparison.
  if (active != nullptr && (active == pView || (::IsWindow(pView->m_hWnd) && pView->IsChild(active))))
    frame->SetActiveView(this, FALSE);
  if (::IsWindow(pView->m_hWnd)) pView->DestroyWindow();
  delete pView;
}

// Reads or writes one view's settings in its own section, named by index, so tab 2 uses View-2. A
// tab whose view was never made is skipped, which leaves its stored settings untouched. In single
// mode the index affects only the section name.
void CLombView::ExchangeTabView(CXTPPropExchange* pGroup, int nIndex, BOOL bLoading) {
  CViewBase* view = m_bSingleView ? dynamic_cast<CViewBase*>(m_pSingleView) : GetTabView(nIndex);
  if (view == nullptr || !::IsWindow(view->m_hWnd) || pGroup == nullptr) return;
  CString name;
  name.Format("%s%d", "View-", nIndex);
  const BOOL was = pGroup->IsLoading();
  // The section is fetched with the wanted direction set on the group, and the group's own
  // direction is then put back for its other users.
  pGroup->SetLoading(bLoading);
  std::unique_ptr<CXTPPropExchange> section(pGroup->GetSection(name));
  pGroup->SetLoading(was);
  if (section == nullptr) return;
  // The views' settings are attributes of their section, as they were read when made.
  section->SetCompactMode(TRUE);
  view->DoPropExchange(section.get());
}

// Loads or saves view settings without closing the group. With bAll FALSE only the selected tab is
// handled; single mode ignores bAll.
void CLombView::ExchangeViewStates(BOOL bLoading, BOOL bAll) {
  if (m_nTradeType >= kNoTradeType) return;
  CTradeLayoutDoc* layout = GetActiveTradeLayout();
  std::unique_ptr<CXTPPropExchange> group(FindTradeGroupSection(layout, 500 + m_nTradeType));
  if (group == nullptr) return;
  if (m_bSingleView) {
    ExchangeTabView(group.get(), 0, bLoading);
    return;
  }
  for (int i = 0; i < m_tabs.GetItemCount(); ++i)
    if (bAll || i == m_tabs.GetCurSel()) ExchangeTabView(group.get(), i, bLoading);
}

void CLombView::SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue) {
  if (m_bSingleView) {
    if (auto* view = dynamic_cast<CViewBase*>(m_pSingleView)) view->SetTradeService(pszServiceId, bConnected);
  } else {
    for (CViewBase* view : m_tabViews)
      if (view != nullptr && ::IsWindow(view->m_hWnd)) view->SetTradeService(pszServiceId, bConnected);
  }
  // Losing any service empties the collected results, whichever service it was.
  if (!bConnected) m_results.Clear();
  if (CDesktopTradeBar* bar = LiveBar(m_pTradeBar)) {
    if (bar->HasActiveTradeDlg()) bar->NotifyTradeService(pszServiceId ? pszServiceId : "", bConnected, nValue);
    bar->Invalidate();
  }
}

POINT CLombView::GetAfterOrderPlace(BOOL bSecond) const {
  return m_ptViewLocations[bSecond ? kLocPreOrderView : kLocQueryView];
}

POINT CLombView::GetOrderViewPlace() const { return m_ptViewLocations[kLocOrderView]; }

// May be NULL: a selected tab has no window until its view is made, and ActivateCurrentTab relies
// on this to know when to make one.
CWnd* CLombView::GetActiveTabWindow() const {
  if (m_bSingleView) return m_pSingleView;
  const int sel = m_tabs.GetCurSel();
  return sel >= 0 && sel < (int)m_tabViews.size() ? m_tabViews[(size_t)sel] : nullptr;
}

CString CLombView::GetActiveTabTitle() const {
  if (m_tabs.GetItemCount() == 0) return CString();
  if (m_bSingleView) return m_tabs.GetItem(0)->GetCaption();
  const int sel = m_tabs.GetCurSel();
  if (sel < 0) return CString();
  // A container names its inner state itself. For a tab whose view is not made yet the cast gives
  // NULL, and the tab's caption is used instead.
  if (auto* container = dynamic_cast<CViewTabContainer*>(GetTabView(sel))) return container->GetTitle();
  return m_tabs.GetItem(sel)->GetCaption();
}

CViewBase* CLombView::GetTabView(int nIndex) const {
  return nIndex >= 0 && nIndex < (int)m_tabViews.size() ? m_tabViews[(size_t)nIndex] : nullptr;
}

// Unlike GetTabView this makes a missing view, but it neither selects the tab nor passes on the
// handover list. NULL means single mode, a bad index or a failed creation.
CViewBase* CLombView::MakeTabView(int nIndex) {
  if (m_bSingleView || nIndex < 0 || nIndex >= (int)m_tabViews.size()) return nullptr;
  CViewBase* view = m_tabViews[(size_t)nIndex];
  return view != nullptr ? view : CreateTabView(m_nGroupId, nIndex);
}

CString CLombView::GetTabCaption(int nIndex) const {
  CXTPTabManagerItem* item = m_tabs.GetItem(nIndex);
  return item != nullptr ? item->GetCaption() : CString();
}

int CLombView::GetTabCount() const { return m_tabs.GetItemCount(); }
int CLombView::GetSelectedTab() const { return m_tabs.GetCurSel(); }

// Releases the objects in the list before deleting the list itself, and clears the pointer so that
// the objects are not released twice.
void CLombView::ReleaseHandoverList() {
  if (m_pHandoverList == nullptr) return;
  for (INT_PTR i = 0; i < m_pHandoverList->GetSize(); ++i)
    if (auto* obj = static_cast<CHandoverObject*>(m_pHandoverList->GetAt(i))) obj->Release(1);
  m_pHandoverList->RemoveAll();
  delete m_pHandoverList;
  m_pHandoverList = nullptr;
}

void CLombView::AutoSizeActiveTab() {
  if (auto* view = dynamic_cast<CViewBase*>(GetActiveTabWindow())) {
    m_bFitWhenShown = FALSE;
    view->AutoSizeColumns(TRUE);
    return;
  }
  // There is no view to fit yet, so the wish is kept until ActivateCurrentTab has one.
  m_bFitWhenShown = TRUE;
}

// Brings the selected tab to life. A tab without a view gets one made, placed and given the
// handover list; an existing view is sent its initial update again before it takes the list. A
// failed creation returns early and keeps the list for a later activation.
void CLombView::ActivateCurrentTab() {
  CWnd* wnd = GetActiveTabWindow();
  if (wnd == nullptr) {
    const int sel = m_tabs.GetCurSel();
    if (sel < 0 || m_bSingleView) return;
    CViewBase* view = CreateTabView(m_nGroupId, sel);
    if (view == nullptr) return;
    m_tabs.Reposition();
    view->TakeHandover(m_pHandoverList);
    // Released right after the view has taken it, so the next tab activated does not receive the
    // same objects again.
    ReleaseHandoverList();
    if (m_bFitWhenShown) AutoSizeActiveTab();
    return;
  }
  if (auto* view = dynamic_cast<CViewBase*>(wnd)) {
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    view->TakeHandover(m_pHandoverList);
    ReleaseHandoverList();
    if (m_bFitWhenShown) AutoSizeActiveTab();
    view->UpdateWindow();
  }
  // The tab's view becomes its frame's active view (commands reach it first) and the frame's
  // title is rebuilt without a document title.
  if (CFrameWnd* frame = GetParentFrame()) {
    CWnd* shown = GetActiveTabWindow();
    // A tab container hands the part on to the view of its own shown tab.
    if (auto* box = dynamic_cast<CViewTabContainer*>(shown))
      if (CViewBase* inner = box->GetInnerView(box->GetSelectedInnerTab())) shown = inner;
    // A window that is no CView cannot be the frame's active view, so this view takes the part.
    if (auto* view = dynamic_cast<CView*>(shown)) frame->SetActiveView(view);
    else frame->SetActiveView(this, FALSE);
    // The desktop's document is the program's own, not the framework's.
    if (CgoxDoc* doc = GetGoxDoc()) doc->SetTitle("");
    frame->OnUpdateFrameTitle(TRUE);
  }
  CGoxLogMgr::WriteLog("CLombView", "TAB_CHANGE", GetActiveTabTitle());
}

LRESULT CLombView::OnActivateTabMsg(WPARAM, LPARAM) {
  ActivateCurrentTab();
  return 0;
}

// Selects a tab from code and carries out the same steps as OnTabSelChange. An index out of range
// is ignored. The pending request is cancelled before the new tab can start its own.
void CLombView::SelectTab(int nIndex) {
  if (nIndex < 0 || nIndex >= m_tabs.GetItemCount()) return;
  m_tabs.SetCurSel(nIndex);
  m_tabs.Invalidate();
  GetTradeLayoutHost()->CancelPendingRequest();
  ActivateCurrentTab();
}

LRESULT CLombView::OnSelectTabMsg(WPARAM, LPARAM lParam) {
  SelectTab((int)lParam);
  return 0;
}

void CLombView::OnTabSelChange(NMHDR*, LRESULT* pResult) {
  m_tabs.Invalidate();
  // Clicks queued on the tabs while the views switch are dropped.
  MSG msg;
  // The loop body is empty because the call itself does the work, taking the tab control's waiting
  // button presses until none is left.
  while (::PeekMessagePassQuit(&msg, m_tabs.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN)) {
  }
  GetTradeLayoutHost()->CancelPendingRequest();
  ActivateCurrentTab();
  if (pResult != nullptr) *pResult = 0;
}

void CLombView::OnSize(UINT nType, int cx, int cy) {
  CgoxView::OnSize(nType, cx, cy);
  // A minimised window reports a size of zero; laying out then would squeeze the children to
  // nothing.
  if (cx != 0 && cy != 0) RecalcLayout();
}

// Stacks the bar above the tabs or the single view and shows whichever of the two applies. In a
// client area 600 high with a bar of 120, the area below starts at 120 and is 480 high; a bar
// taller than the client area leaves 0, never a negative height. Without a live, enabled bar the
// area starts at the top.
void CLombView::RecalcLayout() {
  if (m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  const int cx = rc.Width(), cy = rc.Height();
  int barHeight = 0;
  if (CDesktopTradeBar* bar = LiveBar(m_pTradeBar)) {
    if (bar->IsWindowEnabled()) {
      CRect br;
      bar->GetWindowRect(&br);
      barHeight = br.Height();
      bar->MoveWindow(0, 0, cx, barHeight);
    }
  }
  const int below = cy - barHeight > 0 ? cy - barHeight : 0;
  if (::IsWindow(m_tabs.m_hWnd) && m_tabs.IsWindowEnabled()) m_tabs.MoveWindow(0, barHeight, cx, below);
  if (m_pSingleView != nullptr && ::IsWindow(m_pSingleView->m_hWnd)) m_pSingleView->MoveWindow(0, barHeight, cx, below);
  if (m_bSingleView) {
    m_tabs.ShowWindow(SW_HIDE);
    if (m_pSingleView != nullptr && ::IsWindow(m_pSingleView->m_hWnd)) m_pSingleView->ShowWindow(SW_SHOW);
  } else {
    m_tabs.ShowWindow(SW_SHOW);
    if (m_pSingleView != nullptr && ::IsWindow(m_pSingleView->m_hWnd)) m_pSingleView->ShowWindow(SW_HIDE);
  }
}

void CLombView::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (CDesktopTradeBar* bar = LiveBar(m_pTradeBar)) {
    if (bar->IsWindowVisible()) {
      CRect br;
      bar->GetWindowRect(&br);
      // The strip under the visible bar is left out, so only the area below it is filled.
      rc.top += br.Height();
    }
  }
  if (!rc.IsRectEmpty()) dc.FillSolidRect(&rc, XTPColorManager()->GetColor(COLOR_WINDOW));
}

// Switches tabs by keyboard: Ctrl+Tab and Ctrl+Page Down go forward, Ctrl+Shift+Tab and Ctrl+Page
// Up go back. The base class is asked first, so a key it takes never changes the tab.
BOOL CLombView::PreTranslateMessage(MSG* pMsg) {
  if (CgoxView::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message != WM_KEYDOWN || (::GetKeyState(VK_CONTROL) & 0x8000) == 0) return FALSE;
  if (!::IsWindow(m_tabs.m_hWnd) || m_tabs.GetItemCount() == 0) return FALSE;
  const BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  int step = 0;
  if (pMsg->wParam == VK_TAB) step = shift ? -1 : 1;
  else if (pMsg->wParam == VK_NEXT)
    step = 1;
  else if (pMsg->wParam == VK_PRIOR)
    step = -1;
  if (step == 0) return FALSE;
  const int n = m_tabs.GetItemCount();
  // Adding n keeps the sum from going negative, so the step wraps at both ends: with 4 tabs, back
  // from 0 gives (0 - 1 + 4) % 4 = 3, and forward from 3 gives 0. No selection counts as tab 0.
  const int next = ((m_tabs.GetCurSel() < 0 ? 0 : m_tabs.GetCurSel()) + step + n) % n;
  SelectTab(next);
  return TRUE;
}

// A FALSE result, as when the user cancels the print dialog, ends the job before printing begins.
BOOL CLombView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
