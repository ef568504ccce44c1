// CCmdTarget: the base of every object that receives commands (windows, documents, threads and
// the application), and the message maps that tie messages and command ids to member functions.
//
// A class declares DECLARE_MESSAGE_MAP() and lists its entries between BEGIN_MESSAGE_MAP(cls,
// base) and END_MESSAGE_MAP(); the entry macros (ON_COMMAND, ON_WM_SIZE, ...) are in afxmsg.h.
// A map chains to its base class's map, so a handler of a base class is found when the derived
// class has none. Look-ups are cached per thread (map, message, code, id), so dispatching a
// message costs a hash probe once the cache is warm.
//
// This header may include only CObject.h: CWinThread.h includes it to derive from CCmdTarget.
#pragma once
#include <cstring>

#include "platform/mfc/CObject.h"

class CCmdTarget;
class CCmdUI;
struct tagNMHDR;

typedef void (CCmdTarget::*AFX_PMSG)();

// Message maps keep every handler as an AFX_PMSG; the entry macros store the member function's
// bits unchanged and the dispatcher reads them back as the type the signature names. (A cast
// between member-function types would do the same, but compilers rightly warn about it.)
template <class F>
inline AFX_PMSG AfxMsgFn(F pfn) noexcept {
  static_assert(sizeof(F) == sizeof(AFX_PMSG), "message handlers must be plain member functions");
  AFX_PMSG p;
  std::memcpy(static_cast<void*>(&p), static_cast<const void*>(&pfn), sizeof p);
  return p;
}
template <class F>
inline F AfxMsgFnAs(AFX_PMSG p) noexcept {
  static_assert(sizeof(F) == sizeof(AFX_PMSG), "message handlers must be plain member functions");
  F pfn;
  std::memcpy(static_cast<void*>(&pfn), static_cast<const void*>(&p), sizeof pfn);
  return pfn;
}

// One entry of a message map. nSig says how the handler is called (one of AfxSig); for a
// registered message (nMessage 0xC000) it holds the address of the UINT that keeps the number.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, or WM_COMMAND / WM_NOTIFY (+ WM_REFLECT_BASE when reflected)
  UINT nCode;     // control notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
  UINT nID;       // command or control id (first of a range)
  UINT nLastID;   // last id of a range, nID otherwise
  UINT_PTR nSig;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// How a handler found by OnCmdMsg is reported when the caller only asks whether one exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// What travels with a WM_NOTIFY through OnCmdMsg.
struct AFX_NOTIFY {
  LRESULT* pResult;
  tagNMHDR* pNMHDR;
};

// Command codes of OnCmdMsg: a menu item, accelerator or button (CN_COMMAND, also BN_CLICKED)
// and the command-UI update query.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// Reflected messages come back to the control that sent them as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00
#define WM_REGISTERED_BASE 0xC000

