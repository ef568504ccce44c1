/*
 * Runs a file open or save dialog from a template built in memory and leaves the answer in m_ofn.
 * DoModal builds the controls, OnInitDialog picks the starting folder and filter, and Refill lists
 * the folder again after either changes. OnCommand turns clicks into a new folder, a new filter or
 * a name in the edit box. OnOK passes that box's text to AcceptNames, which changes the view,
 * refuses the name or writes the answer to m_ofn.lpstrFile. The result getters read that buffer,
 * so they depend on its layout: one path, or a folder followed by names, each ended by a NUL.
 */
#include "platform/mfc/CFileDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/CFileFind.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// The dialog's words in the language of the code page.
const char* Local(const char* en, const char* tw, const char* cn) {
  // 950 is the Traditional Chinese code page and 936 the Simplified one; with any other the
  // English text is used as it stands.
  UINT cp = GetACP();
  return cp == 950 ? ACP(tw) : cp == 936 ? ACP(cn) : en;
}

int LastSlash(const CString& s) { return s.ReverseFind('\\'); }

// The Linux path of a folder or file as the dialog shows it (the program's own name when it has
// none): a drive's root is a folder somewhere in the Linux tree, and the user knows it by that.
CString Shown(const CString& path) {
  const std::string posix = PosixPathFromWin(path);
  return posix.empty() ? path : CString(Utf8ToAcp(posix).c_str());
}

CString ParentOf(const CString& folder) {
  CString f = folder;
  while (f.GetLength() > 1 && f[f.GetLength() - 1] == '\\') f = f.Left(f.GetLength() - 1);
  int i = LastSlash(f);
  if (i < 0) return f;
  if (i == 0 || (i == 2 && f[1] == ':')) {
    // Above a drive's root ("C:\" is the data root) lies the rest of the Linux tree.
    const std::string posix = PosixPathFromWin(f.Left(i + 1));
    const size_t slash = posix.find_last_of('/');
    if (posix.size() > 1 && slash != std::string::npos) return CString(WinPathFromPosix(slash == 0 ? "/" : posix.substr(0, slash)).c_str());
    return f.Left(i + 1);
  }
  return f.Left(i);
}

// A folder with no Linux path counts as a root too, so ListFolder offers no way up from it.
bool IsRoot(const CString& folder) {
  const std::string posix = PosixPathFromWin(folder);
  return posix.empty() || posix == "/";
}

// A folder that already ends in a backslash gets no second one: "C:\" and "a" give "C:\a", as
// "C:\b" and "a" give "C:\b\a".
CString Join(const CString& folder, const CString& name) {
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\') return folder + name;
  return folder + "\\" + name;
}

// A drive letter is enough, so "C:a" counts as absolute and is left to FullPath instead of being
// joined to the shown folder.
bool IsAbsolute(const CString& p) { return (!p.IsEmpty() && (p[0] == '\\' || p[0] == '/')) || (p.GetLength() >= 2 && p[1] == ':'); }

// A typed name: a Linux path ("/home/...") by its program name, anything else as typed.
CString FromTyped(const CString& typed) {
  if (typed.IsEmpty() || typed[0] != '/') return typed;
  return CString(WinPathFromPosix(AcpToUtf8(static_cast<LPCSTR>(typed))).c_str());
}

CString FullPath(const CString& p) {
  char buf[1024];
  // The call returns 0 on failure and the size it needs when the buffer is too small, so a result
  // of 1024 or more means buf holds no usable path; p is then returned unchanged.
  DWORD n = ::GetFullPathNameA(p, sizeof buf, buf, nullptr);
  return n > 0 && n < sizeof buf ? CString(buf) : p;
}

