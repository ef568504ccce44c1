// The settings sheet of the signal pane (pane mode 8): a working copy of the pane's settings and
// four pages: display (dialog 314: list or ticker, speed, tabs, rotation, the optional columns in
// order and the chosen ones, fonts), alerts (315: the alerts of the catalogue the pane shows, in
// order, and the active ones), conditions (338: two conditions per market, each usable only with
// a right to an exchange of its market) and filters (316: exchanges, price and average-volume
// floors per market in their own dialogs, watch list). Alt+G, Alt+F, Alt+H and Alt+N show the
// pages. UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"

constexpr UINT IDD_SIGNAL_DISPLAY_PAGE = 314;
constexpr UINT IDD_SIGNAL_ALERT_PAGE = 315;
constexpr UINT IDD_SIGNAL_EXCHANGE_PAGE = 316;
constexpr UINT IDD_SIGNAL_PRICE_FILTER = 330;
constexpr UINT IDD_SIGNAL_VOLUME_FILTER = 331;
constexpr UINT IDD_SIGNAL_CONDITION_PAGE = 338;

class CSignalDisplayPage : public CModePropertyPage {
 public:
  CSignalDisplayPage();
  void ResetControls() override;
  // FALSE with a rotation period out of range (the spin box tells the user) or, after message
  // 43529, with no column checked; type, speed and fonts are stored anyway.
  BOOL Commit() override;
  void MoveColumn(bool up);

  CButton m_rdType2, m_rdType1;
  CComboBox m_cbSpeed;
  CButton m_chkShowTab, m_chkRotate;
  CGoxSpinBox m_spCycle;
  CButton m_chkShowDB;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CCheckListBox m_lbColumns;
  CGoxIconButton m_btnUp, m_btnDown;
  int m_nCycleTime = 5;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnType();
  afx_msg void OnShowTab();
  afx_msg void OnRotate();
  afx_msg void OnShowDB();
  afx_msg void OnUp() { MoveColumn(true); }
  afx_msg void OnDown() { MoveColumn(false); }
  afx_msg void OnColumnSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  CSignalModeData* Data() const;
  void ApplyType();
  void UpdateArrows(int index);

  CGoxToolTip m_tip;
};

class CSignalAlertPage : public CModePropertyPage {
 public:
  CSignalAlertPage();
  void ResetControls() override;
  // FALSE after message 43523 with no chosen alert, or 43509 with no active one (the chosen list
  // is stored then). In the wizard the column widths start afresh, one set per tab.
  BOOL Commit() override;
  void AddAlert();
  void RemoveAlert();
  void MoveAlert(bool up);

  CComboBox m_cbGroup, m_cbSubGroup;
  CAlertListBox m_lbAvailable;
  CAlertCheckListBox m_lbChosen;
  CButton m_btnAdd, m_btnRemove;
  CGoxIconButton m_btnUp, m_btnDown;

 protected:
  // The ids of the two group lists and of the two alert lists, for a page of another dialog
  // (the settings wizard's), which maps their notifications itself.
  struct ListIds {
    int group, subGroup, available, chosen;
  };
  CSignalAlertPage(UINT templateId, UINT caption, const ListIds& ids);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnDestroy();
  afx_msg void OnAdd() { AddAlert(); }
  afx_msg void OnRemove() { RemoveAlert(); }
  afx_msg void OnUp() { MoveAlert(true); }
  afx_msg void OnDown() { MoveAlert(false); }
  afx_msg void OnGroupChanged();
  afx_msg void OnSubGroupChanged();
  afx_msg void OnChosenSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  struct Group {
    CAlertGroup group;
    int market = -1;
    CAlertDefRecord* records = nullptr;  // the catalogue of the group's market, owned
    int count = 0;
  };
  CSignalModeData* Data() const;
  void FreeTables();
  void LoadTables();
  void BuildCurrent();
  void FillAvailable();
  void FillChosen();
  void RemoveChosenFromAvailable();
  void UpdateArrows(int index);
  void UpdateButtons();
  CString ShownName(const CAlertDefRecord* record, int market) const;

  ListIds m_ids;
  CGoxToolTip m_tip;
  std::vector<Group> m_groups;
  std::vector<CAlertDefRecord*> m_current;
};

class CSignalConditionPage : public CModePropertyPage {
 public:
  CSignalConditionPage();
  void ResetControls() override;
  // Six conditions, Taiwan 0 and 1, Hong Kong 0 and 1, China 0 and 1; refuses only in the wizard,
  // for a checked condition's value out of range.
  BOOL Commit() override;

