/*
 * Turns one flat tick series into a price text, a list of volumes and a short list of update
 * commands. Load reads the price, the count and the volumes, then ParseUpdates walks the commands:
 * Fill takes the values of one and returns the last entry it used, from which the next position
 * follows. The commands are heap objects owned by their snapshot, so copying duplicates them and
 * Equals compares their contents, not their pointers.
 */
#include "miratholm/common/quotelist/OrderQueueData.h"

#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kEntryField = 48;

// Adapts a stock key to the series interface. The key pointer is borrowed, so the key must outlive
// the adapter; Load and Fill build one as a temporary for a single call.
class CStockKeySeries : public IOrderQueueSeries {
 public:
  CStockKeySeries(CStockKey* key, int series) : m_key(key), m_series(series) {}
  int GetCount() const override { return m_key->GetTickCurrentIndex(m_series); }
  long GetEntry(int index) const override { return m_key->GetTickField(m_series, index, kEntryField); }
  void GetEntryText(int index, CString& text) const override {
    m_key->GetTickFieldString(m_series, index, kEntryField, text, 0);
  }

 private:
  CStockKey* m_key;
  int m_series;
};

// An entry as the commands read it: -1 at or beyond the series' entry count.
long EntryOrMissing(const IOrderQueueSeries& series, long long index, int end) {
  return (index >= 0 && index < end) ? series.GetEntry(static_cast<int>(index)) : -1;
}

CString IntText(long v) {
  char buf[24];
  int n = snprintf(buf, sizeof(buf), "%d", static_cast<int>(v));
  return CString(buf, n);
}

CString PairText(long a, long b) {
  char buf[48];
  int n = snprintf(buf, sizeof(buf), "%d,%d", static_cast<int>(a), static_cast<int>(b));
  return CString(buf, n);
}

// Indexes are computed in 64 bits because a damaged count can leave the int range: type 3 with
// start 5 and count 2000000000 ends at 4000000004, returned as 0x7fffffff, which ParseUpdates
// takes as the end of the series.
int ClampIndex(long long v) {
  if (v > 0x7fffffffLL) return 0x7fffffff;
  if (v < -1) return -1;
  return static_cast<int>(v);
}

}  // namespace

// ---- COrderQueueUpdate ---------------------------------------------------------------------------

int COrderQueueUpdate::Fill(CStockKey* key, int start, int count, int series, int type, int end) {
  if (!key) return -1;
  return Fill(CStockKeySeries(key, series), start, count, type, end);
}

int COrderQueueUpdate::Fill(const IOrderQueueSeries& series, int start, int count, int type, int end) {
  // A refused start leaves the type, count and values as they were.
  if (start >= end) return -1;
  m_nType = type;
  m_values.clear();
  switch (type) {
    case 5:
      m_nCount = 1;
      m_values.push_back(IntText(count));
      return start;
    case 2:
      m_nCount = 0;
      return start;
    case 1:
    case 4: {
      m_nCount = count;
      // Only the kept texts are capped. m_nCount and the returned index use the full count, so the
      // next command is looked for behind all claimed values; a count of 0 returns start - 1, the
      // entry before the values.
      const int keep = count < kMaxValues ? count : kMaxValues;
      m_values.reserve(keep > 0 ? static_cast<size_t>(keep) : 0);
      for (int i = 0; i < keep; ++i) m_values.push_back(IntText(EntryOrMissing(series, (long long)start + i, end)));
      return ClampIndex((long long)start + count - 1);
    }
    case 3: {
      m_nCount = count;
      const int keep = count < kMaxValues ? count : kMaxValues;
      m_values.reserve(keep > 0 ? static_cast<size_t>(keep) : 0);
      for (int i = 0; i < keep; ++i) {
        const long long at = (long long)start + 2LL * i;
        m_values.push_back(PairText(EntryOrMissing(series, at, end), EntryOrMissing(series, at + 1, end)));
      }
      return ClampIndex((long long)start + 2LL * count - 1);
    }
    default:
      // A type this program does not know: nothing to keep, and the parse moves on.
      m_nCount = count;
      return start;
  }
}

CString COrderQueueUpdate::GetValue(int index) const {
  if (index < 0 || index >= static_cast<int>(m_values.size())) return CString();
  return m_values[static_cast<size_t>(index)];
}

void COrderQueueUpdate::Clear() {
  m_nType = 0;
  m_nCount = 0;
  m_values.clear();
}

BOOL COrderQueueUpdate::Equals(const COrderQueueUpdate& other) const {
  if (this == &other) return TRUE;
  if (m_nType != other.m_nType || m_nCount != other.m_nCount || m_values.size() != other.m_values.size())
    return FALSE;
  for (size_t i = 0; i < m_values.size(); ++i)
    if (m_values[i] != other.m_values[i]) return FALSE;
  return TRUE;
}

// ---- COrderQueueData -----------------------------------------------------------------------------

COrderQueueData::COrderQueueData(const COrderQueueData& other)
    : m_strPrice(other.m_strPrice), m_nVolumeCount(other.m_nVolumeCount), m_volumes(other.m_volumes) {
  m_updates.reserve(other.m_updates.size());
  for (const COrderQueueUpdate* u : other.m_updates) m_updates.push_back(u ? new COrderQueueUpdate(*u) : nullptr);
}

