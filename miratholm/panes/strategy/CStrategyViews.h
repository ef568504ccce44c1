// The option strategies on the trade desktop. CViewStrategy shows the strategies configured
// for it ("Strategy" sections with Name, Description, IconIndex and ClassRule) as a scrolling
// wall of tiles; each tile (CStrategyPane) holds its strategy's rule for the TAIEX options and
// two buttons, one taking the rule's best combination of the nearest month, the other opening
// the look-up dialog of its candidates. What the user takes goes to the group's order view,
// CViewStrategyDeal: a grid of one leg a row (side, contract, market price, quantity, price,
// condition, open/close) with the bulk edits (strikes up and down, quantity multiple, prices
// from quotes or market, conditions), the statistics of the ticked legs with their
// profit/loss chart, strategy files, and the send button that hands the ticked legs to the
// deal manager, whose order form asks the user first.
//
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTrade/CNumSpinCtrl.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUI/GoxEdits.h"
#include "miratholm/panes/strategy/CStrategyAnalysisPanel.h"
#include "miratholm/panes/strategy/CStrategyChartWnd.h"
#include "miratholm/panes/strategy/CStrategyKChart.h"
#include "miratholm/panes/strategy/CTransparentButton.h"
#include "miratholm/panes/strategy/StrategyDeal.h"
#include "miratholm/panes/strategy/StrategyRules.h"
#include "miratholm/panes/strategy/StrategyStore.h"
#include "miratholm/trade/CViewBase.h"
#include "platform/mfc/CButton.h"
#include "platform/xtp/CXTResizeDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CStatic.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTTipWindow.h"

// The strategies' market: the TAIEX options chain, U from the month's futures (else the
// index) and the legs' prices, from a pool of quote keys that the owner keeps.
class StrategyQuotes {
 public:
  explicit StrategyQuotes(const char* poolName);
  ~StrategyQuotes();
  // Loads the chain once (and again while it is empty).
  const RuleMarket& Market(int month);
  double Price(const std::string& id, int field);
  // Bought legs at the best ask, sold at the best bid; the last price, then the reference.
  double LegPrice(const StrategyLeg& leg);
  double Last(const std::string& id);
  // Keeps the quotes of the legs' contracts coming (with the underlying's and the futures').
  void Watch(const std::vector<std::string>& ids);
  // The legs' contracts asked for last.
  const std::vector<std::string>& Watched() const { return m_watched; }
  double Sigma(int month);
  const std::string& Underlying() const { return m_underlying; }

 private:
  RuleMarket m_market;
  std::vector<std::string> m_watched;
  std::string m_underlying = "TSE.TW";
  CStockkeyPoolMgr m_pool;
  int m_hList = 0;
};

// A tile's button: the toolkit's themed button painted through a buffer over its background
// colour, so that moving tiles never flicker.
class CStrategyButton : public CXTButton {
 public:
  COLORREF m_clrBack = ::GetSysColor(COLOR_BTNFACE);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CStrategyPane {
 public:
  CString m_strName, m_strDescription;
  int m_nIconIndex = -1;
  CRect m_rcTile;
  std::unique_ptr<CRuleBase> m_pRule;
  CStrategyButton m_btBest, m_btLook;
  // The shape drawn in the icon frame: the best combination's profit at expiry.
  StrategyPack m_shape;

  // The tile's rule, proposing on the underlying; FALSE when the program knows no such rule.
  BOOL CreateRule(const CString& className, const std::string& underlying);
  BOOL CreateButtons(CWnd* parent, UINT idBest, UINT idLook);
  // Places the tile (document coordinates, the view scrolled down by scrollY); TRUE when a
  // button moved.
  BOOL MoveTo(const CRect& tile, int scrollY);
  // Paints the tile shifted by (dx, dy); the icon frame shows the icon strip's picture of the
  // tile's icon index when the strip holds one, else the shape's profit at expiry.
  void Draw(CDC* dc, const CXTPImageManager* icons, int dx, int dy) const;
  void Draw(CDC* dc, int dx, int dy) const { Draw(dc, nullptr, dx, dy); }
};

// The packs handed from the strategy view to the order view (kMsgHandOver to the main frame).
class CStrategyPacksHandover : public CHandoverObject {
 public:
  explicit CStrategyPacksHandover(std::vector<StrategyPack> p) : packs(std::move(p)) {}
  std::vector<StrategyPack> packs;
};

class CViewStrategy : public CViewBase {
  DECLARE_DYNCREATE(CViewStrategy)
 public:
  static constexpr int kTileWidth = 232, kTileHeight = 243;
  // The icon strip: the bitmap whose id is the view's trade type, pictures of 204 x 153 on
  // grey RGB(192, 192, 192), numbered from 0.
  static constexpr int kIconWidth = 204, kIconHeight = 153;
  const CXTPImageManager* GetIcons() const { return m_pIcons; }
  static constexpr UINT kFirstButton = 740, kLastButton = 789, kShapeTimer = 9172;
  CViewStrategy();
  ~CViewStrategy() override;

