// The quote service's price-step rules and the tick size of a price: a rule either has a fixed
// step or steps by price band, in decimals of its own that a price's decimals scale.
#pragma once
#include <map>

#include "clientlibs/HalpProxy/HalpRecords.h"

// The process's rules by id, read from the quote service at the first use (again at a later use
// while the service gave none, as before its source is set).
class CSpreadRuleTable {
 public:
  CSpreadRuleTable() = default;
  ~CSpreadRuleTable() { delete[] m_pRules; }
  CSpreadRuleTable(const CSpreadRuleTable&) = delete;
  CSpreadRuleTable& operator=(const CSpreadRuleTable&) = delete;

  // The rule of an id; NULL for 0 or an id the service lacks.
  const HalpSpreadRule* Find(short nRuleID);
  // Forgets the rules; the next use reads them anew (the quote source changed).
  void Reset();
  int GetCount() const { return static_cast<int>(m_rules.size()); }

 private:
  void Load();
  HalpSpreadRule* m_pRules = nullptr;
  std::map<short, const HalpSpreadRule*> m_rules;
};

CSpreadRuleTable* GetSpreadRuleTable();

// The tick of a price given as an integer with *pPriceDecimals decimal places under the rule
// *pRuleID (1 without a rule); *pDisplayDecimals (when given) the decimal places that show
// prices of that step: the price's less the step's trailing zeros, never below 0.
int GetTickSize(int nPrice, const int* pPriceDecimals, const short* pRuleID, int* pDisplayDecimals);
