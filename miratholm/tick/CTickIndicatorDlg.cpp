/*
 * Lets the user switch the indicator area on or off and pick its kind, and keeps the answer for
 * the caller to read. The constructor takes the list of offered kinds and registers the dialog
 * template; OnInitDialog fills the controls from the members, and OnOK copies the controls back
 * into them. With no offered kinds both controls are disabled and OK gives a show flag of false.
 */
#include "miratholm/tick/CTickIndicatorDlg.h"

#include "miratholm/tick/CTickCondEvaluator.h"
#include "platform/mfc/CComboBox.h"
#include "platform/user/dialogtemplate.h"

namespace {
constexpr UINT kStrTitle = 63136, kStrShow = 63137, kStrNone = 63138;

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

void RegisterIndicatorTemplate() {
  // The static runs the lambda once, so the template keeps the texts loaded for the first dialog
  // and later constructions skip the registration.
  static const bool registered = [] {
    const CString title = Text(kStrTitle), show = Text(kStrShow), none = Text(kStrNone);
    DialogTemplate t(0, 0, 200, 86, title, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Font(9, "MS Shell Dlg")
        .CheckBox(CTickIndicatorDlg::kShow, show, 7, 8, 186, 10)
        .ComboBox(CTickIndicatorDlg::kKinds, 7, 24, 186, 120, CBS_DROPDOWNLIST | WS_VSCROLL)
        .LText(CTickIndicatorDlg::kNotice, none, 7, 44, 186, 16)
        .DefPushButton(IDOK, "OK", 89, 65, 50, 14)
        .PushButton(IDCANCEL, "Cancel", 143, 65, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kTickIndicatorDialog), t) != FALSE;
  }();
  (void)registered;
}
}  // namespace

CTickIndicatorDlg::CTickIndicatorDlg(BOOL show, int symbolType, int subType, int kind, CWnd* parent)
    : CDialog(kTickIndicatorDialog, parent),
      m_bShow(show),
      m_nKind(kind),
      m_kinds(TickIndicatorKinds(symbolType, subType)) {
  RegisterIndicatorTemplate();
}

BOOL CTickIndicatorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDOK, Text(900));
  SetDlgItemText(IDCANCEL, Text(901));
  CheckDlgButton(kShow, m_bShow && !m_kinds.empty() ? BST_CHECKED : BST_UNCHECKED);
  if (CComboBox* combo = GetKindCombo()) {
    int select = 0;
    for (size_t i = 0; i < m_kinds.size(); ++i) {
      const int at = combo->AddString(Text(TickIndicatorNameId(m_kinds[i])));
      // The kind travels as item data, so OnOK needs no row lookup. A stored kind that is not
      // offered leaves row 0 selected.
      combo->SetItemData(at, static_cast<DWORD_PTR>(m_kinds[i]));
      if (m_kinds[i] == m_nKind) select = at;
    }
    if (!m_kinds.empty()) combo->SetCurSel(select);
  }
  if (CWnd* notice = GetDlgItem(kNotice)) notice->ShowWindow(m_kinds.empty() ? SW_SHOW : SW_HIDE);
  if (CWnd* box = GetDlgItem(kShow)) box->EnableWindow(!m_kinds.empty());
  // Must follow the check mark set above, since the list's enabled state is derived from it.
  OnShowClicked();
  return TRUE;
}

void CTickIndicatorDlg::OnShowClicked() {
  if (CComboBox* combo = GetKindCombo()) combo->EnableWindow(IsDlgButtonChecked(kShow) == BST_CHECKED && !m_kinds.empty());
}

BOOL CTickIndicatorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kShow && HIWORD(wParam) == BN_CLICKED) {
    OnShowClicked();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTickIndicatorDlg::OnOK() {
  m_bShow = IsDlgButtonChecked(kShow) == BST_CHECKED && !m_kinds.empty();
  // Without a selection GetCurSel gives -1 and the kind passed to the constructor stays.
  if (CComboBox* combo = GetKindCombo(); combo && combo->GetCurSel() >= 0)
    m_nKind = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
  CDialog::OnOK();
}
