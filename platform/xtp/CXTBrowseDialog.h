// The folder browser: a modal dialog that shows one folder's sub-folders ("[..]" leads up,
// "[name]" into a sub-folder on a double-click). OK (or Enter) answers the selected sub-folder,
// or the folder shown when none (or "[..]") is selected; GetSelPath then holds it. SetTitle
// gives the text over the list, SetSelPath the folder to start in (the current folder when it
// is empty or does not exist).
//
// Controls: stc1 the title, stc4 the folder shown, lst1 the folder list, IDOK, IDCANCEL.
#pragma once
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileDialog.h"  // the standard dialogs' control ids
#include "platform/mfc/CString.h"

#ifndef stc1
#define stc1 0x0440
#endif

class CXTBrowseDialog : public CDialog {
  DECLARE_DYNAMIC(CXTBrowseDialog)

 public:
  explicit CXTBrowseDialog(CWnd* pParent = nullptr);
  ~CXTBrowseDialog() override;

  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
  CString GetTitle() const { return m_strTitle; }
  void SetSelPath(LPCTSTR lpszPath) { m_strSelPath = lpszPath ? lpszPath : ""; }
  CString GetSelPath() const { return m_strSelPath; }
  void SetOwner(HWND hWnd) { m_hOwner = hWnd; }

  // IDOK or IDCANCEL; 0 when the dialog could not be made.
  INT_PTR DoModal() override;

  // The folder shown while the dialog runs.
  CString GetFolder() const { return m_strFolder; }
  // Shows another folder (an absolute path, or one relative to the folder shown); FALSE when it
  // is not a folder.
  BOOL BrowseTo(LPCTSTR lpszFolder);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void Refill();
  // The list entry selected, without its brackets; empty when none.
  CString SelectedEntry() const;
  void Open(const CString& entry);

  CString m_strTitle, m_strSelPath, m_strFolder;
  HWND m_hOwner = nullptr;
  std::vector<BYTE> m_template;
};
