/*
 * Turns URL templates, a store host and sign-in values into HTTP requests to a strategy store, and
 * reads the JSON answers. Templates are held by number: ParseStoreInfo fills 1, 2, 3 and 6, while
 * a sign-in can replace 2 and set 4. Order matters: host, login values and store-info text go in
 * first, then DoParserJson fetches the sign-in URL and keeps the session token, without which
 * List, Get and Save send nothing. Those three go through Fetch and ParseAnswer, and hand out
 * results only once the whole answer has passed its checks. The functions at the end find the
 * store's settings in the login or trade service and publish the chosen host process-wide.
 */
#include "miratholm/panes/strategy/StrategyStore.h"

#include <httplib.h>
// The resolver headers httplib takes in define DELETE; the platform names its access right so.
#undef DELETE

#include <cctype>

#include "clientlibs/GoxJSON/GoxJSON.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/layout/CHostSetting.h"
#include "miratholm/quote/CIntTextTable.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/win32/codepage.h"

namespace {

// GET or POST to an http URL of the store; the answer's body, cut off (and refused) beyond the
// bound. err says why nothing came.
bool Fetch(const CString& url, const std::string* post, std::string& body, CString& err) {
  std::string u(static_cast<LPCSTR>(url));
  if (u.rfind("http://", 0) != 0) {
    err = "the store's address is not an http address";
    return false;
  }
  size_t slash = u.find('/', 7);
  std::string host = u.substr(7, slash == std::string::npos ? std::string::npos : slash - 7);
  std::string path = slash == std::string::npos ? "/" : u.substr(slash);
  if (host.empty()) {
    err = "the store's address has no host";
    return false;
  }
  httplib::Client cli("http://" + host);
  // The request blocks its caller: up to 5 seconds to connect, and up to 10 seconds waiting on a
  // read.
  cli.set_connection_timeout(5);
  cli.set_read_timeout(10);
  body.clear();
  bool tooLong = false;
  // The bound is tested before the append, so a GET's body never grows past it; a body of exactly
  // kStoreMaxAnswer bytes still passes. Returning false makes httplib stop the transfer.
  auto receive = [&](const char* data, size_t n) {
    if (body.size() + n > static_cast<size_t>(kStoreMaxAnswer)) {
      tooLong = true;
      return false;
    }
    body.append(data, n);
    return true;
  };
  httplib::Result res = post ? cli.Post(path, *post, "application/json")
                             : cli.Get(path, httplib::Headers(), [](const httplib::Response&) { return true; }, receive);
  // The POST call uses no receiver and hands over its body in one piece, so the length is tested
  // here instead.
  if (post && res) {
    body = res->body;
    if (body.size() > static_cast<size_t>(kStoreMaxAnswer)) tooLong = true;
  }
  // Must come before the test of res: a transfer stopped by receive also ends as a failed result,
  // and would otherwise be reported as an unreachable store.
  if (tooLong) {
    err = "the store's answer is too long";
    return false;
  }
  if (!res) {
    err = "the strategy store cannot be reached";
    return false;
  }
  if (res->status == 401) {
    err = "the strategy store refused the sign-in";
    return false;
  }
  // Redirects are not followed, as httplib does so only when told to; a 302 therefore ends here as
  // "answered 302".
  if (res->status != 200) {
    err.Format("the strategy store answered %d", res->status);
    return false;
  }
  return true;
}

// Success has to be a JSON boolean: 1 or "true" counts as a refusal, just like false or a missing
// member.
bool ParseAnswer(const std::string& body, Json::Value& root, CString& err) {
  if (!GoxJsonParseUtf8(body, root) || !root.isObject()) {
    err = "the store's answer is not JSON";
    return false;
  }
  if (!root.isMember("Success") || !root["Success"].isBool() || !root["Success"].asBool()) {
    err = "the store refused the request";
    return false;
  }
  return true;
}

// Writes out only after all checks have passed, so a refused item leaves it as it was. A missing
// member reads as null through the const value and fails its type test; isObject comes first
// because members may only be looked up on an object.
bool ReadItem(const Json::Value& v, StoredStrategy& out, CString& err) {
  if (!v.isObject() || !v["id"].isInt() || !v["name"].isString() || !v["legs"].isString()) {
    err = "a strategy of the store's answer lacks its id, name or legs";
    return false;
  }
  const std::string name = v["name"].asString(), legs = v["legs"].asString();
  // Lengths are counted in UTF-8 bytes, before the conversion: at three bytes a character, a name
  // of 66 Chinese characters (198 bytes) passes and one of 67 (201) does not. Empty legs are
  // allowed. A NUL is refused because the c_str() copies below would end at it.
  if (v["id"].asInt() <= 0 || name.empty() || name.size() > static_cast<size_t>(kStoreMaxName) ||
      legs.size() > static_cast<size_t>(kStoreMaxLegs) || name.find('\0') != std::string::npos ||
      legs.find('\0') != std::string::npos) {
    err = "a strategy of the store's answer is out of bounds";
    return false;
  }
  out.id = v["id"].asInt();
  // The store speaks UTF-8; the program keeps code-page text.
  out.name = Utf8ToAcp(name).c_str();
  out.legs = Utf8ToAcp(legs).c_str();
  return true;
}

// The encoder's buffer belongs to the caller and goes back through CUrlEncoder::Free once copied.
// A null result gives an empty text.
CString UrlEncoded(const CString& v) {
  CString out;
  if (char* e = CUrlEncoder::Encode(v)) {
    out = e;
    CUrlEncoder::Free(e);
  }
  return out;
}

// A template may mark the token's place either way: "{0}" is first rewritten to the long
// placeholder, then that is replaced. "h/{0}" becomes "h/abc" with the token "abc", and "h/" with
// an empty one.
CString WithToken(CString url, const CString& token) {
  url.Replace("{0}", "[Gox.STRATEGYTOKEN]");
  url.Replace("[Gox.STRATEGYTOKEN]", token);
  return url;
}

}  // namespace

