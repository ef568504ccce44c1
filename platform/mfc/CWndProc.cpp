// The window procedure and message dispatch: AfxWndProc, the message maps' look-up, the cracking
// of each handler signature, command and notification routing, reflection.
#include "platform/mfc/CWnd.h"

#include <cstring>

#include "platform/mfc/AfxMsgCache.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWndImpl.h"
#include "platform/mfc/afxmsg.h"

namespace {

// What travels with a reflected WM_CTLCOLOR.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};

// A CDC wrapper living on the stack for the length of one handler call: control colours and
// erasing come with every paint, and need no entry in the handle maps.
class CStackDC : public CDC {
 public:
  explicit CStackDC(HDC h) { m_hDC = m_hAttribDC = h; }
  ~CStackDC() override { m_hDC = m_hAttribDC = nullptr; }
};

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg) {
  LRESULT lResult = 0;
  if (pMsg->message == WM_CREATE) {
    lResult = -1;  // the creation fails
  } else if (pMsg->message == WM_PAINT) {
    ::ValidateRect(pMsg->hwnd, nullptr);  // or the paint would come back for ever
  }
  e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL, AFX_IDP_INTERNAL_FAILURE);
  e->Delete();
  return lResult;
}

}  // namespace

// ---- The window procedure -------------------------------------------------------------------

WNDPROC AFXAPI AfxGetAfxWndProc() { return &CWnd::AfxWndProc; }

