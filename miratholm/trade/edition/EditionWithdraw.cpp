#include "miratholm/trade/edition/EditionWithdraw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/edition/EditionSubscription.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNCREATE(CViewBrevFutOptPanApply, CViewStockQuery)

namespace {

enum : UINT {
  kStrTitle = 62298,
  kStrColCurrency = 62299,
  kStrColWithdrawable = 62300,
  kStrColBankAccount = 62301,
  kStrColAmount = 62302,
  kStrApply = 62303,
  kStrApplyAll = 62304,
  kStrColTime = 62305,
  kStrColStatus = 62306,
  kStrConfirm = 62307,  // amount, currency, bank account
  kStrFailures = 62308,
  kStrNoAmount = 62309,
  kStrColButtons = 61001,
  kStrColAccount = 61020,
  // The applications grid's own captions.
  kStrColAppAccount = 59143,
  kStrColAppDate = 59145,
  kStrColAppClock = 59146,
  kStrColAppDetail = 59147,
  kStrColAppDetail2 = 59148,
  kStrColAppAmount = 59149,
  kStrColAppStatus = 59150,
  kStrColAppCurrency = 59151,
  kStrColAppBank = 59157,
  kStrColAppTime = 59158,
  kStrCancelButton = 37472,
  kStrConfirmCancel = 37470,  // amount, currency, bank account
  kStrNotCancelled = 37471,
};

constexpr UINT kAmountsListId = 1206;
constexpr UINT kAmountEditId = 1122;
constexpr UINT kApplyId = 745;
constexpr UINT kApplyAllId = 744;
constexpr UINT kCancelCommand = 6906;
constexpr int kCancelImage = 6;

// Fields of the bank-account answer: 0 bank code, 1 account, 2 currency, 5 withdrawable, 6 type.
// Of an application: 4 number, 6 amount, 7 currency, 10 status, 18 date, 19 time, 20 state text.


// "YYYY/MM/DD HH:MM:SS" of the application's date and time; the time may carry its own date
// ("YYYYMMDD HHMMSS").
CString WhenText(const CString& date, const CString& time) {
  CString d = date, t = time;
  const int space = t.Find(' ');
  if (space > 0) {
    d = t.Left(space);
    t = t.Mid(space + 1);
  }
  if (d.GetLength() != 8 || t.GetLength() < 6) return (d + " " + t).Trim();
  CString text;
  text.Format("%s/%s/%s %s:%s:%s", d.Left(4).GetString(), d.Mid(4, 2).GetString(), d.Mid(6, 2).GetString(),
              t.Left(2).GetString(), t.Mid(2, 2).GetString(), t.Mid(4, 2).GetString());
  return text;
}

// Of an application: 0 account, 4 number, 6 amount, 7 currency, 8 bank code, 9 bank account,
// 10 status, 13 cancellable ("1"), 17 date, 18 time, 19 state text.
constexpr int kFieldNumber = 4, kFieldAmount = 6, kFieldCurrency = 7, kFieldBankCode = 8, kFieldBankAccount = 9,
              kFieldCancellable = 13;

bool IsCancellable(const YorvP_RECORD& r) { return r.Field(kFieldCancellable) == "1"; }

// The bank account an application names, or the currency's registered one.
CString ApplicationBank(const YorvP_RECORD& r, const CString& registered) {
  if (r.Field(kFieldBankAccount).IsEmpty()) return registered;
  if (r.Field(kFieldBankCode).IsEmpty()) return r.Field(kFieldBankAccount);
  return r.Field(kFieldBankCode) + "-" + r.Field(kFieldBankAccount);
}

class CWithdrawRec : public CStockTradeRec {
 public:
  // bankAccount: the account the application names, or the currency's registered one; nIndex:
  // the answer record, kept in the button cell's data.
  CWithdrawRec(const YorvP_RECORD& r, const CString& bankAccount, size_t nIndex) {
    const CString when = WhenText(r.Field(17), r.Field(18));
    const bool full = when.GetLength() == 19;
    CXTPReportRecordItem* buttons = nullptr;
    if (IsCancellable(r)) {
      auto* list = new CPtrArray;
      list->Add(MakeCellButton(kCancelCommand, TradeString(kStrCancelButton), kCancelImage));
      buttons = new CLombButtonsItem(list);
    } else {
      buttons = new CXTPReportRecordItemText("");
    }
    buttons->SetItemData(nIndex);
    AddItem(buttons);                                                             // 0
    AddItem(new CXTPReportRecordItemText(r.Field(0)));                            // 1
    AddItem(new CXTPReportRecordItemText(ApplicationBank(r, bankAccount)));       // 2
    AddItem(new CXTPReportRecordItemText(full ? when.Left(16) : when));          // 3
    AddItem(new CXTPReportRecordItemText(full ? when.Left(10) : CString()));     // 4
    AddItem(new CXTPReportRecordItemText(full ? when.Mid(11) : CString()));      // 5
    AddItem(new CXTPReportRecordItemText(""));                                    // 6
    AddItem(new CXTPReportRecordItemText(""));                                    // 7
    auto* amount = new CReportRecordItemNumber(std::atof(r.Field(6).GetString()), -1, "", "", 0);
    CString text;
    text.Format("%.0f", std::atof(r.Field(6).GetString()));
    amount->SetCaption(COrderUtil::ConvertNumber(text, -1));
    AddItem(amount);                                                              // 8
    AddItem(new CXTPReportRecordItemText(BrevWithdrawStatusText(std::atoi(r.Field(10).GetString()), r.Field(19))));  // 9
    AddItem(new CXTPReportRecordItemText(BrevCurrencyName(r.Field(7))));          // 10
  }
};

CString AmountText(double v, int decimals) {
  CString text;
  text.Format("%.*f", decimals, v);
  return text;
}

}  // namespace

