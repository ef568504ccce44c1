/*
 * Lets the user apply to withdraw account funds to a registered bank account, lists the
 * applications already made and cancels those still cancellable. The view alternates between two
 * requests through m_nMode: mode 0 brings bank accounts and withdrawable amounts into the upper
 * grid, mode 1 brings the applications into the lower one. Mode 0 goes first because its answer
 * fills m_bankAccounts, which supplies the bank choices of the amount rows and the bank account of
 * applications that name none. A button click copies a row's data into the confirmation dialog,
 * which builds, signs and sends the request and reads the answer. After that the view posts itself
 * a requery. Answers are also kept as snapshots, so a view opened later can show them before it
 * asks again.
 */
#include "miratholm/trade/edition/EditionWithdraw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/edition/EditionSubscription.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNCREATE(CViewBrevFutOptPanApply, CViewStockQuery)

namespace {

enum : UINT {
  kStrTitle = 59141,
  kStrColButtons = 61102,
  kStrColAppAccount = 59143,
  kStrColAppDate = 59145,
  kStrColAppClock = 59146,
  kStrColAppDetail = 59147,
  kStrColAppDetail2 = 59148,
  kStrColAppAmount = 59149,
  kStrColAppStatus = 59150,
  kStrColCurrency = 59151,
  kStrColAppBank = 59157,
  kStrColAppTime = 59158,
  kStrColBankChoice = 59144,
  kStrColWithdrawable = 59155,
  kStrColAmount = 59156,
  kStrColApply = 37270,
  kStrApplyAll = 62304,
  kStrAskApplyAll = 37455,
  kStrAskApply = 37467,     // amount, currency, bank account
  kStrNotApplied = 37468,
  kStrAskCancel = 37470,    // amount, currency, bank account
  kStrNotCancelled = 37471,
  kStrCancelAppButton = 37472,
  kStrAnswerCode = 37438,
  kStrAnswerMessage = 37439,
  kStrSendButton = 900,
  // The keys of the answers the desktop keeps: the amounts, the applications, the bank accounts.
  kStrKeyAmounts = 59575,
  kStrKeyApplications = 59576,
  kStrKeyBankAccounts = 59577,
  kStrCloseButton = 901,
};

constexpr int kCancelImage = 6;
constexpr int kApplyImage = 7;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;

// Of an application: 0 account, 4 number, 6 amount, 7 currency, 8 bank code, 9 bank account,
// 10 status, 13 cancellable ("1"), 17 date, 18 time, 19 status text.
constexpr int kFieldAccount = 0, kFieldNumber = 4, kFieldAmount = 6, kFieldCurrency = 7, kFieldBankCode = 8,
              kFieldBankAccount = 9, kFieldStatus = 10, kFieldCancellable = 13, kFieldDate = 17, kFieldTime = 18,
              kFieldStatusText = 19;
// Of a bank account and amount: 0 bank code, 1 account number, 2 currency, 3 descriptive text,
// 5 withdrawable amount.
constexpr int kBankCode = 0, kBankAccount = 1, kBankCurrency = 2, kBankText = 3, kBankWithdrawable = 5;

// The precision must be 0 or more: printf takes a negative one as not given and writes six
// decimals, so the -1 of BrevWithdrawAmountDecimals must not be passed here. AmountText(1234.5, 2)
// gives "1234.50".
CString AmountText(double v, int decimals) {
  CString text;
  text.Format("%.*f", decimals, v);
  return text;
}

// Copies the records out of the pointer array and skips null entries, so callers can loop over
// values without a null check.
std::vector<YorvP_RECORD> RowsOf(const CPtrArray& records) {
  std::vector<YorvP_RECORD> rows;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i))) rows.push_back(*rec);
  return rows;
}

// The text of a synchronous answer's error code: the trade library's, else its code and message
// under their labels; "" when it has neither.
CString AnswerErrorText(ITSResult* result) {
  CString text;
  CDealMgr* deal = DealMgr();
  // The library may report success and still leave the text empty, so both are tested. The text is
  // emptied again below because a failed lookup may have written to it.
  if (deal != nullptr && deal->XferErrorCode(result->GetResultCode(), text) && !text.IsEmpty()) return text;
  text.Empty();
  if (!result->GetCodeText().IsEmpty() || !result->GetCodeMessage().IsEmpty())
    text.Format("%s:%s\n%s:%s", TradeString(kStrAnswerCode).GetString(), result->GetCodeText().GetString(),
                TradeString(kStrAnswerMessage).GetString(), result->GetCodeMessage().GetString());
  return text;
}

CString BankText(const CString& code, const CString& account) {
  CString text;
  text.Format("%s-%s", code.GetString(), account.GetString());
  return text;
}

// Registers the template once per process; later calls return at the flag. The button captions and
// the title are therefore the strings loaded at the first dialog. The message label starts empty
// and gets its text in OnInitDialog.
void RegisterConfirmTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 240, 80, TradeString(62298).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(CBrevWithdrawConfirmDlg::kMessageId, "", 7, 7, 226, 46)
      .PushButton(IDOK, TradeString(kStrSendButton).GetString(), 126, 60, 50, 14)
      .PushButton(IDCANCEL, TradeString(kStrCloseButton).GetString(), 183, 60, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CBrevWithdrawConfirmDlg::kDialogId), t);
}

}  // namespace

// ---- Reading the answers ----

BOOL BuildBrevBankAccountMap(const std::vector<YorvP_RECORD>& rows, BrevBankAccountMap* pMap) {
  // With no rows the function returns before clearing, so the map keeps what it held. Callers read
  // FALSE as "no bank accounts in this answer".
  if (rows.empty() || pMap == nullptr) return FALSE;
  pMap->clear();
  for (const YorvP_RECORD& r : rows) {
    const BrevBankAccountKey key{r.Field(kBankCode), r.Field(kBankAccount)};
    // A row must name both the bank and the account to be paid into; one without either could not
    // serve as a choice.
    if (key.first.IsEmpty() || key.second.IsEmpty()) continue;
    auto it = pMap->find(key);
    // The descriptive text comes from the first row of a bank account. Further rows add their
    // currency and nothing else.
    if (it == pMap->end()) pMap->emplace(key, BrevBankAccountEntry{{r.Field(kBankCurrency)}, r.Field(kBankText)});
    else it->second.currencies.push_back(r.Field(kBankCurrency));
  }
  return TRUE;
}

