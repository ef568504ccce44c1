// Text of prices and values that the quote library delivers as integers with a decimal scale.
#pragma once
#include "platform/mfc/CString.h"

constexpr int kDecimalValueKind = 10;

// value / 10^scale (scale outside 0..9 divides by 1) with precision decimals, at most 4; for a
// kind other than the decimal kind the decimal point is written "*".
void FormatScaledValue(int value, int kind, int scale, int precision, CString* out);
// Drops two trailing zeros, or else one, of a text with more than two decimals; the new length
// when something went, 0 when the text stays, -1 for a text without a decimal point.
int TrimPriceZeros(CString& text);
