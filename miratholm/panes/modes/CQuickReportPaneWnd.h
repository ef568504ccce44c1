// CQuickReportPaneWnd: the quick-report pane of pane mode 15. It fills itself with the trade
// report (CTradeReportPane): the day's orders and fills of one account of the active trade
// service, queried through the trade API and kept current by its order and fill pushes, the
// newest row marked, a working order cancelled from its row or with the checked ones. The
// settings' report type ("Layout") chooses the market (Hong Kong, futures and options, else
// stocks) and whether the fills show under the orders; in its tab the pane shows the report's
// name. Report types 6 and 7 show the broker's order-status and fill web pages instead
// (CBrokerWebPageDlg), report type 8 the order forms on tabs (CMiniTradeTabPage), report types
// 3 and 13 the stock account's holdings (CStockHoldingDlg), report type 5 the sub-brokerage
// account's Hong Kong holdings (CHKHoldingDlg) and report type 4 the futures account's open
// positions (COpenInterestDlg), whose picked rows go to the main frame's order form as ready
// orders. It answers the linked-symbol message (0x60d) only while the trade-bar
// link is on, keeps the deal type a mini-trade report chooses (0x5e2) and prints string 59499.
// UI thread only.
#pragma once
#include <memory>

#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"

class CAccountPickerWnd;
class CBrokerWebPageDlg;
class CMiniTradeTabPage;
class CQuickReportModeData;
class CTradeReportPane;

void RegisterQuickReportPaneMode();

class CQuickReportPaneWnd : public CModePaneBase {
  DECLARE_DYNCREATE(CQuickReportPaneWnd)

 public:
  static constexpr int kMode = 15;
  static constexpr UINT kCmdSyncTradeBar = 25520;
  static constexpr UINT kMsgLinkedSymbol = 0x60d, kMsgDealType = 0x5e2;
  static constexpr UINT_PTR kTimerService = 9250;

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
  // What a report type shows: its market (0 stocks, 1 futures and options, 2 Hong Kong) and
  // whether it is a fills report.
  static int MarketOfLayout(int layout);
  static bool IsFillsLayout(int layout);
  // Whether a report type is an expanded one (orders: more columns, prices untrimmed; fills:
  // the same grids).
  static bool IsExpandedLayout(int layout);
  // The report type's other column set: 0 and 2, 1 and 16, 9 and 14, 10 and 17, 11 and 15, 12
  // and 18; any other type is its own.
  static int ToggledLayout(int layout);
  // The report's expand button: the settings take the other column set of the report type.
  void ToggleExpanded();
  // The report type of a market (0 stocks, 1 futures and options, 2 Hong Kong) that shows the
  // orders or the fills, normal or expanded.
  static int LayoutOfMarket(int market, bool fills, bool expanded);
  // The hosted report (NULL before the window exists).
  CTradeReportPane* GetReport() const { return m_pReport.get(); }
  // The broker's web page of report types 6 (the order-status page) and 7 (the fill page); NULL
  // for the other types.
  CBrokerWebPageDlg* GetWebPage() const { return m_pWeb.get(); }
  // The holdings or open positions of report types 3, 4, 5 and 13; NULL for the other types.
  CAccountPickerWnd* GetPositions() const { return m_pPositions.get(); }
  // What a report type shows in place of the report: 1 the stock holdings, 2 the open
  // positions, 3 the Hong Kong holdings, 0 none of them.
  static int PositionsKindOfLayout(int layout);
  // The order forms of report type 8; NULL for the other types.
  CMiniTradeTabPage* GetMiniTrade() const { return m_pMiniTrade.get(); }
  // Whether a report type shows the quick report itself (every type but the holdings,
  // positions, web-page and order-form ones); a type the report has no layout of shows the
  // stock orders, as type 0.
  static bool ShowsReportOfLayout(int layout);
  // The page kind of the broker's web page a report type shows (3 orders, 4 fills), else 0.
  static int WebPageKindOfLayout(int layout);

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  // The pane's own painting stays off the hosted report, which covers the client area.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  void OnLayoutChanged() override;
  // The page's settings reach the pane only once its frame lists it: the report type is applied
  // then (and whenever the settings are replaced).
  void OnInitialUpdate() override;
  void OnModeDataChanged(CModeData* settings) override;
  // A refresh (0x605), the pane's showing and its frame's activation ask the holdings or
  // positions shown to query again; the showing and the activation ask the report again too, and
  // a refresh presses the report's query button.
  void OnRefreshData() override;
  void OnShowPane(BOOL shown) override;
  void OnSplitterTracking(BOOL tracking) override;
  void OnActivateFrame(BOOL active) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  // A press on the pane itself (no report covers it) makes its frame the page's active one.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnSyncTradeBar();
  afx_msg void OnPaneZoom();
  afx_msg LRESULT OnStockMgrNotice(WPARAM, LPARAM);
  afx_msg LRESULT OnLinkedSymbol(WPARAM, LPARAM);
  afx_msg LRESULT OnDealType(WPARAM, LPARAM);
  afx_msg LRESULT OnTradeBar(WPARAM, LPARAM);
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Gives the report the market and grids of the settings' report type, or shows the broker's
  // web page of the type instead.
  void ApplyReportType();
  // Shows the web page of that kind (0: none, the report shows) and loads it.
  void ShowWebPage(int nPageKind);
  void ReloadWebPage();
  // Shows the order forms (report type 8) or drops them.
  void ShowMiniTrade(BOOL bShow);
  // Shows the holdings (1), open positions (2) or Hong Kong holdings (3) afresh, queried, or
  // drops them (0).
  void ShowPositions(int nKind);
  // Hands the report the active trade service when it or its login changed.
  void FollowService();

  int m_nLinked = 0;
  int m_nAppliedLayout = -1;
  // An account of another market was chosen: the report type becomes that market's.
  void FollowMarket(int market);
  // Posts the report its silent refresh (0x563 without a sender).
  void AskReportAgain();
  CString m_strTsid;
  BOOL m_bConnected = FALSE;
  CTradeReportModeData m_reportData;
  std::unique_ptr<CTradeReportPane> m_pReport;
  std::unique_ptr<CBrokerWebPageDlg> m_pWeb;
  std::unique_ptr<CMiniTradeTabPage> m_pMiniTrade;
  std::unique_ptr<CAccountPickerWnd> m_pPositions;
};
