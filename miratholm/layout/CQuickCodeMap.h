// Typed quick codes: a star or a slash followed by digits, a star and one digit, or two digits,
// typed into a symbol box or a pane. Each owner keeps its own map, filled with the code set of
// its kind, and decides what a found index does: the page view (set 1: a pane mode), the main
// frame (set 2: a desktop; set 6: a report code's translation), the K-line chart pane (set 3),
// the tick pane (set 4) and the bid/ask pane (set 5).
//
// Owners pass the system parameter KeyBoardType as the variant (1 when above 0): it picks the
// star or the slash codes of the sets that have both. UI thread only.
#pragma once
#include <map>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CQuickCodeMap {
 public:
  CQuickCodeMap() = default;
  virtual ~CQuickCodeMap() { Clear(); }

  // Removes every code, then enters those of the set (1-6) in the variant; any other set leaves
  // the map empty.
  void LoadCodeSet(int nSet, int nVariant);
  // The index of the code (exact, case-sensitive, no trimming). "*34" (the match-report mode) is
  // refused while that feature is not allowed, whatever set is loaded.
  BOOL Lookup(LPCSTR szCode, int& nIndex) const;
  // Set 6's translation: "981" for index 0, "891" for index 1, empty for other indexes; FALSE
  // (and empty) for a code the map does not hold.
  BOOL TranslateCode(LPCSTR szCode, CString& strOut) const;
  void Clear() { m_codes.clear(); }
  int GetCount() const { return static_cast<int>(m_codes.size()); }

 private:
  void Add(const std::string& code, int index) { m_codes[code] = index; }
  std::map<std::string, int> m_codes;
};
