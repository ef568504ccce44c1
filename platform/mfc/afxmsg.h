// The entries of message maps (between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP).
//
// Each entry names a member function of the class (or of a base class) and checks at compile
// time that it has the framework's signature for that message:
//   ON_WM_SIZE()                    afx_msg void OnSize(UINT nType, int cx, int cy);
//   ON_COMMAND(ID_X, OnX)           afx_msg void OnX();
//   ON_NOTIFY(NM_CLICK, 7, OnClick) afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
//   ON_MESSAGE(WM_USER + 1, OnUser) afx_msg LRESULT OnUser(WPARAM wParam, LPARAM lParam);
// Window-message entries belong in maps of CWnd-derived classes; command entries work in any
// CCmdTarget (documents, the application); ON_THREAD_MESSAGE in CWinThread-derived classes.
// Control ids and notification codes are 16-bit, as in WM_COMMAND.
#pragma once
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/AfxWinDefs.h"

// Each macro here expands to one braced row of a message map, with its trailing comma: message,
// notification code, first id, last id, signature and handler. The static_cast to the expected
// member type picks the right overload and makes a handler with another signature a compile error;
// after it the handler's real type is lost. From then on the signature value alone tells the
// dispatching code how to unpack the message and call the handler, so a row's signature and its
// cast must be changed together. The macros rely on the name ThisClass, so they work only where
// that names the class owning the map.
class CWnd;
// A forward declaration is enough to form pointer-to-member types. The full class is needed where
// a macro is expanded, since the static_cast must know that ThisClass derives from it.
class CWinThread;

// A handler held in this form has to be cast back to its true type before it is called; calling
// through a member pointer of another type is undefined.
typedef void (CWnd::*AFX_PMSGW)();
typedef void (CWinThread::*AFX_PMSGT)();

// A window-message entry: message, signature, member, and the member's type.
#define AFX_WM_ENTRY(msg, sig, memberFxn, ...) \
  {(UINT)(msg), 0, 0, 0, (UINT_PTR)(sig), AfxMsgFn(static_cast<__VA_ARGS__>(&ThisClass::memberFxn))},

// ---- Commands -------------------------------------------------------------------------------

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v, static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
// BOOL memberFxn(UINT nID): FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn)                          \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_EX, \
   AfxMsgFn(static_cast<BOOL (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))},
// void memberFxn(UINT nID)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                          \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))},
// Combines ON_COMMAND_EX and ON_COMMAND_RANGE: the handler learns the id and can answer FALSE to
// pass the command on. Both ends belong to the range, as the single-id entries show by storing the
// same id twice; 100 to 105 covers six commands.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                    \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_EX, \
   AfxMsgFn(static_cast<BOOL (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))},
// void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                     \
  {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn))},
// The signature is that of the single-id entry, so the handler gets no separate id argument and
// has to take the id from the CCmdUI object.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                           \
  {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn))},

// Control notifications through WM_COMMAND: void memberFxn()
#define ON_CONTROL(wNotifyCode, id, memberFxn)                             \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigCmd_v, \
   static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
// void memberFxn(UINT nID)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                       \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))},

// Notifications through WM_NOTIFY: void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                  \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_v, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
// void memberFxn(UINT id, NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                            \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_RANGE, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
// BOOL memberFxn(UINT id, NMHDR* pNotifyStruct, LRESULT* pResult): FALSE routes on.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_EX, \
   AfxMsgFn(static_cast<BOOL (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
// The code is cut to 16 bits because common-control codes are negative: NM_CLICK, which is -2, is
// stored as 0xFFFE. The handler has the same shape as for ON_NOTIFY_EX, so FALSE routes the
// notification on.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                      \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_EX, \
   AfxMsgFn(static_cast<BOOL (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(&ThisClass::memberFxn))},

// ---- Reflected notifications (handled by the control that sent them) ------------------------

// void memberFxn()
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_v, static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
// BOOL memberFxn(): FALSE lets the parent handle it too.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                       \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_b, \
   AfxMsgFn(static_cast<BOOL (CCmdTarget::*)()>(&ThisClass::memberFxn))},
// void memberFxn(NMHDR* pNotifyStruct, LRESULT* result)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_v, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
// BOOL memberFxn(NMHDR* pNotifyStruct, LRESULT* result): FALSE lets the parent handle it too.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                             \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_b, \
   AfxMsgFn(static_cast<BOOL (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
// void memberFxn(CCmdUI* pCmdUI): the control updates itself.
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn)                       \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)CN_UPDATE_COMMAND_UI, 0, 0, AfxSigCmdUI, \
   AfxMsgFn(static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn))},
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
#define ON_WM_CTLCOLOR_REFLECT() \
  AFX_WM_ENTRY(WM_CTLCOLOR + WM_REFLECT_BASE, AfxSig_hDw, CtlColor, HBRUSH (CWnd::*)(CDC*, UINT))
