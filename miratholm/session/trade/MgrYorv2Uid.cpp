// The trade connection module's re-logins and the logins of further user ids of a service.
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/trade/ReLoginDlg.h"
#include "miratholm/session/trade/TradePasswordDlg.h"
#include "miratholm/session/trade/TradeAccountsDlg.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"

namespace {

CString LoadText(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

CGoxLog& Log() { return GoxMainLog(); }

}  // namespace

int CMgrYorv2::RunDialog(CDialog* dlg) { return GetSessionHost()->RunLoginDialog(dlg); }

int CMgrYorv2::AskPassword(CWnd* owner, const CString& uid, CString* password) {
  CTradeUidPasswordDlg dlg(owner);
  dlg.m_strUID = uid;
  int answer = static_cast<int>(dlg.DoModal());
  if (answer == IDOK && password) *password = dlg.m_strPassword;
  return answer;
}

BOOL CMgrYorv2::ReLoginService(LPCSTR tsid, int i, CWnd* owner, int method) {
  if (FindServiceIndex(tsid) < 0 || GetServiceTSID(i) != tsid) return FALSE;
  if (m_reLoginListener) m_reLoginListener(i, TRUE);
  if (!HandleConn(i, owner, FALSE, method, 1)) {
    if (m_reLoginListener) m_reLoginListener(i, FALSE);
    return FALSE;
  }
  if (m_connListener) m_connListener(i, TRUE);
  TradeConnState(i, 2, TRUE);
  SetupTypeCA(i, 2);
  return TRUE;
}

BOOL CMgrYorv2::ReconnectService(LPCSTR tsid, int i, CWnd* owner, int method) {
  m_strError.Empty();
  if (FindServiceIndex(tsid) < 0 || GetServiceTSID(i) != tsid) return FALSE;
  CTradeSvcMorv2* service = GetService(i);
  if (!service->GetTSObject() && !service->InitTSObject()) return FALSE;
  CString before = service->TradeUID(CString());
  // A failed login leaves the current one as it is.
  if (m_reLoginListener) m_reLoginListener(i, TRUE);
  if (!HandleConn(i, owner, TRUE, method, 1)) {
    if (m_reLoginListener) m_reLoginListener(i, FALSE);
    return FALSE;
  }
  CString now = service->TradeUID(CString());
  // The new login is a first login of its own: the identity entry holds its user alone.
  if (CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid)) {
    std::vector<CString> others;
    for (int k = 0; k < entry->GetUserCount(); ++k)
      if (entry->GetUserAt(k)->GetUID() != now) others.push_back(entry->GetUserAt(k)->GetUID());
    for (const CString& uid : others) entry->ClearUser(uid, TRUE);
    entry->MainUID(now);
    entry->SetUID(now);
  }
  if (!before.IsEmpty() && before != now) {
    YorvP_LOGOUT_INFO info{};
    info.SessionFlag = 1;
    YorvCopyField(info.LoginID, sizeof info.LoginID, before);
    ITSRequest* request = nullptr;
    if (YorvPRequest_Logout(service->GetTSObject(), &request, &info)) {
      int started = request->CallNoWait();
      if (started < 0) Log()(8).Write("CMgrYorv::ReconnectService() CallNoWait fail.%d", started);
      request->Release();
    }
  }
  TradeConnState(i, 2, TRUE);
  if (m_connListener) m_connListener(i, TRUE);
  return TRUE;
}

BOOL CMgrYorv2::ConnectUID(LPCSTR tsid, LPCSTR uid, LPCSTR password, BOOL bConnect, CWnd* owner) {
  m_strError.Empty();
  if (!bConnect) return HandleDisconnUID(tsid, uid, owner);
  if (password && *password) return HandleConnUID(tsid, uid, password, owner);
  BOOL result = FALSE;
  CString typed;
  while (AskPassword(owner, uid ? uid : "", &typed) == IDOK) {
    result = HandleConnUID(tsid, uid, typed, owner);
    if (result) break;
    if (!m_strError.IsEmpty()) Ask(owner, m_strError, MB_OK | MB_ICONWARNING);
  }
  return result;
}

