/*
 * Gives trade views their shared window behaviour: a footer strip, buffered painting, a layout
 * chain, check-all clicks on a grid header, and messages that move the user or an order to another
 * tab. The footer's height feeds both painting and layout, and counts as 0 until the footer window
 * exists, so loading a footer ends with a size message that lets the parts rearrange. Jumps and
 * sent orders travel as posted messages, so they take effect after the calling method has
 * returned. Near the end, views are made from runtime classes and attached as tabs of a container.
 */
#include "miratholm/trade/CViewBase.h"

#include <algorithm>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/style/PaintHost.h"

#include "platform/mfc/AfxWinDefs.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPTabControl.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/XTPDrawHelpers.h"

// Needed for CreateObject in NewOwnedTradeView, which makes views from their runtime class alone.
IMPLEMENT_DYNCREATE(CViewBase, CView)
IMPLEMENT_DYNCREATE(CViewTabContainer, CViewBase)

BEGIN_MESSAGE_MAP(CViewBase, CView)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
ON_MESSAGE(kMsgViewShownAgain, OnViewShownMsg)
ON_WM_SIZE()
END_MESSAGE_MAP()

CViewBase::CViewBase() = default;

CViewBase::~CViewBase() {
  // The window goes while the control object is still whole; the unique_ptr deletes the object
  // only after this body.
  if (m_pFooter && m_pFooter->GetSafeHwnd() != nullptr) m_pFooter->DestroyWindow();
}

int CViewBase::GetFooterWndHeight() const {
  return m_pFooter && m_pFooter->GetSafeHwnd() != nullptr ? m_nFooterHeight : 0;
}

BOOL CViewBase::LoadFooter(DWORD dwFooterId) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || dwFooterId == 0 || GetSafeHwnd() == nullptr) return FALSE;
  CString url, html;
  // Either a page address or HTML text is enough; when both come, the address wins below.
  if (!deal->GetFooter(deal->GetActServiceTSID(), static_cast<int>(dwFooterId), url, html) || (url.IsEmpty() && html.IsEmpty()))
    return FALSE;
  const int height = deal->GetFooterHeight(static_cast<int>(dwFooterId));
  if (height <= 0) return FALSE;
  m_nFooterHeight = height;
  if (!m_pFooter) m_pFooter = std::make_unique<CGoxHtmlCtrl>();
  // An existing footer window is kept and only gets the new height and content. A new one starts
  // with zero width and is put in place by the size message below.
  if (m_pFooter->GetSafeHwnd() == nullptr &&
      !m_pFooter->Create(CRect(0, 0, 0, height), this, kFooterWndId, 0, 0, WS_VISIBLE | WS_CLIPCHILDREN)) {
    m_pFooter.reset();
    return FALSE;
  }
  const BOOL shown = !url.IsEmpty() ? m_pFooter->Navigate(url) : m_pFooter->SetHtml(html);
  // The view's parts make room for the strip.
  CRect rc;
  GetClientRect(&rc);
  // The client size has not changed, so Windows would send no WM_SIZE by itself. SendMessage runs
  // the size handlers before this returns, and they now see the new footer height. The result
  // tells only whether the content was taken: the strip stays even when it is FALSE.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
  return shown;
}

void CViewBase::PlaceFooter() {
  if (!m_pFooter || m_pFooter->GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  // In a client area 600 high, a 40 high footer runs from 560 to 600 over the full width.
  m_pFooter->MoveWindow(0, rc.bottom - m_nFooterHeight, rc.Width(), m_nFooterHeight);
}

void CViewBase::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  PlaceFooter();
}

BOOL CViewBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The view's own handlers come first, so the desktop's document gets only what they left.
  // Command-state updates take this same path, told apart by nCode.
  if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  ITradeViewHost* host = GetViewHost();
  return host != nullptr && host->RouteDocumentCommand(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CViewBase::PreCreateWindow(CREATESTRUCT& cs) {
  // The window starts hidden, whatever style the caller passed, and must be shown explicitly.
  // WS_CLIPCHILDREN keeps the background painted in OnPaint off the child windows.
  cs.style &= ~WS_VISIBLE;
  cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  return CWnd::PreCreateWindow(cs);
}

LRESULT CViewBase::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CViewBase::OnInitialUpdate() {
  ++m_nInitialUpdates;
  m_bInitialised = true;
  // This can run many times for one view. A footer is loaded only while it has no window, so a
  // load that failed before is tried again here.
  if (m_dwFooterId != 0 && (!m_pFooter || m_pFooter->GetSafeHwnd() == nullptr)) LoadFooter(m_dwFooterId);
  PlaceFooter();
}

void CViewBase::ShowActiveService() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return;
  const CString tsid = deal->GetActServiceTSID();
  int state = 0;
  if (ITSObject* ts = deal->GetTSObject(tsid)) {
    ts->GetState(&state);
    ts->Release();
  }
  // Only states 2 and 3 count as connected. Without a service object the state stays 0, and the
  // view is still told the service id, with FALSE.
  SetTradeService(tsid, state == 2 || state == 3);
}

