#include "miratholm/docview/CGoxPrintDialog.h"

#include <cstdlib>

#include "platform/mfc/CFileDialog.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNAMIC(CGoxPrintDialog, CPrintDialog)

namespace {

short& DefaultOrientation() {
  static short orientation = DMORIENT_PORTRAIT;
  return orientation;
}

void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  using D = CGoxPrintDialog;
  DialogTemplate t(0, 0, 250, 150, ACP("列印"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("輸出檔案:"), 7, 9, 44, 10)
      .EditText(D::kFile, 52, 7, 136, 13, ES_AUTOHSCROLL | WS_TABSTOP)
      .PushButton(D::kBrowse, ACP("瀏覽..."), 193, 6, 50, 14)
      .GroupBox(-1, ACP("列印範圍"), 7, 26, 130, 72)
      .RadioButton(D::kAll, ACP("全部"), 14, 38, 110, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(D::kSelection, ACP("選取的窗格"), 14, 52, 110, 10)
      .RadioButton(D::kPages, ACP("頁數"), 14, 66, 40, 10)
      .EditText(D::kFrom, 56, 64, 28, 13, ES_NUMBER | WS_TABSTOP)
      .LText(-1, "-", 88, 66, 6, 10)
      .EditText(D::kTo, 96, 64, 28, 13, ES_NUMBER | WS_TABSTOP)
      .GroupBox(-1, ACP("方向"), 143, 26, 100, 72)
      .RadioButton(D::kPortrait, ACP("直印"), 150, 38, 80, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(D::kLandscape, ACP("橫印"), 150, 52, 80, 10)
      .DefPushButton(IDOK, ACP("確定"), 138, 129, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 193, 129, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kGoxPrintDialog), t);
}

}  // namespace

CGoxPrintDialog::Answer& CGoxPrintDialog::Chooser() {
  static Answer answer;
  return answer;
}

void CGoxPrintDialog::SetAnswer(Answer answer) { Chooser() = std::move(answer); }

short GetDefaultPrinterOrientation() { return DefaultOrientation(); }
void SetDefaultPrinterOrientation(short nOrientation) {
  DefaultOrientation() = nOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

CGoxPrintDialog::CGoxPrintDialog(BOOL bPrintSetupOnly, BOOL bShowDialog, DWORD dwFlags, CWnd* pParentWnd)
    : CPrintDialog(bPrintSetupOnly, dwFlags, pParentWnd), m_bShowDialog(bShowDialog) {
  m_nOrientation = GetDefaultPrinterOrientation();
  RegisterTemplate();
}

INT_PTR CGoxPrintDialog::DoModal() {
  if (!m_bShowDialog) return CreatePrinterDC() != nullptr ? IDOK : IDCANCEL;
  if (Chooser()) {
    const INT_PTR answer = Chooser()(*this);
    if (answer == IDOK && CreatePrinterDC() == nullptr) return IDCANCEL;
    return answer;
  }
  m_lpszTemplateName = MAKEINTRESOURCEA(kGoxPrintDialog);
  return CDialog::DoModal();
}

BOOL CGoxPrintDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kFile, m_strOutput);
  SetDlgItemInt(kFrom, m_pd.nFromPage, FALSE);
  SetDlgItemInt(kTo, m_pd.nToPage, FALSE);
  const UINT range = (m_pd.Flags & PD_PAGENUMS) ? kPages : (m_pd.Flags & PD_SELECTION) ? kSelection : kAll;
  CheckRadioButton(kAll, kPages, range);
  if (CWnd* all = GetDlgItem(kAll)) all->EnableWindow(m_bAllRangeEnabled);
  if (CWnd* sel = GetDlgItem(kSelection)) sel->EnableWindow((m_pd.Flags & PD_NOSELECTION) == 0);
  const BOOL pages = (m_pd.Flags & PD_NOPAGENUMS) == 0;
  for (int id : {(int)kPages, (int)kFrom, (int)kTo})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(pages);
  CheckRadioButton(kPortrait, kLandscape, m_nOrientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait);
  UpdateOrientationRadios();
  return TRUE;
}

void CGoxPrintDialog::UpdateOrientationRadios() {
  const BOOL usable = m_bOrientWithSelection || IsDlgButtonChecked(kSelection) != BST_CHECKED;
  for (int id : {(int)kPortrait, (int)kLandscape})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(usable);
}

BOOL CGoxPrintDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case kAll:
    case kSelection:
    case kPages:
      CheckRadioButton(kAll, kPages, id);
      UpdateOrientationRadios();
      return TRUE;
    case kPortrait:
    case kLandscape:
      CheckRadioButton(kPortrait, kLandscape, id);
      m_nOrientation = id == kLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
      return TRUE;
    case kBrowse: {
      CString current;
      GetDlgItemText(kFile, current);
      CFileDialog file(FALSE, "pdf", current.IsEmpty() ? "*.pdf" : (LPCSTR)current, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "PDF (*.pdf)\0*.pdf\0\0", this);
      if (file.DoModal() == IDOK) SetDlgItemText(kFile, file.GetPathName());
      return TRUE;
    }
    default:
      return CPrintDialog::OnCommand(wParam, lParam);
  }
}

void CGoxPrintDialog::OnOK() {
  GetDlgItemText(kFile, m_strOutput);
  m_strOutput.Trim();
  m_pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
  if (IsDlgButtonChecked(kPages) == BST_CHECKED) {
    BOOL okFrom = FALSE, okTo = FALSE;
    const UINT from = GetDlgItemInt(kFrom, &okFrom, FALSE), to = GetDlgItemInt(kTo, &okTo, FALSE);
    if (!okFrom || !okTo || from < 1 || to < from || to > 0xFFFF) {
      if (CWnd* w = GetDlgItem(kFrom)) w->SetFocus();
      return;
    }
    m_pd.Flags |= PD_PAGENUMS;
    m_pd.nFromPage = static_cast<WORD>(from);
    m_pd.nToPage = static_cast<WORD>(to);
  } else if (IsDlgButtonChecked(kSelection) == BST_CHECKED) {
    m_pd.Flags |= PD_SELECTION;
  }
  m_nOrientation = IsDlgButtonChecked(kLandscape) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (CreatePrinterDC() == nullptr) return;
  EndDialog(IDOK);
}
