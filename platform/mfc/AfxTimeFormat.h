// The date and time formatter behind CTime::Format and COleDateTime::Format: strftime codes as
// the Windows C run-time library gives them in its default ("C") locale, so a text does not
// depend on the Linux locale:
//   %a %A %b %B  weekday and month names (English, short and full)
//   %c %x %X     "%m/%d/%y %H:%M:%S", "%m/%d/%y", "%H:%M:%S"; with '#': the long date
//                "Tuesday, March 14, 1995" (and its time for %#c)
//   %d %H %I %j %m %M %S %U %w %W %y %Y  numbers, zero-padded; '#' drops the leading zeros
//   %p "AM"/"PM"; %z %Z the time-zone name (none for an OLE date); %% a percent sign
// An unknown code gives no text. Double-byte characters of the format are copied whole.
#pragma once
#include <ctime>

#include "platform/mfc/CString.h"

// t: broken-down time with tm_wday and tm_yday filled in; zoneName may be NULL.
CString AfxFormatTime(LPCTSTR lpszFormat, const struct tm& t, LPCSTR zoneName);
