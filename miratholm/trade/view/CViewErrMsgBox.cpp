/*
 * Shows an error code and its message in a modal box, either from texts handed in or by asking the
 * trade service about an order. In the second case OnInitDialog starts the question and the
 * dialog's message loop keeps running until OnRequestDone or the timeout in OnTimer ends it.
 * m_pPending holds the running request and is the sign that one is out; each path that ends it
 * clears the pointer. The outcome goes into m_strText, and ShowText then fits the box and displays
 * it.
 */
#include "miratholm/trade/view/CViewErrMsgBox.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CTradeViewParser.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CDC.h"
#include "platform/user/dialogtemplate.h"

namespace {

// Both constructors call this, so the template is registered before DoModal looks it up. The
// static flag limits that to the first box, whose title text later boxes share.
void RegisterErrTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 160, 62, TradeString(kStrErrorBoxTitle).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(CViewErrMsgBox::kText, "", 7, 7, 146, 26)
      .DefPushButton(IDOK, TradeString(kStrOK).GetString(), 55, 41, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kErrMsgBoxDialog), t);
}

constexpr UINT_PTR kAnswerTimer = 1;
constexpr LPCSTR kLogSource = "CViewErrMsgBox";

// The answer's fields the box reads, by name.
const ViewFieldDef kErrorFields[] = {
    {0, "OrderNo", 1, 1}, {1, "OID", 1, 1}, {2, "Code", 1, 1}, {3, "CodeMsg", 1, 1}, {4, "", 0, 0}};

}  // namespace

BEGIN_MESSAGE_MAP(CViewErrMsgBox, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_TRADE_REQUEST_DONE, OnRequestDone)
END_MESSAGE_MAP()

CViewErrMsgBox::CViewErrMsgBox(const CString& strTSID, const COrder* pOrder, CWnd* pParent)
    : CDialog(kErrMsgBoxDialog, pParent), m_strTSID(strTSID), m_pOrder(pOrder) {
  // The order is kept by address and read when the dialog opens, so it must live until then.
  RegisterErrTemplate();
}

// Covers a question still pending without a window; StopQuery does nothing if there is none.
CViewErrMsgBox::~CViewErrMsgBox() { StopQuery(); }

CViewErrMsgBox::CViewErrMsgBox(const CString& strTSID, const CString& strMessage, const CString& strCode, CWnd* pParent)
    : CDialog(kErrMsgBoxDialog, pParent), m_strTSID(strTSID), m_strText(FormatText(strCode, strMessage)) {
  RegisterErrTemplate();
}

CString CViewErrMsgBox::FormatText(const CString& strCode, const CString& strMessage) {
  CString text;
  text.Format("%s:%s\r\n%s:%s", TradeString(kStrErrBoxCode).GetString(), strCode.GetString(),
              TradeString(kStrErrBoxMessage).GetString(), strMessage.GetString());
  return text;
}

INT_PTR CViewErrMsgBox::Show(CWnd* pParent, const CString& strTSID, const CString& strMessage, const CString& strCode) {
  CViewErrMsgBox box(strTSID, strMessage, strCode, pParent);
  // With a sink installed, the box serves only to format the text and no dialog opens.
  if (CViewTitleBase::HasMessageSink()) return CViewTitleBase::ShowViewMessage(pParent, box.GetText(), MB_ICONHAND);
  return box.DoModal();
}

INT_PTR CViewErrMsgBox::ShowForOrder(CWnd* pParent, const CString& strTSID, const COrder* pOrder) {
  CViewErrMsgBox box(strTSID, pOrder, pParent);
  // This path ignores the sink, because the answer needs the dialog's window to arrive at.
  return box.DoModal();
}

// The step tells how far the question got: 1 no service object, 2 request not built, 3 account not
// set, 4 not started, unanswered or timed out, 5 an error result code, 6 parameters not made or an
// answer not read.
CString CViewErrMsgBox::FailureText(int nStep) {
  CString text;
  text.Format(TradeString(kStrErrorQueryFailed).GetString(), nStep);
  return text;
}

CString CViewErrMsgBox::AnswerText(const CString& strXml) {
  if (strXml.IsEmpty()) return CString();
  CPtrArray rows;
  CString text;
  // Only the first row counts, and it needs more than three fields because 2 and 3 hold the code
  // and its message.
  if (CTradeViewParser::ParseXml(strXml, kErrorFields, &rows, nullptr) && rows.GetSize() > 0) {
    const auto* row = static_cast<const CStringArray*>(rows.GetAt(0));
    if (row != nullptr && row->GetSize() > 3) text = FormatText(row->GetAt(2), row->GetAt(3));
  }
  // Runs after a failed parse too, so rows collected before the failure are freed.
  CTradeViewParser::FreeRows(&rows);
  return text;
}

