// Talking to the window of another part of the program that registered an id: the receiver is
// the top-level window that answers the probe message (registered as "GoxProcessMsgProbe",
// wParam 0) with that id. Used to close a settings sheet left open elsewhere.
#pragma once
#include "platform/user/user.h"

class CProcessMsg {
 public:
  explicit CProcessMsg(UINT nID);
  // The probe message a receiver answers.
  static UINT GetProbeMessage();
  HWND GetReceiver() const { return m_hReceiver; }
  // Sends nMsg with wParam (lParam 0) to the receiver and gives its answer; FALSE without one.
  BOOL Send(UINT nMsg, WPARAM wParam, DWORD_PTR* pResult);

 private:
  [[maybe_unused]] UINT m_nID;
  HWND m_hReceiver = nullptr;
};
