#include "tsholm/net/RequestTokens.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "tsholm/net/CDelimitedTextBuilder.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/TextUtils.h"

namespace {

std::atomic<int> g_clockOffset{0};

// A request breaks its moment down twice (tokens and body key), and the requests of one second
// share it: each thread keeps its last moment's fields. The zone that tzset() leaves (names,
// offset, flag) is part of the key, so a change of zone shows from the next call on, as it
// does for localtime_r itself.
std::tm LocalTime(time_t when) {
  struct Kept {
    time_t when = 0;
    bool valid = false;
    const char* names[2] = {nullptr, nullptr};
    long zone = 0;
    int daylight = 0;
    std::tm fields{};
  };
  thread_local Kept kept;
  if (!kept.valid || when != kept.when || tzname[0] != kept.names[0] || tzname[1] != kept.names[1] ||
      timezone != kept.zone || daylight != kept.daylight) {
    std::tm tm{};
    localtime_r(&when, &tm);
    kept.fields = tm;
    kept.when = when;
    kept.valid = true;
    // Read after localtime_r, which sets the zone up on its first call.
    kept.names[0] = tzname[0];
    kept.names[1] = tzname[1];
    kept.zone = timezone;
    kept.daylight = daylight;
  }
  return kept.fields;
}

}  // namespace

void SetClockOffset(int seconds) { g_clockOffset.store(seconds, std::memory_order_relaxed); }
int GetClockOffset() { return g_clockOffset.load(std::memory_order_relaxed); }
time_t CorrectedNow() { return std::time(nullptr) - GetClockOffset(); }

void BuildTokensAt(std::string_view u0, time_t when, std::string* t0, std::string* t1) {
  std::tm tm = LocalTime(when);
  t0->clear();
  AppendDecimal(*t0, tm.tm_year + 1900, 4, '0');
  AppendDecimal(*t0, tm.tm_mon + 1, 2, '0');
  AppendDecimal(*t0, tm.tm_mday, 2, '0');
  AppendDecimal(*t0, tm.tm_hour, 2, '0');
  AppendDecimal(*t0, tm.tm_min, 2, '0');
  CTradeServiceApp& app = CTradeServiceApp::Get();
  std::string joined(u0);
  joined += *t0;
  joined += app.GetKeys().GetSalt();
  // t1 changes once a minute per account: the requests of that minute share it.
  static std::mutex lock;
  static std::unordered_map<std::string, std::string> recent;
  {
    std::lock_guard<std::mutex> guard(lock);
    auto it = recent.find(joined);
    if (it != recent.end()) {
      *t1 = it->second;
      return;
    }
  }
  std::string digest;
  CTradeServiceCrypto* crypto = app.GetCrypto();
  if (crypto && crypto->Sha1Base64(joined, &digest) != 0) digest.clear();
  if (digest.size() >= 16) {
    *t1 = digest.substr(0, 16);
  } else {
    *t1 = std::string(u0.substr(0, 16)) + *t0;
    return;  // no digest: nothing worth keeping
  }
  std::lock_guard<std::mutex> guard(lock);
  if (recent.size() >= 64) recent.clear();
  recent.emplace(std::move(joined), *t1);
}

void BuildTokens(std::string_view u0, std::string* t0, std::string* t1) { BuildTokensAt(u0, CorrectedNow(), t0, t1); }

std::string BuildTokenQuery(std::string_view u0) {
  std::string t0, t1;
  BuildTokens(u0, &t0, &t1);
  CDelimitedTextBuilder query('&', '=');
  query.AddText("t0");
  query.AddText(t0);
  query.AddText("t1");
  query.AddText(UrlEscape(t1));
  return query.GetText();
}

std::string EncipherField(std::string_view prefix, std::string_view text) {
  CTradeServiceApp& app = CTradeServiceApp::Get();
  CTradeServiceCrypto* crypto = app.GetCrypto();
  if (!crypto) return std::string();
  std::string keyText;
  if (crypto->DeriveKeyText(std::string(prefix) + app.GetKeys().GetFieldKey(), &keyText) != 0) return std::string();
  std::string out;
  if (crypto->EncryptToBase64(keyText, text, &out) != 0) return std::string();
  return out;
}

BOOL DeriveBodyKey(int date, int number, std::string* out) {
  out->clear();
  CTradeServiceApp& app = CTradeServiceApp::Get();
  CTradeServiceCrypto* crypto = app.GetCrypto();
  if (!crypto) return FALSE;
  const std::string& line = app.GetKeys().GetLine(number);
  std::string seed;
  seed.reserve(32 + line.size());
  AppendDecimal(seed, date, 8, '0');
  seed += '-';
  AppendDecimal(seed, number);
  seed += '-';
  seed.append(line.c_str());  // up to a zero byte, as the key line has always been taken
  return crypto->DeriveKeyText(seed, out) == 0 ? TRUE : FALSE;
}

void BodyKeyNumbers(time_t when, int* date, int* number) {
  std::tm tm = LocalTime(when);
  *date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  // A leap second (60) would give 119; the server takes the same numbers from the header.
  *number = tm.tm_min + tm.tm_sec;
}
