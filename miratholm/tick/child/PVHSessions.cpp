#include "miratholm/tick/child/PVHSessions.h"

#include <algorithm>

const CSession* CSessionArray::fnGetSession(int index, int) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return &m_items[static_cast<size_t>(index)];
}

int CSessionArray::fnReplaceTick(long price, double volume, double, double) {
  if (price <= 0 || !(volume > 0.0)) return 0;
  if (m_byVolume) SortByPrice();
  // The first session whose upper bound reaches the price covers it when its lower bound does.
  auto it = std::lower_bound(m_items.begin(), m_items.end(), price,
                             [](const CSession& s, long p) { return s.m_upper < p; });
  if (it != m_items.end() && it->m_lower <= price) {
    it->m_volume += volume;
    return 1;
  }
  m_items.insert(it, CSession(price, price, price, volume, 0.0, 0.0));
  return 1;
}

int CSessionArray::fnAddRange(const CSession& s) {
  if (s.m_price <= 0 || !(s.m_volume > 0.0)) return 0;
  if (m_byVolume) SortByPrice();
  auto it = std::lower_bound(m_items.begin(), m_items.end(), s.m_price,
                             [](const CSession& a, long p) { return a.m_price < p; });
  if (it != m_items.end() && it->m_price == s.m_price) {
    it->m_volume += s.m_volume;
    it->m_upper = std::max(it->m_upper, std::max(s.m_upper, s.m_price));
    it->m_lower = std::min(it->m_lower, std::min(s.m_lower, s.m_price));
    return 1;
  }
  CSession n = s;
  n.m_upper = std::max(n.m_upper, n.m_price);
  n.m_lower = std::min(n.m_lower, n.m_price);
  m_items.insert(it, n);
  return 1;
}

void CSessionArray::fnAppendArray(const CSessionArray& other) {
  for (const CSession& s : other.m_items) fnAddRange(s);
}

int CSessionArray::fnShrink(int limit) {
  if (limit <= 0 || GetSize() <= limit) return GetSize();
  if (m_byVolume) SortByPrice();
  const int n = GetSize();
  const int per = (n + limit - 1) / limit;  // neighbours merged into one session
  std::vector<CSession> out;
  out.reserve(static_cast<size_t>(limit));
  for (int i = 0; i < n; i += per) {
    const int end = std::min(n, i + per);
    CSession m = m_items[static_cast<size_t>(i)];
    double best = m.m_volume;
    for (int k = i + 1; k < end; ++k) {
      const CSession& s = m_items[static_cast<size_t>(k)];
      m.m_volume += s.m_volume;
      m.m_upper = std::max(m.m_upper, s.m_upper);
      m.m_lower = std::min(m.m_lower, s.m_lower);
      // The merged session stands at its busiest price.
      if (s.m_volume > best) best = s.m_volume, m.m_price = s.m_price;
    }
    out.push_back(m);
  }
  m_items.swap(out);
  return GetSize();
}

int CSessionArray::fnSortByVolumeEx() {
  std::stable_sort(m_items.begin(), m_items.end(), [](const CSession& a, const CSession& b) {
    return a.m_volume != b.m_volume ? a.m_volume > b.m_volume : a.m_price < b.m_price;
  });
  m_byVolume = true;
  return GetSize();
}

void CSessionArray::SortByPrice() {
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const CSession& a, const CSession& b) { return a.m_price < b.m_price; });
  m_byVolume = false;
}

double CSessionArray::fnGetMaxVolume() const {
  double m = 0.0;
  for (const CSession& s : m_items) m = std::max(m, s.m_volume);
  return m;
}

double CSessionArray::GetTotalVolume() const {
  double t = 0.0;
  for (const CSession& s : m_items) t += s.m_volume;
  return t;
}
