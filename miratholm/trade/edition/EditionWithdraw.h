// The futures margin withdrawal view of the second brokerage edition: two grids, one above the
// other. The amounts grid (upper third) has a row per currency with the amount that can be
// withdrawn, the amount to apply for, a drop-down of the bank accounts registered for the
// currency and the row's apply button; the applications grid below lists today's withdrawal
// applications, with a cancel button where the brokerage still lets one go. The apply-all button
// applies for every row with a bank account and an amount. Every application and cancel is
// confirmed in a small dialog, signed where the account type needs it, sent and waited for on
// the UI thread; the view then asks again.
//
// A query runs in two steps: the bank accounts and amounts, then (asked for by the first step
// whatever its answer) the applications.
//
// UI thread only.
#pragma once
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "platform/mfc/CDialog.h"
#include "platform/xtp/CXTButton.h"

class CLombReportCtrl;

// The bank accounts registered for withdrawals, by (bank code, account number) in byte order:
// the currencies each takes and its descriptive text.
struct BrevBankAccountEntry {
  std::vector<CString> currencies;
  CString strText;
};
using BrevBankAccountKey = std::pair<CString, CString>;
// Bank code first, then account number, each byte by byte (the pair's own order would compare
// the texts' addresses).
struct BrevBankAccountKeyLess {
  bool operator()(const BrevBankAccountKey& a, const BrevBankAccountKey& b) const {
    if (const int c = std::strcmp(a.first.GetString(), b.first.GetString())) return c < 0;
    return std::strcmp(a.second.GetString(), b.second.GetString()) < 0;
  }
};
using BrevBankAccountMap = std::map<BrevBankAccountKey, BrevBankAccountEntry, BrevBankAccountKeyLess>;
// Rebuilds the map from the bank-account answer's rows (0 bank code, 1 account number, 2
// currency, 3 descriptive text): a row without a bank code or account number is no bank account;
// a key seen again adds its currency (the first row's text stays). FALSE (the map untouched)
// for an answer without rows.
BOOL BuildBrevBankAccountMap(const std::vector<YorvP_RECORD>& rows, BrevBankAccountMap* pMap);

// One currency's line of the amounts grid.
struct BrevWithdrawItem {
  CString strServiceId;
  CString strCurrency, strCurrencyName;
  CString strBankCode, strBankAccount, strBankText;
  double dWithdrawable = 0;
  double dAmount = 0;  // what the user applies for
};

// One withdrawal application of the applications grid.
struct BrevWithdrawApplication {
  CString strServiceId, strAccount;
  CString strBankCode, strBankAccount;
  COleDateTime applied;  // invalid: no time given
  BOOL bDetail = FALSE;
  CString strDetail1, strDetail2;
  double dAmount = 0;
  int nStatus = -1;
  CString strStatusText;
  CString strNumber;
  BOOL bCancellable = FALSE;
  CString strCurrency, strCurrencyName;
};
// An application from a row of the applications answer (0 account, 4 number, 6 amount, 7
// currency, 8 bank code, 9 bank account, 10 status, 13 cancellable "1", 17 date, 18 time, 19
// status text); the time may carry its own date ("YYYYMMDD HHMMSS").
BrevWithdrawApplication BrevReadApplication(const YorvP_RECORD& r);

// The name the service's broker gives the currency; the code itself without one.
CString BrevCurrencyName(const CString& serviceId, const CString& code);
CString BrevCurrencyName(const CString& code);

// The amount as the amount cell keeps it for the currency: no minus sign, and no decimals for
// TWD, any number of them for USD, at most two for another currency.
CString BrevWithdrawAmountInput(const CString& text, const CString& currency);
// The decimals the amount cell takes for the currency (-1: no limit).
int BrevWithdrawAmountDecimals(const CString& currency);

// The texts a signature of an application and of an application's cancel covers.
CString WithdrawSignText(const BrevWithdrawItem& item);
CString WithdrawCancelSignText(const CString& strNumber);

