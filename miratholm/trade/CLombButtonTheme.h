// The trade library's button colours: normal, pushed, highlighted and checked faces, which the
// tabs of the trade screens take for their own.
#pragma once

#include "platform/win32/wintypes.h"

struct CLombButtonTheme {
  static constexpr COLORREF clrBack2 = RGB(0xE8, 0xEC, 0xF3);
  static constexpr COLORREF clrBackPushed2 = RGB(0xB9, 0xC8, 0xE0);
  static constexpr COLORREF clrBackHilite2 = RGB(0xD5, 0xE2, 0xF5);
  static constexpr COLORREF clrChecked2 = RGB(0xFF, 0xFF, 0xFF);
};