CString WithdrawSignText(const BrevWithdrawItem& item) {
  return "WITHDRAW|" + item.strCurrency + "|" + AmountText(item.dAmount, 2) + "|" + item.strBankCode + "-" + item.strBankAccount;
}

CString WithdrawCancelSignText(const YorvP_RECORD& application) {
  return "WITHDRAWCANCEL|" + application.Field(kFieldNumber);
}

CString BrevWithdrawStatusText(int code, const CString& text) {
  switch (code) {
    case 0: return TradeString(61337);
    case 10: return TradeString(61338);
    case 30: return TradeString(61339);
    case 90: return text;
    default: return CString();
  }
}

CString BrevCurrencyName(const CString& code) {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  return info != nullptr ? info->GetCurrencyName(code) : code;
}

CString BrevWithdrawAmountInput(const CString& text, const CString& currency) {
  const int decimals = currency == "TWD" ? 0 : currency == "USD" ? -1 : 2;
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

BrevApplyAllResult ApplyForAll(const std::vector<BrevWithdrawItem>& items,
                               const std::function<CString(const BrevWithdrawItem&)>& send) {
  BrevApplyAllResult result;
  for (const BrevWithdrawItem& item : items) {
    if (item.strBankAccount.IsEmpty() || !(item.dAmount > 0)) continue;
    ++result.nSent;
    const CString reason = send(item);
    if (!reason.IsEmpty()) result.failures.push_back(BrevCurrencyName(item.strCurrency) + " - " + reason);
  }
  return result;
}

BEGIN_MESSAGE_MAP(CViewBrevFutOptPanApply, CViewStockQuery)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(kApplyId, OnApply)
ON_BN_CLICKED(kApplyAllId, OnApplyAll)
ON_EN_CHANGE(kAmountEditId, OnAmountChange)
ON_NOTIFY(LVN_ITEMCHANGED, kAmountsListId, OnItemChanged)
END_MESSAGE_MAP()

CViewBrevFutOptPanApply::CViewBrevFutOptPanApply() {
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrTitle));
}

