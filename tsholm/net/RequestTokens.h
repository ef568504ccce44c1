// The request tokens, the enciphered password field and the body keys of the request encoding.
//
// All of them need the crypto wrapper of CTradeServiceApp to be ready; without it the password
// field is empty, t1 takes its fallback form and body keys cannot be made.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/win32/wintypes.h"

// The process-wide clock offset (local clock minus server clock, seconds).
void SetClockOffset(int seconds);
int GetClockOffset();
// Now minus the clock offset, as seconds since 1970.
time_t CorrectedNow();

// t0 = the corrected local time as yyyymmddhhmm; t1 = the first 16 characters of the Base64
// SHA-1 of u0 + t0 + salt, or, when no digest can be made, the first 16 characters of u0
// followed by t0.
void BuildTokens(std::string_view u0, std::string* t0, std::string* t1);
void BuildTokensAt(std::string_view u0, time_t when, std::string* t0, std::string* t1);
// "t0=<t0>&t1=<t1 escaped>".
std::string BuildTokenQuery(std::string_view u0);
// Base64 RC4 of text under the key text derived from prefix + field key; empty when the
// crypto wrapper is not ready or a step fails.
std::string EncipherField(std::string_view prefix, std::string_view text);
// The key text of date number D (yyyymmdd) and key number N: DeriveKeyText of
// "%08d-%d-%s" with pass-phrase line N mod 32. FALSE when it cannot be made.
BOOL DeriveBodyKey(int date, int number, std::string* out);
// D and N of a moment: D = yyyymmdd, N = minute + second (0 to 118), local time.
void BodyKeyNumbers(time_t when, int* date, int* number);
