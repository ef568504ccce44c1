// COptionPaneWnd: the pane of pane mode 6, the option chain (T quote) of one underlying. Each row
// of the chosen month is one strike: the call's quote fields on the left, the strike in the
// middle, the put's fields on the right, with the at-the-money strike marked and the
// in-the-money side shaded. Above the chain a strip shows the underlying's spot line and the
// month's futures line, and the months as tabs to pick from; with arbitrage shown, the put
// side adds the four put-call parity columns against the month's futures.
//
// Only the rows in view are subscribed; the quote library's data notifications repaint the
// pane; with page cycling on and more rows than fit, timer 9160 moves a page every CycleSec
// seconds. Settings (COptionModeData) keep the underlying, the month, the columns and the
// scroll position. UI thread only.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxCustomizeComboBox.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CButton.h"
#include "miratholm/common/system/SecondTimer.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/panes/option/COptionGridWnd.h"
#include "miratholm/panes/option/OptionChain.h"

class COptCallPutContractWnd;
class CSpreadQuoteGridWnd;
struct CSpreadRow;
class CGoxToolTip;
class COrder;
class COptQuotePaneWnd;
class COptionModeData;
class CColorScheme;
class CDerivedQuoteCache;
class CFontRef;

// Gives pane mode 6 its window class and its settings class.
void RegisterOptionPaneMode();

class COptionPaneWnd : public CPaneWnd, public ISecondTimerClient {
  DECLARE_DYNCREATE(COptionPaneWnd)

 public:
  static constexpr int kMode = 6;
  static constexpr UINT kCycleTimer = 9160;
  // Arbitrage column ids after the quote fields (shown on the put side).
  static constexpr UINT kArbFirst = 1000, kArbLast = 1003;
  // Display mode commands: calls and puts, calls only, puts only, the spread view.
  // The pane's settings sheet; the chain by month or by strike.
  static constexpr UINT kCmdSettings = 6115;
  static constexpr UINT kCmdByMonth = 9151, kCmdByStrike = 9152;
  // The chain's contracts and columns to a spreadsheet file (8035: the pane's active symbol, none).
  static constexpr UINT kCmdExport = 8034, kCmdExportActive = 8035;
  static constexpr UINT kIdGroupSelector = 1242;
  // The product among its family (the quote service's product tree, cut to the login's markets)
  // and, with one side shown, the switch to the other side.
  static constexpr UINT kIdProductSelector = 1245;
  static constexpr UINT kIdSideCall = 1243, kIdSidePut = 1244;
  static constexpr UINT kCmdShowBoth = 9153, kCmdShowCalls = 9154, kCmdShowPuts = 9155, kCmdShowSpread = 9156;
  // The strategy window of the pane's chain, offered in the context menu once its opener is set
  // (an id of our own: 9157 is the columns' fit).
  static constexpr UINT kCmdStrategy = 9170;
  // The symbol menu's "add to list" and the pane's font sizes (larger, smaller, the default).
  static constexpr UINT kCmdAddToList = 6120;
  static constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
  static void SetStrategyOpener(void (*opener)(COptionPaneWnd* pane));
  // The spread view's controls: calls, puts, bull, bear; the strike distance.
  static constexpr UINT kIdSpreadCall = 1106, kIdSpreadPut = 1107, kIdSpreadBull = 1108, kIdSpreadBear = 1109;
  static constexpr UINT kIdSpreadGap = 1247;
  // The month selector in the spread grid's header, over the strikes' columns.
  static constexpr UINT kIdSpreadMonth = 1248;
  static constexpr UINT kIdScrollBar = 9165;
  // Once a second (the session's callback, joined while the pane lives): ends the highlights of
  // changed cells while the flashing pass is on.
  void OnSecondTimer() override;

  // One cell of the spread view: its text, its colour ids (text; background, 20 for none) and
  // whether it just changed (until changeTime + 1 s).
  struct SpreadCell {
    std::string text = "--";
    int color = 21, back = 20;
    bool highlight = false;
    long long changeTime = 0;  // seconds
  };
  struct SpreadRow {
    SpreadRowDef def;
    std::array<SpreadCell, kSpreadColumns> cells;
  };

  COptionPaneWnd();
  ~COptionPaneWnd() override;

