// The main frame's trade docking panes: one pane per trade service (6600 + its index, titled
// string 37009) that holds the service's order form, and the report pane (6703) with the order
// and fill reports. The pane manager (`CTradePaneMgr`, the frame's docking-pane manager) makes
// them hidden at the frame's creation, docks them where the frame's bar properties say (the
// order panes only at the top or bottom), keeps the active service pane, follows each service's
// trade connection, answers the order hand-off's questions (supported markets, order fields,
// prepared orders) and saves the properties back when the frame goes.
//
// A service pane holds the trade API's trade bar (`CTradePaneBarWnd`); what its forms send goes
// out through the manager (`SendOrders`) with the trade API's confirmation.
//
// The status bar's trade-pane switch (`CTradePaneSwitchWnd`, pane 5068): a chooser of the
// current trade pane (with more than one), a button that shows or hides it and one for the
// report pane.
//
// UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/CXTPStatusBar.h"

class CMainFrame;
class COrder;
class CTradeReportModeData;
class CWebTradeWnd;
class CTradeReportPane;
class CStockKey;
class CTradePaneMgr;
class CTradeBar;
class CTradeBarForm;
class CTradePriceSetting;

enum : UINT {
  kIdFirstTradePane = 6600,  // 6600 + n: the pane of the n-th trade service
  kIdLastTradePane = 6619,
  kIdTradeReportPane = 6703,
  kIdsTradePaneTitle = 37009,
  kIdsTradePaneChooser = 37007,
  kIdsPaneHiddenCaption = 37022,  // "%s" of a hidden pane (the button shows it)
  kIdsPaneShownCaption = 37023,
  kIdsTradeReportTitle = 57880,
  kIdsTradeSettingsCaption = 62650,
  kIdsTradingStopped = 37021,
  kIdTradePaneSwitch = 5068,
  kCmdToggleTradePane = 5069,
  kCmdChooseTradePane = 5070,
  kCmdToggleReportPane = 5074,
  kCmdDockOrderTop = 5085,  // 5085 / 5086: order panes at the top / bottom
  kCmdDockOrderBottom = 5086,
  kCmdDockReportLeft = 5087,  // 5087-5090: the report pane left, right, top, bottom
  kCmdDockReportBottom = 5090,
  kCmdTradeSettings = 6423,
  kCmdTradeSafety = 6424,
  kCmdFirstOrderCommand = 6725,  // 6725-6730: order commands of the active pane
  kCmdOrderBidSide = 6729,
  kCmdOrderAskSide = 6730,
  kCmdLastOrderCommand = 6730,
  kCmdOrderFieldPrice = 6727,
  kCmdOrderFieldVolume = 6728,
  kCmdOrderWhole = 7125,   // an order to take as it is
  kCmdOrderSymbol = 7126,  // a symbol offered to the form
  kMsgAccountSwitching = 0x5B2,  // lParam: the service id text
  kMsgAccountSwitched = 0x5B3,
  kMsgTradeReportLayout = 0x563,  // to the report window: lay out for the report pane's side
  kCmdTradeConnectFirst = 1950,   // 1950 + n: the session connects trade service n
  kMsgTradePaneLogin = WM_USER + 0x7A1,  // to the frame: lParam the service id text to log in
  // To the frame from the status bar's trade pane: wParam 1 logs the active trade service in
  // again, 2 opens the session's message list.
  kMsgTradeStatusAction = 0x5C5,
  kCaptionServicePage = 6620,  // caption buttons of the trade panes: the service's web page,
  kCaptionHidePane = 9901,     // pin the pane away,
  kCaptionNever = 9900,        // and one the trade panes never show
};

// The order channel's codes the pane manager takes (0x537).
enum : int {
  kOrderCodeOrderList = -13,  // a CPtrArray* of COrder* (owned)
  kOrderCodeHidePane = -8,    // lParam the pane id (0: 6600)
  kOrderCodeResendState = -5,
  kOrderCodeTradeState = -4,  // lParam the trade bar window whose state changed (not owned)
  kOrderCodeReport = -31,     // a COrder* report for the report pane (owned)
};

// An order flag: trading in the order's product is stopped; no list holding one is sent.
constexpr unsigned int kOrderFlagTradingStopped = 0x08u;

