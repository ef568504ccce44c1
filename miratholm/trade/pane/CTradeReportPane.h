// The trade report pane: the day's orders and fills of one account of the active trade service,
// for Taiwan stocks (market 0), futures and options (market 1) or Hong Kong (market 2: the
// day's merged orders and fills, cancelled from their rows, never changed), inside the main
// frame's docking pane 6703. A thin window (`CTradeReportPane`) forwards everything to its controller
// (`CTradeReportController`), which owns the toolbar (account combo 1242, market buttons
// 1161-1163, query 6677, check menu 742, cancel checked 740, layout 741, notice 652, close 743,
// the red message label 666), the orders grid 6947 and the fills grid 6948 (in virtual mode, fed
// by the market's sources of CTradeReportSources.h), and the logic:
// accounts of the service, queries through the trade API (answers by 0x539), the trade API's
// order and fill pushes (1174 through its stock manager) that ask the selected account's pushed
// orders again one by one as one notice of several orders (an order the grid shows by its key, a
// new one by its number; a two-leg order's second leg in a row under it) or raise a notice for
// another listed account, the newest row marked for three seconds, the
// refresh broadcast 0x563 between the panes of several main frames, and the order actions
// (a row's cancel button, cancelling the checked working orders, checking rows by side).
//
// How the grids stand is one of three layout styles chosen by the main frame's
// `CTradeReportModeData`: 0 the orders grid alone, 1 stacked (orders above fills, a horizontal
// splitter), 2 side by side (orders left of fills, a vertical splitter); the splitter is dragged
// with the mouse and kept as a ratio.
//
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTButton.h"

class CLombReportCtrl;
class CTradeReportSource;
class CXTPReportColumn;
struct XTP_NM_REPORTRECORDITEM;
struct YorvP_RECORD;
class CTradeReportController;
class CTradeReportModeData;
class CXTPReportControl;
class CXTPReportRecord;
class COrder;
class CDialog;
class ITSRequest;
class ITSResult;

enum : UINT {
  kIdReportOrdersGrid = 6947,
  kIdReportFillsGrid = 6948,
  kIdReportAccount = 1242,
  kIdReportQuery = 6677,
  kIdReportCheckMenu = 742,
  kIdReportCancelChecked = 740,
  kIdReportLayout = 741,
  kIdReportExpand = 745,  // the quick report's normal and expanded column sets
  kIdReportClose = 743,
  kIdReportNotice = 652,
  kIdReportMessage = 666,
  kIdReportOrdersCaption = 650,
  kIdReportFillsCaption = 651,
  kIdReportMarketFirst = 1161,  // 1161 + m: market m
  kCmdReportSettingsReloaded = 6496,
};
constexpr UINT kMsgReportRequestDone = 0x539;  // lParam the request's tag
constexpr UINT kMsgReportRefresh = 0x563;      // wParam the sending window, lParam the market code
constexpr UINT kMsgReportTradePush = 1174;     // wParam 1 an order changed, 2 a fill; lParam YorvNotifyRecord
constexpr UINT kMsgReportConnection = 0x46e;   // wParam 8: lParam CTradeReportConnNotice
constexpr UINT_PTR kTimerReportRefresh = 9236, kTimerReportNotice = 9239, kTimerReportOrdersMark = 9240,
                   kTimerReportFillsMark = 9241;

// The stock manager's trade-connection notice (0x46E kind 8): a service and whether it is now
// connected (non-zero).
struct CTradeReportConnNotice {
  char szKey[64];
  int nState;
};

// An account of the service as the pane lists it.
struct CTradeReportAccount {
  int nType = -1;  // 0 every market, 1 and 4 stocks, 2 futures and options, 3 overseas
  CString strId;
  CString strKey;
  CString strDisplay;
};

// What the pane reads of a trade push: its service and account (id and type), its kind (0 to 5)
// and its status (a number, or for kind 1 the decimal text), flag and extra flag.
struct CTradePushInfo {
  CString strTsid, strAccount;
  int nType = -1;
  int nKind = -1;
  int nStatus = 0;
  CString strStatus;
  int nFlag = 0, nExtraFlag = 0;
};

