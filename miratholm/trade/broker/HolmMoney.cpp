/*
 * Converts amounts between decimal text and integer hundredths, and works out a rate from two such
 * integers without floating point. Text comes in through ParseCents, or through CentsOf where bad
 * text may count as 0. Text goes out through Format, which splits whole dollars from the fraction
 * and lets Grouped set the commas. No state is kept between calls.
 */
#include "miratholm/trade/broker/HolmMoney.h"

#include <cstdlib>
#include <limits>

namespace holm {

BOOL ParseCents(LPCSTR text, int64_t* pCents) {
  if (pCents != nullptr) *pCents = 0;
  if (text == nullptr) return FALSE;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 1000;
  int64_t whole = 0;
  int digits = 0;
  for (; (*p >= '0' && *p <= '9') || *p == ','; ++p) {
    if (*p == ',') continue;
    if (whole > kMax) return FALSE;
    whole = whole * 10 + (*p - '0');
    ++digits;
  }
  int64_t thousandths = 0;
  int places = 0;
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p, ++digits) {
      if (places < 3) thousandths = thousandths * 10 + (*p - '0');
      ++places;
    }
  }
  while (*p == ' ') ++p;
  // Digits of the fraction count too, so ".5" gives 50, while a lone sign or point fails.
  if (*p != '\0' || digits == 0) return FALSE;
  for (; places < 3; ++places) thousandths *= 10;
  // "0.125" has thousandths 125, and (125 + 5) / 10 gives 13 cents.
  int64_t cents = whole * 100 + (thousandths + 5) / 10;
  if (pCents != nullptr) *pCents = negative ? -cents : cents;
  return TRUE;
}

int64_t CentsOf(LPCSTR text) {
  int64_t c = 0;
  return ParseCents(text, &c) ? c : 0;
}

namespace {

CString Grouped(uint64_t whole) {
  CString digits;
  digits.Format("%llu", static_cast<unsigned long long>(whole));
  CString out;
  const int n = digits.GetLength();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

CString Format(int64_t cents, bool fixedTwo) {
  const bool negative = cents < 0;
  // Adding 1 before the negation keeps the smallest int64_t from overflowing.
  const uint64_t abs = negative ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
  CString out = (negative ? "-" : "") + Grouped(abs / 100);
  const unsigned frac = static_cast<unsigned>(abs % 100);
  CString tail;
  if (fixedTwo) tail.Format(".%02u", frac);
  else if (frac % 10 != 0) tail.Format(".%02u", frac);
  else if (frac != 0) tail.Format(".%u", frac / 10);
  return out + tail;
}

}  // namespace

CString FormatCents(int64_t cents) { return Format(cents, false); }
CString FormatCents2(int64_t cents) { return Format(cents, true); }

BOOL RateOfReturn(int64_t gains, int64_t cost, int64_t* pRate) {
  if (pRate != nullptr) *pRate = 0;
  if (cost == 0) return FALSE;
  // hundredths of a percent: gains * 10000 / -cost, rounded half away from zero.
  const __int128 num = static_cast<__int128>(gains) * 10000 * 2;
  const __int128 den = -static_cast<__int128>(cost);
  // The doubled quotient is cut toward zero, then halved: gains 2 and cost -3 give 40000 / 3 =
  // 13333, and 13334 / 2 = 6667, or 66.67%.
  __int128 q = num / den;
  q = q >= 0 ? (q + 1) / 2 : (q - 1) / 2;
  if (pRate != nullptr) *pRate = static_cast<int64_t>(q);
  return TRUE;
}

}  // namespace holm
