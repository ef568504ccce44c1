/*
 * Prompts for a category or folder name, with title and prompt chosen by the mode. OK passes the
 * edit's text through the static CheckName, and only an accepted name replaces the stored one, so
 * a cancelled dialog still returns the initial name.
 */
#include "miratholm/bookmark/CBMNameDlg.h"

#include "clientlibs/goxUtil/CCheckFileName.h"
#include "miratholm/bookmark/BookmarkFile.h"
#include "platform/mfc/CEdit.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 200, 62, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(CBMNameDlg::kPrompt, "", 7, 7, 186, 10)
      .EditText(CBMNameDlg::kEdit, 7, 19, 186, 14, ES_AUTOHSCROLL | WS_TABSTOP)
      .DefPushButton(IDOK, ACP("確定"), 89, 41, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 143, 41, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kBookmarkNameDialog), t);
}

}  // namespace

CBMNameDlg::CBMNameDlg(CWnd* pParent, const CString& strInitial, int nMode)
    : CDialog(kBookmarkNameDialog, pParent), m_strName(strInitial), m_nMode(nMode) {
  RegisterTemplate();
}

BOOL CBMNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The defaults serve a new category; renaming one changes only the title.
  UINT title = IDS_BM_TITLE_NEW_CATEGORY, prompt = IDS_BM_PROMPT_CATEGORY;
  if (m_nMode == kNewFolder) {
    title = IDS_BM_TITLE_NEW_FOLDER;
    prompt = IDS_BM_PROMPT_FOLDER;
  } else if (m_nMode == kRenameCategory) {
    title = IDS_BM_TITLE_RENAME_CATEGORY;
  }
  CString text;
  text.LoadString(title);
  SetWindowText(text);
  text.LoadString(prompt);
  SetDlgItemText(kPrompt, text);
  SetDlgItemText(kEdit, m_strName);
  if (CEdit* edit = static_cast<CEdit*>(GetDlgItem(kEdit))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
  // FALSE keeps the focus just set on the edit; TRUE would let the dialog choose the focus.
  return FALSE;
}

BOOL CBMNameDlg::CheckName(CWnd* pOwner, CString& strName) {
  // Trimming comes first so that a name of blanks counts as empty. The caller's string is changed
  // even when the check then fails.
  strName.Trim(' ');
  if (strName.IsEmpty()) {
    ShowBookmarkMessage(pOwner, IDS_BM_NAME_EMPTY);
    return FALSE;
  }
  if (!CCheckFileName::IsValidName(pOwner, strName, TRUE)) return FALSE;
  if (strName.GetLength() > kMaxBookmarkNameBytes) {
    ShowBookmarkMessage(pOwner, IDS_BM_NAME_TOO_LONG);
    return FALSE;
  }
  return TRUE;
}

void CBMNameDlg::OnOK() {
  CString name;
  GetDlgItemText(kEdit, name);
  if (!CheckName(this, name)) {
    if (CWnd* edit = GetDlgItem(kEdit)) edit->SetFocus();
    return;
  }
  m_strName = name;
  EndDialog(IDOK);
}
