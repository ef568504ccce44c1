// COleDateTime and COleDateTimeSpan: OLE automation dates (DATE), a double counting days from
// 1899-12-30 00:00, with a status (valid, invalid, null).
//
// OLE dates before 1899-12-30 are negative with a positive time fraction: -1.25 is 1899-12-29
// 06:00, not 1899-12-28 18:00. Arithmetic and comparisons therefore work on the continuous
// value (-1.25 is taken as -0.75), as the framework does. Valid dates run from 0100-01-01 to
// 9999-12-31 00:00; setting parts checks them (February 30 or hour 24 makes the date invalid,
// unlike CTime, which normalises). Times are kept to the second: conversions round to the
// nearest second.
#pragma once
#include <ctime>

#include "platform/mfc/AfxDefs.h"
#include "platform/mfc/CString.h"

typedef double DATE;

#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#define LANG_USER_DEFAULT ((LCID)0x0400)
#define AFX_OLE_DATETIME_ERROR (-1)

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() noexcept : m_span(0), m_status(valid) {}
  COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc), m_status(valid) {}
  COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept { SetDateTimeSpan(lDays, nHours, nMins, nSecs); }

  DateTimeSpanStatus GetStatus() const noexcept { return m_status; }
  void SetStatus(DateTimeSpanStatus status) noexcept { m_status = status; }
  void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

  double GetTotalDays() const noexcept { return m_span; }
  double GetTotalHours() const noexcept { return m_span * 24; }
  double GetTotalMinutes() const noexcept { return m_span * 24 * 60; }
  double GetTotalSeconds() const noexcept { return m_span * 24 * 60 * 60; }
  // Whole days, and the hours (0..23), minutes and seconds of the rest; negative spans give
  // negative parts. Rounded to the nearest second first.
  LONG GetDays() const noexcept;
  LONG GetHours() const noexcept;
  LONG GetMinutes() const noexcept;
  LONG GetSeconds() const noexcept;
  operator double() const noexcept { return m_span; }

  COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const noexcept;
  COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const noexcept;
  COleDateTimeSpan& operator+=(const COleDateTimeSpan& dateSpan) noexcept { return *this = *this + dateSpan; }
  COleDateTimeSpan& operator-=(const COleDateTimeSpan& dateSpan) noexcept { return *this = *this - dateSpan; }
  COleDateTimeSpan operator-() const noexcept {
    COleDateTimeSpan r(-m_span);
    r.m_status = m_status;
    return r;
  }
  bool operator==(const COleDateTimeSpan& s) const noexcept { return m_status == s.m_status && m_span == s.m_span; }
  bool operator!=(const COleDateTimeSpan& s) const noexcept { return !(*this == s); }
  bool operator<(const COleDateTimeSpan& s) const noexcept { return m_span < s.m_span; }
  bool operator>(const COleDateTimeSpan& s) const noexcept { return m_span > s.m_span; }
  bool operator<=(const COleDateTimeSpan& s) const noexcept { return m_span <= s.m_span; }
  bool operator>=(const COleDateTimeSpan& s) const noexcept { return m_span >= s.m_span; }

  // %D days, %H hours, %M minutes, %S seconds, %% a percent sign; empty when not valid.
  CString Format(LPCTSTR pFormat) const;

  double m_span;
  DateTimeSpanStatus m_status;
};

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  static COleDateTime PASCAL GetCurrentTime();

  COleDateTime() noexcept : m_dt(0), m_status(valid) {}
  COleDateTime(DATE dtSrc) noexcept { *this = dtSrc; }
  COleDateTime(time_t timeSrc) { *this = timeSrc; }  // local time of the calendar time
  COleDateTime(const SYSTEMTIME& systimeSrc) noexcept { *this = systimeSrc; }
  COleDateTime(const FILETIME& filetimeSrc) { *this = filetimeSrc; }  // UTC, shown in local time
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
  }

  COleDateTime& operator=(DATE dtSrc) noexcept;
  COleDateTime& operator=(time_t timeSrc);
  COleDateTime& operator=(const SYSTEMTIME& systimeSrc) noexcept;
  COleDateTime& operator=(const FILETIME& filetimeSrc);

  DateTimeStatus GetStatus() const noexcept { return m_status; }
  void SetStatus(DateTimeStatus status) noexcept { m_status = status; }

  BOOL GetAsSystemTime(SYSTEMTIME& sysTime) const noexcept;

  // The parts of a valid date; AFX_OLE_DATETIME_ERROR (-1) otherwise.
  int GetYear() const noexcept;
  int GetMonth() const noexcept;
  int GetDay() const noexcept;
  int GetHour() const noexcept;
  int GetMinute() const noexcept;
  int GetSecond() const noexcept;
  int GetDayOfWeek() const noexcept;  // 1 = Sunday ... 7 = Saturday
  int GetDayOfYear() const noexcept;  // 1 = January 1

  operator DATE() const noexcept { return m_dt; }

  bool operator==(const COleDateTime& date) const noexcept;
  bool operator!=(const COleDateTime& date) const noexcept { return !(*this == date); }
  bool operator<(const COleDateTime& date) const noexcept;
  bool operator>(const COleDateTime& date) const noexcept;
  bool operator<=(const COleDateTime& date) const noexcept;
  bool operator>=(const COleDateTime& date) const noexcept;

  COleDateTime operator+(const COleDateTimeSpan& dateSpan) const noexcept;
  COleDateTime operator-(const COleDateTimeSpan& dateSpan) const noexcept;
  COleDateTime& operator+=(const COleDateTimeSpan& dateSpan) noexcept { return *this = *this + dateSpan; }
  COleDateTime& operator-=(const COleDateTimeSpan& dateSpan) noexcept { return *this = *this - dateSpan; }
  COleDateTimeSpan operator-(const COleDateTime& date) const noexcept;

  // 0 and a valid date when the parts are in range, else 1 and an invalid date.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
  int SetDate(int nYear, int nMonth, int nDay) noexcept { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
  int SetTime(int nHour, int nMin, int nSec) noexcept { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

  // Reads a date, a time or both: "2024/03/05", "2024-3-5", "2024.03.05", "03/05/2024",
  // "24/3/5" (two-digit years: 00-29 are 20xx, 30-99 19xx), "13:45", "1:45:30 PM",
  // "2024/03/05 13:45:30", with "AM"/"PM" (or the code page's morning/afternoon words) before
  // or after the time. Year-first order is tried first for an ambiguous date. A text without a
  // date gives 1899-12-30 with its time; VAR_DATEVALUEONLY drops the time and VAR_TIMEVALUEONLY
  // the date. On failure the date becomes 0 and invalid and the result is FALSE.
  BOOL ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

  // strftime codes (AfxTimeFormat.h); "" for a null date, "Invalid DateTime" for an invalid one.
  CString Format(LPCTSTR lpszFormat) const;
  CString Format(UINT nFormatID) const;

  DATE m_dt;
  DateTimeStatus m_status;
};
