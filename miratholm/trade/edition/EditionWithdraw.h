// The futures margin withdrawal view of the second brokerage edition: the withdrawable amount
// per currency with its registered bank account above, today's withdrawal applications below.
// An application for the chosen currency, or for every currency given an amount, is asked for
// once, sent and waited for on the UI thread, and the applications are asked again; so is the
// cancel of an application the brokerage still lets go (the cancel button of its row).
//
// UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"

// One currency's line of the amounts list.
struct BrevWithdrawItem {
  CString strCurrency, strBankCode, strBankAccount;
  double dWithdrawable = 0;
  double dAmount = 0;  // what the user applies for
};

// The outcome of applying for several items: every item that was sent and refused, with its
// reason; all succeeded only when none was refused and at least one was sent.
struct BrevApplyAllResult {
  int nSent = 0;
  std::vector<CString> failures;  // "currency name - reason"
  bool AllSucceeded() const { return nSent > 0 && failures.empty(); }
};
// Sends each item that has a bank account and a positive amount through send (its reason
// empty when accepted), in order, and collects the refusals.
BrevApplyAllResult ApplyForAll(const std::vector<BrevWithdrawItem>& items,
                               const std::function<CString(const BrevWithdrawItem&)>& send);

// The name the active service's broker gives the currency; the code itself without one.
CString BrevCurrencyName(const CString& code);

// The amount as the amount edit keeps it for the currency: no minus sign, and no decimals for
// TWD, any number of them for USD, at most two for another currency.
CString BrevWithdrawAmountInput(const CString& text, const CString& currency);

// The texts a signature of an application and of an application's cancel covers.
CString WithdrawSignText(const BrevWithdrawItem& item);
CString WithdrawCancelSignText(const YorvP_RECORD& application);

// The status of an application by its code: applied (0), in progress (10), done (30), the
// answer's own text for 90; no other code names a status.
CString BrevWithdrawStatusText(int code, const CString& text);

class CViewBrevFutOptPanApply : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewBrevFutOptPanApply)
 public:
  CViewBrevFutOptPanApply();
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsFutOptAccount(pAccount); }
  // The query remembers the account it asks for: its answer shows only while that account is
  // still the selected one.
  BOOL MakeRequest() override;
  const std::vector<BrevWithdrawItem>& GetItems() const { return m_items; }
  // Sets the amount of an item (as the amount edit does for the chosen line).
  void SetItemAmount(size_t nIndex, double dAmount);
  // The apply button (the chosen line) and the apply-all button: asked for, then sent; the
  // buttons are enabled again after every answer. TRUE when every application was accepted.
  BOOL ApplyChosen();
  BOOL ApplyAll();
  // Reads the withdrawable amounts and bank accounts again (waits for the answer).
  BOOL LoadAmounts();
  // The cancel button (6906) of the application shown from answer record nRecord: asked for,
  // sent, a refusal said, and the applications asked again after an accepted cancel. "" when
  // accepted or not confirmed (pSent says which), else the reason.
  CString CancelApplication(int nRecord, BOOL* pSent = nullptr);
  CButton& GetApplyButton() { return m_apply; }
  CEdit& GetAmountEdit() { return m_amountEdit; }
  CButton& GetApplyAllButton() { return m_applyAll; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnApply() { ApplyChosen(); }
  afx_msg void OnApplyAll() { ApplyAll(); }
  afx_msg void OnAmountChange();
  afx_msg void OnItemChanged(NMHDR*, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  int UpdateDisplay() override;

 private:
  // One application; "" when accepted, else the reason.
  CString SendApplication(const BrevWithdrawItem& item);
  CString SendCancel(const YorvP_RECORD& application);
  void FillAmountsList();
  void LayoutAll();
  int ChosenIndex() const;
  std::vector<BrevWithdrawItem> m_items;
  std::vector<YorvP_RECORD> m_applications;  // the answer's rows, by the buttons' item data
  CString m_strRequestAccount;                // the account the last query asked for
  CListCtrl m_amounts;
  CEdit m_amountEdit;
  CButton m_apply, m_applyAll;
  bool m_bFilling = false;
};
