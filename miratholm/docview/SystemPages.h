// The system pages shipped with the program (resource-file names) and the page URLs that open
// them.
#pragma once

// Taiwan stocks in a quote pane: the page the first start shows.
constexpr const char kSysPageQuote[] = "TWQuote";
// A tick chart with the bid/ask and time-and-sales panes beside it.
constexpr const char kSysPageTick[] = "TWTick";
// A K-line chart over a quote pane of the same stocks.
constexpr const char kSysPageChart[] = "TWChart";
// The trade desktop's placeholder page.
constexpr const char kSysPageTrade[] = "TradeDesk";

constexpr const char kDefaultPageUrl[] = "page://[Mirat.RCFILE]\\TWQuote";
constexpr const char kTickPageUrl[] = "page://[Mirat.RCFILE]\\TWTick";
constexpr const char kChartPageUrl[] = "page://[Mirat.RCFILE]\\TWChart";
constexpr const char kTradePageUrl[] = "page://[Mirat.RCFILE]\\TradeDesk";
