// The column-width tracker of a quote list: the longest cell text seen per field, a flag that a
// row update stored a longer one (so the owner widens its columns from them) and a flag that the
// owner must measure every column again.
#pragma once
#include <map>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CColumnWidthTracker {
 public:
  CColumnWidthTracker() { Reset(); }
  // Widened 0, re-measure 1, no texts.
  void Reset() {
    m_widened = 0;
    m_remeasure = 1;
    m_texts.clear();
    m_lengths.clear();
  }
  int IsWidened() const { return m_widened; }
  void SetWidened(int v) { m_widened = v; }
  int NeedsRemeasure() const { return m_remeasure; }
  void SetRemeasure(int v) { m_remeasure = v; }
  BOOL LookupText(int field, CString& out) const {
    auto it = m_texts.find(field);
    if (it == m_texts.end()) return FALSE;
    out = it->second;
    return TRUE;
  }
  // The length of the longest text kept for the field; 0 without one.
  int LongestLength(int field) const {
    if (field >= 0 && field < kDenseFields)
      return static_cast<size_t>(field) < m_lengths.size() ? m_lengths[static_cast<size_t>(field)] : 0;
    auto it = m_texts.find(field);
    return it == m_texts.end() ? 0 : it->second.GetLength();
  }
  void SetText(int field, const CString& text) {
    m_texts[field] = text;
    if (field < 0 || field >= kDenseFields) return;
    if (static_cast<size_t>(field) >= m_lengths.size()) m_lengths.resize(static_cast<size_t>(field) + 1, 0);
    m_lengths[static_cast<size_t>(field)] = text.GetLength();
  }

 private:
  int m_widened = 0;
  int m_remeasure = 1;
  std::map<int, CString> m_texts;
  // The lengths of m_texts by field id, for the usual ids: a row update asks for one with every
  // cell it formats.
  static constexpr int kDenseFields = 4096;
  std::vector<int> m_lengths;
};
