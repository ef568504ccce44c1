// The edition's holding order views: the holdings of the selected stock account turned into
// ready orders, one editable row per proposed order (check box, send button, trade type, credit
// text, symbol, current price, quantity, volume, price with its price-kind buttons, time in
// force). CViewBrevStockHoldingSell proposes sales of what is held (whole lots, odd lots, margin
// positions), CViewBrevStockHoldingBuy buy-backs (sell-first day trades, short positions) and
// CViewBrevStockHoldingEqual the offsetting orders of today's day trades and of the margin and
// short positions. The user edits and checks rows and sends one row with its button or the
// checked rows with the send button (754); the trade-type combo (671) narrows the rows to one
// trade type, the menu button (750) checks rows and prices them all.
//
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CStockKey;

// The stock manager's trade-date notice (0x46E kind 12) of a service: its key, a flag (1: a date
// stamp follows) and the stamp (seconds since 1970).
struct CBrevTradeDateNotice {
  char szKey[64];
  int nFlag;
  int nStamp;
};

// The three kinds of the views.
enum BrevHoldingKind { kBrevHoldingSell = 0, kBrevHoldingBuy = 1, kBrevHoldingEqual = 2 };

// One proposed order: the order and the picture of its row's send button.
struct BrevHoldingProposal {
  COrder order;
  int nImage = 11;
};

// Where a proposal's price comes from: the fit price of a trade-type code (kFitCode, the code in
// nArg), the fit price of a side (kFitSide, 'B' or 'S' in nArg) or the price now (kNow). The
// source answers 0 when the symbol has no quote; the order then keeps the holding's price.
enum BrevPriceKind { kBrevFitCode = 0, kBrevFitSide = 1, kBrevPriceNow = 2 };
using BrevPriceSource = std::function<double(const COrder& order, int nKind, int nArg)>;

// What the views need of a holding besides the holding itself: the account's day-trade right of
// the symbol (CDealMgr::CanHedge: 0 none, 1 either way round, 2 bought first only), the view's
// trade-type code, and the symbol's unit of the lot-checked kind (0: the order's own unit).
struct BrevHoldingContext {
  int nHedge = 0;
  int nViewCode = 0;
  int nSymbolUnit = 0;
};

// The orders a view of that kind proposes of one holding, in row order (a holding of a kind the
// Sell view does not sell gives none). Volumes in shares; rows with no volume are left out.
std::vector<BrevHoldingProposal> BrevProposeHoldingOrders(int nViewKind, const COrder& holding,
                                                           const BrevHoldingContext& context,
                                                           const BrevPriceSource& price);

// A row of a holding order view: 0 check box, 1 send button (6904), 2 trade type, 3 credit text,
// 4 symbol, 5 current price, 6 quantity, 7 volume, 8 price, 9 time in force. A row whose symbol is
// not valid has neither check box nor button.
class CBrevHoldingOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CBrevHoldingOrderRec)
 public:
  enum { kCheck = 0, kButton, kCode, kCredit, kSymbol, kQuote, kQuantity, kVolume, kPrice, kCond, kItems };
  CBrevHoldingOrderRec() = default;
  CBrevHoldingOrderRec(int nViewKind, const BrevHoldingProposal& proposal);
  int GetViewKind() const { return m_nViewKind; }
  // The most the Equal view's row may send (its proposed volume, in shares); 0 no limit.
  int GetVolumeLimit() const { return m_nVolumeLimit; }
  // The unit the row's volume cell counts in: 1 for trade types 1, 9 and 11 of the Sell view,
  // else the order's own.
  int VolumeUnit() const;
  // The current price into cell 5 (and the order).
  void SetQuote(double dPrice);

 private:
  int m_nViewKind = kBrevHoldingSell;
  int m_nVolumeLimit = 0;
};

class CBrevStockHoldingSellRec : public CBrevHoldingOrderRec {
  DECLARE_DYNAMIC(CBrevStockHoldingSellRec)
 public:
  explicit CBrevStockHoldingSellRec(const BrevHoldingProposal& p) : CBrevHoldingOrderRec(kBrevHoldingSell, p) {}
};
class CBrevStockHoldingBuyRec : public CBrevHoldingOrderRec {
  DECLARE_DYNAMIC(CBrevStockHoldingBuyRec)
 public:
  explicit CBrevStockHoldingBuyRec(const BrevHoldingProposal& p) : CBrevHoldingOrderRec(kBrevHoldingBuy, p) {}
};
class CBrevStockHoldingEqualRec : public CBrevHoldingOrderRec {
  DECLARE_DYNAMIC(CBrevStockHoldingEqualRec)
 public:
  explicit CBrevStockHoldingEqualRec(const BrevHoldingProposal& p) : CBrevHoldingOrderRec(kBrevHoldingEqual, p) {}
};

// What the three views share.
class CViewBrevHoldingOrders : public CViewStockQuery {
  DECLARE_DYNAMIC(CViewBrevHoldingOrders)
 public:
  enum : UINT {
    kTradeTypeComboId = 671,
    kMenuButtonId = 750,
    kSendCheckedId = 754,
    kCmdSendRow = 6904,
    kMenuCheckAll = 58232,
    kMenuUncheckAll = 58233,
    kMenuPriceAll = 58234,
    kMenuCheckCash = 58235,
    kMenuCheckMargin = 58236,
    kMenuCheckShort = 58237,
  };
  explicit CViewBrevHoldingOrders(int nViewKind);
  int GetViewKind() const { return m_nViewKind; }

