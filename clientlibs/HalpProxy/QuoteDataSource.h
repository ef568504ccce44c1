// The door between the quote library and the market behind it.
//
// The quote library (HalpProxy, goxStock, goxSymbol) keeps stock keys, pools, tick series and
// history for the program; where the numbers come from is a data source: the in-process
// simulated market by default, a replay of a recorded day, or anything else that can answer the
// calls below. The program (or a test) creates the source and hands it to the library with
// HalpSetDataSource; the library never creates one itself. This header stands alone (standard
// headers only), so a source can be built without the rest of the library.
//
// Vocabulary
// - A symbol is addressed by its index in the table that GetSymbols returns (QuoteSymbolInfo::
//   index == its position); the index never changes while the source lives, so the hot paths
//   carry an int, never a text.
// - Prices are integers scaled by 10^decimalPt of their symbol (2330.TW at 585.00 with
//   decimalPt 2 is 58500). QUOTE_NOVALUE (0x80000000) marks a value that does not exist
//   (no trade yet, no bid, a field the symbol does not have).
// - Times of day are seconds 1..86400 (09:00:00 is 32400); a session past midnight continues
//   at 86400 + seconds and the trading date stays the session's date. Dates are yyyymmdd.
// - Volumes are in the symbol's trading unit: board lots for Taiwan stocks (1000 shares),
//   shares for odd lots and Hong Kong stocks, contracts for futures and options. Amounts are in
//   the symbol's currency.
// - Texts (names, headlines) are UTF-8; the library turns them into the active code page.
//
// How the library asks
// - When the source is set: GetExchanges, GetSpreadTables, GetSymbols, GetGroups, once; again
//   after an OnMarketEvent of QUOTE_EVENT_TABLE or QUOTE_EVENT_NEWDAY.
// - When the first quote list or pooled key takes a symbol: Subscribe(sym, true), then
//   GetSnapshot and GetTicks/GetOddTicks from index 0. When the last one lets go:
//   Subscribe(sym, false). A source may push symbols nobody subscribed; the library drops them.
// - K-line history, news details and order queues: on demand, when a window asks.
// - Live changes: the source calls its sink. The library copies what the change carries and
//   hands it to the UI thread; the windows never see the source.
//
// Threads
// - Every Get* and Subscribe may be called from any thread, concurrently; each must be safe
//   for that. The library never calls the source from inside a sink callback and never holds
//   its own lock while calling the source, so a source may hold its lock while it calls the
//   sink.
// - Sink callbacks come from the source's own thread (or from whoever drives a simulated
//   clock), one at a time, never concurrently with each other. Data the callback points at is
//   valid only during the call.
// - SetSink(nullptr) returns only after a running callback has returned; no callback starts
//   afterwards. The library calls it before it lets go of the source.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t QUOTE_NOVALUE = INT32_MIN;  // 0x80000000

// Exchange ids (QuoteExchangeInfo::id, QuoteSymbolInfo::exchId).
enum : int16_t {
  QUOTE_EXCH_TSE = 1,       // Taiwan Stock Exchange: listed stocks, ETFs, warrants, TSE.TW
  QUOTE_EXCH_OTC = 2,       // Taipei Exchange: OTC stocks, OTC.TW
  QUOTE_EXCH_TAIFEX = 3,    // Taiwan futures and options: FITX*1.TF, the TXO chain
  QUOTE_EXCH_EMERGING = 4,  // emerging stock board
  QUOTE_EXCH_HK = 7,        // Hong Kong: 0005.hk, HSI.hk
  QUOTE_EXCH_SH = 8,        // Shanghai stocks: 600519.SH
  QUOTE_EXCH_SZ = 9,        // Shenzhen stocks: 000858.SZ
  QUOTE_EXCH_CHINA = 10,    // Shanghai and Shenzhen indices: 000001.SH
};

// Symbol types (QuoteSymbolInfo::symbolType) and their sub types.
enum : int {
  QUOTE_TYPE_STOCK = 1,     // Taiwan stock; sub type QUOTE_SUB_*
  QUOTE_TYPE_INDEX = 2,     // index of any market (sub type 1 Taiwan, 2 Hong Kong, 3 China)
  QUOTE_TYPE_FUTURES = 6,   // futures; sub type 1 a spread (may go below 0), 2 an outright
  QUOTE_TYPE_OPTIONS = 9,   // options; sub type 1 call, 2 put
  QUOTE_TYPE_EMERGING = 12, // emerging-board stock
  QUOTE_TYPE_HKSTOCK = 16,  // Hong Kong stock; sub type 2 ordinary share
  QUOTE_TYPE_CNSTOCK = 17,  // Shanghai or Shenzhen A share; sub type 1
  QUOTE_TYPE_DEALER = 27,   // a bond quoted by dealers: its broker queue is the dealers' quotes
  QUOTE_TYPE_CHEQUE = 32,   // money-market rate (commercial paper deals): prices are rates, % x 100
  QUOTE_TYPE_ALERT = 90,    // an alert's key ("AL000001.TW"): its name is the alert's; it never trades
};
enum : int {
  QUOTE_SUB_COMMON = 1,   // common share
  QUOTE_SUB_WARRANT = 2,  // warrant (its underlying in underlyingId)
  QUOTE_SUB_ETF = 3,      // exchange-traded fund
};

// Trading state of a symbol (QuoteSnapshot::state).
enum : int8_t {
  QUOTE_STATE_BEFORE = 0,     // before the first session of the day
  QUOTE_STATE_PREOPEN = 1,    // trial matching: prices are simulated (QuoteSnapshot::simulated)
  QUOTE_STATE_OPEN = 2,       // continuous trading
  QUOTE_STATE_BREAK = 3,      // between sessions (lunch break, between day and night)
  QUOTE_STATE_HALTED = 4,     // trading halted for this symbol
  QUOTE_STATE_CLOSED = 5,     // the day's last session has ended; the day's bar is final
  QUOTE_STATE_CLOSEDELAY = 6, // the closing call goes on past the close: the close is delayed
};