// void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() \
  AFX_WM_ENTRY(WM_DRAWITEM + WM_REFLECT_BASE, AfxSig_vDRAWITEM_R, DrawItem, void (CWnd::*)(LPDRAWITEMSTRUCT))
// void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_MEASUREITEM_REFLECT()                                                        \
  AFX_WM_ENTRY(WM_MEASUREITEM + WM_REFLECT_BASE, AfxSig_vMEASUREITEM_R, MeasureItem, \
               void (CWnd::*)(LPMEASUREITEMSTRUCT))
// int CompareItem(LPCOMPAREITEMSTRUCT)
#define ON_WM_COMPAREITEM_REFLECT()                                                        \
  AFX_WM_ENTRY(WM_COMPAREITEM + WM_REFLECT_BASE, AfxSig_iCOMPAREITEM_R, CompareItem, \
               int (CWnd::*)(LPCOMPAREITEMSTRUCT))
// void DeleteItem(LPDELETEITEMSTRUCT)
#define ON_WM_DELETEITEM_REFLECT() \
  AFX_WM_ENTRY(WM_DELETEITEM + WM_REFLECT_BASE, AfxSig_vDELETEITEM_R, DeleteItem, void (CWnd::*)(LPDELETEITEMSTRUCT))
// void HScroll(UINT nSBCode, UINT nPos) / VScroll
#define ON_WM_HSCROLL_REFLECT() \
  AFX_WM_ENTRY(WM_HSCROLL + WM_REFLECT_BASE, AfxSig_vww, HScroll, void (CWnd::*)(UINT, UINT))
// The handler is named VScroll, without "On", and takes no CScrollBar pointer, since the object
// handling the message is the scroll bar itself. ON_WM_VSCROLL is the entry for the window that
// owns the bar.
#define ON_WM_VSCROLL_REFLECT() \
  AFX_WM_ENTRY(WM_VSCROLL + WM_REFLECT_BASE, AfxSig_vww, VScroll, void (CWnd::*)(UINT, UINT))
// void ParentNotify(UINT message, LPARAM lParam)
#define ON_WM_PARENTNOTIFY_REFLECT() \
  AFX_WM_ENTRY(WM_PARENTNOTIFY + WM_REFLECT_BASE, AfxSig_vwl, ParentNotify, void (CWnd::*)(UINT, LPARAM))

// ---- Control notification shortcuts ---------------------------------------------------------

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// A plain push button sends this and the two focus notifications below only when it has the
// BS_NOTIFY style.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_BN_PUSHED(id, memberFxn) ON_CONTROL(BN_PUSHED, id, memberFxn)
#define ON_BN_UNPUSHED(id, memberFxn) ON_CONTROL(BN_UNPUSHED, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// Sent after the edit has redrawn its changed text, also when the program changes a single-line
// edit with SetWindowText. A handler that sets the text of its own edit therefore calls itself
// again unless it guards against that.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Comes before the changed text is drawn, so this is the place to resize the edit to fit, while
// ON_EN_CHANGE sees the finished result.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
// The edit has reached its limit and the inserted text was cut, so the handler finds the shortened
// text in the control.
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
// The combo's edit part may still show the old text at this point, so a handler should read the
// item through the selection index. Setting the selection by message does not send this
// notification.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// Sent only by combo boxes that have an edit part, so not for the drop-down list style. As with
// edits, this one follows the redraw and ON_CBN_EDITUPDATE precedes it.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// Says that the user's choice is to be kept; ON_CBN_SELENDCANCEL reports that it is to be dropped.
// Handling this pair, rather than each selection change, avoids acting on items merely passed over
// in the open list.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
// LBN_SELCHANGE has the same value as CBN_SELCHANGE, 1, so a row does not reveal the kind of
// control: the id alone tells them apart, and a wrong id matches silently. List boxes send it only
// with the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Static controls send their notifications only with the SS_NOTIFY style, and they need an id of
// their own for the row to match one control.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(STN_DISABLE, id, memberFxn)

