/*
 * Converts between OLE dates and calendar parts, and builds the arithmetic, comparison, formatting
 * and parsing of dates and spans on that. Reading goes through PartsFromDate: range check,
 * continuous axis, whole seconds, then the civil date. Writing from parts goes through
 * DateFromParts, which checks each part and gives the sign rule of dates below zero. The status is
 * tested before a value is split, formatted or added, but the ordering operators look at the value
 * alone. ParseDateTime turns text into tokens, collects the parts and ends in DateFromParts like
 * the other setters.
 */
#include "platform/mfc/COleDateTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/mfc/AfxTimeFormat.h"
#include "platform/win32/codepage.h"
#include "platform/win32/wintime.h"

namespace {

constexpr double kMinDate = -657434.0;  // 0100-01-01
constexpr double kMaxDate = 2958465.0;  // 9999-12-31
constexpr long long kSecondsPerDay = 86400;
// The DATE value of 1970-01-01: add it to a Unix day number to get an OLE day number, subtract it
// to go back.
constexpr long long kDaysFrom1899To1970 = 25569;

// OLE dates below zero run backwards in whole days but forwards within the day; the
// continuous value puts them on one axis.
double DoubleFromDate(DATE dt) {
  if (dt >= 0) return dt;
  // For -1.25, ceil gives -1 and the rest is -0.25, so the result is -1 + 0.25 = -0.75.
  double whole = std::ceil(dt);
  return whole - (dt - whole);
}
// The inverse of DoubleFromDate: -0.75 has the floor -1, and -1 + (-1 + 0.75) is -1.25. Whole
// numbers stay as they are.
DATE DateFromDouble(double dbl) {
  if (dbl >= 0) return dbl;
  double whole = std::floor(dbl);
  return whole + (whole - dbl);
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must already be 1 to 12, since it indexes the table unchecked; both callers test it
// first.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the classic civil-date
// algorithms on 400-year eras).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to get the floor.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = (unsigned)(y - era * 400);
  // Day of the March-based year, 0 for March 1. The factor 153 / 5 follows the 31, 30, 31, 30, 31
  // pattern of month lengths.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 2024-03-05, era 5 and day 8770
  // of the era give 730485 + 8770 - 719468 = 19787.
  return era * 146097 + (long long)doe - 719468;
}
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = (unsigned)(z - era * 146097);
  // Takes out the leap days so that dividing by 365 gives the year of the era. The last term keeps
  // day 146096, the final one of an era, in year 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = (long long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = (int)(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March = 0, so 10 and 11 are January and February, which fall in the next
  // calendar year.
  m = (int)(mp < 10 ? mp + 3 : mp - 9);
  y = (int)(yy + (m <= 2));
}

// Month, day, weekday (Sunday) and day of year all count from 1, so struct tm and SYSTEMTIME need
// some of them lowered by one.
struct Parts {
  int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

// NaN is false in both comparisons and would pass without its own test.
bool InRange(DATE dt) { return !(dt > kMaxDate || dt < kMinDate) && !std::isnan(dt); }

bool PartsFromDate(DATE dt, Parts& p) {
  if (!InRange(dt)) return false;
  // Rounds to the nearest second before splitting, so a carry reaches the minute, hour and day
  // together.
  long long secs = (long long)std::floor(DoubleFromDate(dt) * kSecondsPerDay + 0.5);
  // Floor division, so that the rest is never negative. -0.75 is -64800 seconds: the day becomes
  // -1 and the rest 21600, which is 06:00.
  long long days = secs >= 0 ? secs / kSecondsPerDay : -((-secs + kSecondsPerDay - 1) / kSecondsPerDay);
  long long rem = secs - days * kSecondsPerDay;
  long long unixDays = days - kDaysFrom1899To1970;
  CivilFromDays(unixDays, p.year, p.month, p.day);
  p.hour = (int)(rem / 3600);
  p.minute = (int)(rem / 60 % 60);
  p.second = (int)(rem % 60);
  // The remainder may be as low as -6; adding 11 keeps it positive and maps day 0 to 4 + 1 = 5,
  // Thursday.
  p.dayOfWeek = (int)(((unixDays % 7) + 11) % 7) + 1;  // 1970-01-01 was a Thursday
  p.dayOfYear = (int)(unixDays - DaysFromCivil(p.year, 1, 1)) + 1;
  return true;
}

// Use out only after a true result: the last range test comes after it has been written.
bool DateFromParts(int y, int mo, int d, int h, int mi, int s, DATE& out) {
  if (y < 100 || y > 9999 || mo < 1 || mo > 12) return false;
  if (d < 1 || d > DaysInMonth(y, mo)) return false;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  long long days = DaysFromCivil(y, (unsigned)mo, (unsigned)d) + kDaysFrom1899To1970;
  double fraction = (double)(h * 3600 + mi * 60 + s) / (double)kSecondsPerDay;
  // Below day zero the time is subtracted: 1899-12-29 06:00 is day -1 with 0.25, stored as -1.25.
  out = days >= 0 ? (double)days + fraction : (double)days - fraction;
  // Good parts can still lie past the limit: 9999-12-31 12:00 gives 2958465.5 and is refused.
  return InRange(out);
}

// Clearing the whole struct first also sets tm_isdst and any platform fields to zero.
void TmFromParts(const Parts& p, struct tm& t) {
  t = {};
  t.tm_year = p.year - 1900;
  t.tm_mon = p.month - 1;
  t.tm_mday = p.day;
  t.tm_hour = p.hour;
  t.tm_min = p.minute;
  t.tm_sec = p.second;
  t.tm_wday = p.dayOfWeek - 1;
  t.tm_yday = p.dayOfYear - 1;
}

}  // namespace

