// The quote field ids a stock key answers (CStockKey::GetField and its text forms), and the
// tick fields of its series. Every other id reads as 0x80000000 ("--").
#pragma once

enum : int {
  SF_SYMBOL = 1,        // text: symbol id
  SF_NAME = 2,          // text: short name
  SF_DATE = 3,          // trading date: the local midnight of the day as a calendar time (text yyyymmdd)
  SF_STATE = 5,         // quote state character: '0' normal, '2' halted, '3' trial matching; Hong Kong: 10 halted
  SF_REFERENCE = 6,
  SF_OPEN = 7,
  SF_HIGH = 8,
  SF_LOW = 9,
  SF_UPLIMIT = 10,
  SF_DOWNLIMIT = 11,
  SF_NOTICE = 12,       // second status character: '1' attention, '2' disposition, '0' neither
  SF_LOTSIZE = 13,      // quantity unit
  SF_INNERVOL = 14,     // volume dealt at the bid
  SF_OUTERVOL = 15,     // volume dealt at the ask
  SF_BID1 = 17,         // 17-21 bid prices of levels 1-5
  SF_BIDVOL1 = 22,      // 22-26 their volumes
  SF_ASK1 = 27,         // 27-31 ask prices of levels 1-5
  SF_ASKVOL1 = 32,      // 32-36 their volumes
  SF_TIME = 47,         // seconds of day of the last deal
  SF_PRICE = 48,        // last deal price
  SF_BID = 49,          // best bid
  SF_ASK = 50,          // best ask
  SF_VOLUME = 51,       // volume of the last deal
  SF_TOTALVOL = 52,     // volume of the day
  SF_SIDE = 53,         // side of the last deal: '1' bid, '2' ask
  SF_BOOKSIDE = 71,     // detail series: '0' a bid price, '1' an ask price
  SF_BIDVOLSUM = 106,   // volumes of the five bid levels together (107 of the asks)
  SF_ASKVOLSUM = 107,
  SF_AVGPRICE = 77,     // turnover / (volume x units)
  SF_CHANGE = 78,       // last - reference
  SF_CHANGEPCT = 79,    // change in hundredths of a percent of the reference
  SF_OUTERPCT = 80,     // volume dealt at the ask in hundredths of a percent of 14 + 15
  SF_LONGNAME = 81,     // text
  SF_LISTNAME = 155,    // text: the symbol's name as a list's title names it (= 2)
  SF_COMPARE = 82,      // the price the last price is compared with (the reference)
  SF_BIDVOLUME = 101,   // volume at the best bid (102 at the best ask)
  SF_ASKVOLUME = 102,
  SF_HTGROUP = 417,     // the tick table's group of a row (rows of one group share a band)
  SF_DAYVOLUME = 158,   // volume of the day, as the related lists show it (= 52)
  SF_AMPLITUDE = 199,   // (high - low) in hundredths of a percent of the reference
  SF_AMOUNTWAN = 200,   // turnover of the day in units of 10000
  SF_OUTERSHARE = 201,  // = 80
  SF_DAYAVGPRICE = 225, // = 77
  SF_DAYSHARE = 159,    // a Taiwan stock's share of its own market's volume today (its exchange's
                        // index), in hundredths of a percent (text with two decimals)
  SF_AVGSHARE = 177,    // text: the symbol's share of its market's volume over the last ten
                        // trading days, a fraction ("%.6f"; raw value in millionths)
  SF_TICKMARKS = 126,   // text: the direction of the day's last deals against the deal before, oldest first
                        // ('U' up, 'D' down, 'E' equal; at most 12)
  SF_UNIT = 128,        // multiplier of volumes into shown units: 1 (volumes are in lots already)
  SF_AREA = 136,        // text: the market area of the symbol's exchange ("A-TW", "A-HK", "A-CN")
  SF_CURRENCY = 184,    // text
  SF_EPS = 130,         // the last year's earnings per share, on the price scale (the market's profile)
  SF_BOARDLOT = 186,    // shares of a board lot (= 13)
  SF_YEARHIGH = 188,    // highest price of the last 52 weeks, today included
  SF_YEARLOW = 189,     // lowest price of the last 52 weeks, today included
  SF_UNDERLYING = 208,  // text: underlying symbol id
  SF_DERIVEDBID = 193,     // futures: best bid of the derived orders (194 its volume)
  SF_DERIVEDBIDVOL = 194,
  SF_DERIVEDASK = 195,     // best ask of the derived orders (196 its volume)
  SF_DERIVEDASKVOL = 196,
  SF_DEALMARK = 197,       // text, deal series 1 and 60 of a Hong Kong stock: the deal's trade type,
                           // "U" an auction's match (the opening call at the first session's start,
                           // the closing call at the last one's end), empty a continuous deal
  SF_LISTPLACE = 198,      // tick series 32: the place an entry is put at, walking the list from its
                           // newest entry (0 for every entry: arrival order)
  SF_DEALID = 220,      // money-market deals, tick series 1: the deal's id
  SF_DEALPAPER = 221,   // its paper class, 1..5
  SF_DEALSIDE = 222,    // its side class, 1 or 2
  SF_DEALDAYS = 223,    // its tenor in days
  SF_DEALKIND = 224,    // the record: 0 a deal, 1 a correction of the deal, 2 its cancellation
  SF_BID6 = 231,        // 231-235 bid prices of levels 6-10 (236-240 volumes)
  SF_ASK6 = 241,        // 241-245 ask prices of levels 6-10 (246-250 volumes)
  SF_BIDVOL6 = 236,
  SF_ASKVOL6 = 246,
  SF_BIDALLPRICE = 251, // the whole bid book's volume-weighted average price (259 its volume)
  SF_ASKALLPRICE = 252, // the whole ask book's (260 its volume)
  SF_BIDALLVOL = 259,
  SF_ASKALLVOL = 260,
  SF_ODDPRICE = 514,    // last odd-lot price
  SF_ODDPRICEDIFF = 66,  // an odd-lot deal's price less the board lot's of that moment (odd-lot deals)
  // An odd-lot deal's board deal: the 1-based number of the last deal of series 1 at or before its
  // time, 0 when the board has dealt nothing by then (odd-lot deals)
  SF_BOARDTICKNO = 874,
  SF_ODDVOLUME = 515,   // odd-lot shares of the day (in series: of the deal or bar)
  SF_MARKETSTATE = 714, // QUOTE_STATE_* of the quote data source
  // The simulated quote: while the quote holds trial-matching values (state '3'), the trial's
  // time, price, volume, matched volume, side, change and change percent (as 47, 48, 51, 52, 53,
  // 78, 79); "--" at any other time.
  SF_SIMTIME = 467,
  SF_SIMPRICE = 468,
  SF_SIMVOLUME = 469,
  SF_SIMTOTALVOL = 470,
  SF_SIMSIDE = 473,
  SF_SIMCHANGE = 479,
  SF_SIMCHANGEPCT = 480,
  // The trial match's price under the number the trade library's price reads ask for (as 468).
  SF_TRIALPRICE = 39,
  SF_ODDLAST = 228,     // last odd-lot price, as the odd-lot quote table names it
  SF_ODDBID1 = 827,     // 827-831 odd-lot bid prices of levels 1-5 (832-836 their shares)
  SF_ODDBIDVOL1 = 832,
  SF_ODDASK1 = 837,     // 837-841 odd-lot ask prices (842-846 their shares)
  SF_ODDASKVOL1 = 842,
  SF_ODDBIDSUM = 858,   // shares of the five odd-lot bid levels together (859 of the asks)
  SF_ODDASKSUM = 859,
  SF_ODDDAYVOL = 860,   // odd-lot shares of the day
  SF_ODDCHANGE = 863,   // last odd-lot price - reference
  SF_ODDCHANGEPCT = 864,  // that change in hundredths of a percent of the reference
  SF_ODDREFERENCE = 850,
  SF_ODDUPLIMIT = 853,
  SF_ODDDOWNLIMIT = 854,
  SF_ODDDEALS = 16,     // odd-lot deals of the day (trial matches not counted)
  SF_TICKFLAGS = 734,   // a tick's ten-bit flag set; bit 6 (SF_TICKFLAG_TRIAL) a trial match
  SF_MEMBERID = 105,    // basket series: the member's symbol id
  SF_DECIMALS = 1005,   // symbol table: decimal places of the prices
  SF_SPREADRULE = 1006, // symbol table: the tick ladder's rule (0 none)
  // Fields of the minute series (50) beside 47, 48, 51, 52.
  SF_BAROPEN = 511,
  SF_BARHIGH = 512,
  SF_BARLOW = 513,
  SF_BARCLOSE = 514,
};