// Side of a trade (QuoteTick::side), as the tick field 53 text shows it.
enum : char {
  QUOTE_SIDE_NONE = 0,
  QUOTE_SIDE_BID = '1',  // dealt at the bid: seller-initiated, inner volume
  QUOTE_SIDE_ASK = '2',  // dealt at the ask: buyer-initiated, outer volume
};

// K-line frequencies the source keeps; the library builds the others (5 and 60 minutes,
// quarters, years) from these.
enum QuoteFreq : int {
  QUOTE_FREQ_MIN1 = 1,   // one-minute bars (a source keeps a limited number of days)
  QUOTE_FREQ_DAY = 2,
  QUOTE_FREQ_WEEK = 3,   // dated by the week's last trading day
  QUOTE_FREQ_MONTH = 4,  // dated by the month's last trading day
};

struct QuoteExchangeInfo {
  int16_t id = 0;
  std::string code;  // two-letter code: "TW" (TSE), "OT" (OTC), "TF", "EM", "HK", "SH"
  std::string name;  // UTF-8
  int32_t available = 1;  // 0: known to the service but not offered; exchange lists leave it out
};

// One step of a tick-size ladder: prices below `below` (scaled as the symbol's prices) move by
// `tick`. The last step of a table has below == INT32_MAX.
struct QuoteSpreadStep {
  int32_t below = 0;
  int32_t tick = 0;
};
// A ladder is given for one decimalPt (QuoteSpreadTable::decimalPt); symbols that use it
// share it by index (QuoteSymbolInfo::spreadTable).
struct QuoteSpreadTable {
  int decimalPt = 2;
  std::vector<QuoteSpreadStep> steps;  // ascending by below
};

// Static facts of a symbol, valid for the source's life (until QUOTE_EVENT_TABLE).
struct QuoteSymbolInfo {
  int index = -1;            // position in the table
  std::string id;            // "2330.TW", "TSE.TW", "FITX*1.TF", "TXO17000L5.TF", "0005.hk"
  std::string readId;        // second id a notification may name ("FITXL5.TF" for FITX*1.TF);
                             // empty when it equals id
  std::string name;          // short name, UTF-8
  std::string longName;      // full name, UTF-8
  int16_t exchId = 0;        // QUOTE_EXCH_*
  int symbolType = 0;        // QUOTE_TYPE_*
  int subType = 0;
  int decimalPt = 2;         // prices are scaled by 10^decimalPt
  int spreadTable = -1;      // index into GetSpreadTables, -1 = a fixed tick of 1
  int32_t lotSize = 1;       // units per board lot: 1000 shares for Taiwan stocks, the board
                             // lot of a Hong Kong stock, 1 for futures and options
  double multiplier = 1;     // currency per price point per unit (200 for FITX, 50 for TXO)
  std::string currency;      // "TWD", "HKD", "CNY"
  std::string subExchange;   // "T" listed, "O" OTC ...; empty when none
  std::string industry;      // industry group code ("24" semiconductors); empty when none
  std::string underlyingId;  // warrants, futures, options: the spot symbol; else empty
  std::string relatedId;     // a related symbol (an index's futures, a future's index)
  int32_t strike = QUOTE_NOVALUE;  // options: strike, scaled by decimalPt
  int32_t expiry = 0;              // futures, options, warrants: last trading day, yyyymmdd
  std::string weekCode;            // options: the series' week, "W6" the standard month, "W1".."W5" weeks
  // Trading sessions of a day in order, packed HHMM * 10000 + hhmm (09001330 is 09:00-13:30;
  // a night session 15000500 ends the next morning). Unused slots are 0.
  int32_t tradeTime[4] = {0, 0, 0, 0};
  int32_t oddTradeTime[2] = {0, 0};  // odd-lot sessions, same packing
  int32_t preTradeTime[2] = {0, 0};  // pre-market simulation periods (futures, options), same packing
  // Extended attributes by number, each text as the market gives it: parts "V1=...;V2=..."
  // (attribute 12 "V1": the symbols a fund or basket is measured against, comma-separated).
  // Only the attributes the market has for the symbol.
  std::map<int, std::string> extAttrs;
};

// A list of symbols the market groups together: industries, indices' members, ETF families,
// the option chain of a month.
struct QuoteGroupInfo {
  int type = 0;               // 1 industry, 2 concept/theme, 3 option chain, 4 index members,
                              // 5 baskets (each group lists one basket symbol, see GetBasket),
                              // 6 industry indices, 7 Hong Kong index families (id a directory
                              // path "top,sub"), 8 markets (each lists one symbol, the
                              // market's own: an index or a futures near month)
  std::string id;             // "24", "TXO202406"
  std::string name;           // UTF-8
  std::vector<int> members;   // symbol indices, in display order
};

struct QuoteBookLevel {
  int32_t price = QUOTE_NOVALUE;
  int32_t volume = 0;
};

