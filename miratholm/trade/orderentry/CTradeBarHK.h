// CTradeBarHK: the Hong Kong order form of the trade bar (kind 6): the account the sub-brokerage
// books Hong Kong stocks on, buy or sell, enhanced limit or at-auction, the stock code ("0005" or
// "0005.hk"), the price (none for an at-auction order) and the shares, with the stock's reference
// price and board lot and the last result. Its send button hands the order (deal type 4) to the
// bar's owner like the stock form's.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"

class CHKHoldingDlg;
class ITSObject;

// Whether a service account of that type trades Hong Kong stocks: the foreign accounts (type 3)
// where the service has any, else its stock accounts (1, 4), on which the sub-brokerage books them.
bool TradesHongKong(int nAccountType, bool bServiceHasForeign);
// Whether the service lists a foreign account (type 3).
bool ServiceHasForeignAccount(ITSObject* pService);
// The service's accounts that trade Hong Kong stocks (their trade ids, in the service's order).
std::vector<CString> ListHongKongAccounts(LPCSTR pszServiceId);

class CTradeBarHK : public CTradeBarForm {
  DECLARE_DYNAMIC(CTradeBarHK)
 public:
  enum : UINT {
    kIdAccount = 2301,
    kIdBuy,
    kIdSell,
    kIdOrderType,
    kIdSymbol,
    kIdPrice,
    kIdQuantity,
    kIdSend,
    kIdQuote,
    kIdStatus,
    kIdHoldings,
  };

  CTradeBarHK();
  ~CTradeBarHK() override;
  BOOL Create(CWnd* pParent, const CRect& rc);
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue) override;
  BOOL LoadOrder(int nMode, const COrder* pOrder) override;
  void BuildOrder(COrder* pOrder) const override;
  // The order type the form orders: 12 enhanced limit, 10 at-auction (its price field is off).
  void SetOrderType(int nOT);
  int GetOrderType() const;
  // The stock's reference price and board lot (none: the line is empty); a limit price left
  // empty starts at the reference.
  void RefreshQuote();
  // The stock code of a typed symbol: "0005.hk" and "5" give "0005"; "" for a text that is no
  // code of digits.
  static CString StockCode(const CString& strSymbol);
  // Opens the Hong Kong holding picker of the form's account; a picked holding fills the form.
  CHKHoldingDlg* OpenHoldings();
  CHKHoldingDlg* GetHoldingPicker() const { return m_picker.get(); }
  // Whether the service books Hong Kong stocks on foreign accounts (else on its stock accounts).
  void SetForeignMarket(bool bForeign) { m_bForeign = bForeign; }
  bool IsForeignMarket() const { return m_bForeign; }

 protected:
  afx_msg void OnOrderTypeChange();
  afx_msg void OnSymbolKillFocus() { RefreshQuote(); }
  afx_msg void OnHoldings() { OpenHoldings(); }
  DECLARE_MESSAGE_MAP()
  void Layout(int cx) override;
  CComboBox* Combo(UINT nId) const override;
  void OnFieldSet(UINT nId) override;
  bool ListsAccountType(int nType) const override { return TradesHongKong(nType, m_bForeign); }

  bool m_bForeign = false;
  CString m_strQuotedCode;
  CComboBox m_orderType;
  CEdit m_symbol;
  CButton m_holdings;
  std::unique_ptr<CHKHoldingDlg> m_picker;
  CStatic m_labels[5];
};
