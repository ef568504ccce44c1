// CTradeBar: the order form of the order entry views, along the top of the view. Its active
// order dialog is the form of the bar's trade kind: for stocks (kind 0) CTradeBarStock, with
// the account, buy or sell, board or odd lot, symbol, limit or market price, quantity and
// condition, the day's reference and limit prices of the symbol and the last result. Its
// send button hands the order to the bar's owner as 0x537 (-1, COrder*), which checks and
// sends it; -5 tells the owner that the form wants the service's state again. For futures and
// options (kind 1) it is CTradeBarFutOpt, for Hong Kong stocks (kind 6) CTradeBarHK. Other kinds
// have no dialog.
//
// UI thread only.
#pragma once
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxwin.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"

#include <memory>

class COrder;
class CStockHoldingDlg;

class CTradeBarStock : public CTradeBarForm {
  DECLARE_DYNAMIC(CTradeBarStock)
 public:
  enum : UINT {
    kIdAccount = 2101,
    kIdBuy,
    kIdSell,
    kIdKind,
    kIdSymbol,
    kIdPriceType,
    kIdPrice,
    kIdQuantity,
    kIdUnit,
    kIdCond,
    kIdSend,
    kIdQuote,
    kIdStatus,
    kIdHoldings,
    kIdCredit,
  };

  CTradeBarStock();
  ~CTradeBarStock() override;

  BOOL Create(CWnd* pParent, const CRect& rc);
  // Takes the order's account, side, kind, symbol, price and quantity into the form.
  BOOL LoadOrder(int nMode, const COrder* pOrder) override;
  // The order the form holds (its fields as typed: the owner checks them).
  void BuildOrder(COrder* pOrder) const override;
  // The order's credit kind: 0 cash, 3 margin, 4 short (the service's order types).
  void SetCreditType(int nOT);
  int GetCreditType() const;
  CString GetServiceId() const { return m_strServiceId; }
  // Shows the symbol's reference and limit prices (none: the line is empty).
  void RefreshQuote();
  // Opens the holding picker of the form's account; a picked holding fills the form.
  CStockHoldingDlg* OpenHoldings();
  CStockHoldingDlg* GetHoldingPicker() const { return m_picker.get(); }

 protected:
  afx_msg void OnSide();
  afx_msg void OnKindChange();
  afx_msg void OnPriceTypeChange();
  afx_msg void OnSymbolKillFocus() { RefreshQuote(); }
  afx_msg void OnHoldings() { OpenHoldings(); }
  DECLARE_MESSAGE_MAP()
  void Layout(int cx) override;
  CComboBox* Combo(UINT nId) const override;
  void OnFieldSet(UINT nId) override;
  // Stock accounts only.
  bool ListsAccountType(int nType) const override { return nType == 1 || nType == 4; }

  CComboBox m_kind, m_priceType, m_cond, m_credit;
  CButton m_holdings;
  std::unique_ptr<CStockHoldingDlg> m_picker;
  CEdit m_symbol;
  CStatic m_labels[6];
  // A board or odd lot (the trade kind) and cash, margin or short (the credit kind).
};

class CTradeBar : public CWnd {
  DECLARE_DYNAMIC(CTradeBar)
 public:
  CTradeBar() = default;
  ~CTradeBar() override;
  void SetTrade(int nKind) { m_nTrade = nKind; }
  int GetTrade() const { return m_nTrade; }
  // Shows the form of another kind (tab): the stock form for 0, the futures and options form
  // for 1, the Hong Kong form for 6, none for the others.
  void ChangeTrade(int nKind, BOOL bReset);
  // The form of the shown kind; NULL when the kind has none or the bar has no window.
  CTradeBarForm* GetActiveForm() const;
  // The stock form when it is the shown one, else NULL.
  CTradeBarStock* GetActiveTradeDlg() const;
  // The futures and options form when it is the shown one, else NULL.
  CTradeBarFutOpt* GetActiveFutOptDlg() const;
  // The Hong Kong form when it is the shown one, else NULL.
  CTradeBarHK* GetActiveHKDlg() const;
  void EnableIndicator(BOOL bEnable) { m_bIndicator = bEnable; }
  // Makes the bar's window along the top of the parent, its owner.
  BOOL TradeBarCreate(CWnd* pParent);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  int m_nTrade = 0;
  BOOL m_bIndicator = TRUE;
  CTradeBarStock m_stock;
  CTradeBarFutOpt m_futOpt;
  CTradeBarHK m_hk;
};