void CViewBase::OnPaint() {
  // The paint DC must be made before the early return: it validates the update region, and without
  // it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  ExcludeFooter(rc);
  if (rc.IsRectEmpty()) return;
  CXTPBufferDC buffer(dc.GetSafeHdc(), rc);
  PaintBackground(&buffer, rc);
}

void CViewBase::PaintBackground(CDC* pDC, const CRect& rc) { pDC->FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW)); }

CWnd* CViewBase::GetOwnerActiveTabWnd() const {
  ITradeViewHost* host = GetViewHost();
  return host != nullptr ? host->GetActiveTabWindow() : nullptr;
}

BOOL CViewBase::SwitchOwnerTab(int nKind, int nTab, int nParam) {
  ITradeViewHost* host = GetViewHost();
  CWnd* owner = GetOwnerWnd();
  if (host == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr) return FALSE;
  const int shown = host->GetServiceKind();
  // Kind 5 leads to group 11 and kind 7 to group 5; any other non-zero kind gives the shown group
  // and so takes the in-place branch.
  const int target = nKind == 0 ? 0 : nKind == 5 ? 11 : nKind == 7 ? 5 : shown;
  // Stored before posting, because the tab is entered only when the message is handled. A TRUE
  // result from either post means queued, not yet switched.
  host->SetTabEnterParam(nParam);
  if (target == shown) {
    if (host->GetSelectedTabIndex() == nTab) return TRUE;
    return ::PostMessageA(owner->GetSafeHwnd(), kMsgSelectOwnerTab, 0, nTab);
  }
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
  return ::PostMessageA(frame->GetSafeHwnd(), kMsgSwitchTradeGroup, 500 + target, nTab);
}

int CViewBase::TransformTradeType(int nType) { return static_cast<int>(COrderUtil::Transform(nType)); }

BOOL CViewBase::PostOrderSent(const COrder& order) const {
  ITradeViewHost* host = GetViewHost();
  if (host == nullptr || m_hWnd == nullptr) return FALSE;
  // Bit 1 of the flags marks an order whose follow-up is the desktop's second place.
  return PostOrderToPlace(host->GetAfterOrderPlace((order.Flags & 0x2u) != 0), order);
}

BOOL CViewBase::PostOrderToOrderView(const COrder& order) const {
  ITradeViewHost* host = GetViewHost();
  if (host == nullptr || m_hWnd == nullptr) return FALSE;
  return PostOrderToPlace(host->GetOrderViewPlace(), order);
}

BOOL CViewBase::PostOrderToPlace(POINT place, const COrder& order) const {
  // Group commands start at 500, so a host's "nowhere" place of (-1, -1) stops here.
  if (place.x < 500 || place.y < 0) return FALSE;
  // The program's main frame holding the view, which deletes the copy.
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(const_cast<CViewBase*>(this));
  if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
  // The message is handled after the caller's order may be gone, so it carries a heap copy. Once
  // posted, the copy belongs to the frame; if posting fails, it is deleted here.
  auto* copy = new COrder(order);
  // A place of (511, 3) is sent as group 11 in the low word and tab 3 in the high word.
  if (::PostMessageA(frame->GetSafeHwnd(), kMsgOrderSent, MAKEWPARAM(place.x - 500, place.y), reinterpret_cast<LPARAM>(copy))) return TRUE;
  delete copy;
  return FALSE;
}

