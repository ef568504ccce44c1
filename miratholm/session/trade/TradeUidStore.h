// The identity store: per trade service (TSID) the user ids (UIDs) logged in on it, the main
// UID of the service's login and the current one, and per user its accounts, certificate
// settings, authorisation key and login flag. The trade connection module fills it from the
// login answers; the trade-account dialogs and the account queries read it. UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "platform/mfc/afx.h"

class CTradeUidUser {
 public:
  explicit CTradeUidUser(const CString& uid) : m_strUID(uid) {}
  const CString& GetUID() const { return m_strUID; }
  const CString& GetDispUID() const { return m_strDispUID; }
  void SetDispUID(const CString& text) { m_strDispUID = text; }
  int IsLoggedIn() const { return m_bLoggedIn ? 1 : 0; }
  int GetAccountCount() const { return static_cast<int>(m_accounts.size()); }
  const YorvP_ACCOUNT_INFO* GetAccount(int i) const;
  int GetCASettingCount() const { return static_cast<int>(m_ca.size()); }
  const YorvP_CASETTINGS* GetCASetting(int i) const;
  const CString& GetAuthKey() const { return m_strAuthKey; }

 private:
  friend class CTradeUidEntry;
  CString m_strUID, m_strDispUID, m_strAuthKey;
  BOOL m_bLoggedIn = FALSE;
  std::vector<YorvP_ACCOUNT_INFO> m_accounts;
  std::vector<YorvP_CASETTINGS> m_ca;
};

class CTradeUidEntry {
 public:
  explicit CTradeUidEntry(const CString& tsid) : m_strTSID(tsid) {}
  // A non-empty value replaces the stored one; each returns the stored value.
  CString TSID(const CString& value = CString());
  CString MainUID(const CString& value = CString());
  CString DisplayName(const CString& value = CString());
  const CString& GetUID() const { return m_strUID; }
  void SetUID(const CString& uid) { m_strUID = uid; }
  int GetMultiUID() const { return m_nMultiUID; }
  void SetMultiUID(int n) { m_nMultiUID = n; }

  int GetUserCount() const { return static_cast<int>(m_users.size()); }
  CTradeUidUser* GetUserAt(int i) const;
  // UIDs compare case-sensitively; NULL when the entry has no such user.
  CTradeUidUser* FindUser(const CString& uid) const;
  BOOL IsUserLoggedIn(const CString& uid) const;
  // A copy of the account under the user of uid (the account's own UID when uid is empty),
  // replacing an account of the same type and trade id (in any case); the user is created when missing. The copy keeps
  // the password (the accounts are the ones a switch gives the trade-service object).
  void AddAccount(const YorvP_ACCOUNT_INFO& account, const CString& uid = CString());
  // A copy of the setting unless the user holds one identical to it.
  void AddCASetting(const CString& uid, const YorvP_CASETTINGS& settings);
  void ClearCASettings(const CString& uid);
  void SetAuthKey(const CString& uid, const CString& key);
  void SetLoggedIn(const CString& uid, BOOL loggedIn);
  // Frees the user's accounts and certificate settings; with remove the user leaves the list.
  void ClearUser(const CString& uid, BOOL remove);
  void RemoveAllUsers(BOOL remove);
  BOOL RemoveUser(const CString& uid, BOOL remove) {
    if (!FindUser(uid)) return FALSE;
    ClearUser(uid, remove);
    return TRUE;
  }
  // The two users exchange their places in the list; FALSE when either is missing or both
  // are the same user.
  BOOL SwapUsers(const CString& a, const CString& b);

  // The identity file of the main UID, <data root>/USER/UID/<main UID>.uid: the main UID and
  // the UIDs associated with it, each with its display id, in list order (XML: root "TSUID"
  // with UID and DispUID, one "Assoc" per other user), and nothing else (no account, password
  // or key). Exchange(TRUE) loads it (LoadFile), Exchange(FALSE) saves it (SaveFile).
  BOOL Exchange(BOOL bLoad) { return bLoad ? LoadFile() : SaveFile(); }
  // Adds each associated user with both ids that the list lacks (users already there keep
  // their display ids); FALSE for a missing or unreadable file.
  BOOL LoadFile();
  // With one user or none: writes nothing, TRUE. Otherwise replaces the file whole, readable by
  // the owner only, creating the UID folder (not its parents); FALSE when it cannot.
  BOOL SaveFile();
  // The identity header lines of a request for the account (may be empty): "X-Zoph-UIDMAIN",
  // "X-Zoph-UID", "X-Zoph-AID", "X-Zoph-AUTHKEY", each ending in CR LF and only when its value
  // is not empty; nothing at all when the current UID has no user. A value holding a control
  // character (a line break would start a header of its own) is left out.
  CString BuildIdentityHeaders(const CString& accountId) const;
  // The file's POSIX path; "" when the main UID cannot name a file (empty, or other than
  // letters, digits, '_', '-' and '.', or starting with '.').
  CString FilePath() const;

 private:
  CTradeUidUser* Ensure(const CString& uid);

  CString m_strTSID, m_strUID, m_strMainUID, m_strName;
  int m_nMultiUID = 0;
  std::vector<std::unique_ptr<CTradeUidUser>> m_users;
};

class CTradeUidStore {
 public:
  CTradeUidEntry* FindEntry(LPCSTR tsid) const;
  // Creates an empty entry unless one exists; the entry.
  CTradeUidEntry* AddEntry(LPCSTR tsid);
  void SetEntryName(LPCSTR tsid, const CString& name);
  int UserCount(LPCSTR tsid) const;
  void Clear() { m_entries.clear(); }

 private:
  std::vector<std::unique_ptr<CTradeUidEntry>> m_entries;
};

// The process's identity store.
CTradeUidStore& TradeUidStore();
