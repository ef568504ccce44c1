// The resources the library carries: the trade-screen configuration (3001), the colour set
// (3000), the empty configuration (3002) and the brokerage's banner (2500).
#pragma once

#include <string_view>

#include "platform/win32/wintypes.h"

// The text of TEXTFILE id (Big5 / active code page XML); empty for an id the library lacks.
std::string_view TSConfigText(int id);
// A new 360 x 48, 24-bit banner bitmap; the caller owns it. Null on failure.
HBITMAP TSCreateBannerBitmap();