BOOL CMgrYorv2::HandleConnUID(LPCSTR tsid, LPCSTR uid, LPCSTR password, CWnd* owner) {
  const char* prefix = "CMgrYorv::HandleConnUID() ";
  ITSObject* ts = GetTSObjectByTSID(tsid);
  if (!ts || !uid || !*uid || !password) {
    m_strError = InternalError(37061, __LINE__);
    return FALSE;
  }
  ts->AddRef();
  YorvP_LOGIN_INFO info{};
  info.SessionFlag = 1;
  info.Method = 0;
  YorvCopyField(info.LoginID, sizeof info.LoginID, uid);
  YorvCopyField(info.Password, sizeof info.Password, password);
  BOOL ok = FALSE;
  ITSRequest* request = nullptr;
  if (!YorvPRequest_Login(ts, &request, &info)) {
    Log()(8).Write("%sYorvPRequest_Login fail.", prefix);
    m_strError = InternalError(37061, __LINE__);
  } else {
    ITSResult* result = RunRequest(request, prefix, 37061, FALSE, __LINE__);
    ITSResultLogin* login = nullptr;
    if (result && !YorvPResult_Login(result, &login)) {
      Log()(8).Write("%sYorvPResult_Login fail.", prefix);
      m_strError = InternalError(37061, __LINE__);
    } else if (login && login->GetLoginCode() != 0) {
      CString errCode = login->GetErrCode(), desc = login->GetDesc();
      Log()(8).Write("%sLogin fail:LoginCode=%d ErrCode=%s Desc=%s", prefix, login->GetLoginCode(),
                     static_cast<LPCSTR>(errCode), static_cast<LPCSTR>(desc));
      if (errCode.IsEmpty() && desc.IsEmpty())
        m_strError = InternalError(37061, __LINE__);
      else
        m_strError.Format("%s(%s)", static_cast<LPCSTR>(desc), static_cast<LPCSTR>(errCode));
    } else if (login) {
      CString tradeId = login->GetTradeID();
      tradeId.Trim();
      CTradeUidEntry* entry = TradeUidStore().AddEntry(tsid);
      if (tradeId.IsEmpty()) {
        Log()(8).Write("%sGetTradeID is empty.", prefix);
        m_strError = InternalError(37061, __LINE__);
      } else if (login->GetAccCount() < 1) {
        Log()(8).Write("%sGetAccCount return 0.", prefix);
        m_strError = InternalError(37061, __LINE__);
      } else if (entry) {
        for (int k = 0; k < login->GetAccCount(); ++k) {
          YorvP_ACCOUNT_INFO a{};
          if (!login->GetAccount(k, &a)) continue;
          YorvCopyField(a.Password, sizeof a.Password, password);
          entry->AddAccount(a, tradeId);
          std::memset(a.Password, 0, sizeof a.Password);
        }
        entry->SetAuthKey(tradeId, login->GetAuthKey());
        entry->ClearCASettings(tradeId);
        for (int kind = 1; kind <= 3; ++kind) {
          YorvP_CASETTINGS ca{};
          if (ts->GetCASetting(kind, &ca)) entry->AddCASetting(tradeId, ca);
        }
        entry->SetLoggedIn(tradeId, TRUE);
        ok = TRUE;
      }
    }
    if (login) login->Release();
    if (result) result->Release();
    request->Release();
  }
  std::memset(info.Password, 0, sizeof info.Password);
  ts->Release();
  return ok;
}

BOOL CMgrYorv2::HandleDisconnUID(LPCSTR tsid, LPCSTR uid, CWnd*) {
  ITSObject* ts = GetTSObjectByTSID(tsid);
  if (!ts || !uid || !*uid) return FALSE;
  YorvP_LOGOUT_INFO info{};
  info.SessionFlag = 1;
  info.Method = 0;
  YorvCopyField(info.LoginID, sizeof info.LoginID, uid);
  ITSRequest* request = nullptr;
  if (!YorvPRequest_Logout(ts, &request, &info)) {
    Log()(8).Write("CMgrYorv::HandleDisconnUID() YorvPRequest_Logout fail.");
    return FALSE;
  }
  int started = request->CallNoWait();
  request->Release();
  if (started < 0) {
    Log()(8).Write("CMgrYorv::HandleDisconnUID() CallNoWait fail.%d", started);
    return FALSE;
  }
  if (CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid)) {
    entry->SetLoggedIn(uid, FALSE);
    entry->ClearUser(uid, FALSE);
  }
  return TRUE;
}

