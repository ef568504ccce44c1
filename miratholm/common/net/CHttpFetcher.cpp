#include "miratholm/common/net/CHttpFetcher.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/win32/lasterror.h"

CHttpFetcher::CHttpFetcher() : m_hInternet(nullptr), m_nStatus(0) {}

CHttpFetcher::~CHttpFetcher() { CloseSession(); }

BOOL CHttpFetcher::OpenSession() {
  if (m_hInternet) return TRUE;
  m_hInternet = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
  return m_hInternet != nullptr;
}

void CHttpFetcher::CloseSession() {
  if (m_hInternet) InternetCloseHandle(m_hInternet);
  m_hInternet = nullptr;
}

bool CHttpFetcher::IsHeaderText(LPCSTR sz) { return sz && !strpbrk(sz, "\r\n"); }

void CHttpFetcher::SetRequestHeader(LPCSTR szName, LPCSTR szValue) {
  if (!szName || !*szName || !IsHeaderText(szName) || !IsHeaderText(szValue ? szValue : "")) return;
  for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
    if (m_requestHeaders[i] == szName) {
      m_requestHeaders[i + 1] = szValue ? szValue : "";
      return;
    }
  }
  m_requestHeaders.Add(szName);
  m_requestHeaders.Add(szValue ? szValue : "");
}

void CHttpFetcher::RemoveRequestHeader(LPCSTR szName) {
  if (!szName) return;
  for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
    if (m_requestHeaders[i] == szName) {
      m_requestHeaders.RemoveAt(i, 2);
      return;
    }
  }
}

void CHttpFetcher::ClearRequestHeaders() { m_requestHeaders.RemoveAll(); }

CString CHttpFetcher::GetResponseHeader(LPCSTR szName) const {
  if (!szName) return CString();
  for (INT_PTR i = 0; i + 1 < m_responseHeaders.GetSize(); i += 2)
    if (m_responseHeaders[i].CompareNoCase(szName) == 0) return m_responseHeaders[i + 1];
  return CString();
}

void CHttpFetcher::Reset() {
  std::vector<BYTE>().swap(m_data);
  m_nStatus = 0;
  m_responseHeaders.RemoveAll();
}

int CHttpFetcher::CrackUrl(LPCSTR szUrl, CString* pHost, CString* pPath, INTERNET_PORT* pPort, INTERNET_SCHEME* pScheme) {
  if (!szUrl) return 0;
  char canon[2048];
  DWORD n = sizeof(canon);
  if (!InternetCanonicalizeUrlA(szUrl, canon, &n, ICU_BROWSER_MODE)) return 0;
  char host[256], path[2048];
  URL_COMPONENTSA uc = {};
  uc.dwStructSize = sizeof(uc);
  uc.lpszHostName = host;
  uc.dwHostNameLength = sizeof(host);
  uc.lpszUrlPath = path;
  uc.dwUrlPathLength = sizeof(path);
  if (!InternetCrackUrlA(canon, 0, 0, &uc)) return 0;
  if (pHost) *pHost = host;
  if (pPath) *pPath = path;
  if (pPort) *pPort = uc.nPort;
  if (pScheme) *pScheme = uc.nScheme;
  if (uc.nScheme == INTERNET_SCHEME_HTTP || uc.nScheme == INTERNET_SCHEME_HTTPS) return 2;
  if (uc.nScheme == INTERNET_SCHEME_FTP) return 1;
  return 0;
}

BOOL CHttpFetcher::SaveData(const BYTE* pData, DWORD nLength) {
  GoxMainLog()(GOXLOG_INFO).Write("CHttpFetcher::SaveData() - [Begin]");
  // A server that never ends its body must not take all the memory there is.
  if (nLength > kMaxData || m_data.size() > kMaxData - nLength) {
    GoxMainLog()(GOXLOG_ERROR).Write("CHttpFetcher::SaveData() - the answer is over its limit");
    return FALSE;
  }
  try {
    m_data.insert(m_data.end(), pData, pData + nLength);
  } catch (const std::bad_alloc&) {
    GoxMainLog()(GOXLOG_ERROR).Write("CHttpFetcher::SaveData() - Occurred exception!!");
    return FALSE;
  }
  GoxMainLog()(GOXLOG_INFO).Write("CHttpFetcher::SaveData() - [End]");
  return TRUE;
}

BOOL CHttpFetcher::ParseHeaderLine(const CString& strLine) {
  int colon = strLine.Find(':');
  if (colon <= 0 || colon + 1 >= strLine.GetLength() || strLine[colon + 1] != ' ') return FALSE;
  m_responseHeaders.Add(strLine.Left(colon));
  m_responseHeaders.Add(strLine.Mid(colon + 2));
  return TRUE;
}

void CHttpFetcher::ParseRawHeaders(HINTERNET hRequest) {
  // All of them, whatever their length (a fixed buffer would drop every header of a long answer).
  std::vector<char> raw(1024);
  DWORD n = (DWORD)raw.size();
  if (!HttpQueryInfoA(hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &n, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return;
    raw.resize(n + 1);
    n = (DWORD)raw.size();
    if (!HttpQueryInfoA(hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &n, nullptr)) return;
  }
  CString text(raw.data(), (int)n);
  int start = 0;
  while (start < text.GetLength()) {
    int cr = text.Find('\r', start);
    int end = cr < 0 ? text.GetLength() : cr;
    CString line = text.Mid(start, end - start);
    line.TrimLeft('\n');
    ParseHeaderLine(line);
    start = end + 1;
  }
}

int CHttpFetcher::Fetch(LPCSTR szUrl, LPCSTR szUser, LPCSTR szPassword) {
  m_nStatus = 0;
  char url[2048] = {};
  if (szUrl) strncpy(url, szUrl, sizeof(url) - 1);
  CString host, path;
  INTERNET_PORT port = 0;
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  if (CrackUrl(url, &host, &path, &port, &scheme) != 2) return 0;
  HINTERNET hConnect = InternetConnectA(m_hInternet, host, port, szUser, szPassword, INTERNET_SERVICE_HTTP, 0, 0);
  if (!hConnect) return m_nStatus;
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI;
  if (scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  HINTERNET hRequest = HttpOpenRequestA(hConnect, "GET", path, "HTTP/1.0", nullptr, nullptr, flags, 0);
  if (hRequest) {
    for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
      CString line;
      line.Format("%s: %s", (LPCSTR)m_requestHeaders[i], (LPCSTR)m_requestHeaders[i + 1]);
      HttpAddRequestHeadersA(hRequest, line, (DWORD)-1, HTTP_ADDREQ_FLAG_ADD);
    }
    char status[64] = {};
    DWORD n = sizeof(status);
    if (HttpSendRequestA(hRequest, nullptr, 0, nullptr, 0) && HttpQueryInfoA(hRequest, HTTP_QUERY_STATUS_CODE, status, &n, nullptr)) {
      m_nStatus = atoi(status);
      ParseRawHeaders(hRequest);
      BYTE chunk[10240];
      DWORD got = 0;
      const size_t before = m_data.size();
      while (InternetReadFile(hRequest, chunk, sizeof(chunk), &got) && got > 0) {
        if (!SaveData(chunk, got)) {
          // A body that cannot be kept whole is no answer: none of it stays.
          m_data.resize(before);
          m_nStatus = 0;
          break;
        }
      }
    }
    InternetCloseHandle(hRequest);
  }
  InternetCloseHandle(hConnect);
  return m_nStatus;
}
