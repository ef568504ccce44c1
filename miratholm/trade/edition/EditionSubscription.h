// The edition's public subscriptions of a stock account: every issue the account may apply
// for or has applied for, a row's button applying for it (6909) or cancelling the application
// (6906) once the user confirms; the list is asked for again after each sent request.
//
// UI thread only.
#pragma once
#include "miratholm/trade/broker/CHolmAccountView.h"

class CViewBrevStockAskBuy : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewBrevStockAskBuy)
 public:
  CViewBrevStockAskBuy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Runs a row's command (6909 apply, 6906 cancel) on the answer record of that index: asks the
  // user, sends the request and waits for its answer. *pSent TRUE when it was sent and taken;
  // the text says why not ("" when the user said no and nothing was sent).
  CString RunRowCommand(UINT nCommand, int nRecord, BOOL* pSent);
  // The confirmation text of a row's command.
  CString ConfirmText(UINT nCommand, const YorvP_RECORD& rec) const;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) override;
  int AddRows(ITSResult* pResult) override;
  int GetGivingColumn() const override { return 2; }
};
