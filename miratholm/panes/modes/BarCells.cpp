/*
 * Computes the two rows of values behind a bar cell, their shares and the tooltip text. An item id
 * is mapped to a kind, and the kind selects a table row that says which tick series and fields to
 * read and which string resources to use. TakeValues fills row 1 from the latest tick and row 2
 * from a tick at least 15 clock minutes earlier, or from what was added since then. NormaliseTwo
 * and NormaliseFive turn a row into shares of 10000, and TooltipText needs both the values and
 * those shares. Apart from constant tables nothing is kept between calls.
 */
#include "miratholm/panes/modes/BarCells.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"

namespace barcells {

namespace {

// The cast through int32_t makes this -2147483648 even where long has 64 bits; a direct cast would
// give a positive number there and the comparisons would miss.
constexpr long kNoValue = static_cast<long>(static_cast<int32_t>(0x80000000u));
constexpr int kFieldTime = 47;

// The order in fields is the order of the row's entries: left then right for two parts, and the
// argument order of FiveOf for five.
struct KindInfo {
  int series;
  int parts;
  bool increase;  // row 2 is what was added during the last 15 minutes
  bool fallback;  // with fewer than 15 minutes, compare with the first tick with data
  std::vector<int> fields;
  UINT left, right, tooltip;
};

const KindInfo& Kind(int kind) {
  // The position in the table is the kind, so rows can't be moved. Row 0 stands for an unknown
  // kind, and the last row has no fields because TakeValues adds up volumes for kind 13.
  static const KindInfo kKinds[] = {
      {0, kTwoParts, false, false, {}, 0, 0, 0},
      {4, kTwoParts, false, true, {54, 55}, 40151, 40152, 43128},
      {5, kTwoParts, true, true, {14, 15}, 40151, 40152, 43127},
      {2, kTwoParts, true, false, {42, 40}, 40154, 40153, 43127},
      {2, kTwoParts, true, false, {118, 117}, 40154, 40153, 43133},
      {8, kTwoParts, false, true, {74, 72}, 40154, 40153, 43128},
      {8, kTwoParts, false, true, {75, 73}, 40154, 40153, 43128},
      {19, kTwoParts, false, true, {74, 72}, 40154, 40153, 43128},
      {19, kTwoParts, false, true, {75, 73}, 40154, 40153, 43128},
      {20, kTwoParts, false, true, {74, 72}, 40154, 40153, 43128},
      {20, kTwoParts, false, true, {75, 73}, 40154, 40153, 43128},
      {6, kFiveParts, false, true, {60, 57, 58, 56, 59}, 40156, 40155, 43132},
      {7, kFiveParts, true, false, {64, 62, 65, 61, 63}, 40156, 40155, 43131},
      {1, kTwoParts, true, false, {}, 40156, 40155, 43127},
  };
  return kKinds[kind >= 1 && kind <= 13 ? kind : 0];
}

// The fields whose text tells whether a tick has data, for the kinds that fall back.
std::vector<int> FallbackFields(int kind) {
  switch (kind) {
    case 1: return {55, 54};
    case 2: return {14, 15};
    case 5: case 7: case 9: return {72, 74};
    case 6: case 8: case 10: return {73, 75};
    case 11: return {59, 56, 58, 57, 60};
    default: return {};
  }
}

long Field(CStockKey* key, int series, int index, int field) { return key->GetTickField(series, index, field); }

// Missing and negative values become 0, so the cast can't wrap to a huge unsigned number.
uint32_t NonNegative(long v) { return v == kNoValue || v < 0 ? 0u : static_cast<uint32_t>(v); }

// Walks back from index to the nearest tick that has a time and reads the field there. The walk
// stops at tick 0 whether it has a time or not.
long TickValue(CStockKey* key, int series, int field, int index) {
  index = std::max(index, 0);
  while (index > 0 && !(Field(key, series, index, kFieldTime) > 0 && Field(key, series, index, kFieldTime) != kNoValue))
    --index;
  const long v = Field(key, series, index, field);
  return v == kNoValue || v < 0 ? 0 : v;
}

int Minute(long t) { return static_cast<int>(t / 60); }

// Compares whole minutes, not seconds. From a tick at 33305 (minute 555), 15 minutes back accepts
// a tick at 32459 (minute 540), although only 846 seconds lie between them. With minutes 0, a tick
// that has a time finds itself. The result 0 also stands for "none found", because the loop ends
// at 1.
int FindTickBack(CStockKey* key, int series, int from, int minutes) {
  if (key == nullptr || from <= 0) return 0;
  const long t0 = Field(key, series, from, kFieldTime);
  const int m0 = Minute(t0 == kNoValue ? 0 : t0);
  for (int n = from; n >= 1; --n) {
    const long t = Field(key, series, n, kFieldTime);
    if (t != 0 && t != kNoValue && Minute(t) <= m0 - minutes) return n;
  }
  return 0;
}

// Ticks without a time are skipped even if a field has text. If none qualifies, the result is to +
// 1, one past the range searched.
int FirstTickWithData(CStockKey* key, int to, int series, const std::vector<int>& fields) {
  if (key == nullptr || to <= 0) return 0;
  for (int i = 0; i <= to; ++i) {
    const long t = Field(key, series, i, kFieldTime);
    if (t == 0 || t == kNoValue) continue;
    for (int f : fields) {
      CString text;
      if (key->GetTickFieldString(series, i, f, text, 0) > 0) return i;
    }
  }
  return to + 1;
}

// Missing values count as 0 and a drop counts as no increase. Latest 120 and earlier 90 give 30;
// with the earlier value missing the result is 120. For tick 0 there is nothing earlier, so its
// own value is the increase.
long TickIncrease(CStockKey* key, int series, int field, int latest, int earlier) {
  long a = Field(key, series, latest, field);
  if (a == kNoValue) a = 0;
  long v = a;
  if (latest > 0) {
    long b = Field(key, series, earlier, field);
    if (b == kNoValue) b = 0;
    v = a - b;
  }
  return v < 0 ? 0 : v;
}

void SumTickVolumes(CStockKey* key, int from, int to, uint32_t* up, uint32_t* down) {
  // The qualified name selects the public overload, which takes the field reader as a function.
  // Series 1 is the one in kind 13's table row.
  barcells::SumTickVolumes([key](int tick, int field) { return Field(key, 1, tick, field); }, from, to, up, down);
}

// f1 includes f0 and f3 includes f4, so the subtraction makes five separate parts: 5, 12, 30, 9, 4
// become 5, 7, 30, 5, 4.
Row FiveOf(long f0, long f1, long f2, long f3, long f4) {
  // Entries: f0, f1 - f0, f2, f3 - f4, f4 of the fields in catalogue order.
  return {NonNegative(f0), NonNegative(f1 - f0), NonNegative(f2), NonNegative(f3 - f4), NonNegative(f4)};
}

}  // namespace

// Splits volume by whether the price rose or fell against the tick before; an unchanged price
// counts for neither side. Prices 10, 11, 11, 9 with volumes 5, 3, 2, 4 give up 3 and down 4. Both
// ends of the range are included, and an empty range leaves both sums 0.
void SumTickVolumes(const std::function<long(int tick, int field)>& field, int from, int to, uint32_t* up,
                    uint32_t* down) {
  *up = *down = 0;
  // Starts at 1 at the earliest because each step reads tick t - 1.
  for (int t = std::max(from, 1); t <= to; ++t) {
    const long vol = field(t, 51);
    if (vol == kNoValue || vol < 0) continue;
    // The prices compare as they are read: a missing price is the lowest value there is.
    const long p = field(t, 48), q = field(t - 1, 48);
    if (p > q) *up += static_cast<uint32_t>(vol);
    else if (p < q) *down += static_cast<uint32_t>(vol);
  }
}

const char* SymbolOf(int index) {
  static const char* const kSymbols[kSymbolCount] = {"TSE.TW", "OTC.TW", "TSE23.TW", "TSE28.TW", "TW50.TW", "DJEI.TE"};
  return index >= 0 && index < kSymbolCount ? kSymbols[index] : kSymbols[0];
}

// Ids come in blocks of a hundred per symbol, except that 401 to 600 share index 4 and everything
// above falls to 5. The result also indexes the offsets in ItemLabelId, so the two must change
// together.
int ItemSymbolIndex(int id) {
  if (id < 1) return 0;
  if (id <= 100) return 0;
  if (id <= 200) return 1;
  if (id <= 300) return 2;
  if (id <= 400) return 3;
  if (id <= 600) return 4;
  return 5;
}

UINT ItemLabelId(int id) {
  if (id < 1) return static_cast<UINT>(id);
  // The offsets pack the id blocks closer together: item 1 gives 43001, 101 gives 43021, 201 gives
  // 43041 and 601 gives 43121.
  static const int kOffsets[] = {43000, 42920, 42840, 42760, 42680, 42520};
  return static_cast<UINT>(id + kOffsets[ItemSymbolIndex(id)]);
}

// The first two blocks hold all 13 kinds in order; the others leave some out and need a list. Item
// 203 is kind 5 and item 307 is kind 11. Ids in the gaps, such as 114, give 0. Each range must
// match the length of its list.
int ItemKind(int id) {
  static const int kTse23[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  static const int kTse28[] = {1, 2, 5, 6, 7, 8, 11, 12, 13};
  static const int kDjei[] = {3, 4, 11, 12, 13};
  if (id >= 1 && id <= 13) return id;
  if (id >= 101 && id <= 113) return id - 100;
  if (id >= 201 && id <= 211) return kTse23[id - 201];
  if (id >= 301 && id <= 309) return kTse28[id - 301];
  if (id >= 401 && id <= 409) return kTse28[id - 401];
  if (id >= 601 && id <= 605) return kDjei[id - 601];
  return 0;
}

// Returns -1 for an unknown id, so that the 0 in table row 0 is not taken for a real series.
int ItemSeries(int id) {
  const int kind = ItemKind(id);
  return kind ? Kind(kind).series : -1;
}

// The second share is the remainder, so the two add up to exactly 10000: 1 and 2 give 3333 and
// 6667. Two zeros leave both shares 0. The 64-bit arithmetic keeps the sum and the product from
// overflowing.
Row NormaliseTwo(const Row& raw) {
  Row s{};
  const uint64_t sum = static_cast<uint64_t>(raw[0]) + raw[1];
  if (sum > 0) {
    s[0] = static_cast<uint32_t>(static_cast<uint64_t>(raw[0]) * 10000 / sum);
    s[1] = 10000 - s[0];
  }
  return s;
}

// Shares 1, 2 and 3 make up the whole: share 1 covers the first two parts and share 3 the last
// two. Shares 0 and 4 are the portions inside them, so adding all five would count those twice.
Row NormaliseFive(const Row& raw) {
  Row s{};
  uint64_t sum = 0;
  for (uint32_t v : raw) sum += v;
  if (sum == 0) return s;
  const uint64_t c[5] = {uint64_t{raw[0]} * 100000 / sum, (uint64_t{raw[0]} + raw[1]) * 100000 / sum,
                         uint64_t{raw[2]} * 100000 / sum, (uint64_t{raw[3]} + raw[4]) * 100000 / sum,
                         uint64_t{raw[4]} * 100000 / sum};
  // c carries one extra digit, which is rounded away here. Rounding can miss the whole: parts 0,
  // 1, 1, 1, 0 give 33333 three times, then 3333 each and a total of 9999.
  for (int i = 0; i < 5; ++i) s[static_cast<size_t>(i)] = static_cast<uint32_t>((c[i] + 5) / 10);
  const int64_t total = int64_t{s[1]} + s[2] + s[3];
  if (total != 10000) {
    // The difference goes to the share whose cut decimal lies closest to 5.
    int best = -1, bestDist = 10;
    for (int i = 1; i <= 3; ++i) {
      const int digit = static_cast<int>(c[i] % 10);
      // A digit of 0 lost nothing in rounding, so that share is left alone. The strict comparison
      // below lets the first share win a tie; in the 9999 case share 1 becomes 3334.
      if (digit == 0) continue;
      const int dist = digit > 5 ? digit - 5 : 5 - digit;
      if (dist < bestDist) {
        bestDist = dist;
        best = i;
      }
    }
    // The correction may also be negative: 33335, 33335 and 33330 round to a total of 10001, and
    // share 1 drops from 3334 to 3333.
    if (best >= 0) s[static_cast<size_t>(best)] = static_cast<uint32_t>(int64_t{s[static_cast<size_t>(best)]} + 10000 - total);
  }
  return s;
}

// Parts and increase are set before the early returns, so a caller without a key or without ticks
// still learns the shape of the cell.
CellValues TakeValues(CStockKey* key, int id) {
  CellValues v;
  const int kind = ItemKind(id);
  const KindInfo& info = Kind(kind);
  v.parts = info.parts;
  v.increase = info.increase;
  if (key == nullptr || kind == 0) return v;
  const int series = info.series;
  const int current = key->GetTickCurrentIndex(series) - 1;
  if (current < 0) return v;
  const int latest = FindTickBack(key, series, current, 0);
  key->GetTickFieldString(series, latest, kFieldTime, v.latestTime, 1);
  const std::vector<int>& f = info.fields;
  auto at = [&](int index, int field) { return TickValue(key, series, field, index); };
  // Row 1: the latest values.
  if (kind == 13) {
    // The up volume goes to entry 1 and the down volume to entry 0, hence the swapped pointers;
    // row 2 must keep the same order.
    SumTickVolumes(key, 0, latest, &v.row1[1], &v.row1[0]);
  } else if (kind == 4) {
    // Read straight from the latest tick, without TickValue's walk back to one that has a time.
    v.row1[0] = NonNegative(Field(key, series, latest, 118));
    v.row1[1] = NonNegative(Field(key, series, latest, 117));
  } else if (info.parts == kFiveParts) {
    v.row1 = FiveOf(at(latest, f[0]), at(latest, f[1]), at(latest, f[2]), at(latest, f[3]), at(latest, f[4]));
  } else {
    v.row1[0] = NonNegative(at(latest, f[0]));
    v.row1[1] = NonNegative(at(latest, f[1]));
  }
  int earlier = FindTickBack(key, series, latest, 15);
  // A result of 0 can mean that less than 15 minutes of ticks exist. Kinds without fallback then
  // compare with tick 0.
  if (info.fallback && earlier == 0) earlier = FirstTickWithData(key, latest, series, FallbackFields(kind));
  key->GetTickFieldString(series, earlier, kFieldTime, v.earlierTime, 1);
  auto inc = [&](int field) { return TickIncrease(key, series, field, latest, earlier); };
  if (kind == 13) {
    // The tick at earlier is counted too, unless it is tick 0, which has no predecessor.
    SumTickVolumes(key, earlier, latest, &v.row2[1], &v.row2[0]);
  } else if (kind == 4) {
    // Average over the interval in hundredths: increases of 1500 and 4 give 37500, which the
    // tooltip shows as 375 after multiplying by 0.01. If the divisor did not grow there is nothing
    // to divide by, and the latest tick's own field is used.
    auto ratio = [&](int num, int den, int fallbackField) -> uint32_t {
      const long d = inc(den);
      if (d > 0) return NonNegative(inc(num) * 100 / d);
      return NonNegative(Field(key, series, latest, fallbackField));
    };
    v.row2[1] = ratio(40, 41, 117);
    v.row2[0] = ratio(42, 43, 118);
  } else if (kind == 12) {
    // With only tick 0 there is no earlier tick to subtract, so all of row 1 counts as added.
    if (latest == 0) v.row2 = v.row1;
    else v.row2 = FiveOf(inc(f[0]), inc(f[1]), inc(f[2]), inc(f[3]), inc(f[4]));
  } else if (info.parts == kFiveParts) {
    v.row2 = FiveOf(at(earlier, f[0]), at(earlier, f[1]), at(earlier, f[2]), at(earlier, f[3]), at(earlier, f[4]));
  } else if (info.increase) {
    if (kind == 2 && latest == 0) v.row2 = v.row1;
    else {
      v.row2[0] = NonNegative(inc(f[0]));
      v.row2[1] = NonNegative(inc(f[1]));
    }
  } else {
    v.row2[0] = NonNegative(at(earlier, f[0]));
    v.row2[1] = NonNegative(at(earlier, f[1]));
  }
  return v;
}

// The tooltip resource id picks the branch, and each branch must pass its arguments in the order
// and of the types its format string expects, since Format can't check them.
CString TooltipText(int id, const CString& label, const CellValues& v, const Row& s1, const Row& s2) {
  const KindInfo& info = Kind(ItemKind(id));
  CString format, left, right;
  format.LoadString(info.tooltip);
  left.LoadString(info.left);
  right.LoadString(info.right);
  // A share of 3333 becomes "33.33".
  auto pct = [](uint32_t share) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", share / 100.0);
    return CString(buf);
  };
  const Row& x = v.row1;
  const Row& y = v.row2;
  CString text;
  const int kind = ItemKind(id);
  auto I = [](uint32_t n) { return static_cast<int>(n); };
  if (info.tooltip == 43128) {
    // Compares two moments, so the latest row comes first; the increase formats below begin with
    // row 2 instead.
    text.Format(format, label.GetString(), v.latestTime.GetString(), left.GetString(), I(x[0]), right.GetString(), I(x[1]),
                pct(s1[0]).GetString(), pct(s1[1]).GetString(), left.GetString(), I(y[0]), right.GetString(), I(y[1]),
                pct(s2[0]).GetString(), pct(s2[1]).GetString());
  } else if (info.tooltip == 43133 && kind == 4) {
    // Kind 4 holds hundredths, so its values are passed as doubles here, where the other branches
    // pass ints.
    text.Format(format, label.GetString(), v.latestTime.GetString(), left.GetString(), y[0] * 0.01, right.GetString(),
                y[1] * 0.01, pct(s2[0]).GetString(), pct(s2[1]).GetString(), left.GetString(), x[0] * 0.01,
                right.GetString(), x[1] * 0.01, pct(s1[0]).GetString(), pct(s1[1]).GetString());
  } else if (info.tooltip == 43127) {
    text.Format(format, label.GetString(), v.latestTime.GetString(), left.GetString(), I(y[0]), right.GetString(), I(y[1]),
                pct(s2[0]).GetString(), pct(s2[1]).GetString(), left.GetString(), I(x[0]), right.GetString(), I(x[1]),
                pct(s1[0]).GetString(), pct(s1[1]).GetString());
  } else {
    // The five-part formats: the newer row first for an increase.
    const Row& a = info.tooltip == 43131 ? y : x;
    const Row& b = info.tooltip == 43131 ? x : y;
    const Row& sa = info.tooltip == 43131 ? s2 : s1;
    const Row& sb = info.tooltip == 43131 ? s1 : s2;
    // The sums undo the split made by FiveOf: a row 5, 7, 30, 5, 4 is shown as 5, 12, 30, 9, 4.
    // The shares need no such sum, because NormaliseFive already combined them.
    text.Format(format, label.GetString(), v.latestTime.GetString(), I(a[0]), I(a[0] + a[1]), I(a[2]), I(a[3] + a[4]),
                I(a[4]), pct(sa[0]).GetString(), pct(sa[1]).GetString(), pct(sa[2]).GetString(), pct(sa[3]).GetString(),
                pct(sa[4]).GetString(), I(b[0]), I(b[0] + b[1]), I(b[2]), I(b[3] + b[4]), I(b[4]), pct(sb[0]).GetString(),
                pct(sb[1]).GetString(), pct(sb[2]).GetString(), pct(sb[3]).GetString(), pct(sb[4]).GetString());
  }
  // Longer text loses its end, which holds the figures of the second row.
  if (text.GetLength() > 519) text = text.Left(519);
  return text;
}

}  // namespace barcells
