// The settings wizard's pages of the tick pane (pane mode 1). The symbol page (dialog 250): the
// symbol, the watch list, whether the pane keeps its symbol or follows linked ones, rotation
// through the list's symbols (every 3..180 s) and the symbol id shown; a typed symbol that
// resolves goes into the settings object at once, the rest waits for Finish. The layout page (dialog 251): the
// pane's layout (five picture icons, exactly one checked), the kind in the layout's free slot,
// the tab strip with its side and automatic rotation (every 3..180 s, checked only while
// rotation is on), the title and group-information bands and the pane's fonts. The page keeps
// working values taken from the wizard's settings object before it is shown; its controls
// change only those, and the wizard's Finish writes them back. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/tick/CTickRotatePage.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CImageList.h"

class CGoxSymbolListMgr;

class CWizTickSymbolPage : public CWizTipPage {
 public:
  static constexpr UINT kTemplate = 250, kTitle = 47101;
  static constexpr int kSearch = 1101, kPickList = 1102, kSymbol = 1121, kListName = 1122, kCycleTime = 1123,
                       kLocked = 1161, kFollows = 1162, kRotate = 1181, kShowSymbolID = 1182;

  CWizTickSymbolPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }
  // A typed text looked up (an empty one opens the search); a found symbol becomes the page's and
  // its text the box's. The settings object is given the page's symbol either way.
  void ApplySymbolText(const CString& text);

  CString m_strSymbol, m_strShown;
  CListID m_listID;
  BOOL m_bSuppress = FALSE;
  int m_nCycleTime = 5, m_nLock = 0, m_nRotate = 0, m_nShowSymbolID = 0;

  CGoxIconButton m_btnSearch;
  CEdit m_edSymbol, m_edList;
  CButton m_btnList, m_rdLocked, m_rdFollows, m_chkRotate, m_chkShowSymbolID;
  CGoxSpinBox m_spCycleTime;

 protected:
  // The same page on another template whose rotation and symbol-id check boxes have the ids
  // given; with giveSymbol the symbol shown reaches the settings object at once.
  CWizTickSymbolPage(UINT templateID, UINT title, int rotateID, int showSymbolID, bool giveSymbol);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override { Commit(); }
  void OnCancel() override;
  afx_msg void OnPaint();
  afx_msg void OnSymbolSearch();
  afx_msg void OnSymbolKillFocus();
  afx_msg void OnChooseList();
  afx_msg void OnShowSymbolID();
  afx_msg void OnRotate();
  afx_msg void OnLock();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowListName();
  // Whether the box's text is the one shown for the page's symbol (without case).
  bool TextUnchanged(CString* text = nullptr);

  CGoxSymbolListMgr* m_pLists = nullptr;
  int m_idRotate = kRotate, m_idShowSymbolID = kShowSymbolID;
  bool m_bGiveSymbol = true;
};

class CWizTickLayoutPage : public CWizTipPage {
 public:
  static constexpr UINT kTemplate = 251, kTitle = 47102;
  static constexpr int kFirstLayout = 1103, kLastLayout = 1107, kCycleTime = 1121, kSeparator1 = 1141,
                       kSeparator2 = 1142, kAlignTop = 1161, kAlignBottom = 1162, kShowTab = 1181,
                       kShowTitle = 1182, kRotate = 1183, kShowGroupInfo = 1186, kKind = 1242, kFontSize = 1243,
                       kTextFace = 1244, kDigitFace = 1245;

  CWizTickLayoutPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  // The free slot's list for a layout: every kind in the wizard's order less those the layout
  // shows itself; from an icon click (keep) the kind given stays selected when still offered,
  // otherwise the layout's default kind is. The working kind is not changed.
  void FillKindCombo(int layout, BOOL keep, int kind);
  // The icon of id checked and the layout its number; an id off the icons unchecks all five.
  void SelectLayoutIcon(int id);
  // The item data of the list's entries, in order.
  std::vector<int> OfferedKinds();

  int m_nCycleTime = 5, m_nFontSize = 0, m_nKind = 0, m_nLayout = 4;
  CString m_strTextFace, m_strDigitFace;
  int m_nShowTitle = 1, m_nRotate = 0, m_nShowTab = 0, m_nTabAlign = 2, m_nShowGroupInfo = 0;

