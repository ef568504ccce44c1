// One modal dialog at a time. Every handler that opens a modal dialog places a guard on its stack
// and asks CanShowDialog first; a second dialog asked for while one is up is refused with one
// message box. The guard is a process-wide depth counter with a scoped increment; the print
// preview and the main frame raise and lower the same counter directly. UI thread only.
#pragma once
#include "platform/win32/wintypes.h"

class CWnd;

// The UI string shown when a dialog is refused.
constexpr UINT IDS_MODAL_DIALOG_OPEN = 35077;

class CModalDialogGuard {
 public:
  CModalDialogGuard();
  ~CModalDialogGuard();
  CModalDialogGuard(const CModalDialogGuard&) = delete;
  CModalDialogGuard& operator=(const CModalDialogGuard&) = delete;

  // TRUE when this guard is the only one up; otherwise FALSE, after telling the user once (no
  // second box while the first is shown).
  BOOL CanShowDialog(CWnd* parent);
};

int GetModalDialogDepth();
int IncModalDialogDepth();
int DecModalDialogDepth();

// Told the depth whenever it goes from 0 to 1 or back to 0: windows that have work only while a
// modal dialog is up (a timer that stands in for the idle time the dialog's loop does not give)
// start it then instead of polling the depth. One watcher per key; set null to remove.
void SetModalDialogWatcher(const void* key, void (*watcher)(const void* key, int depth));
