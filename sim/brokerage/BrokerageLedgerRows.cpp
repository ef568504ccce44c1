#include "sim/brokerage/BrokerageLedgerRows.h"

#include <cmath>
#include <cstdio>

namespace sim {

bool LedgerWhole(const std::string& text, long long* out, bool negative) {
  size_t start = negative && !text.empty() && text[0] == '-' ? 1 : 0;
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
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

}  // namespace sim
