// The transport of the trade-service object: turns an exchange (URL, body, time-out, wish for
// encryption) into the answer text or into one of the client errors E001-E009, and serves the
// API path, where the caller carries the bytes itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/wintypes.h"
#include "tsholm/net/CTradeServiceHttp.h"
#include "tsholm/net/TSExchange.h"

class CTradeServiceTransport {
 public:
  // An empty method means "M1".
  CTradeServiceTransport(BOOL encryptPages, BOOL encryptApi, std::string_view method);

  // The answer size limit (bytes, before and after inflating) and the overall deadline of one
  // exchange (milliseconds; 0 for none). Defaults: 64 MiB and 300 s.
  void SetLimits(size_t maxAnswerBytes, int deadlineMs);
  size_t GetMaxAnswer() const { return maxAnswer_; }
  int GetDeadline() const { return deadlineMs_; }

  void SetClientStrings(std::string_view proxy, std::string_view bypass, std::string_view text3,
                        std::string_view text4);

  // The page road. FALSE with the exchange's error code and message set, except when the
  // session cannot be opened (the request cycle reports 8000 then).
  BOOL Exchange(TSExchange& exchange);
  // The API path: the body bytes and the headers to send (encryption headers, then
  // Accept-Encoding). FALSE with E006 when the body cannot be enciphered.
  BOOL PrepareApiRequest(TSExchange& exchange, TSHeaderList* headers, std::string* bytes);
  // The API path: exchange.answerBytes with the received headers into exchange.answerText.
  BOOL DecodeApiAnswer(TSExchange& exchange, const TSHeaderList& received);

  // The body as sent: enciphered with its two headers when the mode's switch, the page's wish
  // and the method "M1" all agree; else the text without a terminating zero. `when` is the
  // corrected clock. FALSE when enciphering fails.
  BOOL PrepareBody(std::string_view body, bool wish, bool apiMode, time_t when, std::string* bytes,
                   TSHeaderList* headers) const;
  // Deciphers an "M1" answer by its key header; any other answer is taken as it is.
  BOOL DecodeAnswer(const std::string& bytes, const TSHeaderList& headers, std::string* text) const;

  const std::string& GetMethod() const { return method_; }
  const std::string& GetProxyServer() const { return proxyServer_; }
  const std::string& GetProxyBypass() const { return proxyBypass_; }

 private:
  enum ErrorKind { kNone = 0, kNoStatus = 1, kHttpStatus = 2, kEncrypt = 3, kGunzip = 4, kDecrypt = 5, kOther = 6 };
  int PostExchange(TSExchange& exchange, CTradeServiceHttp& http);
  static void SetClientError(TSExchange& exchange, int kind, DWORD lastError, int status);

  std::string proxyServer_, proxyBypass_, clientText3_, clientText4_;
  BOOL requestGzip_ = TRUE;
  BOOL encryptPages_;
  BOOL encryptApi_;
  std::string method_;
  size_t maxAnswer_ = CTradeServiceHttp::kDefaultMaxAnswer;
  int deadlineMs_ = kDefaultDeadlineMs;

 public:
  static constexpr int kDefaultDeadlineMs = 300000;
};

// Inflates a gzip answer through the maker's gzip library. FALSE for an empty or broken one, and
// for one that inflates to more than maxLength bytes.
BOOL TSGunzip(const std::string& bytes, std::string* out, size_t maxLength = CTradeServiceHttp::kDefaultMaxAnswer);
