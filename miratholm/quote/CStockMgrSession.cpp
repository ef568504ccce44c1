// The stock manager's share of the session: the initial rule file of the user data folder, the
// login's match-report mode, the account filter and the trade-source names.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/Rusk3/CPugiXmlDocument.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/files.h"

namespace {

// Prepares a user's session: it resets the rule files once per rule level, works out which
// accounts' reports may be shown and reads the trade-source names. ApplyInitRule keeps its record
// in m_userFolder, so that folder has to be set first. UpdateMatchReportMode drives the account
// filter: stage 2 loads it through ReloadAccounts, which fills m_accounts and registers the ids
// with the order-routing service, and stage 0 withdraws them and empties the map.
// IsAuthorizedAccount and JoinAccounts read that same map. Account message subscriptions run
// through callbacks shared by the managers, under the service name GetDrixServiceName finds.
constexpr char kInitRuleFile[] = "InitRule.xml";
// The level ApplyInitRule records. A file that stores a lower one gets the resets of the levels
// above it, so a longer list in RuleFiles reaches users with a recorded level only if this number
// rises too.
constexpr int kRuleLevel = 1;
// The sales authorisation's answers: the accounts follow, or the branch may watch none.
constexpr int kSalesAuthGranted = 6;
constexpr int kSalesAuthRefused = 9;
// The desktop that shows the page of the match-report mode.
constexpr int kMatchReportDesktop = 2;

// The system files of each rule level (level 0 has none).
const std::vector<UINT>& RuleFiles(int level) {
  // Static, because the function hands out a reference to one of them.
  static const std::vector<UINT> none, one = {2240, 2241, 2242, 2243};
  return level == 1 ? one : none;
}

// Works by file name, as the reset call needs one. An id without a name is skipped and the
// remaining ids are still handled.
void ResetRuleFiles(const std::vector<UINT>& ids) {
  for (UINT id : ids) {
    CString name;
    if (goxRcMapIDToFileName(id, name) && !name.IsEmpty()) goxRcDoResetSysFileByName(name);
  }
}

}  // namespace

// ---- Initial rule file -------------------------------------------------------------------------

