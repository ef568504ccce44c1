/*
 * Moves the user's, trade and proxy settings between memory, the registry and the login library.
 * CUserSettings::Serialize is the main path: it runs the trade part first, then the proxy part,
 * then its own values, and on loading applies the automatic user last so that it overrides the
 * stored name. Plain texts and secrets pass through different encodings, and some options live
 * only in the login library, from which saving reads them back. A trade login record can later
 * replace values in memory; they reach the registry at the next save. Installation defaults are
 * file-level variables guarded by one mutex.
 */
#include "miratholm/session/UserSettings.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/StoredValue.h"

namespace {
const char kSettings[] = "Settings";
// The largest DWORD stands for "no value": a stored sequence equal to it is ignored on loading,
// and LoadSaveRTMessageFlag takes it as a request to read.
const DWORD kNoSeq = 4294967295u;

// Besides the exchange source, this also guards the automatic user's name and password below.
std::mutex g_autoPwdMu;
std::function<CString()> g_defaultExchanges;  // guarded by g_autoPwdMu
CString g_autoUserPassword;
CString g_installationAutoUser;

// A missing or empty stored value leaves the field as it is, so defaults set earlier survive
// loading.
void LoadText(const char* name, CString& field) {
  std::string stored = RegReadText(kSettings, name);
  if (!stored.empty()) field = DecodeStoredText(stored).c_str();
}
void LoadSecret(const char* name, CString& field) {
  std::string stored = RegReadText(kSettings, name);
  if (!stored.empty()) field = DecodeStoredSecret(stored).c_str();
}
// An empty field is not written, so whatever was stored before stays. Removing a value takes an
// explicit delete or an empty write.
void SaveText(const char* name, const CString& field) {
  if (!field.IsEmpty()) RegWriteText(kSettings, name, EncodeStoredText(field.GetString()));
}
void SaveSecret(const char* name, const CString& field) {
  if (field.IsEmpty()) return;
  std::string protectedForm = EncodeStoredSecret(field.GetString());
  // If protecting the secret yields nothing, the stored value is left alone and the plain text is
  // never written in its place.
  if (!protectedForm.empty()) RegWriteText(kSettings, name, protectedForm);
}
int LoadInt(const char* name, int def) { return static_cast<int>(RegReadDword(kSettings, name, static_cast<DWORD>(def))); }
// atoi gives 0 both for "0" and for text that is not a number; this tells the two apart.
bool IsDecimalZero(const std::string& s) { return s == "0"; }
}  // namespace

// Both directions run over the same two tables, so a new value needs only a table row. The secret
// flag selects the encoding, and def applies when a number is not stored.
void CTradeSettings::Serialize(BOOL bLoad) {
  struct Text {
    const char* name;
    CString* field;
    bool secret;
  } texts[] = {{"TradePID", &m_strTradePID, false},   {"TradeIVACNO", &m_strTradeIVACNO, false},
               {"TradeFOID", &m_strTradeFOID, false}, {"TradeGenID", &m_strTradeGenID, false},
               {"TradePWD", &m_strTradePWD, true},    {"TradeBID", &m_strTradeBID, false},
               {"TradeFutOptPass", &m_strTradeFutOptPass, true}};
  struct Word {
    const char* name;
    int* field;
    int def;
  } words[] = {{"TradeMethod", &m_nTradeMethod, 0},
               {"TradeRemAcc", &m_nTradeRemAcc, 1},
               {"TradeFutOptContinue", &m_nTradeFutOptContinue, 0},
               {"TradeKeepPass", &m_nTradeKeepPass, 0},
               {"TradeKeepFutOptPass", &m_nTradeKeepFutOptPass, 0}};
  if (bLoad) {
    for (const Text& t : texts) (t.secret ? LoadSecret : LoadText)(t.name, *t.field);
    for (const Word& w : words) *w.field = LoadInt(w.name, w.def);
    return;
  }
  // A trade password is written only while the user keeps it (the login dialog shows "keep
  // password" checked only with the account remembered too); otherwise what an earlier login
  // kept is removed, so switching the choice off leaves nothing of the password behind.
  const bool keepPassword = m_nTradeKeepPass != 0 && m_nTradeRemAcc != 0;
  const bool keepFutOptPassword = m_nTradeKeepFutOptPass != 0;
  for (const Text& t : texts) {
    // The two passwords are recognised by the address of their field and follow their own keep
    // choices, not the rule for the other texts below.
    if (t.field == &m_strTradePWD || t.field == &m_strTradeFutOptPass) {
      if (t.field == &m_strTradePWD ? keepPassword : keepFutOptPassword)
        SaveSecret(t.name, *t.field);
      else
        RegDeleteNamedValue(kSettings, t.name);
      continue;
    }
    // TradeBID is kept even when the account is not remembered. The others are then overwritten
    // with an empty text, which LoadText later treats as not stored.
    bool kept = m_nTradeRemAcc != 0 || t.field == &m_strTradeBID;
    if (kept)
      (t.secret ? SaveSecret : SaveText)(t.name, *t.field);
    else if (!t.field->IsEmpty())
      RegWriteText(kSettings, t.name, std::string());
  }
  for (const Word& w : words) RegWriteDword(kSettings, w.name, static_cast<DWORD>(*w.field));
}

