/*
 * Creates the month calendar window and converts between its SYSTEMTIME messages and the CTime and
 * COleDateTime classes. The typed selection calls go through the raw GetCurSel and SetCurSel, and
 * a failed read or conversion returns FALSE.
 */
#include "platform/mfc/CMonthCalCtrl.h"

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CTime.h"

#include <algorithm>
#include <cstdio>
#include <string>

IMPLEMENT_DYNCREATE(CMonthCalCtrl, CWnd)

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(MONTHCAL_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CMonthCalCtrl::GetCurSel(CTime& refDateTime) const {
  SYSTEMTIME st;
  if (!GetCurSel(&st)) return FALSE;
  // Only the day matters, so the result is midnight and two reads of the same day compare equal.
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  refDateTime = CTime(st);
  return TRUE;
}

BOOL CMonthCalCtrl::GetCurSel(COleDateTime& refDateTime) const {
  SYSTEMTIME st;
  if (!GetCurSel(&st)) return FALSE;
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  refDateTime = COleDateTime(st);
  return TRUE;
}

BOOL CMonthCalCtrl::SetCurSel(const CTime& refDateTime) {
  SYSTEMTIME st;
  // A value that cannot be converted stops here and no message is sent.
  if (!refDateTime.GetAsSystemTime(st)) return FALSE;
  return SetCurSel(&st);
}

BOOL CMonthCalCtrl::SetCurSel(const COleDateTime& refDateTime) {
  SYSTEMTIME st;
  if (!refDateTime.GetAsSystemTime(st)) return FALSE;
  return SetCurSel(&st);
}

DWORD CMonthCalCtrl::GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const {
  SYSTEMTIME st[2] = {};
  DWORD r = (DWORD)SendMessage(MCM_GETRANGE, 0, (LPARAM)st);
  if (pMinRange) *pMinRange = st[0];
  if (pMaxRange) *pMaxRange = st[1];
  return r;
}

BOOL CMonthCalCtrl::SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange) {
  SYSTEMTIME st[2] = {};
  DWORD flags = 0;
  // A null limit leaves its flag clear, which tells the control to disregard that zeroed entry.
  if (pMinRange) st[0] = *pMinRange, flags |= GDTR_MIN;
  if (pMaxRange) st[1] = *pMaxRange, flags |= GDTR_MAX;
  return (BOOL)SendMessage(MCM_SETRANGE, flags, (LPARAM)st);
}
