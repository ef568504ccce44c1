/*
 * Converts seconds since 1970 to calendar parts and text and back, and formats spans. Building
 * from parts goes through mktime in the process's time zone, and a SYSTEMTIME or FILETIME is first
 * reduced to such parts. Reading goes the other way through GetLocalTm or GetGmtTm, which return
 * null for a value out of range, so callers here test the result before they use the parts. Spans
 * are formatted here by hand, while times are passed to AfxFormatTime.
 */
#include "platform/mfc/CTime.h"

#include <cstdio>
#include <ctime>

#include "platform/mfc/AfxTimeFormat.h"
#include "platform/win32/codepage.h"
#include "platform/win32/wintime.h"

namespace {

// The range of the Windows run-time library's 64-bit time functions.
constexpr time_t kMaxTime = 32535215999;  // 3000-12-31 23:59:59 UTC

// Also rejects -1, which is both the invalid value and what mktime returns on failure.
bool Representable(time_t t) { return t >= 0 && t <= kMaxTime; }

}  // namespace

// ---- CTimeSpan ------------------------------------------------------------------------------

CString CTimeSpan::Format(LPCTSTR pFormat) const {
  CString out;
  if (pFormat == nullptr) return out;
  char buf[32];
  for (const char* p = pFormat; *p != '\0';) {
    if (*p != '%') {
      // Copies a double-byte character as a pair, so its second byte is never tested as a percent
      // sign. A lead byte just before the terminator is copied alone.
      if (IsDBCSLeadByte((BYTE)*p) && p[1] != '\0') out.AppendChar(*p++);
      out.AppendChar(*p++);
      continue;
    }
    ++p;
    // Stays 0 for the cases that append directly, so the buffer is added only when snprintf filled
    // it.
    int n = 0;
    switch (*p) {
      case '%': out.AppendChar('%'); break;
      case 'D': n = std::snprintf(buf, sizeof(buf), "%lld", (long long)GetDays()); break;
      // Hours left over after whole days: a span of 90061 seconds gives %D 1, %H 01, %M 01 and %S
      // 01.
      case 'H': n = std::snprintf(buf, sizeof(buf), "%02d", (int)GetHours()); break;
      case 'M': n = std::snprintf(buf, sizeof(buf), "%02d", (int)GetMinutes()); break;
      case 'S': n = std::snprintf(buf, sizeof(buf), "%02d", (int)GetSeconds()); break;
      // A percent sign at the very end is dropped. Returning here keeps the step below from
      // passing the terminator.
      case '\0': return out;
      default:
        // The framework copies an unknown code as it stands.
        out.AppendChar('%');
        out.AppendChar(*p);
        break;
    }
    if (n > 0) out.Append(buf, n);
    ++p;
  }
  return out;
}

CString CTimeSpan::Format(UINT nFormatID) const {
  CString fmt;
  if (!fmt.LoadString(nFormatID)) return CString();
  return Format((LPCTSTR)fmt);
}

// ---- CTime ----------------------------------------------------------------------------------

CTime PASCAL CTime::GetCurrentTime() noexcept { return CTime(std::time(nullptr)); }

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  if (nYear < 1900) {
    m_time = -1;
    return;
  }
  struct tm atm = {};
  atm.tm_sec = nSec;
  atm.tm_min = nMin;
  atm.tm_hour = nHour;
  atm.tm_mday = nDay;
  atm.tm_mon = nMonth - 1;
  atm.tm_year = nYear - 1900;
  atm.tm_isdst = nDST;
  // Reads the parts as local time and carries any overflow into the next part. With nDST at -1 it
  // works out for itself whether daylight saving applies.
  time_t t = mktime(&atm);
  m_time = Representable(t) ? t : -1;
}

// The parts are taken as local time; the weekday and the milliseconds are not used.
CTime::CTime(const SYSTEMTIME& st, int nDST) {
  if (st.wYear < 1900) {
    m_time = 0;  // the framework gives the start of 1970 for such old dates
    return;
  }
  *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

CTime::CTime(const FILETIME& ft, int nDST) {
  FILETIME local;
  SYSTEMTIME st;
  // A failed conversion gives 0, the start of 1970, not the invalid value -1.
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) {
    m_time = 0;
    return;
  }
  *this = CTime(st, nDST);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
  // Shared by calls on the same thread, so a later call without ptm overwrites the earlier result.
  // GetLocalTm has a buffer of its own.
  static thread_local struct tm buffer;
  if (ptm == nullptr) ptm = &buffer;
  if (!Representable(m_time) || gmtime_r(&m_time, ptm) == nullptr) return nullptr;
  return ptm;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
  static thread_local struct tm buffer;
  if (ptm == nullptr) ptm = &buffer;
  if (!Representable(m_time) || localtime_r(&m_time, ptm) == nullptr) return nullptr;
  return ptm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& timeDest) const {
  struct tm t;
  // On failure timeDest is left as it was.
  if (GetLocalTm(&t) == nullptr) return FALSE;
  timeDest.wYear = (WORD)(1900 + t.tm_year);
  timeDest.wMonth = (WORD)(1 + t.tm_mon);
  timeDest.wDayOfWeek = (WORD)t.tm_wday;
  timeDest.wDay = (WORD)t.tm_mday;
  timeDest.wHour = (WORD)t.tm_hour;
  timeDest.wMinute = (WORD)t.tm_min;
  timeDest.wSecond = (WORD)t.tm_sec;
  timeDest.wMilliseconds = 0;
  return TRUE;
}

int CTime::GetYear() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_year + 1900 : 0;
}
int CTime::GetMonth() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_mon + 1 : 0;
}
int CTime::GetDay() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_mday : 0;
}
int CTime::GetHour() const {
  struct tm t;
  // Hour, minute and second give -1 for an invalid time, because 0 is a real value for them; year,
  // month, day and weekday give 0.
  return GetLocalTm(&t) ? t.tm_hour : -1;
}
int CTime::GetMinute() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_min : -1;
}
int CTime::GetSecond() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_sec : -1;
}
int CTime::GetDayOfWeek() const {
  struct tm t;
  return GetLocalTm(&t) ? t.tm_wday + 1 : 0;
}

CString CTime::Format(LPCTSTR pFormat) const {
  struct tm t;
  if (GetLocalTm(&t) == nullptr) return CString();
  return AfxFormatTime(pFormat, t, t.tm_zone);
}

CString CTime::FormatGmt(LPCTSTR pFormat) const {
  struct tm t;
  if (GetGmtTm(&t) == nullptr) return CString();
  return AfxFormatTime(pFormat, t, "UTC");
}

CString CTime::Format(UINT nFormatID) const {
  CString fmt;
  if (!fmt.LoadString(nFormatID)) return CString();
  return Format((LPCTSTR)fmt);
}

CString CTime::FormatGmt(UINT nFormatID) const {
  CString fmt;
  if (!fmt.LoadString(nFormatID)) return CString();
  return FormatGmt((LPCTSTR)fmt);
}
