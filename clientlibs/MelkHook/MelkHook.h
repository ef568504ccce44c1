// The keyboard hook: registered keys pressed in any window of the program go to one target
// window as message 32869 (wParam the virtual-key code) instead of the window that has the
// keyboard. Key repeats and releases of a registered key are taken too, and not posted.
//
// UI thread only (the hook runs on the threads that read input).
#pragma once
#include "platform/win32/wintypes.h"

constexpr UINT kMelkHotKeyMessage = 0x8000 + 101;  // WM_APP + 101

// The window the keys are posted to (NULL: none; keys are then left to the program).
BOOL MelkHookSetTarget(HWND hTarget);
// A key to take (vk 1..254; nFlags and nReserved as the caller's contract gives them, 1 and 0).
// FALSE for a key out of range.
BOOL MelkHookRegister(int vk, int nFlags, int nReserved);
BOOL MelkHookUnregister(int vk, int nFlags, int nReserved);
// Starts and ends the hook; installing twice keeps one hook.
BOOL MelkHookInstall();
void MelkHookUninstall();
BOOL MelkHookIsInstalled();
// Whether the hook hears keys while no window of the program holds the keyboard: never here.
BOOL MelkHookIsSystemWide();