// Turns one answer row into an application. The service id and the currency name are not in the
// row; AddRows sets them afterwards.
BrevWithdrawApplication BrevReadApplication(const YorvP_RECORD& r) {
  BrevWithdrawApplication a;
  a.strAccount = r.Field(kFieldAccount);
  a.strNumber = r.Field(kFieldNumber);
  a.dAmount = std::atof(r.Field(kFieldAmount).GetString());
  a.strCurrency = r.Field(kFieldCurrency);
  a.strBankCode = r.Field(kFieldBankCode);
  a.strBankAccount = r.Field(kFieldBankAccount);
  // atoi would turn an empty field into 0, which is a real status with its own text. -1 matches no
  // case in BrevWithdrawStatusText and so shows as blank.
  a.nStatus = r.Field(kFieldStatus).IsEmpty() ? -1 : std::atoi(r.Field(kFieldStatus).GetString());
  a.strStatusText = r.Field(kFieldStatusText);
  a.bCancellable = r.Field(kFieldCancellable) == "1";
  CString d = r.Field(kFieldDate), t = r.Field(kFieldTime);
  // The time field may carry date and time together. "YYYYMMDD HH:MM:SS" splits at the space, and
  // its first half replaces the separate date field. A space at position 0 is not taken as a
  // separator.
  if (const int space = t.Find(' '); space > 0) {
    d = t.Left(space);
    t = t.Mid(space + 1);
  }
  // Without the colons "09:05:07" becomes "090507", so both notations are cut at the same
  // positions: hours at 0, minutes at 2, seconds at 4.
  t.Remove(':');
  // The time starts out invalid and is replaced only by a complete, valid date and time. The row
  // constructor tests this status and shows blanks for an application without one.
  a.applied.SetStatus(COleDateTime::invalid);
  if (d.GetLength() == 8 && t.GetLength() >= 6) {
    const COleDateTime when(std::atoi(d.Left(4)), std::atoi(d.Mid(4, 2)), std::atoi(d.Mid(6, 2)), std::atoi(t.Left(2)),
                            std::atoi(t.Mid(2, 2)), std::atoi(t.Mid(4, 2)));
    if (when.GetStatus() == COleDateTime::valid) a.applied = when;
  }
  return a;
}

// Builds the text to be signed for an application, for example "WITHDRAW|USD|100.00|B1-A1". The
// amount has two decimals, as in the request's own parameter; Send must keep both in the same
// form.
CString WithdrawSignText(const BrevWithdrawItem& item) {
  return "WITHDRAW|" + item.strCurrency + "|" + AmountText(item.dAmount, 2) + "|" + item.strBankCode + "-" + item.strBankAccount;
}

CString WithdrawCancelSignText(const CString& strNumber) { return "WITHDRAWCANCEL|" + strNumber; }

// Three codes have fixed texts, and 90 shows the text that came with the answer. Other codes,
// among them the -1 of an empty status, show nothing.
CString BrevWithdrawStatusText(int code, const CString& text) {
  switch (code) {
    case 0: return TradeString(61337);
    case 10: return TradeString(61338);
    case 30: return TradeString(61339);
    case 90: return text;
    default: return CString();
  }
}

// Falls back to the currency code itself when the service is not known, so a row still says which
// currency it is for.
CString BrevCurrencyName(const CString& serviceId, const CString& code) {
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(serviceId);
  return info != nullptr ? info->GetCurrencyName(code) : code;
}

CString BrevCurrencyName(const CString& code) {
  CDealMgr* deal = DealMgr();
  return BrevCurrencyName(deal != nullptr ? deal->GetActServiceTSID() : CString(), code);
}

// Gives how many decimals an amount may have: none for TWD, two for other currencies, and -1 for
// USD, which means no limit rather than a count.
int BrevWithdrawAmountDecimals(const CString& currency) { return currency == "TWD" ? 0 : currency == "USD" ? -1 : 2; }

// Filters typed or pasted text to what the currency takes: minus signs go, a second point goes,
// and so do digits beyond the allowed decimals. Other characters pass through unchanged, as this
// function does not test for digits.
CString BrevWithdrawAmountInput(const CString& text, const CString& currency) {
  const int decimals = BrevWithdrawAmountDecimals(currency);
  CString out;
  int dot = -1;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '-') continue;
    if (c == '.') {
      if (decimals == 0 || dot >= 0) continue;
      dot = out.GetLength();
    } else if (dot >= 0 && decimals > 0 && out.GetLength() - dot > decimals) {
      continue;
    }
    out += c;
  }
  return out;
}

// ---- The rows ----

CBrevFutOptFXPanApplyWithdrawRec::CBrevFutOptFXPanApplyWithdrawRec(CPtrArray* pButtons,
                                                                   const BrevWithdrawApplication& application)
    : m_application(application) {
  const BrevWithdrawApplication& a = m_application;
  AddItem(new CLombButtonsItem(pButtons));                       // 0
  AddItem(new CXTPReportRecordItemText(a.strAccount));           // 1
  AddItem(new CXTPReportRecordItemText(BankText(a.strBankCode, a.strBankAccount)));  // 2
  if (a.applied.GetStatus() == COleDateTime::valid) {
    // One time fills three cells: date with time, date alone and time of day alone. Each cell
    // holds the full time and differs in its format string.
    const char* formats[] = {"%Y/%m/%d %H:%M", "%Y/%m/%d", "%H:%M:%S"};
    for (const char* f : formats) {                              // 3, 4, 5
      auto* when = new CLombBaseRecItemDateTime(a.applied);
      when->SetFormatString(f);
      AddItem(when);
    }
  } else {
    // Three blanks take the place of the time cells. Without them the amount, status and currency
    // would move to lower indexes and appear under the wrong columns.
    for (int i = 0; i < 3; ++i) AddItem(new CXTPReportRecordItemText(""));
  }
  AddItem(new CXTPReportRecordItemText(a.bDetail ? a.strDetail1 : CString()));  // 6
  AddItem(new CXTPReportRecordItemText(a.bDetail ? a.strDetail2 : CString()));  // 7
  AddItem(new CReportRecordItemNumber(a.dAmount, -1, "", "", 0));               // 8
  AddItem(new CXTPReportRecordItemText(BrevWithdrawStatusText(a.nStatus, a.strStatusText)));  // 9
  AddItem(new CXTPReportRecordItemText(a.strCurrencyName));                     // 10
}

CBrevWithdrawAmountEdit::CBrevWithdrawAmountEdit(const CString& currency) : CLombRecItemEdit(0.0), m_strCurrency(currency) {
  SetAllowNegative(FALSE);
  SetDecimals(BrevWithdrawAmountDecimals(currency));
}