// How a push is answered: target 0 nothing, 1 the grids asked again, 2 the pushed order updated
// by its number, 3 by its id; mask bit 4 both grids, bits 1 and 2 the orders grid; and whether
// a notice is raised for the (listed, not selected) account.
struct CTradePushClass {
  int nTarget = 0, nMask = 0;
  bool bNotice = false;
  bool operator==(const CTradePushClass& o) const {
    return nTarget == o.nTarget && nMask == o.nMask && bNotice == o.bNotice;
  }
};

// A notice of several orders of one account of a service: each entry an order the service
// names by its key (its id of the order) with the entry's kind, or, without a key, by its number.
struct CTradeOrdersNotice {
  CString strTsid, strAccount;
  struct Entry {
    int nKind = 0;
    CString strKey;
    CString strOrderNo;
  };
  std::vector<Entry> entries;
};

// A layout style: where the toolbar, the grids and the splitter stand.
class CTradeReportLayoutStyle {
 public:
  explicit CTradeReportLayoutStyle(CTradeReportController* pController) : m_pController(pController) {}
  virtual ~CTradeReportLayoutStyle() = default;
  // Shows and hides the toolbar's controls for this style.
  virtual void Relayout();
  virtual void OnPaint(CDC* pDC) {}
  virtual void OnLButtonDown(UINT nFlags, CPoint pt) {}
  virtual void OnMouseMove(UINT nFlags, CPoint pt) {}
  virtual bool CalcSplitterFromRatio() { return true; }
  virtual bool StoreRatioFromSplitter() { return true; }
  // Places the toolbar rows, the grids and the splitter in the area.
  virtual void Arrange(CRect area) = 0;
  // Whether the fills grid is shown (and queried).
  virtual bool ShowsFills() const { return true; }
  // Whether the orders grid is shown with the toolbar's order actions; its orders are still
  // asked, so that a fill can be followed to its order.
  virtual bool ShowsOrders() const { return true; }
  const CRect& GetSplitter() const { return m_rcBar; }
  const CRect& GetOrdersRect() const { return m_rcOrders; }
  const CRect& GetFillsRect() const { return m_rcFills; }

 protected:
  // The toolbar controls of this style, left to right, on one row starting at the area's top;
  // those of rightIds (in ids) stand at the row's right end instead, in their order. The row's
  // height.
  int LayoutRow(const CRect& area, const std::vector<UINT>& ids, const std::vector<UINT>& rightIds = {});
  CTradeReportController* m_pController;
  CRect m_rcBar, m_rcOrders, m_rcFills;
  bool m_bRatioValid = false;
};

class CTradeReportSingleLayout : public CTradeReportLayoutStyle {
 public:
  using CTradeReportLayoutStyle::CTradeReportLayoutStyle;
  void Arrange(CRect area) override;
  bool ShowsFills() const override { return false; }
};

