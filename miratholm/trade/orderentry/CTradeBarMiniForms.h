// The order forms of the popup order dialog beside the trade bar's own: the two-leg form of
// futures spreads (a futures pair, deal type 6, market type 10) and option spreads (an options
// pair, deal type 3, market type 8): the first leg's side and contract, the second leg's
// contract and side, the pair's price and the contracts; the emerging-board form (deal type 5,
// market type 9: shares at a limit price); and the odd-lot form the trade API calls TT11 (a
// stock's shares during the day, market type 11, or after the close, market type 1). Each hands
// its order to its owner with the form message -1 as the trade bar's forms do.
//
// UI thread only.
#pragma once
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"

class CTradeBarCombo : public CTradeBarForm {
  DECLARE_DYNAMIC(CTradeBarCombo)
 public:
  enum : UINT {
    kIdAccount = 2401, kIdBuy, kIdSell, kIdLeg1, kIdLeg2, kIdSide2, kIdPrice, kIdQuantity, kIdSend, kIdQuote, kIdStatus,
  };
  // bOptions: the option spread form, else the futures spread form.
  explicit CTradeBarCombo(BOOL bOptions) : m_bOptions(bOptions) {}
  BOOL Create(CWnd* pParent, const CRect& rc);
  BOOL LoadOrder(int nMode, const COrder* pOrder) override;
  void BuildOrder(COrder* pOrder) const override;
  BOOL IsOptions() const { return m_bOptions; }

 protected:
  DECLARE_MESSAGE_MAP()
  void Layout(int cx) override;
  CComboBox* Combo(UINT nId) const override;
  bool ListsAccountType(int nType) const override { return nType == 2; }
  BOOL m_bOptions;
  CEdit m_leg1, m_leg2;
  CComboBox m_side2;
  CStatic m_labels[5];
};

class CTradeBarEmerge : public CTradeBarForm {
  DECLARE_DYNAMIC(CTradeBarEmerge)
 public:
  enum : UINT { kIdAccount = 2451, kIdBuy, kIdSell, kIdSymbol, kIdPrice, kIdQuantity, kIdSend, kIdQuote, kIdStatus };
  BOOL Create(CWnd* pParent, const CRect& rc);
  BOOL LoadOrder(int nMode, const COrder* pOrder) override;
  void BuildOrder(COrder* pOrder) const override;

 protected:
  DECLARE_MESSAGE_MAP()
  void Layout(int cx) override;
  CComboBox* Combo(UINT nId) const override;
  bool ListsAccountType(int nType) const override { return nType == 1 || nType == 4; }
  CEdit m_symbol;
  CStatic m_labels[4];
};

class CTradeBarOddLot : public CTradeBarForm {
  DECLARE_DYNAMIC(CTradeBarOddLot)
 public:
  enum : UINT {
    kIdAccount = 2471, kIdBuy, kIdSell, kIdHours, kIdSymbol, kIdPrice, kIdQuantity, kIdSend, kIdQuote, kIdStatus,
  };
  BOOL Create(CWnd* pParent, const CRect& rc);
  BOOL LoadOrder(int nMode, const COrder* pOrder) override;
  void BuildOrder(COrder* pOrder) const override;
  // When the form's orders trade: 11 during the day, 1 after the close.
  int GetHours() const;

 protected:
  DECLARE_MESSAGE_MAP()
  void Layout(int cx) override;
  CComboBox* Combo(UINT nId) const override;
  bool ListsAccountType(int nType) const override { return nType == 1 || nType == 4; }
  CComboBox m_hours;
  CEdit m_symbol;
  CStatic m_labels[5];
};
