// The settings wizard's filter page of the news pane (pane mode 11, dialog 284, the mode's last
// page): the news by the symbols of a watch list, by provider and by category, the providers and
// categories offered from the news sources in two check-box trees. The list, the three filters and
// the chosen codes are working values taken before the page is shown and written on Finish; a
// provider or category filter that is on needs a mark in its tree. While the sources have not
// come at all, the stored filter and codes of that tree are kept as they are. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/CDlgTreeCtrl.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStringArray.h"

class CWizNewsFilterPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 284, kTitle = 47136, kNoProvider = 43513, kNoCategory = 43514;
  static constexpr int kPickList = 1102, kListName = 1122, kFilterProvider = 1181, kFilterCat = 1182,
                       kFilterSymbol = 1183, kProviders = 1202, kCategories = 1203;

  CWizNewsFilterPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // The provider check, then the category check; FALSE after the message of the first that fails.
  BOOL Commit() override;

  CListID m_listID;
  CStringArray m_arProvider, m_arCat;
  int m_nFilterSymbol = 0, m_nFilterProvider = 0, m_nFilterCat = 0;
  CDlgTreeCtrl m_treeProviders, m_treeCategories;
  CButton m_chkFilterSymbol, m_chkFilterProvider, m_chkFilterCat, m_btnPickList;
  CEdit m_edList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnChooseList();
  afx_msg void OnFilterSymbol();
  afx_msg void OnFilterProvider();
  afx_msg void OnFilterCat();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowWatchList();
  void ShowListName(int type, const CString& id);
  bool ProviderCheck();
  bool CategoryCheck();
  void FreeRecords();

  CNewsSourceRecords m_sources;
  std::vector<NewsProviderRecord> m_providers;
  std::vector<NewsCategoryRecord> m_categories;
};
