// The request and answer texts of the futures, foreign and cross-market pages of the double: the
// request's values, its rows and accounts, and answers in the brokerage's Big5 XML with every
// value escaped.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "sim/brokerage/BrokerageLedgerRows.h"
#include "sim/brokerage/BrokeragePages.h"

namespace sim {

// Attributes in the order given.
typedef std::vector<std::pair<std::string, std::string>> PageAttrs;

std::string PageEscape(const std::string& text);
// <tag a='..' .../> or <tag ...>children</tag>.
std::string PageElement(const char* tag, const PageAttrs& attrs, const std::string& children = std::string());
// A /Result answer around inner (UTF-8), sent as Big5.
BrokerageAnswer PageResult(const BrokeragePageContext& ctx, const std::string& inner);
// <Data>rows</Data> inside the /Result.
BrokerageAnswer PageData(const BrokeragePageContext& ctx, const std::string& rows);
BrokerageAnswer PageError(const BrokeragePageContext& ctx, const std::string& code, const std::string& message);

std::string PageParam(const BrokerageRequest& r, const std::string& name);
// The accounts named in u0 ("A,B" for several).
std::vector<std::string> PageAccounts(const BrokerageRequest& r);
bool PageAllows(const BrokerageRequest& r, const std::string& aid);
// p0, p1, ... of a single-row request (UTF-8), until the first missing one.
std::vector<std::string> PageValues(const BrokerageRequest& r);
// The rows of a multi-row request: p0 the count (at most 1000), p1.. the values joined by "|".
std::vector<std::vector<std::string>> PageRows(const BrokerageRequest& r);
std::string PageAt(const std::vector<std::string>& values, size_t i);
// Values first, first + 1, ... into the texts named, in order ("" beyond the end); a null skips
// its value.
void PageReadValues(const std::vector<std::string>& values, size_t first, std::initializer_list<std::string*> into);
// The first account the request names ("" for none): the one a single-row page acts for.
std::string PageFirstAccount(const BrokerageRequest& r);

// The change a modify page asks for: 0 cancel what is left, 1 reduce, 2 a new price; -1 for any
// other text.
int PageChangeKind(const std::string& text);

// A row of a multi-row page for an account the request does not name: refused with the
// market's code.
LedgerResult PageAccountRefused(const char* code);
// The answer row of a refused row of a multi-row page.
std::string PageErrorRow(const LedgerResult& refused);

// An order's state as the order pages and lists say it, read from the books' order row
// (qoriginal, qcancel, qmatched, amount, state): the quantities, the state with its text, "Y"
// while it may still be cancelled or changed ("N" once final), and the average fill price ("0"
// before the first fill).
struct PageOrderState {
  std::string original, current, matched, state, stateMsg, open, avgPrice;
};
PageOrderState PageOrderStateOf(LedgerRow& order);

}  // namespace sim
