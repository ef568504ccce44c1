// The settings wizard's three pages of the effect pane (pane mode 16). The symbol page (dialog
// 291) is the tick pane's symbol page on the effect pane's settings: the main symbol, the watch
// list, locking, rotation (every 3..180 s) and the symbol id; unlike the tick page it leaves the
// settings object's symbol alone until a typed text is applied. The compare page (dialog 292):
// six compared symbols, the frequency and the period (a relative range, from a date to now, or
// between two dates); leaving it or finishing from it checks the typed dates, that the period
// spans two steps of the frequency, and that no compared symbol repeats the main one or another.
// The display page (dialog 293, the mode's last page): fonts, line width, grid, title and hidden
// prices. Each keeps working values taken from the wizard's settings object before it is shown,
// and the wizard's Finish writes them back. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/panes/wizard/CWizTickPages.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CTime.h"

class CWizEffectSymbolPage : public CWizTickSymbolPage {
 public:
  static constexpr UINT kTemplate = 291, kTitle = 47143;
  static constexpr int kRotate = 1182, kShowSymbolID = 1183;

  CWizEffectSymbolPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CWizEffectComparePage : public CWizTipPage {
 public:
  static constexpr UINT kTemplate = 292, kTitle = 47144;
  static constexpr int kHistButton = 1101, kStartButton = 1102, kEndButton = 1103, kFirstSearch = 1104,
                       kFirstSymbol = 1121, kHistDate = 1127, kStartDate = 1128, kEndDate = 1129, kFirstRange = 1161,
                       kFreq = 1242, kRange = 1243;
  static constexpr int kSymbols = 6;

  CWizEffectComparePage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }
  // The dates of the range mode as typed, the period against the frequency and the compared
  // symbols; FALSE, after telling the user, keeps the page.
  BOOL ValidatePeriod();
  // Symbol i from a typed text (an empty one opens the search); a text that does not resolve
  // empties the entry. The settings object is not touched.
  void ApplySymbolText(int i, const CString& text);

  int m_nRadio = 0, m_nFreq = 0, m_nRangeMode = 0, m_nRangeType = 0;
  CTime m_histDate, m_endDate, m_startDate;
  CStringArray m_others;
  BOOL m_bSuppress = FALSE;
  CEdit m_edSymbols[kSymbols], m_edDates[3];
  CGoxIconButton m_btnSearch[kSymbols], m_btnDates[3];
  CButton m_rdRange[3];
  CComboBox m_cbFreq, m_cbRange;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnWizardFinish() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override { Commit(); }
  void OnCancel() override;
  // Shows the period refusal; a test may answer it.
  virtual void TellText(const CString& text);
  afx_msg void OnPaint();
  afx_msg void OnSymbolSearch(UINT id);
  afx_msg void OnSymbolKillFocus(UINT id);
  afx_msg void OnDateButton(UINT id);
  afx_msg void OnRangeModeRadio(UINT id);
  afx_msg void OnFreq();
  afx_msg void OnRangeType();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowDates();
  void UpdateRangeControls();
  void ShowOtherSymbols();
  bool IsSymbolTextUnchanged(int i);
  BOOL ParseDateEdit(int id, CTime* date, int* outOfRange);
  BOOL CheckRange(int freq, const CTime& start, const CTime& end);
  BOOL ParseOrTell(int id, CTime* date);
  CString MainSymbol() const;
};

class CWizEffectDisplayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 293, kTitle = 47145;
  static constexpr int kDrawGrid = 1181, kFontSize = 1242, kTextFace = 1243, kDigitFace = 1244, kLineWidth = 1245,
                       kDrawTitle = 25002, kHidePrice = 25003;

  CWizEffectDisplayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  int m_nLineWidth = 2, m_nFontSize = 16, m_nDrawGrid = 1, m_nDrawTitle = 1, m_nHidePrice = 0;
  CString m_strDigitFace, m_strTextFace;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CGoxLineWidthComboBox m_cbLineWidth;
  CButton m_chkDrawGrid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  afx_msg void OnLineWidth();
  afx_msg void OnDrawGrid();
  afx_msg void OnDrawTitle();
  afx_msg void OnHidePrice();
  DECLARE_MESSAGE_MAP()
};
