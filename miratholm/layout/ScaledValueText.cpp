/*
 * Turns scaled integers into price text and shortens such text in place.
 */
#include "miratholm/layout/ScaledValueText.h"

#include <algorithm>

void FormatScaledValue(int value, int kind, int scale, int precision, CString* out) {
  if (out == nullptr) return;
  long long divisor = 1;
  if (scale >= 0 && scale <= 9)
    for (int i = 0; i < scale; ++i) divisor *= 10;
  // A precision of 6 becomes 4, so 12345 at scale 2 gives "123.4500"; a negative one becomes 0.
  const int decimals = std::clamp(precision, 0, 4);
  out->Format("%.*f", decimals, static_cast<double>(value) / static_cast<double>(divisor));
  if (kind != kDecimalValueKind) {
    const int dot = out->Find('.');
    if (dot >= 0) out->SetAt(dot, '*');
  }
}

int TrimPriceZeros(CString& text) {
  const int dot = text.Find('.');
  if (dot < 0) return -1;
  const int length = text.GetLength();
  if (length - dot - 1 <= 2) return 0;
  // Only one cut is made per call: "1.2000" loses two zeros and returns 4, "1.230" loses one.
  if (text.Right(2) == "00") {
    text = text.Left(length - 2);
    return text.GetLength();
  }
  if (text.Right(1) == "0") {
    text = text.Left(length - 1);
    return text.GetLength();
  }
  return 0;
}
