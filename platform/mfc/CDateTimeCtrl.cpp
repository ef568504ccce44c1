/*
 * Turns typed calls into DTM_ messages to the control window and converts between SYSTEMTIME and
 * the two time classes. The control holds the value and the range, and nothing is cached here.
 * Both typed GetTime and SetTime pairs funnel through the SYSTEMTIME overloads, while the range
 * methods send their messages directly.
 */
#include "platform/mfc/CDateTimeCtrl.h"

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CTime.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(DATETIMEPICK_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::GetTime(CTime& timeDest) const {
  SYSTEMTIME st;
  // A control showing no value answers GDT_NONE, so the caller gets FALSE and timeDest stays
  // untouched.
  if (GetTime(&st) != GDT_VALID) return FALSE;
  timeDest = CTime(st);
  return TRUE;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const {
  SYSTEMTIME st;
  if (GetTime(&st) != GDT_VALID) return FALSE;
  timeDest = COleDateTime(st);
  return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const LPSYSTEMTIME pTimeNew) {
  return (BOOL)SendMessage(DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, (LPARAM)pTimeNew);
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
  // The cast picks the SYSTEMTIME overload; a bare nullptr would fit the CTime pointer overload as
  // well.
  if (!pTimeNew) return SetTime(static_cast<LPSYSTEMTIME>(nullptr));
  SYSTEMTIME st;
  if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew) {
  SYSTEMTIME st;
  if (!timeNew.GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}

DWORD CDateTimeCtrl::GetRange(CTime* pMinTime, CTime* pMaxTime) const {
  SYSTEMTIME st[2] = {};
  DWORD r = (DWORD)SendMessage(DTM_GETRANGE, 0, (LPARAM)st);
  // A limit that is not set comes back as a default CTime, overwriting what the caller had.
  if (pMinTime) *pMinTime = (r & GDTR_MIN) ? CTime(st[0]) : CTime();
  if (pMaxTime) *pMaxTime = (r & GDTR_MAX) ? CTime(st[1]) : CTime();
  return r;
}

DWORD CDateTimeCtrl::GetRange(COleDateTime* pMinTime, COleDateTime* pMaxTime) const {
  SYSTEMTIME st[2] = {};
  DWORD r = (DWORD)SendMessage(DTM_GETRANGE, 0, (LPARAM)st);
  // Unlike the CTime overload, an unset limit leaves the caller's object as it was, so test the
  // returned flags.
  if (pMinTime && (r & GDTR_MIN)) *pMinTime = COleDateTime(st[0]);
  if (pMaxTime && (r & GDTR_MAX)) *pMaxTime = COleDateTime(st[1]);
  return r;
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinTime, const CTime* pMaxTime) {
  SYSTEMTIME st[2] = {};
  DWORD flags = 0;
  // Slot 0 is the minimum and slot 1 the maximum. A null or unconvertible limit leaves its flag
  // out.
  if (pMinTime && pMinTime->GetAsSystemTime(st[0])) flags |= GDTR_MIN;
  if (pMaxTime && pMaxTime->GetAsSystemTime(st[1])) flags |= GDTR_MAX;
  return (BOOL)SendMessage(DTM_SETRANGE, flags, (LPARAM)st);
}

BOOL CDateTimeCtrl::SetRange(const COleDateTime* pMinTime, const COleDateTime* pMaxTime) {
  SYSTEMTIME st[2] = {};
  DWORD flags = 0;
  if (pMinTime && pMinTime->GetAsSystemTime(st[0])) flags |= GDTR_MIN;
  if (pMaxTime && pMaxTime->GetAsSystemTime(st[1])) flags |= GDTR_MAX;
  return (BOOL)SendMessage(DTM_SETRANGE, flags, (LPARAM)st);
}

CMonthCalCtrl* CDateTimeCtrl::GetMonthCalCtrl() const {
  HWND h = (HWND)SendMessage(DTM_GETMONTHCAL);
  return h ? static_cast<CMonthCalCtrl*>(CWnd::FromHandle(h)) : nullptr;
}
