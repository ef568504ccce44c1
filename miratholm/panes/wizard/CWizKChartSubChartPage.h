// The settings wizard's sub-chart page of the K-line chart (dialog 281): per frequency, which of
// the six sub-chart slots are shown and, for slots 0-4, the indicator of each (category and
// catalogue entry) with up to three numeric parameters or one text parameter (a symbol or a data
// item). The page keeps one record per frequency, read from the settings object when its window
// is made, shows the record of the frequency its own list selects, and writes every record into
// the settings object whenever it is left and on Finish; a hidden slot keeps its indicator, only
// its shown flag is written. A chart without a price area (type 5) needs a shown slot among 0-4.
//
// CWizKChartParamLayout lays a slot's parameter area out for its indicator: one routine per
// catalogue position, keyed by the category digit (1-5) and the 1-based position, that labels,
// limits, fills and shows or hides the slot's parameter boxes and text field. UI thread only.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <unordered_map>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/kchart/SubChartRules.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CKChartModeData;
class CWizKChartSubChartPage;

// What the page edits of one frequency (the category is the record's family, the position its
// index); slot s uses params 3s to 3s+2.
using KChartSubChartDraft = CKChartSubChartRecord;

class CWizKChartParamLayout {
 public:
  // The key of a routine: the category digit followed by the position, read as a number.
  static int Key(int category, int item);
  // Every routine of the catalogue's positions; FALSE when that fails.
  bool Build(CWizKChartSubChartPage* page);
  // Runs the routine of (category 1-5, item from 1) for slot of frequency code; a key without a
  // routine leaves the slot's controls as they are. The choice radios show for kind 1030 alone.
  void Apply(int code, int slot, int category, int item);
  size_t RoutineCount() const { return m_map.size(); }

 private:
  using Routine = std::function<void(int code, int slot)>;
  CWizKChartSubChartPage* m_page = nullptr;
  std::unordered_map<int, Routine> m_map;
  int m_first = 0;  // the running slot's first parameter box
};

class CWizKChartSubChartPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 281, kTitle = 47133, kNeedsSubChart = 43520, kPickerTip = 43610;
  static constexpr int kCopy = 1101, kFirstPicker = 1116, kFirstSpin = 1121, kFirstText = 1136, kFirstLabel = 1141,
                       kFirstTextLabel = 1156, kFirstChoice = 1161, kFirstSlot = 1181, kFirstIndicator = 1242,
                       kFirstCategory = 1247, kFreq = 1252, kFirstCompanion = 1222;

  CWizKChartSubChartPage();

  // The page reads the settings when its window is made.
  void LoadFromModeData(CModeData*) override {}
  // Both write every record into the wizard's settings object (the argument is not used).
  void SaveToModeData(CModeData* data) override;
  BOOL Commit() override;
  virtual void OnCommit() {}
  void ResetControls() override;

  // Category 0-4 of the catalogue families 1000, 2000, 0, 100, 200.
  static int FamilyOf(int category) { return subchart_rules::FamilyBase(category); }
  // The kind of catalogue entry item of a category (1001 for a category outside 0-4).
  static int KindOf(int category, int item) { return subchart_rules::KindOf(category, item); }
  // The category and position of a kind (0, 0 when it has none).
  static void CategoryOfKind(int kind, int* category, int* item) {
    subchart_rules::FamilyOfKind(kind, category, item);
  }

  KChartSubChartDraft& Record(int code) { return m_records[code]; }
  int GetShownFreq() const { return m_shownFreq; }
  int GetEditFreq() const { return m_editFreq; }
  // The kind the lists of slot s select.
  int ChosenKind(int slot);
  CKChartModeData* Data() const;

  // ---- What the layout routines use ----
  void SetParamLabel(int k, bool show, const CString& text);
  void SetParamRange(int k, int min, int max);
  // The record's value of the code selected in the list when it lies in min..max and the record
  // holds the indicator the lists select, else the settings value; the box then keeps its range.
  void SetStartValue(int k, int slot, int min, int max, int value);
  void HideParam(int k);
  void ShowTextControls(int slot, bool show);
  void SetTextReadOnly(int slot, bool readOnly);
  void ShowSlotText(int code, int slot, int kind, const CString& settingsText);
  void SetChoiceRadios(int code, int slot);
  void ShowChoiceRadios(int slot, bool show);

  std::array<CComboBox, 5> m_cbCategory, m_cbIndicator;
  std::array<CGoxSpinBox, 15> m_spParam;
  std::array<CButton, 6> m_chkSlot;
  std::array<CGoxIconButton, 5> m_btnPicker;
  std::array<CButton, 10> m_rdChoice;
  std::array<CString, 5> m_slotText;
  std::array<int, 5> m_slotLabelShowType{};
  CButton m_btnCopy;
  CComboBox m_cbFreq;
  CWizKChartParamLayout m_layout;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override { Commit(); }
  void OnCancel() override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnSlotCheck(UINT id);
  afx_msg void OnCategoryChange(UINT id);
  afx_msg void OnIndicatorChange(UINT id);
  afx_msg void OnChoice(UINT id);
  afx_msg void OnPicker(UINT id);
  afx_msg void OnTextKillFocus(UINT id);
  afx_msg void OnFreqChange();
  afx_msg void OnFreqDropDown();
  afx_msg void OnCopyToAll();
  DECLARE_MESSAGE_MAP()

 private:
  void LoadRecords();
  // The controls into the record of code; FALSE when a shown slot's symbol does not resolve.
  BOOL StoreControls(int code);
  // A shown symbol slot's text resolved (lenient: an empty text passes); FALSE, the focus in the
  // edit, when it does not resolve.
  BOOL CheckSymbol(int slot, bool lenient);
  BOOL ResolveSymbolParam(int slot, const CString& text);
  BOOL WriteBack();

  CGoxToolTip m_tip;
  BOOL m_busy = FALSE;
  int m_editFreq = 19, m_shownFreq = 19;
  CRect m_rcDivider;
  std::map<int, KChartSubChartDraft> m_records;
};
