// The settings sheet of the news pane (pane mode 11): a working copy of the pane's settings, the
// display page (pane type, ticker speed, font, title line) and the filter page (headlines by
// watch list, provider and category). The pane copies its settings into m_data (CopyBaseFrom,
// then CopyValues), runs the sheet and takes m_data back on OK. Restore-defaults and
// save-as-default exchange the news settings with mode 11's default, never the shared flag words.
// Alt+G and Alt+R show the pages. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/CDlgTreeCtrl.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

constexpr UINT IDD_NEWS_DISPLAY_PAGE = 322;
constexpr UINT IDD_NEWS_FILTER_PAGE = 323;

// The entry of the three-speed list that shows a stored ticker speed: 1 and 3 their own, any
// other value the middle one.
inline int NewsSpeedIndex(int speed) { return speed == 1 ? 0 : speed == 3 ? 2 : 1; }

class CNewsDisplayPage : public CModePropertyPage {
 public:
  CNewsDisplayPage();
  void ResetControls() override;
  // Always TRUE: every value here is a choice from a list.
  BOOL Commit() override;

  CButton m_rdTicker, m_rdHeadlines, m_rdWithStory, m_chkShowTitle;
  CComboBox m_cbSpeed, m_cbTextFace;
  CFontSizeComboBox m_cbFontSize;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  BOOL OnApply() override { return Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnType();
  DECLARE_MESSAGE_MAP()

 private:
  CNewsModeData* Data() const;
};

class CNewsFilterPage : public CModePropertyPage {
 public:
  CNewsFilterPage();
  void ResetControls() override;
  // FALSE, after a message, while a provider or category filter is on with nothing chosen.
  BOOL Commit() override;

  CDlgTreeCtrl m_treeProviders, m_treeCategories;
  CButton m_chkFilterSymbol, m_chkFilterProvider, m_chkFilterCat, m_btnPickList;
  CEdit m_edList;
  CListID m_listID;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnApply() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPickList();
  afx_msg void OnFilterProvider();
  afx_msg void OnFilterCat();
  DECLARE_MESSAGE_MAP()

 private:
  CNewsModeData* Data() const;
  void ShowListName();
  void FillProviders();
  void FillCategories();
  void FreeRecords();

  CNewsSourceRecords m_sources;
  std::vector<NewsProviderRecord> m_providers;
  std::vector<NewsCategoryRecord> m_categories;
};

// Restore-defaults and save-as-default exchange the news settings with mode 11's default
// (CopyValues), never the shared flag words.
class CNewsModePropertySheet : public TModePropertySheet<CNewsModeData> {
 public:
  static constexpr const char* kKind = "0C61C97E-AFA5-45a1-81C1-86AAB17840AC";

  explicit CNewsModePropertySheet(CWnd* pPane);

  CNewsDisplayPage m_pageDisplay;
  CNewsFilterPage m_pageFilter;

 protected:
  void Copy(CNewsModeData& to, const CNewsModeData& from) override { to.CopyValues(from); }
};
