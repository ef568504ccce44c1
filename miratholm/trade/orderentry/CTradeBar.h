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
#include "miratholm/trade/CLombButtonTheme.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"

#include <memory>

class CDealMgr;
class COrder;
class CStockHoldingDlg;
class CXTPPropExchange;
class CTradeBar;

// Lays out the bar's order forms for a trade service. A trade layout may name a class of its own
// (derived from this one) for its bar; this one gives each form the bar's whole client area.
class CTradeBarLayout : public CObject {
  DECLARE_DYNCREATE(CTradeBarLayout)
 public:
  ~CTradeBarLayout() override = default;
  // The bar it lays out, for the service key.
  virtual void Attach(CTradeBar* pBar, const CString& strKey) {
    m_pBar = pBar;
    m_strKey = strKey;
  }
  virtual void LayoutForm(CWnd* pForm, int cx, int cy) { pForm->MoveWindow(0, 0, cx, cy); }
  CTradeBar* GetBar() const { return m_pBar; }
  const CString& GetKey() const { return m_strKey; }

 protected:
  CTradeBar* m_pBar = nullptr;
  CString m_strKey;
};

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
  // The view's trade type: a credit order view (1) opens the form on margin orders.
  void SetTradeType(int nType);
  int GetTradeType() const { return m_nTradeType; }
  // The service's credit mode (CDealMgr::GetCreditType): the credit kinds are named in its
  // wording (mode 2 names the two kinds of credit apart).
  void SetCreditMode(int nMode, int nValue);
  int GetCreditMode() const { return m_nCreditMode; }
  // How the owner shows the form (the trade desktop's bar sets 4); 0 until set.
  void SetDisplayMode(int nMode) { m_nDisplayMode = nMode; }
  int GetDisplayMode() const { return m_nDisplayMode; }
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
  int m_nDisplayMode = 0;
  int m_nTradeType = -1;
  int m_nCreditMode = 0;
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
  // Makes the bar's window along the top of the parent, its owner, and the bar's command bars.
  BOOL TradeBarCreate(CWnd* pParent);
  // The handler that places the forms (owned; NULL: each form takes the whole bar).
  void SetLayoutHandler(CTradeBarLayout* pHandler, const CString& strKey);
  CTradeBarLayout* GetLayoutHandler() const { return m_pLayout.get(); }
  // The bar's own command bars, sited on the bar (NULL before its window is made).
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars.get(); }
  // The bar's settings: the trade kind it shows (loading shows that kind's form).
  void DoPropExchange(CXTPPropExchange* pPX);
  // The market information of the service of that key: whether it books Hong Kong stocks on
  // foreign accounts, which the Hong Kong form lists.
  void SetupMarketInfo(CDealMgr* pDeal, const CString& strKey);
  const CString& GetMarketKey() const { return m_strMarketKey; }
  BOOL IsIndicatorEnabled() const { return m_bIndicator; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  void LayoutForms(int cx, int cy);

  int m_nTrade = 0;
  BOOL m_bIndicator = TRUE;
  CString m_strMarketKey;
  std::unique_ptr<CTradeBarLayout> m_pLayout;
  std::unique_ptr<CXTPCommandBars> m_pCommandBars;
  CTradeBarStock m_stock;
  CTradeBarFutOpt m_futOpt;
  CTradeBarHK m_hk;
};
