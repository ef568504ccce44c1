// The overlay page of the K-line chart settings sheet (dialog 320): per frequency, the six
// moving-average lines (period, calculation and price basis), Alligator, the MA channel, the
// Bollinger band, SAR and CDP drawn over the main chart. The page keeps one working record per
// frequency, shows one at a time in its own frequency combo (which does not change the chart's
// frequency) and writes every record into the main-chart records of the working copy on Commit.
// A value is checked only while its line or overlay is on; an out-of-range stored value shows
// its default. UI thread only.
#pragma once
#include <array>
#include <map>

#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CKChartModeData;
class CKChartMainSetting;

constexpr UINT IDD_KCHART_OVERLAY_PAGE = 320;

// What the overlay page edits of one frequency. Band values 2-3 and the SAR values are scaled
// integers (see the parameter table of the page).
struct CKChartOverlayRecord {
  std::array<int, 6> maPeriod{};
  std::array<int, 6> maShown{};
  std::array<int, 6> maCalcType{};
  std::array<int, 6> maBasisType{};
  int alligator = 0;
  std::array<int, 4> channel{};
  int channelShown = 0;
  std::array<int, 4> band{};
  int bandShown = 0;
  std::array<int, 3> sar{};
  int sarShown = 0;
  int cdpShown = 0;
};
using CKChartOverlayRecordMap = std::map<int, CKChartOverlayRecord>;

class CKChartOverlayPage : public CModePropertyPage {
 public:
  CKChartOverlayPage();

  void ResetControls() override;
  BOOL Commit() override;
  // The frequency whose record the controls show.
  int GetShownFreq() const { return m_shownFreq; }
  CKChartOverlayRecord& Record(int freq) { return m_records[freq]; }
  // Chooses a frequency in the combo as the user would.
  void ChooseFreq(int freq);

  std::array<CGoxSpinBox, 6> m_spMA;
  std::array<CButton, 6> m_chkMA;
  std::array<CComboBox, 6> m_cbCalc, m_cbBasis;
  CButton m_chkAlligator, m_chkChannel;
  std::array<CGoxSpinBox, 4> m_spChannel;
  CButton m_chkBand;
  std::array<CGoxSpinBox, 4> m_spBand;
  CButton m_chkSAR;
  std::array<CGoxSpinBox, 3> m_spSAR;
  CButton m_chkCDP, m_chkPage;
  CComboBox m_cbFreq;
  CButton m_btnCopy;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override {}
  afx_msg void OnMA(UINT id);
  afx_msg void OnAlligator();
  afx_msg void OnChannel();
  afx_msg void OnBand();
  afx_msg void OnSAR();
  afx_msg void OnCDP();
  afx_msg void OnPageFlag();
  afx_msg void OnFreqChange();
  afx_msg void OnFreqDropDown();
  afx_msg void OnCopyToAll();
  DECLARE_MESSAGE_MAP()

 private:
  CKChartModeData* Data() const;
  void LoadRecord(int freq);
  void ShowRecord(int freq);
  void SaveControls(int freq);

  int m_shownFreq = 19;
  bool m_loaded = false;
  std::map<int, CKChartMainSetting*> m_mainSettings;
  CKChartOverlayRecordMap m_records;
};
