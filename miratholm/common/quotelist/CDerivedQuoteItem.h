// One cell of a multi-symbol quote list: the field it shows, the number behind its text, the text,
// the change flags the row updates set, the time its highlight ends, and the stamps and extras
// that make a cell count as changed even when its text and value are the same.
#pragma once
#include <utility>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"
#include "platform/win32/wintypes.h"

class CDerivedQuoteItem {
 public:
  CDerivedQuoteItem() = default;
  CDerivedQuoteItem(const CDerivedQuoteItem&) = default;
  CDerivedQuoteItem(CDerivedQuoteItem&&) = default;
  CDerivedQuoteItem& operator=(const CDerivedQuoteItem&) = default;
  CDerivedQuoteItem& operator=(CDerivedQuoteItem&&) = default;
  virtual ~CDerivedQuoteItem() = default;

  static constexpr int kNoValue = static_cast<int>(0x80000000u);

  int GetIntValue() const { return m_value; }
  void SetIntValue(int v) { m_value = v; }
  const CString& GetText() const { return m_text; }
  void SetText(const CString& t) { m_text = t; }
  void SetText(CString&& t) { m_text = std::move(t); }
  int GetFieldId() const { return m_fieldId; }
  void SetFieldId(int f) { m_fieldId = f; }
  CTime GetTime() const { return m_time; }
  void SetTime(const CTime& t) { m_time = t; }
  int GetHighlight() const { return m_highlight; }
  void SetHighlight(int h) { m_highlight = h; }
  // The changed flag: 1 from a change until the owner clears it.
  int GetValue() const { return m_changed; }
  void SetValue(int v) { m_changed = v; }
  void SetExtra(int id, int v) {
    if (std::pair<int, int>* e = FindExtra(id)) {
      e->second = v;
    } else if (m_extraCount < kInlineExtras) {
      m_extras[m_extraCount++] = {id, v};
    } else {
      m_moreExtras.emplace_back(id, v);
    }
  }
  int GetExtra(int id) const {
    const std::pair<int, int>* e = const_cast<CDerivedQuoteItem*>(this)->FindExtra(id);
    return e ? e->second : kNoValue;
  }
  int GetStamp12() const { return m_stamp12; }
  int GetStateCode() const { return m_stateCode; }
  int GetStamp872() const { return m_stamp872; }
  void SetStamps(int stamp12, int stateCode, int stamp872) {
    m_stamp12 = stamp12;
    m_stateCode = stateCode;
    m_stamp872 = stamp872;
  }
  void SetStamp12(int v) { m_stamp12 = v; }
  void SetStateCode(int v) { m_stateCode = v; }

  // Field id, value and text (case-sensitive) are equal.
  BOOL IsSameContent(const CDerivedQuoteItem& other) const {
    return m_fieldId == other.m_fieldId && m_value == other.m_value && m_text == other.m_text;
  }
  // Every extra of this cell has the same value in the other (ids only the other has are not
  // looked at).
  BOOL HasSameExtras(const CDerivedQuoteItem& other) const {
    for (int i = 0; i < m_extraCount; ++i)
      if (other.GetExtra(m_extras[i].first) != m_extras[i].second) return FALSE;
    for (const auto& e : m_moreExtras)
      if (other.GetExtra(e.first) != e.second) return FALSE;
    return TRUE;
  }

 private:
  int m_fieldId = 0;
  int m_value = 0;
  CString m_text;
  int m_highlight = 0;
  int m_changed = 0;
  CTime m_time;
  int m_stamp12 = kNoValue;
  int m_stateCode = kNoValue;
  int m_stamp872 = kNoValue;
  // A cell has a few extras (at most five in use), kept in place: a row update copies and
  // compares its cells on every quote, and a node-based map would allocate for each.
  static constexpr int kInlineExtras = 6;
  std::pair<int, int>* FindExtra(int id) {
    for (int i = 0; i < m_extraCount; ++i)
      if (m_extras[i].first == id) return &m_extras[i];
    for (auto& e : m_moreExtras)
      if (e.first == id) return &e;
    return nullptr;
  }
  int m_extraCount = 0;
  std::pair<int, int> m_extras[kInlineExtras];
  std::vector<std::pair<int, int>> m_moreExtras;
};
