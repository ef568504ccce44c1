/*
 * Converts the quick-trade colour text to numbers and back, and answers colour lookups, edits and
 * the ladder's pairs from it. Reading, changing and pairing each parse the text afresh, so no
 * state is kept between calls. In the parsed list triple i lies at 3 * i (background), 3 * i + 1
 * (text colour) and 3 * i + 2 (item index). Default backgrounds come from kDefault through
 * GetColor.
 */
#include "miratholm/trade/quick/QTSettings.h"

#include <cstdlib>

#include "miratholm/trade/grid/TradeColors.h"

namespace {

constexpr int kAsk[kQTColorItems] = {55, 56, 57, 58, 59, 63, 64, 65, 66, 50, 51, 41, 54, 53};
constexpr int kDefault[kQTColorItems] = {55, 55, 57, 59, 59, 63, 64, 65, 66, 50, 51, 51, 54, 51};

}  // namespace

bool IsQTColorItemShown(int item) { return item >= 0 && item < kQTColorItems && item != 7 && item != 8; }
int QTColorAskIndex(int item) { return item >= 0 && item < kQTColorItems ? kAsk[item] : -1; }
int QTColorDefaultIndex(int item) { return item >= 0 && item < kQTColorItems ? kDefault[item] : -1; }
COLORREF QTDefaultBack(int item) { return GetColor(QTColorDefaultIndex(item)); }

std::vector<unsigned> ParseUIntList(const std::string& text) {
  std::vector<unsigned> out;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(p, &end, 10);
    // Without digits at p, strtoul leaves end at p, and going on would loop forever: "5,7,x,9"
    // stops here with 5 and 7.
    if (end == p) break;
    out.push_back(static_cast<unsigned>(v));
    if (*end != ',') break;
    p = end + 1;
  }
  return out;
}

std::string UIntListText(const std::vector<unsigned>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

std::string QTDefaultColorText() {
  std::vector<unsigned> list;
  for (int k = 0; k < kQTColorItems; ++k) {
    list.push_back(static_cast<unsigned>(QTDefaultBack(k)));
    list.push_back(0);
    list.push_back(static_cast<unsigned>(k));
  }
  return UIntListText(list);
}

BOOL QTGetColorItem(const std::string& text, int item, int which, UINT* out) {
  const std::vector<unsigned> list = ParseUIntList(text);
  for (size_t i = 0; i < kQTColorItems; ++i) {
    // A triple counts only if its index slot exists: nine numbers hold triples 0 to 2, and at i =
    // 3 slot 11 is past the end.
    if (3 * i + 2 >= list.size()) {
      *out = which == 0 ? 0xFFFFFFu : 0u;
      return FALSE;
    }
    if (static_cast<int>(list[3 * i + 2]) == item) {
      *out = list[3 * i + (which == 0 ? 0 : 1)];
      return TRUE;
    }
  }
  // Fourteen items without it: a list that ends there still gives white and black.
  if (3 * kQTColorItems + 2 >= list.size()) *out = which == 0 ? 0xFFFFFFu : 0u;
  return FALSE;
}

std::string QTSetColorItem(const std::string& text, UINT value, int item, int which) {
  std::vector<unsigned> list = ParseUIntList(text);
  // Only the first match changes. The text is then rebuilt from the parsed numbers; without a
  // match it comes back character for character.
  for (size_t i = 0; i < kQTColorItems && 3 * i + 2 < list.size(); ++i)
    if (static_cast<int>(list[3 * i + 2]) == item) {
      list[3 * i + (which == 0 ? 0 : 1)] = value;
      return UIntListText(list);
    }
  return text;
}

std::array<QTColorPair, kQTColorItems> QTLadderColors(const std::string& text) {
  std::array<QTColorPair, kQTColorItems> pairs;
  for (int k = 0; k < kQTColorItems; ++k) pairs[static_cast<size_t>(k)] = {QTDefaultBack(k), 0};
  const std::vector<unsigned> list = ParseUIntList(text);
  // Exactly 42 numbers are required, which also keeps the unchecked reads below in range: the
  // highest is list[41].
  if (list.size() != 3 * kQTColorItems) return pairs;
  // Pair k is the item whose index is k, wherever it stands, as the settings sheet finds it; an
  // item the text lacks keeps its default.
  for (int k = 0; k < kQTColorItems; ++k)
    for (size_t i = 0; i < kQTColorItems; ++i)
      if (list[3 * i + 2] == static_cast<unsigned>(k)) {
        pairs[static_cast<size_t>(k)] = {list[3 * i], list[3 * i + 1]};
        break;
      }
  return pairs;
}
