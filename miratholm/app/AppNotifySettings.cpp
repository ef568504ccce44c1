#include "miratholm/app/AppNotifySettings.h"

#include "miratholm/app/AppLookup.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "platform/user/dialogtemplate.h"

namespace {

CString Load(UINT id, const char* fallback) {
  CString s;
  if (!s.LoadString(id) || s.IsEmpty()) s = fallback;
  return s;
}

// The dialog's texts are its own (the string table holds none for it), in one language.
void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 220, 150, "Order and fill reports", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
  t.Font(9, "MS Shell Dlg")
      .CheckBox(kIdcReportPopups, "Show a pop-up for reports", 10, 10, 200, 12)
      .CheckBox(kIdcReportOrderPopups, "Order reports", 24, 24, 186, 12)
      .CheckBox(kIdcReportFillPopups, "Fill reports", 24, 38, 186, 12)
      .CheckBox(kIdcReportAutoClose, "Close report pop-ups by themselves", 24, 52, 186, 12)
      .CheckBox(kIdcReportTrayLight, "Signal fills in the tray", 10, 70, 200, 12)
      .CheckBox(kIdcReportSound, "Play the report sound", 10, 84, 200, 12)
      .CheckBox(kIdcReportPanesRequery, "Report panes query again by themselves", 10, 98, 200, 12)
      .DefPushButton(IDOK, "OK", 106, 126, 50, 14)
      .PushButton(IDCANCEL, "Cancel", 162, 126, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kIddActReportSettings), t);
}

int Option(int option) { return GetUserSettings().GetLoginOption(option); }

}  // namespace

BEGIN_MESSAGE_MAP(CActReportSettingsDlg, CDialog)
  ON_BN_CLICKED(kIdcReportPopups, OnPopups)
  ON_BN_CLICKED(kIdcReportOrderPopups, OnReportKind)
  ON_BN_CLICKED(kIdcReportFillPopups, OnReportKind)
END_MESSAGE_MAP()

CActReportSettingsDlg::CActReportSettingsDlg(CWnd* pParent) : CDialog(kIddActReportSettings, pParent) {
  RegisterTemplate();
}

BOOL CActReportSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int autoShow = Option(LOGIN_OPT_ACTREPORT_AUTO), warn = Option(LOGIN_OPT_ACTREPORT_WARN);
  Check(kIdcReportSound, Option(LOGIN_OPT_ACTREPORT_SOUND) != 0);
  Check(kIdcReportTrayLight, Option(LOGIN_OPT_ACTREPORT_LIGHT) != 0);
  Check(kIdcReportAutoClose, (Option(LOGIN_OPT_ACTREPORT_AUTOCLOSE) & 2) != 0);
  Check(kIdcReportPanesRequery, (autoShow & 8) != 0);
  const bool popups = (autoShow & 2) != 0, kinds = (warn & 3) != 0;
  // Settings that disagree (pop-ups for no kind, or kinds without pop-ups) show everything on.
  if (popups != kinds) {
    Check(kIdcReportPopups, TRUE);
    Check(kIdcReportOrderPopups, TRUE);
    Check(kIdcReportFillPopups, TRUE);
  } else {
    Check(kIdcReportPopups, popups);
    Check(kIdcReportOrderPopups, (warn & 1) != 0);
    Check(kIdcReportFillPopups, (warn & 2) != 0);
  }
  return TRUE;
}

void CActReportSettingsDlg::OnPopups() {
  if (Checked(kIdcReportPopups)) return;
  Check(kIdcReportOrderPopups, FALSE);
  Check(kIdcReportFillPopups, FALSE);
}

void CActReportSettingsDlg::OnReportKind() {
  Check(kIdcReportPopups, Checked(kIdcReportOrderPopups) || Checked(kIdcReportFillPopups));
}

void CActReportSettingsDlg::OnOK() {
  if (Checked(kIdcReportPopups) && !Checked(kIdcReportOrderPopups) && !Checked(kIdcReportFillPopups)) {
    const CString why = Load(43530, "Choose the reports that open a pop-up: order reports, fill reports or both.");
    if (m_tellUser)
      m_tellUser(why);
    else
      AppMessageBox(GetSafeHwnd(), why, MB_OK);
    return;
  }
  struct Value {
    int option;
    const char* name;
    int value;
  } values[] = {
      {LOGIN_OPT_ACTREPORT_AUTO, "ActReportAuto", (Checked(kIdcReportPopups) ? 2 : 0) | (Checked(kIdcReportPanesRequery) ? 8 : 0)},
      {LOGIN_OPT_ACTREPORT_SOUND, "ActReportSound", Checked(kIdcReportSound) ? 1 : 0},
      {LOGIN_OPT_ACTREPORT_LIGHT, "ActReportLight", Checked(kIdcReportTrayLight) ? 1 : 0},
      {LOGIN_OPT_ACTREPORT_AUTOCLOSE, "ActReportAutoClose", Checked(kIdcReportAutoClose) ? 2 : 0},
      {LOGIN_OPT_ACTREPORT_WARN, "ActReportWarn",
       (Checked(kIdcReportOrderPopups) ? 1 : 0) | (Checked(kIdcReportFillPopups) ? 2 : 0)},
  };
  for (const Value& v : values) {
    GetUserSettings().SetLoginOption(v.option, v.value);
    RegWriteDword("Settings", v.name, static_cast<DWORD>(v.value));
  }
  CDialog::OnOK();
}

INT_PTR ShowActReportSettings(CWnd* parent) {
  CActReportSettingsDlg dlg(parent);
  ISessionHost* host = GetSessionHost();
  return host ? host->RunModal(&dlg) : dlg.DoModal();
}
