// The price-volume sessions of one symbol: each session is a price with the range of prices it
// covers and the volume traded in it. Deals fold into the session of their price; a history
// range merges into the sessions it overlaps. An array kept in price order (lowest first) can be
// shrunk to at most n sessions by merging neighbours, and re-sorted by volume (largest first)
// for the tables that list the busiest prices first.
#pragma once
#include <vector>

class CSession {
 public:
  CSession() = default;
  CSession(long price, long upper, long lower, double volume, double, double)
      : m_price(price), m_upper(upper), m_lower(lower), m_volume(volume) {}
  long m_price = 0;
  long m_upper = 0;
  long m_lower = 0;
  double m_volume = 0.0;
};

class CSessionArray {
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  void RemoveAll() { m_items.clear(); }
  // Session index in the array's present order (order 1: price order, index 0 the lowest;
  // order 0: the order of the last volume sort); NULL past the end.
  const CSession* fnGetSession(int index, int order) const;
  // A deal of the price: its volume joins the session that covers the price, or a new one.
  // 0 for a price or volume that cannot be kept (not positive).
  int fnReplaceTick(long price, double volume, double, double);
  int fnReplaceTickVerT(long price, double volume, double, double) { return fnReplaceTick(price, volume, 0.0, 0.0); }
  // A history range: joins the session of the same price, widening its bounds, or is added.
  int fnAddRange(const CSession& s);
  int fnAddRangeVerT(const CSession& s) { return fnAddRange(s); }
  // Every session of other joins this array as a range.
  void fnAppendArray(const CSessionArray& other);
  // Merges neighbouring sessions (price order) into at most limit; returns the new size.
  int fnShrink(int limit);
  // Re-sorts by volume, largest first (equal volumes: lower price first); returns the size.
  int fnSortByVolumeEx();
  // Restores price order after a volume sort.
  void SortByPrice();
  double fnGetMaxVolume() const;
  double GetTotalVolume() const;

 private:
  std::vector<CSession> m_items;  // price order unless sorted by volume
  bool m_byVolume = false;
};
