/*
 * Computes, scales and paints the chart's technical indicators from one constant table whose rows
 * tie a kind number to its look-back, calculation functions and rule for drawable values. The two
 * factory functions at the end look up a row, adjust the parameters and return an indicator that
 * keeps a pointer to that row. Calc or CalcInstant must fill the output table first, because
 * ranges, labels and curves are read from it. CalcScale then leaves the axis bounds, step and
 * labels in members, which DrawScale paints and FormatAxisValue reads for its decimals. Draw gets
 * its bounds as arguments and chooses its drawing path by kind and chart style. Many rules test
 * kind numbers directly, so a new table row may also need an entry in those tests.
 */
#include "miratholm/chart/kinds/TAIndKinds.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/LargeNumberText.h"
#include "miratholm/common/text/NumberText.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "platform/mfc/afxwin.h"
#include "miratholm/chartmodel/indicators/TAScaleRules.h"
#include "miratholm/chartmodel/TACalcData.h"
#include "miratholm/chartmodel/TACalcOsc.h"
#include "miratholm/chartmodel/TACalcOsc2.h"
#include "miratholm/chartmodel/TACalcVolume.h"
#include "miratholm/chart/taobj/CTAObj.h"

namespace {

// The search starts at 0, so an empty list or one with only negative values gives 0; {5, 20, 10}
// gives 20.
int Largest(const TAParams& p) {
  int n = 0;
  for (int v : p) n = std::max(n, v);
  return n;
}
int P(const TAParams& p, size_t i) { return TAParam(p, i); }
// Look-back for kinds whose history need is not derived from their parameters: changing a period
// leaves it at 420.
int Fixed420(const TAParams&) { return 420; }
// An exponential average reaches twice its period back before its value settles.
int AveragePeriod(const TAParams& p) { return std::max(P(p, 1) == 1 ? 2 * P(p, 0) : P(p, 0), 0); }
// The bands' look-back is their average's period; their other values are steps and widths.
int BandPeriod(const TAParams& p) { return p.size() < 2 ? 0 : std::max(P(p, 0), 0); }
int OnePeriod(const TAParams&) { return 1; }

// Adapters from the calculation functions' own forms to the table's.
#define WHOLE(f) [](const CTABarSeries& b, CTAOutputTable& o, const TAParams& p, int, int) -> BOOL { return f(b, o, p); }
// Runs over bars 0 up to `to` the same kind of function that RANGE runs over a part of the bars.
// The start and `from` arguments are dropped here, so a row using this adapter takes no notice of
// a year start found by Calc.
#define RANGE_FULL(f) \
  [](const CTABarSeries& b, CTAOutputTable& o, const TAParams& p, int, int to) -> BOOL { return f(b, o, p, 0, 0, to); }
// The one adapter that hands on the start value and drops the parameters. The start is normally a
// bar index, but Calc may pass -1 through it to ask for the pair mode.
#define FROM_START(f) [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int s, int) -> BOOL { return f(b, o, s); }
// Used by CalcInstant to renew just the last bars. The function must read what it needs before
// `from` by itself, since nothing but the bounds is passed.
#define RANGE(f) \
  [](const CTABarSeries& b, CTAOutputTable& o, const TAParams& p, int from, int to) -> BOOL { return f(b, o, p, 0, from, to); }
// A null entry makes CalcInstant fall back to a full Calc, which suits functions that cannot start
// in the middle.
#define NO_RANGE nullptr

// After the kind number and the drawing style come the look-back, the full and the partial
// calculation, the value rule, the flag for a running sum from the start of the year and the flag
// for values to be divided into price units. The order of the rows does not matter, but with a
// repeated kind number the first row would win. Indicators keep the address of their row, so the
// table has to stay in static storage.
const TAKindInfo kKinds[] = {
    // Main-chart overlays.
    {3001, 1, AveragePeriod, RANGE_FULL(TACalcMA), RANGE(TACalcMA), TAValidAny, false, false},
    {3002, 1, AveragePeriod, RANGE_FULL(TACalcMA), RANGE(TACalcMA), TAValidAny, false, false},
    {3003, 1, AveragePeriod, RANGE_FULL(TACalcMA), RANGE(TACalcMA), TAValidAny, false, false},
    {3004, 1, AveragePeriod, RANGE_FULL(TACalcMA), RANGE(TACalcMA), TAValidAny, false, false},
    {3005, 1, AveragePeriod, RANGE_FULL(TACalcMA), RANGE(TACalcMA), TAValidAny, false, false},
    {3006, 1, AveragePeriod, RANGE_FULL(TACalcMA), RANGE(TACalcMA), TAValidAny, false, false},
    {3007, 3, Fixed420, WHOLE(TACalcAlligator), NO_RANGE, TAValidAny, false, false},
    {3008, 5, BandPeriod, RANGE_FULL(TACalcEnvelope), RANGE(TACalcEnvelope), TAValidAny, false, false},
    {3009, 5, BandPeriod, RANGE_FULL(TACalcBollinger), RANGE(TACalcBollinger), TAValidAny, false, false},
    {3010, 16, Fixed420, WHOLE(TACalcSAR), NO_RANGE, TAValidAny, false, false},
    {3011, 5, OnePeriod, RANGE_FULL(TACalcCDP), RANGE(TACalcCDP), TAValidAny, false, false},
    // Price oscillators.
    {1001, 2, Fixed420, WHOLE(TACalcRSI), RANGE(TACalcRSIFrom), TAValid0To100, false, false},
    {1002, 2, Fixed420, RANGE_FULL(TACalcKD), RANGE(TACalcKD), TAValidAny, false, false},
    {1003, 2, Fixed420, RANGE_FULL(TACalcRSVK), RANGE(TACalcRSVK), TAValidAny, false, false},
    {1004, 13, Fixed420, RANGE_FULL(TACalcMACD), RANGE(TACalcMACD), TAValidAny, false, false},
    {1005, 1, Fixed420, RANGE_FULL(TACalcAR), RANGE(TACalcAR), TAValidAny, false, false},
    {1006, 1, Fixed420, RANGE_FULL(TACalcBR), RANGE(TACalcBR), TAValidAny, false, false},
    {1007, 3, Largest, RANGE_FULL(TACalcBias), RANGE(TACalcBias), TAValidAny, false, false},
    {1008, 1, Largest, RANGE_FULL(TACalcBiasDiff), RANGE(TACalcBiasDiff), TAValidAny, false, false},
    {1009, 1, Largest, WHOLE(TACalcMAOsc), NO_RANGE, TAValidAny, false, true},
    {1010, 2, [](const TAParams& p) { return 2 * P(p, 0); }, RANGE_FULL(TACalcMomentum), RANGE(TACalcMomentum),
     TAValidAny, false, false},
    {1011, 1, [](const TAParams& p) { return 2 * P(p, 0) + 1; }, RANGE_FULL(TACalcMomentumChange),
     RANGE(TACalcMomentumChange), TAValidAny, false, false},
    {1012, 3, Largest, RANGE_FULL(TACalcWilliamsR), RANGE(TACalcWilliamsR), TAValidAny, false, false},
    {1013, 3, Fixed420, WHOLE(TACalcDMI), RANGE(TACalcDMIFrom), TAValidAny, false, false},
    {1014, 1, Largest, WHOLE(TACalcDMIOsc), NO_RANGE, TAValidAny, false, false},
    {1015, 2, [](const TAParams& p) { return Largest(p) + 1; }, RANGE_FULL(TACalcPSY), RANGE(TACalcPSY), TAValidAny,
     false, false},
    {1016, 3, [](const TAParams& p) { return std::max(2 * Largest(p) - 1, 0); }, RANGE_FULL(TACalcCCI),
     RANGE(TACalcCCI), TAValidAny, false, false},
    {1017, 1, Largest, WHOLE(TACalcADOsc), NO_RANGE, TAValidNonNegative, false, false},
    {1018, 1, Fixed420, WHOLE(TACalcWilliamsAD), NO_RANGE, TAValidAlways, false, true},
    {1019, 1, Largest, WHOLE(TACalcRangePosition), NO_RANGE, TAValidAlways, false, false},
    {1020, 2, Fixed420, WHOLE(TACalcTrendState), NO_RANGE, TAValidAny, false, false},
    {1021, 1, Largest, WHOLE(TACalcATR), NO_RANGE, TAValidNonNegative, false, false},
    {1022, 1, [](const TAParams& p) { return P(p, 0) + P(p, 0) / 2 + 1; }, WHOLE(TACalcDPO), NO_RANGE, TAValidAny,
     false, false},
    {1023, 1, [](const TAParams& p) { return P(p, 1); }, WHOLE(TACalcMassIndex), NO_RANGE, TAValidAny, false, false},
    {1024, 1, [](const TAParams& p) { return P(p, 0); }, WHOLE(TACalcROC), NO_RANGE, TAValidAny, false, false},
    {1025, 2, [](const TAParams& p) { return std::max(P(p, 0), 2 * P(p, 1)); }, WHOLE(TACalcROCEMA), NO_RANGE,
     TAValidAny, false, false},
    {1026, 2, Fixed420, WHOLE(TACalcTRIX), NO_RANGE, TAValidAny, false, false},
    {1027, 1, Fixed420, WHOLE(TACalcVHF), NO_RANGE, TAValidPositive, false, false},
    {1028, 1, Fixed420, FROM_START(TACalcWilliamsADSum), NO_RANGE, TAValidAny, true, false},
    {1029, 1, [](const TAParams& p) { return P(p, 0) + P(p, 1); }, WHOLE(TACalcMADiff), NO_RANGE, TAValidAny, false,
     false},
    {1030, 3, Fixed420, RANGE_FULL(TACalcStochasticJ), RANGE(TACalcStochasticJ), TAValidAny, false, false},
    {1031, 2, Fixed420, WHOLE(TACalcLineBreak), NO_RANGE, TAValidAny, false, false},
    // Volume indicators.
    {2001, 8, [](const TAParams& p) { return std::max(1, Largest(p)); }, RANGE_FULL(TACalcVolumeMA),
     RANGE(TACalcVolumeMA), TAValidNonNegative, false, false},
    {2002, 1, Largest, WHOLE(TACalcOBV), NO_RANGE, TAValidAlways, false, false},
    {2003, 1, Largest, WHOLE(TACalcMoneyFlowVolume), NO_RANGE, TAValidAlways, false, false},
    {2004, 1, Fixed420, FROM_START(TACalcADLine), NO_RANGE, TAValidAny, true, false},
    {2005, 1, Fixed420, WHOLE(TACalcVR), NO_RANGE, TAValidAny, false, false},
    {2006, 1, Largest, WHOLE(TACalcVolumePerPrice), NO_RANGE, TAValidAny, false, false},
    // Volume bars of the extra series of data id 59 and the running net of data id 19's pair.
    {2007, 17, Largest, WHOLE(TACalcDataVolume), NO_RANGE, TAValidNonNegative, false, false},
    {2008, 1, Fixed420, WHOLE(TACalcDataNetAccum), NO_RANGE, TAValidAny, false, false},
    {2009, 1, Fixed420, FROM_START(TACalcPriceVolumeSum), NO_RANGE, TAValidAny, true, false},
    {2010, 2, [](const TAParams& p) { return P(p, 0); }, WHOLE(TACalcEMV), NO_RANGE, TAValidAny, false, false},
    {2011, 1, [](const TAParams& p) { return P(p, 0); }, WHOLE(TACalcMFI), NO_RANGE, TAValidAny, false, false},
    {2012, 1, Fixed420, FROM_START(TACalcNVI), NO_RANGE, TAValidAny, true, false},
    {2013, 1, Fixed420, FROM_START(TACalcPVI), NO_RANGE, TAValidAny, true, false},
    {2014, 1, Fixed420, FROM_START(TACalcPVT), NO_RANGE, TAValidAny, true, false},
    {2015, 1, Fixed420, FROM_START(TACalcIntradayIntensity), NO_RANGE, TAValidAny, true, false},
    {2016, 1, [](const TAParams& p) { return P(p, 0); }, WHOLE(TACalcVolumeROC), NO_RANGE, TAValidAny, false, false},
    {2017, 1, [](const TAParams& p) { return P(p, 0); }, WHOLE(TACalcVolumeOsc), NO_RANGE, TAValidAny, false, false},
    // Indicators over the extra values of each bar: the pairs show both values as curves over a
    // histogram of their difference (13), the changes a curve over a histogram of the change (14).
    {14, 13, Largest, WHOLE(TACalcExtraPairRevDiff), NO_RANGE, TAValidAny, false, false},
    {15, 1, Largest, WHOLE(TACalcExtraShare), NO_RANGE, TAValidAny, false, false},
    {16, 13, Largest, WHOLE(TACalcExtraPairRevDiff), NO_RANGE, TAValidAny, false, false},
    {17, 14, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       // Kinds 17 and 18 run the same function and differ just in the last argument, 0 here and 1
       // in the next row.
       return TACalcExtraChange(b, o, 0);
     }, NO_RANGE, TAValidAny, false, false},
    {18, 14, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcExtraChange(b, o, 1);
     }, NO_RANGE, TAValidAny, false, false},
    {19, 13, Largest, WHOLE(TACalcExtraSpread), NO_RANGE, TAValidAny, false, false},
    {20, 13, Largest, WHOLE(TACalcExtraSpread), NO_RANGE, TAValidAny, false, false},
    {21, 1, Largest, WHOLE(TACalcExtraValue), NO_RANGE, TAValidAny, false, false},
    {32, 1, Largest, WHOLE(TACalcExtraValue), NO_RANGE, TAValidAny, false, false},
    {33, 1, Largest, WHOLE(TACalcExtraValue), NO_RANGE, TAValidAny, false, false},
    {45, 13, Largest, WHOLE(TACalcExtraPairDiff), NO_RANGE, TAValidAny, false, false},
    {106, 1, Largest, WHOLE(TACalcArms), NO_RANGE, TAValidAny, false, false},
    {107, 1, Largest, WHOLE(TACalcBreadthEMA), NO_RANGE, TAValidAny, false, false},
    {214, 1, Largest, WHOLE(TACalcExtraNegated), NO_RANGE, TAValidAny, false, false},
    // The market-data source's per-bar values, and running totals and windows over them.
    {10, 6, Largest, WHOLE(TACalcDataTriple), NO_RANGE, TAValidAny, false, false},
    {11, 9, Largest, WHOLE(TACalcDataRatioPct), NO_RANGE, TAValidAny, false, false},
    {22, 15, Fixed420, WHOLE(TACalcDataPairDiff), NO_RANGE, TAValidAny, false, false},
    {26, 15, Largest, WHOLE(TACalcDataPairDiff), NO_RANGE, TAValidAny, false, false},
    {34, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       // Kinds 34 and 35 likewise share one function and differ in this last argument, 0 or 1.
       return TACalcDataValue(b, o, 0);
     }, NO_RANGE, TAValidAny, false, false},
    {35, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataValue(b, o, 1);
     }, NO_RANGE, TAValidAny, false, false},
    {101, 1, Largest, WHOLE(TACalcDataAbsDiff), NO_RANGE, TAValidAny, false, false},
    {103, 1, [](const TAParams&) { return 1; }, WHOLE(TACalcDataCrossRatio), NO_RANGE, TAValidAny, false, false},
    {23, 1, [](const TAParams&) { return 500; }, FROM_START(TACalcDataCumNet), NO_RANGE, TAValidAny, true, false},
    {102, 1, [](const TAParams&) { return 500; }, FROM_START(TACalcDataCumNet), NO_RANGE, TAValidAny, true, false},
    {24, 1, Largest, WHOLE(TACalcDataSumRatio), NO_RANGE, TAValidAny, false, false},
    {25, 1, Largest, WHOLE(TACalcDataSumDiff), NO_RANGE, TAValidAny, false, false},
    {105, 2, Largest, WHOLE(TACalcDataSharePct), NO_RANGE, TAValidAny, false, false},
    {3, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       // The rows on this function differ in its last three arguments. The first of them is 2 for
       // kinds 3 and 41 to 43, 3 for kind 4, 1 for kind 30 and 0 for the others; the closing flag
       // is true for kinds 37 to 43 and 46.
       return TACalcDataPick(b, o, 2, 1.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {4, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 3, 1.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {13, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {28, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       // Kind 28 passes 100.0 where the other rows on this function pass 1.0. BuildDecimalScale
       // also treats this kind apart when it looks for a step, so the two belong together.
       return TACalcDataPick(b, o, 0, 100.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {29, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {30, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 1, 1.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {36, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {44, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, false);
     }, NO_RANGE, TAValidAny, false, false},
    {41, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 2, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {42, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 2, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {43, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 2, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {37, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {38, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {39, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {40, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {46, 1, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPick(b, o, 0, 1.0, true);
     }, NO_RANGE, TAValidAny, false, false},
    {201, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       // Kinds 201 to 213 are calculated alike. They still need a row each, because the lookup is
       // by number and the label code singles out 202, 209, 210 and 211. Their look-back is at
       // least 1 even when no parameter is set.
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {202, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {203, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {204, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {205, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {206, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {207, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {208, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {209, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {210, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {211, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {212, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {213, 1, [](const TAParams& p) { return std::max(1, Largest(p)); }, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesValue(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {31, 14, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSeriesChange(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    // The change of the first bar with data has no value (the indicator fixes that one bar).
    {1, 14, [](const TAParams& p) { return std::max(1, Largest(p)); },
     [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       // Kinds 1 and 2 differ in the 0 or 1 passed before the last argument. The trailing 1
       // matches the first parameter that Make forces on both kinds, whatever the caller asked
       // for.
       return TACalcDataChange(b, o, 0, 1);
     }, NO_RANGE, TAValidAny, false, false},
    {2, 14, [](const TAParams& p) { return std::max(1, Largest(p)); },
     [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataChange(b, o, 1, 1);
     }, NO_RANGE, TAValidAny, false, false},
    // A year's running sum (pair mode when the start given is negative, see Calc).
    {5, 14, [](const TAParams&) { return 365; }, FROM_START(TACalcDataSumOrPair), NO_RANGE, TAValidAny, true, false},
    {6, 14, [](const TAParams&) { return 365; }, FROM_START(TACalcDataSumOrPair), NO_RANGE, TAValidAny, true, false},
    {7, 14, [](const TAParams&) { return 365; }, FROM_START(TACalcDataSumOrPair), NO_RANGE, TAValidAny, true, false},
    {8, 14, [](const TAParams&) { return 365; }, FROM_START(TACalcDataSumOrPair), NO_RANGE, TAValidAny, true, false},
    {12, 14, [](const TAParams&) { return 365; }, FROM_START(TACalcDataSumOrPair), NO_RANGE, TAValidAny, true, false},
    {27, 13, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataSpread(b, o);
     }, NO_RANGE, TAValidAny, false, false},
    {9, 3, Largest, [](const CTABarSeries& b, CTAOutputTable& o, const TAParams&, int, int) -> BOOL {
       return TACalcDataPercent(b, o);
     }, NO_RANGE, TAValidAny, false, false},
};

}  // namespace

// Returns a pointer into the static table, so the caller must not free it and may keep it. An
// unknown kind gives null, which Make turns into an empty indicator pointer.
const TAKindInfo* FindTAKindInfo(int kind) {
  for (const TAKindInfo& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// Just the address of the row is stored, so `info` must outlive the indicator, as a row of the
// table does.
CTAIndFormula::CTAIndFormula(const TAKindInfo& info, const TAIndicatorDesc& desc, CTAObj* model)
    : CTAIndicator(desc, model), m_info(&info) {}

// The rule comes from the table row and the line number is ignored. TAValidAlways accepts even
// TA_NO_VALUE, which is why the drawing and range code tests for that mark as well as calling
// this. The 0 to 100 rule includes both ends.
BOOL CTAIndFormula::IsValidValue(double v, int) {
  switch (m_info->valid) {
    case TAValidAlways: return TRUE;
    case TAValid0To100: return v != TA_NO_VALUE && v >= 0.0 && v <= 100.0;
    case TAValidNonNegative: return v != TA_NO_VALUE && v >= 0.0;
    case TAValidPositive: return v != TA_NO_VALUE && v > 0.0;
    default: return v != TA_NO_VALUE;
  }
}

// Finds where a running sum for the current year begins. The length of the K series is taken as
// the position of the first realtime bar; the year is read from there and its first bar is then
// searched for among the earlier ones. Without bars, a model or a K series the answer is 0, so the
// sum covers everything.
int CTAIndFormula::FindYearStartBar(const CTABarSeries& bars) const {
  int n = bars.GetCount();
  CTASeriesRef k = m_model ? m_model->GetKSeries() : nullptr;
  if (n == 0 || !k) return 0;
  int s = k->GetCount();
  // With no bars beyond the K series there is no realtime bar to read a year from, and the sum
  // runs from the first bar.
  if (s >= n) return 0;
  // The year of the first dated bar from the first realtime position on (none: no year).
  int f = s;
  while (f < n && !TABarHasDate(bars.GetAt(f))) f++;
  if (f >= n) return 0;
  // Dates are whole numbers in year, month, day digits. The integer division clears the last four
  // digits and 101 puts back the first day of January, so any date of a year is turned into that
  // year's smallest date.
  const int y0 = bars.GetAt(f)->date / 10000 * 10000 + 101;
  // The first bar of that year before the realtime position; the position itself when none.
  for (int j = 0; j < s; j++) {
    // Bars without a date are passed over, as their date field says nothing about the year.
    const CTABar* b = bars.GetAt(j);
    if (TABarHasDate(b) && b->date >= y0) return j;
  }
  return s;
}

void CTAIndFormula::ToPriceUnits(const CStockAttr* attr, int from, int to) {
  // The division is done in place, so a value must be converted once after each calculation and
  // not again. With two decimals a stored 12345 becomes 123.45. Just column 0 is converted, and
  // the mark for no value is left untouched so that later tests still recognise it. Without `attr`
  // the values stay in their raw unit.
  if (!m_info->priceUnits || !attr) return;
  double scale = std::pow(10.0, attr->GetDecimalPt());
  for (int i = std::max(from, 0); i < to && i < GetOutputCount(); i++) {
    CTAOutputLine* r = GetOutputBar(i);
    double v = r->GetValue(0);
    if (v != TA_NO_VALUE) r->SetValue(v / scale, 0);
  }
}

// Recalculates every bar. The end is the smallest of the requested length, the bars there are and
// the output rows there are, so no index goes past either table. The price conversion follows a
// successful calculation and covers the same bars, which keeps each value converted once.
BOOL CTAIndFormula::Calc(const CStockAttr* attr, CTABarSeries* bars, int seriesLength, int, int) {
  if (!bars) return FALSE;
  int to = std::min({seriesLength, bars->GetCount(), GetOutputCount()});
  int start = m_info->cumulative ? FindYearStartBar(*bars) : 0;
  // Kinds 5-8 sum over the year only for symbols of type 2; the others show the pair of values.
  const int k = GetKind();
  // The -1 replaces the year start found above and reaches the calculation through FROM_START.
  // Kind 12 uses the same function but lies outside this test, so it keeps its year start for
  // every symbol type.
  if (k >= 5 && k <= 8 && m_desc.m_symbolType != 2) start = -1;
  if (!m_info->full(*bars, m_output, m_desc.m_params, start, to)) return FALSE;
  ToPriceUnits(attr, 0, to);
  return TRUE;
}

// Renews just the end of the output when the row has a partial calculation, otherwise runs Calc.
BOOL CTAIndFormula::CalcInstant(const CStockAttr* attr, CTABarSeries* bars, int seriesLength, int lastBar, int newBars,
                                int recordLayout) {
  int n = GetBarCount();
  // The range begins one bar before the new ones, so the bar that was last until now is calculated
  // again with its latest prices. With 300 bars and 1 new one it is 298 up to but not including
  // 300. Requiring newBars < n keeps the start at 0 or above. A missing or failing partial
  // calculation leads to the full one below.
  if (bars && m_info->range && newBars < n && m_info->range(*bars, m_output, m_desc.m_params, n - newBars - 1, n)) {
    ToPriceUnits(attr, n - newBars - 1, n);
    return TRUE;
  }
  return Calc(attr, bars, seriesLength, lastBar, recordLayout);
}

// The moving averages and the SAR draw column 0 alone, however many columns the output has. The
// other overlays go by the output's own column count, and everything else by the smaller of that
// and GetLineCount.
int CTAIndFormula::GetDrawnLineCount() {
  int k = GetKind();
  if ((k >= 3001 && k <= 3006) || k == 3010) return 1;
  if (k >= 3007 && k <= 3011) return m_lineCount;
  return std::min(GetLineCount(), m_lineCount);
}

// Widens the caller's whole-number range to take in what this indicator draws, so the caller must
// set *max and *min beforehand. State kinds use their two box columns, kinds below 3001 the base
// class, and the overlays the loop at the end, where `to` is not included.
void CTAIndFormula::GetVisibleRange(int* max, int* min, int from, int to) {
  if (IsStateKind(GetKind())) {
    // The boxes span columns 0 and 1; the caller's range only grows.
    ResetLineRanges(from, to, 2);
    for (int l = 0; l < 2; l++) {
      int hi = 0, lo = 0;
      GetLineRangeInt(&hi, &lo, l);
      // A column whose high lies under its low has no range to contribute and must not disturb the
      // caller's.
      if (hi < lo) continue;
      *max = std::max(*max, hi);
      *min = std::min(*min, lo);
    }
    return;
  }
  if (GetKind() < 3001) {
    CTAIndicator::GetVisibleRange(max, min, from, to);
    return;
  }
  int lines = GetDrawnLineCount();
  for (int a = std::max(from, 0); a < to && a < GetOutputCount() && a < GetBarCount(); a++)
    for (int l = 0; l < lines; l++) {
      double v = GetOutputBar(a)->GetValue(static_cast<unsigned>(l));
      if (!IsValidValue(v, 0) || v == TA_NO_VALUE) continue;
      // The fraction is dropped, because the range is kept in whole numbers: 1234.8 counts as
      // 1234.
      int t = static_cast<int>(v);
      if (t > *max) *max = t;
      if (t < *min) *min = t;
    }
}

namespace {

// Mixes each colour channel by itself, with f as the share of c: 0 gives the background and 1 the
// full colour. A background channel of 0 and a colour channel of 200 at f = 0.6 give 120.
COLORREF Blend(COLORREF bg, COLORREF c, double f) {
  auto ch = [f](int b, int v) { return static_cast<int>((1 - f) * b + f * v); };
  return RGB(ch(GetRValue(bg), GetRValue(c)), ch(GetGValue(bg), GetGValue(c)), ch(GetBValue(bg), GetBValue(c)));
}

}  // namespace

void CTAIndFormula::DrawLine(CDC* dc, const RECT& plot, int first, int last, int end, double top, double bottom,
                             int line, COLORREF color, int penWidth, const std::vector<GoxHistData>* pricedOnly) {
  // The selector is declared after the pen and is therefore destroyed before it, so the pen object
  // is still there when the selection ends. Widths under 1 are raised to 1.
  CPen pen(PS_SOLID, std::max(penWidth, 1), color);
  CPenSelector sel(dc, &pen);
  bool down = false;
  for (int p = std::max(first, 0); p < end; p++) {
    double v = GetOutputBar(p)->GetValue(static_cast<unsigned>(line));
    if (v == TA_NO_VALUE || !IsValidValue(v, line)) continue;  // neighbours are joined across it
    if (pricedOnly && p < static_cast<int>(pricedOnly->size())) {
      const GoxHistData& g = (*pricedOnly)[static_cast<size_t>(p)];
      // Overlays pass the price records here, so a bar lacking any of its four prices gets no
      // point even if the calculation produced a value. Bars beyond the end of the records are
      // still drawn.
      if (!(g.nClose > 0 && g.nOpen > 0 && g.nHigh > 0 && g.nLow > 0)) continue;
    }
    int x = TABarToX(plot, p, first, last);
    // A logarithm needs positive bounds, so an axis that touches or crosses zero is mapped
    // linearly even when the scale is logarithmic.
    const int at = IsLogScale() && top > 0 && bottom > 0
                       ? TAValueToYLogSplit(v, plot, std::log(top), std::log(bottom))
                       : TAValueToYLinear(v, plot, top, bottom);
    // Values outside the axis run along the edge of the area instead of being painted over its
    // neighbours.
    int y = std::clamp(at, static_cast<int>(plot.top), static_cast<int>(plot.bottom));
    if (down) {
      // The first usable bar just places the pen. The flag is not reset at a gap, and that is what
      // joins the points on both sides of it.
      dc->LineTo(x, y);
    } else {
      dc->MoveTo(x, y);
      down = true;
    }
  }
}

// Finds the value range of the bars from `from` to `to`, with `to` included, unlike
// GetVisibleRange; Draw therefore passes end - 1. In the free mode the caller's values are
// widened, so they should start inverted. The result goes to the caller and also into m_max and
// m_min, with the range before margins in m_dataMax and m_dataMin.
void CTAIndFormula::CalcValueRange(int from, int to, double* max, double* min) {
  int k = GetKind(), style = GetChartStyle();
  int lines = std::min(GetLineCount(), m_lineCount);
  // Each line starts with its maximum below its minimum. A line without usable values stays that
  // way, and the callers read maximum < minimum as nothing to show.
  std::vector<double> lmax(static_cast<size_t>(std::max(lines, 0)), -1e9), lmin(lmax.size(), 1e9);
  int mode = 3;
  // These kinds have natural limits and keep them whatever the data: 0 to 100 for this group, -100
  // to 100 for 1019 and -100 to 0 for 1012. Mode 3 measures the data.
  if (k == 15 || k == 1001 || k == 1002 || k == 1003 || k == 1015 || k == 1017) mode = 0;
  else if (k == 1019) mode = 1;
  else if (k == 1012) mode = 2;
  if (mode == 0) {
    *max = 100.0;
    *min = 0.0;
  } else if (mode == 1) {
    *max = 100.0;
    *min = -100.0;
  } else if (mode == 2) {
    *max = 0.0;
    *min = -100.0;
  } else {
    for (int j = 0; j < lines; j++) {
      if (k == 2001 && GetParam(j) == 0) continue;  // a volume line without a period is off
      for (int a = std::max(from, 0); a <= to && a < GetOutputCount() && a < GetBarCount(); a++) {
        double v = GetOutputBar(a)->GetValue(static_cast<unsigned>(j));
        if (v == TA_NO_VALUE || !IsValidValue(v, j)) continue;
        lmax[static_cast<size_t>(j)] = std::max(lmax[static_cast<size_t>(j)], v);
        // Kind 45's second value spans from minus its largest to its largest, so the
        // difference of the pair stays inside the curves' range.
        lmin[static_cast<size_t>(j)] = std::min(lmin[static_cast<size_t>(j)], k == 45 && j == 1 ? -v : v);
      }
      *max = std::max(*max, lmax[static_cast<size_t>(j)]);
      *min = std::min(*min, lmin[static_cast<size_t>(j)]);
    }
  }
  if (style == 6 && lines > 2) {
    *max = lmax[2];
    *min = lmin[2];
  } else if (style == 12) {
    *max = std::max(*max, 0.0);
    *min = std::min(*min, 0.0);
  } else if ((style == 13 || style == 14) && lines > 0) {
    *max = lmax[0];
    *min = lmin[0];
    if (lines >= 3) {
      *max = std::max(lmax[0], lmax[1]);
      *min = std::min(lmin[0], lmin[1]);
    }
  } else if (k == 2001) {
    *min = 0.0;
  }
  // Kept before the margins are added, because BuildDecimalScale centres its labels on the data
  // and not on the free space around it.
  m_dataMax = *max;
  m_dataMin = *min;
  if (mode == 3 && *max >= *min && !IsStateKind(k)) {
    // The axis keeps a tenth (a hundredth for ranges of 10 and more) free above and below.
    double d = *max - *min >= 10 ? 100.0 : 10.0;
    // The upper margin is taken from the range after the lower bound has moved: 20 to 25 gives
    // 19.5 below, then 25 + 5.5 / 10 = 25.55 above. If the lowered bound would reach zero or less,
    // it is dropped unless the kind may go below zero.
    double lowered = *min - (*max - *min) / d;
    if (lowered > 0 || AllowsScaleBelowZero()) *min = lowered;
    *max += (*max - *min) / d;
  }
  m_max = *max;
  m_min = *min;
}

// Serves the kinds with natural limits and returns FALSE for the others, which tells CalcScale to
// build a decimal scale. An area too low for text still gets its bounds and returns TRUE, just
// without labels.
BOOL CTAIndFormula::BuildFixedScale(const RECT& area, int textHeight) {
  int k = GetKind();
  if (!(k == 15 || k == 1001 || k == 1002 || k == 1003 || k == 1012 || k == 1015)) return FALSE;
  m_labels.clear();
  m_max = k == 1012 ? 0.0 : 100.0;
  m_min = k == 1012 ? -100.0 : 0.0;
  int height = area.bottom - 1 - area.top;
  if (textHeight <= 0 || textHeight >= height) return TRUE;
  static const std::vector<int> a[3] = {{50}, {0, 50, 100}, {0, 20, 50, 80, 100}};
  static const std::vector<int> b[3] = {{50}, {0, 50, 100}, {0, 25, 50, 75, 100}};
  static const std::vector<int> c[3] = {{-50}, {-100, -50, 0}, {-100, -80, -50, -20, 0}};
  // Chooses how dense the labels are from the rows of text that fit in half the height. A height
  // of 100 with text of 12 gives (50 - 6) / 12 = 3 and so the five-value list; a height of 30
  // gives 0 and the single middle value.
  int row = (height / 2 - textHeight / 2) / textHeight;
  row = row < 1 ? 0 : row == 1 ? 1 : 2;
  const std::vector<int>& values = k == 1012 ? c[row] : (k == 15 || k == 1015) ? b[row] : a[row];
  // Not used to place the labels, whose values come from the lists; it is there for
  // FormatAxisValue, which takes its decimals from the step.
  m_step = 25;
  for (int v : values) {
    if (v == m_max || v == m_min) continue;  // the axis' ends carry no label
    CString text;
    text.Format("%d", v);
    // On an area from 0 to 100 with the axis from 100 to 0, the value 80 lands at 100 * 20 / 100 +
    // 0.5, cut to 20. The half rounds to the nearest pixel.
    int y = static_cast<int>((area.bottom - area.top) * (m_max - v) / (m_max - m_min) + 0.5 + area.top);
    // The lists rise while the labels are kept from top to bottom, so each new one goes to the
    // front.
    m_labels.insert(m_labels.begin(), {y, text});
  }
  return TRUE;
}

namespace {

// Exactly n digits after the decimal point (zeros added, at most four), or none for n <= 0; a
// text without a point, or one shortened with "K" or "M", stays as it is.
void SetDecimals(CString& text, int n) {
  if (text.Find('K') >= 0 || text.Find('M') >= 0) return;
  const int dot = text.Find('.');
  if (dot < 0) return;
  if (n <= 0) {
    text = text.Left(dot);
    return;
  }
  const int have = text.GetLength() - dot - 1;
  // Extra digits are cut and not rounded: "1.239" with n = 2 becomes "1.23". Missing ones are
  // filled up to the limit of four, so "1.5" with n = 7 ends as "1.50000".
  if (have > n) {
    text = text.Left(dot + 1 + n);
  } else {
    for (int i = have; i < n && i < have + 4; ++i) text += '0';
  }
}

}  // namespace

// Writes a label for the few kinds whose axis reads like their value text. The step goes through
// the same formatter as the value, and the decimals left after trimming its zeros set those of the
// label; the reading under the cursor gets one more. A step shown as "0.50" therefore gives one
// decimal on the axis and two under the cursor. FALSE means that `out` was not written and the
// caller should try its next rule.
BOOL CTAIndFormula::ValueTextScaleText(const CStockAttr* attr, double v, double step, int priceDecimals, BOOL axis,
                                       CString* out) {
  const int k = GetKind();
  if (!attr || !out || !(k == 202 || k == 209 || k == 210 || k == 211 || k == 2006)) return FALSE;
  CString st = FormatValueText(attr, step, 0, priceDecimals, TRUE);
  TrimTrailingZeros(st);
  const int decimals = CountDecimals(st) + (axis ? 1 : 0);
  *out = FormatValueText(attr, v, 0, priceDecimals, TRUE);
  SetDecimals(*out, decimals);
  return TRUE;
}

// Turns the range left by CalcValueRange into rounded bounds, a step and labels. It mirrors the
// range for the symmetric kinds, rounds the step, moves the bounds to whole steps, fits the number
// of lines and then formats the text. It replaces m_max, m_min and m_step, so it must run once
// after each CalcValueRange.
void CTAIndFormula::BuildDecimalScale(const RECT& area, int textHeight, int priceDecimals, const CStockAttr* attr) {
  m_labels.clear();
  int k = GetKind(), style = GetChartStyle();
  int height = area.bottom - 1 - area.top;
  // An inverted range means that no value was found. The labels are already cleared by now, so
  // none from an earlier range stay behind.
  if (textHeight <= 0 || textHeight >= height || m_max < m_min) return;
  // The count includes the two ends of the axis, which get no label; 5 lines therefore mean 3
  // labels. The fitting below may go beyond 5.
  int n = std::clamp(height / textHeight, 3, 5);
  bool centred = style == 13 || style == 14;
  int mode = (k == 22 || k == 26) ? 5 : k == 1004 ? 4 : 1;
  // Kinds for which TARoundStep is called with its flag set. Kinds 22, 26 and 1004 must stay out
  // of this list, as mode 2 would replace the mode that makes their axis symmetric.
  static const int mode2[] = {1, 2, 4, 5, 6, 7, 8, 10, 12, 13, 14, 17, 18, 19, 21, 23, 25, 27, 31, 32, 33, 214, 2001, 2007, 2008};
  for (int m2 : mode2)
    if (m2 == k) mode = 2;
  if (k == 24) {
    // The logarithmic axis: bounds reciprocal about 1, which stands in the middle with the one
    // label.
    const double r = m_min > 0 && m_max > 1 / m_min ? m_max : m_min > 0 ? 1 / m_min + 0.5 : std::max(m_max, 1.0);
    // Rounded up so that the bounds stay reciprocal and still contain the data. A range of 0.5 to
    // 3 gives 3 and 1/3; for 0.2 to 3 the lower side reaches further, so 1 / 0.2 + 0.5 = 5.5 gives
    // 6 and 1/6.
    m_max = std::max(1.0, std::ceil(r));
    m_min = 1 / m_max;
    m_labels.push_back({area.bottom - (area.bottom - area.top) / 2, CString("1")});
    m_step = std::trunc((m_max - m_min) * 100) * 0.001;
    return;
  }
  double max = m_max, min = m_min;
  // The labels are centred on the data as they were before the margins; a symmetric axis on its
  // symmetric bounds.
  double inMax = m_dataMax, inMin = m_dataMin;
  if (mode == 5) {
    min = -max;
    inMax = max;
    inMin = min;
  }
  if (mode == 4) {
    // Zero is put in the middle by mirroring the side that reaches further: -5 to 3 becomes -5 to
    // 5, 2 to 6 becomes -6 to 6, and -4 to -1 becomes -4 to 4.
    if (max > 0 && min > 0) min = -max;
    else if (max > 0) {
      if (-min >= max) max = -min;
      else min = -max;
    } else {
      max = -min;
    }
  }
  // Kind 28's values are tiny ratios: its step and bounds are found in millionths.
  const double millionths = k == 28 ? 1e6 : 1.0;
  max *= millionths;
  min *= millionths;
  double step = (max - min) / (n - 1);
  if (step == 0) {
    // A flat line: a hundredth of its value either side, that much a step (-1..1 around 0).
    if (max == 0) {
      max = 1;
      min = -1;
      step = (max - min) / (n - 1);
    } else {
      // The sign is turned for negative values so that the step stays positive: 200 gives a step
      // of 2 and bounds of 198 and 202, while -50 gives a step of 0.5.
      step = max * (max < 0 ? -0.01 : 0.01);
      min -= step;
      max += step;
    }
  }
  step = TARoundStep(step, mode == 2);
  // Moves both bounds outwards to multiples of the step. With a step of 10, a maximum of 47
  // becomes trunc(57 / 10) * 10 = 50 and a minimum of 3 becomes 0. Truncation goes towards zero,
  // so a negative minimum is first lowered by a step: -7 becomes -17 and then -10.
  max = std::trunc((max + step) / step) * step;
  if (min < 0) min -= step;
  min = std::trunc(min / step) * step;
  max /= millionths;
  min /= millionths;
  step /= millionths;
  if (mode == 4) {
    n = std::clamp(static_cast<int>((max - min) / step) + 1, 3, 5);
  } else if (n > 3) {
    // The label count is found in hundredths of the axis' units, where the decimal steps are
    // whole numbers and the tests against the bounds take no relative tolerance.
    max *= 100;
    min *= 100;
    step *= 100;
    inMax *= 100;
    inMin *= 100;
    // The value of the lowest of n lines counted down from the top. The loop changes n until this
    // line meets the lower bound, and `left` records that a fitting count was found.
    double bottom = max - (n - 1) * step;
    bool left = false;
    while (n - 1 > 2) {
      // The lines end above the lower bound, so one more is added. From 50 to 0 with a step of 10,
      // five lines end at 10; the sixth reaches 0 and the next pass finishes with n = 6 and the
      // labels 40, 30, 20 and 10.
      if (bottom - min - 0.00001 >= 0) {
        n++;
      } else if (!centred) {
        min = std::max(min, bottom);
        // A quotient a hair under a whole number (hundredths of decimal steps) keeps its label.
        n = static_cast<int>((max - min) / step + 1e-9) + 1;
        left = true;
        // For a centred axis that may not go below zero, a line is given up again when the lowest
        // one would turn negative.
        break;
      } else if (min >= 0 && bottom < 0 && !AllowsScaleBelowZero()) {
        n--;
      } else {
        min = bottom;
        // A centred axis needs an odd number of lines, so that one of them stands in the middle.
        // An even count is raised by one.
        if (n % 2 == 1) {
          left = true;
          break;
        }
        // If the extra line would fall below zero, the top moves up a step instead. The line count
        // also grows by one, so the lowest line stays where it was.
        if (bottom >= 0 && bottom - step < 0) max += step;
        n++;
      }
      bottom = max - (n - 1) * step;
    }
    // Compares the whole free steps below and above the data and moves both bounds up by half the
    // difference. With 3 free steps below and none above, the shift is ceil(1.5) = 2, leaving 1
    // below and 2 above. The bounds are never moved down. Kind 2001 is left out because its bars
    // stand on the floor of the axis.
    if (left && k != 2001 && k != 1004 && step != 0) {
      // The data sit in the middle of the whole steps.
      double sh = std::ceil((std::floor((inMin - min) / step) - std::floor((max - inMax) / step)) * 0.5);
      if (sh > 0) {
        max += sh * step;
        min += sh * step;
      }
    }
    // The loop ended because too few lines were left, so the axis falls back to one label halfway
    // between the bounds.
    if (!left) {
      n = 1;
      step = (max - min) * 0.5;
    }
    max /= 100;
    min /= 100;
    step /= 100;
  } else {
    n = 1;
    step = (max - min) * 0.5;
  }
  // Small steps need decimals, and the step itself tells how many: 0.25 is printed as "0.250000",
  // trimmed to "0.25" and gives 2.
  bool fine = step > -1 && step <= 1;
  int decimals = 0;
  if (fine) {
    CString t;
    t.Format("%f", step);
    TrimTrailingZeros(t);
    decimals = CountDecimals(t);
  }
  // The kinds whose values are in the price's units read on the axis as their titles read
  // them, in the price (a MACD of 5.00 is 500 hundredths of a dollar), with the decimals the
  // step needs there.
  const bool inPrice = k == 1004 || k == 1010 || k == 1011 || (k >= 1020 && k <= 1022) || k == 1028 ||
                       k == 1029 || k == 1031 || (k >= 3001 && k <= 3011);
  const double unit = std::pow(10.0, std::max(priceDecimals, 0));
  int priceStepDecimals = 0;
  if (inPrice) {
    CString t;
    // With two price decimals a step of 50 is 0.50 in the price and, after trimming, needs one
    // decimal.
    t.Format("%.*f", std::max(priceDecimals, 2), step / unit);
    TrimTrailingZeros(t);
    priceStepDecimals = CountDecimals(t);
  }
  // The first rule that accepts the kind writes the text; the empty branches belong to helpers
  // that have already filled it in their condition. The order therefore matters: price kinds, then
  // the value-text kinds, then rules by kind, and the plain number last.
  auto add = [&](double v) {
    CString text;
    if (inPrice) {
      const double u = std::fabs(v) < std::fabs(step) * 1e-6 ? 0.0 : v / unit;  // no "-0"
      text.Format("%.*f", priceStepDecimals, u);
    } else if (ValueTextScaleText(attr, v, step, priceDecimals, FALSE, &text)) {
    } else if (KindScaleText(v, step, max, min, decimals, priceDecimals, &text, FALSE, attr)) {
    } else if (fine) {
      text.Format("%f", v);
      TruncateDecimals(text, decimals);
    } else if (v == 0) {
      text = "0";
    } else {
      FormatNumberKM(v, &text, FALSE);
    }
    int y = static_cast<int>((area.bottom - area.top) * (max - v) / (max - min) + 0.5 + area.top);
    m_labels.push_back({y, text});
  };
  // With fewer than four lines there is room for one label, a step below the top. In the fallback
  // the step is half the range, so the label stands in the middle.
  if (n < 4) {
    add(max - step);
  } else {
    // Both ends are skipped, since a label there would be cut by the edge of the area. The small
    // tolerance ends the loop at the lower bound even when the subtraction leaves a tiny
    // remainder.
    for (int j = 1; j <= n - 2; j++) {
      double v = max - j * step;
      if (!centred && v - min + 0.00001 * step <= 0) break;
      add(v);
    }
  }
  // Stored last, replacing the range with margins, so that the reading under the cursor goes by
  // the same bounds and step as the labels.
  m_max = max;
  m_min = min;
  m_step = step;
}

namespace {

// A value divided by u with the decimals the step has there; without a step whole values show
// none and others two.
CString StepScaled(double v, double u, const double* step, BOOL axis = FALSE) {
  CString s;
  if (!step) {
    const double x = v / u;
    s.Format(x == std::trunc(x) ? "%.0f" : "%.2f", x);
    return s;
  }
  CString t;
  // A step of 5000 with u = 10000 is 0.5, so 15000 reads "1.5" as a label and "1.50" under the
  // cursor.
  t.Format("%f", *step / u);
  TrimTrailingZeros(t);
  s.Format("%.*f", CountDecimals(t) + (axis ? 1 : 0), v / u);
  return s;
}

// A value counted in `unit`: with a step, the decimals the step has in that unit (one more with
// extra), cut rather than rounded, or for a unit up to 1 the shortened axis number; without a
// step the plain number, two decimals where it has any.
CString ValueInUnit(double v, double unit, const double* step, const double* magnitude, BOOL extra, BOOL noSuffix) {
  CString out;
  v /= unit;
  if (step) {
    const double t = *step / unit;
    CString ts;
    ts.Format("%f", t);
    TrimTrailingZeros(ts);
    const int n = CountDecimals(ts) + (extra ? 1 : 0);
    // Here the digits are cut. 123456 in units of 10000 with a step of 5000 reads "12.3", or
    // "12.34" with `extra`.
    if (unit > 1) {
      if (n == 0) {
        out.Format("%.0f", v);
      } else {
        out.Format("%f", v);
        TruncateDecimals(out, n);
      }
    } else {
      double hi = magnitude ? *magnitude : 0, lo = 0;
      FormatScaleValue(v, t, &out, nullptr, &hi, &lo, extra, noSuffix);
    }
    return out;
  }
  out.Format("%f", v);
  TrimTrailingZeros(out);
  // The tiny addition keeps a number stored a hair under a rounding limit from being rounded down.
  if (out.Find('.') > 0) out.Format("%.2f", v + 0.00000001);
  return out;
}

// A volume on a chart's axis by symbol type: an index's (and a warrant board's) in ten thousands
// once its range reaches that, an emerging-board stock's in its own format, every other one as
// the shortened axis number of the range a..b.
CString ChartValueText(const CStockAttr* attr, int t, double v, double a, double b, double step, BOOL extra,
                       BOOL noSuffix) {
  CString out;
  const int sub = attr ? attr->GetSubType() : 0;
  auto general = [&](BOOL suffixOff) {
    // FormatScaleValue takes the range by pointer, so it gets copies and a and b keep their values
    // for the tests below.
    double hi = a, lo = b;
    FormatScaleValue(v, step, &out, nullptr, &hi, &lo, extra, suffixOff);
    return out;
  };
  if (t == 12) {
    if (v == 0) return CString("0");
    CString format;
    // What comes back is itself a format string, which is applied to v a few lines below. The
    // const_cast is needed because the function takes a pointer to a non-constant object.
    FormatEmergingStockPrice(&format, const_cast<CStockAttr*>(attr), 51, v);
    // The quote library may give no format for the field: the plain rule reads it then.
    if (format.IsEmpty()) return general(noSuffix);
    out.Format(format, v);
    return out;
  }
  if ((t >= 2 && t <= 4) || t == 11 || t == 17) {
    const double unit = t == 17 ? 1 : 10000;
    // For the index types a range up to 50000 reaches the unit of 10000, so 25000 is shown as 2.5.
    // Below the unit the shortened number is used. The test is on the top of the range and not on
    // v, so all labels of one axis share a unit.
    if (a >= unit) return ValueInUnit(v, unit, &step, &a, extra, noSuffix);
    if (t == 17 && sub == 1) return ValueInUnit(v, 10000, &step, nullptr, extra, noSuffix);
    return general(noSuffix);
  }
  if (t == 15 && (sub == 1 || sub == 2 || sub == 101 || sub == 201))
    return ValueInUnit(v, a > 100000000 ? 100000000 : 10000, &step, nullptr, extra, noSuffix);
  if (t == 15 || t == 16) return general(FALSE);
  return general(noSuffix);
}

}  // namespace

// Writes the text for kinds whose unit depends on the symbol type or the size of the range, and
// returns FALSE for all others so that the caller uses its general rule. `axis` is TRUE for the
// reading under the cursor and asks for one more decimal where the rule counts decimals.
BOOL CTAIndFormula::KindScaleText(double v, double step, double max, double min, int stepDecimals,
                                  int priceDecimals, CString* out, BOOL axis, const CStockAttr* attr) {
  const int k = GetKind(), t = m_desc.m_symbolType;
  auto in = [k](std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
  // The shortened axis number: "K" or "M" where the range and the step are large enough.
  auto axisNumber = [&] {
    int d = stepDecimals;
    double hi = max, lo = min;
    FormatScaleValue(v, step, out, &d, &hi, &lo, axis, FALSE);
  };
  // Type 1 gets the shortened number, types 2 to 4 count in ten thousands, and other types have no
  // meaningful reading, so the text for no value is shown.
  if (in({1, 5, 6, 7, 8, 12})) {
    if (t == 1) axisNumber();
    else if (t >= 2 && t <= 4) *out = StepScaled(v, 10000, &step, axis);
    else *out = tatext::NoValueText();
  } else if (in({2, 4, 17, 18})) {
    *out = StepScaled(v, t == 1 || t == 6 || t == 9 ? 1 : 10000, &step, axis);
  } else if (k == 10 || k == 13) {
    *out = StepScaled(v, max > 1000 ? 10000 : 1, &step, axis);
  } else if (k == 14 || k == 45) {
    if (t == 1) axisNumber();
    else if (t >= 2 && t <= 4) *out = StepScaled(v, 10000, &step, axis);
    else if (t == 12) return FALSE;
    else *out = tatext::NoValueText();
  } else if (k == 19) {
    if (t == 2) *out = StepScaled(v, 10000, &step, axis);
    else out->Format("%.0f", v);
  } else if (k == 27 || k == 2008) {
    *out = StepScaled(v, t >= 2 && t <= 4 ? 10000 : 1, nullptr);
  } else if (k == 2001) {
    // As the title: an index's volume in the hundred millions its unit word names once the range
    // reaches them; a zero step reads the whole range. The bars count volume in the chart's
    // trading unit; the axis reads in shares.
    const double u = m_model && m_model->GetLotSize() > 0 ? m_model->GetLotSize() : 1;
    *out = ChartValueText(attr, attr ? attr->GetSymbolType() : t, v * u, max * u, min * u,
                          (step == 0 ? max - min : step) * u, axis, FALSE);
  } else if (k == 2007) {
    FormatNumberKM(v, out, FALSE);
  } else if (k == 2009) {
    // The value holds a price factor, so it is first divided by the price's power of ten: 1234500
    // with two decimals is 12345. Types 2 to 4 then count in ten thousands, giving 123450000. From
    // 1e10 on, the formatter with the larger suffixes takes over.
    double x = v / std::pow(10.0, std::max(priceDecimals, 0));
    if (t >= 2 && t <= 4) x *= 10000;
    if (std::fabs(x) >= 1e10) FormatNumberKMBT(x, out, FALSE);
    else FormatNumberKM(x, out, FALSE);
  } else if (k == 2010) {
    out->Format("%.1f", v);
    TrimTrailingZeros(*out);
  } else {
    return FALSE;
  }
  return TRUE;
}

// Formats one value with the rules of the labels, tried in the same order, mostly with one more
// decimal. It relies on m_step, m_max and m_min from the last CalcScale, so a call before that has
// no valid step to go by.
CString CTAIndFormula::FormatAxisValue(const CStockAttr* attr, double v) {
  const int k = GetKind();
  // A range of 2 or less is what CalcScale leaves for this kind when there are no bars (-1 to 1),
  // so there is nothing to read.
  if (k == 1031 && m_max - m_min <= 2) return tatext::NoValueText();
  const int priceDecimals = attr ? attr->GetDecimalPt() : 0;
  CString t;
  t.Format("%f", m_step);
  const int stepDecimals = CountDecimals(t);
  CString out;
  if (ValueTextScaleText(attr, v, m_step, priceDecimals, TRUE, &out)) return out;
  if (KindScaleText(v, m_step, m_max, m_min, stepDecimals, priceDecimals, &out, TRUE, attr)) return out;
  const bool inPrice = k == 1004 || k == 1010 || k == 1011 || (k >= 1020 && k <= 1022) || k == 1028 ||
                       k == 1029 || k == 1031 || (k >= 3001 && k <= 3011);
  if (inPrice) {
    const double unit = std::pow(10.0, std::max(priceDecimals, 0));
    t.Format("%.*f", std::max(priceDecimals, 2), m_step / unit);
    TrimTrailingZeros(t);
    // Under the cursor a value reads a decimal finer than the labels, except on the trend and
    // accumulation kinds, which read as their labels do.
    const int finer = k == 1020 || k == 1028 || k == 1029 || k == 1031 ? 0 : 1;
    // With two price decimals and a step of 50, the labels show one decimal and the cursor two: a
    // value of 512 reads "5.12".
    out.Format("%.*f", CountDecimals(t) + finer, v / unit);
  } else if (stepDecimals >= 2) {
    out.Format("%f", v);
    TruncateDecimals(out, stepDecimals + 1);
  } else if (v == 0) {
    out = "0";
  } else {
    int d = stepDecimals;
    double hi = m_max, lo = m_min;
    FormatScaleValue(v, m_step, &out, &d, &hi, &lo, TRUE, FALSE);
  }
  return out;
}

// Works out everything DrawScale and FormatAxisValue need for the bars in view. The range must be
// found before any label is built; after that the state kinds, the fixed kinds and the decimal
// kinds each go their own way.
void CTAIndFormula::CalcScale(int from, int to, const RECT& area, int textHeight, int priceDecimals,
                              const CStockKey* key) {
  m_noData = !HasDataInRange(from, to);
  if (from < 0 || to < 0) {
    // No bars: a range that maps values and points (1 in the middle of a logarithmic axis); the
    // labels stay as they are.
    m_max = IsLogScale() ? 2.0 : 1.0;
    m_min = IsLogScale() ? 0.5 : -1.0;
    m_step = (m_max - m_min) * 0.01;
    return;
  }
  // The seeds are inverted on purpose: the first value found replaces both, and if none is found
  // the inverted pair tells BuildDecimalScale to stop.
  double max = -1e9, min = 1e9;
  CalcValueRange(from, to, &max, &min);
  if (IsStateKind(GetKind())) {
    // Assumed until a bar proves otherwise: one state that is neither negative nor 3 clears it.
    // DrawScale uses the result to announce a missing trend.
    m_noTrend = true;
    for (int a = std::max(from, 0); a <= to && a < GetOutputCount(); a++) {
      const int state = GetBarState(a);
      if (state >= 0 && state != 3) m_noTrend = false;
    }
    BuildStateScale(area, textHeight, key);
    return;
  }
  if (!BuildFixedScale(area, textHeight)) BuildDecimalScale(area, textHeight, priceDecimals, key);
  // A flat line without room for labels still needs a range to stand in.
  if (m_max == m_min) {
    m_max += 1.0;
    m_min -= 1.0;
  }
}

void CTAIndFormula::DrawScale(CDC* dc, const RECT& area, const RECT& label, CFont* font, BOOL grid) {
  if (!dc) return;
  CFontSelector sel(dc, font);
  int cy = dc->GetTextExtent(CString("9")).cy;
  auto color = [this](int id) { return m_model ? m_model->GetColor(id) : 0; };
  // The background mode and text colour are put back on both ways out, as the same device context
  // is used for other parts of the chart.
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(color(21));
  if (m_noData) {
    DrawEmptyScale(dc, area, font);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    return;
  }
  // The line-break kind names the lack of a trend beside its labels.
  if (GetKind() == 1031 && (m_noTrend || !m_model || m_model->GetCalcBars().empty())) DrawEmptyScale(dc, area, font);
  for (const ScaleLabel& l : m_labels) {
    if (grid) DrawDottedLine(dc, area.left, l.y, area.right, l.y, 170, color(73), color(20));
    // The rectangle starts half a digit's height above the line, so a single row of text is
    // centred on its grid line.
    RECT r = {label.left, l.y - cy / 2, label.right, l.y + cy};
    dc->DrawText(l.text, &r, DT_VCENTER);
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

// Paints the indicator for bars first to last. State kinds, overlays and volume each finish in
// their own branch; the rest share the helpers below and are sorted by chart style. `top` is the
// value at the upper edge and `bottom` the one at the lower.
void CTAIndFormula::Draw(CDC* dc, const RECT& plot, int first, int last, double top, double bottom, int bodyWidth,
                         int lineWidth) {
  int lines = GetDrawnLineCount();
  // The first bar not drawn. It is held to the output rows and the bars present, so the loops
  // below need no further check at the end.
  int end = std::min({last + 1, GetOutputCount(), GetBarCount()});
  int k = GetKind(), style = GetChartStyle();
  // Only the moving averages among the overlays keep to the 30 pixels an area needs.
  const bool anyHeight = k >= 3007 && k <= 3011;
  if (!dc || lines <= 0 || end <= first || (!anyHeight && plot.bottom - plot.top < 30)) return;
  bool volume = k == 2001 || k == 2007;
  // This exact pair stands for bounds that were not supplied, so the range is measured here from
  // the visible bars. If it is still inverted afterwards, there is nothing to draw.
  if (top == -1.0 && bottom == 100000000.0) {
    top = -1e9;
    bottom = 1e9;
    CalcValueRange(first, end - 1, &top, &bottom);
    if (top < bottom) return;
  }
  RECT r = plot;
  r.bottom -= 1;
  COLORREF bg = m_model ? m_model->GetColor(0) : 0;
  auto color = [this](int id) { return m_model ? m_model->GetColor(id) : 0; };
  if (IsStateKind(k)) {
    DrawStateBoxes(dc, r, first, last, end, top, bottom, bodyWidth);
    return;
  }
  if (k >= 3001 && k <= 3011) {
    // The overlays over the price bars: each line in its own colour through the bars that have
    // all four prices; the SAR as a small plus at each of its values, whatever the bar's prices.
    const std::vector<GoxHistData>* records = m_model ? &m_model->GetCalcBars() : nullptr;
    if (k == 3010) {
      CPen pen(PS_SOLID, 1, GetLineColor(0));
      CPenSelector sel(dc, &pen);
      for (int p = std::max(first, 0); p < end; p++) {
        const double v = GetOutputBar(p)->GetValue(0);
        if (v == TA_NO_VALUE || !IsValidValue(v, 0)) continue;
        const int x = TABarToX(r, p, first, last);
        const int y = IsLogScale() && top > 0 && bottom > 0 ? TAValueToYLogSplit(v, r, std::log(top), std::log(bottom))
                                                           : TAValueToYLinear(v, r, top, bottom);
        // LineTo leaves out its end point, so going to x + 2 and y + 2 gives arms of three pixels
        // centred on the value.
        dc->MoveTo(x - 1, y);
        dc->LineTo(x + 2, y);
        dc->MoveTo(x, y - 1);
        dc->LineTo(x, y + 2);
      }
      return;
    }
    for (int l = 0; l < lines; l++) DrawLine(dc, r, first, last, end, top, bottom, l, GetLineColor(l), lineWidth, records);
    return;
  }
  if (volume) {
    // Volume bars coloured by the close against the bar before, then the averages of the periods set.
    const std::vector<GoxHistData>* bars = m_model ? &m_model->GetCalcBars() : nullptr;
    const int noValue = static_cast<int>(0x80000000);
    const bool data = k == 2007;
    double drawnMax = 0;
    for (int p = std::max(first, 0); p < end; p++) {
      // An output row without a date marks the end of the extra series, so the loop stops there
      // instead of skipping the row.
      if (data && GetOutputBar(p)->GetDate() < 1) break;
      double v = GetOutputBar(p)->GetValue(0);
      if (!(v > 0) || !IsValidValue(v, 0)) continue;
      // The extra series' bars stand only under bars with all four prices.
      if (data && bars && p < static_cast<int>(bars->size())) {
        const GoxHistData& g = (*bars)[static_cast<size_t>(p)];
        if (!(g.nOpen > 0 && g.nHigh > 0 && g.nLow > 0 && g.nClose > 0)) continue;
      }
      // The neutral colour stays for the very first bar, for equal closes and where either close
      // is missing; a higher close takes 28 and a lower one 29.
      int c = 21;
      if (bars && p > 0 && p < static_cast<int>(bars->size())) {
        int now = (*bars)[static_cast<size_t>(p)].nClose, before = (*bars)[static_cast<size_t>(p) - 1].nClose;
        if (now != noValue && before != noValue) c = now > before ? 28 : now < before ? 29 : 21;
      }
      int x = TABarToX(r, p, first, last), left = x - bodyWidth / 2;
      int y0 = TAValueToYLinear(0, r, top, bottom), y = TAValueToYLinear(v, r, top, bottom);
      // A volume too small for the axis still gets a bar of one pixel, so it can be told from no
      // volume.
      if (y == y0) y--;
      dc->FillSolidRect(left, y, bodyWidth, y0 - y, color(c));
      // The inside is filled again with a paler mix, leaving a border of one pixel. That takes at
      // least 3 pixels each way; smaller bars stay solid.
      if (y0 - y >= 3 && bodyWidth >= 3) dc->FillSolidRect(left + 1, y + 1, bodyWidth - 2, y0 - y - 2, Blend(bg, color(c), 0.6));
      drawnMax = std::max(drawnMax, v);
    }
    // Averages of a view without any volume would only trace its floor.
    for (int l = 1; l < 3 && !data && drawnMax > 0; l++)
      if (GetParam(l) != 0) DrawLine(dc, r, first, last, end, top, bottom, l, color(221 + l), lineWidth);
    return;
  }
  const std::vector<GoxHistData>* records = m_model ? &m_model->GetCalcBars() : nullptr;
  // A bar with a missing price is left out of the histograms that follow the prices.
  auto priced = [records](int p) {
    // Without records, or past their end, a bar counts as priced, so a missing model does not hide
    // the histogram.
    if (!records || p < 0 || p >= static_cast<int>(records->size())) return true;
    const GoxHistData& g = (*records)[static_cast<size_t>(p)];
    return g.nClose > 0 && g.nOpen > 0 && g.nHigh > 0 && g.nLow > 0;
  };
  auto value = [this](int p, int line, bool* ok) {
    const double v = GetOutputBar(p)->GetValue(static_cast<unsigned>(line));
    *ok = v != TA_NO_VALUE && IsValidValue(v, line);
    return v;
  };
  // The extremes start inverted, so the result is false when no bar in view has a usable value,
  // and a and b must not be used then.
  auto lineRange = [&](int line, double* a, double* b) {
    *a = -1e300;
    *b = 1e300;
    for (int p = std::max(first, 0); p < end; p++) {
      bool ok = false;
      const double v = value(p, line, &ok);
      if (!ok) continue;
      *a = std::max(*a, v);
      *b = std::min(*b, v);
    }
    return *a >= *b;
  };
  auto halfBlend = [&](int p, double v, double hmax, double hmin, COLORREF c) {
    // The right edge is worked out from the left half so that odd widths come out exact: a width
    // of 5 covers x - 2 up to but not including x + 3.
    int x = TABarToX(r, p, first, last), left = x - bodyWidth / 2, right = x + bodyWidth - bodyWidth / 2;
    int y0 = TAValueToYLinear(0, r, hmax, hmin), y = TAValueToYLinear(v, r, hmax, hmin);
    if (y == y0) y += v >= 0 ? -1 : 1;
    RECT bar = {left, std::min(y, y0), right, std::max(y, y0)};
    if (v < 0) {
      // Bars below zero move down a pixel. Together with bars above zero, which end just before
      // the zero row, this leaves that row free between them.
      bar.top += 1;
      bar.bottom += 1;
    }
    dc->FillSolidRect(&bar, c);
    if (bar.bottom - bar.top >= 3 && bar.right - bar.left >= 3)
      dc->FillSolidRect(bar.left + 1, bar.top + 1, bar.right - bar.left - 2, bar.bottom - bar.top - 2,
                        RGB((GetRValue(bg) + GetRValue(c)) / 2, (GetGValue(bg) + GetGValue(c)) / 2,
                            (GetBValue(bg) + GetBValue(c)) / 2));
  };
  // Bars up from and down from zero on a range symmetric about zero.
  auto upDown = [&](int line) {
    double a = 0, b = 0, hmax = 1.0, hmin = -1.0;
    if (lineRange(line, &a, &b)) {
      // The sum shows which side reaches further: 8 and -3 give a range of -8.8 to 8.8, while 2
      // and -6 give -6.6 to 6.6.
      if (a + b > 0) {
        hmax = 1.1 * a;
        hmin = -hmax;
      } else {
        hmin = 1.1 * b;
        hmax = -hmin;
      }
    }
    // If all values are 0, both bounds come out as 0, and mapping to a pixel would divide by an
    // empty range.
    if (hmax == hmin) {
      hmax = 1.0;
      hmin = -1.0;
    }
    for (int p = std::max(first, 0); p < end; p++) {
      bool ok = false;
      const double v = value(p, line, &ok);
      if (ok && priced(p)) halfBlend(p, v, hmax, hmin, color(v > 0 ? 28 : 29));
    }
  };
  // Bars from zero on an integer range: plain (histogram) or blended (bars).
  auto zeroBars = [&](int line, int imax, int imin, bool blend, COLORREF c) {
    if (imax == imin) return;
    for (int p = std::max(first, 0); p < end; p++) {
      bool ok = false;
      const double v = value(p, line, &ok);
      if (!ok) continue;
      // Blended bars are placed by the whole part of their value, matching the whole-number range
      // they stand on; plain bars keep the fraction.
      const double at = blend ? static_cast<double>(static_cast<int>(v)) : v;
      int x = TABarToX(r, p, first, last), left = x - bodyWidth / 2;
      int y0 = TAValueToYLinear(0, r, imax, imin), y = TAValueToYLinear(at, r, imax, imin);
      if (y == y0) y--;
      RECT bar = {left, std::min(y, y0), left + bodyWidth, std::max(y, y0)};
      dc->FillSolidRect(&bar, c);
      if (blend && bar.bottom - bar.top >= 3 && bodyWidth >= 3)
        dc->FillSolidRect(bar.left + 1, bar.top + 1, bodyWidth - 2, bar.bottom - bar.top - 2, Blend(bg, c, 0.6));
    }
  };
  // The integer range of the axis and the whole-step range of a bar line (symmetric about zero
  // for the signed styles), counted in rows of the DC's digits.
  auto stepRange = [&](int line, bool symmetric, int* smax, int* smin) {
    // The visible values replace the range from GetLineRangeInt when there are any. They are held
    // within 2e9 either way first, because converting a double that does not fit in an int is
    // undefined. The steps then widen the range by the rows of text that fit.
    GetLineRangeInt(smax, smin, line);
    double a = 0, b = 0;
    if (lineRange(line, &a, &b)) {
      *smax = static_cast<int>(std::clamp(a, -2e9, 2e9));
      *smin = static_cast<int>(std::clamp(b, -2e9, 2e9));
    }
    const int cy = dc->GetTextExtent(CString("9")).cy;
    if (symmetric) TASymmetricSteps(smax, smin, plot.bottom - plot.top, cy);
    else TAWidenToSteps(smax, smin, plot.bottom - plot.top, cy);
  };
  const int imax = static_cast<int>(std::clamp(top, -2e9, 2e9)), imin = static_cast<int>(std::clamp(bottom, -2e9, 2e9));
  switch (style) {
    case 6: {
      // Lines 0 and 1 on their own range with a tenth of room above; line 2 on the axis' range.
      double a0 = 0, b0 = 0, a1 = 0, b1 = 0;
      const bool has0 = lineRange(0, &a0, &b0), has1 = lineRange(1, &a1, &b1);
      if (has0 || has1) {
        // A line without values contributes -1e300 or 1e300 and so cannot win the comparison; the
        // other line alone then sets the range.
        const double hi = 1.1 * std::max(has0 ? a0 : -1e300, has1 ? a1 : -1e300);
        const double lo = std::min(has0 ? b0 : 1e300, has1 ? b1 : 1e300);
        for (int l = 0; l < 2; l++) DrawLine(dc, r, first, last, end, hi, lo, l, color(l == 0 ? 222 : 223), lineWidth);
      }
      DrawLine(dc, r, first, last, end, top, bottom, 2, color(224), lineWidth);
      return;
    }
    case 7:
    case 8: {
      // The bar column comes after the curves: column 1 with one curve in style 7, column 2 with
      // two curves in style 8. The bars are painted first, so the curves stay visible on top of
      // them.
      const int barLine = style == 7 ? 1 : 2;
      int smax = 0, smin = 0;
      stepRange(barLine, false, &smax, &smin);
      zeroBars(barLine, smax, smin, true, color(21));
      for (int l = 0; l < barLine; l++)
        DrawLine(dc, r, first, last, end, imax, imin, l, color(l == 0 ? 222 : 223), lineWidth);
      return;
    }
    case 11: {
      int smax = 0, smin = 0;
      stepRange(1, true, &smax, &smin);
      zeroBars(1, smax, smin, false, color(224));
      DrawLine(dc, r, first, last, end, imax, imin, 0, color(222), lineWidth);
      return;
    }
    case 12: {
      // Line 2 as bars from zero, each side on its own half of the range, then lines 0 and 1.
      if (top > bottom) {
        // The zero row splits the area into two rectangles, and each side is mapped within its
        // own. A side whose bound is zero has no height and is not mapped, which avoids an empty
        // range.
        const int zero = TAValueToYLinear(0, r, top, bottom);
        for (int p = std::max(first, 0); p < end; p++) {
          bool ok = false;
          const double v = value(p, 2, &ok);
          if (!ok) continue;
          const int x = TABarToX(r, p, first, last), left = x - bodyWidth / 2;
          RECT upper = {r.left, r.top, r.right, zero}, lower = {r.left, zero, r.right, r.bottom};
          int y = v >= 0 ? (top > 0 ? TAValueToYLinear(v, upper, top, 0) : zero)
                         : (bottom < 0 ? TAValueToYLinear(v, lower, 0, bottom) : zero);
          RECT bar = {left, std::min(y, zero), left + bodyWidth, std::max(y, zero)};
          if (v < 0 && top > 0) {
            bar.top += 1;
            bar.bottom += 1;
          }
          dc->FillSolidRect(&bar, color(34));
        }
      }
      for (int l = 0; l < 2; l++)
        DrawLine(dc, r, first, last, end, top, bottom, l, color(l == 0 ? 222 : 223), lineWidth);
      return;
    }
    case 13:
      if (k == 45) {
        // The difference's bars stand on the range of the two curves, which reaches below zero
        // as far as line 1 reaches above it.
        for (int p = std::max(first, 0); p < end; p++) {
          bool ok = false;
          const double v = value(p, 2, &ok);
          if (ok && priced(p)) halfBlend(p, v, top, bottom, color(v > 0 ? 28 : 29));
        }
      } else {
        upDown(2);
      }
      // The third column was already painted as a histogram, so the common loop below is limited
      // to the two curves.
      lines = 2;
      break;
    case 14:
      upDown(1);
      DrawLine(dc, r, first, last, end, top, bottom, 0, color(222), lineWidth);
      return;
    case 15: {
      // Line 0 as bars up, line 1 negated as bars down, line 2 as a line.
      for (int pass = 0; pass < 2; pass++) {
        for (int p = std::max(first, 0); p < end; p++) {
          bool ok = false;
          // The first pass draws column 0 upwards and the second draws column 1 with its sign
          // turned, downwards. Both use the axis range, which BuildDecimalScale makes symmetric
          // for kinds 22 and 26, so the two directions compare at the same scale.
          const double v = value(p, pass, &ok);
          if (ok && priced(p)) halfBlend(p, pass == 0 ? v : -v, top, bottom, color(pass == 0 ? 257 : 258));
        }
      }
      DrawLine(dc, r, first, last, end, top, bottom, 2, color(256), lineWidth);
      return;
    }
    default:
      break;
  }
  for (int l = 0; l < lines; l++)
    DrawLine(dc, r, first, last, end, top, bottom, l, color(l == 0 ? 222 : l == 2 ? 224 : 223), lineWidth);
}

namespace {

// Builds an indicator from a private copy of the parameters, which it may overwrite for some
// kinds. An unknown kind or a lack of memory gives an empty pointer, so callers must test the
// result; other exceptions pass through.
CTAIndicatorPtr Make(CTAObj* model, int kind, int symbolType, std::vector<int> params, const char* name) {
  const TAKindInfo* info = FindTAKindInfo(kind);
  if (!info) return {};
  // Kinds whose parameters are fixed by the indicator itself.
  if (kind == 1018 && !params.empty()) params[0] = 420;
  if (kind == 2002 && !params.empty()) params[0] = 300;
  // The Arms ratio always sums ten bars; the two change kinds blank the change of one bar.
  if (kind == 106 && !params.empty()) params[0] = 10;
  if ((kind == 1 || kind == 2) && !params.empty()) params[0] = 1;
  if (kind == 3007) params = {21, 13, 8};
  // Volume: line 0 is the bar's volume (an average over one bar), lines 1 and 2 the averages.
  if (kind == 2001) params = {1, params.size() > 0 ? params[0] : 0, params.size() > 1 ? params[1] : 0};
  try {
    return std::make_shared<CTAIndFormula>(*info, TAIndicatorDesc(kind, symbolType, name ? name : "", params), model);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace

// The two band kinds, 3008 and 3009, are refused here because they take four parameters; they must
// be created through CreateTAIndicatorEx.
CTAIndicatorPtr CreateTAIndicator(CTAObj* model, int kind, int symbolType, int p1, int p2, int p3, const char* name) {
  if (kind == 3008 || kind == 3009) return {};
  return Make(model, kind, symbolType, {p1, p2, p3}, name);
}

// Passes p4 on for the two band kinds alone; for every other kind it is ignored and the
// three-parameter function does the work.
CTAIndicatorPtr CreateTAIndicatorEx(CTAObj* model, int kind, int symbolType, int p1, int p2, int p3, int p4,
                                    const char* name) {
  if (kind == 3008 || kind == 3009) return Make(model, kind, symbolType, {p1, p2, p3, p4}, name);
  return CreateTAIndicator(model, kind, symbolType, p1, p2, p3, name);
}
