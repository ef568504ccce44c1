// The two dialogs that edit one sub-chart slot of the K-line pane's settings from the chart:
// CSubChartParamDlg the parameters of the indicator the slot shows, CSubChartDlg the slot's
// indicator chosen from the numbered list of the whole catalogue together with its parameters.
// Both work on a copy of one slot (Load, then Store after OK); what typed values an indicator
// shows is kept per kind in a registry of the dialog's own, so moving through the list and back
// brings them again. The rows each indicator shows come from CTAParamLayoutMap. UI thread only.
#pragma once
#include <array>
#include <functional>
#include <map>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/chartmodel/indicators/TAParams.h"
#include "miratholm/chart/kline/CKChartPaneAction.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"

class CKChartModeData;
class CSubChartDlgBase;

constexpr UINT IDD_SUBCHART_DLG = 341;
constexpr UINT IDD_SUBCHART_PARAM_DLG = 342;

// One layout routine per catalogue position, keyed by the family position + 1 followed by the
// item position + 1 ("1" and "30" give 130).
class CTAParamLayoutMap {
 public:
  BOOL Build(CSubChartDlgBase* owner);
  // Runs the routine of that position on the owner, then shows the choice pair for kind 1030
  // (1, 30) and hides it for every other position; a position without a routine changes nothing.
  void Apply(int rowSet, int familyPos1, int itemPos1);
  BOOL Has(int familyPos1, int itemPos1) const;
  size_t GetCount() const { return m_table.size(); }

 private:
  CSubChartDlgBase* m_owner = nullptr;
  std::map<int, std::function<void()>> m_table;
  int m_rowSet = 0;
  int m_firstRow = 0;
};

class CSubChartDlgBase : public CDialog {
 public:
  CSubChartDlgBase(UINT idd, CWnd* parent);

  // Rows 0-2; a row outside does nothing.
  void SetParamRow(int row, BOOL show, const CString& label);
  void SetParamRange(int row, int min, int max);
  void SetParamValue(int row, int value);
  void ResetParamRow(int row);
  void ClearParamRows();
  void ShowDataRow(int show);
  void HideDataRow() { ShowDataRow(SW_HIDE); }
  void SetDataReadOnly(BOOL readOnly);
  void SetDataText(const CString& text, int kind);
  void ShowChoicePair(BOOL show);
  void SetChoice(int n);
  int GetChoice();
  virtual void ShowNoParamNote() {}

  // The values and text a layout shows for a kind: what this dialog registered for it, else the
  // built-in defaults (for kinds that have none, the slot defaults of the kept settings).
  void LookupValues(int kind, const int defaults[3], int values[3], CString* text);

  // The indicator whose parameters the rows show.
  virtual int CurrentKind() = 0;
  const CSubChartSetting& GetSetting() const { return m_setting; }
  const CString& GetDataText() const { return m_dataText; }
  // The three spin boxes' values as they stand.
  void ReadSpinValues(int out[3]);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void SetUpPickButton();
  BOOL ApplySymbolText(const CString& text);
  afx_msg void OnPick();
  afx_msg void OnDataKillFocus();
  afx_msg void OnChoiceClicked() {}
  DECLARE_MESSAGE_MAP()

  int m_slot = 0;
  int m_freq = 0;
  CKChartModeData* m_settings = nullptr;  // not owned
  CSubChartSetting m_setting;
  CTAParamRegistry m_registry;
  CTAParamLayoutMap m_layout;
  std::array<CGoxSpinBox, 3> m_spin;
  std::array<int, 3> m_values = {2, 2, 2};
  CGoxIconButton m_pick;
  CGoxToolTip m_tip;
  CString m_dataText;
  CButton m_choice1, m_choice2;
  BOOL m_inEnter = FALSE;  // the kill-focus check waits while Enter is handled
};

class CSubChartParamDlg : public CSubChartDlgBase {
 public:
  explicit CSubChartParamDlg(CWnd* parent);
  void Load(CKChartModeData* settings, int slot);
  void Store(CKChartModeData* settings);
  int CurrentKind() override { return m_setting.GetKind(1); }
  void ShowNoParamNote() override;
  const CString& GetIndicatorName() const { return m_indicatorName; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void InitFromSetting();
  CString m_familyName, m_indicatorName;
};

class CSubChartDlg : public CSubChartDlgBase {
 public:
  explicit CSubChartDlg(CWnd* parent);
  void Load(CKChartModeData* settings, int slot);
  void Store(CKChartModeData* settings);
  int CurrentKind() override;
  BOOL IsNewSlot() const { return m_newSlot; }
  int GetShownIndex() const { return m_shown; }
  // Shows list line index (its layout and values) as a selection by the user does.
  void SelectIndex(int index);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelChange();
  afx_msg LRESULT OnDigitsSelected(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void InitFromSetting();
  void LayoutIndex(int index);
  CNumberedListBox m_list;
  std::array<int, 5> m_counts = {};
  std::array<int, 5> m_firsts = {};
  int m_shown = -1;
  int m_family = 1000;
  BOOL m_newSlot = FALSE;
};
