// What an order or fill notification tells the act pop-ups: the report's flags, the order's market
// kind and its texts and numbers, and the three texts of the pop-up built from them.
#pragma once

#include <ctime>

#include "platform/mfc/CString.h"

class COrder;

enum ActReportFlag : unsigned {
  ACT_ORDER = 0x01,        // order report
  ACT_SEND = 0x02,         // order send result
  ACT_FILL = 0x04,         // fill report
  ACT_CANCEL = 0x20,       // cancel report
  ACT_VOLCHANGE = 0x40,    // volume-change report
  ACT_FAILED = 0x80,       // the reported action failed
  ACT_QUIET = 0x800,       // shown only when failed
  ACT_PRICECHANGE = 0x1000,  // price-change report (futures and options)
};

struct ActReport {
  unsigned flags = 0;
  int marketKind = 0;  // 0 stock, 5 stock of converted unit, 1 2 3 6 futures and options, 4 foreign
  int dealType = 0;    // 2 stock deal without price; 8, 10 two-leg combinations
  int side = 0;        // 'B', 'S', other neutral
  int side2 = 0;       // the second leg's side
  int subType = 0;     // 6: foreign orders append the special-order word to the currency
  int orderType = 0;   // the order (credit) type whose word leads the action text (5, 6)
  int tradeType = 0;   // the trade type whose bracketed word follows the side (1, 2, 9, 11)
  int priceType = 0;
  int timeInForce = 0;  // 'F', 'I', 'R'
  time_t time = 0;
  int milliseconds = 0;
  double price = 0;
  int volume = 0, filledVolume = 0, cancelledVolume = 0, volumeChange = 0, changedVolume = 0;
  int reportType = 0;
  bool altLayout = false;  // foreign stock: the first of its two layouts
  char condition = 0;  // the order's one-character source code
  // The trade service's text for the source code in the report's market group; empty without one.
  CString extraText;
  CString tsid, orderNo, secondId, symbolId, symbolName, symbolId2, statusMessage, currency, exchange, unitText;
  // The trade link that shows the order in a main frame's trade view (MakeReportKey).
  CString link;
};

// The report of an order record of the trade API, with the notification's flags.
ActReport ActReportFromOrder(const COrder& order, unsigned flags);
// The trade link of an order's pop-up, "Q:<service>:<order kind>:<exchange>:<account>:<flags>":
// a query of the order's account in the view its report belongs to (fills the fill view, orders
// the query view, send results the pre-order view).
CString MakeReportKey(const COrder& order, unsigned flags);

struct ReportContent {
  CString title, line1, line2;
};
// The three texts by market kind; FALSE for a kind outside 0-6 or a NULL argument.
BOOL GetReportContent(const ActReport* report, ReportContent* content, BOOL tall);
// The market group of the trade service's act-report table: 1 stock, 2 futures and options, 3 foreign.
int ActMarketGroup(int marketKind);
