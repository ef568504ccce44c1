// What the stock pages share beyond the base's code conversions: the server's status numbers
// read as flags, the derived quantities and bit sets, time texts, the status block's record list
// (append, update stamp, key map), and the two ways a page hands back the server's own text.
#pragma once

#include <string>
#include <string_view>

#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/xml/msxml.h"

struct TSStatusBlock;
class TSRecord;
class CTradeResultWriter;

// atoi of a text view (an empty or non-numeric text gives 0).
int TSAtoi(std::string_view text);
std::string TSIntText(long long value);
// "%.2f" of atof(a) times atof(b).
std::string TSProductText(std::string_view a, std::string_view b);
inline CString TSText(std::string_view s) { return CString(s.data(), static_cast<int>(s.size())); }

// 1, 2 and 4 for each text that equals "Y" ignoring case, as decimal text.
std::string YBits(std::string_view first, std::string_view second, std::string_view third);
// "1" for an open order: a status number above 90 other than 97, 98 and 99, whose text does not
// begin with a capital letter; else "0".
std::string OpenStateFlag(std::string_view state);
// "0" while a conditional order waits (status 0, 10, 15, 20, 25, 30, 50), else "1".
std::string PendingStateFlag(std::string_view state);
// The quantity still to come: ordered minus current; ordered minus next while the status is
// below 30; 0 once it is 90 or more (but 97-99).
std::string DerivedQuantity(std::string_view ordered, std::string_view current, std::string_view next,
                            std::string_view state);
// Ordered minus current; 0 once the status is final (90 or more, but 97-99).
std::string FinalQuantity(std::string_view ordered, std::string_view current, std::string_view state);
// The fill action codes: the text when its number is one of the known codes (and it is not
// empty), else "99". The conditional-order list knows other codes.
std::string ValidFillAction(std::string_view action);
std::string ValidCondAction(std::string_view action);
// A match time hhmmss[mmm]: the clock is the text when it has at most 6 characters, else its first
// 6; the stamp is hhmmss.mmm for 6 or 9 characters, else empty.
std::string MatchClock(std::string_view matchTime);
std::string MatchStamp(std::string_view matchTime);

// The record list of the status block, null when the caller gave none.
CPtrArray* RecordListOf(const TSStatusBlock* status);
// Appends the record; the status block's owner owns it from here. Deletes it (and returns
// false) when there is no record list.
bool AppendRecord(TSStatusBlock* status, TSRecord* record);
// Raises the latest update stamp to (date, clock) when that is later.
void RaiseUpdateStamp(TSStatusBlock* status, int date, int clock);
// Points every key of the record at it in the key map, replacing earlier records.
void EnterRecordKeys(TSStatusBlock* status, TSRecord* record);

// "<Info>" + the XML of the Data child of /Result + "</Info>" as the result's Info block; false
// when there is no Data child.
bool CopyDataAsInfo(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result);
// "<Info><Data>" + the text of /Result as a CDATA section + "</Data></Info>" as the result's
// Records block.
bool TextAsRecords(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result);

// Comparators of the sorting pages, -1, 0 or 1.
// (atoi of dateAttr, atoi of timeAttr) of both rows, date first.
int CompareDateAndTime(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b, const char* dateAttr,
                       const char* timeAttr);
// "CreateTime" split into (date, hhmmss) by SplitDateTime, or, with milliseconds, by
// SplitDateTimeMs into (date, hhmmssmmm); a text that does not split is (0, 0), the oldest.
int CompareCreateTimes(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b, bool milliseconds);
// Byte-wise comparison of the "StockID" texts.
int CompareStockIds(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b);