// ---- COleDateTimeSpan -----------------------------------------------------------------------

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
  // The parts are not range-checked: 36 hours simply make 1.5 days, and negative parts count
  // backwards.
  m_span = (double)lDays + ((double)nHours + ((double)nMins + (double)nSecs / 60.0) / 60.0) / 24.0;
  m_status = valid;
}

namespace {
// Rounding makes up for fractions of a day that a double cannot hold exactly; plain truncation
// could lose a second.
long long SpanSeconds(double span) { return (long long)std::llround(span * (double)kSecondsPerDay); }
}  // namespace

// Division and remainder truncate towards zero, so -1.5 days (-129600 seconds) reads as -1 day and
// -12 hours.
LONG COleDateTimeSpan::GetDays() const noexcept { return (LONG)(SpanSeconds(m_span) / kSecondsPerDay); }
LONG COleDateTimeSpan::GetHours() const noexcept { return (LONG)(SpanSeconds(m_span) % kSecondsPerDay / 3600); }
LONG COleDateTimeSpan::GetMinutes() const noexcept { return (LONG)(SpanSeconds(m_span) % 3600 / 60); }
LONG COleDateTimeSpan::GetSeconds() const noexcept { return (LONG)(SpanSeconds(m_span) % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& dateSpan) const noexcept {
  COleDateTimeSpan r(m_span + dateSpan.m_span);
  // Invalid wins over null here, whereas adding a span to a COleDateTime tests null first.
  if (m_status != valid || dateSpan.m_status != valid)
    r.m_status = (m_status == invalid || dateSpan.m_status == invalid) ? invalid : null;
  return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& dateSpan) const noexcept {
  // The negated span keeps its status, so operator+ can settle the status for subtraction too.
  return *this + (-dateSpan);
}

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const {
  CString out;
  if (m_status != valid || pFormat == nullptr) return out;
  char buf[32];
  for (const char* p = pFormat; *p != '\0';) {
    if (*p != '%') {
      // Copies both bytes of a double-byte character at once, so the second is never tested as a
      // percent sign. The look at p[1] keeps a lone lead byte from stepping over the terminator.
      if (IsDBCSLeadByte((BYTE)*p) && p[1] != '\0') out.AppendChar(*p++);
      out.AppendChar(*p++);
      continue;
    }
    ++p;
    int n = 0;
    switch (*p) {
      case '%': out.AppendChar('%'); break;
      case 'D': n = std::snprintf(buf, sizeof(buf), "%d", (int)GetDays()); break;
      case 'H': n = std::snprintf(buf, sizeof(buf), "%02d", (int)GetHours()); break;
      case 'M': n = std::snprintf(buf, sizeof(buf), "%02d", (int)GetMinutes()); break;
      case 'S': n = std::snprintf(buf, sizeof(buf), "%02d", (int)GetSeconds()); break;
      // A percent sign at the very end must return here, because the ++p below would pass the
      // terminator.
      case '\0': return out;
      default: break;
    }
    // n stays 0 for %% and for unknown codes, so the latter vanish from the output.
    if (n > 0) out.Append(buf, n);
    ++p;
  }
  return out;
}

// ---- COleDateTime ---------------------------------------------------------------------------

COleDateTime PASCAL COleDateTime::GetCurrentTime() { return COleDateTime(std::time(nullptr)); }

COleDateTime& COleDateTime::operator=(DATE dtSrc) noexcept {
  // An out-of-range value is kept and only the status shows it, unlike SetDateTime, which resets
  // the date to 0.
  m_dt = dtSrc;
  m_status = InRange(dtSrc) ? valid : invalid;
  return *this;
}

COleDateTime& COleDateTime::operator=(time_t timeSrc) {
  struct tm t;
  // The Windows run-time library has no local time before 1970; such values are invalid.
  if (timeSrc < 0 || localtime_r(&timeSrc, &t) == nullptr) {
    m_dt = 0;
    m_status = invalid;
    return *this;
  }
  SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) noexcept {
  // SetDateTime takes no milliseconds, so they are dropped, and wDayOfWeek is ignored.
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft) {
  FILETIME local;
  SYSTEMTIME st;
  // The shift to local time has to come before the split into parts; failure of either step makes
  // the date invalid.
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) {
    m_dt = 0;
    m_status = invalid;
    return *this;
  }
  return *this = st;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
  DATE dt;
  if (DateFromParts(nYear, nMonth, nDay, nHour, nMin, nSec, dt)) {
    m_dt = dt;
    m_status = valid;
    return 0;
  }
  // A failed call does not keep the previous date.
  m_dt = 0;
  m_status = invalid;
  return 1;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept {
  Parts p;
  // On FALSE the caller's struct is left untouched.
  if (m_status != valid || !PartsFromDate(m_dt, p)) return FALSE;
  st.wYear = (WORD)p.year;
  st.wMonth = (WORD)p.month;
  // SYSTEMTIME counts Sunday as 0, Parts as 1.
  st.wDayOfWeek = (WORD)(p.dayOfWeek - 1);
  st.wDay = (WORD)p.day;
  st.wHour = (WORD)p.hour;
  st.wMinute = (WORD)p.minute;
  st.wSecond = (WORD)p.second;
  st.wMilliseconds = 0;
  return TRUE;
}

// Each getter splits m_dt afresh, so no cached part can go stale when the public m_dt is changed
// directly.
#define AFX_OLE_PART_(name, field)                               \
  int COleDateTime::name() const noexcept {                       \
    Parts p;                                                      \
    if (m_status != valid || !PartsFromDate(m_dt, p)) return AFX_OLE_DATETIME_ERROR; \
    return p.field;                                               \
  }
AFX_OLE_PART_(GetYear, year)
AFX_OLE_PART_(GetMonth, month)
AFX_OLE_PART_(GetDay, day)
AFX_OLE_PART_(GetHour, hour)
AFX_OLE_PART_(GetMinute, minute)
AFX_OLE_PART_(GetSecond, second)
AFX_OLE_PART_(GetDayOfWeek, dayOfWeek)
AFX_OLE_PART_(GetDayOfYear, dayOfYear)
#undef AFX_OLE_PART_

bool COleDateTime::operator==(const COleDateTime& date) const noexcept {
  // Compares the doubles exactly, so two dates that show the same second may still differ.
  return m_status == date.m_status && m_dt == date.m_dt;
}
bool COleDateTime::operator<(const COleDateTime& date) const noexcept {
  // The raw values would order times within a day before 1899-12-30 backwards: -1.75 (18:00) is
  // later than -1.25 (06:00), and becomes -0.25 against -0.75. The status is not consulted.
  return DoubleFromDate(m_dt) < DoubleFromDate(date.m_dt);
}
bool COleDateTime::operator>(const COleDateTime& date) const noexcept {
  return DoubleFromDate(m_dt) > DoubleFromDate(date.m_dt);
}
bool COleDateTime::operator<=(const COleDateTime& date) const noexcept {
  return DoubleFromDate(m_dt) <= DoubleFromDate(date.m_dt);
}
bool COleDateTime::operator>=(const COleDateTime& date) const noexcept {
  return DoubleFromDate(m_dt) >= DoubleFromDate(date.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const noexcept {
  COleDateTime r;
  // Null is tested first, so null combined with invalid gives null.
  if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null) {
    r.m_dt = 0;
    r.m_status = null;
    return r;
  }
  if (m_status != valid || dateSpan.GetStatus() != COleDateTimeSpan::valid) {
    r.m_dt = 0;
    r.m_status = invalid;
    return r;
  }
  // The assignment goes through operator=(DATE), which marks a result outside the range invalid.
  // For 0.25 minus one day the axis value -0.75 turns back into -1.25.
  r = DateFromDouble(DoubleFromDate(m_dt) + dateSpan.m_span);
  return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const noexcept {
  return *this + (-dateSpan);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const noexcept {
  COleDateTimeSpan r;
  if (m_status == null || date.m_status == null) {
    r.SetStatus(COleDateTimeSpan::null);
    return r;
  }
  if (m_status != valid || date.m_status != valid) {
    r.SetStatus(COleDateTimeSpan::invalid);
    return r;
  }
  // r was built valid with a zero span, so only the value is missing; 2.0 minus -1.25 is 2 + 0.75
  // = 2.75.
  r.m_span = DoubleFromDate(m_dt) - DoubleFromDate(date.m_dt);
  return r;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const {
  if (m_status == null) return CString();
  Parts p;
  if (m_status != valid || !PartsFromDate(m_dt, p)) return CString("Invalid DateTime");
  struct tm t;
  TmFromParts(p, t);
  return AfxFormatTime(lpszFormat, t, nullptr);  // an OLE date has no time zone
}

CString COleDateTime::Format(UINT nFormatID) const {
  CString fmt;
  // The resource text serves as the format; if it cannot be loaded the result is empty.
  if (!fmt.LoadString(nFormatID)) return CString();
  return Format((LPCTSTR)fmt);
}

// ---- ParseDateTime --------------------------------------------------------------------------

namespace {

// Slash, hyphen and dot all become Sep, so a date may mix them.
struct Token {
  enum Kind { Number, Sep, Colon, Am, Pm } kind;
  int value;   // Number: the value
  int digits;  // Number: how many digits were written
};

// Ignores case and moves p only on a match, so the caller can try one word after another from the
// same place.
bool MatchWord(const char*& p, const char* word) {
  size_t n = std::strlen(word);
  // An empty word would match anywhere without moving p.
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == '\0' || std::tolower((unsigned char)p[i]) != std::tolower((unsigned char)word[i])) return false;
  }
  // A word must not run on into letters ("Apr" is not "A").
  if (std::isalpha((unsigned char)p[n])) return false;
  p += n;
  return true;
}

bool Tokenise(const char* p, Token* tokens, int& count, int maxTokens) {
  const char* am = ACP("上午");
  const char* pm = ACP("下午");
  count = 0;
  while (*p != '\0') {
    if (count == maxTokens) return false;
    unsigned char c = (unsigned char)*p;
    if (c == ' ' || c == '\t' || c == ',') {
      ++p;
      continue;
    }
    Token& t = tokens[count];
    if (std::isdigit(c)) {
      long long v = 0;
      int digits = 0;
      while (std::isdigit((unsigned char)*p)) {
        // Only the first nine digits are added up, so v cannot overflow; longer runs are still
        // counted and refused below.
        if (digits < 9) v = v * 10 + (*p - '0');
        ++digits;
        ++p;
      }
      if (digits > 4) return false;
      t = {Token::Number, (int)v, digits};
    } else if (c == '/' || c == '-' || c == '.') {
      t = {Token::Sep, 0, 0};
      ++p;
    } else if (c == ':') {
      t = {Token::Colon, 0, 0};
      ++p;
    } else if (MatchWord(p, "AM") || MatchWord(p, "A") || MatchWord(p, am)) {
      t = {Token::Am, 0, 0};
    } else if (MatchWord(p, "PM") || MatchWord(p, "P") || MatchWord(p, pm)) {
      t = {Token::Pm, 0, 0};
    } else {
      return false;
    }
    ++count;
  }
  return true;
}

// Goes by the digits written, not the value: "24" is 2024, but "0024" stays 24 and is then refused
// by ValidDay.
int ExpandYear(const Token& t) {
  if (t.digits > 2) return t.value;
  return t.value < 30 ? 2000 + t.value : 1900 + t.value;
}

// The month test must precede DaysInMonth, which relies on it.
bool ValidDay(int y, int m, int d) {
  return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// The date of two or three numbers, in the orders the locale-tolerant reader tries.
bool ReadDate(const Token* n, int count, int& y, int& m, int& d) {
  if (count == 3) {
    // More than two digits, or a value over 31, can only be a year. If both ends look like years,
    // no order is tried.
    const bool firstIsYear = n[0].digits > 2 || n[0].value > 31;
    const bool lastIsYear = n[2].digits > 2 || n[2].value > 31;
    // "24/3/5" has no clear year and is read year first. "25/12/2024" skips this, fails as month
    // 25, and succeeds as day 25 of month 12.
    if (!lastIsYear) {  // year, month, day
      y = ExpandYear(n[0]);
      m = n[1].value;
      d = n[2].value;
      if (ValidDay(y, m, d)) return true;
    }
    if (!firstIsYear) {  // month, day, year; then day, month, year
      y = ExpandYear(n[2]);
      m = n[0].value;
      d = n[1].value;
      if (ValidDay(y, m, d)) return true;
      m = n[1].value;
      d = n[0].value;
      if (ValidDay(y, m, d)) return true;
    }
    return false;
  }
  if (count == 2) {
    std::time_t now = std::time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    if (n[0].digits > 2 || n[0].value > 31) {  // year and month: the first of the month
      y = ExpandYear(n[0]);
      m = n[1].value;
      d = 1;
      return ValidDay(y, m, d);
    }
    // The year comes from the local clock, so "2/29" is accepted only in a leap year.
    y = t.tm_year + 1900;  // month and day of this year
    m = n[0].value;
    d = n[1].value;
    return ValidDay(y, m, d);
  }
  return false;
}

}  // namespace

BOOL COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid) {
  (void)lcid;
  // A full date, a full time and AM/PM take 5 + 5 + 1 = 11 tokens.
  Token tokens[16];
  int count = 0;
  bool haveDate = false, haveTime = false;
  // Starts at day zero, so a text with only a time yields a pure fraction of a day.
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  int meridiem = 0;  // 1 AM, 2 PM

  auto fail = [this]() {
    m_dt = 0;
    m_status = invalid;
    return FALSE;
  };
  if (lpszDate == nullptr || !Tokenise(lpszDate, tokens, count, 16) || count == 0) return fail();

  int i = 0;
  while (i < count) {
    const Token& t = tokens[i];
    if (t.kind == Token::Am || t.kind == Token::Pm) {
      // AM/PM may come before or after the time but only once; it is applied after the loop, when
      // the hour is known.
      if (meridiem != 0) return fail();
      meridiem = t.kind == Token::Am ? 1 : 2;
      ++i;
      continue;
    }
    // Also catches a separator left over at the end of a run, as in "2024/03/".
    if (t.kind != Token::Number) return fail();
    // A run of numbers joined by one kind of separator.
    Token numbers[3];
    int n = 0;
    Token::Kind joiner = Token::Number;
    numbers[n++] = t;
    int j = i + 1;
    while (j + 1 < count && (tokens[j].kind == Token::Sep || tokens[j].kind == Token::Colon) &&
           tokens[j + 1].kind == Token::Number) {
      if (joiner == Token::Number) joiner = tokens[j].kind;
      // Refuses mixed joiners and a fourth number; the test on n also keeps numbers within its
      // three entries.
      if (tokens[j].kind != joiner || n == 3) return fail();
      numbers[n++] = tokens[j + 1];
      j += 2;
    }
    if (joiner == Token::Colon) {
      if (haveTime || n < 2) return fail();
      // Ranges are not checked here; DateFromParts refuses an hour such as 25 at the end.
      h = numbers[0].value;
      mi = numbers[1].value;
      s = n == 3 ? numbers[2].value : 0;
      haveTime = true;
    } else if (joiner == Token::Sep) {
      if (haveDate || !ReadDate(numbers, n, y, mo, d)) return fail();
      haveDate = true;
    } else {
      // A lone number is an hour only when AM/PM follows it ("3 PM").
      if (haveTime || j >= count || (tokens[j].kind != Token::Am && tokens[j].kind != Token::Pm)) return fail();
      // The AM/PM token is only looked at, not consumed; the next pass of the loop stores it.
      h = numbers[0].value;
      haveTime = true;
    }
    i = j;
  }
  if (meridiem != 0) {
    // With AM/PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (!haveTime || h < 1 || h > 12) return fail();
    if (meridiem == 1 && h == 12) h = 0;
    if (meridiem == 2 && h != 12) h += 12;
  }
  // The flags act after the whole text was read, so unreadable text fails even in the part to be
  // dropped. Both flags together leave day zero at midnight.
  if ((dwFlags & VAR_DATEVALUEONLY) != 0) h = mi = s = 0;
  if ((dwFlags & VAR_TIMEVALUEONLY) != 0) {
    y = 1899;
    mo = 12;
    d = 30;
  }
  DATE dt;
  if (!DateFromParts(y, mo, d, h, mi, s, dt)) return fail();
  m_dt = dt;
  m_status = valid;
  return TRUE;
}
