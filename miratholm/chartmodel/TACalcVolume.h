// The volume indicators of family 2000 (kinds 2001-2006, 2009-2017) and the indicators over the
// extra values that the chart model copies into each bar (kinds 14-21, 32, 33, 45, 106, 107,
// 214). The cumulative kinds take the first bar they accumulate from instead of parameters.
#pragma once

#include "miratholm/chartmodel/TACalc.h"

BOOL TACalcVolumeMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                    int from, int to);                                                            // 2001
BOOL TACalcOBV(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);           // 2002
BOOL TACalcMoneyFlowVolume(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);  // 2003
BOOL TACalcADLine(const CTABarSeries& bars, CTAOutputTable& out, int start);                     // 2004
BOOL TACalcVR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);            // 2005
BOOL TACalcVolumePerPrice(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);  // 2006
BOOL TACalcPriceVolumeSum(const CTABarSeries& bars, CTAOutputTable& out, int start);             // 2009
BOOL TACalcEMV(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);           // 2010
BOOL TACalcMFI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);           // 2011
BOOL TACalcNVI(const CTABarSeries& bars, CTAOutputTable& out, int start);                        // 2012
BOOL TACalcPVI(const CTABarSeries& bars, CTAOutputTable& out, int start);                        // 2013
BOOL TACalcPVT(const CTABarSeries& bars, CTAOutputTable& out, int start);                        // 2014
BOOL TACalcIntradayIntensity(const CTABarSeries& bars, CTAOutputTable& out, int start);          // 2015
BOOL TACalcVolumeROC(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);     // 2016
BOOL TACalcVolumeOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);     // 2017

// Kind 2007: the extra series' value per bar, no value where it is 0; kind 2008: the running total
// of the differences of the extra series' two values.
BOOL TACalcDataVolume(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);        // 2007
BOOL TACalcDataNetAccum(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);      // 2008
BOOL TACalcExtraValue(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);        // 21, 32, 33
BOOL TACalcExtraNegated(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);      // 214
BOOL TACalcExtraPairDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);     // 45
BOOL TACalcExtraPairRevDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);  // 14, 16
BOOL TACalcExtraShare(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);        // 15
// 17 on value 0, 18 on value 1.
BOOL TACalcExtraChange(const CTABarSeries& bars, CTAOutputTable& out, int valueIndex);
BOOL TACalcExtraSpread(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);       // 19, 20
BOOL TACalcArms(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);              // 106
BOOL TACalcBreadthEMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);        // 107