BOOL CViewErrMsgBox::OnInitDialog() {
  CDialog::OnInitDialog();
  // The text control is attached first, since ShowText returns without it.
  m_text.SubclassDlgItem(kText, this);
  if (m_pOrder != nullptr) StartQuery();
  // Shows an immediate failure at once; while a question is out the text is still empty, and the
  // answer calls ShowText again.
  ShowText();
  return TRUE;
}

void CViewErrMsgBox::ShowText() {
  if (m_text.GetSafeHwnd() == nullptr) return;
  FitToText();
  m_text.SetWindowText(m_strText);
}

// Logs and sets the text but does not display it; that is left to the ShowText call that follows.
void CViewErrMsgBox::Fail(LPCSTR szPlace, LPCSTR szOutcome, int nStep) {
  CGoxLogMgr::WriteLog(kLogSource, szPlace, szOutcome);
  m_strText = FailureText(nStep);
}

BOOL CViewErrMsgBox::IsFutOptOrder(const COrder& order) {
  const int kind = order.DealType;
  return kind == 1 || kind == 2 || kind == 3 || kind == 6;
}

std::vector<CString> CViewErrMsgBox::StockQueryValues(const COrder& order) {
  // No order number means no question can be put; StartQuery reports the empty list as step 6.
  if (order.OrderNo.IsEmpty()) return {};
  std::tm local{};
  const std::time_t when = order.OrderTime;
  localtime_r(&when, &local);
  // For March 5, 2024 tm_year is 124 and tm_mon is 2, so (2024 x 100 + 2 + 1) x 100 + 5 =
  // 20240305.
  const int date = ((local.tm_year + 1900) * 100 + local.tm_mon + 1) * 100 + local.tm_mday;
  CString named;
  // Order number A0001 of that day gives "1,A0001-20240305".
  named.Format("%d,%s-%d", 1, order.OrderNo.GetString(), date);
  return {order.DealType == 5 ? "1" : "0", (order.Flags & 0x2u) != 0 ? "1" : "0", "0", named, "0"};
}

void CViewErrMsgBox::FutOptQueryInfo(const COrder& order, YorvP_TFX_QUERY_INFO* pInfo) {
  if (pInfo == nullptr) return;
  *pInfo = YorvP_TFX_QUERY_INFO{};
  pInfo->Flags = static_cast<int>(order.Flags & 0x2u);
  pInfo->TradeType = static_cast<int>(COrderUtil::Transform(order.TT));
  pInfo->Refresh = 1;
  // Copying one byte less than the field holds leaves the zeroed last byte as terminator; a longer
  // text is cut.
  std::strncpy(pInfo->Serial, order.OID.GetString(), sizeof pInfo->Serial - 1);
  std::strncpy(pInfo->OrderNo, order.OrderNo.GetString(), sizeof pInfo->OrderNo - 1);
  pInfo->Reserved = 0;
}

BOOL CViewErrMsgBox::StartQuery() {
  // From here on an empty text means that no step has failed yet, which is tested below.
  m_strText.Empty();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) {
    Fail("GetTSObject", "ITSObject", 1);
    return FALSE;
  }
  // Futures and options orders are the futures books' order question; the rest the stock books'
  // list of the day's orders, narrowed to that one order of its day.
  m_bFutOpt = IsFutOptOrder(*m_pOrder);
  BOOL made = FALSE;
  ITSRequest* request = nullptr;
  LPCSTR place = "YorvPRequest_MIXQueryData";
  if (m_bFutOpt) {
    YorvP_TFX_QUERY_INFO info{};
    FutOptQueryInfo(*m_pOrder, &info);
    made = YorvPRequest_TFXQueryOrder(ts, &request, &info);
    place = "YorvPRequest_TFXQueryOrder";
  } else if (ITSParam* param = YorvPCreateTSParam(); param == nullptr) {
    Fail("GetTSObject", "YorvPCreateTSParam", 6);
  } else {
    const std::vector<CString> values = StockQueryValues(*m_pOrder);
    if (values.empty()) {
      Fail("Param4", "FAIL", 6);
    } else {
      // The values go in the order StockQueryValues lists them, so that order must be kept.
      for (const CString& v : values) param->AddText(v);
      made = YorvPRequest_MIXQueryData(ts, &request, "eQueryAll2", param);
    }
    param->Release();
  }
  BOOL ok = FALSE;
  // Skipped after an earlier failure, so its text is not replaced by that of a later step.
  if (m_strText.IsEmpty()) {
    YorvP_ACCOUNT_INFO account{};
    if (!made || request == nullptr) {
      Fail(place, "FAIL", 2);
    } else if (!deal->BuildRequestAccInfo(ts, &account, m_pOrder->AccDeal, m_pOrder->AccKey, '5') ||
               request->AddAccount(&account) < 0) {
      Fail("SetAccountInfo", "FAIL", 3);
    } else {
      // The request's own address goes along, so OnRequestDone can tell which question an answer
      // belongs to.
      YorvP_NOTIFY notify{GetSafeHwnd(), WM_TRADE_REQUEST_DONE, request};
      ok = request->Start(&notify) >= 0;
      if (!ok) Fail("HandleRequest", "FAIL", 4);
    }
    // Wipes the account details from the stack once the request has been handled.
    std::memset(&account, 0, sizeof account);
  }
  ts->Release();
  if (ok) {
    // The pending pointer takes over the reference; OnRequestDone or StopQuery releases it.
    m_pPending = request;
    SetTimer(kAnswerTimer, kRequestTimeoutMs, nullptr);
  } else if (request != nullptr) {
    // A request that was made but never started is released here, as nobody else holds it.
    request->Release();
  }
  return ok;
}