// ---- User and registered messages -----------------------------------------------------------

// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
  AFX_WM_ENTRY(message, AfxSig_lwl, memberFxn, LRESULT (CWnd::*)(WPARAM, LPARAM))
// void memberFxn(): the message answers 0.
#define ON_MESSAGE_VOID(message, memberFxn) AFX_WM_ENTRY(message, AfxSig_vv, memberFxn, void (CWnd::*)())
// nMessageVariable: a UINT holding a RegisterWindowMessage number.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)         \
  {WM_REGISTERED_BASE, 0, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)), \
   AfxMsgFn(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))},
// Messages posted to a thread (hwnd NULL): void memberFxn(WPARAM, LPARAM)
#define ON_THREAD_MESSAGE(message, memberFxn)                 \
  {(UINT)(message), 0, 0, 0, AfxSig_vwl_thread,               \
   AfxMsgFn(static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))},
// The message number is not known until run time, so the row stores the address of the variable in
// the signature field, and WM_REGISTERED_BASE marks the row as one of this kind. The variable must
// live as long as the map and must really be a UINT, because the C-style cast would accept the
// address of any other type. The row carries no signature, so the handler's shape is fixed by the
// kind of map it stands in.
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
  {WM_REGISTERED_BASE, 0, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)), \
   AfxMsgFn(static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn))},

// ---- Window messages ------------------------------------------------------------------------

#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, AfxSig_vwWb, OnActivate, void (CWnd::*)(UINT, CWnd*, BOOL))
#define ON_WM_ACTIVATEAPP() AFX_WM_ENTRY(WM_ACTIVATEAPP, AfxSig_vbd, OnActivateApp, void (CWnd::*)(BOOL, DWORD))
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, AfxSig_vv, OnCancelMode, void (CWnd::*)())
// The argument is the window gaining the capture, not the one losing it. The handler should only
// clean up its drag state, not take the capture back.
#define ON_WM_CAPTURECHANGED() \
  AFX_WM_ENTRY(WM_CAPTURECHANGED, AfxSig_vW, OnCaptureChanged, void (CWnd::*)(CWnd*))
// The three UINTs are the character, the repeat count and the key flags; the last two are the low
// and high words of lParam.
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, AfxSig_vwww, OnChar, void (CWnd::*)(UINT, UINT, UINT))
#define ON_WM_CHILDACTIVATE() AFX_WM_ENTRY(WM_CHILDACTIVATE, AfxSig_vv, OnChildActivate, void (CWnd::*)())
// The window is still whole here and is destroyed by the default handling, so a handler that does
// not pass the message on keeps the window open.
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, AfxSig_vv, OnClose, void (CWnd::*)())
#define ON_WM_COMPAREITEM() \
  AFX_WM_ENTRY(WM_COMPAREITEM, AfxSig_iCOMPAREITEM, OnCompareItem, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT))
// The point is in screen coordinates, and is (-1, -1) when the menu was asked for from the
// keyboard; the handler then has to choose a position itself.
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, AfxSig_vWp, OnContextMenu, void (CWnd::*)(CWnd*, CPoint))
// The data belongs to the sender and is valid only during the call, so a handler copies what it
// wants to keep.
#define ON_WM_COPYDATA() \
  AFX_WM_ENTRY(WM_COPYDATA, AfxSig_bWCDS, OnCopyData, BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*))
// Returning -1 ends the creation and destroys the window; 0 lets it go on. ON_WM_NCCREATE reports
// failure differently, with FALSE.
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, AfxSig_is, OnCreate, int (CWnd::*)(LPCREATESTRUCT))
// Every WM_CTLCOLORxxx message: HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(WM_CTLCOLOR, AfxSig_hDWw, OnCtlColor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT))
#define ON_WM_DEADCHAR() AFX_WM_ENTRY(WM_DEADCHAR, AfxSig_vwww, OnDeadChar, void (CWnd::*)(UINT, UINT, UINT))
#define ON_WM_DELETEITEM() \
  AFX_WM_ENTRY(WM_DELETEITEM, AfxSig_vDELETEITEM, OnDeleteItem, void (CWnd::*)(int, LPDELETEITEMSTRUCT))
