#include "miratholm/layout/CDateRangeEdit.h"

#include <cstdio>

#include "platform/mfc/afxmsg.h"

BOOL IsLeapYear(int year) {
  if (year % 4 == 0 && year % 100 != 0) return TRUE;
  return year % 100 == 0 && year % 400 == 0 && year % 3200 != 0;
}

void FormatDateRange(int y1, int m1, int d1, int y2, int m2, int d2, char* out) {
  char start[16];
  char end[16];
  std::snprintf(start, sizeof start, "%04d/%02d/%02d", y1 % 100000, m1 % 100, d1 % 100);
  std::snprintf(end, sizeof end, "%04d/%02d/%02d", y2 % 100000, m2 % 100, d2 % 100);
  std::snprintf(out, 36, "%s - %s", start, end);
}

BEGIN_MESSAGE_MAP(CDateRangeEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CDateRangeEdit::SetRange(int type, int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || type < 1 || type > 10) return;
  int y = year, m = month, d = day;
  const auto monthsBack = [&](int n) {
    if (m <= n) {
      y -= 1;
      m += 12 - n;
    } else {
      m -= n;
    }
  };
  switch (type) {
    case 1: monthsBack(1); break;
    case 2: monthsBack(2); break;
    case 3: monthsBack(3); break;
    case 4: monthsBack(6); break;
    case 5: m = 1; d = 1; break;
    default: y -= type - 5; break;
  }
  if (type != 5) {
    const bool shortMonth = (m % 2 == 0 && m <= 7) || (m % 2 == 1 && m >= 8);
    if (d == 31 && shortMonth) d = 30;
    if (m == 2 && d > 28) d = IsLeapYear(y) ? 29 : 28;
  }
  const int range[6] = {y, m, d, year, month, day};
  for (int i = 0; i < 6; ++i) m_range[i] = range[i];
  Show();
}

void CDateRangeEdit::SetRangeFromTimes(const CTime& start, const CTime& end) {
  const int range[6] = {start.GetYear(), start.GetMonth(), start.GetDay(), end.GetYear(), end.GetMonth(), end.GetDay()};
  for (int i = 0; i < 6; ++i) m_range[i] = range[i];
  Show();
}

void CDateRangeEdit::Show() {
  char text[40];
  FormatDateRange(m_range[0], m_range[1], m_range[2], m_range[3], m_range[4], m_range[5], text);
  if (m_hWnd) SetWindowText(text);
}
