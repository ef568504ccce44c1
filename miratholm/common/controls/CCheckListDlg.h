// CCheckListDlg: a small modeless dialog of labelled choices with check boxes, all checked at
// first. The owner fills the pairs (label 0, value 0, label 1, value 1, ...), disables itself and
// calls Create; when the dialog closes it posts WM_COMMAND ID_CHECKLIST_CLOSED to its parent,
// which then reads the selection ("label;value" per chosen pair, in list order; empty after
// Cancel or closing) and deletes the object. Pairs with an empty label or value are not shown.
#pragma once
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CPtrArray.h"

constexpr UINT IDD_CHECKLIST = 212;
constexpr UINT IDC_CHECKLIST_LIST = 1202;
// Posted to the parent once the dialog has closed.
constexpr UINT ID_CHECKLIST_CLOSED = 6014;

class CCheckListDlg : public CDialog {
 public:
  CCheckListDlg();

  // Creates, shows and centres the dialog; FALSE when its window cannot be made.
  BOOL Create(CWnd* parent);

  CStringArray m_pairs;
  CStringArray m_selection;
  CCheckListBox m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void Finish();
  CWnd* m_pParent = nullptr;
};
