// Lookups every window of the program uses: the session window, and message boxes in the
// program's style; the process memory report of the session's ten-minute step.
#pragma once
#include "platform/windows.h"

class CFrameMgr;
class CWnd;

// The session window kept by the application; NULL before the start created it and after exit.
CFrameMgr* GetFrameMgr();
void SetFrameMgr(CFrameMgr* frameMgr);

// The type with the exclamation icon added when it has none and its buttons are OK, OK/Cancel,
// Yes/No/Cancel or Yes/No; every other bit kept.
UINT AppMessageBoxType(UINT type);
// The text in a message box of the program's caption; the button pressed.
int AppMessageBox(HWND owner, LPCSTR text, UINT type);
int AppMessageBoxId(HWND owner, UINT textId, UINT type);
// UI string textId under the caption of UI string captionId (0 or an empty string: the program's).
int AppMessageBoxCaptioned(HWND owner, UINT textId, UINT captionId, UINT type);

// The program's message box kept above every window (MB_TOPMOST added to the type); a NULL owner
// is the session window. The button pressed.
int AppTopMostMessageBox(LPCSTR text, CWnd* owner, UINT type);
// The window comes to the front; a minimised one is shown maximised first. FALSE for no window
// or when it cannot come forward. (One input queue serves every thread here: nothing to attach.)
BOOL ForceForegroundWindow(CWnd* wnd);
// The login library's application state is a ready one (2 or 3; the last reading stands when a
// reading fails, TRUE before any).
BOOL IsAppRestartState();

// Total physical memory (MB), memory load (%) and available memory (MB); always TRUE.
BOOL GetMemoryStatus(int* totalMB, int* loadPercent, int* availMB);
void LogMemoryStatus(int totalMB, int loadPercent, int availMB);