// The analysis figures the market publishes beside a symbol's quote, as of the last change; each
// is QUOTE_NOFIGURE where the symbol has none. Prices are in the symbol's own units (not scaled).
constexpr double QUOTE_NOFIGURE = -2147483648.0;
struct QuoteFigures {
  // The book as the day's opening deal left it: the five levels' bid and ask volume, and the
  // orders behind them (each level's volume in the symbol's usual deal size, at least one).
  double openBidVolume = QUOTE_NOFIGURE, openAskVolume = QUOTE_NOFIGURE;
  double openBidOrders = QUOTE_NOFIGURE, openAskOrders = QUOTE_NOFIGURE;
  // The resting volume per order of the five bid levels and of the five ask levels now.
  double avgBidSize = QUOTE_NOFIGURE, avgAskSize = QUOTE_NOFIGURE;
  // Futures: the last price less the last value of the index the future follows.
  double basis = QUOTE_NOFIGURE;
  // Options, against the last price of the underlying future and the time left to expiry
  // (Black's model without rates): the intrinsic value, the last price less it, the volatility
  // the market prices the strike at (percent), the Greeks at that volatility (delta; gamma per
  // point; theta in points a day; vega and rho in points per percentage point), the theoretical
  // price, the chance of ending in the money (percent), the volatility implied by the last price
  // (percent) and the chance of ending in the money at it, and over the options of the same
  // underlying and expiry the puts' volume and open interest over the calls'.
  double innerValue = QUOTE_NOFIGURE, timeValue = QUOTE_NOFIGURE, volatility = QUOTE_NOFIGURE;
  double delta = QUOTE_NOFIGURE, gamma = QUOTE_NOFIGURE, theta = QUOTE_NOFIGURE, vega = QUOTE_NOFIGURE;
  double rho = QUOTE_NOFIGURE, theoryPrice = QUOTE_NOFIGURE, probability = QUOTE_NOFIGURE;
  double impliedVolatility = QUOTE_NOFIGURE, impliedProbability = QUOTE_NOFIGURE;
  double putCallVolume = QUOTE_NOFIGURE, putCallOpenInterest = QUOTE_NOFIGURE;
};

// Everything the quote fields of one symbol show, as of the last change. Plain data, copied
// whole on every push (no allocation).
struct QuoteSnapshot {
  uint32_t seq = 0;          // grows by one with every change of this symbol
  int32_t tradeDate = 0;     // yyyymmdd of the trading day the values belong to
  int32_t time = 0;          // seconds of day of the last change (0 none yet)
  int8_t state = QUOTE_STATE_BEFORE;
  bool simulated = false;    // trial-matching values (pre-open), not trades
  char notice = 0;           // the exchange's notice on the symbol: '1' attention, '2' disposition, 0 none
  int32_t reference = QUOTE_NOVALUE;   // reference (previous close / settlement)
  int32_t upperLimit = QUOTE_NOVALUE;  // price limits of the day; QUOTE_NOVALUE without limits
  int32_t lowerLimit = QUOTE_NOVALUE;
  int32_t open = QUOTE_NOVALUE;
  int32_t high = QUOTE_NOVALUE;
  int32_t low = QUOTE_NOVALUE;
  int32_t last = QUOTE_NOVALUE;        // last deal price
  int32_t lastVolume = 0;              // volume of the last deal
  int64_t totalVolume = 0;             // volume of the day so far
  double amount = 0;                   // turnover of the day so far
  int64_t innerVolume = 0;             // volume dealt at the bid
  int64_t outerVolume = 0;             // volume dealt at the ask
  int32_t tickCount = 0;               // deals so far = entries of the tick series
  QuoteBookLevel bids[5];              // best first; empty levels have price QUOTE_NOVALUE
  QuoteBookLevel asks[5];
  // Where the market publishes ten levels (the Shanghai and Shenzhen A shares): levels 6 to 10,
  // the sixth first; empty (price QUOTE_NOVALUE) elsewhere. And each side's whole book, every
  // resting order of it however deep: its volume and the volume-weighted average of its prices
  // (price QUOTE_NOVALUE where the market publishes no such totals).
  QuoteBookLevel deepBids[5];
  QuoteBookLevel deepAsks[5];
  QuoteBookLevel bidTotal, askTotal;
  // Futures and options.
  int32_t openInterest = QUOTE_NOVALUE;
  int32_t settlement = QUOTE_NOVALUE;  // today's settlement once known
  // Futures: the best bid and ask of the derived orders (those the exchange derives from spread
  // orders); price QUOTE_NOVALUE when there are none.
  QuoteBookLevel derivedBid, derivedAsk;
  // Odd lots (Taiwan stocks): price, shares and book of the odd-lot session.
  int32_t oddLast = QUOTE_NOVALUE;
  int64_t oddVolume = 0;
  int32_t oddTickCount = 0;
  QuoteBookLevel oddBids[5];
  QuoteBookLevel oddAsks[5];
  // Indices: breadth of the market they measure.
  int32_t advances = QUOTE_NOVALUE, declines = QUOTE_NOVALUE, unchanged = QUOTE_NOVALUE;
  int32_t limitUps = QUOTE_NOVALUE, limitDowns = QUOTE_NOVALUE;
  // The day's analysis figures (the newest record of a chart's extra data).
  QuoteFigures figures;
};

// One deal (or one odd-lot deal) of the day.
// The terms of a money-market deal (symbol type QUOTE_TYPE_CHEQUE), tick fields 220 to 224: the
// deal's id, its paper class (1..5), its side class (1 or 2), its tenor in days and the record's
// kind. A record of kind QUOTE_DEAL_CORRECTION restates the rate and volume of the earlier deal
// with the same id; one of kind QUOTE_DEAL_CANCEL withdraws it.
enum : int32_t { QUOTE_DEAL_NORMAL = 0, QUOTE_DEAL_CORRECTION = 1, QUOTE_DEAL_CANCEL = 2 };
struct QuoteDealTerms {
  int32_t id = QUOTE_NOVALUE;
  int32_t paper = QUOTE_NOVALUE;
  int32_t side = QUOTE_NOVALUE;
  int32_t days = QUOTE_NOVALUE;
  int32_t kind = QUOTE_NOVALUE;
};

