// The HTTP client of one exchange: one session, one POST over HTTP/1.1 with exactly the headers
// the transport adds, the status, the raw response headers and the body.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/wininet.h"

typedef std::vector<std::pair<std::string, std::string>> TSHeaderList;

class CTradeServiceHttp {
 public:
  static constexpr size_t kDefaultMaxAnswer = 64u << 20;

  CTradeServiceHttp() = default;
  ~CTradeServiceHttp();
  CTradeServiceHttp(const CTradeServiceHttp&) = delete;
  CTradeServiceHttp& operator=(const CTradeServiceHttp&) = delete;

  // A session with no user agent: through the proxy when one is given, else the system's
  // preconfigured settings.
  BOOL Open(std::string_view proxy, std::string_view bypass);
  void Close();

  // An empty name is ignored; the same name (exact case) gets the new value; otherwise the
  // pair is appended.
  void AddRequestHeader(std::string_view name, std::string_view value);
  // The most answer bytes taken (a longer answer fails) and the time the whole exchange may
  // take, from the request going out to the last answer byte (0: no overall deadline).
  void SetLimits(size_t maxAnswerBytes, int deadlineMs) {
    maxAnswer_ = maxAnswerBytes;
    deadlineMs_ = deadlineMs;
  }
  // Sends one request and returns the status (0 on failure, GetLastError tells why). timeoutMs
  // 0 keeps the platform's time-outs. Redirects are not followed: a trade request never leaves
  // the configured server, so a redirect comes back as its status. An answer that ends before
  // its length, runs past the size limit or the deadline is a failure, never a short answer.
  int Post(const std::string& url, const void* body, int length, int timeoutMs);

  int GetStatus() const { return status_; }
  int GetLength() const { return static_cast<int>(data_.size()); }
  const std::string& GetData() const { return data_; }
  DWORD GetLastError() const { return lastError_; }
  const TSHeaderList& GetRequestHeaders() const { return requestHeaders_; }
  const TSHeaderList& GetResponseHeaders() const { return responseHeaders_; }
  // The first received header of that name, any case; empty when none.
  std::string GetResponseHeader(std::string_view name) const;
  BOOL IsGzipEncoded() const;

 private:
  void ParseRawHeaders(const char* raw, size_t length);

  int ReadBody(HINTERNET request, long long deadline, DWORD timeoutMs);
  // Stores the cookies the answer sets (Set-Cookie) for the URL.
  static void KeepCookies(HINTERNET request, const std::string& url);

  HINTERNET session_ = nullptr;
  size_t maxAnswer_ = kDefaultMaxAnswer;
  int deadlineMs_ = 0;
  std::string data_;
  int status_ = 0;
  DWORD lastError_ = 0;
  TSHeaderList requestHeaders_;
  TSHeaderList responseHeaders_;
};

// Case-insensitive look-up in a header list; empty when none.
std::string TSFindHeader(const TSHeaderList& headers, std::string_view name);
// The value names gzip among its codings (any case).
bool TSNamesGzip(std::string_view contentEncoding);
// Whether a request to that scheme and port goes over TLS: the servers' port 443, whatever the
// scheme, and an https address on any port (never sent in the clear).
bool TSUsesTls(INTERNET_SCHEME scheme, INTERNET_PORT port);