  void DoPropExchange(CXTPPropExchange* pPX) override;
  void OnInitialUpdate() override;
  void PaintBackground(CDC* pDC, const CRect& rc) override;
  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
  CStrategyPane* GetPane(int i) const { return i >= 0 && i < GetPaneCount() ? m_panes[(size_t)i].get() : nullptr; }
  // A tile button: the best combination (even offset) or the look-up dialog (odd); the packs
  // taken go to the order view. FALSE when nothing was taken.
  BOOL RunTileButton(UINT id);
  // The best combination of the tile's rule for the nearest month, priced; empty when none.
  StrategyPack BestPackOf(int tile);
  // The rows of the layout.
  int GetRowCount() const { return m_nRows; }
  // The tile's look-up dialog over owner; FALSE when cancelled or nothing was taken.
  BOOL LookUp(int tile, CWnd* owner, std::vector<StrategyPack>* taken);
  // Page Up/Down and the arrows scroll the tiles; a mouse resting on a tile button shows what
  // the button does. Nothing is swallowed.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  CXTTipWindow& ButtonTip() { return m_tip; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*);
  afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnTileButton(UINT id) { RunTileButton(id); }
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(int cx, int cy);
  void ScrollTo(int y);
  BOOL HandPacks(std::vector<StrategyPack> packs);
  std::vector<std::unique_ptr<CStrategyPane>> m_panes;
  void ShowButtonTip(CPoint point, CWnd* child);
  StrategyQuotes m_quotes;
  CXTTipWindow m_tip;
  bool m_loaded = false;
  // The icon strip (owned), made by the first loading exchange.
  CXTPImageManager* m_pIcons = nullptr;
  int m_nRows = 1, m_scrollY = 0, m_viewHeight = 0;
};

// The statistics of the ticked legs: a four-column list of figures whose selection never moves,
// the parameter (the range's width in standard deviations, 0.5 to 20 in steps of 0.5, 2 at
// first) in an edit with its spin, and the recalculation button, which asks the linked window
// (0x5B0, wParam 0x10000) to recalculate.
class CStrategyStatDlg : public CXTResizeDialog {
 public:
  enum : UINT { kTemplate = 344, kIdList = 1202, kIdParam = 1121, kIdSpin = 1222, kIdCalc = 759 };
  CStrategyStatDlg();
  // The dialog as the child id of parent (its docking pane's window).
  BOOL CreatePanel(CWnd* parent, UINT id);
  static constexpr UINT kMsgRecalc = 0x5B0;
  // The recalculation button: its leftmost place (beside the spin), width and right margin.
  static constexpr int kCalcLeft = 138, kCalcWidth = 52, kCalcMargin = 4;
  // Column 1 of the ten figure rows and column 3 of rows 0-4 and 6.
  void Show(const std::array<std::string, 10>& figures, const std::array<std::string, 7>& greeks);
  static constexpr int kFigureRows = 10;
  static constexpr UINT kIdsFirstFigure = 37339, kIdsFirstGreek = 37354, kIdsDeltaRatio = 37371, kIdsNoRatio = 37351;
  // The window the recalculation button asks; none: the button does nothing.
  void SetPanelWindow(HWND panel) { m_panel = panel; }
  // The spin's value; 2 while there is no window.
  double GetParameter() const;
  // The spin and its edit at value, the edit's whole text selected.
  void SetParameter(double value);
  // Takes an edit of the parameter's text: the text kept after the checks.
  CString TakeParameterText(const CString& typed);
  CListCtrl& List() { return m_list; }
  CNumSpinCtrl& Spin() { return m_spin; }
  CEdit& ParamEdit() { return m_edParam; }