void CViewErrMsgBox::StopQuery() {
  if (m_pPending == nullptr) return;
  // Without a window there is no timer to stop, as when the destructor calls this.
  if (GetSafeHwnd() != nullptr) KillTimer(kAnswerTimer);
  m_pPending->Cancel();
  m_pPending->Release();
  m_pPending = nullptr;
}

LRESULT CViewErrMsgBox::OnRequestDone(WPARAM, LPARAM lParam) {
  // Only the running question's answer is read; a late one of a stopped question is dropped.
  if (m_pPending == nullptr || reinterpret_cast<ITSRequest*>(lParam) != m_pPending) return 1;
  KillTimer(kAnswerTimer);
  ITSRequest* request = m_pPending;
  // Cleared before the answer is read, so that StopQuery cannot release the request a second time;
  // the local pointer releases it at the end.
  m_pPending = nullptr;
  ITSResult* result = nullptr;
  if (!request->GetResult(&result) || result == nullptr) {
    Fail("HandleRequest", "FAIL", 4);
  } else if (result->GetResultCode() != 0) {
    Fail("HandleRequest", "GetResultCode != 0", 5);
  } else if (m_bFutOpt) {
    // Per order the number, the id, the code and the code message.
    CPtrArray records;
    if (!YorvPResult_TFXQueryOrder(result, &records)) {
      Fail("YorvPResult_TFXQueryOrder", "FAIL", 6);
    } else {
      // A count other than one is only logged: the first record is still used, and no record gives
      // an empty text.
      if (records.GetSize() != 1) CGoxLogMgr::WriteLog(kLogSource, "FAIL_HYPERLINK", "RECCOUNT");
      const auto* first = records.GetSize() > 0 ? static_cast<const YorvP_RECORD*>(records.GetAt(0)) : nullptr;
      m_strText = first != nullptr ? FormatText(first->Field(2), first->Field(3)) : CString();
    }
  } else {
    m_strText = AnswerText(result->GetXml());
  }
  if (result != nullptr) result->Release();
  request->Release();
  ShowText();
  return 1;
}

void CViewErrMsgBox::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kAnswerTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // Stopped first, so an answer that arrives after the timeout no longer matches and cannot
  // replace the failure text.
  StopQuery();
  Fail("HandleRequest", "FAIL", 4);
  ShowText();
}

void CViewErrMsgBox::OnDestroy() {
  // Done while the window still exists, so the timer can be stopped.
  StopQuery();
  CDialog::OnDestroy();
}

void CViewErrMsgBox::FitToText() {
  // The width of the longer line (or of the one line), measured in the box's own font.
  int width = 0;
  if (CDC* dc = GetDC()) {
    CFont* font = GetFont();
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    const int cut = m_strText.Find("\r\n");
    if (cut >= 0) {
      // The two bytes of the line break are left out of the second line.
      width = std::max(dc->GetTextExtent(m_strText.Left(cut)).cx, dc->GetTextExtent(m_strText.Mid(cut + 2)).cx);
    } else {
      width = dc->GetTextExtent(m_strText).cx;
    }
    // The former font goes back into the device context before it is released.
    if (old != nullptr) dc->SelectObject(old);
    ReleaseDC(dc);
  }
  width += 14;
  CRect text;
  m_text.GetWindowRect(&text);
  ScreenToClient(&text);
  // A text that fits keeps the box as the template makes it.
  if (width < text.Width()) return;
  // Without a move the control grows to the right only, and its height stays.
  m_text.SetWindowPos(nullptr, 0, 0, width, text.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect box;
  GetWindowRect(&box);
  // The rectangle still holds the old width: a text needing 314 in a control of 240 widens the box
  // by 74.
  const int grow = width - text.Width();
  SetWindowPos(nullptr, 0, 0, box.Width() + grow, box.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* ok = GetDlgItem(IDOK)) {
    CRect rc;
    ok->GetWindowRect(&rc);
    ScreenToClient(&rc);
    CRect client;
    GetClientRect(&client);
    // Centres the button in the widened box at its old height: a client width of 400 and a button
    // of 80 put it at 200 - 40 = 160.
    ok->SetWindowPos(nullptr, client.Width() / 2 - rc.Width() / 2, rc.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}
