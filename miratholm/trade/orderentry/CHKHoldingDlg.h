// CHKHoldingDlg: the Hong Kong holding picker of the Hong Kong order form. It lists the Hong Kong
// holdings of one account (the accounts that trade Hong Kong stocks) with the holding's
// quantities, and turns a click on a linked quantity into a ready sell of it in whole board
// lots at the stock's bid: the previous holding, today's buys, or what may be sold (the previous
// holding and today's buys less the shares being sold). The order goes to the form that opened
// the picker.
//
// UI thread only.
#pragma once
#include "miratholm/trade/orderentry/CAccountPickerWnd.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CStatic.h"

// One holding: market, stock, previous holding, sold today, selling, bought today, held and
// sellable (items 0 to 7); the previous holding, today's buys and the sellable shares are links.
class CHKHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CHKHoldingRec)
 public:
  explicit CHKHoldingRec(const COrder& holding);
  // The shares the holding may sell: previous holding and today's buys less those being sold.
  static int SellableShares(const COrder& holding);
};

class CHKHoldingDlg : public CAccountPickerWnd {
  DECLARE_DYNAMIC(CHKHoldingDlg)
 public:
  CHKHoldingDlg();
  ~CHKHoldingDlg() override;
  static void SetMessageSink(MessageSink sink);

  BOOL Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker);
  BOOL OrderFromCell(int nRow, int nColumn) override;

 protected:
  CWnd* CreateSideControl(DWORD dwChildStyle) override;
  void BuildColumns() override;
  int RequeryKind() const override { return 3; }
  bool ListsAccountType(int nType) const override;
  BOOL StartRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  void ReadAnswer(ITSResult* pResult, const CString& strAccount) override;
  MessageSink& Sink() const override;

  CStatic m_note;
};
