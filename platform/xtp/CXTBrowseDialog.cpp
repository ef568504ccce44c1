#include "platform/xtp/CXTBrowseDialog.h"

#include "platform/mfc/CFileDialog.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"

IMPLEMENT_DYNAMIC(CXTBrowseDialog, CDialog)

namespace {

const char* Local(const char* en, const char* tw, const char* cn) {
  UINT cp = GetACP();
  return cp == 950 ? ACP(tw) : cp == 936 ? ACP(cn) : en;
}

bool IsFolder(const CString& path) {
  if (path.IsEmpty()) return false;
  DWORD a = ::GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CString Trimmed(CString f) {
  while (f.GetLength() > 1 && f[f.GetLength() - 1] == '\\' && !(f.GetLength() == 3 && f[1] == ':')) f = f.Left(f.GetLength() - 1);
  return f;
}

CString ParentOf(const CString& folder) {
  CString f = Trimmed(folder);
  int i = f.ReverseFind('\\');
  if (i < 0) return f;
  if (i == 0 || (i == 2 && f[1] == ':')) return f.Left(i + 1);  // "\" or "C:\"
  return f.Left(i);
}

CString Join(const CString& folder, const CString& name) {
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\') return folder + name;
  return folder + "\\" + name;
}

bool IsAbsolute(const CString& p) { return (!p.IsEmpty() && (p[0] == '\\' || p[0] == '/')) || (p.GetLength() >= 2 && p[1] == ':'); }

}  // namespace

CXTBrowseDialog::CXTBrowseDialog(CWnd* pParent) : CDialog((UINT)0, pParent) {}

CXTBrowseDialog::~CXTBrowseDialog() = default;

INT_PTR CXTBrowseDialog::DoModal() {
  DialogTemplate t(0, 0, 220, 180, Local("Browse for Folder", "瀏覽資料夾", "浏览文件夹"),
                   DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Font(9, "MS Shell Dlg");
  t.LText(stc1, "", 7, 7, 206, 18, SS_NOPREFIX);
  t.LText(stc4, "", 7, 27, 206, 10, SS_NOPREFIX | SS_PATHELLIPSIS);
  t.ListBox(lst1, 7, 40, 206, 112, LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
  t.DefPushButton(IDOK, Local("OK", "確定", "确定"), 109, 159, 50, 14);
  t.PushButton(IDCANCEL, Local("Cancel", "取消", "取消"), 163, 159, 50, 14);
  m_template.assign(reinterpret_cast<const BYTE*>(t.Get()), reinterpret_cast<const BYTE*>(t.Get()) + t.Size());
  if (m_hOwner != nullptr && m_pParentWnd == nullptr) m_pParentWnd = CWnd::FromHandle(m_hOwner);
  if (!InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), m_pParentWnd)) return 0;
  INT_PTR r = CDialog::DoModal();
  return r == -1 ? 0 : r;
}

BOOL CXTBrowseDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(stc1, m_strTitle);
  if (IsFolder(m_strSelPath)) {
    m_strFolder = Trimmed(m_strSelPath);
  } else {
    char cur[1024] = {};
    ::GetCurrentDirectoryA(sizeof cur, cur);
    m_strFolder = cur;
  }
  Refill();
  if (CWnd* list = GetDlgItem(lst1)) GotoDlgCtrl(list);
  return FALSE;
}

BOOL CXTBrowseDialog::BrowseTo(LPCTSTR lpszFolder) {
  CString f = lpszFolder ? lpszFolder : "";
  if (!IsAbsolute(f)) f = Join(m_strFolder, f);
  if (!IsFolder(f)) return FALSE;
  m_strFolder = Trimmed(f);
  if (m_hWnd) Refill();
  return TRUE;
}

void CXTBrowseDialog::Refill() {
  SetDlgItemText(stc4, m_strFolder);
  SendDlgItemMessage(lst1, LB_RESETCONTENT, 0, 0);
  // Only folders: a pattern no file name can match keeps the files out.
  for (const CString& e : CFileDialog::ListFolder(m_strFolder, "\\", 0))
    if (e.GetLength() >= 2 && e[0] == '[') SendDlgItemMessage(lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(e)));
}

CString CXTBrowseDialog::SelectedEntry() const {
  int sel = static_cast<int>(const_cast<CXTBrowseDialog*>(this)->SendDlgItemMessage(lst1, LB_GETCURSEL, 0, 0));
  if (sel < 0) return CString();
  int len = static_cast<int>(const_cast<CXTBrowseDialog*>(this)->SendDlgItemMessage(lst1, LB_GETTEXTLEN, sel, 0));
  if (len < 2) return CString();
  CString text;
  const_cast<CXTBrowseDialog*>(this)->SendDlgItemMessage(lst1, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.GetBuffer(len)));
  text.ReleaseBuffer();
  return text.Mid(1, text.GetLength() - 2);
}

void CXTBrowseDialog::Open(const CString& entry) {
  if (entry.IsEmpty()) return;
  BrowseTo(entry == ".." ? ParentOf(m_strFolder) : Join(m_strFolder, entry));
}

BOOL CXTBrowseDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == lst1 && HIWORD(wParam) == LBN_DBLCLK) {
    Open(SelectedEntry());
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CXTBrowseDialog::OnOK() {
  CString entry = SelectedEntry();
  CString pick = (entry.IsEmpty() || entry == "..") ? m_strFolder : Join(m_strFolder, entry);
  if (!IsFolder(pick)) {
    Refill();  // the folder went away meanwhile
    return;
  }
  m_strSelPath = pick;
  CDialog::OnOK();
}