int CViewBrevFutOptPanApply::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  int x = 462;
  if (!m_amountEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(x, 3, x + 90, 27), this,
                           kAmountEditId))
    return -1;
  m_amountEdit.SetFont(font, FALSE);
  x += 94;
  if (!m_apply.Create(TradeString(kStrApply), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(x, 3, x + 52, 27), this,
                      kApplyId))
    return -1;
  m_apply.SetFont(font, FALSE);
  x += 56;
  if (!m_applyAll.Create(TradeString(kStrApplyAll), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(x, 3, x + 72, 27),
                         this, kApplyAllId))
    return -1;
  m_applyAll.SetFont(font, FALSE);
  x += 76;
  for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(x - 462, 0);
    w->MoveWindow(rc);
  }
  if (!m_amounts.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, CRect(0, 0, 0, 0), this,
                        kAmountsListId))
    return -1;
  m_amounts.SetExtendedStyle(0x421);
  m_amounts.SetFont(font, FALSE);
  const UINT captions[4] = {kStrColCurrency, kStrColWithdrawable, kStrColBankAccount, kStrColAmount};
  for (int i = 0; i < 4; ++i) m_amounts.InsertColumn(i, TradeString(captions[i]), i == 0 ? LVCFMT_CENTER : LVCFMT_RIGHT, 150);
  return 0;
}

void CViewBrevFutOptPanApply::OnSize(UINT nType, int cx, int cy) {
  CViewStockQuery::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutAll();
}

void CViewBrevFutOptPanApply::LayoutAll() {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_amounts.GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  rc.top = GetTitleHeight();
  rc.bottom -= GetFooterWndHeight();
  if (rc.Height() <= 0) return;
  // The amounts take the upper third, the applications the rest.
  const int h = rc.Height() / 3;
  m_amounts.MoveWindow(rc.left, rc.top, rc.Width(), h);
  m_pGrid->MoveWindow(rc.left, rc.top + h, rc.Width(), rc.Height() - h);
}

void CViewBrevFutOptPanApply::BuildColumns() {
  const int c = DT_CENTER | DT_VCENTER, r = DT_RIGHT | DT_VCENTER;
  // The account, the date and the time of day apart and the details are kept, not shown.
  const ReportColumnDef rows[] = {
      {RUNTIME_CLASS(CLombReportCol), 0, kStrColButtons, 38, -1, false, c, false, true, false},
      {RUNTIME_CLASS(CLombReportCol), 1, kStrColAppAccount, 130, -1, false, c, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 2, kStrColAppBank, 130, -1, false, c, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 3, kStrColAppTime, 76, -1, false, r, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 4, kStrColAppDate, 76, -1, false, r, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 5, kStrColAppClock, 76, -1, false, r, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 6, kStrColAppDetail, 76, -1, false, c, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 7, kStrColAppDetail2, 76, -1, false, c, false, false, true},
      {RUNTIME_CLASS(CLombReportCol), 8, kStrColAppAmount, 76, -1, false, r, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 9, kStrColAppStatus, 76, -1, false, c, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 10, kStrColAppCurrency, 76, -1, false, c, false, true, true},
  };
  BuildReportColumns(m_pGrid, rows, 11);
}

BOOL CViewBrevFutOptPanApply::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_TFXQueryWithdraw(pObject, ppRequest, nullptr);
}

BOOL CViewBrevFutOptPanApply::MakeRequest() {
  const TradeAccount* account = GetSelectedAccount();
  m_strRequestAccount = account != nullptr ? account->strId : CString();
  return CViewStockQuery::MakeRequest();
}

int CViewBrevFutOptPanApply::AddRows(ITSResult* pResult) {
  if (m_items.empty()) LoadAmounts();
  m_applications.clear();
  // An answer for an account the user has since left is not this account's.
  const TradeAccount* selected = GetSelectedAccount();
  if (selected == nullptr || selected->strId != m_strRequestAccount) return 0;
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_TFXQueryWithdraw(pResult, &records)) return 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i))) m_applications.push_back(*rec);
  for (size_t i = 0; i < m_applications.size(); ++i) {
    CString bank;
    for (const BrevWithdrawItem& item : m_items)
      if (item.strCurrency == m_applications[i].Field(kFieldCurrency)) bank = item.strBankCode + "-" + item.strBankAccount;
    m_pGrid->AddRecord(new CWithdrawRec(m_applications[i], bank, i));
  }
  return static_cast<int>(m_applications.size());
}

int CViewBrevFutOptPanApply::UpdateDisplay() {
  const int rows = CViewStockQuery::UpdateDisplay();
  // The amounts follow the applications: what was applied for is no longer withdrawable.
  LoadAmounts();
  LayoutAll();
  return rows;
}