CString TrimSpaces(const CString& text) {
  CString s = text;
  s.Trim();
  return s;
}

// The cipher steps depend on each other, so the chain stops at the first negative result and out
// stays empty. The cipher is URL-encoded here, which is why GetHost puts the token in as it
// stands; encoding it again would alter it.
CString BuildStrategyToken(const CString& userId, const CString& key) {
  CString out;
  CEncryptEngine engine;
  CEncryptSeed seed;
  CString seedText, cipher;
  seedText.Format("%s", static_cast<LPCSTR>(key));
  if (engine.Init() >= 0 && engine.GenSeed(seedText, seed) >= 0 && engine.EncryptMessage(seed, userId, cipher) >= 0) {
    if (char* enc = CUrlEncoder::Encode(cipher)) {
      out = enc;
      CUrlEncoder::Free(enc);
    }
  }
  CString token;
  token.Format("__MelkC__%s", static_cast<LPCSTR>(out));
  return token;
}

// The member holds the trimmed host, while the process-wide text gets the host as given. A host of
// blanks only empties the member and publishes nothing.
void CStrategyStoreClient::SetStoreHost(const CString& host) {
  m_strStoreHost = TrimSpaces(host);
  if (!m_strStoreHost.IsEmpty()) SetCurrentStoreHost(host);
}

void CStrategyStoreClient::SetApiValues(const CString& apiHost, const CString& apiUrl) {
  m_strApiHost = TrimSpaces(apiHost);
  m_strApiUrl = apiUrl;
}

void CStrategyStoreClient::SetTriggerValues(const CString& version, const CString& userId) {
  m_strVersion = version;
  m_strUserId = userId;
}

// Works on a copy, so the stored template keeps its placeholders and can be filled again after the
// host, version or user id changes.
CString CStrategyStoreClient::GetTriggersUrl() const {
  if (m_strApiHost.IsEmpty() || m_strApiUrl.IsEmpty()) return CString();
  CString url = m_strApiUrl;
  url.Replace("Triggers:", "");
  url.Replace("[Mirat.STRATEGYSTOREAPI]", m_strApiHost);
  // Query values: encoded, so that neither can add a parameter or a path.
  url.Replace("{0}", UrlEncoded(m_strVersion));
  url.Replace("{1}", UrlEncoded(m_strUserId));
  return url;
}

