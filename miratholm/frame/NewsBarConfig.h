// Where a main frame keeps its news bar's settings between runs: section "Setting" of the
// frame's part of the per-user profile (the part its own settings section belongs to), one value
// per setting, the id lists joined with ",". UI thread only.
#pragma once
#include "miratholm/layout/settings/news/CNewsBarModeData.h"
#include "platform/mfc/CString.h"

// The frame's part of the profile: section S of the store is the profile section
// <frame part>S, the frame part being frameSection up to its last "\" (none: the top level).
class CFrameProfileConfig : public IConfigStore {
 public:
  explicit CFrameProfileConfig(const CString& frameSection);
  int LoadInt(LPCSTR szSection, LPCSTR szKey, int nDefault) override;
  CString LoadString(LPCSTR szSection, LPCSTR szKey, LPCSTR szDefault) override;
  BOOL SaveInt(LPCSTR szSection, LPCSTR szKey, int nValue) override;
  BOOL SaveString(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue) override;
  // TRUE once a value could not be read or written.
  BOOL Failed() const { return m_bFailed; }

 private:
  CString Section(LPCSTR szSection) const { return m_prefix + szSection; }
  CString m_prefix;
  BOOL m_bFailed = FALSE;
};

// Through the settings' own LoadFromConfig/SaveToConfig on the frame's store. A missing value
// keeps its default. FALSE when the profile cannot be read or written (what was read or written
// by then stays).
BOOL LoadNewsBarConfig(CNewsBarModeData& data, const CString& frameSection);
BOOL SaveNewsBarConfig(const CNewsBarModeData& data, const CString& frameSection);