// Runs while the cell is being edited and corrects the editor's text before the base class sees
// it.
void CBrevWithdrawAmountEdit::OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  CXTPReportInplaceEdit* edit =
      pItemArgs != nullptr && pItemArgs->pControl != nullptr ? pItemArgs->pControl->GetInplaceEdit() : nullptr;
  // The grid's in-place editor may be absent, without a window or serving another cell. Its text
  // is this cell's only when its item is this one.
  if (edit != nullptr && edit->GetSafeHwnd() != nullptr && edit->GetItem() == this) {
    // The editor refuses a point the currency does not take as it is typed; what comes in
    // otherwise (a paste) is cut to what the currency takes.
    if (auto* lomb = dynamic_cast<CLombInplaceEdit*>(edit)) lomb->SetDecimals(m_nDecimals);
    const CString text = edit->GetEditText();
    const CString kept = BrevWithdrawAmountInput(text, m_strCurrency);
    // The text is written back only if it changed, since setting it moves the caret. After a
    // change the caret is put at the end.
    if (kept != text) {
      edit->SetEditText(kept);
      edit->SendMessage(EM_SETSEL, (WPARAM)kept.GetLength(), (LPARAM)kept.GetLength());
    }
  }
  CLombRecItemEdit::OnValidateEdit(pItemArgs);
}

// The cell's value is the number of the chosen bank account, so the caption is looked up among the
// constraints by that number. A value with no matching constraint shows as blank.
CString CBrevBankAccountCombo::GetCaption(CXTPReportColumn*) {
  if (m_pEditOptions != nullptr)
    if (CXTPReportRecordItemConstraint* c = m_pEditOptions->FindConstraint((DWORD_PTR)m_nValue)) return c->m_strConstraint;
  return CString();
}

namespace {
// The bank-account cell with its own choices: only they can be chosen, none typed.
class CBankAccountChoices : public CBrevBankAccountCombo {
 public:
  CBankAccountChoices() {
    m_pEditOptions = new CXTPReportRecordItemEditOptions;
    m_pEditOptions->m_bAllowEdit = FALSE;
    m_pEditOptions->m_bConstraintEdit = TRUE;
    m_pEditOptions->AddComboButton();
  }
  void AddChoice(const CString& caption, DWORD_PTR data) { m_pEditOptions->AddConstraint(caption, data); }
};
}  // namespace

// Builds one currency's row and collects in m_choices the bank accounts that take this currency. A
// choice's position in m_choices is also its value in the combo, which lets ChooseBankAccount turn
// the cell's value back into a bank account.
CBrevFutOptTFXPanApplyAmountRec::CBrevFutOptTFXPanApplyAmountRec(CPtrArray* pButtons, const BrevWithdrawItem& item,
                                                                 const BrevBankAccountMap* pMap)
    : m_item(item) {
  AddItem(new CXTPReportRecordItemText(m_item.strCurrencyName));                        // 0
  AddItem(new CReportRecordItemNumber(m_item.dWithdrawable, "%.0f", -1, "", "", 0));    // 1
  AddItem(new CBrevWithdrawAmountEdit(m_item.strCurrency));                             // 2
  auto* choices = new CBankAccountChoices;                                              // 3
  if (pMap != nullptr)
    for (const auto& [key, entry] : *pMap) {
      bool takes = false;
      for (const CString& c : entry.currencies) takes = takes || c == m_item.strCurrency;
      if (!takes) continue;
      // The first fitting account becomes the default, unless the item already names a bank.
      // m_choices is still empty at that moment, so the test holds for that account alone and
      // value 0 matches its index.
      if (m_choices.empty() && m_item.strBankCode.IsEmpty()) {
        m_item.strBankCode = key.first;
        m_item.strBankAccount = key.second;
        m_item.strBankText = entry.strText;
        choices->SetValue(0);
      }
      // The index is taken before the push. With accounts X (TWD), Y (USD) and Z (TWD), the TWD
      // row gives X the value 0 and Z the value 1, and Y is passed over.
      choices->AddChoice(BankText(key.first, key.second), m_choices.size());
      m_choices.push_back(key);
    }
  // With one account or none there is nothing to pick from, so the drop-down button is hidden.
  if (m_choices.size() <= 1) choices->SetButtonShown(FALSE);
  if (m_choices.empty()) {
    // A currency without a registered bank account cannot be applied for.
    choices->SetEditable(FALSE);
    if (pButtons != nullptr) {
      // CPtrArray holds bare pointers and frees none of them, so the buttons are deleted before
      // the array is emptied. The empty array still goes into the buttons cell, which then offers
      // no apply button and keeps its index 4.
      for (INT_PTR i = 0; i < pButtons->GetSize(); ++i) delete static_cast<CellButtonInfo*>(pButtons->GetAt(i));
      pButtons->RemoveAll();
    }
  }
  AddItem(choices);
  AddItem(new CLombButtonsItem(pButtons));  // 4
}

// Takes the index of a choice, checks it against m_choices and copies that bank account into the
// item. A value out of range leaves item and cell as they were.
BOOL CBrevFutOptTFXPanApplyAmountRec::ChooseBankAccount(int nChoice) {
  if (nChoice < 0 || static_cast<size_t>(nChoice) >= m_choices.size()) return FALSE;
  m_item.strBankCode = m_choices[nChoice].first;
  m_item.strBankAccount = m_choices[nChoice].second;
  m_item.strBankText = BankText(m_item.strBankCode, m_item.strBankAccount);
  if (auto* cell = dynamic_cast<CLombRecItemCombo*>(GetItem(3))) cell->SetValue(static_cast<UINT>(nChoice));
  return TRUE;
}

// Copies the amount from the cell into the item. The item does not follow the cell by itself, so
// ApplyRow and ApplyAll call this before they read the item.
void CBrevFutOptTFXPanApplyAmountRec::TakeAmount() {
  if (auto* cell = dynamic_cast<CLombRecItemEdit*>(GetItem(2))) m_item.dAmount = cell->GetValue();
}

// ---- The confirmation ----

CBrevWithdrawConfirmDlg::CBrevWithdrawConfirmDlg(int nMode, ITSObject* pObject, const YorvP_ACCOUNT_INFO& account,
                                                 const CString& strServiceId, CWnd* pParent)
    : CDialog(kDialogId, pParent), m_nMode(nMode), m_pObject(pObject), m_account(account), m_strServiceId(strServiceId) {
  if (m_pObject != nullptr) m_pObject->AddRef();
  RegisterConfirmTemplate();
}

CBrevWithdrawConfirmDlg::~CBrevWithdrawConfirmDlg() {
  std::memset(m_account.Password, 0, sizeof m_account.Password);
  if (m_pObject != nullptr) m_pObject->Release();
}

// Must be called before the dialog is shown, because OnInitDialog builds the prompt from these
// values. The number matters for a cancellation alone; an application passes it empty.
void CBrevWithdrawConfirmDlg::SetTarget(const CString& bankCode, const CString& bankAccount, const CString& currency,
                                        double dAmount, const CString& number) {
  m_strBankCode = bankCode;
  m_strBankAccount = bankAccount;
  m_strCurrency = currency;
  m_dAmount = dAmount;
  m_strNumber = number;
}

