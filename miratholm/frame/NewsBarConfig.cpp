#include "miratholm/frame/NewsBarConfig.h"

#include <cstdlib>

#include "platform/mfc/CWinApp.h"

CFrameProfileConfig::CFrameProfileConfig(const CString& frameSection) {
  const int slash = frameSection.ReverseFind('\\');
  if (slash >= 0) m_prefix = frameSection.Left(slash + 1);
}

int CFrameProfileConfig::LoadInt(LPCSTR szSection, LPCSTR szKey, int nDefault) {
  CWinApp* app = AfxGetApp();
  if (!app) {
    m_bFailed = TRUE;
    return nDefault;
  }
  return static_cast<int>(app->GetProfileInt(Section(szSection), szKey, nDefault));
}

CString CFrameProfileConfig::LoadString(LPCSTR szSection, LPCSTR szKey, LPCSTR szDefault) {
  CWinApp* app = AfxGetApp();
  if (!app) {
    m_bFailed = TRUE;
    return szDefault ? szDefault : "";
  }
  return app->GetProfileString(Section(szSection), szKey, szDefault);
}

BOOL CFrameProfileConfig::SaveInt(LPCSTR szSection, LPCSTR szKey, int nValue) {
  CWinApp* app = AfxGetApp();
  if (!app || !app->WriteProfileInt(Section(szSection), szKey, nValue)) m_bFailed = TRUE;
  return !m_bFailed;
}

BOOL CFrameProfileConfig::SaveString(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue) {
  CWinApp* app = AfxGetApp();
  if (!app || !app->WriteProfileString(Section(szSection), szKey, szValue ? szValue : "")) m_bFailed = TRUE;
  return !m_bFailed;
}

namespace {

// Whether a kept list is in the counted form the profile once held ("2,CNA,MIR": the count, then
// the ids); its ids are the pieces after the count.
bool IsCountedForm(const CString& text) {
  const int comma = text.Find(',');
  const CString head = comma < 0 ? text : text.Left(comma);
  if (head.IsEmpty() || head.SpanIncluding("0123456789") != head) return false;
  int pieces = 0;
  for (int at = comma; at >= 0; at = text.Find(',', at + 1)) ++pieces;
  return std::atoi(head) == pieces;
}

void DropCount(CFrameProfileConfig& store, LPCSTR name, CStringArray& ids) {
  if (ids.GetSize() > 0 && IsCountedForm(store.LoadString(CNewsBarModeData::kConfigSection, name, ""))) ids.RemoveAt(0);
}

}  // namespace

BOOL LoadNewsBarConfig(CNewsBarModeData& data, const CString& frameSection) {
  if (!AfxGetApp()) return FALSE;
  CFrameProfileConfig store(frameSection);
  if (!data.LoadFromConfig(&store)) return FALSE;
  DropCount(store, "arProvider", data.m_arProvider);
  DropCount(store, "arCat", data.m_arCat);
  return TRUE;
}

// A frame's close never stops on a profile that cannot be written.
BOOL SaveNewsBarConfig(const CNewsBarModeData& data, const CString& frameSection) {
  CFrameProfileConfig store(frameSection);
  return data.SaveToConfig(&store) && !store.Failed() ? TRUE : FALSE;
}