COrderQueueData& COrderQueueData::operator=(const COrderQueueData& other) {
  if (this == &other) return *this;
  // The copies are made before the old commands go, so an allocation that throws here leaves this
  // snapshot's contents unchanged. After the swap, copies holds the emptied list, and nothing is
  // deleted twice.
  std::vector<COrderQueueUpdate*> copies;
  copies.reserve(other.m_updates.size());
  for (const COrderQueueUpdate* u : other.m_updates) copies.push_back(u ? new COrderQueueUpdate(*u) : nullptr);
  DeleteUpdates();
  m_updates.swap(copies);
  m_strPrice = other.m_strPrice;
  m_nVolumeCount = other.m_nVolumeCount;
  m_volumes = other.m_volumes;
  return *this;
}

COrderQueueData::~COrderQueueData() { DeleteUpdates(); }

void COrderQueueData::DeleteUpdates() {
  for (COrderQueueUpdate* u : m_updates) delete u;
  m_updates.clear();
}

void COrderQueueData::Clear() {
  DeleteUpdates();
  m_strPrice.Empty();
  m_volumes.clear();
  m_nVolumeCount = 0;
}

BOOL COrderQueueData::Load(CStockKey* key, int series) {
  Clear();
  if (!key) return FALSE;
  key->UpdateNotsequenceTick(series);
  return Load(CStockKeySeries(key, series));
}

BOOL COrderQueueData::Load(const IOrderQueueSeries& series) {
  Clear();
  const int n = series.GetCount();
  if (n < 1) return FALSE;
  series.GetEntryText(0, m_strPrice);
  if (n < 2) return FALSE;
  const long count = series.GetEntry(1);
  // Stored before it is checked: the entries 585, 9, 1, 2 fail the load with a volume count of 9
  // and an empty list.
  m_nVolumeCount = static_cast<int>(count);
  if (n < 3 || count <= 0) return FALSE;
  // A count the series cannot hold is damage: reading on would run past the series (and a
  // huge count would exhaust memory).
  if (count > n - 2) return FALSE;
  m_volumes.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) m_volumes[static_cast<size_t>(i)] = static_cast<UINT>(series.GetEntry(i + 2));
  // The parse result does not affect the load: a bad command ends the command list, but the
  // volumes already read still count as success.
  ParseUpdates(series, static_cast<int>(count) + 2, n);
  return TRUE;
}

// Example: 585, 2, 10, 20, 2, 5, 7, 3, 1, 8, 9 starts at entry 4. Type 2 uses entry 4 alone, type
// 5 at entry 5 takes the 7, type 3 at entry 7 takes the pair at 9 and 10, and position 11 equals
// end.
BOOL COrderQueueData::ParseUpdates(const IOrderQueueSeries& series, int position, int end) {
  int p = position;
  for (int done = 0; done < kMaxUpdates; ++done) {
    if (!(p > 0 && p < end)) return TRUE;
    const long t = series.GetEntry(p);
    if (t <= 0) return FALSE;
    int c = 0;
    int start = p;
    if (t != 2) {
      // A type in the last entry has no count to read: c stays 0, start lands at or beyond end and
      // Fill refuses it, yet the command is still listed with its type and count 0.
      if (p + 1 < end) c = static_cast<int>(series.GetEntry(p + 1));
      start = t == 5 ? p + 1 : p + 2;
      if (c < 0) return FALSE;
    }
    COrderQueueUpdate* u = new COrderQueueUpdate(static_cast<int>(t));
    const int last = u->Fill(series, start, c, static_cast<int>(t), end);
    m_updates.push_back(u);
    // Position 0 stops the loop after a refused Fill, and the largest int maps to end because
    // adding 1 would overflow.
    p = last < 0 ? 0 : (last == 0x7fffffff ? end : last + 1);
  }
  return TRUE;
}

int COrderQueueData::GetVolume(int index) const {
  if (index < 0 || index >= static_cast<int>(m_volumes.size())) return 0;
  return static_cast<int>(m_volumes[static_cast<size_t>(index)]);
}

void COrderQueueData::SetVolume(int index, int value) {
  if (index < 0 || index >= static_cast<int>(m_volumes.size())) return;
  m_volumes[static_cast<size_t>(index)] = static_cast<UINT>(value);
}

int COrderQueueData::GetUpdateType(int i) const {
  if (i < 0 || i >= static_cast<int>(m_updates.size()) || !m_updates[i]) return 0;
  return m_updates[i]->GetType();
}

int COrderQueueData::GetUpdateCount(int i) const {
  if (i < 0 || i >= static_cast<int>(m_updates.size()) || !m_updates[i]) return 0;
  return m_updates[i]->GetCount();
}

CString COrderQueueData::GetUpdateValue(int i, int item) const {
  if (i < 0 || i >= static_cast<int>(m_updates.size()) || !m_updates[i]) return CString();
  return m_updates[i]->GetValue(item);
}

BOOL COrderQueueData::Equals(const COrderQueueData& other) const {
  if (this == &other) return TRUE;
  if (_mbscmp(m_strPrice.GetString(), other.m_strPrice.GetString()) != 0) return FALSE;
  if (m_nVolumeCount != other.m_nVolumeCount || m_volumes.size() != other.m_volumes.size() ||
      m_updates.size() != other.m_updates.size())
    return FALSE;
  if (m_volumes != other.m_volumes) return FALSE;
  for (size_t i = 0; i < m_updates.size(); ++i) {
    const COrderQueueUpdate* a = m_updates[i];
    const COrderQueueUpdate* b = other.m_updates[i];
    // A null entry equals only another null.
    if (!a || !b) {
      if (a != b) return FALSE;
      continue;
    }
    if (!a->Equals(*b)) return FALSE;
  }
  return TRUE;
}
