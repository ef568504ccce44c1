// The news bar's settings dialog (template 334): the number of headline rows, the font, and the
// news providers and categories the bar shows. It edits its own copy of the settings (GetData);
// the caller copies them back after IDOK. The providers and categories come from the news source
// snapshot (CNewsSourceRecords) at initialisation.
#pragma once
#include <vector>

#include "miratholm/common/controls/CDlgTreeCtrl.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/news/CNewsBarModeData.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"

class CNewsBarSetDlg : public CDialog {
 public:
  enum { IDD = 334 };
  CNewsBarSetDlg(const CNewsBarModeData& settings, CWnd* pParent = nullptr);
  ~CNewsBarSetDlg() override;

  const CNewsBarModeData& GetData() const { return m_data; }
  // Modeless, for tests and pictures: OK then only records its result.
  BOOL CreateModeless(CWnd* pParent);
  int m_nResult = 0;  // IDOK once OK was taken

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnFilterProvider();
  afx_msg void OnFilterCat();
  DECLARE_MESSAGE_MAP()

 private:
  void FillProviders();
  void FillCategories();
  void FreeRecords();

  BOOL m_bModeless = FALSE;
  CNewsBarModeData m_data;
  CNewsSourceRecords m_sources;
  std::vector<NewsProviderRecord> m_providers;
  std::vector<NewsCategoryRecord> m_categories;
  CComboBox m_cbRows, m_cbTextFace;
  CFontSizeComboBox m_cbFontSize;
  CButton m_chkFilterProvider, m_chkFilterCat;
  CDlgTreeCtrl m_treeProviders, m_treeCategories;
};
