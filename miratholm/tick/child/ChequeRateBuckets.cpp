/*
 * Turns a day's money-market deal records into minute buckets and works out the trading periods
 * they are drawn over. A filter text is split into number lists that set the class flags and tenor
 * bounds; the bucket build first gathers corrections and cancellations, then walks the records
 * again and sums the accepted deals. The period table is made from packed trade times, and its
 * first end can afterwards be stretched to cover the last bucket.
 */
#include "miratholm/tick/child/ChequeRateBuckets.h"

#include <cstdlib>
#include <set>
#include <unordered_map>

namespace {

constexpr int kNoValue = static_cast<int>(0x80000000u);
constexpr int kCorrection = 1, kCancel = 2;

// Empty pieces are dropped, so "10,1,30--1,2" yields two parts, not three, and the filter refuses
// it.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    std::string piece = s.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!piece.empty()) out.push_back(piece);
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

std::vector<int> Numbers(const std::string& part) {
  std::vector<int> out;
  for (const std::string& p : Split(part, ',')) out.push_back(std::atoi(p.c_str()));
  return out;
}

}  // namespace

bool ChequeDealFilter::Apply(const std::string& text) {
  const std::vector<std::string> parts = Split(text, '-');
  if (parts.size() != 3) return false;
  for (int& f : paper) f = 0;
  for (int& f : side) f = 0;
  low = high = -1;
  // The first number of this part is read but not used. With "5-1-2" there is no second or third,
  // so both bounds stay -1.
  const std::vector<int> a = Numbers(parts[0]);
  if (a.size() > 1) low = a[1];
  if (a.size() > 2) high = a[2];
  for (int v : Numbers(parts[1]))
    if (v >= 1 && v <= 5) paper[v - 1] = 1;
  for (int v : Numbers(parts[2]))
    if (v == 1 || v == 2) side[v - 1] = 1;
  return true;
}

void ChequeRateBuckets::Clear() {
  time.clear();
  volume.clear();
  rate.clear();
  total.clear();
  firstRate = highRate = lowRate = 0;
}

void ChequeRateBuckets::Build(const std::vector<ChequeDealRecord>& records, const ChequeDealFilter& filter) {
  // Two passes are needed because a correction or cancellation follows its deal in the records.
  // Overwriting the map entry makes the last correction win.
  Clear();
  // The last correction record of each deal and the cancelled deals.
  std::unordered_map<int, size_t> correction;
  std::set<int> cancelled;
  correction.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].kind == kCorrection) correction[records[i].id] = i;
    else if (records[i].kind == kCancel) cancelled.insert(records[i].id);
  }
  double day = 0;
  // The sums of the open bucket: rate x volume in 64 bits (a day's turnover passes 2^31).
  long long sum = 0, weight = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const ChequeDealRecord& d = records[i];
    if (d.id <= 0 || d.id == kNoValue || d.kind == kCancel || d.kind == kCorrection || cancelled.count(d.id)) continue;
    if (!filter.Accepts(d.paper, d.side, d.days)) continue;
    auto c = correction.find(d.id);
    // Only rate and volume come from the correction; minute, classes and tenor stay those of the
    // original deal.
    const ChequeDealRecord& src = c == correction.end() ? d : records[c->second];
    if (d.time <= 0 || d.time == kNoValue) continue;
    const int g = src.volume, r = src.rate;
    if (g <= 0 || g == kNoValue || r <= 0 || r == kNoValue) continue;
    const unsigned minute = static_cast<unsigned>(d.time / 60 * 60);
    // Rates that reach this point are positive, so 0 can stand for "not set yet".
    if (firstRate == 0) firstRate = r;
    if (r > highRate) highRate = r;
    if (lowRate == 0 || r < lowRate) lowRate = r;
    day += g;
    if (time.empty() || time.back() != minute) {
      time.push_back(minute);
      volume.push_back(static_cast<unsigned>(g));
      rate.push_back(static_cast<unsigned>(r));
      total.push_back(day);
      sum = static_cast<long long>(r) * g;
      weight = g;
    } else {
      volume.back() += static_cast<unsigned>(g);
      sum += static_cast<long long>(r) * g;
      weight += g;
      // Divides the running sums, not the already truncated rate, so rounding does not build up: 3
      // at 100 and 1 at 200 give 500 / 4 = 125.
      rate.back() = static_cast<unsigned>(sum / weight);
      total.back() = day;
    }
  }
}

bool ChequeRateBuckets::Range(int* low, int* high) const {
  if (rate.empty()) return false;
  unsigned lo = rate[0], hi = rate[0];
  for (unsigned r : rate) {
    if (r < lo) lo = r;
    if (r > hi) hi = r;
  }
  *low = static_cast<int>(lo);
  *high = static_cast<int>(hi);
  return true;
}

int ChequeRateBuckets::FindMinute(int seconds) const {
  const unsigned minute = static_cast<unsigned>(seconds / 60 * 60);
  for (int i = Count(); i-- > 0;)
    if (time[static_cast<size_t>(i)] == minute) return i;
  return -1;
}

namespace {
bool IsTradeTime(int tt) { return tt > 0 && tt != static_cast<int>(0x80000000); }
}  // namespace

TickSessionTable ChequeRateSessions(const int tradeTimes[4], int extraMinutes) {
  TickSessionTable out;
  for (int i = 0; i < 4; ++i) {
    const int tt = tradeTimes[i];
    // The first missing time ends the table; later entries are not read.
    if (!IsTradeTime(tt)) break;
    // 9001330 splits into 9 h 00 min, giving 32400, and an end of 1330.
    const int start = (tt / 1000000) * 3600 + (tt / 10000 % 100) * 60;
    int e = tt % 10000;
    if (i == 0 && e > 1200) e = 1200;
    const int end = (extraMinutes + (e / 100) * 60 + e % 100) * 60;
    out.starts.push_back(static_cast<unsigned>(start));
    out.ends.push_back(static_cast<unsigned>(end));
    // With 7 extra minutes, a first end of 43620 goes back to 43200.
    if (i == 1) out.ends[0] -= static_cast<unsigned>(extraMinutes * 60);
  }
  return out;
}

void FitFirstChequeSession(TickSessionTable* sessions, const int tradeTimes[4], int extraMinutes, unsigned lastMinute) {
  if (!sessions || sessions->Count() == 0 || sessions->ends[0] == 0 || !IsTradeTime(tradeTimes[0])) return;
  const int e = tradeTimes[0] % 10000;
  if (e <= 1200) return;
  const unsigned limit = static_cast<unsigned>((extraMinutes + (e / 100) * 60 + e % 100) * 60);
  unsigned& end = sessions->ends[0];
  // With a limit of 49020 and a last minute of 48660, the end steps from 43200 to 48600, then
  // 50400, which is cut to 49020. The end never moves back in.
  while (end <= lastMinute) {
    end += 1800;
    if (end > limit) {
      end = limit;
      break;
    }
  }
}
