// Trade values kept locally or sent to the brokerage's web pages, on the encryption engine
// (goxUtil CEncryptEngine):
// - local texts (the multi-account file, a service's stored values) are kept through the
//   platform's per-user protected storage, never under a key built into the program;
// - a POST body is enciphered with method "M1" under the day's date and the minute plus second
//   (two header lines announce them), as the brokerage and the trade-service library read it;
// - a sign-on triple: the time stamp, a hash of the sign key, two texts and the stamp, and a
//   text enciphered under that hash (both URL-encoded).
#pragma once
#include <ctime>
#include <string>

#include "platform/mfc/CString.h"

class ITSObject;

// FALSE at once for an empty input (the output untouched) and for a text that is no protected
// form of this user.
BOOL EncryptLocalText(const CString& plain, CString& cipher);
BOOL DecryptLocalText(const CString& cipher, CString& plain);
// The values a trade service keeps for the user (its multi-account records): the same
// protected storage.
BOOL EncryptWithServiceKey(const CString& plain, CString& cipher);
BOOL DecryptWithServiceKey(const CString& cipher, CString& plain);

// "YYYYMMDD-HHMMSS" from a date YYYYMMDD and a time of day HHMMSS.
CString FormatServerStamp(int timeOfDay, int date);
// The stamp of an enciphered field: the local date with the quote server's time of day
// (HHMMSS), which the brokerage trusts over the machine's clock; the local time of day while the
// quote server has given none (a negative time).
CString FieldStamp(int serverTimeOfDay, const std::tm& local);
// The body key numbers of a moment: the date YYYYMMDD and minute + second (0 to 118).
void PostBodyKeyNumbers(int year, int month, int day, int minute, int second, int* date, int* n);
// Enciphers the body under (date, n) and appends the two header lines to headers; FALSE (nothing
// changed) when the engine fails. The clock form takes the machine's local time.
BOOL EncryptPostBodyAt(const std::string& plain, int date, int n, CString& headers, std::string* cipher);
BOOL EncryptPostBody(const std::string& plain, CString& headers, std::string* cipher);
// The sign key of a service: SignKey of the [Keys] section of its key file (as its field key).
CString TradeServiceSignKey(ITSObject* object);
// hash = the engine's hash of "key,text1,text2,stamp"; FALSE without a key or engine.
BOOL MakeSignHash(const CString& key, const CString& text1, const CString& text2, const CString& stamp, CString& hash);
// stamp = YYYYMMDDhhmm of now; hash as above; cipher = plain enciphered under the hash; both
// URL-encoded.
BOOL SignAndEncrypt(const CString& key, const CString& text1, const CString& text2, const CString& plain,
                    CString& stamp, CString& hash, CString& cipher);
