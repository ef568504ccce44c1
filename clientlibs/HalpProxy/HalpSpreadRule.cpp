/*
 * Turns the data source's tick-size tables into one array of fixed-size rules, which is handed to
 * the caller, and fails with ERROR_NOT_READY while there is no source or it has no tables.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"

BOOL HalpGetSpreadRule(HalpSpreadRule** ppRules, int* pCount) {
  if (ppRules) *ppRules = nullptr;
  if (pCount) *pCount = 0;
  if (!ppRules || !pCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  IQuoteDataSource* src = CHalpCore::Get().Source();
  std::vector<QuoteSpreadTable> tables;
  if (src) src->GetSpreadTables(tables);
  if (tables.empty()) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  auto* rules = new HalpSpreadRule[tables.size()];
  std::memset(rules, 0, sizeof(HalpSpreadRule) * tables.size());
  for (size_t i = 0; i < tables.size(); i++) {
    HalpSpreadRule& r = rules[i];
    // Numbered from 1, matching the spreadRule that HalpMakeSymbol gives a symbol, where 0 means
    // none.
    r.nRuleID = static_cast<int16_t>(i + 1);
    r.nDecimals = static_cast<int16_t>(tables[i].decimalPt);
    // A step has only an upper bound, so each band starts where the previous one ended. Steps
    // below 1000 and INT32_MAX become the bands 0 to 1000 and 1000 to -1, where -1 marks no upper
    // bound. At most 16 steps are taken, and unused bands stay zero.
    int32_t lower = 0;
    const size_t n = std::min<size_t>(tables[i].steps.size(), 16);
    for (size_t k = 0; k < n; k++) {
      const QuoteSpreadStep& step = tables[i].steps[k];
      r.bands[k].nLower = lower;
      r.bands[k].nUpper = step.below == INT32_MAX ? -1 : step.below;
      r.bands[k].nStep = step.tick;
      lower = step.below;
    }
  }
  *ppRules = rules;
  *pCount = static_cast<int>(tables.size());
  return TRUE;
}