void CStrategyStoreClient::SetLoginValues(const CString& dataKey, const CString& appId, const CString& strategyToken) {
  m_strDataKey = dataKey;
  m_strAppId = appId;
  m_strStrategyToken = strategyToken;
}

// Looks up with find, since operator[] would insert an empty entry and IsAvailable counts any
// entry as a template. Callers take the empty text to mean that the template is not set.
CString CStrategyStoreClient::Template(int kind) const {
  auto it = m_templates.find(kind);
  return it == m_templates.end() ? CString() : it->second;
}

// Tries JSON first; a text that does not parse to an object is split at ';' instead. Any JSON
// object gives TRUE, even one that names none of the four members.
BOOL CStrategyStoreClient::ParseStoreInfo(const CString& info) {
  if (info.IsEmpty()) return FALSE;
  Json::Value root;
  if (GoxJsonParseUtf8(static_cast<LPCSTR>(info), root) && root.isObject()) {
    // The kinds are the numbers the getters pass to Template, so both tables in this method and
    // the getters have to change together.
    static const struct {
      const char* name;
      int kind;
    } kMembers[] = {{"Token", 1}, {"Home", 2}, {"My", 3}, {"strategy", 6}};
    for (const auto& m : kMembers)
      if (root.isMember(m.name) && root[m.name].isString()) m_templates[m.kind] = root[m.name].asString().c_str();
    return TRUE;
  }
  m_parts.clear();
  CString text = info;
  // Empty pieces are dropped and take no position: "a;;b" yields the parts a and b. The condition
  // is <= so that a last piece without a ';' is read too; at then becomes the length plus one and
  // ends the loop.
  for (int at = 0; at <= text.GetLength();) {
    int end = text.Find(';', at);
    if (end < 0) end = text.GetLength();
    if (end > at) m_parts.push_back(text.Mid(at, end - at));
    at = end + 1;
  }
  // Pieces are assigned by position, not by their prefix: the fourth goes to template 6 and a
  // fifth is ignored. Prefixes such as "Home:" stay in the template until its getter removes them.
  static const int kKinds[] = {1, 2, 3, 6};
  for (size_t i = 0; i < m_parts.size() && i < 4; ++i) m_templates[kKinds[i]] = m_parts[i];
  return TRUE;
}

// Returns the complete sign-in URL, not just the host, and is empty while template 1 is not set.
// Only the store host is logged, none of the sign-in values.
CString CStrategyStoreClient::GetHost() const {
  CString url = Template(1);
  if (url.IsEmpty()) return url;
  GoxMainLog()(64).Write("CStrategyStore::GetHost() = %s", static_cast<LPCSTR>(m_strStoreHost));
  url.Replace("[Mirat.STRATEGYSTORE]", m_strStoreHost);
  url.Replace("Token:", "");
  // The sign-in values are query values: encoded, so that none of them can add a parameter.
  url.Replace("{0}", UrlEncoded(m_strDataKey));
  url.Replace("{1}", m_strStrategyToken);  // already URL-encoded
  url.Replace("{2}", UrlEncoded(m_strAppId));
  return url;
}

// Puts in the token but leaves "[Mirat.STRATEGYSTORE]" standing; whoever requests the page has to
// replace it with the host. GetMyUrl does the same, and List makes that replacement.
CString CStrategyStoreClient::GetHomeUrl() const {
  CString url = Template(2);
  if (url.IsEmpty()) return url;
  url.Replace("Home:", "");
  return WithToken(url, m_strToken);
}

CString CStrategyStoreClient::GetMyUrl() const {
  CString url = Template(3);
  if (url.IsEmpty()) return url;
  url.Replace("My:", "");
  return WithToken(url, m_strToken);
}

// No token goes in here. Get and Save append it as "?t=...", so this template must not carry a
// query of its own.
CString CStrategyStoreClient::GetStrategyUrl() const {
  CString url = Template(6);
  url.Replace("strategy:", "");
  return url;
}

