// The general page of the K-line chart settings sheet (dialog 318): symbol and lock, watch list,
// frequency, fonts, line width, grid, symbol rotation and the display flags of the sheet's
// working copy. Nearly every control writes the working copy at once; Commit writes the rotation
// interval (3..180 s, checked only while rotation is on) and the two font faces. A typed symbol
// is resolved on Enter, on the search button (Alt+X), when its edit loses the focus and when the
// page is left; a text that names no symbol keeps the page. UI thread only.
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

class CKChartModeData;
class CGoxSymbolListMgr;

constexpr UINT IDD_KCHART_GENERAL_PAGE = 318;

class CKChartGeneralPage : public CModePropertyPage {
 public:
  CKChartGeneralPage();

  void ResetControls() override;
  BOOL Commit() override;
  // Resolves a typed text (the symbol search with an empty one); TRUE when it named a symbol,
  // which the edit shows and the working copy takes.
  BOOL ResolveSymbol(const CString& text);

  CEdit m_edSymbol, m_edList;
  CComboBox m_cbFreq;
  CFontSizeComboBox m_cbFontSize;
  CButton m_rdLocked, m_rdFollows;
  CGoxIconButton m_btnSearch;
  CButton m_btnList;
  CButton m_chkHighLow, m_chkInspect, m_chkGrid;
  CGoxLineWidthComboBox m_cbLineWidth;
  CButton m_chkRotate, m_chkShowSymbolID;
  int m_cycleTime = 5;
  CGoxSpinBox m_spCycleTime;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CButton m_chkPage;
  CString m_symbolText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnKillActive() override;
  afx_msg void OnPaint();
  afx_msg void OnSearch();
  afx_msg void OnPickList();
  afx_msg void OnLock();
  afx_msg void OnFreq();
  afx_msg void OnFontSize();
  afx_msg void OnLineWidth();
  afx_msg void OnGrid();
  afx_msg void OnRotate();
  afx_msg void OnShowSymbolID();
  afx_msg void OnHighLow();
  afx_msg void OnInspect();
  afx_msg void OnPageFlag();
  afx_msg void OnSymbolKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  CKChartModeData* Data() const;
  void ShowSymbol();
  void ShowListName();

  CGoxToolTip m_tip;
  CGoxSymbolListMgr* m_pLists = nullptr;
  BOOL m_busy = FALSE;
};
