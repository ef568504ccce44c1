// The read-only text box of a pane's date-range title bar: it shows a period as its start and end
// dates ("yyyy/mm/dd - yyyy/mm/dd") and keeps them for printing. Typing and clicking are ignored.
#pragma once
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CTime.h"

// Divisible by 4 and not by 100, or by 400 and not by 3200.
BOOL IsLeapYear(int year);
// "%04d/%02d/%02d - %04d/%02d/%02d" into out (at least 24 bytes).
void FormatDateRange(int y1, int m1, int d1, int y2, int m2, int d2, char* out);

class CDateRangeEdit : public CEdit {
 public:
  // The period of type 1..10 ending on the reference date: 1, 2, 3 or 6 months back, the start
  // of the year, or 1..5 years back; a start day the start month lacks becomes its last day.
  // Nothing changes for a month outside 1..12, a day outside 1..31 or another type.
  void SetRange(int type, int year, int month, int day);
  // The local dates of two times.
  void SetRangeFromTimes(const CTime& start, const CTime& end);
  // start year, month, day, end year, month, day; all 0 until set.
  const int* GetRange() const { return m_range; }

 protected:
  afx_msg void OnChar(UINT, UINT, UINT) {}
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonDblClk(UINT, CPoint) {}
  afx_msg void OnRButtonDown(UINT, CPoint) {}
  DECLARE_MESSAGE_MAP()

 private:
  void Show();

  int m_range[6] = {};
};
