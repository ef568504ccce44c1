/*
 * Builds a tabbed window of trade views from a layout group and places it in two hosts, a floating
 * bar and a dialog. A host fetches the active service's XML, registers it as kTradeBookGroup,
 * calls LoadBook and then sends kMsgTradeBookFirstTab, which selects tab 0 and makes its view if
 * needed. LoadBook has to come first, because it sizes m_views and inserts the tabs that
 * CreateTabView fills by the same index. Service state runs from a host's SetTradeService through
 * NotifyViews to the views that exist at that moment. Each host owns its book through a raw
 * pointer and destroys the book's window before deleting the object.
 */
#include "miratholm/frame/TradeBook.h"

#include <cstring>
#include <memory>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CViewGroupLayout.h"
#include "miratholm/common/store/TradeScreenKeys.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/user/passquit.h"

IMPLEMENT_DYNCREATE(CTradeBookWnd, CWnd)

BEGIN_MESSAGE_MAP(CTradeBookWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(kMsgTradeBookActivate, OnActivateTab)
ON_MESSAGE(kMsgTradeBookFirstTab, OnFirstTab)
ON_NOTIFY(TCN_SELCHANGE, kIdTradeBookTabs, OnTabSelChange)
END_MESSAGE_MAP()

CTradeBookWnd::~CTradeBookWnd() {
  // The views are children of the tab control's window, so they go first. After OnDestroy both
  // calls find nothing left to do.
  DestroyViews();
  delete m_pTabs;
}

int CTradeBookWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The unique_ptr frees the control if Create fails; m_pTabs is set only once the control is
  // complete.
  auto tabs = std::make_unique<CXTPTabControl>();
  if (!tabs->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kIdTradeBookTabs))
    return -1;
  CXTPTabPaintManager* paint = tabs->GetPaintManager();
  paint->SetAppearance(3);
  paint->SetLayout(0);
  paint->SetColor(32);
  // The tabs take the trade library's button colours, as the trade desktop's do.
  paint->m_clrButtonNormal = CLombButtonTheme::clrBack2;
  paint->m_clrButtonPressed = CLombButtonTheme::clrBackPushed2;
  paint->m_clrButtonHighlighted = CLombButtonTheme::clrBackHilite2;
  paint->m_clrButtonSelected = CLombButtonTheme::clrChecked2;
  paint->SetPosition(xtpTabPositionTop);
  m_pTabs = tabs.release();
  m_pBuckets = std::make_unique<COrderBucketStore>();
  // The book hears the stock manager's symbol-list notices, as the other trade windows do.
  if (CStockMgr* stocks = CStockMgr::Get()) stocks->AddNotifyWnd(m_hWnd);
  return 0;
}

void CTradeBookWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A zero size leaves the tabs at their last size, and a WM_SIZE that comes before OnCreate has
  // set m_pTabs is passed over.
  if (cx != 0 && cy != 0 && m_pTabs != nullptr && m_pTabs->GetSafeHwnd() != nullptr && m_pTabs->IsWindowEnabled())
    m_pTabs->MoveWindow(0, 0, cx, cy);
}

