// The dividends and rights issues of the simulated market: a few stocks go ex-dividend (and one
// also ex-rights) every year on fixed days, so adjusted charts have something to adjust.
//
// A stock of the plan goes ex on the first trading day on or after its day of each year from the
// history's second day through today. The factor comes from the reference price r of the ex-date
// (the close before it): a cash dividend c (a share of r, rounded to the price scale) gives
// (r - c) / r; a rights issue of q new shares per share at the price p (a share of r, rounded)
// gives the ex-rights price (r + q p) / (1 + q) over r.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

// Whether the plan names the symbol at all.
bool SimHasAdjustPlan(std::string_view id);
// The ex-dates of a symbol between firstDays (exclusive) and todayDays (inclusive), oldest first,
// with the reference price of a day from `reference` (QUOTE_NOVALUE or <= 0: that date is left
// out). False when the plan has no actions for the symbol.
bool SimAdjustFactors(std::string_view id, int32_t firstDays, int32_t todayDays,
                      const std::function<int32_t(int32_t days)>& reference, std::vector<QuoteAdjustFactor>& out);
