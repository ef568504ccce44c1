#include "miratholm/trade/view/COrderModifyDlg.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/user/dialogtemplate.h"

namespace {

void RegisterModifyTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 220, 112, TradeString(kStrModifyTitle).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(COrderModifyDlg::kSummary, "", 7, 7, 206, 10)
      .RadioButton(COrderModifyDlg::kPriceRadio, TradeString(kStrModifyPrice).GetString(), 7, 24, 80, 12,
                   WS_GROUP | WS_TABSTOP)
      .EditText(COrderModifyDlg::kPriceEdit, 92, 23, 80, 13, ES_AUTOHSCROLL)
      .RadioButton(COrderModifyDlg::kCutRadio, TradeString(kStrModifyCut).GetString(), 7, 42, 80, 12)
      .EditText(COrderModifyDlg::kCutEdit, 92, 41, 80, 13, ES_AUTOHSCROLL)
      .LText(COrderModifyDlg::kReason, "", 7, 62, 206, 20)
      .DefPushButton(IDOK, TradeString(kStrOK).GetString(), 109, 90, 50, 14)
      .PushButton(IDCANCEL, TradeString(kStrCancel).GetString(), 163, 90, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kOrderModifyDialog), t);
}

// A whole positive number, or -1.
long WholeNumber(const CString& text) {
  CString t = text;
  t.Trim();
  if (t.IsEmpty() || t.GetLength() > 9) return -1;
  for (int i = 0; i < t.GetLength(); ++i)
    if (t[i] < '0' || t[i] > '9') return -1;
  return std::atol(t.GetString());
}

}  // namespace

CString ApplyOrderModify(COrder& order, BOOL bPrice, const CString& strEntry, int nLotShares, CStockMgr2* pQuotes) {
  const int unit = order.TT == 1 ? 1 : std::max(1, nLotShares);
  if (bPrice) {
    CString t = strEntry;
    t.Trim();
    char* end = nullptr;
    const double price = t.IsEmpty() ? 0 : std::strtod(t.GetString(), &end);
    // A two-leg order's price is the difference of its legs' prices: zero or below zero too.
    const bool twoLegs = order.DealType == 3 || order.DealType == 6;
    if (t.IsEmpty() || end == nullptr || *end != '\0' || !std::isfinite(price) || (!twoLegs && !(price > 0)))
      return TradeString(kStrModifyBadPrice);
    if (std::fabs(price - order.Price) < 1e-9) return TradeString(kStrModifySamePrice);
    COrder changed = order;
    changed.Price = price;
    changed.PT = 0;
    changed.Vol = std::max(unit, order.RemainVol - order.RemainVol % unit);
    // A futures or options price keeps to its contract's ladder.
    const bool futures = order.DealType == 1 || order.DealType == 2 || twoLegs;
    if (futures) changed.Vol = std::max(1, order.RemainVol);
    OrderPriceLimits limits;
    if (!futures) ReadStockOrderQuote(pQuotes, changed, &limits);
    const OrderCheck check = futures ? CheckFutOptOrderFields(changed, nullptr) : CheckStockOrderFields(changed, unit, &limits);
    if (check.field == OrderField::Price) return check.reason;
    order.Price = price;
    order.PT = 0;
    order.ChangeKind = ORDER_CHANGE_PRICE;
    return CString();
  }
  const long count = WholeNumber(strEntry);
  const long working = order.RemainVol / unit;
  if (count <= 0 || count > working) {
    CString reason;
    reason.Format(TradeString(kStrModifyBadCut), working);
    return reason;
  }
  order.Vol = static_cast<int>(count * unit);
  order.Price = 0;
  order.ChangeKind = ORDER_CHANGE_VOLUME;
  return CString();
}