CString CBrevWithdrawConfirmDlg::GetPrompt() const {
  if (m_nMode == kModeApplyAll) return TradeString(kStrAskApplyAll);
  CString text;
  // The string resource is the format itself and must take three strings in this order: amount,
  // currency, bank account. A changed or translated text has to keep them.
  text.Format(TradeString(m_nMode == kModeCancel ? kStrAskCancel : kStrAskApply),
              COrderUtil::ConvertNumber(AmountText(m_dAmount, 0), -1).GetString(), m_strCurrency.GetString(),
              BankText(m_strBankCode, m_strBankAccount).GetString());
  return text;
}

BOOL CBrevWithdrawConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* text = GetDlgItem(kMessageId)) text->SetWindowText(GetPrompt());
  return TRUE;
}

// Records the end code even when there is no window to close, so Confirm gives the same result
// with or without a visible dialog. A recorded code other than 0 tells Confirm and Send that the
// dialog has ended.
void CBrevWithdrawConfirmDlg::End(int nCode) {
  m_nEnd = nCode;
  if (GetSafeHwnd() != nullptr) EndDialog(nCode);
}

// Sends one application or cancellation and waits for the answer. Returns an empty text when it
// was accepted or when the dialog was ended, otherwise the reason to show. Confirm tells the two
// empty cases apart by m_nEnd.
CString CBrevWithdrawConfirmDlg::Send(BOOL bCancel) {
  // Sent once: a refusal leaves OK off, Cancel closes.
  if (CWnd* ok = GetSafeHwnd() != nullptr ? GetDlgItem(IDOK) : nullptr) ok->EnableWindow(FALSE);
  const CString fallback = TradeString(bCancel ? kStrNotCancelled : kStrNotApplied);
  // Leaves before the parameter object is created, so this early return has nothing to release.
  if (m_strCurrency.IsEmpty() || m_pObject == nullptr) return fallback;
  CDealMgr* deal = DealMgr();
  ITSParam* param = YorvPCreateTSParam();
  if (bCancel) {
    // The application's number, then what it names: currency, amount and bank account.
    param->AddText(m_strNumber);
    param->AddText(m_strCurrency);
    param->AddText(AmountText(m_dAmount, 2));
    param->AddText(m_strBankCode);
    param->AddText(m_strBankAccount);
  } else {
    param->AddText(m_strCurrency);
    param->AddText(AmountText(m_dAmount, 2));
  }
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  // A local copy goes to the request and the signing, and its password is wiped below on each path
  // that leads out of here. m_account stays intact, as SendApplyAll needs it again for the next
  // item.
  YorvP_ACCOUNT_INFO account = m_account;
  CString reason;
  bool accepted = false;
  // The tests run left to right and stop at the first failure: the account data is set only on a
  // request that was really created.
  const BOOL made = (bCancel ? YorvPRequest_TFXWithdrawCancel(m_pObject, &request, param)
                             : YorvPRequest_TFXWithdraw(m_pObject, &request, param)) &&
                    request != nullptr && request->SetAccountInfo(&account) >= 0;
  if (made) {
    BrevWithdrawItem item;
    item.strCurrency = m_strCurrency;
    item.dAmount = m_dAmount;
    item.strBankCode = m_strBankCode;
    item.strBankAccount = m_strBankAccount;
    // The signature covers what is asked.
    reason = BrevSignRequest(m_pObject, request, account, bCancel ? WithdrawCancelSignText(m_strNumber) : WithdrawSignText(item));
  }
  if (!made || !reason.IsEmpty()) {
    // Not signed or not built: not sent.
  } else if (deal == nullptr || !deal->HandleRequest(request, &result) || result == nullptr) {
    // No answer at all: the dialog has nothing more to offer.
    End(kNotSent);
  } else if (result->GetResultCode() != 0) {
    reason = AnswerErrorText(result);
  } else {
    // The answer's own code: 0 accepted, else its message.
    CPtrArray records;
    // Result code 0 says that the call went through, not that the withdrawal was accepted. That
    // stands in the first record, which applications and cancellations read through different
    // functions.
    const BOOL typed = bCancel ? YorvPResult_TFXWithdrawCancel(result, &records) : YorvPResult_TFXWithdraw(result, &records);
    const YorvP_RECORD* row = typed && records.GetSize() > 0 ? static_cast<const YorvP_RECORD*>(records.GetAt(0)) : nullptr;
    // The status is a number, 0 accepted; a code that is no number is a refusal's.
    char* end = nullptr;
    const CString status = row != nullptr ? row->Field(0) : CString();
    // strtol returns 0 for text without digits too, so the end pointer must have reached the end
    // of the text. "0" is accepted; "E01" also yields 0, but stops at the "E" and counts as
    // refused. The test for empty is needed because an empty text would pass the other conditions.
    accepted = !status.IsEmpty() && std::strtol(status.GetString(), &end, 10) == 0 && end != nullptr && *end == '\0';
    if (row != nullptr && !accepted) reason = row->Field(1);
  }
  std::memset(account.Password, 0, sizeof account.Password);
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  param->Release();
  // The general text fills in for a refusal without a message. A dialog that has already ended
  // gets none, since it has nowhere left to show it.
  if (!accepted && reason.IsEmpty() && m_nEnd == 0) reason = fallback;
  return reason;
}

CString CBrevWithdrawConfirmDlg::SendApply() { return Send(FALSE); }
CString CBrevWithdrawConfirmDlg::SendCancel() { return Send(TRUE); }

// Sends the collected items one after another as separate requests, reusing the target fields for
// each, and gathers the refusals into one message. It ends with IDOK even if some were refused:
// the code says that the run is over, not that everything was accepted.
void CBrevWithdrawConfirmDlg::SendApplyAll() {
  if (CWnd* ok = GetSafeHwnd() != nullptr ? GetDlgItem(IDOK) : nullptr) ok->EnableWindow(FALSE);
  CString failures;
  for (const BrevWithdrawItem& item : m_items) {
    SetTarget(item.strBankCode, item.strBankAccount, item.strCurrency, item.dAmount, CString());
    // Send can set the end code through End. The value from before the item is put back, so one
    // item's outcome does not carry over to the test of m_nEnd in the next.
    const int ended = m_nEnd;
    const CString reason = SendApply();
    // An item that could not be sent at all does not end the run: the others still go.
    m_nEnd = ended;
    if (!reason.IsEmpty()) failures += item.strCurrencyName + " - " + reason + "\n";
  }
  if (!failures.IsEmpty()) CViewTitleBase::ShowViewMessage(this, failures, 0);
  End(IDOK);
}

