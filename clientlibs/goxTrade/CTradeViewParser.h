// The rows of a query answer for the account views: each answer row becomes one string array
// whose element i holds the attribute that entry i of the view's field table names.
#pragma once

#include <ctime>

#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/afx.h"
#include "platform/xml/msxml.h"

// One field of a view's table; the table ends with an entry whose name is empty.
struct ViewFieldDef {
  int index;
  char name[256];
  int flag1;
  int flag2;
};

class CTradeViewParser {
 public:
  // The rows of a result XML of the trade API: the elements under Info/Data (a page's own rows)
  // or the Records/Record elements. Each row (a new CStringArray, the caller frees it) goes into
  // rows; with rowTexts, each row's own XML too, for its nested parts. FALSE for a text that is
  // no XML, a failed result or a missing table; a successful answer without rows is TRUE.
  static BOOL ParseXml(LPCSTR answer, const ViewFieldDef* table, CPtrArray* rows, CStringArray* rowTexts);
  // Adds one row of an element's attributes (missing ones empty). FALSE for a null element.
  static BOOL ParseOneRow(const MSXML2::IXMLDOMNode& element, const ViewFieldDef* table, CPtrArray* rows);
  // Frees the rows ParseXml or ParseOneRow made and empties the array.
  static void FreeRows(CPtrArray* rows);
  // 'B' for "B" or "1", 'S' for "S" or "2", 'N' for anything else.
  static int ParseBS(LPCSTR text);
  // Nonzero for a valid calendar date YYYYMMDD.
  static BOOL IsValidDate(long date);
  // The order type number of a text; 0 for an empty or unreadable one.
  static int ParseOT(LPCSTR text);
  // "YYYYMMDD HHMMSS" (or with milliseconds) to a local time value; 0 when invalid.
  static std::time_t ParseCreateDT(LPCSTR text);
  // The order state number of a text; -1 for an unreadable one.
  static int GetState(LPCSTR text);
  // The program's symbol id of an answer's symbol code: the code, a dot and the code of the market
  // the active service lists for the trade type (Market1..3). A foreign trade type (100-199) the
  // service does not list takes the service's foreign market, else "HK", the one foreign market
  // the services trade; a domestic one the service does not list keeps the bare code. A code that
  // already carries a dot, and an empty one, come back as they are.
  static CString GetKelvoID(LPCSTR code, int tradeType);
};
