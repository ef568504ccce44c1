// The trade connection module's certificate set-up after a connect: which account types need a
// certificate or a signature, the certificate state of each distinct certificate and the
// question whether to apply for one, the plug-in's identification text and its release.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/trade/SignCheckDlg.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/win32/resstrings.h"

namespace {

CString LoadText(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

CGoxLog& Log() { return GoxMainLog(); }

// The active service's object (counted) or null.
ITSObject* ActiveObject() { return DealMgr() ? DealMgr()->GetTSObject() : nullptr; }

// The plug-in of the settings, initialised; null when there is none or it refuses.
ICAPlugin* PluginOf(const YorvP_CASETTINGS& ca) {
  ICAPlugin* plugin = nullptr;
  if (!ca.CLSID[0] || !YorvPGetCAObject(ca.CLSID, &plugin) || !plugin) return nullptr;
  if (!plugin->Init(ca.Param)) {
    plugin->Release();
    return nullptr;
  }
  return plugin;
}

// The settings of type, or for -1 of the first of types 1, 2, 3 that has some.
BOOL SettingsOf(ITSObject* ts, int type, YorvP_CASETTINGS* ca) {
  if (!ts) return FALSE;
  if (type != -1) return ts->GetCASetting(type, ca);
  for (int t = 1; t <= 3; ++t)
    if (ts->GetCASetting(t, ca)) return TRUE;
  return FALSE;
}

}  // namespace

BOOL CMgrYorv2::CheckCASetting(ITSObject* object, int type, BOOL* needCA, BOOL* needSign) {
  if (needCA) *needCA = FALSE;
  if (needSign) *needSign = FALSE;
  if (!object) return FALSE;
  YorvP_CASETTINGS ca{};
  if (object->GetCASetting(type, &ca) && ca.Require) {
    if (needCA) *needCA = TRUE;
    if (needSign && ca.Signer[0] && ca.InitSignString[0]) *needSign = TRUE;
  }
  object->Release();
  return TRUE;
}

BOOL CMgrYorv2::SetupCA(int i) {
  ITSObject* ts = GetServiceTSObject(i);
  if (!ts) return FALSE;
  std::set<int> handled;
  BOOL needCA = FALSE, needSign = FALSE;
  for (int k = 0; k < ts->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(k, &a)) {
      Log()(8).Write("SetupCA() Get Account Info Fail");
      continue;
    }
    std::memset(a.Password, 0, sizeof a.Password);
    if (!handled.insert(a.Type).second) continue;
    // Each new type sets both flags anew: the last type handled decides.
    ts->AddRef();
    CheckCASetting(ts, a.Type, &needCA, &needSign);
  }
  if (needSign) PostMessage(WM_TRADE_CA_NOTICE, MAKEWPARAM(i, 1), 0);
  if (needCA) ApplyCA(1);
  return TRUE;
}

BOOL CMgrYorv2::SetupTypeCA(int i, int type) {
  ITSObject* ts = GetServiceTSObject(i);
  if (!ts) return FALSE;
  for (int k = 0; k < ts->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(k, &a)) {
      Log()(8).Write("SetupTypeCA Get Account Info Fail");
      continue;
    }
    std::memset(a.Password, 0, sizeof a.Password);
    if (a.Type != type) continue;
    BOOL needCA = FALSE, needSign = FALSE;
    ts->AddRef();
    CheckCASetting(ts, type, &needCA, &needSign);
    if (needSign) PostMessage(WM_TRADE_CA_NOTICE, MAKEWPARAM(i, 1), 0);
    if (needCA) ApplyCA(type);
    break;
  }
  return TRUE;
}