// Does the work of the OK button. A return of 0 means that the request was refused and the dialog
// stays open with the reason in place of the question; other values are the end code.
int CBrevWithdrawConfirmDlg::Confirm() {
  m_strShown.Empty();
  if (m_nMode == kModeApplyAll) {
    SendApplyAll();
    return m_nEnd;
  }
  const CString reason = m_nMode == kModeCancel ? SendCancel() : SendApply();
  if (m_nEnd != 0) return m_nEnd;
  if (reason.IsEmpty()) {
    End(IDOK);
    return m_nEnd;
  }
  m_strShown = reason;
  if (CWnd* text = GetSafeHwnd() != nullptr ? GetDlgItem(kMessageId) : nullptr) text->SetWindowText(reason);
  return 0;
}

// CDialog::OnOK is not called, as it would close the dialog at once and hide a refusal. Closing is
// left to End.
void CBrevWithdrawConfirmDlg::OnOK() { Confirm(); }

void CBrevWithdrawConfirmDlg::OnCancel() { End(kNotSent); }

// ---- The view ----

BEGIN_MESSAGE_MAP(CViewBrevFutOptPanApply, CViewStockQuery)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_BN_CLICKED(CViewBrevFutOptPanApply::kApplyAllId, OnApplyAll)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
END_MESSAGE_MAP()

CViewBrevFutOptPanApply::CViewBrevFutOptPanApply() : m_pAmounts(new CLombReportCtrl) {
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrTitle));
}

CViewBrevFutOptPanApply::~CViewBrevFutOptPanApply() { delete m_pAmounts; }

// The base class goes first, because the labels moved at the end must have windows by then. A
// return of -1 makes Windows give up creating the view.
int CViewBrevFutOptPanApply::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  if (!m_pAmounts->CreateControl(this, kAmountsGridId, CRect(0, 0, 0, 0), 32, 16, 74, 0x50810115)) return -1;
  ClearAmountsGrid();
  const ReportColumnDef rows[] = {
      {RUNTIME_CLASS(CLombReportCol), 0, kStrColCurrency, 64, -1, false, kCenter, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 1, kStrColWithdrawable, 130, -1, false, kRight, false, true, true},
      {RUNTIME_CLASS(CLombRepColVol), 2, kStrColAmount, 130, -1, false, kRight, true, true, false},
      {RUNTIME_CLASS(CLombReportCol), 3, kStrColBankChoice, 180, -1, false, kRight, true, true, true},
      {RUNTIME_CLASS(CLombReportCol), 4, kStrColApply, 38, -1, false, kCenter, false, true, false},
  };
  // The count must match the table above, and the second value of each entry is the item index set
  // by the AddItem order in the amount row's constructor.
  BuildReportColumns(m_pAmounts, rows, 5);
  m_pAmounts->Populate();
  // The apply-all button sits in the title bar, before the account and status labels.
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const int x = 462, width = 72;
  if (!m_applyAll.Create(TradeString(kStrApplyAll), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(x, 3, x + width, 27),
                         this, kApplyAllId))
    return -1;
  m_applyAll.SetFont(font, FALSE);
  m_applyAll.SetXButtonStyle(BS_XT_WINXP_COMPAT | BS_XT_SHOWFOCUS, FALSE);
  // Both labels move right by the button's width plus a gap of 4, so 72 + 4 = 76 pixels.
  // GetWindowRect answers in screen coordinates, while MoveWindow on a child wants the parent's,
  // hence the conversion.
  for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(width + 4, 0);
    w->MoveWindow(rc);
  }
  return 0;
}

void CViewBrevFutOptPanApply::BuildColumns() {
  // The account, the date and the time of day apart and the details are kept, not shown.
  const ReportColumnDef rows[] = {
      {RUNTIME_CLASS(CLombReportCol), 0, kStrColButtons, 38, -1, false, kCenter, false, true, false},
      {RUNTIME_CLASS(CLombReportCol), 1, kStrColAppAccount, 130, -1, false, kCenter, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 2, kStrColAppBank, 130, -1, false, kCenter, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 3, kStrColAppTime, 76, -1, false, kRight, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 4, kStrColAppDate, 76, -1, false, kRight, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 5, kStrColAppClock, 76, -1, false, kRight, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 6, kStrColAppDetail, 76, -1, false, kCenter, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 7, kStrColAppDetail2, 76, -1, false, kCenter, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 8, kStrColAppAmount, 76, -1, false, kRight, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 9, kStrColAppStatus, 76, -1, false, kCenter, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 10, kStrColCurrency, 76, -1, false, kCenter, false, true, true},
  };
  // The 11 entries match items 0 to 10 of CBrevFutOptFXPanApplyWithdrawRec.
  BuildReportColumns(m_pGrid, rows, 11);
}

// The grids are emptied while their windows still exist, and the amounts window is destroyed
// before the base class takes down the rest.
void CViewBrevFutOptPanApply::OnDestroy() {
  m_bankAccounts.clear();
  ClearGrids();
  if (m_pAmounts->GetSafeHwnd() != nullptr) m_pAmounts->DestroyWindow();
  CViewStockQuery::OnDestroy();
}

void CViewBrevFutOptPanApply::OnInitialUpdate() {
  if (IsInitDeferred()) return;
  CViewStockQuery::OnInitialUpdate();
  LayoutGrids();
  ClearGrids();
  // The order matters. The query waits for its answer and stores it as a snapshot, which the next
  // call reads back; if no answer came, an earlier snapshot of the same account can still fill the
  // map. The results come last, since application rows may look up their bank account in that map.
  QueryBankAccountsNow();
  RestoreBankAccounts();
  RestoreResultSnapshots();
}

// Acts on failure alone. Both loaded flags are dropped and the query button is enabled again,
// because ParseResult enables it only once both answers are in.
void CViewBrevFutOptPanApply::OnQueryFinished(int nCode) {
  if (nCode == 0) return;
  m_bBankAccountsLoaded = m_bApplicationsLoaded = FALSE;
  if (m_queryButton.GetSafeHwnd() != nullptr) m_queryButton.EnableWindow(TRUE);
}

void CViewBrevFutOptPanApply::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewStockQuery::SetTradeService(pszServiceId, bConnected);
  ClearGrids();
}

void CViewBrevFutOptPanApply::OnAccountChange() {
  CViewStockQuery::OnSelChangeAccount();
  QueryBankAccountsNow();
  UpdateDisplay();
}

// A minimized window reports no usable size, so the layout is left alone until it is restored.
void CViewBrevFutOptPanApply::OnSize(UINT nType, int cx, int cy) {
  CViewStockQuery::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutGrids();
}