  CGoxModeIcon m_icons[5];
  CComboBox m_cbKind, m_cbTextFace, m_cbDigitFace;
  CFontSizeComboBox m_cbFontSize;
  CButton m_chkShowTab, m_rdAlignTop, m_rdAlignBottom, m_chkRotate, m_chkShowTitle, m_chkShowGroupInfo;
  CGoxSpinBox m_spCycleTime;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnLayoutIcon(UINT id);
  afx_msg void OnKind();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  afx_msg void OnShowTab();
  afx_msg void OnAlign(UINT id);
  afx_msg void OnRotate();
  afx_msg void OnShowTitle();
  afx_msg void OnShowGroupInfo();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL LoadLayoutImages();
  BOOL CreateLayoutIcon(int i);

  CImageList m_images;
};

// The chart page (dialog 252): the intraday chart's kind, price scale (with the percent step,
// 1..100, checked and written only with the percent scale), labels, line colour and width, and
// its extra lines; which symbol-bound options show, and whether CDP may be chosen, follow the
// symbol the settings object holds when the page shows. Market-order and alert prices are never
// offered and are written off.
class CWizTickChartPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 252, kTitle = 47103;
  static constexpr int kPercent = 1121, kChart1 = 1161, kChart2 = 1162, kChart3 = 1163, kChart4 = 1173,
                       kChart5 = 1174, kChart6 = 1175, kScale1 = 1164, kScale2 = 1165, kScale3 = 1166,
                       kScale4 = 1167, kScale5 = 1172, kLabel1 = 1168, kLabel2 = 1169, kColour1 = 1170,
                       kColour2 = 1171, kLineWidth = 1242, kBenchmark = 1184, kMOPrice = 1185, kAlertPrice = 1186,
                       kCDP = 1182, kAvgLine = 1190, kPriceDiff = 1189, kOddPriceDif = 1191, kOddPrice = 1192;

  CWizTickChartPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  int m_nPercent = 3, m_nChart = 0, m_nYScale = 0, m_nYLabel = 0, m_nLineColor = 0, m_nLineWidth = 1;
  int m_nBenchmark = 0, m_nMOPrice = 0, m_nAlertPrice = 0, m_nCDP = 0, m_nPriceDiff = 0, m_nAvgLine = 1;
  int m_nOddPriceDif = 0, m_nOddPrice = 0;
  CGoxSpinBox m_spPercent;
  CGoxLineWidthComboBox m_cbLineWidth;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnPercentFocus();
  afx_msg void OnLineWidth();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateOptionVisibility();
  bool IsChecked(int id) const;
  void Check(int id, bool on);
};

// The volume page (dialog 253): volume bars shown, with their scale and second option (kept
// while the bars are off and given back when they come on again), and the indicator below the
// chart. Volume is written as 1 (off), 2 (on) or 3 (on with the second option).
class CWizTickVolumePage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 253, kTitle = 47104;
  static constexpr int kVolume = 1181, kScale1 = 1172, kScale2 = 1173, kSecond = 1182, kShowInd = 1183,
                       kSeparator = 1142;

  CWizTickVolumePage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  int m_nScale = 1, m_nSecond = 0, m_nShowInd = 0, m_nShown = 0, m_nStored = 0, m_nStoredScale = 1;
  CButton m_chkVolume, m_rdScale1, m_rdScale2, m_chkSecond, m_chkShowInd;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnShowVolume();
  afx_msg void OnShowInd();
  DECLARE_MESSAGE_MAP()

 private:
  void RememberSubOptions();
  void EnableSubOptions(BOOL on);
  void RestoreSubOptions();
};

// The tab list page (dialog 254, the mode's last page): the kinds the pane offers as tabs, in
// order, the checked ones shown; the lists are those of the settings sheet's rotation page, but
// the wizard's Finish writes them (the commit itself writes nothing).
class CWizTickTabListPage : public CTickRotatePage {
 public:
  static constexpr UINT kTemplate = 254, kTitle = 47105;
  CWizTickTabListPage() : CTickRotatePage(kTemplate, kTitle) {}
  BOOL Commit() override { return TRUE; }
  void SaveToModeData(CModeData* data) override;
  // As the rotation page, but a kind listed twice has only its first entry checked.
  void ResetControls() override;
};
