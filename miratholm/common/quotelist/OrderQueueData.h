// One snapshot of an order queue as the quote library delivers it in a tick series of a stock
// key (series 30 bid, 31 ask): the queue's price text, the volumes of the orders waiting at that
// price, and up to five update commands that tell what changed. The bid/ask order-queue window
// reads both series on every data notification, compares them with its last snapshots and keeps
// copies.
//
// Series layout (each entry read as field 48): entry 0 the price, entry 1 the volume count N,
// entries 2 .. N + 1 the volumes, then the update commands one after another:
//   type 1 or 4: a count c, then c values   -> c texts "%d"
//   type 2:      nothing                    -> no texts
//   type 3:      a count c, then c pairs    -> c texts "%d,%d"
//   type 5:      one value x                -> one text "%d" (count 1)
// A value asked for beyond the series' current entry count reads as -1.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

class CStockKey;

// The entries of one tick series as the order queue reads them. The stock-key form is what the
// windows use; the seam lets the parsing be driven from any series.
class IOrderQueueSeries {
 public:
  virtual ~IOrderQueueSeries() = default;
  virtual int GetCount() const = 0;  // the series' current entry count
  virtual long GetEntry(int index) const = 0;
  virtual void GetEntryText(int index, CString& text) const = 0;
};

class COrderQueueUpdate {
 public:
  COrderQueueUpdate() = default;
  explicit COrderQueueUpdate(int type) : m_nType(type) {}
  COrderQueueUpdate(const COrderQueueUpdate& other) = default;
  COrderQueueUpdate& operator=(const COrderQueueUpdate& other) = default;
  virtual ~COrderQueueUpdate() = default;

  // Reads the command's values from entry start on (count values, or pairs for type 3; type 5
  // keeps count itself as its one value, type 2 nothing) with end the series' entry count.
  // Returns the last entry used, -1 for a NULL key or a start at or beyond end.
  int Fill(CStockKey* key, int start, int count, int series, int type, int end);
  int Fill(const IOrderQueueSeries& series, int start, int count, int type, int end);

  int GetType() const { return m_nType; }
  int GetCount() const { return m_nCount; }
  int GetValueCount() const { return static_cast<int>(m_values.size()); }
  // The value text at index; empty outside the values.
  CString GetValue(int index) const;
  // Type 0, count 0, no values.
  void Clear();

  BOOL Equals(const COrderQueueUpdate& other) const;
  BOOL operator==(const COrderQueueUpdate& other) const { return Equals(other); }
  BOOL operator!=(const COrderQueueUpdate& other) const { return !Equals(other); }

  // The most values one command keeps: a count beyond the series is damage, not a queue.
  static constexpr int kMaxValues = 65536;

 private:
  int m_nType = 0;
  int m_nCount = 0;
  std::vector<CString> m_values;
};

class COrderQueueData {
 public:
  COrderQueueData() = default;
  COrderQueueData(const COrderQueueData& other);
  COrderQueueData& operator=(const COrderQueueData& other);
  virtual ~COrderQueueData();

  // Clears, then reads the snapshot of the key's series (brought up to date first). FALSE for a
  // NULL key, a series without price or volume count, a volume count of 0 or less, or one that
  // claims more volumes than the series holds; the parts read before stay. TRUE once the volumes
  // are read, whatever the update commands hold.
  BOOL Load(CStockKey* key, int series);
  BOOL Load(const IOrderQueueSeries& series);
  // Deletes the update commands, empties the price and the volumes, volume count 0.
  void Clear();

  const CString& GetPrice() const { return m_strPrice; }
  int GetVolumeCount() const { return m_nVolumeCount; }
  int GetVolumeListSize() const { return static_cast<int>(m_volumes.size()); }
  // The volume at index; 0 outside the list. SetVolume ignores an index outside it.
  int GetVolume(int index) const;
  void SetVolume(int index, int value);

  int GetUpdateCommandCount() const { return static_cast<int>(m_updates.size()); }
  // Type and count of command i; 0 outside the list.
  int GetUpdateType(int i) const;
  int GetUpdateCount(int i) const;
  // Value item of command i; empty outside the list or the command's values.
  CString GetUpdateValue(int i, int item) const;

  BOOL Equals(const COrderQueueData& other) const;
  BOOL operator==(const COrderQueueData& other) const { return Equals(other); }
  BOOL operator!=(const COrderQueueData& other) const { return !Equals(other); }

  // At most this many update commands are read from one snapshot.
  static constexpr int kMaxUpdates = 5;

 private:
  // Reads the update commands from entry position on; FALSE when a command ends the parse
  // (a type of 0 or less, a negative count).
  BOOL ParseUpdates(const IOrderQueueSeries& series, int position, int end);
  void DeleteUpdates();

  CString m_strPrice;
  int m_nVolumeCount = 0;
  std::vector<UINT> m_volumes;
  std::vector<COrderQueueUpdate*> m_updates;  // owned
};