void CViewBrevFutOptPanApply::LayoutGrids() {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pAmounts->GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  rc.top = GetTitleHeight();
  rc.bottom -= GetFooterWndHeight();
  if (rc.Height() <= 0 || rc.Width() <= 0) return;
  // The amounts take the upper third, the applications the rest.
  const int h = rc.Height() / 3;
  m_pAmounts->MoveWindow(rc.left, rc.top, rc.Width(), h);
  // The lower grid takes the remainder rather than two thirds, so rounding leaves no gap: a height
  // of 301 gives 100 above and 201 below.
  m_pGrid->MoveWindow(rc.left, rc.top + h, rc.Width(), rc.Height() - h);
}

// Returns FALSE when the grid has no window or no columns yet, so it can be called at any stage of
// creation.
BOOL CViewBrevFutOptPanApply::AutoSizeColumns(BOOL bStretch) {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetColumns()->GetCount() == 0) return FALSE;
  // Short of room the bank-account column gives way first, to no less than 60.
  const std::pair<int, int> shortfall{1, 60};
  m_pGrid->AutoFitColumns(bStretch, &shortfall);
  return TRUE;
}

void CViewBrevFutOptPanApply::ClearAmountsGrid() {
  if (m_pAmounts->GetSafeHwnd() == nullptr) return;
  m_pAmounts->GetRecords()->RemoveAll();
  // New amounts come in the answer's order.
  if (auto* header = dynamic_cast<CCustomReportHeader*>(m_pAmounts->GetReportHeader())) header->ResetSortOrder();
  m_pAmounts->Populate();
  m_nAmountRows = 0;
}

void CViewBrevFutOptPanApply::ClearGrids() {
  ClearData();
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
  ClearAmountsGrid();
}

// Picks the request by m_nMode, which MakeRequest has switched beforehand. The bank-account
// request also brings the amounts, as both come in the same rows.
BOOL CViewBrevFutOptPanApply::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  if (m_nMode == 0) return YorvPRequest_TFXWithdrawBankAccount(pObject, ppRequest, nullptr);
  if (m_nMode == 1) return YorvPRequest_TFXQueryWithdraw(pObject, ppRequest, nullptr);
  return FALSE;
}

BOOL CViewBrevFutOptPanApply::MakeRequest() {
  // Each call switches to the other request. From 1 it goes to 0 and marks a requery as pending,
  // and that requery comes through here again and switches to 1. One query by the user thus loads
  // both grids.
  m_nMode = m_nMode == 0 ? 1 : 0;
  // The bank accounts' answer, whatever it brings, asks for the applications next.
  if (m_nMode == 0) SetPendingRequery(TRUE);
  // Remembers whom the question is about. The user may pick another account before the answer
  // arrives, and FillAmounts and AddRows compare against this id.
  const TradeAccount* account = GetSelectedAccount();
  m_strRequestAccount = account != nullptr ? account->strId : CString();
  return CViewStockQuery::MakeRequest();
}

int CViewBrevFutOptPanApply::ParseResult(ITSResult* pResult) {
  int rows = 0;
  if (m_nMode == 0) {
    // The applications keep their rows while the amounts come.
    rows = FillAmounts(pResult);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (pResult != nullptr && pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s))
      m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
  } else {
    rows = CViewStockQuery::ParseResult(pResult);
    AutoSizeColumns(TRUE);
  }
  // The button comes back when both answers have been read; after the first one alone the second
  // request is still to come.
  if (m_bBankAccountsLoaded && m_bApplicationsLoaded && m_queryButton.GetSafeHwnd() != nullptr) m_queryButton.EnableWindow(TRUE);
  return rows;
}

// Fills the bank-account map from the whole answer first, then makes the amount rows, because each
// row takes its choices from the finished map. An unreadable or empty answer returns before the
// grid is cleared, so the rows shown stay.
int CViewBrevFutOptPanApply::FillAmounts(ITSResult* pResult) {
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_TFXWithdrawBankAccount(pResult, &records)) return 0;
  const std::vector<YorvP_RECORD> rows = RowsOf(records);
  if (!BuildBrevBankAccountMap(rows, &m_bankAccounts)) return 0;
  m_bBankAccountsLoaded = TRUE;
  ClearAmountsGrid();
  // An answer for an account the user has since left is not this account's.
  const TradeAccount* selected = GetSelectedAccount();
  if (selected == nullptr || selected->strId != m_strRequestAccount) return 0;
  CDealMgr* deal = DealMgr();
  const CString service = deal != nullptr ? deal->GetActServiceTSID() : CString();
  std::vector<CString> listed;
  for (const YorvP_RECORD& r : rows) {
    const CString currency = r.Field(kBankCurrency);
    // One amount row per currency: a further bank account of a listed currency is a choice of
    // its row, no row of its own.
    bool seen = currency.IsEmpty();
    for (const CString& c : listed) seen = seen || c == currency;
    if (seen) continue;
    listed.push_back(currency);
    BrevWithdrawItem item;
    item.strServiceId = service;
    item.strCurrency = currency;
    item.strCurrencyName = BrevCurrencyName(service, currency);
    item.dWithdrawable = std::atof(r.Field(kBankWithdrawable).GetString());
    auto* buttons = new CPtrArray;
    buttons->Add(MakeCellButton(kApplyCommand, TradeString(kStrColApply), kApplyImage));
    m_pAmounts->AddRecord(new CBrevFutOptTFXPanApplyAmountRec(buttons, item, &m_bankAccounts));
    ++m_nAmountRows;
  }
  return m_nAmountRows;
}

// Adds one row per application to the lower grid and returns how many. The loaded flag is set
// before the account check, so an answer for another account still counts as received when the
// query button is enabled.
int CViewBrevFutOptPanApply::AddRows(ITSResult* pResult) {
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_TFXQueryWithdraw(pResult, &records)) return 0;
  m_bApplicationsLoaded = TRUE;
  // An answer for an account the user has since left is not this account's.
  const TradeAccount* selected = GetSelectedAccount();
  if (selected == nullptr || selected->strId != m_strRequestAccount) return 0;
  CDealMgr* deal = DealMgr();
  const CString service = deal != nullptr ? deal->GetActServiceTSID() : CString();
  int added = 0;
  for (const YorvP_RECORD& r : RowsOf(records)) {
    BrevWithdrawApplication a = BrevReadApplication(r);
    a.strServiceId = service;
    a.strCurrencyName = BrevCurrencyName(service, a.strCurrency);
    if (a.strBankAccount.IsEmpty()) {
      // The answer does not name the account paid into: the currency's registered one.
      for (const auto& [key, entry] : m_bankAccounts) {
        bool takes = false;
        for (const CString& c : entry.currencies) takes = takes || c == a.strCurrency;
        if (takes) {
          a.strBankCode = key.first;
          a.strBankAccount = key.second;
          break;
        }
      }
    }
    // The array is created even when there is no button to put in, so cell 0 exists in each row
    // and the later items keep their indexes.
    auto* buttons = new CPtrArray;
    if (a.bCancellable) buttons->Add(MakeCellButton(kCancelCommand, TradeString(kStrCancelAppButton), kCancelImage));
    m_pGrid->AddRecord(new CBrevFutOptFXPanApplyWithdrawRec(buttons, a));
    ++added;
  }
  return added;
}

