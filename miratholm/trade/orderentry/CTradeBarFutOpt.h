// CTradeBarFutOpt: the futures and options order form of the trade bar (kind 1): the service's
// futures and options account, futures or options, buy or sell, the contract code ("TXFA7",
// "TXO22000A7"), limit or market price, contracts, the offset (new, close, day trade) and the
// condition, with the contract's reference and limit prices and the last result. Its send button
// hands the order to the bar's owner like the stock form's; its positions button opens the
// open-interest picker (COpenInterestDlg).
//
// UI thread only.
#pragma once
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"

#include <memory>

class COpenInterestDlg;

class CTradeBarFutOpt : public CTradeBarForm {
  DECLARE_DYNAMIC(CTradeBarFutOpt)
 public:
  enum : UINT {
    kIdAccount = 2201,
    kIdProduct,
    kIdBuy,
    kIdSell,
    kIdContract,
    kIdPriceType,
    kIdPrice,
    kIdQuantity,
    kIdOffset,
    kIdCond,
    kIdSend,
    kIdQuote,
    kIdStatus,
    kIdPositions,
  };

  CTradeBarFutOpt();
  ~CTradeBarFutOpt() override;

  BOOL Create(CWnd* pParent, const CRect& rc);
  BOOL LoadOrder(int nMode, const COrder* pOrder) override;
  void BuildOrder(COrder* pOrder) const override;
  // The contract's reference and limit prices (none: the line is empty); a limit price left
  // empty starts at the reference.
  void RefreshQuote();
  // Opens the open-interest picker of the form's account; a picked position's closing order
  // fills the form.
  COpenInterestDlg* OpenPositions();
  COpenInterestDlg* GetPositionPicker() const { return m_picker.get(); }

 protected:
  afx_msg void OnPriceTypeChange();
  afx_msg void OnContractKillFocus() { RefreshQuote(); }
  afx_msg void OnPositions() { OpenPositions(); }
  DECLARE_MESSAGE_MAP()
  void Layout(int cx) override;
  CComboBox* Combo(UINT nId) const override;
  void OnFieldSet(UINT nId) override;
  // Futures and options accounts only.
  bool ListsAccountType(int nType) const override { return nType == 2; }

  CComboBox m_product, m_priceType, m_offset, m_cond;
  CButton m_positions;
  std::unique_ptr<COpenInterestDlg> m_picker;
  CEdit m_contract;
  CStatic m_labels[6];
};
