/*
 * Lets the user send a new average cost price for one lot, or withdraw it, through the active
 * trade service. The dialog's template is built in code and registered by the constructor;
 * OnInitDialog then attaches the controls and fills a small grid from the lot. The lot and the
 * accounts must be set beforehand, since nothing is sent without them. Both buttons go through
 * SendAvgCost, and its result decides whether the dialog ends with OK or Cancel. The price box
 * undoes any typed character that leaves text which is not a number.
 */
#include "miratholm/trade/view/CAvgCostDlg.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/UnGainsRecords.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/user/dialogtemplate.h"

BEGIN_MESSAGE_MAP(CFloatEdit, CEdit)
ON_WM_CHAR()
ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
END_MESSAGE_MAP()

bool CFloatEdit::IsAcceptedText(const CString& text) {
  // Empty text has to pass, or the user could not clear the box.
  if (text.IsEmpty()) return true;
  errno = 0;
  char* end = nullptr;
  std::strtod(text.GetString(), &end);
  // The whole text must be used up: "12.5" passes, while "12a" stops at the a and "-" converts
  // nothing.
  return end != nullptr && *end == '\0' && end != text.GetString();
}

void CFloatEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Text and selection are saved before the base class inserts the character, because OnUpdate
  // runs during that call and needs the state to go back to.
  GetWindowText(m_strBefore);
  m_dwSelBefore = static_cast<DWORD>(SendMessage(EM_GETSEL, 0, 0));
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CFloatEdit::OnUpdate() {
  CString text;
  GetWindowText(text);
  if (IsAcceptedText(text)) return;
  SetWindowText(m_strBefore);
  // Setting the text loses the caret position, so the saved selection, packed as start and end in
  // one value, is put back.
  SendMessage(EM_SETSEL, LOWORD(m_dwSelBefore), HIWORD(m_dwSelBefore));
  SendMessage(EM_SCROLLCARET, 0, 0);
}

namespace {

void RegisterAvgCostTemplate() {
  static bool registered = false;
  // The constructor runs for each dialog, but the template needs registering only once per
  // process.
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 220, 90, TradeString(61279).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(CAvgCostDlg::kInfo, "", 7, 7, 206, 45)
      .Control("Edit", CAvgCostDlg::kPrice, "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 111, 38, 100, 13)
      .PushButton(CAvgCostDlg::kSend, TradeString(61279).GetString(), 109, 70, 50, 14)
      .PushButton(CAvgCostDlg::kWithdraw, TradeString(64493).GetString(), 163, 70, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kAvgCostDialog), t);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAvgCostDlg, CDialog)
ON_BN_CLICKED(kSend, OnSend)
ON_BN_CLICKED(kWithdraw, OnWithdraw)
END_MESSAGE_MAP()

CAvgCostDlg::CAvgCostDlg(CWnd* pParent) : CDialog(kAvgCostDialog, pParent) { RegisterAvgCostTemplate(); }

CAvgCostDlg::~CAvgCostDlg() {
  for (YorvP_ACCOUNT_INFO& a : m_accounts) std::memset(a.Password, 0, sizeof a.Password);
}

BOOL CAvgCostDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_price.SubclassDlgItem(kPrice, this);
  m_info.SubclassDlgItem(kInfo, this);
  FillGrid();
  // The box lies over the grid's last value cell, where the new price goes.
  m_price.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

void CAvgCostDlg::FillGrid() {
  if (m_pLot == nullptr) return;
  m_info.SetGridSize(3, 2);
  m_info.m_nLineStyle = 0;
  m_info.SetGridString(TradeString(61288), 0, 0);
  m_info.SetGridString(TradeString(61289), 0, 1);
  m_info.SetGridString(TradeString(61290), 0, 2);
  m_info.SetGridString(COrderUtil::FormatSymbolString(m_pLot->strStockId, m_pLot->strStockName, 1), 1, 0);
  CString price;
  price.Format("%.2f", m_pLot->dPrice);
  m_info.SetGridString(price, 1, 1);
  m_info.SetGridString("", 1, 2);
  m_info.m_nTextIndent = 8;
  if (m_info.GetSafeHwnd() != nullptr) m_info.Invalidate();
}

void CAvgCostDlg::OnButton(UINT nId) {
  if (SendAvgCost(nId)) OnOK();
  else OnCancel();
}

BOOL CAvgCostDlg::SendAvgCost(UINT nButton) {
  CDealMgr* deal = DealMgr();
  // From here on the service object is held and must be released on each way out.
  ITSObject* ts = deal != nullptr && m_pLot != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return FALSE;
  CString price;
  if (nButton == kSend) {
    if (m_price.GetSafeHwnd() != nullptr) m_price.GetWindowText(price);
    if (price.IsEmpty()) {
      CString text;
      text.Format(TradeString(61291), 0.0, 999999.99);
      CViewTitleBase::ShowViewMessage(this, text, 0);
      ts->Release();
      return FALSE;
    }
  } else {
    // Withdrawing uses the same request as a new price, with -1 in the price field.
    price = "-1";
  }
  ITSParam* param = YorvPCreateTSParam();
  // The values are added by position, so their order is part of the request: stock, price, order
  // number, trade date.
  param->AddText(m_pLot->strStockId);
  param->AddText(price);
  param->AddText(m_pLot->strOrderNo);
  param->AddText(m_pLot->strTradeDate);
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  BOOL ok = YorvPRequest_MIXQueryData(ts, &request, "eIavg", param) && request != nullptr;
  // Adding stops at the first account refused, and the request is then not sent; the same holds
  // for an empty account list.
  for (size_t i = 0; ok && i < m_accounts.size(); ++i) ok = request->AddAccount(&m_accounts[i]) >= 0;
  ok = ok && !m_accounts.empty();
  BOOL accepted = FALSE;
  if (ok) {
    deal->HandleRequest(request, &result);
    // No result at all and a result with a nonzero code get different messages; only code 0 counts
    // as accepted.
    if (result == nullptr) CViewTitleBase::ShowViewMessage(this, TradeString(60080), 0);
    else if (result->GetResultCode() == 0) accepted = TRUE;
    else CViewTitleBase::ShowViewMessage(this, TradeString(60551), 0);
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  param->Release();
  ts->Release();
  return accepted;
}
