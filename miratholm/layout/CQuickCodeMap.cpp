/*
 * Fills one map from typed text to index and answers queries against it. LoadCodeSet starts from
 * an empty map, so a query made before it, or after an unknown set number, finds nothing. Lookup
 * returns the bare index, whose meaning depends on the loaded set, and TranslateCode reads the
 * same map but turns indexes 0 and 1 into fixed strings.
 */
#include "miratholm/layout/CQuickCodeMap.h"

#include <string>

#include "miratholm/common/system/RunModeRules.h"

namespace {

// The feature the "*34" code opens (the match-report pane mode).
constexpr int kMatchReportFeature = 14;

// The K-line chart pane's codes by index: the star variant, then the slash variant (null: none).
struct ChartCode {
  const char* star;
  const char* slash;
};
// The row position is the index handed out, so inserting or reordering rows changes what the codes
// open. "*02" and "/28" share row 2 and both give 2.
constexpr ChartCode kChartCodes[] = {
    {"*00", "/00"}, {"*01", "/01"}, {"*02", "/28"}, {"*03", "/32"}, {"*04", "/27"}, {"*05", "/05"},
    {"*09", "/09"}, {"*07", "/07"}, {"*08", "/08"}, {"*84", "/84"}, {"*83", "/83"}, {"*85", "/85"},
    {"*82", "/82"}, {"*81", "/81"}, {"*80", "/80"}, {"*79", "/79"}, {"*78", "/78"}, {"*77", "/77"},
    {"*76", "/76"}, {"*75", "/75"}, {"*74", "/74"}, {"*73", "/73"}, {"*71", "/71"}, {"*72", "/72"},
    {"*86", "/86"}, {"*87", "/87"}, {"*88", "/88"}, {"*89", "/89"}, {"*90", "/90"}, {nullptr, "/23"},
    {nullptr, "/26"},
};

// Holds for 0 to 99: 71 gives '7' and '1', while a larger number would give a first character that
// is no digit.
std::string Code(char prefix, int number) {
  std::string code(1, prefix);
  code += static_cast<char>('0' + number / 10);
  code += static_cast<char>('0' + number % 10);
  return code;
}

}  // namespace

void CQuickCodeMap::LoadCodeSet(int nSet, int nVariant) {
  Clear();
  switch (nSet) {
    case 1:
      // The page view's pane modes: "*21" is mode 1; no code carries 35 and no index is 14.
      for (int n = 21; n <= 34; ++n) Add(Code('*', n), n - 21);
      Add("*36", 15);
      break;
    case 2:
      for (int i = 0; i < 4; ++i) Add(std::string("*") + static_cast<char>('1' + i), i);
      break;
    case 3:
      // Only 0 and 1 are accepted here; set 4 takes the slash for any nonzero variant.
      if (nVariant != 0 && nVariant != 1) break;
      for (int i = 0; i < static_cast<int>(sizeof kChartCodes / sizeof kChartCodes[0]); ++i) {
        const char* code = nVariant == 0 ? kChartCodes[i].star : kChartCodes[i].slash;
        if (code != nullptr) Add(code, i);
      }
      break;
    case 4: {
      const char prefix = nVariant == 0 ? '*' : '/';
      for (int n = 41; n <= 70; ++n) Add(Code(prefix, n), n - 40);
      // 71 is left out of the run, so the offset grows by one: 70 gives 30 and 72 gives 31.
      for (int n = 72; n <= 76; ++n) Add(Code(prefix, n), n - 41);
      const int fixed[][2] = {{98, 42}, {86, 43}, {79, 79}, {71, 71}, {99, 99}};
      for (const auto& f : fixed) Add(Code(prefix, f[0]), f[1]);
      break;
    }
    case 5:
      Add("*71", 0);
      Add("*79", 1);
      break;
    case 6:
      Add("98", 0);
      Add("89", 1);
      break;
    default:
      break;
  }
}

BOOL CQuickCodeMap::Lookup(LPCSTR szCode, int& nIndex) const {
  if (szCode == nullptr) return FALSE;
  const std::string code(szCode);
  if (code == "*34" && !IsFeatureAllowed(kMatchReportFeature)) return FALSE;
  auto it = m_codes.find(code);
  if (it == m_codes.end()) return FALSE;
  // Written only on success, so a failed lookup leaves the caller's value as it was.
  nIndex = it->second;
  return TRUE;
}

BOOL CQuickCodeMap::TranslateCode(LPCSTR szCode, CString& strOut) const {
  strOut.Empty();
  if (szCode == nullptr) return FALSE;
  auto it = m_codes.find(szCode);
  if (it == m_codes.end()) return FALSE;
  if (it->second == 0) strOut = "981";
  else if (it->second == 1) strOut = "891";
  return TRUE;
}
