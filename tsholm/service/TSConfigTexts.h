// The text resources the library carries: the trade-screen configuration (3001), the colour set
// (3000) and the empty configuration (3002). The brokerage's banner is bitmap resource 2500
// (resources/bitmaps/2500.bmp).
#pragma once

#include <string_view>

#include "platform/win32/wintypes.h"

// The text of TEXTFILE id (Big5 / active code page XML); empty for an id the library lacks.
std::string_view TSConfigText(int id);
