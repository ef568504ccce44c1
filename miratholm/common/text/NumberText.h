// Number text: the decimal and suffix rules that every quote cell, tick window and chart axis
// goes through. Stateless; each writes into a caller-owned CString and allocates nothing beyond
// it. The quote-field rules that depend on the symbol live in QuoteValueText.h.
//
// The no-value marker of quote fields is 0x80000000, met here as the double -2147483648.0.
#pragma once

#include "platform/mfc/afx.h"

// The no-value marker of integer quote fields, and as the double of series and callers.
constexpr int kNoValue = static_cast<int>(0x80000000u);
constexpr double kNoValueDouble = -2147483648.0;

// Removes trailing "0"s of a decimal text while more than one character remains, then one
// trailing "."; a text without "." is left as it is. "12.500" -> "12.5", "3.000" -> "3".
void TrimTrailingZeros(CString& text);
// Cuts a decimal text to n decimals, filling with at most four zeros when it has fewer; n <= 0
// cuts at the ".". Left as it is: a text holding "K" or "M" after its first character, or with
// no "." after its first character.
void TruncateDecimals(CString& text, int n);
// Digits after the "." once trailing zeros are removed; 0 without a "." or with the "." first.
int CountDecimals(const CString& number);

// Compact text with a "K" or "M" suffix, thresholds on abs(v), boundaries inclusive:
// >= 1e8 "%.0fM", >= 1e6 "%.2fM" (of v x 1e-6); >= 1e5 "%.0fK", >= 1e4 "%.0fK" for a whole
// number of thousands else "%.1fK" (of v x 0.001); below 1e4 "%.2f" with twoDecimals, else "%.f".
void FormatNumberKM(double v, CString* out, BOOL twoDecimals);
// The number of a compact text: the number before a "K" (x 1000), "M" (x 1e6), "B" (x 1e9) or
// "T" (x 1e12), else the plain number; 0 when nothing parses.
void ParseNumberKM(const CString& text, double* out);

// Axis and scale label text of v. decimals, hi and lo may be NULL (0 decimals; hi and lo taken
// as the no-value marker). The digit count of max(abs(hi), abs(lo)) and ref decide a "M" (7
// digits or more and ref of a million or more) or "K" (5 digits or more and ref of a thousand
// or more) suffix, unless noSuffix; then "%.*f" with decimals, plus one with extraDecimal.
// v = 0 gives "0" whatever the decimals.
void FormatScaleValue(double v, double ref, CString* out, int* decimals, double* hi, double* lo,
                      BOOL extraDecimal, BOOL noSuffix);

// printf into out with no allocation beyond out's own buffer (numeric conversions only).
void AssignFormat(CString* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The text of "%.*f" (decimals below 0 count as 6, as printf takes them) followed by suffix
// when it is not 0, and of "%d": the same texts as printf, written several times faster.
void AssignFixed(CString* out, double v, int decimals, char suffix = 0);
void AssignInt(CString* out, int v);
// The number of a text these functions wrote (what atof gives for it), read without the C
// library's locale and white-space handling; 0 when it holds no number.
double ParseOwnNumber(const char* text, int length);

// A double converted to int toward zero as the processor does it: the no-value marker for NaN
// and for values outside the int range (a plain cast would be undefined there).
int TruncToInt(double v) noexcept;
