// COrderModifyDlg: the change of a working order from the day's orders: either a new limit price
// (a stock's on the tick ladder, like a new order's; a futures or options order's on its
// contract's) or a number of board lots (odd lots: shares; contracts) taken off what is still
// working. OK checks the entry and, when it is good, writes the change into the order (a new
// price in Price; a cut in Vol with Price 0; ChangeKind says which, as a two-leg order's new price
// may be zero or below) and ends with IDOK; a bad entry names its reason in the dialog and keeps
// it open. Cancel changes nothing.
// COrderModify, COrderModifyStock and COrderModifyFutOpt are the dialogs the order actions open:
// the generic one (foreign orders) offers both changes; the stock and the futures-and-options
// ones take what they offer from their class's modify type (1 a modify, 0 a new price only),
// and the futures one reports the change the user made back in it.
//
// UI thread only.
#pragma once
#include "platform/mfc/CDialog.h"

class COrder;
class CStockMgr2;

constexpr UINT kOrderModifyDialog = 9410;

// The change of the entry against the order; "" when good (the order then carries it), else
// the reason and the order unchanged. bPrice: a new price, else a cut; nLotShares the board lot.
// A stock's new price keeps to the ladder and the day's limits of its quote in pQuotes (an ETF's
// ladder is finer than a stock's); without its quote, to the stock ladder.
CString ApplyOrderModify(COrder& order, BOOL bPrice, const CString& strEntry, int nLotShares,
                         CStockMgr2* pQuotes = nullptr);

class COrderModifyDlg : public CDialog {
 public:
  enum { kSummary = 1001, kPriceRadio = 1002, kPriceEdit = 1003, kCutRadio = 1004, kCutEdit = 1005, kReason = 1006 };
  // What the dialog offers: both changes, only a new price, or only a cut.
  enum { kBoth = -1, kOnlyPrice = 0, kOnlyCut = 1 };
  // The order stays the caller's; OK writes the change into it.
  COrderModifyDlg(COrder* pOrder, CWnd* pParent, int nOnly = kBoth);
  int GetOnly() const { return m_nOnly; }
  // The service's credit mode (CDealMgr::GetCreditType), which words the order's credit type in
  // the summary.
  void SetCreditType(int nCreditType) { m_nCreditType = nCreditType; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The entry into the order; FALSE, with its reason shown, when it is not good.
  BOOL ApplyEntry();
  // Only the chosen change's entry is open: the other's edit waits for its own choice.
  void EnableChosenEntry();
  afx_msg void OnChoiceClicked();
  DECLARE_MESSAGE_MAP()

  COrder* m_pOrder;
  int m_nOnly;
  int m_nCreditType = 0;
};

// The modify dialog of an order the other two do not take: both changes on offer.
class COrderModify : public COrderModifyDlg {
 public:
  COrderModify(COrder* pOrder, CWnd* pParent) : COrderModifyDlg(pOrder, pParent, kBoth) {}
};

// A stock order's: modify type 1 takes lots off what is working, 0 gives a new price.
class COrderModifyStock : public COrderModifyDlg {
 public:
  static int m_nModifyType;
  COrderModifyStock(COrder* pOrder, CWnd* pParent)
      : COrderModifyDlg(pOrder, pParent, m_nModifyType != 0 ? kOnlyCut : kOnlyPrice) {}
};

// A futures or options order's: modify type 1 offers both changes, 0 a new price only. After OK
// the type says what the user changed (1 the lots, 0 the price), which the order's sending
// follows.
class COrderModifyFutOpt : public COrderModifyDlg {
 public:
  static int m_nModifyType;
  COrderModifyFutOpt(COrder* pOrder, CWnd* pParent)
      : COrderModifyDlg(pOrder, pParent, m_nModifyType != 0 ? kBoth : kOnlyPrice) {}

 protected:
  void OnOK() override;
};
