// The indicators over the per-bar data values the market-data source supplies for a symbol
// (the extra values the chart model copies into each bar): values shown as they are or combined
// per bar (kinds 10, 11, 22, 26, 34, 35, 101, 103), and running totals and windows over them
// (kinds 23, 102, 24, 25, 105). Every bar without a date has no value.
#pragma once

#include "miratholm/chartmodel/TACalc.h"

// Kind 10: values 0, 1 and 2.
BOOL TACalcDataTriple(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kind 11: value 0 / value 1 x 100; no value when either is 0.
BOOL TACalcDataRatioPct(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kinds 22 and 26: values 0 and 1 and their difference.
BOOL TACalcDataPairDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kinds 34 (value 0) and 35 (value 1).
BOOL TACalcDataValue(const CTABarSeries& bars, CTAOutputTable& out, int valueIndex);
// Kind 101: |value 0 - value 1| truncated to a whole number.
BOOL TACalcDataAbsDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kind 103: (value 0 / value 1) x (value 3 / value 2); 1 when value 1 or value 2 is 0.
BOOL TACalcDataCrossRatio(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kinds 23 and 102: the running total of value 0 - value 1 from bar `start` (the year's first).
BOOL TACalcDataCumNet(const CTABarSeries& bars, CTAOutputTable& out, int start);
// Kind 24: the sum of values 0 over the sum of values 1 over P0 bars; kind 25: their difference.
BOOL TACalcDataSumRatio(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
BOOL TACalcDataSumDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kind 105: the share value 0 / (value 0 + value 1) x 100 and its P0-bar mean.
BOOL TACalcDataSharePct(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);

// Kinds 3, 4, 13, 28-30, 36-44 and 46: value `index` of each bar times `scale`; with
// zeroIsNone a value of 0 is no value. Lines 1 and 2 are 0.
BOOL TACalcDataPick(const CTABarSeries& bars, CTAOutputTable& out, int index, double scale, bool zeroIsNone);
// Kinds 201-213: value 0 of each bar; lines 1 and 2 are 0.
BOOL TACalcDataSeriesValue(const CTABarSeries& bars, CTAOutputTable& out);
// Kind 31: value 0 and its change from the bar before (0 after a bar without data).
BOOL TACalcDataSeriesChange(const CTABarSeries& bars, CTAOutputTable& out);
// Kinds 1 and 2: value `index` and its change; the change of the first bar with data and of
// the blank - 1 bars after it is no value.
BOOL TACalcDataChange(const CTABarSeries& bars, CTAOutputTable& out, int index, int blank);
// Kinds 5-8 and 12: with start >= 0 the running sum of value 0 from bar `start` (line 0) and
// value 0 (line 1); with start < 0 value 1 (line 0) and value 0 (line 1).
BOOL TACalcDataSumOrPair(const CTABarSeries& bars, CTAOutputTable& out, int start);
// Kind 27: values 0 and 1 and their difference (0 on bar 0).
BOOL TACalcDataSpread(const CTABarSeries& bars, CTAOutputTable& out);
// Kind 9: (value 0 + value 1) x 50, value 0 x 100, value 1 x 100.
BOOL TACalcDataPercent(const CTABarSeries& bars, CTAOutputTable& out);