int CViewBrevFutOptPanApply::UpdateDisplay() {
  SetUpdateTime(m_strServerTime);
  if (m_nMode == 0) {
    m_pAmounts->Populate();
    // The notice about missing data is for a query the user asked for; an automatic refresh stays
    // quiet.
    if (IsUserQuery()) ShowNoDataMessage(m_nAmountRows);
  } else {
    m_pGrid->Populate();
  }
  LayoutGrids();
  return 1;
}

// Asks for the selected account's bank accounts and waits for the answer, outside the alternating
// requests, so m_nMode and the grids are not touched. Returns TRUE when m_bankAccounts was filled
// anew.
BOOL CViewBrevFutOptPanApply::QueryBankAccountsNow() {
  const TradeAccount* selected = GetSelectedAccount();
  CDealMgr* deal = DealMgr();
  // The reference from GetTSObject belongs to this function and is released at the end. Up to the
  // null test nothing else has been acquired, so that return needs no cleanup.
  ITSObject* ts = selected != nullptr && deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return FALSE;
  YorvP_ACCOUNT_INFO account{};
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  CString error;
  BOOL ok = FALSE;
  bool silent = false;
  if (!YorvPRequest_TFXWithdrawBankAccount(ts, &request, nullptr) || request == nullptr || BuildAccountInfo(ts, &account) <= 0 ||
      request->SetAccountInfo(&account) < 0) {
    // Not asked: said below.
  } else if (!deal->HandleRequest(request, &result) || result == nullptr) {
    // When no answer came, this function shows no message. A request that could not be built, an
    // error code and an unreadable answer are reported below.
    silent = true;
  } else {
    SaveBankAccountSnapshot(result);
    CPtrArray records;
    if (result->GetResultCode() != 0) {
      error = AnswerErrorText(result);
    } else if (YorvPResult_TFXWithdrawBankAccount(result, &records)) {
      ok = BuildBrevBankAccountMap(RowsOf(records), &m_bankAccounts);
      // An answer without rows has no bank accounts to offer: nothing to say.
      silent = !ok;
    }
  }
  std::memset(account.Password, 0, sizeof account.Password);
  if (!ok && !silent) ShowViewMessage(this, error.IsEmpty() ? TradeString(kStrNotApplied) : error, MB_ICONERROR);
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  ts->Release();
  return ok;
}

// Stores the request name and the answer's XML under the owner window and the given key. That is
// enough for TakeSnapshot to build a result object again.
BOOL CViewBrevFutOptPanApply::SaveSnapshot(UINT nKeyId, ITSResult* pResult, const CString& account) {
  const HWND owner = CHolmResultStore::OwnerOf(this);
  if (owner == nullptr || pResult == nullptr) return FALSE;
  const CString key = TradeString(nKeyId);
  HolmStoredResult entry;
  // The existing entry is read first so that an empty account does not erase the stored one.
  // Request and answer are overwritten in any case.
  CHolmResultStore::Get(owner, key, &entry);
  if (!account.IsEmpty()) entry.strAccount = account;
  entry.strRequest = pResult->GetRequestName();
  entry.strAnswer = pResult->GetXml();
  CHolmResultStore::Put(owner, key, entry);
  return TRUE;
}

// Rebuilds the stored answer as a result object, or returns null if nothing is stored. The caller
// must release what it gets.
ITSResult* CViewBrevFutOptPanApply::TakeSnapshot(UINT nKeyId, CString* pAccount) const {
  const HWND owner = CHolmResultStore::OwnerOf(this);
  HolmStoredResult entry;
  if (owner == nullptr || !CHolmResultStore::Get(owner, TradeString(nKeyId), &entry)) return nullptr;
  if (pAccount != nullptr) *pAccount = entry.strAccount;
  return YorvPCreateResult(entry.strRequest, entry.strAnswer);
}

BOOL CViewBrevFutOptPanApply::OnResultHandled(ITSResult* pResult) {
  // Kept with the account the answer is of: the combo may have moved on while it came.
  return SaveSnapshot(m_nMode == 0 ? kStrKeyAmounts : kStrKeyApplications, pResult, m_strRequestAccount);
}

BOOL CViewBrevFutOptPanApply::SaveBankAccountSnapshot(ITSResult* pResult) {
  const TradeAccount* selected = GetSelectedAccount();
  return SaveSnapshot(kStrKeyBankAccounts, pResult, selected != nullptr ? selected->strId : CString());
}

BOOL CViewBrevFutOptPanApply::RestoreBankAccounts() {
  CString account;
  ITSResult* result = TakeSnapshot(kStrKeyBankAccounts, &account);
  if (result == nullptr) return FALSE;
  // Another account's bank accounts are no choices of this one.
  const TradeAccount* selected = GetSelectedAccount();
  CPtrArray records;
  // The checks run left to right, so another account's snapshot is rejected before it can reach
  // the map.
  const BOOL ok = selected != nullptr && selected->strId == account && YorvPResult_TFXWithdrawBankAccount(result, &records) &&
                  BuildBrevBankAccountMap(RowsOf(records), &m_bankAccounts);
  result->Release();
  return ok;
}

// Replays the stored answers through the normal handling, amounts first, as if they had just
// arrived. A key without a snapshot is skipped; an account that can no longer be selected ends the
// restore.
BOOL CViewBrevFutOptPanApply::RestoreResultSnapshots() {
  if (CHolmResultStore::OwnerOf(this) == nullptr) return FALSE;
  for (int mode = 0; mode < 2; ++mode) {
    CString account;
    ITSResult* result = TakeSnapshot(mode == 0 ? kStrKeyAmounts : kStrKeyApplications, &account);
    if (result == nullptr) continue;
    if (!SelectAccount(account, FALSE)) {
      result->Release();
      return FALSE;
    }
    // Account and mode are set before the answer is handled. FillAmounts and AddRows drop rows
    // when this id differs from the selected account, and ParseResult chooses the grid by the
    // mode. When both were restored the mode is left at 1, so the next request starts with the
    // amounts.
    m_strRequestAccount = account;
    m_nMode = mode;
    if (mode == 1) SetUserQuery(FALSE);
    HandleResult(result);
    result->Release();
  }
  return TRUE;
}