// The numbers are stored as encoded text, not as DWORDs. On loading, a value that is missing or
// decodes to nothing leaves its member unchanged.
void CProxySettings::Serialize(BOOL bLoad) {
  if (bLoad) {
    auto text = [](const char* name) { return DecodeStoredText(RegReadText(kSettings, name)); };
    std::string autoProxy = text("AutoProxy"), port = text("ProxyPort"), auth = text("AuthProxy");
    std::string autoRT = text("AutoRT"), nonAuto = text("NonAutoRTOption");
    if (!autoProxy.empty()) m_nAutoProxy = std::atoi(autoProxy.c_str());
    std::string ip = text("ProxyIP");
    if (!ip.empty()) m_strProxyIP = ip.c_str();
    if (!port.empty()) m_nProxyPort = std::atoi(port.c_str());
    if (!auth.empty()) m_nAuthProxy = std::atoi(auth.c_str());
    std::string id = text("AuthID");
    if (!id.empty()) m_strAuthID = id.c_str();
    std::string pwd = RegReadText(kSettings, "AuthPwd");
    if (!pwd.empty()) m_strAuthPwd = DecodeStoredSecret(pwd).c_str();
    if (!autoRT.empty()) {
      int v = std::atoi(autoRT.c_str());
      // "0" gives 0 and "2" gives 2, but a text that is not a number gives 1.
      m_nAutoRT = (v == 0 && !IsDecimalZero(autoRT)) ? 1 : v;
    }
    if (!nonAuto.empty()) {
      int v = std::atoi(nonAuto.c_str());
      // Only 0 and 1 are accepted: "1" stays 1, while "5" becomes 0.
      m_nNonAutoRTOption = (v == 0 || v == 1) ? v : 0;
    }
    return;
  }
  // Unlike SaveText, this writes empty values too, so clearing the proxy address also replaces the
  // stored one.
  auto put = [](const char* name, const std::string& v) { RegWriteText(kSettings, name, EncodeStoredText(v)); };
  put("AutoProxy", std::to_string(m_nAutoProxy));
  put("ProxyIP", m_strProxyIP.GetString());
  put("ProxyPort", std::to_string(m_nProxyPort));
  put("AuthProxy", std::to_string(m_nAuthProxy));
  put("AuthID", m_strAuthID.GetString());
  // An empty proxy password is stored empty; a set one only in its protected form.
  RegWriteText(kSettings, "AuthPwd", EncodeStoredSecret(m_strAuthPwd.GetString()));
  put("AutoRT", std::to_string(m_nAutoRT));
  put("NonAutoRTOption", std::to_string(m_nNonAutoRTOption));
}

