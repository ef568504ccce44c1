/*
 * Works out quantity differences and flags as text, and stores split date and time texts in record
 * fields.
 */
#include "tsholm/pages/TSFutPageFunctions.h"

#include <strings.h>

#include <cstdio>

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSPageFunctions.h"

std::string TSDifference(std::string_view a, std::string_view b) {
  char buffer[32];
  // The cast makes the subtraction 64-bit, so two int values far apart cannot overflow.
  std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(TSAtoi(a)) - TSAtoi(b));
  return buffer;
}

std::string TSReducedByState(std::string_view ordered, std::string_view current, std::string_view state) {
  int s = TSAtoi(state);
  // States 90 to 96 and from 100 up give "0"; with 10 ordered and 4 current, state 98 still gives
  // "6".
  if (s >= 90 && (s < 97 || s > 99)) return "0";
  return TSDifference(ordered, current);
}

std::string TSYesFlag(std::string_view text) { return text.size() == 1 && (text[0] == 'Y' || text[0] == 'y') ? "1" : "0"; }

bool TSSplitInto(std::string_view text, CString* date, CString* time) {
  std::string d, t;
  if (!SplitDateTime(text, &d, &t)) return false;
  *date = TSText(d);
  *time = TSText(t);
  return true;
}

// Clears both fields on a failed split, where TSSplitInto leaves their old values.
void TSSplitOrEmpty(std::string_view text, CString* date, CString* time) {
  if (TSSplitInto(text, date, time)) return;
  date->Empty();
  time->Empty();
}
