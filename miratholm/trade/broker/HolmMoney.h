// Amounts of the account views in integer minor units (hundredths of a dollar): the answers
// carry amounts as decimal texts, and sums, gains and rates are worked in whole hundredths so
// that a column's total is exactly the sum of what its rows show, whatever the row count.
#pragma once
#include <cstdint>

#include "platform/mfc/afx.h"

namespace holm {

// The hundredths of a decimal text ("-1,234.5" is -123450): an optional sign, digits with
// optional thousands separators, an optional fraction rounded half away from zero at the
// third place. FALSE (and 0) for an empty text, a text with anything else, or one too large
// for 64 bits.
BOOL ParseCents(LPCSTR text, int64_t* pCents);
// The cents of a text, 0 when it is no amount.
int64_t CentsOf(LPCSTR text);
// The amount as display text: thousands grouped, the fraction only when it is not zero
// ("1,234", "-12.5", "0.05").
CString FormatCents(int64_t cents);
// The amount with exactly two decimals, thousands grouped ("1,234.50").
CString FormatCents2(int64_t cents);
// gains × 100 / (cost × -1) in hundredths of a percent, rounded half away from zero; FALSE
// (and 0) when the cost is 0.
BOOL RateOfReturn(int64_t gains, int64_t cost, int64_t* pRate);

}  // namespace holm