  virtual COptionModeData* GetOptionModeData();
  void OnInitialUpdate() override;
  void Draw(CDC* dc) override;
  // Printing and copying: the chain with the windows it holds (the quote and contract windows,
  // the selectors, the scroll bar) drawn where they stand.
  void Paint(CDC* dc, int scale) override;
  void OnShowPane(BOOL shown) override;
  void OnModeDataChanged(CModeData* settings) override;
  // A symbol the page links to the pane is taken when it occurs in the futures lists of the
  // option underlyings (their relation 3), also inside a longer id; the answer is always given.
  BOOL QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) override;
  // The field whose cells follow the underlying's quote.
  static constexpr UINT kUnderlyingField = 272;
  // Paints the cells of field 272's column in the rows in view of both grids at once; the
  // number of cells painted.
  int RefreshUnderlyingColumn();
  // The option underlyings (the option table's, and the chain's own) and the text of their
  // futures lists, ids joined by commas.
  void BuildRelationMap();
  const std::map<std::string, std::string>& RelationMap() const { return m_relation3; }
  // The first underlying (in the map's order) whose futures text contains the symbol's text;
  // the symbol becomes it. FALSE for an empty symbol or none.
  BOOL FindUnderlyingOf(CString& symbol) const;
  CString GetTitle(BOOL activeTab) override;

  // ---- State the tests and the page read ----
  const OptionChain& Chain() const { return m_chain; }
  const std::string& Underlying() const { return m_underlying; }
  int MonthIndex() const { return m_month; }
  int TopRow() const { return m_top; }
  // Held while a menu of the pane or its settings sheet is open: the pages do not cycle, and
  // quote updates put their repaint off until the hold ends, which repaints once when any came.
  void HoldCycling(bool held);
  void RunSymbolMenu(CMenu& menu, const CString& symbol, CPoint at);
  bool IsRefreshPending() const { return m_refreshPending; }
  // The page of the pane's frame becomes a changed page at the level (1 a display choice, 2 a
  // setting); nothing without a frame.
  virtual void MarkPageModified(int level);
  // The settings sheet's answer taken into the pane's settings and applied. A sheet confirmed
  // without a change leaves the page unmodified and the pane as it was (its cycling resumed);
  // FALSE then, and without settings.
  BOOL ApplyEditedSettings(const COptionModeData& edited);
  int VisibleRows() const { return m_visibleRows; }
  int CycleSeconds() const { return m_cycleSec; }
  int RowCount() const;
  const std::vector<std::string>& SubscribedIds() const { return m_subscribed; }
  const std::vector<UINT>& Columns() const { return m_columns; }
  // Data notifications that concerned the pane's symbols and repainted it.
  int NotifiedRepaints() const { return m_notifiedRepaints; }
  // The cells of field 272 painted at once on the underlying's quotes.
  int UnderlyingCellRepaints() const { return m_underlyingCellRepaints; }
  // The cells a contract's own quote has painted at once.
  int ChangedCellRepaints() const { return m_changedCellRepaints; }
  // A symbol the page's linked panes share (0x601).
  afx_msg LRESULT OnGroupSymbol(WPARAM text, LPARAM);
  // How often a notice made the chain read again.
  int NoticeReloads() const { return m_noticeReloads; }
  // 1 calls and puts, 2 calls only, 3 puts only, 4 the spread view (settings ShowType; other
  // values show both).
  int ShowType() const { return m_showType; }
  // 1 the chain by month (a tab a month, a row a strike), 2 by strike (a strike chosen in the
  // selector, a row a month); the spread view lists months.
  int ChainType() const { return m_chainType; }
  // The chain by strike laid out as a grid (settings FieldType 2): a row a field with its name in
  // the middle column, a column a month on each side.
  bool IsGridMode() const { return m_gridMode; }
  // A click on a column's title: the first sorts the rows by it descending, the next ascending,
  // the third puts the strikes back in their order (PriceSortType: ascending or descending).
  void SortByColumn(bool callSide, UINT column);
  int SortState() const { return m_sortState; }
  UINT SortColumn() const { return m_sortColumn; }
  // The derived-quote caches of the call rows and of the put rows in view: one entry per chain
  // row (its index in the month or strike shown), one cell per quote column. A contract's quote
  // updates its row's entry, which marks the cells that changed; the rows in view are built
  // afresh whenever they change. NULL until the first rows are shown.
  const CDerivedQuoteCache* CallCache() const { return m_callCache.get(); }
  const CDerivedQuoteCache* PutCache() const { return m_putCache.get(); }
  // The cache a grid paints its quote cells from (the call grid's, else the put grid's).
  CDerivedQuoteCache* GridCache(bool call) const { return call ? m_callCache.get() : m_putCache.get(); }
  // The key of the chain's underlying, whose quotes the derived figures read.
  CStockKey* GetUnderlyingKey() const { return UnderlyingKey(); }
  // The chain rows the grids show, [first, end): the rows in view, or in grid mode, where the
  // contracts are the grids' columns, every row of the strike.
  void ShownChainRows(int* first, int* end) const;
  // The rows the vertical scroll runs over: the fields in grid mode (its rows), else the
  // chain's rows.
  int ScrollRows() const {
    return m_gridMode ? static_cast<int>(m_columns.size()) + (m_showArbitrage ? static_cast<int>(kArbLast - kArbFirst + 1) : 0)
                      : RowCount();
  }
  // Whether a quote notice of kind 5 lists the field among its 25 changed fields (16-bit ids
  // at bytes 24 to 73); 0 for every other kind.
  static BOOL IsFieldInChangeList(WPARAM kind, const void* data, int field);
  // The inner value (field 114) and time value (151) of a chain row's contract with their texts;
  // 0x80000000 and empty when neither is a column, or without the contract's or its spot's key.
  void CalcInnerAndTimeValue(int chainRow, bool call, int* inner, CString* innerText, int* timeValue,
                             CString* timeText) const;
  // Whether a cell's value changed within the last two seconds (it is framed).
  bool IsCellMarked(const std::string& symbol, UINT column) const;
  // Ends the marks of cells that changed at least two seconds before now (seconds).
  void ExpireChainMarks(long long now);
  // The changed cells of a symbol's row in view are marked at now.
  void OnChainSymbolUpdate(const std::string& symbol, long long now);
  // The row of the call the detail windows show, else of their put; -1 when neither is a
  // contract of the month shown.
  int SelectedRow() const;
  // The contracts the detail windows show, each side's own (empty: none).
  const CString& DetailCall() const { return m_detailCall; }
  const CString& DetailPut() const { return m_detailPut; }
  // Whether the rows' scroll bar shows (not every row fits).
  bool IsScrollBarShown() const { return m_scrollShown; }
  // The contract window, while the settings show the detail windows (not in the spread view).
  COptCallPutContractWnd* ContractWnd() const { return m_contract.get(); }
  // The call's and the put's quote windows beside it (for the sides the show type shows).
  COptQuotePaneWnd* CallQuoteWnd() const { return m_callQuote; }
  COptQuotePaneWnd* PutQuoteWnd() const { return m_putQuote; }
  // The spread view: its strategy (1..4, see SpreadOnCalls), strike distance and rows.
  int SpreadType() const { return m_spreadType; }
  int SpreadDistance() const { return m_spreadGap; }
  const std::vector<SpreadRow>& SpreadRows() const { return m_spreadRows; }
  // The products of the underlying's family offered in the product selector (symbols in the
  // selector's order) and the one chosen; -1 without products.
  const std::vector<std::string>& ProductSymbols() const { return m_productSymbols; }
  int ProductSelection() const;
  // Chooses the product at index as the selector does: its underlying's chain replaces the one
  // shown; FALSE when nothing changed.
  BOOL SelectProduct(int index);
  // Whether the side switch of a one-sided view shows, and chooses its other side (the switch's
  // second item), as the user does.
  bool IsSideSwitchShown() const;
  void ChooseOtherSide();
  // The chain cell under a client point: its row, side and quote field (FALSE elsewhere, and on
  // the strikes and the parity columns).
  BOOL CellAt(CPoint point, int* row, bool* call, UINT* field) const;
  // The main frame's menu of the contract in the chain cell under a client point, with "add to
  // list" (6120) after it; the contract becomes the one 6120 adds. FALSE off a contract or
  // without the frame's menu.
  BOOL BuildCellMenu(CPoint point, CMenu& menu);
  // The pane's own menu (menu 9150's first popup), its items enabled and checked for the pane
  // as it is; FALSE when the menu is missing.
  static constexpr UINT kMenuPane = 9150, kCmdResetSystemPage = 6121;
  BOOL BuildPaneMenu(CMenu& loaded, CMenu** popup);
  const CString& MenuSymbol() const { return m_menuSymbol; }
  int RowHeight() const { return m_rowHeight; }
  // The parity column cell under a client point: its row and column id (FALSE elsewhere).
  BOOL ArbitrageCellAt(CPoint point, int* row, UINT* column) const;
  // The spread row under a client point in the open premium column (-1 elsewhere).
  int SpreadOrderRowAt(CPoint point) const;

  // ---- The linked futures of the parity columns (selector 1246) ----
  static constexpr UINT kIdLinkedSelector = 1246;
  // The futures the quote service links to the underlying (ids, in the selector's order), the
  // one chosen, and its contract of the month shown that the parity columns compare with.
  const std::vector<std::string>& LinkedCandidates() const { return m_linkedCandidates; }
  const std::string& LinkedFutures() const { return m_linkedId; }
  const std::string& ArbFutures() const { return m_arbFutures; }
  bool IsLinkedSelectorShown() const;
  // Chooses the candidate at index as the selector does; FALSE when nothing changed.
  BOOL SelectLinkedFutures(int index);

  // ---- The two grids of the chain (calls, id 10; puts, id 11) ----
  COptionGridWnd& CallGrid() { return m_gridCall; }
  COptionGridWnd& PutGrid() { return m_gridPut; }
  // The spread view's grid; null outside the spread view.
  CSpreadQuoteGridWnd* SpreadGrid() const { return m_gridSpread.get(); }
  // The split of a grid area of width W around a middle column m: calls c = (W - m) / 2 (with
  // the parity columns (W - m) / 3), the middle m plus what the halving leaves, the puts the rest.
  static void SplitGridArea(const RECT& area, int middle, bool arbitrage, RECT* call, RECT* mid, RECT* put);
  // The middle (strike) column's width for the settings' fonts; 0 without settings.
  int MeasureMiddleColumn(CDC* dc);
  // A column's width: its title's, or its widest text (a template by field or a row's text).
  int MeasureColumnTitle(CDC* dc, UINT field);
  int MeasureCellText(CDC* dc, const CString& text);
  int MeasureColumnWidth(CDC* dc, UINT field);
  // Measures the columns afresh (or takes the stored widths when auto width is off) and hands
  // the grids their titles and widths.
  void RebuildColumns();
  // The grids' widths into the settings (CallGridColWidth, PutGridColWidth).
  void SaveColumnWidths();
  bool IsAutoColumnWidth() const { return m_autoWidth; }
  void SetAutoColumnWidth(bool on);
  // Command 9157: the columns sized to their texts again.
  static constexpr UINT kCmdFitColumns = 9157;
  // The column arrows of the grid headers: 1102/1103 scroll one column forward, 1104/1105 back.
  static constexpr UINT kIdArrowCallFwd = 1102, kIdArrowPutFwd = 1103, kIdArrowCallBack = 1104, kIdArrowPutBack = 1105;
  void ScrollColumnsForward(BOOL redraw);
  void ScrollColumnsBack(BOOL redraw);
  bool IsArrowShown(UINT id) const;
  // What the grids ask of the pane: the first chain row in view (-1 without a chain), the rows,
  // the field id at a column index (the plain ids, then the parity ids), the sort column's index
  // with its state and grid id (-1 unsorted) and a cell's text, colour and change mark.
  int GetScrollPosition() const { return m_chain.Months().empty() || m_month < 0 ? -1 : m_top; }
  int GetRowCount() const { return RowCount(); }
  BOOL GetColumnField(int index, UINT* id) const;
  int GetSortMark(int* state, int* gridId) const;
  BOOL GetGridCellText(bool call, int chainRow, UINT field, CColorScheme* scheme, CString* text, COLORREF* color,
                       bool* marked);
  CString GridRowSymbol(bool call, int chainRow) const;
  CStockKey* GridRowKey(bool call, int chainRow) const { return OptionKey(GridRowSymbol(call, chainRow).GetString()); }
  // A click on a row chooses the contracts the detail windows show.
  void SelectChainRow(int chainRow);
  // A grid's double click (or, with test, its cursor) at a pane point: the trade pane's offer.
  // The contract of a double-clicked cell that the trade pane took becomes the page's symbol.
  virtual void SyncContractToPage(const CString& symbol) {
    CString s = symbol;
    SyncSymbolToPage(&s, FALSE, TRUE, CString(), 0);
  }
  BOOL OfferGridCell(CPoint point, BOOL test);

  // ---- The quote lines of the spot and the linked symbol above the chain ----
  // The linked symbol: the underlying's extended attribute 17 "V1", else the month's futures.
  const std::string& LinkedLineId() const { return m_linkedLineId; }
  const RECT& SpotInfoRect() const { return m_rcSpotInfo; }
  const RECT& LinkedInfoRect() const { return m_rcLinkedInfo; }
  // The mark after a line's price and its colour id: the data marks (e, d, c), the quote state
  // (s, !, and on the spot line * and #), "=" for a price equal to its comparison price, else an
  // up ("^") or down ("v") tick arrow; empty without a price.
  CString QuoteLineMark(CStockKey* key, bool spot, int* colour) const;
  // The colour id of a line's price against its reference: 28 above, 29 below, else 27.
  static int QuoteLinePriceColor(long price, long reference);
  int MeasureQuoteLine(CStockKey* key);
  // 0 none, 1 the spot's line, 2 the linked symbol's line under the point; out (and the line's
  // name rectangle) is the name's own rectangle, empty without the line's symbol.
  int TrackHoverName(RECT* out, int x, int y);
  // 1 or 2 when the point lies on that line's name itself (what a click or menu acts on), else 0.
  int NameHitAt(int x, int y);
  int HoverName() const { return m_nHoverName; }

  // ---- Derived values (the model's figures) of the rows in view ----
  // Kind 11 with sub-kind 14 or 15 of the quote service: the figures' basis changed. The shown
  // derived columns of the rows in view are computed again and exactly their cells repainted;
  // the number of cells is returned (0 for another sub-kind or without such a column).
  int OnProductDataNotify(int subKind);
  int RefreshDerivedValues();
  // Whether a column is one of the model's figures the pane computes per row.
  static bool IsDerivedField(UINT field);
  // Derived values computed since the rows came into view (each is computed once until its
  // basis changes, not at every paint).
  int DerivedComputations() const { return m_derivedComputed; }

  // ---- The row buttons of the middle column and the splitter above the detail windows ----
  // One button a row in view: id 100 + i for the call side, 200 + i for the put side.
  struct RowHit {
    UINT id = 0;
    RECT rc = {0, 0, 0, 0};
    bool callSide = true;
  };
  const std::vector<RowHit>& CallHits() const { return m_callHits; }
  const std::vector<RowHit>& PutHits() const { return m_putHits; }
  // The tool tip text of a row button: the contract's id, and its name when the symbol table
  // knows it ("id, name"); empty without the button.
  CString RowTipText(UINT id) const;
  static constexpr UINT kMsgRowMenu = 0x5ab, kMsgRowLink = 0x5ac;
  // A row button pressed: the row's contracts go to the page and to the detail windows.
  void OnRowButton(UINT id);
  // The bar between the chain and the detail windows (empty without them).
  const RECT& SeparatorRect() const { return m_rcSeparator; }
  const RECT& BodyRect() const { return m_rcBody; }
  // The caption strip's call cell and the middle (strike) column.
  const RECT& CallCaptionRect() const { return m_rcHeadCall; }
  const RECT& MiddleColumnRect() const { return m_rcGrid; }
  const RECT& DetailRect() const { return m_rcDetail; }
  // The label at the toolbar's left while the at-the-money call is flagged (empty otherwise).
  const RECT& AtmLabelRect() const { return m_rcAtmLabel; }

  // ---- Orders from the parity columns and the spread view ----
  // The owner frame takes an order basket (a CPtrArray of new COrder*, which it owns) into its
  // multi-row order view, where the trader checks and sends the rows.
  static constexpr UINT kMsgOrderBasket = 0x561;
  static constexpr WPARAM kOrderBasketTab = 0x20001;
  // The three orders that take a parity column's gain (1001 or 1003) of a row; FALSE with the
  // reason when the row, its quotes, the linked futures or the contracts' ratio are missing.
  bool BuildArbitrageOrders(int row, UINT column, std::vector<COrder>* orders, CString* reason);
  // The owner frame's order channel: an order (a new COrder, which the frame owns) for the trade
  // pane's order entry, taken there as it is.
  static constexpr UINT kMsgOrder = 0x537;
  static constexpr int kOrderCodeTradeDesktop = -11;
  // A spread row's order: one two-leg options order of one contract, the lower strike its first
  // leg and the higher its second, the long leg bought and the short leg sold, priced at the
  // second leg's price less the first's (the long leg at its ask, the short leg at its bid).
  // FALSE with the reason when a leg or its quote is missing.
  bool BuildSpreadOrder(int row, COrder* order, CString* reason);

 protected:
  // Offers a cell's contract and price to the main frame's trade pane, which fills its order form
  // (test: only asks whether it would); nothing is ever sent from here.
  BOOL OfferCellToTradePane(CPoint point, BOOL test);

 public:
  // The rows an export writes: the titles, then every call of the month or strike shown (not in
  // puts-only), then every put (not in calls-only), each with its id, name and columns.
  std::vector<std::vector<std::string>> ExportRows();
  // Whether the once-a-second pass that ends the highlights runs (a service notice can stop it).
  bool IsFlashPassOn() const { return m_flashOn; }
  // Ends the highlights that changed at least two seconds before now (seconds).
  void ExpireSpreadHighlights(long long now);
  // Recomputes the spread rows that have the symbol as a leg, highlighting changed cells.
  void OnSpreadSymbolUpdate(const std::string& symbol, long long now);
  // The month shown becomes index (clamped; nothing for an empty chain); the chain centres on
  // its at-the-money row.
  void SelectMonth(int index);
  // The first row shown becomes top (kept inside the rows) and the rows in view are subscribed.
  void ScrollTo(int top);
  // A scroll the user asked for: the chain stays where it is put, no longer centred on the
  // money as prices arrive, and the first row is stored.
  void ScrollByUser(int top);
  // The put-call parity figures of a row of the month shown from the live best quotes; none
  // while the at-the-money call is flagged.
  ParityFigures RowParity(int row);
  // The call at the at-the-money strike (by the spot's last price) carries quote state '4' or
  // '5' (quote field 5 is 52 or 53): its quotes are no prices to build synthetics from. FALSE
  // for the chain by strike, without the spot's price or without that call.
  bool IsAtTheMoneyFlagged();
  // The text of a cell: a quote field or an arbitrage column of the call or the put of a row.
  CString CellText(int row, bool call, UINT column);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnAddToList();
  afx_msg void OnFontSize(UINT id);
  afx_msg void OnFitColumnWidths();
  afx_msg void OnArrow(UINT id);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The user's list dialog, given the contract and the page's list (modal over the frame).
  virtual void AddSymbolToUserList(const CString& symbol, const CString& list);
  afx_msg void OnShowType(UINT id);
  afx_msg void OnSettings();
  afx_msg void OnResetSystemPage();
  afx_msg void OnChainType(UINT id);
  afx_msg void OnExportQuote(UINT id);
  afx_msg void OnGroupSelected();
  afx_msg void OnProductSelected();
  afx_msg void OnLinkedSelected();
  afx_msg void OnSideCall();
  afx_msg void OnSidePut();
  afx_msg void OnStrategy();
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnSpreadRadio(UINT id);
  afx_msg void OnSpreadGap();
  afx_msg void OnSpreadMonth();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg LRESULT OnStockMgrNotify(WPARAM kind, LPARAM data);
  // The quote state code of a contract (quote field 5).
  virtual long QuoteStateOf(CStockKey* key) const;
  // The price the at-the-money row is found by: the month's futures price, else the spot's;
  // NaN while neither has one.
  virtual double AtTheMoneyPrice() const;
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the settings into the members, loads the underlying's chain and fills the option
  // table with its months.
  void ApplySettings();
  void LoadChain();
  void CentreOnAtTheMoney();
  void SubscribeVisibleRows();
  void RestartCycleTimer();
  void SaveScrollPos();
  // "<listing>,<label>" of a month or strike: the key of ActiveItem and of ScrollPosInfo.
  std::string ActiveItemKey(int group) const;
 public:
  // The stored month or strike ("1,<month>", a week's series with its week code; "2,<strike>");
  // in the spread view a week's series stands for its month.
  CString GetActiveItemKey();
  // A chain by month that lists a week's series.
  BOOL HasWeeklyMonths() const;
  // What a row of the month shown sorts by in a side's column; NaN for no value.
  double SortValue(int row, bool call, UINT column);
  // A contract's field value as it sorts: NaN for no value. traded is the contract's field 47.
  static double FieldSortValue(UINT column, long value, int symbolType, int subType, long traded);
 private:
  void RecalcLayout();
  // Creates or destroys the contract window as the settings and the show type say, places it
  // and hands it the selected row's contracts.
  void UpdateDetailWindows();
  // The sides' first contracts of the month shown become the detail windows' (and the page's).
  void ResetDetailContracts(bool call, bool put);
  // The page's contracts, each while it is a contract of the month shown; a side stored empty
  // stays empty, a rejected side takes its first contract, nothing stored gives both first ones.
  void RestoreDetailContracts();
  // A contract of the pane's underlying: by its code, or among the month's contracts once shown.
  bool IsContractOfUnderlying(const CString& symbol);
  // A chosen row's contracts: both sides', or only the side the show type shows.
  void SelectRowContracts(int row);
  // Puts the month's rows in the sorted or the strikes' order and subscribes the rows in view.
  void ApplyRowOrder();
  double PriceOf(CStockKey* key, int field) const;
  CStockKey* OptionKey(const std::string& id) const;
  // The face of a middle cell and its row buttons in a shown row (0 the first row in view).
  static COLORREF MiddleCellColor(CColorScheme* scheme, int shownRow);
  CStockKey* FuturesKey() const;
  CStockKey* UnderlyingKey() const;
  void DrawQuoteLine(CDC* dc, CColorScheme* scheme, RECT line, CStockKey* nameKey, CStockKey* priceKey, bool spot);
  int DrawTextPart(CDC* dc, const RECT& line, int x, const CString& text, bool force);
  void LayoutSpotInfo();
  void LayoutLinkedInfo();
  CStockKey* LinkedLineKey() const;
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnRowButtonCmd(UINT id);
  afx_msg LRESULT OnRowMenu(WPARAM id, LPARAM point);
  afx_msg LRESULT OnRowLink(WPARAM id, LPARAM);
  void LayoutRowButtons();
  void UpdateRowTips();
  void DrawRowButtons(CDC* dc, CColorScheme* scheme);
  const RowHit* RowHitAt(CPoint point) const;
  void DrawSplitBar();
  void DefaultSplitter();
 public:
  // Where the bar's middle may be dragged: from 2 pixels below the group selector (below the
  // top of the chain's rows when the selector has no height) to the bottom of the detail
  // windows less a quote line's height and 2 pixels.
  void GetSplitLimits(int* low, int* high);
  // The vertical sizing cursor over the bar and while it is dragged; FALSE (nothing set)
  // elsewhere or without a bar.
  BOOL SetSplitCursor(CPoint point);
 protected:
  void DrawMonthTabs(CDC* dc, CColorScheme* scheme);
  void DrawHeader(CDC* dc, CColorScheme* scheme);
  void DrawRows(CDC* dc, CColorScheme* scheme);
  void DrawGridHeader(CDC* dc, CColorScheme* scheme);
  void DrawGridRows(CDC* dc, CColorScheme* scheme);
  COLORREF CellColor(CColorScheme* scheme, CStockKey* key, UINT field) const;
  // ---- The spread view ----
  bool IsSpreadView() const { return m_showType == 4; }
  void CreateSpreadControls();
  void LayoutSpreadControls();
  void ShowSpreadQuoteType();
  void FillPriceGapSelector();
  void RebuildSpreadView();
  void RecalcSpreadRows(bool inView);
  void CalcSpreadRow(SpreadRow& row, bool compare, long long now);
  // The spread grid's copies: of one row, of every row with the first one in view.
  CSpreadRow SpreadGridRow(size_t r) const;
  void PushSpreadRows();
  // The spread view's grid (id 12), made while the view shows, and its columns and groups.
  void UpdateSpreadGrid();
  void SetupSpreadColumns();
  CString ColumnTitle(UINT id) const;

  std::string m_underlying;
  std::map<std::string, std::string> m_relation3;  // underlying -> its futures' ids joined by commas
  OptionChain m_chain;
  int m_month = -1;
  int m_top = 0;
  bool m_cycleHeld = false;
  bool m_refreshPending = false;
  // A notice that changes the chain came while the pane was hidden: it reads the chain when shown.
  bool m_reloadOnShow = false;
  // The related-symbol lists' information kind whose change makes the chain read again.
  static constexpr int16_t kWatchedInfoKind = 5;
  // Whether a symbol-change record (kind 2) names a contract of the chain.
  bool NamesChainContract(const void* record) const;
  // The chain read again after a notice, repainted unless a menu or sheet is open.
  void ReloadFromNotice();
  int m_splitExtent = 0;  // the chain area's height the stored bar was placed for
  int m_visibleRows = 0;
  bool m_centred = false;
  std::vector<UINT> m_columns;  // the call side's fields; the put side adds the arbitrage ids
  bool m_showArbitrage = false;
  int m_showType = 1;
  int m_notifiedRepaints = 0;
  int m_underlyingCellRepaints = 0;
  int m_changedCellRepaints = 0;
  int m_noticeReloads = 0;
  int m_cycleMode = 1, m_cycleSec = 10;
  CStockkeyPoolMgr m_poolUnderlying, m_poolOptions;
  int m_hOptionList = 0;
  std::vector<std::string> m_subscribed;
  std::string m_poolFutures, m_poolSpot;
  int m_rowHeight = 18;
  RECT m_rcToolbar = {0, 0, 0, 0}, m_rcSpot = {0, 0, 0, 0}, m_rcFutures = {0, 0, 0, 0};
  RECT m_rcHeader = {0, 0, 0, 0}, m_rcBody = {0, 0, 0, 0};
  std::vector<RECT> m_monthTabs;
  int m_callWidth = 0, m_strikeWidth = 0, m_putWidth = 0;
  // Sorting and the marks of changed cells: the shown text of a (symbol, column) and, while
  // marked, when the mark started (seconds, one ahead).
  bool m_sortCall = true, m_strikesDescending = false;
  UINT m_sortColumn = 0;
  int m_sortState = 0;
  struct CellMark {
    CString text;
    long long changeTime = 0;
  };
  std::map<std::pair<std::string, UINT>, CellMark> m_marks;
  // The detail strip below the chain.
  bool m_showDetail = false;
  CString m_menuSymbol;  // the contract of the last cell menu, which 6120 adds
  // The detail windows' contracts, kept apart from the rows: a side may show a contract of
  // another row, or none.
  CString m_detailCall, m_detailPut;
  RECT m_rcDetail = {0, 0, 0, 0};
  std::unique_ptr<COptCallPutContractWnd> m_contract;
  // Panes delete themselves when their window is destroyed.
  COptQuotePaneWnd* m_callQuote = nullptr;
  COptQuotePaneWnd* m_putQuote = nullptr;
  // The rows' scroll bar, at the right of the body while not every row fits.
  CFlatScrollbar m_scrollBar;
  bool m_scrollShown = false;
  void UpdateScrollBar();
  // The spread view.
  int m_spreadType = 1, m_spreadGap = 1;
  std::vector<SpreadRow> m_spreadRows;
  std::unique_ptr<CSpreadQuoteGridWnd> m_gridSpread;
  CButton m_rbCall, m_rbPut, m_rbBull, m_rbBear;
  CGoxCustomizeComboBox m_cbGap, m_cbSpreadMonth;
  // The strike chosen in a chain by strike.
  CGoxCustomizeComboBox m_cbGroup;
  int m_chainType = 1;
  bool m_gridMode = false;
  std::string m_nearFutures;  // the near month's futures (the quote line of a chain by strike)
  void FillGroupSelector();
  // ---- The product and side selectors ----
  void InitProductSelection();
  void ApplyProductPath();
  bool FillProductCombo(const std::string& symbol);
  void SyncProductCombo();
  BOOL ChangeUnderlying(const std::string& symbol);
  int ComboWidth(CGoxCustomizeComboBox& combo);
  void LayoutSelectors();
  void FillSideCombos();
  // The product name of the underlying's row in the product table; empty when it has none.
  std::string ProductNameOf(const std::string& symbol);
  CGoxCustomizeComboBox m_cbProduct, m_cbSideCall, m_cbSidePut;
  // ---- The linked futures and the order hand-offs ----
  void FillLinkedCombo();
  void ResolveArbFuturesOfMonth();
  void LayoutLinkedCombo();
  // The parity columns' futures: the chosen product's contract of the month, else the month's own.
  CStockKey* ArbFuturesKey() const;
  // Hands a basket to the owner frame (test: only whether its trade pane takes the contract).
  BOOL OfferBasket(CStockKey* key, std::vector<COrder>* orders, BOOL test);
  BOOL OfferArbitrageCell(CPoint point, BOOL test);
  BOOL OfferSpreadCell(CPoint point, BOOL test);
  CGoxCustomizeComboBox m_cbLinked;
  std::vector<std::string> m_linkedCandidates;
  std::string m_linkedId, m_arbFutures;
  std::vector<UnderlyingFutures> m_underlyingFutures;
  int m_linkedRight = 0;  // where the futures quote line starts right of the selector
  std::vector<std::string> m_productSymbols;
  int m_tabsLeft = 0;  // where the month tabs start, right of the product selector
  RECT m_rcSpreadLabel = {0, 0, 0, 0};
  int m_spreadLeft = 0;  // left edge of the spread controls in the toolbar strip
  bool m_flashOn = true;
  CString DerivedValue(CStockKey* key, const std::string& id, UINT field);
  std::map<std::pair<std::string, UINT>, CString> m_derived;
  std::unique_ptr<CDerivedQuoteCache> m_callCache, m_putCache;
  // Builds both caches for the rows in view (the spread view keeps none).
  void RebuildDerivedCaches();
  // A contract's quote in its row's cache entry (onlyField above 0: that field alone); FALSE
  // without the entry.
  BOOL UpdateDerivedEntry(int chainRow, bool call, BOOL price48Changed, int onlyField = 0);
  // The shown rows' entries figured again after the underlying moved (the figures read it).
  void UpdateShownEntries();
  // A quote cell's mark comes from its side's cache, a parity cell's from the pane's own marks.
  bool IsMarkedAt(int chainRow, bool call, UINT field) const;
  // The key of the contract's spot (its spot id in the underlying's pool, else the underlying).
  CStockKey* SpotKeyOf(CStockKey* option) const;
  int m_derivedComputed = 0;
  std::vector<RowHit> m_callHits, m_putHits;
  std::unique_ptr<CGoxToolTip> m_tips;
  RowHit m_hitHot;
  bool m_hotHit = false, m_pressedHit = false;
  RECT m_rcSeparator = {0, 0, 0, 0}, m_rcAtmLabel = {0, 0, 0, 0};
  bool m_splitDrag = false, m_splitMoved = false;
  RECT m_rcSpotInfo = {0, 0, 0, 0}, m_rcLinkedInfo = {0, 0, 0, 0}, m_rcSpotName = {0, 0, 0, 0},
       m_rcLinkedName = {0, 0, 0, 0};
  int m_nHoverName = 0;
  // The name the cursor is on (NameHitAt), so a move repaints the strip only when it changes.
  int m_nameHot = 0;
  std::string m_linkedLineId;
  // ---- The grids ----
  void LayoutGrids();
  void PlaceGrids(const RECT& call, const RECT& put);
  void RedrawGrids();
  void RepaintForSymbol(const std::string& symbol, bool underlying, int kind);
  // The grid whose window holds a pane point, with the point in its client coordinates.
  COptionGridWnd* GridAt(CPoint point, CPoint* local) const;
  COptionGridWnd m_gridCall, m_gridPut;
  std::vector<UINT> m_fieldIds;  // the plain ids, then the parity ids while they are shown
  bool m_autoWidth = true;
  COptionArrowButton m_arrows[4];
  RECT m_rcHeadCall = {0, 0, 0, 0}, m_rcHeadPut = {0, 0, 0, 0}, m_rcGrid = {0, 0, 0, 0};
  CBrush m_ctlBrush;
  COLORREF m_ctlBrushColor = 0;
};
