/*
 * Turns method calls on a tree view into the control's window messages and casts the replies back
 * to the types callers expect. Items, texts, images and selection live in the control; nothing is
 * cached here, so each getter asks the window again. Item reads and writes go through a TVITEM
 * whose mask says which fields count, and the short forms of SetItem and InsertItem funnel into
 * the one that takes the structure. Handles of image lists and edit windows are wrapped as
 * framework objects before they are returned.
 */
#include "platform/mfc/CTreeCtrl.h"

#include "platform/mfc/CEdit.h"
#include "platform/mfc/CImageList.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

IMPLEMENT_DYNCREATE(CTreeCtrl, CWnd)

namespace {
// The C-style cast lets one template yield both numbers and handles: static_cast could not make an
// HTREEITEM from the LRESULT, and reinterpret_cast could not narrow it to a UINT.
template <class R = LRESULT>
R Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  return (R)(::SendMessageA(h, msg, wp, lp));
}
// Walks from item in the direction code names. Callers pass a null item for codes that need no
// starting point, such as the root or the caret.
HTREEITEM Next(HWND h, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(::SendMessageA(h, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}
}  // namespace

// The control's window ends with its wrapper, while the object is still a CTreeCtrl and not yet
// just its base.
CTreeCtrl::~CTreeCtrl() { DestroyWindow(); }

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

UINT CTreeCtrl::GetCount() const { return Send<UINT>(m_hWnd, TVM_GETCOUNT); }
UINT CTreeCtrl::GetIndent() const { return Send<UINT>(m_hWnd, TVM_GETINDENT); }
void CTreeCtrl::SetIndent(UINT nIndent) { Send(m_hWnd, TVM_SETINDENT, nIndent); }
UINT CTreeCtrl::GetVisibleCount() const { return Send<UINT>(m_hWnd, TVM_GETVISIBLECOUNT); }
CImageList* CTreeCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(Send<HIMAGELIST>(m_hWnd, TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList)));
}
// Returns the list that was set before, or null if there was none. Passing null takes the current
// list away.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageList) {
  HIMAGELIST h = pImageList ? pImageList->GetSafeHandle() : nullptr;
  return CImageList::FromHandle(
      Send<HIMAGELIST>(m_hWnd, TVM_SETIMAGELIST, static_cast<WPARAM>(nImageList), reinterpret_cast<LPARAM>(h)));
}
int CTreeCtrl::GetItemHeight() const { return Send<int>(m_hWnd, TVM_GETITEMHEIGHT); }
int CTreeCtrl::SetItemHeight(int cyHeight) { return Send<int>(m_hWnd, TVM_SETITEMHEIGHT, static_cast<WPARAM>(cyHeight)); }
COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return Send<COLORREF>(m_hWnd, TVM_SETBKCOLOR, 0, clr); }
COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return Send<COLORREF>(m_hWnd, TVM_SETTEXTCOLOR, 0, clr); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const { return Next(m_hWnd, hItem, nCode); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return Next(m_hWnd, hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return Next(m_hWnd, hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return Next(m_hWnd, hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return Next(m_hWnd, hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return Next(m_hWnd, nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return Next(m_hWnd, hItem, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return Next(m_hWnd, hItem, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetLastVisibleItem() const { return Next(m_hWnd, nullptr, TVGN_LASTVISIBLE); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return Next(m_hWnd, nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return Next(m_hWnd, nullptr, TVGN_DROPHILITE); }
HTREEITEM CTreeCtrl::GetRootItem() const { return Next(m_hWnd, nullptr, TVGN_ROOT); }
// The count may also be I_CHILDRENCALLBACK, which is nonzero, so an item whose parent window
// answers for its children reads as having some.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEMA it = {};
  it.mask = TVIF_CHILDREN | TVIF_HANDLE;
  it.hItem = hItem;
  if (!GetItem(&it)) return FALSE;
  return it.cChildren != 0;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const { return Send<BOOL>(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)); }
BOOL CTreeCtrl::SetItem(TVITEM* pItem) { return Send<BOOL>(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem)); }
// Copies every argument into the structure, but nMask decides which ones the control uses. That is
// why the setters below can pass 0 or null for the rest without wiping other attributes.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  TVITEMA it = {};
  it.hItem = hItem;
  it.mask = nMask;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.iImage = nImage;
  it.iSelectedImage = nSelectedImage;
  it.state = nState;
  it.stateMask = nStateMask;
  it.lParam = lParam;
  return SetItem(&it);
}
// A failed read gives an empty string, which callers cannot tell from an empty label.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  // Grows the buffer until the text fits, so long labels are never cut.
  for (int cch = 256;; cch *= 4) {
    // For a 600-character label the first pass fills 255 characters, which is not below 255, so a
    // second pass with 1024 reads it whole. A label of exactly 255 also takes two passes, since a
    // full buffer looks the same as a cut one.
    std::string buf(static_cast<size_t>(cch), '\0');
    TVITEMA it = {};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = hItem;
    it.pszText = buf.data();
    it.cchTextMax = cch;
    if (!GetItem(&it)) return CString();
    // The string's own size stays cch, so the length has to be found from the terminator.
    size_t len = strlen(buf.c_str());
    // The sizes run 256, 1024, 4096 and so on to 1048576, the seventh, where the loop ends even
    // with a full buffer.
    if (static_cast<int>(len) < cch - 1 || cch >= (1 << 20)) return CString(buf.c_str());
  }
}
BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
  return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEMA it = {};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = hItem;
  // On failure both output references keep the values they had.
  if (!GetItem(&it)) return FALSE;
  nImage = it.iImage;
  nSelectedImage = it.iSelectedImage;
  return TRUE;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  return Send<UINT>(m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask);
}
// Bits outside nStateMask are left alone, so a caller can change one state without reading the
// others first.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEMA it = {};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = hItem;
  // Zero is also a valid stored value, so it does not by itself prove failure.
  if (!GetItem(&it)) return 0;
  return static_cast<DWORD_PTR>(it.lParam);
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  if (!lpRect) return FALSE;
  // The message expects the item handle at the start of the rectangle it will overwrite with the
  // result. memcpy puts it there without treating the RECT as a handle object, which could break
  // alignment and aliasing rules.
  memcpy(lpRect, &hItem, sizeof hItem);
  return Send<BOOL>(m_hWnd, TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), reinterpret_cast<LPARAM>(lpRect));
}
// Checked is state image 2; an item without a check box (no state image) reads as unchecked.
BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
  // The state image index sits in bits 12 to 15: 0x2000 shifts down to 2 and is checked, 0x1000
  // gives 1 and is not.
  return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2;
}
BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
  return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

// The other overloads end here. A null result means the item was not inserted.
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
  return Send<HTREEITEM>(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(lpInsertStruct));
}
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCTA is = {};
  is.hParent = hParent;
  is.hInsertAfter = hInsertAfter;
  is.item.mask = nMask;
  is.item.pszText = const_cast<LPSTR>(lpszItem);
  is.item.iImage = nImage;
  is.item.iSelectedImage = nSelectedImage;
  is.item.state = nState;
  is.item.stateMask = nStateMask;
  is.item.lParam = lParam;
  return InsertItem(&is);
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // With the text bit alone in the mask, the zero image arguments are ignored and do not select
  // image 0.
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) { return Send<BOOL>(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)); }
// TVI_ROOT stands for the invisible parent of the top-level items, so deleting it empties the
// tree.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  return Send<BOOL>(m_hWnd, TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem));
}
// nCode picks what is set: the caret, the drop highlight or the first visible item, as the three
// methods below do.
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
  return Send<BOOL>(m_hWnd, TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem));
}
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
namespace {
// The edit's wrapper: the framework makes a CEdit for windows of the "Edit" class.
CEdit* EditWrapper(HWND e) {
  if (!e) return nullptr;
  CWnd* w = CWnd::FromHandle(e);
  // The kind is checked before the downcast, so a handle wrapped as some other class yields null.
  return w && w->IsKindOf(RUNTIME_CLASS(CEdit)) ? static_cast<CEdit*>(w) : nullptr;
}
}  // namespace

// Null means no editor was started. The edit window belongs to the control and goes away when
// editing ends, so the pointer must not be kept or deleted.
CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
  return EditWrapper(Send<HWND>(m_hWnd, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem)));
}
CEdit* CTreeCtrl::GetEditControl() const { return EditWrapper(Send<HWND>(m_hWnd, TVM_GETEDITCONTROL)); }
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO ht = {};
  ht.pt = pt;
  HTREEITEM item = HitTest(&ht);
  // Flags are written on a miss too, where they tell on which side or empty part of the control
  // the point fell.
  if (pFlags) *pFlags = ht.flags;
  return item;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
  return Send<HTREEITEM>(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo));
}
BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
  return Send<BOOL>(m_hWnd, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem));
}
// The callback in pSort compares the items' lParam values, not their handles, so the items need
// meaningful data before this call.
BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort) {
  return Send<BOOL>(m_hWnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort));
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
  return Send<BOOL>(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem));
}