// The kinds of docking panes: 1 a trade bar, 2 the report pane, 3 a web-trade window (none of
// this trade API's services has one).
enum : int { kTradePaneBar = 1, kTradePaneReport = 2, kTradePaneWeb = 3 };

// The trade API's trade settings of the user (NULL without a trade API).
CTradePriceSetting* GetTradeSettings();

// The window of a service pane: the trade API's trade bar (its stock form and its futures and
// options form, picked by the kind buttons at its left) and, while the service is not connected,
// the session's log-in button. The bar's send comes here: the order's fields are checked (a
// refused order names its field in the form's status and goes nowhere) and the pane manager
// sends it with the trade API's confirmation.
class CTradePaneBarWnd : public CWnd {
 public:
  enum : UINT { kIdLogin = 6642, kIdStockKind = 6643, kIdFutOptKind = 6644 };
  // The bar's forms by kind.
  enum : int { kStockForm = 0, kFutOptForm = 1 };
  CTradePaneBarWnd() = default;
  ~CTradePaneBarWnd() override;
  BOOL CreateBarWnd(CWnd* pParent, const CString& strServiceId, CTradePaneMgr* pMgr);
  // The connection state (TRUE connected): the forms list the service's accounts again and the
  // send buttons follow it; the log-in button shows while the service is not connected.
  void SetConnected(BOOL bConnected);
  CTradeBar* GetBar() const { return m_pBar.get(); }
  CTradeBarForm* GetActiveForm() const;
  // Shows the form of another kind and marks its button.
  void SelectKind(int nKind);
  // The form of the order's kind (stocks, or futures and options), shown; NULL when the service
  // has no account of that kind.
  CTradeBarForm* SelectTradeForOrder(const COrder& order);
  // Takes the order's account, side, symbol (without the market suffix), price and quantity (qty
  // > 0 in trading units wins over the order's volume) into the form of its kind.
  BOOL LoadOrder(const COrder& order, int nQty);
  // Takes only the order's symbol (both legs' first, without the market suffix) into the form of
  // its kind; the form's other fields stay as they are.
  BOOL LoadSymbol(const COrder& order);
  // The shown form's account, symbol, price and quantity (its own field ids: kIdAccount,
  // kIdSymbol, kIdPrice, kIdQuantity of the stock form); "" without one.
  CString GetFieldText(UINT nId) const;
  // The shown form's side ('B' / 'S', 0 none) and account count.
  int GetSide() const;
  int GetAccountCount() const;
  // The form's order: checked, then sent through the pane manager; TRUE when it went out.
  BOOL SendFormOrder(COrder* pOrder);
  const CString& GetServiceId() const { return m_strServiceId; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLogin();
  afx_msg void OnStockKind() { SelectKind(kStockForm); }
  afx_msg void OnFutOptKind() { SelectKind(kFutOptForm); }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnTradeBarMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(int cx, int cy);
  CString m_strServiceId;
  CTradePaneMgr* m_pMgr = nullptr;
  HWND m_hFrame = nullptr;  // the frame the pane is on: the session's log-in goes through it
  BOOL m_bConnected = FALSE;
  std::unique_ptr<CTradeBar> m_pBar;
  CButton m_stockKind, m_futOptKind, m_login;
};

// The report window of the report pane: the trade report pane (the active service's orders and
// fills of one account, queried from the trade service and kept up by its pushes) over a strip of
// report lines: a line per order (the panes' sent orders and the trade API's reports of them: a
// report of an order listed already updates its line) and per fill, newest first (at most
// kMaxLines). The strip shows when the pane is tall enough for both.
class CTradePaneReportWnd : public CWnd {
 public:
  static constexpr int kMaxLines = 200;
  CTradePaneReportWnd() = default;
  ~CTradePaneReportWnd() override;
  // pModeData: the frame's report-pane settings (may be NULL).
  BOOL CreateReport(CWnd* pParent, CTradeReportModeData* pModeData = nullptr);
  CTradeReportPane* GetReportPane() const { return m_pPane.get(); }
  // A line of its own; strKey names the order it stands for ("" none): a line of that order
  // already listed is updated in place instead.
  void AddLine(const CString& strLine, const std::string& strKey = std::string());
  // The line of a sent order or a report (its order's line when listed).
  void AddOrder(const COrder& order);
  // The order a line stands for: its service and number; "" for a fill or an unnumbered order.
  static std::string OrderKey(const COrder& order);
  // A report of the trade API; any thread.
  void QueueReport(const COrder& order);
  int GetLineCount() const;
  CString GetLine(int i) const;
  // The side it lays itself out for (the report pane's docking side).
  void SetDirection(int nDirection) { m_nDirection = nDirection; }
  int GetDirection() const { return m_nDirection; }
  void SetService(const CString& strServiceId, BOOL bConnected);
  static CString DescribeOrder(const COrder& order);
  // The frame's trade notice for a sent order: "Q:" service, market type, order kind, account, flags.
  static CString SentNotice(const COrder& order);
  // A fill: the report's handling names one, or the row is a fill event.
  static BOOL IsFillReport(const COrder& order);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnRelayout(WPARAM, LPARAM);
  afx_msg LRESULT OnReportsQueued(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CListBox m_list;
  std::unique_ptr<CTradeReportPane> m_pPane;
  HWND m_hFrame = nullptr;
  int m_nDirection = 3;
  int m_nListener = 0;
  std::mutex m_mu;
  std::vector<std::string> m_keys;  // the order of each list line, in the list's order
  std::deque<std::pair<CString, std::string>> m_queued;
  std::shared_ptr<HWND> m_target;  // the window the listener posts to, cleared when it goes
};

class CTradePane : public CXTPDockingPane {
 public:
  CTradePane(CXTPDockingPaneManager* pManager, int nKind);
  ~CTradePane() override;
  int GetKind() const { return m_nKind; }
  const CString& GetServiceId() const { return m_strServiceId; }
  void SetServiceId(const CString& id) { m_strServiceId = id; }
  int GetConnState() const { return m_nConnState; }
  void SetConnState(int nState);
  // The pane's window (made on first need): the order form or the report window.
  BOOL AttachContent(CWnd* pSite);
  CTradePaneBarWnd* GetBarWnd() const { return m_pBar.get(); }
  CTradePaneReportWnd* GetReportWnd() const { return m_pReport.get(); }
  CWebTradeWnd* GetWebTradeWnd() const { return m_pWeb.get(); }
  // Shown where it was rather than docked anew.
  BOOL m_bShowInPlace = FALSE;
  // Routes an order command to the pane's trade bar (shown first): the bid / ask side commands
  // set the side, 7125 takes the whole order, 7126 its symbol; qty > 0 is the quantity. FALSE
  // without a bar or when the service has no account of the order's kind.
  BOOL ShowOrderEntry(CTradePaneMgr* pMgr, UINT nCommand, const COrder* pOrder, int nQty);
  // The trade state text "kind:service:text" for the trade executable. The trade API names no
  // executable, and the program starts none a service file names: the text goes to the
  // manager's trade-text handler. FALSE without a bar window.
  BOOL NotifyTradeExe(CTradePaneMgr* pMgr, LPCSTR pszKind, LPCSTR pszText);
  // "F": the active form's order kind and trade type ("%d:%d"), else the bar's trade tab.
  BOOL ReportTradeState(CTradePaneMgr* pMgr);
  // On connecting: the trade bar shows the market of the trade API's maintained account when
  // the service has that account (the foreign form for a foreign account, else the stock one).
  // FALSE when it changed nothing.
  BOOL SelectMaintAccountTrade();
  // A floating pane's frame hidden (bHide), shown (bForce) or else toggled; a frame shown below
  // its monitor's work area moves up onto the area's bottom. FALSE when the pane is not floating.
  BOOL ShowFloatingFrame(BOOL bHide, BOOL bForce);
  // The service's web page (the address its configuration names) in the outside browser;
  // FALSE without a configuration or an address.
  BOOL OpenServicePage() const;
  // Where a service page goes (for tests); the outside browser by default.
  using PageOpener = std::function<BOOL(const CString&)>;
  static void SetPageOpener(PageOpener opener);
  // The display name of the pane's service, as the trade connection module lists it; "" for a
  // pane without a service or a service the module does not know.
  CString GetServiceName() const;
  // Who knows the services' display names (the trade connection module); none: no names.
  using ServiceNamer = std::function<CString(const CString& strTsid)>;
  static void SetServiceNamer(ServiceNamer namer);