// Child windows still exist at this point, so their contents can still be read; by ON_WM_NCDESTROY
// they are gone.
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, AfxSig_vv, OnDestroy, void (CWnd::*)())
#define ON_WM_DRAWITEM() \
  AFX_WM_ENTRY(WM_DRAWITEM, AfxSig_vDRAWITEM, OnDrawItem, void (CWnd::*)(int, LPDRAWITEMSTRUCT))
#define ON_WM_DROPFILES() AFX_WM_ENTRY(WM_DROPFILES, AfxSig_vDROP, OnDropFiles, void (CWnd::*)(HDROP))
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, AfxSig_vb, OnEnable, void (CWnd::*)(BOOL))
// FALSE means that the session goes on after all, for instance because another program refused, so
// final clean-up belongs under TRUE.
#define ON_WM_ENDSESSION() AFX_WM_ENTRY(WM_ENDSESSION, AfxSig_vb, OnEndSession, void (CWnd::*)(BOOL))
#define ON_WM_ENTERSIZEMOVE() AFX_WM_ENTRY(WM_ENTERSIZEMOVE, AfxSig_vv, OnEnterSizeMove, void (CWnd::*)())
#define ON_WM_EXITSIZEMOVE() AFX_WM_ENTRY(WM_EXITSIZEMOVE, AfxSig_vv, OnExitSizeMove, void (CWnd::*)())
// A nonzero answer says the background is done; zero leaves it marked for erasing at the next
// paint.
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, AfxSig_bD, OnEraseBkgnd, BOOL (CWnd::*)(CDC*))
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, AfxSig_wv, OnGetDlgCode, UINT (CWnd::*)())
// An overlapped window can get this message before WM_NCCREATE and WM_CREATE, so the handler must
// not count on anything set up in those.
#define ON_WM_GETMINMAXINFO() \
  AFX_WM_ENTRY(WM_GETMINMAXINFO, AfxSig_vMMI, OnGetMinMaxInfo, void (CWnd::*)(MINMAXINFO*))
// The message is WM_HELP, although the macro and the handler are named after the HELPINFO
// structure.
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, AfxSig_bHELPINFO, OnHelpInfo, BOOL (CWnd::*)(HELPINFO*))
// The scroll bar pointer is NULL when the message comes from the window's own standard bar and not
// from a scroll bar control.
#define ON_WM_HSCROLL() \
  AFX_WM_ENTRY(WM_HSCROLL, AfxSig_vwwS, OnHScroll, void (CWnd::*)(UINT, UINT, CScrollBar*))
#define ON_WM_ICONERASEBKGND() AFX_WM_ENTRY(WM_ICONERASEBKGND, AfxSig_vD, OnIconEraseBkgnd, void (CWnd::*)(CDC*))
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, AfxSig_vwww, OnKeyDown, void (CWnd::*)(UINT, UINT, UINT))
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, AfxSig_vwww, OnKeyUp, void (CWnd::*)(UINT, UINT, UINT))
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, AfxSig_vW, OnKillFocus, void (CWnd::*)(CWnd*))
// Arrives only for window classes with CS_DBLCLKS, and takes the place of the second button-down:
// the sequence is down, up, double click, up.
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, AfxSig_vwp, OnLButtonDblClk, void (CWnd::*)(UINT, CPoint))
// The point is in client coordinates and signed: while the mouse is captured it can be negative,
// left of or above the window.
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, AfxSig_vwp, OnLButtonDown, void (CWnd::*)(UINT, CPoint))
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, AfxSig_vwp, OnLButtonUp, void (CWnd::*)(UINT, CPoint))
#define ON_WM_MBUTTONDBLCLK() AFX_WM_ENTRY(WM_MBUTTONDBLCLK, AfxSig_vwp, OnMButtonDblClk, void (CWnd::*)(UINT, CPoint))
#define ON_WM_MBUTTONDOWN() AFX_WM_ENTRY(WM_MBUTTONDOWN, AfxSig_vwp, OnMButtonDown, void (CWnd::*)(UINT, CPoint))
#define ON_WM_MBUTTONUP() AFX_WM_ENTRY(WM_MBUTTONUP, AfxSig_vwp, OnMButtonUp, void (CWnd::*)(UINT, CPoint))
// The message itself carries just the two windows; the leading BOOL, whether this window is the
// one being activated, has to be worked out by comparing them with the receiver.
#define ON_WM_MDIACTIVATE() \
  AFX_WM_ENTRY(WM_MDIACTIVATE, AfxSig_vbWW, OnMDIActivate, void (CWnd::*)(BOOL, CWnd*, CWnd*))
