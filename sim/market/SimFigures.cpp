/*
 * Computes option figures with Black's formula and maps data type numbers to the fields that hold
 * them. SimOptionFigures first marks its fields as missing, then fills the theoretical ones from
 * the smile volatility, and last the implied ones from a search on the traded premium. Whatever
 * can't be worked out keeps QUOTE_NOFIGURE.
 */
#include "sim/market/SimFigures.h"

#include <cmath>

#include "sim/market/SimBlack.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double NormPdf(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * kPi); }

}  // namespace

double SimImpliedVolatility(bool call, double future, double strike, double years, double premium) {
  if (!(future > 0) || !(strike > 0) || !(years > 0) || !(premium > 0)) return std::nan("");
  // Volatility is a yearly fraction here, so the search covers 0.1% to 500%.
  double lo = 0.001, hi = 5.0;
  // The price grows with the volatility: a premium outside the prices of the range has none.
  if (premium < SimBlackPrice(call, future, strike, years, lo) || premium > SimBlackPrice(call, future, strike, years, hi))
    return std::nan("");
  // Each step halves the range; 36 steps bring 4.999 under 1e-10, so the 100 is only a cap.
  for (int i = 0; i < 100 && hi - lo > 1e-10; ++i) {
    const double mid = 0.5 * (lo + hi);
    (SimBlackPrice(call, future, strike, years, mid) < premium ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

void SimOptionFigures(bool call, double future, double strike, double years, double last, QuoteFigures& out) {
  out.innerValue = out.timeValue = out.volatility = out.delta = out.gamma = out.theta = out.vega = out.rho =
      out.theoryPrice = out.probability = out.impliedVolatility = out.impliedProbability = QUOTE_NOFIGURE;
  if (!(future > 0) || !(strike > 0) || !(years > 0)) return;
  // A call at future 20000 and strike 19800 with last 250 has inner value 200 and time value 50;
  // without a deal the time value stays missing.
  out.innerValue = call ? std::fmax(future - strike, 0.0) : std::fmax(strike - future, 0.0);
  if (last > 0) out.timeValue = last - out.innerValue;
  const double sigma = SimOptionVol(future, strike);
  const double sd = sigma * std::sqrt(years);
  const double d1 = (std::log(future / strike) + 0.5 * sd * sd) / sd, d2 = d1 - sd;
  const double price = SimBlackPrice(call, future, strike, years, sigma);
  out.volatility = sigma * 100;
  out.theoryPrice = price;
  out.delta = call ? SimNormCdf(d1) : SimNormCdf(d1) - 1;
  out.gamma = NormPdf(d1) / (future * sd);
  // Divided by 365 to give the loss of one calendar day; vega below is per volatility point, hence
  // its 100.
  out.theta = -future * NormPdf(d1) * sigma / (2 * std::sqrt(years)) / 365;
  out.vega = future * NormPdf(d1) * std::sqrt(years) / 100;
  // Were the premium paid at once and discounted, a rate one point higher would take this off.
  out.rho = -years * price / 100;
  out.probability = (call ? SimNormCdf(d2) : SimNormCdf(-d2)) * 100;
  const double iv = last > 0 ? SimImpliedVolatility(call, future, strike, years, last) : std::nan("");
  // With no premium, or one outside the search range, both implied figures stay missing.
  if (std::isnan(iv)) return;
  const double isd = iv * std::sqrt(years);
  const double id2 = (std::log(future / strike) - 0.5 * isd * isd) / isd;
  out.impliedVolatility = iv * 100;
  out.impliedProbability = (call ? SimNormCdf(id2) : SimNormCdf(-id2)) * 100;
}

// Returns a pointer to member, which the caller applies to its own QuoteFigures; null means that
// the type has no figure here.
double QuoteFigures::*SimFigureOfDataType(int dataType) {
  switch (dataType) {
    case 23: return &QuoteFigures::basis;
    case 24: return &QuoteFigures::innerValue;
    case 28: return &QuoteFigures::timeValue;
    case 29: return &QuoteFigures::volatility;
    case 30: return &QuoteFigures::delta;
    case 31: return &QuoteFigures::gamma;
    case 32: return &QuoteFigures::theta;
    case 33: return &QuoteFigures::vega;
    case 34: return &QuoteFigures::rho;
    case 35: return &QuoteFigures::theoryPrice;
    case 36: return &QuoteFigures::probability;
    case 37: return &QuoteFigures::impliedVolatility;
    case 38: return &QuoteFigures::impliedProbability;
    case 39: return &QuoteFigures::putCallVolume;
    case 40: return &QuoteFigures::putCallOpenInterest;
    default: return nullptr;
  }
}