// Layout 1: orders above fills with the fills caption between them.
class CTradeReportStackedLayout : public CTradeReportLayoutStyle {
 public:
  using CTradeReportLayoutStyle::CTradeReportLayoutStyle;
  void OnPaint(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  bool CalcSplitterFromRatio() override;
  bool StoreRatioFromSplitter() override;
  void Arrange(CRect area) override;

 private:
  int m_nTop = 0;  // below the toolbar rows
};

// Layout 3: the fills grid alone under the toolbar; the orders grid and its actions hidden.
class CTradeReportFillsLayout : public CTradeReportLayoutStyle {
 public:
  using CTradeReportLayoutStyle::CTradeReportLayoutStyle;
  void Arrange(CRect area) override;
  bool ShowsOrders() const override { return false; }
};

// Layout 2: orders left of fills under one toolbar row.
class CTradeReportSideLayout : public CTradeReportLayoutStyle {
 public:
  using CTradeReportLayoutStyle::CTradeReportLayoutStyle;
  void OnPaint(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  bool CalcSplitterFromRatio() override;
  bool StoreRatioFromSplitter() override;
  void Arrange(CRect area) override;

 private:
  int m_nTop = 0;
};

// A toolbar button that drops a menu whose items each run an operation of the controller; a
// small arrow at its right edge says so, the caption centred beside it.
class CTradeReportMenuButton : public CXTButton {
 public:
  using Callback = void (CTradeReportController::*)();
  static constexpr int kArrowZone = 10;
  CTradeReportMenuButton();
  // Deletes every item (last to first) and forgets their operations.
  void ResetMenu();
  void AddItem(UINT nId, const CString& strText, Callback fn);
  // Drops the menu at (x, y) (screen) over pOwner and runs the chosen item's operation on the
  // controller; the chosen id, 0 when none.
  UINT TrackAndRun(CTradeReportController* pController, int x, int y, CWnd* pOwner);
  // Runs the operation of the item; FALSE for an id of no item.
  BOOL RunItem(CTradeReportController* pController, UINT nId) const;
  CMenu& GetMenu() { return m_menu; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 private:
  CMenu m_menu;
  std::map<UINT, Callback> m_items;
};

// Futures and options orders: deal types 1, 2 and the two-leg 3 and 6.
inline bool IsFutOptDealType(int nDealType) { return nDealType == 1 || nDealType == 2 || nDealType == 3 || nDealType == 6; }
// The sending option of a row command on an order of the deal type: a cancel; a modify (of a
// futures or options order the change its dialog reports in COrderModifyFutOpt::m_nModifyType:
// the lots, or else the price); a new price (of a stock order on a simulated service the
// simulated one); the one-order cancel (6906) of a single order as such (option 5), of more as a
// plain cancel.
constexpr int kAuthCancelSingle = 5;
int MapCommandToAuthOption(UINT nCommand, int nDealType, BOOL bSimService, int nOrders = 1);

class CTradeReportController {
 public:
  static constexpr int kSplitter = 4;
  static constexpr int kRowHeight = 24;

  explicit CTradeReportController(CWnd* pOwner);
  ~CTradeReportController();

  // The settings (the owning main frame's); NULL: the orders grid alone, splitters in the middle.
  void SetModeData(CTradeReportModeData* p) { m_pModeData = p; }
  CTradeReportModeData* GetModeData() const { return m_pModeData; }
  int GetLayout() const;
  CTradeReportLayoutStyle* GetLayoutStyle() const;

  // ---- Life cycle ----
  BOOL CreateControls();
  void OnInitialUpdate();
  void OnDestroy();
  void OnSize(UINT nType, int cx, int cy);
  void Relayout();
  void Arrange();
  // Docked left or right: stacked; top or bottom: stacked becomes side by side.
  void OnDockingChanged(int nDirection);
  // When the pane opens: stacked at the left or right, side by side at the top or bottom (a
  // stored orders-only layout does not survive the opening).
  void ApplyOpeningLayout(int nDirection);
  // Layout button: 0 -> 2, 1 -> 1, 2 -> 0.
  void OnLayoutButton();

  // Told of the first order of every cancel or change the service took (the window that holds
  // the report may follow it to the trade desktop).
  void SetAfterSentListener(std::function<void(const COrder&)> fn) { m_afterSent = std::move(fn); }