void CTradeBookWnd::DestroyViews() {
  // The loop variable is a reference, so the slot itself becomes NULL. Code that runs while a
  // later view is destroyed then gets NULL from GetTabView, not a deleted view.
  for (CViewBase*& view : m_views) {
    if (view != nullptr && ::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
    delete view;
    view = nullptr;
  }
  m_views.clear();
}

void CTradeBookWnd::OnDestroy() {
  // The pending request is cancelled while the views still exist.
  GetTradeLayoutHost()->CancelPendingRequest();
  DestroyViews();
  if (m_pTabs != nullptr) {
    m_pTabs->DeleteAllItems();
    if (::IsWindow(m_pTabs->GetSafeHwnd())) m_pTabs->DestroyWindow();
    delete m_pTabs;
    m_pTabs = nullptr;
  }
  // The store goes after the views, so a view that looks up a bucket during its own destruction
  // still finds it.
  m_pBuckets.reset();
  if (CStockMgr* stocks = CStockMgr::Get()) stocks->RemoveNotifyWnd(m_hWnd);
  CWnd::OnDestroy();
}

CViewGroupLayout* CTradeBookWnd::FindGroup(int nGroupId) const { return GetViewGroupLayoutMap()->FindGroup(nGroupId); }

BOOL CTradeBookWnd::LoadBook(int nGroupId) {
  CViewGroupLayout* group = FindGroup(nGroupId);
  // These tests come before anything is torn down: a FALSE here leaves the earlier tabs and views
  // in place.
  if (m_pTabs == nullptr || m_pTabs->GetSafeHwnd() == nullptr || group == nullptr) return FALSE;
  DestroyViews();
  m_pTabs->DeleteAllItems();
  m_nGroupId = nGroupId;
  // Slot, tab and layout entry share one index. A ViewCount of 3 gives three NULL slots and tabs 0
  // to 2; zero or a negative count gives no slots.
  m_views.assign(group->ViewCount > 0 ? static_cast<size_t>(group->ViewCount) : 0U, nullptr);
  for (int i = 0; i < group->ViewCount; ++i) m_pTabs->InsertItem(i, group->GetViewDescription(i));
  // Results are not checked: a view that fails here leaves its slot NULL, and OnActivateTab tries
  // again when the tab is selected.
  if (group->PreCreate)
    for (int i = 0; i < group->ViewCount; ++i) CreateTabView(nGroupId, i);
  m_pTabs->Reposition();
  return TRUE;
}

// The slot must still be NULL on entry, as the new pointer simply overwrites it. LoadBook has just
// emptied the slots, and OnActivateTab checks first.
CViewBase* CTradeBookWnd::CreateTabView(int nGroupId, int nIndex) {
  CViewGroupLayout* group = FindGroup(nGroupId);
  if (group == nullptr || m_pTabs == nullptr) return nullptr;
  const CString xml = group->GetViewXml(nIndex);
  CXTPTabManagerItem* item = m_pTabs->GetItem(nIndex);
  if (xml.IsEmpty() || item == nullptr || nIndex >= static_cast<int>(m_views.size())) return nullptr;
  CString root;
  // The root element's name is the prefix followed by the index, so entry 2 is read under the
  // prefix with 2 appended; an entry's name must match its position in the group.
  root.Format("%s%d", TradeScreenKey::ViewPrefix, nIndex);
  CXTPPropExchangeXMLNode node(TRUE, nullptr, root);
  node.SetCompactMode(TRUE);
  if (!node.LoadFromString(xml)) return nullptr;
  CString className;
  ReadTradeLayoutProp(&node, TradeScreenKey::Class, className);
  if (className.IsEmpty()) className = "CViewBase";
  CRuntimeClass* pClass = CRuntimeClass::FromName(className);
  // The class is checked before CreateObject, so a name from the layout that belongs to some other
  // kind of class never gets an object built.
  if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CViewBase))) return nullptr;
  CObject* obj = pClass->CreateObject();
  auto* view = dynamic_cast<CViewBase*>(obj);
  if (view == nullptr) {
    delete obj;
    return nullptr;
  }
  // The window's parent will be the tab control, so the book is set as owner explicitly, and
  // before Create so that it is known while the window is being made.
  view->SetOwner(this);
  view->SetFooterId(static_cast<DWORD>(ReadTradeLayoutInt(&node, TradeScreenKey::Footer, 0)));
  view->SetShowTitle(ReadTradeLayoutInt(&node, TradeScreenKey::NoTitle, 0) != 1);
  // The child id follows the tab: index 3 gets 0xE903.
  if (!view->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), m_pTabs,
                    kIdTradeBookViewFirst + static_cast<UINT>(nIndex))) {
    delete view;
    return nullptr;
  }
  view->SetOwner(this);
  view->SetTradeType(static_cast<DWORD>(ReadTradeLayoutInt(&node, TradeScreenKey::ViewData, 0)));
  // The view is in its slot before its settings are read, so GetTabView already returns it during
  // DoPropExchange.
  m_views[static_cast<size_t>(nIndex)] = view;
  item->SetHandle(view->GetSafeHwnd());
  // The loading flag makes the exchange read the view's settings from the entry instead of writing
  // them.
  node.SetLoading(TRUE);
  view->DoPropExchange(&node);
  return view;
}

CViewBase* CTradeBookWnd::GetTabView(int nIndex) const {
  // An index of -1, the usual result when no tab is selected, gives NULL, which GetActiveTabWindow
  // relies on.
  return nIndex >= 0 && nIndex < static_cast<int>(m_views.size()) ? m_views[static_cast<size_t>(nIndex)] : nullptr;
}

CWnd* CTradeBookWnd::GetActiveTabWindow() const { return m_pTabs != nullptr ? GetTabView(m_pTabs->GetCurSel()) : nullptr; }

void CTradeBookWnd::NotifyViews(BOOL bState, LPCSTR pszServiceId) {
  for (CViewBase* view : m_views)
    if (view != nullptr && view->GetSafeHwnd() != nullptr) view->SetTradeService(pszServiceId, bState);
  // The buckets are cleared after the loop, so the views can still read them while they handle the
  // disconnection.
  if (!bState && m_pBuckets) m_pBuckets->Clear();
}

