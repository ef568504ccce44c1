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
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class CGoxSymbolListMgr;
class CKChartModeData;

class CWizKChartGeneralPage : public CModePropertyPage {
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
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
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
