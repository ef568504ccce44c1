/*
 * Turns method calls on a list view into LVM_ messages and casts the replies back to the declared
 * types. Calls with loose arguments fill a zeroed LVITEMA or LVCOLUMNA and set mask bits, so that
 * the control reads just the fields that were meant. No item data is cached here, so the window
 * must exist before these calls are of use. In the other direction, OnChildNotify receives the
 * WM_DRAWITEM reflected by the parent and passes it to DrawItem.
 */
#include "platform/mfc/CListCtrl.h"

#include "platform/mfc/CImageList.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CListCtrl, CWnd)

namespace {
// Goes straight to the ANSI entry point, matching the A-suffixed messages and structures used
// below.
LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(h, msg, wp, lp); }
// Turns a pointer of any type, const or not, into a message argument; the control sees the
// caller's own structure, not a copy.
template <class P>
LPARAM L(P p) {
  return reinterpret_cast<LPARAM>(p);
}
}  // namespace

// The window is destroyed here, while the object is still a CListCtrl, so virtual calls made
// during the teardown still reach this class's overrides. In the base destructor they would
// resolve to CWnd's. Overrides of a further derived class are already gone by this point.
CListCtrl::~CListCtrl() { DestroyWindow(); }

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<int>(Send(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), L(pColumn)));
}
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNA c = {};
  c.mask = LVCF_TEXT | LVCF_FMT;
  c.pszText = const_cast<LPSTR>(lpszColumnHeading);
  c.fmt = nFormat;
  // -1 stands for "not given": the mask bit stays clear and the control chooses. A width of 0 is
  // therefore a real request, for a column with no visible width.
  if (nWidth != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = nWidth;
  }
  if (nSubItem != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &c);
}
BOOL CListCtrl::DeleteColumn(int nCol) { return static_cast<BOOL>(Send(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
  return static_cast<BOOL>(Send(m_hWnd, LVM_GETCOLUMNA, static_cast<WPARAM>(nCol), L(pColumn)));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETCOLUMNA, static_cast<WPARAM>(nCol), L(pColumn)));
}
int CListCtrl::GetColumnWidth(int nCol) const { return static_cast<int>(Send(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  // Only the low 16 bits of cx travel, so a special width such as -1 arrives as 0xFFFF in the low
  // word.
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND h = reinterpret_cast<HWND>(Send(m_hWnd, LVM_GETHEADER));
  return h ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(h)) : nullptr;
}

int CListCtrl::GetItemCount() const { return static_cast<int>(Send(m_hWnd, LVM_GETITEMCOUNT)); }
void CListCtrl::SetItemCount(int nItems) { Send(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems)); }
// The same message as SetItemCount, plus flags that matter for LVS_OWNERDATA lists, where they
// limit repainting and scrolling when the count changes.
BOOL CListCtrl::SetItemCountEx(int iCount, DWORD dwFlags) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(iCount), static_cast<LPARAM>(dwFlags)));
}
int CListCtrl::InsertItem(const LVITEM* pItem) { return static_cast<int>(Send(m_hWnd, LVM_INSERTITEMA, 0, L(pItem))); }
// Names only the text in the mask, so the zeros passed for state, image and item data are ignored
// rather than stored.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
// iSubItem stays 0 because a new row is always created through its first column; the other columns
// are filled afterwards with SetItem or SetItemText. The return value is the index actually given,
// or -1, and in a sorted list it may differ from nItem.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
  LVITEMA it = {};
  it.mask = nMask;
  it.iItem = nItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.state = nState;
  it.stateMask = nStateMask;
  it.iImage = nImage;
  it.lParam = lParam;
  return InsertItem(&it);
}
BOOL CListCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(Send(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(Send(m_hWnd, LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return static_cast<BOOL>(Send(m_hWnd, LVM_GETITEMA, 0, L(pItem))); }
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMA, 0, L(pItem))); }
// Unlike InsertItem this can address any column through nSubItem, but item state and item data
// belong to the whole row, so those go with sub-item 0.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  LVITEMA it = {};
  it.mask = nMask;
  it.iItem = nItem;
  it.iSubItem = nSubItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.iImage = nImage;
  it.state = nState;
  it.stateMask = nStateMask;
  it.lParam = lParam;
  return SetItem(&it);
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // Grows the buffer until the text fits, so long texts come back whole.
  for (int cch = 256;; cch *= 4) {
    std::string buf(static_cast<size_t>(cch), '\0');
    // n counts the characters copied, without the terminator.
    int n = GetItemText(nItem, nSubItem, buf.data(), cch);
    // A result of cch - 1 may be a cut-off text, so it counts as not fitting: 255 characters in
    // the 256 buffer cause a second try with 1024. The limit of 1 << 20, reached on the seventh
    // try, ends the loop and returns whatever was read by then.
    if (n < cch - 1 || cch >= (1 << 20)) return CString(buf.c_str());
  }
}
// The row goes in wParam and the message implies text, so neither iItem nor mask is filled in.
// nLen includes the terminator.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  LVITEMA it = {};
  it.iSubItem = nSubItem;
  it.pszText = lpszText;
  it.cchTextMax = nLen;
  return static_cast<int>(Send(m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), L(&it)));
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEMA it = {};
  it.iSubItem = nSubItem;
  it.pszText = const_cast<LPSTR>(lpszText);
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), L(&it)));
}
// Returns 0 both for a failed read and for an item whose data is 0; callers that must tell them
// apart should use GetItem.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMA it = {};
  it.mask = LVIF_PARAM;
  it.iItem = nItem;
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(Send(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}
// nMask picks the bits to change and nState gives their new values: nState 0 with nMask
// LVIS_SELECTED deselects and leaves focus and check box alone. An nItem of -1 applies the change
// to all items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEMA it = {};
  it.state = nState;
  it.stateMask = nMask;
  return SetItemState(nItem, &it);
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), L(pItem)));
}
// Checked is state image 2; an item without a check box (no state image) reads as unchecked
// rather than as the -1 a plain subtraction would give.
BOOL CListCtrl::GetCheck(int nItem) const { return (GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2; }
// The state image index sits in bits 12 to 15, so checked is 2 << 12 = 0x2000 and unchecked 1 <<
// 12 = 0x1000. GetCheck shifts the same bits back down.
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
  return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// The search excludes nItem itself, so -1 is needed to include item 0; -1 is also the answer when
// nothing matches.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  return static_cast<int>(Send(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Send(m_hWnd, LVM_GETSELECTEDCOUNT)); }
// Positions are the item index plus one, so that NULL ends the walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  // No selection gives -1, which becomes position 0, that is NULL.
  int i = GetNextItem(-1, LVNI_SELECTED);
  return reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 1));
}
// Returns the item pos stands for and moves pos to the next selected one. With items 0 and 3
// selected, pos starts at 1; the first call returns 0 and leaves 4, the second returns 3 and
// leaves NULL. The next index is fixed before the caller acts, so deleting the returned row shifts
// later rows and leaves pos one too high. These positions are numbers, not CList nodes.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int i = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
  return i;
}
int CListCtrl::GetSelectionMark() const { return static_cast<int>(Send(m_hWnd, LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) { return static_cast<int>(Send(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex)); }
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
  return static_cast<int>(Send(m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(nStart), L(pFindInfo)));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  if (!lpRect) return FALSE;
  // The message reads the wanted part (LVIR_ code) from left and then overwrites the structure
  // with the rectangle, so this must be set before sending.
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(Send(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), L(lpRect)));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  RECT r = {};
  // top carries the column and left the wanted area on the way in; both are replaced by
  // coordinates in the reply. The local copy keeps these inputs out of ref, which changes only on
  // success.
  r.top = iSubItem;
  r.left = nArea;
  BOOL ok = static_cast<BOOL>(Send(m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), L(&r)));
  if (ok) ref = r;
  return ok;
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
  return static_cast<int>(Send(m_hWnd, LVM_HITTEST, 0, L(pHitTestInfo)));
}
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO ht = {};
  ht.pt = pt;
  int i = HitTest(&ht);
  // Copied on a miss too, when the index is -1, since the flags then tell where the point fell.
  if (pFlags) *pFlags = ht.flags;
  return i;
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return static_cast<int>(Send(m_hWnd, LVM_SUBITEMHITTEST, 0, L(pInfo))); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}
BOOL CListCtrl::Scroll(CSize size) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_SCROLL, static_cast<WPARAM>(size.cx), static_cast<LPARAM>(size.cy)));
}
// Marks the rows for repainting; they are drawn when the window next handles WM_PAINT.
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}
BOOL CListCtrl::Update(int nItem) { return static_cast<BOOL>(Send(m_hWnd, LVM_UPDATE, static_cast<WPARAM>(nItem))); }
int CListCtrl::GetTopIndex() const { return static_cast<int>(Send(m_hWnd, LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(Send(m_hWnd, LVM_GETCOUNTPERPAGE)); }
int CListCtrl::GetStringWidth(LPCTSTR lpsz) const { return static_cast<int>(Send(m_hWnd, LVM_GETSTRINGWIDTHA, 0, L(lpsz))); }

// pfnCompare receives the item data (lParam) of the two rows, not their indexes, so the rows need
// distinguishing data set beforehand. dwData is passed through as its third argument.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}
// As SortItems, but the callback receives the current row indexes, so it can compare texts without
// item data.
BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  return static_cast<BOOL>(Send(m_hWnd, LVM_SORTITEMSEX, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Send(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// The zero wParam means no mask: all extended styles are replaced. To add one, combine it with
// GetExtendedStyle() first. Returns the previous styles.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  return static_cast<DWORD>(Send(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // A NULL list is sent as a null handle, which detaches the current one; the result is the list
  // that was set before.
  HIMAGELIST h = pImageList ? pImageList->GetSafeHandle() : nullptr;
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(Send(m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), L(h))));
}
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(Send(m_hWnd, LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(Send(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(Send(m_hWnd, LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(Send(m_hWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(Send(m_hWnd, LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(Send(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// WM_DRAWITEM ends here with TRUE, which reports it as handled; other messages keep the base class
// behaviour.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
