#include "miratholm/frame/NewsBarConfig.h"

#include <climits>
#include <cstdlib>

#include "clientlibs/goxUtil/IAttrSet.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"

namespace {

// The profile section seen as one element's attributes: integers as the profile's numbers, texts
// as its strings. It has no children.
class CProfileAttrSet : public IAttrSet {
 public:
  explicit CProfileAttrSet(const CString& section) : m_section(section) {}

  BOOL GetAttrText(LPCSTR szName, CString& strValue) override {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    static const char kMissing[] = "\x01";
    const CString value = app->GetProfileString(m_section, szName, kMissing);
    if (value == kMissing) return FALSE;
    strValue = value;
    return TRUE;
  }
  BOOL SetAttrText(LPCSTR szName, LPCSTR szValue) override {
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileString(m_section, szName, szValue ? szValue : "");
  }
  BOOL GetAttrInt(LPCSTR szName, int& nValue) override {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    const UINT missing = static_cast<UINT>(INT_MIN);
    const UINT value = app->GetProfileInt(m_section, szName, static_cast<int>(missing));
    if (value == missing) return FALSE;
    nValue = static_cast<int>(value);
    return TRUE;
  }
  BOOL SetAttrInt(LPCSTR szName, int nValue) override {
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileInt(m_section, szName, nValue);
  }
  IAttrSet* GetChild(LPCSTR) override { return nullptr; }
  IAttrSet* GetKeyedChild(LPCSTR, LPCSTR, LPCSTR) override { return nullptr; }
  BOOL GetXml(CString&) override { return FALSE; }
  void Release() override {}

 private:
  CString m_section;
};

}  // namespace

// A profile that cannot be read or written (no application object) keeps what there is; a
// frame's close never stops on it.
BOOL LoadNewsBarConfig(CNewsBarModeData& data, const CString& section) {
  CProfileAttrSet set(section);
  try {
    return data.Load(&set);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL SaveNewsBarConfig(const CNewsBarModeData& data, const CString& section) {
  CProfileAttrSet set(section);
  try {
    return data.Save(&set);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}
