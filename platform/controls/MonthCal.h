// The month calendar (MONTHCAL_CLASS): one month of days under a title with arrows to the
// previous and next month; a click on a day, or the arrow keys and Enter, choose a day, told
// to the parent as MCN_SELCHANGE (the selection moved) and MCN_SELECT (the user chose it).
// Selection stays within the range MCM_SETRANGE gives. CMonthCalCtrl is its framework wrapper.
#pragma once

#include "platform/mfc/CWnd.h"

class CTime;
class COleDateTime;

#define MONTHCAL_CLASSA "SysMonthCal32"
#ifndef MONTHCAL_CLASS
#define MONTHCAL_CLASS MONTHCAL_CLASSA
#endif

#ifndef MCM_FIRST
#define MCM_FIRST 0x1000
#endif
#ifndef MCM_GETCURSEL
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_GETMAXSELCOUNT (MCM_FIRST + 3)
#define MCM_SETMAXSELCOUNT (MCM_FIRST + 4)
#define MCM_GETSELRANGE (MCM_FIRST + 5)
#define MCM_SETSELRANGE (MCM_FIRST + 6)
#define MCM_GETMONTHRANGE (MCM_FIRST + 7)
#define MCM_SETDAYSTATE (MCM_FIRST + 8)
#define MCM_GETMINREQRECT (MCM_FIRST + 9)
#define MCM_SETCOLOR (MCM_FIRST + 10)
#define MCM_GETCOLOR (MCM_FIRST + 11)
#define MCM_SETTODAY (MCM_FIRST + 12)
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_HITTEST (MCM_FIRST + 14)
#define MCM_SETFIRSTDAYOFWEEK (MCM_FIRST + 15)
#define MCM_GETFIRSTDAYOFWEEK (MCM_FIRST + 16)
#define MCM_GETRANGE (MCM_FIRST + 17)
#define MCM_SETRANGE (MCM_FIRST + 18)
#endif

#ifndef MCS_DAYSTATE
#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010
#endif

#ifndef GDTR_MIN
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002
#endif
#ifndef GDT_ERROR
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1
#endif

#ifndef MCN_FIRST
#define MCN_FIRST (0U - 746U)
#define MCN_LAST (0U - 752U)
#endif
#ifndef MCN_SELCHANGE
#define MCN_SELCHANGE (MCN_FIRST - 3)
#define MCN_GETDAYSTATE (MCN_FIRST - 1)
#define MCN_SELECT (MCN_FIRST)
#endif

typedef struct tagNMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
} NMSELCHANGE, *LPNMSELCHANGE;
typedef NMSELCHANGE NMSELECT, *LPNMSELECT;

void RegisterMonthCalClass();

// Calendar arithmetic the date controls share.
namespace caldate {
int DaysInMonth(int year, int month);
int DayOfWeek(int year, int month, int day);  // 0 Sunday
bool ValidDate(const SYSTEMTIME& st);
// Orders by date only (dateOnly) or by date and time.
int Compare(const SYSTEMTIME& a, const SYSTEMTIME& b, bool dateOnly);
// The date moved by days (through months and years), the time kept.
SYSTEMTIME AddDays(const SYSTEMTIME& st, int days);
}  // namespace caldate

class CMonthCalCtrl : public CWnd {
  DECLARE_DYNCREATE(CMonthCalCtrl)

 public:
  CMonthCalCtrl() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL GetMinReqRect(RECT* pRect) const { return (BOOL)SendMessage(MCM_GETMINREQRECT, 0, (LPARAM)pRect); }
  BOOL GetCurSel(LPSYSTEMTIME pDateTime) const { return (BOOL)SendMessage(MCM_GETCURSEL, 0, (LPARAM)pDateTime); }
  BOOL GetCurSel(CTime& refDateTime) const;
  BOOL GetCurSel(COleDateTime& refDateTime) const;
  BOOL SetCurSel(const LPSYSTEMTIME pDateTime) { return (BOOL)SendMessage(MCM_SETCURSEL, 0, (LPARAM)pDateTime); }
  BOOL SetCurSel(const CTime& refDateTime);
  BOOL SetCurSel(const COleDateTime& refDateTime);
  BOOL GetToday(LPSYSTEMTIME pDateTime) const { return (BOOL)SendMessage(MCM_GETTODAY, 0, (LPARAM)pDateTime); }
  void SetToday(const LPSYSTEMTIME pDateTime) { SendMessage(MCM_SETTODAY, 0, (LPARAM)pDateTime); }
  DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  BOOL SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange);
};
