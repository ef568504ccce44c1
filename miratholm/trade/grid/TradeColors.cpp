#include "miratholm/trade/grid/TradeColors.h"

#include <cstdlib>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/mfc/CMapStringToPtr.h"

namespace {

// Index -> colour. Gaps are black.
constexpr int kColorCount = 67;
const COLORREF kColors[kColorCount] = {
    RGB(214, 0, 0),      // 0 buy text
    RGB(0, 128, 0),      // 1 sell text
    RGB(255, 226, 226),  // 2 buy choice
    RGB(222, 245, 222),  // 3 sell choice
    RGB(236, 240, 246),  // 4 view gradient bottom, other side's band
    RGB(40, 40, 40),     // 5 other side's text
    RGB(250, 251, 253),  // 6 view gradient top, neutral choice
    RGB(20, 40, 110),    // 7 title text
    RGB(0, 0, 0),        RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
    RGB(255, 255, 255),  // 14 row background
    RGB(0, 0, 0),        RGB(0, 0, 0),
    RGB(120, 30, 30),    // 17 account text
    RGB(238, 242, 248),  // 18 list band
    RGB(20, 20, 20),     // 19 list text
    RGB(0, 0, 0),
    RGB(240, 244, 251),  // 21 header top
    RGB(0, 0, 0),        RGB(0, 0, 0), RGB(0, 0, 0),
    RGB(214, 0, 0),      // 25 rise marker
    RGB(0, 128, 0),      // 26 fall marker
    RGB(0, 0, 0),        RGB(0, 0, 0),
    RGB(255, 255, 255),  // 29 row of another order type
    RGB(0, 0, 0),
    RGB(204, 214, 232),  // 31 header bottom
    RGB(255, 236, 190),  // 32 dragged header top
    RGB(240, 200, 120),  // 33 dragged header bottom
    RGB(130, 146, 176),  // 34 header line
    RGB(160, 174, 200),  // 35 header separator
    RGB(255, 255, 255),  // 36 cash order row
    RGB(255, 246, 234),  // 37 margin order row
    RGB(236, 244, 255),  // 38 short order row
    RGB(255, 242, 242),  // 39 buy row
    RGB(238, 250, 238),  // 40 sell row
    RGB(70, 70, 70),     // 41 status text
    RGB(0, 0, 0),        RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
    RGB(255, 255, 255),  // 46 even row
    RGB(242, 246, 252),  // 47 odd row
    RGB(0, 0, 0),        RGB(0, 0, 0),
    RGB(210, 220, 240),  // 50 ladder totals, buy orders
    RGB(210, 220, 240),  // 51 ladder totals, volumes and price
    RGB(0, 0, 0),
    RGB(210, 220, 240),  // 53 ladder totals, ask volume
    RGB(210, 220, 240),  // 54 ladder totals, sell orders
    RGB(255, 226, 226),  // 55 ladder buy orders and bid volumes
    RGB(255, 236, 236),  // 56 ladder bid volumes
    RGB(248, 248, 232),  // 57 ladder prices
    RGB(232, 248, 232),  // 58 ladder ask volumes
    RGB(222, 246, 222),  // 59 ladder sell orders and ask volumes
    RGB(214, 0, 0),      // 60 ladder hover frame, buy side
    RGB(0, 128, 0),      // 61 ladder hover frame, sell side
    RGB(0, 0, 160),      // 62 ladder mark frame
    RGB(150, 220, 150),  // 63 ladder last price, struck at the bid
    RGB(255, 200, 120),  // 64 ladder last price, struck at the ask
    RGB(236, 236, 236),  // 65 ladder, spare
    RGB(236, 236, 236),  // 66 ladder, spare
};

}  // namespace

COLORREF GetColor(int index) { return index >= 0 && index < kColorCount ? kColors[index] : RGB(0, 0, 0); }

int GetRowColorMode(const CString& tsid) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 1;
  CMapStringToString info;
  CString mode;
  if (deal->GetBrokerInfo(tsid, &info) && info.Lookup("RowColorMode", mode) && !mode.IsEmpty())
    return std::atoi(mode.GetString());
  return 1;
}
