// An HTTP/1.0 GET client over WinINet: fetches a URL into memory with the caller's request
// headers and keeps the answer's status code and headers. The base of the file fetcher.
//
// TLS follows the https scheme, whatever the port. Request headers whose name or value holds a
// line break are refused, so a value can never add a header of its own.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "platform/net/wininet.h"

class CHttpFetcher {
 public:
  CHttpFetcher();
  virtual ~CHttpFetcher();
  CHttpFetcher(const CHttpFetcher&) = delete;
  CHttpFetcher& operator=(const CHttpFetcher&) = delete;

  // The WinINet root handle: no agent name, the system's proxy settings, no caching.
  BOOL OpenSession();
  void CloseSession();
  HINTERNET GetSession() const { return m_hInternet; }

  // An empty name is ignored; an existing name (exact match) gets the new value, else the pair is
  // appended. Sent in this order with every Fetch.
  void SetRequestHeader(LPCSTR szName, LPCSTR szValue);
  void RemoveRequestHeader(LPCSTR szName);
  void ClearRequestHeaders();

  // GET of an http or https URL; the body is appended to the received bytes. The status code
  // (0 when no answer came: a URL that is not http or https, a failed connection or send, or a
  // body over kMaxData).
  int Fetch(LPCSTR szUrl, LPCSTR szUser, LPCSTR szPassword);

  int GetStatusCode() const { return m_nStatus; }
  const BYTE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  DWORD GetDataLength() const { return (DWORD)m_data.size(); }
  // The first response header of that name, ignoring case; empty when none.
  CString GetResponseHeader(LPCSTR szName) const;
  // Frees the bytes, zeroes length and status, drops the response headers.
  void Reset();

  // Canonicalises the URL as a browser does (unsafe characters escaped) and splits it into host,
  // path (query included, still escaped) and port. 2 for http and https, 1 for ftp, 0 for any
  // other scheme or a URL that does not split; *pScheme tells http from https.
  int CrackUrl(LPCSTR szUrl, CString* pHost, CString* pPath, INTERNET_PORT* pPort, INTERNET_SCHEME* pScheme = nullptr);
  // The most received bytes kept: a fetch whose body would go over it gives no answer (0).
  static constexpr size_t kMaxData = size_t{64} << 20;
  // Appends to the received bytes; FALSE (nothing appended) past kMaxData or out of memory.
  BOOL SaveData(const BYTE* pData, DWORD nLength);

 protected:
  // Takes "Name: value" lines (a colon that is not the first character, followed by a blank).
  BOOL ParseHeaderLine(const CString& strLine);
  void ParseRawHeaders(HINTERNET hRequest);
  static bool IsHeaderText(LPCSTR sz);

  HINTERNET m_hInternet;
  std::vector<BYTE> m_data;
  int m_nStatus;
  CStringArray m_responseHeaders;  // name, value, name, value, ...
  CStringArray m_requestHeaders;
};
