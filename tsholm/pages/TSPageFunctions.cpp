#include "tsholm/pages/TSPageFunctions.h"

#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/TextUtils.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSRecord.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

int TSAtoi(std::string_view text) {
  // The leading decimal number, as atoi reads it (blanks, a sign, digits; 0 when there is none),
  // but a number outside the range of int reads as 0: atoi's result for it is undefined, and a
  // damaged answer must not decide what the pages compute.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return 0;
  return static_cast<int>(value);
}

std::string TSIntText(long long value) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, static_cast<size_t>(end - buffer));
}

std::string TSProductText(std::string_view a, std::string_view b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::atof(std::string(a).c_str()) * std::atof(std::string(b).c_str()));
  return buffer;
}

namespace {

bool IsYes(std::string_view text) { return text.size() == 1 && (text[0] == 'Y' || text[0] == 'y'); }

bool IsFinal(int state) { return state >= 90 && state != 97 && state != 98 && state != 99; }

bool OneOf(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}

}  // namespace

std::string YBits(std::string_view first, std::string_view second, std::string_view third) {
  return TSIntText((IsYes(first) ? 1 : 0) + (IsYes(second) ? 2 : 0) + (IsYes(third) ? 4 : 0));
}

std::string OpenStateFlag(std::string_view state) {
  if (!state.empty() && state[0] >= 'A' && state[0] <= 'Z') return "0";
  int n = TSAtoi(state);
  return n > 90 && n != 97 && n != 98 && n != 99 ? "1" : "0";
}

std::string PendingStateFlag(std::string_view state) {
  return OneOf(TSAtoi(state), {0, 10, 15, 20, 25, 30, 50}) ? "0" : "1";
}

std::string DerivedQuantity(std::string_view ordered, std::string_view current, std::string_view next,
                            std::string_view state) {
  // Quantities of a damaged answer may be anything an int holds: the difference is taken wider.
  int s = TSAtoi(state);
  long long q = static_cast<long long>(TSAtoi(ordered)) - TSAtoi(current);
  if (s < 30) q = static_cast<long long>(TSAtoi(ordered)) - TSAtoi(next);
  if (IsFinal(s)) q = 0;
  return TSIntText(q);
}

std::string FinalQuantity(std::string_view ordered, std::string_view current, std::string_view state) {
  return TSIntText(IsFinal(TSAtoi(state)) ? 0 : static_cast<long long>(TSAtoi(ordered)) - TSAtoi(current));
}

std::string ValidFillAction(std::string_view action) {
  if (!action.empty() && OneOf(TSAtoi(action), {0, 1, 3, 4, 5, 6, 9, 11, 31, 39, 41, 49, 61, 69}))
    return std::string(action);
  return "99";
}

std::string ValidCondAction(std::string_view action) {
  if (!action.empty() && OneOf(TSAtoi(action), {0, 10, 20, 30, 50})) return std::string(action);
  return "99";
}

std::string MatchClock(std::string_view matchTime) { return std::string(matchTime.substr(0, 6)); }

std::string MatchStamp(std::string_view matchTime) {
  if (matchTime.size() == 6) return std::string(matchTime) + ".000";
  if (matchTime.size() == 9) return std::string(matchTime.substr(0, 6)) + "." + std::string(matchTime.substr(6));
  return std::string();
}

CPtrArray* RecordListOf(const TSStatusBlock* status) { return status ? status->RecordList : nullptr; }

bool AppendRecord(TSStatusBlock* status, TSRecord* record) {
  CPtrArray* list = RecordListOf(status);
  if (!list) {
    delete record;
    return false;
  }
  list->Add(record);
  return true;
}

void RaiseUpdateStamp(TSStatusBlock* status, int date, int clock) {
  if (!status) return;
  if (date > status->UpdateDate || (date == status->UpdateDate && clock > status->UpdateClock)) {
    status->UpdateDate = date;
    status->UpdateClock = clock;
  }
}

void EnterRecordKeys(TSStatusBlock* status, TSRecord* record) {
  if (!status || !status->KeyMap || !record) return;
  CStringArray keys;
  if (!record->GetKeys(&keys)) return;
  for (INT_PTR i = 0; i < keys.GetSize(); ++i)
    if (!keys.GetAt(i).IsEmpty()) status->KeyMap->SetAt(keys.GetAt(i), record);
}

bool CopyDataAsInfo(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  MSXML2::IXMLDOMNode data = resultNode.selectSingleNode("Data");
  if (!data) return false;
  std::string xml = data.Getxml();
  if (xml.empty()) return false;
  result->SetInfoXml("<Info>" + xml + "</Info>");
  return true;
}

bool TextAsRecords(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  if (!resultNode) return false;
  // The server's text goes into a CDATA section; a "]]>" in it is split across two sections,
  // so the text can neither end the section early nor change the shape of the result.
  result->SetRecordsXml("<Info><Data>" + CDataSection(resultNode.Gettext()) + "</Data></Info>");
  return true;
}

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

void CreateKey(const MSXML2::IXMLDOMElement& row, bool milliseconds, int* date, int* time) {
  *date = 0;
  *time = 0;
  // Read in place: a sort reads each row's time once per comparison.
  std::string_view text = row ? row.GetAttributeView("CreateTime").value_or(std::string_view()) : std::string_view();
  std::string d, t;
  if (milliseconds) {
    if (!SplitDateTimeMs(text, &d, &t)) return;
    *date = TSAtoi(d);
    // A damaged clock ("09E008.002") reads as a number no int holds: it sorts as no time.
    double ms = std::atof(t.c_str()) * 1000;
    *time = ms > -1e9 && ms < 1e9 ? static_cast<int>(ms) : 0;
  } else {
    if (!SplitDateTime(text, &d, &t)) return;
    *date = TSAtoi(d);
    *time = TSAtoi(t);
  }
}

}  // namespace

int CompareDateAndTime(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b, const char* dateAttr,
                       const char* timeAttr) {
  return ComparePairs(TSAtoi(GetAttributeOr(a, dateAttr, "")), TSAtoi(GetAttributeOr(a, timeAttr, "")),
                      TSAtoi(GetAttributeOr(b, dateAttr, "")), TSAtoi(GetAttributeOr(b, timeAttr, "")));
}

int CompareCreateTimes(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b, bool milliseconds) {
  int ad, at, bd, bt;
  CreateKey(a, milliseconds, &ad, &at);
  CreateKey(b, milliseconds, &bd, &bt);
  return ComparePairs(ad, at, bd, bt);
}

int CompareStockIds(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
  return Sign(GetAttributeOr(a, "StockID", "").compare(GetAttributeOr(b, "StockID", "")));
}
