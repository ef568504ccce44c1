// The value a symbol type (and sub-type) keeps out of its fixed set of numbered values, with a
// check box that switches the choice on or off. The same object answers, unshown, whether a
// value is allowed for a type and which value is its default.
#pragma once
#include <vector>

#include "platform/mfc/CListBox.h"
#include "platform/mfc/afxwin.h"

enum {
  IDD_SYMBOL_TYPE_VALUE = 351,
  IDC_STV_ENABLED = 1181,
  IDC_STV_LIST = 1202,
};

class CSymbolTypeValueDlg : public CDialog {
 public:
  CSymbolTypeValueDlg(BOOL enabled, int symbolType, int subType, int value, CWnd* pParent = nullptr);
  BOOL CreateModeless(CWnd* pParent);

  BOOL IsValueAllowed(int symbolType, int subType, int value) const;
  // -100 for a type without entries; the first value of its list (0 for an empty list).
  int GetDefaultValue(int symbolType, int subType) const;
  // The allowed values of a type and sub-type in list order, ranges expanded.
  std::vector<int> AllowedValues(int symbolType, int subType) const;
  // The UI string id of a value's text (0 outside 0-78).
  static UINT ValueTextId(int value);

  BOOL m_bEnabled;
  int m_nSymbolType, m_nSubType, m_nValue;
  // The caller's words for what the values are: the caption and the check box's text.
  CString m_strCaption, m_strCheck;
  int m_nResult = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnEnabledClicked();
  afx_msg void OnListDblClk();
  DECLARE_MESSAGE_MAP()

  struct Entry {
    int type, subType;
    std::vector<int> list;  // 85 starts a range of the next two values, -1 ends it
  };
  const Entry* Find(int symbolType, int subType) const;
  void Finish(int code);
  std::vector<Entry> m_table;
  CListBox m_list;
  BOOL m_bModeless = FALSE;
};
