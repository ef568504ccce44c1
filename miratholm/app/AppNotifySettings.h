// The order and fill report settings dialog (dialog 386, the session command 1911): whether
// reports open pop-ups and for which reports (order reports, fills), whether the report panes
// query again by themselves, the tray's fill signal, the report sound and the pop-ups' closing by
// themselves. OK keeps the five settings in the user settings and the registry section
// "Settings" (ActReportAuto, ActReportSound, ActReportLight, ActReportAutoClose, ActReportWarn).
#pragma once
#include <functional>

#include "platform/mfc/afxwin.h"

constexpr UINT kIddActReportSettings = 386;
enum : int {
  kIdcReportPanesRequery = 1181,  // ActReportAuto 8
  kIdcReportPopups = 1182,        // ActReportAuto 2
  kIdcReportOrderPopups = 1183,   // ActReportWarn 1
  kIdcReportFillPopups = 1184,    // ActReportWarn 2
  kIdcReportTrayLight = 1185,     // ActReportLight 1
  kIdcReportAutoClose = 1187,     // ActReportAutoClose 2
  kIdcReportSound = 6686,         // ActReportSound 1
};

class CActReportSettingsDlg : public CDialog {
 public:
  explicit CActReportSettingsDlg(CWnd* pParent = nullptr);
  // Tells the user why OK was refused (pop-ups on, but for no kind of report); a message box of
  // the program by default.
  std::function<void(const CString&)> m_tellUser;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPopups();
  afx_msg void OnReportKind();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED ? TRUE : FALSE; }
  void Check(int id, BOOL on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
};

// Runs the dialog over the session window (command 1911); its result.
INT_PTR ShowActReportSettings(CWnd* parent);