struct QuoteTick {
  int32_t time = 0;                // seconds of day
  int32_t price = QUOTE_NOVALUE;
  int32_t volume = 0;              // this deal
  int64_t totalVolume = 0;         // the day's volume including this deal
  int32_t bid = QUOTE_NOVALUE;     // best bid and ask just after the deal
  int32_t ask = QUOTE_NOVALUE;
  char side = QUOTE_SIDE_NONE;     // QUOTE_SIDE_*
  bool simulated = false;          // a trial-matching price, not a deal
  QuoteDealTerms terms;            // money-market deals only; id QUOTE_NOVALUE elsewhere
};

// One row of a statistics series (GetStatSeries): the order and deal totals at a time of day,
// of the stocks an index measures or of one futures or options contract. The tick fields of the
// row, as the stock key gives them: 47 the time, 40 / 41 the resting bid orders' count / volume
// (five levels), 42 / 43 the ask orders', 97 / 98 the day's deals' count / volume, 122 / 123 the
// deals at the ask / at the bid, 351 / 352 the bid orders' count / volume at the upper limit,
// 353 / 354 the ask orders' at the lower limit.
// The series of an index: the whole market, its stocks, its funds, its larger and smaller
// members (the two halves of the index by weight) and its warrants; kind 2 is the whole market
// again, and the one series of a futures or options contract.
constexpr int QUOTE_STAT_MARKET = 33;
enum : int {
  QUOTE_STAT_OWN = 2,
  QUOTE_STAT_FUNDS = 34,
  QUOTE_STAT_STOCKS = 35,
  QUOTE_STAT_LARGER = 36,
  QUOTE_STAT_SMALLER = 37,
  QUOTE_STAT_WARRANTS = 63,
};
struct QuoteStatRow {
  int32_t time = 0;  // seconds of day
  int64_t bidCount = 0, bidVolume = 0;
  int64_t askCount = 0, askVolume = 0;
  int64_t dealCount = 0, dealVolume = 0;
  int64_t boughtCount = 0, soldCount = 0;
  int64_t limitBidCount = 0, limitBidVolume = 0;
  int64_t limitAskCount = 0, limitAskVolume = 0;
};

// One row of an index's breadth series (GetCensusSeries): the stocks it measures counted at a
// time of day by their last price against the reference (a stock not traded yet is unchanged),
// with the day's volume and turnover of each group, the counts against the day's own open, high
// and low, the volumes dealt at the ask and at the bid, the five-level book volumes, and the
// index's own value and last volume then. A China index's rows hold only its lead line as
// indexValue (its exchange's shares weighted equally) and its last volume.
struct QuoteCensusRow {
  int32_t time = 0;  // seconds of day
  int32_t advancing = 0, declining = 0, unchanged = 0, limitUp = 0, limitDown = 0;
  int64_t advVolume = 0, decVolume = 0, unchVolume = 0, limitUpVolume = 0, limitDownVolume = 0;
  double advAmount = 0, decAmount = 0, limitUpAmount = 0, limitDownAmount = 0;
  int32_t aboveOpen = 0, belowOpen = 0, atHigh = 0, atLow = 0;
  int64_t outerVolume = 0, innerVolume = 0;  // dealt at the ask / at the bid
  int64_t bidBook = 0, askBook = 0;
  int32_t indexValue = QUOTE_NOVALUE;
  int32_t indexVolume = 0;
};

// One K-line bar, oldest first in every answer.
struct QuoteBar {
  int32_t date = 0;                // yyyymmdd
  int32_t time = 0;                // hhmmss of the bar's end for minute bars, 0 otherwise
  int32_t open = QUOTE_NOVALUE;
  int32_t high = QUOTE_NOVALUE;
  int32_t low = QUOTE_NOVALUE;
  int32_t close = QUOTE_NOVALUE;
  double volume = 0;
  double amount = 0;
  int32_t openInterest = QUOTE_NOVALUE;
};

// A corporate action that moves a stock's price level from a day on: a cash dividend or a rights
// issue (new shares offered below the market). Its factor puts the prices of the days before the
// ex-date on the footing of the days from it on: an adjusted price is the traded price times the
// factors of every ex-date after the bar's day (a bar on or after an ex-date keeps that one out).
enum : int { QUOTE_ADJUST_DIVIDEND = 1, QUOTE_ADJUST_RIGHTS = 2 };
struct QuoteAdjustFactor {
  int32_t date = 0;   // ex-date, yyyymmdd: the first trading day without the dividend or the right
  int kind = 0;       // QUOTE_ADJUST_*
  double factor = 1;  // 0 < factor <= 1
};

// One record of an extra data series (what the chart indicators read beside the bars: in and
// out volume, bid and ask figures, open interest, option figures and the like): the bar's date
// and time and up to four values.
struct QuoteTAValue {
  int32_t date = 0;
  int32_t time = 0;
  double values[4] = {0, 0, 0, 0};
};

struct QuoteNews {
  int32_t id = 0;                  // unique and growing within the source
  int32_t date = 0;                // yyyymmdd
  int32_t time = 0;                // hhmmss
  std::string provider;            // provider code ("CNA")
  std::string category;            // category code
  std::string title;               // UTF-8
  std::string symbols;             // related symbol ids, comma-separated; may be empty
};

// A fixed page the quote server keeps for a symbol: a screen of text (a tele page, a notice) as
// cellCount cells of cellSize bytes each, stored row by row; a page of one-byte cells is a text
// screen of rows x columns characters. The bytes are the page's own (ASCII text, blank-filled).
struct QuoteFixPage {
  int kind = 1;            // 1 a text page; 0 a page shown by its own rendering
  int rows = 0;            // screen layout: rows and columns (0 when the page has none)
  int columns = 0;
  int cellCount = 0;
  int cellSize = 1;
  std::string data;        // cellCount * cellSize bytes
  int infoId = -1;         // the info data of the page's template (GetInfoData), -1 none
};

