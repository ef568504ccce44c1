/*
 * Splits internal URLs into scheme, variant, address and query, builds them back from their parts,
 * compares them and stores them in an attribute set. One name table serves both directions: Parse
 * finds the scheme's number in it, and the builders take the name by number. Load goes through
 * Parse, so a stored URL must meet the same rules as a typed one.
 */
#include "miratholm/docview/CUrlInfo.h"

#include "clientlibs/goxUtil/IAttrSet.h"
#include "miratholm/docview/DocHost.h"
#include "platform/win32/codepage.h"

namespace {

// The position is the scheme number, so the order must match UrlScheme. The empty name at 0 stands
// for no scheme.
const char* const kSchemeNames[kUrlSchemeCount] = {"", "page", "http", "module", "ohttp", "ohttps", "http-F10", "http2"};

// Schemes 4 and 5 are left out because their built text starts with http or https and would not
// carry their own name.
BOOL IsBuildableScheme(int nScheme) {
  return nScheme == kSchemePage || nScheme == kSchemeHttp || nScheme == kSchemeModule || nScheme == kSchemeHttp2;
}

}  // namespace

CString GetUrlSchemeName(int nScheme) {
  if (nScheme < 0 || nScheme >= kUrlSchemeCount) return CString();
  return CString(kSchemeNames[nScheme]);
}

int FindUrlScheme(LPCSTR szName) {
  if (!szName || !*szName) return 0;
  // Starts at 1 because 0 is also the answer for an unknown name.
  for (int i = 1; i < kUrlSchemeCount; ++i) {
    if (_mbsicmp(szName, kSchemeNames[i]) == 0) return i;
  }
  return 0;
}

BOOL HasUrlScheme(LPCSTR szText) { return szText && CString(szText).Find("://") > 0; }

CString BuildUrlFromScheme(int nScheme, const CString& strAddress, const CString& strQuery) {
  CString name;
  if (IsBuildableScheme(nScheme)) {
    name = kSchemeNames[nScheme];
  } else if (nScheme == kSchemeOHttp) {
    name = "http";
  } else if (nScheme == kSchemeOHttps) {
    name = "https";
  } else {
    return CString();
  }
  CString url;
  url.Format("%s://%s", (LPCSTR)name, (LPCSTR)strAddress);
  if (!strQuery.IsEmpty()) url.AppendFormat("?%s", (LPCSTR)strQuery);
  return url;
}

CString BuildHelpUrl(const CString& strAddress, const CString& strQuery) {
  CString url;
  url.Format("%s://%s", "ohttp/help", (LPCSTR)strAddress);
  if (!strQuery.IsEmpty()) url.AppendFormat("?%s", (LPCSTR)strQuery);
  return url;
}

BOOL CUrlInfo::Parse(LPCSTR szUrl) {
  if (!szUrl) return FALSE;
  const CString text(szUrl);
  const int sep = text.Find("://");
  if (sep < 0) return FALSE;
  CString scheme = text.Left(sep);
  const CString rest = text.Mid(sep + 3);
  const int slash = scheme.Find('/');
  if (slash >= 0) {
    m_strVariant = scheme.Mid(slash + 1);
    scheme = scheme.Left(slash);
  }
  scheme.MakeLower();
  const int index = FindUrlScheme(scheme);
  if (index == 0) return FALSE;
  m_nScheme = index;
  m_strUrl = text;
  // The first '?' divides, so "a?b?c" gives address "a" and query "b?c".
  const int q = rest.Find('?');
  if (q < 0) {
    m_strAddress = rest;
    m_strQuery.Empty();
  } else {
    m_strAddress = rest.Left(q);
    m_strQuery = rest.Mid(q + 1);
  }
  return TRUE;
}

BOOL CUrlInfo::SetFromScheme(int nScheme, const CString& strAddress, const CString& strQuery) {
  if (!IsBuildableScheme(nScheme)) return FALSE;
  m_nScheme = nScheme;
  m_strAddress = strAddress;
  m_strQuery = strQuery;
  m_strUrl = BuildUrlFromScheme(nScheme, strAddress, strQuery);
  return TRUE;
}

void CUrlInfo::Reset() {
  m_nScheme = kSchemeNone;
  m_strUrl.Empty();
  m_strAddress.Empty();
  m_strQuery.Empty();
  m_strTag.Empty();
}

BOOL CUrlInfo::operator==(const CUrlInfo& other) const {
  return m_nScheme != kSchemeNone && m_nScheme == other.m_nScheme &&
         _mbsicmp((LPCSTR)m_strAddress, (LPCSTR)other.m_strAddress) == 0 &&
         _mbsicmp((LPCSTR)m_strQuery, (LPCSTR)other.m_strQuery) == 0;
}

BOOL CUrlInfo::IsSameUrl(LPCSTR szUrl) const {
  CUrlInfo parsed;
  if (!parsed.Parse(szUrl)) return FALSE;
  return *this == parsed;
}

BOOL CUrlInfo::Load(IAttrSet* pSet) {
  if (!pSet) return FALSE;
  int version = 0;
  // Checked before Reset, so another version leaves the URL untouched; a failure further down
  // leaves it emptied.
  if (!pSet->GetAttrInt("Version", version) || version != 100) return FALSE;
  Reset();
  IAttrSet* param = pSet->GetChild("Param");
  if (!param) return FALSE;
  CString url, tag;
  const BOOL found = param->GetAttrText("Url", url);
  const BOOL tagged = param->GetAttrText("Tag", tag);
  // Released before the results are judged, so the early return below does not leak the child.
  param->Release();
  if (!found || !Parse(url)) return FALSE;
  if (tagged) m_strTag = tag;
  return TRUE;
}

BOOL CUrlInfo::Save(IAttrSet* pSet) const {
  if (!pSet || !pSet->SetAttrInt("Version", 100)) return FALSE;
  IAttrSet* param = pSet->GetChild("Param");
  if (!param) return FALSE;
  // The macros go into the stored copy alone; m_strUrl keeps its text.
  const CString url = GetDocHost()->CollapseMacros(m_strUrl);
  BOOL ok = param->SetAttrText("Url", url);
  if (ok && !m_strTag.IsEmpty()) ok = param->SetAttrText("Tag", m_strTag);
  param->Release();
  return ok;
}
