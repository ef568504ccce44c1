/*
 * Runs the program's own print dialog, with its choice of printer or PDF file, range and
 * orientation. DoModal takes one of three ways, without a dialog, through a preset answer or with
 * the registered template, and on each of them IDOK means that CreatePrinterDC gave a DC.
 * OnInitDialog fills the controls from the members and m_pd; OnOK reads them back and checks them
 * before closing. The default orientation lives outside the dialog: the constructor reads it, and
 * a caller that wants a new one kept must store it.
 */
#include "miratholm/docview/CGoxPrintDialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/gdi/printqueue.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

IMPLEMENT_DYNAMIC(CGoxPrintDialog, CPrintDialog)

namespace {

constexpr UINT kIdsPrintFileNotWritable = 35096;

short& DefaultOrientation() {
  static short orientation = DMORIENT_PORTRAIT;
  return orientation;
}

// Registers the template on the first construction; later calls return at the flag. WS_GROUP on
// the first button of each set keeps range and orientation apart as two radio groups.
void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  using D = CGoxPrintDialog;
  DialogTemplate t(0, 0, 250, 146, ACP("列印"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("印表機:"), 7, 9, 44, 10)
      .ComboBox(D::kPrinter, 52, 7, 191, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
      .LText(-1, ACP("輸出檔案:"), 7, 29, 44, 10)
      .EditText(D::kFile, 52, 27, 136, 13, ES_AUTOHSCROLL | WS_TABSTOP)
      .PushButton(D::kBrowse, ACP("瀏覽..."), 193, 26, 50, 14)
      .GroupBox(-1, ACP("列印範圍"), 7, 46, 130, 72)
      .RadioButton(D::kAll, ACP("全部"), 14, 58, 110, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(D::kSelection, ACP("選取的窗格"), 14, 72, 110, 10)
      .RadioButton(D::kPages, ACP("頁數"), 14, 86, 40, 10)
      .EditText(D::kFrom, 56, 84, 28, 13, ES_NUMBER | WS_TABSTOP)
      .LText(-1, "-", 88, 86, 6, 10)
      .EditText(D::kTo, 96, 84, 28, 13, ES_NUMBER | WS_TABSTOP)
      .GroupBox(-1, ACP("方向"), 143, 46, 100, 72)
      .RadioButton(D::kPortrait, ACP("直印"), 150, 58, 80, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(D::kLandscape, ACP("橫印"), 150, 72, 80, 10)
      .DefPushButton(IDOK, ACP("確定"), 138, 125, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 193, 125, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kGoxPrintDialog), t);
}

}  // namespace

// Judges whether the file could be written without creating it. The folder must exist and be both
// writable and searchable, while a file that does not exist yet passes.
BOOL PrintFileWritable(const CString& strFile) {
  const std::string path = PosixPathFromWin(strFile);
  if (path.empty() || path.back() == '/') return FALSE;
  const size_t slash = path.rfind('/');
  // "out.pdf" gives the folder ".", "/out.pdf" gives "/", and "/a/out.pdf" gives "/a".
  const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(folder.c_str(), W_OK | X_OK) != 0) return FALSE;
  // An existing file is overwritten; a folder of that name is not.
  if (::stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ::access(path.c_str(), W_OK) != 0)) return FALSE;
  return TRUE;
}

CGoxPrintDialog::Answer& CGoxPrintDialog::Chooser() {
  static Answer answer;
  return answer;
}

// Setting an empty Answer removes the preset one, since DoModal tests the stored function before
// calling it.
void CGoxPrintDialog::SetAnswer(Answer answer) { Chooser() = std::move(answer); }