// The fill window's present top is the dividing line, held inside the client area. Without a fill
// window both the top part and the rest are the whole rectangle. The steps must keep their order:
// each returns what it left over, and the fill window takes the remainder.
void CViewBase::RecalcLayout(CRect rcClient, CWnd* pFill, CListCtrl* pList, int nListWidth, CWnd* pBar, int nMaxRows) {
  if (rcClient.IsRectEmpty()) return;
  CRect top = rcClient, rest = rcClient;
  if (pFill != nullptr && ::IsWindow(pFill->GetSafeHwnd())) {
    CRect fill;
    pFill->GetWindowRect(&fill);
    ScreenToClient(&fill);
    top.bottom = std::clamp(fill.top, rcClient.top, rcClient.bottom);
    rest.top = top.bottom;
  }
  LayoutTop(top);
  rest = LayoutBottomBar(rest, pBar);
  rest = LayoutList(rest, pList, nListWidth, nMaxRows);
  LayoutFill(rest, pFill);
}

CRect CViewBase::LayoutBottomBar(CRect rc, CWnd* pBar) {
  if (pBar == nullptr || !::IsWindow(pBar->GetSafeHwnd())) return rc;
  const int h = std::min(GetFooterWndHeight(), rc.Height());
  // The bar gets exactly the footer's height, so without a footer window it shrinks to nothing and
  // takes no room.
  pBar->MoveWindow(rc.left, rc.bottom - h, rc.Width(), h);
  rc.bottom -= h;
  if (rc.IsRectEmpty()) rc.SetRectEmpty();
  return rc;
}

CRect CViewBase::LayoutList(CRect rc, CListCtrl* pList, int nListWidth, int nMaxRows) {
  if (pList == nullptr || !::IsWindow(pList->GetSafeHwnd())) return rc;
  const int items = pList->GetItemCount();
  const int count = std::min(items, nMaxRows);
  // An empty list, or a row limit of 0, hides the list and leaves its room to the fill window.
  if (count <= 0) {
    pList->ShowWindow(SW_HIDE);
    return rc;
  }
  CRect item(0, 0, 0, 0);
  pList->GetItemRect(0, &item, LVIR_BOUNDS);
  int header = 0;
  if (CHeaderCtrl* h = pList->GetHeaderCtrl()) {
    CRect hr;
    h->GetWindowRect(&hr);
    header = hr.Height();
  }
  const BOOL all = count >= items;
  const int width = rc.Width();
  // Room for a horizontal scroll bar is added when the columns do not fit. If rows are cut off,
  // the vertical bar also takes width: with columns 500 wide and a 17 wide bar, a width of 510
  // suffices when all rows show, but not otherwise, as 510 is below 517.
  const int scroll = (all && width < nListWidth) || (!all && width < nListWidth + ::GetSystemMetrics(SM_CXVSCROLL))
                         ? ::GetSystemMetrics(SM_CYHSCROLL)
                         : 0;
  // With a bottom of 560, a header of 20, five rows of 17 and no scroll bar, the top is 560 - 20 -
  // 18 * 5 - 1 = 449. It never rises above the given rectangle, so a long list is cut short
  // instead.
  const int top = std::max<int>(rc.top, rc.bottom - header - (item.Height() + 1) * count - scroll - 1);
  pList->MoveWindow(rc.left, top, width, rc.bottom - top);
  pList->ShowWindow(SW_SHOW);
  rc.bottom = top;
  return rc;
}

CRect CViewBase::LayoutFill(CRect rc, CWnd* pFill) {
  if (pFill == nullptr || !::IsWindow(pFill->GetSafeHwnd())) return rc;
  CRect fill;
  pFill->GetWindowRect(&fill);
  ScreenToClient(&fill);
  // The window keeps its own top and only its bottom follows the rectangle; the height stops at 0
  // when the list or bar reaches above that top.
  pFill->MoveWindow(rc.left, fill.top, rc.Width(), std::max<int>(0, rc.bottom - fill.top));
  return CRect(0, 0, 0, 0);
}

namespace {

CXTPReportColumn* HeaderColumnAt(CXTPReportControl* grid, CPoint pt) {
  if (grid == nullptr || grid->GetReportHeader() == nullptr) return nullptr;
  return grid->GetReportHeader()->HitTest(pt);
}

}  // namespace

