/*
 * Turns a stock key's tick series into table rows, each holding a time, summed field values for
 * two sides and the ratios between them. A digit-coded data type gives the kinds, and each kind is
 * mapped to a tick series. Rebuild starts afresh and decides whether to fall back to series 2;
 * AppendNewest keeps that decision and revisits only the tail. Both pass entries through BuildRow
 * and then Place, which either adds a row or overwrites the last.
 */
#include "miratholm/panes/modes/BidAskRows.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"

namespace bidask {

namespace {

constexpr int kFieldTime = 47;

long F(CStockKey* key, int series, int i, int field) { return key->GetTickField(series, i, field); }

bool OnBoundary(int t, int freq) {
  if (t % 60 != 0) return false;
  return freq == 101 || (t / 60) % 5 == 0;
}

}  // namespace

// Each nonzero digit selects a kind by its place from the right: units give 6, tens 5, and so on.
// So 1010 yields {5, 3}.
std::vector<int> KindsOfDataType(int dataType) {
  std::vector<int> kinds;
  if (dataType <= 0) return {0};
  const std::string digits = std::to_string(dataType);
  const int n = static_cast<int>(digits.size());
  for (int p = n - 1; p >= 0; --p)
    if (digits[static_cast<size_t>(p)] != '0') kinds.push_back(p - n + 7);
  return kinds;
}

int TickKindOf(int dataKind) {
  switch (dataKind) {
    case 1: return 35;
    case 2: return 36;
    case 3: return 37;
    case 4: return 34;
    case 5: case 6: return 63;
    default: return 33;
  }
}

int Rows::SeriesOf(int dataKind) const {
  if (fallback && std::find(kinds.begin(), kinds.end(), 0) != kinds.end()) return 2;
  return TickKindOf(dataKind);
}

// The shortest series sets the count, so that an index below it exists for all the kinds summed;
// no kinds gives 0.
int Rows::TickCount(CStockKey* key) const {
  int n = -1;
  for (int k : kinds) {
    const int c = key->GetTickCurrentIndex(SeriesOf(k));
    n = n < 0 ? c : std::min(n, c);
  }
  return std::max(n, 0);
}

bool Rows::BuildRow(CStockKey* key, int i, Row* out) const {
  if (kinds.empty()) return false;
  const int k0 = SeriesOf(kinds.front());
  const long t = F(key, k0, i, kFieldTime);
  if (t == 0 || t == kNoValue) return false;
  Row r;
  r.fill(kNoValue);
  r[0] = static_cast<int>(t);
  struct Col {
    int column, field, paired;
  };
  const Col cols[] = {{1, 40, upDownLimit ? 0 : 351}, {2, 42, upDownLimit ? 0 : 353}, {3, 97, 0},
                      {5, 41, upDownLimit ? 0 : 352}, {6, 43, upDownLimit ? 0 : 354}, {7, 98, 0}};
  for (const Col& c : cols) {
    long long sum = 0;
    bool none = false;
    for (int k : kinds) {
      const int series = SeriesOf(k);
      long g = F(key, series, i, c.field);
      if (g == kNoValue) {
        none = true;
        break;
      }
      if (c.paired) {
        const long s = F(key, series, i, c.paired);
        if (s != kNoValue) g -= s;
      }
      // With kind 0 in the list, all kinds read series 2 in fallback, so adding would count the
      // same value once per kind.
      if (fallback) sum = g;
      else sum += g;
    }
    r[static_cast<size_t>(c.column)] = none ? kNoValue : static_cast<int>(sum);
  }
  auto ratio = [](int num, int den) {
    if (den == 0 || den == kNoValue || num == kNoValue) return 0;
    // Hundredths of a percent, rounded: 1 against 3 gives 3333.
    return static_cast<int>(static_cast<double>(num) * 100 / den * 100 + 0.5);
  };
  r[9] = ratio(r[1], r[5]);
  r[10] = ratio(r[2], r[6]);
  r[11] = ratio(r[3], r[7]);
  *out = r;
  return true;
}

void Rows::Place(const Row& row, int i) {
  const int t = row[0];
  const int s = rows.empty() ? kNoValue : rows.back()[0];
  if (i > 0 && (freq == 101 || freq == 105)) {
    // A row stays open until its time is on a mark. At 105, 32460 is overwritten by 32520 and so
    // on up to 32700; 32760 then starts a new row.
    if (!rows.empty() && (s == t || (s != kNoValue && s < t && !OnBoundary(s, freq)))) rows.back() = row;
    else rows.push_back(row);
    return;
  }
  if (s != t) rows.push_back(row);
  else rows.back() = row;
}

void Rows::Rebuild(CStockKey* key) {
  rows.clear();
  if (key == nullptr) return;
  // Must be cleared before counting, because TickCount picks its series through this flag.
  fallback = false;
  int n = TickCount(key);
  if (n == 0) {
    fallback = true;
    n = std::max(key->GetTickCurrentIndex(2), 0);
  }
  for (int i = 0; i < n; ++i) {
    Row r;
    if (BuildRow(key, i, &r)) Place(r, i);
  }
}

void Rows::AppendNewest(CStockKey* key) {
  if (key == nullptr) return;
  const int n = TickCount(key);
  if (n <= 0) return;
  // Kinds can't be empty here, as the count would have been 0.
  const int k0 = SeriesOf(kinds.front());
  const int last = rows.empty() ? kNoValue : rows.back()[0];
  // Every entry from the last row's time on, not only the newest: a minute that closed between
  // two notices ends on its mark, where a row closes.
  int first = n - 1;
  while (last != kNoValue && first > 0) {
    const long t = F(key, k0, first - 1, kFieldTime);
    if (t == kNoValue || t < last) break;
    --first;
  }
  for (int i = first; i < n; ++i) {
    const long t = F(key, k0, i, kFieldTime);
    if (last != kNoValue && t != kNoValue && t < last) continue;
    Row r;
    if (BuildRow(key, i, &r)) Place(r, i);
  }
}

int Rows::Value(int row, int column) const {
  if (row < 0 || column < 0 || row >= static_cast<int>(rows.size()) || column >= kColumns) return kNoValue;
  return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

}  // namespace bidask