BOOL CViewBrevFutOptPanApply::LoadAmounts() {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject() : nullptr;
  YorvP_ACCOUNT_INFO account{};
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  BOOL ok = ts != nullptr && BuildAccountInfo(ts, &account) > 0 && YorvPRequest_TFXWithdrawBankAccount(ts, &request, nullptr) &&
            request->SetAccountInfo(&account) >= 0 && deal->HandleRequest(request, &result) && result != nullptr &&
            result->GetResultCode() == 0;
  CPtrArray records;
  if (ok) ok = YorvPResult_TFXWithdrawBankAccount(result, &records);
  if (ok) {
    std::vector<BrevWithdrawItem> items;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
      if (rec == nullptr || rec->Field(2).IsEmpty()) continue;
      BrevWithdrawItem item;
      item.strBankCode = rec->Field(0);
      item.strBankAccount = rec->Field(1);
      item.strCurrency = rec->Field(2);
      item.dWithdrawable = std::atof(rec->Field(5).GetString());
      // An amount typed for the currency stays.
      for (const BrevWithdrawItem& old : m_items)
        if (old.strCurrency == item.strCurrency) item.dAmount = old.dAmount;
      items.push_back(item);
    }
    m_items = std::move(items);
    FillAmountsList();
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  if (ts != nullptr) ts->Release();
  return ok;
}

void CViewBrevFutOptPanApply::FillAmountsList() {
  if (m_amounts.GetSafeHwnd() == nullptr) return;
  m_bFilling = true;
  const int chosen = std::max(0, ChosenIndex());
  m_amounts.DeleteAllItems();
  for (size_t i = 0; i < m_items.size(); ++i) {
    const BrevWithdrawItem& item = m_items[i];
    const int row = m_amounts.InsertItem(static_cast<int>(i), BrevCurrencyName(item.strCurrency));
    m_amounts.SetItemText(row, 1, COrderUtil::ConvertNumber(AmountText(item.dWithdrawable, 0), -1));
    m_amounts.SetItemText(row, 2, item.strBankCode + "-" + item.strBankAccount);
    m_amounts.SetItemText(row, 3, item.dAmount > 0 ? COrderUtil::ConvertNumber(AmountText(item.dAmount, 0), -1) : CString());
  }
  if (!m_items.empty()) m_amounts.SetItemState(std::min<int>(chosen, static_cast<int>(m_items.size()) - 1), LVIS_SELECTED, LVIS_SELECTED);
  m_bFilling = false;
}

int CViewBrevFutOptPanApply::ChosenIndex() const {
  return m_amounts.GetSafeHwnd() != nullptr ? m_amounts.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CViewBrevFutOptPanApply::SetItemAmount(size_t nIndex, double dAmount) {
  if (nIndex >= m_items.size()) return;
  m_items[nIndex].dAmount = dAmount;
  if (m_amounts.GetSafeHwnd() != nullptr)
    m_amounts.SetItemText(static_cast<int>(nIndex), 3,
                          dAmount > 0 ? COrderUtil::ConvertNumber(AmountText(dAmount, 0), -1) : CString());
}

void CViewBrevFutOptPanApply::OnAmountChange() {
  if (m_bFilling) return;
  CString text;
  m_amountEdit.GetWindowText(text);
  const int chosen = ChosenIndex();
  if (chosen < 0 || static_cast<size_t>(chosen) >= m_items.size()) return;
  // What the currency does not take is dropped as it is typed.
  const CString kept = BrevWithdrawAmountInput(text, m_items[chosen].strCurrency);
  if (kept != text) {
    m_bFilling = true;
    m_amountEdit.SetWindowText(kept);
    m_amountEdit.SetSel(kept.GetLength(), kept.GetLength());
    m_bFilling = false;
  }
  SetItemAmount(static_cast<size_t>(chosen), std::atof(kept.GetString()));
}

void CViewBrevFutOptPanApply::OnItemChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (m_bFilling) return;
  const int chosen = ChosenIndex();
  if (chosen < 0 || static_cast<size_t>(chosen) >= m_items.size()) return;
  m_bFilling = true;
  m_amountEdit.SetWindowText(m_items[chosen].dAmount > 0 ? AmountText(m_items[chosen].dAmount, 0) : CString());
  m_bFilling = false;
}

