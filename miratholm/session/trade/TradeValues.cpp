/*
 * Turns trade values into the forms in which they are stored or sent. Local texts pass through the
 * stored-secret helpers, while POST bodies and sign-on values go through a CEncryptEngine made for
 * the call and initialised before use. The clock is read in EncryptPostBody and SignAndEncrypt
 * only; the functions beneath them take the moment as arguments, so a given moment can be
 * repeated.
 */
#include "miratholm/session/trade/TradeValues.h"

#include <cstdio>
#include <ctime>

#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "miratholm/session/StoredValue.h"
#include "miratholm/session/trade/TradeField.h"

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

// The encoder's buffer is copied into text before it goes back through the encoder's own Free. On
// failure text keeps its old value.
BOOL UrlEncode(CString* text) {
  char* encoded = CUrlEncoder::Encode(*text);
  if (encoded == nullptr) return FALSE;
  *text = encoded;
  CUrlEncoder::Free(encoded);
  return TRUE;
}

}  // namespace

BOOL EncryptLocalText(const CString& plain, CString& cipher) {
  if (plain.IsEmpty()) return FALSE;
  const std::string stored = EncodeStoredSecret(static_cast<LPCSTR>(plain));
  if (stored.empty()) return FALSE;
  cipher = stored.c_str();
  return TRUE;
}

BOOL DecryptLocalText(const CString& cipher, CString& plain) {
  if (cipher.IsEmpty()) return FALSE;
  const std::string value = DecodeStoredSecret(static_cast<LPCSTR>(cipher));
  if (value.empty()) return FALSE;
  plain = value.c_str();
  return TRUE;
}

// No key of its own is involved: a text stored by either pair of functions can be read by the
// other.
BOOL EncryptWithServiceKey(const CString& plain, CString& cipher) { return EncryptLocalText(plain, cipher); }
BOOL DecryptWithServiceKey(const CString& cipher, CString& plain) { return DecryptLocalText(cipher, plain); }

// The parts are cut out by decimal division: date 20240307 gives 2024, 3 and 7, time 90502 gives
// 9, 5 and 2, and the result is "20240307-090502".
CString FormatServerStamp(int timeOfDay, int date) {
  CString s;
  s.Format("%.4d%.2d%.2d-%.2d%.2d%.2d", date / 10000, date / 100 % 100, date % 100, timeOfDay / 10000,
           timeOfDay / 100 % 100, timeOfDay % 100);
  return s;
}

CString FieldStamp(int serverTimeOfDay, const std::tm& local) {
  // Zero is midnight and a valid server time, so only a negative value falls back to the local
  // clock.
  const int timeOfDay = serverTimeOfDay >= 0 ? serverTimeOfDay : local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
  return FormatServerStamp(timeOfDay, (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

// On 7 March 2024 at minute 41, second 25, date is 20240307 and n is 66.
void PostBodyKeyNumbers(int year, int month, int day, int minute, int second, int* date, int* n) {
  *date = year * 10000 + month * 100 + day;
  *n = minute + second;
}

BOOL EncryptPostBodyAt(const std::string& plain, int date, int n, CString& headers, std::string* cipher) {
  CEncryptEngine engine;
  CEncryptSeed seed;
  if (engine.Init() < 0 || engine.GenSeed(date, n, seed) < 0) return FALSE;
  BYTE* out = nullptr;
  int length = 0;
  if (engine.EncryptData(seed, plain.data(), static_cast<int>(plain.size()), &out, &length) < 0 || out == nullptr) return FALSE;
  // The length is passed along because enciphered bytes may include zeros, which would cut a C
  // string short.
  cipher->assign(reinterpret_cast<const char*>(out), static_cast<size_t>(length));
  CEncryptEngine::FreeBuffer(out);
  CString lines;
  // Sends the same numbers that seeded the cipher, for example "20240307-66". The lines are added
  // last, so a failed call leaves headers as they were.
  lines.Format("X-Zoph-EncMethod: %s\r\nX-Zoph-EncKey: %d-%d\r\n", "M1", date, n);
  headers += lines;
  return TRUE;
}

BOOL EncryptPostBody(const std::string& plain, CString& headers, std::string* cipher) {
  // One clock reading supplies both numbers, so the date and the minute cannot come from different
  // days.
  const std::tm tm = LocalNow();
  int date = 0, n = 0;
  PostBodyKeyNumbers(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_min, tm.tm_sec, &date, &n);
  return EncryptPostBodyAt(plain, date, n, headers, cipher);
}

CString TradeServiceSignKey(ITSObject* object) { return TradeServiceKey(object, "SignKey"); }

BOOL MakeSignHash(const CString& key, const CString& text1, const CString& text2, const CString& stamp, CString& hash) {
  if (key.IsEmpty()) return FALSE;
  CEncryptEngine engine;
  if (engine.Init() < 0) return FALSE;
  CString text;
  // The order and the commas are part of the hashed text: key K, texts A and B and stamp
  // 202403070905 give "K,A,B,202403070905".
  text.Format("%s,%s,%s,%s", key.GetString(), text1.GetString(), text2.GetString(), stamp.GetString());
  return engine.HashMessage(text, hash) >= 0;
}

BOOL SignAndEncrypt(const CString& key, const CString& text1, const CString& text2, const CString& plain,
                    CString& stamp, CString& hash, CString& cipher) {
  CEncryptEngine engine;
  if (key.IsEmpty() || engine.Init() < 0) return FALSE;
  const std::tm tm = LocalNow();
  stamp.Format("%4d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
  // The hash covers this very stamp, so the caller has to send the returned one and not format
  // another.
  MakeSignHash(key, text1, text2, stamp, hash);
  engine.EncryptMessage(hash, plain, cipher);
  // Encoding comes last: the cipher is made under the plain hash, and a hash encoded earlier would
  // be a different key.
  return UrlEncode(&cipher) && UrlEncode(&hash);
}