  // ---- Accounts and markets ----
  void OnServiceChanged(const CString& strTsid, BOOL bConnected);
  void FillAccounts(const CString& strTsid, BOOL bConnected);
  BOOL SelectAccount(const CString& strId, int nType);
  // Selects the first listed account the selected market asks; FALSE when there is none.
  BOOL SelectFirstAccountOfMarket();
  // The selected market becomes the layout's, then its first account is selected; FALSE without
  // a layout market (see SetLayoutMarket) or an account of it.
  BOOL SelectMarketOfLayout();
  // The account list drops as wide as its widest item (never narrower than before).
  void FitComboDropWidth();
  const CTradeReportAccount* GetSelectedAccount() const;
  static bool IsListedUnder(int nType, int nMarket);
  static int MarketOfAccount(int nType);
  // Whether the market's queries are asked for an account of that type: its own accounts, and
  // for Hong Kong also a stock account (its sub-brokerage books).
  static bool AsksMarket(int nType, int nMarket);
  int GetMarketCode() const { return m_nShownMarket >= 0 && m_nShownMarket <= 2 ? m_nShownMarket + 1 : -1; }
  void OnMarketButton(int nMarket);
  void OnAccountChanged();
  void UpdateMarketButtons();
  int GetSelectedMarket() const { return m_nSelectedMarket; }
  int GetShownMarket() const { return m_nShownMarket; }

  // ---- Queries ----
  void OnQueryButton();
  // Asks for the orders (and, when the style shows them, the fills) of the selected account.
  BOOL Query(BOOL bSilent);
  // Asks the service for every order the notice names (stocks and futures and options shown),
  // each on the service's worker, and merges each answer into the orders grid as it comes (an
  // order the grid does not show yet becomes its first row). An entry that cannot be asked is
  // skipped, and the round then ends with the whole list asked. FALSE, nothing asked, when the
  // notice's service or account cannot be asked or no entry could be.
  BOOL QueryOrders(const CTradeOrdersNotice& notice);
  void Requery();
  // Cancels every running query (their answers, should they come, are dropped).
  void CancelQueries();
  LRESULT OnRequestDone(LPARAM lTag);
  // Posts the refresh broadcast to the trade API's stock manager (every registered pane).
  static BOOL BroadcastRefresh(WPARAM wParam, LPARAM lParam);
  LRESULT OnRefreshBroadcast(WPARAM wParam, LPARAM lParam);

  // ---- Pushes and notices ----
  // 0 nothing, 1 query the selected account again, 2 a notice was raised for another account.
  int OnTradePush(WPARAM nKind, const YorvNotifyRecord* pRecord);
  int OnTradePush(const CTradePushInfo& push);
  // The answer to a push of that kind for a selected or listed account; nAction is the broker's
  // handling of a kind 1 push's status (LookupReportAction).
  static CTradePushClass ClassifyPushKind(int nKind, bool bSelected, bool bListed, int nStatus, int nAction, int nFlag,
                                          int nExtraFlag);
  // The push's class for this pane: nothing for another service; a notice is added here.
  CTradePushClass ClassifyPush(const CTradePushInfo& push);
  // The broker's handling flags of a status code of an account type (0 when it has none).
  static int LookupReportAction(int nType, int nCode);
  bool IsSelectedAccount(const CString& strId, int nType) const;
  bool IsListedAccount(const CString& strId, int nType) const;
  // 0x46e: wParam 3 a trade-manager record (code 18: a service logged out or in), wParam 8 a
  // service's connection; 1 when handled.
  LRESULT OnConnectionNotify(WPARAM nKind, LPARAM lParam);
  // A service logged out: its queries stop and the pane lists none of its accounts.
  void OnServiceGone(const CString& strTsid);
  void OnNoticeClicked();
  const std::deque<std::pair<std::string, int>>& GetNotices() const { return m_notices; }
  void OnTimer(UINT_PTR nId);
  // The refresh tick as the next message after those already queued (the pushes of the moment),
  // with a timer behind it should the posted tick not get into the queue.
  void TickRefreshSoon();

