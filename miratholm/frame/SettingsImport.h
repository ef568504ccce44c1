// The reload after the user's files were imported into the running program: every process-wide
// settings store reads the user's folders again and every window learns of it. Each change is
// announced to the login library (VornCall with an empty user, -1, the change code and a text).
//
// The steps, in order; step 0 always runs and does not count, the others stop the sequence at
// the first that fails:
//   0. the system parameters from the user's data folder;
//   1. the symbol lists (4 "ListCntChange"), then the column-title sets (5): not without the
//      stock manager, its list manager and its title manager;
//   2. the page numbers of PageNo.xml (13): not without the page-number registry;
//   3. the alert parameters (37);
//   4. every main frame's symbol colours (25) and field colours (25); the two global hot keys
//      from the user's minimode.xml (24, 27, 28, 29, 26), command 9253 to the frame manager's
//      window, the system parameters saved (their saving announces 12);
//   5. the page auto-play list.
// What only the frame manager knows (its hot keys and its window) the application's hooks give;
// without them the hot keys are left as they are and no settings-changed command is sent. The
// auto-play list needs the stock manager: without it step 5 fails.
#pragma once
#include <functional>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// The frame manager's part of the reload, installed by the application for its session.
struct SettingsReloadHooks {
  // Reads the two global hot keys from the user's mini-mode file and installs them; FALSE when
  // there is no frame manager.
  std::function<BOOL()> reloadHotKeys;
  // The frame manager's window (NULL when there is none).
  std::function<HWND()> frameMgrWnd;
  // Every main frame's colour scheme reads its field-colour (TRUE) or symbol-colour list again;
  // without it the main frames of the process are found by their windows.
  std::function<void(BOOL bFields)> reloadColorLists;
  // The user's mini-mode file (program path) as the application names it; without it the
  // minimode.xml of the user data folder.
  std::function<CString()> miniModeFile;
};
void SetSettingsReloadHooks(SettingsReloadHooks hooks);

class CSettingsReload {
 public:
  virtual ~CSettingsReload() = default;
  // TRUE when steps 1 to 5 all succeeded.
  BOOL Run();

 protected:
  virtual void Announce(int nCode, LPCSTR szText);
  // The system parameters were saved (their saving announced code 12 itself): the program's
  // own stock manager is told.
  virtual void OnSysParamsSaved();
  // The frame manager installs the keys stored for indexes 0 and 1 in the file (0: none);
  // FALSE when there is no frame manager.
  virtual BOOL ReloadHotKeys(const CString& strMiniModeFile);
  virtual HWND GetFrameMgrWnd();
  virtual void ReloadColorLists(BOOL bFields);
  // The auto-play lists read again from the user's data folder (a missing file leaves none);
  // FALSE without the stock manager.
  virtual BOOL ReloadAutoPlayList();

 private:
  BOOL ReloadSymbolLists();
  BOOL ReloadColorsAndKeys();
};

// The reload the program runs (the application installs its own; NULL the plain one).
void SetSettingsReload(CSettingsReload* pReload);
CSettingsReload* GetSettingsReload();
