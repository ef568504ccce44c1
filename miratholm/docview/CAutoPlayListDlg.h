// The editors of the page auto-play lists: the list dialog (the lists of the set, with Add,
// Modify, Delete, Rename and a View choice of list or report style; OK chooses the selected
// list for the caller's key) and the page-picking property page of the Add and Modify sheets
// (pages picked from the user's page folder, favourites or the top menus 0-2, in order, each
// shown for the same number of seconds). Every change is saved to AutoPlayList.xml at once.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/docview/CAutoPlayList.h"
#include "miratholm/layout/LayoutControls.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CTreeCtrl.h"

// 1 to 259 characters, none of / \ < > : " | and no '.'.
BOOL IsPlainListName(const CString& strName);

class CAutoPlayListPage : public CPropertyPage {
 public:
  enum { IDD = 215 };
  enum : UINT {
    kTime = 1121,
    kName = 1122,
    kHidden = 1141,
    kTree = 1202,
    kChosen = 1203,
    kSource = 1242,
    kAdd = 1101,
    kRemove = 1102,
    kUp = 1103,
    kDown = 1104,
  };
  static constexpr UINT kMsgAddPage = 1525;
  enum { kModeNew = 0, kModeModify = 1 };

  // pList: the list to modify (mode 1), else NULL.
  CAutoPlayListPage(CWnd* pOwner, int nMode, const CAutoPlayList* pList, const CAutoPlayListSet* pSet);

  // Read after the sheet closed with IDOK.
  const CString& GetListName() const { return m_strName; }
  const std::vector<CString>& GetPageNames() const { return m_names; }
  const std::vector<CString>& GetPageUrls() const { return m_urls; }
  int GetTime() const { return m_nTime; }

  // ---- What the buttons do (also for the keys and the tree's double click) ----
  void SelectSource(int nSource);
  // Selects the tree's leaf of that name (FALSE when none).
  BOOL SelectTreePage(const CString& strName);
  void AddSelected();
  void RemoveSelected();
  void MoveSelected(int nStep);
  CTreeCtrl& GetTree() { return m_tree; }
  CListBox& GetChosen() { return m_chosen; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

 protected:
  afx_msg void OnSourceChange();
  afx_msg void OnAddClicked() { AddSelected(); }
  afx_msg void OnRemoveClicked() { RemoveSelected(); }
  afx_msg void OnUpClicked() { MoveSelected(-1); }
  afx_msg void OnDownClicked() { MoveSelected(1); }
  afx_msg void OnChosenChange() { UpdateButtons(); }
  afx_msg void OnTreeSelChanged(NMHDR*, LRESULT* pResult);
  afx_msg void OnTreeDblClk(NMHDR*, LRESULT* pResult);
  afx_msg LRESULT OnAddPageMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FillTree();
  void UpdateButtons();
  int GetSpinTime();

  int m_nMode;
  const CAutoPlayList* m_pList;
  const CAutoPlayListSet* m_pSet;
  int m_nSource = 0;
  CComboBox m_source;
  CTreeCtrl m_tree;
  CListBox m_chosen;
  CSpinButtonCtrl m_spin;
  // The addresses of the tree's leaves (item data: index + 1; branches 0).
  std::vector<CString> m_treeUrls;
  CString m_strName;
  std::vector<CString> m_names, m_urls;
  int m_nTime = 5;
};

class CAutoPlayListDlg : public CDialog {
 public:
  enum { IDD = 214 };
  enum : UINT { kAdd = 1101, kModify = 1102, kDelete = 1103, kRename = 1104, kView = 1105, kList = 1202 };
  enum : UINT { kCmdListStyle = 10000, kCmdReportStyle = 10001, kLabelEdit = 1001 };

  CAutoPlayListDlg(CAutoPlayListSet* pSet, int nKey, CWnd* pParent);

  // ---- What the buttons do ----
  void Add();
  void Modify();
  void Delete();
  // Rename: an edit box over the selected entry's label (Enter or leaving it ends the edit,
  // Escape drops it); FALSE without a selected entry. RenameSelected applies a new name;
  // FALSE when refused.
  BOOL BeginRename();
  void EndRename(BOOL bCommit);
  BOOL IsRenaming() const { return m_nEditing >= 0; }
  CEdit& GetLabelEdit() { return m_edit; }
  BOOL RenameSelected(const CString& strText);
  // 0 list style, 1 report style (process-wide).
  void SetViewStyle(int nStyle);
  static int GetViewStyle();
  CListCtrl& GetList() { return m_list; }
  void SelectEntry(int nIndex);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // Runs the sheet of the page (title: string id) modally; IDOK when the user confirmed.
  virtual INT_PTR RunSheet(CAutoPlayListPage& page, UINT nTitleId);
  // The folder the set is saved to.
  virtual CString GetSaveFolder() const;

  void OnOK() override;
  afx_msg void OnAddClicked() { Add(); }
  afx_msg void OnModifyClicked() { Modify(); }
  afx_msg void OnDeleteClicked() { Delete(); }
  afx_msg void OnRenameClicked();
  afx_msg void OnViewClicked();
  afx_msg void OnListChanged(NMHDR*, LRESULT* pResult);
  afx_msg void OnListClick(NMHDR*, LRESULT* pResult);
  afx_msg void OnLabelKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  void Fill();
  void UpdateButtons();
  int GetSelected() const;
  void SaveSet();
  CAutoPlayList* MakeList(const CString& strName, const CString& strID, const CAutoPlayListPage& page) const;

  CAutoPlayListSet* m_pSet;
  int m_nKey;
  CListCtrl m_list;
  CDropDownIconButton m_viewButton;
  CEdit m_edit;
  int m_nEditing = -1;
};