BOOL CViewBase::ToggleCheckAllOnHeaderClick(CXTPReportControl* pGrid, CPoint ptClient) {
  CXTPReportColumn* col = HeaderColumnAt(pGrid, ptClient);
  const int check = GetCheckColumnIndex();
  // Compares the column's item index, not its place on screen, so the check column is still found
  // after columns are moved.
  if (col == nullptr || check < 0 || col->GetItemIndex() != check) return FALSE;
  m_bCheckAll = !m_bCheckAll;
  CXTPReportRecords* records = pGrid->GetRecords();
  BOOL changed = FALSE;
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    CXTPReportRecord* rec = records->GetAt(i);
    CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(check) : nullptr;
    // Rows that are read-only, have no checkbox or already match are skipped, and the grid is
    // redrawn only if some check changed. TRUE at the end means the click hit the check column,
    // even if no row changed.
    if (item == nullptr || !item->IsEditable() || !item->GetHasCheckbox() || item->IsChecked() == (BOOL)m_bCheckAll) continue;
    item->SetChecked(m_bCheckAll);
    changed = TRUE;
  }
  if (changed) pGrid->RedrawControl();
  return TRUE;
}

BOOL CViewBase::CheckAllOnHeaderClick(CXTPReportControl* pGrid, CPoint ptClient) {
  CXTPReportColumn* col = HeaderColumnAt(pGrid, ptClient);
  const int check = GetCheckColumnIndex();
  if (col == nullptr || check < 0 || col->GetItemIndex() != check) return FALSE;
  const bool was = m_bCheckAll;
  // The flag flips before the handlers run, so an override that asks IsCheckAll sees the new
  // state.
  m_bCheckAll = !m_bCheckAll;
  if (was) UncheckAll();
  else CheckAll();
  return TRUE;
}

CViewBase* NewOwnedTradeView(CRuntimeClass* pClass, CWnd* pOwner, DWORD dwFooterId, BOOL bShowTitle) {
  if (pClass == nullptr) return nullptr;
  CObject* obj = pClass->CreateObject();
  auto* view = dynamic_cast<CViewBase*>(obj);
  if (view == nullptr) {
    // The class made some other object, or none; deleting a null pointer does nothing.
    delete obj;
    return nullptr;
  }
  view->SetOwner(pOwner);
  view->SetFooterId(dwFooterId);
  view->SetShowTitle(bShowTitle);
  return view;
}

CViewBase* CViewTabContainer::AddSubView(CRuntimeClass* pClass, const CString& strCaption, int nIconIndex,
                                         DWORD dwViewData, DWORD dwFooterId, BOOL bShowTitle) {
  if (pClass == nullptr || !m_pTabs || !::IsWindow(m_pTabs->m_hWnd)) return nullptr;
  CViewBase* view = NewOwnedTradeView(pClass, this, dwFooterId, bShowTitle);
  if (view == nullptr) return nullptr;
  const int count = m_pTabs->GetItemCount();
  if (!view->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), m_pTabs.get(), static_cast<UINT>(0xE900 + count))) {
    // The plain delete relies on the empty PostNcDestroy override: the view does not delete itself
    // when its window goes.
    delete view;
    return nullptr;
  }
  view->SetTradeType(dwViewData);
  // The tab stands for an entry of its own, so the container's tab choice finds the view made.
  Entry entry;
  entry.nNumber = 0;
  // One above the highest number in use: 0, 2 and 5 give 6, and an empty list gives 0. Gaps are
  // not filled, so numbers need not equal tab positions.
  for (const Entry& e : m_entries) entry.nNumber = std::max(entry.nNumber, e.nNumber + 1);
  entry.strClass = pClass->m_lpszClassName;
  entry.strCaption = strCaption;
  entry.dwFooter = dwFooterId;
  entry.dwViewData = dwViewData;
  entry.nNoTitle = bShowTitle ? 0 : 1;
  entry.nIconIndex = nIconIndex;
  entry.pView = view;
  // The entry is stored before the tab is inserted, so a selection change during the insertion can
  // already find it.
  m_entries.push_back(entry);
  m_pTabs->InsertItem(count, strCaption, view->m_hWnd, nIconIndex);
  return view;
}

CString CViewBase::GetTradeTypeText(CString* pOut, int nTradeType) {
  UINT id = 0;
  // Kind 3 loads text 37148 and kind 9 loads 37199. An unknown kind such as 11 or -1 keeps id 0,
  // and its empty text also overwrites *pOut.
  if (nTradeType == 0) id = 62067;
  else if (nTradeType >= 1 && nTradeType <= 7) id = 37146 + static_cast<UINT>(nTradeType - 1);
  else if (nTradeType >= 8 && nTradeType <= 10) id = 37198 + static_cast<UINT>(nTradeType - 8);
  CString text;
  if (id != 0) text.LoadString(id);
  if (pOut != nullptr) *pOut = text;
  return text;
}
