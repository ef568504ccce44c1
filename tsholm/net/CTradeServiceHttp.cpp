#include "tsholm/net/CTradeServiceHttp.h"

#include <strings.h>

#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/windows.h"
#include "tsholm/net/TSLog.h"

namespace {

constexpr DWORD kMaxUrl = 2047;
constexpr DWORD kRawHeaderLimit = 1024;  // answers with more header bytes are taken as plain
constexpr DWORD kReadPiece = 4096;

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The server parts of the last address this thread posted to: the canonical form and its parts
// depend on the address alone, and a session posts to the same few pages again and again.
struct CrackedUrl {
  std::string url;
  std::string host, path;
  INTERNET_PORT port = 0;
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
};

// Canonicalises and cracks url; false when it is not an http or https address.
bool CrackPostUrl(const std::string& url, CrackedUrl* out) {
  char canonical[kMaxUrl + 1];
  DWORD canonicalLength = sizeof canonical;
  if (!InternetCanonicalizeUrlA(url.c_str(), canonical, &canonicalLength, ICU_BROWSER_MODE)) {
    std::strncpy(canonical, url.c_str(), sizeof canonical - 1);
    canonical[sizeof canonical - 1] = '\0';
  }
  char host[256] = "";
  char path[kMaxUrl + 1] = "";
  URL_COMPONENTSA parts;
  std::memset(&parts, 0, sizeof parts);
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  parts.dwSchemeLength = 1;
  if (!InternetCrackUrlA(canonical, 0, ICU_ESCAPE, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
    return false;
  out->url = url;
  out->host = host;
  out->path = path;
  out->port = parts.nPort;
  out->scheme = parts.nScheme;
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string TSFindHeader(const TSHeaderList& headers, std::string_view name) {
  for (const auto& h : headers)
    if (EqualNoCase(h.first, name)) return h.second;
  return std::string();
}

bool TSUsesTls(INTERNET_SCHEME scheme, INTERNET_PORT port) {
  return port == INTERNET_DEFAULT_HTTPS_PORT || scheme == INTERNET_SCHEME_HTTPS;
}

bool TSNamesGzip(std::string_view contentEncoding) {
  std::string lowered(contentEncoding);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered.find("gzip") != std::string::npos;
}

CTradeServiceHttp::~CTradeServiceHttp() { Close(); }

BOOL CTradeServiceHttp::Open(std::string_view proxy, std::string_view bypass) {
  Close();
  std::string p(proxy), b(bypass);
  if (!p.empty()) {
    session_ = InternetOpenA("", INTERNET_OPEN_TYPE_PROXY, p.c_str(), b.empty() ? nullptr : b.c_str(),
                             INTERNET_FLAG_NO_CACHE_WRITE);
  } else {
    session_ = InternetOpenA("", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
  }
  if (!session_) {
    lastError_ = ::GetLastError();
    return FALSE;
  }
  return TRUE;
}

void CTradeServiceHttp::Close() {
  if (session_) InternetCloseHandle(session_);
  session_ = nullptr;
}

void CTradeServiceHttp::AddRequestHeader(std::string_view name, std::string_view value) {
  if (name.empty()) return;
  for (auto& h : requestHeaders_) {
    if (h.first == name) {
      h.second = value;
      return;
    }
  }
  if (requestHeaders_.empty()) requestHeaders_.reserve(8);  // a request's few headers, placed once
  requestHeaders_.emplace_back(std::string(name), std::string(value));
}

std::string CTradeServiceHttp::GetResponseHeader(std::string_view name) const {
  return TSFindHeader(responseHeaders_, name);
}

BOOL CTradeServiceHttp::IsGzipEncoded() const { return TSNamesGzip(GetResponseHeader("Content-Encoding")) ? TRUE : FALSE; }

void CTradeServiceHttp::ParseRawHeaders(const char* raw, size_t length) {
  std::string_view text(raw, length);
  responseHeaders_.reserve(16);  // an answer's lines go in without the list moving them
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.empty()) break;
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0 && colon + 1 < line.size() && line[colon + 1] == ' ')
      responseHeaders_.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
}

int CTradeServiceHttp::Post(const std::string& url, const void* body, int length, int timeoutMs) {
  status_ = 0;
  data_.clear();
  responseHeaders_.clear();
  if (!session_) return 0;

  if (url.size() > kMaxUrl) {
    // A cut address would name another page: refuse it whole.
    lastError_ = ERROR_INTERNET_INVALID_URL;
    TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "Url too long: %d characters", static_cast<int>(url.size()));
    return 0;
  }
  const long long deadline = deadlineMs_ > 0 ? NowMs() + deadlineMs_ : 0;
  thread_local CrackedUrl last;
  if (last.url.empty() || last.url != url) {
    last.url.clear();
    if (!CrackPostUrl(url, &last)) {
      last.url.clear();
      lastError_ = 0;
      TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "CrackUrl not http protocol");
      return 0;
    }
  }
  const CrackedUrl& parts = last;

  HINTERNET connect = InternetConnectA(session_, parts.host.c_str(), parts.port, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  if (!connect) {
    lastError_ = ::GetLastError();
    TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "InternetConnect Host=%s Port=%d Error=%d", parts.host.c_str(), parts.port,
               static_cast<int>(lastError_));
    return 0;
  }
  // The deadline bounds each wait too: a server that stalls ends the exchange at the deadline.
  DWORD waitMs = timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : 0;
  if (deadline) waitMs = waitMs ? std::min<DWORD>(waitMs, static_cast<DWORD>(deadlineMs_)) : static_cast<DWORD>(deadlineMs_);
  if (waitMs > 0) {
    InternetSetOptionA(connect, INTERNET_OPTION_CONNECT_TIMEOUT, &waitMs, sizeof waitMs);
    InternetSetOptionA(connect, INTERNET_OPTION_RECEIVE_TIMEOUT, &waitMs, sizeof waitMs);
  }
  DWORD retries = 0;
  InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);

  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (TSUsesTls(parts.scheme, parts.port)) flags |= INTERNET_FLAG_SECURE;
  HINTERNET request = HttpOpenRequestA(connect, "POST", parts.path.c_str(), "HTTP/1.1", nullptr, nullptr, flags, 0);
  if (!request) {
    lastError_ = ::GetLastError();
    TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "HttpOpenRequest Url=%s Error=%d", parts.path.c_str(),
               static_cast<int>(lastError_));
    InternetCloseHandle(connect);
    return 0;
  }
  std::string line;  // one buffer for every line: the call copies each
  line.reserve(256);
  for (const auto& h : requestHeaders_) {
    line.assign(h.first);
    line += ": ";
    line += h.second;
    HttpAddRequestHeadersA(request, line.c_str(), static_cast<DWORD>(line.size()), HTTP_ADDREQ_FLAG_ADD);
  }
  if (!HttpSendRequestA(request, nullptr, 0, const_cast<void*>(body), static_cast<DWORD>(length))) {
    lastError_ = ::GetLastError();
    TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "HttpSendRequest Error: code= %d URL=%s", static_cast<int>(lastError_),
               url.c_str());
    InternetCloseHandle(request);
    InternetCloseHandle(connect);
    return 0;
  }

  char statusText[64] = "";
  DWORD statusLength = sizeof statusText;
  if (HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, statusText, &statusLength, nullptr)) {
    status_ = std::atoi(statusText);
  } else {
    lastError_ = ::GetLastError();
    TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "HttpQueryInfo Error: code= %d URL=%s", static_cast<int>(lastError_),
               url.c_str());
  }
  if (status_ != 0 && status_ != 200) {
    TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "nHttpStatus != 200, nHttpStatus = %d", status_);
  } else {
    char raw[kRawHeaderLimit];
    DWORD rawLength = sizeof raw;
    if (HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw, &rawLength, nullptr)) {
      ParseRawHeaders(raw, rawLength < sizeof raw ? rawLength : sizeof raw);
    } else {
      TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "HttpQueryInfo Error: code= %d URL=%s", static_cast<int>(::GetLastError()),
                 url.c_str());
    }
    KeepCookies(request, url);
    if (!ReadBody(request, deadline, waitMs)) status_ = 0;
  }
  InternetCloseHandle(request);
  InternetCloseHandle(connect);
  return status_;
}

