#include "platform/mfc/CCmdTarget.h"

#include <cstdint>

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

namespace {

// A direct-mapped cache of look-ups, one per thread (message maps are read-only, so the only
// state is the cache itself, and keeping it per thread needs no lock). A slot remembers a miss
// as well as a hit: most messages a window gets have no handler.
struct LookupSlot {
  const AFX_MSGMAP* map;
  UINT msg;
  UINT code;
  UINT id;
  const AFX_MSGMAP_ENTRY* entry;
};
constexpr size_t kCacheSlots = 1024;  // power of two

struct LookupCache {
  LookupSlot slots[kCacheSlots];
  LookupCache() {
    for (LookupSlot& s : slots) s.map = nullptr;
  }
};

// Freed with the thread; the pointer itself outlives every destructor of the thread, so a
// look-up made while the thread's objects are being torn down finds it NULL and searches. Read
// for every message, so in the initial-exec model (a plain load), as the thread state is.
[[gnu::tls_model("initial-exec")]] thread_local LookupCache* t_cache = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool t_cacheDead = false;
struct CacheOwner {
  ~CacheOwner() {
    delete t_cache;
    t_cache = nullptr;
    t_cacheDead = true;
  }
};
thread_local CacheOwner t_cacheOwner;

LookupCache* Cache() {
  if (t_cache == nullptr && !t_cacheDead) {
    (void)&t_cacheOwner;  // make sure the owner exists, so the cache is freed with the thread
    t_cache = new LookupCache;
  }
  return t_cache;
}

inline size_t SlotOf(const AFX_MSGMAP* map, UINT msg, UINT code, UINT id) {
  uint64_t h = (uint64_t)(uintptr_t)map >> 4;
  h ^= (uint64_t)msg * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t)code * 0xC2B2AE3D27D4EB4Full;
  h ^= (uint64_t)id * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  return (size_t)h & (kCacheSlots - 1);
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

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID) {
  LookupCache* cache = Cache();
  if (cache == nullptr) return SearchChain(pMap, nMsg, nCode, nID);
  LookupSlot& slot = cache->slots[SlotOf(pMap, nMsg, nCode, nID)];
  if (slot.map == pMap && slot.msg == nMsg && slot.code == nCode && slot.id == nID) return slot.entry;
  const AFX_MSGMAP_ENTRY* e = SearchChain(pMap, nMsg, nCode, nID);
  slot = LookupSlot{pMap, nMsg, nCode, nID, e};
  return e;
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
