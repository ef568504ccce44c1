// The multi-account manager: per user of the active trade service, the login ids (UIDs) the
// customer trades under, each with its password, status, the accounts it may use and its
// certificate, and a table of default accounts by account type, in one file under the user's
// folder. The file is one line: the document (UIDs, default accounts and an integrity hash
// over them and the file's name) protected for the current user (`EncryptWithServiceKey`); a
// legacy plain file of the same UID is read once and removed. A hash that does not match (the
// file copied to another name) or is missing is recorded (47782, 47781) and logged; the data are
// still read.
//
// UI thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/IAccountMgr.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

struct CAccountUseItem {
  CString strId;
  short nUse = 1;
};

struct CAccountCertInfo {
  CString strId, strKeyPath, strPassword;
  int nMethod = 1;
};

class CAccountUIDItem {
 public:
  virtual ~CAccountUIDItem() = default;
  const CString& GetUID() const { return m_strUID; }
  const CString& GetPassword() const { return m_strPassword; }
  int GetStatus() const { return m_nStatus; }
  void SetStatus(int n) { m_nStatus = n; }
  BOOL IsAccountUsable(const CString& id) const;
  BOOL AddAccount(const CString& id, short use);
  int GetAccountCount() const { return static_cast<int>(m_accounts.size()); }
  const CAccountUseItem* GetAccountAt(int i) const;
  CAccountCertInfo& Cert() { return m_cert; }
  const CAccountCertInfo& Cert() const { return m_cert; }
  void SetValue(const CString& key, int value) { m_values[std::string(key.GetString())] = value; }
  int GetValue(const CString& key) const;

 private:
  friend class CMultiAccountMgr;
  std::map<std::string, int> m_values;
  std::vector<CAccountUseItem> m_accounts;
  CAccountCertInfo m_cert;
  CString m_strUID, m_strPassword;
  int m_nStatus = 1;
};

class CMultiAccountMgr : public IAccountMgr {
 public:
  enum : int { kErrNoInfo = 47781, kErrHash = 47782 };
  // The file names of a UID: "<name>-AccountMgr.enc" (name: a digest of the UID, '/' as '_', so
  // that it names one file for the UID whatever the cipher) and the legacy "<UID>-AccountMgr.xml".
  static CString ProtectedFileName(const CString& uid);
  static CString PlainFileName(const CString& uid) { return uid + "-AccountMgr.xml"; }

  // Reads the file of uid in the folder; FALSE for a uid that cannot name a file, no file, a
  // file that is not this user's protected text or not a document.
  BOOL Load(const CString& folder, const CString& uid);
  // To path (empty: the file Load named); FALSE, the existing file kept, when the text cannot
  // be built or protected or the file cannot be written.
  BOOL Save(const CString& path = CString());

  CString GetDefaultAccount(const CString& type) const override;
  void SetDefaultAccount(const CString& type, const CString& id);
  // The UIDs of the items that have one; the number of items.
  int GetUIDList(CStringArray* out) const override;
  CAccountUIDItem* AddUIDItem(const CString& uid, const CString& password);
  BOOL DelUIDItem(const CString& uid);
  int GetUIDCount() const { return static_cast<int>(m_items.size()); }
  CAccountUIDItem* GetUIDItem(int i) const;
  int GetLastError() const { return m_nLastError; }
  const CString& GetProtectedPath() const { return m_strProtectedPath; }

 private:
  std::string BuildDocument() const;
  BOOL Parse(const std::string& text);
  std::vector<std::unique_ptr<CAccountUIDItem>> m_items;
  std::map<std::string, std::string> m_defaults;
  CString m_strProtectedPath, m_strProtectedName, m_strPlainPath, m_strPlainName;
  int m_nLastError = 0;
};