void CUserSettings::Serialize(BOOL bLoad, BOOL bSaveProxy) {
  if (bLoad) {
    m_trade.Serialize(TRUE);
    m_proxy.Serialize(TRUE);
    LoadText("Name", m_strUserName);
    LoadSecret("Password", m_strPassword);
    LoadSecret("Key", m_strKey);
    LoadText("AppID", m_strAppID);
    LoadText("ExchID", m_strExchID);
    LoadText("NewsID", m_strNewsID);
    LoadText("LastAuthTime", m_strLastAuthTime);
    LoadText("DefExch", m_strDefExch);
    if (m_strDefExch.IsEmpty()) {
      std::function<CString()> source;
      {
        std::lock_guard<std::mutex> lock(g_autoPwdMu);
        // The source is copied under the lock and called outside it, so the callback may itself
        // use functions that take this mutex, which is not recursive.
        source = g_defaultExchanges;
      }
      if (source) m_strDefExch = source();
    }
    LoadText("DefExchPush", m_strDefExchPush);
    LoadText("UserIDFull", m_strUserIDFull);
    // Set only when the registry really holds a value, so it tells a stored id from one the member
    // already had.
    if (!RegReadText(kSettings, "UserIDFull").empty()) m_strStoredUserIDFull = m_strUserIDFull;
    LoadSecret("TradeFutOptPass", m_strTradeFutOptPass);
    BOOL exists = FALSE;
    DWORD seq = RegReadDword(kSettings, "SysMsgSeq", 0, &exists);
    // Both counters start from the same stored number; a missing value or the no-value marker
    // changes neither.
    if (exists && seq != kNoSeq) m_nSysMsgSeq = m_nSysMsgSeqRecv = static_cast<int>(seq);
    // Only a stored 1 switches automatic login on. The value 2 is never taken from the registry;
    // it is set below for the automatic user.
    m_nAutoLogin = RegReadDword(kSettings, "AutoPro", 0) == 1 ? 1 : 0;
    CString autoUser = RegReadText("Vorn", "UserAuto").c_str();
    autoUser.Trim();
    // The registry's automatic user comes first; the installation's is used only when that one is
    // blank after trimming.
    if (autoUser.IsEmpty()) {
      std::lock_guard<std::mutex> lock(g_autoPwdMu);
      autoUser = g_installationAutoUser;
    }
    if (!autoUser.IsEmpty()) {
      m_strUserName = autoUser;
      if (m_strPassword.IsEmpty()) {
        std::lock_guard<std::mutex> lock(g_autoPwdMu);
        m_strPassword = g_autoUserPassword;
      }
      // Mode 2 marks a login set up from outside the user's own choice: ClearAutoLogin leaves it
      // alone, and saving neither keeps its password nor records it as automatic login.
      m_nAutoLogin = 2;
    }
    m_nShowPopup = LoadInt("ShowPopup", 1);
    // These options are handed to the login library and not kept in members, which is why saving
    // asks for them with GetLoginOption.
    SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, LoadInt("ActReportAuto", 14));
    SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, LoadInt("ActReportWarn", 3));
    SetLoginOption(LOGIN_OPT_ACTREPORT_LIGHT, LoadInt("ActReportLight", 1));
    SetLoginOption(LOGIN_OPT_ACTREPORT_SOUND, LoadInt("ActReportSound", 1));
    SetLoginOption(LOGIN_OPT_ACTREPORT_AUTOCLOSE, LoadInt("ActReportAutoClose", 0));
    // Called once the proxy values have been loaded, just as SetProxySettings calls it after
    // replacing them.
    UpdateManualRT();
    SerializeAutoTrade(TRUE);
    return;
  }
  m_trade.Serialize(FALSE);
  // The proxy settings are written only on request; the trade part is written at every save.
  if (bSaveProxy) m_proxy.Serialize(FALSE);
  SaveText("Name", m_strUserName);
  // The password is kept only for automatic login; otherwise any stored one is removed.
  if (m_nAutoLogin == 1)
    SaveSecret("Password", m_strPassword);
  else
    RegDeleteNamedValue(kSettings, "Password");
  SaveSecret("Key", m_strKey);
  SaveText("AppID", m_strAppID);
  SaveText("ExchID", m_strExchID);
  SaveText("NewsID", m_strNewsID);
  SaveText("LastAuthTime", m_strLastAuthTime);
  SaveText("DefExch", m_strDefExch);
  SaveText("DefExchPush", m_strDefExchPush);
  SaveText("UserIDFull", m_strUserIDFull);
  // "TradeFutOptPass" is the trade part's value, written (or removed) by it above: a copy read
  // at start-up must not bring back a password the user no longer keeps.
  RegWriteDword(kSettings, "SysMsgSeq", static_cast<DWORD>(m_nSysMsgSeq));
  // Mode 2 is stored as 0, so an automatic user does not turn into ordinary automatic login at the
  // next start.
  RegWriteDword(kSettings, "AutoPro", m_nAutoLogin == 1 ? 1 : 0);
  RegWriteDword(kSettings, "ShowPopup", static_cast<DWORD>(m_nShowPopup));
  RegWriteDword(kSettings, "ActReportAuto", static_cast<DWORD>(GetLoginOption(LOGIN_OPT_ACTREPORT_AUTO)));
  RegWriteDword(kSettings, "ActReportWarn", static_cast<DWORD>(GetLoginOption(LOGIN_OPT_ACTREPORT_WARN)));
  RegWriteDword(kSettings, "ActReportLight", static_cast<DWORD>(GetLoginOption(LOGIN_OPT_ACTREPORT_LIGHT)));
  RegWriteDword(kSettings, "ActReportSound", static_cast<DWORD>(GetLoginOption(LOGIN_OPT_ACTREPORT_SOUND)));
  RegWriteDword(kSettings, "ActReportAutoClose", static_cast<DWORD>(GetLoginOption(LOGIN_OPT_ACTREPORT_AUTOCLOSE)));
  SerializeAutoTrade(FALSE);
}