namespace {

// CWnd::OnWndMsg's body, the class's message map in hand (defined with the handlers' cracking).
[[gnu::always_inline]] inline BOOL WndMsgIn(CWnd* self, const AFX_MSGMAP* map, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* pResult);

// The function in the virtual-table slot of the member pmf, in the table at vptr; NULL where
// the layout of a pointer to a virtual member is not the one known here (x86's: one plus the
// slot's byte offset, odd for a virtual member).
template <class Pmf>
const void* VirtualSlot(const void* vptr, Pmf pmf) {
#if defined(__x86_64__) || defined(__i386__)
  struct Rep {
    uintptr_t ptr;
    ptrdiff_t adj;
  } rep;
  static_assert(sizeof(Pmf) == sizeof(Rep));
  std::memcpy(&rep, &pmf, sizeof rep);
  if ((rep.ptr & 1) == 0 || rep.adj != 0) return nullptr;
  const void* fn;
  std::memcpy(&fn, static_cast<const char*>(vptr) + (rep.ptr - 1), sizeof fn);
  return fn;
#else
  (void)vptr;
  (void)pmf;
  return nullptr;
#endif
}

const void* VtableOf(const CWnd* pWnd) {
  const void* vptr;
  std::memcpy(&vptr, static_cast<const void*>(pWnd), sizeof vptr);
  return vptr;
}

// Finds out, once per class and thread, whether the object's class keeps CWnd's OnWndMsg and
// WindowProc, and remembers its message map if it keeps OnWndMsg (a class's map is its class's,
// whatever the object).
[[gnu::noinline]] const AFX_MSGMAP* ClassifyWnd(AfxWndClassSlot& slot, const CWnd* pWnd, const void* vptr) {
  static const CWnd plain;
  const void* const plainVptr = VtableOf(&plain);
  const void* const proc = VirtualSlot(vptr, &CWnd::WindowProc);
  const void* const msg = VirtualSlot(vptr, &CWnd::OnWndMsg);
  const bool keepsMsg = msg != nullptr && msg == VirtualSlot(plainVptr, &CWnd::OnWndMsg);
  const bool keepsProc = keepsMsg && proc != nullptr && proc == VirtualSlot(plainVptr, &CWnd::WindowProc);
  slot.vptr = vptr;
  slot.map = keepsMsg ? AfxWndInternals::MessageMapOf(pWnd) : nullptr;
  slot.keepsProc = keepsProc;
  return slot.map;
}

BOOL CallMsgEntry(CWnd* self, const AFX_MSGMAP_ENTRY* e, UINT_PTR sig, UINT message, UINT lookup, WPARAM wParam,
                  LPARAM lParam, LRESULT* pResult);

// Every WM_CTLCOLORxxx is handled by the one WM_CTLCOLOR handler.
inline UINT LookupOf(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? (UINT)WM_CTLCOLOR : message;
}

[[gnu::noinline]] void FillDispatch(AfxMsgLookupCache* c, AfxWndDispatchSlot& slot, const CWnd* pWnd,
                                    const void* vptr, UINT lookup) {
  AfxWndClassSlot& cls = c->classes[AfxWndClassSlotOf(vptr)];
  const AFX_MSGMAP* const map = cls.vptr == vptr ? cls.map : ClassifyWnd(cls, pWnd, vptr);
  slot.vptr = vptr;
  slot.msg = lookup;
  slot.keepsMsg = map != nullptr;
  slot.keepsProc = map != nullptr && cls.keepsProc;
  slot.entry = map != nullptr ? AfxFindMessageEntryCached(map, lookup, 0, 0) : nullptr;
  // Registered messages carry the number's address in nSig; their handlers are LRESULT
  // (WPARAM, LPARAM) too.
  slot.direct = slot.entry != nullptr && (slot.entry->nMessage == WM_REGISTERED_BASE || slot.entry->nSig == AfxSig_lwl);
  slot.pfn = slot.direct ? slot.entry->pfn : nullptr;
}

// WindowProcOf for WM_COMMAND and WM_NOTIFY, which OnWndMsg routes further; apart, so that the
// common path keeps its registers.
[[gnu::noinline]] LRESULT RoutedProcOf(AfxMsgLookupCache* c, CWnd* pWnd, const void* vptr, UINT nMsg, WPARAM wParam,
                                       LPARAM lParam) {
  AfxWndClassSlot& slot = c->classes[AfxWndClassSlotOf(vptr)];
  const AFX_MSGMAP* const map = slot.vptr == vptr ? slot.map : ClassifyWnd(slot, pWnd, vptr);
  if (map == nullptr || !slot.keepsProc) return pWnd->WindowProc(nMsg, wParam, lParam);
  LRESULT lResult = 0;
  if (!WndMsgIn(pWnd, map, nMsg, wParam, lParam, &lResult)) lResult = pWnd->DefWindowProc(nMsg, wParam, lParam);
  return lResult;
}

// The handler the dispatch memo found for the message (a class keeping CWnd's OnWndMsg), called
// as OnWndMsg would, or DefWindowProc where the map has none: what CWnd::WindowProc does.
[[gnu::always_inline]] inline LRESULT CallDispatched(CWnd* pWnd, const AfxWndDispatchSlot& d, UINT nMsg, UINT lookup,
                                                     WPARAM wParam, LPARAM lParam) {
  const AFX_MSGMAP_ENTRY* const e = d.entry;
  if (e == nullptr) return pWnd->DefWindowProc(nMsg, wParam, lParam);
  // Registered messages carry the number's address in nSig; their handlers are LRESULT
  // (WPARAM, LPARAM).
  const UINT_PTR sig = e->nMessage == WM_REGISTERED_BASE ? (UINT_PTR)AfxSig_lwl : e->nSig;
  if (sig == AfxSig_lwl) return (pWnd->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
  LRESULT lResult = 0;
  if (!CallMsgEntry(pWnd, e, sig, nMsg, lookup, wParam, lParam, &lResult))
    lResult = pWnd->DefWindowProc(nMsg, wParam, lParam);
  return lResult;
}

// The dispatch memo's slot for the object's class and the message, filled on a miss.
[[gnu::always_inline]] inline const AfxWndDispatchSlot& DispatchSlot(AfxMsgLookupCache* c, const CWnd* pWnd,
                                                                     const void* vptr, UINT lookup) {
  AfxWndDispatchSlot& d = c->dispatch[AfxWndDispatchSlotOf(vptr, lookup)];
  if (d.vptr != vptr || d.msg != lookup) FillDispatch(c, d, pWnd, vptr, lookup);
  return d;
}

// pWnd->WindowProc(nMsg, wParam, lParam), without the virtual calls (WindowProc, OnWndMsg,
// GetMessageMap) and the map's look-up for a class that keeps CWnd's WindowProc and OnWndMsg.
// WindowProcOf past the memo's common case: a slot to fill, or a handler to crack.
[[gnu::noinline]] LRESULT DispatchedProcOf(AfxMsgLookupCache* c, CWnd* pWnd, const void* vptr, UINT nMsg, UINT lookup,
                                           WPARAM wParam, LPARAM lParam) {
  const AfxWndDispatchSlot& d = DispatchSlot(c, pWnd, vptr, lookup);
  if (!d.keepsProc) return pWnd->WindowProc(nMsg, wParam, lParam);
  if (d.direct) return (pWnd->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(d.pfn))(wParam, lParam);
  return CallDispatched(pWnd, d, nMsg, lookup, wParam, lParam);
}

[[gnu::always_inline]] inline LRESULT WindowProcOf(CWnd* pWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (AfxMsgLookupCache* c = afx_t_msgCache) {
    const void* const vptr = VtableOf(pWnd);
    if (nMsg != WM_COMMAND && nMsg != WM_NOTIFY) {
      const UINT lookup = LookupOf(nMsg);
      // The common case, a slot that knows the class and message, decided here; the rest apart,
      // so that this path keeps nothing across a call.
      const AfxWndDispatchSlot& d = c->dispatch[AfxWndDispatchSlotOf(vptr, lookup)];
      if (d.vptr == vptr && d.msg == lookup) {
        if (d.direct && d.keepsProc)
          return (pWnd->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(d.pfn))(wParam, lParam);
        if (!d.keepsProc) {
          if (d.direct) c->note = {pWnd, vptr, nMsg, d.pfn};
          return pWnd->WindowProc(nMsg, wParam, lParam);
        }
      }
      return DispatchedProcOf(c, pWnd, vptr, nMsg, lookup, wParam, lParam);
    }
    return RoutedProcOf(c, pWnd, vptr, nMsg, wParam, lParam);
  }
  return pWnd->WindowProc(nMsg, wParam, lParam);
}

// AfxCallWndProc with the thread's state in hand (AfxWndProc has just looked it up).
// Only the four fields a message brings are kept for the caller's message: its time and point
// are read afresh by GetCurrentMessage.
[[gnu::always_inline]] inline LRESULT CallWndProcIn(AfxThreadState* s, CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam,
                                                    LPARAM lParam) {
  MSG cur;
  cur.hwnd = hWnd;
  cur.message = nMsg;
  cur.wParam = wParam;
  cur.lParam = lParam;
  const MSG* const outer = s->pSentMsg;
  s->pSentMsg = &cur;
  LRESULT lResult;
  try {
    lResult = WindowProcOf(pWnd, nMsg, wParam, lParam);
  } catch (CException* e) {
    lResult = AfxProcessWndProcException(e, &cur);
  }
  s->pSentMsg = outer;
  return lResult;
}

// A window losing its last message: WM_NCDESTROY, apart from the common path so that path keeps
// nothing across the call.
[[gnu::noinline]] LRESULT CallNcDestroy(AfxThreadState* s, CWnd* pWnd, HWND hWnd, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = CallWndProcIn(s, pWnd, hWnd, WM_NCDESTROY, wParam, lParam);
  // A class whose OnNcDestroy did not reach CWnd's still lets go of its window.
  if (CWnd* still = s->LookupPermanentWnd(hWnd)) AfxWndInternals::AfterNcDestroy(still);
  return lResult;
}

}  // namespace

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return pWnd->WindowProc(nMsg, wParam, lParam);  // the thread is ending
  return CallWndProcIn(s, pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  AfxThreadState* s = AfxGetThreadStateInline();
  if (s == nullptr) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  CWnd* pWnd = s->LookupPermanentWnd(hWnd);
  if (pWnd == nullptr) {
    if (s->pWndInit == nullptr || !IsCreationMessage(nMsg)) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    // The first message of a window of a framework class being made by CreateEx.
    pWnd = s->pWndInit;
    s->pWndInit = nullptr;
    AfxWndInternals::AttachNew(pWnd, hWnd, false);
  }
  if (nMsg == WM_NCDESTROY) return CallNcDestroy(s, pWnd, hWnd, wParam, lParam);
  return CallWndProcIn(s, pWnd, hWnd, nMsg, wParam, lParam);
}

// ---- Messages: WindowProc, OnWndMsg and the cracking of each signature ----------------------

namespace {

// CWnd::WindowProc past its fast path: the memo filled where it misses, a handler of another
// signature, or a class with an OnWndMsg of its own.
[[gnu::noinline]] LRESULT WindowProcSlow(CWnd* self, UINT message, WPARAM wParam, LPARAM lParam) {
  if (AfxMsgLookupCache* c = afx_t_msgCache) {
    if (message != WM_COMMAND && message != WM_NOTIFY) {
      const UINT lookup = LookupOf(message);
      const AfxWndDispatchSlot& d = DispatchSlot(c, self, VtableOf(self), lookup);
      if (d.keepsMsg) return CallDispatched(self, d, message, lookup, wParam, lParam);
    }
  }
  LRESULT lResult = 0;
  if (!self->OnWndMsg(message, wParam, lParam, &lResult)) lResult = self->DefWindowProc(message, wParam, lParam);
  return lResult;
}

}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Reached from a class's own WindowProc: a class that keeps CWnd's OnWndMsg has its handler
  // called straight from the dispatch memo. The common case, a LRESULT (WPARAM, LPARAM) handler
  // the memo already knows, is a plain jump to the handler.
  if (const AfxMsgLookupCache* c = afx_t_msgCache) {
    const void* const vptr = VtableOf(this);
    // The window procedure's note of the message it has just handed to this class's override.
    if (c->note.obj == this && c->note.msg == message && c->note.vptr == vptr)
      return (this->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(c->note.pfn))(wParam, lParam);
    const UINT lookup = LookupOf(message);
    const AfxWndDispatchSlot* const d = &c->dispatch[AfxWndDispatchSlotOf(vptr, lookup)];
    if (d->vptr == vptr && d->msg == lookup && d->direct && message != WM_COMMAND && message != WM_NOTIFY)
      return (this->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(d->pfn))(wParam, lParam);
  }
  return WindowProcSlow(this, message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return 0;
  const MSG m = SentMsg(s);
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() {
  static thread_local MSG none{};
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return &none;
  s->lastSentMsg = SentMsg(s);
  s->lastSentMsg.time = (DWORD)::GetMessageTime();
  DWORD pos = ::GetMessagePos();
  s->lastSentMsg.pt.x = (short)LOWORD(pos);
  s->lastSentMsg.pt.y = (short)HIWORD(pos);
  return &s->lastSentMsg;
}

namespace {

// Cracks the message's parameters for the handler's signature and calls it; FALSE when the
// entry does not answer the message. Kept apart from OnWndMsg, so that the look-up and the
// LRESULT (WPARAM, LPARAM) handlers, the most common by far, do without the frame this needs.
[[gnu::noinline]] BOOL CallMsgEntry(CWnd* self, const AFX_MSGMAP_ENTRY* e, UINT_PTR sig, UINT message, UINT lookup,
                                    WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  const AFX_PMSG pfn = e->pfn;
  switch (sig) {
    case AfxSig_lwl:
      lResult = (self->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
      break;
    case AfxSig_vv:
      (self->*AfxMsgFnAs<void (CWnd::*)()>(pfn))();
      break;
    case AfxSig_bv:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)()>(pfn))();
      break;
    case AfxSig_hv:
      lResult = (LRESULT)(self->*AfxMsgFnAs<HCURSOR (CWnd::*)()>(pfn))();
      break;
    case AfxSig_wv:
      lResult = (LRESULT)(self->*AfxMsgFnAs<UINT (CWnd::*)()>(pfn))();
      break;
    case AfxSig_is:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_bs:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_vwii:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, int, int)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vii:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, int)>(pfn))((short)LOWORD(lParam), (short)HIWORD(lParam));
      break;
    case AfxSig_vwp:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, CPoint)>(pfn))((UINT)wParam, CPoint(lParam));
      break;
    case AfxSig_vwwp:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, CPoint)>(pfn))(GET_KEYSTATE_WPARAM(wParam),
                                                                  GET_XBUTTON_WPARAM(wParam), CPoint(lParam));
      lResult = TRUE;
      break;
    case AfxSig_bwsp:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
          LOWORD(wParam), (short)HIWORD(wParam), CPoint(lParam));
      // FALSE: not taken, the window system passes the wheel on to the parent.
      if (!lResult) return FALSE;
      break;
    case AfxSig_vwsp:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, short, CPoint)>(pfn))(LOWORD(wParam), (short)HIWORD(wParam),
                                                                   CPoint(lParam));
      break;
    case AfxSig_vwww:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, UINT)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vt:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT_PTR)>(pfn))((UINT_PTR)wParam);
      break;
    case AfxSig_vwwS:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
          LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle((HWND)lParam)));
      break;
    case AfxSig_vww:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam), HIWORD(wParam));
      break;
    case AfxSig_bWww:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(CWnd::FromHandle((HWND)wParam),
                                                                           LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_iWww:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(CWnd::FromHandle((HWND)wParam),
                                                                          LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vWp:
      (self->*AfxMsgFnAs<void (CWnd::*)(CWnd*, CPoint)>(pfn))(CWnd::FromHandle((HWND)wParam), CPoint(lParam));
      break;
    case AfxSig_vW:
      // WM_CAPTURECHANGED names the new capture window in lParam; the focus messages in wParam.
      (self->*AfxMsgFnAs<void (CWnd::*)(CWnd*)>(pfn))(
          CWnd::FromHandle(message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam));
      break;
    case AfxSig_vbw:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, UINT)>(pfn))((BOOL)wParam, (UINT)lParam);
      break;
    case AfxSig_vb:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL)>(pfn))((BOOL)wParam);
      break;
    case AfxSig_bb:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(BOOL)>(pfn))((BOOL)wParam);
      break;
    case AfxSig_vbWW:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, CWnd*, CWnd*)>(pfn))(
          self->m_hWnd == (HWND)lParam, CWnd::FromHandle((HWND)lParam), CWnd::FromHandle((HWND)wParam));
      break;
    case AfxSig_vwWb:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), CWnd::FromHandle((HWND)lParam),
                                                                 (BOOL)HIWORD(wParam));
      break;
    case AfxSig_vbd:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, DWORD)>(pfn))((BOOL)wParam, (DWORD)lParam);
      break;
    case AfxSig_hDWw: {
      if (lookup != WM_CTLCOLOR || message == WM_CTLCOLOR) return FALSE;
      CStackDC dc((HDC)wParam);
      HBRUSH hbr = (self->*AfxMsgFnAs<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
          &dc, CWnd::FromHandle((HWND)lParam), message - WM_CTLCOLORMSGBOX);
      lResult = (LRESULT)hbr;
      break;
    }
    case AfxSig_hDw: {
      if (message != WM_REFLECT_BASE + WM_CTLCOLOR || lParam == 0) return FALSE;
      const AFX_CTLCOLOR* ctl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
      CStackDC dc(ctl->hDC);
      HBRUSH hbr = (self->*AfxMsgFnAs<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(&dc, ctl->nCtlType);
      // NULL: the control leaves its colours to the parent.
      if (hbr == nullptr) return FALSE;
      lResult = (LRESULT)hbr;
      break;
    }
    case AfxSig_bD: {
      CStackDC dc((HDC)wParam);
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(CDC*)>(pfn))(&dc);
      break;
    }
    case AfxSig_vD: {
      CStackDC dc((HDC)wParam);
      (self->*AfxMsgFnAs<void (CWnd::*)(CDC*)>(pfn))(&dc);
      break;
    }
    case AfxSig_vDw: {
      CStackDC dc((HDC)wParam);
      (self->*AfxMsgFnAs<void (CWnd::*)(CDC*, UINT)>(pfn))(&dc, (UINT)lParam);
      break;
    }
    case AfxSig_vDRAWITEM:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))((int)wParam,
                                                                     reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vMEASUREITEM:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(
          (int)wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_iCOMPAREITEM:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(pfn))(
          (int)wParam, reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case AfxSig_vDELETEITEM:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(pfn))((int)wParam,
                                                                       reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vDRAWITEM_R:
      (self->*AfxMsgFnAs<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vMEASUREITEM_R:
      (self->*AfxMsgFnAs<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_iCOMPAREITEM_R:
      lResult = (self->*AfxMsgFnAs<int (CWnd::*)(LPCOMPAREITEMSTRUCT)>(pfn))(
          reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case AfxSig_vDELETEITEM_R:
      (self->*AfxMsgFnAs<void (CWnd::*)(LPDELETEITEMSTRUCT)>(pfn))(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vwl:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, LPARAM)>(pfn))((UINT)wParam, lParam);
      break;
    case AfxSig_lp:
      lResult = (self->*AfxMsgFnAs<LRESULT (CWnd::*)(CPoint)>(pfn))(CPoint(lParam));
      break;
    case AfxSig_bWCDS:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(pfn))(
          CWnd::FromHandle((HWND)wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
      break;
    case AfxSig_vPOS:
      (self->*AfxMsgFnAs<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case AfxSig_vMMI:
      (self->*AfxMsgFnAs<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case AfxSig_vwR:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, LPRECT)>(pfn))((UINT)wParam, reinterpret_cast<LPRECT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vCALC:
      (self->*AfxMsgFnAs<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(
          (BOOL)wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case AfxSig_vws:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, LPCTSTR)>(pfn))((UINT)wParam, reinterpret_cast<LPCTSTR>(lParam));
      break;
    case AfxSig_vDROP:
      (self->*AfxMsgFnAs<void (CWnd::*)(HDROP)>(pfn))((HDROP)wParam);
      break;
    case AfxSig_bHELPINFO:
      lResult = (self->*AfxMsgFnAs<BOOL (CWnd::*)(HELPINFO*)>(pfn))(reinterpret_cast<HELPINFO*>(lParam));
      break;
    case AfxSig_vwwh:
      (self->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
      break;
    case AfxSig_viSTYLE:
      (self->*AfxMsgFnAs<void (CWnd::*)(int, LPSTYLESTRUCT)>(pfn))((int)wParam,
                                                                  reinterpret_cast<LPSTYLESTRUCT>(lParam));
      break;
    default:
      // A command or thread entry under a window message number: not a window handler.
      return FALSE;
  }
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

[[gnu::always_inline]] inline BOOL WndMsgIn(CWnd* self, const AFX_MSGMAP* map, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!self->OnCommand(wParam, lParam)) return FALSE;
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT lResult = 0;
    if (lParam == 0 || !self->OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
  }
  const UINT lookup = LookupOf(message);
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntryCached(map, lookup, 0, 0);
  if (e == nullptr) return FALSE;
  // Registered messages carry the number's address in nSig; their handlers are LRESULT (WPARAM,
  // LPARAM).
  const UINT_PTR sig = e->nMessage == WM_REGISTERED_BASE ? (UINT_PTR)AfxSig_lwl : e->nSig;
  if (sig == AfxSig_lwl) {
    const LRESULT lResult = (self->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
  }
  return CallMsgEntry(self, e, sig, message, lookup, wParam, lParam, pResult);
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return WndMsgIn(this, GetMessageMap(), message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    // A menu item or accelerator: id 0 is no command, and a command its update handler
    // disables does not run.
    if (nID == 0) return FALSE;
    CEnableProbeCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
    if (!state.m_bEnabled) return TRUE;
    nCode = CN_COMMAND;
  } else {
    AfxThreadState* s = AfxGetThreadState();
    if (s != nullptr && s->hLockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled its own notification
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = pNMHDR->hwndFrom;
  // The id is the control's own (as the framework reads it); a notification without a window
  // behind it goes by the id it carries.
  UINT nID = (hWndCtrl != nullptr && ::IsWindow(hWndCtrl)) ? (UINT)(WORD)::GetDlgCtrlID(hWndCtrl)
                                                            : (UINT)(WORD)pNMHDR->idFrom;
  int nCode = (int)pNMHDR->code;
  AfxThreadState* s = AfxGetThreadState();
  if (s != nullptr && s->hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (hWndCtrl != nullptr && ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, pNMHDR};
  return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (pWnd == nullptr) return FALSE;
  return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  const MSG m = SentMsg(s);
  return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      if (CWnd::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify = {pResult, pNMHDR};
      return CWnd::OnCmdMsg(0, (int)MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl = {(HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX};
        return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
      }
      return FALSE;
  }
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  if ((m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) != 0) FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    }
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::IsFrameWnd() const { return FALSE; }
