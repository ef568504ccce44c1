// The settings wizard's own pages of the K-line chart pane (pane mode 10). The general page
// (dialog 278): the symbol (written at once when a typed text resolves, or the default list's
// first symbol when the page is left with the box emptied), the watch list (written at once when
// picked), the frequency (written when the page is left, so that the later pages see it), the
// lock, grid, line width, rotation through the list (every 3..180 s, checked only while rotation
// is on), symbol id, high/low marks and the fixed inspector; those last are working values
// written on Finish. The font page (dialog 282, the mode's last page): size and faces, written on
// Finish. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class CGoxSymbolListMgr;
class CKChartModeData;

class CWizKChartGeneralPage : public CWizTipPage {
 public:
  static constexpr UINT kTemplate = 278, kTitle = 47130;
  static constexpr int kSearch = 1101, kPickList = 1102, kSymbol = 1121, kListName = 1122, kCycleTime = 1123,
                       kLocked = 1161, kFollows = 1162, kGrid = 1181, kRotate = 1182, kShowSymbolID = 1183,
                       kHighLow = 1184, kInspect = 1185, kFreq = 1242, kLineWidth = 1243;

  CWizKChartGeneralPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }
  // A typed text looked up (the search with an empty one); a found symbol is shown and goes into
  // the settings object at once. FALSE when nothing was found.
  BOOL ResolveSymbol(const CString& text);

  int m_nLock = 0, m_nGrid = 0, m_nRotate = 0, m_nShowSymbolID = 0, m_nHighLow = 0, m_nLineWidth = 15,
      m_nFreq = 19, m_nCycleTime = 5;
  BYTE m_byInspect = 0;
  CString m_strShown;
  BOOL m_bLeaving = FALSE;

  CEdit m_edSymbol, m_edList;
  CComboBox m_cbFreq;
  CGoxLineWidthComboBox m_cbLineWidth;
  CGoxIconButton m_btnSearch;
  CButton m_btnList, m_rdLocked, m_rdFollows, m_chkGrid, m_chkRotate, m_chkShowSymbolID, m_chkHighLow,
      m_chkInspect;
  CGoxSpinBox m_spCycleTime;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  afx_msg void OnPaint();
  afx_msg void OnSearch();
  afx_msg void OnSymbolKillFocus();
  afx_msg void OnLock();
  afx_msg void OnPickList();
  afx_msg void OnFreq();
  afx_msg void OnGrid();
  afx_msg void OnLineWidth();
  afx_msg void OnRotate();
  afx_msg void OnShowSymbolID();
  afx_msg void OnHighLow();
  afx_msg void OnInspect();
  DECLARE_MESSAGE_MAP()

 private:
  CKChartModeData* Data() const;
  void ShowListName();
  void TakeDefaultSymbol();

  CGoxSymbolListMgr* m_pLists = nullptr;
};

// The chart type page (dialog 279): the main chart's type and price axis, the point-and-figure box
// (method, size, reversal) and the three-line-break line count, written to every frequency on
// Finish (the box values only with point and figure chosen), and the compare symbol, written to
// every frequency as soon as it resolves. The duel chart (type 4) cannot be left without one.
class CWizKChartTypePage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 279, kTitle = 47131;
  static constexpr int kSearch = 1101, kReversal = 1123, kBoxSize = 1124, kCompare = 1125, kLineCount = 1126,
                       kPercentMark = 1141, kSpare = 1142, kLinear = 1165, kLog = 1167, kBoxMethod = 1244;
  // The radio of each chart type 0-6.
  static constexpr int kTypeIds[7] = {1164, 1166, 1168, 1169, 1170, 1171, 1172};

  CWizKChartTypePage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }
  BOOL ResolveCompareSymbol(const CString& text);

  int m_nBoxSize = 0, m_nReversal = 0, m_nLineCount = 3, m_nType = 0, m_nCoord = 1, m_nBoxMethod = 0;
  CString m_strShown;
  BOOL m_bBusy = FALSE;
  CGoxSpinBox m_spBoxSize, m_spReversal, m_spLineCount;
  CEdit m_edCompare;
  CGoxIconButton m_btnSearch;
  CComboBox m_cbBoxMethod;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override { Commit(); }
  BOOL OnKillActive() override;
  afx_msg void OnPaint();
  afx_msg void OnType();
  afx_msg void OnCoord();
  afx_msg void OnBoxMethod();
  afx_msg void OnSearch();
  afx_msg void OnCompareKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  CKChartModeData* Data() const;
  void ShowBox();
  bool TypeChecked(int type) const;

  CGoxToolTip m_tip;
};

class CWizKChartFontPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 282, kTitle = 47134;
  static constexpr int kFontSize = 1243, kTextFace = 1242, kDigitFace = 1244;

  CWizKChartFontPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  int m_nFontSize = 15;
  CString m_strTextFace, m_strDigitFace;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  DECLARE_MESSAGE_MAP()
};
