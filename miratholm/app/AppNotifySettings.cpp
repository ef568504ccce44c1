/*
 * Shows five login options as check boxes and stores them again on OK. The dialog template is
 * built in memory, and the constructor registers it so that it is there before the window is
 * created. Opening turns option bits into ticks, the pop-up box and its two kind boxes then adjust
 * each other on clicks, and OK turns the ticks back into bits. OnInitDialog and OnOK each spell
 * out the bit values, so a change to one needs the same change in the other.
 */
#include "miratholm/app/AppNotifySettings.h"

#include "miratholm/app/AppLookup.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// A string that loads but is empty also gives way to the fallback, so a caption or message is not
// left blank.
CString Load(UINT id, const char* fallback) {
  CString s;
  if (!s.LoadString(id) || s.IsEmpty()) s = fallback;
  return s;
}

// The dialog's caption is the string table's name for the reports; its other texts are its own,
// in the program's language.
void RegisterTemplate() {
  // Registers once per process: the caption loaded for the first dialog stays for later ones. The
  // flag has no lock.
  static bool done = false;
  if (done) return;
  done = true;
  const CString caption = Load(51055, ACP("委託成交回報"));
  DialogTemplate t(0, 0, 220, 150, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
  t.Font(9, "MS Shell Dlg")
      .CheckBox(kIdcReportPopups, ACP("顯示回報訊息視窗"), 10, 10, 200, 12)
      .CheckBox(kIdcReportOrderPopups, ACP("委託回報"), 24, 24, 186, 12)
      .CheckBox(kIdcReportFillPopups, ACP("成交回報"), 24, 38, 186, 12)
      .CheckBox(kIdcReportAutoClose, ACP("回報訊息視窗自動關閉"), 24, 52, 186, 12)
      .CheckBox(kIdcReportTrayLight, ACP("成交時工作列圖示閃爍"), 10, 70, 200, 12)
      .CheckBox(kIdcReportSound, ACP("回報時播放音效"), 10, 84, 200, 12)
      .CheckBox(kIdcReportPanesRequery, ACP("回報視窗自動重新查詢"), 10, 98, 200, 12)
      .DefPushButton(IDOK, ACP("確定"), 106, 126, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 162, 126, 50, 14);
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
  // Both values are bit sets. With autoShow 14 (8 + 4 + 2) and warn 3, the requery, pop-up and
  // both kind boxes are ticked; bit 4 has no box, so OK does not write it back.
  const int autoShow = Option(LOGIN_OPT_ACTREPORT_AUTO), warn = Option(LOGIN_OPT_ACTREPORT_WARN);
  Check(kIdcReportSound, Option(LOGIN_OPT_ACTREPORT_SOUND) != 0);
  Check(kIdcReportTrayLight, Option(LOGIN_OPT_ACTREPORT_LIGHT) != 0);
  Check(kIdcReportAutoClose, (Option(LOGIN_OPT_ACTREPORT_AUTOCLOSE) & 2) != 0);
  Check(kIdcReportPanesRequery, (autoShow & 8) != 0);
  const bool popups = (autoShow & 2) != 0, kinds = (warn & 3) != 0;
  // Settings that disagree (pop-ups for no kind, or kinds without pop-ups) show everything on.
  if (popups != kinds) {
    // For example autoShow 2 with warn 0 gives popups true and kinds false. This changes only the
    // boxes; the stored settings stay as they are until OK.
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

// Only unticking carries over to the kinds. Ticking the box leaves both kinds off, which is the
// state OnOK refuses.
void CActReportSettingsDlg::OnPopups() {
  if (Checked(kIdcReportPopups)) return;
  Check(kIdcReportOrderPopups, FALSE);
  Check(kIdcReportFillPopups, FALSE);
}

void CActReportSettingsDlg::OnReportKind() {
  // CheckDlgButton sends no BN_CLICKED, so setting the box here does not run OnPopups in turn.
  Check(kIdcReportPopups, Checked(kIdcReportOrderPopups) || Checked(kIdcReportFillPopups));
}

void CActReportSettingsDlg::OnOK() {
  if (Checked(kIdcReportPopups) && !Checked(kIdcReportOrderPopups) && !Checked(kIdcReportFillPopups)) {
    const CString why = Load(43530, "Choose the reports that open a pop-up: order reports, fill reports or both.");
    if (m_tellUser)
      m_tellUser(why);
    else
      AppMessageBox(GetSafeHwnd(), why, MB_OK);
    // Returning before CDialog::OnOK keeps the dialog open, and nothing has been stored yet.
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
  // Pop-ups and requery share one value, so both ticked store 10 (2 | 8) as ActReportAuto.
  for (const Value& v : values) {
    GetUserSettings().SetLoginOption(v.option, v.value);
    RegWriteDword("Settings", v.name, static_cast<DWORD>(v.value));
  }
  CDialog::OnOK();
}

INT_PTR ShowActReportSettings(CWnd* parent) {
  CActReportSettingsDlg dlg(parent);
  ISessionHost* host = GetSessionHost();
  return host ? host->RunLoginDialog(&dlg) : dlg.DoModal();
}