// Each FALSE return comes before the first assignment, so a failed sign-in keeps the earlier token
// and templates.
BOOL CStrategyStoreClient::DoParserJson() {
  const CString url = GetHost();
  if (url.IsEmpty()) return FALSE;
  std::string body;
  CString err;
  if (!Fetch(url, nullptr, body, err) || body.empty()) return FALSE;
  Json::Value root;
  std::string why;
  if (!GoxJsonParseUtf8(body, root, &why) || !root.isObject()) {
    GoxMainLog()(8).Write("CKelvoStrategyStoreURL::DoParserJson() - GetResponseError(): %s", why.c_str());
    return FALSE;
  }
  // An answer without "Success" is accepted. With it, the value must be true and all five words
  // must occur somewhere in the raw body, whatever their place in the JSON.
  if (root.isMember("Success")) {
    const bool success = root["Success"].isBool() && root["Success"].asBool();
    bool words = true;
    for (const char* w : {"Result", "Success", "token", "home", "logout"}) words = words && body.find(w) != std::string::npos;
    if (!success || !words) {
      // The answer carries the session token: its length is logged, never its text.
      GoxMainLog()(8).Write("CKelvoStrategyStoreURL::DoParserJson() - Success: %d, Response: %d bytes", success ? 1 : 0,
                            static_cast<int>(body.size()));
      return FALSE;
    }
  }
  if (root.isMember("Result") && root["Result"].isObject()) {
    const Json::Value& r = root["Result"];
    if (r.isMember("token")) {
      if (!r["token"].isString() || r["token"].asString().empty() || r["token"].asString().size() > kStoreMaxToken) {
        GoxMainLog()(8).Write("CKelvoStrategyStoreURL::DoParserJson() - the answer's token is out of bounds");
        return FALSE;
      }
      m_strToken = r["token"].asString().c_str();
    }
    // From here on the answer's home template replaces the one from the store-info text. Template
    // 4 is set nowhere else.
    if (r.isMember("home") && r["home"].isString()) m_templates[2] = r["home"].asString().c_str();
    if (r.isMember("logout") && r["logout"].isString()) m_templates[4] = r["logout"].asString().c_str();
  }
  return TRUE;
}

