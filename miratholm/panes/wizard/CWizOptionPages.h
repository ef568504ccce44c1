// The settings wizard's three pages of the option chain pane (pane mode 6).
//
// The product page (dialog 265): exchange, group and option product from the option table, the
// exchanges cut to those the login has rights on. The chosen product is a working value (taken
// from the settings object before the page is shown, written on Finish); the exchange, group and
// product shown reach the settings object's group information at once, whether or not the user
// picked them.
//
// The display page (dialog 266): display type, what the chain shows and how it sorts, the quote
// and arbitrage columns, automatic cycling and the fonts, all working values. The cycle seconds
// are checked (3..180) and written only while cycling is on.
//
// The column page (dialog 267, the mode's last page): the grid's columns in order, a closing
// blank entry always last in the chosen list. It reads the columns when its window is made and
// writes them on Finish; at least one column must stay. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "miratholm/layout/settings/sheets/option/COptionColumnLists.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CStringArray.h"

class CWizOptionProductPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 265, kTitle = 47116;
  static constexpr int kExchange = 1243, kGroup = 1244, kProduct = 1242;

  CWizOptionProductPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  const CString& WorkingSymbol() const { return m_symbol; }

  CComboBox m_cbExchange, m_cbGroup, m_cbProduct;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnExchange();
  afx_msg void OnGroup();
  afx_msg void OnProduct();
  DECLARE_MESSAGE_MAP()

 private:
  int FillExchanges();
  int FillGroups();
  int FillProducts();
  void SelectProduct(int index);
  void StoreSymbolGroupInfo();

  CString m_symbol;
  CStringArray m_row, m_keys, m_groups, m_ids;
};

class CWizOptionDisplayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 266, kTitle = 47117;
  static constexpr int kType1 = 1161, kType2 = 1162, kShow1 = 1163, kShow2 = 1164, kShow3 = 1165, kShow4 = 1170,
                       kSort1 = 1166, kSort2 = 1167, kField1 = 1168, kField2 = 1169, kQuote = 1181,
                       kArbitrage = 1182, kCycle = 1185, kCycleSec = 1121, kFontSize = 1243, kTextFace = 1242,
                       kDigitFace = 1244;

  CWizOptionDisplayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  int m_nType = 0, m_nFontSize = 0, m_nShowType = 0, m_nPriceSortType = 0, m_nShowQuote = 0, m_nCycleMode = 0,
      m_nCycleSec = 3, m_nShowArbitrage = 0, m_nFieldType = 0;
  CString m_strTextFace, m_strDigitFace;

  CButton m_rdType1, m_rdType2, m_rdShow1, m_rdShow2, m_rdShow3, m_rdShow4, m_rdSort1, m_rdSort2, m_rdField1,
      m_rdField2, m_chkQuote, m_chkArbitrage, m_chkCycle;
  CGoxSpinBox m_spCycleSec;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnType();
  afx_msg void OnShowType();
  afx_msg void OnPriceSort();
  afx_msg void OnFieldType();
  afx_msg void OnQuote();
  afx_msg void OnArbitrage();
  afx_msg void OnCycle();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateShowTypeControls();
};

class CWizOptionColumnPage : public CModePropertyPage, public COptionColumnControls, public WizListPairIds {
 public:
  static constexpr UINT kTemplate = 267, kTitle = 47118, kNoColumn = 43524;

  CWizOptionColumnPage();
  ~CWizOptionColumnPage() override;

  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE, after message 43524, when no column is left.
  BOOL Commit() override;

  void AddColumn();
  void RemoveColumn();
  void MoveColumn(bool up);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnAdd() { AddColumn(); }
  afx_msg void OnRemove() { RemoveColumn(); }
  afx_msg void OnUp() { MoveColumn(true); }
  afx_msg void OnDown() { MoveColumn(false); }
  afx_msg void OnAvailableSelChanged();
  afx_msg void OnChosenSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  bool Chosen(const CString& text);
  void RemoveListedFromAvailable();
  void FollowAvailable(const CString& text);

  CGoxToolTip* m_tip = nullptr;
  // Whether the chosen list was built (it needs the title manager); without it nothing is written.
  bool m_bListed = false;
};
