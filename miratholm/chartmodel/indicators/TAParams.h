// The indicator parameter vocabulary: each parameter's default and allowed range, the built-in
// table of defaults per kind, and the registry in which a settings owner records the parameters
// it chose per kind.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afx.h"

enum { TAPARAM_DEFAULT = 0, TAPARAM_MIN = 1, TAPARAM_MAX = 2 };

// Default, minimum and maximum; also read as range[TAPARAM_MIN] and so on.
struct TAParamRange {
  int nDefault, nMin, nMax;
  int operator[](int i) const { return i == TAPARAM_DEFAULT ? nDefault : i == TAPARAM_MIN ? nMin : nMax; }
};

// A real-valued parameter stored as an integer: the value is the integer / 10^nDecimals.
struct TAParamRangeDec {
  int nDefault, nMin, nMax;
  int nDecimals;
  int operator[](int i) const { return i == TAPARAM_DEFAULT ? nDefault : i == TAPARAM_MIN ? nMin : nMax; }
};

// The stored form of a real value: times 10^decimals, truncated.
int TAParamToStored(double value, int decimals);

struct TAParamDefault {
  int nKind;
  int nParam[4];
  const char* pszText;
  int nExtra;
};

// The built-in defaults, one row per kind in table order; built once on first use from the
// range records and never written afterwards.
enum { TA_PARAM_DEFAULT_ROWS = 55 };
const TAParamDefault* GetTAParamDefaults();

// The range of parameter `index` (0-3) of a kind, decimals 0 for the integer parameters; FALSE
// for a kind or position without one.
BOOL LookupTAParamRange(int kind, int index, TAParamRangeDec* out);

// The built-in table's parameters 1-3, text and extra of a kind. FALSE, writing nothing, for a
// kind without a row and for 1002, 1004, 1030 and 2001, whose settings reset them their own way.
// Kinds 38, 39, 40 and 46 answer the first key of information table 8, 10, 11 or 24.
BOOL LookupTAParamDefault(int kind, int* p1, int* p2, int* p3, CString* text, int* extra);

struct CTAParamInfo {
  int nKind = 0;
  CString text;
  int nExtra = 0;
  std::vector<int> params;

  void swap(CTAParamInfo& other) noexcept {
    std::swap(nKind, other.nKind);
    std::swap(text, other.text);
    std::swap(nExtra, other.nExtra);
    params.swap(other.params);
  }
};

// One owner's chosen parameters, at most one entry per kind; copies are independent.
class CTAParamRegistry {
 public:
  CTAParamRegistry() = default;
  CTAParamRegistry(const CTAParamRegistry&) = default;
  CTAParamRegistry& operator=(const CTAParamRegistry& other) {
    CTAParamRegistry copy(other);
    swap(copy);
    return *this;
  }
  void swap(CTAParamRegistry& other) noexcept { m_entries.swap(other.m_entries); }

  void Register(int kind, int p1, int p2, int p3, const CString& text, int extra);
  void Register(int kind, int p1, int p2, int p3, int p4, const CString& text, int extra);
  // The registered entry, else the built-in table. Only three parameters are answered.
  BOOL Lookup(int kind, int& p1, int& p2, int& p3, CString& text, int& extra) const;
  // The registered entry of a kind, null when none.
  const CTAParamInfo* Find(int kind) const;

 private:
  std::map<int, CTAParamInfo> m_entries;
};
