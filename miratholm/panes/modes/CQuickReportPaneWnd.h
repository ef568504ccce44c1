// CQuickReportPaneWnd: the quick-report pane of pane mode 15, the host of one trade-report view
// chosen by the settings' report type ("Layout"). The hosted report and mini-trade dialogs are
// not in this build: the pane shows its background and, in its tab, the report's name; it takes
// the settings sheet's report type and trade-bar link, answers the linked-symbol message (0x60d)
// only while the trade-bar link is on, keeps the deal type a mini-trade report chooses (0x5e2)
// and prints string 59499 on its background. UI thread only.
#pragma once
#include "miratholm/panes/modes/CModePaneBase.h"

class CQuickReportModeData;

void RegisterQuickReportPaneMode();

class CQuickReportPaneWnd : public CModePaneBase {
  DECLARE_DYNCREATE(CQuickReportPaneWnd)

 public:
  static constexpr int kMode = 15;
  static constexpr UINT kCmdSyncTradeBar = 25520;
  static constexpr UINT kMsgLinkedSymbol = 0x60d, kMsgDealType = 0x5e2;

  CQuickReportPaneWnd();
  ~CQuickReportPaneWnd() override;

  CQuickReportModeData* GetQuickSettings();
  void Draw(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  CString GetTitle(BOOL activeTab) override;
  // The report-name string of a report type (0 above 19).
  static UINT ReportNameId(int layout);
  // Symbols the pane passed on to its report while the trade-bar link was on.
  int LinkedSymbols() const { return m_nLinked; }

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;

  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnSyncTradeBar();
  afx_msg LRESULT OnLinkedSymbol(WPARAM, LPARAM);
  afx_msg LRESULT OnDealType(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nLinked = 0;
};