  void SetTradeType(DWORD dwType) override;
  void OnInitialUpdate() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  BOOL AutoSizeColumns(BOOL bStretch) override;
  int GetCheckColumnIndex() const override { return 0; }
  void CheckAll() override;
  void UncheckAll() override;
  BOOL OnRefreshTimer() override;

  // The pipeline of command 6904 (a row's button, or the checked rows).
  std::pair<UINT, BOOL> GetCheckedCommand() override { return {kCmdSendRow, TRUE}; }
  int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) override;
  int PrepareOrders(std::vector<COrder>& out, UINT nCommand, std::vector<COrder>& orders) override;
  int OnOrdersSent(UINT nCommand, std::vector<COrder>& orders, BOOL bSent, int nOut) override;
  // Sends the checked rows; the pipeline's answer.
  int SendChecked() { return RunCheckedOrderCommand(0); }

  // The menu's items (command, enabled) and a chosen item's work.
  std::vector<std::pair<UINT, BOOL>> GetMenuItems() const;
  void RunMenuCommand(UINT nCommand);
  // The rows of that credit type checked and every other row unchecked (bVisibleOnly: of the
  // rows shown).
  void CheckCreditRows(int nCredit, BOOL bVisibleOnly);
  // Every row not of trade type 2 priced at the best price of its side (simulated trading) or
  // at the market.
  void PriceAllRows();
  // The trade-type combo's code, -1 without a choice.
  int GetChosenCode() const;
  CComboBox& GetTradeTypeCombo() { return m_tradeType; }
  // The row's changed cell into its order (items of CBrevHoldingOrderRec); FALSE when nothing
  // was taken.
  BOOL OnValueChanged(CBrevHoldingOrderRec* pRow, int nItem);
  // A press of a price-kind button of the row's price cell: 1 when a kind was applied, 0 when
  // the row was priced at its fit price.
  int OnCellAction(CBrevHoldingOrderRec* pRow);
  // The row's price kind n: the cell shows it and, for a quoted symbol, kinds 1 to 4 go without
  // a price of their own.
  void ApplyPriceType(CBrevHoldingOrderRec* pRow, int nType);
  CBrevHoldingOrderRec* GetRow(int nIndex) const;
  int GetRowTotal() const;
  // A quote of the symbol: the price cells of its rows, and a row that has no price of its own
  // (and no price the user set) takes the current price.
  void OnSymbolQuote(const CString& strProdId);
  // The price source of the proposals (the pooled quotes by default).
  void SetPriceSource(BrevPriceSource source) { m_price = std::move(source); }
  // The grid's sort notice (kNotifySortColumns) of the Sell view: when the trade type is the
  // first column in display order, the symbol and then the credit join the sort columns.
  static constexpr UINT kNotifySortColumns = static_cast<UINT>(NM_FIRST - 67);
  void AddSymbolSortUnderTradeType();
  // The trade desktop's service kind (0 stock, 4 after-hours, 5 odd lots, 11 emerging) selects
  // the Sell view's matching trade type.
  void SelectDesktopTradeType(int nServiceKind);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMenuButton();
  afx_msg void OnSendButton() { SendChecked(); }
  afx_msg void OnTradeTypeChange();
  afx_msg void OnAccountChange();
  afx_msg LRESULT OnSpinChoiceChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnQuoteNotice(WPARAM, LPARAM);
  afx_msg LRESULT OnDesktopLink(WPARAM, LPARAM);
  afx_msg LRESULT OnServiceNotice(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  int UpdateDisplay() override;
  // The menu at the button; the command chosen (0 for none).
  virtual UINT TrackMenu(CMenu& menu, CPoint pt);
  void FillTradeTypeCombo();
  void LayoutControls();
  // The symbol's pooled quote key, pooled on first use.
  CStockKey* KeyOf(const CString& strProdId);
  void ReleaseKeys();
  double SourcePrice(const COrder& order, int nKind, int nArg);

  int m_nViewKind;
  bool m_bRowsChanged = false;
  int m_nPrevSel = -1;
  CComboBox m_tradeType;
  CButton m_menuButton, m_sendButton;
  BrevPriceSource m_price;
  std::map<CString, CString> m_pooled;  // symbol -> the quote id pooled for it
  std::map<CString, bool> m_priceEdited;
};

class CViewBrevStockHoldingSell : public CViewBrevHoldingOrders {
  DECLARE_DYNCREATE(CViewBrevStockHoldingSell)
 public:
  CViewBrevStockHoldingSell() : CViewBrevHoldingOrders(kBrevHoldingSell) {}
};
class CViewBrevStockHoldingBuy : public CViewBrevHoldingOrders {
  DECLARE_DYNCREATE(CViewBrevStockHoldingBuy)
 public:
  CViewBrevStockHoldingBuy() : CViewBrevHoldingOrders(kBrevHoldingBuy) {}
};
class CViewBrevStockHoldingEqual : public CViewBrevHoldingOrders {
  DECLARE_DYNCREATE(CViewBrevStockHoldingEqual)
 public:
  CViewBrevStockHoldingEqual() : CViewBrevHoldingOrders(kBrevHoldingEqual) {}
};
