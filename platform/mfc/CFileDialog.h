// CFileDialog: the open and save dialogs, our own: a folder's sub-folders and the files that
// match the chosen filter, a file-name box that also takes a folder, a relative or full path or
// a wildcard (which becomes the filter), and the file-type list from the filter text
// ("Text (*.txt)|*.txt|All Files (*.*)|*.*||" or the same parts separated by NULs).
//
// On OK the name is completed as Win32 does: resolved against the shown folder, the default
// extension added when the name has none (OFN_EXTENSIONDIFFERENT set when it has another), and
// checked: OFN_PATHMUSTEXIST (the folder must exist), OFN_FILEMUSTEXIST (open), OFN_CREATEPROMPT,
// OFN_OVERWRITEPROMPT (save: asks before replacing), OFN_NOREADONLYRETURN; then OnFileNameOK
// (TRUE keeps the dialog up). The result is in m_ofn.lpstrFile (nFileOffset and nFileExtension
// set), read through GetPathName and its kin; with OFN_ALLOWMULTISELECT several names typed as
// "a.txt" "b.txt" give "folder\0a.txt\0b.txt\0\0", walked with GetStartPosition and
// GetNextPathName. A file buffer too small for the answer fails with FNERR_BUFFERTOOSMALL.
//
// The dialog's controls have Win32's ids: the list lst1, the type combo cmb1, the name edit
// edt1, the labels stc2 (type), stc3 (name) and stc4 (folder, whose text is the folder shown).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLEINCLUDENOTIFY 0x00400000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
// Control ids of the standard dialogs.
#define chx1 0x0410
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define lst1 0x0460
#define cmb1 0x0470
#define cmb2 0x0471
#define edt1 0x0480

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of NUL-terminated texts, ended by an empty one
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
  ~CFileDialog() override;

  OPENFILENAME m_ofn;
  BOOL m_bOpenFileDialog;

  // IDOK or IDCANCEL; 0 when the dialog could not be made (CommDlgExtendedError's code kept).
  INT_PTR DoModal() override;

  CString GetPathName() const;  // the full path of the (first) file
  CString GetFileName() const;  // the name with its extension
  CString GetFileExt() const;   // the extension without the dot
  CString GetFileTitle() const;  // the name without its extension
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;
  void SetDefExt(LPCSTR lpsz);

  // The code of the last failure (FNERR_...), 0 after a cancel or success.
  DWORD CommDlgExtendedError() const { return m_dwError; }

  // ---- Helpers (also used by the tests) ----
  // The (label, patterns) pairs of a filter whose parts are separated by NULs and that ends with
  // an empty part; a trailing label without patterns is dropped.
  static std::vector<std::pair<CString, CString>> PASCAL ParseFilter(LPCTSTR lpszFilter);
  // Whether a name matches one of the ";"-separated patterns ("*.txt;*.log"), without regard to
  // case; "*.*" also matches names without a dot.
  static BOOL PASCAL MatchesPatterns(LPCTSTR lpszName, LPCTSTR lpszPatterns);
  // The entries the dialog shows for folder: "[..]" (unless a root), "[sub]" for each
  // sub-folder, then the matching files; hidden entries only with OFN_FORCESHOWHIDDEN; each group
  // sorted without regard to case.
  static std::vector<CString> PASCAL ListFolder(LPCTSTR lpszFolder, LPCTSTR lpszPatterns, DWORD dwFlags);

  // A typed name made a full path: resolved against lpszFolder (unless absolute), ".." and "."
  // folded, the default extension added when the name has none (and does not end in a dot);
  // OFN_EXTENSIONDIFFERENT set in *pFlags when it has another, cleared otherwise.
  static CString PASCAL ResolveName(LPCTSTR lpszFolder, LPCTSTR lpszTyped, LPCTSTR lpszDefExt, DWORD* pFlags);

  // ---- Overridables ----
  // TRUE keeps the dialog up (the name was refused).
  virtual BOOL OnFileNameOK();
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The folder shown and the filter in use.
  CString m_strFolder;
  CString m_strPatterns;

 private:
  void Refill();
  void EnterFolder(const CString& folder);
  // Completes and checks the typed names; FALSE keeps the dialog up.
  BOOL AcceptNames(const CString& typed);

  std::vector<char> m_filter;  // the filter with NUL separators
  CString m_strDefExt;
  CString m_strTitle;
  CString m_strInitialDir;
  char m_szFileName[260 * 2];
  char m_szFileTitle[260];
  DWORD m_dwError = 0;
  std::vector<BYTE> m_template;
};