DWORD Attributes(const CString& p) { return ::GetFileAttributesA(p); }
// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled out
// first or a missing path would pass as a folder.
bool IsFolder(const CString& p) {
  DWORD a = Attributes(p);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
// Not the opposite of IsFolder: for a path that does not exist both are false.
bool IsFile(const CString& p) {
  DWORD a = Attributes(p);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Matches the whole of s against p without regard to case, "*" standing for any run of characters
// and "?" for exactly one. For "*.txt" and "a.b.txt" the part after the star is tried at each
// position of the name; it fails at ".b.txt" and succeeds at the last ".txt".
bool Wild(const char* p, const char* s) {
  for (;;) {
    if (*p == '\0') return *s == '\0';
    if (*p == '*') {
      while (*p == '*') ++p;
      // A star at the end takes whatever is left, even nothing.
      if (*p == '\0') return true;
      for (; *s; ++s)
        if (Wild(p, s)) return true;
      return false;
    }
    // The name has run out while the pattern still wants a character; this also makes "?" fail at
    // the end of the name.
    if (*s == '\0') return false;
    // The casts keep bytes above 0x7F from reaching tolower as negative values, for which it is
    // undefined.
    if (*p != '?' && tolower(static_cast<unsigned char>(*p)) != tolower(static_cast<unsigned char>(*s))) return false;
    ++p;
    ++s;
  }
}

// The extension of a file name (after its last dot), empty when none.
CString ExtOf(const CString& name) {
  int dot = name.ReverseFind('.');
  int slash = LastSlash(name);
  // A dot before the last backslash belongs to a folder: "a.b\c" has no extension. With neither
  // dot nor backslash both are -1 and the result is empty.
  return dot > slash ? name.Mid(dot + 1) : CString();
}

// "a b" "c" -> the quoted names; otherwise the whole text as one name.
std::vector<CString> SplitNames(const CString& typed, bool multi) {
  std::vector<CString> names;
  CString t = typed;
  t.Trim();
  // Quotes separate names only in a multiple-selection dialog. Text outside the quotes is skipped
  // there, and so is an empty pair.
  if (multi && t.Find('"') >= 0) {
    int i = 0;
    while ((i = t.Find('"', i)) >= 0) {
      int j = t.Find('"', i + 1);
      // An opening quote without a partner ends the list; the names found so far are kept.
      if (j < 0) break;
      CString n = t.Mid(i + 1, j - i - 1);
      if (!n.IsEmpty()) names.push_back(n);
      i = j + 1;
    }
  } else if (!t.IsEmpty()) {
    names.push_back(t);
  }
  return names;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CDialog(static_cast<LPCTSTR>(nullptr), pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
  // Zeroing comes before the fields are filled in, and it also leaves the name buffer as an empty
  // string, which GetStartPosition reports as no result.
  memset(&m_ofn, 0, sizeof(m_ofn));
  memset(m_szFileName, 0, sizeof(m_szFileName));
  memset(m_szFileTitle, 0, sizeof(m_szFileTitle));
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof(m_szFileName);
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
  if (lpszDefExt != nullptr) SetDefExt(lpszDefExt);
  // A longer name is cut to fit, and the copy always ends in a NUL.
  if (lpszFileName != nullptr) lstrcpynA(m_szFileName, lpszFileName, sizeof(m_szFileName));
  if (lpszFilter != nullptr) {
    // "|" separates the parts; it may be a trail byte of a double-byte character, which stays.
    for (const char* p = lpszFilter; *p; ++p) {
      // The test of p[1] keeps a lone lead byte at the end of the text from carrying p past the
      // terminating NUL.
      if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
        m_filter.push_back(*p++);
        m_filter.push_back(*p);
        continue;
      }
      m_filter.push_back(*p == '|' ? '\0' : *p);
    }
    // Two closing NULs end the list even when the text lacks its final "||", since ParseFilter
    // reads until it meets an empty part.
    m_filter.push_back('\0');
    m_filter.push_back('\0');
    // The pointer is taken only after the last push_back, because a growing vector may move its
    // storage.
    m_ofn.lpstrFilter = m_filter.data();
  }
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::SetDefExt(LPCSTR lpsz) {
  // "*.csv" and ".csv" name the extension "csv": only the extension itself is ever appended.
  CString e = lpsz != nullptr ? lpsz : "";
  // TrimLeft removes any leading run of these two characters, so "*.tar.gz" becomes "tar.gz" and
  // keeps its inner dot.
  e.TrimLeft("*.");
  m_strDefExt = e;
  // This points into m_strDefExt, so the two must be changed together; AcceptNames completes names
  // from m_strDefExt.
  m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strDefExt);
}

// Steps over one NUL-terminated part at a time: "Text\0*.txt\0\0" gives the pair ("Text", "*.txt")
// and stops at the empty part. Without that empty part the walk would run beyond the text.
std::vector<std::pair<CString, CString>> PASCAL CFileDialog::ParseFilter(LPCTSTR f) {
  std::vector<std::pair<CString, CString>> out;
  if (f == nullptr) return out;
  while (*f) {
    CString label = f;
    f += strlen(f) + 1;
    if (!*f) break;
    CString patterns = f;
    f += strlen(f) + 1;
    label.Trim();
    patterns.Trim();
    out.emplace_back(label, patterns);
  }
  return out;
}

BOOL PASCAL CFileDialog::MatchesPatterns(LPCTSTR lpszName, LPCTSTR lpszPatterns) {
  if (lpszName == nullptr || lpszPatterns == nullptr) return FALSE;
  CString all = lpszPatterns;
  int start = 0;
  // The comparison includes the length itself, so a list ending in ";" makes one last pass with an
  // empty pattern, which matches nothing.
  while (start <= all.GetLength()) {
    int semi = all.Find(';', start);
    CString p = semi < 0 ? all.Mid(start) : all.Mid(start, semi - start);
    p.Trim();
    // Wild would demand a real dot for "*.*" and so miss a name like "README"; this shortcut gives
    // it the Windows meaning.
    if (p == "*.*" || p == "*") return TRUE;
    if (!p.IsEmpty() && Wild(p, lpszName)) return TRUE;
    if (semi < 0) break;
    start = semi + 1;
  }
  return FALSE;
}

std::vector<CString> PASCAL CFileDialog::ListFolder(LPCTSTR lpszFolder, LPCTSTR lpszPatterns, DWORD dwFlags) {
  std::vector<CString> folders, files;
  CFileFind ff;
  BOOL more = ff.FindFile(Join(lpszFolder, "*.*"));
  while (more) {
    // This call loads the entry examined below and tells whether another follows, so the last
    // entry is still handled after more has become FALSE.
    more = ff.FindNextFile();
    if (ff.IsDots()) continue;
    CString name = ff.GetFileName();
    // Names that start with a dot are hidden by Linux custom, whatever their attributes say.
    bool hidden = ff.IsHidden() || (!name.IsEmpty() && name[0] == '.');
    if (hidden && !(dwFlags & OFN_FORCESHOWHIDDEN)) continue;
    // Folders are listed whatever the patterns are, or a filter would block the way to files
    // below. OnCommand recognises a folder by these brackets.
    if (ff.IsDirectory()) folders.push_back("[" + name + "]");
    else if (MatchesPatterns(name, lpszPatterns)) files.push_back(name);
  }
  ff.Close();
  auto noCase = [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; };
  std::sort(folders.begin(), folders.end(), noCase);
  std::sort(files.begin(), files.end(), noCase);
  std::vector<CString> out;
  if (!IsRoot(lpszFolder)) out.push_back("[..]");
  out.insert(out.end(), folders.begin(), folders.end());
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

CString PASCAL CFileDialog::ResolveName(LPCTSTR lpszFolder, LPCTSTR lpszTyped, LPCTSTR lpszDefExt, DWORD* pFlags) {
  CString typed = FromTyped(lpszTyped != nullptr ? lpszTyped : "");
  // FullPath also folds "." and "..", so the file name is taken from the finished path and not
  // from the typed text.
  CString path = FullPath(IsAbsolute(typed) ? typed : Join(lpszFolder, typed));
  CString def = lpszDefExt != nullptr ? lpszDefExt : "";
  CString file = path.Mid(LastSlash(path) + 1);
  CString ext = ExtOf(file);
  bool different = false;
  // A name typed with a final dot asks for no extension at all (the dot itself goes, as Win32's
  // full-path rules drop it).
  bool noExt = !typed.IsEmpty() && typed[typed.GetLength() - 1] == '.';
  // With "txt" as the default, "a" becomes "a.txt", while "a.log" keeps its name and is marked as
  // different.
  if (ext.IsEmpty() && !def.IsEmpty() && !file.IsEmpty() && !noExt) path += "." + def;
  else if (!def.IsEmpty() && ext.CompareNoCase(def) != 0) different = true;
  if (pFlags != nullptr) {
    if (different) *pFlags |= OFN_EXTENSIONDIFFERENT;
    else *pFlags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
  }
  return path;
}

// ---- Results ------------------------------------------------------------------------------

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const {
  CString p = GetPathName();
  return p.Mid(LastSlash(p) + 1);
}

CString CFileDialog::GetFileExt() const { return ExtOf(GetFileName()); }

// Only the last extension goes: "a.tar.gz" gives "a.tar".
CString CFileDialog::GetFileTitle() const {
  CString n = GetFileName();
  int dot = n.ReverseFind('.');
  return dot >= 0 ? n.Left(dot) : n;
}

CString CFileDialog::GetFolderPath() const {
  CString p = GetPathName();
  // After a choice of several files the buffer's first string is the folder itself; cutting at its
  // last backslash would give the parent.
  if (IsFolder(p) && (m_ofn.Flags & OFN_ALLOWMULTISELECT)) return p;
  int i = LastSlash(p);
  return i < 0 ? CString() : p.Left(i);
}

// The position is a pointer into lpstrFile, so it holds only while that buffer is neither changed
// nor freed.
POSITION CFileDialog::GetStartPosition() const {
  return m_ofn.lpstrFile != nullptr && m_ofn.lpstrFile[0] ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

// For "C:\a\0x.txt\0y.txt\0\0" the first call skips the folder and returns "C:\a\x.txt", the
// second returns "C:\a\y.txt" and sets pos to null.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const char* p = reinterpret_cast<const char*>(pos);
  if (p == nullptr) return CString();
  const char* first = m_ofn.lpstrFile;
  const char* second = first + strlen(first) + 1;
  // A single path is followed by an empty string, so a second string that is not empty means the
  // first one is a folder.
  bool multi = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && *second;
  if (!multi) {
    pos = nullptr;
    return CString(p);
  }
  if (p == first) p = second;  // the first string is the folder
  const char* next = p + strlen(p) + 1;
  pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
  return Join(first, p);
}

// ---- The dialog -----------------------------------------------------------------------------

INT_PTR CFileDialog::DoModal() {
  m_dwError = 0;
  bool open = m_bOpenFileDialog != FALSE;
  const char* title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : open ? Local("Open", "開啟舊檔", "打开") : Local("Save As", "另存新檔", "另存为");
  DialogTemplate t(0, 0, 262, 172, title, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Font(9, "MS Shell Dlg");
  t.LText(stc4, "", 7, 7, 248, 10, SS_NOPREFIX | SS_PATHELLIPSIS);
  t.ListBox(lst1, 7, 20, 248, 90, LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
  t.LText(stc3, Local("File &name:", "檔案名稱(&N):", "文件名(&N):"), 7, 118, 56, 10);
  t.EditText(edt1, 64, 116, 138, 13, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
  t.LText(stc2, open ? Local("Files of &type:", "檔案類型(&T):", "文件类型(&T):") : Local("Save as &type:", "存檔類型(&T):", "保存类型(&T):"),
          7, 136, 56, 10);
  t.ComboBox(cmb1, 64, 134, 138, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
  t.DefPushButton(IDOK, open ? Local("&Open", "開啟(&O)", "打开(&O)") : Local("&Save", "儲存(&S)", "保存(&S)"), 206, 115, 50, 14);
  t.PushButton(IDCANCEL, Local("Cancel", "取消", "取消"), 206, 133, 50, 14);
  // The bytes are copied to a member because t is local, and the dialog is created from them
  // later.
  m_template.assign(reinterpret_cast<const BYTE*>(t.Get()), reinterpret_cast<const BYTE*>(t.Get()) + t.Size());
  // The owner handle counts only when no parent window was given to the constructor.
  if (m_ofn.hwndOwner != nullptr && m_pParentWnd == nullptr) m_pParentWnd = CWnd::FromHandle(m_ofn.hwndOwner);
  if (!InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), m_pParentWnd)) return 0;
  INT_PTR r = CDialog::DoModal();
  if (r == -1) return 0;
  // AcceptNames ends the dialog with IDOK even when the answer does not fit the buffer; the caller
  // sees IDCANCEL and finds the cause in CommDlgExtendedError.
  if (r == IDOK && m_dwError != 0) return IDCANCEL;
  return r;
}

BOOL CFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CString name = m_szFileName;
  // The starting folder is the caller's initial folder if it exists, else the folder of the
  // proposed name, else the current directory.
  if (m_ofn.lpstrInitialDir != nullptr && *m_ofn.lpstrInitialDir && IsFolder(m_ofn.lpstrInitialDir)) {
    m_strFolder = m_ofn.lpstrInitialDir;
  } else if (LastSlash(name) >= 0 && IsFolder(name.Left(LastSlash(name) + (LastSlash(name) == 0 ? 1 : 0)))) {
    m_strFolder = name.Left(LastSlash(name));
  } else {
    char cur[1024] = {};
    ::GetCurrentDirectoryA(sizeof cur, cur);
    m_strFolder = cur;
  }
  if (LastSlash(name) >= 0) name = name.Mid(LastSlash(name) + 1);
  SetDlgItemText(edt1, name);
  auto filters = ParseFilter(m_ofn.lpstrFilter);
  // The combo is created without CBS_SORT, so its entries keep the order of the filters, and an
  // entry's index is also its index in the parsed list.
  for (auto& f : filters) SendDlgItemMessage(cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(f.first)));
  // nFilterIndex counts from 1. Both 0 and a number past the end select the first filter: with two
  // filters, 3 becomes 1.
  DWORD index = m_ofn.nFilterIndex == 0 ? 1 : m_ofn.nFilterIndex;
  if (index > filters.size()) index = 1;
  m_ofn.nFilterIndex = filters.empty() ? 0 : index;
  m_strPatterns = filters.empty() ? CString("*.*") : filters[index - 1].second;
  if (!filters.empty()) SendDlgItemMessage(cmb1, CB_SETCURSEL, index - 1, 0);
  Refill();
  if (CWnd* e = GetDlgItem(edt1)) GotoDlgCtrl(e);
  return FALSE;  // the focus is set
}

// The list box has no LBS_SORT style, so the order made by ListFolder, with "[..]" and the folders
// first, is the order shown.
void CFileDialog::Refill() {
  SetDlgItemText(stc4, Shown(m_strFolder));
  SendDlgItemMessage(lst1, LB_RESETCONTENT, 0, 0);
  for (const CString& e : ListFolder(m_strFolder, m_strPatterns, m_ofn.Flags))
    SendDlgItemMessage(lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(e)));
}

void CFileDialog::EnterFolder(const CString& folder) {
  m_strFolder = FullPath(folder);
  Refill();
}

// A click on a file copies its name to the edit box and a double click also accepts it; a folder
// reacts only to a double click.
BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == lst1 && (code == LBN_DBLCLK || code == LBN_SELCHANGE)) {
    int sel = static_cast<int>(SendDlgItemMessage(lst1, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 when nothing is selected.
    if (sel < 0) return TRUE;
    int len = static_cast<int>(SendDlgItemMessage(lst1, LB_GETTEXTLEN, sel, 0));
    CString text;
    if (len > 0) {
      SendDlgItemMessage(lst1, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.GetBuffer(len)));
      text.ReleaseBuffer();
    }
    bool folder = text.GetLength() >= 2 && text[0] == '[' && text[text.GetLength() - 1] == ']';
    if (!folder) {
      // The name must be in the edit box before OnOK runs, because OnOK reads it from there.
      SetDlgItemText(edt1, text);
      if (code == LBN_DBLCLK) OnOK();
    } else if (code == LBN_DBLCLK) {
      CString sub = text.Mid(1, text.GetLength() - 2);
      EnterFolder(sub == ".." ? ParentOf(m_strFolder) : Join(m_strFolder, sub));
    }
    return TRUE;
  }
  if (id == cmb1 && code == CBN_SELCHANGE) {
    int sel = static_cast<int>(SendDlgItemMessage(cmb1, CB_GETCURSEL, 0, 0));
    auto filters = ParseFilter(m_ofn.lpstrFilter);
    if (sel >= 0 && static_cast<size_t>(sel) < filters.size()) {
      // The combo counts from 0 and nFilterIndex from 1.
      m_ofn.nFilterIndex = sel + 1;
      m_strPatterns = filters[sel].second;
      Refill();
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CFileDialog::OnOK() {
  CString typed;
  GetDlgItemText(edt1, typed);
  // When AcceptNames returns FALSE the dialog stays open, perhaps showing another folder or
  // filter.
  if (AcceptNames(typed)) EndDialog(IDOK);
}

BOOL CFileDialog::OnFileNameOK() { return FALSE; }

// Handles a wildcard or a folder as a change of view, then completes and checks each name in turn.
// The first failed check or declined question returns FALSE before anything is written to the
// caller's buffer.
BOOL CFileDialog::AcceptNames(const CString& typed) {
  bool multi = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
  std::vector<CString> names = SplitNames(typed, multi);
  if (names.empty()) return FALSE;
  if (names.size() == 1 && (names[0].FindOneOf("*?") >= 0)) {
    m_strPatterns = names[0];  // a wildcard becomes the filter
    Refill();
    SetDlgItemText(edt1, "");
    return FALSE;
  }
  std::vector<CString> full;
  for (CString n : names) {
    n = FromTyped(n);
    // The folder test uses the name without the default extension; otherwise typing "docs" to
    // enter a folder would look for "docs.txt".
    CString bare = FullPath(IsAbsolute(n) ? n : Join(m_strFolder, n));
    if (names.size() == 1 && IsFolder(bare)) {
      EnterFolder(bare);
      SetDlgItemText(edt1, "");
      return FALSE;
    }
    CString path = ResolveName(m_strFolder, n, m_strDefExt, &m_ofn.Flags);
    CString folder = path.Left(LastSlash(path) > 0 ? LastSlash(path) : 1);
    const char* caption = m_ofn.lpstrTitle;
    // Either flag requires the folder to exist, in a save dialog as well.
    if (!IsFolder(folder) && (m_ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
      MessageBox(Shown(path) + Local("\nThe path does not exist.\nCheck the path and try again.",
                              "\n路徑不存在。\n請檢查路徑後再試一次。", "\n路径不存在。\n请检查路径后再试一次。"),
                 caption, MB_OK | MB_ICONWARNING);
      return FALSE;
    }
    bool exists = IsFile(path);
    if (m_bOpenFileDialog && !exists && (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
      MessageBox(Shown(path) + Local("\nFile not found.\nCheck the file name and try again.",
                              "\n找不到檔案。\n請檢查檔案名稱後再試一次。", "\n找不到文件。\n请检查文件名后再试一次。"),
                 caption, MB_OK | MB_ICONWARNING);
      return FALSE;
    }
    // MessageBox stands last in the condition, so the question appears only when the other tests
    // hold; any answer but Yes keeps the dialog open.
    if (m_bOpenFileDialog && !exists && (m_ofn.Flags & OFN_CREATEPROMPT) &&
        MessageBox(Shown(path) + Local("\nThis file does not exist.\nDo you want to create it?", "\n檔案不存在。\n要建立它嗎?",
                                "\n文件不存在。\n要创建它吗?"),
                   caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
      return FALSE;
    if (!m_bOpenFileDialog && exists && (m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
        MessageBox(Shown(path) + Local(" already exists.\nDo you want to replace it?", " 已經存在。\n要取代它嗎?",
                                " 已经存在。\n要替换它吗?"),
                   caption, MB_YESNO | MB_ICONWARNING) != IDYES)
      return FALSE;
    if (exists && (m_ofn.Flags & OFN_NOREADONLYRETURN) && (Attributes(path) & FILE_ATTRIBUTE_READONLY)) {
      MessageBox(Shown(path) + Local("\nThe file is read-only.\nUse a different name.", "\n此檔案是唯讀的。\n請使用其他名稱。",
                              "\n此文件为只读。\n请使用其他名称。"),
                 caption, MB_OK | MB_ICONWARNING);
      return FALSE;
    }
    full.push_back(path);
  }
  // The answer into the caller's buffer: one path, or the folder and the names.
  std::string out;
  // Both are offsets into the answer. For "C:\a\b.txt" the name starts at 5 and the extension at
  // 7.
  WORD offset, extension = 0;
  if (full.size() == 1) {
    out = static_cast<LPCSTR>(full[0]);
    offset = static_cast<WORD>(LastSlash(full[0]) + 1);
    int dot = full[0].ReverseFind('.');
    // A dot before the name belongs to a folder: "C:\a.b\c" has its dot at 4 and its name at 7, so
    // the extension offset is the length, 8, where the NUL stands.
    extension = static_cast<WORD>(dot >= offset ? dot + 1 : full[0].GetLength());
    out.push_back('\0');
  } else {
    CString folder = full[0].Left(LastSlash(full[0]));
    out = static_cast<LPCSTR>(folder);
    out.push_back('\0');
    // Taken after the folder's NUL, so it is the offset of the first name: 5 for "C:\a".
    offset = static_cast<WORD>(out.size());
    for (const CString& p : full) {
      out += static_cast<LPCSTR>(p.Mid(LastSlash(p) + 1));
      out.push_back('\0');
    }
  }
  // This extra NUL ends the list of names, and after a single path it is the empty second string
  // that GetNextPathName looks for.
  out.push_back('\0');
  // The size counts the NULs: "C:\a\b.txt" has 10 characters and needs 12 bytes.
  if (m_ofn.lpstrFile == nullptr || out.size() > m_ofn.nMaxFile) {
    // Win32 puts the size needed in the buffer's first two bytes.
    if (m_ofn.lpstrFile != nullptr && m_ofn.nMaxFile >= 2) {
      // The size is capped at 65535, the most a WORD can hold.
      WORD need = static_cast<WORD>(std::min<size_t>(out.size(), 0xFFFF));
      memcpy(m_ofn.lpstrFile, &need, sizeof need);
    }
    m_dwError = FNERR_BUFFERTOOSMALL;
    // TRUE closes the dialog, and DoModal turns the stored error into IDCANCEL.
    return TRUE;
  }
  // The answer is stored before OnFileNameOK is called, so an override can read it through
  // GetPathName. A refusal there keeps the dialog up but leaves the buffer filled.
  memcpy(m_ofn.lpstrFile, out.data(), out.size());
  m_ofn.nFileOffset = offset;
  m_ofn.nFileExtension = extension;
  if (m_ofn.lpstrFileTitle != nullptr && m_ofn.nMaxFileTitle > 0)
    lstrcpynA(m_ofn.lpstrFileTitle, full[0].Mid(LastSlash(full[0]) + 1), m_ofn.nMaxFileTitle);
  return !OnFileNameOK();
}
