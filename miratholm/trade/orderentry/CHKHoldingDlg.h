// CHKHoldingDlg: the Hong Kong holding picker. It lists the Hong Kong holdings of one account
// (the accounts that trade Hong Kong stocks) with the holding's quantities, keeps their quotes
// subscribed, and turns a click on a quantity into a ready sell of it at the stock's fitting
// price: the previous holding (column 2), today's buys (column 5) or what may still be sold
// (column 7: the previous holding and today's buys less the shares held back and those offered
// in working sells). The order goes to the picker's taker.
//
// UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/trade/orderentry/CAccountPickerWnd.h"
#include "platform/mfc/CStatic.h"

class COrder;

class CHKHoldingDlg : public CAccountPickerWnd {
  DECLARE_DYNAMIC(CHKHoldingDlg)
 public:
  CHKHoldingDlg();
  ~CHKHoldingDlg() override;
  static void SetMessageSink(MessageSink sink);

  BOOL Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker);
  BOOL OrderFromCell(int nRow, int nColumn) override;
  // What a holding shows before its row: slot 1 takes today's buys, slot 2 what may still be
  // sold (slots 0 and 3 less slot 4 and the working sells). FALSE when all three are 0 or less,
  // and the holding is no row.
  static BOOL PrepareHolding(COrder* pHolding);
  // The shares column 7 sells: the previous holding and today's buys less the shares held back
  // and those of working sells; not clamped, as the books give it.
  static int SellableShares(const COrder& holding);
  // The trade date (yyyymmdd) the holdings are asked for: the login server's date of the
  // foreign markets' date type for the service; without one, this machine's day.
  static int QueryTradeDate(const CString& strTSID);
  // The symbols the rows' quotes are subscribed under, comma-separated (empty without rows).
  const CString& GetQuoteSymbols() const { return m_strQuoted; }

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  CWnd* CreateSideControl(DWORD dwChildStyle) override;
  UINT TemplateId() const override { return 392; }
  void BuildColumns() override;
  int RequeryKind() const override { return 3; }
  bool ListsAccountType(int nType) const override;
  BOOL StartRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  void ReadAnswer(ITSResult* pResult, const CString& strAccount) override;
  MessageSink& Sink() const override;
  // The service of the main frame's active trade pane; the active service without one.
  CString ServiceTSID() const override;
  // The account list takes the focus, where the user picks the account the query lacked.
  void OnQueryRefused() override;
  void Unsubscribe();
  // The quote id of a Hong Kong stock (its code with the market's suffix).
  static CString HKQuoteId(const CString& strSymbol);

  CStatic m_note;
  CStockkeyPoolMgr m_pool;
  int m_hQuotes = 0;
  CString m_strQuoted;
};