  // ---- Order actions ----
  // A row button of the orders grid: 6901 cancels a working order, 6902 changes its price or cuts
  // its lots through the change dialog, 6914 opens the order's detail. 1 when the cancel or
  // change was sent or the detail opened.
  int OnRowCommand(UINT nCommand, int nRow);
  // The overseas pre-order of the row deleted (its own cancel, 6918), when the service offers it.
  int CancelPreOrder(int nRow, COrder order);
  // How the change and detail dialogs run over the row's order (their DoModal unless told
  // otherwise); the change dialog writes the change into the order on IDOK.
  void SetModalRunner(std::function<INT_PTR(CDialog&, COrder&)> run) { m_runModal = std::move(run); }
  // A click on a row's status cell: a stock order opens its detail (the order's life as the
  // service tells it); a futures or options order refused at a price says at which (else its
  // error, else the error the service gives for it); an overseas order shows its code and
  // message. 1 when something opened.
  int OnStatusClick(int nRow);
  // The order's detail (its life as the service tells it) under the selected account.
  void OpenOrderDetail(const COrder& order);
  // Whether the orders grid's point (client coordinates) is on a status a click opens.
  BOOL IsLinkAt(CPoint ptGrid) const;
  // A click on the orders grid (a row's check, buttons or status cell, or a column's title).
  void OnOrdersClick(const XTP_NM_REPORTRECORDITEM* pItem);
  void ToggleRowCheck(int nRow);
  // A header click (the grid's 0x698) names the column; the sort-order notice sorts its grid.
  void OnHeaderClick(CXTPReportColumn* pColumn);
  void OnSortChanged(bool bFills);
  // Cancels the checked working orders; the number sent.
  int CancelChecked();
  // The order of that number as the service gives it now (asked alone, or with the day's Hong
  // Kong orders, waited for): 1 with *out the order while it still works, 0 when it is filled, cancelled or gone,
  // -1 when the service did not answer.
  int ReReadOrder(const CString& orderNo, COrder* out);
  // Asks the service for that one order (stocks, futures and options) and puts it in its row,
  // or in a new row: 1 its row took it, 2 it joined the grid, 0 the service knows no such
  // order, -1 it did not answer (or the market has no such query). The caller shows the rows.
  int RefreshOrder(const CString& orderNo);
  // 0 all, 1 none, 2 the buys, 3 the sells.
  void CheckRows(int nWhich);
  // A click on the check column's title: none when all were checked last, else all.
  void OnCheckHeaderClick();
  // The check menu of button 742: the buys (58230), the sells (58231), all (58232), none (58233).
  void BuildCheckMenu();
  void ShowCheckMenu();
  void CheckBuyOrders() { CheckRows(2); }
  void CheckSellOrders() { CheckRows(3); }
  void CheckAllOrders() { CheckRows(0); }
  void UncheckAllOrders() { CheckRows(1); }
  CTradeReportMenuButton& GetCheckMenuButton() { return m_checkMenu; }

  // ---- Access ----
  CWnd* GetOwner() const { return m_pOwner; }
  CLombReportCtrl* GetOrdersGrid() const;
  CLombReportCtrl* GetFillsGrid() const;
  // The orders grid's columns of the orders-only layout, in their order, for market 0, 1 or 2
  // (bQuick: the quick report's sets, the expanded ones with the name and the order number).
  static const std::vector<int>& SingleLayoutOrderItems(int nMarket, bool bQuick = false, bool bExpanded = false);
  // The orders grid's columns of a layout (0 alone, 1 stacked, 2 side by side).
  static const std::vector<int>& OrderItemsOf(int nLayout, int nMarket, bool bQuick, bool bExpanded);
  // The source of the orders (bFills false) or fills grid of the shown market.
  CTradeReportSource* GetSource(bool bFills) const;
  // How the orders grid shows its orders (the quick report's report types): the expanded column
  // set, and prices cut to the decimals they need (580 for 580.00). Both off by default.
  void SetColumnStyle(bool bExpanded, bool bTrimPrices);
  bool IsExpanded() const { return m_bExpanded; }
  // A host with normal and expanded report types (the quick report) gives the expand button
  // its action; without one the button stays hidden. It shows except for Hong Kong, whose two
  // column sets are the same.
  void SetExpandToggle(std::function<void()> toggle);
  // A host whose report types name a market (the quick report) hears of the market an account
  // chosen in the combo brought, when it differs from the one shown before.
  void SetMarketFollower(std::function<void(int)> follower) { m_marketFollower = std::move(follower); }
  // The market the host's layout shows (0 stock, 1 futures and options, 2 Hong Kong); without
  // it the selected market stands.
  void SetLayoutMarket(std::function<int()> fn) { m_layoutMarket = std::move(fn); }
  // Whether the report stands in the quick report pane (the host with the expand toggle).
  bool IsQuickReportHost() const { return static_cast<bool>(m_expandToggle); }
  void UpdateExpandButton();
  void OnExpandButton() {
    if (m_expandToggle) m_expandToggle();
  }
  // The decimals a price needs, at most nMost (trailing zeros dropped).
  static int NeededDecimals(double dPrice, int nMost);
  CComboBox& GetAccountCombo() { return m_combo; }
  CWnd* GetControl(UINT nId);
  const std::vector<CTradeReportAccount>& GetAccounts() const { return m_accounts; }
  int GetOrderRowCount() const;
  int GetFillRowCount() const;
  std::optional<COrder> GetOrderAt(int nRow) const;
  std::optional<COrder> GetFillAt(int nRow) const;
  // The row marked as the newest (-1 none).
  int GetMarkedOrderRow() const;
  CString GetMessageText() const { return m_strMessage; }
  void SetMessage(const CString& text);
  BOOL IsBusy() const { return !m_pending.empty(); }
  // A push waits for the refresh timer to ask its orders again.
  bool IsRefreshPending() const { return m_bRefreshPending; }
  const CString& GetTsid() const { return m_strTsid; }

