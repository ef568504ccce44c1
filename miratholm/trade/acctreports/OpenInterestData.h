// The open-interest report's pages: the open positions summed by contract and side ("Q030"),
// the open positions fill by fill ("Q050") and the offset positions with their realised profit
// ("Q020"), each read into the trade library's position entries (ReportAnswers.h), and the rows
// each page makes of them; the account's futures figures come with "Q011".
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/goxTrade/ReportAnswers.h"
#include "platform/mfc/CString.h"


// The pages: 0 summary, 1 detail, 2 offset, and 3 the smaller summary of the second
// open-interest window (contract, side, price, lots, profit, live price, balance; the summary's
// positions). The next page after the offset page is the first. A page of no number has no
// keys, no body code and no rows.
constexpr int kOpenInterestRealTimePage = 3;
int NextOpenInterestPage(int page);
// The body code of the page ("Q030", "Q050", "Q020"); empty for another page.
const char* OpenInterestBodyCode(int page);
const std::vector<CString>& OpenInterestKeys(int page);
UINT OpenInterestCaption(int page, int column);
UINT OpenInterestTitle(int page);
const char* OpenInterestLayoutName(int page);

// What a contract's quote gives the rows: its name, live price and change, limit prices and
// decimals; quoted FALSE when the contract has none.
struct OpenInterestQuote {
  BOOL quoted = FALSE;
  CString name;
  double price = 0, change = 0, upLimit = 0, downLimit = 0;
  BOOL hasPrice = FALSE;
  int decimals = 2;
};
using OpenInterestQuoteSource = std::function<OpenInterestQuote(const CString& symbol)>;

// One cell: its text, its number for sorting and limit marking (none: the grid's no-number),
// its tone (1 rising or buying, -1 falling or selling, 0 plain) and limit mark (1 at the
// limit-up price, -1 at the limit-down price).
struct OpenInterestCell {
  CString text;
  double number = -2147483648.0;
  int tone = 0;
  int limit = 0;
  // The report colour set's colour of its text: each page's column has its own, the side, sign
  // or change picking one of two or three; 1 (the text colour) for a cell with nothing to tell.
  int colorId = 1;
};
struct OpenInterestRow {
  CString symbol;  // the contract (the link's symbol)
  std::vector<OpenInterestCell> cells;
};
// The rows of a page: two per entry with a second leg (the offset page: the offsetting fill,
// then the opening one without quantity and profit), one without; an entry without a contract
// gives none. Without offsetOpenings the offset page shows the offsetting fills alone.
std::vector<OpenInterestRow> BuildOpenInterestRows(int page, const std::vector<OpenInterestEntry>& entries,
                                                   const OpenInterestQuoteSource& quote, BOOL offsetOpenings = TRUE);
// Where a row comes from: its record, whether it is an entry's second leg and whether it is the
// opening fill an offset closed (shown without quantity and profit). A row is made again from
// its source when its contract's quote changes.
struct OpenInterestRowSource {
  OpenInterestRecord record;
  BOOL second = FALSE, offsetOpening = FALSE;
};
std::vector<OpenInterestRowSource> OpenInterestRowSources(int page, const std::vector<OpenInterestEntry>& entries,
                                                          BOOL offsetOpenings = TRUE);
OpenInterestRow BuildOpenInterestRow(int page, const OpenInterestRowSource& source, const OpenInterestQuoteSource& quote);
// The columns of a page the sales desk of kind 1 never shows.
const std::vector<int>& OpenInterestDeskHidden(int page);
// The column of the live price (-1: the page has none).
int OpenInterestPriceColumn(int page);