short GetDefaultPrinterOrientation() { return DefaultOrientation(); }
void SetDefaultPrinterOrientation(short nOrientation) {
  // Any value other than landscape is stored as portrait.
  DefaultOrientation() = nOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

CGoxPrintDialog::CGoxPrintDialog(BOOL bPrintSetupOnly, BOOL bShowDialog, DWORD dwFlags, CWnd* pParentWnd)
    : CPrintDialog(bPrintSetupOnly, dwFlags, pParentWnd), m_bShowDialog(bShowDialog) {
  m_nOrientation = GetDefaultPrinterOrientation();
  RegisterTemplate();
}

INT_PTR CGoxPrintDialog::DoModal() {
  if (!m_bShowDialog) return CreatePrinterDC() != nullptr ? IDOK : IDCANCEL;
  if (Chooser() || CPrintDialog::HasChooser()) {
    const INT_PTR answer = Chooser() ? Chooser()(*this) : CPrintDialog::DoModal();
    // A preset answer does not pass through OnOK, which makes the DC when the dialog is shown, so
    // it is made here.
    if (answer == IDOK && CreatePrinterDC() == nullptr) return IDCANCEL;
    return answer;
  }
  m_lpszTemplateName = MAKEINTRESOURCEA(kGoxPrintDialog);
  // CDialog's DoModal is called directly, passing over CPrintDialog's, so that the template named
  // above is used.
  return CDialog::DoModal();
}

void CGoxPrintDialog::FillPrinters() {
  m_queues.clear();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kPrinter));
  if (!combo) return;
  combo->ResetContent();
  const std::vector<PrintQueueInfo> queues = PrintQueueList();
  // m_queues keeps the order of the combo rows, so a row index finds its queue. The combo box must
  // therefore stay unsorted.
  for (const PrintQueueInfo& q : queues) m_queues.push_back(CString(q.name.c_str()));
  int chosen = -1;
  for (size_t i = 0; i < queues.size(); ++i) {
    const std::string text = queues[i].description.empty() ? queues[i].name : queues[i].name + " - " + queues[i].description;
    combo->AddString(CString(Utf8ToAcp(text).c_str()));
    if (m_strPrinter == queues[i].name.c_str()) chosen = static_cast<int>(i);
  }
  // The file printer is always there, last; it is the choice without a queue or with a file named.
  combo->AddString(ACP("PDF 檔案"));
  // A named printer that is no longer listed also leads to the PDF row. With two queues, nothing
  // named selects row 0, while a named file or a missing printer selects row 2.
  if (chosen < 0) chosen = queues.empty() || !m_strOutput.IsEmpty() || !m_strPrinter.IsEmpty() ? static_cast<int>(queues.size()) : 0;
  combo->SetCurSel(chosen);
  UpdateFileRow();
}

CString CGoxPrintDialog::ChosenPrinter() const {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kPrinter));
  const int at = combo ? combo->GetCurSel() : -1;
  // The PDF row's index equals m_queues.size(), so it yields an empty name, as does no selection
  // at all. UpdateFileRow and OnOK take an empty name to mean printing to a file.
  return at >= 0 && at < static_cast<int>(m_queues.size()) ? m_queues[static_cast<size_t>(at)] : CString();
}

void CGoxPrintDialog::UpdateFileRow() {
  const BOOL toFile = ChosenPrinter().IsEmpty();
  for (int id : {(int)kFile, (int)kBrowse})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(toFile);
}

BOOL CGoxPrintDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillPrinters();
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
  // Has to follow the range's CheckRadioButton, because it reads whether the selection button is
  // checked.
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
  if (id == kPrinter) {
    if (HIWORD(wParam) == CBN_SELCHANGE) UpdateFileRow();
    return TRUE;
  }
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
  m_strPrinter = ChosenPrinter();
  GetDlgItemText(kFile, m_strOutput);
  m_strOutput.Trim();
  // A queue and a file exclude each other: picking a queue drops any path typed before.
  if (!m_strPrinter.IsEmpty()) m_strOutput.Empty();
  // A file that cannot be written is said while the dialog still holds the user's choices.
  if (m_strPrinter.IsEmpty() && !m_strOutput.IsEmpty() && !PrintFileWritable(m_strOutput)) {
    goxShowMessage(m_hWnd, kIdsPrintFileNotWritable, 0, m_strOutput);
    if (CWnd* w = GetDlgItem(kFile)) {
      w->SetFocus();
      w->SendMessage(EM_SETSEL, 0, -1);
    }
    return;
  }
  // Both range bits are cleared first, so that with neither set again the range is the whole
  // document.
  m_pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
  if (IsDlgButtonChecked(kPages) == BST_CHECKED) {
    BOOL okFrom = FALSE, okTo = FALSE;
    const UINT from = GetDlgItemInt(kFrom, &okFrom, FALSE), to = GetDlgItemInt(kTo, &okTo, FALSE);
    // A range of 5 to 3, a page 0 or an empty field keeps the dialog open. As to is at most 65535
    // and from is no larger, both fit the WORD fields below.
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
  // Without a DC the dialog stays open, so the user can pick another printer or file.
  if (CreatePrinterDC() == nullptr) return;
  EndDialog(IDOK);
}
