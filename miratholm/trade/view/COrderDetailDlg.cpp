#include "miratholm/trade/view/COrderDetailDlg.h"

#include <algorithm>
#include <ctime>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr UINT_PTR kTimeoutTimer = 1;

void RegisterDetailTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 330, 200, TradeString(kStrDetailTitle).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(COrderDetailDlg::kHeader, "", 7, 7, 316, 22)
      .Control("SysListView32", COrderDetailDlg::kList, "",
               WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 32, 316, 140)
      .PushButton(COrderDetailDlg::kQuery, TradeString(kStrQuery).GetString(), 219, 179, 50, 14)
      .PushButton(COrderDetailDlg::kClose, TradeString(kStrDetailClose).GetString(), 273, 179, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kOrderDetailDialog), t);
}

CString TimeText(std::time_t t, const char* format) {
  if (t == 0) return CString();
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

CString LotsText(int shares, int unit) {
  CString text;
  text.Format("%d", shares / std::max(1, unit));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(COrderDetailDlg, CDialog)
ON_BN_CLICKED(kQuery, OnQuery)
ON_BN_CLICKED(kClose, OnClose2)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_TRADE_REQUEST_DONE, OnRequestDone)
ON_MESSAGE(WM_TRADE_REQUEST_RESULT, OnRequestResult)
END_MESSAGE_MAP()

COrderDetailDlg::COrderDetailDlg(COrder* pOrder, CWnd* pParent)
    : CDialog(kOrderDetailDialog, pParent), m_pOrder(pOrder) {
  RegisterDetailTemplate();
}

COrderDetailDlg::~COrderDetailDlg() {
  if (m_pPending != nullptr) {
    m_pPending->Cancel();
    m_pPending->Release();
  }
}

BOOL COrderDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pOrder) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_list.SubclassDlgItem(kList, this);
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  const int widths[6] = {120, 80, 80, 60, 60, 60};
  for (int c = 0; c < 6; ++c)
    m_list.InsertColumn(c, TradeString(kStrDetailColFirst + c), c < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT, widths[c]);
  const COrder& o = *m_pOrder;
  const int unit = std::max(1, o.GetVolUnit());
  m_strHeader[0].Format("%s  %s %s  %s:%s", GetSideText(o.BS).GetString(), TimeText(o.OrderTime, "%Y/%m/%d").GetString(),
                        (o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI).GetString(), TradeString(kStrDetailOrderNo).GetString(),
                        o.OrderNo.GetString());
  m_strHeader[1].Format("%s %s %s  %d%s %s", GetTradeTypeText(o.TT).GetString(), FormatOTString(o.OT).GetString(),
                        o.FormatSymbolString(1).GetString(), o.Vol / unit, OrderEntryString(o.TT == 1 ? kStrShareUnit : kStrLots).GetString(),
                        o.Price != 0 ? FormatOrderPrice(o.Price).GetString() : GetPriceTypeText(&o).GetString());
  SetDlgItemText(kHeader, m_strHeader[0] + "\n" + m_strHeader[1]);
  StartQuery();
  return TRUE;
}

void COrderDetailDlg::SetQuerying(BOOL bQuerying) {
  SetDlgItemText(kClose, TradeString(bQuerying ? kStrStop : kStrDetailClose));
  if (CWnd* query = GetDlgItem(kQuery)) query->EnableWindow(!bQuerying);
}

BOOL COrderDetailDlg::StartQuery() {
  StopQuery();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr && m_pOrder ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return FALSE;
  ITSParam* param = YorvPCreateTSParam();
  param->AddText("0");  // every order of the day: the order may no longer be working
  ITSRequest* request = nullptr;
  YorvP_ACCOUNT_INFO account{};
  BOOL ok = YorvPRequest_QueryAll(ts, &request, param) && request != nullptr &&
            deal->BuildRequestAccInfo(ts, &account, m_pOrder->AccDeal, m_pOrder->AccKey, '5') &&
            request->AddAccount(&account) >= 0;
  param->Release();
  if (ok) {
    YorvP_NOTIFY notify{GetSafeHwnd(), WM_TRADE_REQUEST_DONE, request};
    ok = request->Start(&notify) >= 0;
  }
  if (ok) {
    m_pPending = request;
    SetTimer(kTimeoutTimer, kRequestTimeoutMs, nullptr);
  } else if (request != nullptr) {
    request->Release();
  }
  ts->Release();
  SetQuerying(ok);
  return ok;
}

void COrderDetailDlg::StopQuery() {
  if (m_pPending == nullptr) return;
  KillTimer(kTimeoutTimer);
  m_pPending->Cancel();
  m_pPending->Release();
  m_pPending = nullptr;
  SetQuerying(FALSE);
}

