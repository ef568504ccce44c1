// The settings wizard's page of the user web pane (pane mode 13, dialog 287): the address the
// pane shows and whether it has scroll bars. The page keeps both as working values: they come
// from the wizard's settings object before the page is shown, the check box changes only the
// working value, and the wizard's Finish writes the address as typed (empty included) and the
// check into the object. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"

class CWizUserLinkPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 287;
  static constexpr int kAddr = 1121, kScroll = 1181;
  // The step list's place and the divider's, both hidden.
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  // The page's step entry.
  static constexpr UINT kTitle = 47139;

  CWizUserLinkPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  const CString& WorkingAddr() const { return m_addr; }
  int WorkingShowScroll() const { return m_nShowScroll; }

  CEdit m_edAddr;
  CButton m_chkScroll;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnShowScroll();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_addr;
  int m_nShowScroll = 1;
};
