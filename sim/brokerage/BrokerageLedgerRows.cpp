/*
 * Checks and formats numbers carried as text and settles which day a list answers for; the parsers
 * write their output only on success.
 */
#include "sim/brokerage/BrokerageLedgerRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sim/clock/SimCalendar.h"

namespace sim {

bool LedgerWhole(const std::string& text, long long* out, bool negative) {
  size_t start = negative && !text.empty() && text[0] == '-' ? 1 : 0;
  // Twelve digits cannot overflow atoll, and a lone "-" fails here because nothing follows the
  // sign.
  if (text.size() <= start || text.size() - start > 12) return false;
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  *out = std::atoll(text.c_str());
  return true;
}

bool LedgerNumber(const std::string& text, double* out) {
  if (text.empty() || text.size() > 32) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

std::string LedgerMoney(double value) {
  // The largest finite double has 309 digits before the point, so 400 bytes hold any finite value.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

std::string LedgerAskedDay(const std::string& today, const std::string& asked) {
  if (asked.size() != 8 || asked.find_first_not_of("0123456789") != std::string::npos) return today;
  const int32_t date = static_cast<int32_t>(std::atol(asked.c_str()));
  if (!SimIsValidDate(date) || asked == today) return today;
  const int32_t own = static_cast<int32_t>(std::atol(today.c_str()));
  // On Saturday 20270109 a request for Monday 20270111 gets 20270109, the date the books gave
  // those orders.
  if (SimIsValidDate(own) && SimDateFromDays(SimTradingDayOnOrAfter(SimDaysFromDate(own))) == date) return today;
  return asked;
}

}  // namespace sim
