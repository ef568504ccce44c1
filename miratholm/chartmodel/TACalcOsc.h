// The price oscillators of family 1000 with kinds 1001-1016 and 1030: relative strength,
// stochastic lines, MACD, AR/BR, deviation from averages, momentum, Williams %R, directional
// movement, share of rising closes, commodity channel index. Conventions as in TACalc.h; every
// function answers FALSE for an empty series.
#pragma once

#include "miratholm/chartmodel/TACalc.h"

// 1001: lines RSI(P0), RSI(P1), marker; hidden smoothed rises P0, P1 and falls P0, P1.
BOOL TACalcRSI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
BOOL TACalcRSIFrom(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                   int from, int to);
// 1002 (K, D), 1003 (RSV, K), 1030 (K, D, J; P1 1 gives 3K - 2D, 2 gives 3D - 2K). P0 the period.
BOOL TACalcKD(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
              int to);
BOOL TACalcRSVK(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
                int to);
BOOL TACalcStochasticJ(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                       int from, int to);
// 1004: DIF, signal, DIF - signal; hidden fast, slow and signal averages.
BOOL TACalcMACD(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
                int to);
// 1005, 1006: the value, 0.0, 0.0.
BOOL TACalcAR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
              int to);
BOOL TACalcBR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
              int to);
// 1007: percentage deviation of the close from its P0-, P1- and P2-bar averages; 1008: the
// difference of the first two.
BOOL TACalcBias(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
                int to);
BOOL TACalcBiasDiff(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                    int from, int to);
// 1009: average(P0) - average(P1), both windows anchored at bar P1 - 1.
BOOL TACalcMAOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// 1010: momentum and its average; 1011: momentum change.
BOOL TACalcMomentum(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                    int from, int to);
BOOL TACalcMomentumChange(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                          int from, int to);
// 1012: %R for P0, P1, P2.
BOOL TACalcWilliamsR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                     int from, int to);
// 1013: +DI, -DI, ADX; hidden ADX, smoothed +DM, -DM and true range.
BOOL TACalcDMI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
BOOL TACalcDMIFrom(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                   int from, int to);
// 1014: +DI - (-DI), +DI, -DI.
BOOL TACalcDMIOsc(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// 1015: share of rising closes over P0 and P1 bars.
BOOL TACalcPSY(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
               int to);
// 1016: CCI for P0, P1, P2.
BOOL TACalcCCI(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved, int from,
               int to);