BOOL CStockMgr::HasInitRuleFile() const {
  // Tests existence alone: a damaged file counts as present, so ApplyInitRule tries to load it and
  // stops there.
  CString path;
  path.Format("%s\\%s", m_userFolder.GetString(), kInitRuleFile);
  return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// The saved file is the record that the resets were done. It is written after them, so a run that
// is cut short or cannot save repeats the same resets at the next call.
void CStockMgr::ApplyInitRule() {
  CString path;
  path.Format("%s\\%s", m_userFolder.GetString(), kInitRuleFile);
  if (HasInitRuleFile()) {
    CPugiXmlDocument doc;
    // A file that cannot be read is left alone, and so are the files it would reset.
    if (!doc.LoadFile(path)) return;
    // A missing element and an empty value both come out of atoi as 0, so such a file is treated
    // as level 0.
    int level = atoi(doc.SelectSingleNode("/Setting/InitRule").Attribute("value").Value());
    // An equal or higher value, such as 7, returns before the save, so the file keeps its number
    // and its exact text.
    if (level >= kRuleLevel) return;
    // With 0 stored the loop runs for l = 1 and ends. A negative value also visits level 0, whose
    // list is empty.
    for (int l = kRuleLevel; l >= 0 && l > level; l--) ResetRuleFiles(RuleFiles(l));
  } else {
    ResetRuleFiles(RuleFiles(kRuleLevel));
  }
  // The document is built from nothing, so other content of an older file is not carried over.
  CPugiXmlDocument doc;
  CPugiXmlNode decl = doc.AppendChild(RUSK_NODE_DECLARATION);
  decl.SetAttribute("version", "1.0");
  CPugiXmlNode rule = doc.AppendChild("Setting").AppendChild("InitRule");
  rule.SetAttribute("ver", "1.0");
  CString value;
  value.Format("%d", kRuleLevel);
  rule.SetAttribute("value", value);
  if (!doc.SaveFile(path, "  ", RUSK_FORMAT_INDENT))
    GoxMainLog().Write("CStockMgr::ApplyInitRule cannot write %s: %s", path.GetString(), doc.GetLastError().GetString());
}

// ---- Match-report mode and accounts ------------------------------------------------------------

int CStockMgr::MiratModeFromDrix(const VORN_DRIX_INFO& info) {
  // Without a branch the kind does not count: an empty id with kind 3 gives 0, while "B01" with
  // kind 3 gives 2.
  if (info.strBranchID.IsEmpty()) return 0;
  switch (info.nKind) {
    case 0:
      return 0;
    case 1:
      return 4;
    case 3:
      return 2;
    default:
      return 1;
  }
}

// Key 0 asks for the branch id, another key for a service name; either output pointer may be null.
// The title is filled before the key is looked up, so it is set even when the key is unknown and
// the answer is FALSE. An unknown key empties the name, but a missing login or record leaves both
// strings untouched.
BOOL CStockMgr::GetDrixServiceName(CString* name, CString* title, int key, BOOL needLogin) {
  if (needLogin && !VornIsLogin()) return FALSE;
  VORN_DRIX_INFO info;
  if (!VornGetDrixInfo(&info)) return FALSE;
  if (title) *title = info.strTitle;
  if (key == 0) {
    if (name) *name = info.strBranchID;
    return TRUE;
  }
  // The first service whose key is the one asked for.
  for (const VORN_DRIX_SERVICE& e : info.services) {
    if (e.nKey != key) continue;
    if (name) *name = e.strName;
    return TRUE;
  }
  if (name) name->Empty();
  return FALSE;
}

// Pads short numeric ids to seven digits. atoi stops at the first character that is no digit, so
// "123" gives "0000123" and "12AB" gives "0000012". Ids of seven or more characters, and those
// that parse to 0 such as "ABC", come back unchanged.
CString CStockMgr::NormaliseAccountID(const CString& id) {
  int n = atoi(id);
  if (id.GetLength() < 7 && n != 0) {
    CString padded;
    padded.Format("%.7d", n);
    return padded;
  }
  return id;
}

// Replaces the filter instead of adding to it. Ids that normalise alike, such as "123" and
// "0000123", share one entry.
void CStockMgr::SetAccounts(const CStringArray& ids) {
  m_accounts.clear();
  for (INT_PTR i = 0; i < ids.GetSize(); i++) m_accounts[NormaliseAccountID(ids[i]).GetString()] = nullptr;
}

// An empty filter admits any account, a filled one needs an exact match. The argument is not
// normalised here, so "123" misses a stored "0000123".
BOOL CStockMgr::IsAuthorizedAccount(const CString& account) const {
  if (!m_bReady) return FALSE;
  return m_accounts.empty() || m_accounts.count(account.GetString()) ? TRUE : FALSE;
}

// Appends to the text already in out, in the map's sorted order. With no accounts out is left
// alone.
BOOL CStockMgr::JoinAccounts(CString* out) const {
  if (!out || m_accounts.empty()) return FALSE;
  for (const auto& a : m_accounts) {
    if (!out->IsEmpty()) *out += ",";
    *out += a.first.c_str();
  }
  return TRUE;
}

namespace {

// The order-routing service learns (flag 1) or forgets (0) the accounts whose reports are shown.
void RegisterAccounts(const std::map<std::string, void*>& accounts, int flag) {
  for (const auto& a : accounts) {
    DrixParamUniqueAID p;
    std::memset(&p, 0, sizeof p);
    std::strncpy(p.szAccount, a.first.c_str(), 10);
    p.nFlag = flag;
    DrixUniqueAID(&p);
  }
}

}  // namespace

// Takes the ids from the login record or, with fromSalesAuth, from the branch's sales
// authorisation; both need a login. The answer is TRUE even when nothing was read, so callers
// cannot tell from it whether the filter changed.
BOOL CStockMgr::ReloadAccounts(BOOL fromSalesAuth) {
  CStringArray ids;
  bool read = false;
  if (!fromSalesAuth && VornIsLogin()) {
    VORN_DRIX_INFO info;
    if (VornGetDrixInfo(&info) && info.strAccounts.GetLength() > 0) {
      std::string text = info.strAccounts.GetString();
      size_t start = 0;
      for (;;) {
        // For "1,2" the first pass finds the comma at 1, adds "1" and sets start to 2; the second
        // finds none, adds "2" and leaves.
        size_t comma = text.find(',', start);
        ids.Add(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start).c_str());
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      read = true;
    }
  } else if (fromSalesAuth && VornIsLogin()) {
    // The branch's sales authorisation names the accounts a sales person may watch.
    CString branch, title;
    GetDrixServiceName(&branch, &title, 0, TRUE);
    DrixParamSalesAuth p;
    std::memset(&p, 0, sizeof p);
    std::strncpy(p.szTitle, title.GetString(), 10);
    std::strncpy(p.szBranch, branch.GetString(), 10);
    IDrixSalesAuth* answer = nullptr;
    if (DrixGetSalesAuth(&p, &answer) && answer != nullptr) {
      const int status = answer->GetStatus();
      if (status == kSalesAuthGranted) {
        for (int i = 0; i < answer->GetAccountCount(); i++) ids.Add(answer->GetAccount(i));
        read = true;
      } else if (status == kSalesAuthRefused) {
        // With m_bReady cleared IsAuthorizedAccount refuses each account, whereas an empty
        // m_accounts would admit them. read stays false, so the list itself is kept.
        m_bReady = 0;
      }
      // Released whatever the status was, after the accounts have been copied into ids.
      answer->Release();
    }
  }
  // Without an answer from the source, the current filter and its registrations stay in force.
  if (!read) return TRUE;
  // Has to come first: the registration and the joined text below use the normalised ids in
  // m_accounts, not the raw ones in ids.
  SetAccounts(ids);
  RegisterAccounts(m_accounts, 1);
  CString joined, branch;
  JoinAccounts(&joined);
  if (m_nMiratMode != 0) GetDrixServiceName(&branch, nullptr, 0, TRUE);
  CGoxLogLine line = GoxMainLog()(256);
  switch (m_nMiratMode) {
    case 0:
      line.Write("Mirat Mode : Normal");
      break;
    case 1:
      line.Write("Mirat Mode : Match Report Sales");
      if (joined.IsEmpty())
        line.Write(" No AIDs");
      else
        line.Write("AIDs : %s", joined.GetString());
      line.Write("BID : %s", branch.GetString());
      break;
    case 2:
      line.Write("Mirat Mode : Match Report VIP");
      line.Write("AIDs : %s", joined.GetString());
      line.Write("BID : %s", branch.GetString());
      break;
    case 4:
      line.Write("Mirat Mode : Match Reprot Lobby");
      line.Write("BID : %s", branch.GetString());
      break;
    default:
      line.Write("Mirat Mode : Undefined");
      line.Write("BID : %s", branch.GetString());
      break;
  }
  return TRUE;
}

// ---- Account message subscriptions --------------------------------------------------------------

namespace {

// A function-local static, built on first use, so one set of callbacks serves every manager.
CStockMgr::AccountPush& Push() {
  static CStockMgr::AccountPush push;
  return push;
}

}  // namespace

void CStockMgr::SetAccountPush(AccountPush push) { Push() = std::move(push); }

// TRUE means that the service was found and there was something to do. Results of the single
// subscriptions are not gathered, so one that fails does not show here.
BOOL CStockMgr::SubscribeAccountMessages(const CStringArray* add, const CStringArray* remove, int key,
                                         BOOL needLogin) {
  CString service;
  if (!GetDrixServiceName(&service, nullptr, key, needLogin) || service.IsEmpty()) return FALSE;
  std::vector<CString> adds, removes;
  if (add)
    for (INT_PTR i = 0; i < add->GetSize(); i++) adds.push_back(add->GetAt(i));
  if (remove)
    for (INT_PTR i = 0; i < remove->GetSize(); i++) removes.push_back(remove->GetAt(i));
  if (adds.empty() && removes.empty()) return FALSE;
  // An account both added and removed keeps its subscription untouched: each added entry cancels
  // the first equal entry still to be removed.
  for (auto a = adds.begin(); a != adds.end();) {
    // With adds {A, B} and removes {B, C}, A finds no partner and B leaves both lists, so A is
    // subscribed and C is dropped. Two removals of B against one addition leave one removal.
    auto r = std::find(removes.begin(), removes.end(), *a);
    if (r == removes.end()) {
      ++a;
      continue;
    }
    removes.erase(r);
    // erase returns the entry after the removed one, so this path must not advance the iterator
    // again.
    a = adds.erase(a);
  }
  for (const CString& a : adds) SetAccountSubscription(service, a, TRUE);
  for (const CString& r : removes) SetAccountSubscription(service, r, FALSE);
  return TRUE;
}

BOOL CStockMgr::SetAccountSubscription(const CString& serviceName, const CString& account, BOOL add) {
  if (serviceName.IsEmpty() || account.IsEmpty() || !Push().subscribe) return FALSE;
  return Push().subscribe(serviceName, account, add);
}

BOOL CStockMgr::RefreshAccountMessage(const CString& serviceName, const CString& account) {
  if (serviceName.IsEmpty() || account.IsEmpty() || !Push().refresh) return FALSE;
  return Push().refresh(serviceName, account);
}

BOOL CStockMgr::UpdateMatchReportMode(int stage) {
  // The frames' desktops follow the mode where frames are installed; the account filter follows
  // the login in any case, so a logout never leaves the accounts registered.
  IMatchReportFrames* frames = GetMatchReportFrames();
  // A count of 0 without installed frames keeps the loops below from touching the null pointer.
  const int nFrames = frames ? frames->GetFrameCount() : 0;
  if (stage == 0) {
    for (int f = 0; f < nFrames; f++) {
      // The frame leaves its desktop before the tab is hidden; desktops 0 and 1 are left as they
      // are.
      if (frames->GetActiveDesktop(f) > 1) frames->SwitchToDesktop(f, 0);
      frames->HideDesktopTab(f, kMatchReportDesktop);
    }
    // Must run before the clear, since it walks m_accounts to withdraw each id.
    RegisterAccounts(m_accounts, 0);
    m_accounts.clear();
  } else if (stage == 2) {
    for (int f = 0; f < nFrames; f++)
      if (frames->IsDesktopTabShown(f, kMatchReportDesktop) && m_nMiratMode != 0)
        frames->OpenModePage(f, m_nMiratMode, kMatchReportDesktop);
    ReloadAccounts(FALSE);
  }
  return TRUE;
}

// ---- Trade names -------------------------------------------------------------------------------

BOOL CStockMgr::LoadTradeNames() {
  // The maps are cleared only once the text has parsed, so a failed call keeps the names loaded
  // before.
  std::vector<char> buf(5120, 0);
  if (!VornGetUserInfo(24, buf.data(), static_cast<int>(buf.size()), "Source") || !buf[0]) return FALSE;
  CPugiXmlDocument doc;
  if (!doc.LoadXml(buf.data()) || doc.DocumentElement().IsNull()) return FALSE;
  const char* paths[2] = {"/Source/Stock", "/Source/Future"};
  for (int m = 0; m < 2; m++) {
    m_tradeNames[m].clear();
    CPugiXmlNode node = doc.SelectSingleNode(paths[m]);
    for (CPugiXmlNode c = node.SelectSingleNode("*"); !c.IsNull(); c = c.SelectSingleNode("following-sibling::*")) {
      CPugiXmlAttribute id = c.Attribute("TradeID"), name = c.Attribute("TradeName");
      // An element without either attribute is skipped, and a repeated TradeID keeps its last
      // name.
      if (!id.IsNull() && !name.IsNull()) m_tradeNames[m][id.Value().GetString()] = name.Value().GetString();
    }
  }
  return TRUE;
}

BOOL CStockMgr::GetTradeName(int market, const CString& tradeID, CString* name) const {
  if (market < 0 || market > 1 || !name) return FALSE;
  auto it = m_tradeNames[market].find(tradeID.GetString());
  if (it == m_tradeNames[market].end()) return FALSE;
  *name = it->second.c_str();
  return TRUE;
}

// Appends to out without clearing it. A market without names still answers TRUE; market 0 is
// stocks, 1 futures.
BOOL CStockMgr::ListTradeNames(int market, std::vector<std::pair<CString, CString>>* out) const {
  if (market < 0 || market > 1 || !out) return FALSE;
  for (const auto& t : m_tradeNames[market]) out->emplace_back(t.first.c_str(), t.second.c_str());
  return TRUE;
}
