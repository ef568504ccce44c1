// The edition's public subscriptions of a stock account: every issue the account may apply
// for or has applied for, a row's button applying for it (6909) or cancelling the application
// (6906) once the user confirms; the list is asked for again after each sent request.
//
// UI thread only.
#pragma once
#include <utility>
#include <vector>

#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/CMiratVariantReportCtrl.h"
#include "platform/mfc/CDialog.h"

// The small table of a subscription in the confirmation dialog: one column per (caption, value)
// pair, captions above, values below.
class CBrevAskBuyDetail : public CWnd {
 public:
  void SetItems(const CString& strSymbol, const CString& strCount, const CString& strPrice, const CString& strAction);
  const std::vector<std::pair<CString, CString>>& GetItems() const { return m_items; }
  // Draws the table over the client rectangle into pDC (the window's paint).
  void Paint(CDC* pDC);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
  std::vector<std::pair<CString, CString>> m_items;
};

// The confirmation of a subscription row's command (6909 apply, 6906 cancel the application):
// the subscription in a small table; OK signs the request with the customer's certificate where
// the account type needs one and sends it. The dialog ends with IDOK once the brokerage took the
// request; a refusal keeps it open with the reason shown and OK disabled.
class CBrevStockAskBuyDlg : public CDialog {
 public:
  enum { kDialogId = 889, kDetailId = 655, kPlaceholderId = 651, kMessageId = 652 };
  enum State { kReady = 0, kSending = 1, kFailed = 2 };
  CBrevStockAskBuyDlg(UINT nCommand, const YorvP_RECORD& rec, const YorvP_ACCOUNT_INFO& account, CWnd* pParent);
  ~CBrevStockAskBuyDlg() override;
  int GetState() const { return m_nState; }
  CString GetMessageText() const { return m_strMessage; }
  CBrevAskBuyDetail& GetDetail() { return m_detail; }
  // What OK does: signs and sends; TRUE when the brokerage took the request (the dialog ends
  // with IDOK), else the reason is shown and the state is kFailed.
  BOOL Send();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The text the certificate signs: what the request asks.
  virtual CString BuildSignText() const;
  void SetState(int nState);

  UINT m_nCommand;
  YorvP_RECORD m_rec;
  YorvP_ACCOUNT_INFO m_account;
  int m_nState = kReady;
  CString m_strMessage;
  CBrevAskBuyDetail m_detail;
};

// The text a subscription command's signature covers: "ORDER|symbol|lots" or
// "CANCEL|application".
CString SubscriptionSignText(UINT nCommand, const YorvP_RECORD& rec);
// Sends a subscription command of the account, signed over strSignText when the account type's
// certificate settings ask for a signature, and waits for the answer; the reason it was not
// taken ("" when it was).
CString SendSubscriptionCommand(UINT nCommand, const YorvP_RECORD& rec, const YorvP_ACCOUNT_INFO& account,
                                const CString& strSignText);
// Signs the request over the text with the customer's certificate when the certificate settings
// of the account's type ask for a signature; the reason it could not ("" when signed or not
// needed).
CString BrevSignRequest(ITSObject* pObject, ITSRequest* pRequest, const YorvP_ACCOUNT_INFO& account, const CString& strText);

class CViewBrevStockAskBuy : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewBrevStockAskBuy)
 public:
  CViewBrevStockAskBuy();
  // The kept answer's records, one per subscription on offer.
  const std::vector<YorvP_RECORD>& GetRecords() const { return m_records; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Runs a row's command (6909 apply, 6906 cancel) on the answer record of that index: asks the
  // user, sends the request and waits for its answer. *pSent TRUE when it was sent and taken;
  // the text says why not ("" when the user said no and nothing was sent).
  CString RunRowCommand(UINT nCommand, int nRecord, BOOL* pSent);
  // The confirmation text of a row's command.
  CString ConfirmText(UINT nCommand, const YorvP_RECORD& rec) const;
  // Opens the confirmation dialog of a row's command; its modal result (IDOK: the brokerage
  // took the request).
  virtual INT_PTR RunAskDialog(CBrevStockAskBuyDlg& dialog) { return dialog.DoModal(); }
  // The id of the main frame's active desktop (-1 without one).
  virtual int GetActiveDesktopId();

 protected:
  // A re-query: the view's own (no parameters) asks again; another view's broadcast (its window
  // and kind) only while this list is the selected tab of the trade desktop and the broadcast is
  // of the lists' kind 1.
  afx_msg LRESULT OnRequeryList(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) override;
  int AddRows(ITSResult* pResult) override;
  int GetGivingColumn() const override { return 2; }
};
