// The settings sheet of the option chain pane (pane mode 6): a working copy of the pane's
// settings, the general page (dialog 310: the series as class, month and contract of the option
// table, display type, what the grid shows and how it sorts, quote and arbitrage columns,
// automatic cycling, fonts) and the column page (dialog 311: the grid's columns in order).
// Alt+D and Alt+Q show the pages. Saving as default also drops the default's column widths and
// scroll place. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/sheets/option/COptionColumnLists.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CStringArray.h"

constexpr UINT IDD_OPTION_GENERAL_PAGE = 310;
constexpr UINT IDD_OPTION_TITLE_PAGE = 311;

class COptionGeneralPage : public CModePropertyPage {
 public:
  COptionGeneralPage();
  void ResetControls() override;
  // FALSE without a chosen contract (telling the user when the option products have not come or
  // the login may see none of them), with a cycling period out of range (the spin box tells the
  // user) or when the settings refuse the contract.
  BOOL Commit() override;
  static constexpr UINT kStrProductsMissing = 36120, kStrNoRights = 36121;
  // Why the series list is empty (one of the two), 0 when it is not.
  UINT m_nMissing = 0;

  CButton m_rdType1, m_rdType2, m_rdShow1, m_rdShow2, m_rdShow3, m_rdShow4, m_rdSort1, m_rdSort2, m_rdField1,
      m_rdField2, m_chkQuote, m_chkArbitrage, m_chkCycle;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbClass, m_cbMonth, m_cbContract;
  CStringArray m_row, m_products, m_months, m_symbols;
  CGoxSpinBox m_spCycle;
  int m_nCycleSec = 3;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnType();
  afx_msg void OnShowType();
  afx_msg void OnPriceSort();
  afx_msg void OnFieldType();
  afx_msg void OnQuote();
  afx_msg void OnArbitrage();
  afx_msg void OnCycle();
  afx_msg void OnClassChanged();
  afx_msg void OnMonthChanged();
  afx_msg void OnContractChanged();
  afx_msg void OnFontSize();
  DECLARE_MESSAGE_MAP()

 private:
  COptionModeData* Data() const;
  void FillClasses();
  void FillMonths();
  void FillContracts();
  void ComposeGroupInfo();
  void ApplyShowType();
};

class COptionTitlePage : public CModePropertyPage, public COptionColumnControls {
 public:
  COptionTitlePage();
  void ResetControls() override;
  // FALSE, after message 43524, with no column chosen.
  BOOL Commit() override;

  void AddColumn();
  void RemoveColumn();
  void MoveColumn(bool up);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  afx_msg void OnAdd() { AddColumn(); }
  afx_msg void OnRemove() { RemoveColumn(); }
  afx_msg void OnUp() { MoveColumn(true); }
  afx_msg void OnDown() { MoveColumn(false); }
  afx_msg void OnAvailableSelChanged();
  afx_msg void OnChosenSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  COptionModeData* Data() const;
  void SyncAvailable();

  CGoxToolTip m_tip;
  CUIntArray m_arTitleID;
};

class COptionModePropertySheet : public TModePropertySheet<COptionModeData> {
 public:
  static constexpr const char* kKind = "90509C04-73F6-4620-A16A-05F2FEE41C07";
  explicit COptionModePropertySheet(CWnd* pPane);

  // As every sheet's, and the default's call, put and spread widths emptied, FirstCol 0 and
  // ScrollPosInfo "<ActiveItem>,0".
  BOOL SaveModeAsDefault() override;

  COptionGeneralPage m_pageGeneral;
  COptionTitlePage m_pageTitle;

 protected:
  void Copy(COptionModeData& to, const COptionModeData& from) override { to.CopyValues(from); }
};