constexpr int SF_TICKFLAG_TRIAL = 1 << 6;

// Tick series of a stock key.
enum : int {
  TS_TICK = 1,       // deals: fields 47-53
  TS_PVDEALS = 54,   // the deals again for the price-volume windows: the rows of series 1, with an
                     // updated mark of its own (released on its own)
  TS_DETAIL = 3,     // every price of the book with its volume: fields 48, 51 and 71
  TS_BROKER = 9,     // broker queue of a Hong Kong stock: field 48 the entry (layout in HalpSymbolData.h)
  // The same queue in the price-ladder form, field 48 the entry: a record version, the bid and ask
  // level counts, the best bid and best ask (only the sides with levels), the orders and volume
  // of up to five levels a side, each level's broker count (bids first), then the brokers. Every
  // level stands one price step further from the book than the one before; a step no broker
  // queues at has none.
  TS_BROKERLADDER = 44,
  TS_BASKET = 10,    // a basket's members: field 105 the member's id (kept live while asked)
  TS_QUEUEBID = 30,  // order queue at the best bid: entry 0 price, 1 count, then volumes
  TS_QUEUEASK = 31,
  TS_SINGLE = 32,    // a Shanghai/Shenzhen stock's single large orders: fields 47-52, 198
  TS_CANCEL = 38,    // a Shanghai/Shenzhen stock's cancelled single large orders: fields 47, 48, 51, 53 (side),
                     // 357 the order's amount (price times volume, on the price's scale)
  SF_CANCELAMOUNT = 357,
  TS_PREMARKET = 48, // a futures or option symbol's pre-market simulation: the trial ticks of series 1
  TS_TRIAL = 49,     // a stock's trial matches of its call auctions: fields 47-52
  TS_MINUTE = 50,    // today's one-minute bars
  TS_ODD = 60,       // odd-lot deals: fields 47-53, 66, 514, 515, 734, 874
  TS_ODDTRIAL = 59,  // the odd-lot trial matches among them (the simulated matching), same fields
  // An index's market statistics (the data source's GetStatSeries): fields 47, 40-43, 97, 98,
  // 122, 123, 311, 351-354 (QuoteStatRow) and 117 / 118 / 119 (the lots a bid / an ask order
  // and a deal, in hundredths); 34-37 and 63 its other series of QUOTE_STAT_*, 2 the whole market again or a
  // futures or options contract's own (whose newest row is also its quote fields 40-43, 122,
  // 123 and 311 while the key holds it). An index's quote fields 348, 347, 349, 350 and 960 are
  // the deal volumes of its series 35, 34, 36, 37 and 63 (held ones).
  TS_STATMARKET = 33,
  // The tick table's series: 39 the deals again (fields 47-53, and 1 the symbol), 40 a futures or options
  // contract's order statistics (its series 2); quote fields 397-416 the five levels again.
  TS_TABLETICKS = 39,
  TS_TABLESTATS = 40,
  // The other tables of the tick table window, each row naming its symbol (field 1): 53 the book
  // a level a row (49 / 101 the bid and its volume, 50 / 102 the ask and its volume); 43 the
  // book's priced levels as series 3 (48, 51, 71), grouped by side in field 417; 42 the odd-lot
  // deals as series 60 (47, 48, 51), grouped by minute in field 417.
  TS_HTODD = 42,
  TS_HTLEVELS = 43,
  TS_HTBOOK = 53,
  // An index's breadth (the data source's GetCensusSeries), a row a minute since the open and the
  // row of now: 4 the day volume of the advancing / declining stocks (fields 55 / 54); 5 the
  // volume dealt at the ask / at the bid (15 / 14); 6 the advancing, declining, unchanged,
  // limit-up and limit-down issues (56-60); 7 their day volumes (61-65); 8 the advancing,
  // limit-up, declining and limit-down issues (72-75); 19 the stocks above their open, at their
  // high, below their open and at their low (72-75); 20 the turnover of the groups of 8, in
  // millions (72-75); 26 the five-level bid book in percent of the ask book (165) and the volume
  // dealt at the ask in percent of that dealt at the bid (166).
  TS_CENSUSVOL = 4,
  TS_CENSUSDEAL = 5,
  TS_CENSUSISSUES = 6,
  TS_CENSUSISSUEVOL = 7,
  TS_CENSUSLIMITS = 8,
  TS_CENSUSOPEN = 19,
  TS_CENSUSAMOUNT = 20,
  TS_CENSUSPOWER = 26,
  // The same breadth as a single row, the newest: 11 the index's value and last volume (48, 51),
  // 12 as 4, 13 as 5, 14 as 8, 15 as 19, 16 as 20, 17 as 6, 18 as 7, 23 as 26. A China index's
  // 11 is its lead line (48) minute by minute.
  TS_BREADTHINDEX = 11,
  TS_BREADTHPOWER = 23,
  // An index's breadth again, under the ids its intraday indicators read: 44 as 5, 45 as 6,
  // 46 as 4, 47 as 7 (44 is a Hong Kong stock's broker ladder, which an index has none of).
  TS_INDEXDEAL = 44,
  TS_INDEXISSUES = 45,
  TS_INDEXVOL = 46,
  TS_INDEXISSUEVOL = 47,
};

