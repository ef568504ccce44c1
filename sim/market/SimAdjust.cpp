/*
 * Turns a small table of yearly ex-dates into price adjustment factors. SimAdjustFactors finds the
 * symbol's row, walks the calendar years from the first day to today, moves each planned date to a
 * trading day, asks the caller's callback for that day's reference price and appends a factor for
 * each date that passes the checks.
 */
#include "sim/market/SimAdjust.h"

#include <cmath>

#include "sim/market/SimCalendar.h"

namespace {

struct AdjustPlan {
  const char* id;
  int dividendDay;       // mmdd
  double dividendShare;  // of the reference price
  int rightsDay;         // mmdd, 0 none
  double rightsRatio;    // new shares per share
  double rightsPrice;    // subscription price as a share of the reference
};

constexpr AdjustPlan kPlans[] = {
    {"2330.TW", 616, 0.022, 918, 0.10, 0.80},
    {"2317.TW", 725, 0.045, 0, 0, 0},
    {"0005.hk", 425, 0.030, 0, 0, 0},
};

const AdjustPlan* PlanOf(std::string_view id) {
  for (const AdjustPlan& p : kPlans)
    if (id == p.id) return &p;
  return nullptr;
}

}  // namespace

bool SimHasAdjustPlan(std::string_view id) { return PlanOf(id) != nullptr; }

bool SimAdjustFactors(std::string_view id, int32_t firstDays, int32_t todayDays,
                      const std::function<int32_t(int32_t days)>& reference, std::vector<QuoteAdjustFactor>& out) {
  out.clear();
  const AdjustPlan* plan = PlanOf(id);
  if (!plan) return false;
  const int firstYear = SimDateFromDays(firstDays) / 10000;
  const int lastYear = SimDateFromDays(todayDays) / 10000;
  auto add = [&](int year, int mmdd, int kind) {
    const int32_t days = SimTradingDayOnOrAfter(SimDaysFromDate(year * 10000 + mmdd));
    // The test uses the moved day, so a planned date up to today whose trading day is later waits
    // until that day comes.
    if (days <= firstDays || days > todayDays) return;
    const int32_t r = reference(days);
    if (r == QUOTE_NOVALUE || r <= 0) return;
    QuoteAdjustFactor f;
    f.date = SimDateFromDays(days);
    f.kind = kind;
    if (kind == QUOTE_ADJUST_DIVIDEND) {
      const double cash = std::round(r * plan->dividendShare);
      // With r = 10000 and a share of 0.022, cash is 220 and the factor 0.978.
      f.factor = (r - cash) / r;
    } else {
      const double price = std::round(r * plan->rightsPrice);
      // With r = 10000, ratio 0.10 and price share 0.80, this is 10800 / 11000, about 0.982.
      f.factor = (r + plan->rightsRatio * price) / ((1 + plan->rightsRatio) * r);
    }
    if (f.factor > 0 && f.factor <= 1) out.push_back(f);
  };
  for (int year = firstYear; year <= lastYear; ++year) {
    // Within a year the dividend day comes before the rights day in every plan.
    add(year, plan->dividendDay, QUOTE_ADJUST_DIVIDEND);
    if (plan->rightsDay) add(year, plan->rightsDay, QUOTE_ADJUST_RIGHTS);
  }
  return true;
}
