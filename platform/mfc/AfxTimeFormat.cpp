/*
 * Expands a strftime-style format into a CString, with day and month names from fixed English
 * tables whatever the locale. AfxFormatTime copies plain text and hands each % code to Code, which
 * appends to the shared Out and calls itself for the date and time halves of %c. The # flag drops
 * the zero padding of single-number codes and picks the long date for %c and %x.
 */
#include "platform/mfc/AfxTimeFormat.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/codepage.h"

namespace {

const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

struct Out {
  CString s;
  void Text(const char* p) { s.Append(p, (int)std::strlen(p)); }
  void Char(char c) { s.AppendChar(c); }
  // A number of at least `width` digits, or without padding when `noPad`.
  void Num(int value, int width, bool noPad) {
    // The longest int takes 11 characters and the widths asked for here stop at 4, so n never
    // exceeds what buf holds.
    char buf[16];
    int n = noPad ? std::snprintf(buf, sizeof(buf), "%d", value) : std::snprintf(buf, sizeof(buf), "%0*d", width, value);
    s.Append(buf, n);
  }
};

// Keeps a table index in range when the tm field is not: a tm_mon of 12 reads as December.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Week of the year, the first week starting on the first `firstDay` (0 Sunday, 1 Monday).
int WeekOfYear(const struct tm& t, int firstDay) {
  // Days since the last firstDay. Days ahead of the year's first one fall in week 0: a Monday
  // January 1 gives (0 + 7 - 1) / 7 = 0 for Sunday weeks and (0 + 7 - 0) / 7 = 1 for Monday weeks.
  int wday = (t.tm_wday - firstDay + 7) % 7;
  return (t.tm_yday + 7 - wday) / 7;
}

void LongDate(Out& o, const struct tm& t) {
  o.Text(kDayLong[Clamp(t.tm_wday, 0, 6)]);
  o.Text(", ");
  o.Text(kMonLong[Clamp(t.tm_mon, 0, 11)]);
  o.Text(" ");
  o.Num(t.tm_mday, 2, true);
  o.Text(", ");
  o.Num(t.tm_year + 1900, 4, true);
}

void Code(Out& o, char c, bool alt, const struct tm& t, LPCSTR zoneName) {
  switch (c) {
    case 'a': o.Text(kDayShort[Clamp(t.tm_wday, 0, 6)]); break;
    case 'A': o.Text(kDayLong[Clamp(t.tm_wday, 0, 6)]); break;
    case 'b': o.Text(kMonShort[Clamp(t.tm_mon, 0, 11)]); break;
    case 'B': o.Text(kMonLong[Clamp(t.tm_mon, 0, 11)]); break;
    case 'c':
      if (alt) {
        LongDate(o, t);
        o.Text(" ");
      } else {
        Code(o, 'x', false, t, zoneName);
        o.Text(" ");
      }
      Code(o, 'X', false, t, zoneName);
      break;
    case 'x':
      if (alt) {
        LongDate(o, t);
      } else {
        o.Num(t.tm_mon + 1, 2, false);
        o.Text("/");
        o.Num(t.tm_mday, 2, false);
        o.Text("/");
        o.Num((t.tm_year + 1900) % 100, 2, false);
      }
      break;
    case 'X':
      o.Num(t.tm_hour, 2, false);
      o.Text(":");
      o.Num(t.tm_min, 2, false);
      o.Text(":");
      o.Num(t.tm_sec, 2, false);
      break;
    case 'd': o.Num(t.tm_mday, 2, alt); break;
    case 'H': o.Num(t.tm_hour, 2, alt); break;
    // Hours 0 and 12 both print as 12; 13 prints as 01.
    case 'I': o.Num(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, 2, alt); break;
    case 'j': o.Num(t.tm_yday + 1, 3, alt); break;
    case 'm': o.Num(t.tm_mon + 1, 2, alt); break;
    case 'M': o.Num(t.tm_min, 2, alt); break;
    case 'p': o.Text(t.tm_hour < 12 ? "AM" : "PM"); break;
    case 'S': o.Num(t.tm_sec, 2, alt); break;
    case 'U': o.Num(WeekOfYear(t, 0), 2, alt); break;
    case 'w': o.Num(t.tm_wday, 1, alt); break;
    case 'W': o.Num(WeekOfYear(t, 1), 2, alt); break;
    case 'y': o.Num((t.tm_year + 1900) % 100, 2, alt); break;
    case 'Y': o.Num(t.tm_year + 1900, 4, alt); break;
    case 'z':
    case 'Z':
      if (zoneName != nullptr) o.Text(zoneName);
      break;
    case '%': o.Char('%'); break;
    default: break;  // the run-time library writes nothing for a code it does not know
  }
}

}  // namespace

CString AfxFormatTime(LPCTSTR lpszFormat, const struct tm& t, LPCSTR zoneName) {
  if (lpszFormat == nullptr) return CString();
  Out o;
  o.s.Preallocate(32);
  for (const char* p = lpszFormat; *p != '\0';) {
    if (*p != '%') {
      // A lead byte takes its trail byte along, so the second byte is never looked at as a
      // character of its own. One right before the terminator is copied alone, which keeps p
      // inside the string.
      if (IsDBCSLeadByte((BYTE)*p) && p[1] != '\0') o.Char(*p++);
      o.Char(*p++);
      continue;
    }
    ++p;
    bool alt = false;
    if (*p == '#') {
      alt = true;
      ++p;
    }
    // A format ending in % or %# stops here; reading a code would move p past the terminator.
    if (*p == '\0') break;
    Code(o, *p++, alt, t, zoneName);
  }
  return o.s;
}
