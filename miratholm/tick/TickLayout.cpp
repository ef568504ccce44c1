/*
 * Turns settings, rights and pane measurements into a list of offered kinds, a kind for the free
 * slot, and rectangles for up to three slots with their title, band and tab strip. The functions
 * keep no state, so they may be called in any order. BuildTickOffer drops the fixed kinds and
 * those the rights rule out, and ResolveTickSubchart picks one kind from such a list.
 * ComputeTickLayout divides the client with the two split functions and cuts the tab strip from
 * the free slot last.
 */
#include "miratholm/tick/TickLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

bool IsTickRealtimeKind(int kind) {
  return kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 21 || kind == 30;
}

int TickFreeSlot(int layout) {
  switch (layout) {
    case 1: return 0;
    case 2: case 3: return 1;
    case 4: case 5: return 2;
    default: return -1;
  }
}

// BuildTickOffer leaves these kinds out because they already have a slot of their own. Layout 1
// has a single slot, so there even the chart stays a choice.
bool IsTickFixedKind(int kind, int layout) {
  if (kind == kTickKindChart) return layout >= 2 && layout <= 5;
  if (kind == kTickKindQuote) return layout == 4 || layout == 5;
  return false;
}

// Order and duplicates are kept, and a null text gives an empty list. Numbers outside the known
// kinds pass through here; BuildTickOffer's loop over 1 to kTickKindCount drops them.
std::vector<int> ParseTickKindText(const char* text) {
  std::vector<int> out;
  if (!text) return out;
  const char* p = text;
  while (*p) {
    const char* end = p;
    while (*end && *end != ',') ++end;
    std::string piece(p, end);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.pop_back();
    size_t s = 0;
    while (s < piece.size() && std::isspace(static_cast<unsigned char>(piece[s]))) ++s;
    piece = piece.substr(s);
    // At most five digits are taken, so atoi cannot overflow an int. A sign fails the digit test,
    // so negative numbers are left out as well.
    if (!piece.empty() && piece.size() < 6 &&
        std::all_of(piece.begin(), piece.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      out.push_back(std::atoi(piece.c_str()));
    // Steps over the comma, but stays on the terminator so that the loop ends there.
    p = *end ? end + 1 : end;
  }
  return out;
}

namespace {
// The lowest kind that is not fixed in the layout: layouts 2 and 3 fix kind 1, layouts 4 and 5 fix
// 1 and 2. An unknown layout also gets 3.
int LayoutFallback(int layout) { return layout == 1 ? 1 : (layout == 2 || layout == 3) ? 2 : 3; }
}  // namespace

TickOffer BuildTickOffer(const TickOfferInput& in) {
  TickOffer out;
  // The configured kinds are used only when nothing is wanted; the two lists are not merged.
  std::vector<int> wanted = in.wanted.empty() ? in.configured : in.wanted;
  std::vector<int> copy;
  for (int k : wanted)
    if (!IsTickFixedKind(k, in.layout)) copy.push_back(k);
  // Added before the rights are checked, so it can still be filtered out. If it survives, it
  // counts as a normal offer: wanted {1, 2} in layout 4 gives {3} with defaultKinds false.
  if (copy.empty()) copy.push_back(LayoutFallback(in.layout));
  std::vector<int> filtered;
  if (in.hasKey && in.exchangeAuthorised)
    for (int k : copy)
      if (!(in.dropRealtime && IsTickRealtimeKind(k))) filtered.push_back(k);
  // Each kind once, in kind order, when its window offers itself.
  for (int k = 1; k <= kTickKindCount; ++k)
    if (std::find(filtered.begin(), filtered.end(), k) != filtered.end() && (!in.available || in.available(k)))
      out.kinds.push_back(k);
  // Reached too without a key or an authorised exchange, since filtered then stays empty. The
  // fallback is not passed through the dropRealtime filter again, so a listed exchange gets kind 3
  // even when that filter has just removed it. The list may still end up empty if the fallback is
  // not available.
  if (out.kinds.empty()) {
    out.defaultKinds = true;
    int fallback = LayoutFallback(in.layout);
    if (in.layout == 4 || in.layout == 5) fallback = !in.hasKey || in.realtimeExchangeListed ? 3 : kTickKindNoRealtime;
    if (!in.available || in.available(fallback)) out.kinds.push_back(fallback);
  }
  return out;
}

// An offered kind is returned as it is, even a real-time one; only the default is replaced. With
// {4, 8} offered, kind 9 wanted and the flag set, the default 4 becomes 27, although 27 is not in
// the list.
int ResolveTickSubchart(int kind, int layout, const std::vector<int>& offered, bool noRealtimeDefault) {
  if (std::find(offered.begin(), offered.end(), kind) != offered.end()) return kind;
  int def = offered.empty() ? LayoutFallback(layout) : offered.front();
  if (noRealtimeDefault && IsTickRealtimeKind(def)) def = kTickKindNoRealtime;
  return def;
}

int NextTickRotationKind(int current, const std::vector<int>& rotation) {
  const int n = static_cast<int>(rotation.size());
  if (n == 0) return 0;
  int p = -1;
  for (int i = 0; i < n; ++i)
    if (rotation[i] == current) p = i;
  if (p < 0) {
    // Kinds compare unsigned: no selection (-1) is above every kind.
    const unsigned cur = static_cast<unsigned>(current);
    // Takes the last position whose kind is below the current one, which relies on an ascending
    // list. For 10 in {3, 9, 12} that is 9 at index 1, so the next kind is 12.
    p = 0;
    for (int i = 0; i < n; ++i)
      if (static_cast<unsigned>(rotation[i]) < cur) p = i;
  }
  return rotation[static_cast<size_t>((p + 1) % n)];
}

TickSplit SplitTickLength(int len, int a, int b) {
  const int h = len / 2;
  TickSplit s;
  auto second = [&] {
    s.first = len - b;
    s.secondGetsWish = true;
  };
  // When both wishes fit, at most one of them can exceed half. Half rounds down, so in a length of
  // 101 a wish of 51 is already above it.
  if (a + b <= len) {
    if (a > h) s.first = a;
    else if (b > h) second();
    else s.first = h;
  } else {
    // When the wishes do not fit, a part that asks for no more than half keeps its wish and the
    // other takes the rest. Two larger wishes share in proportion: 60 and 90 in 100 give 60 * 100
    // / 150 = 40. The product is formed in long long so that it cannot overflow, and the test of a
    // + b prevents a division by zero.
    if (a <= h) s.first = a;
    else if (b <= h) second();
    else s.first = a + b > 0 ? static_cast<int>(static_cast<long long>(a) * len / (a + b)) : h;
  }
  return s;
}

// Unlike SplitTickLength, this does not widen a modest first part to half: wishes of 30 and 30 in
// 100 give 30, not 50, and the lower part takes the rest.
TickSplit SplitTickColumn(int len, int a, int b) {
  if (a + b > len) return SplitTickLength(len, a, b);
  TickSplit s;
  if (a <= len / 2 && len / 2 < b) {
    s.first = len - b;
    s.secondGetsWish = true;
  } else {
    s.first = a;
  }
  return s;
}

RECT CarveTickTabStrip(RECT* slot, int align) {
  RECT tab = {0, 0, 0, 0};
  if (align == 1) {
    tab = {slot->left, slot->top, slot->right, slot->top + kTickTabHeight};
    slot->top += kTickTabHeight;
  } else if (align == 2) {
    tab = {slot->left, slot->bottom - kTickTabHeight, slot->right, slot->bottom};
    slot->bottom -= kTickTabHeight;
  }
  return tab;
}

namespace {
// Takes the title and the group band off the top of r.
void TakeTitleAndBand(const TickLayoutInput& in, RECT* r, TickLayoutResult* out) {
  if (in.titleHeight > 0) {
    out->title = {r->left, r->top, r->right, r->top + in.titleHeight};
    r->top += in.titleHeight;
  }
  if (in.bandHeight > 0) {
    // Four pixels stay free above the band: a title of 20 and a band of 30 from top 0 put the band
    // at 24 to 54, and the content starts at 54.
    r->top += 4;
    out->band = {r->left, r->top, r->right, r->top + in.bandHeight};
    r->top += in.bandHeight;
  }
}
void CarveTab(const TickLayoutInput& in, RECT* slot, TickLayoutResult* out) {
  if (in.tabShown) out->tab = CarveTickTabStrip(slot, in.tabAlign);
}
}  // namespace

TickLayoutResult ComputeTickLayout(const TickLayoutInput& in) {
  TickLayoutResult out;
  const RECT c = in.client;
  const int L = c.left, T = c.top, R = c.right, B = c.bottom;
  switch (in.layout) {
    case 1: {
      RECT r = c;
      TakeTitleAndBand(in, &r, &out);
      CarveTab(in, &r, &out);
      out.slots[0] = r;
      break;
    }
    case 2: {
      const int header = in.titleHeight + (in.tabShown ? kTickTabHeight : 0);
      // The break still leads to placed = true, so the caller gets empty rectangles to apply,
      // unlike for an unknown layout.
      if (B - T < header) break;  // every rectangle stays empty
      RECT r = c;
      TakeTitleAndBand(in, &r, &out);
      const int top = r.top;
      // The first wish is exactly half, so the lower window gets its preferred height only when
      // that is one more than half of an odd height, such as 101 of 201. Otherwise the chart gets
      // half.
      const TickSplit s = SplitTickLength(B - T, (B - T) / 2, in.preferredHeight);
      RECT lower;
      if (s.secondGetsWish) {
        lower = {L, B - in.preferredHeight, R, B};
        out.slots[0] = {L, top, R, std::max(top, static_cast<int>(lower.top) - 10)};
      } else {
        out.slots[0] = {L, top, R, std::min(B, top + s.first)};
        lower = {L, std::min(B, top + s.first + 10), R, B};
      }
      CarveTab(in, &lower, &out);
      out.slots[1] = lower;
      break;
    }
    case 3: {
      const TickSplit s = SplitTickLength(R - L, (R - L) / 2, in.quoteColumnWidth);
      const int x = L + s.first;
      RECT chart = {L, T, x, B}, right = {x, T, R, B};
      TakeTitleAndBand(in, &chart, &out);
      CarveTab(in, &right, &out);
      out.slots[0] = chart;
      out.slots[1] = right;
      break;
    }
    case 4: {
      const TickSplit s =
          SplitTickLength(R - L, (R - L) / 2, std::max(in.quoteColumnWidthByType, in.quoteColumnWidth));
      const int x = L + s.first;
      RECT chart = {L, T, x, B};
      TakeTitleAndBand(in, &chart, &out);
      out.slots[0] = chart;
      const int g = in.gap;
      // The gap is taken off before the split and put back between the parts: 600 less 8 leaves
      // 592, the upper part ends at 150 and the lower one starts at 158.
      const TickSplit u = SplitTickColumn(B - T - g, in.preferredHeight, in.quoteTitleHeight);
      RECT upper, lower;
      if (u.secondGetsWish) {
        lower = {x, B - in.quoteTitleHeight, R, B};
        upper = {x, T, R, std::max(T, static_cast<int>(lower.top) - g)};
      } else {
        upper = {x, T, R, T + u.first};
        lower = {x, std::min(B, T + u.first + g), R, B};
      }
      CarveTab(in, &lower, &out);
      out.slots[1] = upper;
      out.slots[2] = lower;
      break;
    }
    case 5: {
      RECT r = c;
      TakeTitleAndBand(in, &r, &out);
      const int top = r.top;
      // Here the title and band are off before the height is halved: 600 less 20 gives 290, so the
      // lower row starts at 310.
      const TickSplit s =
          SplitTickLength(B - top, (B - top) / 2, std::max(in.preferredHeight, in.quoteTitleHeight));
      const int cy = top + s.first;
      out.slots[0] = {L, top, R, cy};
      const TickSplit w = SplitTickLength(R - L, in.quoteColumnWidth, in.quoteColumnWidthByType);
      const int x = L + w.first;
      RECT right = {x, cy, R, B};
      CarveTab(in, &right, &out);
      out.slots[1] = {L, cy, x, B};
      out.slots[2] = right;
      break;
    }
    default:
      return out;
  }
  out.placed = true;
  return out;
}
