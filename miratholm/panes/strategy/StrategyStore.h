// The strategy store's client: where the store's pages live (URL templates from the store-info
// text, with the store host and tokens put in), the sign-in that trades the program's strategy
// token for the store's session token, and the user's saved strategies (list, one, save).
// The tokens are never written to the log, and every answer is read with its counts and
// lengths checked: an answer that breaks a bound is refused whole.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

struct StoredStrategy {
  int id = 0;
  CString name;
  CString legs;  // the strategy file's leg lines
};

// Bounds of the store's answers.
enum : int {
  kStoreMaxAnswer = 256 * 1024,
  kStoreMaxItems = 500,
  kStoreMaxName = 200,
  kStoreMaxLegs = 8192,
  kStoreMaxToken = 256,
};

CString TrimSpaces(const CString& text);
// "__MelkC__" and the user id enciphered under the deployment's key, URL-encoded; the prefix
// alone when a step of the cipher fails.
CString BuildStrategyToken(const CString& userId, const CString& key);

class CStrategyStoreClient {
 public:
  // The store host ("host:port"), trimmed.
  void SetStoreHost(const CString& host);
  CString GetStoreHost() const { return m_strStoreHost; }
  // The values the sign-in URL carries: the data key, the application id and the strategy token.
  void SetLoginValues(const CString& dataKey, const CString& appId, const CString& strategyToken);

  // Fills the templates from a store-info text (JSON members or ';'-separated pieces); FALSE
  // for an empty text. Templates the text does not name keep their value.
  BOOL ParseStoreInfo(const CString& info);
  // Signs in at GetHost(); FALSE (logged without the answer's tokens) on a failed or refused
  // answer.
  BOOL DoParserJson();

  CString GetHost() const;
  CString GetHomeUrl() const;
  CString GetMyUrl() const;
  CString GetLogoutUrl() const { return Template(4); }
  CString GetSpareUrl() const { return Template(5); }
  CString GetStrategyUrl() const;
  CString GetToken() const { return m_strToken; }
  // The trigger interface: its host and URL template ("Triggers:" and "[Mirat.STRATEGYSTOREAPI]",
  // "{0}" the program's version, "{1}" the user's full id).
  void SetApiValues(const CString& apiHost, const CString& apiUrl);
  void SetTriggerValues(const CString& version, const CString& userId);
  CString GetApiHost() const { return m_strApiHost; }
  CString GetApiUrl() const { return m_strApiUrl; }
  CString GetApiUrl2() const { return m_strApiUrl; }
  // Empty without an API host or URL template.
  CString GetTriggersUrl() const;
  BOOL IsAvailable() const { return !m_templates.empty() && !m_strStoreHost.IsEmpty(); }

  // The saved strategies; FALSE with a reason in err.
  BOOL List(std::vector<StoredStrategy>& out, CString& err) const;
  BOOL Get(int id, StoredStrategy& out, CString& err) const;
  BOOL Save(const StoredStrategy& s, int* id, CString& err) const;

  // Parsers of the answers (also used by the requests above).
  static BOOL ParseList(const std::string& body, std::vector<StoredStrategy>& out, CString& err);
  static BOOL ParseOne(const std::string& body, StoredStrategy& out, CString& err);

 private:
  CString Template(int kind) const;
  CString m_strStoreHost, m_strDataKey, m_strAppId, m_strStrategyToken;
  std::map<int, CString> m_templates;
  std::vector<CString> m_parts;
  CString m_strToken;
  CString m_strApiHost, m_strApiUrl, m_strVersion, m_strUserId;
};

// The store values the active trade service's broker names in its setting record of view 11001
// (field 2 the store-info text, field 4 the second text), read again by each Refresh.
class CStrategyStoreTSInfo {
 public:
  static constexpr int kStoreViewId = 11001;
  // FALSE (the texts kept) without a trade library or broker information for the active service.
  BOOL Refresh();
  CString GetStoreInfo() const { return m_strStoreInfo; }
  CString GetItem4() const { return m_strItem4; }

 private:
  CString m_strStoreInfo, m_strItem4;
};

// The login's own store values win whenever it names a store; else the trade service's.
BOOL StrategyStoreUsesTradeServiceInfo();
// The trigger interface's host: text 7 of the login's data-service information, else the login
// extra value "StrategyStoreAPI"; empty without a login module.
CString StrategyStoreApiHost();
// The store host the user works with (the docking host's choice): the process-wide text, and
// its replacement, which also goes into the stock manager's text table as entries 1 and 8.
CString GetCurrentStoreHost();
void SetCurrentStoreHost(const CString& host);

// Whether the login names a store (its pages and host); nothing is asked of the store.
BOOL IsStrategyStoreNamed();
// The store the login names, ready to sign in: its templates and host, and the values the
// sign-in carries (the data key, the application id, the user's strategy token). FALSE when the
// login names no store.
BOOL PrepareStrategyStore(CStrategyStoreClient* client);
// The store's home page for the user: signed in anew (a fresh session token), the token and the
// store host put in. Empty when the login names no store, the sign-in fails or the home
// template does not name the store's host.
CString StrategyStoreHomeUrl(CStrategyStoreClient* client);
// The same for a client that has its templates, host and sign-in values.
CString SignedInHomeUrl(CStrategyStoreClient* client);
