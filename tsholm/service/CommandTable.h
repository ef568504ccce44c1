// The command table: a market type (1-6) and a command number become the page handlers that
// carry out the request, in the order their pages are called.
//
// Markets 1, 2 and 3 are gated by bit 0 of the market-support flags (markets 2 and 3), market 4
// by any of bits 1-3, market 5 by bit 4; markets 1 and 6 are always admitted. A command whose
// class is named here but not built answers "no handler".
#pragma once

#include <memory>
#include <vector>

#include "tsholm/pages/CXMLParser.h"

typedef std::vector<std::unique_ptr<CXMLParser>> TSHandlerList;

// 1 when at least one handler was appended; 0 (list unchanged) for a market outside 1-6, a
// market the flags do not admit, a command outside the market's table or in its gaps, or a
// handler that cannot be made.
int CreatePageHandlers(int marketFlags, int market, int command, TSHandlerList& list);
int CreateGeneralPageHandlers(int command, TSHandlerList& list);
int CreateStockPageHandlers(int command, TSHandlerList& list);
int CreateUnderwritingPageHandlers(int command, TSHandlerList& list);
int CreateFuturesPageHandlers(int command, TSHandlerList& list);
int CreateForeignPageHandlers(int command, TSHandlerList& list);
int CreateCrossMarketPageHandlers(int command, TSHandlerList& list);

// A handler by its class name and construction flag; null for a class that is not built.
std::unique_ptr<CXMLParser> CreatePageHandler(const char* handlerName, int flag);
// The class name the table gives for (market, command, position); null when there is none.
// For checks and logs: it does not look at the market-support flags.
const char* PageHandlerName(int market, int command, int position);
