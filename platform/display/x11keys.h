// X11 keys as Windows sees them: key symbols to virtual-key codes, X key codes to the scan codes
// and extended-key flag of a PC keyboard, and the text of a key symbol when no input method is
// there to give it.
//
// Pure functions over numbers, so the tables are tested without an X server.
#pragma once

#include <cstddef>

#include "platform/win32/wintypes.h"

// The virtual key of an (unshifted) key symbol, 0 for symbols Windows has no key for.
// *extended: the key sits in the extended block (right Ctrl/Alt, arrows, navigation, keypad
// Enter and Divide), which Windows reports in bit 24 of the key message's lParam.
UINT X11KeysymToVk(unsigned long keysym, bool* extended);

// The PC scan code of an X key code of the evdev/XKB keyboard (key code = Linux input code + 8);
// 0 when the key has none. Sets *extended for the E0-prefixed keys.
UINT X11KeycodeToScan(unsigned int keycode, bool* extended);

// The virtual key of the key at this key code on a US keyboard, for key symbols of other layouts
// that have no virtual key of their own (a Cyrillic or Greek letter still names a letter key).
UINT X11KeycodeToUsVk(unsigned int keycode);

// The UTF-8 text of a key symbol (Latin-1 symbols and the 0x01000000 Unicode block), written to
// out (at least 5 bytes); returns its length, 0 for symbols without text. For the case where no
// input method turns the key into text.
int X11KeysymToUtf8(unsigned long keysym, char* out);
