// What the toolkit's SDI and MDI frames share: making their command bars and the keys the bars
// take before the frame's accelerators. The two frames derive from different framework frames, so
// they call these rather than a common base.
#pragma once
#include "platform/xtp/CXTPCommandBars.h"

// Command bars of class pCommandBarsClass (CXTPCommandBars when NULL) sited on pFrame, docking
// enabled; NULL when the class is no command-bars class or cannot be made.
CXTPCommandBars* XTPCreateFrameCommandBars(CWnd* pFrame, CRuntimeClass* pCommandBarsClass);

// A message for the frame's PreTranslateMessage: TRUE for Escape in customise mode, which ends
// it; FALSE when it belongs to a bar's edit or combo
// box (no accelerator takes it), TRUE when the menu bar opened a menu by its mnemonic, and -1 when
// the frame goes on with its own translation.
int XTPFrameTranslateForBars(HWND hFrame, CXTPCommandBars* pBars, MSG* pMsg);

// At the frame's idle update: the command UI of its shown floating bars, windows of their own
// that the update of the frame's children does not reach.
void XTPFrameUpdateFloatingBars(CXTPCommandBars* pBars);