BEGIN_MESSAGE_MAP(COrderModifyDlg, CDialog)
ON_BN_CLICKED(COrderModifyDlg::kPriceRadio, OnChoiceClicked)
ON_BN_CLICKED(COrderModifyDlg::kCutRadio, OnChoiceClicked)
END_MESSAGE_MAP()

COrderModifyDlg::COrderModifyDlg(COrder* pOrder, CWnd* pParent, int nOnly)
    : CDialog(kOrderModifyDialog, pParent), m_pOrder(pOrder), m_nOnly(nOnly) {
  RegisterModifyTemplate();
}

BOOL COrderModifyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pOrder == nullptr) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  const int unit = std::max(1, m_pOrder->GetVolUnit());
  CString summary;
  // The credit type and side in the service's wording; the side alone where it has none.
  CString kind = m_pOrder->DealType == 0 ? m_pOrder->FormatOTString(m_nCreditType, TRUE, FALSE) : CString();
  if (kind.IsEmpty()) kind = GetSideText(m_pOrder->BS);
  summary.Format("%s  %s  %s  %s %d", m_pOrder->FormatSymbolString(1).GetString(), kind.GetString(), FormatOrderPrice(m_pOrder->Price).GetString(),
                 TradeString(kStrModifyWorking).GetString(), m_pOrder->RemainVol / unit);
  SetDlgItemText(kSummary, summary);
  SetDlgItemText(kPriceEdit, FormatOrderPrice(m_pOrder->Price));
  CheckRadioButton(kPriceRadio, kCutRadio, m_nOnly == kOnlyCut ? kCutRadio : kPriceRadio);
  // A dialog for one change leaves the other's choice and entry out of reach.
  const int off[2][2] = {{kCutRadio, kCutEdit}, {kPriceRadio, kPriceEdit}};
  if (m_nOnly == kOnlyPrice || m_nOnly == kOnlyCut)
    for (int id : off[m_nOnly == kOnlyPrice ? 0 : 1])
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  EnableChosenEntry();
  return TRUE;
}

void COrderModifyDlg::EnableChosenEntry() {
  const BOOL price = IsDlgButtonChecked(kPriceRadio) == BST_CHECKED;
  CWnd* chosen = GetDlgItem(price ? kPriceEdit : kCutEdit);
  if (CWnd* other = GetDlgItem(price ? kCutEdit : kPriceEdit)) other->EnableWindow(FALSE);
  if (chosen == nullptr) return;
  chosen->EnableWindow(TRUE);
}

void COrderModifyDlg::OnChoiceClicked() {
  EnableChosenEntry();
  // A click on a choice leads straight into its entry.
  if (CWnd* chosen = GetDlgItem(IsDlgButtonChecked(kPriceRadio) == BST_CHECKED ? kPriceEdit : kCutEdit)) chosen->SetFocus();
}

void COrderModifyDlg::OnOK() {
  if (ApplyEntry()) EndDialog(IDOK);
}

BOOL COrderModifyDlg::ApplyEntry() {
  const BOOL price = IsDlgButtonChecked(kPriceRadio) == BST_CHECKED;
  CString entry;
  GetDlgItemText(price ? kPriceEdit : kCutEdit, entry);
  COrder changed = *m_pOrder;
  const CString reason = ApplyOrderModify(changed, price, entry, m_pOrder->GetVolUnit(), StockMgr());
  if (!reason.IsEmpty()) {
    SetDlgItemText(kReason, reason);
    if (CWnd* edit = GetDlgItem(price ? kPriceEdit : kCutEdit)) edit->SetFocus();
    return FALSE;
  }
  *m_pOrder = changed;
  return TRUE;
}

int COrderModifyStock::m_nModifyType = 1;
int COrderModifyFutOpt::m_nModifyType = 1;

void COrderModifyFutOpt::OnOK() {
  if (!ApplyEntry()) return;
  m_nModifyType = m_pOrder->ChangeKind == ORDER_CHANGE_VOLUME ? 1 : 0;
  EndDialog(IDOK);
}
