// The header control (WC_HEADER): a row of column titles with text, sort arrows and images,
// resized by dragging a divider (HDN_BEGINTRACK / TRACK / ENDTRACK, then ITEMCHANGING /
// ITEMCHANGED), clicked (HDN_ITEMCLICK), divider double-clicked (HDN_DIVIDERDBLCLICK); placed by
// its owner through HDM_LAYOUT; and CHeaderCtrl, its wrapper.
//
// This header also holds what the list, tree and header controls share: the NM_ notification
// codes, custom-draw stages and the callback markers of texts and images.
#pragma once

#include "platform/mfc/afxwin.h"

// ---- Shared by the common controls -------------------------------------------------------------

#ifndef CDDS_PREPAINT
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
// The stages from 1 to 4 are plain numbers, not bits (3 is not 1 and 2 together), so compare the
// whole value rather than testing with &.
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
// The item bit joined to a stage: 0x00010001.
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000

#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
// Shares its value with CDRF_NOTIFYITEMDRAW; the draw stage being answered decides which one is
// meant.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040

#define CDIS_SELECTED 0x0001
#define CDIS_GRAYED 0x0002
#define CDIS_DISABLED 0x0004
#define CDIS_CHECKED 0x0008
#define CDIS_FOCUS 0x0010
#define CDIS_DEFAULT 0x0020
#define CDIS_HOT 0x0040

// Inside the CDDS_PREPAINT guard with the constants, so both come from here or neither does. NMHDR
// must stay first, because receivers get an NMHDR pointer and cast it.
typedef struct tagNMCUSTOMDRAWINFO {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;
#endif

#ifndef LPSTR_TEXTCALLBACKA
// A marker to compare against, never a string to read; CopyIn in HeaderCtrl.cpp tests for it
// before touching the text.
#define LPSTR_TEXTCALLBACKA (reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1)))
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA
#endif
#ifndef I_IMAGECALLBACK
// Negative, so the markers cannot collide with real image indexes, which start at 0.
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
#endif
#ifndef INDEXTOSTATEIMAGEMASK
// Moves a state image index into bits 12 and up: 2 becomes 0x2000.
#define INDEXTOSTATEIMAGEMASK(i) ((static_cast<UINT>(i)) << 12)
#endif

#define WC_HEADERA "SysHeader32"
#define WC_HEADER WC_HEADERA

// ---- Styles -----------------------------------------------------------------------------------
#define HDS_HORZ 0x0000
// Needed for items to press and to send HDN_ITEMCLICK.
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
// Makes HDM_LAYOUT answer with height 0.
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
// Resizes during the drag instead of on release.
#define HDS_FULLDRAG 0x0080

// ---- Items ------------------------------------------------------------------------------------
#define HDI_WIDTH 0x0001
// The same bit as HDI_WIDTH, since both describe the one cxy field.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_DI_SETITEM 0x0040
#define HDI_ORDER 0x0080

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// Alignment is a two-bit value: mask first, then compare. HDF_LEFT is 0, so testing for it with &
// can never succeed.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

// The mask says which of the other fields count, in both directions. When reading text, the caller
// supplies pszText, and cchTextMax gives its size including the terminator; when setting text,
// cchTextMax is not used.
typedef struct _HD_ITEMA {
  UINT mask;
  int cxy;
  LPSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
} HDITEMA, *LPHDITEMA;
typedef HDITEMA HDITEM;
typedef LPHDITEMA LPHDITEM;
typedef HDITEMA HD_ITEM;

// Both pointers belong to the caller and must be set, or HDM_LAYOUT returns FALSE. It fills pwpos
// and moves the top of prc below the header.
typedef struct _HD_LAYOUT {
  RECT* prc;
  WINDOWPOS* pwpos;
} HDLAYOUT, *LPHDLAYOUT;

#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
#define HHT_ONDIVOPEN 0x0008
// The four outside flags are separate bits because a point can be, say, above and to the left at
// once.
#define HHT_ABOVE 0x0100
#define HHT_BELOW 0x0200
#define HHT_TORIGHT 0x0400
#define HHT_TOLEFT 0x0800

// The caller sets pt in client coordinates; HDM_HITTEST fills flags and iItem, with -1 for no
// item.
typedef struct _HD_HITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
} HDHITTESTINFO, *LPHDHITTESTINFO;

// ---- Messages ---------------------------------------------------------------------------------
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
// The unsuffixed names stand for the ANSI versions, as do the unsuffixed structure names.
#define HDM_INSERTITEM HDM_INSERTITEMA
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_GETITEM HDM_GETITEMA
#define HDM_SETITEMA (HDM_FIRST + 4)
#define HDM_SETITEM HDM_SETITEMA
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
// The control keeps the handle without copying the list, so the list must outlive its use here.
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)

// ---- Notifications ----------------------------------------------------------------------------
#define HDN_FIRST (0U - 300U)
// HDN_FIRST wraps round as an unsigned number, so codes count down from 4294966996; compare them
// as UINT.
#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGA
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDA
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMCLICK HDN_ITEMCLICKA
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3)
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKA
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5)
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKA
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_BEGINTRACK HDN_BEGINTRACKA
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_TRACKA (HDN_FIRST - 8)
#define HDN_TRACK HDN_TRACKA

// The parent receives this as an NMHDR pointer and casts it, so hdr must stay first. In click and
// double-click notifications pitem is null; the width notifications point it at an HDITEMA that
// lives only for the call.
typedef struct tagNMHEADERA {
  NMHDR hdr;
  int iItem;
  int iButton;
  HDITEMA* pitem;
} NMHEADERA, *LPNMHEADERA;
typedef NMHEADERA NMHEADER;
typedef LPNMHEADERA LPNMHEADER;
typedef NMHEADERA HD_NOTIFY;

// Registers the header class with the window system (controls.h calls it once).
void RegisterHeaderCtrlClass();

// ---- Framework wrapper ------------------------------------------------------------------------

class CImageList;

// The framework's window object for a header control. Its methods mirror the HDM_ messages and use
// the same structures, so the mask rules of HDITEMA hold here too.
class CHeaderCtrl : public CWnd {
  DECLARE_DYNCREATE(CHeaderCtrl)
 public:
  // DECLARE_DYNCREATE needs a constructor without arguments, because the framework creates such
  // objects by class at run time.
  CHeaderCtrl() = default;
  ~CHeaderCtrl() override;

  // Construction makes no window; this second step does.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const;
  int InsertItem(int nPos, HDITEM* phdi);
  BOOL DeleteItem(int nPos);
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  BOOL Layout(HDLAYOUT* pHeaderLayout);
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
};
