// The settings sheet of the multi-chart pane (pane mode 12) and its one page (dialog 324): the
// watch list, the grid size, automatic paging, the symbol lock, the marked symbol, volume bars,
// the symbol code, the line width and the fonts of the sheet's working copy. The check boxes
// and the line-width and font-size choices write at once; the grid, the paging interval (only
// while paging is on), the faces and the marked symbol on Commit, which refuses a grid size off
// 1..5, an interval off 3..180 and a marked symbol that is empty or names nothing.
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class CGoxSymbolListMgr;

constexpr UINT IDD_MULTICHART_GENERAL_PAGE = 324;

// The name shown for the pane's list of that type and id: a symbol list's own name, or the
// default list's when it has none; a group's name. FALSE (name untouched on screen) without the
// symbol lists or for a group they cannot name.
BOOL MultiChartListName(CGoxSymbolListMgr* lists, int type, const CString& id, CString& name);

class CMultiChartGeneralPage : public CModePropertyPage {
 public:
  CMultiChartGeneralPage();

  void ResetControls() override;
  BOOL Commit() override;
  // Resolves a typed text; TRUE when it named a symbol, which the page keeps (not yet the
  // working copy) and the edit shows.
  BOOL ResolveMark(const CString& text);
  // The list name shown for a list of that type and id.
  void ShowListName(int type, const CString& id);

  CButton m_btnList;
  CGoxIconButton m_btnSearch;
  CEdit m_edList, m_edMark;
  CGoxSpinBox m_spCycleTime, m_spRow, m_spCol;
  CButton m_chkLock, m_chkMark, m_chkVolChart, m_chkShowSymbolID, m_chkCycle;
  CGoxLineWidthComboBox m_cbLineWidth;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CFontSizeComboBox m_cbFontSize;
  CString m_markID, m_markText;
  int m_cycleTime = 3, m_row = 3, m_col = 3;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnKillActive() override;
  afx_msg void OnPaint();
  afx_msg void OnPickList();
  afx_msg void OnSearch();
  afx_msg void OnLock();
  afx_msg void OnMark();
  afx_msg void OnVolChart();
  afx_msg void OnShowSymbolID();
  afx_msg void OnCycle();
  afx_msg void OnLineWidth();
  afx_msg void OnFontSize();
  afx_msg void OnMarkKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  CMultiChartModeData* Data() const;
  BOOL ResolveBusy(const CString& text);

  CGoxToolTip m_tip;
  CGoxSymbolListMgr* m_pLists = nullptr;
  BOOL m_busy = FALSE;
};

// Restore and save of mode 12's default exchange the settings and fonts (CopyValues).
class CMultiChartModePropertySheet : public TModePropertySheet<CMultiChartModeData> {
 public:
  static constexpr const char* kKind = "CD3C1079-3857-46b2-98AD-192CD19086D0";

  explicit CMultiChartModePropertySheet(CWnd* pPane);
  ~CMultiChartModePropertySheet() override;

  CMultiChartGeneralPage m_page;

 protected:
  void Copy(CMultiChartModeData& to, const CMultiChartModeData& from) override { to.CopyValues(from); }
};
