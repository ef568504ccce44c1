/*
 * Keeps trade orders in a list control, with each item's data pointing at a heap order that the
 * view frees. Orders come in through AddOrderItem, which a subclass supplies, and are read back
 * through GetItemOrder. A header click arrives in OnNotify and passes to SortByColumn, which sorts
 * by text or lets RestoreDefaultOrder rebuild the list. OnCreate has to make the list window
 * before SetupList can succeed, and OnDestroy frees the orders while that window still exists.
 */
#include "miratholm/trade/view/CViewTitleListView.h"

#include <algorithm>

#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CListHeaderTheme.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/XTPDrawHelpers.h"

IMPLEMENT_DYNAMIC(CViewTitleListView, CViewTitleBase)

BEGIN_MESSAGE_MAP(CViewTitleListView, CViewTitleBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

CViewTitleListView::CViewTitleListView() = default;

CViewTitleListView::~CViewTitleListView() = default;

// Returning -1 from WM_CREATE makes the window's creation fail, so the view does not come up
// without its list. The list's first rectangle is provisional, as LayoutList fits it on WM_SIZE.
int CViewTitleListView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTitleBase::OnCreate(lpcs) == -1) return -1;
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                     CRect(0, GetTitleHeight(), 200, 200), this, kTradeListId))
    return -1;
  m_list.SetAutoSort(FALSE);  // the view sorts in its three steps
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_list.SetFont(font, FALSE);
  return 0;
}

void CViewTitleListView::PaintBackground(CDC* pDC, const CRect& rc) {
  CXTPDrawHelpers::GradientFill(pDC, rc, GetColor(6), GetColor(4), FALSE);
}

// A parent gets WM_DESTROY before its child windows are destroyed, so the list can still be read
// here. Once the list has no handle, ClearList returns without freeing anything.
void CViewTitleListView::OnDestroy() {
  ClearList();
  CViewTitleBase::OnDestroy();
}

void CViewTitleListView::OnSize(UINT nType, int cx, int cy) {
  CViewTitleBase::OnSize(nType, cx, cy);
  LayoutList(cx, cy);
}

BOOL CViewTitleListView::SetupList(const ListColumn* pColumns, int nCount) {
  if (m_list.GetSafeHwnd() == nullptr) return FALSE;
  m_list.ModifyStyle(LVS_OWNERDRAWFIXED, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  m_list.SubclassHeader(FALSE);
  if (CXTHeaderCtrl* header = m_list.GetFlatHeaderCtrl()) header->SetTheme(new CListHeaderTheme);
  // Each column goes in after those the header already has, so a second call appends and does not
  // replace. A width below 10 is raised to 10.
  for (int i = 0; pColumns != nullptr && i < nCount; ++i)
    m_list.InsertColumn(m_list.GetHeaderCtrl() != nullptr ? m_list.GetHeaderCtrl()->GetItemCount() : i,
                        TradeString(pColumns[i].nCaption), pColumns[i].nAlign == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT,
                        std::max(10, pColumns[i].nWidth));
  return TRUE;
}

void CViewTitleListView::LayoutList(int cx, int cy) {
  if (m_list.GetSafeHwnd() == nullptr) return;
  CRect rc;
  m_list.GetWindowRect(&rc);
  ScreenToClient(&rc);
  const int top = GetTitleHeight();
  // With cy 300, a title of 24 and a footer of 20 the list is 256 high. A view too short for both
  // gets height 0, not a negative one.
  m_list.MoveWindow(0, top, cx, std::max(0, cy - top - GetFooterWndHeight()));
}

COrder* CViewTitleListView::GetItemOrder(int nItem) const {
  if (m_list.GetSafeHwnd() == nullptr || nItem < 0 || nItem >= m_list.GetItemCount()) return nullptr;
  return reinterpret_cast<COrder*>(m_list.GetItemData(nItem));
}

void CViewTitleListView::ClearList() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    COrder* order = GetItemOrder(i);
    if (order == nullptr) continue;
    // The pool key is released first because its symbol is read from the order, which is deleted
    // below.
    if (m_bPooledKeys && StockMgr() != nullptr) StockMgr()->DelPoolStockKey(order->ProdID);
    // Zeroed before the delete, so GetItemOrder cannot hand out a freed order while the item is
    // still in the list.
    m_list.SetItemData(i, 0);
    delete order;
  }
  m_list.DeleteAllItems();
  // The list is empty by now, so nothing is added back; the call resets the stored sort and the
  // header's arrow.
  SortByColumn(-1, TRUE);
}

