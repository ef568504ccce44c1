// One cell of a multi-symbol quote list: the field it shows, the number behind its text, the text,
// the change flags the row updates set, the time its highlight ends, and the stamps and extras
// that make a cell count as changed even when its text and value are the same.
#pragma once
#include <map>

#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"
#include "platform/win32/wintypes.h"

class CDerivedQuoteItem {
 public:
  CDerivedQuoteItem() = default;
  CDerivedQuoteItem(const CDerivedQuoteItem&) = default;
  CDerivedQuoteItem& operator=(const CDerivedQuoteItem&) = default;
  virtual ~CDerivedQuoteItem() = default;

  static constexpr int kNoValue = static_cast<int>(0x80000000u);

  int GetIntValue() const { return m_value; }
  void SetIntValue(int v) { m_value = v; }
  const CString& GetText() const { return m_text; }
  void SetText(const CString& t) { m_text = t; }
  int GetFieldId() const { return m_fieldId; }
  void SetFieldId(int f) { m_fieldId = f; }
  CTime GetTime() const { return m_time; }
  void SetTime(const CTime& t) { m_time = t; }
  int GetHighlight() const { return m_highlight; }
  void SetHighlight(int h) { m_highlight = h; }
  // The changed flag: 1 from a change until the owner clears it.
  int GetValue() const { return m_changed; }
  void SetValue(int v) { m_changed = v; }
  void SetExtra(int id, int v) { m_extras[id] = v; }
  int GetExtra(int id) const {
    auto it = m_extras.find(id);
    return it == m_extras.end() ? kNoValue : it->second;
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
    for (const auto& e : m_extras)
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
  std::map<int, int> m_extras;
};
