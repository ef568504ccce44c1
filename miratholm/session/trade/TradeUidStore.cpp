/*
 * Keeps, in memory, a tree of entries, their users and each user's accounts and settings, searched
 * from front to back by exact id. Callers reach an entry by its TSID through the store and then
 * work on its users; the setters add a missing user through Ensure, while lookups and the clearing
 * calls never do. Entries and users are held by unique_ptr, so a pointer to one outlasts growth
 * and reordering of the lists and ends when it is removed. The order of the users matters, as the
 * identity file is written in it.
 */
#include "miratholm/session/trade/TradeUidStore.h"

#include <algorithm>
#include <strings.h>

#include <cstring>

// The pointer leads into the vector: adding an account or clearing the user can make it invalid,
// so it should not be kept across such calls. An index out of range gives null.
const YorvP_ACCOUNT_INFO* CTradeUidUser::GetAccount(int i) const {
  return i >= 0 && i < GetAccountCount() ? &m_accounts[static_cast<size_t>(i)] : nullptr;
}

const YorvP_CASETTINGS* CTradeUidUser::GetCASetting(int i) const {
  return i >= 0 && i < GetCASettingCount() ? &m_ca[static_cast<size_t>(i)] : nullptr;
}

// An empty value only reads, so these three calls cannot blank a field; RemoveAllUsers empties the
// main UID directly.
CString CTradeUidEntry::TSID(const CString& value) {
  if (!value.IsEmpty()) m_strTSID = value;
  return m_strTSID;
}

CString CTradeUidEntry::MainUID(const CString& value) {
  if (!value.IsEmpty()) m_strMainUID = value;
  return m_strMainUID;
}

CString CTradeUidEntry::DisplayName(const CString& value) {
  if (!value.IsEmpty()) m_strName = value;
  return m_strName;
}

CTradeUidUser* CTradeUidEntry::GetUserAt(int i) const {
  return i >= 0 && i < GetUserCount() ? m_users[static_cast<size_t>(i)].get() : nullptr;
}

// The lines describe the current UID, not the main one. With main UID "U1", current UID "U2",
// account "A7" and no authorisation key, three lines come out and X-Zoph-AUTHKEY is missing.
CString CTradeUidEntry::BuildIdentityHeaders(const CString& accountId) const {
  const CTradeUidUser* user = FindUser(m_strUID);
  if (user == nullptr) return CString();
  CString headers;
  auto line = [&headers](const char* name, const CString& value) {
    if (value.IsEmpty()) return;
    // The cast matters where char is signed: a code-page byte such as 0xA4 would be negative
    // there, count as below 0x20 and drop the whole value.
    for (int i = 0; i < value.GetLength(); ++i)
      if (static_cast<unsigned char>(value[i]) < 0x20 || value[i] == 0x7F) return;
    headers += CString(name) + ": " + value + "\r\n";
  };
  line("X-Zoph-UIDMAIN", m_strMainUID);
  line("X-Zoph-UID", m_strUID);
  line("X-Zoph-AID", accountId);
  line("X-Zoph-AUTHKEY", user->GetAuthKey());
  return headers;
}

CTradeUidUser* CTradeUidEntry::FindUser(const CString& uid) const {
  if (uid.IsEmpty()) return nullptr;
  for (const auto& u : m_users)
    if (u->m_strUID == uid) return u.get();
  return nullptr;
}

BOOL CTradeUidEntry::IsUserLoggedIn(const CString& uid) const {
  CTradeUidUser* u = FindUser(uid);
  return u && u->m_bLoggedIn ? TRUE : FALSE;
}

// Null only for an empty uid. A new user goes to the end of the list, and the search before it
// keeps each UID there once.
CTradeUidUser* CTradeUidEntry::Ensure(const CString& uid) {
  if (uid.IsEmpty()) return nullptr;
  if (CTradeUidUser* u = FindUser(uid)) return u;
  m_users.push_back(std::make_unique<CTradeUidUser>(uid));
  return m_users.back().get();
}

void CTradeUidEntry::AddAccount(const YorvP_ACCOUNT_INFO& account, const CString& uid) {
  CString owner = uid.IsEmpty() ? CString(account.UID) : uid;
  // Asked before Ensure, after which the user would always be found. A user already present, for
  // example from the identity file, thus keeps its display id.
  const BOOL known = FindUser(owner) != nullptr;
  CTradeUidUser* u = Ensure(owner);
  if (!u) return;
  // The trade API names no display id of its own: a user it brings in shows its user id, which
  // also keeps the user in the identity file (an association without a display id is not read).
  if (!known) u->SetDispUID(owner);
  // An account is one trade id of one account type: a stock and a futures account may share
  // the id, and the brokerage does not keep to one case for its letters.
  for (YorvP_ACCOUNT_INFO& a : u->m_accounts)
    if (a.Type == account.Type && strncasecmp(a.TradeID, account.TradeID, sizeof a.TradeID) == 0) {
      // Overwritten in place, so the account keeps its index and takes the new spelling of its
      // trade id.
      a = account;
      return;
    }
  u->m_accounts.push_back(account);
}

