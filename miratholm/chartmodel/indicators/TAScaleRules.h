// The integer label rules of the indicator value axes: a "nice" step from a table of 88 steps,
// label values from it, bounds widened to whole steps or made symmetric about zero, and the
// fixed label sets of bounded indicators. Heights are the area's (bottom - top); rowHeight is
// the height of a digit in the axis font.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

// The step for `labels` labels over min..max: the first table step above the plain ratio,
// then larger steps until labels - 1 of them from the step below min reach past max.
int TANiceStep(int labels, int max, int min);
// min / step, one less when min is negative or a multiple of step.
int TAStepBase(int min, int step);
// count = height / (rowHeight + 2) + 2 labels over min..max, each a multiple of the step.
std::vector<int> TALabelValues(int max, int min, int height, int rowHeight);
// The bounds become the first and last of those labels.
void TAWidenToSteps(int* max, int* min, int height, int rowHeight);
void TAWidenToStepsDouble(double* max, double* min, int height, int rowHeight);
// Bounds symmetric about zero on whole steps covering the larger of |max| and |min|.
void TASymmetricSteps(int* max, int* min, int height, int rowHeight);
// 0, step, 2 step ...: 21 labels of 5 when they fit, else 11 of 10, 6 of 20, 5 of 25, 3 of 50,
// 2 of 100.
std::vector<int> TAFixedLabels(int height, int rowHeight);

// The round step of the decimal axes (the price axis and the indicators' value axes) for a raw
// step raw > 0: the least of 1, 2 and 5 times a power of ten above raw (a power of ten itself when
// raw is one); with wholeUnits a step under one becomes 1 of the next power of ten.
double TARoundStep(double raw, bool wholeUnits);
// Every multiple inside lo..hi, lowest first, of the least round step not below
// (hi - lo) / (labels - 1), so at most `labels` of them; when that leaves fewer than three of
// three or more asked, the next smaller round step. The step goes to *step when given.
std::vector<double> TARoundLabels(double lo, double hi, int labels, double* step = nullptr);

// The logarithmic split axis: 1.0 at mid height, values above it up to e^lmax at the top and
// below it down to e^lmin at the bottom (lmin < 0). A value not above 0 maps to the bottom.
int TAValueToYLogSplit(double value, const RECT& r, double lmax, double lmin);