 private:
  int m_nKind;
  CString m_strServiceId;
  int m_nConnState = 0;
  std::unique_ptr<CTradePaneBarWnd> m_pBar;
  std::unique_ptr<CTradePaneReportWnd> m_pReport;
  std::unique_ptr<CWebTradeWnd> m_pWeb;  // kind 3
};

// The trade panes' tab container: the service-page button while docked, the hide button pins
// the selected pane away, and button 9900 never shows.
class CTradePaneTabbedContainer : public CXTPDockingPaneTabbedContainer {
 public:
  explicit CTradePaneTabbedContainer(CXTPDockingPaneManager* pManager);
  BOOL IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const override;
  void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) override;
};

// A floating frame of trade panes: the service-page button opens its pane's page, the hide button
// hides or shows the frame; a right click on the caption lists the manager's panes by service and
// shows the one picked. The frame has no sizing border: a trade bar keeps its own size.
class CTradePaneMiniWnd : public CXTPDockingPaneMiniWnd {
 public:
  explicit CTradePaneMiniWnd(CXTPDockingPaneManager* pManager) : CXTPDockingPaneMiniWnd(pManager) {}
  BOOL IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const override;
  void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) override;
  void RecalcLayout() override;

 protected:
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The strip of pinned-away trade panes takes no room: laid out, it shrinks to the edge of its
// side and folds back what slid out, so a pinned-away trade pane shows again only through the
// status bar's switch; an empty strip has no window.
class CTradePaneAutoHidePanel : public CXTPDockingPaneAutoHidePanel {
 public:
  explicit CTradePaneAutoHidePanel(CXTPDockingPaneManager* pManager) : CXTPDockingPaneAutoHidePanel(pManager) {}
  void OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout) override;
};