 private:
  // A running query: the grid's whole list, or one pushed order asked alone by its number.
  enum class Asked { kOrders, kFills, kOneOrder };
  struct Pending {
    ITSRequest* pRequest;
    uintptr_t tag;
    Asked what;
    CString strOrderNo;
  };
  void SetupSources();
  void DispatchOrdersColumns();
  void DispatchOrderCells();
  void DispatchFillsColumns();
  // The order under the orders grid's focus ("" none), and the focus put back on that order.
  CString FocusedOrderNo() const;
  void RefocusOrder(const CString& strOrderNo);
  void ShowOrderItems(const std::vector<int>& items);
  // Only the grid's columns of these items, in this order; an item the grid lacks still takes
  // its place.
  static void ShowItemsOf(CLombReportCtrl* pGrid, const std::vector<int>& items);
  void FitColumns();
  INT_PTR RunModal(CDialog& dialog, COrder& order);
  void BuildColumns(int nMarket);
  BOOL StartRequest(ITSRequest* pRequest, Asked what, const CString& strOrderNo = CString());
  // Cancels the running queries of the orders grid (its list and its single orders) and/or the
  // fills grid.
  void CancelQueriesOf(bool bOrders, bool bFills);
  BOOL QueryGrids(BOOL bSilent, bool bOrders, bool bFills);
  // The service's answer for that one order (stocks, futures and options; counted), or NULL.
  ITSResult* AskOneOrder(const CString& orderNo);
  // The request of that one order's answer (by its number, or by its key when one is given) for
  // the listed account of that id, not started; NULL where the market has none.
  ITSRequest* MakeOneOrderRequest(const CString& orderNo, const CString& strKey = CString(),
                                  const CString& strAccount = CString());
  int ParseOrders(ITSResult* pResult);
  // The pushed orders asked one by one, each answer merged into its row as it comes; false
  // when the grid is to be asked for whole.
  bool RefreshPushedOrders(const std::set<std::string>& numbers);
  // One pushed order's answer (NULL: none came); the last of the round marks the rows.
  void OnOneOrderAnswer(const CString& strOrderNo, ITSResult* pResult);
  void FinishPushedOrders();
  int ParseFills(ITSResult* pResult);
  void ClearGrid(CXTPReportControl* pGrid);
  void MarkNewRows(int nWhich);
  void ClearRowMarks(int nWhich, long long threshold);
  void EnableQueryButtons(BOOL bEnable);
  bool AddNotice(const CString& strId, int nType);
  void ClearAccountNotices(const CString& strId, int nType);
  void StopNotice();
  void UpdateNoticeIcon();

