// The programs of the product installed side by side (per-user registry AppList), each with its
// version, configuration file, version history and the setup offer of a newer version, whose
// download lives in the program folder's Download folder ("<key>_<name>_<version>_<file>",
// a partial download with ".melk!" appended and the 576-byte record at its start).
//
// Setups are never run by the program: a downloaded setup is checked against the SHA-256 the
// offer carries and shown to the user with its folder.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/common/net/CHttpFileFetcher.h"
#include "platform/mfc/CString.h"

// The record's fields inside the caller's text of the download record.
struct SetupOffer {
  static CString Key(const UpgradeInfo& r);      // byte 24, at most 11 characters
  static CString Version(const UpgradeInfo& r);  // byte 36, at most 7
  static CString Name(const UpgradeInfo& r);     // byte 44, at most 7
  static CString Address(const UpgradeInfo& r) { return CString(r.szPath); }
  static void Set(UpgradeInfo& r, const CString& key, const CString& version, const CString& name,
                  const CString& address);
  static void Reset(UpgradeInfo& r) { InitUpgradeInfo(&r); }
};

class CAppItem {
 public:
  CString m_strName, m_strExecutable;
  int m_nCommandId = 0;
  int m_nAvailable = 1;
  CString m_strVersion, m_strInstallDate, m_strKey, m_strLang, m_strCfgFile;
  std::vector<std::pair<CString, CString>> m_history;
  UpgradeInfo m_download;
  // The SHA-256 (64 hex digits) the server's offer gives for the setup; empty when none.
  CString m_strSetupSha256;

  CAppItem() { InitUpgradeInfo(&m_download); }
  void SetDownloadInfo(const CString& version, const CString& name, const CString& path);
  // Deletes the downloaded setup (state 2) or the partial download (state 1) of the list's
  // download folder (nothing outside it), then clears the record.
  void DiscardSetup(const class CAppList& list);
};

class CAppList {
 public:
  // Reads every program of the key (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE) whose executable
  // exists; FALSE when the key cannot be opened. The list is emptied first.
  BOOL Load(const char* subKey, BOOL bLocalMachine);
  // Takes matching partial and complete setups of the download folder into their programs'
  // records; deletes partial downloads that do not match. TRUE when a file was taken.
  BOOL ScanDownloads();
  // The first available program with a downloaded setup: its path, or with bRelease its record
  // cleared.
  BOOL FindCompletedSetup(CString& path, BOOL bRelease);
  CAppItem* FindByKey(const CString& key);
  void RemoveAll() { m_items.clear(); }
  const std::map<int, std::unique_ptr<CAppItem>>& Items() const { return m_items; }
  BOOL Add(std::unique_ptr<CAppItem> item);

  // The program folder (Windows or POSIX path; the data root unless set) and the running
  // program's version (for the setups a scan offers).
  void SetProgramFolder(const std::string& folder) { m_strFolder = folder; }
  std::string GetProgramFolder() const;
  std::string GetDownloadFolder() const { return GetProgramFolder() + "/Download"; }
  void SetOwnVersion(const CString& version) { m_strOwnVersion = version; }

 private:
  std::map<int, std::unique_ptr<CAppItem>> m_items;
  std::string m_strFolder;
  CString m_strOwnVersion = "1.0.0";
};

// The setup file of a record: the download folder (created when missing) and
// "<key>_<name>_<version>_" followed by the last part of the address (GoxSetup.exe without
// one). FALSE when the folder cannot be made.
BOOL GetSetupPath(const CAppList& list, const UpgradeInfo& record, CString& path);
// The login server's update list as setup offers: for every program, the entry of the item
// named by its key with a URL and the highest version, when newer than the installed one; its
// description carries the setup's checksum as "sha256=<64 hex digits>". The number of offers.
int ApplyUpdateOffers(CAppList& list, const std::vector<struct VORN_UPDATE_ITEM>& updates);
// The "sha256=" checksum of an offer's description, lower case; empty when there is none.
std::string OfferSha256(const CString& description);
// Lower-case hex SHA-256 of a file; empty when it cannot be read.
std::string FileSha256(const std::string& path);