// What a drag of trade panes may do: the top and bottom stickers dock, those of the left and
// right are not offered, and a drop on the left, the right or the centre docks nowhere. The
// dragged outline follows the mouse only while it still meets the monitor's work area, so a
// pane is never dropped out of reach.
class CTradePaneDockingContext : public CXTPDockingPaneContext {
 public:
  DWORD GetVisibleStickers(CXTPDockingPaneTabbedContainer* pTarget) override;
  XTP_DOCKINGPANE_DROP FindDockingTarget(CXTPDockingPaneTabbedContainer* pSource, CPoint ptScreen, CPoint ptGrab) override;

 private:
  const CXTPDockingPaneTabbedContainer* m_pLastSource = nullptr;
  CRect m_rcLastOutline;
};

class CTradePaneMgr : public CXTPDockingPaneManager {
 public:
  CTradePaneMgr();
  ~CTradePaneMgr() override;

  // The services' panes and the report pane, hidden, docked in the frame's stored directions;
  // the first service's pane is made the active one. FALSE when the manager cannot install.
  BOOL InstallOnFrame(CMainFrame* pFrame, const std::vector<CString>& services);
  // Writes the bar properties through the frame and destroys every pane.
  void SaveAndDestroy();
  // -1: the active service pane.
  CTradePane* FindTradePane(int nId) const;
  // Where the panes' trade state texts go (the main log without one).
  void SetTradeTextHandler(std::function<void(const CString&)> handler) { m_tradeText = std::move(handler); }
  void HandleTradeText(const CString& strText);
  // The pane of a service (ids in any case); "" the active pane.
  CTradePane* FindServicePane(const CString& strServiceId) const;
  CString GetActiveServiceId() const;
  int GetActivePaneId() const { return m_nActivePane; }
  // Makes the service pane the active one and tells the trade API; FALSE for another id.
  BOOL ActivateServicePane(int nId);
  // 2 connected, 0 disconnected; nothing for an unknown service.
  void SetServiceConnected(const CString& strServiceId, int nState);
  int GetOrderDirection() const { return m_nOrderDirection; }
  // The report pane's layout and splitters (the frame's "Setting" of the registry).
  CTradeReportModeData* GetReportModeData() const { return m_pReportModeData.get(); }
  int GetReportDirection() const { return m_nReportDirection; }
  // The report side; the report window lays itself out for it.
  void SetReportDirection(int nDirection);
  void SetOrderDirection(int nDirection) { m_nOrderDirection = nDirection == 2 ? 2 : 3; }
  // 2 top or 3 bottom (others do nothing) / 0-3.
  void DockOrderPane(int nDirection);
  void DockReportPane(int nDirection);
  // -1: the pane's own side.
  void DockTradePane(CXTPDockingPane* pPane, int nDirection);
  // Shown: neither closed nor pinned away (a pinned-away pane shown over the frame counts).
  BOOL IsTradePaneShown(int nId) const;
  BOOL IsTradePaneShown(const CXTPDockingPane* pPane) const;
  // Panes of kinds 1 and 3, and of kind 2 (pReports may be NULL).
  int CountTradePanes(int* pReports) const;
  BOOL m_bReportShownForTrade = TRUE;  // the trade-mode report pane's visibility