// One group of a directory of the quote server (the tele pages' directory and the like): its
// type, id and name (UTF-8), and whether it has sub-groups.
struct QuoteDirGroup {
  int type = 0;
  std::string id;
  std::string name;
  bool hasSub = false;
};

// The shown name of a news provider (category false) or category code, UTF-8.
struct QuoteNewsName {
  bool category = false;
  std::string code;
  std::string parent;  // categories: the parent category's code, empty at the top
  std::string name;
};

// One change of an order queue, as the exchange publishes it beside the queue it changed: type 1
// orders joined at the end (values: their volumes), 3 orders reduced (values: pairs of the
// order's index and its new volume), 4 orders left the queue (values: their indexes, highest
// first), 5 the number of orders waiting at the price (one value; the volumes list the first 50
// at most).
enum : int32_t { QUOTE_QUEUE_ADDED = 1, QUOTE_QUEUE_REDUCED = 3, QUOTE_QUEUE_LEFT = 4, QUOTE_QUEUE_TOTAL = 5 };
struct QuoteQueueCommand {
  int32_t type = 0;
  std::vector<int32_t> values;
};

// The orders waiting at the best price of one side, as the exchange publishes it: the queue as
// it stood and the changes of the latest update to it (at most five).
struct QuoteOrderQueue {
  int32_t price = QUOTE_NOVALUE;
  std::vector<uint32_t> volumes;   // each waiting order's volume, first in queue first
  std::vector<QuoteQueueCommand> commands;
};

// The brokers queued at the price levels of a Hong Kong stock, best level first on each side.
struct QuoteBrokerLevel {
  int32_t price = QUOTE_NOVALUE;
  int32_t orders = 0;              // orders waiting at the level
  std::vector<uint16_t> brokers;   // broker numbers, first in queue first
};
struct QuoteBrokerQueue {
  std::vector<QuoteBrokerLevel> bid, ask;
};

// One database record of a symbol: its date and its texts (UTF-8), as the quote server keeps
// records of a type (type 17: a Hong Kong stock's credit rates, texts the rate's name, the rate
// and a remark).
struct QuoteDBRecord {
  int32_t date = 0;  // yyyymmdd
  std::vector<std::string> texts;
};

// A ranked list the quote server keeps (GetRankList), addressed by its list id ("02A.SH"): the
// rows of its tick table 1 in rank order and, for a list of groups, the rows of its tick table 28
// (each group's members, group after group, in rank order within the group). Which rows a list
// holds and by which rule they are ranked is the list id's: the server ranks, the windows show
// its order.
struct QuoteRankRow {
  std::string code;                       // tick field 1: the symbol id, or a group's code
  int32_t value = QUOTE_NOVALUE;          // field 51: the ranked figure
  int32_t count = QUOTE_NOVALUE;          // field 255: a second figure
  int32_t members = QUOTE_NOVALUE;        // field 256: a group's member rows in tick table 28
  std::string text;                       // field 258: a text figure (a time "HH:MM:SS")
  int32_t price = QUOTE_NOVALUE;          // field 48: a price of the row's symbol (its scale)
  int32_t amountFactor = QUOTE_NOVALUE;   // field 149: the unit of field 150
  int32_t amount = QUOTE_NOVALUE;         // field 150: an amount in units of field 149
};
struct QuoteRankList {
  int32_t time = 0;                       // field 47: the seconds of day the ranking is of
  std::vector<QuoteRankRow> rows;         // tick table 1
  std::vector<QuoteRankRow> members;      // tick table 28
};

// What one push carries. Pointers are valid during the callback only.
enum : uint32_t {
  QUOTE_CHANGED_QUOTE = 1,   // snapshot values (prices, volumes, state)
  QUOTE_CHANGED_BOOK = 2,    // the book (five levels, or ten with the side totals)
  QUOTE_CHANGED_TICKS = 4,   // new deals: ticks[0 .. tickCount) are entries firstTick ...
  QUOTE_CHANGED_ODD = 8,     // odd-lot values or odd-lot deals (oddTicks ...)
  QUOTE_CHANGED_QUEUE = 16,  // the order queue of a side or the broker queue changed (GetOrderQueue,
                             // GetBrokerQueue)
  QUOTE_CHANGED_BASKET = 32, // the members of a basket symbol changed (GetBasket)
  QUOTE_CHANGED_TRIAL = 64,  // a new trial match of a stock's pre-open or closing call (GetTrialTicks)
  QUOTE_CHANGED_SINGLE = 128, // a new single large bid/ask order of a Shanghai/Shenzhen stock (GetSingleOrders)
};
struct QuoteChange {
  int sym = -1;
  uint32_t parts = 0;                 // QUOTE_CHANGED_*
  const QuoteSnapshot* snapshot = nullptr;  // the symbol's whole snapshot after the change
  const QuoteTick* ticks = nullptr;
  int firstTick = 0;                  // series index of ticks[0]
  int tickCount = 0;
  const QuoteTick* oddTicks = nullptr;
  int firstOddTick = 0;
  int oddTickCount = 0;
};

// Market-wide events (IQuoteDataSink::OnMarketEvent).
enum : int {
  QUOTE_EVENT_STATUS = 0,   // value: 1 the source is live, 0 it stopped
  QUOTE_EVENT_NEWDAY = 1,   // exchId starts a new trading day (value: the date): reference
                            // prices, limits and series begin again
  QUOTE_EVENT_TABLE = 2,    // the symbol table or groups changed: read them again
  QUOTE_EVENT_SESSION = 3,  // exchId opened or closed a session (value: QUOTE_STATE_*)
};

