// The settings wizard's four pages of the bid/ask pane (pane mode 7).
//
// The symbol page (dialog 268): the pane's market, one entry per sub-group of the market groups
// (group type 4) that holds a symbol. A pick reaches the settings object at once, as the chart
// page reads it whenever it becomes active: the exchange market offers the fifth data kind and the
// over-the-counter market the sixth.
//
// The chart page (dialog 269): chart, table and tab strip, chart type, frequency, line width,
// rotation, the twelve table columns, data mode, the data kinds and the up/down limit, all working
// values. Leaving it or Finish needs the chart or the table, a kind when kinds are chosen and a
// rotation period in 3..180 while it rotates; Finish also needs a column while the table shows.
//
// The chart list page (dialog 270): the listed charts in order, the checked ones selected. The
// font page (dialog 271, the mode's last): fonts and the title line. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/bidask/CBidAskModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CStringArray.h"

class CWizBidAskSymbolPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 268, kTitle = 47119;
  static constexpr int kSymbol = 1242;

  CWizBidAskSymbolPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  const CString& WorkingID() const { return m_strID; }
  CComboBox m_cbSymbol;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnSymbolChange();
  DECLARE_MESSAGE_MAP()

 private:
  void FillSymbols();
  CString m_strID;
  CStringArray m_symbols;  // parallel to the entries
};

class CWizBidAskChartPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 269, kTitle = 47120;
  static constexpr int kColumns = 12, kKinds = 6;
  static constexpr int kChart = 1182, kTable = 1183, kTab = 1181, kType = 1243, kFreq101 = 1163, kFreq105 = 1162,
                       kFreq115 = 1170, kRotate = 1184, kCycle = 1121, kLineWidth = 1242, kFirstColumn = 1185,
                       kModeOn = 1164, kModeOff = 1165, kLimitOn = 1166, kLimitOff = 1167, kAllData = 1168,
                       kChosenData = 1169, kSeparator = 1142;
  static constexpr int kKindIds[kKinds] = {1198, 1199, 1200, 1201, 1283, 1284};
  static constexpr UINT kNoChartOrTable = 43504, kNoColumn = 43524, kNoKind = 43533, kTypeNames = 44030;

  CWizBidAskChartPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // The page's checks (FALSE after telling the user), then a column while the table shows.
  BOOL Commit() override;

  int m_nCycleTime = 5, m_nColumnsOn = 12, m_nShowChart = 1, m_nShowTable = 1, m_nShowTab = 1, m_nRotate = 0,
      m_nDataMode = 0, m_nFreq = 105, m_nType = 1, m_nLineWidth = 1, m_nUpDownLimit = 0, m_nDataType = 0;
  int m_nColumn[kColumns] = {};
  int m_nKind[kKinds] = {};

  CButton m_chkChart, m_chkTable, m_chkTab, m_rdFreq101, m_rdFreq105, m_rdFreq115, m_chkRotate, m_rdModeOn,
      m_rdModeOff, m_rdLimitOn, m_rdLimitOff, m_rdAllData, m_rdChosenData;
  CButton m_chkColumn[kColumns], m_chkKind[kKinds];
  CComboBox m_cbType;
  CGoxLineWidthComboBox m_cbLineWidth;
  CGoxSpinBox m_spCycle;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnChart();
  afx_msg void OnTable();
  afx_msg void OnTab();
  afx_msg void OnRotate();
  afx_msg void OnType();
  afx_msg void OnLineWidth();
  afx_msg void OnFreq();
  afx_msg void OnDataMode();
  afx_msg void OnUpDownLimit();
  afx_msg void OnDataKind();
  afx_msg void OnKind();
  afx_msg void OnColumn(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableChartControls();
  void EnableTableControls();
  void EnableKinds(bool on);
  void UpdateDataType();
};

class CWizBidAskChartListPage : public CModePropertyPage, public CBidAskChartListControls, public WizListPairIds {
 public:
  static constexpr UINT kTemplate = 270, kTitle = 47121, kChartNames = 44030;

  CWizBidAskChartListPage();
  ~CWizBidAskChartListPage() override;

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  void AddChart();
  void RemoveChart();
  void MoveChart(bool up);

  CUIntArray m_arChartID, m_arSelectChartID;
 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnAdd() { AddChart(); }
  afx_msg void OnRemove() { RemoveChart(); }
  afx_msg void OnUp() { MoveChart(true); }
  afx_msg void OnDown() { MoveChart(false); }
  afx_msg void OnChosenSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void FillAvailable();
  void RemoveListedFromAvailable();
  void UpdateAddRemove();
  void UpdateMoveButtons(int index);

  CGoxToolTip* m_tip = nullptr;
};

class CWizBidAskFontPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 271, kTitle = 47122;
  static constexpr int kFontSize = 1244, kTextFace = 1245, kDigitFace = 1246, kShowTitle = 1184;

  CWizBidAskFontPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  int m_nFontSize = 15, m_nShowTitle = 0;
  CString m_strTextFace, m_strDigitFace;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CButton m_chkShowTitle;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  afx_msg void OnShowTitle();
  DECLARE_MESSAGE_MAP()
};
