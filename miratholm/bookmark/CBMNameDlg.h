// CBMNameDlg: asks for the name of a new category, a new folder, or a category's new name. The
// answer is trimmed at both ends; OK refuses an empty name (62989), a name the file-name check
// refuses, and a name longer than 61 bytes (62988), keeping the dialog open on the edit.
//
// UI thread only.
#pragma once
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

constexpr UINT kBookmarkNameDialog = 25344;

class CBMNameDlg : public CDialog {
 public:
  enum { kNewCategory = 0, kNewFolder = 2, kRenameCategory = 4 };
  enum { kEdit = 1121, kPrompt = 1141 };

  CBMNameDlg(CWnd* pParent, const CString& strInitial, int nMode);
  const CString& GetName() const { return m_strName; }

  // The name check OK runs: TRUE with the trimmed name; FALSE after telling the user.
  static BOOL CheckName(CWnd* pOwner, CString& strName);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString m_strName;
  int m_nMode;
};
