// The user's default pane settings: one settings object per pane mode 1..16, kept in def.xml of
// the user data folder (the region title, then a "Page" element holding the set, version 100,
// then a line feed). A tab that shows a mode for the first time starts from the mode's default,
// and every settings sheet restores from it or saves into it. UI thread only.
#pragma once
#include <string>

#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"

class CAppDefaults : public IDefaultModeSet {
 public:
  CAppDefaults() = default;
  CAppDefaults(const CAppDefaults&) = delete;
  CAppDefaults& operator=(const CAppDefaults&) = delete;

  // The file the defaults live in (a POSIX path).
  void SetFile(const std::string& path) { m_file = path; }
  const std::string& GetFile() const { return m_file; }

  // Reads the file: a file that does not parse gives all sixteen defaults; one that parses but
  // whose set does not read leaves the defaults as they were. Every mode the file lacks gets its
  // default object. FALSE only when reading fails with an exception.
  BOOL Load();
  // Writes the file whole; FALSE (the error code set) when it cannot be written. On success the
  // login server is told that the user's defaults changed.
  BOOL Save();

  CPaneModeSet& GetSet() { return *m_set; }
  CModeData* GetDefaultModeData(int mode) override { return m_set->GetModeData(mode); }
  BOOL SaveDefaultModeSet() override { return Save(); }

  // Makes these the defaults the sheets and the pane frames use.
  void Install();
  void Uninstall();
  ~CAppDefaults() override;

 private:
  void FillMissing(CPaneModeSet& set);

  std::string m_file;
  CPaneModeSet* m_set = new CPaneModeSet;
};

CAppDefaults& GetAppDefaults();
