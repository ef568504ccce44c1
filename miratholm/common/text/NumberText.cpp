#include "miratholm/common/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void AssignFormat(CString* out, const char* format, ...) {
  char buf[128];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(buf, sizeof(buf), format, args);
  va_end(args);
  if (n < 0) {
    out->Empty();
    return;
  }
  if (n < static_cast<int>(sizeof(buf))) {
    out->SetString(buf, n);
    return;
  }
  // Wide numbers (a huge "%.f" or a long precision) go straight into the string's own buffer.
  char* p = out->GetBuffer(n);
  va_start(args, format);
  vsnprintf(p, static_cast<size_t>(n) + 1, format, args);
  va_end(args);
  out->ReleaseBuffer(n);
}

void AssignFixed(CString* out, double v, int decimals, char suffix) {
  if (decimals < 0) decimals = 6;
  if (decimals > 60) {  // far beyond any label: let printf do it
    AssignFormat(out, "%.*f", decimals, v);
    if (suffix) *out += suffix;
    return;
  }
  char buf[400];  // the integer digits of the largest double (309) and the decimals
  auto r = std::to_chars(buf, buf + sizeof(buf) - 1, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    AssignFormat(out, "%.*f", decimals, v);
    if (suffix) *out += suffix;
    return;
  }
  if (suffix) *r.ptr++ = suffix;
  out->SetString(buf, static_cast<int>(r.ptr - buf));
}

void AssignInt(CString* out, int v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof(buf), v);
  out->SetString(buf, static_cast<int>(r.ptr - buf));
}

double ParseOwnNumber(const char* text, int length) {
  double v = 0;
  const char* end = text + length;
  const char* p = text;
  if (p < end && *p == '+') ++p;
  auto r = std::from_chars(p, end, v, std::chars_format::general);
  // Anything else than a whole plain number (blanks, hexadecimal, trailing text) is not a
  // text of ours: the C library decides, as it always did.
  if (r.ec != std::errc() || r.ptr != end) return atof(text);
  return v;
}

int TruncToInt(double v) noexcept {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return kNoValue;
  return static_cast<int>(v);
}

void TrimTrailingZeros(CString& text) {
  if (text.Find('.') < 0) return;
  const char* p = text.GetString();
  int len = text.GetLength();
  while (len > 1 && p[len - 1] == '0') --len;
  if (len > 0 && p[len - 1] == '.') --len;
  if (len != text.GetLength()) text.Delete(len, text.GetLength() - len);
}

void TruncateDecimals(CString& text, int n) {
  if (text.Find('K', 1) > 0 || text.Find('M', 1) > 0) return;
  const int dot = text.Find('.', 1);
  if (dot <= 0) return;
  if (n <= 0) {
    text.Delete(dot, text.GetLength() - dot);
    return;
  }
  const int have = text.GetLength() - dot - 1;
  if (have >= n) {
    text.Delete(dot + 1 + n, have - n);
    return;
  }
  int fill = n - have;
  if (fill > 4) fill = 4;
  for (int i = 0; i < fill; ++i) text += '0';
}

int CountDecimals(const CString& number) {
  const int dot = number.Find('.');
  if (dot <= 0) return 0;
  const char* p = number.GetString();
  int len = number.GetLength();
  while (len > dot + 1 && p[len - 1] == '0') --len;
  return len - dot - 1;
}

void FormatNumberKM(double v, CString* out, BOOL twoDecimals) {
  if (!out) return;
  const double a = std::fabs(v);
  if (a >= 1e8) AssignFixed(out, v * 1e-6, 0, 'M');
  else if (a >= 1e6) AssignFixed(out, v * 1e-6, 2, 'M');
  else if (a >= 1e5) AssignFixed(out, v * 0.001, 0, 'K');
  else if (a >= 1e4) AssignFixed(out, v * 0.001, v == std::trunc(v * 0.001) * 1000 ? 0 : 1, 'K');
  else AssignFixed(out, v, twoDecimals ? 2 : 0);
}

void ParseNumberKM(const CString& text, double* out) {
  if (!out) return;
  const char* p = text.GetString();
  const int len = text.GetLength();
  int pos = -1;
  double scale = 1;
  for (int i = 0; i < len; ++i) {
    switch (p[i]) {
      case 'K': scale = 1e3; break;
      case 'M': scale = 1e6; break;
      case 'B': scale = 1e9; break;
      case 'T': scale = 1e12; break;
      default: continue;
    }
    pos = i;
    break;
  }
  if (pos < 0) {
    *out = ParseOwnNumber(p, len);
    return;
  }
  // Only the number before the suffix is converted: copy it out rather than let the C library
  // read on (a "B" could otherwise pass for a hexadecimal digit).
  char buf[64];
  const int n = pos < static_cast<int>(sizeof(buf)) ? pos : static_cast<int>(sizeof(buf)) - 1;
  memcpy(buf, p, static_cast<size_t>(n));
  buf[n] = '\0';
  *out = ParseOwnNumber(buf, n) * scale;
}

void FormatScaleValue(double v, double ref, CString* out, int* decimals, double* hi, double* lo,
                      BOOL extraDecimal, BOOL noSuffix) {
  if (!out) return;
  if (v == 0) {
    *out = "0";  // also for -0.0, which "%.0f" would print as "-0"
    return;
  }
  const int dec = decimals ? *decimals : 0;
  const double h = hi ? *hi : kNoValueDouble;
  const double l = lo ? *lo : kNoValueDouble;
  const double m = std::fmax(std::fabs(h), std::fabs(l));
  // The digit count is the length of the integer text of m, as the label would print it.
  char digitsBuf[400];
  auto printed = std::to_chars(digitsBuf, digitsBuf + sizeof(digitsBuf), m, std::chars_format::fixed, 0);
  const int digits = printed.ec == std::errc() ? static_cast<int>(printed.ptr - digitsBuf) : 3;  // "nan"
  const char* suffix = "";
  if (!noSuffix) {
    if (digits >= 7 && std::trunc(ref * 1e-6) > 0) {
      v *= 1e-6;
      suffix = "M";
    } else if (digits >= 5 && std::trunc(ref * 0.001) > 0) {
      v *= 0.001;
      suffix = "K";
    }
  }
  AssignFixed(out, v, extraDecimal ? dec + 1 : dec, *suffix);
}
