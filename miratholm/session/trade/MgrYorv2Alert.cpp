// The trade connection module's password-change alert and the re-login commands' check of a
// due password change.
#include <cstring>
#include <memory>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxCommon/CAutoCalcMsgBox.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/trade/TradeField.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"

namespace {

CString LoadText(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

CGoxLog& Log() { return GoxMainLog(); }

constexpr UINT kChangePasswordCommand = 6417;

}  // namespace

BOOL CMgrYorv2::CheckNotifyChangePwd(int i, BOOL bMatchAccount, YorvP_ACCOUNT_INFO* account, BOOL bPost) {
  ITSObject* ts = GetServiceTSObject(i);
  for (int k = 0; ts && k < ts->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(k, &a)) continue;
    std::memset(a.Password, 0, sizeof a.Password);
    if (a.ChangePwd != 1) continue;
    if (!bMatchAccount) {
      if (bPost) PostMessage(WM_TRADE_PWD_DIALOG, 0, 0);
      return TRUE;
    }
    if (!account) return TRUE;
    if (std::strncmp(a.TradeID, account->TradeID, sizeof a.TradeID) == 0) {
      if (bPost) PostMessage(WM_TRADE_PWD_DIALOG, 0, reinterpret_cast<LPARAM>(account));
      return TRUE;
    }
  }
  return FALSE;
}

int CMgrYorv2::AskPwdAlert(const CString& alert) {
  if (GetSessionHost()->IsHeadless()) return 2;
  CAutoCalcMsgBox box(CWnd::FromHandle(m_hWnd));
  box.SetTitle(LoadText(0xE000));
  box.SetButtonText(1, LoadText(61348));
  box.SetButtonText(2, LoadText(61349));
  box.ShowCancelButton(FALSE);
  box.SetMsgText(0, alert, 700);
  return static_cast<int>(goxDoModal(&box));
}

BOOL CMgrYorv2::CheckIsNotifyModifyPassword() {
  ITSObject* ts = DealMgr() ? DealMgr()->GetTSObject() : nullptr;
  if (!ts) return FALSE;
  auto account = std::make_unique<YorvP_ACCOUNT_INFO>();
  BOOL have = ts->GetAccCount() > 0 && ts->GetAccount(0, account.get());
  if (!have || !account->PwdAlert[0]) {
    if (have) std::memset(account->Password, 0, sizeof account->Password);
    ts->Release();
    return TRUE;
  }
  if (AskPwdAlert(account->PwdAlert) == 1) {
    if (CWnd* frame = GetSessionHost()->GetFirstMainFrame()) frame->PostMessage(WM_COMMAND, kChangePasswordCommand, 0);
  } else {
    CString message;
    if (NotifyChangePWD(account.get(), &message)) {
      ts->AddAccount(account.get());
    } else {
      if (!message.IsEmpty()) Ask(this, message, MB_OK | MB_ICONWARNING);
      Log()(8).Write("CheckIsNotifyModifyPassword NotifyChangePWD Fails.");
    }
  }
  std::memset(account->Password, 0, sizeof account->Password);
  ts->Release();
  return TRUE;
}

BOOL CMgrYorv2::NotifyChangePWD(const YorvP_ACCOUNT_INFO* account, CString* message) {
  ITSObject* ts = DealMgr() ? DealMgr()->GetTSObject() : nullptr;
  if (!ts || !account) {
    if (ts) ts->Release();
    return FALSE;
  }
  CString seed, enciphered;
  if (!EncryptTradeServiceField(GetUserSettings().m_strPassword, seed, enciphered, CString(), FALSE, FALSE,
                                TradeServiceFieldKey(ts)) ||
      enciphered.IsEmpty()) {
    ts->Release();
    return FALSE;
  }
  ITSParam* param = YorvPCreateTSParam();
  param->AddText("");
  param->AddText(enciphered);
  YorvP_ACCOUNT_INFO info{};
  BOOL ok = FALSE;
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  if (DealMgr()->BuildRequestAccInfo(ts, &info, account->TradeID, account->TradeKey, '5') &&
      YorvPRequest_MIXQueryData(ts, &request, "ePwdChangAlert", param, TRUE) && request->AddAccount(&info) >= 0 &&
      DealMgr()->HandleRequest(request, &result) && result) {
    int code = result->GetResultCode();
    if (code != 0) {
      CString text;
      CString errCode = result->GetCodeText(), desc = result->GetCodeMessage();
      if (!DealMgr()->XferErrorCode(code, text) && (!errCode.IsEmpty() || !desc.IsEmpty()))
        text.Format("%s:%s\n%s:%s", static_cast<LPCSTR>(LoadText(37438)), static_cast<LPCSTR>(errCode),
                    static_cast<LPCSTR>(LoadText(37439)), static_cast<LPCSTR>(desc));
      if (message) *message = text;
    } else {
      MSXML2::IXMLDOMDocument doc;
      ok = CXMLHelper::ParseXML(result->GetXml(), doc) &&
           (doc.selectSingleNode("//Info/Data/Row") || doc.selectSingleNode("/Info/Data/Row"));
    }
  }
  std::memset(info.Password, 0, sizeof info.Password);
  if (result) result->Release();
  if (request) request->Release();
  param->Release();
  ts->Release();
  return ok;
}