#define ON_WM_MEASUREITEM() \
  AFX_WM_ENTRY(WM_MEASUREITEM, AfxSig_vMEASUREITEM, OnMeasureItem, void (CWnd::*)(int, LPMEASUREITEMSTRUCT))
// A closed menu is reported with flags of 0xFFFF and a NULL menu handle, so the handler should
// test for that before using the handle.
#define ON_WM_MENUSELECT() AFX_WM_ENTRY(WM_MENUSELECT, AfxSig_vwwh, OnMenuSelect, void (CWnd::*)(UINT, UINT, HMENU))
#define ON_WM_MOUSEACTIVATE() \
  AFX_WM_ENTRY(WM_MOUSEACTIVATE, AfxSig_iWww, OnMouseActivate, int (CWnd::*)(CWnd*, UINT, UINT))
// Comes only after a TrackMouseEvent request, and once for each request; ON_WM_MOUSELEAVE has to
// be asked for in the same way.
#define ON_WM_MOUSEHOVER() AFX_WM_ENTRY(WM_MOUSEHOVER, AfxSig_vwp, OnMouseHover, void (CWnd::*)(UINT, CPoint))
#define ON_WM_MOUSEHWHEEL() \
  AFX_WM_ENTRY(WM_MOUSEHWHEEL, AfxSig_vwsp, OnMouseHWheel, void (CWnd::*)(UINT, short, CPoint))
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY(WM_MOUSELEAVE, AfxSig_vv, OnMouseLeave, void (CWnd::*)())
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, AfxSig_vwp, OnMouseMove, void (CWnd::*)(UINT, CPoint))
// The distance is a short because it is signed: 120 is one notch forward, -120 one back, and finer
// wheels send smaller steps that have to be added up. The point is in screen coordinates, unlike
// that of the button messages.
#define ON_WM_MOUSEWHEEL() \
  AFX_WM_ENTRY(WM_MOUSEWHEEL, AfxSig_bwsp, OnMouseWheel, BOOL (CWnd::*)(UINT, short, CPoint))
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, AfxSig_vii, OnMove, void (CWnd::*)(int, int))
// The rectangle is the proposed window position in screen coordinates, and the handler can change
// it in place to hold the window back. ON_WM_SIZING works the same way.
#define ON_WM_MOVING() AFX_WM_ENTRY(WM_MOVING, AfxSig_vwR, OnMoving, void (CWnd::*)(UINT, LPRECT))
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, AfxSig_bb, OnNcActivate, BOOL (CWnd::*)(BOOL))
// When the BOOL is FALSE, the message carries a single rectangle, so just the first rectangle of
// the structure may be used.
#define ON_WM_NCCALCSIZE() \
  AFX_WM_ENTRY(WM_NCCALCSIZE, AfxSig_vCALC, OnNcCalcSize, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*))
