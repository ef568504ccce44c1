// The list of login servers, kept in Vorn.cfg in the program folder:
//   <Config><Server><Vorn Name='..' IP='host:port' Path='vornsvr' Backup='0|1' /></Server></Config>
// When the file is missing or unreadable the list comes from the legacy machine-wide values
// (Vorn: Primary, Backup, each "address/path") or else from the two default entries (string
// resources 65001 and 65002), and the file is written from it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"

class CPtrArray;

class CVornServerList {
 public:
  CVornServerList() = default;
  virtual ~CVornServerList() = default;

  // folder: the program folder (Windows or POSIX path); the file is folder\Vorn.cfg.
  void SetFolder(const std::string& folder);
  const std::string& GetPath() const { return m_path; }
  void LoadList();
  void CopyTo(CPtrArray* out) const;
  void ClearList() { m_list.clear(); }
  int GetCount() const { return static_cast<int>(m_list.size()); }
  const VORN_HOST_INFO& GetAt(int i) const { return *m_list[i]; }
  // Whether the login dialog may let the user pick the host (no one sets it).
  BOOL IsHostSelectable() const { return m_reserved[0] != 0; }

  BOOL ReadListFile();
  BOOL ReadRegistry();
  BOOL ReadDefaults();
  BOOL WriteListFile() const;
  BOOL AddEntry(const std::string& text, BOOL primary);
  void RemoveLegacyKey();

  // The machine-wide key the legacy values live under (Software\<company>\<product>\<edition>).
  static void SetLegacyKey(const std::string& key);

 private:
  std::vector<std::unique_ptr<VORN_HOST_INFO>> m_list;
  DWORD m_reserved[2] = {0, 0};
  std::string m_path;
};