// Takes effect in the registry at once, without waiting for a save. The password in memory stays,
// so the running session can still use it.
void CUserSettings::ClearAutoLogin() {
  if (m_nAutoLogin == 2) return;
  m_nAutoLogin = 0;
  RegWriteDword(kSettings, "AutoPro", 0);
  RegDeleteNamedValue(kSettings, "Password");
}

// Changes memory only; the registry follows at a save with bSaveProxy set. A member added to
// CProxySettings has to be added here and in GetProxySettings too.
void CUserSettings::SetProxySettings(const CProxySettings& proxy) {
  m_proxy.m_nAutoProxy = proxy.m_nAutoProxy;
  m_proxy.m_strProxyIP = proxy.m_strProxyIP;
  m_proxy.m_nProxyPort = proxy.m_nProxyPort;
  m_proxy.m_nAuthProxy = proxy.m_nAuthProxy;
  m_proxy.m_strAuthID = proxy.m_strAuthID;
  m_proxy.m_strAuthPwd = proxy.m_strAuthPwd;
  m_proxy.m_nAutoRT = proxy.m_nAutoRT;
  m_proxy.m_nNonAutoRTOption = proxy.m_nNonAutoRTOption;
  UpdateManualRT();
}

void CUserSettings::GetProxySettings(CProxySettings& proxy) const {
  proxy.m_nAutoProxy = m_proxy.m_nAutoProxy;
  proxy.m_strProxyIP = m_proxy.m_strProxyIP;
  proxy.m_nProxyPort = m_proxy.m_nProxyPort;
  proxy.m_nAuthProxy = m_proxy.m_nAuthProxy;
  proxy.m_strAuthID = m_proxy.m_strAuthID;
  proxy.m_strAuthPwd = m_proxy.m_strAuthPwd;
  proxy.m_nAutoRT = m_proxy.m_nAutoRT;
  proxy.m_nNonAutoRTOption = m_proxy.m_nNonAutoRTOption;
}

// The library takes option values as text, so 14 is passed as "14".
void CUserSettings::SetLoginOption(int option, int value) { VornSetLoginInfo(option, std::to_string(value).c_str()); }

int CUserSettings::GetLoginOption(int option) const {
  char buf[32] = "";
  // A failed query gives 0, which callers cannot tell from an option that is set to 0.
  if (!VornGetLoginInfo(option, buf, sizeof(buf))) return 0;
  return std::atoi(buf);
}

void CUserSettings::SerializeAutoTrade(BOOL bLoad) {
  if (bLoad) {
    BOOL exists = FALSE;
    DWORD v = RegReadDword(kSettings, "AutoTrade", 0, &exists);
    // Without a stored value the library's current setting stays, unlike the report options, which
    // get a default.
    if (exists) SetLoginOption(LOGIN_OPT_AUTOTRADE, static_cast<int>(v));
    return;
  }
  RegWriteDword(kSettings, "AutoTrade", static_cast<DWORD>(GetLoginOption(LOGIN_OPT_AUTOTRADE)));
}

namespace {
// Getter and setter in one: an empty argument only reads, any other is stored first and then
// returned. A field therefore cannot be cleared this way.
CString Accessor(CString& field, const CString& v) {
  if (!v.IsEmpty()) field = v;
  return field;
}
}  // namespace

CString CUserSettings::UserName(const CString& v) { return Accessor(m_strUserName, v); }
CString CUserSettings::Password(const CString& v) { return Accessor(m_strPassword, v); }
CString CUserSettings::Key(const CString& v) { return Accessor(m_strKey, v); }
CString CUserSettings::ExchID(const CString& v) { return Accessor(m_strExchID, v); }

void CUserSettings::LoadSaveReadRTMessages(CStringList& list, BOOL bLoad) {
  if (bLoad) {
    list.RemoveAll();
    std::string text = RegReadText(kSettings, "RTMsgReaded");
    size_t start = 0;
    // Splits at semicolons and skips empty pieces: "a;;b" gives "a" and "b". After the last piece,
    // start is one past the text's length, which ends the loop.
    while (start <= text.size()) {
      size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) list.AddTail(CString(text.substr(start, end - start).c_str()));
      start = end + 1;
    }
    return;
  }
  std::string text;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    // The separator goes in only between entries. Since loading splits at it, an entry must not
    // contain a semicolon itself.
    if (!text.empty()) text += ";";
    text += list.GetNext(pos).GetString();
  }
  // An empty list is written as an empty text, so it loads back as an empty list.
  RegWriteText(kSettings, "RTMsgReaded", text);
}

