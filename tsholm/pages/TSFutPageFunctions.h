// What the futures, foreign and cross-market pages add to the stock pages' conversions: the
// quantity arithmetic in a range that no answer text can overflow, and the splitting of a date and
// time text into two record positions.
#pragma once

#include <string>
#include <string_view>

#include "platform/mfc/CString.h"

// "%lld" of a minus b (each read as TSAtoi reads it).
std::string TSDifference(std::string_view a, std::string_view b);
// a minus b while the order may still change (state below 90, or 97 to 99); "0" once final.
std::string TSReducedByState(std::string_view ordered, std::string_view current, std::string_view state);
// "1" when the text equals "Y" ignoring case, else "0".
std::string TSYesFlag(std::string_view text);
// SplitDateTime into two texts; false (both untouched) when the text does not split.
bool TSSplitInto(std::string_view text, CString* date, CString* time);
// The same, writing both empty when the text does not split.
void TSSplitOrEmpty(std::string_view text, CString* date, CString* time);
