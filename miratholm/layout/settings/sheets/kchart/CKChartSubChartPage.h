// The sub-chart page of the K-line chart settings sheet (dialog 321): per frequency, which of
// the six sub-chart slots are shown and, for slots 0-4, the indicator of each (family and
// catalogue entry) with up to three numeric parameters or one text parameter (a symbol or a
// data item). Like the overlay page it keeps one working record per frequency, shows one at a
// time in its own frequency combo and writes every record into the working copy on Commit; a
// hidden slot keeps its indicator, only its shown flag is written. A chart without a price area
// (type 5) needs a shown slot among 0-4. UI thread only.
#pragma once
#include <array>
#include <map>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/kchart/CIndicatorParamRows.h"
#include "miratholm/layout/settings/sheets/kchart/SubChartRules.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CKChartModeData;

constexpr UINT IDD_KCHART_SUBCHART_PAGE = 321;

using CKChartSubChartRecordMap = std::map<int, CKChartSubChartRecord>;

class CKChartSubChartPage : public CModePropertyPage {
 public:
  CKChartSubChartPage();

  void ResetControls() override;
  BOOL Commit() override;

  // Family index 0-4 of the catalogue families 1000, 2000, 0, 100, 200.
  static int FamilyBase(int family) { return subchart_rules::FamilyBase(family); }
  // The indicator kind of catalogue entry index of a family (1001 for a family outside 0-4).
  static int KindOf(int family, int index) { return subchart_rules::KindOf(family, index); }
  // The family and catalogue position of a kind (family 0, index 0 when it has none).
  static void FamilyOfKind(int kind, int* family, int* index) { subchart_rules::FamilyOfKind(kind, family, index); }

  int GetShownFreq() const { return m_shownFreq; }
  CKChartSubChartRecord& Record(int freq) { return m_records[freq]; }
  void ChooseFreq(int freq);
  // The kind the combos of slot s choose.
  int ChosenKind(int slot);

  // ---- What the parameter rows use ----
  CKChartModeData* Data() const;
  void SetRowLabel(int row, BOOL show, const CString& text);
  void SetRowRange(int row, int min, int max);
  // The stored value of the frequency's record when it lies in min..max and the record holds
  // the indicator the combos choose, else the fallback; the box then checks its own range.
  void SetRowValue(int freq, int row, int slot, int k, int min, int max, int fallback);
  void ResetRow(int row);
  void ClearRows(int slot);
  void ShowTextField(int slot, BOOL show);
  void HideTextField(int slot) { ShowTextField(slot, FALSE); }
  void SetTextReadOnly(int slot, BOOL readOnly);
  void ShowSlotText(int freq, int slot, const CString& display, int kind);
  void SetChoiceRadios(int freq, int slot);
  void ShowChoiceRadios(int slot, BOOL show);
  BOOL SymbolDisplayText(const CString& symbol, CString* out);

  std::array<CComboBox, 5> m_cbFamily, m_cbIndicator;
  std::array<CGoxSpinBox, 15> m_spParam;
  CIndicatorParamRows m_rows;
  std::array<CButton, 6> m_chkSlot;
  std::array<CGoxIconButton, 5> m_btnSearch;
  std::array<CString, 5> m_slotText;
  std::array<int, 5> m_slotValue{};
  CButton m_btnCopy;
  CComboBox m_cbFreq;
  CButton m_chkPage;
  std::array<CButton, 10> m_rdChoice;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnSlotCheck(UINT id);
  afx_msg void OnFamilyChange(UINT id);
  afx_msg void OnIndicatorChange(UINT id);
  afx_msg void OnChoice(UINT id);
  afx_msg void OnSearch(UINT id);
  afx_msg void OnTextKillFocus(UINT id);
  afx_msg void OnFreqChange();
  afx_msg void OnFreqDropDown();
  afx_msg void OnCopyToAll();
  afx_msg void OnPageFlag();
  DECLARE_MESSAGE_MAP()

 private:
  void LoadRecords();
  void ShowRecord(int freq);
  BOOL SaveControls(int freq);
  BOOL ResolveSlotText(int slot, BOOL acceptEmpty);

  CGoxToolTip m_tip;
  BOOL m_busy = FALSE;
  int m_shownFreq = 19;
  bool m_loaded = false;
  CKChartSubChartRecordMap m_records;
  std::array<int, 5> m_familySize{};
};
