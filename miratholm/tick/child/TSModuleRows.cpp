/*
 * Turns a filter text into the rows of a time-and-sales list. Apply or SetKind sets the filter,
 * Build sorts the accepted ticks into shown rows and set-apart states, and ResolveState then looks
 * a row up among those states. Both vectors hold indices into the tick vector, not copies, so
 * ResolveState needs the same ticks that Build was given. The column and colour lookups share no
 * state with them.
 */
#include "miratholm/tick/child/TSModuleRows.h"

#include <cstdlib>

namespace {

// Gives one piece more than there are separators, so an empty text yields one empty piece and the
// result is never an empty vector.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// A comma list of numbers: an empty item before a comma is 0, an empty last item is dropped.
std::vector<int> Numbers(const std::string& s) {
  std::vector<std::string> items = Split(s, ',');
  if (!items.empty() && items.back().empty()) items.pop_back();
  std::vector<int> out;
  for (const std::string& i : items) out.push_back(std::atoi(i.c_str()));
  return out;
}

// Shorter sets are padded with zeros up to nine, so an entry of kCounts has to change together
// with its set.
constexpr int kSets[6][9] = {
    {47, 49, 50, 48, 51, 52}, {47, 48, 51, 52}, {47, 48}, {47, 49, 50, 99}, {47, 49, 50, 51, 52},
    {47, 221, 222, 223, 51, 48, 224},
};
constexpr int kCounts[6] = {6, 4, 2, 4, 5, 7};

}  // namespace

bool TSModuleFilter::Apply(const std::string& text) {
  const std::vector<std::string> parts = Split(text, '-');
  // A minus sign is a separator too: a negative number in a complete text makes a fourth part and
  // is refused here, before a field is written.
  if (parts.size() != 3) return false;
  const std::vector<int> range = Numbers(parts[0]);
  if (range.size() < 3) return false;
  low = range[1];
  high = range[2];
  bits = 0;
  // "1,2,3,4" gives 2 + 4 + 8 + 16 = 30. Class 0 is accepted by the default bits but cannot be set
  // by a text.
  for (int v : Numbers(parts[1]))
    if (v >= 1 && v <= 5) bits |= 1u << v;
  const size_t comma = parts[2].rfind(',');
  const std::string mode = comma == std::string::npos ? parts[2] : parts[2].substr(comma + 1);
  grouping = std::atoi(mode.c_str()) == 0;
  const std::vector<int> kinds = comma == std::string::npos ? std::vector<int>() : Numbers(parts[2].substr(0, comma));
  // "1,2,1" lists two sides and so filters none; "1,2" is side 1 with mode 2.
  kind = kinds.size() == 1 ? kinds[0] : 0;
  return true;
}

bool TSModuleFilter::SetKind(int k) {
  const bool ok = k >= 0 && k <= 2;
  kind = ok ? k : 0;
  return ok;
}

bool TSModuleFilter::MatchesCategory(int paper, int side) const {
  // Classes outside the six bits are never accepted.
  if (paper < 0 || paper > 5 || !(bits & (1u << paper))) return false;
  return kind == 0 || side == kind;
}

std::string TSModuleFilter::Query() const { return std::to_string(bits) + "&" + std::to_string(kind); }

void TSModuleRows::Build(const std::vector<TSModuleTick>& ticks, const TSModuleFilter& f, bool cheque) {
  rows.clear();
  states.clear();
  rows.reserve(ticks.size());
  std::vector<int> others;
  for (int i = 0; i < static_cast<int>(ticks.size()); ++i) {
    const TSModuleTick& t = ticks[static_cast<size_t>(i)];
    if (cheque && !f.MatchesCategory(t.paper, t.side)) continue;
    // The filter comes before the sorting, so a cancellation outside the tenor range leaves its
    // deal unmarked.
    if (t.days < f.low || t.days > f.high) continue;
    if (!f.grouping) (t.state == 0 ? rows : states).push_back(i);
    else (t.state == 2 ? states : others).push_back(i);
  }
  if (!f.grouping) return;
  for (int p : others)
    for (int r : states)
      if (ticks[static_cast<size_t>(p)].id == ticks[static_cast<size_t>(r)].id) rows.push_back(p);
}

int TSModuleRows::ResolveState(const std::vector<TSModuleTick>& ticks, int tick, int* matched) const {
  *matched = -1;
  if (tick < 0 || tick >= static_cast<int>(ticks.size())) return 0;
  const TSModuleTick& t = ticks[static_cast<size_t>(tick)];
  // Build adds indices in ascending order, so the first match is the earliest record.
  for (int r : states) {
    if (ticks[static_cast<size_t>(r)].id != t.id) continue;
    *matched = r;
    return ticks[static_cast<size_t>(r)].state;
  }
  return t.state;
}

int TSModuleColumnSet(int t) {
  switch (t) {
    case 1: case 6: case 9: case 12: case 13: case 16: case 18: case 27: return 0;
    case 2: case 3: case 4: case 11: case 15: case 26: return 1;
    case 7: case 10: case 14: case 19: return 2;
    case 17: return 3;
    case 32: return 5;
    default: return 4;
  }
}

const int* TSModuleColumns(int set, int* count) {
  // An unknown set falls back to 4, the same set that unlisted symbol types get.
  if (set < 0 || set > 5) set = 4;
  *count = kCounts[set];
  return kSets[set];
}

int TSModuleStateColor(int state, int row) {
  switch (state) {
    case 0: return row % 2 ? 384 : 385;
    case 1: return 379;
    case 2: return 380;
    default: return 20;
  }
}