// The status of an application by its code: applied (0), in progress (10), done (30), the
// answer's own text for 90; no other code names a status.
CString BrevWithdrawStatusText(int code, const CString& text);

// The application row: cancel button (6906), account, bank account, the time three ways, two
// details, amount, status and currency.
class CBrevFutOptFXPanApplyWithdrawRec : public CStockTradeRec {
 public:
  // The button array is the row's (its cell's) from here on.
  CBrevFutOptFXPanApplyWithdrawRec(CPtrArray* pButtons, const BrevWithdrawApplication& application);
  const BrevWithdrawApplication& GetApplication() const { return m_application; }

 private:
  BrevWithdrawApplication m_application;
};

// The amount cell: no minus sign, and as many decimals as the row's currency takes.
class CBrevWithdrawAmountEdit : public CLombRecItemEdit {
 public:
  explicit CBrevWithdrawAmountEdit(const CString& currency);
  void OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) override;

 private:
  CString m_strCurrency;
};

// The bank-account cell: the cell's own choices, one per bank account of the row's currency.
class CBrevBankAccountCombo : public CLombRecItemCombo {
 public:
  CString GetCaption(CXTPReportColumn* pColumn) override;
};

// The amount row: currency, withdrawable amount, amount to apply for, bank account, apply button
// (6907). The first bank account of the currency in the map's order is chosen at the start; a
// currency with one bank account has no drop-down, one without any no apply button.
class CBrevFutOptTFXPanApplyAmountRec : public CStockTradeRec {
 public:
  CBrevFutOptTFXPanApplyAmountRec(CPtrArray* pButtons, const BrevWithdrawItem& item, const BrevBankAccountMap* pMap);
  BrevWithdrawItem& GetWithdrawItem() { return m_item; }
  const std::vector<BrevBankAccountKey>& GetChoices() const { return m_choices; }
  // The bank account of choice nChoice becomes the row's; FALSE for no such choice.
  BOOL ChooseBankAccount(int nChoice);
  // The amount cell's value becomes the amount applied for.
  void TakeAmount();

 private:
  BrevWithdrawItem m_item;
  std::vector<BrevBankAccountKey> m_choices;
};

// The confirmation of one cancel (mode 1), one application (2) or every listed application (3):
// OK sends and waits for the answer. An accepted cancel or single application ends the dialog
// with IDOK; a refusal keeps it open with the reason in the message text (OK stays disabled). In
// mode 3 every item is sent in turn and the refusals are shown in one message, a line each
// ("currency name - reason"), before the dialog ends with IDOK. A request that cannot be sent
// ends the dialog with 8.
class CBrevWithdrawConfirmDlg : public CDialog {
 public:
  enum { kDialogId = 486, kMessageId = 651 };
  enum { kModeCancel = 1, kModeApply = 2, kModeApplyAll = 3 };
  static constexpr int kNotSent = 8;
  CBrevWithdrawConfirmDlg(int nMode, ITSObject* pObject, const YorvP_ACCOUNT_INFO& account, const CString& strServiceId,
                          CWnd* pParent);
  ~CBrevWithdrawConfirmDlg() override;
  // What the dialog asks about: modes 1 and 2.
  void SetTarget(const CString& bankCode, const CString& bankAccount, const CString& currency, double dAmount,
                 const CString& number);
  void AddItem(const BrevWithdrawItem& item) { m_items.push_back(item); }
  const std::vector<BrevWithdrawItem>& GetItems() const { return m_items; }
  int GetMode() const { return m_nMode; }
  CString GetCurrency() const { return m_strCurrency; }
  double GetAmount() const { return m_dAmount; }
  CString GetNumber() const { return m_strNumber; }
  // The question the message text shows.
  CString GetPrompt() const;
  // What OK does: the mode's send. The dialog's end code, or 0 while it stays open.
  int Confirm();
  int GetEndCode() const { return m_nEnd; }
  // The reason shown in the message text after a refusal.
  CString GetShownText() const { return m_strShown; }
  // One application or cancel of the target: "" when accepted, else the reason.
  CString SendApply();
  CString SendCancel();
  void SendApplyAll();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  CString Send(BOOL bCancel);
  void End(int nCode);
  int m_nMode;
  ITSObject* m_pObject;
  YorvP_ACCOUNT_INFO m_account;
  CString m_strServiceId;
  CString m_strBankCode, m_strBankAccount, m_strCurrency, m_strNumber;
  double m_dAmount = 0;
  std::vector<BrevWithdrawItem> m_items;
  int m_nEnd = 0;
  CString m_strShown;
};

