// CGoxImageFileDialog: the save dialog of "save as bitmap": the file dialog with its file-type
// box replaced by two radio buttons choosing what is captured (1 the whole view, 2 the active
// pane). The picture is always a BMP file: ".bmp" is appended to any name that does not end with
// it (EnsureExtension), so "shot.png" is saved as "shot.png.bmp". ConfirmOverwrite asks before an
// existing file of the final name is replaced.
//
// UI thread only.
#pragma once
#include <functional>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CGdiObject.h"

class CGoxImageFileDialog : public CFileDialog {
  DECLARE_DYNAMIC(CGoxImageFileDialog)
 public:
  enum { kOption1 = 9505, kOption2 = 9506 };

  CGoxImageFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                      int nOption, CWnd* pParentWnd);
  int GetOption() const { return m_nOption; }
  // The user's answer; with an answer set (tests) it is asked instead of showing the dialog.
  INT_PTR DoModal() override;
  using Answer = std::function<INT_PTR(CGoxImageFileDialog&)>;
  static void SetAnswer(Answer answer);
  void SelectOption(int nId);
  // The chosen path with its extension made sure of; FALSE when no name was chosen, or the file
  // exists and the user does not want it replaced.
  BOOL ConfirmOverwrite(CString* pPath = nullptr);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnFileNameOK() override { return FALSE; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL AddOptionButtons();
  void FixLayout();

  CButton m_option1, m_option2;
  CFont m_font;
  int m_nOption;
};

// Appends strExt (".bmp") unless the path's last strExt-length characters, lower-cased, hold it.
void EnsureExtension(CString& strPath, const CString& strExt);
