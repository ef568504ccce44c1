// The tick pane's arithmetic, apart from its windows: the kinds of tick windows and which of
// them a layout fixes, the sub-window kinds it offers in its tab strip, the kind its free slot
// shows, the tab rotation's next kind, and the geometry of its five layouts.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/afx.h"

constexpr int kTickKindCount = 49;
constexpr int kTickSlotCount = 8;
constexpr int kTickTabHeight = 18;
constexpr int kTickKindChart = 1;
constexpr int kTickKindQuote = 2;
constexpr int kTickKindTimeSales = 3;
constexpr int kTickKindDerived = 18;
constexpr int kTickKindCompare = 19;
constexpr int kTickKindBenchmark = 26;
constexpr int kTickKindBestBuySell = 30;
constexpr int kTickKindIndustryRank = 46;
constexpr int kTickKindTotalOrderRank = 47;
constexpr int kTickKindNoRealtime = 27;  // stands in for the real-time kinds without the rights

// Kinds 3, 4, 5, 7, 21 and 30 show real-time data.
bool IsTickRealtimeKind(int kind);
// The slot that shows the chosen sub-window: 0 in layout 1, 1 in layouts 2-3, 2 in layouts 4-5;
// -1 for any other layout.
int TickFreeSlot(int layout);
// Kind 1 is fixed in layouts 2-5 and kind 2 in layouts 4-5.
bool IsTickFixedKind(int kind, int layout);
// "1,2,3" -> {1, 2, 3}; pieces that are not decimal numbers are left out.
std::vector<int> ParseTickKindText(const char* text);

// What the offered list of the tab strip is built from.
struct TickOfferInput {
  std::vector<int> wanted;      // the settings' kind list (may be empty)
  std::vector<int> configured;  // the configured kinds of the symbol's type ("1,2,3" without one)
  int layout = 1;               // the persisted layout (not the single-view override)
  bool hasKey = false;
  bool exchangeAuthorised = true;  // the stock manager authorises the symbol's exchange
  bool dropRealtime = false;       // a type-16 symbol of exchange 7 without real-time rights
  bool realtimeExchangeListed = false;  // the login lists the symbol's exchange as real-time
  std::function<bool(int)> available;   // a kind's window exists and offers itself
};
struct TickOffer {
  std::vector<int> kinds;
  bool defaultKinds = false;  // nothing could be offered: the layout's fallback stands alone
};
TickOffer BuildTickOffer(const TickOfferInput& in);

// The kind the free slot shows for the wanted kind: the kind itself when offered, else the
// first offered kind, else the layout's default (1, 2 or 3); a real-time default becomes 27
// for a symbol of exchange 7 whose login does not list exchange 7 as real-time.
int ResolveTickSubchart(int kind, int layout, const std::vector<int>& offered, bool noRealtimeDefault);

// The tab rotation's kind after `current` (-1 when no tab is selected); 0 for an empty list.
int NextTickRotationKind(int current, const std::vector<int>& rotation);

// The split rule of the layouts: a length shared by a first part that would like a and a second
// that would like b. first is the first part's length; secondGetsWish tells that the second
// part was given b (the first then has len - b).
struct TickSplit {
  int first = 0;
  bool secondGetsWish = false;
};
TickSplit SplitTickLength(int len, int a, int b);
// The variant of the quote column in layout 4.
TickSplit SplitTickColumn(int len, int a, int b);

// What the geometry needs to know of the pane and its chart window.
struct TickLayoutInput {
  RECT client = {0, 0, 0, 0};
  int layout = 1;
  int titleHeight = 0;  // 0 with the title off
  int bandHeight = 0;   // 0 with no group band
  bool tabShown = false;
  int tabAlign = 2;      // 1 top of the free slot, 2 its bottom
  int preferredHeight = 0;  // the chart object's preferred height (the quote table's height)
  int quoteColumnWidth = 0;
  int quoteColumnWidthByType = 0;
  int quoteTitleHeight = 0;
  int gap = 0;  // layout 4: two thirds of the text font's height
};
struct TickLayoutResult {
  bool placed = false;  // FALSE: nothing moves (layout of an unknown number)
  RECT slots[3] = {};
  RECT title = {};
  RECT band = {};
  RECT tab = {};
};
TickLayoutResult ComputeTickLayout(const TickLayoutInput& in);
// The tab strip cut from a slot's rectangle (which shrinks by it): the top 18 pixels for
// alignment 1, the bottom 18 for 2; empty for any other alignment.
RECT CarveTickTabStrip(RECT* slot, int align);