  CWnd* m_pOwner;
  std::function<INT_PTR(CDialog&, COrder&)> m_runModal;
  CTradeReportModeData* m_pModeData = nullptr;
  std::map<int, std::shared_ptr<CTradeReportLayoutStyle>> m_styles;
  std::unique_ptr<CLombReportCtrl> m_pOrders, m_pFills;
  std::unique_ptr<CTradeReportSource> m_pOrderSource, m_pFillSource;
  CComboBox m_combo;
  CButton m_query, m_cancelChecked, m_layout, m_close, m_notice, m_markets[3], m_expand;
  CTradeReportMenuButton m_checkMenu;
  std::function<void()> m_expandToggle;
  std::function<void(int)> m_marketFollower;
  std::function<int()> m_layoutMarket;
  CStatic m_ordersCaption, m_fillsCaption, m_message;
  std::vector<CTradeReportAccount> m_accounts;
  CTradeReportAccount m_current;
  CString m_strTsid;
  std::function<void(const COrder&)> m_afterSent;
  BOOL m_bConnected = FALSE;
  // The accounts with unseen reports, in the order they came; the notice shows the first.
  std::deque<std::pair<std::string, int>> m_notices;
  long long m_lastSeen[2] = {0, 0};
  int m_nShownMarket = -1, m_nSelectedMarket = 0;
  std::vector<Pending> m_pending;
  // The round of pushed orders asked one by one: those that joined the grid, whether an answer
  // failed (the grid is then asked for whole).
  std::set<std::string> m_roundAdded;
  // The orders the round's answers merged (new or changed) and the grid's row count before them:
  // the round's end measures those rows alone.
  std::set<std::string> m_roundMerged;
  int m_nRoundRowsBefore = 0;
  bool m_bRoundFailed = false;
  BOOL m_bSilent = FALSE;
  BOOL m_bNoticeLit = FALSE;
  bool m_bRefreshPending = false;  // a push asked for the selected account again
  bool m_bOrdersRefresh = false;   // a push asked for the orders grid whole
  std::set<std::string> m_pushedOrders;  // the order numbers pushed since the last refresh
  bool m_bFillsPushed = false, m_bWholeRefresh = false;
  bool m_bExpanded = false, m_bTrimPrices = false;
  bool m_bAllChecked = false;
  CString m_strMessage;
  CFont m_font;
};

class CTradeReportPane : public CWnd, public IReportPaneHost {
 public:
  CTradeReportPane();
  ~CTradeReportPane() override;
  // The quick report's pane, hosting the same grids.
  BOOL IsQuickReportPane() const override { return m_pController && m_pController->IsQuickReportHost(); }
  BOOL CreatePane(CWnd* pParent, UINT nId, CTradeReportModeData* pModeData);
  // The frame's active service and whether it is connected.
  void OnServiceChanged(const CString& strTsid, BOOL bConnected) { m_pController->OnServiceChanged(strTsid, bConnected); }
  void OnDockingChanged(int nDirection) { m_pController->OnDockingChanged(nDirection); }
  void ApplyOpeningLayout(int nDirection) { m_pController->ApplyOpeningLayout(nDirection); }
  // The frame the close button asks to hide the pane (0x537, -8, 6703).
  void SetFrame(HWND hFrame) { m_hFrame = hFrame; }
  CTradeReportController* GetController() const { return m_pController.get(); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::shared_ptr<CTradeReportController> m_pController;
  HWND m_hFrame = nullptr;
};

// Why a futures or options order was refused: the refused price in the order's decimals (all of
// them when it has none) with its trailing zeros cut, in the text of a partly filled order (61333)
// or of one refused whole (61334).
CString FutOptRejectText(const COrder& order);

// An order of trade type 8 or 10 is cancelled and changed by its second side: the copy sent takes
// that side and keeps its first side in the second side's place. Other orders stay as they are.
void TakeActingSide(COrder* pOrder);
