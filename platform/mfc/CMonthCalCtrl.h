// CMonthCalCtrl: the framework's wrapper of the MonthCal control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

// References need only these declarations; code that calls the typed overloads must include the
// full class headers.
class CTime;
class COleDateTime;

// Holds no state of its own: selection, today and range live in the control and are reached by
// messages, so the window must exist first.
class CMonthCalCtrl : public CWnd {
  DECLARE_DYNCREATE(CMonthCalCtrl)

 public:
  CMonthCalCtrl() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL GetMinReqRect(RECT* pRect) const { return (BOOL)SendMessage(MCM_GETMINREQRECT, 0, (LPARAM)pRect); }
  BOOL GetCurSel(LPSYSTEMTIME pDateTime) const { return (BOOL)SendMessage(MCM_GETCURSEL, 0, (LPARAM)pDateTime); }
  BOOL GetCurSel(CTime& refDateTime) const;
  BOOL GetCurSel(COleDateTime& refDateTime) const;
  // The const applies to the pointer, not to the SYSTEMTIME, so a pointer to a const structure
  // does not convert.
  BOOL SetCurSel(const LPSYSTEMTIME pDateTime) { return (BOOL)SendMessage(MCM_SETCURSEL, 0, (LPARAM)pDateTime); }
  BOOL SetCurSel(const CTime& refDateTime);
  BOOL SetCurSel(const COleDateTime& refDateTime);
  BOOL GetToday(LPSYSTEMTIME pDateTime) const { return (BOOL)SendMessage(MCM_GETTODAY, 0, (LPARAM)pDateTime); }
  void SetToday(const LPSYSTEMTIME pDateTime) { SendMessage(MCM_SETTODAY, 0, (LPARAM)pDateTime); }
  DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  BOOL SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange);
};
