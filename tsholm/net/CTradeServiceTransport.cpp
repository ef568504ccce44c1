#include "tsholm/net/CTradeServiceTransport.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clientlibs/Jorl2/Jorl2.h"
#include "platform/windows.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/LogMask.h"
#include "tsholm/net/RequestTokens.h"
#include "tsholm/net/TSLog.h"
#include "tsholm/net/TSStrings.h"
#include "tsholm/net/TextUtils.h"

namespace {

std::string FormatString(int id, int value) {
  char text[512];
  std::snprintf(text, sizeof text, TSLoadString(id), value);
  return text;
}

long long MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

BOOL TSGunzip(const std::string& bytes, std::string* out, size_t maxLength) {
  out->clear();
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return FALSE;
  char* inflated = nullptr;
  int length = 0;
  int limit = static_cast<int>(std::min<size_t>(maxLength, INT_MAX));
  int ok = Jorl2ALimit(static_cast<int>(bytes.size()), bytes.data(), limit, &inflated, &length);
  BOOL result = FALSE;
  if (ok && inflated && length > 0) {
    out->assign(inflated, static_cast<size_t>(length));
    result = TRUE;
  }
  delete[] inflated;
  return result;
}

CTradeServiceTransport::CTradeServiceTransport(BOOL encryptPages, BOOL encryptApi, std::string_view method)
    : encryptPages_(encryptPages), encryptApi_(encryptApi), method_(method.empty() ? "M1" : method) {}

void CTradeServiceTransport::SetLimits(size_t maxAnswerBytes, int deadlineMs) {
  maxAnswer_ = maxAnswerBytes > 0 ? maxAnswerBytes : CTradeServiceHttp::kDefaultMaxAnswer;
  deadlineMs_ = deadlineMs >= 0 ? deadlineMs : kDefaultDeadlineMs;
}

void CTradeServiceTransport::SetClientStrings(std::string_view proxy, std::string_view bypass, std::string_view text3,
                                              std::string_view text4) {
  proxyServer_ = proxy;
  proxyBypass_ = bypass;
  clientText3_ = text3;
  clientText4_ = text4;
}

BOOL CTradeServiceTransport::PrepareBody(std::string_view body, bool wish, bool apiMode, time_t when,
                                         std::string* bytes, TSHeaderList* headers) const {
  bytes->clear();
  headers->clear();
  bool encrypt = (apiMode ? encryptApi_ : encryptPages_) && wish && method_ == "M1";
  if (!encrypt) {
    bytes->assign(body);
    return TRUE;
  }
  std::string text(body);
  text += "&Enc=";
  text += method_;
  int date = 0, number = 0;
  BodyKeyNumbers(when, &date, &number);
  std::string keyText;
  if (!DeriveBodyKey(date, number, &keyText)) return FALSE;
  CTradeServiceCrypto* crypto = CTradeServiceApp::Get().GetCrypto();
  std::vector<BYTE> enciphered;
  if (!crypto || crypto->EncryptBytes(keyText, text, &enciphered) != 0) return FALSE;
  bytes->assign(reinterpret_cast<const char*>(enciphered.data()), enciphered.size());
  std::string key;
  AppendDecimal(key, date);
  key += '-';
  AppendDecimal(key, number);
  headers->reserve(2);
  headers->emplace_back("X-Zoph-EncMethod", "M1");
  headers->emplace_back("X-Zoph-EncKey", std::move(key));
  return TRUE;
}

BOOL CTradeServiceTransport::DecodeAnswer(const std::string& bytes, const TSHeaderList& headers,
                                          std::string* text) const {
  text->clear();
  if (TSFindHeader(headers, "X-Zoph-EncMethod") != "M1") {
    text->assign(bytes);
    return TRUE;
  }
  std::string key = TSFindHeader(headers, "X-Zoph-EncKey");
  size_t dash = key.find('-');
  if (dash == std::string::npos) return FALSE;
  long long date = std::atoll(key.substr(0, dash).c_str());
  long long number = std::atoll(key.substr(dash + 1).c_str());
  if (date < 0 || number < 0 || date > 99999999 || number > 0x7fffffff) return FALSE;
  std::string keyText;
  if (!DeriveBodyKey(static_cast<int>(date), static_cast<int>(number), &keyText)) return FALSE;
  CTradeServiceCrypto* crypto = CTradeServiceApp::Get().GetCrypto();
  if (!crypto || bytes.empty()) return FALSE;
  std::string work(bytes);
  return crypto->DecryptBytes(keyText, reinterpret_cast<BYTE*>(work.data()), static_cast<int>(work.size()), text) == 0
             ? TRUE
             : FALSE;
}

void CTradeServiceTransport::SetClientError(TSExchange& exchange, int kind, DWORD lastError, int status) {
  switch (kind) {
    case kNoStatus: exchange.errorMessage = FormatString(IDS_TS_E001, static_cast<int>(lastError)); break;
    case kHttpStatus: exchange.errorMessage = FormatString(IDS_TS_E002, status); break;
    case kEncrypt: exchange.errorMessage = TSLoadString(IDS_TS_E006); break;
    case kGunzip: exchange.errorMessage = TSLoadString(IDS_TS_E007); break;
    case kDecrypt: exchange.errorMessage = TSLoadString(IDS_TS_E008); break;
    default: exchange.errorMessage = TSLoadString(IDS_TS_E009); break;
  }
  exchange.errorCode = 8200;
}

int CTradeServiceTransport::PostExchange(TSExchange& exchange, CTradeServiceHttp& http) {
  std::string bytes;
  TSHeaderList encryption;
  if (!PrepareBody(exchange.body, exchange.encrypt, false, CorrectedNow(), &bytes, &encryption)) return kEncrypt;
  for (const auto& h : encryption) http.AddRequestHeader(h.first, h.second);
  http.AddRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  http.AddRequestHeader("Content-Length", std::to_string(bytes.size()));

  int timeoutMs = exchange.timeout > 0 ? exchange.timeout * 1000 : 0;
  int status = http.Post(exchange.url, bytes.data(), static_cast<int>(bytes.size()), timeoutMs);
  if (status == 0) return kNoStatus;
  int kind = status != 200 ? kHttpStatus : kNone;

  std::string answer;
  if (http.IsGzipEncoded()) {
    if (!TSGunzip(http.GetData(), &answer, maxAnswer_)) return kGunzip;
  } else {
    answer = http.GetData();
  }
  if (!DecodeAnswer(answer, http.GetResponseHeaders(), &exchange.answerText)) return kDecrypt;
  return kind;
}

BOOL CTradeServiceTransport::Exchange(TSExchange& exchange) {
  CTradeServiceHttp http;
  if (!http.Open(proxyServer_, proxyBypass_)) return FALSE;
  if (requestGzip_) http.AddRequestHeader("Accept-Encoding", "gzip");
  http.SetLimits(maxAnswer_, deadlineMs_);

  long long start = MonotonicMs();
  int kind = kOther;
  try {
    kind = PostExchange(exchange, http);
  } catch (...) {
    kind = kOther;  // memory ran out while growing a buffer
  }
  exchange.duration = static_cast<int>(MonotonicMs() - start);
  if (kind != kNone) SetClientError(exchange, kind, http.GetLastError(), http.GetStatus());

  if (TSLogWanted(TSLOG_GOX, TSLOG_INFO)) {
    // "TimeCost: %d ms, URL: %s?%s", put together by hand: the body makes the line long, and a
    // printf would read it twice and copy it once more.
    // A body without its log copy (the keep-alive page, the proof of a list's accounts) is
    // masked here: the password and the signatures never reach a log.
    const std::string logBody = exchange.bodyLog.empty() ? MaskedBodyForLog(exchange.body) : exchange.bodyLog;
    const std::string_view url(exchange.url.c_str()), body(logBody.c_str());
    std::string line;
    line.reserve(40 + url.size() + body.size());
    line += "TimeCost: ";
    AppendDecimal(line, exchange.duration);
    line += " ms, URL: ";
    line += url;
    line += '?';
    line += body;
    TSLogLine(TSLOG_GOX, TSLOG_INFO, line);
  }
  return kind == kNone ? TRUE : FALSE;
}

BOOL CTradeServiceTransport::PrepareApiRequest(TSExchange& exchange, TSHeaderList* headers, std::string* bytes) {
  TSHeaderList encryption;
  if (!PrepareBody(exchange.body, exchange.encrypt, true, CorrectedNow(), bytes, &encryption)) {
    SetClientError(exchange, kEncrypt, 0, 0);
    return FALSE;
  }
  headers->insert(headers->end(), encryption.begin(), encryption.end());
  headers->emplace_back("Accept-Encoding", "gzip");
  return TRUE;
}

BOOL CTradeServiceTransport::DecodeApiAnswer(TSExchange& exchange, const TSHeaderList& received) {
  std::string answer;
  if (TSNamesGzip(TSFindHeader(received, "Content-Encoding"))) {
    if (!TSGunzip(exchange.answerBytes, &answer, maxAnswer_)) {
      SetClientError(exchange, kGunzip, 0, 0);
      return FALSE;
    }
  } else {
    answer = exchange.answerBytes;
  }
  if (!DecodeAnswer(answer, received, &exchange.answerText)) {
    SetClientError(exchange, kDecrypt, 0, 0);
    return FALSE;
  }
  return TRUE;
}