// Reads into a local list and swaps at the end, so one bad item leaves the caller's list
// untouched.
BOOL CStrategyStoreClient::ParseList(const std::string& body, std::vector<StoredStrategy>& out, CString& err) {
  Json::Value root;
  if (!ParseAnswer(body, root, err)) return FALSE;
  const Json::Value& items = root["Items"];
  if (!root["Count"].isInt() || !items.isArray()) {
    err = "the store's list lacks its count or items";
    return FALSE;
  }
  const int count = root["Count"].asInt();
  // The count is bounded before the list is allocated from it: 500 passes, 501 does not. It must
  // also equal the number of items, as the loop indexes by it.
  if (count < 0 || count > kStoreMaxItems || static_cast<int>(items.size()) != count) {
    err = "the store's list count does not match its items";
    return FALSE;
  }
  std::vector<StoredStrategy> list(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (!ReadItem(items[i], list[static_cast<size_t>(i)], err)) return FALSE;
  out.swap(list);
  return TRUE;
}

// A missing "Result" turns into a null value here, which ReadItem refuses.
BOOL CStrategyStoreClient::ParseOne(const std::string& body, StoredStrategy& out, CString& err) {
  Json::Value root;
  if (!ParseAnswer(body, root, err)) return FALSE;
  return ReadItem(root["Result"], out, err) ? TRUE : FALSE;
}

BOOL CStrategyStoreClient::List(std::vector<StoredStrategy>& out, CString& err) const {
  CString url = GetMyUrl();
  url.Replace("[Mirat.STRATEGYSTORE]", m_strStoreHost);
  // Only a sign-in sets the token, so an empty one means that none has succeeded yet.
  if (url.IsEmpty() || m_strToken.IsEmpty()) {
    err = "not signed in to the strategy store";
    return FALSE;
  }
  std::string body;
  return Fetch(url, nullptr, body, err) && ParseList(body, out, err);
}

BOOL CStrategyStoreClient::Get(int id, StoredStrategy& out, CString& err) const {
  CString url = GetStrategyUrl();
  url.Replace("[Mirat.STRATEGYSTORE]", m_strStoreHost);
  if (url.IsEmpty() || m_strToken.IsEmpty()) {
    err = "not signed in to the strategy store";
    return FALSE;
  }
  CString q;
  // For the token "abc" and id 7 this appends "?t=abc&id=7".
  q.Format("?t=%s&id=%d", static_cast<LPCSTR>(m_strToken), id);
  std::string body;
  return Fetch(url + q, nullptr, body, err) && ParseOne(body, out, err);
}

// Sends the name and legs but not s.id; the store's answer names the id. *id is written only on
// success, and id may be null.
BOOL CStrategyStoreClient::Save(const StoredStrategy& s, int* id, CString& err) const {
  CString url = GetStrategyUrl();
  url.Replace("[Mirat.STRATEGYSTORE]", m_strStoreHost);
  if (url.IsEmpty() || m_strToken.IsEmpty()) {
    err = "not signed in to the strategy store";
    return FALSE;
  }
  if (s.name.IsEmpty() || s.name.GetLength() > kStoreMaxName || s.legs.GetLength() > kStoreMaxLegs) {
    err = "the strategy's name or legs are out of bounds";
    return FALSE;
  }
  Json::Value req(Json::objectValue);
  req["name"] = AcpToUtf8(static_cast<LPCSTR>(s.name));
  req["legs"] = AcpToUtf8(static_cast<LPCSTR>(s.legs));
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  const std::string post = Json::writeString(writer, req);
  std::string body;
  if (!Fetch(url + "?t=" + m_strToken, &post, body, err)) return FALSE;
  Json::Value root;
  if (!ParseAnswer(body, root, err)) return FALSE;
  if (!root["Result"].isObject() || !root["Result"]["id"].isInt() || root["Result"]["id"].asInt() <= 0) {
    err = "the store's answer lacks the saved strategy's id";
    return FALSE;
  }
  if (id) *id = root["Result"]["id"].asInt();
  return TRUE;
}

BOOL CStrategyStoreTSInfo::Refresh() {
  CDealMgr* deals = DealMgr();
  if (!deals) return FALSE;
  // Looked up on each call rather than held, because the active service can change between calls.
  const CBrokerServiceInfo* broker = GetBrokerServiceInfo(deals->GetActServiceTSID());
  if (!broker) return FALSE;
  // The broker's setting record of the strategy store's view carries both texts.
  m_strStoreInfo = broker->GetViewSettingText(kStoreViewId, 2);
  m_strItem4 = broker->GetViewSettingText(kStoreViewId, 4);
  return TRUE;
}

namespace {

CString LoginExtraValue(const char* name) {
  char buf[1024] = "";
  return VornGetUserExtraValue("", name, buf, sizeof buf) ? CString(buf) : CString();
}

}  // namespace

BOOL StrategyStoreUsesTradeServiceInfo() { return LoginExtraValue("StrategyStoreURL").IsEmpty(); }

// A text 7 of blanks only counts as missing and falls through to the login extra value. If the
// data-service information cannot be had, the extra value is not asked for.
CString StrategyStoreApiHost() {
  HalpSInfo info;
  if (!VornGetHalpSInfo(info)) return CString();
  const CString host = TrimSpaces(info.str[7]);
  return host.IsEmpty() ? TrimSpaces(LoginExtraValue("StrategyStoreAPI")) : host;
}

CString GetCurrentStoreHost() {
  CString host;
  GetStrategyStoreHost(&host);
  return host;
}

// The process-wide text is set first and does not depend on a stock manager; the table entries
// follow only when both manager and table exist.
void SetCurrentStoreHost(const CString& host) {
  SetStrategyStoreHost(host);
  if (CStockMgr* mgr = CStockMgr::Get()) {
    if (IIntTextTable* table = mgr->GetIntTextTable()) {
      table->Set(1, host);
      table->Set(8, host);
    }
  }
}
