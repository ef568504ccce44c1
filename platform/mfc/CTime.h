// CTime and CTimeSpan: calendar times in seconds since 1970-01-01 00:00:00 UTC, shown in local
// time (the TZ of the process).
//
// As in the framework: building a CTime from parts normalises out-of-range parts the way the C
// library's mktime does (April 31 becomes May 1), and a time that cannot be represented (before
// 1970 UTC, after 3000, or from a year before 1900) becomes the invalid value -1. The Get*
// accessors of an invalid time give 0 and Format gives an empty text. Adding a CTimeSpan adds
// seconds, so one day added across a daylight-saving change moves the local hour.
#pragma once
#include <ctime>

#include "platform/mfc/AfxDefs.h"
#include "platform/mfc/CString.h"

class CTimeSpan {
 public:
  CTimeSpan() noexcept : m_timeSpan(0) {}
  CTimeSpan(time_t time) noexcept : m_timeSpan(time) {}
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
      : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + (time_t)24 * lDays))) {}

  LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
  LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
  LONG GetHours() const noexcept { return (LONG)(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
  LONG GetMinutes() const noexcept { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
  LONG GetSeconds() const noexcept { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
  time_t GetTimeSpan() const noexcept { return m_timeSpan; }

  CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
  CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
  CTimeSpan& operator+=(CTimeSpan span) noexcept { m_timeSpan += span.m_timeSpan; return *this; }
  CTimeSpan& operator-=(CTimeSpan span) noexcept { m_timeSpan -= span.m_timeSpan; return *this; }
  bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
  bool operator!=(CTimeSpan span) const noexcept { return m_timeSpan != span.m_timeSpan; }
  bool operator<(CTimeSpan span) const noexcept { return m_timeSpan < span.m_timeSpan; }
  bool operator>(CTimeSpan span) const noexcept { return m_timeSpan > span.m_timeSpan; }
  bool operator<=(CTimeSpan span) const noexcept { return m_timeSpan <= span.m_timeSpan; }
  bool operator>=(CTimeSpan span) const noexcept { return m_timeSpan >= span.m_timeSpan; }

  // %D total days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCTSTR pFormat) const;
  CString Format(UINT nFormatID) const;

 private:
  time_t m_timeSpan;
};

class CTime {
 public:
  static CTime PASCAL GetCurrentTime() noexcept;

  CTime() noexcept : m_time(0) {}
  CTime(time_t time) noexcept : m_time(time) {}
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  CTime(const SYSTEMTIME& st, int nDST = -1);
  CTime(const FILETIME& ft, int nDST = -1);  // a UTC file time, shown in local time

  CTime& operator=(time_t time) noexcept {
    m_time = time;
    return *this;
  }

  // The broken-down time; NULL for a time that cannot be shown. Without ptm a per-thread buffer
  // is filled.
  struct tm* GetGmtTm(struct tm* ptm = nullptr) const;
  struct tm* GetLocalTm(struct tm* ptm = nullptr) const;
  BOOL GetAsSystemTime(SYSTEMTIME& timeDest) const;

  time_t GetTime() const noexcept { return m_time; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

  CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
  CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
  CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
  CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }
  bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
  bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
  bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
  bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
  bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
  bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

  // strftime codes of the Windows run-time library (see AfxTimeFormat.h), in local time or UTC.
  CString Format(LPCTSTR pFormat) const;
  CString Format(UINT nFormatID) const;
  CString FormatGmt(LPCTSTR pFormat) const;
  CString FormatGmt(UINT nFormatID) const;

 private:
  time_t m_time;
};