COrderBucket* CTradeBookWnd::FindOrderBucket(const CString& strId, int nType, const std::vector<CString>& parts) const {
  return m_pBuckets ? m_pBuckets->FindBucket(COrderBucketStore::MakeKey(strId, nType, parts)) : nullptr;
}

BOOL CTradeBookWnd::AddOrderBucket(std::unique_ptr<COrderBucket> bucket) {
  // Without a store, before OnCreate or after OnDestroy, the bucket is freed on return, because
  // the parameter owns it.
  return m_pBuckets ? m_pBuckets->AddBucket(std::move(bucket)) : FALSE;
}

void CTradeBookWnd::GetOrderBuckets(std::vector<COrderBucket*>* pOut, const CString& strKey) const {
  // Cleared here first, so a caller gets an empty list and no stale pointers when there is no
  // store.
  if (pOut != nullptr) pOut->clear();
  if (m_pBuckets) m_pBuckets->GetBuckets(pOut, strKey);
}

LRESULT CTradeBookWnd::OnActivateTab(WPARAM, LPARAM) {
  if (m_pTabs == nullptr) return 1;
  const int sel = m_pTabs->GetCurSel();
  CViewBase* view = GetTabView(sel);
  // A tab whose view could not be made is tried again at each activation, since its slot is still
  // NULL.
  if (view == nullptr && sel >= 0) {
    view = CreateTabView(m_nGroupId, sel);
    // The tab control shows the window its selected tab now holds.
    if (view != nullptr) m_pTabs->Reposition();
  }
  if (view != nullptr) {
    // Sent at every activation, not just after creation, so a view's handler must cope with
    // receiving it repeatedly.
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CGoxLogMgr::WriteLog("CTradeBookWnd", "TAB_CHANGE", m_pTabs->GetItem(sel)->GetCaption());
  }
  return 1;
}

LRESULT CTradeBookWnd::OnFirstTab(WPARAM, LPARAM) {
  if (m_pTabs == nullptr) return 1;
  m_pTabs->SetCurSel(0);
  m_pTabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Cancelled before the tab is activated, so that a request the view starts while it is activated
  // is not cancelled with the old one.
  GetTradeLayoutHost()->CancelPendingRequest();
  return OnActivateTab(0, 0);
}

void CTradeBookWnd::OnTabSelChange(NMHDR*, LRESULT* pResult) {
  // SelectTab calls this handler with null pointers to run the same steps as a click.
  if (pResult != nullptr) *pResult = 0;
  if (m_pTabs == nullptr) return;
  m_pTabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Clicks made on the tabs while the views switch are not taken.
  MSG msg;
  // The filter names only WM_LBUTTONDOWN for the tab control, so other input stays queued.
  while (::PeekMessagePassQuit(&msg, m_pTabs->GetSafeHwnd(), WM_LBUTTONDOWN, WM_LBUTTONDOWN)) {
  }
  GetTradeLayoutHost()->CancelPendingRequest();
  OnActivateTab(0, 0);
}

void CTradeBookWnd::SelectTab(int nIndex) {
  if (m_pTabs == nullptr || nIndex < 0 || nIndex >= m_pTabs->GetItemCount()) return;
  m_pTabs->SetCurSel(nIndex);
  OnTabSelChange(nullptr, nullptr);
}

// ---- CSessionDockBar -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSessionDockBar, CFloatingDialogBar)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSessionDockBar::~CSessionDockBar() {
  if (m_pBook != nullptr && ::IsWindow(m_pBook->GetSafeHwnd())) m_pBook->DestroyWindow();
  delete m_pBook;
}

BOOL CSessionDockBar::IsSessionWindow(const CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return FALSE;
  char name[64] = {};
  if (::GetClassNameA(pWnd->GetSafeHwnd(), name, sizeof name) <= 0) return FALSE;
  // sizeof counts the terminating NUL, hence the - 1: the 13 characters of the prefix are
  // compared, and whatever follows them in the class name is ignored.
  return std::strncmp(name, kSessionClassPrefix, sizeof kSessionClassPrefix - 1) == 0;
}

CSessionDockBar* CSessionDockBar::FromSession(HWND hSession) {
  if (hSession == nullptr || !::IsWindow(hSession)) return nullptr;
  // The permanent lookup does not make a temporary CWnd, so a handle with no lasting object in
  // this thread's map gives NULL.
  auto* session = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hSession));
  return session != nullptr ? dynamic_cast<CSessionDockBar*>(session->GetControlBar(kBarId)) : nullptr;
}