  CButton m_checks[6];
  CDeltaSpinBox m_spins[6];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnCheck(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  struct Row {
    int market, condition, kind, id, parent, object, value, min, max, dp;
  };
  CSignalModeData* Data() const;
  void EnableSpins(int button);

  std::vector<Row> m_rows;
};

// The per-market floors of the price filter (CDeltaSpinBox, 1..999999 with 2 decimals) or of the
// average-volume filter (1..100000): six rows of label 1141+row, check box 1181+row and spin box
// 1121+row; a row is usable only when its market is in the mask (rows 0-3 bit 4, row 4 bit 2,
// row 5 bit 1). A row switched off gives 0.
class CSignalFilterDlg : public CDialog {
 public:
  CSignalFilterDlg(bool price, int mask);
  int m_nFlag[CSignalModeData::kRows] = {};
  int m_nValue[CSignalModeData::kRows] = {};

  CStatic m_labels[CSignalModeData::kRows];
  CButton m_checks[CSignalModeData::kRows];
  // The row's spin box: a delta spin box of the price dialog, a plain one of the volume dialog.
  CGoxSpinBox& Spin(int row) { return m_bPrice ? static_cast<CGoxSpinBox&>(m_priceSpins[row]) : m_volumeSpins[row]; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCheck(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  bool RowOffered(int row) const;
  CDeltaSpinBox m_priceSpins[CSignalModeData::kRows];
  CGoxSpinBox m_volumeSpins[CSignalModeData::kRows];
  bool m_bPrice;
  int m_nMask;
};

class CSignalExchangePage : public CModePropertyPage {
 public:
  CSignalExchangePage();
  void ResetControls() override;
  // FALSE after message 43527 (price filter on without a market), 43528 (the same for volume),
  // 43512 (exchange filter on without an exchange) or a refused data exchange.
  BOOL Commit() override;
  // How the price (1101) and volume (1102) dialogs run: modally, unless a test installs its own
  // runner (an empty function restores the modal run).
  using FilterRunner = std::function<INT_PTR(CSignalFilterDlg&)>;
  static void SetFilterRunner(FilterRunner runner);
  void EditFilter(bool price);

  CButton m_chkPrice, m_btnPrice, m_chkVolume, m_btnVolume, m_chkExch;
  CCheckListBox m_lbExch;
  CButton m_chkList;
  CEdit m_edList;
  CButton m_btnList;
  int m_nMask = 0;
  int m_nPriceState = 0, m_nVolumeState = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnPriceCheck();
  afx_msg void OnVolumeCheck();
  afx_msg void OnExchCheck();
  afx_msg void OnExchChange();
  afx_msg void OnPrice() { EditFilter(true); }
  afx_msg void OnVolume() { EditFilter(false); }
  afx_msg void OnPickList();
  DECLARE_MESSAGE_MAP()

 private:
  CSignalModeData* Data() const;
  void ShowListName();

  CListID m_listID;
  // Index in the exchange list of TSE, OTC, HK stock, HK futures and options, Shanghai,
  // Shenzhen; -1 when absent.
  int m_nFlagEntry[6] = {-1, -1, -1, -1, -1, -1};
};

// Shared with the settings wizard's signal pages. The markets of the alert catalogue's top groups
// (bit 1 Taiwan, 2 Hong Kong, 4 China).
int SignalMarketMask();
// The quote service's exchanges into box (Taiwan and Hong Kong as two entries each; item data the
// exchange number), the index of each flagged entry (TSE, OTC, HK stock, HK futures and options,
// Shanghai, Shenzhen; -1 when absent) into flagEntry, and the stored exchanges checked.
void FillSignalExchanges(CCheckListBox& box, int (&flagEntry)[6], CSignalModeData& d);
// The name the watch-list box shows for list (type 0: the default list's).
CString SignalWatchListName(const CListID& list);

class CSignalModePropertySheet : public TModePropertySheet<CSignalModeData> {
 public:
  static constexpr const char* kKind = "A02525CC-0C58-487b-B3C6-62344183FE66";
  explicit CSignalModePropertySheet(CWnd* pPane);

  CSignalDisplayPage m_pageDisplay;
  CSignalAlertPage m_pageAlert;
  CSignalExchangePage m_pageExchange;
  CSignalConditionPage m_pageCondition;

 protected:
  void Copy(CSignalModeData& to, const CSignalModeData& from) override { to = from; }
};
