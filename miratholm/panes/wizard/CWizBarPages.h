// The settings wizard's two pages of the bar pane (pane mode 2). The list page (dialog 255): bars
// are picked category by category from the fixed catalogue into the ordered check list of the
// pane's bars (checked: drawn, in list order); a bar added with no chosen one selected goes last,
// after what the pane shows already. Finish needs at least one chosen and one checked bar. The
// display page (dialog 256, the mode's last page): the title line and the pane's fonts. Each
// keeps working values taken from the wizard's settings object before it is shown; the list page
// writes its list as it stands when the wizard finishes. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"

class CWizBarListPage : public CWizTipPage {
 public:
  static constexpr UINT kTemplate = 255, kTitle = 47106;
  static constexpr int kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104, kAvailable = 1202, kChosen = 1203,
                       kGroup = 1242;

  CWizBarListPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE, after a message, with no chosen or no checked bar.
  BOOL Commit() override;

  void AddBar();
  void RemoveBar();
  void MoveBar(bool up);

  std::vector<UINT> m_barIDs, m_selectIDs;
  CButton m_btnAdd, m_btnRemove;
  CGoxIconButton m_btnUp, m_btnDown;
  CComboBox m_cbGroup;
  CListBox m_lbAvailable;
  CCheckListBox m_lbChosen;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnPaint();
  afx_msg void OnGroupChange();
  afx_msg void OnAvailableSelChange();
  afx_msg void OnChosenSelChange();
  afx_msg void OnAdd() { AddBar(); }
  afx_msg void OnRemove() { RemoveBar(); }
  afx_msg void OnUp() { MoveBar(true); }
  afx_msg void OnDown() { MoveBar(false); }
  DECLARE_MESSAGE_MAP()

 private:
  void FillAvailableList(int group);
  void FillChosenList();
  void RemoveChosenFromAvailable();
  void UpdateMoveButtons(int index);
  void UpdateAddRemove();
  bool RequireSelection(CListBox& list);
  bool IsInShownGroup(const CString& name);
};

class CWizBarDisplayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 256, kTitle = 47107;
  static constexpr int kShowTitle = 1182, kFontSize = 1243, kTextFace = 1242, kDigitFace = 1244;

  CWizBarDisplayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  int m_nShowTitle = 1, m_nFontSize = 0;
  CString m_strTextFace, m_strDigitFace;
  CButton m_chkShowTitle;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnShowTitle();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  DECLARE_MESSAGE_MAP()
};