BOOL CSessionDockBar::Create(CFrameWnd* pOwner, UINT nTitleId, UINT nBarId) {
  if (!IsSessionWindow(pOwner)) return FALSE;
  if (!CreateFloating(pOwner, nTitleId, nBarId, kBarStyle, kFloatStyle, 4, 5, 2, 3)) return FALSE;
  // The floating frame's caption names the bar.
  CString title;
  GetWindowText(title);
  if (m_pDockFrame != nullptr) m_pDockFrame->SetWindowText(title);
  auto book = std::make_unique<CTradeBookWnd>();
  if (!book->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdTradeBookWnd)) return FALSE;
  m_pBook = book.release();
  // Its first place: a tenth of the monitor's width and a quarter of its height from the
  // corner of the monitor nearest the owner (of the owner itself without monitor information).
  CRect area;
  pOwner->GetWindowRect(&area);
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  if (HMONITOR mon = ::MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST); mon != nullptr && ::GetMonitorInfoA(mon, &mi))
    area = mi.rcMonitor;
  if (m_pDockFrame != nullptr)
    m_pDockFrame->SetWindowPos(nullptr, area.left + area.Width() / 10, area.top + area.Height() / 4, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
  pOwner->ShowControlBar(this, FALSE, FALSE);
  return TRUE;
}

void CSessionDockBar::LayoutChildren(int cx, int cy) {
  if (m_pBook == nullptr || m_pBook->GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0) return;
  m_pBook->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
}

BOOL CSessionDockBar::ReloadTradeBook() {
  if (m_pBook == nullptr || m_pBook->GetSafeHwnd() == nullptr) return FALSE;
  CString service;
  if (CDealMgr* deal = DealMgr()) service = deal->GetActServiceTSID();
  const CString xml = GetTradeLayoutHost()->GetTradeBookXML(service);
  CViewGroupLayoutMap* map = GetViewGroupLayoutMap();
  // With no book for the service the function returns before LoadBook, so the tabs shown until now
  // stay.
  if (!map->LoadGroupFromXml(xml, kTradeBookGroup) || map->FindGroup(kTradeBookGroup) == nullptr) {
    CGoxLogMgr::WriteLog("CSessionDockBar", "NO_BOOK", service);
    return FALSE;
  }
  if (!m_pBook->LoadBook(kTradeBookGroup)) return FALSE;
  // The views are new: they hear the service's state at the next notice, whatever it was.
  m_nTradeServiceOn = -1;
  // SendMessage returns only after the first tab has been activated, so the attempt to make its
  // view is over when this function returns.
  m_pBook->SendMessage(kMsgTradeBookFirstTab, 0, 0);
  return TRUE;
}

void CSessionDockBar::SetTradeService(BOOL bOn, LPCSTR pszServiceId) {
  // Any nonzero bOn becomes 1, so TRUE followed by another nonzero value is not taken for a
  // change.
  const int on = bOn ? 1 : 0;
  const CString service = pszServiceId != nullptr ? pszServiceId : "";
  // The id counts too: connected to one service and then connected to another is passed on,
  // although the state stays 1.
  if (m_nTradeServiceOn != -1 && on == m_nTradeServiceOn && service == m_strService) return;
  // Recorded before the views are told, so a nested call with the same values returns at once.
  m_nTradeServiceOn = on;
  m_strService = service;
  if (m_pBook != nullptr && m_pBook->GetSafeHwnd() != nullptr) m_pBook->NotifyViews(bOn, pszServiceId);
}

void CSessionDockBar::ShowBar(BOOL bShow) {
  CFrameWnd* owner = GetDockingFrame();
  if (owner == nullptr) owner = dynamic_cast<CFrameWnd*>(GetOwner());
  if (owner == nullptr) return;
  owner->ShowControlBar(this, bShow, FALSE);
  if (!bShow) return;
  // The layout is recalculated before the client area is measured, so the book gets the size the
  // bar has once shown.
  owner->RecalcLayout();
  CRect client;
  GetClientRect(&client);
  LayoutChildren(client.Width(), client.Height());
  if (m_pDockFrame != nullptr && m_pDockFrame->GetSafeHwnd()) m_pDockFrame->SetActiveWindow();
}

BOOL CSessionDockBar::IsBarShown() const {
  // Both the bar and its floating frame must be visible; the handle test comes first because the
  // bar may not have been created.
  return m_hWnd != nullptr && IsWindowVisible() && m_pDockFrame != nullptr && m_pDockFrame->IsWindowVisible();
}