  // ---- Order hand-off ----
  // Whether the active service trades the symbol's market (its text after the last ".").
  BOOL IsMarketSupported(const CString& strSymbol) const;
  // Whether an order may start from the key's field (an order field of a known, supported
  // symbol); the frame then shows the trade cursor.
  BOOL CanDragOrder(CStockKey* pKey, int nField) const;
  static BOOL IsOrderField(int nField);
  // 6729 bid-side fields, 6730 ask-side fields, 6727 the other prices, 6728 volumes, 0 none.
  static UINT GetFieldOrderCommand(int nField);
  // The order a field's value starts: symbol, market kind, price (a price field's value) and
  // the side of its command. FALSE for an unsupported symbol type or a field that is none.
  BOOL PrepareOrder(int nSymbolType, int nSubType, const CString& strSymbol, double dValue, int nField, COrder* pOrder) const;
  // The active service and the form's account (else the service's first) into the order.
  BOOL FillOrderAccount(COrder* pOrder) const;
  // ---- Menu orders (commands 6725-6730) ----
  // The symbol a symbol menu or a picked price is for, kept for the order commands: both legs
  // of a spread, its type and the price (999999999 the market price). Nothing is kept (FALSE)
  // for a symbol the active service does not trade.
  BOOL PrepareMenuOrder(int nSymbolType, int nSubType, const CString& strSymbol, double dPrice);
  // The drag test of a quote cell: the symbol (or both legs of a futures pair) has a trade code,
  // the field is an order field, and the active pane's service trades the symbol type; TRUE
  // shows the trade cursor (resource 999, where the program has one).
  BOOL CanTradeSymbol(int nSymbolType, int nSubType, const CString& strSymbol, int nField);
  // A symbol menu's trade items: buy and sell in board lots and in odd lots for a symbol with
  // odd-lot trading, else buy and sell, then a separator; none for a symbol not traded here.
  void AppendSymbolTradeMenu(int nSymbolType, int nSubType, const CString& strSymbol, CMenu* pMenu);
  // The pending symbol's order as the command makes it (side and market type; nLotMode -1 as
  // the command says, 0 board lots, 1 odd lots), with the price, and with the form's quantity
  // when the form holds an order of that symbol and side (to-bar mode 0). FALSE without an
  // active pane, a pending symbol an order can take, or a form of its kind.
  BOOL FillMenuOrder(UINT nCommand, COrder* pOrder, int nLotMode);
  // An order command of a symbol menu: the pending order to where the trade settings send it.
  BOOL ShowMenuOrder(UINT nCommand);
  void GetPendingSymbol(CString* pId, CString* pId2) const;
  // The order channel's codes -13, -8, -5, -4 and -1; others give 1 and change nothing.
  LRESULT HandleOrderMessage(int nCode, LPARAM lParam);
  // Sends prepared orders (COrder*, kept by the caller) with the trade API's confirmation, owned
  // by the frame: none goes when one is flagged as stopped from trading (the user is told). Each
  // order takes its result back; those that went out are listed in the report window. The trade
  // API's result (0 nothing sent).
  int SendOrders(CPtrArray* pOrders);
  // A query the frame manager passes to the active pane's form (code 1: its symbol, 2: its
  // account); 0 without one.
  int QueryActivePane(int nCode, CString* pText) const;

  // The pop-up list of the trade panes at the point; the chosen pane's id, 0 for none.
  int PopupTradePaneMenu(CWnd* pOwner, CPoint ptScreen);
  CString GetTradePaneTitle(const CTradePane* pPane) const;
  CMainFrame* GetFrame() const { return m_pFrame; }