#define ON_WM_NCCREATE() AFX_WM_ENTRY(WM_NCCREATE, AfxSig_bs, OnNcCreate, BOOL (CWnd::*)(LPCREATESTRUCT))
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, AfxSig_vv, OnNcDestroy, void (CWnd::*)())
#define ON_WM_NCHITTEST() AFX_WM_ENTRY(WM_NCHITTEST, AfxSig_lp, OnNcHitTest, LRESULT (CWnd::*)(CPoint))
// In the mouse entries for the frame the UINT is a hit-test code such as HTCAPTION, not the key
// flags, and the point is in screen coordinates. The signature value is the same as for the
// client-area messages, so the compiler cannot catch a mix-up.
#define ON_WM_NCLBUTTONDBLCLK() \
  AFX_WM_ENTRY(WM_NCLBUTTONDBLCLK, AfxSig_vwp, OnNcLButtonDblClk, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCLBUTTONDOWN() AFX_WM_ENTRY(WM_NCLBUTTONDOWN, AfxSig_vwp, OnNcLButtonDown, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCLBUTTONUP() AFX_WM_ENTRY(WM_NCLBUTTONUP, AfxSig_vwp, OnNcLButtonUp, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCMBUTTONDOWN() AFX_WM_ENTRY(WM_NCMBUTTONDOWN, AfxSig_vwp, OnNcMButtonDown, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCMBUTTONUP() AFX_WM_ENTRY(WM_NCMBUTTONUP, AfxSig_vwp, OnNcMButtonUp, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCMOUSEHOVER() AFX_WM_ENTRY(WM_NCMOUSEHOVER, AfxSig_vwp, OnNcMouseHover, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCMOUSELEAVE() AFX_WM_ENTRY(WM_NCMOUSELEAVE, AfxSig_vv, OnNcMouseLeave, void (CWnd::*)())
#define ON_WM_NCMOUSEMOVE() AFX_WM_ENTRY(WM_NCMOUSEMOVE, AfxSig_vwp, OnNcMouseMove, void (CWnd::*)(UINT, CPoint))
// The handler takes no arguments, so the update region that the message carries in wParam does not
// reach it as a parameter.
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, AfxSig_vv, OnNcPaint, void (CWnd::*)())
#define ON_WM_NCRBUTTONDBLCLK() \
  AFX_WM_ENTRY(WM_NCRBUTTONDBLCLK, AfxSig_vwp, OnNcRButtonDblClk, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCRBUTTONDOWN() AFX_WM_ENTRY(WM_NCRBUTTONDOWN, AfxSig_vwp, OnNcRButtonDown, void (CWnd::*)(UINT, CPoint))
#define ON_WM_NCRBUTTONUP() AFX_WM_ENTRY(WM_NCRBUTTONUP, AfxSig_vwp, OnNcRButtonUp, void (CWnd::*)(UINT, CPoint))
// The handler must validate the window, normally by creating a paint DC; otherwise the system goes
// on sending WM_PAINT.
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, AfxSig_vv, OnPaint, void (CWnd::*)())
#define ON_WM_PARENTNOTIFY() AFX_WM_ENTRY(WM_PARENTNOTIFY, AfxSig_vwl, OnParentNotify, void (CWnd::*)(UINT, LPARAM))
// The drawing goes to the DC that is passed in, so the handler must not begin a paint of its own
// here.
#define ON_WM_PRINTCLIENT() AFX_WM_ENTRY(WM_PRINTCLIENT, AfxSig_vDw, OnPrintClient, void (CWnd::*)(CDC*, UINT))
#define ON_WM_QUERYDRAGICON() AFX_WM_ENTRY(WM_QUERYDRAGICON, AfxSig_hv, OnQueryDragIcon, HCURSOR (CWnd::*)())
// FALSE objects to the end of the session. Nothing should be torn down yet, since another program
// may still refuse; ON_WM_ENDSESSION brings the outcome.
#define ON_WM_QUERYENDSESSION() AFX_WM_ENTRY(WM_QUERYENDSESSION, AfxSig_bv, OnQueryEndSession, BOOL (CWnd::*)())
#define ON_WM_RBUTTONDBLCLK() AFX_WM_ENTRY(WM_RBUTTONDBLCLK, AfxSig_vwp, OnRButtonDblClk, void (CWnd::*)(UINT, CPoint))
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, AfxSig_vwp, OnRButtonDown, void (CWnd::*)(UINT, CPoint))
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, AfxSig_vwp, OnRButtonUp, void (CWnd::*)(UINT, CPoint))
// TRUE says the cursor has been set and stops further handling, including the default that would
// put the class cursor back.
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, AfxSig_bWww, OnSetCursor, BOOL (CWnd::*)(CWnd*, UINT, UINT))
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, AfxSig_vW, OnSetFocus, void (CWnd::*)(CWnd*))
// The letters in a signature name have no fixed meaning: the s is a string here, a short in
// AfxSig_vwsp and a creation structure in AfxSig_is. Pick a signature by its complete handler
// type, not by its letters.
#define ON_WM_SETTINGCHANGE() \
  AFX_WM_ENTRY(WM_SETTINGCHANGE, AfxSig_vws, OnSettingChange, void (CWnd::*)(UINT, LPCTSTR))
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, AfxSig_vbw, OnShowWindow, void (CWnd::*)(BOOL, UINT))
// Minimising also sends this message, with a width and height of 0, so layout code that divides by
// the size or subtracts margins has to allow for that.
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, AfxSig_vwii, OnSize, void (CWnd::*)(UINT, int, int))
#define ON_WM_SIZING() AFX_WM_ENTRY(WM_SIZING, AfxSig_vwR, OnSizing, void (CWnd::*)(UINT, LPRECT))
// The first argument is an int because GWL_STYLE and GWL_EXSTYLE are negative. The change has
// already been made here; new styles can be altered only in ON_WM_STYLECHANGING.
#define ON_WM_STYLECHANGED() \
  AFX_WM_ENTRY(WM_STYLECHANGED, AfxSig_viSTYLE, OnStyleChanged, void (CWnd::*)(int, LPSTYLESTRUCT))