LRESULT COrderDetailDlg::OnRequestDone(WPARAM, LPARAM lParam) {
  // Only the running request's answer is read; a stopped or replaced one is dropped.
  if (m_pPending == nullptr || reinterpret_cast<ITSRequest*>(lParam) != m_pPending) return 1;
  KillTimer(kTimeoutTimer);
  PostMessage(WM_TRADE_REQUEST_RESULT, 0, lParam);
  return 1;
}

LRESULT COrderDetailDlg::OnRequestResult(WPARAM, LPARAM lParam) {
  if (m_pPending == nullptr || reinterpret_cast<ITSRequest*>(lParam) != m_pPending) return 1;
  ITSRequest* request = m_pPending;
  m_pPending = nullptr;
  ITSResult* result = nullptr;
  if (!request->GetResult(&result) || result == nullptr) {
    CViewTitleBase::ShowViewMessage(this, TradeString(kStrNoData), MB_ICONHAND);
  } else if (result->GetResultCode() != 0) {
    CString text;
    CDealMgr* deal = DealMgr();
    if (deal != nullptr && deal->XferErrorCode(result->GetResultCode(), text))
      CViewTitleBase::ShowViewMessage(this, text, MB_ICONHAND);
    else
      CViewErrMsgBox::Show(this, deal != nullptr ? deal->GetActServiceTSID() : CString(), result->GetCodeMessage(),
                           result->GetCodeText());
  } else if (LoadAnswer(result) < 0) {
    CViewTitleBase::ShowViewMessage(this, TradeString(kStrDetailNoOrder), MB_ICONINFORMATION);
  }
  if (result != nullptr) result->Release();
  request->Release();
  SetQuerying(FALSE);
  return 1;
}

void COrderDetailDlg::ClearRows() {
  if (m_list.GetSafeHwnd() != nullptr) m_list.DeleteAllItems();
}

int COrderDetailDlg::LoadAnswer(ITSResult* pResult) {
  CPtrArray records;
  if (pResult == nullptr || !m_pOrder || !YorvPResult_QueryAll(pResult, &records)) return -1;
  const YorvP_RECORD* mine = nullptr;
  for (INT_PTR i = 0; i < records.GetSize() && mine == nullptr; ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    COrder probe;
    if (rec != nullptr && probe.ImportQueryResData(rec) &&
        (m_pOrder->OrderNo.IsEmpty() ? probe.OID == m_pOrder->OID : probe.OrderNo == m_pOrder->OrderNo))
      mine = rec;
  }
  if (mine == nullptr) return -1;
  ClearRows();
  const int unit = std::max(1, m_pOrder->GetVolUnit());
  int remaining = m_pOrder->Vol;
  for (int index = 0;; ++index) {
    COrder event = *m_pOrder;
    event.CancelVol = event.MatchVol = event.EventKind = 0;
    event.Price = 0;
    if (!event.ImportQueryDetailData(mine, index)) break;
    // What each event takes off the open quantity: its own cut, and a fill its shares (the other
    // events name the order's fills so far, which the fill rows have counted already).
    remaining -= event.CancelVol + (event.EventKind == 1 ? event.MatchVol : 0);
    remaining = std::max(0, remaining);
    const int item = m_list.InsertItem(m_list.GetItemCount(), TimeText(event.OrderTime, "%H:%M:%S"));
    if (item < 0) break;
    const int kind = event.EventKind;
    m_list.SetItemText(item, 1, kind >= 0 && kind <= 5 ? TradeString(kStrEventFirst + kind) : CString());
    m_list.SetItemText(item, 2, event.Price != 0 ? FormatOrderPrice(event.Price) : CString());
    m_list.SetItemText(item, 3, event.CancelVol != 0 ? LotsText(event.CancelVol, unit) : CString());
    m_list.SetItemText(item, 4, kind == 1 ? LotsText(event.MatchVol, unit) : CString());
    m_list.SetItemText(item, 5, LotsText(remaining, unit));
  }
  return m_list.GetItemCount();
}

void COrderDetailDlg::OnQuery() {
  if (!IsQuerying()) StartQuery();
}

void COrderDetailDlg::OnClose2() {
  if (IsQuerying()) StopQuery();
  else EndDialog(IDCANCEL);
}

void COrderDetailDlg::OnCancel() {
  // Escape stops a running query first, as the close button does.
  OnClose2();
}

void COrderDetailDlg::OnTimer(UINT_PTR nIDEvent) {
  // The time-out ends the query silently.
  if (nIDEvent == kTimeoutTimer) StopQuery();
  else CDialog::OnTimer(nIDEvent);
}

void COrderDetailDlg::OnDestroy() {
  StopQuery();
  CDialog::OnDestroy();
}
