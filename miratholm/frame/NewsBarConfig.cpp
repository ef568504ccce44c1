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

// Whether a kept list is in the counted form the profile once held ("2,CNA,MIR": the count, then
// the ids), which the settings' own reading has taken already.
bool IsCountedForm(const CString& text) {
  const int comma = text.Find(',');
  const CString head = comma < 0 ? text : text.Left(comma);
  if (head.IsEmpty() || head.SpanIncluding("0123456789") != head) return false;
  int pieces = 0;
  for (int at = comma; at >= 0; at = text.Find(',', at + 1)) ++pieces;
  return std::atoi(head) == pieces;
}

void ReadIds(IAttrSet& set, LPCSTR name, CStringArray& ids) {
  CString text;
  if (!set.GetAttrText(name, text) || IsCountedForm(text)) return;
  CNewsBarModeData::SplitIds(text, ids);
}

}  // namespace

// A profile that cannot be read or written (no application object) keeps what there is; a
// frame's close never stops on it.
BOOL LoadNewsBarConfig(CNewsBarModeData& data, const CString& section) {
  CProfileAttrSet set(section);
  try {
    if (!data.Load(&set)) return FALSE;
    ReadIds(set, "arProvider", data.m_arProvider);
    ReadIds(set, "arCat", data.m_arCat);
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL SaveNewsBarConfig(const CNewsBarModeData& data, const CString& section) {
  CProfileAttrSet set(section);
  try {
    return data.Save(&set) && set.SetAttrText("arProvider", CNewsBarModeData::JoinIds(data.m_arProvider)) &&
                   set.SetAttrText("arCat", CNewsBarModeData::JoinIds(data.m_arCat))
               ? TRUE
               : FALSE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}
