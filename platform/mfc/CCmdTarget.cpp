#include "platform/mfc/CCmdTarget.h"

#include <cstdint>

#include "platform/mfc/AfxMsgCache.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/user/winuser.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

// The root of every message map chain: no entries, no base.
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG) nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

// Freed with the thread; the pointer itself outlives every destructor of the thread, so a
// look-up made while the thread's objects are being torn down finds it NULL and searches.
__thread AfxMsgLookupCache* afx_t_msgCache = nullptr;

namespace {

using LookupSlot = AfxMsgLookupSlot;
using LookupCache = AfxMsgLookupCache;

[[gnu::tls_model("initial-exec")]] thread_local bool t_cacheDead = false;
struct CacheOwner {
  ~CacheOwner() {
    delete afx_t_msgCache;
    afx_t_msgCache = nullptr;
    t_cacheDead = true;
  }
};
thread_local CacheOwner t_cacheOwner;

[[gnu::noinline]] LookupCache* NewCache() {
  if (afx_t_msgCache == nullptr && !t_cacheDead) {
    (void)&t_cacheOwner;  // make sure the owner exists, so the cache is freed with the thread
    afx_t_msgCache = new LookupCache;
  }
  return afx_t_msgCache;
}

inline LookupCache* Cache() {
  LookupCache* c = afx_t_msgCache;
  return c != nullptr ? c : NewCache();
}

const AFX_MSGMAP_ENTRY* FindInEntries(const AFX_MSGMAP_ENTRY* e, UINT msg, UINT code, UINT id) {
  if (msg >= WM_REGISTERED_BASE && msg <= 0xFFFF) {
    for (; e->nSig != AfxSig_end; ++e) {
      if (e->nMessage == WM_REGISTERED_BASE && *reinterpret_cast<const UINT*>(e->nSig) == msg) return e;
    }
    return nullptr;
  }
  for (; e->nSig != AfxSig_end; ++e) {
    if (e->nMessage == msg && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* SearchChain(const AFX_MSGMAP* map, UINT msg, UINT code, UINT id) {
  for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? (*map->pfnGetBaseMap)() : nullptr) {
    if (const AFX_MSGMAP_ENTRY* e = FindInEntries(map->lpEntries, msg, code, id)) return e;
  }
  return nullptr;
}

}  // namespace

namespace {

// A miss: the chain is searched and the slot remembers the answer.
[[gnu::noinline]] const AFX_MSGMAP_ENTRY* FillSlot(LookupSlot* slot, const AFX_MSGMAP* map, UINT msg, UINT code,
                                                   UINT id) {
  const AFX_MSGMAP_ENTRY* e = SearchChain(map, msg, code, id);
  if (slot != nullptr) *slot = LookupSlot{map, msg, code, id, e};
  return e;
}

}  // namespace

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID) {
  LookupCache* cache = Cache();
  if (cache == nullptr) return FillSlot(nullptr, pMap, nMsg, nCode, nID);
  LookupSlot& slot = cache->slots[AfxMsgSlotOf(pMap, nMsg, nCode, nID)];
  if (slot.map == pMap && slot.msg == nMsg && slot.code == nCode && slot.id == nID) return slot.entry;
  return FillSlot(&slot, pMap, nMsg, nCode, nID);
}

BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                              AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = pTarget;
    pHandlerInfo->pmf = pfn;
    return TRUE;
  }
  BOOL bResult = TRUE;
  AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
  switch (nSig) {
    case AfxSigCmd_v:
      (pTarget->*pfn)();
      break;
    case AfxSigCmd_b:
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)()>(pfn))();
      break;
    case AfxSigCmd_RANGE:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(UINT)>(pfn))(nID);
      break;
    case AfxSigCmd_EX:
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
      break;
    case AfxSigCmdUI: {
      // An update handler answers unless it asks for the next target (ContinueRouting).
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      pCmdUI->m_bContinueRouting = FALSE;
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
      bResult = !pCmdUI->m_bContinueRouting;
      pCmdUI->m_bContinueRouting = FALSE;
      break;
    }
    case AfxSigNotify_v:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR, pNotify->pResult);
      break;
    case AfxSigNotify_b:
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR,
                                                                                      pNotify->pResult);
      break;
    case AfxSigNotify_RANGE:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(pfn))(nID, pNotify->pNMHDR,
                                                                                 pNotify->pResult);
      break;
    case AfxSigNotify_EX:
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(pfn))(
          nID, pNotify->pNMHDR, pNotify->pResult);
      break;
    default:
      // A window-message entry cannot answer a command.
      return FALSE;
  }
  return bResult;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The message rides in the high word of nCode (0 for WM_COMMAND); the update query is the one
  // code that fills both words.
  UINT nMsg = 0;
  UINT code = (UINT)nCode;
  if (code != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(code);
    code = LOWORD(code);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  // A command-UI query (pExtra a CCmdUI) meeting a notification-only entry cannot happen: the
  // codes differ. A notification without its AFX_NOTIFY would, so refuse it.
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), nMsg, code, nID);
  if (e == nullptr) return FALSE;
  if ((e->nSig == AfxSigNotify_v || e->nSig == AfxSigNotify_b || e->nSig == AfxSigNotify_RANGE ||
       e->nSig == AfxSigNotify_EX) &&
      pExtra == nullptr && pHandlerInfo == nullptr)
    return FALSE;
  if (e->nSig == AfxSigCmdUI && pExtra == nullptr && pHandlerInfo == nullptr) return FALSE;
  return AfxDispatchCmdMsg(this, nID, nCode, e->pfn, pExtra, e->nSig, pHandlerInfo);
}
