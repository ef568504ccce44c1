// Accelerator tables: keys that stand for commands. A table is made from ACCEL entries (or found
// by name among the definitions registered at start-up, the way Win32 finds accelerator
// resources), and TranslateAccelerator turns a matching key message into WM_COMMAND.
#pragma once

#include "platform/user/winuser.h"

#define ERROR_INVALID_ACCEL_HANDLE 1403L

#define FVIRTKEY TRUE  // key is a virtual-key code; else a character code
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

// NULL (ERROR_INVALID_PARAMETER) for no entries.
HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel);
#define CreateAcceleratorTable CreateAcceleratorTableA
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Copies up to cAccelEntries entries; with lpAccelDst NULL, the number of entries.
int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
#define CopyAcceleratorTable CopyAcceleratorTableA

// Registers (or replaces) the entries named lpName (MAKEINTRESOURCE(id) or a string, without
// regard to case).
BOOL UserRegisterAccelerators(LPCSTR lpName, const ACCEL* entries, int count);
// A table of the registered entries; NULL (ERROR_RESOURCE_NAME_NOT_FOUND) when none. Loading one
// name twice gives the same table, which lives as long as the process, as a resource's does.
HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName);
#define LoadAccelerators LoadAcceleratorsA

// For WM_KEYDOWN / WM_SYSKEYDOWN (virtual-key entries: the Shift, Ctrl and Alt states must be
// exactly those the entry names) and WM_CHAR / WM_SYSCHAR (character entries; FALT needs Alt):
// the first matching entry sends WM_COMMAND (HIWORD(wParam) 1) to hWnd and the answer is TRUE.
// When the command is an item of the window's menu, WM_INITMENU goes first, and a disabled item
// swallows the key without a command.
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
#define TranslateAccelerator TranslateAcceleratorA