DWORD CUserSettings::LoadSaveRTMessageFlag(const char* id, DWORD value) {
  std::string name = std::string("RTMsg-") + id;
  // Any value but the marker is stored and returned; 0 is therefore a real value to store. Reading
  // a flag that was never stored also gives 0.
  if (value != kNoSeq) {
    RegWriteDword(kSettings, name.c_str(), value);
    return value;
  }
  return RegReadDword(kSettings, name.c_str(), 0);
}

CString CUserSettings::LoadSaveForceLogout(const char* text) {
  // A null or empty text asks for the stored value; any other replaces it and is returned.
  if (text != nullptr && *text != '\0') {
    RegWriteText(kSettings, "ForceLogout", text);
    return text;
  }
  return RegReadText(kSettings, "ForceLogout").c_str();
}

CString CUserSettings::LoadSaveGroupServerFrameTime(const char* text) {
  // Works as in LoadSaveForceLogout, so the stored time cannot be emptied through this call.
  if (text != nullptr && *text != '\0') {
    RegWriteText(kSettings, "GroupServerFrameTime", text);
    return text;
  }
  return RegReadText(kSettings, "GroupServerFrameTime").c_str();
}

void CUserSettings::SetAutoUserPassword(const CString& password) {
  // Serialize reads this password under the same lock when it applies an automatic user who has no
  // stored password.
  std::lock_guard<std::mutex> lock(g_autoPwdMu);
  g_autoUserPassword = password;
}

void CUserSettings::SetInstallationAutoUser(const char* name, const char* password) {
  std::lock_guard<std::mutex> lock(g_autoPwdMu);
  // Null counts as empty for both arguments, and trimming makes a blank name mean no automatic
  // user. Settings already loaded do not change; the values are used at the next load.
  g_installationAutoUser = name != nullptr ? name : "";
  g_installationAutoUser.Trim();
  g_autoUserPassword = password != nullptr ? password : "";
}

CUserSettings& GetUserSettings() {
  // Built on the first call, and the language guarantees a single construction even when threads
  // race for it. Nothing is loaded here; that takes a Serialize call.
  static CUserSettings settings;
  return settings;
}

void CUserSettings::SetDefaultExchangeSource(std::function<CString()> source) {
  std::lock_guard<std::mutex> lock(g_autoPwdMu);
  g_defaultExchanges = std::move(source);
}

void CUserSettings::ApplyTradeLoginRecord(const YorvP_QUOTE_ACC_INFO* record,
                                          const std::map<std::string, std::string>& extra) {
  // Without a record nothing changes; even the extra values of an earlier login stay.
  if (record == nullptr) return;
  // The record's fields are fixed-size arrays that may be full and have no terminating zero.
  // Taking them by reference keeps the array type, so sizeof gives the field's width and not a
  // pointer's.
  auto text = [](const auto& field) { return CString(std::string(field, strnlen(field, sizeof field)).c_str()); };
  // An empty field in the record keeps the present value, so a login that leaves something out
  // does not erase what was loaded.
  auto put = [&](CString& to, const auto& field) {
    CString v = text(field);
    if (!v.IsEmpty()) to = v;
  };
  put(m_strExchID, record->ExchRight);
  put(m_strNewsID, record->NewsRight);
  put(m_strAppID, record->AppRight);
  put(m_strLastAuthTime, record->LastAuthTime);
  put(m_strKey, record->Key);
  put(m_strDefExch, record->DefExch);
  put(m_strDefExchPush, record->DefExchPush);
  if (CString seq = text(record->SysMsgSeq); !seq.IsEmpty()) {
    // "120" sets both counters to 120, while "4294967295" is the no-value marker and leaves them
    // unchanged, as in loading.
    const unsigned long v = std::strtoul(seq, nullptr, 10);
    if (v != 4294967295UL) m_nSysMsgSeq = m_nSysMsgSeqRecv = static_cast<int>(v);
  }
  put(m_strUserIDFull, record->UserIDFull);
  put(m_strServerTime, record->ServerTime);
  put(m_strAutoLogoutTime, record->AutoLogoutTime);
  put(m_strTradeLoginExtra, record->TradeLoginExtra);
  // Unlike the fields above, the extra values are replaced as a whole: those of the previous login
  // go, and pairs with an empty name or value are left out.
  m_extraValues.clear();
  for (const auto& [name, value] : extra)
    if (!name.empty() && !value.empty()) m_extraValues[name] = value;
}
