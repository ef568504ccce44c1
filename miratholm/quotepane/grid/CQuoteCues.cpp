/*
 * Turns quote fields into cue colours and price snapshots, held in three maps keyed by stock
 * index. RecordCues writes entries with an expiry time, Expire resets the overdue ones and names
 * the rows to repaint, and GetCellCueColor reads what is left. Expiry never erases an entry; only
 * the Clear methods empty the cue tables.
 */
#include "miratholm/quotepane/grid/CQuoteCues.h"

#include "clientlibs/goxStock/CStockKey.h"

namespace {
// Stands for a field without a value. The cast through int makes it -2147483648 whether long has
// 32 or 64 bits.
constexpr long kNone = static_cast<long>(static_cast<int>(0x80000000u));

std::array<int, 4> Snapshot(CStockKey* key) {
  return {static_cast<int>(key->GetField(7)), static_cast<int>(key->GetField(8)), static_cast<int>(key->GetField(9)),
          static_cast<int>(key->GetField(48))};
}
}  // namespace

int CQuoteCueTables::ComputeCue(int field, CStockKey* key, bool* active) {
  *active = false;
  if (!key) return kCueNone;
  switch (field) {
    case 1:
    case 2: {
      const long last = key->GetField(48), close = key->GetField(7);
      if (last == kNone || close == kNone || last == close) return kCueNone;
      *active = true;
      return last > close ? kCueRise : kCueFall;
    }
    case 48:
      *active = true;
      return kCueLastPrice;
    case 51:
      *active = true;
      return kCueVolume;
    default:
      return kCueNone;
  }
}

void CQuoteCueTables::RecordCues(int stockIndex, CStockKey* key, bool bkCue, bool signalCue, bool changed,
                                 time_t now) {
  if (!key) return;
  bool active = false;
  if (bkCue && changed) {
    const int color = ComputeCue(2, key, &active);
    m_bk[{stockIndex, 2}] = CQuoteCue{color, now + 1, active, static_cast<int>(0x80000000u)};
  }
  if (signalCue) {
    const int color = ComputeCue(48, key, &active);
    m_signal[{stockIndex, 48}] = CQuoteCue{color, now + 1, active, static_cast<int>(0x80000000u)};
  }
}

std::vector<int> CQuoteCueTables::Expire(CQuoteCueMap& table, time_t now) {
  std::vector<int> redraw;
  // A cue recorded at 1000 expires at 1001; it is kept at 1002, where the limit is 1001, and reset
  // at 1003.
  const time_t limit = now - 1;
  for (auto& [key, cue] : table) {
    if (cue.tExpiry >= limit) continue;
    const bool was = cue.nColor != kCueNone || cue.bActive;
    cue.nColor = kCueNone;
    cue.bActive = false;
    // A cue that is already the background needs no repaint.
    if (was) redraw.push_back(key.first);
  }
  return redraw;
}

bool CQuoteCueTables::UpdatePriceSnapshot(int stockIndex, CStockKey* key) {
  if (!key) return false;
  const std::array<int, 4> now = Snapshot(key);
  auto it = m_range.find(stockIndex);
  if (it != m_range.end() && it->second == now) return false;
  m_range[stockIndex] = now;
  return true;
}

int CQuoteCueTables::GetCellCueColor(int stockIndex, int field) const {
  if (m_bk.empty() && m_signal.empty()) return -1;
  auto it = m_bk.find({stockIndex, field});
  if (it == m_bk.end()) {
    it = m_signal.find({stockIndex, field});
    if (it == m_signal.end()) return -1;
  }
  // A reset entry is still found in its table, so its background colour must be reported as no
  // cue.
  return it->second.nColor == kCueNone ? -1 : it->second.nColor;
}

void CQuoteCueTables::LoadPriceSnapshots(const std::vector<int>& stockIndexes,
                                         const std::function<CStockKey*(int)>& keyOf) {
  m_range.clear();
  for (int stock : stockIndexes) {
    // Sub-title rows carry stock indexes from 100000 up and name no symbol, so no key is asked
    // for.
    if (stock < 0 || stock >= 100000) continue;
    if (CStockKey* key = keyOf(stock)) m_range[stock] = Snapshot(key);
  }
}