// The money-flow series, a row a minute bar (at its end, field 47) for every symbol but an
// index, held while a window asks for them. Series 55 (beside its average price 77): the volume
// dealt at the ask / at the bid so far (15 / 14) and the number of those deals (723 / 722); the
// volume so far of the deals of each size, bought (dealt at the ask) and sold (dealt at the
// bid): 794 / 795 of at least 50 board lots, 796 / 797 of 20 to 49, 798 / 799 of 5 to 19,
// 800 / 801 of fewer; and, read as doubles (GetDoubleTickField), 644 the contract's price less
// the underlying's value at the bar's end (in prices, not scaled; a contract with an underlying
// only) and 976 the net volume bought by the deals of 20 lots or more in percent of
// the volume so far. Series 51: 517 the turnover dealt at the ask so far and, as the key's
// fund-flow field (GetFundFlowTickField), the whole turnover so far, both in thousands.
enum : int {
  TS_MONEYFLOW = 55,
  TS_FUNDFLOW = 51,
  SF_OUTERDEALS = 723,
  SF_INNERDEALS = 722,
  SF_SPOTDIFF = 644,
  SF_FLOWFIRST = 794,
  SF_FLOWLAST = 801,
  SF_BIGNETPCT = 976,
  SF_ASKTURNOVER = 517,
};
