// The reload after the user's files were imported into the running program: every process-wide
// settings store reads the user's folders again and every window learns of it. Each change is
// announced to the login library (VornCall with an empty user, -1, the change code and a text).
//
// The steps, in order; step 0 always runs and does not count, the others stop the sequence at
// the first that fails:
//   0. the system parameters from the user's data folder;
//   1. the symbol lists (4 "ListCntChange"), then the column-title sets (5): not without the
//      stock manager, its list manager and its title manager;
//   2. the page numbers of PageNo.xml (13);
//   3. the alert parameters (37);
//   4. every main frame's symbol colours (25) and field colours (25); the two global hot keys
//      from the user's minimode.xml (24, 27, 28, 29, 26), command 9253 to the frame manager's
//      window, the system parameters saved (12);
//   5. the page auto-play list.
// What only the frame manager and the application know (hot keys, the frame manager's window,
// the auto-play list) the installed reload's overrides give; without them the hot keys are left
// as they are and step 5 fails.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CSettingsReload {
 public:
  virtual ~CSettingsReload() = default;
  // TRUE when steps 1 to 5 all succeeded.
  BOOL Run();

 protected:
  virtual void Announce(int nCode, LPCSTR szText);
  // The frame manager installs the keys stored for indexes 0 and 1 in the file (0: none);
  // FALSE when there is no frame manager.
  virtual BOOL ReloadHotKeys(const CString& strMiniModeFile) { return FALSE; }
  virtual HWND GetFrameMgrWnd() { return nullptr; }
  // The auto-play list read again from the user's settings folder; FALSE when there is none.
  virtual BOOL ReloadAutoPlayList() { return FALSE; }

 private:
  BOOL ReloadSymbolLists();
  BOOL ReloadColorsAndKeys();
};

// The reload the program runs (the application installs its own; NULL the plain one).
void SetSettingsReload(CSettingsReload* pReload);
CSettingsReload* GetSettingsReload();
