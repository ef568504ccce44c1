// Internal URLs: what a document window shows, named by one of the program's eight schemes
// (page files, module views, embedded web pages, web pages for the outside browser), split into
// scheme, variant, address and query. Every document and every navigation record holds one.
#pragma once
#include "platform/mfc/CString.h"

class IAttrSet;

// Scheme numbers: the index into the scheme table.
enum UrlScheme {
  kSchemeNone = 0,
  kSchemePage = 1,
  kSchemeHttp = 2,
  kSchemeModule = 3,
  kSchemeOHttp = 4,
  kSchemeOHttps = 5,
  kSchemeHttpF10 = 6,
  kSchemeHttp2 = 7,
};
constexpr int kUrlSchemeCount = 8;

class CUrlInfo {
 public:
  CUrlInfo() = default;
  CUrlInfo(const CUrlInfo&) = default;
  CUrlInfo& operator=(const CUrlInfo&) = default;
  ~CUrlInfo() = default;

  // Splits "scheme[/variant]://address[?query]". FALSE, leaving the URL as it was, when there is
  // no "://" or the scheme is not in the table (a variant found before that is kept, though).
  BOOL Parse(LPCSTR szUrl);
  // Schemes 1, 2, 3 and 7 only; the URL text is rebuilt. Variant and tag stay.
  BOOL SetFromScheme(int nScheme, const CString& strAddress, const CString& strQuery);
  BOOL SetFromScheme(int nScheme, const CString& strAddress) { return SetFromScheme(nScheme, strAddress, CString()); }
  // Scheme 0 and every text but the variant emptied.
  void Reset();

  CString GetUrl() const { return m_strUrl; }
  CString GetAddress() const { return m_strAddress; }
  CString GetQuery() const { return m_strQuery; }
  CString GetVariant() const { return m_strVariant; }
  // The link's parameter: what its view keeps with a saved link (the deal chart's filter text);
  // saved and loaded with the address.
  CString GetTag() const { return m_strTag; }
  void SetTag(const CString& strTag) { m_strTag = strTag; }
  int GetScheme() const { return m_nScheme; }

  // Same non-zero scheme, address and query equal ignoring case; never equal with scheme 0.
  BOOL operator==(const CUrlInfo& other) const;
  BOOL operator!=(const CUrlInfo& other) const { return !(*this == other); }
  BOOL IsSameUrl(LPCSTR szUrl) const;
  BOOL IsOtherUrl(LPCSTR szUrl) const { return !IsSameUrl(szUrl); }

  // The stored form: Version 100 and a child "Param" with the URL text as "Url" (application
  // folders put back as their macros on saving; macros stay unexpanded on loading).
  BOOL Load(IAttrSet* pSet);
  BOOL Save(IAttrSet* pSet) const;

  CString m_strUrl;
  int m_nScheme = kSchemeNone;
  CString m_strVariant;
  CString m_strAddress;
  CString m_strQuery;
  CString m_strTag;
};

// The table name of a scheme; empty outside 0..7.
CString GetUrlSchemeName(int nScheme);
// The first scheme whose name equals szName ignoring case; 0 when none.
int FindUrlScheme(LPCSTR szName);
// "://" after at least one character.
BOOL HasUrlScheme(LPCSTR szText);
// "name://address[?query]" for schemes 1, 2, 3, 7; the outside-browser schemes become http and
// https; empty for any other scheme.
CString BuildUrlFromScheme(int nScheme, const CString& strAddress, const CString& strQuery);
// "ohttp/help://address[?query]": a help link for the outside browser.
CString BuildHelpUrl(const CString& strAddress, const CString& strQuery);