// The quote server's channels. A source that is also the quote server answers the library's
// channel connects (IQuoteDataSource::OpenChannel) with one of these statuses and tells a live
// channel's changes through IQuoteDataSink::OnChannelStatus.
enum : int {
  QUOTE_CHANNEL_DB = 0,            // the database channel (base data, refreshes)
  QUOTE_CHANNEL_RT = 1,            // the real-time channel (pushes, messages)
};
enum : int {
  QUOTE_LINK_OK = 0,               // a DB channel was taken
  QUOTE_LINK_CONNECTING = 1,       // the RT channel was taken; the server tells it is up (or
                                   // not) later, through OnChannelStatus
  QUOTE_LINK_ALIVE = 100,          // the RT channel is up (automatic or HTTP automatic mode)
  QUOTE_LINK_LOST = 101,           // the RT server cannot be reached or the link broke
  QUOTE_LINK_PUSH_REFUSED = 102,   // the push link was refused (pulling still works)
  QUOTE_LINK_NO_ALIVE = 103,       // the server's alive frames stopped
  QUOTE_LINK_SWAP_GROUP = 104,     // the server orders another server group (text: its id,
                                   // "0" for the next one)
  QUOTE_LINK_NOTICE = 105,         // the server has a notice for the user
  QUOTE_LINK_ALIVE_PULL = 106,     // the RT channel is up in HTTP pulling mode
  QUOTE_LINK_PULL_ERROR = 107,     // a pull failed
  QUOTE_LINK_ALIVE_STREAM = 108,   // the RT channel is up in HTTP streaming mode
  QUOTE_LINK_STREAM_ERROR = 109,   // the stream broke
  QUOTE_LINK_BAD_KEY = 201,        // the session's quote key was refused
  QUOTE_LINK_BAD_VERSION = 202,    // the client version was refused
};
// Base-data parts a refresh asks the DB channel for (IQuoteDataSource::RefreshBaseData).
enum : int {
  QUOTE_REFRESH_SETTING1 = 0x10000,
  QUOTE_REFRESH_SETTING2 = 0x20000,
  QUOTE_REFRESH_SETTING3 = 0x80000,
  QUOTE_REFRESH_SYMBOLS = 0x400000,  // the symbols of one exchange (the id is the exchange)
  QUOTE_REFRESH_GROUPS = 0x800000,
};

// GetBasket's answer from baskets kept by symbol index: the members of sym, or false with out
// emptied when sym is no basket.
inline bool QuoteBasketOf(const std::map<int, std::vector<int>>& baskets, int sym, std::vector<int>& out) {
  auto it = baskets.find(sym);
  if (it == baskets.end()) {
    out.clear();
    return false;
  }
  out = it->second;
  return true;
}

class IQuoteDataSink {
 public:
  // One symbol changed. Called often (thousands a second): no blocking, no allocation.
  virtual void OnQuoteChange(const QuoteChange& change) = 0;
  // A headline arrived.
  virtual void OnNews(const QuoteNews& news) = 0;
  virtual void OnMarketEvent(int event, int exchId, int32_t value) = 0;
  // A message of the quote server (event 0 an RT message, 1 a strategy-store message, 2 a
  // symbol-alert record): `length` bytes the library copies; it hands them to the callbacks
  // registered with HalpAddMsgEvent on the library's own thread.
  virtual void OnMessageEvent(int event, const void* data, int length) = 0;
  // The quote server's word on the RT channel it took (QUOTE_LINK_*; text: the server group of
  // QUOTE_LINK_SWAP_GROUP, else empty). A source that is only a market never calls it.
  virtual void OnChannelStatus(int status, const char* text) {
    (void)status;
    (void)text;
  }
  // Cells start .. start + count - 1 of a symbol's fixed page changed (count 0: the whole page).
  virtual void OnFixPageChange(const std::string& symbol, int page, int start, int count) {
    (void)symbol, (void)page, (void)start, (void)count;
  }
  // A group of a directory changed (its sub-groups or the symbols it lists): its type and id.
  virtual void OnDirectoryChange(int type, const std::string& group) { (void)type, (void)group; }
  // The info data of an id arrived or changed (GetInfoData answers it now).
  virtual void OnInfoDataChange(int id) { (void)id; }
  // The quote server's warning of a type (1 data late, 2 link broken, 3 server busy, 4 update)
  // with its parameter started (on) or ended.
  virtual void OnServerWarning(int type, int param, bool on) { (void)type, (void)param, (void)on; }
  // An extra data series of a symbol (data type, frequency, name) changed (GetTAData answers the
  // new records now).
  virtual void OnTADataChange(int sym, int dataType, int freq, const std::string& name) {
    (void)sym, (void)dataType, (void)freq, (void)name;
  }
  // The past bars of a symbol at a frequency changed (GetHistory answers the new bars now).
  virtual void OnHistoryChange(int sym, int freq) { (void)sym, (void)freq; }
  // A ranked list changed (GetRankList answers the new ranking now).
  virtual void OnRankListChange(const std::string& listId) { (void)listId; }
  // A piece of HTML data changed (GetHtmlData answers the new content now).
  virtual void OnHtmlDataChange(const std::string& symbol, const std::string& name, const std::string& param) {
    (void)symbol, (void)name, (void)param;
  }
  // A block of call-back data of a service (SetCallBackData): `length` bytes the library copies
  // and hands to the callbacks of HalpAddCallBackDataEvent on a thread of its own.
  virtual void OnCallBackData(int service, const void* data, int length) { (void)service, (void)data, (void)length; }

 protected:
  ~IQuoteDataSink() = default;
};

class IQuoteDataSource {
 public:
  virtual ~IQuoteDataSource() = default;

  // Where pushes go; nullptr detaches (see Threads above).
  virtual void SetSink(IQuoteDataSink* sink) = 0;

  // Market clock: the trading date and the time of day (seconds) the market is at now.
  virtual void GetClock(int32_t* date, int32_t* seconds) const = 0;