// Moves the order pointers into a vector, sorts them and adds them back through AddOrderItem, so
// the subclass fills the texts anew. The orders are not copied, but item indexes change.
BOOL CViewTitleListView::RestoreDefaultOrder() {
  if (m_list.GetSafeHwnd() == nullptr) return FALSE;
  std::vector<COrder*> orders;
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (COrder* order = GetItemOrder(i)) orders.push_back(order);
  // Equal positions keep the order they are in.
  std::stable_sort(orders.begin(), orders.end(), [](const COrder* a, const COrder* b) { return a->RowIndex < b->RowIndex; });
  for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetItemData(i, 0);
  m_list.DeleteAllItems();
  for (COrder* order : orders)
    if (!AddOrderItem(order)) delete order;  // a list that cannot take it back must not leak it
  return TRUE;
}

void CViewTitleListView::SortByColumn(int nColumn, BOOL bAscending) {
  if (m_list.GetSafeHwnd() == nullptr) return;
  // Set ahead of the -1 branch, so both paths leave column, direction and header arrow in
  // agreement.
  m_nSortColumn = nColumn;
  m_bSortAscending = bAscending;
  m_list.SetSortImage(nColumn, bAscending);
  if (nColumn == -1) {
    RestoreDefaultOrder();
    return;
  }
  CXTSortClass sorter(&m_list, nColumn);
  sorter.Sort(bAscending, xtSortString);
}

BOOL CViewTitleListView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kTradeListId) {
    if (hdr->code == LVN_COLUMNCLICK) {
      const int column = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
      // After the third step m_nSortColumn is -1, which no clicked column equals, so the next
      // click counts as one on another column.
      if (column != m_nSortColumn) {
        // Another column takes the direction the header shows now, so a descending look carries over.
        BOOL held = TRUE;
        if (const CXTHeaderCtrl* header = m_list.GetFlatHeaderCtrl()) header->GetSortedCol(&held);
        SortByColumn(column, held);
      } else if (m_bSortAscending) SortByColumn(column, FALSE);
      else SortByColumn(-1, TRUE);
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
    if (hdr->code == LVN_ITEMCHANGING) {
      // A result of 0 lets the item change go ahead; the base class does not see the notification.
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
  }
  return CViewTitleBase::OnNotify(wParam, lParam, pResult);
}

LRESULT CViewTitleListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (mis != nullptr) {
      CClientDC dc(this);
      static const CString wide = ACP("國");
      // Twelve tenths of the text height in whole pixels: a height of 16 gives 192 / 10 = 19.
      mis->itemHeight = static_cast<UINT>(dc.GetTextExtent(wide).cy * 12 / 10);
    }
    return 1;
  }
  return CViewTitleBase::WindowProc(message, wParam, lParam);
}

void CViewTitleListView::AutoSizeListColumnsToText(CListCtrl* pList) {
  if (pList == nullptr || pList->GetSafeHwnd() == nullptr || pList->GetHeaderCtrl() == nullptr) return;
  CClientDC dc(pList);
  // Widths depend on the font, so the list's own one is selected for measuring. The old font goes
  // back before the DC is released.
  CFont* old = dc.SelectObject(pList->GetFont());
  const int columns = pList->GetHeaderCtrl()->GetItemCount();
  for (int c = 0; c < columns; ++c) {
    char caption[256] = "";
    LVCOLUMN col{};
    col.mask = LVCF_TEXT;
    col.pszText = caption;
    col.cchTextMax = sizeof caption;
    if (!pList->GetColumn(c, &col) || caption[0] == 0) continue;
    int width = dc.GetTextExtent(caption).cx;
    for (int i = 0; i < pList->GetItemCount(); ++i) width = std::max<int>(width, dc.GetTextExtent(pList->GetItemText(i, c)).cx);
    pList->SetColumnWidth(c, width + 12);
  }
  dc.SelectObject(old);
}