#define ON_WM_STYLECHANGING() \
  AFX_WM_ENTRY(WM_STYLECHANGING, AfxSig_viSTYLE, OnStyleChanging, void (CWnd::*)(int, LPSTYLESTRUCT))
#define ON_WM_SYSCHAR() AFX_WM_ENTRY(WM_SYSCHAR, AfxSig_vwww, OnSysChar, void (CWnd::*)(UINT, UINT, UINT))
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, AfxSig_vv, OnSysColorChange, void (CWnd::*)())
// The system uses the low four bits of the command itself, so mask them before comparing: 0xF012 &
// 0xFFF0 gives 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, AfxSig_vwl, OnSysCommand, void (CWnd::*)(UINT, LPARAM))
#define ON_WM_SYSDEADCHAR() AFX_WM_ENTRY(WM_SYSDEADCHAR, AfxSig_vwww, OnSysDeadChar, void (CWnd::*)(UINT, UINT, UINT))
// Keys pressed with Alt come here instead of to ON_WM_KEYDOWN. A handler that does not pass them
// on also disables system keys such as Alt+F4.
#define ON_WM_SYSKEYDOWN() AFX_WM_ENTRY(WM_SYSKEYDOWN, AfxSig_vwww, OnSysKeyDown, void (CWnd::*)(UINT, UINT, UINT))
#define ON_WM_SYSKEYUP() AFX_WM_ENTRY(WM_SYSKEYUP, AfxSig_vwww, OnSysKeyUp, void (CWnd::*)(UINT, UINT, UINT))
#define ON_WM_TIMECHANGE() AFX_WM_ENTRY(WM_TIMECHANGE, AfxSig_vv, OnTimeChange, void (CWnd::*)())
// The timer id is as wide as a pointer; storing it in a UINT would cut off ids made from addresses
// in a 64-bit program.
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, AfxSig_vt, OnTimer, void (CWnd::*)(UINT_PTR))
#define ON_WM_VSCROLL() \
  AFX_WM_ENTRY(WM_VSCROLL, AfxSig_vwwS, OnVScroll, void (CWnd::*)(UINT, UINT, CScrollBar*))
// The default handling of this message is what sends WM_SIZE and WM_MOVE, so a handler that does
// not pass it on also silences OnSize and OnMove.
#define ON_WM_WINDOWPOSCHANGED() \
  AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, AfxSig_vPOS, OnWindowPosChanged, void (CWnd::*)(WINDOWPOS*))
// Shares its signature with the entry above, but here the structure is still a proposal: changes
// to its position, size or flags take effect.
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, AfxSig_vPOS, OnWindowPosChanging, void (CWnd::*)(WINDOWPOS*))
// The two UINTs are the halves of wParam, key flags first: 0x00020040 gives the flags 0x0040 and
// button 2.
#define ON_WM_XBUTTONDBLCLK() \
  AFX_WM_ENTRY(WM_XBUTTONDBLCLK, AfxSig_vwwp, OnXButtonDblClk, void (CWnd::*)(UINT, UINT, CPoint))
#define ON_WM_XBUTTONDOWN() \
  AFX_WM_ENTRY(WM_XBUTTONDOWN, AfxSig_vwwp, OnXButtonDown, void (CWnd::*)(UINT, UINT, CPoint))
#define ON_WM_XBUTTONUP() AFX_WM_ENTRY(WM_XBUTTONUP, AfxSig_vwwp, OnXButtonUp, void (CWnd::*)(UINT, UINT, CPoint))