  virtual void GetExchanges(std::vector<QuoteExchangeInfo>& out) const = 0;
  virtual void GetSpreadTables(std::vector<QuoteSpreadTable>& out) const = 0;
  virtual void GetSymbols(std::vector<QuoteSymbolInfo>& out) const = 0;
  virtual void GetGroups(std::vector<QuoteGroupInfo>& out) const = 0;

  // Interest in live changes of one symbol (see How the library asks).
  virtual void Subscribe(int sym, bool on) = 0;

  // The symbol's values now; false for an index out of the table.
  virtual bool GetSnapshot(int sym, QuoteSnapshot& out) const = 0;
  // Appends the day's deals from series index `from` on to out; returns the number of deals
  // of the day (the series length), or -1 for an index out of the table.
  virtual int GetTicks(int sym, int from, std::vector<QuoteTick>& out) const = 0;
  virtual int GetOddTicks(int sym, int from, std::vector<QuoteTick>& out) const = 0;
  // The day's trial matches of a stock's call auctions (every trial price the exchange
  // published, as deals marked simulated), from index `from` on; as GetTicks. A market that
  // publishes none keeps this.
  virtual int GetTrialTicks(int sym, int from, std::vector<QuoteTick>& out) const {
    (void)sym, (void)from, (void)out;
    return 0;
  }
  // The day's single large orders of a Shanghai/Shenzhen stock (time, price, volume; side in
  // `side`), oldest first, from index `from` on; as GetTicks. A market that publishes none keeps this.
  virtual int GetSingleOrders(int sym, int from, std::vector<QuoteTick>& out) const {
    (void)sym, (void)from, (void)out;
    return 0;
  }
  // The day's cancelled single large orders of a Shanghai/Shenzhen stock (time of the
  // cancellation, the order's price and volume, its side), oldest first, as GetSingleOrders; they
  // change with the same push part (QUOTE_CHANGED_SINGLE).
  virtual int GetCancelOrders(int sym, int from, std::vector<QuoteTick>& out) const {
    (void)sym, (void)from, (void)out;
    return 0;
  }

