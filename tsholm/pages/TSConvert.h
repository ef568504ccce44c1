// The code conversions that page handlers share between the caller's numbers and the server's
// codes, and the splitting of the server's date and time texts.
#pragma once

#include <string>
#include <string_view>

// "B" 1, "S" 2, "MB" 3, "MS" 4, "OB" 5, "OS" 6 as decimal text; any other code "".
std::string BSCodeToNumber(std::string_view code);
// The reverse; anything else "".
std::string BSNumberToCode(std::string_view number);
// First letter 'R' 0, 'F' 1, 'I' 2; anything else (and "") 99.
int CondCodeToNumber(std::string_view code);
// 0 "R", 1 "F", 2 "I"; anything else "".
std::string CondNumberToCode(std::string_view number);
// 0 "S", 1 "F"; anything else "".
std::string ZeroOneToSF(std::string_view number);
// "yyyymmdd hhmmss" (an 18-character text is cut to 15 first) into date and time; FALSE with
// the outputs untouched unless the text then has 15 characters with a blank at index 8.
bool SplitDateTime(std::string_view text, std::string* date, std::string* time);
// "yyyymmdd hhmmss[mmm]" into date and "hhmmss.mmm" ("000" when the milliseconds are missing).
bool SplitDateTimeMs(std::string_view text, std::string* date, std::string* time);
// "hhmmss[mmm]" into "hhmmss.mmm".
bool TimeWithMs(std::string_view text, std::string* out);
