// Test support of the frame's chart pages: a symbol's daily history for the test market.
#pragma once
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace framebars {

// 60 daily bars from 2025/01/01 (the 1st to the 28th of January and February, then March's
// first four days), closes 1000, 1003, ... (repeating after 40).
inline std::vector<QuoteBar> Days() {
  std::vector<QuoteBar> out;
  for (int month = 1; month <= 3; ++month)
    for (int day = 1; day <= (month < 3 ? 28 : 4); ++day) {
      QuoteBar b;
      b.date = 20250000 + month * 100 + day;
      b.close = 1000 + static_cast<int>(out.size() % 40) * 3;
      b.open = b.close - 5;
      b.high = b.close + 10;
      b.low = b.close - 10;
      b.volume = 100;
      out.push_back(b);
    }
  return out;
}

}  // namespace framebars
