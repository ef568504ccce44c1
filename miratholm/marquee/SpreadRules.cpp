/*
 * Loads the quote service's price-step rules on demand and works out a price's tick from them.
 * GetTickSize asks the shared table for the rule, and Find loads the table while it is empty. The
 * map points into the one array that Load keeps, so Reset invalidates pointers Find has handed
 * out.
 */
#include "miratholm/marquee/SpreadRules.h"

#include <climits>

#include "clientlibs/HalpProxy/HalpProxy.h"

const HalpSpreadRule* CSpreadRuleTable::Find(short nRuleID) {
  if (nRuleID == 0) return nullptr;
  if (m_rules.empty()) Load();
  const auto it = m_rules.find(nRuleID);
  return it == m_rules.end() ? nullptr : it->second;
}

void CSpreadRuleTable::Reset() {
  m_rules.clear();
  delete[] m_pRules;
  m_pRules = nullptr;
}

void CSpreadRuleTable::Load() {
  Reset();
  HalpSpreadRule* rules = nullptr;
  int count = 0;
  if (!HalpGetSpreadRule(&rules, &count) || !rules || count <= 0) {
    delete[] rules;
    return;
  }
  m_pRules = rules;
  for (int i = 0; i < count; ++i) {
    HalpSpreadRule& r = rules[i];
    // A top of -1 is open; as INT_MAX it serves GetTickSize as the catch-all.
    for (HalpSpreadBand& band : r.bands)
      if (band.nUpper == -1) band.nUpper = INT_MAX;
    m_rules.emplace(r.nRuleID, &r);  // the first record of an id is the one looked up
  }
}

CSpreadRuleTable* GetSpreadRuleTable() {
  static CSpreadRuleTable table;
  return &table;
}

int GetTickSize(int nPrice, const int* pPriceDecimals, const short* pRuleID, int* pDisplayDecimals) {
  const int decimals = pPriceDecimals ? *pPriceDecimals : 0;
  long long step = 1, up = 1, down = 1;
  const HalpSpreadRule* rule = pRuleID && *pRuleID != 0 ? GetSpreadRuleTable()->Find(*pRuleID) : nullptr;
  if (rule) {
    const int d = decimals - rule->nDecimals;
    for (int i = 0; i < d && i < 9; ++i) up *= 10;
    for (int i = 0; i < -d && i < 9; ++i) down *= 10;
    if (rule->nFixedStep != 0) {
      step = rule->nFixedStep;
    } else {
      // The price is raised to the rule's scale when that is finer: 123 without decimals under a
      // rule of two becomes 12300. An open band matches without a look at its lower bound, so it
      // must come last.
      const long long price = static_cast<long long>(nPrice) * down;
      for (const HalpSpreadBand& band : rule->bands) {
        if (band.nUpper == INT_MAX || (band.nLower * up <= price && price < band.nUpper * up)) {
          step = static_cast<int16_t>(band.nStep & 0xFFFF);
          break;
        }
      }
    }
  }
  long long tick = step * up / down;
  if (tick == 0) tick = 1;
  if (pDisplayDecimals) {
    int shown = decimals;
    for (long long t = tick; shown > 0 && t % 10 == 0; t /= 10) --shown;
    *pDisplayDecimals = shown < 0 ? 0 : shown;
  }
  return static_cast<int>(tick);
}