BOOL CMgrYorv2::SwitchAccountUID(LPCSTR tsid, LPCSTR uid) {
  int i = FindServiceIndex(tsid);
  ITSObject* ts = GetTSObjectByTSID(tsid);
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  if (i < 0 || !ts || !entry || !uid) return FALSE;
  if (m_connListener) m_connListener(i, FALSE);
  CTradeUidUser* user = entry->FindUser(uid);
  if (!user) return FALSE;
  ts->ClearAccounts();
  for (int k = 0; k < user->GetAccountCount(); ++k) ts->AddAccount(user->GetAccount(k));
  entry->SetUID(uid);
  GetService(i)->TradeUID(uid);
  RunTradeDataQuery(nullptr);
  if (m_connListener) m_connListener(i, TRUE);
  return TRUE;
}

BOOL CMgrYorv2::LoginOtherAccount() {
  // One modal dialog at a time.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(GetSessionHost()->GetFirstMainFrame())) return FALSE;
  CString tsid = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
  if (tsid.IsEmpty()) tsid = GetServiceTSID(0);
  ITSConfig* config = CreateTSConfig(GetTSObjectByTSID(tsid));
  if (!config) {
    Log()(8).Write("CMgrYorv2::LoginOtherAccount GetConfig fail.");
    Ask(nullptr, LoadText(37060), MB_OK | MB_TOPMOST);
    return FALSE;
  }
  VURReLoginDlg dlg(GetSessionHost()->GetFirstMainFrame());
  dlg.SetModule(this);
  dlg.SetService(0, config, tsid);
  config->Release();
  if (RunDialog(&dlg) != IDOK) return FALSE;
  CheckOtherAccountPassword();
  return TRUE;
}

BOOL CMgrYorv2::LoginOtherAccount(CWnd* parent) {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(parent ? parent : GetSessionHost()->GetFirstMainFrame())) return FALSE;
  CString tsid = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
  if (tsid.IsEmpty()) tsid = GetServiceTSID(0);
  CTradePasswordDlg dlg(parent ? parent : GetSessionHost()->GetFirstMainFrame());
  dlg.SetModule(this);
  // The account of the futures/options login, which the dialog shows without letting it change:
  // the one last used for it, else the id of the trade login's method (the same customer), and
  // only without either the quote login's user name.
  const CTradeSettings& t = GetUserSettings().m_trade;
  CString uid = t.m_strTradeFOID;
  if (uid.IsEmpty()) {
    switch (t.m_nTradeMethod) {
      case 1: uid = t.m_strTradePID; break;
      case 2: uid = t.m_strTradeIVACNO; break;
      case 8: uid = t.m_strTradeGenID; break;
    }
  }
  if (uid.IsEmpty()) uid = GetUserSettings().m_strUserName;
  dlg.SetUserID(uid);
  dlg.SetServiceID(tsid);
  if (RunDialog(&dlg) != IDOK) return FALSE;
  CheckOtherAccountPassword();
  return TRUE;
}

void CMgrYorv2::CheckOtherAccountPassword() {
  const CTradeSettings& t = GetUserSettings().m_trade;
  CString wanted = t.m_strTradeBID + "-" + SettingsLoginId();
  ITSObject* ts = GetServiceTSObject(0);
  YorvP_ACCOUNT_INFO* copy = nullptr;
  for (int k = 0; ts && k < ts->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(k, &a)) continue;
    if (wanted == a.TradeID) copy = new YorvP_ACCOUNT_INFO(a);
    std::memset(a.Password, 0, sizeof a.Password);
    if (copy) break;
  }
  // A posted copy belongs to the message; one that is not posted is freed here.
  BOOL posted = CheckNotifyChangePwd(0, TRUE, copy, TRUE) && copy;
  if (!posted) delete copy;
}