// Handler signatures: how OnWndMsg and OnCmdMsg crack a message for the member function.
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,

  // Commands and notifications (CCmdTarget).
  AfxSigCmd_v,         // void ()
  AfxSigCmd_b,         // BOOL ()
  AfxSigCmd_RANGE,     // void (UINT nID)
  AfxSigCmd_EX,        // BOOL (UINT nID)
  AfxSigCmdUI,         // void (CCmdUI*)
  AfxSigNotify_v,      // void (NMHDR*, LRESULT*)
  AfxSigNotify_b,      // BOOL (NMHDR*, LRESULT*)
  AfxSigNotify_RANGE,  // void (UINT nID, NMHDR*, LRESULT*)
  AfxSigNotify_EX,     // BOOL (UINT nID, NMHDR*, LRESULT*)

  // Thread messages (CWinThread).
  AfxSig_vwl_thread,  // void (WPARAM, LPARAM)

  // Window messages (CWnd).
  AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)
  AfxSig_vv,          // void ()
  AfxSig_bv,          // BOOL ()
  AfxSig_hv,          // HCURSOR ()
  AfxSig_wv,          // UINT ()
  AfxSig_is,          // int (LPCREATESTRUCT)
  AfxSig_bs,          // BOOL (LPCREATESTRUCT)
  AfxSig_vwii,        // void (UINT, int, int)
  AfxSig_vii,         // void (int, int)
  AfxSig_vwp,         // void (UINT, CPoint)
  AfxSig_vwwp,        // void (UINT nFlags, UINT nButton, CPoint)       (X buttons)
  AfxSig_bwsp,        // BOOL (UINT, short, CPoint)                     (wheel)
  AfxSig_vwsp,        // void (UINT, short, CPoint)                     (horizontal wheel)
  AfxSig_vwww,        // void (UINT, UINT, UINT)                        (keys, characters)
  AfxSig_vt,          // void (UINT_PTR)                                (timer)
  AfxSig_vwwS,        // void (UINT, UINT, CScrollBar*)                 (scroll)
  AfxSig_vww,         // void (UINT, UINT)                              (reflected scroll)
  AfxSig_bWww,        // BOOL (CWnd*, UINT, UINT)                       (set cursor)
  AfxSig_iWww,        // int (CWnd*, UINT, UINT)                        (mouse activate)
  AfxSig_vWp,         // void (CWnd*, CPoint)                           (context menu)
  AfxSig_vW,          // void (CWnd*)                                   (focus, capture)
  AfxSig_vbw,         // void (BOOL, UINT)                              (show window)
  AfxSig_vb,          // void (BOOL)
  AfxSig_bb,          // BOOL (BOOL)
  AfxSig_vbWW,        // void (BOOL, CWnd*, CWnd*)                      (MDI activate)
  AfxSig_vwWb,        // void (UINT, CWnd*, BOOL)                       (activate)
  AfxSig_vbd,         // void (BOOL, DWORD)                             (activate application)
  AfxSig_hDWw,        // HBRUSH (CDC*, CWnd*, UINT)                     (control colours)
  AfxSig_hDw,         // HBRUSH (CDC*, UINT)                            (reflected control colours)
  AfxSig_bD,          // BOOL (CDC*)                                    (erase background)
  AfxSig_vD,          // void (CDC*)
  AfxSig_vDRAWITEM,   // void (int, LPDRAWITEMSTRUCT)
  AfxSig_vMEASUREITEM,  // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_iCOMPAREITEM,  // int (int, LPCOMPAREITEMSTRUCT)
  AfxSig_vDELETEITEM,   // void (int, LPDELETEITEMSTRUCT)
  AfxSig_vDRAWITEM_R,   // void (LPDRAWITEMSTRUCT)                      (reflected)
  AfxSig_vMEASUREITEM_R,  // void (LPMEASUREITEMSTRUCT)                 (reflected)
  AfxSig_iCOMPAREITEM_R,  // int (LPCOMPAREITEMSTRUCT)                  (reflected)
  AfxSig_vDELETEITEM_R,   // void (LPDELETEITEMSTRUCT)                  (reflected)
  AfxSig_vwl,         // void (UINT, LPARAM)                            (system command, parent notify)
  AfxSig_lp,          // LRESULT (CPoint)                               (hit test)
  AfxSig_bWCDS,       // BOOL (CWnd*, COPYDATASTRUCT*)
  AfxSig_vPOS,        // void (WINDOWPOS*)
  AfxSig_vMMI,        // void (MINMAXINFO*)
  AfxSig_vwR,         // void (UINT, LPRECT)                            (sizing, moving)
  AfxSig_vCALC,       // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_vws,         // void (UINT, LPCTSTR)                           (setting change)
  AfxSig_vDROP,       // void (HDROP)
  AfxSig_bHELPINFO,   // BOOL (HELPINFO*)
  AfxSig_vwwh,        // void (UINT, UINT, HMENU)                       (menu select)
  AfxSig_viSTYLE,     // void (int, LPSTYLESTRUCT)
  AfxSig_vDw,         // void (CDC*, UINT)                              (print client)
};

// In a class declaration: the class has a message map of its own.
#define DECLARE_MESSAGE_MAP()                           \
 protected:                                             \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                          \
    typedef theClass ThisClass;                                                     \
    typedef baseClass TheBaseClass;                                                 \
    (void)sizeof(ThisClass*);                                                       \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                     \
  {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}                                       \
  }                                                                           \
  ;                                                                           \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                         \
  }

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Routes a command (nCode CN_COMMAND or a control notification code, with the message in the
  // high word: MAKELONG(code, WM_NOTIFY)) or a command-UI query (CN_UPDATE_COMMAND_UI, pExtra the
  // CCmdUI*) through this object's message map. With pHandlerInfo it only reports the handler.
  // TRUE when handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The hourglass while a long operation runs (counted: nested calls need as many ends).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  friend struct AfxMsgMapAccess;
};

// The entry that handles (nMsg, nCode, nID) in pMap or one of its base maps, or NULL. Registered
// window messages (0xC000..0xFFFF) match entries made with ON_REGISTERED_MESSAGE and
// ON_REGISTERED_THREAD_MESSAGE. The answer is cached per thread.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID);

// Calls a command or notification handler found in a message map (as OnCmdMsg does).
BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                              UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo);