// The trade session the brokerage opens once a password proved an account rides in its cookie:
// the cookies the answer sets go to the process's store, which sends them with the requests that
// follow (the pages that carry no password prove their account by it).
void CTradeServiceHttp::KeepCookies(HINTERNET request, const std::string& url) {
  for (DWORD index = 0; index < 16;) {
    char cookie[1024];
    DWORD length = sizeof cookie;
    const DWORD asked = index;
    if (!HttpQueryInfoA(request, HTTP_QUERY_SET_COOKIE, cookie, &length, &index)) break;
    if (length < sizeof cookie) {
      cookie[length] = '\0';
      InternetSetCookieA(url.c_str(), nullptr, cookie);
    }
    if (index <= asked) break;
  }
}

// Reads what the server has, piece by piece, so that the deadline is checked between pieces
// even when the server trickles its answer byte by byte.
int CTradeServiceHttp::ReadBody(HINTERNET request, long long deadline, DWORD timeoutMs) {
  char lengthText[32];
  DWORD lengthSize = sizeof lengthText;
  if (HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, lengthText, &lengthSize, nullptr)) {
    unsigned long long announced = std::strtoull(lengthText, nullptr, 10);
    if (announced > maxAnswer_) {
      lastError_ = ERROR_HTTP_INVALID_SERVER_RESPONSE;
      TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "Answer too large: Content-Length %s", lengthText);
      return FALSE;
    }
    data_.reserve(static_cast<size_t>(announced));
  }
  char piece[kReadPiece];
  for (;;) {
    if (deadline) {
      long long left = deadline - NowMs();
      if (left <= 0) {
        lastError_ = ERROR_INTERNET_TIMEOUT;
        TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "Answer deadline passed after %d bytes", static_cast<int>(data_.size()));
        return FALSE;
      }
      DWORD wait = static_cast<DWORD>(std::min<long long>(left, timeoutMs ? timeoutMs : left));
      InternetSetOptionA(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &wait, sizeof wait);
    }
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      lastError_ = ::GetLastError();
      TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "InternetReadFile Error: code= %d after %d bytes", static_cast<int>(lastError_),
                 static_cast<int>(data_.size()));
      return FALSE;
    }
    if (available == 0) return TRUE;  // the whole body is in
    DWORD read = 0;
    if (!InternetReadFile(request, piece, std::min<DWORD>(available, sizeof piece), &read)) {
      lastError_ = ::GetLastError();
      TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "InternetReadFile Error: code= %d after %d bytes", static_cast<int>(lastError_),
                 static_cast<int>(data_.size()));
      return FALSE;
    }
    if (data_.size() + read > maxAnswer_) {
      lastError_ = ERROR_HTTP_INVALID_SERVER_RESPONSE;
      TSLogWrite(TSLOG_GOX, TSLOG_ERROR, "Answer too large: more than %d bytes", static_cast<int>(maxAnswer_));
      return FALSE;
    }
    data_.append(piece, read);
  }
}
