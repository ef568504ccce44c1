/*
 * One pass over the core's symbol table sums issue counts and volumes, and Field hands them out
 * under the tick field ids of kinds 12, 13 and 14. Volumes are summed as doubles and rounded to a
 * 32-bit value when asked for. A census taken without a data source keeps time 0, which Field
 * answers with INT_MIN.
 */
#include "miratholm/panes/modes/BreadthCensus.h"

#include <algorithm>
#include <cmath>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/StockFieldID.h"

namespace {

constexpr long kNone = INT_MIN;

// A volume as a tick field holds it: a 32-bit value.
long Whole(double v) { return v >= 0 && v <= static_cast<double>(INT_MAX) ? static_cast<long>(std::llround(v)) : kNone; }

}  // namespace

long BreadthCensus::Field(int kind, int field) const {
  if (!Serves(kind) || time <= 0) return kNone;
  if (field == SF_TIME) return time;
  switch (kind) {
    case 12: return field == 55 ? Whole(upVolume) : field == 54 ? Whole(downVolume) : kNone;
    case 13: return field == SF_OUTERVOL ? Whole(outerVolume) : field == SF_INNERVOL ? Whole(innerVolume) : kNone;
    default:
      switch (field) {
        case 72: return advancing;
        case 73: return limitUp;
        case 74: return declining;
        case 75: return limitDown;
        default: return kNone;
      }
  }
}

// A stock without a last price or a positive reference is left out altogether, so it adds nothing
// to the volumes or the time either. Negative volumes count as 0.
BreadthCensus TakeBreadthCensus(int exchId) {
  BreadthCensus c;
  CHalpCore& core = CHalpCore::Get();
  IQuoteDataSource* src = core.Source();
  if (src == nullptr) return c;
  for (const HalpSymbolPtr& sym : core.Table()) {
    if (!sym || sym->exchId != exchId || sym->symbolType != QUOTE_TYPE_STOCK || sym->subType != QUOTE_SUB_COMMON) continue;
    QuoteSnapshot q;
    if (!src->GetSnapshot(sym->index, q) || q.last == QUOTE_NOVALUE || q.reference == QUOTE_NOVALUE || q.reference <= 0)
      continue;
    c.time = std::max(c.time, static_cast<int>(q.time));
    const double volume = static_cast<double>(std::max<int64_t>(q.totalVolume, 0));
    c.outerVolume += static_cast<double>(std::max<int64_t>(q.outerVolume, 0));
    c.innerVolume += static_cast<double>(std::max<int64_t>(q.innerVolume, 0));
    if (q.last > q.reference) {
      ++c.advancing;
      c.upVolume += volume;
      // Limit-up issues are counted among the advancing ones too, so limitUp does not exceed
      // advancing; limitDown relates to declining in the same way.
      if (q.upperLimit != QUOTE_NOVALUE && q.last >= q.upperLimit) ++c.limitUp;
    } else if (q.last < q.reference) {
      ++c.declining;
      c.downVolume += volume;
      if (q.lowerLimit != QUOTE_NOVALUE && q.last <= q.lowerLimit) ++c.limitDown;
    } else {
      ++c.unchanged;
    }
  }
  return c;
}
