// The date-time picker (DATETIMEPICK_CLASS): a date or time shown in fields by a format
// ("yyyy/MM/dd", "HH:mm", ...), each field edited by the arrow keys (Left/Right choose, Up/Down
// step) and by typed digits, kept within the range of DTM_SETRANGE, each change told to the
// parent as DTN_DATETIMECHANGE. Dates drop a month calendar (button, F4, Alt+Down) between
// DTN_DROPDOWN and DTN_CLOSEUP; DTS_UPDOWN shows step arrows instead; DTS_SHOWNONE adds a check
// box for "no value". CDateTimeCtrl is its framework wrapper.
#pragma once

#include "platform/controls/MonthCal.h"

#define DATETIMEPICK_CLASSA "SysDateTimePick32"
#ifndef DATETIMEPICK_CLASS
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSA
#endif

#ifndef DTS_UPDOWN
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_SHORTDATECENTURYFORMAT 0x000C
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020
#endif

#ifndef DTM_FIRST
#define DTM_FIRST 0x1000
#endif
#ifndef DTM_GETSYSTEMTIME
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMATA (DTM_FIRST + 5)
#define DTM_SETMCCOLOR (DTM_FIRST + 6)
#define DTM_GETMCCOLOR (DTM_FIRST + 7)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)
#define DTM_SETMCFONT (DTM_FIRST + 9)
#define DTM_GETMCFONT (DTM_FIRST + 10)
#define DTM_SETFORMAT DTM_SETFORMATA
#endif

#ifndef DTN_FIRST2
#define DTN_FIRST (0U - 740U)
#define DTN_LAST (0U - 745U)
#define DTN_FIRST2 (0U - 753U)
#define DTN_LAST2 (0U - 799U)
#endif
#ifndef DTN_DATETIMECHANGE
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)
#define DTN_USERSTRINGA (DTN_FIRST2 - 5)
#define DTN_WMKEYDOWNA (DTN_FIRST2 - 4)
#define DTN_FORMATA (DTN_FIRST2 - 3)
#define DTN_FORMATQUERYA (DTN_FIRST2 - 2)
#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_CLOSEUP (DTN_FIRST2)
#endif

typedef struct tagNMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

void RegisterDateTimeClass();

class CDateTimeCtrl : public CWnd {
  DECLARE_DYNCREATE(CDateTimeCtrl)

 public:
  CDateTimeCtrl() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  DWORD GetTime(LPSYSTEMTIME pTimeDest) const { return (DWORD)SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)pTimeDest); }
  BOOL GetTime(CTime& timeDest) const;
  BOOL GetTime(COleDateTime& timeDest) const;
  BOOL SetTime(const LPSYSTEMTIME pTimeNew = nullptr);
  BOOL SetTime(const CTime* pTimeNew);
  BOOL SetTime(const COleDateTime& timeNew);
  BOOL SetFormat(LPCTSTR pstrFormat) { return (BOOL)SendMessage(DTM_SETFORMAT, 0, (LPARAM)pstrFormat); }
  DWORD GetRange(CTime* pMinTime, CTime* pMaxTime) const;
  DWORD GetRange(COleDateTime* pMinTime, COleDateTime* pMaxTime) const;
  BOOL SetRange(const CTime* pMinTime, const CTime* pMaxTime);
  BOOL SetRange(const COleDateTime* pMinTime, const COleDateTime* pMaxTime);
  CMonthCalCtrl* GetMonthCalCtrl() const;
  void SetMonthCalFont(HFONT hFont, BOOL bRedraw = TRUE) { SendMessage(DTM_SETMCFONT, (WPARAM)hFont, MAKELPARAM(bRedraw, 0)); }
};
