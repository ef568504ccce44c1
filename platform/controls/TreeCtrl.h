// The tree-view control (WC_TREEVIEW): items with text, images, state, check boxes and an
// application value, expanded and collapsed by mouse, keyboard or TVM_EXPAND, selected with the
// TVN_SELCHANGING / TVN_SELCHANGED pair, scrolled vertically; and CTreeCtrl, its wrapper.
//
// HTREEITEM values are checked on every message: a handle of a deleted item is refused (the
// call fails) instead of being followed.
#pragma once

#include "platform/controls/HeaderCtrl.h"
#include "platform/mfc/afxwin.h"

// Sets the contract between a tree-view window, the program that drives it and the parent that
// answers it. A caller fills a TVITEMA or TVINSERTSTRUCTA, names the valid fields in its mask and
// sends a TVM_ message; the tree reports back with TVN_ codes carried by WM_NOTIFY, and a TRUE
// reply to TVN_SELCHANGING or TVN_ITEMEXPANDING refuses the change. RegisterTreeCtrlClass has to
// run before a window of the class can be created. CTreeCtrl offers the same operations as methods
// of a CWnd.
#define WC_TREEVIEWA "SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWA

// ---- Styles -----------------------------------------------------------------------------------
#define TVS_HASBUTTONS 0x0001
// Each TVS_ style is a single bit in the low 16 bits of the window style, the half left to a
// window class, so these combine with the WS_ styles by OR without overlap.
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_RTLREADING 0x0040
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_INFOTIP 0x0800
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000
#define TVS_NOHSCROLL 0x8000

// ---- Items ------------------------------------------------------------------------------------
struct _TREEITEM;
// An opaque handle: the struct is only declared here, so callers can store and compare handles but
// can't look inside an item.
typedef struct _TREEITEM* HTREEITEM;

// These four are markers, not items. They sit at the very top of the address range (TVI_ROOT ends
// in 0xFFFF0000, TVI_FIRST in 0xFFFF0001), where no real item is allocated. TVI_ROOT stands for
// the parent of the top-level items; the other three are meant for hInsertAfter.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

// The TVIF_ bits go into TVITEMA::mask and say which fields take part in a call. A field whose bit
// is absent is ignored, even if it has been filled in.
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_INTEGRAL 0x0080
#define TVIF_DI_SETITEM 0x1000

#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
#define TVIS_OVERLAYMASK 0x0F00
// The state image index occupies bits 12 to 15, so index 2 is stored as 2 << 12 = 0x2000 and the
// highest index is 15. TVIS_USERMASK covers the same four bits, so the two can't be used for
// separate data.
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000

// A cChildren value that leaves the parent to tell, through TVN_GETDISPINFO, whether the item has
// children.
#define I_CHILDRENCALLBACK (-1)

typedef struct tagTVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  // Names the bits of state that a call may change or wants returned; bits outside it keep their
  // value.
  UINT stateMask;
  LPSTR pszText;
  // The size of the buffer at pszText when text is being read; it bounds the copy and has no
  // meaning when text is being set.
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  // May be 1 for an item that has no children yet. That makes the item expandable, and the parent
  // can insert the children during TVN_ITEMEXPANDING.
  int cChildren;
  LPARAM lParam;
} TVITEMA, *LPTVITEMA;
typedef TVITEMA TVITEM;
typedef LPTVITEMA LPTVITEM;
typedef TVITEMA TV_ITEM;

typedef struct tagTVINSERTSTRUCTA {
  HTREEITEM hParent;
  // A sibling under hParent, or TVI_FIRST, TVI_LAST or TVI_SORT. A handle that isn't a child of
  // hParent puts the new item last.
  HTREEITEM hInsertAfter;
  TVITEMA item;
} TVINSERTSTRUCTA, *LPTVINSERTSTRUCTA;
typedef TVINSERTSTRUCTA TVINSERTSTRUCT;
typedef LPTVINSERTSTRUCTA LPTVINSERTSTRUCT;
typedef TVINSERTSTRUCTA TV_INSERTSTRUCT;

// ---- Messages ---------------------------------------------------------------------------------
#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_INSERTITEM TVM_INSERTITEMA
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
// The handle travels inside the RECT that receives the answer: the caller copies it over the first
// bytes before sending, and wParam chooses the label (TRUE) or the whole row (FALSE). An item
// under a collapsed parent has no rectangle and the call fails.
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_GETITEM TVM_GETITEMA
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_SETITEM TVM_SETITEMA
#define TVM_EDITLABELA (TV_FIRST + 14)
#define TVM_EDITLABEL TVM_EDITLABELA
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_GETITEMSTATE (TV_FIRST + 39)

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// The action is a value, not a set of flags: toggle is 3, which also equals collapse | expand.
// Mask out the high modifier bits and compare the whole value, since testing the expand bit alone
// would also match a toggle.
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
// A modifier for TVE_COLLAPSE, giving 0x8001 together. It deletes the children and clears
// TVIS_EXPANDEDONCE, so the next expansion asks the parent again.
#define TVE_COLLAPSERESET 0x8000

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// The TVGN_ codes serve two messages: TVM_GETNEXTITEM reads a relation, while TVM_SELECTITEM takes
// the few that can be set, such as TVGN_CARET for the selection.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
// Equals 0x0046, so it covers icon, label and state icon but not the indent, the button or the
// space right of the label. It may name TVHT_ONITEMSTATEICON ahead of its definition because
// macros are expanded where they are used.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