// The book goes with the bar.
void CSessionDockBar::OnDestroy() {
  if (m_pBook != nullptr && ::IsWindow(m_pBook->GetSafeHwnd())) m_pBook->DestroyWindow();
  delete m_pBook;
  // NULL keeps the destructor from deleting the book twice and makes LayoutChildren and
  // SetTradeService skip it from here on.
  m_pBook = nullptr;
  CFloatingDialogBar::OnDestroy();
}

// ---- CTradeBookDlg ------------------------------------------------------------------------------

namespace {

// Run from the dialog's constructor, so the template exists before Create asks for it. The flag
// limits registration to once per process, and it has no lock because all this runs on the UI
// thread.
void RegisterTradeBookTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 420, 260, ACP("交易簿"),
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeBookDlg::IDD), t);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTradeBookDlg, CXTResizeDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CTradeBookDlg::CTradeBookDlg() : CXTResizeDialog(IDD, nullptr, 0) { RegisterTradeBookTemplate(); }

CTradeBookDlg::~CTradeBookDlg() {
  if (m_pBook != nullptr && ::IsWindow(m_pBook->GetSafeHwnd())) m_pBook->DestroyWindow();
  delete m_pBook;
}

BOOL CTradeBookDlg::CreateUnder(CWnd* pOwner) { return Create(IDD, pOwner); }

BOOL CTradeBookDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  CString title;
  if (title.LoadString(kIdsTradeBookTitle) && !title.IsEmpty()) SetWindowText(title);
  auto book = std::make_unique<CTradeBookWnd>();
  // TRUE only leaves the initial focus to the dialog manager; it does not report success. The
  // dialog then lives on with m_pBook NULL, which the other methods test for.
  if (!book->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdTradeBookWnd)) return TRUE;
  m_pBook = book.release();
  // The active service's book, on its first tab; none (no service, or one without a book)
  // leaves the book empty.
  ResetLayout();
  CRect rc;
  GetClientRect(&rc);
  // Any WM_SIZE that came before m_pBook was set did not reach the book, so it gets its first size
  // here.
  m_pBook->MoveWindow(rc);
  return TRUE;
}

void CTradeBookDlg::OnSize(UINT nType, int cx, int cy) {
  CXTResizeDialog::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  if (m_pBook != nullptr && m_pBook->GetSafeHwnd() != nullptr)
    m_pBook->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

// The book goes with the window, so a dialog made again builds a book of its own.
void CTradeBookDlg::OnDestroy() {
  if (m_pBook != nullptr && ::IsWindow(m_pBook->GetSafeHwnd())) m_pBook->DestroyWindow();
  delete m_pBook;
  // Closing the dialog only hides it and keeps the book; this runs when the window itself is
  // destroyed.
  m_pBook = nullptr;
  CXTResizeDialog::OnDestroy();
}

BOOL CTradeBookDlg::ResetLayout() {
  if (m_pBook == nullptr || m_pBook->GetSafeHwnd() == nullptr) return FALSE;
  CString service;
  if (CDealMgr* deal = DealMgr()) service = deal->GetActServiceTSID();
  const CString xml = GetTradeLayoutHost()->GetTradeBookXML(service);
  CViewGroupLayoutMap* map = GetViewGroupLayoutMap();
  // As in the bar, a service without a book leaves the current tabs, and also the state last told
  // to the views, untouched.
  if (!map->LoadGroupFromXml(xml, kTradeBookGroup) || map->FindGroup(kTradeBookGroup) == nullptr) {
    CGoxLogMgr::WriteLog("CTradeBookDlg", "NO_BOOK", service);
    return FALSE;
  }
  if (!m_pBook->LoadBook(kTradeBookGroup)) return FALSE;
  m_strService = service;
  // The views are new: they hear the service's state at the next notice, whatever it was.
  m_nTradeServiceOn = -1;
  m_pBook->SendMessage(kMsgTradeBookFirstTab, 0, 0);
  return TRUE;
}

void CTradeBookDlg::SetTradeService(BOOL bOn, LPCSTR pszServiceId) {
  const int on = bOn ? 1 : 0;
  const CString service = pszServiceId != nullptr ? pszServiceId : "";
  // No separate test for the first call is needed: -1 equals neither 0 nor 1, so the first notice
  // after a reload gets through.
  if (on == m_nTradeServiceOn && service == m_strNotified) return;
  m_nTradeServiceOn = on;
  m_strNotified = service;
  if (m_pBook != nullptr && m_pBook->GetSafeHwnd() != nullptr) m_pBook->NotifyViews(bOn, pszServiceId);
}