// The end code comes back from either way of running the dialog, and callers compare it with IDOK.
INT_PTR CViewBrevFutOptPanApply::RunConfirmDialog(CBrevWithdrawConfirmDlg& dialog) {
  return dialog.GetMode() == CBrevWithdrawConfirmDlg::kModeApplyAll ? dialog.DoModal() : goxDoModal(&dialog, FALSE, TRUE, FALSE);
}

void CViewBrevFutOptPanApply::CancelApplication(int nRow) {
  CXTPReportRecords* records = m_pGrid->GetRecords();
  auto* rec = nRow >= 0 && nRow < records->GetCount() ? dynamic_cast<CBrevFutOptFXPanApplyWithdrawRec*>(records->GetAt(nRow)) : nullptr;
  if (rec == nullptr || !rec->GetApplication().bCancellable) return;
  // A copy, not a reference: the dialog runs its own message loop, and an answer handled meanwhile
  // may clear the grid and free the record.
  const BrevWithdrawApplication a = rec->GetApplication();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  YorvP_ACCOUNT_INFO account{};
  const BOOL haveAccount = ts != nullptr && BuildAccountInfo(ts, &account) > 0;
  if (haveAccount) {
    // The dialog lives inside this block, so its destructor has released its reference and wiped
    // its password before the view does the same with its own below.
    CBrevWithdrawConfirmDlg dialog(CBrevWithdrawConfirmDlg::kModeCancel, ts, account, a.strServiceId, this);
    dialog.SetTarget(a.strBankCode, a.strBankAccount, a.strCurrency.IsEmpty() ? CString("TWD") : a.strCurrency, a.dAmount,
                     a.strNumber);
    // What was cancelled is withdrawable again and its row changes: asked again once this
    // click has been handled.
    if (RunConfirmDialog(dialog) == IDOK) PostMessage(WM_TRADE_REQUERY, 0, 0);
  }
  std::memset(account.Password, 0, sizeof account.Password);
  if (ts != nullptr) ts->Release();
}

void CViewBrevFutOptPanApply::ApplyRow(int nRow) {
  CXTPReportRecords* records = m_pAmounts->GetRecords();
  auto* rec = nRow >= 0 && nRow < records->GetCount() ? dynamic_cast<CBrevFutOptTFXPanApplyAmountRec*>(records->GetAt(nRow)) : nullptr;
  if (rec == nullptr) return;
  // The cell is read first and the item copied after, so the copy holds the amount now in the
  // grid. It also stays valid if the grid is refilled while the dialog is open.
  rec->TakeAmount();
  const BrevWithdrawItem item = rec->GetWithdrawItem();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  YorvP_ACCOUNT_INFO account{};
  const BOOL haveAccount = ts != nullptr && BuildAccountInfo(ts, &account) > 0;
  if (haveAccount) {
    CBrevWithdrawConfirmDlg dialog(CBrevWithdrawConfirmDlg::kModeApply, ts, account, item.strServiceId, this);
    dialog.SetTarget(item.strBankCode, item.strBankAccount, item.strCurrency.IsEmpty() ? CString("TWD") : item.strCurrency,
                     item.dAmount, CString());
    RunConfirmDialog(dialog);
    // Applied for or not, the amounts and applications are read again.
    PostMessage(WM_TRADE_REQUERY, 0, 0);
  }
  std::memset(account.Password, 0, sizeof account.Password);
  if (ts != nullptr) ts->Release();
}

void CViewBrevFutOptPanApply::ApplyAll() {
  CXTPReportRecords* records = m_pAmounts->GetRecords();
  if (records->GetCount() == 0) return;
  CDealMgr* deal = DealMgr();
  const CString service = deal != nullptr ? deal->GetActServiceTSID() : CString();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(service) : nullptr;
  YorvP_ACCOUNT_INFO account{};
  const BOOL haveAccount = ts != nullptr && BuildAccountInfo(ts, &account) > 0;
  if (haveAccount) {
    CBrevWithdrawConfirmDlg dialog(CBrevWithdrawConfirmDlg::kModeApplyAll, ts, account, service, this);
    // In the grid's order: every row with a bank account and an amount above 0.
    CXTPReportRows* shown = m_pAmounts->GetRows();
    for (int i = 0; i < shown->GetCount(); ++i) {
      // A row on screen need not have a record of this type. The cast of a null or different
      // record gives null, and the row is skipped.
      auto* rec = shown->GetAt(i) != nullptr ? dynamic_cast<CBrevFutOptTFXPanApplyAmountRec*>(shown->GetAt(i)->GetRecord()) : nullptr;
      if (rec == nullptr) continue;
      rec->TakeAmount();
      const BrevWithdrawItem& item = rec->GetWithdrawItem();
      if (!item.strBankCode.IsEmpty() && item.dAmount > 0) dialog.AddItem(item);
    }
    if (RunConfirmDialog(dialog) == IDOK) PostMessage(WM_TRADE_REQUERY, 0, 0);
  }
  std::memset(account.Password, 0, sizeof account.Password);
  if (ts != nullptr) ts->Release();
}

// Handles value changes and button clicks in both grids. Notices from the amounts grid end here
// whatever their code; of the lower grid's, only button clicks do, and the rest go to the base
// class.
BOOL CViewBrevFutOptPanApply::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kAmountsGridId) {
    auto* rec = nm->pRow != nullptr ? dynamic_cast<CBrevFutOptTFXPanApplyAmountRec*>(nm->pRow->GetRecord()) : nullptr;
    if (rec != nullptr && nm->hdr.code == (UINT)XTP_NM_REPORT_VALUECHANGED && nm->pColumn != nullptr) {
      // The item index stays with the column when the user drags it elsewhere, unlike its position
      // on screen.
      const int item = nm->pColumn->GetItemIndex();
      if (item == 3) {
        // The combo's value is the index of the choice. Passing it on updates the item, so a later
        // application uses the newly chosen account.
        if (auto* cell = dynamic_cast<CLombRecItemCombo*>(rec->GetItem(3))) rec->ChooseBankAccount(static_cast<int>(cell->GetValue()));
      } else if (item == 2) {
        rec->TakeAmount();
      }
    } else if (rec != nullptr && nm->hdr.code == kNotifyCellButton && nm->pt.x == static_cast<LONG>(kApplyCommand)) {
      ApplyRow(nm->pRow->GetIndex());
    }
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton) {
    const bool cancel = nm->pRow != nullptr && nm->pt.x == static_cast<LONG>(kCancelCommand);
    // CancelApplication looks the record up in the record list, so it gets the record's own index.
    // The row's position on screen differs from it once the grid is sorted. -1 stands for a row
    // without a record and is turned away there.
    if (cancel) CancelApplication(nm->pRow->GetRecord() != nullptr ? nm->pRow->GetRecord()->GetIndex() : -1);
    if (pResult != nullptr) *pResult = cancel ? 1 : 0;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}
