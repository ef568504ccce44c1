/*
 * Converts between numbers and server codes by small fixed mappings, and splits date and time
 * texts by character position. Number-to-code functions check the text first, and the splitters
 * test its shape before writing any output.
 */
#include "tsholm/pages/TSConvert.h"

#include <cstdlib>

#include "tsholm/pages/TSPageFunctions.h"

namespace {

// Order matters: a side's number is its index plus one, so "MB" at index 2 is 3.
constexpr const char* kSides[] = {"B", "S", "MB", "MS", "OB", "OS"};

int Number(std::string_view text) { return TSAtoi(text); }

// Takes one optional sign and then digits only, so "+3" passes while "-" and "" fail. This keeps
// blank or lettered text away from the switches below, where 0 is a real code.
bool IsWholeNumber(std::string_view text) {
  if (text.empty()) return false;
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

std::string BSCodeToNumber(std::string_view code) {
  for (int i = 0; i < 6; ++i)
    if (code == kSides[i]) return std::to_string(i + 1);
  return std::string();
}

std::string BSNumberToCode(std::string_view number) {
  if (!IsWholeNumber(number)) return std::string();
  int n = Number(number);
  return n >= 1 && n <= 6 ? kSides[n - 1] : std::string();
}

// Only the first letter counts, and only in upper case; CondNumberToCode turns 99 back into an
// empty string.
int CondCodeToNumber(std::string_view code) {
  if (code.empty()) return 99;
  switch (code[0]) {
    case 'R': return 0;
    case 'F': return 1;
    case 'I': return 2;
    default: return 99;
  }
}

std::string CondNumberToCode(std::string_view number) {
  if (!IsWholeNumber(number)) return std::string();
  switch (Number(number)) {
    case 0: return "R";
    case 1: return "F";
    case 2: return "I";
    default: return std::string();
  }
}

std::string ZeroOneToSF(std::string_view number) {
  if (!IsWholeNumber(number)) return std::string();
  switch (Number(number)) {
    case 0: return "S";
    case 1: return "F";
    default: return std::string();
  }
}

bool SplitDateTime(std::string_view text, std::string* date, std::string* time) {
  // Drops the milliseconds: "20240315 093000123" gives "20240315" and "093000".
  if (text.size() == 18) text = text.substr(0, 15);
  if (text.size() != 15 || text[8] != ' ') return false;
  *date = std::string(text.substr(0, 8));
  *time = std::string(text.substr(9));
  return true;
}

bool SplitDateTimeMs(std::string_view text, std::string* date, std::string* time) {
  std::string t(text);
  // Padding brings both forms to 18 characters, so "20240315 093000" gives the time "093000.000".
  if (t.size() == 15) t += "000";
  if (t.size() != 18 || t[8] != ' ') return false;
  *date = t.substr(0, 8);
  *time = t.substr(9, 6) + "." + t.substr(15);
  return true;
}

bool TimeWithMs(std::string_view text, std::string* out) {
  std::string t(text);
  if (t.size() == 6) t += "000";
  if (t.size() != 9) return false;
  *out = t.substr(0, 6) + "." + t.substr(6);
  return true;
}