BOOL CMgrYorv2::QueryCAState(int* state, int type) {
  ITSObject* ts = ActiveObject();
  YorvP_CASETTINGS ca{};
  BOOL found = SettingsOf(ts, type, &ca);
  CString tsid = ts ? ts->GetTSID() : CString();
  if (ts) ts->Release();
  if (!found || !state) return FALSE;
  ICAPlugin* plugin = PluginOf(ca);
  if (!plugin) return FALSE;
  WebCAInfoRequest info{};
  info.type = 4;
  YorvCopyField(info.text1, sizeof info.text1, ca.Signer);
  YorvCopyField(info.text2, sizeof info.text2, ca.SignerKey);
  // The days ahead within which an expiry counts: the service's own, else 30.
  int days = 30;
  if (!DealMgr() || !DealMgr()->GetCASetting(tsid, &days)) days = 30;
  info.value = days;
  BOOL ok = plugin->WebCAInfo(&info);
  plugin->Release();
  if (ok) *state = info.value;
  return ok;
}

BOOL CMgrYorv2::ApplyCA(int type) {
  ITSObject* ts = ActiveObject();
  if (!ts) return FALSE;
  std::set<std::string> seen;
  for (int k = 0; k < ts->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(k, &a)) continue;
    std::memset(a.Password, 0, sizeof a.Password);
    if (type != -1 && a.Type != type) continue;
    YorvP_CASETTINGS ca{};
    if (!ts->GetCASetting(a.Type, &ca)) continue;
    std::string key = std::string(ca.Signer) + "-" + ca.SignerKey + "-" + ca.CLSID;
    if (!seen.insert(key).second) continue;
    int state = 0;
    if (!QueryCAState(&state, a.Type)) continue;
    if (state == 1) break;  // a valid certificate: nothing to ask
    UINT textId = state == -2 ? 38242 : state == -1 ? 38241 : state == 0 ? 38243 : 0;
    // A state without a text of its own asks nothing: an empty question is no question.
    if (!textId) continue;
    CString question;
    question.Format(LoadText(textId), a.AccText);
    if (Ask(GetSessionHost()->GetFirstMainFrame(), question, MB_YESNO | MB_ICONQUESTION) == IDYES && DealMgr())
      DealMgr()->InvokeCaWeb(ca.Signer, a.TradeID, 0);
  }
  ts->Release();
  return TRUE;
}

BOOL CMgrYorv2::SetCAIdentity(int code, const CString& text) {
  if (code != 7002) return FALSE;
  ITSObject* ts = ActiveObject();
  YorvP_CASETTINGS ca{};
  BOOL found = SettingsOf(ts, -1, &ca);
  CString tsid = ts ? ts->GetTSID() : CString();
  if (ts) ts->Release();
  if (!found || !ca.CLSID[0]) return FALSE;
  ICAPlugin* plugin = PluginOf(ca);
  if (!plugin) return FALSE;
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  WebCAInfoRequest info{};
  info.type = 0;
  YorvCopyField(info.text1, sizeof info.text1, entry ? entry->GetUID() : CString());
  YorvCopyField(info.text2, sizeof info.text2, text);
  info.value = 1;
  BOOL ok = plugin->WebCAInfo(&info);
  plugin->Release();
  return ok;
}

void CMgrYorv2::ReleaseCAPlugins(int i) {
  ITSObject* ts = GetServiceTSObject(i);
  for (int type = 1; ts && type <= 3; ++type) {
    YorvP_CASETTINGS ca{};
    ICAPlugin* plugin = nullptr;
    if (!ts->GetCASetting(type, &ca) || !ca.CLSID[0] || !YorvPGetCAObject(ca.CLSID, &plugin) || !plugin) continue;
    plugin->ResetStrings();
    plugin->Release();
  }
}

LRESULT CMgrYorv2::OnCANotice(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != 1) return 0;
  // The sign-check dialog checks the service's certificate-bearing accounts; its answer is not
  // needed here.
  CSignCheckDlg dlg(GetSessionHost()->GetFirstMainFrame());
  dlg.SetModule(this);
  dlg.SetTSID(GetServiceTSID(LOWORD(wParam)));
  RunDialog(&dlg);
  ++m_nSignChecks;
  return 0;
}
