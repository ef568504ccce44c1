/*
 * Finds a receiver window once, in the constructor, by probing top-level windows until one answers
 * with the wanted id, then sends messages to that stored handle. Both the probe and the send use
 * time-outs, so a hung window cannot block the caller for good.
 */
#include "clientlibs/goxUtil/CProcessMsg.h"

namespace {

struct Search {
  UINT probe, id;
  HWND found;
};

BOOL CALLBACK Probe(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD_PTR answer = 0;
  // The call returns 0 on failure or time-out, so the answer counts only after it succeeds.
  if (SendMessageTimeoutA(h, s->probe, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) && answer == s->id) {
    s->found = h;
    // FALSE stops the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

UINT CProcessMsg::GetProbeMessage() {
  static const UINT msg = RegisterWindowMessageA("GoxProcessMsgProbe");
  return msg;
}

CProcessMsg::CProcessMsg(UINT nID) : m_nID(nID) {
  // Windows that don't know the probe normally answer 0, so an id of 0 would match nearly any of
  // them.
  if (nID == 0) return;
  Search s{GetProbeMessage(), nID, nullptr};
  EnumWindows(Probe, reinterpret_cast<LPARAM>(&s));
  m_hReceiver = s.found;
}

BOOL CProcessMsg::Send(UINT nMsg, WPARAM wParam, DWORD_PTR* pResult) {
  // The window may have closed since the constructor found it.
  if (m_hReceiver == nullptr || !IsWindow(m_hReceiver)) return FALSE;
  DWORD_PTR r = 0;
  if (!SendMessageTimeoutA(m_hReceiver, nMsg, wParam, 0, SMTO_ABORTIFHUNG, 5000, &r)) return FALSE;
  if (pResult) *pResult = r;
  return TRUE;
}