  // K-line bars of freq, oldest first: the last `count` bars that end on or before endDate
  // (0 = no end). Today's bar is included once the symbol's state is QUOTE_STATE_CLOSED and
  // then equals what the day's ticks add up to. Returns false when the source has no such
  // history (unknown symbol, frequency not kept).
  virtual bool GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count,
                          std::vector<QuoteBar>& out) const = 0;

  // Extra data series by data type (the chart indicators' numbers, 1-63) and name: the number of
  // values per record (1-4) the source keeps for the type at freq, 0 when it keeps none; and the
  // last `count` records that end on or before endDate (0 = no end), oldest first. A source
  // without extra data keeps these defaults.
  virtual int GetTADataValueCount(int dataType, QuoteFreq freq) const {
    (void)dataType;
    (void)freq;
    return 0;
  }
  virtual bool GetTAData(int sym, int dataType, QuoteFreq freq, const std::string& name, int32_t endDate, int count,
                         std::vector<QuoteTAValue>& out) const {
    (void)sym, (void)dataType, (void)freq, (void)name, (void)endDate, (void)count, (void)out;
    return false;
  }

  // The symbol's ex-dates up to today, oldest first, with their factors (QuoteAdjustFactor); false
  // when the source keeps none for the symbol (its history then has no adjusted form).
  virtual bool GetAdjustFactors(int sym, std::vector<QuoteAdjustFactor>& out) const {
    (void)sym;
    out.clear();
    return false;
  }

  // Headlines with id > afterId, oldest first (the source may keep only the recent ones).
  virtual void GetNews(int32_t afterId, std::vector<QuoteNews>& out) const = 0;
  // The body of a headline, UTF-8; false when unknown.
  virtual bool GetNewsDetail(int32_t id, std::string& out) const = 0;
  // The names the source gives its news providers and categories (a category may name its
  // parent); a code it does not name is shown by its code.
  virtual void GetNewsNames(std::vector<QuoteNewsName>& out) const { (void)out; }

  // A statistics series of an index or a contract (kind QUOTE_STAT_*: its order and deal
  // totals), rows from index `from` on; returns the series length, -1 when the source keeps no
  // such series for the symbol.
  virtual int GetStatSeries(int sym, int kind, int from, std::vector<QuoteStatRow>& out) const {
    (void)sym; (void)kind; (void)from; (void)out;
    return -1;
  }

  // The breadth series of an index, rows from index `from` on, oldest first (one a minute since
  // the open, then the row of now); returns the series length, -1 when the source keeps none for
  // the symbol.
  virtual int GetCensusSeries(int sym, int from, std::vector<QuoteCensusRow>& out) const {
    (void)sym; (void)from; (void)out;
    return -1;
  }

  // The order queue at the best bid (side QUOTE_SIDE_BID) or ask; false when the market
  // publishes none for the symbol.
  virtual bool GetOrderQueue(int sym, char side, QuoteOrderQueue& out) const {
    (void)sym; (void)side; (void)out;
    return false;
  }

  // The symbol's database records of a type, oldest first; false for a type the source keeps none
  // of for the symbol.
  virtual bool GetDBRecords(int sym, int type, std::vector<QuoteDBRecord>& out) const {
    (void)sym, (void)type;
    out.clear();
    return false;
  }

  // The broker queue of a Hong Kong stock; false when the market publishes none for the symbol.
  // Information table 7 names the brokers: rows "first number<TAB>last number<TAB>name". An
  // emerging-board stock's queue is its market makers' quotes (information table 1 names them), a
  // dealer-quoted bond's its dealers' (a level a dealer and side: the price, its volume as the
  // orders, the dealer's number as the one broker; information table 5 names the dealers: rows
  // "number<TAB>name").
  virtual bool GetBrokerQueue(int sym, QuoteBrokerQueue& out) const {
    (void)sym; (void)out;
    return false;
  }

  // A basket symbol (a fund's creation basket, an index's constituents) lists its members, in
  // the basket's order: their symbol indices, -1 for a member the table does not hold. False for
  // a symbol that is no basket. A change of members is pushed as QUOTE_CHANGED_BASKET.
  virtual bool GetBasket(int sym, std::vector<int>& out) const {
    (void)sym;
    out.clear();
    return false;
  }

  // Fixed pages: the pages a symbol id has (numbered from 0; symbols of a page directory need
  // not be in the symbol list) and one page as it stands. A market without them keeps these.
  virtual int GetFixPageCount(const std::string& symbol) const {
    (void)symbol;
    return 0;
  }
  virtual bool GetFixPage(const std::string& symbol, int page, QuoteFixPage& out) const {
    (void)symbol, (void)page, (void)out;
    return false;
  }
  // Directories: the groups of a type under a parent group ("" the top) and the symbol ids a
  // group lists; false for a type or group the server does not keep.
  virtual bool GetSubGroups(int type, const std::string& parent, std::vector<QuoteDirGroup>& out) const {
    (void)type, (void)parent, (void)out;
    return false;
  }
  virtual bool GetGroupSymbols(int type, const std::string& group, std::vector<std::string>& out) const {
    (void)type, (void)group, (void)out;
    return false;
  }

  // Info data by id: the tables the windows look codes up in (rows separated by "\n", fields by
  // "\t": industries 25, option products 17 and the like) and the templates of fixed pages shown
  // as HTML (an XML text whose root element's first child is the page's HTML; its cells are the
  // elements "sp001", "sp002" ...), UTF-8. 1 with out filled; 0 while the data is still on its
  // way (OnInfoDataChange tells when it came); -1 for an id the server keeps none of.
  virtual int GetInfoData(int id, std::string& out) const {
    (void)id, (void)out;
    return -1;
  }

  // HTML data: the pieces the pages shown in the program's browser views fill themselves with,
  // addressed by a symbol id, the name of the data and a parameter; UTF-8 HTML. As GetInfoData:
  // 1 with out filled, 0 while it is on its way, -1 for a piece the server keeps none of.
  virtual int GetHtmlData(const std::string& symbol, const std::string& name, const std::string& param,
                          std::string& out) const {
    (void)symbol, (void)name, (void)param, (void)out;
    return -1;
  }

  // A ranked list of the server by its list id, as it stands; false for an id the server keeps
  // no list of. Changes are told through IQuoteDataSink::OnRankListChange.
  virtual bool GetRankList(const std::string& listId, QuoteRankList& out) const {
    (void)listId;
    out = QuoteRankList();
    return false;
  }

  // The quote server's side of the library's channels (QUOTE_CHANNEL_*). A source that is only a
  // market keeps these: every channel is taken and every refresh answered.
  // Opening returns the status the channel starts with: QUOTE_LINK_OK for a DB channel; for an
  // RT channel one of the alive statuses (by dataMode: 0 and 3 QUOTE_LINK_ALIVE, 1
  // QUOTE_LINK_ALIVE_STREAM, 2 QUOTE_LINK_ALIVE_PULL), QUOTE_LINK_CONNECTING when the server
  // takes it but tells its status later (a server still starting), else the error status that
  // refused it.
  virtual int OpenChannel(int channel, const std::string& host, int port, int dataMode, const std::string& key) {
    (void)host; (void)port; (void)key;
    if (channel != QUOTE_CHANNEL_RT) return QUOTE_LINK_OK;
    return dataMode == 1 ? QUOTE_LINK_ALIVE_STREAM : dataMode == 2 ? QUOTE_LINK_ALIVE_PULL : QUOTE_LINK_ALIVE;
  }
  virtual void CloseChannel(int channel) { (void)channel; }
  // Sends one part of the base data again (QUOTE_REFRESH_*; id: the exchange of
  // QUOTE_REFRESH_SYMBOLS, else 0); false when the server could not. May take a while; any
  // thread.
  virtual bool RefreshBaseData(int part, int id) {
    (void)part; (void)id;
    return true;
  }
  // Call-back data of a service (1: the signals of alert ids such as "AL000134.TW"): from on on,
  // the source sends the id's records (the day's so far first, then new ones) as blocks of
  // OnCallBackData; off stops them. Renew sends the day's so far again. Any thread. A source
  // without call-back data sends nothing.
  virtual void SetCallBackData(int service, const std::string& id, bool on) {
    (void)service; (void)id; (void)on;
  }
  virtual void RenewCallBackData(int service, const std::string& id) { (void)service; (void)id; }
};

// Call-back data service 2: the time-and-sales alerts of a symbol id ("2330.TW"). While a symbol
// is on, the quote server watches its deals and sends each that stands out (a large deal, a jump
// in price) as message event 3, one QuoteTSAlert record (44 bytes, packed) per deal.
enum : int { QUOTE_CALLBACK_SIGNALS = 1, QUOTE_CALLBACK_TSALERT = 2 };
constexpr int QUOTE_EVENT_TSALERT = 3;
#pragma pack(push, 1)
struct QuoteTSAlert {
  int16_t exchId = 0;
  char code[18] = {};  // the symbol id without its market suffix, blank padded
  int32_t reference = QUOTE_NOVALUE;
  int32_t price = QUOTE_NOVALUE;
  int32_t altPrice = QUOTE_NOVALUE;
  int32_t limitUp = QUOTE_NOVALUE;
  int32_t limitDown = QUOTE_NOVALUE;
  int32_t time = 0;
};
#pragma pack(pop)
static_assert(sizeof(QuoteTSAlert) == 44);