CString CViewBrevFutOptPanApply::SendApplication(const BrevWithdrawItem& item) {
  CString reason;
  ITSResult* result = nullptr;
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject() : nullptr;
  YorvP_ACCOUNT_INFO account{};
  ITSRequest* request = nullptr;
  ITSParam* param = YorvPCreateTSParam();
  param->AddText(item.strCurrency);
  param->AddText(AmountText(item.dAmount, 2));
  const bool built = ts != nullptr && BuildAccountInfo(ts, &account) > 0 && YorvPRequest_TFXWithdraw(ts, &request, param) &&
                     request != nullptr && request->SetAccountInfo(&account) >= 0;
  // The signature covers what is applied for.
  const CString unsigned_ = built ? BrevSignRequest(ts, request, account, WithdrawSignText(item)) : CString();
  if (!unsigned_.IsEmpty()) {
    reason = unsigned_;
  } else if (!built || !deal->HandleRequest(request, &result) || result == nullptr) {
    reason = result != nullptr ? result->GetCodeMessage() : CString("-");
  } else if (result->GetResultCode() != 0) {
    reason = result->GetCodeMessage();
  } else {
    // The answer's own code: "0" accepted, else its message.
    CPtrArray records;
    const YorvP_RECORD* row = YorvPResult_TFXWithdraw(result, &records) && records.GetSize() > 0
                                  ? static_cast<const YorvP_RECORD*>(records.GetAt(0))
                                  : nullptr;
    if (row != nullptr && row->Field(0) != "0" && !row->Field(0).IsEmpty()) reason = row->Field(1);
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  param->Release();
  if (ts != nullptr) ts->Release();
  return reason;
}

BOOL CViewBrevFutOptPanApply::ApplyChosen() {
  // The buttons stay off while the application is asked for and sent, and come back after
  // every answer, refused or not.
  CButtonDisableGuard guard1(&m_apply), guard2(&m_applyAll);
  const int chosen = ChosenIndex();
  if (chosen < 0 || static_cast<size_t>(chosen) >= m_items.size() || !(m_items[chosen].dAmount > 0)) {
    ShowViewMessage(this, TradeString(kStrNoAmount), MB_ICONEXCLAMATION);
    return FALSE;
  }
  const BrevWithdrawItem item = m_items[chosen];
  CString ask;
  ask.Format(TradeString(kStrConfirm), COrderUtil::ConvertNumber(AmountText(item.dAmount, 0), -1).GetString(),
             item.strCurrency.GetString(), (item.strBankCode + "-" + item.strBankAccount).GetString());
  if (ShowViewMessage(this, ask, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
  const CString reason = SendApplication(item);
  if (!reason.IsEmpty()) {
    CString text;
    text.Format(TradeString(kStrFailures), (BrevCurrencyName(item.strCurrency) + " - " + reason).GetString());
    ShowViewMessage(this, text, MB_ICONEXCLAMATION);
  } else {
    SetItemAmount(static_cast<size_t>(chosen), 0);
  }
  PostMessage(WM_TRADE_REQUERY, 0, 0);
  return reason.IsEmpty();
}

BOOL CViewBrevFutOptPanApply::ApplyAll() {
  CButtonDisableGuard guard1(&m_apply), guard2(&m_applyAll);
  CString list;
  for (const BrevWithdrawItem& item : m_items)
    if (!item.strBankAccount.IsEmpty() && item.dAmount > 0) {
      CString line;
      line.Format(TradeString(kStrConfirm), COrderUtil::ConvertNumber(AmountText(item.dAmount, 0), -1).GetString(),
                  item.strCurrency.GetString(), (item.strBankCode + "-" + item.strBankAccount).GetString());
      list += (list.IsEmpty() ? "" : "\n") + line;
    }
  if (list.IsEmpty()) {
    ShowViewMessage(this, TradeString(kStrNoAmount), MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (ShowViewMessage(this, list, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
  const BrevApplyAllResult result = ApplyForAll(m_items, [this](const BrevWithdrawItem& item) { return SendApplication(item); });
  if (!result.failures.empty()) {
    CString lines;
    for (const CString& f : result.failures) lines += (lines.IsEmpty() ? "" : "\n") + f;
    CString text;
    text.Format(TradeString(kStrFailures), lines.GetString());
    ShowViewMessage(this, text, MB_ICONEXCLAMATION);
  }
  PostMessage(WM_TRADE_REQUERY, 0, 0);
  return result.AllSucceeded();
}

CString CViewBrevFutOptPanApply::SendCancel(const YorvP_RECORD& application) {
  CString reason;
  ITSResult* result = nullptr;
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject() : nullptr;
  YorvP_ACCOUNT_INFO account{};
  ITSRequest* request = nullptr;
  ITSParam* param = YorvPCreateTSParam();
  // The application's number, then what it names: currency, amount and bank account.
  param->AddText(application.Field(kFieldNumber));
  param->AddText(application.Field(kFieldCurrency).IsEmpty() ? CString("TWD") : application.Field(kFieldCurrency));
  param->AddText(application.Field(kFieldAmount));
  param->AddText(application.Field(kFieldBankCode));
  param->AddText(application.Field(kFieldBankAccount));
  bool accepted = false;
  const bool built = ts != nullptr && BuildAccountInfo(ts, &account) > 0 &&
                     YorvPRequest_TFXWithdrawCancel(ts, &request, param) && request != nullptr &&
                     request->SetAccountInfo(&account) >= 0;
  // The signature covers the application cancelled.
  const CString unsigned_ = built ? BrevSignRequest(ts, request, account, WithdrawCancelSignText(application)) : CString();
  if (!unsigned_.IsEmpty()) {
    reason = unsigned_;
  } else if (!built || !deal->HandleRequest(request, &result) || result == nullptr) {
    if (result != nullptr) reason = result->GetCodeMessage();
  } else if (result->GetResultCode() != 0) {
    reason = result->GetCodeMessage();
  } else {
    // The answer's own code: "0" accepted, else its message.
    CPtrArray records;
    const YorvP_RECORD* row = YorvPResult_TFXWithdrawCancel(result, &records) && records.GetSize() > 0
                                  ? static_cast<const YorvP_RECORD*>(records.GetAt(0))
                                  : nullptr;
    accepted = row != nullptr && row->Field(0) == "0";
    if (row != nullptr && !accepted) reason = row->Field(1);
  }
  if (!accepted && reason.IsEmpty()) reason = TradeString(kStrNotCancelled);
  std::memset(account.Password, 0, sizeof account.Password);
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  param->Release();
  if (ts != nullptr) ts->Release();
  return reason;
}

CString CViewBrevFutOptPanApply::CancelApplication(int nRecord, BOOL* pSent) {
  if (pSent != nullptr) *pSent = FALSE;
  if (nRecord < 0 || static_cast<size_t>(nRecord) >= m_applications.size() || !IsCancellable(m_applications[nRecord]))
    return TradeString(kStrNotCancelled);
  const YorvP_RECORD application = m_applications[nRecord];
  CString bank;
  for (const BrevWithdrawItem& item : m_items)
    if (item.strCurrency == application.Field(kFieldCurrency)) bank = item.strBankCode + "-" + item.strBankAccount;
  CString ask;
  ask.Format(TradeString(kStrConfirmCancel),
             COrderUtil::ConvertNumber(AmountText(std::atof(application.Field(kFieldAmount).GetString()), 0), -1).GetString(),
             application.Field(kFieldCurrency).GetString(), ApplicationBank(application, bank).GetString());
  if (ShowViewMessage(this, ask, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return CString();
  const CString reason = SendCancel(application);
  if (!reason.IsEmpty()) {
    ShowViewMessage(this, reason, MB_ICONEXCLAMATION);
    return reason;
  }
  if (pSent != nullptr) *pSent = TRUE;
  // What was cancelled is withdrawable again and its row changes.
  PostMessage(WM_TRADE_REQUERY, 0, 0);
  return CString();
}

BOOL CViewBrevFutOptPanApply::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton) {
    CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nullptr;
    CXTPReportRecordItem* buttons = rec != nullptr ? rec->GetItem(0) : nullptr;
    const bool cancel = buttons != nullptr && nm->pt.x == static_cast<LONG>(kCancelCommand);
    if (cancel) CancelApplication(static_cast<int>(buttons->GetItemData()));
    if (pResult != nullptr) *pResult = cancel ? 1 : 0;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}