 protected:
  BOOL OnInitDialog() override;
  // A docked panel: Enter and Escape do not end it.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnSize(UINT, int cx, int cy);
  afx_msg void OnParamChange();
  afx_msg void OnCalc();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnItemChanging(NMHDR*, LRESULT* result) { *result = TRUE; }
  afx_msg void OnSpinDelta(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl m_list;
  CNumEdit m_edParam;
  CNumSpinCtrl m_spin;
  CButton m_btCalc;
  CStatic m_stParam;
  CString m_lastText = "2";
  // The figures list's height, fixed once its rows are in: the list stretches with the width only.
  int m_nListHeight = 72;
  HWND m_panel = nullptr;
  bool m_setting = false;
};

// The strategy-order view's docking manager: its panes stay docked where the view puts them
// (no caption, no closing, pinning, floating or dragging); the bars between them and the grid
// are dragged to share the room.
class CStrategyDockManager : public CXTPDockingPaneManager {
 public:
  enum : int { kStatsPane = 1, kAnalysisPane = 2, kKChartPane = 3 };
  CCmdTarget* OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) override;
  BOOL IsDockingAllowed(CXTPDockingPaneTabbedContainer*, const XTP_DOCKINGPANE_DROP&) const override { return FALSE; }
};

class CViewStrategyDeal;
class CLombReportCtrl;
class COrderEntryRec;
// The place the docked panes leave in the view (the layout's left-over child): when the panes'
// bars move it, the view lays its grid, buttons and edit line out in it.
class CStrategyDealArea : public CWnd {
 public:
  CViewStrategyDeal* m_pView = nullptr;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class CViewStrategyDeal : public CViewBase {
  DECLARE_DYNCREATE(CViewStrategyDeal)
 public:
  enum : UINT {
    kIdStrikeUp = 742, kIdStrikeDown = 743, kIdMultiple = 744, kIdLimitPrices = 745, kIdMarketPrices = 746,
    kIdROD = 747, kIdIOC = 748, kIdFOK = 749, kIdTickAll = 750, kIdDelete = 751, kIdSend = 752, kIdPriceMenu = 753, kIdStore = 754, kIdStoreSave = 755,
    kIdStoreFirst = 7201, kIdStoreLast = 7300,
    kIdPositions = 757, kIdLoad = 758, kIdSave = 759, kIdGrid = 666, kIdStat = 344, kIdChart = 345, kIdKChart = 346, kIdQty = 1310, kIdPrice = 1311,
    kIdApply = 1312, kIdStatus = 1313, kIdKeep = 730, kIdRecalc = 0x5B0, kMsgPositionsDone = 0x5B2,
    kMsgLegButton = WM_APP + 0x61, kMsgRepopulate = WM_APP + 0x62
  };
  static constexpr UINT kMultiples[] = {1, 2, 3, 5, 10};
  CViewStrategyDeal();
  ~CViewStrategyDeal() override;

  static constexpr UINT kFirstStrategyButton = 760, kLastStrategyButton = 769, kFirstTileItem = 7401;
  void OnInitialUpdate() override;
  // The view's layout entry: the keep-sent-legs box ("UserUI" "KeepOrder"), the grid's rows
  // (stored, and appended when loading) and the configuration's strategy buttons
  // ("StrategyButtons" of "StrategyButton" entries, each naming by "RefView" the tab of a
  // strategy view of the group), read once.
  void DoPropExchange(CXTPPropExchange* pPX) override;
  void SetTradeType(DWORD dwType) override;
  // The strategy files are loaded and saved only while the trade service is connected.
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  CButton* ActionButton(UINT id) const;
  const std::vector<int>& StrategyButtonRefs() const { return m_buttonRefs; }
  // Sent legs stay in the grid while the keep box is ticked.
  void SetKeepSent(bool keep);
  bool GetKeepSent() const { return m_keepSent; }
  // A strategy button: its tab's tiles as a menu under it, the chosen tile's look-up dialog,
  // and the combinations taken as new rows. FALSE when nothing was added.
  BOOL RunStrategyButton(UINT id);
  void TakeHandover(CPtrArray* pList) override;
  void PaintBackground(CDC* pDC, const CRect& rc) override;
  int GetCheckColumnIndex() const override { return 0; }

  // The packs as new rows (ticked; the rows before them unticked).
  BOOL AddPacks(const std::vector<StrategyPack>& packs);
  std::vector<DealLeg>& Rows() { return m_rows; }
  void ShiftStrikes(bool up);
  void Multiply(int m);
  void ApplyQuotePrices(bool market);
  void SetConditions(char cond);
  void SetAllChecks(bool on);
  void DeleteChecked();
  // Side, price type, condition or open/close of a row cycled (the leg cells' items of
  // COrderEntryRec); a double click on a row's open/close does it.
  void ToggleCell(int row, int item);
  // The grid: one strategy leg row (COrderEntryRec) per leg, in the legs' order.
  CLombReportCtrl* GetGrid() const { return m_pGrid; }
  COrderEntryRec* GetLegRow(int row) const;
  // A leg's cell changed in place (side, quantity, price or its kind, condition) goes into the
  // leg; TRUE when the leg took it.
  BOOL ApplyLegCell(int row, int item);
  // A leg's own buttons: delete it (once the user said yes), or change its contract through the contract search (the
  // chain's contract of the chosen code, the leg's side and quantity kept). TRUE when the row
  // changed.
  BOOL RunLegButton(int row, UINT command);
  void EditRow(int row, long long quantity, double price);
  // Sends the ticked legs through the deal manager; *status says what happened.
  BOOL SendChecked();
  bool SaveTo(const std::string& path);
  // A file that cannot be read or parsed adds nothing and is reported (string 63508).
  bool LoadFrom(const std::string& path);
  static constexpr UINT kIdsFileUnreadable = 63508;
  // Sending or deleting with rows but none ticked says so (string 37462) and does nothing.
  static constexpr UINT kIdsTickFirst = 37462;
  // Deleting a row or the ticked rows asks first (string 37463, Yes/No).
  static constexpr UINT kIdsAskDelete = 37463;
  // The strategy store of the signed-in user: signs in when needed (FALSE when the login names
  // no store or the store refuses), saves the ticked legs, loads one saved strategy as rows.
  BOOL StoreSignIn();
  BOOL StoreSave();
  BOOL StoreLoad(int id);
  const std::vector<StoredStrategy>& StoreList() const { return m_storeList; }
  // The account's open futures and options positions, asked of the trade service; when the
  // answer comes they replace the rows (FALSE when no futures and options account is logged in
  // or the query cannot start).
  BOOL QueryPositions();
  // An answer's positions as the rows: merged, and only the index futures and options.
  void TakePositions(const std::vector<COrder>& positions);
  CString StatusText() const { return m_status; }
  // How the view tells the user what it could not do (the legs the trade service refused, one
  // line each; a contract change without a search); by default a message box over the view.
  using Notice = std::function<void(CWnd* view, const CString& text)>;
  void SetNotice(Notice fn) { m_notice = std::move(fn); }
  // How the view asks before it removes legs (IDYES removes); by default a Yes/No box over the
  // view.
  using Question = std::function<int(CWnd* view, const CString& text)>;
  void SetQuestion(Question fn) { m_question = std::move(fn); }
  // Whether the last send took the desktop on to its after-order tab: only when no leg was
  // refused, so that a refused leg stays before the user on the send tab.
  bool FollowedLastSend() const { return m_followedSend; }
  CStrategyStatDlg& Stats() { return m_stats; }
  CStrategyChartWnd& Chart() { return m_analysis.Chart(); }
  CStrategyAnalysisPanel& Analysis() { return m_analysis; }
  CStrategyKChart& KChart() { return m_kchart; }
  CStrategyDockManager& Docking() { return m_dock; }
  const StrategyQuotes& Quotes() const { return m_quotes; }
  // The grid's rectangle: the client area the docked panes leave, under the buttons and over
  // the edit line.
  CRect GridRect() const;
  // The grid, its edit line and the status in the place the panes leave.
  void LayoutArea();
  // Re-reads the prices of the rows and recomputes the statistics and the chart.
  void Recalculate();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnCommandId(UINT id);
  // TRUE, after telling the user, when no row is ticked.
  bool NoneTicked();
  afx_msg void OnStrategyButton(UINT id) { RunStrategyButton(id); }
  afx_msg void OnKeepClicked() { m_keepSent = m_btKeep.GetCheck() == BST_CHECKED; }
  // The grid's notices: checks, changed cells, row buttons (run once the click is over), keys
  // (Delete removes the focused leg), a click (the edit line shows the row), a double click.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnLegButton(WPARAM command, LPARAM row);
  // A click on the tick column's header flips the view's all-ticked flag onto every leg.
  afx_msg LRESULT OnGridHeaderClick(WPARAM column, LPARAM);
  // A price kind of a leg's price cell chosen (the cell's own message, with its click).
  afx_msg LRESULT OnPriceKindChosen(WPARAM clickArgs, LPARAM);
  afx_msg LRESULT OnRepopulate(WPARAM, LPARAM) {
    Repopulate();
    return 0;
  }
  afx_msg LRESULT OnPositionsDone(WPARAM, LPARAM tag);
  afx_msg LRESULT OnDockingPaneNotify(WPARAM code, LPARAM data);
  // The statistics dialog's recalculation; a series colour is the analysis panel's.
  afx_msg LRESULT OnRecalc(WPARAM wParam, LPARAM lParam) {
    if (wParam < 0x10000) return m_analysis.GetSafeHwnd() ? m_analysis.SendMessage(CStrategyAnalysisPanel::kMsgPanel, wParam, lParam) : 0;
    Recalculate();
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  void Repopulate();
  void LayoutStrategyButtons();
  // The three panes docked once the view has a size: the analysis at the bottom right, the
  // statistics at its left, the index's K-line chart under the statistics.
  void DockPanes(int cx, int cy);
  void Status(const std::string& utf8);
  void PopupMenu(UINT button, const std::vector<std::pair<UINT, std::string>>& items);
  std::vector<DealLeg> m_rows;
  StrategyQuotes m_quotes;
  CLombReportCtrl* m_pGrid = nullptr;
  // The row the edit line shows (-1: none).
  int m_editRow = -1;
  void ShowRowInEditLine(int row);
  std::vector<std::unique_ptr<CButton>> m_buttons;
  CEdit m_edQty, m_edPrice;
  CStatic m_stStatus, m_stQty, m_stPrice;
  CStrategyStatDlg m_stats;
  CStrategyAnalysisPanel m_analysis;
  std::array<unsigned char, kAnalysisPaletteSize> m_colourUses{};
  CStrategyKChart m_kchart;
  CStrategyDockManager m_dock;
  CStrategyDealArea m_area;
  bool m_placingPanes = false;  // the view docks its panes: their actions go through
  CString m_status;
  bool m_filling = false;
  CStrategyStoreClient m_store;
  std::vector<StoredStrategy> m_storeList;
  std::vector<int> m_buttonRefs;
  std::vector<std::unique_ptr<CButton>> m_strategyButtons;
  bool m_buttonsRead = false;
  bool m_keepSent = false;
  Notice m_notice;
  Question m_question;
  // The user's answer to a removal question.
  bool AskRemove();
  // The quotes of exactly the rows' contracts are kept coming.
  void WatchRows();
  bool m_followedSend = false;
  CTransparentButton m_btKeep;
  ITSRequest* m_pendingPos = nullptr;
  uintptr_t m_posTag = 0;
  CString m_posAccount;
};

// Makes the two strategy views known to the trade desktop.
void RegisterStrategyViews();