typedef struct tagTVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;

// Receives the lParam values of two items, not their handles, plus the lParam of TVSORTCB. A
// negative result puts the first item ahead, a positive one puts it behind.
typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
typedef struct tagTVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;

// ---- Notifications ----------------------------------------------------------------------------
#define TVN_FIRST (0U - 400U)
// The codes count down from an unsigned base that wraps: 0U - 400U - 1U is 4294966895, the bit
// pattern of -401. NMHDR::code is unsigned too, so comparisons match without a cast.
#define TVN_SELCHANGINGA (TVN_FIRST - 1)
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_GETDISPINFOA (TVN_FIRST - 3)
#define TVN_GETDISPINFO TVN_GETDISPINFOA
#define TVN_SETDISPINFOA (TVN_FIRST - 4)
#define TVN_SETDISPINFO TVN_SETDISPINFOA
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5)
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
#define TVN_BEGINDRAGA (TVN_FIRST - 7)
#define TVN_BEGINDRAG TVN_BEGINDRAGA
#define TVN_BEGINRDRAGA (TVN_FIRST - 8)
#define TVN_BEGINRDRAG TVN_BEGINRDRAGA
#define TVN_DELETEITEMA (TVN_FIRST - 9)
#define TVN_DELETEITEM TVN_DELETEITEMA
#define TVN_BEGINLABELEDITA (TVN_FIRST - 10)
#define TVN_BEGINLABELEDIT TVN_BEGINLABELEDITA
#define TVN_ENDLABELEDITA (TVN_FIRST - 11)
#define TVN_ENDLABELEDIT TVN_ENDLABELEDITA
#define TVN_KEYDOWN (TVN_FIRST - 12)

// How a selection came about (NMTREEVIEW::action of the selection notifications).
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

typedef struct tagNMTREEVIEWA {
  NMHDR hdr;
  // Its meaning depends on hdr.code: a TVC_ value for the selection notifications, a TVE_ value
  // for the expansion ones. The numbers overlap (TVC_BYMOUSE and TVE_COLLAPSE are both 1), so
  // check the code first.
  UINT action;
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;
} NMTREEVIEWA, *LPNMTREEVIEWA;
typedef NMTREEVIEWA NMTREEVIEW;
typedef LPNMTREEVIEWA LPNMTREEVIEW;
typedef NMTREEVIEWA NM_TREEVIEW;

typedef struct tagTVDISPINFOA {
  NMHDR hdr;
  TVITEMA item;
} NMTVDISPINFOA, *LPNMTVDISPINFOA;
typedef NMTVDISPINFOA NMTVDISPINFO;
typedef LPNMTVDISPINFOA LPNMTVDISPINFO;
typedef NMTVDISPINFOA TV_DISPINFO;

#pragma pack(push, 1)
typedef struct tagTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  // With one-byte packing this field follows wVKey directly, with no two bytes of padding between
  // them. A handler built without the packing would read it from the wrong offset.
  UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
#pragma pack(pop)
typedef NMTVKEYDOWN TV_KEYDOWN;

typedef struct tagNMTVCUSTOMDRAW {
  // Has to stay first: handlers get a pointer to the NMHDR at its start and cast it to the larger
  // type.
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iLevel;
} NMTVCUSTOMDRAW, *LPNMTVCUSTOMDRAW;

// Registers the tree-view class with the window system (controls.h calls it once).
void RegisterTreeCtrlClass();

// ---- Framework wrapper ------------------------------------------------------------------------

class CEdit;
// Declared only by name, which is enough because the methods below use pointers to these classes.
class CImageList;

class CTreeCtrl : public CWnd {
  DECLARE_DYNCREATE(CTreeCtrl)
 public:
  CTreeCtrl() = default;
  ~CTreeCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  UINT GetCount() const;
  UINT GetIndent() const;
  void SetIndent(UINT nIndent);
  UINT GetVisibleCount() const;
  CImageList* GetImageList(int nImageList) const;
  CImageList* SetImageList(CImageList* pImageList, int nImageList);
  int GetItemHeight() const;
  int SetItemHeight(int cyHeight);
  COLORREF SetBkColor(COLORREF clr);
  COLORREF SetTextColor(COLORREF clr);

  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetLastVisibleItem() const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;
  HTREEITEM GetRootItem() const;
  BOOL ItemHasChildren(HTREEITEM hItem) const;

  BOOL GetItem(TVITEM* pItem) const;
  BOOL SetItem(TVITEM* pItem);
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  // The check box is state image 2 (checked) or 1 (unchecked).
  BOOL GetCheck(HTREEITEM hItem) const;
  // Checked is state image 2, which is 0x2000 in the item's state, and unchecked is image 1, or
  // 0x1000. Index 0 means no state image at all, so clearing the bits isn't the same as
  // unchecking.
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL Select(HTREEITEM hItem, UINT nCode);
  BOOL SelectItem(HTREEITEM hItem);
  BOOL SelectDropTarget(HTREEITEM hItem);
  BOOL SelectSetFirstVisible(HTREEITEM hItem);
  CEdit* EditLabel(HTREEITEM hItem);
  CEdit* GetEditControl() const;
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
  BOOL SortChildren(HTREEITEM hItem);
  BOOL SortChildrenCB(LPTVSORTCB pSort);
  BOOL EnsureVisible(HTREEITEM hItem);
};
