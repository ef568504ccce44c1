// The family-1000 indicators with kinds 1017-1029 and 1031: close position, accumulation /
// distribution lines, trend state, average true range, detrended price, mass index, rates of
// change, triple smoothing, vertical horizontal filter, average drift and the n-line break. None
// has a range form: every update recomputes the whole series.
#pragma once

#include "miratholm/chartmodel/TACalc.h"

BOOL TACalcADOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);         // 1017
BOOL TACalcWilliamsAD(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);     // 1018
BOOL TACalcRangePosition(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);  // 1019
BOOL TACalcTrendState(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);     // 1020
BOOL TACalcATR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);           // 1021
BOOL TACalcDPO(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);           // 1022
BOOL TACalcMassIndex(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);     // 1023
BOOL TACalcROC(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);           // 1024
BOOL TACalcROCEMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);        // 1025
BOOL TACalcTRIX(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);          // 1026
BOOL TACalcVHF(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);           // 1027
// 1028: accumulated from bar `start` on, which the indicator chooses.
BOOL TACalcWilliamsADSum(const CTABarSeries& bars, CTAOutputTable& out, int start);
BOOL TACalcMADiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);        // 1029
// 1031: rows (top, bottom, direction 1 rising brick, 2 falling, 3 none).
BOOL TACalcLineBreak(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
