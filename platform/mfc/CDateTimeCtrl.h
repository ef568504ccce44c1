// CDateTimeCtrl: the framework's wrapper of the DateTime control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/CMonthCalCtrl.h"
#include "platform/mfc/afxwin.h"

// A stateless wrapper: each call becomes a message to the window, so the window must exist first.
class CDateTimeCtrl : public CWnd {
  DECLARE_DYNCREATE(CDateTimeCtrl)

 public:
  CDateTimeCtrl() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Returns a GDT_ code, not a success flag: GDT_VALID is zero, so compare with it instead of
  // testing for truth.
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const { return (DWORD)SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)pTimeDest); }
  BOOL GetTime(CTime& timeDest) const;
  BOOL GetTime(COleDateTime& timeDest) const;
  // Called without an argument it sends GDT_NONE, which clears the value; a control made without
  // DTS_SHOWNONE refuses that.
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