 protected:
  CCmdTarget* OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  // The panes follow the trade API's connection of their services.
  void FollowConnections();
  CMainFrame* m_pFrame = nullptr;
  struct PendingOrder {
    CString id, id2;  // the first and second leg
    int type = 0, sub = 0;
    double price = 0;
  } m_pending;
  std::function<void(const CString&)> m_tradeText;
  int m_nNextKind = kTradePaneBar;  // what the next pane made is
  CString m_strNextService;
  int m_nActivePane = 0;
  int m_nOrderDirection = 3;
  int m_nReportDirection = 3;
  UINT_PTR m_nTimer = 0;
  std::unique_ptr<CTradeReportModeData> m_pReportModeData;
};

// An item of a trade service's trade menu: its command, caption and target (the group command in
// the low word, the tab in the high word; 0 none, then a frame command or a handler page).
struct CTradeMenuItem {
  int id = 0;
  CString caption;
  DWORD_PTR tag = 0;
  CString param;  // the inner tab of a container on the target's tab; "CMD": a frame command
  int footer = -1;  // the frame command of a "CMD" item; a handler item's view setting
  CString handlerClass;  // a handler item's class (a CMenuCustomHandler), may be empty
};

// The stock manager's trade-pane notice (0x46E kind 8), its record as the stock manager passes it
// on: a service's key (32 bytes at 0) and whether it is now connected (non-zero int32 at 32).
struct CTradePaneNotice {
  char szKey[32];
  int32_t nState;
};
static_assert(offsetof(CTradePaneNotice, nState) == 32, "the stock manager's record puts the state at 32");
constexpr WPARAM kStockMgrTradePaneNotice = 8;

// The order kind of a symbol type (99: no order) and the order's market type (999: none).
int GetSymbolMarketType(int nSymbolType, int nSubType);
int GetSymbolOrderType(int nSymbolType, int nSubType);
// The trade-bar tab of an order's market type; 99 when no tab takes it.
int MapOrderTypeToTradeTab(int nOrderType);
// The service types a trade group takes.
DWORD GetGroupServiceMask(int nGroup);
// A string of the string table; empty when it has none.
CString LoadTradePaneText(UINT nId);

// Pane 5068 of the main status bar.
class CTradePaneSwitchWnd : public CXTPStatusBarPaneWnd {
 public:
  CTradePaneSwitchWnd() = default;
  ~CTradePaneSwitchWnd() override;
  // The buttons, pane 5068 inserted at nIndex and sized; FALSE when a button cannot be made.
  BOOL CreateButtons(CXTPStatusBar* pBar, int nIndex, CTradePaneMgr* pMgr);
  void DestroyButtons();
  int CalcWidth(CXTPStatusBar* pBar, BOOL bAll) const;
  void UpdateCaptions(BOOL bHidden, BOOL bFromIdle, BOOL bReportPane);
  void RefreshCaptions();
  // nFlags 0 toggles, 1 hides, 2 shows, 4 only asks; *pHidden (may be NULL) whether the pane
  // was hidden.
  void ShowDockedPane(int nFlags, BOOL bReportPane, BOOL* pHidden);
  CTradePaneMgr* GetManager() const { return m_pMgr; }
  CXTButton* GetChooser() const { return m_pChooser.get(); }
  CXTButton* GetTradeButton() const { return m_pTrade.get(); }
  CXTButton* GetReportButton() const { return m_pReport.get(); }
  // Chooses a pane as the chooser's pop-up does (0: nothing chosen).
  void ChoosePane(int nId);

  // What the status bar keeps while the switch is hidden.
  BOOL m_bTradeHidden = FALSE, m_bReportHidden = FALSE;
  int m_nReportSide = 3, m_nTradeSide = 3;
  BOOL m_bShown = TRUE;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnChooser();
  afx_msg void OnTradeButton() { ShowDockedPane(0, FALSE, nullptr); }
  afx_msg void OnReportButton() { ShowDockedPane(0, TRUE, nullptr); }
  DECLARE_MESSAGE_MAP()

 private:
  void ShowFloatingTradePane(CXTPDockingPane* pPane, BOOL bHide, BOOL bShow);
  std::unique_ptr<CXTButton> m_pChooser, m_pTrade, m_pReport;
  int m_nTradeWidth = 0, m_nReportWidth = 0, m_nChooserWidth = 0;
  CTradePaneMgr* m_pMgr = nullptr;
};
