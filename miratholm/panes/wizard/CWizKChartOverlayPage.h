// The settings wizard's overlay page of the K-line chart (dialog 280): per frequency, the six
// moving-average lines, Alligator, the MA channel, the Bollinger band, SAR and CDP drawn over the
// main chart. The records are read from the settings object once, before the page is made, and
// written back only on Finish; the page's own frequency list picks which record the controls
// show and does not change the chart's frequency. UI thread only.
#pragma once
#include <array>
#include <map>

#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartOverlayPage.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CKChartModeData;

class CWizKChartOverlayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 280, kTitle = 47132, kSARNotBelow = 43517;
  static constexpr int kCopy = 1101, kFirstMASpin = 1121, kFirstChannel = 1127, kFirstBand = 1131, kFirstSAR = 1135,
                       kFirstMACheck = 1181, kAlligator = 1187, kChannel = 1188, kBand = 1189, kSAR = 1190,
                       kCDP = 1191, kFreq = 1242, kFirstCalc = 1243, kFirstBasis = 1249;

  CWizKChartOverlayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override;
  virtual void OnCommit() {}

  // The record of a frequency code; a code without one gets a zeroed record.
  CKChartOverlayRecord& Record(int freq) { return m_records[freq]; }
  int GetShownFreq() const { return m_shownFreq; }
  // Whether the SAR values pass: with SAR on, the start value must be below the maximum.
  bool SARValid();

  std::array<CGoxSpinBox, 6> m_spMA;
  std::array<CButton, 6> m_chkMA;
  std::array<CComboBox, 6> m_cbCalc, m_cbBasis;
  CButton m_chkAlligator, m_chkChannel, m_chkBand, m_chkSAR, m_chkCDP, m_btnCopy;
  std::array<CGoxSpinBox, 4> m_spChannel, m_spBand;
  std::array<CGoxSpinBox, 3> m_spSAR;
  CComboBox m_cbFreq;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override { Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnMA(UINT id);
  afx_msg void OnAlligator();
  afx_msg void OnChannel();
  afx_msg void OnBand();
  afx_msg void OnSAR();
  afx_msg void OnCDP();
  afx_msg void OnFreqChange();
  afx_msg void OnFreqDropDown();
  afx_msg void OnCopyToAll();
  DECLARE_MESSAGE_MAP()

 private:
  CKChartModeData* Data() const;
  // The controls into the record of freq (the check boxes wrote theirs when clicked).
  void StoreControls(int freq);
  CKChartOverlayRecord& Selected();

  int m_editFreq = 19, m_shownFreq = 19;
  std::map<int, CKChartOverlayRecord> m_records;
};