class CViewBrevFutOptPanApply : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewBrevFutOptPanApply)
 public:
  static constexpr UINT kAmountsGridId = 6948;
  static constexpr UINT kApplyAllId = 744;
  static constexpr UINT kCancelCommand = 6906;
  static constexpr UINT kApplyCommand = 6907;
  CViewBrevFutOptPanApply();
  ~CViewBrevFutOptPanApply() override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsFutOptAccount(pAccount); }
  BOOL ReselectOnRefresh() const override { return FALSE; }
  void OnInitialUpdate() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  void OnQueryFinished(int nCode) override;
  // Each query flips the step: 0 the bank accounts and amounts (which asks for the next step),
  // 1 the applications. The query remembers the account it asks for: its answer shows only
  // while that account is still the selected one.
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  int UpdateDisplay() override;
  BOOL AutoSizeColumns(BOOL bStretch) override;
  int GetQueryMode() const { return m_nMode; }
  CLombReportCtrl* GetAmountsGrid() const { return m_pAmounts; }
  const BrevBankAccountMap& GetBankAccounts() const { return m_bankAccounts; }
  CXTButton& GetApplyAllButton() { return m_applyAll; }
  // Reads the registered bank accounts now (waits for the answer); FALSE when it could not.
  BOOL QueryBankAccountsNow();
  // A row's button: the cancel of an application (row of the applications grid), the application
  // of an amount row; the apply-all button. Each opens the confirmation; a new query follows a
  // cancel that went through, any application dialog, an apply-all that ended with OK.
  void CancelApplication(int nRow);
  void ApplyRow(int nRow);
  void ApplyAll();
  // The confirmation's modal run (mode 3 with the framework's plain call).
  virtual INT_PTR RunConfirmDialog(CBrevWithdrawConfirmDlg& dialog);
  // The desktop keeps the last answer of each step (amounts, applications) and of the bank
  // accounts read on their own, with the account each was for, so that the view made again on
  // the same desktop shows them at once.
  BOOL OnResultHandled(ITSResult* pResult) override;
  BOOL SaveBankAccountSnapshot(ITSResult* pResult);
  // The kept bank accounts into the map; FALSE without a kept answer that has some.
  BOOL RestoreBankAccounts();
  // Both kept steps shown, each for its account (selected in the combo); FALSE when an account
  // is no longer in the combo (the later step is not restored then).
  BOOL RestoreResultSnapshots();
  const CString& GetRequestAccount() const { return m_strRequestAccount; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnApplyAll() { ApplyAll(); }
  afx_msg void OnAccountChange();
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;

 private:
  void ClearAmountsGrid();
  BOOL SaveSnapshot(UINT nKeyId, ITSResult* pResult, const CString& account);
  ITSResult* TakeSnapshot(UINT nKeyId, CString* pAccount) const;
  void ClearGrids();
  void LayoutGrids();
  int FillAmounts(ITSResult* pResult);
  CLombReportCtrl* m_pAmounts;
  CXTButton m_applyAll;
  int m_nMode = 1;
  // Whether the last answer of each step came: the Query button is enabled again once both have.
  BOOL m_bBankAccountsLoaded = TRUE, m_bApplicationsLoaded = TRUE;
  int m_nAmountRows = 0;
  CString m_strRequestAccount;  // the account the last query asked for
  BrevBankAccountMap m_bankAccounts;
};