// The comparison covers the whole struct, including bytes behind a string's end, so callers should
// zero a setting before filling it; otherwise equal texts can be held twice.
void CTradeUidEntry::AddCASetting(const CString& uid, const YorvP_CASETTINGS& settings) {
  CTradeUidUser* u = Ensure(uid);
  if (!u) return;
  // A setting already held is not held twice.
  for (const YorvP_CASETTINGS& held : u->m_ca)
    if (std::memcmp(&held, &settings, sizeof held) == 0) return;
  u->m_ca.push_back(settings);
}

void CTradeUidEntry::ClearCASettings(const CString& uid) {
  if (CTradeUidUser* u = FindUser(uid)) u->m_ca.clear();
}

void CTradeUidEntry::SetAuthKey(const CString& uid, const CString& key) {
  if (CTradeUidUser* u = Ensure(uid)) u->m_strAuthKey = key;
}

void CTradeUidEntry::SetLoggedIn(const CString& uid, BOOL loggedIn) {
  if (CTradeUidUser* u = Ensure(uid)) u->m_bLoggedIn = loggedIn;
}

// Without remove the user stays in its place with its ids, authorisation key and login flag. With
// it the user is destroyed, and pointers to it end here.
void CTradeUidEntry::ClearUser(const CString& uid, BOOL remove) {
  auto it = std::find_if(m_users.begin(), m_users.end(), [&](const auto& u) { return u->m_strUID == uid; });
  if (it == m_users.end()) return;
  // The stored passwords go with the accounts.
  for (YorvP_ACCOUNT_INFO& a : (*it)->m_accounts) std::memset(a.Password, 0, sizeof a.Password);
  (*it)->m_accounts.clear();
  (*it)->m_ca.clear();
  if (remove) m_users.erase(it);
}

void CTradeUidEntry::RemoveAllUsers(BOOL remove) {
  // The ids are copied first because ClearUser may erase from m_users, which would upset a loop
  // running over it.
  std::vector<CString> uids;
  for (const auto& u : m_users) uids.push_back(u->m_strUID);
  for (const CString& uid : uids) ClearUser(uid, remove);
  if (remove) {
    m_strUID.Empty();
    m_strMainUID.Empty();
  }
}

BOOL CTradeUidEntry::SwapUsers(const CString& a, const CString& b) {
  auto find = [&](const CString& uid) {
    return std::find_if(m_users.begin(), m_users.end(), [&](const auto& u) { return u->m_strUID == uid; });
  };
  auto ia = find(a), ib = find(b);
  // A user cannot trade places with itself.
  if (ia == m_users.end() || ib == m_users.end() || ia == ib) return FALSE;
  // Only the owning pointers change places, so pointers to either user stay good. Swapping U1 and
  // U3 in U1 U2 U3 gives U3 U2 U1.
  std::iter_swap(ia, ib);
  return TRUE;
}

CTradeUidEntry* CTradeUidStore::FindEntry(LPCSTR tsid) const {
  if (!tsid || !*tsid) return nullptr;
  for (const auto& e : m_entries)
    if (e->TSID() == tsid) return e.get();
  return nullptr;
}

// Calling it again for the same TSID returns the entry already there with its users; a null or
// empty TSID gives null.
CTradeUidEntry* CTradeUidStore::AddEntry(LPCSTR tsid) {
  if (!tsid || !*tsid) return nullptr;
  if (CTradeUidEntry* e = FindEntry(tsid)) return e;
  m_entries.push_back(std::make_unique<CTradeUidEntry>(tsid));
  return m_entries.back().get();
}

// An unknown TSID is ignored and gets no entry, and an empty name leaves the old one.
void CTradeUidStore::SetEntryName(LPCSTR tsid, const CString& name) {
  if (CTradeUidEntry* e = FindEntry(tsid)) e->DisplayName(name);
}

int CTradeUidStore::UserCount(LPCSTR tsid) const {
  CTradeUidEntry* e = FindEntry(tsid);
  return e ? e->GetUserCount() : 0;
}

CTradeUidStore& TradeUidStore() {
  // Built on the first call and shared by all callers until the process ends.
  static CTradeUidStore store;
  return store;
}
