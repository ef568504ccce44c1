/*
 * Lets the user pick a day in a modal month calendar while the time of day is kept. goxSelectDate
 * copies the caller's time into the dialog and writes it back only after OK. The dialog loads the
 * calendar when it opens and reads it again in OnOK.
 */
#include "clientlibs/goxUI/goxSelectDate.h"

#include <string_view>

#include "platform/controls/commctrl.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT IDS_SELECT_DATE = 957;

CString Text(UINT id, LPCSTR fallback) {
  std::string_view t;
  // The text is copied by its length, as a string_view need not end in a null.
  return FindResourceString(id, &t) ? CString(t.data(), (int)t.size()) : CString(fallback);
}

}  // namespace

LPCDLGTEMPLATE CGoxSelectDateDlg::Template() {
  static DialogTemplate t = [] {
    DialogTemplate d(0, 0, 150, 130, Text(IDS_SELECT_DATE, "Date"));
    d.Font(9, "MS Shell Dlg")
        .Control(MONTHCAL_CLASSA, IDC_CALENDAR, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 7, 7, 136, 96)
        .DefPushButton(IDOK, Text(IDS_PLATFORM_OK, "OK"), 38, 109, 50, 14)
        .PushButton(IDCANCEL, Text(IDS_PLATFORM_CANCEL, "Cancel"), 93, 109, 50, 14);
    return d;
  }();
  return t.Get();
}

CGoxSelectDateDlg::CGoxSelectDateDlg(const CTime& time, CWnd* pParent) : m_time(time) { InitModalIndirect(Template(), pParent); }

BOOL CGoxSelectDateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SYSTEMTIME st = {};
  // A time that can't be converted leaves the calendar on its own selection.
  if (m_time.GetAsSystemTime(st)) SendDlgItemMessage(IDC_CALENDAR, MCM_SETCURSEL, 0, (LPARAM)&st);
  return TRUE;
}

void CGoxSelectDateDlg::OnOK() {
  SYSTEMTIME st = {};
  // If the calendar gives no date, m_time stays as it was.
  if (SendDlgItemMessage(IDC_CALENDAR, MCM_GETCURSEL, 0, (LPARAM)&st)) {
    m_time = CTime(st.wYear, st.wMonth, st.wDay, m_time.GetHour(), m_time.GetMinute(), m_time.GetSecond());
  }
  CDialog::OnOK();
}

BOOL goxSelectDate(CTime* pTime, CWnd* pParent) {
  if (pTime == nullptr) return FALSE;
  CGoxSelectDateDlg dlg(*pTime, pParent);
  if (dlg.DoModal() != IDOK) return FALSE;
  *pTime = dlg.GetTime();
  return TRUE;
}
