#include "miratholm/common/text/DateUtil.h"

BOOL GetDateMonthsBefore(const COleDateTime& today, int months, COleDateTime* out) {
  if (!out || months < 0 || today.GetStatus() != COleDateTime::valid) return FALSE;
  const int y = today.GetYear(), m = today.GetMonth(), d = today.GetDay();
  const int k = months % 12;
  int month, year = y - months / 12;
  if (k < m) {
    month = m - k;
  } else {
    month = m - k + 12;
    --year;
  }
  COleDateTime date;
  for (int day = d; day >= 1; --day)
    if (date.SetDate(year, month, day) == 0) {
      *out = date;
      return TRUE;
    }
  return FALSE;
}

BOOL GetDateMonthsAgo(int months, COleDateTime* out) {
  return GetDateMonthsBefore(COleDateTime::GetCurrentTime(), months, out);
}
